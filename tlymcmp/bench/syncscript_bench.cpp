// The sync script of N differing rows: a PostgreSQL table of N rows against
// an empty target table on PostgreSQL (target 0) or MariaDB (target 1). Each
// iteration compares afresh and writes the script of N inserts to a file
// (timed); then, untimed, the target's own client runs it with stop-on-error
// and the comparison is made again. Counters: peak_heap_MB, the heap above
// what was in use when the first value was written (sampled every 1024
// values; it must not grow with N), script_MB, and clean (1 when the client succeeded and
// the re-compare found no difference). See README.md.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "testsupport/servers.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/bench/benchenv.h"
#include "tlymcmp/bench/scriptoptions.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"

namespace {

int64_t SsMaxRows() {
  const char* v = std::getenv("TLY_BENCH_MAX_ROWS");
  return v && *v ? std::atoll(v) : INT64_MAX;
}

size_t SsHeapInUse() { return mallinfo2().uordblks; }

// The writer, sampling the heap as it goes.
class SsSamplingWriter : public COstrelCmpSaveUpdatesAs {
 public:
  using COstrelCmpSaveUpdatesAs::COstrelCmpSaveUpdatesAs;
  const char* SaveAsSQLGetText(uint32_t side, uint64_t item, uint32_t column, GETTEXT& gt) override {
    // The base is taken at the first value, once the comparison has listed
    // the rows to write (a list of row ids it holds whatever the writer).
    if (m_nCalls == 0) m_nBase = m_nPeak = SsHeapInUse();
    if ((++m_nCalls & 1023) == 0) m_nPeak = std::max(m_nPeak, SsHeapInUse());
    return COstrelCmpSaveUpdatesAs::SaveAsSQLGetText(side, item, column, gt);
  }
  uint64_t m_nCalls = 0;
  size_t m_nBase = 0;
  size_t m_nPeak = 0;
};

class SsBenchEnv : public datacmp::DataCmpTest {
 public:
  void TestBody() override {}
  static constexpr int64_t kSizes[] = {100000, 1000000};
  // Source tables on PostgreSQL, made once; the target's is made per run.
  bool Up(int target) {
    SetUp();
    m_pg = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
    m_target = std::make_unique<tlytest::TestServer>(target ? tlytest::ServerKind::MariaDB
                                                            : tlytest::ServerKind::PostgreSQL);
    if (!m_pg->Available() || !m_target->Available() || !Open(*m_pg, *m_target)) return false;
    for (int64_t rows : kSizes) {
      if (rows > SsMaxRows()) continue;
      const std::string n = std::to_string(rows), t = "ss_src" + n;
      if (!m_db[0].Exec("drop table if exists " + t) ||
          !m_db[0].Exec("create table " + t +
                        " (id integer primary key, txt varchar(40), num numeric(12,2), ts timestamp(3))") ||
          !m_db[0].Exec("insert into " + t + " select g, 'it''s ' || g || ' \\ ' || (g % 97), (g % 100000) * 1.25, "
                        "timestamp '2024-01-01 00:00:00.123' + g * interval '1 second' from generate_series(1, " +
                        n + ") g"))
        return false;
    }
    return true;
  }
  // An empty target and a fresh comparison over the source of that many rows.
  bool Use(int64_t rows, int target) {
    const std::string src = "ss_src" + std::to_string(rows);
    const std::string ddl = target ? "create table ss_tgt (id integer primary key, txt varchar(40), num decimal(12,2), "
                                     "ts datetime(3))"
                                   : "create table ss_tgt (id integer primary key, txt varchar(40), num "
                                     "numeric(12,2), ts timestamp(3))";
    if (!m_db[1].Exec("drop table if exists ss_tgt") || !m_db[1].Exec(ddl)) return false;
    m_cmp = std::make_unique<datacmp::DataCmp>();
    m_cmp->m_pFcd = &m_fcd;
    for (int s : {0, 1}) m_cmp->SetResultSet(s, m_rs[s].get());
    return Describe(0, "select * from " + src, src, {{"id", 1}}) &&
           Describe(1, "select * from ss_tgt", "ss_tgt", {{"id", 1}});
  }
  void Down() {
    for (int64_t rows : kSizes) m_db[0].Exec("drop table if exists ss_src" + std::to_string(rows));
    m_db[1].Exec("drop table if exists ss_tgt");
    TearDown();
  }
  datacmp::DataCmp& Cmp() { return *m_cmp; }
  const tlytest::TestServer& Target() const { return *m_target; }

 private:
  std::unique_ptr<tlytest::TestServer> m_pg, m_target;
};

std::unique_ptr<SsBenchEnv> g_ssEnv;
int g_ssTarget = -1;

void BM_SyncScript(benchmark::State& state) {
  const int target = static_cast<int>(state.range(0));
  const int64_t rows = state.range(1);
  if (rows > SsMaxRows()) return state.SkipWithError("above TLY_BENCH_MAX_ROWS");
  if (!benchenv::Claim(state, "sync script benchmarks")) return;
  if (g_ssTarget != target) {
    if (g_ssEnv) g_ssEnv->Down();
    g_ssEnv = std::make_unique<SsBenchEnv>();
    g_ssTarget = target;
    if (!g_ssEnv->Up(target)) {
      g_ssEnv.reset();
      g_ssTarget = -1;
      return state.SkipWithError("the servers are not available (source the servers' env)");
    }
    static const bool registered = [] {
      return std::atexit([] {
        if (g_ssEnv) g_ssEnv->Down();
        g_ssEnv.reset();
      }) == 0;
    }();
    (void)registered;
  }
  tlytest::TempDir dir;
  const std::string file = dir.File("sync.sql");
  double peakMB = 0, scriptMB = 0;
  bool clean = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (!g_ssEnv->Use(rows, target) || g_ssEnv->Cmp().Retrieve(nullptr, 0) != 0)
      return state.SkipWithError("compare failed");
    SAVEUPDATES_SQL options = BenchScriptOptions(file);
    SsSamplingWriter writer(g_ssEnv->Cmp(), options);
    SAVEUPDATES_AS_RUN run;
    run.m_pWriter = &writer;
    run.m_nSide = 1;
    state.ResumeTiming();
    if (g_ssEnv->Cmp().GenerateSyncScriptEx(run) != 0) return state.SkipWithError("script failed");
    state.PauseTiming();
    peakMB = std::max(peakMB, static_cast<double>(writer.m_nPeak - writer.m_nBase) / (1024.0 * 1024.0));
    scriptMB = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    const sqlclient::Result r = sqlclient::RunScript(g_ssEnv->Target(), file);
    clean = clean && r.m_nExit == 0 && g_ssEnv->Cmp().Retrieve(nullptr, 0) == 0 &&
            g_ssEnv->Cmp().GetRowNewCount(0) == 0 && g_ssEnv->Cmp().GetRowNewCount(1) == 0 &&
            g_ssEnv->Cmp().GetRowSameDifCount(0) == 0;
    state.ResumeTiming();
  }
  state.counters["peak_heap_MB"] = peakMB;
  state.counters["script_MB"] = scriptMB;
  state.counters["clean"] = clean ? 1 : 0;
  state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_SyncScript)
    ->ArgsProduct({{0, 1}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
