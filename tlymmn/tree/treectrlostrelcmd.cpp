// The workspace tree's node commands: new folders and comparisons, rename,
// delete, cut, copy and paste through the tree's own clipboard, sorting,
// and moving items with their subtrees.
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treeresources.h"
#include "tlymmn/tree/treestore.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {
// Carries out the workspace tree's commands, from menu and key events down to the stored nodes and
// the items that show them. Menu and key events arrive at OnCommand, while update events go
// through UpdateCommand; both rely on IsCommandEnabled for most decisions. Additions and moves go
// to the tree store, whereas rename, delete and opening go through the application facade. Adding
// and moving touch the store first and the items after it, so a refused change leaves the tree as
// it was. Copying fills the tree's own clipboard with detached nodes and cutting just notes items,
// which is why Paste has two separate ways to work.
NODE* ParentRootOf(NODE* node) { return node ? const_cast<NODE*>(node->GetParentCmpRoot()) : nullptr; }

// Characters of UTF-8 text; -1 when it is not valid UTF-8.
int64_t Utf8Chars(const std::string& s) {
  // Counts sequences, not bytes: "aé" has three bytes, the loop steps by 1 and then by 2, and the
  // result is 2. Empty text gives 0, so -1 stays reserved for invalid text.
  int64_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    size_t len = qvutf::ValidUtf8SeqLen(s.data() + i, s.size() - i);
    if (!len) return -1;
    i += len;
  }
  return n;
}

// Text made of blanks alone gives an empty string. For " ab " the first kept position is 1 and the
// last is 2, so the length is 2 - 1 + 1 = 2.
std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// The toolkit frees the text it offers on the clipboard only when it hears
// that another program took the clipboard over; text set before that news
// is read would lose the old text for good. The news is read first, and
// nothing else of what waits.
void DeliverClipboardEvents() {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
    loop->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
  } else {
    // With no loop running there is nothing to yield on, so a temporary one reads the waiting
    // clipboard events and ends with this call.
    wxEventLoop once;
    once.YieldFor(wxEVT_CATEGORY_CLIPBOARD);
  }
}

// A facade that is closing counts as not connected, so commands that add nodes are off from the
// moment closing starts. A null node is accepted and gives false.
bool Connected(const NODE* n) { return n && n->GetFcd() && n->GetFcd()->IsConnected() && !n->GetFcd()->IsClosing(); }
}  // namespace

// ---- additions

wxTreeItemId CTreeCtrlOstrel::AddNewFolder(const wxTreeItemId& parent, const wxTreeItemId& after,
                                           const std::string& name) {
  NODE* p = GetNode(parent);
  // GetInsertInfo fills these in. The number stays -1 when the parent, the store or the insert
  // position is missing, so those cases share the error path of a refused store call.
  COstrelFcd* fcd = nullptr;
  int32_t parentNo = -1, afterNo = -1;
  int32_t no = -1, rsOid[2] = {-1, -1};
  if (p && m_pStore && GetInsertInfo(parent, after, fcd, parentNo, afterNo))
    no = m_pStore->AddFolder(ParentRootOf(p), name, parentNo, afterNo, rsOid);
  if (no < 0) {
    // The message is set here but not shown; the command that called reports it with
    // ProcessLastMessage. PasteNode also comes here, and a failed paste shows a message of its
    // own.
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to add new folder", "Add New Folder", 0, "AddNewFolder");
    return {};
  }
  // This local node just carries the stored numbers, name and side types to InsertItem. It takes
  // the facade for the insertion and gives it back before going out of scope.
  NODE folder(NODETYPE::COMPARISON_FOLDER);
  folder.SetNodeNoField(no);
  folder.SetParentNodeNo(parentNo);
  folder.SetNodeName(name);
  for (int s : {0, 1}) {
    folder.SetRsType(s, RSTYPE::FOLDER);
    folder.SetRsOid(s, rsOid[s]);
  }
  if (fcd) folder.AcquireFcd(fcd);
  wxTreeItemId item = InsertItem(parent, after, folder);
  folder.ReleaseFcd();
  return item;
}

namespace {
// Stores an object-list node and inserts its item, settled together.
wxTreeItemId InsertList(CTreeCtrlOstrel& tree, IOstrelTreeStore* store, const wxTreeItemId& parent,
                        const wxTreeItemId& after, NODE& node, bool defaults, bool tables, bool views) {
  NODE* p = tree.GetNode(parent);
  COstrelFcd* fcd = nullptr;
  int32_t parentNo = -1, afterNo = -1;
  // Leaves before the store is touched, so no EndInsert is due on this path.
  if (!p || !store || !tree.GetInsertInfo(parent, after, fcd, parentNo, afterNo)) return {};
  wxTreeItemId item;
  // A negative result means the store refused the list. The item then stays invalid and the tree
  // is not touched.
  if (store->InsertObjectList(ParentRootOf(p), node, parentNo, afterNo, defaults, tables, views) >= 0)
    item = tree.InsertItem(parent, after, node);
  // Runs after success and failure alike and tells the store whether the item came into being, so
  // that a stored list without an item is not settled as a good one.
  store->EndInsert(item.IsOk());
  node.ReleaseFcd();
  return item;
}
}  // namespace

wxTreeItemId CTreeCtrlOstrel::AddCmpDBObjLst(const wxTreeItemId& parent, const RSTYPE& type) {
  NODE* p = GetNode(parent);
  // Object lists belong under a comparison root's facade. A parent with another facade, or with
  // none, gets nothing.
  auto* fcd = p ? dynamic_cast<COstrelCmpRootFcd*>(p->GetFcd()) : nullptr;
  if (!fcd) return {};
  std::string name;
  fcd->GetDfltComparisonName(type.GetObjectType(), name);
  // The facade may have no default name for the type; the type's own label then keeps the list
  // from being nameless.
  if (name.empty()) name = type.GetLabel();
  NODE node(NODETYPE::RESULTSET);
  node.SetNodeName(name);
  for (int s : {0, 1}) node.SetRsType(s, type);
  wxTreeItemId item = InsertList(*this, m_pStore, parent, wxTreeItemId(), node, true, true, true);
  // Opens the parent so that the new list is visible; after a failure the parent keeps its state.
  if (item.IsOk()) Expand(parent);
  return item;
}

wxTreeItemId CTreeCtrlOstrel::AddTableRI(const wxTreeItemId& parent, bool tables, bool views) {
  // A list that shows neither tables nor views would have no content, so it is refused before a
  // node is made.
  if (!tables && !views) return {};
  NODE node(NODETYPE::RESULTSET);
  node.SetNodeName(tables && views ? "Tables/Views" : tables ? "Tables" : "Views");
  for (int s : {0, 1}) node.SetRsType(s, RSTYPE::TABLELS);
  return InsertList(*this, m_pStore, parent, wxTreeItemId(), node, true, tables, views);
}

