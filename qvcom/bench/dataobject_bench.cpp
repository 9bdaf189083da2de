// Fetching a million rows of ten mixed columns into a new data object, beside
// two plain ODBC loops that keep every row the same way the data object does
// (row images in 1 MiB chunks, row-wise binding), one with one row per
// SQLFetch and one with 1000. SQLite always; PostgreSQL when TLY_PG_CONN names
// a server. Both sides of each comparison use the same connection settings:
// SQLite streams with StepAPI=1 in autocommit mode (inside a transaction its
// driver reads the whole result first), PostgreSQL with UseDeclareFetch=1
// inside a transaction. Each benchmark runs several times; the summary at the
// end compares medians.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/dataobject/qvutil.h"

namespace {

constexpr int64_t kRows = 1000000;

class TBench {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN ind_id;
    int32_t id;
    SQLLEN ind_a;
    int32_t a;
    SQLLEN ind_b;
    int64_t b;
    SQLLEN ind_c;
    double c;
    SQLLEN ind_d;
    char d[25];
    SQLLEN ind_e;
    char e[13];
    SQLLEN ind_f;
    int16_t f;
    SQLLEN ind_g;
    double g;
    SQLLEN ind_h;
    char h[9];
    SQLLEN ind_i;
    TIMESTAMP_STRUCT i;
  };
  enum tagSTMTID : int { SelectID = 1, STMT_COUNT = 2 };
};

const char* kSelect = "select id, a, b, c, d, e, f, g, h, i from bench_rows";

class CDOBench : public TBench, public CQVDataObject<TBench> {
 public:
  explicit CDOBench(CQVTr* tr) : CQVDataObject<TBench>(tr, 0) {
    tagBUF* r = GetBindRow();
    Bind(m_cols[0], "id", SQL_C_SLONG, SQL_INTEGER, r, &r->id, 4, &r->ind_id, 1);
    Bind(m_cols[1], "a", SQL_C_SLONG, SQL_INTEGER, r, &r->a, 4, &r->ind_a, 1);
    Bind(m_cols[2], "b", SQL_C_SBIGINT, SQL_BIGINT, r, &r->b, 8, &r->ind_b, 1);
    Bind(m_cols[3], "c", SQL_C_DOUBLE, SQL_DOUBLE, r, &r->c, 8, &r->ind_c);
    Bind(m_cols[4], "d", SQL_C_CHAR, SQL_VARCHAR, r, r->d, sizeof r->d, &r->ind_d);
    Bind(m_cols[5], "e", SQL_C_CHAR, SQL_VARCHAR, r, r->e, sizeof r->e, &r->ind_e);
    Bind(m_cols[6], "f", SQL_C_SSHORT, SQL_SMALLINT, r, &r->f, 2, &r->ind_f, 1);
    Bind(m_cols[7], "g", SQL_C_DOUBLE, SQL_DOUBLE, r, &r->g, 8, &r->ind_g);
    Bind(m_cols[8], "h", SQL_C_CHAR, SQL_VARCHAR, r, r->h, sizeof r->h, &r->ind_h);
    Bind(m_cols[9], "i", SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, r, &r->i, sizeof r->i, &r->ind_i);
    for (auto& c : m_cols) DefineCol(&c);
    InitSpecialRows();
  }
  ~CDOBench() override { ClearTransObject(); }
  const char* GetSQLTableName() override { return "bench_rows"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int, tagBUF*) override {
    stmt.SetSQL(kSelect, STMTTYPE::NONE);
    for (auto& c : m_cols) stmt.AddResultSetCol(nullptr, c);
    SetRowBindOffset(stmt, 0);
    return 0;
  }
  tagBoundColAttr m_cols[10];
};

struct Source {
  std::string conn;
  bool ready = false;
};

std::string SqliteFile() {
  static std::string file = "/tmp/tly-dobj-bench-" + std::to_string(getpid()) + ".db";
  return file;
}

bool Exec(SQLHDBC dbc, const char* sql) {
  SQLHSTMT st;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
  SQLRETURN rc = SQLExecDirect(st, (SQLCHAR*)sql, SQL_NTS);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}

// Fills bench_rows once per source.
bool Prepare(Source& s, bool sqlite) {
  if (s.ready) return true;
  SQLHENV env;
  SQLHDBC dbc;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (void*)SQL_OV_ODBC3, 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, (SQLCHAR*)s.conn.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                  SQL_DRIVER_NOPROMPT);
  bool ok = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
  if (ok) {
    Exec(dbc, "drop table bench_rows");
    const char* ddl =
        "create table bench_rows (id integer, a integer, b bigint, c double precision, d varchar(24), e varchar(12), "
        "f smallint, g double precision, h varchar(8), i timestamp)";
    ok = Exec(dbc, ddl);
    if (ok && sqlite) {
      ok = Exec(dbc,
                "insert into bench_rows with recursive n(x) as (select 1 union all select x + 1 from n where x < "
                "1000000) select x, x % 1000, x * 1000003, x / 7.0, 'name ' || x, 'code' || (x % 97), x % 300, "
                "x * 0.5, 'h' || (x % 9), '2024-01-02 03:04:05' from n");
    } else if (ok) {
      ok = Exec(dbc,
                "insert into bench_rows select x, x % 1000, x::bigint * 1000003, x / 7.0, 'name ' || x, 'code' || "
                "(x % 97), x % 300, x * 0.5, 'h' || (x % 9), timestamp '2024-01-02 03:04:05' from "
                "generate_series(1, 1000000) x");
    }
  }
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  s.ready = ok;
  return ok;
}

Source& SqliteSource() {
  static Source s{"Driver=SQLite3;Database=" + SqliteFile() + ";StepAPI=1"};
  return s;
}

Source& PgSource() {
  static Source s{[] {
    const char* c = std::getenv("TLY_PG_CONN");
    return c && *c ? std::string(c) + ";UseDeclareFetch=1;Fetch=10000" : std::string();
  }()};
  return s;
}

// Heap bytes in use now: what a fetch keeps is the difference around it.
double HeapMiB() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

struct Conn {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  bool Open(const std::string& conn, bool autoCommit) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (void*)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLRETURN rc =
        SQLDriverConnect(dbc, nullptr, (SQLCHAR*)conn.c_str(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) return false;
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)(autoCommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                      SQL_IS_UINTEGER);
    return true;
  }
  ~Conn() {
    if (dbc) {
      SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
      SQLDisconnect(dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

// A plain loop that keeps every row: row images in zero-filled chunks of the
// smallest number of rows that fill 1 MiB, the driver writing `rowset` rows
// per SQLFetch straight into consecutive rows of one chunk.
void KeepingLoop(benchmark::State& state, Source& src, bool sqlite, bool autoCommit, SQLULEN rowset) {
  Conn c;
  if (src.conn.empty() || !Prepare(src, sqlite) || !c.Open(src.conn, autoCommit)) {
    state.SkipWithError("source not available");
    return;
  }
  using Row = TBench::tagBUF;
  const uint64_t perChunk = (1048576 + sizeof(Row) - 1) / sizeof(Row);
  Row base{};
  CDOBench binds(nullptr);  // the same binding descriptions, read for their types and lengths
  uint64_t rows = 0;
  double kept = 0;
  for (auto _ : state) {
    double before = HeapMiB();
    std::vector<char*> chunks;
    rows = 0;
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st);
    SQLLEN offset = 0;
    SQLULEN fetched = 0, arraySize = 1;
    SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)(SQLULEN)sizeof(Row), SQL_IS_UINTEGER);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_OFFSET_PTR, &offset, SQL_IS_POINTER);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, SQL_IS_POINTER);
    SQLExecDirect(st, (SQLCHAR*)kSelect, SQL_NTS);
    SQLUSMALLINT n = 1;
    for (auto& col : binds.m_cols) {
      char* b = reinterpret_cast<char*>(&base);
      SQLBindCol(st, n++, col.m_nCType, b + col.m_nValueOffset, col.m_cbBufLen,
                 reinterpret_cast<SQLLEN*>(b + col.m_nIndOffset));
    }
    uint64_t used = perChunk;
    for (;;) {
      if (used == perChunk) {
        chunks.push_back(static_cast<char*>(std::calloc(perChunk, sizeof(Row))));
        used = 0;
      }
      SQLULEN want = std::min<SQLULEN>(rowset, perChunk - used);
      if (want != arraySize) {
        SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)want, SQL_IS_UINTEGER);
        arraySize = want;
      }
      offset = chunks.back() + used * sizeof(Row) - reinterpret_cast<char*>(&base);
      fetched = 0;
      SQLRETURN rc = SQLFetch(st);
      if (rc == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(rc)) {
        state.SkipWithError("fetch failed");
        break;
      }
      used += fetched;
      rows += fetched;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    state.PauseTiming();
    kept = HeapMiB() - before;
    for (char* chunk : chunks) std::free(chunk);
    SQLEndTran(SQL_HANDLE_DBC, c.dbc, SQL_ROLLBACK);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["MiB"] = kept;
}

