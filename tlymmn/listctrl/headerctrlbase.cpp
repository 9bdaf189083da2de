/*
 * Keeps the columns of a list's header, paints a label row with a counter row below it, and turns
 * mouse and menu input into sorting, filtering, text selection and column resizing carried out by
 * the list. Painting lays out each visible counter and stores its rectangles in the list's counter
 * records; the mouse and tip code reads those records, so hit tests reflect the last painting. A
 * button press records what was hit, and the release acts if it still falls on the same column and
 * target. The tracked, hot and popup column indexes are shared between handlers, with -1 meaning
 * none. CreateHeader has to succeed before the window can be used.
 */
#include "tlymmn/listctrl/headerctrlbase.h"

#include <wx/clipbrd.h>
#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <sstream>

#include "qvcom/base/qvformat.h"
#include "qvcom/ui/qvcolor.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/listctrl/listctrlostrelbase.h"

namespace {

// Sample text for measuring the font; its height is used and its width ignored.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

wxRect HeaderRect(const tagListRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

// The result is a string of its own, so it outlives the local formatting buffer.
std::string CounterText(int64_t v) {
  GETTEXT gt(64, 0);
  gt.FormatCounter(v, 0);
  return gt.GetText();
}

}  // namespace

// Stores the list reference and creates no window; CreateHeader does that, so the list must
// outlive the header.
CHeaderCtrlBase::CHeaderCtrlBase(CListCtrlOstrelBase& list) : m_list(list) {}

bool CHeaderCtrlBase::CreateHeader() {
  if (!wxWindow::Create(&m_list, wxID_ANY, wxPoint(0, 0), wxSize(10, 10), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
    return false;
  // wxAutoBufferedPaintDC in OnPaint requires this style. It also stops the toolkit from erasing
  // the background first, which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  InitDim();
  Bind(wxEVT_PAINT, &CHeaderCtrlBase::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CHeaderCtrlBase::OnLButtonDown, this);
  Bind(wxEVT_LEFT_UP, &CHeaderCtrlBase::OnLButtonUp, this);
  Bind(wxEVT_LEFT_DCLICK, &CHeaderCtrlBase::OnLeftDClick, this);
  Bind(wxEVT_MIDDLE_DOWN, &CHeaderCtrlBase::OnMButtonDown, this);
  Bind(wxEVT_MIDDLE_UP, &CHeaderCtrlBase::OnMButtonUp, this);
  // The toolkit asks for the context menu as the right button goes down;
  // the header answers it, so that the page behind does not.
  Bind(wxEVT_CONTEXT_MENU, &CHeaderCtrlBase::OnContextMenu, this);
  Bind(wxEVT_MOTION, &CHeaderCtrlBase::OnMouseMove, this);
  Bind(wxEVT_LEAVE_WINDOW, &CHeaderCtrlBase::OnMouseLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CHeaderCtrlBase::OnCaptureLost, this);
  Bind(wxEVT_MENU, &CHeaderCtrlBase::OnAddRemoveFilter, this, ID_ADD_REMOVE_FILTER);
  Bind(wxEVT_UPDATE_UI, &CHeaderCtrlBase::OnUpdateAddRemoveFilter, this, ID_ADD_REMOVE_FILTER);
  Bind(wxEVT_MENU, &CHeaderCtrlBase::OnSelectTextClear, this, ID_SELECT_TEXT_CLEAR);
  Bind(wxEVT_UPDATE_UI, &CHeaderCtrlBase::OnUpdateSelectTextClear, this, ID_SELECT_TEXT_CLEAR);
  Bind(wxEVT_MENU, &CHeaderCtrlBase::OnSelectTextAllSubItem, this, ID_SELECT_TEXT_ALL_SUBITEM);
  Bind(wxEVT_UPDATE_UI, &CHeaderCtrlBase::OnUpdateSelectTextAllSubItem, this, ID_SELECT_TEXT_ALL_SUBITEM);
  Bind(wxEVT_MENU, &CHeaderCtrlBase::OnSelectTextSubItem, this, ID_SELECT_TEXT_SUBITEM);
  Bind(wxEVT_UPDATE_UI, &CHeaderCtrlBase::OnUpdateSelectTextSubItem, this, ID_SELECT_TEXT_SUBITEM);
  Bind(wxEVT_MENU, &CHeaderCtrlBase::OnEditCopy, this, ID_EDIT_COPY);
  Bind(wxEVT_UPDATE_UI, &CHeaderCtrlBase::OnUpdateEditCopy, this, ID_EDIT_COPY);
  Bind(wxEVT_MENU, &CHeaderCtrlBase::OnCopyColName, this, ID_COPY_COL_NAME);
  Bind(wxEVT_UPDATE_UI, &CHeaderCtrlBase::OnUpdateCopyColName, this, ID_COPY_COL_NAME);
  return true;
}

// Scales the header's distances and truncates them to whole pixels: a scale of 1.5 gives a left
// margin of 4, a right margin of 9, their sum 13 and a sort gap of 9. Clearing the text height
// makes GetTextHeight measure again, so call this when the scale changes.
void CHeaderCtrlBase::InitDim() {
  const double s = QVWndTextScale(this);
  m_dTextScale = s;
  m_nLabelTopMargin = int32_t(s);
  m_nLabelLeftMargin = int32_t(3 * s);
  m_nLabelRightMargin = int32_t(6 * s);
  m_nLabelMargins = m_nLabelLeftMargin + m_nLabelRightMargin;
  m_nCounterGap = 0;
  m_nSortOffset = int32_t(s);
  m_nSortGap = int32_t(6 * s);
  m_nTextHeight = 0;
}

// Measures once and then serves the cached height. Without a DC it returns the cache as it stands,
// which is 0 before the first measurement. The height is never below a scaled 16-pixel image, so
// the key picture fits in the counter row.
int32_t CHeaderCtrlBase::GetTextHeight(wxDC* dc) {
  if (m_nTextHeight == 0 && dc) {
    dc->SetFont(m_list.GetFont());
    m_nTextHeight = std::max(dc->GetTextExtent(kAlphabet).GetHeight(), QVWndScaleImage(this, 16));
  }
  return m_nTextHeight;
}

int32_t CHeaderCtrlBase::OnLayout() {
  wxClientDC dc(this);
  // The metric may be missing and come back as -1, hence the lower bound of 1 below. With an edge
  // of 2, a top margin of 1, no gap and a text height of 16 the header is 4 + 0 + 1 + 32 = 37
  // pixels high.
  const int32_t edge = wxSystemSettings::GetMetric(wxSYS_EDGE_Y, this);
  return std::max(edge, 1) * 2 + m_nCounterGap + m_nLabelTopMargin + 2 * GetTextHeight(&dc);
}

// ---- columns -----------------------------------------------------------------------

int32_t CHeaderCtrlBase::InsertItem(int32_t col, const char* label, int32_t format, int32_t width,
                                    const ImageInfo& image, int32_t subItem) {
  // With three columns, position 9 appends at 3 and a negative position inserts at 0. The position
  // really used is returned.
  col = std::clamp(col, 0, GetItemCount());
  tagItem item;
  item.m_strLabel = label ? label : "";
  item.m_nFormat = format;
  item.m_nWidth = width;
  // A negative subitem takes the clamped position. Later insertions do not renumber the subitems
  // already stored.
  item.m_nSubItem = subItem < 0 ? col : subItem;
  if (image.hasImage()) {
    // Each image has its own heap object, so the plain pointers held by the columns stay valid
    // when the store grows.
    m_vImageStore.push_back(std::make_unique<ImageInfo>(image));
    item.m_pImage = m_vImageStore.back().get();
  }
  m_vItems.insert(m_vItems.begin() + col, item);
  m_list.SetHeaderCtrl(this);
  Refresh();
  return col;
}

// The columns go before the image store because they point into it. The popup and hot indexes are
// dropped too, since they would name columns that no longer exist.
void CHeaderCtrlBase::DeleteColumns() {
  ClearToolTips();
  while (!m_vItems.empty()) m_vItems.pop_back();
  m_vImageStore.clear();
  m_nPopupItem = m_nHotItem = -1;
  Refresh();
}

// Gives at most the first 256 bytes of the label, or an empty text for a column out of range. The
// returned pointer belongs to the caller's string and is valid until that string changes.
const char* CHeaderCtrlBase::GetItemText(int32_t col, std::string& text) {
  text.clear();
  if (col >= 0 && col < GetItemCount()) text = m_vItems[size_t(col)].m_strLabel.substr(0, 256);
  return text.c_str();
}

int32_t CHeaderCtrlBase::GetItemWidth(int32_t col) const {
  return col >= 0 && col < GetItemCount() ? m_vItems[size_t(col)].m_nWidth : 0;
}

// Ignores an unknown column and raises a negative width to 0. It does not repaint, so the caller
// has to refresh.
void CHeaderCtrlBase::SetItemWidth(int32_t col, int32_t width) {
  if (col >= 0 && col < GetItemCount()) m_vItems[size_t(col)].m_nWidth = std::max(0, width);
}

int32_t CHeaderCtrlBase::GetItemFormat(int32_t col) const {
  return col >= 0 && col < GetItemCount() ? m_vItems[size_t(col)].m_nFormat : 0;
}

// Sums the widths before the column without regard to scrolling. For widths 50, 80 and 30 column 2
// starts at 130, and passing the column count gives the total of 160.
int32_t CHeaderCtrlBase::GetItemLeft(int32_t col) const {
  int32_t x = 0;
  for (int32_t i = 0; i < col && i < GetItemCount(); ++i) x += m_vItems[size_t(i)].m_nWidth;
  return x;
}

int32_t CHeaderCtrlBase::GetTotalWidth() const { return GetItemLeft(GetItemCount()); }

// Result is in client coordinates, so it can lie partly or wholly left of 0: a column from 50 to
// 130 scrolled by 60 spans -10 to 70. An unknown column gives a default rectangle.
tagListRect CHeaderCtrlBase::GetItemRect(int32_t col) const {
  if (col < 0 || col >= GetItemCount()) return tagListRect();
  const int32_t l = GetItemLeft(col) - m_nScrollX;
  return tagListRect(l, 0, l + m_vItems[size_t(col)].m_nWidth, GetClientSize().GetHeight());
}

void CHeaderCtrlBase::SetScrollX(int32_t x) {
  if (x != m_nScrollX) {
    m_nScrollX = x;
    Refresh();
  }
}

bool CHeaderCtrlBase::isImage(int32_t col) const {
  return col >= 0 && col < GetItemCount() && m_vItems[size_t(col)].m_pImage != nullptr;
}

const ImageInfo* CHeaderCtrlBase::GetItemImage(int32_t col) const {
  return isImage(col) ? m_vItems[size_t(col)].m_pImage : nullptr;
}

// Refills and returns one shared vector. The reference is overwritten by the next call, so nothing
// that calls this again may run while a caller walks the result.
const std::vector<uint32_t>& CHeaderCtrlBase::GetVisibleColumns() {
  m_vVisible.clear();
  const int32_t n = GetItemCount();
  if (n == 0) return m_vVisible;
  // The view is as wide as the list's rows area, not the header's own client area.
  const int32_t width = m_list.GetRowsArea().GetWidth();
  // The width test leaves out columns of zero width that lie inside the view.
  auto overlaps = [&](int32_t c) {
    const tagListRect r = GetItemRect(c);
    return r.right > 0 && r.left < width && r.Width() > 0;
  };
  // Right edges never decrease while widths are not negative, so this test turns from true to
  // false once and bisection works. With right edges -10, 70, 100 and 140 the search tries columns
  // 2, 1 and 0 and ends at 1.
  auto leftOf = [&](int32_t c) { return GetItemRect(c).right <= 0; };
  // The first column that is not wholly left of the view, by bisection.
  int32_t lo = 0, hi = n;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (leftOf(mid)) lo = mid + 1;
    else hi = mid;
  }
  // Columns lie from left to right, so the walk can stop at the first one that starts beyond the
  // view.
  for (int32_t c = lo; c < n && GetItemRect(c).left < width; ++c)
    if (overlaps(c)) m_vVisible.push_back(uint32_t(c));
  return m_vVisible;
}

// Recomputes the shared visible list on each call. A negative column becomes a huge unsigned
// number and is not found.
bool CHeaderCtrlBase::IsColumnVisible(int32_t col) {
  const auto& v = GetVisibleColumns();
  return std::find(v.begin(), v.end(), uint32_t(col)) != v.end();
}

// Returns the column position, not the stored subitem, or -1 when the point is in no column.
int32_t CHeaderCtrlBase::GetSubItem(const wxPoint& pt) const {
  for (int32_t c = 0; c < GetItemCount(); ++c)
    if (GetItemRect(c).Contains(pt.x, pt.y)) return c;
  return -1;
}

void CHeaderCtrlBase::UpdateItem(int32_t col) {
  if (col < 0 || col >= GetItemCount()) return;
  RefreshRect(HeaderRect(GetItemRect(col)));
  Update();
}

// Update stays after the loop because it may paint at once, and painting refills the very vector
// the loop walks.
void CHeaderCtrlBase::InvalidateVisibleColumns() {
  for (uint32_t c : GetVisibleColumns()) RefreshRect(HeaderRect(GetItemRect(int32_t(c))));
  Update();
}

// Invalidates from the counter row down and leaves the label untouched. It paints at once, so
// state that affects the drawing must be set before the call.
void CHeaderCtrlBase::RedrawBottom(int32_t col) {
  tagListRect r = GetItemRect(col);
  if (r.IsEmpty()) return;
  r.top = m_nLabelTopMargin + m_nTextHeight + m_nCounterGap;
  RefreshRect(HeaderRect(r));
  Update();
}

bool CHeaderCtrlBase::AllowRowFilter(const tagSubCounter&) { return m_list.AllowRowFilter(); }
bool CHeaderCtrlBase::AllowRowSort() { return m_list.AllowRowSort(); }
bool CHeaderCtrlBase::IsPointerToolActive() { return m_list.IsPointerToolActive(); }
// Takes no action here, though both the mouse release and the menu command end in this call.
void CHeaderCtrlBase::SetRowFilter(int32_t, bool) {}
void CHeaderCtrlBase::SetRowSort(int32_t col, bool ascending, bool add) { m_list.SetRowSort(col, ascending, add); }

// Accepts -1 and answers false, so a popup column can be passed without a check. A list without
// rows offers no text selection.
bool CHeaderCtrlBase::AllowSelectTextSubItem(int32_t col) {
  return col >= 0 && m_list.IsSelectTextSubItem(col) && m_list.GetItemCount() > 0;
}

// ---- widths ------------------------------------------------------------------------

int32_t CHeaderCtrlBase::CalcLabelWidth(int32_t col) {
  if (col < 0 || col >= GetItemCount()) return -1;
  const auto& d = m_list.GetDim();
  // The amount by which the list's cell margins exceed the label's own margins. A negative amount
  // is ignored when it is added below.
  const int32_t margins = d.m_nLeftMargin + d.m_nRightMargin - m_nLabelMargins;
  if (isImage(col)) return m_list.CalcImageSubItemWidth();
  wxClientDC dc(this);
  dc.SetFont(m_list.GetFont());
  int32_t w = 0;
  // A label of several lines is as wide as its widest line.
  wxString label = wxString::FromUTF8(m_vItems[size_t(col)].m_strLabel);
  for (const wxString& line : wxSplit(label, '\n', 0)) w = std::max(w, dc.GetTextExtent(line).GetWidth());
  w += d.m_nLineWidth + m_nLabelMargins + std::max(0, margins);
  bool ascending = true;
  // The same room DrawItem takes from the label for the sort arrow, a glyph with a gap on each
  // side. A glyph of 8 and a gap of 6 add 20 pixels.
  if (m_list.IsFirstSortItem(col, ascending)) w += QVWndScaleImage(this, 8) + 2 * m_nSortGap;
  if (m_list.IsSubCounter(col)) {
    // The counter's needed width comes from its stored record and is not measured here. The wider
    // of label and counter wins.
    const tagSubCounter& sc = m_list.GetSubCounter(uint32_t(col));
    if (listlayout::IsCounterShown(sc.m_nValue))
      w = std::max(w, std::max(0, margins) + sc.m_nNeededWidth + m_nLabelMargins);
  }
  return w;
}

// ---- painting ------------------------------------------------------------------------

void CHeaderCtrlBase::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  // Nothing is laid out in this state, so the counter records are reset instead of keeping
  // rectangles from an earlier painting.
  if (!IsDrawItem()) {
    for (int32_t c = 0; c < GetItemCount(); ++c)
      if (m_list.IsSubCounter(c)) m_list.GetSubCounter(uint32_t(c)).Reset();
    return;
  }
  // DrawItem reads the cached text height directly. With a height of 0 the label and counter rows
  // would collapse, so it is measured first.
  GetTextHeight(&dc);
  dc.SetFont(m_list.GetFont());
  // Rebuilt at each painting, so it holds key pictures of columns just drawn and none that have
  // scrolled away.
  m_mapKeyRects.clear();
  for (uint32_t c : GetVisibleColumns()) DrawItem(dc, int32_t(c));
}

// Paints one column and refreshes its counter record. The sequence matters: the label rectangle is
// derived from the content area, narrowed for the sort arrow, and then serves as the base of the
// counter row.
void CHeaderCtrlBase::DrawItem(wxDC& dc, int32_t col) {
  const tagListRect item = GetItemRect(col);
  const tagItem& it = m_vItems[size_t(col)];
  wxRendererNative::Get().DrawHeaderButton(this, dc, HeaderRect(item), 0);
  const auto& d = m_list.GetDim();
  tagListRect content = item;
  content.top += wxSystemSettings::GetMetric(wxSYS_EDGE_Y, this) > 0 ? 1 : 0;
  // The header's own margins are taken off here and added back for the label, so the text lines up
  // with the list's cells. With a list margin of 4 and a label margin of 3, the content starts at
  // 1 and the label at 4.
  content.left += d.m_nLeftMargin - m_nLabelLeftMargin;
  content.right += m_nLabelRightMargin - d.m_nRightMargin;
  tagListRect label = content;
  label.top += m_nLabelTopMargin;
  label.left += m_nLabelLeftMargin;
  label.right -= m_nLabelRightMargin;
  label.bottom = label.top + m_nTextHeight;
  const int32_t glyph = QVWndScaleImage(this, 8);
  bool ascending = true;
  const bool firstSort = m_list.IsFirstSortItem(col, ascending);
  // In a column too narrow for the arrow the label shrinks to zero width instead of turning
  // negative.
  if (firstSort) label.right = std::max(label.left, label.right - glyph - 2 * m_nSortGap);
  const int32_t align = m_list.GetAlignment(uint32_t(col));
  // Alignment 1 is right and 2 is centre; other values fall back to left.
  const int flags = align == 1 ? wxALIGN_RIGHT : align == 2 ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_LEFT;
  dc.SetTextForeground(wxSystemSettings::GetColour(m_list.IsSetActive() ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT));
  if (!it.m_pImage) {
    const wxString text = wxString::FromUTF8(it.m_strLabel);
    const wxString shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(0, label.Width()));
    dc.DrawLabel(shown, HeaderRect(label), flags | wxALIGN_TOP);
  }
  if (firstSort) {
    tagListRect g;
    // The arrow is kept inside the column. In a narrow one its rectangle becomes smaller than the
    // glyph, and DrawSortImage then draws nothing.
    g.right = std::min(item.right, content.right - m_nSortGap);
    g.left = std::min(g.right, std::max(item.left, g.right - glyph));
    // Centres the arrow in the upper half of the content. A content height of 36, a glyph of 8 and
    // an offset of 1 put it (18 - 8) / 2 + 1 = 6 pixels below the top.
    g.top = content.top + ((content.Height() / 2 - glyph) / 2) + m_nSortOffset;
    g.bottom = g.top + glyph;
    DrawSortImage(dc, g, ascending);
  }
  // The counter row.
  tagSubCounter* sc = m_list.IsSubCounter(col) ? &m_list.GetSubCounter(uint32_t(col)) : nullptr;
  if (!sc) return;
  // Reset before the new layout, so a column that returns early below keeps no old rectangles.
  sc->Reset();
  tagListRect area = label;
  // The arrow takes room in the label row alone, so the counter row gets its full width back.
  area.right = firstSort ? content.right - m_nLabelRightMargin : label.right;
  area.top = label.top + m_nTextHeight + m_nCounterGap;
  area.bottom = area.top + m_nTextHeight;
  // Kept so that UpdateSubCounters can invalidate just this area.
  sc->m_rcArea = area;
  // A key column shows a key in place of numbers and returns before the counter layout.
  if (m_list.IsKeyItem(col)) {
    const int32_t w = QVWndScaleImage(this, 16);
    const int32_t inset = QVWndScaleImage(this, 3);
    // For an area from 4 to 104, a picture of 16 and an inset of 3, x is 85 when right aligned, 46
    // when centred and 7 when left aligned.
    const int32_t x = align == 1 ? area.right - inset - w : align == 2 ? area.left + (area.Width() - w) / 2 : area.left + inset;
    const int32_t top = area.top + std::max(0, (area.Height() - w) / 2);
    if (getImage(KEY_IMAGE_ID, false) >= 0) {
      drawImage(dc, KEY_IMAGE_ID, wxPoint(x, top), false);
    } else {
      // Without the picture in the pool, a key drawn in lines: a ring and
      // a bit with one tooth.
      const int32_t cy = top + w / 2, r = std::max(2, w / 5);
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT), std::max(1, int32_t(m_dTextScale))));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      // For a width of 16 the radius is 3: the ring is centred at x + 4, the shaft runs from x + 7
      // to x + 15, and the tooth hangs 4 pixels down at x + 12.
      dc.DrawCircle(x + r + 1, cy, r);
      dc.DrawLine(x + 2 * r + 1, cy, x + w - 1, cy);
      dc.DrawLine(x + w - 1 - w / 5, cy, x + w - 1 - w / 5, cy + w / 4);
    }
    m_mapKeyRects[col] = tagListRect(x, top, x + w, top + w);
    return;
  }
  listlayout::tagCounterInput in;
  in.m_rcArea = area;
  in.m_nAlign = align;
  in.m_nValue = m_list.GetSubCounterValue(col);
  in.m_nUnique = m_list.GetSubCounterUniqueValue(col);
  in.m_bFilterMarker = m_list.IsSubCounterPartOfFilter(col);
  in.m_dTextScale = m_dTextScale;
  // A count that is not to be shown becomes an empty string and enters the layout with width 0.
  const std::string value = listlayout::IsCounterShown(in.m_nValue) ? CounterText(in.m_nValue) : std::string();
  const std::string unique =
      listlayout::IsCounterShown(in.m_nUnique) ? std::string(UNIQUE_DIF_PRE) + CounterText(in.m_nUnique) : std::string();
  const wxSize vs = dc.GetTextExtent(wxString::FromUTF8(value)), us = dc.GetTextExtent(wxString::FromUTF8(unique));
  in.m_cxValue = value.empty() ? 0 : vs.GetWidth();
  in.m_cyValue = vs.GetHeight();
  in.m_cxUnique = unique.empty() ? 0 : us.GetWidth();
  in.m_cyUnique = us.GetHeight();
  listlayout::LayoutCounter(in, *sc);
  // A text colour of -1 stands for the system's window text colour.
  const wxColour text = sc->m_nTextColor == -1 ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                               : wxColour(uint32_t(sc->m_nTextColor));
  // Alt switches the highlight off, in step with OnMouseButtonDown, where a press with Alt does
  // not start a filter click. The key is read at paint time.
  const bool hot = col == m_nHotItem && !wxGetKeyState(WXK_ALT) && m_list.AllowSubCounterFilter(col);
  const QVCOLORREF hl = COstrelOption::GetHotLightColor();
  const wxColour hotColour(QVGetRValue(hl), QVGetGValue(hl), QVGetBValue(hl));
  if (!sc->m_rcValue.IsEmpty()) {
    dc.SetTextForeground(hot ? hotColour : text);
    dc.DrawLabel(wxControl::Ellipsize(wxString::FromUTF8(value), dc, wxELLIPSIZE_END, sc->m_rcValue.Width()),
                 HeaderRect(sc->m_rcValue), flags);
  }
  if (!sc->m_rcUnique.IsEmpty()) {
    dc.SetTextForeground(text);
    dc.DrawLabel(wxControl::Ellipsize(wxString::FromUTF8(unique), dc, wxELLIPSIZE_END, sc->m_rcUnique.Width()),
                 HeaderRect(sc->m_rcUnique), flags);
  }
  if (in.m_bFilterMarker && !sc->m_rcValue.IsEmpty()) {
    const int32_t dia = listlayout::FilterDiameter(m_dTextScale), sp = listlayout::FilterSpacing(m_dTextScale);
    // The dot goes on the free side of the number: right of it when left aligned, otherwise left
    // of it. It is left out if its centre would fall outside the column.
    const int32_t cx = align == 0 ? sc->m_rcValue.right + sp : sc->m_rcValue.left - sp;
    const int32_t cy = sc->m_rcValue.top + sc->m_rcValue.Height() / 2;
    if (item.Contains(cx, cy)) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(!m_list.AllowSubCounterFilter(col) ? *wxGREY_BRUSH : hot ? wxBrush(hotColour) : *wxBLACK_BRUSH);
      dc.DrawCircle(cx, cy, std::max(1, dia / 2));
    }
  }
}

