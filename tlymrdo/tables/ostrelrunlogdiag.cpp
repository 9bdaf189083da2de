/*
 * Stores ODBC diagnostics in ostrel_run_log_diag, as details of a run log entry. Rows are
 * inserted, selected and deleted by the run_log_oid of that entry, so the entry's key must be
 * known before its detail is written.
 */
#include "tlymrdo/tables/ostrelrunlogdiag.h"

const char* const CDOstrelRunLogDiag::szCN_run_log_oid = "run_log_oid";
const char* const CDOstrelRunLogDiag::szCN_sqlstate = "sqlstate";
const char* const CDOstrelRunLogDiag::szCN_native_error = "native_error";
const char* const CDOstrelRunLogDiag::szCN_sql_return = "sql_return";

CDOstrelRunLogDiag::CDOstrelRunLogDiag() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaRunLogOid, &m_parmRunLogOid, szCN_run_log_oid, &tagBUF::ind_run_log_oid,
                           &tagBUF::run_log_oid);
  // An SQLSTATE has five characters, so the six-byte field holds it with its terminator. The
  // column types below follow ODBC: native errors are 32-bit and return codes 16-bit.
  DefineColumn<K::Char>(m_bcaSqlstate, &m_parmSqlstate, szCN_sqlstate, &tagBUF::ind_sqlstate, &tagBUF::sqlstate);
  DefineColumn<K::Integer>(m_bcaNativeError, &m_parmNativeError, szCN_native_error, &tagBUF::ind_native_error,
                           &tagBUF::native_error);
  DefineColumn<K::SmallInt>(m_bcaSqlReturn, &m_parmSqlReturn, szCN_sql_return, &tagBUF::ind_sql_return,
                            &tagBUF::sql_return);
  FinishColumns();
}

void CDOstrelRunLogDiag::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrun_log_oid: ", row->ind_run_log_oid, row->run_log_oid, "NULL");
}

int16_t CDOstrelRunLogDiag::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_run_log_diag where run_log_oid = :run_log_oid");
    case InsertID:
      // The key is inserted like the other values, because it belongs to the log entry and is not
      // generated here. That is why this table has no identity statement.
      return BuildInsert(stmt, {&m_parmRunLogOid, &m_parmSqlstate, &m_parmNativeError, &m_parmSqlReturn},
                         OstrelAudit::ServerAll);
    case DeleteID:
      return BuildDelete(stmt, "where run_log_oid = :run_log_oid");
    default:
      return 0;
  }
}
