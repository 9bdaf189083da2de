#include "tlymcob/compare/ostrelcmptablecheck.h"

#include "tlymcob/retrieve/dostrelcmptablecheck.h"
#include "tlymmn/kind/syncid.h"

namespace {

// Both sides' data objects of a kind, owned by the comparison from then on.
template <class D>
void MakeTableObjSides(COstrelCmpTableMetaData* cmp) {
  for (uint32_t side : {0u, 1u}) cmp->SetDo(static_cast<int>(side), new D(cmp, side));
}

}  // namespace

COstrelCmpTableCheck::COstrelCmpTableCheck(IOstrelCmpTableFcd* fcd, COstrel* owner)
    : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_CHECKCONSTRAINT, owner) {
  MakeTableObjSides<CDOstrelCmpTableCheck>(this);
}
CDOstrelCmpTableCheck* COstrelCmpTableCheck::GetDoCheck(int side) const {
  return static_cast<CDOstrelCmpTableCheck*>(GetDoCmpSchObjMD(side));
}

COstrelCmpTableTrigger::COstrelCmpTableTrigger(IOstrelCmpTableFcd* fcd, COstrel* owner)
    : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_TRIGGER, owner) {
  MakeTableObjSides<CDOstrelCmpTableTrigger>(this);
}
CDOstrelCmpTableTrigger* COstrelCmpTableTrigger::GetDoTrigger(int side) const {
  return static_cast<CDOstrelCmpTableTrigger*>(GetDoCmpSchObjMD(side));
}

COstrelCmpTablePriv::COstrelCmpTablePriv(IOstrelCmpTableFcd* fcd, COstrel* owner)
    : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_PRIV, owner) {
  MakeTableObjSides<CDOstrelCmpTablePriv>(this);
}
CDOstrelCmpTablePriv* COstrelCmpTablePriv::GetDoPriv(int side) const {
  return static_cast<CDOstrelCmpTablePriv*>(GetDoCmpSchObjMD(side));
}
