// The node column-width table on repositories of every product: storing a
// width inserts a missing row, updates only the width of an existing one,
// and list kinds of one node keep their own widths.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tlymrdo/tables/ostrelnodecolumn.h"
#include "testsupport/repofixture.h"
#include "tlymrdo/tests/tables/treesetup.h"

using rdotest::RepositoryTest;
using NodeColumnRow = CDOstrelNodeColumn::tagBUF;

namespace {

class NodeColumnTest : public RepositoryTest {
 protected:
  // The widths a view keeps for its node and list kind: NULL widths left out.
  // expect -1: rows or none, as the step leaves them.
  std::map<std::string, double> Widths(int32_t node, const char* sync, int16_t expect = -1) {
    CDOstrelNodeColumn t;
    t.SetTransObject(m_tr.get());
    uint64_t n = 0;
    int16_t rc = t.Retrieve(node, sync, n);
    if (expect >= 0) {
      EXPECT_EQ(rc, expect) << AllMessages();
    }
    EXPECT_EQ(rc == SQL_NO_DATA, n == 0) << rc << AllMessages();
    std::map<std::string, double> out;
    for (uint64_t i = 0; i < t.RowCount(); ++i) {
      const NodeColumnRow* r = t.GetRow(i);
      EXPECT_EQ(r->visible_ind, 1);
      EXPECT_EQ(std::string(r->audit.ctrl_usr_id), ServerUser());
      if (r->ind_display_width != SQL_NULL_DATA) out[r->column_name] = r->display_width;
    }
    t.ClearTransObject();
    return out;
  }
};

using W = std::map<std::string, double>;

}  // namespace

TEST_P(NodeColumnTest, StoringAWidthInsertsOrUpdatesTheColumnsRow) {
  // A missing row is inserted without any message about it.
  {
    CDOstrelNodeColumn t;
    t.SetTransObject(m_tr.get());
    EXPECT_EQ(t.UpdateDisplayWidth(5, "DATA", "id", 80.5), 0) << AllMessages();
    EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelNodeColumn::InsertID), 1u);
    t.ClearTransObject();
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  EXPECT_TRUE(Messages(MSGTYPE::WARNING).empty()) << AllMessages();
  EXPECT_EQ(Widths(5, "DATA"), (W{{"id", 80.5}}));

  ASSERT_EQ(m_tr->Commit(), 0);
  tlytest::Result before = Query("select ctrl_ins_dtm, visible_ind from ostrel_node_column");
  struct Step {
    const char* what;
    const char* sync;
    const char* column;
    double width;
    W data, cols;  // widths of the two list kinds afterwards
  };
  const Step steps[] = {
      {"an existing row", "DATA", "id", 120, {{"id", 120}}, {}},
      {"a second column", "DATA", "name", 64, {{"id", 120}, {"name", 64}}, {}},
      {"the same column in another list kind", "COLS", "id", 33, {{"id", 120}, {"name", 64}}, {{"id", 33}}},
      {"a negative width is the list's default", "DATA", "name", -1, {{"id", 120}}, {{"id", 33}}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    CDOstrelNodeColumn t;
    t.SetTransObject(m_tr.get());
    EXPECT_EQ(t.UpdateDisplayWidth(5, s.sync, s.column, s.width), 0) << AllMessages();
    t.ClearTransObject();
    EXPECT_EQ(Widths(5, "DATA"), s.data);
    EXPECT_EQ(Widths(5, "COLS"), s.cols);
  }
  // Updating changed the width only: the insert time and the shown state stay.
  ASSERT_EQ(m_tr->Commit(), 0);
  tlytest::Result after = Query("select ctrl_ins_dtm, visible_ind from ostrel_node_column where column_name = 'id' "
                                "and sync_cd = 'DATA'");
  ASSERT_EQ(after.rows.size(), 1u);
  EXPECT_EQ(rdotest::Text(after.rows[0][0]), rdotest::Text(before.rows[0][0]));
  EXPECT_EQ(rdotest::Text(after.rows[0][1]), "1");
  EXPECT_EQ(rdotest::Text(Query("select display_width from ostrel_node_column where column_name = 'name'")
                              .rows[0][0]),
            "NULL");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(NodeColumnTest, RetrieveAndDeleteByNodeAndListKind) {
  EXPECT_EQ(Widths(6, "DATA", SQL_NO_DATA), W{});
  CDOstrelNodeColumn t;
  t.SetTransObject(m_tr.get());
  // New rows added to the object and written by status.
  ASSERT_NE(t.AddColWidth(6, "DATA", "a", 10), nullptr);
  ASSERT_NE(t.AddColWidth(6, "DATA", "b'; drop table ostrel_node; --", 20), nullptr);
  ASSERT_NE(t.AddColWidth(6, "TREE", "a", 30), nullptr);
  int64_t affected = 0;
  ASSERT_EQ(t.Update(affected), 0) << AllMessages();
  t.ResetRows();
  EXPECT_EQ(Widths(6, "DATA"), (W{{"a", 10}, {"b'; drop table ostrel_node; --", 20}}));
  // Nothing to delete: no data and no message.
  EXPECT_EQ(t.Delete(7, "DATA"), SQL_NO_DATA);
  int16_t rc = t.Delete(6, "DATA");
  EXPECT_TRUE(rc == 0 || rc == 1) << rc << AllMessages();
  EXPECT_EQ(Widths(6, "DATA", SQL_NO_DATA), W{});
  EXPECT_EQ(Widths(6, "TREE"), (W{{"a", 30}}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  std::ostringstream os;
  NodeColumnRow* r = t.AddColWidth(-1, "DATA", "c", 1);
  t.IdentifyRow(os, r, 0);
  EXPECT_EQ(os.str(), ", node_no: Null, sync_cd: DATA, column_name: c");
  t.ClearTransObject();
}

RDO_INSTANTIATE(NodeColumnTest);
