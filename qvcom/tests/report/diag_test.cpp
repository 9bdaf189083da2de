/*
 * Checks what the hub logs for the outcome of an ODBC call, using real SQLite handles. A test
 * brings a statement into a known state, starts a HubCapture, passes the handles and a return code
 * to DiagSQLError, and then examines the captured records in order. The capture starts only after
 * the statement has run, so that just the diagnostics are counted. The last test needs no
 * connection: it checks the message format and the captions alone.
 */
#include <gtest/gtest.h>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"


namespace {

// A plain SQLite connection and one statement handle of it, so the
// diagnostics are tested apart from CQVTr.
struct RawConn {
  // Declared before conn, so it is destroyed after it: the connection goes first, then the
  // database.
  tlytest::TempSqlite db;
  tlytest::OdbcConn conn;
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  RawConn() {
    EXPECT_TRUE(conn.Connect(db.ConnString()));
    // Both handles are borrowed from conn, which keeps ownership; only stmt is allocated and freed
    // here. The destructor's body runs before the members are destroyed, so the statement is freed
    // while its connection still exists.
    env = conn.EnvHandle();
    dbc = conn.Handle();
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  }
  ~RawConn() { SQLFreeHandle(SQL_HANDLE_STMT, stmt); }
};

}  // namespace

TEST(SQLDiag, SuccessReportsNothing) {
  RawConn c;
  tlytest::HubCapture log;
  // Starts with a value in it, to show that the call clears the list even when there is nothing to
  // report.
  CQVMsg::Natives natives{7};
  EXPECT_EQ(CQVMsg::Get().DiagSQLError(natives, c.env, c.dbc, c.stmt, nullptr, 0, "r", "select 1", ""), 0);
  EXPECT_TRUE(natives.empty());
  EXPECT_TRUE(log.Take().empty());
}