wxTreeItemId CTreeCtrlOstrel::DuplicateCmpDBObjLs(const wxTreeItemId& parent, const wxTreeItemId& after,
                                                  const NODE& node) {
  // Works on a copy because the source is const, while InsertList releases the facade of the node
  // it is given. The virtual flag is taken off so that the duplicate is stored as an ordinary
  // node.
  NODE copy(node);
  copy.SetVirtual(false);
  // The defaults flag is false here, where the two methods that add a fresh list pass true.
  return InsertList(*this, m_pStore, parent, after, copy, false, true, true);
}

wxTreeItemId CTreeCtrlOstrel::DuplicateCmpTableRI(const wxTreeItemId& parent, const wxTreeItemId& after,
                                                  const NODE& node) {
  // Stored the same way, with tables and views on; the store gives the new
  // result sets the source's table-type filters.
  return DuplicateCmpDBObjLs(parent, after, node);
}

wxTreeItemId CTreeCtrlOstrel::AddNewQuery(const wxTreeItemId& parent) {
  // The SQL pane comes up first: the new query is written there.
  if (GetNode(parent) && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->ViewSQL();
  // No query on either side yet: it shows as a new query until one is chosen.
  NODE query(NODETYPE::RESULTSET);
  for (int s : {0, 1}) query.SetRsOid(s, -1);
  wxTreeItemId item = InsertQuery(parent, wxTreeItemId(), query);
  if (!item.IsOk()) {
    CQVMsg::Get().ProcessLastMessage("OnAddNewQuery", nullptr);
    return item;
  }
  // The callback runs last, once the new query is the selected item, so code that looks at the
  // selection finds the new node.
  Expand(parent);
  SelectItem(item);
  if (m_fnShowQuerySQL) m_fnShowQuerySQL();
  return item;
}

// ---- rename

bool CTreeCtrlOstrel::RenameItem(const wxTreeItemId& item, const std::string& text) {
  NODE* n = GetNode(item);
  if (!n || !n->AllowRename()) return false;
  // Blanks around the name are dropped before anything is checked, so they neither count towards
  // the length limit nor get stored. A name of blanks alone is refused without a message.
  const std::string name = Trim(text);
  if (name.empty()) return false;
  // A longer name is refused whole: the repository would keep it cut.
  const int64_t chars = Utf8Chars(name);
  // An empty reason means the name passed. Validity is tested first because the count is -1 for
  // broken text and must not reach the unsigned comparison.
  std::string why;
  if (chars < 0)
    why = "The node name is not valid UTF-8 text";
  else if (size_t(chars) > MAX_NAME_CHARS)
    why = QVFormatMessage("The node name has %1!d! characters: a node name may have at most %2!d!",
                          {chars, int64_t(MAX_NAME_CHARS)});
  if (!why.empty()) {
    CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, why.c_str(), "Rename", 0, "RenameItem", -1);
    CQVMsg::Get().ProcessLastMessage("RenameItem", nullptr);
    return false;
  }
  // Results of 0 and 1 count as renamed, 2 and above as failed. The item's text changes after this
  // test, so a refused rename keeps the old text on show.
  if (!COstrelAppFcd::Exists() || COstrelAppFcd::Get()->UpdateNodeName(n, name.c_str()) >= 2) {
    CQVMsg::Get().ProcessLastMessage("RenameItem", nullptr);
    return false;
  }
  SetItemText(item, wxString::FromUTF8(name));
  return true;
}

void CTreeCtrlOstrel::OnBeginLabelEdit(wxTreeEvent& e) {
  NODE* n = GetNode(e.GetItem());
  // The veto keeps the edit field from opening, so the user cannot type a name that would be
  // refused anyway.
  if (!n || !n->AllowRename()) e.Veto();
}

void CTreeCtrlOstrel::OnEndLabelEdit(wxTreeEvent& e) {
  // The item shows what RenameItem settles on, never the raw edit.
  e.Veto();
  // A cancelled edit renames nothing. The result of RenameItem needs no handling, because the veto
  // has already kept the old label.
  if (!e.IsEditCancelled()) RenameItem(e.GetItem(), e.GetLabel().utf8_string());
}

// ---- delete

bool CTreeCtrlOstrel::DeleteNodeAsk(NODE* node) {
  // Deletion is tested here and not by the caller: OnCommand passes the selected node without
  // asking IsCommandEnabled. The tree's root item is refused whatever its node allows.
  if (!node || ItemOf(node) == GetRootItem() || !node->AllowDelete() || !COstrelAppFcd::Exists()) return false;
  std::string name;
  node->GetDisplayName(name, 0);
  const std::string text = QVFormatMessage("Are you sure you want to delete item?\n%1!s!", {name});
  // An answer other than Yes keeps the node. The second button, No, is the default, so a hasty
  // Enter deletes nothing.
  if (CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), "Delete item", qvmb::MB_YESNO | qvmb::MB_ICONQUESTION | qvmb::MB_DEFBUTTON2,
                             "OnEditDelete", nullptr) != qvmb::IDYES)
    return false;
  // Created after the question is answered, so the busy cursor covers the deletion and not the
  // user's thinking time.
  wxBusyCursor wait;
  return COstrelAppFcd::Get()->DeleteNode(node) == 0;
}

// ---- cut, copy, paste

void CTreeCtrlOstrel::CutItem(const wxTreeItemId& item) {
  NODE* n = GetNode(item);
  // Cutting records the item and changes neither store nor tree; the node stays where it is until
  // Paste moves it. Comparison roots cannot be cut.
  if (n && !n->IsCmpRoot() && n->AllowDelete()) m_clipboard.SetCut(item);
}

void CTreeCtrlOstrel::CopyItem(const wxTreeItemId& item) {
  NODE* n = GetNode(item);
  if (!n || !AllowCopy(n)) return;
  // Cleared once the copy is known to be allowed, so a refused copy leaves the earlier clipboard
  // content in place.
  m_clipboard.Clear();
  // The true flag lets a virtual folder that is itself the copied item bring its children along.
  CopyNodeTree(item, m_clipboard.m_tree, true);
  // Must come before the new text is set, or the news about the old text would be read too late.
  DeliverClipboardEvents();
  // The system clipboard receives the item's text alone; the nodes live in the tree's clipboard.
  // If it cannot be opened, pasting within the tree still works.
  if (wxTheClipboard->Open()) {
    SetOpenClipboardText(GetItemText(item));
    wxTheClipboard->Close();
  }
}

