#include "tlymcob/compare/ostrelcmpprocls.h"

#include <cstdio>
#include <string>

#include "qvcom/base/qvtexthelp.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpresult.h"
#include "tlymcob/compare/ostrelcmplstempl.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

void WriteListItemValue(const COstrelCmpSchObjLs* ls, int side, uint64_t itemID, int64_t col, char* buffer,
                        size_t size, SQLLEN& ind) {
  IOstrelCmpSchObjFcd::SetNull(buffer, size, ind);
  const CDOstrelCmpSchObjLs* d = ls ? ls->GetDoCmpSchObjLs(side) : nullptr;
  const int64_t row = ls ? ls->GetRowIDFromItemID(side, itemID) : -1;
  if (!d || row < 0 || col < 0) return;
  std::string text;
  SQLLEN valueInd = SQL_NULL_DATA;
  d->GetItemStringT(text, row, col, &valueInd);
  if (valueInd == SQL_NULL_DATA) return;
  SetBuf(buffer, size, &ind, text.c_str());
}

// ---- the list -----------------------------------------------------------------------------------

COstrelCmpProcLs::COstrelCmpProcLs(COstrelCmpSchObjFcd* fcd, COstrel* owner)
    : COstrelCmpSchObjLs(fcd, SYNCID::CMPPROCLS_CONTENT, owner) {}

CDOstrelCmpProcLs* COstrelCmpProcLs::GetDoCmpProcLs(int side) const {
  return static_cast<CDOstrelCmpProcLs*>(GetDoCmpSchObjLs(side));
}

std::string COstrelCmpProcLs::GetProcedureType(int side, uint64_t itemID) const {
  const CDOstrelCmpProcLs* d = GetDoCmpProcLs(side);
  const int64_t row = GetRowIDFromItemID(side, itemID);
  const int64_t col = d ? d->GetColNumProcedureType() : -1;
  if (row < 0 || col < 0) return {};
  SQLLEN ind = SQL_NULL_DATA;
  if (IsChar(d->GetResultSetDataType(col))) {
    std::string text;
    d->GetItemStringT(text, row, col, &ind);
    return ind == SQL_NULL_DATA ? std::string() : text;
  }
  const int16_t v = d->GetItemShortFromID(row, col, ind);
  if (ind == SQL_NULL_DATA) return {};
  char buf[8];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

void COstrelCmpProcLs::PopulateTree(IOstrelTreeObjectSink& tree, void* item, NODE* const folders[2], NodeSet* set) {
  COstrelCmpSchObjLs::PopulateTree(tree, item, folders, set);
  for (uint64_t id = 0; id < GetItemCountBase(); ++id) {
    tagCmpResult* r = GetCmpResultW(id);
    if (!r || !r->m_pNode) continue;
    for (int s : {0, 1})
      if (GetRowIDFromItemID(s, id) >= 0) r->m_pNode->SetSubtype(s, GetProcedureType(s, id));
  }
}

// ---- the facade ---------------------------------------------------------------------------------

COstrelCmpProcLsFcd::COstrelCmpProcLsFcd(COstrel* app, const NODE* node)
    : COstrelCmpSchObjLsFcd(SYNCID::CMPPROCLS_FCD, app) {
  for (uint32_t side : {0u, 1u}) {
    m_pProcDo[side] = new CDOstrelCmpProcLsFcd(this, side);
    SetDo(static_cast<int>(side), m_pProcDo[side]);
  }
  m_pList = MakeListCmp<LSTYPE>(this, node, app, m_pSourceUse);
  // Under a list the column comparison fetches every listed procedure's columns.
  m_pCol = std::make_unique<COstrelCmpProcCol>(this, this);
  AddCmpBase(m_pList.get());
  AddCmpBase(m_pCol.get());
}

COstrelCmpProcLsFcd::~COstrelCmpProcLsFcd() {
  m_pCol->Set(nullptr, 0);
  m_pList->Set(nullptr, 0);
  ClearCmpBase();
  m_pCol.reset();
  m_pList.reset();
  // The borrowed list is let go only once the list that borrowed it is gone.
  if (m_pSourceUse && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(m_pSourceUse, nullptr, 0);
}

int32_t COstrelCmpProcLsFcd::Set(NODE* node, uint32_t flags) {
  const int32_t rc = COstrelCmpSchObjLsFcd::Set(node, flags);
  if (rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled))) return rc;
  m_pCol->Set(node, flags);
  m_pList->Set(node, flags);
  return rc;
}

void COstrelCmpProcLsFcd::ResetData(uint32_t flags) {
  m_pCol->ResetData((flags & ~uint32_t{2}) | 8);
  COstrelCmpSchObjLsFcd::ResetData(flags);
  // The list's own data: its virtual reset would come back here.
  m_pList->COstrelCmpSchObjBase::ResetData(flags);
}

COstrelCmpBase* COstrelCmpProcLsFcd::GetCmpProcMain() { return m_pList.get(); }
COstrelCmpBase* COstrelCmpProcLsFcd::GetCmpProcCol() { return m_pCol.get(); }
COstrelCmpSchObjBase* COstrelCmpProcLsFcd::GetCmpLs() { return m_pList.get(); }

void COstrelCmpProcLsFcd::GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  const CDOstrelCmpProcLs* d = m_pList->GetDoCmpProcLs(side);
  WriteListItemValue(m_pList.get(), side, itemID, d ? d->GetColNumObjectCat() : -1, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  const CDOstrelCmpProcLs* d = m_pList->GetDoCmpProcLs(side);
  WriteListItemValue(m_pList.get(), side, itemID, d ? d->GetColNumObjectSchem() : -1, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  const CDOstrelCmpProcLs* d = m_pList->GetDoCmpProcLs(side);
  WriteListItemValue(m_pList.get(), side, itemID, d ? d->GetColNumObjectName() : -1, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectSigFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  const CDOstrelCmpProcLs* d = m_pList->GetDoCmpProcLs(side);
  WriteListItemValue(m_pList.get(), side, itemID, d ? d->GetColNumObjectSig() : -1, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectSubtypeFromID(int side, uint64_t itemID, char* buffer, size_t size,
                                                 SQLLEN& ind) {
  IOstrelCmpSchObjFcd::SetNull(buffer, size, ind);
  const std::string type = m_pList->GetProcedureType(side, itemID);
  if (!type.empty()) SetBuf(buffer, size, &ind, type.c_str());
}
