/*
 * Stores the columns a node's item list is sorted by and changes the direction of single ones.
 * UpdateSortBy replaces the whole list by a delete followed by inserts and keeps the new rows
 * held. UpdateSortType looks its column up in the held rows, so it needs an earlier Retrieve or
 * UpdateSortBy, while UpdateAscending fills the bind row and needs neither. Both run the same
 * UpdateAscendingID statement.
 */
#include "tlymrdo/tables/ostrelnodesort.h"

#include <cstring>
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelNodeSort::szCN_node_no = "node_no";
const char* const CDOstrelNodeSort::szCN_sync_cd = "sync_cd";
const char* const CDOstrelNodeSort::szCN_column_name = "column_name";
const char* const CDOstrelNodeSort::szCN_sort_order = "sort_order";
const char* const CDOstrelNodeSort::szCN_ascending_ind = "ascending_ind";

namespace {
// Shared by the update of a direction and the delete of one entry, so both address a row by the
// same three columns.
const char* const kWhereNodeSortKey = "where node_no = :node_no and sync_cd = :sync_cd and column_name = :column_name";
}

CDOstrelNodeSort::CDOstrelNodeSort() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Char>(m_bcaSyncCd, &m_parmSyncCd, szCN_sync_cd, &tagBUF::ind_sync_cd, &tagBUF::sync_cd);
  DefineColumn<K::VarChar>(m_bcaColumnName, &m_parmColumnName, szCN_column_name, &tagBUF::ind_column_name,
                           &tagBUF::column_name);
  DefineColumn<K::SmallInt>(m_bcaSortOrder, &m_parmSortOrder, szCN_sort_order, &tagBUF::ind_sort_order,
                            &tagBUF::sort_order);
  DefineColumn<K::SmallInt>(m_bcaAscendingInd, &m_parmAscendingInd, szCN_ascending_ind, &tagBUF::ind_ascending_ind,
                            &tagBUF::ascending_ind);
  FinishColumns();
}

int16_t CDOstrelNodeSort::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    // The base class runs this statement as number 1 and DeleteNodeSyncID as number 7, so neither
    // id can be renumbered here alone. The order by makes the held rows follow the sort order.
    case SelectID:
      return BuildSelectAll(stmt,
                            "from ostrel_node_sort where node_no = :node_no and sync_cd = :sync_cd order by sort_order");
    case InsertID:
      return BuildInsert(stmt, {&m_parmNodeNo, &m_parmSyncCd, &m_parmColumnName, &m_parmSortOrder,
                                &m_parmAscendingInd},
                         OstrelAudit::Server);
    case UpdateAscendingID:
      return BuildUpdate(stmt, {&m_parmAscendingInd}, kWhereNodeSortKey);
    case DeleteID:
      return BuildDelete(stmt, kWhereNodeSortKey);
    case DeleteNodeID:
      return BuildDelete(stmt, "where node_no = :node_no");
    case DeleteNodeSyncID:
      return BuildDelete(stmt, "where node_no = :node_no and sync_cd = :sync_cd");
    default:
      return 0;
  }
}

int32_t CDOstrelNodeSort::UpdateSortBy(int32_t node, const char* sync, const std::vector<tagSortBy>& sortBy) {
  int16_t rc = Delete(node, sync);
  // SQL_NO_DATA only means that the node had no list yet, so the new one is still written.
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return -1;
  // Drops rows held from before, so that the Update below has only the new list to insert.
  ResetRows();
  if (sortBy.empty()) return 0;
  int16_t order = 0;
  for (const tagSortBy& item : sortBy) {
    tagBUF* r = AddRow();
    if (!r) return -1;
    SetKey(r, node, sync);
    SetCol(r->ind_column_name, r->column_name, item.m_strColumnName.c_str());
    // Numbers the entries from 0 in list order: name ascending, then size descending, gives (name,
    // 0, 1) and (size, 1, 0).
    SetCol(r->ind_sort_order, r->sort_order, order++);
    SetCol(r->ind_ascending_ind, r->ascending_ind, static_cast<int16_t>(item.m_bAscending ? 1 : 0));
  }
  int64_t affected = 0;
  if (Update(affected, InsertID) < 0) return -1;
  // Written: the held rows are the stored list, not pending inserts.
  ResetUpdates(false);
  return 0;
}

int32_t CDOstrelNodeSort::UpdateSortType(int32_t node, const char* sync, const char* column, bool ascending) {
  tagBUF* r = nullptr;
  // A null column skips the loop, so r stays null and the method ends with -1 below.
  for (uint64_t i = 0; column && i < RowCount(); ++i) {
    tagBUF* held = GetRow(i);
    // The indicator is tested first because the buffer of a NULL name need not hold a string.
    if (held->ind_column_name != SQL_NULL_DATA && std::strcmp(held->column_name, column) == 0) {
      r = held;
      break;
    }
  }
  if (!r) return -1;
  SetCol(r->ind_ascending_ind, r->ascending_ind, static_cast<int16_t>(ascending ? 1 : 0));
  int64_t affected = 0;
  // The held row supplies the key of the update; node and sync serve only the error message.
  int16_t rc = UpdateRow(affected, r, UpdateAscendingID, 0);
  if (QVSqlOk(rc)) return 0;
  std::string text = QVFormatMessage(
      "Failed to update ascending attribute for node_no %1!d!, sync_cd %2!s!, column_name %3!s!",
      {node, sync ? sync : "", column});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Update Sort Type", 0, "UpdateSortType", 0);
  return -1;
}

int16_t CDOstrelNodeSort::UpdateAscending(int32_t node, const char* sync, const char* column, bool ascending) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // SetKey turns a negative node into NULL, and node_no = NULL is true for no row, so such a call
  // updates nothing.
  SetKey(b, node, sync);
  SetCol(b->ind_column_name, b->column_name, column);
  SetCol(b->ind_ascending_ind, b->ascending_ind, static_cast<int16_t>(ascending ? 1 : 0));
  // A missing row is this operation's own report, not the data object's.
  SetAllowSQLNoDataFound(b, true);
  int64_t affected = 0;
  int16_t rc = UpdateRow(affected, b, UpdateAscendingID, 0);
  // Only a successful statement that changed exactly one row returns without a message.
  // SQL_NO_DATA and any other row count go to the else branch, which reports the number.
  if (QVSqlOk(rc) && affected == 1) return rc;
  std::string text;
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    text = "Error updating ascending ind " + Identify(b, UpdateAscendingID);
  } else {
    text = std::string("Updating ") + GetSQLTableName() + " ascending ind. Expected to update one row for " +
           Identify(b, UpdateAscendingID) + ". Number of rows updated: " + std::to_string(affected);
  }
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "UpdateAscending", rc);
  return rc;
}

int32_t CDOstrelNodeSort::DeleteNodes(const std::vector<int32_t>& nodes) {
  // The member pointers name the key column that the entries of nodes are matched against.
  return DeleteByKeys(DeleteNodeID, &tagBUF::ind_node_no, &tagBUF::node_no, nodes);
}