NODE* CTreeCtrlOstrel::CopyNodeForClipboard(NODE* node) {
  if (!node || !COstrelAppFcd::Exists()) return nullptr;
  // The copy is acquired from the facade and has to be given back with ReleaseNode, as AddToTree
  // does after pasting it.
  NODE* copy = COstrelAppFcd::Get()->AcquireNode(*node, nullptr);
  // A number of -1 marks a node that is not stored, so the copy cannot be taken for its source.
  // MoveStoredNode refuses such nodes.
  copy->SetNodeNoField(-1);
  // A virtual folder keeps its flag because PasteNode recognises it by its kind and makes an
  // ordinary folder from it. Other nodes lose the flag, since their copies are stored as ordinary
  // nodes.
  if (!node->IsVirtualFolder()) copy->SetVirtual(false);
  return copy;
}

bool CTreeCtrlOstrel::CopyNodeTree(const wxTreeItemId& item, CNodeTree& tree, bool withVirtualFolderChildren) {
  NODE* n = GetNode(item);
  // Info nodes and nodes without a type are left out together with whatever stands below them. The
  // false result tells the caller not to add this branch.
  if (!n || n->IsInfoNode() || n->GetNodeType().Is(NODETYPE::NONE)) return false;
  tree.m_pNode = CopyNodeForClipboard(n);
  if (!tree.m_pNode) return false;
  const bool virtualChildren = n->IsVirtualChildrenParent() || n->HasVirtualChildren();
  // Virtual children are normally not copied, and the parent is copied alone. The exception is a
  // virtual folder that is the copied item itself: its direct children are taken, but since the
  // recursion passes false, their own virtual children are not.
  if (virtualChildren && !(n->IsVirtualFolder() && withVirtualFolderChildren)) return true;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = GetFirstChild(item, cookie); c.IsOk(); c = GetNextChild(item, cookie)) {
    CNodeTree child;
    if (CopyNodeTree(c, child, false)) tree.m_children.push_back(child);
  }
  return true;
}

void CTreeCtrlOstrel::CopyToClipboardA(NODE* context, const std::vector<NODE*>& nodes) {
  if (!context || nodes.empty()) return;
  m_clipboard.Clear();
  // The context node serves as the holder of the list and is not pasted itself; PasteNodeTree puts
  // the children straight below the target. The listed nodes are copied without their subtrees.
  m_clipboard.m_bChildrenOnly = true;
  m_clipboard.m_tree.m_pNode = CopyNodeForClipboard(context);
  for (NODE* n : nodes) {
    CNodeTree child;
    child.m_pNode = CopyNodeForClipboard(n);
    if (child.m_pNode) m_clipboard.m_tree.m_children.push_back(child);
  }
}

int32_t CTreeCtrlOstrel::AddToTree(const std::vector<NODE*>& nodes) {
  // The parent is fixed once, so all nodes go below the item that was selected at the start, even
  // if inserting should change the selection.
  const wxTreeItemId sel = GetSelection();
  NODE* parent = GetNode(sel);
  if (!parent) return -1;
  std::vector<NODE*> added;
  for (NODE* n : nodes) {
    // A list's node may be virtual: its copy is stored like a pasted one.
    NODE* copy = CopyNodeForClipboard(n);
    if (!copy) continue;
    const wxTreeItemId item = PasteNode(sel, wxTreeItemId(), copy);
    // The copy was needed just for the insertion, so it is released whether or not the paste
    // worked.
    COstrelAppFcd::Get()->ReleaseNode(copy);
    // Collects the node that the tree holds for the new item, because the copy has been released
    // by now.
    if (NODE* own = GetNode(item)) added.push_back(own);
  }
  // All additions are announced in one call, after the last insertion, and nothing is announced
  // when no node was added.
  if (!added.empty()) COstrelAppFcd::Get()->OnAddNode(parent, NodeList(added.begin(), added.end()));
  Refresh();
  return 0;
}

wxTreeItemId CTreeCtrlOstrel::PasteNode(const wxTreeItemId& parent, const wxTreeItemId& after, NODE* node) {
  if (!node) return {};
  // A folder is recreated from its display name alone; its children are not handled here but
  // follow one by one from PasteLevel. Virtual folders become ordinary ones on this path.
  if (node->IsVirtualFolder() || node->GetNodeType().Is(NODETYPE::COMPARISON_FOLDER)) {
    std::string name;
    node->GetDisplayName(name, 0);
    return AddNewFolder(parent, after, name);
  }
  if (!node->GetNodeType().Is(NODETYPE::RESULTSET)) return {};
  const RSTYPE& type = node->GetRsType(0);
  // The order of the tests decides: table lists first, then other object lists, then single schema
  // objects. Any result set left over is treated as a query.
  if (type.Is(RSTYPE::TABLELS)) return DuplicateCmpTableRI(parent, after, *node);
  if (type.IsVirtualChildren()) return DuplicateCmpDBObjLs(parent, after, *node);
  if (node->IsSchemaObject()) return InsertObject(parent, after, *node, nullptr);
  return InsertQuery(parent, after, *node);
}

// Must accept the same kinds as PasteNode. A kind accepted here but not handled there would give
// no item, and PasteLevel would take that for a refusal and fail the whole paste.
bool CTreeCtrlOstrel::IsPasteable(const NODE* node) {
  return node && (node->IsVirtualFolder() || node->GetNodeType().Is(NODETYPE::COMPARISON_FOLDER) ||
                  node->GetNodeType().Is(NODETYPE::RESULTSET));
}

// Pastes one node and then its subtree, depth first. True with an invalid out means the node was
// skipped, while false means the store refused something and the paste must stop. Items made
// before a refusal are left for PasteNodeTree to deal with.
bool CTreeCtrlOstrel::PasteLevel(const wxTreeItemId& parent, const wxTreeItemId& after, const CNodeTree& tree,
                                 bool childrenOnly, wxTreeItemId& out,
                                 std::vector<std::pair<NODE*, std::vector<NODE*>>>& added) {
  out = wxTreeItemId();
  wxTreeItemId level = parent;
  if (!childrenOnly) {
    // A kind that is never pasted (a root, a bookmark) stays out with its
    // subtree; the rest of the paste goes on.
    if (!IsPasteable(tree.m_pNode)) return true;
    level = PasteNode(parent, after, tree.m_pNode);
    if (!level.IsOk()) return false;
    // Parents are entered before their children, so the later announcements reach listeners from
    // the top down.
    added.push_back({GetNode(parent), {GetNode(level)}});
  }
  // With childrenOnly this is the target itself, which also makes the result valid although no top
  // node was pasted.
  out = level;
  for (const CNodeTree& child : tree.m_children) {
    wxTreeItemId item;
    if (!PasteLevel(level, wxTreeItemId(), child, false, item, added)) return false;
  }
  return true;
}

