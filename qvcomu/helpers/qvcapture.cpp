/*
 * Copies a window's pixels into an image, either the client area with its shown popups or the
 * whole window from the screen. A null window or an empty size gives an invalid image.
 */
#include "qvcomu/helpers/qvcapture.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/popupwin.h>
#include <wx/window.h>

#include <vector>

namespace {

// Walks the whole tree of children. A popup is listed before those nested in it, so the nested
// ones are drawn later and end up on top.
void ShownPopups(wxWindow* wnd, std::vector<wxPopupWindow*>& out) {
  for (wxWindow* child : wnd->GetChildren()) {
    if (auto* popup = dynamic_cast<wxPopupWindow*>(child); popup && popup->IsShown()) out.push_back(popup);
    ShownPopups(child, out);
  }
}

}  // namespace

wxImage QVCaptureClient(wxWindow* wnd) {
  if (!wnd) return wxImage();
  const wxSize size = wnd->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return wxImage();
  wxBitmap bmp;
  // At a scale of 2, a 100 x 50 client area gets a 200 x 100 pixel bitmap, while the Blit calls
  // keep using unscaled units.
  bmp.CreateWithDIPSize(size, wnd->GetContentScaleFactor());
  {
    wxClientDC src(wnd);
    wxMemoryDC dst(bmp);
    dst.Blit(0, 0, size.x, size.y, &src, 0, 0);
    std::vector<wxPopupWindow*> popups;
    ShownPopups(wnd, popups);
    for (wxPopupWindow* popup : popups) {
      wxClientDC over(popup);
      const wxPoint at = wnd->ScreenToClient(popup->ClientToScreen(wxPoint(0, 0)));
      const wxSize extent = popup->GetClientSize();
      dst.Blit(at.x, at.y, extent.x, extent.y, &over, 0, 0);
    }
  }
  return bmp.ConvertToImage();
}

wxImage QVCaptureWindow(wxWindow* wnd) {
  if (!wnd) return wxImage();
  const wxRect rect = wnd->GetScreenRect();
  if (rect.width <= 0 || rect.height <= 0) return wxImage();
  wxBitmap bmp;
  bmp.CreateWithDIPSize(rect.GetSize(), wnd->GetContentScaleFactor());
  {
    wxScreenDC src;
    wxMemoryDC dst(bmp);
    dst.Blit(0, 0, rect.width, rect.height, &src, rect.x, rect.y);
  }
  return bmp.ConvertToImage();
}
