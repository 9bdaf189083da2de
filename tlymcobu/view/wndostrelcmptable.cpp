/*
 * Gives the table metadata pages and the table list their side lists, headers and property grids.
 * CreatePanes lets the base build the panes first, then numbers the two lists and makes the grids;
 * OnShowTab makes them later if the main grid is still absent. A set m_pGridMain marks the grid
 * step as done, so it is not repeated. MakeTableGrid creates each grid's window and enters it in
 * the pane, or frees the grid on failure.
 */
#include "tlymcobu/view/wndostrelcmptable.h"

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/tabs/wndostrelproperty.h"

namespace {

// Makes the grid in the pane's page area: null (and the grid gone) when it
// cannot be.
template <class G>
G* MakeTableGrid(CWndOstrelPropertyPane* pane, G* grid) {
  // Takes over the grid it is given: after a null result the caller's own pointer is dangling, so
  // only the result tells whether the grid still exists.
  wxRect rect;
  pane->GetTabpgRect(rect);
  if (!grid->CreateOnDemand(pane, rect)) {
    delete grid;
    return nullptr;
  }
  pane->SetPageGrid(grid);
  return grid;
}

// Runs inside the constructors' base initialisers, before the window is stored, so it must cope
// with a null window itself.
COstrelCmpObjAncFcd* TableTopFcd(CWndOstrelCmpObjAncFcd* top) { return top ? top->GetCmpObjAncFcd() : nullptr; }

// Gives both lists their window ids, side 0 first.
void SetTableListIDs(CWndOstrelCmpDBObj& view, int id0) {
  // Side 0 gets id0 and side 1 gets id0 + 1; a side whose list does not exist is skipped.
  for (int s : {0, 1})
    if (CListCtrlOstrelCmpDyn* list = view.GetList(s)) list->SetId(id0 + s);
}

}  // namespace

// ---- the metadata pages ---------------------------------------------------------------------------

