/*
 * Loads and stores the script options of one ordered pair of result sets in
 * ostrel_generate_sync_script. The constructor ties every column to its place in the row buffer,
 * and SetStmtAttr builds the select, insert and update from those definitions. Retrieve puts the
 * pair into the bind row, runs the select and fetches what it finds. The option values pass
 * through as they are: nothing here checks a code or replaces a NULL by a default.
 */
#include "tlymrdo/tables/ostrelgeneratesyncscript.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <string>

const char* const CDOstrelGenerateSyncScript::TABLE_NAME = "ostrel_generate_sync_script";
// The SQL text below repeats the key names as the markers :rs_oid and :rs_oid_other, so a change
// to either name has to be made there too.
const char* const CDOstrelGenerateSyncScript::szCN_rs_oid = "rs_oid";
const char* const CDOstrelGenerateSyncScript::szCN_rs_oid_other = "rs_oid_other";
const char* const CDOstrelGenerateSyncScript::szCN_gen_delete_ind = "gen_delete_ind";
const char* const CDOstrelGenerateSyncScript::szCN_gen_insert_ind = "gen_insert_ind";
const char* const CDOstrelGenerateSyncScript::szCN_gen_update_ind = "gen_update_ind";
const char* const CDOstrelGenerateSyncScript::szCN_rows_per_insert_stmt = "rows_per_insert_stmt";
const char* const CDOstrelGenerateSyncScript::szCN_encoding_cd = "encoding_cd";
const char* const CDOstrelGenerateSyncScript::szCN_endl_cd = "endl_cd";
const char* const CDOstrelGenerateSyncScript::szCN_one_line_per_stmt_ind = "one_line_per_stmt_ind";
const char* const CDOstrelGenerateSyncScript::szCN_stmtsep_cd = "stmtsep_cd";
const char* const CDOstrelGenerateSyncScript::szCN_comment_style_cd = "comment_style_cd";
const char* const CDOstrelGenerateSyncScript::szCN_dtmliteral_cd = "dtmliteral_cd";
const char* const CDOstrelGenerateSyncScript::szCN_rtrim_insig_zero_ind = "rtrim_insig_zero_ind";
const char* const CDOstrelGenerateSyncScript::szCN_rtrimspace_cd = "rtrimspace_cd";
const char* const CDOstrelGenerateSyncScript::szCN_nillisnull_cd = "nillisnull_cd";
const char* const CDOstrelGenerateSyncScript::szCN_zeroisnull_cd = "zeroisnull_cd";
const char* const CDOstrelGenerateSyncScript::szCN_insertnulls_cd = "insertnulls_cd";
const char* const CDOstrelGenerateSyncScript::szCN_schem_prefix_ind = "schem_prefix_ind";
const char* const CDOstrelGenerateSyncScript::szCN_quoteident_cd = "quoteident_cd";
const char* const CDOstrelGenerateSyncScript::szCN_identcase_cd = "identcase_cd";
const char* const CDOstrelGenerateSyncScript::szCN_fk_constraint_cd = "fk_constraint_cd";
const char* const CDOstrelGenerateSyncScript::szCN_upd_wcl_key_cd = "upd_wcl_key_cd";
const char* const CDOstrelGenerateSyncScript::szCN_tran_ind = "tran_ind";
const char* const CDOstrelGenerateSyncScript::szCN_commit_interval = "commit_interval";
const char* const CDOstrelGenerateSyncScript::szCN_keep_work_file_ind = "keep_work_file_ind";
const char* const CDOstrelGenerateSyncScript::szCN_work_folder_path = "work_folder_path";
const char* const CDOstrelGenerateSyncScript::szCN_output_file_path = "output_file_path";

