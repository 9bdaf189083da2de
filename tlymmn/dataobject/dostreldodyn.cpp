#include "tlymmn/dataobject/dostreldodyn.h"

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvodbcdatatype.h"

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
  return AddResultSetCol(bca, npa, column, row && row->ordinal_position_ind != SQL_NULL_DATA ? row->ordinal_position : -1);
}

int16_t CDOstrelDoDyn::RetrieveRows(uint64_t& rows, bool& canceled) {
  rows = 0;
  canceled = false;
  ClearDataObject();
  SetDataObject();
  if (!HasResultSet()) return -1;
  int16_t rc = Execute(SelectID, canceled);
  if (canceled || QVSqlFailed(rc)) return rc;
  return FetchAll(rows, canceled, 0, nullptr);
}
