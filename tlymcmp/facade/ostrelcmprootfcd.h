// The workspace facade of one open database comparison: a comparison root of
// the workspace tree with everything below it. It holds the two sides' list
// pools, from which every comparison, tree task and writer of this comparison
// takes its connections, a connected reference on the repository pool, the
// repository table objects through which the comparison's tree is read and
// written, and the answers to what the rest of the system asks of the two
// sides (data source, connection state and limits, function support).
//
// Operations whose first argument is a repository connection work inside the
// caller's transaction; the others take a connection of their own.
#pragma once

#include <array>
#include <list>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/msgqueue.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymrdo/base/sortby.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/facade/autods.h"
#include "tlymcmp/facade/ostrelsvcobject.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/workspace/cmproot.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymrdo/tables/ostrelcolumncmp.h"
#include "tlymrdo/tables/ostrelcomparison.h"
#include "tlymrdo/tables/ostrelcomparisoncmptype.h"
#include "tlymrdo/tables/ostreldscmp.h"
#include "tlymrdo/tables/ostreldsxref.h"
#include "tlymrdo/tables/ostrelnode.h"
#include "tlymrdo/tables/ostrelnoderesultset.h"
#include "tlymrdo/tables/ostrelobject.h"
#include "tlymrdo/tables/ostrelobjectpattern.h"
#include "tlymrdo/tables/ostrelopen.h"
#include "tlymrdo/tables/ostrelquery.h"
#include "tlymrdo/tables/ostrelresultset.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"

class CDOstrelComparisonSort;
class COstrelDsPoolList;
class COstrelDsPoolRepository;
class TABLETYPE;
class OBJECTTYPE;
class SYNCID;

class IOstrelTree;

// The window side of a comparison's tabs and popups: the main tab control,
// the tree's current node, the population of virtual folders and the main
// frame's register of popup windows. The window layer implements it.
class IOstrelOpenStateUI {
 public:
  // One tab as the tab control shows it.
  struct tagTab {
    const char* m_szView = nullptr;      // none: a tab without a view
    const char* m_szMainView = nullptr;  // none: Contents
    bool m_bBrowser = false;
    bool m_bPage = true;  // the tab has its page
    NODE* m_pNode = nullptr;
    const COstrelFcd* m_pFcd = nullptr;  // the facade the node belongs to
    int32_t m_nVirtualParentNo = -1;     // a virtual node's stored ancestor
  };
  virtual ~IOstrelOpenStateUI() = default;
  virtual int32_t GetTabCount() = 0;
  virtual bool GetTab(int32_t index, tagTab& out) = 0;
  virtual int32_t GetCurrentTab() = 0;
  // The tree's current node, which a browser tab shows.
  virtual NODE* GetCurrentNode() = 0;
  // Opens the view of the node (a browser tab: of the current node, or
  // none) as the tab at position, selected when asked; its index or -1.
  virtual int32_t OpenTab(NODE* node, const char* view, const char* mainView, bool browser, int32_t position,
                          bool select) = 0;
  // Starts filling a virtual folder; the facade hears of the end through
  // COstrelCmpRootFcd::OnVirtualPopulated.
  virtual void PopulateVirtual(NODE* folder) = 0;
  virtual void RegisterPopup(void* window) = 0;
  virtual void UnregisterPopup(void* window) = 0;
  virtual void DestroyPopup(void* window) = 0;
};

class COstrelCmpRootFcd : public COstrelFcd, public IOstrelNotifyHolder, public ICmpRoot {
 public:
  // To the notify window (tlymmn/workspace/framemsg.h): a side connected
  // (CCmpRootConnectedMsg); the closed root's tree item is to be completed
  // (CCmpRootClosedMsg); the opening began to connect (CCmpRootOpenBeginMsg);
  // the opening thread ended (CCmpRootOpenEndMsg, with its result). The tree
  // is told the rows are loaded with CTreeLoadCmpRootMsg.
  static constexpr uint32_t WM_CMPROOT_CONNECT = 34094;
  static constexpr uint32_t WM_CMPROOT_CLOSE_COMPLETE = 34141;
  static constexpr uint32_t WM_CMPROOT_OPEN_BEGIN = 34091;
  static constexpr uint32_t WM_CMPROOT_OPEN_END = 34092;
  static constexpr int32_t OPEN_CANCELED = 4096;
  static constexpr const char* NODE_NAME_ROOT = "Comparison Root";
  static constexpr const char* NODE_NAME_HOME_BOOKMARK = "Last Open Bookmark";
  static constexpr const char* NODE_NAME_MY_COMPARISONS = "My Comparisons";
  static constexpr size_t CMPTYPE_COUNT = 27;

