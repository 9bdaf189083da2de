/*
 * Runs the commands of a comparison's folder list, whose selected rows stand for nodes of the
 * object tree, and the item-level scripts that the folder list shares with a second list type. A
 * command turns the selected rows into nodes through the comparison and hands them to the tree,
 * the application facade or a script engine. Each such command has an update handler that tests
 * the same selection, so menus are enabled from the list's present state. The low bit of the
 * control's ID picks the side whose connection and properties the scripts use. A script request
 * passes its engine on to a background run, and further scripts on that side stay disabled while
 * it runs.
 */
#include "tlymcobu/cmplist/listctrlostrelcmpfolder.h"

#include <wx/menu.h>

#include <list>
#include <mutex>

#include "qvcom/report/qvmsgtype.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/retrieve/dostrelcmpfolder.h"
#include "tlymcobu/cmplist/ostrelsvccmprowselectschobj.h"
#include "tlymcobu/cmplist/schobjtree.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/tree/dragdata.h"
#include "tlymmn/tree/treeclipboard.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// The built-in English text stands in when the string resource cannot be loaded, so a command is
// not left without a caption.
std::string Text(uint32_t id, const char* fallback) {
  std::string s;
  return QVLoadString(id, s) ? s : std::string(fallback);
}

// A command text with its shortcut, which popup menus leave out.
std::string WithShortcut(const std::string& text, const std::string& shortcut, wxUpdateUIEvent& e) {
  // The cast gives null when the event comes from something other than a menu, and the shortcut is
  // then added as it is for a menu bar.
  wxMenu* menu = e.GetEventObject() ? dynamic_cast<wxMenu*>(e.GetEventObject()) : nullptr;
  return menu && IsPopupMenu(menu) ? text : text + "\t" + shortcut;
}

}  // namespace

// ---- the item-level scripts -----------------------------------------------------------------------

