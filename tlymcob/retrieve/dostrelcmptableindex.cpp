/*
 * Reads the indexes of tables through ODBC's SQLStatistics, which gives one row per index column,
 * and prepares them for comparison and XML scripting. ExecuteExternSQL makes the call,
 * AdjustResultSetInfo relabels, orders and keys the result columns, and OnSetDataObject finds them
 * again by those labels and stores their numbers. IsIndexFetchRow decides which rows count as
 * index rows. The key lookup, the row image and the XML script all read cells through the stored
 * numbers, so they depend on OnSetDataObject having run.
 */
#include "tlymcob/retrieve/dostrelcmptableindex.h"

#include <cstring>
#include <map>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/catalog/qvuniqueindex.h"
#include "qvcom/dialect/qvdbmsdialects.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"

// AdjustResultSetInfo gives the columns these labels and OnSetDataObject looks them up by the same
// text, so both must use the constants. This one heads ODBC's NON_UNIQUE, whose raw value runs
// against the label: 0 is a unique index, 1 a nonunique one.
const char* const CDOstrelCmpTableIndex::szCN_non_unique = "unique";
const char* const CDOstrelCmpTableIndex::szCN_index_qualifier = "index qualifier";
const char* const CDOstrelCmpTableIndex::szCN_index_name = "index";
const char* const CDOstrelCmpTableIndex::szCN_type = "type";
const char* const CDOstrelCmpTableIndex::szCN_ordinal_position = "seq";
const char* const CDOstrelCmpTableIndex::szCN_column_name = "column";
const char* const CDOstrelCmpTableIndex::szCN_asc_or_desc = "asc or desc";
const char* const CDOstrelCmpTableIndex::szCN_cardinality = "cardinality";
const char* const CDOstrelCmpTableIndex::szCN_pages = "pages";
const char* const CDOstrelCmpTableIndex::szCN_filter_condition = "filter condition";

CDOstrelCmpTableIndex::CDOstrelCmpTableIndex(COstrelCmpTableIndex* cmp, uint32_t side)
    : MXTableAdditionalInfo(cmp, side, OBJECTTYPE::Index, SQLRSTYPE::IndexInfo), m_pCmpIndex(cmp) {
  SetCatalogueExecute(false);
  // The filter captures this object's address, so it must not be called after the object is gone.
  SetFetchRowFilter(TDOstrelCmpDyn::SelectID, [this](const RowT* row, void*) { return IsIndexFetchRow(row); });
  AddDefaultIgnores();
}

int32_t CDOstrelCmpTableIndex::GetResultSetInfo(CQVSQLColumns& columns) {
  const int32_t rc = MXTableAdditionalInfo::GetResultSetInfo(columns);
  // Added after the base call, so that the ignores stand whatever that call does to the list;
  // ClearDataObject keeps the same order.
  AddDefaultIgnores();
  return rc;
}

void CDOstrelCmpTableIndex::ClearDataObject() {
  MXTableAdditionalInfo::ClearDataObject();
  AddDefaultIgnores();
}

void CDOstrelCmpTableIndex::AddDefaultIgnores() {
  // Statistics that change with the data do not make indexes differ.
  AddDefaultIgnore(szCN_cardinality);
  AddDefaultIgnore(szCN_pages);
}

CDOstrelCmpSchObjMetaData* CDOstrelCmpTableIndex::CreateTempDo() {
  // No pointer to the new object is kept here, so ownership passes to the caller. The schema query
  // setting is not a constructor argument and has to be carried over separately.
  auto* d = new CDOstrelCmpTableIndex(m_pCmpIndex, GetSide());
  d->SetSchemaInfoQuery(IsSchemaInfoQuery());
  return d;
}

bool CDOstrelCmpTableIndex::IsIndexFetchRow(const RowT* row) const {
  // Table statistics rows describe no index.
  SQLLEN ind = SQL_NULL_DATA;
  const int16_t type = m_nColType >= 0 ? GetItemShort(row, m_nColType, &ind) : 0;
  // Without a type column ind keeps its initial SQL_NULL_DATA, so the row is refused just as one
  // with a null type is.
  if (ind == SQL_NULL_DATA || type == 0) return false;
  // SQLite names its own indexes "sqlite_autoindex_<table>_<n>", and keeps
  // names beginning "sqlite_" to itself: no index of the database has this
  // name, which the driver gives the rowid.
  if (m_nColIndexName < 0) return true;
  CQVTr* tr = const_cast<CDOstrelCmpTableIndex*>(this)->GetTrans();
  if (!tr || !tr->IsDBMSType(DBMSTYPE::SQLite)) return true;
  std::string name;
  GetItemStringT(name, row, m_nColIndexName);
  // The whole name is compared, not the prefix: "sqlite_autoindex_orders_1" is a real index and is
  // kept.
  return name != "sqlite_autoindex_0";
}

