/*
 * Holds the process-wide prompt, main frame and two callbacks. The pointers are atomic and never
 * freed here; the callbacks share one mutex.
 */
#include "qvcom/qvappsite.h"

#include <atomic>
#include <mutex>

#include "qvcom/qvprompt.h"

namespace {
std::atomic<IQVPrompt*> g_pPrompt{nullptr};
std::atomic<IQVNotifyHolder*> g_pFrame{nullptr};
std::mutex g_busyLock;
CQVAppSite::BusyHandler g_busy;
CQVAppSite::StatusBarHandler g_status;
}  // namespace

void CQVAppSite::SetAppPrompt(IQVPrompt* prompt) { g_pPrompt = prompt; }
IQVPrompt* CQVAppSite::GetAppPrompt() { return g_pPrompt; }
bool CQVAppSite::IsAppNoPrompt() {
  // Loaded once, so the null test and the call use the same prompt. With none set, prompting is
  // allowed.
  IQVPrompt* p = g_pPrompt;
  return p && p->IsNoPrompt();
}

void CQVAppSite::SetMainFrame(IQVNotifyHolder* frame) { g_pFrame = frame; }
IQVNotifyHolder* CQVAppSite::GetMainFrame() { return g_pFrame; }

void CQVAppSite::SetBusyHandler(BusyHandler handler) {
  std::lock_guard g(g_busyLock);
  g_busy = std::move(handler);
}

bool CQVAppSite::SetBusy(bool busy, uint32_t flags) {
  BusyHandler h;
  {
    std::lock_guard g(g_busyLock);
    // The copy is called after the lock is released, so a handler may call back into this class
    // without deadlocking on the non-recursive mutex.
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
  StatusBarHandler h;
  {
    std::lock_guard g(g_busyLock);
    h = g_status;
  }
  if (!h) return false;
  h(text);
  return true;
}
