/*
 * Keeps either a copied tree of nodes or a list of cut tree items, and decides where they may be
 * pasted. Cut entries are item handles, turned back into nodes through CNodeItemData when the
 * facade is needed.
 */
#include "tlymmn/tree/treeclipboard.h"

#include <algorithm>

#include "tlymcomu/controls/treectrlostrelanc.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

NODE* CNodeItemData::Of(const CTreeCtrlOstrelAnc* tree, const wxTreeItemId& item) {
  if (!tree || !item.IsOk()) return nullptr;
  auto* data = dynamic_cast<CNodeItemData*>(tree->GetItemData(item));
  return data ? data->m_pNode : nullptr;
}

void CNodeTree::Clear() {
  if (m_pNode) {
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->ReleaseNode(m_pNode);
    // Nulled so that a second Clear does not release the node twice.
    m_pNode = nullptr;
  }
  for (CNodeTree& c : m_children) c.Clear();
  m_children.clear();
}

tagClipboard::~tagClipboard() { m_tree.Clear(); }

void tagClipboard::Clear() {
  m_tree.Clear();
  m_cut.clear();
  m_bChildrenOnly = false;
}

COstrelFcd* tagClipboard::GetFcd() const {
  if (m_tree.m_pNode) return m_tree.m_pNode->GetFcd();
  if (m_cut.empty()) return nullptr;
  // The first cut item stands for the whole list.
  NODE* node = CNodeItemData::Of(m_pTree, m_cut.front());
  return node ? node->GetFcd() : nullptr;
}

void tagClipboard::ReleaseFcd(COstrelFcd* fcd) {
  if (fcd && GetFcd() == fcd) Clear();
}

void tagClipboard::SetCut(const wxTreeItemId& item) {
  Clear();
  m_bChildrenOnly = false;
  m_cut.push_back(item);
}

void tagClipboard::SetCut(const std::vector<NODE*>& nodes) {
  // An empty list leaves the earlier content in place.
  if (nodes.empty()) return;
  Clear();
  for (NODE* n : nodes)
    if (n) m_cut.emplace_back(n->GetHandleItem());
  m_bChildrenOnly = true;
}

void tagClipboard::RemoveFromCut(const std::vector<NODE*>& nodes) {
  std::erase_if(m_cut, [&](const wxTreeItemId& item) {
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const NODE* n) { return n && wxTreeItemId(n->GetHandleItem()) == item; });
  });
}

// Content goes only into the open comparison it came from, and a cut node
// never into itself or its own subtree.
bool tagClipboard::AllowPaste(const NODE* target) const {
  if (!target || IsEmpty()) return false;
  if (target->IsVirtual() || target->IsVirtualChildrenParent()) return false;
  if (!target->GetFcd() || target->GetFcd() != GetFcd()) return false;
  // Copied nodes become new ones, so only cut items need the subtree test.
  if (m_cut.empty()) return true;
  const wxTreeItemId item(target->GetHandleItem());
  // With A cut and B below it, pasting into A or B is refused, while a sibling of A passes.
  for (const wxTreeItemId& cut : m_cut)
    if (cut == item || (m_pTree && m_pTree->IsChildItem(cut, item))) return false;
  return true;
}
