// Deleting a stored node: a folder goes with its subtree, its result sets,
// cross references and comparison; a plain comparison node keeps them; the
// saved tabs and the selection of deleted nodes go too; and any refusal on
// the way, in preparing or in writing, leaves everything as it was with the
// scheduler told nothing.
#include <gtest/gtest.h>

#include "tlymcmp/tests/facade/facadefixture.h"
#include "tlymmn/app/mainview.h"

namespace {

using tlytest::ServerKind;

// The scheduler: records the deleted nodes it is told of.
class HeardScheduler : public IOstrelScheduler {
 public:
  void WaitForThreadsExit() override {}
  void OnDeleteNode(NODE*, int32_t nodeNo) override { m_vHeard.push_back(nodeNo); }
  std::vector<int32_t> m_vHeard;
};

class DeleteNodeTest : public fcdtest::OpenFcdTest {
 protected:
  void SetUp() override {
    OpenFcdTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    COstrelAppFcd::Get()->SetScheduler(&m_scheduler);
    m_entries[0] = Entry(0);
    m_entries[1] = Entry(1);
    ASSERT_EQ(Open(m_fcd, m_entries[0], m_entries[1]), 0) << m_hub.Dump();
    m_mine = No("My Comparisons");
  }
  void TearDown() override {
    if (m_fcd) Close(m_fcd);
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->SetScheduler(nullptr);
    OpenFcdTest::TearDown();
  }
  int32_t No(const std::string& name) {
    return std::stoi(Scalar("select node_no from ostrel_node where node_name = '" + name + "'"));
  }
  // A committed node row below parent after prev (-1: first).
  int32_t AddNode(const NODETYPE& type, const char* name, int32_t parent, int32_t prev) {
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    EXPECT_NE(tr, nullptr);
    int32_t node = m_fcd->InsertTreeNode(tr, type, name, parent, prev);
    tr->Commit();
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
    EXPECT_GE(node, 0) << m_hub.Dump();
    return node;
  }
  // Gives the node a result-set pair of the kind, seen from both sides, and
  // the pair's comparison: {rs, rs other, comparison}.
  std::array<int32_t, 3> Pair(int32_t node, const char* kind) {
    int32_t rs0 = NewResultSet(kind), rs1 = NewResultSet(kind);
    std::string d0 = std::to_string(m_fcd->GetDsOid(0)), d1 = std::to_string(m_fcd->GetDsOid(1));
    std::string n = std::to_string(node), r0 = std::to_string(rs0), r1 = std::to_string(rs1);
    Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values (" + n +
         ", " + d0 + ", " + d1 + ", " + r0 + ", " + r1 + ")");
    if (d0 != d1)
      Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) values (" + n +
           ", " + d1 + ", " + d0 + ", " + r1 + ", " + r0 + ")");
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    int32_t cmp = m_fcd->SetResultsetXRefInfo(tr, rs0, rs1, false);
    tr->Commit();
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
    EXPECT_GE(cmp, 0) << m_hub.Dump();
    // Rows hanging on the node and the comparison.
    Exec("insert into ostrel_node_sort (node_no, sync_cd, column_name, sort_order, ascending_ind) values (" + n +
         ", 'CMPDATA', 'a', 0, 1)");
    Exec("insert into ostrel_comparison_cmp_type (cmp_type_cd, cmprsn_oid) values ('DATA', " +
         std::to_string(cmp) + ")");
    return {rs0, rs1, cmp};
  }
  int CountOf(const char* table, const char* column, int32_t key) {
    return Count(std::string(table) + " where " + column + " = " + std::to_string(key));
  }
  // What a pair leaves in the repository: result sets, cross references, comparison and its types.
  int PairRows(const std::array<int32_t, 3>& p) {
    return CountOf("ostrel_resultset", "rs_oid", p[0]) + CountOf("ostrel_resultset", "rs_oid", p[1]) +
           CountOf("ostrel_resultset_xref", "rs_oid", p[0]) + CountOf("ostrel_resultset_xref", "rs_oid", p[1]) +
           CountOf("ostrel_comparison", "cmprsn_oid", p[2]) + CountOf("ostrel_comparison_cmp_type", "cmprsn_oid", p[2]);
  }
  int NodeRows(int32_t node) {
    return CountOf("ostrel_node", "node_no", node) + CountOf("ostrel_node_resultset", "node_no", node) +
           CountOf("ostrel_node_sort", "node_no", node);
  }
  std::string Everything() {
    std::string out;
    for (const char* t : {"ostrel_node", "ostrel_node_resultset", "ostrel_node_sort", "ostrel_resultset",
                          "ostrel_resultset_xref", "ostrel_comparison", "ostrel_comparison_cmp_type", "ostrel_open",
                          "ostrel_ds_cmp where sel_node_no is null"})
      out += std::string(t) + "=" + std::to_string(Count(t)) + " ";
    return out;
  }
  int32_t Delete(int32_t nodeNo, const NODETYPE& type) {
    NODE n(type);
    n.SetNodeNoField(nodeNo);
    return m_fcd->DeleteNode(&n);
  }

