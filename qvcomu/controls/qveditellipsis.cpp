/*
 * Shows a value as a text field with a button at its right while it has the focus, and otherwise
 * as painted text shortened in the middle. A child text control holds the value in both states;
 * Relayout decides from focus, enabled state and style whether it is visible, and computes the two
 * rectangles that painting and mouse handling share. Focus given to the outer control passes to
 * the child, whose focus events lead back to Relayout. A press and release inside the button
 * notifies the parent. Create has to run before the value is used, because it makes the child.
 */
#include "qvcomu/controls/qveditellipsis.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"

const char* const CQVEditEllipsis::BUTTON_TEXT = "...";

CQVEditEllipsis::CQVEditEllipsis(uint32_t style) : m_nStyle(style) {
  Bind(wxEVT_PAINT, &CQVEditEllipsis::OnPaint, this);
  Bind(wxEVT_SIZE, &CQVEditEllipsis::OnSize, this);
  Bind(wxEVT_SET_FOCUS, &CQVEditEllipsis::OnSetFocus, this);
  Bind(wxEVT_LEFT_DOWN, &CQVEditEllipsis::OnLeftDown, this);
  // A fast second click arrives as a double click instead of a press, so it is handled as a press
  // too.
  Bind(wxEVT_LEFT_DCLICK, &CQVEditEllipsis::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CQVEditEllipsis::OnLeftUp, this);
  Bind(wxEVT_RIGHT_UP, &CQVEditEllipsis::OnRightUp, this);
  Bind(wxEVT_MOTION, &CQVEditEllipsis::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &CQVEditEllipsis::OnLeave, this);
  Bind(wxEVT_DPI_CHANGED, &CQVEditEllipsis::OnDpiChanged, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
    e.Skip();
    Refresh();
  });
}

