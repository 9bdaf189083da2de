/*
 * Lays out, paints and drives a two-column list of label and value rows under category headings
 * that fold, with the caller's own controls placed over the cells. Changes of structure or
 * visibility go through Recalc, which gives the shown rows their logical rectangles, sets the
 * scroll range and moves the hosted windows. OnDraw paints the text cells from those rectangles
 * and records where the texts lie, for the tooltips. Callback texts are polled on idle, and a
 * one-shot timer repeats the refresh while a job runs. OnInitWnd fills the measures that layout
 * and drawing rely on.
 */
#include "qvcomu/controls/qvwndpropertygrid.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <algorithm>

#include "platform/profile.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvoptionevent.h"
#include "qvcomu/helpers/qvfittext.h"
#include "qvcomu/helpers/qvwndscale.h"

// What GetItem hands out for an unknown id, so that it can return a reference. IsShowItem and
// IsItemEnabled recognise it by its address, not by its contents.
const CQVWndPropertyGrid::Item CQVWndPropertyGrid::INVALID_ITEM{};

namespace {

wxColour GridSysColour(wxSystemColour c) { return wxSystemSettings::GetColour(c); }

// A text drawn in a rectangle with platform text-drawing flags: one line,
// centred vertically, cut with an ellipsis as the flags ask, clipped.
void GridDrawCellText(wxDC& dc, const wxString& text, const wxRect& rect, uint32_t format) {
  // Also covers a column squeezed to nothing, for which there is nothing to measure or clip.
  if (rect.width <= 0 || rect.height <= 0) return;
  wxString shown = text;
  // Ellipsize and DrawLabel both take a newline as the start of another line; with spaces instead,
  // the text stays on one line.
  shown.Replace("\n", " ");
  // PATH_ELLIPSIS wins when several flags are set and cuts the middle, so both ends of a path stay
  // readable; the other two cut the end. With none of them the text keeps its length and the
  // clipper below cuts it at the rectangle.
  if (format & (qvdt::PATH_ELLIPSIS | qvdt::WORD_ELLIPSIS | qvdt::END_ELLIPSIS)) {
    const wxEllipsizeMode mode = (format & qvdt::PATH_ELLIPSIS) ? wxELLIPSIZE_MIDDLE : wxELLIPSIZE_END;
    shown = wxControl::Ellipsize(shown, dc, mode, rect.width, wxELLIPSIZE_FLAGS_NONE);
  }
  int align = wxALIGN_CENTER_VERTICAL;
  if (format & qvdt::CENTER) align |= wxALIGN_CENTER_HORIZONTAL;
  else if (format & qvdt::RIGHT) align |= wxALIGN_RIGHT;
  wxDCClipper clip(dc, rect);
  dc.DrawLabel(shown, rect, align);
}

// Lines of the text that fit the width, broken between words.
std::vector<wxString> GridWrapWords(wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  for (const wxString& para : wxSplit(text, '\n', '\0')) {
    wxString line;
    for (const wxString& word : wxSplit(para, ' ', '\0')) {
      const wxString tried = line.empty() ? word : line + " " + word;
      // A word is taken onto an empty line whatever its width, so one that is too long stands
      // alone and runs over the width. With room for 10 equal characters, "one two three four"
      // gives "one two" and "three four", as "one two three" would need 13.
      if (!line.empty() && dc.GetTextExtent(tried).x > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
    }
    // Ends each paragraph, so an empty one yields an empty line and keeps its gap in the text.
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

CQVWndPropertyGrid::CQVWndPropertyGrid() : m_timerJob(this, TIMER_JOB) {
  // wxAutoBufferedPaintDC in OnPaint requires this style; OnDraw fills the whole clip itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CQVWndPropertyGrid::OnPaint, this);
  Bind(wxEVT_SIZE, &CQVWndPropertyGrid::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CQVWndPropertyGrid::OnMouseDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CQVWndPropertyGrid::OnMouseDown, this);
  Bind(wxEVT_MOTION, &CQVWndPropertyGrid::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &CQVWndPropertyGrid::OnMouseUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CQVWndPropertyGrid::OnCaptureLost, this);
  Bind(wxEVT_CHAR_HOOK, &CQVWndPropertyGrid::OnCharHook, this);
  Bind(wxEVT_IDLE, &CQVWndPropertyGrid::OnIdle, this);
  Bind(wxEVT_SHOW, &CQVWndPropertyGrid::OnShow, this);
  Bind(wxEVT_TIMER, &CQVWndPropertyGrid::OnTimer, this, TIMER_JOB);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &CQVWndPropertyGrid::OnScrollPage, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CQVWndPropertyGrid::OnScrollPage, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CQVWndPropertyGrid::OnScrollThumb, this);
  Bind(QVEVT_CB_DESIRED_HEIGHT, &CQVWndPropertyGrid::OnDesiredHeight, this);
  Bind(QVEVT_CB_EDIT_END, &CQVWndPropertyGrid::OnEditEndEvent, this);
  Bind(QVEVT_INHERIT_FORMAT, &CQVWndPropertyGrid::OnInheritFormat, this);
}

CQVWndPropertyGrid::~CQVWndPropertyGrid() {
  // Stopped first, so that no tick arrives while the rest is taken apart.
  m_timerJob.Stop();
  // A text still being edited is committed while the hosted windows are registered and the
  // edit-end handler is bound; both are undone below.
  if (GetHandle()) AcceptText();
  // The hosted windows are the owner's: they only lose the grid's handlers.
  while (!m_mapWnd.empty()) UnregisterWnd(m_mapWnd.begin()->first);
  // Children that the toolkit destroys after this find no grid to tell.
  Unbind(QVEVT_CB_DESIRED_HEIGHT, &CQVWndPropertyGrid::OnDesiredHeight, this);
  Unbind(QVEVT_CB_EDIT_END, &CQVWndPropertyGrid::OnEditEndEvent, this);
  Unbind(QVEVT_INHERIT_FORMAT, &CQVWndPropertyGrid::OnInheritFormat, this);
}

void CQVWndPropertyGrid::OnInitWnd() {
  // The measures come first, because the scroll rate is taken from the row height.
  initDim();
  // Horizontal scrolling is off, so a device x equals a logical x; IsOnDivider and the divider
  // drag rely on that. One vertical scroll unit is one item height.
  SetScrollRate(0, std::max(1, m_dim.m_nItemHeight));
  SetVirtualSize(0, 0);
  m_brWindow = wxBrush(GridSysColour(wxSYS_COLOUR_WINDOW));
  wxToolTip::Enable(true);
}

// --- dimensions

void CQVWndPropertyGrid::initDim() {
  auto t = [this](double n) { return QVWndScaleText(this, n); };
  m_dim.m_nMsgTop = t(6);
  m_dim.m_nTextInsetLeft = m_dim.m_nTextInsetRight = t(2);
  m_dim.m_nLabelWidth = t(GetBaseDefaultLabelWidth());
  std::string key;
  if (*GetKey(key)) {
    // 0 and -1 both count as nothing stored, 0 being also the answer for a missing entry. The
    // profile holds the unscaled width, as OnLabelWidthChanged converts it before writing, so t()
    // fits it to the present DPI.
    const int stored = plt::AppProfile().GetInt(key, REG_CX_LABEL, 0);
    if (stored != 0 && stored != -1) m_dim.m_nLabelWidth = t(stored);
  }
  const int cell = CQVFontPool::Get().GetDefaultFontCellHeight(this);
  // Headings and items share one height, the larger of the font cell and the normal image plus 4
  // scaled pixels. A cell of 16 with an image of 16 gives max(16, 4 + 16) = 20.
  m_dim.m_nItemHeight = m_dim.m_nCategoryHeight =
      std::max(cell, QVWndScaleImage(this, 4) + QVWndScaleImage(this, CQVDpiInfo::m_czImage[IMG_NORMAL][1]));
  m_dim.m_nMinLabelWidth = t(8);
  m_dim.m_nLeftMargin = m_dim.m_nMinValueWidth = t(14);
  m_dim.m_nColumnGap = m_dim.m_nRowGap = t(1);
  m_dim.m_nBoxLeft = 0;
  m_dim.m_nBoxTop = t(1);
  m_dim.m_nBoxWidth = m_dim.m_nBoxHeight = t(9);
  m_dim.m_nSignLength = t(5);
  m_dim.m_nSignAlong = t(2);
  m_dim.m_nSignAcross = t(4);
  m_dim.m_nDividerTolerance = t(4);
  // A width below the minimum becomes half of what the margin and gap leave: a client width of 215
  // with margin 14 and gap 1 gives 100. With a client width of 0 the half is negative and the
  // minimum is used.
  if (m_dim.m_nLabelWidth < m_dim.m_nMinLabelWidth) {
    const int half = (GetClientSize().x - m_dim.m_nLeftMargin - m_dim.m_nColumnGap) / 2;
    m_dim.m_nLabelWidth = half < 0 ? m_dim.m_nMinLabelWidth : half;
  }
}

// --- keys and the profile

const char* CQVWndPropertyGrid::GetKey(std::string& out) const {
  std::string cls, type;
  GetClassKey(cls);
  GetClassType(type);
  // With either part missing the key is empty, and callers test its first character to skip the
  // profile. The returned pointer points into out, so it lasts only as long as the caller keeps
  // that string unchanged.
  out = !cls.empty() && !type.empty() ? cls + KEY_SEP + type : std::string();
  return out.c_str();
}

const char* CQVWndPropertyGrid::GetCatKey(std::string& out, const Category& category) const {
  std::string key;
  GetKey(key);
  // A category without a name has no key, so its expansion is neither saved nor restored. That
  // holds for those added with a title alone or with a callback.
  out = !key.empty() && !category.m_strName.empty() ? key + KEY_SEP + category.m_strName : std::string();
  return out.c_str();
}

void CQVWndPropertyGrid::GetNAMessage(std::string& text, wxColour& background) const {
  // An empty text makes OnDraw leave the message out when no category is shown.
  text.clear();
  background = GridSysColour(wxSYS_COLOUR_WINDOW);
}

void CQVWndPropertyGrid::SaveExpand(const Category& category) {
  std::string key;
  if (*GetCatKey(key, category)) plt::AppProfile().WriteInt(key, REG_EXPAND, category.m_bExpanded ? 1 : 0);
}

void CQVWndPropertyGrid::RestoreExpand(Category& category) {
  std::string key;
  // A missing entry reads as 1, so a named category starts expanded until a fold has been saved.
  if (*GetCatKey(key, category)) category.m_bExpanded = plt::AppProfile().GetInt(key, REG_EXPAND, 1) != 0;
}

void CQVWndPropertyGrid::OnLabelWidthChanged(int width) {
  std::string key;
  if (*GetKey(key)) plt::AppProfile().WriteInt(key, REG_CX_LABEL, QVWndScaleTextToBase(this, width));
}

// --- look-ups

CQVWndPropertyGrid::Category* CQVWndPropertyGrid::GetCat(uint32_t id) {
  // The id is the index into m_vCategories. Categories are only appended here, so ids stay valid,
  // but a pointer does not: the next category added may move the vector.
  return id < m_vCategories.size() ? &m_vCategories[id] : nullptr;
}

const CQVWndPropertyGrid::Category* CQVWndPropertyGrid::GetCategory(uint32_t id) const {
  return id < m_vCategories.size() ? &m_vCategories[id] : nullptr;
}

// Turns an item id into its present position through m_vItemPos, then into the item. A negative
// entry marks a deleted item and gives null, as an unknown id does. The pointer and pos hold until
// the next insert or delete in that category.
CQVWndPropertyGrid::Item* CQVWndPropertyGrid::GetItemPtr(uint32_t categoryId, uint32_t itemId, int* pos) {
  Category* category = GetCat(categoryId);
  if (!category || itemId >= category->m_vItemPos.size()) return nullptr;
  const int at = category->m_vItemPos[itemId];
  if (at < 0) return nullptr;
  if (pos) *pos = at;
  return &category->m_vItems[size_t(at)];
}

const CQVWndPropertyGrid::Item& CQVWndPropertyGrid::GetItem(uint32_t categoryId, uint32_t itemId) const {
  const Item* item = const_cast<CQVWndPropertyGrid*>(this)->GetItemPtr(categoryId, itemId);
  return item ? *item : INVALID_ITEM;
}

// --- categories

uint32_t CQVWndPropertyGrid::AddCategoryCore(Category&& category, const CatOption& option) {
  category.m_bShow = option.IsShow();
  category.m_bTitle = option.IsTitle();
  category.m_nFormat = option.m_nFormat;
  RestoreExpand(category);
  // Taken before the push_back, so it is the height of the existing categories, which is where the
  // new heading starts.
  category.m_nTop = LayoutHeight();
  const auto id = uint32_t(m_vCategories.size());
  const bool shown = category.m_bShow;
  m_vCategories.push_back(std::move(category));
  // Before the window exists the category is only stored; there is no client width to lay it out
  // in.
  if (shown && GetHandle()) {
    Recalc(id, 0, false);
    Refresh();
  }
  return id;
}

uint32_t CQVWndPropertyGrid::AddCategory(const char* name, const char* title, const ImageInfo& image,
                                         const CatOption& option) {
  Category category;
  category.m_strName = name ? name : "";
  category.m_strTitle = title ? title : "";
  category.m_image = image;
  return AddCategoryCore(std::move(category), option);
}

uint32_t CQVWndPropertyGrid::AddCategory(const char* name, const char* title, uint32_t imageId,
                                         const CatOption& option) {
  return AddCategory(name, title, ImageInfo(imageId, 0), option);
}

uint32_t CQVWndPropertyGrid::AddCategory(const char* title, const ImageInfo& image, const CatOption& option) {
  return AddCategory(nullptr, title, image, option);
}

uint32_t CQVWndPropertyGrid::AddCategory(const char* title, uint32_t imageId, const CatOption& option) {
  return AddCategory(nullptr, title, ImageInfo(imageId, 0), option);
}

uint32_t CQVWndPropertyGrid::AddCategory(const char* title, int imageId, const CatOption& option) {
  return AddCategory(title, uint32_t(imageId), option);
}

uint32_t CQVWndPropertyGrid::AddCategory(const char* title, const uint32_t* imageIds, uint32_t imageFlags,
                                         const CatOption& option) {
  return AddCategory(nullptr, title, imageIds ? ImageInfo(imageIds, imageFlags) : ImageInfo(), option);
}

uint32_t CQVWndPropertyGrid::AddCategory(TextCallBack title, uint32_t imageId, const CatOption& option) {
  Category category;
  category.m_pType = &CATEGORYTYPE::TextCallBack;
  category.m_fnTitle = std::move(title);
  category.m_image = ImageInfo(imageId, 0);
  // Asks for the title once now, so m_strTitle holds an answer that the idle poll can compare
  // with. The id put into m_setCallBackCats below is what makes the poll include this category.
  CategoryTitle(category);
  const uint32_t id = AddCategoryCore(std::move(category), option);
  m_setCallBackCats.insert(id);
  return id;
}

uint32_t CQVWndPropertyGrid::AddCategory(TitleImageCallBack title, const CatOption& option) {
  Category category;
  category.m_pType = &CATEGORYTYPE::TextCallBack;
  category.m_fnTitleImage = std::move(title);
  CategoryTitle(category);
  const uint32_t id = AddCategoryCore(std::move(category), option);
  m_setCallBackCats.insert(id);
  return id;
}

// Returns -1 for an unknown id. A title that comes from a callback is left alone, but the image is
// replaced in either case, so the overload without an image clears it. The row is repainted only
// when something differs and the category is shown.
int CQVWndPropertyGrid::RenameCategory(uint32_t id, const char* title, const ImageInfo& image) {
  Category* category = GetCat(id);
  if (!category) return -1;
  bool changed = category->m_image != image;
  if (category->GetType() == CATEGORYTYPE::Text) {
    const std::string text = title ? title : "";
    changed = changed || text != category->m_strTitle;
    category->m_strTitle = text;
  }
  category->m_image = image;
  if (changed && category->m_bShow) RefreshCategoryRow(*category);
  return 0;
}

int CQVWndPropertyGrid::RenameCategory(uint32_t id, const char* title) { return RenameCategory(id, title, ImageInfo()); }

int CQVWndPropertyGrid::RenameCategory(uint32_t id, const char* title, uint32_t imageId) {
  return RenameCategory(id, title, ImageInfo(imageId, 0));
}

int CQVWndPropertyGrid::RenameCategory(uint32_t id, const char* title, const uint32_t* imageIds,
                                       uint32_t imageFlags) {
  return RenameCategory(id, title, imageIds ? ImageInfo(imageIds, imageFlags) : ImageInfo());
}

bool CQVWndPropertyGrid::SomeItemShow(uint32_t id, bool ignoreCategory) const {
  const Category* category = GetCategory(id);
  // ignoreCategory is for callers that are deciding whether the category itself should be visible;
  // its present state must not sway the answer.
  if (!category || (!ignoreCategory && !category->m_bShow)) return false;
  return std::any_of(category->m_vItems.begin(), category->m_vItems.end(), [](const Item& i) { return i.m_bShow; });
}

bool CQVWndPropertyGrid::OneItemShow(uint32_t id) const {
  const Category* category = GetCategory(id);
  if (!category) return false;
  return std::count_if(category->m_vItems.begin(), category->m_vItems.end(),
                       [](const Item& i) { return i.m_bShow; }) == 1;
}

void CQVWndPropertyGrid::ShowCategory(uint32_t id, bool show, uint32_t flags) {
  Category* category = GetCat(id);
  if (!category) return;
  // With SIF_FOLLOW_ITEMS a request to show becomes a request to hide when none of the items is
  // shown, so no bare heading appears.
  if (show && (flags & SIF_FOLLOW_ITEMS) && !SomeItemShow(id, true)) show = false;
  if (category->m_bShow == show) return;
  auto itemWindows = [&](bool on) {
    // The windows of a folded category are hidden already and have to stay so.
    if (!category->m_bExpanded) return;
    for (const Item& item : category->m_vItems)
      if (item.m_bShow) ShowItemWindows(item, on);
  };
  if (show) {
    category->m_bShow = true;
    // The layout runs before the windows are shown, so they appear at their new places. When
    // hiding, the windows go first: Recalc skips a hidden category and would leave them standing
    // over other rows.
    Recalc(id, 0, true);
    itemWindows(true);
  } else {
    itemWindows(false);
    category->m_bShow = false;
    Recalc(id, 0, true);
  }
  Refresh();
}

void CQVWndPropertyGrid::EnableCategory(uint32_t id, bool enable) {
  Category* category = GetCat(id);
  if (!category || category->m_bEnabled == enable) return;
  category->m_bEnabled = enable;
  for (const Item& item : category->m_vItems) {
    if (item.m_bKeepEnabled) continue;
    // The item's own m_bEnabled is not changed, so enabling the category again brings back each
    // item's state. An item disabled through EnableItem stays disabled.
    EnableItemWindows(item, enable && item.m_bEnabled);
    RefreshCell(item.m_label);
    RefreshCell(item.m_value);
  }
}

bool CQVWndPropertyGrid::ToggleExpand(uint32_t id) {
  Category* category = GetCat(id);
  if (!category) return false;
  // There is nothing to fold, so neither the state nor the profile entry changes.
  if (category->m_vItems.empty()) return category->m_bExpanded;
  category->m_bExpanded = !category->m_bExpanded;
  auto itemWindows = [&](bool on) {
    for (const Item& item : category->m_vItems)
      if (item.m_bShow && category->m_bShow) ShowItemWindows(item, on);
  };
  // Folding hides the windows before the layout and unfolding shows them after it, in the same
  // order as in ShowCategory.
  if (!category->m_bExpanded) itemWindows(false);
  Recalc(id, 0, true);
  if (category->m_bExpanded) itemWindows(true);
  SaveExpand(*category);
  Refresh();
  return category->m_bExpanded;
}

// --- items

uint32_t CQVWndPropertyGrid::InsertItemCore(uint32_t categoryId, Cell&& label, Cell&& value, uint32_t flags,
                                            uint32_t before) {
  Category* category = GetCat(categoryId);
  if (!category) return NONE;
  int at = -1;
  // before is an item id, not a position. An id that has no item in this category, such as NONE,
  // appends.
  const size_t pos = GetItemPtr(categoryId, before, &at) ? size_t(at) : category->m_vItems.size();
  uint32_t id;
  // Ids of deleted items are used again, the last freed first. Delete id 1 from items 0, 1, 2 and
  // m_vItemPos is {0, -1, 1}; an item appended now gets id 1 at position 2, giving {0, 2, 1}.
  if (!category->m_vFreeIDs.empty()) {
    id = category->m_vFreeIDs.back();
    category->m_vFreeIDs.pop_back();
  } else {
    id = uint32_t(category->m_vItemPos.size());
    category->m_vItemPos.push_back(-1);
  }
  Item item;
  item.m_label = std::move(label);
  item.m_value = std::move(value);
  item.m_bShow = (flags & IIF_SHOW) != 0;
  item.m_bKeepEnabled = (flags & IIF_KEEP_ENABLED) != 0;
  item.m_nID = id;
  for (wxWindow* wnd : item.m_label.m_vWnd) RegisterWnd(wnd, WND_LABEL);
  for (wxWindow* wnd : item.m_value.m_vWnd) RegisterWnd(wnd, WND_VALUE);
  // Only the windows are disabled; item.m_bEnabled stays as it is, so that EnableCategory can turn
  // them on later.
  if (!category->m_bEnabled && !item.m_bKeepEnabled) EnableItemWindows(item, false);
  // Callback texts are fetched once here, so the idle poll has an earlier text to compare with.
  // CellText does not change the text of a cell of another type.
  if (item.m_label.GetType() == CELLTYPE::TextCallBack || item.m_value.GetType() == CELLTYPE::TextCallBack) {
    m_setCallBackItems.insert({categoryId, id});
    CellText(item.m_label);
    CellText(item.m_value);
  }
  category->m_vItems.insert(category->m_vItems.begin() + long(pos), std::move(item));
  // The items from pos on have moved by one place, so their entries are rewritten together with
  // that of the new item.
  RenumberItems(*category, pos);
  const Item& inserted = category->m_vItems[pos];
  if (inserted.m_bShow && category->m_bShow && category->m_bExpanded) {
    // Rows above pos keep their rectangles, so the layout starts at the new one.
    Recalc(categoryId, uint32_t(pos), true);
    ShowItemWindows(inserted, true);
    Refresh();
  } else {
    // The caller's window may be visible already. In a hidden or folded row it has no valid place,
    // so it is hidden.
    ShowItemWindows(inserted, false);
  }
  // Has to come last, since EnableItem looks the item up by its id.
  if (flags & IIF_DISABLED) EnableItem(categoryId, id, false);
  return id;
}

namespace {
CQVWndPropertyGrid::Cell GridTextCell(const char* text, uint32_t format = CQVWndPropertyGrid::FORMAT_DEFAULT) {
  CQVWndPropertyGrid::Cell cell;
  cell.m_strText = text ? text : "";
  cell.m_nFormat = format;
  return cell;
}
CQVWndPropertyGrid::Cell GridWndCell(std::vector<wxWindow*> windows) {
  CQVWndPropertyGrid::Cell cell;
  cell.m_pType = &CELLTYPE::Wnd;
  // Null windows are dropped. If none is left, the cell turns into an empty text cell, which also
  // makes DrawItem paint the text of the other cell grey.
  windows.erase(std::remove(windows.begin(), windows.end(), nullptr), windows.end());
  cell.m_vWnd = std::move(windows);
  if (cell.m_vWnd.empty()) cell.m_pType = &CELLTYPE::Text;
  return cell;
}
CQVWndPropertyGrid::Cell GridCallBackCell(CQVWndPropertyGrid::TextCallBack fn) {
  CQVWndPropertyGrid::Cell cell;
  cell.m_pType = &CELLTYPE::TextCallBack;
  cell.m_fnCallBack = std::move(fn);
  return cell;
}
}  // namespace

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, uint32_t flags,
                                        uint32_t valueFormat) {
  return InsertItemCore(categoryId, GridTextCell(label), GridTextCell("", valueFormat), flags, NONE);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, wxWindow* value, uint32_t flags,
                                        uint32_t before) {
  return InsertItemCore(categoryId, GridTextCell(label), GridWndCell({value}), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, wxWindow& value, uint32_t flags,
                                        uint32_t before) {
  return InsertItem(categoryId, label, &value, flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, wxWindow& first, wxWindow& second,
                                        uint32_t flags, uint32_t before) {
  return InsertItemCore(categoryId, GridTextCell(label), GridWndCell({&first, &second}), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, wxWindow& first, wxWindow& second,
                                        wxWindow& third, uint32_t flags, uint32_t before) {
  return InsertItemCore(categoryId, GridTextCell(label), GridWndCell({&first, &second, &third}), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, const std::vector<wxWindow*>& values,
                                        uint32_t flags, uint32_t before) {
  return InsertItemCore(categoryId, GridTextCell(label), GridWndCell(values), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, const char* value, uint32_t flags,
                                        uint32_t valueFormat, uint32_t before) {
  return InsertItemCore(categoryId, GridTextCell(label), GridTextCell(value, valueFormat), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, wxWindow* labelWnd, wxWindow* valueWnd, uint32_t flags,
                                        uint32_t before) {
  return InsertItemCore(categoryId, GridWndCell({labelWnd}), GridWndCell({valueWnd}), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, const char* label, TextCallBack value, uint32_t flags,
                                        uint32_t before) {
  return InsertItemCore(categoryId, GridTextCell(label), GridCallBackCell(std::move(value)), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, TextCallBack label, wxWindow* value, uint32_t flags,
                                        uint32_t before) {
  return InsertItemCore(categoryId, GridCallBackCell(std::move(label)), GridWndCell({value}), flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, TextCallBack label, wxWindow& value, uint32_t flags,
                                        uint32_t before) {
  return InsertItem(categoryId, std::move(label), &value, flags, before);
}

uint32_t CQVWndPropertyGrid::InsertItem(uint32_t categoryId, TextCallBack label, wxWindow& first, wxWindow& second,
                                        uint32_t flags, uint32_t before) {
  return InsertItemCore(categoryId, GridCallBackCell(std::move(label)), GridWndCell({&first, &second}), flags, before);
}

void CQVWndPropertyGrid::RenumberItems(Category& category, size_t from) {
  // Items before from have kept their places, so only the tail is rewritten.
  for (size_t i = from; i < category.m_vItems.size(); ++i) category.m_vItemPos[category.m_vItems[i].m_nID] = int(i);
}

bool CQVWndPropertyGrid::IsFocusIn(const Item& item, int kind) const {
  const wxWindow* focus = wxWindow::FindFocus();
  if (!focus) return false;
  const std::vector<wxWindow*>& windows = kind == WND_LABEL ? item.m_label.m_vWnd : item.m_value.m_vWnd;
  // Climbs from the focused window through its parents, because the focus may lie in a child, such
  // as the edit field of a box.
  for (const wxWindow* wnd : windows)
    for (const wxWindow* w = focus; w; w = w->GetParent())
      if (w == wnd) return true;
  return false;
}

void CQVWndPropertyGrid::DeleteItem(uint32_t categoryId, uint32_t item, uint32_t count, uint32_t flags) {
  Category* category = GetCat(categoryId);
  if (!category) return;
  size_t first;
  // NONE starts at the first item, whatever the flags say. With DIF_POSITION item is a position,
  // otherwise an id.
  if (item == NONE) {
    first = 0;
  } else if (flags & DIF_POSITION) {
    first = item;
  } else {
    int at = -1;
    if (!GetItemPtr(categoryId, item, &at)) return;
    first = size_t(at);
  }
  if (first >= category->m_vItems.size()) return;
  // count may be larger than what is left; uint32_t(-1) deletes up to the end.
  const size_t last = std::min(category->m_vItems.size(), first + count);
  int focusKind = 0;
  for (size_t i = first; i < last; ++i) {
    const Item& gone = category->m_vItems[i];
    // Asked before the windows are hidden, since hiding a window can take the focus away from it.
    if (IsFocusIn(gone, WND_LABEL)) focusKind = WND_LABEL;
    else if (IsFocusIn(gone, WND_VALUE)) focusKind = WND_VALUE;
    ShowItemWindows(gone, false);
    // The hosted windows are only hidden and released, not destroyed.
    for (wxWindow* wnd : gone.m_label.m_vWnd) UnregisterWnd(wnd);
    for (wxWindow* wnd : gone.m_value.m_vWnd) UnregisterWnd(wnd);
    m_setCallBackItems.erase({categoryId, gone.m_nID});
    // The id is unknown from here on and free for the next insert. Callers have to drop it, as it
    // may soon name another item.
    category->m_vItemPos[gone.m_nID] = -1;
    category->m_vFreeIDs.push_back(gone.m_nID);
  }
  category->m_vItems.erase(category->m_vItems.begin() + long(first), category->m_vItems.begin() + long(last));
  RenumberItems(*category, first);
  // A heading with no shown item left goes as well, unless DIF_KEEP_CATEGORY asks for it to stay.
  if (!(flags & DIF_KEEP_CATEGORY) && category->m_bShow && !SomeItemShow(categoryId, true))
    ShowCategory(categoryId, false);
  Recalc(categoryId, 0, true);
  if (focusKind) {
    // The focus goes to the next shown item that hosts a window.
    for (size_t i = first; i < category->m_vItems.size(); ++i) {
      const Item& next = category->m_vItems[i];
      if (!next.m_bShow || (next.m_label.m_vWnd.empty() && next.m_value.m_vWnd.empty())) continue;
      wxWindow* to;
      // Focus that was in a label goes to the first label window of the next item, focus from a
      // value to its last value window. If that cell hosts no window, the other cell of the same
      // item is used.
      if (focusKind == WND_LABEL)
        to = !next.m_label.m_vWnd.empty() ? next.m_label.m_vWnd.front() : next.m_value.m_vWnd.back();
      else
        to = !next.m_value.m_vWnd.empty() ? next.m_value.m_vWnd.back() : next.m_label.m_vWnd.front();
      to->SetFocus();
      break;
    }
  }
  Refresh();
}

void CQVWndPropertyGrid::DeleteItem(uint32_t categoryId) { DeleteItem(categoryId, NONE, uint32_t(-1), 0); }

int CQVWndPropertyGrid::RenameItem(uint32_t categoryId, uint32_t itemId, const char* label) {
  Item* item = GetItemPtr(categoryId, itemId);
  // A label that comes from a callback cannot be renamed, as the next poll would replace the text;
  // that and an unknown id give -1.
  if (!item || item->m_label.GetType() == CELLTYPE::TextCallBack) return -1;
  const wxString text = wxString::FromUTF8(label ? label : "");
  if (item->m_label.GetType() == CELLTYPE::Wnd) {
    for (wxWindow* wnd : item->m_label.m_vWnd) wnd->SetLabel(text);
  } else {
    item->m_label.m_strText = label ? label : "";
  }
  if (item->m_bShow) RefreshCell(item->m_label);
  return 0;
}

void CQVWndPropertyGrid::SetVal(uint32_t categoryId, uint32_t itemId, const char* value) {
  Item* item = GetItemPtr(categoryId, itemId);
  // A value from a callback is left alone for the same reason as in RenameItem. In a cell with
  // several windows only the first takes the text, the same one that CellText reads.
  if (!item || item->m_value.GetType() == CELLTYPE::TextCallBack) return;
  const wxString text = wxString::FromUTF8(value ? value : "");
  if (item->m_value.GetType() == CELLTYPE::Wnd) {
    wxWindow* wnd = item->m_value.m_vWnd.front();
    if (auto* combo = dynamic_cast<CQVComboBox*>(wnd)) {
      combo->SetValue(text);
      // The text was set by code, not typed, so the modified mark is removed. Otherwise Escape
      // would take it for an edit to undo.
      if (wxTextCtrl* edit = combo->GetTextCtrl()) edit->DiscardEdits();
    } else if (auto* edit = dynamic_cast<wxTextCtrl*>(wnd)) {
      // ChangeValue, unlike SetValue, sends no text event, so this does not look like typing.
      edit->ChangeValue(text);
    } else {
      wnd->SetLabel(text);
    }
    // This is the text that Escape brings back from now on.
    m_mapEditRestore[wnd] = text;
  } else {
    item->m_value.m_strText = value ? value : "";
  }
  if (item->m_bShow) RefreshCell(item->m_value);
}

void CQVWndPropertyGrid::RefreshLabel(uint32_t categoryId, uint32_t itemId) {
  Item* item = GetItemPtr(categoryId, itemId);
  if (!item || !item->m_bShow) return;
  for (wxWindow* wnd : item->m_label.m_vWnd) wnd->Refresh();
  RefreshCell(item->m_label);
}

int CQVWndPropertyGrid::ShowItem(uint32_t categoryId, uint32_t itemId, bool show, uint32_t flags) {
  Category* category = GetCat(categoryId);
  int pos = -1;
  Item* item = GetItemPtr(categoryId, itemId, &pos);
  if (!item || item->m_bShow == show) return 0;
  // With SIF_FOLLOW_ITEMS an item in a hidden category only records its new state: the category
  // stays hidden and the result is 0, although m_bShow has changed. Without the flag, showing an
  // item brings its category back.
  if ((flags & SIF_FOLLOW_ITEMS) && !category->m_bShow) {
    item->m_bShow = show;
    return 0;
  }
  item->m_bShow = show;
  bool categoryChanged = false;
  // Hiding the last shown item hides the heading with it, so an empty category takes no space.
  if (!show && category->m_bShow && !SomeItemShow(categoryId, true)) {
    category->m_bShow = false;
    categoryChanged = true;
  } else if (show && !category->m_bShow) {
    category->m_bShow = true;
    categoryChanged = true;
  }
  // When the heading comes or goes, all rows of the category move, so the layout starts at its
  // first item; otherwise the rows above pos can stay.
  if (categoryChanged) Recalc(categoryId, 0, true);
  else Recalc(categoryId, uint32_t(pos), true);
  if (category->m_bExpanded) ShowItemWindows(*item, show && category->m_bShow);
  Refresh();
  return 1;
}

bool CQVWndPropertyGrid::IsShowItem(uint32_t categoryId, uint32_t itemId) const {
  const Category* category = GetCategory(categoryId);
  const Item& item = GetItem(categoryId, itemId);
  // Folding does not count here: an item in a folded category is still reported as shown.
  return category && category->m_bShow && &item != &INVALID_ITEM && item.m_bShow;
}

void CQVWndPropertyGrid::EnableItem(uint32_t categoryId, uint32_t itemId, bool enable) {
  Item* item = GetItemPtr(categoryId, itemId);
  if (!item || item->m_bEnabled == enable) return;
  item->m_bEnabled = enable;
  EnableItemWindows(*item, enable);
  for (const Cell* cell : {&item->m_label, &item->m_value})
    for (wxWindow* wnd : cell->m_vWnd) {
      // The pair repaints the window at once, without waiting for the next paint event.
      wnd->Refresh();
      wnd->Update();
    }
  RefreshCell(item->m_label);
  RefreshCell(item->m_value);
}

bool CQVWndPropertyGrid::IsItemEnabled(uint32_t categoryId, uint32_t itemId) const {
  const Category* category = GetCategory(categoryId);
  const Item& item = GetItem(categoryId, itemId);
  // Both switches must be on. m_bKeepEnabled is not looked at, so such an item in a disabled
  // category is reported as disabled even though its windows were left enabled.
  return category && category->m_bEnabled && &item != &INVALID_ITEM && item.m_bEnabled;
}

// --- hosted windows

void CQVWndPropertyGrid::RegisterWnd(wxWindow* wnd, int kind) {
  if (!wnd) return;
  m_mapWnd[wnd] = kind;
  // Hosted windows sit on the window colour, as the cells do.
  wnd->SetBackgroundColour(GridSysColour(wxSYS_COLOUR_WINDOW));
  wnd->Bind(wxEVT_MOTION, &CQVWndPropertyGrid::OnHostedMotion, this);
  wnd->Bind(wxEVT_DESTROY, &CQVWndPropertyGrid::OnHostedDestroy, this);
  if (auto* combo = dynamic_cast<CQVComboBox*>(wnd)) {
    if (wxTextCtrl* edit = combo->GetTextCtrl()) {
      // Mouse events do not climb to the parent window, so the edit field inside a box needs a
      // binding of its own for the tooltips.
      edit->Bind(wxEVT_MOTION, &CQVWndPropertyGrid::OnHostedMotion, this);
      edit->Bind(wxEVT_SET_FOCUS, &CQVWndPropertyGrid::OnHostedFocus, this);
    }
  }
  // The text that Escape restores until an edit is accepted or SetVal is called. For a box the
  // next line replaces the label with its value.
  m_mapEditRestore[wnd] = wnd->GetLabel();
  if (auto* combo = dynamic_cast<CQVComboBox*>(wnd)) m_mapEditRestore[wnd] = combo->GetValue();
}

void CQVWndPropertyGrid::UnregisterWnd(wxWindow* wnd) {
  // The entry is erased first, so a second call for the same window ends here, and the loop in the
  // destructor comes to an end because each call shrinks the map.
  if (m_mapWnd.erase(wnd) == 0) return;
  m_mapEditRestore.erase(wnd);
  wnd->Unbind(wxEVT_MOTION, &CQVWndPropertyGrid::OnHostedMotion, this);
  wnd->Unbind(wxEVT_DESTROY, &CQVWndPropertyGrid::OnHostedDestroy, this);
  if (auto* combo = dynamic_cast<CQVComboBox*>(wnd)) {
    if (wxTextCtrl* edit = combo->GetTextCtrl()) {
      edit->Unbind(wxEVT_MOTION, &CQVWndPropertyGrid::OnHostedMotion, this);
      edit->Unbind(wxEVT_SET_FOCUS, &CQVWndPropertyGrid::OnHostedFocus, this);
    }
  }
}

void CQVWndPropertyGrid::OnHostedDestroy(wxWindowDestroyEvent& event) {
  event.Skip();
  // The owner destroyed a window it still hosts here: the grid forgets it.
  auto* wnd = dynamic_cast<wxWindow*>(event.GetEventObject());
  // Destroy events climb from child windows, for example from the edit field of a box; those for
  // windows not hosted here are ignored.
  if (!wnd || !m_mapWnd.count(wnd)) return;
  // Nothing is unbound, because the handlers disappear with the window. The pointer is removed
  // from the maps and from each cell, so that no later layout or paint uses it.
  m_mapWnd.erase(wnd);
  m_mapEditRestore.erase(wnd);
  for (Category& category : m_vCategories)
    for (Item& item : category.m_vItems)
      for (Cell* cell : {&item.m_label, &item.m_value})
        cell->m_vWnd.erase(std::remove(cell->m_vWnd.begin(), cell->m_vWnd.end(), wnd), cell->m_vWnd.end());
}

void CQVWndPropertyGrid::OnHostedFocus(wxFocusEvent& event) {
  event.Skip();
  // What the box holds when editing starts is what Escape brings back.
  auto* edit = dynamic_cast<wxWindow*>(event.GetEventObject());
  // A box left with unfinished typing and entered again is still modified. Its restore text is
  // then kept, so Escape goes back to the last committed value and not to the half-typed one.
  if (auto* combo = edit ? dynamic_cast<CQVComboBox*>(edit->GetParent()) : nullptr)
    if (!combo->GetTextCtrl()->IsModified()) m_mapEditRestore[combo] = combo->GetValue();
}

void CQVWndPropertyGrid::ShowItemWindows(const Item& item, bool show) {
  for (const Cell* cell : {&item.m_label, &item.m_value})
    for (wxWindow* wnd : cell->m_vWnd) wnd->Show(show);
}

void CQVWndPropertyGrid::EnableItemWindows(const Item& item, bool enable) {
  for (const Cell* cell : {&item.m_label, &item.m_value})
    for (wxWindow* wnd : cell->m_vWnd) wnd->Enable(enable);
}

void CQVWndPropertyGrid::MoveWindow(wxWindow* wnd, const wxRect& rect, bool repaintWindows) {
  auto* combo = dynamic_cast<CQVComboBox*>(wnd);
  const bool editable = combo && combo->IsEditable();
  long from = 0, to = 0;
  // The selection in the edit field is read before the resize and set again after it, so that a
  // layout pass does not disturb someone typing.
  if (editable) combo->GetSelection(&from, &to);
  // Frozen only for a visible, editable box, so that the steps of its resize are not painted one
  // by one.
  const bool freeze = repaintWindows && editable && wnd->IsShown();
  if (freeze) wnd->Freeze();
  wnd->SetSize(rect);
  if (freeze) wnd->Thaw();
  if (editable) combo->SetSelection(from, to);
  if (repaintWindows) {
    wnd->Refresh();
    wnd->Update();
  }
}

void CQVWndPropertyGrid::MoveWindows(const Item& item, bool repaintWindows) {
  for (wxWindow* wnd : item.m_label.m_vWnd) MoveWindow(wnd, ToDevice(item.m_label.m_rect), repaintWindows);
  const std::vector<wxWindow*>& values = item.m_value.m_vWnd;
  if (values.empty()) return;
  const wxRect cell = ToDevice(item.m_value.m_rect);
  const int n = int(values.size()), gap = m_dim.m_nColumnGap;
  // The windows share the cell evenly with a gap between them. A cell of 100 with three windows
  // and a gap of 1 gives (100 - 2) / 3 = 32 each, at offsets 0, 33 and 66; the 2 pixels lost in
  // the division stay free on the right.
  const int width = (cell.width - (n - 1) * gap) / n;
  int x = cell.x;
  for (wxWindow* wnd : values) {
    MoveWindow(wnd, wxRect(x, cell.y, std::max(0, width), cell.height), repaintWindows);
    x += width + gap;
  }
}

// --- layout

int CQVWndPropertyGrid::GetY(uint32_t categoryPos) const {
  // Sums the heights above a category in logical coordinates, leaving out hidden categories and
  // the items of folded ones. With rows of 20 and a gap of 1, a first category with two shown
  // items takes 3 * 21 = 63, so the second starts at 63.
  int y = 0;
  for (uint32_t c = 0; c < categoryPos && c < m_vCategories.size(); ++c) {
    const Category& category = m_vCategories[c];
    if (!category.m_bShow) continue;
    y += m_dim.m_nCategoryHeight + m_dim.m_nRowGap;
    if (!category.m_bExpanded) continue;
    for (const Item& item : category.m_vItems)
      if (item.m_bShow) y += m_dim.m_nItemHeight + m_dim.m_nRowGap;
  }
  return y;
}

int CQVWndPropertyGrid::GetY(uint32_t categoryPos, uint32_t itemPos) const {
  if (categoryPos >= m_vCategories.size()) return GetY(categoryPos);
  const Category& category = m_vCategories[categoryPos];
  // Counts the item rows even if the category is folded; callers that care check m_bExpanded
  // themselves.
  int y = GetY(categoryPos) + m_dim.m_nCategoryHeight + m_dim.m_nRowGap;
  for (uint32_t i = 0; i < itemPos && i < category.m_vItems.size(); ++i)
    if (category.m_vItems[i].m_bShow) y += m_dim.m_nItemHeight + m_dim.m_nRowGap;
  return y;
}

// One past the last index makes GetY add up all the categories, with the gap after the last row
// included.
int CQVWndPropertyGrid::LayoutHeight() const { return GetY(uint32_t(m_vCategories.size())); }

void CQVWndPropertyGrid::Recalc(uint32_t fromCategory, uint32_t fromItem, bool repaintWindows) {
  Recalc(fromCategory, fromItem, GetClientSize().x, repaintWindows);
}

// Places the rows from fromItem of fromCategory onwards, and everything in later categories.
// Earlier rows keep their rectangles, so callers that change the column widths have to start at 0,
// 0.
void CQVWndPropertyGrid::Recalc(uint32_t fromCategory, uint32_t fromItem, int width, bool repaintWindows) {
  // Without any width there is no sensible place for a cell: the scroll range is cleared and the
  // old rectangles stay.
  if (width <= 0) {
    SetVirtualSize(0, 0);
    return;
  }
  const int available = width - m_dim.m_nLeftMargin - m_dim.m_nColumnGap;
  int valueWidth = available - m_dim.m_nLabelWidth;
  // The value column keeps its minimum at the cost of the label. Width 100, margin 14, gap 1 and
  // label 80 leave 85 - 80 = 5 for the value; with a minimum of 14 the label becomes 71 and the
  // value runs from 86 to 100. The new label width is not written to the profile.
  if (valueWidth < m_dim.m_nMinValueWidth) {
    valueWidth = m_dim.m_nMinValueWidth;
    m_dim.m_nLabelWidth = std::max(0, available - m_dim.m_nMinValueWidth);
  }
  const int valueLeft = m_dim.m_nLeftMargin + m_dim.m_nLabelWidth + m_dim.m_nColumnGap;
  std::vector<const Item*> withWindows;
  int y = GetY(fromCategory);
  for (uint32_t c = fromCategory; c < m_vCategories.size(); ++c) {
    Category& category = m_vCategories[c];
    if (!category.m_bShow) continue;
    category.m_nTop = y;
    y += m_dim.m_nCategoryHeight + m_dim.m_nRowGap;
    if (!category.m_bExpanded) continue;
    for (uint32_t i = 0; i < category.m_vItems.size(); ++i) {
      Item& item = category.m_vItems[i];
      if (!item.m_bShow) continue;
      // Earlier rows of the first category are not touched, but y still moves past them.
      if (c > fromCategory || i >= fromItem) {
        item.m_label.m_rect = wxRect(m_dim.m_nLeftMargin, y, m_dim.m_nLabelWidth, m_dim.m_nItemHeight);
        item.m_value.m_rect = wxRect(valueLeft, y, valueWidth, m_dim.m_nItemHeight);
        if (!item.m_label.m_vWnd.empty() || !item.m_value.m_vWnd.empty()) withWindows.push_back(&item);
      }
      y += m_dim.m_nItemHeight + m_dim.m_nRowGap;
    }
  }
  // Set before the windows are moved, because a shorter range can change the scroll position, and
  // MoveWindows turns logical places into device places with it.
  SetVirtualSize(0, LayoutHeight());
  for (const Item* item : withWindows) MoveWindows(*item, repaintWindows);
}

// The height at which the shown rows fit without scrolling, up to the bottom of the last shown
// row, plus extraItems more rows. With items of 20 and a gap of 1, two extra items add 42.
int CQVWndPropertyGrid::GetCalculatedHeight(unsigned extraItems) const {
  const Category* last = nullptr;
  uint32_t lastPos = 0;
  for (uint32_t c = 0; c < m_vCategories.size(); ++c)
    if (m_vCategories[c].m_bShow) {
      last = &m_vCategories[c];
      lastPos = c;
    }
  if (!last) return 0;
  const int extra = int(extraItems) * (m_dim.m_nItemHeight + m_dim.m_nRowGap);
  if (last->m_bExpanded)
    for (size_t i = last->m_vItems.size(); i-- > 0;)
      if (last->m_vItems[i].m_bShow) return GetY(lastPos, uint32_t(i)) + m_dim.m_nItemHeight + extra;
  // The last category is folded or has no shown item, so room for one item row is added below its
  // heading.
  return GetY(lastPos) + m_dim.m_nCategoryHeight + m_dim.m_nItemHeight + extra;
}

void CQVWndPropertyGrid::SetLabelWidth(int width) {
  // A width that does not fit is ignored, not clamped, here and in the check of the value column
  // below. An accepted one is not stored in the profile; only a drag of the divider does that.
  if (width < m_dim.m_nMinLabelWidth) return;
  int client = GetClientSize().x;
  if (client <= 0) client = m_dim.m_nLabelWidth + m_dim.m_nMinValueWidth + m_dim.m_nColumnGap + width;
  if (client - m_dim.m_nLeftMargin - m_dim.m_nColumnGap - width < m_dim.m_nMinValueWidth) return;
  m_dim.m_nLabelWidth = width;
  Recalc(0, 0, true);
  Refresh();
}

// --- coordinates and redraws

wxRect CQVWndPropertyGrid::ToDevice(const wxRect& logical) const {
  // Cell rectangles are kept unscrolled; window positions and invalidated areas need the scroll
  // offset taken off. The size is the same in both.
  return wxRect(CalcScrolledPosition(logical.GetPosition()), logical.GetSize());
}

void CQVWndPropertyGrid::RefreshLogical(const wxRect& logical) {
  if (GetHandle() && !logical.IsEmpty()) RefreshRect(ToDevice(logical), false);
}

void CQVWndPropertyGrid::RefreshCell(const Cell& cell) {
  // A cell with hosted windows has no text of its own to repaint; the windows paint themselves.
  if (cell.GetType() != CELLTYPE::Wnd) RefreshLogical(cell.m_rect);
}

void CQVWndPropertyGrid::RefreshCategoryRow(const Category& category) {
  RefreshLogical(wxRect(0, category.m_nTop, GetClientSize().x, m_dim.m_nCategoryHeight));
}

// Returns the current text of a cell. A callback is asked each time and its answer kept in
// m_strText, a null answer as an empty text; a cell with windows gives the text of its first one,
// without storing it.
std::string CQVWndPropertyGrid::CellText(Cell& cell) {
  if (cell.GetType() == CELLTYPE::TextCallBack && cell.m_fnCallBack) {
    std::string text;
    const char* answer = cell.m_fnCallBack(text);
    // The answer may point into the local text, so it is copied before that goes out of scope.
    cell.m_strText = answer ? answer : "";
  } else if (cell.GetType() == CELLTYPE::Wnd && !cell.m_vWnd.empty()) {
    wxWindow* wnd = cell.m_vWnd.front();
    if (auto* combo = dynamic_cast<CQVComboBox*>(wnd)) return combo->GetValue().utf8_string();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(wnd)) return edit->GetValue().utf8_string();
    return wnd->GetLabel().utf8_string();
  }
  return cell.m_strText;
}

std::string CQVWndPropertyGrid::CategoryTitle(Category& category) {
  // A fixed title is returned as stored. Otherwise the callback is asked and its answer stored, so
  // a caller that wants to notice a change must copy the old title first, as OnIdleUpdateUI does.
  if (category.GetType() != CATEGORYTYPE::TextCallBack) return category.m_strTitle;
  std::string title;
  const char* answer = nullptr;
  if (category.m_fnTitleImage) {
    // The callback starts from the present image id and may change it; the result is stored
    // without flags.
    uint32_t image = category.m_image.getImageID();
    answer = category.m_fnTitleImage(title, image);
    category.m_image = ImageInfo(image, 0);
  } else if (category.m_fnTitle) {
    answer = category.m_fnTitle(title);
  }
  category.m_strTitle = answer ? answer : "";
  return category.m_strTitle;
}

// --- drawing

void CQVWndPropertyGrid::OnPaint(wxPaintEvent&) {
  // The dc is made before the empty check, because on Windows a paint event handled without one
  // keeps coming back.
  wxAutoBufferedPaintDC dc(this);
  DoPrepareDC(dc);
  const wxRect update = GetUpdateRegion().GetBox();
  if (update.IsEmpty()) return;
  // The update region is in device coordinates, while DoPrepareDC has set the dc to logical ones;
  // the clip has to match the rectangles that Recalc stored.
  const wxRect clip(CalcUnscrolledPosition(update.GetPosition()), update.GetSize());
  OnDraw(dc, clip);
}

void CQVWndPropertyGrid::OnDraw(wxDC& dc, const wxRect& clip) {
  if (const wxFont* font = GetFont(); font && font->IsOk()) dc.SetFont(*font);
  dc.SetPen(*wxTRANSPARENT_PEN);
  // This colour remains visible in the left margin and in the gaps between the cells, as DrawItem
  // fills only the cells themselves.
  dc.SetBrush(wxBrush(GetBkgndColor()));
  dc.DrawRectangle(clip);
  // What lies in the painted part is recorded afresh; the rest stays.
  std::erase_if(m_vHitText, [&](const auto& hit) { return clip.Intersects(hit.first); });
  std::erase_if(m_mapHitCell, [&](const auto& hit) { return clip.Intersects(hit.second.first); });
  bool anyShown = false;
  for (uint32_t c = 0; c < m_vCategories.size(); ++c) {
    Category& category = m_vCategories[c];
    if (!category.m_bShow) continue;
    anyShown = true;
    if (clip.Contains(0, category.m_nTop) || clip.Contains(100, category.m_nTop + m_dim.m_nCategoryHeight) ||
        clip.Intersects(wxRect(0, category.m_nTop, GetClientSize().x, m_dim.m_nCategoryHeight)))
      DrawCategory(dc, c, true);
    if (!category.m_bExpanded) continue;
    for (uint32_t i = 0; i < category.m_vItems.size(); ++i) {
      Item& item = category.m_vItems[i];
      if (!item.m_bShow) continue;
      const wxRect row(0, item.m_label.m_rect.y, GetClientSize().x, m_dim.m_nItemHeight);
      if (!clip.Intersects(row)) continue;
      for (bool label : {true, false}) {
        Cell& cell = label ? item.m_label : item.m_value;
        if (cell.GetType() == CELLTYPE::Wnd) {
          // A shown item in an expanded category must have its windows visible. ShowItem, when it
          // brings a category back, shows only the windows of its own item; those of the others
          // appear here.
          for (wxWindow* wnd : cell.m_vWnd)
            if (!wnd->IsShown()) wnd->Show();
        } else {
          DrawItem(dc, c, i, label, true);
        }
      }
    }
  }
  if (anyShown) {
    const int bottom = LayoutHeight();
    // GetBottom is the last row inside the clip, hence the + 1 in the height: a clip ending at 199
    // with a layout height of 150 fills the 50 rows from 150 to 199.
    if (clip.GetBottom() >= bottom) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(GridSysColour(wxSYS_COLOUR_WINDOW)));
      dc.DrawRectangle(wxRect(clip.x, bottom, clip.width, clip.GetBottom() + 1 - bottom));
    }
  } else {
    std::string text;
    wxColour background;
    // Only asked for when no category is shown.
    GetNAMessage(text, background);
    if (!text.empty()) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(background));
      dc.DrawRectangle(clip);
      dc.SetTextForeground(GridSysColour(wxSYS_COLOUR_GRAYTEXT));
      const wxRect area(clip.x, clip.y + m_dim.m_nMsgTop, clip.width, std::max(0, clip.height - m_dim.m_nMsgTop));
      const std::vector<wxString> lines = GridWrapWords(dc, wxString::FromUTF8(text), area.width);
      int y = area.y;
      for (const wxString& line : lines) {
        const wxSize size = dc.GetTextExtent(line);
        dc.DrawText(line, area.x + (area.width - size.x) / 2, y);
        y += dc.GetCharHeight();
      }
    }
  }
  // Painting keeps the job timer going: a paint while the job is active starts the next round if
  // none is pending.
  StartJobTimer();
}

void CQVWndPropertyGrid::DrawCategory(wxDC& dc, uint32_t pos, bool fill) {
  Category& category = m_vCategories[pos];
  const int width = GetClientSize().x;
  const wxRect row(0, category.m_nTop, width, m_dim.m_nCategoryHeight);
  if (fill) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBkgndColor()));
    dc.DrawRectangle(row);
  }
  const int left = m_dim.m_nLeftMargin + m_dim.m_nTextInsetLeft;
  // The width may fall below zero in a very narrow window and is held at 0, for which
  // GridDrawCellText draws nothing.
  wxRect text(left, row.y, std::max(0, width - m_dim.m_nTextInsetRight - left), row.height);
  const std::string title = CategoryTitle(category);
  if (category.m_image.hasImage()) {
    const int imageCx = QVWndScaleImage(this, CQVDpiInfo::m_czImage[IMG_NORMAL][0]);
    drawImage(dc, category.m_image, wxRect(text.x, row.y, imageCx, row.height));
    // The title moves right by the image width and two scaled spaces, 16 + 2 + 4 = 22 for an image
    // of 16 at normal scale, and its width shrinks by as much.
    const int shift = imageCx + QVWndScaleImage(this, 2) + QVWndScaleImage(this, 4);
    text.x += shift;
    text.width = std::max(0, text.width - shift);
  }
  dc.SetTextForeground(GridSysColour(wxSYS_COLOUR_WINDOWTEXT));
  const uint32_t format =
      category.m_nFormat == CatOption::FORMAT_NONE ? (qvdt::WORD_ELLIPSIS | qvdt::NOPREFIX) : category.m_nFormat;
  GridDrawCellText(dc, wxString::FromUTF8(title), text, format);
  if (!category.m_bTitle) DrawCategoryBox(dc, category);
  // Remembers where the title was drawn, without the image, so that a tooltip can be offered for
  // it; -1 stands for no item.
  m_vHitText.push_back({text, tagHit{&RECTTYPE::Cat, int(pos), -1}});
  m_mapHitCell[HitKey(RECTTYPE::Cat.GetID(), int(pos), -1)] = {row, text};
}

wxRect CQVWndPropertyGrid::GetCategoryBoxRect(const Category& category) const {
  // Centres the box in the heading and then raises it by m_nBoxTop, unless the gap is too small
  // for that. With height 20, box 9 and m_nBoxTop 1 the gap is 5 and the box starts 4 below the
  // top of the row.
  const int gap = (m_dim.m_nCategoryHeight - m_dim.m_nBoxHeight) / 2;
  const int top = category.m_nTop + gap - (gap > m_dim.m_nBoxTop ? m_dim.m_nBoxTop : 0);
  return wxRect(m_dim.m_nBoxLeft, top, m_dim.m_nBoxWidth, m_dim.m_nBoxHeight);
}

void CQVWndPropertyGrid::DrawCategoryBox(wxDC& dc, const Category& category) {
  const wxRect box = GetCategoryBoxRect(category);
  dc.SetPen(wxPen(GridSysColour(wxSYS_COLOUR_GRAYTEXT), 1));
  dc.SetBrush(wxBrush(GetBkgndColor()));
  dc.DrawRectangle(box);
  dc.SetPen(wxPen(GridSysColour(wxSYS_COLOUR_WINDOWTEXT), 1));
  const int along = m_dim.m_nSignAlong, across = m_dim.m_nSignAcross, length = m_dim.m_nSignLength;
  // The last point of a line is not drawn. In a box of 9 with along 2, across 4 and length 5 the
  // stroke covers pixels 2 to 6 on row 4, which is the exact middle.
  dc.DrawLine(box.x + along, box.y + across, box.x + along + length, box.y + across);
  // A folded category gets the upright stroke too, which turns the minus into a plus.
  if (!category.m_bExpanded) dc.DrawLine(box.x + across, box.y + along, box.x + across, box.y + along + length);
}

void CQVWndPropertyGrid::DrawItem(wxDC& dc, uint32_t catPos, uint32_t itemPos, bool label, bool fill) {
  if (!IsShown()) return;
  Category& category = m_vCategories[catPos];
  Item& item = category.m_vItems[itemPos];
  if (!item.m_bShow) return;
  Cell& cell = label ? item.m_label : item.m_value;
  const Cell& other = label ? item.m_value : item.m_label;
  if (fill) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GridSysColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(cell.m_rect);
  }
  // Items whose other cell is a text only inform: they are grey.
  const bool live = category.m_bEnabled && item.m_bEnabled && other.GetType() == CELLTYPE::Wnd;
  dc.SetTextForeground(GridSysColour(live ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT));
  // A value starts twice as far in as a label.
  const int inset = label ? m_dim.m_nTextInsetLeft : 2 * m_dim.m_nTextInsetLeft;
  const wxRect text(cell.m_rect.x + inset, cell.m_rect.y, std::max(0, cell.m_rect.width - inset), cell.m_rect.height);
  const uint32_t format = cell.m_nFormat == FORMAT_DEFAULT ? qvdt::NOPREFIX : cell.m_nFormat;
  // CellText asks a callback again here, so the paint shows its latest answer even if no idle poll
  // has run since.
  GridDrawCellText(dc, wxString::FromUTF8(CellText(cell)), text, format);
  const RECTTYPE& type = label ? RECTTYPE::Label : RECTTYPE::Val;
  // Both records hold positions, not ids, so they match the rows only as they were last painted;
  // OnTTNeedText therefore checks the positions again.
  m_vHitText.push_back({text, tagHit{&type, int(catPos), int(itemPos)}});
  m_mapHitCell[HitKey(type.GetID(), int(catPos), int(itemPos))] = {cell.m_rect, text};
}

// --- editing

CQVComboBox* CQVWndPropertyGrid::FocusedCombo() const {
  // The toolkit names either the box or its edit field as focused.
  wxWindow* focus = wxWindow::FindFocus();
  if (!focus) return nullptr;
  auto* combo = dynamic_cast<CQVComboBox*>(focus);
  if (!combo) {
    combo = dynamic_cast<CQVComboBox*>(focus->GetParent());
    // The focused window may be some other child of a box; only its edit field counts.
    if (combo && combo->GetTextCtrl() != focus) combo = nullptr;
  }
  // The box has to be a direct child of this grid and to have an edit field, so callers may use
  // GetTextCtrl without a check.
  return combo && combo->GetParent() == this && combo->GetTextCtrl() ? combo : nullptr;
}

long CQVWndPropertyGrid::AcceptText() {
  CQVComboBox* combo = FocusedCombo();
  // 0 also when no box of this grid has the focus, so there was nothing to commit.
  return combo ? combo->AcceptText() : 0;
}

void CQVWndPropertyGrid::MapEditEnd() { m_bEditEndMapped = true; }

void CQVWndPropertyGrid::OnEditEndEvent(CQVComboEditEndEvent& event) {
  // Until MapEditEnd has been called the event is left without a result from this grid.
  if (!m_bEditEndMapped) return;
  // A negative result means the text was not accepted: the restore text and the modified mark then
  // stay, so Escape can still undo the edit.
  const long result = OnEditEnd(event.GetComboBox(), event.GetKey());
  event.SetResult(int(result));
  // An accepted text is what Escape brings back from now on, and it is
  // committed: leaving the box afterwards commits nothing more.
  if (result >= 0)
    if (auto* combo = dynamic_cast<CQVComboBox*>(event.GetComboBox())) {
      m_mapEditRestore[combo] = combo->GetValue();
      if (wxTextCtrl* edit = combo->GetTextCtrl()) edit->DiscardEdits();
    }
}

void CQVWndPropertyGrid::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    // Escape in a changed box puts its text back; else it goes on (to the
    // dialog, which it may close).
    CQVComboBox* combo = FocusedCombo();
    if (combo && m_mapWnd.count(combo) && combo->GetTextCtrl()->IsModified()) {
      auto it = m_mapEditRestore.find(combo);
      combo->SetValue(it != m_mapEditRestore.end() ? it->second : wxString());
      // The box now holds its committed text, so it must not count as modified; a second Escape
      // then passes on.
      combo->GetTextCtrl()->DiscardEdits();
      combo->GetTextCtrl()->SelectAll();
      // Returns without Skip, which uses up the key.
      return;
    }
  }
  event.Skip();
}

