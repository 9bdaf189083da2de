#include "tlymcmp/engine/dostrelcmpdynbase.h"

#include "tlymcmp/engine/ostrelcmpdynbase.h"

template class CDOstrelDo<TDOstrelCmpDyn>;
template class CDOstrelCmp<TDOstrelCmpDyn>;
template class MXQVDoDyn<CDOstrelCmp<TDOstrelCmpDyn>, tagTDOstrelCmpSettingsBuf>;
template class COstrelCmp<TDOstrelCmpDyn>;

CDOstrelCmpDynBase::CDOstrelCmpDynBase(COstrelCmpDynBase* cmp, uint32_t side, uint32_t flags)
    : CDOstrelCmpDynLayer(cmp, side, flags), m_pCmpDynBase(cmp) {}

CDOstrelCmpDynBase::~CDOstrelCmpDynBase() = default;

const char* CDOstrelCmpDynBase::GetIdentityColumnName() {
  const int64_t n = static_cast<int64_t>(GetDataObjectColCount());
  for (int64_t c = 0; c < n; ++c)
    if (IsIdentityCol(c)) return GetDataObjectColName(c);
  return nullptr;
}

int32_t CDOstrelCmpDynBase::SetDataObjectFrom(CDOstrelCmpDynBase& from, uint64_t growBy, uint64_t reserve) {
  ClearDataObject();
  // The column layer's own set-up: a store that lays itself out from
  // another one in its SetDataObject comes here from there.
  if (CDOstrelCmpDynLayer::SetDataObject() != 0 || GetRowSize() != from.GetRowSize()) return -1;
  if (growBy) SetRowGrowBy(growBy);
  return reserve && ReserveRows(reserve) < 0 ? -1 : 0;
}
