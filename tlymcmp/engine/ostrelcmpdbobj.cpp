/*
 * Links object comparisons and their row stores in both directions.
 */
#include "tlymcmp/engine/ostrelcmpdbobj.h"

void COstrelCmpDBObj::SetDo(int side, CDOstrelCmpDBObj* store) {
  COstrelCmpDyn::SetDo(side, store);
  // Only the low bit counts: side 3 uses slot 1.
  m_pDoDBObj[side & 1] = store;
}

COstrelCmpDBObj* CDOstrelCmpDBObj::GetCmpDBObj() const { return dynamic_cast<COstrelCmpDBObj*>(GetCmpDyn()); }