// Makes the boxes as tall as a row, so that they fill their cells.
void CQVWndPropertyGrid::OnDesiredHeight(CQVDesiredHeightEvent& event) { event.SetHeight(m_dim.m_nItemHeight); }

void CQVWndPropertyGrid::OnInheritFormat(wxEvent&) { UpdateInfo(); }

// --- mouse

bool CQVWndPropertyGrid::IsOnDivider(int x) const {
  const int divider = m_dim.m_nLeftMargin + m_dim.m_nLabelWidth;
  // The divider can be grabbed a little to either side: margin 14, label 100 and tolerance 4
  // accept x from 110 to 118.
  return x >= divider - m_dim.m_nDividerTolerance && x <= divider + m_dim.m_nDividerTolerance;
}

void CQVWndPropertyGrid::OnMouseDown(wxMouseEvent& event) {
  // A quick second press may come as a double click alone: on the divider
  // it starts a drag all the same.
  if (IsOnDivider(event.GetX())) {
    SetCursor(QVDividerCursor());
    m_bDividerDrag = true;
    // With the mouse captured, the moves and the release arrive here even when the pointer leaves
    // the grid or passes over a hosted window.
    CaptureMouse();
    return;
  }
  // Headings are stored in logical coordinates, so the scroll offset is added before comparing.
  const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  for (uint32_t c = 0; c < m_vCategories.size(); ++c) {
    const Category& category = m_vCategories[c];
    if (!category.m_bShow) continue;
    if (at.y >= category.m_nTop && at.y < category.m_nTop + m_dim.m_nCategoryHeight) {
      // A press anywhere on the heading folds or unfolds it, not just on the box. The divider is
      // tested first, so a press near it drags even on a heading.
      ToggleExpand(c);
      return;
    }
  }
  event.Skip();
}

