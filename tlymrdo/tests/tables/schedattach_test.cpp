// The schedule attachment tables on repositories of every product: the outer
// join that gives one row per existing node (and result sets) and task, an
// attachment set, changed and removed through that row, lookups by document,
// schedule and schedule name, and deletes by node. Nodes, result sets and the
// pairs of comparison kind and task are rows of other tables, written here
// with plain SQL.
#include <gtest/gtest.h>

#include <string>

#include "tlymrdo/tables/ostrelnodersschedule.h"
#include "tlymrdo/tables/ostrelnodeschedule.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;

namespace {

constexpr int32_t kDoc = 9, kNode = 500, kDeepNode = 501, kRs0 = 601, kRs1 = 602;

class SchedAttachTest : public RepositoryTest {
 protected:
  void SetUp() override {
    RepositoryTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    tlytest::OdbcConn db;
    Plain(db);
    for (const char* sql : {
             "insert into ostrel_node (node_no, cmp_oid, node_name) values (500, 9, 'root')",
             "insert into ostrel_node (node_no, cmp_oid, node_name, parent_node_no) values (501, 9, 'deep', 500)",
             "insert into ostrel_resultset (rs_oid, rs_type_cd) values (601, 'TABLE')",
             "insert into ostrel_resultset (rs_oid, rs_type_cd) values (602, 'TABLE')",
             "insert into ostrel_syncid_task_type (sync_cd, task_type_cd) values ('TLYT', 'CMP')",
             "insert into ostrel_syncid_task_type (sync_cd, task_type_cd) values ('TLYT', 'SYNC')",
         })
      ASSERT_TRUE(db.Exec(sql));
    CDOstrelSchedule s;
    s.SetTransObject(m_tr.get());
    for (const char* name : {"first", "second"}) {
      auto* r = s.AddRow();
      s.SetCol(r->ind_sched_name, r->sched_name, name);
      s.SetCol(r->ind_sched_type_cd, r->sched_type_cd, "DLY");
      int64_t affected = 0;
      ASSERT_EQ(s.UpdateRow(affected, r, 0), 0) << AllMessages();
      (m_first < 0 ? m_first : m_second) = r->sched_oid;
    }
    s.ClearTransObject();
    ASSERT_EQ(m_tr->Commit(), 0);
  }

  // Sets the attachment on the outer-join row as the per-node schedule objects
  // do: inserted when there was none, deleted for none, else updated.
  template <class Table>
  void Attach(Table& t, int32_t sched) {
    auto* r = t.GetRow(0);
    ASSERT_NE(r, nullptr);
    bool had = r->ind_sched_oid != SQL_NULL_DATA;
    t.SetColOrNull(r->ind_sched_oid, r->sched_oid, sched);
    t.SetRowStatus(r, !had ? ROW_STATUS::NewModified : sched < 0 ? ROW_STATUS::Delete : ROW_STATUS::DataModified);
    int64_t affected = 0;
    ASSERT_EQ(t.Update(affected), 0) << AllMessages();
    EXPECT_EQ(affected, 1);
  }

  int32_t m_first = -1, m_second = -1;
};

}  // namespace

