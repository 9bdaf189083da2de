// Small window helpers: keeping a window on its monitor, what kind of control
// a window is, the modifier keys, and drawing a list image into a cell.
#pragma once

#include <wx/gdicmn.h>

class wxDC;
class wxKeyEvent;
class wxImageList;
class wxWindow;

// Moves and clips a window rectangle (screen coordinates) onto the work area
// of the monitor nearest to the window. A rectangle whose left (top) edge lies
// off the work area, or less than minVisibleX (minVisibleY) pixels at 96 DPI
// before the work area's end, is centred in it and cut to its size; one that
// only reaches past the right edge moves left, one that reaches past the
// bottom moves up to the top; what still sticks out is cut off. Nothing
// happens when the work area cannot be found.
void ensureVisible(const wxWindow* wnd, wxRect& rect, int minVisibleX, int minVisibleY);
// The same on a given work area, with the minimums in that area's pixels.
void ensureVisible(const wxRect& work, wxRect& rect, int minVisibleX, int minVisibleY);

// Whether the two rectangles share a pixel.
bool IsColumnVisible(const wxRect& a, const wxRect& b);
// A combo box of any kind: editable, drop-down list, owner-drawn.
bool IsComboBox(const wxWindow* wnd);
// A text edit control.
bool IsEdit(const wxWindow* wnd);
// Delete or Insert without Ctrl and Shift, pressed in a text edit: the edit
// does what the key does there (Delete removes the selection or the next
// character; Insert, which a one-line edit ignores, nothing) at once, so
// that no accelerator of a parent window takes the key. True when the key
// was one of them and was handled.
bool QVEditKeyAtOnce(wxWindow* focus, const wxKeyEvent& event);
// Whether Ctrl (Shift) is held down now.
bool IsCtrlPressed();
bool IsShiftPressed();

// Draws image `image` of the list, cx by cy, into the cell: at its left for
// align 0, its right for 1, centred for 2; centred vertically but never above
// the cell's top; cut at the cell's right edge (nothing when none of it fits).
// Transparent parts stay transparent; nothing is drawn for a zero size.
void DrawImage(wxDC& dc, wxImageList& list, int image, const wxRect& cell, int align, int cx, int cy);
