// The comparison against reading both sides: N rows of 10 columns a side,
// 1 % of the rows differing in one column and 0.5 % only on each side.
//   BM_PlainRead/pair/side/N  an independent plain ODBC loop on that side's
//                             table: rowset 1000, row-wise binding, each row
//                             copied and kept (the tightest read a program can
//                             make; SQLite and psqlODBC asked to stream)
//   BM_PlainReadBoth/pair/N   both sides' plain loops at once, on two threads
//                             (what this machine allows two reads at once)
//   BM_PlainReadParts/pair/N  the plain loops read as the comparison reads:
//                             a side the comparison splits in the same parts
//                             (its own conditions), every part of both sides
//                             on a thread and a connection of its own, at once
//   BM_Compare/pair/N         the whole comparison (both sides fetched at once)
//   BM_CompareNamed/pair/N    the whole comparison of selects naming every
//                             column (read in parts as select * is)
//   BM_CompareWaitBoth/pair/N the same with the join waiting for both sides
//                             (not following the side read last)
//   BM_StopAfterRead/pair/N   a stop asked for during the sort and the join:
//                             the time until the comparison's thread ends
//   BM_CompareScript/N        pair 2 only: comparison plus sync script
//   BM_Sqldiff/N              pair 2 only: sqldiff on the same two files
// Pairs: 0 SQLite↔PostgreSQL, 1 PostgreSQL↔MariaDB, 2 SQLite↔SQLite.
// Every form records its real time and its peak heap (sampled); at the end the
// program prints, per pair and size, the medians and the ratios the targets
// speak of: compare / slower plain side, compare peak / both plain sides' kept
// rows, compare+script / sqldiff. Run with random interleaving (README.md).
// TLY_BENCH_PARTS=n reads every side the comparison splits in n parts
// instead of as the processors allow (readings of the part counts).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/servers.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/bench/benchenv.h"
#include "tlymcmp/bench/scriptoptions.h"
#include "tlymcmp/engine/cmpsplitsql.h"
#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymmn/workspace/node.h"

