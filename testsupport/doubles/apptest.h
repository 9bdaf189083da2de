#pragma once
// Small doubles of what later layers provide (a comparison item, a workspace
// facade, the main view with its tree, the scheduler) and the fixture that
// gives each test a fresh application facade.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "platform/typedmsg.h"
#include "testsupport/logcapture.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/treemsg.h"

namespace mmntest {

// A gate a test opens once: threads that wait at it block until then.
class Gate {
 public:
  void Open() {
    std::lock_guard g(m_lock);
    m_bOpen = true;
    m_cv.notify_all();
  }
  void Wait() {
    std::unique_lock g(m_lock);
    ++m_nWaiting;
    m_cv.notify_all();
    m_cv.wait(g, [&] { return m_bOpen; });
  }
  // Waits as Wait does, but leaves early once `leave` answers true (it is
  // asked every few milliseconds): a thread told to stop need not wait.
  template <class F>
  void WaitUnless(F leave) {
    std::unique_lock g(m_lock);
    ++m_nWaiting;
    m_cv.notify_all();
    while (!m_bOpen && !leave()) m_cv.wait_for(g, std::chrono::milliseconds(5));
  }
  // Waits until n threads are waiting (or the gate is open).
  void WaitForWaiters(int n) {
    std::unique_lock g(m_lock);
    m_cv.wait(g, [&] { return m_nWaiting >= n || m_bOpen; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bOpen = false;
  int m_nWaiting = 0;
};

// A comparison item whose work is supplied by the test.
class TestItem : public COstrelBase {
 public:
  static std::atomic<int> s_nDestroyed;

  explicit TestItem(const SYNCID& kind, COstrel* owner = nullptr) : COstrelBase(kind, owner) {}
  ~TestItem() override {
    StopAndJoinThreads();
    ++s_nDestroyed;
  }

  bool AllowRowSort() const override { return true; }
  bool AllowRowFilter() const override { return true; }
  bool IsActive() const override { return m_bActive; }
  bool IsSetNA() const override { return false; }
  uint64_t GetItemCountBase() const override { return m_nItemCount; }
  bool AllowClearComparison() const override { return m_bAllowClear; }
  int32_t ClearComparison(uint32_t flags) override {
    m_vCleared.push_back(flags);
    return 0;
  }
  int32_t ClearColumnSettings() override { return ++m_nSettingsCleared, 0; }
  bool AllowRetrieve() const override { return m_bAllowRetrieve; }
  bool m_bAllowRetrieve = true;
  void PopulateVirtual(NODE*, uint32_t flags) override { Note("PopulateVirtual " + std::to_string(flags)); }
  void SaveFilter() override { Note("SaveFilter"); }
  int32_t Retrieve(NODE*, plt::Event* go, CQVThread** thread, uint32_t flags) override {
    Note("Retrieve " + std::to_string(flags));
    return m_fnRetrieve ? m_fnRetrieve(go, thread) : -1;
  }
  std::function<int32_t(plt::Event*, CQVThread**)> m_fnRetrieve;
  int m_nSettingsCleared = 0;
  bool m_bActive = false;
  uint64_t m_nItemCount = 0;
  bool m_bAllowClear = true;
  std::vector<uint32_t> m_vCleared;
  uint64_t GetFilteredRowCount() const override { return 0; }
  int32_t Set(NODE* node, uint32_t flags) override {
    ++m_nSet;
    if (m_fnSet) return m_fnSet(node, flags);
    SetNode(node);
    return 0;
  }
  bool AllowContinue() const override { return false; }
  bool AllowSignalStop() const override { return true; }
  bool IsPaused() const override { return false; }
  void StopThreads() override {}
  void ResetData() override {}
  void GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t flags) override {
    {
      std::lock_guard g(m_lock);
      m_vFilterFlags.push_back(flags);
      m_vFilterThreads.push_back(std::this_thread::get_id());
    }
    if (m_fnFilter) m_fnFilter(flags);
  }
  void SortData(uint32_t flags) override {
    ++m_nSort;
    if (m_fnSort) m_fnSort();
  }
  void StopThreadsAllWait() override {
    if (m_fnStopWait) m_fnStopWait();
    COstrelBase::StopThreadsAllWait();
  }
  COstrelBase* GetObjectFcd() const override { return m_pObjectFcd; }
  // A node the item answers with, without holding a use of it.
  NODE* GetNode() const override { return m_pFakeNode ? m_pFakeNode : COstrelBase::GetNode(); }
  NODE* m_pFakeNode = nullptr;
  bool m_bFailThreads = false;

 protected:
  bool CreateWorkerThread(CQVThread* thread) override {
    return m_bFailThreads ? false : COstrelBase::CreateWorkerThread(thread);
  }

 public:

  // Notifications received, by name.
  void OnCompareBegin(COstrelBase*, NODE*, CQVThread*, bool) override { Note("CompareBegin"); }
  void OnSaveBegin(COstrelBase*, NODE*, CQVThread*) override { Note("SaveBegin"); }
  void OnFirstDifference(COstrelBase*, CQVThread*) override { Note("FirstDifference"); }
  void OnGenerateSyncScriptBegin(COstrelBase*, NODE*, CQVThread*, const SAVEUPDATES_AS*) override {
    Note("GenerateSyncScriptBegin");
  }
  void RefreshInlineProperties(COstrelBase*) override { Note("RefreshInline"); }
  bool SomeInlineInheritApplicable() const override { return m_bInherit; }
  void OnInlineParentPropertyChange() override { Note("InlineParentChange"); }
  void OnNodeItemChange(NODE*, NODE*) override { Note("NodeItemChange"); }
  void OnAddNode(NODE*, NodeList& nodes) override {
    Note("AddNode " + std::to_string(nodes.size()));
    nodes.clear();
  }
  void OnRemoveNode(NodeList& nodes) override {
    Note("RemoveNode " + std::to_string(nodes.size()));
    nodes.clear();
  }
  void OnObjectIgnoreChange(NodeList& nodes) override {
    Note("ObjectIgnoreChange " + std::to_string(nodes.size()));
    nodes.clear();
  }
  int32_t OnRepositoryConnect() override {
    Note("RepositoryConnect");
    return 0;
  }
  bool m_bInherit = false;

  std::vector<std::string> Notes() {
    std::lock_guard g(m_lock);
    return m_vNotes;
  }
  std::vector<uint32_t> FilterFlags() {
    std::lock_guard g(m_lock);
    return m_vFilterFlags;
  }
  std::vector<std::thread::id> FilterThreads() {
    std::lock_guard g(m_lock);
    return m_vFilterThreads;
  }

  std::function<int32_t(NODE*, uint32_t)> m_fnSet;
  std::function<void(uint32_t)> m_fnFilter;
  std::function<void()> m_fnSort;
  std::function<void()> m_fnStopWait;
  std::function<void(const std::string&)> m_fnOnNote;
  std::atomic<int> m_nSet{0};
  std::atomic<int> m_nSort{0};
  COstrelBase* m_pObjectFcd = nullptr;

 private:
  void Note(const std::string& what) {
    {
      std::lock_guard g(m_lock);
      m_vNotes.push_back(what);
    }
    if (m_fnOnNote) m_fnOnNote(what);
  }
  std::mutex m_lock;
  std::vector<std::string> m_vNotes;
  std::vector<uint32_t> m_vFilterFlags;
  std::vector<std::thread::id> m_vFilterThreads;
};

// A workspace facade of a root whose state the test sets.
class TestFcd : public COstrelFcd {
 public:
  static std::atomic<int> s_nDestroyed;
  ~TestFcd() override { ++s_nDestroyed; }
  bool IsConnected() const override { return m_bConnected; }
  bool IsOpening() const override { return m_bOpening; }
  bool IsClosing() const override { return m_bClosing; }
  bool IsCanceling() const override { return m_bCanceling; }
  CQVTr* GetTr(int side) const override { return m_pTr[side & 1]; }
  COstrelDsPoolList* GetDsPoolList(int side) const override { return m_pPool[side & 1]; }
  int32_t GetDsID(int side) const override { return m_nDsID[side & 1]; }
  NODE* GetCmpRoot() const override { return m_pRoot; }
  long InitVirtualNode(NODE*) override { return m_nInitVirtual; }
  bool IsLimitConnections() const override { return m_nMaxConnections >= 0; }
  int32_t GetMaxConnections() const override { return m_nMaxConnections; }
  int32_t m_nMaxConnections = -1;

  bool m_bConnected = true;
  bool m_bOpening = false;
  bool m_bClosing = false;
  bool m_bCanceling = false;
  CQVTr* m_pTr[2] = {nullptr, nullptr};
  COstrelDsPoolList* m_pPool[2] = {nullptr, nullptr};
  int32_t m_nDsID[2] = {1, 2};
  NODE* m_pRoot = nullptr;
  long m_nInitVirtual = 0;

  // What the application facade asked of an open root.
  void SetRoot(NODE* root) override { m_pRoot = root; }
  int32_t OpenCmpRoot(COstrelDsList* const lists[2]) override {
    ++m_nOpen;
    m_pLists[0] = lists[0];
    m_pLists[1] = lists[1];
    return 0;
  }
  int32_t SaveOpenState() override { return ++m_nSaveOpenState, 0; }
  void ClosePopups() override { ++m_nClosePopups; }
  void SetClosing(bool closing) override { m_bClosing = closing; }
  void StopOpen() override { ++m_nStopOpen; }
  int32_t DeleteNode(NODE* node) override {
    m_vDeleted.push_back(node);
    return m_nDeleteRc;
  }
  int32_t SortFolder(NODE*, const std::vector<NODE*>& newOrder, const std::vector<NODE*>&) override {
    m_vSorted.push_back(newOrder);
    return m_nSortRc;
  }
  int32_t UpdateNodeName(int32_t nodeNo, const std::string& name) override {
    m_vRenamed.push_back(name);
    return m_nRenameRc;
  }
  int32_t ClearSettings(const CMPTYPE& type, int32_t rs0, int32_t rs1) override {
    m_vClearedSettings.push_back(std::string(type.GetCD()) + " " + std::to_string(rs0) + " " + std::to_string(rs1));
    return 0;
  }
  std::vector<std::string> m_vClearedSettings;
  int m_nOpen = 0;
  int m_nSaveOpenState = 0;
  int m_nClosePopups = 0;
  int m_nStopOpen = 0;
  COstrelDsList* m_pLists[2] = {nullptr, nullptr};
  std::vector<NODE*> m_vDeleted;
  int32_t m_nDeleteRc = 0;
  std::vector<std::vector<NODE*>> m_vSorted;
  int32_t m_nSortRc = 0;
  std::vector<std::string> m_vRenamed;
  int32_t m_nRenameRc = 0;
};

// The workspace list in memory, with every call recorded.
class TestWorkSpaceList : public IOstrelWorkSpace {
 public:
  struct WorkSpace {
    std::string name;
    std::vector<tagWorkSpaceEntry> entries;
    bool keepSorted = false;
  };
  int32_t Add(const std::string& name) override {
    if (m_bRefuseAdd) return -1;
    m_vWs.push_back({name, {}, false});
    return static_cast<int32_t>(m_vWs.size() - 1);
  }
  int32_t AddEntry(uint32_t ws, const tagWorkSpaceEntry& entry) override {
    if (ws >= m_vWs.size()) return -1;
    m_vWs[ws].entries.push_back(entry);
    return static_cast<int32_t>(m_vWs[ws].entries.size() - 1);
  }
  bool DeleteEntry(uint32_t ws, int32_t entry) override {
    m_vDeletedEntries.push_back(entry);
    return ws < m_vWs.size() && entry >= 0 && size_t(entry) < m_vWs[ws].entries.size();
  }
  bool GetInfo(uint32_t ws, std::string& name, std::vector<tagWorkSpaceEntry>& entries) override {
    if (ws >= m_vWs.size()) return false;
    name = m_vWs[ws].name;
    entries = m_vWs[ws].entries;
    return true;
  }
  bool GetKeepSorted(uint32_t ws) override { return ws < m_vWs.size() && m_vWs[ws].keepSorted; }
  bool UpdateName(uint32_t ws, const std::string& name) override {
    if (ws >= m_vWs.size()) return false;
    m_vWs[ws].name = name;
    return true;
  }
  bool UpdateOpen(uint32_t ws, int32_t entry, bool open) override {
    m_vCalls.push_back("Open " + std::to_string(entry) + "=" + std::to_string(open));
    if (ws >= m_vWs.size() || entry < 0 || size_t(entry) >= m_vWs[ws].entries.size()) return false;
    m_vWs[ws].entries[entry].m_bOpen = open;
    return true;
  }
  bool UpdateNormalClose(uint32_t ws, int32_t entry, bool normal) override {
    m_vCalls.push_back("NormalClose " + std::to_string(entry) + "=" + std::to_string(normal));
    return true;
  }
  bool UpdateLastNormalClose(uint32_t ws, int32_t entry) override {
    m_vCalls.push_back("LastNormalClose " + std::to_string(entry));
    return true;
  }
  bool WriteWorkSpace(uint32_t ws, const std::vector<NODE*>& roots) override {
    m_vWritten.push_back(roots);
    return true;
  }
  std::vector<WorkSpace> m_vWs;
  bool m_bRefuseAdd = false;
  std::vector<int32_t> m_vDeletedEntries;
  std::vector<std::string> m_vCalls;
  std::vector<std::vector<NODE*>> m_vWritten;
};

// The workspace tree: owns the nodes it was given (copies, one use each).
class TestWsTree : public IOstrelTree {
 public:
  ~TestWsTree() override {
    for (NODE* n : m_vOwned) delete n;
  }
  NODE* AddWorkSpace(const NODE& node) override {
    if (m_bRefuseWorkSpace) return nullptr;
    m_pWorkSpace = Own(node);
    return m_pWorkSpace;
  }
  NODE* AddComparison(const NODE& node) override {
    NODE* n = Own(node);
    n->SetParentNode(m_pWorkSpace);
    m_vRoots.push_back(n);
    return n;
  }
  NODE* GetWorkSpace() override { return m_pWorkSpace; }
  NODE* GetSelected() override { return m_pSelected; }
  void GetCmpRoots(std::vector<NODE*>& out) override {
    out.insert(out.end(), m_vRoots.begin(), m_vRoots.end());
  }
  void GetChildren(NODE* folder, std::vector<NODE*>& out) override {
    if (folder == m_pWorkSpace) out = m_vRoots;
    else out = m_mapChildren[folder];
  }
  bool SelectNode(NODE* node) override {
    m_pSelected = node;
    ++m_nSelect;
    return true;
  }
  void EnsureVisible(NODE*) override { ++m_nEnsureVisible; }
  void SetRedraw(bool) override {}
  void RefreshItem(NODE* node) override { m_vRefreshed.push_back(node); }
  void Repaint() override { ++m_nRepaint; }
  void SortItem(NODE*) override { ++m_nSort; }
  void SaveCmpRootState(COstrelDsRepository* tr, NODE*) override {
    m_vCalls.push_back(tr ? "SaveCmpRootState" : "SaveCmpRootState without connection");
  }
  void PrepareForCmpRootClose(NODE*, COstrelFcd*) override { m_vCalls.push_back("PrepareForCmpRootClose"); }
  void CloseCmpRoot(NODE*) override { m_vCalls.push_back("CloseCmpRoot"); }
  void DeleteItems(const std::vector<NODE*>& nodes) override {
    for (NODE* n : nodes) std::erase(m_vRoots, n);
    m_vDeletedItems.insert(m_vDeletedItems.end(), nodes.begin(), nodes.end());
  }
  void RebuildFolder(NODE* folder, const std::vector<NODE*>& children) override {
    ++m_nRebuilt;
    if (folder == m_pWorkSpace) m_vRoots = children;
    else m_mapChildren[folder] = children;
  }
  void ClearContents(NODE* node, const NODETYPE& kind, std::vector<NODE*>& removed,
                     std::vector<NODE*>& remaining) override {
    for (NODE* child : m_mapChildren[node]) (child->GetNodeType().Is(kind) ? removed : remaining).push_back(child);
    m_mapChildren[node] = remaining;
  }
  NODE* Own(const NODE& node) {
    NODE* n = new NODE(node);
    // A copy remembers its source; the tree's own nodes stand alone.
    n->SetSrcNode(nullptr);
    n->ExchangeRef(1);
    m_vOwned.push_back(n);
    return n;
  }
  bool m_bRefuseWorkSpace = false;
  NODE* m_pWorkSpace = nullptr;
  NODE* m_pSelected = nullptr;
  std::vector<NODE*> m_vRoots;
  std::map<NODE*, std::vector<NODE*>> m_mapChildren;
  std::vector<NODE*> m_vOwned;
  std::vector<NODE*> m_vDeletedItems;
  std::vector<NODE*> m_vRefreshed;
  std::vector<std::string> m_vCalls;
  int m_nSelect = 0, m_nEnsureVisible = 0, m_nRepaint = 0, m_nSort = 0, m_nRebuilt = 0;
};

// The main tabs: each tab shows a node of a facade; a refusing tab stays.
class TestTabs : public IOstrelTabs {
 public:
  struct Tab {
    COstrelFcd* fcd;
    bool refuse;
    IOstrelItemWnd* page = nullptr;
    NODE* node = nullptr;
  };
  int32_t GetTabIndex(const IOstrelItemWnd* page) override {
    for (size_t i = 0; i < m_vTabs.size(); ++i)
      if (page && m_vTabs[i].page == page) return int32_t(i);
    return -1;
  }
  int32_t InsertTab(IOstrelItemWnd* page, NODE* node, int32_t index) override {
    if (m_bRefuseInsert) return -1;
    if (index < 0 || size_t(index) > m_vTabs.size()) index = int32_t(m_vTabs.size());
    m_vTabs.insert(m_vTabs.begin() + index, Tab{nullptr, false, page, node});
    return index;
  }
  void MoveTab(int32_t from, int32_t to) override {
    Tab t = m_vTabs[from];
    m_vTabs.erase(m_vTabs.begin() + from);
    if (size_t(to) > m_vTabs.size()) to = int32_t(m_vTabs.size());
    m_vTabs.insert(m_vTabs.begin() + to, t);
    ++m_nMoved;
  }
  void EnsureVisible(int32_t) override {}
  void Repaint() override {}
  bool m_bRefuseInsert = false;
  int m_nMoved = 0;
  std::vector<IOstrelItemWnd*> m_vClosedPages;
  void GetFcdTabs(COstrelFcd* fcd, std::vector<int32_t>& out) override {
    out.clear();
    if (m_nCurrent >= 0 && size_t(m_nCurrent) < m_vTabs.size() && m_vTabs[m_nCurrent].fcd == fcd)
      out.push_back(m_nCurrent);
    for (size_t i = 0; i < m_vTabs.size(); ++i)
      if (m_vTabs[i].fcd == fcd && int32_t(i) != m_nCurrent) out.push_back(int32_t(i));
  }
  void SelectTab(int32_t index) override { m_nCurrent = index; }
  bool CloseTab(int32_t index) override {
    m_vAsked.push_back(index);
    if (m_vTabs[index].refuse) return false;
    if (m_vTabs[index].page) m_vClosedPages.push_back(m_vTabs[index].page);
    m_vTabs.erase(m_vTabs.begin() + index);
    m_nCurrent = -1;
    return true;
  }
  void OnCloseCmpRoot(NODE*) override { m_vCalls.push_back("OnCloseCmpRoot"); }
  void OnCloseNode(NODE* node) override { m_vClosedNodes.push_back(node); }
  void OnDeleteNode(const std::vector<NODE*>& nodes) override { m_vDeletedNodes.push_back(nodes); }
  void DeleteAllItems() override { m_vTabs.clear(); }
  void RefreshNodeLabel(NODE* node) override { m_vLabelled.push_back(node); }
  // The explorer tab stands apart from m_vTabs at index m_nExplorerTab: the
  // pages it holds and the one it shows.
  int32_t AttachExplorer(IOstrelItemWnd* page, NODE* node, int32_t, bool& attached) override {
    attached = std::find(m_vExplorerPages.begin(), m_vExplorerPages.end(), page) != m_vExplorerPages.end();
    if (m_bRefuseExplorer) return -1;
    if (!attached) m_vExplorerPages.push_back(page);
    m_pExplorerPage = page;
    m_pExplorerNode = node;
    return m_nExplorerTab;
  }
  bool m_bRefuseExplorer = false;
  int32_t m_nExplorerTab = 5;
  std::vector<IOstrelItemWnd*> m_vExplorerPages;
  IOstrelItemWnd* m_pExplorerPage = nullptr;
  NODE* m_pExplorerNode = nullptr;
  std::vector<NODE*> m_vClosedNodes, m_vLabelled;
  std::vector<std::vector<NODE*>> m_vDeletedNodes;
  std::vector<Tab> m_vTabs;
  int32_t m_nCurrent = -1;
  std::vector<int32_t> m_vAsked;
  std::vector<std::string> m_vCalls;
};

// The add-comparison dialog with the answer the test sets.
class TestAddDlg : public IOstrelAddCmpRootDlg {
 public:
  bool DoModal(int32_t ids[2], COstrelDsList* lists[2]) override {
    ids[0] = m_nIds[0];
    ids[1] = m_nIds[1];
    lists[0] = lists[1] = nullptr;
    return m_bOk;
  }
  void ReleaseLists(COstrelDsList*[2]) override { ++m_nReleased; }
  bool m_bOk = true;
  int32_t m_nIds[2] = {1, 2};
  int m_nReleased = 0;
};

// The workspace tree: records the messages it gets, typed arguments included
// (read them with plt::ArgsOf).
class TestTree : public plt::Window {
 public:
  using Got = plt::Message;
  intptr_t OnMessage(const plt::Message& msg) override {
    std::lock_guard g(m_lock);
    m_vGot.push_back(msg);
    return 0;
  }
  std::vector<Got> TakeGot() {
    std::lock_guard g(m_lock);
    return std::move(m_vGot);
  }

 private:
  std::mutex m_lock;
  std::vector<Got> m_vGot;
};

class TestView : public CWOstrel {
 public:
  plt::WindowId GetTreeWnd() const override { return m_tree.GetSafeHwnd(); }
  void RefreshItem(NODE*) override { ++m_nRefresh; }
  int32_t GetTabIndex(const IOstrelItemWnd* page) const override { return page ? m_nTab : -1; }
  bool FlushLogPanes() override { return false; }
  void ShowWaitCursor() override {}
  void Quit(int32_t code) override {
    ++m_nQuit;
    m_nQuitCode = code;
  }
  int32_t CloseQuery() override { return m_nCloseQuery; }
  void RefreshRepositoryPanes(const std::string& name) override { m_vRepositoryNames.push_back(name); }
  bool DoCommand(int id) override {
    m_vCommands.push_back(id);
    return true;
  }
  std::vector<std::string> m_vRepositoryNames;
  std::vector<int> m_vCommands;
  int32_t m_nCloseQuery = 0;
  TestTree m_tree;
  int32_t m_nTab = 3;
  int m_nRefresh = 0;
  int m_nQuit = 0;
  int32_t m_nQuitCode = -1;
};

class TestWnd : public IOstrelItemWnd {
 public:
  static std::atomic<int> s_nDestroyed;
  explicit TestWnd(COstrelBase* item, bool create = true) : m_pItem(item), m_bCreate(create) {}
  ~TestWnd() override { ++s_nDestroyed; }
  COstrelBase* GetItem() const override { return m_pItem; }
  NODE* GetNode() const override { return m_pItem ? m_pItem->GetNode() : nullptr; }
  void SetBrowser(bool b) override { m_bBrowser = b; }
  bool IsBrowser() const override { return m_bBrowser; }
  bool Create() override { return m_bCreate; }
  void DestroyWindow() override { m_bDestroyedWindow = true; }
  COstrelBase* m_pItem;
  bool m_bCreate;
  bool m_bBrowser = false;
  bool m_bDestroyedWindow = false;
};

class TestScheduler : public IOstrelScheduler {
 public:
  void WaitForThreadsExit() override {
    ++m_nWaits;
    if (m_pGate) m_pGate->Wait();
  }
  std::atomic<int> m_nWaits{0};
  Gate* m_pGate = nullptr;
};

// Records the message boxes shown instead of showing them, and answers
// with the button the test sets.
class BoxRecorder {
 public:
  BoxRecorder() {
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_vBoxes.push_back(box.caption + ": " + box.text);
      return m_nAnswer;
    });
  }
  ~BoxRecorder() { plt::SetMessageBoxHandler(nullptr); }
  std::vector<std::string> m_vBoxes;
  int m_nAnswer = 1;
};

// The window layer's parts of the workspace, wired into the facade, and a
// factory of root facades that counts what it made.
struct WorkspaceDoubles {
  TestWorkSpaceList ws;
  TestWsTree tree;
  TestTabs tabs;
  TestAddDlg dlg;
  std::vector<TestFcd*> made;
  std::function<void(TestFcd*)> onMake;
  void Wire(COstrelAppFcd* app) {
    app->SetWorkSpaceList(&ws);
    app->SetTree(&tree);
    app->SetTabs(&tabs);
    app->SetAddCmpRootDlg(&dlg);
    app->SetCommandLineRun(0);
    app->SetFcdFactory([this] {
      auto* fcd = new TestFcd;
      fcd->m_bOpening = true;
      fcd->m_bConnected = false;
      made.push_back(fcd);
      if (onMake) onMake(fcd);
      return fcd;
    });
  }
  // Before the facade goes: roots still open give their facades back.
  void ReleaseFcds() {
    for (NODE* n : tree.m_vOwned) n->ReleaseFcd();
  }
};

// Ends the facade as the exit would: its workers and close thread are waited
// for, and what reached the user-interface queue is destroyed as the idle
// passes would.
inline void DestroyAppFacade() {
  if (!COstrelAppFcd::Exists()) return;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  app->SetWnd(nullptr);
  app->SetScheduler(nullptr);
  app->WaitNodeWorkers();
  app->CloseProcProcessAllWait();
  while (app->GetUICloseCount()) app->OnIdle(0);
  COstrelAppFcd::DestroyInstance();
  plt::ProcessMessageQueue();
}

// Each test gets a fresh facade; what a test leaves open is its own to free.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A facade an earlier test of the process left (one that asked for it
    // without this fixture) holds the lists it read from another profile.
    DestroyAppFacade();
    // Every test reads and writes a profile of its own.
    char tmpl[] = "/tmp/tlymmnXXXXXX";
    m_configDir = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", m_configDir.c_str(), 1);
    TestItem::s_nDestroyed = 0;
    TestFcd::s_nDestroyed = 0;
    TestWnd::s_nDestroyed = 0;
    m_app = COstrelAppFcd::Get();
  }
  void TearDown() override {
    DestroyAppFacade();
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(m_configDir);
  }
  // Registers the item under the key with one use, as a kind's factory does.
  COstrelBase* Open(const tagOpenKey& key, COstrelBase* item, NODE* node = nullptr) {
    return m_app->AcquireOpenItem(key, node, nullptr, [item](NODE*) { return item; });
  }
  // Runs idle passes until the predicate holds; between passes that found
  // nothing it waits for the close procedure to hand over a unit. False
  // when the predicate never held.
  bool IdleUntil(const std::function<bool()>& pred, int maxPasses = 200) {
    for (int i = 0; i < maxPasses; ++i) {
      if (pred()) return true;
      if (m_app->OnIdle(i)) continue;
      for (uint64_t end = plt::GetTickCount64() + 5000; !pred() && !m_app->GetUICloseCount();) {
        if (plt::GetTickCount64() > end) return false;
        std::this_thread::yield();
      }
    }
    return pred();
  }
  COstrelAppFcd* m_app = nullptr;
  std::string m_configDir;
};

// A heap node the facade may destroy.
inline NODE* NewNode(const NODETYPE& kind, const RSTYPE& rs0 = RSTYPE::NONE, const RSTYPE& rs1 = RSTYPE::NONE) {
  NODE* n = new NODE(kind);
  n->SetRsType(0, rs0);
  n->SetRsType(1, rs1);
  return n;
}

}  // namespace mmntest
