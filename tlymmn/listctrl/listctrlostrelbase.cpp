/*
 * Paints and drives a scrolling grid of rows and columns whose cell text comes from GetDisplayText
 * whenever it is painted, measured, copied or shown as a tip. Create has to run first: it makes
 * the window and ties events and command ids to the handlers. Positions follow from the top row,
 * the horizontal scroll offset, the row height and the column positions kept by the header
 * control, so painting, hit testing and editing agree on them. Font sizes are measured on first
 * use and dropped when the DPI changes. Code that alters rows, columns or sizes ends in
 * UpdateScrollbars, which brings both scroll positions back into range, and then in a repaint.
 */
#include "tlymmn/listctrl/listctrlostrelbase.h"

#include "qvcomu/helpers/qvclipboard.h"
#include "tlymcomu/helpers/saveparams.h"

#include <wx/clipbrd.h>
#include <wx/control.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/saveasformat.h"

// Static, so all lists share it: it holds the text of the last tip supplied, whichever list
// supplied it.
std::string CListCtrlOstrelBase::m_sToolTip;

namespace {

// Cell text flags of painting, measuring and tips: value maps, plus the
// view's white space, line ends and NULL display.
uint32_t ViewFlags(CListCtrlOstrelBase& list, uint32_t base) {
  COstrelOption& o = COstrelOption::Get();
  uint32_t f = base;
  // White space and line ends are options per sync ID, so two lists can differ in them, while the
  // NULL display is one setting for all lists. The options add to the caller's base flags and
  // never remove one.
  if (o.GetViewWhiteSpace(list.GetSyncID())) f |= GETTEXT::SHOW_SPACE_FLAG | GETTEXT::SHOW_TAB_FLAG;
  if (o.GetViewLineEnds(list.GetSyncID())) f |= GETTEXT::SHOW_LINE_ENDINGS_FLAG;
  if (o.IsShowNull()) f |= GETTEXT::SHOW_NULL_FLAG;
  return f;
}

// wxString::FromUTF8 gives an empty string for input that is not valid UTF-8, so such a cell would
// measure as zero wide.
wxString CellText(const GETTEXT& gt) { return wxString::FromUTF8(gt.GetText()); }

}  // namespace

// No window exists yet after construction. m_vCellText is one buffer shared by painting,
// measuring, tips and AllowCopy, so text read through it is good only until the next cell is
// fetched; a caller that keeps the text must copy it.
CListCtrlOstrelBase::CListCtrlOstrelBase() : m_vCellText(CELL_BUF), m_timerSweep(this, TIMER_SWEEP), m_timerActive(this, TIMER_ACTIVE) {}

// Both timers name this object as their owner and wx expects no window to be destroyed while it
// holds the mouse capture, so these are ended before the members go.
CListCtrlOstrelBase::~CListCtrlOstrelBase() {
  m_timerSweep.Stop();
  m_timerActive.Stop();
  if (HasCapture()) ReleaseMouse();
}

bool CListCtrlOstrelBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool shown) {
  // Hiding before the window is created makes wx create it hidden, so it does not flash up first.
  if (!shown) Hide();
  // Made at once at a size its scroll bars fit in: GTK lays out the bars of
  // a window as it shows, also of one its owner has not placed yet.
  m_szLeast = QVScrollBarsLeastSize(parent);
  const wxSize at(std::max(size.x, m_szLeast.x), std::max(size.y, m_szLeast.y));
  // wxWANTS_CHARS brings keys such as Tab, Enter and the arrows to the list instead of to dialog
  // navigation. When creation fails, no handler has been bound.
  if (!wxWindow::Create(parent, id, pos, at, wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxBORDER_THEME | wxTAB_TRAVERSAL))
    return false;
  // wxAutoBufferedPaintDC in OnPaint requires this style. It also stops the background from being
  // erased beforehand, so OnPaint has to fill the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  InitDpiDim();
  Bind(wxEVT_PAINT, &CListCtrlOstrelBase::OnPaint, this);
  Bind(wxEVT_SIZE, &CListCtrlOstrelBase::OnSize, this);
  Bind(wxEVT_SCROLLWIN_TOP, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CListCtrlOstrelBase::OnScrollWin, this);
  Bind(wxEVT_MOUSEWHEEL, &CListCtrlOstrelBase::OnMouseWheel, this);
  Bind(wxEVT_KEY_DOWN, &CListCtrlOstrelBase::OnKeyDown, this);
  Bind(wxEVT_CHAR_HOOK, &CListCtrlOstrelBase::OnCharHook, this);
  Bind(wxEVT_LEFT_DOWN, &CListCtrlOstrelBase::OnLButtonDown, this);
  // The second press of a quick pair arrives as a double click and not as a button press, so it
  // goes to the same handler and is not lost.
  Bind(wxEVT_LEFT_DCLICK, &CListCtrlOstrelBase::OnLButtonDown, this);
  Bind(wxEVT_LEFT_UP, &CListCtrlOstrelBase::OnLButtonUp, this);
  Bind(wxEVT_RIGHT_DOWN, &CListCtrlOstrelBase::OnRButtonDown, this);
  Bind(wxEVT_CONTEXT_MENU, &CListCtrlOstrelBase::OnContextMenu, this);
  Bind(wxEVT_MIDDLE_DOWN, &CListCtrlOstrelBase::OnMButtonDown, this);
  Bind(wxEVT_MIDDLE_UP, &CListCtrlOstrelBase::OnMButtonUp, this);
  Bind(wxEVT_MOTION, &CListCtrlOstrelBase::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CListCtrlOstrelBase::OnLeaveWindow, this);
  Bind(wxEVT_SET_FOCUS, &CListCtrlOstrelBase::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CListCtrlOstrelBase::OnKillFocus, this);
  Bind(wxEVT_TIMER, &CListCtrlOstrelBase::OnTimer, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CListCtrlOstrelBase::OnCaptureLost, this);
  Bind(CQVMsgEvent<CListEditEndMsg>::EventType(), &CListCtrlOstrelBase::OnEditEndEvent, this);
  Bind(wxEVT_DPI_CHANGED, &CListCtrlOstrelBase::OnDPIChanged, this);

  // Commands and their update handlers.
  auto cmd = [this](int id, void (CListCtrlOstrelBase::*f)()) {
    // Calling through the member pointer keeps virtual dispatch, so a derived class that overrides
    // a virtual handler is reached without binding again.
    Bind(wxEVT_MENU, [this, f](wxCommandEvent&) { (this->*f)(); }, id);
  };
  auto upd = [this](int id, void (CListCtrlOstrelBase::*f)(wxUpdateUIEvent&)) {
    Bind(wxEVT_UPDATE_UI, [this, f](wxUpdateUIEvent& e) { (this->*f)(e); }, id);
  };
  cmd(listlayout::ID_VIEW_FIT_ALL, &CListCtrlOstrelBase::OnViewFitAll);
  cmd(listlayout::ID_VIEW_FIT_ALL_HEADER, &CListCtrlOstrelBase::OnViewFitAllHeader);
  cmd(listlayout::ID_VIEW_FIT_ALL_TEXT, &CListCtrlOstrelBase::OnViewFitAllText);
  cmd(listlayout::ID_VIEW_FIT_HEADER, &CListCtrlOstrelBase::OnViewFitHeader);
  cmd(listlayout::ID_VIEW_FIT_COLUMN_TEXT, &CListCtrlOstrelBase::OnViewFitColumnText);
  upd(listlayout::ID_VIEW_FIT_ALL, &CListCtrlOstrelBase::OnUpdateViewFitAll);
  upd(listlayout::ID_VIEW_FIT_ALL_HEADER, &CListCtrlOstrelBase::OnUpdateViewFitAll);
  upd(listlayout::ID_VIEW_FIT_ALL_TEXT, &CListCtrlOstrelBase::OnUpdateViewFitAllText);
  upd(listlayout::ID_VIEW_FIT_HEADER, &CListCtrlOstrelBase::OnUpdateViewFitHeader);
  upd(listlayout::ID_VIEW_FIT_COLUMN_TEXT, &CListCtrlOstrelBase::OnUpdateViewFitColumnText);
  cmd(ID_SELECT_TEXT_ALL, &CListCtrlOstrelBase::OnSelectTextAll);
  cmd(ID_SELECT_TEXT_ITEM, &CListCtrlOstrelBase::OnSelectTextItem);
  cmd(ID_SELECT_TEXT_SUBITEM, &CListCtrlOstrelBase::OnSelectTextSubItem);
  cmd(ID_SELECT_TEXT_CLEAR, &CListCtrlOstrelBase::OnSelectTextClear);
  upd(ID_SELECT_TEXT_ALL, &CListCtrlOstrelBase::OnUpdateSelectTextAll);
  upd(ID_SELECT_TEXT_ITEM, &CListCtrlOstrelBase::OnUpdateSelectTextItem);
  upd(ID_SELECT_TEXT_SUBITEM, &CListCtrlOstrelBase::OnUpdateSelectTextSubItem);
  upd(ID_SELECT_TEXT_CLEAR, &CListCtrlOstrelBase::OnUpdateSelectTextClear);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditCopy(); }, ID_EDIT_COPY);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditSelectall(); }, ID_EDIT_SELECT_ALL);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditDelete(); }, ID_EDIT_DELETE);
  upd(ID_EDIT_SELECT_ALL, &CListCtrlOstrelBase::OnUpdateEditSelectall);
  upd(ID_EDIT_COPY, &CListCtrlOstrelBase::OnUpdateEditCopy);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateEditDelete(e); }, ID_EDIT_DELETE);
  upd(ID_INDICATOR_LINE, &CListCtrlOstrelBase::OnUpdateIndicatorLine);
  upd(ID_INDICATOR_COL, &CListCtrlOstrelBase::OnUpdateIndicatorCol);
  BindCopyAsCommands();
  // This leads to the first row measurement, through GetCountPerPage, GetRowHeight and
  // MeasureItem. That needs a device context on the window, so it cannot come before
  // wxWindow::Create.
  UpdateScrollbars();
  return true;
}

