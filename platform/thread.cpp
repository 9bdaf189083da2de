#include "platform/thread.h"

#include <vector>

namespace plt {
namespace {
thread_local Thread* t_pCurrent = nullptr;

std::mutex g_uiLock;
std::thread::id g_uiThread = std::this_thread::get_id();

// Finished auto-delete threads wait here to be joined: a thread cannot join
// itself, and detaching would let it outlive the process's statics.
struct Reaper {
  std::mutex lock;
  std::vector<std::thread> done;
  ~Reaper() { Join(); }
  void Join() {
    std::vector<std::thread> v;
    {
      std::lock_guard g(lock);
      v.swap(done);
    }
    for (auto& t : v)
      if (t.joinable()) t.join();
  }
};
Reaper& GetReaper() {
  static Reaper r;
  return r;
}
// Make sure the reaper outlives every thread started after load.
[[maybe_unused]] Reaper& g_reaperInit = GetReaper();
}  // namespace

void SetUIThread() {
  std::lock_guard g(g_uiLock);
  g_uiThread = std::this_thread::get_id();
}

bool IsUIThread() {
  std::lock_guard g(g_uiLock);
  return g_uiThread == std::this_thread::get_id();
}

void ReapThreads() { GetReaper().Join(); }

Thread::Thread(Proc proc, void* param) : m_pfnProc(proc), m_pParam(param) {}

Thread::~Thread() {
  // An auto-delete thread has handed its std::thread to the reaper before it
  // deletes itself, so only threads of other owners are joined here.
  Join();
}

Thread* Thread::Current() { return t_pCurrent; }

uint32_t Thread::Run() { return m_pfnProc ? m_pfnProc(m_pParam) : 0; }

void Thread::Entry(Thread* self, EventPtr handle, EventPtr resume) {
  if (resume) resume->Wait();
  if (self->m_bAbandoned) {
    handle->Set();
    return;
  }
  t_pCurrent = self;
  uint32_t rc = self->Run();
  t_pCurrent = nullptr;
  self->m_nExitCode = rc;
  if (self->m_bAutoDelete) {
    {
      std::lock_guard g(self->m_lock);
      std::lock_guard g2(GetReaper().lock);
      GetReaper().done.push_back(std::move(self->m_thread));
    }
    handle->Set();
    delete self;
    return;
  }
  handle->Set();
}

bool Thread::Create(bool suspended) {
  ReapThreads();
  std::lock_guard g(m_lock);
  if (m_hThread && !m_hThread->IsSet()) return false;
  if (m_thread.joinable()) m_thread.join();
  auto handle = std::make_shared<Event>(true, false);
  m_hResume = suspended ? std::make_shared<Event>(true, false) : nullptr;
  try {
    m_thread = std::thread(&Thread::Entry, this, handle, m_hResume);
  } catch (...) {
    return false;
  }
  m_hThread = std::move(handle);
  return true;
}

void Thread::Resume() {
  EventPtr r;
  {
    std::lock_guard g(m_lock);
    r = m_hResume;
  }
  if (r) r->Set();
}

EventPtr Thread::GetHandle() const {
  std::lock_guard g(m_lock);
  return m_hThread;
}

bool Thread::IsRunning() const {
  EventPtr h = GetHandle();
  return h && !h->IsSet();
}

std::thread::id Thread::GetThreadId() const {
  std::lock_guard g(m_lock);
  return m_thread.get_id();
}

void Thread::Join() {
  std::thread t;
  EventPtr resume;
  {
    std::lock_guard g(m_lock);
    if (m_thread.get_id() == std::this_thread::get_id()) {
      // A thread deleting its own object: the reaper joins it once it is out.
      std::lock_guard g2(GetReaper().lock);
      GetReaper().done.push_back(std::move(m_thread));
      return;
    }
    t = std::move(m_thread);
    resume = m_hResume;
  }
  if (resume && !resume->IsSet()) {
    m_bAbandoned = true;
    resume->Set();
  }
  if (t.joinable()) t.join();
}

void Thread::Detach() {
  std::thread t;
  {
    std::lock_guard g(m_lock);
    if (m_hThread && !m_hThread->IsSet()) return;
    t = std::move(m_thread);
    m_hThread.reset();
    m_hResume.reset();
  }
  if (t.joinable()) t.join();
}

}  // namespace plt
