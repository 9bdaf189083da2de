#pragma once
// The database servers the tests run against. SQLite is always there (a fresh
// file per test); PostgreSQL and MariaDB are private instances that
// scripts/servers.sh starts, handing their ODBC connection strings over in
// TLY_PG_CONN and TLY_MARIADB_CONN.
//
// A missing server skips the test on a developer's quick run, but fails it
// under CI=true, where every server is expected.
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/skip.h"
#include "testsupport/tempfiles.h"

namespace tlytest {

enum class ServerKind { SQLite, PostgreSQL, MariaDB };

// "SQLite", "PostgreSQL", "MariaDB": also the names the servers give themselves
// through SQLGetInfo(SQL_DBMS_NAME).
const char* ServerName(ServerKind kind);
// Lets gtest show the server's name in test names and messages.
void PrintTo(ServerKind kind, std::ostream* os);
// Environment variable holding the connection string; empty for SQLite.
const char* ServerEnvVar(ServerKind kind);

// True when CI is set to true (or 1/yes): then no server may be missing.
bool IsCI();

// Every kind, for INSTANTIATE_TEST_SUITE_P. The list does not depend on the
// environment because ctest learns the test names when the binary is built,
// before any server runs; each test finds its server at run time through
// TestServer and TLY_REQUIRE_SERVER. A test that applies to some products only
// goes in a suite instantiated over those (::testing::Values(...)) rather than
// skipping itself, so a full run shows no skipped test.
std::vector<ServerKind> ServerKinds();
// Names the instances of a parameterized suite after the server.
std::string ServerParamName(const ::testing::TestParamInfo<ServerKind>& info);

// The servers a test can reach right now: SQLite, and PostgreSQL and MariaDB
// when their variables are set. Under CI all three, so that a missing one fails
// in TLY_REQUIRE_SERVER instead of quietly dropping out.
std::vector<ServerKind> ConfiguredServers();

// Waits until the server lists a statement whose text holds `marker` (plain
// letters, digits and underscores) as running in another session of the
// database `connString` names (tests of other processes share the server):
// pg_stat_activity on PostgreSQL, information_schema.processlist on MariaDB.
// A test that cancels a statement waits for this instead of sleeping, so the
// cancel cannot arrive before the statement does. SQLite lists nothing and
// always fails here.
::testing::AssertionResult WaitUntilRunning(ServerKind kind, const std::string& connString,
                                            const std::string& marker,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(30));

// One test's way to a server: for SQLite a fresh database file that lives as long
// as the object, otherwise the running server named by the environment.
class TestServer {
 public:
  explicit TestServer(ServerKind kind);

  ServerKind Kind() const { return m_kind; }
  const char* Name() const { return ServerName(m_kind); }
  bool Available() const { return !m_conn.empty(); }
  // ODBC connection string; empty when the server is not available.
  const std::string& ConnString() const { return m_conn; }
  // The SQLite database file; empty for the other servers.
  std::string SqlitePath() const { return m_sqlite ? m_sqlite->Path() : std::string(); }
  // Why the server is not available, for the failure or skip message.
  std::string Unavailable() const;

 private:
  ServerKind m_kind;
  std::string m_conn;
  std::unique_ptr<TempSqlite> m_sqlite;
};

}  // namespace tlytest

// Ends the current test unless the server is available: a failure under CI, a
// skip otherwise. Use in the test body (or a void helper it calls).
#define TLY_REQUIRE_SERVER(server)                  \
  do {                                              \
    if (!(server).Available()) {                    \
      if (::tlytest::IsCI()) {                      \
        FAIL() << (server).Unavailable();           \
      } else {                                      \
        TLY_SKIP_PRODUCT_UNAVAILABLE() << (server).Unavailable(); \
      }                                             \
    }                                               \
  } while (0)
