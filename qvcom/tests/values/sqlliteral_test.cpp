// SQL literals read back by the databases they are written for, through ODBC.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

namespace {

// The bytes of the one value that `SELECT <literal>` returns.
bool Select(tlytest::OdbcConn& odbc, const std::string& literal, std::string& value) {
  tlytest::Cell cell;
  value.clear();
  if (!odbc.QueryBytes("SELECT " + literal, &cell) || !cell) return false;
  value = *cell;
  return true;
}

// The driver's diagnostics of a statement handle, for failure messages.
std::string StmtError(SQLHSTMT st) { return tlytest::OdbcDiagnostics(SQL_HANDLE_STMT, st); }

// Rows of `SELECT id, <column>` as (id, bytes) pairs, ordered by id.
bool LiteralRows(tlytest::OdbcConn& odbc, const std::string& table, const std::string& column,
          std::vector<std::pair<int, std::string>>& rows, std::string& error) {
  rows.clear();
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, odbc.Handle(), &st))) return false;
  std::string sql = "SELECT id, " + column + " FROM " + table + " ORDER BY id";
  bool ok = QVSqlOk(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS));
  if (!ok) error = StmtError(st);
  while (ok && QVSqlOk(SQLFetch(st))) {
    SQLINTEGER id = 0;
    char buf[512];
    SQLLEN ind = 0, idInd = 0;
    SQLGetData(st, 1, SQL_C_SLONG, &id, 0, &idInd);
    SQLGetData(st, 2, SQL_C_BINARY, buf, sizeof buf, &ind);
    rows.emplace_back(id, ind >= 0 ? std::string(buf, static_cast<size_t>(ind)) : "<null>");
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return ok;
}

// The one value a query returns, as a double read by the driver itself.
bool Double(tlytest::OdbcConn& odbc, const std::string& sql, double& v, std::string& error) {
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, odbc.Handle(), &st))) return false;
  SQLLEN ind = 0;
  bool ok = QVSqlOk(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS)) && QVSqlOk(SQLFetch(st)) &&
            QVSqlOk(SQLGetData(st, 1, SQL_C_DOUBLE, &v, 0, &ind)) && ind >= 0;
  if (!ok) error = StmtError(st);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return ok;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> v = {
      "O'Brien", "''", "back\\slash", "\\'", "end\\", "\\\\'; DROP TABLE x; --", "caf\xC3\xA9 \xF0\x9F\x98\x80",
      "line\nbreak\r\n", "percent % and _",
  };
  return v;
}

std::string Literal(const std::string& text, uint32_t flags, int32_t& rc) {
  GETTEXT gt(16384, 0);
  gt.SetBuf(text.data(), static_cast<SQLLEN>(text.size()));
  std::ostringstream os;
  rc = gt.WriteSQLLiteral(os, "'", "'", flags);
  return os.str();
}

}  // namespace

TEST(SqlLiteralReadBack, SQLite) {
  tlytest::TempSqlite db;
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(db.ConnString()));
  for (const auto& text : Texts()) {
    int32_t rc = 0;
    std::string lit = Literal(text, 0, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(Select(odbc, lit, back)) << lit << ": " << odbc.LastError();
    EXPECT_EQ(back, text) << lit;
  }
  // A zero character cannot stand in a plain literal: refused, not cut short.
  tlytest::HubCapture log;
  int32_t rc = 0;
  EXPECT_EQ(Literal(std::string("a\0b", 3), 0, rc), "");
  EXPECT_EQ(rc, -1);
}

TEST(SqlLiteralReadBack, MariaDB) {
  tlytest::TestServer server(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnString()));
  std::vector<std::string> texts = Texts();
  texts.push_back(std::string("nul\0inside", 10));
  for (const auto& text : texts) {
    int32_t rc = 0;
    std::string lit = Literal(text, GETTEXT::SQL_LITERAL_BACKSLASH_ESCAPE, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(Select(odbc, lit, back)) << lit << ": " << odbc.LastError();
    EXPECT_EQ(back, text) << lit;
  }
  // Without the escape a backslash changes the value (or breaks the literal).
  int32_t rc = 0;
  std::string back;
  bool ok = Select(odbc, Literal("back\\slash", 0, rc), back);
  EXPECT_FALSE(ok && back == "back\\slash");
}

