/*
 * Reads, names and scripts the foreign keys of one compared side, using ODBC's SQLForeignKeys.
 * AdjustResultSetInfo renames and orders the catalogue's columns; OnSetDataObject finds them again
 * by those names and keeps their numbers in m_aCol, on which the row methods depend. OnFetchRow
 * gives a nameless key a temporary ordinal name that holds its rows together, and NameKeys later
 * swaps it for the declared name or a composed one. m_setOrdinal holds the keys still waiting for
 * that swap, m_setUnnamed those whose name was made up here. The methods that pick rows for a
 * synchronisation pass them through ScriptHandling to ScriptAsXML.
 */
#include "tlymcob/retrieve/dostrelcmptablefk.h"

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/dialect/qvdbmsdialects.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/sqlitefkdecl.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/workspace/node.h"

// These names are written by AdjustResultSetInfo and looked up again by OnSetDataObject, so both
// must use the same constant; a name that is not found leaves its column at -1.
const char* const CDOstrelCmpTableFKAnc::szCN_fk_name = "foreign key";
const char* const CDOstrelCmpTableFKAnc::szCN_fkcolumn_name = "column";
const char* const CDOstrelCmpTableFKAnc::szCN_key_seq = "seq";
const char* const CDOstrelCmpTableFKAnc::szCN_pkcolumn_name = "referenced column";
const char* const CDOstrelCmpTableFKAnc::szCN_pk_name = "primary key";
const char* const CDOstrelCmpTableFKAnc::szCN_self_reference = "self reference";
const char* const CDOstrelCmpTableFKAnc::szCN_update_rule = "update rule";
const char* const CDOstrelCmpTableFKAnc::szCN_delete_rule = "delete rule";
// Spelled so: stored comparison settings carry the name.
const char* const CDOstrelCmpTableFKAnc::szCN_deferrability = "defferrability";
// Keeps the referenced table's columns apart from the key's own table, whose columns use the bare
// terms: a schema term "schema" gives "ref schema" next to "schema".
const char* const CDOstrelCmpTableFKAnc::COL_PREFIX_PK = "ref ";
const char* const CDOstrelCmpTableFKAnc::COL_PREFIX_FK = "fk ";

CDOstrelCmpTableFKAnc::CDOstrelCmpTableFKAnc(COstrelCmpTableFKAnc* cmp, uint32_t side)
    : MXTableAdditionalInfo(cmp, side, OBJECTTYPE::FK, SQLRSTYPE::FKInfo),
      m_pCmpFK(cmp),
      m_mapRule{{0, "CASCADE"}, {1, "RESTRICT"}, {2, "SET_NULL"}, {3, "NO_ACTION"}, {4, "SET_DEFAULT"}},
      m_mapDeferrability{{5, "INITIALLY_DEFERRED"}, {6, "INITIALLY_IMMEDIATE"}, {7, "NOT_DEFERRABLE"}} {
  // -1 marks a column the result set does not have; the row methods test for it before they read a
  // cell. The numbers are known only after OnSetDataObject.
  for (int64_t& c : m_aCol) c = -1;
  SetCatalogueExecute(false);
  SetOnFetchRow(TDOstrelCmpDyn::SelectID, [this](RowT* row, void*) { OnFetchRow(row); });
}

void CDOstrelCmpTableFKAnc::ResetData(uint32_t flags) {
  MXTableAdditionalInfo::ResetData(flags);
  // Flag 0x4 keeps the rows (the other side alone is read again): their
  // made-up names stay known.
  if (flags & 0x4) return;
  // All three go together: a leftover count would make the next read start at a higher ordinal,
  // and a leftover name would mark a key as unnamed that no longer is.
  m_setUnnamed.clear();
  m_mapUnnamedCount.clear();
  m_setOrdinal.clear();
}

int32_t CDOstrelCmpTableFKAnc::Retrieve(uint64_t& count) {
  // The ordinals start again, so that a key keeps its made-up name from one
  // retrieve to the next.
  m_setUnnamed.clear();
  m_mapUnnamedCount.clear();
  m_setOrdinal.clear();
  const int32_t rc = MXTableAdditionalInfo::Retrieve(count);
  // An empty m_setOrdinal means that no key still carries an ordinal name, either because the
  // database named them all or because NameKeys has already run while the rows came in.
  if (rc != 0 || IsMany() || m_setOrdinal.empty()) return rc;
  // One table's keys, named once all are read: sorted again by their names.
  bool taken = false;
  CQVTr* tr = TakeConnection(DSPOOL::Whole, taken);
  // Without a connection the keys keep their ordinal names and the retrieve still counts as done.
  if (!tr) return rc;
  NameKeys(0, *tr);
  if (taken) GiveBackConnection(tr, DSPOOL::Whole);
  // The rows were sorted under the ordinal names, and the new names can change their order. A sort
  // that is cancelled leaves the rows unfit for comparing, so it is reported as a stopped
  // retrieve.
  SortForComparing(false, CQVThread::GetWorkerThread());
  return GetStatus() == DO_STATUS::SORT_CANCELED ? RETRIEVE_STOPPED : rc;
}

int32_t CDOstrelCmpTableFKAnc::TakeHelperRows(CDOstrelCmpSchObjMetaData& helper) {
  // Each table is read by one helper: the names cannot meet.
  if (auto* fk = dynamic_cast<CDOstrelCmpTableFKAnc*>(&helper))
    m_setUnnamed.insert(fk->m_setUnnamed.begin(), fk->m_setUnnamed.end());
  return MXTableAdditionalInfo::TakeHelperRows(helper);
}

