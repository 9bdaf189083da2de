// The workspace tree table on repositories of every product: inserts with the
// server's audit values and the generated node number read back, every splice
// of the sibling list checked by reading the tree back after each step, the
// tree load of a pair of data sources, renames and hostile names.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelnode.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/repofixture.h"
#include "tlymrdo/tests/tables/treesetup.h"

using rdotest::Exec;
using rdotest::RepositoryTest;
using NodeRow = CDOstrelNode::tagBUF;

namespace {

// Insert goes through the table class while Children reads the rows with plain SQL, so a mistake
// in the class's own lookups cannot hide a broken list. Children commits before it reads, so each
// call of it also makes the step before it permanent.
class NodeTest : public RepositoryTest {
 protected:
  // Inserts a node as the workspace facade does: find the future follower,
  // insert the row after its predecessor, link the follower behind it.
  int32_t Insert(CDOstrelNode& t, const char* name, int32_t parent, int32_t prev, int32_t cmp = 1,
                 const char* type = "RS") {
    int16_t status = 0;
    int32_t follower = -1;
    // The follower has to be looked up before the insert. With a, b in the list and d to go after
    // a, the answer is b; once d's row is in, both b and d name a as predecessor and the lookup is
    // no longer unique. A top-level node skips the lookup and keeps -1.
    if (parent >= 0) follower = prev == -1 ? t.GetFirstChild(parent, status) : t.GetNextNodeNo(prev, status);
    // SQL_NO_DATA only means that nothing follows the new node, and the follower is then -1.
    EXPECT_FALSE(QVSqlFailed(status) && status != SQL_NO_DATA) << status << AllMessages();
    NodeRow* r = t.AddRow();
    if (!r) return -1;
    t.SetCol(r->ind_cmp_oid, r->cmp_oid, cmp);
    t.SetCol(r->ind_node_name, r->node_name, name);
    // For -1 the column is left unset, so the row stores NULL. Children starts its walk at a NULL
    // predecessor and would not find a first child stored with -1.
    if (parent >= 0) t.SetCol(r->ind_parent_node_no, r->parent_node_no, parent);
    if (prev >= 0) t.SetCol(r->ind_prev_node_no, r->prev_node_no, prev);
    t.SetCol(r->ind_node_type_cd, r->node_type_cd, type);
    int64_t affected = 0;
    int16_t rc = t.UpdateRow(affected, r, 0x1);
    EXPECT_EQ(rc, 0) << AllMessages();
    if (rc != 0) return -1;
    // The generated number stands in the row only after UpdateRow succeeded, hence the return of
    // -1 before this line on a failure.
    int32_t node = r->node_no;
    // Until this call the new node and its follower name the same predecessor. With a follower of
    // -1 it relinks nothing and still returns 0.
    EXPECT_EQ(t.SpliceInsertedNodeIn(node, follower), 0) << AllMessages();
    return node;
  }

  // The children of a parent in sibling order, read back from the repository;
  // a broken sibling list fails the test.
  std::vector<int32_t> Children(int32_t parent) {
    // An uncommitted step is ended here, so callers cannot roll back anything done before a call
    // of Children.
    EXPECT_EQ(m_tr->Commit(), 0);
    tlytest::Result r =
        Query("select node_no, prev_node_no from ostrel_node where parent_node_no = " + std::to_string(parent));
    // The key is the predecessor as text, "NULL" for the first child. A failed emplace therefore
    // means that two siblings claim the same place, or that there are two first children.
    std::map<std::string, int32_t> byPrev;  // predecessor -> node
    for (const auto& row : r.rows) {
      std::string prev = rdotest::Text(row[1]);
      EXPECT_TRUE(byPrev.emplace(prev, std::stoi(*row[0])).second)
          << "two children of " << parent << " follow " << prev;
    }
    // Follows the links from the first child on: the rows (5, NULL), (6, 7), (7, 5) give 5, then
    // 7, then 6, and the walk ends because no row names 6 as predecessor.
    std::vector<int32_t> order;
    for (std::string prev = "NULL"; byPrev.count(prev);) {
      int32_t n = byPrev[prev];
      order.push_back(n);
      prev = std::to_string(n);
      // Bounds the walk at one node more than there are rows, whatever the links say.
      if (order.size() > r.rows.size()) break;
    }
    // A child whose predecessor is no sibling, or two that name each other, are never reached by
    // the walk, so the count comes out short.
    EXPECT_EQ(order.size(), r.rows.size()) << "children of " << parent << " not reachable by the sibling rule";
    return order;
  }

