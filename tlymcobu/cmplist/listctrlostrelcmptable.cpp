/*
 * Runs the Script As commands of the table comparison's lists and creates their headers.
 * Constructors bind command ids to script types, and GetScriptAsMenuItems offers entries under the
 * same ids, so an id must appear in both places for its entry to do anything. A chosen command
 * passes through OnScriptAs or ScriptColumnsAs to StartScriptAs, which hands the chosen rows and
 * an engine to the store. CanScriptAs guards the commands while a script runs on either side, and
 * the identity commands of the column list add a test of their own.
 */
#include "tlymcobu/cmplist/listctrlostrelcmptable.h"

#include <wx/menu.h>

#include <mutex>

#include "qvcom/odbc/qvtr.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"
#include "tlymcob/retrieve/dostrelcmptablecol.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/workspace/ostrelfcd.h"

// The library's sources are compiled together: these names are the
// table lists' own.
namespace {

// Id 0 means there is no string resource, and the fallback is taken without a lookup: TableText(0,
// "&Create") gives "&Create", while TableText(378, "&XML") prefers the loaded string 378 if there
// is one.
std::string TableText(uint32_t id, const char* fallback) {
  std::string s;
  return id && QVLoadString(id, s) ? s : std::string(fallback);
}

using TableMD = CListCtrlOstrelCmpTableMetaData;

tagScriptAsMenuItem TableEntry(const OBJECTTYPE& kind, const SQLTYPE& sql, int id, const char* text) {
  return {kind, sql, id, TableText(0, text)};
}

tagScriptAsMenuItem TableXml() { return {OBJECTTYPE::NONE, SQLTYPE::None, TableMD::ID_XML, TableText(378, "&XML")}; }

void TableEnable(wxUpdateUIEvent& e, bool on) { e.Enable(on); }

}  // namespace

// ---- headers ----------------------------------------------------------------------------------------

CHeaderCtrlCmpTableMetaData::CHeaderCtrlCmpTableMetaData(CListCtrlOstrelCmpTableMetaData* list)
    : CHeaderCtrlCmpSchObjMetaData(*list), m_pList(list) {}

CHeaderCtrlCmpTableLs::CHeaderCtrlCmpTableLs(CListCtrlOstrelCmpTableLs* list)
    : CHeaderCtrlCmpSchObjLs(*list), m_pList(list) {}

// ---- the metadata base ----------------------------------------------------------------------------

void CListCtrlOstrelCmpTableMetaData::RegisterScriptAsStrings() {
  // Every metadata list's constructor comes through here, so the once flag keeps the table from
  // being walked again for each new list.
  static std::once_flag once;
  std::call_once(once, [] {
    const std::pair<uint32_t, const char*> texts[] = {
        {1970, "Script as create"},
        {1971, "Script as add"},
        {1972, "Script as drop"},
        {1973, "Script as rename"},
        {1974, "Script as set position"},
        {1976, "Script as modify"},
        {1977, "Script as drop default"},
        {1978, "Script as set default"},
        {1979, "Script as drop not null"},
        {1980, "Script as set not null"},
        {1981, "Script as enable"},
        {1982, "Script as disable"},
        {1983, "Script as delete"},
        {1984, "Script as truncate"},
        {1985, "Script as compile"},
        {1986, "Script as rebuild"},
        {1987, "Script as reorg"},
        {1988, "Script as reconstruct"},
        {1989, "Script as set statistics"},
        {1990, "Script as unusable"},
        {1991, "Script columns as primary key"},
        {1992, "Script columns as alternate key"},
        {1993, "Script columns as index"},
        {1994, "Script columns as unique index"},
        {2000, "Script as XML"},
        {2124, "Script as reseed identity column"},
        {2125, "Script as reseed identity column if necessary"},
        {2127, "Script as select identity info"},
    };
    // Only a buffer for the lookup. What counts is whether the id loads: a string that is already
    // there keeps its text, and the default is registered just for an absent one.
    std::string have;
    for (const auto& [id, text] : texts)
      if (!QVLoadString(id, have)) QVRegisterString(id, text);
  });
}

