// The compare task of a comparison tree: bounded helpers, start, resume,
// restart and stop, with item comparisons that report to the tree the way a
// table comparison does.
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>
#include <thread>

#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/testrepository.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/searchtext.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymcom/app/ostrelthread.h"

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
  // Items whose binding fails on their comparison thread, with the result
  // the comparison's failure exit hands its owner.
  std::set<NODE*> failBind;
  int32_t failBindRc = -1;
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
  // As a real comparison does, the clear is told to the tree.
  int32_t ClearComparison(uint32_t flags) override {
    TestItem::ClearComparison(flags);
    m_bContinue = false;
    if (m_pNode) s_pRun->tree->OnClearComparison(this, m_pNode, CQVThread::GetWorkerThread());
    return 1;
  }
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override {
    {
      std::lock_guard g(s_pRun->lock);
      s_pRun->flags.push_back(flags);
    }
    ++s_pRun->retrieves;
    if (m_thread) m_thread->Join();
    m_pNode = node;
    SetNode(node);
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
    // A comparison whose node could not be bound tells its owner so and
    // nothing else, as the comparison's failure exit does.
    if (s_pRun->failBind.count(self->m_pNode)) {
      tree->OnSetFailed(self, self->m_pNode, me, s_pRun->failBindRc);
      return 0;
    }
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
class TreeAckWindow : public treetest::OwnerWindow {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    OwnerWindow::OnMessage(msg);
    const uint32_t message = msg.message;
    const bool acknowledged = message == COstrelCmpTree::WM_TASK_BEGIN || message == COstrelCmpTree::WM_SORT_BEGIN ||
                              message == COstrelCmpTree::WM_SORT_SWAP;
    if (acknowledged) Answer(msg);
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
  // Runs the check while another thread holds the lock for writing.
  template <class F>
  static void WhileHeldForWriting(CQVLock& lock, F check) {
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
      lock.AcquireWriteLock();
      held = true;
      while (!release) std::this_thread::yield();
      lock.ReleaseWriteLock();
    });
    while (!held) std::this_thread::yield();
    check();
    release = true;
    holder.join();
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
  TreeAckWindow m_ack;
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
  // An item that failed fails the task.
  EXPECT_EQ(RunTask({0, 1}, true), -1);
  EXPECT_EQ(m_tree->GetErrorCount(), 2);
  EXPECT_TRUE(Logged("Failed to open comparison for item")) << LogText();
  EXPECT_TRUE(Logged("task exited with error(s), 2 item(s) processed")) << LogText();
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

// An item whose comparison could not bind its node ends in error, is told in
// the task's log and to the owner, and gives its comparison up; a binding
// stopped by the task leaves the item pending, to be taken up again.
TEST_P(CmpTreeCompareTest, AnItemWhoseBindingFailsEndsInErrorAndAStoppedOneStaysPending) {
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(2), 0);
  struct Case {
    int32_t rc;
    int32_t taskResult;
    int errors, pending;
    const char* logged;
  } cases[] = {
      {-1, -1, 2, 0, "</link> error"},
      {int32_t(COstrelCmpTree::RC_STOPPED), 0, 0, 2, "</link> canceled"},
  };
  for (const Case& c : cases) {
    m_log.Clear();
    m_ack.Clear();
    m_run.failBind = {m_items[3], m_items[6]};
    m_run.failBindRc = c.rc;
    EXPECT_EQ(RunTask({}, true), c.taskResult) << c.rc << "\n" << LogText();
    EXPECT_EQ(m_tree->GetErrorCount(), c.errors) << c.rc;
    EXPECT_EQ(m_tree->GetPendingCount(), c.pending) << c.rc;
    EXPECT_EQ(m_tree->GetCompleteCount(), 8) << c.rc;
    EXPECT_TRUE(Logged(c.logged)) << LogText();
    ExpectCountsMatchMarks();
    // The owner hears of each failed item by its row.
    std::set<uintptr_t> told;
    ASSERT_TRUE(PumpUntil([&] {
      told.clear();
      for (const auto& g : m_ack.All())
        if (g.message == COstrelCmpTree::WM_ITEM_SET_FAILED) told.insert(g.wParam);
      return told.size() == 2;
    }));
    EXPECT_EQ(told, (std::set<uintptr_t>{uintptr_t(m_tree->GetItemRowID(m_items[3])),
                                         uintptr_t(m_tree->GetItemRowID(m_items[6]))}));
    // A comparison started by the task is given up with its failure.
    for (int i : {3, 6}) {
      const auto* row = m_tree->GetDo().GetRow(m_tree->GetItemRowID(m_items[i]));
      ASSERT_TRUE(PumpUntil([&] { return row->cmp == nullptr; })) << i;
    }
  }
  // Bound again, the stopped items complete on the next resume.
  m_run.failBind.clear();
  m_run.retrieves = 0;
  EXPECT_EQ(RunTask({}, false), 0) << LogText();
  EXPECT_EQ(m_run.retrieves.load(), 2);
  EXPECT_EQ(m_tree->GetCompleteCount(), 10);
  ExpectCountsMatchMarks();
}

