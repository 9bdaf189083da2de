#pragma once
// A scheduler clock that stands still until the test moves it: a due time is
// reached when the test says so, not when the wall clock gets there.
#include <atomic>
#include <cstdint>

#include "platform/waitable.h"
#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelschedtimer.h"

namespace tlytest {

class StandingSchedClock : public IOstrelSchedClock {
 public:
  explicit StandingSchedClock(int64_t now = 0) : m_now(now) {}
  int64_t Now() const override { return m_now.load(); }
  // Only SetNow moves this clock, and it wakes the waiters itself.
  uint32_t WaitMs(int64_t) const override { return plt::Infinite; }
  void SetNow(int64_t t) {
    m_now = t;
    COstrelSchedTimer::OnClockChanged();
  }

 private:
  std::atomic<int64_t> m_now;
};

}  // namespace tlytest