// Each DefineColumn call joins a column's result binding, its parameter, its name, its indicator
// and its value field. A new option therefore needs the two fields in the buffer, a name, the two
// attribute members, a call here and a place in both the insert and the update list.
CDOstrelGenerateSyncScript::CDOstrelGenerateSyncScript(CQVTr* tr) {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRsOid, &m_parmRsOid, szCN_rs_oid, &tagBUF::ind_rs_oid, &tagBUF::rs_oid);
  DefineColumn<K::Integer>(m_bcaRsOidOther, &m_parmRsOidOther, szCN_rs_oid_other, &tagBUF::ind_rs_oid_other, &tagBUF::rs_oid_other);
  // The kind has to fit the C type of the field: SmallInt goes with int16_t and Integer with
  // int32_t. A kind wider than its field would let a fetch write over the member that follows.
  DefineColumn<K::SmallInt>(m_bcaGenDeleteInd, &m_parmGenDeleteInd, szCN_gen_delete_ind, &tagBUF::ind_gen_delete_ind, &tagBUF::gen_delete_ind);
  DefineColumn<K::SmallInt>(m_bcaGenInsertInd, &m_parmGenInsertInd, szCN_gen_insert_ind, &tagBUF::ind_gen_insert_ind, &tagBUF::gen_insert_ind);
  DefineColumn<K::SmallInt>(m_bcaGenUpdateInd, &m_parmGenUpdateInd, szCN_gen_update_ind, &tagBUF::ind_gen_update_ind, &tagBUF::gen_update_ind);
  DefineColumn<K::Integer>(m_bcaRowsPerInsertStmt, &m_parmRowsPerInsertStmt, szCN_rows_per_insert_stmt, &tagBUF::ind_rows_per_insert_stmt, &tagBUF::rows_per_insert_stmt);
  // The code columns are fixed-length Char, while the two paths at the end are VarChar.
  DefineColumn<K::Char>(m_bcaEncodingCd, &m_parmEncodingCd, szCN_encoding_cd, &tagBUF::ind_encoding_cd, &tagBUF::encoding_cd);
  DefineColumn<K::Char>(m_bcaEndlCd, &m_parmEndlCd, szCN_endl_cd, &tagBUF::ind_endl_cd, &tagBUF::endl_cd);
  DefineColumn<K::SmallInt>(m_bcaOneLinePerStmtInd, &m_parmOneLinePerStmtInd, szCN_one_line_per_stmt_ind, &tagBUF::ind_one_line_per_stmt_ind, &tagBUF::one_line_per_stmt_ind);
  DefineColumn<K::Char>(m_bcaStmtsepCd, &m_parmStmtsepCd, szCN_stmtsep_cd, &tagBUF::ind_stmtsep_cd, &tagBUF::stmtsep_cd);
  DefineColumn<K::Char>(m_bcaCommentStyleCd, &m_parmCommentStyleCd, szCN_comment_style_cd, &tagBUF::ind_comment_style_cd, &tagBUF::comment_style_cd);
  DefineColumn<K::Char>(m_bcaDtmliteralCd, &m_parmDtmliteralCd, szCN_dtmliteral_cd, &tagBUF::ind_dtmliteral_cd, &tagBUF::dtmliteral_cd);
  DefineColumn<K::SmallInt>(m_bcaRtrimInsigZeroInd, &m_parmRtrimInsigZeroInd, szCN_rtrim_insig_zero_ind, &tagBUF::ind_rtrim_insig_zero_ind, &tagBUF::rtrim_insig_zero_ind);
  DefineColumn<K::Char>(m_bcaRtrimspaceCd, &m_parmRtrimspaceCd, szCN_rtrimspace_cd, &tagBUF::ind_rtrimspace_cd, &tagBUF::rtrimspace_cd);
  DefineColumn<K::Char>(m_bcaNillisnullCd, &m_parmNillisnullCd, szCN_nillisnull_cd, &tagBUF::ind_nillisnull_cd, &tagBUF::nillisnull_cd);
  DefineColumn<K::Char>(m_bcaZeroisnullCd, &m_parmZeroisnullCd, szCN_zeroisnull_cd, &tagBUF::ind_zeroisnull_cd, &tagBUF::zeroisnull_cd);
  DefineColumn<K::Char>(m_bcaInsertnullsCd, &m_parmInsertnullsCd, szCN_insertnulls_cd, &tagBUF::ind_insertnulls_cd, &tagBUF::insertnulls_cd);
  DefineColumn<K::SmallInt>(m_bcaSchemPrefixInd, &m_parmSchemPrefixInd, szCN_schem_prefix_ind, &tagBUF::ind_schem_prefix_ind, &tagBUF::schem_prefix_ind);
  DefineColumn<K::Char>(m_bcaQuoteidentCd, &m_parmQuoteidentCd, szCN_quoteident_cd, &tagBUF::ind_quoteident_cd, &tagBUF::quoteident_cd);
  DefineColumn<K::Char>(m_bcaIdentcaseCd, &m_parmIdentcaseCd, szCN_identcase_cd, &tagBUF::ind_identcase_cd, &tagBUF::identcase_cd);
  DefineColumn<K::Char>(m_bcaFkConstraintCd, &m_parmFkConstraintCd, szCN_fk_constraint_cd, &tagBUF::ind_fk_constraint_cd, &tagBUF::fk_constraint_cd);
  DefineColumn<K::Char>(m_bcaUpdWclKeyCd, &m_parmUpdWclKeyCd, szCN_upd_wcl_key_cd, &tagBUF::ind_upd_wcl_key_cd, &tagBUF::upd_wcl_key_cd);
  DefineColumn<K::SmallInt>(m_bcaTranInd, &m_parmTranInd, szCN_tran_ind, &tagBUF::ind_tran_ind, &tagBUF::tran_ind);
  DefineColumn<K::Integer>(m_bcaCommitInterval, &m_parmCommitInterval, szCN_commit_interval, &tagBUF::ind_commit_interval, &tagBUF::commit_interval);
  DefineColumn<K::SmallInt>(m_bcaKeepWorkFileInd, &m_parmKeepWorkFileInd, szCN_keep_work_file_ind, &tagBUF::ind_keep_work_file_ind, &tagBUF::keep_work_file_ind);
  DefineColumn<K::VarChar>(m_bcaWorkFolderPath, &m_parmWorkFolderPath, szCN_work_folder_path, &tagBUF::ind_work_folder_path, &tagBUF::work_folder_path);
  DefineColumn<K::VarChar>(m_bcaOutputFilePath, &m_parmOutputFilePath, szCN_output_file_path, &tagBUF::ind_output_file_path, &tagBUF::output_file_path);
  // Comes after the last DefineColumn, and the transaction object is attached after that, when the
  // list of columns is complete.
  FinishColumns(NoInsDtmParm);
  // With the default nullptr no transaction object is attached here, and this is left to the
  // caller.
  if (tr) SetTransObject(tr);
}

