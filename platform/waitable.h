// Waitable objects: events, semaphores and waits on several of them at once,
// with time-outs. Every waitable shares one process-wide lock, which keeps
// wait-any and wait-all simple and correct; each waiting thread has its own
// condition, and a signal wakes only the threads waiting for that object
// (locks built on semaphores are released often, with many threads waiting
// for other things).
//
// Wait results follow the numbering callers already expect: the index of the
// object that ended the wait (0 .. n-1), WaitTimeout, or WaitFailed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plt {

constexpr uint32_t Infinite = 0xFFFFFFFFu;   // no time-out
constexpr uint32_t WaitTimeout = 258;        // the time-out passed first
constexpr uint32_t WaitFailed = 0xFFFFFFFFu;  // bad arguments (a null object)

// Milliseconds of the steady clock since an arbitrary start; never goes back.
uint64_t GetTickCount64();

class Waitable {
 public:
  Waitable() = default;
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;
  virtual ~Waitable() = default;

  // Waits for this object alone: 0 when signalled, WaitTimeout otherwise.
  uint32_t Wait(uint32_t timeoutMs = Infinite);

 protected:
  friend struct WaitAccess;
  // Both run under the shared wait lock.
  virtual bool IsSignaledLocked() const = 0;
  // Takes the signal when a wait succeeds (auto-reset events, semaphores).
  virtual void ConsumeLocked() {}
  // Wakes every waiter; call after changing state under the lock (it takes
  // the lock itself).
  static void NotifyAll();
};

// A kernel-style event: manual-reset events stay signalled until Reset;
// auto-reset events release one waiter and reset themselves.
class Event : public Waitable {
 public:
  explicit Event(bool manualReset = true, bool initialState = false);
  void Set();
  void Reset();
  // Tests the state without taking it (a wait of 0 ms on a manual event).
  bool IsSet() const;
  bool IsManualReset() const { return m_bManual; }

 protected:
  bool IsSignaledLocked() const override { return m_bState; }
  void ConsumeLocked() override {
    if (!m_bManual) m_bState = false;
  }

 private:
  const bool m_bManual;
  bool m_bState;
};
using EventPtr = std::shared_ptr<Event>;

// A counting semaphore; each successful wait takes one unit.
class Semaphore : public Waitable {
 public:
  Semaphore(int32_t initial, int32_t maximum);
  // Adds count units; false (and nothing added) when the maximum would be passed.
  bool Release(int32_t count = 1, int32_t* previous = nullptr);

 protected:
  bool IsSignaledLocked() const override { return m_nCount > 0; }
  void ConsumeLocked() override { --m_nCount; }

 private:
  int32_t m_nCount;
  const int32_t m_nMax;
};

// Waits until one of the objects is signalled; returns its index (the lowest
// when several are). Only that object's signal is taken.
uint32_t WaitAny(const std::vector<Waitable*>& objs, uint32_t timeoutMs = Infinite);
// Waits until all objects are signalled at once; returns 0, and takes every signal.
uint32_t WaitAll(const std::vector<Waitable*>& objs, uint32_t timeoutMs = Infinite);

// Used by the message queue so that a wait can also end on a posted message:
// `extra` is tested under the wait lock after the objects; when it answers
// true the result is objs.size().
struct WaitExtra {
  virtual ~WaitExtra() = default;
  virtual bool ReadyLocked() const = 0;
};
uint32_t WaitAnyOr(const std::vector<Waitable*>& objs, const WaitExtra& extra, uint32_t timeoutMs);
// The shared wait lock, for state that waits must test together with objects.
class WaitLock {
 public:
  WaitLock();
  ~WaitLock();
  WaitLock(const WaitLock&) = delete;
  WaitLock& operator=(const WaitLock&) = delete;
  // Wakes every waiter once the lock is released.
  void NotifyAll();

 private:
  bool m_bNotify = false;
};

}  // namespace plt
