/*
 * Compares tick counts on each check and switches to busy at most once per object, as nothing here
 * clears the flag.
 */
#include "qvcom/runtime/qvbusy.h"

#include "platform/waitable.h"
#include "qvcom/runtime/qvappsite.h"

CQVBusy::CQVBusy(std::function<void()> callback, uint64_t delayMs)
    : m_nDelay(delayMs),
      m_nStart(plt::GetTickCount64()),
      m_nBusyTick(~uint64_t(0)),
      m_callback(callback ? std::move(callback) : [] {}) {}

void CQVBusy::Check() const {
  if (m_bBusy) return;
  if (plt::GetTickCount64() - m_nStart <= m_nDelay) return;
  m_nBusyTick = plt::GetTickCount64();
  CQVAppSite::SetBusy(true, 0);
  // Set before the callback, so a Check made from inside it returns at once.
  m_bBusy = true;
  m_callback();
}

bool CQVBusy::ElapsedTimeCheck(uint32_t ms) const {
  if (!m_bBusy) return false;
  return plt::GetTickCount64() - m_nBusyTick > ms;
}
