/*
 * Keeps a tree control of a workspace, its comparison roots and the items below them in step with
 * stored node rows and with lists whose objects are filled in at run time. Opening a root runs
 * OpenCmpRoot, LoadItemChildren and LoadItem over rows indexed by parent and predecessor, with the
 * state of the running load in m_pLoad. InsertItem pairs a tree item with one counted use of a
 * node, and DeleteItem gives that use back. Worker messages arrive through OnMessage and are
 * handled here, with senders that wait released through an acknowledgement. Changes to stored
 * items go through m_pStore, and SaveCmpRootState writes expand flags and selection back as one
 * unit.
 */
#include "tlymmn/tree/treectrlostrel.h"

#include <wx/evtloop.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <set>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "platform/waitable.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tree/cmproottreestore.h"
#include "tlymmn/tree/treestore.h"
#include "tlymmn/tree/treevirtual.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/ostrelworkspace.h"
#include "tlymrdo/tables/ostrelnode.h"

namespace {
using Row = CDOstrelNode::tagBUF;

// Gives back one use of a node. While the application facade exists the count is its business;
// without it the node is deleted here when the count drops out, so a caller must not touch the
// pointer afterwards unless it knows of another use.
void ReleaseUse(NODE* node) {
  if (!node) return;
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->ReleaseNode(node);
  else if (node->DecrementRef()) delete node;
}

// The Open command, the default command of a compared item.
constexpr uint32_t CMD_FILE_OPEN = 57601;

// A column's buffer holds no meaningful value when its indicator says null, so the indicator is
// tested before the text is read. A null and an empty text both come out empty; callers that must
// tell them apart test the indicator themselves.
std::string Text(SQLLEN ind, const char* value) { return ind == SQL_NULL_DATA ? std::string() : std::string(value); }
// Null becomes -1, the mark for "none" that parent numbers, predecessors and object ids share
// here. A first child stored with a null predecessor is therefore indexed under -1, which is where
// LoadItemChildren starts its chain.
int32_t IntOr(SQLLEN ind, int32_t value) { return ind == SQL_NULL_DATA ? -1 : value; }

// The stored pair of an object list's "New 1" (folder 0) or "New 2" folder:
// each side whose result set is an object pattern names the folder's result
// set of that side, and the pair's comparison counts only when both do.
tagVirtualFolderInfo NewFolderInfo(const CDOstrelNode::tagBUF& r, int folder) {
  tagVirtualFolderInfo info;
  // A null indicator counts as no pattern, so the flag's value is looked at for non-null columns
  // alone.
  const bool pattern[2] = {r.ind_object_pattern_ind != SQL_NULL_DATA && r.object_pattern_ind == 1,
                           r.ind_object_pattern_ind_other != SQL_NULL_DATA && r.object_pattern_ind_other == 1};
  if (pattern[0])
    info.m_nRsOid[0] = folder ? IntOr(r.ind_new_2_rs_oid, r.new_2_rs_oid) : IntOr(r.ind_new_1_rs_oid, r.new_1_rs_oid);
  if (pattern[1])
    info.m_nRsOid[1] = folder ? IntOr(r.ind_new_2_rs_oid_other, r.new_2_rs_oid_other)
                              : IntOr(r.ind_new_1_rs_oid_other, r.new_1_rs_oid_other);
  // With 12 on the first side and a null column on the second, the ids are 12 and -1: the test
  // fails and the comparison id is left as it was, since a pair with one side has nothing stored
  // to compare.
  if (info.m_nRsOid[0] >= 0 && info.m_nRsOid[1] >= 0)
    info.m_nCmprsnOid =
        folder ? IntOr(r.ind_new_2_cmprsn_oid, r.new_2_cmprsn_oid) : IntOr(r.ind_new_1_cmprsn_oid, r.new_1_cmprsn_oid);
  return info;
}
}  // namespace

// ---- the list handed to a worker

void CTreeNodeList::Assign(const std::vector<NODE*>& nodes) {
  // The uses taken earlier are given back before the new ones are taken, and this also empties
  // m_nodes. The argument must therefore not be the list's own vector, and its nodes must be held
  // by someone else until Acquire has run.
  ReleaseTaken();
  m_nodes = nodes;
  for (NODE* n : m_nodes) n->Acquire();
  m_bTaken = true;
}

// The flag tells whether the nodes in the list carry a use of their own. A list filled without
// Assign has pointers that are merely dropped, because releasing them would take away a use that
// belongs to somebody else.
void CTreeNodeList::ReleaseTaken() {
  if (m_bTaken)
    for (NODE* n : m_nodes) ReleaseUse(n);
  m_bTaken = false;
  m_nodes.clear();
}

// ---- rows of the root being loaded

namespace {
// The rows not loaded whose parent is not among them, then, for rows that
// lead up to one another in a loop, the first of each loop: below these the
// rest keep their own subtrees.
std::vector<Row*> OrphanTops(const std::vector<Row*>& order, const std::set<const Row*>& loaded) {
  std::map<int32_t, Row*> left;
  for (Row* r : order)
    if (!loaded.count(r)) left.emplace(r->node_no, r);
  std::vector<Row*> tops;
  std::set<int32_t> reached;
  // Marks a top and everything below it by walking parent numbers with an explicit stack. A number
  // enters the set before it is put on the stack, so rows that form a loop are visited once and
  // the walk ends.
  auto reach = [&](Row* top) {
    std::vector<int32_t> todo = {top->node_no};
    reached.insert(top->node_no);
    while (!todo.empty()) {
      int32_t no = todo.back();
      todo.pop_back();
      for (auto& [child, row] : left)
        if (!reached.count(child) && IntOr(row->ind_parent_node_no, row->parent_node_no) == no) {
          reached.insert(child);
          todo.push_back(child);
        }
    }
  };
  // A row whose parent is loaded, or has no row at all, starts a subtree of its own. If row 5 was
  // loaded and rows 8 and 9 name 5 and 8 as parents, 8 becomes a top and 9 is reached through it.
  for (Row* r : order)
    if (left.count(r->node_no) && !left.count(IntOr(r->ind_parent_node_no, r->parent_node_no))) {
      tops.push_back(r);
      reach(r);
    }
  // What is still unreached hangs in a loop. If 7 names 8 as its parent and 8 names 7, neither
  // passed the first test; the one that comes first in buffer order becomes the top and reaching
  // from it covers the other. This pass must come second, or rows below a proper top could be
  // taken for tops themselves.
  for (Row* r : order)
    if (left.count(r->node_no) && !reached.count(r->node_no)) {
      tops.push_back(r);
      reach(r);
    }
  return tops;
}
}  // namespace

// The working data of one load. It lives on the stack of the method that runs the load, with
// m_pLoad pointing at it, and its row pointers lead into a row buffer that must outlive the load.
struct CTreeCtrlOstrel::LoadState {
  // Every row not loaded yet, by parent number and predecessor (-1: first).
  std::map<int32_t, std::map<int32_t, Row*>> byParent;
  // Rows are known by address, not by number. It ends chains that come back to a row already
  // shown, and it tells OrphanTops which rows were left over.
  std::set<const Row*> loaded;
  // The top rows of what the chains from the root did not reach.
  std::vector<Row*> orphans;
  COstrelFcd* fcd = nullptr;
  NODE* root = nullptr;
  // Kept beyond the first indexing because LoadLostAndFound reads the rows again and must leave
  // out the same bookmark.
  int32_t homeNo = -1;
  // The stored selection of an object below a list: the list's number and
  // the names down to the object (-1 and none: not restored so).
  int32_t selParent = -1;
  std::vector<std::string> selNames;
};

