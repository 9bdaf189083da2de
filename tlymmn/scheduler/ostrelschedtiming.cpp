/*
 * Turns a stored schedule row into due times on the local calendar. Arm resets the state, reads
 * start, end, type, interval and weekdays, and finds the first due time. AdvanceNextRun moves on
 * from there after a wake-up, and both pass their result through SkipToWeekday. A negative time
 * marks a missing timestamp, and a next run of 0 means none.
 */
#include "tlymmn/scheduler/ostrelschedtiming.h"

#include "tlymmn/scheduler/ostrelschedclock.h"

void COstrelSchedTiming::Reset() {
  m_pScheduleType = &SCHEDULE_TYPE::None;
  m_pInterval = &SCHEDULE_INTERVAL::None;
  m_nSpan = 0;
  m_tmNextRun = 0;
  m_nPeriodMs = 0;
  m_setWeekdays.clear();
}

int64_t COstrelSchedTiming::FromTimestamp(SQLLEN ind, const TIMESTAMP_STRUCT& ts) const {
  if (ind == SQL_NULL_DATA) return -1;
  std::tm tm{};
  tm.tm_year = ts.year - 1900;
  tm.tm_mon = ts.month - 1;
  tm.tm_mday = ts.day;
  tm.tm_hour = ts.hour;
  tm.tm_min = ts.minute;
  tm.tm_sec = ts.second;
  return m_clock.FromLocal(tm);
}

int32_t COstrelSchedTiming::Arm(const TDOstrelSchedule::tagOstrelSchedule& row, const OstrelWeekdaySet& weekdays,
                                int64_t now) {
  Reset();
  int64_t start = FromTimestamp(row.ind_start_dtm, row.start_dtm);
  // Failures return after Reset has set m_tmNextRun to 0, so GetNextRunText reports nothing for an
  // unarmed schedule.
  if (start < 0) return -1;
  m_tmDue = m_tmStart = start;
  m_bHasEnd = row.ind_end_dtm != SQL_NULL_DATA;
  m_tmEnd = m_bHasEnd ? FromTimestamp(row.ind_end_dtm, row.end_dtm) : 0;
  m_pScheduleType = row.ind_sched_type_cd == SQL_NULL_DATA ? &SCHEDULE_TYPE::None
                                                           : &SCHEDULE_TYPE::GetFromCD(row.sched_type_cd);
  if (m_pScheduleType->Is(SCHEDULE_TYPE::None)) return -1;
  if (m_pScheduleType->Is(SCHEDULE_TYPE::Weekly)) m_setWeekdays = weekdays;
  m_pInterval = row.ind_sched_interval_cd == SQL_NULL_DATA ? &SCHEDULE_INTERVAL::None
                                                           : &SCHEDULE_INTERVAL::GetFromCD(row.sched_interval_cd);
  // The value is widened before it is multiplied: 999 hours is more
  // milliseconds than 32 bits hold.
  const int64_t value = row.ind_interval_val == SQL_NULL_DATA ? 0 : row.interval_val;
  if (m_pInterval->Is(SCHEDULE_INTERVAL::None)) {
    m_nPeriodMs = int64_t{86400000};
  } else {
    m_nSpan = m_pInterval->Is(SCHEDULE_INTERVAL::Hour) ? value * 3600
              : m_pInterval->Is(SCHEDULE_INTERVAL::Minute) ? value * 60
                                                           : 0;
    m_nPeriodMs = m_nSpan * 1000;
  }
  if (m_tmDue < now) {
    // The start's time of day on the latest day that is not after now.
    m_tmDue = m_clock.AtTimeOfDay(now, start);
    // With a start of Monday 08:00 and now Wednesday 07:00, today's 08:00 is still ahead, so the
    // due time drops back to Tuesday 08:00; a daily schedule then moves on to Wednesday 08:00.
    if (m_tmDue > now) m_tmDue = m_clock.AtTimeOfDay(now, start, -1);
    if (m_tmDue < start) m_tmDue = start;
    if (m_tmDue < now) {
      if (m_pInterval->Is(SCHEDULE_INTERVAL::None)) {
        m_tmDue = m_clock.AtTimeOfDay(m_tmDue, start, 1);
      } else {
        if (m_nSpan < 60) return -1;
        // Rounds up to the first interval step not before now: due 1000, now 1130 and a span of 60
        // give (130 + 59) / 60 = 3 steps, so 1180.
        m_tmDue += (now - m_tmDue + m_nSpan - 1) / m_nSpan * m_nSpan;
      }
    }
  }
  SkipToWeekday(m_tmDue);
  m_tmNextRun = m_tmDue;
  return 0;
}

