/*
 * Exercises events, semaphores, threads and arenas, mostly with real threads and short waits. A
 * wait of 0 serves as a probe: it reports the state at once, but a successful one also takes an
 * auto-reset signal or a semaphore count, so the order of the checks matters. The thread tests
 * synchronise on the handle, which is signalled once the procedure has returned. The arena tests
 * follow ownership and block counts, first on one thread, then with two threads sharing an arena.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/arena.h"
#include "platform/thread.h"
#include "platform/waitable.h"

using namespace plt;

TEST(Waitable, ManualEventStaysSetAutoEventReleasesOneWaiter) {
  Event manual(true, false), autoEv(false, true);
  EXPECT_EQ(manual.Wait(0), WaitTimeout);
  manual.Set();
  EXPECT_EQ(manual.Wait(0), 0u);
  EXPECT_EQ(manual.Wait(0), 0u);
  manual.Reset();
  EXPECT_FALSE(manual.IsSet());

  EXPECT_EQ(autoEv.Wait(0), 0u);
  EXPECT_EQ(autoEv.Wait(0), WaitTimeout);
}

TEST(Waitable, WaitAnyGivesTheLowestSignalledIndexAndTakesOnlyThatSignal) {
  Event a(false), b(false), c(false);
  b.Set();
  c.Set();
  // The objects are auto-reset: the first call takes b at index 1 and leaves c set, so the second
  // returns 2 and the third finds nothing.
  EXPECT_EQ(WaitAny({&a, &b, &c}, 0), 1u);
  EXPECT_EQ(WaitAny({&a, &b, &c}, 0), 2u);
  EXPECT_EQ(WaitAny({&a, &b, &c}, 10), WaitTimeout);
  EXPECT_EQ(WaitAny({&a, nullptr}, 0), WaitFailed);
}

TEST(Waitable, WaitAnyWakesWhenAnotherThreadSignals) {
  Event a, b;
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b.Set();
  });
  uint64_t start = GetTickCount64();
  EXPECT_EQ(WaitAny({&a, &b}), 1u);
  // Less than the 20 ms slept, because the other thread may start sleeping before the clock is
  // read here.
  EXPECT_GE(GetTickCount64() - start, 15u);
  t.join();
}

TEST(Waitable, WaitAllNeedsEveryObjectAtOnce) {
  Event a, b(false);
  a.Set();
  EXPECT_EQ(WaitAll({&a, &b}, 10), WaitTimeout);
  b.Set();
  EXPECT_EQ(WaitAll({&a, &b}, 0), 0u);
  EXPECT_TRUE(a.IsSet());   // manual stays
  EXPECT_FALSE(b.IsSet());  // auto taken
}

TEST(Waitable, SemaphoreCountsAndRefusesPastItsMaximum) {
  Semaphore s(1, 2);
  // The count goes from 1 to 2. The next release would pass the maximum and leaves the count at 2,
  // so exactly two waits succeed.
  EXPECT_TRUE(s.Release());
  EXPECT_FALSE(s.Release());
  EXPECT_EQ(s.Wait(0), 0u);
  EXPECT_EQ(s.Wait(0), 0u);
  EXPECT_EQ(s.Wait(0), WaitTimeout);
}

TEST(Waitable, ASignalWakesOnlyTheThreadsWaitingForItsObject) {
  // A lock released over and over elsewhere must not keep waking a thread
  // that waits for something else: the waiter's readiness is tested once per
  // wake, and the extra test counts those.
  struct Counting : WaitExtra {
    mutable std::atomic<int> tests{0};
    // Called under the shared lock, so it must not signal or wait on anything. Its constant false
    // means that only the event can end the wait.
    bool ReadyLocked() const override {
      ++tests;
      return false;
    }
  } extra;
  Event mine(true, false), other(false, false);
  Semaphore busy(0, 1000);
  std::thread waiter([&] { EXPECT_EQ(WaitAnyOr({&mine}, extra, Infinite), 0u); });
  while (extra.tests == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The readiness is tested more than once before the waiter sleeps; the pause lets those tests
  // finish before the count is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int before = extra.tests;
  for (int i = 0; i < 50; ++i) {
    other.Set();
    busy.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Waking on each of the 100 signals would add about 100 tests; the margin allows for a few
  // spurious wakes.
  EXPECT_LT(extra.tests - before, 5);
  // The semaphore still wakes its own waiter, and the event its own.
  std::thread taker([&] {
    // 50 releases from the loop above and one made below.
    for (int i = 0; i < 51; ++i) EXPECT_EQ(busy.Wait(), 0u);
  });
  busy.Release();
  taker.join();
  EXPECT_EQ(busy.Wait(0), WaitTimeout);
  mine.Set();
  waiter.join();
}

namespace {
uint32_t ReturnParam(void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }
uint32_t WaitOnEvent(void* p) {
  static_cast<Event*>(p)->Wait();
  return 7;
}
}  // namespace

TEST(PlatformThread, SuspendedThreadRunsOnlyAfterResumeAndSignalsItsHandle) {
  Event gate;
  Thread t(WaitOnEvent, &gate);
  EXPECT_FALSE(t.IsRunning());
  ASSERT_TRUE(t.Create(true));
  EXPECT_TRUE(t.IsRunning());
  EXPECT_FALSE(t.Create(false));  // still running
  EventPtr h = t.GetHandle();
  EXPECT_EQ(h->Wait(20), WaitTimeout);
  t.Resume();
  gate.Set();
  EXPECT_EQ(h->Wait(), 0u);
  EXPECT_FALSE(t.IsRunning());
  // The exit code is stored before the handle is set, so it can be read once the wait returns.
  EXPECT_EQ(t.GetExitCode(), 7u);
  // The object can be started again; the old handle stays signalled.
  t.Detach();
  EXPECT_FALSE(t.HasThread());
  // The gate is manual-reset and still set, so the second run ends without another signal.
  ASSERT_TRUE(t.Create(false));
  EXPECT_EQ(t.GetHandle()->Wait(), 0u);
  EXPECT_TRUE(h->IsSet());
}

TEST(PlatformThread, ANeverResumedThreadIsJoinedWithoutRunning) {
  static bool ran = false;
  {
    Thread t([](void*) -> uint32_t { ran = true; return 0; }, nullptr);
    // Leaving the block destroys the suspended thread: the join marks it abandoned before resuming
    // it, so the entry returns without calling the procedure.
    ASSERT_TRUE(t.Create(true));
  }
  EXPECT_FALSE(ran);
}

TEST(PlatformThread, AutoDeleteThreadDeletesItselfAndIsJoined) {
  static std::atomic<int> destroyed;
  destroyed = 0;
  struct T : Thread {
    using Thread::Thread;
    ~T() override { ++destroyed; }
  };
  auto* t = new T(ReturnParam, reinterpret_cast<void*>(3));
  t->SetAutoDelete(true);
  ASSERT_TRUE(t->Create(true));
  // Taken while the thread is suspended: after Resume the object may delete itself at any moment,
  // and t must not be touched.
  EventPtr h = t->GetHandle();
  t->Resume();
  EXPECT_EQ(h->Wait(), 0u);
  // The handle is set before the object is deleted, so the wait alone does not prove the
  // destructor ran; joining the thread does.
  ReapThreads();
  EXPECT_EQ(destroyed.load(), 1);
}

TEST(PlatformThread, CurrentNamesTheObjectOnItsOwnThreadOnly) {
  // Neither null nor the object's address, so the check below passes only if the procedure stored
  // its own.
  static Thread* seen = reinterpret_cast<Thread*>(1);
  Thread t([](void*) -> uint32_t { seen = Thread::Current(); return 0; }, nullptr);
  ASSERT_TRUE(t.Create(false));
  t.GetHandle()->Wait();
  EXPECT_EQ(seen, &t);
  EXPECT_EQ(Thread::Current(), nullptr);
  EXPECT_TRUE(IsUIThread());
}

TEST(PlatformArena, FreesSingleBlocksAndDropsEverythingAtOnce) {
  Arena a;
  void* p = a.Alloc(16);
  void* q = a.Alloc(32, true);
  ASSERT_TRUE(p && q);
  EXPECT_EQ(static_cast<char*>(q)[31], 0);
  EXPECT_EQ(a.GetBlockCount(), 2u);
  EXPECT_TRUE(a.Free(p));
  EXPECT_FALSE(a.Free(p));
  int other;
  EXPECT_FALSE(a.Free(&other));
  q = a.ReAlloc(q, 4096);
  EXPECT_TRUE(a.Owns(q));
  a.Alloc(8);
  a.Clear();
  EXPECT_EQ(a.GetBlockCount(), 0u);
}

TEST(PlatformArena, ThreadsSharingOneArenaKeepEveryBlockAccounted) {
  // Two fetch threads allocate rows in one arena while a third frees some.
  Arena a;
  constexpr int kPerThread = 20000;
  std::vector<void*> kept[2];
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&a, &kept, t] {
      for (int i = 0; i < kPerThread; ++i) {
        void* p = a.Alloc(static_cast<size_t>(8 + i % 64));
        ASSERT_NE(p, nullptr);
        if (i % 2) {
          ASSERT_TRUE(a.Free(p));
        } else {
          kept[t].push_back(p);
        }
      }
    });
  for (auto& th : threads) th.join();
  // Each thread frees its odd rounds and keeps 10000 blocks, 20000 together.
  EXPECT_EQ(a.GetBlockCount(), static_cast<size_t>(kPerThread));
  // The result is stored back because a block may move when it grows.
  for (auto& v : kept)
    for (size_t i = 0; i < v.size(); i += 3) v[i] = a.ReAlloc(v[i], 300);
  for (auto& v : kept)
    for (void* p : v) EXPECT_TRUE(a.Owns(p));
  for (auto& v : kept)
    for (size_t i = 0; i < v.size(); i += 2) {
      EXPECT_TRUE(a.Free(v[i]));
      EXPECT_FALSE(a.Owns(v[i]));
    }
  // Freeing every second entry leaves 5000 of each 10000.
  EXPECT_EQ(a.GetBlockCount(), static_cast<size_t>(kPerThread / 2));
  Arena other;
  // Index 1 was skipped by the loop above, so this block is still live, but in the other arena.
  EXPECT_FALSE(other.Free(kept[0][1]));
  int foreign = 0;
  EXPECT_EQ(a.ReAlloc(&foreign, 10), nullptr);
}

TEST(PlatformArena, EachThreadHasItsOwnArena) {
  Arena* mine = GetThreadArena();
  EXPECT_EQ(mine, GetThreadArena());
  Arena* theirs = nullptr;
  std::thread t([&] {
    theirs = GetThreadArena();
    theirs->Alloc(100);  // freed with the thread
  });
  t.join();
  // Only the addresses are compared; the other arena went with its thread.
  EXPECT_NE(mine, theirs);
}