// ---- metrics -----------------------------------------------------------------

void CListCtrlOstrelBase::InitDpiDim() {
  // In the window's own coordinates: what the toolkit scales itself is
  // left out.
  const double img = QVWndImageScale(this), text = QVWndTextScale(this);
  // The casts cut fractions off: at an image scale of 1.5 the margin is 4 (from 4.5), the gap 12,
  // the side spacing 6 and the vertical spacing 3.
  m_dim.m_nImageLeftMargin = int32_t(3 * img);
  m_dim.m_nImageGap = int32_t(8 * img);
  m_dim.m_nImageCellWidth = wxSystemSettings::GetMetric(wxSYS_EDGE_X, this) + QVWndScaleImage(this, 16);
  m_dim.m_nImageHeight = QVWndScaleImage(this, 16);
  m_dim.m_nImageSideSpacing = int32_t(4 * img);
  m_dim.m_nImageVSpacing = int32_t(2 * img);
  // The line width never falls to 0: a text scale of 1.75 gives 1, 2.0 gives 2, and anything below
  // 1 is raised to 1.
  m_dim.m_nLineWidth = std::max(1, int32_t(text));
}

// When the pool has no font for this window, the window keeps the font it has.
void CListCtrlOstrelBase::SetFontForDpi() {
  if (const wxFont* f = CQVFontPool::Get().GetFont(this, FONTTYPE::Normal)) SetFont(*f);
}

// Takes the text height from a sample string and derives the horizontal margins from the average
// character width. With an average of 7 pixels the left margin is 4, the right margin 6, and the
// first column's margin and the text spacing are 0, as fractions are cut off.
void CListCtrlOstrelBase::InitFontDim() {
  SetFontForDpi();
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  wxCoord w = 0, h = 0;
  dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &w, &h);
  // Leaving before m_avgChar is set matters: callers test isSet() and try again, so a failed
  // measurement is not kept as if it were good.
  if (h <= 0) return;  // measured again at the next row measurement
  m_dim.m_nTextHeight = h;
  const wxFont font = GetFont();
  m_dim.m_avgChar.set(&dc, &font);
  const double avg = m_dim.m_avgChar.getWidth();
  m_dim.m_nTextSpacing = int32_t(0.1 * avg);
  m_dim.m_nLeftMargin = int32_t(0.6 * avg);
  m_dim.m_nRightMargin = int32_t(0.9 * avg);
  m_dim.m_nLeftMarginFirst = int32_t(0.1 * avg);
}

// A row is as high as the taller of text and image, each with its spacing, plus one grid line.
// Text of 16 without spacing and an image of 16 with spacing 2 give max(16, 18) + 1 = 19 for a
// line width of 1.
int32_t CListCtrlOstrelBase::MeasureItem() {
  if (!m_dim.m_avgChar.isSet()) InitFontDim();
  m_nRowHeight = std::max(m_dim.m_nTextHeight + m_dim.m_nTextSpacing, m_dim.m_nImageHeight + m_dim.m_nImageVSpacing) +
                 m_dim.m_nLineWidth;
  return m_nRowHeight;
}

// A height of 0 means not measured yet. The const_cast lets const geometry methods measure on
// demand; OnDPIChanged sets the height back to 0 to force this again.
int32_t CListCtrlOstrelBase::GetRowHeight() const {
  return m_nRowHeight > 0 ? m_nRowHeight : const_cast<CListCtrlOstrelBase*>(this)->MeasureItem();
}

// Measures in the list's own font, without margins. Each call makes a device context, which is why
// the loop in CalcSubItemWidthEx holds one of its own instead of calling this per row.
int32_t CListCtrlOstrelBase::TextWidth(const std::string& text) {
  if (!m_dim.m_avgChar.isSet()) InitFontDim();
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  return dc.GetTextExtent(wxString::FromUTF8(text)).GetWidth();
}

void CListCtrlOstrelBase::OnDPIChanged(wxDPIChangedEvent& e) {
  // Replacing the whole structure also clears m_avgChar, so nothing measured at the old DPI
  // survives. The header is measured again before the column widths, because a column may be
  // fitted to its label and the header measures labels.
  m_dim = tagDimensions();
  m_nRowHeight = 0;
  InitDpiDim();
  InitFontDim();
  if (m_pHeader) m_pHeader->InitDim();
  RefreshColumnWidths();
  e.Skip();
}

// ---- geometry --------------------------------------------------------------------

int32_t CListCtrlOstrelBase::GetHeaderHeight() const {
  // A header without columns counts as no height, so the rows area then starts at the top of the
  // window.
  return m_pHeader && m_pHeader->GetItemCount() > 0 ? m_pHeader->GetSize().GetHeight() : 0;
}

// Cuts the row number strip off the left of the given rectangle. A client 300 wide with a strip of
// 40 becomes x 40 and width 260; one narrower than the strip gets width 0, not a negative one.
wxRect CListCtrlOstrelBase::OnNcCalcSize(const wxRect& client) const {
  wxRect r = client;
  const int32_t strip = GetRowHeaderWidth();
  r.x += strip;
  r.width = std::max(0, r.width - strip);
  return r;
}

// Fills the whole strip, including the part below the last row that no DrawRowHeader call covers.
// It must run before the rows are drawn, as the row numbers are painted over it.
void CListCtrlOstrelBase::OnNcPaint(wxDC& dc, const wxRect& client) {
  if (!m_bRowHeader) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.DrawRectangle(client.GetLeft(), client.GetTop(), m_nRowHeaderWidth, client.GetHeight());
}

// The result is in client coordinates, below the header and right of the strip. Cell rectangles,
// hit testing and page size are all taken from it, so a change here moves them together.
wxRect CListCtrlOstrelBase::GetRowsArea() const {
  const wxSize c = GetClientSize();
  const int32_t top = GetHeaderHeight();
  return OnNcCalcSize(wxRect(0, top, c.GetWidth(), std::max(0, c.GetHeight() - top)));
}