// Names a row in messages by its key pair alone. The options and the paths do not appear.
void CDOstrelGenerateSyncScript::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrs_oid: ", row->ind_rs_oid, row->rs_oid);
  IdentifyCol(os, ", rs_oid_other: ", row->ind_rs_oid_other, row->rs_oid_other);
}

// Builds the SQL for one statement id. An id without a case of its own returns 0 and leaves stmt
// untouched, so 0 alone does not prove that there is a statement to run.
int16_t CDOstrelGenerateSyncScript::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      // Both keys are needed to find one row: (10, 20) and (20, 10) are separate rows, each with
      // its own options.
      return BuildSelectAll(stmt,
                            "from ostrel_generate_sync_script where rs_oid = :rs_oid and rs_oid_other = :rs_oid_other");
    case InsertID:
      // Lists all 27 columns defined in the constructor, the two keys included. A column left out
      // here would not get its buffered value on insert.
      return BuildInsert(stmt, {&m_parmRsOid, &m_parmRsOidOther, &m_parmGenDeleteInd, &m_parmGenInsertInd, &m_parmGenUpdateInd, &m_parmRowsPerInsertStmt, &m_parmEncodingCd, &m_parmEndlCd, &m_parmOneLinePerStmtInd, &m_parmStmtsepCd, &m_parmCommentStyleCd, &m_parmDtmliteralCd, &m_parmRtrimInsigZeroInd, &m_parmRtrimspaceCd, &m_parmNillisnullCd, &m_parmZeroisnullCd, &m_parmInsertnullsCd, &m_parmSchemPrefixInd, &m_parmQuoteidentCd, &m_parmIdentcaseCd, &m_parmFkConstraintCd, &m_parmUpdWclKeyCd, &m_parmTranInd, &m_parmCommitInterval, &m_parmKeepWorkFileInd, &m_parmWorkFolderPath, &m_parmOutputFilePath},
                         OstrelAudit::Server);
    // Sets the 25 options but not the two keys, which serve only to find the row. Changing rs_oid
    // in a buffered row therefore does not move it to another pair, as the where clause would look
    // for the new value.
    case UpdateID:
      // A changed row is written whole: every option is set again.
      return BuildUpdate(stmt, {&m_parmGenDeleteInd, &m_parmGenInsertInd, &m_parmGenUpdateInd, &m_parmRowsPerInsertStmt, &m_parmEncodingCd, &m_parmEndlCd, &m_parmOneLinePerStmtInd, &m_parmStmtsepCd, &m_parmCommentStyleCd, &m_parmDtmliteralCd, &m_parmRtrimInsigZeroInd, &m_parmRtrimspaceCd, &m_parmNillisnullCd, &m_parmZeroisnullCd, &m_parmInsertnullsCd, &m_parmSchemPrefixInd, &m_parmQuoteidentCd, &m_parmIdentcaseCd, &m_parmFkConstraintCd, &m_parmUpdWclKeyCd, &m_parmTranInd, &m_parmCommitInterval, &m_parmKeepWorkFileInd, &m_parmWorkFolderPath, &m_parmOutputFilePath},
                         "where rs_oid = :rs_oid and rs_oid_other = :rs_oid_other");
    default:
      return 0;
  }
}

// Returns -1 if there is no bind row, the code from Execute if the query was cancelled or failed,
// and otherwise the code from FetchAll.
int16_t CDOstrelGenerateSyncScript::Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count, bool& canceled) {
  // Both outputs are set before the first return, so the caller never reads an old count or flag,
  // even after -1.
  count = 0;
  canceled = false;
  // Drops the rows of an earlier call first, so that a failure cannot leave another pair's options
  // looking like the answer.
  ResetRows();
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  // The bind row supplies the values of :rs_oid and :rs_oid_other, so both must be set before
  // Execute.
  SetCol(b->ind_rs_oid, b->rs_oid, rsOid);
  SetCol(b->ind_rs_oid_other, b->rs_oid_other, rsOidOther);
  int16_t rc = Execute(SelectID, nullptr, canceled);
  // A cancelled query returns here without an error report. The caller tells it from a failure by
  // the flag, not by the code.
  if (canceled) return rc;
  if (QVSqlFailed(rc)) {
    ResetRows();
    // The message carries the pair asked for: for 10 and 20 it has rs_oid: 10 and rs_oid_other: 20
    // on separate lines.
    ostreltable::ReportRetrieveError(
        GetSQLTableName(), "\n\nrs_oid: " + std::to_string(rsOid) + "\nrs_oid_other: " + std::to_string(rsOidOther),
        rc);
    return rc;
  }
  // At most one row per pair: more are kept and logged.
  return FetchAll(count, canceled, 0x2, nullptr);
}
