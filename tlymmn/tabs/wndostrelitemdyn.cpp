/*
 * Connects the item panes of one side of a data comparison to their stored queries and where
 * clauses. The shared base reaches the facade and the node through the comparison object, builds
 * the text around the user's own (the template) and watches in idle time for a changed node, key
 * or order by mode. A change of node runs through OnNodeChanged, which picks the list entry and
 * sets the text; a change by the user runs through AllowChange and OnItemChange, which write the
 * chosen oid back to the node or the comparison. Queries are stored through the root facade, where
 * clauses through the table data object. The panes mark a missing row with -1 and the data objects
 * with qvdo::None, so row ids are converted wherever they cross over.
 */
#include "tlymmn/tabs/wndostrelitemdyn.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "tlymmn/workspace/node.h"

namespace {

// The unsigned None must not reach the pane as an ordinary number, because the panes test for -1:
// row 5 stays 5, None becomes -1.
int64_t ToPaneRow(uint64_t rowID) { return rowID == qvdo::None ? -1 : int64_t(rowID); }
// The way back: a negative pane row becomes None, so -1 is not cast into some huge row id.
uint64_t ToDoRow(int64_t rowID) { return rowID < 0 ? qvdo::None : uint64_t(rowID); }
// The facade's codes: 0 and 1 are success.
int32_t Status(int32_t rc) { return rc == 0 || rc == 1 ? 0 : -1; }

}  // namespace

// ---- one side of a data comparison -------------------------------------------------

CWndOstrelItemDyn::CWndOstrelItemDyn(wxWindow* owner, CDOstrelCmpDyn* data, uint32_t flags)
    : CWndOstrelItemEdit(owner, flags), m_pOwner(owner), m_pData(data), m_pCmp(data ? data->GetCmpDyn() : nullptr) {}

// Null when the pane was made without comparison data. Callers test the result, so such a pane
// stays inert.
COstrelFcd* CWndOstrelItemDyn::GetFcd() const { return m_pCmp ? m_pCmp->GetFcd() : nullptr; }
NODE* CWndOstrelItemDyn::GetNode() const { return m_pCmp ? m_pCmp->GetNode() : nullptr; }
bool CWndOstrelItemDyn::IsSetActive() const { return m_pCmp && m_pCmp->IsSetActive(); }
bool CWndOstrelItemDyn::HasNodeAndFcd() const { return GetNode() && GetFcd(); }
// The cast gives null for a facade of another kind as well as for no facade; the methods that
// store queries then report failure.
COstrelCmpRootFcd* CWndOstrelItemDyn::GetRootFcd() const { return dynamic_cast<COstrelCmpRootFcd*>(GetFcd()); }
uint32_t CWndOstrelItemDyn::GetItemTypeID() const { return GetSyncID().GetID(); }

// Gives a reference to the mode object itself. Modes are told apart by address, so a copy would
// not match its own constant.
const ORDER_BY_CLAUSE& CWndOstrelItemDyn::GetOrderByMode() const {
  return m_pCmp ? m_pCmp->GetPropertyOrderByClause(GetSide()) : ORDER_BY_CLAUSE::None;
}

bool CWndOstrelItemDyn::IsCustomOrderByClause() const {
  return m_pCmp && &GetOrderByMode() == &ORDER_BY_CLAUSE::Custom;
}

// Status folds the facade's 0 and 1 into 0, and every other code into -1.
int32_t CWndOstrelItemDyn::UpdateCustomOrderByClauseText(const char* text) {
  return m_pCmp ? Status(m_pCmp->UpdatePropertyOrderByClauseText(GetSide(), text)) : -1;
}

void CWndOstrelItemDyn::OnItemNameChanged() {
  if (COstrelCmpRootFcd* fcd = GetRootFcd()) fcd->RefreshTreeItemName(GetNode());
  CWndOstrelItemEdit::OnItemNameChanged();
}

// Joins the root's name for the side, the label of the item kind and, when an item is selected,
// its name. The result is empty without data or a root. Invalid characters are replaced last, so
// that the names taken from the data are covered too.
const std::string& CWndOstrelItemDyn::GetSaveAsFileName(std::string& name) {
  name.clear();
  COstrelFcd* fcd = GetFcd();
  NODE* root = fcd ? fcd->GetCmpRoot() : nullptr;
  if (!m_pData || !root) return name;
  name = root->GetSideName(GetSide());
  name += COstrelOption::SAVEAS_NAME_SEP;
  if (const char* caption = GetSyncID().GetLabel()) name += caption;
  std::string item;
  if (!GetItemName(item).empty()) name += " " + item;
  ReplaceInvalidCharacters(name, '_');
  return name;
}

