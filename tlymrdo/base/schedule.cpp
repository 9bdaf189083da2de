/*
 * Defines the value lists for schedule kinds, repeat intervals and weekdays, and the conversions
 * that depend on them. An interval value turns a count into a time span or a timer period, and a
 * calendar time is mapped to a weekday through its id.
 */
#include "tlymrdo/base/schedule.h"

#include <limits>

// The class's s_values is a reference to this array, so the names below bind to its entries by
// position.
constinit const SCHEDULE_TYPE SCHEDULE_TYPE::m_vScheduleType[3] = {
    {0, "", ""}, {1, "DLY", "Daily"}, {2, "WKLY", "Weekly"}};
constinit const SCHEDULE_TYPE& SCHEDULE_TYPE::None = s_values[0];
constinit const SCHEDULE_TYPE& SCHEDULE_TYPE::Daily = s_values[1];
constinit const SCHEDULE_TYPE& SCHEDULE_TYPE::Weekly = s_values[2];

constinit const SCHEDULE_INTERVAL SCHEDULE_INTERVAL::m_vScheduleInterval[4] = {
    {0, "", ""}, {1, "CONT", "Continuous"}, {2, "MNT", "Minute"}, {3, "HR", "Hour"}};
constinit const SCHEDULE_INTERVAL& SCHEDULE_INTERVAL::None = s_values[0];
constinit const SCHEDULE_INTERVAL& SCHEDULE_INTERVAL::Continuous = s_values[1];
constinit const SCHEDULE_INTERVAL& SCHEDULE_INTERVAL::Minute = s_values[2];
constinit const SCHEDULE_INTERVAL& SCHEDULE_INTERVAL::Hour = s_values[3];

// The result is written to the caller's span and the same reference is returned; None and
// Continuous set it to zero whatever n is.
std::chrono::seconds& SCHEDULE_INTERVAL::GetTimeSpan(std::chrono::seconds& span, int32_t n) const {
  if (Is(Hour))
    span = std::chrono::hours(n);
  else if (Is(Minute))
    span = std::chrono::minutes(n);
  else
    span = std::chrono::seconds(0);
  return span;
}

int32_t SCHEDULE_INTERVAL::GetTimerPeriod(int16_t n) const {
  // Only hours can reach the limits: 596 hours are 2,145,600,000 ms and fit, 597 are clamped,
  // while 32767 minutes are just 1,966,020,000 ms.
  int64_t unit = Is(Hour) ? 3600000 : Is(Minute) ? 60000 : 0;
  int64_t ms = unit * n;
  if (ms > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (ms < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(ms);
}

constinit const WEEKDAY WEEKDAY::m_vWeekday[7] = {
    {0, "SUN", "Sunday"},   {1, "MON", "Monday"}, {2, "TUE", "Tuesday"},  {3, "WED", "Wednesday"},
    {4, "THUR", "Thursday"}, {5, "FRI", "Friday"}, {6, "SAT", "Saturday"},
};
constinit const WEEKDAY& WEEKDAY::Sun = s_values[0];
constinit const WEEKDAY& WEEKDAY::Mon = s_values[1];
constinit const WEEKDAY& WEEKDAY::Tue = s_values[2];
constinit const WEEKDAY& WEEKDAY::Wed = s_values[3];
constinit const WEEKDAY& WEEKDAY::Thur = s_values[4];
constinit const WEEKDAY& WEEKDAY::Fri = s_values[5];
constinit const WEEKDAY& WEEKDAY::Sat = s_values[6];

const WEEKDAY& WEEKDAY::GetFromCTime(std::time_t t) {
  std::tm local{};
  // localtime_r fills the local buffer, so no static result is shared between threads.
  if (!localtime_r(&t, &local)) return Sun;
  return GetFromID(static_cast<uint32_t>(local.tm_wday));
}
