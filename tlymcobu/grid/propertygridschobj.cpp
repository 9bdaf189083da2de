/*
 * Puts the schema-object sections into their property grids and passes window events on to them. A
 * grid for one object holds the object rows, a metadata grid over a list's items holds the Many
 * choices instead, and a list grid drives one pattern filter per side. Sections are set up in
 * OnInitWnd, once the grid window can be the parent of their boxes, and are refreshed on a change
 * of comparison or when idle with an update pending. Combo events are sorted by control id to a
 * side and a handler, and ids that match nothing are skipped to other handlers.
 */
#include "tlymcobu/grid/propertygridschobj.h"

#include <wx/event.h>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymmn/workspace/ostrelfcd.h"

// ---- grids of one compared object -----------------------------------------------------------------

CWndOstrelPropertyGridCmpMainSchObj::CWndOstrelPropertyGridCmpMainSchObj(CWndOstrelPropertyPane* pane,
                                                                         CWndOstrelCmpBase* view)
    : CWndOstrelPropertyGridCmpMain(pane, view), m_pSchObjView(view) {}

CWndOstrelPropertyGridCmpMainSchObj::~CWndOstrelPropertyGridCmpMainSchObj() = default;

// Switching on twice keeps the section that exists. OnInitWnd hands out the categories, so a
// section made after it has NONE on both sides and its UpdateInfo adds no rows.
void CWndOstrelPropertyGridCmpMainSchObj::SetSchObjSection(bool on) {
  if (on && !m_pSchObj)
    m_pSchObj = std::make_unique<COstrelSvcGridSchObj>(m_pSchObjView ? m_pSchObjView->GetCmpBase() : nullptr,
                                                       m_pSchObjView, this);
  else if (!on)
    m_pSchObj.reset();
}

void CWndOstrelPropertyGridCmpMainSchObj::OnInitWnd() {
  CWndOstrelPropertyGridCmpMain::OnInitWnd();
  if (!m_pSchObj) return;
  // The section names and shows them once it knows the objects.
  const CatOption hidden{CatOption::CATF_HIDE, FORMAT_OBJECT};
  // The categories must be set before UpdateInfo, which passes over a side without one. They start
  // hidden, and a side stays so until it has a data object.
  for (int s : {0, 1}) m_pSchObj->SetCategory(s, AddCategory(IOstrelGridConst::CATEGORY_NA, 0u, hidden));
  m_pSchObj->UpdateInfo();
}

void CWndOstrelPropertyGridCmpMainSchObj::OnCmprnsOidChange() {
  if (m_pSchObj) m_pSchObj->UpdateInfo();
}

// Carries out an update that was only marked as pending, after the base's own idle work.
void CWndOstrelPropertyGridCmpMainSchObj::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGridCmpMain::OnIdleUpdateUI(flags);
  if (m_pSchObj && m_pSchObj->IsPendingUpdateInfo()) m_pSchObj->UpdateInfo();
}

// ---- metadata grids -----------------------------------------------------------------------------

CWndOstrelPropertyGridCmpMainSchObjMD::CWndOstrelPropertyGridCmpMainSchObjMD(CWndOstrelPropertyPane* pane,
                                                                             CWndOstrelCmpBase* view)
    : CWndOstrelPropertyGridCmpMainSchObj(pane, view),
      m_pCmpMD(view ? dynamic_cast<COstrelCmpSchObjMetaData*>(view->GetCmpBase()) : nullptr) {
  // One object: its rows; the items of a list: the choices among them.
  if (m_pCmpMD && m_pCmpMD->IsManyFilterApplicable())
    m_pMany = std::make_unique<COstrelSvcGridManyFilter>(view, this);
  else
    SetSchObjSection(true);
}

CWndOstrelPropertyGridCmpMainSchObjMD::~CWndOstrelPropertyGridCmpMainSchObjMD() = default;

// OnInitWnd returns nothing, so it reports a failed box through m_bManyFailed, which turns the
// result into false here.
bool CWndOstrelPropertyGridCmpMainSchObjMD::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  if (!CWndOstrelPropertyGridCmpMainSchObj::CreateOnDemand(parent, rect)) return false;
  return !m_bManyFailed;
}

void CWndOstrelPropertyGridCmpMainSchObjMD::OnInitWnd() {
  CWndOstrelPropertyGridCmpMainSchObj::OnInitWnd();
  if (!m_pMany) return;
  // After a failure no handler is bound and no stored value is shown.
  if (!m_pMany->Create()) {
    m_bManyFailed = true;
    return;
  }
  Bind(wxEVT_COMBOBOX, &CWndOstrelPropertyGridCmpMainSchObjMD::OnCombo, this);
  m_pMany->OnCmprnsOidChange();
  Recalc(0, 0, true);
}

