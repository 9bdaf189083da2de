// An inline comparison of 3,000,000 rows against three in-memory
// comparisons of 1,000,000 rows, PostgreSQL on both sides, every row equal.
// Both sides read through psqlODBC with UseDeclareFetch=1;Fetch=1000, the
// driver's cursor mode that holds one block of rows at a time (its default
// reads a whole result set into memory before the first fetch; the SQLite
// driver only streams in autocommit mode, which the comparison's connections
// never run in).
// BM_InMemoryCompare/N fetches both sides whole and joins them;
// BM_InlineCompare/N streams them through 4 batch stores of 1,000 rows per
// side and keeps 1,000 rows of each kind. peak_MB is the highest heap in use
// above what was in use when the comparison began (sampled every millisecond),
// rss_MB the same for the resident set (the kernel's high-water mark, reset
// before the comparison), bound_MB the stores in flight (buffers x buffer size
// x row size x 4) plus the kept rows. See README.md.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/servers.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/bench/benchenv.h"
#include "tlymcmp/tests/engine/datacmp.h"

namespace {

int64_t InlineBenchMaxRows() {
  const char* v = std::getenv("TLY_BENCH_MAX_ROWS");
  return v && *v ? std::atoll(v) : INT64_MAX;
}

// Heap in use: the arenas' allocated blocks and the blocks mapped on their own.
double InlineHeapMB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM"); -1 if unreadable.
double InlineStatusMB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
  return -1;
}

// The resident set's high-water mark starts again from the current resident set.
bool InlineResetHighWater() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

// The highest heap in use while it lives, sampled on a thread of its own.
class PeakHeap {
 public:
  PeakHeap() : m_rssBase(InlineResetHighWater() ? InlineStatusMB("VmRSS") : -1), m_base(InlineHeapMB()), m_peak(m_base) {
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
    if (m_rssPeak < 0 && m_rssBase >= 0) m_rssPeak = InlineStatusMB("VmHWM");
    return m_peak.load() - m_base;
  }
  // The resident set's growth, once stopped; -1 where /proc does not tell.
  double Rss() const { return m_rssBase >= 0 && m_rssPeak >= 0 ? m_rssPeak - m_rssBase : -1; }

 private:
  double m_rssBase;
  double m_rssPeak = -1;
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

// One PostgreSQL table per size, made once, read by both sides.
class InlineBenchEnv : public datacmp::DataCmpTest {
 public:
  void TestBody() override {}
  bool Up(std::string& why) {
    SetUp();
    m_pg = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
    if (!m_pg->Available()) {
      why = m_pg->Unavailable();
      return false;
    }
    if (!OpenSide(0, *m_pg, kStreaming) || !OpenSide(1, *m_pg, kStreaming)) {
      why = "cannot connect to PostgreSQL";
      return false;
    }
    const std::string cols = "id integer primary key, c1 varchar(20), c2 integer, c3 numeric(12,2), c4 varchar(20), "
                             "c5 integer, c6 varchar(20), c7 integer, c8 varchar(20), c9 integer";
    const std::string values =
        "'t' || (g % 1000), g * 2, (g % 100000) * 1.25, 'u' || (g % 77), g % 13, 'v' || g, g % 1000, 'w', 7";
    for (int64_t rows : {int64_t(1000000), int64_t(3000000)}) {
      if (rows > InlineBenchMaxRows()) continue;
      const std::string n = std::to_string(rows), t = m_prefix + n;
      const bool made = m_db[0].Exec("create table " + t + " (" + cols + ")");
      if (made) m_tables.push_back(t);
      if (!made || !m_db[0].Exec("insert into " + t + " select g, " + values + " from generate_series(1, " + n + ") g") ||
          !m_db[0].Exec("analyze " + t)) {
        why = "cannot make " + t + ": " + m_db[0].LastError();
        return false;
      }
    }
    return true;
  }
  // A fresh comparison of the table of that many rows with itself.
  bool Use(int64_t rows, bool isInline) {
    UseCmp(std::make_unique<InlineDataCmpBench>(isInline));
    const std::string t = m_prefix + std::to_string(rows);
    // The in-memory road sets the sides up itself.
    return Describe(0, "select * from " + t, t, {{"id", 1}}) && Describe(1, "select * from " + t, t, {{"id", 1}}) &&
           (!isInline || m_cmp->SetUpSides() == 0);
  }
  void Down() {
    m_cmp.reset();
    for (const std::string& t : m_tables) m_db[0].Exec("drop table if exists " + t);
    TearDown();
  }
  InlineDataCmpBench& Cmp() { return static_cast<InlineDataCmpBench&>(*m_cmp); }

 private:
  static constexpr const char* kStreaming = ";UseDeclareFetch=1;Fetch=1000";
  const std::string m_prefix = tlytest::UniqueName("ib");
  std::vector<std::string> m_tables;
  std::unique_ptr<tlytest::TestServer> m_pg;
};

std::unique_ptr<InlineBenchEnv> g_inlineEnv;

bool InlineEnv(benchmark::State& state, int64_t rows, bool isInline) {
  if (rows > InlineBenchMaxRows()) {
    state.SkipWithError("above TLY_BENCH_MAX_ROWS");
    return false;
  }
  if (!benchenv::Claim(state, "in-line comparison benchmarks")) return false;
  if (!g_inlineEnv) {
    g_inlineEnv = std::make_unique<InlineBenchEnv>();
    std::string why;
    if (!g_inlineEnv->Up(why)) {
      g_inlineEnv->Down();
      g_inlineEnv.reset();
      state.SkipWithError(why.c_str());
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
    state.counters["rss_MB"] = peak.Rss();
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
    state.counters["rss_MB"] = peak.Rss();
    // Both sides' stores in flight, and the same rows kept on both sides.
    state.counters["bound_MB"] =
        2 * InlineDataCmpBench::kBuffers * InlineDataCmpBench::kBufferSize * rowMB * 4 + 2 * InlineDataCmpBench::kKeep * rowMB;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_InMemoryCompare)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_InlineCompare)->Arg(3000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace
