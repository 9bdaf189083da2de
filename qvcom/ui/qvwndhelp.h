// Window and image helpers shared by the user-interface libraries: rectangle
// ordering for hit tests, monitor areas, tool-window lookup, and loading the
// bitmaps of the resource chain into image lists.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>

#include "qvcom/ui/qvcolor.h"

class wxImageList;
class wxWindow;

// Orders non-overlapping rectangles by their left edge; a one-pixel rectangle
// inside another compares equal to it, so a set lookup with a one-pixel probe
// finds the rectangle under a point.
struct RectLeftLess {
  bool operator()(const wxRect& a, const wxRect& b) const;
};

bool GetMonitorWorkArea(const wxWindow* wnd, wxRect& out);
bool GetMonitorRectangle(const wxWindow* wnd, wxRect& out);

// Walking up from the window to the top window (excluded), the first tool
// window (a floating popup); null when there is none.
wxWindow* GetFirstToolWindow(wxWindow* wnd, const wxWindow* top);
bool IsToolWindowChild(wxWindow* wnd, const wxWindow* top);
bool IsToolWindow(const wxWindow* wnd);

// Decodes a bitmap resource of the resource chain (any format wx reads).
bool QVLoadImageResource(uint32_t id, wxImage& out);

wxColour QVColour(QVCOLORREF c);
QVCOLORREF QVColorRef(const wxColour& c);

// The colour that image resources use for their transparent pixels.
constexpr QVCOLORREF QV_MASK_COLOR = 0xF0F0F0;

// Adds the bitmap resource with the mask colour; -1 when it cannot be loaded.
// A strip several images wide is added as that many images; the result is
// the index of the first. `scale`: device pixels per pixel of the list, whose
// images then keep that resolution.
int AddImage(wxImageList& list, uint32_t bitmapId, QVCOLORREF mask, double scale = 1.0);
int AddImage(wxImageList& list, const wxBitmap& bitmap);
