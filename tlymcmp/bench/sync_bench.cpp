// Synchronising inserts against a plain loop of the same prepared insert:
// N rows of 5 columns only on the SQLite side are written into an empty
// PostgreSQL or MariaDB table at commit interval 1,000.
// BM_SyncInserts/kind/N writes them through the sync executor (statement
// built from the comparison, every value bound from the row store);
// BM_PreparedInsertLoop/kind/N binds the same values by hand and runs the
// prepared insert with the same commits. kind: 1 PostgreSQL, 2 MariaDB;
// N 1,000 (a quick look) and 100,000.
// See README.md.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "testsupport/servers.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcmp/bench/benchenv.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcmp/tests/engine/datacmp.h"

namespace {

// The sync executor and the hand-written loop both commit at this interval, so their times stay
// comparable only while both read it from here.
constexpr uint64_t kSyncBenchInterval = 1000;

// Unset or empty means no cap. With 5000 the 1,000-row runs go ahead and the 100,000-row runs are
// skipped; text that does not start with a number reads as 0 and skips them all.
int64_t SyncBenchMaxRows() {
  const char* v = std::getenv("TLY_BENCH_MAX_ROWS");
  return v && *v ? std::atoll(v) : INT64_MAX;
}

tlytest::ServerKind SyncBenchKind(int64_t k) {
  return k == 2 ? tlytest::ServerKind::MariaDB : tlytest::ServerKind::PostgreSQL;
}

// The source table (SQLite) and the empty target, one comparison over them.
class SyncBenchEnv : public datacmp::DataCmpTest {
 public:
  // The class is used as a plain object, outside a test runner, so the body stays empty and Up and
  // Down call SetUp and TearDown themselves.
  void TestBody() override {}
  bool Up(tlytest::ServerKind kind, int64_t rows) {
    SetUp();
    m_target = std::make_unique<tlytest::TestServer>(kind);
    m_lite = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    // Side 0 is SQLite and side 1 the server; every m_db, Describe and Side index below depends on
    // this order.
    if (!m_target->Available() || !Open(*m_lite, *m_target)) return false;
    const std::string cols = "(id integer primary key, c1 varchar(20), c2 integer, c3 numeric(12,2), c4 varchar(20))";
    const std::string n = std::to_string(rows);
    // The chain stops at the first step that fails. Row g = 1001 becomes 1001, 't1', 2002,
    // 1251.25, 'u1001'; BM_PreparedInsertLoop computes the same values in C++, so change both
    // together.
    return m_db[0].Exec("create table sb_src " + cols) &&
           m_db[0].Exec("with recursive s(g) as (select 1 union all select g + 1 from s where g < " + n +
                         ") insert into sb_src select g, 't' || (g % 1000), g * 2, (g % 100000) * 1.25, 'u' || g "
                         "from s") &&
           m_db[1].Exec("drop table if exists sb_dst") && m_db[1].Exec("create table sb_dst " + cols) &&
           Describe(0, "select * from sb_src", "sb_src", {{"id", 1}}) &&
           Describe(1, "select * from sb_dst", "sb_dst", {{"id", 1}});
  }
  void Down() {
    m_db[1].Exec("drop table if exists sb_dst");
    TearDown();
  }
  // Deletes the rows but keeps the table, so the description made in Up and a statement already
  // prepared against it still fit.
  bool EmptyTarget() { return m_db[1].Exec("delete from sb_dst"); }
  // Compares afresh and queues every new row as an insert into the target.
  bool Queue(int64_t rows) {
    // The count must equal the row count exactly: rows left in the target would match source rows
    // and lower it, and less work would be timed.
    if (m_cmp->Retrieve(nullptr, 0) != 0 || m_cmp->GetRowNewCount(0) != rows) return false;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) Side(1).AddPendingInsert(i);
    return true;
  }
  datacmp::DataCmp& Cmp() { return *m_cmp; }
  const std::string& TargetConn() const { return m_target->ConnString(); }

 private:
  std::unique_ptr<tlytest::TestServer> m_target, m_lite;
};

// One environment at a time: made for a kind and size, dropped when another is asked for.
std::unique_ptr<SyncBenchEnv> g_syncEnv;
// Matches no registered pair, as kinds are 1 and 2.
std::pair<int64_t, int64_t> g_syncEnvKey{-1, -1};

// On false the caller must return without touching g_syncEnv, which may be null.
bool SyncBenchUse(benchmark::State& state, int64_t kind, int64_t rows) {
  if (rows > SyncBenchMaxRows()) {
    state.SkipWithError("above TLY_BENCH_MAX_ROWS");
    return false;
  }
  if (!benchenv::Claim(state, "synchronisation benchmarks")) return false;
  // The five repetitions of one kind and size share the loaded source table; only a change of
  // either rebuilds it.
  if (g_syncEnv && g_syncEnvKey == std::pair{kind, rows}) return true;
  // The old environment goes first because each one uses the same table name, sb_dst; dropping it
  // later could remove the new one's table.
  if (g_syncEnv) g_syncEnv->Down();
  g_syncEnv = std::make_unique<SyncBenchEnv>();
  g_syncEnvKey = {kind, rows};
  if (!g_syncEnv->Up(SyncBenchKind(kind), rows)) {
    g_syncEnv.reset();
    state.SkipWithError("the servers are not available (source the servers' env)");
    return false;
  }
  static bool registered = false;
  if (!registered) {
    registered = true;
    // Nothing replaces the last environment, so it is dropped at exit. Being registered after
    // g_syncEnv was constructed, the handler runs before that pointer is destroyed.
    std::atexit([] {
      if (g_syncEnv) g_syncEnv->Down();
      g_syncEnv.reset();
    });
  }
  return true;
}

