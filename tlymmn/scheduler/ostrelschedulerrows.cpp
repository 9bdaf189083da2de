// Edits of the schedule rows from the schedule dialogs: each runs on a whole
// repository connection and commits or rolls back by itself.
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelschedthread.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/scheduler/ostrelschedtimer.h"
#include "tlymmn/scheduler/schedrepository.h"

namespace {
// Copies the row's values over the held row, keeping the held row's control data.
void CopyValues(TDOstrelSchedule::tagOstrelSchedule& to, const TDOstrelSchedule::tagOstrelSchedule& from) {
  tagRowCtrl ctrl = to.ctrl;
  to = from;
  to.ctrl = ctrl;
}

bool SameText(SQLLEN indA, const char* a, SQLLEN indB, const char* b) {
  // NULL equals only NULL, and the text is compared only when neither side is NULL. NULL against
  // an empty string therefore counts as a change.
  const bool nullA = indA == SQL_NULL_DATA, nullB = indB == SQL_NULL_DATA;
  return nullA == nullB && (nullA || std::string(a) == b);
}
}  // namespace

int32_t COstrelScheduler::InsertSchedule(const Row& row, const OstrelWeekdaySet& weekdays, uint64_t& rowID) {
  rowID = NO_ROW;
  COstrelSchedRepository rep(DSPOOL::Whole);
  if (!rep) return -1;
  std::lock_guard rows(m_csRows);
  Row* r = m_doSchedule.AddRow();
  if (!r) return -1;
  // The new row is the buffer's last, so its id is read from that position. The id, not the
  // pointer, is what finds the row again after the update.
  const uint64_t id = m_doSchedule.GetRowID(m_doSchedule.RowCount() - 1);
  CopyValues(*r, row);
  // Any id the caller passed is dropped. A column still NULL after the update then shows that no
  // id came back, and the insert fails.
  m_doSchedule.SetColNull(r->ind_sched_oid, r->sched_oid);
  m_doSchedule.SetRowStatus(r, ROW_STATUS::NewModified);
  m_doSchedule.SetTransObject(rep.get());
  int64_t affected = 0;
  int16_t rc = m_doSchedule.UpdateRow(affected, r, 0);
  // m_doSchedule outlives the local connection, so it must not keep pointing at it after the call.
  m_doSchedule.ClearTransObject();
  r = m_doSchedule.GetRowFromID(id);
  bool ok = QVSqlOk(rc);
  if (ok && r->ind_sched_oid == SQL_NULL_DATA) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to get id for last inserted schedule", "Insert Schedule", 0,
                                 "InsertSchedule", -1);
    ok = false;
  }
  // The weekday rows need the new schedule's id, so they come second, on the same connection, and
  // one commit covers both.
  if (ok && !weekdays.empty()) {
    CDOstrelScheduleWeekday days;
    days.SetTransObject(rep.get());
    ok = days.Insert(r->sched_oid, weekdays) >= 0;
    days.ClearTransObject();
  }
  // A failed commit takes the same way out as a failed write. Discarding the row keeps the buffer
  // from holding a schedule that the database lacks.
  if (!ok || !rep.Commit()) {
    rep.Rollback();
    m_doSchedule.DiscardRow(m_doSchedule.GetRowNumberFromID(id));
    return -1;
  }
  rowID = id;
  return r->sched_oid;
}

