// The table list of a PostgreSQL schema against a MariaDB database, 200,
// 1,000 and 2,000 tables a side (each with a key, four more columns and an
// index): the list retrieved and put into a tree, then the columns, primary
// keys and indexes of every listed table compared in many mode. Against it,
// each side's catalogue reads of the same tables alone, one after the other
// on one connection with every row kept: the calls and the repository's SQL
// the run reads a table with on that product, each once. SQLTables, then per
// table its select described, its defaults (the repository's SQL where it
// holds one, else SQLColumns), its identity columns and its columns'
// additional information (repository SQL), SQLPrimaryKeys, SQLStatistics of
// every index, and the additional information of the key and of each index.
// BM_TableList/N reports the run's seconds, the slower side's catalogue
// seconds, their ratio (target at most 1.5), the heap the run's facade, tree
// and rows hold at its end (MiB, and bytes per table) and the seconds of each
// step of the run. The tables are made as a size first needs them and serve
// every size (the first 200 and the first 1,000 are those whose names match
// narrower patterns), so that a process of its own measures one size; they
// are dropped when the program ends. The repository is an SQLite file in WAL
// mode, as the program keeps its embedded one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/catalog/qvsqlstatistics.h"
#include "qvcom/catalog/qvsqltables.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/facadefixture.h"
#include "tlymcob/bench/listbench.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/dataobject/dostreltableinfo.h"
#include "tlymcob/tests/compare/recordingtree.h"

namespace {

using tlytest::ServerKind;
constexpr int kTables = 2000;

using cobbench::HeapInUse;
using cobbench::Since;

class TableListEnv : public cobbench::ListBenchEnv {
 public:

  // The repository and the two sides: false when a server is missing.
  bool Up() {
    SetUp();
    if (HasFatalFailure()) return false;
    // The program keeps its embedded repository in WAL mode: the helpers'
    // reads do not wait for each other's writes.
    if (Scalar("pragma journal_mode=WAL") != "wal") return false;
    tlytest::TestServer pg(ServerKind::PostgreSQL), maria(ServerKind::MariaDB);
    if (!pg.Available() || !maria.Available()) return false;
    m_sideConn[0] = pg.ConnString();
    m_sideConn[1] = maria.ConnString();
    for (int s : {0, 1})
      if (!m_side[s].Connect(m_sideConn[s])) return false;
    m_tag = tlytest::UniqueName("tb");
    m_schema = m_tag + "_s";
    if (!m_side[0].Exec("create schema " + m_schema)) return false;
    m_up = true;
    m_fcd = NewFcd();
    return true;
  }
  // Makes the tables up to the n-th: false when one cannot be made. A
  // process that measures only the smaller size makes only its tables.
  bool MakeTables(int n) {
    for (int i = static_cast<int>(m_made.size()); i < n; ++i) {
      char num[16];
      std::snprintf(num, sizeof num, "%04d", i);
      // The first 200 share a prefix of their own, and so do the first 1,000.
      const std::string name = m_tag + (i < 200 ? "_aa" : i < 1000 ? "_ab" : "_b") + num,
                        cols = " (k integer not null primary key, a varchar(20), b integer, c numeric(8,2), "
                               "d varchar(40)";
      if (!m_side[0].Exec("create table " + m_schema + "." + name + cols + ")") ||
          !m_side[0].Exec("create index " + name + "_ix on " + m_schema + "." + name + " (a, b)") ||
          !m_side[1].Exec("create table " + name + cols + ", index " + name + "_ix (a, b))"))
        return false;
      m_made.push_back(name);
    }
    return true;
  }
  void Down() {
    m_items.clear();
    if (m_up && m_side[0].Connected()) m_side[0].Exec("drop schema " + m_schema + " cascade");
    for (const std::string& t : m_made) m_side[1].Exec("drop table " + t);
    for (auto& c : m_side) c.Disconnect();
    TearDown();
  }

  // The name pattern of the first n tables (n is 200, 1,000 or 2,000).
  std::string Pattern(int n) const { return m_tag + (n == kTables ? "_%" : n == 1000 ? "_a%" : "_aa%"); }

  // The whole run over n tables: its seconds, -1 on failure; heap receives
  // the bytes the list facade, its tree and its rows hold at the end of the
  // run (given back when they go; what the process keeps for later runs,
  // such as the pools' connections and descriptions, is not counted).
  double Compare(int n, size_t& heap) {
    const auto start = std::chrono::steady_clock::now();
    NODE* list = ListNode({tagSchemObject("", m_schema, Pattern(n)), tagSchemObject("", "", Pattern(n))});
    auto tree = std::make_unique<cobtest::RecordingTree>(true);
    auto phase = start;
    auto lap = [&](double& into) {
      into = Since(phase);
      phase = std::chrono::steady_clock::now();
    };
    COstrelCmpTableLsFcd* fcd = OpenList(list);
    if (!fcd) return -1;
    COstrelCmpTableLs* ls = fcd->GetCmpTableLs();
    lap(m_phase[0]);
    if (ls->Retrieve(list, 0) != 0) return -1;
    lap(m_phase[1]);
    static int item = 0;
    ls->PopulateTree(*tree, &item, nullptr, nullptr);
    lap(m_phase[2]);
    auto* cols = static_cast<COstrelCmpTableCol*>(fcd->GetCmpTableCol());
    if (cols->Retrieve(list, 0) != 0 || cols->FillRows() != 0) return -1;
    lap(m_phase[3]);
    int at = 4;
    for (COstrelCmpBase* c : {static_cast<COstrelCmpBase*>(fcd->GetCmpTablePK()), fcd->GetCmpTableIndex()}) {
      const int32_t rc = c->Retrieve(list, 0);
      if (rc < 0 || (rc & CQVThread::ResultCanceled)) return -1;
      lap(m_phase[at++]);
    }
    const double seconds = Since(start);
    m_nListed = ls->GetItemCountBase();
    m_nColumnRows = cols->GetDoCmpSchObjBase(0)->GetBaseCount() + cols->GetDoCmpSchObjBase(1)->GetBaseCount();
    const size_t held = HeapInUse();
    // The tree's nodes go before the facade that made them.
    tree.reset();
    m_items.clear();
    const size_t left = HeapInUse();
    heap = held > left ? held - left : 0;
    return seconds;
  }

  // One side's catalogue reads of the n tables alone: seconds, -1 on failure.
  double Catalogue(int s, int n) {
    const auto start = std::chrono::steady_clock::now();
    CQVTr tr;
    if (QVSqlFailed(tr.Connect(m_sideConn[s].c_str()))) return -1;
    const std::string schema = s == 0 ? m_schema : std::string();
    const std::string pattern = Pattern(n);
    CQVSQLTables tables;
    tables.SetTransObject(&tr);
    uint64_t rows = 0;
    if (QVSqlFailed(tables.Retrieve(nullptr, schema.empty() ? nullptr : schema.c_str(), pattern.c_str(), "TABLE", rows)))
      return -1;
    // The repository's SQL the run reads each table with on this product.
    COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
    const bool identitySQL = rep->HasObjectSQL(&tr, OBJECTTYPE::TABLE, SQLTYPE::IdentityType),
               columnInfoSQL = rep->HasObjectSQL(&tr, OBJECTTYPE::TableColumn, SQLTYPE::AdditionalInfo),
               keyInfoSQL = rep->HasObjectSQL(&tr, OBJECTTYPE::PK, SQLTYPE::AdditionalInfo),
               indexInfoSQL = rep->HasObjectSQL(&tr, OBJECTTYPE::Index, SQLTYPE::AdditionalInfo);
    std::vector<std::unique_ptr<CQVSQLColumns>> described, defaults;
    std::vector<std::unique_ptr<CQVSQLPrimaryKeys>> keys;
    std::vector<std::unique_ptr<CQVSQLStatistics>> indexes;
    std::vector<std::unique_ptr<CDOstrelTableInfoBase>> infos;
    // A repository query of the table (and of one of its objects) on the
    // side's connection, its rows kept: false when it failed.
    auto info = [&](auto* q, auto read) {
      infos.emplace_back(q);
      q->SetTransObject(&tr);
      const int16_t rc = read(*q);
      q->ClearTransObject();
      return QVSqlOk(rc) || rc == SQL_NO_DATA;
    };
    for (uint64_t i = 0; i < tables.GetBaseCount(); ++i) {
      const auto* t = tables.GetRow(i);
      const std::string cat = t->table_cat_ind == SQL_NULL_DATA ? std::string() : t->table_cat;
      const std::string name = t->table_name;
      tagDBObject obj;
      obj.m_strCatalog = cat;
      obj.m_strSchema = schema;
      obj.m_strName = name;
      std::string qualified;
      tr.GetSQLSchObjName(qualified, obj, 0, nullptr);
      described.push_back(std::make_unique<CQVSQLColumns>());
      {
        CQVSQLStmt stmt;
        stmt.SetTransObject(&tr);
        if (QVSqlFailed(stmt.SetSQL(("select * from " + qualified).c_str(), STMTTYPE::SELECT)) ||
            QVSqlFailed(stmt.InitSQLStmt()) || QVSqlFailed(stmt.SQLPrepare(0)) ||
            QVSqlFailed(stmt.GetResultSetDescription(*described.back())))
          return -1;
        stmt.ClearTransObject();
      }
      const char* c = cat.empty() ? nullptr : cat.c_str();
      const char* sc = schema.empty() ? nullptr : schema.c_str();
      // The defaults as the run reads them: the repository's SQL where it
      // holds one for the product, else SQLColumns.
      auto* def = new CDOstrelTableColDefault;
      defaults.emplace_back(def);
      def->SetTransObject(&tr);
      bool canceled = false;
      const int16_t d = def->RetrieveDefaults(c, sc, name.c_str(), rows, canceled);
      def->ClearTransObject();
      if (identitySQL && !info(new CDOstrelTableIdentityType, [&](CDOstrelTableIdentityType& q) {
            return q.Retrieve(c, sc, name.c_str());
          }))
        return -1;
      if (columnInfoSQL && !info(new CDOstrelTableAddInfo(OBJECTTYPE::TableColumn, SQLTYPE::AdditionalInfo),
                                 [&](CDOstrelTableAddInfo& q) { return q.Retrieve(c, sc, name.c_str(), canceled); }))
        return -1;
      keys.push_back(std::make_unique<CQVSQLPrimaryKeys>());
      keys.back()->SetTransObject(&tr);
      const int16_t k = keys.back()->Retrieve(c, sc, name.c_str(), rows);
      keys.back()->ClearTransObject();
      indexes.push_back(std::make_unique<CQVSQLStatistics>());
      indexes.back()->SetTransObject(&tr);
      const int16_t x = indexes.back()->Retrieve(c, sc, name.c_str(), SQL_INDEX_ALL, rows);
      indexes.back()->ClearTransObject();
      if ((QVSqlFailed(d) && d != SQL_NO_DATA) || QVSqlFailed(k) || (QVSqlFailed(x) && x != SQL_NO_DATA)) return -1;
      // The additional information of the key and of each index, once per object.
      std::set<std::string> objects[2];
      for (uint64_t r = 0; r < keys.back()->GetBaseCount(); ++r)
        if (const auto* row = keys.back()->GetRow(r); keyInfoSQL && row->pk_name_ind != SQL_NULL_DATA)
          objects[0].insert(row->pk_name);
      for (uint64_t r = 0; r < indexes.back()->GetBaseCount(); ++r)
        if (const auto* row = indexes.back()->GetRow(r); indexInfoSQL && row->index_name_ind != SQL_NULL_DATA)
          objects[1].insert(row->index_name);
      for (int o : {0, 1})
        for (const std::string& object : objects[o]) {
          int32_t status = -1;
          if (!info(new CDOstrelTableObjectInfo(o ? OBJECTTYPE::Index : OBJECTTYPE::PK, SQLTYPE::AdditionalInfo),
                    [&](CDOstrelTableObjectInfo& q) {
                      return q.Retrieve(c, sc, name.c_str(), object.c_str(), status, canceled);
                    }))
            return -1;
        }
    }
    m_nCatalogued[s] = tables.GetBaseCount();
    tables.ClearTransObject();
    tr.Disconnect();
    return Since(start);
  }

