/*
 * Draws one line of text that behaves as a link and follows the mouse over it. Create prepares the
 * window, and the mouse handlers then change three flags, for hovering, opening and visited.
 * GetTextColour turns those flags into a colour each time DrawItem runs, so a handler changes a
 * flag and calls Refresh. The status bar text is set on entry and cleared on leaving.
 */
#include "qvcomu/controls/qvwndlink.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

wxColour SystemColour(int index) {
  // An index outside the toolkit's range gives plain blue and does not reach GetColour.
  if (index < 0 || index >= wxSYS_COLOUR_MAX) return wxColour(0, 0, 255);
  return wxSystemSettings::GetColour(static_cast<wxSystemColour>(index));
}

}  // namespace

CQVWndLink::CQVWndLink(const char* text, const char* target, int backgroundColourIndex, int textColourIndex)
    : m_strText(QVStr(text)),
      m_strTarget(QVStr(target)),
      m_nBackgroundColour(backgroundColourIndex),
      m_nTextColour(textColourIndex) {
  Bind(wxEVT_PAINT, &CQVWndLink::OnPaint, this);
  Bind(wxEVT_MOTION, &CQVWndLink::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CQVWndLink::OnLeave, this);
  Bind(wxEVT_LEFT_DOWN, &CQVWndLink::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CQVWndLink::OnLeftUp, this);
}

bool CQVWndLink::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  // wxAutoBufferedPaintDC in OnPaint needs this style, since DrawItem fills the background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE)) return false;
  // The hand over the whole label.
  SetCursor(wxCursor(wxCURSOR_HAND));
  SetInitialSize(size);
  return true;
}

wxColour CQVWndLink::GetTextColour() const {
  // While the target is being opened the hover red is held back, so a click shows at once even
  // though the mouse is still over the link.
  if (m_bHovering && !m_bOpening) return wxColour(255, 0, 0);
  if (m_bVisited) return wxColour(128, 0, 128);
  return m_nTextColour == -1 ? wxColour(0, 0, 255) : SystemColour(m_nTextColour);
}

wxSize CQVWndLink::DoGetBestClientSize() const {
  CQVWndLink* self = const_cast<CQVWndLink*>(this);
  const wxFont font = self->GetFont();
  int w = 0, h = 0;
  // An empty text is measured as one space, so the control still gets the height of a line; its
  // width is then 8 DIP.
  self->wxControl::GetTextExtent(QVWx(m_strText.empty() ? std::string(" ") : m_strText), &w, &h, nullptr, nullptr,
                                 font.IsOk() ? &font : nullptr);
  return wxSize(m_strText.empty() ? FromDIP(8) : w, h);
}

void CQVWndLink::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawItem(dc, GetClientRect());
}

void CQVWndLink::DrawItem(wxDC& dc, const wxRect& item) {
  wxDCFontChanger font(dc, GetFont());
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(SystemColour(m_nBackgroundColour)));
  dc.DrawRectangle(item);
  if (m_strText.empty()) return;
  wxDCTextColourChanger colour(dc, GetTextColour());
  // One line, centred across and at the top; "&" is text, not a mnemonic.
  const wxString text = QVWx(m_strText);
  const wxSize extent = dc.GetTextExtent(text);
  dc.DrawText(text, item.x + (item.width - extent.x) / 2, item.y);
}

void CQVWndLink::OnMouseMove(wxMouseEvent& event) {
  event.Skip();
  if (m_bHovering || !GetClientRect().Contains(event.GetPosition())) return;
  // Once per entry; the toolkit reports the leave on its own.
  m_bHovering = true;
  CQVMsg::Get().SetStatusBarText(m_strTarget.c_str());
  Refresh();
}

void CQVWndLink::OnLeave(wxMouseEvent& event) {
  event.Skip();
  if (!m_bHovering) return;
  m_bHovering = false;
  CQVMsg::Get().ClearStatusBarText();
  Refresh();
}

void CQVWndLink::OnLeftDown(wxMouseEvent& event) { event.Skip(); }

void CQVWndLink::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  m_bOpening = true;
  Refresh();
  // Refresh only marks the window; Update paints it before QVShellOpen is called, while m_bOpening
  // is still set.
  Update();
  // A target that is refused (or an opener that cannot start) has been
  // reported; the link then stays unvisited.
  const bool opened = QVShellOpen(m_strTarget) == 0;
  m_bOpening = false;
  if (opened) m_bVisited = true;
  Refresh();
}