bool CQVEditEllipsis::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style) {
  // The wxAutoBufferedPaintDC used in OnPaint requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE)) return false;
  m_pEdit = new wxTextCtrl(this, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  if (const wxFont* font = CQVFontPool::Get().GetFont(this, FONTTYPE::Normal)) {
    SetFont(*font);
    m_pEdit->SetFont(*font);
  }
  m_pEdit->Bind(wxEVT_SET_FOCUS, &CQVEditEllipsis::OnEditSetFocus, this);
  m_pEdit->Bind(wxEVT_KILL_FOCUS, &CQVEditEllipsis::OnEditKillFocus, this);
  m_pEdit->Bind(wxEVT_CONTEXT_MENU, &CQVEditEllipsis::OnContextMenu, this);
  // Both steps come after the child and its font, because the best size and the rectangles are
  // measured with them.
  SetInitialSize(size);
  Relayout();
  return true;
}

void CQVEditEllipsis::SetValue(const wxString& value) {
  m_pEdit->SetValue(value);
  // The child may be hidden while this control paints the text itself, so the control has to be
  // repainted as well.
  Refresh();
}

void CQVEditEllipsis::ChangeValue(const wxString& value) {
  m_pEdit->ChangeValue(value);
  Refresh();
}

void CQVEditEllipsis::SetEditable(bool editable) {
  m_pEdit->SetEditable(editable);
  Relayout();
}

bool CQVEditEllipsis::Enable(bool enable) {
  const bool changed = wxControl::Enable(enable);
  Relayout();
  return changed;
}

bool CQVEditEllipsis::IsPlainReadOnly() const {
  return (m_nStyle & STYLE_SHOW_READONLY_DISABLED) && !m_pEdit->IsEditable();
}

bool CQVEditEllipsis::IsShowButton() const {
  return m_pEdit && m_pEdit->HasFocus() && IsEnabled() && !IsPlainReadOnly();
}

bool CQVEditEllipsis::AcceptsFocus() const {
  // Without the focus the edit is hidden and the control takes the focus
  // for it; once the edit shows, a click on the button leaves the focus in it.
  return IsEnabled() && IsShown() && (!m_pEdit || !m_pEdit->IsShown());
}

wxSize CQVEditEllipsis::DoGetBestClientSize() const {
  // The toolkit can ask for a size before Create has made the child, hence the fallback. The width
  // below includes the button even while it is not shown.
  const wxSize edit = m_pEdit ? m_pEdit->GetBestSize() : wxSize(100, 20);
  int w = 0, h = 0;
  GetTextExtent(BUTTON_TEXT, &w, &h);
  const int border = HasBorder() ? 2 * QVGetSystemMetric(QVMetric::BorderCx, this) : 0;
  return wxSize(edit.x + w + QVScaleText(this, 8) + 2 * border, edit.y + border);
}

void CQVEditEllipsis::Relayout() {
  // Size events can arrive while the base window is still being created, before the child exists.
  if (!m_pEdit) return;
  const wxSize win = GetClientSize();
  const int border = HasBorder() ? QVGetSystemMetric(QVMetric::BorderCx, this) : 0;
  const int indent = m_pEdit->IsEditable() ? 0 : QVScaleText(this, 4);
  int tw = 0, th = 0;
  GetTextExtent(BUTTON_TEXT, &tw, &th);
  const int buttonWidth = tw + QVScaleText(this, 8) + 2 * border;
  // The text is centred vertically; the button takes the strip at the right.
  const int h = std::min(m_pEdit->GetBestSize().y, std::max(1, win.y - 2 * border));
  const int left = border + indent;
  m_rcText = wxRect(left, (win.y - h) / 2, std::max(1, win.x - left - buttonWidth), h);
  const int edge = HasBorder() ? QVGetSystemMetric(QVMetric::EdgeCx, this) : 0;
  const int bx = m_rcText.GetRight() + 1 + indent;
  // For an editable control with a border of 1, an edge of 2, a client area of 200 by 24 and dots
  // 12 wide at scale 1, buttonWidth is 12 + 8 + 2 = 22. The text starts at 1 and is 177 wide, bx
  // is 178, and the button comes out 20 wide and 22 high.
  m_rcButton = wxRect(bx, border, std::max(0, win.x - edge - bx), std::max(0, win.y - 2 * border));
  if (m_rcButton.width <= 0 || m_rcButton.height <= 0) m_rcButton = wxRect();
  m_pEdit->SetSize(m_rcText);
  // Without the focus (or disabled) the control draws the shortened text
  // itself; a plain read-only edit always shows the edit.
  const bool showEdit = IsPlainReadOnly() || (IsEnabled() && m_pEdit->HasFocus());
  if (m_pEdit->IsShown() != showEdit) m_pEdit->Show(showEdit);
  Refresh();
}

wxString CQVEditEllipsis::GetShownText(wxDC& dc) const {
  return wxControl::Ellipsize(m_pEdit->GetValue(), dc, wxELLIPSIZE_MIDDLE, std::max(0, m_rcText.width));
}

void CQVEditEllipsis::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxRect client = GetClientRect();
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.Clear();
  if (HasBorder()) wxRendererNative::Get().DrawTextCtrl(this, dc, client, IsEnabled() ? 0 : int(wxCONTROL_DISABLED));
  // The child shows the text in this state and there is no button, so nothing is left to paint.
  if (IsPlainReadOnly()) return;
  if (IsShowButton()) {
    DrawButton(dc);
    return;
  }
  // Without the focus: the text, shortened in its middle when it does not fit.
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT));
  // The font has to be set by now, since the shortening measures with the DC.
  const wxString shown = GetShownText(dc);
  int w = 0, h = 0;
  dc.GetTextExtent(shown, &w, &h);
  wxDCClipper clip(dc, m_rcText);
  dc.DrawText(shown, m_rcText.x, m_rcText.y + (m_rcText.height - h) / 2);
}