// Records the key and the order by mode that the shown suffix was made for. OnIdleUpdateCmdUI
// compares against this record, so it has to be renewed whenever the suffix is, or each idle pass
// would see the same change again.
void CWndOstrelItemDyn::RememberOrderBy() {
  if (!m_pCmp) return;
  m_pCmp->GetEffectiveKey(m_vKey);
  m_pOrderBy = &GetOrderByMode();
}

void CWndOstrelItemDyn::OnSetText() { RememberOrderBy(); }

// Rebuilds the order by at the end of the text after the key or the mode changed. An early return
// leaves the record of key and mode alone, so a later idle pass can still notice the difference.
void CWndOstrelItemDyn::OnInlineCDPropertyChange() {
  NODE* node = GetNode();
  if (!IsValid() || !node || !node->IsDataItem()) return;
  const int64_t rowID = GetRowID();
  const ORDER_BY_CLAUSE& mode = GetOrderByMode();
  std::string prefix, suffix;
  GetItemTemplateText(prefix, suffix, false);
  // With neither a new nor a stored item there is no text of the user's to edit, except under the
  // custom mode, where the order by itself is typed.
  const bool readOnly = !IsNew() && rowID == -1 && &mode != &ORDER_BY_CLAUSE::Custom;
  ReplaceSuffix(suffix, readOnly);
}

// Swaps the tail of the editor's text. This relies on m_strSuffix being exactly what the text ends
// with, since only its length marks the place: with 120 characters and a 20 character suffix, 100
// to 120 is replaced.
void CWndOstrelItemDyn::ReplaceSuffix(const std::string& suffix, bool readOnly) {
  // Done before the test for an equal suffix. A changed key can give the same suffix, and without
  // a new record idle would come back here on each pass.
  RememberOrderBy();
  if (suffix == m_strSuffix || !m_pEdit || !m_pEdit->GetHandle()) return;
  // The editor may be read-only from the last text, and the replacement needs it writable; the
  // wanted state is set again afterwards.
  m_pEdit->SetReadOnly(false);
  const int end = m_pEdit->GetLength();
  m_pEdit->SetSel(end - int(m_strSuffix.size()), end);
  m_pEdit->ReplaceSel(suffix.c_str());
  m_strSuffix = suffix;
  m_pEdit->SetReadOnly(readOnly);
  m_pEdit->SetSavePoint();
  // An undo past this point would bring back the old suffix while m_strSuffix holds the new one,
  // and the next swap would then cut at the wrong place.
  m_pEdit->EmptyUndoBuffer();
}

// Notes which node the pane now shows. It also drops a pending retry, so FollowAgainLater has to
// be called after this, as the where clause pane does.
void CWndOstrelItemDyn::RememberNode() {
  const NODE* node = GetNode();
  m_pFollowed = node;
  m_nFollowedNo = node ? node->GetNodeNo() : -1;
  m_bTemplatePending = false;
}

// Compares the number as well as the address, since a node object can change its number, or
// another node can take the same address. The remembered pointer is only compared, never
// dereferenced, so it may outlive its node. No node then and none now counts as followed.
bool CWndOstrelItemDyn::IsNodeFollowed() const {
  const NODE* node = GetNode();
  return node == m_pFollowed && (node ? node->GetNodeNo() : -1) == m_nFollowedNo;
}

// Sets the earliest time of the next attempt at the template, half a second from now, so that idle
// passes, which can come in quick succession, don't repeat a failing one. The steady clock is
// unaffected by changes to the system time.
void CWndOstrelItemDyn::FollowAgainLater() {
  m_bTemplatePending = true;
  m_tFollowAgain = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
}

// Catches up with changes nobody reported to the pane. It first follows a changed node or a
// template that is due again, then lets the base do its idle work, and last compares the inline
// order by with the recorded one.
void CWndOstrelItemDyn::OnIdleUpdateCmdUI() {
  // Unsaved work is never dropped for it.
  if (IsValid() && !IsSetActive() && !IsModified()) {
    // Null tells OnNodeChanged that there is no earlier node to compare with. It remembers the
    // node itself, so the next idle pass finds nothing to do.
    if (!IsNodeFollowed()) {
      OnNodeChanged(nullptr);
    } else if (m_bTemplatePending && std::chrono::steady_clock::now() >= m_tFollowAgain) {
      // Only the template is tried until it can be made: the item list and
      // the text are made again once, then.
      std::string prefix, suffix;
      // OnNodeChanged drops the pending flag, and sets it again if its own attempt at the template
      // fails.
      if (GetItemTemplateText(prefix, suffix, false) == 0)
        OnNodeChanged(nullptr);
      else
        FollowAgainLater();
    }
  }
  CWndOstrelItemEdit::OnIdleUpdateCmdUI();
  // Without an inline property, or with the mode No, there is no order by to keep current and the
  // key is not even fetched.
  if (!m_pCmp || !m_pCmp->IsEffectivePropertyInline() || &GetOrderByMode() == &ORDER_BY_CLAUSE::No) return;
  std::vector<tagColPair> key;
  m_pCmp->GetEffectiveKey(key);
  const bool same = key == m_vKey;
  if (!same || &GetOrderByMode() != m_pOrderBy) OnInlineCDPropertyChange();
}