// ---- the catalogue call -------------------------------------------------------------------------

int16_t CDOstrelCmpTableFKAnc::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                                const char* name, bool many) {
  stopped = false;
  // The length is taken with strlen below, which must not get a null pointer.
  if (!name) name = "";
  const bool imported = IsImportedFK();
  return RunCatalogueCall(stmt, stopped, many, "SQLForeignKeys", cat, schem, name, [&](SQLHSTMT h) {
    auto* table = reinterpret_cast<SQLCHAR*>(const_cast<char*>(name));
    const auto len = static_cast<SQLSMALLINT>(std::strlen(name));
    // SQLForeignKeys takes the referenced table first and the referencing table second. Filling
    // only the second half asks for the keys this table declares; filling only the first half, as
    // below, asks for the keys of other tables that point at it.
    if (imported)
      return ::SQLForeignKeys(h, nullptr, 0, nullptr, 0, nullptr, 0, CatArg(cat), CatLen(cat), CatArg(schem),
                              CatLen(schem), table, len);
    return ::SQLForeignKeys(h, CatArg(cat), CatLen(cat), CatArg(schem), CatLen(schem), table, len, nullptr, 0, nullptr,
                            0, nullptr, 0);
  });
}

void CDOstrelCmpTableFKAnc::GetCatalogueQueryTable(const RowT* row, std::string& schem, std::string& name) const {
  // The table the catalogue was asked about is the key's own table for imported keys, but the
  // referenced table for exported ones.
  tagSchemObject table;
  TableOf(row, table, IsExportedFK());
  schem = table.m_strSchema;
  name = table.m_strName;
}

// ---- columns ------------------------------------------------------------------------------------

int32_t CDOstrelCmpTableFKAnc::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const uint64_t n = columns.GetRowCount();
  // The columns are addressed by their place in ODBC's result, and places up to 12 are used
  // without a further check. A shorter description is left as it is.
  if (!tr || n < 13) return 0;
  const bool wide = IsWide(), useCat = tr->IsObjectCatSupported(), useSchem = tr->IsSchemaNameSupported();
  int16_t k = 1;
  int32_t pos = 1;
  // Places 0 to 3 describe the referenced table and column, 4 to 7 the referencing ones, 8 the
  // column's sequence, 9 and 10 the rules, 11 and 12 the names of the foreign and the primary key.
  // pos hands out the display order, which starts with the key's name.
  columns.AdjustColumn(uint64_t{11}, szCN_fk_name, pos++, 0x1);
  AdjustTableColumns(columns, tr, wide, 4, 5, 6, k, pos);
  columns.AdjustColumn(uint64_t{7}, szCN_fkcolumn_name, pos++, 0x1);
  columns.AdjustColumn(uint64_t{8}, szCN_key_seq, pos++, 0x1);
  if (useCat)
    columns.AdjustColumn(uint64_t{0}, (std::string(COL_PREFIX_PK) + tr->GetCatalogTerm()).c_str(), pos++, 0x1);
  else
    columns.MarkForDelete(0);
  if (useSchem)
    columns.AdjustColumn(uint64_t{1}, (std::string(COL_PREFIX_PK) + tr->GetSchemaTerm()).c_str(), pos++, 0x1);
  else
    columns.MarkForDelete(1);
  columns.AdjustColumn(uint64_t{2}, (std::string(COL_PREFIX_PK) + tr->GetTableTerm()).c_str(), pos++, 0x1);
  columns.AdjustColumn(uint64_t{3}, szCN_pkcolumn_name, pos++, 0x1);
  columns.AdjustColumn(uint64_t{12}, szCN_pk_name, pos++, 0x1);
  // Holds a position free for the self reference column, which the catalogue does not deliver and
  // which is added further down.
  int32_t selfPos = pos++;
  columns.AdjustColumn(uint64_t{9}, szCN_update_rule, pos++, 0x1);
  columns.AdjustColumn(uint64_t{10}, szCN_delete_rule, pos++, 0x1);
  // Drivers of ODBC 2 describe no DEFERRABILITY.
  if (n >= 14) columns.AdjustColumn(uint64_t{13}, szCN_deferrability, pos++, 0x1);
  // Whatever a driver appends after the standard fourteen columns is dropped.
  for (uint64_t i = 14; i < n; ++i) columns.MarkForDelete(i);
  columns.AdjustKeySeq(uint64_t{11}, k);
  columns.AdjustKeySeq(uint64_t{8}, k);
  AddResultSetInfoRow(columns, szCN_self_reference, SQL_SMALLINT, "smallint", selfPos, 0, -1);
  // Columns were only marked until now, because removing one earlier would shift the places that
  // the calls above rely on. The positions are renumbered afterwards to close the gaps.
  columns.DiscardDeletes();
  columns.AdjustOrdinalPositions();
  return AppendAdditionalColumns(columns, tr);
}

void CDOstrelCmpTableFKAnc::OnResetDataObject() {
  MXTableAdditionalInfo::OnResetDataObject();
  for (int64_t& c : m_aCol) c = -1;
}

