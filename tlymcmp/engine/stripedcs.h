// A lock per key stripe: 128 critical sections, a key using the one of its
// value modulo 128. A stripe is made the first time a key needs it, under a
// guard, so that an owner with many rows but few locked ones pays for few.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>

#include "qvcom/report/qvmsg.h"

template <class CS = std::mutex>
class StripedCriticalSection {
 public:
  static constexpr uint32_t STRIPES = 128;
  using Factory = std::function<std::unique_ptr<CS>()>;

  explicit StripedCriticalSection(Factory make = [] { return std::make_unique<CS>(); }) : m_fnMake(std::move(make)) {}
  StripedCriticalSection(const StripedCriticalSection&) = delete;
  StripedCriticalSection& operator=(const StripedCriticalSection&) = delete;

  static uint32_t GetStripe(uint64_t key) { return static_cast<uint32_t>(key & (STRIPES - 1)); }
  // Enters the key's stripe; a stripe that cannot be made is reported and
  // not entered (false).
  bool Lock(uint64_t key) {
    CS* cs = InitStripe(GetStripe(key));
    if (!cs) return false;
    cs->lock();
    return true;
  }
  // Leaves the key's stripe when it was made.
  void Unlock(uint64_t key) {
    if (CS* cs = m_stripes[GetStripe(key)].load(std::memory_order_acquire)) cs->unlock();
  }
  // The stripe, made on first use: null when it could not be made.
  CS* InitStripe(uint32_t stripe) {
    stripe &= STRIPES - 1;
    if (CS* cs = m_stripes[stripe].load(std::memory_order_acquire)) return cs;
    std::lock_guard g(m_guard);
    if (CS* cs = m_stripes[stripe].load(std::memory_order_relaxed)) return cs;
    std::unique_ptr<CS> made;
    try {
      made = m_fnMake ? m_fnMake() : nullptr;
    } catch (const std::bad_alloc&) {
      made.reset();
    }
    if (!made) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to initialize striped critical section", "Lock", 0,
                                   "InitStripe", -1);
      return nullptr;
    }
    m_owned[stripe] = std::move(made);
    m_stripes[stripe].store(m_owned[stripe].get(), std::memory_order_release);
    return m_owned[stripe].get();
  }
  bool IsStripeInitialized(uint32_t stripe) const {
    return m_stripes[stripe & (STRIPES - 1)].load(std::memory_order_acquire) != nullptr;
  }
  uint32_t GetInitializedCount() const {
    uint32_t n = 0;
    for (const auto& s : m_stripes) n += s.load(std::memory_order_acquire) != nullptr;
    return n;
  }

 private:
  Factory m_fnMake;
  std::mutex m_guard;
  std::array<std::atomic<CS*>, STRIPES> m_stripes{};
  std::array<std::unique_ptr<CS>, STRIPES> m_owned;
};