// Draws an open arrow of two lines, pointing up for ascending. In an 8 by 8 rectangle at the
// origin the ascending one runs from (0, 6) through (4, 2) to (8, 6).
void CHeaderCtrlBase::DrawSortImage(wxDC& dc, const tagListRect& rc, bool ascending) {
  const int32_t glyph = QVWndScaleImage(this, 8);
  if (rc.Width() < glyph || rc.Height() < glyph) return;
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT), std::max(1, int32_t(m_dTextScale))));
  const int32_t mid = rc.left + rc.Width() / 2;
  const int32_t top = rc.top + rc.Height() / 4, bottom = rc.bottom - rc.Height() / 4;
  if (ascending) {
    dc.DrawLine(rc.left, bottom, mid, top);
    dc.DrawLine(mid, top, rc.right, bottom);
  } else {
    dc.DrawLine(rc.left, top, mid, bottom);
    dc.DrawLine(mid, bottom, rc.right, top);
  }
}

// ---- clicks ---------------------------------------------------------------------------

tagListRect CHeaderCtrlBase::GetSortItemRect(int32_t col) {
  if (!IsDrawItem()) return tagListRect();
  tagListRect r = GetItemRect(col);
  r.bottom = std::min(r.bottom, r.top + m_nLabelTopMargin + m_nTextHeight + m_nCounterGap);
  return r;
}

