/*
 * Draws and runs a row of tabs above the pages they show. Each record in m_vItems holds an id, a
 * view type, the attached pages and the current one among them. The selection, the previous
 * selection, the history and the popup tab are indexes into that vector, so inserting, moving and
 * deleting have to adjust them all. SelectTab notes the old tab, switches the index and then swaps
 * the pages. LayoutTabs sets the rectangles that hit testing, scrolling and painting rely on, and
 * must run after a change to tabs, labels, fonts or size.
 */
#include "tlymmn/tabs/tabctrlostrel.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>

#include "qvcom/ui/qvcolor.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/tabs/tabhost.h"
#include "tlymmn/workspace/node.h"

// A nonzero value is taken by the next TrackMenu call, in whichever control, as the chosen command
// in place of showing a menu, and is then set back to 0.
int CTabCtrlOstrel::s_nMenuChoice = 0;

namespace {

wxColour ToColour(QVCOLORREF c) { return wxColour(QVGetRValue(c), QVGetGValue(c), QVGetBValue(c)); }

// Suspends painting while the control is shown, as the platform's redraw
// switch does.
class RedrawOff {
 public:
  // The pointer is kept only if the window was frozen here, so Thaw matches Freeze even when the
  // window is hidden or shown in between. wxWidgets counts freezes, so these guards may nest.
  explicit RedrawOff(wxWindow* w, bool on = true) : m_w(on && w->IsShown() ? w : nullptr) {
    if (m_w) m_w->Freeze();
  }
  ~RedrawOff() {
    if (m_w) m_w->Thaw();
  }

 private:
  wxWindow* m_w;
};

}  // namespace

const FONTTYPE& CTabCtrlOstrel::m_ftStrong = FONTTYPE::Bold;

CTabCtrlOstrel::CTabCtrlOstrel(IOstrelTabHost* host)
    : m_pHost(host), m_timerAnimate(this, TIMER_ANIMATE), m_timerDragScroll(this, TIMER_DRAG_SCROLL) {}

CTabCtrlOstrel::~CTabCtrlOstrel() {
  // Timers and mouse capture are let go while the window still exists. The log task windows are
  // destroyed here; the pages are not touched.
  m_timerAnimate.Stop();
  m_timerDragScroll.Stop();
  if (HasCapture()) ReleaseMouse();
  for (auto& item : m_vItems)
    if (item->m_pLogTask) item->m_pLogTask->DestroyWnd();
}

bool CTabCtrlOstrel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE)) return false;
  // The wxAutoBufferedPaintDC in OnPaint requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Fonts come first, because CreateImageList measures the bold one for the tab height.
  ResetFont();
  CreateImageList();
  Bind(wxEVT_PAINT, &CTabCtrlOstrel::OnPaint, this);
  Bind(wxEVT_SIZE, &CTabCtrlOstrel::OnSize, this);
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN,
                    wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_LEFT_DCLICK})
    Bind(type, &CTabCtrlOstrel::OnMouse, this);
  // wxWidgets expects a window that captures the mouse to handle the loss of it. A press in
  // progress is forgotten, so later motion does not start a drag and a later middle release does
  // not close a tab.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    m_ptButtonDown = wxDefaultPosition;
    m_nMiddleTab = -1;
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    m_ptButtonDown = wxDefaultPosition;
    e.Skip();
  });
  Bind(wxEVT_MOUSEWHEEL, &CTabCtrlOstrel::OnWheel, this);
  Bind(wxEVT_CONTEXT_MENU, &CTabCtrlOstrel::OnContextMenu, this);
  Bind(wxEVT_TIMER, &CTabCtrlOstrel::OnTimer, this);
  Bind(wxEVT_MENU, &CTabCtrlOstrel::OnMenu, this);
  Bind(wxEVT_UPDATE_UI, &CTabCtrlOstrel::OnUpdateUI, this);
  Bind(TLYEVT_TAB_MSG, &CTabCtrlOstrel::OnTabMsgEvent, this);
  Bind(wxEVT_DPI_CHANGED, &CTabCtrlOstrel::OnDpiChanged, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
    Refresh();
    e.Skip();
  });
  return true;
}

// ---- set-up

void CTabCtrlOstrel::CreateImageList() {
  // Only sizes the tabs: the images are drawn from the shared pool.
  const double f = QVWndImageScale(this);
  const int image = QVWndScaleImage(this, 16);
  const int width = AllowCompositeImages() ? 2 * image : image;
  // With an image of 16 and a factor of 1 the width is 16 + 22 = 38, or 32 + 22 = 54 with
  // composite images.
  m_szImageList = wxSize(width + int(22 * f), image + int(6 * f) + QVGetSystemMetric(QVMetric::EdgeCy, this));
  wxClientDC dc(this);
  dc.SetFont(m_fontBold);
  // The larger of the two wins, so neither the image nor a line of bold text is cut off.
  m_nTabHeight = std::max(m_szImageList.y, dc.GetCharHeight() + int(8 * f));
  LayoutTabs();
}

wxFont CTabCtrlOstrel::GetTabFont(bool bold) const { return bold ? m_fontBold : m_font; }

void CTabCtrlOstrel::ResetFont() {
  m_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  m_fontBold = m_font;
  m_fontBold.SetNumericWeight(m_ftStrong.GetWeight());
  SetFont(m_bBoldSelected ? m_fontBold : m_font);
  std::string label;
  VIEWID::GetBrowserLabel(label);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  // This width caps the labels: GetDefaultLabelText compares names with it and LayoutTabs limits
  // the text width to it. It depends on the font just set, so it has to be measured again after
  // every font change.
  m_nMaxLabelWidth = dc.GetTextExtent(wxString::FromUTF8(label)).x;
}

void CTabCtrlOstrel::OnDPIChangedBeforeParent() { CreateImageList(); }

void CTabCtrlOstrel::OnDPIChangedAfterParent() {
  ResetFont();
  LayoutTabs();
}

// Sizes are recomputed at once, still with the old fonts. The fonts follow in a queued call that
// runs after this event has been handled, and that call lays the tabs out again.
void CTabCtrlOstrel::OnDpiChanged(wxDPIChangedEvent& event) {
  OnDPIChangedBeforeParent();
  event.Skip();
  CallAfter([this] { OnDPIChangedAfterParent(); });
}

// ---- queries

int32_t CTabCtrlOstrel::GetItem(const tagViewType& viewType) const {
  // The first match wins, so with several tabs of one view type the leftmost is found.
  for (size_t i = 0; i < m_vItems.size(); ++i)
    if (m_vItems[i]->m_viewType == viewType) return int32_t(i);
  return -1;
}

// Without alsoAttached the page has to be the tab's current one; with it, a page that is attached
// but hidden counts too.
int32_t CTabCtrlOstrel::GetItem(const tagViewType& viewType, const IOstrelTabpg* page, bool alsoAttached) const {
  for (size_t i = 0; i < m_vItems.size(); ++i) {
    const tagTabItem& item = *m_vItems[i];
    if (!(item.m_viewType == viewType)) continue;
    if (item.m_pPage == page) return int32_t(i);
    if (alsoAttached && std::find(item.m_vPages.begin(), item.m_vPages.end(), page) != item.m_vPages.end())
      return int32_t(i);
  }
  return -1;
}

// skipIndex leaves one tab out, which lets a detach ask whether another tab still holds the page.
// Null is turned away at the start, since a tab without a current page stores null and would
// match.
int32_t CTabCtrlOstrel::GetItem(const IOstrelTabpg* page, bool alsoAttached, int32_t skipIndex) const {
  if (!page) return -1;
  for (size_t i = 0; i < m_vItems.size(); ++i) {
    if (int32_t(i) == skipIndex) continue;
    const tagTabItem& item = *m_vItems[i];
    if (item.m_pPage == page) return int32_t(i);
    if (alsoAttached && std::find(item.m_vPages.begin(), item.m_vPages.end(), page) != item.m_vPages.end())
      return int32_t(i);
  }
  return -1;
}

// Ids stay with their tabs while indexes shift, so code that closes or moves several tabs
// remembers ids and comes back here for the index.
int32_t CTabCtrlOstrel::GetItemFromID(uint32_t id) const {
  for (size_t i = 0; i < m_vItems.size(); ++i)
    if (m_vItems[i]->m_nID == id) return int32_t(i);
  return -1;
}

int32_t CTabCtrlOstrel::GetItemFromLogTask(const CWndOstrelLogTask* pane) const {
  if (!pane) return -1;
  for (size_t i = 0; i < m_vItems.size(); ++i)
    if (m_vItems[i]->m_pLogTask == pane) return int32_t(i);
  return -1;
}

bool CTabCtrlOstrel::HasItem(const VIEWID& view) const { return GetItem(tagViewType(view, false)) >= 0; }

// The result is wider than the 32-bit id, so -1 cannot be mistaken for a real one.
int64_t CTabCtrlOstrel::GetTabID(int32_t index) const { return IsValidTab(index) ? m_vItems[size_t(index)]->m_nID : -1; }

int64_t CTabCtrlOstrel::GetTabID(const tagViewType& viewType) const { return GetTabID(GetItem(viewType)); }

const tagTabItem* CTabCtrlOstrel::GetTabItem(int32_t index) const {
  return IsValidTab(index) ? m_vItems[size_t(index)].get() : nullptr;
}

