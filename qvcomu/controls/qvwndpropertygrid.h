// The two-column property sheet of the properties, settings, counter and
// option panes: a vertically scrolling window of categories (a title row with
// an expand box) and, below each expanded category, items of one label and
// one value. A label or a value is a fixed text, a text the concrete grid
// supplies through a call-back, or child windows (edits, combo boxes, check
// boxes) that the grid positions, shows, hides, enables and colours; editing
// happens in those windows, never in the grid.
//
// Concrete grids derive from it: they name their profile key, refresh their
// values in UpdateInfo, own their hosted windows (created with new as
// children of the grid, so that the toolkit destroys them with it) and, to
// hear typed values, map the combo boxes' edit end to OnEditEnd with
// MapEditEnd. Escape in a hosted box whose text was changed brings back the
// text it had when editing began (or when it was last accepted). The label column's width and each named category's
// expanded state are kept in the profile under the key.
//
// Ids: categories are numbered in creation order and never removed; items
// are numbered per category, and the id of a deleted item is given to the
// next inserted one, the last deleted first. A bad id is ignored by the
// setters and gives INVALID_ITEM, -1 or false from the getters.
#pragma once

#include <wx/brush.h>
#include <wx/cursor.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/controls/qvcreateondemand.h"
#include "qvcomu/controls/qvpropertygridtypes.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "qvcomu/controls/qvwnd.h"
#include "qvcomu/controls/qvwndactive.h"

class wxDC;

class CQVWndPropertyGrid : public MXQVWnd<wxScrolledWindow>, public IQVCreateOnDemand, public IQVSharedImageList {
 public:
  // Fills the text it is given with the current text and returns it.
  using TextCallBack = std::function<const char*(std::string& text)>;
  // The same for a category title that also names its image.
  using TitleImageCallBack = std::function<const char*(std::string& title, uint32_t& imageId)>;

  static constexpr uint32_t NONE = 0xFFFFFFFFu;
  static constexpr uint32_t FORMAT_DEFAULT = 0xFFFFFFFFu;
  // InsertItem flags: shown; its windows do not follow the enabling of its
  // category; inserted disabled.
  static constexpr uint32_t IIF_SHOW = 1;
  static constexpr uint32_t IIF_KEEP_ENABLED = 4;
  static constexpr uint32_t IIF_DISABLED = 8;
  // DeleteItem flags: the item argument is a position; an emptied category
  // stays shown.
  static constexpr uint32_t DIF_POSITION = 256;
  static constexpr uint32_t DIF_KEEP_CATEGORY = 512;
  // ShowItem: a hidden category stays hidden (only the item's flag changes).
  // ShowCategory: showing a category with no shown item hides it.
  static constexpr uint32_t SIF_FOLLOW_ITEMS = 1;
  // Kinds of hosted windows.
  static constexpr int WND_LABEL = 2;
  static constexpr int WND_VALUE = 4;
  // The refresh of a running job's values.
  static constexpr int TIMER_JOB = 50;
  static constexpr int TIMER_JOB_MS = 250;
  // The library's cursor over the label column's divider (drawn as the
  // toolkit's west-east sizing cursor).
  static constexpr uint32_t IDC_DIVIDER = 6031;
  static constexpr const char* KEY_SEP = "\\";
  static constexpr const char* REG_CX_LABEL = "LabelWidth";
  static constexpr const char* REG_EXPAND = "Expand";

  // The label or the value of an item.
  struct Cell {
    const CELLTYPE* m_pType = &CELLTYPE::Text;
    // The fixed text, or the text a call-back gave last.
    std::string m_strText;
    uint32_t m_nFormat = FORMAT_DEFAULT;
    // One for a label, one or more side by side for a value.
    std::vector<wxWindow*> m_vWnd;
    TextCallBack m_fnCallBack;
    // In the grid's logical (scrolled) coordinates.
    wxRect m_rect;

    const CELLTYPE& GetType() const { return *m_pType; }
  };