  // The sort settings comparisons of one type share.
  struct tagSharedSort {
    bool m_bLoaded = false;
    int32_t m_nRsOid = -1;
    std::list<tagSortBy> m_vColumns;
    std::unique_ptr<std::mutex> m_pLock = std::make_unique<std::mutex>();
  };

  COstrelCmpRootFcd();
  COstrelCmpRootFcd(const COstrelCmpRootFcd&) = delete;
  COstrelCmpRootFcd& operator=(const COstrelCmpRootFcd&) = delete;
  ~COstrelCmpRootFcd() override;

  // ---- what the application core asks
  bool IsConnected() const override { return IsAllConnected(); }
  bool IsOpening() const override;
  bool IsClosing() const override { return m_bClosing.load(); }
  bool IsCanceling() const override { return m_bCanceling.load(); }
  CQVTr* GetTr(int side) const override;
  COstrelDsPoolList* GetDsPoolList(int side) const override { return m_pPool[side & 1]; }
  int32_t GetDsID(int side) const override { return GetDsOid(side); }
  NODE* GetCmpRoot() const override { return m_pRoot; }
  long InitVirtualNode(NODE* node) override;

  // ---- accessors (side 0 or 1)
  int32_t GetCmpOid() const override { return m_nCmpOid; }
  int32_t GetSharedRsOid() const { return m_nSharedRsOid; }
  int32_t GetSharedRsOid(int side) const override { return side == 0 ? m_nSharedRsOid : m_nSharedRsOidOther; }
  int32_t GetSharedRsOidOther() const { return m_nSharedRsOidOther; }
  int32_t GetSharedCmprsnOid() const { return m_nSharedCmprsnOid; }
  int32_t GetRootNodeNo() const override { return m_nRootNodeNo; }
  int32_t GetHomeBookmarkNo() const { return m_nHomeBookmarkNo; }
  CDOstrelNode* GetNodeDo() const override { return m_pNode.get(); }
  COstrelDsList* GetDs(int side) const;
  int32_t GetDsOid(int side) const;
  bool IsConnected(int side) const;
  bool IsBothConnected() const { return IsConnected(0) && IsConnected(1); }
  bool IsAllConnected() const;
  bool IsLimitConnections(int side) const;
  bool IsLimitConnections() const override { return IsLimitConnections(0) || IsLimitConnections(1); }
  int32_t GetMaxConnections(int side) const;
  int32_t GetMaxConnections() const override;
  bool IsCommonTableType(const TABLETYPE& type) const;
  const std::string& GetDfltComparisonName(const OBJECTTYPE& kind, std::string& out) const;
  // The closer lets go of the root's use of the facade once the flag is set;
  // a failing opening lets go of it only while the flag is not.
  void SetClosing(bool on) override;
  void SetCanceling(bool on) { m_bCanceling = on; }
  COstrelSvcComparison& GetSvcComparison() { return m_svcComparison; }
  std::mutex& GetXRefLock() { return m_lockXRef; }

  // ---- side connections
  COstrelDsList* AcquireConnection(int side, unsigned long flags);
  void ReleaseConnection(int side, COstrelDsList*& tr, unsigned long flags);
  void ReleaseConnections(COstrelDsList* tr[2], unsigned long flags);
  // Connects one side to the root's data source of that side: 0, or -1.
  int32_t SetConnection(int side);
  void SetRepositoryPool();
  COstrelDsPoolRepository* GetRepositoryPool() const { return m_pRepository; }
  bool IsFunctionSupported(uint16_t functionID);

  // ---- repository transactions, with the cached rows settled on reset
  [[nodiscard]] int16_t Commit(CQVTr* repository, bool reset);
  int16_t Rollback(CQVTr* repository, bool reset);
  int32_t OnRepositoryConnect();

  // ---- root and opening thread
  void SetRoot(NODE* node) override;
  // Starts opening the root on a thread of its own: 0 started, 1 already
  // opening, -1 failure. Each side connects on its own thread from the
  // root's data-source entries; the connected lists handed in (null
  // entries allowed) become the facade's and are given back (disconnected
  // and freed) when the opening ends, or at once when it does not start.
  int32_t OpenCmpRoot(COstrelDsList* const lists[2]) override;
  void CancelCmpRootOpen();
  void StopOpen() override { CancelCmpRootOpen(); }
  bool IsCancelingCmpRootOpen() const;
  // The window of the workspace tree control, which builds a root's subtree
  // when told its rows are loaded; none in runs without a tree.
  static void SetTreeWindow(plt::Window* window);

