// The coded values of the repository's code columns: lookups by code and id
// with their defaults, the run state of a return code and schedule periods.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tlymrdo/base/decimalsmath.h"
#include "tlymrdo/base/inlinetype.h"
#include "tlymrdo/base/reptype.h"
#include "tlymrdo/base/runstatus.h"
#include "tlymrdo/base/schedule.h"
#include "tlymrdo/base/sortby.h"

namespace {

struct CodeCase {
  const char* what;
  const char* cd;  // may be null
  // A plain function pointer lets one table mix lookups of unrelated classes; each ByCD
  // instantiation has this signature.
  uint32_t (*lookup)(const char*);
  uint32_t id;
};

// Reduces a lookup to the id of the value found, since the classes share no common type that the
// table could hold.
template <class T>
uint32_t ByCD(const char* cd) {
  return T::GetFromCD(cd).GetID();
}

}  // namespace

// Unknown, null and empty codes do not fail: they give id 0, whose meaning depends on the class.
// It is an empty value for INLINETYPE but a real one for WEEKDAY (Sunday), TASK_TYPE (Compare) and
// RUN_STATUS (Started).
TEST(CodedValueTest, CodesFindTheirValueOrTheClassDefault) {
  const CodeCase cases[] = {
      // Padding of a char(8) column and other trailing white space is dropped; case counts.
      {"inline code padded", "ILSAFE  ", ByCD<INLINETYPE>, 3},
      {"inline code with tab and line end", "ILYES\t\r\n", ByCD<INLINETYPE>, 1},
      {"inline code in lower case", "ilsafe", ByCD<INLINETYPE>, 0},
      {"inline code with a leading blank", " ILNO", ByCD<INLINETYPE>, 0},
      {"empty inline code", "", ByCD<INLINETYPE>, 0},
      {"no inline code", nullptr, ByCD<INLINETYPE>, 0},
      {"order-by custom", "OBCCUST ", ByCD<ORDER_BY_CLAUSE>, 3},
      {"order-by code cut short", "OBCCUS", ByCD<ORDER_BY_CLAUSE>, 0},
      {"repository type current", "CUR     ", ByCD<REPTYPE>, 1},
      {"repository type in lower case", "cur", ByCD<REPTYPE>, 0},
      {"schedule weekly", "WKLY", ByCD<SCHEDULE_TYPE>, 2},
      {"schedule type unknown", "MONTHLY", ByCD<SCHEDULE_TYPE>, 0},
      {"interval hour", "HR      ", ByCD<SCHEDULE_INTERVAL>, 3},
      {"interval unknown", "SEC", ByCD<SCHEDULE_INTERVAL>, 0},
      {"weekday thursday", "THUR", ByCD<WEEKDAY>, 4},
      {"weekday unknown gives Sunday", "THU", ByCD<WEEKDAY>, 0},
      {"task type synchronize", "SYNC    ", ByCD<TASK_TYPE>, 2},
      {"task type unknown gives Compare", "DELETE", ByCD<TASK_TYPE>, 0},
      {"run status complete", "COMPLETE", ByCD<RUN_STATUS>, 4},
      {"run status label is not a code", "Completed", ByCD<RUN_STATUS>, 0},
      {"run status unknown gives Started", "'; drop table x; --", ByCD<RUN_STATUS>, 0},
      // Decimals math alone ignores case; a longer code is still unknown.
      {"decimals math in lower case", "round", ByCD<DECIMALS_MATH>, 1},
      {"decimals math mixed case padded", "TrUnC   ", ByCD<DECIMALS_MATH>, 2},
      {"decimals math longer code", "ROUNDED", ByCD<DECIMALS_MATH>, 0},
      {"decimals math invalid UTF-8", "\xff\xfeROUND", ByCD<DECIMALS_MATH>, 0},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(c.lookup(c.cd), c.id) << c.what;
}

TEST(CodedValueTest, IdsFollowTheOrderOfTheValuesAndCodesRoundTrip) {
  // Expects the position in GetValues to equal the id, so reordering a class's values changes its
  // ids and fails here.
  auto check = [](const auto& values, const std::vector<std::string>& codes) {
    // A size mismatch leaves the lambda at once, so the loop cannot index past the shorter list;
    // the remaining checks of the test still run.
    ASSERT_EQ(values.size(), codes.size());
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(values[i]->GetID(), i);
      EXPECT_STREQ(values[i]->GetCD(), codes[i].c_str());
      // Two blanks are appended because a fixed-width column returns its code padded, and IsCD
      // must accept that just as GetFromCD does.
      EXPECT_TRUE(values[i]->IsCD((codes[i] + "  ").c_str()));
    }
  };
  check(SCHEDULE_TYPE::GetValues(), {"", "DLY", "WKLY"});
  check(SCHEDULE_INTERVAL::GetValues(), {"", "CONT", "MNT", "HR"});
  check(WEEKDAY::GetValues(), {"SUN", "MON", "TUE", "WED", "THUR", "FRI", "SAT"});
  check(DECIMALS_MATH::GetValues(), {"", "ROUND", "TRUNC"});
  EXPECT_FALSE(INLINETYPE::Safe.IsCD("ilsafe"));
  // Inlining applies to Yes and Safe but not to No or None, so testing for a value other than None
  // would not be enough.
  EXPECT_TRUE(INLINETYPE::Safe.IsInlineApplicable());
  EXPECT_TRUE(INLINETYPE::Yes.IsInlineApplicable());
  EXPECT_FALSE(INLINETYPE::No.IsInlineApplicable());
  EXPECT_FALSE(INLINETYPE::None.IsInlineApplicable());
  EXPECT_STREQ(TASK_TYPE::GenerateSyncScript.GetLabel(), "Generate Sync Script");
  EXPECT_EQ(static_cast<uint32_t>(TASK_TYPE::Synchronize), 2u);
  EXPECT_EQ(static_cast<uint32_t>(WEEKDAY::Sat), 6u);
  EXPECT_STREQ(REPTYPE::CUR.GetLabel(), "Current");
  // The declared default differs from the fallback for an unknown code: GetDflt gives ROUND with
  // id 1, while "ROUNDED" looked up above gives id 0.
  EXPECT_TRUE(DECIMALS_MATH::GetDflt().Is(DECIMALS_MATH::Round));
  EXPECT_STREQ(RUN_STATUS::TABLE_NAME, "ostrel_run_status");
}

