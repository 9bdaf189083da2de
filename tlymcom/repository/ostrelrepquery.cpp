/*
 * Runs SQL with bound values on a repository connection and hands result rows back as text. Exec
 * and Select both go through PrepareAndRun, which reports a failed handle allocation itself and
 * leaves the handle null. With a handle, the caller reports a failure and only then frees it,
 * because the diagnostics are read from that handle.
 */
#include "tlymcom/repository/ostrelrepquery.h"

#include <sql.h>
#include <sqlext.h>

#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {


// A column read in pieces, so a long script is never cut.
bool ReadText(SQLHSTMT h, SQLUSMALLINT col, std::optional<std::string>& out) {
  std::string text;
  char buf[4096];
  for (;;) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &ind);
    if (rc == SQL_NO_DATA) break;
    if (QVSqlFailed(rc)) return false;
    if (ind == SQL_NULL_DATA) {
      out.reset();
      return true;
    }
    // The indicator gives the length still to come, not what fits, and a full buffer holds one
    // byte less for the terminator. A value of 5000 bytes arrives as 4095 (indicator 5000) and
    // then 905 (indicator 905, SQL_SUCCESS, which ends the loop).
    size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf)) ? sizeof buf - 1 : static_cast<size_t>(ind);
    text.append(buf, got);
    if (rc == SQL_SUCCESS) break;
  }
  out = std::move(text);
  return true;
}

// Prepares the statement on a new handle, binds the values as text and runs
// it: the handle (null when none could be had, reported) and the result.
SQLRETURN PrepareAndRun(CQVTr& tr, const char* sql, const std::vector<std::string>& params,
                        std::vector<SQLLEN>& lens, SQLHSTMT& h, const char* routine) {
  h = SQL_NULL_HSTMT;
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &h);
  if (QVSqlFailed(rc)) {
    CQVMsg::Get().DiagSQLError(tr, nullptr, rc, routine, sql, nullptr);
    h = SQL_NULL_HSTMT;
    return rc;
  }
  // ODBC keeps the addresses of these lengths and of the texts and reads them at SQLExecute. The
  // vector therefore gets its full size before the first bind and belongs to the caller.
  lens.assign(params.size(), 0);
  rc = SQLPrepare(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
  for (size_t i = 0; QVSqlOk(rc) && i < params.size(); ++i) {
    lens[i] = static_cast<SQLLEN>(params[i].size());
    SQLULEN size = params[i].empty() ? 1 : params[i].size();
    rc = SQLBindParameter(h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, size, 0,
                          const_cast<char*>(params[i].c_str()), static_cast<SQLLEN>(params[i].size() + 1), &lens[i]);
  }
  if (QVSqlOk(rc)) rc = SQLExecute(h);
  return rc;
}

}  // namespace

int16_t COstrelRepQuery::Exec(CQVTr& tr, const char* sql, const std::vector<std::string>& params,
                              const char* routine) {
  if (!tr.IsConnected()) return -1;
  std::vector<SQLLEN> lens;
  SQLHSTMT h = SQL_NULL_HSTMT;
  SQLRETURN rc = PrepareAndRun(tr, sql, params, lens, h, routine);
  if (!h) return -1;
  // An update or delete that matched nothing is no failure.
  const int16_t result = QVSqlOk(rc) || rc == SQL_NO_DATA ? 0 : -1;
  if (result < 0) CQVMsg::Get().DiagSQLError(tr, h, rc, routine, sql, nullptr);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return result;
}

int16_t COstrelRepQuery::Select(CQVTr& tr, const char* sql, const std::vector<std::string>& params,
                                std::vector<Row>& rows, const char* routine) {
  rows.clear();
  if (!tr.IsConnected()) return -1;
  std::vector<SQLLEN> lens;
  SQLHSTMT h = SQL_NULL_HSTMT;
  SQLRETURN rc = PrepareAndRun(tr, sql, params, lens, h, routine);
  if (!h) return -1;
  SQLSMALLINT cols = 0;
  if (QVSqlOk(rc)) rc = SQLNumResultCols(h, &cols);
  while (QVSqlOk(rc)) {
    rc = SQLFetch(h);
    if (QVSqlFailed(rc)) break;
    Row row(static_cast<size_t>(cols));
    for (SQLSMALLINT c = 0; c < cols; ++c)
      if (!ReadText(h, static_cast<SQLUSMALLINT>(c + 1), row[static_cast<size_t>(c)])) rc = SQL_ERROR;
    if (QVSqlOk(rc)) rows.push_back(std::move(row));
  }
  // SQL_NO_DATA from the fetch is the one good ending. On -1 the rows read before the failure stay
  // in the vector, so callers must test the result first.
  int16_t result = rc == SQL_NO_DATA ? (rows.empty() ? 100 : 0) : -1;
  if (result < 0) CQVMsg::Get().DiagSQLError(tr, h, rc, routine, sql, nullptr);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return result;
}
