/*
 * Keeps a count, an optional second count and a unique count, and paints them right-aligned beside
 * a filter dot. The setters drop the cached layout and redraw; painting and tip lookup both run
 * Measure first, because the rectangles they read hold only after it. Mouse presses arm a button
 * and releases act through virtual handlers, which the task status counter turns into row filter
 * calls on its pane. A value of -1 means "none" in all three counts.
 */
#include "tlymmn/tabs/wndcounter.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <sstream>

#include "qvcom/base/qvcounter.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcomu/helpers/qvmsgevent.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/tabs/wndostrelbase.h"

namespace {
constexpr const char* kAddToFilter = "Add to Filter";
constexpr const char* kRemoveFromFilter = "Remove from Filter";
constexpr const char* kCtrlClick = "Ctrl+Click";
// The placeholders here and in the next text are found and replaced by hand; without them find
// returns npos and replace throws.
constexpr const char* kFiltered = "%s (filtered)";
constexpr const char* kNotShown = "%1!d! additional item(s) not shown";

// Turns the signed "none" into the value the formatter calls here pass for an absent count: -1
// becomes UINT64_MAX, 12 stays 12.
uint64_t AsCount(int64_t v) { return v < 0 ? UINT64_MAX : uint64_t(v); }
}  // namespace

// The kind is held by reference, so it must outlive the counter. The background is a system colour
// index, looked up at each paint.
CWndCounter::CWndCounter(const COUNTER_TYPE& kind) : m_kind(kind), m_nBkColor(wxSYS_COLOUR_WINDOW) {
  Bind(wxEVT_PAINT, &CWndCounter::OnPaintCounter, this);
  Bind(wxEVT_LEFT_DOWN, &CWndCounter::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &CWndCounter::OnMouse, this);
  Bind(wxEVT_MIDDLE_DOWN, &CWndCounter::OnMouse, this);
  Bind(wxEVT_MIDDLE_UP, &CWndCounter::OnMouse, this);
  // A second click soon after the first comes as a double click: it presses
  // the counter as any click does (the second click that clears a filter).
  Bind(wxEVT_LEFT_DCLICK, &CWndCounter::OnMouse, this);
  Bind(wxEVT_MIDDLE_DCLICK, &CWndCounter::OnMouse, this);
  Bind(wxEVT_MOTION, &CWndCounter::OnMouse, this);
  Bind(wxEVT_LEAVE_WINDOW, &CWndCounter::OnLeave, this);
  Bind(wxEVT_CONTEXT_MENU, &CWndCounter::OnContext, this);
  Bind(CQVMsgEvent<CCounterRepaintMsg>::EventType(), &CWndCounter::OnRepaint, this);
}