  // Looks for a part of the text in all messages of the type collected so far in the test. A match
  // may thus stem from an earlier call; where that matters, the tests compare the number of
  // messages as well.
  bool HasMessage(const MSGTYPE& type, const std::string& part) const {
    for (const auto& m : Messages(type))
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
};

using V = std::vector<int32_t>;

}  // namespace

// Covers what one insert leaves behind: which extra statements ran, what the columns hold and how
// a row is named in messages.
TEST_P(NodeTest, InsertedNodesGetTheServersAuditValuesAndTheirNumbers) {
  CDOstrelNode t;
  t.SetTransObject(m_tr.get());
  int32_t root = Insert(t, "Root", -1, -1, 1, "CMPRSNRT");
  int32_t a = Insert(t, "A", root, -1);
  // The nullable columns of the second insert hold values, of the first not.
  int32_t b = Insert(t, "", root, a);
  ASSERT_GT(root, 0);
  EXPECT_NE(a, root);
  EXPECT_NE(b, a);
  // Init (7), insert (2) and key read-back (6) per row.
  EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelNode::NowAndUserID), 3u);
  // Both counts are three for three rows: the server's time and user are fetched anew for each
  // insert, and so is the key.
  EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelNode::IdentityID), 3u);
  ASSERT_EQ(m_tr->Commit(), 0);
  // The checks below go by position: row 0 is the root, 1 is A, 2 the node without a name. That
  // holds because the generated numbers rise in the order of the inserts.
  tlytest::Result r = Query("select node_no, node_name, parent_node_no, prev_node_no, node_type_cd, expand_ind, "
                            "ctrl_usr_id, ctrl_ins_dtm, ctrl_upd_dtm from ostrel_node order by node_no");
  ASSERT_EQ(r.rows.size(), 3u);
  using rdotest::Text;
  EXPECT_EQ(Text(r.rows[0][0]), std::to_string(root));
  EXPECT_EQ(Text(r.rows[0][2]), "NULL");
  EXPECT_EQ(Text(r.rows[0][4]), "CMPRSNRT");
  EXPECT_EQ(Text(r.rows[0][5]), "0");  // a new node is shown collapsed
  EXPECT_EQ(Text(r.rows[1][1]), "A");
  EXPECT_EQ(Text(r.rows[1][3]), "NULL");
  // An empty name is stored as NULL.
  EXPECT_EQ(Text(r.rows[2][1]), "NULL");
  EXPECT_EQ(Text(r.rows[2][3]), std::to_string(a));
  for (const auto& row : r.rows) {
    EXPECT_EQ(Text(row[6]), ServerUser());
    EXPECT_NE(Text(row[7]), "NULL");
    // An insert writes the same server time as creation and as update time.
    EXPECT_EQ(Text(row[7]), Text(row[8]));
  }
  // Before the insert a node is named by its name, afterwards by its number.
  std::ostringstream ins, upd;
  t.IdentifyRow(ins, t.GetRow(2), CDOstrelNode::InsertID);
  t.IdentifyRow(upd, t.GetRow(2), CDOstrelNode::UpdateID);
  // Row 2 was given the empty name, so identified by name it shows as Null.
  EXPECT_EQ(ins.str(), "\nNode Name: Null");
  EXPECT_EQ(upd.str(), "\nNode No: " + std::to_string(b));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

