/*
 * Fills the lower tab strip with panes made by the host and forwards log and SQL requests to them.
 * Create sets the pane pointers, and the request methods test them first, because a pane may be
 * absent. An attention notice enters through OnTabMsg, which refreshes labels here and posts a
 * copy to the main tab control. Page changes, resizing and detaching run through the search
 * toolbar base.
 */
#include "tlymmn/tabs/tabctrlostrellower.h"

#include "tlymmn/tabs/wndostrelruns.h"

#include "qvcomu/helpers/qvwndscale.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabhost.h"
#include "tlymmn/tabs/tabresources.h"

CTabCtrlOstrelLower::CTabCtrlOstrelLower(IOstrelTabHost* host) : MXToolbarOstrelSearch<SEARCHTABCTRL>(host) {
  RegisterTabResources();
}

CTabCtrlOstrelLower::~CTabCtrlOstrelLower() {
  // The panes go in this order, then the search toolbars.
  for (IOstrelTabpg* pane : {static_cast<IOstrelTabpg*>(m_pWndMsg), static_cast<IOstrelTabpg*>(m_pWndSQL),
                                static_cast<IOstrelTabpg*>(m_pWndRuns), m_pWndCmpSettings})
    if (pane && pane->GetWnd()) pane->GetWnd()->Destroy();
  // Cleared before the toolbars go, so nothing that runs during their removal can reach a
  // destroyed pane through these members.
  m_pWndMsg = nullptr;
  m_pWndSQL = nullptr;
  m_pWndRuns = nullptr;
  m_pWndCmpSettings = nullptr;
  DeleteSearchToolbars(false);
}

bool CTabCtrlOstrelLower::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!CTabCtrlOstrel::Create(parent, id, pos, size)) return false;
  // Keeps update-UI events coming to this window even when wxWidgets is set to send them only to
  // windows that ask for them.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
  Bind(wxEVT_SHOW, &CTabCtrlOstrelLower::OnShowWindow, this);
  // Without a host the control still counts as created, but has no tabs.
  if (!m_pHost) return true;
  m_pWndMsg = m_pHost->CreateWndMsg(this);
  if (m_pWndMsg) {
    InsertTab(m_pWndMsg, tagViewType(VIEWID::MSG, false), tagViewType(VIEWID::MSG, false), -1, nullptr);
    // The message tab is the first one inserted, so it has index 0 and is the tab selected at the
    // start.
    SelectTab(0);
  }
  m_pWndCmpSettings = m_pHost->CreateCmpSettings(this);
  if (m_pWndCmpSettings) {
    if (m_pWndCmpSettings->GetWnd()) m_pWndCmpSettings->GetWnd()->SetId(ID_SETTINGS_VIEW);
    InsertTab(m_pWndCmpSettings, tagViewType(VIEWID::SETTINGS, false), true, 1, nullptr);
  }
  m_pWndSQL = m_pHost->CreateWndSQL(this);
  if (m_pWndSQL) InsertTab(m_pWndSQL, tagViewType(VIEWID::SQL, false), true, -1, nullptr);
  return true;
}

// The pane switches to the kind before its tab is brought to the front. The result is the pane's
// own, not a tab index; -1 also stands for no message pane.
int32_t CTabCtrlOstrelLower::Select(const LOGPANE_TYPE& type) {
  if (!m_pWndMsg) return -1;
  const int32_t result = m_pWndMsg->Select(type);
  if (GetTabpg() != m_pWndMsg) SelectTab(GetItem(m_pWndMsg, false));
  return result;
}

int32_t CTabCtrlOstrelLower::Select(const SQL_TYPE& type) {
  if (!m_pWndSQL) return -1;
  const int32_t result = m_pWndSQL->Select(type);
  if (GetTabpg() != m_pWndSQL) SelectTab(GetItem(m_pWndSQL, false));
  return result;
}

// A missing pane answers false, just like a pane that lacks the kind.
bool CTabCtrlOstrelLower::Has(const LOGPANE_TYPE& type) const { return m_pWndMsg && m_pWndMsg->Has(type); }
bool CTabCtrlOstrelLower::Has(const SQL_TYPE& type) const { return m_pWndSQL && m_pWndSQL->Has(type); }
bool CTabCtrlOstrelLower::IsCurSel(const LOGPANE_TYPE& type) const { return m_pWndMsg && m_pWndMsg->IsCurSel(type); }
bool CTabCtrlOstrelLower::IsCurSel(const SQL_TYPE& type) const { return m_pWndSQL && m_pWndSQL->IsCurSel(type); }

