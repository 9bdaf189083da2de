// The pen a comparison value is drawn with: its text colour and its cell
// background (the pen's second background) follow the result's state on the side (new, queued, differing, same) and
// the column's (key, not compared, queued for update), as the grid shows it.
#pragma once

#include <cstdint>

#include "tlymcmp/engine/ostrelcmp.h"
#include "tlymcom/vocab/ostrelcolor.h"

namespace cmppen {

// Indexes of the colour set's pens.
enum : int {
  NewRow = 0,
  NewRow2 = 1,
  DeleteRow = 2,
  MissingRow = 3,
  InsertRow = 4,
  UpdateValue = 5,
  DifValue = 6,
  SameValue = 7,
  SameInDifRow = 8,
  NotCompared = 9,
};

// The pen index of the value of `col` on `side` of result `item`.
template <class T>
int ValuePenIndex(const COstrelCmp<T>& cmp, int side, uint64_t item, int64_t col) {
  const tagCmpResult* r = cmp.GetCmpResult(item);
  if (!r) return SameValue;
  side &= 1;
  const auto* d = cmp.GetDo(side);
  // A column that takes no part in the comparison (and is not part of its key).
  const bool notCompared = d && col >= 0 && d->HasColEx(col) && !d->GetResultSetCp(col).m_bCompare &&
                           !cmp.IsPartOfComparisonKey(side, col);
  if (r->IsMissing(side)) {
    if (r->m_cSync[side] == tagCmpResult::SyncQueued) return InsertRow;
    return cmp.IsPendingVerifyItemID(side, item) ? SameValue : MissingRow;
  }
  if (r->IsMissing(side ^ 1)) {
    if (r->m_cSync[side] == tagCmpResult::SyncQueued) return DeleteRow;
    if (notCompared) return NotCompared;
    if (cmp.IsPendingVerifyItemID(side, item) || cmp.IsSynchronizedItemID(side ^ 1, item)) return SameValue;
    return side ? NewRow2 : NewRow;
  }
  const bool queuedHere = col >= 0 && cmp.IsPendingUpdateItemID(side, item, static_cast<uint32_t>(col));
  if (notCompared && !queuedHere) return NotCompared;
  if (r->m_nDifCount == 0) return SameValue;
  if (queuedHere) return UpdateValue;
  const int64_t other = col >= 0 ? cmp.GetColX(side, col) : -1;
  const bool queuedThere = other >= 0 && cmp.IsPendingUpdateItemID(side ^ 1, item, static_cast<uint32_t>(other));
  if (queuedThere) return SameValue;
  if (d && col >= 0 && d->IsRowIDColDif(r->m_nRowID[side], col)) return DifValue;
  if (r->m_nDifCount != r->m_nPendingUpdCount) return SameInDifRow;
  return SameValue;
}

template <class T>
const tagPenAttr& ValuePen(const COstrelCmp<T>& cmp, const tagOstrelColor& colors, int side, uint64_t item,
                           int64_t col) {
  return colors.m_aPen[ValuePenIndex(cmp, side, item, col)];
}

}  // namespace cmppen