void CQVWndPropertyGrid::OnMouseMove(wxMouseEvent& event) {
  const int x = event.GetX();
  if (m_bDividerDrag) {
    // A pointer outside the limits is ignored and the label keeps its last width. With client
    // width 300, margin 14 and minimums of 8 and 14, x counts from 22 to 286.
    if (x >= m_dim.m_nLeftMargin + m_dim.m_nMinLabelWidth && GetClientSize().x - m_dim.m_nMinValueWidth >= x) {
      m_dim.m_nLabelWidth = x - m_dim.m_nLeftMargin;
      Recalc(0, 0, true);
      Refresh();
    }
    return;
  }
  SetCursor(IsOnDivider(x) ? QVDividerCursor() : wxNullCursor);
  UpdateToolTip(event.GetPosition());
  event.Skip();
}

void CQVWndPropertyGrid::OnMouseUp(wxMouseEvent& event) {
  if (!m_bDividerDrag) {
    event.Skip();
    return;
  }
  m_bDividerDrag = false;
  if (HasCapture()) ReleaseMouse();
  // Stored once at the end of the drag, not with each move.
  OnLabelWidthChanged(m_dim.m_nLabelWidth);
}

void CQVWndPropertyGrid::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The capture is gone already, so it is not released here. The width reached so far is kept and
  // stored, as after a normal release.
  if (!m_bDividerDrag) return;
  m_bDividerDrag = false;
  OnLabelWidthChanged(m_dim.m_nLabelWidth);
}