namespace itemtable {

COstrelDsPoolRepository* Pool() {
  COstrelComFcd* com = COstrelComFcd::Get();
  return com ? com->GetRepositoryPool() : nullptr;
}

// Even control IDs belong to side 0 and odd ones to side 1. Null without a facade, so callers test
// the result.
CQVTr* SideTr(CListCtrlOstrelCmpSchObjBase& list) {
  COstrelFcd* fcd = list.GetFcd();
  return fcd ? fcd->GetTr(int(list.GetID() & 1)) : nullptr;
}

// The command IDs here must be those that BindScriptAs binds, or an entry would have no handler.
// The XML entry carries no object or SQL type, unlike the other commands.
std::vector<tagScriptAsMenuItem> MenuItems() {
  using M = MXCListCtrlOstrelCmpItemTable<FolderItemTableType>;
  const OBJECTTYPE& item = OBJECTTYPE::Item;
  return {
      {item, SQLTYPE::Create, M::ID_CREATE, Text(376, "&Create")},
      {item, SQLTYPE::Drop, M::ID_DROP, Text(377, "&Drop")},
      {item, SQLTYPE::Rename, M::ID_RENAME, Text(453, "&Rename")},
      tagScriptAsMenuItem::Separator(),
      {item, SQLTYPE::Reorg, M::ID_REORG, Text(454, "R&eorg")},
      {item, SQLTYPE::Reconstruct, M::ID_RECONSTRUCT, Text(455, "R&econstruct")},
      tagScriptAsMenuItem::Separator(),
      {item, SQLTYPE::ReseedIdentity, M::ID_RESEED, Text(428, "&Reseed Identity")},
      {item, SQLTYPE::ReseedIdentityIfNecessary, M::ID_RESEED_IF, Text(429, "Reseed Identity &if Necessary")},
      {item, SQLTYPE::SelectIdentityInfo, M::ID_SELECT_IDENTITY, Text(430, "Se&lect Identity Info")},
      {item, SQLTYPE::Delete, M::ID_DELETE_ROWS, Text(465, "&Delete")},
      {item, SQLTYPE::Truncate, M::ID_TRUNCATE, Text(463, "&Truncate")},
      tagScriptAsMenuItem::Separator(),
      {OBJECTTYPE::NONE, SQLTYPE::None, M::ID_XML, Text(378, "&XML")},
  };
}

// Both masks are compared whole, so 64 alone excludes nothing. Flags of 2 drop the two reseed
// kinds; 66, which is 64 + 2, passes both tests and drops all five.
std::set<uint32_t> ExcludedKinds(uint32_t flags) {
  std::set<uint32_t> out;
  if ((flags & 2) == 2) {
    out.insert(SCRIPTAS_TYPE::ReseedIdentity.GetID());
    out.insert(SCRIPTAS_TYPE::ReseedIdentityIfNecessary.GetID());
  }
  if ((flags & 66) == 66) {
    out.insert(SCRIPTAS_TYPE::Create.GetID());
    out.insert(SCRIPTAS_TYPE::Drop.GetID());
    out.insert(SCRIPTAS_TYPE::SelectIdentityInfo.GetID());
  }
  return out;
}

// Yields 2 when the repository reports a side effect for selecting identity info on this side's
// product, which makes ExcludedKinds leave out the reseed kinds. Without a repository pool or a
// connection the answer is 0.
uint32_t IdentityFlags(CListCtrlOstrelCmpSchObjBase& list) {
  COstrelDsPoolRepository* pool = Pool();
  CQVTr* tr = SideTr(list);
  return pool && tr && pool->HasSideEffect(tr, OBJECTTYPE::Item, SQLTYPE::SelectIdentityInfo) ? 2 : 0;
}

// Selected text decides the rows only if the current cell lies inside it, or if there is no
// current cell. With the current cell elsewhere the row selection counts, even though text is
// still marked.
bool IsTextSelection(CListCtrlOstrelCmpSchObjBase& list) {
  if (!list.HasTextSelection()) return false;
  const int32_t row = list.GetCurrentItem(), col = list.GetCurrentSubItem();
  return row < 0 || col < 0 || list.IsTextSelected(row, col);
}

static std::vector<int32_t> Rows(CListCtrlOstrelCmpSchObjBase& list) {
  std::vector<int32_t> rows;
  if (IsTextSelection(list)) list.GetSelectedTextItems(rows);
  else list.GetSelectedItems(rows);
  return rows;
}

int32_t ItemCount(CListCtrlOstrelCmpSchObjBase& list) { return int32_t(Rows(list).size()); }

// Returns -1 without a facade or a row store, before the log is cleared or an engine is made.
// Otherwise the result is that of the thread start, where 0 means the run has begun.
int32_t ScriptAs(CListCtrlOstrelCmpSchObjBase& list, const SCRIPTAS_TYPE& type, uint32_t flags) {
  COstrelFcd* fcd = list.GetFcd();
  CDOstrelCmpSchObjBase* d = list.GetDoCmpSchObjBase();
  if (!fcd || !d) return -1;
  if (CWndOstrelCmpDBObj* view = list.GetWndOwner())
    if (CWndOstrelLogTask* log = view->GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  // The excluded kinds come from the caller's flags alone; the 0x100 bit is added only for the
  // thread call below.
  auto engine = std::make_unique<COstrelScriptAsEngine>(fcd, OBJECTTYPE::Item, type, list.GetID() & 1,
                                                        ExcludedKinds(flags));
  std::vector<uint64_t> items;
  for (int32_t r : Rows(list)) items.push_back(uint64_t(r));
  const int32_t rc = d->ScriptAsXMLThread(items, engine.get(), flags | 0x100);
  // A refused request keeps the engine here, and frees it; a started one
  // hands it to the run, whose end gives it to the view.
  if (rc == 0) engine.release();
  return rc;
}

// The shared precondition of the script commands. A script running on this side blocks them, while
// one on the other side does not. The comparison is tested first because the later terms call
// through it.
static bool Common(CListCtrlOstrelCmpSchObjBase& list) {
  COstrelCmpBase* cmp = list.GetCmpBase();
  CDOstrelCmpSchObjBase* d = list.GetDoCmpSchObjBase();
  return cmp && d && !d->IsSetNA() && cmp->GetNode() && !cmp->IsScriptAsXMLRunning(int(list.GetID() & 1)) &&
         !cmp->IsSetActive();
}

// One matching row is enough, so a mixed selection of tables and views still enables the command.
// The comparison is used without a null check: call this only after Common has returned true, as
// both update functions do through the order of their && terms.
static bool HoldsKind(CListCtrlOstrelCmpSchObjBase& list, bool systemTables) {
  COstrelCmpBase* cmp = list.GetCmpBase();
  const int side = int(list.GetID() & 1);
  for (int32_t r : Rows(list)) {
    NODE* n = cmp->GetCmpResultNodeFromItem(uint64_t(r));
    if (!n) continue;
    // A table or view node names which of the two it is by its table type.
    const OBJECTTYPE& kind = n->GetObjectType(side, 1);
    if (kind.Is(OBJECTTYPE::TABLE) || (systemTables && kind.Is(OBJECTTYPE::SYSTEMTABLE))) return true;
  }
  return false;
}

void UpdateScriptAs(CListCtrlOstrelCmpSchObjBase& list, const SCRIPTAS_TYPE& type, wxUpdateUIEvent& e) {
  const bool rows = list.HasTextSelection() || list.GetSelectedCount() > 0;
  // The kind is recognised by address, not by value, so the caller must pass the
  // SCRIPTAS_TYPE::XML object itself and not a copy. Only XML accepts system tables as well as
  // ordinary ones.
  e.Enable(Common(list) && rows && HoldsKind(list, &type == &SCRIPTAS_TYPE::XML));
}

void UpdateIdentity(CListCtrlOstrelCmpSchObjBase& list, int id, wxUpdateUIEvent& e) {
  // Unlike UpdateScriptAs, this asks for selected rows; a text selection alone does not enable the
  // identity commands.
  const bool base = Common(list) && list.GetSelectedCount() > 0 && HoldsKind(list, false);
  if (id != MXCListCtrlOstrelCmpItemTable<FolderItemTableType>::ID_RESEED) {
    e.Enable(base);
    return;
  }
  std::string desc;
  COstrelDsPoolRepository* pool = Pool();
  CQVTr* tr = SideTr(list);
  // The description is both shown and used as a condition. If it is empty, the base condition
  // decides; if not, it follows the caption in parentheses and the side must also allow updates.
  if (pool && tr) pool->GetSideEffectDesc(tr, OBJECTTYPE::Item, SQLTYPE::ReseedIdentity, desc);
  std::string text = Text(428, "&Reseed Identity");
  if (!desc.empty()) text += " (" + desc + ")";
  e.SetText(text);
  COstrelCmpBase* cmp = list.GetCmpBase();
  e.Enable(base && (desc.empty() || (cmp && cmp->GetEffectivePropertyAllowUpdate(int(list.GetID() & 1)))));
}

}  // namespace itemtable

// ---- the template's commands ----------------------------------------------------------------------

template <class T>
void MXCListCtrlOstrelCmpItemTable<T>::BindScriptAs() {
  // The type is held as a pointer so that the handlers pass on the original object, which the
  // address comparison in UpdateScriptAs relies on.
  struct tagCmd {
    int id;
    const SCRIPTAS_TYPE* type;
    int flags;  // -1: the identity flags of the side
    bool identity;
  };
  // Entries with 66 exclude create, drop, identity select and both reseed kinds from the engine.
  // Entries with -1 ask the side when the command runs: on a product with the side effect, Create
  // goes out with flags 2, elsewhere with 0.
  const tagCmd cmds[] = {{ID_CREATE, &SCRIPTAS_TYPE::Create, -1, false},
                         {ID_DROP, &SCRIPTAS_TYPE::Drop, 0, false},
                         {ID_RENAME, &SCRIPTAS_TYPE::Rename, 66, false},
                         {ID_REORG, &SCRIPTAS_TYPE::Reorg, 66, false},
                         {ID_RECONSTRUCT, &SCRIPTAS_TYPE::Reconstruct, 66, false},
                         {ID_DELETE_ROWS, &SCRIPTAS_TYPE::Delete, 66, false},
                         {ID_TRUNCATE, &SCRIPTAS_TYPE::Truncate, 66, false},
                         {ID_RESEED, &SCRIPTAS_TYPE::ReseedIdentity, 0, true},
                         {ID_RESEED_IF, &SCRIPTAS_TYPE::ReseedIdentityIfNecessary, 0, true},
                         {ID_SELECT_IDENTITY, &SCRIPTAS_TYPE::SelectIdentityInfo, -1, true},
                         {ID_XML, &SCRIPTAS_TYPE::XML, -1, false}};
  // Each handler copies its entry, because the table is local and gone once this function returns.
  // The identity mark only chooses the update function; the command itself takes the same path for
  // every entry.
  for (const tagCmd& c : cmds) {
    this->Bind(
        wxEVT_MENU,
        [this, c](wxCommandEvent&) {
          OnScriptAs(*c.type, c.flags < 0 ? itemtable::IdentityFlags(*this) : uint32_t(c.flags));
        },
        c.id);
    this->Bind(
        wxEVT_UPDATE_UI,
        [this, c](wxUpdateUIEvent& e) {
          if (c.identity) itemtable::UpdateIdentity(*this, c.id, e);
          else OnUpdateScriptAs(*c.type, e);
        },
        c.id);
  }
}

// The definition of BindScriptAs stands in this source file, so other sources can link only
// against the instantiations named here. A further item table type needs its own line.
template class MXCListCtrlOstrelCmpItemTable<FolderItemTableType>;
template class MXCListCtrlOstrelCmpItemTable<LsItemTableType>;

// ---- the folder list ----------------------------------------------------------------------------

CHeaderCtrlCmpFolder::CHeaderCtrlCmpFolder(CListCtrlOstrelCmpFolder* list)
    : CHeaderCtrlCmpSchObjBase(*list), m_pList(list) {}

CListCtrlOstrelCmpFolder::CListCtrlOstrelCmpFolder(CWndOstrelCmpDBObj* view, CDOstrelCmpFolder* store, uint32_t side)
    : MXCListCtrlOstrelCmpItemTable<FolderItemTableType>(view, store, side), m_pDoFolder(store) {}

CListCtrlOstrelCmpFolder::~CListCtrlOstrelCmpFolder() = default;

// The base is created first, and its failure ends the creation before a header or a command
// handler exists.
bool CListCtrlOstrelCmpFolder::OnCreate() {
  if (!MXCListCtrlOstrelCmpItemTable<FolderItemTableType>::OnCreate()) return false;
  m_pHeader = new CHeaderCtrlCmpFolder(this);
  SetHeaderCtrl(m_pHeader);
  // Both members point to the one header: this class uses its own type, the base the more general
  // one.
  m_pHeaderSchObj = m_pHeader;
  m_pRowSelectFolder = std::make_unique<COstrelSvcCmpRowSelectLs>(*this);
  // The list receives a plain pointer while the unique_ptr member keeps ownership, so the service
  // must not be replaced without setting it again.
  SetRowSelectSvc(m_pRowSelectFolder.get());
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditCut(); }, ID_CUT);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsSelectionDeletable()); }, ID_CUT);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnEditPaste(); }, ID_PASTE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateEditPaste()); }, ID_PASTE);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAddToTree(); }, ID_ADD_TO_TREE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateAddToTree()); }, ID_ADD_TO_TREE);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSort(); }, ID_SORT);
  Bind(wxEVT_UPDATE_UI,
       [this](wxUpdateUIEvent& e) {
         std::string text;
         // OnUpdateSort fills the text whether or not it enables the command, so the caption names
         // the folder even when greyed out.
         e.Enable(OnUpdateSort(text));
         e.SetText(text);
       },
       ID_SORT);
  return true;
}