CWndOstrelDual* CTabCtrlOstrelLower::GetSQLTypeWnd(const SQL_TYPE& type) const {
  return m_pWndSQL ? m_pWndSQL->GetSQLTypeWnd(type) : nullptr;
}

void CTabCtrlOstrelLower::SetSQLWnd(CWndOstrelDual* wnd) {
  if (m_pWndSQL) m_pWndSQL->SetSQLWnd(wnd);
}

bool CTabCtrlOstrelLower::IsActive(int32_t index) {
  IOstrelTabpg* page = GetTabpg(index);
  return page && page->IsActive();
}

bool CTabCtrlOstrelLower::IsActive() {
  // Goes through the visible tabs, not just the selected one.
  for (int32_t i : GetVisibleItems())
    if (IsActive(i)) return true;
  return false;
}

int CTabCtrlOstrelLower::GetMinHeight() { return QVWndScaleText(this, 75); }

bool CTabCtrlOstrelLower::IsOnBackground(const wxPoint& point) {
  if (CQVToolbarSearch* bar = GetWndToolbarSearch())
    if (IsFilterOnOpen() && bar->GetRect().Contains(point)) return false;
  return CTabCtrlOstrel::IsOnBackground(point);
}

void CTabCtrlOstrelLower::OnDetachTab(IOstrelTabpg* page) { MXToolbarOstrelSearch::OnDetachTab(page); }

void CTabCtrlOstrelLower::OnShowTab(IOstrelTabpg* old, IOstrelTabpg* page, bool browsing) {
  // The toolbar side hears of the change before the base does, and not at all when the same page
  // is shown again.
  if (old != page) OnCurTabpgChanged(old, page);
  CTabCtrlOstrel::OnShowTab(old, page, browsing);
}

void CTabCtrlOstrelLower::RecalcView(int cx, int cy) { MXToolbarOstrelSearch::RecalcView(cx, cy); }

void CTabCtrlOstrelLower::OnDPIChangedBeforeParent() { MXToolbarOstrelSearch::OnDPIChangedBeforeParent(); }

// Right-aligns the toolbar and centres it on the selected tab's height. With cx 400, a 120 by 20
// toolbar, a tab at y 2 of height 26 and a margin of 4, it lands at x 276, y 5. A toolbar taller
// than the tab starts at the tab's top. With no selection, the position is left untouched.
bool CTabCtrlOstrelLower::GetSearchToolbarPosInfo(const wxSize& toolbar, int cx, int, wxPoint& at) {
  const wxRect tab = GetItemRect(GetCurSel());
  if (GetCurSel() < 0) return false;
  at.x = cx - toolbar.x - QVWndScaleText(this, 4);
  at.y = tab.y;
  if (toolbar.y < tab.height) at.y += (tab.height - toolbar.y) / 2;
  return true;
}

int CTabCtrlOstrelLower::OnTabMsg(const COstrelTabEvent& event) {
  const tagTabAttention* a = event.GetAttention();
  if (!a) return MXToolbarOstrelSearch::OnTabMsg(event);
  // A notice comes from a pane by way of the page that holds it.
  if (!(a->pane || a->task) || !a->page) return -1;
  IOstrelTabpg* page = a->page;
  if (IsShown())
    for (size_t i = 0; i < GetItemCount(); ++i)
      if (GetTabpg(int32_t(i)) == page) RefreshLabel(int32_t(i));
  // The main tab marks the tab whose task log it is.
  CTabCtrlOstrelMain* main = m_pHost ? m_pHost->GetTabCtrlMain() : nullptr;
  if (main && main->GetHandle()) {
    tagTabAttention up = *a;
    // The main control knows the enclosing page, not the pane's page inside it, so the copy names
    // the parent where there is one.
    if (page->GetWndParent()) up.page = page->GetWndParent();
    PostTabMsg(main, COstrelTabEvent(event.GetMsg(), up));
  }
  return 0;
}

void CTabCtrlOstrelLower::OnShowWindow(wxShowEvent& event) {
  event.Skip();
  // Showing the control clears the mark only if the message pane is in front; behind another tab
  // it stays.
  if (event.IsShown() && m_pWndMsg && GetTabpg() == m_pWndMsg) m_pWndMsg->ResetLogAttention();
}
