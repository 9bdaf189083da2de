#include "platform/msgbox.h"

#include <cstdio>
#include <mutex>

namespace plt {
namespace {
std::mutex g_lock;
MessageBoxHandler g_handler;
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard g(g_lock);
  g_handler = std::move(handler);
}

bool HasMessageBoxHandler() {
  std::lock_guard g(g_lock);
  return static_cast<bool>(g_handler);
}

int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, uint32_t style,
                   int defaultAnswer) {
  MessageBoxHandler h;
  {
    std::lock_guard g(g_lock);
    h = g_handler;
  }
  if (h) return h(owner, text, caption, style);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return defaultAnswer;
}

}  // namespace plt