void CDOstrelCmpTableFKAnc::OnSetDataObject() {
  MXTableAdditionalInfo::OnSetDataObject();
  CQVTr* tr = GetTrans();
  // On an early return the numbers stay at -1, so the row methods find no columns.
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA() || !tr) return;
  const bool useCat = tr->IsObjectCatSupported(), useSchem = tr->IsSchemaNameSupported();
  auto col = [this](const std::string& name) { return GetResultSetCol(name.c_str(), true); };
  const std::string pk = COL_PREFIX_PK;
  // A column that AdjustResultSetInfo removed because the product has no catalogs or schemas is
  // not looked up at all.
  m_aCol[COL_PKTABLE_CAT] = useCat ? col(pk + tr->GetCatalogTerm()) : -1;
  m_aCol[COL_PKTABLE_SCHEM] = useSchem ? col(pk + tr->GetSchemaTerm()) : -1;
  m_aCol[COL_PKTABLE_NAME] = col(pk + tr->GetTableTerm());
  m_aCol[COL_PKCOLUMN_NAME] = col(szCN_pkcolumn_name);
  m_aCol[COL_FKTABLE_CAT] = useCat ? col(tr->GetCatalogTerm()) : -1;
  m_aCol[COL_FKTABLE_SCHEM] = useSchem ? col(tr->GetSchemaTerm()) : -1;
  m_aCol[COL_FKTABLE_NAME] = col(tr->GetTableTerm());
  m_aCol[COL_FKCOLUMN_NAME] = col(szCN_fkcolumn_name);
  m_aCol[COL_KEY_SEQ] = col(szCN_key_seq);
  m_aCol[COL_SELF_REFERENCE] = col(szCN_self_reference);
  m_aCol[COL_UPDATE_RULE] = col(szCN_update_rule);
  m_aCol[COL_DELETE_RULE] = col(szCN_delete_rule);
  m_aCol[COL_FK_NAME] = col(szCN_fk_name);
  m_aCol[COL_PK_NAME] = col(szCN_pk_name);
  m_aCol[COL_DEFERRABILITY] = col(szCN_deferrability);
  // These maps only change what the user sees; the cells keep the numeric codes. The XML uses the
  // separate upper-case codes of m_mapRule and m_mapDeferrability.
  if (m_aCol[COL_SELF_REFERENCE] >= 0)
    SetValueMap(m_aCol[COL_SELF_REFERENCE], std::map<std::string, std::string>{{"1", "self reference"}, {"0", ""}});
  const std::map<std::string, std::string> rules{
      {"0", "cascade"}, {"1", "restrict"}, {"2", "set null"}, {"3", "no action"}, {"4", "set default"}};
  if (m_aCol[COL_UPDATE_RULE] >= 0) SetValueMap(m_aCol[COL_UPDATE_RULE], rules);
  if (m_aCol[COL_DELETE_RULE] >= 0) SetValueMap(m_aCol[COL_DELETE_RULE], rules);
  if (m_aCol[COL_DEFERRABILITY] >= 0)
    SetValueMap(m_aCol[COL_DEFERRABILITY],
                std::map<std::string, std::string>{
                    {"5", "initially deferred"}, {"6", "initially immediate"}, {"7", "not deferrable"}});
}

// ---- rows ---------------------------------------------------------------------------------------

void CDOstrelCmpTableFKAnc::TableOf(const RowT* row, tagSchemObject& table, bool referenced) const {
  // When the keys of a single table are read, that table is the one the store was opened for, so
  // its identity is taken from there instead of from the row.
  if (!referenced && !IsMany() && IsImportedFK()) {
    table = tagSchemObject(GetObjectCat(), GetObjectSchem(), GetObjectName());
    return;
  }
  // The schema and name are read at base + 1 and base + 2, so the column constants of each table
  // must stay in the order catalog, schema, name. A catalog or schema column that is absent leaves
  // its part empty.
  const int base = referenced ? COL_PKTABLE_CAT : COL_FKTABLE_CAT;
  std::string text;
  table.Clear();
  if (m_aCol[base] >= 0) table.m_strCatalog = GetItemStringT(text, row, m_aCol[base]);
  if (m_aCol[base + 1] >= 0) table.m_strSchema = GetItemStringT(text, row, m_aCol[base + 1]);
  table.m_strName = GetItemStringT(text, row, m_aCol[base + 2]);
}

void CDOstrelCmpTableFKAnc::GetSchemObject(tagSchemObject& table, int64_t rowID) const {
  TableOf(GetRowFromIDChecked(rowID), table, false);
}

void CDOstrelCmpTableFKAnc::GetSchemObjectRef(tagSchemObject& table, int64_t rowID) const {
  TableOf(GetRowFromIDChecked(rowID), table, true);
}

void CDOstrelCmpTableFKAnc::GetDBObjectPK(tagDBObject& table, int64_t rowID) const {
  tagSchemObject ref;
  GetSchemObjectRef(ref, rowID);
  ref.CopyTo(table);
}

void CDOstrelCmpTableFKAnc::GetPKObjectName(const CQVTr* tr, std::string& cat, std::string& schem, std::string& name) {
  // Must build the names exactly as AdjustResultSetInfo does, or a lookup by them finds nothing.
  cat = std::string(COL_PREFIX_PK) + tr->GetCatalogTerm();
  schem = std::string(COL_PREFIX_PK) + tr->GetSchemaTerm();
  name = std::string(COL_PREFIX_PK) + tr->GetTableTerm();
}

