// The item base: its set-node, filter and sort threads, its log routing and
// its heap.
#include <gtest/gtest.h>

#include <thread>

#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::Gate;
using mmntest::TestItem;

class ItemTest : public AppTest {};

TEST_F(ItemTest, SetNodeThreadForTheTargetedNodeStartsNothing) {
  NODE* node = m_app->AcquireNode(NODE(NODETYPE::RESULTSET), nullptr);
  NODE* other = m_app->AcquireNode(NODE(NODETYPE::RESULTSET), nullptr);
  Gate gate;
  {
    TestItem item(SYNCID::CMPQUERY_DATA);
    item.m_fnSet = [&](NODE* n, uint32_t) {
      gate.Wait();
      item.SetNode(n);
      return 0;
    };
    EXPECT_EQ(item.SetNodeThread(node, 0), 0);
    gate.WaitForWaiters(1);
    EXPECT_TRUE(item.IsSetActive());
    EXPECT_EQ(item.SetNodeThread(node, 0), 0);
    EXPECT_EQ(item.m_nSet.load(), 1);
    // Another node replaces the running thread: the new one waits for it.
    EXPECT_EQ(item.SetNodeThread(other, 0), 0);
    gate.Open();
    EXPECT_EQ(item.SetThreadWait(other, 0), 0);
    EXPECT_EQ(item.GetNode(), other);
    EXPECT_EQ(item.m_nSet.load(), 2);
    item.SetNode(nullptr);
  }
  node->Release(0);
  other->Release(0);
}

TEST_F(ItemTest, TwoQuickFiltersKeepTheFirstStartTickAndTheSecondWaitsForTheFirst) {
  Gate gate;
  // Declared before the item: the last filter may still be counting while
  // the item's destructor waits for it.
  std::atomic<int> running{0};
  TestItem item(SYNCID::CMPQUERY_DATA);
  item.m_fnFilter = [&](uint32_t flags) {
    if (!(flags & COstrelBase::FILTER_INTERRUPTED)) {
      ++running;
      gate.Wait();
    }
  };
  ASSERT_EQ(item.Filter(0), 0);
  gate.WaitForWaiters(1);
  item.SetStartTick(12345);  // a start no second run could set by accident
  ASSERT_EQ(item.Filter(0), 0);
  EXPECT_EQ(item.GetStartTick(), 12345u);
  gate.Open();
  for (uint64_t end = plt::GetTickCount64() + 10000; item.FilterFlags().size() < 2 || item.IsRowFilterRunning();) {
    ASSERT_LT(plt::GetTickCount64(), end);
    std::this_thread::yield();
  }
  EXPECT_EQ(item.FilterFlags(), (std::vector<uint32_t>{0, COstrelBase::FILTER_INTERRUPTED}));
  // A filter that interrupted nothing starts the clock again.
  ASSERT_EQ(item.Filter(0), 0);
  EXPECT_NE(item.GetStartTick(), 12345u);
}

TEST_F(ItemTest, FilterOnAWorkerRunsSynchronouslyOnThatThread) {
  TestItem item(SYNCID::CMPQUERY_DATA);
  std::thread::id worker;
  std::thread t([&] {
    worker = std::this_thread::get_id();
    EXPECT_EQ(item.Filter(3), 0);
    // The filter has run before Filter returned.
    EXPECT_EQ(item.FilterFlags().size(), 1u);
  });
  t.join();
  ASSERT_EQ(item.FilterThreads().size(), 1u);
  EXPECT_EQ(item.FilterThreads()[0], worker);
  EXPECT_EQ(item.FilterFlags()[0], 3u);
  EXPECT_FALSE(item.IsRowFilterRunning());
}

TEST_F(ItemTest, ASortStoppedBeforeItBeginsSkipsSortingAndTheItemJoinsItsThreadsWhenDestroyed) {
  Gate gate;
  auto* item = new TestItem(SYNCID::CMPQUERY_DATA);
  item->m_fnSort = [&] { gate.Wait(); };
  ASSERT_EQ(item->Sort(), 0);
  gate.WaitForWaiters(1);
  // The second waits for the first; the third stops the second before it
  // began, so the second ends without sorting.
  ASSERT_EQ(item->Sort(), 0);
  ASSERT_EQ(item->Sort(), 0);
  gate.Open();
  for (uint64_t end = plt::GetTickCount64() + 10000; item->m_nSort.load() < 2 || item->IsSortRunning();) {
    ASSERT_LT(plt::GetTickCount64(), end);
    std::this_thread::yield();
  }
  EXPECT_EQ(item->m_nSort.load(), 2);
  delete item;
  EXPECT_EQ(TestItem::s_nDestroyed.load(), 1);
}

