/*
 * Builds the message pane host with its four outputs and decides which of them is seen. Create
 * makes the panes, enters them as pages, and then connects the application log to the message hub.
 * ShowLogTask lets a tab's own log take the Task entry, and OnReplaceItem hands the log that
 * leaves back to the window it came from. Attention notices travel upwards through OnAttention,
 * while commands travel down to the shown output through RouteToPage. The output kinds at the end
 * decide when a new message brings their pane forward.
 */
#include "tlymmn/msgpane/wndostrelmsg.h"

#include <wx/menu.h>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/msgpane/msgpaneres.h"

// ---- the host

CWndOstrelMsgHost::CWndOstrelMsgHost() { RegisterMsgPaneResources(); }

// The child panes are destroyed by the window base after this body, so m_pApp can still be used
// here.
CWndOstrelMsgHost::~CWndOstrelMsgHost() {
  if (m_pApp) CQVMsg::Get().RemoveLog(m_pApp);
}

CQVToolBar* CWndOstrelMsgHost::MakeToolbar() { return new CToolbarMsg(this); }

// Null before the toolbar exists, so callers test the result.
CToolbarMsg* CWndOstrelMsgHost::GetToolbarMsg() const { return dynamic_cast<CToolbarMsg*>(GetToolbar()); }

// Kept out of the header because the task pane's class is still incomplete where the host is
// defined, and the conversion to its base needs the full type.
CWndOstrelLog* CWndOstrelMsgHost::GetLogTaskDflt() const { return m_pTask; }

bool CWndOstrelMsgHost::Create(wxWindow* parent) {
  if (!CreateTabpg(parent, wxID_ANY)) return false;
  m_pApp = new CWndOstrelLogApp(this);
  m_pTask = new CWndOstrelLogTaskPane(this);
  m_pScheduling = new CWndOstrelLogScheduling(this);
  m_pToolWindows = new CWndOstrelLogToolWindows(this);
  // CreateLog is not virtual. The call through the task pane's own type is what registers that
  // pane with the application facade.
  bool made = m_pApp->CreateLog(this, LOGPANE_TYPE::APP.GetDisplayName()) &&
              m_pTask->CreateLog(this, LOGPANE_TYPE::TASK.GetDisplayName()) &&
              m_pScheduling->CreateLog(this, LOGPANE_TYPE::Scheduling.GetDisplayName()) &&
              m_pToolWindows->CreateLog(this, LOGPANE_TYPE::ToolWindows.GetDisplayName());
  if (!made) return false;
  // This order is the order of the combo box entries. The first page added is also the first one
  // shown.
  for (CWndOstrelLog* pane : {static_cast<CWndOstrelLog*>(m_pApp), static_cast<CWndOstrelLog*>(m_pTask),
                              m_pScheduling, m_pToolWindows})
    SetItemTabpg(pane, 0);
  // The hub replays into it what was logged before it existed.
  CQVMsg::Get().AddLog(m_pApp);
  SetItemTabpgDflt(LOGPANE_TYPE::TASK, m_pTask);
  Select(LOGPANE_TYPE::APP);
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->SetWndLogTaskCur(m_pTask);
  Bind(wxEVT_MENU, &CWndOstrelMsgHost::OnCommand, this);
  Bind(wxEVT_UPDATE_UI, &CWndOstrelMsgHost::OnUpdateCommand, this);
  Bind(wxEVT_SHOW, &CWndOstrelMsgHost::OnShowHost, this);
  Bind(wxEVT_CONTEXT_MENU, &CWndOstrelMsgHost::OnContextMenu, this);
  // Counts that changed while the toolbar was hidden show once it is seen.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
    e.Skip();
    CToolbarMsg* bar = GetToolbarMsg();
    if (bar && bar->IsStale() && bar->IsShownOnScreen()) bar->UpdateMsgCounts();
  });
  // Size events may have come before the pages were added, so the layout is done once more with
  // everything in place.
  RecalcLayout();
  return true;
}

bool CWndOstrelMsgHost::Destroy() {
  // Leaves the hub first, so that nothing logged during the teardown reaches a pane that is going
  // away.
  if (m_pApp) CQVMsg::Get().RemoveLog(m_pApp);
  // A tab's task log shown here goes back to its tab, which destroys it.
  ShowLogTask(nullptr);
  return wxPanel::Destroy();
}

bool CWndOstrelMsgHost::LogPendingMessages() {
  bool more = false;
  // Covers the host's own Task pane even while a tab's log stands in its place. Since |= does not
  // stop early, one pane with messages left does not keep the others from their turn.
  for (CWndOstrelLog* pane : {static_cast<CWndOstrelLog*>(m_pApp), static_cast<CWndOstrelLog*>(m_pTask),
                              m_pScheduling, m_pToolWindows})
    if (pane) more |= pane->COstrelLogModel::LogPendingMessages(0) != 0;
  return more;
}

