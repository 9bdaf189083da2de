// The close procedure on its own (over a plain unit), and the facade's idle
// pass and exit over it.
#include <gtest/gtest.h>

#include <thread>

#include "tlymmn/app/closeproc.h"
#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::Gate;
using mmntest::TestItem;

// Units are numbers; closing unit 1 waits at a gate.
class TestCloseProc : public CQVICloseProc<int> {
 public:
  explicit TestCloseProc(bool failThread = false) : m_bFailThread(failThread) { InitCloseProc(); }
  ~TestCloseProc() override { CloseProcStopWait(); }
  void CloseItem(int& unit, uint32_t) override {
    {
      std::lock_guard g(m_lock);
      m_vStarted.push_back(unit);
    }
    if (unit == 1 && m_pGate) {
      m_gateReached.Open();
      m_pGate->Wait();
    }
    std::lock_guard g(m_lock);
    m_vClosed.push_back(unit);
  }
  void OnCloseProcCloseLastItem() override { ++m_nLast; }
  std::vector<int> Closed() {
    std::lock_guard g(m_lock);
    return m_vClosed;
  }
  Gate* m_pGate = nullptr;
  Gate m_gateReached;
  std::atomic<int> m_nLast{0};

 protected:
  bool CreateCloseThread(CQVThread* thread) override {
    return m_bFailThread ? false : CQVICloseProc<int>::CreateCloseThread(thread);
  }

 private:
  bool m_bFailThread;
  std::mutex m_lock;
  std::vector<int> m_vStarted;
  std::vector<int> m_vClosed;
};

TEST(CloseProcTest, AUnitAddedWhileAnotherClosesStaysQueuedAndIdleWaitsForBoth) {
  Gate gate;
  TestCloseProc proc;
  proc.m_pGate = &gate;
  EXPECT_TRUE(proc.IsCloseProcIdle());
  proc.AddToClose(1);
  proc.m_gateReached.Wait();  // the thread is inside unit 1
  proc.AddToClose(2);
  EXPECT_FALSE(proc.IsCloseProcIdle());
  EXPECT_EQ(proc.GetCloseQueueSize(), 2u);
  EXPECT_TRUE(proc.Closed().empty());
  gate.Open();
  proc.CloseProcProcessAllWait();
  EXPECT_EQ(proc.Closed(), (std::vector<int>{1, 2}));
  EXPECT_EQ(proc.GetCloseQueueSize(), 0u);
  EXPECT_TRUE(proc.IsCloseProcIdle());
  // The last-item hook runs just after the queue went idle.
  for (uint64_t end = plt::GetTickCount64() + 10000; proc.m_nLast.load() < 1;) {
    ASSERT_LT(plt::GetTickCount64(), end);
    std::this_thread::yield();
  }
  EXPECT_TRUE(proc.IsCloseProcRunning());
  proc.CloseProcStopWait();
  EXPECT_FALSE(proc.IsCloseProcRunning());
}

TEST(CloseProcTest, WithoutAThreadUnitsCloseOnTheCallerAndNothingWaitsForEver) {
  tlytest::HubCapture hub;
  TestCloseProc proc(true);
  EXPECT_TRUE(hub->HasMsg("Failed to create close queue thread"));
  EXPECT_TRUE(proc.IsCloseProcSynchronous());
  proc.AddToClose(5);
  proc.AddToClose(6);
  EXPECT_EQ(proc.Closed(), (std::vector<int>{5, 6}));
  EXPECT_TRUE(proc.IsCloseProcIdle());
  EXPECT_EQ(proc.m_nLast.load(), 2);
  proc.CloseProcProcessAllWait();  // returns at once
}

class IdleTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_app->SetWnd(&m_view);
    m_app->SetScheduler(&m_scheduler);
  }
  mmntest::TestView m_view;
  mmntest::TestScheduler m_scheduler;
};

TEST_F(IdleTest, OneUnitPerIdlePassInTheOrderQueued) {
  std::vector<TestItem*> items;
  for (int i = 0; i < 3; ++i) {
    NODE node(NODETYPE::RESULTSET);
    node.SetRsOid(0, i);
    auto* item = new TestItem(SYNCID::CMPQUERY_FCD);
    Open(tagOpenKey(SYNCID::CMPQUERY_FCD, &node, 0), item);
    items.push_back(item);
  }
  for (TestItem* item : items) EXPECT_EQ(m_app->Close(item, nullptr, 0), 0);
  m_app->CloseProcProcessAllWait();
  ASSERT_EQ(m_app->GetUICloseCount(), 3u);
  for (int pass = 1; pass <= 3; ++pass) {
    EXPECT_TRUE(m_app->OnIdle(pass));
    EXPECT_EQ(TestItem::s_nDestroyed.load(), pass);
    EXPECT_EQ(m_app->GetUICloseCount(), size_t(3 - pass));
  }
  EXPECT_FALSE(m_app->OnIdle(4));
}