// Feeds the base rows one by one to CQVLongestUniqueIndex, which picks the index and fills pairs.
// If one of the four columns it needs is absent, the result is 0 and pairs is left empty.
uint64_t CDOstrelCmpTableIndex::GetLongestUniqueIndex(std::vector<std::pair<std::string, int16_t>>& pairs) const {
  pairs.clear();
  if (m_nColNonUnique < 0 || m_nColIndexName < 0 || m_nColColumn < 0 || m_nColSeq < 0) return 0;
  CQVLongestUniqueIndex rule;
  std::string name, column;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const auto* row = GetRowFromID(GetRowID(i));
    SQLLEN uniqueInd = SQL_NULL_DATA, seqInd = SQL_NULL_DATA;
    const int16_t nonUnique = GetItemShort(row, m_nColNonUnique, &uniqueInd);
    const int16_t seq = GetItemShort(row, m_nColSeq, &seqInd);
    const bool hasName = !IsNull(row, m_nColIndexName), hasColumn = !IsNull(row, m_nColColumn);
    if (hasName) GetItemStringT(name, row, m_nColIndexName);
    if (hasColumn) GetItemStringT(column, row, m_nColColumn);
    // SQL nulls go in as null pointers, so a null is not mistaken for 0 or for the text left over
    // from the row before. The pointers refer to variables that the next row overwrites, so they
    // hold their values only during this call.
    rule.Add(uniqueInd == SQL_NULL_DATA ? nullptr : &nonUnique, hasName ? name.c_str() : nullptr,
             hasColumn ? column.c_str() : nullptr, seqInd == SQL_NULL_DATA ? nullptr : &seq);
  }
  return rule.Get(pairs);
}

int32_t CDOstrelCmpTableIndex::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  SQLLEN ind = SQL_NULL_DATA;
  // With no such column ind stays SQL_NULL_DATA, and the index is shown without the key overlay,
  // as it is for a null value.
  const int16_t nonUnique = m_nColNonUnique >= 0 ? GetItemShort(GetRowFromIDChecked(rowID), m_nColNonUnique, &ind) : 1;
  info.set(15390, 0);
  // A unique index carries the key overlay.
  if (ind != SQL_NULL_DATA && nonUnique == 0) info.setExtra(15480);
  if (IsDisabled(rowID)) info.setCompositeDisabled();
  return 1;
}

void CDOstrelCmpTableIndex::OnResetDataObject() {
  MXTableAdditionalInfo::OnResetDataObject();
  // -1 means that the result has no such column; the other methods test for it before they rely on
  // a column.
  m_nColNonUnique = m_nColQualifier = m_nColIndexName = m_nColType = m_nColSeq = m_nColColumn = m_nColAscDesc =
      m_nColCardinality = m_nColPages = m_nColFilter = -1;
}

void CDOstrelCmpTableIndex::OnSetDataObject() {
  MXTableAdditionalInfo::OnSetDataObject();
  // Returning here leaves the column numbers as they were, which is -1 after OnResetDataObject.
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA()) return;
  m_nColNonUnique = GetResultSetCol(szCN_non_unique, true);
  m_nColQualifier = GetResultSetCol(szCN_index_qualifier, true);
  m_nColIndexName = GetResultSetCol(szCN_index_name, true);
  m_nColType = GetResultSetCol(szCN_type, true);
  m_nColSeq = GetResultSetCol(szCN_ordinal_position, true);
  m_nColColumn = GetResultSetCol(szCN_column_name, true);
  m_nColAscDesc = GetResultSetCol(szCN_asc_or_desc, true);
  m_nColCardinality = GetResultSetCol(szCN_cardinality, true);
  m_nColPages = GetResultSetCol(szCN_pages, true);
  m_nColFilter = GetResultSetCol(szCN_filter_condition, true);
  // The maps turn raw codes into words: a 1 in this column reads "nonunique", and a type of 3
  // reads "other".
  if (m_nColNonUnique >= 0)
    SetValueMap(m_nColNonUnique, std::map<std::string, std::string>{{"1", "nonunique"}, {"0", "unique"}});
  if (m_nColType >= 0)
    SetValueMap(m_nColType, std::map<std::string, std::string>{
                                {"0", "table statistics"}, {"1", "clustered"}, {"2", "hashed"}, {"3", "other"}});
  if (m_nColAscDesc >= 0) SetValueMap(m_nColAscDesc, std::map<std::string, std::string>{{"A", "asc"}, {"D", "desc"}});
}