// Each class is probed around its last valid id. WEEKDAY has seven values, so 6 is still Saturday
// and 7 falls back to Sunday; UINT32_MAX checks that a huge id is not used as an index.
TEST(CodedValueTest, IdsPastTheLastValueGiveTheDefault) {
  EXPECT_TRUE(WEEKDAY::GetFromID(7).Is(WEEKDAY::Sun));
  EXPECT_TRUE(WEEKDAY::GetFromID(6).Is(WEEKDAY::Sat));
  EXPECT_TRUE(SCHEDULE_INTERVAL::GetFromID(4).Is(SCHEDULE_INTERVAL::None));
  EXPECT_TRUE(SCHEDULE_INTERVAL::GetFromID(3).Is(SCHEDULE_INTERVAL::Hour));
  EXPECT_TRUE(SCHEDULE_TYPE::GetFromID(UINT32_MAX).Is(SCHEDULE_TYPE::None));
}

// A run holds its state by value and moves it on as its steps end; the code it
// stores each time is the one the repository's status table knows, and the
// shared values stay what they were.
TEST(CodedValueTest, ARunsOwnStateMovesOnWithoutTouchingTheSharedValues) {
  // The steps go from success to error to cancellation and back to success, so a state left over
  // from an earlier step would show up.
  const struct {
    int32_t lrc;
    const char* stored;
  } steps[] = {{0, "COMPLETE"}, {-5, "ERROR"}, {0x1001, "CANCELED"}, {7, "COMPLETE"}};
  // This is a copy held by value. Assigning to it in the loop must replace the copy's content and
  // leave the shared Started value alone.
  RUN_STATUS state = RUN_STATUS::GetFromCD("STARTED");
  EXPECT_STREQ(state.GetCD(), "STARTED");
  for (const auto& step : steps) {
    state = RUN_STATUS::GetFromLRC(step.lrc);
    EXPECT_STREQ(state.GetCD(), step.stored) << step.lrc;
    // Looking up the stored code again must give an equal value, which is what reading the column
    // back relies on.
    EXPECT_TRUE(state.Is(RUN_STATUS::GetFromCD(step.stored))) << step.lrc;
    EXPECT_TRUE(state != RUN_STATUS::Started) << step.lrc;
  }
  // Listed in id order, so the index in the loop below also checks that the shared ids are still 0
  // to 4.
  const char* shared[] = {"STARTED", "PENDING", "CANCELED", "ERROR", "COMPLETE"};
  const RUN_STATUS* values[] = {&RUN_STATUS::Started, &RUN_STATUS::Pending, &RUN_STATUS::Canceled,
                                &RUN_STATUS::Error, &RUN_STATUS::Completed};
  for (size_t i = 0; i < std::size(values); ++i) {
    EXPECT_STREQ(values[i]->GetCD(), shared[i]);
    EXPECT_EQ(values[i]->GetID(), i);
  }
}

// The sign and the 0x1000 boundary decide the state: negative codes are errors, 0 to 0x0FFF (4095)
// is completed, and 0x1000 (4096) upward is canceled. Thus -4096 is an error although its
// magnitude reaches the boundary.
TEST(CodedValueTest, ReturnCodesGiveTheRunState) {
  const struct {
    int32_t lrc;
    const RUN_STATUS& want;
  } cases[] = {
      {0x1001, RUN_STATUS::Canceled}, {0x1000, RUN_STATUS::Canceled}, {INT32_MAX, RUN_STATUS::Canceled},
      {1, RUN_STATUS::Completed},     {0x0FFF, RUN_STATUS::Completed}, {0, RUN_STATUS::Completed},
      {-1, RUN_STATUS::Error},        {-4096, RUN_STATUS::Error},      {-2147483647, RUN_STATUS::Error},
      // The most negative code is a failure too, not a completed run.
      {INT32_MIN, RUN_STATUS::Error},
  };
  for (const auto& c : cases) EXPECT_STREQ(RUN_STATUS::GetFromLRC(c.lrc).GetCD(), c.want.GetCD()) << c.lrc;
}

