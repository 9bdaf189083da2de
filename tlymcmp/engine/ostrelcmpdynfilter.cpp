// The row filter and the row sort of a data comparison over its results:
// the user's filter changes, the filter pass and the sort on their threads
// with the owner window parked while the visible list changes, inversion,
// and sorting on a clicked column.
#include <algorithm>
#include <ostream>

#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpfilter.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"

namespace {

// Lets a window parked by an interlocked notice go on.
void ReleaseParkedWindow(IQVNotifyHolder& holder, plt::EventPtr& go) {
  // A null event means no window was parked, as when the caller runs outside a worker thread or
  // was stopped during the wait; there is nothing to let go then.
  if (!go) return;
  go->Set();
  plt::EventPtr none;
  holder.ReleaseEventWait2(none, go);
}

}  // namespace

// ---- the filter -------------------------------------------------------------------------

void COstrelCmpDyn::SetRowFilterOption(tagCmpRowFilterOption& opt) const {
  std::lock_guard g(m_lockRowFilter);
  opt = m_rowFilter;
}

// The search text is weighed only when withSearch is set, so a caller can ask about the flag, pair
// and column filter apart from an effective search.
bool COstrelCmpDyn::HasRowFilter(bool withSearch) const {
  std::lock_guard g(m_lockRowFilter);
  return !m_rowFilter.IsEmpty() || (withSearch && m_rowFilter.m_search.IsEffective());
}

// Both values are copied under one lock, so the mask and the pairs belong to the same state of the
// filter.
void COstrelCmpDyn::GetRowFilter(uint32_t& mask, std::vector<tagColPair>& pairs) const {
  std::lock_guard g(m_lockRowFilter);
  mask = m_rowFilter.m_nFlags;
  pairs = m_rowFilter.m_vPairs;
}

bool COstrelCmpDyn::IsPartRowFilter(const tagColPair& pair) const {
  std::lock_guard g(m_lockRowFilter);
  return std::find(m_rowFilter.m_vPairs.begin(), m_rowFilter.m_vPairs.end(), pair) != m_rowFilter.m_vPairs.end();
}

bool COstrelCmpDyn::IsPartRowFilter(int side, uint32_t col) const {
  std::lock_guard g(m_lockRowFilter);
  // Only the lowest bit of side counts, which keeps the index within the two column lists: 0 and 2
  // both read list 0.
  const std::vector<uint32_t>& cols = m_rowFilter.m_vCols[side & 1];
  return std::find(cols.begin(), cols.end(), col) != cols.end();
}

// The row filter and the column filter are stored under one lock. The two getters below lock
// separately, so a capture between their calls gives a caller halves of different states.
void COstrelCmpDyn::CaptureState(const tagCmpColFilterOption& colFilter) {
  std::lock_guard g(m_lockRowFilter);
  m_stateRowFilter = m_rowFilter;
  m_stateColFilter = colFilter;
}

tagCmpRowFilterOption COstrelCmpDyn::GetStateRowFilterOption() const {
  std::lock_guard g(m_lockRowFilter);
  return m_stateRowFilter;
}

tagCmpColFilterOption COstrelCmpDyn::GetStateColFilterOption() const {
  std::lock_guard g(m_lockRowFilter);
  return m_stateColFilter;
}

// Nothing is written to out unless the counter is above zero. The two overloads below keep to this
// too, but also return the counter.
void COstrelCmpDyn::GetRowCounterToolTipText(uint32_t mask, std::ostream& out, uint32_t limit) {
  std::string text;
  if (RowCounterToolTip(mask, text, limit) > 0) out << text;
}

int64_t COstrelCmpDyn::GetRowCounterToolTipText(const tagColPair& pair, std::ostream& out, uint32_t limit) {
  std::string text;
  const int64_t n = RowCounterToolTip(pair, text, int64_t(limit));
  if (n > 0) out << text;
  return n;
}

int64_t COstrelCmpDyn::GetRowCounterToolTipText(int side, uint32_t col, std::ostream& out, uint32_t limit) {
  std::string text;
  const int64_t n = RowCounterToolTip(side, col, text, int64_t(limit));
  if (n > 0) out << text;
  return n;
}

