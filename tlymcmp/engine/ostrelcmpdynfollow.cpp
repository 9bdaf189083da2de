// The join that follows the slower side of a data comparison: once one side
// has been read and sorted, the other side's rows are joined as its fetch
// keeps them, so that the join ends about when the last row arrives.
//
// The side being read is written by its own thread only. Its fetch hands
// the rows it kept, a batch at a time, to a list the join takes them from;
// the join never asks the side's store for a count, a position or a row
// while the side is being read. When the side's retrieve has ended, its
// store is whole and the join reads the rest of it directly.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "qvcom/dataobject/qvbuf.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"

namespace {

// Rows handed over at once: the join waits for no more than this many.
constexpr uint64_t kFollowBatch = 256;
// Rows handed over at most per kept row, when a side begins to be followed
// after many of its rows are in.
constexpr uint64_t kFollowCatchUp = 4096;
// How long a wait for rows lasts before the stop is looked at again.
constexpr auto kFollowWait = std::chrono::milliseconds(20);

}  // namespace

struct COstrelCmpDyn::tagFollow {
  struct tagEntry {
    RowT* m_pRow;
    uint64_t m_nID;
  };
  struct tagSide {
    // Set once the side is the one followed; read by the side's fetch.
    std::atomic<bool> m_bOn{false};
    // The rows of the store handed over so far (the side's thread only).
    uint64_t m_nHanded = 0;
    // Under m_lock: rows handed over and not yet taken, and the end.
    std::vector<tagEntry> m_vHanded;
    bool m_bClosed = false;
    uint32_t m_nStatus = 0;
    // Under m_lock: a join is reading the rows handed over.
    bool m_bJoined = false;
  };
  std::mutex m_lock;
  std::condition_variable m_cv;
  tagSide m_side[2];
  // A join over the handed rows was begun and gave up.
  bool m_bGivenUp = false;
};

class COstrelCmpDyn::CFollowFeed : public CJoinFeed {
 public:
  CFollowFeed(COstrelCmpDyn& cmp, tagFollow& follow, int side)
      : CJoinFeed(side), m_cmp(cmp), m_follow(follow), m_side(follow.m_side[side & 1]), m_d(*cmp.GetDoDyn(side)) {}

  // Waits for the side's first rows: its columns are bound by then. False
  // when it ended first or a stop came (the stores' join serves then).
  bool WaitStarted() {
    std::unique_lock lk(m_follow.m_lock);
    while (m_side.m_vHanded.empty()) {
      if (m_side.m_bClosed || m_cmp.IsCompareStopSignaled()) return false;
      m_follow.m_cv.wait_for(lk, kFollowWait);
    }
    return true;
  }

  bool Load(uint64_t pos, RowT*& row, int64_t& rowID) override {
    row = nullptr;
    rowID = -1;
    for (;;) {
      if (pos >= m_nBase && pos - m_nBase < m_vTaken.size()) {
        const size_t at = static_cast<size_t>(pos - m_nBase);
        row = m_vTaken[at].m_pRow;
        rowID = static_cast<int64_t>(m_vTaken[at].m_nID);
        if (at + kRowsAhead < m_vTaken.size()) PrefetchRow(m_d, m_vTaken[at + kRowsAhead].m_pRow);
        if (at + kValuesAhead < m_vTaken.size()) PrefetchValues(m_d, m_vTaken[at + kValuesAhead].m_pRow);
        m_d.ResetColDif(row);
        return true;
      }
      if (m_bWhole) {
        if (pos >= m_nCount) return false;
        // As the stores' join loads a row: the join's position is pos.
        m_cmp.LoadRow(GetSide(), m_nCount, row, rowID);
        if (!row) {
          GiveUp();
          return false;
        }
        return true;
      }
      std::unique_lock lk(m_follow.m_lock);
      while (m_side.m_vHanded.empty() && !m_side.m_bClosed) {
        if (m_cmp.IsCompareStopSignaled()) {
          GiveUp();
          return false;
        }
        m_follow.m_cv.wait_for(lk, kFollowWait);
      }
      if (!m_side.m_vHanded.empty()) {
        m_nBase += m_vTaken.size();
        m_vTaken.clear();
        m_vTaken.swap(m_side.m_vHanded);
        // The batch's first rows are asked into the cache now: the look
        // ahead of each row reaches only rows of its own batch.
        for (size_t i = 0; i < m_vTaken.size() && i < kRowsAhead; ++i) PrefetchRow(m_d, m_vTaken[i].m_pRow);
        continue;
      }
      // The side's retrieve has ended. Its rows are joined as they were
      // kept only when they were read whole and its sort left them so.
      if (m_side.m_nStatus != 0 || !m_d.IsFetchOrderKept()) {
        GiveUp();
        return false;
      }
      m_bWhole = true;
      m_nCount = m_d.GetBaseCount();
      if (m_nBase + m_vTaken.size() > m_nCount) {
        GiveUp();
        return false;
      }
    }
  }

 private:
  COstrelCmpDyn& m_cmp;
  tagFollow& m_follow;
  tagFollow::tagSide& m_side;
  CDOstrelCmpDyn& m_d;
  // The rows taken last and the position of the first of them.
  std::vector<tagFollow::tagEntry> m_vTaken;
  uint64_t m_nBase = 0;
  // The side is read whole: rows past the taken ones come from its store.
  bool m_bWhole = false;
  uint64_t m_nCount = 0;
};

bool COstrelCmpDyn::StartFollow() {
  if (!AllowFollowJoin() || !IsKeyOrderOfPairs() || IsInline()) return false;
  for (int s : {0, 1}) {
    CDOstrelCmpDyn* d = GetDoDyn(s);
    // The join checks the order with the side's own sort test: a side that
    // is not sorted by its key is joined from its store.
    if (!d || !d->HasKey() || !d->IsPreCompareSort() || d->HasOnFetchRow(TDOstrelCmpDyn::SelectID)) return false;
  }
  m_pFollow = std::make_shared<tagFollow>();
  for (int s : {0, 1})
    GetDoDyn(s)->SetOnFetchRow(TDOstrelCmpDyn::SelectID, [this, s](RowT*, void*) { OnFollowRow(s); });
  return true;
}

void COstrelCmpDyn::OnFollowRow(int side) {
  tagFollow::tagSide& fs = m_pFollow->m_side[side & 1];
  if (!fs.m_bOn.load(std::memory_order_acquire)) return;
  CDOstrelCmpDyn* d = GetDoDyn(side);
  const uint64_t kept = d->GetBaseCount();
  if (kept - fs.m_nHanded < kFollowBatch) return;
  const uint64_t to = std::min(kept, fs.m_nHanded + kFollowCatchUp);
  {
    std::lock_guard g(m_pFollow->m_lock);
    for (uint64_t i = fs.m_nHanded; i < to; ++i) {
      const uint64_t id = d->GetRowID(i);
      fs.m_vHanded.push_back({d->GetRowFromID(id), id});
    }
  }
  fs.m_nHanded = to;
  m_pFollow->m_cv.notify_all();
}

void COstrelCmpDyn::CloseFollow(int side, uint32_t status) {
  if (!m_pFollow) return;
  {
    std::lock_guard g(m_pFollow->m_lock);
    m_pFollow->m_side[side & 1].m_bClosed = true;
    m_pFollow->m_side[side & 1].m_nStatus = status;
  }
  m_pFollow->m_cv.notify_all();
}

void COstrelCmpDyn::LetGoOfFollowedRows(int side) {
  if (!m_pFollow) return;
  tagFollow& f = *m_pFollow;
  tagFollow::tagSide& fs = f.m_side[side & 1];
  std::unique_lock lk(f.m_lock);
  fs.m_bClosed = true;
  fs.m_nStatus = static_cast<uint32_t>(RETRIEVE::Stopped);
  f.m_cv.notify_all();
  // The join takes the end at its next row and gives up.
  f.m_cv.wait(lk, [&] { return !fs.m_bJoined; });
}

bool COstrelCmpDyn::FollowSlowerSide(int32_t& rc) {
  tagFollow& f = *m_pFollow;
  int slow = -1;
  {
    std::unique_lock lk(f.m_lock);
    while (!f.m_side[0].m_bClosed && !f.m_side[1].m_bClosed) {
      if (qvbuf::IsStopped()) return false;
      f.m_cv.wait_for(lk, kFollowWait);
    }
    const int fast = f.m_side[0].m_bClosed ? 0 : 1;
    slow = fast ^ 1;
    // Nothing to gain once both are read, nothing to join against a side that failed.
    if (f.m_side[fast].m_nStatus != 0 || f.m_side[slow].m_bClosed) return false;
    f.m_side[slow].m_bOn.store(true, std::memory_order_release);
  }
  std::lock_guard compare(m_lockCompare);  // no filter or sort pass meanwhile
  // From here the join reads the rows it is handed: a side stopped before
  // this (it may have dropped its rows) is not joined, and one stopped after
  // it waits for the join to let go.
  {
    std::lock_guard g(f.m_lock);
    if (f.m_side[slow].m_bClosed && f.m_side[slow].m_nStatus != 0) {
      f.m_side[slow].m_bOn.store(false, std::memory_order_release);
      return false;
    }
    f.m_side[slow].m_bJoined = true;
  }
  // However the join ends, the side may drop its rows after it.
  struct Joined {
    tagFollow& f;
    tagFollow::tagSide& side;
    ~Joined() {
      {
        std::lock_guard g(f.m_lock);
        side.m_bJoined = false;
      }
      f.m_cv.notify_all();
    }
  } joined{f, f.m_side[slow]};
  CFollowFeed feed(*this, f, slow);
  if (!feed.WaitStarted()) {
    f.m_side[slow].m_bOn.store(false, std::memory_order_release);
    return false;
  }
  // The results are reserved for the side that is read; the other's count
  // is not known yet (AppendResult grows the store past it).
  try {
    ReserveResults(ReserveCountFor(GetRowCount(slow ^ 1)));
  } catch (const std::bad_alloc&) {
    FreeResults();
    f.m_side[slow].m_bOn.store(false, std::memory_order_release);
    return false;
  }
  InitComparison();
  rc = TallymatchFrom(&feed);
  if (!feed.IsGivenUp()) {
    m_nFollowedSide = slow;
    return true;
  }
  f.m_side[slow].m_bOn.store(false, std::memory_order_release);
  f.m_bGivenUp = true;
  return false;
}

void COstrelCmpDyn::EndFollow() {
  if (!m_pFollow) return;
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetDoDyn(s)) d->SetOnFetchRow(TDOstrelCmpDyn::SelectID, nullptr);
  if (m_pFollow->m_bGivenUp) {
    // The join of the stores counts afresh what the join that gave up counted.
    for (int s : {0, 1})
      if (CDOstrelCmpDyn* d = GetDoDyn(s)) d->ResetColDifCounters();
    ClearSelectTextCount();
  }
  m_pFollow.reset();
}
