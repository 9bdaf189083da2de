#include "qvcom/catalog/qvsqlstatistics.h"

#include <cstring>
#include <map>

#include "qvcom/base/qvformat.h"
#include "qvcom/catalog/qvcatalog.h"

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
  for (const auto& [c, n] : cols) stmt.DefineResultSetCol(*c, n);
  stmt.SetSQL("SQLStatistics", STMTTYPE::NONE);
  stmt.SetExternExecute(true, STMTTYPE::SELECT);
  SetRowBindOffset(stmt, 0);
  return 0;
}

int16_t CQVSQLStatistics::RetrieveUnique(const char* catalog, const char* schema, const char* table,
                                         uint64_t& rows) {
  rows = 0;
  ResetRows(true);
  auto len = [](const char* s) { return static_cast<SQLSMALLINT>(s ? std::strlen(s) : 0); };
  int16_t rc = 0;
  if (!IsStmtInit(StatisticsID) || IsRebuild(StatisticsID)) rc = InitStmt(StatisticsID, nullptr);
  if (!IsFail(rc)) {
    SetLastStmt(StatisticsID, STMTTYPE::SELECT);
    rc = QVCatalogCallAllowed(m_pTr, "SQLStatistics", "RetrieveUnique");
  }
  if (!IsFail(rc)) {
    CQVSQLStmt* stmt = GetStmt(StatisticsID);
    rc = SQLStatistics(static_cast<SQLHSTMT>(stmt->GetHandle()), len(catalog) ? (SQLCHAR*)catalog : nullptr,
                       len(catalog), len(schema) ? (SQLCHAR*)schema : nullptr, len(schema), (SQLCHAR*)table,
                       len(table), SQL_INDEX_UNIQUE, SQL_QUICK);
    if (!IsFail(rc)) {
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
  InvalidateStmt(StatisticsID);
  return rc;
}

std::vector<std::string> CQVSQLStatistics::GetLongestUniqueIndex() const {
  // index name (byte order, so the first of equally long ones is stable)
  // -> (ordinal position -> column name)
  std::map<std::string, std::map<int16_t, std::string>> indexes;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const tagBUF* r = GetRow(i);
    if (!r || r->type_ind == SQL_NULL_DATA || r->type == SQL_TABLE_STAT) continue;
    if (r->non_unique_ind == SQL_NULL_DATA || r->non_unique != SQL_FALSE) continue;
    if (r->column_name_ind == SQL_NULL_DATA || r->index_name_ind == SQL_NULL_DATA) continue;
    // A row without a place in its index (an expression part) keys nothing.
    if (r->ordinal_position_ind == SQL_NULL_DATA || r->ordinal_position <= 0) continue;
    indexes[r->index_name][r->ordinal_position] = r->column_name;
  }
  const std::map<int16_t, std::string>* best = nullptr;
  for (const auto& [name, cols] : indexes)
    if (!best || cols.size() > best->size()) best = &cols;
  std::vector<std::string> out;
  if (best)
    for (const auto& [pos, name] : *best) out.push_back(name);
  return out;
}