int32_t CListCtrlOstrelBase::OnComboBoxGetDesiredHeight() const {
  return std::max(0, GetRowHeight() - 2);
}

// Counts whole rows only: an area of 100 with rows of 19 gives 5, and the 5 pixels left over are
// not counted. EnsureVisible relies on this to bring a half shown last row fully into view.
int32_t CListCtrlOstrelBase::GetCountPerPage() const {
  const int32_t h = GetRowHeight();
  return h > 0 ? std::max(0, GetRowsArea().GetHeight() / h) : 0;
}

// With the area at (40, 24), rows of 19, top row 10 and a scroll offset of 50, row 12 in a column
// that starts at 200 gets x = 40 + 200 - 50 = 190 and y = 24 + 2 * 19 = 62. The row is not
// checked, so a row scrolled out of view gives a rectangle outside the area; a bad column gives an
// empty one.
wxRect CListCtrlOstrelBase::GetSubItemRect(int32_t row, int32_t col) const {
  if (!m_pHeader || col < 0 || col >= GetColumnCount()) return wxRect();
  const wxRect area = GetRowsArea();
  const int32_t x = area.GetLeft() + m_pHeader->GetItemLeft(col) - m_nScrollX;
  const int32_t y = area.GetTop() + (row - m_nTopRow) * GetRowHeight();
  return wxRect(x, y, m_pHeader->GetItemWidth(col), GetRowHeight());
}

// The reverse of GetSubItemRect: with the same area and top row, y = 70 gives (70 - 24) / 19 = 2,
// so row 12. Points on the header, on the strip, below the last row or right of the last column
// return an invalid cell.
tagCell CListCtrlOstrelBase::HitTest(const wxPoint& pt) const {
  const wxRect area = GetRowsArea();
  // The area test also keeps the division below from seeing a negative offset, which would round
  // towards zero and report the top row for a point above it.
  if (!area.Contains(pt) || !m_pHeader || GetRowHeight() <= 0) return tagCell();
  const int32_t row = m_nTopRow + (pt.y - area.GetTop()) / GetRowHeight();
  if (row < 0 || row >= m_nItemCount) return tagCell();
  const int32_t x = pt.x - area.GetLeft() + m_nScrollX;
  for (int32_t c = 0; c < GetColumnCount(); ++c) {
    const int32_t l = m_pHeader->GetItemLeft(c);
    // The right edge is exclusive, so the pixel where two columns meet belongs to the right one,
    // and a column of width 0 is never hit.
    if (x >= l && x < l + m_pHeader->GetItemWidth(c)) return tagCell(row, c);
  }
  return tagCell();
}

// Has to run before UpdateScrollbars when the header's height or the strip changes, because the
// rows area and so the page size depend on the header's current height.
void CListCtrlOstrelBase::PositionHeader() {
  if (!m_pHeader) return;
  const int32_t h = m_pHeader->GetItemCount() > 0 ? m_pHeader->OnLayout() : 0;
  const int32_t left = GetRowHeaderWidth();
  m_pHeader->SetSize(left, 0, std::max(0, GetClientSize().GetWidth() - left), h);
  m_pHeader->Show(h > 0);
  m_pHeader->SetScrollX(m_nScrollX);
}

// The one place that limits both scroll positions; callers may store any value first and then call
// this. With 100 rows and a page of 20 the top row ends at 80 at most, and columns of 500 in a
// view of 300 allow an offset of up to 200.
void CListCtrlOstrelBase::UpdateScrollbars() {
  // At least 1, so a window too low for one whole row still has a page to scroll by and can reach
  // the last row.
  const int32_t page = std::max(1, GetCountPerPage());
  const int32_t maxTop = std::max(0, m_nItemCount - page);
  m_nTopRow = std::clamp(m_nTopRow, 0, maxTop);
  SetScrollbar(wxVERTICAL, m_nTopRow, page, std::max(m_nItemCount, 0));
  const int32_t total = m_pHeader ? m_pHeader->GetTotalWidth() : 0;
  const int32_t view = std::max(1, GetRowsArea().GetWidth());
  m_nScrollX = std::clamp(m_nScrollX, 0, std::max(0, total - view));
  SetScrollbar(wxHORIZONTAL, m_nScrollX, view, total);
  if (m_pHeader) m_pHeader->SetScrollX(m_nScrollX);
}

void CListCtrlOstrelBase::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  // Less room than the scroll bars need is never taken: GTK could not lay
  // them out. A list given less reaches beyond the room it was given.
  if (width != wxDefaultCoord) width = std::max(width, m_szLeast.x);
  if (height != wxDefaultCoord) height = std::max(height, m_szLeast.y);
  wxWindow::DoSetSize(x, y, width, height, sizeFlags);
}

void CListCtrlOstrelBase::OnSize(wxSizeEvent& e) {
  PositionHeader();
  UpdateScrollbars();
  Refresh();
  e.Skip();
}

void CListCtrlOstrelBase::ScrollToRow(int32_t top) {
  const int32_t old = m_nTopRow;
  m_nTopRow = top;
  UpdateScrollbars();
  // The comparison is made after UpdateScrollbars has limited the value. With a limit of 80 and
  // the list already there, a request for 95 ends at 80 again and causes no repaint.
  if (m_nTopRow != old) Refresh();
}

void CListCtrlOstrelBase::ScrollToX(int32_t x) {
  const int32_t old = m_nScrollX;
  m_nScrollX = x;
  UpdateScrollbars();
  if (m_nScrollX != old) {
    Refresh();
    // The header is a window of its own, so repainting the list does not repaint the shifted
    // column titles.
    if (m_pHeader) m_pHeader->Refresh();
  }
}

// Scrolls as little as needed. With a page of 20 and top row 0, row 25 moves the top to 6, so that
// it becomes the last whole row; a row above the view becomes the first one. Rows out of range are
// ignored.
void CListCtrlOstrelBase::EnsureVisible(int32_t row) {
  if (row < 0 || row >= m_nItemCount) return;
  const int32_t page = std::max(1, GetCountPerPage());
  if (row < m_nTopRow) ScrollToRow(row);
  else if (row >= m_nTopRow + page) ScrollToRow(row - page + 1);
}

// ---- rows, columns and updates -----------------------------------------------

void CListCtrlOstrelBase::SetHeaderCtrl(CHeaderCtrlBase* header) {
  m_pHeader = header;
  // A header that already has a parent counts as created, so only a new one gets its window here.
  if (m_pHeader && !m_pHeader->GetParent()) m_pHeader->CreateHeader();
  PositionHeader();
  UpdateScrollbars();
}

// Starts over with a new number of rows: cached texts, the open editor, the text selection and the
// row selection all refer to old row numbers and are dropped. A negative count is taken as 0. Call
// it also when the count stays the same but the rows behind it were replaced.
void CListCtrlOstrelBase::SetItemCountEx(int32_t count, uint32_t flags) {
  const size_t wasSelected = m_nSelectedCount;
  // UpdateSubItem skips a repaint when the text equals the cached one, so entries of the old rows
  // must not be compared with new ones.
  m_mapTextCache.clear();
  if (IsEditOpen()) {
    if (wxWindow* e = GetEdit()) e->Hide();
    m_nEditItem = m_nEditSubItem = -1;
  }
  ClearTextSelection(true);
  // m_vSelected holds one entry per row and IsRowSelected checks only against m_nItemCount, so its
  // size and the count have to change together.
  m_vSelected.assign(size_t(std::max(count, 0)), 0);
  m_nSelectedCount = 0;
  const int32_t oldCount = m_nItemCount;
  m_nItemCount = std::max(count, 0);
  if (m_bRowHeader) {
    const int32_t w = CalcRowHeaderWidth(m_nItemCount);
    // The strip's width depends on the number of rows. When it changes, the header has to shift by
    // the same amount or the titles would no longer stand over their columns.
    if (w != m_nRowHeaderWidth) {
      m_nRowHeaderWidth = w;
      PositionHeader();
    }
  }
  if (m_nItemCount > 0) {
    m_nSelectionMark = -1;
    // Without COUNT_FOCUS_FIRST the focus stays on its row number while that exists: focus 7
    // survives a new count of 10, and becomes -1 with a new count of 5.
    m_nFocusItem = (flags & COUNT_FOCUS_FIRST) ? 0 : (m_nFocusItem < m_nItemCount ? m_nFocusItem : -1);
  } else {
    m_nFocusItem = m_nSelectionMark = -1;
  }
  if (oldCount != m_nItemCount) m_nTopRow = std::min(m_nTopRow, std::max(0, m_nItemCount - 1));
  UpdateScrollbars();
  Refresh();
  // Sent last, when count, focus and selection are consistent again. Dropping a selection of one
  // row sends nothing from here; only the loss of several rows does.
  if (wasSelected > 1) PostRowSelectionChanged();
}

