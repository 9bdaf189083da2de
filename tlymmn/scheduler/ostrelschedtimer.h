// The waitable timer of an armed schedule: signalled once the scheduler's
// clock reaches the due time; a successful wait takes the signal (auto
// reset). The schedule thread sets the next due time itself after each
// wake-up, from the local calendar.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/waitable.h"

class IOstrelSchedClock;

class COstrelSchedTimer : public plt::Waitable {
 public:
  explicit COstrelSchedTimer(const IOstrelSchedClock& clock) : m_clock(clock) {}
  void Set(int64_t due);
  void Cancel();
  bool IsArmed() const { return m_bArmed.load(); }
  int64_t GetDue() const { return m_tmDue.load(); }
  // How long a wait may last before the clock is looked at again.
  uint32_t WaitMs() const;

  // A clock that moves by itself only when told calls this after a move.
  static void OnClockChanged();

 protected:
  bool IsSignaledLocked() const override;
  void ConsumeLocked() override { m_bArmed = false; }

 private:
  const IOstrelSchedClock& m_clock;
  std::atomic<bool> m_bArmed{false};
  std::atomic<int64_t> m_tmDue{0};
};