int64_t COstrelScheduler::UpdateSchedule(const Row& row, const OstrelWeekdaySet& weekdays, uint64_t rowID) {
  bool timing = false, procChanged = false;
  int32_t id = -1;
  std::string proc, name;
  {
    // This block ends the connection and this hold on m_csRows before the procedure test and the
    // work on the entries below.
    COstrelSchedRepository rep(DSPOOL::Whole);
    if (!rep) return -1;
    std::lock_guard rows(m_csRows);
    Row* r = HeldRow(rowID);
    if (!r) return -1;
    // The copy serves three ends: finding what changed, keeping the id and suspension, and
    // restoring the held row on failure. Both comparisons must run before CopyValues overwrites
    // the row.
    const Row old = *r;
    timing = r->IsSchedulingChange(row);
    procChanged = !SameText(old.ind_run_end_proc_name, old.run_end_proc_name, row.ind_run_end_proc_name,
                            row.run_end_proc_name);
    CopyValues(*r, row);
    // The id stays the stored one, and suspension changes only through SuspendResume.
    r->ind_sched_oid = old.ind_sched_oid;
    r->sched_oid = old.sched_oid;
    // The flag is normalized to 0 or 1, so a NULL is stored as 0.
    m_doSchedule.SetCol(r->ind_suspend_ind, r->suspend_ind,
                        static_cast<int16_t>(old.ind_suspend_ind != SQL_NULL_DATA && old.suspend_ind != 0 ? 1 : 0));
    m_doSchedule.SetRowStatus(r, ROW_STATUS::DataModified);
    m_doSchedule.SetTransObject(rep.get());
    int64_t affected = 0;
    int16_t rc = m_doSchedule.UpdateRow(affected, r, TDOstrelSchedule::UpdateID, 0);
    m_doSchedule.ClearTransObject();
    r = m_doSchedule.GetRowFromID(rowID);
    bool ok = QVSqlOk(rc) && affected <= 1;
    id = r->ind_sched_oid == SQL_NULL_DATA ? -1 : r->sched_oid;
    if (ok && r->ind_sched_type_cd != SQL_NULL_DATA && SCHEDULE_TYPE::Weekly.IsCD(r->sched_type_cd)) {
      CDOstrelScheduleWeekday days;
      days.SetTransObject(rep.get());
      int32_t w = days.Update(id, weekdays);
      days.ClearTransObject();
      // A negative result fails, and so does a positive one with bit 0x1000 set: 3 passes, 0x1001
      // does not.
      ok = w >= 0 && !(w > 0 && (w & 0x1000));
    }
    if (!ok || !rep.Commit()) {
      rep.Rollback();
      // The rollback covers only the database, so the held row gets its old values back here.
      CopyValues(*r, old);
      return -1;
    }
    proc = r->ind_run_end_proc_name == SQL_NULL_DATA ? std::string() : std::string(r->run_end_proc_name);
    name = r->ind_sched_name == SQL_NULL_DATA ? std::string() : std::string(r->sched_name);
  }
  // The edit is already committed, and the result of the test does not change what is returned.
  if (!proc.empty() && procChanged) TestRunEndProc(proc, name);
  if (!timing) return 0;

  const int64_t now = IOstrelSchedClock::Get().Now();
  const int64_t end = GetEndTime(id);
  // An end of 0 means no end. The end itself is exclusive: with end 1000, a now of 999 is current
  // and 1000 is not.
  const bool current = end == 0 || now < end;
  const bool suspended = IsSuspended(id);
  NODE* node = nullptr;
  bool armed = false;
  {
    // info refers into the map, so the lock stays held until its last use.
    std::lock_guard g(m_csScheduled);
    auto it = m_mapScheduled.find(id);
    if (it != m_mapScheduled.end()) {
      armed = true;
      tagScheduledInfo& info = it->second;
      node = info.key.node;
      // The timer still carries the old due time, so it is cancelled before any of the branches.
      if (info.timer) info.timer->Cancel();
      if (suspended) {
        // A worker whose task is running is not signalled, so suspending does not break off that
        // run.
        if (!info.taskThread && info.thread) info.thread->SignalStop();
      } else if (current) {
        if (info.thread) info.thread->ArmTimer(id, info);
      } else if (info.thread) {
        info.thread->SignalStop();
      }
    }
  }
  // Without an armed entry, a current schedule can leave the inactive map, while an ended one
  // moves there from the shut-down map. A suspended one stays where it is.
  if (!armed && !suspended) {
    if (current)
      ReAddInactive(id, node);
    else
      MoveShutDownToInactive(id, node);
  }
  PostRefresh(node);
  return 0;
}

int32_t COstrelScheduler::UpdateScheduleName(const std::string& name, uint64_t rowID) {
  COstrelSchedRepository rep(DSPOOL::Whole);
  if (!rep) return -1;
  std::lock_guard rows(m_csRows);
  Row* r = HeldRow(rowID);
  if (!r) return -1;
  const Row old = *r;
  // The column holds 256 characters.
  const std::string cut = name.substr(0, 256);
  m_doSchedule.SetTransObject(rep.get());
  int16_t rc = m_doSchedule.UpdateScheduleNameFromRowID(cut.c_str(), rowID);
  m_doSchedule.ClearTransObject();
  // SQL_NO_DATA is tested by itself, so a rename that reaches no row also fails and is rolled
  // back.
  if (QVSqlFailed(rc) || rc == SQL_NO_DATA || !rep.Commit()) {
    rep.Rollback();
    CopyValues(*m_doSchedule.GetRowFromID(rowID), old);
    return -1;
  }
  return 0;
}

int32_t COstrelScheduler::DeleteSchedule(uint64_t rowID) {
  COstrelSchedRepository rep(DSPOOL::Whole);
  if (!rep) return -1;
  std::lock_guard rows(m_csRows);
  m_doSchedule.SetTransObject(rep.get());
  int16_t rc = m_doSchedule.DeleteScheduleFromRowID(rowID);
  m_doSchedule.ClearTransObject();
  if (QVSqlFailed(rc) || rc == SQL_NO_DATA || !rep.Commit()) {
    rep.Rollback();
    return -1;
  }
  return 0;
}

int32_t COstrelScheduler::GetReferencedSchedules(std::set<int32_t>& ids) {
  ids.clear();
  COstrelSchedRepository rep(0);
  if (!rep) return -1;
  // A local buffer takes the query, so the shared rows stay untouched and m_csRows is not needed.
  CDOstrelSchedule referenced;
  referenced.SetTransObject(rep.get());
  int32_t rc = referenced.GetReferencedSchedules(ids);
  referenced.ClearTransObject();
  return rc;
}