// The menu is looked up once per process. If the resource loads, nothing is registered; if not,
// the built-in menu is registered under the same ID, so callers get MENU_FOLDER either way.
int32_t CListCtrlOstrelCmpFolder::GetMenuResourceID() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (QVLoadPopupMenu(uint32_t(MENU_FOLDER))) return;
    // Entries with ID 0 issue no command: those with children are submenus, and those with an
    // empty text divide the groups. The other IDs must match the handlers' command IDs.
    QVRegisterMenu(uint32_t(MENU_FOLDER),
                   {{0,
                     "Folder",
                     {{1545, "&Explore", {}},
                      {57601, "&Open", {}},
                      {144, "Add To Tree", {}},
                      {0, "", {}},
                      {57635, "Cu&t", {}},
                      {57634, "&Copy", {}},
                      {57637, "&Paste", {}},
                      {57642, "Select &All", {}},
                      {0, "Select &Text", {{1819, "Clear", {}}}},
                      {0, "", {}},
                      {723, "&Delete", {}},
                      {1916, "&Ignore Object", {}},
                      {0, "", {}},
                      {603, "&Fit All", {}},
                      {606, "Fit &Header", {}},
                      {607, "Fit &Text", {}},
                      {0, "", {}},
                      {0, "&Row Filter", {{480, "C&lear", {}}}},
                      {0, "Co&lumn Filter", {{684, "Clear", {}}}},
                      {0,
                       "&View",
                       {{631, "Show &Null", {}, true},
                        {1797, "Show &White Space", {}, true},
                        {1798, "Show &Line Endings", {}, true},
                        {0, "", {}},
                        {1400, "&Horizontal View", {}, true}}},
                      {0, "", {}},
                      {1409, "Save Ro&ws As...", {}},
                      {57604, "Save As...", {}},
                      {0, "", {}},
                      {1709, "Sort", {}},
                      {1760, "Filter On Item Text", {}},
                      {0,
                       "Comparison Properties",
                       {{175, "Cmp Properties", {}},
                        {0, "", {}},
                        {683, "Find in Display", {}},
                        {1764, "Filter Settings On Column Name", {}}}}}}});
  });
  return MENU_FOLDER;
}

