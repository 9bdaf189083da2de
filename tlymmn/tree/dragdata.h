// What is being dragged inside the main window, and the drag state a drag
// source keeps. The window where a drag starts runs it (mouse captured) and
// finds the window under the cursor among the registered drop targets.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include <wx/imaglist.h>

#include "tlymmn/app/mainview.h"

class COstrelCmpBase;
class COstrelFcd;
class IOstrelDragSource;
class NODE;

// What the drag data needs of the main tab control and of a comparison list
// pane: the drag source they drag from, and a tab's node.
class IOstrelMainTabDrag {
 public:
  virtual ~IOstrelMainTabDrag() = default;
  virtual IOstrelDragSource* GetDragSource() = 0;
  virtual NODE* GetTabNode(int32_t tab) const = 0;
};
class IOstrelCmpListPaneDrag {
 public:
  virtual ~IOstrelCmpListPaneDrag() = default;
  virtual IOstrelDragSource* GetDragSource() = 0;
};

struct DragData {
  DragData() { Clear(); }

  bool Set(IOstrelDragSource* source, NODE* node);
  bool Set(IOstrelDragSource* source, const std::list<NODE*>& nodes, bool copyOnly);
  bool Set(IOstrelDragSource* source, const std::vector<int32_t>& rows);
  bool Set(IOstrelDragSource* source, COstrelCmpBase* cmp, uint32_t side,
           const std::vector<std::pair<int32_t, int32_t>>& pairs);
  bool Set(IOstrelCmpListPaneDrag& pane, int32_t row);
  bool Set(IOstrelMainTabDrag& tabs, int32_t tab);
  void Clear();
  void Copy(const DragData& o) { *this = o; }
  bool operator==(const DragData& o) const;

  bool IsValid() const;
  bool IsValidUnsync() const { return m_nUnsyncRow != -1; }
  NODE* GetNode() const;
  size_t GetNodes(std::list<NODE*>& out) const;
  // The dragged node's tree item (a NODE item handle), null when none.
  void* GetItem() const;
  COstrelFcd* GetFcd() const;

  IOstrelDragSource* m_pSource;
  NODE* m_pNode;
  std::list<NODE*> m_listNodes;
  bool m_bCopyOnly;
  std::vector<int32_t> m_vRows;
  int32_t m_nUnsyncRow;
  COstrelCmpBase* m_pListCmp;
  uint32_t m_nSide;
  std::vector<std::pair<int32_t, int32_t>> m_vPairs;
  int32_t m_nTab;
  // The tab control a tab was dragged from, to find the tab's node.
  IOstrelMainTabDrag* m_pTabs;
};

// The drag state a drag source owns.
class IOstrelDrag {
 public:
  virtual ~IOstrelDrag() = default;
  virtual void Clear() {
    m_pTarget = nullptr;
    m_bRightButton = false;
    m_data.Clear();
    m_pImage.reset();
  }
  IOstrelDropTarget* m_pTarget = nullptr;
  bool m_bRightButton = false;
  DragData m_data;
  std::unique_ptr<wxImageList> m_pImage;
};

// A window that can start drags.
class IOstrelDragSource {
 public:
  virtual ~IOstrelDragSource() = default;
  virtual IOstrelDrag& GetDrag() = 0;
  virtual COstrelFcd* GetDragFcd() = 0;
  virtual bool IsDragActive() { return GetDrag().m_data.IsValid(); }
  virtual void OnEndDrag(uint32_t flags) = 0;
  // The window's own drag data names this very source.
  bool IsDragSource() { return GetDrag().m_data.m_pSource == this; }
  // Shows the cursor of the drop effect over the window.
  void UpdateDragCursor(uint32_t effect);
};
