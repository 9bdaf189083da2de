// The run-log writer's throughput on a repository of each product: a run log
// is handed a burst of entries (mostly lines, one in ten a message or a
// driver diagnostic with its detail row) and closed; the close returns once
// every entry is stored. The rate is entries per second of the whole burst,
// queuing included. SQLite always (in WAL mode, as the embedded repository
// runs); PostgreSQL and MariaDB when TLY_PG_CONN and TLY_MARIADB_CONN name
// servers (scripts/servers.sh). The target is 5,000 entries a second on each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/profile.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/runlog/ostrelrunlogsink.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"
#include "tlymrdo/tables/ostrelrun.h"

namespace {

constexpr int kEntries = 10000;

// A repository of one product, connected through the facade, with one run.
class Repository {
 public:
  explicit Repository(tlytest::ServerKind kind) : m_rep(kind) {
    if (!m_rep.Available() || m_rep.ConnString().empty()) return;
    tagDataSourceEntry e;
    e.m_nEntry = 3;
    e.m_strName = "Repo";
    e.m_strParams = dstest::ServerParams(m_rep.ConnString(), &e.m_strUser, &e.m_strPassword);
    if (kind == tlytest::ServerKind::SQLite) e.m_strParams += ";JournalMode=WAL";
    e.m_nMaxConnections = static_cast<uint32_t>(-1);
    int level = 0;
    if (COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level) != 0) return;
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    if (!tr) return;
    CDOstrelRun run;
    run.SetTransObject(tr);
    m_nRun = run.AddRun(1, "DCMP", "CMP", -1);
    run.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
  }
  ~Repository() { COstrelComFcd::DestroyInstance(); }
  int32_t Run() const { return m_nRun; }

 private:
  tlytest::TestRepository m_rep;
  int32_t m_nRun = -1;
};

void Burst(benchmark::State& state, tlytest::ServerKind kind) {
  if (kind != tlytest::ServerKind::SQLite && !std::getenv(tlytest::ServerEnvVar(kind))) {
    state.SkipWithError("server not configured");
    return;
  }
  Repository rep(kind);
  if (rep.Run() < 0) {
    state.SkipWithError("no repository");
    return;
  }
  uint64_t dropped = 0;
  for (auto _ : state) {
    COstrelRunLog log(nullptr);
    log.SetRunOid(rep.Run());
    for (int i = 0; i < kEntries; ++i) {
      const std::string text = "compared table " + std::to_string(i) + ": 1200 rows, 3 differ";
      if (i % 10 == 3)
        log.LogMsg(MSGTYPE::WARNING, text.c_str(), "Compare Warning", 0x30, "Compare", 1);
      else if (i % 10 == 7)
        log.LogMsg("01004", 1234, text.c_str(), 1, &DBMSTYPE::NONE, "Fetch", nullptr);
      else
        log.LogInformation(text.c_str());
    }
    log.CloseLogger();
    dropped += log.GetDroppedCount();
  }
  if (dropped) state.SkipWithError("entries were dropped");
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_RunLog_SQLite(benchmark::State& s) { Burst(s, tlytest::ServerKind::SQLite); }
void BM_RunLog_PostgreSQL(benchmark::State& s) { Burst(s, tlytest::ServerKind::PostgreSQL); }
void BM_RunLog_MariaDB(benchmark::State& s) { Burst(s, tlytest::ServerKind::MariaDB); }

#define TLY_RUNLOG_BENCH(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)
TLY_RUNLOG_BENCH(BM_RunLog_SQLite);
TLY_RUNLOG_BENCH(BM_RunLog_PostgreSQL);
TLY_RUNLOG_BENCH(BM_RunLog_MariaDB);

}  // namespace

int main(int argc, char** argv) {
  // A profile and sealing key of the run's own, as the tests have.
  char tmpl[] = "/tmp/tlyrunlogbenchXXXXXX";
  const char* dir = ::mkdtemp(tmpl);
  if (!dir) return 1;
  ::setenv("XDG_CONFIG_HOME", (std::string(dir) + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (std::string(dir) + "/data").c_str(), 1);
  plt::SetAppProfileName("Tallymatch");
  QVUseDataObjectProber();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
