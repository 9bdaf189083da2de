// What the items view of a comparison tree shows: its columns and the text
// of each cell.
#include <sstream>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/tasktype.h"

namespace {
// A counter without a value (the item was never compared) shows the NULL marker.
const char* CmpTreeCounterText(GETTEXT& text, int64_t v, int64_t ind) {
  return ind == -1 ? text.DisplayNull() : text.FormatCounter(v, SQLLEN(ind));
}
// The colour of a counter kind in the options, window text when it has none.
int64_t CmpTreeKindColour(const COUNTER_TYPE& kind) {
  const OstrelColorGetter get = kind.GetColorGetter();
  return get ? int64_t((COstrelOption::Get().GetColor().*get)()) : int64_t(QVGetSysWindowTextColor());
}
}  // namespace

int32_t COstrelCmpTree::GetColInfo(std::vector<tagColInfo>& out) const {
  using D = CDOstrelCmpTree;
  using namespace cmptreefilter;
  out.clear();
  for (int side = 0; side < 2; ++side)
    if (!m_do.GetSchemColumnName(side).empty()) out.push_back({m_do.GetSchemColumnName(side), 0, 0});
  out.push_back({D::szCN_name, 0, 0});
  if (IsMainTaskActive() || IsRunning()) out.push_back({D::szCN_task, 0, 0});
  using K = COUNTER_TYPE_OBJ;
  const int64_t windowText = int64_t(QVGetSysWindowTextColor());
  const uint32_t colNew[2] = {COL_NEW1, COL_NEW2};
  const K* rowNew[2] = {&K::ROW_NEW1, &K::ROW_NEW2};
  const uint32_t colExclude[2] = {COL_EXCLUDE_SEL1, COL_EXCLUDE_SEL2};
  for (int side = 0; side < 2; ++side)
    if (GetHasColNewCount(side) > 0)
      out.push_back({D::szCN_col_count_new[side], 2, colNew[side], CmpTreeKindColour(*rowNew[side])});
  for (int side = 0; side < 2; ++side)
    if (GetHasColExcludeCount(side) > 0)
      out.push_back({D::szCN_col_count_exclude[side], 2, colExclude[side], windowText});
  if (GetHasColIgnoreCount() > 0)
    out.push_back({D::szCN_col_count_ignore, 2, COL_IGNORE,
                   int64_t(COstrelOption::Get().GetColor().GetIgnoreTextColor())});
  const uint32_t upd[2][3] = {{ROW_DELETED1, ROW_INSERTED1, ROW_UPDATED1}, {ROW_DELETED2, ROW_INSERTED2, ROW_UPDATED2}};
  for (int side = 0; side < 2; ++side)
    for (int type = 0; type < 3; ++type)
      if (GetHasRowUpdCount(side, type) > 0) out.push_back({D::szCN_row_upd_count[side][type], 1, upd[side][type]});
  const uint32_t errors[2] = {ROW_ERROR1, ROW_ERROR2};
  // Both error columns are drawn in the colour of the first side's counter.
  for (int side = 0; side < 2; ++side)
    if (GetHasRowUpdatesErrorCount(side) > 0)
      out.push_back({D::szCN_row_updates_error_count[side], 2, errors[side], CmpTreeKindColour(K::ROW_ERROR1)});
  out.push_back({D::szCN_row_count_new[0], 1, ROW_NEW1, CmpTreeKindColour(K::ROW_NEW1)});
  out.push_back({D::szCN_row_count_new[1], 1, ROW_NEW2, CmpTreeKindColour(K::ROW_NEW2)});
  out.push_back({D::szCN_row_count_same_dif[0], 1, ROW_DIF, CmpTreeKindColour(K::ROW_DIF)});
  out.push_back({D::szCN_row_count_same_dif[1], 1, ROW_SAME, CmpTreeKindColour(K::ROW_SAME)});
  out.push_back({D::szCN_row_count[0], 1, 0});
  out.push_back({D::szCN_row_count[1], 1, 0});
  out.push_back({D::szCN_status, 2, 0});
  return int32_t(out.size());
}

