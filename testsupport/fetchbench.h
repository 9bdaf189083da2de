// What the fetch benchmarks share: the million-row table of ten mixed
// columns on SQLite and PostgreSQL, the data object with a fixed row
// structure that reads it, and the heap measure. SQLite streams with
// StepAPI=1 in autocommit mode; PostgreSQL with UseDeclareFetch=1 inside a
// transaction.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace fetchbench {

// The insert statements in Prepare spell out the same 1000000, so a change here has to be made
// there as well.
constexpr int64_t kRows = 1000000;

class TBench {
 public:
  // Each value follows its own SQLLEN indicator, where ODBC reports the length or SQL_NULL_DATA.
  // The constructor of CDOBench binds these members by address, so a member's type and the C type
  // bound to it must change together.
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
    // One byte more than the varchar(24) of the table, for the terminating zero that SQL_C_CHAR
    // writes; e and h are sized the same way.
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

// The select list has the order of m_cols, because SetStmtAttr adds the result columns by
// position. Swapping two names here alone would put values into the wrong members.
inline const char* kSelect = "select id, a, b, c, d, e, f, g, h, i from bench_rows";

class CDOBench : public TBench, public CQVDataObject<TBench> {
 public:
  // Describes the ten columns against the object's bind row; each is bound before it is passed to
  // DefineCol.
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
  // The statement id is ignored because SelectID is the only statement; another one would need a
  // branch here.
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int, tagBUF*) override {
    stmt.SetSQL(kSelect, STMTTYPE::NONE);
    for (auto& c : m_cols) stmt.AddResultSetCol(nullptr, c);
    SetRowBindOffset(stmt, 0);
    return 0;
  }
  tagBoundColAttr m_cols[10];
};

// An empty conn means the source is not configured, and RunFetch then skips the benchmark. Prepare
// sets ready once the table is filled.
struct Source {
  std::string conn;
  bool ready = false;
};

// The process id keeps benchmark processes running side by side from filling the same file.
inline std::string SqliteFile() {
  static std::string file = "/tmp/tly-dobj-bench-" + std::to_string(getpid()) + ".db";
  return file;
}

// SQL_NO_DATA counts as success, since ODBC returns it for a valid statement that touched no row.
inline bool Exec(SQLHDBC dbc, const char* sql) {
  SQLHSTMT st;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
  SQLRETURN rc = SQLExecDirect(st, (SQLCHAR*)sql, SQL_NTS);
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}

// Fills bench_rows once per source.
inline bool Prepare(Source& s, bool sqlite) {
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
    // The result is ignored: on a new database there is no table to drop, while a lasting one may
    // still hold the table of an earlier run.
    Exec(dbc, "drop table bench_rows");
    const char* ddl =
        "create table bench_rows (id integer, a integer, b bigint, c double precision, d varchar(24), e varchar(12), "
        "f smallint, g double precision, h varchar(8), i timestamp)";
    ok = Exec(dbc, ddl);
    if (ok && sqlite) {
      // Row x = 1000, for example, gets a = 0, b = 1000003000, d = 'name 1000', e = 'code30', f =
      // 100, g = 500 and h = 'h1'.
      ok = Exec(dbc,
                "insert into bench_rows with recursive n(x) as (select 1 union all select x + 1 from n where x < "
                "1000000) select x, x % 1000, x * 1000003, x / 7.0, 'name ' || x, 'code' || (x % 97), x % 300, "
                "x * 0.5, 'h' || (x % 9), '2024-01-02 03:04:05' from n");
    } else if (ok) {
      // Must produce the same values as the SQLite branch, or the two sources would not be
      // comparable. The cast to bigint comes before the product because generate_series yields
      // integers here, and x * 1000003 leaves the 32-bit range from x = 2148 on.
      ok = Exec(dbc,
                "insert into bench_rows select x, x % 1000, x::bigint * 1000003, x / 7.0, 'name ' || x, 'code' || "
                "(x % 97), x % 300, x * 0.5, 'h' || (x % 9), timestamp '2024-01-02 03:04:05' from "
                "generate_series(1, 1000000) x");
    }
  }
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  // A failure leaves ready false, so the next benchmark on this source tries the whole preparation
  // again.
  s.ready = ok;
  return ok;
}

// The static object keeps ready across benchmarks, so one process fills the table once.
inline Source& SqliteSource() {
  static Source s{"Driver=SQLite3;Database=" + SqliteFile() + ";StepAPI=1"};
  return s;
}

inline Source& PgSource() {
  static Source s{[] {
    // An unset or empty variable gives an empty connection string without the added switches,
    // which RunFetch tests for.
    const char* c = std::getenv("TLY_PG_CONN");
    return c && *c ? std::string(c) + ";UseDeclareFetch=1;Fetch=10000" : std::string();
  }()};
  return s;
}

// Heap bytes in use now: what a fetch keeps is the difference around it.
inline double HeapMiB() {
  // Large blocks are mapped outside the malloc arenas and counted in hblkhd alone, so both figures
  // are needed to see all that the rows take.
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

struct Conn {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  // On failure the handles stay allocated and the destructor frees them.
  bool Open(const std::string& conn, bool autoCommit) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (void*)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLRETURN rc =
        SQLDriverConnect(dbc, nullptr, (SQLCHAR*)conn.c_str(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (QVSqlFailed(rc)) return false;
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)(autoCommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                      SQL_IS_UINTEGER);
    return true;
  }
  ~Conn() {
    if (dbc) {
      // ODBC refuses to disconnect while a transaction is open, so the rollback has to come first.
      SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
      SQLDisconnect(dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

// One fetch of the table per iteration through `fetch`(connection, rows,
// measured), which calls measured() once the rows are in and before they go:
// timing pauses there, and the heap the rows hold is read.
template <class Fetch>
void RunFetch(benchmark::State& state, Source& src, bool sqlite, bool autoCommit, Fetch fetch) {
  // Filling the table happens before the timed loop and does not count in the result.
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
    // The fetch must call the callback exactly once, on failure too, because ResumeTiming below
    // expects a paused timer. Whatever the fetch frees after the callback is neither timed nor
    // missing from the heap figure.
    if (!fetch(tr, rows, [&] {
          state.PauseTiming();
          kept = HeapMiB() - before;
        }))
      state.SkipWithError("fetch failed");
    // Ends the transaction of this iteration while timing is still paused, so the next one starts
    // afresh.
    tr.Rollback();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  // Both counters show the last iteration, not a sum or an average.
  state.counters["MiB"] = kept;
}

// 0 or 1: the data object's statement succeeded.
inline bool Succeeded(int16_t rc) { return QVSqlOk(rc); }

// The data object with the fixed row structure.
inline bool FetchFixed(CQVTr& tr, uint64_t& rows, const std::function<void()>& measured) {
  // The object lives until the return, past measured(), so its rows are still held when the heap
  // is read and are freed off the clock.
  auto d = std::make_unique<CDOBench>(&tr);
  bool ok = Succeeded(d->Execute(TBench::SelectID)) && Succeeded(d->FetchAll(rows, 0));
  measured();
  return ok;
}

}  // namespace fetchbench
