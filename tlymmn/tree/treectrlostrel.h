// The workspace tree in the main view's left pane: the workspace as the
// single root item, its comparison roots below, and below each opened root
// the folders and comparisons stored for it. Every item carries a counted
// use of its node. Worker threads reach the tree only through the numbered
// messages of WindowProc.
#pragma once

#include <wx/treectrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "tlymcomu/controls/treectrlostrelanc.h"
#include "tlymmn/tree/treeclipboard.h"
#include "tlymmn/workspace/node.h"

class COstrelBase;
class CDOstrelNode;
class IOstrelTreeStore;
class IOstrelTreeVirtualContent;

// The children of a folder handed to a worker (first element the folder when
// asked). The tree takes a use of every child it puts in; the uses go when
// the list goes, so a worker that ends or stops waiting never reads a freed
// node.
class CTreeNodeList {
 public:
  explicit CTreeNodeList(NODE* folder) { m_nodes.push_back(folder); }
  ~CTreeNodeList() { ReleaseTaken(); }
  CTreeNodeList(const CTreeNodeList&) = delete;
  CTreeNodeList& operator=(const CTreeNodeList&) = delete;
  const std::vector<NODE*>& GetNodes() const { return m_nodes; }
  // Replaces the content by the nodes, taking a use of each.
  void Assign(const std::vector<NODE*>& nodes);

 private:
  void ReleaseTaken();
  std::vector<NODE*> m_nodes;
  bool m_bTaken = false;
};

class CTreeCtrlOstrel : public CTreeCtrlOstrelAnc, public plt::Window {
 public:
  static constexpr uint32_t WM_POPULATE_VIRTUAL_CONTENT = plt::WM_APP + 0xD8;
  static constexpr uint32_t WM_GET_CHILDREN = plt::WM_APP + 0x52A;
  static constexpr uint32_t WM_LOAD_CMPROOT = plt::WM_APP + 0x52D;
  static constexpr uint32_t WM_CLEAR_VIRTUAL_CONTENT = plt::WM_APP + 0x5B3;
  static constexpr uint32_t WM_CLEAR_PLACEHOLDER = plt::WM_APP + 0x5B4;
  static constexpr const char* LOST_AND_FOUND = "Lost & found";

  // DeleteItem flags: close what is deleted; keep a node used elsewhere.
  static constexpr uint32_t DI_CLOSE = 0x1;
  static constexpr uint32_t DI_KEEP_SHARED = 0x2;
  // Find flags.
  static constexpr uint32_t FIND_RECURSIVE = 0x1;
  static constexpr uint32_t FIND_SELF = 0x2;
  static constexpr uint32_t FIND_DISPLAY_NAME = 0x4;

  explicit CTreeCtrlOstrel(wxWindow* parent, wxWindowID id = 1000);
  ~CTreeCtrlOstrel() override;

  // The repository side of loading and state saving; not owned.
  void SetStore(IOstrelTreeStore* store) { m_pStore = store; }
  // The workspace list entry's number space (-1: no workspace is current).
  void SetWorkSpaceIndex(int32_t ws) { m_nWorkSpace = ws; }
  // What expanding a closed root does (the application facade opens it).
  void SetOpenCmpRootHandler(std::function<void(NODE*)> fn) { m_fnOpenCmpRoot = std::move(fn); }
  // Closes what is open of nodes whose items go (the views showing them).
  void SetCloseNodesHandler(std::function<void(const std::vector<NODE*>&)> fn) { m_fnCloseNodes = std::move(fn); }
  // The last "Loading … items" status line (also logged).
  const std::string& GetStatusText() const { return m_strStatus; }

  // ---- building
  NODE* AddWorkSpace(const NODE& node);
  NODE* AddComparison(const NODE& node);
  wxTreeItemId AddInfoNode(const wxTreeItemId& parent, const NODETYPE& kind);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node,
                          NodeSet* set = nullptr, bool restoreExpand = false);
  wxTreeItemId InsertVirtualNewFolder(const wxTreeItemId& parent, int side, NodeSet* set);

  // ---- loading and unloading a comparison root
  int32_t OpenCmpRoot(NODE* root, bool restore);
  void CloseCmpRoot(NODE* root);
  void PrepareForCmpRootClose(NODE* root, COstrelFcd* fcd);
  int32_t SaveCmpRootState(NODE* root);
  void ClearPlaceHolderItem(NODE* node);
  void ClearContents(const wxTreeItemId& item, std::vector<NODE*>& removed, std::vector<NODE*>& closed,
                     uint32_t flags, const NODETYPE& info);
  bool DeleteItem(const wxTreeItemId& item, std::vector<NODE*>& removed, std::vector<NODE*>& closed, uint32_t flags);
  bool DeleteItem(const std::vector<NODE*>& nodes);
  int32_t DeleteItem(NODE* node);

  // ---- queries
  NODE* GetNode(const wxTreeItemId& item) const;
  NODE* GetNode() const;
  int32_t GetNodeNo(const wxTreeItemId& item) const;
  static wxTreeItemId ItemOf(const NODE* node) { return wxTreeItemId(node ? node->GetHandleItem() : nullptr); }
  NODE* GetWorkSpace() const;
  void GetCmpRoots(std::vector<NODE*>& out) const;
  void GetOpenCmpRoots(std::vector<NODE*>& out) const;
  NODE* GetCmpRoot(const std::string& name0, const std::string& name1) const;
  void GetChildren(NODE* node, std::vector<NODE*>& out, bool recursive) const;
  void GetChildren(NODE* node, std::vector<int32_t>& out, bool recursive) const;
  void GetCmpTreeDataItems(NODE* node, std::vector<NODE*>& out, bool includeSelf) const;
  void GetParents(NODE* node, std::vector<NODE*>& out) const;
  wxTreeItemId GetHandle(int32_t nodeNo) const;
  wxTreeItemId GetHandle(const wxTreeItemId& item, int32_t nodeNo) const;
  wxTreeItemId Find(const wxTreeItemId& item, int32_t nodeNo, uint32_t flags) const;
  wxTreeItemId Find(const wxTreeItemId& item, const std::string& name, uint32_t flags) const;
  bool HasChild(NODE* node, uint32_t flags) const;
  bool HasMoreThanOneChild(NODE* node) const;
  bool IsFolder(NODE* node) const { return node && node->GetNodeType().Is(NODETYPE::COMPARISON_FOLDER); }
  bool IsDataItem(NODE* node) const { return node && node->IsDataItem(); }
  bool IsParentOf(NODE* a, NODE* b) const { return a && b && IsChildItem(ItemOf(a), ItemOf(b)); }
  bool IsVirtualFolderPopulated(NODE* node) const;
  wxTreeItemId GetLastChild(const wxTreeItemId& item) const { return CTreeCtrlOstrelAnc::GetLastChild(item); }
  void RefreshItem(const wxTreeItemId& item);
  void RefreshItem(NODE* node) { RefreshItem(ItemOf(node)); }
  int GetMinWidth() const { return int(100 * GetDPIScaleFactor()); }
  bool IsTransientSelChange() const { return m_bTransientSel; }

  tagClipboard& GetClipBoard() { return m_clipboard; }

  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 private:
  int32_t LoadItemChildren(const wxTreeItemId& parent, int32_t parentNo, bool restore);
  wxTreeItemId LoadItem(const wxTreeItemId& parent, const void* row, bool restore);
  int32_t SaveItemState(const wxTreeItemId& item);
  void CollectForDelete(const wxTreeItemId& item, std::vector<NODE*>& all, std::vector<NODE*>& close,
                        uint32_t flags) const;
  void ReleaseItemNode(NODE* node, std::vector<NODE*>& removed, std::vector<NODE*>& closed, uint32_t flags);
  void OnPopulateVirtualContent(plt::Event* event, COstrelBase* cmp);
  void OnClearVirtualContent(NODE* node);
  void OnGetChildren(plt::Event* event, CTreeNodeList* list);
  void OnLoadCmpRoot(NODE* root);

  void OnItemExpanding(wxTreeEvent& e);
  void OnItemExpanded(wxTreeEvent& e);
  void OnItemCollapsed(wxTreeEvent& e);
  void OnSelChanging(wxTreeEvent& e);
  void OnGetToolTip(wxTreeEvent& e);

  tagClipboard m_clipboard;
  IOstrelTreeStore* m_pStore = nullptr;
  int32_t m_nWorkSpace = -1;
  std::function<void(NODE*)> m_fnOpenCmpRoot;
  std::function<void(const std::vector<NODE*>&)> m_fnCloseNodes;
  bool m_bTransientSel = false;
  wxTreeItemId m_hSavedItem;
  std::string m_strStatus;
  // The rows of the root being loaded, by parent and predecessor.
  struct LoadState;
  LoadState* m_pLoad = nullptr;
};
