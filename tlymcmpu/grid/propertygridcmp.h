// The property grids of a comparison window in the Properties pane: the
// base over the window and its engine, and the main grid of the
// comparison's row and column counts and of the column pairs that differ.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcom/vocab/cellkey.h"
#include "tlymcmpu/grid/ostrelsvcgridcmp.h"
#include "tlymmn/tabs/wndgridlabel.h"
#include "tlymmn/tabs/wndostrelproperty.h"

class COstrelCmpBase;
class COstrelFcd;
class ImageInfo;
class COUNTER_TYPE_COL;
class COUNTER_TYPE_ROW;
class CWndCmpColCounter;
class CWndCmpCounter;
class CWndCmpRowCounter;
class CWndCmpRowCounterDifCol;
class CWndCmpRowCounterUpdCol;
class CWndOstrelCmpBase;
class wxStaticText;

class CWndOstrelPropertyGridCmp : public CWndOstrelPropertyGrid {
 public:
  CWndOstrelPropertyGridCmp(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd);

  COstrelCmpBase* GetCmpBase() const { return m_pCmp; }
  CWndOstrelCmpBase* GetWndCmpBase() const { return m_pWnd; }
  // The code of the window's comparison kind; empty without a window.
  const char* GetClassType(std::string& out) const override;
  // The workspace of the window's engine (null without one).
  COstrelFcd* GetFcd() const;
  // A side's title as the window shows it, and its picture: the side's
  // dialect where the node is an open comparison root, else the title's.
  const std::string& GetItemName(int side, std::string& text, ImageInfo& image) const;
  const std::string& GetItemName0(std::string& text, ImageInfo& image) const { return GetItemName(0, text, image); }
  const std::string& GetItemName1(std::string& text, ImageInfo& image) const { return GetItemName(1, text, image); }
  // Refresh (784) stays off here; the grids that refresh turn it on.
  virtual bool OnUpdateFileRefresh() const { return false; }

  // What the comparison window tells its grids.
  virtual void OnDoChange() {}
  virtual void OnCmprnsOidChange() {}
  virtual void OnNodeNameChanged(int side) { (void)side; }
  virtual void OnRsOidChange() {}
  virtual void OnMainCompareStarted() {}
  virtual void OnMainCompareEnded() {}
  virtual void OnCpKeyChanged() {}
  virtual void OnRecompareEnd() {}
  using CWndOstrelPropertyGrid::UpdateInfo;
  virtual void UpdateInfo(int side) { (void)side; UpdateInfo(); }

 protected:
  COstrelCmpBase* m_pCmp;
  CWndOstrelCmpBase* m_pWnd;
};

class CWndOstrelPropertyGridCmpMain;

// What the grids' column labels ask of the comparison window: find a
// column in its display.
class CCmpDisplayFinder : public IOstrelFindInDisplay {
 public:
  CWndOstrelCmpBase* m_pWnd = nullptr;
  long FindInDisplay(unsigned side, unsigned column, bool select) override;
};

// The pending and applied synchronisation updates of one side, as two
// categories of the main grid ("Pending Updates 1" or 2, "Updated 1" or 2):
// one row per update type and per updated column, each shown only while
// its count is not 0, a category only while it shows a row.
class COstrelSvcGridCmpUpdates : public COstrelSvcGridCmp {
 public:
  COstrelSvcGridCmpUpdates(CWndOstrelPropertyGridCmpMain* grid, CWndOstrelCmpBase* wnd, int side);
  int GetID() const { return m_nSide; }
  void OnCreate();
  void UpdateInfo() override;
  uint32_t GetCategory(bool pending) const { return m_nCat[pending ? 0 : 1]; }
  // The shown rows of a category as "label=count".
  std::vector<std::string> GetShownRows(bool pending) const;
  // The row filter changed: the column rows' counters mark again whether
  // they are part of it.
  void UpdateRowFilterState();

 private:
  // An update type's row (and the errors'): the counter of the side's rows
  // of that kind (a click filters them).
  struct tagItem {
    uint32_t m_nItem = CQVWndPropertyGrid::NONE;
    std::string m_strLabel;
    CWndCmpRowCounter* m_pCounter = nullptr;
  };
  // A column row: its label (a click finds the side's column) and the
  // counter of the rows with an update of the column (a click filters them).
  struct tagUpdColItem {
    CWndGridLabelUpdCol* m_pLabel = nullptr;
    CWndCmpRowCounterUpdCol* m_pCounter = nullptr;
    uint32_t m_nItem = CQVWndPropertyGrid::NONE;
    std::string m_strLabel;
  };
  tagItem AddItem(int cat, const COUNTER_TYPE_ROW& kind);
  // A column row of the category: a freed pair of windows or a new one;
  // false without a comparison window.
  bool AllocUpdColItem(int cat, const std::string& label, uint32_t column, tagUpdColItem& out);
  // Drops the category's column rows, their windows kept for the next ones.
  void DeleteUpdColumns(int cat);
  void SetItem(int cat, tagItem& item, int64_t count);

  CWndOstrelPropertyGridCmpMain* m_pMain;
  int m_nSide;
  uint32_t m_nCat[2] = {CQVWndPropertyGrid::NONE, CQVWndPropertyGrid::NONE};
  // Per category: the three update types (applied also the errors).
  std::vector<tagItem> m_vItems[2];
  // Per category: the column rows, and the freed ones kept for reuse.
  std::vector<tagUpdColItem> m_vCols[2];
  std::vector<tagUpdColItem> m_vColFree[2];
  CCmpDisplayFinder m_finder;
};

