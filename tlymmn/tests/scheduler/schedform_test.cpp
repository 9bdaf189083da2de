// The schedule editor's fields without a window: the fields of a new
// schedule, every refusal with its message and the control it focuses, and
// a long interval read from the fields, stored and armed, due after its
// whole length.
#include <gtest/gtest.h>

#include <string>

#include "tlymmn/scheduler/ostrelschedform.h"
#include "tlymmn/scheduler/ostrelschedtiming.h"
#include "tlymmn/tests/scheduler/schedfixture.h"

namespace {

using schedtest::Local;
using schedtest::LocalText;
using schedtest::ScopedZone;

class SchedFormTest : public ::testing::Test {
 protected:
  // Must stay above m_now: members are initialised in this order, and Local() reads the zone in
  // force.
  ScopedZone m_zone{"Europe/Berlin"};
  COstrelSystemClock m_clock;
  const int64_t m_now = Local(2026, 1, 7, 10, 0);  // a Wednesday
};

TEST_F(SchedFormTest, ANewScheduleIsDailyFromNowWithHourlyRepeatOffAndThirtyDaysKept) {
  const tagScheduleForm f = tagScheduleForm::New(m_now);
  EXPECT_EQ(f.m_pType, &SCHEDULE_TYPE::Daily);
  EXPECT_EQ(f.m_tmAt, m_now);
  EXPECT_EQ(f.m_tmFrom, m_now);
  EXPECT_FALSE(f.m_bRepeat);
  EXPECT_EQ(f.m_pInterval, &SCHEDULE_INTERVAL::Hour);
  EXPECT_EQ(f.m_strEvery, "");
  EXPECT_FALSE(f.m_bUntil);
  EXPECT_TRUE(f.m_bTrim);
  EXPECT_EQ(f.m_strKeepMax, "30");
  // As it stands it makes a schedule, and reads back as it was.
  TDOstrelSchedule::tagOstrelSchedule row;
  OstrelWeekdaySet days;
  std::string text;
  int control = -1;
  ASSERT_EQ(f.Validate(row, days, text, control, m_clock), 0) << text;
  EXPECT_STREQ(row.sched_type_cd, "DLY");
  // No repeat and no end are stored as nulls, not as zero values.
  EXPECT_EQ(row.ind_sched_interval_cd, SQL_NULL_DATA);
  EXPECT_EQ(row.ind_end_dtm, SQL_NULL_DATA);
  EXPECT_EQ(row.run_history_max_days, 30);
  // The "now" passed in is 99 seconds later, so finding m_now in m_tmFrom shows that the start
  // came from the row.
  const tagScheduleForm back = tagScheduleForm::FromRow(row, days, m_now + 99, m_clock);
  EXPECT_EQ(back.m_tmFrom, m_now);
  EXPECT_EQ(back.m_pType, &SCHEDULE_TYPE::Daily);
  EXPECT_FALSE(back.m_bRepeat);
  EXPECT_EQ(back.m_strKeepMax, "30");
}

TEST_F(SchedFormTest, EachRefusalNamesItsFieldAndFocusesIt) {
  using F = tagScheduleForm;
  // One change to a valid form per case, with the message and control it must lead to. The edits
  // are plain function pointers, so the lambdas cannot capture and get the time as an argument.
  struct Case {
    const char* what;
    void (*edit)(F&, int64_t now);
    const char* text;
    int control;
  } cases[] = {
      {"no type", [](F& f, int64_t) { f.m_pType = nullptr; }, "Please enter a schedule type", F::ID_TYPE},
      {"weekly without a day", [](F& f, int64_t) { f.m_pType = &SCHEDULE_TYPE::Weekly; },
       "Please select at least one week day", F::ID_MONDAY},
      {"an end equal to the start",
       [](F& f, int64_t) {
         f.m_bUntil = true;
         // Both ends are 10:00 on 7 January; an end has to be later than the start, not merely no
         // earlier.
         f.m_tmUntilDate = f.m_tmUntilTime = f.m_tmFrom;
       },
       "End time/date must be after start time/date", F::ID_END_TIME},
      {"an end before the start, on the same day",
       [](F& f, int64_t now) {
         f.m_bUntil = true;
         f.m_tmUntilDate = now;
         // The date is the same and only the time differs, 09:59 against 10:00, so comparing dates
         // alone would let it pass.
         f.m_tmUntilTime = now - 60;
       },
       "End time/date must be after start time/date", F::ID_END_TIME},
      {"a repeat without an interval type",
       [](F& f, int64_t) {
         f.m_bRepeat = true;
         f.m_pInterval = nullptr;
         // A valid value, so that the missing interval type is the only thing left to refuse.
         f.m_strEvery = "5";
       },
       "Please enter an interval type", F::ID_INTERVAL},
      {"a repeat every 0",
       [](F& f, int64_t) {
         f.m_bRepeat = true;
         f.m_strEvery = "0";
       },
       "Please enter an interval value", F::ID_EVERY},
      {"a repeat every letters",
       [](F& f, int64_t) {
         f.m_bRepeat = true;
         f.m_strEvery = "ab";
       },
       "Please enter an interval value", F::ID_EVERY},
      {"a repeat with no value",
       [](F& f, int64_t) {
         f.m_bRepeat = true;
         f.m_strEvery = "  ";
       },
       "Please enter an interval value", F::ID_EVERY},
      // More than the field's three digits never wraps into a small or negative length.
      {"a repeat every 65537",
       [](F& f, int64_t) {
         // Cut to 16 bits this would be 65537 - 65536 = 1, which looks like a valid interval.
         f.m_bRepeat = true;
         f.m_strEvery = "65537";
       },
       "Please enter an interval value", F::ID_EVERY},
      {"a repeat every -5",
       [](F& f, int64_t) {
         f.m_bRepeat = true;
         f.m_strEvery = "-5";
       },
       "Please enter an interval value", F::ID_EVERY},
      {"trimming without days", [](F& f, int64_t) { f.m_strKeepMax = ""; }, "Please enter history max days value",
       F::ID_KEEP_MAX},
      {"trimming with 0 days", [](F& f, int64_t) { f.m_strKeepMax = "0"; }, "Please enter history max days value",
       F::ID_KEEP_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh form for each case, so no earlier edit can cause the refusal.
    F f = F::New(m_now);
    c.edit(f, m_now);
    TDOstrelSchedule::tagOstrelSchedule row;
    OstrelWeekdaySet days;
    std::string text;
    int control = 0;
    EXPECT_EQ(f.Validate(row, days, text, control, m_clock), -1);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(control, c.control);
  }
}

// Date and time come from different fields, and each field carries a part that must be ignored.
TEST_F(SchedFormTest, TheStartIsTheFromDateAtTheAtTimeAndWeeklyKeepsItsTickedDays) {
  tagScheduleForm f = tagScheduleForm::New(m_now);
  f.m_tmFrom = Local(2026, 2, 3, 23, 59);
  // Only 06:30:15 counts here and only 3 February counts in m_tmFrom, so the start is 2026-02-03
  // 06:30:15. The July date lies in summer time and the February one does not, so carrying the
  // time over as an offset in seconds would be an hour out.
  f.m_tmAt = Local(2025, 7, 1, 6, 30, 15);
  f.m_pType = &SCHEDULE_TYPE::Weekly;
  f.m_aDays[0] = f.m_aDays[6] = true;  // Monday and Sunday
  f.m_bUntil = true;
  f.m_tmUntilDate = Local(2026, 2, 3, 0, 0);
  // Put together in the same way, the end is 2026-02-03 06:31:00, 45 seconds after the start and
  // so accepted.
  f.m_tmUntilTime = Local(2026, 1, 1, 6, 31);
  f.m_bTrim = false;
  // Empty is accepted here because trimming is off; with trimming on, the same field is refused.
  f.m_strKeepMax = "";
  // The spaces around the name must not reach the stored procedure name.
  f.m_strEndProc = "  trim_runs  ";
  TDOstrelSchedule::tagOstrelSchedule row;
  OstrelWeekdaySet days;
  std::string text;
  int control = 0;
  ASSERT_EQ(f.Validate(row, days, text, control, m_clock), 0) << text;
  EXPECT_EQ(days, (OstrelWeekdaySet{&WEEKDAY::Mon, &WEEKDAY::Sun}));
  EXPECT_EQ(row.start_dtm.day, 3);
  EXPECT_EQ(row.start_dtm.hour, 6);
  EXPECT_EQ(row.start_dtm.minute, 30);
  EXPECT_EQ(row.start_dtm.second, 15);
  EXPECT_EQ(row.end_dtm.minute, 31);
  EXPECT_STREQ(row.run_end_proc_name, "trim_runs");
  EXPECT_EQ(row.run_history_trim_ind, 0);
  // Daily reads no day, whatever the boxes hold.
  f.m_pType = &SCHEDULE_TYPE::Daily;
  // `days` still holds Monday and Sunday from the first call, so this also shows that Validate
  // empties the set instead of adding to it.
  ASSERT_EQ(f.Validate(row, days, text, control, m_clock), 0) << text;
  EXPECT_TRUE(days.empty());
}

// Checks the rule by itself, without a scheduler: which schedules are listed, and when OK is
// enabled.
TEST(SchedulesChoice, TheFlagsHideTheSchedulesOfOtherTasksOrKeepTheGivenOne) {
  using C = tagSchedulesChoice;
  const std::vector<int32_t> all = {3, 5, 7, 9};
  const std::set<int32_t> referenced = {5, 7};
  struct Case {
    uint32_t flags;
    // -1 stands for no given schedule.
    int32_t given;
    std::vector<int32_t> listed;
  } cases[] = {
      {0, -1, {3, 5, 7, 9}},
      {0, 5, {3, 5, 7, 9}},
      {C::HIDE_REFERENCED, -1, {3, 9}},
      {C::HIDE_REFERENCED, 7, {3, 7, 9}},
      {C::KEEP_ONLY, 7, {7}},
      {C::KEEP_ONLY, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.given));
    // For HIDE_REFERENCED with 7 given, 5 and 7 are in use but 7 is kept, which leaves 3, 7, 9 in
    // the order of `all`.
    EXPECT_EQ((C{c.flags, c.given}.Listed(all, referenced)), c.listed);
  }
  // Choosing for a task: another schedule enables OK without an edit.
  EXPECT_TRUE((C{C::HIDE_REFERENCED, 7}.AllowOK(false, 3)));
  // The given schedule is still the one selected and nothing was edited, so there is nothing to
  // confirm.
  EXPECT_FALSE((C{C::HIDE_REFERENCED, 7}.AllowOK(false, 7)));
  // Without HIDE_REFERENCED a different selection is not enough; only an edit enables OK.
  EXPECT_FALSE((C{0, 7}.AllowOK(false, 3)));
  EXPECT_TRUE((C{0, 7}.AllowOK(true, 7)));
}

// Read from the fields, stored and armed: due 999 hours after its first run.
class SchedFormStoredTest : public schedtest::SchedulerTest {};

// Follows one value from the form's text through the stored row to the timing, so a type too
// narrow at any step would show.
TEST_P(SchedFormStoredTest, A999HourIntervalIsStoredAndDueAfter999Hours) {
  tagScheduleForm f = tagScheduleForm::New(m_clock.Now());
  f.m_bRepeat = true;
  // The largest value of three digits; the interval type stays at the new form's default, hours.
  f.m_strEvery = "999";
  COstrelScheduler::Row row;
  OstrelWeekdaySet days;
  std::string text;
  int control = 0;
  ASSERT_EQ(f.Validate(row, days, text, control, m_clock), 0) << text;
  CDOstrelSchedule::SetCol(row.ind_sched_name, row.sched_name, "Long interval");
  uint64_t rowID = 0;
  const int32_t id = Scheduler()->InsertSchedule(row, days, rowID);
  ASSERT_GE(id, 0) << m_log.Dump();
  EXPECT_EQ(Scalar("select interval_val from ostrel_schedule where sched_oid = " + std::to_string(id)), "999");
  COstrelScheduler::Row stored;
  // Reads the row back, so that the timing works from what was stored and not from the form's row.
  ASSERT_TRUE(Scheduler()->GetScheduleFromRowID(rowID, stored));
  COstrelSchedTiming timing(m_clock);
  ASSERT_EQ(timing.Arm(stored, days, m_clock.Now()), 0);
  const int64_t first = timing.GetDue();
  // 999 hours are 3,596,400,000 ms, more than a signed 32-bit number holds, hence the int64_t.
  EXPECT_EQ(timing.GetPeriodMs(), int64_t{999} * 3600 * 1000);
  // Asked one second after the first run, the next one is 3,596,400 seconds after the first, that
  // is 41 days and 15 hours.
  EXPECT_EQ(timing.AdvanceNextRun(first + 1), first + int64_t{999} * 3600) << LocalText(first);
}

// The schedules a task may choose: none that another node's task uses.
TEST_P(SchedFormStoredTest, ATaskChoosesAmongTheSchedulesNoOtherNodeUses) {
  const int32_t free = AddSchedule(schedtest::Spec("Free", m_clock.Now()));
  const int32_t used = AddSchedule(schedtest::Spec("Used", m_clock.Now()));
  ASSERT_GE(free, 0);
  ASSERT_GE(used, 0);
  // Linked after both schedules were loaded and without another reload, yet the link must be
  // found.
  Link(Node("Root"), used);
  std::set<int32_t> referenced;
  ASSERT_EQ(Scheduler()->GetReferencedSchedules(referenced), 0) << m_log.Dump();
  // No schedule is given, so the one in use is hidden.
  EXPECT_EQ((tagSchedulesChoice{tagSchedulesChoice::HIDE_REFERENCED, -1}.Listed({free, used}, referenced)),
            std::vector<int32_t>{free});
  // The given schedule stays listed although it is in use, so a task can keep the one it has.
  EXPECT_EQ((tagSchedulesChoice{tagSchedulesChoice::HIDE_REFERENCED, used}.Listed({free, used}, referenced)),
            (std::vector<int32_t>{free, used}));
}

// Runs each stored test once for every server kind that ServerKinds() returns.
INSTANTIATE_TEST_SUITE_P(Servers, SchedFormStoredTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
