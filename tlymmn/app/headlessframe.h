// The main frame of a run without a toolkit: it takes the frame's place for
// the workers (their notifications and questions), for the application
// facade (the main view's exit) and for the scheduler, and handles the
// chain of a command-line batch: restoring the workspace, the end of a
// root's opening, a batch step to go on with, the end of a task. The
// application's own loop pumps the thread's queue and runs the idle work
// between messages until the close procedure quits.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/msgqueue.h"
#include "qvcom/report/qvnotifyholder.h"
#include "tlymmn/app/mainview.h"

class COstrelRunLoop;
class NODE;

class CHeadlessFrame : public plt::Window, public IQVNotifyHolder, public CWOstrel {
 public:
  // Restore the workspace (wParam the frame's own window, else ignored).
  static constexpr uint32_t WM_RESTORE_WORKSPACE = plt::WM_APP + 0x51A;
  // The batch goes on with the result in wParam.
  static constexpr uint32_t WM_BATCH_RUN = plt::WM_APP + 0x55F;
  // A command-line task ended (wParam its result).
  static constexpr uint32_t WM_COMMAND_LINE_RESULT = plt::WM_APP + 0x560;
  // The process was asked to stop (a signal): the running task is stopped.
  static constexpr uint32_t WM_STOP_REQUEST = plt::WM_APP + 0x5F1;

  // Registers itself as the main frame and the facade's main view; the
  // batch loop is null in a run without run commands.
  explicit CHeadlessFrame(COstrelRunLoop* loop, IOstrelScheduler* scheduler);
  ~CHeadlessFrame() override;

  // The typed messages (a worker's question, the end of a root's opening,
  // CCmpRootOpenEndMsg); the numbered rest goes on to WindowProc.
  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  // Pumps the queue, with the idle work whenever it is empty, until the
  // close procedure quits; returns the quit code.
  int32_t Run();
  bool IsQuit() const { return m_bQuit; }
  // The tree window that the facade's tree messages go to.
  void SetTreeWnd(plt::WindowId tree) { m_treeWnd = tree; }
  // Stops the running command-line tasks (the scheduler's run-once entries).
  void SetStopHandler(std::function<void()> stop) { m_fnStop = std::move(stop); }
  bool IsStopRequested() const { return m_bStopRequested; }

  // ---- CWOstrel
  plt::WindowId GetTreeWnd() const override { return m_treeWnd; }
  void RefreshItem(NODE*) override {}
  int32_t GetTabIndex(const IOstrelItemWnd*) const override { return -1; }
  bool FlushLogPanes() override { return false; }
  void ShowWaitCursor() override {}
  void Quit(int32_t exitCode) override;

 private:
  void OnCmpRootOpenEnd(int32_t result, NODE* root);

  COstrelRunLoop* m_pLoop;
  IOstrelScheduler* m_pScheduler;
  plt::WindowId m_treeWnd = 0;
  std::function<void()> m_fnStop;
  bool m_bQuit = false;
  bool m_bStopRequested = false;
  int32_t m_nQuitCode = 0;
};
