// Menu helpers: finding an item, marking context menus (whose items show no
// shortcut texts), and letting a parent adjust a context menu before it opens.
#pragma once

#include <wx/clntdata.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>

class wxMenu;
class wxWindow;

// The position of the first item with the command id; -1 when none.
int GetMenuItemPosition(const wxMenu* menu, int id);
// What the program keeps with a menu, as its client object: whether it is a
// context menu, and one object that the code building the menu attaches
// (freed with the menu). Menus take no other client data.
class CQVMenuData : public wxClientData {
 public:
  bool m_bPopup = false;
  std::unique_ptr<wxClientData> m_pAttached;
};
// The menu's data, made on first use.
CQVMenuData& QVMenuData(wxMenu* menu);
// The menu's data; null when it has none.
const CQVMenuData* QVFindMenuData(const wxMenu* menu);
// Marks the menu and, recursively, every submenu as a context menu (or not).
void SetPopupMenu(wxMenu* menu, bool popup);
// Whether the menu was marked by SetPopupMenu(menu, true); command-update
// handlers leave shortcut texts out of such menus.
bool IsPopupMenu(const wxMenu* menu);
// Hands the parent a QVEVT_POPUP_MENU event with the menu that wnd is about
// to open at the screen point; the parent may change the menu's items.
void NotifyParentOnPopupMenu(wxWindow* wnd, wxWindow* parent, wxMenu* menu, const wxPoint& point);
// Where a context menu of the window opens: at the event's screen point, or,
// for one opened from the keyboard (wxDefaultPosition), at the pointer when
// it is over the window, else at the window's centre.
wxPoint QVContextMenuPoint(const wxWindow* wnd, const wxPoint& eventPoint);
// Opens the first popup of the menu resource at the screen point, marked as
// a context menu and owned by the main window (or by wnd when there is
// none), whose commands then go there, routed to wnd first (the
// application's popup window while the menu is up); returns when it closed. 0, or -1 when
// the id is 0xFFFFFFFF or names no menu.
int QVTrackPopupMenu(wxWindow* wnd, uint32_t menuId, const wxPoint& screenPoint);