bool CWndCounter::Create(wxWindow* parent, int id) {
  // wxAutoBufferedPaintDC, used in the paint handler, requires this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return CQVWnd::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}

const char* CWndCounter::GetCounterLabel() const { return m_kind.GetLabel(); }

// Resets data only, with no redraw or width request. Emptying the text makes the next non-empty
// value count as a length change.
void CWndCounter::Clear() {
  m_nValue = m_nValue2 = m_nUnique = -1;
  m_rcValue = m_rcUnique = m_rcValueHit = wxRect();
  m_nValueCx = m_nUniqueCx = 0;
  m_strText.clear();
}

// At 100% scale a text 30 wide gives 30 + 4 + 4 = 38 with flag 1; without it, and with an image 16
// wide, 30 + 4 + 16 + 2 = 52.
int CWndCounter::GetDefaultWidth(const char* text, uint32_t flags) {
  int w = 0, h = 0;
  const wxFont* font = GetFont();
  wxWindow::GetTextExtent(QVWx(text ? text : ""), &w, &h, nullptr, nullptr, font && font->IsOk() ? font : nullptr);
  w += FromDIP(4) + ((flags & 1) ? FromDIP(4) : 0);
  if (flags & 1) return w;
  const CQVDpiInfo dpi(this);
  return w + dpi.getImageCx() + int(2 * dpi.getScaleFactor());
}

void CWndCounter::SetValue(int64_t value, int64_t second, bool redraw) {
  if (value == m_nValue && second == m_nValue2) return;
  m_rcValue = wxRect();
  m_nValueCx = 0;
  m_nValue = value;
  m_nValue2 = second;
  std::string text;
  FormatCounter(text, AsCount(value), AsCount(second), 0);
  // The width is asked for only when the number of characters changes: a
  // counter that ticks up does not make its strip relayout at every step.
  if (m_bAutoWidth && text.size() != m_strText.size() && GetHandle()) {
    const CQVDpiInfo dpi(this);
    int w = 0, h = 0;
    const wxFont* font = GetFont();
    wxWindow::GetTextExtent(QVWx(text), &w, &h, nullptr, nullptr, font && font->IsOk() ? font : nullptr);
    // The same margin that Measure takes off the client width, so a text given this width is not
    // cut.
    w += int(4 * dpi.getTextScaleFactor());
    if (IsShowFilterIndicator()) w += int(2 * dpi.getScaleFactor()) + dpi.getImageCx();
    // The default width acts as a minimum: a need of 62 with a default of 80 asks for 80, and -1
    // sets no minimum.
    if (m_nDefaultWidth != -1) w = std::max(w, m_nDefaultWidth);
    if (w != GetClientSize().x) {
      ++m_nWidthRequests;
      QVSendMsg(GetParent(), CCounterWidthMsg{GetId(), w});
    }
  }
  // Stored only after the comparison above, which needs the length of the previous text.
  m_strText = text;
  if (redraw && GetHandle()) Redraw();
}

// Asks for no width, unlike SetValue: a longer unique text takes its room from the value, which
// Measure places to its left.
void CWndCounter::SetUniqueValue(int64_t value, bool redraw) {
  if (value == m_nUnique) return;
  m_nUnique = value;
  m_rcUnique = wxRect();
  m_nUniqueCx = 0;
  if (redraw && GetHandle()) Redraw();
}

// No state is stored here; painting asks IsPartOfFilter afresh, so a redraw is enough.
void CWndCounter::UpdateFilterState() {
  if (GetHandle() && IsShown()) Redraw();
}

void CWndCounter::Redraw() {
  Refresh();
  // The mark set by Refresh stays, so the new value appears with a later paint event.
  if (CParentPainting::IsHeld()) return;
  ++m_nImmediateRedraws;
  Update();
}

bool CWndCounter::IsToolTipTextApplicable() const { return m_kind.IsList(); }

// Formats with the same arguments as painting, so the copy matches the screen; m_strText lacks the
// partial-count flag.
std::string CWndCounter::GetCopyText() const {
  const std::string text = FormatCounter(AsCount(m_nValue), AsCount(m_nValue2), IsPartialCount() ? FC_INCOMPLETE : 0);
  if (text.empty() || text == CQVCounterOptions::GetZeroDisplayStr()) return {};
  return text;
}

// The hover colour wins over the kind's. A complete zero stays in window text colour unless the
// kind colours zeros, while a zero of a partial count takes the kind's colour.
wxColour CWndCounter::GetValueColor() const {
  if (m_bHover && AllowFilter()) return QVColour(COstrelOption::GetHotLightColor());
  const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  const bool plainZero = m_nValue == 0 && !IsPartialCount();
  if (!m_kind.GetColorGetter() || (plainZero && !m_kind.IsZeroColor())) return windowText;
  return QVColour(m_kind.GetColor(COstrelOption::Get().GetColor(), AsCount(m_nValue), QVColorRef(windowText)));
}

// The font must already be selected into the DC. With a client 100 wide at 100% scale, right is
// 96; a unique text of 20 spans 76 to 95, and a value of 30 gets x 44 and width 30, with a gap of
// 2 between them.
void CWndCounter::Measure(wxDC& dc) {
  const CQVDpiInfo dpi(this);
  wxRect rc = GetClientRect();
  rc.width -= int(4 * dpi.getTextScaleFactor());
  // wxRect::GetRight is the last pixel inside, so one more gives the exclusive edge.
  const int right = rc.GetRight() + 1;
  m_rcUnique = wxRect();
  m_nUniqueCx = 0;
  if (m_nUnique != 0 && m_nUnique != -1) {
    const std::string u = " u" + FormatCounter(AsCount(m_nUnique), UINT64_MAX, 0);
    m_nUniqueCx = dc.GetTextExtent(QVWx(u)).x;
    const int left = std::max(rc.x, right - m_nUniqueCx);
    m_rcUnique = wxRect(left, rc.y, right - left, rc.height);
  }
  std::string value = FormatCounter(AsCount(m_nValue), AsCount(m_nValue2), IsPartialCount() ? FC_INCOMPLETE : 0);
  // The full text width is kept apart from the rectangle's; comparing them later tells whether the
  // value was cut.
  m_nValueCx = value.empty() ? 0 : dc.GetTextExtent(QVWx(value)).x;
  const int vRight = right - (m_nUniqueCx ? 2 : 0) - m_nUniqueCx;
  const int vLeft = std::max(rc.x, vRight - m_nValueCx);
  // The unique text is served first. If it takes 95 of 96, vRight is -1 and the value gets an
  // empty rectangle and is not drawn.
  m_rcValue = vRight <= rc.x ? wxRect() : wxRect(vLeft, rc.y, vRight - vLeft, rc.height);
  m_rcValueHit = m_rcValue;
}

void CWndCounter::OnPaintCounter(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSystemColour(m_nBkColor))));
  dc.Clear();
  if (const wxFont* font = GetFont(); font && font->IsOk()) dc.SetFont(*font);
  // Measured at every paint, since the setters clear the rectangles and the client size may have
  // changed. It must follow SetFont.
  Measure(dc);
  const std::string value = FormatCounter(AsCount(m_nValue), AsCount(m_nValue2), IsPartialCount() ? FC_INCOMPLETE : 0);
  // Anchors text at the right edge. A text 90 wide in a rectangle of 74 starting at 0 is drawn
  // from -16, so its leading part is lost and its last digits stay visible.
  auto drawRight = [&](const std::string& s, const wxRect& r, const wxColour& c) {
    dc.SetTextForeground(c);
    const wxSize ext = dc.GetTextExtent(QVWx(s));
    dc.DrawText(QVWx(s), r.GetRight() + 1 - ext.x, r.y + (r.height - ext.y) / 2);
  };
  if (!m_rcUnique.IsEmpty()) {
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour c = m_kind.GetColorGetter()
                           ? QVColour(m_kind.GetColor(COstrelOption::Get().GetColor(), AsCount(m_nUnique),
                                                      QVColorRef(windowText)))
                           : windowText;
    drawRight(" u" + FormatCounter(AsCount(m_nUnique), UINT64_MAX, 0), m_rcUnique, c);
  }
  if (!value.empty() && !m_rcValue.IsEmpty()) drawRight(value, m_rcValue, GetValueColor());
  if (IsShowFilterIndicator() && IsPartOfFilter()) {
    const CQVDpiInfo dpi(this);
    const int d = dpi.getFilterDx(), p = dpi.getFilterPadCx();
    const wxRect client = GetClientRect();
    const int y = client.height < d ? 0 : (client.height - d) / 2;
    // With the value at 44, a gap of 2 and a dot of 8, x is 34. A value at 5 would give -5, so the
    // dot is held at the client's left edge and overlaps the text.
    const int x = m_bAdjacentFilterIndicator ? std::max(m_rcValue.x - p - d, client.x) : client.x + p;
    if (client.Contains(wxPoint(x, y))) {
      // Grey while the counter cannot filter, hot-light under the mouse.
      const wxColour c = QVColour(COstrelOption::GetBrush(AllowFilter(), m_bHover));
      dc.SetBrush(wxBrush(c));
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawEllipse(x, y, d, d);
    }
  }
}