wxCursor CQVWndPropertyGrid::QVDividerCursor() const {
  // The library's divider cursor is the toolkit's west-east sizing cursor.
  return wxCursor(wxCURSOR_SIZEWE);
}

// --- tooltips

CQVWndPropertyGrid::tagTool CQVWndPropertyGrid::OnToolHitTest(const wxPoint& point) const {
  const wxPoint at = CalcUnscrolledPosition(point);
  for (const auto& [rect, hit] : m_vHitText) {
    if (!rect.Contains(at)) continue;
    tagTool tool;
    // Packs the hit into one number: the category in the low 8 bits, the type in the next 8, the
    // item in the upper 16. Category 2, type id 1 and item 5 give 0x00050102; the item -1 of a
    // heading becomes 0xFFFF.
    tool.m_nID = (uint32_t(hit.m_nCategory) & 0xFF) | ((hit.m_pType->GetID() & 0xFF) << 8) |
                 ((uint32_t(hit.m_nItem) & 0xFFFF) << 16);
    tool.m_rect = rect;
    return tool;
  }
  return tagTool{};
}

bool CQVWndPropertyGrid::OnTTNeedText(uint32_t toolId, std::string& text) {
  text.clear();
  const int catPos = int(toolId & 0xFF);
  const uint32_t type = (toolId >> 8) & 0xFF;
  const uint32_t itemBits = toolId >> 16;
  // Undoes the packing of OnToolHitTest, where 0xFFFF stood for -1, a heading.
  const int itemPos = itemBits == 0xFFFF ? -1 : int(itemBits);
  if (type >= 3 || size_t(catPos) >= m_vCategories.size()) return false;
  auto it = m_mapHitCell.find(HitKey(type, catPos, itemPos));
  if (it == m_mapHitCell.end()) return false;
  Category& category = m_vCategories[size_t(catPos)];
  std::string full;
  if (type == RECTTYPE::Cat.GetID()) {
    full = CategoryTitle(category);
  } else {
    // Items may have been deleted since the last paint, so the recorded position is checked before
    // it is used.
    if (itemPos < 0 || size_t(itemPos) >= category.m_vItems.size()) return false;
    Item& item = category.m_vItems[size_t(itemPos)];
    full = CellText(type == RECTTYPE::Label.GetID() ? item.m_label : item.m_value);
  }
  wxSize size;
  GetTextExtent(full.c_str(), size, nullptr);
  // A tip is given only for a text wider than the space it was drawn in; one that can be read in
  // full needs none.
  if (full.empty() || size.x <= it->second.second.width) return false;
  text = full;
  return true;
}

