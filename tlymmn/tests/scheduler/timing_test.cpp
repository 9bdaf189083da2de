// When schedules are due: the first due time of each kind of schedule, the
// next one after each wake-up across daylight-saving changes, the move to a
// selected weekday, long intervals, and the next-run text.
#include <gtest/gtest.h>

#include "tlymmn/scheduler/ostrelschedtiming.h"
#include "tlymmn/tests/scheduler/schedfixture.h"

using schedtest::Local;
using schedtest::LocalText;
using schedtest::ScopedZone;

namespace {

// Times are epoch seconds. A null interval leaves the interval columns of the row unset, and a
// negative end means the schedule has no end.
struct TimingRow {
  const char* type = "DLY";
  const char* interval = nullptr;
  int16_t value = 0;
  int64_t start = 0;
  int64_t end = -1;
};

// Builds the row as if it had been fetched: each column used gets both its value and its
// indicator, and the others keep their defaults. The stamps are local time, so the zone must be
// set before this is called.
TDOstrelSchedule::tagOstrelSchedule MakeRow(const TimingRow& t) {
  TDOstrelSchedule::tagOstrelSchedule r;
  CDOstrelSchedule::SetCol(r.ind_sched_type_cd, r.sched_type_cd, t.type);
  if (t.interval) {
    CDOstrelSchedule::SetCol(r.ind_sched_interval_cd, r.sched_interval_cd, t.interval);
    CDOstrelSchedule::SetCol(r.ind_interval_val, r.interval_val, t.value);
  }
  auto stamp = [](int64_t v) {
    std::time_t tt = static_cast<std::time_t>(v);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // tm counts years from 1900 and months from 0: 126 and 0 become 2026 and 1, January.
    return TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(tm.tm_year + 1900), static_cast<SQLUSMALLINT>(tm.tm_mon + 1),
                            static_cast<SQLUSMALLINT>(tm.tm_mday), static_cast<SQLUSMALLINT>(tm.tm_hour),
                            static_cast<SQLUSMALLINT>(tm.tm_min), static_cast<SQLUSMALLINT>(tm.tm_sec), 0};
  };
  r.start_dtm = stamp(t.start);
  r.ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
  if (t.end >= 0) {
    r.end_dtm = stamp(t.end);
    r.ind_end_dtm = sizeof(TIMESTAMP_STRUCT);
  }
  return r;
}

class TimingTest : public ::testing::Test {
 protected:
  // The expected times and the stamps in the rows both depend on this zone, so it is a member and
  // in place before a test body runs.
  ScopedZone m_zone{"Europe/Berlin"};
  COstrelSystemClock m_clock;
};

}  // namespace

TEST_F(TimingTest, FirstDueTimeOfEachKindOfSchedule) {
  const int64_t wed10 = Local(2026, 1, 7, 10, 0);  // a Wednesday
  // A row with rc -1 ends at Arm and its due and periodMs are not looked at. Quarter hours from
  // 08:00 give 10:15 after 10:07. The 999 hours count from 08:00 on the arming day, not from 1
  // January: 41 days and 15 hours later is 17 February 23:00. That period is 3,596,400,000 ms,
  // more than a signed 32-bit value holds.
  const struct {
    const char* what;
    TimingRow row;
    std::vector<const WEEKDAY*> days;
    int64_t now;
    int32_t rc;
    int64_t due;
    int64_t periodMs;
  } cases[] = {
      {"daily 02:00 armed at 10:00", {"DLY", nullptr, 0, Local(2026, 1, 1, 2, 0)}, {}, wed10, 0,
       Local(2026, 1, 8, 2, 0), 86400000},
      {"every 15 minutes from 08:00 armed at 10:07", {"DLY", "MNT", 15, Local(2026, 1, 1, 8, 0)}, {},
       Local(2026, 1, 7, 10, 7), 0, Local(2026, 1, 7, 10, 15), 900000},
      {"continuous, start passed today", {"DLY", "CONT", 0, Local(2026, 1, 7, 8, 0)}, {}, wed10, -1, 0, 0},
      {"continuous, start ahead", {"DLY", "CONT", 0, Local(2026, 1, 7, 12, 0)}, {}, wed10, 0,
       Local(2026, 1, 7, 12, 0), 0},
      {"weekly Monday armed on a Wednesday", {"WKLY", nullptr, 0, Local(2025, 12, 1, 6, 30)}, {&WEEKDAY::Mon}, wed10,
       0, Local(2026, 1, 12, 6, 30), 86400000},
      {"weekly without weekdays", {"WKLY", nullptr, 0, Local(2025, 12, 1, 6, 30)}, {}, wed10, 0,
       Local(2026, 1, 8, 6, 30), 86400000},
      {"999 hours from 08:00 armed at 10:00", {"DLY", "HR", 999, Local(2026, 1, 1, 8, 0)}, {}, wed10, 0,
       Local(2026, 1, 7, 8, 0) + int64_t{999} * 3600, int64_t{999} * 3600000},
      {"no type", {"", nullptr, 0, Local(2026, 1, 1, 2, 0)}, {}, wed10, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    COstrelSchedTiming t(m_clock);
    OstrelWeekdaySet days(c.days.begin(), c.days.end());
    ASSERT_EQ(t.Arm(MakeRow(c.row), days, c.now), c.rc);
    if (c.rc < 0) continue;
    // Compared as text so that a mismatch prints local times instead of epoch numbers.
    EXPECT_EQ(LocalText(t.GetDue()), LocalText(c.due));
    EXPECT_EQ(t.GetNextRun(), t.GetDue());
    EXPECT_EQ(t.GetPeriodMs(), c.periodMs);
  }
}

TEST_F(TimingTest, AWeeklyScheduleWithoutWeekdaysCannotBeMovedToOne) {
  COstrelSchedTiming t(m_clock);
  ASSERT_EQ(t.Arm(MakeRow({"WKLY", nullptr, 0, Local(2025, 12, 1, 6, 30)}), {}, Local(2026, 1, 7, 10, 0)), 0);
  // This is the moment the schedule falls due, the morning after it was armed.
  int64_t now = Local(2026, 1, 8, 6, 30);
  EXPECT_EQ(t.SkipToWeekday(now), -1);
}

TEST_F(TimingTest, DailyTimesStayAtTheirLocalTimeAcrossDaylightSavingChanges) {
  // Both changes of 2026: 29 March (spring forward) and 25 October (fall back).
  for (int hour : {2, 10}) {
    SCOPED_TRACE(hour);
    COstrelSchedTiming t(m_clock);
    // Armed at noon on 27 March, so the first due time is on the 28th, the day before the clocks
    // change.
    ASSERT_EQ(t.Arm(MakeRow({"DLY", nullptr, 0, Local(2026, 3, 1, hour, 30)}), {}, Local(2026, 3, 27, 12, 0)), 0);
    int64_t due = t.GetDue();
    // Date to time of day. A second due time on one date would replace the first.
    std::map<std::string, std::string> seen;
    while (due < Local(2026, 10, 28, 0, 0)) {
      seen[LocalText(due).substr(0, 10)] = LocalText(due).substr(11);
      due = t.AdvanceNextRun(due);
    }
    const std::string at = (hour < 10 ? "0" : "") + std::to_string(hour) + ":30:00";
    // 29 March is left out because 02:30 does not exist on that day. A date that was never due
    // reads as an empty string here and fails.
    for (const char* day : {"2026-03-28", "2026-03-30", "2026-03-31", "2026-10-24", "2026-10-25", "2026-10-26",
                            "2026-10-27"})
      EXPECT_EQ(seen[day], at) << day;
  }
}

TEST_F(TimingTest, IntervalsKeepTheirPhaseAndLongOnesDoNotOverflow) {
  COstrelSchedTiming t(m_clock);
  ASSERT_EQ(t.Arm(MakeRow({"DLY", "HR", 999, Local(2026, 1, 1, 8, 0)}), {}, Local(2026, 1, 7, 10, 0)), 0);
  const int64_t first = t.GetDue();
  // A wake-up a little late still keeps the series.
  EXPECT_EQ(t.AdvanceNextRun(first + 5), first + int64_t{999} * 3600);

  COstrelSchedTiming q(m_clock);
  // First due at 10:15. By 10:47 the 10:30 and 10:45 turns have passed, which leaves 11:00.
  ASSERT_EQ(q.Arm(MakeRow({"DLY", "MNT", 15, Local(2026, 1, 1, 8, 0)}), {}, Local(2026, 1, 7, 10, 7)), 0);
  // A run that lasted past two periods: the next one follows the series, missed ones are not made up.
  EXPECT_EQ(LocalText(q.AdvanceNextRun(Local(2026, 1, 7, 10, 47))), "2026-01-07 11:00:00");
}

TEST_F(TimingTest, NextRunTexts) {
  const int64_t now = Local(2026, 1, 7, 10, 0);
  // At 10:00 the 02:00 run has passed for today, so it reads as tomorrow. Seconds are shown when
  // they are not zero, and a date past tomorrow takes the ctime form. In the third row the end,
  // 01:00, comes before the next 02:00, so there is no run to name.
  const struct {
    int64_t start;
    int64_t end;
    std::string text;
  } cases[] = {
      {Local(2026, 1, 1, 2, 0), -1, "Tomorrow at 2:00 AM"},
      {Local(2026, 1, 1, 14, 5, 9), -1, "Today at 2:05:09 PM"},
      {Local(2026, 1, 1, 2, 0), Local(2026, 1, 8, 1, 0), ""},
      {Local(2026, 2, 1, 2, 0), -1, "Sun Feb  1 02:00:00 2026"},
  };
  for (const auto& c : cases) {
    COstrelSchedTiming t(m_clock);
    // Arming succeeds even for the row whose end precedes its next run; the missing run shows up
    // in the text and time alone.
    ASSERT_EQ(t.Arm(MakeRow({"DLY", nullptr, 0, c.start, c.end}), {}, now), 0);
    int64_t time = 0;
    std::string text;
    t.GetNextRunText(now, time, text);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(time, c.text.empty() ? 0 : t.GetNextRun());
  }
  COstrelSchedTiming due(m_clock);
  ASSERT_EQ(due.Arm(MakeRow({"DLY", nullptr, 0, Local(2026, 1, 1, 2, 0)}), {}, now), 0);
  int64_t time = 0;
  std::string text;
  // One second past the due time stands for a run still in progress.
  due.GetNextRunText(due.GetNextRun() + 1, time, text);
  EXPECT_EQ(text, "On current run end");
}
