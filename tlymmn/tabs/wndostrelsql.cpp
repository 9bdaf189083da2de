/*
 * Builds the pane that shows a result set page and registers the toolbar, strings, images and menu
 * it uses. Make registers these resources, creates the window and gives it a default where-clause
 * page. SetSQLWnd later swaps in another page or goes back to the default.
 */
#include "tlymmn/tabs/wndostrelsql.h"

#include <mutex>

#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymmn/kind/syncid.h"

CWndOstrelSQLPane::~CWndOstrelSQLPane() { m_pDflt = nullptr; }

const SYNCID& CWndOstrelSQLPane::GetSyncID() const { return SYNCID::SQL; }

size_t CWndOstrelSQLPane::GetToolbarTypes(ToolbarTypes& out) const {
  out = {&TOOLBARTYPE_SQL::Default};
  return out.size();
}

void CWndOstrelSQLPane::RegisterResources() {
  // Runs once per process. Each lookup comes before its registration, so an entry that already
  // exists is kept.
  static std::once_flag once;
  std::call_once(once, [] {
    const uint32_t bar = TOOLBARTYPE_SQL::Default.GetResourceID();
    QVToolBarDef have;
    if (!QVLoadToolBar(bar, have)) QVRegisterToolBar(bar, {SQL_TYPE::RESULTSET.GetCmdID()});
    const uint32_t cmd = SQL_TYPE::RESULTSET.GetCmdID();
    std::string text;
    if (!QVLoadString(cmd, text)) QVRegisterString(cmd, "Resultset\nResultset");
    if (!QVHasCommandImage(cmd)) QVRegisterCommandImage(cmd, {"x-office-spreadsheet", "text-x-generic"});
    if (!QVLoadPopupMenu(uint32_t(MENU), 0))
      QVRegisterMenu(uint32_t(MENU), {{0,
                                       "Toolbar",
                                       {{ID_TOOLBAR_DFLT, "Default", {}, true},
                                        {0, "", {}},
                                        {784, "&Refresh", {}}}}});
  });
}

CWndOstrelSQLPane* CWndOstrelSQLPane::Make(wxWindow* parent) {
  RegisterResources();
  auto* pane = new CWndOstrelSQLPane;
  if (!pane->CreatePane(parent)) {
    // Creation can fail before or after the window exists. With a handle the window must go
    // through Destroy; without one, plain delete frees the object.
    if (pane->GetHandle()) pane->Destroy();
    else delete pane;
    return nullptr;
  }
  return pane;
}

bool CWndOstrelSQLPane::CreatePane(wxWindow* parent) {
  if (!CreateTabpg(parent, wxID_ANY)) return false;
  m_pDflt = new CWndOstrelDualWhereClause(nullptr, nullptr);
  wxRect rect;
  GetTabpgRect(rect);
  if (!m_pDflt->CreateOnDemand(this, rect)) {
    if (!m_pDflt->GetHandle()) delete m_pDflt;
    m_pDflt = nullptr;
    return false;
  }
  m_pDflt->SetNA();
  SetItemTabpg(m_pDflt, 0);
  SetItemTabpgDflt(SQL_TYPE::RESULTSET, m_pDflt);
  return true;
}

void CWndOstrelSQLPane::SetSQLWnd(CWndOstrelDual* wnd) {
  if (!wnd) {
    ResetItemTabpg(SQL_TYPE::RESULTSET);
    return;
  }
  // The page is already in place, so nothing is created or set again.
  if (GetWnd(wnd->GetSQLType()) == wnd) return;
  // The view's pane is made when the SQL pane first shows it.
  if (!wnd->IsCreated()) {
    wxRect rect;
    GetTabpgRect(rect);
    // On failure the current page stays, since SetItemTabpg has not been reached.
    if (!wnd->CreateOnDemand(this, rect)) return;
  }
  SetItemTabpg(wnd, 0);
}