// Wires the worker messages, the control's events and three timers to their handlers. The timers
// share one event type and are told apart by their id, so each binding names its own.
CTreeCtrlOstrel::CTreeCtrlOstrel(wxWindow* parent, wxWindowID id)
    : CTreeCtrlOstrelAnc(parent, id, wxDefaultPosition, wxDefaultSize,
                         wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_LINES_AT_ROOT),
      m_clipboard(this) {
  // Roots opened by the comparison root facade, unless told otherwise.
  static COstrelCmpRootTreeStore s_store;
  // One store object serves each tree built this way and lives until the program ends, so the tree
  // holds a plain pointer and does not delete it.
  m_pStore = &s_store;
  m_msgs.Bind(this, &CTreeCtrlOstrel::OnPopulateVirtualContent);
  m_msgs.Bind(this, &CTreeCtrlOstrel::OnLoadCmpRootMsg);
  m_msgs.Bind(this, &CTreeCtrlOstrel::OnClearVirtualMsg);
  m_msgs.Bind(this, &CTreeCtrlOstrel::OnClearPlaceHolderItem);
  m_msgs.Bind(this, &CTreeCtrlOstrel::OnGetChildren);
  Bind(wxEVT_TREE_ITEM_EXPANDING, &CTreeCtrlOstrel::OnItemExpanding, this);
  Bind(wxEVT_TREE_ITEM_EXPANDED, &CTreeCtrlOstrel::OnItemExpanded, this);
  Bind(wxEVT_TREE_ITEM_COLLAPSED, &CTreeCtrlOstrel::OnItemCollapsed, this);
  Bind(wxEVT_TREE_SEL_CHANGING, &CTreeCtrlOstrel::OnSelChanging, this);
  Bind(wxEVT_TREE_ITEM_GETTOOLTIP, &CTreeCtrlOstrel::OnGetToolTip, this);
  Bind(wxEVT_MOTION, &CTreeCtrlOstrel::OnToolTipMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, &CTreeCtrlOstrel::OnToolTipLeave, this);
  m_timerTip.SetOwner(this, TIMER_TIP);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { HideItemToolTip(); }, TIMER_TIP);
  Bind(wxEVT_TREE_ITEM_ACTIVATED, &CTreeCtrlOstrel::OnItemActivated, this);
  Bind(wxEVT_MIDDLE_DOWN, &CTreeCtrlOstrel::OnMiddleDown, this);
  // A quick second press comes as a double click.
  Bind(wxEVT_MIDDLE_DCLICK, &CTreeCtrlOstrel::OnMiddleDown, this);
  Bind(wxEVT_MIDDLE_UP, &CTreeCtrlOstrel::OnMiddleUp, this);
  Bind(wxEVT_PAINT, &CTreeCtrlOstrel::OnPaint, this);
  Bind(wxEVT_DPI_CHANGED, &CTreeCtrlOstrel::OnDpiChanged, this);
  m_timerBusy.SetOwner(this, TIMER_BUSY);
  Bind(wxEVT_TIMER, &CTreeCtrlOstrel::OnBusyTimer, this, TIMER_BUSY);
  Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CTreeCtrlOstrel::OnBeginLabelEdit, this);
  Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &CTreeCtrlOstrel::OnItemRightClick, this);
  Bind(wxEVT_CONTEXT_MENU, &CTreeCtrlOstrel::OnContextMenu, this);
  Bind(wxEVT_TREE_ITEM_MENU, &CTreeCtrlOstrel::OnItemMenu, this);
  Bind(wxEVT_TREE_END_LABEL_EDIT, &CTreeCtrlOstrel::OnEndLabelEdit, this);
  Bind(wxEVT_TREE_BEGIN_DRAG, &CTreeCtrlOstrel::OnTreeBeginDrag, this);
  Bind(wxEVT_TREE_BEGIN_RDRAG, &CTreeCtrlOstrel::OnTreeBeginDrag, this);
  for (auto type : {wxEVT_MOTION, wxEVT_LEFT_UP, wxEVT_RIGHT_UP})
    Bind(type, &CTreeCtrlOstrel::OnDragMouse, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CTreeCtrlOstrel::OnDragCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &CTreeCtrlOstrel::OnKeyDown, this);
  Bind(wxEVT_MENU, &CTreeCtrlOstrel::OnMenuEvent, this);
  Bind(wxEVT_UPDATE_UI, &CTreeCtrlOstrel::OnUpdateUIEvent, this);
  m_timerDrag.SetOwner(this, TIMER_DRAG);
  Bind(wxEVT_TIMER, &CTreeCtrlOstrel::OnDragTimer, this, TIMER_DRAG);
  ResetImages();
  // Drags of the main window find the tree among the facade's targets.
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->RegisterDropTarget(this);
}

CTreeCtrlOstrel::~CTreeCtrlOstrel() {
  // Timers and the drop target registration go first, so that neither leads back into a tree that
  // is being taken apart. The clipboard is emptied before the nodes it may refer to are released.
  m_timerBusy.Stop();
  m_timerTip.Stop();
  m_timerDrag.Stop();
  m_drag.Clear();
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->RevokdeDropTarget(this);
  // Every node gives back the item's use; nothing is closed.
  m_clipboard.Clear();
  wxTreeItemId root = GetRootItem();
  if (root.IsOk()) {
    std::vector<NODE*> removed, closed;
    // The items are deleted by hand because the tree's own cleanup frees the item data but does
    // not give back the nodes' uses. Flags of 0 mean that no node is passed to the close callback.
    DeleteItem(root, removed, closed, 0);
  }
}

// ---- building

wxTreeItemId CTreeCtrlOstrel::InsertItem(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node,
                                         NodeSet* set, bool restoreExpand) {
  // One use of this node belongs to the item from here on. It is given back by ReleaseItemNode
  // when the item is deleted, or below when the insertion fails.
  NODE* own = nullptr;
  if (COstrelAppFcd::Exists()) {
    own = COstrelAppFcd::Get()->AcquireNode(node, set);
  } else {
    // The item's node is its own, as the application facade makes it: the
    // node it is made from may be a caller's passing copy.
    own = new NODE(node);
    // The copy may have brought along the count, the item handle and the source link of the node
    // it was made from. All three are reset so that it begins with the single use of its own item.
    own->ExchangeRef(1);
    own->SetHandleItem(nullptr);
    own->SetSrcNode(nullptr);
  }
  own->SetName();
  if (own->GetImageID() == static_cast<uint32_t>(-1)) own->SetImageID();
  // Unnamed nodes and object lists (whose text shows their activity) are
  // asked for their text whenever they are drawn.
  auto* data = new CNodeItemData(own);
  data->m_bTextCallback = own->GetName().empty() ||
                          (own->GetFcd() && !own->IsMissingSide(0) && !own->IsMissingSide(1) &&
                           own->GetRsType(0).IsVirtualChildren() && !own->IsVirtualFolder());
  // The text is worked out after SetName, since it may depend on the name built there. Items with
  // the callback flag get their activity shown from the start as well.
  std::string text;
  own->GetDisplayName(text, data->m_bTextCallback ? NODE::DN_ACTIVITY : 0);
  // The picture from the start; paints keep it current.
  const int image = ImageOf(own, 0);
  wxTreeItemId item;
  // The position follows from the two handles: no parent makes the tree's root, no predecessor
  // appends, ITEM_FIRST puts the item in front, and anything else inserts behind the given
  // sibling.
  if (!parent.IsOk())
    item = AddRoot(wxString::FromUTF8(text), image, -1, data);
  else if (!after.IsOk())
    item = CTreeCtrlOstrelAnc::AppendItem(parent, wxString::FromUTF8(text), image, -1, data);
  else if (after == ITEM_FIRST)
    item = PrependItem(parent, wxString::FromUTF8(text), image, -1, data);
  else
    item = CTreeCtrlOstrelAnc::InsertItem(parent, after, wxString::FromUTF8(text), image, -1, data);
  if (!item.IsOk()) {
    // No item took over the data, so it is deleted here. Deleting it does not release the node,
    // which is why the use is given back separately.
    delete data;
    ReleaseUse(own);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to insert tree item", "Workspace", 0, "InsertItem");
    return item;
  }
  // The handle must be in the node before a fill is requested below, because the handler that
  // receives the content starts from the node and looks up its item.
  SetNodeHandle(item);
  own->SetParentNode(parent.IsOk() ? GetNode(parent) : nullptr);
  // The node keeps its stored expand flag; stored expanded items open once
  // their children are in (LoadItem).
  own->SetExpanded(node.IsExpanded());
  if (own->HasVirtualChildren() && !own->IsVirtualFolder()) {
    // The placeholder gives a list an expand button before its objects are known.
    // OnPopulateVirtualContent removes it once the content is in.
    AddInfoNode(item, NODETYPE::DUMMY);
    if (restoreExpand && own->IsExpanded() && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->PopulateVirtual(own, 1);
  }
  return item;
}

NODE* CTreeCtrlOstrel::AddWorkSpace(const NODE& node) {
  wxTreeItemId item = InsertItem(wxTreeItemId(), wxTreeItemId(), node);
  if (!item.IsOk()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to add workspace", "Load Workspace", 0,
                                 "CTreeCtrlOstrel::AddWorkSpace");
    return nullptr;
  }
  return GetNode(item);
}

// Comparisons hang directly below the workspace item, so AddWorkSpace has to come first; without a
// root item this reports an error and returns null.
NODE* CTreeCtrlOstrel::AddComparison(const NODE& node) {
  wxTreeItemId ws = GetRootItem();
  wxTreeItemId item = ws.IsOk() ? InsertItem(ws, wxTreeItemId(), node) : wxTreeItemId();
  if (!item.IsOk()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to add new comparison to tree", "Add Comparison Root", 0,
                                 "AddComparison");
    return nullptr;
  }
  // A closed root shows an expand button: expanding it opens the root.
  AddInfoNode(item, NODETYPE::DUMMY);
  Expand(ws);
  RefreshItem(item);
  return GetNode(item);
}

void CTreeCtrlOstrel::RefreshItem(const wxTreeItemId& item) {
  wxRect rc;
  // An item that is scrolled out of view or hidden below a collapsed parent has no rectangle, and
  // then nothing is repainted.
  if (item.IsOk() && GetBoundingRect(item, rc)) RefreshRect(rc);
}

