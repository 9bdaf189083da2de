// A stable sort spread over several threads: runs are sorted, then
// neighbouring runs are merged, the left run first on ties, so that equal
// elements keep their order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Thrown by a comparator whose sort was told to stop.
struct CSortStopped : std::runtime_error {
  CSortStopped() : std::runtime_error("sort stopped") {}
};

// Runs work(i) for i in [0, n) on n threads (the caller takes i = 0) and
// throws the first exception any of them raised.
void RunOnThreads(size_t n, const std::function<void(size_t)>& work);

// Room for a sort's working copies, left uninitialised. A large one is a
// mapping of its own in huge pages where the system gives them, and goes
// back to a small store of mappings for the next sort (at most two, of at
// most 128 MiB together): touching tens of megabytes of fresh memory page
// by page can cost more than sorting them.
class CSortScratch {
 public:
  explicit CSortScratch(size_t bytes);
  ~CSortScratch();
  CSortScratch(const CSortScratch&) = delete;
  CSortScratch& operator=(const CSortScratch&) = delete;
  void* Data() const { return m_pData; }

 private:
  void* m_pData = nullptr;
  void* m_pMap = nullptr;  // the mapping, when mapped
  size_t m_nMapBytes = 0;
};

// n elements of trivially copyable E in one scratch.
template <class E>
class CSortArray : public CSortScratch {
 public:
  explicit CSortArray(size_t n) : CSortScratch(n * sizeof(E)) {}
  E* Get() const { return static_cast<E*>(Data()); }
};

namespace cmpsortdetail {

// How many of the first k elements of the stable merge of l[0, nl) and
// r[0, nr) come from l.
template <class It, class Less>
size_t MergeSplit(It l, size_t nl, It r, size_t nr, size_t k, Less& less) {
  size_t lo = k > nr ? k - nr : 0, hi = std::min(k, nl);
  while (lo < hi) {
    const size_t i = lo + (hi - lo) / 2, j = k - i;
    // l[i] still goes before r[j - 1] (ties go to l): more of l are in the first k.
    if (!less(r[j - 1], l[i]))
      lo = i + 1;
    else
      hi = i;
  }
  return lo;
}

// Sorts v[0, n) stably through tmp[0, n): insertion sorts of small
// blocks, then merges back and forth between the two.
template <class E, class Less>
void MergeSortRun(E* v, E* tmp, size_t n, Less& less) {
  constexpr size_t block = 32;
  for (size_t a = 0; a < n; a += block) {
    const size_t e = std::min(n, a + block);
    for (size_t i = a + 1; i < e; ++i) {
      E x = v[i];
      size_t j = i;
      for (; j > a && less(x, v[j - 1]); --j) v[j] = v[j - 1];
      v[j] = x;
    }
  }
  E* from = v;
  E* to = tmp;
  for (size_t width = block; width < n; width *= 2) {
    for (size_t a = 0; a < n; a += 2 * width) {
      const size_t m = std::min(n, a + width), e = std::min(n, a + 2 * width);
      std::merge(from + a, from + m, from + m, from + e, to + a, less);
    }
    std::swap(from, to);
  }
  if (from != v) std::copy(from, from + n, v);
}

}  // namespace cmpsortdetail

// Sorts v[0, n) by less over up to threads threads, stably, merging
// through buf[0, n). The elements are sorted in runs small enough for the
// cache, then merged pairwise, every merge on
// a thread of its own or, with threads to spare, cut into pieces at matching
// points of both runs. Returns where the sorted elements are, v or buf. An
// exception of less ends the sort and is thrown again here; v and buf are
// then left in an unspecified order.
template <class E, class Less>
E* ParallelSortOf(E* v, E* buf, size_t n, Less less, unsigned threads) {
  threads = std::max(threads, 1u);
  // Up to a few thousand elements a thread costs more than it saves.
  const size_t workers = std::max<size_t>(1, std::min<size_t>(threads, n / 4096));
  const size_t runLength = std::max<size_t>(4096, (size_t{1} << 20) / sizeof(E));
  const size_t runs = std::max(workers, (n + runLength - 1) / runLength);
  if (runs <= 1) {
    cmpsortdetail::MergeSortRun(v, buf, n, less);
    return v;
  }
  // Runs tasks over the workers, each taking every workers-th task.
  auto runTasks = [&](size_t tasks, const std::function<void(size_t)>& task) {
    const size_t used = std::min(workers, tasks);
    RunOnThreads(used, [&](size_t w) {
      for (size_t t = w; t < tasks; t += used) task(t);
    });
  };
  std::vector<size_t> bounds(runs + 1);
  for (size_t i = 0; i <= runs; ++i) bounds[i] = n * i / runs;
  runTasks(runs, [&](size_t i) { cmpsortdetail::MergeSortRun(v + bounds[i], buf + bounds[i], bounds[i + 1] - bounds[i], less); });
  E* from = v;
  E* to = buf;
  while (bounds.size() > 2) {
    const size_t pairs = (bounds.size() - 1) / 2;
    const size_t pieces = std::max<size_t>(1, workers / pairs);
    runTasks(pairs * pieces, [&](size_t t) {
      const size_t p = t / pieces, piece = t % pieces;
      const size_t a = bounds[2 * p], m = bounds[2 * p + 1], e = bounds[2 * p + 2];
      const E* l = from + a;
      const E* r = from + m;
      const size_t nl = m - a, nr = e - m;
      const size_t k0 = (nl + nr) * piece / pieces, k1 = (nl + nr) * (piece + 1) / pieces;
      const size_t i0 = cmpsortdetail::MergeSplit(l, nl, r, nr, k0, less);
      const size_t i1 = cmpsortdetail::MergeSplit(l, nl, r, nr, k1, less);
      std::merge(l + i0, l + i1, r + (k0 - i0), r + (k1 - i1), to + a + k0, less);
    });
    std::vector<size_t> next;
    for (size_t i = 0; i + 2 < bounds.size(); i += 2) next.push_back(bounds[i]);
    if ((bounds.size() - 1) % 2) {  // an odd run out moves over as it is
      const size_t a = bounds[bounds.size() - 2];
      std::copy(from + a, from + n, to + a);
      next.push_back(a);
    }
    next.push_back(n);
    bounds = std::move(next);
    std::swap(from, to);
  }
  return from;
}

// Sorts result indexes v by less over up to threads threads, stably; as
// ParallelSortOf.
void ParallelStableSort(std::vector<uint64_t>& v, const std::function<bool(uint64_t, uint64_t)>& less,
                        unsigned threads);
