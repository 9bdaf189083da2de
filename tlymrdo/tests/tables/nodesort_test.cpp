// The node sort table on repositories of every product: the sort list of a
// node and comparison kind written whole, read back in order, one column's
// direction reversed, and the rows of deleted nodes removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelnodesort.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using NodeSortRow = CDOstrelNodeSort::tagBUF;

namespace {

class NodeSortTest : public RepositoryTest {
 protected:
  void SetUp() override {
    RepositoryTest::SetUp();
    if (m_tr) m_sort.SetTransObject(m_tr.get());
  }
  void TearDown() override {
    m_sort.ClearTransObject();
    RepositoryTest::TearDown();
  }
  // The stored list of a node and code as "name+", "name-" in sort_order,
  // read by a plain client after a commit.
  std::vector<std::string> Stored(int32_t node, const char* sync) {
    EXPECT_EQ(m_tr->Commit(), 0);
    auto r = Query("select column_name, sort_order, ascending_ind from ostrel_node_sort where node_no = " +
                   std::to_string(node) + " and sync_cd = '" + sync + "' order by sort_order");
    std::vector<std::string> out;
    for (size_t i = 0; i < r.rows.size(); ++i) {
      EXPECT_EQ(Cell(r.rows[i][1]), std::to_string(i)) << "sort_order counts from 0 in list order";
      out.push_back(Cell(r.rows[i][0]) + (Cell(r.rows[i][2]) == "1" ? "+" : "-"));
    }
    return out;
  }
  // What the tree's sort settings rebuild from the held rows.
  std::vector<std::string> Held() const {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < m_sort.RowCount(); ++i) {
      const NodeSortRow* r = m_sort.GetRow(i);
      out.push_back(std::string(r->column_name) + (r->ascending_ind == 1 ? "+" : "-"));
    }
    return out;
  }

  CDOstrelNodeSort m_sort;
};

using List = std::vector<std::string>;

}  // namespace

