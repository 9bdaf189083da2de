// The schema comparison of 1,000 tables a side, each of ten columns with a
// primary key, an index and a foreign key to the table before it, for each
// pair of products: SQLite files, two PostgreSQL schemas, two MariaDB
// databases, PostgreSQL against MariaDB. A run lists the tables, puts them
// into a tree and compares their columns, primary keys, foreign keys (both
// ways) and indexes in many mode, as a schema comparison does.
//
// BM_SchemaPair/PAIR/BEFORE reports the run's seconds (the manual time) with
// the foreign keys read by each product's one catalogue query where it has
// one, the seconds of each step, the heap the run holds at its end (MiB),
// and `within`: 1 when the run took at most 5 s and held under 300 MiB.
// With BEFORE 1 the same run is measured first with the foreign keys read by
// a catalogue call per table (`per_table_s`, `per_table_fk_s`), as the
// comparison read them before it had the query. The tables are made for one
// benchmark and dropped at its end; the repository is an SQLite file in WAL
// mode, as the program keeps its embedded one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/runtime/qvthread.h"
#include "testsupport/facadefixture.h"
#include "tlymcob/bench/listbench.h"
#include "testsupport/testrepository.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/retrieve/dostrelcmptablefk.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcob/tests/compare/recordingtree.h"

namespace {

using tlytest::ServerKind;
constexpr int kPairTables = 1000;


struct tagProductPair {
  const char* name;
  ServerKind kind[2];
};
const tagProductPair kProductPairs[] = {{"SQLite-SQLite", {ServerKind::SQLite, ServerKind::SQLite}},
                          {"PostgreSQL-PostgreSQL", {ServerKind::PostgreSQL, ServerKind::PostgreSQL}},
                          {"MariaDB-MariaDB", {ServerKind::MariaDB, ServerKind::MariaDB}},
                          {"PostgreSQL-MariaDB", {ServerKind::PostgreSQL, ServerKind::MariaDB}}};

class SchemaPairEnv : public cobbench::ListBenchEnv {
 public:
  explicit SchemaPairEnv(const tagProductPair& pair) : m_pair(pair) {}

