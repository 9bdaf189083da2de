/*
 * Binds the columns of ostrel_comparison_run_side to tagBUF and builds the select, insert, update
 * and delete statements for it. A side row can be written in one go through InsertID, or created
 * with its key through InsertKeyID and completed later through UpdateID, whose where clause needs
 * the same five key values that the insert stored. Loading and deleting work on a whole run, since
 * both compare run_oid alone. Retrieve passes the run id to the inherited RetrieveByKey along with
 * SelectID.
 */
#include "tlymrdo/tables/ostrelcomparisonrunside.h"

#include "qvcom/base/qvformat.h"

// Each constant is initialised from a literal without running any code, so a table object
// constructed during static initialisation can already rely on it. The markers in SetStmtAttr,
// such as :run_oid, repeat the key names by hand and have to change with them.
const char* const CDOstrelComparisonRunSide::szCN_run_oid = "run_oid";
const char* const CDOstrelComparisonRunSide::szCN_cmp_type_cd = "cmp_type_cd";
const char* const CDOstrelComparisonRunSide::szCN_cmprsn_oid = "cmprsn_oid";
const char* const CDOstrelComparisonRunSide::szCN_rs_oid = "rs_oid";
const char* const CDOstrelComparisonRunSide::szCN_rs_oid_other = "rs_oid_other";
const char* const CDOstrelComparisonRunSide::szCN_row_count_new = "row_count_new";
const char* const CDOstrelComparisonRunSide::szCN_row_count_side = "row_count_side";
const char* const CDOstrelComparisonRunSide::szCN_row_count_del = "row_count_del";
const char* const CDOstrelComparisonRunSide::szCN_row_count_ins = "row_count_ins";
const char* const CDOstrelComparisonRunSide::szCN_row_count_upd = "row_count_upd";
const char* const CDOstrelComparisonRunSide::szCN_row_count_upd_error_del = "row_count_upd_error_del";
const char* const CDOstrelComparisonRunSide::szCN_row_count_upd_error_ins = "row_count_upd_error_ins";
const char* const CDOstrelComparisonRunSide::szCN_row_count_upd_error_upd = "row_count_upd_error_upd";
const char* const CDOstrelComparisonRunSide::szCN_row_count_updates_error = "row_count_updates_error";
const char* const CDOstrelComparisonRunSide::szCN_row_count_gen_del = "row_count_gen_del";
const char* const CDOstrelComparisonRunSide::szCN_row_count_gen_ins = "row_count_gen_ins";
const char* const CDOstrelComparisonRunSide::szCN_row_count_gen_upd = "row_count_gen_upd";
const char* const CDOstrelComparisonRunSide::szCN_col_count_new = "col_count_new";
const char* const CDOstrelComparisonRunSide::szCN_col_count_side = "col_count_side";
const char* const CDOstrelComparisonRunSide::szCN_col_count_ignore = "col_count_ignore";
const char* const CDOstrelComparisonRunSide::szCN_col_count_exclude = "col_count_exclude";
const char* const CDOstrelComparisonRunSide::szCN_gen_output_file_del = "gen_output_file_del";
const char* const CDOstrelComparisonRunSide::szCN_gen_output_file_ins = "gen_output_file_ins";
const char* const CDOstrelComparisonRunSide::szCN_gen_output_file_upd = "gen_output_file_upd";
const char* const CDOstrelComparisonRunSide::szCN_gen_output_file_all = "gen_output_file_all";