wxTreeItemId CTreeCtrlOstrel::PasteNodeTree(const wxTreeItemId& parent, const wxTreeItemId& after,
                                            const CNodeTree& tree, bool childrenOnly) {
  if (!parent.IsOk() || !tree.m_pNode || (childrenOnly && tree.m_children.empty())) return {};
  // What stood below the parent before: on failure everything else goes.
  std::vector<wxTreeItemId> before;
  // Direct children are enough here, since a pasted top item takes its whole subtree with it when
  // it is removed.
  CTreeCtrlOstrelAnc::GetChildren(parent, before, false);
  // False when there is no store or it cannot start a batch. The paste then runs without one, and
  // the clean-up below is left out.
  const bool batch = m_pStore && m_pStore->BeginBatch(ParentRootOf(GetNode(parent)));
  wxTreeItemId top;
  std::vector<std::pair<NODE*, std::vector<NODE*>>> added;
  // Holds back repainting while many items are inserted and perhaps removed again. The early
  // return below has to thaw as well.
  Freeze();
  const bool ok = PasteLevel(parent, after, tree, childrenOnly, top, added);
  // Nothing pasteable: nothing was stored, and nothing was refused.
  if (ok && !top.IsOk()) {
    if (batch) m_pStore->EndBatch(true);
    Thaw();
    return {};
  }
  // The batch is closed before the tree is cleaned up, so the store has settled the rows by the
  // time the items go.
  if (batch) m_pStore->EndBatch(ok);
  if (!ok && batch) {
    std::vector<wxTreeItemId> now;
    CTreeCtrlOstrelAnc::GetChildren(parent, now, false);
    std::vector<NODE*> removed, closed;
    // Compares the children with the list taken at the start: with A and B before and A, B and C
    // now, C alone is removed.
    for (const wxTreeItemId& i : now)
      if (std::find(before.begin(), before.end(), i) == before.end()) DeleteItem(i, removed, closed, 0);
  }
  Thaw();
  if (!ok) {
    const std::string why = "Nothing was pasted: the repository refused one of the nodes";
    CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, why.c_str(), "Paste", 0, "PasteNodeTree", -1);
    CQVMsg::Get().ProcessLastMessage("PasteNodeTree", nullptr);
    if (batch) return {};
  }
  // Announced after the batch has ended, so listeners do not hear of nodes that a failed batch
  // takes back. The calls are grouped as PasteLevel recorded them, one per pasted node.
  if (COstrelAppFcd::Exists())
    for (auto& [p, nodes] : added) COstrelAppFcd::Get()->OnAddNode(p, NodeList(nodes.begin(), nodes.end()));
  Refresh();
  return ok ? top : wxTreeItemId();
}

int32_t CTreeCtrlOstrel::MoveStoredNode(NODE* node, NODE* parent, int32_t afterNo) {
  // A node with a negative number has never been stored, so there is no row to move. The store to
  // use is found through the new parent's root, not the node's old one.
  if (!node || !parent || !m_pStore || node->GetNodeNo() < 0) return -1;
  return m_pStore->MoveNode(ParentRootOf(parent), node->GetNodeNo(), parent->GetNodeNo(), afterNo);
}

int32_t CTreeCtrlOstrel::Paste(NODE* node) {
  wxTreeItemId item = ItemOf(node);
  if (!node || !item.IsOk() || m_clipboard.IsEmpty() || !m_clipboard.AllowPaste(node)) return -1;
  CQVMsg::Get().LogStatus("Pasting...");
  int32_t rc = 0;
  // A copied tree takes precedence; without one, the clipboard holds cut items, which are moved
  // instead of duplicated.
  if (m_clipboard.m_tree.m_pNode) {
    rc = PasteNodeTree(item, wxTreeItemId(), m_clipboard.m_tree, m_clipboard.m_bChildrenOnly).IsOk() ? 0 : -1;
  } else {
    // Works on its own list because MoveItem replaces ids in m_cut while the loop is running.
    const std::vector<wxTreeItemId> cut = m_clipboard.m_cut;
    for (const wxTreeItemId& c : cut) {
      NODE* n = GetNode(c);
      // Read again in each round, as the previous move may have added a new last child. With A
      // below the target and X and Y cut, X goes after A and Y after X, so the cut order is kept.
      // An item that is already last needs no move.
      wxTreeItemId last = GetLastChild(item);
      if (!n || last == c) continue;
      // The store moves the node first and the item follows on success. A refusal sets the result
      // to -1 but does not stop the remaining moves. An afterNo of -1 goes with a target that has
      // no children.
      if (MoveStoredNode(n, node, last.IsOk() ? GetNodeNo(last) : -1) == 0) MoveItem(item, c, wxTreeItemId());
      else rc = -1;
    }
    // A cut is used up by one paste, whereas copied nodes stay available for pasting again.
    m_clipboard.m_cut.clear();
  }
  CQVMsg::Get().LogStatus("");
  return rc;
}

// ---- moving items

wxTreeItemId CTreeCtrlOstrel::DuplicateItem(const wxTreeItemId& parent, const wxTreeItemId& item,
                                            const wxTreeItemId& after) {
  auto* old = dynamic_cast<CNodeItemData*>(GetItemData(item));
  if (!old || !parent.IsOk()) return {};
  // An item owns its data object and deletes it when it goes, so the duplicate needs an object of
  // its own. Both point to the same node for the moment; the caller must clear the pointer in the
  // old one.
  auto* data = new CNodeItemData(old->m_pNode);
  data->m_bTextCallback = old->m_bTextCallback;
  // The whole text: names run to 256 characters.
  const wxString text = GetItemText(item);
  const int image = GetItemImage(item);
  // An invalid position appends, ITEM_FIRST puts the item in front, and anything else inserts it
  // behind the given sibling.
  wxTreeItemId dup = !after.IsOk()      ? CTreeCtrlOstrelAnc::AppendItem(parent, text, image, -1, data)
                     : after == ITEM_FIRST ? PrependItem(parent, text, image, -1, data)
                                           : CTreeCtrlOstrelAnc::InsertItem(parent, after, text, image, -1, data);
  if (!dup.IsOk()) {
    delete data;
    return dup;
  }
  SetItemState(dup, GetItemState(item));
  // The shared node now refers to the new item and the new parent. From here on a lookup from node
  // to item finds the duplicate, even though the old item still exists.
  if (NODE* n = old->m_pNode) {
    n->SetHandleItem(dup.GetID());
    n->SetParentNode(GetNode(parent));
  }
  return dup;
}

