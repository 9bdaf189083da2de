#include "tlymcob/facade/datafcdkinds.h"

#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/facade/ostrelcmptablefcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"

namespace {

COstrelBase* MainOf(COstrelBase* fcd) {
  auto* f = dynamic_cast<COstrelCmpObjAncFcd*>(fcd);
  return f ? f->GetCmpMain() : nullptr;
}

template <class FCD>
tagCmpCtors DataFcdCtors() {
  tagCmpCtors c;
  c.m_fnFcd = [](COstrelAppFcd* owner, NODE*, const SYNCID& kind) -> COstrelBase* { return new FCD(kind, owner); };
  c.m_fnData = MainOf;
  return c;
}

}  // namespace

void COstrelDataFcdKinds::Register() {
  // Every facade owns the comparison tree of its node's items.
  COstrelCmpObjAncFcd::SetTreeMaker(
      [](COstrelCmpObjAncFcd* fcd) -> COstrelBase* { return new COstrelCmpTree(fcd, fcd->GetParent()); });
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, DataFcdCtors<COstrelCmpTableFcd>());
  SYNCID::SetCtors(SYNCID::CMPFOLDER_FCD, DataFcdCtors<COstrelCmpFolderFcd>());
  SYNCID::SetCtors(SYNCID::CMPDBMSROOT_FCD, DataFcdCtors<COstrelCmpFolderFcd>());
}

void COstrelDataFcdKinds::Unregister() {
  for (const SYNCID* kind : {&SYNCID::CMPTABLE_FCD, &SYNCID::CMPFOLDER_FCD, &SYNCID::CMPDBMSROOT_FCD})
    SYNCID::SetCtors(*kind, {});
  COstrelCmpObjAncFcd::SetTreeMaker(nullptr);
}
