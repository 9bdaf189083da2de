/*
 * Runs a text, or only prepares it, on the runner's connection through a statement object local to
 * the call. Connection and text are set before InitSQLStmt, and ClearTransObject comes last, after
 * a failure too. The code returned is that of the last step reached.
 */
#include "qvcom/odbc/qvtrrunner.h"

#include <sql.h>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/odbc/qvtr.h"

int16_t CQVTrSQLRunner::ExecSQL(const char* sql) {
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  stmt.SetSQL(sql, STMTTYPE::OTHER);
  stmt.SetSQLErrorText(stmt.GetSQL());
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlOk(rc)) {
    CQVMsg::Get().LogDiag(sql);
    bool canceled;
    rc = stmt.Execute(canceled);
  }
  stmt.ClearTransObject();
  return rc;
}

int16_t CQVTrSQLRunner::PrepareSQL(const char* sql) {
  CQVSQLStmt stmt;
  stmt.SetTransObject(&m_tr);
  stmt.SetSQL(sql, STMTTYPE::OTHER);
  stmt.SetSQLErrorText(stmt.GetSQL());
  stmt.SetSQLPrepare(true);
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlOk(rc)) {
    SQLSMALLINT cols = 0;
    // Only the return code counts; the number of columns is dropped.
    rc = SQLNumResultCols(stmt.GetHandle(), &cols);
    if (QVSqlFailed(rc)) stmt.DiagSQLError(rc, "PrepareSQL");
    // The description goes with the cursor; psqlODBC keeps it otherwise.
    stmt.SQLFreeStmt(SQL_CLOSE);
  }
  stmt.ClearTransObject();
  return rc;
}
