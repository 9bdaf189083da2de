// Dialects against real databases: SQLite always, PostgreSQL and MariaDB when
// the test command hands their connection strings over (TLY_PG_CONN,
// TLY_MARIADB_CONN).
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"

namespace {
std::u16string U16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else { cp = c & 0x07; n = 4; }
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string U8(const SQLWCHAR* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (c < 0x80) out += char(c);
    else if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) { out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F)); }
    else { out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F)); }
  }
  return out;
}

SQLWCHAR* W(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

using Rows = std::vector<std::vector<std::optional<std::string>>>;

// The least of ODBC these tests need: connect, ask, run, fetch as text.
class Conn {
 public:
  ~Conn() {
    if (m_dbc) {
      SQLDisconnect(m_dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
  }
  bool Connect(const std::string& connStr) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
    SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
    std::u16string cs = U16(connStr);
    SQLWCHAR out[1024];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnectW(m_dbc, nullptr, W(cs), SQL_NTS, out, 1024, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) m_lastError = Diag(SQL_HANDLE_DBC, m_dbc);
    return SQL_SUCCEEDED(rc);
  }
  std::string Info(SQLUSMALLINT type) {
    SQLWCHAR buf[512] = {};
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetInfoW(m_dbc, type, buf, sizeof buf, &len);
    return SQL_SUCCEEDED(rc) ? U8(buf, len / sizeof(SQLWCHAR)) : std::string();
  }
  // Runs a statement and fetches every row as text (NULL as nullopt).
  int16_t Run(const std::string& sql, Rows* rows = nullptr) {
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st);
    std::u16string text = U16(sql);
    SQLRETURN rc = SQLExecDirectW(st, W(text), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
      m_lastError = Diag(SQL_HANDLE_STMT, st) + " [" + sql + "]";
    } else if (rows) {
      rows->clear();
      SQLSMALLINT cols = 0;
      SQLNumResultCols(st, &cols);
      while (cols > 0 && SQL_SUCCEEDED(SQLFetch(st))) {
        auto& row = rows->emplace_back();
        for (SQLSMALLINT c = 1; c <= cols; ++c) {
          SQLWCHAR buf[1024];
          SQLLEN ind = 0;
          SQLGetData(st, c, SQL_C_WCHAR, buf, sizeof buf, &ind);
          if (ind == SQL_NULL_DATA) row.emplace_back();
          else row.emplace_back(U8(buf, size_t(ind) / sizeof(SQLWCHAR)));
        }
      }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return rc;
  }
  int16_t Prepare(const std::string& sql) {
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st);
    std::u16string text = U16(sql);
    SQLRETURN rc = SQLPrepareW(st, W(text), SQL_NTS);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return rc;
  }
  std::string Scalar(const std::string& sql) {
    Rows rows;
    if (!SQL_SUCCEEDED(Run(sql, &rows)) || rows.empty() || rows[0].empty() || !rows[0][0]) return "<none>";
    return *rows[0][0];
  }
  const std::string& LastError() const { return m_lastError; }

 private:
  static std::string Diag(SQLSMALLINT type, SQLHANDLE h) {
    SQLWCHAR state[6], msg[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    std::string all;
    for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRecW(type, h, i, state, &native, msg, 1024, &len)); ++i)
      all += U8(state, 5) + " " + U8(msg, len) + "; ";
    return all;
  }
  SQLHENV m_env = nullptr;
  SQLHDBC m_dbc = nullptr;
  std::string m_lastError;
};

// Runs a dialect's statements on a test connection.
class Runner : public IDBMSSQLRunner {
 public:
  explicit Runner(Conn& c) : m_c(c) {}
  int16_t ExecSQL(const char* sql) override {
    m_executed.push_back(sql);
    return m_c.Run(sql);
  }
  int16_t PrepareSQL(const char* sql) override { return m_c.Prepare(sql); }
  std::vector<std::string> m_executed;

 private:
  Conn& m_c;
};

struct Target {
  const char* label;
  const char* envVar;  // null: SQLite file
  const DBMSTYPE* dialect;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.label; }

const Target kTargets[] = {
    {"SQLite", nullptr, &DBMSTYPE::SQLite},
    {"PostgreSQL", "TLY_PG_CONN", &DBMSTYPE::Postgres},
    {"MariaDB", "TLY_MARIADB_CONN", &DBMSTYPE::MariaDB},
};