namespace {

using tlytest::ServerKind;

int64_t RsMaxRows() {
  const char* v = std::getenv("TLY_BENCH_MAX_ROWS");
  return v && *v ? std::atoll(v) : INT64_MAX;
}

double RsHeapMB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The highest heap in use while it runs, above what was in use when it began.
class PeakSampler {
 public:
  PeakSampler() : m_base(RsHeapMB()), m_peak(m_base) {
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        m_peak = std::max(m_peak, RsHeapMB());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  double Stop() {
    m_stop = true;
    m_thread.join();
    m_peak = std::max(m_peak, RsHeapMB());
    return m_peak - m_base;
  }
  ~PeakSampler() {
    if (m_thread.joinable()) Stop();
  }

 private:
  double m_base, m_peak;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The processor time of the whole process so far, every thread, in seconds.
double RsCpuSecs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The page faults the process took so far (every thread; minor ones, no
// reading from disk), in thousands.
double RsFaultsK() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_minflt) / 1000.0;
}

// The processor time of the program's ended children so far, in seconds.
double RsChildCpuSecs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  auto secs = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

// What each form measured, by name: seconds, processor seconds and MB per run.
struct Sample {
  std::vector<double> secs, cpu, peakMB, keptMB;
};
// A global, not a function's static: the report below reads it in its destructor.
std::map<std::string, Sample> g_samples;
std::map<std::string, Sample>& Samples() { return g_samples; }
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}
std::string Key(const char* form, int pair, int side, int64_t rows) {
  return std::string(form) + "/" + std::to_string(pair) + "/" + std::to_string(side) + "/" + std::to_string(rows);
}

// The rows of either side: left lacks ids ≡ 1 (mod 200), right lacks ids ≡ 2,
// and right's c2 differs where id ≡ 50 (mod 100).
struct Expected {
  int64_t only[2] = {0, 0}, dif = 0, same = 0;
  explicit Expected(int64_t n) {
    for (int64_t g = 1; g <= n; ++g) {
      const bool l = g % 200 != 1, r = g % 200 != 2;
      if (l && !r) ++only[0];
      if (r && !l) ++only[1];
      if (l && r) ++(g % 100 == 50 ? dif : same);
    }
  }
};

const char* const kCols =
    "id integer primary key, c1 varchar(20), c2 integer, c3 numeric(12,2), c4 varchar(20), c5 integer, "
    "c6 varchar(20), c7 integer, c8 varchar(20), c9 integer";

// The insert of a side's rows on a product.
std::string Fill(ServerKind kind, const std::string& table, int64_t rows, int side) {
  const std::string n = std::to_string(rows);
  const std::string skip = side ? "2" : "1";
  const std::string c2 = side ? "g * 2 + case when g % 100 = 50 then 1 else 0 end" : "g * 2";
  if (kind == ServerKind::MariaDB)
    return "insert into " + table + " select g, concat('t', g % 1000), " + c2 +
           ", (g % 100000) * 1.25, concat('u', g % 77), g % 13, concat('v', g), g % 1000, 'w', 7 from "
           "(select seq as g from seq_1_to_" + n + ") s where g % 200 <> " + skip;
  const std::string values = "g, 't' || (g % 1000), " + c2 +
                             ", (g % 100000) * 1.25, 'u' || (g % 77), g % 13, 'v' || g, g % 1000, 'w', 7";
  if (kind == ServerKind::SQLite)
    return "insert into " + table + " with recursive s(g) as (select 1 union all select g + 1 from s where g < " + n +
           ") select " + values + " from s where g % 200 <> " + skip;
  return "insert into " + table + " select " + values + " from generate_series(1, " + n + ") g where g % 200 <> " +
         skip;
}

// A side's table on a server: each SQLite file holds one side under one name
// (as sqldiff wants), the servers hold both sides.
std::string RsTable(int server, int side, int64_t rows) {
  if (server < 2) return "rs" + std::to_string(rows);
  return std::string(side ? "rr" : "rl") + std::to_string(rows) + "_" + std::to_string(getpid());
}

// The driver switches a plain program reading a large result would use.
std::string Streaming(const tlytest::TestServer& s) {
  if (s.Kind() == ServerKind::SQLite) return s.ConnString() + ";StepAPI=1";
  if (s.Kind() == ServerKind::PostgreSQL) return s.ConnString() + ";UseDeclareFetch=1;Fetch=10000";
  return s.ConnString();
}

// The independent loop: every column bound row-wise (numbers as numbers,
// the rest as text), 1000 rows a fetch, each row image copied into chunks kept
// until the end. Returns the rows read, -1 on failure; kept gets the bytes.
int64_t PlainRead(const std::string& conn, const std::string& select, size_t& kept) {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLHSTMT st = nullptr;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  int64_t rows = -1;
  std::vector<std::unique_ptr<char[]>> chunks;
  kept = 0;
  if (QVSqlOk(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)conn.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                     SQL_DRIVER_NOPROMPT)) &&
      QVSqlOk(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st)) &&
      QVSqlOk(SQLExecDirect(st, (SQLCHAR*)select.c_str(), SQL_NTS))) {
    SQLSMALLINT ncols = 0;
    SQLNumResultCols(st, &ncols);
    struct Col {
      SQLSMALLINT ctype;
      size_t off, len, ind;
    };
    std::vector<Col> cols;
    size_t width = 0;
    for (SQLUSMALLINT c = 1; c <= ncols; ++c) {
      SQLCHAR name[128];
      SQLSMALLINT nameLen, type, digits, nullable;
      SQLULEN size;
      SQLDescribeCol(st, c, name, sizeof name, &nameLen, &type, &size, &digits, &nullable);
      Col col{};
      const bool whole = type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_BIGINT || type == SQL_TINYINT;
      col.ctype = whole ? SQL_C_SBIGINT : SQL_C_CHAR;
      col.len = whole ? 8 : (size + 3 + 7) / 8 * 8;
      col.ind = width;
      col.off = width + sizeof(SQLLEN);
      width = col.off + col.len;
      cols.push_back(col);
    }
    constexpr SQLULEN kRowset = 1000;
    std::vector<char> buf(width * kRowset);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(width), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kRowset), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (SQLUSMALLINT c = 0; c < ncols; ++c)
      SQLBindCol(st, c + 1, cols[c].ctype, buf.data() + cols[c].off, static_cast<SQLLEN>(cols[c].len),
                 reinterpret_cast<SQLLEN*>(buf.data() + cols[c].ind));
    constexpr size_t kChunkRows = 8192;
    size_t used = kChunkRows;
    rows = 0;
    for (;;) {
      SQLRETURN rc = SQLFetch(st);
      if (rc == SQL_NO_DATA) break;
      if (QVSqlFailed(rc)) {
        rows = -1;
        break;
      }
      for (SQLULEN r = 0; r < fetched; ++r) {
        if (used == kChunkRows) {
          chunks.emplace_back(new char[width * kChunkRows]);
          used = 0;
        }
        std::memcpy(chunks.back().get() + used++ * width, buf.data() + r * width, width);
      }
      rows += static_cast<int64_t>(fetched);
    }
    kept = static_cast<size_t>(rows < 0 ? 0 : rows) * width;
  }
  if (st) SQLFreeHandle(SQL_HANDLE_STMT, st);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return rows;
}

