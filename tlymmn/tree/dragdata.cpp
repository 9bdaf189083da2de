/*
 * Holds what a drag carries and finds the nodes behind it. Each Set empties the data first and
 * then fills the fields of one kind of drag, so a refused drag leaves nothing of the one before.
 * IsValid, GetNode and GetNodes work out the kind from which fields are filled. GetDropEffect
 * joins the data's source with the target's own rules to choose between no drop, copy and move.
 */
#include "tlymmn/tree/dragdata.h"

#include <wx/window.h>

#include "qvcomu/helpers/qvcursor.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymmn/workspace/node.h"

void DragData::Clear() {
  m_pSource = nullptr;
  m_pNode = nullptr;
  m_listNodes.clear();
  m_bCopyOnly = false;
  m_vRows.clear();
  m_nUnsyncRow = -1;
  m_pListCmp = nullptr;
  // As an unsigned number this is the largest value, so the tests for m_nSide <= 1 reject it.
  m_nSide = uint32_t(-1);
  m_vPairs.clear();
  m_nTab = -1;
  m_pTabs = nullptr;
}

bool DragData::Set(IOstrelDragSource* source, NODE* node) {
  Clear();
  // A node without a tree item cannot be dragged.
  if (!node || !node->GetHandleItem()) return false;
  m_pSource = source;
  m_pNode = node;
  return true;
}

bool DragData::Set(IOstrelDragSource* source, const std::list<NODE*>& nodes, bool copyOnly) {
  Clear();
  if (nodes.empty()) return false;
  m_pSource = source;
  m_listNodes = nodes;
  m_bCopyOnly = copyOnly;
  return true;
}

bool DragData::Set(IOstrelDragSource* source, const std::vector<int32_t>& rows) {
  Clear();
  if (rows.empty()) return false;
  m_pSource = source;
  m_vRows = rows;
  return true;
}

bool DragData::Set(IOstrelDragSource* source, COstrelCmpBase* cmp, uint32_t side,
                   const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  Clear();
  if (pairs.empty()) return false;
  m_pSource = source;
  m_pListCmp = cmp;
  m_nSide = side;
  m_vPairs = pairs;
  return true;
}

bool DragData::Set(IOstrelCmpListPaneDrag& pane, int32_t row) {
  Clear();
  if (row < 0) return false;
  m_pSource = pane.GetDragSource();
  m_nUnsyncRow = row;
  return true;
}

bool DragData::Set(IOstrelMainTabDrag& tabs, int32_t tab) {
  Clear();
  if (tab < 0) return false;
  m_pSource = tabs.GetDragSource();
  m_pTabs = &tabs;
  m_nTab = tab;
  return true;
}

bool DragData::operator==(const DragData& o) const {
  return m_pSource == o.m_pSource && m_pNode == o.m_pNode && m_listNodes == o.m_listNodes &&
         m_bCopyOnly == o.m_bCopyOnly && m_vRows == o.m_vRows && m_nUnsyncRow == o.m_nUnsyncRow &&
         m_pListCmp == o.m_pListCmp && m_nSide == o.m_nSide && m_vPairs == o.m_vPairs && m_nTab == o.m_nTab;
}

bool DragData::IsValid() const {
  // A tab drag counts as valid even when its source is null.
  if (m_nTab != -1) return true;
  if (!m_pSource) return false;
  if (m_pNode || !m_listNodes.empty() || !m_vRows.empty() || m_nUnsyncRow != -1) return true;
  // Pairs need more than the other kinds: the comparison, side 0 or 1, and a source that has a
  // facade.
  return m_pListCmp && m_nSide <= 1 && !m_vPairs.empty() && m_pSource->GetDragFcd();
}

NODE* DragData::GetNode() const {
  if (m_pNode) return m_pNode;
  if (m_nTab != -1 && m_pTabs) return m_pTabs->GetTabNode(m_nTab);
  if (!m_listNodes.empty()) return m_listNodes.front();
  if (!m_vPairs.empty() && m_pListCmp && m_nSide <= 1) {
    // A negative item means the pair has nothing on that side. The pair (4, -1) gives item 4 for
    // side 0 and no node for side 1.
    int32_t item = m_nSide == 0 ? m_vPairs.front().first : m_vPairs.front().second;
    return item < 0 ? nullptr : m_pListCmp->GetCmpResultNodeFromItem(uint64_t(item));
  }
  return nullptr;
}

// Unlike GetNode, this yields nothing for a tab drag.
size_t DragData::GetNodes(std::list<NODE*>& out) const {
  out.clear();
  if (m_pNode) {
    out.push_back(m_pNode);
  } else if (!m_listNodes.empty()) {
    out = m_listNodes;
  } else if (m_pListCmp && m_nSide <= 1) {
    for (const auto& [first, second] : m_vPairs) {
      int32_t item = m_nSide == 0 ? first : second;
      if (item < 0) continue;
      if (NODE* n = m_pListCmp->GetCmpResultNodeFromItem(uint64_t(item))) out.push_back(n);
    }
  }
  return out.size();
}

void* DragData::GetItem() const {
  NODE* n = GetNode();
  return n ? n->GetHandleItem() : nullptr;
}

COstrelFcd* DragData::GetFcd() const { return m_pSource ? m_pSource->GetDragFcd() : nullptr; }

void IOstrelDragSource::UpdateDragCursor(uint32_t effect) {
  wxSetCursor(CQVCursor::Get().GetCursor(CursorType::GetFromDropEffect(effect)));
}

uint32_t IOstrelDropTarget::GetDropEffect(const DragData& data) {
  bool copy = IsDragCopy();
  bool allowed = AllowDrop(copy);
  IOstrelDrag* drag = data.m_pSource ? &data.m_pSource->GetDrag() : nullptr;
  // A right drag ends in a menu offering both move and copy, so a target that allows only a copy
  // must still accept it. The effect then stays 2 unless copying was asked for.
  if (drag && drag->m_bRightButton && !copy) allowed = allowed || AllowDrop(true);
  if (!allowed) return 0;
  // 1 is a copy and 2 a move; MXDragSource passes effect == 1 to OnDrop as its copy flag.
  return copy ? 1 : 2;
}
