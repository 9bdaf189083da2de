#pragma once
// Running one statement through the library's own statement layer, as the
// script runner does: a fresh statement on the connection, prepared, executed
// and dropped. Header-only: it builds on the connection layer, which the rest
// of the test support does not link.
#include <gtest/gtest.h>
#include <sql.h>

#include <string>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"

namespace tlytest {

// Success when the statement ran (SQL_NO_DATA, a statement that touched no
// row, included); a failure names the statement and its return code.
inline ::testing::AssertionResult Exec(CQVTr& tr, const std::string& sql) {
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  stmt.SetSQL(sql.c_str());
  int16_t rc = stmt.InitSQLStmt();
  if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
    bool canceled = false;
    rc = stmt.Execute(canceled);
  }
  stmt.ClearTransObject();
  if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << sql << " returned " << rc;
}

}  // namespace tlytest
