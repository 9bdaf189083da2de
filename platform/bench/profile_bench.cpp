// Reading a profile whose one section holds many keys: the time per key
// must stay flat as the section grows (a read that looked each key up
// among the ones before it took 15 s for 16,000 keys).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile.h"

namespace fs = std::filesystem;

static void BM_ReadBigSection(benchmark::State& state) {
  const auto keys = static_cast<int>(state.range(0));
  char tmpl[] = "/tmp/tly-profile-bench.XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  plt::Profile p("Bench");
  fs::create_directories(p.GetPath().parent_path());
  {
    std::ofstream out(p.GetPath());
    out << "[S]\n";
    for (int i = 0; i < keys; ++i) out << "k" << i << "=int:" << i << "\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(p.GetInt("S", "k0", 0));
  state.SetComplexityN(keys);
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadBigSection)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
