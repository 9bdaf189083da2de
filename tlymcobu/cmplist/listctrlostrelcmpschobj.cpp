#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"
#include "tlymcobu/cmplist/schobjtree.h"

#include <wx/menu.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <set>

#include "qvcom/base/qvformat.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcob/compare/iostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"
#include "tlymcobu/cmplist/ostrelsvccmprowselectschobj.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tree/dragdata.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/workspaceui.h"

namespace {

using schobjui::App;
using schobjui::Tree;
using schobjui::TreeSelection;

// The string-table entry, or the text it holds when none is registered.
std::string Str(uint32_t id, const char* text) {
  std::string out;
  return QVLoadString(id, out) ? out : std::string(text);
}

// A menu of the program that is not a context menu shows shortcut texts.
bool IsProgramMenu(const wxUpdateUIEvent& e) {
  const auto* menu = dynamic_cast<const wxMenu*>(e.GetEventObject());
  return menu && !IsPopupMenu(menu);
}

void SetTextWithKey(wxUpdateUIEvent& e, const std::string& text, uint32_t keyId, const char* key) {
  e.SetText(QVWx(IsProgramMenu(e) ? text + "\t" + Str(keyId, key) : text));
}

// The nodes unique by identity.
void MakeUnique(std::vector<NODE*>& nodes) {
  nodes.erase(std::remove(nodes.begin(), nodes.end(), nullptr), nodes.end());
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
}

void SortByName(std::vector<NODE*>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [](NODE* a, NODE* b) { return a->AlphaCmp(b) < 0; });
}

}  // namespace

// ---- the Script As entries ------------------------------------------------------------------------

tagScriptAsMenuItem::tagScriptAsMenuItem() : m_pObjectType(&OBJECTTYPE::NONE), m_pSQLType(&SQLTYPE::None) {}

tagScriptAsMenuItem::tagScriptAsMenuItem(const OBJECTTYPE& object, const SQLTYPE& sql, int32_t id, std::string text)
    : m_pObjectType(&object), m_pSQLType(&sql), m_nID(id), m_strText(std::move(text)) {}

tagScriptAsMenuItem tagScriptAsMenuItem::Separator() {
  tagScriptAsMenuItem item;
  item.m_bSeparator = true;
  return item;
}

// ---- the base ---------------------------------------------------------------------------------------

CListCtrlOstrelCmpSchObjBase::CListCtrlOstrelCmpSchObjBase(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjBase* store,
                                                           uint32_t side)
    : CListCtrlOstrelCmpDBObj(view, store, side), m_pDoSchObj(store), m_pWndOwner(view) {}

COstrelCmpSchObjBase* CListCtrlOstrelCmpSchObjBase::GetCmpSchObjBase() const {
  return dynamic_cast<COstrelCmpSchObjBase*>(m_pCmp);
}

COstrelCmpBase* CListCtrlOstrelCmpSchObjBase::GetPaneCmp() const { return GetCmpBase(); }

NODE* CListCtrlOstrelCmpSchObjBase::GetPaneNode() const { return GetCmpBase() ? GetCmpBase()->GetNode() : nullptr; }

const char* CListCtrlOstrelCmpSchObjBase::GetScriptAsItemName() {
  const char* name = m_pDoSchObj ? m_pDoSchObj->GetScriptAsXMLItemName() : nullptr;
  return name ? name : "";
}

bool CListCtrlOstrelCmpSchObjBase::HasScriptAs(const tagScriptAsMenuItem& item) {
  if (item.m_pObjectType->Is(OBJECTTYPE::NONE)) return true;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  COstrelFcd* fcd = GetFcd();
  CQVTr* tr = fcd ? fcd->GetTr(int(m_nSide & 1)) : nullptr;
  return rep && tr && rep->HasObjectScript(tr, *item.m_pObjectType, *item.m_pSQLType);
}