TEST_F(IdleTest, CloseAppWithNothingOpenQuitsOnceTheQueueDrains) {
  EXPECT_EQ(m_app->CloseApp(), 0);
  EXPECT_TRUE(m_app->IsClosing());
  EXPECT_TRUE(IdleUntil([&] { return m_view.m_nQuit > 0; }));
  EXPECT_EQ(m_scheduler.m_nWaits.load(), 1);
  EXPECT_EQ(m_view.m_nQuitCode, 0);
}

TEST_F(IdleTest, AQuitUnitMetWhileTheCloseThreadIsBusyIsDroppedAndQueuedAgain) {
  m_app->CloseApp();
  // Wait for the first quit unit to reach the user-interface queue.
  for (uint64_t end = plt::GetTickCount64() + 10000; !m_app->GetUICloseCount(true);) {
    ASSERT_LT(plt::GetTickCount64(), end);
    std::this_thread::yield();
  }
  // Keep the close thread busy with an item whose threads take long to stop.
  Gate stopping, reached;
  auto* item = new TestItem(SYNCID::CMPQUERY_FCD);
  item->m_fnStopWait = [&] {
    reached.Open();
    stopping.Wait();
  };
  tagDeleteVal unit;
  unit.m_pItem = item;
  m_app->AddToClose(unit);
  reached.Wait();
  // Every unit in the queue now, quit units among them, is met while busy.
  while (m_app->GetUICloseCount()) m_app->OnIdle(0);
  EXPECT_EQ(m_view.m_nQuit, 0);
  stopping.Open();
  EXPECT_TRUE(IdleUntil([&] { return m_view.m_nQuit > 0; }));
  EXPECT_EQ(TestItem::s_nDestroyed.load(), 1);
}

// The facade's end destroys what is still queued, in any order of events:
// a unit that only reaches the idle queue once another is destroyed; and
// the exit's finish stops a facade whose opening still runs and gives back
// the last use as it ends, and destroys it.
using FacadeEndTest = AppTest;

TEST_F(FacadeEndTest, DestroyInstanceDestroysWhatDestroyingAQueuedUnitQueuesInTurn) {
  auto* fcd = new mmntest::TestFcd;
  NODE node(NODETYPE::RESULTSET);
  node.AcquireFcd(fcd);
  NODE* held = m_app->AcquireNode(node, nullptr);
  node.ReleaseFcd();
  ASSERT_EQ(m_app->GetFcdUseCount(fcd), 1);
  // The node's unit is destroyed on an idle pass; only then is the facade,
  // whose last use the node held, queued: nobody pumps here.
  m_app->ReleaseNodeQueued(held);
  COstrelAppFcd::DestroyInstance();
  EXPECT_EQ(mmntest::TestFcd::s_nDestroyed.load(), 1);
  EXPECT_FALSE(COstrelAppFcd::Exists());
}

// Opens on a thread of its own, as a root's facade does: the thread holds a
// use until stopped, gives it back as its last act and only then is over.
class OpeningFcd : public mmntest::TestFcd {
 public:
  OpeningFcd() {
    COstrelAppFcd::Get()->AcquireFcd(this);
    m_thread = std::thread([this] {
      m_stop.Wait();
      COstrelAppFcd::Get()->ReleaseFcd(this);
      m_bRunning = false;
    });
  }
  ~OpeningFcd() override { Join(); }
  bool IsOpening() const override { return m_bRunning; }
  void StopOpen() override { m_stop.Open(); }
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }
  std::atomic<bool> m_bRunning{true};
  Gate m_stop;
  std::thread m_thread;
};

TEST_F(FacadeEndTest, FinishClosesStopsAnOpeningStillRunningAndDestroysItsFacade) {
  auto* fcd = new OpeningFcd;
  NODE root(NODETYPE::COMPARISON_ROOT);
  root.AcquireFcd(fcd);
  // The root lets go while its opening runs: the opening's use is the last.
  root.ReleaseFcd();
  ASSERT_TRUE(m_app->IsCmpRootOpening());
  m_app->FinishCloses();
  EXPECT_EQ(mmntest::TestFcd::s_nDestroyed.load(), 1);
  EXPECT_FALSE(m_app->IsCmpRootOpening());
  EXPECT_EQ(m_app->GetOpenCmpRootCount(), 0u);
}

}  // namespace