bool CQVWndPropertyGrid::OnTTNeedText(wxWindow* hosted, std::string& text) {
  text.clear();
  if (!hosted || !m_mapWnd.count(hosted)) return false;
  if (dynamic_cast<CQVComboBox*>(hosted) || dynamic_cast<wxTextCtrl*>(hosted))
    return QVClippedControlText(hosted, this, text);
  const wxString full = hosted->GetLabel();
  if (full.empty()) return false;
  int width = 0, height = 0;
  hosted->GetTextExtent(full, &width, &height);
  // As for the cells, a label that fits its window gets no tip.
  if (width <= hosted->GetClientSize().x) return false;
  text = full.utf8_string();
  return true;
}

void CQVWndPropertyGrid::ShowTip(wxWindow* wnd, const std::string& text) {
  if (text.empty()) {
    wnd->UnsetToolTip();
    return;
  }
  // Long texts are not wrapped, and the tip stays while the pointer does.
#ifdef __WXMSW__
  wxToolTip::SetMaxWidth(32767);
#endif
  wxToolTip::SetAutoPop(32767);
  wnd->SetToolTip(wxString::FromUTF8(text));
}

void CQVWndPropertyGrid::UpdateToolTip(const wxPoint& point) {
  const tagTool tool = OnToolHitTest(point);
  // While the pointer stays on the same text the tip is not set again. The id is remembered even
  // when there is no text, and moving off a text gives an empty tip, which ShowTip removes.
  if (tool.m_nID == m_nToolID) return;
  m_nToolID = tool.m_nID;
  std::string text;
  if (tool.m_nID != NONE) OnTTNeedText(tool.m_nID, text);
  ShowTip(this, text);
}