wxMenu* CListCtrlOstrelCmpSchObjBase::InsertScriptAsMenu(wxMenu* menu) {
  std::vector<tagScriptAsMenuItem> items;
  if (!menu || GetScriptAsMenuItems(items) == 0) return nullptr;
  int pos = GetMenuItemPosition(menu, ID_CUT);
  if (pos < 0) pos = GetMenuItemPosition(menu, ID_COPY);
  if (pos < 0) return nullptr;
  const std::string title =
      IsScriptAsTextSelection()
          ? QVFormatMessage(Str(STR_SCRIPT_SELECTION_AS, "&Script %1!s! Selection (%2!d!) As").c_str(),
                            {std::string(GetScriptAsItemName()), std::to_string(GetScriptAsItemCount())})
          : QVFormatMessage(Str(STR_SCRIPT_AS, "&Script %1!s! As").c_str(), {std::string(GetScriptAsItemName())});
  auto* sub = new wxMenu;
  COstrelComFcd* com = COstrelComFcd::Get();
  // Without the repository nothing can be looked up: the submenu stays empty.
  if (com && com->GetRepositoryPool()) {
    bool inserted = false;
    for (const tagScriptAsMenuItem& item : items) {
      if (item.m_bSeparator) {
        if (inserted) sub->AppendSeparator();
        inserted = false;
      } else if (HasScriptAs(item)) {
        QVAppendMenuItem(*sub, item.m_nID, item.m_strText);
        inserted = true;
      }
    }
  }
  menu->Insert(size_t(pos), wxID_ANY, QVWx(title), sub);
  menu->InsertSeparator(size_t(pos) + 1);
  return sub;
}

void CListCtrlOstrelCmpSchObjBase::OnPrePopupMenu(wxMenu* menu) {
  CListCtrlOstrelCmpDBObj::OnPrePopupMenu(menu);
  InsertScriptAsMenu(menu);
}

// ---- rows that are tree nodes ----------------------------------------------------------------------

CListCtrlOstrelCmpSchObjNode::CListCtrlOstrelCmpSchObjNode(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjBase* store,
                                                           uint32_t side)
    : CListCtrlOstrelCmpSchObjBase(view, store, side) {
  BindNodeCommands();
}

bool CListCtrlOstrelCmpSchObjNode::IsRowSelectionAllowed() { return m_pCmp && !m_pCmp->IsSetActive(); }

bool CListCtrlOstrelCmpSchObjNode::IsDisplayToolTip(const GETTEXT& text, int32_t row, int32_t col) {
  if (row < 0 || col < 0) return false;
  NODE* node = m_pCmp ? m_pCmp->GetCmpResultNodeFromItem(uint64_t(row)) : nullptr;
  if (node && node->IsObjectIgnore()) return true;
  return CListCtrlOstrelCmpSchObjBase::IsDisplayToolTip(text, row, col);
}

namespace {
// A double click on a row opens, as Open does; Open and Explore with their updates.
template <class L>
void BindOpenExplore(L& list) {
  list.Bind(wxEVT_LEFT_DCLICK, [&list](wxMouseEvent& e) {
    e.Skip();
    if (list.HitTest(e.GetPosition()).m_nRow >= 0) list.CallAfter([&list] { list.OnOpen(); });
  });
  list.Bind(wxEVT_MENU, [&list](wxCommandEvent&) { list.OnOpen(); }, L::ID_OPEN);
  list.Bind(wxEVT_UPDATE_UI, [&list](wxUpdateUIEvent& e) { list.OnUpdateOpen(e); }, L::ID_OPEN);
  list.Bind(wxEVT_MENU, [&list](wxCommandEvent&) { list.OnExplore(); }, L::ID_EXPLORE);
  list.Bind(wxEVT_UPDATE_UI, [&list](wxUpdateUIEvent& e) { list.OnUpdateExplore(e); }, L::ID_EXPLORE);
}
}  // namespace

void CListCtrlOstrelCmpSchObjNode::BindNodeCommands() {
  BindOpenExplore(*this);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnIgnoreObject(); }, ID_IGNORE_OBJECT);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateIgnoreObject(e); }, ID_IGNORE_OBJECT);
}

