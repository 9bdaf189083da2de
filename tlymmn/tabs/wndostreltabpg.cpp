#include "tlymmn/tabs/wndostreltabpg.h"

#include <wx/window.h>

void CWndOstrelTabpg::UpdateDisplay() {
  wxWindow* wnd = GetWnd();
  if (!wnd) return;
  wnd->Refresh();
  wnd->Update();
}
