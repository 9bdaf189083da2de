// A script checked through a connection: every statement is split under the
// connection's dialect and checked by the server without being run.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/tlytest.h"
#include "tlympt/qvsqlcheck.h"
#include "tlympt/qvsqltext.h"
#include "tlympt/tests/scriptutil.h"

namespace {

class ParseOnServer : public ::testing::TestWithParam<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    ASSERT_EQ(m_tr.Connect(m_server->ConnString().c_str()), 0);
    m_table = tlytest::UniqueName("tlympt_chk_");
  }
  // The first value of a query on a separate plain connection.
  std::string Scalar(const std::string& sql) {
    tlytest::OdbcConn db;
    if (!db.Connect(m_server->ConnString())) return "<no connection>";
    return tlytest::Scalar(db, sql);
  }
  std::unique_ptr<tlytest::TestServer> m_server;
  CQVTr m_tr;
  std::string m_table;
};

TEST_P(ParseOnServer, GoodStatementsPassWithoutRunning) {
  // Each statement is checked against the database as it stands, so none of
  // them may need what an earlier one would create.
  std::string script = "create table " + m_table + " (a integer);\n-- a comment\nselect 1 + 2;\n" +
                       "create view " + m_table + "_v as select 'a;b' as x";
  for (bool wide : {false, true}) {
    tlytest::HubCapture cap;
    size_t n = 0, end = 0;
    long rc;
    if (wide) {
      WString w = W(script);
      CQVSQLTextW s;
      rc = s.ParseSQL(w.c_str(), &m_tr, n, end, 0);
    } else {
      CQVSQLTextA s;
      rc = s.ParseSQL(script.c_str(), &m_tr, n, end, 0);
    }
    EXPECT_EQ(rc, 0) << cap.Dump();
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(end, script.size());
    EXPECT_FALSE(cap.HasLog("syntax error"));
  }
  EXPECT_TRUE(QVSqlOk(m_tr.Commit()));
  // Checked, not run: the table was never made.
  EXPECT_EQ(Scalar("select count(*) from " + m_table).rfind("<error>", 0), 0u);
}

TEST_P(ParseOnServer, SyntaxErrorIsReportedAndStops) {
  tlytest::HubCapture cap;
  std::string script = "select 1;\nselec 2 from nowhere;\ncreate table " + m_table + " (a integer)";
  CQVSQLTextA s;
  size_t n = 0, end = 0;
  EXPECT_EQ(s.ParseSQL(script.c_str(), &m_tr, n, end, 0), -1);
  // The count and the end point at the refused statement.
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(script.substr(0, end), "select 1;\nselec 2 from nowhere;");
  EXPECT_TRUE(cap.HasLog("syntax") || cap.HasMsg("syntax"));
  EXPECT_TRUE(cap.HasLog("selec 2 from nowhere") || cap.HasMsg("selec 2 from nowhere"));
  // The connection stays usable after the refusal.
  m_tr.Rollback();
  CQVSQLTextA again;
  EXPECT_EQ(again.ParseSQL("select 1", &m_tr, n, end, 0), 0);
  EXPECT_EQ(n, 1u);
}

TEST_P(ParseOnServer, LaterStatementsOfWhatTheScriptCreatesAreNotFaults) {
  // Each statement is checked against the database as it stands: those that
  // use the new table cannot be checked before the script runs, and say so.
  const std::string t = m_table;
  std::string script = "create table " + t + " (a integer);\ninsert into " + t + " values (1);\nselect a from " + t +
                       ";\nselect 1";
  tlytest::HubCapture cap;
  CQVSQLTextA s;
  size_t n = 0, end = 0;
  EXPECT_EQ(s.ParseSQL(script.c_str(), &m_tr, n, end, 0), CQVSQLTextA::ParseUnchecked);
  EXPECT_EQ(n, 4u);
  std::vector<size_t> unchecked;
  for (const auto& u : s.GetUnchecked()) {
    unchecked.push_back(u.nStmt);
    EXPECT_NE(u.reason.find("earlier statement"), std::string::npos) << u.reason;
  }
  EXPECT_EQ(unchecked, (std::vector<size_t>{2, 3}));
  EXPECT_TRUE(cap.HasMsg("Statement 2 could not be checked"));
  m_tr.Rollback();
  EXPECT_EQ(Scalar("select count(*) from " + t).rfind("<error>", 0), 0u);

  // A table the script does not create is still a fault, and so is a
  // misspelt statement after a create.
  for (const std::string& bad : {"create table " + t + " (a integer);\nselect a from " + t + "_nowhere",
                                 "create table " + t + " (a integer);\nselec a from " + t}) {
    tlytest::HubCapture cap2;
    CQVSQLTextA s2;
    EXPECT_EQ(s2.ParseSQL(bad.c_str(), &m_tr, n, end, 0), -1) << bad;
    EXPECT_EQ(n, 2u) << bad;
    m_tr.Rollback();
  }
}

