// The comparison-tree attributes table on repositories of every product:
// insert, retrieve, whole-row and one-column updates, deletes, the audit
// columns stamped by the server and the row named in failure messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "testsupport/jobworker.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymrdo/tables/ostrelcmptreeattr.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using tlytest::ServerKind;
using CmpTreeAttrRow = CDOstrelCmpTreeAttr::tagBUF;

namespace {

using Worker = tlytest::JobWorker;

class CmpTreeAttrTest : public RepositoryTest {
 protected:
  // Adds and inserts a node's row as the comparison tree does when it has none.
  int16_t InsertNode(CDOstrelCmpTreeAttr& t, int32_t node, const char* keep, int16_t threads, uint32_t mask) {
    CmpTreeAttrRow* r = t.AddRow();
    if (!r) return -1;
    t.SetCol(r->ind_node_no, r->node_no, node);
    t.SetCol(r->ind_keep_cmp_obj_cd, r->keep_cmp_obj_cd, keep);
    t.SetCol(r->ind_max_thread_count, r->max_thread_count, threads);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", mask);
    t.SetCol(r->ind_row_filter_mask, r->row_filter_mask, hex);
    t.SetCol(r->ind_row_filter_mask_sync, r->row_filter_mask_sync, hex);
    int64_t affected = 0;
    return t.UpdateRow(affected, r, 0);
  }
  // The node's row read again by a fresh object.
  bool Read(int32_t node, CmpTreeAttrRow& out) {
    CDOstrelCmpTreeAttr t;
    t.SetTransObject(m_tr.get());
    uint64_t n = 0;
    bool canceled = false;
    int16_t rc = t.Retrieve(node, n, canceled);
    bool found = rc == 0 && n == 1;
    if (found) out = *t.GetRow(0);
    t.ClearTransObject();
    return found;
  }
  static std::string Text(const char* s) { return std::string(s); }
};

}  // namespace

