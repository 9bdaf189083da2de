// Doubles of what drags onto the workspace tree: a drag source that only
// names its comparison facade.
#pragma once

#include "tlymmn/tree/dragdata.h"

namespace treetest {

class DragSource : public IOstrelDragSource {
 public:
  IOstrelDrag& GetDrag() override { return m_drag; }
  COstrelFcd* GetDragFcd() override { return m_pFcd; }
  void OnEndDrag(uint32_t) override {}
  IOstrelDrag m_drag;
  COstrelFcd* m_pFcd = nullptr;
};

}  // namespace treetest
