#include "tlymmn/dataobject/dostreldodyn.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvodbcdatatype.h"

namespace {
// Neither success nor the end of the rows.
bool RetrieveFailed(int16_t rc) { return rc < 0 || (rc > 1 && rc != SQL_NO_DATA); }
}  // namespace

int32_t CDOstrelDoDyn::GetDoColAttr(std::vector<tagDESC>& descs, int16_t& excludedSel, int16_t& excludedUpd) {
  descs.clear();
  excludedSel = excludedUpd = 0;
  if (GetResultSetInfo(m_columns) != 0) return 0;
  if (CQVThread* worker = CQVThread::GetWorkerThread(); worker && worker->IsStopSignaled()) return 0;
  for (uint64_t i = 0; i < m_columns.GetRowCount(); ++i) {
    tagQVSQLColumnsRow* row = m_columns.GetRow(i);
    if (CQVODBCDataType::Get().IsSelectable(row->data_type))
      descs.push_back({i, row});
    else
      ++excludedSel;
  }
  return 1;
}

int64_t CDOstrelDoDyn::AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column,
                                         tagQVSQLColumnsRow* row, uint64_t) {
  return AddResultSetCol(bca, npa, column,
                         row && row->ordinal_position_ind != SQL_NULL_DATA ? row->ordinal_position : -1);
}

std::string CDOstrelDoDyn::GetLayoutKey() {
  CQVTr* tr = GetTrans();
  if (!tr) return std::string();
  CQVSQLStmt stmt;
  SetSQLSelect(stmt);
  const char* sql = stmt.GetSQLTemplate();
  if (!sql || !*sql) sql = stmt.GetSQL();
  if (!sql || !*sql) return std::string();
  // The connection by its object and its handle, the dialect and the driver's
  // reading order: the layout depends on each.
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(tr)) + ':' +
                    std::to_string(reinterpret_cast<uintptr_t>(tr->Gethdbc())) + ':' +
                    std::to_string(reinterpret_cast<uintptr_t>(tr->GetDBMSTypePtr())) + ':' +
                    (IsGDAnyColumn() ? '1' : '0') + ':';
  key += sql;
  return key;
}

bool CDOstrelDoDyn::IsResultAsDescribed() {
  CQVSQLStmt* stmt = GetLastStmt();
  if (!stmt || !stmt->GetHandle()) return false;
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(static_cast<SQLHSTMT>(stmt->GetHandle()), &count))) return false;
  return static_cast<uint64_t>(count) == m_columns.GetRowCount();
}

int16_t CDOstrelDoDyn::RetrieveRows(uint64_t& rows, bool& canceled) {
  rows = 0;
  canceled = false;
  // The same select on the same connection keeps its description, layout
  // and bound statement: only the parameters differ between retrievals.
  std::string key = GetLayoutKey();
  const bool reused = !key.empty() && key == m_strLayoutKey && HasResultSet();
  m_strLayoutKey.clear();
  auto learn = [this] {
    ClearDataObject();
    SetDataObject();
    return HasResultSet();
  };
  if (!reused && !learn()) return -1;
  int16_t rc = Execute(SelectID, canceled);
  if (reused && !canceled && (RetrieveFailed(rc) || !IsResultAsDescribed())) {
    // The objects the select reads may have changed under the same text:
    // learn the columns anew and run it once more.
    if (CQVSQLStmt* stmt = GetLastStmt(); stmt && !RetrieveFailed(rc)) stmt->SQLFreeStmt(SQL_CLOSE);
    if (!learn()) return -1;
    rc = Execute(SelectID, canceled);
  }
  if (!canceled && !RetrieveFailed(rc)) rc = FetchAll(rows, canceled, 0, nullptr);
  // A retrieval that failed or was stopped describes afresh the next time.
  m_strLayoutKey = canceled || RetrieveFailed(rc) ? std::string() : key;
  return rc;
}