void CDOstrelCmpTableFKAnc::GetFKObjectName(const CQVTr* tr, std::string& cat, std::string& schem, std::string& name) {
  cat += tr->GetCatalogTerm();
  schem += tr->GetSchemaTerm();
  name += tr->GetTableTerm();
}

// Runs for each fetched row: works out the self reference flag and, for a key without a name, a
// temporary one. Later steps group a key's rows by table and key name, so two nameless keys of one
// table would otherwise melt into one.
void CDOstrelCmpTableFKAnc::OnFetchRow(RowT* row) {
  tagSchemObject table, ref;
  TableOf(row, table, false);
  TableOf(row, ref, true);
  // The test for an empty name keeps two unreadable identities, which would compare equal, from
  // passing as a self reference.
  if (m_aCol[COL_SELF_REFERENCE] >= 0)
    SetItemShort(row, m_aCol[COL_SELF_REFERENCE], !table.m_strName.empty() && table == ref ? 1 : 0, sizeof(int16_t));
  const int64_t nameCol = m_aCol[COL_FK_NAME];
  if (nameCol < 0) return;
  std::string name;
  GetItemStringT(name, row, nameCol);
  // A name of blanks only counts as no name.
  if (!TrimText(name).empty()) return;
  // A key kept without a name is named by its table and its ordinal; the
  // first column of a key starts the next ordinal.
  SQLLEN ind = SQL_NULL_DATA;
  const int16_t seq = m_aCol[COL_KEY_SEQ] >= 0 ? GetItemShort(row, m_aCol[COL_KEY_SEQ], &ind) : 1;
  int& count = m_mapUnnamedCount[table];
  // Rows with the sequences 1, 2, 1 of a table "orders" get the ordinals 1, 1, 2, so the names are
  // orders_fk1 twice and then orders_fk2. The test for 0 gives a table's first row an ordinal even
  // when its sequence does not start at 1.
  if (seq <= 1 || count == 0) ++count;
  name = table.m_strName + "_fk" + std::to_string(count);
  SetItem(row, nameCol, name);
  // Entered in both sets: m_setOrdinal asks NameKeys for a better name, m_setUnnamed keeps the key
  // marked even if that never happens.
  m_setUnnamed.insert(tagTableObject(table, name));
  m_setOrdinal.insert(tagTableObject(table, name));
}

namespace fkname {

// The CREATE TABLE text SQLite keeps for the table; empty when none.
std::string ReadSQLiteTableSQL(CQVTr& tr, const std::string& table) {
  // Uses a statement handle of its own on the given connection and frees it before returning. A
  // failure at any step gives an empty or shorter text and no message.
  SQLHSTMT h = nullptr;
  if (QVSqlFailed(::SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &h))) return {};
  std::string sql;
  static char text[] = "select sql from sqlite_master where type = 'table' and name = ?";
  SQLLEN ind = static_cast<SQLLEN>(table.size());
  // The table name is bound as a parameter, so it needs no quoting. The column size is at least 1
  // because drivers can refuse a size of 0, while ind carries the true length.
  SQLRETURN rc = ::SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, table.size() ? table.size() : 1, 0,
                                    const_cast<char*>(table.c_str()), 0, &ind);
  if (QVSqlOk(rc)) rc = ::SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text), SQL_NTS);
  if (QVSqlOk(rc) && QVSqlOk(::SQLFetch(h))) {
    char buf[4096];
    SQLLEN got = 0;
    // Long texts arrive in pieces of at most 4095 bytes, as each piece ends with a null byte. For
    // 10000 bytes, got is 10000, 5905 and then 1810, so 4095, 4095 and 1810 bytes are appended;
    // the last call returns SQL_SUCCESS, which ends the loop.
    while (QVSqlOk(rc = ::SQLGetData(h, 1, SQL_C_CHAR, buf, sizeof buf, &got)) && got != SQL_NULL_DATA) {
      const size_t n = got == SQL_NO_TOTAL || got >= static_cast<SQLLEN>(sizeof buf) ? sizeof buf - 1 : static_cast<size_t>(got);
      sql.append(buf, n);
      if (rc == SQL_SUCCESS) break;
    }
  }
  ::SQLFreeHandle(SQL_HANDLE_STMT, h);
  return sql;
}

// The order counts: (a, b) and (b, a) are different keys. Case is ignored, as SQLite does for
// identifiers.
bool SameNames(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (strcasecmp(a[i].c_str(), b[i].c_str()) != 0) return false;
  return true;
}

}  // namespace fkname

