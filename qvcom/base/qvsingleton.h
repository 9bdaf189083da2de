// One process-wide instance of T, made on first use and destroyed on request.
// Get, Exists and Destroy may be called from any thread; Destroy deletes the
// instance outside the lock, so its destructor may itself ask Exists. T keeps
// its constructor private and names CQVSingleton<T> a friend.
#pragma once

#include <mutex>

template <class T>
class CQVSingleton {
 public:
  static T* Get() {
    std::lock_guard g(s_lock);
    if (!s_pInstance) s_pInstance = new T;
    return s_pInstance;
  }

  static void Destroy() {
    T* p;
    {
      std::lock_guard g(s_lock);
      p = s_pInstance;
      s_pInstance = nullptr;
    }
    delete p;
  }

  static bool Exists() {
    std::lock_guard g(s_lock);
    return s_pInstance != nullptr;
  }

 private:
  static inline std::mutex s_lock;
  static inline T* s_pInstance = nullptr;
};
