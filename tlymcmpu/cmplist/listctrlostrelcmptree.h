// The items list of a comparison tree: one row per compared item below a
// comparison folder or root, with its task and progress while it runs, its
// per-side counters and its status. Its columns follow the tree's counts:
// a counter column shows while some item has that count, and the task
// columns while some item runs; the set is rebuilt on idle and whenever an
// item's sub-task ends. While tasks run, a 250 ms tick redraws only the
// rows the tree reports active.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymmn/listctrl/listctrlostreldo.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"

class CHeaderCtrlCmpTree;
class CWndOstrelCmpTree;
class NODE;

class CListCtrlOstrelCmpTree : public CListCtrlOstrelDoStat<TDOstrelCmpTree> {
 public:
  static constexpr int32_t MENU_CMP_TREE = 815;
  static constexpr int ID_OPEN = 57601, ID_EXPLORE = 1545, ID_ADD_TO_TREE = 144, ID_IGNORE_OBJECT = 1916;
  static constexpr int ID_ROW_FILTER_CLEAR = 480;
  static constexpr int ID_FILTER_NEW1 = 450, ID_FILTER_NEW2 = 451, ID_FILTER_DIF = 452, ID_FILTER_SAME = 453,
                       ID_FILTER_EMPTY = 454, ID_FILTER_NOT_COMPARED = 455;
  static constexpr int ID_FILTER_ACTIVE = 460, ID_FILTER_PENDING = 461, ID_FILTER_COMPLETE_PASS = 462,
                       ID_FILTER_COMPLETE = 463, ID_FILTER_CANCELED = 464, ID_FILTER_ERROR = 465;
  static constexpr int ID_COMPARE_SEL = 2050, ID_COMPARE_FILTER = 2051, ID_CLEAR_SEL = 1519, ID_STOP_ITEM = 1712;
  static constexpr int ID_CLEAR_ALL = 57633, ID_START = 110;
  // The tree's messages the list takes from its window.
  static constexpr uint32_t WM_INIT_END = COstrelCmpTree::WM_INIT_END;
  static constexpr uint32_t WM_ITEM_ENDED = COstrelCmpTree::WM_ITEM_ACTIVE;
  static constexpr uint32_t WM_INVALIDATE = plt::WM_APP + 0x54C;

  CListCtrlOstrelCmpTree(CWndOstrelCmpTree* wnd, CDOstrelCmpTree* rows);
  ~CListCtrlOstrelCmpTree() override;
  bool Create(wxWindow* parent, wxWindowID id, bool shown = false);

  COstrelCmpTree* GetTree() const { return m_pTree; }
  CHeaderCtrlCmpTree* GetHeaderTree() const { return m_pHeaderTree; }

