#pragma once
// A plain ODBC client for tests: set up and inspect data without going through
// the code under test. Wide-character calls throughout; text is UTF-8 here and
// UTF-16 at the driver manager.
//
// The SQLite driver takes only 8-bit text, so the driver manager converts for
// it through UCS-2: Connect switches the process to a UTF-8 character type for
// that (see EnsureUtf8Ctype), and characters outside the BMP do not survive
// the trip to SQLite. The PostgreSQL and MariaDB drivers take UTF-16 as is.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

namespace tlytest {

// A column value as text, std::nullopt for SQL NULL (so NULL and '' differ).
using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

struct Result {
  std::vector<std::string> columns;
  std::vector<Row> rows;
};

class OdbcConn {
 public:
  OdbcConn();
  ~OdbcConn();
  OdbcConn(const OdbcConn&) = delete;
  OdbcConn& operator=(const OdbcConn&) = delete;

  // Each call returns a gtest assertion result carrying the driver's diagnostics,
  // so ASSERT_TRUE(db.Exec(...)) explains itself when it fails.
  ::testing::AssertionResult Connect(const std::string& connString);
  void Disconnect();
  bool Connected() const { return m_dbc != SQL_NULL_HDBC; }

  // Runs one statement; a statement that touches no rows is a success too.
  ::testing::AssertionResult Exec(const std::string& sql);
  // Runs a query and fetches every row of its first result, each value as text.
  ::testing::AssertionResult Query(const std::string& sql, Result* out);
  // Prepares a statement without running it.
  ::testing::AssertionResult Prepare(const std::string& sql);
  // Runs a query and reads the first value of its first row as the driver's
  // bytes (SQL_C_BINARY): text as the database holds it, with no conversion
  // on the way (which would lose characters outside the BMP on SQLite).
  ::testing::AssertionResult QueryBytes(const std::string& sql, Cell* out);
  // A text item of SQLGetInfo (SQL_DBMS_NAME, SQL_DBMS_VER, ...); empty on
  // failure, with the reason in LastError().
  std::string InfoText(SQLUSMALLINT infoType);

  // Diagnostics of the last failed call.
  const std::string& LastError() const { return m_lastError; }
  SQLHDBC Handle() const { return m_dbc; }
  SQLHENV EnvHandle() const { return m_env; }

 private:
  ::testing::AssertionResult Fail(const std::string& what, SQLSMALLINT handleType, SQLHANDLE handle);
  bool FetchAll(SQLHSTMT stmt, Result* out, std::string* error);

  SQLHENV m_env = SQL_NULL_HENV;
  SQLHDBC m_dbc = SQL_NULL_HDBC;
  std::string m_lastError;
};

// All diagnostic records of a handle as "[state] message" lines.
std::string OdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// The first value of a query's first row as text: "<null>" for NULL, "<none>"
// without a row, "<error> ..." when the query fails.
std::string Scalar(OdbcConn& db, const std::string& sql);

}  // namespace tlytest