// Replaces the ordinal names of the rows from index first on. The rows are grouped by key, each
// key is matched with its SQLite declaration or gets a name composed of its table and columns, and
// the new name is written to all its rows. Handled keys leave m_setOrdinal, so a further call
// finds nothing to do for them.
void CDOstrelCmpTableFKAnc::NameKeys(uint64_t first, CQVTr& tr) {
  const int64_t nameCol = m_aCol[COL_FK_NAME];
  if (m_setOrdinal.empty() || nameCol < 0 || m_aCol[COL_FKCOLUMN_NAME] < 0) return;
  // The rows of each key named by ordinal, in fetch order.
  std::map<tagTableObject, std::vector<int64_t>> keys;
  // The map sorts by name, which would put orders_fk10 before orders_fk2. This list keeps the
  // order of fetching, which decides which of several equal keys gets the first declaration and
  // which gets a number.
  std::vector<tagTableObject> order;
  for (uint64_t i = first; i < GetBaseCount(); ++i) {
    const auto id = static_cast<int64_t>(GetRowID(i));
    tagTableObject object;
    GetTableObject(object, id);
    object.m_nKind = tagTableObject::NoKind;
    if (!m_setOrdinal.count(object)) continue;
    std::vector<int64_t>& rows = keys[object];
    if (rows.empty()) order.push_back(object);
    rows.push_back(id);
  }
  std::map<tagSchemObject, std::vector<tagSQLiteFKDecl>> declared;
  std::map<tagSchemObject, std::set<std::string>> used;
  const bool sqlite = tr.IsDBMSType(DBMSTYPE::SQLite);
  for (const tagTableObject& object : order) {
    const tagSchemObject table = object;
    std::vector<int64_t>& rows = keys[object];
    std::vector<std::pair<int16_t, std::string>> columns;
    std::string referenced, text;
    for (int64_t id : rows) {
      SQLLEN ind = SQL_NULL_DATA;
      const int16_t seq = m_aCol[COL_KEY_SEQ] >= 0 ? GetItemShort(GetRowFromIDChecked(id), m_aCol[COL_KEY_SEQ], &ind) : 0;
      columns.emplace_back(seq, TrimText(GetItemStringT(text, id, m_aCol[COL_FKCOLUMN_NAME])));
      if (m_aCol[COL_PKTABLE_NAME] >= 0) referenced = TrimText(GetItemStringT(text, id, m_aCol[COL_PKTABLE_NAME]));
    }
    // Sorted by sequence, since both the comparison with a declaration and the composed name
    // depend on the column order.
    std::sort(columns.begin(), columns.end());
    std::vector<std::string> names;
    for (auto& c : columns) names.push_back(c.second);
    // The table's text is read and parsed once per call, for its first key; its other keys share
    // the list.
    if (sqlite && !declared.count(table)) declared[table] = ParseSQLiteForeignKeys(fkname::ReadSQLiteTableSQL(tr, table.m_strName));
    std::string name;
    bool named = false;
    if (sqlite) {
      // The first declaration of these columns and table not taken yet.
      auto& decls = declared[table];
      for (auto it = decls.begin(); it != decls.end(); ++it)
        if (fkname::SameNames(it->m_vColumns, names) && strcasecmp(it->m_strReferenced.c_str(), referenced.c_str()) == 0) {
          named = !it->m_strName.empty();
          name = it->m_strName;
          // A declaration is used up by its first match, so that two keys over the same columns
          // and table take one each. One declared without a name is used up as well, and its key
          // then gets a composed name.
          decls.erase(it);
          break;
        }
    }
    std::set<std::string>& taken = used[table];
    if (!named) {
      std::string base = table.m_strName;
      // Columns a and b of table orders give orders_a_b_fkey. If that is taken in this call, the
      // next key becomes orders_a_b_fkey1, then orders_a_b_fkey2.
      for (const std::string& c : names) base += "_" + c;
      base += "_fkey";
      name = base;
      for (int n = 1; taken.count(name); ++n) name = base + std::to_string(n);
    }
    taken.insert(name);
    // All rows of the key change together; a row left with the old name would count as a key of
    // its own.
    for (int64_t id : rows) SetItem(GetRowFromIDChecked(id), nameCol, name);
    m_setOrdinal.erase(object);
    // The old name goes from both sets. Only a composed name is entered again: a name found in the
    // declaration is one the database knows, and such a key may be dropped by it.
    m_setUnnamed.erase(object);
    if (!named) m_setUnnamed.insert(tagTableObject(table, name));
  }
}

int32_t CDOstrelCmpTableFKAnc::OnRetrieve(uint64_t rows, uint32_t flags) {
  if (!m_setOrdinal.empty()) {
    CQVTr* tr = GetTransObject();
    bool taken = false;
    // A connection is borrowed only when the store holds none, and only a borrowed one is given
    // back.
    if (!tr) tr = TakeConnection(DSPOOL::Whole, taken);
    if (tr) NameKeys(0, *tr);
    if (tr && taken) GiveBackConnection(tr, DSPOOL::Whole);
  }
  return MXTableAdditionalInfo::OnRetrieve(rows, flags);
}

int16_t CDOstrelCmpTableFKAnc::OnRetrieveEnding(uint64_t fetched, int16_t rc, bool& stopped) {
  // One table's rows, the last fetched, on the connection they came on.
  const uint64_t count = GetBaseCount();
  // Only a fetch that ended normally is named; after a stop or an error the ordinals stay.
  if (CQVTr* tr = GetTransObject(); tr && !stopped && (rc == 0 || rc == 1 || rc == SQL_NO_DATA))
    NameKeys(fetched > count ? 0 : count - fetched, *tr);
  return MXTableAdditionalInfo::OnRetrieveEnding(fetched, rc, stopped);
}

bool CDOstrelCmpTableFKAnc::IsSelfReferece(int64_t rowID) const {
  SQLLEN ind = SQL_NULL_DATA;
  return m_aCol[COL_SELF_REFERENCE] >= 0 &&
         GetItemShort(GetRowFromIDChecked(rowID), m_aCol[COL_SELF_REFERENCE], &ind) == 1 && ind != SQL_NULL_DATA;
}

