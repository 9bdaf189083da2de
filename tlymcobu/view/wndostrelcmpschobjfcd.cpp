/*
 * Runs a schema-object comparison window around one data page, built by a maker that is set
 * beforehand, and turns the item-page menu commands into tab selections. Once the base window
 * exists, the commands are bound, the maker is called, and its page is created inside the window,
 * placed at index 0 and selected. DestroyWindow takes that page out again before the base closes.
 * The kinds part picks the window class from the facade's dynamic type, gives it a default maker
 * where one is needed, and puts the window constructor into the table and table-list kinds.
 */
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"

#include <wx/event.h>

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcobu/view/wndostrelcmptablefcd.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/kind/syncid.h"

CWndOstrelCmpSchObjFcd::CWndOstrelCmpSchObjFcd(COstrelCmpSchObjFcd* fcd)
    : CWndOstrelCmpObjAncFcd(fcd), m_pSchObjFcd(fcd) {}

CWndOstrelCmpSchObjFcd::~CWndOstrelCmpSchObjFcd() = default;

void CWndOstrelCmpSchObjFcd::OnInitWnd() {
  CWndOstrelCmpObjAncFcd::OnInitWnd();
  // The base may have failed to create the window; then there is nothing to bind to and no parent
  // for a page.
  if (!IsCreated()) return;
  BindItemCommands();
  // A missing maker and a maker that returns null end the same way: the window stays open without
  // a data page, its commands already bound.
  m_pDataPage = m_fnDataPage ? m_fnDataPage(this) : nullptr;
  if (!m_pDataPage) return;
  wxRect rect;
  GetTabpgRect(rect);
  if (!m_pDataPage->CreateOnDemand(this, rect)) {
    // The window owns the page from the maker on, so a page that cannot be created is freed here,
    // and the cleared member keeps GetDataPage and DestroyWindow off it.
    delete m_pDataPage;
    m_pDataPage = nullptr;
    return;
  }
  // The data page is the one shown first.
  SetItemTabpg(m_pDataPage, 0);
  AddWndBase(m_pDataPage);
  Select(m_pDataPage->GetItemType());
}

void CWndOstrelCmpSchObjFcd::DestroyWindow() {
  // The member is cleared before the page goes, so code reached during the teardown finds no data
  // page, and a second call skips straight to the base.
  if (CWndOstrelBase* page = m_pDataPage) {
    m_pDataPage = nullptr;
    // A negative index means the page is not among the items, and then there is nothing to remove.
    if (GetIndex(page) >= 0) RemoveItem(GetIndex(page));
    page->DestroyWindow();
    delete page;
  }
  CWndOstrelCmpObjAncFcd::DestroyWindow();
}

CWndOstrelCmpDBObj* CWndOstrelCmpSchObjFcd::GetDataView(IOstrelTabpg* page) {
  // The window type is tested first because its data view is the page inside it. A window without
  // a data page gives null, as does a null argument, since a dynamic cast of null is null.
  if (auto* top = dynamic_cast<CWndOstrelCmpSchObjFcd*>(page)) return dynamic_cast<CWndOstrelCmpDBObj*>(top->GetDataPage());
  return dynamic_cast<CWndOstrelCmpDBObj*>(page);
}

CWndOstrelDualQuery* CWndOstrelCmpSchObjFcd::GetWndDualQuery() const {
  auto* page = dynamic_cast<CWndOstrelTabpg*>(m_pDataPage);
  return page ? page->GetWndDualQuery() : nullptr;
}

CWndOstrelDualWhereClause* CWndOstrelCmpSchObjFcd::GetWndDualWcl() const {
  auto* page = dynamic_cast<CWndOstrelTabpg*>(m_pDataPage);
  return page ? page->GetWndDualWcl() : nullptr;
}

void CWndOstrelCmpSchObjFcd::OnViewItem(const MAIN_VIEW& view) { Select(view); }

void CWndOstrelCmpSchObjFcd::OnUpdateViewItem(const MAIN_VIEW& view, bool always, wxUpdateUIEvent& e) const {
  // For a page that is held but that neither side supports, `always` false disables the command
  // and true leaves it enabled; a page the window does not hold is disabled either way.
  e.Enable(Has(view) && (always || !IsBothNotSupported(view)));
  e.Check(IsCurSel(view));
}

void CWndOstrelCmpSchObjFcd::OnViewTableFK(const FKTYPE& dir) {
  const MAIN_VIEW& view = MAIN_VIEW::GetFromFKType(dir);
  // A view without a toolbar type gives null and goes straight to the selection. HasToolbar keeps
  // a repeated command from calling OnViewToolbar for a toolbar that is already there.
  if (const TOOLBARTYPE_CMP* type = GetToolbarTypeFromItemType(view); type && !HasToolbar(*type))
    OnViewToolbar(*type);
  Select(view);
}

void CWndOstrelCmpSchObjFcd::OnUpdateViewTableFK(const FKTYPE& dir, wxUpdateUIEvent& e) const {
  OnUpdateViewItem(MAIN_VIEW::GetFromFKType(dir), false, e);
}

