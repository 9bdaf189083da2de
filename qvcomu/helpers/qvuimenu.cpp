#include "qvcomu/helpers/qvuimenu.h"

#include <wx/menu.h>

#include "qvcomu/helpers/qvuievent.h"

namespace {
// What a menu's own client data holds once SetPopupMenu has marked it.
void* const kPopupMark = reinterpret_cast<void*>(1);
}  // namespace

int GetMenuItemPosition(const wxMenu* menu, int id) {
  if (!menu) return -1;
  const size_t count = menu->GetMenuItemCount();
  for (size_t i = 0; i < count; ++i) {
    const wxMenuItem* item = menu->FindItemByPosition(i);
    if (item && !item->IsSeparator() && item->GetId() == id) return int(i);
  }
  return -1;
}

void SetPopupMenu(wxMenu* menu, bool popup) {
  if (!menu) return;
  menu->SetClientData(popup ? kPopupMark : nullptr);
  for (const wxMenuItem* item : menu->GetMenuItems())
    if (item->IsSubMenu()) SetPopupMenu(item->GetSubMenu(), popup);
}

bool IsPopupMenu(const wxMenu* menu) { return menu && menu->GetClientData() == kPopupMark; }

void NotifyParentOnPopupMenu(wxWindow* wnd, wxWindow* parent, wxMenu* menu, const wxPoint& point) {
  if (!parent) return;
  CQVPopupMenuEvent event(wnd, menu, point);
  QVSendToParent(parent, event);
}