void CWndOstrelMsgHost::RefreshCounters(CWndOstrelLog* pane) {
  if (pane != GetCurrent()) return;
  if (CToolbarMsg* bar = GetToolbarMsg()) bar->UpdateMsgCounts();
}

wxPoint CWndOstrelMsgHost::GetHistoryMenuPoint() const {
  CQVToolBar* bar = GetToolbar();
  // Without a toolbar the menu opens at the left edge, just under the bar.
  if (!bar) return ClientToScreen(wxPoint(0, GetBarHeight()));
  const wxRect button = bar->GetToolRect(CWndOstrelLog::ID_BACK);
  return bar->ClientToScreen(wxPoint(button.GetLeft(), button.GetBottom() + 1));
}

void CWndOstrelMsgHost::ShowLogTask(CWndOstrelLogTask* task) {
  auto* pane = dynamic_cast<CWndOstrelLogTaskPane*>(task);
  CWndOstrelLog* shown = GetTabpg(GetIndex(LOGPANE_TYPE::TASK));
  // Null, or a task log of another class, puts the host's own Task pane back if a tab's log is
  // there now.
  if (!pane) {
    if (shown && shown != m_pTask) ResetItemTabpg(LOGPANE_TYPE::TASK);
    return;
  }
  if (pane == shown) return;
  pane->SetHost(this);
  if (pane->GetParent() != this) {
    // Noted before Reparent, because afterwards the parent would be the host itself and the way
    // back would be lost.
    m_mapOwners[pane] = pane->GetParent();
    pane->Reparent(this);
  }
  // The Task entry is already taken, so this replaces its page and leads to OnReplaceItem with the
  // former one.
  SetItemTabpg(pane, 0);
}

void CWndOstrelMsgHost::OnReplaceItem(int32_t, CWndOstrelLog* old, CWndOstrelLog* page) {
  // A tab's task log goes back under the window it was made in.
  if (old) {
    // Just the logs that ShowLogTask moved here are in the map. The host's own Task pane is not,
    // so it stays a hidden child.
    auto owner = m_mapOwners.find(old);
    if (owner != m_mapOwners.end()) {
      old->Hide();
      old->Reparent(owner->second);
      m_mapOwners.erase(owner);
    }
  }
  // Whichever task pane now holds the entry becomes the application's current task log.
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr)
    if (auto* task = dynamic_cast<CWndOstrelLogTaskPane*>(page)) app->SetWndLogTaskCur(task);
  RefreshCounters(GetCurrent());
}

void CWndOstrelMsgHost::OnShowTab(CWndOstrelLog* old, CWndOstrelLog* page) {
  (void)old;
  // Being selected is not being seen: the mark stays while the host is hidden.
  if (page && IsShownOnScreen()) page->ResetAttention();
  RefreshCounters(page);
}

wxWindow* CWndOstrelMsgHost::GetWndLogApp() const { return m_pApp; }
wxWindow* CWndOstrelMsgHost::GetWndLogScheduling() const { return m_pScheduling; }
wxWindow* CWndOstrelMsgHost::GetWndLogToolWindows() const { return m_pToolWindows; }
CQVLog* CWndOstrelMsgHost::GetAppLog() const { return m_pApp; }

const SYNCID& CWndOstrelMsgHost::GetSyncID() const { return SYNCID::MSG; }

std::string CWndOstrelMsgHost::GetTabpgName() const { return VIEWID::MSG.GetLabel(); }

void CWndOstrelMsgHost::ResetLogAttention() {
  if (CWndOstrelLog* page = GetCurrent()) page->ResetAttention();
}

void CWndOstrelMsgHost::MarkAttention(CWndOstrelLog* pane) {
  tagPenAttr attr;
  attr.m_clrText = COstrelOption::Get().GetColor().GetAttentionTextColor();
  if (pane->IsAttentionRequired()) GetComboBox().SetPenAttr(pane, attr);
  else GetComboBox().ClearPenAttr(pane);
  GetComboBox().Refresh();
}

int CWndOstrelMsgHost::OnAttention(uint32_t msg, const tagTabAttention& notice) {
  CWndOstrelLog* pane = notice.pane;
  if (!pane) return -1;
  // A tab's log that is not a page here has no entry to colour, but its notice is still passed on.
  if (GetIndex(pane) >= 0) MarkAttention(pane);
  // The main tab finds a tab's task log by its task-log interface.
  tagTabAttention up = notice;
  if (auto* task = dynamic_cast<CWndOstrelLogTaskPane*>(pane)) up.task = static_cast<CWndOstrelLogTask*>(task);
  // The object has several bases, so the cast is needed to hand over the address of the tab page
  // part.
  up.page = static_cast<IOstrelTabpg*>(this);
  if (GetParent()) PostTabMsg(GetParent(), COstrelTabEvent(msg, up));
  return 0;
}

