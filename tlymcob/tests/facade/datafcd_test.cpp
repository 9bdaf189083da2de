// The data-only facades as the comparison kinds open them: a table pair
// compared through its facade's main comparison, a folder without rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/servers.h"
#include "tlymcmp/tests/facade/facadefixture.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/facade/ostrelcmptablefcd.h"

namespace {

using tlytest::ServerKind;

// Sides on SQLite files with an SQLite repository; PostgreSQL against
// MariaDB with the repository on either server.
class DataFcdTest : public fcdtest::FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (HasFatalFailure()) return;
    if (IsServer()) {
      const ServerKind kinds[2] = {ServerKind::PostgreSQL, ServerKind::MariaDB};
      for (int s : {0, 1}) {
        tlytest::TestServer server(kinds[s]);
        TLY_REQUIRE_SERVER(server);
        m_sideConn[s] = server.ConnString();
        m_kind[s] = kinds[s];
      }
    }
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
  // else set) and the pair rows of both directions.
  void StorePair(NODE* n, int32_t bufferSize) {
    Exec("insert into ostrel_comparison (buffer_size, buffer_size_inherit) values (" + std::to_string(bufferSize) +
         ", 0)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
           std::to_string(n->GetRsOid(s)) + ", " + std::to_string(n->GetRsOid(s ^ 1)) + ", " + cmprsn + ")");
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
  ServerKind m_kind[2] = {ServerKind::SQLite, ServerKind::SQLite};
  tlytest::OdbcConn m_side[2];
  std::vector<std::string> m_tables[2];
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

TEST_P(DataFcdTest, ATablePairOpensAsATableFacadeWhoseMainComparisonComparesTheTables) {
  // Names that quoting must carry whole: a quote, a semicolon, a blank.
  for (const std::string name : {"cob_pair_t", "cob we\"ird; `x` t"}) {
    SCOPED_TRACE(name);
    Table(0, name, "id integer primary key, code varchar(10), amount numeric(10,2)",
          {"1, 'a', 1.5", "2, 'b', 2", "3, 'c', 3", "4, 'd', 4"});
    Table(1, name, "ID integer not null, Code varchar(10), amount numeric(10,2), primary key (ID)",
          {"2, 'b', 2.00", "3, 'c', 3.01", "5, 'e', 5", "1, 'a', 1.50"});
    if (HasFatalFailure()) return;
    fcdtest::CountingFcd* root = NewFcd();
    NODE* node = PairNode(root, name);
    auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, node);
    ASSERT_NE(fcd, nullptr);
    // The kinds find the same main comparison the facade names.
    COstrelBase* main = SYNCID::CMPTABLE_FCD.GetTlymatch(fcd);
    ASSERT_EQ(main, fcd->GetCmpMain());
    EXPECT_EQ(fcd->GetCmpBase(SYNCID::CMPTABLE_DATA), main);
    EXPECT_EQ(fcd->GetObjectName(1), name);
    auto* data = fcd->GetTableData();
    bool unset = true, inherit = true;
    EXPECT_EQ(data->GetPropertyBufferSize(unset, inherit), 777);  // the pair's stored setting
    EXPECT_FALSE(unset);
    ASSERT_EQ(data->Retrieve(node, 0), 0) << HubText();
    EXPECT_EQ(data->GetRowNewCount(0), 1);
    EXPECT_EQ(data->GetRowNewCount(1), 1);
    EXPECT_EQ(data->GetRowSameDifCount(0), 1);  // 3: 3.00 against 3.01
    EXPECT_EQ(data->GetRowSameDifCount(1), 2);
    // Paired by name whatever the case, keyed on the primary key, the
    // other pairs compared.
    ASSERT_EQ(data->GetComparisonKey().size(), 1u);
    EXPECT_EQ(data->GetComparisonKey()[0], tagColPair(0, 0));
    EXPECT_EQ(data->GetCmpPairs().size(), 2u);
    fcd->Set(nullptr, 0);
  }
}

TEST_P(DataFcdTest, TheKindsShareOneOpenTableFacadePerNodeAndFindItsMainComparison) {
  Table(0, "cob_open_t", "id integer primary key, v varchar(5)", {"1, 'a'", "2, 'b'"});
  Table(1, "cob_open_t", "id integer primary key, v varchar(5)", {"1, 'a'", "3, 'c'"});
  if (HasFatalFailure()) return;
  NODE* node = PairNode(NewFcd(), "cob_open_t");
  const tagOpenKey key(SYNCID::CMPTABLE_FCD, node, 0);
  COstrelBase* item = SYNCID::CMPTABLE_FCD.AcquireCmpObjFcd(node, key);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(SYNCID::CMPTABLE_FCD.AcquireCmpObjFcd(node, key), item);
  auto* fcd = dynamic_cast<COstrelCmpTableFcd*>(item);
  ASSERT_NE(fcd, nullptr);
  // The table's data kind reaches the open facade's main comparison.
  EXPECT_EQ(SYNCID::CMPTABLE_DATA.GetTlymatch(node, false, nullptr), fcd->GetCmpMain());
  int32_t uses = 0, windows = 0;
  ASSERT_TRUE(COstrelAppFcd::Get()->GetOpenCounts(key, uses, windows));
  EXPECT_EQ(uses, 3);
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  ASSERT_EQ(fcd->GetTableData()->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(fcd->GetTableData()->GetRowNewCount(0), 1);
  EXPECT_EQ(fcd->GetTableData()->GetRowNewCount(1), 1);
  EXPECT_EQ(fcd->GetTableData()->GetRowSameDifCount(1), 1);
  fcd->Set(nullptr, 0);
  // The last use closes it through the application's close procedure.
  for (int i = 0; i < uses; ++i) COstrelAppFcd::Get()->Close(item, nullptr, 0);
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
  EXPECT_FALSE(COstrelAppFcd::Get()->GetOpenCounts(key, uses, windows) && uses > 0);
}

TEST_P(DataFcdTest, TablesWithoutAPrimaryKeyOrMissingAreReportedNotCompared) {
  Table(0, "cob_nokey_t", "id integer, v varchar(5)", {"1, 'a'"});
  Table(1, "cob_nokey_t", "id integer, v varchar(5)", {"1, 'a'"});
  if (HasFatalFailure()) return;
  fcdtest::CountingFcd* root = NewFcd();
  struct Case {
    const char* table;
    const char* message;
  };
  const Case cases[] = {
      {"cob_nokey_t", "Neither table has a primary key"},
      {"cob_absent_t", "Failed to describe the left table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, PairNode(root, c.table));
    ASSERT_NE(fcd, nullptr);
    m_hub->Clear();
    EXPECT_LT(fcd->GetTableData()->Retrieve(fcd->GetNode(), 0), 0);
    EXPECT_TRUE(m_hub->HasMsg(c.message)) << HubText();
    EXPECT_EQ(fcd->GetTableData()->GetItemCountBase(), 0u);
    fcd->Set(nullptr, 0);
  }
}

TEST_P(DataFcdTest, AFolderOrRootOpensAsAFolderFacadeWithItsScriptsAndNoRows) {
  fcdtest::CountingFcd* root = NewFcd();
  for (const SYNCID* kind : {&SYNCID::CMPFOLDER_FCD, &SYNCID::CMPDBMSROOT_FCD}) {
    SCOPED_TRACE(kind->GetCD());
    NODE* folder = new NODE(NODETYPE::COMPARISON_FOLDER);
    for (int s : {0, 1}) {
      folder->SetRsType(s, RSTYPE::FOLDER);
      folder->SetRsOid(s, NewResultSet("FOLDER"));
    }
    StorePair(folder, 555);
    Keep(folder, root);
    // One script on the left folder, whose scripts may change data.
    const std::string rs0 = std::to_string(folder->GetRsOid(0));
    Exec("insert into ostrel_script (script_name, rs_oid, script_type_cd, stmtsep_cd, script_text) values ('s" +
         rs0 + "', " + rs0 + ", 'SQL', 'SEMI', 'select 1')");
    Exec("update ostrel_resultset set script_upd_ind = 1 where rs_oid = " + rs0);
    auto* fcd = Open<COstrelCmpFolderFcd>(*kind, folder);
    ASSERT_NE(fcd, nullptr);
    COstrelCmpFolderData* main = fcd->GetFolderData();
    EXPECT_EQ(fcd->GetCmpMain(), main);
    bool unset = true, inherit = true;
    EXPECT_EQ(main->GetPropertyBufferSize(unset, inherit), 555);
    EXPECT_TRUE(main->GetSyncID().Is(SYNCID::CMPFOLDER_CONTENT));
    EXPECT_EQ(fcd->GetResultSet(0), main->GetNodeResultSet(0));
    EXPECT_EQ(main->GetNodeResultSet(0)->GetScriptDo().GetBaseCount(), 1u);
    EXPECT_EQ(main->GetNodeResultSet(1)->GetScriptDo().GetBaseCount(), 0u);
    EXPECT_TRUE(fcd->GetEffectivePropertyScriptAllowUpdate(0));
    EXPECT_FALSE(fcd->GetEffectivePropertyScriptAllowUpdate(1));
    EXPECT_EQ(main->GetNodeResultSet(1)->GetSQLSelectText(), "");
    EXPECT_EQ(main->Retrieve(folder, 0), 0);
    EXPECT_EQ(main->GetItemCountBase(), 0u);
    fcd->Set(nullptr, 0);
    EXPECT_EQ(main->GetNodeResultSet(0)->GetScriptDo().GetBaseCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Repositories, DataFcdTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
