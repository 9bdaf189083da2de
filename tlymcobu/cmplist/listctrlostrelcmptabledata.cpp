/*
 * Drives one side of a table data comparison as a list: deleting rows, scripting the table, and
 * dragging rows to or from the paired list. The list keeps no comparison state of its own; it asks
 * the shared comparison (m_pCmp) and its side's store (m_pDoTableData), with m_nSide & 1 choosing
 * the side. Commands follow one pattern: an update handler enables the item, and the command
 * handler tests the same conditions again before acting. Script requests go through ScriptTableAs
 * to the side's worker, while a drop runs on the target list but calls back into the source list
 * to do the work. After rows change, both this list and m_pOther are redrawn, since either may
 * show the result.
 */
#include "tlymcobu/cmplist/listctrlostrelcmptabledata.h"

#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "qvcom/odbc/qvtr.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmptabledata.h"
#include "tlymcob/retrieve/dostrelcmptablefcd.h"
#include "tlymcobu/cmplist/ostrelsvccmprowselectschobj.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymmn/tabs/wndostreltabpg.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/tree/dragdata.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace tabledatalist {

// The fallback is used only when the id has no loadable string, so a missing resource still leaves
// a readable menu label.
std::string Text(uint32_t id, const char* fallback) {
  std::string s;
  return QVLoadString(id, s) ? s : std::string(fallback);
}

// Null while there is no common facade; callers test the result before asking about side effects.
COstrelDsPoolRepository* Pool() {
  COstrelComFcd* com = COstrelComFcd::Get();
  return com ? com->GetRepositoryPool() : nullptr;
}

}  // namespace tabledatalist


// The base receives a null store because this list's store is of another type and is kept in
// m_pDoTableData. The header is made here, before any window exists, and the base's
// m_pHeaderSchObj points to the same object, so it must be freed only once.
CListCtrlOstrelCmpTableData::CListCtrlOstrelCmpTableData(CWndOstrelCmpDBObj* view, CDOstrelCmpTableData* store,
                                                         uint32_t side)
    : CListCtrlOstrelCmpSchObjBase(view, nullptr, side), m_pDoTableData(store) {
  m_pHeader = new CHeaderCtrlTlymatch(*this);
  m_pHeaderSchObj = m_pHeader;
  BindScriptAsCommands();
}

CListCtrlOstrelCmpTableData::~CListCtrlOstrelCmpTableData() {
  // A header the window took is its child and goes with it.
  if (m_pHeader && !m_pHeader->GetParent()) delete m_pHeader;
}

// Null both when no comparison is bound and when the bound one is of another type, so callers need
// a single test.
COstrelCmpTableData* CListCtrlOstrelCmpTableData::GetCmpTableData() const {
  return dynamic_cast<COstrelCmpTableData*>(m_pCmp);
}

const OBJECTTYPE& CListCtrlOstrelCmpTableData::GetObjectType() const {
  return m_pDoTableData ? m_pDoTableData->GetObjectType() : OBJECTTYPE::TABLEVIEW;
}

// The row selection service is made only after the base has created the window. The list owns it
// through m_pRowSelect and the base gets a bare pointer, so m_pRowSelect must not be reset while
// that pointer is still in use.
bool CListCtrlOstrelCmpTableData::OnCreate() {
  if (!CListCtrlOstrelCmpSchObjBase::OnCreate()) return false;
  m_pRowSelect = std::make_unique<COstrelSvcCmpRowSelectData>(*this);
  SetRowSelectSvc(m_pRowSelect.get());
  return true;
}

// The qualified call goes straight to the dynamic list's menu and passes over whatever the
// schema-object base would answer.
int32_t CListCtrlOstrelCmpTableData::GetMenuResourceID() { return CListCtrlOstrelCmpDyn::GetMenuResourceID(); }

bool CListCtrlOstrelCmpTableData::IsRowSelectionAllowed() { return m_pCmp && !m_pCmp->IsSetActive(); }

