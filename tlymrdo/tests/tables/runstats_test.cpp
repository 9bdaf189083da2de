// The run statistics tables on repositories of every product, written the way
// the tree tasks and the comparison engine write them: items PENDING at a tree
// run's start, STARTED at their own start, then final; one side row for an
// item whose sides share a result set; the tree run's own rows at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymrdo/base/runstatus.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostrelcomparisonrun.h"
#include "tlymrdo/tables/ostrelcomparisonrunside.h"
#include "tlymrdo/tables/ostrelnoderun.h"
#include "tlymrdo/tables/ostrelnoderunside.h"
#include "tlymrdo/tables/ostrelrun.h"
#include "testsupport/runfixture.h"


namespace {

using CmpRow = CDOstrelComparisonRun::tagBUF;
using SideRow = CDOstrelComparisonRunSide::tagBUF;

// Plays through the life of a run's statistics rows with two helpers that share m_runOid and m_tr.
// TreeStart writes an item as pending together with its bare side rows, and ItemLog then logs the
// item's start or end, finding out for itself whether the row exists. A test may skip TreeStart,
// in which case ItemLog inserts instead of updating. Neither helper commits, so the tests do that
// before they read the tables with plain SQL.
class RunStatsTest : public rdotest::RunRepositoryTest {
 protected:

  // Tree start: the item PENDING, one key-only side row per distinct pair.
  void TreeStart(int32_t cmprsn, int32_t rs0, int32_t rs1) {
    CDOstrelComparisonRun cr;
    cr.SetTransObject(m_tr.get());
    CmpRow* r = cr.AddRow();
    cr.SetCol(r->ind_run_oid, r->run_oid, m_runOid);
    cr.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, "DATA");
    cr.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, cmprsn);
    cr.SetCol(r->ind_run_status_cd, r->run_status_cd, RUN_STATUS::Pending.GetCD());
    int64_t affected = 0;
    // Naming the statement makes Update write the added row with the pending insert instead of the
    // one its status would select.
    ASSERT_EQ(cr.Update(affected, CDOstrelComparisonRun::InsertPendingID), 0) << AllMessages();
    cr.ClearTransObject();
    CDOstrelComparisonRunSide side;
    side.SetTransObject(m_tr.get());
    AddSide(side, cmprsn, rs0, rs1);
    // Sides 1 and 2 give the rows (1, 2) and (2, 1). With 7 on both sides the swapped pair is the
    // same key again, so only (7, 7) is written.
    if (rs0 != rs1) AddSide(side, cmprsn, rs1, rs0);
    ASSERT_EQ(side.Update(affected, CDOstrelComparisonRunSide::InsertKeyID), 0) << AllMessages();
    side.ClearTransObject();
  }
  // Fills just the key columns of a new side row. The row belongs to the side table, and the
  // returned pointer lets the caller add counts before Update writes it.
  SideRow* AddSide(CDOstrelComparisonRunSide& side, int32_t cmprsn, int32_t rs, int32_t other) {
    SideRow* s = side.AddRow();
    side.SetCol(s->ind_run_oid, s->run_oid, m_runOid);
    side.SetCol(s->ind_cmp_type_cd, s->cmp_type_cd, "DATA");
    side.SetCol(s->ind_cmprsn_oid, s->cmprsn_oid, cmprsn);
    side.SetCol(s->ind_rs_oid, s->rs_oid, rs);
    side.SetCol(s->ind_rs_oid_other, s->rs_oid_other, other);
    return s;
  }
  // An item's start (lrc < 0 unused) or end, as the engine logs it: the
  // existing row is updated (9, 10) or a new one inserted (4, 5), then one side
  // row per side with the side's counts.
  void ItemLog(bool start, int32_t cmprsn, int32_t rs0, int32_t rs1, int32_t lrc, int32_t dif) {
    CDOstrelComparisonRun cr;
    cr.SetTransObject(m_tr.get());
    uint64_t n = 0;
    int16_t rc = cr.Retrieve(m_runOid, "DATA", cmprsn, n);
    ASSERT_TRUE(rc == 0 || rc == SQL_NO_DATA) << AllMessages();
    // SQL_NO_DATA is a regular answer here, not a failure: it means no tree start wrote the item.
    // This flag picks the statement for the item row and later the one for its side rows.
    bool isNew = rc == SQL_NO_DATA;
    CmpRow* r = isNew ? cr.AddRow() : cr.GetRow(0);
    if (isNew) {
      cr.SetCol(r->ind_run_oid, r->run_oid, m_runOid);
      cr.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, "DATA");
      cr.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, cmprsn);
    }
    // At a start lrc is ignored. At an end the tests below get COMPLETE from 0, CANCELED from
    // 0x1001 and ERROR from -1.
    cr.SetCol(r->ind_run_status_cd, r->run_status_cd,
              start ? RUN_STATUS::Started.GetCD() : RUN_STATUS::GetFromLRC(lrc).GetCD());
    cr.SetColOrNull(r->ind_row_count_dif, r->row_count_dif, dif);
    cr.SetColOrNull(r->ind_row_count_same, r->row_count_same, 0);
    // Four cases: an item written by TreeStart takes UpdateStartID and then UpdateEndID, while an
    // item without a row takes InsertStartID or, if only its end is logged, InsertEndID. The id
    // has to be named because this table has no update that goes by row status.
    int id = isNew ? (start ? CDOstrelComparisonRun::InsertStartID : CDOstrelComparisonRun::InsertEndID)
                   : (start ? CDOstrelComparisonRun::UpdateStartID : CDOstrelComparisonRun::UpdateEndID);
    int64_t affected = 0;
    ASSERT_EQ(cr.UpdateRow(affected, r, id, 0), 0) << AllMessages();
    EXPECT_EQ(affected, 1);
    cr.ClearTransObject();
    CDOstrelComparisonRunSide side;
    side.SetTransObject(m_tr.get());
    // Pass 0 writes (rs0, rs1) with count 100, pass 1 writes (rs1, rs0) with 101. The -1 for new
    // rows is stored as NULL.
    for (int s = 0; s < 2; ++s) {
      SideRow* row = AddSide(side, cmprsn, s ? rs1 : rs0, s ? rs0 : rs1);
      side.SetColOrNull(row->ind_row_count_side, row->row_count_side, 100 + s);
      side.SetColOrNull(row->ind_row_count_new, row->row_count_new, -1);
    }
    // Side rows exist exactly when the item row did, since TreeStart writes both. For a shared
    // result set TreeStart must come first: both passes build the same key, which two updates can
    // address in turn but two inserts would add twice.
    ASSERT_EQ(side.Update(affected, isNew ? CDOstrelComparisonRunSide::InsertID : CDOstrelComparisonRunSide::UpdateID),
              0)
        << AllMessages();
    side.ClearTransObject();
  }
  std::vector<tlytest::Row> Rows(const std::string& sql) { return Query(sql).rows; }

};

}  // namespace