class LiveDialect : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    const Target& t = GetParam();
    std::string cs;
    if (!t.envVar) {
      std::string name = "tly_dbms_" + std::to_string(getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
      for (char& c : name)
        if (c == '/') c = '_';
      m_file = std::filesystem::temp_directory_path() / name;
      std::filesystem::remove(m_file);
      cs = "Driver=SQLite3;Database=" + m_file.string();
    } else {
      const char* v = std::getenv(t.envVar);
      if (!v || !*v) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") FAIL() << t.envVar << " is not set under CI";
        GTEST_SKIP() << t.envVar << " is not set: no " << t.label << " server to test against";
      }
      cs = v;
    }
    ASSERT_TRUE(m_conn.Connect(cs)) << "cannot connect to " << t.label << ": " << m_conn.LastError();
    m_prefix = "tly" + std::to_string(getpid()) + "_";
  }
  void TearDown() override {
    for (const auto& sql : m_cleanup) m_conn.Run(sql);
    if (!m_file.empty()) std::filesystem::remove(m_file);
  }
  // Creates a table now and drops it when the test ends.
  // Temporary tables are private to the session, so parallel runs never meet.
  void Create(const std::string& table, const std::string& columns, bool temporary = false) {
    if (!temporary) m_conn.Run("drop table " + table);
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run((temporary ? "create temporary table " : "create table ") + table + " (" + columns + ")"))) << m_conn.LastError();
    m_cleanup.push_back("drop table " + table);
  }

  Conn m_conn;
  std::filesystem::path m_file;
  std::string m_prefix;
  std::vector<std::string> m_cleanup;
};

TEST_P(LiveDialect, RecognisedFromWhatTheDriverReports) {
  const DBMSTYPE& want = *GetParam().dialect;
  std::string name = m_conn.Info(SQL_DBMS_NAME), version = m_conn.Info(SQL_DBMS_VER);
  RecordProperty("dbms", name + " " + version + " / " + m_conn.Info(SQL_DRIVER_NAME));
  const DBMSTYPE& first = DBMSTYPE::GetDBMSType(name.c_str(), version.c_str());
  EXPECT_EQ(&first, &want) << name << " " << version << " gave " << first.GetShortName();

  // The refinement with the dialect's own fact queries keeps the product.
  tagDBMSConnFacts facts;
  facts.m_strDBMSVerMajor = version.substr(0, 2);
  if (first.GetDBMSVersionSQL()) facts.m_strDBMSVersion = m_conn.Scalar(first.GetDBMSVersionSQL());
  if (first.GetDBMSVersionCommentSQL()) facts.m_strDBMSVersionComment = m_conn.Scalar(first.GetDBMSVersionCommentSQL());
  if (first.GetDBMSExtensionsSQL()) {
    Rows rows;
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(first.GetDBMSExtensionsSQL(), &rows))) << m_conn.LastError();
    for (const auto& r : rows) facts.m_vExtensions.emplace_back(r[0].value_or(""), r[1].value_or(""));
    EXPECT_FALSE(facts.m_vExtensions.empty());
  }
  std::string extendInfo;
  EXPECT_EQ(&first.GetDBMSTypeFromExtendInfo(extendInfo, &facts), &want);
  EXPECT_TRUE(want.IsRepSupported(&facts));
}

TEST_P(LiveDialect, FactQueriesAnswerOneRow) {
  const DBMSTYPE& d = *GetParam().dialect;
  const char* queries[] = {d.GetServerNameSQL(),       d.GetDBMSVersionSQL(),  d.GetDBMSVersionCommentSQL(),
                           d.GetClusterIDSQL(),        d.GetPortSQL(),         d.GetDatabaseNameSQL(),
                           d.GetDatabaseCharacterSetSQL(), d.GetUserIDSQL(),   d.GetTableAllSchemasSQL()};
  for (const char* sql : queries) {
    if (!sql) continue;
    Rows rows;
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(sql, &rows))) << m_conn.LastError();
    ASSERT_EQ(rows.size(), 1u) << sql;
    EXPECT_TRUE(rows[0][0].has_value()) << sql;
  }
  if (d.GetDBMSExtensionsSQL()) {
    Rows rows;
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(d.GetDBMSExtensionsSQL(), &rows))) << m_conn.LastError();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].size(), 2u);
  }
  if (d.GetPortSQL()) {
    EXPECT_GT(std::atoi(m_conn.Scalar(d.GetPortSQL()).c_str()), 0);
  }

  // Current time and user, selected as one row of constants.
  std::string sql = std::string("select ") + d.GetNow() + ", " + d.GetUser() + ", " + d.GetCountRows64();
  if (d.HasOneRowFromClause()) sql += std::string(" ") + d.GetOneRowFromClause();
  Rows rows;
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(sql, &rows))) << m_conn.LastError();
  ASSERT_EQ(rows.size(), 1u) << sql;
  ASSERT_TRUE(rows[0][0].has_value());
  EXPECT_GE(rows[0][0]->size(), 19u) << *rows[0][0];  // yyyy-mm-dd hh:mm:ss
  EXPECT_TRUE(rows[0][1].has_value() && !rows[0][1]->empty());
  EXPECT_EQ(rows[0][2].value_or(""), "1");

  if (d.GetDummyTableName()) {
    std::string table = d.GetDummyTableCat() ? std::string(d.GetDummyTableCat()) + "." + d.GetDummyTableName()
                                             : std::string(d.GetDummyTableName());
    EXPECT_TRUE(SQL_SUCCEEDED(m_conn.Run("select count(*) from " + table))) << m_conn.LastError();
  }
}

