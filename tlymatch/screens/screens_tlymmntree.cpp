// Makers of the application core's windows: the workspace tree with a
// comparison root opened on the rows a new pair's repository holds, and the
// whole main window around it.
#include <wx/panel.h>

#include "tlymatch/resources/mainframeres.h"
#include "tlymatch/screens/screens.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/mainframe/mainframeparts.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treerow.h"
#include "tlymmn/tree/treestore.h"
#include "tlymrdo/tables/ostrelnode.h"

namespace {

// The sample's stored tree: the folders every new pair gets and a few
// comparisons below them; nothing is written.
class SampleStore : public IOstrelTreeStore {
 public:
  SampleStore() {
    Add(1, -1, -1, NODETYPE::COMPARISON_ROOT, "root");
    Add(2, 1, -1, NODETYPE::COMPARISON_FOLDER, "Tables", true);
    Add(3, 2, -1, NODETYPE::COMPARISON_FOLDER, "Customers");
    Add(4, 2, 3, NODETYPE::COMPARISON_FOLDER, "Orders");
    Add(5, 1, 2, NODETYPE::COMPARISON_FOLDER, "Views");
    Add(6, 1, 5, NODETYPE::COMPARISON_FOLDER, "My Comparisons", true);
    Add(7, 6, -1, NODETYPE::COMPARISON_FOLDER, "Nightly");
  }
  CDOstrelNode* GetNodeRows(NODE*, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) override {
    rootNo = 1;
    homeNo = -1;
    selectedNo = 4;
    return &m_rows;
  }
  int32_t AddFolder(NODE*, const std::string&, int32_t, int32_t, int32_t*) override { return -1; }
  int32_t MoveNode(NODE*, int32_t, int32_t, int32_t) override { return -1; }
  int32_t UpdateExpandInd(NODE*, int32_t, bool) override { return 0; }
  int32_t UpdateSelectedNode(NODE*, int32_t) override { return 0; }

 private:
  void Add(int32_t no, int32_t parent, int32_t prev, const NODETYPE& type, const char* name, bool expand = false) {
    AddTreeRow(m_rows, no, parent, prev, type, name, expand);
  }
  CDOstrelNode m_rows;
};

}  // namespace

namespace screens_tlymmn {

namespace {

// The sample's workspace in a tree: its two comparison roots, the first open.
void FillSampleWorkspace(CTreeCtrlOstrel* tree) {
  static SampleStore store;
  tree->SetStore(&store);
  NODE ws(NODETYPE::WORKSPACE);
  ws.SetNodeName("Workspace");
  tree->AddWorkSpace(ws);
  NODE root(NODETYPE::COMPARISON_ROOT);
  root.SetNodeName("sales.db : sales_copy.db");
  NODE* open = tree->AddComparison(root);
  NODE other(NODETYPE::COMPARISON_ROOT);
  other.SetNodeName("crm (PostgreSQL) : crm (MariaDB)");
  tree->AddComparison(other);
  tree->OpenCmpRoot(open, true);
  // No workspace list here to say the root was left expanded.
  tree->Expand(CTreeCtrlOstrel::ItemOf(open));
}

}  // namespace

wxWindow* WorkspaceTree(wxWindow* host) {
  auto* tree = new CTreeCtrlOstrel(host);
  tree->SetSize(host->FromDIP(wxSize(260, 300)));
  FillSampleWorkspace(tree);
  return tree;
}

wxWindow* MainWindow(wxWindow*) {
  tlyapp::RegisterMainFrameResources();
  CMainFrameViewOstrel* view = nullptr;
  auto* frame = new CMainFrame(
      [&view](CMainFrame& f) -> IMainFrameView* {
        view = new CMainFrameViewOstrel;
        return view->Create(&f, wxID_ANY) ? view : nullptr;
      },
      [](CMainFrame& f) -> IFrameStatusBar* {
        auto* bar = new CMainFrameStatusBar(f);
        return bar->Create(&f, wxID_ANY) ? bar : nullptr;
      });
  if (!frame->LoadFrame()) {
    frame->Destroy();
    return nullptr;
  }
  frame->SetSize(frame->FromDIP(wxSize(1000, 640)));
  FillSampleWorkspace(view->GetTreeCtrl());
  frame->SetRepositoryPanes();
  return frame;
}

}  // namespace screens_tlymmn