wxTreeItemId CTreeCtrlOstrel::AddInfoNode(const wxTreeItemId& parent, const NODETYPE& kind) {
  NODE info(kind);
  // Info nodes carry -1, the number that also stands for "no predecessor". An info item that
  // happens to be the last child is therefore read as "insert first" when its number is used as a
  // position.
  info.SetNodeNoField(-1);
  info.SetNodeName(kind.GetLabel());
  // Drawn with the busy animation.
  info.SetImageID();
  NODE* own = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->AcquireNode(info, nullptr) : new NODE(info);
  if (!COstrelAppFcd::Exists()) own->ExchangeRef(1);
  // Placed in front of the other children, which callers rely on: ClearPlaceHolderItem, HasChild
  // and the expanding handler look at the first child alone.
  wxTreeItemId item =
      PrependItem(parent, wxString::FromUTF8(kind.GetLabel()), ImageOf(own, 0), -1, new CNodeItemData(own));
  if (!item.IsOk()) {
    ReleaseUse(own);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to insert tree item", "Add Info Item", 0, "AddInfoNode");
    return item;
  }
  SetNodeHandle(item);
  own->SetParentNode(GetNode(parent));
  return item;
}

wxTreeItemId CTreeCtrlOstrel::InsertVirtualNewFolder(const wxTreeItemId& parent, int side, NodeSet* set) {
  NODE* list = GetNode(parent);
  if (!list) return wxTreeItemId();
  NODE folder(list->GetNodeType());
  // Items without a row of their own carry -2, which sets them apart from the -1 of info nodes.
  folder.SetNodeNoField(-2);
  folder.SetVirtual(true);
  folder.SetVirtualFolderIndex(side);
  folder.SetNodeName(side == 0 ? "New 1" : "New 2");
  // The folder's objects are compared as the stored pair of new result sets
  // the list keeps for that side.
  const tagVirtualFolderInfo& info = list->GetVirtualFolderInfo(side);
  for (int s = 0; s < 2; ++s) {
    folder.SetRsType(s, list->GetRsType(s));
    folder.SetRsOid(s, info.m_nRsOid[s]);
  }
  folder.SetCmprsnOid(info.m_nCmprsnOid);
  // The folder counts as filled from the start, because its objects arrive together with those of
  // the list and are not requested for the folder.
  folder.SetVirtualChildrenPopulated(true);
  if (list->GetFcd()) folder.AcquireFcd(list->GetFcd());
  wxTreeItemId item = InsertItem(parent, GetLastChild(parent), folder, set);
  // The local node borrowed the facade just for the insertion and gives it back here; the inserted
  // item has a node of its own.
  folder.ReleaseFcd();
  if (NODE* own = GetNode(item)) own->SetHasVirtualChildren(true);
  return item;
}

// ---- stored insertions

bool CTreeCtrlOstrel::GetInsertInfo(const wxTreeItemId& parent, const wxTreeItemId& after, COstrelFcd*& fcd,
                                    int32_t& parentNo, int32_t& afterNo) const {
  NODE* p = GetNode(parent);
  if (!p) return false;
  fcd = p->GetFcd();
  parentNo = p->GetNodeNo();
  // The predecessor -1 means "first child". It stands for ITEM_FIRST and for a parent without
  // children alike; a missing handle means behind the last child, so with children 4 and 6 it
  // yields 6.
  afterNo = -1;
  if (after == ITEM_FIRST) return true;
  wxTreeItemId prev = after.IsOk() ? after : GetLastChild(parent);
  if (!prev.IsOk()) return true;
  NODE* a = GetNode(prev);
  if (!a) return false;
  afterNo = a->GetNodeNo();
  return true;
}

namespace {
// The comparison root a node of the facade hangs below.
NODE* RootOf(NODE* node) { return node ? const_cast<NODE*>(node->GetParentCmpRoot()) : nullptr; }
}  // namespace

wxTreeItemId CTreeCtrlOstrel::InsertObject(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node,
                                           NodeSet* set) {
  NODE* p = GetNode(parent);
  if (!p) return wxTreeItemId();
  // Works on a copy, so the caller's node keeps its type, number and facade. The copy borrows the
  // parent's facade if it has none, and each way out after this point has to release it.
  NODE copy(node);
  copy.SetNodeType(NODETYPE::RESULTSET);
  if (!copy.GetFcd() && p->GetFcd()) copy.AcquireFcd(p->GetFcd());
  const bool stored = !copy.IsVirtual();
  if (stored) {
    COstrelFcd* fcd = nullptr;
    int32_t parentNo = -1, afterNo = -1;
    // The row is stored before the item is shown, since the store works on the copy that
    // InsertItem then uses. A negative result means that nothing was stored and no item is made.
    if (!m_pStore || !GetInsertInfo(parent, after, fcd, parentNo, afterNo) ||
        m_pStore->InsertObject(RootOf(p), copy, parentNo, afterNo) < 0) {
      if (m_pStore) m_pStore->EndInsert(false);
      copy.ReleaseFcd();
      return wxTreeItemId();
    }
  } else {
    // An object of a list has no row: it skips the store and takes the number shared by virtual
    // items.
    copy.SetNodeNoField(-2);
  }
  wxTreeItemId item = InsertItem(parent, after, copy, set);
  copy.ReleaseFcd();
  // The store learns whether the item really came into being, so a row whose item failed is
  // reported as unsuccessful instead of being kept silently.
  if (stored) m_pStore->EndInsert(item.IsOk());
  if (item.IsOk() && IsExpanded(parent)) Refresh();
  return item;
}

// Unlike InsertObject this has no virtual case: a query is stored each time. The parent, the store
// and the position are checked before the copy borrows a facade, so the early return has nothing
// to release.
wxTreeItemId CTreeCtrlOstrel::InsertQuery(const wxTreeItemId& parent, const wxTreeItemId& after, const NODE& node) {
  NODE* p = GetNode(parent);
  COstrelFcd* fcd = nullptr;
  int32_t parentNo = -1, afterNo = -1;
  if (!p || !m_pStore || !GetInsertInfo(parent, after, fcd, parentNo, afterNo)) return wxTreeItemId();
  NODE copy(node);
  copy.SetNodeType(NODETYPE::RESULTSET);
  if (!copy.GetFcd() && p->GetFcd()) copy.AcquireFcd(p->GetFcd());
  wxTreeItemId item;
  if (m_pStore->InsertQuery(RootOf(p), copy, parentNo, afterNo) >= 0) item = InsertItem(parent, after, copy);
  // Called for both outcomes. If the store refused the query, the item is still invalid and the
  // insertion ends as failed.
  m_pStore->EndInsert(item.IsOk());
  copy.ReleaseFcd();
  return item;
}

NODE* CTreeCtrlOstrel::InsertObjectNode(void* parent, void* after, const NODE& node, NodeSet* set) {
  return GetNode(InsertObject(wxTreeItemId(parent), wxTreeItemId(after), node, set));
}

// ---- loading a root's stored tree

namespace {
// Indexes the rows of a root by parent and predecessor, leaving out the
// home bookmark and the root's own row (handed back): the indexed rows in
// buffer order.
std::vector<Row*> IndexRows(CDOstrelNode* rows, int32_t rootNo, int32_t homeNo,
                            std::map<int32_t, std::map<int32_t, Row*>>& byParent, Row*& rootRow) {
  std::vector<Row*> order;
  rootRow = nullptr;
  for (uint64_t i = 0; rows && i < rows->RowCount(); ++i) {
    Row* r = rows->GetRow(i);
    if (!r || r->ind_node_no == SQL_NULL_DATA || r->node_no == homeNo) continue;
    if (r->node_no == rootNo) {
      rootRow = r;
      continue;
    }
    order.push_back(r);
    // If two rows claim the same parent and predecessor, emplace keeps the first. With rows 5 and
    // 6 both first below 1, row 5 is indexed; row 6 is still in the returned order, is not loaded,
    // and so turns up among the orphans.
    byParent[IntOr(r->ind_parent_node_no, r->parent_node_no)].emplace(IntOr(r->ind_prev_node_no, r->prev_node_no), r);
  }
  return order;
}
}  // namespace

