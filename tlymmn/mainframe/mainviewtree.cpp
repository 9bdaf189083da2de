/*
 * Builds a panel filled by the workspace tree and offers it to the application through the
 * CTreeCtrlOstrelWs wrapper. The wrapper refers to the tree, so the tree is created first. Quit
 * and the destructor both withdraw the panel from the application facade, but only while it is
 * still the registered window.
 */
#include "tlymmn/mainframe/mainviewtree.h"

#include <wx/sizer.h>

#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tree/cmproottreestore.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"

CMainViewTree::CMainViewTree(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
  m_pTree = new CTreeCtrlOstrel(this);
  m_pStore = std::make_unique<COstrelCmpRootTreeStore>();
  m_pTree->SetStore(m_pStore.get());
  m_pWs = std::make_unique<CTreeCtrlOstrelWs>(*m_pTree);
  // Expanding a closed root opens it through the application.
  m_pTree->SetOpenCmpRootHandler([](NODE* root) {
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OpenCmpRoot(root, 1);
  });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pTree, 1, wxEXPAND);
  SetSizer(sizer);
}

CMainViewTree::~CMainViewTree() {
  if (COstrelAppFcd::Exists() && COstrelAppFcd::Get()->GetWnd() == this) COstrelAppFcd::Get()->SetWnd(nullptr);
}

IOstrelTree* CMainViewTree::GetFacadeTree() const { return m_pWs.get(); }

plt::WindowId CMainViewTree::GetTreeWnd() const { return m_pTree ? m_pTree->GetSafeHwnd() : 0; }

void CMainViewTree::RefreshItem(NODE* node) {
  if (m_pWs && node) m_pWs->RefreshItem(node);
}

// A second call returns at once, so the handler runs at most once, and the facade has let go of
// this window before that.
void CMainViewTree::Quit(int32_t exitCode) {
  if (m_bQuit) return;
  m_bQuit = true;
  if (COstrelAppFcd::Exists() && COstrelAppFcd::Get()->GetWnd() == this) COstrelAppFcd::Get()->SetWnd(nullptr);
  if (m_fnQuit) m_fnQuit(exitCode);
}