TEST_P(CmpTreeCompareTest, ClearingSettingsResetsTheItemsToPending) {
  BindAndAdmit();
  EXPECT_EQ(RunTask({}, true), 0);
  ASSERT_EQ(m_tree->GetCompleteCount(), 10);
  m_ack.Clear();
  m_tree->ClearSettings({m_items[2], m_items[5]});
  EXPECT_EQ(m_tree->GetCompleteCount(), 8);
  EXPECT_EQ(m_tree->GetPendingCount(), 2);
  EXPECT_EQ(m_tree->GetNotComparedCount(), 2);
  ExpectCountsMatchMarks();
  int cleared = 0;
  for (const auto& g : m_ack.All()) cleared += g.message == COstrelCmpTree::WM_ITEMS_CLEARED;
  EXPECT_EQ(cleared, 1);
  // A resume runs just those two.
  m_run.retrieves = 0;
  EXPECT_EQ(RunTask({}, false), 0);
  EXPECT_EQ(m_run.retrieves.load(), 2);
  EXPECT_EQ(m_tree->GetCompleteCount(), 10);
}

TEST_P(CmpTreeCompareTest, AStartFromTheUserInterfaceWhileAnotherStartsIsRefused) {
  BindAndAdmit();
  // Another start holds the start lock.
  WhileHeldForWriting(m_tree->GetTaskStartLock(),
                      [&] { EXPECT_EQ(m_tree->StartTask({}, true), COstrelCmpTree::RC_STOPPED); });
  EXPECT_TRUE(Told("Task is canceled because another task is already starting")) << AllMessagesText();
  EXPECT_FALSE(m_tree->IsRunning());
}

// The items view: filter masks and the sort.
class CmpTreeViewTest : public CmpTreeCompareTest {
 protected:
  std::vector<NODE*> Visible() {
    std::vector<NODE*> out;
    for (int64_t id : m_tree->GetVisibleList()) out.push_back(m_tree->GetDo().GetNode(id));
    return out;
  }
  void Filter(uint32_t mask) {
    m_tree->SetRowFilter(mask, 2);
    PumpUntil([&] { return !m_tree->IsRowFilterRunning(); });
    EXPECT_EQ(m_tree->GetVisibleList().size() + m_tree->GetFilteredRowCount(), m_tree->GetDo().RowCount());
  }
  COstrelCmpTree::tagBUF* Row(int item) { return m_tree->GetDo().GetRow(m_tree->GetItemRowID(m_items[item])); }
  // The owner saw one sort run: its start (waited for), the hand-over of the
  // new order, its end.
  void ExpectOneSortRun() {
    std::vector<uint32_t> order;
    for (const auto& g : m_ack.All())
      if (g.message == COstrelCmpTree::WM_SORT_BEGIN || g.message == COstrelCmpTree::WM_SORT_SWAP ||
          g.message == COstrelCmpTree::WM_SORT_END)
        order.push_back(g.message);
    EXPECT_EQ(order, (std::vector<uint32_t>{COstrelCmpTree::WM_SORT_BEGIN, COstrelCmpTree::WM_SORT_SWAP,
                                            COstrelCmpTree::WM_SORT_END}));
  }
  void Complete(int item) {
    treetest::ItemCmp cmp;
    m_tree->OnCompareBegin(&cmp, m_items[item], nullptr, false);
    m_tree->OnCompareEnding(&cmp, nullptr, 0);
  }
};

