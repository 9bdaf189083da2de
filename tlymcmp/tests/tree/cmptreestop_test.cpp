// Stopping a comparison tree: one item's comparison, the task with the items
// it started, the initialisation, sort runs and the add-node threads, and
// waiting for them all.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/kind/syncid.h"

namespace stoptest {

// An item comparison whose retrieve thread keeps its compare sub-task open
// until the thread is told to stop, as a table comparison's does; the
// comparison's StopThreads tells it.
class StoppableCmp : public mmntest::TestItem {
 public:
  static inline COstrelCmpTree* s_pTree = nullptr;
  static inline std::mutex s_lock;
  static inline std::vector<StoppableCmp*> s_made;

  explicit StoppableCmp(const SYNCID& kind) : TestItem(kind) {
    std::lock_guard g(s_lock);
    s_made.push_back(this);
  }
  ~StoppableCmp() override {
    if (m_thread) {
      m_thread->SignalStop();
      m_thread->Join();
    }
    std::lock_guard g(s_lock);
    std::erase(s_made, this);
  }
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t) override {
    if (m_thread) m_thread->Join();
    m_pNode = node;
    m_pGo = go;
    m_thread = std::make_unique<CQVThread>(&StoppableCmp::Proc, this, nullptr, 0);
    if (!CreateThreadSuspend(m_thread.get(), false)) return -1;
    *thread = m_thread.get();
    return 0;
  }
  void StopThreads() override {
    ++m_nStops;
    if (m_thread && m_thread->IsRunning()) m_thread->SignalStop();
  }
  CQVThread* Thread() const { return m_thread.get(); }
  std::atomic<int> m_nStops{0};
  std::atomic<bool> m_bWorking{false};

 private:
  static uint32_t Proc(void* p) {
    auto* self = static_cast<StoppableCmp*>(p);
    if (self->m_pGo) self->m_pGo->Wait();
    CQVThread* me = CQVThread::GetWorkerThread();
    s_pTree->OnCompareBegin(self, self->m_pNode, me, false);
    self->m_bWorking = true;
    // Works until told to stop (at most half a minute).
    for (int i = 0; i < 3000 && !me->IsStopSignaled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int32_t rc = me->IsStopSignaled() ? COstrelCmpTree::RC_STOPPED : 0;
    self->m_bWorking = false;
    s_pTree->OnCompareEnding(self, me, rc);
    return static_cast<uint32_t>(rc);
  }
  NODE* m_pNode = nullptr;
  plt::Event* m_pGo = nullptr;
  std::unique_ptr<CQVThread> m_thread;
};

// The owner window, acknowledging the task's start as the view does.
class AckWindow : public treetest::OwnerWindow {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    OwnerWindow::OnMessage(msg);
    if (msg.message == COstrelCmpTree::WM_TASK_BEGIN) Answer(msg);
    return 0;
  }
};

}  // namespace stoptest

using stoptest::StoppableCmp;

class CmpTreeStopTest : public treetest::TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    StoppableCmp::s_pTree = m_tree.get();
    m_saved = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
    tagCmpCtors ctors;
    ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID& kind) -> COstrelBase* { return new StoppableCmp(kind); };
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
    m_tree->SetNotifyWindow(&m_ack);
    m_tree->AddLog(&m_log);
  }
  void TearDown() override {
    if (m_tree) {
      m_tree->StopThreadsWait();
      m_tree->ReleaseObjects();
      m_tree->RemoveLog(&m_log);
    }
    {
      // Comparisons the application still holds end their threads now.
      std::lock_guard g(StoppableCmp::s_lock);
      for (StoppableCmp* c : StoppableCmp::s_made)
        if (c->Thread()) c->StopThreads();
    }
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, m_saved);
    TreeTest::TearDown();
    StoppableCmp::s_pTree = nullptr;
  }
  // The item's comparison, opened at the application as the item's own view
  // opens it, with its compare running (its use is the caller's).
  StoppableCmp* OpenAndRun(NODE* node) {
    const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
    auto* cmp = dynamic_cast<StoppableCmp*>(kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0)));
    if (!cmp) return nullptr;
    CQVThread* thread = nullptr;
    if (cmp->Retrieve(node, nullptr, &thread, 0) != 0 || !thread) return nullptr;
    thread->Resume();
    PumpUntil([&] { return cmp->m_bWorking.load(); });
    return cmp;
  }
  void Close(StoppableCmp* cmp) {
    if (cmp->Thread()) cmp->Thread()->Join();
    COstrelAppFcd::Get()->Close(cmp, nullptr, 0);
  }
  const TASK_STATUS* Status(NODE* node) {
    return m_tree->GetDo().GetRow(m_tree->GetItemRowID(node))->task_status;
  }
  int Logged(const std::string& text) {
    int n = 0;
    for (const std::string& t : m_log.Texts()) n += t.find(text) != std::string::npos;
    return n;
  }
  // Two virtual items without repository ids; the first one's initialisation
  // waits until its thread is told to stop (or `release` is set).
  void BlockOnVirtualItems() {
    m_virtual[0] = Item("v0", 800);
    m_virtual[1] = Item("v1", 810);
    for (NODE* v : m_virtual) {
      v->SetVirtual(true);
      v->SetRsOid(0, -1);
      v->SetRsOid(1, -1);
    }
    m_tree->SetVirtualInit([this](NODE*) -> long {
      CQVThread* me = CQVThread::GetWorkerThread();
      m_worker = me;
      for (int i = 0; i < 3000 && !me->IsStopSignaled() && !m_release; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return 0;
    });
  }
  std::vector<NODE*> VirtualUses() { return Uses({m_virtual[0], m_virtual[1]}); }

  tagCmpCtors m_saved;
  stoptest::AckWindow m_ack;
  tlytest::LogCapture m_log;  // the tree's log
  NODE* m_virtual[2] = {nullptr, nullptr};
  std::atomic<CQVThread*> m_worker{nullptr};
  std::atomic<bool> m_release{false};
};