void CListCtrlOstrelBase::SetRowHeader(bool show) {
  if (show == m_bRowHeader) return;
  m_bRowHeader = show;
  m_nRowHeaderWidth = show ? CalcRowHeaderWidth(m_nItemCount) : 0;
  if (IsShown()) {
    PositionHeader();
    UpdateScrollbars();
    Refresh();
  }
}

int32_t CListCtrlOstrelBase::CalcRowHeaderWidth(int32_t rows) {
  return listlayout::CalcRowHeaderWidth(rows, [this](const std::string& s) { return TextWidth(s); },
                                        QVWndTextScale(this));
}

// By default the open editor is reloaded and the repaint happens before this returns.
// UPDATE_NO_REPAINT leaves the painting to the event loop, which is better for a run of updates in
// a row.
void CListCtrlOstrelBase::UpdateDisplay(uint32_t flags) {
  if (!(flags & UPDATE_KEEP_EDIT)) RefreshEdit(-1);
  Refresh();
  if (flags & UPDATE_HEADER) UpdateHeader();
  if (!(flags & UPDATE_NO_REPAINT)) Update();
}

void CListCtrlOstrelBase::UpdateItem(int32_t row, uint32_t flags) {
  if (!(flags & UPDATE_KEEP_EDIT) && row == m_nEditItem) RefreshEdit(row);
  const wxRect area = GetRowsArea();
  // The rectangle starts at x 0 and spans the client width, so the row number in the strip is
  // painted again with the cells.
  RefreshRect(wxRect(0, area.GetTop() + (row - m_nTopRow) * GetRowHeight(), GetClientSize().GetWidth(), GetRowHeight()));
  if (flags & UPDATE_HEADER) UpdateHeader();
  if (!(flags & UPDATE_NO_REPAINT)) Update();
}

// With m_bCacheText set, the cell's current text is compared with that of the last call, and an
// unchanged cell costs no painting. The first call for a cell finds no entry, stores the text and
// paints.
void CListCtrlOstrelBase::UpdateSubItem(int32_t row, int32_t col, uint32_t flags) {
  if (m_bCacheText) {
    uint32_t f = GETTEXT::SHOW_SPACE_FLAG | GETTEXT::SHOW_NULL_FLAG | GETTEXT::USE_VALUE_MAP;
    if (!COstrelOption::Get().GetViewWhiteSpace(GetSyncID())) f &= ~GETTEXT::SHOW_SPACE_FLAG;
    if (!COstrelOption::Get().IsShowNull()) f &= ~GETTEXT::SHOW_NULL_FLAG;
    GETTEXT gt(4096, f);
    GetDisplayText(row, col, gt, 0);
    // The byte 1 stands for NULL in the cache, so a cell that changes between NULL and an empty
    // text still counts as changed.
    std::string text = gt.IsNULL() ? std::string("\x01") : gt.GetText();
    auto it = m_mapTextCache.find(tagCell(row, col));
    // Leaving here also skips the editor and the header, even when UPDATE_HEADER is given.
    if (it != m_mapTextCache.end() && it->second == text) return;
    m_mapTextCache[tagCell(row, col)] = std::move(text);
  }
  if (!(flags & UPDATE_KEEP_EDIT) && row == m_nEditItem && col == m_nEditSubItem) RefreshEdit(row);
  RefreshRect(GetSubItemRect(row, col));
  if (flags & UPDATE_HEADER) UpdateHeader(col);
  if (!(flags & UPDATE_NO_REPAINT)) Update();
}

void CListCtrlOstrelBase::UpdateHeader() {
  if (!m_pHeader) return;
  m_pHeader->Refresh();
  m_pHeader->Update();
}

void CListCtrlOstrelBase::UpdateHeader(int32_t col) {
  if (m_pHeader && col >= 0) m_pHeader->UpdateItem(col);
}

int32_t CListCtrlOstrelBase::GetFirstVisibleColumn() {
  if (!m_pHeader || !GetColumnCount()) return -1;
  const auto& v = m_pHeader->GetVisibleColumns();
  // The result is -1 without a header, without columns, or when no column is in view.
  return v.empty() ? -1 : int32_t(v.front());
}

int32_t CListCtrlOstrelBase::GetLastVisibleColumn() {
  if (!m_pHeader || !GetColumnCount()) return -1;
  const auto& v = m_pHeader->GetVisibleColumns();
  return v.empty() ? -1 : int32_t(v.back());
}

bool CListCtrlOstrelBase::IsColumnVisible(uint32_t col) { return m_pHeader && m_pHeader->IsColumnVisible(int32_t(col)); }

size_t CListCtrlOstrelBase::GetSelectedItems(std::vector<int32_t>& rows) const {
  rows.clear();
  // The loop ends as soon as m_nSelectedCount rows are found: with rows 2 and 5 selected out of
  // 100000, it stops after row 5. This relies on the count matching the marks in m_vSelected; a
  // count too low would drop rows from the result.
  for (int32_t i = 0; i < m_nItemCount && rows.size() < m_nSelectedCount; ++i)
    if (m_vSelected[size_t(i)]) rows.push_back(i);
  return rows.size();
}

size_t CListCtrlOstrelBase::GetDisplayItems(std::vector<int32_t>& rows) const {
  rows.clear();
  try {
    // Reserving the full size up front turns a lack of memory into a message and an empty result,
    // and the loop below then needs no further allocation.
    rows.reserve(size_t(m_nItemCount));
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Failed to reserve %1!d! items", {m_nItemCount}),
                                 nullptr, 0, "GetDisplayItems");
    return 0;
  }
  for (int32_t i = 0; i < m_nItemCount; ++i) rows.push_back(i);
  return rows.size();
}

// Chooses the column that a column command works on: the one whose header menu is open, even in a
// list without rows, otherwise the current column. Without rows and header menu it is -1, which
// the update handlers use to disable their commands.
int32_t CListCtrlOstrelBase::GetEffectiveSubItem() {
  if (m_pHeader && m_pHeader->GetPopupItem() >= 0) return m_pHeader->GetPopupItem();
  return m_nItemCount > 0 ? m_nCurrentSubItem : -1;
}

size_t CListCtrlOstrelBase::GetDataObjectColumns(std::vector<uint32_t>& out, const std::vector<int32_t>& cols) {
  out.clear();
  for (int32_t c : cols) {
    const int32_t d = GetDataObjectCol(c);
    // Columns without a counterpart in the data object are left out, so the result can be shorter
    // than cols and its positions need not line up with it.
    if (d != -1) out.push_back(uint32_t(d));
  }
  return out.size();
}

int64_t CListCtrlOstrelBase::GetSubCounterValue(int32_t col) {
  int64_t state = 0;
  const int64_t v = GetSubCounterValue(col, state);
  // The overload reports through state whether it has a value; a state of -1 becomes the result -1
  // whatever it returned.
  return state == -1 ? -1 : v;
}

