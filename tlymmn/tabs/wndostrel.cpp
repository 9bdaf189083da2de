#include "tlymmn/tabs/wndostrel.h"

#include "qvcom/report/qvnotifyholder.h"

intptr_t CWndOstrel::OnTaskBeginW(uintptr_t wParam, intptr_t lParam) {
  if (IQVNotifyHolder::HandlerBegin(wParam)) OnTaskBegin(wParam, lParam);
  IQVNotifyHolder::HandlerEnd(wParam);
  return 0;
}

intptr_t CWndOstrel::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_TASK_BEGIN:
      return OnTaskBeginW(wParam, lParam);
    case WM_TASK_END:
      return OnTaskEnd(wParam, lParam);
    default:
      return 0;
  }
}
