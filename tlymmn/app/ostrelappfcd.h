// The one application facade. Every open comparison item, its window, every
// open database comparison and every shared workspace node is registered
// here, so that the user-interface thread, the comparison workers and the
// close procedure agree on what is open and when it may be destroyed. It also
// carries the notification registry through which items of one kind and node
// hear of each other's work, and the close procedure with the idle pass that
// destroys what was released.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcom/base/qvsingleton.h"
#include "qvcom/runtime/qvlock.h"
#include "tlymmn/app/closeproc.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/item/ostrel.h"
#include "tlymmn/kind/openitemhost.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/mrulist.h"
#include "tlymmn/workspace/nodehost.h"
#include "tlymmn/workspace/workspaceui.h"

class COstrelDsList;
class CWndOstrelLogTask;
class COstrelDsRepository;
class COstrelFcd;
class NODE;
class COstrelBase;
class IOstrelItemWnd;
class CTabCtrlOstrelLower;
class CWndOstrelProperty;
class CWndOstrelMsg;
class wxWindow;
struct VirtualNodePtrLess;
using NodeList = std::list<NODE*>;

// The unit of deferred destruction.
struct tagDeleteVal {
  static constexpr uint32_t WAIT_SCHEDULER = 0x1;
  static constexpr uint32_t QUIT = 0x2;

  COstrelFcd* m_pFcd = nullptr;
  NODE* m_pNode = nullptr;
  COstrelBase* m_pItem = nullptr;
  IOstrelItemWnd* m_pWnd = nullptr;
  bool m_bQuit = false;
  bool m_bWaitScheduler = false;

  tagDeleteVal() = default;
  explicit tagDeleteVal(uint32_t flags) : m_bQuit(flags & QUIT), m_bWaitScheduler(flags & WAIT_SCHEDULER) {}
  bool IsEmpty() const { return !m_pFcd && !m_pNode && !m_pItem && !m_pWnd; }
};

struct tagOpenVal {
  COstrelBase* m_pItem = nullptr;
  IOstrelItemWnd* m_pWnd = nullptr;
  int32_t m_nItemRef = 0;
  int32_t m_nWndRef = 0;
};

// One registration of an item for notifications.
struct tagRegItem {
  const SYNCID* m_pSyncID;
  NODE* m_pNode;
  bool operator<(const tagRegItem& o) const {
    if (m_pSyncID->GetID() != o.m_pSyncID->GetID()) return m_pSyncID->GetID() < o.m_pSyncID->GetID();
    return m_pNode < o.m_pNode;
  }
};
using tagNotifyTarget = COstrelBase*;
using NotifyTargets = std::set<tagNotifyTarget>;

class COstrelAppFcd : public COstrel, public CQVICloseProc<tagDeleteVal>, public INodeHost, public IOpenItemHost {
 public:
  // Wakes the idle pass (a message to the application's main thread).
  static constexpr uint32_t WM_IDLE_WAKE = 34098;
  // The main view's command for a changed display scheme.
  static constexpr int ID_DISPLAY_SCHEME_CHANGED = 638;
  static constexpr uint32_t FIRST_IMAGE_ID = 1400;

  using OpenMap = std::map<tagOpenKey, tagOpenVal>;

  static COstrelAppFcd* Get();
  static void DestroyInstance();
  static bool Exists();

