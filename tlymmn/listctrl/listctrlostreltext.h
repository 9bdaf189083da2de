// A row list of texts held in memory: rows of cells, an optional counter
// per column and the key and sort marks, with no data object behind it.
// Lists of a few fixed rows (and the pictures of the list) use it as it is;
// a list over a data object answers the cells itself.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tlymmn/listctrl/listctrlostrelbase.h"

class CListCtrlOstrelText : public CListCtrlOstrelBase {
 public:
  // Replaces the rows and sets the count.
  void SetRows(std::vector<std::vector<std::string>> rows, uint32_t flags = 0);

  // An empty text of a cell reads as NULL.
  const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t flags) override;
  const char* GetSaveAsFileName(std::string& name) override { return (name = m_strName).c_str(); }
  using IPaneOstrel::GetSaveAsFileName;
  bool AllowUpdates() override { return false; }
  bool AllowSubCounterFilter(int32_t) override { return true; }
  int32_t GetDataObjectCol(int32_t col) override { return col; }
  int32_t GetResultSetCol(int32_t col) override { return col; }
  int32_t GetResultSetCol(const char*) override { return -1; }
  int32_t GetAlignment(uint32_t col) override { return m_setRight.count(int32_t(col)) ? 1 : 0; }
  tagSubCounter& GetSubCounter(uint32_t col) override { return m_mapCounters[col]; }
  int32_t GetCounterUniqueToolTipText(int32_t, int32_t, std::ostream&) override { return 0; }
  int32_t GetCounterUniqueToolTipText(int32_t, std::ostream&) override { return 0; }
  int64_t GetSubCounterValue(int32_t col, int64_t& state) override;
  int64_t GetSubCounterUniqueValue(int32_t col, int64_t& state) override;
  int32_t GetSubItemAlignment(int32_t col) override { return m_setRight.count(col) ? 1 : 0; }
  const SYNCID_ANC& GetSyncID() override;
  bool IsReadOnly() override { return true; }
  bool IsFirstSortItem(int32_t col, bool& ascending) override {
    ascending = m_bSortAscending;
    return col == m_nFirstSort;
  }
  using CListCtrlOstrelBase::IsFirstSortItem;
  bool IsKeyItem(int32_t col) override { return m_setKeys.count(col) != 0; }
  bool IsSortItem(int32_t) override { return true; }
  bool IsSubCounter(int32_t col) override { return m_mapValues.count(col) != 0 || m_setKeys.count(col) != 0; }
  bool IsSubCounterPartOfFilter(int32_t col) override { return m_setFiltered.count(col) != 0; }
  void SetRowSort(int32_t, bool, bool) override {}
  void SetRowFilter(const SEARCHTARGET&, const char*, uint32_t) override {}
  void SetUpDo(bool, bool) override {}
  COstrelSvcPane* GetSvcPane() override { return nullptr; }
  bool IsItemImageApplicable() override { return false; }
  double GetDisplayWidth(int32_t) override { return 0; }
  void OnColumnResize(int32_t, int32_t) override {}
  bool AllowEnableRowilter() override { return false; }
  void UpdateRowFilterMenu(wxMenu*, uint32_t) override {}

  std::vector<std::vector<std::string>> m_vRows;
  std::string m_strName = "list";
  // Counter values and unique values by column; columns right-aligned, key
  // columns, columns part of the row filter; the first sort column.
  std::map<int32_t, int64_t> m_mapValues, m_mapUniques;
  std::set<int32_t> m_setRight, m_setKeys, m_setFiltered;
  int32_t m_nFirstSort = -1;
  bool m_bSortAscending = true;

 private:
  std::map<uint32_t, tagSubCounter> m_mapCounters;
};
