#pragma once
// A repository made by the repository's own schema scripts, for tests of the
// repository tables: never test-only DDL. SQLite gets a new database file;
// PostgreSQL and MariaDB get a new database of their own on the test server,
// dropped again when the object goes.
#include <cctype>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "qvcom/odbc/qvtr.h"
#include "testsupport/tlytest.h"
#include "tlymcom/repository/ostrelrepscripts.h"

#ifndef TLY_SOURCE_DIR
#error "TLY_SOURCE_DIR must name the source tree (set by the tlytest library)"
#endif

namespace tlytest {

// The first value of a query's first row as text: "<null>" for NULL, "<none>"
// without a row, "<error> ..." when the query fails.
inline std::string Scalar(OdbcConn& db, const std::string& sql) {
  Result r;
  if (!db.Query(sql, &r)) return "<error> " + db.LastError();
  if (r.rows.empty() || r.rows[0].empty()) return "<none>";
  return r.rows[0][0] ? *r.rows[0][0] : "<null>";
}

class TestRepository {
 public:
  // The Sql/ folder of the source tree the tests were built from.
  static std::string SqlFolder() { return std::string(TLY_SOURCE_DIR) + "/Sql"; }

  // The connection string with its Database attribute replaced (or added).
  static std::string WithDatabase(const std::string& conn, const std::string& database) {
    std::string out;
    bool done = false;
    size_t start = 0;
    while (start <= conn.size()) {
      size_t end = conn.find(';', start);
      if (end == std::string::npos) end = conn.size();
      std::string part = conn.substr(start, end - start);
      size_t eq = part.find('=');
      std::string key = eq == std::string::npos ? part : part.substr(0, eq);
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (key == "database") {
        part = "Database=" + database;
        done = true;
      }
      if (!part.empty()) out += (out.empty() ? "" : ";") + part;
      start = end + 1;
    }
    if (!done) out += (out.empty() ? "" : ";") + std::string("Database=") + database;
    return out;
  }

  explicit TestRepository(ServerKind kind) : m_server(kind) {
    if (!m_server.Available()) return;
    if (kind == ServerKind::SQLite) {
      // Foreign keys (and so cascading deletes) only on connections that ask.
      m_conn = m_server.ConnString() + ";FKSupport=1";
    } else {
      m_database = UniqueName("tlyrep_");
      std::string create = "CREATE DATABASE " + m_database;
      if (kind == ServerKind::MariaDB) create += " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin";
      if (!m_admin.Connect(m_server.ConnString()) || !m_admin.Exec(create)) {
        m_error = "Could not create the test database " + m_database + ": " + m_admin.LastError();
        m_database.clear();
        return;
      }
      m_conn = WithDatabase(m_server.ConnString(), m_database);
    }
    CQVTr tr;
    if (static_cast<uint16_t>(tr.Connect(m_conn.c_str())) > 1 || !tr.IsConnected()) {
      m_error = "Could not connect to the new repository database";
      return;
    }
    COstrelRepScripts scripts(SqlFolder());
    if (scripts.CreateRepository(tr) != 0) {
      m_error = scripts.GetFirstError().empty() ? std::string("The repository scripts failed")
                                                : scripts.GetFirstError();
    }
    m_nMissingLookups = scripts.GetMissingLookupCount();
    tr.Disconnect();
  }

  ~TestRepository() {
    if (!m_database.empty() && m_admin.Connected()) {
      if (m_server.Kind() == ServerKind::PostgreSQL)
        m_admin.Exec("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
      else
        m_admin.Exec("DROP DATABASE IF EXISTS " + m_database);
    }
  }

  TestRepository(const TestRepository&) = delete;
  TestRepository& operator=(const TestRepository&) = delete;

  ServerKind Kind() const { return m_server.Kind(); }
  // False when the server is missing: use like TLY_REQUIRE_SERVER.
  bool Available() const { return m_server.Available(); }
  std::string Unavailable() const { return m_server.Unavailable(); }
  // The ODBC connection string of the repository database.
  const std::string& ConnString() const { return m_conn; }
  // Why creating the repository failed (the scripts' first error); empty
  // when it was made.
  const std::string& Error() const { return m_error; }
  // Lookup files of the creation list that the Sql/Shared folder lacks.
  size_t MissingLookups() const { return m_nMissingLookups; }

  // A new connection to the repository, in the connection layer's own
  // transaction mode (manual commit); nullptr after ADD_FAILURE.
  std::unique_ptr<CQVTr> Connect() const {
    auto tr = std::make_unique<CQVTr>();
    if (m_conn.empty() || static_cast<uint16_t>(tr->Connect(m_conn.c_str())) > 1 || !tr->IsConnected()) {
      ADD_FAILURE() << "Could not connect to the test repository on " << m_server.Name() << " " << m_error;
      return nullptr;
    }
    return tr;
  }

 private:
  TestServer m_server;
  OdbcConn m_admin;
  std::string m_database;
  std::string m_conn;
  std::string m_error;
  size_t m_nMissingLookups = 0;
};

}  // namespace tlytest

// Ends the test unless the repository was made: a missing server fails under
// CI and skips otherwise, as TLY_REQUIRE_SERVER does; a script failure fails.
#define TLY_REQUIRE_REPOSITORY(rep)                  \
  do {                                               \
    TLY_REQUIRE_SERVER(rep);                         \
    ASSERT_EQ((rep).Error(), "");                    \
  } while (0)
