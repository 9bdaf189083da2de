// Opening a streaming side on PostgreSQL, fifty times over: once with the
// driver named in the string (its switches go into the one connect), once
// through a file data source, whose driver is only known once connected and
// which is therefore connected a second time with the switches. Runs when
// TLY_PG_CONN names a server.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvtr.h"

namespace {

constexpr int kConnects = 50;

// The same server through a file data source that names the driver and the
// server; the login stays in the string, out of the file.
std::string FileDsnOf(const std::string& conn, const std::string& path) {
  std::ofstream f(path);
  f << "[ODBC]\n";
  std::string login;
  for (const char* key : {"Driver", "Server", "Port", "Database"}) {
    std::string v;
    if (qvconnstr::FindAttr(conn, key, v)) f << key << "=" << v << "\n";
  }
  for (const char* key : {"Uid", "Pwd"}) {
    std::string v;
    if (qvconnstr::FindAttr(conn, key, v)) login += std::string(";") + key + "=" + v;
  }
  return "FILEDSN=" + path + login;
}

void StreamingConnects(benchmark::State& state, bool fileDsn) {
  const char* env = std::getenv("TLY_PG_CONN");
  if (!env || !*env) {
    state.SkipWithError("TLY_PG_CONN names no server");
    return;
  }
  const std::string path = "/tmp/tly_connect_bench_" + std::to_string(::getpid()) + ".dsn";
  const std::string conn = fileDsn ? FileDsnOf(env, path) : std::string(env);
  tagConnectOption option;
  option.m_bStreamResults = true;
  for (auto _ : state) {
    for (int i = 0; i < kConnects; ++i) {
      CQVTr tr;
      if (tr.Connect(conn.c_str(), option, nullptr) != 0) {
        state.SkipWithError("connect failed");
        return;
      }
      tr.Disconnect();
    }
  }
  if (fileDsn) std::remove(path.c_str());
}

void BM_PostgreSQL_50StreamingConnects_DriverNamed(benchmark::State& s) { StreamingConnects(s, false); }
void BM_PostgreSQL_50StreamingConnects_FileDsn(benchmark::State& s) { StreamingConnects(s, true); }

BENCHMARK(BM_PostgreSQL_50StreamingConnects_DriverNamed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PostgreSQL_50StreamingConnects_FileDsn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