int32_t CDOstrelCmpTableIndex::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  const uint64_t n = columns.GetRowCount();
  // Source columns are counted from 0 in SQLStatistics order, so 9 columns reach just as far as
  // the column name at 8. With fewer, nothing is adjusted.
  if (!tr || n < 9) return 0;
  const bool many = IsMany();
  int16_t k = 1;
  int32_t pos = 1;
  columns.AdjustColumn(uint64_t{5}, szCN_index_name, pos++, 0x1);
  AdjustTableColumns(columns, tr, many, 0, 1, 2, k, pos);
  const std::pair<uint64_t, const char*> rest[] = {
      {8, szCN_column_name},       {7, szCN_ordinal_position}, {6, szCN_type},
      {3, szCN_non_unique},        {9, szCN_asc_or_desc},      {4, szCN_index_qualifier},
      {12, szCN_filter_condition}, {10, szCN_cardinality},     {11, szCN_pages}};
  // pos advances only for a column that exists, so a short result leaves no gap: with 10 columns
  // the sort direction at 9 is placed, and 10, 11 and 12 are skipped.
  for (const auto& [i, label] : rest)
    if (i < n) columns.AdjustColumn(i, label, pos++, 0x1);
  // The index name is keyed before the ordinal position, so the rows of one index stay together
  // with their columns in index order.
  columns.AdjustKeySeq(uint64_t{5}, k);
  columns.AdjustKeySeq(uint64_t{7}, k);
  columns.DiscardDeletes();
  columns.AdjustOrdinalPositions();
  return AppendAdditionalColumns(columns, tr);
}

const char* CDOstrelCmpTableIndex::GetStatisticsTableName(const DBMSTYPE& dbms, const std::string& subtype,
                                                          const char* name) {
  // Only a view in an Access database gets the dummy table name. The name is tested first, so a
  // null one is returned unchanged.
  if (name && dbms.GetGroup().Is(DBMSGroup::Access) && TABLETYPE::GetFromCD(subtype.c_str()).Is(TABLETYPE::VIEW))
    return DBMSTYPE_Access::GetSQLStatisticsDummyTableName();
  return name;
}

int16_t CDOstrelCmpTableIndex::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                                const char* name, bool many) {
  // The name must be swapped before the catalogue call below takes it. Without a connection or a
  // known database type it goes through as given.
  if (const CQVTr* tr = stmt.GetTransObject(); tr && tr->GetDBMSTypePtr())
    name = GetStatisticsTableName(tr->GetDBMSType(), GetObjectSubtype(), name);
  return RunTableCatalogueCall(stmt, stopped, many, "SQLStatistics", cat, schem, name,
                               [&](SQLHSTMT h, SQLCHAR* table, SQLSMALLINT len) {
                                 // The table argument comes from RunTableCatalogueCall, not from
                                 // name directly. SQL_INDEX_ALL asks for nonunique indexes too,
                                 // and SQL_QUICK lets the driver leave cardinality and pages null
                                 // when they are not readily at hand.
                                 return ::SQLStatistics(h, CatArg(cat), CatLen(cat), CatArg(schem), CatLen(schem),
                                                        table, len, SQL_INDEX_ALL, SQL_QUICK);
                               });
}

