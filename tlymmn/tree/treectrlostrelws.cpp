/*
 * Passes each call on to one tree control held by reference, which does the actual work. Callers
 * speak in NODE pointers or opaque item handles, so the methods here convert these to the
 * control's item ids on the way in and back to nodes or handles on the way out. The one piece of
 * state kept here is the count of outstanding redraw freezes.
 */
#include "tlymmn/tree/treectrlostrelws.h"

#include <algorithm>

#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"

NODE* CTreeCtrlOstrelWs::AddWorkSpace(const NODE& node) { return m_tree.AddWorkSpace(node); }

NODE* CTreeCtrlOstrelWs::AddComparison(const NODE& node) { return m_tree.AddComparison(node); }

NODE* CTreeCtrlOstrelWs::GetWorkSpace() { return m_tree.GetWorkSpace(); }

NODE* CTreeCtrlOstrelWs::GetSelected() { return m_tree.GetNode(m_tree.GetSelection()); }

void CTreeCtrlOstrelWs::GetCmpRoots(std::vector<NODE*>& out) { m_tree.GetCmpRoots(out); }

void CTreeCtrlOstrelWs::GetChildren(NODE* folder, std::vector<NODE*>& out) { m_tree.GetChildren(folder, out, false); }

// The selection is read back because a handler of the tree's selection event can veto the change;
// a node without an item gives false and leaves the selection alone.
bool CTreeCtrlOstrelWs::SelectNode(NODE* node) {
  wxTreeItemId item = CTreeCtrlOstrel::ItemOf(node);
  if (!item.IsOk()) return false;
  m_tree.SelectItem(item);
  return m_tree.GetSelection() == item;
}

void CTreeCtrlOstrelWs::EnsureVisible(NODE* node) {
  wxTreeItemId item = CTreeCtrlOstrel::ItemOf(node);
  if (item.IsOk()) m_tree.EnsureVisible(item);
}

void CTreeCtrlOstrelWs::SetRedraw(bool on) {
  // Calls pair up; the control redraws once the last one is undone.
  if (!on) {
    ++m_nFrozen;
    m_tree.Freeze();
  } else if (m_nFrozen > 0) {
    // With off, off, on the count goes 1, 2, 1 and the tree stays frozen until one more on. At
    // zero an extra on is ignored, since Thaw must not be called without a matching Freeze.
    --m_nFrozen;
    m_tree.Thaw();
  }
}

void CTreeCtrlOstrelWs::RefreshItem(NODE* node) { m_tree.RefreshItem(node); }

void CTreeCtrlOstrelWs::Repaint() { m_tree.Refresh(); }

void CTreeCtrlOstrelWs::SortItem(NODE* node) {
  std::vector<NODE*> children;
  m_tree.GetChildren(node, children, false);
  // Stable, so children that compare equal keep their present order.
  std::stable_sort(children.begin(), children.end(), [](NODE* a, NODE* b) { return a->AlphaCmp(*b) < 0; });
  m_tree.RebuildFolder(node, children);
}

void CTreeCtrlOstrelWs::SaveCmpRootState(COstrelDsRepository* tr, NODE* root) { m_tree.SaveCmpRootState(root, tr); }

void CTreeCtrlOstrelWs::PrepareForCmpRootClose(NODE* root, COstrelFcd* fcd) {
  m_tree.PrepareForCmpRootClose(root, fcd);
}

void CTreeCtrlOstrelWs::CloseCmpRoot(NODE* root) { m_tree.CloseCmpRoot(root); }

void CTreeCtrlOstrelWs::DeleteItems(const std::vector<NODE*>& nodes) { m_tree.DeleteItem(nodes); }

void CTreeCtrlOstrelWs::RebuildFolder(NODE* folder, const std::vector<NODE*>& children) {
  m_tree.RebuildFolder(folder, children);
}

void CTreeCtrlOstrelWs::ClearContents(NODE* node, const NODETYPE& kind, std::vector<NODE*>& removed,
                                      std::vector<NODE*>& remaining) {
  m_tree.ClearContents(CTreeCtrlOstrel::ItemOf(node), removed, remaining, 0, kind);
}

void* CTreeCtrlOstrelWs::InsertObject(void* parent, void* after, NODE* node,
                                      std::set<NODE*, VirtualNodePtrLess>* set) {
  if (!node) return nullptr;
  NODE* own = m_tree.InsertObjectNode(parent, after, *node, set);
  // The handle comes from the node the tree hands back, not from the one passed in; null means
  // nothing was inserted.
  return own ? own->GetHandleItem() : nullptr;
}

void CTreeCtrlOstrelWs::SetItemText(void* item, const std::string& text) {
  if (item) m_tree.SetItemText(wxTreeItemId(item), wxString::FromUTF8(text));
}