std::string CWndCounter::GetToolTipText(const wxPoint& point) {
  if (m_nValue == -1 && m_nUnique == -1) return {};
  {
    // Measures outside a paint event with the same font, so the hit areas match what is drawn. The
    // window must exist by then.
    wxClientDC dc(this);
    if (const wxFont* font = GetFont(); font && font->IsOk()) dc.SetFont(*font);
    Measure(dc);
  }
  int id = 0;
  if (m_rcValueHit.Contains(point))
    id = 1;
  else if (!m_rcUnique.IsEmpty() && point.x >= m_rcValue.GetRight() && point.x <= m_rcUnique.GetRight())
    id = 2;
  std::string text;
  if (id == 1 && m_nValue != 0 && m_nValue != -1) {
    std::ostringstream out;
    bool needEndl = false;
    // The value itself is repeated in the tip only when the strip is too narrow to show all of it.
    if (m_rcValue.width < m_nValueCx) {
      const std::string v = FormatCounter(AsCount(m_nValue), AsCount(m_nValue2), 0);
      if (IsShowFilterIndicator() && IsPartOfFilter()) {
        std::string f = kFiltered;
        f.replace(f.find("%s"), 2, v);
        out << f;
      } else {
        out << v;
      }
      needEndl = true;
    }
    if (IsToolTipTextApplicable()) {
      std::ostringstream items;
      const int64_t n = GetCounterToolTipText(items, COstrelOption::Get().GetTooltipMaxLineCount(this, false));
      if (!items.str().empty()) {
        if (needEndl) out << "\n\n";
        out << items.str();
        needEndl = true;
      }
      // A value of 120 with 50 items listed reports 70 more; -1 means no list was made, so nothing
      // is reported.
      if (n != -1 && n < m_nValue) {
        std::string more = kNotShown;
        more.replace(more.find("%1!d!"), 5, std::to_string(m_nValue - n));
        if (needEndl) out << "\n\n";
        out << more;
      }
    }
    text = out.str();
  } else if (id == 2 && m_nUnique != -1) {
    // The base version leaves the text empty, so no tip shows unless a derived counter fills it.
    GetUniqueValToolTip(text);
  }
  return text;
}

