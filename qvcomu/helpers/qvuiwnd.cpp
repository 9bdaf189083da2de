/*
 * Collects window helpers: fitting a rectangle into a monitor's work area, recognising control
 * kinds, reading modifier keys, drawing an image in a cell, and applying Delete to a text control
 * directly. They keep no state between calls.
 */
#include "qvcomu/helpers/qvuiwnd.h"

#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/combobox.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>

#include "qvcom/ui/qvwndhelp.h"

void ensureVisible(const wxWindow* wnd, wxRect& rect, int minVisibleX, int minVisibleY) {
  wxRect work;
  // Without a window or a work area the rectangle stays as it was.
  if (!wnd || !GetMonitorWorkArea(wnd, work)) return;
  ensureVisible(work, rect, wnd->FromDIP(minVisibleX), wnd->FromDIP(minVisibleY));
}

void ensureVisible(const wxRect& work, wxRect& rect, int minVisibleX, int minVisibleY) {
  // In 64 bits: a stored rectangle may be far off any screen.
  int64_t x = rect.x, y = rect.y, width = rect.width, height = rect.height;
  const int64_t workRight = int64_t(work.x) + work.width;
  const int64_t workBottom = int64_t(work.y) + work.height;
  // With a work area from 0 to 1920 and a margin of 50, x = 1900 exceeds 1870, so a width of 800
  // is centred at 560.
  if (x < work.x || x > workRight - minVisibleX) {
    width = std::min<int64_t>(width, work.width);
    x = work.x + (work.width - width) / 2;
  }
  // One that starts well but sticks out is shifted: x = 1500 with width 800 moves to 1120.
  if (x + width > workRight && width <= work.width) x = workRight - width;
  if (y < work.y || y > workBottom - minVisibleY) {
    height = std::min<int64_t>(height, work.height);
    y = work.y + (work.height - height) / 2;
  }
  // Upwards to the top, where the title bar is sure to be seen.
  if (y + height > workBottom && height <= work.height) y = work.y;
  // What is still too wide is cut: x = 100 with width 2000 keeps 1820.
  if (x + width > workRight) width = workRight - x;
  if (y + height > workBottom) height = workBottom - y;
  rect = wxRect(int(x), int(y), int(width), int(height));
}

bool IsColumnVisible(const wxRect& a, const wxRect& b) { return a.Intersects(b); }

bool IsComboBox(const wxWindow* wnd) {
  // A drop-down list is a combo box too (as it is on the platform the
  // program came from).
  return wnd && (wxDynamicCast(wnd, wxComboBox) || wxDynamicCast(wnd, wxChoice) || wxDynamicCast(wnd, wxComboCtrl));
}

bool IsEdit(const wxWindow* wnd) { return wnd && wxDynamicCast(wnd, wxTextCtrl); }

bool IsCtrlPressed() { return wxGetKeyState(WXK_CONTROL); }

bool IsShiftPressed() { return wxGetKeyState(WXK_SHIFT); }

void DrawImage(wxDC& dc, wxImageList& list, int image, const wxRect& cell, int align, int cx, int cy) {
  if (cx == 0 || cy == 0) return;
  int x = cell.x;
  // 1 aligns right, 2 centres, and other values align left: a 16-pixel image in a 100-pixel cell
  // starts at 84, 42 or 0.
  if (align == 1) x = cell.x + cell.width - cx;
  else if (align == 2) x = cell.x + (cell.width - cx) / 2;
  // An image taller than the cell starts at the cell's top, not above it.
  const int y = cell.y + std::max(0, (cell.height - cy) / 2);
  const int width = std::min(cx, cell.x + cell.width - x);
  if (width <= 0) return;
  wxDCClipper clip(dc, wxRect(x, y, width, cy));
  list.Draw(image, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

// True means the key is used up, even where nothing changes: Insert, or Delete in a read-only
// control.
bool QVEditKeyAtOnce(wxWindow* focus, const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if ((key != WXK_DELETE && key != WXK_INSERT) || event.ControlDown() || event.ShiftDown()) return false;
  auto* edit = dynamic_cast<wxTextCtrl*>(focus);
  if (!edit || !IsEdit(edit)) return false;
  if (key == WXK_DELETE && edit->IsEditable()) {
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    // Without a selection, Delete takes the character after the caret: at 3 of 10 it removes 3 to
    // 4. At 10 the range stays empty and nothing is removed.
    if (from == to) to = std::min(from + 1, edit->GetLastPosition());
    if (from < to) edit->Remove(from, to);
  }
  return true;
}
