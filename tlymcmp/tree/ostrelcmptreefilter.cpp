// The items view of a comparison tree: which rows pass the item row filter,
// and their order.
#include <algorithm>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/syncvocab.h"

namespace cmptreefilter {

// A group with all its bits set excludes nothing, so it is treated like a group with none. All
// status bits plus ROW_SAME become ROW_SAME alone; otherwise the OR of status and row tests in
// IsPassRowFilter would let rows through by status and ROW_SAME would have no effect. Status bits
// lie in the low 12 bits.
uint32_t Normalise(uint32_t mask) {
  if (mask == ROW_FILTER_ALL || mask == ROW_FILTER_TS_ALL || mask == ROW_FILTER_OBJ_ALL) return 0;
  if ((mask & ROW_FILTER_TS_ALL) == ROW_FILTER_TS_ALL) return mask & ~0xFFFu;
  if ((mask & ROW_FILTER_OBJ_ALL) == ROW_FILTER_OBJ_ALL) return mask & 0xFFFu;
  return mask;
}

uint32_t StatusBit(const TASK_STATUS& s) {
  if (s.Is(TASK_STATUS::PENDING)) return TS_PENDING;
  if (s.Is(TASK_STATUS::ACTIVE)) return TS_ACTIVE;
  if (s.Is(TASK_STATUS::PAUSED)) return TS_PAUSED;
  if (s.Is(TASK_STATUS::Canceled)) return TS_CANCELED;
  if (s.Is(TASK_STATUS::ERR)) return TS_ERROR;
  if (s.Is(TASK_STATUS::Complete)) return TS_COMPLETE;
  if (s.Is(TASK_STATUS::CompleteInsUpdPass)) return TS_COMPLETE_INSUPD;
  // ALL has no bit of its own and gives 0; SetBaseAttr handles that status separately.
  return 0;
}

// Unpacks the mask once into flags, so that testing a row needs no bit arithmetic. It must run
// again whenever the mask changes.
void tagItemRowFilterOption::SetBaseAttr() {
  if (mask == ROW_FILTER_ALL || mask == ROW_FILTER_TS_ALL || mask == ROW_FILTER_OBJ_ALL) mask = 0;
  const uint32_t m = mask;
  for (int s = 0; s < 2; ++s)
    for (int t = 0; t < 3; ++t) rowUpdates[s][t] = m & RowUpdateBit(s, t);
  rowErrors[0] = m & ROW_ERROR1;
  rowErrors[1] = m & ROW_ERROR2;
  rowsNew[0] = m & ROW_NEW1;
  rowsNew[1] = m & ROW_NEW2;
  different = m & ROW_DIF;
  same = m & ROW_SAME;
  empty = m & ROW_NONE;
  colsNew[0] = m & COL_NEW1;
  colsNew[1] = m & COL_NEW2;
  colsIgnored = m & COL_IGNORE;
  colsExcluded[0] = m & COL_EXCLUDE_SEL1;
  colsExcluded[1] = m & COL_EXCLUDE_SEL2;
  notCompared = m & NOT_COMPARED;
  // The slot is the status ID's low three bits, and IsPassRowFilter must index the same way. Two
  // statuses equal in those bits would share a slot. ALL is on when the mask is below 0x1000, that
  // is, when it holds nothing but status bits or is empty.
  for (const TASK_STATUS* s : TASK_STATUS::GetValues())
    statuses[s->GetID() & 7] = s->Is(TASK_STATUS::ALL) ? (m < 0x1000) : ((m & StatusBit(*s)) != 0);
  // Column bits are kept apart from the rest because IsPassRowFilter joins the two groups with
  // AND, while tests within a group are joined with OR.
  columnGroup = m & ROW_FILTER_COL_ALL;
  nonColumnGroup = (m & ~ROW_FILTER_COL_ALL) != 0;
  itemKindGroup = (m & ROW_FILTER_OBJ_ALL) != 0 && m != ROW_FILTER_OBJ_ALL;
  noMask = m == 0;
}

}  // namespace cmptreefilter

using cmptreefilter::tagItemRowFilterOption;