bool CListCtrlOstrelCmpFolder::IsSmallItemImage(int32_t row, uint32_t) {
  // A negative row is ruled out before the cast, since -1 would turn into the largest unsigned
  // item number.
  NODE* node = m_pCmp && row >= 0 ? m_pCmp->GetCmpResultNodeFromItem(uint64_t(row)) : nullptr;
  return node && node->GetNodeType().Is(NODETYPE::RESULTSET) && !node->GetRsType(0).IsObjectPattern();
}

// Rows without a node are passed over, so the count can be smaller than the number of selected
// rows. The vector is cleared first, and 0 tells the callers that there is nothing to act on.
size_t CListCtrlOstrelCmpFolder::GetSelectedNodes(std::vector<NODE*>& nodes) {
  nodes.clear();
  if (!m_pCmp) return 0;
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  for (int32_t r : rows)
    if (NODE* n = m_pCmp->GetCmpResultNodeFromItem(uint64_t(r))) nodes.push_back(n);
  return nodes.size();
}

bool CListCtrlOstrelCmpFolder::IsSelectionDeletable() {
  if (GetSelectedCount() == 0) return false;
  std::vector<NODE*> nodes;
  GetSelectedNodes(nodes);
  // All or nothing: a single node that refuses deletion disables the command for the whole
  // selection. Cut uses the same test.
  for (NODE* n : nodes)
    if (!n->AllowDelete()) return false;
  return true;
}

bool CListCtrlOstrelCmpFolder::AllowCopy() {
  return MXCListCtrlOstrelCmpItemTable<FolderItemTableType>::AllowCopy() || GetSelectedCount() > 0;
}

// Both copies can happen in one call: the base's copy first, then the selected nodes to the tree's
// own clipboard along with the folder they come from.
void CListCtrlOstrelCmpFolder::OnEditCopy() {
  if (MXCListCtrlOstrelCmpItemTable<FolderItemTableType>::AllowCopy())
    MXCListCtrlOstrelCmpItemTable<FolderItemTableType>::OnEditCopy();
  std::vector<NODE*> nodes;
  CTreeCtrlOstrel* tree = schobjui::Tree();
  if (tree && m_pCmp && GetSelectedNodes(nodes)) tree->CopyToClipboardA(m_pCmp->GetNode(), nodes);
}

void CListCtrlOstrelCmpFolder::OnEditCut() {
  std::vector<NODE*> nodes;
  CTreeCtrlOstrel* tree = schobjui::Tree();
  if (!tree || !GetSelectedNodes(nodes)) return;
  // Cutting only records the nodes on the tree's clipboard; nothing is removed from the folder at
  // this point.
  tree->GetClipBoard().SetCut(nodes);
}

void CListCtrlOstrelCmpFolder::OnEditPaste() {
  CTreeCtrlOstrel* tree = schobjui::Tree();
  // The target is the folder being compared, not the selected row.
  if (tree && m_pCmp && m_pCmp->GetNode()) tree->Paste(m_pCmp->GetNode());
}