TEST_P(RunStatsTest, AnItemGoesFromPendingToStartedToItsEnd) {
  TreeStart(10, 1, 2);
  ASSERT_EQ(m_tr->Commit(), 0);
  // Reads the item's row afresh after each commit. The indexes used below are 0 status, 1 start
  // time, 2 end time, 3 differing and 4 same rows.
  auto status = [&] {
    auto rows = Rows(
        "select run_status_cd, run_start_dtm, run_end_dtm, row_count_dif, row_count_same "
        "from ostrel_comparison_run where cmprsn_oid = 10");
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? tlytest::Row{} : rows[0];
  };
  auto r = status();
  // Trailing blanks are cut because a fixed-length code column can come back padded.
  EXPECT_EQ(qvdo::RTrim(r[0].value_or("").c_str()), "PENDING");
  EXPECT_FALSE(r[1].has_value());
  EXPECT_FALSE(r[2].has_value());
  // Both side rows are there from the tree start on, before the item itself has begun.
  EXPECT_EQ(Rows("select rs_oid from ostrel_comparison_run_side where cmprsn_oid = 10").size(), 2u);

  ItemLog(true, 10, 1, 2, 0, 5);
  ASSERT_EQ(m_tr->Commit(), 0);
  r = status();
  EXPECT_EQ(qvdo::RTrim(r[0].value_or("").c_str()), "STARTED");
  EXPECT_TRUE(r[1].has_value());
  EXPECT_FALSE(r[2].has_value());

  // The end passes -1 as the number of differing rows, which has to read back as NULL although the
  // start passed 5.
  ItemLog(false, 10, 1, 2, 0x1001, -1);
  ASSERT_EQ(m_tr->Commit(), 0);
  r = status();
  EXPECT_EQ(qvdo::RTrim(r[0].value_or("").c_str()), "CANCELED");
  EXPECT_TRUE(r[2].has_value());
  // A count of -1 is NULL, 0 is 0.
  EXPECT_FALSE(r[3].has_value());
  EXPECT_EQ(r[4], "0");
  auto sides = Rows(
      "select rs_oid, row_count_side, row_count_new from ostrel_comparison_run_side "
      "where cmprsn_oid = 10 order by rs_oid");
  ASSERT_EQ(sides.size(), 2u);
  // Ordered by rs_oid, result set 1 comes first with the count of pass 0 and result set 2 second
  // with that of pass 1.
  EXPECT_EQ(sides[0][1], "100");
  EXPECT_EQ(sides[1][1], "101");
  EXPECT_FALSE(sides[0][2].has_value());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RunStatsTest, SidesSharingAResultSetHaveOneRowThatBothUpdatesAddress) {
  TreeStart(20, 7, 7);
  // The start and the end each run the side update twice on the single row (7, 7), and all four
  // must find it.
  ItemLog(true, 20, 7, 7, 0, 1);
  ItemLog(false, 20, 7, 7, 0, 1);
  ASSERT_EQ(m_tr->Commit(), 0);
  auto sides =
      Rows("select rs_oid, rs_oid_other, row_count_side from ostrel_comparison_run_side where cmprsn_oid = 20");
  ASSERT_EQ(sides.size(), 1u);
  // The second side's update was the last.
  EXPECT_EQ(sides[0][2], "101");
  EXPECT_EQ(
      qvdo::RTrim(
          Rows("select run_status_cd from ostrel_comparison_run where cmprsn_oid = 20")[0][0].value_or("").c_str()),
      "COMPLETE");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RunStatsTest, AnItemEndWithoutALoggedStartHasOnlyItsEndTime) {
  // Without TreeStart there is no row to find, so InsertEndID and the full side insert are used.
  // The start time stays NULL instead of being made up from the end.
  ItemLog(false, 30, 1, 2, -1, 3);
  ASSERT_EQ(m_tr->Commit(), 0);
  auto rows = Rows("select run_status_cd, run_start_dtm, run_end_dtm from ostrel_comparison_run where cmprsn_oid = 30");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(qvdo::RTrim(rows[0][0].value_or("").c_str()), "ERROR");
  EXPECT_FALSE(rows[0][1].has_value());
  EXPECT_TRUE(rows[0][2].has_value());
  EXPECT_EQ(Rows("select rs_oid from ostrel_comparison_run_side where cmprsn_oid = 30").size(), 2u);
}