wxTreeItemId CTreeCtrlOstrel::MoveItem(const wxTreeItemId& parent, const wxTreeItemId& item,
                                       const wxTreeItemId& after) {
  // Old parent, selection and expansion are read first, because the item they belong to is gone by
  // the time they are needed.
  NODE* from = GetNode(GetItemParent(item));
  const bool selected = GetSelection() == item;
  const bool expanded = IsExpanded(item);
  wxTreeItemId dup = DuplicateItem(parent, item, after);
  if (!dup.IsOk()) return dup;
  std::vector<wxTreeItemId> children;
  CTreeCtrlOstrelAnc::GetChildren(item, children, false);
  for (const wxTreeItemId& c : children) MoveSubtree(dup, c);
  // Cut entries hold item ids, and the old id dies with the item. Without this a later paste would
  // look for an item that no longer exists.
  for (wxTreeItemId& cut : m_clipboard.m_cut)
    if (cut == item) cut = dup;
  // The old item goes; its node now belongs to the new one.
  if (auto* data = dynamic_cast<CNodeItemData*>(GetItemData(item))) data->m_pNode = nullptr;
  // The selection is dropped by hand and set on the new item further down, instead of being left
  // for the control to settle during the deletion.
  if (GetSelection() == item) Unselect();
  // Takes the old subtree with it. MoveSubtree has already detached the nodes of the items it
  // duplicated, so they live on in the new items.
  Delete(item);
  // Done after the children have been moved, since an item without children has nothing to expand.
  if (expanded) Expand(dup);
  if (selected) SelectItem(dup);
  NODE* to = GetNode(parent);
  // Announced when the parent changes; a move within the same parent alters just the order and is
  // not reported.
  if (COstrelAppFcd::Exists() && from != to && GetNode(dup))
    COstrelAppFcd::Get()->OnMoveNode(from, to, NodeList{GetNode(dup)});
  return dup;
}

void CTreeCtrlOstrel::MoveSubtree(const wxTreeItemId& parent, const wxTreeItemId& item) {
  const bool expanded = IsExpanded(item);
  // Appending in the order of the old children keeps their sequence. The old item is not deleted
  // here: MoveItem removes the whole old branch at once, after this recursion has finished.
  wxTreeItemId dup = DuplicateItem(parent, item, wxTreeItemId());
  if (!dup.IsOk()) return;
  std::vector<wxTreeItemId> children;
  CTreeCtrlOstrelAnc::GetChildren(item, children, false);
  for (const wxTreeItemId& c : children) MoveSubtree(dup, c);
  for (wxTreeItemId& cut : m_clipboard.m_cut)
    if (cut == item) cut = dup;
  if (auto* data = dynamic_cast<CNodeItemData*>(GetItemData(item))) data->m_pNode = nullptr;
  if (expanded) Expand(dup);
}

// ---- sorting

void CTreeCtrlOstrel::SortItem(NODE* node) {
  if (!node || !ItemOf(node).IsOk()) return;
  wxBusyCursor wait;
  std::vector<NODE*> children;
  GetChildren(node, children, false);
  // The stable sort leaves nodes that compare as equal in their present order, so sorting twice
  // changes nothing further.
  std::stable_sort(children.begin(), children.end(), [](NODE* a, NODE* b) { return a->AlphaCmp(*b) < 0; });
  // With the application facade the new order is handed to it; without one, the tree's items are
  // rebuilt in that order.
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->SortFolder(node, children);
  else RebuildFolder(node, children);
}

// ---- command texts

bool CTreeCtrlOstrel::GetCommandText(int id, bool popup, std::string& text) const {
  // Cleared first, so that a false result leaves no text from an earlier call behind.
  text.clear();
  // The texts are the tree's own strings, whether or not a menu was made yet.
  RegisterTreeResources();
  NODE* n = GetNode();
  // The shortcut follows the text only where the main menu shows it.
  auto withKey = [&](uint32_t label, uint32_t key, bool always) {
    QVLoadString(label, text);
    std::string k;
    if ((always || !popup) && QVLoadString(key, k)) text += "\t" + k;
    return true;
  };
  switch (id) {
    case 749: {
      uint32_t label = 112;
      // Closing is tested before the repository connection, so a root that is closing gets label
      // 114 even when the connection is gone. Label 112 remains for the ordinary case.
      if (n && n->GetFcd() && n->GetFcd()->IsClosing()) label = 114;
      else if (!COstrelComFcd::Get() || !COstrelComFcd::Get()->IsConnectedToRepository()) label = 113;
      return withKey(label, 338, false);
    }
    case ID_OPEN:
      return withKey(352, 418, false);
    case ID_RENAME:
      // The true flag shows the rename key in context menus too; the open commands show theirs in
      // the main menu only.
      return withKey(148, 149, true);
    case ID_IGNORE:
      QVLoadString(n && n->IsObjectIgnore() ? 361 : 359, text);
      return true;
    case ID_ADD_PROCS:
    case ID_ADD_SEQS: {
      // The name a new comparison of the kind gets, while it can be had.
      auto* fcd = n ? dynamic_cast<COstrelCmpRootFcd*>(n->GetFcd()) : nullptr;
      // On false, UpdateCommand leaves the menu entry with the text it already has.
      if (!fcd || !fcd->IsAllConnected()) return false;
      const RSTYPE& type = id == ID_ADD_PROCS ? RSTYPE::PROCLS : RSTYPE::SEQLS;
      fcd->GetDfltComparisonName(type.GetObjectType(), text);
      return !text.empty();
    }
  }
  return false;
}

bool CTreeCtrlOstrel::IsAddComparisonEnabled() const {
  NODE* n = GetNode();
  auto* fcd = n ? dynamic_cast<COstrelCmpRootFcd*>(n->GetFcd()) : nullptr;
  return fcd && fcd->IsAllConnected() && !fcd->IsClosing();
}

void CTreeCtrlOstrel::InsertComparisonsMenu(wxMenu* menu) const {
  const int queryPos = GetMenuItemPosition(menu, ID_ADD_QUERY);
  // A menu without the query entry is not one this method fills, so it stays as it is.
  if (queryPos < 0) return;
  // Removes what an earlier call appended. The same position is destroyed repeatedly because later
  // entries move up: with the query at 2 and five entries, position 3 goes twice and three entries
  // remain.
  while (menu->GetMenuItemCount() > size_t(queryPos) + 1)
    menu->Destroy(menu->FindItemByPosition(size_t(queryPos) + 1));
  NODE* n = GetNode();
  auto* fcd = n ? dynamic_cast<COstrelCmpRootFcd*>(n->GetFcd()) : nullptr;
  // These entries depend on the selected node's facade, while the combined one is always there.
  // Whether an entry can be used is decided separately by IsCommandEnabled.
  if (fcd && fcd->IsCommonTableType(TABLETYPE::TABLE)) menu->Append(ID_ADD_TABLES, "&Tables");
  if (fcd && fcd->IsCommonTableType(TABLETYPE::VIEW)) menu->Append(ID_ADD_VIEWS, "&Views");
  menu->Append(ID_ADD_TABLES_VIEWS, "&Tables/Views");
  if (fcd && fcd->IsFunctionSupported(FN_PROCEDURES)) menu->Append(ID_ADD_PROCS, "&Procedures/Functions");
  if (fcd && fcd->IsFunctionSupported(FN_SEQUENCES)) menu->Append(ID_ADD_SEQS, "Sequences");
}