  // ---- saved tabs
  // One tab as it is saved: its position, view, main view (or none), whether
  // it follows the tree's selection, and its node (or none).
  struct tagOpenTab {
    int32_t m_nPosition = 0;
    const char* m_szView = nullptr;
    const char* m_szMainView = nullptr;
    bool m_bBrowser = false;
    int32_t m_nNodeNo = -1;
    std::string m_strVirtualName;
    int32_t m_nVirtualParentNo = -1;
    // What the tab's view retrieves and filters when it opens again: the
    // retrieve flag, the row filter mask, the column filter mask and the
    // column pairs of its row filter (side 0 column, side 1 column).
    int16_t m_nRetrieve = 0;
    uint32_t m_nRowFilterMask = 0;
    uint16_t m_nColFilterMask = 0;
    std::vector<std::pair<int16_t, int16_t>> m_vColPairs;
  };
  // Replaces the home bookmark's saved tabs and the selected tab by these,
  // all in one transaction: a failure keeps what was saved before. 0 or -1.
  int32_t SaveOpenTabs(const std::vector<tagOpenTab>& tabs, int32_t current);
  // Saves the tabs of the tab control that show this comparison's nodes
  // (and browser tabs) with the selected tab; 0 without a tab control.
  int32_t SaveOpenState() override;
  // One tab to reopen: a stored node (-1 none, -2 a node below a virtual
  // folder found by its stored ancestor and name), its view and position.
  struct tagNodeView {
    int32_t m_nNodeNo = -1;
    int32_t m_nVirtualParentNo = -1;
    std::string m_strVirtualName;
    std::string m_strView;
    std::string m_strMainView;
    bool m_bBrowser = false;
    int32_t m_nItemNo = 0;
  };
  // Reopens the saved tabs read at opening in their order, the saved
  // selected tab selected. A tab below a folder whose virtual children are
  // not there yet waits for the folder, which is populated once.
  void RestoreOpenState(NODE* root, IOstrelTree& tree) override;
  void RestoreOpenState(NODE* root, IOstrelTree& tree, const std::vector<tagNodeView>& list);
  // The folder's virtual children are there: the tabs that waited open.
  void OnVirtualPopulated(NODE* folder, IOstrelTree& tree);
  static void SetOpenStateUI(IOstrelOpenStateUI* ui);
  static IOstrelOpenStateUI* GetOpenStateUI();

  // ---- popups that close with the comparison
  void AddPopup(void* window);
  void ClosePopup(void* window);
  void ClosePopups() override;

  // ---- stored queries of a side (id: the query's row in the side pool)
  int32_t InsertQuery(const std::string& name, const std::string& text, int side, uint64_t& id);
  int16_t UpdateQuery(const std::string& name, const std::string& text, int side, uint64_t id);
  int16_t UpdateQueryName(const std::string& name, int side, uint64_t id);
  int16_t UpdateQueryText(const std::string& text, int side, uint64_t id);
  void RefreshQueries(int side);
  int64_t GetQueryUseCount(int side, uint64_t id);
  // Deletes the query with its column pairs, sorts, comparison types,
  // comparisons, cross references and result set, or nothing: 0, 100 when
  // the side has no pool or the pool no such query, -1 on failure.
  int16_t DeleteQuery(int side, uint64_t id);
  // Makes the query (-1: none) the side's result set of the node, in both
  // mirrored rows, with the comparison of the node's new pair; the node
  // changes only when everything was stored. The status, negative on failure.
  int32_t SetNodeQuery(NODE* node, int32_t queryRsOid, const std::string& name, int side, bool notify);

  // ---- deleting a stored node with its subtree, in one transaction: 0 or -1
  int32_t DeleteNode(NODE* node) override;

