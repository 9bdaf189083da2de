// Start and stop ticks of a task (milliseconds of the steady clock) and the
// time between them. All ones: not started / still running.
#pragma once

#include <cstdint>

class IQVElapsedTime {
 public:
  static constexpr uint64_t Unset = ~uint64_t(0);

  IQVElapsedTime() = default;
  IQVElapsedTime(const IQVElapsedTime&) = default;
  IQVElapsedTime& operator=(const IQVElapsedTime&) = default;
  virtual ~IQVElapsedTime() = default;

  uint64_t GetStartTick() const;
  void SetStartTick(uint64_t tick = Unset);
  void SetStopTick();
  void ClearElapsedTime() { m_nStart = m_nStop = Unset; }
  uint64_t GetElapsedTick() const;
  // Whole seconds; 0xFFFFFFFF when not started.
  uint32_t GetElapsedTime() const;

 private:
  uint64_t m_nStart = Unset;
  uint64_t m_nStop = Unset;
};