TEST_P(NodeSortTest, ASortListIsStoredInOrderPerCodeAndReadBackByTheSameObject) {
  ASSERT_EQ(m_sort.UpdateSortBy(7, "CMPFLDR", {{"name", true}, {"state", false}, {"rows", true}}), 0)
      << AllMessages();
  ASSERT_EQ(m_sort.UpdateSortBy(7, "CMPDBMS", {{"type", false}}), 0) << AllMessages();
  // Replacing one code's list leaves the other code's alone.
  ASSERT_EQ(m_sort.UpdateSortBy(7, "CMPFLDR", {{"state", true}, {"name", false}, {"rows", false}}), 0);
  EXPECT_EQ(Held(), (List{"state+", "name-", "rows-"}));
  EXPECT_EQ(Stored(7, "CMPFLDR"), (List{"state+", "name-", "rows-"}));
  EXPECT_EQ(Stored(7, "CMPDBMS"), (List{"type-"}));

  // The object that just wrote reads with the key it is given, not the last row it wrote.
  uint64_t n = 0;
  ASSERT_EQ(m_sort.Retrieve(7, "CMPDBMS", n), 0) << AllMessages();
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(Held(), (List{"type-"}));

  // Delete takes one code's list only.
  EXPECT_EQ(m_sort.Delete(7, "CMPFLDR"), 0);
  EXPECT_EQ(m_sort.Delete(7, "CMPFLDR"), SQL_NO_DATA);
  EXPECT_TRUE(Stored(7, "CMPFLDR").empty());
  EXPECT_EQ(Stored(7, "CMPDBMS"), (List{"type-"}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(NodeSortTest, AnEmptyListUnsortsTheNodeWithoutWritingAndAbsentListsReadAsNoData) {
  ASSERT_EQ(m_sort.UpdateSortBy(3, "CMPFLDR", {{"name", true}}), 0);
  EXPECT_EQ(m_sort.UpdateSortBy(3, "CMPFLDR", {}), 0);
  EXPECT_EQ(m_sort.RowCount(), 0u);
  EXPECT_TRUE(Stored(3, "CMPFLDR").empty());
  // Nothing stored, and a node that does not exist (negative: NULL) selects nothing.
  for (int32_t node : {3, -1}) {
    SCOPED_TRACE(node);
    uint64_t n = 9;
    EXPECT_EQ(m_sort.Retrieve(node, "CMPFLDR", n), SQL_NO_DATA);
    EXPECT_EQ(n, 0u);
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(NodeSortTest, ReversingAHeldColumnWritesOnlyItsDirection) {
  ASSERT_EQ(m_sort.UpdateSortBy(5, "CMPFLDR", {{"name", true}, {"state", true}}), 0);
  // Right after UpdateSortBy: the rows just written are the held list.
  EXPECT_EQ(m_sort.UpdateSortType(5, "CMPFLDR", "state", false), 0) << AllMessages();
  EXPECT_EQ(Stored(5, "CMPFLDR"), (List{"name+", "state-"}));
  // After a Retrieve by a fresh object too.
  CDOstrelNodeSort other;
  other.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(other.Retrieve(5, "CMPFLDR", n), 0);
  EXPECT_EQ(other.UpdateSortType(5, "CMPFLDR", "name", false), 0);
  EXPECT_EQ(Stored(5, "CMPFLDR"), (List{"name-", "state-"}));
  // A name that differs only in case, or is not held at all, fails silently.
  const size_t before = m_log.Count();
  EXPECT_EQ(other.UpdateSortType(5, "CMPFLDR", "NAME", true), -1);
  EXPECT_EQ(other.UpdateSortType(5, "CMPFLDR", "nothing", true), -1);
  EXPECT_EQ(other.UpdateSortType(5, "CMPFLDR", nullptr, true), -1);
  EXPECT_EQ(m_log.Count(), before) << AllMessages();
  other.ClearTransObject();
  EXPECT_EQ(Stored(5, "CMPFLDR"), (List{"name-", "state-"}));
}

TEST_P(NodeSortTest, UpdateAscendingChangesOneStoredRowAndReportsAMissingOne) {
  ASSERT_EQ(m_sort.UpdateSortBy(8, "CMPFLDR", {{"name", true}}), 0);
  EXPECT_EQ(m_sort.UpdateAscending(8, "CMPFLDR", "name", false), 0) << AllMessages();
  EXPECT_EQ(Stored(8, "CMPFLDR"), (List{"name-"}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();

  int16_t rc = m_sort.UpdateAscending(8, "CMPFLDR", "missing", true);
  EXPECT_EQ(rc, SQL_NO_DATA);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u) << AllMessages();
  EXPECT_EQ(errors[0],
            "Updating ostrel_node_sort ascending ind. Expected to update one row for , node_no: 8, sync_cd: "
            "CMPFLDR, column_name: missing. Number of rows updated: 0");
}

TEST_P(NodeSortTest, ColumnNamesAreStoredAsDataAndCutToTheColumn) {
  struct Case {
    std::string name;
    std::string stored;  // empty: the same as name
  };
  const Case cases[] = {
      {"it's", ""},
      {"a; drop table ostrel_node_sort", ""},
      {"\"quoted\"", ""},
      {"[bracketed]", ""},
      {"`back`", ""},
      {":node_no", ""},
      {std::string(300, 'x'), std::string(256, 'x')},
  };
  int32_t node = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    ++node;
    ASSERT_EQ(m_sort.UpdateSortBy(node, "CMPFLDR", {{c.name.c_str(), true}}), 0) << AllMessages();
    EXPECT_EQ(Stored(node, "CMPFLDR"), (List{(c.stored.empty() ? c.name : c.stored) + "+"}));
  }
  auto warnings = Messages(MSGTYPE::WARNING);
  ASSERT_EQ(warnings.size(), 1u) << AllMessages();
  EXPECT_EQ(warnings[0], "String truncated");
}

TEST_P(NodeSortTest, TextThatIsNotUtf8IsKeptExactlyOrRefusedWithAMessage) {
  const std::string bad = "col\xff\xfe";
  int32_t rc = m_sort.UpdateSortBy(9, "CMPFLDR", {{bad.c_str(), true}});
  if (rc == 0) {
    // Read as the program reads it (the plain client's wide text would drop the bytes).
    ASSERT_EQ(m_tr->Commit(), 0);
    CDOstrelNodeSort back;
    back.SetTransObject(m_tr.get());
    uint64_t n = 0;
    ASSERT_EQ(back.Retrieve(9, "CMPFLDR", n), 0);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(std::string(back.GetRow(0)->column_name), bad);
    back.ClearTransObject();
  } else {
    EXPECT_EQ(rc, -1);
    EXPECT_FALSE(Errors().empty()) << AllMessages();
    m_tr->Rollback();
  }
}

RDO_INSTANTIATE(NodeSortTest);
