// The compare task of a comparison tree: bounded helpers, start, resume,
// restart and stop, with item comparisons that report to the tree the way a
// table comparison does.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "testsupport/testrepository.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/kind/syncid.h"

namespace {

// What every item comparison of one test shares.
struct CompareRun {
  COstrelCmpTree* tree = nullptr;
  std::atomic<int> running{0};
  std::atomic<int> maxRunning{0};
  std::atomic<int> retrieves{0};
  std::atomic<int> waiting{0};  // comparisons that reached the gate
  std::mutex lock;
  std::vector<uint32_t> flags;
  std::unique_ptr<mmntest::Gate> gate;  // comparisons wait here when set
  bool failOpen = false;
};
CompareRun* s_pRun = nullptr;

// An item comparison whose thread raises the compare sub-task on the tree.
class TaskItemCmp : public mmntest::TestItem {
 public:
  explicit TaskItemCmp(const SYNCID& kind) : TestItem(kind) {}
  ~TaskItemCmp() override {
    if (m_thread) m_thread->Join();
  }
  bool AllowContinue() const override { return m_bContinue; }
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override {
    {
      std::lock_guard g(s_pRun->lock);
      s_pRun->flags.push_back(flags);
    }
    ++s_pRun->retrieves;
    if (m_thread) m_thread->Join();
    m_pNode = node;
    m_pGo = go;
    m_thread = std::make_unique<CQVThread>(&TaskItemCmp::Proc, this, nullptr, 0);
    if (!CreateThreadSuspend(m_thread.get(), false)) return -1;
    *thread = m_thread.get();
    return 0;
  }
  bool m_bContinue = false;

 private:
  static uint32_t Proc(void* p) {
    auto* self = static_cast<TaskItemCmp*>(p);
    self->m_pGo->Wait();
    CQVThread* me = CQVThread::GetWorkerThread();
    COstrelCmpTree* tree = s_pRun->tree;
    tree->OnCompareBegin(self, self->m_pNode, me, false);
    const int now = ++s_pRun->running;
    for (int seen = s_pRun->maxRunning.load(); now > seen && !s_pRun->maxRunning.compare_exchange_weak(seen, now);) {
    }
    if (s_pRun->gate) {
      ++s_pRun->waiting;
      s_pRun->gate->Wait();
    }
    // Items with odd numbers have rows only on side 0.
    if (self->m_pNode->GetNodeNo() % 2) tree->OnFirstNew(self, me, 0);
    --s_pRun->running;
    const bool stopped = me->IsStopSignaled();
    self->m_bContinue = stopped;
    tree->OnCompareEnding(self, me, stopped ? COstrelCmpTree::RC_STOPPED : 0);
    return 0;
  }
  NODE* m_pNode = nullptr;
  plt::Event* m_pGo = nullptr;
  std::unique_ptr<CQVThread> m_thread;
};

// The owner window, acknowledging the task's start as the view does.
class AckWindow : public treetest::OwnerWindow {
 public:
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    OwnerWindow::WindowProc(message, wParam, lParam);
    if (message == COstrelCmpTree::WM_TASK_BEGIN && wParam) reinterpret_cast<plt::Event*>(wParam)->Set();
    return 0;
  }
};

}  // namespace