void CQVWndPropertyGrid::OnHostedMotion(wxMouseEvent& event) {
  event.Skip();
  auto* wnd = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!wnd) return;
  // The event may come from the edit field of a box, which is not in m_mapWnd; its parent is. The
  // text is worked out for the hosted window, but the tip is set on the window under the pointer.
  wxWindow* hosted = m_mapWnd.count(wnd) ? wnd : wnd->GetParent();
  std::string text;
  OnTTNeedText(hosted, text);
  ShowTip(wnd, text);
}

// --- idle refresh and running jobs

void CQVWndPropertyGrid::OnIdle(wxIdleEvent& event) {
  event.Skip();
  OnIdleUpdateCmdUI();
}

void CQVWndPropertyGrid::OnIdleUpdateCmdUI() {
  // A hidden grid is not polled; OnShowWindow catches up when it appears.
  if (IsShown()) OnIdleUpdateUI(0);
}

void CQVWndPropertyGrid::OnIdleUpdateUI(uint32_t) {
  // Runs on each idle pass, so callbacks should be quick. They must not add or delete categories
  // or items, as pointers and iterators into them are in use during the loops.
  for (uint32_t id : m_setCallBackCats) {
    Category* category = GetCat(id);
    if (!category) continue;
    // Copied first, because CategoryTitle overwrites the stored title and image with the new
    // answer.
    const std::string before = category->m_strTitle;
    const ImageInfo image = category->m_image;
    if (CategoryTitle(*category) != before || category->m_image != image) RefreshCategoryRow(*category);
  }
  for (const auto& [categoryId, itemId] : m_setCallBackItems) {
    Item* item = GetItemPtr(categoryId, itemId);
    if (!item) continue;
    for (Cell* cell : {&item->m_label, &item->m_value}) {
      if (cell->GetType() != CELLTYPE::TextCallBack) continue;
      const std::string before = cell->m_strText;
      // Only a changed text is repainted, so polling an unchanged grid causes no painting.
      if (CellText(*cell) != before) {
        RefreshCell(*cell);
        ++m_nCallBackRedraws;
      }
    }
  }
}

