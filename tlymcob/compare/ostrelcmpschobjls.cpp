#include "tlymcob/compare/ostrelcmpschobjls.h"

#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcom/facade/ostrelcomfcd.h"

COstrelCmpSchObjLs::COstrelCmpSchObjLs(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpSchObjBase(fcd, kind, owner) {}

COstrelCmpSchObjLs::~COstrelCmpSchObjLs() = default;

void COstrelCmpSchObjLs::SetDo(int side, CDOstrelCmpSchObjLs* store) {
  COstrelCmpSchObjBase::SetDo(side, store);
  m_pDoLs[side & 1] = store;
}

CDOstrelCmpSchObjLs* COstrelCmpSchObjLs::GetDoCmpSchObjLs(int side) const {
  CDOstrelCmpSchObjLs* d = m_pDoLs[side & 1];
  return d && GetDoCmpSchObjBase(side) == d ? d : nullptr;
}

void COstrelCmpSchObjLs::SaveFilter() {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* rep = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!rep) return;
  int32_t rc[2] = {1, 1};
  bool failed = false;
  for (int s : {0, 1}) {
    CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s);
    if (!d) continue;
    rc[s] = d->SaveFilter(rep);
    if (rc[s] < 0) {
      failed = true;
      break;
    }
  }
  if (failed) {
    rep->Rollback();
  } else {
    rep->Commit();
    for (int s : {0, 1})
      if (CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s); d && rc[s] == 0) d->ResetFilterUpdates();
  }
  com->ReleaseRepository(rep, DSPOOL::Whole);
}

void COstrelCmpSchObjLs::OnPreRetrieve() {
  COstrelCmpSchObjBase::OnPreRetrieve();
  SaveFilter();
}
