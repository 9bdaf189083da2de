/*
 * Lists tables through the ODBC catalogue function SQLTables, or schemas through a query text the
 * caller supplies, and fetches both into one shared row layout. SetStmtAttr gives each statement
 * id its columns and SQL. Both paths empty the rows first, run their statement and leave the
 * reading to FetchAll.
 */
#include "qvcom/catalog/qvsqltables.h"

#include <cstring>

#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/odbc/qvsqlreturn.h"

CQVSQLTables::CQVSQLTables() : CQVDataObject<TQVSQLTables>(static_cast<CQVTr*>(nullptr), 0) {
  tagBUF* b = GetBindRow();
  QVBindTableNameCols(b, m_colTableCat, m_colTableSchem, m_colTableName);
  Bind(m_colTableType, "table_type", SQL_C_CHAR, SQL_VARCHAR, b, b->table_type, sizeof b->table_type,
       &b->table_type_ind);
  for (tagBoundColAttr* c : {&m_colTableCat, &m_colTableSchem, &m_colTableName, &m_colTableType}) DefineCol(c);
  InitSpecialRows();
  // The query text can differ between GetAllSchemas calls, so this statement is marked for
  // rebuild.
  SetRebuild(AllSchemasID, true);
}

CQVSQLTables::~CQVSQLTables() {
  ResetRows(false);
  ClearTransObject();
}

int16_t CQVSQLTables::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id == TablesID) {
    unsigned short n = 0;
    for (tagBoundColAttr* c : {&m_colTableCat, &m_colTableSchem, &m_colTableName, &m_colTableType})
      stmt.DefineResultSetCol(*c, ++n);
    stmt.SetSQL("SQLTables", STMTTYPE::NONE);
    // Retrieve calls SQLTables on the statement handle itself; the SQL text set above is just a
    // name.
    stmt.SetExternExecute(true, STMTTYPE::SELECT);
  } else if (id == AllSchemasID) {
    stmt.DefineResultSetCol(m_colTableSchem, 1);
    stmt.SetSQL(m_strAllSchemasSQL.c_str(), STMTTYPE::NONE);
  } else {
    return 0;
  }
  SetRowBindOffset(stmt, 0);
  return 0;
}

int16_t CQVSQLTables::Retrieve(const char* catalog, const char* schema, const char* table, const char* type,
                               uint64_t& rows, int32_t& count, bool& canceled) {
  rows = 0;
  count = -1;
  canceled = false;
  ResetRows(true);
  // A null argument goes to the driver as a null pointer with length 0, which differs from an
  // empty string.
  auto len = [](const char* s) { return static_cast<SQLSMALLINT>(s ? std::strlen(s) : 0); };
  int16_t rc = 0;
  if (!IsStmtInit(TablesID) || IsRebuild(TablesID)) {
    rc = InitStmt(TablesID, nullptr);
    if (QVSqlFailed(rc)) {
      InvalidateStmt(TablesID);
      return -1;
    }
  }
  SetLastStmt(TablesID, STMTTYPE::SELECT);
  // A nonzero result skips the driver call and is returned as it is, after the statement is
  // invalidated.
  rc = QVCatalogCallAllowed(m_pTr, "SQLTables", "Retrieve");
  if (rc == 0) {
    CQVSQLStmt* stmt = GetStmt(TablesID);
    PushStatus(DO_STATUS::EXECUTING);
    rc = SQLTables(static_cast<SQLHSTMT>(stmt->GetHandle()), (SQLCHAR*)catalog, len(catalog), (SQLCHAR*)schema,
                   len(schema), (SQLCHAR*)table, len(table), (SQLCHAR*)type, len(type));
    if (QVSqlOk(rc)) {
      PopStatus(DO_STATUS::EXECUTING);
      OnExecute(TablesID);
      rc = FetchAll(rows, canceled, 0, nullptr);
      // Fetching 12 rows gives a count of 12; a failed call or fetch leaves it at -1.
      if (count == -1 && QVSqlOk(rc)) count = static_cast<int32_t>(rows);
    } else {
      PopPushStatusIf(DO_STATUS::ERR, true);
    }
  }
  InvalidateStmt(TablesID);
  return rc;
}

int16_t CQVSQLTables::Retrieve(const char* catalog, const char* schema, const char* table, const char* type,
                               uint64_t& rows) {
  int32_t count = -1;
  bool canceled = false;
  return Retrieve(catalog, schema, table, type, rows, count, canceled);
}

int16_t CQVSQLTables::GetAllSchemas(const char* query) {
  ResetRows(true);
  // Must be set before Execute, since SetStmtAttr takes the SQL from this member.
  m_strAllSchemasSQL = query ? query : "";
  int16_t rc = Execute(AllSchemasID);
  if (QVSqlFailed(rc)) return rc;
  uint64_t rows = 0;
  return FetchAll(rows, 0);
}