void CQVWndPropertyGrid::OnShow(wxShowEvent& event) {
  event.Skip();
  OnShowWindow(event.IsShown());
}

void CQVWndPropertyGrid::OnShowWindow(bool show) {
  if (show) OnIdleUpdateUI(0);
}

void CQVWndPropertyGrid::StartJobTimer() {
  const IQVWndActive* job = GetTimerSubject();
  // The timer fires once per start, and the IsRunning check keeps frequent paints from pushing the
  // pending tick back. When the job is no longer active no new round starts.
  if (job && job->IsActive() && !m_timerJob.IsRunning()) m_timerJob.StartOnce(TIMER_JOB_MS);
}

void CQVWndPropertyGrid::OnTimer(wxTimerEvent&) {
  m_timerJob.Stop();
  UpdateInfo();
  // The paint pass that follows starts the next round while the job runs.
  Update();
  // Covers the round in which nothing had to be painted; if the paint has started the timer
  // already, this call does nothing.
  StartJobTimer();
}

void CQVWndPropertyGrid::OnBusyBegin() {
  if (GetHandle()) Refresh();
  MXQVWnd::OnBusyBegin();
}

void CQVWndPropertyGrid::OnBusyEnd() {
  if (GetHandle()) {
    // Picks up what changed during the busy time before the grid is painted again.
    UpdateInfo();
    Refresh();
  }
  MXQVWnd::OnBusyEnd();
}

