// What the application facade needs of the workspace's window layer: the
// workspace list kept in the profile, the workspace tree, the main tab
// control and the add-comparison dialog. The window layer implements them;
// the facade only calls through these.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class COstrelDsList;
struct tagDataSourceEntry;
class COstrelDsRepository;
class COstrelFcd;
class IOstrelItemWnd;
class NODE;
class NODETYPE;
struct VirtualNodePtrLess;

// One database comparison of a workspace.
struct tagWorkSpaceEntry {
  std::string m_strName;
  bool m_bOpen = false;
  int32_t m_nLastOpenResult = 0;
  bool m_bNormalClose = false;
  bool m_bExpand = false;
  int32_t m_nDsEntry[2] = {-1, -1};
  // The entry's number in its workspace as GetInfo read it; -1 when the list
  // numbers its entries by position.
  int32_t m_nEntry = -1;
};

// The workspace list of the profile section "WorkSpace64".
class IOstrelWorkSpace {
 public:
  // The name of the workspace made when the profile names none as current.
  static constexpr const char* DFLT_WORKSPACE_NAME = "Workspace";
  virtual ~IOstrelWorkSpace() = default;
  // The new workspace's index, -1 on failure.
  virtual int32_t Add(const std::string& name) = 0;
  // The new entry's index, -1 on failure.
  virtual int32_t AddEntry(uint32_t ws, const tagWorkSpaceEntry& entry) = 0;
  virtual bool DeleteEntry(uint32_t ws, int32_t entry) = 0;
  virtual bool GetInfo(uint32_t ws, std::string& name, std::vector<tagWorkSpaceEntry>& entries) = 0;
  virtual bool GetKeepSorted(uint32_t ws) = 0;
  virtual bool UpdateName(uint32_t ws, const std::string& name) = 0;
  virtual bool UpdateOpen(uint32_t ws, int32_t entry, bool open) = 0;
  virtual bool UpdateNormalClose(uint32_t ws, int32_t entry, bool normal) = 0;
  virtual bool UpdateLastNormalClose(uint32_t ws, int32_t entry) = 0;
  // The roots in their new order.
  virtual bool WriteWorkSpace(uint32_t ws, const std::vector<NODE*>& roots) = 0;
};

// The workspace tree. Nodes handed to it are copied; it answers with its own.
class IOstrelTree {
 public:
  virtual ~IOstrelTree() = default;
  // The tree's workspace node, null when refused.
  virtual NODE* AddWorkSpace(const NODE& node) = 0;
  virtual NODE* AddComparison(const NODE& node) = 0;
  virtual NODE* GetWorkSpace() = 0;
  virtual NODE* GetSelected() = 0;
  virtual void GetCmpRoots(std::vector<NODE*>& out) = 0;
  virtual void GetChildren(NODE* folder, std::vector<NODE*>& out) = 0;
  virtual bool SelectNode(NODE* node) = 0;
  virtual void EnsureVisible(NODE* node) = 0;
  virtual void SetRedraw(bool on) = 0;
  virtual void RefreshItem(NODE* node) = 0;
  virtual void Repaint() = 0;
  virtual void SortItem(NODE* node) = 0;
  // Stores the root's expanded folders through the repository connection.
  virtual void SaveCmpRootState(COstrelDsRepository* tr, NODE* root) = 0;
  virtual void PrepareForCmpRootClose(NODE* root, COstrelFcd* fcd) = 0;
  virtual void CloseCmpRoot(NODE* root) = 0;
  // Removes the nodes' items in one call.
  virtual void DeleteItems(const std::vector<NODE*>& nodes) = 0;
  virtual void RebuildFolder(NODE* folder, const std::vector<NODE*>& children) = 0;
  // Removes the node's children of the kind: what went and what stayed.
  virtual void ClearContents(NODE* node, const NODETYPE& kind, std::vector<NODE*>& removed,
                             std::vector<NODE*>& remaining) = 0;
  // Inserts the node's item under the parent item after the item `after`
  // (null: first), the node's virtual children known as given: the new
  // item, or null when the tree has none for it.
  virtual void* InsertObject(void* parent, void* after, NODE* node, std::set<NODE*, VirtualNodePtrLess>* virtualNodes) {
    (void)parent, (void)after, (void)node, (void)virtualNodes;
    return nullptr;
  }
  // The item shows the text as its label.
  virtual void SetItemText(void* item, const std::string& text) { (void)item, (void)text; }
};

// The main tab control.
class IOstrelTabs {
 public:
  virtual ~IOstrelTabs() = default;
  // The tabs showing a node of the facade, the current tab first.
  virtual void GetFcdTabs(COstrelFcd* fcd, std::vector<int32_t>& out) = 0;
  virtual void SelectTab(int32_t index) = 0;
  // Asks the tab's page to close; false when it refuses.
  virtual bool CloseTab(int32_t index) = 0;
  // The page's tab, -1 when it has none.
  virtual int32_t GetTabIndex(const IOstrelItemWnd* page) = 0;
  // Inserts the page as a tab at the index (at the end for -1) showing the
  // node; the new tab's index, -1 on failure.
  virtual int32_t InsertTab(IOstrelItemWnd* page, NODE* node, int32_t index) = 0;
  virtual void MoveTab(int32_t from, int32_t to) = 0;
  virtual void EnsureVisible(int32_t index) = 0;
  virtual void Repaint() = 0;
  virtual void OnCloseCmpRoot(NODE* root) = 0;
  virtual void OnCloseNode(NODE* node) = 0;
  virtual void OnDeleteNode(const std::vector<NODE*>& nodes) = 0;
  virtual void DeleteAllItems() = 0;
  // The labels of the tabs showing the node are drawn again.
  virtual void RefreshNodeLabel(NODE* node) { (void)node; }
  // Makes the page the explorer tab's shown page (an explorer page is
  // given the node); the explorer tab is inserted at the index (-1: the
  // end) when there is none. `attached` tells whether the page was the
  // tab's already. The tab's index, -1 when it cannot be shown there.
  virtual int32_t AttachExplorer(IOstrelItemWnd* page, NODE* node, int32_t index, bool& attached) {
    (void)page, (void)node, (void)index;
    attached = false;
    return -1;
  }
  // Puts the page in the old page's place in every tab that holds it;
  // false when no tab does.
  virtual bool ReplaceTabpg(const IOstrelItemWnd* old, IOstrelItemWnd* page) {
    (void)old, (void)page;
    return false;
  }
};

// The add-DBMS-comparison dialog, run modal: true with the two data-source
// entry ids and one connected list per side, false when cancelled.
class IOstrelAddCmpRootDlg {
 public:
  virtual ~IOstrelAddCmpRootDlg() = default;
  virtual bool DoModal(int32_t dsEntry[2], COstrelDsList* lists[2]) = 0;
  // Gives back lists that no facade took over.
  virtual void ReleaseLists(COstrelDsList* lists[2]) = 0;
};

// The repository wizard built for a data-source entry, as the facade uses it
// to bring an older repository to the application's level.
class IOstrelRepWizard {
 public:
  virtual ~IOstrelRepWizard() = default;
  virtual bool CanUpdateRepositoryLevel(int32_t from, int32_t to) = 0;
  // Negative on failure.
  virtual long Connect() = 0;
  virtual void Disconnect() = 0;
  // The login id of the wizard's connection.
  virtual std::string GetLoginID() = 0;
  // Whether the entry's DBMS can host the repository.
  virtual bool IsRepSupported() = 0;
  // Runs the wizard's dialog: bit 0x1000 when cancelled, negative on failure.
  virtual int32_t DoModal() = 0;
};
