/*
 * Paints and runs a two-part push button: the x position of a mouse press decides whether it
 * starts an ordinary click or opens the menu. LayoutParts sets the rectangles that both painting
 * and the press test read, so the two stay in step as long as it runs after a change of size.
 * Three flags (hot, pressed, menu open) are set by the mouse handlers and read by DrawItem to
 * choose the look. A press on the text captures the mouse and becomes a click on release inside
 * the button, while a press on the arrow runs the menu to its end within the press handler.
 */
#include "qvcomu/controls/qvbuttonoption.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"

CQVButtonOption::CQVButtonOption(uint32_t menuId) : m_nMenuID(menuId) {
  Bind(wxEVT_PAINT, &CQVButtonOption::OnPaint, this);
  // A quick second press arrives as a double click (instead of a press): it
  // is a press like any other.
  Bind(wxEVT_LEFT_DOWN, &CQVButtonOption::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CQVButtonOption::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CQVButtonOption::OnLeftUp, this);
  Bind(wxEVT_MOTION, &CQVButtonOption::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CQVButtonOption::OnLeave, this);
  Bind(wxEVT_KEY_DOWN, &CQVButtonOption::OnKeyDown, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CQVButtonOption::OnCaptureLost, this);
  // The parts are laid out here and not just while painting, because OnLeftDown tests against
  // m_rcText and may run before the next paint.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    LayoutParts(GetClientRect());
    Refresh();
    e.Skip();
  });
  auto repaint = [this](wxEvent& e) {
    Refresh();
    e.Skip();
  };
  Bind(wxEVT_SET_FOCUS, repaint);
  Bind(wxEVT_KILL_FOCUS, repaint);
  Bind(wxEVT_SYS_COLOUR_CHANGED, repaint);
}

bool CQVButtonOption::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                             const wxSize& size, long style) {
  // wxAutoBufferedPaintDC in OnPaint requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE)) return false;
  SetLabel(label);
  // Follows SetLabel because a size left at its default is filled in from the best size, which is
  // measured from the label.
  SetInitialSize(size);
  LayoutParts(GetClientRect());
  return true;
}

// At 96 DPI a width of 200 gives 24; a width of 80 gives 9 by the percentage and so the minimum of
// 11.
int CQVButtonOption::GetArrowWidth(int contentWidth) const { return std::max(contentWidth * 12 / 100, FromDIP(11)); }

// For a content 200 wide at x = 0 the arrow takes 176 to 199, the face 0 to 174 and the text 1 to
// 174; column 175 stays free between them. The std::max calls keep the widths from going negative
// in a very narrow button.
void CQVButtonOption::LayoutParts(const wxRect& content) {
  // The theme gives no content margins here: the content is the whole button.
  const int d = GetArrowWidth(content.width);
  const int right = content.x + content.width;
  m_rcArrow = wxRect(right - d, content.y, d, content.height);
  m_rcFace = wxRect(content.x, content.y, std::max(0, content.width - (d + 1)), content.height);
  m_rcText = wxRect(content.x + 1, content.y, std::max(0, m_rcFace.width - 1), content.height);
}

// Measured with the parent's font, since DrawItem draws with that one. At 96 DPI a label 60 wide
// gives 84 with its padding, then 11 for the arrow and 1 for the gap: 96.
wxSize CQVButtonOption::DoGetBestClientSize() const {
  const wxFont font = GetParent() ? GetParent()->GetFont() : GetFont();
  int w = 0, h = 0;
  GetTextExtent(wxStripMenuCodes(GetLabel(), wxStrip_Mnemonics), &w, &h, nullptr, nullptr, &font);
  const int width = w + FromDIP(24);
  return wxSize(width + GetArrowWidth(width) + 1, h + FromDIP(14));
}

void CQVButtonOption::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawItem(dc);
}