bool CDOstrelCmpTableFKAnc::IsUnnamed(int64_t rowID) const {
  if (m_setUnnamed.empty()) return false;
  // Looks the key up by its table and its current name, so m_setUnnamed has to follow each
  // renaming, as NameKeys sees to.
  tagTableObject object;
  GetTableObject(object, rowID);
  return m_setUnnamed.count(object) != 0;
}

void CDOstrelCmpTableFKAnc::GetUpdateDeleteRuleXMLCode(std::string& text, int64_t rowID, bool update) const {
  // An empty text means no such column or a NULL. A code outside the map is written as its number:
  // 2 gives SET_NULL, while 9 would give "9".
  text.clear();
  const int64_t col = m_aCol[update ? COL_UPDATE_RULE : COL_DELETE_RULE];
  SQLLEN ind = SQL_NULL_DATA;
  if (col < 0) return;
  const int16_t v = GetItemShort(GetRowFromIDChecked(rowID), col, &ind);
  if (ind == SQL_NULL_DATA) return;
  auto it = m_mapRule.find(v);
  text = it != m_mapRule.end() ? it->second : std::to_string(v);
}

void CDOstrelCmpTableFKAnc::GetDeferrabilityXMLCode(std::string& text, int64_t rowID) const {
  text.clear();
  const int64_t col = m_aCol[COL_DEFERRABILITY];
  SQLLEN ind = SQL_NULL_DATA;
  if (col < 0) return;
  const int16_t v = GetItemShort(GetRowFromIDChecked(rowID), col, &ind);
  if (ind == SQL_NULL_DATA) return;
  auto it = m_mapDeferrability.find(v);
  // As for the rules, an unknown code stays visible as a number instead of being lost.
  text = it != m_mapDeferrability.end() ? it->second : std::to_string(v);
}

bool CDOstrelCmpTableFKAnc::HasSomeConstraintName(const std::vector<uint64_t>& results) const {
  COstrelCmpDyn* cmp = GetCmpDyn();
  if (!cmp || m_aCol[COL_FK_NAME] < 0) return false;
  std::string text;
  for (uint64_t r : results) {
    const int64_t id = cmp->GetResultSetRowID(GetSideIndex(), r);
    // A negative id means that the result row has nothing on this side, so it is passed over. The
    // first name found settles the answer.
    if (id >= 0 && !TrimText(GetItemStringT(text, id, m_aCol[COL_FK_NAME])).empty()) return true;
  }
  return false;
}

int32_t CDOstrelCmpTableFKAnc::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  info.set(15405, 0);
  if (IsDisabled(rowID)) info.setCompositeDisabled();
  return 1;
}

// ---- script as XML ------------------------------------------------------------------------------

int32_t CDOstrelCmpTableFKAnc::ScriptAsXML(const std::vector<uint64_t>& results, SCRIPTASXML_PARAM& param) {
  COstrelCmpDyn* cmp = GetCmpDyn();
  param.m_vRowIDs.clear();
  // Translates result rows into row ids of this side; results that exist only on the other side
  // drop out. Without a comparison the list stays empty, which the other overload treats as
  // nothing to script.
  for (uint64_t r : results) {
    const int64_t id = cmp ? cmp->GetResultSetRowID(GetSideIndex(), r) : -1;
    if (id >= 0) param.m_vRowIDs.push_back(static_cast<uint64_t>(id));
  }
  param.m_nFlags = 0;
  return ScriptAsXML(param);
}

// Writes the chosen keys as XML to param.m_pXML. Returns -1 without a stream or on failure, 1 when
// no chosen row has a key name, and 4096 when stopped. param.m_bScriptedXML tells whether the XML
// is complete, and an empty choice counts as complete.
int32_t CDOstrelCmpTableFKAnc::ScriptAsXML(SCRIPTASXML_PARAM& param) {
  param.m_bScriptedXML = false;
  param.m_nItemCount = 0;
  if (!param.m_pXML) return -1;
  std::ostream& os = *param.m_pXML;
  std::string text;
  std::vector<uint64_t> rows;
  for (uint64_t id : param.m_vRowIDs)
    if (m_aCol[COL_FK_NAME] >= 0 &&
        !TrimText(GetItemStringT(text, static_cast<int64_t>(id), m_aCol[COL_FK_NAME])).empty())
      rows.push_back(id);
  if (rows.empty()) {
    param.m_bScriptedXML = true;
    return 1;
  }
  BuildTableObjectMap(0);
  // Points into m_mapTableObj, so that map must not be rebuilt while the keys are being written.
  std::map<tagTableObject, const SeqRows*> keys;
  for (uint64_t id : rows) {
    tagTableObject object;
    GetTableObject(object, static_cast<int64_t>(id));
    auto it = m_mapTableObj.find(object);
    // Several rows of one key lead to the same entry, so the key is written once and with all its
    // columns: choosing either row of a two-column key gives one element with two columns.
    if (it != m_mapTableObj.end()) keys.emplace(it->first, &it->second);
  }
  param.m_strName.clear();
  // A single key lends the script its own name. Two or more are named after the node, and the
  // format tells whether they are all the keys of the store or a selection.
  if (keys.size() == 1 && GetCmpSchObjFcd()) {
    param.m_strName = keys.begin()->first.m_strObjectName;
  } else if (keys.size() >= 2 && GetCmpNode()) {
    std::string display, sep;
    GetCmpNode()->GetDisplayName(display, sep, 2);
    const bool all = keys.size() == m_mapTableObj.size();
    const char* format = IsImportedFK() ? (all ? "fk_constraints_%1!s!" : "fk_constraints_sel_%1!s!")
                                        : (all ? "fk_constraints_out_%1!s!" : "fk_constraints_out_sel_%1!s!");
    param.m_strName = QVFormatMessage(format, {display.c_str()});
  }

  // The repository's script columns of the kind that the rows have.
  std::vector<std::pair<int64_t, std::string>> extra;
  std::map<std::string, tagDBMSColScriptInfo> scriptCols;
  if (COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool())
    rep->GetScriptColumns(GetTrans(), OBJECTTYPE::FK, SQLTYPE::AdditionalInfo, scriptCols);
  for (const auto& [name, info] : scriptCols) {
    // Only script columns that this result set really has are written. Sorting by column number
    // below gives them the order of the result set instead of that of their names.
    const int64_t c = GetResultSetCol(name.c_str(), true);
    if (c >= 0) extra.emplace_back(c, name);
  }
  std::sort(extra.begin(), extra.end());

  using X = IOstrelScriptAsXML;
  int32_t rc = 0;
  try {
    rc = X::WriteTag(os, OBJECTTYPE::FK.GetScriptAsXMLTag(true), 0);
    for (const auto& [object, seqRows] : keys) {
      // Ends on a failure, which is negative, or on the stop bit 0x1000, which is the 4096 set
      // below.
      if (rc < 0 || (rc & 0x1000)) break;
      if (StopRequested()) {
        rc = 4096;
        break;
      }
      // What belongs to the key as a whole, such as the referenced table, status and rules, is
      // read from its first row.
      const auto head = static_cast<int64_t>(seqRows->begin()->second);
      tagSchemObject ref;
      GetSchemObjectRef(ref, head);
      rc = X::WriteTag(os, OBJECTTYPE::FK.GetScriptAsXMLTag(false), 0);
      // Does nothing once rc is negative, so the calls below can follow each other without a test,
      // and the first failure is the one that is returned.
      auto element = [&](const char* tag, const std::string& value, uint32_t flags = 0) {
        if (rc >= 0) rc = X::WriteElement(os, tag, value.c_str(), flags);
      };
      element("constraint_name", Identifier(object.m_strObjectName));
      if (!object.m_strCatalog.empty()) element("table_cat", Identifier(object.m_strCatalog));
      // The referenced catalog and schema depend on the column being there, not on its text, so
      // they are written even when empty; those of the key's own table are left out when empty.
      if (m_aCol[COL_PKTABLE_CAT] >= 0) element("ref_table_cat", Identifier(ref.m_strCatalog));
      if (!object.m_strSchema.empty()) element("table_schem", Identifier(object.m_strSchema));
      if (m_aCol[COL_PKTABLE_SCHEM] >= 0) element("ref_table_schem", Identifier(ref.m_strSchema));
      element("table_name", Identifier(object.m_strName));
      element("ref_table_name", Identifier(ref.m_strName));
      if (GetColNumStatus() >= 0) {
        SQLLEN ind = SQL_NULL_DATA;
        const int32_t status = GetItemLong(GetRowFromIDChecked(head), GetColNumStatus(), &ind);
        // A NULL status is written as 0.
        element("status", std::to_string(ind == SQL_NULL_DATA ? 0 : status));
      }
      for (const auto& [c, name] : extra)
        element(name.c_str(), CellText(head, c, name != "is_system_named"), X::ELEMENT_NAME_BLANKS);
      std::string code;
      if (m_aCol[COL_UPDATE_RULE] >= 0) GetUpdateRuleXMLCode(code, head), element("update_rule", code);
      if (m_aCol[COL_DELETE_RULE] >= 0) GetDeleteRuleXMLCode(code, head), element("delete_rule", code);
      if (m_aCol[COL_DEFERRABILITY] >= 0) GetDeferrabilityXMLCode(code, head), element("deferrability", code);
      for (const auto& [seq, id] : *seqRows) {
        if (rc < 0) break;
        const auto r = static_cast<int64_t>(id);
        rc = X::WriteTag(os, "column", 0);
        element("key_seq", std::to_string(seq));
        element("col_name", Identifier(CellText(r, m_aCol[COL_FKCOLUMN_NAME], false)));
        element("ref_col_name", Identifier(CellText(r, m_aCol[COL_PKCOLUMN_NAME], false)));
        if (rc >= 0) rc = X::WriteTag(os, "column", X::TAG_CLOSE);
      }
      if (rc >= 0) rc = X::WriteTag(os, OBJECTTYPE::FK.GetScriptAsXMLTag(false), X::TAG_CLOSE);
      if (CQVThread::IsStopOrFail(rc)) break;
      // Counts finished keys only; one that broke off midway is not included.
      ++param.m_nItemCount;
    }
    // After a stop or failure the outer element stays open, so the stream then holds incomplete
    // XML.
    if (!CQVThread::IsStopOrFail(rc)) rc = X::WriteTag(os, OBJECTTYPE::FK.GetScriptAsXMLTag(true), X::TAG_CLOSE);
  } catch (...) {
    rc = -1;
  }
  if (CQVThread::IsStopOrFail(rc)) CQVMsg::Get().LogError("Error encountered while scripting constraint(s) as XML");
  param.m_bScriptedXML = !CQVThread::IsStopOrFail(rc);
  return rc;
}