bool CListCtrlOstrelCmpFolder::OnUpdateEditPaste() {
  CTreeCtrlOstrel* tree = schobjui::Tree();
  NODE* node = m_pCmp ? m_pCmp->GetNode() : nullptr;
  return tree && node && tree->GetClipBoard().AllowPaste(node);
}

// A single node is named by its display name of side 0; several are only counted, so three nodes
// give "(3) selected items". The vector must not be empty, which OnEditDelete ensures.
void CListCtrlOstrelCmpFolder::GetDeleteQuestion(const std::vector<NODE*>& nodes, std::string& caption,
                                                 std::string& text) {
  if (nodes.size() == 1) {
    std::string name;
    nodes.front()->GetDisplayName(name, 0);
    caption = Text(STR_DELETE_ITEM, "Delete item");
    text = QVFormatMessage(Text(STR_ASK_ONE, "Are you sure you want to delete item?\n%1!s!"), {name});
  } else {
    caption = Text(STR_DELETE_ITEMS, "Delete items");
    text = QVFormatMessage(Text(STR_ASK_MANY, "Are you sure you want to delete (%1!d!) selected items?"),
                           {int64_t(nodes.size())});
  }
}

void CListCtrlOstrelCmpFolder::OnEditDelete() {
  std::vector<NODE*> nodes;
  if (!GetSelectedNodes(nodes)) return;
  std::string caption, text;
  GetDeleteQuestion(nodes, caption, text);
  // The second button, No, is the default, so pressing Enter at once deletes nothing. Any answer
  // but Yes leaves here, before the busy state is set.
  const int answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), caption.c_str(),
                                            qvmb::MB_YESNO | qvmb::MB_ICONQUESTION | qvmb::MB_DEFBUTTON2, "OnEditDelete", this);
  if (answer != qvmb::IDYES) return;
  CQVAppSite::SetBusy(true, 0);
  // The nodes deleted are those gathered before the question, so they match the name or count the
  // user confirmed.
  COstrelAppFcd::Get()->DeleteNode(nodes);
  CQVAppSite::SetBusy(false, 0);
}

void CListCtrlOstrelCmpFolder::OnUpdateEditDelete(wxUpdateUIEvent& e) {
  e.SetText(WithShortcut(Text(STR_DELETE, "&Delete"), Text(STR_DEL, "Del"), e));
  e.Enable(IsSelectionDeletable());
}

bool CListCtrlOstrelCmpFolder::IsAddToTreeTarget() {
  NODE* target = nullptr;
  if (COstrelAppFcd::Exists())
    if (IOstrelTree* tree = COstrelAppFcd::Get()->GetTree()) target = tree->GetSelected();
  NODE* own = m_pCmp ? m_pCmp->GetNode() : nullptr;
  // The tree's selected node can take the rows only if it is another node than this folder, is
  // neither virtual nor an object pattern, and shares this folder's facade. The facade must exist,
  // or two nodes without one would count as equal.
  return target && own && target != own && !target->IsVirtual() && !target->GetRsType(0).IsObjectPattern() &&
         target->GetFcd() && target->GetFcd() == own->GetFcd();
}

