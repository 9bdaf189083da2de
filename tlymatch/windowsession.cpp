#include "tlymatch/windowsession.h"

#include "platform/msgqueue.h"
#include "qvcom/report/qvmsg.h"
#include "tlymatch/resources/mainframeres.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogaddcmproot.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/mainframe/mainframeparts.h"
#include "tlymmn/scheduler/ostrelscheduler.h"

namespace tlyapp {

CWindowSession::CWindowSession() = default;

CWindowSession::~CWindowSession() {
  Close();
  // A frame still there (its deletion pending) no longer tells the session.
  if (m_pFrame) m_pFrame->Unbind(wxEVT_DESTROY, &CWindowSession::OnFrameDestroy, this);
}

void CWindowSession::OnFrameDestroy(wxWindowDestroyEvent& e) {
  if (e.GetEventObject() == m_pFrame) m_pFrame = nullptr;
  e.Skip();
}

bool CWindowSession::Open() {
  RegisterMainFrameResources();
  COstrelAppFcd* app = COstrelAppFcd::Get();
  // From here on there is a facade to close, whether the frame comes or not.
  m_bClosed = false;
  // The view registers itself with the application facade as its main
  // view, tree and tabs; the application's close procedure ends with it.
  m_pFrame = new CMainFrame(
      [this](CMainFrame& frame) -> IMainFrameView* {
        m_pView = new CMainFrameViewOstrel;
        if (!m_pView->Create(&frame, wxID_ANY)) return nullptr;
        return m_pView;
      },
      [](CMainFrame& frame) -> IFrameStatusBar* {
        auto* bar = new CMainFrameStatusBar(frame);
        if (!bar->Create(&frame, wxID_ANY)) return nullptr;
        return bar;
      });
  if (!m_pFrame->LoadFrame()) {
    CQVMsg::Get().LogError("The main window could not be created");
    m_pFrame->Destroy();
    m_pFrame = nullptr;
    return false;
  }
  // The frame may go before the session: it forgets it then.
  m_pFrame->Bind(wxEVT_DESTROY, &CWindowSession::OnFrameDestroy, this);
  plt::PostMessage(m_pFrame->GetSafeHwnd(), CMainFrame::WM_RESTORE_WORKSPACE, m_pFrame->GetSafeHwnd(), 0);

  // The application facade over the workspace list and the frame's tree;
  // roots open as the data comparisons of their facades.
  COstrelOption::Get();
  COstrelDataFcdKinds::Register();
  app->SetWorkSpaceList(&m_workspaces);
  m_pFrame->SetWorkSpaceList(&m_workspaces);
  app->SetFcdFactory([] { return new COstrelCmpRootFcd; });
  m_pAddCmpRoot = std::make_unique<CAddCmpRootDlgUI>(m_pFrame);
  app->SetAddCmpRootDlg(m_pAddCmpRoot.get());
  // The schedules of the open roots run in the window too.
  m_schedHost.SetDetailFactory(COstrelDataFcdKinds::MakeSchedDetail());
  COstrelScheduler* scheduler = COstrelScheduler::Get();
  scheduler->SetHost(&m_schedHost);
  app->SetScheduler(scheduler);
  m_pFrame->Show();
  return true;
}

void CWindowSession::Start() {
  if (COstrelComFcd::Get()->IsConnectedToRepository()) COstrelScheduler::Get()->OnRepositoryConnect();
  else CQVMsg::Get().LogError("Not connected to repository");
  if (!m_pFrame) return;
  m_pFrame->SetRepositoryPanes();
  plt::PostMessage(m_pFrame->GetSafeHwnd(), CMainFrame::WM_RESTORE_OPEN, m_pFrame->GetSafeHwnd(), 0);
}

void CWindowSession::Close() {
  if (m_bClosed) return;
  m_bClosed = true;
  if (COstrelAppFcd::Exists()) {
    COstrelAppFcd* app = COstrelAppFcd::Get();
    // A start that failed half-way has not closed its workspace yet.
    if (!app->IsClosing()) app->CloseWorkSpace();
    app->SetWnd(nullptr);
    app->SetAddCmpRootDlg(nullptr);
    app->CloseProcProcessAllWait();
    while (app->GetUICloseCount() > 0) app->OnIdle(0);
    if (COstrelScheduler::Exists()) {
      COstrelScheduler::Get()->WaitForThreadsExit();
      COstrelScheduler::DestroyInstance();
    }
    app->SetScheduler(nullptr);
    COstrelCmpRootFcd::SetTreeWindow(nullptr);
    app->SetTree(nullptr);
    app->SetWorkSpaceList(nullptr);
  }
  m_pAddCmpRoot.reset();
}

}  // namespace tlyapp