void CQVButtonOption::DrawItem(wxDC& dc) {
  const wxRect client = GetClientRect();
  LayoutParts(client);
  dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour()
                                       : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  const bool enabled = IsEnabled();
  const bool focused = HasFocus();
  int state = 0;
  // The first match wins: a disabled button never looks pressed or hot, and an open menu keeps the
  // pressed look although no click is under way.
  if (!enabled) state = wxCONTROL_DISABLED;
  else if (m_bPressed || m_bMenuOpen) state = wxCONTROL_PRESSED;
  else if (m_bHot) state = wxCONTROL_CURRENT;
  else if (focused) state = wxCONTROL_ISDEFAULT;
  wxRendererNative& renderer = wxRendererNative::Get();
  renderer.DrawPushButton(this, dc, client, state);
  // The split between the face and the drop-down part.
  const wxColour line = wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_GRAYTEXT);
  dc.SetPen(wxPen(line));
  const int inset = FromDIP(4);
  dc.DrawLine(m_rcArrow.x, m_rcArrow.y + inset, m_rcArrow.x, m_rcArrow.y + m_rcArrow.height - inset);
  renderer.DrawDropArrow(this, dc, m_rcArrow, enabled ? 0 : int(wxCONTROL_DISABLED));

  if (GetParent()) dc.SetFont(GetParent()->GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
  // Mnemonics are not shown.
  dc.DrawLabel(wxStripMenuCodes(GetLabel(), wxStrip_Mnemonics), m_rcText, wxALIGN_CENTRE);
  if (focused && !m_bMenuOpen) renderer.DrawFocusRect(this, dc, m_rcFace.Deflate(FromDIP(3)));
}

// With the text ending at 175, a press at x = 173 starts a click and one at 174 opens the menu. A
// press that finds the menu still marked as open just ends that state and opens nothing.
void CQVButtonOption::OnLeftDown(wxMouseEvent& event) {
  const int x = event.GetX();
  const int textRight = m_rcText.x + m_rcText.width;
  if (m_bMenuOpen) {
    m_bMenuOpen = false;
    if (x < textRight) SetFocus();
  } else if (x < textRight - 1) {
    SetFocus();
    m_bPressed = true;
    // With the capture the release arrives even when the pointer has left the button; OnLeftUp
    // needs it to end the press.
    if (!HasCapture()) CaptureMouse();
  } else {
    m_bMenuOpen = true;
    Refresh();
    // PopupMenu does not return until the menu is closed, so the pressed look has to be painted
    // now.
    Update();
    PopupMenu();
  }
  Refresh();
}

void CQVButtonOption::OnLeftUp(wxMouseEvent& event) {
  m_bMenuOpen = false;
  if (!m_bPressed) return;
  m_bPressed = false;
  if (HasCapture()) ReleaseMouse();
  Refresh();
  // Comes last, with the flags and the capture already settled, because the parent's handler runs
  // inside this call. A release outside the button ends the press without a click.
  if (GetClientRect().Contains(event.GetPosition())) Click();
}

// The capture is already gone here, so it must not be released again; the press is dropped without
// a click.
void CQVButtonOption::OnCaptureLost(wxMouseCaptureLostEvent&) {
  m_bPressed = false;
  Refresh();
}

void CQVButtonOption::OnMouseMove(wxMouseEvent& event) {
  if (!m_bHot) {
    m_bHot = true;
    Refresh();
  }
  event.Skip();
}

void CQVButtonOption::OnLeave(wxMouseEvent& event) {
  if (m_bHot) {
    m_bHot = false;
    Refresh();
  }
  event.Skip();
}

void CQVButtonOption::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) Click();
  else event.Skip();
}

void CQVButtonOption::Click() {
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  ProcessWindowEvent(click);
}

void CQVButtonOption::OnPrePopupMenu(wxMenu* menu) {
  NotifyParentOnPopupMenu(this, GetParent(), menu, wxPoint(0, 0));
}

void CQVButtonOption::PopupMenu() {
  if (m_nMenuID == NO_MENU) {
    // OnLeftDown has set the flag before the call, so this early way out must clear it too.
    m_bMenuOpen = false;
    return;
  }
  // The menu is owned here and has to outlive the PopupMenu call below; when none is loaded,
  // nothing opens.
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(m_nMenuID, 0);
  if (menu) {
    OnPrePopupMenu(menu.get());
    // Opened by the parent, so that its commands go there; under the
    // button's bottom-left corner.
    wxWindow* owner = GetParent() ? GetParent() : this;
    const wxPoint at = owner->ScreenToClient(ClientToScreen(wxPoint(0, GetClientSize().y - 1)));
    owner->PopupMenu(menu.get(), at);
  }
  m_bMenuOpen = false;
}