void CQVEditEllipsis::DrawButton(wxDC& dc) {
  if (m_rcButton.IsEmpty()) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.DrawRectangle(m_rcButton);
  wxRect face = m_rcButton;
  const int one = std::max(1, QVScaleText(this, 1));
  face.Deflate(one, one);
  int state = 0;
  // A press wins over the pointer being on the button; the hot look appears only without a press.
  if (m_bPressed) state = wxCONTROL_PRESSED;
  else if (m_bHot) state = wxCONTROL_CURRENT;
  wxRendererNative::Get().DrawPushButton(this, dc, face, state);
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  dc.DrawLabel(BUTTON_TEXT, face, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
}

// Tests the geometry only, so it can be true while the button is not drawn.
bool CQVEditEllipsis::IsPointInButtonRect(const wxPoint& screenPoint) const {
  return !m_rcButton.IsEmpty() && m_rcButton.Contains(ScreenToClient(screenPoint));
}

void CQVEditEllipsis::OnSize(wxSizeEvent& event) {
  event.Skip();
  Relayout();
}

void CQVEditEllipsis::OnSetFocus(wxFocusEvent& event) {
  event.Skip();
  // The control takes the focus only for its edit.
  if (m_pEdit && IsEnabled()) {
    // Shown first, since a hidden window cannot take the focus. The child's focus event then runs
    // Relayout.
    m_pEdit->Show();
    m_pEdit->SetFocus();
  }
}

void CQVEditEllipsis::OnEditSetFocus(wxFocusEvent& event) {
  event.Skip();
  Relayout();
}

void CQVEditEllipsis::OnEditKillFocus(wxFocusEvent& event) {
  event.Skip();
  // The button goes away with the focus, so a press in progress is dropped and its release sends
  // no notification.
  m_bPressed = false;
  // Relaid once the focus has really gone: the edit no longer has it then.
  CallAfter([this] { Relayout(); });
}

void CQVEditEllipsis::OnLeftDown(wxMouseEvent& event) {
  if (IsShowButton() && m_rcButton.Contains(event.GetPosition())) {
    m_bPressed = true;
    if (!HasCapture()) CaptureMouse();
    RefreshRect(m_rcButton);
    return;
  }
  if (!IsEnabled()) return;
  m_pEdit->Show();
  m_pEdit->SetFocus();
  m_pEdit->SetInsertionPoint(0);
}

void CQVEditEllipsis::OnLeftUp(wxMouseEvent& event) {
  // Released before the notification, so that a dialog opened by the parent gets the mouse.
  if (HasCapture()) ReleaseMouse();
  if (!m_bPressed) return;
  RefreshRect(m_rcButton);
  // Only a release inside the button counts; moving off it before letting go cancels the click.
  if (m_rcButton.Contains(event.GetPosition())) {
    CQVNotifyEvent notify(QVEVT_ELLIPSIS_CLICK, this, CQVNotifyEvent::CODE_ELLIPSIS_CLICK);
    QVSendToParent(GetParent(), notify);
  }
  m_bPressed = false;
}

void CQVEditEllipsis::OnRightUp(wxMouseEvent& event) {
  if (!IsShowButton() || !m_rcButton.Contains(event.GetPosition())) {
    event.Skip();
    return;
  }
  m_pEdit->SetFocus();
  PopupMenu(ClientToScreen(event.GetPosition()));
}

void CQVEditEllipsis::OnMotion(wxMouseEvent& event) {
  event.Skip();
  m_bTracking = true;
  const bool hot = m_rcButton.Contains(event.GetPosition());
  // Repaints only when the pointer crosses the button's edge, not at each move.
  if (hot != m_bHot) {
    m_bHot = hot;
    if (IsShowButton()) RefreshRect(m_rcButton);
  }
}

void CQVEditEllipsis::OnLeave(wxMouseEvent& event) {
  event.Skip();
  m_bTracking = false;
  if (m_bHot || m_bPressed) {
    m_bHot = m_bPressed = false;
    RefreshRect(m_rcButton);
  }
}

int CQVEditEllipsis::PopupMenu(const wxPoint& screenPoint) { return QVTrackPopupMenu(this, m_nMenuID, screenPoint); }

void CQVEditEllipsis::OnContextMenu(wxContextMenuEvent& event) {
  m_pEdit->SetFocus();
  if (PopupMenu(QVContextMenuPoint(m_pEdit, event.GetPosition())) < 0) event.Skip();
}

void CQVEditEllipsis::OnDpiChanged(wxDPIChangedEvent& event) {
  event.Skip();
  // The fonts come first, because Relayout measures the dots and the child with them.
  if (const wxFont* font = CQVFontPool::Get().GetFont(this, FONTTYPE::Normal)) {
    SetFont(*font);
    m_pEdit->SetFont(*font);
  }
  Relayout();
}
