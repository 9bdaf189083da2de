/*
 * Keeps the process-wide registrations in file-level variables and passes calls on to them. The
 * prompt and progress pointers are plain atomics with no lifetime protection. The frame has its
 * own lock and a count of MainFrameRef users, and replacing it waits for that count to reach zero.
 * The handlers share a second lock, held just to copy, test or replace them.
 */
#include "qvcom/runtime/qvappsite.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/thread.h"
#include "qvcom/base/qvprompt.h"

namespace {
std::atomic<IQVPrompt*> g_pPrompt{nullptr};
std::mutex g_frameLock;
std::condition_variable g_frameIdle;
IQVNotifyHolder* g_pFrame = nullptr;
int g_nFrameUsers = 0;
std::mutex g_busyLock;
CQVAppSite::BusyHandler g_busy;
CQVAppSite::StatusBarHandler g_status;
std::atomic<IQVProgress*> g_pProgress{nullptr};
CQVAppSite::EscapeQuery g_escape;
}  // namespace

void CQVAppSite::SetAppPrompt(IQVPrompt* prompt) { g_pPrompt = prompt; }
IQVPrompt* CQVAppSite::GetAppPrompt() { return g_pPrompt; }
bool CQVAppSite::IsAppNoPrompt() {
  IQVPrompt* p = g_pPrompt;
  return p && p->IsNoPrompt();
}

void CQVAppSite::SetMainFrame(IQVNotifyHolder* frame) {
  std::unique_lock g(g_frameLock);
  // The wait gives up the lock, so new references to the old frame can still be taken meanwhile. A
  // thread that itself holds a MainFrameRef to a frame must not come here: its own count would
  // keep it waiting.
  g_frameIdle.wait(g, [] { return g_nFrameUsers == 0; });
  g_pFrame = frame;
}

IQVNotifyHolder* CQVAppSite::GetMainFrame() {
  std::lock_guard g(g_frameLock);
  return g_pFrame;
}

CQVAppSite::MainFrameRef::MainFrameRef() {
  std::lock_guard g(g_frameLock);
  m_pFrame = g_pFrame;
  if (m_pFrame) ++g_nFrameUsers;
}

CQVAppSite::MainFrameRef::~MainFrameRef() {
  // A null reference was never counted, even if a frame has been registered since.
  if (!m_pFrame) return;
  std::lock_guard g(g_frameLock);
  if (--g_nFrameUsers == 0) g_frameIdle.notify_all();
}

void CQVAppSite::SetBusyHandler(BusyHandler handler) {
  std::lock_guard g(g_busyLock);
  g_busy = std::move(handler);
}

bool CQVAppSite::SetBusy(bool busy, uint32_t flags) {
  BusyHandler h;
  {
    std::lock_guard g(g_busyLock);
    // Copied so that the call runs outside the lock: a handler may then use these functions
    // itself, though g_busyLock is not recursive.
    h = g_busy;
  }
  return h ? h(busy, flags) : false;
}

void CQVAppSite::SetStatusBarHandler(StatusBarHandler handler) {
  std::lock_guard g(g_busyLock);
  g_status = std::move(handler);
}

bool CQVAppSite::HasStatusBar() {
  std::lock_guard g(g_busyLock);
  return static_cast<bool>(g_status);
}

bool CQVAppSite::SetStatusBarText(const std::string& text) {
  // The status bar is a window's: a worker's text is no line of it.
  if (!plt::IsUIThread()) return false;
  StatusBarHandler h;
  {
    std::lock_guard g(g_busyLock);
    h = g_status;
  }
  if (!h) return false;
  h(text);
  return true;
}

void CQVAppSite::SetAppProgress(IQVProgress* progress) { g_pProgress = progress; }
IQVProgress* CQVAppSite::GetAppProgress() { return g_pProgress; }

void CQVAppSite::SetEscapeQuery(EscapeQuery query) {
  std::lock_guard g(g_busyLock);
  g_escape = std::move(query);
}

bool CQVAppSite::IsEscapeDown() {
  EscapeQuery q;
  {
    std::lock_guard g(g_busyLock);
    q = g_escape;
  }
  return q && q();
}
