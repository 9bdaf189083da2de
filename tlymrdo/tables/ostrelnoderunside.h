// ostrel_node_run_side: one row per side of a comparison tree run (run_oid,
// and the side's result sets rs_oid and rs_oid_other): how many items had
// rows or columns of each kind on that side.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelNodeRunSide {
 public:
  // The table class reaches columns through pointers to these members, so each needs both an
  // SQLLEN indicator and a value. A count of 0 and a NULL count are different: only the indicator
  // shows the second.
  struct tagOstrelNodeRunSide {
    tagRowCtrl ctrl;
    SQLLEN ind_run_oid;
    int32_t run_oid;
    SQLLEN ind_rs_oid;
    int32_t rs_oid;
    SQLLEN ind_rs_oid_other;
    int32_t rs_oid_other;
    SQLLEN ind_has_row_new;
    int32_t has_row_new;
    SQLLEN ind_has_row_del;
    int32_t has_row_del;
    SQLLEN ind_has_row_ins;
    int32_t has_row_ins;
    SQLLEN ind_has_row_upd;
    int32_t has_row_upd;
    SQLLEN ind_has_row_upd_error_del;
    int32_t has_row_upd_error_del;
    SQLLEN ind_has_row_upd_error_ins;
    int32_t has_row_upd_error_ins;
    SQLLEN ind_has_row_upd_error_upd;
    int32_t has_row_upd_error_upd;
    SQLLEN ind_has_row_updates_error;
    int32_t has_row_updates_error;
    SQLLEN ind_has_col_new;
    int32_t has_col_new;
    SQLLEN ind_has_col_ignore;
    int32_t has_col_ignore;
    SQLLEN ind_has_col_exclude;
    int32_t has_col_exclude;
    // Sits after the counts to match the constructor, where FinishColumns adds the audit columns
    // once the others are defined.
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelNodeRunSide;

  // The numbers belong to this table only: DeleteID is 3 here but 4 in TDOstrelNodeRun, so refer
  // to statements by name.
  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    DeleteID = 3,
    UpdateID = 4,
    // One past the highest id: ids 1 to 4 give 5. Raise it when a statement is added.
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    // Writing back a changed row runs UpdateID, which sets audit columns only, so counts altered
    // in a held row do not reach the table.
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

// Both bases rest on the same type: the first brings tagBUF and the statement ids into this class,
// and the template works on those same rows.
class CDOstrelNodeRunSide : public TDOstrelNodeRunSide, public CDOstrelTable<TDOstrelNodeRunSide> {
 public:
  static const char* const szCN_run_oid;
  static const char* const szCN_rs_oid;
  static const char* const szCN_rs_oid_other;
  static const char* const szCN_has_row_new;
  static const char* const szCN_has_row_del;
  static const char* const szCN_has_row_ins;
  static const char* const szCN_has_row_upd;
  static const char* const szCN_has_row_upd_error_del;
  static const char* const szCN_has_row_upd_error_ins;
  static const char* const szCN_has_row_upd_error_upd;
  static const char* const szCN_has_row_updates_error;
  static const char* const szCN_has_col_new;
  static const char* const szCN_has_col_ignore;
  static const char* const szCN_has_col_exclude;

  CDOstrelNodeRunSide();

  const char* GetSQLTableName() override { return "ostrel_node_run_side"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The side rows of a tree run.
  int16_t Retrieve(int32_t runOid, uint64_t& count);

  // The constructor hands each of these to DefineColumn with its partner among the parameters
  // below; the first serves result sets, the second the :name markers in the SQL.
  tagBoundColAttr m_bcaRunOid, m_bcaRsOid, m_bcaRsOidOther, m_bcaHasRowNew, m_bcaHasRowDel, m_bcaHasRowIns,
      m_bcaHasRowUpd, m_bcaHasRowUpdErrorDel, m_bcaHasRowUpdErrorIns, m_bcaHasRowUpdErrorUpd, m_bcaHasRowUpdatesError,
      m_bcaHasColNew, m_bcaHasColIgnore, m_bcaHasColExclude;
  NAMEDPARMATTR m_parmRunOid, m_parmRsOid, m_parmRsOidOther, m_parmHasRowNew, m_parmHasRowDel, m_parmHasRowIns,
      m_parmHasRowUpd, m_parmHasRowUpdErrorDel, m_parmHasRowUpdErrorIns, m_parmHasRowUpdErrorUpd,
      m_parmHasRowUpdatesError, m_parmHasColNew, m_parmHasColIgnore, m_parmHasColExclude;
};
