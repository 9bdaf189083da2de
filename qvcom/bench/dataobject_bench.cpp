// Fetching a million rows of ten mixed columns into a data object, beside a
// plain SQLFetch loop over the same bindings on the same kind of connection.
// SQLite always; PostgreSQL when TLY_PG_CONN names a server.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

// Both sides run in the same commit mode: the SQLite driver streams a result
// only in auto-commit mode and reads all of it first inside a transaction.
void PlainLoop(benchmark::State& state, Source& src, bool sqlite, bool autoCommit) {
  if (src.conn.empty() || !Prepare(src, sqlite)) {
    state.SkipWithError("source not available");
    return;
  }
  SQLHENV env;
  SQLHDBC dbc;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (void*)SQL_OV_ODBC3, 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  SQLDriverConnect(dbc, nullptr, (SQLCHAR*)src.conn.c_str(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)(autoCommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                    SQL_IS_UINTEGER);
  TBench::tagBUF row{};
  CDOBench binds(nullptr);  // the same binding descriptions, read for their types and lengths
  int64_t fetched = 0;
  for (auto _ : state) {
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    SQLExecDirect(st, (SQLCHAR*)kSelect, SQL_NTS);
    SQLUSMALLINT n = 1;
    for (auto& c : binds.m_cols) {
      char* base = reinterpret_cast<char*>(&row);
      SQLBindCol(st, n++, c.m_nCType, base + c.m_nValueOffset, c.m_cbBufLen,
                 reinterpret_cast<SQLLEN*>(base + c.m_nIndOffset));
    }
    fetched = 0;
    while (SQL_SUCCEEDED(SQLFetch(st))) ++fetched;
    SQLFreeHandle(SQL_HANDLE_STMT, st);
  }
  state.counters["rows"] = static_cast<double>(fetched);
  SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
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
  uint64_t kept = 0;
  tr.SetAutoCommit(autoCommit);
  {
    CDOBench d(&tr);
    for (auto _ : state) {
      if (d.Execute(TBench::SelectID) > 1 || d.FetchAll(kept, 0) > 1) state.SkipWithError("fetch failed");
    }
    state.counters["rows"] = static_cast<double>(kept);
    state.counters["row_offsets"] = tr.IsRowBindOffsetSupported() ? 1 : 0;
  }
  tr.Rollback();
}

void BM_SQLite_PlainFetch(benchmark::State& s) { PlainLoop(s, SqliteSource(), true, true); }
void BM_SQLite_DataObject(benchmark::State& s) { DataObject(s, SqliteSource(), true, true); }
void BM_SQLite_PlainFetch_InTransaction(benchmark::State& s) { PlainLoop(s, SqliteSource(), true, false); }
void BM_SQLite_DataObject_InTransaction(benchmark::State& s) { DataObject(s, SqliteSource(), true, false); }
void BM_PostgreSQL_PlainFetch(benchmark::State& s) { PlainLoop(s, PgSource(), false, false); }
void BM_PostgreSQL_DataObject(benchmark::State& s) { DataObject(s, PgSource(), false, false); }

BENCHMARK(BM_SQLite_PlainFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLite_DataObject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLite_PlainFetch_InTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SQLite_DataObject_InTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostgreSQL_PlainFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostgreSQL_DataObject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(SqliteFile().c_str());
  return 0;
}