TEST_P(RunStatsTest, DeletingAComparisonsRunsCountsThemAndNoRunsIsNoFailure) {
  CDOstrelComparisonRun cr;
  cr.SetTransObject(m_tr.get());
  // Starts at -1 so that the 0 checked below must have been set by the call. Unlike Retrieve, this
  // delete returns 0 and not SQL_NO_DATA when nothing matches.
  int64_t deleted = -1;
  EXPECT_EQ(cr.DeleteByCmprsnOid(40, deleted), 0);
  EXPECT_EQ(deleted, 0);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  TreeStart(40, 1, 2);
  EXPECT_EQ(cr.DeleteByCmprsnOid(40, deleted), 0) << AllMessages();
  // Counts the item row only, not the two side rows TreeStart wrote with it.
  EXPECT_EQ(deleted, 1);
  // A row changed in memory has no update of its own: writers name 9 or 10.
  ItemLog(true, 41, 1, 2, 0, 1);
  uint64_t n = 0;
  ASSERT_EQ(cr.Retrieve(m_runOid, "DATA", 41, n), 0);
  // Marking the row modified leaves the choice of statement to Update, which finds none for this
  // table. It must fail and report that, not skip the row silently.
  cr.SetRowStatus(cr.GetRow(0), ROW_STATUS::DataModified);
  int64_t affected = 0;
  EXPECT_NE(cr.Update(affected), 0);
  bool unknown = false;
  for (const auto& e : Errors()) unknown |= e.find("Unknown sql statement type") != std::string::npos;
  EXPECT_TRUE(unknown) << AllMessages();
  cr.ClearTransObject();
}