int32_t COstrelSchedTiming::SkipToWeekday(int64_t& t) const {
  if (!m_pScheduleType->Is(SCHEDULE_TYPE::Weekly)) return 0;
  if (m_setWeekdays.empty()) return -1;
  const int day = m_clock.WeekDay(t);
  if (m_setWeekdays.count(&WEEKDAY::GetFromID(static_cast<uint32_t>(day)))) return 0;
  // Six days reach every other weekday. A moved time takes the start's time of day, even for an
  // hourly schedule.
  for (int i = 1; i <= 6; ++i) {
    int64_t candidate = m_clock.AtTimeOfDay(t, m_tmStart, i);
    if (m_setWeekdays.count(&WEEKDAY::GetFromID(static_cast<uint32_t>(m_clock.WeekDay(candidate))))) {
      t = candidate;
      return 1;
    }
  }
  return -1;
}

int64_t COstrelSchedTiming::AdvanceNextRun(int64_t now) {
  int64_t next = 0;
  if (m_pInterval->Is(SCHEDULE_INTERVAL::None)) {
    // Once a day at the start's local time of day, whatever the day's length.
    next = m_clock.AtTimeOfDay(now, m_tmStart);
    // The result must lie after now, so a wake-up exactly at the due time goes on to the next day.
    for (int day = 1; next <= now && day <= 2; ++day) next = m_clock.AtTimeOfDay(now, m_tmStart, day);
  } else if (m_nSpan > 0) {
    // The interval keeps its phase from the due time; periods missed
    // during a run are not made up.
    int64_t base = m_tmNextRun > 0 ? m_tmNextRun : m_tmDue;
    next = base;
    // Unlike in Arm, a time equal to now moves on: base 1000, now 1120 and a span of 60 give 2 + 1
    // steps, so 1180.
    if (next <= now) next += ((now - next) / m_nSpan + 1) * m_nSpan;
  }
  if (next) SkipToWeekday(next);
  m_tmNextRun = next;
  return next;
}

std::string COstrelSchedTiming::FormatTime(int64_t t) const { return m_clock.Format(t, "%c"); }

void COstrelSchedTiming::GetNextRunText(int64_t now, int64_t& time, std::string& text) const {
  time = 0;
  text.clear();
  // The end is exclusive: a run due exactly at it is not listed.
  if (m_tmNextRun == 0 || (m_bHasEnd && m_tmNextRun >= m_tmEnd)) return;
  time = m_tmNextRun;
  if (m_tmNextRun <= now) {
    text = "On current run end";
    return;
  }
  std::tm tm{};
  const bool noSeconds = m_clock.ToLocal(m_tmNextRun, tm) && tm.tm_sec == 0;
  const char* clock = noSeconds ? "%-I:%M %p" : "%-I:%M:%S %p";
  if (m_clock.SameDate(m_tmNextRun, now))
    text = "Today at " + m_clock.Format(m_tmNextRun, clock);
  else if (m_clock.SameDate(m_tmNextRun, m_clock.AddDays(now, 1)))
    text = "Tomorrow at " + m_clock.Format(m_tmNextRun, clock);
  else
    text = m_clock.Format(m_tmNextRun, "%c");
}
