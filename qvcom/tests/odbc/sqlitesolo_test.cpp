// An SQLite connection in solo use: its thread reads without SQLite's
// connection mutex, a cancel from another thread only interrupts it, and
// once the use ends the mutex keeps the connection's threads apart again.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/odbcprocess.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "testsupport/tlytest.h"

namespace {

// A connection whose statement cancel handle a test registers, as a data
// object does for its statements.
class SoloTr : public CQVTr {
 public:
  using CQVTr::SetCancelHandle;
  using CQVTr::SetCancelHandleInterrupt;
};

// The first column of each row of sql, read through the statement.
std::vector<int64_t> Column(CQVTr& tr, const std::string& sql) {
  std::vector<int64_t> out;
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  stmt.SetSQL(sql.c_str());
  bool canceled = false;
  if (stmt.InitSQLStmt() != 0 || QVSqlFailed(stmt.Execute(canceled))) {
    stmt.ClearTransObject();
    return {-1};
  }
  while (stmt.FetchNextRow() == 0) {
    SQLBIGINT v = 0;
    SQLLEN ind = 0;
    SQLGetData(static_cast<SQLHSTMT>(stmt.GetHandle()), 1, SQL_C_SBIGINT, &v, 0, &ind);
    out.push_back(v);
  }
  stmt.ClearTransObject();
  return out;
}

// Whether another thread can take the connection's mutex at this moment.
bool OtherThreadTakes(sqlite3_mutex* m) {
  bool took = false;
  std::thread([&] {
    took = sqlite3_mutex_try(m) == SQLITE_OK;
    if (took) sqlite3_mutex_leave(m);
  }).join();
  return took;
}

class SqliteSoloTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plt::PrepareOdbcDrivers();
    if (!plt::SqliteSoloPossible()) GTEST_SKIP() << "the SQLite library runs with mutexes of its own";
    ASSERT_EQ(m_tr.Connect(m_db.ConnString().c_str()), 0);
    ASSERT_NE(m_tr.GetSqliteConnection(), nullptr);
  }
  void TearDown() override { m_tr.Disconnect(); }
  sqlite3_mutex* Mutex() { return sqlite3_db_mutex(static_cast<sqlite3*>(m_tr.GetSqliteConnection())); }

  tlytest::TempSqlite m_db;
  SoloTr m_tr;
};

TEST_F(SqliteSoloTest, ReadsAloneAndLocksAgainAfter) {
  const std::string count = "with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000) ";
  {
    CQVSqliteSoloUse solo(&m_tr);
    ASSERT_TRUE(solo.IsOn());
    EXPECT_TRUE(m_tr.IsSqliteSolo());
    const std::vector<int64_t> rows = Column(m_tr, count + "select x from c");
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows.front(), 1);
    EXPECT_EQ(rows.back(), 1000);
    // Entered by this thread, the mutex is not taken at all.
    sqlite3_mutex_enter(Mutex());
    EXPECT_TRUE(OtherThreadTakes(Mutex()));
    sqlite3_mutex_leave(Mutex());
  }
  EXPECT_FALSE(m_tr.IsSqliteSolo());
  // Once the use ends, a thread inside the connection keeps the others out.
  sqlite3_mutex_enter(Mutex());
  EXPECT_FALSE(OtherThreadTakes(Mutex()));
  sqlite3_mutex_leave(Mutex());
  EXPECT_TRUE(OtherThreadTakes(Mutex()));
  EXPECT_EQ(Column(m_tr, count + "select count(*) from c"), std::vector<int64_t>{1000});
}

TEST_F(SqliteSoloTest, ProductsOtherThanSqliteHaveNoSoloUse) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(pg);
  CQVTr tr;
  ASSERT_EQ(tr.Connect(pg.ConnString().c_str()), 0);
  EXPECT_EQ(tr.GetSqliteConnection(), nullptr);
  CQVSqliteSoloUse solo(&tr);
  EXPECT_FALSE(solo.IsOn());
  EXPECT_FALSE(tr.IsSqliteSolo());
}

// A statement that would count for minutes, cancelled from another thread
// and from the user-interface thread (through a cancel thread of its own):
// it ends at once, the connection reads on, and the cancel left nothing
// behind for the next statement.
TEST_F(SqliteSoloTest, ACancelInterruptsTheRunningStatement) {
  const std::string forever =
      "with recursive c(x) as (select 1 union all select x + 1 from c where x < 4000000000) select count(*) from c";
  for (const bool fromUI : {false, true}) {
    SCOPED_TRACE(fromUI ? "from the user-interface thread" : "from another thread");
    CQVSqliteSoloUse solo(&m_tr);
    ASSERT_TRUE(solo.IsOn());
    tlytest::HubCapture log;
    CQVSQLStmt stmt;
    stmt.SetTransObject(&m_tr);
    stmt.SetSQL(forever.c_str());
    ASSERT_EQ(stmt.InitSQLStmt(), 0);
    std::atomic<bool> running{false};
    int16_t rc = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::thread runner([&] {
      m_tr.SetCancelHandleInterrupt(m_tr.GetSqliteConnection());
      m_tr.PushStatus(TR_STATUS::EXECUTING);
      running = true;
      bool canceled = false;
      rc = stmt.Execute(canceled);
      if (QVSqlOk(rc)) rc = stmt.FetchNextRow();
      m_tr.ClearCancelHandle();
    });
    while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int16_t cancelRC = -9;
    if (fromUI) {
      plt::SetUIThread();
      cancelRC = m_tr.CancelExecute();
    } else {
      std::thread canceller([&] { cancelRC = m_tr.CancelExecute(); });
      canceller.join();
    }
    runner.join();
    m_tr.TerminateCancelThreads();
    EXPECT_EQ(cancelRC, 0);
    EXPECT_TRUE(QVSqlFailed(rc)) << rc;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(15)) << "the statement ran on";
    EXPECT_EQ(&m_tr.GetStatus(), &TR_STATUS::EXECUTION_CANCELED);
    stmt.ClearTransObject();
    EXPECT_EQ(Column(m_tr, "select 7"), std::vector<int64_t>{7});
  }
}

}  // namespace
