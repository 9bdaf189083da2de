// ostrel_run_log_diag: the ODBC diagnostic behind a DIAG item of a run log
// (run_log_oid of ostrel_run_log): SQLSTATE, native error and return code.
#pragma once

#include "tlymrdo/base/ostreltable.h"

class TDOstrelRunLogDiag {
 public:
  struct tagOstrelRunLog {
    tagRowCtrl ctrl;
    SQLLEN ind_run_log_oid;
    int32_t run_log_oid;
    SQLLEN ind_sqlstate;
    char sqlstate[6];
    SQLLEN ind_native_error;
    int32_t native_error;
    SQLLEN ind_sql_return;
    int16_t sql_return;
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelRunLog;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    DeleteID = 3,
    UpdateID = 4,  // builds nothing: detail rows are never changed
    STMT_COUNT = 5,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelRunLogDiag : public TDOstrelRunLogDiag, public CDOstrelTable<TDOstrelRunLogDiag> {
 public:
  static const char* const szCN_run_log_oid;
  static const char* const szCN_sqlstate;
  static const char* const szCN_native_error;
  static const char* const szCN_sql_return;

  CDOstrelRunLogDiag();

  const char* GetSQLTableName() override { return "ostrel_run_log_diag"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  tagBoundColAttr m_bcaRunLogOid, m_bcaSqlstate, m_bcaNativeError, m_bcaSqlReturn;
  NAMEDPARMATTR m_parmRunLogOid, m_parmSqlstate, m_parmNativeError, m_parmSqlReturn;
};
