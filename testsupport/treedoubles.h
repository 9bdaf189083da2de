// Doubles of what drags onto the workspace tree: a drag source that only
// names its comparison facade; and the node of a compared table.
#pragma once

#include <string>

#include "tlymmn/tree/dragdata.h"
#include "tlymmn/workspace/node.h"

namespace treetest {

// A table of each side in schema "main" (virtual: as an object list lists it).
inline NODE ObjectPair(const std::string& name, bool isVirtual = false) {
  NODE n(NODETYPE::RESULTSET);
  for (int s : {0, 1}) {
    n.SetRsType(s, RSTYPE::TBLVIEW);
    n.SetSchemObject(s, tagSchemObject("", "main", name));
  }
  n.SetVirtual(isVirtual);
  return n;
}

class DragSource : public IOstrelDragSource {
 public:
  IOstrelDrag& GetDrag() override { return m_drag; }
  COstrelFcd* GetDragFcd() override { return m_pFcd; }
  void OnEndDrag(uint32_t) override {}
  IOstrelDrag m_drag;
  COstrelFcd* m_pFcd = nullptr;
};

}  // namespace treetest