void CListCtrlOstrelCmpFolder::OnAddToTree() {
  std::vector<NODE*> nodes;
  CTreeCtrlOstrel* tree = schobjui::Tree();
  if (!tree || !GetSelectedNodes(nodes)) return;
  CQVAppSite::SetBusy(true, 1);
  tree->AddToTree(nodes);
  CQVAppSite::SetBusy(false, 1);
}

bool CListCtrlOstrelCmpFolder::OnUpdateAddToTree() { return GetSelectedCount() > 0 && IsAddToTreeTarget(); }

void CListCtrlOstrelCmpFolder::OnSort() {
  std::vector<NODE*> nodes;
  NODE* folder = m_pCmp ? m_pCmp->GetNode() : nullptr;
  // Sorting works on the nodes from GetNodes rather than on the selection, so it needs no selected
  // row.
  if (!folder || !GetNodes(nodes)) return;
  CQVAppSite::SetBusy(true, 1);
  COstrelAppFcd::Get()->SortFolder(folder, nodes);
  CQVAppSite::SetBusy(false, 1);
}

bool CListCtrlOstrelCmpFolder::OnUpdateSort(std::string& text) {
  std::string name;
  CWndOstrelCmpDBObj* view = GetWndOwner();
  NODE* node = view ? view->GetNode() : nullptr;
  if (node) node->GetDisplayName(name, 0);
  text = QVFormatMessage(Text(STR_SORT, "Sort %1!s!"), {name});
  // The folder's order is what the rows show only when no row is filtered out.
  return m_pCmp && GetItemCount() >= 2 && uint64_t(GetItemCount()) == m_pCmp->GetItemCountBase();
}

bool CListCtrlOstrelCmpFolder::SetDragData(DragData& data) {
  std::vector<NODE*> nodes;
  if (!GetSelectedNodes(nodes)) return false;
  // The drag data gets its own list, built in the order of the selected rows.
  return data.Set(this, std::list<NODE*>(nodes.begin(), nodes.end()), false);
}

void CListCtrlOstrelCmpFolder::GetTitleInfo(tagTitleInfo& info) {
  // Clearing first means each early return below leaves an empty title instead of the previous
  // one.
  info.clear();
  NODE* node = m_pCmp ? m_pCmp->GetNode() : nullptr;
  if (!node) return;
  const int side = int(m_nSide & 1);
  COstrelFcd* fcd = GetFcd();
  if (fcd) {
    CQVTr* tr = fcd->GetTr(side);
    if (!tr) return;
    std::string dbms, driver;
    info.m_strDBMSTooltip = tr->GetDBMSInfo(dbms);
    info.m_strDBMSTooltip2 = tr->GetDriverInfo(driver);
    info.m_strDataSource = tr->GetServerName();
    info.m_strLoginID = tr->GetUserID();
    info.m_nStateImage = int32_t(IQVSharedImageList::GetStateImageID(!tr->IsReadOnly(), unsigned(side), 0));
    info.m_nDBMSImage = int32_t(tr->GetDBMSType().GetImageID());
    // An open comparison root shows the open image; any other node shows its own image for this
    // side.
    info.m_image = ImageInfo(node->IsCmpRootOpen() ? IMAGE_ROOT_OPEN : node->GetImageID(side, false), 0);
    info.m_strItem = node->GetNameBase(side);
    return;
  }
  // Without a facade there is no connection to describe, so only a comparison root gets a title,
  // made of its name and images. The flag is set on this path alone, which lets a reader of the
  // title tell it from a connected one.
  if (!node->IsCmpRoot()) return;
  info.m_strItem = node->GetNameBase(side);
  info.m_nStateImage = int32_t(IQVSharedImageList::GetStateImageID(true, unsigned(side), 1));
  info.m_nDBMSImage = int32_t(node->GetImageID(side, false));
  info.m_nFlag = 1;
}
