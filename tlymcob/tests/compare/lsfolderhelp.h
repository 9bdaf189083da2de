// What the tests of list nodes and their virtual folders share: the folder
// node as the tree makes it, facades the application keeps open, and the
// names a list holds.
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

// The virtual folder of the list node's objects of one side, with one use
// for the caller.
inline NODE* NewVirtualFolder(NODE* list, int side) {
  auto* f = new NODE(list->GetNodeType());
  f->SetNodeNoField(-2);
  f->SetVirtual(true);
  f->SetVirtualFolderIndex(side);
  f->SetNodeName(side == 0 ? "New 1" : "New 2");
  for (int s : {0, 1}) f->SetRsType(s, list->GetRsType(s));
  f->SetParentNode(list);
  f->AcquireFcd(list->GetFcd());
  f->Acquire();
  return f;
}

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
