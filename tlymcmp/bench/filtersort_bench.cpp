// Filtering and sorting the results of a data comparison, SQLite against
// SQLite: N rows a side, a quarter only on the left, a seventh differing.
// BM_FilterResults/N runs the row filter pass (differing and left-only rows,
// spread over the filter helpers) over the N results; BM_SortResults/N/T
// sorts the N result indexes by two columns (one ascending, one descending)
// on T threads. See README.md.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>

#include "tlymcmp/bench/benchenv.h"
#include "tlymcmp/tests/engine/datacmp.h"

namespace {

int64_t FilterSortMaxRows() {
  const char* v = std::getenv("TLY_BENCH_MAX_ROWS");
  return v && *v ? std::atoll(v) : INT64_MAX;
}

// The comparison's surroundings, compared once for the row count asked last.
class FilterSortEnv : public datacmp::DataCmpTest {
 public:
  void TestBody() override {}
  bool Use(int64_t rows) {
    if (rows == m_nRows) return true;
    if (!m_bUp) {
      SetUp();
      m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
      if (!Open(*m_server, *m_server)) return false;
      m_bUp = true;
    }
    const std::string n = std::to_string(rows), t = "fs" + n;
    const std::string gen = "with recursive s(g) as (select 1 union all select g + 1 from s where g < " + n + ") ";
    bool ok = m_db[0].Exec("drop table if exists " + t + "l") && m_db[0].Exec("drop table if exists " + t + "r") &&
              m_db[0].Exec("create table " + t + "l (k integer primary key, a integer, b varchar(12))") &&
              m_db[0].Exec("create table " + t + "r (k integer primary key, a integer, b varchar(12))") &&
              m_db[0].Exec("insert into " + t + "l " + gen + "select g, (g * 7919) % 1000, 's' || (g % 997) from s") &&
              m_db[0].Exec("insert into " + t + "r " + gen +
                           "select g, (g * 7919) % 1000 + (g % 7 = 0), 's' || (g % 997) from s where g % 4 <> 0");
    ok = ok && Describe(0, "select * from " + t + "l order by k", t + "l", {{"k", 1}}) &&
         Describe(1, "select * from " + t + "r order by k", t + "r", {{"k", 1}}) && m_cmp->Retrieve(nullptr, 0) == 0;
    m_nRows = ok ? rows : -1;
    return ok;
  }
  datacmp::DataCmp& Cmp() { return *m_cmp; }

 private:
  std::unique_ptr<tlytest::TestServer> m_server;
  bool m_bUp = false;
  int64_t m_nRows = -1;
};

FilterSortEnv& SortEnv() {
  static FilterSortEnv* env = new FilterSortEnv;  // lives to the end of the program
  return *env;
}

void BM_FilterResults(benchmark::State& state) {
  const int64_t rows = state.range(0);
  if (rows > FilterSortMaxRows()) return state.SkipWithError("above TLY_BENCH_MAX_ROWS");
  if (!benchenv::Claim(state, "filter and sort benchmarks")) return;
  if (!SortEnv().Use(rows)) return state.SkipWithError("no comparison");
  tagCmpRowFilterOption opt;
  opt.SetBaseAttr(tagCmpRowFilterOption::Dif | tagCmpRowFilterOption::New0, {}, {}, {});
  std::vector<uint64_t> out;
  for (auto _ : state) {
    if (SortEnv().Cmp().FilterDataEx(opt, &out, -1, nullptr, COstrelCmpBase::FILTER_COLLECT_ONLY) != 0)
      return state.SkipWithError("filter failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["passed"] = static_cast<double>(out.size());
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SortResults(benchmark::State& state) {
  const int64_t rows = state.range(0);
  const unsigned threads = static_cast<unsigned>(state.range(1));
  if (rows > FilterSortMaxRows()) return state.SkipWithError("above TLY_BENCH_MAX_ROWS");
  if (!benchenv::Claim(state, "filter and sort benchmarks")) return;
  if (!SortEnv().Use(rows)) return state.SkipWithError("no comparison");
  const std::list<tagSortBy> by{tagSortBy("a", true), tagSortBy("b", false)};
  std::vector<uint64_t> list(SortEnv().Cmp().GetItemCountBase());
  for (auto _ : state) {
    state.PauseTiming();
    std::iota(list.begin(), list.end(), uint64_t{0});
    state.ResumeTiming();
    if (SortEnv().Cmp().SortDataEx(list, 0, by, nullptr, threads) != 0) return state.SkipWithError("sort failed");
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_FilterResults)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
// Wall time: the sort's own threads do the work the caller waits for.
BENCHMARK(BM_SortResults)
    ->ArgsProduct({{100000, 300000, 1000000}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
