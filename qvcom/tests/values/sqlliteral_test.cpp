// SQL literals read back by the databases they are written for, through ODBC.
#include <gtest/gtest.h>

#include <sstream>

#include "qvcom/values/qvgettext.h"
#include "qvcom/tests/textcapture.h"
#include "testsupport/tlytest.h"

namespace {

struct Odbc {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  std::string error;

  bool Connect(const std::string& cs) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                    SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) Diag(SQL_HANDLE_DBC, dbc);
    return SQL_SUCCEEDED(rc);
  }
  void Diag(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6], msg[512];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len)))
      error = std::string((char*)state) + " " + (char*)msg;
  }
  // The bytes of the one value that `SELECT <literal>` returns.
  bool Select(const std::string& literal, std::string& value) {
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    std::string sql = "SELECT " + literal;
    bool ok = SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(st));
    value.clear();
    if (ok) {
      char buf[8192];
      SQLLEN ind = 0;
      ok = SQL_SUCCEEDED(SQLGetData(st, 1, SQL_C_BINARY, buf, sizeof buf, &ind)) && ind >= 0;
      if (ok) value.assign(buf, static_cast<size_t>(ind));
    } else {
      Diag(SQL_HANDLE_STMT, st);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return ok;
  }
  ~Odbc() {
    if (dbc) SQLDisconnect(dbc), SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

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
  TempFile db(".db");
  Odbc odbc;
  ASSERT_TRUE(odbc.Connect("Driver=SQLite3;Database=" + db.path)) << odbc.error;
  for (const auto& text : Texts()) {
    int32_t rc = 0;
    std::string lit = Literal(text, 0, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(odbc.Select(lit, back)) << lit << ": " << odbc.error;
    EXPECT_EQ(back, text) << lit;
  }
  // A zero character cannot stand in a plain literal: refused, not cut short.
  CaptureLog log;
  int32_t rc = 0;
  EXPECT_EQ(Literal(std::string("a\0b", 3), 0, rc), "");
  EXPECT_EQ(rc, -1);
}

TEST(SqlLiteralReadBack, MariaDB) {
  tlytest::TestServer server(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(server);
  Odbc odbc;
  ASSERT_TRUE(odbc.Connect(server.ConnString())) << odbc.error;
  std::vector<std::string> texts = Texts();
  texts.push_back(std::string("nul\0inside", 10));
  for (const auto& text : texts) {
    int32_t rc = 0;
    std::string lit = Literal(text, GETTEXT::SQL_LITERAL_BACKSLASH_ESCAPE, rc), back;
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(odbc.Select(lit, back)) << lit << ": " << odbc.error;
    EXPECT_EQ(back, text) << lit;
  }
  // Without the escape a backslash changes the value (or breaks the literal).
  int32_t rc = 0;
  std::string back;
  bool ok = odbc.Select(Literal("back\\slash", 0, rc), back);
  EXPECT_FALSE(ok && back == "back\\slash");
}
