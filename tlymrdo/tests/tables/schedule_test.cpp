// The schedule and weekday tables on repositories of every product: row
// defaults, what counts as a change of when a schedule runs, writes by status
// and by single statement, weekday sets written as differences, and what goes
// with a deleted schedule.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tlymrdo/tables/ostrelnodersschedule.h"
#include "tlymrdo/tables/ostrelnodeschedule.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "tlymrdo/tables/ostrelscheduleweekday.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using SchedRow = CDOstrelSchedule::tagBUF;

namespace {

// Checks how schedules, their weekdays and their attachments behave, from a row in memory to the
// deletion of all that hangs on a schedule. ExpectNew states what a fresh row looks like, and is
// used on rows that were constructed, cleared or added to a table. The row tests need no database.
// The others insert schedules with Add, use the returned key in the weekday and attachment tables,
// and run on the one transaction object m_tr, which each table must be given before it is used.
void ExpectNew(const SchedRow& r) {
  EXPECT_EQ(r.run_history_trim_ind, 1);
  EXPECT_EQ(r.run_history_max_days, 30);
  EXPECT_EQ(r.suspend_ind, 0);
  // The three defaults need indicators that are not NULL, or they would be stored as NULL in spite
  // of their values.
  EXPECT_NE(r.ind_run_history_trim_ind, SQL_NULL_DATA);
  EXPECT_NE(r.ind_run_history_max_days, SQL_NULL_DATA);
  EXPECT_NE(r.ind_suspend_ind, SQL_NULL_DATA);
  // All other columns start as NULL, the key and the audit columns included.
  for (SQLLEN ind : {r.ind_sched_oid, r.ind_sched_name, r.ind_sched_type_cd, r.ind_sched_interval_cd,
                     r.ind_interval_val, r.ind_start_dtm, r.ind_end_dtm, r.ind_run_end_proc_name,
                     r.audit.ind_ctrl_ins_dtm, r.audit.ind_ctrl_upd_dtm, r.audit.ind_ctrl_usr_id})
    EXPECT_EQ(ind, SQL_NULL_DATA);
}

// Gives the database tests a schedule to work on. Add sets a name, a type and a start time, leaves
// the rest at the row's defaults and does not commit. It returns the key that the insert put into
// the row.
class ScheduleTest : public RepositoryTest {
 protected:
  // Inserts a schedule by status; its key.
  int32_t Add(CDOstrelSchedule& s, const char* name, const char* type = "WKLY") {
    SchedRow* r = s.AddRow();
    s.SetCol(r->ind_sched_name, r->sched_name, name);
    s.SetCol(r->ind_sched_type_cd, r->sched_type_cd, type);
    // The timestamp is filled in directly, as 2025-06-01 22:30, so its indicator must be set by
    // hand too; left alone it would still say NULL.
    r->start_dtm = TIMESTAMP_STRUCT{2025, 6, 1, 22, 30, 0, 0};
    r->ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
    int64_t affected = 0;
    EXPECT_EQ(s.UpdateRow(affected, r, 0), 0) << AllMessages();
    return r->sched_oid;
  }
};

}  // namespace

TEST(ScheduleRowTest, ANewRowTrimsKeepsThirtyDaysAndRuns) {
  SchedRow r;
  ExpectNew(r);
  // One default value and one NULL indicator are spoiled, so Clear has to restore both kinds.
  r.run_history_max_days = 3;
  r.ind_sched_name = 4;
  r.Clear();
  ExpectNew(r);
  CDOstrelSchedule t;
  ExpectNew(*t.AddRow());
}

