#pragma once
// A repository made by the repository's own schema scripts, for tests of the
// repository tables: never test-only DDL (a copy of one the scripts made is
// the same). SQLite gets a new database file; PostgreSQL and MariaDB get a new
// database of their own on the test server, dropped again when the object goes.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/tlytest.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymcom/repository/ostrelrepscripts.h"

namespace tlytest {

class TestRepository {
 public:
  // The Sql/ folder of the source tree the tests were built from.
  // The database of the connection string as a repository of the given
  // level and nothing else: its level table and its row.
  static bool MakeLevel(const std::string& conn, int level) {
    CQVTr tr;
    if (QVSqlFailed(tr.Connect(conn.c_str()))) return false;
    bool ok = COstrelRepQuery::Exec(tr,
                                    "create table ostrel_repository (rep_type_cd char(8) not null primary key, "
                                    "replevel smallint, ctrl_ins_dtm timestamp null, ctrl_upd_dtm timestamp null, "
                                    "ctrl_usr_id varchar(256))",
                                    {}, "MakeLevel") == 0;
    ok = ok && QVSqlOk(tr.Commit()) &&
         COstrelRepScripts::SetRepositoryLevel(tr, static_cast<int16_t>(level)) == 0;
    EXPECT_TRUE(QVSqlOk(tr.Commit()));
    tr.Disconnect();
    return ok;
  }
  static std::string SqlFolder() { return SourceDir() + "/Sql"; }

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

  // A digest of every script of the Sql/ folder and of the level the program
  // records: repositories made from the same scripts at the same level are
  // the same, so one made earlier can be copied.
  static std::string ScriptsDigest() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(SqlFolder(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file()) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    size_t h = static_cast<size_t>(COstrelRepScripts::REPOSITORY_LEVEL);
    for (const std::string& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      h = h * 1000003u ^ std::hash<std::string>{}(f + '\n' + text.str());
    }
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
  }

