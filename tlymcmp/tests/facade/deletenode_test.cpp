// Deleting a stored node: a folder goes with its subtree, its result sets,
// cross references and comparison; a plain comparison node keeps them; the
// saved tabs and the selection of deleted nodes go too; and any refusal on
// the way, in preparing or in writing, leaves everything as it was with the
// scheduler told nothing.
#include <gtest/gtest.h>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "testsupport/facadefixture.h"
#include "tlymcom/vocab/rstype.h"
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
    EXPECT_TRUE(QVSqlOk(tr->Commit()));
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
    EXPECT_TRUE(QVSqlOk(tr->Commit()));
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

TEST_P(DeleteNodeTest, ARefusalOnTheWayLeavesEverythingAndTellsTheSchedulerNothing) {
  int32_t folder = AddNode(NODETYPE::COMPARISON_FOLDER, "F", m_mine, -1);
  Pair(folder, "FOLDER");
  int32_t table = AddNode(NODETYPE::RESULTSET, "T", folder, -1);
  Pair(table, "TBLVIEW");
  int32_t refused = AddNode(NODETYPE::RESULTSET, "Refuse", folder, table);
  Exec("update ostrel_ds_cmp set sel_node_no = " + std::to_string(table));
  for (const std::string& sql :
       fcdtest::RefuseDeleteTrigger(GetParam(), "tly_refuse", "ostrel_node", "old.node_name = 'Refuse'"))
    Exec(sql);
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

class NodeQueryTest : public DeleteNodeTest {
 protected:
  // A stored comparison node over a table pair, as the node the tree holds.
  int32_t QueryNode(NODE& n, std::array<int32_t, 3>& pair) {
    int32_t node = AddNode(NODETYPE::RESULTSET, "Q", m_mine, -1);
    pair = Pair(node, "TBLVIEW");
    n.SetNodeNoField(node);
    for (int side = 0; side < 2; ++side) {
      n.SetRsOid(side, pair[side]);
      n.SetRsType(side, RSTYPE::TBLVIEW);
    }
    return node;
  }
  std::string Seen(int32_t node, int side, const char* column) {
    return Scalar(std::string("select ") + column + " from ostrel_node_resultset where node_no = " +
                  std::to_string(node) + " and ds_oid = " + std::to_string(m_fcd->GetDsOid(side)));
  }
};

TEST_P(NodeQueryTest, AQueryIsBoundInBothMirroredRowsAndClearedToNone) {
  NODE n(NODETYPE::RESULTSET);
  std::array<int32_t, 3> pair{};
  int32_t node = QueryNode(n, pair);
  uint64_t id = 0;
  int32_t q = m_fcd->InsertQuery("it's; a query", "select 1", 0, id);
  ASSERT_GE(q, 0) << m_hub.Dump();
  EXPECT_TRUE(COstrelOwnRepository::IsOk(m_fcd->SetNodeQuery(&n, q, "it's; a query", 0, false))) << m_hub.Dump();
  EXPECT_EQ(Seen(node, 0, "rs_oid"), std::to_string(q));
  if (m_fcd->GetDsOid(0) != m_fcd->GetDsOid(1)) {
    EXPECT_EQ(Seen(node, 1, "rs_oid_other"), std::to_string(q));
  }
  EXPECT_EQ(Count("ostrel_resultset_xref where rs_oid = " + std::to_string(q) +
                  " and rs_oid_other = " + std::to_string(pair[1])),
            1);
  EXPECT_EQ(n.GetRsOid(0), q);
  EXPECT_TRUE(n.GetRsType(0).Is(RSTYPE::QUERY));
  EXPECT_EQ(n.GetSideName(0), "it's; a query");

  int comparisons = Count("ostrel_comparison");
  EXPECT_TRUE(COstrelOwnRepository::IsOk(m_fcd->SetNodeQuery(&n, -1, "", 0, false))) << m_hub.Dump();
  EXPECT_EQ(Seen(node, 0, "rs_oid"), "<null>");
  if (m_fcd->GetDsOid(0) != m_fcd->GetDsOid(1)) {
    EXPECT_EQ(Seen(node, 1, "rs_oid_other"), "<null>");
  }
  EXPECT_TRUE(n.GetRsType(0).Is(RSTYPE::NONE));
  EXPECT_EQ(n.GetRsOid(0), -1);
  // No comparison for a side without result set.
  EXPECT_EQ(Count("ostrel_comparison"), comparisons);
  // A node without stored rows changes nothing, the node included.
  NODE missing(NODETYPE::RESULTSET);
  missing.SetNodeNoField(node + 1000);
  EXPECT_LT(m_fcd->SetNodeQuery(&missing, q, "x", 0, false), 0);
  EXPECT_EQ(missing.GetRsOid(0), -1);
}

TEST_P(NodeQueryTest, ADeletedQueryTakesAllThatUsesItOrNothing) {
  NODE n(NODETYPE::RESULTSET);
  std::array<int32_t, 3> pair{};
  QueryNode(n, pair);
  uint64_t id = 0;
  int32_t q = m_fcd->InsertQuery("q", "select 1", 0, id);
  ASSERT_GE(q, 0) << m_hub.Dump();
  ASSERT_TRUE(COstrelOwnRepository::IsOk(m_fcd->SetNodeQuery(&n, q, "q", 0, false))) << m_hub.Dump();
  std::string qs = std::to_string(q);
  std::string cmp = Scalar("select cmprsn_oid from ostrel_resultset_xref where rs_oid = " + qs);
  Exec("insert into ostrel_column_cmp (cmp_type_cd, rs_oid, column_name, rs_oid_other) values ('DATA', " + qs +
       ", 'a', " + std::to_string(pair[1]) + ")");
  Exec("insert into ostrel_comparison_sort (cmp_type_cd, cmprsn_oid, rs_oid, column_name) values ('DATA', " + cmp +
       ", " + qs + ", 'a')");
  Exec("insert into ostrel_comparison_cmp_type (cmp_type_cd, cmprsn_oid) values ('DATA', " + cmp + ")");
  auto uses = [&] {
    std::string out;
    for (std::string t : {"ostrel_query where rs_oid = " + qs, "ostrel_resultset where rs_oid = " + qs,
                          "ostrel_column_cmp where rs_oid = " + qs, "ostrel_resultset_xref where rs_oid = " + qs,
                          "ostrel_comparison where cmprsn_oid = " + cmp,
                          "ostrel_comparison_sort where cmprsn_oid = " + cmp,
                          "ostrel_comparison_cmp_type where cmprsn_oid = " + cmp})
      out += std::to_string(Count(t)) + " ";
    return out;
  };
  ASSERT_EQ(uses(), "1 1 1 1 1 1 1 ");
  // One step refused, late in the delete: nothing goes.
  for (const std::string& sql : fcdtest::RefuseDeleteTrigger(GetParam(), "tly_refuse_cmp", "ostrel_comparison",
                                                              "old.cmprsn_oid = " + cmp))
    Exec(sql);
  EXPECT_EQ(m_fcd->DeleteQuery(0, id), -1);
  EXPECT_EQ(uses(), "1 1 1 1 1 1 1 ");
  EXPECT_EQ(m_fcd->GetQueryUseCount(0, id), 1);
  Exec(fcdtest::DropTrigger(GetParam(), "tly_refuse_cmp", "ostrel_comparison"));

  EXPECT_EQ(m_fcd->DeleteQuery(0, id), 0) << m_hub.Dump();
  EXPECT_EQ(uses(), "0 0 0 0 0 0 0 ");
  // The node's own pair is no use of the query and stays.
  EXPECT_EQ(Count("ostrel_comparison where cmprsn_oid = " + std::to_string(pair[2])), 1);
  // The pool forgot it: a second delete finds nothing.
  EXPECT_EQ(m_fcd->GetQueryUseCount(0, id), -1);
  EXPECT_EQ(m_fcd->DeleteQuery(0, id), 100);
  // A side without a pool.
  auto* half = NewFcd(m_entries[0], m_entries[1], true, false);
  EXPECT_EQ(half->DeleteQuery(1, id), 100);
  EXPECT_EQ(half->GetQueryUseCount(1, id), -1);
  uint64_t none = 0;
  EXPECT_EQ(half->InsertQuery("x", "select 1", 1, none), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, NodeQueryTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

INSTANTIATE_TEST_SUITE_P(Servers, DeleteNodeTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
