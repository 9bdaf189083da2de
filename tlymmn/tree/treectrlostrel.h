// The workspace tree in the main view's left pane: the workspace as the
// single root item, its comparison roots below, and below each opened root
// the folders and comparisons stored for it. Every item carries a counted
// use of its node. Worker threads reach the tree only through its typed
// messages (tlymmn/workspace/treemsg.h and CTreeGetChildrenMsg below), which
// arrive as its events.
#pragma once

#include <wx/treectrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>
#include <wx/weakref.h>

#include <map>
#include <set>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "qvcomu/helpers/qvmsgevent.h"
#include "tlymcomu/controls/treectrlostrelanc.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/tree/dragdata.h"
#include "tlymmn/tree/dragimagewnd.h"
#include "tlymmn/tree/treeclipboard.h"
#include "tlymmn/tree/treevirtual.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/treemsg.h"

class COstrelBase;
class CDOstrelNode;
class COstrelDsRepository;
class RSTYPE;
class TABLETYPE;
class IOstrelTreeStore;
class wxPopupWindow;
class wxStaticText;
class wxUpdateUIEvent;
class IOstrelItemWnd;

// The schedule commands of the tree's item menus: the schedule service of
// the window that holds the tree (its layer lies above the tree's).
class IOstrelTreeScheduleSvc {
 public:
  virtual ~IOstrelTreeScheduleSvc() = default;
  // Inserts one submenu per schedule of the node at the position; false
  // when there are none.
  virtual bool InsertSchedulesMenu(NODE* node, wxMenu* menu, int pos) = 0;
  // The schedule commands on the schedule chosen last; false when the id is
  // not one of them.
  virtual bool OnCmd(int id) = 0;
  // Their state, the event's menu naming the schedule; false when the id
  // is not one of them.
  virtual bool OnUpdateCmd(wxUpdateUIEvent& event) = 0;
  // The menu is gone: its submenus name no schedule any more.
  virtual void ForgetMenus() {}
};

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

// A worker asks for the children of the list's folder and waits for them.
struct CTreeGetChildrenMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x52A;
  CTreeNodeList* list = nullptr;
  plt::Ack ack;
};