void CWndOstrelPropertyGridCmpMainSchObjMD::OnCombo(wxCommandEvent& event) {
  switch (event.GetId()) {
    case COstrelSvcGridManyFilter::ID_NEW0: OnManyNewChange(0); break;
    case COstrelSvcGridManyFilter::ID_NEW1: OnManyNewChange(1); break;
    case COstrelSvcGridManyFilter::ID_DIF: OnManySameDifChange(0); break;
    case COstrelSvcGridManyFilter::ID_SAME: OnManySameDifChange(1); break;
    // Skip lets the event travel on to other handlers, which matters for boxes that are not part
    // of the Many section.
    default: event.Skip(); break;
  }
}

// Returns -1 when there is no comparison or box, otherwise the comparison's result if it is not
// negative. Index 0 is Yes; No at 1 and no selection at -1 are both passed as false.
int32_t CWndOstrelPropertyGridCmpMainSchObjMD::OnManyNewChange(int side) {
  CQVComboBoxGrid* box = m_pMany ? m_pMany->GetNewBox(side) : nullptr;
  if (!m_pCmpMD || !box) return -1;
  const int32_t rc = m_pCmpMD->UpdatePropertiesManyNewInd(side, box->GetSelection() == COstrelSvcGridManyFilter::INDEX_YES);
  if (rc >= 0) return rc;
  // The box shows what is stored, not the choice that was refused.
  m_pMany->ShowStored();
  return CQVMsg::Get().ProcessLastMessage("OnManyNewChange", nullptr);
}

// Works like OnManyNewChange, with kind 0 for the different items and 1 for the same ones; a
// refused choice is likewise put back before the message is handled.
int32_t CWndOstrelPropertyGridCmpMainSchObjMD::OnManySameDifChange(int kind) {
  CQVComboBoxGrid* box = m_pMany ? m_pMany->GetSameDifBox(kind) : nullptr;
  if (!m_pCmpMD || !box) return -1;
  const int32_t rc =
      m_pCmpMD->UpdatePropertiesManySameDifInd(kind, box->GetSelection() == COstrelSvcGridManyFilter::INDEX_YES);
  if (rc >= 0) return rc;
  m_pMany->ShowStored();
  return CQVMsg::Get().ProcessLastMessage("OnManySameDifChange", nullptr);
}

// The constructor makes either the object rows or the Many section, so each call checks for its
// own part.
void CWndOstrelPropertyGridCmpMainSchObjMD::OnCmprnsOidChange() {
  CWndOstrelPropertyGridCmpMainSchObj::OnCmprnsOidChange();
  if (m_pMany) m_pMany->OnCmprnsOidChange();
}

long CWndOstrelPropertyGridCmpMainSchObjMD::OnTaskBegin() {
  OnMainCompareStarted();
  return 0;
}

long CWndOstrelPropertyGridCmpMainSchObjMD::OnTaskEnd() {
  OnMainCompareEnded();
  // No task result is looked at, so the choices can be used again however the comparison ended.
  if (m_pMany) m_pMany->EnableRows(true);
  return 0;
}

// ---- grids of an object list --------------------------------------------------------------------

CWndOstrelPropertyGridCmpSchObjLs::CWndOstrelPropertyGridCmpSchObjLs(CWndOstrelPropertyPane* pane,
                                                                     CWndOstrelCmpBase* view)
    : CWndOstrelPropertyGridCmpMain(pane, view), m_pLsView(view) {}

CWndOstrelPropertyGridCmpSchObjLs::~CWndOstrelPropertyGridCmpSchObjLs() = default;

bool CWndOstrelPropertyGridCmpSchObjLs::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  // A second call leaves the existing window, with its rows and boxes, as it is.
  if (IsCreated()) return true;
  // The boxes are child windows: wxCLIP_CHILDREN keeps the grid from painting over them and
  // wxTAB_TRAVERSAL lets the Tab key move between them.
  if (!CQVWndPropertyGrid::Create(parent, GetCreateOnDemandID(), rect.GetPosition(), rect.GetSize(),
                                  wxCLIP_CHILDREN | wxVSCROLL | wxTAB_TRAVERSAL))
    return false;
  SetLabel("MXQVWnd");
  return true;
}

void CWndOstrelPropertyGridCmpSchObjLs::OnInitWnd() {
  CWndOstrelPropertyGridCmpMain::OnInitWnd();
  MapEditEnd();
  Bind(wxEVT_COMBOBOX, &CWndOstrelPropertyGridCmpSchObjLs::OnCombo, this);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnRefresh(); }, ID_REFRESH);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateFileRefresh()); }, ID_REFRESH);
  // Either side may have no filter. Each UpdateInfo adds rows, so the layout is worked out once,
  // after both.
  for (COstrelSvcGridSchObjLsFilter* f : m_pFilter)
    if (f) f->UpdateInfo();
  Recalc(0, 0, true);
}

