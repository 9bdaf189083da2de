/*
 * Lets the user drag a bar between panes while a checkerboard popup shows where it would land. A
 * press captures the mouse and opens the popup, motion shifts the popup within the limits, and
 * release closes it and sends the parent a CQVSplitterEvent with the new position. The bar does
 * not move itself; that is left to whoever handles the event. If the capture is lost, the drag
 * ends with nothing sent.
 */
#include "qvcomu/controls/qvsplitterbar.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/popupwin.h>
#include <wx/settings.h>

#include <algorithm>

#include "qvcomu/helpers/qvuievent.h"

namespace {

// A checkerboard of dark and light pixels (rows alternating 0xAA and 0x55),
// the look of the inverted pattern the bar is known by.
wxBitmap Checkerboard(const wxSize& size) {
  // An image needs at least one pixel each way, even if the popup has no size yet.
  wxImage img(std::max(1, size.x), std::max(1, size.y));
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) {
      const unsigned char v = ((x + y) % 2) ? 255 : 64;
      img.SetRGB(x, y, v, v, v);
    }
  return wxBitmap(img);
}

class CQVSplitterTracker : public wxPopupWindow {
 public:
  explicit CQVSplitterTracker(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE) {
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      dc.DrawBitmap(Checkerboard(GetClientSize()), 0, 0);
    });
  }
};

}  // namespace

CQVSplitterBar::CQVSplitterBar(int orientation) : m_nOrientation(orientation) {
  // A quick second press arrives as a double click: it starts a drag too.
  Bind(wxEVT_LEFT_DOWN, &CQVSplitterBar::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CQVSplitterBar::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CQVSplitterBar::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &CQVSplitterBar::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CQVSplitterBar::OnCaptureLost, this);
}

CQVSplitterBar::~CQVSplitterBar() {
  // A window must not be destroyed while it holds the capture.
  if (HasCapture()) ReleaseMouse();
  HideTracker();
}

bool CQVSplitterBar::Create(const char* windowName, long style, const wxRect& rect, wxWindow* parent,
                            wxWindowID id) {
  m_pParent = parent;
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), style | wxBORDER_NONE,
                        wxString::FromUTF8(windowName ? windowName : "")))
    return false;
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // A horizontal bar moves up and down, hence the north-south cursor.
  SetCursor(wxCursor(m_nOrientation == HORIZONTAL ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE));
  // Above the panes it lies between.
  Raise();
  return true;
}

void CQVSplitterBar::SetLimits(int minimum, int maximum) {
  // A maximum of 0 means no upper limit besides the parent's client area.
  m_nMin = minimum;
  m_nMax = maximum;
}

void CQVSplitterBar::OnLeftDown(wxMouseEvent&) {
  if (!m_pParent) return;
  m_bDragging = true;
  // With the capture, motion and release still arrive when the pointer leaves the narrow bar.
  if (!HasCapture()) CaptureMouse();
  wxRect own = GetRect();  // in the parent's client coordinates
  // The popup starts one pixel below the bar; OnLeftUp allows for this in the horizontal case.
  m_rcDrag = wxRect(own.x, own.y + 1, own.width, own.height);
  ShowTracker();
}

void CQVSplitterBar::OnMouseMove(wxMouseEvent& event) {
  if (!m_bDragging || !event.LeftIsDown() || !m_pParent) return;
  if (m_nOrientation != HORIZONTAL && m_nOrientation != VERTICAL) return;
  // The popup is placed in the parent's coordinates, so the pointer is converted to them.
  const wxPoint pt = m_pParent->ScreenToClient(ClientToScreen(event.GetPosition()));
  const wxSize client = m_pParent->GetClientSize();
  const bool vertical = m_nOrientation == VERTICAL;
  const int candidate = vertical ? pt.x : pt.y;
  const int current = vertical ? m_rcDrag.x : m_rcDrag.y;
  const int extent = vertical ? client.x : client.y;
  // A position out of range is ignored, not clamped: with a maximum of 300, a jump from 280 to 320
  // leaves the popup at 280.
  if (candidate == current || candidate < 0 || candidate >= extent || candidate < m_nMin ||
      (m_nMax != 0 && candidate > m_nMax))
    return;
  if (vertical) m_rcDrag.x = candidate;
  else m_rcDrag.y = candidate;
  ShowTracker();
}

void CQVSplitterBar::OnLeftUp(wxMouseEvent&) {
  if (!m_bDragging) return;
  // The capture and the popup are gone before the parent is told, so its handler can lay out the
  // panes freely.
  EndDrag();
  const wxRect own = GetRect();
  int position = 0;
  if (m_nOrientation == VERTICAL) {
    if (m_rcDrag.x == own.x) return;
    position = m_rcDrag.x;
  } else {
    if (m_rcDrag.y == own.y + 1) return;
    // Takes back the pixel added at the start: a bar at 100 begins at 101, and a drag to 150
    // reports 149. A vertical bar reports its x unchanged.
    position = m_rcDrag.y - 1;
  }
  CQVSplitterEvent moved(this, position);
  QVSendToParent(m_pParent, moved);
}

void CQVSplitterBar::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The drag was taken away: it ends where it began.
  if (m_bDragging) EndDrag();
}

void CQVSplitterBar::EndDrag() {
  m_bDragging = false;
  HideTracker();
  if (HasCapture()) ReleaseMouse();
}

void CQVSplitterBar::ShowTracker() {
  if (!m_pTracker) m_pTracker = new CQVSplitterTracker(this);
  // A popup is placed in screen coordinates, while the drag rectangle is in the parent's.
  m_pTracker->SetSize(wxRect(m_pParent->ClientToScreen(m_rcDrag.GetPosition()), m_rcDrag.GetSize()));
  if (!m_pTracker->IsShown()) m_pTracker->Show();
  m_pTracker->Refresh();
  m_pTracker->Update();
}

void CQVSplitterBar::HideTracker() {
  if (!m_pTracker) return;
  m_pTracker->Destroy();
  // Cleared so that the next drag creates a new popup.
  m_pTracker = nullptr;
}
