#include "tlymcobu/view/wndostrelcmpproc.h"

#include "tlymcmpu/display/displayeditostrelcmp.h"
#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcmpu/view/wndostrelstatuscmp.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/compare/ostrelcmpprocls.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymcobu/cmplist/listctrlostrelcmpproc.h"
#include "tlymcobu/grid/propertygridschobj.h"
#include "tlymcobu/textpane/wndeditostrelcmpschobj.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/kind/syncid.h"

// ---- the metadata views --------------------------------------------------------------------------

CWndOstrelCmpProcMetaData::CWndOstrelCmpProcMetaData(COstrelCmpProcMetaData* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjMetaData(cmp, top), m_pCmpProcMD(cmp) {}

CWndOstrelCmpProcCol::CWndOstrelCmpProcCol(COstrelCmpProcCol* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpProcMetaData(cmp, top), m_pCmpCol(cmp) {}

const MAIN_VIEW& CWndOstrelCmpProcCol::GetMainView() const { return MAIN_VIEW::PCol; }

CListCtrlOstrelCmpDyn* CWndOstrelCmpProcCol::NewList(int side) {
  return new CListCtrlOstrelCmpProcCol(this, m_pCmpCol ? m_pCmpCol->GetDoCmpMD(side) : nullptr, uint32_t(side));
}

CHeaderCtrlCmpBase* CWndOstrelCmpProcCol::NewHeader(CListCtrlOstrelCmpDyn& list) {
  return new CHeaderCtrlCmpProcMetaData(list);
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpProcCol::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridCmpProcCol(pane, this);
}

CWndOstrelCmpProcText::CWndOstrelCmpProcText(COstrelCmpProcText* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpProcMetaData(cmp, top), m_pCmpText(cmp) {}

// The panes are children of the window; the display only points at them.
CWndOstrelCmpProcText::~CWndOstrelCmpProcText() = default;

const MAIN_VIEW& CWndOstrelCmpProcText::GetMainView() const { return MAIN_VIEW::Contents; }

CDisplayOstrelCmpBase* CWndOstrelCmpProcText::GetDisplay() const { return m_pDisplayEdit.get(); }

bool CWndOstrelCmpProcText::CreatePanes() {
  m_pDisplayEdit = std::make_unique<CDisplayEditOstrelCmpBase>(this);
  for (int s : {0, 1}) {
    m_pPane[s] = new CWndEditOstrelCmpProcText(this, m_pCmpText ? m_pCmpText->GetDoCmpProcText(s) : nullptr,
                                               unsigned(s));
    if (!m_pPane[s]->CreatePane(this, ID_TEXT0 + s)) {
      delete m_pPane[s];
      m_pPane[s] = nullptr;
      return false;
    }
    m_pPane[s]->SetName(TEXT_PANE_NAME);
    m_pPane[s]->SetLabel(TEXT_PANE_NAME);
    m_pDisplayEdit->SetPane(m_pPane[s], unsigned(s));
  }
  m_pPane[0]->SetPaneOther(m_pPane[1]);
  m_pPane[1]->SetPaneOther(m_pPane[0]);
  m_pDisplayEdit->SetDisplayType(GetDisplayType() == Horizontal ? ::DISPLAYTYPE::Horizontal
                                                               : ::DISPLAYTYPE::Vertical);
  auto* status = new CWndOstrelStatusCmpMain(this, this);
  if (!status->Create(this, ID_STATUS)) return false;
  SetStatus(status);
  return true;
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpProcText::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridCmpProcText(pane, this);
}

void CWndOstrelCmpProcText::OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) {
  CWndOstrelCmpProcMetaData::OnMainCompareEnded(wParam, lParam);
  if (m_pDisplayEdit) m_pDisplayEdit->SetText();
}

// ---- the list view -------------------------------------------------------------------------------

CWndOstrelCmpProcLs::CWndOstrelCmpProcLs(COstrelCmpProcLs* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjLs(cmp, top), m_pCmpProcLs(cmp) {}

const MAIN_VIEW& CWndOstrelCmpProcLs::GetMainView() const { return MAIN_VIEW::Contents; }

CListCtrlOstrelCmpSchObjLs* CWndOstrelCmpProcLs::GetListCtrl(int side) const {
  return dynamic_cast<CListCtrlOstrelCmpSchObjLs*>(GetList(side));
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpProcLs::NewList(int side) {
  return new CListCtrlOstrelCmpProcLs(this, m_pCmpProcLs ? m_pCmpProcLs->GetDoCmpProcLs(side) : nullptr,
                                      uint32_t(side));
}

CHeaderCtrlCmpBase* CWndOstrelCmpProcLs::NewHeader(CListCtrlOstrelCmpDyn& list) {
  return new CHeaderCtrlCmpProcLs(list);
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpProcLs::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  auto* grid = new CWndOstrelPropertyGridCmpProcLs(pane, this);
  if (m_pCmpProcLs && !m_pCmpProcLs->IsVirtualNew()) grid->CreateFilters();
  return grid;
}

// ---- the top views -------------------------------------------------------------------------------

namespace {

// Takes a page out of the top view and frees it with its window.
void DropProcPage(CWndOstrelCmpSchObjFcd& top, CWndOstrelBase* page) {
  if (!page) return;
  if (top.GetIndex(page) >= 0) top.RemoveItem(top.GetIndex(page));
  page->DestroyWindow();
  delete page;
}

}  // namespace

void CWndOstrelCmpProcFcdBase::AddPages(CWndOstrelCmpDBObj* contents, CWndOstrelCmpProcCol* cols, bool list) {
  contents->SetCreateParent(nullptr);
  cols->SetCreateParent(nullptr);
  wxRect rect;
  GetTabpgRect(rect);
  if (!contents->CreateOnDemand(this, rect)) {
    delete contents;
    delete cols;
    return;
  }
  m_pContents = contents;
  m_pCol = cols;
  SetItemTabpg(contents, 0);
  if (!list) AddWndBase(contents);
  Select(MAIN_VIEW::Contents);
  SetItemTabpg(cols, 0);
  if (list) {
    AddWndBase(contents);
    AddWndBase(cols);
  }
}

void CWndOstrelCmpProcFcdBase::DestroyWindow() {
  CWndOstrelBase* contents = m_pContents;
  CWndOstrelBase* cols = m_pCol;
  m_pContents = nullptr;
  m_pCol = nullptr;
  DropProcPage(*this, contents);
  DropProcPage(*this, cols);
  CWndOstrelCmpSchObjFcd::DestroyWindow();
}

CWndOstrelCmpProcFcd::CWndOstrelCmpProcFcd(COstrelCmpProcFcd* fcd)
    : CWndOstrelCmpProcFcdBase(fcd), m_pProcFcd(fcd) {}

CWndOstrelCmpProcFcd::~CWndOstrelCmpProcFcd() = default;

CWndOstrelCmpProcText* CWndOstrelCmpProcFcd::GetWndProcText() const {
  return dynamic_cast<CWndOstrelCmpProcText*>(GetWndContents());
}

void CWndOstrelCmpProcFcd::OnInitWnd() {
  CWndOstrelCmpProcFcdBase::OnInitWnd();
  if (!IsCreated() || !m_pProcFcd) return;
  AddPages(new CWndOstrelCmpProcText(m_pProcFcd->GetCmpProcText(), m_pProcFcd),
           new CWndOstrelCmpProcCol(m_pProcFcd->GetCmpProcColT(), m_pProcFcd), false);
}

CWndOstrelCmpProcLsFcd::CWndOstrelCmpProcLsFcd(COstrelCmpProcLsFcd* fcd)
    : CWndOstrelCmpProcFcdBase(fcd), m_pProcLsFcd(fcd) {}

CWndOstrelCmpProcLsFcd::~CWndOstrelCmpProcLsFcd() = default;

CWndOstrelCmpProcLs* CWndOstrelCmpProcLsFcd::GetWndProcLs() const {
  return dynamic_cast<CWndOstrelCmpProcLs*>(GetWndContents());
}

void CWndOstrelCmpProcLsFcd::OnInitWnd() {
  CWndOstrelCmpProcFcdBase::OnInitWnd();
  if (!IsCreated() || !m_pProcLsFcd) return;
  AddPages(new CWndOstrelCmpProcLs(m_pProcLsFcd->GetCmpProcLs(), m_pProcLsFcd),
           new CWndOstrelCmpProcCol(m_pProcLsFcd->GetCmpProcColT(), m_pProcLsFcd), true);
}

// ---- the kinds -----------------------------------------------------------------------------------

CWndOstrelCmpSchObjFcd* COstrelCmpProcViewKinds::CreateView(COstrelBase* fcd) {
  CWndOstrelCmpSchObjFcd* view = nullptr;
  if (auto* proc = dynamic_cast<COstrelCmpProcFcd*>(fcd))
    view = new CWndOstrelCmpProcFcd(proc);
  else if (auto* ls = dynamic_cast<COstrelCmpProcLsFcd*>(fcd))
    view = new CWndOstrelCmpProcLsFcd(ls);
  if (view) view->SetCreateParent(COstrelCmpViewKinds::GetMainTabs());
  return view;
}

namespace {

const SYNCID* const kProcKinds[] = {&SYNCID::CMPPROC_FCD, &SYNCID::CMPPROCLS_FCD};

}  // namespace

void COstrelCmpProcViewKinds::Register() {
  for (const SYNCID* kind : kProcKinds) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return CreateView(fcd); };
    SYNCID::SetCtors(*kind, ctors);
  }
}

void COstrelCmpProcViewKinds::Unregister() {
  for (const SYNCID* kind : kProcKinds) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = nullptr;
    SYNCID::SetCtors(*kind, ctors);
  }
}
