// Two sides that differ by construction, for the comparisons of schema
// objects: the parameter is the product paired with PostgreSQL, MariaDB
// giving (PostgreSQL, MariaDB), PostgreSQL two PostgreSQL databases, SQLite
// (SQLite, PostgreSQL); the repository is PostgreSQL's. PostgreSQL objects
// live in a schema of the run, the other products' are dropped at the end,
// and roles or users made for a test after them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tlymcob/tests/retrieve/schobjfixture.h"

namespace cobtest {

class TwoSideTest : public CmpNodeTest {
 protected:
  // The prefix of the run's names (the PostgreSQL schema among them).
  virtual const char* TagPrefix() const = 0;

  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    const ServerKind other = GetParam();
    m_kind[0] = other == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
    m_kind[1] = other == ServerKind::MariaDB ? ServerKind::MariaDB : ServerKind::PostgreSQL;
    if (m_kind[0] == ServerKind::SQLite) {
      m_file = std::make_unique<tlytest::TempSqlite>();
      m_sideConn[0] = m_file->ConnString();
    }
    if (m_kind[1] == ServerKind::MariaDB) {
      tlytest::TestServer mdb(ServerKind::MariaDB);
      TLY_REQUIRE_SERVER(mdb);
      m_sideConn[1] = mdb.ConnString();
    }
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_fcd = NewFcd();
    m_tag = tlytest::UniqueName(TagPrefix());
    for (int s : {0, 1}) {
      if (m_kind[s] == ServerKind::PostgreSQL) {
        m_schema[s] = m_tag;
        ASSERT_TRUE(m_side[s].Exec("create schema " + m_schema[s])) << m_side[s].LastError();
      }
      if (m_kind[s] == ServerKind::MariaDB) m_catalog[s] = tlytest::Scalar(m_side[s], "select database()");
    }
  }
  void TearDown() override {
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
    }
    // Roles outlive schemas on PostgreSQL: they go once their grants went.
    for (int s : {0, 1})
      for (const std::string& d : m_roleDrops[s]) m_side[s].Exec(d);
    for (int s : {0, 1}) m_side[s].Disconnect();
    FacadeTest::TearDown();
  }

  bool IsPG(int s) const { return m_kind[s] == ServerKind::PostgreSQL; }
  bool IsMariaDB(int s) const { return m_kind[s] == ServerKind::MariaDB; }
  bool IsSQLite(int s) const { return m_kind[s] == ServerKind::SQLite; }
  bool SameProduct() const { return m_kind[0] == m_kind[1]; }
  // 0 two PostgreSQL databases, 1 PostgreSQL with MariaDB, 2 SQLite with PostgreSQL.
  int Pairing() const { return SameProduct() ? 0 : IsMariaDB(1) ? 1 : 2; }

  std::string Quoted(int s, const std::string& name) const {
    const char q = IsMariaDB(s) ? '`' : '"';
    std::string out(1, q);
    for (char c : name) out += c == q ? std::string(2, c) : std::string(1, c);
    return out + q;
  }
  std::string QQ(int s, const std::string& name) const {
    return m_schema[s].empty() ? Quoted(s, name) : m_schema[s] + "." + Quoted(s, name);
  }
  // Runs the statement on the side; `drop` undoes it at the end where no
  // schema of the run takes the object with it.
  void Make(int s, const std::string& sql, const std::string& drop = {}) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (!drop.empty() && !IsPG(s)) m_drops[s].push_back(drop);
  }
  template <class F>
  F* Keep(F* item) {
    m_items.emplace_back(item);
    return item;
  }
  std::string HubText() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records()) all += r.text + "\n";
    return all;
  }

  tlytest::HubCapture m_hub;
  ServerKind m_kind[2] = {ServerKind::PostgreSQL, ServerKind::PostgreSQL};
  std::unique_ptr<tlytest::TempSqlite> m_file;
  tlytest::OdbcConn m_side[2];
  fcdtest::CountingFcd* m_fcd = nullptr;
  std::string m_tag;
  std::string m_schema[2];
  std::string m_catalog[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::string> m_roleDrops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

}  // namespace cobtest