  // ---- open items
  bool FindOpen(tagOpenVal& out, const SYNCID& kind, const NODE* node, bool browser);
  COstrelBase* FindSync(const SYNCID& kind, const NODE* node, bool browser);
  IOstrelItemWnd* FindWnd(const SYNCID& kind, const NODE* node, bool browser);
  bool GetOpen(const NODE* node, const SYNCID& kind, bool browser, COstrelBase*& item, IOstrelItemWnd*& page);
  bool GetOpen(std::vector<COstrelBase*>& items, const SYNCID& kind);
  int32_t GetOpenTab(NODE* node);
  bool IncrementRefCount(COstrelBase* item);
  bool IsSingleReference(COstrelBase* item, bool browser);
  bool IsSingleReferenceWnd(COstrelBase* item, bool browser);
  bool IsBrowser(COstrelBase* item, const NODE* node = nullptr);
  int32_t Close(COstrelBase* item, COstrelBase* other, uint32_t flags) override;
  int32_t Close(IOstrelItemWnd* page);
  IOstrelItemWnd* AcquireWnd(NODE* node, const tagOpenKey& key);
  size_t AcquireParentObjects(NODE* node, std::vector<COstrelBase*>& items);
  void ReleaseObjects(std::vector<COstrelBase*>& items);
  // Find-or-create of the item registered under the key: an existing entry
  // gains one item use (unless the requester's facade is that item); a new
  // one is built by `create` outside the lock and entered with one use.
  COstrelBase* AcquireOpenItem(const tagOpenKey& key, NODE* node, COstrelBase* requester,
                               const std::function<COstrelBase*(NODE*)>& create) override;
  COstrelAppFcd* GetItemOwner() override { return this; }
  // For tests and diagnostics: the counts of the entry under the key.
  bool GetOpenCounts(const tagOpenKey& key, int32_t& itemRef, int32_t& wndRef);
  size_t GetOpenCount();

  // ---- comparison facades
  int32_t AcquireFcd(COstrelFcd* fcd) override;
  int32_t ReleaseFcd(COstrelFcd* fcd) override;
  size_t GetOpenCmpRootCount();
  // Whether a comparison root is still opening on its thread; the exit waits
  // for these, since they go on using the pools the exit destroys.
  bool IsCmpRootOpening();
  int32_t GetFcdUseCount(COstrelFcd* fcd);

  // ---- shared nodes
  NODE* AcquireNode(const NODE& node, std::set<NODE*, VirtualNodePtrLess>* reuse);
  int32_t ReleaseNode(NODE* node) override;
  int32_t ReleaseNodeQueued(NODE* node);
  bool IsAllocatedNode(const NODE* node);
  // The node a "nodeptr" log link names: only a node still allocated whose
  // unique id matches; null otherwise.
  NODE* ResolveNodeLink(const void* ref, uint32_t id);
  NODE* GetNodeFromNodeNo(int32_t nodeNo);
  void SetNodeNo(NODE* node, int32_t nodeNo) override;
  void ClearNodeNo(NODE* node) override;
  void LockNode(const NODE* node) override;
  bool TryLockNode(const NODE* node) override;
  void UnlockNode(const NODE* node) override;
  void RefreshNodeItem(NODE* node) override;

  uint32_t GetImageID(uint32_t first, uint32_t second);

  // ---- the main view and the scheduler (set by the window layer)
  CWOstrel* GetWnd() const { return m_pWnd.load(); }
  void SetWnd(CWOstrel* view) { m_pWnd = view; }
  void SetScheduler(IOstrelScheduler* scheduler) { m_pScheduler = scheduler; }
  IOstrelScheduler* GetScheduler() const { return m_pScheduler.load(); }
  // The target of the idle-wake message: the application's main thread.
  plt::WindowId GetThreadWnd() const;

  // ---- notifications
  int32_t RegisterForNotify(COstrelBase* item, const SYNCID& kind, NODE* node);
  int32_t UnregisterForNotify(COstrelBase* item, const SYNCID& kind, NODE* node);
  int32_t UnregisterForNotify(COstrelBase* item, const tagRegItem& reg);
  int32_t UnregisterForNotify(COstrelBase* item);
  void OnEmptyLogQueueAddItem();
  // A property that descendants may inherit changed on the item: items of
  // its node refresh from it, items below that inherit it hear of it.
  void OnInlineInheritablePropertyChange(COstrelBase* item);
  void OnTSPrecInheritablePropertyChange(COstrelBase* item);
  void OnUpdateInheritablePropertyChange(COstrelBase* item);
  void OnSQLCharRTrimInheritablePropertyChange(int side, COstrelBase* item);
  void OnUpdSQLCharRTrimInheritablePropertyChange(int side, COstrelBase* item);
  void OnUpdatePropertyScriptAllowUpdateChange(NODE* node, void* object, int32_t value);
  void OnRepositoryChanged();
  void OnNodeQueryChange(NODE* node, NODE* newNode, int side, bool browser);