int32_t CTreeCtrlOstrel::OpenCmpRoot(NODE* root, bool restore) {
  wxTreeItemId rootItem = ItemOf(root);
  if (!root || !rootItem.IsOk() || !m_pStore) return -1;
  // The selection moves up to the root before the children go, and the old items are removed
  // before new rows are read, so opening a root that is already open does not double its items.
  PrepareForCmpRootClose(root, root->GetFcd());
  CloseCmpRoot(root);
  wxBusyCursor wait;
  std::string link;
  root->GetNameAsLink(link, nullptr);
  m_strStatus = QVFormatMessage("Loading %1!s! items", {link});
  CQVMsg::Get().LogStatus(m_strStatus.c_str());
  // The line is drawn before the load keeps this thread: only what the
  // windows must paint is handled meanwhile, no input.
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);

  int32_t rootNo = -1, homeNo = -1, selectedNo = -1;
  CDOstrelNode* rows = m_pStore->GetNodeRows(root, rootNo, homeNo, selectedNo);
  LoadState state;
  state.fcd = root->GetFcd();
  state.root = root;
  state.homeNo = homeNo;
  Row* rootRow = nullptr;
  const std::vector<Row*> order = IndexRows(rows, rootNo, homeNo, state.byParent, rootRow);
  // Without its own row the root cannot be loaded. It stays closed with the placeholder from
  // CloseCmpRoot, so it can be expanded again later. This return lies before Freeze and before
  // m_pLoad is set, so neither needs undoing.
  if (!rootRow) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "No root node row was found when attempting to load comparison tree",
                                 "Load Tree", 0, "OpenCmpRoot");
    root->ClearActiveType();
    m_strStatus.clear();
    CQVMsg::Get().ClearLogEntry();
    return -1;
  }
  root->SetNodeNoField(rootRow->node_no);
  for (int side = 0; side < 2; ++side) {
    const char* type = side ? rootRow->rs_type_cd_other : rootRow->rs_type_cd;
    SQLLEN ind = side ? rootRow->ind_rs_type_cd_other : rootRow->ind_rs_type_cd;
    if (ind != SQL_NULL_DATA) root->SetRsType(side, RSTYPE::GetFromCD(type));
  }
  if (rootRow->ind_rs_oid != SQL_NULL_DATA) root->SetRsOid(0, rootRow->rs_oid);
  if (rootRow->ind_rs_oid_other != SQL_NULL_DATA) root->SetRsOid(1, rootRow->rs_oid_other);
  if (rootRow->ind_cmprsn_oid != SQL_NULL_DATA) root->SetCmprsnOid(rootRow->cmprsn_oid);
  // A selected object of a list was stored by its path: the list selects it
  // again once its objects are in.
  if (restore && selectedNo < 0 && !m_bTransientSel) m_pStore->GetSelectedNode(root, state.selParent, state.selNames);

  Freeze();
  // Loading an item may let the toolkit deliver events, among them the load
  // of another root: that load puts back the state of this one when it ends.
  LoadState* outer = m_pLoad;
  m_pLoad = &state;
  int32_t rc = LoadItemChildren(rootItem, rootNo, restore);
  // Rows with no chain of parents up to the root: the top row of each such
  // subtree goes below a "Lost & found" folder, its own subtree with it.
  state.orphans = OrphanTops(order, state.loaded);
  // Done for a load that ran through. After a failed insertion the unread rows are merely not
  // reached yet, and moving them would change the repository for rows that are in good order.
  if (rc >= 0 && !state.orphans.empty()) LoadLostAndFound(root, restore);
  m_pLoad = outer;
  root->ClearActiveType();
  // The placeholder must be gone before the root is expanded below. While it is the first child,
  // OnItemExpanding can take the expansion as a request to open the root and veto it.
  ClearPlaceHolderItem(root);
  // Expanded as the user left it, or as the user asked while it opened.
  const int32_t ws = GetWorkSpaceIndex();
  if (ws >= 0 && COstrelWorkSpace::Get().GetExpand(uint32_t(ws), root->GetWorkSpaceEntry())) Expand(rootItem);
  if (restore && selectedNo >= 0 && !m_bTransientSel) {
    // The search begins at this root's item, so an equal number below another root is not picked
    // up.
    wxTreeItemId sel = GetHandle(rootItem, selectedNo);
    if (sel.IsOk()) {
      SelectItem(sel);
      EnsureVisible(sel);
    }
  }
  Thaw();
  Refresh();
  return rc < 0 ? -1 : 0;
}

void CTreeCtrlOstrel::LoadLostAndFound(NODE* root, bool restore) {
  const std::vector<Row*>& orphans = m_pLoad->orphans;
  const wxTreeItemId rootItem = ItemOf(root);
  const int32_t rootNo = root->GetNodeNo();
  // If no row could be loaded, the last child is the placeholder. Its number is -1, which asks for
  // the folder to be stored as the first child.
  wxTreeItemId last = GetLastChild(rootItem);
  int32_t rsOid[2] = {-1, -1};
  int32_t folderNo = m_pStore->AddFolder(root, LOST_AND_FOUND, rootNo, last.IsOk() ? GetNodeNo(last) : -1, rsOid);
  // Without a stored folder nothing is moved; the rows stay as they are and are simply not shown.
  if (folderNo < 0) return;
  NODE folder(NODETYPE::COMPARISON_FOLDER);
  folder.SetNodeNoField(folderNo);
  folder.SetParentNodeNo(rootNo);
  folder.SetNodeName(LOST_AND_FOUND);
  for (int s : {0, 1}) {
    folder.SetRsType(s, RSTYPE::FOLDER);
    folder.SetRsOid(s, rsOid[s]);
  }
  if (m_pLoad->fcd) folder.AcquireFcd(m_pLoad->fcd);
  wxTreeItemId folderItem = InsertItem(rootItem, wxTreeItemId(), folder);
  folder.ReleaseFcd();
  if (!folderItem.IsOk()) return;
  // Each goes first in turn: moved last to first they keep their order.
  for (auto it = orphans.rbegin(); it != orphans.rend(); ++it) m_pStore->MoveNode(root, (*it)->node_no, folderNo, -1);
  // The folder shows what the repository holds after the moves, read again
  // into a map of its own; a store that cannot read them again shows the
  // rows as they were moved.
  if (std::unique_ptr<CDOstrelNode> fresh = m_pStore->RetrieveNodeRows(root)) {
    // The second reading needs a state of its own because its rows are other objects: the first
    // state's index and loaded set refer to the old buffer. The stored selection is copied over,
    // since it may belong to a list that ended up below the folder.
    LoadState again;
    again.fcd = m_pLoad->fcd;
    again.root = root;
    again.selParent = m_pLoad->selParent;
    again.selNames = m_pLoad->selNames;
    Row* rootRow = nullptr;
    IndexRows(fresh.get(), rootNo, m_pLoad->homeNo, again.byParent, rootRow);
    LoadState* first = m_pLoad;
    m_pLoad = &again;
    LoadItemChildren(folderItem, folderNo, restore);
    m_pLoad = first;
  } else {
    int32_t prev = -1;
    for (Row* r : orphans) {
      // Each row is taken out of its old place in the index before it is filed under the folder,
      // so it can be found under one parent only.
      auto& siblings = m_pLoad->byParent[IntOr(r->ind_parent_node_no, r->parent_node_no)];
      for (auto s = siblings.begin(); s != siblings.end(); ++s)
        if (s->second == r) {
          siblings.erase(s);
          break;
        }
      // Rewrites the rows as one chain below the folder. For orphans 7 and 9, row 7 gets no
      // predecessor and row 9 gets 7, the same order that the moves gave them in the store.
      r->ind_parent_node_no = 0;
      r->parent_node_no = folderNo;
      r->ind_prev_node_no = prev == -1 ? SQL_NULL_DATA : 0;
      r->prev_node_no = prev;
      m_pLoad->byParent[folderNo].emplace(prev, r);
      prev = r->node_no;
    }
    LoadItemChildren(folderItem, folderNo, restore);
  }
  Expand(folderItem);
}

int32_t CTreeCtrlOstrel::LoadItemChildren(const wxTreeItemId& parent, int32_t parentNo, bool restore) {
  // No entry means that the item has no stored children, which counts as success.
  auto found = m_pLoad->byParent.find(parentNo);
  if (found == m_pLoad->byParent.end()) return 0;
  // A reference into the map stays valid while deeper levels are loaded, since inserting into a
  // std::map does not move its other elements.
  auto& siblings = found->second;
  // A chain that breaks or loops ends where it does.
  for (int32_t prev = -1;;) {
    // Follows the predecessors: with row 5 stored behind -1 and row 6 behind 5, the lookups are
    // -1, 5 and 6, and the last finds nothing. The buffer order of the rows plays no part.
    auto it = siblings.find(prev);
    if (it == siblings.end() || m_pLoad->loaded.count(it->second)) return 0;
    Row* r = it->second;
    if (!LoadItem(parent, r, restore).IsOk()) return -1;
    prev = r->node_no;
  }
}