TEST_P(RunStatsTest, AFailedRetrieveIsReportedWithItsKey) {
  // A connection of its own is cut here, so m_tr stays usable. It is declared before the table
  // that points to it and so outlives it.
  auto dead = Connect();
  ASSERT_NE(dead, nullptr);
  dead->Disconnect();
  CDOstrelComparisonRun cr;
  cr.SetTransObject(dead.get());
  // Starts at 9 to show that a failed Retrieve sets the count to 0 and leaves no stale number
  // behind.
  uint64_t n = 9;
  EXPECT_TRUE(QVSqlFailed(cr.Retrieve(1, "DATA", 2, n)));
  EXPECT_EQ(n, 0u);
  cr.ClearTransObject();
  bool named = false;
  for (const auto& e : Errors())
    named |= e == "Failed to retrieve ostrel_comparison_run rows for run_oid 1, cmp_type_cd DATA, cmprsn_oid 2";
  EXPECT_TRUE(named) << AllMessages();
}

TEST_P(RunStatsTest, ATreeRunsRowsAreWrittenAtItsStartAndEnd) {
  // A generate-sync-script run records its files at the start.
  CDOstrelNodeRun nr;
  nr.SetTransObject(m_tr.get());
  auto* r = nr.AddRow();
  nr.SetCol(r->ind_run_oid, r->run_oid, m_runOid);
  nr.SetCol(r->ind_keep_work_file_ind, r->keep_work_file_ind, int16_t{1});
  nr.SetCol(r->ind_work_folder_path, r->work_folder_path, "/tmp/work");
  nr.SetCol(r->ind_output_file_path, r->output_file_path, "/tmp/out.sql");
  int64_t affected = 0;
  // Only the run key and the work file columns are written now; the item counts follow at the end.
  ASSERT_EQ(nr.UpdateRow(affected, r, CDOstrelNodeRun::InsertWorkID, 0), 0) << AllMessages();
  // The end: the row found again and its counts written by status.
  uint64_t n = 0;
  ASSERT_EQ(nr.Retrieve(m_runOid, n), 0);
  ASSERT_EQ(n, 1u);
  // r is taken again from the retrieved row, as the pointer from AddRow belongs to the row before
  // Retrieve.
  r = nr.GetRow(0);
  nr.SetCol(r->ind_item_count, r->item_count, 4);
  nr.SetCol(r->ind_item_complete, r->item_complete, 3);
  nr.SetCol(r->ind_item_error, r->item_error, 1);
  // Here a modified row does have an update of its own, unlike in ostrel_comparison_run, so Update
  // needs no statement id.
  nr.SetRowStatus(r, ROW_STATUS::DataModified);
  ASSERT_EQ(nr.Update(affected), 0) << AllMessages();
  nr.ClearTransObject();
  CDOstrelNodeRunSide side;
  side.SetTransObject(m_tr.get());
  for (int s = 0; s < 2; ++s) {
    auto* sr = side.AddRow();
    side.SetCol(sr->ind_run_oid, sr->run_oid, m_runOid);
    // Gives (1, 2) with 5 new rows and (2, 1) with 6.
    side.SetCol(sr->ind_rs_oid, sr->rs_oid, s ? 2 : 1);
    side.SetCol(sr->ind_rs_oid_other, sr->rs_oid_other, s ? 1 : 2);
    side.SetCol(sr->ind_has_row_new, sr->has_row_new, 5 + s);
  }
  ASSERT_EQ(side.Update(affected), 0) << AllMessages();
  ASSERT_EQ(side.Retrieve(m_runOid, n), 0);
  EXPECT_EQ(n, 2u);
  side.ClearTransObject();
  ASSERT_EQ(m_tr->Commit(), 0);
  auto rows = Rows(
      "select item_count, item_complete, item_error, keep_work_file_ind, work_folder_path, "
      "output_file_path from ostrel_node_run");
  ASSERT_EQ(rows.size(), 1u);
  // Comparing the whole row also shows that the update at the end left the flag and both paths
  // from the start untouched.
  EXPECT_EQ(rows[0], (tlytest::Row{"4", "3", "1", "1", "/tmp/work", "/tmp/out.sql"}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

RDO_INSTANTIATE(RunStatsTest);
