// The whole data comparison on its thread against the fetch of each side
// alone: N rows of 10 columns, SQLite against PostgreSQL, every row equal.
// BM_SideFetchAlone/side/N fetches one side into its data object on the
// benchmark's own thread; BM_SideFetchOnWorker/side/N the same on a worker
// thread of its own, as each side of the comparison is fetched (a worker's
// heap arena is not the main thread's, and allocates differently);
// BM_WholeCompare/N runs a fresh comparison each iteration (both sides
// fetched at once, each on its own thread and connection, then the join).
// The mem_MB counters are the heap in use with the data held; the CPU column
// is the whole process's (every thread), so that CPU time against real time
// tells how many threads ran at once. See README.md.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "qvcom/runtime/qvthread.h"
#include "testsupport/servers.h"
#include "tlymcmp/bench/benchenv.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymmn/workspace/node.h"

namespace {

// TLY_BENCH_MAX_ROWS limits the sizes made and measured (a quick look).
int64_t MaxRows() {
  const char* v = std::getenv("TLY_BENCH_MAX_ROWS");
  return v && *v ? std::atoll(v) : INT64_MAX;
}

// Blocks the C library maps on their own (large ones) are heap in use too:
// which blocks it maps depends on its thresholds, not on what is held.
double HeapMB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The table of that many rows. The process id keeps two runs of this program
// on one server from dropping each other's tables.
std::string Table(int64_t rows) { return "bt" + std::to_string(rows) + "_" + std::to_string(getpid()); }

// The comparison's surroundings (repository, list pools, tables), made once per row count.
class BenchEnv : public datacmp::DataCmpTest {
 public:
  void TestBody() override {}
  static constexpr int64_t kSizes[] = {100000, 1000000, 3000000};
  bool Up() {
    SetUp();
    m_pg = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
    m_lite = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    if (!m_pg->Available() || !Open(*m_lite, *m_pg)) return false;
    const std::string cols = "id integer primary key, c1 varchar(20), c2 integer, c3 numeric(12,2), c4 varchar(20), "
                             "c5 integer, c6 varchar(20), c7 integer, c8 varchar(20), c9 integer";
    const std::string values =
        "'t' || (g % 1000), g * 2, (g % 100000) * 1.25, 'u' || (g % 77), g % 13, 'v' || g, g % 1000, 'w', 7";
    for (int64_t rows : kSizes) {
      if (rows > MaxRows()) continue;
      const std::string n = std::to_string(rows), t = Table(rows);
      bool ok = m_db[0].Exec("drop table if exists " + t) && m_db[0].Exec("create table " + t + " (" + cols + ")") &&
                m_db[0].Exec("with recursive s(g) as (select 1 union all select g + 1 from s where g < " + n +
                             ") insert into " + t + " select g, " + values + " from s") &&
                m_db[1].Exec("drop table if exists " + t) && m_db[1].Exec("create table " + t + " (" + cols + ")") &&
                m_db[1].Exec("insert into " + t + " select g, " + values + " from generate_series(1, " + n + ") g");
      if (!ok) return false;
    }
    return true;
  }
  // The sides read the table of that many rows.
  bool Use(int64_t rows) {
    const std::string t = Table(rows);
    return Describe(0, "select * from " + t, t, {{"id", 1}}) && Describe(1, "select * from " + t, t, {{"id", 1}});
  }
  void Down() {
    for (int64_t rows : kSizes) m_db[1].Exec("drop table if exists " + Table(rows));
    TearDown();
  }
  datacmp::DataCmp& Cmp() { return *m_cmp; }
  // A comparison made afresh over the same settings rows.
  void Fresh() {
    std::vector<COstrelCmpDyn::SettingsEntry> rows[2] = {m_cmp->GetSettingsRows(0), m_cmp->GetSettingsRows(1)};
    m_cmp = std::make_unique<datacmp::DataCmp>();
    m_cmp->m_pFcd = &m_fcd;
    for (int s : {0, 1}) {
      m_cmp->SetResultSet(s, m_rs[s].get());
      m_cmp->SetSettingsRows(s, rows[s]);
    }
  }