// ---- retrieve and cancel

wxWindow* CTreeCtrlOstrel::GetRetrievePage() const {
  NODE* n = GetNode();
  if (!n) return nullptr;
  // A page is a window of its own as well as the facade's open item.
  auto window = [](IOstrelItemWnd* page) { return dynamic_cast<wxWindow*>(page); };
  // The page in front wins if it shows the selected node. Otherwise the facade's open pages are
  // searched below.
  if (m_fnCurrentPage)
    if (IOstrelItemWnd* page = m_fnCurrentPage(); page && page->GetNode() == n) return window(page);
  if (!COstrelAppFcd::Exists()) return nullptr;
  const SYNCID& kind = n->GetSyncID(VIEWID::DETAIL);
  if (kind.Is(SYNCID::None)) return nullptr;
  COstrelBase* item = nullptr;
  IOstrelItemWnd* page = nullptr;
  // Looks first for a page opened for this node, then for one of the same kind without naming a
  // node. The second may be showing another node, so its node is compared before it is accepted.
  if (n->GetFcd() && COstrelAppFcd::Get()->GetOpen(n, kind, false, item, page) && page) return window(page);
  if (COstrelAppFcd::Get()->GetOpen(nullptr, kind, true, item, page) && page && page->GetNode() == n)
    return window(page);
  return nullptr;
}

bool CTreeCtrlOstrel::CancelCmpRootOpen() {
  // The enabled test has already established a selected root with a comparison facade, so the cast
  // below can be used without another check.
  if (!IsCommandEnabled(ID_CANCEL_CMPROOT)) return false;
  dynamic_cast<COstrelCmpRootFcd*>(GetNode()->GetFcd())->CancelCmpRootOpen();
  return true;
}

// ---- command routing

void CTreeCtrlOstrel::UpdateCommand(wxUpdateUIEvent& e, bool popup) {
  const int id = e.GetId();
  // Schedule commands are answered by their own service. If it is absent or does not know the
  // command, the entry is disabled.
  if (IsScheduleCommand(id)) {
    if (!m_pScheduleSvc || !m_pScheduleSvc->OnUpdateCmd(e)) e.Enable(false);
    return;
  }
  const bool enabled = IsCommandEnabled(id);
  // Cancel and Stop are the tree's only while a root opens: otherwise the
  // next command target decides.
  if ((id == ID_CANCEL || id == ID_STOP) && !enabled) return;
  e.Enable(enabled);
  if (id == ID_KEEP_SORTED) e.Check(IsKeepSorted());
  std::string text;
  // The text is replaced only for commands that have one here; the others keep their menu text.
  if (GetCommandText(id, popup, text)) e.SetText(wxString::FromUTF8(text));
}

void CTreeCtrlOstrel::OnMenuEvent(wxCommandEvent& e) {
  // The event is passed on both for foreign commands and for tree commands that OnCommand
  // declines, such as Cancel while no root is opening.
  if (!IsTreeCommand(e.GetId()) || !OnCommand(e.GetId())) e.Skip();
}

void CTreeCtrlOstrel::OnUpdateUIEvent(wxUpdateUIEvent& e) {
  if (!IsTreeCommand(e.GetId())) {
    e.Skip();
    return;
  }
  // A context menu leaves out the shortcuts.
  const auto* menu = dynamic_cast<const wxMenu*>(e.GetEventObject());
  UpdateCommand(e, menu && IsPopupMenu(const_cast<wxMenu*>(menu)));
  // UpdateCommand leaves Cancel and Stop undecided when no root is opening. No enabled state has
  // been set then, and the event goes on to the next handler.
  if (!e.GetSetEnabled()) e.Skip();
}

// ---- while a label is edited

bool CTreeCtrlOstrel::IsLabelEditCommandEnabled(int id, bool& enabled) const {
  wxTextCtrl* edit = GetEditControl();
  // False means the edit field has no say in this command, and enabled is left untouched. True
  // means the answer concerns the text in the field, not the node.
  if (!edit || (id != ID_CUT && id != ID_COPY && id != ID_PASTE)) return false;
  enabled = id == ID_PASTE ? edit->CanPaste() : id == ID_CUT ? edit->CanCut() : edit->CanCopy();
  return true;
}

bool CTreeCtrlOstrel::OnLabelEditCommand(int id) {
  bool enabled = false;
  if (!IsLabelEditCommandEnabled(id, enabled)) return false;
  wxTextCtrl* edit = GetEditControl();
  // A disabled command does nothing but still counts as handled. Otherwise Cut with no text
  // selected would fall through and cut the node whose label is being edited.
  if (enabled) {
    if (id == ID_CUT) edit->Cut();
    else if (id == ID_COPY) edit->Copy();
    else edit->Paste();
  }
  return true;
}

void CTreeCtrlOstrel::UpdatePageDisplay() {
  IOstrelItemWnd* page = m_fnCurrentPage ? m_fnCurrentPage() : nullptr;
  NODE* shown = page ? page->GetNode() : nullptr;
  // Folder pages and object list pages show other nodes' state, so they are the ones told to
  // update; pages of other nodes are left alone.
  if (!shown || !(shown->IsUserFolder() || shown->IsVirtualChildrenParent())) return;
  if (m_fnPageDisplay) m_fnPageDisplay(page);
}

void CTreeCtrlOstrel::OnFileOpen(NODE* node) {
  if (!node) return;
  if (m_fnOpenNode)
    m_fnOpenNode(node);
  else if (COstrelAppFcd::Exists())
    COstrelAppFcd::Get()->OpenNode(node, COstrelAppFcd::OPEN_SELECT, -1);
}

bool CTreeCtrlOstrel::AllowCmpRootOpen(const NODE* n) const {
  // Opening needs a repository connection and a root at rest: not open, not opening, not closing
  // and without a facade.
  return n && n->IsCmpRoot() && COstrelComFcd::Get() && COstrelComFcd::Get()->IsConnectedToRepository() &&
         !n->GetFcd() && !n->IsCmpRootOpen() && !n->IsCmpRootOpening() && !n->IsFcdClosing();
}

bool CTreeCtrlOstrel::AllowCmpRootCancel(const NODE* n) const {
  return n && n->IsCmpRoot() && n->IsCmpRootOpening();
}

void CTreeCtrlOstrel::OnUpdateAddNewQuery(wxUpdateUIEvent& ui) const {
  NODE* n = GetNode();
  // Both sides are checked, so a node with an object list on either side cannot take a query.
  ui.Enable(Connected(n) && !n->IsVirtual() && !n->GetRsType(0).IsVirtualChildren() &&
            !n->GetRsType(1).IsVirtualChildren());
}

