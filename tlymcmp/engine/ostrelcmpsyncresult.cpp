// Recording the outcome of a written row on its comparison result.
#include <algorithm>

#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/ostrelcmpbase.h"

// The listener (a comparison tree) hears when a written row takes away the
// last row only on a side or the last different row, as it heard of the
// first: an item's own save runs outside the tree's tasks, and its marks
// would stay as they were until the item is compared again.
void COstrelCmpBase::SetItemIDSyncResult(uint64_t itemID, int side, CQVThread* thread, bool success, bool clear,
                                         int16_t columns) {
  tagCmpResult* r = GetCmpResultW(itemID);
  side &= 1;
  if (!r) return;
  if (!success) {
    r->m_cSync[side] = tagCmpResult::SyncFailed;
    // A failed update leaves nothing queued on a pair: it is no longer
    // counted as made the same.
    if (r->IsMatch() && r->m_nPendingUpdCount > 0) {
      if (!clear && r->m_nPendingUpdCount == r->m_nDifCount) --m_nRowEffSame;
      r->m_nPendingUpdCount = 0;
    }
    return;
  }
  if (r->m_cSync[side] == tagCmpResult::SyncApplied) return;  // counted already
  r->m_cSync[side] = tagCmpResult::SyncApplied;
  CQVThread* self = thread ? thread : CQVThread::GetWorkerThread();
  const int other = side ^ 1;
  if (r->IsMissing(other)) {  // deleted here
    if (m_nRowNew[side].fetch_sub(1) == 1) OnRemoveLastNew(this, self, side);
    if (IsInline()) --m_nRowCopyNew[side];
    return;
  }
  if (r->IsMissing(side)) {  // inserted here
    if (clear && r->IsPrimary()) ++m_nSelectText[side];
    if (m_nRowNew[other].fetch_sub(1) == 1) OnRemoveLastNew(this, self, other);
    if (IsInline()) {
      --m_nRowCopyNew[other];
      ++m_nRowCopySameDif[1];
    }
    ++m_nRowSameDif[1];
    return;
  }
  r->m_nDifCount = static_cast<int16_t>(r->m_nDifCount - columns);
  if (!clear) r->m_nPendingUpdCount = static_cast<int16_t>(std::max(0, r->m_nPendingUpdCount - columns));
  if (r->m_nDifCount == 0) {
    if (!clear) --m_nRowEffSame;
    const bool last = m_nRowSameDif[0].fetch_sub(1) == 1;
    if (IsInline()) {
      --m_nRowCopySameDif[0];
      ++m_nRowCopySameDif[1];
    }
    ++m_nRowSameDif[1];
    // Told once the row counts as same, so that the item can be same.
    if (last) OnRemoveLastDifference(this, self);
  }
}
