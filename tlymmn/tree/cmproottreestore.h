// The workspace tree's repository side for roots opened by the comparison
// root facade: the rows it retrieved, and writes on a repository connection
// of their own, each committed or rolled back at once (a root's saved state
// and a batch of inserts: all at once).
#pragma once

#include <memory>

#include "tlymmn/tree/treestore.h"

class COstrelCmpRootFcd;
class COstrelOwnRepository;

class COstrelCmpRootTreeStore : public IOstrelTreeStore {
 public:
  CDOstrelNode* GetNodeRows(NODE* root, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) override;
  int32_t AddFolder(NODE* root, const std::string& name, int32_t parentNo, int32_t prevNo, int32_t rsOid[2]) override;
  int32_t MoveNode(NODE* root, int32_t nodeNo, int32_t parentNo, int32_t afterNo) override;
  std::unique_ptr<CDOstrelNode> RetrieveNodeRows(NODE* root) override;
  void GetSelectedNode(NODE* root, int32_t& parentNo, std::vector<std::string>& names) override;
  int32_t UpdateExpandInd(NODE* root, int32_t nodeNo, bool expanded) override;
  int32_t UpdateSelectedNode(NODE* root, int32_t nodeNo) override;
  int32_t UpdateSelectedNode(NODE* root, const std::vector<NODE*>& path) override;
  bool BeginStateSave(NODE* root, COstrelDsRepository* repository) override;
  void EndStateSave(bool commit) override;
  int32_t InsertObject(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) override;
  int32_t InsertQuery(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) override;
  int32_t InsertObjectList(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo, bool defaults, bool tables,
                           bool views) override;
  void EndInsert(bool commit) override;
  bool BeginBatch(NODE* root) override;
  void EndBatch(bool commit) override;
  void RestoreOpenState(NODE* root) override;

  COstrelCmpRootTreeStore();
  ~COstrelCmpRootTreeStore() override;

 private:
  // The root's facade with a fresh connection for an insert; null without.
  COstrelCmpRootFcd* BeginInsert(NODE* root);
  // The connection of an insert until it is settled.
  std::unique_ptr<COstrelOwnRepository> m_pInsert;
  // The insert connection is a batch's, settled only at its end.
  bool m_bBatch = false;
  // The facade whose insert run the batch holds open.
  COstrelCmpRootFcd* m_pBatchFcd = nullptr;
  // While a root's state is saved: the connection of its one transaction,
  // and the store's own when the caller gave none.
  COstrelDsRepository* m_pState = nullptr;
  std::unique_ptr<COstrelOwnRepository> m_pStateOwn;
};