class CmpTreeCompareTest : public treetest::TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_run.tree = m_tree.get();
    s_pRun = &m_run;
    m_saved = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
    tagCmpCtors ctors;
    ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID& kind) -> COstrelBase* {
      return s_pRun->failOpen ? nullptr : new TaskItemCmp(kind);
    };
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
    m_tree->SetNotifyWindow(&m_ack);
    m_tree->AddLog(&m_log);
  }
  void TearDown() override {
    if (m_run.gate) m_run.gate->Open();
    if (m_tree) m_tree->StopThreadsWait();
    if (m_tree) m_tree->ReleaseObjects();
    if (m_tree) m_tree->RemoveLog(&m_log);
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, m_saved);
    TreeTest::TearDown();
    s_pRun = nullptr;
  }
  // Serves the window until the condition holds.
  template <class F>
  bool PumpUntil(F done) {
    for (int i = 0; i < 20000; ++i) {
      plt::ProcessMessageQueue();
      if (done()) return true;
      plt::MsgWaitAny({}, 5, 0, 0);
    }
    return false;
  }
  bool PumpUntilWaiting(int n) {
    return PumpUntil([&] { return m_run.waiting.load() >= n; });
  }
  // Serves the window until the task thread has ended.
  uint32_t WaitTask(CQVThread* thread) {
    PumpUntil([&] { return !thread->IsRunning(); });
    m_tree->WaitTaskThread();
    plt::ProcessMessageQueue();
    return thread->GetExitCode();
  }
  // Runs a task from this (the user-interface) thread to its end.
  int32_t RunTask(const std::vector<int32_t>& positions, bool restart) {
    CQVThread* thread = nullptr;
    int32_t rc = m_tree->StartTask(positions, restart, &thread, -1, 0);
    if (rc != 0) return -100 + rc;
    return static_cast<int32_t>(WaitTask(thread));
  }
  bool Ended(uintptr_t wParam) {
    return PumpUntil([&] {
      for (const auto& g : m_ack.All())
        if (g.message == COstrelCmpTree::WM_TASK_END && g.wParam == wParam) return true;
      return false;
    });
  }
  std::vector<treetest::OwnerWindow::Got> TaskMessages() {
    std::vector<treetest::OwnerWindow::Got> out;
    for (const auto& g : m_ack.All())
      if (g.message == COstrelCmpTree::WM_TASK_BEGIN || g.message == COstrelCmpTree::WM_TASK_END) out.push_back(g);
    return out;
  }
  CompareRun m_run;
  tagCmpCtors m_saved;
  AckWindow m_ack;
  tlytest::LogCapture m_log;  // the tree's log
  // A line of the tree's log (where the task thread's messages go too).
  bool Logged(const std::string& text) {
    for (const std::string& t : m_log.Texts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  std::string LogText() {
    std::string out;
    for (const std::string& t : m_log.Texts()) out += t + "\n";
    return out;
  }
};

TEST_P(CmpTreeCompareTest, AtMostMaxActiveComparisonsRunAndEveryItemEndsComplete) {
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(3), 0);
  m_run.gate = std::make_unique<mmntest::Gate>();
  CQVThread* thread = nullptr;
  ASSERT_EQ(m_tree->StartTask({}, true, &thread, -1, 0), 0);
  // Three comparisons wait at the gate; no fourth starts meanwhile.
  ASSERT_TRUE(PumpUntilWaiting(3));
  EXPECT_EQ(m_run.running.load(), 3);
  EXPECT_EQ(m_run.retrieves.load(), 3);
  m_run.gate->Open();
  EXPECT_EQ(WaitTask(thread), 0u);
  EXPECT_EQ(m_run.maxRunning.load(), 3);
  EXPECT_EQ(m_tree->GetCompleteCount(), 10);
  // Row notifications during the task change nothing; the counts come from
  // each comparison when it ends.
  EXPECT_EQ(m_tree->GetHasRowNewCount(0), 0);
  ExpectCountsMatchMarks();
  EXPECT_TRUE(Logged("</link> items task is starting")) << LogText();
  EXPECT_TRUE(Logged("</link> task is complete, 10 item(s) processed")) << LogText();
  ASSERT_TRUE(Ended(0));
  std::vector<treetest::OwnerWindow::Got> got = TaskMessages();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, COstrelCmpTree::WM_TASK_BEGIN);
  EXPECT_EQ(got[0].lParam, 1);
  EXPECT_EQ(got[1].message, COstrelCmpTree::WM_TASK_END);
  for (uint32_t f : m_run.flags) EXPECT_EQ(f, 2u);
}

TEST_P(CmpTreeCompareTest, ConnectionLimitsAndStoredCountsBoundTheHelpers) {
  BindAndAdmit();
  struct Case {
    int16_t maxActive;
    int32_t limit;
    std::vector<int32_t> positions;
    const char* told;    // null: no warning
    int32_t result;
    int expectMax;
  } cases[] = {
      {4, 2, {}, "Using effective max active value of 2 instead of 4 for Compare task due to data source "
                  "connections limit", 0, 2},
      {4, 2, {0}, nullptr, 0, 1},
      {0, -1, {}, "Invalid max thread count", -1, 0},
  };
  for (const Case& c : cases) {
    m_log.Clear();
    m_ack.Clear();
    m_run.maxRunning = 0;
    m_run.waiting = 0;
    m_fcd.m_nMaxConnections = c.limit;
    ASSERT_GE(m_tree->UpdatePropertiesMaxThreadCount(c.maxActive), 0);
    m_run.gate = c.expectMax > 1 ? std::make_unique<mmntest::Gate>() : nullptr;
    CQVThread* thread = nullptr;
    ASSERT_EQ(m_tree->StartTask(c.positions, true, &thread, -1, 0), 0);
    if (m_run.gate) {
      ASSERT_TRUE(PumpUntilWaiting(c.expectMax));
      m_run.gate->Open();
    }
    EXPECT_EQ(int32_t(WaitTask(thread)), c.result) << c.maxActive;
    EXPECT_EQ(m_run.maxRunning.load(), c.expectMax) << c.maxActive;
    if (c.told)
      EXPECT_TRUE(Logged(c.told)) << LogText();
    else
      EXPECT_FALSE(Logged("Using effective max active value")) << LogText();
    EXPECT_TRUE(Ended(c.result < 0 ? 0 : uintptr_t(c.result)));
  }
}