CListCtrlOstrelCmpTableMetaData::CListCtrlOstrelCmpTableMetaData(CWndOstrelCmpDBObj* view,
                                                                 CDOstrelCmpSchObjMetaData* store, uint32_t side)
    : CListCtrlOstrelCmpSchObjMetaData(view, store, side) {
  RegisterScriptAsStrings();
  // Rename, Reorg and Reconstruct are bound here although the base's own menu leaves them out. The
  // column, key and index menus offer them and rely on these bindings, so removing one here
  // silences entries in the derived lists.
  const std::pair<int, const SCRIPTAS_TYPE*> cmds[] = {
      {ID_CREATE, &SCRIPTAS_TYPE::Create},   {ID_ADD, &SCRIPTAS_TYPE::Add},
      {ID_DROP, &SCRIPTAS_TYPE::Drop},       {ID_ENABLE, &SCRIPTAS_TYPE::Enable},
      {ID_DISABLE, &SCRIPTAS_TYPE::Disable}, {ID_RENAME, &SCRIPTAS_TYPE::Rename},
      {ID_COMPILE, &SCRIPTAS_TYPE::Compile}, {ID_REORG, &SCRIPTAS_TYPE::Reorg},
      {ID_RECONSTRUCT, &SCRIPTAS_TYPE::Reconstruct}, {ID_XML, &SCRIPTAS_TYPE::XML}};
  for (const auto& [id, type] : cmds) BindScriptAs(id, *type);
}

CListCtrlOstrelCmpTableMetaData::~CListCtrlOstrelCmpTableMetaData() = default;

void CListCtrlOstrelCmpTableMetaData::BindScriptAs(int id, const SCRIPTAS_TYPE& type) {
  // The handlers keep this address for as long as the list lives, so the type passed in must
  // outlive the list. The static SCRIPTAS_TYPE members used by the callers do.
  const SCRIPTAS_TYPE* t = &type;
  Bind(wxEVT_MENU, [this, t](wxCommandEvent&) { OnScriptAs(*t); }, id);
  Bind(wxEVT_UPDATE_UI, [this, t](wxUpdateUIEvent& e) { OnUpdateScriptAs(*t, e); }, id);
}

bool CListCtrlOstrelCmpTableMetaData::OnCreate() {
  if (!CListCtrlOstrelCmpSchObjMetaData::OnCreate()) return false;
  m_pHeader = new CHeaderCtrlCmpTableMetaData(this);
  SetHeaderCtrl(m_pHeader);
  // The same header under the schema-object base's pointer, which each concrete list has to fill;
  // m_pHeader keeps the table type.
  m_pHeaderSchObj = m_pHeader;
  return true;
}

// Without a store the kind is NONE, which GetScriptAsMenuItems of this class takes as a reason to
// offer no entries.
const OBJECTTYPE& CListCtrlOstrelCmpTableMetaData::GetObjectType() const {
  CDOstrelCmpSchObjBase* d = GetDoCmpSchObjBase();
  return d ? d->GetObjectType() : OBJECTTYPE::NONE;
}

// Names the database-object list directly, so the menu is that class's and an override in a class
// between the two would not be asked.
int32_t CListCtrlOstrelCmpTableMetaData::GetMenuResourceID() { return CListCtrlOstrelCmpDBObj::GetMenuResourceID(); }