// The part below the label, or the whole column while items are not drawn. Together with
// GetSortItemRect it splits the column without overlap.
tagListRect CHeaderCtrlBase::GetSelectTextRect(int32_t col) {
  if (col < 0) return tagListRect();
  if (!IsDrawItem()) return GetItemRect(col);
  tagListRect r = GetItemRect(col);
  r.top = m_nLabelTopMargin + m_nTextHeight + m_nCounterGap;
  return r;
}

bool CHeaderCtrlBase::IsPtInRowFilterRect(const tagSubCounter& sc, const wxPoint& pt) const {
  return sc.m_rcRowFilter.Contains(pt.x, pt.y) || sc.m_rcUnique.Contains(pt.x, pt.y);
}

// Finds the column whose right edge is within at least 3 pixels on either side of the point. A
// press just inside the next column therefore resizes the one before it. Where a zero-width column
// shares an edge with its left neighbour, the left one is found first.
int32_t CHeaderCtrlBase::HitDivider(const wxPoint& pt) const {
  const int32_t slop = std::max(3, int32_t(3 * m_dTextScale));
  for (int32_t c = 0; c < GetItemCount(); ++c)
    if (std::abs(GetItemRect(c).right - pt.x) <= slop) return c;
  return -1;
}

// Records in the button state what the press hit and captures the mouse, so the release arrives
// even outside the window. Sorting is tried first, then filtering, then text selection, and at
// most one of them is set.
void CHeaderCtrlBase::OnMouseButtonDown(wxMouseEvent& e, tagButton& b) {
  b.Clear();
  const wxPoint pt = e.GetPosition();
  if (IsPointerToolActive()) return;
  const int32_t col = GetSubItem(pt);
  b.m_nItem = col;
  if (col < 0) return;
  if (GetSortItemRect(col).Contains(pt.x, pt.y) && m_list.IsSortItem(col)) {
    if (AllowRowSort()) {
      b.m_bSort = true;
      if (!HasCapture()) CaptureMouse();
    }
    // A press on a sortable label ends here even when sorting is not allowed at the moment, so it
    // does not turn into another action.
    return;
  }
  // With Alt held the filter is passed over, and a press on the number can select the column's
  // text instead.
  if (m_list.IsSubCounter(col) && !e.AltDown()) {
    const tagSubCounter& sc = m_list.GetSubCounter(uint32_t(col));
    if (AllowRowFilter(sc) && IsPtInRowFilterRect(sc, pt)) {
      b.m_bFilter = true;
      if (!HasCapture()) CaptureMouse();
      return;
    }
  }
  if (GetSelectTextRect(col).Contains(pt.x, pt.y) && AllowSelectTextSubItem(col)) {
    b.m_bTextSelect = true;
    if (!HasCapture()) CaptureMouse();
  }
}

