/*
 * Builds the views of sequence comparisons, for one pair's details and for a list, by supplying
 * the side lists, headers and main grid of each. Each top window installs a data page maker in its
 * constructor; the base window calls it while it sets itself up, and the maker creates the view
 * over the facade's comparison and links it back to the window. The getters recover the concrete
 * types by dynamic cast, so they give null while the page or list does not exist.
 */
#include "tlymcobu/view/wndostrelcmpseq.h"

#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/retrieve/dostrelcmpseq.h"
#include "tlymcobu/cmplist/listctrlostrelcmpseq.h"
#include "tlymcobu/grid/propertygridschobj.h"

// ---- the views -------------------------------------------------------------------------------

CWndOstrelCmpSeqMetaData::CWndOstrelCmpSeqMetaData(COstrelCmpSeqMetaData* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjMetaData(cmp, top), m_pCmpSeqMD(cmp) {}

CWndOstrelCmpSeqDetail::CWndOstrelCmpSeqDetail(COstrelCmpSeqDetail* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSeqMetaData(cmp, top), m_pCmpDetail(cmp) {}

CListCtrlOstrelCmpSeqDetail* CWndOstrelCmpSeqDetail::GetListCtrl(int side) const {
  return dynamic_cast<CListCtrlOstrelCmpSeqDetail*>(GetList(side));
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpSeqDetail::NewList(int side) {
  // Without a comparison the list is still made, with a null data object for its side.
  return new CListCtrlOstrelCmpSeqDetail(this, m_pCmpDetail ? m_pCmpDetail->GetDoCmpSeqDetail(side) : nullptr,
                                         uint32_t(side));
}

CHeaderCtrlCmpBase* CWndOstrelCmpSeqDetail::NewHeader(CListCtrlOstrelCmpDyn& list) {
  return CListCtrlOstrelCmpSeqMetaData::NewHeader(list);
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpSeqDetail::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridCmpSeqDetail(pane, this);
}

CWndOstrelCmpSeqLs::CWndOstrelCmpSeqLs(COstrelCmpSeqLs* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjLs(cmp, top), m_pCmpSeqLs(cmp) {}

CListCtrlOstrelCmpSchObjLs* CWndOstrelCmpSeqLs::GetListCtrl(int side) const {
  return dynamic_cast<CListCtrlOstrelCmpSchObjLs*>(GetList(side));
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpSeqLs::NewList(int side) {
  return new CListCtrlOstrelCmpSeqLs(this, m_pCmpSeqLs ? m_pCmpSeqLs->GetDoCmpSeqLs(side) : nullptr, uint32_t(side));
}

CHeaderCtrlCmpBase* CWndOstrelCmpSeqLs::NewHeader(CListCtrlOstrelCmpDyn& list) {
  return CListCtrlOstrelCmpSeqLs::NewHeader(list);
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpSeqLs::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  // With no comparison at all the grid stays without filters too, because the test below needs one
  // to ask.
  auto* grid = new CWndOstrelPropertyGridCmpSeqLs(pane, this);
  // A list of new objects follows its main list's patterns: nothing to filter here.
  if (m_pCmpSeqLs && !m_pCmpSeqLs->IsVirtualNew()) grid->CreateFilters();
  return grid;
}

// ---- the top views ---------------------------------------------------------------------------

CWndOstrelCmpSeqFcd::CWndOstrelCmpSeqFcd(COstrelCmpSeqFcd* fcd) : CWndOstrelCmpSchObjFcd(fcd), m_pSeqFcd(fcd) {
  // The static cast holds because this constructor sets the maker on its own window, and OnInitWnd
  // passes that same window back to it.
  SetDataPageMaker([](CWndOstrelCmpSchObjFcd* top) -> CWndOstrelBase* {
    COstrelCmpSeqFcd* owner = static_cast<CWndOstrelCmpSeqFcd*>(top)->GetCmpSeqFcd();
    if (!owner) return nullptr;
    auto* view = new CWndOstrelCmpSeqDetail(owner->GetCmpSeqDetail(), owner);
    // The view's constructor receives only the facade, so the window link has to be set here;
    // until then GetWndTop gives null.
    view->SetWndTop(top);
    return view;
  });
}

CWndOstrelCmpSeqDetail* CWndOstrelCmpSeqFcd::GetWndCmpSeqDetail() const {
  // Null before OnInitWnd has run, after DestroyWindow, and when the page could not be created.
  return dynamic_cast<CWndOstrelCmpSeqDetail*>(GetDataPage());
}

CWndOstrelCmpSeqLsFcd::CWndOstrelCmpSeqLsFcd(COstrelCmpSeqLsFcd* fcd)
    : CWndOstrelCmpSchObjFcd(fcd), m_pSeqLsFcd(fcd) {
  // Works like the maker of the pair's window: a null facade makes no page, and OnInitWnd then
  // leaves the window without one.
  SetDataPageMaker([](CWndOstrelCmpSchObjFcd* top) -> CWndOstrelBase* {
    COstrelCmpSeqLsFcd* owner = static_cast<CWndOstrelCmpSeqLsFcd*>(top)->GetCmpSeqLsFcd();
    if (!owner) return nullptr;
    auto* view = new CWndOstrelCmpSeqLs(owner->GetCmpSeqLs(), owner);
    view->SetWndTop(top);
    return view;
  });
}

CWndOstrelCmpSeqLs* CWndOstrelCmpSeqLsFcd::GetWndCmpSeqLs() const {
  return dynamic_cast<CWndOstrelCmpSeqLs*>(GetDataPage());
}
