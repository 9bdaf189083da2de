#include "qvcom/runtime/qvlock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"
#include "qvcom/report/qvnotifyholder.h"

using namespace std::chrono_literals;

namespace {

TEST(Lock, NestedReadsHoldOneUnit) {
  CQVLock lock;
  EXPECT_EQ(lock.GetReaderUnits(), 128);
  EXPECT_TRUE(lock.IsWriteLockAvailable());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(lock.AcquireReadLock());
  EXPECT_EQ(lock.CountFreeUnits(), 127);
  lock.ReleaseReadLock();
  lock.ReleaseReadLock();
  EXPECT_EQ(lock.CountFreeUnits(), 127);
  lock.ReleaseReadLock();
  EXPECT_EQ(lock.CountFreeUnits(), 128);
  EXPECT_EQ(lock.GetHolderCount(), 0u);
  lock.ReleaseReadLock();  // nothing to release: no effect
  EXPECT_EQ(lock.CountFreeUnits(), 128);
}

TEST(Lock, ReadInsideWriteIsLogical) {
  CQVLock lock(4);
  ASSERT_TRUE(lock.AcquireWriteLock());
  ASSERT_TRUE(lock.AcquireWriteLock());  // re-entry
  EXPECT_EQ(lock.CountFreeUnits(), 0);
  ASSERT_TRUE(lock.AcquireReadLock(0));
  lock.ReleaseReadLock();
  EXPECT_EQ(lock.GetWriteCount(), 2u);
  lock.ReleaseWriteLock();
  EXPECT_EQ(lock.CountFreeUnits(), 0);
  lock.ReleaseWriteLock();
  EXPECT_EQ(lock.CountFreeUnits(), 4);
  EXPECT_EQ(lock.GetHolderCount(), 0u);
}

TEST(Lock, UpgradeFromReadTakesEveryUnit) {
  CQVLock lock(8);
  ASSERT_TRUE(lock.AcquireReadLock());
  EXPECT_TRUE(lock.IsWriteLockAvailable());  // the only reader
  ASSERT_TRUE(lock.AcquireWriteLock());
  EXPECT_EQ(lock.CountFreeUnits(), 0);
  EXPECT_TRUE(lock.IsWriteLockAvailable());
  lock.ReleaseWriteLock();
  EXPECT_EQ(lock.CountFreeUnits(), 7);
  lock.ReleaseReadLock();
  EXPECT_EQ(lock.CountFreeUnits(), 8);
  EXPECT_EQ(lock.GetHolderCount(), 0u);
}

TEST(Lock, ReleasesOutOfOrderKeepOthersOut) {
  CQVLock lock(4);
  // Read, then write, then the read ends first: still exclusive.
  ASSERT_TRUE(lock.AcquireReadLock());
  ASSERT_TRUE(lock.AcquireWriteLock());
  lock.ReleaseReadLock();
  EXPECT_FALSE(std::async(std::launch::async, [&] { return lock.AcquireReadLock(0); }).get());
  lock.ReleaseWriteLock();
  EXPECT_EQ(lock.CountFreeUnits(), 4);
  // Write, then read, then the write ends first: the read keeps a unit.
  ASSERT_TRUE(lock.AcquireWriteLock());
  ASSERT_TRUE(lock.AcquireReadLock());
  lock.ReleaseWriteLock();
  EXPECT_EQ(lock.CountFreeUnits(), 3);
  EXPECT_FALSE(std::async(std::launch::async, [&] { return lock.AcquireWriteLock(0); }).get());
  lock.ReleaseReadLock();
  EXPECT_EQ(lock.CountFreeUnits(), 4);
  EXPECT_EQ(lock.GetHolderCount(), 0u);
}

TEST(Lock, TryWriteGivesBackWhatItTook) {
  CQVLock lock;
  std::promise<void> held, leave;
  auto reader = std::async(std::launch::async, [&] {
    lock.AcquireReadLock();
    held.set_value();
    leave.get_future().wait();
    lock.ReleaseReadLock();
  });
  held.get_future().wait();
  EXPECT_FALSE(lock.IsWriteLockAvailable());
  EXPECT_FALSE(lock.AcquireWriteLock(0));
  EXPECT_EQ(lock.CountFreeUnits(), 127);  // the units taken were given back
  EXPECT_EQ(lock.GetHolderCount(), 1u);
  // The gate was freed: a write with a time-out gets in once the reader leaves.
  auto writer = std::async(std::launch::async, [&] {
    bool ok = lock.AcquireWriteLock(5000);
    if (ok) lock.ReleaseWriteLock();
    return ok;
  });
  // The writer has passed the gate once it is listed as a holder; it then
  // waits for the reader's unit. The lock offers no event for that step.
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (lock.GetHolderCount() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  EXPECT_EQ(lock.GetHolderCount(), 2u);
  leave.set_value();
  EXPECT_TRUE(writer.get());
  reader.get();
  EXPECT_EQ(lock.CountFreeUnits(), 128);
}

TEST(Lock, TimeOutsChangeNothing) {
  CQVLock lock(2);
  std::promise<void> held, leave;
  auto writer = std::async(std::launch::async, [&] {
    lock.AcquireWriteLock();
    held.set_value();
    leave.get_future().wait();
    lock.ReleaseWriteLock();
  });
  held.get_future().wait();
  EXPECT_FALSE(lock.AcquireReadLock(30));
  EXPECT_FALSE(lock.AcquireWriteLock(30));
  EXPECT_EQ(lock.GetHolderCount(), 1u);
  leave.set_value();
  writer.get();
  EXPECT_TRUE(lock.AcquireReadLock(1000));
  lock.ReleaseReadLock();
  EXPECT_EQ(lock.CountFreeUnits(), 2);
}

// Two readers that both ask for the write lock without a time-out must both
// get it in turn instead of waiting for each other for ever.
TEST(Lock, TwoUpgradingReadersDoNotDeadlock) {
  for (int round = 0; round < 20; ++round) {
    CQVLock lock(16);
    std::atomic<int> reading{0}, writers{0}, maxWriters{0};
    auto upgrader = [&] {
      lock.AcquireReadLock();
      ++reading;
      while (reading < 2) std::this_thread::yield();
      lock.AcquireWriteLock();
      int w = ++writers;
      maxWriters = std::max(maxWriters.load(), w);
      // While one holds it, no other thread can take it.
      EXPECT_FALSE(std::async(std::launch::async, [&] { return lock.AcquireWriteLock(0); }).get());
      --writers;
      lock.ReleaseWriteLock();
      lock.ReleaseReadLock();
    };
    auto a = std::async(std::launch::async, upgrader);
    auto b = std::async(std::launch::async, upgrader);
    ASSERT_EQ(a.wait_for(10s), std::future_status::ready) << "round " << round;
    ASSERT_EQ(b.wait_for(10s), std::future_status::ready) << "round " << round;
    EXPECT_EQ(maxWriters.load(), 1);
    EXPECT_EQ(lock.CountFreeUnits(), 16);
    EXPECT_EQ(lock.GetHolderCount(), 0u);
  }
}

TEST(Lock, ManyReadersOneWriterUnderContention) {
  CQVLock lock(8);
  std::atomic<int> readers{0}, writers{0};
  std::atomic<bool> bad{false};
  int64_t shared = 0;  // written only under the write lock
  auto reader = [&] {
    for (int i = 0; i < 300; ++i) {
      lock.AcquireReadLock();
      lock.AcquireReadLock();  // nested
      ++readers;
      if (writers != 0) bad = true;
      int64_t seen = shared;
      if (seen % 2 != 0) bad = true;  // a half-done write
      --readers;
      lock.ReleaseReadLock();
      lock.ReleaseReadLock();
    }
  };
  auto writer = [&] {
    for (int i = 0; i < 200; ++i) {
      lock.AcquireWriteLock();
      ++writers;
      if (readers != 0 || writers != 1) bad = true;
      ++shared;
      lock.AcquireReadLock();  // a read inside the write lock
      ++shared;
      lock.ReleaseReadLock();
      --writers;
      lock.ReleaseWriteLock();
    }
  };
  std::vector<std::thread> ts;
  for (int i = 0; i < 6; ++i) ts.emplace_back(reader);
  ts.emplace_back(writer);
  ts.emplace_back(writer);
  for (auto& t : ts) t.join();
  EXPECT_FALSE(bad);
  EXPECT_EQ(shared, 800);
  EXPECT_EQ(lock.CountFreeUnits(), 8);
  EXPECT_EQ(lock.GetHolderCount(), 0u);
}

// A window of the test thread that counts what it is given.
class CountingWindow : public plt::Window {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    if (msg.message == 0x83E8) {
      ++m_nWaitRange;
      IQVNotifyHolder::HandlerEnd(msg);
    } else {
      ++m_nOther;
    }
    return 0;
  }
  std::atomic<int> m_nWaitRange{0}, m_nOther{0};
};

// The user-interface thread waits for the write lock while a worker that
// holds a read lock waits for the user-interface thread to handle its posted
// message: the wait dispatches that message, and only messages of the range.
TEST(Lock, UIThreadDispatchesPostedMessagesWhileWaiting) {
  CQVLock lock;
  CountingWindow wnd;
  // The worker waits for its message's acknowledgement.
  auto postAndWait = [&wnd] {
    auto [ack, handled] = plt::Ack::Make();
    plt::PostMessage(plt::MakeMessage(wnd.GetSafeHwnd(), 0x83E8, plt::WaitArgs{0, std::move(ack)}));
    handled->Wait();
  };
  std::promise<void> reading;
  std::thread worker([&] {
    lock.AcquireReadLock();
    reading.set_value();
    plt::PostMessage(wnd.GetSafeHwnd(), 0x8000, 0, 0);  // outside the range: left queued
    postAndWait();
    lock.ReleaseReadLock();
  });
  reading.get_future().wait();
  ASSERT_TRUE(lock.AcquireWriteLock());
  EXPECT_EQ(wnd.m_nWaitRange, 1);
  EXPECT_EQ(wnd.m_nOther, 0);
  lock.ReleaseWriteLock();
  worker.join();

  // The same for a read that waits behind a writer.
  std::promise<void> writing;
  std::thread worker2([&] {
    lock.AcquireWriteLock();
    writing.set_value();
    postAndWait();
    lock.ReleaseWriteLock();
  });
  writing.get_future().wait();
  ASSERT_TRUE(lock.AcquireReadLock());
  EXPECT_EQ(wnd.m_nWaitRange, 2);
  lock.ReleaseReadLock();
  worker2.join();

  EXPECT_EQ(plt::ProcessMessageQueue(), 1u);  // the 0x8000 message waited for the plain loop
  EXPECT_EQ(wnd.m_nOther, 1);
}

}  // namespace