TEST(ScheduleRowTest, OnlyWhatDecidesWhenItRunsIsASchedulingChange) {
  SchedRow base;
  CDOstrelSchedule::SetCol(base.ind_sched_name, base.sched_name, "nightly");
  CDOstrelSchedule::SetCol(base.ind_sched_type_cd, base.sched_type_cd, "DLY");
  // A negative interval means the same as none, which the NULL case below relies on.
  CDOstrelSchedule::SetCol(base.ind_interval_val, base.interval_val, int16_t{-1});
  base.start_dtm = TIMESTAMP_STRUCT{2025, 1, 1, 1, 0, 0, 0};
  base.ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
  // Each case changes one thing in a copy of base. Padding the type with blanks is no change, but
  // "Nightly" for "nightly" is one, and so is a single unit in the fraction of the start time.
  const struct {
    const char* what;
    void (*change)(SchedRow&);
    bool scheduling;
  } cases[] = {
      {"run-end procedure",
       [](SchedRow& r) { CDOstrelSchedule::SetCol(r.ind_run_end_proc_name, r.run_end_proc_name, "p"); }, false},
      {"trimming", [](SchedRow& r) { r.run_history_trim_ind = 0; }, false},
      {"kept days", [](SchedRow& r) { r.run_history_max_days = 2; }, false},
      {"suspension", [](SchedRow& r) { r.suspend_ind = 1; }, false},
      {"audit", [](SchedRow& r) { CDOstrelSchedule::SetCol(r.audit.ind_ctrl_usr_id, r.audit.ctrl_usr_id, "u"); },
       false},
      {"type padded", [](SchedRow& r) { CDOstrelSchedule::SetCol(r.ind_sched_type_cd, r.sched_type_cd, "DLY   "); },
       false},
      {"negative interval as NULL", [](SchedRow& r) { r.ind_interval_val = SQL_NULL_DATA; }, false},
      {"name", [](SchedRow& r) { CDOstrelSchedule::SetCol(r.ind_sched_name, r.sched_name, "Nightly"); }, true},
      {"type", [](SchedRow& r) { CDOstrelSchedule::SetCol(r.ind_sched_type_cd, r.sched_type_cd, "WKLY"); }, true},
      {"interval", [](SchedRow& r) { CDOstrelSchedule::SetCol(r.ind_sched_interval_cd, r.sched_interval_cd, "HR"); },
       true},
      {"interval length", [](SchedRow& r) { CDOstrelSchedule::SetCol(r.ind_interval_val, r.interval_val, int16_t{2}); },
       true},
      {"start fraction", [](SchedRow& r) { r.start_dtm.fraction = 1; }, true},
      {"end",
       [](SchedRow& r) {
         // base has no end, so this case goes from NULL to a value, and needs the indicator as
         // well as the time.
         r.end_dtm = r.start_dtm;
         r.ind_end_dtm = sizeof(TIMESTAMP_STRUCT);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SchedRow other = base;
    c.change(other);
    // Asked in both directions, because the answer must not depend on which of the two rows holds
    // the NULL or the padded code.
    EXPECT_EQ(base.IsSchedulingChange(other), c.scheduling);
    EXPECT_EQ(other.IsSchedulingChange(base), c.scheduling);
  }
}

TEST_P(ScheduleTest, SchedulesAreWrittenReadRenamedAndSuspended) {
  CDOstrelSchedule s;
  s.SetTransObject(m_tr.get());
  int32_t b = Add(s, "b weekly");
  int32_t a = Add(s, "a daily", "DLY");
  ASSERT_GT(b, 0);
  ASSERT_GT(a, b);
  uint64_t n = 0;
  ASSERT_EQ(s.Retrieve(n), 0) << AllMessages();
  ASSERT_EQ(n, 2u);
  // "a daily" was added second and has the higher key but comes first: Retrieve orders by name.
  EXPECT_STREQ(s.GetRow(0)->sched_name, "a daily");
  ExpectNew(*s.AddRow());
  // The added row was only for the check. Discarded, it can't be inserted by the Update further
  // down.
  s.DiscardLastRow();
  EXPECT_EQ(s.GetRow(1)->run_history_max_days, 30);
  EXPECT_EQ(s.GetRow(1)->start_dtm.hour, 22);
  // Rename and suspend by their own statements; a change by status.
  ASSERT_EQ(s.UpdateScheduleNameFromRowID("c renamed", s.GetRowID(0)), 0) << AllMessages();
  // Still "b weekly": the rename of row 0 does not reorder the rows already held.
  SchedRow* r = s.GetRow(1);
  r->suspend_ind = 1;
  int64_t affected = 0;
  // Writes the suspension by a named statement, whatever the row's status. The kept days below go
  // the other way, by marking the row modified and letting Update choose.
  ASSERT_EQ(s.UpdateRow(affected, r, CDOstrelSchedule::UpdateSuspendID, 0), 0);
  r->run_history_max_days = 5;
  s.SetRowStatus(r, ROW_STATUS::DataModified);
  ASSERT_EQ(s.Update(affected), 0);
  ASSERT_EQ(s.Retrieve(b, n), 0);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(s.GetRow(0)->suspend_ind, 1);
  EXPECT_EQ(s.GetRow(0)->run_history_max_days, 5);
  ASSERT_EQ(s.Retrieve(n), 0);
  // After a new Retrieve the renamed schedule sorts behind "b weekly" and has moved from row 0 to
  // row 1.
  EXPECT_STREQ(s.GetRow(1)->sched_name, "c renamed");
  EXPECT_EQ(s.Retrieve(987654, n), SQL_NO_DATA);
  s.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ScheduleTest, WeekdaySetsAreWrittenAsTheirDifferences) {
  CDOstrelSchedule s;
  s.SetTransObject(m_tr.get());
  int32_t key = Add(s, "weekly");
  s.ClearTransObject();
  CDOstrelScheduleWeekday w;
  w.SetTransObject(m_tr.get());
  // An empty set is valid and inserts nothing.
  EXPECT_EQ(w.Insert(key, {}), 0);
  ASSERT_EQ(w.Insert(key, {&WEEKDAY::Wed, &WEEKDAY::Mon}), 0) << AllMessages();
  OstrelWeekdaySet days;
  ASSERT_EQ(w.GetWeekdays(key, days), 0);
  EXPECT_EQ(days, (OstrelWeekdaySet{&WEEKDAY::Mon, &WEEKDAY::Wed}));
  // The return value 1 means the stored set already equals the given one, so callers must not take
  // every nonzero result as a failure.
  EXPECT_EQ(w.Update(key, days), 1);
  uint64_t inserts = w.GetStmtExecuteCount(CDOstrelScheduleWeekday::InsertID);
  ASSERT_EQ(w.Update(key, {&WEEKDAY::Wed, &WEEKDAY::Fri}), 0) << AllMessages();
  // From Mon, Wed to Wed, Fri takes one insert for Fri and one delete for Mon, while Wed is left
  // alone. The delete count of 1 is a total, so the unchanged update before ran none either.
  EXPECT_EQ(w.GetStmtExecuteCount(CDOstrelScheduleWeekday::InsertID), inserts + 1);
  EXPECT_EQ(w.GetStmtExecuteCount(CDOstrelScheduleWeekday::DeleteID), 1u);
  ASSERT_EQ(w.GetWeekdays(key, days), 0);
  EXPECT_EQ(days, (OstrelWeekdaySet{&WEEKDAY::Wed, &WEEKDAY::Fri}));
  // Committed first, since the rows are next changed through a separate connection.
  ASSERT_EQ(m_tr->Commit(), 0);
  // Stored codes read trimmed; a code of no weekday reads as Sunday, once.
  tlytest::OdbcConn db;
  Plain(db);
  std::string k = std::to_string(key);
  ASSERT_TRUE(db.Exec("delete from ostrel_schedule_weekday where sched_oid = " + k));
  // Three rows come back as two days: THUR as itself, XX and YY both as Sunday, which the set
  // holds once.
  for (const char* cd : {"THUR", "XX", "YY"})
    ASSERT_TRUE(
        db.Exec("insert into ostrel_schedule_weekday (sched_oid, weekday_cd) values (" + k + ", '" + cd + "')"));
  ASSERT_EQ(w.GetWeekdays(key, days), 0);
  EXPECT_EQ(days, (OstrelWeekdaySet{&WEEKDAY::Sun, &WEEKDAY::Thur}));
  w.ClearTransObject();
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(ScheduleTest, ADeletedScheduleTakesItsWeekdaysAndAttachmentsAlong) {
  CDOstrelSchedule s;
  s.SetTransObject(m_tr.get());
  int32_t gone = Add(s, "gone");
  int32_t stays = Add(s, "stays");
  CDOstrelScheduleWeekday w;
  w.SetTransObject(m_tr.get());
  ASSERT_EQ(w.Insert(gone, {&WEEKDAY::Sat}), 0);
  ASSERT_EQ(w.Insert(stays, {&WEEKDAY::Sun}), 0);
  w.ClearTransObject();
  CDOstrelNodeSchedule ns;
  ns.SetTransObject(m_tr.get());
  for (int32_t node : {1, 2}) {
    for (int32_t sched : {gone, stays}) {
      auto* r = ns.AddRow();
      ns.SetCol(r->ind_node_no, r->node_no, node);
      ns.SetCol(r->ind_sync_cd, r->sync_cd, "DCMP");
      // The task differs by schedule, so each node has two rows with distinct keys: four in all,
      // two of them for the schedule to be deleted.
      ns.SetCol(r->ind_task_type_cd, r->task_type_cd, sched == gone ? "CMP" : "GEN");
      ns.SetCol(r->ind_sched_oid, r->sched_oid, sched);
    }
  }
  int64_t affected = 0;
  ASSERT_EQ(ns.Update(affected), 0) << AllMessages();
  ns.ClearTransObject();
  CDOstrelNodeRsSchedule rs(m_tr.get());
  auto* r = rs.AddRow();
  rs.SetCol(r->ind_node_no, r->node_no, 1);
  rs.SetCol(r->ind_rs_oid, r->rs_oid, 2);
  rs.SetCol(r->ind_rs_oid_other, r->rs_oid_other, 3);
  rs.SetCol(r->ind_sync_cd, r->sync_cd, "DCMP");
  rs.SetCol(r->ind_task_type_cd, r->task_type_cd, "SYNC");
  rs.SetCol(r->ind_sched_oid, r->sched_oid, gone);
  ASSERT_EQ(rs.Update(affected), 0) << AllMessages();
  rs.ClearTransObject();
  std::set<int32_t> referenced;
  ASSERT_EQ(s.GetReferencedSchedules(referenced), 0);
  // The first schedule is attached through both tables but is listed once, as the result is a set.
  EXPECT_EQ(referenced, (std::set<int32_t>{gone, stays}));

  uint64_t n = 0;
  ASSERT_EQ(s.Retrieve(n), 0);
  // The delete below takes whatever row 0 holds, so the test stops here if that is not "gone".
  ASSERT_STREQ(s.GetRow(0)->sched_name, "gone");
  uint64_t id = s.GetRowID(0);
  ASSERT_EQ(s.DeleteScheduleFromRowID(id), 0) << AllMessages();
  // A successful delete also drops the row from the table object, not just from the database.
  EXPECT_EQ(s.RowCount(), 1u);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(Query("select count(*) from ostrel_schedule_weekday").rows[0][0], "1");
  EXPECT_EQ(Query("select count(*) from ostrel_node_schedule where sched_oid = " + std::to_string(gone)).rows[0][0],
            "0");
  // Of four node attachments the two to the other schedule remain. The only result set attachment
  // pointed to the deleted one, so none is left there.
  EXPECT_EQ(Query("select count(*) from ostrel_node_schedule").rows[0][0], "2");
  EXPECT_EQ(Query("select count(*) from ostrel_node_rs_schedule").rows[0][0], "0");
  // The set still holds both keys from the first call, so this also shows that it is replaced and
  // not added to.
  ASSERT_EQ(s.GetReferencedSchedules(referenced), 0);
  EXPECT_EQ(referenced, (std::set<int32_t>{stays}));
  EXPECT_TRUE(Errors().empty()) << AllMessages();

  // Deleted meanwhile by someone else: 100, and the row stays held.
  ASSERT_EQ(s.Retrieve(n), 0);
  // Ends the transaction that read the row, so that no lock it may hold keeps the other
  // connection's delete waiting.
  ASSERT_EQ(m_tr->Commit(), 0);
  tlytest::OdbcConn db;
  Plain(db);
  ASSERT_TRUE(db.Exec("delete from ostrel_schedule where sched_oid = " + std::to_string(stays)));
  EXPECT_EQ(s.DeleteScheduleFromRowID(s.GetRowID(0)), SQL_NO_DATA);
  EXPECT_EQ(s.RowCount(), 1u);
  s.ClearTransObject();
}

// The TEST_P cases run only when instantiated; the two ScheduleRowTest cases are plain tests and
// run without it.
RDO_INSTANTIATE(ScheduleTest);