TEST_P(SchedAttachTest, ANodesAttachmentIsSetChangedAndRemovedThroughItsOuterJoinRow) {
  CDOstrelNodeSchedule t;
  t.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(t.RetrieveOuterJoin(kNode, "TLYT", "CMP", n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(t.GetRow(0)->node_no, kNode);
  EXPECT_EQ(t.GetRow(0)->ind_sched_oid, SQL_NULL_DATA);
  EXPECT_EQ(t.GetRow(0)->audit.ind_ctrl_ins_dtm, SQL_NULL_DATA);
  // No row for a task the kind lacks, or a node that is not there.
  EXPECT_EQ(t.RetrieveOuterJoin(kNode, "TLYT", "GEN", n), SQL_NO_DATA);
  EXPECT_EQ(t.RetrieveOuterJoin(999, "TLYT", "CMP", n), SQL_NO_DATA);

  const int32_t steps[] = {m_first, m_second, -1};
  for (int32_t sched : steps) {
    SCOPED_TRACE(sched);
    ASSERT_EQ(t.RetrieveOuterJoin(kNode, "TLYT", "CMP", n), 0);
    Attach(t, sched);
    ASSERT_EQ(t.Retrieve(kNode, "TLYT", "CMP", n), sched < 0 ? SQL_NO_DATA : 0);
    if (sched >= 0) {
      EXPECT_EQ(t.GetRow(0)->sched_oid, sched);
    }
  }
  t.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(SchedAttachTest, AResultSetAttachmentNeedsTheNodeAndBothResultSets) {
  CDOstrelNodeRsSchedule t(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(t.RetrieveOuterJoin(kNode, kRs0, kRs1, "TLYT", "SYNC", n), 0) << AllMessages();
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(t.GetRow(0)->rs_oid, kRs0);
  EXPECT_EQ(t.GetRow(0)->rs_oid_other, kRs1);
  EXPECT_EQ(t.GetRow(0)->ind_sched_oid, SQL_NULL_DATA);
  Attach(t, m_first);
  EXPECT_EQ(t.RetrieveOuterJoin(kNode, kRs0, 999, "TLYT", "SYNC", n), SQL_NO_DATA);
  // The other side is an attachment of its own.
  ASSERT_EQ(t.RetrieveOuterJoin(kNode, kRs1, kRs0, "TLYT", "SYNC", n), 0);
  EXPECT_EQ(t.GetRow(0)->ind_sched_oid, SQL_NULL_DATA);
  Attach(t, m_second);
  ASSERT_EQ(t.Retrieve(kNode, kRs0, kRs1, "TLYT", "SYNC", n), 0);
  EXPECT_EQ(t.GetRow(0)->sched_oid, m_first);
  // A node's attachments are deleted together; a node without any is no error.
  int64_t deleted = 0;
  EXPECT_EQ(t.DeleteByNodeNo(kDeepNode, deleted), SQL_NO_DATA);
  EXPECT_EQ(t.DeleteByNodeNo(kNode, deleted), 0);
  EXPECT_EQ(deleted, 2);
  t.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(SchedAttachTest, AttachmentsAreFoundByDocumentScheduleAndScheduleName) {
  CDOstrelNodeSchedule t;
  t.SetTransObject(m_tr.get());
  uint64_t n = 0;
  for (int32_t node : {kNode, kDeepNode}) {
    ASSERT_EQ(t.RetrieveOuterJoin(node, "TLYT", "CMP", n), 0);
    Attach(t, m_first);
  }
  CDOstrelNodeRsSchedule rs(m_tr.get());
  ASSERT_EQ(rs.RetrieveOuterJoin(kDeepNode, kRs0, kRs1, "TLYT", "SYNC", n), 0);
  Attach(rs, m_second);

  // Every node of the document, whatever its depth.
  ASSERT_EQ(t.RetrieveByCmpOid(kDoc, n), 0) << AllMessages();
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(t.RetrieveByCmpOid(kDoc + 1, n), SQL_NO_DATA);
  ASSERT_EQ(rs.RetrieveByCmpOid(kDoc, n), 0);
  EXPECT_EQ(n, 1u);
  ASSERT_EQ(t.RetrieveBySchedOid(m_first), 0);
  EXPECT_EQ(t.RowCount(), 2u);
  EXPECT_EQ(t.RetrieveBySchedOid(m_second), SQL_NO_DATA);
  // By name: the rows carry their node's document.
  ASSERT_EQ(rs.RetrieveBySchedName("second"), 0) << AllMessages();
  ASSERT_EQ(rs.RowCount(), 1u);
  EXPECT_EQ(rs.GetRow(0)->node_no, kDeepNode);
  EXPECT_EQ(rs.GetRow(0)->cmp_oid, kDoc);
  EXPECT_EQ(t.RetrieveBySchedName("second"), SQL_NO_DATA);
  EXPECT_EQ(t.RetrieveBySchedName(""), SQL_NO_DATA);
  EXPECT_EQ(t.RetrieveBySchedName("first' or '1'='1"), SQL_NO_DATA);
  ASSERT_EQ(t.RetrieveBySchedName("first"), 0);
  EXPECT_EQ(t.RowCount(), 2u);
  // The node's rows go when written deleted with only node_no, no row allowed.
  t.ResetRows();
  for (int32_t node : {kNode, 12345}) {
    auto* r = t.AddRow();
    t.SetCol(r->ind_node_no, r->node_no, node);
    t.SetRowStatus(r, ROW_STATUS::Delete);
    t.SetAllowSQLNoDataFound(r, true);
  }
  int64_t affected = 0;
  EXPECT_EQ(t.Update(affected, CDOstrelNodeSchedule::DeleteByNodeNoID), 0) << AllMessages();
  ASSERT_EQ(t.RetrieveByCmpOid(kDoc, n), 0);
  EXPECT_EQ(n, 1u);
  t.ClearTransObject();
  rs.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

RDO_INSTANTIATE(SchedAttachTest);