int64_t CListCtrlOstrelBase::GetSubCounterUniqueValue(int32_t col) {
  int64_t state = 0;
  const int64_t v = GetSubCounterUniqueValue(col, state);
  return state == -1 ? -1 : v;
}

// The maps and column lists cleared here refer to column numbers, which mean nothing once the
// columns are gone. The header is laid out again afterwards, because without columns it takes no
// height.
void CListCtrlOstrelBase::DeleteColumns() {
  if (m_pHeader) m_pHeader->DeleteColumns();
  CloseEdit();
  m_mapEdits.clear();
  m_mapTextCache.clear();
  m_vDataObjectColumns.clear();
  m_vSearchColumns.clear();
  PositionHeader();
  UpdateScrollbars();
  Refresh();
}

void CListCtrlOstrelBase::SetCurrentSubItem(int32_t col, uint32_t flags) {
  m_nCurrentSubItem = col;
  // Bit 1 of the flags keeps the scroll position, bit 2 leaves out the repaint.
  if (!(flags & 1)) EnsureSubItemVisible(col);
  // The whole row is painted, since the focus rectangle leaves one cell and appears in another.
  // DrawItem draws it only while the list has the focus, so otherwise nothing needs painting.
  if (!(flags & 2) && HasFocus() && m_nFocusItem >= 0) UpdateItem(m_nFocusItem, UPDATE_NO_REPAINT | UPDATE_KEEP_EDIT);
}

void CListCtrlOstrelBase::EnsureSubItemVisible(int32_t col) {
  if (!m_pHeader || col < 0 || col >= GetColumnCount()) return;
  const int32_t l = m_pHeader->GetItemLeft(col), r = l + m_pHeader->GetItemWidth(col);
  const int32_t view = GetRowsArea().GetWidth();
  if (l < m_nScrollX) ScrollToX(l);
  else if (r > m_nScrollX + view) ScrollToX(r - l > view ? l : r - view);
}

void CListCtrlOstrelBase::GoToItem(int32_t row) {
  const bool wasOpen = IsEditOpen();
  // Read before CloseEdit, so that opening the editor on the new row does not depend on what
  // closing leaves in m_nEditSubItem.
  const int32_t col = m_nEditSubItem;
  CloseEdit();
  EnsureVisible(row);
  SetFocusItem(row);
  SetFocus();
  if (wasOpen) OpenEdit(row, col);
}

bool CListCtrlOstrelBase::IsSelectable(uint32_t row, const tagSelectInfo& info) {
  // Without a row selection object no row can be selected.
  return m_pRowSelect && m_pRowSelect->IsSelectable(*this, row, info);
}

void CListCtrlOstrelBase::OnBusyBegin() {
  if (m_pHeader) m_pHeader->OnBusyBegin();
  Refresh();
  // Painted at once, because a queued paint would wait until the event loop runs again, and that
  // may be only after the work is done.
  Update();
}

void CListCtrlOstrelBase::OnBusyEnd() {
  if (m_pHeader) m_pHeader->OnBusyEnd();
  Refresh();
  Update();
}

// A cell that is NULL or empty has nothing to copy. Negative indexes are normal here: they mean
// that no row has the focus or that there is no current column.
bool CListCtrlOstrelBase::AllowCopy(int32_t row, int32_t col) {
  if (row < 0 || col < 0) return false;
  GETTEXT gt(m_vCellText.data(), m_vCellText.size(), GETTEXT::USE_VALUE_MAP);
  GetDisplayText(row, col, gt, 0);
  return !gt.IsNULL() && !gt.IsEmpty();
}

bool CListCtrlOstrelBase::AllowCopy() { return HasTextSelection() || AllowCopy(m_nFocusItem, GetCurrentSubItem()); }

const char* CListCtrlOstrelBase::GetSubItemLabel(int32_t col, std::string& label) {
  label.clear();
  if (m_pHeader) m_pHeader->GetItemText(col, label);
  return label.c_str();
}

bool CListCtrlOstrelBase::HasRowSelection() { return m_nSelectedCount > 0; }

bool CListCtrlOstrelBase::IsRowSelected(int32_t row) {
  return row >= 0 && row < m_nItemCount && m_vSelected[size_t(row)] != 0;
}

const char* CListCtrlOstrelBase::GetSelectedText(int32_t row, int32_t col, GETTEXT& text) {
  return GetDisplayText(row, col, text, 0);
}

// Returns 0 on success and -1 on failure. The locker keeps the clipboard open until this returns,
// which SetOpenClipboardText needs.
int32_t CListCtrlOstrelBase::PutSelectedTextOnClipboard(const std::u16string& text) {
  wxClipboardLocker lock;
  if (!lock) {
    CQVMsg::Get().GetLastError("Copy Selected Text", "Open Clipboard", 0, "CopySelectedTextToClipboard");
    return -1;
  }
  const std::string utf8 = qvutf::Utf16ToUtf8Lenient(reinterpret_cast<const uint16_t*>(text.data()), text.size());
  return SetOpenClipboardText(wxString::FromUTF8(utf8)) ? 0 : -1;
}

void CListCtrlOstrelBase::OnEditCopy() {
  if (HasTextSelection()) {
    CopySelectedTextToClipboard();
    return;
  }
  // Without a text selection the focused cell is copied, at its full length.
  const int32_t row = m_nFocusItem, col = GetCurrentSubItem();
  if (!AllowCopy(row, col)) return;
  // The view options are left out on purpose of the flags, unlike in painting, so marks shown for
  // spaces, tabs and line ends do not get into the copied text.
  GETTEXT gt(uint64_t(4097), GETTEXT::USE_VALUE_MAP);
  GetDisplayText(row, col, gt, 0);
  std::string cell = gt.GetText();
  if (gt.IsTruncated()) {
    // The second fetch uses the size that the first one reported: a required total of 10000 gives
    // a buffer of 10016. Cells that fit at first are fetched just once.
    GETTEXT full(gt.GetRequiredTotal() + 16, GETTEXT::USE_VALUE_MAP);
    GetDisplayText(row, col, full, 0);
    cell = full.GetText();
  }
  if (PutSelectedTextOnClipboard(qvutf::Utf8ToUtf16Lenient(cell.data(), cell.size())) != 0)
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to set clipboard data", "Copy to Clipboard", 0, "OnEditCopy");
}

void CListCtrlOstrelBase::OnUpdateEditCopy(wxUpdateUIEvent& e) { e.Enable(AllowCopy()); }

void CListCtrlOstrelBase::OnEditSelectall() {
  if (IsRowSelectionAllowed()) SelectRow(-1, true, true);
}

void CListCtrlOstrelBase::OnUpdateEditSelectall(wxUpdateUIEvent& e) {
  // Disabled once every row is selected, and also in an empty list, where 0 < 0 is false.
  e.Enable(IsRowSelectionAllowed() && m_nSelectedCount < size_t(m_nItemCount));
}

void CListCtrlOstrelBase::OnUpdateEditDelete(wxUpdateUIEvent& e) {
  e.SetText("&Delete");
  e.Enable(false);
}

void CListCtrlOstrelBase::OnUpdateIndicatorLine(wxUpdateUIEvent& e) {
  if (!HasFocus() || !IsShown() || m_nFocusItem < 0) {
    // Skipping lets another handler fill the indicator, so a list without the focus does not
    // overwrite the text of the one that has it.
    e.Skip();
    return;
  }
  e.SetText(wxString::FromUTF8(QVFormatMessage("Row %1!d!", {m_nFocusItem + 1})));
}

void CListCtrlOstrelBase::OnUpdateRowFilter(wxUpdateUIEvent& e) {
  const bool on = AllowEnableRowilter();
  e.Enable(on);
  // The event's integer is the position of the entry in the menu, as PrepareRowFilterEntry sets
  // it; UpdateRowFilterMenu gets it to find the entry.
  if (on)
    if (wxMenu* menu = wxDynamicCast(e.GetEventObject(), wxMenu)) UpdateRowFilterMenu(menu, uint32_t(e.GetInt()));
}