  HeardScheduler m_scheduler;
  uint32_t m_entries[2] = {0, 0};
  fcdtest::CountingFcd* m_fcd = nullptr;
  int32_t m_mine = -1;
};

TEST_P(DeleteNodeTest, AFolderGoesWithItsSubtreeAndItsPairAPlainNodeKeepsItsPair) {
  int32_t folder = AddNode(NODETYPE::COMPARISON_FOLDER, "F", m_mine, -1);
  auto folderPair = Pair(folder, "FOLDER");
  int32_t table = AddNode(NODETYPE::RESULTSET, "T", folder, -1);
  auto tablePair = Pair(table, "TBLVIEW");
  int32_t sub = AddNode(NODETYPE::COMPARISON_FOLDER, "U", folder, table);
  int32_t plain = AddNode(NODETYPE::RESULTSET, "P", m_mine, folder);
  auto plainPair = Pair(plain, "TBLVIEW");
  ASSERT_EQ(PairRows(folderPair), 6);

  ASSERT_EQ(Delete(folder, NODETYPE::COMPARISON_FOLDER), 0) << m_hub.Dump();
  EXPECT_EQ(PairRows(folderPair), 0);
  for (int32_t n : {folder, table, sub}) EXPECT_EQ(NodeRows(n), 0) << n;
  // The plain node below the folder keeps its pair; only its own rows went.
  EXPECT_EQ(PairRows(tablePair), 6);
  // The remaining sibling is now the folder's first child.
  EXPECT_EQ(Scalar("select prev_node_no from ostrel_node where node_no = " + std::to_string(plain)), "<null>");
  // Told after the commit, the descendants first and the node itself last.
  EXPECT_EQ(m_scheduler.m_vHeard, (std::vector<int32_t>{sub, table, folder}));

  m_scheduler.m_vHeard.clear();
  ASSERT_EQ(Delete(plain, NODETYPE::RESULTSET), 0) << m_hub.Dump();
  EXPECT_EQ(NodeRows(plain), 0);
  EXPECT_EQ(PairRows(plainPair), 6);
  EXPECT_EQ(m_scheduler.m_vHeard, std::vector<int32_t>{plain});
  // A node that is not stored is no delete.
  EXPECT_EQ(Delete(-1, NODETYPE::RESULTSET), -1);
  EXPECT_EQ(Delete(plain, NODETYPE::RESULTSET), -1);
}

