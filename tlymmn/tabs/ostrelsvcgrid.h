// The services through which a window fills a property grid of the
// Properties pane: the base forwards the grid's category and item
// operations and turns "the shown values may be stale" into one refresh on
// the next idle pass; the sort service keeps a "Sort" category of sort-by
// rows (a column and a direction each, the last row an empty entry row); the
// node sort service stores those rows as a workspace node's row sort.
//
// The rules of the sort rows live in COstrelSortRows, apart from the combo
// boxes that show them, so that they are tested without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qvcomu/controls/qvpropertygridtypes.h"
#include "tlymrdo/base/sortby.h"

class CQVComboBoxGrid;
class CQVWndPropertyGrid;
class IOstrelNodeSort;
class wxWindow;

// Constants every grid of the Properties pane shares.
class IOstrelGridConst {
 public:
  // The item data that marks a combo box's inherit entry.
  static inline void* const m_pDataINHERIT = reinterpret_cast<void*>(intptr_t{-2});
  static constexpr int32_t SIDE_NONE = -1;
  static constexpr const char* CATEGORY_NA = "N/A";
  static constexpr const char* TEXT_YES = "Yes";
  static constexpr const char* TEXT_NO = "No";
  static constexpr const char* TEXT_NONE = "None";
  static constexpr const char* TEXT_ALL = "All";
  static constexpr const char* TEXT_NO_LIMIT = "No Limit";
};

class COstrelSvcGrid : public IOstrelGridConst {
 public:
  explicit COstrelSvcGrid(CQVWndPropertyGrid* grid = nullptr) : m_pGrid(grid) {}
  COstrelSvcGrid(const COstrelSvcGrid&) = default;
  COstrelSvcGrid& operator=(const COstrelSvcGrid&) = default;
  virtual ~COstrelSvcGrid() = default;

  virtual bool IsPendingUpdateInfo() const { return m_bPendingUpdateInfo; }
  // Refreshes the shown values once when they were marked stale.
  virtual void OnIdleUpdateUI(uint32_t flags);
  virtual void UpdateInfo() { m_bPendingUpdateInfo = false; }
  void InvalidateInfo() { m_bPendingUpdateInfo = true; }

  CQVWndPropertyGrid* GetGrid() const { return m_pGrid; }
  void SetGrid(CQVWndPropertyGrid* grid) { m_pGrid = grid; }

  // ---- forwarders to the grid (nothing, or NONE, without one)
  uint32_t AddCategory(const char* title, uint32_t imageId, const CatOption& option);
  uint32_t AddCategory(std::function<const char*(std::string&)> title, uint32_t imageId, const CatOption& option);
  void EnableCategory(uint32_t category, bool enable);
  void EnableItem(uint32_t category, uint32_t item, bool enable);
  uint32_t InsertItem(uint32_t category, const char* label, wxWindow& value, uint32_t flags);
  uint32_t InsertItem(uint32_t category, const char* label, wxWindow& first, wxWindow& second, uint32_t flags);
  uint32_t InsertItem(uint32_t category, const char* label, const char* value, uint32_t flags);
  uint32_t InsertItem(uint32_t category, const char* label, uint32_t flags);
  bool IsItemEnabled(uint32_t category, uint32_t item) const;
  int RenameCategory(uint32_t category, const char* title);
  int RenameItem(uint32_t category, uint32_t item, const char* label);
  void ShowCategory(uint32_t category, bool show);
  int ShowItem(uint32_t category, uint32_t item, bool show);
  int ShowItemEx(uint32_t category, uint32_t item, bool show);

 protected:
  bool m_bPendingUpdateInfo = true;
  CQVWndPropertyGrid* m_pGrid;
};