// The owner is passed in as a plain window, so the cast can fail; a pane owned by another kind of
// window is not a browser's.
bool CWndOstrelItemDyn::IsBrowser() const {
  auto* dual = dynamic_cast<CWndOstrelDualDyn*>(m_pOwner);
  return dual && dual->GetView() && dual->GetView()->IsBrowser();
}

// Three steps: without a facade the change is allowed, then the base may refuse, then the
// application is asked through AllowOidChange, which each kind of pane answers with its own facade
// call. No application object means no objection.
bool CWndOstrelItemDyn::AllowChange(long oid, uint32_t flags) {
  if (!GetFcd()) return true;
  if (!CWndOstrelItem::AllowChange(flags)) return false;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  return !app || AllowOidChange(*app, int32_t(oid));
}

// Writable only when data, comparison, node and facade are all there, the item is new or stored,
// and neither the pane nor the comparison is active. The empty entry at index 0 is not a valid
// item, so it counts as read-only here.
bool CWndOstrelItemDyn::IsReadOnly() const {
  return !(m_pData && m_pCmp && GetNode() && GetFcd() && (IsNew() || IsValidItem()) &&
           !const_cast<CWndOstrelItemDyn*>(this)->IsActive() && !IsSetActive());
}

// Returns true when the deletion must stop, the reverse of the verdict's own flag. The reason is
// left with the message hub, and the caller only has to return -1.
bool CWndOstrelItemDyn::RefuseDelete(const ostrelitem::tagVerdict& verdict) {
  if (verdict.m_bOk) return false;
  CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, verdict.m_strText.c_str(), verdict.m_strCaption.c_str(),
                                      qvmb::MB_ICONERROR, "DeleteItem", -1);
  return true;
}

// The noun goes into both question and caption: "query" and "Totals" ask "Are you sure you want to
// delete query?" with Totals on the next line, under "Delete query". The second button, No, is the
// default, so a stray Enter deletes nothing.
bool CWndOstrelItemDyn::ConfirmDelete(const char* noun, const std::string& name) {
  const std::string ask = QVFormatMessage("Are you sure you want to delete %1!s!?\n%2!s!", {noun, name.c_str()});
  const std::string caption = std::string("Delete ") + noun;
  return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, ask.c_str(), caption.c_str(),
                                qvmb::MB_YESNO | qvmb::MB_ICONQUESTION | qvmb::MB_DEFBUTTON2, "DeleteItem",
                                this) == qvmb::IDYES;
}

// ---- the queries of a side ------------------------------------------------------------

CWndOstrelItemQuery::CWndOstrelItemQuery(CWndOstrelDualQuery* dual, CDOstrelCmpQueryData* data, uint32_t flags)
    : CWndOstrelItemDyn(dual, data, flags),
      m_pDual(dual),
      m_pQueryData(data),
      m_pCmpQuery(data ? data->GetCmpQueryData() : nullptr) {
  // The base constructors have made m_pEdit by now, as it is used here without a test.
  SetCreateOnDemandID(ID_CREATE);
  m_pEdit->SetMenuID(IDR_EDITOR_MENU_DYN);
  for (int id : {ID_FILE_OPEN}) {
    // The handlers call the virtual methods when the event arrives, and skip an event that was not
    // taken so that other handlers can see it.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { if (!OnCmd(e.GetId())) e.Skip(); }, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { if (!UpdateCmd(e)) e.Skip(); }, id);
  }
}

const SYNCID& CWndOstrelItemQuery::GetSyncID() const { return SYNCID::GetQueries(GetSide()); }

// The base goes first, since OnNodeChanged needs the list it makes. Calling it here shows the
// node's query at once instead of at the first idle pass.
int CWndOstrelItemQuery::OnCreate() {
  if (CWndOstrelItemDyn::OnCreate() != 0) return -1;
  OnNodeChanged(nullptr);
  return 0;
}

// The oid the node holds, not that of the selected entry. DeleteItem compares the two to learn
// whether the node uses the query it is about to delete.
long CWndOstrelItemQuery::GetItemOid() {
  NODE* node = GetNode();
  return m_pCmp && node ? node->GetRsOid(GetSide()) : -1;
}