  struct Item {
    Cell m_label;
    Cell m_value;
    bool m_bShow = false;
    bool m_bEnabled = true;
    bool m_bKeepEnabled = false;
    uint32_t m_nID = NONE;
  };

  struct Category {
    const CATEGORYTYPE* m_pType = &CATEGORYTYPE::Text;
    // The key of the saved expanded state; empty: not saved.
    std::string m_strName;
    // The shown title; for a call-back category the text it gave last.
    std::string m_strTitle;
    TextCallBack m_fnTitle;
    TitleImageCallBack m_fnTitleImage;
    ImageInfo m_image;
    int m_nTop = 0;
    bool m_bShow = true;
    bool m_bTitle = false;
    uint32_t m_nFormat = CatOption::FORMAT_NONE;
    bool m_bEnabled = true;
    bool m_bExpanded = true;
    std::vector<Item> m_vItems;
    // Item id to its position; -1 for a deleted id.
    std::vector<int> m_vItemPos;
    // Ids of deleted items; the last one is given out first.
    std::vector<uint32_t> m_vFreeIDs;

    const CATEGORYTYPE& GetType() const { return *m_pType; }
  };

  // The lengths of the layout, in the window's pixels.
  struct tagDim {
    int m_nMsgTop = 0;
    int m_nLabelWidth = 0;
    int m_nLeftMargin = 0;
    int m_nMinLabelWidth = 0;
    int m_nMinValueWidth = 0;
    int m_nColumnGap = 0;
    int m_nRowGap = 0;
    int m_nBoxLeft = 0;
    int m_nBoxTop = 0;
    int m_nBoxWidth = 0;
    int m_nBoxHeight = 0;
    int m_nSignLength = 0;
    int m_nSignAlong = 0;
    int m_nSignAcross = 0;
    int m_nTextInsetLeft = 0;
    int m_nTextInsetRight = 0;
    int m_nItemHeight = 0;
    int m_nCategoryHeight = 0;
    int m_nDividerTolerance = 0;
  };

  // What a tool of the grid's tooltips is: the id packs the category's
  // position (bits 0-7), the kind (bits 8-15) and the item's position (bits
  // 16-31, 0xFFFF for a category row).
  struct tagTool {
    uint32_t m_nID = NONE;
    wxRect m_rect;
  };

  static const Item INVALID_ITEM;

  CQVWndPropertyGrid();
  ~CQVWndPropertyGrid() override;

  // --- categories; each returns the new category's id.
  uint32_t AddCategory(const char* name, const char* title, const ImageInfo& image, const CatOption& option);
  uint32_t AddCategory(const char* name, const char* title, uint32_t imageId, const CatOption& option);
  uint32_t AddCategory(const char* title, const ImageInfo& image, const CatOption& option);
  uint32_t AddCategory(const char* title, uint32_t imageId, const CatOption& option);
  uint32_t AddCategory(const char* title, int imageId, const CatOption& option);
  uint32_t AddCategory(const char* title, const uint32_t* imageIds, uint32_t imageFlags, const CatOption& option);
  uint32_t AddCategory(TextCallBack title, uint32_t imageId, const CatOption& option);
  uint32_t AddCategory(TitleImageCallBack title, const CatOption& option);
  // Sets a text category's title (a call-back category keeps its call-back)
  // and the image; -1 for a bad id, else 0.
  int RenameCategory(uint32_t id, const char* title, const ImageInfo& image);
  int RenameCategory(uint32_t id, const char* title);
  int RenameCategory(uint32_t id, const char* title, uint32_t imageId);
  int RenameCategory(uint32_t id, const char* title, const uint32_t* imageIds, uint32_t imageFlags);
  void ShowCategory(uint32_t id, bool show, uint32_t flags = 0);
  void EnableCategory(uint32_t id, bool enable);
  // Folds or unfolds a category that has items; the new state (the old one
  // for a category without items).
  bool ToggleExpand(uint32_t id);
  // Whether some item is shown (and the category too, unless ignoreCategory).
  bool SomeItemShow(uint32_t id, bool ignoreCategory) const;
  // Whether exactly one item is shown.
  bool OneItemShow(uint32_t id) const;
  void SaveExpand(const Category& category);
  void RestoreExpand(Category& category);
  // Null for a bad id.
  const Category* GetCategory(uint32_t id) const;
  size_t GetCategoryCount() const { return m_vCategories.size(); }

