/*
 * Maps the rows of ostrel_node_run, keyed by run_oid, to bound columns and builds the SQL that
 * reads, inserts, updates and deletes them. The constructor ties each column name to its indicator
 * and value field, and SetStmtAttr picks the columns that each statement writes. A row can be
 * inserted complete or with just its key and work file settings, and the update then writes the
 * result flags and item counters. Retrieve loads by run_oid.
 */
#include "tlymrdo/tables/ostrelnoderun.h"

#include "qvcom/base/qvformat.h"

const char* const CDOstrelNodeRun::szCN_run_oid = "run_oid";
const char* const CDOstrelNodeRun::szCN_has_row_dif = "has_row_dif";
const char* const CDOstrelNodeRun::szCN_has_row_same = "has_row_same";
const char* const CDOstrelNodeRun::szCN_item_not_compared = "item_not_compared";
const char* const CDOstrelNodeRun::szCN_item_count = "item_count";
const char* const CDOstrelNodeRun::szCN_item_pending = "item_pending";
const char* const CDOstrelNodeRun::szCN_item_canceled = "item_canceled";
const char* const CDOstrelNodeRun::szCN_item_error = "item_error";
const char* const CDOstrelNodeRun::szCN_item_complete = "item_complete";
const char* const CDOstrelNodeRun::szCN_item_complete_ins_upd_pass = "item_complete_ins_upd_pass";
const char* const CDOstrelNodeRun::szCN_keep_work_file_ind = "keep_work_file_ind";
const char* const CDOstrelNodeRun::szCN_work_folder_path = "work_folder_path";
const char* const CDOstrelNodeRun::szCN_output_file_path = "output_file_path";

CDOstrelNodeRun::CDOstrelNodeRun(CQVTr* tr) : CDOstrelTable(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRunOid, &m_parmRunOid, szCN_run_oid, &tagBUF::ind_run_oid, &tagBUF::run_oid);
  DefineColumn<K::Integer>(m_bcaHasRowDif, &m_parmHasRowDif, szCN_has_row_dif, &tagBUF::ind_has_row_dif,
                           &tagBUF::has_row_dif);
  DefineColumn<K::Integer>(m_bcaHasRowSame, &m_parmHasRowSame, szCN_has_row_same, &tagBUF::ind_has_row_same,
                           &tagBUF::has_row_same);
  DefineColumn<K::Integer>(m_bcaItemNotCompared, &m_parmItemNotCompared, szCN_item_not_compared,
                           &tagBUF::ind_item_not_compared, &tagBUF::item_not_compared);
  DefineColumn<K::Integer>(m_bcaItemCount, &m_parmItemCount, szCN_item_count, &tagBUF::ind_item_count,
                           &tagBUF::item_count);
  DefineColumn<K::Integer>(m_bcaItemPending, &m_parmItemPending, szCN_item_pending, &tagBUF::ind_item_pending,
                           &tagBUF::item_pending);
  DefineColumn<K::Integer>(m_bcaItemCanceled, &m_parmItemCanceled, szCN_item_canceled, &tagBUF::ind_item_canceled,
                           &tagBUF::item_canceled);
  DefineColumn<K::Integer>(m_bcaItemError, &m_parmItemError, szCN_item_error, &tagBUF::ind_item_error,
                           &tagBUF::item_error);
  DefineColumn<K::Integer>(m_bcaItemComplete, &m_parmItemComplete, szCN_item_complete, &tagBUF::ind_item_complete,
                           &tagBUF::item_complete);
  DefineColumn<K::Integer>(m_bcaItemCompleteInsUpdPass, &m_parmItemCompleteInsUpdPass, szCN_item_complete_ins_upd_pass,
                           &tagBUF::ind_item_complete_ins_upd_pass, &tagBUF::item_complete_ins_upd_pass);
  DefineColumn<K::SmallInt>(m_bcaKeepWorkFileInd, &m_parmKeepWorkFileInd, szCN_keep_work_file_ind,
                            &tagBUF::ind_keep_work_file_ind, &tagBUF::keep_work_file_ind);
  // Whether a path is NULL is told by its indicator and not by its text, so code that reads the
  // row should check ind_work_folder_path before work_folder_path. The same goes for the output
  // file path.
  DefineColumn<K::VarChar>(m_bcaWorkFolderPath, &m_parmWorkFolderPath, szCN_work_folder_path,
                           &tagBUF::ind_work_folder_path, &tagBUF::work_folder_path);
  DefineColumn<K::VarChar>(m_bcaOutputFilePath, &m_parmOutputFilePath, szCN_output_file_path,
                           &tagBUF::ind_output_file_path, &tagBUF::output_file_path);
  FinishColumns();
}

void CDOstrelNodeRun::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  // The key alone is enough to name a row, since the select, update and delete below all search by
  // run_oid.
  IdentifyCol(os, "\nrun_oid: ", row->ind_run_oid, row->run_oid, "NULL");
}

// The row parameter has no name because each text depends on the id alone; NULLs in a row do not
// change the SQL.
int16_t CDOstrelNodeRun::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_node_run where run_oid = :run_oid");
    case InsertID:
      return BuildInsert(
          stmt,
          {&m_parmRunOid, &m_parmHasRowDif, &m_parmHasRowSame, &m_parmItemNotCompared, &m_parmItemCount,
           &m_parmItemPending, &m_parmItemCanceled, &m_parmItemError, &m_parmItemComplete,
           &m_parmItemCompleteInsUpdPass, &m_parmKeepWorkFileInd, &m_parmWorkFolderPath, &m_parmOutputFilePath},
          OstrelAudit::ServerAll);
    case InsertWorkID:
      // Leaves out the flags and counters, so they take whatever the table gives to columns not
      // named in an insert. UpdateID can fill them in later under the same run_oid.
      return BuildInsert(stmt, {&m_parmRunOid, &m_parmKeepWorkFileInd, &m_parmWorkFolderPath, &m_parmOutputFilePath},
                         OstrelAudit::ServerAll);
    case DeleteID:
      return BuildDelete(stmt, "where run_oid = :run_oid");
    case UpdateID:
      // The work file indicator and both paths are not in this list: changing them in a loaded row
      // and updating it does not store them. They reach the table only through the two inserts.
      // run_oid serves just to find the row, so a changed key would address another run.
      return BuildUpdate(
          stmt,
          {&m_parmHasRowDif, &m_parmHasRowSame, &m_parmItemNotCompared, &m_parmItemCount, &m_parmItemPending,
           &m_parmItemCanceled, &m_parmItemError, &m_parmItemComplete, &m_parmItemCompleteInsUpdPass},
          "where run_oid = :run_oid");
    default:
      // An id without a case sets no SQL and still returns 0, so the result does not show that a
      // statement was built.
      return 0;
  }
}

int16_t CDOstrelNodeRun::Retrieve(int32_t runOid, uint64_t& count) {
  // The two member pointers tell the base which indicator and value receive runOid before SelectID
  // runs. The same number fills %1!d! in the error text, so a failure for run 42 ends in "run_oid
  // 42".
  return RetrieveByKey(SelectID, &tagBUF::ind_run_oid, &tagBUF::run_oid, runOid, count,
                       "Error retrieving node runs for run_oid %1!d!");
}
