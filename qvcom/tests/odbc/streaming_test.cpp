// Connections made for reading large results ask SQLite's and psqlODBC's
// drivers to stream rather than read a whole result inside the execute.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/silencingrelay.h"
#include "testsupport/silentserver.h"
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
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &st))) return nullptr;
  if (QVSqlFailed(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS)) || QVSqlFailed(SQLFetch(st))) {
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
    ASSERT_TRUE(QVSqlOk(SQLGetData(probe, 1, SQL_C_SBIGINT, &cursors, 0, &ind)));
    // The probe itself is a cursor too when streaming.
    if (stream) {
      EXPECT_GE(cursors, 1);
    } else {
      EXPECT_EQ(cursors, 0);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, probe);
    // Every row still comes, past the first block.
    SQLBIGINT rows = 1;
    while (QVSqlOk(SQLFetch(st))) ++rows;
    EXPECT_EQ(rows, 30000);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    tr.Rollback();
    tr.Disconnect();
  }
}

// ---- how often a side connects ---------------------------------------------------

using tlytest::ServerKind;

// The connection string with its Port replaced.
std::string WithPort(const std::string& conn, int port) {
  std::string v;
  qvconnstr::tagAttrSpan span;
  if (!qvconnstr::FindAttr(conn, "Port", v, &span)) return conn;
  return qvconnstr::ReplaceValue(conn, span, std::to_string(port));
}

int PortOf(const std::string& conn) {
  std::string v;
  return qvconnstr::FindAttr(conn, "Port", v) ? std::atoi(v.c_str()) : 0;
}

// Counts the opens of one SQLite file: every connect of its driver opens it.
// Closes are watched too, only so that the kernel does not merge two opens
// in a row into one event.
class FileOpenCounter {
 public:
  explicit FileOpenCounter(const std::string& path) : m_fd(inotify_init1(IN_NONBLOCK)) {
    if (m_fd >= 0) inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_CLOSE);
  }
  ~FileOpenCounter() {
    if (m_fd >= 0) close(m_fd);
  }
  FileOpenCounter(const FileOpenCounter&) = delete;
  FileOpenCounter& operator=(const FileOpenCounter&) = delete;
  bool Watching() const { return m_fd >= 0; }
  int Opens() {
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = read(m_fd, buf, sizeof buf)) > 0;)
      for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++m_nOpens;
    return m_nOpens;
  }

 private:
  int m_fd;
  int m_nOpens = 0;
};

