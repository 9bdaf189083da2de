/*
 * Ties the timing of one schedule entry to its timer and run log. ArmTimer reads the schedule row
 * and weekdays, works out the due time under the scheduler's timing lock and hands it to the
 * timer. GetNextRunText reads the same timing for the listings under that lock.
 */
#include "tlymmn/scheduler/ostrelschedthread.h"

#include <algorithm>
#include <cctype>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/scheduler/ostrelschedtimer.h"

CThreadOstrelSchedule::CThreadOstrelSchedule(THREADPROC proc, tagScheduleThreadParam* param, uint32_t flags)
    : COstrelThread(proc, param, nullptr, flags),
      m_pScheduler(param->scheduler),
      m_timing(IOstrelSchedClock::Get()),
      m_runLog(this) {
  AddLog(&m_runLog);
}

CThreadOstrelSchedule::~CThreadOstrelSchedule() {
  // The procedure has to finish before the run log is detached and destroyed, since its runs log
  // through it.
  Join();
  RemoveLog(&m_runLog);
}

int32_t CThreadOstrelSchedule::ArmTimer(int32_t schedOid, const tagScheduledInfo& info) {
  // The row and its weekdays are read before the timing lock is taken: the
  // listings wait on that lock, never on the repository.
  COstrelScheduler::Row row;
  const bool found = m_pScheduler->GetScheduleFromRowID(info.rowID, row);
  OstrelWeekdaySet days;
  const bool weekly =
      found && row.ind_sched_type_cd != SQL_NULL_DATA && SCHEDULE_TYPE::Weekly.IsCD(row.sched_type_cd);
  const bool daysRead = !weekly || m_pScheduler->GetWeekdays(schedOid, days) >= 0;
  std::lock_guard timing(m_pScheduler->TimingLock());
  if (!found || !daysRead) {
    // Resetting sets the next run to 0, so the listings show no next run for a schedule that could
    // not be read.
    m_timing.Reset();
    return -1;
  }
  const int64_t now = IOstrelSchedClock::Get().Now();
  if (m_timing.Arm(row, days, now) < 0) return -1;
  LogNextStart(m_timing.GetDue(), m_pScheduler->GetSchedNameFromRowID(info.rowID), info);
  // An entry without a timer, as a run-once one is, has its timing worked out but counts as not
  // armed.
  if (!info.timer) return -1;
  info.timer->Set(m_timing.GetDue());
  return 0;
}

void CThreadOstrelSchedule::LogNextStart(int64_t t, const std::string& scheduleName, const tagScheduledInfo& info) {
  std::string text = QVFormatMessage("Schedule '%1!s!' - %2!s! set to start on %3!s!",
                                     {scheduleName, m_pScheduler->DescribeTask(info), m_timing.FormatTime(t)});
  CQVMsg::Get().LogStatus(text.c_str());
}

void CThreadOstrelSchedule::GetNextRunText(int64_t& time, std::string& text) const {
  std::lock_guard timing(m_pScheduler->TimingLock());
  m_timing.GetNextRunText(IOstrelSchedClock::Get().Now(), time, text);
}
