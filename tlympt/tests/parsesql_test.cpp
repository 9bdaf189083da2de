// A script checked through a connection: every statement is split under the
// connection's dialect and checked by the server without being run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    MsgCapture cap;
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
    EXPECT_EQ(rc, 0) << (cap.m_logs.empty() ? "" : cap.m_logs.front());
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(end, script.size());
    EXPECT_FALSE(cap.HasLog("syntax error"));
  }
  m_tr.Commit();
  // Checked, not run: the table was never made.
  EXPECT_EQ(Scalar("select count(*) from " + m_table), "<error>");
}

TEST_P(ParseOnServer, SyntaxErrorIsReportedAndStops) {
  MsgCapture cap;
  std::string script = "select 1;\nselec 2 from nowhere;\ncreate table " + m_table + " (a integer)";
  CQVSQLTextA s;
  size_t n = 0, end = 0;
  EXPECT_EQ(s.ParseSQL(script.c_str(), &m_tr, n, end, 0), -1);
  // The count and the end point at the refused statement.
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(script.substr(0, end), "select 1;\nselec 2 from nowhere;");
  EXPECT_TRUE(cap.HasLog("syntax error") || cap.HasMsg("syntax error"));
  EXPECT_TRUE(cap.HasLog("selec 2 from nowhere") || cap.HasMsg("selec 2 from nowhere"));
  // The connection stays usable after the refusal.
  m_tr.Rollback();
  CQVSQLTextA again;
  EXPECT_EQ(again.ParseSQL("select 1", &m_tr, n, end, 0), 0);
  EXPECT_EQ(n, 1u);
}

TEST(ParseSQL, SQLiteTriggerPassesUnchecked) {
  // The SQLite driver refuses a trigger body under EXPLAIN as several
  // statements; the trigger is counted, and the statements around it checked.
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(server.ConnString()));
  ASSERT_TRUE(db.Exec("create table t (a integer)"));
  CQVTr tr;
  ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0);
  CQVSQLTextA s;
  size_t n = 0, end = 0;
  EXPECT_EQ(s.ParseSQL("create trigger trg after insert on t begin insert into t values (1); end;\n"
                       "select a from t",
                       &tr, n, end, 0),
            0);
  EXPECT_EQ(n, 2u);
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

INSTANTIATE_TEST_SUITE_P(Servers, ParseOnServer,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace
