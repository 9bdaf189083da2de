// The row filter pass: slices, helper threads and the merge in result order.
#include "tlymcmp/engine/cmpfilter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/facade/ostrelcomfcd.h"

std::vector<tagFilterSlice> PlanFilterSlices(uint64_t n, uint32_t cores) {
  std::vector<tagFilterSlice> out;
  if (n == 0) return out;
  // Rounds up to started thousands, then caps by the cores, with 0 cores counted as 1. For n =
  // 2500 and 8 cores, h is 3 and d is 833, giving [0, 833), [833, 1666) and [1666, 2500). As h
  // never exceeds n, no slice is empty.
  const uint64_t h = std::max<uint64_t>(1, std::min<uint64_t>((n + 999) / 1000, std::max<uint32_t>(cores, 1)));
  const uint64_t d = n / h;
  for (uint64_t i = 0; i < h; ++i) out.push_back({i * d, i + 1 == h ? n : (i + 1) * d});
  return out;
}

int32_t InvertRowFilterOption(tagCmpRowFilterOption& opt, const std::vector<tagColPair>& difPairs) {
  using O = tagCmpRowFilterOption;
  if (opt.IsEmpty()) return -1;
  const uint32_t allButDif = O::New0 | O::New1 | O::Same;
  if (opt.m_nFlags == allButDif && opt.m_vPairs.size() == difPairs.size()) {
    opt.m_nFlags = 0;
    opt.m_vPairs.clear();
    return 1;
  }
  const bool hadPairs = !opt.m_vPairs.empty();
  // Flags of 0 stay 0, so a filter made of pairs alone is inverted through its pairs and does not
  // suddenly select the other kinds. The mask keeps the complement from setting bits outside the
  // state and queue groups.
  if (opt.m_nFlags) opt.m_nFlags = ~opt.m_nFlags & (O::StateMask | O::QueueMask);
  if (hadPairs) {
    std::vector<tagColPair> rest;
    for (const tagColPair& p : difPairs)
      if (std::find(opt.m_vPairs.begin(), opt.m_vPairs.end(), p) == opt.m_vPairs.end()) rest.push_back(p);
    opt.m_vPairs = std::move(rest);
  }
  // Remaining pairs stand in for the whole differing kind, so the Dif bit gives way to them. If
  // the filter named every differing pair, none remain and Same is set instead: flags 0 with all
  // pairs becomes Same alone, not an empty filter that would select everything.
  if ((opt.m_nFlags & O::Dif) && !opt.m_vPairs.empty())
    opt.m_nFlags &= ~O::Dif;
  else if (hadPairs && opt.m_vPairs.empty())
    opt.m_nFlags |= O::Same;
  return 0;
}

namespace {

// What the helpers of one filter pass share.
struct tagFilterRun {
  const std::function<bool(uint64_t)>* m_pPass = nullptr;
  int64_t m_nLimit = -1;          // answers a helper keeps room for; -1 its whole slice
  uint64_t m_nMost = 0;           // passing results a helper looks for
  uint64_t m_nReserveLimit = 0;   // the most room a helper may ask for
  CQVThread* m_pThread = nullptr;  // the caller's worker thread, whose stop ends the helpers
  std::atomic<bool> m_bStop{false};
  std::mutex m_lock;
  std::condition_variable m_cv;
  // Guarded by m_lock and waited on through m_cv.
  size_t m_nRunning = 0;
};

// One helper's slice and its answers, one byte per result.
struct tagFilterHelper {
  tagFilterRun* m_pRun = nullptr;
  tagFilterSlice m_slice;
  // Entry k answers for result m_slice.m_nFirst + k. It is shorter than the slice when the helper
  // stopped or found enough passing results.
  std::vector<uint8_t> m_vPass;
  bool m_bFailed = false;   // no room for the answers
  bool m_bStopped = false;  // ended before the end of its slice
  std::thread m_thread;
};

// The thread procedure of a filter helper (param: its tagFilterHelper):
// tests the results of its slice until it found the pass's most, or until
// the pass or the caller's thread is stopped. 0 done, 4096 stopped, -1 no
// room for the answers (reported as the last message).
uint32_t FilterHelperProc(void* param) {
  auto* h = static_cast<tagFilterHelper*>(param);
  tagFilterRun& run = *h->m_pRun;
  const uint64_t room =
      run.m_nLimit < 0 ? h->m_slice.m_nEnd - h->m_slice.m_nFirst : static_cast<uint64_t>(run.m_nLimit);
  try {
    // Too large a request takes the same path as a failed allocation, so both end as m_bFailed
    // with one message.
    if (room > run.m_nReserveLimit) throw std::bad_alloc();
    h->m_vPass.reserve(room);
  } catch (const std::bad_alloc&) {
    h->m_bFailed = true;
  }
  if (h->m_bFailed) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to reserve " + std::to_string(room) + " items for filtering",
                                 "Filter", 0, "FilterDataHelperThread", -1);
  } else {
    uint64_t passed = 0;
    // The merge can never use more than m_nMost passing results of one slice, so testing on would
    // be wasted. What earlier slices contribute is unknown here, hence each helper looks for the
    // full number.
    for (uint64_t id = h->m_slice.m_nFirst; id < h->m_slice.m_nEnd && passed < run.m_nMost; ++id) {
      if (run.m_bStop || (run.m_pThread && run.m_pThread->IsStopSignaled())) {
        h->m_bStopped = true;
        break;
      }
      const bool ok = (*run.m_pPass)(id);
      h->m_vPass.push_back(ok ? 1 : 0);
      passed += ok;
    }
  }
  {
    // Counting down under the lock keeps the waiting thread from missing the change between
    // testing its condition and going to sleep.
    std::lock_guard<std::mutex> g(run.m_lock);
    --run.m_nRunning;
  }
  run.m_cv.notify_all();
  return h->m_bFailed ? static_cast<uint32_t>(-1) : h->m_bStopped ? 4096u : 0u;
}

}  // namespace

uint32_t COstrelCmpBase::GetFilterCoreCount() const { return COstrelComFcd::GetCPUCoreCount(); }

void COstrelCmpBase::UpdateFilterResult(uint64_t index, std::vector<uint64_t>& visible, bool passes,
                                        bool countOnly) {
  if (passes) {
    if (!countOnly) {
      tagCmpResult* r = GetCmpResultW(index);
      // The position is the list's size before the append below, so the first shown result gets
      // item 0. With countOnly just the list grows and the results keep their marks.
      r->m_nItem = static_cast<int64_t>(visible.size());
      r->m_nBuffer = CMP_BUFFER::Primary;
    }
    visible.push_back(index);
    if (!countOnly) UpdateSelectTextCount(index);
  } else if (!countOnly) {
    tagCmpResult* r = GetCmpResultW(index);
    r->m_nItem = -1;
    r->m_nBuffer = CMP_BUFFER::Filter;
  }
}

int32_t COstrelCmpBase::RunFilterPass(const std::function<bool(uint64_t)>& pass, bool filtered,
                                      std::vector<uint64_t>* outList, int64_t limit, CQVThread* thread,
                                      uint32_t flags, const std::function<void()>& emptied) {
  std::vector<uint64_t>& out = outList ? *outList : *m_pIndex;
  const bool mark = (flags & FILTER_COLLECT_ONLY) == 0;
  const uint64_t n = GetItemCountBase();
  out.clear();
  if (emptied) emptied();
  if (mark) ClearSelectTextCount();
  const uint64_t most = limit < 0 ? NONE64 : static_cast<uint64_t>(limit);
  auto stopNow = [thread] { return thread && thread->IsStopSignaled(); };
  // Every result the pass does not show is held back, so that the shown
  // and the held back always make up all results.
  auto holdAll = [&] {
    if (!mark) return;
    for (uint64_t id = 0; id < n; ++id) UpdateFilterResult(id, out, false, false);
  };
  auto show = [&](uint64_t id) { UpdateFilterResult(id, out, true, !mark); };
  // Holding everything back first lets each later exit simply return: whatever show() has not
  // reached, through the limit, a stop or an error, is already marked as held back.
  holdAll();
  if (n == 0) return 0;

  if (!filtered) {
    // The interface thread lists only the first rows of an unfiltered pass.
    const uint64_t end = std::min(n, thread ? n : uint64_t{100});
    for (uint64_t id = 0; id < end && out.size() < most; ++id) show(id);
    return 0;
  }

  const std::vector<tagFilterSlice> slices = PlanFilterSlices(n, GetFilterCoreCount());
  const size_t own = thread ? 1 : 0;  // a worker thread filters slice 0 itself
  // Held by pointer so that the address given to each thread stays valid while the vector grows.
  std::vector<std::unique_ptr<tagFilterHelper>> helpers;
  tagFilterRun run;
  // The helpers and a filtering worker thread call this one function object at the same time, so
  // it must tolerate concurrent calls.
  run.m_pPass = &pass;
  run.m_nLimit = limit;
  run.m_nMost = most;
  run.m_nReserveLimit = GetFilterReserveLimit();
  run.m_pThread = thread;
  for (size_t i = own; i < slices.size(); ++i) {
    auto h = std::make_unique<tagFilterHelper>();
    h->m_pRun = &run;
    h->m_slice = slices[i];
    helpers.push_back(std::move(h));
  }
  // Set before the first thread starts, because a helper counts itself down as soon as it ends.
  run.m_nRunning = helpers.size();
  for (auto& hp : helpers) {
    try {
      hp->m_thread = std::thread(FilterHelperProc, hp.get());
    } catch (const std::system_error&) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create filter helper thread", "Create Thread", 0,
                                   "FilterDataEx", -1);
      // The helpers already running use run and their own entries, both local to this call, so
      // they are stopped and joined before returning. The list is still empty at this point.
      run.m_bStop = true;
      for (auto& other : helpers)
        if (other->m_thread.joinable()) other->m_thread.join();
      return -1;
    }
  }

  bool ownStopped = false;
  std::vector<uint8_t> ownPass;
  // The answers are kept aside as the helpers keep theirs. Neither the list nor the results change
  // while slices are being tested.
  if (own) {
    uint64_t passed = 0;
    for (uint64_t id = slices[0].m_nFirst; id < slices[0].m_nEnd && passed < most; ++id) {
      if (stopNow()) {
        ownStopped = true;
        break;
      }
      const bool ok = pass(id);
      ownPass.push_back(ok ? 1 : 0);
      passed += ok;
    }
  }
  if (!thread) {
    // The interface thread waits a bounded time, then stops the helpers.
    std::unique_lock<std::mutex> g(run.m_lock);
    if (!run.m_cv.wait_for(g, std::chrono::milliseconds(m_nFilterWaitMs), [&] { return run.m_nRunning == 0; })) {
      run.m_bStop = true;
      // A helper needs this lock to finish, so it is released before the callback runs. The joins
      // below then wait until each helper has noticed the stop, which it checks between two
      // results.
      g.unlock();
      OnFilterHelpersStopping();
    }
  }
  // After the joins the helpers' flags and answers can be read without the lock.
  for (auto& h : helpers) h->m_thread.join();

  bool failed = false, stopped = ownStopped;
  for (auto& h : helpers) failed |= h->m_bFailed, stopped |= h->m_bStopped;
  // One failed helper voids the whole pass, including the slices that succeeded. Nothing has been
  // shown yet, so all results stay held back.
  if (failed) {
    out.clear();
    if (mark) ClearSelectTextCount();
    return -1;
  }
  auto merge = [&](uint64_t first, const std::vector<uint8_t>& flagsOf) {
    for (size_t k = 0; k < flagsOf.size() && out.size() < most; ++k)
      if (flagsOf[k]) show(first + k);
  };
  // Slices are merged in ascending order, so the list is sorted by result index and the limit
  // keeps the lowest ones. With a limit of 10, 7 passing results in the first slice and 10 in the
  // second, the list takes 7 and then 3. A stopped pass still lists what was found.
  if (own) merge(slices[0].m_nFirst, ownPass);
  for (auto& h : helpers) merge(h->m_slice.m_nFirst, h->m_vPass);
  return stopped ? FILTER_STOPPED : 0;
}

void CRowFilterEdit::ClearRowFilter(tagCmpRowFilterOption& opt) {
  opt.m_nFlags = 0;
  opt.m_vPairs.clear();
  opt.m_vCols[0].clear();
  opt.m_vCols[1].clear();
}

int32_t CRowFilterEdit::TogglePair(tagCmpRowFilterOption& opt, const tagColPair& pair, bool cumulative) {
  auto it = std::find(opt.m_vPairs.begin(), opt.m_vPairs.end(), pair);
  if (it == opt.m_vPairs.end()) {
    if (opt.m_vPairs.empty()) opt.m_nFlags &= ~tagCmpRowFilterOption::Dif;
    // Clearing has to come before the append, or the new pair would be lost too. Without
    // cumulative the pair ends up as the only criterion besides the search words.
    if (!cumulative) ClearRowFilter(opt);
    opt.m_vPairs.push_back(pair);
  } else {
    opt.m_vPairs.erase(it);
    // Switching a pair off without cumulative also drops the other pairs, the bits and the
    // columns.
    if (!cumulative) ClearRowFilter(opt);
  }
  return 0;
}

int32_t CRowFilterEdit::ToggleColumn(tagCmpRowFilterOption& opt, int side, uint32_t col, bool cumulative) {
  using O = tagCmpRowFilterOption;
  if (cumulative && (opt.m_nFlags & O::SideBit(O::QueuedUpd0, side & 1))) return 1;
  std::vector<uint32_t>& cols = opt.m_vCols[side & 1];
  auto it = std::find(cols.begin(), cols.end(), col);
  if (it != cols.end()) {
    // The erase precedes the clearing because ClearRowFilter empties this same vector and would
    // invalidate the iterator.
    cols.erase(it);
    if (!cumulative) ClearRowFilter(opt);
  } else {
    if (!cumulative) ClearRowFilter(opt);
    opt.m_vCols[side & 1].push_back(col);
  }
  return 0;
}

int32_t CRowFilterEdit::SetSearch(tagCmpRowFilterOption& opt, const SEARCHTEXT_CMP& search, uint32_t& flags) {
  // Two searches without effect count as equal even if they differ otherwise, and the stored one
  // is then left as it was.
  if (search == opt.m_search || (!search.IsEffective() && !opt.m_search.IsEffective())) return 1;
  // Asked of the old search, so it must run before the assignment. The flag is only added; a
  // caller's other flags stay.
  if (opt.m_search.IsCumulative(search)) flags |= NARROWING;
  opt.m_search = search;
  return 0;
}

int32_t CRowFilterEdit::SetBits(tagCmpRowFilterOption& opt, uint32_t bits, uint32_t flags) {
  using O = tagCmpRowFilterOption;
  if (opt.m_vPairs.empty() && opt.m_vCols[0].empty() && opt.m_vCols[1].empty() && bits == opt.m_nFlags && bits == 0)
    return 1;
  if (bits == 0) {
    ClearRowFilter(opt);
  } else if (flags & TOGGLE) {
    // Selecting all four kinds equals no filter. With New0, New1 and Same set, toggling Dif brings
    // the flags to 0, queue bits included.
    if (((bits | opt.m_nFlags) & O::StateMask) == O::StateMask) {
      opt.m_nFlags = 0;
      opt.m_vPairs.clear();
    } else if (opt.m_nFlags & bits) {
      opt.m_nFlags &= ~bits;
    } else {
      opt.m_nFlags |= bits;
    }
    // Dif covers all pairs and a side's queued-updates bit covers all its columns, so toggling
    // either, on or off, discards the finer choice.
    if (bits & O::Dif) opt.m_vPairs.clear();
    for (int s : {0, 1})
      if (bits & O::SideBit(O::QueuedUpd0, s)) opt.m_vCols[s].clear();
  } else {
    // Choosing the same bits again switches the filter off. The comparison must precede the
    // clearing, which resets the flags it reads.
    const bool same = bits == opt.m_nFlags && opt.m_vPairs.empty();
    ClearRowFilter(opt);
    if (!same) opt.m_nFlags = bits;
  }
  if ((opt.m_nFlags & O::StateMask) == O::StateMask) {
    opt.m_nFlags = 0;
    opt.m_vPairs.clear();
  }
  return 0;
}
