/*
 * Builds the chain of text panes for one side of a schema-object comparison, from the general pane
 * down to the one for procedure text. Each constructor hands the same view, data object and side
 * to its base and keeps the pointer under its own, more specific type, so later calls need no
 * cast. Questions about the node, the object's SQL and the text column are answered from the
 * comparison or that data object, with a fallback when either is absent.
 */
#include "tlymcobu/textpane/wndeditostrelcmpschobj.h"

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"

// A null view is accepted: the base then gets a null dynamic view.
CWndEditOstrelCmpSchObjBase::CWndEditOstrelCmpSchObjBase(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjBase* store,
                                                         unsigned side)
    : CWndEditOstrelCmpDyn(view, view ? view->GetCmpDynView() : nullptr, side), m_pDoSchObj(store),
      m_pWndOwner(view) {}

CWndEditOstrelCmpSchObjBase::~CWndEditOstrelCmpSchObjBase() = default;

// Null while the pane has no comparison.
NODE* CWndEditOstrelCmpSchObjBase::GetPaneNode() const { return GetCmpBase() ? GetCmpBase()->GetNode() : nullptr; }

// Only the lowest bit of the side counts, so 3 asks about side 1.
bool CWndEditOstrelCmpSchObjBase::HasObjectSQL(unsigned side) const {
  // The side's own data object knows; the other side's comes from the comparison.
  CDOstrelCmpDyn* d = GetCmp() ? GetCmp()->GetDoDyn(int(side & 1)) : nullptr;
  // The cast gives null both for a missing data object and for one of another kind, so both reach
  // the fallback below.
  const auto* schObj = dynamic_cast<const CDOstrelCmpSchObjBase*>(d);
  // The pane's own store can answer only for its own side; for the other side the result stays
  // false.
  if (!schObj && (side & 1) == GetID()) schObj = m_pDoSchObj;
  return schObj && schObj->HasObjectSQL();
}

CWndEditOstrelCmpSchObjMetaData::CWndEditOstrelCmpSchObjMetaData(CWndOstrelCmpDBObj* view,
                                                                 CDOstrelCmpSchObjMetaData* store, unsigned side)
    : CWndEditOstrelCmpSchObjBase(view, store, side), m_pDoMD(store) {}

CWndEditOstrelCmpSchObjMetaData::~CWndEditOstrelCmpSchObjMetaData() = default;

CWndEditOstrelCmpProcMetaData::CWndEditOstrelCmpProcMetaData(CWndOstrelCmpDBObj* view, CDOstrelCmpProcMetaData* store,
                                                             unsigned side)
    : CWndEditOstrelCmpSchObjMetaData(view, store, side), m_pDoProc(store), m_pWndProc(view) {}

CWndEditOstrelCmpProcMetaData::~CWndEditOstrelCmpProcMetaData() = default;

CWndEditOstrelCmpProcText::CWndEditOstrelCmpProcText(CWndOstrelCmpDBObj* view, CDOstrelCmpProcText* store,
                                                     unsigned side)
    : CWndEditOstrelCmpProcMetaData(view, store, side), m_pDoText(store), m_pWndText(view) {}

CWndEditOstrelCmpProcText::~CWndEditOstrelCmpProcText() = default;

// Without a store the column number is -1.
int64_t CWndEditOstrelCmpProcText::GetTextColNum() const { return m_pDoText ? m_pDoText->GetColNumProcedureText() : -1; }