void CWndOstrelCmpSchObjFcd::OnViewTablePriv() {
  if (!HasToolbar(TOOLBARTYPE_CMP::CmpTablePriv)) OnViewToolbar(TOOLBARTYPE_CMP::CmpTablePriv);
  Select(MAIN_VIEW::Priv);
}

void CWndOstrelCmpSchObjFcd::BindItemCommands() {
  struct Entry {
    int id;
    const MAIN_VIEW* view;
  };
  // The columns' page is offered whatever the drivers say.
  const Entry plain[] = {{ID_VIEW_COL, &MAIN_VIEW::Col},         {ID_VIEW_PK, &MAIN_VIEW::PK},
                         {ID_VIEW_INDEX, &MAIN_VIEW::Index},     {ID_VIEW_CHECK, &MAIN_VIEW::CheckConstraint},
                         {ID_VIEW_TRIGGER, &MAIN_VIEW::Trigger}, {ID_VIEW_PCOL, &MAIN_VIEW::PCol}};
  for (const Entry& entry : plain) {
    // The handlers run long after this table has left the stack, so they capture the pointer to
    // the shared view constant and not the entry. Comparing that address with Col's yields
    // `always` = true for ID_VIEW_COL and false for the other five.
    const MAIN_VIEW* view = entry.view;
    Bind(wxEVT_MENU, [this, view](wxCommandEvent&) { OnViewItem(*view); }, entry.id);
    Bind(wxEVT_UPDATE_UI, [this, view](wxUpdateUIEvent& e) { OnUpdateViewItem(*view, view == &MAIN_VIEW::Col, e); },
         entry.id);
  }
  for (const auto& fk : {std::pair<int, const FKTYPE*>{ID_VIEW_FK, &FKTYPE::In}, {ID_VIEW_FKOUT, &FKTYPE::Out}}) {
    const FKTYPE* dir = fk.second;
    Bind(wxEVT_MENU, [this, dir](wxCommandEvent&) { OnViewTableFK(*dir); }, fk.first);
    Bind(wxEVT_UPDATE_UI, [this, dir](wxUpdateUIEvent& e) { OnUpdateViewTableFK(*dir, e); }, fk.first);
  }
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnViewTablePriv(); }, ID_VIEW_PRIV);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateViewItem(MAIN_VIEW::Priv, false, e); }, ID_VIEW_PRIV);
}

// ---- the kinds ---------------------------------------------------------------------------------

namespace {

const SYNCID* const kKinds[] = {&SYNCID::CMPTABLE_FCD, &SYNCID::CMPTABLELS_FCD};

}  // namespace

// The facade's dynamic type decides: table, then table list, then the plain window for the
// remaining schema-object facades. The caller receives a new window object that has a parent set
// but is not yet created.
CWndOstrelCmpSchObjFcd* COstrelCmpSchObjViewKinds::CreateView(COstrelBase* fcd, const ColSettingsOf& colSettings) {
  auto* schObj = dynamic_cast<COstrelCmpSchObjFcd*>(fcd);
  if (!schObj) return nullptr;
  CWndOstrelCmpSchObjFcd* view = nullptr;
  if (auto* table = dynamic_cast<COstrelCmpTableFcd*>(fcd)) view = new CWndOstrelCmpTableFcd(table);
  else if (auto* list = dynamic_cast<COstrelCmpTableLsFcd*>(fcd)) view = new CWndOstrelCmpTableLsFcd(list);
  else view = new CWndOstrelCmpSchObjFcd(schObj);
  view->SetCreateParent(COstrelCmpViewKinds::GetMainTabs());
  // A table list's first page is its list of tables; a table's its data.
  if (dynamic_cast<CWndOstrelCmpTableLsFcd*>(view)) return view;
  // With a table data page maker installed, the table window is returned without the default
  // maker; otherwise it goes on and gets the one below.
  if (dynamic_cast<CWndOstrelCmpTableFcd*>(view) && CWndOstrelCmpTableFcd::GetTableDataPageMaker()) return view;
  // The settings function is captured by value because the maker runs from OnInitWnd, after this
  // call has returned.
  view->SetDataPageMaker([colSettings](CWndOstrelCmpSchObjFcd* top) -> CWndOstrelBase* {
    COstrelCmpSchObjFcd* owner = top->GetCmpSchObjFcd();
    CWndOstrelCmpDBObj* page = COstrelCmpViewKinds::CreateDataView(owner, owner->GetCmpMain(), colSettings);
    // Inside the window, not in a tab of its own.
    if (page) page->SetCreateParent(nullptr);
    return page;
  });
  return view;
}

void COstrelCmpSchObjViewKinds::Register(ColSettingsOf colSettings) {
  for (const SYNCID* kind : kKinds) {
    // The kind's whole set of constructors is read, one member replaced and the set written back,
    // so the facade constructors registered earlier stay in place.
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = [colSettings](COstrelBase* fcd) -> IOstrelItemWnd* { return CreateView(fcd, colSettings); };
    SYNCID::SetCtors(*kind, ctors);
  }
}

void COstrelCmpSchObjViewKinds::Unregister() {
  for (const SYNCID* kind : kKinds) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    // Only the window constructor is emptied; the rest of the set goes back as it was read.
    ctors.m_fnWnd = nullptr;
    SYNCID::SetCtors(*kind, ctors);
  }
}