void CListCtrlOstrelCmpSchObjNode::OnOpen() {
  COstrelAppFcd* app = App();
  if (!app || !m_pCmp || GetSelectedCount() == 0) return;
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  std::vector<NODE*> nodes;
  for (int32_t r : rows)
    if (NODE* n = m_pCmp->GetCmpResultNodeFromItem(uint64_t(r))) nodes.push_back(n);
  if (!nodes.empty()) app->OpenNodes(nodes, 0, -1);
}

void CListCtrlOstrelCmpSchObjNode::OnUpdateOpen(wxUpdateUIEvent& e) {
  e.Enable(GetSelectedCount() > 0);
  SetTextWithKey(e, Str(352, "&Open"), 418, "Ctrl+O");
}

void CListCtrlOstrelCmpSchObjNode::OnExplore() {
  COstrelAppFcd* app = App();
  if (!app || !m_pCmp || GetSelectedCount() != 1) return;
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  if (NODE* n = m_pCmp->GetCmpResultNodeFromItem(uint64_t(rows.front()))) app->Explore(n);
}

void CListCtrlOstrelCmpSchObjNode::OnUpdateExplore(wxUpdateUIEvent& e) { e.Enable(GetSelectedCount() == 1); }

NODE* CListCtrlOstrelCmpSchObjNode::GetIgnoreNodes(std::vector<NODE*>& nodes) {
  GetSelectedSchemaNodes(nodes);
  if (nodes.empty()) return nullptr;
  const int32_t mark = GetSelectionMark();
  if (mark >= 0 && m_pCmp && IsRowSelected(mark))
    if (NODE* n = m_pCmp->GetCmpResultNodeFromItem(uint64_t(mark)); n && n->IsSchemaObject()) return n;
  return nodes.front();
}

const char* CListCtrlOstrelCmpSchObjNode::GetIgnoreText(size_t count, bool referenceIgnored) {
  if (count <= 1) return referenceIgnored && count == 1 ? "&Unignore Object" : "&Ignore Object";
  return referenceIgnored ? "&Unigore Selected Objects" : "&Ignore Selected Objects";
}

void CListCtrlOstrelCmpSchObjNode::OnIgnoreObject() {
  COstrelAppFcd* app = App();
  std::vector<NODE*> nodes;
  NODE* reference = GetIgnoreNodes(nodes);
  if (!app || !reference) return;
  app->IgnoreObject(nodes, reference->IsObjectIgnore() ? 0 : 1);
  if (CDisplayOstrelCmpBase* d = m_pWnd ? m_pWnd->GetDisplay() : nullptr) d->UpdateDisplay(0);
}

void CListCtrlOstrelCmpSchObjNode::OnUpdateIgnoreObject(wxUpdateUIEvent& e) {
  std::vector<NODE*> nodes;
  NODE* reference = GetIgnoreNodes(nodes);
  e.Enable(reference != nullptr);
  static const uint32_t ids[2][2] = {{359, 361}, {360, 362}};
  const bool ignored = reference && reference->IsObjectIgnore();
  e.SetText(QVWx(Str(ids[nodes.size() > 1][ignored], GetIgnoreText(nodes.size(), ignored))));
}

// ---- rows that belong to objects -------------------------------------------------------------------

CListCtrlOstrelCmpSchObjMetaData::CListCtrlOstrelCmpSchObjMetaData(CWndOstrelCmpDBObj* view,
                                                                   CDOstrelCmpSchObjMetaData* store, uint32_t side)
    : CListCtrlOstrelCmpSchObjBase(view, store, side) {
  BindObjectCommands();
}

CListCtrlOstrelCmpSchObjMetaData::~CListCtrlOstrelCmpSchObjMetaData() {
  if (GetRowSelectService() == m_pRowSelectMD.get()) SetRowSelectSvc(nullptr);
}

CDOstrelCmpSchObjMetaData* CListCtrlOstrelCmpSchObjMetaData::GetDoCmpSchObjMD() const {
  return dynamic_cast<CDOstrelCmpSchObjMetaData*>(GetDoCmpSchObjBase());
}