// Pairs each name with its row id rather than its position, so an entry still leads to its row if
// positions shift. Without a pool or its queries the list is left empty.
void CWndOstrelItemQuery::GetItemData(std::vector<std::pair<std::string, int64_t>>& items) {
  items.clear();
  COstrelFcd* fcd = GetFcd();
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(GetSide()) : nullptr;
  CDOstrelQuery* queries = pool ? pool->GetQueryDo() : nullptr;
  if (!queries) return;
  for (uint64_t i = 0; i < queries->RowCount(); ++i)
    if (const auto* row = queries->GetRow(i)) items.emplace_back(row->query_name, ToPaneRow(queries->GetRowID(i)));
}

// The name and text point into the row and are not copied, so use them before the queries are
// refreshed or changed. A null text is handed out as an empty one; if the row is not found, the
// oid is -1 and both pointers are null.
bool CWndOstrelItemQuery::GetItemInfo(int64_t rowID, long& oid, const char*& name, const char*& text) {
  oid = -1;
  name = text = nullptr;
  COstrelFcd* fcd = GetFcd();
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(GetSide()) : nullptr;
  CDOstrelQuery* queries = pool ? pool->GetQueryDo() : nullptr;
  const auto* row = queries && rowID >= 0 ? queries->GetRowFromID(uint64_t(rowID)) : nullptr;
  if (!row) return false;
  oid = row->rs_oid;
  name = row->query_name;
  text = row->query_text ? row->query_text : "";
  return true;
}

int64_t CWndOstrelItemQuery::GetRowIDFromItemOid(long oid) {
  COstrelFcd* fcd = GetFcd();
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(GetSide()) : nullptr;
  CDOstrelQuery* queries = pool ? pool->GetQueryDo() : nullptr;
  return queries && oid >= 0 ? ToPaneRow(queries->GetRowIDFromRsOid(int32_t(oid))) : -1;
}

// A query has no prefix, only the order by behind it. The result is 0 in every case, so this pane
// never asks for a later retry.
int32_t CWndOstrelItemQuery::GetItemTemplateText(std::string& prefix, std::string& suffix, bool forNewItem) {
  (void)forNewItem;
  prefix.clear();
  suffix.clear();
  if (m_pQueryData) m_pQueryData->GetOrderByClause(suffix, true);
  return 0;
}

void CWndOstrelItemQuery::GetNewItemInfo(std::string& name, std::string& text, std::string& prefix,
                                         std::string& suffix) {
  name = "New Query";
  // The placeholder is an SQL comment, so it adds nothing to the statement if it is left in.
  text = "-- enter query text here";
  GetItemTemplateText(prefix, suffix, true);
}

bool CWndOstrelItemQuery::AllowRefreshAll() {
  return GetNode() && !IsNameEdit() && !IsActive() && !IsSetActive();
}

// Refused while an item is new, so there is at most one unstored item in the pane.
bool CWndOstrelItemQuery::IsEnableFileNew() {
  NODE* node = GetNode();
  return m_pQueryData && node && node->IsDataItem() && !node->IsVirtual() && !IsNew();
}

// Success takes both a code that is not negative and a real row id. On failure rowID stays -1,
// which the pane reads as no row.
int32_t CWndOstrelItemQuery::InsertNewItem(const char* name, const char* text, int64_t& rowID) {
  rowID = -1;
  COstrelCmpRootFcd* fcd = GetRootFcd();
  if (!fcd) return -1;
  uint64_t id = qvdo::None;
  if (fcd->InsertQuery(name ? name : "", text ? text : "", GetSide(), id) < 0 || id == qvdo::None) return -1;
  rowID = ToPaneRow(id);
  return 0;
}

int32_t CWndOstrelItemQuery::UpdateItem(const char* name, const char* text, int64_t rowID) {
  COstrelCmpRootFcd* fcd = GetRootFcd();
  return fcd ? Status(fcd->UpdateQuery(name ? name : "", text ? text : "", GetSide(), ToDoRow(rowID))) : -1;
}

// The stored name is changed first and the node's only after that succeeded, so a refused rename
// leaves the node with its old name.
int32_t CWndOstrelItemQuery::UpdateItemName(const char* name, int64_t rowID) {
  COstrelCmpRootFcd* fcd = GetRootFcd();
  if (!fcd || Status(fcd->UpdateQueryName(name ? name : "", GetSide(), ToDoRow(rowID))) != 0) return -1;
  // The node shows the query's name for its side.
  if (NODE* node = GetNode()) node->SetSideName(GetSide(), name ? name : "");
  return 0;
}

int32_t CWndOstrelItemQuery::UpdateItemText(const char* text, int64_t rowID) {
  COstrelCmpRootFcd* fcd = GetRootFcd();
  return fcd ? Status(fcd->UpdateQueryText(text ? text : "", GetSide(), ToDoRow(rowID))) : -1;
}

