/*
 * Routes worker messages to the pane's hooks: OnMessage handles WM_TASK_BEGIN itself and leaves
 * the others to plt::Window, while WindowProc hands WM_TASK_END to OnTaskEnd and answers 0 to the
 * rest.
 */
#include "tlymmn/tabs/wndostrel.h"

#include "qvcom/report/qvnotifyholder.h"

intptr_t CWndOstrel::OnTaskBeginW(const plt::Message& msg) {
  if (IQVNotifyHolder::HandlerBegin(msg)) OnTaskBegin(msg.wParam, msg.lParam);
  IQVNotifyHolder::HandlerEnd(msg);
  return 0;
}

intptr_t CWndOstrel::OnMessage(const plt::Message& msg) {
  if (msg.message == WM_TASK_BEGIN) return OnTaskBeginW(msg);
  return plt::Window::OnMessage(msg);
}

intptr_t CWndOstrel::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_TASK_END:
      return OnTaskEnd(wParam, lParam);
    default:
      return 0;
  }
}
