#pragma once
// Two sides that differ by construction, listed by a table-list facade as
// the program opens a table-list node: the sample's tables (SampleA against
// SampleB on two SQLite files, with an SQLite repository) or tables made for
// the test on PostgreSQL (side 0, in a schema of its own) against MariaDB
// (side 1), with the repository on PostgreSQL. Side 0 alone has one table
// ("only0"), side 1 alone two ("only1a", "only1b").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/facadefixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/servers.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

namespace schobjsides {

using tlytest::ServerKind;

using samplecmp::ReadSample;
using samplecmp::Statements;

class SidesTest : public fcdtest::FacadeTest {
 protected:
  ServerKind RepositoryKind() const override {
    return GetParam() == ServerKind::SQLite ? ServerKind::SQLite : ServerKind::PostgreSQL;
  }
  bool Sqlite() const { return GetParam() == ServerKind::SQLite; }

  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    if (!Sqlite()) m_sideConn[1] = tlytest::TestServer(ServerKind::MariaDB).ConnString();
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    m_tag = tlytest::UniqueName("g");
    if (Sqlite()) {
      const std::string rows[2] = {ReadSample("sample-a.sql"), ReadSample("sample-b.sql")};
      for (int s : {0, 1}) {
        for (const std::string& st : Statements(ReadSample("sample-schema.sql"))) Make(s, st, {});
        for (const std::string& st : Statements(rows[s])) Make(s, st, {});
      }
    } else {
      m_schema[0] = m_tag + "_s";
      Make(0, "create schema " + m_schema[0], {});
      for (int s : {0, 1})
        for (const char* t : {"customer", "orders"}) Table(s, t);
    }
    Table(0, "only0");
    Table(1, "only1a");
    Table(1, "only1b");
  }
  void TearDown() override {
    m_items.clear();
    for (int s : {0, 1}) {
      if (!m_side[s].Connected()) continue;
      if (!m_schema[s].empty()) m_side[s].Exec("drop schema " + m_schema[s] + " cascade");
      for (auto it = m_drops[s].rbegin(); it != m_drops[s].rend(); ++it) m_side[s].Exec(*it);
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }

  // A table name of the test: the sample's own names on SQLite.
  std::string N(const std::string& suffix) const { return Sqlite() ? suffix : m_tag + "_" + suffix; }
  std::string Q(int s, const std::string& name) const { return m_schema[s].empty() ? name : m_schema[s] + "." + name; }
  void Make(int s, const std::string& sql, const std::string& drop) {
    ASSERT_TRUE(m_side[s].Exec(sql)) << sql << ": " << m_side[s].LastError();
    if (!drop.empty() && (s == 1 || m_schema[0].empty())) m_drops[s].push_back(drop);
  }
  void Table(int s, const std::string& name) {
    Make(s, "create table " + Q(s, N(name)) + " (k integer not null primary key, v varchar(20))", "drop table " + N(name));
  }
  fcdtest::CountingFcd* Fcd() {
    if (!m_fcd) m_fcd = NewFcd();
    return m_fcd;
  }
  // The list node of the test's tables on both sides, stored as the tree
  // stores a pair, and a facade bound to it with tables selected.
  COstrelCmpTableLsFcd* Open() {
    m_list = new NODE(NODETYPE::RESULTSET);
    m_list->SetNodeName("tables");
    for (int s : {0, 1}) {
      m_list->SetRsType(s, RSTYPE::TABLELS);
      m_list->SetRsOid(s, NewResultSet("TABLELS"));
      m_list->SetSchemObject(s, tagSchemObject("", m_schema[s], Sqlite() ? "%" : m_tag + "%"));
    }
    KeepStoredPair(m_list);
    auto* fcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), m_list);
    m_items.emplace_back(fcd);
    EXPECT_EQ(fcd->Set(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) {
      CDOstrelCmpTableLs* d = fcd->GetCmpTableLs()->GetDoCmpTableLs(s);
      d->SetTableType("TABLE", true);
      d->SetTableType("VIEW", false);
    }
    return fcd;
  }
  // Stores the pair's comparison row as the tree does and keeps a use of
  // the node, under the test's root, until the fixture frees it.
  NODE* KeepStoredPair(NODE* n) {
    Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
           std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
    n->SetParentNode(Fcd()->GetCmpRoot());
    n->AcquireFcd(Fcd());
    n->Acquire();
    m_nodes.push_back(n);
    return n;
  }
  std::string HubText() {
    std::string all;
    for (const tlytest::LogRecord& r : m_hub->Records()) all += r.text + "\n";
    return all;
  }

  tlytest::HubCapture m_hub;
  tlytest::OdbcConn m_side[2];
  fcdtest::CountingFcd* m_fcd = nullptr;
  NODE* m_list = nullptr;
  std::string m_tag, m_schema[2];
  std::vector<std::string> m_drops[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

// The storing of a pair of objects as the tree stores one, for a fixture
// over the repository: a node of the objects of that name (or pattern) on
// both sides (schema[s] their schema), with its comparison row, under the
// root's comparison root; the fixture frees it.
template <class Base>
class StoredPairs : public Base {
 protected:
  NODE* StoredPair(fcdtest::CountingFcd* root, const RSTYPE& type, const char* rsType, const std::string schema[2],
                   const std::string& name) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      n->SetRsType(s, type);
      n->SetRsOid(s, this->NewResultSet(rsType));
      n->SetSchemObject(s, tagSchemObject("", schema[s], name));
    }
    this->Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = this->Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      this->Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
                 std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
    n->SetParentNode(root->GetCmpRoot());
    n->AcquireFcd(root);
    n->Acquire();
    this->m_nodes.push_back(n);
    return n;
  }
};

inline std::string PairName(const ::testing::TestParamInfo<ServerKind>& info) {
  return info.param == ServerKind::SQLite ? std::string("SampleAWithSampleB") : std::string("PostgreSQLWithMariaDB");
}

}  // namespace schobjsides