void CListCtrlOstrelCmpTableData::OnPrePopupMenu(wxMenu* menu) {
  CListCtrlOstrelCmpSchObjBase::OnPrePopupMenu(menu);
  if (!menu) return;
  // Each command's status text is its string's first line (the second is its tooltip).
  static std::once_flag once;
  // The flag is shared by all lists of this type, so the texts are registered on the first popup
  // only. A string that already loads for the id is kept; the text here fills gaps.
  std::call_once(once, [] {
    const std::pair<int, const char*> texts[] = {{ID_MENU_REFRESH, "Refresh\nRefresh"},
                                                 {ID_SYNC_LEFT, "Synchronize selected rows left\nsync left"},
                                                 {ID_SYNC_RIGHT, "Synchronize selected rows right\nsync right"},
                                                 {ID_SAVE_UPDATES_AS, "Save pending updates as..."},
                                                 {ID_GENERATE_SYNC_SCRIPT, "Generate sync script\nGenerate sync script"},
                                                 {ID_SYNCHRONIZE, "Open synchronize dialog\nSynchronize"}};
    for (const auto& [id, text] : texts) {
      std::string have;
      if (!QVLoadString(uint32_t(id), have)) QVRegisterString(uint32_t(id), text);
    }
  });
  for (int id : {ID_MENU_REFRESH, ID_SYNC_LEFT, ID_SYNC_RIGHT, ID_SAVE_UPDATES_AS, ID_GENERATE_SYNC_SCRIPT,
                 ID_SYNCHRONIZE}) {
    // Commands that this menu does not hold are skipped. For "Refresh\nRefresh" the help is
    // "Refresh"; a text without a line break, such as "Save pending updates as...", is used whole,
    // because find then returns npos and substr takes everything.
    wxMenuItem* item = menu->FindItem(id);
    std::string text;
    if (item && QVLoadString(uint32_t(id), text)) item->SetHelp(wxString::FromUTF8(text.substr(0, text.find('\n'))));
  }
}

// ---- delete ------------------------------------------------------------------------------------

bool CListCtrlOstrelCmpTableData::CanDeleteItems(const std::vector<int32_t>& rows) const {
  // The tests run from the side as a whole down to the single rows, and the first failure refuses
  // the command. An empty selection is refused too, so a true result means there is at least one
  // row to delete.
  COstrelCmp<TDOstrelCmpDyn>* cmp = GetCmp();
  const int side = int(m_nSide & 1);
  if (!cmp || rows.empty() || cmp->IsSetActive()) return false;
  // Read-only and allow-updates of this side, as the rows' store says now.
  if (cmp->IsReadOnly(side) || !cmp->GetEffectivePropertyAllowUpdate(side)) return false;
  if (cmp->GetRowNewEffectiveCount(side) == 0) return false;
  if (!cmp->GetEffectivePropertySyncItem(SYNCITEM_UPDTYPE::Del, side)) return false;
  // The side's configured where-clause key must be usable for updates before a delete is offered.
  const UPD_WCL_KEY& key = UPD_WCL_KEY::GetFromCD(cmp->GetPropertiesUpdWclKeyCD(side).c_str());
  if (!cmp->IsUpdatesWclKeyAvailable(key, side, false)) return false;
  // One unfit row refuses the whole selection. With 5 items, rows 2 and 5 are refused because 5 is
  // past the last index, 4. A row must be new on this side and not yet synchronized in either
  // direction.
  for (int32_t row : rows) {
    if (row < 0 || uint64_t(row) >= cmp->GetItemCount()) return false;
    const uint64_t id = cmp->GetItemID(uint64_t(row));
    if (!cmp->IsNewItemID(side, id) || cmp->IsSynchronizedItemID(0, id) || cmp->IsSynchronizedItemID(1, id))
      return false;
  }
  return true;
}