// Every SetRowFilter overload ends here after its edit. The lock is dropped before Filter, since a
// pass takes it again to copy the filter. Without data the result is 1 and no pass starts, yet the
// edited filter stays stored. A pass already running is reported to Filter through
// FILTER_INTERRUPTED.
int32_t COstrelCmpDyn::StartFilter(uint32_t flags) {
  {
    std::lock_guard g(m_lockRowFilter);
    SetRowFilterMask(m_rowFilter.m_nFlags);
  }
  if (!HasData()) return 1;
  if (IsRowFilterRunning()) flags |= FILTER_INTERRUPTED;
  return Filter(flags);
}

int32_t COstrelCmpDyn::SetRowFilter(const tagColPair& pair, bool cumulative) {
  {
    std::lock_guard g(m_lockRowFilter);
    CRowFilterEdit::TogglePair(m_rowFilter, pair, cumulative);
  }
  return StartFilter(0);
}

int32_t COstrelCmpDyn::SetRowFilter(int side, uint32_t col, bool cumulative) {
  {
    std::lock_guard g(m_lockRowFilter);
    // A result of 1 from the edit ends the call before StartFilter, so no pass is run for it. The
    // pair overload above has no such exit and goes on to StartFilter each time.
    if (CRowFilterEdit::ToggleColumn(m_rowFilter, side, col, cumulative) == 1) return 1;
  }
  return StartFilter(0);
}

int32_t COstrelCmpDyn::SetRowFilter(const SEARCHTEXT_CMP& search, uint32_t flags) {
  {
    std::lock_guard g(m_lockRowFilter);
    if (CRowFilterEdit::SetSearch(m_rowFilter, search, flags) == 1) return 1;
  }
  if (flags & FILTER_NOTIFY_SEARCH) NotifyParentWindow(WM_SEARCH_CHANGED, 0, 0, CQVThread::GetWorkerThread() != nullptr);
  return StartFilter(flags);
}

int32_t COstrelCmpDyn::SetRowFilter(uint32_t bits, uint32_t flags) {
  {
    std::lock_guard g(m_lockRowFilter);
    if (CRowFilterEdit::SetBits(m_rowFilter, bits, flags) == 1) return 1;
  }
  return StartFilter(flags);
}

// Holds m_lockCompare through the whole pass and the sort after it. SortDataRun locks it again on
// this same thread, so the lock has to be recursive.
int32_t COstrelCmpDyn::FilterDataRun(uint32_t flags) {
  CQVThread* self = CQVThread::GetWorkerThread();
  std::lock_guard compare(m_lockCompare);
  // Looked at after the lock is gained, because a stop may have come while this thread waited for
  // it.
  if (self && self->IsStopSignaled()) return FILTER_STOPPED;
  // A column recompare filters again when it ends.
  if (self && IsRecompareColRunning() && IsRowFilterRunning()) return 1;
  PushStatus(BASE_STATUS::FILTERING);
  plt::EventPtr go;
  if (self) {
    bool stopped = false;
    go = NotifyParentWindowWait2(WM_FILTER_BEGIN, stopped, self);
    if (stopped) {
      PopStatus(BASE_STATUS::FILTERING);
      return FILTER_STOPPED;
    }
  } else {
    NotifyParentWindow(WM_FILTER_BEGIN, 0, 0, false);
  }
  // The pass tests rows against this private copy, so an edit made meanwhile neither changes its
  // outcome halfway nor has to wait for the pass.
  tagCmpRowFilterOption opt;
  SetRowFilterOption(opt);
  // The window may go on as soon as the visible list is empty.
  const int32_t rc = RunFilterPass([this, &opt](uint64_t id) { return IsPassRowFilter(id, opt); }, opt.HasFilter(),
                                   nullptr, -1, self, flags, [&] { ReleaseParkedWindow(*this, go); });
  // Covers a pass that returns without having called the release callback.
  ReleaseParkedWindow(*this, go);
  PopStatus(BASE_STATUS::FILTERING);
  // The sign is tested first because a negative error also has flag bits set: -1 has all of them
  // and would pass for a stop. Errors and stops both skip the sort.
  const bool canceled = rc > 0 && (rc & FILTER_STOPPED);
  if (!canceled && rc >= 0 && HasRowSort()) SortDataRun(SORT_IN_PLACE | 0x2);
  NotifyAtThreadEnd(WM_FILTER_END, 0, 0);
  return rc;
}

