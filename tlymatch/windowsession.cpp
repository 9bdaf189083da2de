#include "tlymatch/windowsession.h"

#include <wx/taskbar.h>

#include "platform/msgqueue.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymatch/appcommands.h"
#include "tlymatch/batchrun.h"
#include "tlymatch/consolelog.h"
#include "tlymatch/embeddeddb.h"
#include "tlymatch/resources/mainframeres.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"
#include "tlymcobu/view/wndostrelcmpfolderfcd.h"
#include "tlymcobu/view/wndostrelcmpproc.h"
#include "tlymcobu/view/cmpqueryseqkinds.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogaddcmproot.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/msgpane/wndostrelmsg.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/script/executesql.h"
#include "tlymmn/tree/treeresources.h"
#include "tlymcmp/engine/cmpscriptas.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"

namespace tlyapp {

CWindowSession::CWindowSession() = default;

CWindowSession::~CWindowSession() {
  Close();
  // A frame still there (its deletion pending) no longer tells the session.
  if (m_pFrame) m_pFrame->Unbind(wxEVT_DESTROY, &CWindowSession::OnFrameDestroy, this);
}

void CWindowSession::OnFrameDestroy(wxWindowDestroyEvent& e) {
  if (e.GetEventObject() == m_pFrame) {
    m_progress.SetBar(0);
    m_schedHost.SetSchedulingLog(nullptr);
    m_pFrame = nullptr;
  }
  e.Skip();
}

bool CWindowSession::Open() {
  RegisterMainFrameResources();
  // The menu bar's items take the tree's command texts (Open DBMS
  // Comparison...) from its first opening on, before any menu of the tree
  // itself was shown.
  RegisterTreeResources();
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
      [this](CMainFrame& frame) -> IFrameStatusBar* {
        m_pStatusBar = new CMainFrameStatusBar(frame);
        if (!m_pStatusBar->Create(&frame, wxID_ANY)) return nullptr;
        return m_pStatusBar;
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
  // The frame's end of a repository's creation has the session connect.
  m_pFrame->SetAppHooks([this](int32_t, bool) { OnConnectRequest(); }, {});
  m_pAppCommands = std::make_unique<CAppCommands>(*m_pFrame);
  m_pFrame->SetAppCommandHandler(m_pAppCommands.get());
  // The status bar's progress control shows the application's progress.
  m_progress.SetProgressNA();
  m_progress.SetBar(m_pStatusBar->GetSafeHwnd());
  SetAppProgress(&m_progress);

  // The application facade over the workspace list and the frame's tree;
  // roots open as the data comparisons of their facades.
  COstrelOption::Get();
  COstrelDataFcdKinds::Register();
  // A table's data takes its list columns from the table's column settings.
  const auto colSettings = [](COstrelBase* data) -> COstrelCmpSettings* {
    auto* source = dynamic_cast<IOstrelCmpTableColSource*>(data);
    return source ? source->GetColSettings() : nullptr;
  };
  COstrelCmpViewKinds::Register(colSettings);
  // Tables and table lists open in the schema-object window, their data on its data page.
  COstrelCmpSchObjViewKinds::Register(colSettings);
  // Folders and roots open in their windows, the folder's items on the contents page.
  COstrelCmpFolderViewKinds::Register();
  COstrelCmpProcViewKinds::Register();
  COstrelCmpQuerySeqViewKinds::Register();
  app->SetWorkSpaceList(&m_workspaces);
  m_pFrame->SetWorkSpaceList(&m_workspaces);
  app->SetFcdFactory([] { return new COstrelCmpRootFcd; });
  cmpscriptas::SetFactory(&COstrelScriptAsEngine::Make);
  m_pAddCmpRoot = std::make_unique<CAddCmpRootDlgUI>(m_pFrame);
  app->SetAddCmpRootDlg(m_pAddCmpRoot.get());
  // The schedules of the open roots run in the window too.
  m_schedHost.SetDetailFactory(COstrelDataFcdKinds::MakeSchedDetail());
  // A schedule's run writes to the message pane's Scheduling output.
  if (auto* msg = dynamic_cast<CWndOstrelMsgHost*>(m_pView ? m_pView->GetWndMsg() : nullptr))
    m_schedHost.SetSchedulingLog(msg->GetLogScheduling());
  COstrelScheduler* scheduler = COstrelScheduler::Get();
  scheduler->SetHost(&m_schedHost);
  app->SetScheduler(scheduler);
  // Started minimized, the window waits in the tray; where there is no tray
  // it waits minimized, so that it can still be reached.
  if (COstrelCmdLine::Get() && COstrelCmdLine::Get()->IsStartMinimized()) {
    if (wxTaskBarIcon::IsAvailable()) {
      m_pFrame->AddToNotifyIcon();
      return true;
    }
    m_pFrame->Iconize(true);
  }
  m_pFrame->Show();
  return true;
}

void CWindowSession::ShowStatusOnConsole(bool everyThread) {
  if (!m_pConsole) return;
  m_pConsole->AddFilter(LOGTYPE::STATUS.GetMask());
  m_pConsole->SetStatusThread(everyThread ? std::thread::id() : std::this_thread::get_id());
}

void CWindowSession::ConnectRepository() {
  if (m_bCreating) return;
  const std::string file = ProfileDatabaseFile();
  if (!m_pFrame || !MissingUserFolders().empty() || !IsRepositoryToBeMade(file)) {
    ConnectNow();
    return;
  }
  // The creation runs the repository's scripts for a while: the window
  // stays responsive meanwhile, and takes no command until it is done.
  m_bCreating = true;
  m_strCreating = file;
  ShowStatusOnConsole(false);
  CQVMsg::Get().LogStatus("Creating embedded repository");
  m_pFrame->Disable();
  m_creationFrame = m_pFrame->GetSafeHwnd();
  m_pCreation = std::make_unique<CQVThread>(&CWindowSession::CreationProc, this, nullptr, 0);
  if (!CreateThreadSuspend(m_pCreation.get())) {
    m_pCreation.reset();
    m_nCreated = -1;
    plt::PostMessage(m_creationFrame, COstrelRepWizard::WM_REPWIZ_TASK_END, static_cast<uintptr_t>(intptr_t(-1)), 0);
    return;
  }
  m_pCreation->Resume();
}

uint32_t CWindowSession::CreationProc(void* param) {
  auto* self = static_cast<CWindowSession*>(param);
  bool created = false;
  const int rc = PrepareEmbeddedRepository(self->m_strCreating, kDefaultLockTimeout, created);
  self->m_nCreated = rc;
  // The frame's end of the creation has the session connect.
  plt::PostMessage(self->m_creationFrame, COstrelRepWizard::WM_REPWIZ_TASK_END,
                   static_cast<uintptr_t>(intptr_t(rc == 0 ? 0 : -1)), 0);
  return 0;
}

void CWindowSession::OnConnectRequest() {
  if (m_bCreating) {
    if (m_pCreation) m_pCreation->Join();
    m_pCreation.reset();
    m_bCreating = false;
    if (m_nCreated != 0) {
      ShowStatusOnConsole(true);
      CQVMsg::Get().LogError(QVFormatMessage("Not connected to repository %1!s!", {m_strCreating}).c_str());
      CQVMsg::Get().ProcessLastMessage("ConnectRepository", m_pFrame);
      if (m_pFrame) m_pFrame->SetRepositoryPanes();
      if (!m_bStarted) Start();
      return;
    }
  }
  ConnectNow();
}

void CWindowSession::ConnectNow() {
  // The profile's repository: its embedded one, made on first start as the
  // batch makes it, unless another data source was chosen for it.
  ConnectEmbeddedRepository();
  ShowStatusOnConsole(true);
  CQVMsg::Get().ProcessLastMessage("ConnectRepository", m_pFrame);
  if (m_pFrame) m_pFrame->SetRepositoryPanes();
  // An interactive start goes on without a repository; only "Ready" waits
  // for one.
  if (!m_bStarted) Start();
}

void CWindowSession::Start() {
  m_bStarted = true;
  if (COstrelComFcd::Get()->IsConnectedToRepository()) COstrelScheduler::Get()->OnRepositoryConnect();
  else CQVMsg::Get().LogError("Not connected to repository");
  if (!m_pFrame) return;
  m_pFrame->SetRepositoryPanes();
  plt::PostMessage(m_pFrame->GetSafeHwnd(), CMainFrame::WM_RESTORE_OPEN, m_pFrame->GetSafeHwnd(), 0);
}

void CWindowSession::Close() {
  if (m_bClosed) return;
  m_bClosed = true;
  // A creation the close came before is finished: the next start finds the
  // repository whole.
  if (m_pCreation) m_pCreation->Join();
  m_pCreation.reset();
  m_bCreating = false;
  m_progress.SetBar(0);
  SetAppProgress(nullptr);
  if (m_pFrame) m_pFrame->SetAppCommandHandler(nullptr);
  if (COstrelAppFcd::Exists()) {
    COstrelAppFcd* app = COstrelAppFcd::Get();
    // A start that failed half-way has not closed its workspace yet.
    if (!app->IsClosing()) app->CloseWorkSpace();
    app->SetWnd(nullptr);
    app->SetAddCmpRootDlg(nullptr);
    // What closing queued goes while the tree its roots live in is here.
    app->FinishCloses();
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
  m_pAppCommands.reset();
}

}  // namespace tlyapp
