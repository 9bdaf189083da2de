// The service a row list asks whether rows may be selected, and tells when a
// row selection change begins, changes a row and ends.
#pragma once

#include <cstdint>

class CListCtrlOstrelBase;

// The record passed with every row-selection change.
struct tagSelectInfo {
  uint32_t m_nRange = 0;   // 0 a single row, 1 a range
  int32_t m_nFirst = -1;   // first row of a range
  int32_t m_nLast = -1;    // last row of a range
  bool m_bAll = false;     // the change concerns all rows
};

class COstrelSvcRowSelect {
 public:
  virtual ~COstrelSvcRowSelect() = default;
  virtual bool IsSelectable(CListCtrlOstrelBase& list, uint32_t row, const tagSelectInfo& info) = 0;
  virtual void OnBeginSelect(CListCtrlOstrelBase&) {}
  virtual void OnRowSelectionChange(CListCtrlOstrelBase&, uint32_t, bool, const tagSelectInfo&) {}
  // The end of a change: with rows selected, the list's text selection
  // is cleared and the list painted again.
  virtual void OnEndSelect(CListCtrlOstrelBase& list);
};
