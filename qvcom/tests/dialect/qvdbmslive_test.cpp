// Dialects against real databases: SQLite always, PostgreSQL and MariaDB when
// the test command hands their connection strings over (TLY_PG_CONN,
// TLY_MARIADB_CONN).
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

using Rows = std::vector<tlytest::Row>;

// Runs a dialect's statements on a test connection.
class Runner : public IDBMSSQLRunner {
 public:
  explicit Runner(tlytest::OdbcConn& c) : m_c(c) {}
  int16_t ExecSQL(const char* sql) override {
    // Recorded before it runs, so a statement the server refuses is listed too;
    // ParseWithoutRunning relies on that.
    m_executed.push_back(sql);
    return m_c.Exec(sql) ? SQL_SUCCESS : SQL_ERROR;
  }
  // Prepared statements are not recorded, which keeps m_executed a list of what was sent for
  // execution.
  int16_t PrepareSQL(const char* sql) override { return m_c.Prepare(sql) ? SQL_SUCCESS : SQL_ERROR; }
  std::vector<std::string> m_executed;

 private:
  // Borrowed from the test, so the connection has to outlive the runner.
  tlytest::OdbcConn& m_c;
};

struct Target {
  ServerKind kind;
  const DBMSTYPE* dialect;
};

// GoogleTest finds this through the namespace of Target and prints the server's name for a
// parameter instead of its raw bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << tlytest::ServerName(t.kind); }

const Target kTargets[] = {
    {ServerKind::SQLite, &DBMSTYPE::SQLite},
    {ServerKind::PostgreSQL, &DBMSTYPE::Postgres},
    {ServerKind::MariaDB, &DBMSTYPE::MariaDB},
};

class LiveDialect : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam().kind);
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_TRUE(m_conn.Connect(m_server->ConnString()));
    // Ordinary tables live in a database that other runs may share, so their names start with a
    // prefix made for this test.
    m_prefix = tlytest::UniqueName("tly") + "_";
  }
  void TearDown() override {
    // Runs after a failed assertion as well, and ignores errors. If SetUp stopped early the list
    // is empty and nothing is sent.
    for (const auto& sql : m_cleanup) m_conn.Exec(sql);
  }
  std::string Scalar(const std::string& sql) { return tlytest::Scalar(m_conn, sql); }
  // Creates a table now and drops it when the test ends.
  // Temporary tables are private to the session, so parallel runs never meet.
  void Create(const std::string& table, const std::string& columns, bool temporary = false) {
    // Clears a leftover table; the result is ignored because normally there is none. It is skipped
    // for temporary tables, where the drop could hit a permanent table of the same name.
    if (!temporary) m_conn.Exec("drop table " + table);
    // A failure here leaves only this helper: the calling test goes on, and no drop is queued for
    // the table.
    ASSERT_TRUE(m_conn.Exec((temporary ? "create temporary table " : "create table ") + table + " (" + columns + ")"));
    m_cleanup.push_back("drop table " + table);
  }

  // Declared before the connection, so the connection is destroyed first and the server object
  // last.
  std::unique_ptr<tlytest::TestServer> m_server;
  tlytest::OdbcConn m_conn;
  std::string m_prefix;
  std::vector<std::string> m_cleanup;
};

// Follows the two steps of recognition: the driver's name and version choose a first dialect, then
// facts queried with that dialect's own SQL may refine it. For these three products both steps
// must end at the same object.
TEST_P(LiveDialect, RecognisedFromWhatTheDriverReports) {
  const DBMSTYPE& want = *GetParam().dialect;
  std::string name = m_conn.InfoText(SQL_DBMS_NAME), version = m_conn.InfoText(SQL_DBMS_VER);
  RecordProperty("dbms", name + " " + version + " / " + m_conn.InfoText(SQL_DRIVER_NAME));
  const DBMSTYPE& first = DBMSTYPE::GetDBMSType(name.c_str(), version.c_str());
  // Compares addresses, as dialects may share a code and still be different objects.
  EXPECT_EQ(&first, &want) << name << " " << version << " gave " << first.GetShortName();

  // The refinement with the dialect's own fact queries keeps the product.
  tagDBMSConnFacts facts;
  // Takes the first two characters, so "15.0.20" gives "15" and "3.40.1" gives "3.".
  facts.m_strDBMSVerMajor = version.substr(0, 2);
  // A null query means the dialect has no such fact, and the field keeps its default.
  if (first.GetDBMSVersionSQL()) facts.m_strDBMSVersion = Scalar(first.GetDBMSVersionSQL());
  if (first.GetDBMSVersionCommentSQL()) facts.m_strDBMSVersionComment = Scalar(first.GetDBMSVersionCommentSQL());
  if (first.GetDBMSExtensionsSQL()) {
    tlytest::Result result;
    ASSERT_TRUE(m_conn.Query(first.GetDBMSExtensionsSQL(), &result));
    const Rows& rows = result.rows;
    for (const auto& r : rows) facts.m_vExtensions.emplace_back(r[0].value_or(""), r[1].value_or(""));
    EXPECT_FALSE(facts.m_vExtensions.empty());
  }
  std::string extendInfo;
  EXPECT_EQ(&first.GetDBMSTypeFromExtendInfo(extendInfo, &facts), &want);
  EXPECT_TRUE(want.IsRepSupported(&facts));
}

