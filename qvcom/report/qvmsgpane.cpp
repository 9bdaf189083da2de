/*
 * Passes log lines on to the application's status bar through one pane shared by the whole process
 * and built on first use; null text is sent as an empty string.
 */
#include "qvcom/report/qvmsgpane.h"

#include <memory>
#include <mutex>

#include "platform/thread.h"
#include "qvcom/runtime/qvappsite.h"

namespace {
std::mutex g_paneLock;
std::unique_ptr<CQVMsgPane> g_pPane;

void SetText(const char* text) {
  if (!plt::IsUIThread() || QVGetCurrentThread()) return;
  CQVAppSite::SetStatusBarText(text ? text : "");
}
}  // namespace

CQVMsgPane& CQVMsgPane::Get() {
  std::lock_guard g(g_paneLock);
  if (!g_pPane) g_pPane = std::make_unique<CQVMsgPane>();
  return *g_pPane;
}

// References handed out by Get dangle after this, since the lock guards the pointer and not the
// use of the pane. A later Get builds a new one.
void CQVMsgPane::DestroyInstance() {
  std::lock_guard g(g_paneLock);
  g_pPane.reset();
}

void CQVMsgPane::SetMessageText(const LOGTYPE& level, const char* text) { SetText(text); }

int32_t CQVMsgPane::Log(const LOGTYPE& level, const char* text) {
  SetMessageText(level, text);
  return 0;
}
int32_t CQVMsgPane::LogBlank(const LOGTYPE&) {
  SetText("");
  return 0;
}
int32_t CQVMsgPane::LogHeader(const char* text) {
  LogStatus(text);
  return 0;
}
int32_t CQVMsgPane::LogFooter(const LOGTYPE& level, const char* text) { return Log(level, text); }
int32_t CQVMsgPane::ClearLogEntry() {
  SetText("");
  return 0;
}
int32_t CQVMsgPane::ClearLogDisplay() {
  SetText("");
  return 0;
}