// Takes no CQVTr, so the base class is default constructed. Member pointers, not byte offsets, say
// where a value and its indicator live, which lets the compiler check that both belong to tagBUF.
CDOstrelComparisonRunSide::CDOstrelComparisonRunSide() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRunOid, &m_parmRunOid, szCN_run_oid, &tagBUF::ind_run_oid, &tagBUF::run_oid);
  DefineColumn<K::Char>(m_bcaCmpTypeCd, &m_parmCmpTypeCd, szCN_cmp_type_cd, &tagBUF::ind_cmp_type_cd,
                        &tagBUF::cmp_type_cd);
  DefineColumn<K::Integer>(m_bcaCmprsnOid, &m_parmCmprsnOid, szCN_cmprsn_oid, &tagBUF::ind_cmprsn_oid,
                           &tagBUF::cmprsn_oid);
  // The two result set ids form an ordered pair. With result sets 10 and 20, one side's row is
  // (10, 20) and the other's is (20, 10); swapping these two bindings would make each side address
  // the other's row.
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Integer>(m_bcaRsOidOther, &m_parmRsOidOther, szCN_rs_oid_other, &tagBUF::ind_rs_oid_other,
                           &tagBUF::rs_oid_other);
  DefineColumn<K::Integer>(m_bcaRowCountNew, &m_parmRowCountNew, szCN_row_count_new, &tagBUF::ind_row_count_new,
                           &tagBUF::row_count_new);
  DefineColumn<K::Integer>(m_bcaRowCountSide, &m_parmRowCountSide, szCN_row_count_side, &tagBUF::ind_row_count_side,
                           &tagBUF::row_count_side);
  DefineColumn<K::Integer>(m_bcaRowCountDel, &m_parmRowCountDel, szCN_row_count_del, &tagBUF::ind_row_count_del,
                           &tagBUF::row_count_del);
  DefineColumn<K::Integer>(m_bcaRowCountIns, &m_parmRowCountIns, szCN_row_count_ins, &tagBUF::ind_row_count_ins,
                           &tagBUF::row_count_ins);
  DefineColumn<K::Integer>(m_bcaRowCountUpd, &m_parmRowCountUpd, szCN_row_count_upd, &tagBUF::ind_row_count_upd,
                           &tagBUF::row_count_upd);
  // The error columns differ by a few letters and share the type int32_t, so a mixed-up member
  // pointer compiles without complaint. Check that name, attribute, indicator and value agree when
  // editing these calls.
  DefineColumn<K::Integer>(m_bcaRowCountUpdErrorDel, &m_parmRowCountUpdErrorDel, szCN_row_count_upd_error_del,
                           &tagBUF::ind_row_count_upd_error_del, &tagBUF::row_count_upd_error_del);
  DefineColumn<K::Integer>(m_bcaRowCountUpdErrorIns, &m_parmRowCountUpdErrorIns, szCN_row_count_upd_error_ins,
                           &tagBUF::ind_row_count_upd_error_ins, &tagBUF::row_count_upd_error_ins);
  DefineColumn<K::Integer>(m_bcaRowCountUpdErrorUpd, &m_parmRowCountUpdErrorUpd, szCN_row_count_upd_error_upd,
                           &tagBUF::ind_row_count_upd_error_upd, &tagBUF::row_count_upd_error_upd);
  DefineColumn<K::Integer>(m_bcaRowCountUpdatesError, &m_parmRowCountUpdatesError, szCN_row_count_updates_error,
                           &tagBUF::ind_row_count_updates_error, &tagBUF::row_count_updates_error);
  DefineColumn<K::Integer>(m_bcaRowCountGenDel, &m_parmRowCountGenDel, szCN_row_count_gen_del,
                           &tagBUF::ind_row_count_gen_del, &tagBUF::row_count_gen_del);
  DefineColumn<K::Integer>(m_bcaRowCountGenIns, &m_parmRowCountGenIns, szCN_row_count_gen_ins,
                           &tagBUF::ind_row_count_gen_ins, &tagBUF::row_count_gen_ins);
  DefineColumn<K::Integer>(m_bcaRowCountGenUpd, &m_parmRowCountGenUpd, szCN_row_count_gen_upd,
                           &tagBUF::ind_row_count_gen_upd, &tagBUF::row_count_gen_upd);
  DefineColumn<K::Integer>(m_bcaColCountNew, &m_parmColCountNew, szCN_col_count_new, &tagBUF::ind_col_count_new,
                           &tagBUF::col_count_new);
  DefineColumn<K::Integer>(m_bcaColCountSide, &m_parmColCountSide, szCN_col_count_side, &tagBUF::ind_col_count_side,
                           &tagBUF::col_count_side);
  DefineColumn<K::Integer>(m_bcaColCountIgnore, &m_parmColCountIgnore, szCN_col_count_ignore,
                           &tagBUF::ind_col_count_ignore, &tagBUF::col_count_ignore);
  DefineColumn<K::Integer>(m_bcaColCountExclude, &m_parmColCountExclude, szCN_col_count_exclude,
                           &tagBUF::ind_col_count_exclude, &tagBUF::col_count_exclude);
  // The file names are the VarChar columns of this table, while cmp_type_cd is Char; both kinds
  // are bound to char arrays in tagBUF.
  DefineColumn<K::VarChar>(m_bcaGenOutputFileDel, &m_parmGenOutputFileDel, szCN_gen_output_file_del,
                           &tagBUF::ind_gen_output_file_del, &tagBUF::gen_output_file_del);
  DefineColumn<K::VarChar>(m_bcaGenOutputFileIns, &m_parmGenOutputFileIns, szCN_gen_output_file_ins,
                           &tagBUF::ind_gen_output_file_ins, &tagBUF::gen_output_file_ins);
  DefineColumn<K::VarChar>(m_bcaGenOutputFileUpd, &m_parmGenOutputFileUpd, szCN_gen_output_file_upd,
                           &tagBUF::ind_gen_output_file_upd, &tagBUF::gen_output_file_upd);
  DefineColumn<K::VarChar>(m_bcaGenOutputFileAll, &m_parmGenOutputFileAll, szCN_gen_output_file_all,
                           &tagBUF::ind_gen_output_file_all, &tagBUF::gen_output_file_all);
  // Comes after the last DefineColumn, so a new column belongs above this line.
  FinishColumns();
}

