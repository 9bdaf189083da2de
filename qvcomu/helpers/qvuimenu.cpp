/*
 * Finds and marks menus, and runs a context menu from its resource to its closing. The popup mark
 * lives in a CQVMenuData attached to the menu, which SetPopupMenu writes and IsPopupMenu reads.
 * QVTrackPopupMenu loads, marks and opens a menu while the application object records which window
 * it belongs to.
 */
#include "qvcomu/helpers/qvuimenu.h"

#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/helpers/qvresource.h"

#include "qvcomu/helpers/qvuievent.h"

CQVMenuData& QVMenuData(wxMenu* menu) {
  // The menu must not be null here, unlike in QVFindMenuData. A client object of another type
  // fails the cast and is replaced, and so deleted, below.
  if (auto* data = dynamic_cast<CQVMenuData*>(menu->GetClientObject())) return *data;
  auto* data = new CQVMenuData;
  menu->SetClientObject(data);
  return *data;
}

const CQVMenuData* QVFindMenuData(const wxMenu* menu) {
  return menu ? dynamic_cast<const CQVMenuData*>(menu->GetClientObject()) : nullptr;
}

int GetMenuItemPosition(const wxMenu* menu, int id) {
  if (!menu) return -1;
  const size_t count = menu->GetMenuItemCount();
  for (size_t i = 0; i < count; ++i) {
    const wxMenuItem* item = menu->FindItemByPosition(i);
    // Separators are passed over but still counted: in Open, separator, Close, the position of
    // Close is 2. Submenus are not searched.
    if (item && !item->IsSeparator() && item->GetId() == id) return int(i);
  }
  return -1;
}

void SetPopupMenu(wxMenu* menu, bool popup) {
  if (!menu) return;
  // Unmarking a menu without data creates none, as a missing record already reads as not a context
  // menu.
  if (popup || QVFindMenuData(menu)) QVMenuData(menu).m_bPopup = popup;
  for (const wxMenuItem* item : menu->GetMenuItems())
    if (item->IsSubMenu()) SetPopupMenu(item->GetSubMenu(), popup);
}

bool IsPopupMenu(const wxMenu* menu) {
  const CQVMenuData* data = QVFindMenuData(menu);
  return data && data->m_bPopup;
}

void NotifyParentOnPopupMenu(wxWindow* wnd, wxWindow* parent, wxMenu* menu, const wxPoint& point) {
  if (!parent) return;
  CQVPopupMenuEvent event(wnd, menu, point);
  QVSendToParent(parent, event);
}

wxPoint QVContextMenuPoint(const wxWindow* wnd, const wxPoint& eventPoint) {
  if (eventPoint != wxDefaultPosition || !wnd) return eventPoint;
  const wxPoint mouse = wxGetMousePosition();
  const wxRect screen = wnd->GetScreenRect();
  return screen.Contains(mouse) ? mouse : screen.GetPosition() + screen.GetSize() / 2;
}

int QVTrackPopupMenu(wxWindow* wnd, uint32_t menuId, const wxPoint& screenPoint) {
  if (menuId == 0xFFFFFFFFu) return -1;
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(menuId, 0);
  if (!menu) return -1;
  SetPopupMenu(menu.get(), true);
  wxWindow* owner = QVGetMainWnd();
  if (!owner) owner = wnd;
  if (!owner) return -1;
  // The main window owns the menu, but its commands and their states are
  // the window's that opened it: the main window routes them there first
  // while the menu is up (the keyboard focus is not the window's meanwhile).
  CQVWinApp* app = CQVWinApp::GetApp();
  wxWindow* before = app ? app->GetPopupWnd() : nullptr;
  if (app && wnd) app->SetPopupWnd(wnd);
  // PopupMenu wants the owner's client coordinates and returns once the menu has closed, so the
  // menu can be freed on leaving this method.
  owner->PopupMenu(menu.get(), owner->ScreenToClient(screenPoint));
  // Puts the earlier window back, which keeps nested menus right, but leaves the value alone if
  // something else changed it while the menu was up.
  if (app && app->GetPopupWnd() == wnd) app->SetPopupWnd(before);
  return 0;
}
