// Scaffolding of the list-pool tests: a repository made by the schema
// scripts and connected through the common facade, the registrar that gives
// compared databases their data-source rows, and the shared list pool of a
// compared data source on the same server (another database file for
// SQLite, the server's own database otherwise).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvcom/dataobject/qvutil.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"

namespace pooltest {

class ListPoolFixture : public dstest::DsTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    ASSERT_EQ(ConnectRepository(), 0);
    if (GetParam() == tlytest::ServerKind::SQLite) {
      m_listFile = std::make_unique<tlytest::TempSqlite>();
      m_listConn = m_listFile->ConnString();
    } else {
      m_listConn = tlytest::TestServer(GetParam()).ConnString();
    }
    m_nEntry = Store(m_listConn, "Compared");
    ASSERT_NE(m_nEntry, static_cast<uint32_t>(-1));
    m_pool = COstrelComFcd::Get()->AcquireDsPoolList(m_nEntry, nullptr);
    ASSERT_NE(m_pool, nullptr);
  }
  void TearDown() override {
    if (m_pool) COstrelComFcd::Get()->ReleaseDsPoolList(m_pool);
    m_pool = nullptr;
    COstrelComFcd::DestroyInstance();
    m_db.Disconnect();
    m_rep.reset();
    DsTest::TearDown();
  }

  // The repository made current in the facade (again): a new repository
  // pool with fresh caches, with at most `limit` connections when given.
  long ConnectRepository(uint32_t limit = 0) {
    tagDataSourceEntry e;
    e.m_nEntry = 1;
    if (limit) {
      e.m_bLimitConnections = true;
      e.m_nMaxConnections = limit;
    }
    e.m_strName = "Repo";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
    int level = 0;
    return COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level);
  }
  // The list pool given back and acquired again: a new pool object that
  // reads everything afresh.
  void ReacquirePool() {
    COstrelComFcd::Get()->ReleaseDsPoolList(m_pool);
    m_pool = COstrelComFcd::Get()->AcquireDsPoolList(m_nEntry, nullptr);
    ASSERT_NE(m_pool, nullptr);
  }
  static uint32_t Store(const std::string& conn, const char* name) {
    tagDataSourceEntry e;
    e.m_strName = name;
    e.m_strParams = dstest::ServerParams(conn, &e.m_strUser, &e.m_strPassword);
    return COstrelDsSetup::Get().AddEntry(e);
  }

  void Exec(const std::string& sql) { ASSERT_TRUE(m_db.Exec(sql)) << sql; }
  std::string Scalar(const std::string& sql) { return tlytest::Scalar(m_db, sql); }
  int Count(const std::string& tableAndWhere) { return std::stoi(Scalar("select count(*) from " + tableAndWhere)); }
  static std::string Q(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  std::unique_ptr<tlytest::TempSqlite> m_listFile;
  std::string m_listConn;
  uint32_t m_nEntry = static_cast<uint32_t>(-1);
  COstrelDsPoolList* m_pool = nullptr;
};

}  // namespace pooltest
