// Scheduled runs that drive the real data-only facades: a folder of table
// pairs compared on PostgreSQL against MariaDB through its comparison tree,
// a stop during the task and a pair that cannot be compared, each recorded in
// the repository.
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tlymcob/facade/ostrelscheddetail.h"
#include "tlymcob/tests/facade/datafcdfixture.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/workspace/headlesstree.h"
#include "tlymrdo/base/runstatus.h"

namespace {

using tlytest::ServerKind;

// The application around the scheduler: every node belongs to the one open
// root, detail objects come from the data-only facades, and what a run
// closes is counted.
class SchedRunHost : public COstrelAppSchedHost {
 public:
  NODE* GetNodeFromNodeNo(int32_t) override { return nullptr; }
  int32_t GetCmpOid(const NODE*) override { return 1; }
  bool IsNodeOfRoot(const NODE*, const NODE*) override { return true; }
  bool IsCmpRootOpen(const NODE*) override { return true; }
  bool IsFcdClosing(const NODE*) override { return false; }
  void PostScheduleRefresh(NODE* node) override { ReleaseNode(node); }
  void PostCommandLineResult(int32_t) override {}
  bool IsCommandLineRun() override { return false; }
  bool IsClosing() override { return false; }
  void CloseDetail(IOstrelSchedDetail* detail) override {
    COstrelAppSchedHost::CloseDetail(detail);
    ++m_nClosed;
  }
  std::atomic<int> m_nClosed{0};
};

class SchedRunTest : public cobtest::DataFcdFixture {
 protected:
  SchedRunTest() { m_bServerSides = true; }
  void SetUp() override {
    DataFcdFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    COstrelAppFcd::Get()->SetTree(&m_ws);
    m_host.SetDetailFactory(COstrelDataFcdKinds::MakeSchedDetail());
    m_host.SetSchedulingLog(&m_pane);
    COstrelScheduler::Get()->SetHost(&m_host);
    m_root = NewFcd();
  }
  void TearDown() override {
    if (COstrelScheduler::Exists()) {
      for (NODE* n : m_nodes) COstrelScheduler::Get()->OnDeleteNode(n);
      COstrelScheduler::Get()->WaitForThreadsExit();
      COstrelScheduler::DestroyInstance();
    }
    if (COstrelAppFcd::Exists()) {
      // A folder's facade closes the item facades its tree held as it goes:
      // every facade is gone before the nodes are.
      COstrelAppFcd* app = COstrelAppFcd::Get();
      for (bool more = true; more;) {
        app->CloseProcProcessAllWait();
        more = app->GetUICloseCount() > 0;
        while (app->GetUICloseCount()) app->OnIdle(0);
      }
      app->SetTree(nullptr);
    }
    DataFcdFixture::TearDown();
  }

  // A folder of the root holding pairs of the named tables.
  NODE* Folder(const std::vector<std::string>& tables) {
    NODE* folder = FolderNode(m_root, 500);
    folder->SetNodeName("sr folder");
    folder->SetNodeNoField(4200 + static_cast<int32_t>(m_nodes.size()));
    std::vector<NODE*> children;
    for (const std::string& t : tables) children.push_back(Pair(t, folder));
    m_ws.RebuildFolder(folder, children);
    return folder;
  }
  NODE* Pair(const std::string& table, NODE* parent) {
    NODE* n = PairNode(m_root, table);
    n->SetNodeName(table);
    n->SetNodeNoField(4300 + static_cast<int32_t>(m_nodes.size()));
    n->SetParentNode(parent);
    return n;
  }
  // Two small tables with one row new on each side and one different.
  void Tables(const std::string& name) {
    Table(0, name, "id integer primary key, v varchar(10)", {"1, 'a'", "2, 'b'", "3, 'c'"});
    Table(1, name, "id integer primary key, v varchar(10)", {"1, 'a'", "2, 'x'", "4, 'd'"});
  }

