// The "Rows" page of the Properties pane of a data comparison: a "Sort"
// category chooses the side whose columns sort the result rows, and a
// "Sort By" category lists the sort columns with their directions. Every
// change is stored with the comparison and sorts the shown rows at once.
//
// COstrelSvcGridSort keeps the sort rows themselves (a column box and a
// direction box per row, the last row empty for a new column, insert and
// delete at the focused row); the comparison's service says which columns
// there are and what a change does.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymmn/tabs/ostrelsvcgrid.h"
#include "tlymmn/tabs/wndostrelproperty.h"

class CQVComboBoxGrid;

class COstrelSvcGridSort : public COstrelSvcGrid {
 public:
  explicit COstrelSvcGridSort(CQVWndPropertyGrid* grid) : COstrelSvcGrid(grid) {}
  ~COstrelSvcGridSort() override;

  // ---- what the owner supplies
  virtual void Refresh() = 0;
  // The window the first row's boxes follow in the keyboard order.
  virtual wxWindow* GetTabOrderFirst() const = 0;
  virtual void EnableSort(bool enable);
  // Rows are not built while true.
  virtual bool IsSortByNotApplicable() const = 0;
  // Fills a row's column box with the sortable column names.
  virtual void InitSortByColumns(CQVComboBoxGrid& box) = 0;
  virtual void OnSortTypeChange() = 0;
  virtual void OnSortByChange() = 0;
  virtual bool AllowSort() const = 0;
  virtual bool IsApplicableSortItem() const = 0;

  // Adds the "Sort By" category (after the owner's own).
  void OnCreateSortBy();
  // The rows of the stored columns, then the entry row; none without a side.
  void SetUpSortBy(const std::list<tagSortBy>& stored);
  std::list<tagSortBy> GetSortBy() const;
  void OnSortByColChange(int id);
  void OnSortByTypeChange(int id);
  // Whether the focus is in one of the sort rows' boxes (or the side box).
  bool HasFocus() const;
  bool OnUpdateEditDelete() const;
  bool OnUpdateEditInsert() const;
  void OnEditDelete();
  void OnEditInsert();
  void OnIdleUpdateUI(uint32_t flags) override;

  uint32_t GetSortByCategory() const { return m_nCatSortBy; }
  const COstrelSortRows& GetRows() const { return m_rows; }
  CQVComboBoxGrid* GetColumnBox(size_t row) const;
  CQVComboBoxGrid* GetDirectionBox(size_t row) const;

 protected:
  void ShowRows();

 private:
  int FocusedRow() const;

  uint32_t m_nCatSortBy = 0xFFFFFFFFu;
  COstrelSortRows m_rows;
  COstrelSortRowBoxes m_boxes;
  CQVComboBoxGrid* m_pColumns = nullptr;
  bool m_bShowing = false;
};

class COstrelSvcGridCmprsnSort : public COstrelSvcGridSort {
 public:
  static constexpr int ID_SIDE = COstrelSortRows::ID_SORT_CATEGORY;
  static constexpr uint32_t IMAGE_SORT = 16710;

  COstrelSvcGridCmprsnSort(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd);
  ~COstrelSvcGridCmprsnSort() override;

  // 0, or -1 when the side box cannot be made.
  int OnCreate();
  void Refresh() override { RefreshSort(); }
  // The side box: the rows follow it.
  CQVComboBoxGrid* GetSideWnd() const { return m_pSide.get(); }
  wxWindow* GetTabOrderFirst() const override;
  void EnableSort(bool enable) override;
  // No side chosen: no rows.
  bool IsSortByNotApplicable() const override { return IsNoSide(); }
  void InitSortByColumns(CQVComboBoxGrid& box) override { FillSortColumns(box); }
  // True while no side is chosen in the side box.
  bool IsNoSide() const;
  // Clears the box and lists the chosen side's result-set columns in order.
  void FillSortColumns(CQVComboBoxGrid& box);
  void OnSortTypeChange() override;
  void OnSortByChange() override;
  bool AllowSort() const override;
  bool IsApplicableSortItem() const override;
  void OnIdleUpdateUI(uint32_t flags) override;

  void FillSide();
  void RefreshSort();
  void OnSortSideChange();
  // The chosen side: SIDE_NONE when none.
  int32_t GetChosenSide() const;
  uint32_t GetSortCategory() const { return m_nCatSort; }

 private:
  COstrelCmpBase* m_pCmp;
  uint32_t m_nCatSort = 0xFFFFFFFFu;
  uint32_t m_nItemSide = 0xFFFFFFFFu;
  std::unique_ptr<CQVComboBoxGrid> m_pSide;
};

class CWndOstrelPropertyGridCmpRows : public CWndOstrelPropertyGridCmp {
 public:
  static constexpr int ID_DELETE = 723;
  static constexpr int ID_INSERT = 1329;

  CWndOstrelPropertyGridCmpRows(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd);
  ~CWndOstrelPropertyGridCmpRows() override;
  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::ROWS; }
  int GetCreateOnDemandID() const override { return 814; }
  void OnInitWnd() override;
  long OnEditEnd(wxWindow* combo, int key) override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void OnCmprnsOidChange() override;
  // The comparison window's rows were sorted elsewhere.
  void OnRowSortChanged();
  COstrelSvcGridCmprsnSort* GetSvc() const { return m_pSvc.get(); }

 private:
  void OnComboBox(wxCommandEvent& event);

  std::unique_ptr<COstrelSvcGridCmprsnSort> m_pSvc;
};