// The shortcut is shown only in a menu that is not a popup; a popup or a source that is no menu
// gets the plain label. Enabling uses the same test that OnEditDelete repeats.
void CListCtrlOstrelCmpTableData::OnUpdateEditDelete(wxUpdateUIEvent& e) {
  auto* menu = dynamic_cast<wxMenu*>(e.GetEventObject());
  e.SetText(menu && !IsPopupMenu(menu) ? "&Delete\tDel" : "&Delete");
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  e.Enable(CanDeleteItems(rows));
}

void CListCtrlOstrelCmpTableData::OnEditDelete() {
  std::vector<int32_t> rows;
  if (GetSelectedItems(rows) == 0) return;
  COstrelCmp<TDOstrelCmpDyn>* cmp = GetCmp();
  // The state the command was shown with may be stale: a side that became
  // read-only or closed to updates since takes nothing.
  if (!cmp || !CanDeleteItems(rows)) return;
  std::sort(rows.begin(), rows.end());
  CQVAppSite::SetBusy(true, 0);
  const int side = int(m_nSide & 1);
  // The deletions are bracketed by OnSyncItemsBegin and OnSyncItemsEnding, so no path between them
  // may return early. A row is deselected only if its deletion reports no error (a result of 0 or
  // more); a failed row stays selected.
  cmp->OnSyncItemsBegin();
  for (int32_t row : rows)
    if (cmp->DeleteItemID(side, cmp->GetItemID(uint64_t(row))) >= 0) SelectRow(row, false, true);
  UpdateDisplay(2);
  if (m_pOther) m_pOther->UpdateDisplay(2);
  cmp->OnSyncItemsEnding();
}

// ---- script as -----------------------------------------------------------------------------------

const char* CListCtrlOstrelCmpTableData::GetScriptAsItemName() {
  COstrelCmpTableData* cmp = GetCmpTableData();
  const char* name = cmp ? cmp->GetScriptAsXMLItemName(int(m_nSide & 1)) : nullptr;
  return name ? name : "Table";
}

// Replaces whatever the vector held. The returned size counts separators as well: 11 commands and
// 3 separators make 14. The ids must match those bound in BindScriptAsCommands, or an item would
// have no handler here.
size_t CListCtrlOstrelCmpTableData::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  const OBJECTTYPE& kind = GetObjectType();
  items = {
      {kind, SQLTYPE::Create, ID_CREATE, tabledatalist::Text(376, "&Create")},
      {kind, SQLTYPE::Drop, ID_DROP, tabledatalist::Text(377, "&Drop")},
      {kind, SQLTYPE::Rename, ID_RENAME, tabledatalist::Text(453, "&Rename")},
      tagScriptAsMenuItem::Separator(),
      {kind, SQLTYPE::Reorg, ID_REORG, tabledatalist::Text(454, "R&eorg")},
      {kind, SQLTYPE::Reconstruct, ID_RECONSTRUCT, tabledatalist::Text(455, "R&econstruct")},
      tagScriptAsMenuItem::Separator(),
      {kind, SQLTYPE::ReseedIdentity, ID_RESEED, tabledatalist::Text(428, "&Reseed Identity")},
      {kind, SQLTYPE::ReseedIdentityIfNecessary, ID_RESEED_IF, tabledatalist::Text(429, "Reseed Identity &if Necessary")},
      {kind, SQLTYPE::SelectIdentityInfo, ID_SELECT_IDENTITY, tabledatalist::Text(430, "Se&lect Identity Info")},
      {kind, SQLTYPE::Delete, ID_DELETE_ROWS, tabledatalist::Text(465, "&Delete")},
      {kind, SQLTYPE::Truncate, ID_TRUNCATE, tabledatalist::Text(463, "&Truncate")},
      tagScriptAsMenuItem::Separator(),
      {OBJECTTYPE::NONE, SQLTYPE::None, ID_XML, tabledatalist::Text(378, "&XML")},
  };
  return items.size();
}