size_t CListCtrlOstrelCmpTableMetaData::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  items.clear();
  const OBJECTTYPE& kind = GetObjectType();
  if (kind.Is(OBJECTTYPE::NONE)) return 0;
  items = {TableEntry(kind, SQLTYPE::Create, ID_CREATE, "&Create"),
           TableEntry(kind, SQLTYPE::Add, ID_ADD, "&Add"),
           TableEntry(kind, SQLTYPE::Drop, ID_DROP, "&Drop"),
           tagScriptAsMenuItem::Separator(),
           TableEntry(kind, SQLTYPE::Enable, ID_ENABLE, "&Enable"),
           TableEntry(kind, SQLTYPE::Disable, ID_DISABLE, "&Disable"),
           TableEntry(kind, SQLTYPE::Compile, ID_COMPILE, "Com&pile"),
           tagScriptAsMenuItem::Separator(),
           TableXml()};
  // The count includes the separators: seven commands and two separators give 9.
  return items.size();
}

bool CListCtrlOstrelCmpTableMetaData::IsScriptAsTextSelection() { return itemtable::IsTextSelection(*this); }

int32_t CListCtrlOstrelCmpTableMetaData::GetScriptAsItemCount() { return int32_t(GetScriptAsRows().size()); }

// The one place that decides which rows a request covers. A text selection wins over selected
// rows; the item count, the request itself and the identity test all use this result, so they
// agree on the rows.
std::vector<int32_t> CListCtrlOstrelCmpTableMetaData::GetScriptAsRows() {
  std::vector<int32_t> rows;
  if (IsScriptAsTextSelection()) GetSelectedTextItems(rows);
  else GetSelectedItems(rows);
  return rows;
}