// Both label and enabled state are worked out at the time of asking, so the menu must query this
// each time it opens.
bool CWndCounter::OnUpdateCommand(int id, bool& enabled, std::string& text) const {
  switch (id) {
    case ID_ADD_REMOVE_FILTER:
      text = std::string(IsPartOfFilter() ? kRemoveFromFilter : kAddToFilter) + "\t" + kCtrlClick;
      enabled = AllowFilter();
      return true;
    case ID_COPY:
      text = "&Copy";
      enabled = !GetCopyText().empty();
      return true;
    default:
      return false;
  }
}

bool CWndCounter::OnCommand(int id) {
  if (id == ID_ADD_REMOVE_FILTER) {
    // Checked again because filtering may have become unavailable since the menu was built. True
    // is returned either way, as the command is the counter's own.
    if (AllowFilter()) OnAddRemoveFilter();
    return true;
  }
  if (id == ID_COPY) {
    const std::string text = GetCopyText();
    if (!text.empty()) CopyToClipboardA(text.c_str());
    return true;
  }
  return false;
}

void CWndCounter::OnMouse(wxMouseEvent& event) {
  event.Skip();
  const bool inside = GetClientRect().Contains(event.GetPosition());
  if (event.LeftDown() || event.LeftDClick()) m_bLButtonDown = inside;
  if (event.MiddleDown() || event.MiddleDClick()) m_bMButtonDown = inside;
  if (event.LeftUp()) {
    // The flag is cleared before the handler runs, so one press gives at most one click, and a
    // release without a press inside does nothing.
    const bool armed = m_bLButtonDown;
    m_bLButtonDown = false;
    if (armed) OnLButtonUp(event.ControlDown());
  }
  if (event.MiddleUp()) {
    const bool armed = m_bMButtonDown;
    m_bMButtonDown = false;
    if (armed) OnMButtonUp();
  }
  if (event.Moving() || event.Dragging()) {
    if (inside && !m_bHover) {
      m_bHover = true;
      if (AllowFilter() && !m_strMicroHelp.empty()) {
        CQVMsg::Get().SetStatusBarText(m_strMicroHelp.c_str());
        // Remembers that the status bar text came from this counter, so that OnLeave clears no
        // other text.
        m_bStatusBarText = true;
      }
      Refresh();
    }
    const std::string tip = GetToolTipText(event.GetPosition());
    // The text is rebuilt at every move, as it depends on the part under the mouse, but the
    // window's tip is touched only on a change.
    if (tip != m_strTip) {
      m_strTip = tip;
      if (tip.empty())
        UnsetToolTip();
      else
        SetToolTip(QVWx(tip));
    }
  }
}

