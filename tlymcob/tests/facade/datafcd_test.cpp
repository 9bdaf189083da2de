// The data-only facades as the comparison kinds open them: a table pair
// compared through its facade's main comparison, a folder without rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testsupport/datafcdfixture.h"
#include "tlymcob/facade/ostrelcmpfolderfcd.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"

namespace {

using tlytest::ServerKind;

class DataFcdTest : public cobtest::DataFcdFixture {};

TEST_P(DataFcdTest, ATablePairOpensAsATableFacadeWhoseMainComparisonComparesTheTables) {
  // Names that quoting must carry whole: a quote, a semicolon, a blank. Named
  // per run: the server cases share their servers with parallel runs.
  for (const std::string& name :
       {tlytest::UniqueName("cob_pair_t"), "cob we\"ird; `x` t_" + tlytest::UniqueName("w")}) {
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
  const std::string t = tlytest::UniqueName("cob_open_t");
  Table(0, t, "id integer primary key, v varchar(5)", {"1, 'a'", "2, 'b'"});
  Table(1, t, "id integer primary key, v varchar(5)", {"1, 'a'", "3, 'c'"});
  if (HasFatalFailure()) return;
  NODE* node = PairNode(NewFcd(), t);
  const int64_t nodeUses = node->GetRefCount();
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
  // The last use closes it through the application's close procedure, still
  // set to its node as a comparison tree leaves it.
  for (int i = 0; i < uses; ++i) COstrelAppFcd::Get()->Close(item, nullptr, 0);
  COstrelAppFcd::Get()->CloseProcProcessAllWait();
  while (COstrelAppFcd::Get()->GetUICloseCount()) COstrelAppFcd::Get()->OnIdle(0);
  EXPECT_FALSE(COstrelAppFcd::Get()->GetOpenCounts(key, uses, windows) && uses > 0);
  // Its uses of the node went with it.
  EXPECT_EQ(node->GetRefCount(), nodeUses);
}

TEST_P(DataFcdTest, ATableWithoutAPrimaryKeyIsKeyedByItsLongestUniqueIndexAsAnAlternateKey) {
  const std::string ak = tlytest::UniqueName("cob_ak_t"), pk = tlytest::UniqueName("cob_pkuk_t");
  // Nullable columns: a server may take a unique index of required columns
  // for the primary key.
  Table(0, ak, "v varchar(5), region varchar(4), code integer, note varchar(9)",
        {"'a', 'n', 1, 'x1'", "'b', 'n', 2, 'x2'", "'c', 's', 1, 'x3'"});
  Table(1, ak, "code integer, region varchar(4), v varchar(5), note varchar(9)",
        {"1, 'n', 'a', 'x1'", "2, 'n', 'B', 'x2'", "3, 's', 'd', 'x4'"});
  Table(0, pk, "id integer primary key, code integer", {"1, 10"});
  Table(1, pk, "id integer primary key, code integer", {"1, 10"});
  for (int s : {0, 1}) {
    const std::string p = ak + "_" + std::to_string(s);
    // The longest unique index keys the rows, in its own column order.
    for (const auto& [name, cols] : {std::pair<std::string, std::string>{p + "_one", "note"},
                                     {p + "_two", "region, code"}})
      ASSERT_TRUE(m_side[s].Exec("create unique index " + Quoted(s, name) + " on " + Quoted(s, ak) + " (" + cols +
                                 ")"))
          << m_side[s].LastError();
    ASSERT_TRUE(m_side[s].Exec("create unique index " + Quoted(s, pk + "_" + std::to_string(s) + "_c") + " on " +
                               Quoted(s, pk) + " (code)"))
        << m_side[s].LastError();
  }
  fcdtest::CountingFcd* root = NewFcd();
  auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, PairNode(root, ak));
  ASSERT_NE(fcd, nullptr);
  auto* data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(fcd->GetNode(), 0), 0) << HubText();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(data->IsAKKeySeq(s));
    EXPECT_TRUE(data->HasRsKey(s));
    EXPECT_FALSE(data->IsPrimaryKeyAvailable(s));  // no primary-key marks
    std::vector<uint32_t> cols;
    ASSERT_EQ(data->GetRsKeyCols(cols, s), 2u);
    std::string name;
    EXPECT_STREQ(data->GetDataObjectColName(s, cols[0], name), "region");
    EXPECT_STREQ(data->GetDataObjectColName(s, cols[1], name), "code");
  }
  // Paired on (region, code): n/1 same, n/2 different, s/1 and s/3 new.
  ASSERT_EQ(data->GetComparisonKey().size(), 2u);
  EXPECT_EQ(data->GetRowNewCount(0), 1);
  EXPECT_EQ(data->GetRowNewCount(1), 1);
  EXPECT_EQ(data->GetRowSameDifCount(0), 1);
  EXPECT_EQ(data->GetRowSameDifCount(1), 1);
  fcd->Set(nullptr, 0);

  // A primary key wins over a unique index and is no alternate key.
  fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, PairNode(root, pk));
  ASSERT_NE(fcd, nullptr);
  data = fcd->GetTableData();
  ASSERT_EQ(data->Retrieve(fcd->GetNode(), 0), 0) << HubText();
  for (int s : {0, 1}) {
    EXPECT_FALSE(data->IsAKKeySeq(s));
    EXPECT_TRUE(data->IsPrimaryKeyAvailable(s));
  }
  fcd->Set(nullptr, 0);
}