// The servers, a data source for each, and both sides' tables of every size.
class RsEnv : public datacmp::DataCmpTest {
 public:
  void TestBody() override {}
  static constexpr int64_t kSizes[] = {100000, 1000000, 3000000};
  static constexpr int kServers = 4;  // SQLite left, SQLite right, PostgreSQL, MariaDB
  bool Up() {
    SetUp();
    m_srv[0] = std::make_unique<tlytest::TestServer>(ServerKind::SQLite);
    m_srv[1] = std::make_unique<tlytest::TestServer>(ServerKind::SQLite);
    m_srv[2] = std::make_unique<tlytest::TestServer>(ServerKind::PostgreSQL);
    m_srv[3] = std::make_unique<tlytest::TestServer>(ServerKind::MariaDB);
    for (int i = 0; i < kServers; ++i) {
      if (!m_srv[i]->Available() || !OpenSide(0, *m_srv[i])) return false;
      m_pool[i] = m_fcd.m_pPool[0];
      m_fcd.m_pPool[0] = nullptr;
      m_db[0].Disconnect();
      if (!m_conn[i].Connect(m_srv[i]->ConnString())) return false;
    }
    for (int64_t rows : kSizes) {
      if (rows > RsMaxRows()) continue;
      for (int i = 0; i < kServers; ++i)
        for (int side : {0, 1}) {
          if ((i == 0 && side) || (i == 1 && !side)) continue;  // each SQLite file holds one side
          const std::string t = RsTable(i, side, rows);
          if (!m_conn[i].Exec("drop table if exists " + t) || !m_conn[i].Exec("create table " + t + " (" + kCols + ")") ||
              !m_conn[i].Exec(Fill(m_srv[i]->Kind(), t, rows, side)))
            return false;
        }
    }
    return true;
  }
  // The servers of a pair's sides.
  static int ServerOf(int pair, int side) {
    static constexpr int k[3][2] = {{0, 2}, {2, 3}, {0, 1}};
    return k[pair][side];
  }
  const tlytest::TestServer& Server(int pair, int side) const { return *m_srv[ServerOf(pair, side)]; }
  // A fresh comparison of the pair's tables of that many rows; named: each
  // select names every column instead of *.
  bool Use(int pair, int64_t rows, bool named = false) {
    m_fcd.m_pPool[0] = nullptr, m_fcd.m_pPool[1] = nullptr;
    UseCmp(std::make_unique<datacmp::DataCmp>());
    for (int s : {0, 1}) m_fcd.m_pPool[s] = m_pool[ServerOf(pair, s)];
    const std::string l = RsTable(ServerOf(pair, 0), 0, rows), r = RsTable(ServerOf(pair, 1), 1, rows);
    const std::string list = named ? "select id, c1, c2, c3, c4, c5, c6, c7, c8, c9 from " : "select * from ";
    return Describe(0, list + l, l, {{"id", 1}}) && Describe(1, list + r, r, {{"id", 1}});
  }
  void Down() {
    m_cmp.reset();
    m_fcd.m_pPool[0] = m_fcd.m_pPool[1] = nullptr;
    for (int64_t rows : kSizes)
      for (int i = 2; i < kServers; ++i)
        for (int side : {0, 1}) m_conn[i].Exec("drop table if exists " + RsTable(i, side, rows));
    for (int i = 0; i < kServers; ++i) {
      m_conn[i].Disconnect();
      if (m_pool[i]) COstrelComFcd::Get()->ReleaseDsPoolList(m_pool[i]);
      m_pool[i] = nullptr;
    }
    TearDown();
  }
  datacmp::DataCmp& Cmp() { return *m_cmp; }

 private:
  std::unique_ptr<tlytest::TestServer> m_srv[kServers];
  COstrelDsPoolList* m_pool[kServers] = {};
  tlytest::OdbcConn m_conn[kServers];
};

std::unique_ptr<RsEnv> g_rs;

bool RsReady(benchmark::State& state, int64_t rows) {
  if (rows > RsMaxRows()) {
    state.SkipWithError("above TLY_BENCH_MAX_ROWS");
    return false;
  }
  if (!benchenv::Claim(state, "read-speed benchmarks")) return false;
  if (const char* v = std::getenv("TLY_BENCH_PARTS")) CDOstrelCmpDyn::SetSplitParts(std::strtoul(v, nullptr, 10));
  if (!g_rs) {
    g_rs = std::make_unique<RsEnv>();
    if (!g_rs->Up()) {
      g_rs.reset();
      state.SkipWithError("the servers are not available (source the servers' env)");
      return false;
    }
    std::atexit([] {
      g_rs->Down();
      g_rs.reset();
    });
  }
  return true;
}

void BM_PlainRead(benchmark::State& state) {
  const int pair = static_cast<int>(state.range(0)), side = static_cast<int>(state.range(1));
  const int64_t rows = state.range(2);
  if (!RsReady(state, rows)) return;
  const std::string conn = Streaming(g_rs->Server(pair, side));
  const std::string select = "select * from " + RsTable(RsEnv::ServerOf(pair, side), side, rows);
  Sample& s = Samples()[Key("plain", pair, side, rows)];
  for (auto _ : state) {
    size_t kept = 0;
    PeakSampler peak;
    const double cpu0 = RsCpuSecs(), faults0 = RsFaultsK();
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t n = PlainRead(conn, select, kept);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = RsCpuSecs() - cpu0;
    state.counters["faults_k"] = RsFaultsK() - faults0;
    const double mb = peak.Stop();
    if (n < 0) return state.SkipWithError("read failed");
    s.secs.push_back(secs), s.cpu.push_back(cpu), s.peakMB.push_back(mb);
    s.keptMB.push_back(static_cast<double>(kept) / 1048576.0);
    state.counters["kept_MB"] = s.keptMB.back();
    state.counters["peak_MB"] = mb;
  }
}

// Both sides' plain loops at once, each on a thread of its own, as the
// comparison reads its sides: the time until the slower ends. Not the
// yardstick of the targets (that is each side read alone), but what this
// machine allows two reads at once; the report prints the comparison
// against it too.
void BM_PlainReadBoth(benchmark::State& state) {
  const int pair = static_cast<int>(state.range(0));
  const int64_t rows = state.range(1);
  if (!RsReady(state, rows)) return;
  std::string conn[2], select[2];
  for (int side : {0, 1}) {
    conn[side] = Streaming(g_rs->Server(pair, side));
    select[side] = "select * from " + RsTable(RsEnv::ServerOf(pair, side), side, rows);
  }
  Sample& s = Samples()[Key("plainboth", pair, 0, rows)];
  for (auto _ : state) {
    size_t kept[2] = {0, 0};
    int64_t n[2] = {-1, -1};
    const auto t0 = std::chrono::steady_clock::now();
    std::thread other([&] { n[1] = PlainRead(conn[1], select[1], kept[1]); });
    n[0] = PlainRead(conn[0], select[0], kept[0]);
    other.join();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (n[0] < 0 || n[1] < 0) return state.SkipWithError("read failed");
    s.secs.push_back(secs);
  }
}

// The selects of a side as a comparison of its table reads it: one per part
// where the comparison splits it (the same conditions, as many parts as the
// comparison takes on this process's processors), else the whole table.
std::vector<std::string> PartSelects(const tlytest::TestServer& s, const std::string& table) {
  const std::string whole = "select * from " + table;
  const DBMSTYPE* product = s.Kind() == ServerKind::SQLite       ? &DBMSTYPE::SQLite
                            : s.Kind() == ServerKind::PostgreSQL ? &DBMSTYPE::Postgres
                                                                 : nullptr;
  if (!product) return {whole};
  tlytest::OdbcConn conn;
  std::vector<std::string> cond;
  uint64_t span = 0;
  if (!conn.Connect(s.ConnString()) ||
      !cmpsplit::TableParts(*product, conn.Handle(), table, CDOstrelCmpDyn::GetSplitParts(*product), cond, span))
    return {whole};
  std::vector<std::string> out;
  for (const std::string& c : cond) out.push_back(whole + " where " + c);
  return out;
}

void BM_PlainReadParts(benchmark::State& state) {
  const int pair = static_cast<int>(state.range(0));
  const int64_t rows = state.range(1);
  if (!RsReady(state, rows)) return;
  std::vector<std::pair<std::string, std::string>> reads;  // connection, select
  for (int side : {0, 1}) {
    const tlytest::TestServer& srv = g_rs->Server(pair, side);
    for (std::string& sel : PartSelects(srv, RsTable(RsEnv::ServerOf(pair, side), side, rows)))
      reads.emplace_back(Streaming(srv), std::move(sel));
  }
  Sample& s = Samples()[Key("plainparts", pair, 0, rows)];
  for (auto _ : state) {
    std::vector<size_t> kept(reads.size(), 0);
    std::vector<int64_t> n(reads.size(), -1);
    const double cpu0 = RsCpuSecs();
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (size_t k = 1; k < reads.size(); ++k)
      threads.emplace_back([&, k] { n[k] = PlainRead(reads[k].first, reads[k].second, kept[k]); });
    n[0] = PlainRead(reads[0].first, reads[0].second, kept[0]);
    for (std::thread& t : threads) t.join();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = RsCpuSecs() - cpu0;
    const Expected e(rows);
    int64_t got = 0;
    for (int64_t k : n) {
      if (k < 0) return state.SkipWithError("read failed");
      got += k;
    }
    if (got != 2 * (e.dif + e.same) + e.only[0] + e.only[1]) return state.SkipWithError("rows not exact");
    s.secs.push_back(secs), s.cpu.push_back(cpu);
    state.counters["cpu_s"] = cpu;
    state.counters["reads"] = static_cast<double>(reads.size());
  }
}

// The workspace node of one comparison run. The comparison keeps the node
// it ran for until it is reset: the run's node outlives that reset, made
// here at the latest (also where a form ends early).
struct RunNode {
  NODE node{NODETYPE::RESULTSET};
  RunNode() { node.Acquire(); }
  RunNode(const RunNode&) = delete;
  RunNode& operator=(const RunNode&) = delete;
  ~RunNode() {
    if (g_rs && g_rs->Cmp().GetNode() == &node) g_rs->Cmp().Reset();
  }
};

// One whole comparison for the run's node, timed; counts checked against
// the tables' making.
bool RunCompare(benchmark::State& state, RunNode& run, int pair, int64_t rows, double& secs, double& peakMB,
                bool follow = true, bool named = false, double* cpu = nullptr, double* faultsK = nullptr) {
  state.PauseTiming();
  const bool used = g_rs->Use(pair, rows, named);
  state.ResumeTiming();
  if (!used) return false;
  g_rs->Cmp().m_bFollow = follow;
  NODE& node = run.node;
  PeakSampler peak;
  const double cpu0 = RsCpuSecs(), faults0 = RsFaultsK();
  const auto t0 = std::chrono::steady_clock::now();
  CQVThread* thread = nullptr;
  if (g_rs->Cmp().Retrieve(&node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start) != 0) return false;
  thread->Join();
  secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (cpu) *cpu = RsCpuSecs() - cpu0;
  if (faultsK) *faultsK = RsFaultsK() - faults0;
  peakMB = peak.Stop();
  const Expected e(rows);
  datacmp::DataCmp& c = g_rs->Cmp();
  return thread->GetExitCode() == 0 && c.GetRowNewCount(0) == e.only[0] && c.GetRowNewCount(1) == e.only[1] &&
         c.GetRowSameDifCount(0) == e.dif && c.GetRowSameDifCount(1) == e.same;
}

void CompareForm(benchmark::State& state, const char* form, bool follow, bool named = false) {
  const int pair = static_cast<int>(state.range(0));
  const int64_t rows = state.range(1);
  if (!RsReady(state, rows)) return;
  Sample& s = Samples()[Key(form, pair, 0, rows)];
  for (auto _ : state) {
    double secs = 0, mb = 0, cpu = 0, faults = 0;
    RunNode run;
    if (!RunCompare(state, run, pair, rows, secs, mb, follow, named, &cpu, &faults))
      return state.SkipWithError("compare failed or counts not exact");
    s.secs.push_back(secs), s.cpu.push_back(cpu), s.peakMB.push_back(mb);
    state.counters["peak_MB"] = mb;
    state.counters["cpu_s"] = cpu;
    state.counters["faults_k"] = faults;
    // The side the join followed while it was read (-1: it waited for both).
    state.counters["followed"] = g_rs->Cmp().GetFollowedSide();
    state.PauseTiming();
    g_rs->Cmp().Reset();
    state.ResumeTiming();
  }
}

void BM_Compare(benchmark::State& state) { CompareForm(state, "compare", true); }
// Selects that name every column: split as select * is.
void BM_CompareNamed(benchmark::State& state) { CompareForm(state, "named", true, true); }
// The join not allowed to follow a side: it waits for both, as it used to.
void BM_CompareWaitBoth(benchmark::State& state) { CompareForm(state, "waitboth", false); }

// A stop asked for once both sides are read, while the sort and the join run
// (the join waits for both sides here): the time from the request to the
// comparison's thread ending, after 0 to 600 ms more. Counters: the longest
// and the median of those times in ms, and the runs that ended before the
// stop came (not counted).
void BM_StopAfterRead(benchmark::State& state) {
  const int pair = static_cast<int>(state.range(0));
  const int64_t rows = state.range(1);
  if (!RsReady(state, rows)) return;
  const Expected e(rows);
  const uint64_t sideRows[2] = {static_cast<uint64_t>(e.only[0] + e.dif + e.same),
                                static_cast<uint64_t>(e.only[1] + e.dif + e.same)};
  std::vector<double> ms;
  int ended = 0;
  for (auto _ : state) {
    for (int delay : {0, 100, 200, 300, 450, 600}) {
      state.PauseTiming();
      const bool used = g_rs->Use(pair, rows);
      state.ResumeTiming();
      if (!used) return state.SkipWithError("no tables");
      datacmp::DataCmp& c = g_rs->Cmp();
      c.m_bFollow = false;
      RunNode run;
      CQVThread* thread = nullptr;
      if (c.Retrieve(&run.node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start) != 0)
        return state.SkipWithError("start");
      // Both stores hold all their rows once both sides are read.
      while (thread->IsRunning() && (c.GetRowCount(0) != sideRows[0] || c.GetRowCount(1) != sideRows[1]))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      const bool running = thread->IsRunning();
      const auto t0 = std::chrono::steady_clock::now();
      thread->SignalStop();
      thread->Join();
      const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (running && thread->GetExitCode() != 0)
        ms.push_back(took);
      else
        ++ended;
      state.PauseTiming();
      c.m_bFollow = true;
      c.Reset();
      state.ResumeTiming();
    }
  }
  if (ms.empty()) return state.SkipWithError("every run ended before its stop");
  std::sort(ms.begin(), ms.end());
  state.counters["stop_ms_max"] = ms.back();
  state.counters["stop_ms_median"] = ms[ms.size() / 2];
  state.counters["stopped_runs"] = static_cast<double>(ms.size());
  state.counters["ended_first"] = ended;
}