void CWndCounter::OnLeave(wxMouseEvent& event) {
  event.Skip();
  // Leaving also disarms both buttons: pressing, dragging out and back, then releasing is not a
  // click.
  m_bHover = m_bLButtonDown = m_bMButtonDown = false;
  Refresh();
  if (m_bStatusBarText) {
    CQVMsg::Get().SetStatusBarText("");
    m_bStatusBarText = false;
  }
}

void CWndCounter::OnContext(wxContextMenuEvent& event) {
  // The id serves only as a yes or no here; skipping lets the event travel on to the parent.
  if (GetMenuID() == 0) {
    event.Skip();
    return;
  }
  wxMenu menu;
  for (int id : {ID_ADD_REMOVE_FILTER, ID_COPY}) {
    bool enabled = false;
    std::string text;
    OnUpdateCommand(id, enabled, text);
    if (id == ID_COPY) menu.AppendSeparator();
    menu.Append(id, QVWx(text))->Enable(enabled);
  }
  // Called after the standard entries are in, so a derived counter can alter the finished menu;
  // its choice goes through the virtual OnCommand.
  OnPrePopupMenu(&menu);
  wxPoint at = event.GetPosition();
  // A menu opened from the keyboard carries wxDefaultPosition, which is no screen point and must
  // not be converted.
  at = at == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(at);
  const int id = GetPopupMenuSelectionFromUser(menu, at);
  if (id != wxID_NONE) OnCommand(id);
}

void CWndCounter::OnRepaint(CQVMsgEvent<CCounterRepaintMsg>&) { Refresh(); }

// ---- row counter -------------------------------------------------------------

CWndRowCounter::CWndRowCounter(CWndOstrelBase* pane) : CWndCounter(COUNTER_TYPE_ROW::PRIMARY), m_pPane(pane) {}

// ---- task status counter -----------------------------------------------------

CWndTaskStatusCounter::CWndTaskStatusCounter(const TASK_STATUS& status, CWndOstrelBase* pane)
    : CWndCounter(status.GetCounterType()), m_status(status), m_pPane(pane) {}

uint32_t CWndTaskStatusCounter::GetRowFilterMask() const { return m_status.GetFilterMask(); }

COstrelBase* CWndTaskStatusCounter::GetBase() const { return m_pPane ? m_pPane->GetBase() : nullptr; }

// The pane test here lets the handlers below use m_pPane once this returns true.
bool CWndTaskStatusCounter::AllowFilter() const { return m_pPane && m_pPane->AllowRowFilter(); }

bool CWndTaskStatusCounter::IsPartOfFilter() const {
  COstrelBase* item = GetBase();
  return item && item->IsPartRowFilter(GetRowFilterMask());
}

int64_t CWndTaskStatusCounter::GetCounterToolTipText(std::ostream& out, uint32_t maxLines) {
  COstrelBase* item = GetBase();
  if (!item) return -1;
  // The caller's stream cannot be read back, so the lines are gathered here first to be counted.
  std::ostringstream lines;
  item->GetRowCounterToolTipText(GetRowFilterMask(), lines, maxLines);
  const std::string s = lines.str();
  out << s;
  // Counts a last line without a newline too: "a\nb" and "a\nb\n" both give 2. The tip subtracts
  // this from the value.
  return s.empty() ? 0 : int64_t(std::count(s.begin(), s.end(), '\n') + (s.back() == '\n' ? 0 : 1));
}

void CWndTaskStatusCounter::OnAddRemoveFilter() {
  // Passes 1 as a Ctrl+click does, whichever of the two labels the menu showed.
  if (AllowFilter()) m_pPane->SetRowFilter(GetRowFilterMask(), 1);
}

void CWndTaskStatusCounter::OnLButtonUp(bool ctrl) {
  if (AllowFilter()) ProcessFilterClick(ctrl);
}

// A middle click works as a Ctrl+click, without the key.
void CWndTaskStatusCounter::OnMButtonUp() {
  if (AllowFilter()) ProcessFilterClick(true);
}

void CWndTaskStatusCounter::ProcessFilterClick(bool add) {
  if (m_pPane) m_pPane->SetRowFilter(GetRowFilterMask(), add ? 1 : 0);
}

// ---- script counters ----------------------------------------------------------

CWndExecScriptCounter::CWndExecScriptCounter(const COUNTER_EXEC_SCRIPT& kind)
    : CWndCounter(kind), m_kindScript(kind) {}