  void OnSetFailed(COstrelBase* item, NODE* node, CQVThread* thread, int32_t rc) override;
  void OnClearComparison(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnClearSettings(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) override;
  void OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnRecompareBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnRecompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnRecompareColBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnRecompareColEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnGenerateSyncScriptBegin(COstrelBase* item, NODE* node, CQVThread* thread,
                                 const SAVEUPDATES_AS* saveAs) override;
  void OnGenerateSyncScriptEnding(COstrelBase* item, CQVThread* thread, int32_t rc,
                                  const SAVEUPDATES_AS* saveAs) override;
  void OnSaveBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnSaveEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnSaveEndingNA(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnSyncItemsBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnSyncItemsEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnUnsyncItemsBegin(COstrelBase* item, NODE* node, CQVThread* thread) override;
  void OnUnsyncItemsEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override;
  void OnFirstNew(COstrelBase* item, CQVThread* thread, int side) override;
  void OnFirstDifference(COstrelBase* item, CQVThread* thread) override;
  void OnRemoveLastNew(COstrelBase* item, CQVThread* thread, int side) override;
  void OnRemoveLastDifference(COstrelBase* item, CQVThread* thread) override;
  void OnFirstUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnRemoveLastUpdate(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnFirstUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;
  void OnClearUpdateError(COstrelBase* item, CQVThread* thread, int side, const SYNCITEM_UPDTYPE& type) override;

  // ---- workspace and comparison roots
  // Result of a refused or cancelled operation.
  static constexpr int32_t RC_CANCEL = 0x1000;
  static constexpr const char* RS_WORKSPACE = "WorkSpace64";
  static constexpr const char* RE_CURRENT = "Current";
  static constexpr const char* DEFAULT_WORKSPACE_NAME = IOstrelWorkSpace::DFLT_WORKSPACE_NAME;
  // CloseCmpRoot flags: ask the root's tabs first, save the open tabs, mark
  // the entry closed.
  static constexpr uint32_t CLOSE_ASK_TABS = 0x1;
  static constexpr uint32_t CLOSE_SAVE_TABS = 0x2;
  static constexpr uint32_t CLOSE_NOT_OPEN = 0x4;

  // The window layer's parts; each may be absent (null).
  void SetWorkSpaceList(IOstrelWorkSpace* ws) { m_pWorkSpaceList = ws; }
  void SetTree(IOstrelTree* tree) { m_pTree = tree; }
  IOstrelTree* GetTree() const { return m_pTree; }
  void SetTabs(IOstrelTabs* tabs) { m_pTabs = tabs; }
  IOstrelTabs* GetTabs() const { return m_pTabs; }
  void SetAddCmpRootDlg(IOstrelAddCmpRootDlg* dlg) { m_pAddCmpRootDlg = dlg; }
  // Builds the workspace facade of a root being opened.
  void SetFcdFactory(std::function<COstrelFcd*()> factory) { m_fnFcdFactory = std::move(factory); }
  // Whether this process is a command-line run; asked of the application
  // unless a test says otherwise.
  void SetCommandLineRun(int32_t on) { m_nCommandLineRun = on; }
  // Starts the batch run of the command line's run commands; by default the
  // application's.
  void SetBatchRun(std::function<void()> run) { m_fnBatchRun = std::move(run); }
  bool IsCommandLineRun() const;

  // Builds the repository wizard for an entry (null when there is none).
  using RepWizardFactory = std::function<std::unique_ptr<IOstrelRepWizard>(const tagDataSourceEntry&, void*)>;
  void SetRepWizardFactory(RepWizardFactory factory) { m_fnRepWizard = std::move(factory); }
  // Connects the repository; an older one may be brought to the
  // application's level through the wizard first.
  long ConnectToRepository(std::vector<int32_t>& ids, const tagDataSourceEntry& entry, void* parent);
  long ConnectToRepository(const tagDataSourceEntry& entry, void* parent);

  int32_t RestoreWorkSpace(bool open);
  int32_t LoadWorkSpace(uint32_t ws);
  int32_t OpenWorkSpace();
  // Closes every open root (saving its tabs) and the main tabs; the exit calls it.
  int32_t CloseWorkSpace();
  NODE* AddDBMSComparison();
  int32_t OpenCmpRoot(NODE* node, uint32_t flags);
  int32_t CloseCmpRoot(NODE* node, uint32_t flags);
  int32_t UpdateCmpRootOpenState(NODE* node, bool open);
  NODE* ExistsOpenCmpRoot(COstrelFcd* fcd, COstrelDsList* const lists[2]);
  NODE* GetCmpRoot(const DsEntryPair& pair, bool* swapped = nullptr);
  size_t GetCmpRoots(std::vector<NODE*>& out);
  NODE* GetNodeFromDsEntry(const DsEntryPair& pair);
  NODE* GetNodeFromWsEntry(int32_t entry);
  size_t GetConnectedEntries(std::vector<int32_t>& out);
  uint32_t GetWorkSpace() const { return m_nWorkSpace; }
  NODE* GetWorkSpaceNode();
  void OnDsEntryDelete(int32_t entry);
  void OnDsEntryNameChanged(int32_t entry);
  // False when a page of the main view objects to closing.
  bool AllowRepositoryChange();
  // The roots' side names read again from the data-source setup.
  void RefreshCmpRootNames();
  bool IsReopen(NODE* node) const { return m_setReopen.count(node) != 0; }

  // ---- closing roots together (ostrelappfcdcloseall.cpp)
  // CloseAll flags: remember the closed roots for reopening; ask each root's
  // tabs first (stopping at the first refusal) and mark its entry closed.
  static constexpr uint32_t CLOSEALL_REOPEN = 0x1;
  static constexpr uint32_t CLOSEALL_ASK = 0x2;
  // Closes every open root but the one holding the node (none: all): 0, or
  // the first failure or refusal.
  int32_t CloseAll(uint32_t flags, NODE* node);
  int32_t CloseOtherDBMSComparisons(NODE* node) { return CloseAll(CLOSEALL_ASK, node); }
  // A root's close has completed in the tree: a root remembered for
  // reopening opens again.
  void OnCmpRootCloseComplete(NODE* root);
  // The repository is about to change: every root closes and is reopened
  // afterwards. Disconnecting closes them for good.
  void OnRepositoryChanging();
  void OnRepositoryDisconnecting();
  // The repository entry's name read again into the main frame's panes.
  void RefreshRepositoryName();
  // Closes the open items of the nodes (their tabs are told first); 0.
  int32_t Close(const NodeList& nodes);
  // A table comparison's where clause of a side changed from node's to
  // newNode's: the open entries move to the new key.
  void OnWclOidChange(NODE* node, NODE* newNode, int side, bool browser);
  // A schedule of the node changed: its tab labels and tree item show it.
  void OnNodeScheduleChanged(NODE* node);

  // ---- opening nodes in tabs
  // OpenData flags: select the tab, allow the browser page to be taken over,
  // insert after the current tab, move a node already open (OpenNodes).
  static constexpr uint32_t OPEN_SELECT = 32;
  static constexpr uint32_t OPEN_TAKE_BROWSER = 64;
  static constexpr uint32_t OPEN_AFTER_CURRENT = 128;
  static constexpr uint32_t OPEN_MOVE = 16;
  // Opens one view of the node in a tab: its index, -1 on failure.
  int32_t OpenData(NODE* node, const VIEWID& view, uint32_t flags, int32_t index);
  int32_t OpenNode(NODE* node, uint32_t flags, int32_t index);
  // 1 when at least one node was opened, else 0.
  int32_t OpenNodes(const std::vector<NODE*>& nodes, uint32_t flags, int32_t index);
  int32_t OpenNodes(NODE* node, uint32_t flags, int32_t index) { return OpenNodes(std::vector<NODE*>{node}, flags, index); }
  // Whether the user holds Escape down (asked between nodes of OpenNodes).
  void SetEscapeCheck(std::function<bool()> check) { m_fnEscape = std::move(check); }
  // The main tab showing the node's detail view, -1 when none does.
  int32_t GetOpenTabIndex(NODE* node);
  // Selects the node's tree item (-1 when the tree, or the explorer page
  // that will not leave its node, refuses) and shows the node's detail view
  // in the explorer tab, which becomes the current tab: its index, -1 when
  // the view cannot be shown.
  int32_t Explore(NODE* node);
  // Shows the node's view in the explorer tab (made at the index when there
  // is none; -1 the end): with browser, the kind's explorer page (when the
  // kind allows browsing), given the node; otherwise the item's own page.
  // OPEN_SELECT selects the tab. The tab's index, -1 on failure.
  int32_t OpenInExplorer(NODE* node, const VIEWID& view, bool browser, uint32_t flags, int32_t index);
  // The explorer page shows a node whose root closes: the page leaves the
  // register of open items and is queued to close, and a new explorer page
  // of its kind, showing no node, takes its place in the tabs. 1 when it
  // was replaced; 0 (nothing changed) for a page that is not an explorer
  // page with a node, or when no new page can be made.
  int32_t ReplaceBrowserNA(IOstrelItemWnd* page);
  // The main view's lower pane shows the Application log or the SQL pane;
  // nothing without a main view.
  void ViewMsgApp();
  void ViewMsgScheduling();
  void ViewMsgTask();
  void ViewMsgToolWindows();
  void ViewSQL();
  // The main view's lower tab control, that control's message pane host and
  // the host's Application log pane; null without a main view.
  CTabCtrlOstrelLower* GetTabCtrlLower() const;
  // The Properties pane of the side tab control; null while missing.
  CWndOstrelProperty* GetWndProperty() const;
  CWndOstrelMsg* GetWndMsg() const;
  wxWindow* GetWndLogApp() const;
  wxWindow* GetWndLogScheduling() const;
  wxWindow* GetWndLogToolWindows() const;
  // The Application log pane's log; the null log while there is no pane.
  CQVLog& GetAppLog() const;

  // ---- changes of a node's key
  // Whether the node's query or where clause of a side may change to the
  // id: what would be in the way is closed or cleared with the user's
  // consent.
  bool AllowQueryRsOidChange(NODE* node, int32_t rsOid, int side, bool browser);
  bool AllowWclOidChange(NODE* node, int32_t wclOid, int side, bool browser);
  // Clears the open data comparison of the kind and node: 1 when the item
  // was open, else 0; busy tells that it was working and left as it was.
  int32_t ClearDataComparison(const SYNCID& kind, NODE* node, bool browser, bool& busy);
  // Clears the column settings of the kind's open comparisons of the node,
  // or the stored ones when none is open: 1 when the item (not the browser)
  // was open.
  int32_t ClearSettings(const SYNCID& kind, NODE* node, bool& busy);

  // ---- virtual folders of list comparisons
  // The main list comparison of the node's open list facade (found or
  // created, with one use of the facade); null for other result-set types.
  COstrelBase* AcquirePopulateVirtualCmp(NODE* node);
  bool AllowRefreshVirtual(NODE* node);
  bool AllowRetrieveVirtual(NODE* node);
  void ClearVirtualContents(NODE* node, const NODETYPE& kind);
  // Fills the node's virtual folder (flag 1: do not keep the comparison,
  // flag 2: show the Refreshing state). The list comparison, with one use,
  // when it is kept; null otherwise.
  COstrelBase* PopulateVirtual(NODE* node, uint32_t flags);

  // ---- node operations
  NODE* AddComparisonNode(const tagWorkSpaceEntry& entry, int32_t index);
  void OnAddNode(NODE* parent, const NodeList& nodes);
  void OnMoveNode(NODE* from, NODE* to, const NodeList& nodes);
  int32_t DeleteNode(const std::vector<NODE*>& nodes);
  int32_t DeleteNode(NODE* node) { return DeleteNode(std::vector<NODE*>{node}); }
  int32_t SortFolder(NODE* folder, const std::vector<NODE*>& children);
  uint16_t UpdateNodeName(NODE* node, const char* name);
  int32_t IgnoreObject(const std::vector<NODE*>& nodes, uint8_t ignore);
  // Starts the removal notices on a worker; false when it could not start.
  bool RemoveNodeThread(const NodeList& nodes, const std::vector<NODE*>& parents, bool move);
  void RemoveNode(const NodeList& nodes, const std::vector<NODE*>& parents, bool move);
  bool IgnoreObjectThread(const NodeList& nodes, uint8_t ignore);
  void IgnoreObjectEx(const NodeList& nodes, uint8_t ignore);
  // Waits until the removal and ignore workers started so far have ended.
  void WaitNodeWorkers();
  // Called before each node's ignore marks are written (for diagnostics).
  void SetIgnoreUpdateHook(std::function<void(size_t collected)> hook) { m_fnIgnoreHook = std::move(hook); }
  static constexpr size_t IGNORE_COMMIT_EVERY = 1000;

  // ---- drop targets and task-log panes of the main view
  int32_t RegisterDropTarget(IOstrelDropTarget* target);
  // Spelled as callers know it.
  int32_t RevokdeDropTarget(IOstrelDropTarget* target);
  IOstrelDropTarget* GetDropTarget(plt::WindowId wnd);
  void AddWndLogTask(CWndOstrelLogTask* pane);
  bool RemoveWndLogTask(CWndOstrelLogTask* pane);
  size_t GetWndLogTaskCount();
  // Every registered task log; the host's Task output now shown (null: none).
  size_t GetWndLogTasks(std::vector<CWndOstrelLogTask*>& out);
  CWndOstrelLogTask* GetWndLogTaskCur() const { return m_pWndLogTaskCur; }
  void SetWndLogTaskCur(CWndOstrelLogTask* pane) { m_pWndLogTaskCur = pane; }

  // ---- update check
  // 1 the user chose to download, 0 up to date, 0x1000 newer but not
  // downloaded, -1 failure, -3 no internet connection.
  int32_t CheckForUpdate();

  // ---- recent lists and display switches
  int32_t AddToRecentDBMSComparisons(const DsEntryPair& pair);
  int32_t RemoveRecentDBMSComparison(const DsEntryPair& pair);
  size_t GetRecentDBMSComparisons(std::vector<DsEntryPair>& out) const;
  int32_t AddToRecentCreatedFiles(const std::string& path);
  int32_t RemoveFromRecentCreatedFiles(const std::string& path);
  size_t GetRecentCreatedFiles(std::vector<std::string>& out) const;
  size_t GetRecentCreatedFilesCount() const { return m_mruCreatedFile.GetCount(); }
  int32_t AddToRecentSaveAsPreviewLimit(uint32_t rows);
  int32_t AddToCommitInterval(uint32_t interval);
  size_t GetSaveAsPreviewLimits(std::vector<uint32_t>& out) const;
  size_t GetCommitIntervals(std::vector<uint32_t>& out) const;
  // Sizes above the option's range are taken as its largest; 0 changes nothing.
  void SetMRUDBMSComparisonMaxSize(uint64_t size);
  void SetMRUCreatedFileMaxSize(uint64_t size);
  // The display scheme changed: the main view's command 638 redraws its panes.
  void RefreshDisplay();
  bool GetShowStatusBar(const SYNCID& kind) const;
  void SetShowStatusBar(const SYNCID& kind, bool show);
  bool GetTitleTopFlat() const { return m_bTitleTopFlat; }
  void SetTitleTopFlat(bool flat);

  // ---- close procedure and idle
  CQVLog* GetCloseProcLog() override;
  void CloseItem(tagDeleteVal& unit, uint32_t flags) override;
  void OnAddToClose(tagDeleteVal& unit) override;
  void OnCloseProcCloseLastItem() override;
  // One idle pass on the user-interface thread; true when more idle time is wanted.
  bool OnIdle(long count);
  int32_t CloseApp();
  bool IsClosing() const { return m_bClosing.load(); }
  // Units waiting for the idle pass; with quitOnly, quit units only.
  size_t GetUICloseCount(bool quitOnly = false);
  // Closes and destroys everything queued for closing, and whatever that
  // queues in turn, on the user-interface thread; openings still running
  // are stopped and waited for first, since each gives back a use of its
  // facade when it ends. Nothing is queued any more when it returns.
  void FinishCloses();
  // A worker of an item that gives back the item's use through Close as its
  // last step (a list filling a folder of the tree) counts itself here from
  // before it starts until that step is done: FinishCloses, and so the
  // program's end, waits for it.
  void AddItemWorker();
  void RemoveItemWorker();

 protected:
  // Every tab of the main tab control goes (nothing without one).
  void DeleteAllTabs();
  COstrelAppFcd();
  ~COstrelAppFcd() override;

  OpenMap::iterator FindEx(COstrelBase* item);
  OpenMap::iterator Close(OpenMap::iterator pos, tagDeleteVal& del, uint32_t flags);
  void AddToUIClose(const tagDeleteVal& unit);
  // FinishCloses, waiting for running openings only when asked.
  void FinishCloses(bool openings);
  // Destroys what the unit holds: window, item, facade, node, in that order.
  void DestroyUnit(tagDeleteVal& unit);
  void LoadSettings();
  bool AllowItemChange(NODE* node, NODE* changed, const SYNCID& kind, bool browser);
  // The list comparison of the node's open detail item, null when none is open.
  COstrelBase* FindVirtualListCmp(NODE* node);
  NODE* AddCmpRootEntry(const int32_t dsEntry[2]);
  int32_t StartOpenCmpRoot(NODE* root, COstrelDsList* const lists[2]);
  // Runs the job on a node worker; false when no thread could be made.
  bool StartNodeWorker(std::function<void()> job);

  // Notification targets of the kind and node, copied under the notify lock.
  size_t GetNotifyList(NotifyTargets& out, const SYNCID& kind, const NODE* node);
  size_t GetNotifyList(NotifyTargets& out, COstrelBase* item, const NODE* node = nullptr);
  size_t AcquireNotifyTargets(NODE* node, NotifyTargets& out, uint32_t flags);
  void ReleaseNotifyTargets(NotifyTargets& targets);
  // The notify targets of each node, each target once with one use, with the
  // nodes it is to hear of.
  void AcquireNotifyGroups(const NodeList& nodes, uint32_t flags, std::map<COstrelBase*, NodeList>& items);
  // Calls the event on every target, each held open for the call.
  void Broadcast(COstrelBase* item, const NODE* node, const std::function<void(COstrel*)>& call);
  void Broadcast(NotifyTargets targets, const std::function<void(COstrel*)>& call);
  bool HasVirtualChildrenKind(COstrelBase* item) const;
  // Hands the message (of tlymmn/workspace/treemsg.h) to the tree: at once on
  // the UI thread, posted from a worker.
  void NotifyTree(plt::Message msg);
  // Moves the entry of the old key, with its window, to the new key; with
  // flag 1 only when that window shows the node.
  bool UpdateWndOpenMapKey(NODE* node, const tagOpenKey& oldKey, const tagOpenKey& newKey, uint32_t flags);
  void OnNodeItemChange(NODE* oldNode, NODE* newNode, tagOpenKey oldKey, tagOpenKey newKey);
  // Walks the open items under the read lock for an inheritable property.
  void PropertyBroadcast(COstrelBase* item, const std::function<void(COstrelBase*)>& refresh,
                         const std::function<bool(COstrelBase*)>& applicable,
                         const std::function<void(COstrelBase*)>& parentChanged);

 private:
  class CThreadWnd;

  std::map<COstrelFcd*, int32_t> m_mapFcd;
  std::set<NODE*> m_setReopen;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> m_mapImages;
  bool m_bTitleTopFlat = false;
  std::array<bool, SYNCID::COUNT> m_bStatusStrip{};
  std::atomic<bool> m_bClosing{false};
  uint32_t m_nWorkSpace = static_cast<uint32_t>(-1);
  std::set<const NODE*> m_setNodes;
  std::map<int32_t, NODE*> m_mapNodeNo;
  std::array<std::recursive_mutex, 128> m_stripes;
  OpenMap m_mapOpen;
  std::map<tagOpenKey, NotifyTargets> m_mapNotifyKey;
  std::map<const NODE*, NotifyTargets> m_mapNotifyNode;
  std::map<COstrelBase*, std::set<tagRegItem>> m_mapNotifyItem;
  std::atomic<CWOstrel*> m_pWnd{nullptr};
  std::atomic<IOstrelScheduler*> m_pScheduler{nullptr};
  std::deque<tagDeleteVal> m_queueUIClose;
  CQVLock m_lockNotify;
  CQVLock m_lockOpen;
  std::mutex m_lockUIClose;
  std::mutex m_lockNodes;
  std::mutex m_lockFcd;
  std::mutex m_lockImages;
  std::unique_ptr<CThreadWnd> m_pThreadWnd;

  IOstrelWorkSpace* m_pWorkSpaceList = nullptr;
  IOstrelTree* m_pTree = nullptr;
  IOstrelTabs* m_pTabs = nullptr;
  IOstrelAddCmpRootDlg* m_pAddCmpRootDlg = nullptr;
  std::function<COstrelFcd*()> m_fnFcdFactory;
  int32_t m_nCommandLineRun = -1;
  std::function<void()> m_fnBatchRun;
  RepWizardFactory m_fnRepWizard;
  std::function<bool()> m_fnEscape;
  std::map<plt::WindowId, IOstrelDropTarget*> m_mapDropTarget;
  std::set<CWndOstrelLogTask*> m_setLogTask;
  CWndOstrelLogTask* m_pWndLogTaskCur = nullptr;
  std::mutex m_lockPanes;
  std::function<void(size_t)> m_fnIgnoreHook;
  std::mutex m_lockWorkers;
  std::atomic<int32_t> m_nItemWorkers{0};
  // Node workers with their end marks; ended ones are joined as new ones start.
  struct tagNodeWorker {
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_pDone;
  };
  std::vector<tagNodeWorker> m_vWorkers;

  COstrelMRUList<DsEntryPair> m_mruDBMSCmp;
  COstrelMRUList<std::string> m_mruCreatedFile;
  COstrelMRUList<uint32_t> m_mruSaveAsPreview;
  COstrelMRUList<uint32_t> m_mruCommitInterval;

  friend class CQVSingleton<COstrelAppFcd>;
};
