/*
 * Holds one process-wide message box handler and one help handler under a shared mutex. Callers
 * copy the handler while holding the lock and run the copy after releasing it, so a handler may
 * itself show a box or install another handler without deadlock.
 */
#include "platform/msgbox.h"

#include <cstdio>
#include <mutex>

namespace plt {
namespace {
std::mutex g_lock;
MessageBoxHandler g_handler;
std::function<void(uintptr_t)> g_help;
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard g(g_lock);
  g_handler = std::move(handler);
}

bool HasMessageBoxHandler() {
  std::lock_guard g(g_lock);
  return static_cast<bool>(g_handler);
}

int ShowMessageBox(const MessageBoxParams& box, int defaultAnswer) {
  MessageBoxHandler h;
  {
    std::lock_guard g(g_lock);
    h = g_handler;
  }
  if (h) return h(box);
  std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
  return defaultAnswer;
}

void SetHelpHandler(std::function<void(uintptr_t)> handler) {
  std::lock_guard g(g_lock);
  g_help = std::move(handler);
}

void ShowHelp(uintptr_t contextID) {
  std::function<void(uintptr_t)> h;
  {
    std::lock_guard g(g_lock);
    h = g_help;
  }
  if (h) h(contextID);
}

}  // namespace plt