class CTreeCtrlOstrel : public CTreeCtrlOstrelAnc,
                        public plt::Window,
                        public IQVSharedImageList,
                        public IOstrelDropTarget,
                        public IOstrelDragSource,
                        public IOstrelTreeObjectSink {
 public:
  static constexpr const char* LOST_AND_FOUND = "Lost & found";
  // The busy animation's timer (one frame each tick) and its period.
  static constexpr int TIMER_BUSY = 1;
  static constexpr int BUSY_PERIOD_MS = 200;

  // DeleteItem flags: close what is deleted; keep a node used elsewhere.
  static constexpr uint32_t DI_CLOSE = 0x1;
  static constexpr uint32_t DI_KEEP_SHARED = 0x2;
  // Find flags.
  static constexpr uint32_t FIND_RECURSIVE = 0x1;
  static constexpr uint32_t FIND_SELF = 0x2;
  static constexpr uint32_t FIND_DISPLAY_NAME = 0x4;

  // Commands of the tree's menus.
  // Catalogue functions a side must support for procedure and sequence
  // comparisons.
  static constexpr uint16_t FN_PROCEDURES = 67, FN_SEQUENCES = 1654;
  enum : int {
    ID_ADD_QUERY = 762, ID_ADD_TABLES = 738, ID_ADD_VIEWS = 739, ID_ADD_TABLES_VIEWS = 646, ID_ADD_PROCS = 1261,
    ID_ADD_SEQS = 1328, ID_NEW_FOLDER = 155, ID_RENAME = 158, ID_DELETE = 723, ID_SORT = 1709, ID_SORT_WS = 2254,
    ID_KEEP_SORTED = 2262, ID_UP_ONE_LEVEL = 1968, ID_CUT = 57635, ID_COPY = 57634, ID_PASTE = 57637,
    ID_CLOSE_CMPROOT = 751, ID_CLOSE_OTHERS = 2251, ID_OPEN = 57601, ID_IGNORE = 1916, ID_DISPLAY_CHANGED = 638,
    ID_OPEN_CMPROOT = 749, ID_CANCEL_CMPROOT = 750, ID_CANCEL = 1780, ID_STOP = 600, ID_EXPLORE = 1545,
    ID_RETRIEVE = 742, ID_REFRESH = 784
  };
  // The schedule commands, passed to the schedule service.
  enum : int {
    ID_SCHED_RUN = 1741, ID_SCHED_STOP = 1742, ID_SCHED_SUSPEND = 1743, ID_SCHED_OPEN = 1744, ID_SCHED_DETACH = 1841,
    ID_SCHED_COPY_NAME = 1845, ID_SCHED_COPY_CMD = 1848, ID_SCHED_CMD_TO_MESSAGES = 1849
  };
  // What Retrieve asks of a comparison page: to start.
  static constexpr int ID_PAGE_START = 110;
  // A node name has at most this many characters (the repository's column).
  static constexpr size_t MAX_NAME_CHARS = 256;
  // As the `after` of an insertion: before every other child (an invalid
  // item appends). Never handed to the control itself.
  static inline const wxTreeItemId ITEM_FIRST{reinterpret_cast<void*>(1)};
  // The drag loop's timer (auto-scroll and expand on hover).
  static constexpr int TIMER_DRAG = 3;
  // Hides an item's tooltip that has been up long enough.
  static constexpr int TIMER_TIP = 4;

  explicit CTreeCtrlOstrel(wxWindow* parent, wxWindowID id = 1000);
  ~CTreeCtrlOstrel() override;

  // The repository side of loading and state saving; not owned.
  void SetStore(IOstrelTreeStore* store) { m_pStore = store; }
  // The workspace list entry's number space (-1: no workspace is current).
  // A tree given none follows the application's current workspace.
  void SetWorkSpaceIndex(int32_t ws) { m_nWorkSpace = ws; }
  int32_t GetWorkSpaceIndex() const;
  // What expanding a closed root does (the application facade opens it).
  void SetOpenCmpRootHandler(std::function<void(NODE*)> fn) { m_fnOpenCmpRoot = std::move(fn); }
  // Closes what is open of nodes whose items go (the views showing them).
  void SetCloseNodesHandler(std::function<void(const std::vector<NODE*>&)> fn) { m_fnCloseNodes = std::move(fn); }
  // What opening a compared item does (double click; the node commands open it).
  void SetOpenNodeHandler(std::function<void(NODE*)> fn) { m_fnOpenNode = std::move(fn); }
  // What the middle button does to an open root: close it, or with Shift
  // close the other roots (the application facade, unless told otherwise).
  void SetCloseCmpRootHandler(std::function<void(NODE*, bool others)> fn) { m_fnCloseCmpRoot = std::move(fn); }
  // The page the main tab control shows now (null: none or no tabs).
  void SetCurrentPageHandler(std::function<IOstrelItemWnd*()> fn) { m_fnCurrentPage = std::move(fn); }
  // Brings a page of the main tab control up to date at once (after an
  // object's ignore mark changed, a folder's page shows the new mark).
  void SetPageDisplayHandler(std::function<void(IOstrelItemWnd*)> fn) { m_fnPageDisplay = std::move(fn); }
  // What a new query brings up once it is in: the SQL of a result set in
  // the lower pane.
  void SetQuerySQLHandler(std::function<void()> fn) { m_fnShowQuerySQL = std::move(fn); }
  // The schedule commands of the item menus; not owned (null: no schedules
  // in the menus).
  void SetScheduleService(IOstrelTreeScheduleSvc* svc) { m_pScheduleSvc = svc; }
  IOstrelTreeScheduleSvc* GetScheduleService() const { return m_pScheduleSvc; }
  // The last "Loading … items" status line (also logged).
  const std::string& GetStatusText() const { return m_strStatus; }

  // ---- building
  NODE* AddWorkSpace(const NODE& node);
  NODE* AddComparison(const NODE& node);
  wxTreeItemId AddInfoNode(const wxTreeItemId& parent, const NODETYPE& kind);
  wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node,
                          NodeSet* set = nullptr, bool restoreExpand = false);
  wxTreeItemId InsertVirtualNewFolder(const wxTreeItemId& parent, int side, NodeSet* set);
  // A schema-object comparison node; a stored one is stored first (in the
  // repository, committed once its item is in). Null on failure.
  wxTreeItemId InsertObject(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node, NodeSet* set);
  // A query comparison node, stored first, then inserted.
  wxTreeItemId InsertQuery(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node);
  // The comparison facade and the node numbers of the parent and of the node
  // to insert after (an invalid `after`: last, as InsertItem appends; -1
  // when the parent has no child); false when the parent or the item has
  // no node.
  bool GetInsertInfo(const wxTreeItemId& parent, const wxTreeItemId& after, COstrelFcd*& fcd, int32_t& parentNo,
                     int32_t& afterNo) const;
  // IOstrelTreeObjectSink: the list comparison's objects (appended last
  // when `after` is null).
  NODE* InsertObjectNode(void* parent, void* after, const NODE& node, NodeSet* set) override;

  // ---- loading and unloading a comparison root
  int32_t OpenCmpRoot(NODE* root, bool restore);
  void CloseCmpRoot(NODE* root);
  void PrepareForCmpRootClose(NODE* root, COstrelFcd* fcd);
  // Stores the root's expand flags and selection in one transaction on the
  // repository connection given (null: one of the store's own): 0, or -1
  // with nothing written.
  int32_t SaveCmpRootState(NODE* root, COstrelDsRepository* repository = nullptr);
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
  // Whether some node below the node's item passes the test.
  bool HasChildIf(NODE* node, const std::function<bool(const NODE&)>& test) const;
  bool HasChildCmpTreeItem(NODE* node) const;
  bool HasChildDataItem(NODE* node) const;
  // The "New 1" and "New 2" folders of an object list: those of its first
  // two children that are virtual folders.
  void GetVirtualNewFolderNodes(NODE* node, std::vector<NODE*>& out) const;
  // The item's node records the item as its own.
  void SetNodeHandle(const wxTreeItemId& item);
  bool IsFolder(NODE* node) const { return node && node->GetNodeType().Is(NODETYPE::COMPARISON_FOLDER); }
  bool IsDataItem(NODE* node) const { return node && node->IsDataItem(); }
  bool IsParentOf(NODE* a, NODE* b) const { return a && b && IsChildItem(ItemOf(a), ItemOf(b)); }
  bool IsVirtualFolderPopulated(NODE* node) const;
  wxTreeItemId GetLastChild(const wxTreeItemId& item) const { return CTreeCtrlOstrelAnc::GetLastChild(item); }
  void RefreshItem(const wxTreeItemId& item);
  void RefreshItem(NODE* node) { RefreshItem(ItemOf(node)); }
  void EnsureVisibleCmpRoot(NODE* root);
  // Gives the folder's child items the order of the list; children not in
  // it follow in their present order.
  void RebuildFolder(NODE* folder, const std::vector<NODE*>& children);
  int GetMinWidth() const { return int(100 * GetDPIScaleFactor()); }
  bool IsTransientSelChange() const { return m_bTransientSel; }
  // A closed comparison root may be opened: the repository connected, the
  // root without a facade, neither open nor opening nor closing.
  bool AllowCmpRootOpen(const NODE* node) const;
  // Open (57601): the node's view in a tab of its own, brought to the front.
  void OnFileOpen(NODE* node);
  // A comparison root being opened may be cancelled (once).
  bool AllowCmpRootCancel(const NODE* node) const;

  tagClipboard& GetClipBoard() { return m_clipboard; }

  // ---- node commands (treectrlostrelcmd.cpp)
  // Runs a command on the selected item; false when the tree does not take it.
  bool OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  static bool IsTreeCommand(int id);
  // The text a command shows now for the selected item (popup: in a context
  // menu, where shortcuts are left out); false when its text stays as the
  // menu has it.
  bool GetCommandText(int id, bool popup, std::string& text) const;
  static bool IsScheduleCommand(int id);
  // The page that Retrieve starts for the selected node: the main tab
  // control's current page when it shows the node, else the node's open
  // detail page, else the explorer page when it shows the node. Null: none.
  wxWindow* GetRetrievePage() const;
  // Whether the Add New Comparison popup is enabled: both sides and the
  // repository connected, the facade not closing.
  bool IsAddComparisonEnabled() const;
  // Rebuilds the Add New Comparison popup after its Query item with the
  // kinds the two sides offer.
  void InsertComparisonsMenu(wxMenu* menu) const;

  // ---- context menus (treectrlostrelmenu.cpp)
  // The node's menu as it opens now (null: the node's kind has none), and
  // the blank area's; adjusted, enabled and checked.
  std::unique_ptr<wxMenu> CreateItemMenu(NODE* node);
  std::unique_ptr<wxMenu> CreateBlankAreaMenu();
  // Shows the blank area's menu at the point (client coordinates) and
  // returns the command chosen (wxID_NONE for none).
  int PopupBlankAreaMenu(const wxPoint& pt);
  // What a context menu's choice does (0: none chosen), a selection made by
  // the right click restored unless the choice keeps it.
  void OnContextCommand(int id);
  // Where the context menu of a menu event at `event` (screen coordinates;
  // wxDefaultPosition from the keyboard) opens for the item, with the
  // pointer at `mouse` (screen): client coordinates, and whether the point
  // is on the item (its menu) or not (the blank area's).
  wxPoint GetContextMenuPoint(const wxTreeItemId& item, const wxPoint& event, const wxPoint& mouse,
                              bool& onItem) const;
  // A stored folder below parent after `after`; invalid on failure ("Failed
  // to add new folder" recorded).
  wxTreeItemId AddNewFolder(const wxTreeItemId& parent, const wxTreeItemId& after, const std::string& name);
  // A procedures or sequences comparison named by the repository's default.
  wxTreeItemId AddCmpDBObjLst(const wxTreeItemId& parent, const RSTYPE& type);
  wxTreeItemId AddTableRI(const wxTreeItemId& parent, bool tables, bool views);
  // Copies of a stored object-list comparison: the same name, kinds and
  // object patterns, stored new (a tables list with its type filters).
  wxTreeItemId DuplicateCmpDBObjLs(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node);
  wxTreeItemId DuplicateCmpTableRI(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node);
  // The state of New Query (762) and of the tables and views additions
  // (646, 738, 739: the table type None, Table or View) for the selected node.
  void OnUpdateAddNewQuery(wxUpdateUIEvent& ui) const;
  void OnUpdateAddTableRI(wxUpdateUIEvent& ui, const TABLETYPE& type) const;
  // A new unnamed query comparison, selected.
  wxTreeItemId AddNewQuery(const wxTreeItemId& parent);
  // The end of a label edit: trimmed, checked, stored; false when refused
  // (a refusal with a reason is recorded and shown).
  bool RenameItem(const wxTreeItemId& item, const std::string& text);
  // Asks, then deletes the node with its subtree; true when deleted.
  bool DeleteNodeAsk(NODE* node);
  void CutItem(const wxTreeItemId& item);
  void CopyItem(const wxTreeItemId& item);
  // Add Here of the comparison lists: copies of the nodes stored as the
  // selected item's last children. -1 without a selection, else 0.
  int32_t AddToTree(const std::vector<NODE*>& nodes);
  int32_t AddToTree(NODE* node) { return AddToTree(std::vector<NODE*>{node}); }
  // Pastes the clipboard below the node: 0, -1 when nothing could be.
  int32_t Paste(NODE* node);
  bool AllowCopy(const NODE* node) const { return node && !node->IsCmpRoot() && !node->IsWorkSpace(); }
  bool CopyNodeTree(const wxTreeItemId& item, CNodeTree& tree, bool withVirtualFolderChildren);
  NODE* CopyNodeForClipboard(NODE* node);
  // List copies for the comparison lists: the context node as root.
  void CopyToClipboardA(NODE* context, const std::vector<NODE*>& nodes);
  // The copied tree stored below parent after `after`, all of it in one
  // transaction: the top item (the parent for children only), invalid when
  // nothing was pasted (the tree and the repository as before).
  wxTreeItemId PasteNodeTree(const wxTreeItemId& parent, const wxTreeItemId& after, const CNodeTree& tree,
                             bool childrenOnly);
  wxTreeItemId PasteNode(const wxTreeItemId& parent, const wxTreeItemId& after, NODE* node);
  // Whether PasteNode takes the node's kind: folders and comparisons.
  static bool IsPasteable(const NODE* node);
  // The item with its subtree under the parent after `after`: the new item.
  wxTreeItemId MoveItem(const wxTreeItemId& parent, const wxTreeItemId& item, const wxTreeItemId& after);
  wxTreeItemId DuplicateItem(const wxTreeItemId& parent, const wxTreeItemId& item, const wxTreeItemId& after);
  void SortItem(NODE* node);

  // ---- drag and drop (treectrlostreldrop.cpp)
  struct tagDrag : IOstrelDrag {
    explicit tagDrag(CTreeCtrlOstrel& tree) : m_tree(tree) {}
    void Clear() override;
    CTreeCtrlOstrel& m_tree;
    wxTreeItemId m_hInsertMark;
    bool m_bAfter = false;
    int64_t m_nTick = -1;
    // Shows the drag image beside the cursor.
    wxWeakRef<CDragImageWnd> m_pImageWnd;
  };
  // The four drop positions of the present hover.
  struct tagDropPos {
    NODE* highlight = nullptr;
    NODE* before = nullptr;
    NODE* after = nullptr;
    NODE* anchor = nullptr;
  };
  tagDropPos GetDropPosition() const;
  // Starts a drag of the item (as a begin-drag notification does).
  bool OnBeginDrag(const wxTreeItemId& item, bool right);
  // The window of the drag image, null while the tree drags nothing.
  const CDragImageWnd* GetDragImageWnd() const { return m_drag.m_pImageWnd.get(); }
  // The drag image of an item: its image and its label.
  wxBitmap CreateDragImage(const wxTreeItemId& item);
  // The drop menu of a right-button drag over the present target (Move
  // here first only where a move is allowed), and what its choice does.
  enum : int { ID_DROP_MOVE = 2267, ID_DROP_COPY = 2268, ID_DROP_CANCEL = 2269 };
  std::unique_ptr<wxMenu> CreateDropMenu();
  void OnDropMenuCommand(int id);
  // One pass of the drag loop's timer with the cursor at pt (client
  // coordinates) at the steady-clock time nowMs: scrolls near the top or
  // bottom edge, or expands a user folder hovered long enough. The period
  // the timer runs with next, 0 when it stops.
  int DragStep(const wxPoint& pt, int64_t nowMs);
  static int64_t DragClockMs();
  bool IsDragTimerRunning() const { return m_timerDrag.IsRunning(); }
  // Ctrl as the drag loop last saw it.
  bool IsCtrlDown() const { return m_bCtrl; }
  wxTreeItemId GetDropHighlight() const { return m_hDropHighlight; }
  wxTreeItemId GetInsertMark(bool& after) const {
    after = m_drag.m_bAfter;
    return m_drag.m_hInsertMark;
  }
  // Where the insert mark's line is shown (client coordinates): empty while
  // there is no mark or its item is scrolled out of sight.
  wxRect GetInsertMarkRect() const;

  // IOstrelDragSource
  IOstrelDrag& GetDrag() override { return m_drag; }
  COstrelFcd* GetDragFcd() override;
  void OnEndDrag(uint32_t flags) override;

  // ---- display
  // Whether the item's text comes from its node at each paint (unnamed
  // nodes, and object lists whose text shows their activity).
  bool IsTextCallback(const wxTreeItemId& item) const;
  // The text the item shows now: the node's display name with its activity.
  std::string GetCallbackText(const wxTreeItemId& item) const;
  // The image the item shows, composed of the pool's images: the layout
  // the next paint draws (for tests: a description of what is drawn).
  std::string GetItemImageKey(const wxTreeItemId& item) const;
  // The item's tooltip: the node's name with the scheduler's line; false
  // when the item has none (neither scheduled nor an ignored object).
  bool GetItemToolTip(const wxTreeItemId& item, std::string& text) const;
  // ---- item tooltips (treectrlostreltip.cpp)
  // Shows the item's tooltip over its label, or hides the tooltip when the
  // item has none.
  void ShowItemToolTip(const wxTreeItemId& item);
  void HideItemToolTip();
  // Where the tooltip's text starts for the item, on the screen: the
  // label's corner, right by the window edge and down by one pixel.
  wxPoint GetToolTipTextPos(const wxTreeItemId& item) const;
  // The tooltip window while it shows (else null), its text and where its
  // text lies on the screen.
  wxWindow* GetToolTipWindow() const;
  wxString GetToolTipWindowText() const;
  wxPoint GetToolTipWindowTextPos() const;
  // The text colour the item is drawn in (invalid: the tree's own).
  wxColour GetItemColour(const wxTreeItemId& item) const;
  // Info items drawn with the busy animation in the last paint.
  const std::set<void*>& GetBusyItems() const { return m_setBusy; }
  bool IsBusyTimerRunning() const { return m_timerBusy.IsRunning(); }
  // Brings images, texts and colours of the shown items up to date, as a
  // paint does first.
  void UpdateShownItems();

  // ---- IQVSharedImageList
  wxWindow* getWnd() const override { return const_cast<CTreeCtrlOstrel*>(this); }

  // ---- IOstrelDropTarget: the tree registers itself with the application
  // facade and takes nodes, node lists, tabs and compared objects.
  plt::WindowId GetDropWnd() const override { return GetSafeHwnd(); }
  bool AllowDrop(bool copy) override;
  bool IsApplicableDropData(const DragData& data) override;
  bool IsDragCopy() override;
  void OnDropPrePopupMenu() override { m_timerDrag.Stop(); }
  uint32_t OnDragEnter(const DragData& data, int x, int y) override;
  void OnDragLeave() override;
  uint32_t OnDragOver(int x, int y) override;
  int32_t OnDrop(bool copy) override;

  intptr_t OnMessage(const plt::Message& msg) override;

 protected:
  int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;

 private:
  int32_t LoadItemChildren(const wxTreeItemId& parent, int32_t parentNo, bool restore);
  wxTreeItemId LoadItem(const wxTreeItemId& parent, const void* row, bool restore);
  // The orphans of the load below a new "Lost & found" folder, there in the
  // repository too.
  void LoadLostAndFound(NODE* root, bool restore);
  int32_t SaveItemState(const wxTreeItemId& item);
  void CollectForDelete(const wxTreeItemId& item, std::vector<NODE*>& all, std::vector<NODE*>& close,
                        uint32_t flags) const;
  void ReleaseItemNode(NODE* node, std::vector<NODE*>& removed, std::vector<NODE*>& closed, uint32_t flags);
  void OnPopulateVirtualContent(CQVMsgEvent<CTreePopulateVirtualMsg>& ev);
  void OnLoadCmpRootMsg(CQVMsgEvent<CTreeLoadCmpRootMsg>& ev);
  void OnClearVirtualMsg(CQVMsgEvent<CTreeClearVirtualMsg>& ev) { OnClearVirtualContent(ev.Args().node); }
  void OnClearPlaceHolderItem(CQVMsgEvent<CTreeClearPlaceholderMsg>& ev) { ClearPlaceHolderItem(ev.Args().node); }
  void OnGetChildren(CQVMsgEvent<CTreeGetChildrenMsg>& ev);
  void OnClearVirtualContent(NODE* node);
  void OnLoadCmpRoot(NODE* root);

  void OnItemExpanding(wxTreeEvent& e);
  void OnItemExpanded(wxTreeEvent& e);
  void OnItemCollapsed(wxTreeEvent& e);
  void OnSelChanging(wxTreeEvent& e);
  void OnGetToolTip(wxTreeEvent& e);
  void OnToolTipMotion(wxMouseEvent& e);
  void OnToolTipLeave(wxMouseEvent& e);
  void OnItemActivated(wxTreeEvent& e);
  void OnMiddleDown(wxMouseEvent& e);
  void OnMiddleUp(wxMouseEvent& e);
  void OnPaint(wxPaintEvent& e);
  void OnBusyTimer(wxTimerEvent& e);
  void OnDpiChanged(wxDPIChangedEvent& e);
  void OnBeginLabelEdit(wxTreeEvent& e);
  void OnItemRightClick(wxTreeEvent& e);
  void OnContextMenu(wxContextMenuEvent& e);
  // A right click on an item: the tree takes the button itself, so the
  // window system's context-menu event never comes for it.
  void OnItemMenu(wxTreeEvent& e);
  // Opens the context menu for a point on the screen (wxDefaultPosition:
  // from the keyboard).
  void ShowContextMenu(const wxPoint& screenPos);
  void OnPrePopupMenu(wxMenu* menu, NODE* node, bool blank);
  void UpdateMenu(wxMenu* menu);
  void RestoreSel();
  void RouteCommand(int id);
  // The state of a command that is not the tree's, from where it is routed.
  void RouteUpdate(wxUpdateUIEvent& update);
  bool IsKeepSorted() const;
  // Stores a root's expanded state in its entry of the current workspace.
  void RememberRootExpand(const NODE* root, bool expanded);
  void OnEndLabelEdit(wxTreeEvent& e);
  // Commands and their states routed to the tree (the main view offers it
  // the tree's commands).
  void OnMenuEvent(wxCommandEvent& e);
  void OnUpdateUIEvent(wxUpdateUIEvent& e);
  // The state a command has now, its text included.
  void UpdateCommand(wxUpdateUIEvent& e, bool popup);
  // Cancels the opening of the selected root: false when it was not opening.
  bool CancelCmpRootOpen();
  // Cut, copy and paste while a label is edited: the label editor's own.
  bool OnLabelEditCommand(int id);
  bool IsLabelEditCommandEnabled(int id, bool& enabled) const;
  // The main tab's current page shows the node's ignore mark anew when it
  // lists objects (a user folder's or an object list's page).
  void UpdatePageDisplay();
  // Inserts the compared objects of dragged row pairs below the parent
  // after `after` (null: first): how many were inserted.
  int32_t DropRowPairs(const DragData& data, NODE* parent, NODE* after);
  void OnKeyDown(wxKeyEvent& e);
  void OnTreeBeginDrag(wxTreeEvent& e);
  void OnDragMouse(wxMouseEvent& e);
  void OnDragCaptureLost(wxMouseCaptureLostEvent& e);
  void OnDragTimer(wxTimerEvent& e);
  // Lets go of the mouse and stops the timer while the drag state stays:
  // what follows (a drop, the drop menu) may show a window of its own.
  void PauseDragLoop();
  void SetInsertMark(const wxTreeItemId& item, bool after);
  // Puts the insert mark's line at its item's edge, or hides it.
  void PlaceInsertMark();
  void SetDropHighlight(const wxTreeItemId& item);
  // The window's drop target under a point of this window, null for none.
  IOstrelDropTarget* DropTargetAt(const wxPoint& pt) const;
  // Drops one node below the parent after `after` (null: first): the item
  // it now has (the copy's for a copy), invalid when nothing was dropped.
  wxTreeItemId DropNode(NODE* parent, NODE* node, bool copy, const tagDropPos& pos, NODE* after);
  // One level of a paste: false when anything failed.
  bool PasteLevel(const wxTreeItemId& parent, const wxTreeItemId& after, const CNodeTree& tree, bool childrenOnly,
                  wxTreeItemId& out, std::vector<std::pair<NODE*, std::vector<NODE*>>>& added);
  // Moves a stored node below the parent's node after the node numbered
  // afterNo (-1 first): 0, or negative.
  int32_t MoveStoredNode(NODE* node, NODE* parent, int32_t afterNo);
  // Recreates the item's subtree below the parent (MoveItem's children).
  void MoveSubtree(const wxTreeItemId& parent, const wxTreeItemId& item);

  // The drawn images: one list position per distinct composition.
  void ResetImages();
  // The list position of the node's picture (made on first use), -1 for none.
  int ImageOf(const NODE* node, uint32_t busyFrame);
  uint32_t GetBusyFrame(const wxTreeItemId& item) const;
  bool IsOnItem(const wxPoint& pt, wxTreeItemId& item) const;

  tagClipboard m_clipboard;
  tagDrag m_drag{*this};
  wxTimer m_timerDrag;
  wxTreeItemId m_hDropHighlight;
  // The insert mark: a thin line over the tree while there is a mark. The
  // generic control draws no mark of its own.
  wxWindow* m_pInsertMark = nullptr;
  bool m_bCtrl = false;
  IOstrelTreeStore* m_pStore = nullptr;
  int32_t m_nWorkSpace = -1;
  // Set while a root's loaded items go: the collapse that goes with it is
  // not the user's, and the root's stored expand state stays.
  bool m_bClosingRoot = false;
  std::function<void(NODE*)> m_fnOpenCmpRoot;
  std::function<void(const std::vector<NODE*>&)> m_fnCloseNodes;
  std::function<void(NODE*)> m_fnOpenNode;
  std::function<void(NODE*, bool)> m_fnCloseCmpRoot;
  std::function<IOstrelItemWnd*()> m_fnCurrentPage;
  std::function<void(IOstrelItemWnd*)> m_fnPageDisplay;
  std::function<void()> m_fnShowQuerySQL;
  IOstrelTreeScheduleSvc* m_pScheduleSvc = nullptr;
  // Drawing: the composed images, the busy items of the last paint and
  // each busy item's frame counter.
  std::unique_ptr<wxImageList> m_pImages;
  std::map<std::string, int> m_mapImages;
  std::set<void*> m_setBusy;
  std::map<void*, uint32_t> m_mapBusyFrame;
  wxTimer m_timerBusy;
  // The item tooltip: a window of the tree's, the item it shows for.
  wxPopupWindow* m_pTip = nullptr;
  wxStaticText* m_pTipText = nullptr;
  wxTreeItemId m_hTipItem;
  wxTimer m_timerTip;
  wxTreeItemId m_hMiddleItem;
  // Set while the Enter key is handled: its activation opens the item.
  bool m_bKeyActivate = false;
  // The positions RebuildFolder sorts by.
  std::map<const NODE*, size_t> m_mapOrder;
  bool m_bTransientSel = false;
  // A right button went down on an item and its menu is still to open.
  bool m_bItemMenuPending = false;
  wxTreeItemId m_hSavedItem;
  std::string m_strStatus;
  CQVMsgRouter m_msgs{this};
  // The rows of the root being loaded, by parent and predecessor.
  struct LoadState;
  LoadState* m_pLoad = nullptr;
};
