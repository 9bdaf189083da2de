// The node result-set table on repositories of every product: mirrored rows
// written together, the row of a node found by its result sets (and by its
// data sources, so that a node comparing one result set with itself gets the
// right ordering), where-clause use counts and the listings of the upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelnoderesultset.h"
#include "testsupport/repofixture.h"
#include "tlymrdo/tests/tables/treesetup.h"

using rdotest::Exec;
using rdotest::RepositoryTest;
using NodeResultSetRow = CDOstrelNodeResultSet::tagBUF;

namespace {

class NodeResultSetTest : public RepositoryTest {
 protected:
  // Inserts one row through the object's insert (5).
  void Insert(CDOstrelNodeResultSet& t, int32_t node, int32_t ds, int32_t dso, int32_t rs, int32_t rso) {
    NodeResultSetRow* r = t.AddRow();
    ASSERT_NE(r, nullptr);
    t.SetCol(r->ind_node_no, r->node_no, node);
    t.SetCol(r->ind_ds_oid, r->ds_oid, ds);
    t.SetCol(r->ind_ds_oid_other, r->ds_oid_other, dso);
    if (rs >= 0) t.SetCol(r->ind_rs_oid, r->rs_oid, rs);
    if (rso >= 0) t.SetCol(r->ind_rs_oid_other, r->rs_oid_other, rso);
    int64_t affected = 0;
    ASSERT_EQ(t.UpdateRow(affected, r, 0x1), 0) << AllMessages();
  }
  // A node's row of one ordering as "rs_oid rs_oid_other wcl_oid wcl_oid_other".
  std::string Sides(int32_t node, int32_t ds, int32_t dso) {
    EXPECT_EQ(m_tr->Commit(), 0);
    tlytest::Result r = Query("select rs_oid, rs_oid_other, wcl_oid, wcl_oid_other, ctrl_usr_id from "
                              "ostrel_node_resultset where node_no = " +
                              std::to_string(node) + " and ds_oid = " + std::to_string(ds) +
                              " and ds_oid_other = " + std::to_string(dso));
    if (r.rows.size() != 1) return "rows: " + std::to_string(r.rows.size());
    using rdotest::Text;
    EXPECT_EQ(Text(r.rows[0][4]), ServerUser());
    return Text(r.rows[0][0]) + " " + Text(r.rows[0][1]) + " " + Text(r.rows[0][2]) + " " + Text(r.rows[0][3]);
  }
  bool HasMessage(const MSGTYPE& type, const std::string& part) const {
    for (const auto& m : Messages(type))
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_P(NodeResultSetTest, NodeQueriesAreWrittenToBothMirroredRows) {
  CDOstrelNodeResultSet t(m_tr.get());
  Insert(t, 10, 1, 2, 101, 102);
  Insert(t, 10, 2, 1, 102, 101);
  Insert(t, 11, 3, 3, 301, 301);  // one data source compared with itself: one row
  t.ResetRows();
  const int32_t ab[2] = {1, 2}, ba[2] = {2, 1}, aa[2] = {3, 3};
  struct Step {
    const char* what;
    int32_t node;
    const int32_t* pair;
    int32_t rs;
    int side;
    const char* direct;  // the row of the pair afterwards
    const char* mirror;  // the mirrored row (empty: none)
  };
  const Step steps[] = {
      {"side 1 from (1, 2)", 10, ab, 111, 0, "111 102 NULL NULL", "102 111 NULL NULL"},
      {"side 2 from (1, 2)", 10, ab, 112, 1, "111 112 NULL NULL", "112 111 NULL NULL"},
      {"side 2 to none", 10, ab, -1, 1, "111 NULL NULL NULL", "NULL 111 NULL NULL"},
      {"side 1 from the other ordering", 10, ba, 122, 0, "122 111 NULL NULL", "111 122 NULL NULL"},
      {"same data source, side 2", 11, aa, 302, 1, "301 302 NULL NULL", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    uint64_t mirrorsBefore = t.GetStmtExecuteCount(s.side == 0 ? CDOstrelNodeResultSet::UpdateRsOidMirrorID
                                                                : CDOstrelNodeResultSet::UpdateRsOidOtherMirrorID);
    NodeResultSetRow* r = t.AddRow();
    EXPECT_EQ(t.SetNodeQuery(r, s.node, s.pair, s.rs, s.side), 0) << AllMessages();
    t.ResetRows();
    EXPECT_EQ(Sides(s.node, s.pair[0], s.pair[1]), s.direct);
    uint64_t mirrors = t.GetStmtExecuteCount(s.side == 0 ? CDOstrelNodeResultSet::UpdateRsOidMirrorID
                                                          : CDOstrelNodeResultSet::UpdateRsOidOtherMirrorID);
    if (*s.mirror) {
      EXPECT_EQ(Sides(s.node, s.pair[1], s.pair[0]), s.mirror);
      EXPECT_EQ(mirrors, mirrorsBefore + 1);
    } else {
      EXPECT_EQ(mirrors, mirrorsBefore);  // written once
    }
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();

  // A node without rows: the first write finds nothing.
  NodeResultSetRow* r = t.AddRow();
  EXPECT_EQ(t.SetNodeQuery(r, 99, ab, 5, 0), -1);
  EXPECT_TRUE(HasMessage(MSGTYPE::WARNING, "Expected to updated one query node row. Number of rows updated was 0"))
      << AllMessages();
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "No row was found")) << AllMessages();
}

TEST_P(NodeResultSetTest, TheRowOfANodeIsFoundByItsResultSetsAndDataSources) {
  CDOstrelNodeResultSet t(m_tr.get());
  Insert(t, 20, 1, 2, -1, -1);
  Insert(t, 21, 1, 2, 201, 202);
  // A node comparing one result set with itself across two data sources.
  Insert(t, 22, 1, 2, 500, 500);
  Insert(t, 22, 2, 1, 500, 500);
  uint64_t n = 0;
  // Both result sets none: " is NULL" for both; then values: the rebuilt form.
  ASSERT_EQ(t.RetrieveRow(20, -1, -1, n), 0) << AllMessages();
  EXPECT_EQ(n, 1u);
  std::string sql = t.GetStmt(CDOstrelNodeResultSet::SelectRowID)->GetSQLTemplate();
  EXPECT_NE(sql.find("rs_oid is NULL and rs_oid_other is NULL"), std::string::npos) << sql;
  ASSERT_EQ(t.RetrieveRow(21, 201, 202, n), 0);
  EXPECT_EQ(t.GetRow(0)->node_no, 21);
  sql = t.GetStmt(CDOstrelNodeResultSet::SelectRowID)->GetSQLTemplate();
  EXPECT_NE(sql.find("rs_oid =:rs_oid and rs_oid_other =:rs_oid_other"), std::string::npos) << sql;
  // No such pair.
  EXPECT_EQ(t.RetrieveRow(21, 202, 201, n), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(Errors().empty()) << AllMessages();

  // Without the data sources both mirrored rows match: a warning, success, both loaded.
  ASSERT_EQ(t.RetrieveRow(22, 500, 500, n), 0);
  EXPECT_EQ(n, 2u);
  EXPECT_TRUE(HasMessage(MSGTYPE::WARNING, "Expected to retrieve one row for node/resultset Node number 22, rs_oid "
                                           "500, rs_oid_other 500\nRows Retrieved: 2"))
      << AllMessages();

  // With them, each ordering finds its own row, and the where clause of side 1
  // lands on side 1 of that ordering, whichever row the product lists first.
  struct Case {
    int32_t ds, dso;
    int side;
    int32_t wcl;
    const char* ab;  // row (1, 2) afterwards
    const char* ba;  // row (2, 1) afterwards
  };
  const Case cases[] = {
      {1, 2, 0, 71, "500 500 71 NULL", "500 500 NULL 71"},
      {2, 1, 0, 72, "500 500 71 72", "500 500 72 71"},
      {2, 1, 1, -1, "500 500 NULL 72", "500 500 72 NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ds) + "," + std::to_string(c.dso) + " side " + std::to_string(c.side));
    ASSERT_EQ(t.RetrieveRow(22, 500, 500, n, c.ds, c.dso), 0) << AllMessages();
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(t.GetRow(0)->ds_oid, c.ds);
    EXPECT_EQ(t.SetWhereClause(c.wcl, c.side), 0) << AllMessages();
    EXPECT_EQ(Sides(22, 1, 2), c.ab);
    EXPECT_EQ(Sides(22, 2, 1), c.ba);
  }
}

TEST_P(NodeResultSetTest, WhereClausesOfOneDataSourceAreWrittenOnceAndCounted) {
  CDOstrelNodeResultSet t(m_tr.get());
  Insert(t, 30, 4, 4, 401, 402);
  Insert(t, 31, 4, 5, 401, 502);
  Insert(t, 31, 5, 4, 502, 401);
  uint64_t n = 0;
  EXPECT_EQ(t.GetWhereClauseUseCount(77), 0u);
  ASSERT_EQ(t.RetrieveRow(30, 401, 402, n, 4, 4), 0);
  EXPECT_EQ(t.SetWhereClause(77, 0), 0);
  EXPECT_EQ(t.SetWhereClause(77, 1), 0);
  EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelNodeResultSet::UpdateWclOidMirrorID), 0u);
  EXPECT_EQ(Sides(30, 4, 4), "401 402 77 77");
  // Used on both sides of one node: counted once.
  EXPECT_EQ(t.GetWhereClauseUseCount(77), 1u);
  ASSERT_EQ(t.RetrieveRow(31, 401, 502, n, 4, 5), 0);
  EXPECT_EQ(t.SetWhereClause(77, 1), 0);
  // In both mirrored rows of a second node: still one more.
  EXPECT_EQ(t.GetWhereClauseUseCount(77), 2u);
  EXPECT_EQ(t.GetWhereClauseUseCount(78), 0u);
  EXPECT_TRUE(Errors().empty()) << AllMessages();

  // The row has gone from the repository: the where clause is not written.
  ASSERT_TRUE(Exec(*m_tr, "delete from ostrel_node_resultset where node_no = 31"));
  EXPECT_EQ(t.SetWhereClause(79, 0), -1);
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "Error updating node where clause number node_no: 31, wcl_oid: 79"))
      << AllMessages();
}

TEST_P(NodeResultSetTest, ListingsOfPairsRootsAndAPairsRows) {
  CQVTr& tr = *m_tr;
  CDOstrelNodeResultSet t(&tr);
  Insert(t, 40, 1, 2, 11, 12);
  Insert(t, 40, 2, 1, 12, 11);
  Insert(t, 41, 1, 2, 11, -1);
  Insert(t, 42, 3, 3, 13, 13);
  ASSERT_TRUE(Exec(tr, "insert into ostrel_node (node_no, node_type_cd) values (40, 'CMPRSNRT')"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_node (node_no, node_type_cd) values (41, 'RS')"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_node (node_no, node_type_cd) values (42, 'CMPRSNRT')"));
  uint64_t n = 0;
  ASSERT_EQ(t.Retrieve(1, 2, n), 0) << AllMessages();
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(t.Retrieve(7, 8, n), SQL_NO_DATA);
  // Pairs with both sides set, smaller first: (11, 12) and (13, 13).
  ASSERT_EQ(t.RetrieveRsOidPairs(n), 0);
  ASSERT_EQ(n, 2u);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (uint64_t i = 0; i < n; ++i) pairs.emplace_back(t.GetRow(i)->rs_oid, t.GetRow(i)->rs_oid_other);
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{11, 12}, {13, 13}}));
  // Comparison roots, one per unordered pair of data sources.
  ASSERT_EQ(t.RetrieveRoots124(n), 0) << AllMessages();
  ASSERT_EQ(n, 2u);
  std::vector<int32_t> roots;
  for (uint64_t i = 0; i < n; ++i) {
    const NodeResultSetRow* r = t.GetRow(i);
    roots.push_back(r->node_no);
    EXPECT_LE(r->ds_oid, r->ds_oid_other);
  }
  std::sort(roots.begin(), roots.end());
  EXPECT_EQ(roots, (std::vector<int32_t>{40, 42}));

  // A row marked for dropping leaves the object when its updates are reset.
  ASSERT_EQ(t.Retrieve(1, 2, n), 0);
  t.GetRow(0)->drop = 1;
  int32_t kept = t.GetRow(1)->node_no;
  t.ResetUpdates(false);
  ASSERT_EQ(t.RowCount(), 1u);
  EXPECT_EQ(t.GetRow(0)->node_no, kept);
  std::ostringstream os;
  NodeResultSetRow* r = t.GetRow(0);
  t.SetColNull(r->ind_ds_oid_other, r->ds_oid_other);
  t.IdentifyRow(os, r, 0);
  EXPECT_EQ(os.str(), "\nNode No: " + std::to_string(kept) + "\nds_oid: 1\nds_oid_other: NULL");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

RDO_INSTANTIATE(NodeResultSetTest);
