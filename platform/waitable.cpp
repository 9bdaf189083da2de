#include "platform/waitable.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace plt {
namespace {
// Never destroyed: a thread still waiting when the process exits (a pool's
// idle-connection closer, say) would otherwise make the exit wait on the
// condition's destruction for ever.
std::mutex& Mutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::condition_variable& Cond() {
  static auto* c = new std::condition_variable;
  return *c;
}

struct NoExtra : WaitExtra {
  bool ReadyLocked() const override { return false; }
};

template <class Ready>
bool WaitUntil(std::unique_lock<std::mutex>& lk, uint32_t timeoutMs, Ready ready) {
  if (timeoutMs == Infinite) {
    Cond().wait(lk, ready);
    return true;
  }
  return Cond().wait_for(lk, std::chrono::milliseconds(timeoutMs), ready);
}
}  // namespace

struct WaitAccess {
  static bool Signaled(const Waitable* w) { return w->IsSignaledLocked(); }
  static void Consume(Waitable* w) { w->ConsumeLocked(); }
};

uint64_t GetTickCount64() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Waitable::NotifyAll() { Cond().notify_all(); }

uint32_t Waitable::Wait(uint32_t timeoutMs) { return WaitAny({this}, timeoutMs); }

Event::Event(bool manualReset, bool initialState) : m_bManual(manualReset), m_bState(initialState) {}

void Event::Set() {
  {
    std::lock_guard g(Mutex());
    m_bState = true;
  }
  NotifyAll();
}

void Event::Reset() {
  std::lock_guard g(Mutex());
  m_bState = false;
}

bool Event::IsSet() const {
  std::lock_guard g(Mutex());
  return m_bState;
}

Semaphore::Semaphore(int32_t initial, int32_t maximum) : m_nCount(initial), m_nMax(maximum) {}

bool Semaphore::Release(int32_t count, int32_t* previous) {
  {
    std::lock_guard g(Mutex());
    if (previous) *previous = m_nCount;
    if (count <= 0 || m_nCount > m_nMax - count) return false;
    m_nCount += count;
  }
  NotifyAll();
  return true;
}

uint32_t WaitAnyOr(const std::vector<Waitable*>& objs, const WaitExtra& extra, uint32_t timeoutMs) {
  for (auto* w : objs)
    if (!w) return WaitFailed;
  std::unique_lock lk(Mutex());
  uint32_t found = WaitTimeout;
  auto ready = [&] {
    for (size_t i = 0; i < objs.size(); ++i)
      if (WaitAccess::Signaled(objs[i])) {
        found = uint32_t(i);
        return true;
      }
    if (extra.ReadyLocked()) {
      found = uint32_t(objs.size());
      return true;
    }
    return false;
  };
  if (!WaitUntil(lk, timeoutMs, ready)) return WaitTimeout;
  if (found < objs.size()) WaitAccess::Consume(objs[found]);
  return found;
}

uint32_t WaitAny(const std::vector<Waitable*>& objs, uint32_t timeoutMs) {
  return WaitAnyOr(objs, NoExtra(), timeoutMs);
}

uint32_t WaitAll(const std::vector<Waitable*>& objs, uint32_t timeoutMs) {
  for (auto* w : objs)
    if (!w) return WaitFailed;
  std::unique_lock lk(Mutex());
  auto ready = [&] {
    for (auto* w : objs)
      if (!WaitAccess::Signaled(w)) return false;
    return true;
  };
  if (!WaitUntil(lk, timeoutMs, ready)) return WaitTimeout;
  for (auto* w : objs) WaitAccess::Consume(w);
  return 0;
}

WaitLock::WaitLock() { Mutex().lock(); }
WaitLock::~WaitLock() {
  Mutex().unlock();
  if (m_bNotify) Cond().notify_all();
}
void WaitLock::NotifyAll() { m_bNotify = true; }

}  // namespace plt