TEST_P(DataFcdTest, TablesWithoutAPrimaryKeyOrMissingAreReportedNotCompared) {
  const std::string t = tlytest::UniqueName("cob_nokey_t");
  Table(0, t, "id integer, v varchar(5)", {"1, 'a'"});
  Table(1, t, "id integer, v varchar(5)", {"1, 'a'"});
  if (HasFatalFailure()) return;
  fcdtest::CountingFcd* root = NewFcd();
  struct Case {
    std::string table;
    const char* message;
  };
  const Case cases[] = {
      {t, "Neither table has a primary key"},
      {"cob_absent_t", "Failed to describe the left table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    auto* fcd = Open<COstrelCmpTableFcd>(SYNCID::CMPTABLE_FCD, PairNode(root, c.table));
    ASSERT_NE(fcd, nullptr);
    m_hub->Clear();
    EXPECT_LT(fcd->GetTableData()->Retrieve(fcd->GetNode(), 0), 0);
    EXPECT_TRUE(m_hub->HasMsg(c.message)) << HubText();
    // The message names the table: a batch prints it alone on standard error.
    bool named = false;
    for (const auto& r : m_hub->Records())
      named = named || (r.text.find(c.message) != std::string::npos && r.text.find(c.table) != std::string::npos);
    EXPECT_TRUE(named) << HubText();
    EXPECT_EQ(fcd->GetTableData()->GetItemCountBase(), 0u);
    fcd->Set(nullptr, 0);
  }
}

TEST_P(DataFcdTest, AFolderOrRootOpensAsAFolderFacadeWithItsScriptsAndNoRows) {
  fcdtest::CountingFcd* root = NewFcd();
  for (const SYNCID* kind : {&SYNCID::CMPFOLDER_FCD, &SYNCID::CMPDBMSROOT_FCD}) {
    SCOPED_TRACE(kind->GetCD());
    NODE* folder = FolderNode(root, 555);
    // One script on the left folder, whose scripts may change data.
    const std::string rs0 = std::to_string(folder->GetRsOid(0));
    Exec("insert into ostrel_script (script_name, rs_oid, script_type_cd, stmtsep_cd, script_text) values ('s" +
         rs0 + "', " + rs0 + ", 'SQL', 'SEMI', 'select 1')");
    Exec("update ostrel_resultset set script_upd_ind = 1 where rs_oid = " + rs0);
    auto* fcd = Open<COstrelCmpFolderFcd>(*kind, folder);
    ASSERT_NE(fcd, nullptr);
    COstrelCmpFolder* main = fcd->GetCmpFolder();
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