void BM_CompareScript(benchmark::State& state) {
  const int64_t rows = state.range(0);
  if (!RsReady(state, rows)) return;
  tlytest::TempDir dir;
  const std::string file = dir.File("sync.sql");
  Sample& s = Samples()[Key("script", 2, 0, rows)];
  for (auto _ : state) {
    double secs = 0, mb = 0, cpu = 0;
    RunNode compared;
    if (!RunCompare(state, compared, 2, rows, secs, mb, true, false, &cpu))
      return state.SkipWithError("compare failed or counts not exact");
    SAVEUPDATES_SQL options = BenchScriptOptions(file);
    COstrelCmpSaveUpdatesAs writer(g_rs->Cmp(), options);
    SAVEUPDATES_AS_RUN run;
    run.m_pWriter = &writer;
    run.m_nSide = 1;
    const double cpu0 = RsCpuSecs();
    const auto t0 = std::chrono::steady_clock::now();
    if (g_rs->Cmp().GenerateSyncScriptEx(run) != 0) return state.SkipWithError("script failed");
    const double script = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["compare_s"] = secs;
    state.counters["script_s"] = script;
    secs += script;
    cpu += RsCpuSecs() - cpu0;
    s.secs.push_back(secs), s.cpu.push_back(cpu), s.peakMB.push_back(mb);
    state.PauseTiming();
    g_rs->Cmp().Reset();
    state.ResumeTiming();
  }
}

void BM_Sqldiff(benchmark::State& state) {
  const int64_t rows = state.range(0);
  if (!RsReady(state, rows)) return;
  if (std::system("command -v sqldiff >/dev/null 2>&1") != 0) return state.SkipWithError("sqldiff is not installed");
  tlytest::TempDir dir;
  const std::string cmd = "sqldiff --table " + RsTable(0, 0, rows) + " '" + g_rs->Server(2, 0).SqlitePath() + "' '" +
                          g_rs->Server(2, 1).SqlitePath() + "' > '" + dir.File("diff.sql") + "'";
  Sample& s = Samples()[Key("sqldiff", 2, 0, rows)];
  for (auto _ : state) {
    const double cpu0 = RsChildCpuSecs();
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) return state.SkipWithError("sqldiff failed");
    s.secs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    s.cpu.push_back(RsChildCpuSecs() - cpu0);
  }
}

