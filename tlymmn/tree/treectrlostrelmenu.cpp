// The workspace tree's context menus: which menu a node gets, how it is
// adjusted before it opens, and what happens to a selection made by a right
// click only for the menu.
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treeresources.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {
void DeleteMenuItem(wxMenu* menu, int id) {
  if (wxMenuItem* item = menu->FindChildItem(id)) menu->Destroy(item);
}
}  // namespace

bool CTreeCtrlOstrel::IsKeepSorted() const {
  const int32_t ws = GetWorkSpaceIndex();
  return ws >= 0 && COstrelWorkSpace::Get().GetKeepSorted(uint32_t(ws));
}

void CTreeCtrlOstrel::OnPrePopupMenu(wxMenu* menu, NODE* node, bool blank) {
  if (m_drag.m_data.IsValid() && m_drag.m_bRightButton) return;
  if (!blank && node && !node->IsWorkSpace()) {
    // A root being opened offers to cancel in place of opening.
    if (AllowCmpRootCancel(node)) {
      int pos = GetMenuItemPosition(menu, ID_OPEN_CMPROOT);
      if (pos >= 0) {
        DeleteMenuItem(menu, ID_OPEN_CMPROOT);
        menu->Insert(size_t(pos), ID_CANCEL_CMPROOT, "&Cancel");
      }
    }
    if (node->IsUserFolder() || node->IsCmpRoot()) {
      int pos = GetMenuItemPosition(menu, ID_RENAME);
      if (pos >= 0 && !menu->FindChildItem(ID_SORT)) menu->Insert(size_t(pos + 1), ID_SORT, "Sort");
    }
    // The node's schedules follow Refresh, after a separator of their own.
    const int refresh = GetMenuItemPosition(menu, ID_REFRESH);
    if (refresh >= 0 && m_pScheduleSvc) {
      menu->InsertSeparator(size_t(refresh + 1));
      if (!m_pScheduleSvc->InsertSchedulesMenu(node, menu, refresh + 2))
        menu->Destroy(menu->FindItemByPosition(size_t(refresh + 1)));
    }
    return;
  }
  if (IsKeepSorted()) {
    DeleteMenuItem(menu, ID_SORT);
    DeleteMenuItem(menu, ID_SORT_WS);
  }
}

void CTreeCtrlOstrel::UpdateMenu(wxMenu* menu) {
  // A submenu marks neither itself nor its items as a context menu's.
  const bool popup = IsPopupMenu(menu) || (menu->GetParent() && IsPopupMenu(menu->GetParent()));
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      wxMenu* sub = item->GetSubMenu();
      if (sub->FindChildItem(ID_ADD_QUERY) && GetMenuItemPosition(sub, ID_ADD_QUERY) == 0) {
        // The Add New Comparison popup: its items are those the pair offers.
        const bool enable = IsAddComparisonEnabled();
        item->Enable(enable);
        if (enable) InsertComparisonsMenu(sub);
      }
      UpdateMenu(sub);
      continue;
    }
    const int id = item->GetId();
    if (item->IsSeparator()) continue;
    // The update's own event: a schedule command reads its schedule from
    // the menu it is in.
    wxUpdateUIEvent update(id);
    update.SetEventObject(menu);
    // The menu shows with the toolkit's own updates suspended: a command
    // that is not the tree's is asked where it goes (Add Here to the page).
    if (IsTreeCommand(id)) UpdateCommand(update, popup);
    else RouteUpdate(update);
    if (update.GetSetEnabled()) item->Enable(update.GetEnabled());
    if (update.GetSetChecked() && item->IsCheckable()) item->Check(update.GetChecked());
    if (update.GetSetText()) item->SetItemLabel(update.GetText());
  }
}

std::unique_ptr<wxMenu> CTreeCtrlOstrel::CreateItemMenu(NODE* node) {
  RegisterTreeResources();
  if (m_drag.m_data.IsValid() && IsDragSource() && m_drag.m_bRightButton) return CreateDropMenu();
  const uint32_t id = node ? node->GetNodeType().GetMenuResourceID() : NODETYPE::NoMenu;
  if (id == NODETYPE::NoMenu) return nullptr;
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(id, 0);
  if (!menu) return menu;
  SetPopupMenu(menu.get(), true);
  OnPrePopupMenu(menu.get(), node, false);
  UpdateMenu(menu.get());
  return menu;
}

std::unique_ptr<wxMenu> CTreeCtrlOstrel::CreateBlankAreaMenu() {
  RegisterTreeResources();
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(1452, 0);
  if (!menu) return menu;
  SetPopupMenu(menu.get(), true);
  OnPrePopupMenu(menu.get(), GetWorkSpace(), true);
  UpdateMenu(menu.get());
  return menu;
}

int CTreeCtrlOstrel::PopupBlankAreaMenu(const wxPoint& pt) {
  std::unique_ptr<wxMenu> menu = CreateBlankAreaMenu();
  return menu ? GetPopupMenuSelectionFromUser(*menu, pt) : wxID_NONE;
}

void CTreeCtrlOstrel::OnItemRightClick(wxTreeEvent& e) {
  m_bItemMenuPending = true;
  wxTreeItemId item = e.GetItem();
  wxTreeItemId sel = GetSelection();
  if (item.IsOk() && item != sel) {
    // Selected only for the menu: the view does not follow this change.
    m_hSavedItem = sel;
    m_bTransientSel = true;
    SelectItem(item);
  }
}