// Gives -1 when the facade or the store is missing and nothing was tried; otherwise the store's
// own result, where 0 means that the request has started.
int32_t CListCtrlOstrelCmpTableMetaData::StartScriptAs(const OBJECTTYPE& kind, const SCRIPTAS_TYPE& type,
                                                       const std::set<uint32_t>& excluded, uint32_t flags) {
  COstrelFcd* fcd = GetFcd();
  CDOstrelCmpSchObjBase* d = GetDoCmpSchObjBase();
  if (!fcd || !d) return -1;
  if (CWndOstrelCmpDBObj* view = GetWndOwner())
    if (CWndOstrelLogTask* log = view->GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  // The lowest bit of the list's id is its side: ids 0 and 2 are side 0, ids 1 and 3 are side 1.
  // The engine stays in the unique_ptr until the result is known, so it is freed on every path but
  // a successful start.
  auto engine = std::make_unique<COstrelScriptAsEngine>(fcd, kind, type, GetID() & 1, excluded);
  std::vector<uint64_t> items;
  // These are row numbers of the list, not result-set row ids; CanScriptAsIdentity has to
  // translate them before it can read a value.
  for (int32_t r : GetScriptAsRows()) items.push_back(uint64_t(r));
  const int32_t rc = d->ScriptAsXMLThread(items, engine.get(), flags);
  // A started request hands the engine to its worker, whose end gives it
  // to the view; a refused one frees it here.
  if (rc == 0) engine.release();
  return rc;
}

void CListCtrlOstrelCmpTableMetaData::OnScriptAs(const SCRIPTAS_TYPE& type) {
  StartScriptAs(GetObjectType(), type, {}, 0);
}

// True only with a comparison that has a node, a store that is not marked NA, something selected,
// no script running and the comparison not active. The update handlers call it each time, so the
// state is not cached.
bool CListCtrlOstrelCmpTableMetaData::CanScriptAs() {
  COstrelCmpBase* cmp = GetCmpBase();
  CDOstrelCmpSchObjBase* d = GetDoCmpSchObjBase();
  if (!cmp || !d || d->IsSetNA() || !cmp->GetNode()) return false;
  // The text selection is asked first because it may stand with no row selected; the selected
  // count matters only without it.
  if (!IsScriptAsTextSelection() && GetSelectedCount() == 0) return false;
  // Both sides are asked, so a script started from one list also disables the commands of the list
  // on the other side.
  if (cmp->IsScriptAsXMLRunning(0) || cmp->IsScriptAsXMLRunning(1)) return false;
  return !cmp->IsSetActive();
}

// The type makes no difference here: the commands handled by this method are enabled or disabled
// together.
void CListCtrlOstrelCmpTableMetaData::OnUpdateScriptAs(const SCRIPTAS_TYPE&, wxUpdateUIEvent& e) {
  TableEnable(e, CanScriptAs());
}

// ---- columns --------------------------------------------------------------------------------------

CListCtrlOstrelCmpTableCol::CListCtrlOstrelCmpTableCol(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store,
                                                       uint32_t side)
    : CListCtrlOstrelCmpTableMetaData(view, store, side) {
  // These commands go straight to ScriptColumnsAs with flags 0, so no script type is excluded, and
  // they share the plain CanScriptAs test.
  const std::pair<int, const SCRIPTAS_TYPE*> columns[] = {
      {ID_SET_POSITION, &SCRIPTAS_TYPE::SetPosition},
      {ID_MODIFY, &SCRIPTAS_TYPE::Modify},
      {ID_DROP_DEFAULT, &SCRIPTAS_TYPE::DropDefault},
      {ID_SET_DEFAULT, &SCRIPTAS_TYPE::SetDefault},
      {ID_DROP_NOT_NULL, &SCRIPTAS_TYPE::DropNotNull},
      {ID_SET_NOT_NULL, &SCRIPTAS_TYPE::SetNotNull},
      {ID_ADD_PK, &SCRIPTAS_TYPE::AddPrimaryKey},
      {ID_ADD_AK, &SCRIPTAS_TYPE::AddAlternateKey},
      {ID_ADD_INDEX, &SCRIPTAS_TYPE::AddIndex},
      {ID_ADD_UNIQUE_INDEX, &SCRIPTAS_TYPE::AddUniqueIndex},
  };
  for (const auto& [id, type] : columns) {
    // A plain local, since a lambda cannot capture a structured binding before C++20. The copied
    // pointer also outlives the array of this constructor.
    const SCRIPTAS_TYPE* t = type;
    Bind(wxEVT_MENU, [this, t](wxCommandEvent&) { ScriptColumnsAs(*t, 0); }, id);
    Bind(wxEVT_UPDATE_UI, [this, t](wxUpdateUIEvent& e) { OnUpdateScriptAs(*t, e); }, id);
  }
  // Kept apart from the commands above because their update handler needs the command id:
  // OnUpdateIdentity treats ID_RESEED differently from the others.
  const std::pair<int, const SCRIPTAS_TYPE*> reseed[] = {{ID_RESEED, &SCRIPTAS_TYPE::ReseedIdentity},
                                                         {ID_RESEED_IF, &SCRIPTAS_TYPE::ReseedIdentityIfNecessary}};
  for (const auto& [id, type] : reseed) {
    const SCRIPTAS_TYPE* t = type;
    const int cmd = id;
    Bind(wxEVT_MENU, [this, t](wxCommandEvent&) { ScriptColumnsAs(*t, 0); }, id);
    Bind(wxEVT_UPDATE_UI, [this, cmd](wxUpdateUIEvent& e) { OnUpdateIdentity(cmd, e); }, id);
  }
  // Select Identity Info (and XML, see OnScriptAs) leave the reseed kinds
  // out where selecting the identity has a side effect.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ScriptColumnsAs(SCRIPTAS_TYPE::SelectIdentityInfo, GetIdentityFlags()); },
       ID_SELECT_IDENTITY);
  // Enabled by the identity test rather than by CanScriptAs alone, as the reseed commands are.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { OnUpdateIdentity(ID_SELECT_IDENTITY, e); }, ID_SELECT_IDENTITY);
}

void CListCtrlOstrelCmpTableCol::OnScriptAs(const SCRIPTAS_TYPE& type) {
  // Compares addresses, which works because the bindings pass the static members themselves; a
  // copy of the XML type would take the other branch. XML needs its own path as it may have to
  // leave out the reseed types, whereas the base starts with an empty exclusion set.
  if (&type == &SCRIPTAS_TYPE::XML) ScriptColumnsAs(type, GetIdentityFlags());
  else CListCtrlOstrelCmpTableMetaData::OnScriptAs(type);
}

