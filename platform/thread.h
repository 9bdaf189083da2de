// Threads: a std::thread wrapped with what callers expect of a platform thread
// object: a procedure and parameter, a suspended start, a waitable handle that
// is signalled when the procedure has returned, an exit code, and an
// auto-delete switch. Threads are always joined, never killed: stopping one is
// cooperative (the owner signals, the procedure returns).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/waitable.h"

namespace plt {

class Thread {
 public:
  using Proc = uint32_t (*)(void* param);

  Thread(Proc proc, void* param);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // Joins the thread when it was started and has not been joined yet.
  virtual ~Thread();

  // Starts the operating-system thread; when suspended, the procedure waits
  // for Resume. False when a thread of this object is still running or the
  // thread cannot be created.
  bool Create(bool suspended);
  void Resume();

  // Signalled when the procedure has returned; null before the first Create.
  // Shared so that a waiter keeps it valid after the object lets it go.
  EventPtr GetHandle() const;
  bool HasThread() const { return GetHandle() != nullptr; }
  // True between Create and the end of the procedure.
  bool IsRunning() const;
  uint32_t GetExitCode() const { return m_nExitCode; }
  std::thread::id GetThreadId() const;

  // With auto-delete on, the object deletes itself when its procedure ends.
  void SetAutoDelete(bool on) { m_bAutoDelete = on; }
  bool GetAutoDelete() const { return m_bAutoDelete; }

  // Joins a thread whose procedure has ended and forgets its handle, so that
  // the object can be created again. Waiters that hold the old handle keep it.
  void Detach();
  // Waits for the thread to end and joins it (nothing when called on the
  // thread itself). Derived classes call it first in their destructor, so the
  // procedure never runs on a half-destroyed object.
  void Join();

  // The thread object whose procedure runs on the calling thread; null on
  // threads not started through this class.
  static Thread* Current();

 protected:
  // Runs on the new thread; the default calls the procedure with the parameter.
  virtual uint32_t Run();
  Proc m_pfnProc;
  void* m_pParam;

 private:
  static void Entry(Thread* self, EventPtr handle, EventPtr resume);
  mutable std::mutex m_lock;
  std::thread m_thread;
  EventPtr m_hThread;
  uint32_t m_nExitCode = 0;
  std::atomic<bool> m_bAutoDelete{false};
  // Set by the destructor of a thread never resumed: its procedure never runs.
  std::atomic<bool> m_bAbandoned{false};
  EventPtr m_hResume;
};

// The user-interface thread: the thread that loaded the platform library,
// unless the application names another with SetUIThread.
void SetUIThread();
bool IsUIThread();

// Joins the finished auto-delete threads (each handed over as it ended). Runs
// on every Create and at exit.
void ReapThreads();

}  // namespace plt