  // --- items; each returns the new item's id (NONE for a bad category).
  // `before` is the id of an item of the category to insert before; any
  // other value appends.
  uint32_t InsertItem(uint32_t categoryId, const char* label, uint32_t flags = IIF_SHOW,
                      uint32_t valueFormat = FORMAT_DEFAULT);
  uint32_t InsertItem(uint32_t categoryId, const char* label, wxWindow* value, uint32_t flags = IIF_SHOW,
                      uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, const char* label, wxWindow& value, uint32_t flags = IIF_SHOW,
                      uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, const char* label, wxWindow& first, wxWindow& second,
                      uint32_t flags = IIF_SHOW, uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, const char* label, wxWindow& first, wxWindow& second, wxWindow& third,
                      uint32_t flags = IIF_SHOW, uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, const char* label, const std::vector<wxWindow*>& values,
                      uint32_t flags = IIF_SHOW, uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, const char* label, const char* value, uint32_t flags = IIF_SHOW,
                      uint32_t valueFormat = FORMAT_DEFAULT, uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, wxWindow* labelWnd, wxWindow* valueWnd, uint32_t flags = IIF_SHOW,
                      uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, const char* label, TextCallBack value, uint32_t flags = IIF_SHOW,
                      uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, TextCallBack label, wxWindow* value, uint32_t flags = IIF_SHOW,
                      uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, TextCallBack label, wxWindow& value, uint32_t flags = IIF_SHOW,
                      uint32_t before = NONE);
  uint32_t InsertItem(uint32_t categoryId, TextCallBack label, wxWindow& first, wxWindow& second,
                      uint32_t flags = IIF_SHOW, uint32_t before = NONE);
  // Removes up to count items from `item` on (an id, or a position with
  // DIF_POSITION; NONE: from the first).
  void DeleteItem(uint32_t categoryId, uint32_t item, uint32_t count, uint32_t flags = 0);
  void DeleteItem(uint32_t categoryId);
  // A hosted label window takes the text as its window text, a text label
  // takes it; -1 for a call-back label or a bad id, else 0.
  int RenameItem(uint32_t categoryId, uint32_t itemId, const char* label);
  // The same for the value (its first window); call-back values keep theirs.
  void SetVal(uint32_t categoryId, uint32_t itemId, const char* value);
  void RefreshLabel(uint32_t categoryId, uint32_t itemId);
  // 1 when the item's state changed, else 0.
  int ShowItem(uint32_t categoryId, uint32_t itemId, bool show, uint32_t flags = 0);
  int ShowItemEx(uint32_t categoryId, uint32_t itemId, bool show) {
    return ShowItem(categoryId, itemId, show, SIF_FOLLOW_ITEMS);
  }
  bool IsShowItem(uint32_t categoryId, uint32_t itemId) const;
  void EnableItem(uint32_t categoryId, uint32_t itemId, bool enable);
  bool IsItemEnabled(uint32_t categoryId, uint32_t itemId) const;
  // INVALID_ITEM for a bad id.
  const Item& GetItem(uint32_t categoryId, uint32_t itemId) const;

