// Pasting a folder of 1,000 queries into a comparison root's tree stored in a
// SQLite repository, as the workspace tree pastes: one batch on one
// connection, the folder first, then each query after the one before it.
// Each pass is rolled back, so every pass pastes into the same tree.
// BM_PasteNodes/N reports the pass's time and two memory readings:
// peak_rss_MiB, how far the process's resident set rose above where it stood
// when the pass began (the kernel's high-water mark, cleared before each
// pass), and heap_MiB, the most heap in use after any node of the pass above
// what was in use before it (what the pass holds from node to node). Under
// the sanitizers the first reading includes their shadow memory and
// quarantine and the second means nothing; measure in a Release build:
//
//   ./build-rel/tlymcmp/tlymcmp_bench --benchmark_filter=BM_PasteNodes
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "testsupport/facadefixture.h"
#include "tlymmn/tree/cmproottreestore.h"

namespace {

using tlytest::ServerKind;

// The C library's heap in use, its own mappings included (a sanitizer's
// allocator replaces it: read in a Release build).
size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when unreadable.
double StatusKiB(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stod(line.substr(key.size() + 1));
  return 0;
}

// Starts the resident set's high-water mark again from where it stands.
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

class PasteEnv : public fcdtest::OpenFcdTest {
 public:
  void TestBody() override {}
  ServerKind RepositoryKind() const override { return ServerKind::SQLite; }

  bool Up() {
    SetUp();
    return !HasFatalFailure() && Open(m_fcd, Entry(0), Entry(1)) == 0;
  }
  void Down() {
    if (m_fcd) Close(m_fcd);
    m_fcd = nullptr;
    TearDown();
  }

  // One pass: a folder under the root with n queries in it, rolled back.
  // False when an insert failed.
  bool Paste(int n, size_t& heapPeak) {
    NODE* root = m_fcd->GetCmpRoot();
    COstrelCmpRootTreeStore store;
    if (!store.BeginBatch(root)) return false;
    const size_t before = HeapInUse();
    heapPeak = 0;
    int32_t rs[2] = {-1, -1};
    const int32_t folder = store.AddFolder(root, "Bulk", m_fcd->GetRootNodeNo(), -1, rs);
    bool ok = folder >= 0;
    int32_t prev = -1;
    for (int i = 0; ok && i < n; ++i) {
      NODE query(NODETYPE::RESULTSET);
      query.SetNodeName("q" + std::to_string(i));
      for (int s : {0, 1}) query.SetRsType(s, RSTYPE::QUERY);
      ok = store.InsertQuery(root, query, folder, prev) == 0;
      prev = query.GetNodeNo();
      heapPeak = std::max(heapPeak, HeapInUse());
    }
    store.EndBatch(false);
    heapPeak = heapPeak > before ? heapPeak - before : 0;
    return ok;
  }

 private:
  fcdtest::CountingFcd* m_fcd = nullptr;
};

void BM_PasteNodes(benchmark::State& state) {
  PasteEnv env;
  if (!env.Up()) {
    env.Down();
    state.SkipWithError("the repository or the comparison root could not be made");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  double rise = 0, heap = 0;
  for (auto _ : state) {
    ResetPeakRss();
    const double rss = StatusKiB("VmRSS");
    size_t peak = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = env.Paste(n, peak);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ok) {
      env.Down();
      state.SkipWithError("an insert failed");
      return;
    }
    rise = std::max(rise, (StatusKiB("VmHWM") - rss) / 1024.0);
    heap = std::max(heap, static_cast<double>(peak) / (1024.0 * 1024.0));
  }
  env.Down();
  state.counters["peak_rss_MiB"] = rise;
  state.counters["heap_MiB"] = heap;
  state.SetItemsProcessed(state.iterations() * (n + 1));
}
BENCHMARK(BM_PasteNodes)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
