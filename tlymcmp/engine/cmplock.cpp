#include "tlymcmp/engine/cmplock.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

#ifndef NDEBUG
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif

// Per thread, how often each rank is held (locks of one rank on different
// comparisons count together: a thread never needs two of them).
thread_local uint16_t t_held[16];

std::mutex& HandlerLock() {
  static std::mutex m;
  return m;
}
CCmpLock::Handler& HandlerSlot() {
  static CCmpLock::Handler h;
  return h;
}

void Report(int held, int wanted) {
  CCmpLock::Handler h;
  {
    std::lock_guard g(HandlerLock());
    h = HandlerSlot();
  }
  if (h) {
    h(held, wanted);
    return;
  }
  std::fprintf(stderr, "comparison lock %d taken while holding %d\n", wanted, held);
  std::abort();
}

}  // namespace

void CCmpLock::SetOrderHandler(Handler h) {
  std::lock_guard g(HandlerLock());
  HandlerSlot() = std::move(h);
}

bool CCmpLock::IsOrderChecked() { return kChecked; }

void CCmpLock::lock() {
  if (kChecked && !t_held[m_nRank]) {
    for (int r = 15; r > m_nRank; --r)
      if (t_held[r]) {
        Report(r, m_nRank);
        break;
      }
  }
  m_lock.lock();
  Entered();
}

bool CCmpLock::try_lock() {
  // A try never waits, so it cannot close a cycle: no order check.
  if (!m_lock.try_lock()) return false;
  Entered();
  return true;
}

void CCmpLock::unlock() {
  if (kChecked && t_held[m_nRank]) --t_held[m_nRank];
  m_lock.unlock();
}

void CCmpLock::Entered() {
  if (kChecked) ++t_held[m_nRank];
}
