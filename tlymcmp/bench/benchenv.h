// The benchmarks' surroundings (the repository the facade is connected to,
// the data source entries of both sides and their list pools) belong to the
// whole process: two sets alive at once would read each other's sides, and a
// comparison would then fail or read another group's tables. The first group
// of benchmarks that sets up its surroundings holds them for the program run;
// a benchmark of another group is skipped, saying to run it apart.
#pragma once

#include <benchmark/benchmark.h>

namespace benchenv {

// True when `group` holds the surroundings (claiming them when nobody does);
// otherwise the benchmark is skipped with a message naming both groups.
bool Claim(benchmark::State& state, const char* group);

}  // namespace benchenv
