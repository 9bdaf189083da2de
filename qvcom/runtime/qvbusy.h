// Watches a long loop on the user-interface thread and switches the
// application to its busy state (wait cursor) once a delay has passed.
#pragma once

#include <cstdint>
#include <functional>

class CQVBusy {
 public:
  explicit CQVBusy(std::function<void()> callback = {}, uint64_t delayMs = 1000);
  CQVBusy(const CQVBusy&) = delete;
  CQVBusy& operator=(const CQVBusy&) = delete;
  // Leaves the busy state on: the application ends it when idle.
  ~CQVBusy() = default;

  // Call once per item of the loop.
  void Check() const;
  bool IsBusy() const { return m_bBusy; }
  // Whether more than `ms` have passed since the busy state began.
  bool ElapsedTimeCheck(uint32_t ms) const;

 private:
  uint64_t m_nDelay;
  uint64_t m_nStart;
  mutable uint64_t m_nBusyTick;
  mutable bool m_bBusy = false;
  std::function<void()> m_callback;
};