TEST_P(CmpTreeAttrTest, InsertedRowComesBackWithTheServersAuditValues) {
  CDOstrelCmpTreeAttr t;
  t.SetTransObject(m_tr.get());
  ASSERT_EQ(InsertNode(t, 41, "IFDIFF", 4, 0x1f), 0) << AllMessages();
  // The row was written with the insert (2), chosen by its status.
  EXPECT_EQ(t.GetStmtExecuteCount(CDOstrelCmpTreeAttr::InsertID), 1u);
  t.ClearTransObject();
  CmpTreeAttrRow r{};
  ASSERT_TRUE(Read(41, r)) << AllMessages();
  EXPECT_EQ(r.node_no, 41);
  EXPECT_EQ(Text(r.keep_cmp_obj_cd).substr(0, 6), "IFDIFF");
  EXPECT_EQ(r.max_thread_count, 4);
  EXPECT_STREQ(r.row_filter_mask, "0000001f");
  EXPECT_STREQ(r.row_filter_mask_sync, "0000001f");
  // ctrl_ins_dtm comes from the schema, the other two from the server's expressions.
  EXPECT_NE(r.audit.ind_ctrl_ins_dtm, SQL_NULL_DATA);
  EXPECT_NE(r.audit.ind_ctrl_upd_dtm, SQL_NULL_DATA);
  EXPECT_GE(r.audit.ctrl_upd_dtm.year, 2024);
  EXPECT_EQ(Text(r.audit.ctrl_usr_id), ServerUser());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(CmpTreeAttrTest, AbsentNodeRetrievesNoDataWithoutAMessage) {
  CDOstrelCmpTreeAttr t;
  t.SetTransObject(m_tr.get());
  uint64_t n = 99;
  bool canceled = true;
  EXPECT_EQ(t.Retrieve(7, n, canceled), SQL_NO_DATA);
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(canceled);
  EXPECT_EQ(t.RowCount(), 0u);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  EXPECT_TRUE(Messages(MSGTYPE::WARNING).empty()) << AllMessages();
  t.ClearTransObject();
}

TEST_P(CmpTreeAttrTest, ARetrieveStoppedByItsWorkerEndsWithoutRowsOrMessage) {
  CDOstrelCmpTreeAttr t;
  t.SetTransObject(m_tr.get());
  ASSERT_EQ(InsertNode(t, 3, "NO", 1, 1), 0);
  int16_t rc = -1;
  uint64_t n = 99;
  bool canceled = false;
  Worker w([&] {
    CQVThread::GetWorkerThread()->SignalStop();
    rc = t.Retrieve(3, n, canceled);
    return 0u;
  });
  // A worker's messages go to its own logs.
  w.AddLog(&m_log);
  ASSERT_TRUE(w.Start());
  w.Join();
  w.RemoveLog(&m_log);
  EXPECT_TRUE(canceled);
  EXPECT_FALSE(QVSqlFailed(rc)) << rc;
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(t.RowCount(), 0u);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  // The same object retrieves the row once the stop is over.
  EXPECT_EQ(t.Retrieve(3, n, canceled), 0);
  EXPECT_EQ(n, 1u);
  t.ClearTransObject();
}

TEST_P(CmpTreeAttrTest, EachUpdateWritesItsColumnsAndStampsServerTimeAndUser) {
  struct Case {
    const char* what;
    int id;
    // What the row holds after the update, given the values written.
    std::function<void(const CmpTreeAttrRow&)> check;
  };
  const Case cases[] = {
      {"whole row", CDOstrelCmpTreeAttr::UpdateID,
       [](const CmpTreeAttrRow& r) {
         EXPECT_EQ(Text(r.keep_cmp_obj_cd).substr(0, 3), "YES");
         EXPECT_EQ(r.max_thread_count, 9);
         EXPECT_STREQ(r.row_filter_mask, "000000aa");
         EXPECT_STREQ(r.row_filter_mask_sync, "000000bb");
       }},
      {"keep_cmp_obj_cd only", CDOstrelCmpTreeAttr::UpdateKeepCmpObjCdID,
       [](const CmpTreeAttrRow& r) {
         EXPECT_EQ(Text(r.keep_cmp_obj_cd).substr(0, 3), "YES");
         EXPECT_EQ(r.max_thread_count, 2);
         EXPECT_STREQ(r.row_filter_mask, "00000001");
       }},
      {"max_thread_count only", CDOstrelCmpTreeAttr::UpdateMaxThreadCountID,
       [](const CmpTreeAttrRow& r) {
         EXPECT_EQ(r.max_thread_count, 9);
         EXPECT_EQ(Text(r.keep_cmp_obj_cd).substr(0, 2), "NO");
         EXPECT_STREQ(r.row_filter_mask_sync, "00000001");
       }},
      {"row_filter_mask only", CDOstrelCmpTreeAttr::UpdateRowFilterMaskID,
       [](const CmpTreeAttrRow& r) {
         EXPECT_STREQ(r.row_filter_mask, "000000aa");
         EXPECT_STREQ(r.row_filter_mask_sync, "00000001");
         EXPECT_EQ(r.max_thread_count, 2);
       }},
      {"row_filter_mask_sync only", CDOstrelCmpTreeAttr::UpdateRowFilterMaskSyncID,
       [](const CmpTreeAttrRow& r) {
         EXPECT_STREQ(r.row_filter_mask_sync, "000000bb");
         EXPECT_STREQ(r.row_filter_mask, "00000001");
         EXPECT_EQ(r.max_thread_count, 2);
       }},
  };
  const std::string user = ServerUser();
  int32_t node = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++node;
    CDOstrelCmpTreeAttr t;
    t.SetTransObject(m_tr.get());
    ASSERT_EQ(InsertNode(t, node, "NO", 2, 1), 0) << AllMessages();
    uint64_t n = 0;
    bool canceled = false;
    ASSERT_EQ(t.Retrieve(node, n, canceled), 0);
    ASSERT_EQ(n, 1u);
    CmpTreeAttrRow* r = t.GetRow(0);
    // Every column changes in memory; the statement decides what is written.
    t.SetCol(r->ind_keep_cmp_obj_cd, r->keep_cmp_obj_cd, "YES");
    t.SetCol(r->ind_max_thread_count, r->max_thread_count, int16_t{9});
    t.SetCol(r->ind_row_filter_mask, r->row_filter_mask, "000000aa");
    t.SetCol(r->ind_row_filter_mask_sync, r->row_filter_mask_sync, "000000bb");
    // Whatever the row holds for the audit columns, the server's values are written.
    r->audit.ctrl_upd_dtm = TIMESTAMP_STRUCT{2001, 2, 3, 4, 5, 6, 0};
    r->audit.ind_ctrl_upd_dtm = sizeof(TIMESTAMP_STRUCT);
    t.SetCol(r->audit.ind_ctrl_usr_id, r->audit.ctrl_usr_id, "somebody else");
    int64_t affected = 0;
    ASSERT_EQ(t.UpdateRow(affected, r, c.id, 0x2), 0) << AllMessages();
    EXPECT_EQ(affected, 1);
    t.ClearTransObject();
    CmpTreeAttrRow back{};
    ASSERT_TRUE(Read(node, back));
    c.check(back);
    EXPECT_GE(back.audit.ctrl_upd_dtm.year, 2024);
    EXPECT_EQ(Text(back.audit.ctrl_usr_id), user);
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(CmpTreeAttrTest, DeletingByStatusRemovesTheRowAndAnAbsentRowIsNoError) {
  CDOstrelCmpTreeAttr t;
  t.SetTransObject(m_tr.get());
  ASSERT_EQ(InsertNode(t, 5, "IFDIFF", 1, 3), 0);
  t.ResetRows();
  // As the tree deletes a node: a row holding only node_no, status Delete, no data allowed.
  for (int32_t node : {5, 6}) {
    CmpTreeAttrRow* r = t.AddRow();
    t.SetCol(r->ind_node_no, r->node_no, node);
    t.SetRowStatus(r, ROW_STATUS::Delete);
    t.SetAllowSQLNoDataFound(r, true);
  }
  int64_t affected = 0;
  EXPECT_EQ(t.Update(affected), 0) << AllMessages();
  t.ClearTransObject();
  CmpTreeAttrRow r{};
  EXPECT_FALSE(Read(5, r));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(CmpTreeAttrTest, AFailedWriteNamesTheRowAndANullKeyAsNull) {
  CDOstrelCmpTreeAttr t;
  t.SetTransObject(m_tr.get());
  ASSERT_EQ(InsertNode(t, 12, "NO", 1, 1), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  // A second row of the same node breaks the key.
  EXPECT_TRUE(QVSqlFailed(InsertNode(t, 12, "NO", 1, 1)));
  m_tr->Rollback();
  // A row without node_no matches nothing to update.
  CmpTreeAttrRow* r = t.AddRow();
  t.SetCol(r->ind_keep_cmp_obj_cd, r->keep_cmp_obj_cd, "NO");
  int64_t affected = 0;
  EXPECT_EQ(t.UpdateRow(affected, r, CDOstrelCmpTreeAttr::UpdateKeepCmpObjCdID, 0), SQL_NO_DATA);
  m_tr->Rollback();
  t.ClearTransObject();
  auto errors = Errors();
  auto has = [&](const std::string& s) {
    for (const auto& e : errors)
      if (e.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Error inserting into ostrel_cmp_tree_attr\nnode_no: 12")) << AllMessages();
  EXPECT_TRUE(has("Error updating ostrel_cmp_tree_attr. No row was found\nnode_no: Null")) << AllMessages();
}

TEST_P(CmpTreeAttrTest, HostileTextIsStoredAsDataOnly) {
  // Bound parameters: none of these reaches the SQL text.
  const char* values[] = {"a'b", "';--", "x;drop", "\"q\"", "`b`", "%1!s!", "\\'", "?:node"};
  int32_t node = 200;
  for (const char* v : values) {
    SCOPED_TRACE(v);
    CDOstrelCmpTreeAttr t;
    t.SetTransObject(m_tr.get());
    ASSERT_EQ(InsertNode(t, ++node, v, 1, 1), 0) << AllMessages();
    t.ClearTransObject();
    CmpTreeAttrRow r{};
    ASSERT_TRUE(Read(node, r));
    std::string got = r.keep_cmp_obj_cd;
    got.erase(got.find_last_not_of(' ') + 1);
    EXPECT_EQ(got, v);
  }
}

RDO_INSTANTIATE(CmpTreeAttrTest);
