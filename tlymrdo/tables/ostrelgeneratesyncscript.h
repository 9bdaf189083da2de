// ostrel_generate_sync_script: for one ordered pair of result sets, the
// options with which a synchronisation script is generated for the side
// rs_oid against rs_oid_other. The settings service of the comparison engine
// owns the meaning of each code and the defaults of NULL values.
#pragma once

#include "tlymrdo/base/ostreltable.h"

// Describes one row of script options and numbers the statements that work on it. The table class
// below inherits from this class and also hands it to the CDOstrelTable template, so the buffer
// type and the ids have one definition for both. The constructor binds the buffer's fields to
// columns, and the statement ids select the SQL that SetStmtAttr builds.
class TDOstrelGenerateSyncScript {
 public:
  // Every value has an SQLLEN indicator in front of it, which is SQL_NULL_DATA when the column is
  // NULL. Test the indicator before using the value.
  struct tagOstrelResultsetXRef {
    tagRowCtrl ctrl;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
    // The prefix and the suffix mean different things: ind_gen_delete_ind is the NULL indicator,
    // and gen_delete_ind is the option's value.
    SQLLEN ind_gen_delete_ind;
    int16_t gen_delete_ind;
    SQLLEN ind_gen_insert_ind;
    int16_t gen_insert_ind;
    SQLLEN ind_gen_update_ind;
    int16_t gen_update_ind;
    SQLLEN ind_rows_per_insert_stmt;
    int32_t rows_per_insert_stmt;
    SQLLEN ind_encoding_cd;
    // Room for eight bytes and the terminating zero, as in the other code fields.
    char encoding_cd[9];
    SQLLEN ind_endl_cd;
    char endl_cd[9];
    SQLLEN ind_one_line_per_stmt_ind;
    int16_t one_line_per_stmt_ind;
    SQLLEN ind_stmtsep_cd;
    char stmtsep_cd[9];
    SQLLEN ind_comment_style_cd;
    char comment_style_cd[9];
    SQLLEN ind_dtmliteral_cd;
    char dtmliteral_cd[9];
    SQLLEN ind_rtrim_insig_zero_ind;
    int16_t rtrim_insig_zero_ind;
    SQLLEN ind_rtrimspace_cd;
    char rtrimspace_cd[9];
    SQLLEN ind_nillisnull_cd;
    char nillisnull_cd[9];
    SQLLEN ind_zeroisnull_cd;
    char zeroisnull_cd[9];
    SQLLEN ind_insertnulls_cd;
    char insertnulls_cd[9];
    SQLLEN ind_schem_prefix_ind;
    int16_t schem_prefix_ind;
    SQLLEN ind_quoteident_cd;
    char quoteident_cd[9];
    SQLLEN ind_identcase_cd;
    char identcase_cd[9];
    SQLLEN ind_fk_constraint_cd;
    char fk_constraint_cd[9];
    SQLLEN ind_upd_wcl_key_cd;
    char upd_wcl_key_cd[9];
    SQLLEN ind_tran_ind;
    int16_t tran_ind;
    SQLLEN ind_commit_interval;
    int32_t commit_interval;
    SQLLEN ind_keep_work_file_ind;
    int16_t keep_work_file_ind;
    SQLLEN ind_work_folder_path;
    // Holds 520 bytes and the terminating zero. In a multi-byte encoding that can be fewer than
    // 520 characters.
    char work_folder_path[521];
    SQLLEN ind_output_file_path;
    char output_file_path[521];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelResultsetXRef;

  // Rows are never deleted through this class: 4 builds nothing.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    UpdateID = 3,
    DeleteID = 4,
    // One more than the highest id, so that an array of this size can be indexed by id. It has to
    // grow with any id added.
    STMT_COUNT = 5,
    // These aliases give the row operations the same names in each table class, whatever the
    // numbers are: an update of a row is 3 here.
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelGenerateSyncScript : public TDOstrelGenerateSyncScript,
                                   public CDOstrelTable<TDOstrelGenerateSyncScript> {
 public:
  // The names are pointers to literals, set at compile time, so they can be used even while other
  // static objects are being constructed.
  static const char* const TABLE_NAME;
  static const char* const szCN_rs_oid;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_gen_delete_ind;
  static const char* const szCN_gen_insert_ind;
  static const char* const szCN_gen_update_ind;
  static const char* const szCN_rows_per_insert_stmt;
  static const char* const szCN_encoding_cd;
  static const char* const szCN_endl_cd;
  static const char* const szCN_one_line_per_stmt_ind;
  static const char* const szCN_stmtsep_cd;
  static const char* const szCN_comment_style_cd;
  static const char* const szCN_dtmliteral_cd;
  static const char* const szCN_rtrim_insig_zero_ind;
  static const char* const szCN_rtrimspace_cd;
  static const char* const szCN_nillisnull_cd;
  static const char* const szCN_zeroisnull_cd;
  static const char* const szCN_insertnulls_cd;
  static const char* const szCN_schem_prefix_ind;
  static const char* const szCN_quoteident_cd;
  static const char* const szCN_identcase_cd;
  static const char* const szCN_fk_constraint_cd;
  static const char* const szCN_upd_wcl_key_cd;
  static const char* const szCN_tran_ind;
  static const char* const szCN_commit_interval;
  static const char* const szCN_keep_work_file_ind;
  static const char* const szCN_work_folder_path;
  static const char* const szCN_output_file_path;

  // Being explicit, it keeps a CQVTr pointer from turning into a table object unnoticed.
  explicit CDOstrelGenerateSyncScript(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return TABLE_NAME; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The row of one ordered pair: 100 when it has none.
  int16_t Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count, bool& canceled);
  // For callers that do not need to know about cancelling. The flag is dropped, so use the longer
  // form where a cancelled query must be told from other results.
  int16_t Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count) {
    bool canceled = false;
    return Retrieve(rsOid, rsOidOther, count, canceled);
  }

  // One binding and, on the next line, one parameter for each column. The constructor passes them
  // to DefineColumn, and the insert and update lists refer to the parameters by address.
  tagBoundColAttr m_bcaRsOid, m_bcaRsOidOther, m_bcaGenDeleteInd, m_bcaGenInsertInd, m_bcaGenUpdateInd, m_bcaRowsPerInsertStmt, m_bcaEncodingCd, m_bcaEndlCd, m_bcaOneLinePerStmtInd, m_bcaStmtsepCd, m_bcaCommentStyleCd, m_bcaDtmliteralCd, m_bcaRtrimInsigZeroInd, m_bcaRtrimspaceCd, m_bcaNillisnullCd, m_bcaZeroisnullCd, m_bcaInsertnullsCd, m_bcaSchemPrefixInd, m_bcaQuoteidentCd, m_bcaIdentcaseCd, m_bcaFkConstraintCd, m_bcaUpdWclKeyCd, m_bcaTranInd, m_bcaCommitInterval, m_bcaKeepWorkFileInd, m_bcaWorkFolderPath, m_bcaOutputFilePath;
  NAMEDPARMATTR m_parmRsOid, m_parmRsOidOther, m_parmGenDeleteInd, m_parmGenInsertInd, m_parmGenUpdateInd, m_parmRowsPerInsertStmt, m_parmEncodingCd, m_parmEndlCd, m_parmOneLinePerStmtInd, m_parmStmtsepCd, m_parmCommentStyleCd, m_parmDtmliteralCd, m_parmRtrimInsigZeroInd, m_parmRtrimspaceCd, m_parmNillisnullCd, m_parmZeroisnullCd, m_parmInsertnullsCd, m_parmSchemPrefixInd, m_parmQuoteidentCd, m_parmIdentcaseCd, m_parmFkConstraintCd, m_parmUpdWclKeyCd, m_parmTranInd, m_parmCommitInterval, m_parmKeepWorkFileInd, m_parmWorkFolderPath, m_parmOutputFilePath;
};
