// The workspace tree's own clipboard for nodes, apart from the system's: a
// copied tree of nodes pasted as new nodes, or cut items moved on paste.
#pragma once

#include <wx/treebase.h>

#include <list>
#include <vector>

class CTreeCtrlOstrelAnc;
class COstrelFcd;
class NODE;

// The node an item of the workspace tree shows.
class CNodeItemData : public wxTreeItemData {
 public:
  explicit CNodeItemData(NODE* node) : m_pNode(node) {}
  NODE* m_pNode;
  // The item's text is asked of the node whenever it is drawn.
  bool m_bTextCallback = false;
  // The node of an item of the tree, null for none.
  static NODE* Of(const CTreeCtrlOstrelAnc* tree, const wxTreeItemId& item);
};

// A plain tree of nodes. Copies share the node pointers and take no uses;
// only Clear gives back the uses the tree's copy took.
class CNodeTree {
 public:
  CNodeTree() = default;
  NODE* m_pNode = nullptr;
  std::list<CNodeTree> m_children;
  void Clear();
};

struct tagClipboard {
  explicit tagClipboard(CTreeCtrlOstrelAnc* tree) : m_pTree(tree) {}
  ~tagClipboard();
  tagClipboard(const tagClipboard&) = default;
  tagClipboard& operator=(const tagClipboard&) = default;

  bool IsEmpty() const { return !m_tree.m_pNode && m_cut.empty(); }
  void Clear();
  COstrelFcd* GetFcd() const;
  // Lets go of content that belongs to the facade (its root is closing).
  void ReleaseFcd(COstrelFcd* fcd);
  void SetCut(const wxTreeItemId& item);
  void SetCut(const std::vector<NODE*>& nodes);
  void RemoveFromCut(const std::vector<NODE*>& nodes);
  bool AllowPaste(const NODE* target) const;

  CTreeCtrlOstrelAnc* m_pTree;
  CNodeTree m_tree;
  bool m_bChildrenOnly = false;
  std::vector<wxTreeItemId> m_cut;
};
