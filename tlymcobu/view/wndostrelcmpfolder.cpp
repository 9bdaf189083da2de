#include "tlymcobu/view/wndostrelcmpfolder.h"

#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "tlymmn/tabs/wndostrelproperty.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcob/compare/ostrelcmpdatatype.h"
#include "tlymcob/compare/ostrelcmpfolder.h"
#include "tlymcob/retrieve/dostrelcmpdatatype.h"
#include "tlymcob/retrieve/dostrelcmpfolder.h"
#include "tlymcobu/cmplist/listctrlostrelcmpfolder.h"
#include "tlymcobu/cmplist/listctrlostrelcmpsysobj.h"
#include "tlymcobu/cmplist/schobjtree.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcom/vocab/mainview.h"


// ---- the folder view ---------------------------------------------------------------------------

CWndOstrelCmpFolder::CWndOstrelCmpFolder(COstrelCmpFolder* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjBase(cmp, top), m_pCmpFolder(cmp) {}

CWndOstrelCmpFolder::~CWndOstrelCmpFolder() { ReleaseTreeGrids(); }

const MAIN_VIEW& CWndOstrelCmpFolder::GetMainView() const { return MAIN_VIEW::Contents; }

CListCtrlOstrelCmpFolder* CWndOstrelCmpFolder::GetListFolder(int side) const {
  return dynamic_cast<CListCtrlOstrelCmpFolder*>(GetList(side));
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpFolder::NewList(int side) {
  CDOstrelCmpFolder* store = m_pCmpFolder ? m_pCmpFolder->GetDoCmpFolder(side) : nullptr;
  return store ? new CListCtrlOstrelCmpFolder(this, store, uint32_t(side)) : nullptr;
}

CHeaderCtrlCmpBase* CWndOstrelCmpFolder::NewHeader(CListCtrlOstrelCmpDyn& list) {
  // The folder list made its own header with its window.
  auto* folder = dynamic_cast<CListCtrlOstrelCmpFolder*>(&list);
  return folder ? static_cast<CHeaderCtrlCmpBase*>(folder->GetHeader()) : CWndOstrelCmpSchObjBase::NewHeader(list);
}

CWndOstrelCmpTree* CWndOstrelCmpFolder::GetWndTreeOfTop() const {
  CWndOstrelCmpObjAncFcd* top = GetWndTop() ? GetWndTop() : GetWndCmpDBObjFcd();
  return top ? top->GetWndCmpTree() : nullptr;
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpFolder::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridCmpFolder(pane, this);
}

bool CWndOstrelCmpFolder::CreateGrids() {
  if (m_pGridMain) return true;
  CWndOstrelPropertyPane* pane = GetPropertyPane();
  if (!pane || !m_pCmpDyn) return false;
  CWndOstrelPropertyGridCmpMain* grid = CreateInPane(pane, CreateMainGrid(pane));
  if (!grid) return false;
  m_pPane = pane;
  m_pGridMain = grid;
  SetWndPropertyGrid(0, grid);
  pane->SetPageGrid(grid);
  COstrelCmpObjAncFcd* top = GetTop();
  auto* tree = dynamic_cast<COstrelCmpTree*>(top ? top->GetCmpTree() : nullptr);
  if (auto* upd = CreateInPane(pane, new CWndOstrelPropertyGridCmpUpd(pane, this, tree))) {
    m_pGridUpd = upd;
    SetWndPropertyGrid(1, upd);
    pane->SetPageGrid(upd);
  }
  if (auto* advanced = CreateInPane(pane, dynamic_cast<CWndOstrelPropertyGridCmpAdvanced*>(CreateAdvancedGrid(pane)))) {
    m_pGridAdvanced = advanced;
    SetWndPropertyGrid(4, advanced);
    pane->SetPageGrid(advanced);
  }
  // The comparison tree synchronizes from the folder's update settings.
  if (CWndOstrelCmpTree* treeView = GetWndTreeOfTop()) {
    treeView->SetWndGridCmpUpd(m_pGridUpd.get());
    treeView->SetWndGridCmpAdv(GetWndGridCmpAdvanced());
  }
  CQVMsg::Get().ProcessLastMessage("CreateGrids", this);
  return true;
}

CWndOstrelPropertyGrid* CWndOstrelCmpFolder::CreateAdvancedGrid(CWndOstrelProperty* page) {
  auto* pane = dynamic_cast<CWndOstrelPropertyPane*>(page);
  if (!pane) return nullptr;
  COstrelCmpObjAncFcd* top = GetTop();
  return new CWndOstrelPropertyGridCmpAdvanced2(pane, this,
                                                dynamic_cast<COstrelCmpTree*>(top ? top->GetCmpTree() : nullptr));
}

void CWndOstrelCmpFolder::ReleaseTreeGrids() {
  CWndOstrelCmpTree* treeView = GetWndTreeOfTop();
  if (!treeView) return;
  if (m_pGridUpd && treeView->GetWndGridCmpUpd() == m_pGridUpd.get()) treeView->SetWndGridCmpUpd(nullptr);
  if (m_pGridAdvanced && treeView->GetWndGridCmpAdv() == m_pGridAdvanced.get()) treeView->SetWndGridCmpAdv(nullptr);
}

void CWndOstrelCmpFolder::OnDetach() {
  ReleaseTreeGrids();
  CWndOstrelCmpSchObjBase::OnDetach();
}

void CWndOstrelCmpFolder::DestroyWindow() {
  ReleaseTreeGrids();
  CWndOstrelCmpSchObjBase::DestroyWindow();
}

void CWndOstrelCmpFolder::SelectedNodes(int side, std::vector<NODE*>& nodes) const {
  nodes.clear();
  if (CListCtrlOstrelCmpFolder* list = GetListFolder(side)) list->GetSelectedNodes(nodes);
}

void CWndOstrelCmpFolder::OnAddToTree() {
  CTreeCtrlOstrel* tree = schobjui::Tree();
  if (!tree || !OnUpdateAddToTree()) return;
  std::vector<NODE*> nodes[2];
  for (int s : {0, 1}) SelectedNodes(s, nodes[s]);
  const std::vector<NODE*>& add = nodes[0].empty() && !nodes[1].empty() ? nodes[1] : nodes[0];
  if (add.empty()) return;
  CQVAppSite::SetBusy(true, 1);
  tree->AddToTree(add);
  CQVAppSite::SetBusy(false, 1);
}

bool CWndOstrelCmpFolder::OnUpdateAddToTree() const {
  CListCtrlOstrelCmpFolder* list = GetListFolder(0);
  if (!list || !list->IsAddToTreeTarget()) return false;
  std::vector<NODE*> nodes[2];
  for (int s : {0, 1}) SelectedNodes(s, nodes[s]);
  if (nodes[0].empty() != nodes[1].empty()) return true;
  // Both sides: only when they name the same nodes, in the same order.
  return !nodes[0].empty() && nodes[0] == nodes[1];
}

bool CWndOstrelCmpFolder::OnCmd(int id) {
  if (id == ID_ADD_TO_TREE) {
    OnAddToTree();
    return true;
  }
  return CWndOstrelCmpSchObjBase::OnCmd(id);
}

bool CWndOstrelCmpFolder::OnUpdateCmd(int id) const {
  if (id == ID_ADD_TO_TREE) return OnUpdateAddToTree();
  return CWndOstrelCmpSchObjBase::OnUpdateCmd(id);
}

// ---- the system-object view --------------------------------------------------------------------

CWndOstrelCmpSysObj::CWndOstrelCmpSysObj(COstrelCmpSysObj* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpDBObj(cmp, top), m_pCmpSysObj(cmp) {}

// ---- the data-type view ------------------------------------------------------------------------

CWndOstrelTlymatchtype::CWndOstrelTlymatchtype(COstrelCmpDatatype* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSysObj(cmp, top), m_pCmpDatatype(cmp) {}

const MAIN_VIEW& CWndOstrelTlymatchtype::GetMainView() const { return MAIN_VIEW::DataType; }

CListCtrlOstrelTlymatchtype* CWndOstrelTlymatchtype::GetListDatatype(int side) const {
  return dynamic_cast<CListCtrlOstrelTlymatchtype*>(GetList(side));
}

CListCtrlOstrelCmpDyn* CWndOstrelTlymatchtype::NewList(int side) {
  CDOstrelCmpDatatype* store = m_pCmpDatatype ? m_pCmpDatatype->GetDoCmpDatatype(side) : nullptr;
  return store ? new CListCtrlOstrelTlymatchtype(this, store, uint32_t(side)) : nullptr;
}

CHeaderCtrlCmpBase* CWndOstrelTlymatchtype::NewHeader(CListCtrlOstrelCmpDyn& list) {
  auto* types = dynamic_cast<CListCtrlOstrelTlymatchtype*>(&list);
  return types ? static_cast<CHeaderCtrlCmpBase*>(types->GetHeader()) : CWndOstrelCmpSysObj::NewHeader(list);
}

void CWndOstrelTlymatchtype::OnPostRetrieve(NODE* node) {
  CWndOstrelCmpSysObj::OnPostRetrieve(node);
  for (int s : {0, 1})
    if (CListCtrlOstrelTlymatchtype* list = GetListDatatype(s)) list->OnSetUpDo();
}

void CWndOstrelTlymatchtype::OnIdleUpdateCmdUI() {
  CWndOstrelCmpSysObj::OnIdleUpdateCmdUI();
  for (int s : {0, 1})
    if (CListCtrlOstrelTlymatchtype* list = GetListDatatype(s); list && list->IsTipsPending()) list->OnSetUpDo();
}

CWndOstrelPropertyGridCmpMain* CWndOstrelTlymatchtype::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridTlymatchtype(pane, this);
}

bool CWndOstrelTlymatchtype::CreateGrids() {
  if (m_pGridMain) return true;
  CWndOstrelPropertyPane* pane = GetPropertyPane();
  if (!pane || !m_pCmpDyn) return false;
  CWndOstrelPropertyGridCmpMain* grid = CreateInPane(pane, CreateMainGrid(pane));
  if (!grid) return false;
  m_pPane = pane;
  m_pGridMain = grid;
  SetWndPropertyGrid(0, grid);
  pane->SetPageGrid(grid);
  CQVMsg::Get().ProcessLastMessage("CreateGrids", this);
  return true;
}
