// What the tests of list nodes and their virtual folders share: facades
// the application keeps open, and the names a list holds.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace cobtest {

// The facade the application keeps open for the node (one use more).
template <class F>
F* OpenShared(const SYNCID& kind, NODE* node) {
  return dynamic_cast<F*>(kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0)));
}

// Gives back a use of a facade opened so, and lets the application close
// what has no use left.
inline void CloseShared(COstrelBase* fcd) {
  COstrelAppFcd::Get()->Close(fcd, nullptr, 0);
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
}

// The names of the list's objects on the side, sorted (empty where the
// side has none for an item).
inline std::vector<std::string> ListNames(const COstrelCmpSchObjLs* ls, int side) {
  std::vector<std::string> out;
  const CDOstrelCmpSchObjLs* d = ls->GetDoCmpSchObjLs(side);
  for (uint64_t id = 0; d && id < ls->GetItemCountBase(); ++id) {
    const int64_t row = ls->GetRowIDFromItemID(side, id);
    std::string name;
    if (row >= 0) d->GetItemStringT(name, row, d->GetColNumObjectName());
    out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace cobtest
