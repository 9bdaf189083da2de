// The threaded merge sort of result indexes.
#include "tlymcmp/engine/cmpfiltersort.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Runs work(i) for i in [0, n) on n threads (the caller takes i = 0) and
// throws the first exception any of them raised.
void RunOnThreads(size_t n, const std::function<void(size_t)>& work) {
  std::mutex lock;
  std::exception_ptr error;
  auto guarded = [&](size_t i) {
    try {
      work(i);
    } catch (...) {
      std::lock_guard<std::mutex> g(lock);
      if (!error) error = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(n);
  try {
    for (size_t i = 1; i < n; ++i) threads.emplace_back(guarded, i);
  } catch (...) {
    // Too few threads: the caller does the rest itself.
    for (size_t i = threads.size() + 1; i < n; ++i) guarded(i);
  }
  guarded(0);
  for (std::thread& t : threads) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace

void ParallelStableSort(std::vector<uint64_t>& v, const std::function<bool(uint64_t, uint64_t)>& less,
                        unsigned threads) {
  const size_t n = v.size();
  // Runs of at least a few thousand indexes: below that a thread costs more than it saves.
  const size_t runs = std::max<size_t>(1, std::min<size_t>(std::max(threads, 1u), n / 4096));
  if (runs == 1) {
    std::stable_sort(v.begin(), v.end(), less);
    return;
  }
  std::vector<size_t> bounds(runs + 1);
  for (size_t i = 0; i <= runs; ++i) bounds[i] = n * i / runs;
  RunOnThreads(runs, [&](size_t i) { std::stable_sort(v.begin() + bounds[i], v.begin() + bounds[i + 1], less); });
  std::vector<uint64_t> buf(n);
  std::vector<uint64_t>* from = &v;
  std::vector<uint64_t>* to = &buf;
  while (bounds.size() > 2) {
    const size_t pairs = (bounds.size() - 1) / 2;
    RunOnThreads(pairs, [&](size_t p) {
      const size_t a = bounds[2 * p], m = bounds[2 * p + 1], e = bounds[2 * p + 2];
      std::merge(from->begin() + a, from->begin() + m, from->begin() + m, from->begin() + e, to->begin() + a, less);
    });
    std::vector<size_t> next;
    for (size_t i = 0; i + 2 < bounds.size(); i += 2) next.push_back(bounds[i]);
    if ((bounds.size() - 1) % 2) {  // an odd run out moves over as it is
      const size_t a = bounds[bounds.size() - 2];
      std::copy(from->begin() + a, from->end(), to->begin() + a);
      next.push_back(a);
    }
    next.push_back(n);
    bounds = std::move(next);
    std::swap(from, to);
  }
  if (from != &v) v.swap(buf);
}
