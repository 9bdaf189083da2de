// Scaffolding of the pool tests: a pool whose idle time unit a test can
// shorten, a statement runner on a pooled connection, and the PostgreSQL
// backend id of a connection.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymcom/tests/datasource/dsfixture.h"

namespace pooltest {

class TestPool : public COstrelDsPool<COstrelDs> {
 public:
  using COstrelDsPool::SetIdleUnitMs;
};

// Runs one statement that returns no rows: true when it succeeded.
inline bool Exec(CQVTr& tr, const std::string& sql) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &h) != SQL_SUCCESS) return false;
  SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}

// The first value of a query, or "<error>".
inline std::string Value(CQVTr& tr, const std::string& sql) {
  std::vector<COstrelRepQuery::Row> rows;
  if (COstrelRepQuery::Select(tr, sql.c_str(), {}, rows, "test") != 0) return "<error>";
  return COstrelRepQuery::Text(rows[0], 0);
}

// An entry for the server with the pool's switches.
inline tagDataSourceEntry Entry(const tlytest::TestServer& server, bool limit, uint32_t max, bool multi = false) {
  tagDataSourceEntry e = dstest::ServerEntry(server, "pooled");
  e.m_nEntry = 7;
  e.m_bLimitConnections = limit;
  e.m_nMaxConnections = max;
  e.m_bAllowMultActiveStmts = multi;
  e.m_bCloseUnusedConnection = false;
  return e;
}

}  // namespace pooltest
