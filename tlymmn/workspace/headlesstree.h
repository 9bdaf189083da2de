// The workspace tree without a window: the model a tree control shows. When
// told a comparison root's rows are loaded, it builds the root's subtree of
// nodes from the root facade's node table, children in sibling order; object
// lists keep their virtual children unpopulated until asked for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "tlymmn/workspace/workspaceui.h"

class CHeadlessTree : public IOstrelTree, public plt::Window {
 public:
  CHeadlessTree() = default;
  ~CHeadlessTree() override;

  // Handles the loaded-rows notice (lParam the root).
  intptr_t OnMessage(const plt::Message& msg) override;
  // Builds the root's subtree from its facade's node table: the number of
  // nodes below the root, -1 when the root has no open facade.
  int32_t BuildCmpRoot(NODE* root);

  // The child of parent with the node number, or the name; null when none.
  NODE* Find(NODE* parent, int32_t nodeNo);
  NODE* Find(NODE* parent, const std::string& name);
  // The comparison root above a node (the node itself for a root).
  NODE* GetCmpRoot(NODE* node);
  // The node's descendants that carry comparison data, in tree order (and
  // the node itself last when asked), each with a use taken for the caller.
  void GetCmpTreeDataItems(NODE* node, std::vector<NODE*>& out, bool includeSelf);
  // Whether a loaded root's saved tabs are reopened once its subtree is built.
  void SetRestoreTabs(bool on) { m_bRestoreTabs = on; }

  // ---- IOstrelTree
  NODE* AddWorkSpace(const NODE& node) override;
  NODE* AddComparison(const NODE& node) override;
  NODE* GetWorkSpace() override { return m_pWorkSpace; }
  NODE* GetSelected() override { return m_pSelected; }
  void GetCmpRoots(std::vector<NODE*>& out) override { out = m_vRoots; }
  void GetChildren(NODE* folder, std::vector<NODE*>& out) override;
  bool SelectNode(NODE* node) override {
    m_pSelected = node;
    return true;
  }
  void EnsureVisible(NODE*) override {}
  void SetRedraw(bool) override {}
  void RefreshItem(NODE*) override {}
  void Repaint() override {}
  void SortItem(NODE*) override {}
  void SaveCmpRootState(COstrelDsRepository*, NODE*) override {}
  void PrepareForCmpRootClose(NODE*, COstrelFcd*) override {}
  void CloseCmpRoot(NODE* root) override { DropChildren(root); }
  void DeleteItems(const std::vector<NODE*>& nodes) override;
  void RebuildFolder(NODE* folder, const std::vector<NODE*>& children) override { m_mapChildren[folder] = children; }
  void ClearContents(NODE* node, const NODETYPE& kind, std::vector<NODE*>& removed,
                     std::vector<NODE*>& remaining) override;

 private:
  NODE* Own(std::unique_ptr<NODE> node);
  static void Disown(NODE* node);
  void Forget(NODE* node);
  void DropChildren(NODE* folder);

  void CollectCmpTreeDataItems(NODE* node, std::vector<NODE*>& out);

  bool m_bRestoreTabs = true;
  NODE* m_pWorkSpace = nullptr;
  NODE* m_pSelected = nullptr;
  std::vector<NODE*> m_vRoots;
  std::map<NODE*, std::vector<NODE*>> m_mapChildren;
  std::map<NODE*, NODE*> m_mapParent;
  std::vector<NODE*> m_vOwned;
};
