// An inline comparison of 3,000,000 rows against three in-memory
// comparisons of 1,000,000 rows, SQLite on both sides, every row equal.
// BM_InMemoryCompare/N fetches both sides whole and joins them;
// BM_InlineCompare/N streams them through 4 batch stores of 1,000 rows per
// side and keeps 1,000 rows of each kind. peak_MB is the highest heap in use
// seen while the comparison ran (sampled every millisecond), bound_MB the
// stores in flight (buffers x buffer size x row size x 4) plus the kept rows.
// See README.md.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "testsupport/servers.h"
#include "tlymcmp/tests/engine/datacmp.h"

namespace {

int64_t InlineBenchMaxRows() {
  const char* v = std::getenv("TLY_BENCH_MAX_ROWS");
  return v && *v ? std::atoll(v) : INT64_MAX;
}

double InlineHeapMB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The highest heap in use while it lives, sampled on a thread of its own.
class PeakHeap {
 public:
  PeakHeap() : m_base(InlineHeapMB()), m_peak(m_base) {
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        const double now = InlineHeapMB();
        if (now > m_peak.load()) m_peak.store(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~PeakHeap() { Stop(); }
  double Stop() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
    return m_peak.load() - m_base;
  }

 private:
  double m_base;
  std::atomic<double> m_peak;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class InlineDataCmpBench : public datacmp::DataCmp {
 public:
  explicit InlineDataCmpBench(bool isInline) { m_bOrderByInline = isInline; }
  uint64_t GetInlineBufferSize() const override { return kBufferSize; }
  int16_t GetInlineBuffers() const override { return kBuffers; }
  uint64_t GetInlineKeepLimit(int) const override { return kKeep; }
  using COstrelCmpDyn::RetrieveInline;
  static constexpr uint64_t kBufferSize = 1000;
  static constexpr int16_t kBuffers = 4;
  static constexpr uint64_t kKeep = 1000;
};

// One SQLite database holding a table per size, made once.
class InlineBenchEnv : public datacmp::DataCmpTest {
 public:
  void TestBody() override {}
  bool Up() {
    SetUp();
    m_lite = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    if (!Open(*m_lite, *m_lite)) return false;
    const std::string cols = "id integer primary key, c1 varchar(20), c2 integer, c3 numeric(12,2), c4 varchar(20), "
                             "c5 integer, c6 varchar(20), c7 integer, c8 varchar(20), c9 integer";
    const std::string values =
        "'t' || (g % 1000), g * 2, (g % 100000) * 1.25, 'u' || (g % 77), g % 13, 'v' || g, g % 1000, 'w', 7";
    for (int64_t rows : {int64_t(1000000), int64_t(3000000)}) {
      if (rows > InlineBenchMaxRows()) continue;
      const std::string n = std::to_string(rows), t = "it" + n;
      if (!m_db[0].Exec("drop table if exists " + t) || !m_db[0].Exec("create table " + t + " (" + cols + ")") ||
          !m_db[0].Exec("with recursive s(g) as (select 1 union all select g + 1 from s where g < " + n +
                        ") insert into " + t + " select g, " + values + " from s"))
        return false;
    }
    return true;
  }
  // A fresh comparison of the table of that many rows with itself.
  bool Use(int64_t rows, bool isInline) {
    UseCmp(std::make_unique<InlineDataCmpBench>(isInline));
    const std::string t = "it" + std::to_string(rows);
    // The in-memory road sets the sides up itself.
    return Describe(0, "select * from " + t, t, {{"id", 1}}) && Describe(1, "select * from " + t, t, {{"id", 1}}) &&
           (!isInline || m_cmp->SetUpSides() == 0);
  }
  void Down() { TearDown(); }
  InlineDataCmpBench& Cmp() { return static_cast<InlineDataCmpBench&>(*m_cmp); }

 private:
  std::unique_ptr<tlytest::TestServer> m_lite;
};

std::unique_ptr<InlineBenchEnv> g_inlineEnv;

bool InlineEnv(benchmark::State& state, int64_t rows, bool isInline) {
  if (rows > InlineBenchMaxRows()) {
    state.SkipWithError("above TLY_BENCH_MAX_ROWS");
    return false;
  }
  if (!g_inlineEnv) {
    g_inlineEnv = std::make_unique<InlineBenchEnv>();
    if (!g_inlineEnv->Up()) {
      g_inlineEnv.reset();
      state.SkipWithError("the SQLite tables cannot be made");
      return false;
    }
    std::atexit([] {
      g_inlineEnv->Down();
      g_inlineEnv.reset();
    });
  }
  if (!g_inlineEnv->Use(rows, isInline)) {
    state.SkipWithError("cannot describe the tables");
    return false;
  }
  return true;
}

void BM_InMemoryCompare(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (!InlineEnv(state, state.range(0), false)) return;
    state.ResumeTiming();
    PeakHeap peak;
    if (g_inlineEnv->Cmp().Retrieve(nullptr, 0) != 0 || g_inlineEnv->Cmp().GetRowSameDifCount(1) != state.range(0))
      return state.SkipWithError("compare failed");
    state.counters["peak_MB"] = peak.Stop();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InlineCompare(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (!InlineEnv(state, state.range(0), true)) return;
    state.ResumeTiming();
    PeakHeap peak;
    uint64_t counts[2] = {0, 0};
    InlineDataCmpBench& c = g_inlineEnv->Cmp();
    if (c.RetrieveInline(counts, tagRetParam{}) != 0 || c.GetRowSameDifCount(1) != state.range(0))
      return state.SkipWithError("compare failed");
    const double rowMB = static_cast<double>(c.GetDoDyn(0)->GetRowSize()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peak.Stop();
    // Both sides' stores in flight, and the same rows kept on both sides.
    state.counters["bound_MB"] =
        2 * InlineDataCmpBench::kBuffers * InlineDataCmpBench::kBufferSize * rowMB * 4 + 2 * InlineDataCmpBench::kKeep * rowMB;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_InMemoryCompare)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_InlineCompare)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace
