/*
 * Checks progress counters, an elapsed-time clock and a delayed busy switch by driving each
 * through its public calls. The progress tests follow one done/total pair through unset, counting
 * and nested frames, where a push starts a fresh pair and a pop brings the outer one back. The
 * timing tests sleep for real, so their bounds leave slack. The busy test installs a process-wide
 * handler and has to remove it before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvbusy.h"
#include "qvcom/base/qvelapsedtime.h"
#include "qvcom/base/qvprogress.h"

namespace {
// Counts change callbacks; atomic because increments from several threads can reach the callback
// at once.
class Counted : public IQVProgress {
 public:
  std::atomic<int> changes{0};

 protected:
  void OnProgressChange() override { ++changes; }
};
constexpr uint64_t kUnset = IQVProgress::Unset;
}  // namespace

TEST(Progress, PercentDone) {
  Counted p;
  EXPECT_EQ(p.GetPercentDone(), -1);
  p.SetProgressNA();
  EXPECT_EQ(p.GetPercentDone(), -2);
  // Results above 100 are not clamped (3 of 2 gives 150). An unset done count gives -1, while a
  // zero total gives -2 instead of a division by zero.
  struct Case {
    uint64_t done, total;
    int32_t pct;
  } cases[] = {{1, 2, 50}, {3, 2, 150}, {1, 3, 33}, {0, 5, 0}, {kUnset, 5, -1}, {5, 0, -2}};
  for (const auto& c : cases) {
    p.SetDoneCount(c.done);
    p.SetTotalCount(c.total);
    EXPECT_EQ(p.GetPercentDone(), c.pct) << c.done << "/" << c.total;
  }
}

TEST(Progress, CountersStartFromUnsetAndNeverGoBelowZero) {
  Counted p;
  p.IncrementDoneCount();
  EXPECT_EQ(p.GetDoneCount(), 1u);
  p.IncrementTotalCount();
  EXPECT_EQ(p.GetTotalCount(), 1u);
  // The counter is unsigned, so a decrement at 0 must stay at 0 and not wrap to a huge value.
  p.SetDoneCount(0);
  p.DecrementDoneCount();
  EXPECT_EQ(p.GetDoneCount(), 0u);
  int before = p.changes;
  p.IncrementDoneCount(uint64_t(0));
  EXPECT_EQ(p.changes, before);  // nothing happened, nothing told
  p.IncrementDoneCount(uint64_t(5));
  EXPECT_EQ(p.GetDoneCount(), 5u);
  EXPECT_EQ(p.changes, before + 1);
  Counted q;
  q.IncrementDoneCount(uint64_t(4));
  EXPECT_EQ(q.GetDoneCount(), 4u);
}

TEST(Progress, NestedFrames) {
  Counted p;
  p.PushProgressInfo(10, 0);
  for (int i = 0; i < 3; ++i) p.IncrementDoneCount();
  p.PushProgressInfo(4, 0);
  p.IncrementDoneCount();
  // 1 of 4 is 25; the outer frame's 3 of 10 would give 30.
  EXPECT_EQ(p.GetPercentDone(), 25);  // the inner frame only
  p.PopProgressInfo();
  EXPECT_EQ(p.GetDoneCount(), 3u);
  EXPECT_EQ(p.GetTotalCount(), 10u);
  p.PopProgressInfo();
  EXPECT_EQ(p.GetDoneCount(), kUnset);
  EXPECT_EQ(p.GetTotalCount(), kUnset);
  // Two pushes and two pops still leave one frame, so a third pop is needed to empty the stack.
  EXPECT_EQ(p.GetFrameCount(), 1u);
  p.SetDoneCount(2);
  p.PopProgressInfo();
  EXPECT_EQ(p.GetFrameCount(), 0u);
  EXPECT_EQ(p.GetDoneCount(), 2u);  // an empty stack leaves the counters alone

  Counted r;
  r.PushProgressInfo(10, 0);
  r.IncrementDoneCount();
  r.PushProgressInfo(3, 0);
  // Replaces the inner frame without deepening the stack, so the single pop below lands on the
  // outer 1 of 10.
  r.PopPushProgressInfo(5, 0);
  EXPECT_EQ(r.GetDoneCount(), 0u);
  EXPECT_EQ(r.GetTotalCount(), 5u);
  r.PopProgressInfo();
  EXPECT_EQ(r.GetDoneCount(), 1u);
  EXPECT_EQ(r.GetTotalCount(), 10u);

  IQVProgress copy(r);
  EXPECT_EQ(copy.GetFrameCount(), r.GetFrameCount());
  r.Clear();
  EXPECT_EQ(r.GetFrameCount(), 0u);
  EXPECT_EQ(r.GetPercentDone(), -1);
}

TEST(Progress, ConcurrentIncrementsAreNotLost) {
  Counted p;
  p.SetDoneCount(0);
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) p.IQVProgress::IncrementDoneCount(uint64_t(1));
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(p.GetDoneCount(), 40000u);
}

TEST(ElapsedTime, StartStopAndUnset) {
  IQVElapsedTime t;
  EXPECT_EQ(t.GetElapsedTime(), 0xFFFFFFFFu);
  EXPECT_EQ(t.GetElapsedTick(), IQVElapsedTime::Unset);
  t.SetStartTick(1000);
  EXPECT_EQ(t.GetStartTick(), 1000u);
  t.SetStartTick();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  t.SetStopTick();
  uint64_t span = t.GetElapsedTick();
  EXPECT_GE(span, 15u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(t.GetElapsedTick(), span);  // stopped: no longer grows
  // This value uses a coarser unit than the tick, so a short span reads 0, which stays distinct
  // from the all-ones unset value.
  EXPECT_EQ(t.GetElapsedTime(), 0u);
  t.ClearElapsedTime();
  EXPECT_EQ(t.GetElapsedTime(), 0xFFFFFFFFu);
}

TEST(Busy, SwitchesTheApplicationOnceAfterTheDelay) {
  int busyCalls = 0, callbacks = 0;
  CQVAppSite::SetBusyHandler([&](bool busy, uint32_t flags) {
    EXPECT_TRUE(busy);
    EXPECT_EQ(flags, 0u);
    ++busyCalls;
    return true;
  });
  CQVBusy watcher([&] { ++callbacks; }, 50);
  watcher.Check();
  EXPECT_FALSE(watcher.IsBusy());
  // Even a limit of 0 fails while the watcher is not busy.
  EXPECT_FALSE(watcher.ElapsedTimeCheck(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(70));
  watcher.Check();
  watcher.Check();
  EXPECT_TRUE(watcher.IsBusy());
  EXPECT_EQ(busyCalls, 1);
  EXPECT_EQ(callbacks, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(watcher.ElapsedTimeCheck(1));
  EXPECT_FALSE(watcher.ElapsedTimeCheck(100000));
  // The handler captures this test's locals by reference, so it must not outlive them.
  CQVAppSite::SetBusyHandler(nullptr);
  CQVBusy quiet;  // default callback and delay
  quiet.Check();
  EXPECT_FALSE(quiet.IsBusy());
}