// Oracle's records are read the old way (SQLError), which takes each record
// as it is read; every other product's are read by number (SQLGetDiagRec),
// which leaves them to be read again.
TEST(SQLDiag, ErrorLogsSQLOnceThenRecords) {
  const struct {
    const char* what;
    const DBMSTYPE* dbms;
    bool recordsStay;
  } cases[] = {
      {"by number", nullptr, true},
      {"the old way, for Oracle", &DBMSTYPE::ORACLE, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    RawConn c;
    const char* sql = "select * from no_such_table";
    SQLRETURN rc = SQLExecDirect(c.stmt, (SQLCHAR*)sql, SQL_NTS);
    ASSERT_EQ(rc, SQL_ERROR);
    tlytest::HubCapture log;
    CQVMsg::Natives natives;
    EXPECT_EQ(CQVMsg::Get().DiagSQLError(natives, c.env, c.dbc, c.stmt, k.dbms, rc, "caller", sql, "ctx"), 0);
    auto recs = log.Take();
    // At least two: the SQL line and one or more driver records, whose number is left open.
    ASSERT_GE(recs.size(), 2u);
    EXPECT_EQ(recs[0].kind, "log");
    EXPECT_EQ(recs[0].code, LOGTYPE::SQL.GetCD());
    EXPECT_EQ(recs[0].text, sql);
    EXPECT_EQ(recs[1].kind, "diag");
    EXPECT_EQ(recs[1].code.size(), 5u);
    EXPECT_NE(recs[1].text.find("no_such_table"), std::string::npos);
    EXPECT_EQ(recs[1].rc, -1);
    size_t sqlLines = 0, diags = 0;
    for (auto& r : recs) {
      sqlLines += r.kind == "log";
      diags += r.kind == "diag";
    }
    EXPECT_EQ(sqlLines, 1u);
    EXPECT_EQ(diags, recs.size() - 1);
    // The native codes come back to the caller, one for each record logged.
    EXPECT_EQ(natives.size(), diags);
    // What the old way read is gone from it; reading by number leaves it there.
    SQLCHAR state[6];
    SQLINTEGER native;
    SQLCHAR text[512];
    SQLSMALLINT len;
    SQLRETURN again = SQLError(c.env, c.dbc, c.stmt, state, &native, text, sizeof text, &len);
    EXPECT_EQ(again == SQL_SUCCESS, k.recordsStay) << again;
  }
}

TEST(SQLDiag, SuccessWithInfoLogsRecordButNotSQL) {
  RawConn c;
  ASSERT_EQ(SQLExecDirect(c.stmt, (SQLCHAR*)"select 'abcdef'", SQL_NTS), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(c.stmt), SQL_SUCCESS);
  // Room for two characters and the terminator, so fetching 'abcdef' is cut short: the driver
  // returns SQL_SUCCESS_WITH_INFO and leaves a record with state 01004.
  char tiny[3];
  SQLLEN ind;
  SQLRETURN rc = SQLGetData(c.stmt, 1, SQL_C_CHAR, tiny, sizeof tiny, &ind);
  ASSERT_EQ(rc, SQL_SUCCESS_WITH_INFO);
  tlytest::HubCapture log;
  CQVMsg::Get().DiagSQLError(c.env, c.dbc, c.stmt, rc, "caller", "select 1");
  auto recs = log.Take();
  // The record alone: with return code 1 and a driver record present, the SQL is not logged. The
  // next test has the same code without a record, and there it is.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].kind, "diag");
  EXPECT_EQ(recs[0].code, "01004");
}

TEST(SQLDiag, NoRecordFromDriver) {
  struct Case {
    int16_t rc;
    const char* sql;
    bool sqlLogged;
    bool unknownRecord;
  } cases[] = {
      {-1, "select 2", true, true},
      {1, "select 2", true, true},
      {100, nullptr, false, false},
  };
  // No statement is run on this handle, so the driver holds no record whatever return code is
  // passed in.
  RawConn c;
  for (const auto& k : cases) {
    tlytest::HubCapture log;
    EXPECT_EQ(CQVMsg::Get().DiagSQLError(c.env, c.dbc, c.stmt, k.rc, "r", k.sql), 0);
    auto recs = log.Take();
    // Counts the records expected so far. For -1 it goes from 0 to 2, the SQL and then the
    // "unknown" record; for 100 it stays 0. The final size check then rules out extras.
    size_t i = 0;
    if (k.sqlLogged) {
      ASSERT_GT(recs.size(), i) << k.rc;
      EXPECT_EQ(recs[i].code, LOGTYPE::SQL.GetCD());
      ++i;
    }
    if (k.unknownRecord) {
      ASSERT_GT(recs.size(), i) << k.rc;
      EXPECT_EQ(recs[i].code, "unknown");
      EXPECT_EQ(recs[i].text, "No diagnostic information is returned by driver");
      ++i;
    }
    EXPECT_EQ(recs.size(), i) << k.rc;
  }
}

TEST(SQLDiag, FailedReadIsReported) {
  tlytest::HubCapture log;
  // Without any handle the records cannot be read at all: the result is -1 and a message takes the
  // place of the record, but the SQL is still logged first.
  EXPECT_EQ(CQVMsg::Get().DiagSQLError(nullptr, nullptr, nullptr, -1, "r", "select 3"), -1);
  auto recs = log.Take();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].text, "select 3");
  EXPECT_EQ(recs[1].kind, "msg");
  EXPECT_EQ(recs[1].text, "DiagSQLError");
  EXPECT_EQ(recs[1].caption, "SQL Error");
}

TEST(SQLDiag, FormatAndCaption) {
  // Reused for both calls: the exact match of the second shows that the text is replaced, not
  // appended to. An empty context drops the whole "Context" part.
  std::string out;
  EXPECT_STREQ(CQVMsg::FormatSQLMessage(out, "42000", 7, "bad", -1, ""),
               "bad\nError: 7, SQLState: 42000, Return Code: -1");
  EXPECT_STREQ(CQVMsg::FormatSQLMessage(out, "42000", 7, "bad", -1, "t1"),
               "bad\nError: 7, SQLState: 42000, Return Code: -1, Context: t1");
  EXPECT_STREQ(CQVMsg::GetCaption(0), "Unspecified SQL Error");
  EXPECT_STREQ(CQVMsg::GetCaption(100), "No Data Found");
}