TEST_P(CmpTreeStopTest, AnItemsComparisonStoppedThroughTheTreeEndsCanceled) {
  BindAndAdmit();
  m_log.Clear();
  // Compares started in the items' own views: the tree's task knows nothing of them.
  StoppableCmp* a = OpenAndRun(m_items[1]);
  StoppableCmp* b = OpenAndRun(m_items[2]);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->m_bWorking && b->m_bWorking);
  EXPECT_EQ(m_tree->GetActiveCount(), 2);
  const int64_t rowA = m_tree->GetItemRowID(m_items[1]);
  const int64_t rowB = m_tree->GetItemRowID(m_items[2]);

  EXPECT_EQ(m_tree->StopItem(rowA), 0);
  a->Thread()->Join();
  EXPECT_EQ(a->Thread()->GetExitCode(), uint32_t(COstrelCmpTree::RC_STOPPED));
  EXPECT_EQ(Status(m_items[1]), &TASK_STATUS::Canceled);
  // The other item works on.
  EXPECT_TRUE(b->m_bWorking);
  EXPECT_EQ(b->m_nStops.load(), 0);
  EXPECT_EQ(m_tree->GetActiveCount(), 1);

  // The list form tells each item in turn; ids that name no item are passed over.
  EXPECT_EQ(m_tree->StopItem(std::vector<int64_t>{-7, rowB}), 1);
  b->Thread()->Join();
  EXPECT_EQ(b->Thread()->GetExitCode(), uint32_t(COstrelCmpTree::RC_STOPPED));
  EXPECT_EQ(m_tree->GetCanceledCount(), 2);
  EXPECT_EQ(m_tree->GetActiveCount(), 0);
  EXPECT_EQ(m_tree->GetPendingCount(), 8);
  ExpectCountsMatchMarks();
  // No line in the tree's log: the tree's task did not start them.
  EXPECT_TRUE(m_log.Texts().empty()) << m_log.Dump();
  Close(a);
  Close(b);
}

TEST_P(CmpTreeStopTest, WhatStopItemCannotStopIsLeftAsItWas) {
  BindAndAdmit();
  const int64_t plain = m_tree->GetItemRowID(m_items[0]);
  const int64_t removed = m_tree->GetItemRowID(m_items[9]);
  NodeList gone{m_items[9]};
  m_tree->OnRemoveNode(gone);
  struct Case {
    const char* what;
    int64_t rowID;
    int32_t rc;
    bool told;  // a message through the hub
  } cases[] = {
      {"an item without comparison", plain, 1, false},
      {"no row id", -1, -1, true},
      {"beyond the store", 1000000, -1, true},
      {"far beyond the store", int64_t(1) << 40, -1, true},
      {"a removed item", removed, -1, true},
  };
  for (const Case& c : cases) {
    m_hub->Clear();
    EXPECT_EQ(m_tree->StopItem(c.rowID), c.rc) << c.what;
    EXPECT_EQ(Told("there is no such item in the tree"), c.told) << c.what;
  }
  EXPECT_EQ(Status(m_items[0]), &TASK_STATUS::PENDING);
  EXPECT_EQ(m_tree->GetPendingCount(), 9);
  EXPECT_EQ(m_tree->GetAllCount(), 9u);
  ExpectCountsMatchMarks();
}

