// Menu helpers: finding an item, marking context menus (whose items show no
// shortcut texts), and letting a parent adjust a context menu before it opens.
#pragma once

#include <wx/gdicmn.h>

class wxMenu;
class wxWindow;

// The position of the first item with the command id; -1 when none.
int GetMenuItemPosition(const wxMenu* menu, int id);
// Marks the menu and, recursively, every submenu as a context menu (or not).
void SetPopupMenu(wxMenu* menu, bool popup);
// Whether the menu was marked by SetPopupMenu(menu, true); command-update
// handlers leave shortcut texts out of such menus.
bool IsPopupMenu(const wxMenu* menu);
// Hands the parent a QVEVT_POPUP_MENU event with the menu that wnd is about
// to open at the screen point; the parent may change the menu's items.
void NotifyParentOnPopupMenu(wxWindow* wnd, wxWindow* parent, wxMenu* menu, const wxPoint& point);