// Carries out what the press recorded, provided the release is on the same column and target and
// the list still permits it. The modifier is Ctrl for the left button and always true for the
// middle one. The state is cleared in every case.
void CHeaderCtrlBase::OnMouseButtonUp(wxMouseEvent& e, tagButton& b, bool modifier) {
  if (HasCapture()) ReleaseMouse();
  const wxPoint pt = e.GetPosition();
  const int32_t col = GetSubItem(pt);
  if (!IsPointerToolActive() && col >= 0 && col == b.m_nItem) {
    if (b.m_bSort && GetSortItemRect(col).Contains(pt.x, pt.y) && AllowRowSort()) {
      bool ascending = true;
      const bool first = m_list.IsFirstSortItem(col, ascending);
      const listlayout::tagSortClick s = listlayout::SortClick(first, ascending, modifier);
      SetRowSort(col, s.m_bAscending, s.m_bAdd);
    } else if (b.m_bTextSelect && GetSelectTextRect(col).Contains(pt.x, pt.y) && AllowSelectTextSubItem(col)) {
      const bool shift = e.ShiftDown();
      IOstrelTextSel& sel = m_list.GetTextSel();
      // Shift extends a column selection that exists already. If all text is selected, it extends
      // only together with the modifier; otherwise a new selection starts and the row selection is
      // dropped.
      if (shift && (sel.GetSubItemSel().HasSelection() || (sel.GetAllSel().GetState() && modifier))) {
        sel.SetSelectTextSubItemEnd(col, modifier);
      } else {
        m_list.ClearRowSelection();
        sel.SelectTextSubItem(col, modifier);
      }
      m_list.Refresh();
      Refresh();
    } else if (b.m_bFilter && m_list.IsSubCounter(col)) {
      const tagSubCounter& sc = m_list.GetSubCounter(uint32_t(col));
      // The counter may have been laid out anew since the press, so both its rectangle and the
      // permission are checked again.
      if (IsPtInRowFilterRect(sc, pt) && AllowRowFilter(sc)) SetRowFilter(col, modifier);
    }
  }
  b.Clear();
}

