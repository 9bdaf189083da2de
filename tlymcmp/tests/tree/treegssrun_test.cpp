// The tree's generate-sync-script task over real table comparisons: three
// tables chained by foreign keys (g <- p <- c) give one script with the
// parents' sections first, which the target's own client runs with
// stop-on-error, after which the tables compare equal.
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "testsupport/tempfiles.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"
#include "tlymcmp/tests/tree/gssrun.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/syncvocab.h"

using namespace datacmp;
using tlytest::ServerKind;

namespace {

// One item's comparison with what it reads, kept for the test's length.
struct GssRunItem {
  std::unique_ptr<DataCmp> cmp;
  std::unique_ptr<FixedResultSet> rs[2];
  std::vector<std::unique_ptr<SettingsRow>> rows[2];
};

}  // namespace

class TreeGssRunTest : public DataCmpTest {
 protected:
  void TearDown() override {
    if (m_tree) {
      m_tree->StopThreadsWait();
      m_tree->WaitNodeThreads();
      m_tree.reset();
    }
    DropItems();
    for (NODE* n : m_nodes) {
      n->ClearFcd();
      n->ExchangeRef(0);
      delete n;
    }
    m_nodes.clear();
    plt::ProcessMessageQueue();
    DataCmpTest::TearDown();
  }
  // The comparisons give back their uses of the nodes first.
  void DropItems() {
    for (auto& [name, item] : m_keep)
      if (item.cmp) item.cmp->Reset();
    m_keep.clear();
  }
  NODE* Own(NODE* n) {
    n->ExchangeRef(1);
    m_nodes.push_back(n);
    return n;
  }
  // A comparison of the table on both sides, keyed by id.
  void Compare(const std::string& table, GssRunItem& item) {
    for (int s : {0, 1}) m_rs[s] = std::make_unique<FixedResultSet>(s);
    UseCmp(std::make_unique<DataCmp>());
    const std::string select = "select * from " + table;
    ASSERT_TRUE(Describe(0, select, table, {{"id", 1}}));
    ASSERT_TRUE(Describe(1, select, table, {{"id", 1}}));
    item.cmp = std::move(m_cmp);
    for (int s : {0, 1}) {
      item.rs[s] = std::move(m_rs[s]);
      item.rows[s] = std::move(m_rows[s]);
    }
  }
  void ExpectClean(const std::string& table) {
    GssRunItem again;
    Compare(table, again);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(again.cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(again.cmp->GetRowNewCount(0), 0) << table;
    EXPECT_EQ(again.cmp->GetRowNewCount(1), 0) << table;
    EXPECT_EQ(again.cmp->GetRowSameDifCount(0), 0) << table;
    m_cmp.reset();
  }
  // A tree over a folder of the tables, each item on its table's comparison.
  void MakeTree(const std::vector<std::string>& tables, const std::string& catalog, const std::string& schema) {
    m_owner.m_pMain = nullptr;
    NODE* folder = Own(new NODE(NODETYPE::COMPARISON_FOLDER));
    folder->SetNodeNoField(9500);
    folder->SetRsOid(0, 1);
    folder->SetRsOid(1, 2);
    folder->AcquireFcd(&m_fcd);
    folder->SetNodeName("folder");
    m_owner.m_pNode = folder;
    std::vector<NODE*> items;
    for (size_t i = 0; i < tables.size(); ++i) {
      NODE* n = Own(new NODE(NODETYPE::RESULTSET));
      const int32_t rs = 100 + int32_t(i);
      n->SetRsType(0, RSTYPE::TBLVIEW);
      n->SetRsType(1, RSTYPE::TBLVIEW);
      n->SetRsOid(0, rs);
      n->SetRsOid(1, rs + 1000);
      n->SetNodeNoField(rs);
      n->SetNodeName(tables[i]);
      n->SetSchemObject(0, tagSchemObject("", "", tables[i]));
      n->SetSchemObject(1, tagSchemObject(catalog, schema, tables[i]));
      n->SetParentNode(folder);
      n->AcquireFcd(&m_fcd);
      items.push_back(n);
    }
    m_tree = std::make_unique<COstrelCmpTree>(&m_owner, nullptr);
    m_tree->SetNotifyWindow(&m_wnd);
    ASSERT_EQ(m_tree->Set(folder, 0), 0);
    m_tree->Enable(true);
    for (NODE* n : items) n->Acquire();
    ASSERT_EQ(m_tree->AddNodeThread(items), 0u);
    m_tree->WaitNodeThreads();
    // Each item compares through its own comparison, which the test keeps.
    for (size_t i = 0; i < tables.size(); ++i) {
      auto& keep = m_keep[tables[i]];
      Compare(tables[i], keep);
      ASSERT_FALSE(HasFatalFailure());
      const int64_t rowID = m_tree->GetItemRowID(items[i]);
      ASSERT_GE(rowID, 0);
      COstrelCmpTree::tagBUF* row = m_tree->GetRowOf(rowID);
      ASSERT_NE(row, nullptr);
      m_tree->LockRowID(rowID);
      row->cmp = keep.cmp.get();
      row->cmp_use = false;
      m_tree->UnlockRowID(rowID);
    }
  }
  int32_t Run(const tagGenFolderSyncScriptData& d) { return gsstest::Run(*m_tree, d); }

  treetest::TestOwner m_owner;
  gsstest::AckWindow m_wnd;
  std::vector<NODE*> m_nodes;
  std::map<std::string, GssRunItem> m_keep;
  std::unique_ptr<COstrelCmpTree> m_tree;
  tlytest::LogCapture m_log;
};

TEST_F(TreeGssRunTest, ChainedTablesGiveOneScriptThatTheTargetsClientRuns) {
  struct Case {
    ServerKind target;
    const DBMSTYPE* dialect;
    const char* schema;
  } cases[] = {{ServerKind::PostgreSQL, &DBMSTYPE::Postgres, "public"}, {ServerKind::SQLite, &DBMSTYPE::SQLite, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tlytest::ServerName(c.target));
    tlytest::TestServer left(ServerKind::SQLite), right(c.target);
    TLY_REQUIRE_SERVER(right);
    ASSERT_TRUE(Open(left, right));
    const std::string g = tlytest::UniqueName("gg"), p = tlytest::UniqueName("gp"), ch = tlytest::UniqueName("gc");
    for (int s : {0, 1}) {
      for (const std::string& t : {ch, p, g}) m_db[s].Exec("drop table if exists " + t);
      ASSERT_TRUE(m_db[s].Exec("create table " + g + " (id integer primary key, name varchar(20))"));
      ASSERT_TRUE(
          m_db[s].Exec("create table " + p + " (id integer primary key, g_id integer references " + g + "(id))"));
      ASSERT_TRUE(
          m_db[s].Exec("create table " + ch + " (id integer primary key, p_id integer references " + p + "(id))"));
    }
    ASSERT_TRUE(m_db[0].Exec("insert into " + g + " values (1, 'it''s'), (2, 'b')"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + p + " values (10, 1), (20, 2)"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + ch + " values (100, 10), (200, 20), (300, 10)"));
    // The child first, so the order comes from the keys, not from the names.
    // The target's objects as its catalogue names them.
    const std::string catalog =
        c.target == ServerKind::PostgreSQL ? tlytest::Scalar(m_db[1], "select current_database()") : "";
    MakeTree({ch, g, p}, catalog, c.schema);
    ASSERT_FALSE(HasFatalFailure());
    m_tree->AddLog(&m_log);

    tlytest::TempDir dir;
    const DBMSTYPE* dialects[2] = {&DBMSTYPE::SQLite, c.dialect};
    const uint32_t flags[2] = {0, 0};
    tagGenFolderSyncScriptData d(dialects, flags, -1);
    d.m_nIndex = 1;
    GENSYNCSCRIPT& o = d.GetOptions();
    o.SetOutputFolder(dir.Path());
    o.m_strOutputPath = "folder.sql";
    o.m_pEndl = &ENDL::LF;
    const int32_t rc = Run(d);
    std::string log;
    for (const std::string& t : m_log.Texts()) log += t + "\n";
    ASSERT_EQ(rc, 0) << log;
    const std::string file = dir.File("folder.sql");
    const std::string text = gsstest::ReadFile(file);
    EXPECT_NE(text.find("Generated Sync Script"), std::string::npos) << text;
    EXPECT_NE(text.find("Total 3"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.File("folder.tmp")));
    // Parents' inserts before their children's.
    const size_t at[3] = {text.find("insert into " + g), text.find("insert into " + p), text.find("insert into " + ch)};
    EXPECT_TRUE(at[0] != std::string::npos && at[0] < at[1] && at[1] < at[2]) << text;
    const sqlclient::Result r = sqlclient::RunScript(right, file);
    ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n----\n" << text;
    for (const std::string& t : {g, p, ch}) ExpectClean(t);
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + ch), "3");
    m_tree->RemoveLog(&m_log);
    m_tree->StopThreadsWait();
    m_tree.reset();
    DropItems();
    for (int s : {0, 1}) {
      for (const std::string& t : {ch, p, g}) m_db[s].Exec("drop table if exists " + t);
      if (m_fcd.m_pPool[s]) COstrelComFcd::Get()->ReleaseDsPoolList(m_fcd.m_pPool[s]);
      m_fcd.m_pPool[s] = nullptr;
      m_db[s].Disconnect();
    }
  }
}