int32_t COstrelCmpDyn::InvertRowFilter() {
  // Tries the lock instead of waiting, so a caller gets -1 at once while a pass on another thread
  // holds it.
  std::unique_lock compare(m_lockCompare, std::try_to_lock);
  if (!compare.owns_lock()) return -1;
  tagCmpRowFilterOption opt;
  SetRowFilterOption(opt);
  const int32_t rc = InvertRowFilterOption(opt, GetDifPairs());
  if (rc < 0) return -1;
  {
    std::lock_guard g(m_lockRowFilter);
    m_rowFilter.SetBaseAttr(opt.m_nFlags, opt.m_vPairs, opt.m_vCols[0], opt.m_vCols[1]);
    SetRowFilterMask(m_rowFilter.m_nFlags);
  }
  // With 1 the inverted filter has been stored, but the visible list is left as it is.
  if (rc == 1) return 1;
  NotifyParentWindowWait(WM_FILTER_INVERT, 0);
  InvertVisibleResults();
  if (HasRowSort()) {
    // Inverting changes which rows are visible, so the sort is done again on a copy, which
    // replaces the list only on success. No thread is passed to it here.
    std::vector<uint64_t> list = CopyVisibleIndex();
    if (SortDataEx(list, GetSortSide(), GetSortBy(), nullptr) == 0) {
      SwapVisibleIndex(list);
      RebuildResultBufRef(CMP_BUFFER::Primary, false);
    }
  }
  return 0;
}

// ---- the sort ---------------------------------------------------------------------------

int32_t COstrelCmpDyn::SortDataRun(uint32_t flags) {
  if (GetItemCount() == 0) return 1;
  CQVThread* self = CQVThread::GetWorkerThread();
  std::lock_guard compare(m_lockCompare);
  if (self && self->IsStopSignaled()) return SORT_STOPPED;
  if (self && IsRecompareColRunning() && IsSortRunning()) return 1;
  return SortVisible(flags);
}

// Takes no lock itself: SortDataRun holds m_lockCompare around the call. The flags do not affect
// the sort and are only handed on with WM_SORT_END.
int32_t COstrelCmpDyn::SortVisible(uint32_t flags) {
  CQVThread* self = CQVThread::GetWorkerThread();
  PushStatus(BASE_STATUS::SORTING);
  NotifyParentWindowWait(WM_SORT_BEGIN, 0);
  // A copy is sorted, so that the window keeps reading the old order meanwhile.
  std::vector<uint64_t> list = CopyVisibleIndex();
  int32_t rc = SortDataEx(list, GetSortSide(), GetSortBy(), self);
  if (rc == 0) {
    bool stopped = false;
    plt::EventPtr go;
    if (self)
      go = NotifyParentWindowWait2(WM_SORT_EXCHANGE, stopped, self);
    else
      NotifyParentWindow(WM_SORT_EXCHANGE, 0, 0, false);
    if (stopped) {
      rc = SORT_STOPPED;
    } else {
      // The list is swapped and the buffer references rebuilt before the window is released, so a
      // parked window doesn't read one without the other.
      SwapVisibleIndex(list);
      RebuildResultBufRef(CMP_BUFFER::Primary, false);
    }
    ReleaseParkedWindow(*this, go);
  }
  PopStatus(BASE_STATUS::SORTING);
  NotifyAtThreadEnd(WM_SORT_END, static_cast<uintptr_t>(rc), static_cast<intptr_t>(flags));
  return rc;
}

// With add on the current side, a column already in the list is removed whatever its direction,
// and a new one goes last: from A, B, adding A gives B, and adding C gives A, B, C. Without add,
// the column alone makes up the list.
int32_t COstrelCmpDyn::SetRowSort(int32_t side, uint32_t col, bool ascending, bool add) {
  if (side < 0 || side > 1) return -1;
  const char* n = GetResultSetColName(side, col);
  if (!n) return -1;
  const std::string name = n;
  std::list<tagSortBy> list;
  if (side == GetSortSide()) {
    if (add) {
      list = GetSortBy();
      auto at = std::find_if(list.begin(), list.end(), [&](const tagSortBy& b) { return b.m_strColumnName == name; });
      if (at != list.end())
        list.erase(at);
      else
        list.emplace_back(name.c_str(), ascending);
    } else {
      list = {tagSortBy(name.c_str(), ascending)};
    }
    if (UpdatePropertiesSortBy(side, list) < 0) return -1;
  } else {
    // Columns of the former side mean nothing here, so add is ignored and a new list begins. If
    // the side cannot be stored, the columns are not touched.
    list = {tagSortBy(name.c_str(), ascending)};
    if (UpdatePropertiesSortSide(side) < 0 || UpdatePropertiesSortBy(side, list) < 0) return -1;
  }
  return SetRowSort(side, list);
}