// Writes the tables from first up to but not including end, so a long list can be scripted in
// ranges. A negative result is a failure and 4096 a requested stop; both leave before the range
// end is written, so the XML in os is then incomplete.
int32_t CDOstrelCmpTableIndex::ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end,
                                                 std::ostream& os, uint32_t flags) {
  if (!GetCmpSchObjFcd()) return -1;
  // The wrapper is dropped only when all bits of NO_TABLE_WRAPPER are set in flags.
  const bool wrapper = (flags & SCRIPTASXML_PARAM::NO_TABLE_WRAPPER) != SCRIPTASXML_PARAM::NO_TABLE_WRAPPER;
  using X = IOstrelScriptAsXML;
  std::map<std::string, tagDBMSColScriptInfo> scriptCols;
  // Without a repository the map stays empty, and the additional columns are written as plain text
  // rather than as identifiers.
  if (COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool())
    rep->GetScriptColumns(GetTrans(), OBJECTTYPE::Index, SQLTYPE::AdditionalInfo, scriptCols);
  try {
    int32_t rc = WriteRangeStart(os, wrapper, first);
    for (size_t t = first; t < end && rc >= 0; ++t) {
      // Thrown rather than returned as an error code, so that one handler ends the nested loops
      // and passes 4096 on to the caller.
      if (StopRequested()) throw int32_t{4096};
      const TableEntry& entry = *tables[t];
      if (wrapper && (rc = WriteTableStart(os, entry.first)) < 0) break;
      rc = X::WriteTag(os, "indexes", 0);
      for (const auto& [object, asked] : entry.second) {
        if (rc < 0) break;
        if (StopRequested()) throw int32_t{4096};
        // All rows of the index, in position order, asked for or not.
        auto it = m_mapTableObj.find(object);
        // An index with no rows held here is skipped without an error.
        if (it == m_mapTableObj.end() || it->second.empty()) continue;
        // The index's own properties are repeated on each of its rows, so they are taken from the
        // first. An index on (a, b) has rows with seq 1 and 2: row 1 supplies name, type and
        // uniqueness, and both rows supply a column element.
        const int64_t head = static_cast<int64_t>(it->second.begin()->second);
        rc = X::WriteTag(os, "index", 0);
        if (rc >= 0 && m_nColIndexName >= 0)
          rc = X::WriteElement(os, "index_name", Identifier(CellText(head, m_nColIndexName, false)).c_str(), 0);
        if (rc >= 0) rc = X::WriteElement(os, "type", CellText(head, m_nColType, true).c_str(), 0);
        SQLLEN ind = SQL_NULL_DATA;
        const int16_t nonUnique =
            m_nColNonUnique >= 0 ? GetItemShort(GetRowFromIDChecked(head), m_nColNonUnique, &ind) : 1;
        // Turns the raw value round: 0 is written as "1", while 1, a null or an absent column is
        // written as "0".
        if (rc >= 0) rc = X::WriteElement(os, "unique", ind != SQL_NULL_DATA && nonUnique == 0 ? "1" : "0", 0);
        if (rc >= 0)
          rc = X::WriteElement(os, "index_qualifier", Identifier(CellText(head, m_nColQualifier, false)).c_str(), 0);
        if (rc >= 0 && m_nColFilter >= 0)
          rc = X::WriteElement(os, "filter_condition", CellText(head, m_nColFilter, false).c_str(), 0);
        // A negative first number means no additional columns, and the loop does not run.
        for (int64_t c = GetColNumFirstAdditional(); c >= 0 && c < GetResultSetColCount() && rc >= 0; ++c) {
          const char* name = GetResultSetColName(c);
          std::string text = CellText(head, c, false);
          auto sc = scriptCols.find(name ? name : "");
          if (sc != scriptCols.end() && sc->second.m_bIdentifier) text = Identifier(text);
          rc = X::WriteElement(os, name, text.c_str(), X::ELEMENT_NAME_BLANKS);
        }
        if (rc >= 0) rc = X::WriteTag(os, X::szTagColumns, 0);
        for (const auto& [seq, id] : it->second) {
          if (rc < 0) break;
          if (StopRequested()) throw int32_t{4096};
          const auto row = static_cast<int64_t>(id);
          rc = X::WriteTag(os, X::szTagColumn, 0);
          if (rc >= 0) rc = X::WriteElement(os, "col_name", Identifier(CellText(row, m_nColColumn, false)).c_str(), 0);
          // The position is the map's key, not a cell read again, so it agrees with the order in
          // which the columns are written.
          if (rc >= 0) rc = X::WriteElement(os, "col_seq", std::to_string(seq).c_str(), 0);
          if (rc >= 0) rc = X::WriteElement(os, "asc_or_desc", CellText(row, m_nColAscDesc, false).c_str(), 0);
          if (rc >= 0) rc = X::WriteTag(os, X::szTagColumn, X::TAG_CLOSE);
        }
        if (rc >= 0) rc = X::WriteTag(os, X::szTagColumns, X::TAG_CLOSE);
        if (rc >= 0) rc = X::WriteTag(os, "index", X::TAG_CLOSE);
      }
      if (rc >= 0) rc = X::WriteTag(os, "indexes", X::TAG_CLOSE);
      if (rc >= 0 && wrapper) rc = X::WriteTag(os, X::szTagTable, X::TAG_CLOSE);
    }
    // A failed write breaks out of the loops with rc still negative, and this passes it on.
    if (rc < 0) return rc;
    return WriteRangeEnd(os, wrapper, end, tables.size());
  } catch (int32_t code) {
    return code;
  } catch (...) {
    return -1;
  }
}
