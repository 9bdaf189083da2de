/*
 * Puts a table's row comparison on screen: it builds a list per side over the comparison's row
 * stores and makes the main, update and advanced grids. The where-clause pane is reached through
 * the base class and kept in step: detaching, store changes and silent saves go to the base first,
 * then to the pane. The comparison and the table's window are held as plain pointers that this
 * class never deletes, and either may be null.
 */
#include "tlymcobu/view/wndostrelcmptabledata.h"

#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/view/wndostrelcmptablefcd.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/wndostreldual.h"

// The base gets the table facade out of the comparison, so a null comparison must be tested here,
// before any member exists.
CWndOstrelCmpTableData::CWndOstrelCmpTableData(COstrelCmpTableData* cmp, CWndOstrelCmpObjAncFcd* tableView)
    : CWndOstrelCmpSchObjBase(cmp, cmp ? cmp->GetTableFcd() : nullptr), m_pCmpTableData(cmp), m_pTableView(tableView) {
  SetWndTop(tableView);
  SetCreateOnDemandID(CREATE_ID);
}

CWndOstrelCmpTableData::~CWndOstrelCmpTableData() = default;

CDOstrelCmpTableData* CWndOstrelCmpTableData::GetDoData(int side) const {
  return m_pCmpTableData ? m_pCmpTableData->GetDoTableData(side) : nullptr;
}

// Null both without a window and when the page sits in a window of another kind.
CWndOstrelCmpTableFcd* CWndOstrelCmpTableData::GetWndCmpTableFcd() const {
  return dynamic_cast<CWndOstrelCmpTableFcd*>(m_pTableView);
}

CListCtrlOstrelCmpTableData* CWndOstrelCmpTableData::GetListCtrl(int side) const {
  return dynamic_cast<CListCtrlOstrelCmpTableData*>(GetList(side));
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpTableData::NewList(int side) {
  return new CListCtrlOstrelCmpTableData(this, GetDoData(side), uint32_t(side));
}

// A list of another class falls back to the base's header; the cast only gives both branches one
// pointer type.
CHeaderCtrlCmpBase* CWndOstrelCmpTableData::NewHeader(CListCtrlOstrelCmpDyn& list) {
  // Each list made its header with itself.
  auto* table = dynamic_cast<CListCtrlOstrelCmpTableData*>(&list);
  return table ? static_cast<CHeaderCtrlCmpBase*>(table->GetHeader()) : CWndOstrelCmpSchObjBase::NewHeader(list);
}

void CWndOstrelCmpTableData::OnInitWnd() {
  CWndOstrelCmpSchObjBase::OnInitWnd();
  // Without a window the where-clause pane is not asked for.
  if (!IsCreated()) return;
  // The where-clause pane exists with the view; its window comes when the
  // SQL tab first shows it.
  GetWndDualWcl();
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpTableData::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  auto* grid = new CWndOstrelPropertyGridCmpTableData(pane, this);
  // One section per side, 0 and 1; the grid takes over their ownership.
  for (int s : {0, 1}) grid->SetUpdatesSection(s, std::make_unique<COstrelSvcGridCmpUpdates>(grid, this, s));
  return grid;
}

CWndOstrelPropertyGridCmpUpd* CWndOstrelCmpTableData::CreateUpdGrid(CWndOstrelPropertyPane* pane) {
  COstrelCmpObjAncFcd* top = GetTop();
  // Without a top window the cast of null stays null, and the grid is made with no tree.
  return new CWndOstrelPropertyGridCmpUpd(pane, this, dynamic_cast<COstrelCmpTree*>(top ? top->GetCmpTree() : nullptr));
}

CWndOstrelPropertyGrid* CWndOstrelCmpTableData::CreateAdvancedGrid(CWndOstrelProperty* page) {
  auto* pane = dynamic_cast<CWndOstrelPropertyPane*>(page);
  // A page that is not a property pane gets no advanced grid.
  if (!pane) return nullptr;
  COstrelCmpObjAncFcd* top = GetTop();
  return new CWndOstrelPropertyGridCmpAdvanced2(pane, this,
                                                dynamic_cast<COstrelCmpTree*>(top ? top->GetCmpTree() : nullptr));
}

CWndOstrelPropertyGrid* CWndOstrelCmpTableData::GetWndGridCmpMain() const { return GetGridCmpMain(); }

CWndOstrelPropertyGrid* CWndOstrelCmpTableData::GetWndGridCmpUpd() const { return GetGridCmpUpdates(); }

CWndOstrelDualWhereClause* CWndOstrelCmpTableData::GetWndDualWcl() const {
  return CWndOstrelCmpSchObjBase::GetWndDualWcl();
}

bool CWndOstrelCmpTableData::GetEffectivePropertyAllowUpdate(int side) const {
  return m_pCmpTableData && m_pCmpTableData->GetEffectivePropertyAllowUpdate(side);
}

const char* CWndOstrelCmpTableData::GetScriptAsItemName(int side) const {
  return m_pCmpTableData ? m_pCmpTableData->GetScriptAsXMLItemName(side) : nullptr;
}

void CWndOstrelCmpTableData::SetWndCmpSettings(CWndOstrelCmpSettings* wnd) {
  CWndOstrelCmpSchObjBase::SetWndCmpSettings(wnd);
  // A null window goes to the base alone; column matching is left as it was, not switched off.
  if (!wnd) return;
  if (COstrelSvcCmpMatchCol* match = GetSvcMatchCol()) match->Enable(true);
}

void CWndOstrelCmpTableData::OnDetach() {
  CWndOstrelCmpSchObjBase::OnDetach();
  CWndOstrelDualWhereClause* wcl = GetWndDualWcl();
  // The application facade is asked for only while it exists, so a detach without one skips the
  // tab.
  CTabCtrlOstrelLower* lower = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTabCtrlLower() : nullptr;
  // The SQL tab shows another view's clauses from now on, or none.
  if (wcl && lower && lower->GetSQLTypeWnd(wcl->GetSQLType()) == wcl) lower->SetSQLWnd(nullptr);
}

// The base handles the change before the pane does. Its answer is dropped: the result is 0 in
// every case.
intptr_t CWndOstrelCmpTableData::OnDoChange(uintptr_t wParam, intptr_t lParam) {
  CWndOstrelCmpSchObjBase::OnDoChange(wParam, lParam);
  if (CWndOstrelDualWhereClause* wcl = GetWndDualWcl()) wcl->OnDoRsOidChange();
  return 0;
}

void CWndOstrelCmpTableData::OnNodeChanged(NODE* node) {
  // The base passes the node to the where-clause pane too.
  CWndOstrelCmpSchObjBase::OnNodeChanged(node);
}

// The base saves first, and its failure ends the save before the pane is tried. Any negative
// result becomes -1 and any other 0: a base result of 3 with a pane result of -2 gives -1. Having
// no pane counts as success.
int32_t CWndOstrelCmpTableData::SaveSilentUpdates(uint32_t flags) {
  if (CWndOstrelCmpSchObjBase::SaveSilentUpdates(flags) < 0) return -1;
  CWndOstrelDualWhereClause* wcl = GetWndDualWcl();
  return wcl && wcl->SaveSilentUpdates(flags) < 0 ? -1 : 0;
}