// Scripting needs a comparison with a node and a store that is not marked as not applicable. The
// running test is for this side only, so a script on the other side does not block this one,
// whereas an active comparison blocks both.
bool CListCtrlOstrelCmpTableData::CanScriptTable() const {
  const int side = int(m_nSide & 1);
  return m_pCmp && m_pDoTableData && !m_pDoTableData->IsSetNA() && m_pCmp->GetNode() &&
         !m_pCmp->IsScriptAsXMLRunning(side) && !m_pCmp->IsSetActive();
}

// Empty without a store or when the store supplies no name; OnUpdateScriptIdentity takes empty as
// "no identity column".
std::string CListCtrlOstrelCmpTableData::GetIdentityColumn() const {
  std::string name;
  if (m_pDoTableData) m_pDoTableData->GetEffectiveIdentityColumnName(name);
  return name;
}

// Yields SCRIPT_IDENTITY only if the repository records a side effect of selecting identity
// information for this side's source. Without a pool, facade or connection the answer is 0, which
// leaves the reseed kinds in the script.
uint32_t CListCtrlOstrelCmpTableData::GetIdentityFlags() const {
  COstrelDsPoolRepository* pool = tabledatalist::Pool();
  COstrelFcd* fcd = GetFcd();
  CQVTr* tr = fcd ? fcd->GetTr(int(m_nSide & 1)) : nullptr;
  return pool && tr && pool->HasSideEffect(tr, GetObjectType(), SQLTYPE::SelectIdentityInfo) ? SCRIPT_IDENTITY : 0;
}

