// The main tab control in the middle of the main window. Its explorer tab
// follows the node selected in the workspace tree; the other tabs show one
// opened item or view each. It adds the explorer's back-and-forward history,
// the tab list menus (the frame's Window menu and the Active-tabs drop-down),
// a tab's context-menu commands, the Active-tabs toolbar at the strip's
// right end, tooltips, dragging of tabs and nodes, and ties the current tab
// to the lower message pane.
#pragma once

#include <functional>

#include "qvcomu/dialogs/qvtoolbarparent.h"
#include "tlymmn/tabs/itemhistory.h"
#include "tlymmn/tabs/tabctrlostrel.h"

class CQVToolBar;
class wxMenu;

// The node an explorer tab showed.
struct tagNodeHistoryItem {
  NODE* m_pNode = nullptr;
  bool operator==(const tagNodeHistoryItem& o) const { return m_pNode == o.m_pNode; }
  bool IsEmpty() const { return m_pNode == nullptr; }
  // The node's display name.
  bool GetMenuText(std::string& text) const;
};

class CTabCtrlOstrelMain : public MXQVToolbarParent<CTabCtrlOstrel>,
                           public CQVItemHistory<tagNodeHistoryItem>,
                           public IOstrelMainTabDrag {
 public:
  static constexpr uint32_t IDR_POPUP_MENU = 643;
  static constexpr uint32_t IDR_TOOLBAR = 15300;
  static constexpr uint32_t IDR_ACTIVE_TABS_MENU = 1445;
  static constexpr uint32_t IDR_HISTORY_MENU = 1437;
  static constexpr int ID_START = 139;
  static constexpr int ID_START_PAGE = 110;
  static constexpr int ID_RECOMPARE = 2055;
  static constexpr int ID_RECOMPARE_PAGE = 654;
  static constexpr int ID_OPEN_IN_NEW_TAB = 671;
  static constexpr int ID_EXPLORE = 1546;
  static constexpr int ID_COPY = 1535;
  static constexpr int ID_CLOSE = 1961;
  static constexpr int ID_CLOSE_TAB = 645;
  static constexpr int ID_CLOSE_DOCUMENT = 57602;
  static constexpr int ID_CLOSE_TAB_RIGHT = 1964;
  static constexpr int ID_CLOSE_BUT_EXPLORER = 1966;
  static constexpr int ID_CLOSE_OTHERS = 736;
  static constexpr int ID_SELECT_TAB_FIRST = 1548;
  static constexpr int ID_SELECT_TAB_LAST = 1595;
  static constexpr int ID_MORE_TABS = 1596;
  static constexpr int ID_SCHEDULE_OPEN = 1744;
  static constexpr int ID_SCHEDULE_RUN = 1741;
  static constexpr int ID_SCHEDULE_STOP = 1742;
  static constexpr int ID_SCHEDULE_SUSPEND = 1743;
  static constexpr int ID_SCHEDULE_DETACH = 1841;
  static constexpr int ID_SCHEDULE_COPY_NAME = 1845;
  static constexpr int ID_SCHEDULE_COPY_RUN = 1848;
  static constexpr int ID_SCHEDULE_RUN_TO_MSG = 1849;
  static constexpr int ID_BACK = 1853;
  static constexpr int ID_BACK_MENU = 1909;
  static constexpr int ID_FORWARD = 1854;
  static constexpr int ID_FORWARD_MENU = 1910;
  static constexpr int ID_HISTORY_FIRST = 1870;
  static constexpr int ID_HISTORY_LAST = 1885;
  static constexpr int ID_RECENT_ITEMS = 1904;
  static constexpr int ID_UP_ONE_LEVEL = 1968;
  static constexpr int ID_ACTIVE_TABS = 1962;
  static constexpr uint32_t IDS_BACK = 355;
  static constexpr uint32_t IDS_FORWARD = 356;
  static constexpr uint32_t IDS_UP_ONE_LEVEL = 371;
  static constexpr uint32_t IDS_RECOMPARE = 401;
  static constexpr uint32_t IDS_RECOMPARE_KEY = 402;
  static constexpr const char* TITLE_SEP = " - ";
  // OpenNodes: insert at the given position.
  static constexpr uint32_t ON_AT_POSITION = 16;

  explicit CTabCtrlOstrelMain(IOstrelTabHost* host);
  ~CTabCtrlOstrelMain() override;
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  // ---- called by the main view and the application facade
  int32_t SetNode(NODE* node, int32_t index, uint32_t flags);
  bool AllowTreeViewSelectionChange(NODE* item);
  NODE* GetNode(int32_t index) const;
  int GetMinHeight() override;
  int GetMinWidth() override;
  int32_t CloseTab(IOstrelTabpg* page);
  void OnCloseCmpRoot(NODE* root);
  void OnCmpRootCloseComplete();
  void InsertItemHistoryMenu(wxMenu* menu);
  // The tab list: item 1548 and after; at most that many items.
  void BuildWindowMenu(wxMenu* menu, bool markPopup, int atMost);
  // The text, enabled state and radio mark of tab item id.
  void OnUpdateSelectTab(wxMenu* menu, int id);
  // Drops the tab list below the Active-tabs button.
  void ShowActiveTabsMenu();
  void ShowHistoryMenu();
  // Where the history menu drops: below the screen rectangle the anchor
  // gives (the main frame's Back button); below the strip's left edge when
  // there is no anchor or it gives an empty rectangle.
  static void SetHistoryAnchor(std::function<wxRect()> anchor);
  // The history menu's top left corner in this window.
  wxPoint GetHistoryMenuPoint();
  CQVToolBar* GetToolBar() const { return m_pToolBar; }

  // ---- overrides of the base
  bool AllowClose(int32_t index) override;
  int32_t CloseTab(int32_t index, uint32_t flags) override;
  bool IsActive(int32_t index) override;
  bool IsActive() override;
  std::string GetTitle(const std::string& text) override;
  int32_t OnCloseNode(NODE* node) override;
  void OnDeleteNode(const std::vector<NODE*>& nodes) override;
  void OnTabTaskStart() override;
  bool OnUpdateTabTaskStart() override;
  bool AllowCompositeImages() override { return true; }
  int32_t GetMenuResourceID() override { return int32_t(IDR_POPUP_MENU); }
  int32_t GetMenuDefaultItemID() override { return ID_OPEN_IN_NEW_TAB; }
  const char* GetSection() override { return "Main"; }
  bool IsShowRequiresAttentionIfCurSel() override;
  int32_t OnPreDeleteItem(int32_t index, bool selected) override;
  void OnDeleteItem(int32_t index, uint32_t flags) override;
  void OnDetachTab(IOstrelTabpg* page) override;
  void OnInsertItem(int32_t index, IOstrelTabpg* page, NODE* node) override;
  void OnPrePopupMenu(wxMenu* menu) override;
  void OnShowTab(IOstrelTabpg* old, IOstrelTabpg* page, bool browsing) override;
  void OnTcnSelChange() override;
  int32_t OnTcnSelChanging() override;
  bool SetDragData(DragData& data, int32_t tab) override;
  // ---- drop target
  bool AllowDrop(bool copy) override;
  bool IsApplicableDropData(const DragData& data) override;
  bool IsDragCopy() override;
  int32_t OnDrop(bool copy) override;
  // ---- history
  bool HistoryAllowGoTo(const tagNodeHistoryItem& entry) const override;
  void HistorySelectItem(tagNodeHistoryItem& entry) override;
  bool HistorySelectionChanging(unsigned) override { return true; }
  void HistorySelectionChanged(unsigned) override {}
  // Removes every entry the test holds for.
  template <class TEST>
  void RemoveHistoryIf(TEST test) {
    std::vector<tagNodeHistoryItem> items, gone;
    HistoryGetItems(items);
    for (const auto& e : items)
      if (test(e)) gone.push_back(e);
    HistoryRemoveItem(gone);
  }
  // ---- drag data
  IOstrelDragSource* GetDragSource() override { return this; }
  NODE* GetTabNode(int32_t tab) const override { return GetNode(tab); }
  // Whether Ctrl counts as held (tests set it; -1 reads the keyboard).
  void SetCtrlDownForTests(int down) { m_nCtrlDown = down; }
  // The insert position of a drop between tabs, -1 for the end.
  int32_t GetDropInsertPos() const;

 protected:
  int GetStripReserve() const override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(wxUpdateUIEvent& event) override;
  int OnTabMsg(const COstrelTabEvent& event) override;

 private:
  void PlaceToolBar();
  void ShowActiveTabsButton();
  bool IsCtrlDown() const;
  bool IsNodeClosing(const NODE* node) const;
  // The drag holds one item: a facade, exactly one node or one row.
  bool IsOneItem(const DragData& data) const;
  NODE* DragNode(const DragData& data) const;
  const SYNCID& KindFor(int32_t tab, NODE* node) const;
  void OnDoubleClick(wxMouseEvent& event);

  CQVToolBar* m_pToolBar = nullptr;
  int m_nCtrlDown = -1;
};