class CWndOstrelPropertyGridCmpMain : public CWndOstrelPropertyGridCmp {
 public:
  using CWndOstrelPropertyGridCmp::CWndOstrelPropertyGridCmp;
  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::MAIN; }
  int GetCreateOnDemandID() const override { return 640; }
  void OnInitWnd() override;
  // Every count from the engine; the difference-column rows in its order.
  void UpdateInfo() override;
  void OnDoChange() override;
  void OnMainCompareStarted() override;
  void OnMainCompareEnded() override {
    UpdateRowFilterState();
    UpdateInfo();
  }
  void OnRecompareEnd() override { UpdateInfo(); }
  void OnCpKeyChanged() override { RefreshKeyColCounters(); }
  void OnComparisonKeyChanged() { RefreshKeyColCounters(); }
  // A compare setting changed; an update setting changed; the result sets
  // or their pending selections changed.
  void OnCpChanged() {
    RefreshExcludeUpdCounters();
    RefreshIgnoreColCounters();
  }
  void OnUpChanged() { RefreshExcludeUpdCounters(); }
  void OnRsChanged() {
    RefreshExcludeSelCounters();
    RefreshExcludeUpdCounters();
    RefreshIgnoreColCounters();
  }
  void OnRsPendingChange() {
    RefreshExcludeSelCounters();
    RefreshIgnoreColCounters();
  }
  void RefreshKeyColCounters();
  void RefreshExcludeSelCounters();
  void RefreshExcludeUpdCounters();
  void RefreshIgnoreColCounters();
  // Columns were hidden or shown in the panes.
  void OnColHideChanged();
  // The row and column comparison counts blank (no number), the
  // difference-column rows gone.
  void ResetCmpCounters();
  // The view's column filter changed: every column counter marks again
  // whether it is part of it.
  void UpdateColFilterState();
  // The view's row filter changed: every row counter (the Rows category's,
  // the updates sections' and the difference columns') marks it again.
  void UpdateRowFilterState();
  // The counter of a row of the Rows or Columns category, per side; null
  // where the row has none.
  CWndCmpCounter* GetCounter(uint32_t category, const std::string& label, int side) const;

  // The updates sections of a view that synchronises data, given before
  // the window is made; the grid owns them.
  void SetUpdatesSection(int side, std::unique_ptr<COstrelSvcGridCmpUpdates> section) {
    m_pUpdates[side & 1] = std::move(section);
  }
  COstrelSvcGridCmpUpdates* GetUpdatesSection(int side) const { return m_pUpdates[side & 1].get(); }

  uint32_t GetRowsCategory() const { return m_nCatRows; }
  uint32_t GetColsCategory() const { return m_nCatCols; }
  uint32_t GetDifColsCategory() const { return m_nCatDifCols; }
  // The shown text of a row's value (both sides' joined by a blank).
  std::string GetValueText(uint32_t category, const std::string& label) const;
  bool IsRowShown(uint32_t category, const std::string& label) const;
  // The difference-column rows' labels, in order.
  std::vector<std::string> GetDifColLabels() const;

 private:
  // A row: its value as a text per side, or as a row or column counter per
  // side (a click filters the rows or columns it counts).
  struct tagRow {
    uint32_t m_nCategory = CQVWndPropertyGrid::NONE;
    uint32_t m_nItem = CQVWndPropertyGrid::NONE;
    std::string m_strLabel;
    wxStaticText* m_pValue[2] = {nullptr, nullptr};
    CWndCmpCounter* m_pCounter[2] = {nullptr, nullptr};
  };
  tagRow& AddRow(uint32_t category, const char* label, bool twoSides);
  // A row of counters of the category: one, or one per side.
  template <class Counter, class Kind>
  tagRow& AddCounterRow(uint32_t category, const char* label, const Kind& kind, const Kind* kind2);
  // A row of the Rows category: one row counter, or one per side.
  tagRow& AddRowCounterRow(const char* label, const COUNTER_TYPE_ROW& kind, const COUNTER_TYPE_ROW* kind2 = nullptr);
  // A row of the Columns category: one counter, or one per side.
  tagRow& AddColRow(const char* label, const COUNTER_TYPE_COL& kind, const COUNTER_TYPE_COL* kind2 = nullptr);
  void SetRow(tagRow& row, int64_t v0, int64_t v1 = -1);
  tagRow* Find(uint32_t category, const std::string& label);
  const tagRow* Find(uint32_t category, const std::string& label) const;
  void ShowCountRow(const char* label, int64_t v0, int64_t v1);
  void UpdateDifColumns();
  // Moves the difference-column rows to the pool and hides the category
  // unless `show`.
  void DeleteDifColumns(bool show);
  // A row of the difference columns: a pooled value window or a new one.
  // A difference-column row: its label (a click finds the pair's side 0
  // column) and the counter of the rows that differ in the pair (a click
  // filters them).
  struct tagDifColItem {
    CWndGridLabelDifCol* m_pLabel = nullptr;
    CWndCmpRowCounterDifCol* m_pCounter = nullptr;
    uint32_t m_nItem = CQVWndPropertyGrid::NONE;
    std::string m_strLabel;
  };
  // A row of the difference columns: a freed pair of windows or a new one;
  // false without a comparison window.
  bool AllocDifColItem(const std::string& label, const tagColPair& pair, tagDifColItem& out);

  uint32_t m_nCatRows = CQVWndPropertyGrid::NONE;
  uint32_t m_nCatCols = CQVWndPropertyGrid::NONE;
  uint32_t m_nCatDifCols = CQVWndPropertyGrid::NONE;
  std::vector<tagRow> m_vRows;
  // Difference-column rows: active ones in order, and freed ones kept for reuse.
  std::vector<tagDifColItem> m_vDifCols;
  std::vector<tagDifColItem> m_vDifFree;
  CCmpDisplayFinder m_finder;
  std::unique_ptr<COstrelSvcGridCmpUpdates> m_pUpdates[2];
};
