// ostrel_comparison_run: one row per comparison item run within a run
// (run_oid, cmp_type_cd, cmprsn_oid): its state (PENDING at a tree run's
// start, STARTED, then how it ended), start and end times from the server,
// and its row and column counts (a count of -1 is stored as NULL).
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelComparisonRun {
 public:
  struct tagOstrelNodeRun {
    tagRowCtrl ctrl;
    SQLLEN ind_run_oid;
    int32_t run_oid;
    SQLLEN ind_cmp_type_cd;
    char cmp_type_cd[9];
    SQLLEN ind_cmprsn_oid;
    int32_t cmprsn_oid;
    SQLLEN ind_run_status_cd;
    char run_status_cd[9];
    SQLLEN ind_upd_pass_cd;
    char upd_pass_cd[9];
    SQLLEN ind_run_start_dtm;
    TIMESTAMP_STRUCT run_start_dtm;
    SQLLEN ind_run_end_dtm;
    TIMESTAMP_STRUCT run_end_dtm;
    SQLLEN ind_row_count_dif;
    int32_t row_count_dif;
    SQLLEN ind_row_count_same;
    int32_t row_count_same;
    SQLLEN ind_col_count_dif;
    int32_t col_count_dif;
    SQLLEN ind_col_count_same;
    int32_t col_count_same;
    SQLLEN ind_col_count_key;
    int32_t col_count_key;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeRun;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    InsertPendingID = 3,
    InsertStartID = 4,
    InsertEndID = 5,
    DeleteID = 6,
    DeleteByCmprsnOidID = 7,
    UpdateID = 8,  // builds nothing: writers name 9 or 10
    UpdateStartID = 9,
    UpdateEndID = 10,
    SelectByKeyID = 11,
    STMT_COUNT = 12,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelComparisonRun : public TDOstrelComparisonRun, public CDOstrelTable<TDOstrelComparisonRun> {
 public:
  static const char* const szCN_run_oid;
  static const char* const szCN_cmp_type_cd;
  static const char* const szCN_cmprsn_oid;
  static const char* const szCN_run_status_cd;
  static const char* const szCN_upd_pass_cd;
  static const char* const szCN_run_start_dtm;
  static const char* const szCN_run_end_dtm;
  static const char* const szCN_row_count_dif;
  static const char* const szCN_row_count_same;
  static const char* const szCN_col_count_dif;
  static const char* const szCN_col_count_same;
  static const char* const szCN_col_count_key;

  explicit CDOstrelComparisonRun(CQVTr* tr = nullptr);

  const char* GetSQLTableName() override { return "ostrel_comparison_run"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The item's row of a run, found by its key (negative ids as NULL). A
  // failed select is reported, whatever stopped it; a stop by the worker
  // returns at once without a message.
  int16_t Retrieve(int32_t runOid, const char* cmpTypeCd, int32_t cmprsnOid, uint64_t& count);
  // Deletes every run row of a comparison; a comparison without runs is no
  // failure (0, nothing deleted).
  int16_t DeleteByCmprsnOid(int32_t cmprsnOid, int64_t& deleted);

  tagBoundColAttr m_bcaRunOid, m_bcaCmpTypeCd, m_bcaCmprsnOid, m_bcaRunStatusCd, m_bcaUpdPassCd, m_bcaRunStartDtm,
      m_bcaRunEndDtm, m_bcaRowCountDif, m_bcaRowCountSame, m_bcaColCountDif, m_bcaColCountSame, m_bcaColCountKey;
  NAMEDPARMATTR m_parmRunOid, m_parmCmpTypeCd, m_parmCmprsnOid, m_parmRunStatusCd, m_parmUpdPassCd, m_parmRunStartDtm,
      m_parmRunEndDtm, m_parmRowCountDif, m_parmRowCountSame, m_parmColCountDif, m_parmColCountSame, m_parmColCountKey;
};
