// The compare task of a folder's comparison tree over 200 table pairs (SQLite
// files, a few rows each, some different) at max active M, against the bound
// 1.3 x the slowest single pair x ceil(200 / M). The slowest single pair is
// the longest of the 200 pairs compared alone, one after the other, through
// a table facade of its own (the same road a tree helper takes, without the
// tree). BM_TreeCompare200/M reports the task's seconds (the real time), the
// bound and within (1 when the task stayed under it). The environment is made
// once; each iteration restarts the whole tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/odbcprocess.h"
#include "testsupport/datatreefixture.h"

namespace {

constexpr int kPairs = 200;

class TreeBenchEnv : public datatree::DataTreeTest {
 public:
  void TestBody() override {}
  bool ServerSides() const override { return false; }
  int PairCount() const override { return kPairs; }
  tlytest::ServerKind RepositoryKind() const override { return tlytest::ServerKind::SQLite; }
  bool Up() {
    SetUp();
    if (HasFatalFailure() || m_items.size() != size_t(kPairs)) return false;
    for (NODE* n : m_items) {
      const auto start = std::chrono::steady_clock::now();
      CompareAlone(n);
      m_dSlowest = std::max(m_dSlowest, Seconds(start));
    }
    OpenFolder();
    return !HasFatalFailure();
  }
  void Down() { TearDown(); }
  // One whole-tree run at the maximum: its seconds, or -1 on failure.
  double Run(int16_t maxActive) {
    if (m_tree->UpdatePropertiesMaxThreadCount(maxActive) < 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    if (RunTask(-1) != 0 || m_tree->GetCompleteCount() != kPairs) return -1;
    return Seconds(start);
  }
  double Slowest() const { return m_dSlowest; }

 private:
  static double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double m_dSlowest = 0;
};

std::unique_ptr<TreeBenchEnv> g_env;

void BM_TreeCompare200(benchmark::State& state) {
  if (!g_env) {
    g_env = std::make_unique<TreeBenchEnv>();
    if (!g_env->Up()) {
      g_env->Down();
      g_env.reset();
      state.SkipWithError("the tables or the tree could not be made");
      return;
    }
  }
  const auto maxActive = static_cast<int16_t>(state.range(0));
  double last = 0;
  for (auto _ : state) {
    last = g_env->Run(maxActive);
    if (last < 0) {
      state.SkipWithError("the compare task failed");
      return;
    }
    state.SetIterationTime(last);
  }
  const double bound = 1.3 * g_env->Slowest() * double((kPairs + maxActive - 1) / maxActive);
  state.counters["slowest_pair_s"] = g_env->Slowest();
  state.counters["bound_s"] = bound;
  state.counters["within"] = last <= bound ? 1 : 0;
}
BENCHMARK(BM_TreeCompare200)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

void TableListBenchDown();

int main(int argc, char** argv) {
  // As the program does at its start, before anything reaches a database.
  plt::PrepareOdbcDrivers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_env) g_env->Down();
  g_env.reset();
  TableListBenchDown();
  benchmark::Shutdown();
  return 0;
}