TEST_P(CmpTreeViewTest, MasksToggleClearAndNormalise) {
  using namespace cmptreefilter;
  BindAndAdmit();
  struct Case {
    uint32_t before;
    uint32_t mask;
    uint32_t flags;
    uint32_t after;
  } cases[] = {
      {ROW_NEW1, ROW_NEW1, 4, 0},                           // the same mask twice clears
      {ROW_NEW1, ROW_NEW1, 2 | 4, ROW_NEW1},                // unless kept
      {ROW_NEW1, ROW_DIF, 1 | 4, ROW_NEW1 | ROW_DIF},       // the toggle adds
      {ROW_NEW1 | ROW_DIF, ROW_DIF, 1 | 4, ROW_NEW1},       // and removes
      {0, ROW_FILTER_ALL, 4, 0},
      {0, ROW_FILTER_TS_ALL, 4, 0},
      {0, ROW_FILTER_OBJ_ALL, 4, 0},
      {0, ROW_FILTER_TS_ALL | COL_NEW1, 4, COL_NEW1},       // every status: only the kinds count
      {0, ROW_FILTER_OBJ_ALL | TS_COMPLETE, 4, TS_COMPLETE},  // every kind: only the statuses
  };
  for (const Case& c : cases) {
    m_tree->SetRowFilterMask(c.before);
    m_tree->SetRowFilter(c.mask, c.flags);
    EXPECT_EQ(m_tree->GetRowFilterMask(), c.after) << std::hex << c.before << " " << c.mask << " " << c.flags;
  }
  // Nothing to do without a mask either way.
  m_tree->SetRowFilterMask(0);
  EXPECT_EQ(m_tree->SetRowFilter(0, 0), 1);
}

TEST_P(CmpTreeViewTest, FilterByStatusColumnsAndRowsAndOneItemAtATime) {
  using namespace cmptreefilter;
  BindAndAdmit();
  Complete(1);
  Complete(2);
  Row(1)->col_count_new[0].Set(2);
  Row(3)->col_count_new[0].Set(1);
  Row(4)->row_count_same_dif[0].Set(3);
  struct Case {
    uint32_t mask;
    std::vector<int> items;
  } cases[] = {
      {COL_NEW1 | TS_COMPLETE, {1}},  // a column kind and a status: both
      {COL_NEW1, {1, 3}},             // a column kind alone, whatever the status
      {TS_COMPLETE, {1, 2}},
      {ROW_DIF, {4}},
      {ROW_DIF | TS_COMPLETE, {1, 2, 4}},  // a row kind or a status
  };
  for (const Case& c : cases) {
    Filter(c.mask);
    std::vector<NODE*> want;
    for (int i : c.items) want.push_back(m_items[i]);
    EXPECT_EQ(Visible(), want) << std::hex << c.mask;
  }
  // An item whose rows only on side 0 go from 0 to 1 enters at its place.
  Filter(ROW_NEW1);
  Row(7)->row_count_new[0].Set(0);
  Row(2)->row_count_new[0].Set(1);
  EXPECT_EQ(m_tree->UpdateFiltered(m_tree->GetItemRowID(m_items[2])), 1);
  Row(7)->row_count_new[0].Set(1);
  EXPECT_EQ(m_tree->UpdateFiltered(m_tree->GetItemRowID(m_items[7])), 1);
  Row(5)->row_count_new[0].Set(4);
  EXPECT_EQ(m_tree->UpdateFiltered(m_tree->GetItemRowID(m_items[5])), 1);
  EXPECT_EQ(Visible(), (std::vector<NODE*>{m_items[2], m_items[5], m_items[7]}));
  EXPECT_EQ(m_tree->UpdateFiltered(m_tree->GetItemRowID(m_items[5])), 0);
  Row(5)->row_count_new[0].Set(0);
  EXPECT_EQ(m_tree->UpdateFiltered(m_tree->GetItemRowID(m_items[5])), 1);
  EXPECT_EQ(Visible(), (std::vector<NODE*>{m_items[2], m_items[7]}));
  EXPECT_EQ(m_tree->GetFilteredRowCount(), 8u);
  // The rows after one taken out move up; one already out or in stays.
  EXPECT_EQ(m_tree->GetItem(m_tree->GetItemRowID(m_items[7])), 1);
  EXPECT_EQ(m_tree->GetItem(m_tree->GetItemRowID(m_items[5])), -1);
  EXPECT_FALSE(m_tree->RemoveFromPrimary(m_tree->GetItemRowID(m_items[5]), nullptr));
  EXPECT_FALSE(m_tree->AddToPrimary(m_tree->GetItemRowID(m_items[7]), nullptr));
  EXPECT_TRUE(m_tree->RemoveFromPrimary(m_tree->GetItemRowID(m_items[2]), nullptr));
  EXPECT_EQ(m_tree->GetItem(m_tree->GetItemRowID(m_items[7])), 0);
  EXPECT_EQ(m_tree->GetFilteredRowCount(), 9u);
}

TEST_P(CmpTreeViewTest, SortByNameDescendingAndByCountsWithTiesInNodeOrder) {
  BindAndAdmit();
  m_ack.Clear();
  EXPECT_EQ(m_tree->SetRowSort({tagSortBy("Name", false)}), 0);
  EXPECT_FALSE(m_tree->IsUserSort());
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsSortRunning(); }));
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& g : m_ack.All())
      if (g.message == COstrelCmpTree::WM_SORT_END) return true;
    return false;
  }));
  std::vector<NODE*> want(m_items.rbegin(), m_items.rend());
  EXPECT_EQ(Visible(), want);
  ExpectOneSortRun();
  // The same list again: nothing to do.
  EXPECT_EQ(m_tree->SetRowSort({tagSortBy("Name", false)}), 1);
  // A name the items view cannot sort by is passed over, not read as a tie
  // breaker of its own: the next entry decides.
  m_tree->SetRowSort({tagSortBy("No such column", true), tagSortBy("Name", true)});
  PumpUntil([&] { return !m_tree->IsSortRunning(); });
  EXPECT_EQ(Visible(), m_items);
  m_tree->SetRowSort({tagSortBy("No such column", true), tagSortBy("Name", false)});
  PumpUntil([&] { return !m_tree->IsSortRunning(); });
  EXPECT_EQ(Visible(), want);

  // By "Different" descending: counted items first, ties (and NULLs) in node order.
  Row(6)->row_count_same_dif[0].Set(5);
  Row(2)->row_count_same_dif[0].Set(5);
  Row(8)->row_count_same_dif[0].Set(9);
  std::vector<int64_t> ids = m_tree->GetVisibleList();
  m_tree->SetRowSort({tagSortBy("Different", false)});
  PumpUntil([&] { return !m_tree->IsSortRunning(); });
  EXPECT_TRUE(m_tree->IsUserSort());
  std::vector<NODE*> got = Visible();
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[0], m_items[8]);
  EXPECT_EQ(got[1], m_items[2]);
  EXPECT_EQ(got[2], m_items[6]);
  EXPECT_EQ(got[3], m_items[0]);
}

// The tree's sort and its list's column widths are kept per node in the
// repository: a tree bound to the node reads them, a sort by a column (or by
// one more) is stored before it is applied, and a tree bound later reads
// what the first one stored.
TEST_P(CmpTreeViewTest, TheSortAndColumnWidthsAreKeptWithTheNode) {
  const std::string node = std::to_string(m_folder->GetNodeNo());
  const std::string kind = m_tree->GetSyncID().GetCD();
  ASSERT_TRUE(m_db.Exec("insert into ostrel_node_sort (node_no, sync_cd, column_name, sort_order, ascending_ind) "
                        "values (" + node + ", '" + kind + "', 'Name', 0, 0)"));
  ASSERT_TRUE(m_db.Exec("insert into ostrel_node_column (node_no, sync_cd, column_name, display_width) values (" +
                        node + ", '" + kind + "', 'Name', 31.5), (" + node + ", '" + kind + "', 'Task', -2)"));
  EXPECT_FALSE(m_tree->IsApplicableSortItem());  // no node yet
  BindAndAdmit();
  EXPECT_TRUE(m_tree->IsApplicableSortItem());
  EXPECT_TRUE(m_tree->AllowSort());
  EXPECT_TRUE(m_tree->HasRowSort());
  EXPECT_EQ(m_tree->GetSortBy(), (std::vector<tagSortBy>{tagSortBy("Name", false)}));
  EXPECT_FALSE(m_tree->IsUserSort());
  EXPECT_EQ(m_tree->GetDisplayWidth("Name"), 31.5);
  EXPECT_EQ(m_tree->GetDisplayWidth("Task"), 0);  // a width that is no width is not taken
  // Sorting the items sorts them by the stored sort.
  ASSERT_TRUE(PumpUntil([&] { return Visible().size() == m_items.size(); }));
  m_tree->SortData(0);
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsSortRunning(); }));
  EXPECT_EQ(Visible(), std::vector<NODE*>(m_items.rbegin(), m_items.rend()));

  // The stored list in its order, as "column:ascending_ind".
  auto stored = [&] {
    std::string out;
    const int n = std::stoi(tlytest::Scalar(m_db, "select count(*) from ostrel_node_sort where node_no = " + node));
    for (int i = 0; i < n; ++i) {
      const std::string where = " from ostrel_node_sort where node_no = " + node + " and sort_order = " + std::to_string(i);
      out += (i ? " " : "") + tlytest::Scalar(m_db, "select column_name" + where) + ":" +
             tlytest::Scalar(m_db, "select ascending_ind" + where);
    }
    return out;
  };
  // By one more column, then that column again takes it out.
  EXPECT_GE(m_tree->SetRowSort("Different", false, true), 0);
  PumpUntil([&] { return !m_tree->IsSortRunning(); });
  EXPECT_EQ(stored(), "Name:0 Different:0");
  EXPECT_TRUE(m_tree->IsUserSort());
  EXPECT_GE(m_tree->SetRowSort("Different", true, true), 0);
  PumpUntil([&] { return !m_tree->IsSortRunning(); });
  EXPECT_EQ(stored(), "Name:0");
  // By one column alone; one column's direction turned.
  EXPECT_GE(m_tree->SetRowSort("Same", true, false), 0);
  PumpUntil([&] { return !m_tree->IsSortRunning(); });
  EXPECT_EQ(m_tree->GetSortBy(), (std::vector<tagSortBy>{tagSortBy("Same", true)}));
  EXPECT_EQ(m_tree->UpdatePropertiesSortType("Same", false), 0);
  EXPECT_EQ(stored(), "Same:0");
  EXPECT_EQ(m_tree->UpdatePropertiesSortType("Not sorted by", false), -1);
  EXPECT_EQ(m_tree->SetRowSort("", true, false), -1);
  // Widths: a usable one is stored, others are refused.
  EXPECT_EQ(m_tree->UpdateColDisplayWidth("Task", 12.25), 0);
  EXPECT_EQ(m_tree->UpdateColDisplayWidth("Task", 0), -1);
  EXPECT_EQ(m_tree->UpdateColDisplayWidth("Task", std::numeric_limits<double>::infinity()), -1);
  EXPECT_EQ(m_tree->GetDisplayWidth("Task"), 12.25);
  EXPECT_EQ(tlytest::Scalar(m_db, "select display_width from ostrel_node_column where node_no = " + node +
                                      " and column_name = 'Task'"),
            "12.25");

  // Another tree on the node reads what this one stored.
  COstrelCmpTree again(&m_owner, nullptr);
  ASSERT_EQ(again.Set(m_folder, 0), 0);
  EXPECT_EQ(again.GetSortBy(), (std::vector<tagSortBy>{tagSortBy("Same", false)}));
  EXPECT_TRUE(again.IsUserSort());
  EXPECT_EQ(again.GetDisplayWidth("Task"), 12.25);
  EXPECT_EQ(again.GetDisplayWidth("Name"), 31.5);
  again.Set(nullptr, 0);
  EXPECT_FALSE(again.HasRowSort());
  again.WaitNodeThreads();
}