// Builds the list of F1 by inserts at every kind of place, then moves nodes between F1 and F2 and
// compares both lists after each move. The root's list must come out untouched at the end.
TEST_P(NodeTest, EverySpliceKeepsTheSiblingListValid) {
  CDOstrelNode t;
  t.SetTransObject(m_tr.get());
  int32_t root = Insert(t, "Root", -1, -1, 1, "CMPRSNRT");
  int32_t f1 = Insert(t, "F1", root, -1, 1, "CMPRSNFD");
  int32_t f2 = Insert(t, "F2", root, f1, 1, "CMPRSNFD");
  EXPECT_EQ(Children(root), (V{f1, f2}));

  // First child of a parent without children: no follower, nothing relinked.
  int16_t status = 0;
  // The result -1 alone does not say why there is no child; the status SQL_NO_DATA tells an empty
  // parent from a failed query.
  EXPECT_EQ(t.GetFirstChild(f1, status), -1);
  EXPECT_EQ(status, SQL_NO_DATA);
  EXPECT_EQ(t.SpliceInsertedNodeIn(12345, -1), 0);
  int32_t a = Insert(t, "A", f1, -1);
  EXPECT_EQ(Children(f1), (V{a}));
  // After the last child.
  EXPECT_EQ(t.GetNextNodeNo(a, status), -1);
  EXPECT_EQ(status, SQL_NO_DATA);
  int32_t b = Insert(t, "B", f1, a);
  EXPECT_EQ(Children(f1), (V{a, b}));
  // First, in front of existing children.
  int32_t c = Insert(t, "C", f1, -1);
  // The follower was a, which now names c as predecessor, while b still names a.
  EXPECT_EQ(Children(f1), (V{c, a, b}));
  // In the middle.
  int32_t d = Insert(t, "D", f1, a);
  EXPECT_EQ(Children(f1), (V{c, a, d, b}));
  // C exists but has a NULL predecessor: the result is -1 with status 0. A node that does not
  // exist gives -1 with SQL_NO_DATA, as the lookup test further down checks.
  EXPECT_EQ(t.GetPrevNodeNo(c, status), -1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t.GetPrevNodeNo(d, status), a);
  EXPECT_EQ(t.GetNextNodeNo(d, status), b);

  // One move and the full sibling lists expected under F1 and F2 afterwards.
  struct Step {
    const char* what;
    int32_t node, parent, prev;  // parent -2: unlink only
    V f1, f2;
  };
  // The steps build on each other: the lists expected by one are the starting point of the next,
  // so none can be moved or left out alone. Moving c behind b, for example, turns c, a, d, b into
  // a, d, b, c: a loses its predecessor and c gets b.
  const Step steps[] = {
      // The last child unlinked changes no row; linked in again at the end.
      {"unlink the last child", b, -2, 0, {c, a, d, b}, {}},
      {"first child to the end of its own parent", c, f1, b, {a, d, b, c}, {}},
      {"middle child to be the last child of another parent", d, f2, -1, {a, b, c}, {d}},
      {"last child of another parent after its only child", c, f2, d, {a, b}, {d, c}},
      {"first child to first place of another parent", a, f2, -1, {b}, {a, d, c}},
      {"into the middle of another parent", b, f2, d, {}, {a, d, b, c}},
      {"middle child to first place", b, f2, -1, {}, {b, a, d, c}},
      {"a first child to first place stays where it is", b, f2, -1, {}, {b, a, d, c}},
      {"a node to its own place stays where it is", d, f2, a, {}, {b, a, d, c}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.parent == -2)
      EXPECT_EQ(t.SpliceNodeOut(s.node), 0) << AllMessages();
    else
      EXPECT_EQ(t.MoveNode(s.node, s.parent, s.prev), 0) << AllMessages();
    // Both lists are read after every step, since a move between parents has to close the gap in
    // one and open a place in the other.
    EXPECT_EQ(Children(f1), s.f1);
    EXPECT_EQ(Children(f2), s.f2);
  }
  // Unlinking the first child of several gives the second a NULL predecessor.
  EXPECT_EQ(t.SpliceNodeOut(b), 0);
  EXPECT_EQ(t.SpliceNodeIn(b, f1, -1), 0) << AllMessages();
  EXPECT_EQ(Children(f2), (V{a, d, c}));
  EXPECT_EQ(Children(f1), (V{b}));
  EXPECT_EQ(Children(root), (V{f1, f2}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

// Here the rows are filled by the test and written by Update, either with a named statement or
// with the one that each row's status selects.
TEST_P(NodeTest, SortingRewritingAndDeletingByRowsKeepTheListValid) {
  CDOstrelNode t;
  t.SetTransObject(m_tr.get());
  int32_t root = Insert(t, "Root", -1, -1, 1, "CMPRSNRT");
  int32_t a = Insert(t, "A", root, -1);
  int32_t b = Insert(t, "B", root, a);
  int32_t c = Insert(t, "C", root, b);
  int32_t d = Insert(t, "D", root, c);
  // Drops the five inserted rows from the buffer, so that the Update below deals only with the
  // rows added for sorting.
  t.ResetRows();
  // Sorting: one row per child whose predecessor changes, written with statement 4.
  const V sorted{d, b, a, c};
  int32_t prev = -1;
  // From a, b, c, d to d, b, a, c every predecessor changes: d to NULL, b to d, a to b, c to a.
  // That is why four affected rows are expected.
  for (int32_t n : sorted) {
    NodeRow* r = t.AddRow();
    t.SetCol(r->ind_node_no, r->node_no, n);
    // The first node of the new order gets no predecessor set and is written with NULL.
    if (prev >= 0) t.SetCol(r->ind_prev_node_no, r->prev_node_no, prev);
    prev = n;
  }
  int64_t affected = 0;
  // The statement is given by its id, so these rows need no status of their own; the two later
  // calls of Update without an id depend on SetRowStatus.
  ASSERT_EQ(t.Update(affected, CDOstrelNode::UpdatePrevNodeNoRowID), 0) << AllMessages();
  EXPECT_EQ(affected, 4);
  t.ResetRows();
  EXPECT_EQ(Children(root), sorted);
  // A whole row rewritten by its status (statement 3).
  NodeRow* r = t.AddRow();
  t.SetCol(r->ind_node_no, r->node_no, a);
  t.SetCol(r->ind_node_name, r->node_name, "A2");
  // The whole row is written, so parent and predecessor are given again with the values the node
  // has after the sort: the root and b. Other values here would move it out of its place in the
  // list.
  t.SetCol(r->ind_parent_node_no, r->parent_node_no, root);
  t.SetCol(r->ind_prev_node_no, r->prev_node_no, b);
  t.SetCol(r->ind_node_type_cd, r->node_type_cd, "BOOKMARK");
  t.SetCol(r->ind_expand_ind, r->expand_ind, int16_t{1});
  t.SetRowStatus(r, ROW_STATUS::DataModified);
  ASSERT_EQ(t.Update(affected), 0) << AllMessages();
  EXPECT_EQ(affected, 1);
  t.ResetRows();
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(rdotest::Text(Query("select node_type_cd from ostrel_node where node_no = " + std::to_string(a))
                              .rows[0][0]),
            "BOOKMARK");
  // Deleting a node: unlink it, then delete its row by status (statement 5).
  ASSERT_EQ(t.SpliceNodeOut(b), 0);
  // The key is enough for a delete. The unlinking had to come first: it gave a the predecessor d,
  // and without it a would still name the deleted b and the rest of the list would be cut off.
  r = t.AddRow();
  t.SetCol(r->ind_node_no, r->node_no, b);
  t.SetRowStatus(r, ROW_STATUS::Delete);
  ASSERT_EQ(t.Update(affected), 0) << AllMessages();
  EXPECT_EQ(affected, 1);
  EXPECT_EQ(Children(root), (V{d, a, c}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

// The tree is root with F and X, F with G, G with H. Each refused move must return -1 and leave
// all three sibling lists as they were.
TEST_P(NodeTest, MovesThatWouldBreakTheTreeAreRefusedAndChangeNothing) {
  CDOstrelNode t;
  t.SetTransObject(m_tr.get());
  int32_t root = Insert(t, "Root", -1, -1, 1, "CMPRSNRT");
  int32_t f = Insert(t, "F", root, -1, 1, "CMPRSNFD");
  int32_t g = Insert(t, "G", f, -1, 1, "CMPRSNFD");
  int32_t h = Insert(t, "H", g, -1);
  int32_t x = Insert(t, "X", root, f);
  struct Case {
    const char* what;
    int32_t node, parent, prev;
    bool subtree;  // refused with a message
  };
  // The predecessor must be a child of the very parent given: h lies under g, so x cannot go under
  // f after h, and the root is no child of itself.
  const Case cases[] = {
      {"its own parent", f, f, -1, false},
      {"its own predecessor", x, root, x, false},
      {"under its child", f, g, -1, true},
      {"under its grandchild", f, h, -1, true},
      {"under its grandchild after a sibling", f, g, h, true},
      {"after a child of another parent", x, f, h, false},
      {"after its own parent", x, root, root, false},
      {"under a node that does not exist", x, 999999, -1, false},
      {"after a node that does not exist", x, root, 999999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(t.MoveNode(c.node, c.parent, c.prev), -1);
    // The lists are compared after each case, because a move refused only after the node was
    // unlinked would show as a gap here.
    EXPECT_EQ(Children(root), (V{f, x}));
    EXPECT_EQ(Children(f), (V{g}));
    EXPECT_EQ(Children(g), (V{h}));
  }
  // Checked once after the loop, as the messages stay collected: the subtree text comes from the
  // moves of f, the missing node from either of the two cases with 999999, and the last text from
  // x after h.
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "lies in the subtree of node " + std::to_string(f))) << AllMessages();
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "node 999999 does not exist")) << AllMessages();
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "is not a child of node " + std::to_string(f))) << AllMessages();
  // A move out of the subtree is still allowed.
  EXPECT_EQ(t.MoveNode(h, root, -1), 0) << AllMessages();
  EXPECT_EQ(Children(root), (V{h, f, x}));
  EXPECT_EQ(Children(g), V{});
  // A node moved to the top has no parent at all, not parent -1.
  EXPECT_EQ(t.MoveNode(x, -1, -1), 0) << AllMessages();
  // This read also commits the move, which the two queries below rely on.
  EXPECT_EQ(Children(root), (V{h, f}));
  EXPECT_EQ(rdotest::Text(Query("select parent_node_no from ostrel_node where node_no = " + std::to_string(x))
                              .rows.at(0)[0]),
            "NULL");
  EXPECT_EQ(Query("select node_no from ostrel_node where parent_node_no = -1").rows.size(), 0u);
  t.ClearTransObject();
}

// Names are written, committed and read back with plain SQL, to see that they arrive unchanged or
// not at all.
TEST_P(NodeTest, RenamesExpandStateAndLookupsOfMissingNodes) {
  CDOstrelNode t;
  t.SetTransObject(m_tr.get());
  int32_t root = Insert(t, "Root", -1, -1, 1, "CMPRSNRT");
  int32_t n = Insert(t, "Old", root, -1);
  // Repeats a unit of several bytes, which the fill constructor of std::string cannot do. The
  // parameter n is the count and hides the node number n outside.
  auto repeat = [](const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
  };
  const std::string e = "\xC3\xA9", smile = "\xF0\x9F\x98\x80";  // two and four bytes
  // One name, what the column must hold afterwards, and a part of the error expected, or nullptr
  // if the name is accepted.
  struct Case {
    const char* what;
    std::string name;
    std::string stored;  // empty: refused, the name stays as it was
    const char* refusal;
  };
  // Positions in the refusals count bytes from 1: "bad " takes four, so the first wrong byte is at
  // 5, and "tail " takes five, so the cut character is at 6. The lengths count characters: 300
  // two-byte characters are 600 bytes but reported as 300.
  const Case cases[] = {
      {"plain", "New name", "New name", nullptr},
      {"empty is NULL", "", "NULL", nullptr},
      {"quote", "a'b", "a'b", nullptr},
      {"statement end", "x'; delete from ostrel_node; --", "x'; delete from ostrel_node; --", nullptr},
      {"looks quoted", "\"ostrel_node\"", "\"ostrel_node\"", nullptr},
      {"backquotes and parameter", "`n` :node_no ?", "`n` :node_no ?", nullptr},
      {"full length", std::string(256, 'n'), std::string(256, 'n'), nullptr},
      // The column counts characters, however many bytes each takes.
      {"full length of two-byte characters", repeat(e, 256), repeat(e, 256), nullptr},
      {"full length of four-byte characters", repeat(smile, 256), repeat(smile, 256), nullptr},
      {"one character over", std::string(257, 'n'), "",
       "The node name has 257 characters: a node name may have at most 256"},
      {"300 two-byte characters", repeat(e, 300), "",
       "The node name has 300 characters: a node name may have at most 256"},
      {"not UTF-8", "bad \xff\xfe name", "", "The node name is not valid UTF-8 text (a byte at position 5"},
      {"a cut character", "tail " + e.substr(0, 1), "", "The node name is not valid UTF-8 text (a byte at position 6"},
  };
  // The name last read from the repository, which a refused case must leave in place. It starts
  // empty, so the first case has to be an accepted one.
  std::string last;
  size_t refusals = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the call, so that a refusal can be shown to add exactly one error.
    size_t errors = Messages(MSGTYPE::ERR).size();
    EXPECT_EQ(t.UpdateNodeName(n, c.name.c_str()), c.refusal ? -1 : 0) << AllMessages();
    // A name cut by the driver could still return 0 and would be noticed only by this warning.
    EXPECT_FALSE(HasMessage(MSGTYPE::WARNING, "String truncated")) << AllMessages();
    if (c.refusal) {
      ++refusals;
      EXPECT_EQ(Messages(MSGTYPE::ERR).size(), errors + 1) << AllMessages();
      EXPECT_TRUE(HasMessage(MSGTYPE::ERR, c.refusal)) << AllMessages();
    }
    // The commit follows refused names too, so a name written in spite of the refusal would be
    // found by the query.
    ASSERT_EQ(m_tr->Commit(), 0);
    tlytest::Result r = Query("select node_name from ostrel_node where node_no = " + std::to_string(n));
    ASSERT_EQ(r.rows.size(), 1u);
    const std::string stored = rdotest::Text(r.rows[0][0]);
    EXPECT_EQ(stored, c.refusal ? last : c.stored);
    last = stored;
  }
  EXPECT_EQ(t.UpdateExpandInd(n, true), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(rdotest::Text(Query("select expand_ind from ostrel_node where node_no = " + std::to_string(n)).rows[0][0]),
            "1");
  // Neither the accepted names nor the expand state may add an error. The check has to stand
  // before the lookups of a missing node, which report errors of their own.
  EXPECT_EQ(Errors().size(), refusals) << AllMessages();

  // A node that no longer exists.
  const int32_t gone = n + 1000;
  // An update that matches no row is treated as a failure: the message gives the count of 0 and
  // the result is -1.
  EXPECT_EQ(t.UpdateNodeName(gone, "x"), -1);
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "Failed to update node name for node. Node no: " + std::to_string(gone) +
                                           ", rows updated: 0"))
      << AllMessages();
  EXPECT_EQ(t.UpdateExpandInd(gone, false), -1);
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "Failed to update expand indicator for node. ")) << AllMessages();
  int16_t status = 0;
  EXPECT_EQ(t.GetPrevNodeNo(gone, status), -1);
  EXPECT_EQ(status, SQL_NO_DATA);
  EXPECT_TRUE(HasMessage(MSGTYPE::ERR, "Failed to find prev node no for node " + std::to_string(gone)))
      << AllMessages();
  t.ClearTransObject();
}

