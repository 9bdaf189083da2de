#include "testsupport/odbcconn.h"

#include <langinfo.h>
#include <sqlucode.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <iterator>
#include <mutex>

#include "platform/odbcprocess.h"
#include "testsupport/utf.h"

namespace tlytest {
namespace {

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Frees a statement handle on every way out of a call.
struct StmtGuard {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  ~StmtGuard() {
    if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
};

// Reads one column of the current row in pieces, so values of any length come
// back whole (and a surrogate pair split between pieces is joined again).
bool GetText(SQLHSTMT stmt, SQLUSMALLINT col, Cell* out, std::string* error) {
  constexpr SQLLEN kUnits = 1024;
  SQLWCHAR buf[kUnits];
  std::vector<SQLWCHAR> value;
  for (bool first = true;; first = false) {
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(stmt, col, SQL_C_WCHAR, buf, sizeof buf, &ind);
    if (rc == SQL_NO_DATA) {
      if (first) {
        *error = "SQLGetData: no data for column " + std::to_string(col);
        return false;
      }
      break;
    }
    if (!Ok(rc)) {
      *error = "SQLGetData column " + std::to_string(col) + ": " + OdbcDiagnostics(SQL_HANDLE_STMT, stmt);
      return false;
    }
    if (ind == SQL_NULL_DATA) {
      out->reset();
      return true;
    }
    // A piece that did not fit fills the buffer but for the terminator, and the
    // driver says so with a warning; any other piece is the last one.
    const bool more =
        rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf));
    SQLLEN units = kUnits - 1;
    if (!more) {
      if (ind == SQL_NO_TOTAL) {
        units = 0;
        while (units < kUnits - 1 && buf[units] != 0) ++units;
      } else {
        units = std::min<SQLLEN>(ind / static_cast<SQLLEN>(sizeof(SQLWCHAR)), kUnits - 1);
        // The MariaDB driver reports a unit too few for some text with
        // multi-byte characters ("Grüße, Ørsted": 12 of 13) while the value and
        // its terminator are written whole, so trust the terminator when it
        // lies further on.
        while (units < kUnits - 1 && buf[units] != 0) ++units;
      }
    }
    value.insert(value.end(), buf, buf + units);
    if (!more) break;
  }
  *out = FromSqlW(value.data(), value.size());
  return true;
}

// unixODBC converts wide text for drivers that only take 8-bit text (the
// SQLite one) with iconv, between UCS-2 and the codeset of the current locale.
// In the default "C" locale that codeset is ASCII and every other character is
// mangled, so the process needs a UTF-8 character type before it connects.
void EnsureUtf8Ctype() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && ::strcasecmp(codeset, "UTF-8") == 0) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
  });
}

}  // namespace

std::string OdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  std::string text;
  for (SQLSMALLINT rec = 1;; ++rec) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR msg[1024];
    SQLSMALLINT len = 0;
    const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, rec, state, &native, msg,
                                        static_cast<SQLSMALLINT>(std::size(msg)), &len);
    if (!Ok(rc)) break;
    if (!text.empty()) text += "\n";
    const size_t units = std::min<size_t>(len, std::size(msg) - 1);
    text += '[';
    text += FromSqlW(state, 5);
    text += "] ";
    text += FromSqlW(msg, units);
  }
  return text.empty() ? "(no diagnostics)" : text;
}

OdbcConn::OdbcConn() = default;

OdbcConn::~OdbcConn() { Disconnect(); }

::testing::AssertionResult OdbcConn::Fail(const std::string& what, SQLSMALLINT handleType, SQLHANDLE handle) {
  m_lastError = what;
  if (handle != SQL_NULL_HANDLE) m_lastError += ": " + OdbcDiagnostics(handleType, handle);
  return ::testing::AssertionFailure() << m_lastError;
}

::testing::AssertionResult OdbcConn::Connect(const std::string& connString) {
  Disconnect();
  EnsureUtf8Ctype();
  // As the program does before its first environment: a test that reaches
  // SQLite through this client first would otherwise leave the library
  // initialised with mutexes of its own for the rest of the process.
  plt::PrepareOdbcDrivers();
  if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
    m_env = SQL_NULL_HENV;
    return Fail("SQLAllocHandle(ENV) failed", 0, SQL_NULL_HANDLE);
  }
  SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc))) {
    m_dbc = SQL_NULL_HDBC;
    auto result = Fail("SQLAllocHandle(DBC) failed", SQL_HANDLE_ENV, m_env);
    Disconnect();
    return result;
  }
  std::vector<SQLWCHAR> in = ToSqlW(connString);
  SQLWCHAR outBuf[1024];
  SQLSMALLINT outLen = 0;
  const SQLRETURN rc = SQLDriverConnectW(m_dbc, nullptr, in.data(), SQL_NTS, outBuf,
                                         static_cast<SQLSMALLINT>(std::size(outBuf)), &outLen,
                                         SQL_DRIVER_NOPROMPT);
  if (!Ok(rc)) {
    // The connection string may carry a password: name only the driver part.
    const std::string driver = connString.substr(0, connString.find(';'));
    auto result = Fail("SQLDriverConnect to " + driver + " failed", SQL_HANDLE_DBC, m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    m_dbc = SQL_NULL_HDBC;
    Disconnect();
    return result;
  }
  return ::testing::AssertionSuccess();
}

void OdbcConn::Disconnect() {
  if (m_dbc != SQL_NULL_HDBC) {
    SQLDisconnect(m_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    m_dbc = SQL_NULL_HDBC;
  }
  if (m_env != SQL_NULL_HENV) {
    SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    m_env = SQL_NULL_HENV;
  }
}

::testing::AssertionResult OdbcConn::Exec(const std::string& sql) {
  return Query(sql, nullptr);
}

::testing::AssertionResult OdbcConn::Query(const std::string& sql, Result* out) {
  if (out != nullptr) *out = Result{};
  if (!Connected()) return Fail("not connected", 0, SQL_NULL_HANDLE);
  StmtGuard guard;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &guard.stmt))) {
    guard.stmt = SQL_NULL_HSTMT;
    return Fail("SQLAllocHandle(STMT) failed", SQL_HANDLE_DBC, m_dbc);
  }
  std::vector<SQLWCHAR> text = ToSqlW(sql);
  const SQLRETURN rc = SQLExecDirectW(guard.stmt, text.data(), SQL_NTS);
  if (rc != SQL_NO_DATA && !Ok(rc)) return Fail("SQLExecDirect failed for: " + sql, SQL_HANDLE_STMT, guard.stmt);
  if (out != nullptr) {
    std::string error;
    if (!FetchAll(guard.stmt, out, &error)) {
      m_lastError = error + " (query: " + sql + ")";
      return ::testing::AssertionFailure() << m_lastError;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OdbcConn::Prepare(const std::string& sql) {
  if (!Connected()) return Fail("not connected", 0, SQL_NULL_HANDLE);
  StmtGuard guard;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &guard.stmt))) {
    guard.stmt = SQL_NULL_HSTMT;
    return Fail("SQLAllocHandle(STMT) failed", SQL_HANDLE_DBC, m_dbc);
  }
  std::vector<SQLWCHAR> text = ToSqlW(sql);
  if (!Ok(SQLPrepareW(guard.stmt, text.data(), SQL_NTS)))
    return Fail("SQLPrepare failed for: " + sql, SQL_HANDLE_STMT, guard.stmt);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OdbcConn::QueryBytes(const std::string& sql, Cell* out) {
  out->reset();
  if (!Connected()) return Fail("not connected", 0, SQL_NULL_HANDLE);
  StmtGuard guard;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &guard.stmt))) {
    guard.stmt = SQL_NULL_HSTMT;
    return Fail("SQLAllocHandle(STMT) failed", SQL_HANDLE_DBC, m_dbc);
  }
  // The SQLite driver takes 8-bit text only: the statement goes to it as is,
  // since the driver manager's conversion would lose characters outside the
  // BMP. The other drivers take it as UTF-16.
  std::string driver = InfoText(SQL_DRIVER_NAME);
  for (char& c : driver) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  SQLRETURN rc;
  if (driver.find("sqlite") != std::string::npos) {
    rc = SQLExecDirect(guard.stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
  } else {
    std::vector<SQLWCHAR> text = ToSqlW(sql);
    rc = SQLExecDirectW(guard.stmt, text.data(), SQL_NTS);
  }
  if (!Ok(rc)) return Fail("SQLExecDirect failed for: " + sql, SQL_HANDLE_STMT, guard.stmt);
  const SQLRETURN fetched = SQLFetch(guard.stmt);
  if (fetched == SQL_NO_DATA) return Fail("no row from: " + sql, 0, SQL_NULL_HANDLE);
  if (!Ok(fetched)) return Fail("SQLFetch failed for: " + sql, SQL_HANDLE_STMT, guard.stmt);
  std::string value;
  char buf[4096];
  for (;;) {
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(guard.stmt, 1, SQL_C_BINARY, buf, sizeof buf, &ind);
    if (rc == SQL_NO_DATA) break;
    if (!Ok(rc)) return Fail("SQLGetData failed for: " + sql, SQL_HANDLE_STMT, guard.stmt);
    if (ind == SQL_NULL_DATA) return ::testing::AssertionSuccess();
    // A longer value comes in parts; each but the last fills the buffer.
    const size_t got = ind == SQL_NO_TOTAL || ind > static_cast<SQLLEN>(sizeof buf) ? sizeof buf : static_cast<size_t>(ind);
    value.append(buf, got);
    if (rc == SQL_SUCCESS) break;
  }
  *out = std::move(value);
  return ::testing::AssertionSuccess();
}

bool OdbcConn::FetchAll(SQLHSTMT stmt, Result* out, std::string* error) {
  SQLSMALLINT cols = 0;
  if (!Ok(SQLNumResultCols(stmt, &cols))) {
    *error = "SQLNumResultCols: " + OdbcDiagnostics(SQL_HANDLE_STMT, stmt);
    return false;
  }
  if (cols == 0) {
    *error = "the statement returned no result set";
    return false;
  }
  for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
    SQLWCHAR name[512];
    SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!Ok(SQLDescribeColW(stmt, c, name, static_cast<SQLSMALLINT>(std::size(name)), &len, &type, &size,
                            &digits, &nullable))) {
      *error = "SQLDescribeCol: " + OdbcDiagnostics(SQL_HANDLE_STMT, stmt);
      return false;
    }
    out->columns.push_back(FromSqlW(name, std::min<size_t>(len, std::size(name) - 1)));
  }
  for (;;) {
    const SQLRETURN rc = SQLFetch(stmt);
    if (rc == SQL_NO_DATA) break;
    if (!Ok(rc)) {
      *error = "SQLFetch: " + OdbcDiagnostics(SQL_HANDLE_STMT, stmt);
      return false;
    }
    Row row(static_cast<size_t>(cols));
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
      if (!GetText(stmt, c, &row[c - 1], error)) return false;
    }
    out->rows.push_back(std::move(row));
  }
  return true;
}

std::string OdbcConn::InfoText(SQLUSMALLINT infoType) {
  if (!Connected()) {
    m_lastError = "not connected";
    return "";
  }
  SQLWCHAR buf[1024];
  SQLSMALLINT bytes = 0;
  if (!Ok(SQLGetInfoW(m_dbc, infoType, buf, sizeof buf, &bytes))) {
    Fail("SQLGetInfo(" + std::to_string(infoType) + ") failed", SQL_HANDLE_DBC, m_dbc);
    return "";
  }
  const size_t units = std::min<size_t>(static_cast<size_t>(bytes) / sizeof(SQLWCHAR), std::size(buf) - 1);
  return FromSqlW(buf, units);
}

std::string Scalar(OdbcConn& db, const std::string& sql) {
  Result r;
  if (!db.Query(sql, &r)) return "<error> " + db.LastError();
  if (r.rows.empty() || r.rows[0].empty()) return "<none>";
  return r.rows[0][0] ? *r.rows[0][0] : "<null>";
}

}  // namespace tlytest