// Writes the whole five-part key, because the item's three ids alone would not tell its two side
// rows apart. The statement id is ignored, and the leading newline puts each row on a line of its
// own.
void CDOstrelComparisonRunSide::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrun_oid: ", row->ind_run_oid, row->run_oid, "NULL");
  IdentifyCol(os, ", cmp_type_cd: ", row->ind_cmp_type_cd, row->cmp_type_cd, "NULL");
  IdentifyCol(os, ", cmprsn_oid: ", row->ind_cmprsn_oid, row->cmprsn_oid, "NULL");
  IdentifyCol(os, ", rs_oid: ", row->ind_rs_oid, row->rs_oid, "NULL");
  IdentifyCol(os, ", rs_oid_other: ", row->ind_rs_oid_other, row->rs_oid_other, "NULL");
}

// Builds the statement for one id and returns the builder's result. The row argument is unused:
// the text depends on the id alone, and values are referred to through the m_parm attributes.
int16_t CDOstrelComparisonRunSide::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    // The tail has no order by, so callers cannot count on the two sides of an item coming next to
    // each other.
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_comparison_run_side where run_oid = :run_oid");
    // Lists all 25 table columns held in tagBUF outside the audit part. A new column has to join
    // this list and, unless it is part of the key, the one under UpdateID; otherwise its value
    // never leaves the buffer.
    case InsertID:
      return BuildInsert(stmt,
                         {&m_parmRunOid,
                          &m_parmCmpTypeCd,
                          &m_parmCmprsnOid,
                          &m_parmRsOid,
                          &m_parmRsOidOther,
                          &m_parmRowCountNew,
                          &m_parmRowCountSide,
                          &m_parmRowCountDel,
                          &m_parmRowCountIns,
                          &m_parmRowCountUpd,
                          &m_parmRowCountUpdErrorDel,
                          &m_parmRowCountUpdErrorIns,
                          &m_parmRowCountUpdErrorUpd,
                          &m_parmRowCountUpdatesError,
                          &m_parmRowCountGenDel,
                          &m_parmRowCountGenIns,
                          &m_parmRowCountGenUpd,
                          &m_parmColCountNew,
                          &m_parmColCountSide,
                          &m_parmColCountIgnore,
                          &m_parmColCountExclude,
                          &m_parmGenOutputFileDel,
                          &m_parmGenOutputFileIns,
                          &m_parmGenOutputFileUpd,
                          &m_parmGenOutputFileAll},
                         OstrelAudit::ServerAll);
    // Leaves the 20 counts and file names out of the statement, so the database gives them their
    // defaults until an UpdateID statement sets them.
    case InsertKeyID:
      return BuildInsert(stmt, {&m_parmRunOid, &m_parmCmpTypeCd, &m_parmCmprsnOid, &m_parmRsOid, &m_parmRsOidOther},
                         OstrelAudit::ServerAll);
    // One execution removes the rows of both sides for every item of the run; the other key fields
    // in the buffer play no part.
    case DeleteID:
      return BuildDelete(stmt, "where run_oid = :run_oid");
    // Sets the 20 non-key columns together, so a caller that changes one count must have the
    // others filled in as well. All five key columns are compared, and in standard SQL a NULL in
    // one of them matches nothing. An item with result set 10 on both sides has the single key
    // pair (10, 10), so a second side's update replaces the values of the first.
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmRowCountNew,         &m_parmRowCountSide,        &m_parmRowCountDel,
                                &m_parmRowCountIns,         &m_parmRowCountUpd,         &m_parmRowCountUpdErrorDel,
                                &m_parmRowCountUpdErrorIns, &m_parmRowCountUpdErrorUpd, &m_parmRowCountUpdatesError,
                                &m_parmRowCountGenDel,      &m_parmRowCountGenIns,      &m_parmRowCountGenUpd,
                                &m_parmColCountNew,         &m_parmColCountSide,        &m_parmColCountIgnore,
                                &m_parmColCountExclude,     &m_parmGenOutputFileDel,    &m_parmGenOutputFileIns,
                                &m_parmGenOutputFileUpd,    &m_parmGenOutputFileAll},
                         "where run_oid = :run_oid and cmp_type_cd = :cmp_type_cd and cmprsn_oid = :cmprsn_oid and "
                         "rs_oid = :rs_oid and rs_oid_other = :rs_oid_other");
    // Ids without a case of their own leave stmt untouched and yield 0.
    default:
      return 0;
  }
}

// The result can hold many rows: a run of three items, each comparing two different result sets,
// gives 6 once both sides of each are stored.
int16_t CDOstrelComparisonRunSide::Retrieve(int32_t runOid, uint64_t& count) {
  // The member pointers tell RetrieveByKey where the key belongs in the row buffer. The %1!d! in
  // the message stands for the same id, so a failure for run 7 ends in run_oid 7.
  return RetrieveByKey(SelectID, &tagBUF::ind_run_oid, &tagBUF::run_oid, runOid, count,
                       "Error retrieving comparison run info for run_oid %1!d!");
}