TEST_P(CmpTreeViewTest, AStoppedSortLeavesTheListUnchanged) {
  BindAndAdmit();
  m_tree->SetRowSort({tagSortBy("Name", false)});
  PumpUntil([&] { return !m_tree->IsSortRunning(); });
  std::vector<int64_t> ids = m_tree->GetVisibleList();
  std::reverse(ids.begin(), ids.end());
  const std::vector<int64_t> given = ids;
  int32_t rc = 0;
  auto args = std::make_tuple(m_tree.get(), &ids, &rc);
  COstrelThread runner(
      [](void* p) -> uint32_t {
        auto* a = static_cast<decltype(args)*>(p);
        CQVThread::GetWorkerThread()->SignalStop();
        *std::get<2>(*a) = std::get<0>(*a)->SortDataEx(*std::get<1>(*a), nullptr);
        return 0;
      },
      &args);
  ASSERT_TRUE(CreateThreadSuspend(&runner, false));
  runner.Resume();
  runner.Join();
  EXPECT_EQ(rc, COstrelCmpTree::RC_STOPPED);
  EXPECT_EQ(ids, given);
}

TEST_P(CmpTreeViewTest, ColumnsCellTextAndCounterToolTip) {
  BindAndAdmit();
  std::vector<COstrelCmpTree::tagColInfo> cols;
  ASSERT_GT(m_tree->GetColInfo(cols), 0);
  std::vector<std::string> labels;
  for (const auto& c : cols) labels.push_back(c.label);
  // No task runs: no "Task" column; the counters of no item: no optional column.
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Task"), 0);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Errors 2"), 0);
  ASSERT_GE(labels.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(labels.end() - 7, labels.end()),
            (std::vector<std::string>{"New 1", "New 2", "Different", "Same", "Rows 1", "Rows 2", "Status"}));
  EXPECT_EQ(cols.back().alignment, 2);
  EXPECT_EQ(cols[cols.size() - 5].filterBit, cmptreefilter::ROW_DIF);

  // Never compared: the NULL marker; compared without differences: the zero display.
  const int32_t dif = m_tree->GetDo().GetColNum("Different");
  ASSERT_GE(dif, 0);
  GETTEXT nullText(256, GETTEXT::SHOW_NULL_FLAG);
  const std::string nullMarker = nullText.DisplayNull();
  ASSERT_FALSE(nullMarker.empty());
  GETTEXT text(256, GETTEXT::SHOW_NULL_FLAG);
  const int64_t row = m_tree->GetItemRowID(m_items[3]);
  EXPECT_EQ(std::string(m_tree->GetDisplayTextFromRowID(row, dif, text)), nullMarker);
  Row(3)->row_count_same_dif[0].Set(0);
  EXPECT_EQ(std::string(m_tree->GetDisplayTextFromRowID(row, dif, text)), QVGetZeroDisplayText());
  Row(3)->row_count_same_dif[0].Set(1234);
  EXPECT_NE(std::string(m_tree->GetDisplayTextFromRowID(row, dif, text)), nullMarker);
  EXPECT_EQ(std::string(m_tree->GetDisplayTextFromRowID(row, m_tree->GetDo().GetColNumName(), text)), "t3");
  // The ignored-columns counter: NULL until set, then its value.
  const int32_t ignore = m_tree->GetDo().GetColNum("Ignore");
  ASSERT_GE(ignore, 0);
  EXPECT_EQ(std::string(m_tree->GetDisplayTextFromRowID(row, ignore, text)), nullMarker);
  Row(3)->col_count_ignore.Set(2);
  EXPECT_EQ(std::string(m_tree->GetDisplayTextFromRowID(row, ignore, text)), "2");

  // The counter's tool tip: the items' names one a line, at most the maximum.
  std::ostringstream tip;
  EXPECT_EQ(m_tree->RowCounterToolTip(cmptreefilter::ROW_DIF, tip, uint32_t(-1)), 1);
  EXPECT_EQ(tip.str(), "t3");
  std::ostringstream pending;
  EXPECT_EQ(m_tree->RowCounterToolTip(cmptreefilter::TS_PENDING, pending, 3), 3);
  EXPECT_EQ(pending.str(), "t0\nt1\nt2");
  // While another thread holds the item lock for writing: -1 at once.
  std::ostringstream busy;
  WhileHeldForWriting(m_tree->GetItemLock(), [&] {
    EXPECT_EQ(m_tree->RowCounterToolTip(cmptreefilter::TS_PENDING, busy, 3), -1);
  });
  EXPECT_TRUE(busy.str().empty());
}

