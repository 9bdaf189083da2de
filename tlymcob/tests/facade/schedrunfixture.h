// Scheduled runs over the real data-only facades: the scheduler's host opens
// the facade of a node's detail kind, the sides are PostgreSQL against
// MariaDB, and every wait of a test is bounded.
#pragma once

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tlymcob/facade/ostrelscheddetail.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/datafcdfixture.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/workspace/headlesstree.h"
#include "tlymrdo/base/runstatus.h"

namespace cobtest {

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

class SchedRunFixture : public DataFcdFixture {
 protected:
  SchedRunFixture() { m_bServerSides = true; }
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

  // A folder of the root holding pairs of the named tables (handed out in
  // `pairs` when asked for).
  NODE* Folder(const std::vector<std::string>& tables, std::vector<NODE*>* pairs = nullptr) {
    NODE* folder = FolderNode(m_root, 500);
    folder->SetNodeName("sr folder");
    folder->SetNodeNoField(4200 + static_cast<int32_t>(m_nodes.size()));
    std::vector<NODE*> children;
    for (const std::string& t : tables) children.push_back(Pair(t, folder));
    m_ws.RebuildFolder(folder, children);
    if (pairs) *pairs = children;
    return folder;
  }
  NODE* Pair(const std::string& table, NODE* parent) {
    NODE* n = PairNode(m_root, table);
    n->SetNodeName(table);
    n->SetNodeNoField(4300 + static_cast<int32_t>(m_nodes.size()));
    n->SetParentNode(parent);
    return n;
  }
  // The side tables' name for a stem: other processes, and this test's other
  // repository products, make tables on the same servers at the same time.
  std::string Name(const std::string& stem) const {
    std::string product = tlytest::ServerName(GetParam());
    for (char& c : product) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return stem + "_" + product + "_" + std::to_string(::getpid());
  }
  // The rows of the side's table as "id:v" in key order, joined by spaces.
  std::string Rows(int side, const std::string& table) {
    tlytest::OdbcConn& c = m_side[side];
    std::string out;
    for (int id = 1; id <= 4; ++id) {
      std::string v = tlytest::Scalar(c, "select v from " + Quoted(side, table) + " where id = " + std::to_string(id));
      if (v == "<none>") continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(id) + ":" + v;
    }
    return out;
  }
  // No repository writer is ever refused by another's lock, SQLite's included.
  void ExpectNoLock() {
    const std::string all = m_pane.Dump() + HubText();
    EXPECT_EQ(all.find("database is locked"), std::string::npos) << all;
  }
  // Lets a synchronize of the pair write what the switches allow (delete,
  // insert, update) toward either side.
  void Allow(NODE* pair, const char* allowed) {
    Exec(std::string("update ostrel_resultset_xref set sync_item_delete_ind = ") + allowed[0] +
         ", sync_item_insert_ind = " + allowed[1] + ", sync_item_update_ind = " + allowed[2] + " where rs_oid in (" +
         std::to_string(pair->GetRsOid(0)) + ", " + std::to_string(pair->GetRsOid(1)) + ")");
  }
  // Two small tables with one row new on each side and one different.
  void Tables(const std::string& name) {
    Table(0, name, "id integer primary key, v varchar(10)", {"1, 'a'", "2, 'b'", "3, 'c'"});
    Table(1, name, "id integer primary key, v varchar(10)", {"1, 'a'", "2, 'x'", "4, 'd'"});
  }

  // A stored daily schedule; its id. Loading the rows forgets what was
  // armed: a test that arms several stores them all first.
  int32_t Store(const std::string& name) {
    Exec("insert into ostrel_schedule (sched_name, sched_type_cd, start_dtm, suspend_ind, run_history_trim_ind, "
         "run_history_max_days) values ('" + name + "', 'DLY', '2026-01-01 02:00:00', 0, 0, 30)");
    return std::stoi(Scalar("select max(sched_oid) from ostrel_schedule"));
  }
  // The stored schedule armed for the node's task, its rows loaded first
  // when the scheduler does not know it yet; its id.
  int32_t Arm(int32_t id, NODE* node, const SYNCID& kind, const TASK_TYPE& task = TASK_TYPE::Compare,
              int32_t index = -1) {
    COstrelScheduler* s = COstrelScheduler::Get();
    if (s->GetRowID(id) == COstrelScheduler::NO_ROW) {
      EXPECT_EQ(s->RepositoryConnect(), 0);
    }
    EXPECT_EQ(s->AddSchedNode(id, tagScheduledAK(node, kind, task, index), s->GetRowID(id), 0), 0);
    EXPECT_TRUE(WaitUntil([&] { return s->GetIds(COstrelScheduler::PLACE_ARMED).count(id) != 0; }));
    return id;
  }
  int32_t Arm(const std::string& name, NODE* node, const SYNCID& kind, const TASK_TYPE& task = TASK_TYPE::Compare,
              int32_t index = -1) {
    return Arm(Store(name), node, kind, task, index);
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
  // Runs the schedule now while another session holds the left table, so
  // that the task waits inside its fetch, and stops it there: the run id,
  // or -1 when the table could not be held.
  int32_t RunNowStoppedInFetch(int32_t id, const std::string& table) {
    tlytest::OdbcConn holder;
    if (!Hold(holder, m_sideConn[0], Quoted(0, table))) return -1;
    return RunNow(id, [&] {
      EXPECT_TRUE(WaitUntil([&] {
        return tlytest::Scalar(m_side[0], "select count(*) from pg_locks where not granted and relation = '" +
                                              Quoted(0, table) + "'::regclass") != "0";
      }));
      COstrelScheduler::Get()->StopTask(id);
      SQLEndTran(SQL_HANDLE_DBC, holder.Handle(), SQL_ROLLBACK);
    });
  }
  // A PostgreSQL table of the connection's database locked by the holder's
  // open transaction, until it ends; false (reported) when it cannot be.
  static bool Hold(tlytest::OdbcConn& holder, const std::string& conn, const std::string& table) {
    if (!holder.Connect(conn) ||
        QVSqlFailed(SQLSetConnectAttr(holder.Handle(), SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)) ||
        !holder.Exec("lock table " + table + " in access exclusive mode")) {
      ADD_FAILURE() << "cannot hold " << table << ": " << holder.LastError();
      return false;
    }
    return true;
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
  // The run log lines stored under the run that start with the text; the
  // run log is written when its worker ends.
  std::string RunLogLines(int32_t runOid, const std::string& start) {
    return Scalar("select count(*) from ostrel_run_log where run_oid = " + std::to_string(runOid) +
                  " and log_text like '" + start + "%'");
  }

  CHeadlessTree m_ws;
  SchedRunHost m_host;
  tlytest::LogCapture m_pane;
  fcdtest::CountingFcd* m_root = nullptr;
};

}  // namespace cobtest