tagViewType CTabCtrlOstrel::GetItemType(int32_t index) const {
  return IsValidTab(index) ? m_vItems[size_t(index)]->m_viewType : tagViewType();
}

const VIEWID& CTabCtrlOstrel::GetItemViewID(int32_t index) const { return *GetItemType(index).view; }

bool CTabCtrlOstrel::IsBrowser(int32_t index) const { return IsValidTab(index) && m_vItems[size_t(index)]->m_viewType.browser; }

IOstrelTabpg* CTabCtrlOstrel::GetTabpg(int32_t index) const {
  return IsValidTab(index) ? m_vItems[size_t(index)]->m_pPage : nullptr;
}

IOstrelTabpg* CTabCtrlOstrel::GetTabpg(int32_t index, size_t n) const {
  if (!IsValidTab(index)) return nullptr;
  const auto& pages = m_vItems[size_t(index)]->m_vPages;
  return n < pages.size() ? pages[n] : nullptr;
}

IOstrelTabpg* CTabCtrlOstrel::GetTabpg(const tagViewType& viewType) const { return GetTabpg(GetItem(viewType)); }

size_t CTabCtrlOstrel::GetTabpages(int32_t index, std::vector<IOstrelTabpg*>& pages) const {
  pages.clear();
  if (IsValidTab(index)) pages = m_vItems[size_t(index)]->m_vPages;
  return pages.size();
}

size_t CTabCtrlOstrel::GetTabs(std::vector<IOstrelTabpg*>& pages) const {
  pages.clear();
  for (auto& item : m_vItems) pages.push_back(item->m_pPage);
  return pages.size();
}

// The result is a shared member buffer that the next call overwrites; copy it before doing
// anything that may call this again. A null page gives an empty list.
const std::vector<int32_t>& CTabCtrlOstrel::GetItems(const IOstrelTabpg* page) {
  m_vItemsBuffer.clear();
  for (size_t i = 0; i < m_vItems.size(); ++i)
    if (page && m_vItems[i]->m_pPage == page) m_vItemsBuffer.push_back(int32_t(i));
  return m_vItemsBuffer;
}

CWndOstrelLogTask* CTabCtrlOstrel::GetWndLogTask(int32_t index) const {
  return IsValidTab(index) ? m_vItems[size_t(index)]->m_pLogTask : nullptr;
}

int32_t CTabCtrlOstrel::GetEffectivePopupItem() const {
  if (m_vItems.empty()) return -1;
  // Commands act on the tab whose menu is open; outside a menu m_nPopupItem is -1 and the selected
  // tab stands in.
  return IsValidTab(m_nPopupItem) ? m_nPopupItem : m_nCurSel;
}

bool CTabCtrlOstrel::GetItemText(int32_t index, std::string& text) const {
  text.clear();
  if (!IsValidTab(index)) return false;
  const tagTabItem& item = *m_vItems[size_t(index)];
  text = item.m_strText;
  if ((item.m_bLabelFromNode || item.m_viewType.browser) && item.m_pPage && item.m_pPage->GetNode())
    item.m_pPage->GetNode()->GetDisplayName(text, 0);
  return true;
}

bool CTabCtrlOstrel::GetTabpgInfo(wxRect& rect) const {
  const wxSize client = GetClientSize();
  const int edge = QVGetSystemMetric(QVMetric::EdgeCx, this);
  // Tabs are on top: the area runs from the tab row's bottom to the client bottom.
  const int top = m_nTabHeight, bottom = client.y;
  // With a client area of 800 by 600, an edge of 2 and a tab height of 30 the page gets x 2, y 31,
  // width 795 and height 568. The lower limit of 0 keeps a very small window from giving negative
  // sizes.
  rect = wxRect(edge, top + 1, std::max(0, client.x - edge - 1 - edge), std::max(0, bottom - top - 2));
  return true;
}

bool CTabCtrlOstrel::GetTabpgInfo(int& x, int& y, int& cx, int& cy) const {
  wxRect r;
  if (!GetTabpgInfo(r)) return false;
  x = r.x, y = r.y, cx = r.width, cy = r.height;
  return true;
}

// The history decides when it has entries. Otherwise the answer is a neighbour, counted as if one
// tab were gone when excludeOne is set: of three tabs, index 2 gives 1, and index 0 gives 0, the
// place the next tab moves into.
int32_t CTabCtrlOstrel::GetPreviousSelection(int32_t index, bool excludeOne) const {
  if (!m_listSelHistory.empty()) return m_listSelHistory.front();
  const int32_t n = int32_t(m_vItems.size()) - (excludeOne ? 1 : 0);
  if (n <= 0) return -1;
  return index < n ? index : index - 1;
}

// Scrolling moves by whole tabs, so tabs scrolled off lie entirely left of x 0 and a point in the
// client area does not hit them.
int32_t CTabCtrlOstrel::HitTest(const wxPoint& point) const {
  for (size_t i = 0; i < m_vItems.size(); ++i)
    if (m_vItems[i]->m_rect.width > 0 && m_vItems[i]->m_rect.Contains(point)) return int32_t(i);
  return -1;
}

// ---- layout and labels

std::string CTabCtrlOstrel::GetDefaultLabelText(wxDC& dc, const std::string& text) const {
  // A name that is too wide is not cut but replaced by the whole browser label, which then only
  // sets the tab's width. For labels taken from a node, DrawItem fetches the full name again and
  // elides it to fit.
  if (dc.GetTextExtent(wxString::FromUTF8(text)).x <= m_nMaxLabelWidth) return text;
  std::string label;
  VIEWID::GetBrowserLabel(label);
  return label;
}

void CTabCtrlOstrel::LayoutTabs() {
  // Fonts, labels and sizes can be set before the window exists, when there is nothing to measure
  // with.
  if (!GetHandle()) return;
  const double f = QVWndImageScale(this);
  const int edge = QVGetSystemMetric(QVMetric::EdgeCx, this);
  const int image = QVWndScaleImage(this, 16);
  wxClientDC dc(this);
  std::vector<int> widths;
  int total = 0;
  for (size_t i = 0; i < m_vItems.size(); ++i) {
    const tagTabItem& item = *m_vItems[i];
    // Every tab is measured in the same font, bold if the selected tab is drawn bold, so changing
    // the selection does not change any width.
    dc.SetFont(GetTabFont(m_bBoldSelected));
    // The platform sizes a tab by its stored text (never wider than the
    // explorer label) and the image list's image.
    int w = std::min(dc.GetTextExtent(wxString::FromUTF8(item.m_strText)).x, m_nMaxLabelWidth);
    // These paddings must match the offsets DrawItem uses. With a factor of 1 and an edge of 2
    // they add 2 + 2 + 9 + 8 = 21, and a plain image of 16 adds 21 more, so a text of 60 makes a
    // tab of 102.
    w += edge + int(2 * f) + int(9 * f) + int(8 * f);
    if (item.m_nImage >= 0) w += (AllowCompositeImages() ? 2 * image : image) + int(5 * f);
    widths.push_back(w);
    total += w;
  }
  const int avail = GetClientSize().x - GetStripReserve();
  // The up-down control's upper limit: how many tabs may be scrolled off
  // to the left until the rest fits.
  m_nScrollUpper = 0;
  if (total > avail) {
    // Tabs are taken off the left until the rest fits. Four tabs of 100 in a space of 250 leave
    // 300, then 200, so the limit is 2.
    int rest = total;
    for (size_t i = 0; i < widths.size() && rest > avail; ++i) {
      rest -= widths[i];
      ++m_nScrollUpper;
    }
  }
  // Closing tabs or widening the window can lower the limit, so an old position is pulled back
  // into range.
  m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nScrollUpper);
  int x = 0;
  // Starting left of 0 by the widths of the scrolled-off tabs puts the first visible tab at
  // exactly 0.
  for (int i = 0; i < m_nScrollPos; ++i) x -= widths[size_t(i)];
  for (size_t i = 0; i < m_vItems.size(); ++i) {
    m_vItems[i]->m_rect = wxRect(x, 0, widths[i], m_nTabHeight);
    x += widths[i];
  }
}

// Hidden and attached pages are sized too, so a page already has the right size when it is shown.
void CTabCtrlOstrel::RecalcView(int, int) {
  for (auto& item : m_vItems)
    for (IOstrelTabpg* page : item->m_vPages) InitPositionSize(page);
}

void CTabCtrlOstrel::InitPositionSize(IOstrelTabpg* page) {
  if (!page || !page->GetWnd()) return;
  wxRect r;
  GetTabpgInfo(r);
  page->GetWnd()->SetSize(r);
}

void CTabCtrlOstrel::OnSize(wxSizeEvent& event) {
  LayoutTabs();
  const wxSize s = GetClientSize();
  RecalcView(s.x, s.y);
  Refresh();
  event.Skip();
}

void CTabCtrlOstrel::ShowPage(IOstrelTabpg* page, bool show) {
  if (page && page->GetWnd()) page->GetWnd()->Show(show);
}