// Fills the joined tables by hand, so that each column of a loaded row can be traced to one
// inserted value, and loads the tree for both orderings of the pair.
TEST_P(NodeTest, RetrieveLoadsBothBranchesOfTheTreeOfAPair) {
  CQVTr& tr = *m_tr;
  // Two data sources (1, 2) share comparison 7; comparison 8 is another one.
  ASSERT_TRUE(Exec(tr, "insert into ostrel_ds_xref (ds_oid, ds_oid_other, cmp_oid) values (1, 2, 7)"));
  // The pair is entered in both orders, as Retrieve is called with (1, 2) and with (2, 1).
  ASSERT_TRUE(Exec(tr, "insert into ostrel_ds_xref (ds_oid, ds_oid_other, cmp_oid) values (2, 1, 7)"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_rs_type (rs_type_cd, object_pattern_ind) values ('ZTPLAIN', 0)"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_rs_type (rs_type_cd, object_pattern_ind) values ('ZTPATTRN', 1)"));
  // Plain result sets 101, 102; patterns 201, 202 with new result sets 211..222.
  for (int rs : {101, 102, 211, 212, 221, 222})
    ASSERT_TRUE(Exec(tr, "insert into ostrel_resultset (rs_oid, rs_type_cd) values (" + std::to_string(rs) +
                             ", 'ZTPLAIN')"));
  for (int rs : {201, 202})
    ASSERT_TRUE(Exec(tr, "insert into ostrel_resultset (rs_oid, rs_type_cd) values (" + std::to_string(rs) +
                             ", 'ZTPATTRN')"));
  // Result set 101 has an object and 102 a query, so the plain node must show an object name on
  // its own side and a query name on the other.
  ASSERT_TRUE(Exec(tr, "insert into ostrel_object (rs_oid, object_cat, object_schem, object_name, object_ignore_ind) "
                       "values (101, 'c1', 's1', 'orders', 1)"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_query (rs_oid, query_name) values (102, 'q2')"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_where_clause (wcl_oid, rs_oid, clause_name) values (31, 101, 'w1')"));
  // Each pattern names two new result sets. Those of 201 and 202 are paired in the cross
  // reference: 211 with 212 as 43, and 221 with 222 as 44.
  ASSERT_TRUE(Exec(tr, "insert into ostrel_object_pattern (rs_oid, object_cat, object_schem, object_name, "
                       "new_1_rs_oid, new_2_rs_oid) values (201, 'pc1', 'ps1', 'p%', 211, 221)"));
  ASSERT_TRUE(Exec(tr, "insert into ostrel_object_pattern (rs_oid, object_cat, object_schem, object_name, "
                       "new_1_rs_oid, new_2_rs_oid) values (202, 'pc2', 'ps2', 'q%', 212, 222)"));
  for (const char* x : {"(101, 102, 41)", "(201, 202, 42)", "(211, 212, 43)", "(221, 222, 44)"})
    ASSERT_TRUE(Exec(tr, std::string("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values ") +
                             x));

  CDOstrelNode t;
  t.SetTransObject(&tr);
  int32_t root = Insert(t, "Root", -1, -1, 7, "CMPRSNRT");
  int32_t plain = Insert(t, "Plain", root, -1, 7);
  int32_t pattern = Insert(t, "Pattern", root, plain, 7);
  int32_t oneSided = Insert(t, "One-sided", root, pattern, 7);
  int32_t other = Insert(t, "Elsewhere", -1, -1, 8, "CMPRSNRT");
  // The where clause is passed as text, so that a case can put NULL into the statement.
  auto nrs = [&](int32_t node, int ds, int dso, int rs, int rso, const char* wcl) {
    return Exec(tr, "insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other, "
                    "wcl_oid) values (" +
                        std::to_string(node) + ", " + std::to_string(ds) + ", " + std::to_string(dso) + ", " +
                        std::to_string(rs) + ", " + std::to_string(rso) + ", " + wcl + ")");
  };
  ASSERT_TRUE(nrs(plain, 1, 2, 101, 102, "31"));
  // Only the plain node gets a row for the reversed pair, with the result sets exchanged and no
  // where clause.
  ASSERT_TRUE(nrs(plain, 2, 1, 102, 101, "NULL"));
  ASSERT_TRUE(nrs(pattern, 1, 2, 201, 202, "NULL"));
  // A pattern paired with a plain result set, which the load for (1, 2) must leave out.
  ASSERT_TRUE(nrs(oneSided, 1, 2, 201, 102, "NULL"));
  // Same data sources and result sets as the plain node, so only its comparison 8 keeps this node
  // out of the tree.
  ASSERT_TRUE(nrs(other, 1, 2, 101, 102, "NULL"));

  // A name of full length in four-byte characters loads whole.
  std::string longest;
  for (int i = 0; i < 256; ++i) longest += "\xF0\x9F\x98\x80";
  ASSERT_EQ(t.UpdateNodeName(plain, longest.c_str()), 0) << AllMessages();

  uint64_t n = 0;
  ASSERT_EQ(t.Retrieve(1, 2, n), 0) << AllMessages();
  EXPECT_EQ(n, 3u);  // root, plain, pattern: not the one-sided pattern, not the other comparison
  std::map<int32_t, const NodeRow*> rows;
  // Keyed by node number, so the checks do not depend on the order of the rows. The pointers lead
  // into the rows of t and are not used after the next Retrieve.
  for (uint64_t i = 0; i < t.RowCount(); ++i) rows[t.GetRow(i)->node_no] = t.GetRow(i);
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_TRUE(rows.count(root) && rows.count(plain) && rows.count(pattern));
  // The root has no result-set row: its joined columns are NULL.
  EXPECT_EQ(rows[root]->ind_rs_oid, SQL_NULL_DATA);
  EXPECT_EQ(rows[root]->ind_cmp_oid, SQL_NULL_DATA);  // not selected
  // For the new result sets a missing value arrives as -1, whereas the joined columns above report
  // it by their indicator.
  EXPECT_EQ(rows[root]->new_1_rs_oid, -1);
  const NodeRow* p = rows[plain];
  EXPECT_TRUE(std::string(p->node_name) == longest) << std::string(p->node_name).size() << " bytes read";  // not "Plain"
  EXPECT_EQ(p->cmprsn_oid, 41);
  EXPECT_EQ(p->rs_oid, 101);
  EXPECT_EQ(p->rs_oid_other, 102);
  EXPECT_EQ(p->wcl_oid, 31);
  EXPECT_STREQ(p->clause_name, "w1");
  // Clause 31 belongs to result set 101 alone, so the other side has none.
  EXPECT_EQ(p->ind_clause_name_other, SQL_NULL_DATA);
  EXPECT_STREQ(p->object_name, "orders");
  EXPECT_EQ(p->object_ignore_ind, 1);
  EXPECT_STREQ(p->query_name_other, "q2");
  EXPECT_EQ(p->object_pattern_ind, 0);
  EXPECT_EQ(p->new_2_rs_oid_other, -1);
  EXPECT_EQ(p->ind_prev_node_no, SQL_NULL_DATA);
  EXPECT_EQ(p->parent_node_no, root);
  const NodeRow* q = rows[pattern];
  EXPECT_EQ(q->prev_node_no, plain);
  EXPECT_EQ(q->cmprsn_oid, 42);
  EXPECT_STREQ(q->object_cat, "pc1");
  EXPECT_STREQ(q->object_cat_other, "pc2");
  EXPECT_STREQ(q->object_name_other, "q%");
  EXPECT_EQ(q->object_ignore_ind, 0);
  EXPECT_EQ(q->object_pattern_ind, 1);
  EXPECT_EQ(q->object_pattern_ind_other, 1);
  // The path to 43 goes from 201 to its first new result set 211, from 202 to 212, and then to the
  // cross reference of those two; 44 is reached likewise over 221 and 222.
  EXPECT_EQ(q->new_1_cmprsn_oid, 43);
  EXPECT_EQ(q->new_2_cmprsn_oid, 44);
  EXPECT_EQ(q->new_1_rs_oid, 211);
  EXPECT_EQ(q->new_2_rs_oid, 221);
  EXPECT_EQ(q->new_1_rs_oid_other, 212);
  EXPECT_EQ(q->new_2_rs_oid_other, 222);
  EXPECT_EQ(std::string(q->audit.ctrl_usr_id), ServerUser());

  // The other ordering of the pair finds the mirrored row of the plain node.
  ASSERT_EQ(t.Retrieve(2, 1, n), 0) << AllMessages();
  // One more than before: for (2, 1) the one-sided node has no result-set row at all, so it is
  // loaded like the root, while for (1, 2) its mismatched row kept it out.
  EXPECT_EQ(n, 4u);
  std::map<int32_t, const NodeRow*> back;
  for (uint64_t i = 0; i < t.RowCount(); ++i) back[t.GetRow(i)->node_no] = t.GetRow(i);
  ASSERT_TRUE(back.count(plain));
  EXPECT_EQ(back[plain]->rs_oid, 102);
  EXPECT_EQ(back[plain]->ind_wcl_oid, SQL_NULL_DATA);
  // Nodes without a row for this ordering come without result sets.
  ASSERT_TRUE(back.count(pattern) && back.count(oneSided));
  EXPECT_EQ(back[pattern]->ind_rs_oid, SQL_NULL_DATA);
  EXPECT_EQ(back[pattern]->new_1_rs_oid, -1);
  // A pair without a comparison has no tree.
  EXPECT_EQ(t.Retrieve(5, 6, n), SQL_NO_DATA);
  // The count is set back to 0 and does not keep the 4 of the call before.
  EXPECT_EQ(n, 0u);

  // The list of loaded rows, leaving some out.
  ASSERT_EQ(t.Retrieve(1, 2, n), 0);
  std::vector<const NodeRow*> list;
  size_t pos = 0;
  // Three rows are loaded and the root is left out, so two remain, and pos is the index of the
  // plain node among them.
  t.GetNodeList(plain, {root}, list, pos);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_LT(pos, list.size());
  EXPECT_EQ(list[pos]->node_no, plain);
  t.GetNodeList(root, {root}, list, pos);
  // The node asked for is itself left out, and pos then equals the size of the list, so callers
  // must compare before they use it as an index.
  EXPECT_EQ(pos, list.size());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  t.ClearTransObject();
}

RDO_INSTANTIATE(NodeTest);