  explicit TestRepository(ServerKind kind) : m_server(kind) {
    if (!m_server.Available()) return;
    if (kind == ServerKind::SQLite) {
      // Foreign keys (and so cascading deletes) only on connections that ask.
      m_conn = m_server.ConnString() + ";FKSupport=1";
      // Made once per set of scripts and copied: the file is the repository.
      namespace fs = std::filesystem;
      std::string file = m_server.SqlitePath();
      fs::path made = fs::temp_directory_path() /
                      ("tly-repository-" + std::to_string(geteuid()) + "-" + ScriptsDigest() + ".db");
      std::error_code ec;
      if (!fs::exists(made, ec)) {
        if (!Create()) return;
        if (m_nMissingLookups == 0) {
          // Another test may be making it at the same time: each writes a
          // copy of its own and the rename keeps one whole file.
          fs::path part = made.string() + "." + std::to_string(getpid());
          fs::copy_file(file, part, fs::copy_options::overwrite_existing, ec);
          if (!ec) fs::rename(part, made, ec);
          if (ec) fs::remove(part, ec);
        }
        return;
      }
      fs::copy_file(made, file, fs::copy_options::overwrite_existing, ec);
      if (ec) m_error = "Could not copy the repository " + made.string() + ": " + ec.message();
      return;
    }
    std::string create = "CREATE DATABASE ";
    m_database = UniqueName("tlyrep_");
    if (!m_admin.Connect(m_server.ConnString())) {
      m_error = "Could not reach the test server: " + m_admin.LastError();
      m_database.clear();
      return;
    }
    if (kind == ServerKind::PostgreSQL) {
      // A template made once per set of scripts, copied by the server itself.
      std::string tpl = "tlyrep_tpl_" + ScriptsDigest();
      if (Scalar(m_admin, "select count(*) from pg_database where datname = '" + tpl + "'") != "1") {
        std::string building = UniqueName("tlyrep_build_");
        if (m_admin.Exec("CREATE DATABASE " + building)) {
          m_conn = WithDatabase(m_server.ConnString(), building);
          bool made = Create() && m_nMissingLookups == 0;
          // The loser of a race to make it drops its own copy.
          if (!made || !m_admin.Exec("ALTER DATABASE " + building + " RENAME TO " + tpl))
            m_admin.Exec("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
          m_error.clear();
        }
      }
      // A file copy takes a small template in a fraction of the time the
      // default strategy (every block through the write-ahead log) does.
      if (m_admin.Exec("CREATE DATABASE " + m_database + " TEMPLATE " + tpl + " STRATEGY FILE_COPY")) {
        m_conn = WithDatabase(m_server.ConnString(), m_database);
        m_nMissingLookups = 0;
        return;
      }
      // Without the template the repository is made from the scripts.
    }
    if (kind == ServerKind::MariaDB && CopyMariaDBTemplate()) return;
    if (kind == ServerKind::MariaDB) create += m_database + kMariaDBCharset;
    else create += m_database;
    if (!m_admin.Exec(create)) {
      m_error = "Could not create the test database " + m_database + ": " + m_admin.LastError();
      m_database.clear();
      return;
    }
    m_conn = WithDatabase(m_server.ConnString(), m_database);
    Create();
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
    if (m_conn.empty() || QVSqlFailed(tr->Connect(m_conn.c_str())) || !tr->IsConnected()) {
      ADD_FAILURE() << "Could not connect to the test repository on " << m_server.Name() << " " << m_error;
      return nullptr;
    }
    return tr;
  }

 private:
  // A MariaDB repository database's text: the program's own, compared byte by byte.
  static constexpr const char* kMariaDBCharset = " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin";

  // MariaDB cannot copy a database. A template is made by the scripts once
  // per set of them, by one process at a time (a named lock of the server),
  // and marked made by its comment; a repository is then the template's
  // tables as the server defines them, and their rows, made in one statement:
  // the scripts' hundreds of statements, a round trip each, take seconds
  // when the machine is busy. False (and nothing left behind) when the copy
  // cannot be made: the scripts make the repository then.
  bool CopyMariaDBTemplate() {
    const std::string tpl = "tlyrep_tpl_" + ScriptsDigest();
    static std::mutex lock;
    static std::map<std::string, std::string> batches;  // by template
    std::string batch;
    {
      std::lock_guard<std::mutex> g(lock);
      if (auto it = batches.find(tpl); it != batches.end()) batch = it->second;
    }
    if (batch.empty()) {
      if (!MakeMariaDBTemplate(tpl)) return false;
      Result tables;
      if (!m_admin.Query("select table_name from information_schema.tables where table_schema = '" + tpl +
                             "' and table_type = 'BASE TABLE' order by table_name",
                         &tables) ||
          tables.rows.empty())
        return false;
      // One compound statement: no multi-statement switch of the driver.
      std::string rows;
      batch = "BEGIN NOT ATOMIC\nSET FOREIGN_KEY_CHECKS = 0;\n";
      for (const Row& t : tables.rows) {
        if (t.empty() || !t[0]) return false;
        const std::string name = "`" + *t[0] + "`";
        Result def;
        if (!m_admin.Query("SHOW CREATE TABLE `" + tpl + "`." + name, &def) || def.rows.empty() ||
            def.rows[0].size() < 2 || !def.rows[0][1])
          return false;
        batch += *def.rows[0][1] + ";\n";
        rows += "INSERT INTO " + name + " SELECT * FROM `" + tpl + "`." + name + ";\n";
      }
      batch += rows + "SET FOREIGN_KEY_CHECKS = 1;\nEND";
      std::lock_guard<std::mutex> g(lock);
      batches[tpl] = batch;
    }
    if (!m_admin.Exec("CREATE DATABASE " + m_database + kMariaDBCharset)) return false;
    OdbcConn copy;
    if (copy.Connect(WithDatabase(m_server.ConnString(), m_database)) && copy.Exec(batch)) {
      m_conn = WithDatabase(m_server.ConnString(), m_database);
      m_nMissingLookups = 0;
      return true;
    }
    copy.Disconnect();
    m_admin.Exec("DROP DATABASE IF EXISTS " + m_database);
    return false;
  }
  bool MakeMariaDBTemplate(const std::string& tpl) {
    if (Scalar(m_admin, "select get_lock('" + tpl + "', 600)") != "1") return false;
    const std::string isMade =
        "select count(*) from information_schema.schemata where schema_name = '" + tpl + "' and schema_comment = 'made'";
    bool made = Scalar(m_admin, isMade) == "1";
    if (!made && m_admin.Exec("DROP DATABASE IF EXISTS " + tpl) &&
        m_admin.Exec("CREATE DATABASE " + tpl + kMariaDBCharset)) {
      m_conn = WithDatabase(m_server.ConnString(), tpl);
      made = Create() && m_nMissingLookups == 0 && m_admin.Exec("ALTER DATABASE " + tpl + " COMMENT 'made'");
      m_conn.clear();
      m_error.clear();
    }
    Scalar(m_admin, "select release_lock('" + tpl + "')");
    return made;
  }

  // Runs the creation list on the repository database; false on failure.
  bool Create() {
    CQVTr tr;
    if (QVSqlFailed(tr.Connect(m_conn.c_str())) || !tr.IsConnected()) {
      m_error = "Could not connect to the new repository database";
      return false;
    }
    COstrelRepScripts scripts(SqlFolder());
    if (scripts.CreateRepository(tr) != 0) {
      m_error = scripts.GetFirstError().empty() ? std::string("The repository scripts failed")
                                                : scripts.GetFirstError();
    }
    m_nMissingLookups = scripts.GetMissingLookupCount();
    tr.Disconnect();
    return m_error.empty();
  }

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
