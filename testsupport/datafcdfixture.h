// The data-only facades' test scaffolding: a repository, two sides with
// tables made by the test, stored table-pair nodes, and the facades the
// comparison kinds open for them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/servers.h"
#include "testsupport/facadefixture.h"
#include "tlymcob/facade/datafcdkinds.h"

namespace cobtest {

using tlytest::ServerKind;

// Sides on SQLite files with an SQLite repository; PostgreSQL against
// MariaDB with the repository on either server, or on SQLite too when the
// test asks for server sides.
class DataFcdFixture : public fcdtest::FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure()) return;
    if (IsServer() || m_bServerSides) ChooseServerSides();
    if (HasFatalFailure()) return;
    for (int s : {0, 1}) ASSERT_TRUE(m_side[s].Connect(m_sideConn[s])) << m_side[s].LastError();
    COstrelDataFcdKinds::Register();
  }
  void TearDown() override {
    m_items.clear();
    COstrelDataFcdKinds::Unregister();
    for (int s : {0, 1}) {
      for (const std::string& t : m_tables[s]) m_side[s].Exec("drop table " + Quoted(s, t));
      m_side[s].Disconnect();
    }
    FacadeTest::TearDown();
  }

  // PostgreSQL against MariaDB; a test may pair other products.
  virtual void ChooseServerSides() {
    const ServerKind kinds[2] = {ServerKind::PostgreSQL, ServerKind::MariaDB};
    for (int s : {0, 1}) {
      tlytest::TestServer server(kinds[s]);
      TLY_REQUIRE_SERVER(server);
      m_sideConn[s] = server.ConnString();
      m_kind[s] = kinds[s];
    }
  }

  std::string Quoted(int s, const std::string& name) const {
    const char q = m_kind[s] == ServerKind::MariaDB ? '`' : '"';
    std::string out(1, q);
    for (char c : name) out += c == q ? std::string(2, c) : std::string(1, c);
    return out + q;
  }
  // The side's table of that name, made afresh with its rows.
  void Table(int s, const std::string& name, const std::string& cols, const std::vector<std::string>& rows) {
    m_side[s].Exec("drop table if exists " + Quoted(s, name));
    ASSERT_TRUE(m_side[s].Exec("create table " + Quoted(s, name) + " (" + cols + ")")) << m_side[s].LastError();
    m_tables[s].push_back(name);
    for (const std::string& r : rows)
      ASSERT_TRUE(m_side[s].Exec("insert into " + Quoted(s, name) + " values (" + r + ")")) << m_side[s].LastError();
  }
  // A stored table-pair node of the root, naming the table on each side;
  // the test keeps a use of it until the fixture frees it.
  NODE* PairNode(COstrelFcd* fcd, const std::string& name) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      n->SetRsType(s, RSTYPE::TBLVIEW);
      n->SetRsOid(s, NewResultSet());
      n->SetSchemObject(s, tagSchemObject("", m_kind[s] == ServerKind::PostgreSQL ? "public" : "", name));
    }
    StorePair(n, 777);
    return Keep(n, fcd);
  }
  // The node pair's stored comparison row (its own buffer size, nothing
  // else set) and the pair rows of both directions, each side open to the
  // updates a synchronize writes (a side closed to them refuses it).
  void StorePair(NODE* n, int32_t bufferSize) {
    Exec("insert into ostrel_comparison (buffer_size, buffer_size_inherit) values (" + std::to_string(bufferSize) +
         ", 0)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid, upd_ind) values (" +
           std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ", 1)");
  }
  // The node's stored rows of its result-set pair, both directions.
  void StoreNode(NODE* node, COstrelFcd* fcd) {
    const std::string no = Scalar("select coalesce(max(node_no), 0) + 1 from ostrel_node");
    node->SetNodeNoField(std::stoi(no));
    Exec("insert into ostrel_node (node_no, node_type_cd) values (" + no + ", 'RS')");
    const std::string ds[2] = {std::to_string(fcd->GetDsID(0)), std::to_string(fcd->GetDsID(1))};
    const std::string rs[2] = {std::to_string(node->GetRsOid(0)), std::to_string(node->GetRsOid(1))};
    for (int s : {0, 1})
      Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values (" + no +
           ", " + ds[s] + ", " + ds[s ^ 1] + ", " + rs[s] + ", " + rs[s ^ 1] + ")");
  }
  // A stored folder node of the root with its pair's stored settings.
  NODE* FolderNode(COstrelFcd* fcd, int32_t bufferSize) {
    NODE* folder = new NODE(NODETYPE::COMPARISON_FOLDER);
    for (int s : {0, 1}) {
      folder->SetRsType(s, RSTYPE::FOLDER);
      folder->SetRsOid(s, NewResultSet("FOLDER"));
    }
    StorePair(folder, bufferSize);
    return Keep(folder, fcd);
  }
  NODE* Keep(NODE* n, COstrelFcd* fcd) {
    n->Acquire();
    n->AcquireFcd(fcd);
    m_nodes.push_back(n);
    return n;
  }
  // The facade the kind opens for the node, bound to it; the test owns it.
  template <class FCD>
  FCD* Open(const SYNCID& kind, NODE* node) {
    COstrelBase* item = kind.CreateCmpObjFcd(node);
    auto* fcd = dynamic_cast<FCD*>(item);
    EXPECT_NE(fcd, nullptr) << kind.GetCD();
    if (!fcd) {
      delete item;
      return nullptr;
    }
    m_items.push_back(std::unique_ptr<COstrelBase>(item));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    return fcd;
  }

  std::string HubText() {
    std::string all;
    for (const std::string& t : m_hub->Texts()) all += t + "\n";
    return all;
  }

  tlytest::HubCapture m_hub;
  bool m_bServerSides = false;
  ServerKind m_kind[2] = {ServerKind::SQLite, ServerKind::SQLite};
  tlytest::OdbcConn m_side[2];
  std::vector<std::string> m_tables[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

}  // namespace cobtest