TEST_P(CmpTreeViewTest, SearchTermsIncludeAndExcludeOverTheNamedColumns) {
  BindAndAdmit();
  const uint32_t name = uint32_t(m_tree->GetDo().GetColNumName());
  Complete(4);
  Row(4)->row_count_same_dif[0].Set(2);
  Row(6)->row_count_same_dif[0].Set(1);
  struct Case {
    const char* text;
    std::vector<uint32_t> columns;
    uint32_t mask;
    std::vector<int> items;
  } cases[] = {
      {"t1", {name}, 0, {1}},
      {"T2", {name}, 0, {2}},                      // terms and texts compare in lower case
      {"~t1", {name}, 0, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"t ~t3 ~t5", {name}, 0, {0, 1, 2, 4, 6, 7, 8, 9}},
      {"t3 t4", {name}, 0, {}},                    // every term must be found
      {"zz", {name}, 0, {}},
      {"t", {name}, cmptreefilter::ROW_DIF, {4, 6}},  // with the mask: both
      {"~t4", {name}, cmptreefilter::ROW_DIF, {6}},
      {"t1", {}, 0, {}},                           // no columns: nothing is found
      {"~t1", {}, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m_tree->SetRowFilterMask(0);
    m_tree->SetRowFilter(SEARCHTEXT_ITEMS(SEARCHTARGET::ResultSet, c.columns, c.text), 8);
    if (c.mask) m_tree->SetRowFilter(c.mask, 2);
    ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsRowFilterRunning(); }));
    std::vector<NODE*> want;
    for (int i : c.items) want.push_back(m_items[size_t(i)]);
    EXPECT_EQ(Visible(), want);
    EXPECT_EQ(m_tree->GetVisibleList().size() + m_tree->GetFilteredRowCount(), m_tree->GetDo().RowCount());
  }
  EXPECT_TRUE(m_tree->HasRowFilter(true));
  // The search was told to the owner; each new list was handed over with the
  // owner's interlocked wait.
  int searches = 0, handovers = 0;
  for (const auto& g : m_ack.All()) {
    searches += g.message == COstrelCmpTree::WM_SEARCH_SET;
    handovers += g.message == COstrelCmpTree::WM_VISIBLE_SWAP && IQVNotifyHolder::IsInterlocked(g.msg);
  }
  EXPECT_GE(searches, 9);
  EXPECT_GE(handovers, 9);
  // The same search again: nothing to do; none: every item again.
  EXPECT_EQ(m_tree->SetRowFilter(m_tree->GetSearchFilter(), 0), 1);
  m_tree->SetRowFilterMask(0);
  m_tree->SetRowFilter(SEARCHTEXT_ITEMS(), 0);
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsRowFilterRunning(); }));
  EXPECT_EQ(m_tree->GetVisibleList().size(), 10u);
  EXPECT_FALSE(m_tree->HasRowFilter(true));
}