namespace {

// Filter flag: the search only narrows the current one.
constexpr uint32_t kSearchNarrows = 0x10;

// A sort stopped by its thread unwinds through the sort algorithm.
struct CCmpTreeSortStopped {};

// Takes the count getter as a member pointer so that one test serves several counts. A NULL count
// is reported through `ind`, not through the value, so both are checked and NULL never passes as
// above 0.
bool CmpTreeAbove0(const CDOstrelCmpTree& d, int64_t id,
                   int32_t (CDOstrelCmpTree::*get)(int64_t, int, int64_t&) const, int side) {
  int64_t ind = -1;
  const int32_t v = (d.*get)(id, side, ind);
  return ind != tagTreeCounter::NULL_IND && v > 0;
}

// The sortable value of a count column: NULL first.
int64_t CmpTreeSortValue(const CDOstrelCmpTree& d, int64_t id, const std::string& name) {
  int64_t ind = -1;
  int32_t v = 0;
  // The last character of a name picks the side: "New Col 1" reads side 0 and "New Col 2" side 1.
  // Renaming a column in the name list without changing it here would break the match.
  if (name == "New Col 1" || name == "New Col 2") v = d.GetCompColCountNew(id, name.back() == '2', ind);
  else if (name == "Ignore") v = d.GetCompColCountIgnore(id, ind);
  else if (name == "Exclude from Select 1" || name == "Exclude from Select 2")
    v = d.GetCompColCountExclude(id, name.back() == '2', ind);
  else if (name == "Rows 1" || name == "Rows 2") v = d.GetCompRowCount(id, name.back() == '2', ind);
  else if (name == "New 1" || name == "New 2") v = d.GetCompRowCountNew(id, name.back() == '2', ind);
  else if (name == "Different") v = d.GetCompRowCountSameDif(id, 0, ind);
  else if (name == "Same") v = d.GetCompRowCountSameDif(id, 1, ind);
  // NULL becomes -1, so an unknown count sorts ahead of a real 0 in ascending order.
  return ind == tagTreeCounter::NULL_IND ? -1 : int64_t(v);
}

// Serves both as the list offered by GetSortColumns and as the list of names SetSortByComputes
// accepts.
const char* const kCmpTreeSortNames[] = {"Name",     "Task",        "Progress",   "New Col 1",
                                         "New Col 2", "Ignore",     "Exclude from Select 1",
                                         "Exclude from Select 2", "Rows 1", "Rows 2", "New 1", "New 2",
                                         "Different", "Same",        "Status"};

}  // namespace

// ---- the filter ------------------------------------------------------------------------------

int32_t COstrelCmpTree::SetRowFilter(uint32_t mask, uint32_t flags) {
  const uint32_t current = GetRowFilterMask();
  // Returns 1 without a message or a filter run, since there is no filter to clear.
  if (mask == 0 && current == 0) return 1;
  uint32_t next = mask;
  if (mask != 0) {
    // Flag 1 toggles. Any overlap with the current mask removes all the given bits, otherwise they
    // are added. With current 0110, a mask of 0010 gives 0100 and 1000 gives 1110, while 1010
    // overlaps and gives 0100. Without flag 1, setting the current mask again turns the filter off
    // unless flag 2 is given.
    if (flags & 1)
      next = (current & mask) ? (current & ~mask) : (current | mask);
    else if (mask == current && !(flags & 2))
      next = 0;
  }
  next = cmptreefilter::Normalise(next);
  // The mask is stored before Filter is called, because the filter run reads it back through
  // GetRowFilterOption.
  SetRowFilterMask(next);
  if (!(flags & 2) && IsRunning()) UpdatePropertiesRowFilterMask(next, IsSynchronizeActive());
  PostToOwner(WM_ROW_FILTER_SET, 0, 0);
  // With flag 4, or without rows, the new mask is stored and announced but no filter run starts.
  if (m_do.RowCount() == 0 || (flags & 4)) return 1;
  return Filter(flags);
}

// For testing a single row. Loops over many rows use the other overload and share one work object
// between rows.
bool COstrelCmpTree::IsPassRowFilter(int64_t id, const tagItemRowFilterOption& o) {
  cmptreefilter::tagItemRowFilterWork work;
  return IsPassRowFilter(id, o, work);
}

bool COstrelCmpTree::IsPassRowFilter(int64_t id, const tagItemRowFilterOption& o,
                                     cmptreefilter::tagItemRowFilterWork& work) {
  if (o.PassesAll()) return true;
  if (!o.noMask) {
    // Guards the row and its counts for the mask tests only. It is released at the end of this
    // block, before the search, whose display texts take the same lock.
    std::lock_guard g(m_csItemMap);
    const tagBUF* row = m_do.GetRow(id);
    if (!row) return false;
    const CDOstrelCmpTree& d = m_do;
    bool rowHit = false, colHit = false;
    if (o.itemKindGroup) {
      // Both loops stop at the first hit, since one matching row condition on either side is
      // enough.
      for (int s = 0; s < 2 && !rowHit; ++s) {
        rowHit = (o.rowsNew[s] && CmpTreeAbove0(d, id, &CDOstrelCmpTree::GetCompRowCountNew, s)) ||
                 (o.rowErrors[s] && CmpTreeAbove0(d, id, &CDOstrelCmpTree::GetCompRowUpdatesErrorCount, s));
        for (int t = 0; t < 3 && !rowHit; ++t) {
          int64_t ind = -1;
          rowHit = o.rowUpdates[s][t] && d.GetCompRowUpdCount(id, s, t, ind) > 0 && ind != tagTreeCounter::NULL_IND;
        }
      }
      rowHit = rowHit || (o.different && CmpTreeAbove0(d, id, &CDOstrelCmpTree::GetCompRowCountSameDif, 0)) ||
               (o.same && d.IsSame(id)) || (o.empty && d.IsEmpty(id)) || (o.notCompared && !row->compared);
      int64_t ind = -1;
      colHit = o.colsIgnored && d.GetCompColCountIgnore(id, ind) > 0 && ind != tagTreeCounter::NULL_IND;
      for (int s = 0; s < 2 && !colHit; ++s)
        colHit = (o.colsNew[s] && CmpTreeAbove0(d, id, &CDOstrelCmpTree::GetCompColCountNew, s)) ||
                 (o.colsExcluded[s] && CmpTreeAbove0(d, id, &CDOstrelCmpTree::GetCompColCountExclude, s));
    }
    // A row without a status can never match by status; it can still pass through its rows or
    // columns.
    const bool statusHit = row->task_status && o.statuses[row->task_status->GetID() & 7];
    // Row and status conditions are alternatives, while a column condition is an extra demand.
    // With TS_ERROR and ROW_DIF set, a failed item passes even without differing rows. With
    // TS_ERROR and COL_NEW1 set, a failed item also needs a new column on side 0.
    const bool kindOrStatus = rowHit || statusHit;
    const bool pass = o.columnGroup ? (o.nonColumnGroup ? (colHit && kindOrStatus) : colHit)
                                    : (!o.nonColumnGroup || kindOrStatus);
    if (!pass) return false;
  }
  // The display texts take the item-map lock themselves.
  return !o.HasSearch() || IsPassSearch(id, o.search, work);
}

// Reads the searched columns' texts once and then tests each word against them. Both sides are
// lower-cased, so case does not matter. Cells stay separate, so a word cannot match across the
// border of two columns.
bool COstrelCmpTree::IsPassSearch(int64_t id, const SEARCHTEXT_ITEMS& search,
                                  cmptreefilter::tagItemRowFilterWork& work) {
  std::vector<std::string> cells;
  for (uint32_t col : search.GetColumns()) {
    work.Clear();
    std::string cell = GetDisplayTextFromRowID(id, int32_t(col), work.text);
    if (cell.empty()) continue;
    SEARCHTEXT_ANC::ToLower(cell);
    cells.push_back(std::move(cell));
  }
  for (const tagSearchWord& w : search.GetWords()) {
    std::string word = w.m_strWord;
    SEARCHTEXT_ANC::ToLower(word);
    bool found = false;
    for (const std::string& cell : cells)
      if ((found = cell.find(word) != std::string::npos)) break;
    // An excluding term must be nowhere; any other term somewhere.
    if (found == w.m_bExcluded) return false;
  }
  return true;
}

// Combines the mask with a copy of the search, so a filter run works with one fixed set of
// conditions even if the user changes them meanwhile.
cmptreefilter::tagItemRowFilterOption COstrelCmpTree::GetRowFilterOption() const {
  return tagItemRowFilterOption(GetRowFilterMask(), GetSearchFilter());
}

SEARCHTEXT_ITEMS COstrelCmpTree::GetSearchFilter() const {
  std::lock_guard g(m_lockSearch);
  return m_search;
}

bool COstrelCmpTree::HasRowFilter(bool withSearch) const {
  return GetRowFilterMask() != 0 || (withSearch && GetSearchFilter().HasText());
}

int32_t COstrelCmpTree::SetRowFilter(const SEARCHTEXT_ITEMS& search, uint32_t flags) {
  {
    std::lock_guard g(m_lockSearch);
    // Returns 1 when nothing would change; two searches without text count as equal even if they
    // differ otherwise.
    if (search == m_search || (!search.HasText() && !m_search.HasText())) return 1;
    // A search that only narrows the current one filters the rows shown.
    if (m_search.HasText() && search.HasText() && m_search.IsCumulative(search)) flags |= kSearchNarrows;
    // Replaced only after the cumulative test above, which needs the old search. The lock is given
    // back before Filter, since the filter run reads the search under it.
    m_search = search;
  }
  if (flags & 8) PostToOwner(WM_SEARCH_SET, 0, 0);
  if (m_do.RowCount() == 0) return 1;
  return Filter(flags);
}

// Tests every row in default order and fills the list of passing rows with their positions. On
// RC_STOPPED both are only partly filled and must be thrown away by the caller.
int32_t COstrelCmpTree::FilterDataEx(const tagItemRowFilterOption& option, std::vector<int64_t>& ids,
                                     std::map<int64_t, int32_t>& positions, size_t limit, CQVThread* thread) {
  std::vector<int64_t> candidates;
  {
    // The IDs are copied under the lock and tested without it, because IsPassRowFilter takes this
    // lock again for each row.
    std::lock_guard g(m_csItemMap);
    candidates = m_do.SortByDefaultOrder();
  }
  ids.clear();
  positions.clear();
  ids.reserve(candidates.size());
  cmptreefilter::tagItemRowFilterWork work;
  for (int64_t id : candidates) {
    if (thread && thread->IsStopSignaled()) return RC_STOPPED;
    if (!IsPassRowFilter(id, option, work)) continue;
    // Taken before the push, so it is the index the row is about to get: 0 for the first, 1 for
    // the second.
    positions[id] = int32_t(ids.size());
    ids.push_back(id);
    // A limit of 0 means no limit.
    if (limit && ids.size() >= limit) break;
  }
  return 0;
}

// List and positions are exchanged together under both locks, so a reader never sees one without
// the other. The caller's containers receive the old contents. Code needing both locks must take
// m_csVisible first, as here.
void COstrelCmpTree::SwapVisible(std::vector<int64_t>& ids, std::map<int64_t, int32_t>& positions) {
  std::lock_guard v(m_csVisible);
  std::lock_guard p(m_csPosition);
  m_vVisible.swap(ids);
  m_mapPosition.swap(positions);
  SetFilteredCount();
}

// Expects the caller to hold m_csVisible, as SwapVisible does.
void COstrelCmpTree::SetFilteredCount() {
  const uint64_t rows = m_do.RowCount();
  // The counts are unsigned, and the visible list can still hold rows the tree has lost. With 10
  // rows and 7 visible the result is 3; with 5 rows and 7 visible it is 0, where a plain
  // subtraction would wrap around.
  m_nFiltered = rows > m_vVisible.size() ? rows - m_vVisible.size() : 0;
}

// Exchanges the visible list in step with the owner. Returns false only when the worker thread was
// stopped while waiting, and then the old list stays in place.
bool COstrelCmpTree::SwapVisibleWithOwner(std::vector<int64_t>& ids, std::map<int64_t, int32_t>& positions,
                                          uint32_t message, CQVThread* thread) {
  if (!thread) thread = CQVThread::GetWorkerThread();
  if (thread) {
    bool stopped = false;
    plt::EventPtr go = NotifyParentWindowWait2(message, stopped, thread);
    if (stopped) return false;
    SwapVisible(ids, positions);
    // Set after the swap, so an owner waiting for this event goes on with the new list already in
    // place.
    if (go) go->Set();
    return true;
  }
  // Off a worker thread the owner is told once the new list is in place;
  // `ids` now holds the replaced one.
  SwapVisible(ids, positions);
  // The message carries the address of the caller's vector, so it is valid only as long as that
  // vector lives.
  NotifyParentWindow(CCmpVisibleSwappedMsg{&ids});
  return true;
}