// Periods are 32-bit milliseconds. 596 hours are 2145600000 ms and still fit below 2147483647,
// while 597 hours would be 2149200000 and are held at INT32_MAX. Negative counts mirror this: -1
// hour is -3600000, and INT16_MIN hours stop at INT32_MIN.
TEST(CodedValueTest, TimerPeriodsAndSpansNeverWrap) {
  const struct {
    const SCHEDULE_INTERVAL& interval;
    int16_t n;
    int32_t ms;
  } cases[] = {
      {SCHEDULE_INTERVAL::Minute, 5, 300000},
      {SCHEDULE_INTERVAL::Continuous, 5, 0},
      {SCHEDULE_INTERVAL::None, INT16_MAX, 0},
      {SCHEDULE_INTERVAL::Hour, 596, 2145600000},
      {SCHEDULE_INTERVAL::Minute, INT16_MAX, 1966020000},
      // Past the 32-bit range the longest period is given, not a wrapped one.
      {SCHEDULE_INTERVAL::Hour, 597, INT32_MAX},
      {SCHEDULE_INTERVAL::Hour, INT16_MAX, INT32_MAX},
      {SCHEDULE_INTERVAL::Hour, -1, -3600000},
      {SCHEDULE_INTERVAL::Hour, INT16_MIN, INT32_MIN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.interval.GetTimerPeriod(c.n), c.ms) << c.interval.GetLabel() << " " << c.n;
  // Starts at a nonzero value so that a result which added to the span, or left it unset, would be
  // noticed: two hours must give 7200, not 7299, and Continuous must give 0.
  std::chrono::seconds span(99);
  EXPECT_EQ(SCHEDULE_INTERVAL::Hour.GetTimeSpan(span, 2).count(), 7200);
  EXPECT_EQ(SCHEDULE_INTERVAL::Minute.GetTimeSpan(span, 3).count(), 180);
  EXPECT_EQ(SCHEDULE_INTERVAL::Continuous.GetTimeSpan(span, 3).count(), 0);
  // A span counts seconds and is not held to the timer's range: 1000 hours are 3600000 seconds,
  // though in milliseconds they would exceed 32 bits.
  EXPECT_EQ(SCHEDULE_INTERVAL::Hour.GetTimeSpan(span, 1000).count(), 3600000);
}

TEST(CodedValueTest, TheWeekdayOfATimeIsItsLocalDay) {
  // Local noon of each day from Sunday 2024-01-07, whatever the machine's time zone.
  for (int d = 0; d < 7; ++d) {
    std::tm local{};
    // A std::tm counts years from 1900 and months from 0, so month 0 is January.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 7 + d;
    // Noon keeps the time well away from midnight, so an hour's shift cannot move it to a
    // neighboring day.
    local.tm_hour = 12;
    // A negative value makes mktime work out itself whether daylight saving time is in effect.
    local.tm_isdst = -1;
    // The first day is a Sunday, which has id 0, so the loop counter is the expected weekday id.
    EXPECT_EQ(WEEKDAY::GetFromCTime(std::mktime(&local)).GetID(), static_cast<uint32_t>(d));
  }
}

TEST(SortByTest, DescendingColumnsSortFirstThenByName) {
  // The direction outranks the name: both descending columns come before the ascending "a",
  // although "a" sorts before "b".
  std::vector<tagSortBy> v = {{"b", false}, {"a", true}, {"a", false}};
  std::sort(v.begin(), v.end());
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], tagSortBy("a", false));
  EXPECT_EQ(v[1], tagSortBy("b", false));
  EXPECT_EQ(v[2], tagSortBy("a", true));
  // Names compare with case.
  EXPECT_FALSE(tagSortBy("A", true) == tagSortBy("a", true));
  // Both are ascending, so the name decides, and an uppercase "B" comes before a lowercase "a" in
  // a comparison by character code.
  EXPECT_TRUE(tagSortBy("B", true) < tagSortBy("a", true));
  tagSortBy s("x", true);
  // Assigning through a reference tests self-assignment without writing s = s, which compilers may
  // warn about.
  const auto& itself = s;
  s = itself;
  EXPECT_EQ(s, tagSortBy("x", true));
  // A copy is the column's own: changing the original leaves it as it was.
  s = v[0];
  // Both members of the original are changed, so a copy that shared either would fail the
  // comparison below.
  v[0].m_strColumnName = "changed";
  v[0].m_bAscending = true;
  EXPECT_EQ(s, tagSortBy("a", false));
}
