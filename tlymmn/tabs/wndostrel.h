// The plain pane window of the program: a window of the window mix-in that
// is also a target of the workers' posted messages, with the hooks through
// which the comparison engine tells a pane that a task begins or ended.
#pragma once

#include <cstdint>

#include "platform/msgqueue.h"
#include "qvcomu/controls/qvwnd.h"

class CWndOstrel : public CQVWnd, public plt::Window {
 public:
  // A task begins; wParam is the event the worker waits for.
  static constexpr uint32_t WM_TASK_BEGIN = plt::WM_APP + 0x5AA;
  // A task ended; wParam is its result (4096 when it was stopped).
  static constexpr uint32_t WM_TASK_END = plt::WM_APP + 0x5AB;

  CWndOstrel() = default;
  ~CWndOstrel() override = default;

  // Shows nothing.
  virtual void SetNA() {}
  virtual bool RequiresAttention() const { return false; }
  virtual void OnBrowseOther() {}
  // The default acknowledges at once: the worker never waits on a pane that
  // does not care.
  virtual intptr_t OnTaskBeginW(const plt::Message& msg);
  virtual intptr_t OnTaskBegin(uintptr_t wParam, intptr_t lParam) { return 0; }
  virtual intptr_t OnTaskEnd(uintptr_t wParam, intptr_t lParam) { return 0; }

  // The task's begin is acknowledged here (its worker waits for it); the
  // rest goes on to WindowProc.
  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
};