// Both out pointers must be valid. pathForm becomes true when the text came from the node with
// backslashes between its parts; DrawItem then elides it as a path and puts sep in their place.
std::string CTabCtrlOstrel::LabelFor(const tagTabItem& item, bool* pathForm, std::string* sep) const {
  *pathForm = false;
  NODE* node = item.m_pPage ? item.m_pPage->GetNode() : nullptr;
  std::string text;
  if (item.m_viewType.browser) {
    if (node) {
      node->GetDisplayName(text, *sep, NODE::DN_BACKSLASH);
      *pathForm = true;
    } else {
      VIEWID::GetBrowserLabel(text);
      // Trailing blanks go. For a label of blanks alone the search gives npos, npos + 1 wraps to
      // 0, and the whole text is erased.
      text.erase(text.find_last_not_of(' ') + 1);
    }
  } else if (item.m_bLabelFromNode && node) {
    node->GetDisplayName(text, *sep, NODE::DN_BACKSLASH);
    *pathForm = true;
  } else {
    text = item.m_strText;
  }
  return text;
}

bool CTabCtrlOstrel::SetItemText(int32_t index, const std::string& text) {
  if (!IsValidTab(index)) return false;
  m_vItems[size_t(index)]->m_strText = text;
  LayoutTabs();
  Refresh();
  return true;
}

// An unchanged label costs no layout or repaint unless bit 1 of flags forces it.
bool CTabCtrlOstrel::RefreshItemText(int32_t index, const std::string& current, const std::string& text, uint32_t flags) {
  if (!IsValidTab(index)) return false;
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const std::string shortened = GetDefaultLabelText(dc, text);
  if (shortened == current && !(flags & 1)) return false;
  return SetItemText(index, shortened);
}

void CTabCtrlOstrel::RefreshLabel(int32_t index) {
  if (!IsValidTab(index)) return;
  tagTabItem& item = *m_vItems[size_t(index)];
  NODE* node = item.m_pPage ? item.m_pPage->GetNode() : nullptr;
  // These labels are not refreshed through the stored text, so repainting the tab is enough.
  if (item.m_viewType.browser || !item.m_bLabelFromNode || !node) {
    RefreshRect(item.m_rect, false);
    return;
  }
  std::string name;
  node->GetDisplayName(name, 0);
  // The 1 forces the update: two different long names are both stored as the browser label and
  // would compare equal, leaving the old name on the screen.
  RefreshItemText(index, item.m_strText, name, 1);
}

void CTabCtrlOstrel::RefreshLabel(const IOstrelTabpg* page) {
  if (!page) return;
  const NODE* node = page->GetNode();
  for (size_t i = 0; i < m_vItems.size(); ++i) {
    IOstrelTabpg* p = m_vItems[i]->m_pPage;
    // Tabs that show the same node through another page are refreshed as well, since they display
    // the same name.
    if (p == page || (node && p && p->GetNode() == node)) RefreshLabel(int32_t(i));
  }
}

void CTabCtrlOstrel::RefreshLabel(const NODE* node) {
  if (!node) return;
  for (size_t i = 0; i < m_vItems.size(); ++i)
    if (m_vItems[i]->m_pPage && m_vItems[i]->m_pPage->GetNode() == node) RefreshLabel(int32_t(i));
}

// ---- insert, attach, detach, replace, move

int32_t CTabCtrlOstrel::InsertTab(IOstrelTabpg* page, const tagViewType& viewType, bool viewTab, int32_t index,
                                  NODE* node) {
  auto item = std::make_unique<tagTabItem>();
  // Ids are handed out in rising order and belong to the tab for life.
  item->m_nID = m_nNextID++;
  item->m_viewType = viewType;
  item->m_bViewTab = viewTab;
  item->m_pPage = page;
  if (page) item->m_vPages.push_back(page);
  if (viewType.view->IsLogTaskApplicable() && m_pHost) {
    item->m_pLogTask = m_pHost->CreateLogTask(this);
    if (page) page->SetWndLogTask(item->m_pLogTask);
  }
  const VIEWID& view = *viewType.view;
  // The image is chosen in a fixed order: the view's own for browser and view tabs, then the
  // page's, then the node's, else none. IMAGE_NODE is a marker that makes DrawItem ask the node at
  // every paint.
  if (viewType.browser || viewTab)
    item->m_nImage = int32_t(view.GetImageID());
  else if (page && page->GetImageID() != -1)
    item->m_nImage = page->GetImageID();
  else if (node)
    item->m_nImage = IMAGE_NODE;
  else
    item->m_nImage = -1;
  if (viewType.browser)
    VIEWID::GetBrowserLabel(item->m_strText);
  else if (viewTab)
    item->m_strText = view.GetLabel();
  // The node's name serves only when the view gave no label. The flag then tells the later
  // refreshes to follow renames of the node.
  if (item->m_strText.empty() && node) {
    std::string name;
    node->GetDisplayName(name, 0);
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    item->m_strText = GetDefaultLabelText(dc, name);
    item->m_bLabelFromNode = true;
  }
  const bool first = m_vItems.empty();
  // A negative index, or one past the end, appends.
  if (index < 0 || size_t(index) >= m_vItems.size()) index = int32_t(m_vItems.size());
  {
    RedrawOff off(this);
    m_vItems.insert(m_vItems.begin() + index, std::move(item));
    // Stored indexes at or above the new tab move up.
    for (int32_t& h : m_listSelHistory)
      if (h >= index) ++h;
    // The vector has grown already, so these indexes follow at once, before LayoutTabs or any hook
    // reads them. Inserting at 1 while tab 1 is selected makes the selection 2.
    if (m_nPrevSel >= index) ++m_nPrevSel;
    if (m_nCurSel >= index) ++m_nCurSel;
    if (m_nPopupItem >= index) ++m_nPopupItem;
    LayoutTabs();
  }
  InitPositionSize(page);
  // A new tab does not take the selection unless it is the first one; the caller selects it if it
  // should be seen.
  if (page && page->GetWnd() && !first) page->GetWnd()->Hide();
  // The first tab is selected directly, without OnTcnSelChanging, as there is no tab to leave.
  // OnShowTab therefore comes before OnInsertItem in this case.
  if (first) {
    m_nCurSel = index;
    OnTcnSelChange();
  }
  OnInsertItem(index, page, node);
  Refresh();
  return index;
}

int32_t CTabCtrlOstrel::InsertTab(IOstrelTabpg* page, const tagViewType& viewType, const tagViewType& tabViewType,
                                  int32_t index, NODE* node) {
  (void)viewType;
  // If a tab of tabViewType exists, the page joins it without becoming current, and index and node
  // go unused. Otherwise a new view tab is made.
  const int32_t tab = GetItem(tabViewType);
  if (tab < 0) return InsertTab(page, tabViewType, true, index, node);
  InitPositionSize(page);
  return AttachTab(tabViewType, page, false);
}

int32_t CTabCtrlOstrel::AttachTab(const tagViewType& viewType, IOstrelTabpg* page, bool makeCurrent, bool* attached) {
  if (attached) *attached = false;
  // A page that is already attached is reported through attached and nothing changes; in
  // particular it is not made current, even if makeCurrent is set.
  int32_t index = GetItem(viewType, page, true);
  if (index >= 0) {
    if (attached) *attached = true;
    return index;
  }
  index = GetItem(viewType);
  if (index < 0) return -1;
  tagTabItem& item = *m_vItems[size_t(index)];
  IOstrelTabpg* old = item.m_pPage;
  // The old page was saved just above, because OnAttachTab needs it to hide it.
  if (makeCurrent) item.m_pPage = page;
  if (item.m_pLogTask && page) page->SetWndLogTask(item.m_pLogTask);
  if (page && std::find(item.m_vPages.begin(), item.m_vPages.end(), page) == item.m_vPages.end())
    item.m_vPages.push_back(page);
  InitPositionSize(page);
  // Visible is only the current page of the selected tab; a page made current in another tab waits
  // hidden until that tab is selected.
  if (!makeCurrent || index != m_nCurSel) ShowPage(page, false);
  OnAttachTab(index, page, old, makeCurrent);
  return index;
}

void CTabCtrlOstrel::OnAttachTab(int32_t index, IOstrelTabpg* page, IOstrelTabpg* old, bool makeCurrent) {
  if (makeCurrent && index == m_nCurSel) {
    // The new page is shown before the old one is hidden, so the page area is not bare in between.
    ShowPage(page, true);
    if (old != page) ShowPage(old, false);
    OnShowTab(old, page, true);
  }
  if (makeCurrent && IsBrowser(index)) RefreshLabel(index);
  RefreshBusyDisplay(page);
}

namespace {
// The task log goes with the page to another tab that still holds it, or
// leaves the page.
void RemoveWndLogTaskEx(CTabCtrlOstrel& tabs, int32_t index, IOstrelTabpg* page) {
  if (!page) return;
  const tagTabItem* item = tabs.GetTabItem(index);
  // If the page points to some other log task, that pointer belongs to another tab and is left as
  // it is.
  if (item && page->GetWndLogTask() != item->m_pLogTask) return;
  // The page is still listed in its own tab at this moment, so that tab has to be skipped or the
  // search could find it again.
  const int32_t other = tabs.GetItem(page, true, index);
  page->SetWndLogTask(other >= 0 ? tabs.GetWndLogTask(other) : nullptr);
}
}  // namespace

// The result is the selected index after the detach, not the tab's own index, or -1 if nothing was
// detached. A page without a window is refused. The removed flag tells whether the tab went along
// with its last page.
int32_t CTabCtrlOstrel::DetachTab(int32_t index, IOstrelTabpg* page, bool* removed) {
  if (removed) *removed = false;
  if (!IsValidTab(index) || !page || !page->GetWnd()) return -1;
  tagTabItem& item = *m_vItems[size_t(index)];
  auto pos = std::find(item.m_vPages.begin(), item.m_vPages.end(), page);
  if (pos == item.m_vPages.end()) return -1;
  RemoveWndLogTaskEx(*this, index, page);
  bool stays = true;
  if (item.m_pPage == page && item.m_vPages.size() == 1) {
    // The whole tab goes, its page still listed for the clean-up.
    DeleteItem(index, 0);
    Refresh();
    stays = false;
    if (removed) *removed = true;
  } else {
    item.m_vPages.erase(pos);
  }
  // stays is tested first, because DeleteItem destroys the record that the reference item names.
  if (stays && item.m_pPage == page) {
    if (item.m_vPages.empty()) {
      item.m_pPage = nullptr;
      DeleteItem(index, 0);
      Refresh();
      stays = false;
      if (removed) *removed = true;
    } else {
      // The first page still attached takes over, and it is shown at once if the tab is selected.
      item.m_pPage = item.m_vPages.front();
      if (index == m_nCurSel) {
        RedrawOff off(this);
        ShowPage(page, false);
        ShowPage(item.m_pPage, true);
      }
    }
  }
  if (stays) {
    // The page hears of the detach after the tab has stopped using it as its current page. If the
    // tab itself was to go, the clean-up is left to DeleteItem.
    if (GetTabpg(index) != page) page->OnDetach();
    OnDetachTab(page);
  }
  RefreshBusyDisplay(page);
  return m_nCurSel;
}

int32_t CTabCtrlOstrel::DetachTab(const tagViewType& viewType, IOstrelTabpg* page) {
  return DetachTab(GetItem(viewType, page, true), page, nullptr);
}

// Unlike DetachTab this keeps the tab even when its last page leaves; the tab then has no current
// page and an empty list. The page's OnDetach is not called here.
int32_t CTabCtrlOstrel::DetachTabOnly(int32_t index, IOstrelTabpg* page) {
  if (!IsValidTab(index) || !page) return -1;
  tagTabItem& item = *m_vItems[size_t(index)];
  auto pos = std::find(item.m_vPages.begin(), item.m_vPages.end(), page);
  if (pos == item.m_vPages.end()) return -1;
  if (page->GetWndLogTask() == item.m_pLogTask) page->SetWndLogTask(nullptr);
  item.m_vPages.erase(pos);
  if (item.m_pPage == page) {
    IOstrelTabpg* next = nullptr;
    // A page with the same sync id is preferred as successor, then the first one left, then none.
    for (IOstrelTabpg* p : item.m_vPages)
      if (p->GetSyncID().GetID() == page->GetSyncID().GetID()) {
        next = p;
        break;
      }
    if (!next && !item.m_vPages.empty()) next = item.m_vPages.front();
    item.m_pPage = next;
    if (index == m_nCurSel) {
      ShowPage(page, false);
      ShowPage(next, true);
      OnShowTab(page, next, false);
    }
  }
  return index;
}

bool CTabCtrlOstrel::ReplaceTabpg(int32_t index, size_t n, IOstrelTabpg* page) {
  if (!IsValidTab(index) || !page) return false;
  tagTabItem& item = *m_vItems[size_t(index)];
  if (n >= item.m_vPages.size()) return false;
  IOstrelTabpg* old = item.m_vPages[n];
  // Replacing a page by itself counts as done, without detaching or hiding anything.
  if (old == page) return true;
  const bool wasCurrent = item.m_pPage == old;
  if (old->GetWndLogTask() == item.m_pLogTask) old->SetWndLogTask(nullptr);
  if (item.m_pLogTask) page->SetWndLogTask(item.m_pLogTask);
  // A page that is not on view is detached now. The one on view waits until the record names its
  // successor and is detached further down, so old gets one OnDetach either way.
  if (!(index == m_nCurSel && wasCurrent && GetTabpg() == old)) old->OnDetach();
  item.m_vPages[n] = page;
  if (wasCurrent) item.m_pPage = page;
  InitPositionSize(page);
  const bool makeCurrent = index == m_nCurSel && wasCurrent;
  if (!makeCurrent) ShowPage(page, false);
  if (makeCurrent) old->OnDetach();
  OnAttachTab(index, page, old, makeCurrent);
  return true;
}

// A negative target means the end, a target past the last tab is refused with -1, and the result
// is the tab's new index.
int32_t CTabCtrlOstrel::MoveTab(int32_t from, int32_t to) {
  const int32_t count = int32_t(m_vItems.size());
  if (to >= count) return -1;
  if (!IsValidTab(from)) return -1;
  if (from == to || count < 2) return from;
  const bool selected = from == m_nCurSel;
  const uint32_t curID = IsValidTab(m_nCurSel) ? m_vItems[size_t(m_nCurSel)]->m_nID : 0;
  const bool hadSel = IsValidTab(m_nCurSel);
  // Stored indexes follow their tabs, so that the history keeps naming the
  // tabs it named.
  auto toID = [&](int32_t i) { return IsValidTab(i) ? int64_t(m_vItems[size_t(i)]->m_nID) : int64_t(-1); };
  // The ids are collected before the vector changes; afterwards the old indexes would name other
  // tabs.
  std::vector<int64_t> historyIDs;
  for (int32_t h : m_listSelHistory) historyIDs.push_back(toID(h));
  const int64_t prevID = toID(m_nPrevSel), popupID = toID(m_nPopupItem);
  std::unique_ptr<tagTabItem> item = std::move(m_vItems[size_t(from)]);
  // The erase moves later tabs down by one, which the new position allows for. Moving 0 to 3 in A
  // B C D E leaves B C D E, the position becomes 2, and B C A D E results, with A just before D.
  // Moving a tab before its right neighbour changes nothing.
  m_vItems.erase(m_vItems.begin() + from);
  // Before the tab that was at the target (the end for -1).
  int32_t at = to < 0 ? int32_t(m_vItems.size()) : (to > from ? to - 1 : to);
  at = std::clamp(at, 0, int32_t(m_vItems.size()));
  m_vItems.insert(m_vItems.begin() + at, std::move(item));
  if (hadSel) m_nCurSel = GetItemFromID(curID);
  auto toIndex = [&](int64_t id) { return id < 0 ? -1 : GetItemFromID(uint32_t(id)); };
  m_listSelHistory.clear();
  for (int64_t id : historyIDs) m_listSelHistory.push_back(toIndex(id));
  m_nPrevSel = toIndex(prevID);
  m_nPopupItem = toIndex(popupID);
  LayoutTabs();
  if (selected) m_nCurSel = at;
  EnsureVisible(at);
  Refresh();
  return at;
}

// ---- delete and close

int32_t CTabCtrlOstrel::DeleteItem(int32_t index, uint32_t flags) {
  if (!IsValidTab(index)) return 0;
  const bool selected = index == m_nCurSel;
  RedrawOff off(this, selected && !(flags & DI_NO_REPAINT));
  // A nonzero answer refuses the deletion. It is asked before any index or record has changed, so
  // there is nothing to undo.
  if (OnPreDeleteItem(index, selected) != 0) return 0;
  // The platform tab goes; the history forgets it and closes the gap.
  m_listSelHistory.remove(index);
  // The deleted index has to be removed before the others move down, or the next tab, having taken
  // its number, would be removed as well. Deleting tab 1 turns the history 2, 1, 0 into 2, 0 and
  // then 1, 0.
  for (int32_t& h : m_listSelHistory)
    if (h > index) --h;
  if (m_nPrevSel == index) m_nPrevSel = -1;
  else if (m_nPrevSel > index) --m_nPrevSel;
  if (m_nPopupItem == index) m_nPopupItem = -1;
  else if (m_nPopupItem > index) --m_nPopupItem;
  if (m_nCurSel > index) --m_nCurSel;
  const int32_t curAfter = selected ? -1 : m_nCurSel;
  tagTabItem& item = *m_vItems[size_t(index)];
  IOstrelTabpg* current = IsValidTab(curAfter) ? GetTabpg(curAfter) : nullptr;
  const bool notCurrent = item.m_pPage != current;
  if (item.m_pPage && item.m_pPage->GetWnd() && item.m_pPage->GetWnd()->IsShown() && notCurrent)
    item.m_pPage->GetWnd()->Hide();
  m_nCurSel = curAfter;
  // The record still exists while the derived control cleans up.
  OnDeleteItem(index, (selected ? 1u : 0u) | (notCurrent ? 2u : 0u));
  // The record is taken out of the vector but lives to the end of the method, so its pages and log
  // task can still be reached.
  std::unique_ptr<tagTabItem> removed = std::move(m_vItems[size_t(index)]);
  m_vItems.erase(m_vItems.begin() + index);
  if (removed->m_pLogTask) {
    // The pages drop their pointer before the log task window is destroyed, so none is left
    // pointing at it.
    for (IOstrelTabpg* p : removed->m_vPages)
      if (p->GetWndLogTask() == removed->m_pLogTask) p->SetWndLogTask(nullptr);
    removed->m_pLogTask->DestroyWnd();
  }
  LayoutTabs();
  if (selected) {
    // With no current and no previous tab set, SelectTab neither puts the deleted tab into the
    // history nor tries to hide a page for it.
    m_nPrevSel = -1;
    m_nCurSel = -1;
    if (m_vItems.size() == 1) {
      SelectTab(0);
    } else if (!m_vItems.empty()) {
      // The tab that moved into the gap is selected, or the new last one. Deleting tab 2 of three
      // selects 1, deleting tab 0 selects the new 0; the history plays no part.
      const int32_t next = std::min(index, int32_t(m_vItems.size()) - 1);
      SelectTab(next);
      if (next == int32_t(m_vItems.size()) - 1) EnsureVisible(next);
    }
  }
  if (!(flags & DI_NO_REPAINT)) Refresh();
  return 1;
}

size_t CTabCtrlOstrel::DeleteAllItems() {
  const size_t count = m_vItems.size();
  // Going from last to first keeps the indexes still to come valid.
  for (int32_t i = int32_t(count) - 1; i >= 0; --i)
    if (IsValidTab(i)) DeleteItem(i, DI_NO_REPAINT);
  m_nPopupItem = -1;
  // What is left are tabs whose deletion OnPreDeleteItem refused. They are dropped here all the
  // same, without the OnDeleteItem hook.
  for (auto& item : m_vItems)
    if (item->m_pLogTask) item->m_pLogTask->DestroyWnd();
  m_vItems.clear();
  m_listSelHistory.clear();
  m_nCurSel = m_nPrevSel = -1;
  LayoutTabs();
  Refresh();
  return count;
}

int32_t CTabCtrlOstrel::CloseTab(int32_t index, uint32_t flags) {
  const size_t before = m_vItems.size();
  DeleteItem(index, flags);
  if (!(flags & DI_NO_REPAINT)) {
    Refresh();
    Update();
  }
  // Success is read from the number of tabs, so a refused deletion or a bad index gives -1.
  return m_vItems.size() < before ? 0 : -1;
}

// Tabs close from the highest index down, so the remaining numbers stay right, and the selected
// tab closes last, so that no page is shown just to be closed next. Closing 1, 2 and 3 with 2
// selected removes 3, then 1, then the selected tab, which is found by id at 1. Duplicates are
// dropped first.
int32_t CTabCtrlOstrel::CloseTabs(std::vector<int32_t> indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  const int64_t selID = GetTabID(m_nCurSel);
  bool closeSelected = false;
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    if (!IsValidTab(*it)) continue;
    if (*it == m_nCurSel) {
      closeSelected = true;
      continue;
    }
    CloseTab(*it, DI_NO_REPAINT);
  }
  if (closeSelected && selID >= 0) {
    const int32_t at = GetItemFromID(uint32_t(selID));
    if (at >= 0) CloseTab(at, DI_NO_REPAINT);
  }
  Refresh();
  return 0;
}

void CTabCtrlOstrel::OnCloseTab() {
  const int32_t tab = GetEffectivePopupItem();
  if (tab >= 0 && AllowClose(tab)) CloseTab(tab, 0);
}

bool CTabCtrlOstrel::OnUpdateCloseTab() {
  const int32_t tab = GetEffectivePopupItem();
  return tab >= 0 && AllowClose(tab);
}

void CTabCtrlOstrel::OnCloseTabToTheRight() {
  const int32_t tab = GetEffectivePopupItem();
  if (tab < 0) return;
  std::vector<int32_t> list;
  for (int32_t i = tab + 1; i < int32_t(m_vItems.size()); ++i) list.push_back(i);
  CloseTabs(list);
}

bool CTabCtrlOstrel::OnUpdateCloseTabToTheRight() {
  const int32_t tab = GetEffectivePopupItem();
  return m_vItems.size() >= 2 && tab >= 0 && tab != int32_t(m_vItems.size()) - 1;
}

void CTabCtrlOstrel::OnCloseTabButExplorer() {
  std::vector<int32_t> list;
  for (int32_t i = 0; i < int32_t(m_vItems.size()); ++i)
    if (!IsBrowser(i)) list.push_back(i);
  CloseTabs(list);
}

bool CTabCtrlOstrel::OnUpdateCloseTabButExplorer() {
  if (m_vItems.empty()) return false;
  return !(m_vItems.size() == 1 && IsBrowser(0));
}

void CTabCtrlOstrel::OnCloseTabOthers() {
  const int32_t tab = GetEffectivePopupItem();
  if (tab < 0) return;
  std::vector<int32_t> list;
  for (int32_t i = 0; i < int32_t(m_vItems.size()); ++i)
    if (i != tab) list.push_back(i);
  CloseTabs(list);
}

bool CTabCtrlOstrel::OnUpdateCloseTabOthers() { return m_vItems.size() >= 2 && GetEffectivePopupItem() >= 0; }

int32_t CTabCtrlOstrel::OnCloseNode(NODE* node) { return DoCloseFcdOrNode(node, nullptr); }

int32_t CTabCtrlOstrel::OnCloseFcd(const COstrelFcd* fcd) { return DoCloseFcdOrNode(nullptr, fcd); }

// A page of an open item names no facade of its own: its node's is the one.
COstrelFcd* CTabCtrlOstrel::PageFcd(const IOstrelTabpg* page) {
  if (COstrelFcd* fcd = page->GetFcd()) return fcd;
  return page->GetNode() ? page->GetNode()->GetFcd() : nullptr;
}

// The node decides if one is given, else the facade. The result counts the matching pages,
// including browser pages, which keep their tab.
int32_t CTabCtrlOstrel::DoCloseFcdOrNode(const NODE* node, const COstrelFcd* fcd) {
  if (!node && !fcd) return 0;
  int32_t handled = 0;
  const int64_t selID = GetTabID(m_nCurSel);
  std::vector<uint32_t> order;
  // The order is kept as ids, right to left with the selected tab last, because closing tabs
  // shifts the indexes.
  for (int32_t i = int32_t(m_vItems.size()) - 1; i >= 0; --i)
    if (int64_t(m_vItems[size_t(i)]->m_nID) != selID) order.push_back(m_vItems[size_t(i)]->m_nID);
  if (selID >= 0) order.push_back(uint32_t(selID));
  for (uint32_t id : order) {
    // Keeps the window painting while many tabs close.
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    // The events just processed may have closed this tab, so the id is looked up anew.
    int32_t index = GetItemFromID(id);
    if (index < 0) continue;
    // A copy is walked, since DetachTab erases from the tab's own list.
    std::vector<IOstrelTabpg*> pages = m_vItems[size_t(index)]->m_vPages;
    for (IOstrelTabpg* page : pages) {
      // Looked up again for each page: detaching the last one deletes the tab, and then the inner
      // loop has to end.
      index = GetItemFromID(id);
      if (index < 0) break;
      const bool match = node ? page->GetNode() == node : PageFcd(page) == fcd;
      if (!match) continue;
      ++handled;
      if (page->IsBrowser()) {
        if (page->GetNode() && m_pHost) m_pHost->ReplaceBrowserNA(page);
        continue;
      }
      DetachTab(index, page, nullptr);
    }
  }
  return handled;
}

// ---- selection

void CTabCtrlOstrel::PushSelection(int32_t index) {
  // The history runs from newest to oldest and names a tab once. Pushing 1 onto 2, 0, 1 gives 1,
  // 2, 0.
  if (!m_listSelHistory.empty() && m_listSelHistory.front() == index) return;
  m_listSelHistory.remove(index);
  m_listSelHistory.push_front(index);
}

int32_t CTabCtrlOstrel::OnTcnSelChanging() {
  // This has to run while m_nCurSel still names the tab being left. With a single tab there is
  // nothing to go back to, so the history is left alone and the previous selection becomes -1.
  if (m_vItems.size() > 1 && m_nCurSel >= 0) PushSelection(m_nCurSel);
  m_nPrevSel = m_vItems.size() > 1 ? m_nCurSel : -1;
  return 0;
}

void CTabCtrlOstrel::OnTcnSelChange() {
  IOstrelTabpg* page = GetTabpg(m_nCurSel);
  IOstrelTabpg* prev = GetTabpg(m_nPrevSel);
  InitPositionSize(page);
  ShowPage(page, true);
  // One page can be current in both tabs; it must then stay visible.
  if (prev && prev != page) ShowPage(prev, false);
  const tagTabItem* item = GetTabItem(m_nCurSel);
  // A page attached to several tabs uses the log task of the tab it is seen in, so the pointer is
  // set on each change.
  if (page && item && item->m_pLogTask && page->GetWndLogTask() != item->m_pLogTask)
    page->SetWndLogTask(item->m_pLogTask);
  OnShowTab(prev, page, false);
}

int32_t CTabCtrlOstrel::SelectTab(int32_t index) {
  if (!IsValidTab(index)) return -1;
  // Selecting the selected tab again scrolls it into view and leaves history and pages alone.
  if (index == m_nCurSel) {
    EnsureVisible(index);
    return index;
  }
  if (OnTcnSelChanging() != 0) return -1;
  IOstrelTabpg* before = GetTabpg(m_nCurSel);
  // The index changes between the two notifications: the first needs the old value, the second the
  // new one.
  m_nCurSel = index;
  LayoutTabs();
  EnsureVisible(index);
  OnTcnSelChange();
  if (GetTabpg(m_nCurSel) == before) Refresh();
  Refresh();
  return index;
}

