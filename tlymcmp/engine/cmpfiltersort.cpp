// The threaded merge sort of result indexes.
#include "tlymcmp/engine/cmpfiltersort.h"

#include <sys/mman.h>

#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a scratch comes from the heap.
constexpr size_t kMapAtLeast = size_t{2} << 20;
// Mappings kept for the next sort: a view sorts its results again and
// again, and each fresh mapping costs a page fault per page touched.
constexpr size_t kKeptMaps = 2;
constexpr size_t kKeptBytes = size_t{128} << 20;

struct tagMap {
  void* m_pMap = nullptr;
  size_t m_nBytes = 0;
};

std::mutex g_lockMaps;
tagMap g_maps[kKeptMaps];

// A kept mapping of at least bytes, or a new one; m_pMap null when none can be had.
tagMap TakeMap(size_t bytes) {
  {
    std::lock_guard<std::mutex> g(g_lockMaps);
    tagMap* best = nullptr;
    for (tagMap& m : g_maps)
      if (m.m_pMap && m.m_nBytes >= bytes && (!best || m.m_nBytes < best->m_nBytes)) best = &m;
    if (best) return std::exchange(*best, tagMap{});
  }
  tagMap m;
  m.m_nBytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // One huge page more, so that the room can start on a huge-page boundary.
  void* map = mmap(nullptr, m.m_nBytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return tagMap{};
  const uintptr_t start = reinterpret_cast<uintptr_t>(map);
  const uintptr_t at = (start + kHugePage - 1) / kHugePage * kHugePage;
  // The slack before and after the aligned room goes back at once.
  if (at > start) munmap(map, at - start);
  if (const size_t tail = start + m.m_nBytes + kHugePage - (at + m.m_nBytes))
    munmap(reinterpret_cast<void*>(at + m.m_nBytes), tail);
  m.m_pMap = reinterpret_cast<void*>(at);
  madvise(m.m_pMap, m.m_nBytes, MADV_HUGEPAGE);  // a hint: without huge pages the room works as well
  return m;
}

// Keeps a mapping in place of a smaller one, within the bound; unmaps the other.
void GiveMap(tagMap m) {
  {
    std::lock_guard<std::mutex> g(g_lockMaps);
    size_t kept = 0;
    tagMap* slot = nullptr;
    for (tagMap& k : g_maps) {
      kept += k.m_nBytes;
      if (!slot || k.m_nBytes < slot->m_nBytes) slot = &k;
    }
    if (slot && slot->m_nBytes < m.m_nBytes && kept - slot->m_nBytes + m.m_nBytes <= kKeptBytes) std::swap(*slot, m);
  }
  if (m.m_pMap) munmap(m.m_pMap, m.m_nBytes);
}

}  // namespace

CSortScratch::CSortScratch(size_t bytes) {
  if (bytes >= kMapAtLeast) {
    const tagMap m = TakeMap(bytes);
    if (m.m_pMap) {
      m_pData = m_pMap = m.m_pMap;
      m_nMapBytes = m.m_nBytes;
      return;
    }
  }
  m_pData = ::operator new(bytes ? bytes : 1);
}

CSortScratch::~CSortScratch() {
  if (m_pMap)
    GiveMap(tagMap{m_pMap, m_nMapBytes});
  else
    ::operator delete(m_pData);
}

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

void ParallelStableSort(std::vector<uint64_t>& v, const std::function<bool(uint64_t, uint64_t)>& less,
                        unsigned threads) {
  CSortArray<uint64_t> buf(v.size());
  const uint64_t* sorted = ParallelSortOf(v.data(), buf.Get(), v.size(), std::cref(less), threads);
  if (sorted != v.data()) std::copy(sorted, sorted + v.size(), v.begin());
}