// Only 0 passes here, unlike the storing methods, which take 1 as success too.
int32_t CWndOstrelItemQuery::TestItem(const char* text, const char* prefix, const char* suffix) {
  (void)prefix;
  return m_pQueryData ? (m_pQueryData->TestQuery(text ? text : "", suffix ? suffix : "") == 0 ? 0 : -1) : -1;
}

// Attaches the query to the node; an oid of -1 detaches it, as DeleteItem does. The owner hears of
// it only after the node has taken the change.
int32_t CWndOstrelItemQuery::OnItemChange(long oldOid, long newOid, const char* name) {
  (void)oldOid;
  COstrelCmpRootFcd* fcd = GetRootFcd();
  NODE* node = GetNode();
  if (!fcd || !node) return -1;
  if (fcd->SetNodeQuery(node, int32_t(newOid), name ? name : "", GetSide(), IsBrowser()) < 0) return -1;
  if (m_pDual) m_pDual->OnNodeQueryChanged(GetSide());
  return 0;
}

void CWndOstrelItemQuery::OnItemTextChanged(uint32_t flags) {
  if (m_pQueryData) m_pQueryData->OnQueryTextChanged();
  if (m_pDual) m_pDual->OnQueryTextChanged(flags);
}

// The stored queries are read again before the base refreshes the pane, so that the pane works
// from the new rows.
void CWndOstrelItemQuery::OnRefreshAll() {
  if (COstrelCmpRootFcd* fcd = GetRootFcd()) fcd->RefreshQueries(GetSide());
  CWndOstrelItemDyn::OnRefreshAll();
}

// Brings list and text in line with the current node. The argument is the node shown before, or
// null when there is none to compare with. The early returns keep the editor's text where the pane
// already agrees with the node.
void CWndOstrelItemQuery::OnNodeChanged(const NODE* node) {
  CWndOstrelItemEdit::OnNodeChanged(node);
  // Placed ahead of every return below; otherwise idle would find the node not followed and call
  // this again on each pass.
  RememberNode();
  COstrelFcd* fcd = GetFcd();
  // The queries belong to the side's data source, so moving between nodes of one source needs no
  // new list.
  if (fcd && (!node || (node->GetFcd() && node->GetFcd()->GetDsID(GetSide()) != fcd->GetDsID(GetSide()))))
    PopulateComboBox();
  if (!m_pQueryData || !m_pCmp) return;
  NODE* cur = GetNode();
  if (!cur || !fcd) {
    SetNA();
    return;
  }
  // Both nodes hold the same query and an entry is already accepted, so the text in the editor is
  // the right one.
  if (node && node->GetRsOid(GetSide()) == cur->GetRsOid(GetSide()) && GetRememberedIndex() > 0) return;
  const int32_t rs = cur->GetRsOid(GetSide());
  const int sel = GetComboBox() ? GetComboBox()->GetSelection() : -1;
  // If the node holds oid 9 and the selected row has oid 9, the pane is left as it is; if that row
  // has oid 7, the code goes on to look up 9. An empty selection with no oid is only reset.
  if (sel >= 0) {
    const int64_t rowID = GetRowID(sel);
    if (rowID == -1 && rs == -1) {
      ResetItem();
      return;
    }
    if (rowID != -1 && GetItemOidFromRowID(rowID) == rs) return;
  }
  if (rs == -1) {
    ResetItem();
    return;
  }
  // A result that is not a query, such as a table, has no entry in this list.
  if (!cur->GetRsType(GetSide()).Is(RSTYPE::QUERY)) return;
  const int64_t rowID = GetRowIDFromItemOid(rs);
  SelectRemembered(GetIndexFromRowID(rowID));
  long oid = -1;
  const char* name = nullptr;
  const char* text = nullptr;
  GetItemInfo(rowID, oid, name, text);
  std::string prefix, suffix;
  GetItemTemplateText(prefix, suffix, false);
  SetText(name, text, "", suffix.c_str(), 0);
}

// Checks, asks, detaches, then deletes. The order matters: the use count is tested before the user
// is asked, and nothing has changed if either step ends it.
int32_t CWndOstrelItemQuery::DeleteItem() {
  COstrelCmpRootFcd* fcd = GetRootFcd();
  const int64_t rowID = GetRowID();
  if (!fcd || rowID == -1 || !IsValidItem()) return -1;
  if (RefuseDelete(ostrelitem::CheckDelete(uint64_t(fcd->GetQueryUseCount(GetSide(), uint64_t(rowID))),
                                            GetItemOid() == GetItemOidFromRowID(rowID), "Query", "Delete Query")))
    return -1;
  // Copied now because the name is needed again to reattach the query after a failed delete.
  std::string name;
  GetItemName(name);
  if (!ConfirmDelete("query", name)) return -1;
  const long oid = GetItemOidFromRowID(rowID);
  // Must be read before the detach, which sets the node's oid to -1. Asked afterwards it would be
  // false, and a failed delete would not give the query back.
  const bool attached = GetItemOid() == oid;
  // The node lets go of the query first; it takes it back when the
  // repository keeps the query.
  if (attached && OnItemChange(oid, -1, nullptr) != 0) return -1;
  if (fcd->DeleteQuery(GetSide(), uint64_t(rowID)) >= 2 || fcd->GetDsPoolList(GetSide()) == nullptr) {
    if (attached) OnItemChange(-1, oid, name.c_str());
    return -1;
  }
  return 0;
}

