#pragma once
// A folder of table pairs below a comparison root, compared by the folder
// facade's tree through the table facades: the tree counts in its sub-task
// events the comparisons that run at once, and an owner window acknowledges
// what the tree waits for. The tests run it PostgreSQL against MariaDB; the
// benchmark on SQLite files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "testsupport/servers.h"
#include "testsupport/facadefixture.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymmn/kind/syncid.h"

namespace datatree {


using tlytest::ServerKind;

// The folder's tree, counting in its sub-task events the item comparisons
// that run at once. The first comparisons wait there until `hold` of them
// have begun, so that the bound is reached whatever the speed of the tables.
class CountingTree : public COstrelCmpTree {
 public:
  using COstrelCmpTree::COstrelCmpTree;
  void OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) override {
    const int now = ++m_nRunning;
    {
      std::unique_lock l(m_lock);
      if (now > m_nMax) m_nMax = now;
      if (now >= m_nHold) m_bReached = true;
      m_cv.notify_all();
      // A bound that cannot be reached fails the test instead of hanging it.
      m_cv.wait_for(l, std::chrono::seconds(60), [&] { return m_bReached; });
    }
    COstrelCmpTree::OnCompareBegin(item, node, thread, flag);
  }
  void OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    --m_nRunning;
    COstrelCmpTree::OnCompareEnding(item, thread, rc);
  }
  // Told on an item's thread at its first differing row, while it runs.
  void OnFirstDifference(COstrelBase* item, CQVThread* thread) override {
    COstrelCmpTree::OnFirstDifference(item, thread);
    if (m_fnFirstDifference) m_fnFirstDifference(item);
  }
  std::function<void(COstrelBase* item)> m_fnFirstDifference;
  // Told on the recompare's thread once the tree has taken in the begin of
  // a column recompare of an item.
  void OnRecompareColBegin(COstrelBase* item, NODE* node, CQVThread* thread) override {
    COstrelCmpTree::OnRecompareColBegin(item, node, thread);
    if (m_fnRecompareColBegin) m_fnRecompareColBegin(item);
  }
  std::function<void(COstrelBase* item)> m_fnRecompareColBegin;
  int Max() {
    std::lock_guard l(m_lock);
    return m_nMax;
  }
  int m_nHold = 1;

 private:
  std::atomic<int> m_nRunning{0};
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_nMax = 0;
  bool m_bReached = false;
};
inline CountingTree* s_pDataTree = nullptr;

// The owner window: acknowledges what the tree waits for and notes whether
// the task thread had ended when the end of the task arrived.
class DataTreeWindow : public plt::Window {
 public:
  struct Got {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool taskRunning;
  };
  intptr_t OnMessage(const plt::Message& msg) override {
    const uint32_t message = msg.message;
    const bool running = m_pTask && m_pTask->IsRunning();
    {
      std::lock_guard g(m_lock);
      m_vGot.push_back({message, msg.wParam, msg.lParam, running});
    }
    const bool acknowledged = message == COstrelCmpTree::WM_TASK_BEGIN || message == COstrelCmpTree::WM_SORT_BEGIN ||
                              message == COstrelCmpTree::WM_SORT_SWAP || message == COstrelCmpTree::WM_VISIBLE_SWAP ||
                              message == COstrelCmpTree::WM_SYNC_BEGIN;
    // An interlocked hand-over is signalled ready, another acknowledged.
    if (acknowledged && !IQVNotifyHolder::HandlerSignalAndWait(msg)) IQVNotifyHolder::HandlerEnd(msg);
    return 0;
  }
  std::vector<Got> Of(std::initializer_list<uint32_t> messages) {
    plt::ProcessMessageQueue();
    std::lock_guard g(m_lock);
    std::vector<Got> out;
    for (const Got& got : m_vGot)
      for (uint32_t m : messages)
        if (got.message == m) out.push_back(got);
    return out;
  }
  CQVThread* m_pTask = nullptr;

 private:
  std::mutex m_lock;
  std::vector<Got> m_vGot;
};

// What a pair holds: rows only on the left, only on the right, different,
// and the same rows.
struct PairCounts {
  int64_t new0, new1, dif, same;
};
inline PairCounts PairOf(int i) { return {i % 3, i % 2, i % 4, 5 - i % 4}; }

