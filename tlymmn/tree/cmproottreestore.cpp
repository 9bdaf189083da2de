#include "tlymmn/tree/cmproottreestore.h"

#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "tlymmn/app/ostrelappfcd.h"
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

COstrelCmpRootTreeStore::COstrelCmpRootTreeStore() = default;

COstrelCmpRootTreeStore::~COstrelCmpRootTreeStore() { EndInsert(false); }

COstrelCmpRootFcd* COstrelCmpRootTreeStore::BeginInsert(NODE* root) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  EndInsert(false);
  if (!fcd) return nullptr;
  m_pInsert = std::make_unique<COstrelOwnRepository>();
  return m_pInsert->Get() ? fcd : nullptr;
}

int32_t COstrelCmpRootTreeStore::InsertObject(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) {
  COstrelCmpRootFcd* fcd = BeginInsert(root);
  if (!fcd) return -1;
  COstrelDsList* const sides[2] = {fcd->GetDs(0), fcd->GetDs(1)};
  const tagSchemObject objects[2] = {node.GetSchemObject(0), node.GetSchemObject(1)};
  const std::string subtypes[2] = {node.GetSubtype(0), node.GetSubtype(1)};
  const RSTYPE* const types[2] = {&node.GetRsType(0), &node.GetRsType(1)};
  const int32_t wcl[2] = {node.GetWclOid(0), node.GetWclOid(1)};
  int32_t nodeNo = -1, cmprsn = -1, rs[2] = {-1, -1};
  if (fcd->InsertObject(m_pInsert->Get(), sides, objects, subtypes, types, parentNo, prevNo, nodeNo, cmprsn, rs, wcl) <
      0)
    return -1;
  node.SetNodeNoField(nodeNo);
  node.SetParentNodeNo(parentNo);
  for (int s : {0, 1}) node.SetRsOid(s, rs[s]);
  return 0;
}

int32_t COstrelCmpRootTreeStore::InsertQuery(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) {
  COstrelCmpRootFcd* fcd = BeginInsert(root);
  if (!fcd) return -1;
  const int32_t rs[2] = {node.GetRsOid(0), node.GetRsOid(1)};
  int32_t no = fcd->InsertQueryNode(m_pInsert->Get(), node.GetNodeName().c_str(), parentNo, prevNo, rs);
  if (no < 0) return -1;
  node.SetNodeNoField(no);
  node.SetParentNodeNo(parentNo);
  return 0;
}

void COstrelCmpRootTreeStore::EndInsert(bool commit) {
  if (!m_pInsert) return;
  if (m_pInsert->Get()) Settle(m_pInsert->Get(), commit);
  m_pInsert.reset();
}

void COstrelCmpRootTreeStore::RestoreOpenState(NODE* root) {
  COstrelCmpRootFcd* fcd = FcdOf(root);
  IOstrelTree* tree = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTree() : nullptr;
  if (fcd && tree) fcd->RestoreOpenState(root, *tree);
}