int32_t CTabCtrlOstrel::SelectTab(const VIEWID& view) { return SelectTab(GetItem(tagViewType(view, false))); }

int32_t CTabCtrlOstrel::SelectTab(const IOstrelTabpg* page) { return SelectTab(GetItem(page, false)); }

int32_t CTabCtrlOstrel::SelectNextTab() {
  // There is no wrap-around: on the last tab this returns -1, as SelectPreviousTab does on the
  // first.
  if (m_vItems.size() < 2 || !OnUpdateSelectNextTab()) return -1;
  return SelectTab(m_nCurSel + 1);
}

int32_t CTabCtrlOstrel::SelectPreviousTab() {
  if (m_vItems.size() < 2 || !OnUpdateSelectPreviousTab()) return -1;
  return SelectTab(m_nCurSel - 1);
}

bool CTabCtrlOstrel::OnUpdateSelectNextTab() const { return m_nCurSel >= 0 && m_nCurSel + 1 < int32_t(m_vItems.size()); }

bool CTabCtrlOstrel::OnUpdateSelectPreviousTab() const { return m_nCurSel > 0; }

// ---- scrolling

int32_t CTabCtrlOstrel::ScrollItems(int delta) {
  if (m_nScrollUpper <= 0) return 0;
  const int pos = std::clamp(m_nScrollPos + delta, 0, m_nScrollUpper);
  if (pos == m_nScrollPos) return 0;
  m_nScrollPos = pos;
  LayoutTabs();
  Refresh();
  return 1;
}

void CTabCtrlOstrel::EnsureVisible(int32_t index) {
  if (!IsValidTab(index)) return;
  LayoutTabs();
  const int width = GetClientSize().x - GetStripReserve();
  // Each scroll lays the tabs out again, so the rectangle is read afresh. A tab wider than the
  // strip can ask for right and left in turn; the step count is what ends the loop then.
  for (int n = 0; n < m_nScrollUpper + 1; ++n) {
    const wxRect& r = m_vItems[size_t(index)]->m_rect;
    if (r.x < 0) {
      if (!ScrollItems(-1)) break;
    } else if (r.GetRight() >= width) {
      if (!ScrollItems(1)) break;
    } else {
      break;
    }
  }
}

void CTabCtrlOstrel::OnWheel(wxMouseEvent& event) {
  if (m_vItems.size() < 2) return;
  // One event scrolls one tab, however far the wheel turned.
  ScrollItems(event.GetWheelRotation() < 0 ? 1 : -1);
}

// ---- painting

void CTabCtrlOstrel::InvalidateLastActive() {
  // The set holds the tabs drawn in the last paint. Tabs may have closed since, hence the range
  // check; among the rest only animated ones are repainted.
  for (int32_t i : m_setVisible)
    if (IsValidTab(i) && m_vItems[size_t(i)]->m_bAnimating) RefreshRect(m_vItems[size_t(i)]->m_rect, false);
}

void CTabCtrlOstrel::RefreshBusyDisplay(int32_t index) {
  if (IsValidTab(index)) RefreshRect(m_vItems[size_t(index)]->m_rect, false);
}

void CTabCtrlOstrel::RefreshBusyDisplay(IOstrelTabpg* page) {
  // The list is copied because GetItems returns its shared buffer.
  for (int32_t i : std::vector<int32_t>(GetItems(page))) RefreshBusyDisplay(i);
}

wxRect CTabCtrlOstrel::GetImageRectangle(int32_t index, uint32_t imageFlags) const {
  if (!IsValidTab(index)) return {};
  const tagTabItem& item = *m_vItems[size_t(index)];
  const double f = QVWndImageScale(this);
  const int edgeX = QVGetSystemMetric(QVMetric::EdgeCx, this), edgeY = QVGetSystemMetric(QVMetric::EdgeCy, this);
  const int image = QVWndScaleImage(this, 16);
  wxRect r;
  r.x = item.m_rect.x + edgeX + int(5 * f);
  if (item.m_viewType.browser) r.x += image + int(3 * f);
  // Bit 0x100 doubles the width for an image pair, and bit 0x20 below uses the height of the tab
  // instead of the image's.
  r.width = (imageFlags & 0x100) ? 2 * image : image;
  if (imageFlags & 0x20) {
    r.y = index == m_nCurSel ? item.m_rect.y - edgeY : item.m_rect.y;
    // wxRect's bottom is the last row inside, so the edge below it is GetBottom() + 1.
    r.height = item.m_rect.GetBottom() + 1 - r.y;
  } else {
    const int top = item.m_rect.y + edgeY, bottom = item.m_rect.GetBottom() + 1 - edgeY;
    r.height = image;
    // Centred if it fits, else aligned to the bottom. A tab 28 high with an edge of 2 leaves 24
    // for an image of 16, which lands at 2 + 4 = 6.
    r.y = bottom - top >= image ? top + (bottom - top - image) / 2 : bottom - image;
  }
  return r;
}

