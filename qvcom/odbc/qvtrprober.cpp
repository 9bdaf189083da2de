/*
 * Asks a connection short questions about its server: one text value, a list of text pairs, or
 * what the driver says of an SQL type. Each call opens a statement of its own, local to the call,
 * so the shared prober object carries nothing from one question to the next. Answers come back
 * through reference parameters and the return value is the ODBC status.
 */
#include "qvcom/odbc/qvtrprober.h"

#include <sql.h>
#include <sqlext.h>

#include <string>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtrdialect.h"

namespace {

// Reads a text column whole, one buffer at a time.
int16_t GetText(void* hstmt, SQLUSMALLINT col, std::string& out, bool& isNull) {
  out.clear();
  isNull = false;
  char buf[1024];
  for (;;) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(hstmt, col, SQL_C_CHAR, buf, sizeof buf, &ind);
    if (rc == SQL_NO_DATA) return 0;
    if (QVSqlFailed(rc)) return rc;
    if (ind == SQL_NULL_DATA) {
      isNull = true;
      return 0;
    }
    // A text of 2500 bytes arrives as 1023, 1023 and 454, as each full buffer gives one byte to
    // the terminator. The first two calls return SQL_SUCCESS_WITH_INFO and the last SQL_SUCCESS,
    // which ends the loop.
    out += buf;
    if (rc == SQL_SUCCESS) return 0;
  }
}

// Runs a query on a new statement of the connection: the status of the
// first step that fails, else of the execute.
int16_t ExecuteProbeQuery(CQVSQLStmt& stmt, CQVTr& tr, const char* sql) {
  stmt.SetTransObject(&tr);
  stmt.SetSQL(sql, STMTTYPE::SELECT);
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlFailed(rc)) return rc;
  bool canceled;
  return stmt.Execute(canceled);
}

}  // namespace

CQVTrQueryProber& CQVTrQueryProber::Get() {
  static CQVTrQueryProber p;
  return p;
}

int16_t CQVTrQueryProber::RetrieveText(CQVTr& tr, const char* sql, std::string& value, bool& isNull) {
  CQVSQLStmt stmt;
  int16_t rc = ExecuteProbeQuery(stmt, tr, sql);
  if (QVSqlFailed(rc)) return rc;
  rc = stmt.FetchNextRow();
  if (QVSqlFailed(rc)) return rc;
  rc = GetText(stmt.GetHandle(), 1, value, isNull);
  // Diagnosed before the cursor is closed, because the next ODBC call on the handle discards its
  // error records.
  if (QVSqlFailed(rc)) stmt.DiagSQLError(rc, "RetrieveText");
  stmt.SQLFreeStmt(SQL_CLOSE);
  return rc;
}

int16_t CQVTrQueryProber::GetDBMSExtensions(CQVTr& tr, const char* sql,
                                            std::vector<std::pair<std::string, std::string>>& ext) {
  ext.clear();
  CQVSQLStmt stmt;
  int16_t rc = ExecuteProbeQuery(stmt, tr, sql);
  if (QVSqlFailed(rc)) return rc;
  // Only 0 and 1 (success, with or without info) carry a row. The status that ends the loop is
  // returned, so even a complete list does not come back as 0.
  while ((rc = stmt.FetchNextRow()) <= 1 && rc >= 0) {
    std::string a, b;
    bool n1, n2;
    GetText(stmt.GetHandle(), 1, a, n1);
    GetText(stmt.GetHandle(), 2, b, n2);
    ext.emplace_back(a, b);
  }
  return rc;
}

int16_t CQVTrQueryProber::GetTypeInfo(CQVTr& tr, int16_t sqlType, uint64_t& rows, uint64_t& columnSize,
                                      int16_t& decimalDigits) {
  rows = 0;
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlFailed(rc)) return rc;
  rc = SQLGetTypeInfo(stmt.GetHandle(), sqlType);
  if (QVSqlFailed(rc)) {
    stmt.DiagSQLError(rc, "GetTypeInfo");
    return rc;
  }
  rc = SQLFetch(stmt.GetHandle());
  if (QVSqlOk(rc)) {
    // A mark that the type exists, not a count: one row is fetched at most. A type without a row
    // also returns 0, so callers must look at rows.
    rows = 1;
    SQLLEN size = 0, ind = 0;
    SQLSMALLINT scale = 0;
    SQLGetData(stmt.GetHandle(), 3, SQL_C_SBIGINT, &size, sizeof size, &ind);
    // Column 3 is the column size and 15 the maximum scale; a NULL leaves the caller's value as it
    // was.
    if (ind != SQL_NULL_DATA) columnSize = static_cast<uint64_t>(size);
    SQLGetData(stmt.GetHandle(), 15, SQL_C_SSHORT, &scale, sizeof scale, &ind);
    if (ind != SQL_NULL_DATA) decimalDigits = scale;
    rc = 0;
  } else if (rc == SQL_NO_DATA) {
    rc = 0;
  }
  stmt.SQLFreeStmt(SQL_CLOSE);
  return rc;
}