TEST_F(ItemTest, DestroyingAnItemStopsItsRunningThreadsBeforeJoiningThem) {
  auto* item = new TestItem(SYNCID::CMPQUERY_DATA);
  Gate started;
  // A filter that runs until it is told to stop: without the stop the
  // destruction would wait for it for ever.
  item->m_fnFilter = [&](uint32_t) {
    started.Open();
    while (!CQVThread::GetWorkerThread()->IsStopSignaled()) std::this_thread::yield();
  };
  ASSERT_EQ(item->Filter(0), 0);
  started.Wait();
  EXPECT_TRUE(item->IsRowFilterRunning());
  delete item;
  EXPECT_EQ(TestItem::s_nDestroyed.load(), 1);
}

TEST_F(ItemTest, ThreadsThatCannotBeCreatedAreReportedAndChangeNothing) {
  tlytest::HubCapture hub;
  TestItem item(SYNCID::CMPQUERY_DATA);
  item.m_bFailThreads = true;
  struct {
    const char* what;
    std::function<int32_t()> start;
    const char* message;
  } cases[] = {
      {"set node", [&] { return item.SetNodeThread(nullptr, 0); }, "Failed to create set node thread"},
      {"set node wait", [&] { return item.SetThreadWait(nullptr, 0); }, "Failed to create set node thread"},
      {"filter", [&] { return item.Filter(0); }, "Failed to create filter thread"},
      {"sort", [&] { return item.Sort(); }, "Failed to create sort thread"},
  };
  for (auto& c : cases) {
    hub->Clear();
    EXPECT_EQ(c.start(), -1) << c.what;
    EXPECT_TRUE(hub->HasMsg(c.message)) << c.what;
  }
  EXPECT_FALSE(item.IsSetActive());
  EXPECT_FALSE(item.IsRowFilterRunning());
  EXPECT_FALSE(item.IsSortRunning());
  EXPECT_EQ(item.m_nSet.load(), 0);
}

TEST_F(ItemTest, ALogCallFromAWorkerThatLogsIntoTheItemDoesNotLoop) {
  TestItem item(SYNCID::CMPQUERY_DATA);
  tlytest::LogCapture workerSink;
  struct Args {
    TestItem* item;
    tlytest::LogCapture* sink;
    int32_t intoItem = 0;
    int32_t plain = 0;
  } args{&item, &workerSink};
  CQVThread worker(
      [](void* p) -> uint32_t {
        auto* a = static_cast<Args*>(p);
        CQVThread* self = CQVThread::GetWorkerThread();
        // Without a sink of its own the item passes the line to the worker.
        self->AddLog(a->sink);
        a->plain = a->item->Log(LOGTYPE::STATUS, "to the worker");
        // Once the worker logs into the item, the item answers 1 at once.
        self->RemoveLogs();
        self->AddLog(a->item);
        a->intoItem = a->item->Log(LOGTYPE::STATUS, "looping");
        return 0;
      },
      &args);
  ASSERT_TRUE(CreateThreadSuspend(&worker));
  worker.Resume();
  worker.GetHandle()->Wait();
  EXPECT_EQ(args.plain, 0);
  EXPECT_TRUE(workerSink.HasLog("to the worker"));
  EXPECT_EQ(args.intoItem, 1);
  EXPECT_FALSE(workerSink.HasLog("looping"));
  // On the user-interface thread an item without sinks takes nothing.
  EXPECT_EQ(item.Log(LOGTYPE::STATUS, "ui"), 1);
}

TEST_F(ItemTest, HeapStatusAndNodeBasics) {
  TestItem priv(SYNCID::CMPQUERY_DATA);  // a kind with a private heap
  EXPECT_TRUE(priv.UsePrivateHeap());
  EXPECT_EQ(priv.GetHeapPtr(), nullptr);
  EXPECT_FALSE(priv.DestroyHeap());
  EXPECT_NE(priv.GetHeap(), nullptr);
  EXPECT_TRUE(priv.DestroyHeap());
  TestItem plain(SYNCID::CMPQUERY_FCD);
  EXPECT_FALSE(plain.UsePrivateHeap());
  EXPECT_EQ(plain.GetHeapPtr(), CQVHeap::GetProcessHeap());
  std::string caption;
  EXPECT_STREQ(plain.GetStatusCaption(caption), BASE_STATUS::None.GetLabel());
  EXPECT_EQ(plain.GetPercentDone(), -2);
  plain.SetRowFilterMask(0x5);
  EXPECT_TRUE(plain.IsPartRowFilter(0x4));
  EXPECT_FALSE(plain.IsPartRowFilter(0x6));
  EXPECT_FALSE(plain.IsPartRowFilter(0));
  NODE* node = m_app->AcquireNode(NODE(NODETYPE::RESULTSET), nullptr);
  plain.SetNode(node);
  EXPECT_EQ(node->GetRefCount(), 2);
  plain.SetNode(node);
  EXPECT_EQ(node->GetRefCount(), 2);
  plain.SetNode(nullptr);
  EXPECT_EQ(node->GetRefCount(), 1);
  node->Release(0);
}

}  // namespace