wxTreeItemId CTreeCtrlOstrel::LoadItem(const wxTreeItemId& parent, const void* data, bool restore) {
  const Row* r = static_cast<const Row*>(data);
  // Marked before anything else happens, so a row that turns up again further down its own subtree
  // ends that chain instead of recursing without end.
  m_pLoad->loaded.insert(r);
  NODE node(NODETYPE::GetFromCD(r->node_type_cd));
  if (r->ind_rs_type_cd != SQL_NULL_DATA) node.SetRsType(0, RSTYPE::GetFromCD(r->rs_type_cd));
  if (r->ind_rs_type_cd_other != SQL_NULL_DATA) node.SetRsType(1, RSTYPE::GetFromCD(r->rs_type_cd_other));
  node.SetNodeNoField(r->node_no);
  node.SetParentNodeNo(IntOr(r->ind_parent_node_no, r->parent_node_no));
  node.SetCmprsnOid(IntOr(r->ind_cmprsn_oid, r->cmprsn_oid));
  node.SetRsOid(0, IntOr(r->ind_rs_oid, r->rs_oid));
  node.SetRsOid(1, IntOr(r->ind_rs_oid_other, r->rs_oid_other));
  node.SetWclOid(0, IntOr(r->ind_wcl_oid, r->wcl_oid));
  node.SetWclOid(1, IntOr(r->ind_wcl_oid_other, r->wcl_oid_other));
  // For objects, queries and data items missing on both sides the stored node name is left unread.
  // The test needs the types and ids, so it has to follow the lines that set them.
  bool calculated = node.GetRsType(0).IsObject() || node.GetRsType(1).IsObject() || node.IsQueryNode() ||
                    (node.IsDataItem() && node.IsMissingSide(0) && node.IsMissingSide(1));
  if (!calculated) node.SetNodeName(Text(r->ind_node_name, r->node_name));
  for (int side = 0; side < 2; ++side) {
    const bool o = side == 1;
    std::string query = o ? Text(r->ind_query_name_other, r->query_name_other) : Text(r->ind_query_name, r->query_name);
    std::string clause =
        o ? Text(r->ind_clause_name_other, r->clause_name_other) : Text(r->ind_clause_name, r->clause_name);
    bool hasQuery = o ? r->ind_query_name_other != SQL_NULL_DATA : r->ind_query_name != SQL_NULL_DATA;
    // A query name wins, even an empty one, as long as its column is not null. Otherwise the
    // clause name is used if the side has a clause id, and a side with neither gets an empty name.
    node.SetSideName(side, hasQuery ? query : (node.GetWclOid(side) != -1 ? clause : std::string()));
  }
  node.SetSchemObject(0, tagSchemObject(Text(r->ind_object_cat, r->object_cat), Text(r->ind_object_schem, r->object_schem),
                                        Text(r->ind_object_name, r->object_name), Text(r->ind_object_sig, r->object_sig)));
  node.SetSchemObject(1, tagSchemObject(Text(r->ind_object_cat_other, r->object_cat_other),
                                        Text(r->ind_object_schem_other, r->object_schem_other),
                                        Text(r->ind_object_name_other, r->object_name_other),
                                        Text(r->ind_object_sig_other, r->object_sig_other)));
  node.SetSubtype(0, Text(r->ind_object_subtype, r->object_subtype));
  node.SetSubtype(1, Text(r->ind_object_subtype_other, r->object_subtype_other));
  node.SetIgnoreMark(0, r->ind_object_ignore_ind != SQL_NULL_DATA && r->object_ignore_ind == 1);
  node.SetIgnoreMark(1, r->ind_object_ignore_ind_other != SQL_NULL_DATA && r->object_ignore_ind_other == 1);
  node.SetExpanded(r->ind_expand_ind != SQL_NULL_DATA && r->expand_ind == 1);
  for (int folder = 0; folder < 2; ++folder) node.SetVirtualFolderInfo(folder, NewFolderInfo(*r, folder));
  if (m_pLoad->fcd) node.AcquireFcd(m_pLoad->fcd);
  // The stored selection lies below this list: its object is selected again
  // once the list's objects are in (which an expanded list starts at once).
  if (node.IsVirtualChildrenParent() && restore && !m_bTransientSel && m_pLoad->selParent == r->node_no &&
      !m_pLoad->selNames.empty())
    node.GetVirtualPath().assign(1, m_pLoad->selNames.back());
  wxTreeItemId item = InsertItem(parent, wxTreeItemId(), node, nullptr, restore);
  node.ReleaseFcd();
  NODE* own = GetNode(item);
  if (!own) return item;
  // Objects of a list do not come from rows but from the fill requested in InsertItem or on
  // expanding. Other items load their rows here, and expand afterwards, because an item without
  // children has nothing to open.
  if (!own->IsVirtualChildrenParent()) {
    // An invalid item is how a failure further down travels up: LoadItemChildren turns it into -1
    // on each level until OpenCmpRoot sees it.
    if (LoadItemChildren(item, r->node_no, restore) < 0) return wxTreeItemId();
    if (restore && own->IsExpanded() && ItemHasChildren(item)) Expand(item);
  }
  return item;
}

void CTreeCtrlOstrel::PrepareForCmpRootClose(NODE* root, COstrelFcd* fcd) {
  NODE* sel = GetNode();
  // The facade tells whether the selection lies in the root that is about to lose its items. A
  // selection in another root, or on the root itself, is left alone.
  if (sel && sel != root && fcd && sel->GetFcd() == fcd) SelectItem(ItemOf(root));
}

// Empties the root's item without closing any node, since the flags are 0. The placeholder goes in
// before the collapse, so the item keeps its expand button and can be opened again.
void CTreeCtrlOstrel::CloseCmpRoot(NODE* root) {
  wxTreeItemId item = ItemOf(root);
  if (!root || !root->IsCmpRoot() || !item.IsOk()) return;
  m_clipboard.ReleaseFcd(root->GetFcd());
  std::vector<wxTreeItemId> children;
  CTreeCtrlOstrelAnc::GetChildren(item, children, false);
  std::vector<NODE*> removed, closed;
  for (const wxTreeItemId& c : children) DeleteItem(c, removed, closed, 0);
  AddInfoNode(item, NODETYPE::DUMMY);
  // This collapse is not the user's doing. The flag keeps OnItemCollapsed from storing it, so the
  // root is shown as the user left it when it is opened next.
  m_bClosingRoot = true;
  Collapse(item);
  m_bClosingRoot = false;
}

void CTreeCtrlOstrel::RememberRootExpand(const NODE* root, bool expanded) {
  if (const int32_t ws = GetWorkSpaceIndex(); ws >= 0)
    COstrelWorkSpace::Get().UpdateExpand(uint32_t(ws), root->GetWorkSpaceEntry(), expanded);
}

int32_t CTreeCtrlOstrel::GetWorkSpaceIndex() const {
  if (m_nWorkSpace >= 0) return m_nWorkSpace;
  if (!COstrelAppFcd::Exists()) return -1;
  // The facade reports "no workspace" as the largest unsigned value. It is turned into -1 here so
  // that callers can test for a negative index.
  const uint32_t ws = COstrelAppFcd::Get()->GetWorkSpace();
  return ws == static_cast<uint32_t>(-1) ? -1 : static_cast<int32_t>(ws);
}

void CTreeCtrlOstrel::ClearPlaceHolderItem(NODE* node) {
  wxTreeItemId item = ItemOf(node);
  if (!item.IsOk()) return;
  wxTreeItemIdValue cookie;
  wxTreeItemId first = GetFirstChild(item, cookie);
  NODE* n = GetNode(first);
  std::vector<NODE*> removed, closed;
  // Removes a DUMMY alone. Other info nodes, such as the busy one that OnClearVirtualContent puts
  // in, stay where they are.
  if (n && n->GetNodeType().Is(NODETYPE::DUMMY)) DeleteItem(first, removed, closed, 0);
}

void CTreeCtrlOstrel::ClearContents(const wxTreeItemId& item, std::vector<NODE*>& removed, std::vector<NODE*>& closed,
                                    uint32_t flags, const NODETYPE& info) {
  removed.clear();
  closed.clear();
  if (!item.IsOk()) return;
  // The info item is added before the old children are listed, so it appears in that list and has
  // to be spared by the comparison below. The item thus has a child throughout.
  wxTreeItemId keep = info.Is(NODETYPE::NONE) ? wxTreeItemId() : AddInfoNode(item, info);
  wxTreeItemId sel = GetSelection();
  if (sel.IsOk() && IsChildItem(item, sel)) Unselect();
  std::vector<wxTreeItemId> children;
  CTreeCtrlOstrelAnc::GetChildren(item, children, false);
  for (const wxTreeItemId& c : children)
    if (c != keep) DeleteItem(c, removed, closed, flags);
  RefreshItem(item);
}

void CTreeCtrlOstrel::CollectForDelete(const wxTreeItemId& item, std::vector<NODE*>& all, std::vector<NODE*>& close,
                                       uint32_t flags) const {
  NODE* n = GetNode(item);
  if (n) {
    // Parents enter the lists before their children. Nodes are gathered while the items still
    // exist, because the item data that leads to them is gone after Delete.
    all.push_back(n);
    // With DI_CLOSE a node is closed if it is a regular stored item, a virtual one that was
    // initialized, or a folder. Info nodes and untouched virtual objects have nothing open to
    // close.
    if ((flags & DI_CLOSE) && ((!n->IsInfoNode() && !n->IsVirtual()) || n->IsVirtualInitialized() || IsFolder(n)))
      close.push_back(n);
  }
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = GetFirstChild(item, cookie); c.IsOk(); c = GetNextChild(item, cookie))
    CollectForDelete(c, all, close, flags);
}

void CTreeCtrlOstrel::ReleaseItemNode(NODE* node, std::vector<NODE*>& removed, std::vector<NODE*>& closed,
                                      uint32_t flags) {
  // The extra use makes up for the release that follows, so a shared node comes out with its count
  // unchanged. A count of 2 goes to 3 and back to 2.
  if ((flags & DI_KEEP_SHARED) && node->GetRefCount() > 1) node->Acquire();
  if (node->GetRefCount() > 1) {
    // Someone else still holds the node, so its link to the deleted item must go before the item's
    // use is given back. Such nodes are reported in closed; those that lost their last use go to
    // removed and may no longer exist.
    node->SetHandleItem(nullptr);
    ReleaseUse(node);
    closed.push_back(node);
  } else {
    ReleaseUse(node);
    removed.push_back(node);
  }
}

bool CTreeCtrlOstrel::DeleteItem(const wxTreeItemId& item, std::vector<NODE*>& removed, std::vector<NODE*>& closed,
                                 uint32_t flags) {
  if (!item.IsOk()) return false;
  // The result vectors of the caller are appended to and not cleared, so a loop over several items
  // collects all of them.
  std::vector<NODE*> all, close;
  CollectForDelete(item, all, close, flags);
  // The callback runs while the items and nodes still exist, so it can work with both.
  if (m_fnCloseNodes && !close.empty()) m_fnCloseNodes(close);
  if (GetSelection().IsOk() && (GetSelection() == item || IsChildItem(item, GetSelection()))) Unselect();
  Delete(item);
  // The cut marks are dropped before the uses are given back, because the clipboard would
  // otherwise refer to nodes that may be deleted in the next step.
  m_clipboard.RemoveFromCut(all);
  for (NODE* n : all) ReleaseItemNode(n, removed, closed, flags);
  return true;
}

