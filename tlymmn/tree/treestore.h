// What the workspace tree reads from and writes to the repository for one
// comparison root: the root's node rows as its facade retrieved them, and
// the few writes that loading and saving the tree's state make.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelnode.h"

class COstrelDsRepository;
class NODE;

class IOstrelTreeStore {
 public:
  virtual ~IOstrelTreeStore() = default;
  // The rows of the root's stored tree, the root row's number, the home
  // bookmark's number and the stored selected node (-1: none); null when the
  // root has no rows.
  virtual CDOstrelNode* GetNodeRows(NODE* root, int32_t& rootNo, int32_t& homeNo, int32_t& selectedNo) = 0;
  // A new folder row below parent after prev (-1: first), with the result
  // sets of its sides (-1 where the store keeps none): its number, or -1.
  virtual int32_t AddFolder(NODE* root, const std::string& name, int32_t parentNo, int32_t prevNo,
                            int32_t rsOid[2]) = 0;
  // Moves a row below parent after the sibling (-1: first): 0, or -1.
  virtual int32_t MoveNode(NODE* root, int32_t nodeNo, int32_t parentNo, int32_t afterNo) = 0;
  // The root's rows as the repository holds them now, read again on a
  // connection that writes (after a load moved rows); null when they cannot
  // be read, or the store keeps no rows of its own.
  virtual std::unique_ptr<CDOstrelNode> RetrieveNodeRows(NODE* root) { return nullptr; }
  // The stored selection when it is an object below an object list rather
  // than a stored node: the list's number and the display names from it
  // down to the object (-1 and none when the selection is not such a path).
  virtual void GetSelectedNode(NODE* root, int32_t& parentNo, std::vector<std::string>& names) {
    parentNo = -1;
    names.clear();
  }

  // 0, or -1.
  virtual int32_t UpdateExpandInd(NODE* root, int32_t nodeNo, bool expanded) = 0;
  virtual int32_t UpdateSelectedNode(NODE* root, int32_t nodeNo) = 0;
  // The selection as a path: the nearest stored node first, the selected
  // object (a node of an object list, not stored) last. 0, or -1.
  virtual int32_t UpdateSelectedNode(NODE* root, const std::vector<NODE*>& path) { return -1; }
  // Between these the writes of a root's state go into one transaction, on
  // the connection given (null: one of the store's own), which EndStateSave
  // commits or rolls back. False when no connection could be had.
  virtual bool BeginStateSave(NODE* root, COstrelDsRepository* repository) { return true; }
  virtual void EndStateSave(bool commit) {}

  // Stores a schema-object pair node, or a query node, below parent after
  // prev (-1: first) and fills in its node number and result-set ids: 0, or
  // -1. The write stays open until EndInsert settles it.
  virtual int32_t InsertObject(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) { return -1; }
  virtual int32_t InsertQuery(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo) { return -1; }
  // Stores an object-list node (tables, procedures or sequences) below
  // parent after prev (-1: first): with defaults the patterns of a new
  // comparison, else the node's own objects as patterns (and, for tables,
  // the filters of the node's result sets). Fills in the node: 0, or -1.
  // Settled by EndInsert like the two above.
  virtual int32_t InsertObjectList(NODE* root, NODE& node, int32_t parentNo, int32_t prevNo, bool defaults,
                                   bool tables, bool views) {
    return -1;
  }
  // Commits the open insert, or rolls it back.
  virtual void EndInsert(bool commit) {}
  // While a batch is open every insert and new folder goes into one
  // transaction that only EndBatch settles: many nodes stored all or none.
  virtual bool BeginBatch(NODE* root) { return false; }
  virtual void EndBatch(bool commit) {}
  // Reopens the views that were open when the root last closed.
  virtual void RestoreOpenState(NODE* root) {}
};