namespace {

// Invalid UTF-8 right before a quote or a backslash: a writer that copies a
// multi-byte sequence by its lead byte swallows the quote undoubled and the
// rest of the value becomes SQL.
const struct Hostile {
  const char* name;
  std::string text;
  std::string inner;  // what stands between the quotes, plain flags
} kHostile[] = {
    {"lead C3 before quote", "\xC3'", "\xEF\xBF\xBD''"},
    {"lead E2 82 before quote", "\xE2\x82'x", "\xEF\xBF\xBD\xEF\xBF\xBD''x"},
    {"lead F0 9F 98 before quote", "\xF0\x9F\x98'", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD''"},
    {"overlong C0 AF", "\xC0\xAF'", "\xEF\xBF\xBD\xEF\xBF\xBD''"},
    {"surrogate ED A0 80", "\xED\xA0\x80'", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD''"},
    {"F8 and FF", "\xF8'\xFF'", "\xEF\xBF\xBD''\xEF\xBF\xBD''"},
    {"lone continuation", "\x80'", "\xEF\xBF\xBD''"},
    {"cut sequence at the end", "ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"valid text stays", "caf\xC3\xA9 '\xF0\x9F\x98\x80'", "caf\xC3\xA9 ''\xF0\x9F\x98\x80''"},
};

const std::string kAttack = "\xC3', id = id + 100 -- ";
const std::string kAttackBackslash = "\xC3\\', id = id + 100 -- ";

// The literal flags of the server's product, as the writers ask for them.
uint32_t FlagsFor(tlytest::ServerKind kind) {
  const DBMSTYPE& dbms = kind == tlytest::ServerKind::MariaDB      ? DBMSTYPE::MariaDB
                         : kind == tlytest::ServerKind::PostgreSQL ? DBMSTYPE::Postgres
                                                                   : DBMSTYPE::SQLite;
  return GETTEXT::GetSQLLiteralFlags(dbms);
}

std::string LiteralFor(const std::string& text, uint32_t flags) {
  int32_t rc = 0;
  std::string lit = Literal(text, flags, rc);
  EXPECT_EQ(rc, 0) << lit;
  return lit;
}

}  // namespace

TEST(SqlLiteralHostile, InvalidBytesNeverEndTheLiteral) {
  for (const auto& h : kHostile) {
    int32_t rc = -1;
    EXPECT_EQ(Literal(h.text, 0, rc), "'" + h.inner + "'") << h.name;
    EXPECT_EQ(rc, 0) << h.name;
    // With backslash escapes a lead byte must not swallow the backslash.
    std::string withSlash = h.text + "\\'";
    std::string lit = Literal(withSlash, GETTEXT::SQL_LITERAL_BACKSLASH_ESCAPE, rc);
    EXPECT_EQ(lit.substr(lit.size() - 5), "\\\\''\'") << h.name;
  }
  int32_t rc = -1;
  EXPECT_EQ(Literal("\xC3\\", GETTEXT::SQL_LITERAL_BACKSLASH_ESCAPE, rc), "'\xEF\xBF\xBD\\\\'");
}

// Line ends of every kind in the literal form a script writes (the session
// reading backslashes as characters): none stands inside the quotes, where
// a script client may drop a CR, and the database reads the value back whole.
class SqlLiteralLineEnds : public ::testing::TestWithParam<tlytest::ServerKind> {};

TEST_P(SqlLiteralLineEnds, StandOutsideTheQuotesAndReadBackWhole) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnString()));
  const DBMSTYPE& dbms = GetParam() == tlytest::ServerKind::MariaDB      ? DBMSTYPE::MariaDB
                         : GetParam() == tlytest::ServerKind::PostgreSQL ? DBMSTYPE::Postgres
                                                                         : DBMSTYPE::SQLite;
  const std::string texts[] = {"a\r\nb", "\r\nlead", "trail\r\n", "cr\ronly", "lf\nonly", "\r\r\n\n",
                               "it's\r\n'q'  ", "\r", "caf\xC3\xA9\r\n\xF0\x9F\x98\x80"};
  // As a script writes them, and as written for a session that reads
  // backslashes (MariaDB's own default).
  for (bool sessionBackslash : {false, true}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(::testing::PrintToString(text) + (sessionBackslash ? " backslash session" : ""));
      const std::string lit = LiteralFor(text, GETTEXT::GetSQLLiteralFlags(dbms, sessionBackslash && dbms.IsBackslashEscape()));
      EXPECT_EQ(lit.find_first_of("\r\n"), std::string::npos) << lit;
      std::string back;
      ASSERT_TRUE(Select(odbc, lit, back)) << lit << ": " << odbc.LastError();
      EXPECT_EQ(back, text) << lit;
    }
  }
  // A text without line ends stays one plain literal.
  EXPECT_EQ(LiteralFor("plain", GETTEXT::GetSQLLiteralFlags(dbms, false)), "'plain'");
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlLiteralLineEnds, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The attacking value as a one-row update: only that row may change, and it
// holds the value with the bad byte replaced.
class SqlLiteralUpdate : public ::testing::TestWithParam<tlytest::ServerKind> {};

