#include <gtest/gtest.h>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/tests/odbc_fixture.h"

using odbctest::CaptureLog;
using odbctest::TempFile;

namespace {

// A raw SQLite connection, so the diagnostics are tested apart from CQVTr.
struct RawConn {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLHSTMT stmt = nullptr;
  explicit RawConn(const std::string& cs) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  }
  ~RawConn() {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

}  // namespace

TEST(SQLDiag, SuccessReportsNothing) {
  TempFile f;
  RawConn c(f.Conn());
  CaptureLog log;
  CQVMsg::Natives natives{7};
  EXPECT_EQ(CQVMsg::Get().DiagSQLError(natives, c.env, c.dbc, c.stmt, nullptr, 0, "r", "select 1", ""), 0);
  EXPECT_TRUE(natives.empty());
  EXPECT_TRUE(log.Take().empty());
}

TEST(SQLDiag, ErrorLogsSQLOnceThenRecords) {
  TempFile f;
  RawConn c(f.Conn());
  const char* sql = "select * from no_such_table";
  SQLRETURN rc = SQLExecDirect(c.stmt, (SQLCHAR*)sql, SQL_NTS);
  ASSERT_EQ(rc, SQL_ERROR);
  CaptureLog log;
  CQVMsg::Natives natives;
  EXPECT_EQ(CQVMsg::Get().DiagSQLError(natives, c.env, c.dbc, c.stmt, nullptr, rc, "caller", sql, "ctx"), 0);
  auto recs = log.Take();
  ASSERT_GE(recs.size(), 2u);
  EXPECT_EQ(recs[0].kind, "log");
  EXPECT_EQ(recs[0].level, LOGTYPE::SQL.GetCD());
  EXPECT_EQ(recs[0].text, sql);
  EXPECT_EQ(recs[1].kind, "diag");
  EXPECT_EQ(recs[1].state.size(), 5u);
  EXPECT_NE(recs[1].text.find("no_such_table"), std::string::npos);
  EXPECT_EQ(recs[1].rc, -1);
  size_t sqlLines = 0, diags = 0;
  for (auto& r : recs) {
    sqlLines += r.kind == "log";
    diags += r.kind == "diag";
  }
  EXPECT_EQ(sqlLines, 1u);
  EXPECT_EQ(natives.size(), diags);
}

TEST(SQLDiag, SuccessWithInfoLogsRecordButNotSQL) {
  TempFile f;
  RawConn c(f.Conn());
  ASSERT_EQ(SQLExecDirect(c.stmt, (SQLCHAR*)"select 'abcdef'", SQL_NTS), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(c.stmt), SQL_SUCCESS);
  char tiny[3];
  SQLLEN ind;
  SQLRETURN rc = SQLGetData(c.stmt, 1, SQL_C_CHAR, tiny, sizeof tiny, &ind);
  ASSERT_EQ(rc, SQL_SUCCESS_WITH_INFO);
  CaptureLog log;
  CQVMsg::Get().DiagSQLError(c.env, c.dbc, c.stmt, rc, "caller", "select 1");
  auto recs = log.Take();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].kind, "diag");
  EXPECT_EQ(recs[0].state, "01004");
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
  TempFile f;
  RawConn c(f.Conn());
  for (const auto& k : cases) {
    CaptureLog log;
    EXPECT_EQ(CQVMsg::Get().DiagSQLError(c.env, c.dbc, c.stmt, k.rc, "r", k.sql), 0);
    auto recs = log.Take();
    size_t i = 0;
    if (k.sqlLogged) {
      ASSERT_GT(recs.size(), i) << k.rc;
      EXPECT_EQ(recs[i].level, LOGTYPE::SQL.GetCD());
      ++i;
    }
    if (k.unknownRecord) {
      ASSERT_GT(recs.size(), i) << k.rc;
      EXPECT_EQ(recs[i].state, "unknown");
      EXPECT_EQ(recs[i].text, "No diagnostic information is returned by driver");
      ++i;
    }
    EXPECT_EQ(recs.size(), i) << k.rc;
  }
}

TEST(SQLDiag, FailedReadIsReported) {
  CaptureLog log;
  EXPECT_EQ(CQVMsg::Get().DiagSQLError(nullptr, nullptr, nullptr, -1, "r", "select 3"), -1);
  auto recs = log.Take();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].text, "select 3");
  EXPECT_EQ(recs[1].kind, "msg");
  EXPECT_EQ(recs[1].text, "DiagSQLError");
  EXPECT_EQ(recs[1].caption, "SQL Error");
}

TEST(SQLDiag, FormatAndCaption) {
  std::string out;
  EXPECT_STREQ(CQVMsg::FormatSQLMessage(out, "42000", 7, "bad", -1, ""),
               "bad\nError: 7, SQLState: 42000, Return Code: -1");
  EXPECT_STREQ(CQVMsg::FormatSQLMessage(out, "42000", 7, "bad", -1, "t1"),
               "bad\nError: 7, SQLState: 42000, Return Code: -1, Context: t1");
  EXPECT_STREQ(CQVMsg::GetCaption(0), "Unspecified SQL Error");
  EXPECT_STREQ(CQVMsg::GetCaption(100), "No Data Found");
}

TEST(SQLDiag, OracleRecordsAreReadTheOldWay) {
  TempFile f;
  RawConn c(f.Conn());
  const char* sql = "select * from no_such_table";
  SQLRETURN rc = SQLExecDirect(c.stmt, (SQLCHAR*)sql, SQL_NTS);
  ASSERT_EQ(rc, SQL_ERROR);
  CaptureLog log;
  CQVMsg::Natives natives;
  EXPECT_EQ(CQVMsg::Get().DiagSQLError(natives, c.env, c.dbc, c.stmt, &DBMSTYPE::ORACLE, rc, "r", sql, ""), 0);
  auto recs = log.Take();
  ASSERT_GE(recs.size(), 2u);
  EXPECT_EQ(recs[1].kind, "diag");
  EXPECT_NE(recs[1].text.find("no_such_table"), std::string::npos);
  EXPECT_EQ(natives.size(), recs.size() - 1);
}
