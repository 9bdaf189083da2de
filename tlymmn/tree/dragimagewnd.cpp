/*
 * Paints the drag picture in a popup of the bitmap's size, kept 12 scaled pixels right of and
 * below the cursor.
 */
#include "tlymmn/tree/dragimagewnd.h"

#include <wx/dcbuffer.h>

CDragImageWnd::CDragImageWnd(wxWindow* parent, const wxBitmap& image)
    : wxPopupWindow(parent, wxBORDER_NONE), m_bmp(image) {
  // wxAutoBufferedPaintDC requires this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetClientSize(m_bmp.GetSize());
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.DrawBitmap(m_bmp, 0, 0);
  });
}

wxPoint CDragImageWnd::GetOffset() const { return FromDIP(wxPoint(12, 12)); }

void CDragImageWnd::MoveTo(const wxPoint& screen) { Move(screen + GetOffset()); }