TEST_P(SqlLiteralUpdate, ChangesOnlyTheTargetRow) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnString()));
  const std::string t = tlytest::UniqueName("lit_victim");
  std::string error;
  const uint32_t flags = FlagsFor(GetParam());
  odbc.Exec("DROP TABLE IF EXISTS " + t);
  std::string create = "CREATE TABLE " + t + " (id INT, v VARCHAR(200))";
  if (GetParam() == tlytest::ServerKind::MariaDB) create += " CHARACTER SET utf8mb4";
  ASSERT_TRUE(odbc.Exec(create)) << odbc.LastError();
  ASSERT_TRUE(odbc.Exec("INSERT INTO " + t + " VALUES (1, 'a'), (2, 'b'), (3, 'c')")) << odbc.LastError();

  for (const std::string& value : {kAttack, kAttackBackslash}) {
    std::string sql = "UPDATE " + t + " SET v = " + LiteralFor(value, flags) + " WHERE id = 2";
    ASSERT_TRUE(odbc.Exec(sql)) << sql << ": " << odbc.LastError();
    std::vector<std::pair<int, std::string>> rows;
    ASSERT_TRUE(LiteralRows(odbc, t, "v", rows, error)) << error;
    std::string stored = "\xEF\xBF\xBD" + value.substr(1);
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::string>>{{1, "a"}, {2, stored}, {3, "c"}})) << sql;
  }
  odbc.Exec("DROP TABLE " + t);
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlLiteralUpdate, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

TEST(SqlLiteral, CutValueIsAnErrorNotALiteral) {
  tlytest::HubCapture log;
  {
    GETTEXT gt(8, 0);
    gt.SetBuf("O'Brien and more", -3);
    ASSERT_TRUE(gt.IsTruncated());
    std::ostringstream os;
    EXPECT_EQ(gt.WriteSQLLiteral(os, "'", "'", 0), -1);
    EXPECT_EQ(os.str(), "");
  }
  {
    // Wide text cut, then converted to narrow: still cut. The buffer holds
    // wide text (the Unicode flag) until the conversion makes it narrow.
    GETTEXT gt(12, GETTEXT::CONVERT_TO_TCHAR);
    const std::u16string w = u"caf\u00e9 au lait and more";
    tagBoundColAttr a;
    gt.SetUnicode(true);
    gt.SetIND(static_cast<SQLLEN>(2 * w.size()));
    gt.GetTextSQL_C_WCHAR(w.data(), static_cast<SQLLEN>(2 * w.size()), a, nullptr);
    ASSERT_FALSE(gt.IsUnicode());  // converted
    EXPECT_EQ(std::string(gt.GetBuf()), "caf\xC3\xA9 ");  // five wide units, as UTF-8
    EXPECT_TRUE(gt.IsTruncated());
    std::ostringstream os;
    EXPECT_EQ(gt.WriteSQLLiteral(os, "N'", "'", 0), -1);
    EXPECT_EQ(os.str(), "");
  }
  EXPECT_TRUE(log.Has("SQL literal not written"));
  // A value that fits is written whole.
  GETTEXT gt(64, 0);
  gt.SetBuf("O'Brien", -3);
  std::ostringstream os;
  EXPECT_EQ(gt.WriteSQLLiteral(os, "'", "'", 0), 0);
  EXPECT_EQ(os.str(), "'O''Brien'");
}