  // A daily schedule armed for the node's task; its id.
  int32_t Arm(const std::string& name, NODE* node, const SYNCID& kind) {
    Exec("insert into ostrel_schedule (sched_name, sched_type_cd, start_dtm, suspend_ind, run_history_trim_ind, "
         "run_history_max_days) values ('" + name + "', 'DLY', '2026-01-01 02:00:00', 0, 0, 30)");
    const int32_t id = std::stoi(Scalar("select max(sched_oid) from ostrel_schedule"));
    COstrelScheduler* s = COstrelScheduler::Get();
    EXPECT_EQ(s->RepositoryConnect(), 0);
    EXPECT_EQ(s->AddSchedNode(id, tagScheduledAK(node, kind, TASK_TYPE::Compare, -1), s->GetRowID(id), 0), 0);
    EXPECT_TRUE(WaitUntil([&] { return s->GetIds(COstrelScheduler::PLACE_ARMED).count(id) != 0; }));
    return id;
  }
  // Waits for the condition, looking again every few milliseconds; false
  // after a generous time.
  static bool WaitUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Starts the schedule by the user and waits for the run's end: its run id.
  int32_t RunNow(int32_t id, const std::function<void()>& during = {}) {
    const int closed = m_host.m_nClosed;
    COstrelScheduler::Get()->RunTask(id);
    if (during) during();
    EXPECT_TRUE(WaitUntil([&] { return m_host.m_nClosed > closed && !COstrelScheduler::Get()->IsActive(id); }))
        << m_pane.Dump();
    return std::stoi(Scalar("select max(run_oid) from ostrel_run where sched_oid = " + std::to_string(id)));
  }
  std::string RunText(const std::string& column, int32_t runOid, const char* table = "ostrel_run") {
    std::string s = Scalar("select " + column + " from " + table + " where run_oid = " + std::to_string(runOid));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  int PaneLines(const std::string& part) {
    int n = 0;
    for (const auto& r : m_pane.Records())
      if (r.text.find(part) != std::string::npos) ++n;
    return n;
  }

  CHeadlessTree m_ws;
  SchedRunHost m_host;
  tlytest::LogCapture m_pane;
  fcdtest::CountingFcd* m_root = nullptr;
};

TEST_P(SchedRunTest, RunNowOfAFolderCompareComparesItsTablePairsAndRecordsTheRun) {
  Tables("sr_one_t");
  Tables("sr two; \"t\"");
  if (HasFatalFailure()) return;
  NODE* folder = Folder({"sr_one_t", "sr two; \"t\""});
  const int32_t id = Arm("Folder nightly", folder, SYNCID::CMPTREE_DATA);
  const int32_t runOid = RunNow(id);

  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
  EXPECT_EQ(Scalar("select count(*) from ostrel_run where run_start_dtm is not null and run_end_dtm is not null and "
                   "run_oid = " + std::to_string(runOid)),
            "1");
  EXPECT_EQ(PaneLines("Starting schedule 'Folder nightly' - "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines(" by user on "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines("End schedule 'Folder nightly' - "), 1) << m_pane.Dump();
  // The tree compared both pairs and wrote its counts under the run.
  EXPECT_EQ(RunText("item_count", runOid, "ostrel_node_run"), "2") << HubText();
  EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "2") << m_pane.Dump();
  EXPECT_EQ(RunText("item_error", runOid, "ostrel_node_run"), "0");
  EXPECT_EQ(Scalar("select count(*) from ostrel_node_run_side where run_oid = " + std::to_string(runOid)), "2");

  // The run log is written when the worker ends.
  COstrelScheduler::Get()->OnDeleteNode(folder);
  COstrelScheduler::Get()->WaitForThreadsExit();
  for (const char* line : {"Starting schedule%", "End schedule%"})
    EXPECT_EQ(Scalar("select count(*) from ostrel_run_log where run_oid = " + std::to_string(runOid) +
                     " and log_text like '" + line + "'"),
              "1")
        << line;
}

TEST_P(SchedRunTest, APairThatCannotBeComparedIsAnItemErrorOfACompletedFolderRun) {
  Tables("sr_good_t");
  if (HasFatalFailure()) return;
  NODE* folder = Folder({"sr_good_t", "sr_absent_t"});
  const int32_t runOid = RunNow(Arm("Folder gaps", folder, SYNCID::CMPTREE_DATA));
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump();
  EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
  EXPECT_EQ(RunText("item_error", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
}

TEST_P(SchedRunTest, AStopDuringTheFolderTaskEndsTheRunCanceled) {
  Tables("sr_stop_t");
  if (HasFatalFailure()) return;
  NODE* folder = Folder({"sr_stop_t"});
  const int32_t id = Arm("Folder stopped", folder, SYNCID::CMPTREE_DATA);
  // The left table is held by another session: the task waits inside its fetch.
  tlytest::OdbcConn holder;
  ASSERT_TRUE(holder.Connect(m_sideConn[0]));
  ASSERT_TRUE(SQL_SUCCEEDED(SQLSetConnectAttr(holder.Handle(), SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)));
  ASSERT_TRUE(holder.Exec("lock table sr_stop_t in access exclusive mode"));
  const int32_t runOid = RunNow(id, [&] {
    EXPECT_TRUE(WaitUntil([&] {
      return tlytest::Scalar(m_side[0], "select count(*) from pg_locks where not granted and relation = "
                                        "'sr_stop_t'::regclass") != "0";
    }));
    COstrelScheduler::Get()->StopTask(id);
    SQLEndTran(SQL_HANDLE_DBC, holder.Handle(), SQL_ROLLBACK);
  });
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Canceled.GetCD()) << m_pane.Dump();
  EXPECT_NE(RunText("run_end_dtm", runOid), "<null>");
  EXPECT_EQ(PaneLines("canceled on"), 1) << m_pane.Dump();
}

INSTANTIATE_TEST_SUITE_P(Repositories, SchedRunTest, ::testing::Values(ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace
