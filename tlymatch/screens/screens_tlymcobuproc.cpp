// Over the sample's main window: a procedure of the sample's comparison
// opened in its own window, on its text page. The sample's databases are
// SQLite's, which keep no procedure text: each side says so.
#include <wx/frame.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "tlymatch/screens/screens.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcobu/view/wndostrelcmpproc.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace {

// What the picture made, taken down at its end.
struct tagProcTextMade {
  NODE* m_pNode = nullptr;
  std::unique_ptr<COstrelCmpProcFcd> m_pFcd;
  CWndOstrelCmpSchObjFcd* m_pView = nullptr;
  wxFrame* m_pFrame = nullptr;
} g_procText;

wxWindow* FailProcText(const char* what) {
  std::fprintf(stderr, "screens: cmpproc-text: %s\n", what);
  screens_tlymcobu::EndProcText(nullptr);
  return nullptr;
}

}  // namespace

namespace screens_tlymcobu {

wxWindow* ProcText(wxWindow* host) {
  if (!screens_tlymmn::SampleMainWindow(host)) return nullptr;
  screens_tlymmn::SampleChanged();
  std::vector<NODE*> roots;
  IOstrelTree* tree = COstrelAppFcd::Get()->GetTree();
  if (tree) tree->GetCmpRoots(roots);
  if (roots.empty() || !roots.front()->GetFcd()) return FailProcText("the sample's comparison is not open");
  NODE* root = roots.front();
  tagProcTextMade& made = g_procText;
  // A procedure of the same name on both sides, as a list would name it.
  made.m_pNode = new NODE(NODETYPE::RESULTSET);
  made.m_pNode->SetVirtual(true);
  made.m_pNode->SetNodeName("customer_total");
  for (int s : {0, 1}) {
    made.m_pNode->SetRsType(s, RSTYPE::PROC);
    made.m_pNode->SetSchemObject(s, tagSchemObject("", "", "customer_total"));
  }
  made.m_pNode->SetParentNode(root);
  made.m_pNode->AcquireFcd(root->GetFcd());
  made.m_pNode->Acquire();
  made.m_pFcd = std::make_unique<COstrelCmpProcFcd>(SYNCID::CMPPROC_FCD, COstrelAppFcd::Get());
  if (made.m_pFcd->Set(made.m_pNode, 0) != 0) return FailProcText("the procedure's facade could not be bound");
  made.m_pView = COstrelCmpProcViewKinds::CreateView(made.m_pFcd.get());
  auto* view = dynamic_cast<CWndOstrelCmpProcFcd*>(made.m_pView);
  if (!view) return FailProcText("the procedure kind opens no window");
  made.m_pFrame = new wxFrame(nullptr, wxID_ANY, "customer_total", wxPoint(40, 40), wxDefaultSize);
  made.m_pFrame->SetClientSize(made.m_pFrame->FromDIP(wxSize(900, 420)));
  view->SetCreateParent(made.m_pFrame);
  if (!view->Create()) return FailProcText("the procedure's window could not be made");
  view->SetSize(made.m_pFrame->GetClientSize());
  view->Show();
  made.m_pFrame->Show();
  CWndOstrelCmpProcText* text = view->GetWndProcText();
  if (!text || !ScreenPumpUntil([&] { return text->IsCompared() && !text->GetCmpBase()->IsActive(); }, 30000))
    return FailProcText("the procedure's text was not compared");
  return made.m_pFrame;
}

void EndProcText(wxWindow*) {
  tagProcTextMade& made = g_procText;
  if (made.m_pView) {
    made.m_pView->DestroyWindow();
    delete made.m_pView;
  }
  if (made.m_pFrame) made.m_pFrame->Destroy();
  if (made.m_pFcd) made.m_pFcd->Set(nullptr, 0);
  made.m_pFcd.reset();
  // The node's use of the root's facade goes, then the node with its last use.
  if (made.m_pNode) {
    made.m_pNode->ReleaseFcd();
    made.m_pNode->Release(0);
  }
  made = tagProcTextMade{};
  screens_tlymmn::EndSampleMainWindow(nullptr);
}

}  // namespace screens_tlymcobu