  // --- geometry
  int GetItemHeight() const { return m_dim.m_nItemHeight; }
  int GetLabelWidth() const { return m_dim.m_nLabelWidth; }
  // Applies a width that leaves the value column at least its minimum.
  void SetLabelWidth(int width);
  // The height that shows every shown row and `extraItems` rows more; 0
  // when no category is shown.
  int GetCalculatedHeight(unsigned extraItems) const;
  const tagDim& GetDim() const { return m_dim; }
  // Lays the rows out from a category and item on (width: the client's).
  void Recalc(uint32_t fromCategory, uint32_t fromItem, int width, bool repaintWindows);
  void Recalc(uint32_t fromCategory, uint32_t fromItem, bool repaintWindows);
  // The top of a category's row and of an item's row, in logical coordinates.
  int GetY(uint32_t categoryPos) const;
  int GetY(uint32_t categoryPos, uint32_t itemPos) const;

  // --- editing
  // Commits the text being typed in a combo box that the grid hosts: its
  // edit end, and the grid's answer; 0 when the focus is elsewhere.
  long AcceptText();

  // --- tooltips
  // The grid tool under a point of the client area (a text drawn at the last
  // paint); NONE when there is none.
  tagTool OnToolHitTest(const wxPoint& point) const;
  // The tip of a grid tool: the full text when it is wider than its room;
  // false (no tip) otherwise.
  bool OnTTNeedText(uint32_t toolId, std::string& text);
  // The tip of a hosted window: its text when wider than the window shows.
  bool OnTTNeedText(wxWindow* hosted, std::string& text);

  // --- what a concrete grid says or overrides
  virtual const char* GetClassKey(std::string& out) const = 0;
  virtual const char* GetClassType(std::string& out) const = 0;
  // GetClassKey + KEY_SEP + GetClassType when both are set, else empty.
  virtual const char* GetKey(std::string& out) const;
  // GetKey + KEY_SEP + the category's name when it has one, else empty.
  virtual const char* GetCatKey(std::string& out, const Category& category) const;
  // The text shown while no category is; none by default.
  virtual void GetNAMessage(std::string& text, wxColour& background) const;
  virtual long SaveSilentUpdates() { return AcceptText(); }
  virtual bool OnOK() { return true; }
  virtual void OnIdleUpdateCmdUI();
  // The label width at 96 DPI when none is stored.
  virtual int GetBaseDefaultLabelWidth() const { return 100; }
  // Stores the width at 96 DPI.
  virtual void OnLabelWidthChanged(int width);
  virtual void UpdateInfo() = 0;
  // A running job whose values the grid shows; null when none.
  virtual const IQVWndActive* GetTimerSubject() const { return nullptr; }
  // A combo box's edit end (MapEditEnd): negative rejects the text.
  virtual long OnEditEnd(wxWindow* combo, int key) { return -1; }
  // Asks the call-backs again and redraws what changed.
  virtual void OnIdleUpdateUI(uint32_t flags);
  virtual void OnShowWindow(bool show);

  bool IsCreated() const override { return GetHandle() != nullptr; }
  wxWindow* getWnd() const override { return const_cast<CQVWndPropertyGrid*>(this); }
  void OnInitWnd() override;
  void OnBusyBegin() override;
  void OnBusyEnd() override;
  void OnDPIChanged(wxDPIChangedEvent& event) override;
  void OnDPIChangedAfterParent(wxDPIChangedEvent& event) override;
  void OnThemeChanged(wxSysColourChangedEvent& event) override;
  // Scrolls by repainting and moving the child windows itself (see the
  // definition).
  void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

  // Whether the divider is being dragged now.
  bool IsDividerDrag() const { return m_bDividerDrag; }
  // Whether the job timer runs.
  bool IsJobTimerRunning() const { return m_timerJob.IsRunning(); }
  // The hosted windows and their kinds.
  const std::map<wxWindow*, int>& GetHostedWindows() const { return m_mapWnd; }
  // Where a category's expand box is drawn, in logical coordinates.
  wxRect GetCategoryBoxRect(const Category& category) const;
  // How many call-back cells were redrawn because their text changed.
  int GetCallBackRedraws() const { return m_nCallBackRedraws; }