bool CTreeCtrlOstrel::DeleteItem(const std::vector<NODE*>& nodes) {
  bool ok = true;
  std::vector<NODE*> removed, closed;
  // The deletion stands to the left of the test, so one failure changes the result but does not
  // stop the remaining nodes from being deleted.
  for (NODE* n : nodes) ok = DeleteItem(ItemOf(n), removed, closed, DI_CLOSE) && ok;
  return ok;
}

// Returns -1 for a null node, 0 if it has no item, and 1 once it is deleted.
int32_t CTreeCtrlOstrel::DeleteItem(NODE* node) {
  if (!node) return -1;
  std::vector<NODE*> removed, closed;
  return DeleteItem(ItemOf(node), removed, closed, DI_CLOSE) ? 1 : 0;
}

// ---- saving a root's state

int32_t CTreeCtrlOstrel::SaveItemState(const wxTreeItemId& item) {
  NODE* n = GetNode(item);
  // The root is left out because its expand state belongs to the workspace entry and is kept by
  // RememberRootExpand. Virtual and info items have no row to write to; for all of these 0 means
  // that nothing had to be done.
  if (!n || n->IsVirtual() || !n->GetNodeType().IsRepositoryNode() || n->IsCmpRoot()) return 0;
  // Shown expanded with nothing below counts as collapsed.
  bool expanded = IsExpanded(item) && ItemHasChildren(item);
  // The node's flag mirrors the stored one, so an unchanged item costs no update. It is therefore
  // set only after the store has accepted the new value.
  if (expanded == n->IsExpanded()) return 0;
  if (m_pStore->UpdateExpandInd(n->GetParentCmpRoot() ? const_cast<NODE*>(n->GetParentCmpRoot()) : nullptr,
                                n->GetNodeNo(), expanded) < 0) {
    std::string name;
    n->GetDisplayName(name, 0);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to update expand state for node '" + name + "'",
                                 "Save Item State", 0, "SaveItemState");
    return -1;
  }
  n->SetExpanded(expanded);
  return 0;
}

// Once the save has begun, each way out must end it: through fail, or with success at the end. The
// items are saved first and the selection last, and an error in either undoes both.
int32_t CTreeCtrlOstrel::SaveCmpRootState(NODE* root, COstrelDsRepository* repository) {
  wxTreeItemId item = ItemOf(root);
  if (!m_pStore || !item.IsOk() || !root->GetFcd()) return -1;
  // Every flag and the selection, or nothing: one transaction.
  if (!m_pStore->BeginStateSave(root, repository)) return -1;
  std::vector<wxTreeItemId> below;
  CTreeCtrlOstrelAnc::GetChildren(item, below, true);
  below.push_back(item);
  // A rollback leaves the nodes' flags as the repository keeps them.
  std::vector<std::pair<NODE*, bool>> before;
  for (const wxTreeItemId& i : below)
    if (NODE* n = GetNode(i)) before.emplace_back(n, n->IsExpanded());
  auto fail = [&] {
    m_pStore->EndStateSave(false);
    for (auto [n, expanded] : before) n->SetExpanded(expanded);
    return -1;
  };
  for (const wxTreeItemId& i : below)
    if (SaveItemState(i) < 0) return fail();
  // While the selection is a passing one, the item remembered from before it is stored in its
  // place.
  NODE* sel = GetNode(m_bTransientSel ? m_hSavedItem : GetSelection());
  int32_t rc = 0;
  if (sel && sel->GetFcd() == root->GetFcd() && sel->GetNodeType().IsRepositoryNode() && sel->IsVirtual()) {
    // An object of a list has no row: it is stored by the list's number and
    // its name, which find it again once the list is filled anew.
    std::vector<const NODE*> path;
    sel->GetVirtualNodeParent(path);
    // The path has to begin with a stored item, whose number identifies the list. If it does not,
    // the object could not be found again, so no selection is stored.
    if (!path.empty() && !path.front()->IsVirtual()) {
      std::vector<NODE*> nodes;
      for (const NODE* n : path) nodes.push_back(const_cast<NODE*>(n));
      rc = m_pStore->UpdateSelectedNode(root, nodes);
    } else {
      rc = m_pStore->UpdateSelectedNode(root, -1);
    }
  } else {
    // A selection in another root, or on an item that is not kept in the repository, is stored as
    // -1 and replaces whatever selection was stored before.
    const bool stored = sel && sel->GetFcd() == root->GetFcd() && sel->GetNodeType().IsRepositoryNode();
    rc = m_pStore->UpdateSelectedNode(root, stored ? sel->GetNodeNo() : -1);
  }
  if (rc < 0) return fail();
  m_pStore->EndStateSave(true);
  return 0;
}

// ---- queries

NODE* CTreeCtrlOstrel::GetNode(const wxTreeItemId& item) const { return CNodeItemData::Of(this, item); }

NODE* CTreeCtrlOstrel::GetNode() const {
  // The focused item comes before the selected one, so the two can differ, for instance when the
  // focus was moved without selecting.
  wxTreeItemId sel = GetFocusedItem();
  return GetNode(sel.IsOk() ? sel : GetSelection());
}

int32_t CTreeCtrlOstrel::GetNodeNo(const wxTreeItemId& item) const {
  NODE* n = GetNode(item);
  return n ? n->GetNodeNo() : -1;
}

NODE* CTreeCtrlOstrel::GetWorkSpace() const { return GetNode(GetRootItem()); }

void CTreeCtrlOstrel::GetCmpRoots(std::vector<NODE*>& out) const {
  out.clear();
  std::vector<wxTreeItemId> items;
  CTreeCtrlOstrelAnc::GetChildren(GetRootItem(), items, false);
  for (const wxTreeItemId& i : items)
    if (NODE* n = GetNode(i)) out.push_back(n);
}

void CTreeCtrlOstrel::GetOpenCmpRoots(std::vector<NODE*>& out) const {
  GetCmpRoots(out);
  std::erase_if(out, [](NODE* n) { return !n->IsCmpRootOpen(); });
}

NODE* CTreeCtrlOstrel::GetCmpRoot(const std::string& name0, const std::string& name1) const {
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* n : roots)
    if (wxString::FromUTF8(n->GetSideName(0)).IsSameAs(wxString::FromUTF8(name0), false) &&
        wxString::FromUTF8(n->GetSideName(1)).IsSameAs(wxString::FromUTF8(name1), false))
      return n;
  return nullptr;
}

void CTreeCtrlOstrel::GetChildren(NODE* node, std::vector<NODE*>& out, bool recursive) const {
  out.clear();
  std::vector<wxTreeItemId> items;
  CTreeCtrlOstrelAnc::GetChildren(ItemOf(node), items, recursive);
  for (const wxTreeItemId& i : items)
    if (NODE* n = GetNode(i)) out.push_back(n);
}

void CTreeCtrlOstrel::GetChildren(NODE* node, std::vector<int32_t>& out, bool recursive) const {
  std::vector<NODE*> nodes;
  GetChildren(node, nodes, recursive);
  out.clear();
  for (NODE* n : nodes) out.push_back(n->GetNodeNo());
}

void CTreeCtrlOstrel::GetCmpTreeDataItems(NODE* node, std::vector<NODE*>& out, bool includeSelf) const {
  GetChildren(node, out, true);
  std::erase_if(out, [](NODE* n) { return !n->IsCmpTreeItem(); });
  // The node itself goes last, behind everything below it.
  if (includeSelf && node && node->IsCmpTreeItem()) out.push_back(node);
}

void CTreeCtrlOstrel::GetParents(NODE* node, std::vector<NODE*>& out) const {
  out.clear();
  wxTreeItemId item = ItemOf(node);
  if (!item.IsOk()) return;
  // The nearest parent comes first and the workspace last.
  for (wxTreeItemId p = GetItemParent(item); p.IsOk(); p = GetItemParent(p))
    if (NODE* n = GetNode(p)) out.push_back(n);
}

wxTreeItemId CTreeCtrlOstrel::GetHandle(int32_t nodeNo) const { return GetHandle(GetRootItem(), nodeNo); }

wxTreeItemId CTreeCtrlOstrel::GetHandle(const wxTreeItemId& item, int32_t nodeNo) const {
  return Find(item, nodeNo, FIND_SELF | FIND_RECURSIVE);
}

wxTreeItemId CTreeCtrlOstrel::Find(const wxTreeItemId& item, int32_t nodeNo, uint32_t flags) const {
  if (!item.IsOk()) return wxTreeItemId();
  if ((flags & FIND_SELF) && GetNodeNo(item) == nodeNo) return item;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = GetFirstChild(item, cookie); c.IsOk(); c = GetNextChild(item, cookie)) {
    if (GetNodeNo(c) == nodeNo) return c;
    if (flags & FIND_RECURSIVE) {
      // The deeper search drops FIND_SELF, since the child was compared just before. The walk goes
      // depth first and returns the first match; virtual items share -2 and info items -1, so a
      // search is meaningful for stored numbers alone.
      wxTreeItemId f = Find(c, nodeNo, FIND_RECURSIVE);
      if (f.IsOk()) return f;
    }
  }
  return wxTreeItemId();
}

