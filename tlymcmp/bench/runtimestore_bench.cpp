// Fetching the million rows of ten mixed columns of the data-object fetch
// benchmark into a row store whose layout is learned from the select, beside
// the data object with the fixed row structure, on SQLite always and on
// PostgreSQL when TLY_PG_CONN names a server. Two run-time stores are
// measured: "Runtime" binds every column the way the fixed structure does
// (narrow text in the row), which isolates the cost of the learned layout;
// "RuntimeDialect" takes the dialect's own choice (SQLite keeps all text in
// dynamic buffers because it does not enforce lengths; psqlODBC reports
// wide text). Each runs five times; compare the medians, and the MiB
// counters (heap bytes the fetched rows hold).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "testsupport/fetchbench.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcmp/rowstore/mxqvdodyn.h"
#include "tlymcmp/rowstore/tdostrelcmpdyn.h"

namespace {

using namespace fetchbench;

// A store of the select's columns, learned from its description.
class CDORuntime : public MXQVDoDyn<CDOstrelDo<TDOstrelCmpDyn>, tagQVSQLColumnsRow> {
 public:
  CDORuntime(CQVTr* tr, bool likeFixed) : MXQVDoDyn(nullptr, 0, 0), m_bLikeFixed(likeFixed) { SetTransObject(tr); }
  ~CDORuntime() override { ClearTransObject(); }
  const char* GetSQLTableName() override { return "bench_rows"; }
  void IdentifyRow(std::ostream&, const RowT*, int) override {}
  bool IsSetNA() const override { return false; }
  bool IsUpdatesApplicable() override { return false; }
  COstrelDsPoolList* GetDsPoolList() override { return nullptr; }
  uint64_t GetColFlagsBufSize(uint32_t) override { return 0; }
  void SetColFlagsOffset(uint64_t) override {}
  void SetSQLSelect(CQVSQLStmt& stmt) override { stmt.SetSQL(kSelect, STMTTYPE::SELECT); }
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override { SetSQLSelect(stmt); }
  int32_t GetDoColAttr(std::vector<tagDESC>& descs, int16_t&, int16_t&) override {
    descs.clear();
    if (GetResultSetInfo(m_columns) != 0) return 0;
    for (uint64_t i = 0; i < m_columns.GetRowCount(); ++i) descs.push_back({i, m_columns.GetRow(i)});
    return 1;
  }
  int64_t AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, tagQVSQLColumnsRow*,
                            uint64_t) override {
    return AddResultSetCol(bca, npa, column, -1);
  }
  // As the fixed structure: narrow text of its declared size, in the row.
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr*) override {
    if (!m_bLikeFixed) return 0;
    for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
      tagQVSQLColumnsRow* r = columns.GetRow(i);
      if (r->data_type == SQL_WVARCHAR || r->data_type == SQL_WCHAR) r->data_type = SQL_VARCHAR;
      if (r->data_type == SQL_VARCHAR || r->data_type == SQL_CHAR) r->buffer_length = r->column_size;
    }
    return 0;
  }
  bool IsDynamic(const tagDynColDesc& d, CQVTr* tr) const override {
    if (m_bLikeFixed && (d.m_nSQLType == SQL_VARCHAR || d.m_nSQLType == SQL_CHAR) && d.m_nColumnSize <= 128)
      return false;
    return MXQVDoDyn::IsDynamic(d, tr);
  }
  int16_t Retrieve(uint64_t& rows) {
    ClearDataObject();
    SetDataObject();
    if (!HasResultSet()) return -1;
    int16_t rc = Execute(TDOstrelCmpDyn::SelectID);
    if (QVSqlFailed(rc)) return rc;
    return FetchAll(rows, 0);
  }

 private:
  bool m_bLikeFixed;
  CQVSQLColumns m_columns;
};

bool FetchRuntime(CQVTr& tr, uint64_t& rows, const std::function<void()>& measured, bool likeFixed) {
  auto d = std::make_unique<CDORuntime>(&tr, likeFixed);
  bool ok = Succeeded(d->Retrieve(rows));
  measured();
  return ok;
}

void BM_Fetch_SQLite_Fixed(benchmark::State& s) { RunFetch(s, SqliteSource(), true, true, FetchFixed); }
void BM_Fetch_SQLite_Runtime(benchmark::State& s) {
  RunFetch(s, SqliteSource(), true, true, [](CQVTr& t, uint64_t& r, auto m) { return FetchRuntime(t, r, m, true); });
}
void BM_Fetch_SQLite_RuntimeDialect(benchmark::State& s) {
  RunFetch(s, SqliteSource(), true, true, [](CQVTr& t, uint64_t& r, auto m) { return FetchRuntime(t, r, m, false); });
}
void BM_Fetch_PostgreSQL_Fixed(benchmark::State& s) { RunFetch(s, PgSource(), false, false, FetchFixed); }
void BM_Fetch_PostgreSQL_Runtime(benchmark::State& s) {
  RunFetch(s, PgSource(), false, false, [](CQVTr& t, uint64_t& r, auto m) { return FetchRuntime(t, r, m, true); });
}
void BM_Fetch_PostgreSQL_RuntimeDialect(benchmark::State& s) {
  RunFetch(s, PgSource(), false, false, [](CQVTr& t, uint64_t& r, auto m) { return FetchRuntime(t, r, m, false); });
}

// The table's file goes when the program ends.
struct RemoveSqliteFile {
  ~RemoveSqliteFile() { std::remove(SqliteFile().c_str()); }
} g_removeSqliteFile;

#define TLY_RUNTIME_BENCH(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
TLY_RUNTIME_BENCH(BM_Fetch_SQLite_Fixed);
TLY_RUNTIME_BENCH(BM_Fetch_SQLite_Runtime);
TLY_RUNTIME_BENCH(BM_Fetch_SQLite_RuntimeDialect);
TLY_RUNTIME_BENCH(BM_Fetch_PostgreSQL_Fixed);
TLY_RUNTIME_BENCH(BM_Fetch_PostgreSQL_Runtime);
TLY_RUNTIME_BENCH(BM_Fetch_PostgreSQL_RuntimeDialect);

}  // namespace