// ---- constraint handling around a synchronisation -----------------------------------------------

int32_t CDOstrelCmpTableFKAnc::ScriptHandling(COstrelScriptAs& engine, std::ostream& xml, const FKCONSTRAINT* handling,
                                              const SCRIPTAS_SQL_OPTION& options, std::vector<uint64_t>& rows,
                                              const char* what) {
  // 1 tells the caller that there was nothing to do; 0 means scripted and -1 failed. A stop is
  // also returned as -1.
  if (rows.empty()) return 1;
  // A key the database keeps without a name cannot be dropped or disabled
  // by name: saying so beats a sync that silently keeps the key.
  for (uint64_t id : rows) {
    if (!IsUnnamed(static_cast<int64_t>(id))) continue;
    tagTableObject object;
    GetTableObject(object, static_cast<int64_t>(id));
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("Foreign key '%1!s!' of table '%2!s!' has no name in the database, "
                                                 "so the %3!s! script "
                                                 "cannot drop or disable it",
                                                 {object.m_strObjectName.c_str(), object.m_strName.c_str(), what}),
                                 "Foreign Key", 0, "ScriptAsXML", -1);
    return -1;
  }
  SCRIPTASXML_PARAM param;
  param.m_vRowIDs = rows;
  param.m_pXML = &xml;
  const int32_t rc = ScriptAsXML(param);
  if (CQVThread::IsStopOrFail(rc)) return -1;
  // The engine scripts its kinds from this XML from now on.
  if (auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&engine)) doc->SetScriptedAsXML(param.m_bScriptedXML);
  // Without a handling only the XML is produced, as ScriptChildRows wants it.
  if (!handling) return 0;
  CQVTr* tr = engine.GetTrans();
  // The options are adapted to the product when the engine has a connection; otherwise they are
  // passed on as given.
  const uint32_t flags = tr ? SCRIPTAS_OPTION(tr->GetDBMSType(), options, 0).GetFlags() : options.GetFlags();
  if (CQVThread::IsStopOrFail(engine.ScriptAs(handling->GetScriptAsType(0), flags))) return -1;
  // The second script type is run only after the first one succeeded; both read the XML written
  // above.
  if (CQVThread::IsStopOrFail(engine.ScriptAs(handling->GetScriptAsType(1), flags))) return -1;
  return 0;
}

// Takes the keys that refer to their own table. Each column of a key is a row of its own here, and
// ScriptAsXML later joins them into one key.
int32_t CDOstrelCmpTableFKAnc::ScriptSelfReferenceRows(COstrelScriptAs& engine, std::ostream& xml,
                                                       const FKCONSTRAINT& handling,
                                                       const SCRIPTAS_SQL_OPTION& options) {
  std::vector<uint64_t> rows;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const auto id = static_cast<int64_t>(GetRowID(i));
    if (!IsSelfReferece(id)) continue;
    if (GetColNumStatus() >= 0) {
      SQLLEN ind = SQL_NULL_DATA;
      // Only a real 0 leaves the key out: a status of 1 or NULL keeps it, and so does a store
      // without a status column.
      if (GetItemLong(GetRowFromIDChecked(id), GetColNumStatus(), &ind) == 0 && ind != SQL_NULL_DATA) continue;
    }
    rows.push_back(static_cast<uint64_t>(id));
  }
  return ScriptHandling(engine, xml, &handling, options, rows, "self-reference");
}

// The counterpart of ScriptSelfReferenceRows: takes the keys that refer to other tables, with the
// same rule for the status, and writes them as XML without running a handling.
int32_t CDOstrelCmpTableFKAnc::ScriptChildRows(COstrelScriptAs& engine, std::ostream& xml,
                                               const SCRIPTAS_SQL_OPTION& options) {
  std::vector<uint64_t> rows;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const auto id = static_cast<int64_t>(GetRowID(i));
    if (IsSelfReferece(id)) continue;
    if (GetColNumStatus() >= 0) {
      SQLLEN ind = SQL_NULL_DATA;
      if (GetItemLong(GetRowFromIDChecked(id), GetColNumStatus(), &ind) == 0 && ind != SQL_NULL_DATA) continue;
    }
    rows.push_back(static_cast<uint64_t>(id));
  }
  return ScriptHandling(engine, xml, nullptr, options, rows, "foreign key");
}

// Takes every key that refers to the given table, whatever its status, self references included.
int32_t CDOstrelCmpTableFKAnc::ScriptBreakEdgeRows(COstrelScriptAs& engine, std::ostream& xml,
                                                   const FKCONSTRAINT& handling, const tagDBObject& referenced,
                                                   const SCRIPTAS_SQL_OPTION& options) {
  std::vector<uint64_t> rows;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const auto id = static_cast<int64_t>(GetRowID(i));
    tagDBObject ref;
    GetDBObjectPK(ref, id);
    // Catalog, schema and name must all match exactly, including case; an empty part matches only
    // an empty one.
    if (ref.m_strCatalog == referenced.m_strCatalog && ref.m_strSchema == referenced.m_strSchema &&
        ref.m_strName == referenced.m_strName)
      rows.push_back(static_cast<uint64_t>(id));
  }
  return ScriptHandling(engine, xml, &handling, options, rows, "break cycle");
}