  // The repository and the two sides with their tables: false when a server
  // is missing or a table could not be made.
  bool Up(int tables) {
    SetUp();
    if (HasFatalFailure()) return false;
    if (Scalar("pragma journal_mode=WAL") != "wal") return false;
    m_tag = tlytest::UniqueName("sb");
    for (int s : {0, 1}) {
      const ServerKind kind = m_pair.kind[s];
      if (kind == ServerKind::PostgreSQL) {
        tlytest::TestServer pg(kind);
        if (!pg.Available()) return false;
        m_sideConn[s] = pg.ConnString();
        m_schema[s] = m_tag + "_s" + std::to_string(s);
      } else if (kind == ServerKind::MariaDB) {
        // Two MariaDB sides are two databases of the server.
        if (s == 1 && m_pair.kind[0] == ServerKind::MariaDB) {
          m_extra = std::make_unique<tlytest::TestRepository>(ServerKind::MariaDB);
          m_sideConn[s] = m_extra->ConnString();
        } else {
          tlytest::TestServer maria(kind);
          if (!maria.Available()) return false;
          m_sideConn[s] = maria.ConnString();
        }
      }
      if (!m_side[s].Connect(m_sideConn[s])) return false;
      // Two MariaDB databases of one server: a side names its own.
      if (kind == ServerKind::MariaDB) m_catalog[s] = tlytest::Scalar(m_side[s], "select database()");
      if (!m_schema[s].empty() && !m_side[s].Exec("create schema " + m_schema[s])) return false;
      m_up[s] = true;
      if (kind == ServerKind::SQLite && !m_side[s].Exec("begin")) return false;
      for (int i = 0; i < tables; ++i)
        if (!MakeTable(s, i)) return false;
      if (kind == ServerKind::SQLite && !m_side[s].Exec("commit")) return false;
    }
    m_fcd = NewFcd();
    return true;
  }
  void Down() {
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_up[s] || !m_side[s].Connected()) continue;
      if (!m_schema[s].empty()) {
        m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      } else if (m_pair.kind[s] == ServerKind::MariaDB) {
        m_side[s].Exec("set foreign_key_checks = 0");
        for (const std::string& t : m_made[s]) m_side[s].Exec("drop table " + t);
      }
      m_side[s].Disconnect();
    }
    TearDown();
    m_extra.reset();
  }

  // One run over the tables: its seconds, -1 on failure; the heap the run's
  // facade, tree and rows hold at its end.
  double Compare(bool oneQuery, size_t& heap) {
    const auto start = std::chrono::steady_clock::now();
    NODE* list = ListNode({tagSchemObject(m_catalog[0], m_schema[0], m_tag + "_t%"),
                           tagSchemObject(m_catalog[1], m_schema[1], m_tag + "_t%")});
    auto tree = std::make_unique<cobtest::RecordingTree>(true);
    auto phase = start;
    auto lap = [&](double& into) {
      into = cobbench::Since(phase);
      phase = std::chrono::steady_clock::now();
    };
    COstrelCmpTableLsFcd* fcd = OpenList(list);
    if (!fcd) return -1;
    COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
    if (ls->Retrieve(list, 0) != 0) return -1;
    static int item = 0;
    ls->PopulateTree(*tree, &item, nullptr, nullptr);
    lap(m_phase[0]);
    auto* cols = static_cast<COstrelCmpTableCol*>(fcd->GetCmpTableCol());
    if (cols->Retrieve(list, 0) != 0 || cols->FillRows() != 0) return -1;
    lap(m_phase[1]);
    COstrelCmpBase* parts[] = {fcd->GetCmpTablePK(), fcd->GetCmpTableFKIn(), fcd->GetCmpTableFKOut(),
                               fcd->GetCmpTableIndex()};
    for (int p = 0; p < 4; ++p) {
      if (auto* fk = dynamic_cast<COstrelCmpTableFKAnc*>(parts[p]))
        for (int s : {0, 1}) fk->GetDoFK(s)->SetCatalogueQuery(oneQuery);
      const int32_t rc = parts[p]->Retrieve(list, 0);
      if (rc < 0 || (rc & CQVThread::ResultCanceled)) return -1;
      lap(m_phase[2 + p]);
    }
    const double seconds = cobbench::Since(start);
    m_nTables = ls->GetItemCountBase();
    m_nKeyRows = 0;
    for (int p : {1, 2})
      for (int s : {0, 1}) m_nKeyRows += dynamic_cast<COstrelCmpTableFKAnc*>(parts[p])->GetDoFK(s)->GetBaseCount();
    const size_t held = cobbench::HeapInUse();
    tree.reset();
    m_items.clear();
    const size_t left = cobbench::HeapInUse();
    heap = held > left ? held - left : 0;
    return seconds;
  }

  uint64_t m_nTables = 0, m_nKeyRows = 0;
  // The list with its tree, the columns, the primary keys, the imported and
  // the exported foreign keys, the indexes.
  double m_phase[6] = {0, 0, 0, 0, 0, 0};

 private:
  std::string Table(int s, int i) const {
    char num[16];
    std::snprintf(num, sizeof num, "%04d", i);
    const std::string name = m_tag + "_t" + num;
    return m_schema[s].empty() ? name : m_schema[s] + "." + name;
  }
  bool MakeTable(int s, int i) {
    const std::string t = Table(s, i);
    std::string sql = "create table " + t +
                      " (k integer not null primary key, a varchar(20), b integer, c numeric(8,2), d varchar(40), "
                      "e integer, f varchar(10), g integer, h date, p integer";
    if (i > 0) sql += ", foreign key (p) references " + Table(s, i - 1) + " (k)";
    sql += ")";
    const std::string index = "create index " + m_tag + "_ix" + std::to_string(i) + " on " + t + " (a, b)";
    if (!m_side[s].Exec(sql) || !m_side[s].Exec(index)) return false;
    m_made[s].insert(m_made[s].begin(), t);
    return true;
  }

  tagProductPair m_pair;
  tlytest::OdbcConn m_side[2];
  std::unique_ptr<tlytest::TestRepository> m_extra;
  std::string m_tag, m_schema[2], m_catalog[2];
  std::vector<std::string> m_made[2];
  bool m_up[2] = {false, false};
};

void BM_SchemaPair(benchmark::State& state) {
  const tagProductPair& pair = kProductPairs[state.range(0)];
  state.SetLabel(pair.name);
  auto env = std::make_unique<SchemaPairEnv>(pair);
  // TLY_PAIR_TABLES sets another count, for a quick look at the steps.
  const char* count = std::getenv("TLY_PAIR_TABLES");
  if (!env->Up(count && std::atoi(count) > 0 ? std::atoi(count) : kPairTables)) {
    env->Down();
    state.SkipWithError("the servers or the tables could not be made");
    return;
  }
  double run = 0, before = 0, beforeFK = 0;
  size_t heap = 0;
  for (auto _ : state) {
    if (state.range(1)) {
      size_t ignored = 0;
      before = env->Compare(false, ignored);
      beforeFK = env->m_phase[3] + env->m_phase[4];
    }
    run = env->Compare(true, heap);
    if (run < 0 || before < 0) {
      state.SkipWithError("the run failed");
      break;
    }
    state.SetIterationTime(run);
  }
  state.counters["tables"] = static_cast<double>(env->m_nTables);
  state.counters["fk_rows"] = static_cast<double>(env->m_nKeyRows);
  static const char* const kSteps[] = {"list_s", "columns_s", "keys_s", "fk_in_s", "fk_out_s", "indexes_s"};
  for (int i = 0; i < 6; ++i) state.counters[kSteps[i]] = env->m_phase[i];
  if (state.range(1)) {
    state.counters["per_table_s"] = before;
    state.counters["per_table_fk_s"] = beforeFK;
  }
  state.counters["heap_MiB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
  state.counters["within"] = run <= 5.0 && heap < 300u * 1024 * 1024 ? 1 : 0;
  env->Down();
}
BENCHMARK(BM_SchemaPair)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
