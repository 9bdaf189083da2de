#include "tlymmn/app/headlessframe.h"

#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcom/app/ostrelrunloop.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/framemsg.h"
#include "tlymmn/workspace/node.h"

CHeadlessFrame::CHeadlessFrame(COstrelRunLoop* loop, IOstrelScheduler* scheduler)
    : m_pLoop(loop), m_pScheduler(scheduler) {
  SetNotifyWindow(this);
  CQVAppSite::SetMainFrame(this);
  COstrelAppFcd::Get()->SetWnd(this);
}

CHeadlessFrame::~CHeadlessFrame() {
  if (COstrelAppFcd::Exists() && COstrelAppFcd::Get()->GetWnd() == this) COstrelAppFcd::Get()->SetWnd(nullptr);
  // Workers still asking are released before the frame goes.
  ClearNotifyWindow();
  CQVAppSite::SetMainFrame(nullptr);
}

void CHeadlessFrame::Quit(int32_t exitCode) {
  m_bQuit = true;
  m_nQuitCode = exitCode;
}

namespace {
bool IsOpenSuccess(int32_t rc) { return rc == 0 || (rc > 0 && !(rc & COstrelAppFcd::RC_CANCEL)); }
}  // namespace

void CHeadlessFrame::OnCmpRootOpenEnd(int32_t result, NODE* root) {
  const bool ok = IsOpenSuccess(result);
  if (ok && root && m_pScheduler) m_pScheduler->OnOpenCmpRoot(root);
  if (!root || !root->IsCommandLineRun() || !m_pLoop) return;
  // A stop asked for while the root opened starts no task.
  if (ok && m_bStopRequested) {
    m_pLoop->RunNextCommand(COstrelAppFcd::RC_CANCEL);
    return;
  }
  m_pLoop->OnCmpRootOpened(root, ok);
}

intptr_t CHeadlessFrame::OnMessage(const plt::Message& msg) {
  if (msg.message == CQVMsg::WM_DISPLAYMESSAGE) return CQVMsg::OnDisplayMessageW(msg);
  if (const auto* a = plt::ArgsOf<CCmpRootOpenEndMsg>(msg)) {
    OnCmpRootOpenEnd(a->result, a->root);
    return 0;
  }
  if (msg.message == CCmpRootOpenEndMsg::kId) return 0;  // not the opening's arguments
  return plt::Window::OnMessage(msg);
}

intptr_t CHeadlessFrame::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_RESTORE_WORKSPACE:
      if (wParam == GetSafeHwnd()) {
        COstrelAppFcd* app = COstrelAppFcd::Get();
        app->RestoreWorkSpace(!app->IsCommandLineRun());
      }
      return 0;
    case WM_BATCH_RUN:
      if (m_pLoop) m_pLoop->RunNextCommand(static_cast<int32_t>(wParam));
      return 0;
    case WM_COMMAND_LINE_RESULT:
      if (m_pLoop) m_pLoop->OnCommandTaskEnd(static_cast<int32_t>(wParam));
      return 0;
    case WM_STOP_REQUEST:
      if (!m_bStopRequested) {
        m_bStopRequested = true;
        if (m_pLoop) m_pLoop->Cancel();
        if (m_fnStop) m_fnStop();
      }
      return 0;
    default:
      return 0;
  }
}

int32_t CHeadlessFrame::Run() {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  while (!m_bQuit) {
    plt::ProcessMessageQueue();
    // Idle work while the queue is empty and more is wanted.
    plt::Message next;
    for (long count = 0; !m_bQuit && !plt::PeekMessage(next, 0, 0, false); ++count)
      if (!app->OnIdle(count)) break;
    if (m_bQuit) break;
    if (!plt::PeekMessage(next, 0, 0, false)) plt::MsgWaitAny({}, plt::Infinite, 0, 0);
  }
  return m_nQuitCode;
}