bool CListCtrlOstrelBase::PrepareRowFilterEntry(wxMenu* menu) {
  // The entry's submenu is rebuilt here, before the menu shows: the
  // toolkit's own update of a shown menu walks the submenu it would replace.
  constexpr int kRowFilterClear = 480;
  for (size_t i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
    wxMenu* sub = menu->FindItemByPosition(i)->GetSubMenu();
    if (!sub) continue;
    // The row filter's submenu is recognised by the id of its first item. Any other submenu is
    // searched in depth, and the first match ends the whole search; an empty one yields false.
    if (sub->GetMenuItemCount() == 0 || sub->FindItemByPosition(0)->GetId() != kRowFilterClear) {
      if (PrepareRowFilterEntry(sub)) return true;
      continue;
    }
    wxUpdateUIEvent e(kRowFilterClear);
    e.SetEventObject(menu);
    e.SetInt(int(i));
    OnUpdateRowFilter(e);
    // The handler may have changed the menu, so the position is checked again and the item looked
    // up anew instead of kept from before. A handler that never called Enable leaves the entry
    // enabled.
    if (i < menu->GetMenuItemCount()) menu->FindItemByPosition(i)->Enable(!e.GetSetEnabled() || e.GetEnabled());
    return true;
  }
  return false;
}

void CListCtrlOstrelBase::OnUpdateIndicatorCol(wxUpdateUIEvent& e) {
  if (!HasFocus() || !IsShown() || m_nFocusItem < 0 || m_nCurrentSubItem < 0) {
    e.Skip();
    return;
  }
  e.SetText(wxString::FromUTF8(QVFormatMessage("Col %1!d!", {m_nCurrentSubItem + 1})));
}

void CListCtrlOstrelBase::GetDisplayNAInfo(std::string& text, wxColour& textColour, wxColour& backColour) {
  text = "Not Applicable";
  textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  backColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

int32_t CListCtrlOstrelBase::GetItemImageWidth() { return QVWndScaleImage(this, 16); }

// ---- painting -------------------------------------------------------------------

void CListCtrlOstrelBase::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize client = GetClientSize();
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  dc.SetBackground(wxBrush(window));
  dc.Clear();
  // The font has to be measured before the geometry below is used, since the drawing takes its
  // margins straight from m_dim.
  if (!m_dim.m_avgChar.isSet()) MeasureItem();
  dc.SetFont(GetFont());
  const wxRect area = GetRowsArea();
  OnNcPaint(dc, wxRect(0, area.GetTop(), client.GetWidth(), area.GetHeight()));
  if (IsDisplayNA()) {
    std::string text;
    wxColour fg, bg;
    GetDisplayNAInfo(text, fg, bg);
    dc.SetTextForeground(fg);
    const int32_t top = GetHeaderHeight() + int32_t(12 * QVWndTextScale(this));
    dc.DrawLabel(wxString::FromUTF8(text), wxRect(0, top, client.GetWidth(), client.GetHeight() - top),
                 wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
  } else if (m_pHeader && GetColumnCount() > 0) {
    const int32_t h = GetRowHeight();
    // One row more than fits is drawn for the part of a row at the bottom: an area of 100 with
    // rows of 19 and top row 10 gives 10 + 5 + 1 = 16, so rows 10 to 15 are painted.
    const int32_t last = std::min(m_nItemCount, m_nTopRow + area.GetHeight() / std::max(h, 1) + 1);
    const wxRegion update = GetUpdateRegion();
    for (int32_t row = m_nTopRow; row < last; ++row) {
      const wxRect rc(area.GetLeft(), area.GetTop() + (row - m_nTopRow) * h, area.GetWidth(), h);
      // Rows outside the damaged region are skipped before their text is fetched, so UpdateItem
      // costs the cells of one row and not of the whole page.
      if (update.Contains(rc) == wxOutRegion) continue;
      // Clipping keeps a partly scrolled column from painting over the strip. The row number lies
      // left of this rectangle, so it can be drawn only after the clipping is removed.
      dc.SetClippingRegion(rc);
      DrawItem(dc, row, rc);
      dc.DestroyClippingRegion();
      if (m_bRowHeader) DrawRowHeader(dc, row, wxRect(0, rc.GetTop(), m_nRowHeaderWidth, h));
    }
  }
  // A one-shot timer of 250 ms, started only when it is not already running, so frequent paints do
  // not keep pushing it back.
  if (IsActiveForTimer() && !m_timerActive.IsRunning()) m_timerActive.StartOnce(250);
}

// Paints in layers, each over the last: background, row selection, then for each visible column
// the text selection, text, image, edit mark and grid lines, and at the end the focus rectangle.
// Changing the order hides one layer behind another.
void CListCtrlOstrelBase::DrawItem(wxDC& dc, int32_t row, const wxRect& rc) {
  if (!m_pHeader) return;
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(window));
  dc.DrawRectangle(rc);
  const bool selected = IsRowSelected(row);
  const bool focused = HasFocus();
  // A list without the focus shows its selection in button colours, so the user can see which list
  // the keyboard acts on.
  const wxColour selBack = wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNFACE);
  const wxColour selText = wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_BTNTEXT);
  if (selected) {
    dc.SetBrush(wxBrush(selBack));
    dc.DrawRectangle(rc);
  }
  GETTEXT gt(m_vCellText.data(), m_vCellText.size(), ViewFlags(*this, GETTEXT::USE_VALUE_MAP));
  const tagOstrelColor& colors = COstrelOption::Get().GetColor();
  (void)colors;
  const wxColour textSelBack = wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_INACTIVECAPTION);
  const bool imageApplicable = IsItemImageApplicable();
  const bool gridH = COstrelOption::Get().GetGridLineHorizontal(), gridV = COstrelOption::Get().GetGridLineVertical();
  for (uint32_t c : m_pHeader->GetVisibleColumns()) {
    const int32_t col = int32_t(c);
    const wxRect cell = GetSubItemRect(row, col);
    GetDisplayText(row, col, gt, 0);
    const bool image = imageApplicable && IsItemImageSubItem(col);
    const bool textSel = IsTextSelected(row, col);
    wxColour back = window;
    // A text selection takes precedence over the row selection in its cell, for the background
    // here and for the text colour below.
    if (textSel) {
      back = textSelBack;
      dc.SetBrush(wxBrush(back));
      dc.DrawRectangle(cell);
    } else if (selected) {
      back = selBack;
    }
    // NULL is tested as well, so that the text shown for it is drawn even if the cell counts as
    // empty.
    if (!gt.IsEmpty() || gt.IsNULL()) {
      wxColour fg = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
      if (textSel) fg = wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_BTNTEXT);
      else if (selected) fg = selText;
      dc.SetTextForeground(fg);
      dc.SetTextBackground(back);
      wxRect tr = cell;
      // IsDisplayToolTip adds up the same parts, and both must change together. At scale 1 an
      // image in column 0, whose own margin is 0, moves the text by 3 + 8 + 16 = 27 pixels.
      const int32_t lead = (image ? m_dim.m_nImageLeftMargin + m_dim.m_nImageGap + GetItemImageWidth() : 0) +
                           (col == 0 ? m_dim.m_nLeftMarginFirst : m_dim.m_nLeftMargin);
      tr.SetLeft(cell.GetLeft() + lead);
      tr.SetRight(cell.GetRight() - m_dim.m_nRightMargin);
      const int32_t align = GetSubItemAlignment(col);
      const int flags = wxALIGN_CENTER_VERTICAL |
                        ((align & 1) ? wxALIGN_RIGHT : (align & 2) ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_LEFT);
      wxString text = CellText(gt);
      // Tabs are replaced before the text is shortened, so the width measured is that of the text
      // drawn. A column narrower than its margins gives a width of 0 and not a negative one.
      text.Replace("\t", "    ");
      const wxString shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(0, tr.GetWidth()));
      dc.DrawLabel(shown, tr, flags);
    }
    if (image) {
      wxRect ir(cell.GetLeft() + m_dim.m_nImageLeftMargin, cell.GetTop(), GetItemImageWidth(), cell.GetHeight());
      DrawItemImage(dc, row, ir);
    }
    if (IsEditable(uint32_t(row), col)) DrawEnabled(dc, cell);
    if (gridH || gridV) {
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), m_dim.m_nLineWidth));
      const int32_t lw = m_dim.m_nLineWidth;
      // The lines lie inside the cell: for a cell from 0 to 99 and a line width of 1 the vertical
      // line is at x = 99. The end points go one pixel further because wxDC::DrawLine leaves out
      // its last point.
      if (gridV) dc.DrawLine(cell.GetRight() + 1 - lw, cell.GetTop(), cell.GetRight() + 1 - lw, cell.GetBottom() + 1);
      if (gridH) dc.DrawLine(cell.GetLeft(), cell.GetBottom() + 1 - lw, cell.GetRight() + 1, cell.GetBottom() + 1 - lw);
      dc.SetPen(*wxTRANSPARENT_PEN);
    }
  }
  if (row == m_nFocusItem && HasFocus() && m_nCurrentSubItem >= 0) {
    const wxRect cell = GetSubItemRect(row, m_nCurrentSubItem);
    // Made one pixel smaller on each side, so the rectangle stays clear of the grid lines.
    wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(cell).Deflate(1));
  }
}

