/*
 * Holds the outcome of comparing two sides row by row: a store of result records addressed by item
 * ID, plus an index that lists the visible ones in display order. Appending, sorting, showing and
 * erasing keep the two in step, so a visible record's m_nItem is its position in the index. Atomic
 * counters follow the rows as they arrive, and the rollback methods move rows between them when an
 * applied change is undone. Helper threads are registered in maps under a key, so they can be
 * queried, replaced, stopped and joined. First-row and first-update notices go to the owning
 * object, when there is one.
 */
#include "tlymcmp/engine/ostrelcmpbase.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/pool/ostreldspoollist.h"

namespace {
// Keeps "not counted yet" apart from a counted zero. Several getters below test for a literal -1,
// so this value and those tests have to change together.
constexpr int64_t kNotCounted = -1;
// The largest 64-bit value, meaning that no cap is set on the rows kept. The methods ending in
// Avail compare a limit with it to decide whether a separate kept count is worth reporting.
constexpr uint64_t kNoLimit = ~uint64_t{0};
}  // namespace

COstrelCmpBase::COstrelCmpBase(const SYNCID& kind, COstrel* owner) : COstrelBase(kind, owner) {
  for (int i = 0; i < 2; ++i) {
    m_nRowNew[i] = kNotCounted;
    m_nRowSameDif[i] = kNotCounted;
    m_nSelectText[i] = 0;
    m_nRowCopyNew[i] = kNotCounted;
    m_nRowCopySameDif[i] = kNotCounted;
    m_nKeepLimitNew[i] = kNoLimit;
    m_nKeepLimitSameDif[i] = kNoLimit;
    m_nColSameDif[i] = -1;
  }
  ClearInheritedInline();
}

COstrelCmpBase::~COstrelCmpBase() {
  // Both thread maps are emptied of running threads while the maps and their locks still exist,
  // because a thread takes the map's lock on its way out.
  WaitCountUniqueDifThreads(true);
  WaitRecompareThreads(true);
  // The item's threads call back into this part: they end first.
  StopAndJoinThreads();
  // Deleted after the joins above, so neither object goes away under a thread that is still
  // executing.
  delete m_pThreadMain;
  delete m_pThreadSaveUpdates;
}

// ---- results and the visible index ------------------------------------------

const tagCmpResult* COstrelCmpBase::GetCmpResult(uint64_t itemID) const {
  // The bounds test makes any unknown ID come back as null, which the ID queries below turn into
  // false, 0 or -1. The pointer leads into the vector itself: an append that reallocates
  // invalidates it, and a sort or erase can leave it at a different record.
  if (!m_pResults || itemID >= m_pResults->size()) return nullptr;
  return &(*m_pResults)[itemID];
}

tagCmpResult* COstrelCmpBase::GetCmpResultW(uint64_t itemID) {
  if (!m_pResults || itemID >= m_pResults->size()) return nullptr;
  return &(*m_pResults)[itemID];
}

NODE* COstrelCmpBase::GetCmpResultNode(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r ? r->m_pNode : nullptr;
}

// Translates a display position into an item ID. The two differ as soon as a row is filtered out:
// with an index of {0, 2, 3}, position 1 is item ID 2.
uint64_t COstrelCmpBase::GetItemID(uint64_t item) const {
  if (!m_pIndex || item >= m_pIndex->size()) return NONE64;
  return (*m_pIndex)[item];
}

int64_t COstrelCmpBase::GetItemFromItemID(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  // A filtered record has no display position, so it gives -1 just like an unknown ID.
  return r && r->IsPrimary() ? r->m_nItem : -1;
}

size_t COstrelCmpBase::GetItemID(std::vector<uint64_t>& out, const std::vector<uint64_t>& items) const {
  out.clear();
  out.reserve(items.size());
  // Positions that don't exist are stored as NONE64 and not skipped, so out[i] still belongs to
  // items[i].
  for (uint64_t item : items) out.push_back(GetItemID(item));
  return out.size();
}

size_t COstrelCmpBase::GetItemFromItemID(std::vector<int64_t>& out, const std::vector<uint64_t>& itemIDs,
                                         uint32_t flags) const {
  out.clear();
  out.reserve(itemIDs.size());
  for (uint64_t id : itemIDs) {
    int64_t item = GetItemFromItemID(id);
    // Without ITEM_KEEP_NONE the hidden rows are dropped and the output can be shorter than the
    // input. IDs {4, 7, 9} with 7 filtered out give two positions, so a caller that pairs both
    // lists by index has to pass the flag.
    if (item != -1 || (flags & ITEM_KEEP_NONE)) out.push_back(item);
  }
  return out.size();
}

size_t COstrelCmpBase::GetRowIDsFromItems(std::vector<std::pair<int64_t, int64_t>>& out,
                                          const std::vector<std::pair<int32_t, int32_t>>& items) const {
  out.clear();
  for (const auto& [left, right] : items) {
    // A negative position means the pair has no row on that side. It stays as -1, so the output
    // has one pair for each input pair.
    int64_t r0 = left < 0 ? -1 : GetResultSetRowID(0, static_cast<uint64_t>(left));
    int64_t r1 = right < 0 ? -1 : GetResultSetRowID(1, static_cast<uint64_t>(right));
    out.emplace_back(r0, r1);
  }
  return out.size();
}

int64_t COstrelCmpBase::GetRowIDFromItemID(int side, uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r ? r->m_nRowID[side & 1] : -1;
}

bool COstrelCmpBase::IsMatchItemID(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r && r->IsMatch();
}
bool COstrelCmpBase::IsMissingItemID(int side, uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r && r->IsMissing(side);
}
bool COstrelCmpBase::IsNewItemID(int side, uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r && r->IsNew(side);
}
bool COstrelCmpBase::IsItemIDDif(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  // An unknown ID is neither different nor the same: this test and IsItemIDSame both answer false
  // for it, so one can't stand in for the negation of the other.
  return r && r->m_nDifCount != 0;
}
bool COstrelCmpBase::IsItemIDSame(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r && r->m_nDifCount == 0;
}
bool COstrelCmpBase::IsItemIDEffectiveSame(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  // True when the pending updates cover every differing column, for example 3 of 3. A row without
  // differences and without pending updates passes too, as 0 equals 0.
  return r && r->m_nPendingUpdCount == r->m_nDifCount;
}
int16_t COstrelCmpBase::GetItemIDDifCount(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r ? r->m_nDifCount : 0;
}
uint16_t COstrelCmpBase::GetItemIDEffectiveDifCount(uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  // Differences left once the pending updates are counted as done: 5 differing columns with 2
  // pending give 3.
  return r ? static_cast<uint16_t>(r->m_nDifCount - r->m_nPendingUpdCount) : 0;
}
bool COstrelCmpBase::IsPendingUpdate(int side, uint64_t item) const {
  // Takes a display position, unlike the neighbouring queries that take an item ID, hence the
  // extra translation.
  const tagCmpResult* r = GetCmpResult(GetItemID(item));
  return r && r->m_cSync[side & 1] == tagCmpResult::SyncQueued;
}
bool COstrelCmpBase::IsSelectTextItemID(int side, uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r && IsSelectText(*r, side);
}
bool COstrelCmpBase::IsSynchronizedItemID(int side, uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  return r && IsSynchronized(r->m_cSync[side & 1]);
}
bool COstrelCmpBase::IsPendingVerifyItemID(int side, uint64_t itemID) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  // Applied means the change was carried out and the mark is still in place. SyncQueued, tested by
  // IsPendingUpdate, is the state before that, and the one a rollback can return to.
  return r && r->m_cSync[side & 1] == tagCmpResult::SyncApplied;
}
const SYNCITEM_UPDTYPE& COstrelCmpBase::GetUpdType(uint64_t itemID, int side) const {
  const tagCmpResult* r = GetCmpResult(itemID);
  // An unknown ID reports Upd, so this result alone doesn't show that the record exists.
  return r ? r->GetUpdType(side) : SYNCITEM_UPDTYPE::Upd;
}

uint64_t COstrelCmpBase::GetItemCountBase() const { return m_pResults ? m_pResults->size() : 0; }
uint64_t COstrelCmpBase::GetItemCount() const { return m_pIndex ? m_pIndex->size() : 0; }
uint64_t COstrelCmpBase::GetFilteredRowCount() const { return GetItemCountBase() - GetItemCount(); }

void COstrelCmpBase::ClearItemIDIndex(const std::vector<uint64_t>& itemIDs) {
  for (uint64_t id : itemIDs)
    if (tagCmpResult* r = GetCmpResultW(id)) r->ClearItemIDIndex();
}

// Resets the mark whatever state it was in, and the update type passed in has no influence. The
// row counters are left alone; undoing an applied change together with its counts is the work of
// the rollback methods.
void COstrelCmpBase::ClearUpdateStatus(int side, const SYNCITEM_UPDTYPE&, const std::vector<uint64_t>& itemIDs) {
  for (uint64_t id : itemIDs)
    if (tagCmpResult* r = GetCmpResultW(id)) r->m_cSync[side & 1] = 0;
}

void COstrelCmpBase::ReserveEligibleUpdates(std::vector<uint64_t> lists[3], const bool requested[3], int side) {
  // Counters hold -1 until a comparison has counted rows. Cast directly to size_t that would ask
  // for an enormous reservation, so anything not above zero becomes 0.
  auto room = [](int64_t n) { return n > 0 ? static_cast<size_t>(n) : size_t{0}; };
  if (requested[SYNCITEM_UPDTYPE::Del.GetID()])
    lists[SYNCITEM_UPDTYPE::Del.GetID()].reserve(room(GetRowNewCount(side)));
  // Rows to insert on this side are those found only on the other one, hence the count of side ^
  // 1.
  if (requested[SYNCITEM_UPDTYPE::Ins.GetID()])
    lists[SYNCITEM_UPDTYPE::Ins.GetID()].reserve(room(GetRowNewCount(side ^ 1)));
  if (requested[SYNCITEM_UPDTYPE::Upd.GetID()])
    lists[SYNCITEM_UPDTYPE::Upd.GetID()].reserve(room(GetRowSameDifCount(0)));
}

void COstrelCmpBase::GetEligibleUpdates(std::vector<uint64_t> lists[3], bool requested[3], int side) {
  CollectSaveUpdatesItems(lists, requested, side, true);
}

// Sorts each result into at most one list, seen from the side to be changed: a row missing there
// is an insert, a row missing on the other side a delete, and a row on both sides with differences
// an update. The lists are filled in item ID order and include filtered rows, as the loop runs
// over the whole store and not over the index.
void COstrelCmpBase::CollectSaveUpdatesItems(std::vector<uint64_t> lists[3], bool requested[3], int side,
                                             bool switchOffEmpty) {
  const uint32_t del = SYNCITEM_UPDTYPE::Del.GetID(), ins = SYNCITEM_UPDTYPE::Ins.GetID(),
                 upd = SYNCITEM_UPDTYPE::Upd.GetID();
  for (int t = 0; t < 3; ++t) lists[t].clear();
  ReserveEligibleUpdates(lists, requested, side);
  std::vector<uint32_t> cols;
  // The column list is built once, before the loop, and an empty one rules out updates altogether,
  // since there would be no column to write.
  if (requested[upd]) GetUpdateListCols(side, cols);
  const int other = (side & 1) ^ 1;
  for (uint64_t id = 0; id < GetItemCountBase(); ++id) {
    const tagCmpResult& r = (*m_pResults)[id];
    // An applied mark means the synchronisation already made the row exist there.
    if (r.IsMissing(side) && r.m_cSync[side & 1] != tagCmpResult::SyncApplied) {
      if (requested[ins]) lists[ins].push_back(id);
    } else if (r.IsMissing(other) && r.m_cSync[other] != tagCmpResult::SyncApplied) {
      if (requested[del]) lists[del].push_back(id);
    } else if (requested[upd] && r.m_nDifCount != 0 && !cols.empty() && IsUpdateListItemID(id, side, cols)) {
      lists[upd].push_back(id);
    }
  }
  if (switchOffEmpty)
    for (int t = 0; t < 3; ++t)
      if (requested[t] && lists[t].empty()) requested[t] = false;
}

// Refills the item's three queues from the current results. Types that were requested but found no
// rows are switched off, and AdjustUpdType runs last so that it sees the final set.
void COstrelCmpBase::GetEligibleUpdates(SYNCITEM_DATA& item) {
  bool requested[3];
  item.GetUpdType(requested);
  std::vector<uint64_t> lists[3];
  GetEligibleUpdates(lists, requested, item.GetTargetSide());
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd}) {
    SYNCITEM_QUEUE& q = item.GetPending(*t);
    q.assign(lists[t->GetID()].begin(), lists[t->GetID()].end());
    if (!requested[t->GetID()]) item.SetUpdType(*t, false);
  }
  item.AdjustUpdType();
}

// Rewrites the records' positions from the index, for use after the index has been changed from
// outside. Just the primary buffer has an index here, so other buffers return at once.
void COstrelCmpBase::RebuildResultBufRef(uint8_t buffer, bool setBuffer) {
  if (buffer != CMP_BUFFER::Primary || !m_pIndex) return;
  for (uint64_t k = 0; k < m_pIndex->size(); ++k) {
    tagCmpResult* r = GetCmpResultW((*m_pIndex)[k]);
    if (!r) continue;
    r->m_nItem = static_cast<int64_t>(k);
    if (setBuffer) r->m_nBuffer = CMP_BUFFER::Primary;
  }
}

void COstrelCmpBase::ReserveResults(uint64_t n) {
  std::lock_guard g(m_lockResults);
  if (!m_pResults) m_pResults = std::make_unique<std::vector<tagCmpResult>>();
  if (!m_pIndex) m_pIndex = std::make_unique<std::vector<uint64_t>>();
  // Any earlier results are dropped, but clear() keeps the capacity, so a second comparison of
  // similar size needs no new allocation.
  m_pResults->clear();
  m_pIndex->clear();
  m_pResults->reserve(n);
  m_pIndex->reserve(n);
}

void COstrelCmpBase::ResetResults(bool freeStorage) {
  std::lock_guard g(m_lockResults);
  // Freeing returns the memory and leaves both pointers null, which the accessors treat as empty.
  // Clearing keeps the vectors for the next fill.
  if (freeStorage) {
    m_pResults.reset();
    m_pIndex.reset();
    return;
  }
  if (m_pResults) m_pResults->clear();
  if (m_pIndex) m_pIndex->clear();
}

// The records themselves are moved, so item IDs held from before the sort no longer name the same
// rows. Equal records keep their relative order through stable_sort. The index is then rebuilt in
// ID order, which discards any other display order it had.
void COstrelCmpBase::SortResults(const std::function<bool(const tagCmpResult&, const tagCmpResult&)>& less) {
  std::lock_guard g(m_lockResults);
  if (!m_pResults) return;
  std::stable_sort(m_pResults->begin(), m_pResults->end(), less);
  if (!m_pIndex) m_pIndex = std::make_unique<std::vector<uint64_t>>();
  m_pIndex->clear();
  for (uint64_t id = 0; id < m_pResults->size(); ++id) {
    tagCmpResult& r = (*m_pResults)[id];
    // Filtered records take part in the sort but get no position. If record 1 of three is
    // filtered, the index becomes {0, 2} and record 2 has m_nItem 1.
    if (!r.IsPrimary()) continue;
    r.m_nItem = static_cast<int64_t>(m_pIndex->size());
    m_pIndex->push_back(id);
  }
}

uint64_t COstrelCmpBase::GetResultCapacity() const {
  std::lock_guard g(m_lockResults);
  return m_pResults ? m_pResults->capacity() : 0;
}

void COstrelCmpBase::ResetCounters() {
  for (int i = 0; i < 2; ++i) {
    m_nRowNew[i] = kNotCounted;
    m_nRowSameDif[i] = kNotCounted;
    m_nRowCopyNew[i] = kNotCounted;
    m_nRowCopySameDif[i] = kNotCounted;
    m_nKeepLimitNew[i] = kNoLimit;
    m_nKeepLimitSameDif[i] = kNoLimit;
    // This resets the keep limits as well, so SetKeepRowLimits has to be called after it.
    // StartCounters leaves the limits untouched.
    m_nColSameDif[i] = -1;
  }
  m_nRowEffSame = 0;
}

// Adds a copy of the record and returns its item ID, which is its place in the store. The buffer
// and position fields of the copy are set here, so what the caller had in them doesn't matter.
uint64_t COstrelCmpBase::AppendResult(const tagCmpResult& result, bool visible) {
  std::lock_guard g(m_lockResults);
  if (!m_pResults) m_pResults = std::make_unique<std::vector<tagCmpResult>>();
  if (!m_pIndex) m_pIndex = std::make_unique<std::vector<uint64_t>>();
  const uint64_t id = m_pResults->size();
  // Past what was reserved: half as much again, not twice (a doubled
  // store of a million results would hold as many unused).
  auto room = [](auto& v) {
    // At least 1024 places are added, which spares small stores a string of reallocations: an
    // empty vector goes to 1024, one full at 10,000 goes to 15,000.
    if (v.size() == v.capacity()) v.reserve(v.size() + std::max<size_t>(v.size() / 2, 1024));
  };
  room(*m_pResults);
  m_pResults->push_back(result);
  tagCmpResult& r = m_pResults->back();
  if (visible) {
    r.m_nBuffer = CMP_BUFFER::Primary;
    r.m_nItem = static_cast<int64_t>(m_pIndex->size());
    room(*m_pIndex);
    m_pIndex->push_back(id);
  } else {
    r.m_nBuffer = CMP_BUFFER::Filter;
    r.m_nItem = -1;
  }
  return id;
}

// Makes room ahead of time so that running out of memory shows up as a false return and not as an
// exception in the middle of a comparison. The results already stored remain usable after a
// failure.
bool COstrelCmpBase::GrowResults(uint64_t need) {
  std::lock_guard g(m_lockResults);
  if (!m_pResults) m_pResults = std::make_unique<std::vector<tagCmpResult>>();
  if (!m_pIndex) m_pIndex = std::make_unique<std::vector<uint64_t>>();
  if (m_pResults->capacity() >= need && m_pIndex->capacity() >= need) return true;
  // Adds one percent or 1000 places, whichever is more: 50,000 needed reserves 51,000, and
  // 1,000,000 reserves 1,010,000. Calls that ask for slightly more each time then don't reallocate
  // each time.
  const uint64_t room = need + std::max<uint64_t>(need / 100, 1000);
  try {
    if (m_pResults->capacity() < need) m_pResults->reserve(room);
    if (m_pIndex->capacity() < need) m_pIndex->reserve(room);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

int64_t COstrelCmpBase::GetItemIDBase(const tagCmpResult& record) const {
  std::lock_guard g(m_lockResults);
  if (!m_pResults) return -1;
  const auto& v = *m_pResults;
  // Matches on both row IDs, since a row missing on one side can't be told apart by that side's ID
  // alone. This is a linear search through the store, so calling it for every row of a large
  // result gets expensive.
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].m_nRowID[0] == record.m_nRowID[0] && v[i].m_nRowID[1] == record.m_nRowID[1]) return int64_t(i);
  return -1;
}

void COstrelCmpBase::ShowResults(const std::vector<uint64_t>& itemIDs) {
  std::lock_guard g(m_lockResults);
  if (!m_pResults || !m_pIndex) return;
  for (uint64_t id : itemIDs) {
    if (id >= m_pResults->size()) continue;
    tagCmpResult& r = (*m_pResults)[id];
    r.m_nBuffer = CMP_BUFFER::Primary;
    // The position is read before the push, while the index size still equals the slot about to be
    // filled. Shown rows therefore go to the end of the display and not back to their place in ID
    // order.
    r.m_nItem = static_cast<int64_t>(m_pIndex->size());
    m_pIndex->push_back(id);
  }
}

void COstrelCmpBase::FreeResults() {
  std::lock_guard g(m_lockResults);
  m_pResults.reset();
  m_pIndex.reset();
}

// Removing a record shifts every later ID down by one, so IDs held elsewhere have to be fetched
// again. Example: erasing ID 2 with an index of {0, 2, 3} first gives {0, 3}, then {0, 2}, and
// record 2 ends up at position 1.
void COstrelCmpBase::EraseResult(uint64_t itemID) {
  std::lock_guard g(m_lockResults);
  if (!m_pResults || itemID >= m_pResults->size()) return;
  m_pResults->erase(m_pResults->begin() + static_cast<int64_t>(itemID));
  if (!m_pIndex) return;
  std::vector<uint64_t>& index = *m_pIndex;
  index.erase(std::remove(index.begin(), index.end(), itemID), index.end());
  for (uint64_t& id : index)
    if (id > itemID) --id;
  for (uint64_t k = 0; k < index.size(); ++k) (*m_pResults)[index[k]].m_nItem = static_cast<int64_t>(k);
}

// Removes many records in one pass, where repeated EraseResult calls would shift the tail each
// time. Kept records slide down in order and newID notes where each went. Dropping 1 and 3 of five
// gives newID {0, NONE64, 1, NONE64, 2}, so an index of {4, 1, 0} becomes {2, 0}. The predicate
// runs with m_lockResults held and sees each record once.
uint64_t COstrelCmpBase::EraseResultsIf(const std::function<bool(const tagCmpResult&)>& drop) {
  std::lock_guard g(m_lockResults);
  if (!m_pResults) return 0;
  std::vector<tagCmpResult>& results = *m_pResults;
  std::vector<uint64_t> newID(results.size(), NONE64);
  uint64_t kept = 0;
  for (uint64_t id = 0; id < results.size(); ++id) {
    if (drop(results[id])) continue;
    newID[id] = kept;
    // Skipped while nothing has been dropped yet, which avoids moving a record onto itself.
    if (kept != id) results[kept] = std::move(results[id]);
    ++kept;
  }
  const uint64_t erased = results.size() - kept;
  results.resize(kept);
  if (m_pIndex && erased) {
    std::vector<uint64_t>& index = *m_pIndex;
    uint64_t n = 0;
    for (uint64_t id : index)
      if (id < newID.size() && newID[id] != NONE64) index[n++] = newID[id];
    index.resize(n);
    for (uint64_t k = 0; k < index.size(); ++k) results[index[k]].m_nItem = static_cast<int64_t>(k);
  }
  return erased;
}

void COstrelCmpBase::LockItemID(uint64_t itemID) { m_lockStripes.Lock(itemID); }
void COstrelCmpBase::UnlockItemID(uint64_t itemID) { m_lockStripes.Unlock(itemID); }

// ---- counters -----------------------------------------------------------------

void COstrelCmpBase::SetKeepRowLimits(uint64_t new0, uint64_t new1, uint64_t dif, uint64_t same) {
  // Separate caps for rows found on one side and for differing and same rows. In the SameDif
  // arrays slot 0 stands for differing and slot 1 for same, here and in the counters.
  m_nKeepLimitNew[0] = new0;
  m_nKeepLimitNew[1] = new1;
  m_nKeepLimitSameDif[0] = dif;
  m_nKeepLimitSameDif[1] = same;
}

void COstrelCmpBase::StartCounters(bool isInline, int16_t colPairs) {
  // Kept counts have a meaning for inline comparisons, where rows may be counted without being
  // stored. Otherwise they stay at -1, which makes the discard counts below come out as 0.
  const int64_t kept = isInline ? 0 : kNotCounted;
  for (int i = 0; i < 2; ++i) {
    m_nRowNew[i] = 0;
    m_nRowSameDif[i] = 0;
    m_nRowCopyNew[i] = kept;
    m_nRowCopySameDif[i] = kept;
  }
  m_nRowEffSame = 0;
  m_nColSameDif[0] = 0;
  // Every column pair starts out in the same slot, with none in the differing slot.
  m_nColSameDif[1] = colPairs;
}

void COstrelCmpBase::IncrementRowNewCount(int side) {
  side &= 1;
  // fetch_add returns the old value, so exactly one thread sees the step from 0 to 1 and sends the
  // notice, however many count at once. The counter has to start at 0: from -1 the first row would
  // bring it to 0 without a notice, so StartCounters comes first.
  if (m_nRowNew[side].fetch_add(1) == 0) OnFirstNew(this, CQVThread::GetWorkerThread(), side);
  if (IsInline()) ++m_nRowCopyNew[side];
}

void COstrelCmpBase::IncrementRowDifCount() {
  if (m_nRowSameDif[0].fetch_add(1) == 0) OnFirstDifference(this, CQVThread::GetWorkerThread());
  if (IsInline()) ++m_nRowCopySameDif[0];
}

void COstrelCmpBase::IncrementRowSameCount() { AddRowSameCount(1); }

void COstrelCmpBase::ClearSelectTextCount() {
  m_nSelectText[0] = 0;
  m_nSelectText[1] = 0;
}

void COstrelCmpBase::UpdateSelectTextCount(uint64_t itemID) {
  for (int side = 0; side < 2; ++side)
    if (IsSelectTextItemID(side, itemID)) ++m_nSelectText[side];
}

void COstrelCmpBase::RebuildSelectTextCount() {
  ClearSelectTextCount();
  // Walks the visible index, so filtered rows don't contribute to the text counts.
  for (uint64_t k = 0; k < GetItemCount(); ++k) UpdateSelectTextCount(GetItemID(k));
}

// Returns the number of rows counted and, when some of them weren't kept, the number kept in
// available. Example for an inline comparison: 10 rows on the left alone, 500 differing and 40
// same, with 100 of the differing ones kept, return 550 and set available to 150. Nothing
// discarded leaves available at NONE64.
uint64_t COstrelCmpBase::GetRowAllCount(uint64_t& available) const {
  available = NONE64;
  if (!IsInline()) return GetItemCountBase();
  const int64_t n0 = GetRowNewCount(0), n1 = GetRowNewCount(1), dif = GetRowSameDifCount(0),
                same = GetRowSameDifCount(1);
  const int64_t k0 = GetRowCopyNewCount(0), k1 = GetRowCopyNewCount(1), kd = GetRowCopySameDifCount(0),
                ks = GetRowCopySameDifCount(1);
  // Compared as unsigned, -1 is the largest value: an uncounted total exceeds any real kept count,
  // while an uncounted kept count can't be exceeded.
  auto more = [](int64_t a, int64_t b) { return static_cast<uint64_t>(a) > static_cast<uint64_t>(b); };
  if (more(n0, k0) || more(n1, k1) || more(dif, kd) || more(same, ks))
    available = static_cast<uint64_t>(k0 + k1 + kd + ks);
  if (n0 == -1 || n1 == -1 || dif == -1 || same == -1) return NONE64;
  return static_cast<uint64_t>(n0 + n1 + dif + same);
}

uint64_t COstrelCmpBase::GetRowCountEx(int side, uint64_t& available) const {
  available = NONE64;
  if (!IsInline()) return GetRowCount(side);
  side &= 1;
  // One side's rows are those found there alone plus the differing and same pairs. Rows found only
  // on the other side don't belong to it.
  const int64_t n = GetRowNewCount(side), dif = GetRowSameDifCount(0), same = GetRowSameDifCount(1);
  bool discarded = (GetKeepRowLimitNew(side) != kNoLimit && n > GetRowCopyNewCount(side)) ||
                   (GetKeepRowLimitSameDif(0) != kNoLimit && dif > GetRowCopySameDifCount(0)) ||
                   (GetKeepRowLimitSameDif(1) != kNoLimit && same > GetRowCopySameDifCount(1));
  if (discarded) available = GetRowCount(side);
  if (n == -1 || dif == -1 || same == -1) return NONE64;
  return static_cast<uint64_t>(n + dif + same);
}

uint64_t COstrelCmpBase::GetRowNewCountAvail(int side) const {
  if (IsInline() && GetKeepRowLimitNew(side) != kNoLimit) return static_cast<uint64_t>(GetRowCopyNewCount(side));
  return NONE64;
}

uint64_t COstrelCmpBase::GetRowSameDifCountAvail(int kind) const {
  if (IsInline() && GetKeepRowLimitSameDif(kind) != kNoLimit)
    return static_cast<uint64_t>(GetRowCopySameDifCount(kind));
  return NONE64;
}

uint64_t COstrelCmpBase::GetRowNewEffectiveCount(int side) const {
  const int64_t n = GetRowNewCount(side);
  if (n == -1) return NONE64;
  // A row stops being one-sided either by being deleted here or by being inserted on the other
  // side, so both pending counts come off. With 10 rows, 3 pending deletes and 2 pending inserts,
  // 5 remain.
  return static_cast<uint64_t>(n) - GetPendingDeleteCount(side) - GetPendingInsertCount(side ^ 1);
}

uint64_t COstrelCmpBase::GetRowSameDifEffectiveCount(int kind) const {
  const int64_t n = GetRowSameDifCount(kind);
  if (n == -1) return NONE64;
  // Pending updates come off the differing rows. The same rows (kind 1) are returned as counted
  // and don't gain the updated ones.
  return (kind & 1) ? static_cast<uint64_t>(n) : static_cast<uint64_t>(n) - GetPendingUpdateCount();
}

uint64_t COstrelCmpBase::GetRowNewEffectiveCountAvail(int side) const {
  if (!IsInline() || GetKeepRowLimitNew(side) == kNoLimit) return NONE64;
  const int64_t kept = GetRowCopyNewCount(side);
  if (kept == -1) return NONE64;
  return static_cast<uint64_t>(kept) - GetPendingDeleteCount(side) - GetPendingInsertCount(side ^ 1);
}

uint64_t COstrelCmpBase::GetRowSameDifEffectiveCountAvail(int kind) const {
  if (!IsInline() || GetKeepRowLimitSameDif(kind) == kNoLimit) return NONE64;
  const int64_t kept = GetRowCopySameDifCount(kind);
  if (kept == -1) return NONE64;
  return (kind & 1) ? static_cast<uint64_t>(kept) : static_cast<uint64_t>(kept) - GetPendingUpdateCount();
}

uint64_t COstrelCmpBase::GetRowAllEffectiveCount(uint64_t& available) const {
  available = NONE64;
  if (GetRowNewCount(0) == -1) return NONE64;
  return GetRowAllCount(available);
}

uint16_t COstrelCmpBase::GetColKeyCount() const {
  // After a comparison the key it actually used counts; before that, the key that would be used
  // now is worked out.
  if (IsCompared()) return static_cast<uint16_t>(GetComparisonKeyColumnCount());
  std::vector<tagColPair> key;
  return static_cast<uint16_t>(GetEffectiveKey(key));
}

uint64_t COstrelCmpBase::GetRowDiscardNewCount(int side) const {
  const int64_t n = GetRowNewCount(side), k = GetRowCopyNewCount(side);
  // Rows counted but not stored: 500 counted and 100 kept give 400. If either number is unknown
  // the answer is 0, which keeps the sums below free of -1.
  return n == -1 || k == -1 ? 0 : static_cast<uint64_t>(n - k);
}

uint64_t COstrelCmpBase::GetRowDiscardSameDifCount(int kind) const {
  const int64_t n = GetRowSameDifCount(kind), k = GetRowCopySameDifCount(kind);
  return n == -1 || k == -1 ? 0 : static_cast<uint64_t>(n - k);
}

uint64_t COstrelCmpBase::GetRowDiscardCount(int side) const {
  return GetRowDiscardNewCount(side) + GetRowDiscardSameDifCount(1) + GetRowDiscardSameDifCount(0);
}

uint64_t COstrelCmpBase::GetRowDiscardCount() const {
  return GetRowDiscardNewCount(0) + GetRowDiscardNewCount(1) + GetRowDiscardSameDifCount(1) +
         GetRowDiscardSameDifCount(0);
}

// ---- notices --------------------------------------------------------------------

void COstrelCmpBase::ForwardToOwner(const std::function<void(COstrel*)>& f) {
  // Runs the notice on the calling thread, which can be a worker. Without an owner the notice is
  // dropped.
  if (COstrel* owner = GetParent()) f(owner);
}
void COstrelCmpBase::OnFirstNew(COstrelBase* item, CQVThread* thread, int side) {
  ForwardToOwner([&](COstrel* o) { o->OnFirstNew(item, thread, side); });
}
void COstrelCmpBase::OnFirstDifference(COstrelBase* item, CQVThread* thread) {
  ForwardToOwner([&](COstrel* o) { o->OnFirstDifference(item, thread); });
}
void COstrelCmpBase::OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) {
  ForwardToOwner([&](COstrel* o) { o->OnRemoveLastNew(item, thread, side); });
}
void COstrelCmpBase::OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) {
  ForwardToOwner([&](COstrel* o) { o->OnRemoveLastDifference(item, thread); });
}
void COstrelCmpBase::OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) {
  ForwardToOwner([&](COstrel* o) { o->OnFirstUpdate(item, thread, side, type); });
}
void COstrelCmpBase::OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side,
                                        const SYNCITEM_UPDTYPE& type) {
  ForwardToOwner([&](COstrel* o) { o->OnRemoveLastUpdate(item, thread, side, type); });
}
void COstrelCmpBase::OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side,
                                        const SYNCITEM_UPDTYPE& type) {
  ForwardToOwner([&](COstrel* o) { o->OnFirstUpdateError(item, thread, side, type); });
}
void COstrelCmpBase::OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side,
                                        const SYNCITEM_UPDTYPE& type) {
  ForwardToOwner([&](COstrel* o) { o->OnClearUpdateError(item, thread, side, type); });
}

// ---- state queries and command rules -------------------------------------------

void COstrelCmpBase::WarnNoComparisonKey() const {
  // The warning is held back when a key isn't needed or already exists, when the setup is
  // incomplete, or when either side has no object, since a key can't be expected then.
  if (!IsComparisonKeyNecessary() || HasComparisonKey() || IsPartiallySet() || GetRsOid(0) == -1 ||
      GetRsOid(1) == -1)
    return;
  std::string link;
  if (const NODE* node = GetNode()) node->GetNameAsLink(link, nullptr);
  std::string kind = GetSyncID().GetLabel() ? GetSyncID().GetLabel() : "";
  // Capitalises the label for the message. The cast to unsigned char is required because toupper
  // is undefined for negative char values.
  if (!kind.empty()) kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
  CQVMsg::Get().Log(LOGTYPE::WARNING,
                    QVFormatMessage("No comparison key is defined for %1!s! %2!s! comparison", {link, kind}).c_str());
}

bool COstrelCmpBase::IsMainRunning() const {
  std::unique_lock g(m_lockMain, std::try_to_lock);
  if (!g.owns_lock()) return true;  // being started or stopped: busy
  return m_pThreadMain && m_pThreadMain->IsRunning();
}

bool COstrelCmpBase::IsRecompareColRunning() const {
  std::lock_guard g(m_lockRecompareMap);
  // Being registered counts as running, so a thread has to take itself out of the map when it ends
  // or the item stays active.
  return !m_mapRecompare.empty();
}

bool COstrelCmpBase::IsCountUniqueDifRunning() const {
  std::lock_guard g(m_lockUniqueDifMap);
  return !m_mapUniqueDif.empty();
}

namespace {
// A null thread removes the entry, anything else adds or replaces it. Replacing drops the old
// pointer without stopping that thread; the Supersede and Take calls exist for that.
void PutThread(std::map<uint64_t, CQVThread*>& map, CCmpLock& lock, uint64_t key, CQVThread* thread) {
  std::lock_guard g(lock);
  if (thread)
    map[key] = thread;
  else
    map.erase(key);
}
}  // namespace

void COstrelCmpBase::AddRecompareThread(uint64_t key, CQVThread* thread) {
  PutThread(m_mapRecompare, m_lockRecompareMap, key, thread);
}
void COstrelCmpBase::RemoveRecompareThread(uint64_t key) { PutThread(m_mapRecompare, m_lockRecompareMap, key, nullptr); }
void COstrelCmpBase::WaitRecompareThreads(bool stop) { WaitThreadMap(m_mapRecompare, m_lockRecompareMap, stop); }
void COstrelCmpBase::AddCountUniqueDifThread(uint64_t key, CQVThread* thread) {
  PutThread(m_mapUniqueDif, m_lockUniqueDifMap, key, thread);
}
void COstrelCmpBase::RemoveCountUniqueDifThread(uint64_t key) {
  PutThread(m_mapUniqueDif, m_lockUniqueDifMap, key, nullptr);
}
void COstrelCmpBase::WaitCountUniqueDifThreads(bool stop) {
  WaitThreadMap(m_mapUniqueDif, m_lockUniqueDifMap, stop);
}

namespace {
// Tells the thread under the key to stop and hands it to the caller, who then has to join and
// delete it because auto-delete is off. With take the key is freed at once. Without it the entry
// stays until a successor overwrites it, so the item goes on reporting a running recompare in
// between.
CQVThread* SupersedeThread(std::map<uint64_t, CQVThread*>& map, CCmpLock& lock, uint64_t key, bool take) {
  std::lock_guard g(lock);
  auto at = map.find(key);
  if (at == map.end() || !at->second) return nullptr;
  CQVThread* t = at->second;
  // Registered means its exit routine has not run yet: it is still alive.
  t->SetAutoDelete(false);
  t->SignalStop();
  if (take) map.erase(at);
  return t;
}
}  // namespace

CQVThread* COstrelCmpBase::SupersedeRecompareThread(uint64_t key) {
  return SupersedeThread(m_mapRecompare, m_lockRecompareMap, key, false);
}
CQVThread* COstrelCmpBase::TakeRecompareThread(uint64_t key) {
  return SupersedeThread(m_mapRecompare, m_lockRecompareMap, key, true);
}
CQVThread* COstrelCmpBase::TakeCountUniqueDifThread(uint64_t key) {
  return SupersedeThread(m_mapUniqueDif, m_lockUniqueDifMap, key, true);
}
// Removes the entry only if it still belongs to this thread. A superseded thread that ends late
// would otherwise unregister the successor already stored under the same key.
void COstrelCmpBase::RemoveRecompareThreadIf(uint64_t key, CQVThread* thread) {
  std::lock_guard g(m_lockRecompareMap);
  auto at = m_mapRecompare.find(key);
  if (at != m_mapRecompare.end() && at->second == thread) m_mapRecompare.erase(at);
}

// Waits for every thread running at the time of the call, and asks them to stop first if wanted.
// All are signalled before the first join, so they wind down side by side. It must not be called
// from one of the threads in the map, which would then wait for itself.
void COstrelCmpBase::WaitThreadMap(std::map<uint64_t, CQVThread*>& map, CCmpLock& lock, bool stop) {
  std::vector<CQVThread*> running;
  {
    std::lock_guard g(lock);
    for (auto& [key, thread] : map)
      if (thread && thread->IsRunning()) {
        // The object must outlive the thread: it is deleted here instead.
        thread->SetAutoDelete(false);
        running.push_back(thread);
        if (stop) thread->SignalStop();
      }
  }
  // The threads take the map's lock to leave it: it is not held while waiting.
  for (CQVThread* t : running) t->Join();
  for (CQVThread* t : running) delete t;
}

// Returns when the main thread ends, or earlier if the calling worker is itself told to stop, so a
// return is no proof that the main thread has finished.
void COstrelCmpBase::WaitMainEnd() {
  plt::EventPtr ended;
  CQVThread* self = CQVThread::GetWorkerThread();
  {
    std::lock_guard g(m_lockMain);
    // The main thread may reach this call too; waiting for its own end would block for good.
    if (!m_pThreadMain || !m_pThreadMain->IsRunning() || m_pThreadMain == self) return;
    // The handle is fetched under the lock but waited on after releasing it, so the main thread
    // can still be started or stopped by others during the wait.
    ended = m_pThreadMain->GetHandle();
  }
  if (!ended) return;
  std::vector<plt::Waitable*> objs{ended.get()};
  if (self) objs.push_back(self->GetSignalStopHandle());
  plt::WaitAny(objs);
}

bool COstrelCmpBase::IsActive() const {
  return IsSetActive() || IsMainRunning() || IsRowFilterRunning() || IsRecompareColRunning() ||
         IsCountUniqueDifRunning() || (m_pThreadSaveUpdates && m_pThreadSaveUpdates->IsRunning()) ||
         IsSortRunning() || IsSaveAsRunning() || IsScriptAsXMLRunning(0) || IsScriptAsXMLRunning(1);
}

bool COstrelCmpBase::IsPaused() const { return GetStatus() == BASE_STATUS::STOPPED; }

bool COstrelCmpBase::IsComparing() const {
  const BASE_STATUS& s = GetStatus();
  return s == BASE_STATUS::COMPARING || s == BASE_STATUS::COMPARING_INLINE ||
         s == BASE_STATUS::SYNCHRONIZING_INLINE || s == CMP_STATUS::GeneratingSyncScriptInline;
}

// True when there is nothing that could be compared: no node, a side that has a type but no
// object, or two sides with neither. One side of type NONE beside a side with an object is not
// reported as unavailable.
bool COstrelCmpBase::IsSetNA() const {
  NODE* node = GetNode();
  if (!node) return true;
  for (int side = 0; side < 2; ++side)
    if (!node->GetRsType(side).Is(RSTYPE::NONE) && GetDoRsOid(side) == -1) return true;
  return node->GetRsType(0).Is(RSTYPE::NONE) && node->GetRsType(1).Is(RSTYPE::NONE) && node->GetRsOid(0) == -1 &&
         node->GetRsOid(1) == -1;
}

bool COstrelCmpBase::IsEffectivelySet(const NODE* node) const {
  // A null node counts as -1 on both sides, so it matches an item that has no objects set.
  int32_t rs0 = node ? node->GetRsOid(0) : -1, rs1 = node ? node->GetRsOid(1) : -1;
  return rs0 == m_nRsOid[0] && rs1 == m_nRsOid[1];
}

IOstrelCmpFcd* COstrelCmpBase::GetCmpFcd() const { return IOstrelCmpFcd::From(GetFcd()); }

bool COstrelCmpBase::IsReadOnly(int side) const {
  if (IOstrelCmpFcd* fcd = GetCmpFcd()) return fcd->IsReadOnly(side);
  // The workspace's own facade answers through the side's data source.
  COstrelFcd* ws = GetFcd();
  const COstrelDsPoolList* pool = ws ? ws->GetDsPoolList(side & 1) : nullptr;
  return pool && pool->IsReadOnly();
}

bool COstrelCmpBase::HasRowNewDif() const {
  // An uncounted -1 also differs from 0, so before any count this answers true. It means "not
  // known to be equal" and not "differences were found".
  return GetRowNewCount(0) != 0 || GetRowNewCount(1) != 0 || GetRowSameDifCount(0) != 0;
}
bool COstrelCmpBase::HasNoRowNewDif() const {
  return GetRowNewCount(0) == 0 && GetRowNewCount(1) == 0 && GetRowSameDifCount(0) == 0;
}
bool COstrelCmpBase::HasEffectiveRowNewDif() const {
  return GetRowNewEffectiveCount(0) != 0 || GetRowNewEffectiveCount(1) != 0 || GetRowSameDifCount(0) != 0;
}
bool COstrelCmpBase::HasEffectiveNoRowNewDif() const {
  return GetRowNewEffectiveCount(0) == 0 && GetRowNewEffectiveCount(1) == 0 && GetRowSameDifEffectiveCount(0) == 0;
}

bool COstrelCmpBase::AllowContinue() const {
  if (IsInline() || IsSetActive() || IsRecomparePending() || IsSaveAsRunning() || IsScriptAsXMLRunning(0) ||
      IsScriptAsXMLRunning(1))
    return false;
  // Continuing needs a comparison that has begun and stopped early. With 1000 of 5000 rows taken
  // on the left and 800 of 800 on the right it is allowed; with nothing taken it would be a fresh
  // start instead.
  const uint64_t taken0 = GetRowsTaken(0), taken1 = GetRowsTaken(1);
  if (taken0 == 0 && taken1 == 0) return false;
  return taken0 < GetRowCount(0) || taken1 < GetRowCount(1);
}

bool COstrelCmpBase::AllowRecompare() const {
  // Recomparing works on the stored results, so it is refused once rows have been lost from them.
  if (HasLostRows()) return false;
  return !IsSetActive() && IsRecomparePending() && !IsScriptAsXMLRunning(0) && !IsScriptAsXMLRunning(1);
}

bool COstrelCmpBase::AllowSignalStop() const {
  if (IsMainRunning()) return true;
  // Saving updates has a say of its own: the thread may be running and still not allow a stop at
  // that moment.
  if (m_pThreadSaveUpdates && m_pThreadSaveUpdates->IsRunning() && m_pThreadSaveUpdates->AllowSignalStop())
    return true;
  return IsSaveAsRunning() || IsScriptAsXMLRunning(0) || IsScriptAsXMLRunning(1);
}

int32_t COstrelCmpBase::ClearComparison(uint32_t flags) {
  {
    std::unique_lock g(m_lockClear, std::defer_lock);
    if (flags & CLEAR_TRY) {
      // With CLEAR_TRY a clear already in progress elsewhere makes this return 0 at once, with
      // nothing changed and no notice to the owner.
      if (!g.try_lock()) return 0;
    } else {
      g.lock();
    }
    for (int side = 0; side < 2; ++side) m_sqlChar[side].Clear();
    m_tsPrec.Clear();
    ClearElapsedTime();
    ResetData();
  }
  // Sent after the lock's scope has ended, so an owner that reacts by calling back into this
  // method doesn't meet a lock held by its own thread.
  if (COstrel* owner = GetParent()) owner->OnClearComparison(this, GetNode(), CQVThread::GetWorkerThread());
  return 1;
}

void COstrelCmpBase::CaptureSQLChar(int side) {
  if (!IsSQLCharApplicable()) return;
  std::lock_guard g1(m_lockCapture[side & 1]);
  // The lock on the comparison row comes second here and in CaptureTsPrec. Taking the two in the
  // opposite order elsewhere could deadlock.
  std::lock_guard g2(m_lockCmprsnRow);
  GetEffectivePropertySQLCharRTrim(m_sqlChar[side & 1], side);
}

void COstrelCmpBase::CaptureTsPrec() {
  if (!IsTsPrecApplicable()) return;
  std::lock_guard g1(m_lockTsPrec);
  std::lock_guard g2(m_lockCmprsnRow);
  m_tsPrec.Set(GetEffectivePropertyTsPrecDecimals(), GetEffectivePropertyTsPrecDecimalsMath());
}

// ---- rollback of applied marks -------------------------------------------------

void COstrelCmpBase::RollbackDelete(uint64_t itemID, int side, CQVThread* thread, bool clear) {
  tagCmpResult* r = GetCmpResultW(itemID);
  side &= 1;
  // Acts on applied marks alone, so a second rollback of the same row finds the mark changed and
  // can't count it twice.
  if (!r || r->m_cSync[side] != tagCmpResult::SyncApplied) return;
  r->m_cSync[side] = clear ? 0 : tagCmpResult::SyncQueued;
  // The row exists on this side again, so it goes back to the one-sided count, and the owner is
  // told if it is the first such row.
  if (m_nRowNew[side].fetch_add(1) == 0) OnFirstNew(this, thread, side);
  if (IsInline()) ++m_nRowCopyNew[side];
}

// Undoes an insert that had turned a one-sided row into a same pair: the row leaves the same count
// and returns to the one-sided count of the other side, the one it came from. With clear the mark
// is removed; without it the insert is queued again.
void COstrelCmpBase::RollbackInsert(uint64_t itemID, int side, CQVThread* thread, bool clear) {
  tagCmpResult* r = GetCmpResultW(itemID);
  side &= 1;
  if (!r || r->m_cSync[side] != tagCmpResult::SyncApplied || !r->IsMissing(side)) return;
  r->m_cSync[side] = clear ? 0 : tagCmpResult::SyncQueued;
  // Unqueued, the inserted row no longer gives the side a value row.
  if (clear && r->IsPrimary()) --m_nSelectText[side];
  // The inserted row is gone from this side, so the other side is now the one that has it alone.
  const int other = side ^ 1;
  if (m_nRowNew[other].fetch_add(1) == 0) OnFirstNew(this, thread, other);
  if (IsInline()) {
    ++m_nRowCopyNew[other];
    --m_nRowCopySameDif[1];
  }
  --m_nRowSameDif[1];
}

// Gives back the differences that an applied update had removed; columns says how many. Example: a
// row at 0 differences with columns 3 goes to 3. Without clear, 3 are pending again and its
// effective count is 0; with clear none are pending and it is 3.
void COstrelCmpBase::RollbackUpdate(uint64_t itemID, int side, CQVThread* thread, bool clear, int16_t columns) {
  tagCmpResult* r = GetCmpResultW(itemID);
  side &= 1;
  if (!r || r->m_cSync[side] != tagCmpResult::SyncApplied) return;
  r->m_cSync[side] = clear ? 0 : tagCmpResult::SyncQueued;
  // Has to be tested before the columns are added. Zero means the update had made the row equal,
  // so it moves from the same count back to the differing one. A row still at 2 differences was
  // counted as differing throughout, and its row counters stay put.
  if (r->m_nDifCount == 0) {
    // Queued again, the row's pending updates cover its differences, so it counts as effectively
    // the same.
    if (!clear) ++m_nRowEffSame;
    if (m_nRowSameDif[0].fetch_add(1) == 0) OnFirstDifference(this, thread);
    if (IsInline()) {
      ++m_nRowCopySameDif[0];
      --m_nRowCopySameDif[1];
    }
    --m_nRowSameDif[1];
  }
  r->m_nDifCount = static_cast<int16_t>(r->m_nDifCount + columns);
  if (!clear) r->m_nPendingUpdCount = static_cast<int16_t>(r->m_nPendingUpdCount + columns);
}