CWndOstrelCmpTableMetaData::CWndOstrelCmpTableMetaData(COstrelCmpSchObjMetaData* cmp, CWndOstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjMetaData(cmp, TableTopFcd(top)) {
  SetWndTop(top);
  SetCreateOnDemandID(tableview::CREATE_ID);
}

CWndOstrelCmpTableMetaData::~CWndOstrelCmpTableMetaData() = default;

CListCtrlOstrelCmpTableMetaData* CWndOstrelCmpTableMetaData::GetTableList(int side) const {
  return dynamic_cast<CListCtrlOstrelCmpTableMetaData*>(GetList(side));
}

CWndOstrelPropertyGridCmpTableMetaData* CWndOstrelCmpTableMetaData::GetGridTableMetaData() const {
  return dynamic_cast<CWndOstrelPropertyGridCmpTableMetaData*>(GetGridCmpMain());
}

bool CWndOstrelCmpTableMetaData::CreatePanes() {
  // The base call comes first because it makes the lists that are numbered next. Any failure, the
  // grid's included, fails the whole step.
  if (!CWndOstrelCmpSchObjMetaData::CreatePanes()) return false;
  SetTableListIDs(*this, GetListID0());
  return CreateMetaDataGrid();
}

CHeaderCtrlCmpBase* CWndOstrelCmpTableMetaData::NewHeader(CListCtrlOstrelCmpDyn& list) {
  // Each list made its header with its window.
  auto* table = dynamic_cast<CListCtrlOstrelCmpTableMetaData*>(&list);
  // The existing header is handed out again instead of a second one being made; a list of another
  // type gets the base's header.
  return table ? table->GetHeader() : CWndOstrelCmpSchObjMetaData::NewHeader(list);
}

bool CWndOstrelCmpTableMetaData::CreateMetaDataGrid() {
  if (m_pGridMain) return true;
  CWndOstrelPropertyPane* pane = GetPropertyPane();
  // No property pane yet is not a failure: the page comes up without a grid, and m_pGridMain stays
  // null so that OnShowTab tries again.
  if (!pane) return true;
  auto* grid = MakeTableGrid(pane, new CWndOstrelPropertyGridCmpTableMetaData(pane, this));
  if (!grid) {
    CQVMsg::Get().ProcessLastMessage("CreateMetaDataGrid", this);
    return false;
  }
  // The members are set only once the grid's window exists, so a failed attempt leaves them
  // untouched.
  m_pPane = pane;
  m_pGridMain = grid;
  SetWndPropertyGrid(0, grid);
  return true;
}

void CWndOstrelCmpTableMetaData::OnShowTab() {
  // Comes before the base call, so that the grid is already there when the base handles the
  // showing.
  if (IsCreated() && !m_pGridMain) CreateMetaDataGrid();
  CWndOstrelCmpSchObjMetaData::OnShowTab();
}

// These constants are what the window's item commands select by: ID_VIEW_COL, for instance,
// selects MAIN_VIEW::Col and so reaches this page.
const MAIN_VIEW& CWndOstrelCmpTableCol::GetMainView() const { return MAIN_VIEW::Col; }
const MAIN_VIEW& CWndOstrelCmpTablePK::GetMainView() const { return MAIN_VIEW::PK; }
const MAIN_VIEW& CWndOstrelCmpTableIndex::GetMainView() const { return MAIN_VIEW::Index; }
const MAIN_VIEW& CWndOstrelCmpTablePriv::GetMainView() const { return MAIN_VIEW::Priv; }
const MAIN_VIEW& CWndOstrelCmpTableCheck::GetMainView() const { return MAIN_VIEW::CheckConstraint; }
const MAIN_VIEW& CWndOstrelCmpTableTrigger::GetMainView() const { return MAIN_VIEW::Trigger; }

// ---- the table list -------------------------------------------------------------------------------

CWndOstrelCmpTableLs::CWndOstrelCmpTableLs(COstrelCmpSchObjLs* cmp, CWndOstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjLs(cmp, TableTopFcd(top)) {
  SetWndTop(top);
  SetCreateOnDemandID(tableview::CREATE_ID);
}

CWndOstrelCmpTableLs::~CWndOstrelCmpTableLs() = default;

CListCtrlOstrelCmpSchObjLs* CWndOstrelCmpTableLs::GetListCtrl(int side) const { return GetTableLs(side); }

CListCtrlOstrelCmpTableLs* CWndOstrelCmpTableLs::GetTableLs(int side) const {
  return dynamic_cast<CListCtrlOstrelCmpTableLs*>(GetList(side));
}

CWndOstrelPropertyGridCmpTableLs* CWndOstrelCmpTableLs::GetGridTableLs() const {
  return dynamic_cast<CWndOstrelPropertyGridCmpTableLs*>(GetGridCmpMain());
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpTableLs::NewList(int side) {
  COstrelCmpSchObjLs* ls = GetCmpSchObjLs();
  return new CListCtrlOstrelCmpTableLs(this, ls ? ls->GetDoCmpSchObjLs(side) : nullptr, uint32_t(side));
}

CHeaderCtrlCmpBase* CWndOstrelCmpTableLs::NewHeader(CListCtrlOstrelCmpDyn& list) {
  auto* table = dynamic_cast<CListCtrlOstrelCmpTableLs*>(&list);
  return table ? table->GetHeader() : CWndOstrelCmpSchObjLs::NewHeader(list);
}

bool CWndOstrelCmpTableLs::CreatePanes() {
  if (!CWndOstrelCmpSchObjLs::CreatePanes()) return false;
  SetTableListIDs(*this, ID_LIST0);
  return CreateListGrids();
}

bool CWndOstrelCmpTableLs::CreateListGrids() {
  if (m_pGridMain) return true;
  CWndOstrelPropertyPane* pane = GetPropertyPane();
  COstrelCmpSchObjLs* ls = GetCmpSchObjLs();
  // The comparison is needed as well as the pane, since it decides about the filters and the
  // update grid. Lacking either, the step counts as done and OnShowTab can repeat it.
  if (!pane || !ls) return true;
  auto* grid = new CWndOstrelPropertyGridCmpTableLs(pane, this);
  // A list of new objects shows what its main list found: nothing to filter.
  if (!ls->IsVirtualNew()) grid->CreateFilters();
  // On failure the helper has already deleted the grid, so it must not be touched on this path.
  if (!MakeTableGrid(pane, grid)) {
    CQVMsg::Get().ProcessLastMessage("CreateListGrids", this);
    return false;
  }
  m_pPane = pane;
  m_pGridMain = grid;
  SetWndPropertyGrid(0, grid);
  // The update grid goes over the top view's comparison tree.
  COstrelCmpObjAncFcd* fcd = GetTop();
  // The tree is null without a top facade, or when the facade's tree is of another type; the
  // update grid is made with that null all the same.
  auto* tree = dynamic_cast<COstrelCmpTree*>(fcd ? fcd->GetCmpTree() : nullptr);
  // Slot 0 holds the main grid, 1 the update grid and 4 the advanced grid. The last two are
  // optional: if one cannot be made, its member and slot are not set and the step still succeeds.
  if (ls->IsMain())
    if (auto* upd = MakeTableGrid(pane, new CWndOstrelPropertyGridCmpUpd(pane, this, tree))) {
      m_pGridUpd = upd;
      SetWndPropertyGrid(1, upd);
    }
  if (auto* adv = dynamic_cast<CWndOstrelPropertyGridCmpAdvanced*>(CreateAdvancedGrid(pane)))
    if (MakeTableGrid(pane, adv)) {
      m_pGridAdvanced = adv;
      SetWndPropertyGrid(4, adv);
    }
  // Reached with the main grid in place, so a message left by an optional grid is processed here
  // without turning the result into a failure.
  CQVMsg::Get().ProcessLastMessage("CreateListGrids", this);
  return true;
}

void CWndOstrelCmpTableLs::OnShowTab() {
  // A set main grid stops the retry, so an optional grid that failed beside it is not attempted
  // again on a later showing.
  if (IsCreated() && !m_pGridMain) CreateListGrids();
  CWndOstrelCmpSchObjLs::OnShowTab();
}