CDOstrelCmpTableCol* CListCtrlOstrelCmpTableCol::GetDoCmpTableCol() const {
  return dynamic_cast<CDOstrelCmpTableCol*>(GetDoCmpSchObjBase());
}

size_t CListCtrlOstrelCmpTableCol::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  const OBJECTTYPE& k = OBJECTTYPE::TableColumn;
  // The SQL kind describes the entry, while the id selects what runs. The two can differ in name:
  // the primary key entry carries AddOptPrimaryKey, but ID_ADD_PK is bound to
  // SCRIPTAS_TYPE::AddPrimaryKey. A new entry needs both its line here and a binding in a
  // constructor.
  items = {TableEntry(k, SQLTYPE::Create, ID_CREATE, "&Create"),
           TableEntry(k, SQLTYPE::Add, ID_ADD, "&Add"),
           TableEntry(k, SQLTYPE::Drop, ID_DROP, "&Drop"),
           TableEntry(k, SQLTYPE::Rename, ID_RENAME, "&Rename"),
           TableEntry(k, SQLTYPE::SetPosition, ID_SET_POSITION, "Set &Position"),
           tagScriptAsMenuItem::Separator(),
           TableEntry(k, SQLTYPE::Modify, ID_MODIFY, "&Modify"),
           TableEntry(k, SQLTYPE::DropDefault, ID_DROP_DEFAULT, "Drop De&fault"),
           TableEntry(k, SQLTYPE::SetDefault, ID_SET_DEFAULT, "Set Defaul&t"),
           TableEntry(k, SQLTYPE::DropNotNull, ID_DROP_NOT_NULL, "Drop Not N&ull"),
           TableEntry(k, SQLTYPE::SetNotNull, ID_SET_NOT_NULL, "Set &Not Null"),
           tagScriptAsMenuItem::Separator(),
           TableEntry(k, SQLTYPE::Reorg, ID_REORG, "R&eorg"),
           TableEntry(k, SQLTYPE::Reconstruct, ID_RECONSTRUCT, "R&econstruct"),
           tagScriptAsMenuItem::Separator(),
           TableEntry(k, SQLTYPE::ReseedIdentity, ID_RESEED, "&Reseed Identity"),
           TableEntry(k, SQLTYPE::ReseedIdentityIfNecessary, ID_RESEED_IF, "Reseed Identity &if Necessary"),
           TableEntry(k, SQLTYPE::SelectIdentityInfo, ID_SELECT_IDENTITY, "Se&lect Identity Info"),
           tagScriptAsMenuItem::Separator(),
           TableEntry(k, SQLTYPE::AddOptPrimaryKey, ID_ADD_PK, "&Primary Key"),
           TableEntry(k, SQLTYPE::AddOptAlternateKey, ID_ADD_AK, "&Alternate Key"),
           TableEntry(k, SQLTYPE::AddOptIndex, ID_ADD_INDEX, "&Index"),
           TableEntry(k, SQLTYPE::AddOptUniqueIndex, ID_ADD_UNIQUE_INDEX, "&Unique Index"),
           tagScriptAsMenuItem::Separator(),
           TableXml()};
  return items.size();
}

void CListCtrlOstrelCmpTableCol::ScriptColumnsAs(const SCRIPTAS_TYPE& type, uint32_t flags) {
  std::set<uint32_t> excluded;
  // Bit 2 asks for the two reseed types to be left out. With flags 0 the set stays empty; with
  // flags 2 it holds both ids, and the same flags also go on to the store.
  if (flags & 2) {
    excluded.insert(SCRIPTAS_TYPE::ReseedIdentity.GetID());
    excluded.insert(SCRIPTAS_TYPE::ReseedIdentityIfNecessary.GetID());
  }
  StartScriptAs(OBJECTTYPE::TableColumn, type, excluded, flags);
}