void CListCtrlOstrelBase::DrawItemImage(wxDC& dc, int32_t row, const wxRect& rc) {
  ImageInfo info;
  GetItemImageInfo(row, info);
  if (!info.hasImage()) return;
  // Vertically centred in the cell, never above its top.
  const int32_t h = m_dim.m_nImageHeight;
  // An image 16 high in a cell of 19 is moved down by (19 - 16) / 2 = 1 pixel.
  const wxRect box(rc.GetLeft(), rc.GetTop() + std::max(0, (rc.GetHeight() - h) / 2), rc.GetWidth(), h);
  drawImage(dc, info, box);
}

void CListCtrlOstrelBase::DrawEnabled(wxDC& dc, const wxRect& rc) {
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.DrawLine(rc.GetLeft() + 2, rc.GetBottom(), rc.GetRight() - 2, rc.GetBottom());
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
  dc.DrawLine(rc.GetLeft() + 2, rc.GetBottom() + 1, rc.GetRight() - 2, rc.GetBottom() + 1);
  dc.SetPen(*wxTRANSPARENT_PEN);
}

void CListCtrlOstrelBase::DrawRowHeader(wxDC& dc, int32_t row, const wxRect& rc) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.DrawRectangle(rc);
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  // Rows count from 0 inside and from 1 on screen, so row 0 shows as 1, the same as in the line
  // indicator.
  dc.DrawLabel(wxString::Format("%d", row + 1), wxRect(rc.GetLeft() + 2, rc.GetTop(), rc.GetWidth() - 2, rc.GetHeight()),
               wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  if (COstrelOption::Get().GetGridLineHorizontal()) dc.DrawLine(rc.GetLeft(), rc.GetBottom(), rc.GetRight() + 1, rc.GetBottom());
  if (COstrelOption::Get().GetGridLineVertical()) dc.DrawLine(rc.GetRight(), rc.GetTop(), rc.GetRight(), rc.GetBottom() + 1);
  dc.SetPen(*wxTRANSPARENT_PEN);
}

// ---- column widths ------------------------------------------------------------

int32_t CListCtrlOstrelBase::CalcSubItemWidth(const char* text, uint32_t) {
  // There is no column to go by here, so the padding of column 0 is used. A null text measures as
  // empty and leaves just the padding.
  return TextWidth(text ? text : "") + GetColumnPadCx(0);
}

int32_t CListCtrlOstrelBase::CalcSubItemWidth(int32_t col, int32_t, bool label) {
  // Without a header the label width is -1, and SetColumnWidth leaves the column alone for any
  // negative width.
  if (label) return m_pHeader ? m_pHeader->CalcLabelWidth(col) : -1;
  return CalcSubItemWidthEx(col, 0, nullptr);
}

// Finds the width that suits the cells of a column from a sample of rows starting at the top row,
// so the result can change with the scroll position, but a long list does not need every row
// fetched. A given text is measured in place of the cells.
int32_t CListCtrlOstrelBase::CalcSubItemWidthEx(int32_t col, int32_t, const char* text) {
  if (text) return CalcSubItemWidth(text, 0);
  if (!m_dim.m_avgChar.isSet()) InitFontDim();
  listlayout::tagFitInput in;
  in.m_nPad = GetColumnPadCx(col);
  in.m_nLabelWidth = m_pHeader ? std::max(0, m_pHeader->CalcLabelWidth(col)) : 0;
  if (IsItemImageApplicable() && IsItemImageSubItem(col))
    in.m_nRowImageWidth = GetItemImageWidth() + m_dim.m_nImageLeftMargin + m_dim.m_nImageGap;
  const int32_t n = listlayout::SampleRowCount(m_nTopRow, m_nItemCount, GetCountPerPage());
  GETTEXT gt(m_vCellText.data(), m_vCellText.size(),
             ViewFlags(*this, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE));
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  for (int32_t i = 0; i < n; ++i) {
    GetDisplayText(m_nTopRow + i, col, gt, 0);
    if (gt.IsImage()) {
      // An image has a fixed width that does not depend on the row, so the first one found ends
      // the sampling.
      in.m_bImageValue = true;
      in.m_nImageValueWidth = CalcImageSubItemWidth();
      break;
    }
    if (gt.IsEmpty()) continue;
    in.m_nWidestText = std::max(in.m_nWidestText, dc.GetTextExtent(CellText(gt)).GetWidth());
  }
  return listlayout::FitToCells(in);
}

// Takes a width in pixels or one of two fit codes. If the cells need 80 and the label 120,
// FIT_CELLS gives 80 and FIT_CELLS_OR_LABEL gives 120; with WIDTH_LABEL the latter takes the label
// alone and samples no cells. WIDTH_CAP limits fitted widths, not a width given in pixels.
void CListCtrlOstrelBase::SetColumnWidth(int32_t col, int32_t width, uint32_t flags) {
  if (!m_pHeader || col < 0 || col >= GetColumnCount()) return;
  const int32_t old = m_pHeader->GetItemWidth(col);
  int32_t w = width;
  if (width == listlayout::FIT_CELLS || width == listlayout::FIT_CELLS_OR_LABEL) {
    const bool label = width == listlayout::FIT_CELLS_OR_LABEL && (flags & listlayout::WIDTH_LABEL);
    w = CalcSubItemWidth(col, width, label);
    if (width == listlayout::FIT_CELLS_OR_LABEL && !label) w = std::max(w, m_pHeader->CalcLabelWidth(col));
    if (flags & listlayout::WIDTH_CAP) w = std::min(w, listlayout::MaxColumnWidth(int(96 * QVWndTextScale(this))));
  }
  if (w < 0) return;
  // Called before the header changes, so the receiver can still read the old width from it.
  if (flags & listlayout::WIDTH_TELL) OnColumnResize(col, w);
  m_pHeader->SetItemWidth(col, w);
  UpdateScrollbars();
  // An editor in this column changes its width and one further right shifts, while one to the left
  // stays where it is.
  if (IsEditOpen() && m_nEditSubItem >= col) MoveEdit();
  m_pHeader->Refresh();
  Refresh();
  if ((flags & listlayout::WIDTH_REPAINT) && w != old) Update();
}