void CTabCtrlOstrel::DrawItem(wxDC& dc, int32_t index) {
  tagTabItem& item = *m_vItems[size_t(index)];
  m_setVisible.insert(index);
  const double f = QVWndImageScale(this), s = QVWndTextScale(this);
  const bool selected = index == m_nCurSel;
  IOstrelTabpg* page = item.m_pPage;
  NODE* node = page ? page->GetNode() : nullptr;
  // Text: a name from the node keeps up with renames.
  bool pathForm = false;
  std::string sep;
  if (item.m_bLabelFromNode && node && !item.m_viewType.browser) {
    std::string name;
    node->GetDisplayName(name, 0);
    // Measured on a separate DC, as dc gets its text font further down.
    wxClientDC cdc(this);
    cdc.SetFont(GetFont());
    if (GetDefaultLabelText(cdc, name) != item.m_strText) item.m_strText = GetDefaultLabelText(cdc, name);
  }
  std::string text = LabelFor(item, &pathForm, &sep);
  // Background.
  wxRect r = item.m_rect;
  // The drop highlight is tested first, so it shows on the selected tab too.
  if (index == m_drag.m_nDropTab) {
    dc.SetBrush(wxBrush(ToColour(COstrelOption::GetHotLightColor())));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(r);
  } else if (selected) {
    dc.SetBrush(wxBrush(m_bBoldSelected ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)
                                        : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // One pixel taller than the tab, so the outline's bottom edge falls on the separator line that
    // OnPaint drew at m_nTabHeight.
    dc.DrawRectangle(r.x, r.y, r.width, r.height + 1);
  } else {
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(r.GetRight(), r.y + 3, r.GetRight(), r.GetBottom() - 2);
  }
  int left = r.x + QVGetSystemMetric(QVMetric::EdgeCx, this) + int(2 * f);
  if (item.m_nImage >= 0) {
    uint32_t imageFlags = 0;
    ImageInfo info;
    if (item.m_nImage == IMAGE_NODE && node) {
      node->GetImageInfo(info);
      imageFlags = info.getFlags();
    }
    const wxRect ir = GetImageRectangle(index, imageFlags);
    if (item.m_viewType.browser) {
      const int small = QVWndScaleImage(this, 16);
      drawImage(dc, IMAGE_BROWSER, wxPoint(ir.x - small - int(3 * f), ir.y - int(f)), true);
    }
    if (item.m_nImage == IMAGE_NODE && node)
      drawImage(dc, info, ir);
    else if (item.m_nImage != IMAGE_NODE)
      drawImage(dc, uint32_t(item.m_nImage), ir.GetTopLeft(), true);
    // Saving takes precedence over busy. The frame number advances with each paint and & 7 runs it
    // through eight images, so frame 9 shows image 1. The pending flag makes OnPaint start the
    // timer for the next step.
    if (page && page->IsSaving()) {
      drawImage(dc, m_nImageIDSave[item.m_nFrame & 7], ir.GetTopLeft(), true);
      ++item.m_nFrame;
      item.m_bAnimating = m_bAnimatePending = true;
    } else if (page && page->IsBusy()) {
      drawImage(dc, m_nImageIDBusy[item.m_nFrame & 7], ir.GetTopLeft(), true);
      ++item.m_nFrame;
      item.m_bAnimating = m_bAnimatePending = true;
    } else {
      // An idle tab starts its next animation from the first image.
      item.m_nFrame = 0;
      item.m_bAnimating = false;
    }
    left = ir.GetRight() + 1;
  }
  // The 9 before and the 8 after the text are the same paddings that LayoutTabs added to the
  // width.
  wxRect tr(left + int(9 * f), r.y, r.GetRight() - int(8 * f) - (left + int(9 * f)), r.height);
  dc.SetFont(GetTabFont(selected && m_bBoldSelected));
  wxColour colour;
  // Attention colours the text even over selection, but for the selected tab only if the control
  // asks for that.
  if (page && page->RequiresAttention() && (!selected || IsShowRequiresAttentionIfCurSel()))
    colour = ToColour(COstrelOption::Get().GetColor().GetAttentionTextColor());
  else if (selected)
    colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
  else
    colour = wxColour(66, 125, 191);
  dc.SetTextForeground(colour);
  wxString shown = wxString::FromUTF8(text);
  if (pathForm) {
    // Elided in the middle, as a path is; the separator the name came with.
    shown = wxControl::Ellipsize(shown, dc, wxELLIPSIZE_MIDDLE, std::max(0, tr.width));
    // Separators are swapped after the eliding, so the width was measured with backslashes.
    if (!sep.empty()) shown.Replace("\\", wxString::FromUTF8(sep));
  } else {
    shown = wxControl::Ellipsize(shown, dc, wxELLIPSIZE_END, std::max(0, tr.width));
  }
  dc.DrawLabel(shown, tr, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  if (index == m_drag.m_nInsertMark) {
    // The mark lies inside the tab's rectangle, so repainting that tab is enough to remove it.
    const int w = std::max(1, int(2 * s));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(m_drag.m_bInsertAfter ? r.GetRight() + 1 - w : r.x, r.y, w, r.height);
  }
}

void CTabCtrlOstrel::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  // Both are rebuilt by the DrawItem calls below; an entry left from the last paint would keep a
  // finished animation going.
  m_setVisible.clear();
  m_bAnimatePending = false;
  const wxSize client = GetClientSize();
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.DrawLine(0, m_nTabHeight, client.x, m_nTabHeight);
  {
    // Tabs end where the strip's reserve begins.
    wxDCClipper clip(dc, wxRect(0, 0, std::max(0, client.x - GetStripReserve()), client.y));
    for (size_t i = 0; i < m_vItems.size(); ++i) {
      const wxRect& r = m_vItems[i]->m_rect;
      // Tabs scrolled out of view are not drawn, so they stay out of m_setVisible and are not
      // animated.
      if (r.GetRight() < 0 || r.x >= client.x) continue;
      DrawItem(dc, int32_t(i));
    }
  }
  // The timer fires once: a paint starts it, OnTimer repaints the animated tabs, and that paint
  // starts it again if needed. The chain ends when nothing is animated and the control is not
  // active.
  if ((m_bAnimatePending || IsActive()) && !m_timerAnimate.IsRunning()) m_timerAnimate.StartOnce(200);
}

void CTabCtrlOstrel::OnTimer(wxTimerEvent& event) {
  if (event.GetId() == TIMER_DRAG_SCROLL) {
    // The timer also fires while the mouse rests, so the position is asked for rather than taken
    // from a motion event. Near either end of the row each tick scrolls one tab.
    const wxPoint pt = ScreenToClient(wxGetMousePosition());
    const int margin = QVWndScaleText(this, 50);
    if (m_drag.m_data.IsValid() && pt.y >= 0 && pt.y < m_nTabHeight && m_vItems.size() >= 2 && m_nScrollUpper > 0) {
      if (pt.x < margin) ScrollItems(-1);
      else if (pt.x > GetClientSize().x - margin) ScrollItems(1);
    } else {
      m_timerDragScroll.Stop();
    }
    return;
  }
  m_timerAnimate.Stop();
  InvalidateLastActive();
}

// ---- messages and commands

int CTabCtrlOstrel::OnTabMsg(const COstrelTabEvent& event) {
  if (event.GetMsg() == COstrelTabEvent::WM_POPUP_CLOSED) {
    // Other controls may post the same message, so only one that names this window clears the
    // popup tab.
    if (event.GetWnd() != this) return -1;
    m_nPopupItem = -1;
    return 0;
  }
  return -1;
}

void CTabCtrlOstrel::OnTabMsgEvent(COstrelTabEvent& event) {
  event.SetResult(OnTabMsg(event));
  // Not a command event: others bound to this control may still look.
  event.Skip();
}

bool CTabCtrlOstrel::OnCommand(int id) {
  if (id != ID_DISPLAY_SCHEME_CHANGED) return false;
  {
    RedrawOff off(this);
    for (size_t i = 0; i < m_vItems.size(); ++i) {
      const tagTabItem& item = *m_vItems[i];
      if (!item.m_bLabelFromNode || item.m_viewType.browser || !item.m_pPage || !item.m_pPage->GetNode()) continue;
      std::string name;
      item.m_pPage->GetNode()->GetDisplayName(name, 0);
      // Compared with the stored label, so a long name stored as the browser label differs here
      // and is refreshed even if it did not change.
      if (name != item.m_strText) RefreshLabel(int32_t(i));
    }
  }
  if (IOstrelTabpg* page = GetTabpg()) page->OnCmd(id);
  Refresh();
  return true;
}

bool CTabCtrlOstrel::OnUpdateCommand(wxUpdateUIEvent&) { return false; }

void CTabCtrlOstrel::OnMenu(wxCommandEvent& event) {
  // The control gets the command first, then the visible page; Skip lets it travel on to the
  // parents.
  if (OnCommand(event.GetId())) return;
  // Then the current page, when it is a shown window.
  IOstrelTabpg* page = GetTabpg();
  if (page && page->GetWnd() && page->GetWnd()->IsShown() && page->OnCmd(event.GetId())) return;
  event.Skip();
}

void CTabCtrlOstrel::OnUpdateUI(wxUpdateUIEvent& event) {
  if (OnUpdateCommand(event)) return;
  event.Skip();
}

// ---- options

int32_t CTabCtrlOstrel::RestoreOption(const char* key, int32_t dflt) { return COstrelOption::Get().Int(GetSection(), key, dflt); }
uint32_t CTabCtrlOstrel::RestoreOption(const char* key, uint32_t dflt) {
  // The value passes through a signed integer both ways: 4294967295 is stored as -1 and read back
  // as 4294967295.
  return uint32_t(COstrelOption::Get().Int(GetSection(), key, int32_t(dflt)));
}
bool CTabCtrlOstrel::RestoreOption(const char* key, bool dflt) { return COstrelOption::Get().RestoreSwitch(GetSection(), key, dflt); }
void CTabCtrlOstrel::SaveOption(const char* key, int32_t value) { COstrelOption::Get().SaveInt(GetSection(), key, value); }
void CTabCtrlOstrel::SaveOption(const char* key, uint32_t value) { COstrelOption::Get().SaveInt(GetSection(), key, int32_t(value)); }
void CTabCtrlOstrel::SaveOption(const char* key, bool value) { COstrelOption::Get().SaveSwitch(GetSection(), key, value); }

// ---- mouse, menus and drags

bool CTabCtrlOstrel::IsOnBackground(const wxPoint& point) {
  if (m_vItems.empty()) return false;
  const wxRect& last = m_vItems.back()->m_rect;
  // This compares with the last tab's left edge, so a point on that tab passes too; OnMouse has
  // ruled that out with HitTest before asking.
  return point.y >= last.y && point.y <= last.GetBottom() && point.x > last.x;
}

void CTabCtrlOstrel::OnMouse(wxMouseEvent& event) {
  const wxPoint pt = event.GetPosition();
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) {
    // A button pressed during a drag ends it, and OnEndDrag drops if the place allows it.
    if (m_drag.m_data.IsValid() && IsDragSource()) {
      OnEndDrag(0);
      return;
    }
    m_ptButtonDown = pt;
    m_bRightButtonDown = type == wxEVT_RIGHT_DOWN;
    const int32_t tab = HitTest(pt);
    // A right click leaves the selection alone; its menu works on the popup tab.
    if (type == wxEVT_LEFT_DOWN && tab >= 0) SelectTab(tab);
    return;
  }
  if (type == wxEVT_MOTION) {
    if (m_ptButtonDown != wxDefaultPosition && (event.LeftIsDown() || event.RightIsDown())) {
      const int slop = QVWndScaleText(this, 4);
      // The tab under the press is dragged, not the one the mouse has reached. With a slop of 4,
      // moving from x 50 to 54 is still a click and 55 starts the drag.
      const int32_t tab = HitTest(m_ptButtonDown);
      if (tab >= 0 && (std::abs(pt.x - m_ptButtonDown.x) > slop || std::abs(pt.y - m_ptButtonDown.y) > slop)) {
        // Cleared before the drag begins, so further motion does not start it again.
        m_ptButtonDown = wxDefaultPosition;
        OnBeginDrag(tab);
      }
    }
    if (m_drag.m_data.IsValid() && IsDragSource()) {
      UpdateDragCursor(OnDragOver(pt.x, pt.y));
    }
    return;
  }
  if (type == wxEVT_LEFT_UP) {
    m_ptButtonDown = wxDefaultPosition;
    if (m_drag.m_data.IsValid() && IsDragSource()) OnEndDrag(0);
    return;
  }
  if (type == wxEVT_RIGHT_UP) {
    const bool dragging = m_drag.m_data.IsValid() && IsDragSource();
    m_ptButtonDown = wxDefaultPosition;
    const int32_t tab = HitTest(pt);
    // A right drag goes on to TrackTabMenu, where PopupMenu offers the drop choices; a plain click
    // beside the tabs gets the background menu.
    if (!dragging && tab < 0 && IsOnBackground(pt)) {
      ShowBackgroundMenu(pt);
      return;
    }
    TrackTabMenu(pt);
    return;
  }
  if (type == wxEVT_MIDDLE_DOWN) {
    m_nMiddleTab = HitTest(pt);
    // Captured so that the release arrives even outside the control. The tab closes only if the
    // button comes up over the index it went down on.
    if (m_nMiddleTab >= 0 && !HasCapture()) CaptureMouse();
    return;
  }
  if (type == wxEVT_MIDDLE_UP) {
    if (HasCapture()) ReleaseMouse();
    const int32_t tab = HitTest(pt);
    if (tab >= 0 && tab == m_nMiddleTab && AllowClose(tab)) CloseTab(tab, 0);
    m_nMiddleTab = -1;
    return;
  }
  // Of the bound mouse types only the left double click gets this far.
  event.Skip();
}

