// The toolbar choices of workspace nodes and of virtual nodes on
// repositories of every product: every toolbar a comparison kind offers, in
// the lookup tables' order, with the node's choice joined where it has one;
// mirrored rows for virtual nodes, whichever of their ids is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelnodetoolbar.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostrelvirtualnodetoolbar.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using rdotest::Trim;

namespace {

// The toolbars the lookup rows offer a table comparison, in sort_seq order.
const std::vector<std::string> kTableToolbars = {"TBCTBLE", "TBCTFKOU", "TBCTPIV", "TBCPITMI", "TBCSCPT0", "TBCSCPT1"};

class NodeToolbarTest : public RepositoryTest {
 protected:
  // The retrieved rows as "code" for a hidden toolbar and "code*" for a shown
  // one, checking that each row carries the comparison kind asked for.
  template <class Table, class ShownFn>
  std::vector<std::string> Toolbars(const Table& t, const char* sync, ShownFn shown) {
    std::vector<std::string> out;
    for (uint64_t i = 0; i < t.RowCount(); ++i) {
      const auto* r = t.GetRow(i);
      EXPECT_EQ(Trim(r->sync_cd), sync);
      out.push_back(Trim(r->toolbar_cd) + (shown(r) ? "*" : ""));
    }
    return out;
  }
  std::vector<std::string> NodeToolbars(CDOstrelNodeToolbar& t, int32_t node, const char* sync) {
    uint64_t n = 0;
    int16_t rc = t.Retrieve(node, sync, n);
    EXPECT_TRUE(rc == 0 || rc == SQL_NO_DATA) << rc << AllMessages();
    EXPECT_EQ(n, t.RowCount());
    return Toolbars(t, sync, [](const auto* r) { return r->ind_node_no != SQL_NULL_DATA; });
  }
  std::vector<std::string> VirtualToolbars(CDOstrelVirtualNodeToolbar& t, int32_t parent, int32_t a, int32_t b,
                                           const char* sync) {
    uint64_t n = 0;
    int16_t rc = t.Retrieve(parent, a, b, sync, n);
    EXPECT_TRUE(rc == 0 || rc == SQL_NO_DATA) << rc << AllMessages();
    return Toolbars(t, sync, [](const auto* r) { return r->ind_parent_node_no != SQL_NULL_DATA; });
  }
  // The stored virtual-node rows of a parent as "(a,b) code", sorted as text
  // (products order NULL differently).
  std::vector<std::string> VirtualRows(int32_t parent) {
    EXPECT_EQ(m_tr->Commit(), 0);
    auto r = Query(
        "select object_oid, object_oid_other, toolbar_cd from ostrel_virtual_node_toolbar where parent_node_no = " +
        std::to_string(parent));
    std::vector<std::string> out;
    for (const auto& row : r.rows)
      out.push_back("(" + Cell(row[0]) + "," + Cell(row[1]) + ") " + Cell(row[2]));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The toolbars with the shown ones marked.
  static std::vector<std::string> Marked(std::initializer_list<const char*> shown) {
    std::vector<std::string> out;
    for (const std::string& t : kTableToolbars) {
      bool on = false;
      for (const char* s : shown) on = on || t == s;
      out.push_back(t + (on ? "*" : ""));
    }
    return out;
  }
};

using List = std::vector<std::string>;

}  // namespace

TEST_P(NodeToolbarTest, ANodeReadsEveryOfferedToolbarInOrderWithItsChoicesJoined) {
  CDOstrelNodeToolbar t(m_tr.get());
  ASSERT_EQ(t.Insert(4, "CMPTABLE", "TBCSCPT0"), 0) << AllMessages();
  ASSERT_EQ(t.Insert(4, "CMPTABLE", "TBCTFKOU"), 0);
  // Another node's and another kind's choices do not show.
  ASSERT_EQ(t.Insert(5, "CMPTABLE", "TBCTBLE"), 0);
  ASSERT_EQ(t.Insert(4, "CMPTS", "TBCTBLE"), 0);
  EXPECT_EQ(NodeToolbars(t, 4, "CMPTABLE"), Marked({"TBCTFKOU", "TBCSCPT0"}));
  // The shown rows carry the node and the audit values of their insert.
  const auto* shown = t.GetRow(1);
  EXPECT_EQ(shown->node_no, 4);
  EXPECT_NE(shown->audit.ind_ctrl_upd_dtm, SQL_NULL_DATA);
  EXPECT_EQ(Trim(shown->audit.ctrl_usr_id), ServerUser());
  // A negative node (NULL) shows none of them.
  EXPECT_EQ(NodeToolbars(t, -1, "CMPTABLE"), Marked({}));
  // A kind that offers no toolbar reads nothing.
  uint64_t n = 9;
  EXPECT_EQ(t.Retrieve(4, "NOSUCH", n), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

TEST_P(NodeToolbarTest, EachDeleteTakesItsOwnRowsAndNothingToDeleteIsNoData) {
  CDOstrelNodeToolbar t(m_tr.get());
  for (const char* tb : {"TBCTBLE", "TBCTPIV", "TBCPITMI"}) ASSERT_EQ(t.Insert(6, "CMPTABLE", tb), 0);
  ASSERT_EQ(t.Insert(6, "CMPTS", "TBCTBLE"), 0);
  EXPECT_EQ(t.Delete(6, "CMPTABLE", "TBCTPIV"), 0);
  EXPECT_EQ(NodeToolbars(t, 6, "CMPTABLE"), Marked({"TBCTBLE", "TBCPITMI"}));
  EXPECT_EQ(t.Delete(6, "CMPTABLE"), 0);
  EXPECT_EQ(NodeToolbars(t, 6, "CMPTABLE"), Marked({}));
  EXPECT_EQ(NodeToolbars(t, 6, "CMPTS"), (List{"TBCTBLE*", "TBCTFKOU", "TBCTPIV", "TBCPITMI", "TBCSCPT0", "TBCSCPT1"}));
  EXPECT_EQ(t.Delete(6), 0);
  EXPECT_EQ(NodeToolbars(t, 6, "CMPTS"), Marked({}));
  // Nothing left: each form answers 100 and reports nothing.
  EXPECT_EQ(t.Delete(6, "CMPTABLE", "TBCTPIV"), SQL_NO_DATA);
  EXPECT_EQ(t.Delete(6, "CMPTABLE"), SQL_NO_DATA);
  EXPECT_EQ(t.Delete(6), SQL_NO_DATA);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

TEST_P(NodeToolbarTest, ShowingAToolbarTwiceFailsWithTheNodeNamed) {
  CDOstrelNodeToolbar t(m_tr.get());
  ASSERT_EQ(t.Insert(2, "CMPTABLE", "TBCTBLE"), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_TRUE(QVSqlFailed(t.Insert(2, "CMPTABLE", "TBCTBLE")));
  m_tr->Rollback();
  bool named = false;
  for (const auto& e : Errors())
    named = named || e == "Error inserting into ostrel_node_toolbar for node_no 2, sync_cd 'CMPTABLE', "
                          "toolbar_cd 'TBCTBLE'";
  EXPECT_TRUE(named) << AllMessages();
  t.ClearTransObject();
}

TEST_P(NodeToolbarTest, AVirtualNodesChoiceIsMirroredAndFoundUnderEitherOrderOfItsIds) {
  struct Case {
    const char* what;
    int32_t a, b;      // the ids as the view passes them
    List stored;       // the rows the choice stores
  };
  const Case cases[] = {
      {"both ids", 5, 9, {"(5,9) TBCTPIV", "(9,5) TBCTPIV"}},
      {"side 1 missing", 5, -1, {"(5,NULL) TBCTPIV", "(NULL,5) TBCTPIV"}},
      {"side 0 missing", -1, 5, {"(5,NULL) TBCTPIV", "(NULL,5) TBCTPIV"}},
      {"equal ids", 7, 7, {"(7,7) TBCTPIV"}},
      // Neither side: one row that equality on NULL could never find.
      {"neither id", -1, -1, {"(NULL,NULL) TBCTPIV"}},
  };
  int32_t parent = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++parent;
    CDOstrelVirtualNodeToolbar t(m_tr.get());
    ASSERT_EQ(t.Insert(parent, c.a, c.b, "CMPTABLE", "TBCTPIV"), 0) << AllMessages();
    EXPECT_EQ(VirtualRows(parent), c.stored);
    // Found as passed and swapped, and not under another parent.
    EXPECT_EQ(VirtualToolbars(t, parent, c.a, c.b, "CMPTABLE"), Marked({"TBCTPIV"}));
    EXPECT_EQ(VirtualToolbars(t, parent, c.b, c.a, "CMPTABLE"), Marked({"TBCTPIV"}));
    EXPECT_EQ(VirtualToolbars(t, parent + 100, c.a, c.b, "CMPTABLE"), Marked({}));
    // Deleting by the swapped ids removes both rows.
    EXPECT_EQ(t.Delete(parent, c.b, c.a, "CMPTABLE", "TBCTPIV"), 0) << AllMessages();
    EXPECT_TRUE(VirtualRows(parent).empty());
    EXPECT_EQ(VirtualToolbars(t, parent, c.a, c.b, "CMPTABLE"), Marked({}));
    // A choice never stored: 100 and no message.
    EXPECT_EQ(t.Delete(parent, c.a, c.b, "CMPTABLE", "TBCTPIV"), SQL_NO_DATA);
    t.ClearTransObject();
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

// The schema's key keeps a virtual node's choice from being stored twice,
// whichever of its ids are missing.
TEST_P(NodeToolbarTest, AVirtualNodesChoiceIsStoredOnce) {
  struct Case {
    const char* what;
    int32_t a, b;
    size_t rows;
  };
  const Case cases[] = {{"both ids", 5, 9, 2}, {"side 1 missing", 5, -1, 2}, {"neither id", -1, -1, 1}};
  int32_t parent = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++parent;
    CDOstrelVirtualNodeToolbar t(m_tr.get());
    ASSERT_EQ(t.Insert(parent, c.a, c.b, "CMPTABLE", "TBCTPIV"), 0) << AllMessages();
    ASSERT_EQ(m_tr->Commit(), 0);
    EXPECT_TRUE(QVSqlFailed(t.Insert(parent, c.a, c.b, "CMPTABLE", "TBCTPIV")));
    EXPECT_TRUE(QVSqlFailed(t.Insert(parent, c.b, c.a, "CMPTABLE", "TBCTPIV")));
    m_tr->Rollback();
    EXPECT_EQ(VirtualRows(parent).size(), c.rows);
    // Another toolbar of the same node is a choice of its own.
    EXPECT_EQ(t.Insert(parent, c.a, c.b, "CMPTABLE", "TBCTBLE"), 0) << AllMessages();
    EXPECT_EQ(VirtualRows(parent).size(), 2 * c.rows);
    t.ClearTransObject();
  }
}

TEST_P(NodeToolbarTest, AVirtualNodeWithOneIdIsNotTakenForAnotherWithThatIdMissing) {
  CDOstrelVirtualNodeToolbar t(m_tr.get());
  ASSERT_EQ(t.Insert(20, 5, 9, "CMPTABLE", "TBCTBLE"), 0);
  ASSERT_EQ(t.Insert(20, 5, -1, "CMPTABLE", "TBCSCPT1"), 0);
  ASSERT_EQ(t.Insert(20, -1, -1, "CMPTABLE", "TBCPITMI"), 0);
  EXPECT_EQ(VirtualToolbars(t, 20, 5, 9, "CMPTABLE"), Marked({"TBCTBLE"}));
  EXPECT_EQ(VirtualToolbars(t, 20, 5, -1, "CMPTABLE"), Marked({"TBCSCPT1"}));
  EXPECT_EQ(VirtualToolbars(t, 20, -1, -1, "CMPTABLE"), Marked({"TBCPITMI"}));
  // Deleting one virtual node's choice leaves the others'.
  EXPECT_EQ(t.Delete(20, -1, -1, "CMPTABLE", "TBCPITMI"), 0);
  EXPECT_EQ(VirtualRows(20), (List{"(5,9) TBCTBLE", "(5,NULL) TBCSCPT1", "(9,5) TBCTBLE", "(NULL,5) TBCSCPT1"}));
  // The parent alone takes every virtual node below it.
  ASSERT_EQ(t.Insert(21, 1, 2, "CMPTABLE", "TBCTBLE"), 0);
  EXPECT_EQ(t.Delete(20), 0);
  EXPECT_TRUE(VirtualRows(20).empty());
  EXPECT_EQ(VirtualRows(21).size(), 2u);
  EXPECT_EQ(t.Delete(20), SQL_NO_DATA);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

TEST_P(NodeToolbarTest, CodesAreBoundAsDataAndATooLongCodeIsCut) {
  // Hostile codes reach no SQL text: they simply match no offered toolbar.
  const char* codes[] = {"'", "a'; --", "x;drop", "\"q\"", "\xff\xfe"};
  CDOstrelNodeToolbar t(m_tr.get());
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    uint64_t n = 9;
    int16_t rc = t.Retrieve(1, code, n);
    EXPECT_TRUE(rc == SQL_NO_DATA || QVSqlFailed(rc)) << rc;
    EXPECT_EQ(n, 0u);
    m_tr->Rollback();
  }
  // A comparison code longer than the column is cut to it, with a warning.
  uint64_t n = 0;
  EXPECT_EQ(t.Retrieve(1, "CMPTABLEXYZ", n), 0);
  EXPECT_EQ(n, kTableToolbars.size());
  EXPECT_EQ(Messages(MSGTYPE::WARNING), (List{"String truncated"})) << AllMessages();
  t.ClearTransObject();
}

RDO_INSTANTIATE(NodeToolbarTest);