TEST_P(LiveDialect, TransactionAndSavepointStatements) {
  const DBMSTYPE& d = *GetParam().dialect;
  std::string t = m_prefix + "tran";
  Create(t, "n integer");

  auto count = [&] { return m_conn.Scalar("select count(*) from " + t); };
  // The driver is in autocommit; the dialect's statements make the transaction.
  ASSERT_TRUE(*d.GetBeginTran());
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(d.GetBeginTran()))) << m_conn.LastError();
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run("insert into " + t + " values (1)"))) << m_conn.LastError();
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(d.GetEndTran(100)))) << m_conn.LastError();
  EXPECT_EQ(count(), "0");

  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(d.GetBeginTran()))) << m_conn.LastError();
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run("insert into " + t + " values (1)"))) << m_conn.LastError();
  std::string sql;
  if (d.IsSavePointsImplemented()) {
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(d.GetSetSavePointSQL(sql, "tly_sp")))) << m_conn.LastError();
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run("insert into " + t + " values (2)"))) << m_conn.LastError();
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(d.GetRollbackToSavePointSQL(sql, "tly_sp")))) << m_conn.LastError();
  } else {
    EXPECT_STREQ(d.GetSetSavePointSQL(sql, "tly_sp"), "");
  }
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run(d.GetEndTran(0)))) << m_conn.LastError();
  EXPECT_EQ(count(), "1");
}

TEST_P(LiveDialect, GeneratedKeyIsReadBack) {
  const DBMSTYPE& d = *GetParam().dialect;
  ASSERT_NE(d.GetLastIdentitySQL(), nullptr);
  std::string t = m_prefix + "ident";
  const char* key = d == DBMSTYPE::SQLite    ? "id integer primary key autoincrement"
                    : d == DBMSTYPE::MariaDB ? "id integer auto_increment primary key"
                                             : "id serial primary key";
  Create(t, std::string(key) + ", v varchar(10)");
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run("insert into " + t + " (v) values ('a')"))) << m_conn.LastError();
  ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run("insert into " + t + " (v) values ('b')"))) << m_conn.LastError();
  EXPECT_EQ(m_conn.Scalar(d.GetLastIdentitySQL()), "2");
}

TEST_P(LiveDialect, AwkwardNamesRoundTrip) {
  const DBMSTYPE& d = *GetParam().dialect;
  std::string quote = m_conn.Info(SQL_IDENTIFIER_QUOTE_CHAR);
  ASSERT_FALSE(quote.empty() || quote == " ");
  // Reserved words are the connection's list; these stand in for it here.
  const std::set<std::string> reserved = {"select", "order", "table"};
  const std::string names[] = {
      m_prefix + "my table", m_prefix + "dq\"uote", m_prefix + "back`tick", m_prefix + "dot.ted",
      m_prefix + "semi;colon", m_prefix + "ap'os",  "Mixed" + m_prefix + "Case", "UPPER" + m_prefix,
      m_prefix + "plain",    "select",             "order",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string written = name, always;
    if (reserved.count(name) || d.IsMustQuoteIdentifier(name.c_str())) DBMSTYPE::QuoteIdentifier(written, name, quote);
    DBMSTYPE::QuoteIdentifier(always, name, quote);
    Create(written, written + " integer", true);
    ASSERT_TRUE(SQL_SUCCEEDED(m_conn.Run("insert into " + written + " values (7)"))) << m_conn.LastError();
    // Quoted exactly, the name reaches the same table: its stored name is the name given.
    EXPECT_EQ(m_conn.Scalar("select " + always + " from " + always), "7") << m_conn.LastError();
    EXPECT_EQ(m_conn.Scalar("select " + written + " from " + written), "7") << m_conn.LastError();
  }
}

TEST_P(LiveDialect, ParseWithoutRunning) {
  Runner runner(m_conn);
  const DBMSTYPE& d = *GetParam().dialect;
  std::string t = m_prefix + "parse";
  Create(t, "n integer");
  // Preparing checks the SQL and leaves the data alone.
  EXPECT_TRUE(SQL_SUCCEEDED(d.ParseSQLBySQLPrepare(runner, ("insert into " + t + " values (1)").c_str())));
  EXPECT_EQ(m_conn.Scalar("select count(*) from " + t), "0");
  // None of these products knows "set parseonly": the check stops at once.
  int16_t rc = d.ParseSQLBySetParseOnly(runner, ("insert into " + t + " values (1)").c_str());
  EXPECT_FALSE(SQL_SUCCEEDED(rc));
  EXPECT_EQ(runner.m_executed, std::vector<std::string>{"set parseonly on"});
  EXPECT_EQ(m_conn.Scalar("select count(*) from " + t), "0");
  // These dialects take no identity-insert statements.
  EXPECT_EQ(d.InitIdentityInsert(runner, t.c_str(), nullptr), 0);
  EXPECT_EQ(runner.m_executed.size(), 1u);
}

std::string TargetName(const ::testing::TestParamInfo<Target>& info) { return info.param.label; }
INSTANTIATE_TEST_SUITE_P(Databases, LiveDialect, ::testing::ValuesIn(kTargets), TargetName);
}  // namespace