void BM_SyncInserts(benchmark::State& state) {
  const int64_t kind = state.range(0), rows = state.range(1);
  if (!SyncBenchUse(state, kind, rows)) return;
  for (auto _ : state) {
    // Emptying the target and comparing stay outside the measured time; constructing the executor
    // and running it are inside.
    state.PauseTiming();
    if (!g_syncEnv->EmptyTarget() || !g_syncEnv->Queue(rows)) return state.SkipWithError("set up failed");
    SYNC_EXEC_OPTIONS o;
    o.m_nCommitInterval = kSyncBenchInterval;
    state.ResumeTiming();
    COstrelSyncExec exec(g_syncEnv->Cmp(), 1, nullptr, o);
    if (exec.Run() != 0 || exec.GetAppliedCount(COstrelSyncExec::Ins) != uint64_t(rows))
      return state.SkipWithError("the inserts failed");
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

// The same values bound by hand to the same prepared insert, with the same commits.
void BM_PreparedInsertLoop(benchmark::State& state) {
  const int64_t kind = state.range(0), rows = state.range(1);
  if (!SyncBenchUse(state, kind, rows)) return;
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  // A copy, because the ODBC call takes a non-const buffer.
  std::string conn = g_syncEnv->TargetConn();
  if (QVSqlFailed(SQLDriverConnectA(dbc, nullptr, reinterpret_cast<SQLCHAR*>(conn.data()), SQL_NTS, nullptr, 0,
                                       nullptr, SQL_DRIVER_NOPROMPT))) {
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return state.SkipWithError("cannot connect");
  }
  // Without this each insert would commit by itself and the SQLEndTran calls below would set no
  // interval.
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  // ODBC keeps the addresses bound below and reads them at each SQLExecute, so the loop only
  // overwrites these variables, which must outlive the statement.
  SQLINTEGER id = 0, c2 = 0;
  char c1[21], c3[32], c4[21];
  SQLLEN ind[5] = {0, SQL_NTS, 0, SQL_NTS, SQL_NTS};
  SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, &ind[0]);
  SQLBindParameter(stmt, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, c1, sizeof c1, &ind[1]);
  SQLBindParameter(stmt, 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &c2, 0, &ind[2]);
  SQLBindParameter(stmt, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_NUMERIC, 12, 2, c3, sizeof c3, &ind[3]);
  SQLBindParameter(stmt, 5, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 20, 0, c4, sizeof c4, &ind[4]);
  const char* sql = "insert into sb_dst (id, c1, c2, c3, c4) values (?, ?, ?, ?, ?)";
  bool ok = QVSqlOk(SQLPrepareA(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS));
  for (auto _ : state) {
    state.PauseTiming();
    ok = ok && g_syncEnv->EmptyTarget();
    state.ResumeTiming();
    // The first failure ends the loop, and ok stays false through any later iteration.
    for (int64_t g = 1; ok && g <= rows; ++g) {
      id = static_cast<SQLINTEGER>(g);
      c2 = static_cast<SQLINTEGER>(g * 2);
      std::snprintf(c1, sizeof c1, "t%lld", static_cast<long long>(g % 1000));
      std::snprintf(c3, sizeof c3, "%.2f", static_cast<double>(g % 100000) * 1.25);
      std::snprintf(c4, sizeof c4, "u%lld", static_cast<long long>(g));
      ok = QVSqlOk(SQLExecute(stmt));
      // Commits after rows 1000, 2000 and so on: once for 1,000 rows, 100 times for 100,000.
      if (ok && g % int64_t(kSyncBenchInterval) == 0) ok = QVSqlOk(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT));
    }
    // Commits any remainder when the row count is no multiple of the interval. It also ends the
    // transaction before the next EmptyTarget, which deletes over another connection.
    ok = ok && QVSqlOk(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT));
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  // Checked only after the handles are freed, so a failed run releases them too.
  if (!ok) return state.SkipWithError("the prepared insert failed");
  state.SetItemsProcessed(state.iterations() * rows);
}

void SyncBenchArgs(benchmark::internal::Benchmark* b) {
  for (int64_t kind : {1, 2})
    for (int64_t rows : {1000, 100000}) b->Args({kind, rows});
  // One iteration already writes the whole table, so the repetitions supply the samples. Real time
  // is used because much of the work is waiting for the server, which CPU time leaves out.
  b->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_SyncInserts)->Apply(SyncBenchArgs);
BENCHMARK(BM_PreparedInsertLoop)->Apply(SyncBenchArgs);

}  // namespace