// Returns 0 when the worker has started, -1 when the facade or worker is absent, and otherwise the
// worker's own refusal code. The log display is cleared only once a worker is known, so a request
// without one leaves the earlier log in place.
int32_t CListCtrlOstrelCmpTableData::ScriptTableAs(const SCRIPTAS_TYPE& type, uint32_t flags) {
  COstrelFcd* fcd = GetFcd();
  if (!fcd) return -1;
  const int side = int(m_nSide & 1);
  CWndOstrelCmpDBObj* view = GetWndOwner();
  auto* table = view ? dynamic_cast<COstrelCmpTableFcd*>(view->GetTop()) : nullptr;
  CDOstrelCmpTableFcd* worker = table ? table->GetDoCmpTableFcd(side) : nullptr;
  if (!worker) return -1;
  if (CWndOstrelLogTask* log = view->GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  std::set<uint32_t> excluded;
  // The engine takes kinds to leave out by their ids. With SCRIPT_IDENTITY set both reseed kinds
  // are excluded; with flags 0 the set stays empty.
  if (flags & SCRIPT_IDENTITY) {
    excluded.insert(SCRIPTAS_TYPE::ReseedIdentity.GetID());
    excluded.insert(SCRIPTAS_TYPE::ReseedIdentityIfNecessary.GetID());
  }
  auto engine = std::make_unique<COstrelScriptAsEngine>(fcd, GetObjectType(), type, uint32_t(side), excluded);
  const int32_t rc = worker->ScriptTableAsXMLThread(*engine, flags);
  // A started worker owns the engine; its end hands it to the view.
  if (rc == 0) engine.release();
  return rc;
}

// Both other identity commands need just a scriptable table with an identity column. Reseed also
// shows its side effect in the label: a description "x" gives "&Reseed Identity (x)", and the
// command then requires that updates are allowed on this side. With no description that permission
// is not asked for.
void CListCtrlOstrelCmpTableData::OnUpdateScriptIdentity(int id, wxUpdateUIEvent& e) {
  const bool base = CanScriptTable() && !GetIdentityColumn().empty();
  if (id != ID_RESEED) {
    e.Enable(base);
    return;
  }
  std::string desc;
  COstrelDsPoolRepository* pool = tabledatalist::Pool();
  COstrelFcd* fcd = GetFcd();
  if (CQVTr* tr = fcd ? fcd->GetTr(int(m_nSide & 1)) : nullptr; pool && tr)
    pool->GetSideEffectDesc(tr, GetObjectType(), SQLTYPE::ReseedIdentity, desc);
  std::string text = tabledatalist::Text(428, "&Reseed Identity");
  if (!desc.empty()) text += " (" + desc + ")";
  e.SetText(text);
  // The data page's answer: the table's rows may be updated on this side.
  const bool allowed = m_pCmp && m_pCmp->GetEffectivePropertyAllowUpdate(int(m_nSide & 1));
  e.Enable(base && (desc.empty() || allowed));
}

void CListCtrlOstrelCmpTableData::BindScriptAsCommands() {
  struct tagCmd {
    int id;
    const SCRIPTAS_TYPE* type;
    bool identityFlag;  // the flags are the side's identity flags
    bool identityColumn;  // enabled only with an identity column
  };
  // Each row ties a command id to its script type and two independent choices. XML, for example,
  // passes the identity flags yet needs no identity column, while the reseed commands need the
  // column but pass 0.
  const tagCmd cmds[] = {{ID_CREATE, &SCRIPTAS_TYPE::Create, false, false},
                         {ID_DROP, &SCRIPTAS_TYPE::Drop, false, false},
                         {ID_DELETE_ROWS, &SCRIPTAS_TYPE::Delete, false, false},
                         {ID_TRUNCATE, &SCRIPTAS_TYPE::Truncate, false, false},
                         {ID_RENAME, &SCRIPTAS_TYPE::Rename, false, false},
                         {ID_REORG, &SCRIPTAS_TYPE::Reorg, false, false},
                         {ID_RECONSTRUCT, &SCRIPTAS_TYPE::Reconstruct, false, false},
                         {ID_RESEED, &SCRIPTAS_TYPE::ReseedIdentity, false, true},
                         {ID_RESEED_IF, &SCRIPTAS_TYPE::ReseedIdentityIfNecessary, false, true},
                         {ID_SELECT_IDENTITY, &SCRIPTAS_TYPE::SelectIdentityInfo, true, true},
                         {ID_XML, &SCRIPTAS_TYPE::XML, true, false}};
  for (const tagCmd& c : cmds) {
    // The handlers capture the row by value because cmds is gone when the constructor ends; the
    // type pointers stay valid since they point to static members. The command tests
    // CanScriptTable again, as the table's state may have changed since the item was enabled.
    Bind(wxEVT_MENU, [this, c](wxCommandEvent&) {
      if (CanScriptTable()) ScriptTableAs(*c.type, c.identityFlag ? GetIdentityFlags() : 0);
    }, c.id);
    Bind(wxEVT_UPDATE_UI, [this, c](wxUpdateUIEvent& e) {
      // A popup's items are enabled by the table alone.
      auto* menu = dynamic_cast<wxMenu*>(e.GetEventObject());
      if (c.identityColumn && !(menu && IsPopupMenu(menu))) OnUpdateScriptIdentity(c.id, e);
      else e.Enable(CanScriptTable());
    }, c.id);
  }
}

// ---- drag and drop ----------------------------------------------------------------------------------

bool CListCtrlOstrelCmpTableData::SetDragData(DragData& data) {
  data.Clear();
  const int32_t row = m_nDragStartRow;
  if (row >= 0 && IsPendingUpdate(row)) {
    ClearRowSelection();
    m_nDropHilite = row;
    Refresh();
    data.m_pSource = this;
    data.m_nUnsyncRow = row;
    return true;
  }
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  return data.Set(this, rows);
}

// m_nDragStartRow holds the row only while OnBeginDrag runs, which is how SetDragData learns where
// the drag began. It is set back to -1 afterwards, so a later drag started elsewhere falls to the
// selected rows.
bool CListCtrlOstrelCmpTableData::BeginDragAt(int32_t row) {
  if (IsDragActive() || row < 0) return false;
  m_nDragStartRow = row;
  const bool started = OnBeginDrag(row, false);
  m_nDragStartRow = -1;
  return started;
}

void CListCtrlOstrelCmpTableData::OnLvnBeginDrag() {
  if (IsDragActive()) return;
  // A pending row is never selected, yet a drag may start on it.
  const int32_t row = HitTest(m_ptPress).m_nRow;
  if (row >= 0 && (IsRowSelected(row) || IsPendingUpdate(row)) && BeginDragAt(row)) return;
  CListCtrlOstrelCmpSchObjBase::OnLvnBeginDrag();
}

// Removes the frame that SetDragData put on a pending row; a drag of selected rows set none, so no
// extra redraw is made.
void CListCtrlOstrelCmpTableData::OnEndDrag(uint32_t flags) {
  CListCtrlOstrelCmpSchObjBase::OnEndDrag(flags);
  if (m_nDropHilite >= 0) {
    m_nDropHilite = -1;
    Refresh();
  }
}

void CListCtrlOstrelCmpTableData::DrawItem(wxDC& dc, int32_t row, const wxRect& rc) {
  CListCtrlOstrelCmpSchObjBase::DrawItem(dc, row, rc);
  if (row != m_nDropHilite) return;
  // Drawn after the base so that the frame lies on top of the row, with a transparent brush so the
  // cells stay readable. Shrinking by 1 makes room for the 2-wide pen inside the row.
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(wxRect(rc).Deflate(1));
}

// Accepts only a drag that began in the paired list. A drag from this list itself, from another
// comparison or from another kind of list yields null, and AllowDrop and OnDrop then refuse it.
CListCtrlOstrelCmpTableData* CListCtrlOstrelCmpTableData::GetDropSource() const {
  auto* source = dynamic_cast<CListCtrlOstrelCmpTableData*>(m_pOther);
  return source && m_dropData.m_pSource == static_cast<IOstrelDragSource*>(source) ? source : nullptr;
}

bool CListCtrlOstrelCmpTableData::AllowDrop(bool copy) {
  CListCtrlOstrelCmpTableData* source = GetDropSource();
  if (!copy || !source) return false;
  // The source list judges the drop: either its rows can be synchronized to this side, or its
  // single pending row can be taken back. The unsync question uses the source's side, not the
  // target's.
  const int target = int(m_nSide & 1);
  if (source->CanSyncItems(m_dropData.m_vRows, target)) return true;
  COstrelCmpBase* cmp = source->GetCmpBase();
  return m_dropData.IsValidUnsync() && m_dropData.m_nUnsyncRow >= 0 && cmp &&
         cmp->AllowUnsync(int(source->GetID() & 1), uint64_t(m_dropData.m_nUnsyncRow));
}

// Either form of drag counts as a copy, which AllowDrop requires.
bool CListCtrlOstrelCmpTableData::IsDragCopy() { return !m_dropData.m_vRows.empty() || m_dropData.IsValidUnsync(); }

int32_t CListCtrlOstrelCmpTableData::OnDrop(bool copy) {
  CListCtrlOstrelCmpTableData* source = GetDropSource();
  // What the drag was allowed when it entered is asked again: the target
  // may have become read-only or closed to updates since.
  if (!copy || !source || !AllowDrop(copy)) return 0;
  // The unsync form is tested first, as it carries a row number instead of selected rows. A row
  // drop reports 1 or 0; an unsync returns what UnSyncItem gives.
  if (m_dropData.IsValidUnsync()) return source->UnSyncItem(m_dropData.m_nUnsyncRow);
  return source->SyncItems(m_dropData.m_vRows, int(m_nSide & 1)) ? 1 : 0;
}

// Runs on the list where the pending row lies, so m_nSide is the source side when called from
// OnDrop. A refusal returns 0 and leaves both displays untouched.
int32_t CListCtrlOstrelCmpTableData::UnSyncItem(int32_t row) {
  COstrelCmp<TDOstrelCmpDyn>* cmp = GetCmp();
  if (!cmp || row < 0 || !cmp->AllowUnsync(int(m_nSide & 1), uint64_t(row))) return 0;
  const int32_t rc = cmp->UnsyncItem(uint64_t(row), int(m_nSide & 1));
  UpdateDisplay(2);
  if (m_pOther) m_pOther->UpdateDisplay(2);
  return rc;
}