// The ratios, once every form ran.
struct Report {
  ~Report() {
    if (Samples().empty()) return;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\nRatios (medians; load average now %.2f %.2f %.2f)\n", load[0], load[1], load[2]);
    static const char* const names[3] = {"SQLite-PostgreSQL", "PostgreSQL-MariaDB", "SQLite-SQLite"};
    for (int pair = 0; pair < 3; ++pair)
      for (int64_t rows : RsEnv::kSizes) {
        auto& m = Samples();
        auto p0 = m.find(Key("plain", pair, 0, rows)), p1 = m.find(Key("plain", pair, 1, rows));
        if (p0 != m.end() && p1 != m.end()) {
          const double t0 = Median(p0->second.secs), t1 = Median(p1->second.secs);
          const double kept = Median(p0->second.keptMB) + Median(p1->second.keptMB);
          const double plainPeak = Median(p0->second.peakMB) + Median(p1->second.peakMB);
          const double plainCpu = Median(p0->second.cpu) + Median(p1->second.cpu);
          // MariaDB's driver holds its own copy of the whole result: what its
          // plain loop peaks at beyond the rows it keeps, counted apart.
          const double copy = pair == 1 ? std::max(0.0, Median(p1->second.peakMB) - Median(p1->second.keptMB)) : 0.0;
          for (const char* form : {"compare", "named"}) {
            auto c = m.find(Key(form, pair, 0, rows));
            if (c == m.end()) continue;
            const double tc = Median(c->second.secs), peak = Median(c->second.peakMB), cpu = Median(c->second.cpu);
            std::printf("%-19s %8lld rows: plain %.3f s / %.3f s, %s %.3f s = %.2fx the slower side (target 1.0x); "
                        "CPU %.3f s = %.2fx both plain loops' %.3f s (target 1.15x); peak %.0f MB = %.2fx both "
                        "sides' kept rows (%.0f MB; plain loops' peak %.0f MB)",
                        names[pair], static_cast<long long>(rows), t0, t1, form, tc, tc / std::max(t0, t1), cpu,
                        cpu / plainCpu, plainCpu, peak, peak / kept, kept, plainPeak);
            if (copy > 0)
              std::printf(", %.2fx without the MariaDB driver's copy (%.0f MB)", (peak - copy) / kept, copy);
            std::printf(" (target 1.3x) [%zu runs]\n", c->second.secs.size());
          }
          auto c = m.find(Key("compare", pair, 0, rows));
          if (c != m.end()) {
            const double tc = Median(c->second.secs);
            auto wait = m.find(Key("waitboth", pair, 0, rows));
            if (wait != m.end())
              std::printf("%-19s %8lld rows: the join waiting for both sides %.3f s = %.2fx the slower side\n",
                          names[pair], static_cast<long long>(rows), Median(wait->second.secs),
                          Median(wait->second.secs) / std::max(t0, t1));
            auto parts = m.find(Key("plainparts", pair, 0, rows));
            if (parts != m.end()) {
              const double pc = Median(parts->second.cpu);
              std::printf("%-19s %8lld rows: the plain loops read in the comparison's parts, at once: %.3f s, "
                          "CPU %.3f s = %.2fx both plain loops'; the comparison's CPU = %.2fx theirs\n",
                          names[pair], static_cast<long long>(rows), Median(parts->second.secs), pc, pc / plainCpu,
                          Median(c->second.cpu) / pc);
            }
            auto both = m.find(Key("plainboth", pair, 0, rows));
            if (both != m.end())
              std::printf("%-19s %8lld rows: both plain loops at once %.3f s, compare = %.2fx that\n", names[pair],
                          static_cast<long long>(rows), Median(both->second.secs), tc / Median(both->second.secs));
          }
        }
        auto sc = m.find(Key("script", pair, 0, rows)), sd = m.find(Key("sqldiff", pair, 0, rows));
        if (sc != m.end() && sd != m.end())
          std::printf("%-19s %8lld rows: compare+script %.3f s, sqldiff %.3f s = %.2fx (target 2x); CPU %.3f s "
                      "against %.3f s = %.2fx\n",
                      names[pair], static_cast<long long>(rows), Median(sc->second.secs), Median(sd->second.secs),
                      Median(sc->second.secs) / Median(sd->second.secs), Median(sc->second.cpu),
                      Median(sd->second.cpu), Median(sc->second.cpu) / Median(sd->second.cpu));
      }
  }
} g_report;

BENCHMARK(BM_PlainRead)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {100000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_PlainReadBoth)
    ->ArgsProduct({{0, 1}, {100000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_PlainReadParts)
    ->ArgsProduct({{0, 1}, {100000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_Compare)
    ->ArgsProduct({{0, 1}, {100000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_CompareNamed)
    ->ArgsProduct({{0, 1}, {100000, 1000000, 3000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_CompareWaitBoth)
    ->ArgsProduct({{0, 1}, {1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();
BENCHMARK(BM_StopAfterRead)
    ->ArgsProduct({{0, 1}, {1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_CompareScript)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_Sqldiff)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace
