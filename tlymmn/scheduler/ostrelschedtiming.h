// When a schedule is due: the first due time when it is armed, the next one
// after each wake-up, the move to a selected weekday, and the next-run text of
// the listings. Every time is found from the local calendar and held in 64
// bits, so that a daily time stays at its local time of day across
// daylight-saving changes and a long interval (999 hours) does not overflow.
#pragma once

#include <cstdint>
#include <string>

#include "tlymrdo/base/schedule.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "tlymrdo/tables/ostrelscheduleweekday.h"

class IOstrelSchedClock;

class COstrelSchedTiming {
 public:
  explicit COstrelSchedTiming(const IOstrelSchedClock& clock) : m_clock(clock) {}

  // Reads the schedule's timing and works out the first due time from now:
  // 0, or -1 when the schedule cannot be armed (no start, no type, or a
  // continuous interval whose start has passed).
  int32_t Arm(const TDOstrelSchedule::tagOstrelSchedule& row, const OstrelWeekdaySet& weekdays, int64_t now);
  // Moves the time to the start's time of day on the next selected weekday:
  // 0 when its day is selected (or the schedule is not weekly), 1 when it
  // was moved, -1 when no weekday is selected.
  int32_t SkipToWeekday(int64_t& t) const;
  // The next due time after a wake-up at now (0 when the timer fires only
  // once); it becomes the next run.
  int64_t AdvanceNextRun(int64_t now);
  // The next run and its text for the listings: empty and 0 when not armed
  // or when the next run is not before the end.
  void GetNextRunText(int64_t now, int64_t& time, std::string& text) const;

  // A local time as the log lines show it.
  std::string FormatTime(int64_t t) const;
  const SCHEDULE_TYPE& GetType() const { return *m_pScheduleType; }
  int64_t GetDue() const { return m_tmDue; }
  int64_t GetStart() const { return m_tmStart; }
  int64_t GetNextRun() const { return m_tmNextRun; }
  void SetNextRun(int64_t t) { m_tmNextRun = t; }
  bool HasEnd() const { return m_bHasEnd; }
  int64_t GetEnd() const { return m_tmEnd; }
  // The timer's period in milliseconds: one day, the interval, or 0.
  int64_t GetPeriodMs() const { return m_nPeriodMs; }
  const OstrelWeekdaySet& GetWeekdays() const { return m_setWeekdays; }
  void Reset();

  // A stored timestamp as a local time; -1 for NULL.
  int64_t FromTimestamp(SQLLEN ind, const TIMESTAMP_STRUCT& ts) const;

 private:
  const IOstrelSchedClock& m_clock;
  const SCHEDULE_TYPE* m_pScheduleType = &SCHEDULE_TYPE::None;
  const SCHEDULE_INTERVAL* m_pInterval = &SCHEDULE_INTERVAL::None;
  int64_t m_nSpan = 0;  // seconds of the interval, 0 without one
  int64_t m_tmDue = 0;
  int64_t m_tmStart = 0;
  int64_t m_tmNextRun = 0;
  int64_t m_tmEnd = 0;
  bool m_bHasEnd = false;
  int64_t m_nPeriodMs = 0;
  OstrelWeekdaySet m_setWeekdays;
};
