// What a schema-object list comparison gives the workspace tree when it has
// ended: how many objects each side has alone, and the compared objects
// inserted below the list's item through the tree.
//
// The engine reaches the tree through these interfaces only: they sit in the
// core, below the engine, and the tree window implements them.
#pragma once

#include <cstdint>

#include "tlymmn/workspace/node.h"

// Where the compared objects go: the workspace tree (InsertObject).
class IOstrelTreeObjectSink {
 public:
  virtual ~IOstrelTreeObjectSink() = default;
  // Inserts a copy of the schema-object node below the parent item after
  // `after` (null: last), reusing an equal node of the set; the tree's own
  // node (its item in GetHandleItem), null when nothing was inserted.
  virtual NODE* InsertObjectNode(void* parent, void* after, const NODE& node, NodeSet* set) = 0;
  // The same for a node made only to describe the object for this call: the
  // tree's node is its own and never names the description as its source
  // (a copy would), since the description is gone once the caller returns.
  NODE* InsertDescribedNode(void* parent, void* after, const NODE& described, NodeSet* set) {
    NODE* own = InsertObjectNode(parent, after, described, set);
    if (own && own->GetSrcNode() == &described) own->SetSrcNode(nullptr);
    return own;
  }
};

class IOstrelTreeVirtualContent {
 public:
  virtual ~IOstrelTreeVirtualContent() = default;
  // The objects side `side` has alone (0: none, so no "New" folder).
  virtual int64_t GetRowNewCount(int side) const = 0;
  // Inserts the objects below the item, each through the sink with the set
  // so that a node still shown elsewhere is reused; new-on-one-side objects
  // go below that side's folder when there is one.
  virtual void PopulateTree(IOstrelTreeObjectSink& tree, void* item, NODE* const folders[2], NodeSet* set) = 0;
  // Inserts the one compared object of the rows (each side's row id, -1
  // where the side has none) below the parent after `after` (null: last);
  // a stored node unless virt. The tree's node, null when nothing was
  // inserted (a list that cannot say leaves the tree alone).
  virtual NODE* AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2], bool virt,
                          NodeSet* set) {
    (void)tree, (void)parent, (void)after, (void)rows, (void)virt, (void)set;
    return nullptr;
  }
};
