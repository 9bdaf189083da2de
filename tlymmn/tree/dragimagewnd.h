// The picture that follows the cursor while something is dragged: a small
// borderless window of its own above every other, since drawing straight
// onto the screen does not last on the toolkit's display (the windows under
// it paint over it).
#pragma once

#include <wx/bitmap.h>
#include <wx/popupwin.h>

class CDragImageWnd : public wxPopupWindow {
 public:
  CDragImageWnd(wxWindow* parent, const wxBitmap& image);
  // Puts the picture beside the cursor's screen point, clear of the point
  // itself, so that finding the window under the cursor never finds it.
  void MoveTo(const wxPoint& screen);
  wxPoint GetOffset() const;
  const wxBitmap& GetImage() const { return m_bmp; }

 private:
  wxBitmap m_bmp;
};