namespace {
std::string DoubleLiteral(double v, uint32_t flags, int32_t& rc) {
  GETTEXT gt(64, GETTEXT::NO_FORMAT);
  tagBoundColAttr a;
  gt.SetIND(sizeof v);
  gt.GetTextSQL_C_DOUBLE(&v, sizeof v, a, nullptr);
  std::ostringstream os;
  rc = gt.WriteSQLLiteral(os, "", "", flags);
  return os.str();
}
}  // namespace

TEST(SqlLiteral, DoublesAsShortestRoundTripText) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.30000000000000004, "0.30000000000000004"},
      {0.1, "0.1"},
      {100, "100."},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
      {123456789012345680.0, "123456789012345680."},
      {1e22, "1e+22"},
  };
  for (const auto& c : cases) {
    int32_t rc = -1;
    EXPECT_EQ(DoubleLiteral(c.v, 0, rc), c.text);
    EXPECT_EQ(rc, 0);
  }
  // The display keeps fifteen digits.
  GETTEXT gt(64, 0);
  double v = 0.30000000000000004;
  tagBoundColAttr a;
  gt.GetTextSQL_C_DOUBLE(&v, sizeof v, a, nullptr);
  EXPECT_EQ(gt.GetText(), "0.3");
}

class SqlLiteralDouble : public ::testing::TestWithParam<tlytest::ServerKind> {};

TEST_P(SqlLiteralDouble, ReadsBackTheSameValue) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnString()));
  const std::string t = tlytest::UniqueName("lit_double");
  std::string error;
  const tlytest::ServerKind kind = GetParam();
  const uint32_t flags = FlagsFor(kind);
  odbc.Exec("DROP TABLE IF EXISTS " + t);
  const char* type = kind == tlytest::ServerKind::PostgreSQL ? "DOUBLE PRECISION"
                     : kind == tlytest::ServerKind::MariaDB  ? "DOUBLE"
                                                             : "REAL";
  ASSERT_TRUE(odbc.Exec(std::string("CREATE TABLE " + t + " (id INT, d ") + type + ")")) << odbc.LastError();

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    bool writable;
  } cases[] = {
      {0.30000000000000004, true},
      {1.7976931348623157e308, true},
      {-1.7976931348623157e308, true},
      {2.2250738585072014e-308, true},
      {123456789012345680.0, true},
      {1e-7, true},
      {100, true},
      // PostgreSQL has all three; SQLite has the infinities only; MariaDB none.
      {inf, kind != tlytest::ServerKind::MariaDB},
      {-inf, kind != tlytest::ServerKind::MariaDB},
      {nan, kind == tlytest::ServerKind::PostgreSQL},
  };
  int id = 0;
  for (const auto& c : cases) {
    ++id;
    tlytest::HubCapture log;
    int32_t rc = 0;
    std::string lit = DoubleLiteral(c.v, flags, rc);
    if (!c.writable) {
      EXPECT_EQ(rc, -1) << c.v;
      EXPECT_EQ(lit, "") << c.v;
      EXPECT_TRUE(log.Has("has no SQL literal form")) << c.v;
      continue;
    }
    ASSERT_EQ(rc, 0) << c.v;
    std::string sql = "INSERT INTO " + t + " VALUES (" + std::to_string(id) + ", " + lit + ")";
    ASSERT_TRUE(odbc.Exec(sql)) << sql << ": " << odbc.LastError();
    double back = 0;
    const std::string where = " FROM " + t + " WHERE id = " + std::to_string(id);
    if (kind == tlytest::ServerKind::SQLite) {
      // Its driver reads a double through fifteen digits of text: the stored
      // value is compared in SQL with seventeen digits, which always suffice.
      char ref[64];
      std::snprintf(ref, sizeof ref, "%.17g", c.v);
      std::string r = std::isinf(c.v) ? (c.v > 0 ? "9e999" : "-9e999") : ref;
      ASSERT_TRUE(Double(odbc, "SELECT d = " + r + where, back, error)) << error;
      EXPECT_EQ(back, 1.0) << sql << " against " << r;
      continue;
    }
    ASSERT_TRUE(Double(odbc, "SELECT d" + where, back, error)) << error;
    if (std::isnan(c.v))
      EXPECT_TRUE(std::isnan(back)) << sql;
    else
      EXPECT_EQ(back, c.v) << sql;
  }
  odbc.Exec("DROP TABLE " + t);
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlLiteralDouble, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