TEST_P(ParseOnServer, CheckingRunsNothing) {
  // Whatever a statement holds, checking it changes no data: every one of
  // these would empty or drop the table if it ran.
  const std::string v = m_table + "_victim";
  {
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(m_server->ConnString()));
    ASSERT_TRUE(db.Exec("create table " + v + " (a integer)"));
    ASSERT_TRUE(db.Exec("insert into " + v + " values (1)"));
  }
  const std::vector<std::string> hostile = {
      "delete from " + v,
      "drop table " + v,
      "update " + v + " set a = 2",
      "select '\\'; delete from " + v + "; -- '",
      "select 'x'';delete from " + v + " --'",
      "/*'*/ delete from " + v,
      "select '\xC3'; delete from " + v,
      "select 1 from " + v + " where a = 1 or 1 = 1; drop table " + v,
  };
  for (const auto& sql : hostile) {
    CQVSQLTextA s;
    size_t n = 0, end = 0;
    long rc = s.ParseSQL(sql.c_str(), &m_tr, n, end, 0);
    EXPECT_TRUE(rc == 0 || rc == -1 || rc == CQVSQLTextA::ParseUnchecked) << sql;
    m_tr.Rollback();
    EXPECT_EQ(Scalar("select count(*) from " + v + " where a = 1"), "1") << sql;
  }
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(m_server->ConnString()));
  EXPECT_TRUE(db.Exec("drop table " + v));
}

TEST(ParseSQL, SQLiteTriggerAndPragmaAreReportedUnchecked) {
  // The SQLite driver refuses a trigger body under EXPLAIN as several
  // statements, and a pragma may act while compiled: both are counted and
  // said to be unchecked, and the statements around them checked.
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  ASSERT_TRUE(db.Exec("create table t (a integer)"));
  CQVTr tr;
  ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
  CQVSQLTextA s;
  size_t n = 0, end = 0;
  tlytest::HubCapture cap;
  EXPECT_EQ(s.ParseSQL("create trigger trg after insert on t begin insert into t values (1); end;\n"
                       "select a from t;\npragma journal_mode = wal",
                       &tr, n, end, 0),
            CQVSQLTextA::ParseUnchecked);
  EXPECT_EQ(n, 3u);
  ASSERT_EQ(s.GetUnchecked().size(), 2u);
  EXPECT_EQ(s.GetUnchecked()[0].nStmt, 1u);
  EXPECT_EQ(s.GetUnchecked()[1].nStmt, 3u);
  EXPECT_TRUE(cap.HasMsg("Statement 1 could not be checked"));
  EXPECT_TRUE(cap.HasMsg("Statement 3 could not be checked"));
  // The pragma did not act: the journal is as it was.
  tlytest::Result r;
  ASSERT_TRUE(db.Query("pragma journal_mode", &r));
  EXPECT_NE(r.rows.at(0).at(0).value_or(""), "wal");
  EXPECT_EQ(s.ParseSQL("create trigger trg after insert on t begin select 1; end; select b from t", &tr, n, end, 0),
            -1);
  EXPECT_EQ(n, 2u);
}

TEST(ParseSQL, UnconnectedConnectionOnlyCounts) {
  CQVTr idle;
  CQVSQLTextA s;
  size_t n = 0, end = 0;
  EXPECT_EQ(s.ParseSQL("selec 1; select 2", &idle, n, end, 0), 0);
  EXPECT_EQ(n, 2u);
}