// A divider takes precedence over the column beneath it. If resizing is not allowed or the list
// declines the drag, the press is handled as an ordinary one.
void CHeaderCtrlBase::OnLButtonDown(wxMouseEvent& e) {
  const int32_t div = HitDivider(e.GetPosition());
  if (div >= 0 && m_list.AllowColumnResize() && OnHdnBegintrack(div)) {
    m_nTrackItem = div;
    m_nTrackStartX = e.GetPosition().x;
    // Later widths are computed from this start width and the total distance moved, so single
    // mouse steps add no error.
    m_nTrackStartWidth = GetItemWidth(div);
    if (!HasCapture()) CaptureMouse();
    return;
  }
  OnMouseButtonDown(e, m_left);
}

void CHeaderCtrlBase::OnLButtonUp(wxMouseEvent& e) {
  if (m_nTrackItem >= 0) {
    const int32_t col = m_nTrackItem;
    // The drag is marked as over before the capture is released and the list is called, so nothing
    // they trigger sees it as still running.
    m_nTrackItem = -1;
    if (HasCapture()) ReleaseMouse();
    // The list receives the final width; it is not stored here. A start width of 80 dragged from x
    // 200 to 170 gives 50, and dragging past the left edge gives 0.
    m_list.OnHdnEndtrack(col, std::max(0, m_nTrackStartWidth + e.GetPosition().x - m_nTrackStartX));
    return;
  }
  OnMouseButtonUp(e, m_left, e.ControlDown());
}