void CWndOstrelPropertyGridCmpSchObjLs::OnCombo(wxCommandEvent& event) {
  const int id = event.GetId();
  // The ids alternate between the sides from 111 on: 114 gives 3, whose low bit is 1, so it is
  // side 1's schema box. The value is used only for ids 111 to 116.
  const int side = (id - COstrelSvcGridSchObjLsFilter::ID_CATALOG0) & 1;
  COstrelSvcGridSchObjLsFilter* f = id >= 111 && id <= 116 ? m_pFilter[side] : nullptr;
  if (!f) {
    event.Skip();
    return;
  }
  if (id <= 112) f->OnCatalogChange();
  else if (id <= 114) f->OnSchemaChange();
  else f->OnNameChange();
}

void CWndOstrelPropertyGridCmpSchObjLs::OnDoChange() {
  CWndOstrelPropertyGridCmpMain::OnDoChange();
  for (COstrelSvcGridSchObjLsFilter* f : m_pFilter)
    if (f) f->UpdateInfo();
  Recalc(0, 0, true);
  // Refresh only marks the window for painting; Update paints it at once.
  Refresh();
  Update();
}

void CWndOstrelPropertyGridCmpSchObjLs::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGridCmpMain::OnIdleUpdateUI(flags);
  // Idle calls come often, so the layout is worked out again only if a filter was really rebuilt.
  bool rebuilt = false;
  for (COstrelSvcGridSchObjLsFilter* f : m_pFilter)
    if (f && f->IsPendingUpdateInfo()) {
      f->UpdateInfo();
      rebuilt = true;
    }
  if (rebuilt) Recalc(0, 0, true);
}

// Text over the limit ends the call before anything is stored, and the box keeps it. Otherwise the
// filter that owns the box stores it and answers 0; a window neither filter knows, for which both
// answer -1, goes to the base.
long CWndOstrelPropertyGridCmpSchObjLs::OnEditEnd(wxWindow* combo, int key) {
  if (!combo) return 0;
  for (COstrelSvcGridSchObjLsFilter* f : m_pFilter)
    if (f && !f->IsAcceptable(combo)) return 0;
  for (COstrelSvcGridSchObjLsFilter* f : m_pFilter)
    if (f && f->OnEditEnd(combo) == 0) return 0;
  return CWndOstrelPropertyGridCmpMain::OnEditEnd(combo, key);
}

// OnRefresh takes its pool lists from the COstrelFcd, so the command is disabled without one, and
// also while IsSetActive holds.
bool CWndOstrelPropertyGridCmpSchObjLs::OnUpdateFileRefresh() const {
  COstrelCmpBase* cmp = GetCmpBase();
  return cmp && cmp->GetFcd() && !cmp->IsSetActive();
}

// The pool lists are read again before UpdateInfo, which fills the boxes from them and then
// selects the stored pattern. Only the kinds of list the source supports are refreshed. A side
// without a source or pool list still gets its UpdateInfo.
void CWndOstrelPropertyGridCmpSchObjLs::OnRefresh() {
  COstrelCmpBase* cmp = GetCmpBase();
  COstrelFcd* fcd = cmp ? cmp->GetFcd() : nullptr;
  for (int s : {0, 1}) {
    COstrelSvcGridSchObjLsFilter* f = m_pFilter[s];
    if (!f || !fcd) continue;
    CQVTr* tr = fcd->GetTr(s);
    COstrelDsPoolList* pool = fcd->GetDsPoolList(s);
    if (tr && pool) {
      if (tr->IsObjectCatSupported()) pool->RefreshCatalogs();
      if (tr->IsSchemaNameSupported()) pool->RefreshSchemas();
    }
    f->UpdateInfo();
  }
  Recalc(0, 0, true);
}

// ---- the table-list grid ------------------------------------------------------------------------

int CWndOstrelPropertyGridCmpTableLs::OnTableTypeChange(int id) {
  // The two sides' type ids never overlap, so at most one filter claims the id; its side is the
  // result, and -1 means neither did.
  for (int s : {0, 1})
    if (COstrelSvcGridTableLsFilter* f = GetOwnedFilter(s); f && f->OnTableTypeChange(id)) return s;
  return -1;
}

void CWndOstrelPropertyGridCmpTableLs::OnCombo(wxCommandEvent& event) {
  // Type ids lie outside 111 to 116, so the base would only skip them; the ids that no type box
  // claims are left to it.
  if (OnTableTypeChange(event.GetId()) >= 0) return;
  CWndOstrelPropertyGridCmpSchObjLs::OnCombo(event);
}