wxTreeItemId CTreeCtrlOstrel::Find(const wxTreeItemId& item, const std::string& name, uint32_t flags) const {
  if (!item.IsOk()) return wxTreeItemId();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = GetFirstChild(item, cookie); c.IsOk(); c = GetNextChild(item, cookie)) {
    std::string text;
    if (flags & FIND_DISPLAY_NAME) {
      // The same form of the name that OnClearVirtualContent records, so a remembered path can be
      // matched. The item text could differ, since it may also show an activity.
      if (NODE* n = GetNode(c)) n->GetDisplayName(text, NODE::DN_SCHEMA);
    } else {
      text = GetItemText(c).utf8_string();
    }
    if (text == name) return c;
    if (flags & FIND_RECURSIVE) {
      wxTreeItemId f = Find(c, name, flags);
      if (f.IsOk()) return f;
    }
  }
  return wxTreeItemId();
}

bool CTreeCtrlOstrel::HasChild(NODE* node, uint32_t flags) const {
  wxTreeItemId item = ItemOf(node);
  if (!item.IsOk()) return false;
  wxTreeItemIdValue cookie;
  wxTreeItemId first = GetFirstChild(item, cookie);
  if (!first.IsOk()) return false;
  NODE* n = GetNode(first);
  // With the flag set, a placeholder does not count as a child. Looking at the first child is
  // enough, because info items are put in front.
  return !(flags & 1) || (n && !n->IsInfoNode());
}

bool CTreeCtrlOstrel::HasMoreThanOneChild(NODE* node) const {
  wxTreeItemId item = ItemOf(node);
  // Counts the direct children, with info items among them.
  return item.IsOk() && GetChildrenCount(item, false) > 1;
}

bool CTreeCtrlOstrel::HasChildIf(NODE* node, const std::function<bool(const NODE&)>& test) const {
  std::vector<wxTreeItemId> below;
  CTreeCtrlOstrelAnc::GetChildren(ItemOf(node), below, true);
  return std::any_of(below.begin(), below.end(), [&](const wxTreeItemId& i) {
    const NODE* n = GetNode(i);
    return n && test(*n);
  });
}

bool CTreeCtrlOstrel::HasChildCmpTreeItem(NODE* node) const {
  return HasChildIf(node, [](const NODE& n) { return n.IsCmpTreeItem(); });
}

bool CTreeCtrlOstrel::HasChildDataItem(NODE* node) const {
  return HasChildIf(node, [](const NODE& n) { return n.IsDataItem(); });
}

void CTreeCtrlOstrel::GetVirtualNewFolderNodes(NODE* node, std::vector<NODE*>& out) const {
  out.clear();
  wxTreeItemId item = ItemOf(node);
  if (!item.IsOk()) return;
  wxTreeItemIdValue cookie;
  wxTreeItemId c = GetFirstChild(item, cookie);
  // The New folders are inserted before the objects of the list, so two children are enough to
  // look at, and a long list is not walked.
  for (int i = 0; i < 2 && c.IsOk(); ++i, c = GetNextChild(item, cookie))
    if (NODE* n = GetNode(c); n && n->IsVirtualFolder()) out.push_back(n);
}

void CTreeCtrlOstrel::SetNodeHandle(const wxTreeItemId& item) {
  if (NODE* n = GetNode(item)) n->SetHandleItem(item.GetID());
}

bool CTreeCtrlOstrel::IsVirtualFolderPopulated(NODE* node) const {
  if (!node || !node->IsVirtualChildrenParent() || !node->GetFcd()) return false;
  return HasChild(node, 1);
}

// ---- messages from workers

intptr_t CTreeCtrlOstrel::OnMessage(const plt::Message& msg) { return m_msgs.Dispatch(msg).value_or(0); }

void CTreeCtrlOstrel::OnLoadCmpRootMsg(CQVMsgEvent<CTreeLoadCmpRootMsg>& ev) {
  // Loaded is a root of this tree that still holds the facade that read its
  // rows (when given): one closed since the post, or opened again by another
  // facade, is not loaded from them.
  NODE* root = ev.Args().root;
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  // The pointer from the message is compared with the tree's own roots before it is followed,
  // because the node may have been deleted while the message was waiting.
  if (std::find(roots.begin(), roots.end(), root) == roots.end()) return;
  const COstrelFcd* fcd = root->GetFcd();
  if (!fcd || fcd->IsClosing() || (ev.Args().fcd && ev.Args().fcd != fcd)) return;
  OnLoadCmpRoot(root);
}

void CTreeCtrlOstrel::OnGetChildren(CQVMsgEvent<CTreeGetChildrenMsg>& ev) {
  CTreeNodeList* list = ev.Args().list;
  if (list && !list->GetNodes().empty()) {
    std::vector<NODE*> children;
    GetChildren(list->GetNodes().front(), children, false);
    // The list comes in with the parent as its first node and goes back with that node's children.
    // Each gets a use of its own here, before the acknowledgement, so the worker can go on using
    // them even if their items are deleted meanwhile.
    list->Assign(children);
  }
  ev.Args().ack.Done();
}

void CTreeCtrlOstrel::OnLoadCmpRoot(NODE* root) {
  if (!root) return;
  root->SetActiveType(NODEACTIVETYPE::LOADING);
  bool restore = false;
  if (!root->IsCommandLineRun()) {
    restore = true;
    // The entry is read before its mark is cleared; the other way round, each root would look as
    // if it had not been closed normally. An entry marked false turns restoring off, and a root
    // without an entry is restored.
    if (const int32_t ws = GetWorkSpaceIndex(); ws >= 0) {
      tagWorkSpaceEntry entry;
      COstrelWorkSpace& list = COstrelWorkSpace::Get();
      if (list.GetEntry(entry, uint32_t(ws), root->GetWorkSpaceEntry())) restore = entry.m_bNormalClose;
      // Until it closes normally the root counts as not closed normally.
      list.UpdateNormalClose(uint32_t(ws), root->GetWorkSpaceEntry(), false);
    }
    if (COstrelAppFcd::Exists())
      COstrelAppFcd::Get()->AddToRecentDBMSComparisons(DsEntryPair(root->GetDsEntry(0), root->GetDsEntry(1)));
  }
  if (OpenCmpRoot(root, restore) == 0 && restore && m_pStore) m_pStore->RestoreOpenState(root);
}

void CTreeCtrlOstrel::OnClearVirtualContent(NODE* node) {
  wxTreeItemId item = ItemOf(node);
  if (!node || !node->GetFcd() || !item.IsOk()) return;
  NODE* sel = GetNode(GetSelection());
  // The names are taken before ClearContents removes the selection. A path that is already there
  // is kept: it may come from the stored selection, or from an earlier clear whose content has not
  // arrived yet.
  if (node->GetVirtualPath().empty() && sel && sel->IsVirtual() && IsChildItem(item, GetSelection())) {
    for (wxTreeItemId i = GetSelection(); i.IsOk() && i != item; i = GetItemParent(i)) {
      std::string name;
      if (NODE* n = GetNode(i)) n->GetDisplayName(name, NODE::DN_SCHEMA);
      // Walking upwards and adding in front puts the names in order from the list down. For object
      // T in folder "New 1" the path becomes "New 1", "T".
      node->GetVirtualPath().push_front(name);
    }
  }
  node->SetActiveType(NODEACTIVETYPE::LOADING);
  std::vector<NODE*> removed, closed;
  ClearContents(item, removed, closed, 0, NODETYPE::Busy);
  Refresh();
}

