#include "tlymcob/compare/ostrelcmpquery.h"

#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

COstrelCmpQueryData::COstrelCmpQueryData(COstrel* owner) : COstrelCmpNodeData(owner, SYNCID::CMPQUERY_DATA) {
  for (uint32_t side : {0u, 1u}) SetDo(static_cast<int>(side), new CDOstrelCmpQueryData(this, side));
}

CDOstrelCmpQueryData* COstrelCmpQueryData::GetDoQuery(int side) const {
  return dynamic_cast<CDOstrelCmpQueryData*>(GetDoDyn(side));
}

int32_t COstrelCmpQueryData::Set(NODE* node, uint32_t flags) {
  const int32_t rc = COstrelCmpNodeData::Set(node, flags);
  for (int s : {0, 1}) m_nBoundRs[s] = node ? node->GetRsOid(s) : -1;
  m_pBoundFcd = node ? node->GetFcd() : nullptr;
  for (int s : {0, 1})
    if (CDOstrelCmpQueryData* d = GetDoQuery(s)) d->RecordShape();
  return rc;
}

bool COstrelCmpQueryData::IsEffectivelySet(const NODE* node) const {
  for (int s : {0, 1})
    if ((node ? node->GetRsOid(s) : -1) != m_nBoundRs[s]) return false;
  if (!node || node->GetFcd() != m_pBoundFcd) return false;
  for (int s : {0, 1})
    if (const CDOstrelCmpQueryData* d = GetDoQuery(s); d && d->IsDoRefreshPending()) return false;
  return true;
}

bool COstrelCmpQueryData::IsRefreshPending() const {
  if (IsActive()) return false;
  const NODE* node = GetNode();
  for (int s : {0, 1})
    if ((node ? node->GetRsOid(s) : -1) != m_nBoundRs[s]) return true;
  return false;
}
