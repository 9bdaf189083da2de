// Connections made for reading large results ask SQLite's and psqlODBC's
// drivers to stream rather than read a whole result inside the execute.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "qvcom/odbc/qvtr.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/tempfiles.h"
#include "testsupport/tlytest.h"

namespace {

TEST(StreamingConnStr, EachDriverGetsItsOwnSwitchUnlessTheStringSetsIt) {
  const std::string fetch = ";Fetch=" + std::to_string(CQVTr::kStreamFetchRows);
  struct Case {
    const char* given;
    const char* driverFile;
    std::string amended;  // empty: left as it is
  } cases[] = {
      {"Driver=SQLite3;Database=/tmp/a.db", "libsqlite3odbc.so", "Driver=SQLite3;Database=/tmp/a.db;StepAPI=1"},
      {"Driver=SQLite3;Database=a;", "libsqlite3odbc.so", "Driver=SQLite3;Database=a;StepAPI=1"},
      {"Driver=SQLite3;stepapi=0", "libsqlite3odbc.so", ""},
      {"Driver=PostgreSQL Unicode;Server=h", "psqlodbcw.so",
       "Driver=PostgreSQL Unicode;Server=h;UseDeclareFetch=1" + fetch},
      {"Driver=PostgreSQL Unicode;UseDeclareFetch=0", "psqlodbcw.so", ""},
      {"Driver=PostgreSQL Unicode;Fetch=50", "psqlodbcw.so", ""},
      // A value that looks like the switch is not the switch.
      {"Driver=SQLite3;Pwd={x;StepAPI=0}", "libsqlite3odbc.so", "Driver=SQLite3;Pwd={x;StepAPI=0};StepAPI=1"},
      // Drivers that have no such switch are left alone.
      {"Driver=MariaDB Unicode;Server=h", "libmaodbc.so", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    std::string out;
    EXPECT_EQ(CQVTr::StreamingConnStr(c.given, c.driverFile, out), !c.amended.empty());
    if (!c.amended.empty()) {
      EXPECT_EQ(out, c.amended);
    }
  }
}

// The driver's completed string names every switch at its default: the
// switch is set in place there, and only the string given says what the user chose.
TEST(StreamingConnStr, TheCompletedStringIsAmendedInPlace) {
  const std::string completed = "DSN=;Database=a;StepAPI=0;Timeout=1";
  std::string out;
  EXPECT_TRUE(CQVTr::StreamingConnStr("Driver=SQLite3;Database=a", "sqlite3odbc.so", out, &completed));
  EXPECT_EQ(out, "DSN=;Database=a;StepAPI=1;Timeout=1");
  EXPECT_FALSE(CQVTr::StreamingConnStr("Driver=SQLite3;Database=a;StepAPI=0", "sqlite3odbc.so", out, &completed));
  const std::string pg = "DRIVER={PostgreSQL Unicode};UseDeclareFetch=0;Fetch=100;Port=5";
  EXPECT_TRUE(CQVTr::StreamingConnStr("Driver=PostgreSQL Unicode;Port=5", "psqlodbcw.so", out, &pg));
  EXPECT_EQ(out, "DRIVER={PostgreSQL Unicode};UseDeclareFetch=1;Fetch=" + std::to_string(CQVTr::kStreamFetchRows) +
                     ";Port=5");
}

TEST(StreamingConnStr, ADataSourceThatSetsTheSwitchKeepsIt) {
  tlytest::TempDir dir;
  const std::string ini = dir.Path() + "/odbc.ini";
  std::ofstream(ini) << "[tly_step]\nDriver=SQLite3\nStepAPI=0\n\n[tly_plain]\nDriver=SQLite3\n";
  const char* before = std::getenv("ODBCINI");
  const std::string saved = before ? before : "";
  setenv("ODBCINI", ini.c_str(), 1);
  std::string out;
  EXPECT_FALSE(CQVTr::StreamingConnStr("DSN=tly_step", "libsqlite3odbc.so", out));
  EXPECT_TRUE(CQVTr::StreamingConnStr("DSN=tly_plain", "libsqlite3odbc.so", out));
  EXPECT_EQ(out, "DSN=tly_plain;StepAPI=1");
  if (before)
    setenv("ODBCINI", saved.c_str(), 1);
  else
    unsetenv("ODBCINI");
}

int16_t Connect(CQVTr& tr, const tlytest::TestServer& server, bool stream) {
  tagConnectOption option;
  option.m_bStreamResults = stream;
  return tr.Connect(server.ConnString().c_str(), option, nullptr);
}

// Runs a select on the connection and fetches its first row; the statement
// stays open until the returned handle is freed.
SQLHSTMT OpenSelect(CQVTr& tr, const std::string& sql) {
  SQLHSTMT st = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &st))) return nullptr;
  if (!SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS)) || !SQL_SUCCEEDED(SQLFetch(st))) {
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return nullptr;
  }
  return st;
}

// A streamed SQLite result is read from the file as it is fetched: until the
// statement ends, its read lock keeps another connection from writing. A
// result read whole inside the execute holds no lock by then.
TEST(StreamingConnect, SqliteStreamsUnderAutoCommitOnlyWhenAsked) {
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  TLY_REQUIRE_SERVER(server);
  tlytest::OdbcConn setup;
  ASSERT_TRUE(setup.Connect(server.ConnString()));
  ASSERT_TRUE(setup.Exec("create table t (id integer primary key)"));
  ASSERT_TRUE(setup.Exec("insert into t with recursive s(g) as (select 1 union all select g + 1 from s where g < "
                         "5000) select g from s"));
  for (bool stream : {true, false}) {
    SCOPED_TRACE(stream ? "streaming" : "not asked");
    CQVTr tr;
    ASSERT_EQ(Connect(tr, server, stream), 0);
    tr.SetAutoCommit(true);
    SQLHSTMT st = OpenSelect(tr, "select id from t");
    ASSERT_NE(st, nullptr);
    tlytest::OdbcConn writer;
    ASSERT_TRUE(writer.Connect(server.ConnString() + ";Timeout=50"));
    EXPECT_EQ(static_cast<bool>(writer.Exec("insert into t values (100000)")), !stream);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    // Once the statement ends the file is free again.
    EXPECT_TRUE(writer.Exec("delete from t where id = 100000"));
    tr.Disconnect();
  }
}

// psqlODBC reads through a cursor of the session a block at a time.
TEST(StreamingConnect, PostgresReadsThroughACursorWhenAsked) {
  tlytest::TestServer server(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(server);
  for (bool stream : {true, false}) {
    SCOPED_TRACE(stream ? "streaming" : "not asked");
    CQVTr tr;
    ASSERT_EQ(Connect(tr, server, stream), 0);
    SQLHSTMT st = OpenSelect(tr, "select g from generate_series(1, 30000) g");
    ASSERT_NE(st, nullptr);
    SQLHSTMT probe = OpenSelect(tr, "select count(*) from pg_cursors");
    ASSERT_NE(probe, nullptr);
    SQLBIGINT cursors = -1;
    SQLLEN ind = 0;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetData(probe, 1, SQL_C_SBIGINT, &cursors, 0, &ind)));
    // The probe itself is a cursor too when streaming.
    if (stream) {
      EXPECT_GE(cursors, 1);
    } else {
      EXPECT_EQ(cursors, 0);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, probe);
    // Every row still comes, past the first block.
    SQLBIGINT rows = 1;
    while (SQL_SUCCEEDED(SQLFetch(st))) ++rows;
    EXPECT_EQ(rows, 30000);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    tr.Rollback();
    tr.Disconnect();
  }
}

}  // namespace
