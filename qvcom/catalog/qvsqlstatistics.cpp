/*
 * Loads the index columns of one table through SQLStatistics and works out from the loaded rows
 * which columns can identify a row. The constructor ties buffers to columns, SetStmtAttr gives
 * them their numbers in the result, and Retrieve makes the call and fetches. GetLongestUniqueIndex
 * asks the database nothing: it reads the rows of the last retrieval, so one must have succeeded
 * before it. A new retrieval discards the earlier rows.
 */
#include "qvcom/catalog/qvsqlstatistics.h"

#include <algorithm>
#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/catalog/qvuniqueindex.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"

CQVSQLStatistics::CQVSQLStatistics() : CQVDataObject<TQVSQLStatistics>(static_cast<CQVTr*>(nullptr), 0) {
  tagBUF* b = GetBindRow();
  QVBindTableNameCols(b, m_colTableCat, m_colTableSchem, m_colTableName);
  Bind(m_colNonUnique, "non_unique", SQL_C_SSHORT, SQL_SMALLINT, b, &b->non_unique, 2, &b->non_unique_ind, 1);
  Bind(m_colIndexName, "index_name", SQL_C_CHAR, SQL_VARCHAR, b, b->index_name, sizeof b->index_name,
       &b->index_name_ind);
  Bind(m_colType, "type", SQL_C_SSHORT, SQL_SMALLINT, b, &b->type, 2, &b->type_ind, 1);
  Bind(m_colOrdinal, "ordinal_position", SQL_C_SSHORT, SQL_SMALLINT, b, &b->ordinal_position, 2,
       &b->ordinal_position_ind, 1);
  Bind(m_colColumnName, "column_name", SQL_C_CHAR, SQL_VARCHAR, b, b->column_name, sizeof b->column_name,
       &b->column_name_ind);
  for (tagBoundColAttr* c : {&m_colTableCat, &m_colTableSchem, &m_colTableName, &m_colNonUnique, &m_colIndexName,
                             &m_colType, &m_colOrdinal, &m_colColumnName})
    DefineCol(c);
  InitSpecialRows();
}

CQVSQLStatistics::~CQVSQLStatistics() {
  ResetRows(false);
  ClearTransObject();
}

int16_t CQVSQLStatistics::SetStmtAttr(CQVSQLStmt& stmt, int, tagBUF*) {
  // The result's columns by their numbers: 4 non_unique, 6 index_name, 7
  // type, 8 ordinal_position, 9 column_name; qualifier and the rest unread.
  const std::pair<tagBoundColAttr*, unsigned short> cols[] = {
      {&m_colTableCat, 1}, {&m_colTableSchem, 2}, {&m_colTableName, 3}, {&m_colNonUnique, 4},
      {&m_colIndexName, 6}, {&m_colType, 7},      {&m_colOrdinal, 8},   {&m_colColumnName, 9}};
  // The result has a column 5 that is not read, so the numbers are written out in pairs; a running
  // counter would shift the index name and all that follows it.
  for (const auto& [c, n] : cols) stmt.DefineResultSetCol(*c, n);
  stmt.SetSQL("SQLStatistics", STMTTYPE::NONE);
  // Retrieve makes the catalogue call on the handle itself, so the text set above is a name and is
  // not sent as SQL.
  stmt.SetExternExecute(true, STMTTYPE::SELECT);
  SetRowBindOffset(stmt, 0);
  return 0;
}

int16_t CQVSQLStatistics::RetrieveUnique(const char* catalog, const char* schema, const char* table,
                                         uint64_t& rows) {
  return Retrieve(catalog, schema, table, SQL_INDEX_UNIQUE, rows);
}

// The stages depend on one another: no call is made unless the statement was prepared and the call
// is allowed. `rows` is set to 0 first and so is defined on every failure.
int16_t CQVSQLStatistics::Retrieve(const char* catalog, const char* schema, const char* table, uint16_t unique,
                                   uint64_t& rows) {
  rows = 0;
  ResetRows(true);
  auto len = [](const char* s) { return static_cast<SQLSMALLINT>(s ? std::strlen(s) : 0); };
  int16_t rc = 0;
  if (!IsStmtInit(StatisticsID) || IsRebuild(StatisticsID)) rc = InitStmt(StatisticsID, nullptr);
  if (QVSqlOk(rc)) {
    SetLastStmt(StatisticsID, STMTTYPE::SELECT);
    rc = QVCatalogCallAllowed(m_pTr, "SQLStatistics", "RetrieveUnique");
  }
  if (QVSqlOk(rc)) {
    CQVSQLStmt* stmt = GetStmt(StatisticsID);
    // An empty catalog or schema goes in as a null pointer and does not restrict the search.
    // SQL_QUICK lets the driver skip costly counts of rows and pages, which would be wasted here
    // as those columns are not bound.
    rc = SQLStatistics(static_cast<SQLHSTMT>(stmt->GetHandle()), len(catalog) ? (SQLCHAR*)catalog : nullptr,
                       len(catalog), len(schema) ? (SQLCHAR*)schema : nullptr, len(schema), (SQLCHAR*)table,
                       len(table), unique, SQL_QUICK);
    if (QVSqlOk(rc)) {
      OnExecute(StatisticsID);
      rc = FetchAll(rows, 0);
    } else {
      stmt->DiagSQLError(rc, "RetrieveUnique");
      std::string text = QVFormatMessage(
          "Error retrieving index information for table cat: %1!s!, table schem: %2!s!, table name: %3!s!",
          {catalog ? catalog : "Null", schema ? schema : "Null", table ? table : "Null"});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "RetrieveUnique", rc);
    }
  }
  // Also reached after a failure, so that a later retrieval does not reuse this statement as it
  // stands.
  InvalidateStmt(StatisticsID);
  return rc;
}

// Passes the usable rows to the rule object one index column at a time, then puts the winning
// index's columns in order. With no rows loaded the answer is empty.
std::vector<std::string> CQVSQLStatistics::GetLongestUniqueIndex() const {
  CQVLongestUniqueIndex rule;
  // The value is taken by reference because its address is returned: it must point into the row,
  // and a parameter passed by value would be gone by then. NULL becomes a null pointer, which
  // keeps it apart from a real 0.
  auto value = [](SQLLEN ind, const int16_t& v) { return ind == SQL_NULL_DATA ? nullptr : &v; };
  auto text = [](SQLLEN ind, const char* v) { return ind == SQL_NULL_DATA ? nullptr : v; };
  const bool sqlite = m_pTr && m_pTr->IsDBMSType(DBMSTYPE::SQLite);
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const tagBUF* r = GetRow(i);
    // The table's statistics row describes no index.
    if (!r || r->type_ind == SQL_NULL_DATA || r->type == SQL_TABLE_STAT) continue;
    // Nor SQLite's rowid, which its driver lists as "sqlite_autoindex_0"
    // and the database keeps no index for (its own are
    // "sqlite_autoindex_<table>_<n>").
    if (sqlite && r->index_name_ind != SQL_NULL_DATA && std::strcmp(r->index_name, "sqlite_autoindex_0") == 0) continue;
    rule.Add(value(r->non_unique_ind, r->non_unique), text(r->index_name_ind, r->index_name),
             text(r->column_name_ind, r->column_name), value(r->ordinal_position_ind, r->ordinal_position));
  }
  CQVLongestUniqueIndex::Pairs pairs;
  rule.Get(pairs);
  // The key's columns in index order, whatever order the driver sent them in.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::string> out;
  for (const auto& [name, pos] : pairs) out.push_back(name);
  return out;
}