TEST_P(DeleteNodeTest, TheSelectionAndSavedTabsOfDeletedNodesGo) {
  int32_t folder = AddNode(NODETYPE::COMPARISON_FOLDER, "F", m_mine, -1);
  int32_t table = AddNode(NODETYPE::RESULTSET, "T", folder, -1);
  using Tab = COstrelCmpRootFcd::tagOpenTab;
  std::vector<Tab> tabs(2);
  for (int i = 0; i < 2; ++i) {
    tabs[i].m_nPosition = i;
    tabs[i].m_szView = VIEWID::DETAIL.GetCD();
  }
  tabs[0].m_bBrowser = true;
  tabs[1].m_nNodeNo = table;
  ASSERT_EQ(m_fcd->SaveOpenTabs(tabs, 1), 0) << m_hub.Dump();
  Exec("update ostrel_ds_cmp set sel_node_no = " + std::to_string(table));
  // Reopened, the facade holds the saved tabs and the selection.
  Close(m_fcd);
  m_fcd = nullptr;
  ASSERT_EQ(Open(m_fcd, m_entries[0], m_entries[1]), 0) << m_hub.Dump();
  std::string home = "ostrel_open where bookmark_no = " + std::to_string(m_fcd->GetHomeBookmarkNo());
  ASSERT_EQ(Count(home), 2);

  ASSERT_EQ(Delete(folder, NODETYPE::COMPARISON_FOLDER), 0) << m_hub.Dump();
  EXPECT_EQ(Scalar("select sel_node_no from ostrel_ds_cmp where cmp_oid = " + std::to_string(m_fcd->GetCmpOid())),
            "<null>");
  EXPECT_EQ(Count(home), 1);
  EXPECT_EQ(Count(home + " and browser_ind = 1"), 1);
}

// The statement that makes the repository refuse to delete the node named "Refuse".
std::vector<std::string> RefuseTrigger(ServerKind kind) {
  switch (kind) {
    case ServerKind::SQLite:
      return {"create trigger tly_refuse before delete on ostrel_node when old.node_name = 'Refuse' "
              "begin select raise(abort, 'refused'); end"};
    case ServerKind::PostgreSQL:
      return {"create function tly_refuse() returns trigger language plpgsql as $$ begin "
              "if old.node_name = 'Refuse' then raise exception 'refused'; end if; return old; end $$",
              "create trigger tly_refuse before delete on ostrel_node for each row execute function tly_refuse()"};
    case ServerKind::MariaDB:
      return {"create trigger tly_refuse before delete on ostrel_node for each row begin "
              "if old.node_name = 'Refuse' then signal sqlstate '45000' set message_text = 'refused'; end if; end"};
  }
  return {};
}

TEST_P(DeleteNodeTest, ARefusalOnTheWayLeavesEverythingAndTellsTheSchedulerNothing) {
  int32_t folder = AddNode(NODETYPE::COMPARISON_FOLDER, "F", m_mine, -1);
  Pair(folder, "FOLDER");
  int32_t table = AddNode(NODETYPE::RESULTSET, "T", folder, -1);
  Pair(table, "TBLVIEW");
  int32_t refused = AddNode(NODETYPE::RESULTSET, "Refuse", folder, table);
  Exec("update ostrel_ds_cmp set sel_node_no = " + std::to_string(table));
  for (const std::string& sql : RefuseTrigger(GetParam())) Exec(sql);
  std::string before = Everything();

  // Written: the trigger refuses one descendant's row, after everything
  // else was already deleted in the transaction.
  EXPECT_EQ(Delete(folder, NODETYPE::COMPARISON_FOLDER), -1);
  EXPECT_EQ(Everything(), before);
  EXPECT_TRUE(m_scheduler.m_vHeard.empty());

  // Prepared: a list node whose pattern rows are missing cannot be read
  // with the tree, so what hangs on it cannot be known.
  Exec("update ostrel_node set node_name = 'Broken' where node_no = " + std::to_string(refused));
  Pair(refused, "TABLELS");
  before = Everything();
  EXPECT_EQ(Delete(folder, NODETYPE::COMPARISON_FOLDER), -1);
  EXPECT_EQ(Everything(), before);
  EXPECT_TRUE(m_scheduler.m_vHeard.empty());
  EXPECT_NE(m_hub.Dump().find("Failed to prepare the delete of node " + std::to_string(refused)), std::string::npos)
      << m_hub.Dump();
}

INSTANTIATE_TEST_SUITE_P(Servers, DeleteNodeTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