  // ---- the sort settings all comparisons of a type share
  // The result set whose sort the type shares, -1 for none; the first call
  // per type reads (or creates) the type's row, later ones answer from memory.
  int32_t GetSharedCmprsnSortRsOid(const CMPTYPE& type);
  void GetSharedCmprsnSortBy(const CMPTYPE& type, std::list<tagSortBy>& out);
  // Replaces the side's shared sort columns of the type; the status, or -1.
  int32_t UpdateSharedCmprsnSortBy(const CMPTYPE& type, int side, const std::list<tagSortBy>& columns);
  // Makes the result set (-1: none) the one whose sort the type shares, with
  // its sort columns read again; a type not yet read, or a failure, changes
  // nothing in memory. The status, or -1.
  int32_t UpdateSharedCmprsnSortSide(const CMPTYPE& type, int32_t rsOid);
  // Changes one shared sort column's direction (the cached column whose name
  // is the same, case and all). The status, or -1.
  int32_t UpdateSharedCmprsnSortType(const CMPTYPE& type, int side, const std::string& column, bool ascending);

  // ---- tree changes on a connection of their own
  // Moves the node under parent after the sibling (-1: first child): 0, or -1.
  int32_t MoveNode(int32_t nodeNo, int32_t parent, int32_t after);
  // Stores a new order of a folder's children, writing only the nodes whose
  // predecessor changed: 1 when none did (no connection taken).
  int32_t SortFolder(NODE* folder, const std::vector<NODE*>& newOrder, const std::vector<NODE*>& oldOrder) override;
  int32_t UpdateNodeName(int32_t nodeNo, const std::string& name) override;
  // Deletes the column settings of the kind between the two result sets,
  // stored either way round, committed only when the delete neither failed
  // nor warned: 0 done, 100 none stored, else failed.
  int32_t ClearSettings(const CMPTYPE& type, int32_t rsOid0, int32_t rsOid1) override;

  // ---- node inserts (ostrelcmprootfcdinsert.cpp), in the caller's
  // transaction: the new node number (or 0 where it goes out through an
  // argument), -1 on failure (reported; the caller rolls back).
  int32_t InsertBookmark(CQVTr* repository, const char* name, int32_t parent, int32_t prev);
  // A run of node inserts on one connection (a paste of many nodes): the
  // node, result-set pair and toolbar rows that InsertTreeNode and
  // InsertNode write through are made once for the run and keep their
  // statements prepared from one node to the next. Inserts on another
  // connection use rows of their own as outside a run. EndInsertRun lets go
  // of the rows and their statements: before the connection is settled and
  // given back. A new run ends the one before.
  void BeginInsertRun(CQVTr* repository);
  void EndInsertRun();
  int32_t InsertQueryNode(CQVTr* repository, const char* name, int32_t parent, int32_t prev,
                          const int32_t rsOid[2]);
  // A comparison folder or the comparison root with its result-set pair
  // (a root's are the data sources' root folders) and the pair's comparison.
  int32_t InsertFolderNode(CQVTr* repository, const char* name, int32_t parent, int32_t prev,
                           const NODETYPE& type, int32_t& cmprsnOid, int32_t rsOid[2]);
  // The pattern result sets of an object list with its two virtual folders
  // (objects only on side 0, only on side 1) and their comparisons; no node.
  int32_t InsertObjectPattern(CQVTr* repository, const int32_t dsOid[2], const std::string catalogs[2],
                              const std::string schemas[2], const std::string names[2],
                              const RSTYPE* const types[2], int32_t& cmprsnOid, int32_t rsOid[2],
                              tagVirtualFolderInfo folders[2]);
  // An object-list node (tables, procedures, sequences). With defaults each
  // side's catalog, schema and name pattern are the connection's current
  // catalog, the side's user schema and none (written back to the arguments).
  int32_t InsertDBObjLs(CQVTr* repository, const char* name, int32_t parent, int32_t prev, const RSTYPE& type,
                        int32_t& nodeNo, int32_t dsOid[2], int32_t& cmprsnOid, int32_t rsOid[2],
                        tagVirtualFolderInfo folders[2], std::string catalogs[2], std::string schemas[2],
                        std::string names[2], bool defaults);
  // A table-list node; with defaults also a filter per side for TABLE
  // (tables) and VIEW (views) where the side knows the type.
  int32_t InsertTableRI(CQVTr* repository, const char* name, int32_t parent, int32_t prev, int32_t& nodeNo,
                        int32_t dsOid[2], int32_t& cmprsnOid, int32_t rsOid[2], tagVirtualFolderInfo folders[2],
                        std::string catalogs[2], std::string schemas[2], std::string names[2], bool defaults,
                        bool tables, bool views);
  // A node for one schema-object pair: its object rows, result sets and comparison.
  int32_t InsertObject(CQVTr* repository, COstrelDsList* const sides[2], const tagSchemObject objects[2],
                       const std::string subtypes[2], const RSTYPE* const types[2], int32_t parent, int32_t prev,
                       int32_t& nodeNo, int32_t& cmprsnOid, int32_t rsOid[2], const int32_t wclOid[2]);
  // Copies each side's table-type filters from the source result set to the target: 0, or -1.
  int32_t InitTableRIFilter(CQVTr* repository, const int32_t src[2], const int32_t dst[2]);
  // The node's item in the workspace tree control; null without a control.
  void* InsertObject(void* parentItem, void* afterItem, NODE* node, NodeSet* virtualNodes);
  int16_t UpdateExpandInd(CQVTr* repository, int32_t nodeNo, bool expanded);
  // The node's tree item shows its display name again.
  void RefreshTreeItemName(NODE* node);