void CTreeCtrlOstrel::OnItemMenu(wxTreeEvent& e) {
  // The menu key sends this too: its menu opens as from the keyboard.
  const bool mouse = m_bItemMenuPending;
  m_bItemMenuPending = false;
  ShowContextMenu(mouse ? wxGetMousePosition() : wxDefaultPosition);
}

void CTreeCtrlOstrel::OnContextMenu(wxContextMenuEvent& e) {
  m_bItemMenuPending = false;
  ShowContextMenu(e.GetPosition());
}

void CTreeCtrlOstrel::ShowContextMenu(const wxPoint& screenPos) {
  if (IsDragSource() && m_drag.m_data.IsValid() && !m_drag.m_bRightButton) OnEndDrag(1);
  wxTreeItemId item = GetSelection().IsOk() ? GetSelection() : GetRootItem();
  if (!item.IsOk()) return;
  bool onItem = false;
  const wxPoint pt = GetContextMenuPoint(item, screenPos, wxGetMousePosition(), onItem);
  int id = wxID_NONE;
  if (onItem) {
    std::unique_ptr<wxMenu> menu = CreateItemMenu(GetNode(item));
    if (!menu) {
      RestoreSel();
      return;
    }
    id = GetPopupMenuSelectionFromUser(*menu, pt);
  } else {
    id = PopupBlankAreaMenu(pt);
  }
  OnContextCommand(id == wxID_NONE ? 0 : id);
  if (m_pScheduleSvc) m_pScheduleSvc->ForgetMenus();
}

wxPoint CTreeCtrlOstrel::GetContextMenuPoint(const wxTreeItemId& item, const wxPoint& event, const wxPoint& mouse,
                                             bool& onItem) const {
  wxRect rc;
  const bool shown = item.IsOk() && GetBoundingRect(item, rc, true);
  const bool keyboard = event == wxDefaultPosition;
  wxPoint pt = ScreenToClient(keyboard ? mouse : event);
  // From the keyboard the menu belongs to the item: at the pointer when it
  // lies on the item, else at the item's bottom, a little in from its left.
  if (keyboard && shown && !rc.Contains(pt)) pt = wxPoint(rc.x + FromDIP(8), rc.GetBottom());
  onItem = shown && rc.Contains(pt);
  return pt;
}

void CTreeCtrlOstrel::RestoreSel() {
  if (!m_bTransientSel) return;
  m_bTransientSel = false;
  wxTreeItemId saved = m_hSavedItem;
  m_hSavedItem = wxTreeItemId();
  if (saved.IsOk()) SelectItem(saved);
}

void CTreeCtrlOstrel::RouteCommand(int id) {
  if (OnCommand(id)) return;
  // Everything else is the main window's (its routing offers it around).
  if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
    wxCommandEvent cmd(wxEVT_MENU, id);
    cmd.SetEventObject(this);
    top->GetEventHandler()->ProcessEvent(cmd);
  }
}

void CTreeCtrlOstrel::RouteUpdate(wxUpdateUIEvent& update) {
  if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) top->GetEventHandler()->ProcessEvent(update);
}

void CTreeCtrlOstrel::OnContextCommand(int id) {
  if (!m_bTransientSel) {
    if (id > 0) RouteCommand(id);
    return;
  }
  NODE* n = GetNode();
  if (id == ID_EXPLORE || (id == ID_OPEN_CMPROOT && (!n || !n->IsCmpRootOpen()))) {
    // The right-clicked item stays: the view now follows it too.
    m_bTransientSel = false;
    m_hSavedItem = wxTreeItemId();
    wxTreeItemId item = GetSelection();
    CallAfter([this, item, id] {
      if (item.IsOk()) {
        Unselect();
        SelectItem(item);
      }
      RouteCommand(id);
    });
    return;
  }
  if (id > 0) RouteCommand(id);
  RestoreSel();
}

bool CTreeCtrlOstrel::IsTreeCommand(int id) {
  switch (id) {
    case ID_ADD_QUERY: case ID_ADD_TABLES: case ID_ADD_VIEWS: case ID_ADD_TABLES_VIEWS: case ID_ADD_PROCS:
    case ID_ADD_SEQS: case ID_NEW_FOLDER: case ID_RENAME: case ID_DELETE: case ID_SORT: case ID_SORT_WS:
    case ID_KEEP_SORTED: case ID_UP_ONE_LEVEL: case ID_CUT: case ID_COPY: case ID_PASTE: case ID_OPEN_CMPROOT:
    case ID_CANCEL_CMPROOT: case ID_CLOSE_CMPROOT: case ID_CLOSE_OTHERS: case ID_OPEN: case ID_REFRESH:
    case ID_IGNORE: case ID_CANCEL: case ID_STOP: case ID_EXPLORE: case ID_RETRIEVE:
      return true;
  }
  return IsScheduleCommand(id);
}

bool CTreeCtrlOstrel::IsScheduleCommand(int id) {
  switch (id) {
    case ID_SCHED_RUN: case ID_SCHED_STOP: case ID_SCHED_SUSPEND: case ID_SCHED_OPEN: case ID_SCHED_DETACH:
    case ID_SCHED_COPY_NAME: case ID_SCHED_COPY_CMD: case ID_SCHED_CMD_TO_MESSAGES:
      return true;
  }
  return false;
}