void CWndOstrelMsgHost::OnShowHost(wxShowEvent& event) {
  event.Skip();
  if (event.IsShown() && GetParent() && GetParent()->IsShownOnScreen()) ResetLogAttention();
}

void CWndOstrelMsgHost::OnContextMenu(wxContextMenuEvent& event) {
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_CONTEXT_MENU, 0);
  if (!menu) return;
  wxPoint at = event.GetPosition();
  // A menu opened from the keyboard carries no mouse position, so it opens at the top left corner.
  at = at == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(at);
  PopupMenu(menu.get(), at);
}

// A command (or its state) not from the shown output goes to it first,
// once: what it leaves goes up the parents as usual.
bool CWndOstrelMsgHost::RouteToPage(wxCommandEvent& event) {
  CWndOstrelLog* page = GetCurrent();
  auto* from = wxDynamicCast(event.GetEventObject(), wxWindow);
  // An event sent by the page itself has already been offered to it, and one that comes back
  // during routing must not be sent down again.
  if (!page || m_bRouting || from == page) return false;
  m_bRouting = true;
  // Keeps the event from climbing from the page back to this host, which would start the routing
  // over.
  wxPropagationDisabler once(event);
  const bool done = page->GetEventHandler()->ProcessEvent(event);
  m_bRouting = false;
  return done;
}

// Commands of the host, then of the shown output.
void CWndOstrelMsgHost::OnCommand(wxCommandEvent& event) {
  if (event.GetId() == ID_COUNTER_LABEL) {
    COstrelOption& options = COstrelOption::Get();
    options.SetMsgTBCounterLabel(!options.GetMsgTBCounterLabel());
    if (CToolbarMsg* bar = GetToolbarMsg()) {
      // The toolbar is rebuilt for the new setting before the counts are written into it, and its
      // width may change, hence the new layout.
      bar->ReloadToolBar();
      bar->UpdateMsgCounts();
    }
    RecalcLayout();
    return;
  }
  if (!RouteToPage(event)) event.Skip();
}

void CWndOstrelMsgHost::OnUpdateCommand(wxUpdateUIEvent& event) {
  if (event.GetId() == ID_COUNTER_LABEL) {
    event.Check(COstrelOption::Get().GetMsgTBCounterLabel());
    return;
  }
  if (!RouteToPage(event)) event.Skip();
}

// ---- the output kinds

void CWndOstrelLogApp::OnMessageLogged(const LOGTYPE& type) {
  CWndOstrelMsgHost* host = GetHost();
  if (!host || IsPaneVisible()) return;
  // Warnings and errors bring the pane up even when the host is hidden. Other messages do so just
  // when the host is already on the screen.
  if (type.Is(LOGTYPE::WARNING) || type.Is(LOGTYPE::ERR) || host->IsShownOnScreen())
    if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr)
      if (CWOstrel* view = app->GetWnd()) view->OnViewMsgApp();
}

void CWndOstrelLogApp::OnAttentionRequired() {
  if (IsPaneVisible()) return;
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr)
    if (CWOstrel* view = app->GetWnd()) view->OnViewMsgApp();
}

CWndOstrelLogTaskPane::CWndOstrelLogTaskPane(CWndOstrelMsgHost* host) : CWndOstrelLog(host) {}

CWndOstrelLogTaskPane::~CWndOstrelLogTaskPane() {
  // The facade holds a plain pointer to this pane, which must not outlive it.
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->RemoveWndLogTask(this);
}

bool CWndOstrelLogTaskPane::CreateLog(wxWindow* parent, const std::string& title) {
  if (!CWndOstrelLog::CreateLog(parent, title)) return false;
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->AddWndLogTask(this);
  return true;
}

void CWndOstrelLogTaskPane::OnMessageLogged(const LOGTYPE&) {
  CWndOstrelMsgHost* host = GetHost();
  // A caret away from the end suggests the user is reading older text there, so the pane is not
  // brought forward.
  if (!host || IsPaneVisible() || GetCurrentPos() != GetLength()) return;
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  // A task log that belongs to another tab keeps quiet; just the current one may switch the host
  // to Task.
  if (app && app->GetWndLogTaskCur() == this) host->Select(LOGPANE_TYPE::TASK);
}

void CWndOstrelLogToolWindows::OnMessageLogged(const LOGTYPE&) {
  CWndOstrelMsgHost* host = GetHost();
  // The same conditions as for the Task output, without the question of which log is current.
  if (!host || IsPaneVisible() || GetCurrentPos() != GetLength()) return;
  host->Select(LOGPANE_TYPE::ToolWindows);
}
