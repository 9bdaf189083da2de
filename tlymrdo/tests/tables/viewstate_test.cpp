// Deleting a workspace node clears the view state of its whole subtree (sort
// lists, toolbar choices of its nodes and of the virtual nodes below them,
// remembered tabs that show them and their row filters) in the transaction
// that deletes the nodes: all of it goes on commit, none of it on rollback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelnodesort.h"
#include "tlymrdo/tables/ostrelnodetoolbar.h"
#include "tlymrdo/tables/ostrelopen.h"
#include "tlymrdo/tables/ostrelvirtualnodetoolbar.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;

namespace {

class ViewStateTest : public RepositoryTest {
 protected:
  // Document 1: bookmark 50 and the tree 1 -> (2 -> 3), 1 -> 5, each node
  // with a sort list, a toolbar choice and a virtual node's choice below it.
  // Tabs of the bookmark: 0 the browser, 1 node 3, 2 a virtual node below 2,
  // 3 node 5, 4 a virtual node below 5; each tab but the browser has a filter.
  void MakeState() {
    struct Node {
      int32_t no, parent;
    };
    for (Node n : {Node{1, -1}, Node{2, 1}, Node{3, 2}, Node{5, 1}, Node{50, -1}}) {
      std::string parent = n.parent < 0 ? "NULL" : std::to_string(n.parent);
      ASSERT_TRUE(Exec("insert into ostrel_node (node_no, cmp_oid, node_name, parent_node_no, node_type_cd) values (" +
                       std::to_string(n.no) + ", 1, 'n" + std::to_string(n.no) + "', " + parent + ", '" +
                       (n.no == 50 ? "BOOKMARK" : "CMPRSNFD") + "')"));
    }
    CDOstrelNodeSort sort;
    sort.SetTransObject(m_tr.get());
    CDOstrelNodeToolbar toolbar(m_tr.get());
    CDOstrelVirtualNodeToolbar virt(m_tr.get());
    for (int32_t n : {1, 2, 3, 5}) {
      ASSERT_EQ(sort.UpdateSortBy(n, "CMPFLDR", {{"name", true}, {"state", false}}), 0) << AllMessages();
      ASSERT_EQ(toolbar.Insert(n, "CMPFLDR", "TBCFLDR"), 0);
      ASSERT_EQ(virt.Insert(n, 5, 9, "CMPTABLE", "TBCTBLE"), 0);
    }
    CDOstrelOpen open(m_tr.get());
    CDOstrelOpenRowFilter filters;
    filters.SetTransObject(m_tr.get());
    open.AddItem(50, 0, "DETAIL", nullptr, true, -1, nullptr, -1);
    open.AddItem(50, 1, "DETAIL", nullptr, false, 3, nullptr, -1);
    open.AddItem(50, 2, "DETAIL", nullptr, false, -1, "Orders", 2);
    open.AddItem(50, 3, "DETAIL", nullptr, false, 5, nullptr, -1);
    open.AddItem(50, 4, "DETAIL", nullptr, false, -1, "Lines", 5);
    for (int32_t item : {1, 2, 3, 4}) filters.AddColPair(50, item, 0, 0);
    int64_t affected = 0;
    ASSERT_EQ(open.Update(affected), 0) << AllMessages();
    ASSERT_EQ(filters.Update(affected), 0) << AllMessages();
    sort.ClearTransObject();
    toolbar.ClearTransObject();
    virt.ClearTransObject();
    open.ClearTransObject();
    filters.ClearTransObject();
    ASSERT_EQ(m_tr->Commit(), 0);
  }

  // The node and every node below it, walked through parent_node_no.
  std::vector<int32_t> Subtree(int32_t node) {
    std::vector<int32_t> out{node};
    for (size_t i = 0; i < out.size(); ++i) {
      auto r = Query("select node_no from ostrel_node where parent_node_no = " + std::to_string(out[i]));
      for (const auto& row : r.rows) out.push_back(std::stoi(Cell(row[0])));
    }
    return out;
  }