// --- scrolling, size, DPI and theme

void CQVWndPropertyGrid::OnScrollPage(wxScrollWinEvent& event) {
  if (event.GetOrientation() != wxVERTICAL) {
    event.Skip();
    return;
  }
  // A page is four rows.
  const int step = event.GetEventType() == wxEVT_SCROLLWIN_PAGEUP ? -4 : 4;
  // -1 leaves the horizontal place alone. Paging up from unit 3 would give -1 for the vertical one
  // too, so it is held at 0. The event is not skipped, which keeps the toolkit from adding its own
  // page.
  Scroll(-1, std::max(0, GetViewStart().y + step));
}

void CQVWndPropertyGrid::ScrollWindow(int dx, int dy, const wxRect*) {
  // The toolkit's own scroll shifts every child window, a hidden one too, and
  // GTK refuses to place a hidden window (a critical message): the grid
  // moves its children by the scroll itself, which places only those shown,
  // and paints itself afresh. -1 is a place like any other here, not
  // "where it is".
  for (wxWindow* child : GetChildren())
    if (!child->IsTopLevel()) child->Move(child->GetPosition() + wxPoint(dx, dy), wxSIZE_ALLOW_MINUS_ONE);
  Refresh();
}

void CQVWndPropertyGrid::OnScrollThumb(wxScrollWinEvent& event) {
  event.Skip();
  // Skip lets the toolkit scroll after this handler returns; the paint has to wait until then, and
  // so follows the thumb while it is dragged.
  CallAfter([this] { Update(); });
}

void CQVWndPropertyGrid::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (m_dim.m_nItemHeight == 0) return;  // not created yet
  // The client width is used because it leaves out the scroll bar. An event with no width passes
  // 0, and Recalc then only clears the scroll range.
  Recalc(0, 0, event.GetSize().x > 0 ? GetClientSize().x : 0, true);
  Refresh();
}

void CQVWndPropertyGrid::OnDPIChanged(wxDPIChangedEvent& event) {
  // Measures all sizes anew and reads the label width from the profile again, so a width that was
  // set but not stored gives way to the stored or default one.
  initDim();
  SetScrollRate(0, std::max(1, m_dim.m_nItemHeight));
  Recalc(0, 0, true);
  Refresh();
  event.Skip();
}

void CQVWndPropertyGrid::OnDPIChangedAfterParent(wxDPIChangedEvent& event) { OnDPIChanged(event); }

void CQVWndPropertyGrid::OnThemeChanged(wxSysColourChangedEvent& event) {
  m_brWindow = wxBrush(GridSysColour(wxSYS_COLOUR_WINDOW));
  // The hosted windows were given a fixed colour by RegisterWnd, so they do not follow a theme
  // change by themselves.
  for (const auto& [wnd, kind] : m_mapWnd) wnd->SetBackgroundColour(GridSysColour(wxSYS_COLOUR_WINDOW));
  Refresh();
  event.Skip();
}