// Opening a file is answered with true even when the editor is read-only, so the command is not
// passed on to the base.
bool CWndOstrelItemQuery::OnCmd(int id) {
  if (id == ID_FILE_OPEN) {
    if (m_pEdit && !m_pEdit->IsReadOnly()) m_pEdit->CQVWndEdit::OpenFile(0u);
    return true;
  }
  return CWndOstrelItemDyn::OnCmd(id);
}

bool CWndOstrelItemQuery::UpdateCmd(wxUpdateUIEvent& event) {
  if (event.GetId() != ID_FILE_OPEN) return CWndOstrelItemDyn::UpdateCmd(event);
  SetCmdText(event, "&Open File...", "Ctrl+O");
  // The same test as in OnCmd, so the menu offers the command just when it would do something.
  event.Enable(m_pEdit && !m_pEdit->IsReadOnly());
  return true;
}

// ---- the where clauses of a side ------------------------------------------------------

CWndOstrelItemWhereClause::CWndOstrelItemWhereClause(CWndOstrelDualWhereClause* dual, CDOstrelCmpTableData* data,
                                                     uint32_t flags)
    : CWndOstrelItemDyn(dual, data, flags),
      m_pDual(dual),
      m_pTableData(data),
      m_pCmpTableData(data ? data->GetCmpTableData() : nullptr) {
  SetCreateOnDemandID(ID_CREATE);
  m_pEdit->SetMenuID(IDR_EDITOR_MENU_DYN);
}

const SYNCID& CWndOstrelItemWhereClause::GetSyncID() const { return GetSide() ? SYNCID::WCL1 : SYNCID::WCL0; }

int CWndOstrelItemWhereClause::OnCreate() {
  if (CWndOstrelItemDyn::OnCreate() != 0) return -1;
  OnNodeChanged(nullptr);
  return 0;
}

// Where clauses apply to data items that are not virtual; for other nodes GetItemData gives an
// empty list.
bool CWndOstrelItemWhereClause::IsClauseApplicable() const {
  NODE* node = GetNode();
  return node && node->IsDataItem() && !node->IsVirtual();
}

// The clause in use is kept by the comparison's table data for each side, not in the node's result
// oid as for queries.
long CWndOstrelItemWhereClause::GetItemOid() {
  return m_pCmpTableData && GetNode() ? m_pCmpTableData->GetWclOid(GetSide()) : -1;
}

void CWndOstrelItemWhereClause::GetItemData(std::vector<std::pair<std::string, int64_t>>& items) {
  items.clear();
  if (!m_pTableData || !IsClauseApplicable()) return;
  CDOstrelWhereClause& wcl = m_pTableData->GetDoWcl();
  for (uint64_t i = 0; i < wcl.RowCount(); ++i)
    if (const auto* row = wcl.GetRow(i)) items.emplace_back(row->clause_name, ToPaneRow(wcl.GetRowID(i)));
}

bool CWndOstrelItemWhereClause::GetItemInfo(int64_t rowID, long& oid, const char*& name, const char*& text) {
  oid = -1;
  name = text = nullptr;
  if (!m_pTableData || rowID < 0) return false;
  const auto* row = m_pTableData->GetDoWcl().GetRowFromID(uint64_t(rowID));
  if (!row) return false;
  oid = row->wcl_oid;
  name = row->clause_name;
  text = row->clause_text ? row->clause_text : "";
  return true;
}

int64_t CWndOstrelItemWhereClause::GetRowIDFromItemOid(long oid) {
  return m_pTableData && oid >= 0 ? ToPaneRow(m_pTableData->GetDoWcl().GetRowIDFromWclOid(int32_t(oid))) : -1;
}

// Makes the statement around the clause. With "select a " and "from t" the prefix is "select a
// from t", and the where line follows only for a stored or new item, since a where with nothing
// after it is not valid SQL. GetRowID reads the list's selection, so select the entry before
// calling this. A result of -1 means the select can't be built now.
int32_t CWndOstrelItemWhereClause::GetItemTemplateText(std::string& prefix, std::string& suffix, bool forNewItem) {
  prefix.clear();
  suffix.clear();
  if (!m_pTableData) return 0;
  std::string select, from;
  if (m_pTableData->GetSQLSelectBase(select, from, suffix, uint32_t(-1)) != 0) return -1;
  prefix = select + from;
  if (GetRowID() != -1 || forNewItem) prefix += "\nwhere\r\n";
  return 0;
}