void CHeaderCtrlBase::OnLeftDClick(wxMouseEvent& e) {
  const int32_t div = HitDivider(e.GetPosition());
  if (div >= 0) {
    m_nTrackItem = -1;
    m_list.OnHdnDividerdblclick(div);
    return;
  }
  // The second press of a double click arrives as this event instead of a button-down, so it is
  // passed on as a press. Quick repeated clicks on a label would otherwise lose every second one.
  OnMouseButtonDown(e, m_left);
}

void CHeaderCtrlBase::OnMButtonDown(wxMouseEvent& e) { OnMouseButtonDown(e, m_middle); }
// Acts like a left click with Ctrl held.
void CHeaderCtrlBase::OnMButtonUp(wxMouseEvent& e) { OnMouseButtonUp(e, m_middle, true); }

void CHeaderCtrlBase::OnContextMenu(wxContextMenuEvent& e) {
  // A menu opened from the keyboard carries no position, so it appears in the middle of the
  // header.
  const wxPoint at = e.GetPosition() == wxDefaultPosition ? wxPoint(GetClientSize().x / 2, GetClientSize().y / 2)
                                                           : ScreenToClient(e.GetPosition());
  m_list.SetFocus();
  // Without a menu of its own the header skips the event, which lets it travel on to the parent.
  if (PopupMenu(at, GetSubItem(at)) < 0) e.Skip();
}

// The toolkit requires a window that captures the mouse to handle this event. The drag and both
// pending presses are abandoned, and the list is not told of a final width.
void CHeaderCtrlBase::OnCaptureLost(wxMouseCaptureLostEvent&) {
  m_nTrackItem = -1;
  m_left.Clear();
  m_middle.Clear();
}