TEST_P(CmpTreeViewTest, AnItemWithItsFirstNewRowEntersAtItsSortedPlaceWithoutAFilterRun) {
  using namespace cmptreefilter;
  BindAndAdmit();
  m_tree->SetRowSort({tagSortBy("Name", false)});
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsSortRunning(); }));
  Row(2)->row_count_new[0].Set(3);
  Row(7)->row_count_new[0].Set(1);
  Filter(ROW_NEW1);
  EXPECT_EQ(Visible(), (std::vector<NODE*>{m_items[7], m_items[2]}));
  m_ack.Clear();
  // The comparison of item 5, running on its own (no tree task), finds its
  // first row only on side 0.
  treetest::ItemCmp cmp;
  m_tree->OnCompareBegin(&cmp, m_items[5], nullptr, false);
  Row(5)->row_count_new[0].Set(1);
  m_tree->OnFirstNew(&cmp, nullptr, 0);
  EXPECT_EQ(Visible(), (std::vector<NODE*>{m_items[7], m_items[5], m_items[2]}));
  EXPECT_EQ(m_tree->GetFilteredRowCount(), 7u);
  // Swapped in at once off a worker thread: the owner is told afterwards,
  // with the replaced list; no filter run was handed over.
  std::vector<uint32_t> got;
  for (const auto& g : m_ack.All())
    if (g.message == COstrelCmpTree::WM_VISIBLE_SWAPPED || g.message == COstrelCmpTree::WM_VISIBLE_SWAP) {
      got.push_back(g.message);
      if (g.message == COstrelCmpTree::WM_VISIBLE_SWAPPED) {
        const auto* swapped = plt::ArgsOf<CCmpVisibleSwappedMsg>(g.msg);
        ASSERT_TRUE(swapped);
        EXPECT_NE(swapped->replaced, nullptr);
      }
    }
  EXPECT_EQ(got, (std::vector<uint32_t>{COstrelCmpTree::WM_VISIBLE_SWAPPED}));
  m_tree->OnCompareEnding(&cmp, nullptr, 0);
}

namespace {
// An item comparison that holds its results, as a retrieved one does.
class RetrievedItemCmp : public treetest::ItemCmp {
 public:
  RetrievedItemCmp() { SetRetrieved(true); }
};
}  // namespace

TEST_P(CmpTreeViewTest, ASortByDifferentIsRedoneWhenAnItemsRetrieveEnds) {
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd("YES"), 0);
  for (int i = 0; i < 10; ++i) Row(i)->row_count_same_dif[0].Set(i);
  m_tree->SetRowSort({tagSortBy("Different", false)});
  // The first sort's end notice reaches the owner after its thread ends: it
  // is awaited, so that it is not taken for the second sort's.
  ASSERT_TRUE(PumpUntil([&] {
    if (m_tree->IsSortRunning()) return false;
    for (const auto& g : m_ack.All())
      if (g.message == COstrelCmpTree::WM_SORT_END) return true;
    return false;
  }));
  ASSERT_EQ(Visible().front(), m_items[9]);
  m_ack.Clear();
  // Item 3's retrieve, started by a task of the tree, ends with 50 differences.
  RetrievedItemCmp cmp;
  CQVThread thread(nullptr, nullptr, nullptr, 0);
  m_tree->AddToSpawned(&thread, m_tree->GetItemRowID(m_items[3]), SYNCDATAOP::None, -1);
  Row(3)->row_count_same_dif[0].Set(50);
  m_tree->OnRetrieveNodeEnding(&cmp, &thread, 0);
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& g : m_ack.All())
      if (g.message == COstrelCmpTree::WM_SORT_END) return true;
    return false;
  }));
  ExpectOneSortRun();
  EXPECT_EQ(Visible().front(), m_items[3]);
  EXPECT_EQ(Visible()[1], m_items[9]);

  // In the default order no sort runs.
  m_tree->SetRowSort({});
  ASSERT_TRUE(PumpUntil([&] { return !m_tree->IsSortRunning(); }));
  m_ack.Clear();
  m_tree->AddToSpawned(&thread, m_tree->GetItemRowID(m_items[4]), SYNCDATAOP::None, -1);
  m_tree->OnRetrieveNodeEnding(&cmp, &thread, 0);
  EXPECT_FALSE(m_tree->IsSortRunning());
  for (const auto& g : m_ack.All()) EXPECT_NE(g.message, COstrelCmpTree::WM_SORT_BEGIN);
}