INSTANTIATE_TEST_SUITE_P(Servers, ParseOnServer, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace

namespace {

TEST(ParseSQL, MariaDBStatementsItCannotPrepareAreUnchecked) {
  // Its driver prepares on the client; the server prepares most statements
  // itself (a procedure too), and says which kinds it cannot: those are not
  // called checked.
  tlytest::TestServer server(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(server);
  CQVTr tr;
  ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
  const std::string p = tlytest::UniqueName("tlympt_p_");
  std::string script =
      "select 1;\ncreate procedure " + p + "() begin select 1; end;\nprepare tly_s from 'select 1';\nselect 2";
  tlytest::HubCapture cap;
  CQVSQLTextA s;
  size_t n = 0, end = 0;
  EXPECT_EQ(s.ParseSQL(script.c_str(), &tr, n, end, 0), CQVSQLTextA::ParseUnchecked);
  EXPECT_EQ(n, 4u);
  ASSERT_EQ(s.GetUnchecked().size(), 1u);
  EXPECT_EQ(s.GetUnchecked()[0].nStmt, 3u);
  EXPECT_TRUE(cap.HasMsg("Statement 3 could not be checked")) << s.GetUnchecked()[0].reason;
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  tlytest::Result r;
  ASSERT_TRUE(db.Query("select count(*) from information_schema.routines where routine_name = '" + p + "'", &r));
  EXPECT_EQ(r.rows.at(0).at(0).value_or(""), "0");
}

}  // namespace

namespace {

// The value of a one-value query on the connection under test itself.
std::string OnConnection(CQVTr& tr, const std::string& sql) {
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, tr.Gethdbc(), &st))) return "<no statement>";
  std::string value = "<error>";
  char buf[512];
  SQLLEN ind = 0;
  if (QVSqlOk(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS)) && QVSqlOk(SQLFetch(st)) &&
      QVSqlOk(SQLGetData(st, 1, SQL_C_CHAR, buf, sizeof buf, &ind)))
    value = ind == SQL_NULL_DATA ? "<null>" : std::string(buf);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return value;
}

struct StateCase {
  tlytest::ServerKind kind;
  std::vector<std::string> statements;  // each would change the session if it ran
  std::vector<std::string> probes;      // queries reading what they would change
  bool compiledActs;                    // compiling them is what would change it
};

class CheckKeepsState : public ::testing::TestWithParam<StateCase> {};

}  // namespace

// Checking a statement never changes the session that later runs user work,
// however the statement dresses a setting up (comments, explain prefixes).
TEST_P(CheckKeepsState, SettingsAreNotChangedByCheckingThem) {
  const StateCase& c = GetParam();
  tlytest::TestServer server(c.kind);
  TLY_REQUIRE_SERVER(server);
  CQVTr tr;
  ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
  std::vector<std::string> before;
  for (const auto& p : c.probes) before.push_back(OnConnection(tr, p));
  CQVSQLCheck check(tr);
  for (const auto& sql : c.statements) {
    tlytest::HubCapture cap;
    SQLCheckOutcome o = check.Check(sql);
    // Where compiling alone would act, the statement cannot be called checked.
    if (c.compiledActs) {
      EXPECT_NE(o.result, SQLCHECK::Checked) << sql << " was called checked";
    }
    for (size_t i = 0; i < c.probes.size(); ++i) EXPECT_EQ(OnConnection(tr, c.probes[i]), before[i]) << sql;
  }
  if (c.kind == tlytest::ServerKind::SQLite) {
    // The check constraint still holds on the connection.
    SQLHSTMT st = SQL_NULL_HSTMT;
    ASSERT_TRUE(QVSqlOk(SQLAllocHandle(SQL_HANDLE_STMT, tr.Gethdbc(), &st)));
    EXPECT_TRUE(QVSqlOk(SQLExecDirect(st, (SQLCHAR*)"create table c (a integer check (a > 0))", SQL_NTS)));
    EXPECT_FALSE(QVSqlOk(SQLExecDirect(st, (SQLCHAR*)"insert into c values (-1)", SQL_NTS)));
    SQLFreeHandle(SQL_HANDLE_STMT, st);
  }
  tr.Rollback();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, CheckKeepsState,
    ::testing::Values(
        StateCase{tlytest::ServerKind::SQLite,
                  {"EXPLAIN QUERY PLAN PRAGMA ignore_check_constraints = ON", "explain pragma query_only = 1",
                   "EXPLAIN EXPLAIN PRAGMA writable_schema = ON", "/* c */ PRAGMA trusted_schema = OFF",
                   "-- c\nexplain query plan pragma ignore_check_constraints = 1", ";  PRAGMA query_only = ON",
                   "explain /* x */ query /* y */ plan pragma writable_schema=1",
                   "select 1; pragma ignore_check_constraints = on", "EXPLAIN\tPRAGMA\nquery_only=1",
                   "explain query plan pragma main.query_only = 1"},
                  {"pragma ignore_check_constraints", "pragma query_only", "pragma writable_schema",
                   "pragma trusted_schema"},
                  true},
        StateCase{tlytest::ServerKind::PostgreSQL,
                  {"set search_path = nowhere", "select set_config('search_path', 'x', false)",
                   "set session characteristics as transaction read only", "set search_path = nowhere; select 1",
                   "/* c */ set role none"},
                  {"show search_path", "show default_transaction_read_only", "select current_user"},
                  false},
        StateCase{tlytest::ServerKind::MariaDB,
                  {"set sql_mode = 'NO_BACKSLASH_ESCAPES'", "set @tly_x = 1", "set autocommit = 0",
                   "set sql_mode = ''; select 1"},
                  {"select @@session.sql_mode", "select coalesce(@tly_x, 'none')", "select @@autocommit"},
                  false}),
    [](const ::testing::TestParamInfo<StateCase>& info) {
      return tlytest::ServerParamName(::testing::TestParamInfo<tlytest::ServerKind>(info.param.kind, 0));
    });

// psqlODBC without server-side prepare describes statements its own way: a
// valid script is checked (or said not to be checkable), and the transaction
// it runs in is left as it was, not aborted.
TEST(ParseSQL, PostgresWithoutServerSidePrepareLeavesTheTransaction) {
  tlytest::TestServer server(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(server);
  CQVTr tr;
  ASSERT_EQ(tr.Connect((server.ConnString() + ";UseServerSidePrepare=0;Parse=1").c_str()), 0);
  const std::string t = tlytest::UniqueName("tlympt_ssp_");
  SQLHSTMT st = SQL_NULL_HSTMT;
  ASSERT_TRUE(QVSqlOk(SQLAllocHandle(SQL_HANDLE_STMT, tr.Gethdbc(), &st)));
  ASSERT_TRUE(QVSqlOk(SQLExecDirect(st, (SQLCHAR*)("create table " + t + " (a integer)").c_str(), SQL_NTS)));
  ASSERT_TRUE(QVSqlOk(SQLExecDirect(st, (SQLCHAR*)("insert into " + t + " values (1)").c_str(), SQL_NTS)));
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  // Statements 3 and 4 need the table statement 2 creates: the server
  // refuses them as they stand, which must not fail the transaction.
  const std::string script = "select a from " + t + ";\ncreate table " + t + "_b (b integer);\ninsert into " + t +
                             "_b values (1);\nselect b from " + t + "_b;\nupdate " + t + " set a = 2";
  for (int round = 0; round < 2; ++round) {
    tlytest::HubCapture cap;
    CQVSQLTextA s;
    size_t n = 0, end = 0;
    long rc = s.ParseSQL(script.c_str(), &tr, n, end, 0);
    EXPECT_TRUE(rc == 0 || rc == CQVSQLTextA::ParseUnchecked) << cap.Dump();
    EXPECT_EQ(n, 5u) << cap.Dump();
    EXPECT_FALSE(cap.HasMsg("25P02")) << cap.Dump();
    // The transaction goes on: its own work is still there and unchanged.
    EXPECT_EQ(OnConnection(tr, "select a from " + t), "1");
  }
  // A refused statement leaves it going on as well.
  {
    tlytest::HubCapture cap;
    CQVSQLTextA s;
    size_t n = 0, end = 0;
    EXPECT_EQ(s.ParseSQL(("selec 1;\nselect a from " + t).c_str(), &tr, n, end, 0), -1);
    EXPECT_EQ(OnConnection(tr, "select a from " + t), "1");
  }
  tr.Rollback();
}
