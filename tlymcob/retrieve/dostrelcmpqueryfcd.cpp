/*
 * Answers the questions about one side of a query comparison by passing them on to the query
 * facade, its comparison data or the side's row store, and stores none of the answers. Control
 * runs from the facade pointer to the comparison data, and from there to the row store, the
 * workspace facade or the node. Any link of that chain may be null, and a method then falls back
 * to a neutral answer: an empty text, NONE, null, false or -1, or true for IsSetNA.
 */
#include "tlymcob/retrieve/dostrelcmpqueryfcd.h"

#include "tlymcmp/engine/ostrelcmpfcd.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/workspace/node.h"

// The result set base and m_nSideIndex take just the lowest bit of side: 0 and 1 stay as they are,
// 3 becomes 1. GetSideIndex is therefore 0 or 1 whatever is passed in.
CDOstrelCmpQueryFcd::CDOstrelCmpQueryFcd(COstrelCmpQueryFcd* fcd, uint32_t side)
    : CDOstrelCmpDBObj(fcd, side), IOstrelResultSet(static_cast<int>(side & 1)), m_pQueryFcd(fcd),
      m_nSideIndex(side & 1) {}

COstrelCmpQueryData* CDOstrelCmpQueryFcd::GetQueryData() const {
  return m_pQueryFcd ? m_pQueryFcd->GetCmpQueryData() : nullptr;
}

CDOstrelCmpQueryData* CDOstrelCmpQueryFcd::GetRowStore() const {
  COstrelCmpQueryData* data = GetQueryData();
  return data ? data->GetDoQuery(GetSideIndex()) : nullptr;
}

bool CDOstrelCmpQueryFcd::IsSetNA() const {
  const CDOstrelCmpQueryData* store = GetRowStore();
  return !store || store->IsSetNA();
}

std::string CDOstrelCmpQueryFcd::GetObjectName(uint64_t) const {
  return m_pQueryFcd ? m_pQueryFcd->GetObjectName(GetSideIndex()) : std::string();
}

std::string CDOstrelCmpQueryFcd::GetObjectSubtype(uint64_t) const {
  return m_pQueryFcd ? m_pQueryFcd->GetObjectSubtype(GetSideIndex()) : std::string();
}

std::string CDOstrelCmpQueryFcd::GetObjectSubtypeDescription(uint64_t) const {
  std::string text;
  if (m_pQueryFcd) m_pQueryFcd->GetObjectSubtypeDescription(text, GetSideIndex());
  return text;
}

const OBJECTTYPE& CDOstrelCmpQueryFcd::GetDBObjectType() const {
  return m_pQueryFcd ? m_pQueryFcd->GetDBObjectType(GetSideIndex()) : OBJECTTYPE::NONE;
}

const SQLRSTYPE& CDOstrelCmpQueryFcd::GetSQLRSType() const { return SQLRSTYPE::None; }

COstrelFcd* CDOstrelCmpQueryFcd::GetFcd() const {
  COstrelCmpQueryData* data = GetQueryData();
  return data ? data->GetFcd() : nullptr;
}

NODE* CDOstrelCmpQueryFcd::GetNode() const {
  COstrelCmpQueryData* data = GetQueryData();
  return data ? data->GetNode() : nullptr;
}

// Without a comparison facade the side counts as writable.
bool CDOstrelCmpQueryFcd::IsReadOnly() const {
  const IOstrelCmpFcd* fcd = IOstrelCmpFcd::From(GetFcd());
  return fcd && fcd->IsReadOnly(GetSideIndex());
}

bool CDOstrelCmpQueryFcd::IsScriptUpdateInheritApplicable() const {
  const NODE* node = GetNode();
  return !IsSetNA() && node && !node->IsCmpRoot();
}

// The cast gives null both when there is no facade and when the facade is not a comparison root,
// so both cases end in -1.
int32_t CDOstrelCmpQueryFcd::GetNewScriptDsOid() const {
  const auto* root = dynamic_cast<const COstrelCmpRootFcd*>(GetFcd());
  return root ? root->GetDsOid(GetSideIndex()) : -1;
}

int32_t CDOstrelCmpQueryFcd::GetNewScriptRsOid() const {
  const NODE* node = GetNode();
  return node ? node->GetRsOid(GetSideIndex()) : -1;
}
