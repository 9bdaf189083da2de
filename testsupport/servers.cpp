#include "testsupport/servers.h"

#include <strings.h>

#include <cstdlib>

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
  const char* value = std::getenv(ServerEnvVar(kind));
  return value != nullptr ? value : "";
}
}  // namespace

std::vector<ServerKind> ConfiguredServers() {
  std::vector<ServerKind> out;
  for (ServerKind kind : ServerKinds()) {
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

}  // namespace tlytest
