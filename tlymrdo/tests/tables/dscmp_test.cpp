// The DBMS comparison documents on repositories of every product: opening
// the comparison of a pair of data sources creates its rows once (mirrored
// for two data sources, single for one), shared result sets are filled in
// both orders, and the selection updates write only what changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tlymrdo/tables/ostreldscmp.h"
#include "tlymrdo/tables/ostreldsxref.h"
#include "tlymrdo/tables/ostrelnode.h"
#include "tlymrdo/tables/ostrelnoderesultset.h"
#include "testsupport/repofixture.h"
#include "tlymrdo/tests/tables/treesetup.h"

using rdotest::Exec;
using rdotest::RepositoryTest;
using rdotest::Text;

namespace {

// Open builds a complete comparison, and the tests then work on its rows through CDOstrelDsXRef
// and CDOstrelDsCmp. Keys flow downwards in it: the inserted document gives cmp_oid to the
// cross-references and the root node, and the node gives node_no to its result-set rows and back
// to the document. That fixes the order of the inserts. The selection tests keep one document
// object with its row in memory, and its update methods compare against that row before they
// write. Changes are committed before Query reads the stored state.
class DsCmpTest : public RepositoryTest {
 protected:
  // The open sequence of a DBMS comparison of (a, b), as its facade runs it:
  // the document's key.
  int32_t Open(int32_t a, int32_t b, int32_t sharedA, int32_t sharedB) {
    CQVTr* tr = m_tr.get();
    CDOstrelDsXRef x;
    x.SetTransObject(tr);
    uint64_t n = 0;
    // The pair is looked up in the order given. Both orders are stored, so (1, 2) and (2, 1) each
    // match exactly one row with the same cmp_oid.
    int16_t rc = x.Retrieve(a, b, n);
    int32_t cmp = -1;
    if (rc == 0) {
      EXPECT_EQ(n, 1u);
      cmp = x.GetRow(0)->cmp_oid;
    } else {
      EXPECT_EQ(rc, SQL_NO_DATA) << AllMessages();
      CDOstrelDsCmp d;
      d.SetTransObject(tr);
      auto* row = d.AddRow();
      int64_t affected = 0;
      // No column is set beforehand; the insert leaves the new key in row->cmp_oid, which the
      // cross-references need.
      EXPECT_EQ(d.UpdateRow(affected, row, 0x1), 0) << AllMessages();
      cmp = row->cmp_oid;
      EXPECT_GT(cmp, 0);
      d.ClearTransObject();
      // The second pass swaps both the data sources and their shared result sets. Open(1, 2, 11,
      // 12) writes (1, 2, 11, 12) and (2, 1, 12, 11). With a equal to b the second row would
      // repeat the first, so there is one pass.
      for (int k = 0; k < (a != b ? 2 : 1); ++k) {
        auto* r = x.AddRow();
        x.SetCol(r->ind_ds_oid, r->ds_oid, k ? b : a);
        x.SetCol(r->ind_ds_oid_other, r->ds_oid_other, k ? a : b);
        x.SetCol(r->ind_cmp_oid, r->cmp_oid, cmp);
        x.SetCol(r->ind_shared_rs_oid, r->shared_rs_oid, k ? sharedB : sharedA);
        x.SetCol(r->ind_shared_rs_oid_other, r->shared_rs_oid_other, k ? sharedA : sharedB);
        EXPECT_EQ(x.UpdateRow(affected, r, 0x1), 0) << AllMessages();
      }
    }
    x.ClearTransObject();
    // Read anew whether the document was found or just created, so that the root check below sees
    // the stored row.
    CDOstrelDsCmp d;
    d.SetTransObject(tr);
    EXPECT_EQ(d.Retrieve(cmp, n), 0) << AllMessages();
    EXPECT_EQ(n, 1u);
    // A document without a root gets one now, and a later open finds it set and skips this block.
    // That is why opening twice adds no nodes. GetRow(0) is reached only when a row came back.
    if (n == 1 && d.GetRow(0)->ind_root_node_no == SQL_NULL_DATA) {
      // The comparison root with its result-set rows, stored in the document.
      CDOstrelNode nodes;
      nodes.SetTransObject(tr);
      auto* nr = nodes.AddRow();
      nodes.SetCol(nr->ind_cmp_oid, nr->cmp_oid, cmp);
      nodes.SetCol(nr->ind_node_name, nr->node_name, "Root");
      nodes.SetCol(nr->ind_node_type_cd, nr->node_type_cd, "CMPRSNRT");
      int64_t affected = 0;
      // The insert fills nr->node_no, which the result-set rows and the document use next, so the
      // node has to be written first.
      EXPECT_EQ(nodes.UpdateRow(affected, nr, 0x1), 0) << AllMessages();
      CDOstrelNodeResultSet nrs(tr);
      // Mirrored in the same way as the cross-references, this time with the result sets of the
      // root node.
      for (int k = 0; k < (a != b ? 2 : 1); ++k) {
        auto* r = nrs.AddRow();
        nrs.SetCol(r->ind_node_no, r->node_no, nr->node_no);
        nrs.SetCol(r->ind_ds_oid, r->ds_oid, k ? b : a);
        nrs.SetCol(r->ind_ds_oid_other, r->ds_oid_other, k ? a : b);
        nrs.SetCol(r->ind_rs_oid, r->rs_oid, k ? sharedB : sharedA);
        nrs.SetCol(r->ind_rs_oid_other, r->rs_oid_other, k ? sharedA : sharedB);
        EXPECT_EQ(nrs.UpdateRow(affected, r, 0x1), 0) << AllMessages();
      }
      auto* doc = d.GetRow(0);
      d.SetCol(doc->ind_root_node_no, doc->root_node_no, nr->node_no);
      d.SetCol(doc->ind_sel_node_no, doc->sel_node_no, nr->node_no);
      // Update is given no row; the status marks this one as the row to write, and affected must
      // then be 1.
      d.SetRowStatus(doc, ROW_STATUS::DataModified);
      EXPECT_EQ(d.Update(affected), 0) << AllMessages();
      EXPECT_EQ(affected, 1);
      nodes.ClearTransObject();
      nrs.ClearTransObject();
    }
    d.ClearTransObject();
    // One commit covers the document, the cross-references, the root and its result sets.
    EXPECT_EQ(m_tr->Commit(), 0);
    return cmp;
  }
  // Fetches the matching rows and counts them. The condition is passed without the word "where";
  // an empty one counts the whole table.
  size_t Count(const std::string& table, const std::string& where = "") {
    return Query("select * from " + table + (where.empty() ? "" : " where " + where)).rows.size();
  }
  // True when part occurs anywhere inside a message of that type, so callers can give a fragment.
  bool HasMessage(const MSGTYPE& type, const std::string& part) const {
    for (const auto& m : Messages(type))
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_P(DsCmpTest, OpeningAComparisonCreatesItsRowsOnce) {
  int32_t ab = Open(1, 2, 11, 12);
  EXPECT_EQ(Count("ostrel_ds_cmp"), 1u);
  EXPECT_EQ(Count("ostrel_ds_xref"), 2u);
  EXPECT_EQ(Count("ostrel_node_resultset"), 2u);
  EXPECT_EQ(Count("ostrel_node"), 1u);
  // Opening again, in either order, finds the same document and adds nothing.
  EXPECT_EQ(Open(1, 2, 11, 12), ab);
  // The shared result sets are swapped along with the data sources, as they belong to the sides
  // and not to the positions.
  EXPECT_EQ(Open(2, 1, 12, 11), ab);
  EXPECT_EQ(Count("ostrel_ds_cmp"), 1u);
  EXPECT_EQ(Count("ostrel_node_resultset"), 2u);
  tlytest::Result x = Query("select ds_oid, ds_oid_other, cmp_oid, shared_rs_oid, shared_rs_oid_other, ctrl_usr_id, "
                            "ctrl_ins_dtm from ostrel_ds_xref order by ds_oid");
  ASSERT_EQ(x.rows.size(), 2u);
  EXPECT_EQ(Text(x.rows[0][2]), Text(x.rows[1][2]));
  // Rows are ordered by ds_oid, so the first belongs to data source 1: its own set 11, then 12 of
  // the other side. The second is the mirror.
  EXPECT_EQ(Text(x.rows[0][3]) + " " + Text(x.rows[0][4]), "11 12");
  EXPECT_EQ(Text(x.rows[1][3]) + " " + Text(x.rows[1][4]), "12 11");
  EXPECT_EQ(Text(x.rows[0][5]), ServerUser());
  EXPECT_NE(Text(x.rows[0][6]), "NULL");  // the schema's insert time
  // A data source compared with itself: one cross-reference and one result-set row.
  int32_t aa = Open(3, 3, 31, 31);
  EXPECT_NE(aa, ab);
  EXPECT_EQ(Count("ostrel_ds_cmp"), 2u);
  EXPECT_EQ(Count("ostrel_ds_xref", "ds_oid = 3"), 1u);
  EXPECT_EQ(Count("ostrel_node_resultset", "ds_oid = 3"), 1u);
  tlytest::Result d = Query("select cmp_oid, root_node_no, sel_node_no, ctrl_usr_id from ostrel_ds_cmp where "
                            "cmp_oid = " + std::to_string(ab));
  ASSERT_EQ(d.rows.size(), 1u);
  EXPECT_NE(Text(d.rows[0][1]), "NULL");
  // A new comparison starts with its root as the selected node.
  EXPECT_EQ(Text(d.rows[0][1]), Text(d.rows[0][2]));
  EXPECT_EQ(Text(d.rows[0][3]), ServerUser());

  // Every unordered pair once.
  CDOstrelDsXRef xr;
  xr.SetTransObject(m_tr.get());
  uint64_t n = 0;
  // Three rows are stored by now, (1, 2), (2, 1) and (3, 3), and two pairs come back: the mirrored
  // row is dropped and the self-comparison kept.
  ASSERT_EQ(xr.RetrieveDsOidPairs(n), 0);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (uint64_t i = 0; i < n; ++i) pairs.emplace_back(xr.GetRow(i)->ds_oid, xr.GetRow(i)->ds_oid_other);
  // The order of the fetch is not relied on, only its content.
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 3}}));
  EXPECT_EQ(xr.Retrieve(4, 5, n), SQL_NO_DATA);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  xr.ClearTransObject();
}