// Gives 2 when the repository notes a side effect for selecting the identity on this side's data
// source, else 0. A missing pool or data source also gives 0, so nothing is excluded then.
uint32_t CListCtrlOstrelCmpTableCol::GetIdentityFlags() {
  COstrelDsPoolRepository* pool = itemtable::Pool();
  CQVTr* tr = itemtable::SideTr(*this);
  return pool && tr && pool->HasSideEffect(tr, OBJECTTYPE::TableColumn, SQLTYPE::SelectIdentityInfo) ? 2 : 0;
}

// Adds to CanScriptAs that the chosen rows must include the table's identity column. The steps run
// from cheap to costly, and the rows are read only once the identity name and the name column are
// known.
bool CListCtrlOstrelCmpTableCol::CanScriptAsIdentity() {
  if (!CanScriptAs()) return false;
  CDOstrelCmpTableCol* d = GetDoCmpTableCol();
  if (!d) return false;
  // With many objects the rows are not checked against an identity column; the general test has
  // already decided.
  if (d->IsMany()) return true;
  // The table's data store of this side: the data comparison's, which is
  // no schema-object comparison of its own.
  auto* main = dynamic_cast<CDOstrelCmpDynBase*>(d->GetDoCmpTableMain());
  if (!main)
    if (IOstrelCmpTableFcd* fcd = d->GetCmpTableFcd())
      if (auto* data = dynamic_cast<COstrelCmpDyn*>(fcd->GetCmpTableMain())) main = data->GetDoDyn(int(GetID() & 1));
  std::string identity;
  // A table without an identity column ends here, which also keeps an empty name from matching a
  // row with an empty column name.
  if (!main || main->GetEffectiveIdentityColumnName(identity).empty()) return false;
  COstrelCmpBase* cmp = GetCmpBase();
  const int64_t col = d->GetColNum_column_name();
  // A negative column number means that the store has no column_name column to read.
  if (!cmp || col < 0) return false;
  std::string name;
  // One matching row is enough. With rows "id", "name" and "price" chosen and the identity "id",
  // the first row already gives true; with only "name" and "price" the loop falls through to
  // false.
  for (int32_t r : GetScriptAsRows()) {
    const int64_t id = cmp->GetResultSetRowID(int(GetID() & 1), uint64_t(r));
    // Byte for byte: a column that differs only in case is another column.
    if (id >= 0 && d->GetItemStringT(name, id, col) && name == identity) return true;
  }
  return false;
}

void CListCtrlOstrelCmpTableCol::OnUpdateIdentity(int id, wxUpdateUIEvent& e) {
  // Only the plain reseed command changes its text and asks for the update permission; the other
  // identity commands depend on the identity test alone.
  if (id != ID_RESEED) {
    TableEnable(e, CanScriptAsIdentity());
    return;
  }
  std::string desc;
  COstrelDsPoolRepository* pool = itemtable::Pool();
  CQVTr* tr = itemtable::SideTr(*this);
  if (pool && tr) pool->GetSideEffectDesc(tr, OBJECTTYPE::TableColumn, SQLTYPE::ReseedIdentity, desc);
  // The text is built anew on each update, so a description is never appended twice. A description
  // "x" turns "&Reseed Identity" into "&Reseed Identity (x)".
  std::string text = TableText(428, "&Reseed Identity");
  if (!desc.empty()) text += " (" + desc + ")";
  e.SetText(text);
  CWndOstrelCmpDBObj* view = GetWndOwner();
  COstrelCmpObjAncFcd* top = view ? view->GetTop() : nullptr;
  // An empty description leaves the decision to the identity test. With a description, the top
  // facade must also allow updates from scripts for this side, and a missing view or top facade
  // disables the command.
  TableEnable(e, CanScriptAsIdentity() && (desc.empty() || (top && top->GetEffectivePropertyScriptAllowUpdate(int(GetID() & 1)))));
}