void CListCtrlOstrelBase::FitColumns(int32_t width, uint32_t flags) {
  const bool freeze = (flags & listlayout::WIDTH_REPAINT) != 0;
  if (freeze) Freeze();
  for (int32_t i = 0; i < GetColumnCount(); ++i) SetColumnWidth(i, width, listlayout::FitColumnsFlags(flags));
  // Thawed before UpdateDisplay, since a frozen window would not show the repaint made there.
  // Freezing avoids one visible step per column.
  if (freeze) Thaw();
  UpdateDisplay(0);
}

void CListCtrlOstrelBase::RefreshColumnWidths() {
  Freeze();
  if (!m_dim.m_avgChar.isSet()) InitFontDim();
  for (int32_t i = 0; i < GetColumnCount(); ++i) {
    const double chars = GetDisplayWidth(i);
    // Widths are stored in average characters, which keeps them in proportion when font or DPI
    // change. A value of 0, a negative one or NaN means no stored width, and the column is fitted
    // instead.
    const int32_t w = (chars > 0 && !std::isnan(chars)) ? m_dim.m_avgChar.toPixels(chars) + GetColumnPadCx(i)
                                                        : listlayout::FIT_CELLS_OR_LABEL;
    // Flags of 0 leave out WIDTH_TELL, so OnColumnResize is not called for a width that was not
    // chosen by the user.
    SetColumnWidth(i, w, 0);
  }
  Thaw();
  UpdateDisplay(0);
}

void CListCtrlOstrelBase::OnHdnDividerdblclick(int32_t col) {
  // With rows the column is fitted to its cells; without any there is nothing to sample, so it
  // gets the width of its label.
  SetColumnWidth(col, m_nItemCount > 0 ? listlayout::FIT_CELLS : listlayout::FIT_CELLS_OR_LABEL,
                 listlayout::WIDTH_TELL | listlayout::WIDTH_REPAINT |
                     (m_nItemCount > 0 ? 0u : listlayout::WIDTH_LABEL));
}

void CListCtrlOstrelBase::OnHdnEndtrack(int32_t col, int32_t width) {
  SetColumnWidth(col, width, listlayout::WIDTH_TELL | listlayout::WIDTH_REPAINT);
}

void CListCtrlOstrelBase::OnViewFitAll() {
  const auto* f = listlayout::GetFitCommand(listlayout::ID_VIEW_FIT_ALL);
  // The width code and flags come from the listlayout table and are used directly, so an id passed
  // to GetFitCommand here must have an entry in it.
  FitColumns(f->m_nWidth, f->m_nFlags);
}

void CListCtrlOstrelBase::OnViewFitAllHeader() {
  const auto* f = listlayout::GetFitCommand(listlayout::ID_VIEW_FIT_ALL_HEADER);
  FitColumns(f->m_nWidth, f->m_nFlags);
}

void CListCtrlOstrelBase::OnViewFitAllText() {
  const auto* f = listlayout::GetFitCommand(listlayout::ID_VIEW_FIT_ALL_TEXT);
  FitColumns(f->m_nWidth, f->m_nFlags);
}

void CListCtrlOstrelBase::OnViewFitHeader() {
  const auto* f = listlayout::GetFitCommand(listlayout::ID_VIEW_FIT_HEADER);
  const int32_t col = GetEffectiveSubItem();
  SetColumnWidth(col, f->m_nWidth, f->m_nFlags);
  // Without a column, col is -1: SetColumnWidth ignores it, and the test here keeps it from
  // turning into a huge unsigned number.
  if (col >= 0 && !IsColumnVisible(uint32_t(col))) FindInDisplaySubItem(uint32_t(col), true);
}

void CListCtrlOstrelBase::OnViewFitColumnText() {
  const auto* f = listlayout::GetFitCommand(listlayout::ID_VIEW_FIT_COLUMN_TEXT);
  const int32_t col = GetEffectiveSubItem();
  SetColumnWidth(col, f->m_nWidth, f->m_nFlags);
  if (col >= 0 && !IsColumnVisible(uint32_t(col))) FindInDisplaySubItem(uint32_t(col), true);
}

void CListCtrlOstrelBase::OnUpdateViewFitAll(wxUpdateUIEvent& e) { e.Enable(AllowColumnResize()); }

void CListCtrlOstrelBase::OnUpdateViewFitAllText(wxUpdateUIEvent& e) {
  // Fitting to text needs rows to measure, which the commands that also use the label do not.
  e.Enable(AllowColumnResize() && m_nItemCount > 0);
}

void CListCtrlOstrelBase::OnUpdateViewFitHeader(wxUpdateUIEvent& e) {
  e.Enable(GetEffectiveSubItem() >= 0 && AllowColumnResize());
}

void CListCtrlOstrelBase::OnUpdateViewFitColumnText(wxUpdateUIEvent& e) {
  const int32_t col = GetEffectiveSubItem();
  e.Enable(col >= 0 && AllowColumnResize());
  std::string text;
  if (col < 0) {
    text = "Fit Column Te&xt";
  } else {
    std::string label;
    text = "Fit '" + std::string(GetSubItemLabel(col, label)) + "' &Text";
  }
  // A column titled Name gives "Fit 'Name' &Text". The shortcut is added when the update does not
  // come from a menu.
  if (!e.GetEventObject() || !wxDynamicCast(e.GetEventObject(), wxMenu)) text += "\tCtrl+K, Ctrl+T";
  e.SetText(wxString::FromUTF8(text));
}

// ---- tips -----------------------------------------------------------------------

int64_t CListCtrlOstrelBase::OnToolHitTest(const wxPoint& pt) {
  const tagCell c = HitTest(pt);
  if (!c.IsValid()) return 0;
  // Numbers the cells from 1, as 0 means no cell. With 5 columns, row 12 and column 3 give 12 * 5
  // + 3 + 1 = 64. The row is widened first so that the product cannot overflow 32 bits.
  return int64_t(c.m_nRow) * GetColumnCount() + c.m_nCol + 1;
}

bool CListCtrlOstrelBase::OnTTNeedText(int64_t id, std::string& text) {
  text.clear();
  const int32_t cols = GetColumnCount();
  if (id <= 0 || cols <= 0) return false;
  // Undoes the numbering of OnToolHitTest: 64 with 5 columns gives 63 / 5 = 12 and 63 % 5 = 3. The
  // row is checked afterwards, since the list may have become shorter since the hit test.
  const int64_t row = (id - 1) / cols, col = (id - 1) % cols;
  if (row >= m_nItemCount) return false;
  GETTEXT gt(m_vCellText.data(), m_vCellText.size(),
             ViewFlags(*this, GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE));
  GetDisplayText(int32_t(row), int32_t(col), gt, 0);
  if (gt.IsEmpty() || !IsDisplayToolTip(gt, int32_t(row), int32_t(col))) return false;
  m_sToolTip = gt.GetText();
  text = m_sToolTip;
  return true;
}

// A tip appears only for text that does not fit: in a column of 100, a text of 92 with margins of
// 4 and 6 needs 102 and gets one, while a text of 90 fits exactly and does not.
bool CListCtrlOstrelBase::IsDisplayToolTip(const GETTEXT& text, int32_t, int32_t col) {
  if (!m_pHeader) return false;
  int32_t w = TextWidth(text.GetText()) + (col == 0 ? m_dim.m_nLeftMarginFirst : m_dim.m_nLeftMargin) +
              m_dim.m_nRightMargin;
  if (IsItemImageApplicable() && IsItemImageSubItem(col))
    w += GetItemImageWidth() + m_dim.m_nImageLeftMargin + m_dim.m_nImageGap;
  return w > m_pHeader->GetItemWidth(col);
}

// ---- saving the text selection ------------------------------------------------

int32_t CListCtrlOstrelBase::SaveSelectedTextAs(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols,
                                                const char* file, const SAVEAS_FORMAT& format, uint32_t flags) {
  // The pane that owns the list writes the formats.
  tagSaveAsTextParam param(rows, cols, file ? file : "", format, !(flags & 8) && !wxGetKeyState(WXK_SHIFT), this);
  return SendSaveAsText(this, param) ? 0 : -1;
}