bool CListCtrlOstrelCmpSchObjMetaData::OnCreate() {
  if (!CListCtrlOstrelCmpSchObjBase::OnCreate()) return false;
  m_pRowSelectMD = std::make_unique<COstrelSvcCmpRowSelectSchObjMD>(*this);
  SetRowSelectSvc(m_pRowSelectMD.get());
  return true;
}

bool CListCtrlOstrelCmpSchObjMetaData::IsRowSelectionAllowed() { return m_pCmp && !m_pCmp->IsSetActive(); }

void CListCtrlOstrelCmpSchObjMetaData::OnPrePopupMenu(wxMenu* menu) {
  CListCtrlOstrelCmpSchObjBase::OnPrePopupMenu(menu);
  if (!menu) return;
  int pos = GetMenuItemPosition(menu, ID_RECOMPARE);
  if (pos < 0) pos = GetMenuItemPosition(menu, ID_START);
  if (pos < 0) return;
  QVAppendMenuItem(*menu, ID_EXPLORE, Str(353, "&Explore"));
  QVAppendMenuItem(*menu, ID_OPEN, Str(352, "&Open"));
  // Moved from the end to their place after the start entries, Explore first.
  const size_t n = menu->GetMenuItemCount();
  wxMenuItem* open = menu->Remove(menu->FindItemByPosition(n - 1));
  wxMenuItem* explore = menu->Remove(menu->FindItemByPosition(n - 2));
  menu->Insert(size_t(pos) + 1, explore);
  menu->Insert(size_t(pos) + 2, open);
}

bool CListCtrlOstrelCmpSchObjMetaData::AllowCopy() {
  return CListCtrlOstrelCmpSchObjBase::AllowCopy() || HasRowSelection();
}

void CListCtrlOstrelCmpSchObjMetaData::OnEditCopy() {
  if (CListCtrlOstrelCmpSchObjBase::AllowCopy()) CListCtrlOstrelCmpSchObjBase::OnEditCopy();
  if (!HasRowSelection()) return;
  std::vector<NODE*> nodes;
  GetObjectNodes(nodes, true);
  CTreeCtrlOstrel* tree = Tree();
  if (tree && !nodes.empty()) tree->CopyToClipboardA(m_pCmp ? m_pCmp->GetNode() : nullptr, nodes);
}

bool CListCtrlOstrelCmpSchObjMetaData::SetDragData(DragData& data) {
  if (!HasRowSelection()) return false;
  std::vector<NODE*> nodes;
  if (!GetObjectNodes(nodes, true)) return false;
  return data.Set(this, std::list<NODE*>(nodes.begin(), nodes.end()), true);
}

NODE* CListCtrlOstrelCmpSchObjMetaData::GetItemObjectNode(uint64_t itemID) {
  CDOstrelCmpSchObjMetaData* d = GetDoCmpSchObjMD();
  IOstrelCmpSchObjFcd* fcd = d ? d->GetCmpSchObjFcdI() : nullptr;
  auto* ls = dynamic_cast<COstrelCmpSchObjLs*>(fcd ? fcd->GetCmpLs() : nullptr);
  const int side = int(m_nSide & 1);
  CDOstrelCmpSchObjBase* items = ls ? ls->GetDoCmpSchObjBase(side) : nullptr;
  if (!items) return nullptr;
  std::string cat, schem, name;
  d->GetObjectCatFromID(cat, itemID);
  d->GetObjectSchemFromID(schem, itemID);
  d->GetObjectNameFromID(name, itemID);
  if (name.empty()) return nullptr;
  for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
    if (ls->IsMissingItemID(side, id)) continue;
    std::string c, s, n;
    items->GetObjectNameFromID(n, id);
    if (n != name) continue;
    items->GetObjectSchemFromID(s, id);
    items->GetObjectCatFromID(c, id);
    if (s == schem && c == cat) return ls->GetCmpResultNode(id);
  }
  return nullptr;
}

size_t CListCtrlOstrelCmpSchObjMetaData::GetObjectNodes(std::vector<NODE*>& nodes, bool byName) {
  nodes.clear();
  if (!m_pCmp) return 0;
  CDOstrelCmpSchObjMetaData* d = GetDoCmpSchObjMD();
  IOstrelCmpSchObjFcd* fcd = d ? d->GetCmpSchObjFcdI() : nullptr;
  if (fcd && fcd->IsMany()) {
    std::vector<int32_t> rows;
    GetSelectedItems(rows);
    if (rows.empty()) {
      const int32_t focus = GetFocusItem();
      if (focus >= 0 && focus < GetItemCount() && !IsMissing(focus)) rows.push_back(focus);
    }
    for (int32_t r : rows) {
      if (r < 0 || r >= GetItemCount()) continue;
      const uint64_t id = m_pCmp->GetItemID(uint64_t(r));
      if (id != COstrelCmpBase::NONE64) nodes.push_back(GetItemObjectNode(id));
    }
  } else {
    nodes.push_back(m_pCmp->GetNode());
  }
  MakeUnique(nodes);
  if (byName) SortByName(nodes);
  return nodes.size();
}

void CListCtrlOstrelCmpSchObjMetaData::BindObjectCommands() {
  BindOpenExplore(*this);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAddToTree(); }, ID_ADD_TO_TREE);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateAddToTree(e); }, ID_ADD_TO_TREE);
}

void CListCtrlOstrelCmpSchObjMetaData::OnOpen() {
  std::vector<NODE*> nodes;
  COstrelAppFcd* app = App();
  if (app && GetObjectNodes(nodes)) app->OpenNodes(nodes, 0, -1);
}

void CListCtrlOstrelCmpSchObjMetaData::OnUpdateOpen(wxUpdateUIEvent& e) {
  std::vector<NODE*> nodes;
  const size_t n = GetObjectNodes(nodes);
  e.Enable(n > 0);
  e.SetText(QVWx(n >= 2 ? QVFormatMessage(Str(354, "&Open (%1!d!)").c_str(), {std::to_string(n)}) : Str(352, "&Open")));
}

void CListCtrlOstrelCmpSchObjMetaData::OnExplore() {
  std::vector<NODE*> nodes;
  COstrelAppFcd* app = App();
  if (app && GetObjectNodes(nodes) == 1) app->Explore(nodes.front());
}

void CListCtrlOstrelCmpSchObjMetaData::OnUpdateExplore(wxUpdateUIEvent& e) {
  std::vector<NODE*> nodes;
  e.Enable(GetObjectNodes(nodes) == 1);
}

bool CListCtrlOstrelCmpSchObjMetaData::IsAddToTreeApplicable() {
  if (!HasRowSelection() || !m_pCmp) return false;
  NODE* target = TreeSelection();
  NODE* own = m_pCmp->GetNode();
  if (!target || target == own || target->IsVirtual() || target->GetRsType(0).IsObjectPattern()) return false;
  if (!own || !target->GetFcd() || target->GetFcd() != own->GetFcd()) return false;
  // Never into the comparison's own subtree, at any depth.
  CTreeCtrlOstrel* tree = Tree();
  return !(tree && tree->IsChildItem(CTreeCtrlOstrel::ItemOf(own), CTreeCtrlOstrel::ItemOf(target)));
}

void CListCtrlOstrelCmpSchObjMetaData::OnAddToTree() {
  if (!IsAddToTreeApplicable()) return;
  CTreeCtrlOstrel* tree = Tree();
  std::vector<NODE*> nodes;
  if (!tree || !GetObjectNodes(nodes, true)) return;
  CQVAppSite::SetBusy(true, 1);
  tree->AddToTree(nodes);
}

void CListCtrlOstrelCmpSchObjMetaData::OnUpdateAddToTree(wxUpdateUIEvent& e) { e.Enable(IsAddToTreeApplicable()); }

// ---- object lists -------------------------------------------------------------------------------------

CListCtrlOstrelCmpSchObjLs::CListCtrlOstrelCmpSchObjLs(IOstrelCmpSchObjLsView* view, CDOstrelCmpSchObjBase* store,
                                                       uint32_t side)
    : CListCtrlOstrelCmpSchObjNode(view ? view->GetWndCmpDBObjLs() : nullptr, store, side), m_pWndLs(view) {}