void DataObject(benchmark::State& state, Source& src, bool sqlite, bool autoCommit) {
  if (src.conn.empty() || !Prepare(src, sqlite)) {
    state.SkipWithError("source not available");
    return;
  }
  QVUseDataObjectProber();
  CQVTr tr;
  if (tr.Connect(src.conn.c_str()) != 0) {
    state.SkipWithError("connect failed");
    return;
  }
  tr.SetAutoCommit(autoCommit);
  uint64_t rows = 0;
  double kept = 0;
  for (auto _ : state) {
    double before = HeapMiB();
    auto d = std::make_unique<CDOBench>(&tr);
    if (d->Execute(TBench::SelectID) > 1 || d->FetchAll(rows, 0) > 1) state.SkipWithError("fetch failed");
    state.PauseTiming();
    kept = HeapMiB() - before;
    d.reset();
    tr.Rollback();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["MiB"] = kept;
}

void BM_SQLite_KeepRowset1(benchmark::State& s) { KeepingLoop(s, SqliteSource(), true, true, 1); }
void BM_SQLite_KeepRowset1000(benchmark::State& s) { KeepingLoop(s, SqliteSource(), true, true, 1000); }
void BM_SQLite_DataObject(benchmark::State& s) { DataObject(s, SqliteSource(), true, true); }
void BM_PostgreSQL_KeepRowset1(benchmark::State& s) { KeepingLoop(s, PgSource(), false, false, 1); }
void BM_PostgreSQL_KeepRowset1000(benchmark::State& s) { KeepingLoop(s, PgSource(), false, false, 1000); }
void BM_PostgreSQL_DataObject(benchmark::State& s) { DataObject(s, PgSource(), false, false); }

// Every run fetches the whole million rows once; the medians of the
// repetitions are what the summary compares.
#define TLY_FETCH_BENCH(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
TLY_FETCH_BENCH(BM_SQLite_KeepRowset1);
TLY_FETCH_BENCH(BM_SQLite_KeepRowset1000);
TLY_FETCH_BENCH(BM_SQLite_DataObject);
TLY_FETCH_BENCH(BM_PostgreSQL_KeepRowset1);
TLY_FETCH_BENCH(BM_PostgreSQL_KeepRowset1000);
TLY_FETCH_BENCH(BM_PostgreSQL_DataObject);

// The console report, then the medians of each source side by side.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median" || r.error_occurred) continue;
      Median& m = m_medians[r.run_name.function_name];
      m.real = r.GetAdjustedRealTime();
      m.cpu = r.GetAdjustedCPUTime();
      auto it = r.counters.find("MiB");
      m.mib = it == r.counters.end() ? 0 : static_cast<double>(it->second);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\nMedians of the repetitions. A ratio is the data object's median over a keeping loop's median on the\n"
        "same source (below 1: the data object is faster or smaller). The target is at most 1.15 against the\n"
        "rowset-1000 loop in time and in memory (heap bytes still held after the fetch).\n");
    for (const char* src : {"SQLite", "PostgreSQL"}) {
      auto find = [&](const char* what) -> const Median* {
        auto it = m_medians.find(std::string("BM_") + src + "_" + what);
        return it == m_medians.end() ? nullptr : &it->second;
      };
      const Median* d = find("DataObject");
      for (const char* loop : {"KeepRowset1000", "KeepRowset1"}) {
        const Median* k = find(loop);
        if (!d || !k || k->real <= 0) continue;
        std::printf("%-10s DataObject / %-15s real %.2fx  cpu %.2fx  memory %.2fx (%.0f / %.0f MiB)\n", src, loop,
                    d->real / k->real, k->cpu > 0 ? d->cpu / k->cpu : 0.0, k->mib > 0 ? d->mib / k->mib : 0.0,
                    d->mib, k->mib);
      }
    }
  }

 private:
  struct Median {
    double real = 0, cpu = 0, mib = 0;
  };
  std::map<std::string, Median> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the benchmarks take turns, so that a change in the
  // machine's load falls on every side alike instead of on whichever ran then.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (char* a : args) given = given || std::string(a).find("random_interleaving") != std::string::npos;
  if (!given) args.push_back(interleave.data());
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::remove(SqliteFile().c_str());
  return 0;
}
