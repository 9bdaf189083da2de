// The cells of the items view as stored, for the writers that save a tree:
// counts stay numbers (NULL where an item has none) rather than the view's
// formatted text.
#include <functional>

#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymmn/workspace/node.h"

namespace {

using CmpTreeCounterRead = std::function<int32_t(const CDOstrelCmpTree&, int64_t, int64_t&)>;

// The counter reader of a store column name; empty for a text column.
CmpTreeCounterRead CmpTreeCounterOf(const std::string& name) {
  using D = CDOstrelCmpTree;
  for (int side = 0; side < 2; ++side) {
    if (name == D::szCN_col_count_new[side])
      return [side](const D& d, int64_t id, int64_t& ind) { return d.GetCompColCountNew(id, side, ind); };
    if (name == D::szCN_col_count_exclude[side])
      return [side](const D& d, int64_t id, int64_t& ind) { return d.GetCompColCountExclude(id, side, ind); };
    if (name == D::szCN_row_updates_error_count[side])
      return [side](const D& d, int64_t id, int64_t& ind) { return d.GetCompRowUpdatesErrorCount(id, side, ind); };
    if (name == D::szCN_row_count_new[side])
      return [side](const D& d, int64_t id, int64_t& ind) { return d.GetCompRowCountNew(id, side, ind); };
    if (name == D::szCN_row_count_same_dif[side])
      return [side](const D& d, int64_t id, int64_t& ind) { return d.GetCompRowCountSameDif(id, side, ind); };
    if (name == D::szCN_row_count[side])
      return [side](const D& d, int64_t id, int64_t& ind) { return d.GetCompRowCount(id, side, ind); };
    for (int type = 0; type < 3; ++type)
      if (name == D::szCN_row_upd_count[side][type])
        return [side, type](const D& d, int64_t id, int64_t& ind) { return d.GetCompRowUpdCount(id, side, type, ind); };
  }
  if (name == D::szCN_col_count_ignore)
    return [](const D& d, int64_t id, int64_t& ind) { return d.GetCompColCountIgnore(id, ind); };
  return {};
}

}  // namespace

bool COstrelCmpTree::IsSaveAsCounterColumn(int32_t column) const {
  const std::string name = m_do.GetColumnName(column);
  return !name.empty() && CmpTreeCounterOf(name) != nullptr;
}

bool COstrelCmpTree::GetSaveAsCell(int64_t rowID, int32_t column, tagSaveAsCell& out) {
  using D = CDOstrelCmpTree;
  out = tagSaveAsCell();
  const std::string name = m_do.GetColumnName(column);
  if (name.empty()) return false;
  std::lock_guard g(m_csItemMap);
  const tagBUF* row = m_do.GetRow(rowID);
  if (!row) return false;
  out.status = row->task_status;
  out.same = m_do.IsSame(rowID);
  if (const CmpTreeCounterRead read = CmpTreeCounterOf(name)) {
    out.counter = true;
    out.value = read(m_do, rowID, out.ind);
    return true;
  }
  if (name == D::szCN_name) {
    out.text = m_do.GetCompDisplayName(rowID);
  } else if (name == D::szCN_status) {
    out.text = m_do.GetCompTaskStatus(rowID);
  } else {
    for (int side = 0; side < 2; ++side)
      if (!m_do.GetSchemColumnName(side).empty() && name == m_do.GetSchemColumnName(side))
        if (const NODE* n = m_do.GetNode(rowID)) out.text = n->GetSchemObject(side).m_strSchema;
  }
  // A text column without a value (the task and progress of an idle item).
  out.ind = out.text.empty() ? -1 : int64_t(out.text.size());
  return true;
}
