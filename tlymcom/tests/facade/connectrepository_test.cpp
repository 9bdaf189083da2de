// The repository connect of the common facade on repositories made by the
// schema scripts, on every test server: accepted levels, a database without
// repository tables, an older repository and a newer one with and without
// its level cross-reference.
#include <gtest/gtest.h>

#include "qvcom/dataobject/qvutil.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"

using tlytest::HubCapture;
using tlytest::ServerKind;

namespace {

class ConnectRepositoryTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
  }
  void TearDown() override {
    COstrelComFcd::DestroyInstance();
    DsTest::TearDown();
  }
  static tagDataSourceEntry EntryFor(const std::string& conn, const char* name = "Repo") {
    tagDataSourceEntry e;
    e.m_nEntry = 3;
    e.m_strName = name;
    e.m_strParams = dstest::ServerParams(conn, &e.m_strUser, &e.m_strPassword);
    return e;
  }
  // Connects the repository and takes the references a comparison holds on
  // its pool: the pool, or null when the connect failed.
  static COstrelDsPoolRepository* ConnectUsedByAComparison(const tlytest::TestRepository& rep, const char* name) {
    COstrelComFcd* fcd = COstrelComFcd::Get();
    int level = 0;
    EXPECT_EQ(fcd->ConnectToRepository(EntryFor(rep.ConnString(), name), nullptr, level), 0);
    if (!fcd->IsConnectedToRepository()) return nullptr;
    COstrelDsPoolRepository* pool = fcd->GetRepositoryPool();
    pool->IncrementRef(false);
    pool->IncrementRef(true);
    return pool;
  }
  static void Exec(const tlytest::TestRepository& rep, const std::string& sql) {
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(rep.ConnString()));
    ASSERT_TRUE(db.Exec(sql)) << sql << " " << db.LastError();
  }
};

TEST_P(ConnectRepositoryTest, LevelDecidesTheOutcome) {
  struct Case {
    const char* what;
    std::vector<std::string> sql;  // changes of the repository's rows before the connect
    long result;
    int level;
    const char* message;  // part of the message the refusal reports
  };
  const Case cases[] = {
      {"current level", {}, 0, 145, nullptr},
      // A creation killed before it wrote the level: the tables of 142 and
      // no level, never taken for an older repository.
      {"nothing recorded, tables of 142",
       {"delete from ostrel_repository"},
       -1,
       COstrelTr::LEVEL_INCOMPLETE,
       "Data source 'Repo' holds repository tables but no repository level: its creation did not finish, so it is "
       "not used as a repository. Drop it with the repository wizard, then create it again"},
      {"killed before the level table was made",
       {"drop table ostrel_repository"},
       -1,
       COstrelTr::LEVEL_INCOMPLETE,
       "its creation did not finish"},
      {"the level before",
       {"update ostrel_repository set replevel = 144 where rep_type_cd = 'CUR'"},
       -1,
       144,
       "Can not use repository 'Repo' because its level is lower than the application repository level"},
      {"an older level",
       {"update ostrel_repository set replevel = 130 where rep_type_cd = 'CUR'"},
       -1,
       130,
       "Can not use repository 'Repo' because its level is lower than the application repository level"},
      {"newer without cross-reference",
       {"update ostrel_repository set replevel = 146 where rep_type_cd = 'CUR'",
        "delete from ostrel_replevel_xref where app_replevel = 145 and replevel = 146"},
       -1,
       146,
       "Repository level for data source 'Repo' is 146 and is not backward compatible with application "
       "repository level 145"},
      {"newer with cross-reference",
       {"update ostrel_repository set replevel = 146 where rep_type_cd = 'CUR'",
        "insert into ostrel_replevel (replevel, description) values (146, 'next')",
        "insert into ostrel_replevel_xref (app_replevel, replevel) values (145, 146)"},
       0,
       146,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tlytest::TestRepository rep(GetParam());
    TLY_REQUIRE_REPOSITORY(rep);
    for (const auto& sql : c.sql) Exec(rep, sql);
    COstrelComFcd* fcd = COstrelComFcd::Get();
    HubCapture cap;
    int level = 0;
    EXPECT_EQ(fcd->ConnectToRepository(EntryFor(rep.ConnString()), nullptr, level), c.result) << cap->Dump();
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(fcd->IsConnectedToRepository(), c.result == 0);
    if (c.message) {
      EXPECT_TRUE(cap->Has(c.message)) << cap->Dump();
    }
    if (c.result == 0) {
      // The pool lends repository connections and holds the facade's references.
      COstrelDsRepository* tr = fcd->AcquireRepository(0);
      ASSERT_NE(tr, nullptr);
      fcd->ReleaseRepository(tr, 0);
      EXPECT_EQ(fcd->GetRepositoryPool()->GetRefCount(true), 1);
      EXPECT_EQ(fcd->GetRepositoryPool()->GetRefCount(false), 1);
      EXPECT_EQ(fcd->DisconnectFromRepository(), 0);
      EXPECT_FALSE(fcd->IsConnectedToRepository());
    }
    COstrelComFcd::DestroyInstance();
  }
}

TEST_P(ConnectRepositoryTest, DatabaseWithoutRepositoryTables) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  COstrelComFcd* fcd = COstrelComFcd::Get();
  HubCapture cap;
  int level = 99;
  EXPECT_EQ(fcd->ConnectToRepository(EntryFor(server.ConnString(), "Plain"), nullptr, level), -2);
  EXPECT_EQ(level, 0);
  EXPECT_TRUE(cap->Has("Data source 'Plain' does not have a valid repository")) << cap->Dump();
  EXPECT_TRUE(cap->Has("Use repository wizard to create repository")) << cap->Dump();
  EXPECT_FALSE(fcd->IsConnectedToRepository());
}

