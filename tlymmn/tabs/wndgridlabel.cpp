/*
 * Paints a text label and turns mouse events into hover, press and click. OnMouse arms the label
 * on a press, passes a release to OnLButtonUp, and calls OnMouseEnter or OnMouseLeave when
 * m_bHover no longer matches the pointer. Subclasses choose through AllowAction, GetMenuID and
 * OnAction what a click or the menu does; the two here call FindInDisplay on their view.
 */
#include "tlymmn/tabs/wndgridlabel.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcom/options/ostreloption.h"

CWndGridLabel::CWndGridLabel(CQVWndPropertyGrid* grid) : m_pGrid(grid), m_nBkColor(wxSYS_COLOUR_WINDOW) {
  Bind(wxEVT_PAINT, &CWndGridLabel::OnPaintLabel, this);
  Bind(wxEVT_LEFT_DOWN, &CWndGridLabel::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &CWndGridLabel::OnMouse, this);
  Bind(wxEVT_MOTION, &CWndGridLabel::OnMouse, this);
  Bind(wxEVT_LEAVE_WINDOW, &CWndGridLabel::OnMouse, this);
  Bind(wxEVT_CONTEXT_MENU, &CWndGridLabel::OnContext, this);
}

bool CWndGridLabel::Create(wxWindow* parent, int id) {
  // wxAutoBufferedPaintDC in OnPaintLabel requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return CQVWnd::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}

void CWndGridLabel::SetWindowTextA(const char* text) {
  m_strText = text ? text : "";
  // Before the window exists the text is only stored, and the first paint picks it up.
  if (GetHandle()) {
    Refresh();
    Update();
  }
}

wxColour CWndGridLabel::GetTextColor() const {
  return wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT);
}

void CWndGridLabel::OnLButtonUp(uint32_t flags, const wxPoint& point) {
  // Acts only if the press began on this label; OnMouseLeave disarms it, so dragging off cancels
  // the click.
  const bool armed = m_bLButtonDown;
  m_bLButtonDown = false;
  if (armed && AllowAction()) OnAction(flags, point);
}

void CWndGridLabel::OnMouseEnter() {
  m_bHover = true;
  if (AllowAction() && !m_strMicroHelp.empty()) {
    CQVMsg::Get().SetStatusBarText(m_strMicroHelp.c_str());
    // Remembers that this label wrote the status bar, so that OnMouseLeave does not wipe text it
    // did not set.
    m_bStatusBarText = true;
  }
  Refresh();
}

void CWndGridLabel::OnMouseLeave() {
  m_bHover = m_bLButtonDown = false;
  Refresh();
  if (m_bStatusBarText) {
    CQVMsg::Get().SetStatusBarText("");
    m_bStatusBarText = false;
  }
}

void CWndGridLabel::OnPaintLabel(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSystemColour(m_nBkColor))));
  dc.Clear();
  if (m_strText.empty()) return;
  if (const wxFont* font = GetFont(); font && font->IsOk()) dc.SetFont(*font);
  dc.SetTextForeground(GetDrawColor());
  wxRect rc = GetClientRect();
  // Indents the text but keeps the right edge: a width of 100 becomes x 2 and width 98.
  rc.x += 2;
  rc.width -= 2;
  dc.DrawLabel(QVWx(m_strText), rc, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

void CWndGridLabel::OnMouse(wxMouseEvent& event) {
  event.Skip();
  // A leave event counts as outside even if its position still lies in the rectangle.
  const bool inside = GetClientRect().Contains(event.GetPosition()) && !event.Leaving();
  if (event.LeftDown()) m_bLButtonDown = inside;
  if (event.LeftUp()) OnLButtonUp(event.ControlDown() ? 8 : 0, event.GetPosition());
  if (inside && !m_bHover)
    OnMouseEnter();
  else if (!inside && m_bHover)
    OnMouseLeave();
}

void CWndGridLabel::OnContext(wxContextMenuEvent& event) {
  // The menu id serves only as a yes or no; 0 lets the event go on to other handlers.
  if (GetMenuID() == 0) {
    event.Skip();
    return;
  }
  wxMenu menu;
  menu.Append(CWndGridLabelDifCol::ID_FIND_IN_DISPLAY, "&Find In Display");
  const int id = GetPopupMenuSelectionFromUser(menu);
  if (id == CWndGridLabelDifCol::ID_FIND_IN_DISPLAY) OnAction(0, wxPoint());
  // The pointer may have moved off while the menu was open, so the hover state is checked again
  // here.
  if (!GetScreenRect().Contains(wxGetMousePosition())) OnMouseLeave();
}

CWndGridLabelDifCol::CWndGridLabelDifCol(IOstrelFindInDisplay* view, CQVWndPropertyGrid* grid)
    : CWndGridLabel(grid), m_pView(view) {
  SetMicroHelp("Find in display");
}

wxColour CWndGridLabelDifCol::GetHotLightColor() const { return QVColour(COstrelOption::GetHotLightColor()); }

void CWndGridLabelDifCol::OnAction(uint32_t, const wxPoint&) {
  // m_nCol is unsigned(-1) until SetCol is called. Without a view the click does nothing.
  if (m_pView) m_pView->FindInDisplay(0, m_nCol, true);
}

CWndGridLabelUpdCol::CWndGridLabelUpdCol(IOstrelFindInDisplay* view, CQVWndPropertyGrid* grid)
    : CWndGridLabel(grid), m_pView(view) {}

wxColour CWndGridLabelUpdCol::GetHotLightColor() const { return QVColour(COstrelOption::GetHotLightColor()); }

void CWndGridLabelUpdCol::OnAction(uint32_t, const wxPoint&) {
  // The first value is the side and the second the column: SetCol(1, 4) leads to FindInDisplay(1,
  // 4, true).
  if (m_pView) m_pView->FindInDisplay(m_nFirst, m_nSecond, true);
}
