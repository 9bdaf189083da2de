/*
 * Maps ostrel_node_run_side onto its row buffer and supplies the SQL that reads, inserts, updates
 * and deletes its rows. The constructor ties each column name to a result column, a parameter and
 * a pair of row members. SetStmtAttr builds the statements from those definitions, so they have to
 * exist before a statement is set up. Retrieve passes a run_oid as the key together with SelectID,
 * whose text SetStmtAttr provides.
 */
#include "tlymrdo/tables/ostrelnoderunside.h"

#include "qvcom/base/qvformat.h"

// These pointers are constant-initialised from literals, so even a table object with static
// storage can use them in its constructor, whatever order the source files are initialised in. The
// run_oid name must also match the :run_oid marker in the where clauses below.
const char* const CDOstrelNodeRunSide::szCN_run_oid = "run_oid";
const char* const CDOstrelNodeRunSide::szCN_rs_oid = "rs_oid";
const char* const CDOstrelNodeRunSide::szCN_rs_oid_other = "rs_oid_other";
const char* const CDOstrelNodeRunSide::szCN_has_row_new = "has_row_new";
const char* const CDOstrelNodeRunSide::szCN_has_row_del = "has_row_del";
const char* const CDOstrelNodeRunSide::szCN_has_row_ins = "has_row_ins";
const char* const CDOstrelNodeRunSide::szCN_has_row_upd = "has_row_upd";
const char* const CDOstrelNodeRunSide::szCN_has_row_upd_error_del = "has_row_upd_error_del";
const char* const CDOstrelNodeRunSide::szCN_has_row_upd_error_ins = "has_row_upd_error_ins";
const char* const CDOstrelNodeRunSide::szCN_has_row_upd_error_upd = "has_row_upd_error_upd";
const char* const CDOstrelNodeRunSide::szCN_has_row_updates_error = "has_row_updates_error";
const char* const CDOstrelNodeRunSide::szCN_has_col_new = "has_col_new";
const char* const CDOstrelNodeRunSide::szCN_has_col_ignore = "has_col_ignore";
const char* const CDOstrelNodeRunSide::szCN_has_col_exclude = "has_col_exclude";

// Columns are defined in the order of the row's members, with the Integer kind because each value
// is an int32_t. A new column needs a member pair, a name, a definition here and an entry in the
// insert list.
CDOstrelNodeRunSide::CDOstrelNodeRunSide() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRunOid, &m_parmRunOid, szCN_run_oid, &tagBUF::ind_run_oid, &tagBUF::run_oid);
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Integer>(m_bcaRsOidOther, &m_parmRsOidOther, szCN_rs_oid_other, &tagBUF::ind_rs_oid_other,
                           &tagBUF::rs_oid_other);
  DefineColumn<K::Integer>(m_bcaHasRowNew, &m_parmHasRowNew, szCN_has_row_new, &tagBUF::ind_has_row_new,
                           &tagBUF::has_row_new);
  DefineColumn<K::Integer>(m_bcaHasRowDel, &m_parmHasRowDel, szCN_has_row_del, &tagBUF::ind_has_row_del,
                           &tagBUF::has_row_del);
  DefineColumn<K::Integer>(m_bcaHasRowIns, &m_parmHasRowIns, szCN_has_row_ins, &tagBUF::ind_has_row_ins,
                           &tagBUF::has_row_ins);
  DefineColumn<K::Integer>(m_bcaHasRowUpd, &m_parmHasRowUpd, szCN_has_row_upd, &tagBUF::ind_has_row_upd,
                           &tagBUF::has_row_upd);
  DefineColumn<K::Integer>(m_bcaHasRowUpdErrorDel, &m_parmHasRowUpdErrorDel, szCN_has_row_upd_error_del,
                           &tagBUF::ind_has_row_upd_error_del, &tagBUF::has_row_upd_error_del);
  DefineColumn<K::Integer>(m_bcaHasRowUpdErrorIns, &m_parmHasRowUpdErrorIns, szCN_has_row_upd_error_ins,
                           &tagBUF::ind_has_row_upd_error_ins, &tagBUF::has_row_upd_error_ins);
  DefineColumn<K::Integer>(m_bcaHasRowUpdErrorUpd, &m_parmHasRowUpdErrorUpd, szCN_has_row_upd_error_upd,
                           &tagBUF::ind_has_row_upd_error_upd, &tagBUF::has_row_upd_error_upd);
  DefineColumn<K::Integer>(m_bcaHasRowUpdatesError, &m_parmHasRowUpdatesError, szCN_has_row_updates_error,
                           &tagBUF::ind_has_row_updates_error, &tagBUF::has_row_updates_error);
  DefineColumn<K::Integer>(m_bcaHasColNew, &m_parmHasColNew, szCN_has_col_new, &tagBUF::ind_has_col_new,
                           &tagBUF::has_col_new);
  DefineColumn<K::Integer>(m_bcaHasColIgnore, &m_parmHasColIgnore, szCN_has_col_ignore, &tagBUF::ind_has_col_ignore,
                           &tagBUF::has_col_ignore);
  DefineColumn<K::Integer>(m_bcaHasColExclude, &m_parmHasColExclude, szCN_has_col_exclude, &tagBUF::ind_has_col_exclude,
                           &tagBUF::has_col_exclude);
  // Comes last because it adds the audit columns, which follow has_col_exclude in the row.
  FinishColumns();
}

// All three ids are printed because run_oid alone does not tell the rows of one run apart. An id
// that is NULL shows as the word NULL instead of a leftover number.
void CDOstrelNodeRunSide::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrun_oid: ", row->ind_run_oid, row->run_oid, "NULL");
  IdentifyCol(os, ", rs_oid: ", row->ind_rs_oid, row->rs_oid, "NULL");
  IdentifyCol(os, ", rs_oid_other: ", row->ind_rs_oid_other, row->rs_oid_other, "NULL");
}

int16_t CDOstrelNodeRunSide::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      // Selects by run alone and without an order by, so several rows can come back in no fixed
      // order; tell them apart by rs_oid.
      return BuildSelectAll(stmt, "from ostrel_node_run_side where run_oid = :run_oid");
    case InsertID:
      // The list names the table's own columns; one left out here would not be written, even if
      // the row holds a value for it.
      return BuildInsert(
          stmt,
          {&m_parmRunOid, &m_parmRsOid, &m_parmRsOidOther, &m_parmHasRowNew, &m_parmHasRowDel, &m_parmHasRowIns,
           &m_parmHasRowUpd, &m_parmHasRowUpdErrorDel, &m_parmHasRowUpdErrorIns, &m_parmHasRowUpdErrorUpd,
           &m_parmHasRowUpdatesError, &m_parmHasColNew, &m_parmHasColIgnore, &m_parmHasColExclude},
          OstrelAudit::ServerAll);
    case DeleteID:
      // The key is the run, not the side, so one execution removes all side rows of that run.
      return BuildDelete(stmt, "where run_oid = :run_oid");
    case UpdateID:
      // Only the audit columns: the side rows are written once.
      return BuildUpdate(stmt, {}, "where run_oid = :run_oid");
    default:
      // An id without a case builds no SQL and still returns 0, so a new statement id needs its
      // own case.
      return 0;
  }
}

int16_t CDOstrelNodeRunSide::Retrieve(int32_t runOid, uint64_t& count) {
  // The key is named by pointers to its indicator and value members; %1!d! is the place in the
  // message for the run_oid.
  return RetrieveByKey(SelectID, &tagBUF::ind_run_oid, &tagBUF::run_oid, runOid, count,
                       "Error retrieving node run for run_oid %1!d!");
}
