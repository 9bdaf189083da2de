// ostrel_resultset_xref: one row per ordered pair of result sets that a
// comparison compares. The row (A, B) holds the synchronisation and
// script-generation settings of side A; when A and B differ the comparison
// also has the mirrored row (B, A) for side B. Most settings are a value and
// an inherit flag (1: taken from the nodes above).
#pragma once

#include "tlymrdo/base/mxqvpropertyval.h"

class TDOstrelResultSetXRef {
 public:
  struct tagOstrelResultsetXRef {
    tagRowCtrl ctrl;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
    SQLLEN ind_cmprsn_oid;
    int32_t cmprsn_oid;
    SQLLEN ind_upd_ind;
    int16_t upd_ind;
    SQLLEN ind_upd_wcl_key_cd;
    char upd_wcl_key_cd[9];
    SQLLEN ind_commit_interval;
    int32_t commit_interval;
    SQLLEN ind_commit_interval_inherit;
    int16_t commit_interval_inherit;
    SQLLEN ind_error_limit;
    int32_t error_limit;
    SQLLEN ind_error_limit_inherit;
    int16_t error_limit_inherit;
    SQLLEN ind_order_by_clause_cd;
    char order_by_clause_cd[9];
    SQLLEN ind_keep_row_limit_new;
    int32_t keep_row_limit_new;
    SQLLEN ind_keep_row_limit_new_inherit;
    int16_t keep_row_limit_new_inherit;
    SQLLEN ind_sync_item_delete_ind;
    int16_t sync_item_delete_ind;
    SQLLEN ind_sync_item_insert_ind;
    int16_t sync_item_insert_ind;
    SQLLEN ind_sync_item_update_ind;
    int16_t sync_item_update_ind;
    SQLLEN ind_sync_item_existing_rows_cd;
    char sync_item_existing_rows_cd[9];
    SQLLEN ind_sync_item_existing_rows_inhrt;
    int16_t sync_item_existing_rows_inhrt;
    SQLLEN ind_sync_item_fk_constraint_cd;
    char sync_item_fk_constraint_cd[9];
    SQLLEN ind_sync_item_fk_constraint_inhrt;
    int16_t sync_item_fk_constraint_inhrt;
    SQLLEN ind_sync_item_identitycol_cd;
    char sync_item_identitycol_cd[9];
    SQLLEN ind_sync_item_identitycol_inherit;
    int16_t sync_item_identitycol_inherit;
    SQLLEN ind_sync_item_pre_script_oid;
    int32_t sync_item_pre_script_oid;
    SQLLEN ind_sync_item_post_script_oid;
    int32_t sync_item_post_script_oid;
    SQLLEN ind_inline_upd_mask_cd;
    char inline_upd_mask_cd[9];
    SQLLEN ind_inline_upd_mask_inherit;
    int16_t inline_upd_mask_inherit;
    SQLLEN ind_gen_max_row_per_insert;
    int32_t gen_max_row_per_insert;
    SQLLEN ind_gen_max_row_per_insert_inherit;
    int16_t gen_max_row_per_insert_inherit;
    SQLLEN ind_max_write_thread_count;
    int16_t max_write_thread_count;
    SQLLEN ind_max_write_thread_count_inherit;
    int16_t max_write_thread_count_inherit;
    SQLLEN ind_sql_char_rtrim_cd;
    char sql_char_rtrim_cd[9];
    SQLLEN ind_upd_sql_char_rtrim_cd;
    char upd_sql_char_rtrim_cd[9];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelResultsetXRef;

  // A changed row is written only through one of 8 to 24 (4 builds nothing).
  enum tagSTMTID : int {
    SelectID = 1,
    SelectGenScriptID = 2,
    InsertID = 3,
    UpdateID = 4,
    DeleteRowID = 5,
    DeletePairID = 6,
    DeleteByRsOidID = 7,
    UpdateUpdIndID = 8,
    UpdateUpdWclKeyCdID = 9,
    UpdateCommitIntervalID = 10,
    UpdateErrorLimitID = 11,
    UpdateSyncItemDeleteIndID = 12,
    UpdateSyncItemInsertIndID = 13,
    UpdateSyncItemUpdateIndID = 14,
    UpdateSyncItemExistingRowsID = 15,
    UpdateSyncItemFkConstraintID = 16,
    UpdateSyncItemIdentitycolID = 17,
    UpdateSyncItemPreScriptOidID = 18,
    UpdateSyncItemPostScriptOidID = 19,
    UpdateInlineUpdMaskID = 20,
    UpdateGenMaxRowPerInsertID = 21,
    UpdateMaxWriteThreadCountID = 22,
    UpdateSqlCharRtrimCdID = 23,
    UpdateUpdSqlCharRtrimCdID = 24,
    STMT_COUNT = 25,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteRowID
  };
};

class CDOstrelResultSetXRef : public TDOstrelResultSetXRef, public MXQVPropertyVal<TDOstrelResultSetXRef> {
 public:
  static const char* const szCN_rs_oid;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_cmprsn_oid;
  static const char* const szCN_upd_ind;
  static const char* const szCN_upd_wcl_key_cd;
  static const char* const szCN_commit_interval;
  static const char* const szCN_commit_interval_inherit;
  static const char* const szCN_error_limit;
  static const char* const szCN_error_limit_inherit;
  static const char* const szCN_order_by_clause_cd;
  static const char* const szCN_keep_row_limit_new;
  static const char* const szCN_keep_row_limit_new_inherit;
  static const char* const szCN_sync_item_delete_ind;
  static const char* const szCN_sync_item_insert_ind;
  static const char* const szCN_sync_item_update_ind;
  static const char* const szCN_sync_item_existing_rows_cd;
  static const char* const szCN_sync_item_existing_rows_inhrt;
  static const char* const szCN_sync_item_fk_constraint_cd;
  static const char* const szCN_sync_item_fk_constraint_inhrt;
  static const char* const szCN_sync_item_identitycol_cd;
  static const char* const szCN_sync_item_identitycol_inherit;
  static const char* const szCN_sync_item_pre_script_oid;
  static const char* const szCN_sync_item_post_script_oid;
  static const char* const szCN_inline_upd_mask_cd;
  static const char* const szCN_inline_upd_mask_inherit;
  static const char* const szCN_gen_max_row_per_insert;
  static const char* const szCN_gen_max_row_per_insert_inherit;
  static const char* const szCN_max_write_thread_count;
  static const char* const szCN_max_write_thread_count_inherit;
  static const char* const szCN_sql_char_rtrim_cd;
  static const char* const szCN_upd_sql_char_rtrim_cd;

  // The comparisons in which the result set :rs_oid takes part, as a where
  // clause of the tables kept per comparison: they are cleaned up through the
  // pairs, so before the pairs go.
  static const char* const WHERE_CMPRSN_OF_RS_OID;

  explicit CDOstrelResultSetXRef(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_resultset_xref"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  void InitRow(tagBUF* row) override;

  // The row of the pair with every column.
  int16_t Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count);
  int16_t Retrieve(int32_t rsOid, int32_t rsOidOther, uint64_t& count, bool& canceled) {
    return Retrieve(SelectID, rsOid, rsOidOther, count, canceled);
  }
  // The row of the pair with the script-generation columns only; the others
  // keep their initial values.
  int16_t RetrieveGenScript(int32_t rsOid, int32_t rsOidOther, uint64_t& count);
  int16_t RetrieveGenScript(int32_t rsOid, int32_t rsOidOther, uint64_t& count, bool& canceled) {
    return Retrieve(SelectGenScriptID, rsOid, rsOidOther, count, canceled);
  }
  // The row of the pair at index 0 and, for two different result sets, the
  // mirrored row at index 1. 100 when either is missing (count says which).
  int16_t RetrieveRows(int32_t rsOid, int32_t rsOidOther, uint64_t& count);
  // Every pair in which the result set stands on either side.
  int16_t Delete(int32_t rsOid);
  // The row of one ordered pair; exactly one row must go.
  int16_t Delete(int32_t rsOid, int32_t rsOidOther, int64_t& count);

  tagBoundColAttr m_bcaRsOid, m_bcaRsOidOther, m_bcaCmprsnOid, m_bcaUpdInd, m_bcaUpdWclKeyCd, m_bcaCommitInterval,
      m_bcaCommitIntervalInherit, m_bcaErrorLimit, m_bcaErrorLimitInherit, m_bcaOrderByClauseCd,
      m_bcaKeepRowLimitNew, m_bcaKeepRowLimitNewInherit, m_bcaSyncItemDeleteInd, m_bcaSyncItemInsertInd,
      m_bcaSyncItemUpdateInd, m_bcaSyncItemExistingRowsCd, m_bcaSyncItemExistingRowsInhrt,
      m_bcaSyncItemFkConstraintCd, m_bcaSyncItemFkConstraintInhrt, m_bcaSyncItemIdentitycolCd,
      m_bcaSyncItemIdentitycolInherit, m_bcaSyncItemPreScriptOid, m_bcaSyncItemPostScriptOid, m_bcaInlineUpdMaskCd,
      m_bcaInlineUpdMaskInherit, m_bcaGenMaxRowPerInsert, m_bcaGenMaxRowPerInsertInherit, m_bcaMaxWriteThreadCount,
      m_bcaMaxWriteThreadCountInherit, m_bcaSqlCharRtrimCd, m_bcaUpdSqlCharRtrimCd;
  NAMEDPARMATTR m_parmRsOid, m_parmRsOidOther, m_parmCmprsnOid, m_parmUpdInd, m_parmUpdWclKeyCd, m_parmCommitInterval,
      m_parmCommitIntervalInherit, m_parmErrorLimit, m_parmErrorLimitInherit, m_parmOrderByClauseCd,
      m_parmKeepRowLimitNew, m_parmKeepRowLimitNewInherit, m_parmSyncItemDeleteInd, m_parmSyncItemInsertInd,
      m_parmSyncItemUpdateInd, m_parmSyncItemExistingRowsCd, m_parmSyncItemExistingRowsInhrt,
      m_parmSyncItemFkConstraintCd, m_parmSyncItemFkConstraintInhrt, m_parmSyncItemIdentitycolCd,
      m_parmSyncItemIdentitycolInherit, m_parmSyncItemPreScriptOid, m_parmSyncItemPostScriptOid,
      m_parmInlineUpdMaskCd, m_parmInlineUpdMaskInherit, m_parmGenMaxRowPerInsert, m_parmGenMaxRowPerInsertInherit,
      m_parmMaxWriteThreadCount, m_parmMaxWriteThreadCountInherit, m_parmSqlCharRtrimCd, m_parmUpdSqlCharRtrimCd;

 protected:
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  // A one-column update of the pair's row.
  int16_t SetUpdateStmtAttr(const NAMEDPARMATTR& parm, CQVSQLStmt& stmt, int id);
  int16_t Retrieve(int id, int32_t rsOid, int32_t rsOidOther, uint64_t& count, bool& canceled);

 private:
  void BindPair(int32_t rsOid, int32_t rsOidOther);
  std::string PairText(int32_t rsOid, int32_t rsOidOther) const;
};