namespace {

// A connection in each literal mode its product has: the MariaDB session's
// NO_BACKSLASH_ESCAPES reads a backslash as an ordinary character.
struct SessionMode {
  tlytest::ServerKind kind;
  const char* initStmt;  // appended to the connection string, or null
};

class SqlLiteralSession : public ::testing::TestWithParam<SessionMode> {};

}  // namespace

TEST_P(SqlLiteralSession, ValuesRoundTripAsTheSessionReadsLiterals) {
  const SessionMode mode = GetParam();
  tlytest::TestServer server(mode.kind);
  TLY_REQUIRE_SERVER(server);
  std::string cs = server.ConnString();
  if (mode.initStmt) cs += std::string(";InitStmt={") + mode.initStmt + "}";
  CQVTr tr;
  ASSERT_EQ(tr.Connect(cs.c_str()), 0);
  const bool noEscapes = mode.initStmt != nullptr;
  EXPECT_EQ(tr.IsBackslashEscape(), mode.kind == tlytest::ServerKind::MariaDB && !noEscapes);
  const uint32_t flags = GETTEXT::GetSQLLiteralFlags(tr.GetDBMSType(), tr.IsBackslashEscape());

  tlytest::OdbcConn odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnString()));
  const std::string table = tlytest::UniqueName("lit_mode_");
  std::string create = "CREATE TABLE " + table + " (id INT, v VARCHAR(200))";
  if (mode.kind == tlytest::ServerKind::MariaDB) create += " CHARACTER SET utf8mb4";
  ASSERT_TRUE(odbc.Exec(create)) << odbc.LastError();

  std::vector<std::string> texts = Texts();
  texts.insert(texts.end(), {"\\0", "\\n", "\\\\", "\\%", "\\_", "a\\", "\\Z", "\\'\\'"});
  const std::string nul("nul\0inside", 10);
  if (tr.IsBackslashEscape()) texts.push_back(nul);
  std::vector<std::pair<int, std::string>> expected;
  for (size_t i = 0; i < texts.size(); ++i) {
    int32_t rc = 0;
    std::string lit = Literal(texts[i], flags, rc);
    ASSERT_EQ(rc, 0) << texts[i];
    const int id = static_cast<int>(i + 1);
    CQVSQLStmt ins;
    ins.SetTransObject(&tr);
    std::string sql = "INSERT INTO " + table + " VALUES (" + std::to_string(id) + ", " + lit + ")";
    ins.SetSQL(sql.c_str(), STMTTYPE::INSERT);
    bool canceled;
    ASSERT_EQ(ins.InitSQLStmt(), 0);
    EXPECT_TRUE(QVSqlOk(ins.Execute(canceled))) << sql;
    ins.ClearTransObject();
    expected.emplace_back(id, texts[i]);
  }
  if (tr.IsTransactionCapable()) EXPECT_TRUE(QVSqlOk(tr.Commit()));
  std::vector<std::pair<int, std::string>> rows;
  std::string error;
  ASSERT_TRUE(LiteralRows(odbc, table, "v", rows, error)) << error;
  EXPECT_EQ(rows, expected);
  if (!tr.IsBackslashEscape()) {
    // No plain literal can carry a zero character: refused, never stored as
    // something else.
    tlytest::HubCapture log;
    int32_t rc = 0;
    EXPECT_EQ(Literal(nul, flags, rc), "");
    EXPECT_EQ(rc, -1);
  }
  tr.Disconnect();
  odbc.Exec("DROP TABLE " + table);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, SqlLiteralSession,
    ::testing::Values(SessionMode{tlytest::ServerKind::SQLite, nullptr},
                      SessionMode{tlytest::ServerKind::PostgreSQL, nullptr},
                      SessionMode{tlytest::ServerKind::MariaDB, nullptr},
                      SessionMode{tlytest::ServerKind::MariaDB,
                                  "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')"}),
    [](const ::testing::TestParamInfo<SessionMode>& info) {
      std::string name = tlytest::ServerParamName(::testing::TestParamInfo<tlytest::ServerKind>(info.param.kind, 0));
      return name + (info.param.initStmt ? "NoBackslashEscapes" : "");
    });