// A new repository replaces the current one while a comparison still uses
// the old pool, which stays alive and connected until the comparison lets
// go. The facade gives up its own connection reference once: disconnecting
// again, or connecting another repository after a disconnect, leaves the
// comparisons' references alone.
TEST_P(ConnectRepositoryTest, NewRepositoryReplacesTheCurrentOneAndTheFacadeGivesUpOnlyItsOwnReference) {
  tlytest::TestRepository first(GetParam()), second(GetParam());
  TLY_REQUIRE_REPOSITORY(first);
  TLY_REQUIRE_REPOSITORY(second);
  for (int disconnects : {0, 2}) {
    SCOPED_TRACE(std::to_string(disconnects) + " disconnects before the new connect");
    COstrelComFcd* fcd = COstrelComFcd::Get();
    int level = 0;
    COstrelDsPoolRepository* old = ConnectUsedByAComparison(first, "First");
    ASSERT_NE(old, nullptr);
    for (int i = 0; i < disconnects; ++i) {
      EXPECT_EQ(fcd->DisconnectFromRepository(), 0);
      EXPECT_EQ(old->GetRefCount(true), 1) << "disconnect " << i + 1;
      EXPECT_TRUE(old->IsConnected()) << "disconnect " << i + 1;
    }
    ASSERT_EQ(fcd->ConnectToRepository(EntryFor(second.ConnString(), "Second"), nullptr, level), 0);
    EXPECT_NE(fcd->GetRepositoryPool(), old);
    EXPECT_STREQ(fcd->GetRepositoryPool()->GetName(), "Second");
    EXPECT_EQ(old->GetRefCount(true), 1);
    ASSERT_TRUE(old->IsConnected());
    COstrelDsRepository* tr = old->AcquireConnection(0, nullptr);
    EXPECT_NE(tr, nullptr);
    old->ReleaseConnection(tr, 0);
    // The new pool holds the facade's references; a second disconnect does
    // not take a comparison's from it either.
    COstrelDsPoolRepository* current = fcd->GetRepositoryPool();
    current->IncrementRef(true);
    EXPECT_EQ(fcd->DisconnectFromRepository(), 0);
    EXPECT_EQ(fcd->DisconnectFromRepository(), 0);
    EXPECT_TRUE(current->IsConnected());
    current->DecrementRef(true);
    EXPECT_FALSE(current->IsConnected());
    // The comparison lets go of the old pool: disconnected, then deleted.
    old->DecrementRef(true);
    EXPECT_FALSE(old->IsConnected());
    old->DecrementRef(false);
    COstrelComFcd::DestroyInstance();
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, ConnectRepositoryTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The SQLite driver does not apply parameter bind offsets; the statement layer
// does, so the embedded kind of repository is accepted.
TEST(ConnectRepository, SQLiteRepositoryIsAcceptedThroughTheStatementLayer) {
  QVUseDataObjectProber();
  tlytest::TestRepository rep(ServerKind::SQLite);
  TLY_REQUIRE_REPOSITORY(rep);
  auto tr = rep.Connect();
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(tr->CheckParamBindOffset(false), 0);
  EXPECT_TRUE(tr->IsParamBindOffsetByStmt(false));
  tr->Disconnect();
  tagDataSourceEntry e;
  e.m_nEntry = 1;
  e.m_strName = "Embedded";
  e.m_strParams = rep.ConnString();
  int level = 0;
  EXPECT_EQ(COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level), 0);
  COstrelComFcd::DestroyInstance();
}

}  // namespace
