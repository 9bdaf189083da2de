/*
 * Maps each server kind to its name and environment variable, and works out from these which
 * servers a test can reach. TestServer settles its connection string once, at construction, and an
 * empty string is what marks a server as unavailable. WaitUntilRunning works apart from that: it
 * polls the server's own list of sessions over a second ODBC connection until a marked statement
 * shows up.
 */
#include "testsupport/servers.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <thread>

#include "testsupport/odbcconn.h"

namespace tlytest {

const char* ServerName(ServerKind kind) {
  switch (kind) {
    case ServerKind::SQLite: return "SQLite";
    case ServerKind::PostgreSQL: return "PostgreSQL";
    case ServerKind::MariaDB: return "MariaDB";
  }
  return "?";
}

void PrintTo(ServerKind kind, std::ostream* os) { *os << ServerName(kind); }

const char* ServerEnvVar(ServerKind kind) {
  switch (kind) {
    case ServerKind::SQLite: return "";
    case ServerKind::PostgreSQL: return "TLY_PG_CONN";
    case ServerKind::MariaDB: return "TLY_MARIADB_CONN";
  }
  return "";
}

bool IsCI() {
  // Case does not matter, so "TRUE" and "Yes" count; unset, empty or other values such as "on"
  // give false.
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  return ::strcasecmp(ci, "true") == 0 || ::strcasecmp(ci, "1") == 0 || ::strcasecmp(ci, "yes") == 0;
}

std::vector<ServerKind> ServerKinds() {
  return {ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB};
}

std::string ServerParamName(const ::testing::TestParamInfo<ServerKind>& info) {
  return ServerName(info.param);
}

namespace {
std::string EnvConn(ServerKind kind) {
  // An unset variable and one set to nothing both come out as "", so callers test only for empty.
  const char* value = std::getenv(ServerEnvVar(kind));
  return value != nullptr ? value : "";
}
}  // namespace

std::vector<ServerKind> ConfiguredServers() {
  std::vector<ServerKind> out;
  for (ServerKind kind : ServerKinds()) {
    // With only TLY_PG_CONN set and CI unset, this yields SQLite and PostgreSQL.
    if (kind == ServerKind::SQLite || IsCI() || !EnvConn(kind).empty()) out.push_back(kind);
  }
  return out;
}

TestServer::TestServer(ServerKind kind) : m_kind(kind) {
  if (kind == ServerKind::SQLite) {
    m_sqlite = std::make_unique<TempSqlite>();
    m_conn = m_sqlite->ConnString();
  } else {
    m_conn = EnvConn(kind);
  }
}

std::string TestServer::Unavailable() const {
  if (Available()) return "";
  std::string why = std::string(Name()) + " is not available: " + ServerEnvVar(m_kind) +
                    " is not set. Run the tests through scripts/test.sh, which starts the servers";
  if (IsCI()) why += " (CI=true: every server is required)";
  return why;
}

::testing::AssertionResult WaitUntilRunning(ServerKind kind, const std::string& connString,
                                            const std::string& marker, std::chrono::milliseconds timeout) {
  // The marker is pasted unescaped into a quoted LIKE pattern below, so a quote or a percent sign
  // must not get through.
  for (char c : marker) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
      return ::testing::AssertionFailure() << "marker \"" << marker << "\" must be letters, digits and underscores";
  }
  // An empty marker passes the loop above, and its pattern '%%' would match any statement text.
  if (marker.empty()) return ::testing::AssertionFailure() << "empty marker";
  std::string sql;
  switch (kind) {
    case ServerKind::PostgreSQL:
      // The watcher's own query contains the marker too, so its session is excluded; otherwise it
      // would find itself at once.
      sql = "select count(*) from pg_stat_activity where state = 'active' and pid <> pg_backend_pid()"
            " and datname = current_database() and query like '%" + marker + "%'";
      break;
    case ServerKind::MariaDB:
      // A prepared statement runs as "Execute", a plain one as "Query".
      sql = "select count(*) from information_schema.processlist where id <> connection_id()"
            " and db <=> database() and info like '%" + marker + "%'";
      break;
    case ServerKind::SQLite:
      return ::testing::AssertionFailure() << "SQLite lists no running statements";
  }
  OdbcConn watcher;
  if (auto ok = watcher.Connect(connString); !ok) return ok;
  // Counted from after the connect, on a clock that changes to the system time do not move.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Result r;
    if (auto ok = watcher.Query(sql, &r); !ok) return ok;
    if (!r.rows.empty() && r.rows[0][0] && *r.rows[0][0] != "0") return ::testing::AssertionSuccess();
    // Checked after the query, so even a zero timeout looks once.
    if (std::chrono::steady_clock::now() >= deadline)
      return ::testing::AssertionFailure() << ServerName(kind) << " never listed a statement holding " << marker;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace tlytest
