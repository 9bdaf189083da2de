/*
 * Stores the display width and visibility of columns per node and sync_cd in ostrel_node_column,
 * one row per column name. SetStmtAttr supplies the SQL, and the five-argument InitRow fills a row
 * for both AddColWidth, which adds to the rows held in the object, and UpdateDisplayWidth, which
 * writes to the database. The latter tries an update and falls back to an insert of the same row.
 */
#include "tlymrdo/tables/ostrelnodecolumn.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelNodeColumn::szCN_node_no = "node_no";
const char* const CDOstrelNodeColumn::szCN_sync_cd = "sync_cd";
const char* const CDOstrelNodeColumn::szCN_column_name = "column_name";
const char* const CDOstrelNodeColumn::szCN_display_width = "display_width";
const char* const CDOstrelNodeColumn::szCN_visible_ind = "visible_ind";

namespace {
// These three columns together pick out one row, so UpdateDisplayWidth can expect a count of
// exactly 1.
const char* const kWhereNodeColumnKey = "where node_no = :node_no and sync_cd = :sync_cd and column_name = :column_name";
}

CDOstrelNodeColumn::CDOstrelNodeColumn() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Char>(m_bcaSyncCd, &m_parmSyncCd, szCN_sync_cd, &tagBUF::ind_sync_cd, &tagBUF::sync_cd);
  DefineColumn<K::VarChar>(m_bcaColumnName, &m_parmColumnName, szCN_column_name, &tagBUF::ind_column_name,
                           &tagBUF::column_name);
  DefineColumn<K::Double>(m_bcaDisplayWidth, &m_parmDisplayWidth, szCN_display_width, &tagBUF::ind_display_width,
                          &tagBUF::display_width);
  DefineColumn<K::SmallInt>(m_bcaVisibleInd, &m_parmVisibleInd, szCN_visible_ind, &tagBUF::ind_visible_ind,
                            &tagBUF::visible_ind);
  FinishColumns();
}

void CDOstrelNodeColumn::InitRow(tagBUF* row) {
  CDOstrelNodeSyncTable<TDOstrelNodeColumn>::InitRow(row);
  // A column is shown until the user hides it.
  if (!GetColumns().empty()) SetCol(row->ind_visible_ind, row->visible_ind, int16_t{1});
}

int16_t CDOstrelNodeColumn::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_node_column where node_no = :node_no and sync_cd = :sync_cd");
    case InsertID:
      return BuildInsert(stmt, {&m_parmNodeNo, &m_parmSyncCd, &m_parmColumnName, &m_parmDisplayWidth,
                                &m_parmVisibleInd},
                         OstrelAudit::Server);
    // Both ids write only the width. visible_ind is set by the insert and left alone by updates.
    case UpdateID:
    case UpdateDisplayWidthID:
      return BuildUpdate(stmt, {&m_parmDisplayWidth}, kWhereNodeColumnKey);
    case DeleteID:
      return BuildDelete(stmt, kWhereNodeColumnKey);
    // Removes the node's rows for every sync_cd, while the next case is limited to one.
    case DeleteNodeID:
      return BuildDelete(stmt, "where node_no = :node_no");
    case DeleteNodeSyncID:
      return BuildDelete(stmt, "where node_no = :node_no and sync_cd = :sync_cd");
    default:
      return 0;
  }
}

// Negative numbers stand for no value and are stored as NULL: a width of -1 gives NULL, a width of
// 0 is stored as 0.
void CDOstrelNodeColumn::InitRow(tagBUF* row, int32_t node, const char* sync, const char* name, double width) const {
  if (node < 0)
    SetColNull(row->ind_node_no, row->node_no);
  else
    SetCol(row->ind_node_no, row->node_no, node);
  SetCol(row->ind_sync_cd, row->sync_cd, sync);
  SetCol(row->ind_column_name, row->column_name, name);
  if (width < 0)
    SetColNull(row->ind_display_width, row->display_width);
  else
    SetCol(row->ind_display_width, row->display_width, width);
}

// Runs no statement itself. Returns null when no row could be added.
CDOstrelNodeColumn::tagBUF* CDOstrelNodeColumn::AddColWidth(int32_t node, const char* sync, const char* name,
                                                             double width) {
  tagBUF* row = AddRow();
  if (row) InitRow(row, node, sync, name, width);
  return row;
}

int16_t CDOstrelNodeColumn::UpdateDisplayWidth(int32_t node, const char* sync, const char* name, double width) {
  // The bind row is used for the update and, if needed, the insert, so both statements see the
  // same values.
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  InitRow(b, node, sync, name, width);
  // A missing row is inserted, so the update may find none without a message.
  SetAllowSQLNoDataFound(b, true);
  int64_t count = 0;
  int16_t rc = UpdateRow(count, b, UpdateDisplayWidthID, 0);
  // For a column not stored yet, the update returns SQL_NO_DATA, the insert sets count to 1 and
  // the method returns 0. The count check below covers both routes.
  if (rc == SQL_NO_DATA) {
    rc = UpdateRow(count, b, InsertID, 0);
    if (QVSqlFailed(rc)) return rc;
  } else if (QVSqlFailed(rc)) {
    std::string text = "Error updating display_width " + Identify(b, UpdateDisplayWidthID);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "UpdateDisplayWidth", rc);
    return rc;
  }
  if (count == 1) return 0;
  std::string text = std::string("Updating ") + GetSQLTableName() + " display_width. Expected to update one row for " +
                     Identify(b, UpdateDisplayWidthID) + ". Number of rows updated: " + std::to_string(count);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "UpdateDisplayWidth", rc);
  return -1;
}
