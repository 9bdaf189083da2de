#include "tlymmn/tree/cmproottreestore.h"

#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/tables/ostrelnode.h"

namespace {
COstrelCmpRootFcd* FcdOf(NODE* root) { return root ? dynamic_cast<COstrelCmpRootFcd*>(root->GetFcd()) : nullptr; }

// Commits a success, rolls back anything else: 0, or -1.
int32_t Settle(CQVTr* tr, bool ok) {
  if (ok) tr->Commit();
  else tr->Rollback();
  return ok ? 0 : -1;
}
}  // namespace

CDOstrelNode* COstrelCmpRootTreeStore::GetNodeRows(NODE* root, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  if (!fcd) return nullptr;
  rootNo = fcd->GetRootNodeNo();
  homeNo = fcd->GetHomeBookmarkNo();
  selectedNo = fcd->GetSelectedNodeNo();
  return fcd->GetNodeDo();
}

int32_t COstrelCmpRootTreeStore::AddFolder(NODE* root, const std::string& name, int32_t parentNo, int32_t prevNo) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  COstrelOwnRepository own;
  if (!fcd || !own.Get()) return -1;
  int32_t no = fcd->InsertTreeNode(own.Get(), NODETYPE::COMPARISON_FOLDER, name.c_str(), parentNo, prevNo);
  Settle(own.Get(), no >= 0);
  return no;
}

int32_t COstrelCmpRootTreeStore::MoveNode(NODE* root, int32_t nodeNo, int32_t parentNo, int32_t afterNo) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  return fcd ? fcd->MoveNode(nodeNo, parentNo, afterNo) : -1;
}

int32_t COstrelCmpRootTreeStore::UpdateExpandInd(NODE*, int32_t nodeNo, bool expanded) {
  COstrelOwnRepository own;
  if (!own.Get()) return -1;
  CDOstrelNode t;
  t.SetTransObject(own.Get());
  int16_t rc = t.UpdateExpandInd(nodeNo, expanded);
  t.ClearTransObject();
  return Settle(own.Get(), rc >= 0);
}

int32_t COstrelCmpRootTreeStore::UpdateSelectedNode(NODE* root, int32_t nodeNo) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  COstrelOwnRepository own;
  if (!fcd || !own.Get()) return -1;
  return Settle(own.Get(), fcd->UpdateSelectedNode(own.Get(), nodeNo) >= 0);
}