TEST_P(DsCmpTest, MissingSharedResultSetsAreFilledInBothOrders) {
  CQVTr& tr = *m_tr;
  // Both orders are written without shared result sets, so those columns start as NULL.
  ASSERT_TRUE(Exec(tr, "insert into ostrel_ds_xref (ds_oid, ds_oid_other, cmp_oid) values (1, 2, 9)"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_ds_xref (ds_oid, ds_oid_other, cmp_oid) values (2, 1, 9)"));
  CDOstrelDsXRef x;
  x.SetTransObject(&tr);
  uint64_t n = 0;
  // The row held from here on is (2, 1), and the four updates below are all driven from it.
  ASSERT_EQ(x.Retrieve(2, 1, n), 0);
  auto* r = x.GetRow(0);
  EXPECT_EQ(r->ind_shared_rs_oid, SQL_NULL_DATA);
  int64_t affected = 0;
  x.SetCol(r->ind_shared_rs_oid, r->shared_rs_oid, 21);
  // Writes 21 as the own set of row (2, 1).
  ASSERT_EQ(x.UpdateRow(affected, r, CDOstrelDsXRef::UpdateSharedRsOidID, 0x2), 0) << AllMessages();
  // Writes the same 21 to row (1, 2), where data source 2 is the other side. Without it the two
  // orders would disagree.
  ASSERT_EQ(x.UpdateRow(affected, r, CDOstrelDsXRef::UpdateSharedRsOidMirrorID, 0x2), 0) << AllMessages();
  x.SetCol(r->ind_shared_rs_oid_other, r->shared_rs_oid_other, 11);
  // Now the other side: 11 goes into row (2, 1) as the other set, and the mirror statement after
  // it makes 11 the own set of row (1, 2).
  ASSERT_EQ(x.UpdateRow(affected, r, CDOstrelDsXRef::UpdateSharedRsOidOtherID, 0x2), 0) << AllMessages();
  ASSERT_EQ(x.UpdateRow(affected, r, CDOstrelDsXRef::UpdateSharedRsOidOtherMirrorID, 0x2), 0) << AllMessages();
  x.ClearTransObject();
  ASSERT_EQ(tr.Commit(), 0);
  tlytest::Result q = Query("select ds_oid, shared_rs_oid, shared_rs_oid_other, ctrl_usr_id from ostrel_ds_xref "
                            "order by ds_oid");
  ASSERT_EQ(q.rows.size(), 2u);
  // Row (1, 2) was never held in memory, so both of its values come from the mirror statements.
  EXPECT_EQ(Text(q.rows[0][1]) + " " + Text(q.rows[0][2]), "11 21");
  EXPECT_EQ(Text(q.rows[1][1]) + " " + Text(q.rows[1][2]), "21 11");
  EXPECT_EQ(Text(q.rows[0][3]), ServerUser());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(DsCmpTest, SelectionUpdatesWriteOnlyWhatChanges) {
  int32_t cmp = Open(1, 2, 11, 12);
  CDOstrelDsCmp d;
  d.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(d.Retrieve(cmp, n), 0);
  // Start from no selection at all.
  ASSERT_EQ(d.UpdateSelectedNode(-1), 0);
  // Longer than the 256 characters that are stored, for the truncation check at the end.
  std::string longName(300, 'L');
  struct Step {
    const char* what;
    std::function<int32_t()> op;
    // 0 means written and 1 means the selection was already so; failures are negative.
    int32_t result;
    bool written;
    const char* stored;  // sel_item_no sel_node_no sel_parent_node_no sel_top_node_name
  };
  // The order matters: each step starts from the selection the one before it left. "The same tab",
  // for instance, is unchanged only because 3 was stored just before. A node and an ancestor with
  // a name exclude each other, so setting one clears the other.
  const Step steps[] = {
      {"no tab on none", [&] { return d.UpdateSelectedItem(-1); }, 1, false, "NULL NULL NULL NULL"},
      {"a tab", [&] { return d.UpdateSelectedItem(3); }, 0, true, "3 NULL NULL NULL"},
      {"the same tab", [&] { return d.UpdateSelectedItem(3); }, 1, false, "3 NULL NULL NULL"},
      {"no tab", [&] { return d.UpdateSelectedItem(-1); }, 0, true, "NULL NULL NULL NULL"},
      {"no node on none", [&] { return d.UpdateSelectedNode(-1); }, 1, false, "NULL NULL NULL NULL"},
      // A NULL selection is not node 0.
      {"node 0", [&] { return d.UpdateSelectedNode(0); }, 0, true, "NULL 0 NULL NULL"},
      {"node 0 again", [&] { return d.UpdateSelectedNode(0); }, 1, false, "NULL 0 NULL NULL"},
      {"by ancestor and name", [&] { return d.UpdateSelectedNode(5, "Tables"); }, 0, true, "NULL NULL 5 Tables"},
      {"the same again", [&] { return d.UpdateSelectedNode(5, "Tables"); }, 1, false, "NULL NULL 5 Tables"},
      {"a name differing in case", [&] { return d.UpdateSelectedNode(5, "tables"); }, 0, true,
       "NULL NULL 5 tables"},
      {"a node clears ancestor and name", [&] { return d.UpdateSelectedNode(9); }, 0, true, "NULL 9 NULL NULL"},
      {"clearing a clear parent selection", [&] { return d.ClearSelectedParentNode(); }, 1, false,
       "NULL 9 NULL NULL"},
      {"an empty name is a name", [&] { return d.UpdateSelectedNode(6, ""); }, 0, true, "NULL NULL 6 "},
      {"hostile name", [&] { return d.UpdateSelectedNode(6, "x'; drop table ostrel_ds_cmp; --"); }, 0, true,
       "NULL NULL 6 x'; drop table ostrel_ds_cmp; --"},
      {"clearing the parent selection", [&] { return d.ClearSelectedParentNode(); }, 0, true,
       "NULL NULL NULL NULL"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The two statements are counted together, so a step may use either but must run exactly one
    // when it writes and none when it does not. Replacing an ancestor and name by a node is
    // therefore a single write.
    uint64_t writes = d.GetStmtExecuteCount(CDOstrelDsCmp::UpdateSelItemID) +
                      d.GetStmtExecuteCount(CDOstrelDsCmp::UpdateSelNodeID);
    EXPECT_EQ(s.op(), s.result) << AllMessages();
    uint64_t after = d.GetStmtExecuteCount(CDOstrelDsCmp::UpdateSelItemID) +
                     d.GetStmtExecuteCount(CDOstrelDsCmp::UpdateSelNodeID);
    EXPECT_EQ(after - writes, s.written ? 1u : 0u);
    ASSERT_EQ(m_tr->Commit(), 0);
    tlytest::Result q = Query("select sel_item_no, sel_node_no, sel_parent_node_no, sel_top_node_name, ctrl_usr_id "
                              "from ostrel_ds_cmp where cmp_oid = " + std::to_string(cmp));
    ASSERT_EQ(q.rows.size(), 1u);
    const auto& r = q.rows[0];
    // An empty name ends the text with a blank, "NULL NULL 6 ", and so differs from a NULL one.
    EXPECT_EQ(Text(r[0]) + " " + Text(r[1]) + " " + Text(r[2]) + " " + Text(r[3]), s.stored);
    EXPECT_EQ(Text(r[4]), ServerUser());
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  // Too long a name is cut, with a warning.
  EXPECT_EQ(d.UpdateSelectedNode(7, longName.c_str()), 0);
  // Truncation is a warning only: the call above still returned 0 and the shortened name is
  // stored.
  EXPECT_TRUE(HasMessage(MSGTYPE::WARNING, "String truncated"));
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Text(Query("select sel_top_node_name from ostrel_ds_cmp where cmp_oid = " + std::to_string(cmp))
                     .rows[0][0]),
            std::string(256, 'L'));
  d.ClearTransObject();
}

TEST_P(DsCmpTest, ASelectionOfADocumentThatIsGoneIsNotStored) {
  int32_t cmp = Open(1, 2, 11, 12);
  CDOstrelDsCmp d;
  d.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(d.Retrieve(cmp, n), 0);
  // The document's row goes while d still holds its copy, so the updates below find a change to
  // write but no row to write it to.
  ASSERT_TRUE(Exec(*m_tr, "delete from ostrel_ds_cmp where cmp_oid = " + std::to_string(cmp)));
  EXPECT_LT(d.UpdateSelectedItem(4), 0);
  EXPECT_LT(d.UpdateSelectedNode(8), 0);
  // This form reports exactly -1, while the two calls above are only required to be negative.
  EXPECT_EQ(d.UpdateSelectedNode(8, "x"), -1);
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "Expected to update one row but no rows were affected by the update\ncmp_oid: " +
                                           std::to_string(cmp)))
      << AllMessages();
  // Reading again drops the held row and returns no data, so the object no longer shows a document
  // that is gone.
  EXPECT_EQ(d.Retrieve(cmp, n), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  d.ClearTransObject();
}

// A selection whose write failed is rolled back by the caller; the held row
// then shows what the repository holds, so the same selection is written
// when it is asked for again.
TEST_P(DsCmpTest, ASelectionWhoseWriteWasRolledBackIsWrittenNextTime) {
  int32_t cmp = Open(1, 2, 11, 12);
  CDOstrelDsCmp d;
  d.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(d.Retrieve(cmp, n), 0);
  // Gives the held row a committed selection to fall back to when the first write fails.
  ASSERT_EQ(d.UpdateSelectedNode(5, "kept"), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  const std::string where = " from ostrel_ds_cmp where cmp_oid = " + std::to_string(cmp);
  struct Case {
    const char* what;
    std::function<int32_t()> write;
    const char* column;
    const char* value;
  };
  // As with the steps above, each case must differ from what the previous one left, or the write
  // would be skipped with 1. Clearing the parent has something to clear only because the case
  // before it stored 9 and "x".
  const Case cases[] = {
      {"tab", [&] { return d.UpdateSelectedItem(4); }, "sel_item_no", "4"},
      {"node", [&] { return d.UpdateSelectedNode(8); }, "sel_node_no", "8"},
      {"parent and name", [&] { return d.UpdateSelectedNode(9, "x"); }, "sel_top_node_name", "x"},
      {"clear parent", [&] { return d.ClearSelectedParentNode(); }, "sel_parent_node_no", "NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Makes the next write fail, as it finds no row to update.
    ASSERT_TRUE(Exec(*m_tr, "delete" + where));
    EXPECT_LT(c.write(), 0);
    // Brings the deleted row back with its last committed selection, so the same write can now
    // succeed.
    ASSERT_EQ(m_tr->Rollback(), 0);
    // Must be 0 and not 1. Had the held row kept the value of the failed write, this call would
    // see no change and write nothing, and the selection would be lost.
    EXPECT_EQ(c.write(), 0) << AllMessages();
    ASSERT_EQ(m_tr->Commit(), 0);
    EXPECT_EQ(Text(Query(std::string("select ") + c.column + where).rows.at(0)[0]), c.value);
  }
  d.ClearTransObject();
}

// Supplies the parameters that the TEST_P tests above run with.
RDO_INSTANTIATE(DsCmpTest);
