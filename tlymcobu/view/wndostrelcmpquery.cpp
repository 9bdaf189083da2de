/*
 * Puts a query comparison on screen as a top view that builds one data view on its item page. The
 * top view creates, registers and selects that page while its own window is initialised, and takes
 * it down again before its own window goes. The data view gives each side's data object to that
 * side's list and reads the comparison again on idle. It passes changes, silent saves and
 * detaching on to the two-sided query pane once that pane has been made.
 */
#include "tlymcobu/view/wndostrelcmpquery.h"

#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/display/displayostrelcmpbase.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcobu/cmplist/listctrlostrelcmpquery.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/workspace/ostrelfcd.h"

// ---- the query data view ---------------------------------------------------------------------

CWndOstrelCmpQueryData::CWndOstrelCmpQueryData(COstrelCmpQueryData* cmp, CWndOstrelCmpQueryFcd* top)
    : CWndOstrelCmpDBObj(cmp, top ? top->GetCmpObjAncFcd() : nullptr), m_pCmpQuery(cmp), m_pWndTop(top) {
  SetCreateOnDemandID(CREATE_ON_DEMAND_ID);
}

CDOstrelCmpQueryData* CWndOstrelCmpQueryData::GetDoQuery(int side) const {
  return m_pCmpQuery ? m_pCmpQuery->GetDoQuery(side) : nullptr;
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpQueryData::NewList(int side) {
  return new CListCtrlOstrelCmpQueryData(this, GetDoQuery(side), uint32_t(side));
}

CHeaderCtrlCmpBase* CWndOstrelCmpQueryData::NewHeader(CListCtrlOstrelCmpDyn& list) {
  return CListCtrlOstrelCmpQueryData::NewHeader(list);
}

void CWndOstrelCmpQueryData::SetWndCmpSettings(CWndOstrelCmpSettings* wnd) {
  CWndOstrelCmpDBObj::SetWndCmpSettings(wnd);
  // The base receives a null window like any other; only a real one has a column-matching service
  // to enable.
  if (wnd) wnd->GetSvcMatchCol()->Enable(true);
}

CWndOstrelPropertyGrid* CWndOstrelCmpQueryData::CreateAdvancedGrid(CWndOstrelProperty* page) {
  auto* pane = dynamic_cast<CWndOstrelPropertyPane*>(page);
  if (!pane) return nullptr;
  COstrelCmpObjAncFcd* top = GetTop();
  // With no top facade, or one whose tree is of another type, the grid gets a null tree.
  return new CWndOstrelPropertyGridCmpAdvanced2(pane, this,
                                                dynamic_cast<COstrelCmpTree*>(top ? top->GetCmpTree() : nullptr));
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpQueryData::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridCmpQueryData(pane, this);
}

void CWndOstrelCmpQueryData::OnIdleUpdateCmdUI() {
  COstrelCmpQueryData* c = m_pCmpQuery;
  if (!c || !IsCreated() || !IsShownOnScreen()) return;
  COstrelFcd* fcd = c->GetFcd();
  if (!fcd || fcd->IsClosing()) return;
  // Tested left to right, so Refresh runs only when one is both pending and allowed; a negative
  // result leaves the counter as it was.
  if (c->IsRefreshPending() && c->AllowRefresh() && c->Refresh(0) >= 0) ++m_nIdleRefreshes;
}

void CWndOstrelCmpQueryData::OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) {
  // The display goes before the base here; the schema-object list and metadata views call the two
  // in the opposite order.
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnColVisibleChanged();
  CWndOstrelCmpDBObj::OnMainCompareEnded(wParam, lParam);
}

intptr_t CWndOstrelCmpQueryData::OnDoChange(uintptr_t wParam, intptr_t lParam) {
  CWndOstrelCmpDBObj::OnDoChange(wParam, lParam);
  if (CWndOstrelDual* dual = GetWndDualMade()) dual->OnDoRsOidChange();
  // The base's result is dropped: the answer is 0 whatever it returned.
  return 0;
}

// The base saves first, and if that fails the query pane is not asked to save at all. Either
// failure comes back as -1.
int32_t CWndOstrelCmpQueryData::SaveSilentUpdates(uint32_t flags) {
  if (CWndOstrelCmpDBObj::SaveSilentUpdates(flags) < 0) return -1;
  if (CWndOstrelDual* dual = GetWndDualMade(); dual && dual->SaveSilentUpdates(flags) < 0) return -1;
  return 0;
}

void CWndOstrelCmpQueryData::OnDetach() {
  CWndOstrelCmpDBObj::OnDetach();
  CWndOstrelDual* dual = GetWndDualMade();
  CTabCtrlOstrelLower* lower = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTabCtrlLower() : nullptr;
  // The lower tabs are cleared only while they hold this very pane for its SQL type, so a pane
  // another view has put there stays.
  if (dual && lower && lower->GetSQLTypeWnd(dual->GetSQLType()) == dual) lower->SetSQLWnd(nullptr);
}

// ---- the top view ----------------------------------------------------------------------------

CWndOstrelCmpQueryFcd::CWndOstrelCmpQueryFcd(COstrelCmpQueryFcd* fcd)
    : CWndOstrelCmpObjAncFcd(fcd), m_pQueryFcd(fcd) {}

CWndOstrelCmpQueryFcd::~CWndOstrelCmpQueryFcd() = default;

void CWndOstrelCmpQueryFcd::OnInitWnd() {
  CWndOstrelCmpObjAncFcd::OnInitWnd();
  if (!IsCreated() || !m_pQueryFcd) return;
  auto* view = new CWndOstrelCmpQueryData(m_pQueryFcd->GetCmpQueryData(), this);
  wxRect rect;
  GetTabpgRect(rect);
  // Nothing has been recorded at this point, so deleting the view undoes everything and
  // GetWndCmpMain keeps answering null.
  if (!view->CreateOnDemand(this, rect)) {
    delete view;
    return;
  }
  // Set before the page is registered and selected, so that code reached from those calls already
  // finds the view.
  m_pWndQuery = view;
  SetItemTabpg(view, 0);
  AddWndBase(view);
  Select(MAIN_VIEW::Contents);
}

CWndOstrelDualQuery* CWndOstrelCmpQueryFcd::GetWndDualQuery() const {
  return m_pWndQuery ? m_pWndQuery->GetWndDualQuery() : nullptr;
}

void CWndOstrelCmpQueryFcd::DestroyWindow() {
  if (CWndOstrelCmpQueryData* view = m_pWndQuery) {
    // Cleared first, so the getters answer null while the view is being taken down and a second
    // call finds nothing left to delete.
    m_pWndQuery = nullptr;
    if (GetIndex(view) >= 0) RemoveItem(GetIndex(view));
    view->DestroyWindow();
    delete view;
  }
  CWndOstrelCmpObjAncFcd::DestroyWindow();
}