// The sort-by rows of a sort category, in display order; the last row is
// the entry row (no column chosen). Control ids: row n's column box is
// 1190 + n and its direction box 1230 + n, the counter stopping at 1221 and
// 1261 from the 32nd row on.
class COstrelSortRows {
 public:
  static constexpr int ID_COL_FIRST = 1190;
  static constexpr int ID_COL_LAST = 1221;
  static constexpr int ID_DIR_FIRST = 1230;
  static constexpr int ID_DIR_LAST = 1261;
  static constexpr int ID_SORT_CATEGORY = 1185;

  struct tagRow {
    std::string m_strColumn;  // empty: no column chosen
    bool m_bAscending = true;
    int m_nColID = 0;
    int m_nDirID = 0;
  };

  // The columns a row may choose, in the owner's order.
  void SetColumns(std::vector<std::string> columns) { m_vColumns = std::move(columns); }
  const std::vector<std::string>& GetColumns() const { return m_vColumns; }
  // The stored sort shown: one row per stored column (a column no longer
  // sortable shows as a row without a column), then the entry row.
  void SetUp(const std::vector<tagSortBy>& stored);
  // A row's column changed (row = the focused one): a column is used once,
  // the entry row stays last and empty rows before it go.
  void OnColChange(size_t row, const std::string& column);
  void OnTypeChange(size_t row, bool ascending);
  // Removes the row; false for the entry row or a bad index.
  bool Delete(size_t row);
  // A new empty row before the row (the entry row included).
  bool Insert(size_t row);
  bool CanDelete(size_t row) const { return row + 1 < m_vRows.size(); }
  bool CanInsert(size_t row) const { return row < m_vRows.size(); }
  // The rows with a column, in order.
  std::vector<tagSortBy> GetSortBy() const;
  const std::vector<tagRow>& GetRows() const { return m_vRows; }
  // The row a control id belongs to (is-direction out); -1 for none.
  int GetIndex(int id, bool& isDirection) const;
  static bool IsSortControlID(int id) {
    return id == ID_SORT_CATEGORY || (id >= ID_COL_FIRST && id <= ID_COL_LAST) ||
           (id >= ID_DIR_FIRST && id <= ID_DIR_LAST);
  }

 private:
  tagRow NewRow();
  void Append(const std::string& column, bool ascending);

  std::vector<std::string> m_vColumns;
  std::vector<tagRow> m_vRows;
  // Ids of rows made; a released row's ids are given out again first.
  std::vector<std::pair<int, int>> m_vSpare;
  int m_nIDCounter = 0;
};

// The node sort service: the rows of a workspace node's row sort, stored in
// the repository at every change and read back after it.
class COstrelSvcGridNodeSort : public COstrelSvcGrid {
 public:
  COstrelSvcGridNodeSort(CQVWndPropertyGrid* grid, IOstrelNodeSort* sort) : COstrelSvcGrid(grid), m_pSort(sort) {}

  COstrelSortRows& GetRows() { return m_rows; }
  IOstrelNodeSort* GetNodeSort() const { return m_pSort; }
  // Builds the rows from the node's stored sort.
  void SetUpSortByNode();
  // A row's column box offers the owner's sortable columns, in its order.
  void InitSortByColumns(CQVComboBoxGrid& box) const;
  // A node's sort always has rows; the first row goes to the top of the
  // keyboard order.
  bool IsSortByNotApplicable() const { return false; }
  wxWindow* GetTabOrderFirst() const { return nullptr; }
  // The user's edits of the rows; each stores the sort. On a failed store
  // the last message is shown and the rows show the stored sort again (a
  // row must never show a sort that is not stored).
  int32_t OnSortByColChange(size_t row, const std::string& column);
  int32_t OnSortByTypeChange(size_t row, bool ascending);
  int32_t OnEditDelete(size_t row);
  int32_t UpdateSortBy();
  int32_t UpdateSortType(const std::string& column, bool ascending);

 private:
  // Reads the stored sort back; applies it, or (failed) shows it again.
  int32_t AfterStore(int32_t rc, const char* routine);

  IOstrelNodeSort* m_pSort;
  COstrelSortRows m_rows;
};