// Rebuilds the visible list for the current mask and search. The work is done on local containers,
// so a stop at any point leaves the shown list unchanged.
void COstrelCmpTree::FilterData(uint32_t flags) {
  CQVThread* thread = CQVThread::GetWorkerThread();
  if (thread && thread->IsStopSignaled()) return;
  // Shared with AddToPrimary and RemoveFromPrimary, so that no single-row change falls between
  // this run's tests and its swap. Wherever both are needed, m_csFilter is taken before m_csSwap.
  std::lock_guard f(m_csFilter);
  std::vector<int64_t> ids;
  std::map<int64_t, int32_t> positions;
  const tagItemRowFilterOption option = GetRowFilterOption();
  // A narrower search cannot bring hidden rows back, so testing the rows already shown is enough
  // and keeps their order. FILTER_INTERRUPTED forces the full pass.
  const bool narrowing = (flags & kSearchNarrows) && !(flags & FILTER_INTERRUPTED);
  if (narrowing) {
    std::vector<int64_t> shown;
    {
      std::lock_guard v(m_csVisible);
      shown = m_vVisible;
    }
    cmptreefilter::tagItemRowFilterWork work;
    for (int64_t id : shown) {
      if (thread && thread->IsStopSignaled()) return;
      if (!IsPassRowFilter(id, option, work)) continue;
      positions[id] = int32_t(ids.size());
      ids.push_back(id);
    }
  } else if (FilterDataEx(option, ids, positions, 0, thread) != 0) {
    return;
  }
  // Without sort columns the default order from FilterDataEx, or the shown order when narrowing,
  // is kept.
  if (!m_vSortBy.empty() && SortDataEx(ids, &positions) != 0) return;
  std::lock_guard s(m_csSwap);
  if (narrowing) {
    std::lock_guard v(m_csVisible);
    // When narrowing removed nothing, the swap and its message to the owner are skipped.
    if (ids == m_vVisible) return;
  }
  SwapVisibleWithOwner(ids, positions, WM_VISIBLE_SWAP);
}

// Moves one row in or out of the view after its marks changed. Returns 1 only if the list was
// changed; without any filter it does nothing.
int32_t COstrelCmpTree::UpdateFiltered(int64_t rowID) {
  const tagItemRowFilterOption option = GetRowFilterOption();
  if (option.PassesAll()) return 0;
  const bool pass = IsPassRowFilter(rowID, option);
  bool visible;
  {
    std::lock_guard v(m_csVisible);
    // This answer may be out of date once the lock is released, so AddToPrimary and
    // RemoveFromPrimary look again under their own locks.
    visible = m_mapPosition.count(rowID) != 0;
  }
  if (pass == visible) return 0;
  CQVThread* thread = CQVThread::GetWorkerThread();
  return (pass ? AddToPrimary(rowID, thread) : RemoveFromPrimary(rowID, thread)) ? 1 : 0;
}

// Puts one row into the visible list at its sorted place. Returns false if the row is already
// there, is gone, or the sort or swap was stopped.
bool COstrelCmpTree::AddToPrimary(int64_t rowID, CQVThread* thread) {
  std::lock_guard f(m_csFilter);
  std::lock_guard s(m_csSwap);
  std::vector<int64_t> ids;
  {
    std::lock_guard v(m_csVisible);
    if (m_mapPosition.count(rowID)) return false;
    ids = m_vVisible;
  }
  {
    std::lock_guard g(m_csItemMap);
    const tagBUF* row = m_do.GetRow(rowID);
    if (!row || row->removed) return false;
  }
  ids.push_back(rowID);
  // Only the default order reads m_do directly and needs the item-map lock here. SortDataEx takes
  // that lock itself, so it is called without it.
  if (m_vSortBy.empty()) {
    std::lock_guard g(m_csItemMap);
    std::stable_sort(ids.begin(), ids.end(), [this](int64_t a, int64_t b) { return m_do.DefaultOrder(a, b); });
  } else if (SortDataEx(ids, nullptr) != 0) {
    return false;
  }
  std::map<int64_t, int32_t> positions;
  // All positions are numbered anew, since each row behind the inserted one has moved.
  for (size_t i = 0; i < ids.size(); ++i) positions[ids[i]] = int32_t(i);
  return SwapVisibleWithOwner(ids, positions, WM_VISIBLE_SWAP, thread);
}