TEST_P(CmpTreeStopTest, StoppingTheTaskTellsTheItemsItStartedAndLogsOnce) {
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(2), 0);
  CQVThread* task = nullptr;
  ASSERT_EQ(m_tree->StartTask({}, true, &task, -1, 0), 0);
  std::vector<StoppableCmp*> running;
  ASSERT_TRUE(PumpUntil([&] {
    running.clear();
    std::lock_guard g(StoppableCmp::s_lock);
    for (StoppableCmp* c : StoppableCmp::s_made)
      if (c->m_bWorking) running.push_back(c);
    return running.size() == 2;
  }));
  EXPECT_EQ(m_tree->GetActiveCount(), 2);

  m_tree->StopThreads(1);
  m_tree->StopThreads(1);
  PumpUntil([&] { return !task->IsRunning(); });
  m_tree->WaitTaskThread();
  EXPECT_EQ(task->GetExitCode(), uint32_t(COstrelCmpTree::RC_STOPPED));
  for (StoppableCmp* c : running) {
    EXPECT_GE(c->m_nStops.load(), 1);
    EXPECT_EQ(c->Thread()->GetExitCode(), uint32_t(COstrelCmpTree::RC_STOPPED));
  }
  EXPECT_EQ(Logged("Stopping"), 1);
  EXPECT_EQ(m_tree->GetCanceledCount(), 2);
  EXPECT_EQ(m_tree->GetPendingCount(), 8);
  EXPECT_EQ(m_tree->GetActiveCount(), 0);
  ExpectCountsMatchMarks();
  // Nothing runs any more: a further stop logs nothing.
  m_tree->StopThreads(1);
  EXPECT_EQ(Logged("Stopping"), 1);
}

TEST_P(CmpTreeStopTest, OnlyAFullStopReachesTheInitialisation) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_tree->Enable(true);
  BlockOnVirtualItems();
  m_tree->SetItemCollector([this](NODE*, std::vector<NODE*>& out) {
    for (NODE* n : VirtualUses()) out.push_back(n);
  });
  m_ack.Clear();
  ASSERT_EQ(m_tree->InitNodeThread(nullptr), 0);
  ASSERT_TRUE(PumpUntil([&] { return m_worker.load() != nullptr; }));
  CQVThread* init = m_worker;
  m_tree->StopThreads(1);
  EXPECT_FALSE(init->IsStopSignaled());
  EXPECT_TRUE(m_tree->IsInitializeRunning());
  m_tree->StopThreads(0);
  EXPECT_TRUE(init->IsStopSignaled());
  EXPECT_EQ(m_tree->WaitInitThread(), COstrelCmpTree::RC_STOPPED);
  EXPECT_FALSE(m_tree->IsInitialized());
  EXPECT_EQ(m_tree->GetAllCount(), 0u);
  for (NODE* v : m_virtual) EXPECT_EQ(v->GetRefCount(), 1) << v->GetNodeName();
  EXPECT_TRUE(Told("Operation was canceled by user")) << AllMessagesText();
  EXPECT_TRUE(m_ack.WaitFor(COstrelCmpTree::WM_INIT_END, uintptr_t(COstrelCmpTree::RC_STOPPED)));
}