// The connection does what it was made for: SQLite's and PostgreSQL's
// stream (see the tests above), MariaDB's counts the rows an update found.
::testing::AssertionResult DoesItsJob(ServerKind kind, CQVTr& tr, const tlytest::TestServer& server) {
  auto hdbc = static_cast<SQLHDBC>(tr.Gethdbc());
  auto exec = [&](const char* sql, SQLLEN* rows = nullptr) {
    SQLHSTMT st = nullptr;
    if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &st))) return false;
    // An insert that adds no row answers "no data".
    const SQLRETURN r = SQLExecDirect(st, (SQLCHAR*)sql, SQL_NTS);
    bool ok = QVSqlOk(r) || r == SQL_NO_DATA;
    if (ok && rows) ok = QVSqlOk(SQLRowCount(st, rows));
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return ok;
  };
  switch (kind) {
    case ServerKind::SQLite: {
      tr.SetAutoCommit(true);
      if (!exec("create table if not exists big (id integer primary key)") ||
          !exec("insert or ignore into big with recursive s(g) as (select 1 union all select g + 1 from s where g < 3000) "
                "select g from s"))
        return ::testing::AssertionFailure() << "no table";
      SQLHSTMT st = OpenSelect(tr, "select id from big");
      if (!st) return ::testing::AssertionFailure() << "no select";
      tlytest::OdbcConn writer;
      const bool blocked = writer.Connect(server.ConnString() + ";Timeout=50") && !writer.Exec("delete from big");
      SQLFreeHandle(SQL_HANDLE_STMT, st);
      if (!blocked) return ::testing::AssertionFailure() << "the result was not streamed";
      return ::testing::AssertionSuccess();
    }
    case ServerKind::PostgreSQL: {
      SQLHSTMT st = OpenSelect(tr, "select count(*) from pg_cursors");
      if (!st) return ::testing::AssertionFailure() << "no select";
      SQLBIGINT cursors = -1;
      SQLLEN ind = 0;
      SQLGetData(st, 1, SQL_C_SBIGINT, &cursors, 0, &ind);
      SQLFreeHandle(SQL_HANDLE_STMT, st);
      tr.Rollback();
      if (cursors < 1) return ::testing::AssertionFailure() << "the result was not read through a cursor";
      return ::testing::AssertionSuccess();
    }
    case ServerKind::MariaDB: {
      SQLLEN rows = -1;
      if (!exec("create temporary table found (id int primary key, v int)") ||
          !exec("insert into found values (1, 5)") || !exec("update found set v = 5 where id = 1", &rows))
        return ::testing::AssertionFailure() << "no table";
      tr.Rollback();
      if (rows != 1) return ::testing::AssertionFailure() << "the update found " << rows << " rows";
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure();
}

// A side counted: SQLite's file opens, or the connections a relay in front
// of the server took.
class CountedSide {
 public:
  explicit CountedSide(ServerKind kind) : m_server(kind) {
    if (!m_server.Available()) return;
    if (kind == ServerKind::SQLite) {
      m_files = std::make_unique<FileOpenCounter>(m_server.SqlitePath());
      m_conn = m_server.ConnString();
    } else {
      m_proxy = std::make_unique<tlytest::SilencingRelay>(PortOf(m_server.ConnString()));
      m_conn = WithPort(m_server.ConnString(), m_proxy->Port());
    }
  }
  const tlytest::TestServer& Server() const { return m_server; }
  // The string that leads through the counter.
  const std::string& Conn() const { return m_conn; }
  int Connects() { return m_files ? m_files->Opens() : m_proxy->Accepted(); }

 private:
  tlytest::TestServer m_server;
  std::unique_ptr<FileOpenCounter> m_files;
  std::unique_ptr<tlytest::SilencingRelay> m_proxy;
  std::string m_conn;
};

class ConnectOnceTest : public ::testing::TestWithParam<ServerKind> {};

// The driver is known from the string before the connect: its switches go
// into the first connect, and there is no second.
TEST_P(ConnectOnceTest, ASideWhoseDriverTheStringNamesConnectsOnceAndStillDoesItsJob) {
  for (bool stream : {true, false}) {
    SCOPED_TRACE(stream ? "streaming" : "not asked to stream");
    CountedSide side(GetParam());
    TLY_REQUIRE_SERVER(side.Server());
    tlytest::HubCapture hub;
    CQVTr tr;
    tagConnectOption option;
    option.m_bStreamResults = stream;
    ASSERT_EQ(tr.Connect(side.Conn().c_str(), option, nullptr), 0) << hub.Dump();
    EXPECT_EQ(side.Connects(), 1);
    if (stream || GetParam() == ServerKind::MariaDB) {
      EXPECT_TRUE(DoesItsJob(GetParam(), tr, side.Server()));
    }
    tr.Disconnect();
  }
}

// A login the server refuses, or a server that never answers, is tried
// once: a second try with the switches left out would fail the same way,
// doubling the wait and the failed logins the server counts.
class FailedLoginTest : public ::testing::TestWithParam<ServerKind> {};

TEST_P(FailedLoginTest, IsTriedOnceAndSaysWhatTheDriverSaid) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  tlytest::SilentServer silent;
  ASSERT_NE(silent.Port(), 0);
  struct Case {
    const char* what;
    int target;
    std::string message;  // what the driver says
  } cases[] = {
      {"wrong password", PortOf(server.ConnString()),
       GetParam() == ServerKind::PostgreSQL ? "password authentication failed" : "Access denied"},
      {"silent server", silent.Port(), GetParam() == ServerKind::PostgreSQL ? "timeout expired" : "handshake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tlytest::SilencingRelay proxy(c.target);
    std::string conn = WithPort(server.ConnString(), proxy.Port());
    std::string pwd;
    qvconnstr::tagAttrSpan span;
    ASSERT_TRUE(qvconnstr::FindAttr(conn, "PWD", pwd, &span));
    conn = qvconnstr::ReplaceValue(conn, span, "not-the-password");
    tlytest::HubCapture hub;
    CQVTr tr;
    tagConnectOption option;
    option.m_bStreamResults = true;
    option.m_nLoginTimeout = 2;
    const int16_t rc = tr.Connect(conn.c_str(), option, nullptr);
    EXPECT_FALSE(rc == 0 || rc == 1);
    EXPECT_FALSE(tr.IsConnected());
    EXPECT_EQ(proxy.Accepted(), 1);
    EXPECT_TRUE(hub.Has(c.message)) << hub.Dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, ConnectOnceTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, FailedLoginTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

// A data source that names its driver is as good as the driver named; a
// file data source is read by the driver manager alone, so the driver is
// only known once connected and the connection is made again as before.
TEST(ConnectOnce, ADataSourceNamingItsDriverConnectsOnceAFileDataSourceTwice) {
  CountedSide side(ServerKind::SQLite);
  TLY_REQUIRE_SERVER(side.Server());
  tlytest::TempDir dir;
  const std::string ini = dir.File("odbc.ini"), fileDsn = dir.File("side.dsn");
  std::ofstream(ini) << "[tly_once]\nDriver=SQLite3\nDatabase=" << side.Server().SqlitePath() << "\n";
  std::ofstream(fileDsn) << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << side.Server().SqlitePath() << "\n";
  const char* before = std::getenv("ODBCINI");
  const std::string saved = before ? before : "";
  setenv("ODBCINI", ini.c_str(), 1);
  struct Case {
    std::string conn;
    int connects;
  } cases[] = {{"DSN=tly_once", 1}, {"FILEDSN=" + fileDsn, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conn);
    const int was = side.Connects();
    tlytest::HubCapture hub;
    CQVTr tr;
    tagConnectOption option;
    option.m_bStreamResults = true;
    ASSERT_EQ(tr.Connect(c.conn.c_str(), option, nullptr), 0) << hub.Dump();
    EXPECT_EQ(side.Connects() - was, c.connects);
    EXPECT_TRUE(DoesItsJob(ServerKind::SQLite, tr, side.Server()));
    tr.Disconnect();
  }
  if (before)
    setenv("ODBCINI", saved.c_str(), 1);
  else
    unsetenv("ODBCINI");
}

}  // namespace