CListCtrlOstrelCmpSchObjLs::~CListCtrlOstrelCmpSchObjLs() {
  if (GetRowSelectService() == m_pRowSelectLs.get()) SetRowSelectSvc(nullptr);
}

bool CListCtrlOstrelCmpSchObjLs::OnCreate() {
  if (!CListCtrlOstrelCmpSchObjNode::OnCreate()) return false;
  m_pRowSelectLs = std::make_unique<COstrelSvcCmpRowSelectLs>(*this);
  SetRowSelectSvc(m_pRowSelectLs.get());
  return true;
}

int32_t CListCtrlOstrelCmpSchObjLs::GetMenuResourceID() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (QVLoadPopupMenu(uint32_t(MENU_LS))) return;
    QVMenuDef items = {{ID_EXPLORE, "&Explore", {}}, {ID_OPEN, "&Open", {}}, {144, "Add To Tree", {}}, {0, "", {}}};
    const QVMenuDef copy = cmplist::CopyMenuItems();
    items.insert(items.end(), copy.begin(), copy.end());
    items.insert(items.end(), {{ID_DELETE, "&Delete", {}}, {ID_IGNORE_OBJECT, "&Ignore Object", {}}, {0, "", {}}});
    const QVMenuDef view = cmplist::ViewMenuItems("Comparison Properties");
    items.insert(items.end(), view.begin(), view.end());
    QVRegisterMenu(uint32_t(MENU_LS), {{0, "Tallymatch", std::move(items)}});
  });
  return MENU_LS;
}

bool CListCtrlOstrelCmpSchObjLs::AllowCopy() { return CListCtrlOstrelCmpSchObjNode::AllowCopy() || GetSelectedCount() > 0; }

void CListCtrlOstrelCmpSchObjLs::OnEditCopy() {
  if (CListCtrlOstrelCmpSchObjNode::AllowCopy()) CListCtrlOstrelCmpSchObjNode::OnEditCopy();
  if (!m_pCmp || GetSelectedCount() == 0) return;
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  std::vector<NODE*> nodes;
  for (int32_t r : rows)
    if (NODE* n = m_pCmp->GetCmpResultNodeFromItem(uint64_t(r))) nodes.push_back(n);
  CTreeCtrlOstrel* tree = Tree();
  if (tree && !nodes.empty()) tree->CopyToClipboardA(m_pCmp->GetNode(), nodes);
}

bool CListCtrlOstrelCmpSchObjLs::SetDragData(DragData& data) {
  IOstrelCmpSchObjLsView::RowPairs pairs;
  if (!m_pWndLs || !m_pWndLs->GetSelectedRowPairs(pairs)) return false;
  return data.Set(this, m_pCmp, m_nSide, pairs);
}

void CListCtrlOstrelCmpSchObjLs::OnUpdateEditDelete(wxUpdateUIEvent& e) {
  e.Enable(false);
  std::string text = Str(STR_CANT_DELETE_VIRTUAL, "Can't Delete Virtual Item");
  const auto* menu = dynamic_cast<const wxMenu*>(e.GetEventObject());
  if (!(menu && IsPopupMenu(menu))) text += "\t" + Str(STR_DEL, "Del");
  e.SetText(QVWx(text));
}

bool CListCtrlOstrelCmpSchObjLs::IsAddHereCounts(size_t a, size_t b) {
  if (a == b) return a > 0;
  return (a < 2 && b > 0) || (a > 0 && b < 2);
}

bool CListCtrlOstrelCmpSchObjLs::IsAddHereApplicable() {
  NODE* target = TreeSelection();
  NODE* own = m_pCmp ? m_pCmp->GetNode() : nullptr;
  if (!target || !own || target->IsVirtual()) return false;
  if (target->GetRsType(0).IsObjectPattern() || target->GetRsType(1).IsObjectPattern()) return false;
  if (!target->GetFcd() || target->GetFcd() != own->GetFcd()) return false;
  CListCtrlOstrelCmpBase* other = GetOtherListCtrl();
  return other && IsAddHereCounts(GetSelectedCount(), other->GetSelectedCount());
}
