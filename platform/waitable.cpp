#include "platform/waitable.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace plt {
namespace {
// Never destroyed: a thread still waiting when the process exits (a pool's
// idle-connection closer, say) would otherwise make the exit wait on the
// lock's destruction for ever.
std::mutex& Mutex() {
  static auto* m = new std::mutex;
  return *m;
}

// A thread inside a wait: the objects it waits for and its own condition.
// A signal wakes only the waiters of that object, so a busy lock does not
// wake every waiting thread of the process at each release. Waiters are
// linked, notified and unlinked under the shared lock only.
struct Waiter {
  std::condition_variable cv;
  const std::vector<Waitable*>* objs = nullptr;
  Waiter* prev = nullptr;
  Waiter* next = nullptr;
};
Waiter*& Waiters() {
  static Waiter* head = nullptr;
  return head;
}

class Registration {
 public:
  Registration(Waiter& w, const std::vector<Waitable*>& objs) : m_w(w) {
    m_w.objs = &objs;
    m_w.next = Waiters();
    if (m_w.next) m_w.next->prev = &m_w;
    Waiters() = &m_w;
  }
  ~Registration() {
    if (m_w.prev)
      m_w.prev->next = m_w.next;
    else
      Waiters() = m_w.next;
    if (m_w.next) m_w.next->prev = m_w.prev;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  Waiter& m_w;
};

// Both run under the shared lock.
void WakeWaitersOf(const Waitable* obj) {
  for (Waiter* w = Waiters(); w; w = w->next)
    for (const Waitable* o : *w->objs)
      if (o == obj) {
        w->cv.notify_one();
        break;
      }
}
void WakeAllWaiters() {
  for (Waiter* w = Waiters(); w; w = w->next) w->cv.notify_one();
}

struct NoExtra : WaitExtra {
  bool ReadyLocked() const override { return false; }
};

template <class Ready>
bool WaitUntil(std::unique_lock<std::mutex>& lk, const std::vector<Waitable*>& objs, uint32_t timeoutMs,
               Ready ready) {
  if (ready()) return true;
  if (timeoutMs == 0) return false;
  Waiter self;
  Registration reg(self, objs);
  if (timeoutMs == Infinite) {
    self.cv.wait(lk, ready);
    return true;
  }
  return self.cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), ready);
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

void Waitable::NotifyAll() {
  std::lock_guard g(Mutex());
  WakeAllWaiters();
}

uint32_t Waitable::Wait(uint32_t timeoutMs) { return WaitAny({this}, timeoutMs); }

Event::Event(bool manualReset, bool initialState) : m_bManual(manualReset), m_bState(initialState) {}

void Event::Set() {
  std::lock_guard g(Mutex());
  m_bState = true;
  WakeWaitersOf(this);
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
    WakeWaitersOf(this);
  }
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
  if (!WaitUntil(lk, objs, timeoutMs, ready)) return WaitTimeout;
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
  if (!WaitUntil(lk, objs, timeoutMs, ready)) return WaitTimeout;
  for (auto* w : objs) WaitAccess::Consume(w);
  return 0;
}

WaitLock::WaitLock() { Mutex().lock(); }
WaitLock::~WaitLock() {
  // Waiters leave the list only under the lock: each is still there to wake.
  if (m_bNotify) WakeAllWaiters();
  Mutex().unlock();
}
void WaitLock::NotifyAll() { m_bNotify = true; }

}  // namespace plt
