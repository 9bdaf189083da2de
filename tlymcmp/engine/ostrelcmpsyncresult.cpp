// Recording the outcome of a written row on its comparison result.
#include <algorithm>

#include "tlymcmp/engine/ostrelcmpbase.h"

void COstrelCmpBase::SetItemIDSyncResult(uint64_t itemID, int side, CQVThread*, bool success, bool clear,
                                         int16_t columns) {
  tagCmpResult* r = GetCmpResultW(itemID);
  side &= 1;
  if (!r) return;
  if (!success) {
    r->m_cSync[side] = tagCmpResult::SyncFailed;
    return;
  }
  if (r->m_cSync[side] == tagCmpResult::SyncApplied) return;  // counted already
  r->m_cSync[side] = tagCmpResult::SyncApplied;
  const int other = side ^ 1;
  if (r->IsMissing(other)) {  // deleted here
    --m_nRowNew[side];
    if (IsInline()) --m_nRowCopyNew[side];
    return;
  }
  if (r->IsMissing(side)) {  // inserted here
    if (clear && r->IsPrimary()) ++m_nSelectText[side];
    --m_nRowNew[other];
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
    --m_nRowSameDif[0];
    if (IsInline()) {
      --m_nRowCopySameDif[0];
      ++m_nRowCopySameDif[1];
    }
    ++m_nRowSameDif[1];
  }
}