TEST_P(CmpTreeCompareTest, StopResumeAndRestart) {
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(2), 0);
  m_run.gate = std::make_unique<mmntest::Gate>();
  CQVThread* thread = nullptr;
  ASSERT_EQ(m_tree->StartTask({}, true, &thread, -1, 0), 0);
  ASSERT_TRUE(PumpUntilWaiting(2));
  // A second start while the task runs hands the running task out.
  CQVThread* other = nullptr;
  EXPECT_EQ(m_tree->StartTask({}, true, &other, -1, 0), 1);
  EXPECT_EQ(other, thread);
  m_tree->StopThreads(1);
  m_run.gate->Open();
  EXPECT_EQ(WaitTask(thread), uint32_t(COstrelCmpTree::RC_STOPPED));
  EXPECT_EQ(m_tree->GetCanceledCount(), 2);
  EXPECT_EQ(m_tree->GetPendingCount(), 8);
  EXPECT_TRUE(Logged("</link> task is canceled, 2 item(s) processed")) << LogText();
  EXPECT_TRUE(Ended(uintptr_t(COstrelCmpTree::RC_STOPPED)));
  ExpectCountsMatchMarks();

  // A resume runs the never-started items first; the canceled ones wait.
  m_run.gate.reset();
  m_run.flags.clear();
  EXPECT_EQ(RunTask({}, false), 0);
  EXPECT_EQ(m_tree->GetCompleteCount(), 8);
  EXPECT_EQ(m_tree->GetCanceledCount(), 2);
  for (uint32_t f : m_run.flags) EXPECT_EQ(f, 2u);
  // The next resume makes them Pending and continues their comparisons.
  m_run.flags.clear();
  EXPECT_EQ(RunTask({}, false), 0);
  EXPECT_EQ(m_tree->GetCompleteCount(), 10);
  EXPECT_EQ(m_run.flags, (std::vector<uint32_t>{10, 10}));
  ExpectCountsMatchMarks();

  // All complete: a resume restarts every item; a selection runs just it.
  m_run.retrieves = 0;
  EXPECT_EQ(RunTask({}, false), 0);
  EXPECT_EQ(m_run.retrieves.load(), 10);
  m_run.retrieves = 0;
  EXPECT_EQ(RunTask({1, 4}, true), 0);
  EXPECT_EQ(m_run.retrieves.load(), 2);
  EXPECT_EQ(m_tree->GetCompleteCount(), 10);
  ExpectCountsMatchMarks();
}

TEST_P(CmpTreeCompareTest, AnItemWithoutComparisonEndsInErrorAndRemovedItemsAreDropped) {
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(1), 0);
  m_run.failOpen = true;
  EXPECT_EQ(RunTask({0, 1}, true), 0);
  EXPECT_EQ(m_tree->GetErrorCount(), 2);
  EXPECT_TRUE(Logged("Failed to open comparison for item")) << LogText();
  ExpectCountsMatchMarks();

  // An item removed while pending is dropped at its turn.
  m_run.failOpen = false;
  m_run.gate = std::make_unique<mmntest::Gate>();
  CQVThread* thread = nullptr;
  ASSERT_EQ(m_tree->StartTask({}, true, &thread, -1, 0), 0);
  ASSERT_TRUE(PumpUntilWaiting(1));
  NodeList gone{m_items[9]};
  m_tree->OnRemoveNode(gone);
  m_run.gate->Open();
  EXPECT_EQ(WaitTask(thread), 0u);
  EXPECT_EQ(m_run.retrieves.load(), 9);
  EXPECT_EQ(m_tree->GetCompleteCount(), 9);
  ExpectCountsMatchMarks();
}

TEST_P(CmpTreeCompareTest, AStartFromTheUserInterfaceWhileAnotherStartsIsRefused) {
  BindAndAdmit();
  // Another start holds the start lock.
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    m_tree->GetTaskStartLock().AcquireWriteLock();
    held = true;
    while (!release) std::this_thread::yield();
    m_tree->GetTaskStartLock().ReleaseWriteLock();
  });
  while (!held) std::this_thread::yield();
  EXPECT_EQ(m_tree->StartTask({}, true), COstrelCmpTree::RC_STOPPED);
  release = true;
  holder.join();
  EXPECT_TRUE(Told("Task is canceled because another task is already starting")) << AllMessagesText();
  EXPECT_FALSE(m_tree->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeCompareTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);