void CTreeCtrlOstrel::OnUpdateAddTableRI(wxUpdateUIEvent& ui, const TABLETYPE& type) const {
  NODE* n = GetNode();
  const bool userFolder = n && !n->IsVirtualFolder() && (n->IsCmpRoot() || IsFolder(n));
  if (!userFolder || !Connected(n)) {
    ui.Enable(false);
    return;
  }
  // Tables and views together always; one type only when both sides have it.
  auto* fcd = dynamic_cast<COstrelCmpRootFcd*>(n->GetFcd());
  ui.Enable(type.Is(TABLETYPE::NONE) || (fcd && fcd->IsAllConnected() && fcd->IsCommonTableType(type)));
}

bool CTreeCtrlOstrel::IsCommandEnabled(int id) const {
  // While a label is edited, Cut, Copy and Paste depend on the text field, so this test has to
  // come before any look at the node.
  if (bool enabled = false; IsLabelEditCommandEnabled(id, enabled)) return enabled;
  NODE* n = GetNode();
  const bool userFolder = n && !n->IsVirtualFolder() && (n->IsCmpRoot() || IsFolder(n));
  switch (id) {
    case ID_NEW_FOLDER:
      return userFolder && Connected(n);
    case ID_ADD_TABLES_VIEWS:
    case ID_ADD_TABLES:
    case ID_ADD_VIEWS:
    case ID_ADD_QUERY: {
      // A local event is passed to the update handler and its answer read back, so the menu and
      // this method follow the same rule.
      wxUpdateUIEvent ui(id);
      if (id == ID_ADD_QUERY)
        OnUpdateAddNewQuery(ui);
      else
        OnUpdateAddTableRI(ui, id == ID_ADD_TABLES ? TABLETYPE::TABLE
                               : id == ID_ADD_VIEWS ? TABLETYPE::VIEW
                                                    : TABLETYPE::NONE);
      return ui.GetEnabled();
    }
    case ID_ADD_PROCS:
    case ID_ADD_SEQS: {
      if (!userFolder || !Connected(n)) return false;
      // Only what both sides can list: a table type both have, a catalogue
      // function either side supports.
      auto* fcd = dynamic_cast<COstrelCmpRootFcd*>(n->GetFcd());
      if (!fcd || !fcd->IsAllConnected()) return false;
      return fcd->IsFunctionSupported(id == ID_ADD_PROCS ? FN_PROCEDURES : FN_SEQUENCES);
    }
    case ID_RENAME:
      return n && n->AllowRename();
    case ID_CUT:
      return n && !n->IsCmpRoot() && n->AllowDelete();
    case ID_COPY:
      return n && n->AllowCopy();
    case ID_PASTE:
      return n && m_clipboard.AllowPaste(n);
    case ID_DELETE:
      return n && n->AllowDelete();
    case ID_SORT:
    case ID_SORT_WS: {
      NODE* target = id == ID_SORT_WS ? GetWorkSpace() : n;
      if (!target || !HasMoreThanOneChild(target)) return false;
      // The workspace cannot be sorted by hand while it keeps itself sorted. Other targets must be
      // user folders or comparison roots.
      if (target->IsWorkSpace())
        return !IsKeepSorted();
      return target->IsUserFolder() || target->IsCmpRoot();
    }
    case ID_KEEP_SORTED:
      return true;
    case ID_UP_ONE_LEVEL:
      return n && n->GetParentNode();
    case 749:  // open a root
      return AllowCmpRootOpen(n);
    case 750: {  // cancel a root's opening
      auto* fcd = n ? dynamic_cast<COstrelCmpRootFcd*>(n->GetFcd()) : nullptr;
      return AllowCmpRootCancel(n) && fcd && !fcd->IsCancelingCmpRootOpen();
    }
    case ID_CLOSE_CMPROOT:
    case ID_CLOSE_OTHERS: {
      const NODE* root = n ? n->GetParentCmpRoot() : nullptr;
      // The command applies to the root above the selected node, so it is available from any node
      // below an open root. Closing the others also needs more than one root open.
      if (!root || !root->IsCmpRootOpen() || !root->GetFcd() || root->GetFcd()->IsClosing()) return false;
      if (id == ID_CLOSE_CMPROOT) return true;
      return COstrelAppFcd::Exists() && !COstrelAppFcd::Get()->IsClosing() &&
             COstrelAppFcd::Get()->GetOpenCmpRootCount() > 1;
    }
    case ID_OPEN:
      return n && n->GetNodeType().AllowRetrieve() && n->GetFcd() && !n->GetFcd()->IsClosing();
    case 784:  // refresh an object list's content
      return n && n->GetFcd() && n->IsVirtualChildrenParent() && IsVirtualFolderPopulated(n) &&
             COstrelAppFcd::Exists() && COstrelAppFcd::Get()->AllowRefreshVirtual(n);
    case ID_IGNORE:
      return n && n->IsSchemaObject();
    case ID_CANCEL:
    case ID_STOP:
      return IsCommandEnabled(ID_CANCEL_CMPROOT);
    case ID_EXPLORE:
      return n && COstrelAppFcd::Exists() && !(n->GetFcd() && n->GetFcd()->IsClosing());
    case ID_RETRIEVE: {
      // A page decides for itself; without one an object list is filled.
      if (wxWindow* page = GetRetrievePage()) {
        wxUpdateUIEvent update(ID_PAGE_START);
        update.SetEventObject(page);
        // The page's handler is asked directly and the event does not travel to parent windows, so
        // an answer from elsewhere cannot be mistaken for the page's own.
        page->GetEventHandler()->ProcessEventLocally(update);
        // Both tests are needed, because a page that never answered would otherwise count as
        // enabled.
        return update.GetSetEnabled() && update.GetEnabled();
      }
      return n && n->GetFcd() && COstrelAppFcd::Exists() && COstrelAppFcd::Get()->AllowRetrieveVirtual(n);
    }
  }
  if (IsScheduleCommand(id)) {
    wxUpdateUIEvent update(id);
    return m_pScheduleSvc && m_pScheduleSvc->OnUpdateCmd(update) && update.GetEnabled();
  }
  return false;
}