 private:
  std::unique_ptr<tlytest::TestServer> m_pg, m_lite;
};

std::unique_ptr<BenchEnv> g_env;
int64_t g_rows = -1;

// The tables are made once, for every size; the sides switch between them.
bool Env(benchmark::State& state, int64_t rows) {
  if (rows > MaxRows()) {
    state.SkipWithError("above TLY_BENCH_MAX_ROWS");
    return false;
  }
  if (!benchenv::Claim(state, "comparison thread benchmarks")) return false;
  if (!g_env) {
    g_env = std::make_unique<BenchEnv>();
    if (!g_env->Up()) {
      g_env.reset();
      state.SkipWithError("the servers are not available (source the servers' env)");
      return false;
    }
    std::atexit([] {
      g_env->Down();
      g_env.reset();
    });
  }
  if (g_rows != rows && !g_env->Use(rows)) {
    state.SkipWithError("cannot describe the tables");
    return false;
  }
  g_rows = rows;
  return true;
}

void BM_SideFetchAlone(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  if (!Env(state, state.range(1))) return;
  double mem = 0;
  for (auto _ : state) {
    // Making the comparison and dropping the previous one are not the fetch.
    state.PauseTiming();
    g_env->Fresh();
    state.ResumeTiming();
    const double before = HeapMB();
    if (g_env->Cmp().SetUpSides() != 0) return state.SkipWithError("set up failed");
    uint64_t count = 0;
    if (g_env->Cmp().GetDoDyn(side)->Retrieve(count) != 0) return state.SkipWithError("fetch failed");
    mem = HeapMB() - before;
    benchmark::DoNotOptimize(count);
  }
  state.counters["mem_MB"] = mem;
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

struct WorkerFetch {
  int side;
  double mem;
};

uint32_t WorkerFetchProc(void* param) {
  auto* p = static_cast<WorkerFetch*>(param);
  const double before = HeapMB();
  if (g_env->Cmp().SetUpSides() != 0) return 1;
  uint64_t count = 0;
  if (g_env->Cmp().GetDoDyn(p->side)->Retrieve(count) != 0) return 1;
  p->mem = HeapMB() - before;
  return 0;
}

void BM_SideFetchOnWorker(benchmark::State& state) {
  if (!Env(state, state.range(1))) return;
  WorkerFetch fetch{static_cast<int>(state.range(0)), 0};
  for (auto _ : state) {
    state.PauseTiming();
    g_env->Fresh();
    state.ResumeTiming();
    CQVThread thread(WorkerFetchProc, &fetch, nullptr, 0);
    if (!CreateThreadSuspend(&thread)) return state.SkipWithError("no thread");
    thread.Resume();
    thread.Join();
    if (thread.GetExitCode() != 0) return state.SkipWithError("fetch failed");
  }
  state.counters["mem_MB"] = fetch.mem;
  state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_WholeCompare(benchmark::State& state) {
  if (!Env(state, state.range(0))) return;
  double mem = 0;
  NODE node(NODETYPE::RESULTSET);
  node.Acquire();
  for (auto _ : state) {
    state.PauseTiming();
    g_env->Fresh();
    state.ResumeTiming();
    const double before = HeapMB();
    CQVThread* thread = nullptr;
    if (g_env->Cmp().Retrieve(&node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start) != 0)
      return state.SkipWithError("not started");
    thread->Join();
    if (thread->GetExitCode() != 0 || g_env->Cmp().GetRowSameDifCount(1) != state.range(0))
      return state.SkipWithError("compare failed");
    mem = HeapMB() - before;
    // Freeing the rows belongs to the next comparison's set-up, not to this one.
    state.PauseTiming();
    g_env->Cmp().Reset();
    state.ResumeTiming();
  }
  state.counters["mem_MB"] = mem;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Fixed repetitions so medians can be taken; run with random interleaving
// (README.md) so the forms take turns.
BENCHMARK(BM_SideFetchAlone)
    ->ArgsProduct({{0, 1}, {100000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_SideFetchOnWorker)
    ->ArgsProduct({{0, 1}, {100000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_WholeCompare)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(3000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
