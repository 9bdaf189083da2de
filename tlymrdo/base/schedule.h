// How a schedule repeats: its kind (sched_type_cd), the interval of a
// repeating run (sched_interval_cd) and the day of the week (weekday_cd).
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "tlymrdo/base/codedvalue.h"

class SCHEDULE_TYPE : public COstrelCodedValue<SCHEDULE_TYPE> {
 public:
  static const SCHEDULE_TYPE& None;
  static const SCHEDULE_TYPE& Daily;
  static const SCHEDULE_TYPE& Weekly;

  SCHEDULE_TYPE(const SCHEDULE_TYPE&) = delete;
  SCHEDULE_TYPE& operator=(const SCHEDULE_TYPE&) = delete;
  // None for an unknown code or an id past the last value.
  static const SCHEDULE_TYPE& GetFromCD(const char* cd) { return FromCD(cd, None); }
  static const SCHEDULE_TYPE& GetFromID(uint32_t id) { return FromID(id, None); }
  static std::vector<const SCHEDULE_TYPE*> GetValues() { return ValueList(); }

 private:
  friend class COstrelCodedValue<SCHEDULE_TYPE>;
  constexpr SCHEDULE_TYPE(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  // The values in id order: entry i is the value whose id is i.
  static const SCHEDULE_TYPE m_vScheduleType[3];
  static constexpr const SCHEDULE_TYPE (&s_values)[3] = m_vScheduleType;
};

class SCHEDULE_INTERVAL : public COstrelCodedValue<SCHEDULE_INTERVAL> {
 public:
  static const SCHEDULE_INTERVAL& None;
  static const SCHEDULE_INTERVAL& Continuous;
  static const SCHEDULE_INTERVAL& Minute;
  static const SCHEDULE_INTERVAL& Hour;

  SCHEDULE_INTERVAL(const SCHEDULE_INTERVAL&) = delete;
  SCHEDULE_INTERVAL& operator=(const SCHEDULE_INTERVAL&) = delete;
  static const SCHEDULE_INTERVAL& GetFromCD(const char* cd) { return FromCD(cd, None); }
  static const SCHEDULE_INTERVAL& GetFromID(uint32_t id) { return FromID(id, None); }
  static std::vector<const SCHEDULE_INTERVAL*> GetValues() { return ValueList(); }

  // n hours or n minutes; 0 for the intervals without a length.
  std::chrono::seconds& GetTimeSpan(std::chrono::seconds& span, int32_t n) const;
  // The same in milliseconds for a timer. The product is formed in 64 bits and
  // held to the 32-bit range, so a large count gives the longest period
  // rather than a wrapped (possibly negative) one.
  int32_t GetTimerPeriod(int16_t n) const;

 private:
  friend class COstrelCodedValue<SCHEDULE_INTERVAL>;
  constexpr SCHEDULE_INTERVAL(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  // The values in id order: entry i is the value whose id is i.
  static const SCHEDULE_INTERVAL m_vScheduleInterval[4];
  static constexpr const SCHEDULE_INTERVAL (&s_values)[4] = m_vScheduleInterval;
};

// The list index is the C library's day of the week (0 = Sunday).
class WEEKDAY : public COstrelCodedValue<WEEKDAY> {
 public:
  static const WEEKDAY& Sun;
  static const WEEKDAY& Mon;
  static const WEEKDAY& Tue;
  static const WEEKDAY& Wed;
  static const WEEKDAY& Thur;
  static const WEEKDAY& Fri;
  static const WEEKDAY& Sat;

  WEEKDAY(const WEEKDAY&) = delete;
  WEEKDAY& operator=(const WEEKDAY&) = delete;
  operator uint32_t() const { return m_nID; }
  // Sun for an unknown code or an id past Saturday.
  static const WEEKDAY& GetFromCD(const char* cd) { return FromCD(cd, Sun); }
  static const WEEKDAY& GetFromID(uint32_t id) { return FromID(id, Sun); }
  static std::vector<const WEEKDAY*> GetValues() { return ValueList(); }
  // The local day of the week of a time; Sun when it cannot be converted.
  static const WEEKDAY& GetFromCTime(std::time_t t);

 private:
  friend class COstrelCodedValue<WEEKDAY>;
  constexpr WEEKDAY(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  // The values in id order: entry i is the value whose id is i.
  static const WEEKDAY m_vWeekday[7];
  static constexpr const WEEKDAY (&s_values)[7] = m_vWeekday;
};