// ---- primary key and indexes ------------------------------------------------------------------------

size_t CListCtrlOstrelCmpTablePK::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  // The kind is fixed, so this menu does not depend on the store. Its six commands are all bound
  // by the metadata base, which is why this list needs no bindings of its own.
  const OBJECTTYPE& k = OBJECTTYPE::PK;
  items = {TableEntry(k, SQLTYPE::Add, ID_ADD, "&Add"),
           TableEntry(k, SQLTYPE::Drop, ID_DROP, "&Drop"),
           TableEntry(k, SQLTYPE::Rename, ID_RENAME, "&Rename"),
           tagScriptAsMenuItem::Separator(),
           TableEntry(k, SQLTYPE::Enable, ID_ENABLE, "&Enable"),
           TableEntry(k, SQLTYPE::Disable, ID_DISABLE, "&Disable"),
           tagScriptAsMenuItem::Separator(),
           TableXml()};
  return items.size();
}

CListCtrlOstrelCmpTableIndex::CListCtrlOstrelCmpTableIndex(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store,
                                                           uint32_t side)
    : CListCtrlOstrelCmpTableMetaData(view, store, side) {
  // Reorg is the base's already.
  const std::pair<int, const SCRIPTAS_TYPE*> cmds[] = {{ID_UNUSABLE, &SCRIPTAS_TYPE::Unusable},
                                                       {ID_REBUILD, &SCRIPTAS_TYPE::Rebuild},
                                                       {ID_SET_STATS, &SCRIPTAS_TYPE::SetStats}};
  // Bound the same way as the base's commands, so they go through OnScriptAs with no exclusions
  // and are enabled by CanScriptAs.
  for (const auto& [id, type] : cmds) BindScriptAs(id, *type);
}

size_t CListCtrlOstrelCmpTableIndex::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  // The kind comes from the store, so the entries carry whatever object type the store reports
  // rather than a fixed one.
  const OBJECTTYPE& k = GetObjectType();
  items = {TableEntry(k, SQLTYPE::Create, ID_CREATE, "&Create"),
           TableEntry(k, SQLTYPE::Drop, ID_DROP, "&Drop"),
           tagScriptAsMenuItem::Separator(),
           TableEntry(k, SQLTYPE::Enable, ID_ENABLE, "&Enable"),
           TableEntry(k, SQLTYPE::Disable, ID_DISABLE, "&Disable"),
           TableEntry(k, SQLTYPE::Unusable, ID_UNUSABLE, "&Unusable"),
           TableEntry(k, SQLTYPE::Rebuild, ID_REBUILD, "&Rebuild"),
           TableEntry(k, SQLTYPE::Reorg, ID_REORG, "R&eorg"),
           TableEntry(k, SQLTYPE::SetStats, ID_SET_STATS, "&Set Statistics"),
           tagScriptAsMenuItem::Separator(),
           TableXml()};
  return items.size();
}

// ---- the table list -------------------------------------------------------------------------------

CListCtrlOstrelCmpTableLs::CListCtrlOstrelCmpTableLs(IOstrelCmpSchObjLsView* view, CDOstrelCmpSchObjLs* store,
                                                     uint32_t side)
    : MXCListCtrlOstrelCmpItemTable<LsItemTableType>(view, store, side) {}

CListCtrlOstrelCmpTableLs::~CListCtrlOstrelCmpTableLs() = default;

bool CListCtrlOstrelCmpTableLs::OnCreate() {
  // The header is made only after the base has created the list, since it becomes a child window
  // of it. If the base fails, no header is made and both header pointers stay as they were.
  if (!MXCListCtrlOstrelCmpItemTable<LsItemTableType>::OnCreate()) return false;
  m_pHeader = new CHeaderCtrlCmpTableLs(this);
  SetHeaderCtrl(m_pHeader);
  m_pHeaderSchObj = m_pHeader;
  return true;
}
