// Opening a comparison root of 20,000 stored nodes in the workspace tree:
// 100 folders of 199 comparisons each (and a few orphans that go to
// "Lost & found"), half the folders stored expanded. It should take well
// under 2 s. Measured twice: from rows already in memory (the tree's own
// share), and from a SQLite repository file, each opening reading the rows
// again through ODBC as a first opening does. Needs a display:
//
//   xvfb-run -a ./build-release/tlymmn/tlymmn_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// (one command line).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/testrepository.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treerow.h"
#include "tlymmn/tree/treestore.h"
#include "tlymrdo/tables/ostrelnode.h"

namespace {

constexpr int kFolders = 100;
constexpr int kPerFolder = 199;
constexpr int kOrphans = 10;

// The tree, row by row, in the order a store hands its rows over: each
// folder's first child first, so that the sibling chains decide the order.
// The orphans are children of the first folder that follow a node of the
// second, so that no sibling chain reaches them.
using AddNode = std::function<void(int32_t no, int32_t parent, int32_t prev, const NODETYPE& type,
                                   const std::string& name, bool expand)>;
void ForEachNode(const AddNode& add) {
  int32_t no = 2;
  add(1, -1, -1, NODETYPE::COMPARISON_ROOT, "root", false);
  int32_t prevFolder = -1;
  for (int f = 0; f < kFolders; ++f) {
    int32_t folder = no++;
    add(folder, 1, prevFolder, NODETYPE::COMPARISON_FOLDER, "folder " + std::to_string(f), f % 2 == 0);
    int32_t prev = -1;
    for (int i = 0; i < kPerFolder; ++i) {
      int32_t item = no++;
      add(item, folder, prev, NODETYPE::COMPARISON_FOLDER, "comparison " + std::to_string(i), false);
      prev = item;
    }
    prevFolder = folder;
  }
  for (int i = 0; i < kOrphans; ++i) add(no++, 2, 3 + kPerFolder + 1, NODETYPE::COMPARISON_FOLDER, "stray", false);
}

// A store that only hands out rows: the tree's writes succeed and do nothing.
class ReadOnlyStore : public IOstrelTreeStore {
 public:
  int32_t AddFolder(NODE*, const std::string&, int32_t, int32_t, int32_t*) override { return 9999999; }
  int32_t MoveNode(NODE*, int32_t, int32_t, int32_t) override { return 0; }
  int32_t UpdateExpandInd(NODE*, int32_t, bool) override { return 0; }
  int32_t UpdateSelectedNode(NODE*, int32_t) override { return 0; }

 protected:
  static CDOstrelNode* Opened(CDOstrelNode& rows, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) {
    rootNo = 1;
    homeNo = -1;
    selectedNo = 3;
    return &rows;
  }
};

// The rows made in memory on every opening.
class BenchStore : public ReadOnlyStore {
 public:
  CDOstrelNode* GetNodeRows(NODE*, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) override {
    m_rows.ResetRows();
    ForEachNode([this](int32_t no, int32_t parent, int32_t prev, const NODETYPE& type, const std::string& name,
                       bool expand) { AddTreeRow(m_rows, no, parent, prev, type, name, expand); });
    return Opened(m_rows, rootNo, homeNo, selectedNo);
  }

 private:
  CDOstrelNode m_rows;
};

// The same tree as rows of a repository's ostrel_node table, read by the
// node table's own retrieve of the pair (1, 2) on every opening.
class RepositoryStore : public ReadOnlyStore {
 public:
  // False (with the reason in Error()) when the repository could not be made.
  bool Make() {
    if (!m_rep.Error().empty() || m_rep.ConnString().empty()) return Fail("no repository: " + m_rep.Error());
    if (QVSqlFailed(m_tr.Connect(m_rep.ConnString().c_str()))) return Fail("no connection");
    std::vector<std::string> rows;
    ForEachNode([&rows](int32_t no, int32_t parent, int32_t prev, const NODETYPE& type, const std::string& name,
                        bool expand) {
      auto num = [](int32_t n) { return n < 0 ? std::string("NULL") : std::to_string(n); };
      rows.push_back("(" + std::to_string(no) + ", 7, '" + name + "', " + num(parent) + ", " + num(prev) + ", '" +
                     type.GetCD() + "', " + (expand ? "1" : "0") + ")");
    });
    const auto exec = [&](const std::string& sql) {
      return COstrelRepQuery::Exec(m_tr, sql.c_str(), {}, "TreeLoadBench") == 0;
    };
    if (!exec("insert into ostrel_ds_xref (ds_oid, ds_oid_other, cmp_oid) values (1, 2, 7)")) return Fail("ds_xref");
    for (size_t at = 0; at < rows.size(); at += 500) {
      std::string sql = "insert into ostrel_node (node_no, cmp_oid, node_name, parent_node_no, prev_node_no, "
                        "node_type_cd, expand_ind) values ";
      for (size_t i = at; i < std::min(rows.size(), at + 500); ++i) sql += (i == at ? "" : ", ") + rows[i];
      if (!exec(sql)) return Fail("ostrel_node");
    }
    if (QVSqlFailed(m_tr.Commit())) return Fail("commit");
    m_rows.SetTransObject(&m_tr);
    return true;
  }
  const std::string& Error() const { return m_error; }
  ~RepositoryStore() override { m_rows.ClearTransObject(); }

  CDOstrelNode* GetNodeRows(NODE*, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) override {
    uint64_t count = 0;
    if (m_rows.Retrieve(1, 2, count) != 0) return nullptr;
    if (QVSqlFailed(m_tr.Commit())) std::abort();
    return Opened(m_rows, rootNo, homeNo, selectedNo);
  }

 private:
  bool Fail(const std::string& why) {
    m_error = why;
    return false;
  }
  tlytest::TestRepository m_rep{tlytest::ServerKind::SQLite};
  CQVTr m_tr;
  CDOstrelNode m_rows;
  std::string m_error;
};

void Pump() {
  while (wxTheApp->Pending()) wxTheApp->Dispatch();
  wxTheApp->ProcessIdle();
}

void OpenRoot(benchmark::State& state, IOstrelTreeStore& store) {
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

void BM_OpenRootOf20000Nodes(benchmark::State& state) {
  BenchStore store;
  OpenRoot(state, store);
}
BENCHMARK(BM_OpenRootOf20000Nodes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenRootOf20000NodesFromARepository(benchmark::State& state) {
  RepositoryStore store;
  if (!store.Make()) {
    state.SkipWithError(store.Error().c_str());
    return;
  }
  OpenRoot(state, store);
}
BENCHMARK(BM_OpenRootOf20000NodesFromARepository)->Unit(benchmark::kMillisecond)->Iterations(3);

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