// Takes one row out without sorting again, as removal leaves the order of the others intact.
bool COstrelCmpTree::RemoveFromPrimary(int64_t rowID, CQVThread* thread) {
  std::lock_guard f(m_csFilter);
  std::lock_guard s(m_csSwap);
  std::vector<int64_t> ids;
  std::map<int64_t, int32_t> positions;
  {
    std::lock_guard v(m_csVisible);
    std::lock_guard p(m_csPosition);
    auto at = m_mapPosition.find(rowID);
    if (at == m_mapPosition.end()) return false;
    ids = m_vVisible;
    positions = m_mapPosition;
  }
  // The rows after it move up by one.
  const int32_t gone = positions[rowID];
  // The old position has to be read before this erase; afterwards operator[] would insert a new
  // entry with 0. With visible rows 7, 3, 9 and row 3 removed, row 9 goes from 2 to 1 and row 7
  // stays at 0.
  positions.erase(rowID);
  ids.erase(std::remove(ids.begin(), ids.end(), rowID), ids.end());
  for (auto& [id, pos] : positions)
    if (pos > gone) --pos;
  return SwapVisibleWithOwner(ids, positions, WM_VISIBLE_SWAP, thread);
}

// ---- the sort --------------------------------------------------------------------------------

int32_t COstrelCmpTree::GetSortColumns(std::vector<std::string>& names) {
  names.assign(std::begin(kCmpTreeSortNames), std::end(kCmpTreeSortNames));
  return int32_t(names.size());
}

int32_t COstrelCmpTree::SetRowSort(const std::vector<tagSortBy>& sort) {
  if (sort == m_vSortBy) return 1;
  // A sort by "Name" alone, in either direction, is not a user sort. RefreshItemPlace then skips
  // its fresh sort when an item changes but stays visible.
  m_bUserSort = sort.size() > 1 || (sort.size() == 1 && sort[0].m_strColumnName != "Name");
  m_vSortBy = sort;
  PostToOwner(WM_SORT_SET, 0, 0);
  return Sort();
}

// Turns the requested sort into the columns that can be computed, keeping their order as priority.
// Names missing from the list are dropped silently.
void COstrelCmpTree::SetSortByComputes(tagUserSortParam& param) {
  param.computes.clear();
  for (const tagSortBy& s : param.sortBy)
    if (std::find(std::begin(kCmpTreeSortNames), std::end(kCmpTreeSortNames), s.m_strColumnName) !=
        std::end(kCmpTreeSortNames))
      param.computes.push_back({s.m_strColumnName, s.m_bAscending});
}

// Sorts the given rows by the current sort columns. It works on a copy, so when it returns
// RC_STOPPED neither `ids` nor `positions` has been touched.
int32_t COstrelCmpTree::SortDataEx(std::vector<int64_t>& ids, std::map<int64_t, int32_t>* positions) {
  if (ids.empty()) {
    if (positions) positions->clear();
    return 0;
  }
  tagUserSortParam param;
  param.thread = CQVThread::GetWorkerThread();
  param.sortBy = m_vSortBy;
  SetSortByComputes(param);
  CQVThread* thread = param.thread;
  std::vector<int64_t> work = ids;
  // Sort values are read once per row, so the comparison stays cheap and
  // the item-map lock is held only while reading.
  struct Key {
    std::string text;
    std::vector<int64_t> values;
    NODE* node;
  };
  std::map<int64_t, Key> keys;
  {
    std::lock_guard g(m_csItemMap);
    for (int64_t id : work) {
      Key k{{}, {}, m_do.GetNode(id)};
      for (const tagSortByCompute& c : param.computes) {
        // The name goes into `text` and every other column into `values`, in the order of the
        // computes. The comparison below depends on that layout.
        if (c.name == "Name")
          k.text = m_do.GetCompDisplayName(id);
        else if (c.name == "Status")
          k.values.push_back(m_do.GetRow(id) && m_do.GetRow(id)->task_status
                                 ? int64_t(m_do.GetRow(id)->task_status->GetID())
                                 : -1);
        else
          k.values.push_back(CmpTreeSortValue(m_do, id, c.name));
      }
      keys.emplace(id, std::move(k));
    }
  }
  auto before = [&](int64_t a, int64_t b) {
    // std::sort offers no way to cancel, so a stop leaves it by an exception, which is caught
    // right around the sort call.
    if (thread && thread->IsStopSignaled()) throw CCmpTreeSortStopped{};
    const Key& ka = keys.at(a);
    const Key& kb = keys.at(b);
    // Counts the non-name columns passed so far. For a sort by Status, Name, Rows 1 the status is
    // values[0] and the row count values[1]; the name uses no slot.
    size_t value = 0;
    for (const tagSortByCompute& s : param.computes) {
      int c;
      if (s.name == "Name") {
        c = ka.text.compare(kb.text);
      } else {
        const int64_t va = ka.values[value], vb = kb.values[value];
        ++value;
        c = va < vb ? -1 : (va > vb ? 1 : 0);
      }
      if (c != 0) return s.ascending ? c < 0 : c > 0;
    }
    // Rows equal in all sort columns fall back to their nodes' order, ascending whatever the
    // columns' direction. std::sort is not stable, so ties would otherwise have no defined order.
    return ka.node && kb.node && ka.node->AlphaCmp(*kb.node) < 0;
  };
  try {
    std::sort(work.begin(), work.end(), before);
  } catch (const CCmpTreeSortStopped&) {
    return RC_STOPPED;
  }
  ids.swap(work);
  if (positions) {
    positions->clear();
    for (size_t i = 0; i < ids.size(); ++i) (*positions)[ids[i]] = int32_t(i);
  }
  return 0;
}

// Sorts the rows already visible without filtering again, between a begin and an end message to
// the owner.
void COstrelCmpTree::SortData(uint32_t flags) {
  NotifyParentWindowWait(WM_SORT_BEGIN, 0);
  int32_t rc;
  {
    // Held from copying the list to swapping it, so a row added or removed meanwhile by another
    // thread is not lost when the sorted copy replaces the list.
    std::lock_guard s(m_csSwap);
    std::vector<int64_t> ids;
    {
      std::lock_guard v(m_csVisible);
      ids = m_vVisible;
    }
    std::map<int64_t, int32_t> positions;
    rc = SortDataEx(ids, &positions);
    if (rc == 0 && !SwapVisibleWithOwner(ids, positions, WM_SORT_SWAP)) rc = RC_STOPPED;
  }
  // Sent after a stop as well as after success, with the result code, so each begin message gets
  // its end.
  NotifyParentWindowOnThreadExit(WM_SORT_END, uintptr_t(rc), intptr_t(flags));
}

// Removes filter bits for conditions that no item meets any more, judged by the tree's counters.
// If TS_ERROR and COL_NEW1 are set and the last new column on side 0 is gone, TS_ERROR alone
// remains; otherwise the column demand would hide every row. Returns 1 when no mask is left.
int32_t COstrelCmpTree::AdjustRowFilter() {
  using namespace cmptreefilter;
  const uint32_t current = GetRowFilterMask();
  uint32_t mask = current;
  const uint32_t errors[2] = {ROW_ERROR1, ROW_ERROR2};
  const uint32_t colNew[2] = {COL_NEW1, COL_NEW2};
  const uint32_t colExclude[2] = {COL_EXCLUDE_SEL1, COL_EXCLUDE_SEL2};
  for (int side = 0; side < 2; ++side) {
    for (int type = 0; type < 3; ++type)
      if (GetHasRowUpdCount(side, type) == 0) mask &= ~RowUpdateBit(side, type);
    if (GetHasRowUpdatesErrorCount(side) == 0) mask &= ~errors[side];
    if (GetHasColNewCount(side) == 0) mask &= ~colNew[side];
    if (GetHasColExcludeCount(side) == 0) mask &= ~colExclude[side];
  }
  if (GetHasColIgnoreCount() == 0) mask &= ~COL_IGNORE;
  if (GetTaskStatusCount(TASK_STATUS::CompleteInsUpdPass) == 0) mask &= ~TS_COMPLETE_INSUPD;
  // Called only for a changed mask: with flags 0, passing the current mask would switch the filter
  // off.
  if (mask != current) SetRowFilter(mask, 0);
  // The mask is read again because SetRowFilter may have normalised it.
  return GetRowFilterMask() == 0 ? 1 : 0;
}