const char* COstrelCmpTree::GetDisplayTextFromRowID(int64_t rowID, int32_t column, GETTEXT& text) {
  using D = CDOstrelCmpTree;
  const std::vector<std::string>& names = m_do.GetColumnNames();
  text.DisplayNull();
  if (column < 0 || size_t(column) >= names.size()) return text.GetBuf();
  const std::string& name = names[size_t(column)];
  std::lock_guard g(m_csItemMap);
  if (!m_do.GetRow(rowID)) return text.GetBuf();
  auto str = [&](const std::string& v) { return text.SetBuf(v.c_str(), SQLLEN(v.size())); };
  if (name == D::szCN_name) return str(m_do.GetCompDisplayName(rowID));
  if (name == D::szCN_status) return str(m_do.GetCompTaskStatus(rowID));
  for (int side = 0; side < 2; ++side) {
    if (!m_do.GetSchemColumnName(side).empty() && name == m_do.GetSchemColumnName(side)) {
      const NODE* n = m_do.GetNode(rowID);
      return str(n ? n->GetSchemObject(side).m_strSchema : std::string());
    }
  }
  int64_t ind = -1;
  int64_t v = 0;
  for (int side = 0; side < 2; ++side) {
    if (name == D::szCN_col_count_new[side]) v = m_do.GetCompColCountNew(rowID, side, ind);
    else if (name == D::szCN_col_count_exclude[side]) v = m_do.GetCompColCountExclude(rowID, side, ind);
    else if (name == D::szCN_row_updates_error_count[side]) v = m_do.GetCompRowUpdatesErrorCount(rowID, side, ind);
    else if (name == D::szCN_row_count_new[side]) v = m_do.GetCompRowCountNew(rowID, side, ind);
    else if (name == D::szCN_row_count_same_dif[side]) v = m_do.GetCompRowCountSameDif(rowID, side, ind);
    else if (name == D::szCN_row_count[side]) v = m_do.GetCompRowCount(rowID, side, ind);
    else {
      bool found = false;
      for (int type = 0; type < 3 && !found; ++type)
        if (name == D::szCN_row_upd_count[side][type]) {
          v = m_do.GetCompRowUpdCount(rowID, side, type, ind);
          found = true;
        }
      if (!found) continue;
    }
    return CmpTreeCounterText(text, v, ind);
  }
  if (name == D::szCN_col_count_ignore) {
    // The getter sets the indicator: it runs before the indicator is passed on.
    v = m_do.GetCompColCountIgnore(rowID, ind);
    return CmpTreeCounterText(text, v, ind);
  }
  return text.GetBuf();
}

tagPenAttr COstrelCmpTree::GetCellPen(int64_t rowID, int32_t column) {
  using D = CDOstrelCmpTree;
  const tagPenAttr dflt;
  const std::vector<std::string>& names = m_do.GetColumnNames();
  if (column < 0 || size_t(column) >= names.size()) return dflt;
  const std::string& name = names[size_t(column)];
  const tagOstrelColor& colors = COstrelOption::Get().GetColor();
  std::lock_guard g(m_csItemMap);
  const tagBUF* row = m_do.GetRow(rowID);
  if (!row) return dflt;
  int64_t ind = -1;
  for (int side = 0; side < 2; ++side) {
    // New rows and new columns, and same rows, always take their pen.
    if (name == D::szCN_row_count_new[side] || name == D::szCN_col_count_new[side]) return colors.m_aPen[0];
    if (name == D::szCN_row_count_same_dif[1]) return colors.m_aPen[7];
    if (name == D::szCN_row_updates_error_count[side]) {
      const int64_t v = m_do.GetCompRowUpdatesErrorCount(rowID, side, ind);
      if (ind == tagTreeCounter::NULL_IND || v == 0) return dflt;
      return tagPenAttr(colors.GetTaskErrorColor(), 0, QVGetSysWindowColor());
    }
  }
  if (name == D::szCN_row_count_same_dif[0])
    return m_do.GetCompRowCountSameDif(rowID, 0, ind) > 0 && ind != tagTreeCounter::NULL_IND ? colors.m_aPen[6]
                                                                                              : dflt;
  if (name == D::szCN_col_count_ignore)
    return m_do.GetCompColCountIgnore(rowID, ind) > 0 && ind != tagTreeCounter::NULL_IND ? colors.m_aPen[9] : dflt;
  if (name == D::szCN_status && row->task_status) {
    tagPenAttr pen;
    const OstrelColorGetter get = row->task_status->GetCounterType().GetColorGetter();
    pen.m_clrText = get ? (colors.*get)() : QVGetSysWindowTextColor();
    return pen;
  }
  return dflt;
}

int32_t COstrelCmpTree::RowCounterToolTip(uint32_t mask, std::ostream& out, uint32_t max) {
  // A busy tree gives no tooltip rather than a blocked user interface.
  if (!m_lockNodeAdd.AcquireReadLock(0)) return -1;
  if (!m_lockItem.AcquireReadLock(0)) {
    m_lockNodeAdd.ReleaseReadLock();
    return -1;
  }
  std::vector<int64_t> ids;
  std::map<int64_t, int32_t> positions;
  const size_t limit = max == uint32_t(-1) ? 0 : size_t(max);
  int32_t rc = FilterDataEx(cmptreefilter::tagItemRowFilterOption(mask), ids, positions, limit,
                            CQVThread::GetWorkerThread());
  if (rc == 0 && !m_vSortBy.empty()) rc = SortDataEx(ids, nullptr);
  int32_t written = -1;
  if (rc == 0) {
    written = 0;
    GETTEXT text(256, 0);
    const int32_t nameCol = m_do.GetColNumName();
    for (int64_t id : ids) {
      if (written) out << '\n';
      out << GetDisplayTextFromRowID(id, nameCol, text);
      ++written;
    }
  }
  m_lockItem.ReleaseReadLock();
  m_lockNodeAdd.ReleaseReadLock();
  return written;
}