void CTabCtrlOstrel::OnBeginDrag(int32_t tab) {
  // No drag starts if no drag data can be made for the tab, and then the mouse is not captured.
  if (!SetDragData(m_drag.m_data, tab)) return;
  m_drag.m_bRightButton = m_bRightButtonDown;
  SetFocus();
  if (!HasCapture()) CaptureMouse();
  if (m_vItems.size() >= 2 && m_nScrollUpper > 0) m_timerDragScroll.Start(400);
}

void CTabCtrlOstrel::OnEndDrag(uint32_t) {
  if (HasCapture()) ReleaseMouse();
  m_timerDragScroll.Stop();
  // The drop runs before the mark and m_drag are cleared, so OnDrop still finds the dragged data
  // and the insert position.
  if (m_drag.m_data.IsValid() && AllowDrop(IsDragCopy())) OnDrop(IsDragCopy());
  SetInsertMark(-1, false, -1);
  // SetInsertMark has to come first, as it repaints the tabs that m_drag still names.
  m_drag.Clear();
  SetCursor(wxNullCursor);
}

plt::WindowId CTabCtrlOstrel::GetDropWnd() const { return plt::WindowId(reinterpret_cast<uintptr_t>(this)); }

uint32_t CTabCtrlOstrel::OnDragEnter(const DragData& data, int, int) {
  // If the drag began here, m_drag already holds the data and its timer; only data from elsewhere
  // is copied.
  if (!IsDragSource()) {
    m_drag.m_data.Copy(data);
    if (m_vItems.size() >= 2 && m_nScrollUpper > 0) m_timerDragScroll.Start(400);
  }
  return 0;
}

void CTabCtrlOstrel::OnDragLeave() {
  SetInsertMark(-1, false, -1);
  // The source keeps its data, because its drag goes on outside the control and may return.
  if (!IsDragSource()) {
    m_timerDragScroll.Stop();
    m_drag.Clear();
  }
}

void CTabCtrlOstrel::SetInsertMark(int32_t tab, bool after, int32_t dropTab) {
  if (tab == m_drag.m_nInsertMark && after == m_drag.m_bInsertAfter && dropTab == m_drag.m_nDropTab) return;
  // Old and new positions are both repainted, so a mark vanishes from one tab as it appears on
  // another; -1 is ignored by RefreshBusyDisplay.
  for (int32_t i : {m_drag.m_nInsertMark, m_drag.m_nDropTab, tab, dropTab}) RefreshBusyDisplay(i);
  m_drag.m_nInsertMark = tab;
  m_drag.m_bInsertAfter = after;
  m_drag.m_nDropTab = dropTab;
}

uint32_t CTabCtrlOstrel::OnDragOver(int x, int y) {
  const wxPoint pt(x, y);
  const int32_t tab = HitTest(pt);
  const int32_t dragged = IsDragSource() ? m_drag.m_data.m_nTab : -1;
  // Within the row, a point left of all tabs marks the front and one right of them the end;
  // elsewhere there is no mark.
  if (tab < 0) {
    if (!m_vItems.empty() && y >= 0 && y < m_nTabHeight && x < m_vItems.front()->m_rect.x)
      SetInsertMark(0, false, -1);
    else if (!m_vItems.empty() && y >= 0 && y < m_nTabHeight && x > m_vItems.back()->m_rect.GetRight())
      SetInsertMark(int32_t(m_vItems.size()) - 1, true, -1);
    else
      SetInsertMark(-1, false, -1);
  } else {
    const wxRect& r = m_vItems[size_t(tab)]->m_rect;
    if (IsBrowser(tab) && tab != dragged) {
      // A foreign browser tab has three zones: the outer ones insert beside it, the middle drops
      // onto it. A tab 200 wide has a quarter of 50, which a scaled limit of 40 cuts to 40.
      const int quarter = std::min(r.width / 4, QVScaleText(this, 40));
      if (x < r.x + quarter) SetInsertMark(tab, false, -1);
      else if (x > r.GetRight() - quarter) SetInsertMark(tab, true, -1);
      else SetInsertMark(-1, false, tab);
    } else {
      // Other tabs have two halves: over a tab 100 wide starting at 0, x 49 inserts before it and
      // x 50 after it.
      SetInsertMark(tab, x >= r.x + r.width / 2, -1);
    }
  }
  return GetDropEffect(m_drag.m_data);
}

int CTabCtrlOstrel::TrackMenu(wxMenu* menu, const wxPoint& point) {
  OnMenuTracked(menu);
  if (s_nMenuChoice) {
    const int id = s_nMenuChoice;
    s_nMenuChoice = 0;
    return id;
  }
  // A dismissed menu gives wxID_NONE, turned into 0 so that callers have one value for no command.
  const int id = GetPopupMenuSelectionFromUser(*menu, point);
  return id == wxID_NONE ? 0 : id;
}

// The result is the command to run, 0 for a dismissed menu, or -1 when no tab menu was opened. A
// running drag is dealt with first and leaves nothing to run.
int CTabCtrlOstrel::PopupMenu(const wxPoint& point) {
  if (m_drag.m_data.IsValid() && IsDragSource() && !m_drag.m_bRightButton) {
    OnEndDrag(0);
    return -1;
  }
  if (m_drag.m_data.IsValid() && IsDragSource() && m_drag.m_bRightButton) {
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_DROP_MENU, 0);
    if (!menu) return -1;
    OnDragPrePopupMenu(menu.get());
    const bool copy = IsDragCopy();
    const int cmd = TrackMenu(menu.get(), point);
    if (HasCapture()) ReleaseMouse();
    m_timerDragScroll.Stop();
    // Any other answer, a dismissed menu included, cancels the drag without dropping. AllowDrop is
    // asked for the chosen action, not for the one the keys suggested.
    if ((cmd == ID_DROP_MOVE && AllowDrop(false)) || (cmd == ID_DROP_COPY && AllowDrop(true)))
      OnDrop(cmd == ID_DROP_COPY);
    (void)copy;
    SetInsertMark(-1, false, -1);
    m_drag.Clear();
    return -1;
  }
  const int32_t resID = GetMenuResourceID();
  if (resID == -1) return -1;
  int32_t tab = HitTest(point);
  wxPoint at = point;
  // Off the tabs, which includes the keyboard's (-1, -1), the selected tab is meant and the menu
  // opens near its right end.
  if (tab < 0) {
    tab = m_nCurSel;
    if (tab < 0) return -1;
    const wxRect& r = m_vItems[size_t(tab)]->m_rect;
    at = wxPoint(r.GetRight() - 2, r.y + r.height / 2);
  }
  // Set before the menu is prepared, since the command updates find their tab through
  // GetEffectivePopupItem.
  m_nPopupItem = tab;
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(resID), 0);
  if (!menu) return -1;
  SetPopupMenu(menu.get(), true);
  OnPrePopupMenu(menu.get());
  return TrackMenu(menu.get(), at);
}

bool CTabCtrlOstrel::ShowBackgroundMenu(const wxPoint& point) {
  const int32_t resID = GetBackgroundMenuResourceID();
  if (resID == -1) return false;
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(resID), 0);
  if (!menu) return false;
  SetPopupMenu(menu.get(), true);
  wxWindow* top = wxGetTopLevelParent(this);
  if (top) {
    // The top-level window learns at once which control owns the menu. The matching null event is
    // queued instead, so it is handled after the command below has run.
    CQVPopupWndEvent set(this);
    top->GetEventHandler()->ProcessEvent(set);
  }
  RunMenuCommand(TrackMenu(menu.get(), point));
  if (top) top->GetEventHandler()->QueueEvent(new CQVPopupWndEvent(nullptr));
  return true;
}

void CTabCtrlOstrel::OnContextMenu(wxContextMenuEvent& event) {
  wxPoint pt = event.GetPosition();
  if (pt == wxDefaultPosition) {
    // From the keyboard: the cursor when inside, else the selected tab.
    pt = ScreenToClient(wxGetMousePosition());
    if (!GetClientRect().Contains(pt)) pt = wxPoint(-1, -1);
  } else {
    pt = ScreenToClient(pt);
  }
  // Right button up already opened the menu for mouse clicks.
  if (event.GetPosition() != wxDefaultPosition) return;
  TrackTabMenu(pt);
}

void CTabCtrlOstrel::RunMenuCommand(int cmd) {
  // Covers both 0 for a dismissed menu and -1 for none opened.
  if (cmd <= 0) return;
  wxCommandEvent command(wxEVT_MENU, cmd);
  command.SetEventObject(this);
  GetEventHandler()->ProcessEvent(command);
}

void CTabCtrlOstrel::TrackTabMenu(const wxPoint& point) {
  // The command runs inside this call, while m_nPopupItem is still set; the messages below are
  // merely posted and take effect later.
  RunMenuCommand(PopupMenu(point));
  // The popup tab lasts until the menu's command has run.
  PostTabMsg(this, COstrelTabEvent(COstrelTabEvent::WM_POPUP_CLOSED, static_cast<wxWindow*>(this)));
  if (wxWindow* top = wxGetTopLevelParent(this)) top->GetEventHandler()->QueueEvent(new CQVPopupWndEvent(nullptr));
}
