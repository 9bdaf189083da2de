/*
 * Describes the table ostrel_cmp_tree_attr to the table base class and reads its rows by node. The
 * constructor ties each column and its named parameter to a field of the row buffer, and
 * SetStmtAttr builds the SQL for a statement id from those definitions. Retrieve puts the key into
 * the bind row and then runs the select that refers to it.
 */
#include "tlymrdo/tables/ostrelcmptreeattr.h"

const char* const CDOstrelCmpTreeAttr::szCN_node_no = "node_no";
const char* const CDOstrelCmpTreeAttr::szCN_keep_cmp_obj_cd = "keep_cmp_obj_cd";
const char* const CDOstrelCmpTreeAttr::szCN_max_thread_count = "max_thread_count";
const char* const CDOstrelCmpTreeAttr::szCN_row_filter_mask = "row_filter_mask";
const char* const CDOstrelCmpTreeAttr::szCN_row_filter_mask_sync = "row_filter_mask_sync";

CDOstrelCmpTreeAttr::CDOstrelCmpTreeAttr() {
  using K = OstrelColKind;
  // Each call pairs a column's null indicator with its value field, so the two member pointers
  // must belong to the same column and the kind must fit the field's type.
  DefineColumn<K::Integer>(m_bcaNodeNo, &m_parmNodeNo, szCN_node_no, &tagBUF::ind_node_no, &tagBUF::node_no);
  DefineColumn<K::Char>(m_bcaKeepCmpObjCd, &m_parmKeepCmpObjCd, szCN_keep_cmp_obj_cd, &tagBUF::ind_keep_cmp_obj_cd,
                        &tagBUF::keep_cmp_obj_cd);
  DefineColumn<K::SmallInt>(m_bcaMaxThreadCount, &m_parmMaxThreadCount, szCN_max_thread_count,
                            &tagBUF::ind_max_thread_count, &tagBUF::max_thread_count);
  DefineColumn<K::Char>(m_bcaRowFilterMask, &m_parmRowFilterMask, szCN_row_filter_mask, &tagBUF::ind_row_filter_mask,
                        &tagBUF::row_filter_mask);
  DefineColumn<K::Char>(m_bcaRowFilterMaskSync, &m_parmRowFilterMaskSync, szCN_row_filter_mask_sync,
                        &tagBUF::ind_row_filter_mask_sync, &tagBUF::row_filter_mask_sync);
  // Called once all five columns are defined; a new column belongs above this line.
  FinishColumns();
}

void CDOstrelCmpTreeAttr::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nnode_no: ", row->ind_node_no, row->node_no);
}

int16_t CDOstrelCmpTreeAttr::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  // Shared by the updates and the delete, so each of them addresses a row by node_no alone.
  static const char* const kWhere = "where node_no = :node_no";
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from\nostrel_cmp_tree_attr\nwhere\nnode_no = :node_no");
    case InsertID:
      return BuildInsert(stmt, {&m_parmNodeNo, &m_parmKeepCmpObjCd, &m_parmMaxThreadCount, &m_parmRowFilterMask,
                                &m_parmRowFilterMaskSync},
                         OstrelAudit::Server);
    // node_no is left out of the assigned columns and serves only to find the row, so an update
    // cannot move attributes to another node.
    case UpdateID:
      return BuildUpdate(
          stmt, {&m_parmKeepCmpObjCd, &m_parmMaxThreadCount, &m_parmRowFilterMask, &m_parmRowFilterMaskSync}, kWhere);
    // This and the next three ids write a single attribute, so the other attributes of the row are
    // not overwritten with what the buffer happens to hold.
    case UpdateKeepCmpObjCdID:
      return BuildUpdate(stmt, {&m_parmKeepCmpObjCd}, kWhere);
    case UpdateMaxThreadCountID:
      return BuildUpdate(stmt, {&m_parmMaxThreadCount}, kWhere);
    case UpdateRowFilterMaskID:
      return BuildUpdate(stmt, {&m_parmRowFilterMask}, kWhere);
    case UpdateRowFilterMaskSyncID:
      return BuildUpdate(stmt, {&m_parmRowFilterMaskSync}, kWhere);
    case DeleteID:
      return BuildDelete(stmt, kWhere);
    default:
      return 0;
  }
}

int16_t CDOstrelCmpTreeAttr::Retrieve(int32_t nodeNo, uint64_t& count, bool& canceled) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // The key must be in the bind row before the select runs, because :node_no was defined on this
  // field.
  SetCol(b->ind_node_no, b->node_no, nodeNo);
  // The rows are not reset again after a failure here.
  return RetrieveRows(
      SelectID, count, canceled, [nodeNo] { return " rows for\nnode_no: " + std::to_string(nodeNo); }, false);
}