// A null query is skipped, but one that is offered must run on the real server and return exactly
// one row with a value in its first column. The extension query is the exception and is checked
// separately, since it lists many rows.
TEST_P(LiveDialect, FactQueriesAnswerOneRow) {
  const DBMSTYPE& d = *GetParam().dialect;
  const char* queries[] = {d.GetServerNameSQL(),       d.GetDBMSVersionSQL(),  d.GetDBMSVersionCommentSQL(),
                           d.GetClusterIDSQL(),        d.GetPortSQL(),         d.GetDatabaseNameSQL(),
                           d.GetDatabaseCharacterSetSQL(), d.GetUserIDSQL(),   d.GetTableAllSchemasSQL()};
  for (const char* sql : queries) {
    if (!sql) continue;
    tlytest::Result result;
    ASSERT_TRUE(m_conn.Query(sql, &result));
    const Rows& rows = result.rows;
    // Has to stop the test here, because the next check reads the first row.
    ASSERT_EQ(rows.size(), 1u) << sql;
    EXPECT_TRUE(rows[0][0].has_value()) << sql;
  }
  if (d.GetDBMSExtensionsSQL()) {
    tlytest::Result result;
    ASSERT_TRUE(m_conn.Query(d.GetDBMSExtensionsSQL(), &result));
    const Rows& rows = result.rows;
    ASSERT_FALSE(rows.empty());
    // Name and version, the two columns the recognition test reads by position.
    EXPECT_EQ(rows[0].size(), 2u);
  }
  if (d.GetPortSQL()) {
    // Text that doesn't start with a number turns into 0 and fails here too.
    EXPECT_GT(std::atoi(Scalar(d.GetPortSQL()).c_str()), 0);
  }

  // Current time and user, selected as one row of constants.
  std::string sql = std::string("select ") + d.GetNow() + ", " + d.GetUser() + ", " + d.GetCountRows64();
  // Added only where the dialect has a clause, as the getter may return null, which can't be
  // appended to a string.
  if (d.HasOneRowFromClause()) sql += std::string(" ") + d.GetOneRowFromClause();
  tlytest::Result result;
  ASSERT_TRUE(m_conn.Query(sql, &result));
  const Rows& rows = result.rows;
  ASSERT_EQ(rows.size(), 1u) << sql;
  ASSERT_TRUE(rows[0][0].has_value());
  // A date of 10 characters, a separator and a time of 8 make 19; fractions of a second may
  // follow.
  EXPECT_GE(rows[0][0]->size(), 19u) << *rows[0][0];  // yyyy-mm-dd hh:mm:ss
  EXPECT_TRUE(rows[0][1].has_value() && !rows[0][1]->empty());
  EXPECT_EQ(rows[0][2].value_or(""), "1");

  if (d.GetDummyTableName()) {
    std::string table = d.GetDummyTableCat() ? std::string(d.GetDummyTableCat()) + "." + d.GetDummyTableName()
                                             : std::string(d.GetDummyTableName());
    EXPECT_TRUE(m_conn.Exec("select count(*) from " + table));
  }
}

// The row count shows what each ending did. A dialect with an empty begin text can't be tested
// this way: in autocommit the first insert would be kept at once and the rollback would have
// nothing to undo.
TEST_P(LiveDialect, TransactionAndSavepointStatements) {
  const DBMSTYPE& d = *GetParam().dialect;
  std::string t = m_prefix + "tran";
  Create(t, "n integer");

  auto count = [&] { return Scalar("select count(*) from " + t); };
  // The driver is in autocommit; the dialect's statements make the transaction.
  ASSERT_TRUE(*d.GetBeginTran());
  ASSERT_TRUE(m_conn.Exec(d.GetBeginTran()));
  ASSERT_TRUE(m_conn.Exec("insert into " + t + " values (1)"));
  // 100 is not a success code for GetEndTran, so this rolls back and the inserted row is gone.
  ASSERT_TRUE(m_conn.Exec(d.GetEndTran(100)));
  EXPECT_EQ(count(), "0");

  ASSERT_TRUE(m_conn.Exec(d.GetBeginTran()));
  ASSERT_TRUE(m_conn.Exec("insert into " + t + " values (1)"));
  std::string sql;
  if (d.IsSavePointsImplemented()) {
    // The statement is built in sql and run at once, before the next call writes the same string
    // again.
    ASSERT_TRUE(m_conn.Exec(d.GetSetSavePointSQL(sql, "tly_sp")));
    ASSERT_TRUE(m_conn.Exec("insert into " + t + " values (2)"));
    // Undoes the insert of 2 but leaves the transaction and the insert of 1 in place, so the
    // commit below keeps one row.
    ASSERT_TRUE(m_conn.Exec(d.GetRollbackToSavePointSQL(sql, "tly_sp")));
  } else {
    // Without savepoints the text is empty, not null.
    EXPECT_STREQ(d.GetSetSavePointSQL(sql, "tly_sp"), "");
  }
  ASSERT_TRUE(m_conn.Exec(d.GetEndTran(0)));
  EXPECT_EQ(count(), "1");
}