TEST_P(CmpTreeViewTest, CounterColoursAndCellPens) {
  BindAndAdmit();
  const tagOstrelColor& colors = COstrelOption::Get().GetColor();
  // Errors on side 1 only: the "Errors 2" column, in the colour of the
  // first side's error counter.
  treetest::ItemCmp cmp;
  m_tree->OnCompareBegin(&cmp, m_items[1], nullptr, false);
  m_tree->OnFirstUpdateError(&cmp, nullptr, 1, SYNCITEM_UPDTYPE::Ins);
  std::vector<COstrelCmpTree::tagColInfo> cols;
  m_tree->GetColInfo(cols);
  std::map<std::string, int64_t> colour;
  for (const auto& c : cols) colour[c.label] = c.colour;
  ASSERT_EQ(colour.count("Errors 2"), 1u);
  EXPECT_EQ(colour.count("Errors 1"), 0u);
  const OstrelColorGetter error1 = COUNTER_TYPE_OBJ::ROW_ERROR1.GetColorGetter();
  ASSERT_NE(error1, nullptr);
  EXPECT_EQ(colour["Errors 2"], int64_t((colors.*error1)()));
  EXPECT_EQ(colour["New 1"], int64_t(colors.GetNewTextColor()));
  EXPECT_EQ(colour["Different"], int64_t(colors.GetDifTextColor()));
  EXPECT_EQ(colour["Same"], int64_t(colors.GetSameTextColor()));
  EXPECT_EQ(colour["Rows 1"], -1);
  EXPECT_EQ(colour["Name"], -1);
  m_tree->OnCompareEnding(&cmp, nullptr, 0);

  const CDOstrelCmpTree& d = m_tree->GetDo();
  const int64_t row = m_tree->GetItemRowID(m_items[1]);
  // The item's own colours (by its status and sameness), where a column has no pen of its own.
  constexpr QVCOLORREF itemPen = 0xFFFFFFFFu;
  struct Case {
    const char* column;
    int64_t value;  // -1: no value
    QVCOLORREF text;
  } cases[] = {
      {"New 1", -1, colors.GetNewTextColor()},  // always
      {"New 2", 0, colors.GetNewTextColor()},
      {"Same", 0, colors.GetSameTextColor()},
      {"Different", 0, itemPen},  // only above 0
      {"Different", 4, colors.GetDifTextColor()},
      {"Rows 1", 4, itemPen},
      {"Name", -1, itemPen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.value));
    const int32_t col = d.GetColNum(c.column);
    ASSERT_GE(col, 0);
    tagTreeCounter* counter = std::string(c.column) == "New 1"       ? &Row(1)->row_count_new[0]
                              : std::string(c.column) == "New 2"     ? &Row(1)->row_count_new[1]
                              : std::string(c.column) == "Same"      ? &Row(1)->row_count_same_dif[1]
                              : std::string(c.column) == "Different" ? &Row(1)->row_count_same_dif[0]
                              : std::string(c.column) == "Rows 1"    ? &Row(1)->row_count[0]
                                                                     : nullptr;
    if (counter) counter->Set(c.value);
    tagPenAttr item;
    m_tree->SetDfltItemColor(item, row);
    EXPECT_EQ(m_tree->GetCellPen(row, col).m_clrText, c.text == itemPen ? item.m_clrText : c.text);
  }
  // A failed update counted: the error colour on the window's background.
  const int32_t errors2 = d.GetColNum("Errors 2");
  ASSERT_GE(errors2, 0);
  for (int type = 0; type < 3; ++type) Row(1)->row_upd_error_count[1][type].Set(type == 1 ? 2 : 0);
  const tagPenAttr pen = m_tree->GetCellPen(row, errors2);
  EXPECT_EQ(pen.m_clrText, colors.GetTaskErrorColor());
  EXPECT_EQ(pen.m_clrBk, QVGetSysWindowColor());
  // The status cell in its status's counter colour.
  ASSERT_NE(Row(1)->task_status, nullptr);
  const OstrelColorGetter status = Row(1)->task_status->GetCounterType().GetColorGetter();
  EXPECT_EQ(m_tree->GetCellPen(row, d.GetColNum("Status")).m_clrText,
            status ? (colors.*status)() : QVGetSysWindowTextColor());
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeViewTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeCompareTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);
