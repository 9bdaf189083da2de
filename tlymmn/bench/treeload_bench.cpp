// Opening a comparison root of 20,000 stored nodes in the workspace tree:
// 100 folders of 199 comparisons each (and a few orphans that go to
// "Lost & found"), half the folders stored expanded. It should take well
// under 2 s. Needs a display:
//
//   xvfb-run -a ./build-release/tlymmn/tlymmn_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// (one command line).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treerow.h"
#include "tlymmn/tree/treestore.h"
#include "tlymrdo/tables/ostrelnode.h"

namespace {

constexpr int kFolders = 100;
constexpr int kPerFolder = 199;
constexpr int kOrphans = 10;

class BenchStore : public IOstrelTreeStore {
 public:
  // Rows in reverse order, so that the sibling chains decide the order.
  void Fill() {
    int32_t no = 2;
    Add(1, -1, -1, NODETYPE::COMPARISON_ROOT, "root", false);
    int32_t prevFolder = -1;
    for (int f = 0; f < kFolders; ++f) {
      int32_t folder = no++;
      Add(folder, 1, prevFolder, NODETYPE::COMPARISON_FOLDER, "folder " + std::to_string(f), f % 2 == 0);
      int32_t prev = -1;
      for (int i = 0; i < kPerFolder; ++i) {
        int32_t item = no++;
        Add(item, folder, prev, NODETYPE::COMPARISON_FOLDER, "comparison " + std::to_string(i), false);
        prev = item;
      }
      prevFolder = folder;
    }
    for (int i = 0; i < kOrphans; ++i) Add(no++, 999999, -1, NODETYPE::COMPARISON_FOLDER, "stray", false);
  }
  CDOstrelNode* GetNodeRows(NODE*, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) override {
    m_rows.ResetRows();
    Fill();
    rootNo = 1;
    homeNo = -1;
    selectedNo = 3;
    return &m_rows;
  }
  int32_t AddFolder(NODE*, const std::string&, int32_t, int32_t) override { return 9999999; }
  int32_t MoveNode(NODE*, int32_t, int32_t, int32_t) override { return 0; }
  int32_t UpdateExpandInd(NODE*, int32_t, bool) override { return 0; }
  int32_t UpdateSelectedNode(NODE*, int32_t) override { return 0; }

 private:
  void Add(int32_t no, int32_t parent, int32_t prev, const NODETYPE& type, const std::string& name, bool expand) {
    AddTreeRow(m_rows, no, parent, prev, type, name, expand);
  }
  CDOstrelNode m_rows;
};

void Pump() {
  while (wxTheApp->Pending()) wxTheApp->Dispatch();
  wxTheApp->ProcessIdle();
}

void BM_OpenRootOf20000Nodes(benchmark::State& state) {
  BenchStore store;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(400, 800));
  auto* tree = new CTreeCtrlOstrel(frame);
  tree->SetStore(&store);
  frame->Show();
  Pump();
  NODE ws(NODETYPE::WORKSPACE);
  ws.SetNodeName("Workspace");
  tree->AddWorkSpace(ws);
  NODE root(NODETYPE::COMPARISON_ROOT);
  root.SetNodeName("big");
  NODE* own = tree->AddComparison(root);
  for (auto _ : state) {
    if (tree->OpenCmpRoot(own, true) != 0) state.SkipWithError("the root did not open");
    Pump();
  }
  std::vector<NODE*> all;
  tree->GetChildren(own, all, true);
  state.counters["nodes"] = double(all.size());
  frame->Destroy();
  Pump();
}
BENCHMARK(BM_OpenRootOf20000Nodes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "The tree benchmark needs a display (run it under xvfb-run).\n");
    return 1;
  }
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
