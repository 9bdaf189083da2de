// A connect waits for a silent server only as long as its login time-out,
// whichever way its driver reads the time-out; SQLite's lock wait is not
// the login time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/logcapture.h"
#include "testsupport/silentserver.h"
#include "testsupport/tlytest.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ODBCINI pointed at a file of the test's own for the life of the object.
class OdbcIniFile {
 public:
  explicit OdbcIniFile(const std::string& text) {
    std::ofstream(m_ini) << text;
    if (const char* before = std::getenv("ODBCINI")) m_saved = before, m_hadOne = true;
    setenv("ODBCINI", m_ini.c_str(), 1);
  }
  ~OdbcIniFile() {
    if (m_hadOne) setenv("ODBCINI", m_saved.c_str(), 1);
    else unsetenv("ODBCINI");
  }

 private:
  tlytest::TempDir m_dir;
  std::string m_ini = m_dir.Path() + "/odbc.ini";
  std::string m_saved;
  bool m_hadOne = false;
};

TEST(LoginTimeout, ASilentServerFailsTheConnectWithinTheTimeOutWithTheDriversMessage) {
  tlytest::SilentServer silent;
  ASSERT_NE(silent.Port(), 0);
  struct Case {
    const char* driver;
    const char* message;  // what the driver says of the time-out
  } cases[] = {
      {"PostgreSQL Unicode", "timeout expired"},
      // MariaDB's driver ignores the attribute and reads its own CONN_TIMEOUT.
      {"MariaDB Unicode", "handshake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    tlytest::HubCapture hub;
    const std::string conn = std::string("Driver=") + c.driver +
                             ";Server=127.0.0.1;Port=" + std::to_string(silent.Port()) +
                             ";Database=silent;Uid=nobody;Pwd=x";
    tagConnectOption option;
    option.m_nLoginTimeout = 2;
    CQVTr tr;
    const Clock::time_point start = Clock::now();
    const int16_t rc = tr.Connect(conn.c_str(), option, nullptr);
    const double took = SecondsSince(start);
    EXPECT_FALSE(rc == 0 || rc == 1);
    EXPECT_FALSE(tr.IsConnected());
    // Bounded generously for a loaded machine; without the time-out the
    // connect would wait for as long as the server stays silent.
    EXPECT_LT(took, 60.0);
    EXPECT_TRUE(hub.Has(c.message)) << hub.Dump();
  }
}

// The process's setting is what a connect without its own uses.
TEST(LoginTimeout, AConnectWithoutItsOwnTimeOutTakesTheProcesssSetting) {
  tlytest::SilentServer silent;
  ASSERT_NE(silent.Port(), 0);
  const uint32_t before = CQVTr::GetLoginTimeout();
  CQVTr::SetLoginTimeout(1);
  tlytest::HubCapture hub;
  CQVTr tr;
  const std::string conn =
      "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(silent.Port()) + ";Database=x;Uid=u";
  const Clock::time_point start = Clock::now();
  const int16_t rc = tr.Connect(conn.c_str(), tagConnectOption{}, nullptr);
  const double took = SecondsSince(start);
  CQVTr::SetLoginTimeout(before);
  EXPECT_FALSE(rc == 0 || rc == 1);
  EXPECT_LT(took, 60.0);
  EXPECT_TRUE(hub.Has("timeout expired")) << hub.Dump();
}

TEST(LoginTimeout, MariaDBsTimeOutIsAddedUnlessTheUserSetOne) {
  OdbcIniFile ini(
      "[tly_ma_own]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nCONN_TIMEOUT=7\n\n"
      "[tly_ma]\nDriver=MariaDB Unicode\nServer=127.0.0.1\n\n"
      "[tly_pg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\n\n"
      "[tly_path]\nDriver=/opt/odbc/libmaodbc.so\n\n");
  const std::string ma = "libmaodbc.so";
  struct Case {
    const char* given;
    std::string driverFile;
    uint32_t seconds;
    const char* amended;  // null: left as it is
  } cases[] = {
      {"Driver=MariaDB Unicode;Server=h", ma, 5, "Driver=MariaDB Unicode;Server=h;CONN_TIMEOUT=5"},
      {"Driver=MariaDB Unicode;Server=h;", ma, 5, "Driver=MariaDB Unicode;Server=h;CONN_TIMEOUT=5"},
      {"Driver=MariaDB Unicode;CONN_TIMEOUT=9", ma, 5, nullptr},
      {"Driver=MariaDB Unicode; conn_timeout =0", ma, 5, nullptr},
      // A value that only looks like the attribute is not the attribute.
      {"Driver=MariaDB Unicode;Pwd={a;CONN_TIMEOUT=9}", ma, 5,
       "Driver=MariaDB Unicode;Pwd={a;CONN_TIMEOUT=9};CONN_TIMEOUT=5"},
      {"Driver=MariaDB Unicode;XCONN_TIMEOUT=9", ma, 5, "Driver=MariaDB Unicode;XCONN_TIMEOUT=9;CONN_TIMEOUT=5"},
      {"Driver=MariaDB Unicode", ma, 0, nullptr},  // no time-out asked
      {"DSN=tly_ma_own;Uid=u", ma, 5, nullptr},     // the data source's own stands
      {"DSN=tly_ma;Uid=u", ma, 5, "DSN=tly_ma;Uid=u;CONN_TIMEOUT=5"},
      // Drivers that take the attribute, or read it as nothing of the kind.
      {"Driver=PostgreSQL Unicode;Server=h", "psqlodbcw.so", 5, nullptr},
      {"Driver=SQLite3;Database=/tmp/x.db;Timeout=100", "libsqlite3odbc.so", 5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    std::string out;
    EXPECT_EQ(CQVTr::LoginTimeoutConnStr(c.given, c.driverFile, c.seconds, out), c.amended != nullptr);
    if (c.amended) {
      EXPECT_EQ(out, c.amended);
    }
  }

  // The driver a string leads to, through its DRIVER or its data source.
  struct Lead {
    const char* given;
    const char* driverFile;
  } leads[] = {
      {"Driver=MariaDB Unicode;Server=h", "libmaodbc.so"},
      {"Driver={PostgreSQL Unicode};Server=h", "psqlodbcw.so"},
      {"Driver=/usr/lib/x/libmaodbc.so", "/usr/lib/x/libmaodbc.so"},
      {"DSN=tly_ma;Uid=u", "libmaodbc.so"},
      {"DSN=tly_pg", "psqlodbcw.so"},
      {"DSN=tly_path", "/opt/odbc/libmaodbc.so"},
      {"DSN=tly_pg;Driver=SQLite3", "libsqlite3odbc.so"},  // the string's driver wins
      {"DSN=tly_missing", ""},
      {"Driver=No Such Driver", ""},
      {"", ""},
  };
  for (const Lead& l : leads) {
    SCOPED_TRACE(l.given);
    EXPECT_EQ(CQVTr::DriverFileOf(l.given), l.driverFile);
  }
}

// The SQLite driver's lock wait (Timeout=, in milliseconds) stays what the
// string says: a login time-out shorter than it does not cut a write short
// that waits for another connection's lock.
TEST(LoginTimeout, SQLiteKeepsTheLockWaitOfItsConnectionString) {
  tlytest::TempDir dir;
  const std::string file = dir.File("locked.db");
  tlytest::OdbcConn holder;
  ASSERT_TRUE(holder.Connect("Driver=SQLite3;Database=" + file));
  ASSERT_TRUE(holder.Exec("create table t (x integer)"));
  ASSERT_TRUE(holder.Exec("begin exclusive"));

  tagConnectOption option;
  option.m_nLoginTimeout = 1;
  CQVTr tr;
  tlytest::HubCapture hub;
  const std::string conn = "Driver=SQLite3;Database=" + file + ";Timeout=3000";
  ASSERT_EQ(tr.Connect(conn.c_str(), option, nullptr), 0) << hub.Dump();
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  stmt.SetSQL("insert into t values (1)");
  const Clock::time_point start = Clock::now();
  int16_t rc = stmt.InitSQLStmt();
  bool canceled = false;
  if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
  const double took = SecondsSince(start);
  stmt.ClearTransObject();
  EXPECT_FALSE(rc == 0 || rc == 1) << "the write did not wait for the lock";
  EXPECT_GE(took, 2.5) << "the lock wait was cut short";
  EXPECT_TRUE(holder.Exec("rollback"));
}

}  // namespace