void CTreeCtrlOstrel::OnPopulateVirtualContent(CQVMsgEvent<CTreePopulateVirtualMsg>& ev) {
  COstrelBase* cmp = ev.Args().item;
  NODE* node = cmp ? cmp->GetNode() : nullptr;
  wxTreeItemId item = ItemOf(node);
  // The sender waits for the acknowledgement whatever happens here: a
  // closing facade or a node without an item must not leave it waiting.
  struct Done {
    const plt::Ack& a;
    // As a destructor it runs on each return, and after the locals declared later are gone, so the
    // sender continues when the handler has finished with the tree.
    ~Done() { a.Done(); }
  } done{ev.Args().ack};
  if (!node || !item.IsOk()) return;
  wxBusyCursor wait;
  node->ReleaseNewFolders();
  if (NodeSet* set = node->GetVirtualChildren()) {
    for (auto it = set->begin(); it != set->end();) {
      NODE* n = *it;
      // The set holds one use of each node, which is given back here. A node with no other use is
      // erased first, since it may be deleted by the release; one with a count of 2 stays in the
      // set, now held by its other user, and can be matched with the new content.
      if (n->GetRefCount() <= 1) it = set->erase(it);
      else ++it;
      ReleaseUse(n);
    }
  }
  // Tested after the uses were given back, so that a closing facade still gets its old nodes
  // released.
  if (node->GetFcd() && node->GetFcd()->IsClosing()) return;
  bool wasExpanded = IsExpanded(item);
  if (wasExpanded) Collapse(item);
  node->SetVirtualChildrenPopulated(false);
  auto* content = dynamic_cast<IOstrelTreeVirtualContent*>(cmp);
  NODE* folders[2] = {nullptr, nullptr};
  if (content) {
    // A New folder appears for a side that has new rows. Both are created before the content,
    // which receives them and null for a side without one.
    for (int side = 0; side < 2; ++side)
      if (content->GetRowNewCount(side)) folders[side] = GetNode(InsertVirtualNewFolder(item, side, node->GetVirtualChildren()));
    content->PopulateTree(*this, item.GetID(), folders, node->GetVirtualChildren());
  }
  auto& names = node->GetVirtualPath();
  // Tries the innermost name first and then its parents: for the path "New 1", "T" it looks for T,
  // and selects the folder if T no longer exists.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    wxTreeItemId f = Find(item, *it, FIND_RECURSIVE | FIND_DISPLAY_NAME);
    if (f.IsOk()) {
      SelectItem(f);
      break;
    }
  }
  names.clear();
  wxTreeItemIdValue cookie;
  wxTreeItemId first = GetFirstChild(item, cookie);
  NODE* info = GetNode(first);
  std::vector<NODE*> removed, closed;
  // Removed after the new content is in, so the list does not run out of children in between.
  if (info && info->IsInfoNode()) DeleteItem(first, removed, closed, DI_CLOSE);
  if (wasExpanded) Expand(item);
  if (NodeSet* set = node->GetVirtualChildren()) {
    // What had no counterpart in the new content is gone for good.
    std::vector<NODE*> gone;
    for (NODE* n : *set)
      if (!n->IsVirtualFolder()) gone.push_back(n);
    // The nodes are handed on for closing while the set still lists them. Their uses were given
    // back above, so clearing the set afterwards just drops pointers.
    if (m_fnCloseNodes && !gone.empty()) m_fnCloseNodes(gone);
    set->clear();
  }
  node->SetVirtualChildrenPopulated(true);
  node->ClearActiveType();
  Refresh();
}

// ---- notifications of the control

void CTreeCtrlOstrel::OnItemExpanding(wxTreeEvent& e) {
  NODE* n = GetNode(e.GetItem());
  // A closed root opens instead of showing its placeholder.
  wxTreeItemIdValue cookie;
  NODE* first = GetNode(GetFirstChild(e.GetItem(), cookie));
  bool placeholder = first && first->GetNodeType().Is(NODETYPE::DUMMY);
  if (n && placeholder && AllowCmpRootOpen(n)) {
    // The user asked to see its items: it shows expanded once loaded.
    RememberRootExpand(n, true);
    if (m_fnOpenCmpRoot) m_fnOpenCmpRoot(n);
    else if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OpenCmpRoot(n, 0);
    // Vetoed so that the placeholder is not shown; the load expands the item itself.
    e.Veto();
  }
}

void CTreeCtrlOstrel::OnItemExpanded(wxTreeEvent& e) {
  NODE* n = GetNode(e.GetItem());
  if (!n) return;
  if (n->IsCmpRoot()) {
    RememberRootExpand(n, true);
  } else if (n->IsNotPopulatedVirtualParent() && n->GetFcd() && COstrelAppFcd::Exists()) {
    COstrelAppFcd::Get()->PopulateVirtual(n, 1);
  }
}

void CTreeCtrlOstrel::OnItemCollapsed(wxTreeEvent& e) {
  NODE* n = GetNode(e.GetItem());
  if (n && n->IsCmpRoot() && !m_bClosingRoot) RememberRootExpand(n, false);
}

void CTreeCtrlOstrel::OnSelChanging(wxTreeEvent& e) {
  NODE* n = GetNode(e.GetItem());
  if (n && n->IsInfoNode()) e.Veto();
  else e.Skip();
}

bool CTreeCtrlOstrel::GetItemToolTip(const wxTreeItemId& item, std::string& text) const {
  text.clear();
  NODE* n = GetNode(item);
  if (!n) return false;
  // Only items the scheduler has a word on, and ignored objects, have one.
  COstrelScheduler* sched = COstrelScheduler::Get();
  // An ignored object without a schedule gets its name alone, and a scheduled one gets the
  // scheduler's text on further lines. Other items return false with the text empty.
  const bool scheduled = sched && sched->IsToolTipApplicable(n);
  if (!scheduled && !n->IsObjectIgnore()) return false;
  n->GetDisplayName(text, 0);
  std::string schedule;
  if (scheduled) sched->GetNodeTooltip(n, schedule);
  if (!schedule.empty()) text += "\n" + schedule;
  return true;
}

// ---- mouse

bool CTreeCtrlOstrel::IsOnItem(const wxPoint& pt, wxTreeItemId& item) const {
  int flags = 0;
  item = HitTest(pt, flags);
  // The empty space beside an item, its indent and its expand button do not count as being on it,
  // although HitTest may still return the item.
  return item.IsOk() && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL |
                                  wxTREE_HITTEST_ONITEMSTATEICON));
}

void CTreeCtrlOstrel::OnItemActivated(wxTreeEvent& e) {
  NODE* n = GetNode(e.GetItem());
  if (AllowCmpRootOpen(n)) {
    // A closed root opens.
    if (m_fnOpenCmpRoot) m_fnOpenCmpRoot(n);
    else if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OpenCmpRoot(n, 0);
    return;
  }
  // A compared item opens when the click was on its picture or its text,
  // or on the Enter key; anything else expands or collapses.
  wxTreeItemId hit;
  // The event carries no position, so the pointer is looked up and must still lie on the activated
  // item. The Enter key has no such position and is told by its flag.
  const bool onItem =
      m_bKeyActivate || (IsOnItem(ScreenToClient(wxGetMousePosition()), hit) && hit == e.GetItem());
  m_bKeyActivate = false;
  if (n && n->GetFcd() && n->IsDataItem() && !n->IsVirtualChildrenParent() &&
      n->GetNodeType().GetMenuDefaultItemID() == CMD_FILE_OPEN && onItem) {
    OnFileOpen(n);
    return;
  }
  // Passing the event on leaves expanding and collapsing to the control.
  e.Skip();
}

void CTreeCtrlOstrel::OnMiddleDown(wxMouseEvent& e) {
  int flags = 0;
  m_hMiddleItem = HitTest(e.GetPosition(), flags);
  // With the mouse captured, the release arrives here even if it happens outside the window, and
  // the remembered item is cleared.
  if (!HasCapture()) CaptureMouse();
  e.Skip();
}

void CTreeCtrlOstrel::OnMiddleUp(wxMouseEvent& e) {
  if (HasCapture()) ReleaseMouse();
  wxTreeItemId item;
  // Press and release must meet on the same item, so moving away before letting go cancels the
  // close.
  const bool same = IsOnItem(e.GetPosition(), item) && item == m_hMiddleItem;
  m_hMiddleItem = wxTreeItemId();
  NODE* n = same ? GetNode(item) : nullptr;
  if (n && n->IsCmpRoot() && n->IsCmpRootOpen()) {
    if (m_fnCloseCmpRoot) m_fnCloseCmpRoot(n, e.ShiftDown());
    else if (COstrelAppFcd::Exists() && e.ShiftDown()) COstrelAppFcd::Get()->CloseOtherDBMSComparisons(n);
    else if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->CloseCmpRoot(n, 7);
  }
  e.Skip();
}

void CTreeCtrlOstrel::EnsureVisibleCmpRoot(NODE* root) {
  wxTreeItemId item = ItemOf(root);
  if (!item.IsOk()) return;
  wxTreeItemId last = GetLastChild(item);
  // The last child is shown first and the root afterwards. If both do not fit, the second call
  // scrolls back, so the root is the one that stays visible.
  if (last.IsOk() && IsExpanded(item)) EnsureVisible(last);
  EnsureVisible(item);
  SetScrollPos(wxHORIZONTAL, 0);
}

// ---- order of a folder's children

void CTreeCtrlOstrel::RebuildFolder(NODE* folder, const std::vector<NODE*>& children) {
  wxTreeItemId item = ItemOf(folder);
  if (!item.IsOk()) return;
  std::vector<NODE*> present;
  GetChildren(folder, present, false);
  m_mapOrder.clear();
  // A member and not a local, because SortChildren calls OnCompareItems, which has no other way to
  // learn the wanted order.
  for (size_t i = 0; i < children.size(); ++i) m_mapOrder.emplace(children[i], i);
  // Children that were not listed keep their present order behind the listed ones, and emplace
  // leaves a rank already given. For the order B, A and the present A, B, C, the ranks are B 0, A
  // 1 and C 2 + 2 = 4.
  for (size_t i = 0; i < present.size(); ++i) m_mapOrder.emplace(present[i], children.size() + i);
  SortChildren(item);
  m_mapOrder.clear();
}

int CTreeCtrlOstrel::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
  NODE* na = GetNode(a);
  NODE* nb = GetNode(b);
  auto pa = m_mapOrder.find(na), pb = m_mapOrder.find(nb);
  // Ranks count if both items have one. Outside RebuildFolder the map is empty, so a sort started
  // elsewhere falls through to the nodes' alphabetical comparison.
  if (pa != m_mapOrder.end() && pb != m_mapOrder.end()) return pa->second < pb->second ? -1 : pa->second > pb->second;
  return na && nb ? na->AlphaCmp(*nb) : 0;
}