void CHeaderCtrlBase::OnMouseMove(wxMouseEvent& e) {
  const wxPoint pt = e.GetPosition();
  // During a drag the list gets the provisional width and the rest is skipped, so cursor,
  // highlight and tip stay as they are.
  if (m_nTrackItem >= 0) {
    m_list.OnHdnTrack(m_nTrackItem, std::max(0, m_nTrackStartWidth + pt.x - m_nTrackStartX));
    return;
  }
  SetCursor(HitDivider(pt) >= 0 && m_list.AllowColumnResize() ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
  const int32_t col = GetSubItem(pt);
  bool over = false;
  if (col >= 0 && m_list.IsSubCounter(col) && !e.AltDown()) {
    const tagSubCounter& sc = m_list.GetSubCounter(uint32_t(col));
    // Only the number itself highlights, although a click is also accepted on the filter area and
    // on the unique count.
    over = AllowRowFilter(sc) && sc.m_rcValue.Contains(pt.x, pt.y);
  }
  if (over && col != m_nHotItem) OnMouseEnterRowFilter(col);
  else if (!over && m_nHotItem >= 0) OnMouseLeaveRowFilter();
  // Tips: a cut label shows in full.
  std::string tip;
  if (OnTTNeedText(OnToolHitTest(pt), tip)) {
    // An unchanged tip is not set again, as this handler runs for every mouse movement.
    if (wxWindow::GetToolTipText() != wxString::FromUTF8(tip)) SetToolTip(wxString::FromUTF8(tip));
  } else if (GetToolTip()) {
    UnsetToolTip();
  }
}

void CHeaderCtrlBase::OnMouseLeave(wxMouseEvent& e) {
  if (m_nHotItem >= 0) OnMouseLeaveRowFilter();
  e.Skip();
}

void CHeaderCtrlBase::OnMouseEnterRowFilter(int32_t col) {
  m_bHover = true;
  if (!m_list.AllowRowFilter()) return;
  const int32_t old = m_nHotItem;
  // The new hot column is set before either redraw because RedrawBottom paints at once and
  // DrawItem compares against this field.
  m_nHotItem = col;
  if (old >= 0) RedrawBottom(old);
  RedrawBottom(col);
  DisplayRowFilterMessage(col);
}

void CHeaderCtrlBase::OnMouseLeaveRowFilter() {
  m_bHover = false;
  // Leaving a highlighted counter with the button down cancels the pending filter click, even if
  // the pointer returns before the release.
  m_left.m_bFilter = m_middle.m_bFilter = false;
  const int32_t old = m_nHotItem;
  m_nHotItem = -1;
  if (old >= 0) RedrawBottom(old);
  CQVMsg::Get().ClearStatusBarText();
}

// ---- tips -------------------------------------------------------------------------------

bool CHeaderCtrlBase::GetToolTipText(int32_t col, std::string& text, bool cutOnly) {
  // A tip registered for the column takes precedence over its label.
  auto it = m_mapToolTips.find(uint64_t(col));
  if (it != m_mapToolTips.end()) text = it->second;
  else GetItemText(col, text);
  // When only cut labels are wanted, the text is dropped if the label fits: a needed width of 90
  // in a column of 100 gives no tip, in one of 80 it does. Image columns and blank texts are
  // exempt from this test.
  if (cutOnly && !isImage(col) && text.find_first_not_of(" \t") != std::string::npos &&
      CalcLabelWidth(col) <= GetItemWidth(col))
    text.clear();
  return !text.empty();
}

// Packs the column and the part of it under the pointer into one number for OnTTNeedText: part 0
// is the label, 1 the count and 2 the unique count. Column 3 with part 2 gives 131075, which
// splits again by remainder and division by 65536. Outside all columns it is -1.
int64_t CHeaderCtrlBase::OnToolHitTest(const wxPoint& pt) {
  const int32_t col = GetSubItem(pt);
  if (col < 0) return -1;
  int64_t part = 0;
  if (m_list.IsSubCounter(col)) {
    const tagSubCounter& sc = m_list.GetSubCounter(uint32_t(col));
    if (sc.m_rcValue.Contains(pt.x, pt.y)) part = 1;
    else if (sc.m_rcUnique.Contains(pt.x, pt.y) ||
             (!sc.m_rcUnique.IsEmpty() && pt.x > sc.m_rcValue.right && pt.x < sc.m_rcUnique.right &&
              pt.y >= sc.m_rcUnique.top && pt.y < sc.m_rcUnique.bottom))
      part = 2;
  }
  return col + 65536 * part;
}

bool CHeaderCtrlBase::OnTTNeedText(int64_t id, std::string& text) {
  text.clear();
  if (id < 0) return false;
  const int32_t col = int32_t(id % 65536), part = int32_t(id / 65536);
  if (col >= GetItemCount()) return false;
  std::ostringstream os;
  if (part == 0) {
    GetToolTipText(col, text, true);
  } else if (part == 1 && m_list.IsSubCounter(col)) {
    const tagSubCounter& sc = m_list.GetSubCounter(uint32_t(col));
    if (!listlayout::IsCounterShown(sc.m_nValue)) return false;
    // The full number leads the tip only when the column is too narrow to show it.
    if (sc.m_rcValue.Width() < sc.m_cxValue)
      os << sc.m_nValue << (m_list.IsSubCounterPartOfFilter(col) ? " differences (filtered)" : " differences") << "\n";
    const int32_t n = GetSubCounterToolTipText(os, col, 10);
    // A result of -1 suppresses the remark on items left out. With a count of 25, a result of 10
    // reports 15 additional items, and a result of 0 reports all 25 as not shown.
    if (n != -1 && n < sc.m_nValue)
      os << "\n\n"
         << QVFormatMessage(n > 0 ? "%1!d! additional item(s) not shown" : "%1!d! item(s) not shown",
                            {int64_t(sc.m_nValue - n)});
    text = os.str();
  } else if (part == 2 && m_list.IsSubCounter(col)) {
    const tagSubCounter& sc = m_list.GetSubCounter(uint32_t(col));
    if (!listlayout::IsCounterShown(sc.m_nUniqueValue)) return false;
    if (sc.m_rcUnique.Width() < sc.m_cxUnique) os << UNIQUE_DIF_PRE << CounterText(sc.m_nUniqueValue) << "\n\n";
    m_list.GetCounterUniqueToolTipText(col, 50, os);
    text = os.str();
  }
  return !text.empty();
}

// ---- popup menu ----------------------------------------------------------------------------

int32_t CHeaderCtrlBase::PopupMenu(const wxPoint& pt, int32_t col) {
  if (GetMenuResourceID() == -1) return -1;
  std::unique_ptr<wxMenu> menu(CreatePopupMenu());
  if (!menu) return -1;
  // Set before the menu is prepared and shown, because the update and command handlers take their
  // column from here.
  m_nPopupItem = col;
  OnPrePopupMenu(menu.get(), col);
  wxWindow::PopupMenu(menu.get(), pt);
  // The command has run: the popup column is forgotten after it.
  CallAfter([this] { OnResetPopupInfo(); });
  return 0;
}

void CHeaderCtrlBase::OnResetPopupInfo() { m_nPopupItem = -1; }

void CHeaderCtrlBase::OnAddRemoveFilter(wxCommandEvent&) { SetRowFilter(m_nPopupItem, true); }

void CHeaderCtrlBase::OnUpdateAddRemoveFilter(wxUpdateUIEvent& e) {
  const int32_t col = m_nPopupItem;
  const bool counter = col >= 0 && m_list.IsSubCounter(col);
  e.SetText(counter && m_list.IsSubCounterPartOfFilter(col) ? "Remove from Row Filter" : "Add to Row Filter");
  // The counter record is fetched only if the column has one, since the left operand is tested
  // first.
  e.Enable(counter && AllowRowFilter(m_list.GetSubCounter(uint32_t(col))));
}

void CHeaderCtrlBase::OnSelectTextClear(wxCommandEvent&) {
  m_list.ClearTextSelection(true);
  m_list.Refresh();
}

void CHeaderCtrlBase::OnUpdateSelectTextClear(wxUpdateUIEvent& e) { e.Enable(m_list.HasTextSelection()); }

void CHeaderCtrlBase::OnUpdateSelectText(wxUpdateUIEvent& e) { e.Enable(m_list.AllowSelectTextAll()); }

void CHeaderCtrlBase::OnSelectTextAllSubItem(wxCommandEvent&) {
  m_list.ClearRowSelection();
  m_list.SelectTextAll();
  m_list.Refresh();
}

void CHeaderCtrlBase::OnUpdateSelectTextAllSubItem(wxUpdateUIEvent& e) { e.Enable(m_list.AllowSelectTextAll()); }

void CHeaderCtrlBase::OnSelectTextSubItem(wxCommandEvent&) {
  const int32_t col = m_nPopupItem;
  // A menu command does not carry the modifier keys, so they are read from the keyboard. Ctrl then
  // plays the part of the modifier in OnMouseButtonUp, with the same rules for extending a
  // selection.
  const bool shift = wxGetKeyState(WXK_SHIFT), ctrl = wxGetKeyState(WXK_CONTROL);
  IOstrelTextSel& sel = m_list.GetTextSel();
  if (shift && (sel.GetSubItemSel().HasSelection() || (sel.GetAllSel().GetState() && ctrl))) {
    sel.SetSelectTextSubItemEnd(col, ctrl);
  } else {
    m_list.ClearRowSelection();
    sel.SelectTextSubItem(col, ctrl);
  }
  m_list.Refresh();
  Refresh();
}

void CHeaderCtrlBase::OnUpdateSelectTextSubItem(wxUpdateUIEvent& e) { e.Enable(AllowSelectTextSubItem(m_nPopupItem)); }

void CHeaderCtrlBase::OnUpdateEditCopy(wxUpdateUIEvent& e) {
  e.Enable(m_nPopupItem >= 0 && m_list.HasTextSelectionSubItem(m_nPopupItem));
}

void CHeaderCtrlBase::OnEditCopy(wxCommandEvent&) { m_list.OnEditCopy(); }

// Without a column or with an empty label the clipboard is left untouched. The text is written
// only if the lock was obtained.
void CHeaderCtrlBase::OnCopyColName(wxCommandEvent&) {
  std::string label;
  GetItemText(m_nPopupItem, label);
  if (label.empty()) return;
  wxClipboardLocker lock;
  if (!!lock) SetOpenClipboardText(wxString::FromUTF8(label));
}

void CHeaderCtrlBase::OnUpdateCopyColName(wxUpdateUIEvent& e) {
  std::string label;
  GetItemText(m_nPopupItem, label);
  if (label.empty()) {
    e.SetText("&Copy Column Name");
  } else {
    // The label fitted to a menu entry; ampersands doubled so they show.
    std::string shown = label.size() > 40 ? label.substr(0, 37) + "..." : label;
    // The label is cut before the ampersands are doubled, so a cut cannot split a pair. A label of
    // 41 bytes keeps 37 and gains three dots, which makes 40; doubling may then lengthen it again.
    std::string escaped;
    for (char c : shown) escaped += c == '&' ? std::string("&&") : std::string(1, c);
    e.SetText(wxString::FromUTF8(QVFormatMessage("&Copy '%1!s!'", {escaped})));
  }
  e.Enable(!label.empty());
}

// ---- data-object header ----------------------------------------------------------------------

bool CHeaderCtrlDoBase::UpdateSubCounters() {
  if (!IsDrawItem()) return false;
  bool changed = false;
  for (uint32_t col : m_list.GetSubCounters()) {
    if (int32_t(col) >= GetItemCount()) continue;
    tagSubCounter& sc = m_list.GetSubCounter(col);
    const int64_t v = m_list.GetSubCounterValue(int32_t(col)), u = m_list.GetSubCounterUniqueValue(int32_t(col));
    // Counts that are not shown are all compared as -1, so a switch from one such count to another
    // gives the same comparison.
    const int64_t shownV = listlayout::IsCounterShown(v) ? v : -1, shownU = listlayout::IsCounterShown(u) ? u : -1;
    if (shownV != sc.m_nValue || shownU != sc.m_nUniqueValue) {
      // A counter without a laid-out area, such as one not painted yet, has its whole column
      // repainted.
      RefreshRect(HeaderRect(sc.m_rcArea.IsEmpty() ? GetItemRect(int32_t(col)) : sc.m_rcArea));
      changed = true;
    }
  }
  return changed;
}