  uint64_t m_nListed = 0, m_nColumnRows = 0, m_nCatalogued[2] = {0, 0};
  // Seconds of the run's steps: the facade bound to the list node, the
  // list, the tree, the columns, the keys, the indexes.
  double m_phase[6] = {0, 0, 0, 0, 0, 0};

 private:
  tlytest::OdbcConn m_side[2];
  std::string m_tag, m_schema;
  std::vector<std::string> m_made;
  bool m_up = false;
};

std::unique_ptr<TableListEnv> g_list;
bool g_listFailed = false;

void BM_TableList(benchmark::State& state) {
  if (!g_list && !g_listFailed) {
    g_list = std::make_unique<TableListEnv>();
    if (!g_list->Up()) {
      g_list->Down();
      g_list.reset();
      g_listFailed = true;
    }
  }
  if (!g_list) {
    state.SkipWithError("the servers or the tables could not be made");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  if (!g_list->MakeTables(n)) {
    state.SkipWithError("the tables could not be made");
    return;
  }
  double run = 0, slower = 0;
  size_t heap = 0;
  for (auto _ : state) {
    // The catalogue alone first, then the run: the servers' caches are warm for both.
    slower = std::max(g_list->Catalogue(0, n), g_list->Catalogue(1, n));
    run = g_list->Compare(n, heap);
    if (run < 0 || slower <= 0) {
      state.SkipWithError("the run or the catalogue reads failed");
      return;
    }
    state.SetIterationTime(run);
  }
  state.counters["tables"] = static_cast<double>(g_list->m_nListed);
  state.counters["column_rows"] = static_cast<double>(g_list->m_nColumnRows);
  state.counters["catalogue_s"] = slower;
  state.counters["ratio"] = run / slower;
  state.counters["within"] = run <= 1.5 * slower ? 1 : 0;
  static const char* const kPhases[] = {"bind_s", "list_s", "tree_s", "columns_s", "keys_s", "indexes_s"};
  for (int i = 0; i < 6; ++i) state.counters[kPhases[i]] = g_list->m_phase[i];
  state.counters["heap_MiB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
  state.counters["heap_per_table_KiB"] = static_cast<double>(heap) / 1024.0 / std::max<double>(1, n);
}
BENCHMARK(BM_TableList)->Arg(200)->Arg(1000)->Arg(kTables)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);


}  // namespace

// The tables go at the end of the run, whichever sizes it measured.
void TableListBenchDown() {
  if (g_list) g_list->Down();
  g_list.reset();
}
