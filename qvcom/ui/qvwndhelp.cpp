/*
 * Finds the monitor and the tool window a window belongs to, and turns image resources into
 * image-list entries. Both monitor functions go through MonitorOf, which writes the output
 * rectangle only when it returns true. The AddImage that takes a resource id decodes it with
 * QVLoadImageResource, then cuts, scales and masks the picture. Failures travel back as false,
 * null or -1.
 */
#include "qvcom/ui/qvwndhelp.h"

#include <wx/display.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/nonownedwnd.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cmath>
#include <mutex>

#include "platform/resource.h"
#include "qvcom/ui/qvthemeimage.h"

bool RectLeftLess::operator()(const wxRect& a, const wxRect& b) const {
  // Both directions have to answer false for a set to treat the two as equal. A 1x1 probe at
  // (15,5) against a rectangle at x=10, 20 wide and 10 high, would otherwise sort after it by 10 <
  // 15.
  if (a.width == 1 && a.height == 1 && b.Contains(a.GetTopLeft())) return false;
  if (b.width == 1 && b.height == 1 && a.Contains(b.GetTopLeft())) return false;
  return a.x < b.x;
}

namespace {
bool MonitorOf(const wxWindow* wnd, wxRect& out, bool work) {
  if (!wnd) return false;
  int n = wxDisplay::GetFromWindow(wnd);
  if (n == wxNOT_FOUND) n = 0;  // off every monitor: the primary is the nearest answer we have
  if (unsigned(n) >= wxDisplay::GetCount()) return false;
  wxDisplay d{unsigned(n)};
  if (!d.IsOk()) return false;
  out = work ? d.GetClientArea() : d.GetGeometry();
  return true;
}
}  // namespace

bool GetMonitorWorkArea(const wxWindow* wnd, wxRect& out) { return MonitorOf(wnd, out, true); }
bool GetMonitorRectangle(const wxWindow* wnd, wxRect& out) { return MonitorOf(wnd, out, false); }

bool IsToolWindow(const wxWindow* wnd) {
  // The tool-window style bit only means that on top-level windows.
  return wnd && wnd->IsTopLevel() && wnd->HasFlag(wxFRAME_TOOL_WINDOW);
}

wxWindow* GetFirstToolWindow(wxWindow* wnd, const wxWindow* top) {
  for (wxWindow* w = wnd; w && w != top; w = w->GetParent())
    if (IsToolWindow(w)) return w;
  return nullptr;
}

bool IsToolWindowChild(wxWindow* wnd, const wxWindow* top) { return GetFirstToolWindow(wnd, top) != nullptr; }

bool QVLoadImageResource(uint32_t id, wxImage& out) {
  static std::once_flag handlers;
  std::call_once(handlers, [] {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  });
  plt::ResourceData data = plt::FindResource(id);
  // No resource of its own: a picture of the icon theme, where one is named.
  if (!data || data->empty()) return QVLoadThemeImage(id, out);
  wxMemoryInputStream in(data->data(), data->size());
  wxLogNull quiet;  // a bad resource is reported by the caller's result, not a log box
  return out.LoadFile(in, wxBITMAP_TYPE_ANY) && out.IsOk();
}

wxColour QVColour(QVCOLORREF c) { return wxColour(QVGetRValue(c), QVGetGValue(c), QVGetBValue(c)); }

QVCOLORREF QVColorRef(const wxColour& c) { return QVRGB(c.Red(), c.Green(), c.Blue()); }

int AddImage(wxImageList& list, uint32_t bitmapId, QVCOLORREF mask, double scale) {
  wxImage img;
  if (!QVLoadImageResource(bitmapId, img)) return -1;
  if (scale <= 0) scale = 1.0;
  const wxSize logical = list.GetSize();
  // Size in device pixels: a 16x16 list at scale 1.5 takes 24x24 pictures.
  const wxSize sz(int(std::lround(logical.x * scale)), int(std::lround(logical.y * scale)));
  if (sz.x <= 0 || sz.y <= 0) return -1;
  // Only an exact multiple of the width counts as a strip: with 16-pixel images, 64 pixels give 4
  // parts, while 40 pixels are one picture, squeezed to 16 by the rescale below.
  int count = (img.GetWidth() >= 2 * sz.x && img.GetWidth() % sz.x == 0) ? img.GetWidth() / sz.x : 1;
  int first = -1;
  for (int i = 0; i < count; ++i) {
    wxImage part = count == 1 ? img : img.GetSubImage(wxRect(i * sz.x, 0, sz.x, img.GetHeight()));
    if (part.GetWidth() != sz.x || part.GetHeight() != sz.y) part.Rescale(sz.x, sz.y, wxIMAGE_QUALITY_HIGH);
    int idx = list.Add(wxBitmap(part, -1, scale), QVColour(mask));
    if (idx < 0) return -1;
    if (first < 0) first = idx;
  }
  return first;
}

int AddImage(wxImageList& list, const wxBitmap& bitmap) { return list.Add(bitmap, QVColour(QV_MASK_COLOR)); }