  // ---- the stored selection of the comparison's tree
  int32_t GetSelectedNodeNo() const;
  // The selected node below a virtual folder: its stored ancestor and name
  // (one name when both are stored). 0, or -1 without a loaded row.
  int32_t GetSelectedNode(int32_t& parentNodeNo, std::vector<std::string>& names) const;
  int32_t GetSelectedParentNodeNo() const;
  int32_t UpdateSelectedNode(CQVTr* repository, int32_t nodeNo);
  // A node below a virtual folder: the path's first (stored) node and the
  // last node's display name; 1 for an empty path.
  int32_t UpdateSelectedNode(CQVTr* repository, const std::vector<NODE*>& path);
  int32_t UpdateSelectedItem(CQVTr* repository, int16_t item);
  // The stored selected item of the selected node (a tab's number), -1 when none.
  int16_t GetSelectedItemNo() const;
  // Forgets a selected node below a virtual folder (its ancestor and name);
  // the selected item stays. 1 when there was none.
  int32_t ClearSelectedParentNode(CQVTr* repository);

  // ---- cross references (on the caller's connection)
  // Finds or creates the rows of the data-source pair, its root node, home
  // bookmark and, for a new pair, the first tree: 0, or -1.
  int32_t SetDataSourceXRefInfo(CQVTr* repository, int32_t dsOid, int32_t dsOidOther);
  // The comparison of the result-set pair, created when there is none; -1 on failure.
  int32_t SetResultsetXRefInfo(CQVTr* repository, int32_t rsOid, int32_t rsOidOther, bool fillDefaults);
  // The node row alone, inserted after prev (first child for -1) below
  // parent (none for -1) and linked into the sibling list: its node_no, or
  // -1 (reported). Works in the caller's transaction.
  int32_t InsertTreeNode(CQVTr* repository, const NODETYPE& type, const char* name, int32_t parent, int32_t prev);
  // Appends one tab's open row and its row-filter rows to the tables being
  // saved (written by their Update); false when a row could not be added.
  bool AddSaveItem(const tagOpenTab& tab, int32_t bookmarkNo);
  // Shared result sets of the pair: one for both sides when they are the same data source.
  int32_t AddSharedResultSet(CQVTr* repository, int32_t ids[2], bool sameDs);
  // Runs the work on the opening thread. The thread holds a use of the
  // facade until it has ended, so the facade outlives it whoever lets go
  // of the comparison meanwhile. False when it could not be started.
  bool StartOpeningThread(std::function<int32_t(CQVThread*)> work);
  CQVThread* GetOpeningThread() const { return m_pOpenThread; }

