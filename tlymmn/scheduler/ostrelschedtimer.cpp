/*
 * Keeps one due time against the scheduler's clock and wakes waiters when either of them is moved.
 */
#include "tlymmn/scheduler/ostrelschedtimer.h"

#include "tlymmn/scheduler/ostrelschedclock.h"

void COstrelSchedTimer::Set(int64_t due) {
  plt::WaitLock lock;
  m_tmDue = due;
  m_bArmed = true;
  // Waiters already asleep took their timeout from the old state, so they must look again.
  lock.NotifyAll();
}

void COstrelSchedTimer::Cancel() {
  plt::WaitLock lock;
  m_bArmed = false;
}

uint32_t COstrelSchedTimer::WaitMs() const { return m_bArmed ? m_clock.WaitMs(m_tmDue) : plt::Infinite; }

bool COstrelSchedTimer::IsSignaledLocked() const { return m_bArmed && m_clock.Now() >= m_tmDue; }

void COstrelSchedTimer::OnClockChanged() {
  plt::WaitLock lock;
  lock.NotifyAll();
}
