// Committing on a connection that is gone or in doubt must never report
// success: the caller would take lost work for stored work.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <string>
#include <thread>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

class TrTranTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    m_conn = m_server->ConnString();
    ASSERT_TRUE(m_plain.Connect(m_conn));
    m_table = tlytest::UniqueName("tran");
    ASSERT_TRUE(m_plain.Exec("create table " + m_table + " (id integer primary key)"));
  }
  void TearDown() override {
    if (m_plain.Connected() && !m_table.empty()) (void)m_plain.Exec("drop table " + m_table);
  }
  static int16_t Run(CQVTr& tr, const std::string& sql) {
    CQVSQLStmt stmt;
    stmt.SetTransObject(&tr);
    stmt.SetSQL(sql.c_str());
    int16_t rc = stmt.InitSQLStmt();
    bool canceled;
    if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
    stmt.ClearTransObject();
    return rc;
  }
  static bool Ok(int16_t rc) { return QVSqlOk(rc); }
  size_t Rows() {
    tlytest::Result r;
    EXPECT_TRUE(m_plain.Query("select id from " + m_table, &r));
    return r.rows.size();
  }
  // Ends the PostgreSQL session of tr from another connection.
  void KillBackend(CQVTr& tr) {
    CQVSQLStmt pid;
    pid.SetTransObject(&tr);
    pid.SetSQL("select pg_backend_pid()");
    ASSERT_EQ(pid.InitSQLStmt(), 0);
    bool canceled;
    ASSERT_EQ(pid.Execute(canceled), 0);
    ASSERT_EQ(pid.FetchNextRow(), 0);
    SQLINTEGER backend = 0;
    SQLLEN ind;
    SQLGetData(pid.GetHandle(), 1, SQL_C_SLONG, &backend, 0, &ind);
    pid.ClearTransObject();
    tlytest::Result r;
    // With a time-out the server answers only once the backend is gone.
    ASSERT_EQ(tlytest::Scalar(m_plain, "select pg_terminate_backend(" + std::to_string(backend) + ", 10000)"), "1");
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  std::string m_conn, m_table;
  tlytest::OdbcConn m_plain;
};

// PostgreSQL only: ends the session with pg_terminate_backend.
class TrTranPostgresTest : public TrTranTest {};

TEST_P(TrTranTest, CommitOfAHealthyConnectionStoresTheWork) {
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  ASSERT_FALSE(tr.IsAutoCommit());
  ASSERT_TRUE(Ok(Run(tr, "insert into " + m_table + " (id) values (1)")));
  EXPECT_TRUE(Ok(tr.Commit()));
  EXPECT_EQ(Rows(), 1u);
}

TEST_P(TrTranTest, CommitOnASuspectConnectionFails) {
  CQVTr tr;
  ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
  ASSERT_TRUE(Ok(Run(tr, "insert into " + m_table + " (id) values (1)")));
  tr.SetSuspect();
  tlytest::HubCapture log;
  EXPECT_FALSE(Ok(tr.Commit()));
  EXPECT_TRUE(log.Has("msg", "ommit")) << log.Dump();
  EXPECT_TRUE(Ok(tr.Rollback()));
  EXPECT_EQ(Rows(), 0u);
}

// The session ends between the work and the commit: whether or not a
// statement noticed it first, the commit must fail.
TEST_P(TrTranPostgresTest, CommitAfterTheServerEndedTheSessionFails) {
  for (bool statementFirst : {false, true}) {
    SCOPED_TRACE(statementFirst ? "a statement failed first" : "commit right after");
    CQVTr tr;
    ASSERT_EQ(tr.Connect(m_conn.c_str()), 0);
    ASSERT_TRUE(Ok(Run(tr, "insert into " + m_table + " (id) values (1)")));
    KillBackend(tr);
    tlytest::HubCapture log;
    if (statementFirst) {
      EXPECT_FALSE(Ok(Run(tr, "insert into " + m_table + " (id) values (2)")));
    }
    EXPECT_FALSE(Ok(tr.Commit())) << log.Dump();
    EXPECT_EQ(Rows(), 0u);
    tr.Disconnect();
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, TrTranTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, TrTranPostgresTest, ::testing::Values(ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace
