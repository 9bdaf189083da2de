// A script checked through a connection: every statement is split under the
// connection's dialect and checked by the server without being run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcom/odbc/qvtr.h"
#include "testsupport/tlytest.h"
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
  // Rows of a query on a separate plain connection, "<error>" when it fails.
  std::string Scalar(const std::string& sql) {
    tlytest::OdbcConn db;
    if (!db.Connect(m_server->ConnString())) return "<no connection>";
    tlytest::Result r;
    if (!db.Query(sql, &r) || r.rows.empty() || r.rows[0].empty() || !r.rows[0][0]) return "<error>";
    return *r.rows[0][0];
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
  m_tr.Commit();
  // Checked, not run: the table was never made.
  EXPECT_EQ(Scalar("select count(*) from " + m_table), "<error>");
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
  EXPECT_EQ(Scalar("select count(*) from " + t), "<error>");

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