bool CTreeCtrlOstrel::OnCommand(int id) {
  // Comes first so that editing a label keeps Cut, Copy and Paste to its text. Below, true means
  // handled and also covers disabled commands, which are thereby not offered to other handlers.
  if (OnLabelEditCommand(id)) return true;
  NODE* n = GetNode();
  wxTreeItemId sel = GetSelection();
  switch (id) {
    case ID_NEW_FOLDER: {
      if (!IsCommandEnabled(id)) return true;
      wxTreeItemId item = AddNewFolder(sel, wxTreeItemId(), "New Folder");
      if (!item.IsOk()) {
        CQVMsg::Get().ProcessLastMessage("AddNewFolder", nullptr);
        return true;
      }
      // The parent is opened before the label edit starts, since the edit field needs a visible
      // item. The user then types over the provisional name.
      Expand(sel);
      SelectItem(item);
      EditLabel(item);
      return true;
    }
    case ID_ADD_TABLES:
    case ID_ADD_VIEWS:
    case ID_ADD_TABLES_VIEWS:
      // The id is turned into two flags: ID_ADD_TABLES gives true and false, ID_ADD_VIEWS false
      // and true, and the combined command true for both.
      if (IsCommandEnabled(id) && AddTableRI(sel, id != ID_ADD_VIEWS, id != ID_ADD_TABLES).IsOk()) Expand(sel);
      return true;
    case ID_ADD_PROCS:
    case ID_ADD_SEQS:
      if (IsCommandEnabled(id)) AddCmpDBObjLst(sel, id == ID_ADD_PROCS ? RSTYPE::PROCLS : RSTYPE::SEQLS);
      return true;
    case ID_ADD_QUERY:
      if (IsCommandEnabled(id)) AddNewQuery(sel);
      return true;
    case ID_RENAME:
      if (IsCommandEnabled(id)) EditLabel(sel);
      return true;
    case ID_DELETE:
      DeleteNodeAsk(n);
      return true;
    case ID_CUT:
      if (IsCommandEnabled(id)) CutItem(sel);
      return true;
    case ID_COPY:
      CopyItem(sel);
      return true;
    case ID_PASTE:
      // Paste, like CopyItem and DeleteNodeAsk, checks its own conditions, so no enabled test is
      // made here.
      Paste(n);
      return true;
    case ID_SORT:
      if (IsCommandEnabled(id)) SortItem(n);
      return true;
    case ID_SORT_WS:
      if (IsCommandEnabled(id)) SortItem(GetWorkSpace());
      return true;
    case ID_KEEP_SORTED: {
      const int32_t ws = GetWorkSpaceIndex();
      if (ws < 0) return true;
      const bool on = !COstrelWorkSpace::Get().GetKeepSorted(uint32_t(ws));
      // Sorting follows only when the new setting was accepted and is on; switching it off leaves
      // the present order.
      if (COstrelWorkSpace::Get().UpdateKeepSorted(uint32_t(ws), on) && on) SortItem(GetWorkSpace());
      return true;
    }
    case ID_UP_ONE_LEVEL:
      if (n && n->GetParentNode()) SelectItem(ItemOf(n->GetParentNode()));
      return true;
    case 749:
      if (IsCommandEnabled(id) && COstrelAppFcd::Exists()) {
        COstrelAppFcd::Get()->OpenCmpRoot(n, 0);
        CQVMsg::Get().ProcessLastMessage("OnCmpRootOpen", nullptr);
      }
      return true;
    case ID_CANCEL_CMPROOT:
      CancelCmpRootOpen();
      return true;
    case ID_CANCEL:
    case ID_STOP:
      // Returns false when no root is opening, so that the event goes on, whereas the tree's own
      // cancel command always counts as handled.
      return CancelCmpRootOpen();
    case ID_EXPLORE:
      if (IsCommandEnabled(id)) COstrelAppFcd::Get()->Explore(n);
      return true;
    case ID_RETRIEVE: {
      if (!n) return true;
      // A page showing the node does its own retrieving. The enabled test is used just for the
      // other case, filling an object list without a page.
      if (wxWindow* page = GetRetrievePage()) {
        wxCommandEvent start(wxEVT_MENU, ID_PAGE_START);
        start.SetEventObject(this);
        page->GetEventHandler()->ProcessEventLocally(start);
      } else if (IsCommandEnabled(id)) {
        COstrelAppFcd::Get()->PopulateVirtual(n, 1);
      }
      return true;
    }
    case ID_CLOSE_CMPROOT:
      if (IsCommandEnabled(id))
        COstrelAppFcd::Get()->CloseCmpRoot(const_cast<NODE*>(n->GetParentCmpRoot()), 7);
      return true;
    case ID_CLOSE_OTHERS:
      if (IsCommandEnabled(id))
        COstrelAppFcd::Get()->CloseOtherDBMSComparisons(const_cast<NODE*>(n->GetParentCmpRoot()));
      return true;
    case ID_OPEN:
      if (IsCommandEnabled(id)) OnFileOpen(n);
      return true;
    case 784:
      if (IsCommandEnabled(id)) COstrelAppFcd::Get()->PopulateVirtual(n, 3);
      return true;
    case ID_IGNORE:
      if (IsCommandEnabled(id) && COstrelAppFcd::Exists()) {
        // Read before the call, so that the command switches to the opposite state. The page
        // display is updated afterwards and so sees the new one.
        const bool ignored = n->IsObjectIgnore();
        COstrelAppFcd::Get()->IgnoreObject({n}, ignored ? 0 : 1);
        UpdatePageDisplay();
      }
      return true;
    case ID_DISPLAY_CHANGED:
      // Refresh marks the tree for repainting and Update carries it out at once, without waiting
      // for the next paint event.
      Refresh();
      Update();
      return true;
  }
  if (IsScheduleCommand(id)) return m_pScheduleSvc && m_pScheduleSvc->OnCmd(id);
  return false;
}

void CTreeCtrlOstrel::OnKeyDown(wxKeyEvent& e) {
  // While a drag from this tree is under way, Escape ends it and Ctrl is noted; the key is not
  // passed on.
  if (m_drag.m_data.IsValid() && IsDragSource()) {
    if (e.GetKeyCode() == WXK_ESCAPE) {
      OnEndDrag(1);
      return;
    }
    if (e.GetKeyCode() == WXK_CONTROL) m_bCtrl = true;
    // No command runs under a drag: a delete or a rename would take the
    // dragged node away, and its question would open under the grab.
    return;
  }
  if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
    // The activation this key brings opens the selected item wherever the
    // mouse is; the mark goes once the key has been handled.
    m_bKeyActivate = true;
    CallAfter([this] { m_bKeyActivate = false; });
  }
  // F2 and Delete work without regard to Ctrl, the letters only with it. A plain C gives 0 and is
  // skipped, so it stays available to the control's own key handling.
  const int id = e.GetKeyCode() == WXK_F2       ? ID_RENAME
                 : e.GetKeyCode() == WXK_DELETE ? ID_DELETE
                 : !e.ControlDown()             ? 0
                 : e.GetKeyCode() == 'X'        ? ID_CUT
                 : e.GetKeyCode() == 'C'        ? ID_COPY
                 : e.GetKeyCode() == 'V'        ? ID_PASTE
                                                : 0;
  if (id && OnCommand(id)) return;
  e.Skip();
}