void CWndOstrelItemWhereClause::GetNewItemInfo(std::string& name, std::string& text, std::string& prefix,
                                               std::string& suffix) {
  name = "New Where Clause";
  text = "-- enter where clause text here";
  GetItemTemplateText(prefix, suffix, true);
}

// Besides what a query needs, the side must have a result of its own, since the clause filters it.
bool CWndOstrelItemWhereClause::IsEnableFileNew() {
  NODE* node = GetNode();
  return m_pTableData && node && node->IsDataItem() && node->GetRsOid(GetSide()) != -1 && !node->IsVirtual() &&
         !IsNew();
}

// A virtual item gets its own wording, so the menu tells why the command is disabled.
void CWndOstrelItemWhereClause::OnUpdateFileNew(wxUpdateUIEvent& event) {
  NODE* node = GetNode();
  if (node && node->IsDataItem() && node->GetRsOid(GetSide()) != -1 && node->IsVirtual())
    SetCmdText(event, "Where Clause NA (virtual item)", "Ctrl+N");
  else
    SetCmdText(event, WithLabel("&New %s", GetItemLabel()), "Ctrl+N");
  event.Enable(IsEnableFileNew());
}

int32_t CWndOstrelItemWhereClause::InsertNewItem(const char* name, const char* text, int64_t& rowID) {
  rowID = -1;
  if (!m_pTableData) return -1;
  uint64_t id = qvdo::None;
  if (m_pTableData->InsertWhereClause(name ? name : "", text ? text : "", id) < 0 || id == qvdo::None) return -1;
  rowID = ToPaneRow(id);
  return 0;
}

int32_t CWndOstrelItemWhereClause::UpdateItem(const char* name, const char* text, int64_t rowID) {
  return m_pTableData ? Status(m_pTableData->UpdateWhereClause(name ? name : "", text ? text : "", ToDoRow(rowID)))
                      : -1;
}

int32_t CWndOstrelItemWhereClause::UpdateItemName(const char* name, int64_t rowID) {
  return m_pTableData ? Status(m_pTableData->UpdateWhereClauseName(name ? name : "", ToDoRow(rowID))) : -1;
}

int32_t CWndOstrelItemWhereClause::UpdateItemText(const char* text, int64_t rowID) {
  return m_pTableData ? Status(m_pTableData->UpdateWhereClauseText(text ? text : "", ToDoRow(rowID))) : -1;
}

// Tests the whole statement, prefix, clause and suffix, because a clause alone can't be run. Only
// 0 passes.
int32_t CWndOstrelItemWhereClause::TestItem(const char* text, const char* prefix, const char* suffix) {
  return m_pTableData ? (m_pTableData->TestSelect(prefix ? prefix : "", text ? text : "", suffix ? suffix : "") == 0
                             ? 0
                             : -1)
                      : -1;
}

// Tells the application which clause the node had and which it has now. The first argument has to
// be a copy made before the change, as the current node already shows the new state. With either
// node missing nothing is sent.
void CWndOstrelItemWhereClause::NotifyWclChange(NODE* before) {
  NODE* node = GetNode();
  COstrelAppFcd* app = COstrelAppFcd::Get();
  if (!m_pDual || !GetFcd() || !app || !before || !node) return;
  app->OnWclOidChange(before, node, GetSide(), IsBrowser());
}

// Choosing the clause already in use, say 4 for 4, succeeds without storing or telling anything. A
// missing node also counts as success, where the query pane returns -1.
int32_t CWndOstrelItemWhereClause::OnItemChange(long oldOid, long newOid, const char* name) {
  if (!m_pCmpTableData || oldOid == newOid) return 0;
  NODE* node = GetNode();
  if (!node) return 0;
  // The node as it was, for the facade to find what it had open.
  NODE before(*node);
  if (m_pCmpTableData->SetWhereClause(int32_t(newOid), name ? name : "", GetSide()) < 0) return -1;
  NotifyWclChange(&before);
  return 0;
}

// The clauses are read again first, so the base's refresh finds the new rows.
void CWndOstrelItemWhereClause::OnRefreshAll() {
  if (m_pTableData) m_pTableData->RefreshWcl();
  CWndOstrelItemDyn::OnRefreshAll();
}