 protected:
  // The step that reads the comparison's rows once both sides connected.
  virtual int32_t OnConnectAll();
  int32_t OpenCmpRootExec();
  int32_t InitTree(CQVTr* repository, int32_t rootNodeNo);
  // The node row, its node result-set rows (mirrored when the sides use two
  // data sources) and its toolbar rows, in the caller's transaction.
  int32_t InsertNode(CQVTr* repository, const char* name, int32_t parent, int32_t prev, const NODETYPE& type,
                     const int32_t rsOid[2], const int32_t wclOid[2], const SYNCID& kind);
  // A table-list node for one table type, committed (or rolled back) here.
  int32_t AddTableRINode(CQVTr* repository, int32_t& nodeNo, const char* name, int32_t parent, int32_t prev,
                         const TABLETYPE& type, std::string catalogs[2], std::string schemas[2]);
  // The side's catalog (the connection's current one where the driver has
  // catalogs) and user schema, as a new object list starts with.
  void GetDefaultPattern(int side, std::string& catalog, std::string& schema);
  // A root's result set of a side: the data source's root folder, made on
  // a connection of its own the first time. -1 on failure.
  int32_t GetRootRsOid(int side, bool sameDs);
  // The pair of open comparisons is checked and claimed under one lock, so two
  // roots opening the same data sources at once cannot both pass; the name of
  // the root that has it already when refused, else empty (and claimed).
  std::string ClaimDsPair(int32_t dsOid, int32_t dsOidOther);
  void UnclaimDsPair();
  int32_t WriteSharedSort(const CMPTYPE& type, int side,
                          const std::function<int32_t(CDOstrelComparisonSort&, int32_t)>& write,
                          const std::function<void(std::list<tagSortBy>&)>& cache);
  // What the side's connection says of the function; false when the side
  // gives no connection.
  virtual bool IsSideFunctionSupported(int side, uint16_t functionID);

 private:
  static uint32_t OpeningThreadProc(void* param);
  // The opening thread's procedure over the facade: the opening, then the
  // lists handed to it go back; the opening's result.
  static uint32_t OpenCmpRootProc(void* fcd);
  static uint32_t SetConnectionProc(void* param);
  // Inserts the root (or the home bookmark) and stores it in the document row.
  int32_t AddDsCmpNode(CQVTr* repository, bool root);

  std::array<tagSharedSort, CMPTYPE_COUNT> m_sharedSort;
  std::set<void*> m_setPopups;
  std::map<NODE*, std::vector<tagNodeView>> m_mapWaitingTabs;
  // The connected lists handed to OpenCmpRoot, given back when the opening ends.
  COstrelDsList* m_pHandedLists[2] = {nullptr, nullptr};
  void GiveBackLists();
  std::map<uint16_t, bool> m_mapFunctions;
  NODE* m_pRoot = nullptr;
  CQVThread* m_pOpenThread = nullptr;
  std::function<int32_t(CQVThread*)> m_fnOpen;
  std::mutex m_lockOpenUse;
  bool m_bDestroying = false;
  // Orders the closing flag against a failing opening's release of the root.
  std::mutex m_lockRootUse;
  // Lets go of the root's use of this facade after a failed opening, unless
  // the root holds another facade by now or the closer lets go of it.
  void ReleaseRootAfterFailure(NODE* root);
  COstrelDsPoolRepository* m_pRepository = nullptr;
  COstrelDsPoolList* m_pPool[2] = {nullptr, nullptr};
  int32_t m_nCmpOid = -1;
  int32_t m_nSharedRsOid = -1;
  int32_t m_nSharedRsOidOther = -1;
  int32_t m_nSharedCmprsnOid = -1;
  int32_t m_nRootNodeNo = -1;
  int32_t m_nHomeBookmarkNo = -1;
  std::atomic<bool> m_bClosing{false};
  std::atomic<bool> m_bCanceling{false};

  std::unique_ptr<CDOstrelNode> m_pNode;
  std::unique_ptr<CDOstrelNodeResultSet> m_pNodeResultSet;
  CDOstrelDsCmp m_doDsCmp;
  CDOstrelDsXRef m_doDsXRef;
  std::unique_ptr<CDOstrelObject> m_pObject;
  std::unique_ptr<CDOstrelObjectPattern> m_pObjectPattern;
  std::unique_ptr<CDOstrelQuery> m_pQuery;
  std::unique_ptr<CDOstrelColumnCmp> m_pColumnCmp;
  std::unique_ptr<CDOstrelResultSet> m_pResultSet;
  CDOstrelResultSetXRef m_doResultSetXRef;
  CDOstrelComparison m_doComparison;
  CDOstrelComparisonCmpType m_doComparisonCmpType;
  std::unique_ptr<CDOstrelOpen> m_pOpen;
  std::unique_ptr<CDOstrelOpenRowFilter> m_pOpenRowFilter;
  struct InsertRun;
  std::unique_ptr<InsertRun, void (*)(InsertRun*)> m_pInsertRun{nullptr, nullptr};
  COstrelSvcObject m_svcObject1;
  COstrelSvcObject m_svcObject2;
  COstrelSvcComparison m_svcComparison;
  std::mutex m_lockVirtualNode;
  std::mutex m_lockXRef;
  mutable std::mutex m_lockFunctions;
};
