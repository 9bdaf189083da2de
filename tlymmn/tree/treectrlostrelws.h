// The workspace tree control as the application facade sees its tree: the
// facade's calls mapped onto the control, so that a main view only hands
// this over (COstrelAppFcd::SetTree) together with the control's window.
#pragma once

#include "tlymmn/workspace/workspaceui.h"

class CTreeCtrlOstrel;

class CTreeCtrlOstrelWs : public IOstrelTree {
 public:
  explicit CTreeCtrlOstrelWs(CTreeCtrlOstrel& tree) : m_tree(tree) {}
  CTreeCtrlOstrel& GetCtrl() const { return m_tree; }

  NODE* AddWorkSpace(const NODE& node) override;
  NODE* AddComparison(const NODE& node) override;
  NODE* GetWorkSpace() override;
  NODE* GetSelected() override;
  void GetCmpRoots(std::vector<NODE*>& out) override;
  void GetChildren(NODE* folder, std::vector<NODE*>& out) override;
  bool SelectNode(NODE* node) override;
  void EnsureVisible(NODE* node) override;
  void SetRedraw(bool on) override;
  void RefreshItem(NODE* node) override;
  void Repaint() override;
  // Children sorted by their names, as a folder's sort stores them.
  void SortItem(NODE* node) override;
  // The state goes through the tree's own repository connection.
  void SaveCmpRootState(COstrelDsRepository* tr, NODE* root) override;
  void PrepareForCmpRootClose(NODE* root, COstrelFcd* fcd) override;
  void CloseCmpRoot(NODE* root) override;
  void DeleteItems(const std::vector<NODE*>& nodes) override;
  // The folder's child items in the order of the list.
  void RebuildFolder(NODE* folder, const std::vector<NODE*>& children) override;
  void ClearContents(NODE* node, const NODETYPE& kind, std::vector<NODE*>& removed,
                     std::vector<NODE*>& remaining) override;
  void* InsertObject(void* parent, void* after, NODE* node, std::set<NODE*, VirtualNodePtrLess>* set) override;
  void SetItemText(void* item, const std::string& text) override;

 private:
  CTreeCtrlOstrel& m_tree;
  int m_nFrozen = 0;
};