  // Deletes the nodes and their view state as the workspace does, on one
  // connection, without ending the transaction.
  void DeleteNodes(const std::vector<int32_t>& nodes) {
    CDOstrelNodeSort sort;
    sort.SetTransObject(m_tr.get());
    CDOstrelNodeToolbar toolbar(m_tr.get());
    CDOstrelVirtualNodeToolbar virt(m_tr.get());
    CDOstrelOpen open(m_tr.get());
    CDOstrelOpenRowFilter filters;
    filters.SetTransObject(m_tr.get());
    uint64_t n = 0;
    // The tabs the document holds while it is open.
    ASSERT_EQ(open.RetrieveCmpOid(1, n), 0);
    ASSERT_EQ(filters.RetrieveCmpOid(1, n), 0);

    std::string list;
    for (int32_t node : nodes) list += (list.empty() ? "" : ", ") + std::to_string(node);
    ASSERT_TRUE(Exec("delete from ostrel_node where node_no in (" + list + ")"));
    EXPECT_EQ(sort.DeleteNodes(nodes), 0) << AllMessages();
    EXPECT_EQ(toolbar.DeleteNodes(nodes), 0) << AllMessages();
    EXPECT_EQ(virt.DeleteNodes(nodes), 0) << AllMessages();
    std::vector<OstrelOpenItemKey> items;
    open.DeleteNodeItems(nodes, items);
    filters.DeleteItems(items);
    int64_t affected = 0;
    EXPECT_EQ(filters.Update(affected), 0) << AllMessages();
    EXPECT_EQ(open.Update(affected), 0) << AllMessages();
    open.ResetUpdates(true);
    filters.ResetUpdates(true);
    EXPECT_EQ(open.RowCount(), 3u);
    sort.ClearTransObject();
    toolbar.ClearTransObject();
    virt.ClearTransObject();
    open.ClearTransObject();
    filters.ClearTransObject();
  }

  // What each table holds, as "table: keys" lines.
  std::vector<std::string> State() {
    const char* queries[][2] = {
        {"sort", "select node_no from ostrel_node_sort order by 1"},
        {"toolbar", "select node_no from ostrel_node_toolbar order by 1"},
        {"virtual", "select parent_node_no from ostrel_virtual_node_toolbar order by 1"},
        {"open", "select item_no from ostrel_open order by 1"},
        {"filter", "select item_no from ostrel_open_row_filter order by 1"},
    };
    std::vector<std::string> out;
    for (auto& q : queries) {
      std::string line = std::string(q[0]) + ":";
      for (const auto& row : Query(q[1]).rows) line += " " + Cell(row[0]);
      out.push_back(line);
    }
    return out;
  }
};

using List = std::vector<std::string>;

}  // namespace

TEST_P(ViewStateTest, DeletingANodeClearsItsSubtreesStateInTheDeletingTransaction) {
  MakeState();
  ASSERT_FALSE(HasFatalFailure());
  const List all = {"sort: 1 1 2 2 3 3 5 5", "toolbar: 1 2 3 5", "virtual: 1 1 2 2 3 3 5 5", "open: 0 1 2 3 4",
                    "filter: 1 2 3 4"};
  ASSERT_EQ(State(), all);
  const std::vector<int32_t> subtree = Subtree(2);
  ASSERT_EQ(subtree, (std::vector<int32_t>{2, 3}));

  // Rolled back: nothing of it happened.
  DeleteNodes(subtree);
  m_tr->Rollback();
  EXPECT_EQ(State(), all);

  // Committed: node 2, node 3 and the virtual node below 2 have no state
  // left; node 1, node 5, the browser tab and node 5's tabs keep theirs.
  DeleteNodes(subtree);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(State(), (List{"sort: 1 1 5 5", "toolbar: 1 5", "virtual: 1 1 5 5", "open: 0 3 4", "filter: 3 4"}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ViewStateTest, DeletingNodesWithoutStateIsNoError) {
  CDOstrelNodeSort sort;
  sort.SetTransObject(m_tr.get());
  CDOstrelNodeToolbar toolbar(m_tr.get());
  CDOstrelVirtualNodeToolbar virt(m_tr.get());
  EXPECT_EQ(sort.DeleteNodes({7, 8}), 0);
  EXPECT_EQ(toolbar.DeleteNodes({7, 8}), 0);
  EXPECT_EQ(virt.DeleteNodes({7, 8}), 0);
  EXPECT_EQ(sort.DeleteNodes({}), 0);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  sort.ClearTransObject();
  toolbar.ClearTransObject();
  virt.ClearTransObject();
}

RDO_INSTANTIATE(ViewStateTest);