  // ---- columns
  // The columns again from the tree's counts now.
  void SetUpDo(bool clear, bool keepScroll) override;
  // Whether a column's presence differs from what the tree's counts ask now.
  bool IsHeaderStateChanged() const;
  void ResetItems();
  // The display column of a column name; -1 when it is not shown.
  int32_t FindColumn(const std::string& name) const;
  std::vector<std::string> GetColumnNames() const;
  const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t flags) override;
  int32_t GetItemImageInfo(int32_t row, ImageInfo& info) override;

  // ---- rows
  // The rows the tree shows now (its items less those its filter hides).
  static int32_t VisibleCount(const COstrelCmpTree* tree);
  std::vector<NODE*> GetSelectedNodes() const;
  std::vector<NODE*> GetDeletableSelectedNodes() const;
  std::vector<int64_t> GetSelectedRowIDs() const;
  bool HasActiveItem(const std::vector<int32_t>& rows) const;
  void RefreshItem(int64_t rowID, uint32_t flags);
  void RefreshItemCountKeepSelection(uint32_t flags);
  void SetItemCountSelect(int64_t focusRowID, const std::vector<int64_t>& rowIDs, uint32_t flags);
  void UpdateHeaderDisplay();
  // One tick of the refresh while tasks run: the row count when it moved,
  // else the active rows. The rows redrawn by the last tick.
  void OnRefreshTick();
  const std::set<int64_t>& GetActiveRowIDs() const { return m_setActive; }
  // The tree's message that reached the list through its window.
  void OnTreeMessage(uint32_t message, uintptr_t wParam);

  // ---- list overrides
  bool AllowRowSort() override;
  bool AllowRowFilter() override;
  bool AllowUpdates() override { return false; }
  bool AllowSubCounterFilter(int32_t) override { return AllowRowFilter(); }
  int32_t GetMenuResourceID() override { return MENU_CMP_TREE; }
  int32_t GetMenuDefaultItemID() override { return ID_OPEN; }
  int32_t GetCounterUniqueToolTipText(int32_t, int32_t, std::ostream&) override { return 0; }
  int32_t GetCounterUniqueToolTipText(int32_t, std::ostream&) override { return 0; }
  int64_t GetSubCounterValue(int32_t col, int64_t& state) override;
  int64_t GetSubCounterUniqueValue(int32_t, int64_t& state) override { return state = -1, 0; }
  bool IsActiveForTimer() override;
  bool IsRowSelectionAllowed() override;
  bool IsSelectable(uint32_t, const tagSelectInfo&) override { return true; }
  using CListCtrlOstrelBase::IsSelectable;
  bool IsFirstSortItem(int32_t col, bool& ascending) override;
  using CListCtrlOstrelBase::IsFirstSortItem;
  bool IsKeyItem(int32_t) override { return false; }
  bool IsSortItem(int32_t) override { return true; }
  bool IsSubCounter(int32_t col) override;
  bool IsSubCounterPartOfFilter(int32_t col) override;
  void SetRowSort(int32_t col, bool descending, bool add) override;
  void SetRowFilter(const SEARCHTARGET& target, const char* text, uint32_t flags) override;
  bool AllowCopy(int32_t row, int32_t col) override;
  bool AllowCopy() override;
  int32_t GetItemImageWidth() override;
  COstrelSvcPane* GetSvcPane() override { return m_pSvcPane.get(); }
  bool IsItemImageApplicable() override { return true; }
  bool IsReadOnly() override { return true; }
  double GetDisplayWidth(int32_t col) override;
  void OnColumnResize(int32_t col, int32_t width) override;
  void OnPrePopupMenu(wxMenu* menu) override;
  bool AllowEnableRowilter() override;
  void UpdateRowFilterMenu(wxMenu* menu, uint32_t position) override;
  void OnEditDelete() override;
  void OnUpdateEditDelete(wxUpdateUIEvent& e) override;
  void OnEditCopy() override;
  bool HasRowFiltered() override;

  // ---- the filter commands
  // The row-filter bit of a filter command; 0 for another command.
  static uint32_t FilterBitOf(int id);
  void OnFilterCommand(int id, bool shift);
  // Enabled and checked of a filter command.
  void GetFilterCommandState(int id, bool& enabled, bool& checked) const;
  // The row-filter menu as it is built now: ids in order, 0 for a separator.
  std::vector<int> GetRowFilterMenuIDs() const;

 private:
  struct tagCol {
    COstrelCmpTree::tagColInfo info;
    int32_t storeCol = -1;  // the row-store column, -1 for a computed one
  };
  std::vector<COstrelCmpTree::tagColInfo> WantedColumns() const;
  int32_t ColumnWidth(const std::string& name, const std::string& sample);
  void BindCommands();
  void OnTimerTick(wxTimerEvent& e);

  COstrelCmpTree* m_pTree;
  std::unique_ptr<COstrelSvcPane> m_pSvcPane;
  CHeaderCtrlCmpTree* m_pHeaderTree = nullptr;
  CDOstrelCmpTree* m_pRows;
  CWndOstrelCmpTree* m_pWnd;
  std::set<int64_t> m_setActive;
  std::vector<tagCol> m_vTreeCols;
};
