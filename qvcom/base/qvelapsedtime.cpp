/*
 * Measures a task in ticks; until SetStopTick is called, the elapsed time keeps growing with the
 * clock.
 */
#include "qvcom/base/qvelapsedtime.h"

#include "platform/waitable.h"

uint64_t IQVElapsedTime::GetStartTick() const { return m_nStart == Unset ? plt::GetTickCount64() : m_nStart; }

void IQVElapsedTime::SetStartTick(uint64_t tick) {
  // A new start drops the old stop, otherwise the next reading would end at the previous run's
  // tick.
  m_nStop = Unset;
  m_nStart = tick == Unset ? plt::GetTickCount64() : tick;
}

void IQVElapsedTime::SetStopTick() { m_nStop = plt::GetTickCount64(); }

uint64_t IQVElapsedTime::GetElapsedTick() const {
  if (m_nStart == Unset) return Unset;
  uint64_t end = m_nStop == Unset ? plt::GetTickCount64() : m_nStop;
  return end >= m_nStart ? end - m_nStart : 0;
}

uint32_t IQVElapsedTime::GetElapsedTime() const {
  uint64_t t = GetElapsedTick();
  return t == Unset ? 0xFFFFFFFFu : uint32_t(t / 1000);
}