class DataTreeTest : public fcdtest::FacadeTest {
 public:
  // Sides on the servers (else on the SQLite files of a SQLite repository)
  // and the number of pairs.
  virtual bool ServerSides() const { return true; }
  virtual int PairCount() const { return 10; }
  // The product of a side on the servers.
  virtual ServerKind SideKind(int side) const { return side ? ServerKind::MariaDB : ServerKind::PostgreSQL; }
  // The schema a side's tables go in when it is not the connection's own
  // (two schemas of one database): made before the pairs, dropped after.
  virtual std::string SideSchema(int side) const { return {}; }

 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int s : {0, 1}) {
      if (ServerSides()) {
        tlytest::TestServer server(SideKind(s));
        TLY_REQUIRE_SERVER(server);
        m_sideConn[s] = server.ConnString();
      }
      ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
      if (!SideSchema(s).empty())
        ASSERT_TRUE(m_side[s].Exec("create schema if not exists " + SideSchema(s))) << m_side[s].LastError();
    }
    COstrelDataFcdKinds::Register();
    // The folder facade's tree counts its comparisons.
    COstrelCmpObjAncFcd::SetTreeMaker([](COstrelCmpObjAncFcd* fcd) -> COstrelBase* {
      if (!fcd->GetSyncID().Is(SYNCID::CMPFOLDER_FCD)) return nullptr;
      return s_pDataTree = new CountingTree(fcd, fcd->GetParent());
    });
    m_root = NewFcd();
    m_folder = NewFolder(7000, "cob folder");
    MakePairs();
  }
  // The folder's table pairs: PairCount() of them, each of its own counts.
  virtual void MakePairs() {
    const std::string stem = "cobtree_" + std::to_string(getpid()) + "_";
    for (int i = 0; i < PairCount(); ++i) {
      MakePair(stem + std::to_string(i), PairOf(i));
      if (HasFatalFailure()) return;
    }
  }
  void TearDown() override {
    if (m_tree) {
      m_tree->StopThreadsWait();
      m_tree->RemoveLog(&m_log);
      m_tree->ClearNotifyWindow();
    }
    if (m_folderFcd) {
      m_folderFcd->Set(nullptr, 0);
      COstrelAppFcd::Get()->Close(m_folderFcd, nullptr, 0);
      m_folderFcd = nullptr;
    }
    s_pDataTree = nullptr;
    if (COstrelAppFcd::Exists()) {
      COstrelAppFcd::Get()->CloseProcProcessAllWait();
      while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
    }
    COstrelDataFcdKinds::Unregister();
    for (int s : {0, 1}) {
      for (const std::string& t : m_tables) m_side[s].Exec("drop table if exists " + Quoted(s, t));
      if (!SideSchema(s).empty()) m_side[s].Exec("drop schema if exists " + SideSchema(s) + " cascade");
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }

  // The side's table, in the side's own schema where it has one.
  std::string Quoted(int s, const std::string& name) const {
    const char q = ServerSides() && SideKind(s) == ServerKind::MariaDB ? '`' : '"';
    const std::string schema = SideSchema(s);
    return (schema.empty() ? "" : schema + ".") + std::string(1, q) + name + q;
  }
  // A folder node with result sets of its own and its pair stored.
  NODE* NewFolder(int32_t no, const std::string& name) {
    NODE* folder = Keep(new NODE(NODETYPE::COMPARISON_FOLDER));
    folder->SetNodeNoField(no);
    folder->SetNodeName(name);
    for (int s : {0, 1}) {
      folder->SetRsType(s, RSTYPE::FOLDER);
      folder->SetRsOid(s, NewResultSet("FOLDER"));
    }
    StorePair(folder);
    return folder;
  }
  // The test keeps a use of the node until the fixture frees it.
  NODE* Keep(NODE* n) {
    n->Acquire();
    n->AcquireFcd(m_root);
    m_nodes.push_back(n);
    return n;
  }
  // The pair's stored comparison row and its pair rows, each side open to
  // the updates a synchronize writes: the comparison id.
  int32_t StorePair(NODE* n) {
    Exec("insert into ostrel_comparison (buffer_size, buffer_size_inherit) values (500, 0)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid, upd_ind) values (" +
           std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ", 1)");
    return std::stoi(cmprsn);
  }
  // A table on each side with the counts of the pair, and its node below the folder.
  void MakePair(const std::string& name, const PairCounts& c) {
    std::string rows[2];
    auto add = [&](int s, int id, const char* v) {
      rows[s] += (rows[s].empty() ? "" : ", ") + std::string("(") + std::to_string(id) + ", '" + v + "')";
    };
    for (int id = 1; id <= 5; ++id) {
      add(0, id, "a");
      add(1, id, id <= c.dif ? "b" : "a");
    }
    for (int k = 0; k < c.new0; ++k) add(0, 100 + k, "l");
    for (int k = 0; k < c.new1; ++k) add(1, 200 + k, "r");
    m_tables.push_back(name);
    for (int s : {0, 1}) {
      m_side[s].Exec("drop table if exists " + Quoted(s, name));
      ASSERT_TRUE(m_side[s].Exec("create table " + Quoted(s, name) + " (id integer primary key, v varchar(10))"))
          << m_side[s].LastError();
      ASSERT_TRUE(m_side[s].Exec("insert into " + Quoted(s, name) + " values " + rows[s])) << m_side[s].LastError();
    }
    const std::string schema0 = SideSchema(0).empty() && ServerSides() ? "public" : SideSchema(0);
    AddItem(name, tagSchemObject("", schema0, name), tagSchemObject("", SideSchema(1), name));
  }
  // The item node of a table pair below the folder, its pair stored.
  NODE* AddItem(const std::string& name, const tagSchemObject& left, const tagSchemObject& right) {
    NODE* n = Keep(new NODE(NODETYPE::RESULTSET));
    n->SetNodeNoField(7001 + int32_t(m_items.size()));
    n->SetNodeName(name);
    n->SetParentNode(m_folder);
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::TBLVIEW);
      n->SetRsOid(s, NewResultSet());
    }
    n->SetSchemObject(0, left);
    n->SetSchemObject(1, right);
    m_cmprsn[n] = StorePair(n);
    m_items.push_back(n);
    return n;
  }
  // The counts of the pair compared alone through a facade of its own.
  PairCounts CompareAlone(NODE* n) {
    std::unique_ptr<COstrelBase> item(SYNCID::CMPTABLE_FCD.CreateCmpObjFcd(n));
    auto* fcd = dynamic_cast<COstrelCmpTableFcd*>(item.get());
    EXPECT_NE(fcd, nullptr);
    if (!fcd) return {-9, -9, -9, -9};
    EXPECT_EQ(fcd->Set(n, 0), 0) << m_hub->Dump();
    auto* data = fcd->GetTableData();
    EXPECT_EQ(data->Retrieve(n, 0), 0) << m_hub->Dump();
    PairCounts c{data->GetRowNewCount(0), data->GetRowNewCount(1), data->GetRowSameDifCount(0),
                 data->GetRowSameDifCount(1)};
    fcd->Set(nullptr, 0);
    return c;
  }
  // Opens the folder's facade as the application opens it; its tree
  // admits the items.
  void OpenFolder() {
    m_folderFcd =
        SYNCID::CMPFOLDER_FCD.AcquireCmpObjFcd(m_folder, tagOpenKey(SYNCID::CMPFOLDER_FCD, m_folder, 0));
    ASSERT_NE(m_folderFcd, nullptr);
    ASSERT_EQ(m_folderFcd->Set(m_folder, 0), 0) << m_hub->Dump();
    m_tree = s_pDataTree;
    ASSERT_NE(m_tree, nullptr);
    ASSERT_EQ(m_tree, dynamic_cast<COstrelCmpObjAncFcd*>(m_folderFcd)->GetCmpTree());
    m_tree->SetNotifyWindow(&m_wnd);
    m_tree->AddLog(&m_log);
    m_tree->SetCmprsnOidSource([this](const NODE* n) {
      auto it = m_cmprsn.find(n);
      return it == m_cmprsn.end() ? -1 : it->second;
    });
    m_tree->Enable(true);
    for (NODE* n : m_items) n->Acquire();
    ASSERT_EQ(m_tree->AddNodeThread(m_items), 0u);
  }
  // Runs the compare task from this thread to its end: its result.
  uint32_t RunTask(int32_t runID) {
    CQVThread* thread = nullptr;
    EXPECT_EQ(m_tree->StartTask({}, true, &thread, runID, 0), 0) << m_hub->Dump();
    if (!thread) return 0xDEAD;
    m_wnd.m_pTask = thread;
    Pump([&] { return !thread->IsRunning(); });
    m_tree->WaitTaskThread();
    Pump([&] { return !m_wnd.Of({COstrelCmpTree::WM_TASK_END}).empty(); });
    return thread->GetExitCode();
  }
  template <class F>
  static bool Pump(F done) {
    for (int i = 0; i < 60000; ++i) {
      plt::ProcessMessageQueue();
      if (done()) return true;
      plt::MsgWaitAny({}, 5, 0, 0);
    }
    return false;
  }
  PairCounts TreeCounts(NODE* n) {
    const int64_t id = m_tree->GetItemRowID(n);
    const CDOstrelCmpTree& d = m_tree->GetDo();
    int64_t ind = 0;
    return {d.GetCompRowCountNew(id, 0, ind), d.GetCompRowCountNew(id, 1, ind), d.GetCompRowCountSameDif(id, 0, ind),
            d.GetCompRowCountSameDif(id, 1, ind)};
  }

  tlytest::HubCapture m_hub;
  tlytest::OdbcConn m_side[2];
  std::vector<std::string> m_tables;
  fcdtest::CountingFcd* m_root = nullptr;
  NODE* m_folder = nullptr;
  std::vector<NODE*> m_items;
  std::map<const NODE*, int32_t> m_cmprsn;
  COstrelBase* m_folderFcd = nullptr;  // open at the application
  CountingTree* m_tree = nullptr;
  DataTreeWindow m_wnd;
  tlytest::LogCapture m_log;
};

}  // namespace datatree
