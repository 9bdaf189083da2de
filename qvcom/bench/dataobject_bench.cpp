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

#include "testsupport/fetchbench.h"
#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {

using namespace fetchbench;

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
      if (QVSqlFailed(rc)) {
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
  RunFetch(state, src, sqlite, autoCommit, FetchFixed);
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
