/*
 * Stopping a side thread also cancels its store's execution, and waiting for its end repeats that
 * cancel.
 */
#include "tlymcmp/engine/cmpsidethread.h"

#include <algorithm>

#include "platform/msgqueue.h"

void CCmpSideThread::SignalStop() {
  CQVThread::SignalStop();
  if (m_pStore) m_pStore->CancelExecute();
}

void CCmpSideThread::WaitEnd() {
  // A thread waiting for its own end would never return.
  if (plt::Thread::Current() == this) return;
  plt::EventPtr end = GetHandle();
  if (!end) return;
  const bool worker = GetWorkerThread() != nullptr;
  // The first interval is short: a stop of a parent has cancelled nothing yet.
  constexpr uint32_t kFirstMs = 50, kLongestMs = 4000;
  // Slices run 50, 100, 200 up to 3200, then stay at 4000 ms.
  for (uint32_t slice = kFirstMs;; slice = std::min(slice * 2, kLongestMs)) {
    const uint32_t r = worker ? end->Wait(slice) : plt::MsgWaitForObject(*end, slice);
    if (r != plt::WaitTimeout) break;
    if (m_pStore && IsStopSignaled()) m_pStore->CancelExecute();
  }
  Join();
}
