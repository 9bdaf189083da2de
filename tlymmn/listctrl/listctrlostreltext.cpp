#include "tlymmn/listctrl/listctrlostreltext.h"

#include "qvcom/values/qvgettext.h"
#include "tlymcom/vocab/syncidanc.h"

void CListCtrlOstrelText::SetRows(std::vector<std::vector<std::string>> rows, uint32_t flags) {
  m_vRows = std::move(rows);
  SetItemCountEx(int32_t(m_vRows.size()), flags);
}

const char* CListCtrlOstrelText::GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t) {
  if (row < 0 || size_t(row) >= m_vRows.size() || col < 0 || size_t(col) >= m_vRows[size_t(row)].size())
    return gt.SetNULL();
  const std::string& t = m_vRows[size_t(row)][size_t(col)];
  if (t.empty()) return gt.SetNULL();
  return gt.SetBuf(t.c_str(), SQLLEN(t.size()));
}

int64_t CListCtrlOstrelText::GetSubCounterValue(int32_t col, int64_t& state) {
  state = 0;
  auto it = m_mapValues.find(col);
  return it == m_mapValues.end() ? -1 : it->second;
}

int64_t CListCtrlOstrelText::GetSubCounterUniqueValue(int32_t col, int64_t& state) {
  state = 0;
  auto it = m_mapUniques.find(col);
  return it == m_mapUniques.end() ? -1 : it->second;
}

const SYNCID_ANC& CListCtrlOstrelText::GetSyncID() { return SYNCID_ANC::None; }