TEST_P(CmpTreeStopTest, AddNodeThreadsAreHandedOutWithFlag8AndWaitedFor) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_tree->Enable(true);
  NODE* sub = Own(new NODE(NODETYPE::COMPARISON_FOLDER));
  BlockOnVirtualItems();
  m_tree->SetItemCollector([&](NODE* n, std::vector<NODE*>& out) {
    if (n != sub) return;  // the tree's own node has no items yet
    for (NODE* v : VirtualUses()) out.push_back(v);
  });
  ASSERT_EQ(m_tree->InitForSchedulerTask(), 0);
  ASSERT_TRUE(m_tree->IsInitialized());

  // A running add-node thread: flag 1 leaves it alone, flag 8 signals it
  // and hands it out; the caller waits for it.
  NodeList added{sub};
  m_tree->OnAddNode(m_folder, added);
  ASSERT_TRUE(PumpUntil([&] { return m_worker.load() != nullptr; }));
  CQVThread* worker = m_worker;
  std::vector<std::unique_ptr<CQVThread>> handed;
  m_tree->StopThreads(handed, 1);
  EXPECT_TRUE(handed.empty());
  EXPECT_FALSE(worker->IsStopSignaled());
  EXPECT_TRUE(m_tree->IsActive());
  m_tree->StopThreads(handed, 8);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].get(), worker);
  EXPECT_TRUE(worker->IsStopSignaled());
  handed[0]->Join();
  handed.clear();
  EXPECT_FALSE(m_tree->IsActive());
  EXPECT_EQ(m_tree->GetAllCount(), 0u);
  for (NODE* v : m_virtual) EXPECT_EQ(v->GetRefCount(), 1) << v->GetNodeName();

  // StopThreadsWait returns once the add-node thread has given its nodes back.
  m_worker = nullptr;
  NodeList again{sub};
  m_tree->OnAddNode(m_folder, again);
  ASSERT_TRUE(PumpUntil([&] { return m_worker.load() != nullptr; }));
  m_tree->StopThreadsWait();
  EXPECT_FALSE(m_tree->IsActive());
  for (NODE* v : m_virtual) EXPECT_EQ(v->GetRefCount(), 1) << v->GetNodeName();
  EXPECT_TRUE(Told("Operation was canceled by user")) << AllMessagesText();

  // Called on an add-node thread, the wait passes over that thread: it
  // returns, and the thread ends its own work stopped.
  std::atomic<bool> returned{false};
  m_tree->SetVirtualInit([&](NODE*) -> long {
    m_tree->StopThreadsWait();
    returned = true;
    return 0;
  });
  NodeList third{sub};
  m_tree->OnAddNode(m_folder, third);
  EXPECT_TRUE(PumpUntil([&] { return returned.load() && !m_tree->IsActive(); }));
  m_tree->WaitNodeThreads();
  EXPECT_EQ(m_tree->GetAllCount(), 0u);
  for (NODE* v : m_virtual) EXPECT_EQ(v->GetRefCount(), 1) << v->GetNodeName();
}

TEST_P(CmpTreeStopTest, SortRunsAreToldToStopAndWaitedFor) {
  BindAndAdmit();
  // The view does not answer a sort's start here: the sort waits for it.
  ASSERT_GE(m_tree->SetRowSort({tagSortBy("Name", false)}), 0);
  ASSERT_TRUE(m_tree->IsSortRunning());
  const std::vector<int64_t> before = m_tree->GetVisibleList();
  m_tree->StopThreads(1);
  EXPECT_TRUE(PumpUntil([&] { return !m_tree->IsSortRunning(); }));
  EXPECT_EQ(m_tree->GetVisibleList(), before);
  // A full wait returns once the sort has ended.
  ASSERT_GE(m_tree->SetRowSort({tagSortBy("Name", true)}), 0);
  ASSERT_TRUE(m_tree->IsSortRunning());
  m_tree->StopThreadsWait();
  EXPECT_FALSE(m_tree->IsSortRunning());
  EXPECT_EQ(m_tree->GetVisibleList(), before);
}

// A helper that meets an item whose comparison runs on a thread started
// elsewhere waits for the first of that thread's end and its task's stop,
// and says that it waits.
TEST_P(CmpTreeStopTest, AnItemRunningElsewhereIsWaitedForUntilItEndsOrTheStop) {
  plt::Event release(true, false);
  CQVThread running(
      [](void* p) -> uint32_t {
        static_cast<plt::Event*>(p)->Wait();
        return 0;
      },
      &release);
  ASSERT_TRUE(CreateThreadSuspend(&running));
  running.Resume();
  plt::Event stop(true, false);
  std::future<int32_t> waited = std::async(std::launch::async, [&] {
    return m_tree->RetrieveOnThreadExit(m_items[0], &running, &stop, true);
  });
  stop.Set();
  EXPECT_EQ(waited.get(), COstrelCmpTree::RC_STOPPED) << "the stop ends the wait while the item still runs";
  EXPECT_FALSE(release.IsSet());
  // Once its thread ended, the item can be taken again, stop or none.
  release.Set();
  running.Join();
  stop.Reset();
  EXPECT_EQ(m_tree->RetrieveOnThreadExit(m_items[0], &running, &stop, false), 0);
  EXPECT_EQ(m_tree->RetrieveOnThreadExit(m_items[0], &running, nullptr, true), 0);
  EXPECT_EQ(Logged("Waiting on active item"), 2);
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeStopTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