// Unlike the query pane, this one refills the list and sets the text on each call with a data
// item, because the clauses come with the table data rather than being shared by a data source.
void CWndOstrelItemWhereClause::OnNodeChanged(const NODE* node) {
  CWndOstrelItemEdit::OnNodeChanged(node);
  RememberNode();
  if (!m_pTableData || !m_pCmp) return;
  NODE* cur = GetNode();
  if (!cur || !cur->IsDataItem()) {
    SetNA();
    return;
  }
  PopulateComboBox();
  const int32_t wcl = m_pCmpTableData ? m_pCmpTableData->GetWclOid(GetSide()) : -1;
  std::string prefix, suffix;
  if (wcl == -1) {
    // Entry 0 is the empty one. It is selected before the template is made, so that the where line
    // is left out.
    SelectRemembered(0);
    // A template that fails is tried again from idle. RememberNode has already run above and can't
    // clear the request.
    if (GetItemTemplateText(prefix, suffix, false) != 0) FollowAgainLater();
    // Without a clause the plain select is only for reading, unless the order by is custom and can
    // be typed.
    SetText("", "", prefix.c_str(), suffix.c_str(), IsCustomOrderByClause() ? 0 : ST_READONLY);
    return;
  }
  const int64_t rowID = GetRowIDFromItemOid(wcl);
  // Selected first here too: the template adds the where line because a stored row is now
  // selected.
  SelectRemembered(GetIndexFromRowID(rowID));
  long oid = -1;
  const char* name = nullptr;
  const char* text = nullptr;
  GetItemInfo(rowID, oid, name, text);
  if (GetItemTemplateText(prefix, suffix, false) != 0) FollowAgainLater();
  SetText(name, text, prefix.c_str(), suffix.c_str(), 0);
}

// The use count and the comparison with the current clause go by oid, the deletion itself by row
// id, so both are taken from the selected entry.
int32_t CWndOstrelItemWhereClause::DeleteItem() {
  const int64_t rowID = GetRowID();
  if (!m_pCmpTableData || !m_pTableData || rowID == -1 || !IsValidItem()) return -1;
  const long oid = GetItemOidFromRowID(rowID);
  if (RefuseDelete(ostrelitem::CheckDelete(m_pCmpTableData->GetWhereClauseUseCount(int32_t(oid)), GetItemOid() == oid,
                                            "Where clause", "Delete where clause")))
    return -1;
  std::string name;
  GetItemName(name);
  if (!ConfirmDelete("where clause", name)) return -1;
  NODE* node = GetNode();
  // Copied before the delete detaches the clause, for NotifyWclChange, which runs only once the
  // delete succeeded. Without a node the copy is null and nothing is sent.
  std::unique_ptr<NODE> before(node ? new NODE(*node) : nullptr);
  // Detached and deleted in one repository transaction, or neither.
  if (m_pCmpTableData->DeleteWhereClause(GetSide(), uint64_t(rowID)) != 0) {
    CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, "Failed to delete where clause", "Delete Error",
                                        qvmb::MB_ICONERROR, "DeleteItem", -1);
    return -1;
  }
  NotifyWclChange(before.get());
  return 0;
}

// Adds the schema object's parts between the side's name and "select". Empty parts are skipped, so
// a table without a schema leaves no doubled separator. The name is empty when the table data is
// not applicable.
const std::string& CWndOstrelItemWhereClause::GetSaveAsFileName(std::string& name) {
  name.clear();
  COstrelFcd* fcd = GetFcd();
  NODE* node = GetNode();
  NODE* root = fcd ? fcd->GetCmpRoot() : nullptr;
  if (!m_pTableData || m_pTableData->IsSetNA() || !root || !node || !fcd->GetDsPoolList(GetSide())) return name;
  name = root->GetSideName(GetSide());
  const tagSchemObject& obj = node->GetSchemObject(GetSide());
  for (const std::string* part : {&obj.m_strCatalog, &obj.m_strSchema, &obj.m_strName})
    if (!part->empty()) name += std::string(COstrelOption::SAVEAS_NAME_SEP) + *part;
  name += std::string(COstrelOption::SAVEAS_NAME_SEP) + "select";
  std::string item;
  if (!GetItemName(item).empty()) name += std::string(COstrelOption::SAVEAS_NAME_SEP) + "whereclause " + item;
  ReplaceInvalidCharacters(name, '_');
  return name;
}

// The query pane's answer to AllowChange; the application gets the node with its present query and
// the oid that would replace it.
bool CWndOstrelItemQuery::AllowOidChange(COstrelAppFcd& app, int32_t oid) {
  return app.AllowQueryRsOidChange(GetNode(), oid, GetSide(), IsBrowser());
}

// The same question for a clause, through the call that knows clause oids instead of result oids.
bool CWndOstrelItemWhereClause::AllowOidChange(COstrelAppFcd& app, int32_t oid) {
  return app.AllowWclOidChange(GetNode(), oid, GetSide(), IsBrowser());
}