 protected:
  // Hands the hosted combo boxes' edit ends to OnEditEnd.
  void MapEditEnd();
  // Computes the lengths for the DPI (the label width from the profile).
  void initDim();
  // Paints the grid into the DC (prepared for the scroll position); `clip`
  // in logical coordinates.
  virtual void OnDraw(wxDC& dc, const wxRect& clip);

 private:
  struct tagHit {
    const RECTTYPE* m_pType;
    int m_nCategory;
    int m_nItem;
  };
  using HitKey = std::tuple<uint32_t, int, int>;

  Category* GetCat(uint32_t id);
  Item* GetItemPtr(uint32_t categoryId, uint32_t itemId, int* pos = nullptr);
  uint32_t AddCategoryCore(Category&& category, const CatOption& option);
  uint32_t InsertItemCore(uint32_t categoryId, Cell&& label, Cell&& value, uint32_t flags, uint32_t before);
  void RegisterWnd(wxWindow* wnd, int kind);
  void UnregisterWnd(wxWindow* wnd);
  void ShowItemWindows(const Item& item, bool show);
  void EnableItemWindows(const Item& item, bool enable);
  void MoveWindows(const Item& item, bool repaintWindows);
  void MoveWindow(wxWindow* wnd, const wxRect& rect, bool repaintWindows);
  void RenumberItems(Category& category, size_t from);
  // The text a cell or category shows now (call-backs asked afresh).
  std::string CellText(Cell& cell);
  std::string CategoryTitle(Category& category);
  // A logical rectangle as a client one.
  wxRect ToDevice(const wxRect& logical) const;
  void RefreshLogical(const wxRect& logical);
  void RefreshCell(const Cell& cell);
  void RefreshCategoryRow(const Category& category);
  int LayoutHeight() const;
  bool IsFocusIn(const Item& item, int kind) const;

  void DrawCategory(wxDC& dc, uint32_t pos, bool fill);
  void DrawCategoryBox(wxDC& dc, const Category& category);
  void DrawItem(wxDC& dc, uint32_t catPos, uint32_t itemPos, bool label, bool fill);
  void StartJobTimer();

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnHostedMotion(wxMouseEvent& event);
  void OnHostedDestroy(wxWindowDestroyEvent& event);
  void OnHostedFocus(wxFocusEvent& event);
  void ShowTip(wxWindow* wnd, const std::string& text);
  wxCursor QVDividerCursor() const;
  void OnCharHook(wxKeyEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnShow(wxShowEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnScrollPage(wxScrollWinEvent& event);
  void OnScrollThumb(wxScrollWinEvent& event);
  void OnDesiredHeight(CQVDesiredHeightEvent& event);
  void OnEditEndEvent(CQVComboEditEndEvent& event);
  void OnInheritFormat(wxEvent& event);
  bool IsOnDivider(int x) const;
  // The grid's own hosted combo box whose edit field has the focus; null
  // when the focus is elsewhere.
  CQVComboBox* FocusedCombo() const;
  // The tooltip of the grid for the pointer at the client point.
  void UpdateToolTip(const wxPoint& point);

  std::vector<Category> m_vCategories;
  std::set<std::pair<uint32_t, uint32_t>> m_setCallBackItems;
  std::set<uint32_t> m_setCallBackCats;
  wxBrush m_brWindow;
  // Rebuilt at every paint: text rectangle to what it shows, and what is
  // shown to its cell and text rectangles.
  std::vector<std::pair<wxRect, tagHit>> m_vHitText;
  std::map<HitKey, std::pair<wxRect, wxRect>> m_mapHitCell;
  std::map<wxWindow*, int> m_mapWnd;
  tagDim m_dim;
  bool m_bDividerDrag = false;
  bool m_bEditEndMapped = false;
  uint32_t m_nToolID = NONE;
  // The text a hosted edit field had when it was last unchanged: Escape
  // puts it back.
  std::map<wxWindow*, wxString> m_mapEditRestore;
  wxTimer m_timerJob;
  int m_nCallBackRedraws = 0;
};