// Two inserts into a new table give the keys 1 and 2, so reading 2 proves that the latest key is
// returned. The inserts and the key query use one connection, as a last generated key belongs to
// its session.
TEST_P(LiveDialect, GeneratedKeyIsReadBack) {
  const DBMSTYPE& d = *GetParam().dialect;
  ASSERT_NE(d.GetLastIdentitySQL(), nullptr);
  std::string t = m_prefix + "ident";
  // The last branch serves PostgreSQL and would also catch a dialect added to kTargets, which then
  // needs a branch here if it has no serial type.
  const char* key = d == DBMSTYPE::SQLite    ? "id integer primary key autoincrement"
                    : d == DBMSTYPE::MariaDB ? "id integer auto_increment primary key"
                                             : "id serial primary key";
  Create(t, std::string(key) + ", v varchar(10)");
  ASSERT_TRUE(m_conn.Exec("insert into " + t + " (v) values ('a')"));
  ASSERT_TRUE(m_conn.Exec("insert into " + t + " (v) values ('b')"));
  EXPECT_EQ(Scalar(d.GetLastIdentitySQL()), "2");
}

// Checks the decision to leave a name unquoted. A name the server folds to another case would be
// stored differently: an unquoted "Mixed...Case" becomes lower case in PostgreSQL, and the quoted
// select could then not find it.
TEST_P(LiveDialect, AwkwardNamesRoundTrip) {
  const DBMSTYPE& d = *GetParam().dialect;
  std::string quote = m_conn.InfoText(SQL_IDENTIFIER_QUOTE_CHAR);
  // ODBC drivers report a blank when they don't support quoted identifiers.
  ASSERT_FALSE(quote.empty() || quote == " ");
  // Reserved words are the connection's list; these stand in for it here.
  const std::set<std::string> reserved = {"select", "order", "table"};
  // The reserved words can't take the prefix without ceasing to be reserved, so it is the
  // temporary tables that keep them from clashing with other runs.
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
    // The name serves as table and as column, so both positions are tested.
    Create(written, written + " integer", true);
    ASSERT_TRUE(m_conn.Exec("insert into " + written + " values (7)"));
    // Quoted exactly, the name reaches the same table: its stored name is the name given.
    EXPECT_EQ(Scalar("select " + always + " from " + always), "7") << m_conn.LastError();
    EXPECT_EQ(Scalar("select " + written + " from " + written), "7") << m_conn.LastError();
  }
}

TEST_P(LiveDialect, ParseWithoutRunning) {
  Runner runner(m_conn);
  const DBMSTYPE& d = *GetParam().dialect;
  std::string t = m_prefix + "parse";
  Create(t, "n integer");
  // Preparing checks the SQL and leaves the data alone.
  EXPECT_TRUE(QVSqlOk(d.ParseSQLBySQLPrepare(runner, ("insert into " + t + " values (1)").c_str())));
  // Had the prepare also run the insert, this would be 1.
  EXPECT_EQ(Scalar("select count(*) from " + t), "0");
  // None of these products knows "set parseonly": the check stops at once.
  int16_t rc = d.ParseSQLBySetParseOnly(runner, ("insert into " + t + " values (1)").c_str());
  EXPECT_FALSE(QVSqlOk(rc));
  // The insert must not follow a refused "set parseonly on", since it would then really run and
  // add a row.
  EXPECT_EQ(runner.m_executed, std::vector<std::string>{"set parseonly on"});
  EXPECT_EQ(Scalar("select count(*) from " + t), "0");
  // These dialects take no identity-insert statements.
  EXPECT_EQ(d.InitIdentityInsert(runner, t.c_str(), nullptr), 0);
  // Still the one statement from the parse check, so the identity-insert call sent nothing.
  EXPECT_EQ(runner.m_executed.size(), 1u);
}

// GoogleTest takes only letters, digits and underscores in these suffixes, and they must differ
// from one another.
std::string TargetName(const ::testing::TestParamInfo<Target>& info) { return tlytest::ServerName(info.param.kind); }
INSTANTIATE_TEST_SUITE_P(Databases, LiveDialect, ::testing::ValuesIn(kTargets), TargetName);
}  // namespace
