// What a schema-object list comparison gives the workspace tree when it has
// ended: how many objects each side has alone, and the compared objects
// inserted below the list's item.
#pragma once

#include <cstdint>

#include <wx/treebase.h>

#include "tlymmn/workspace/node.h"

class CTreeCtrlOstrel;

class IOstrelTreeVirtualContent {
 public:
  virtual ~IOstrelTreeVirtualContent() = default;
  virtual uint64_t GetRowNewCount(int side) const = 0;
  // Inserts the objects below the item, each through InsertItem with the
  // set so that a node still shown elsewhere is reused; new-on-one-side
  // objects go below that side's folder when there is one.
  virtual void PopulateTree(CTreeCtrlOstrel& tree, const wxTreeItemId& item, NODE* const folders[2], NodeSet* set) = 0;
};
