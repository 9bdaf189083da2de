#include "tlymcob/compare/ostrelcmpproc.h"

#include "qvcom/runtime/qvthread.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymmn/kind/syncid.h"

COstrelCmpProcMetaData::COstrelCmpProcMetaData(IOstrelCmpProcFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpSchObjMetaData(fcd, kind, owner), m_pProcFcd(fcd) {}

void COstrelCmpProcMetaData::SetDo(int side, CDOstrelCmpProcMetaData* store) {
  COstrelCmpSchObjMetaData::SetDo(side, store);
  m_pDoProc[side & 1] = store;
}

CDOstrelCmpProcMetaData* COstrelCmpProcMetaData::GetDoCmpMD(int side) const {
  CDOstrelCmpProcMetaData* d = m_pDoProc[side & 1];
  return d && GetDoCmpSchObjMD(side) == d ? d : nullptr;
}

COstrelCmpProcCol::COstrelCmpProcCol(IOstrelCmpProcFcd* fcd, COstrel* owner)
    : COstrelCmpProcMetaData(fcd, SYNCID::CMPPROC_COL, owner) {
  for (uint32_t side : {0u, 1u}) SetDo(static_cast<int>(side), new CDOstrelCmpProcCol(this, side));
}

CDOstrelCmpProcCol* COstrelCmpProcCol::GetDoCmpProcCol(int side) const {
  return static_cast<CDOstrelCmpProcCol*>(GetDoCmpMD(side));
}

COstrelCmpProcText::COstrelCmpProcText(COstrelCmpProcFcd* fcd, COstrel* owner)
    : COstrelCmpProcMetaData(fcd, SYNCID::CMPPROC_TEXT, owner), m_pOwner(fcd) {
  for (uint32_t side : {0u, 1u}) SetDo(static_cast<int>(side), new CDOstrelCmpProcText(this, side));
}

CDOstrelCmpProcText* COstrelCmpProcText::GetDoCmpProcText(int side) const {
  return static_cast<CDOstrelCmpProcText*>(GetDoCmpMD(side));
}

int32_t COstrelCmpProcText::Set(NODE* node, uint32_t flags) {
  // The facade's own binding, not its override, which would bind this again.
  if (m_pOwner) m_pOwner->BindFacade(node, flags);
  return COstrelCmpProcMetaData::Set(node, flags);
}

COstrelCmpProcFcd::COstrelCmpProcFcd(const SYNCID& kind, COstrel* owner) : COstrelCmpSchObjFcd(kind, owner) {
  for (uint32_t side : {0u, 1u}) {
    m_pProcDo[side] = new CDOstrelCmpProcFcd(this, side);
    SetDo(static_cast<int>(side), m_pProcDo[side]);
  }
  // Text first: the main comparison, shown first.
  m_pText = std::make_unique<COstrelCmpProcText>(this, this);
  m_pCol = std::make_unique<COstrelCmpProcCol>(this, this);
  AddCmpBase(m_pText.get());
  AddCmpBase(m_pCol.get());
}

COstrelCmpProcFcd::~COstrelCmpProcFcd() {
  // Their uses of the node go with their binding; the text's own Set would
  // bind this facade again.
  m_pCol->Set(nullptr, 0);
  m_pText->COstrelCmpProcMetaData::Set(nullptr, 0);
  ClearCmpBase();
  m_pText.reset();
  m_pCol.reset();
}

COstrelCmpBase* COstrelCmpProcFcd::GetCmpMain() const { return m_pText.get(); }
COstrelCmpBase* COstrelCmpProcFcd::GetCmpProcCol() { return m_pCol.get(); }

int32_t COstrelCmpProcFcd::Set(NODE* node, uint32_t flags) {
  const int32_t rc = BindFacade(node, flags);
  if (CQVThread::IsStopOrFail(rc)) return rc;
  m_pCol->Set(node, flags);
  m_pText->COstrelCmpProcMetaData::Set(node, flags);
  return rc;
}
