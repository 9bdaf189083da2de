// Strict readers of one fixed text form each, turning the text of a date,
// time, timestamp or interval into its ODBC structure so that it can be
// compared with a typed value. Each exists for narrow text and for UTF-16.
//
// Results: 0 read, 1 empty (only blanks; where stated), -1 failed (also for a
// null text, without a message). Outputs are valid only on success.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

#include "qvcom/base/qvcharset.h"
#include "qvcom/values/qvgettext.h"

// Flags of the readers.
constexpr uint32_t TOVALUE_STRICT = 0x1;  // after the value only blanks may follow
constexpr uint32_t TOVALUE_QUIET = 0x2;   // no message on failure

// Date "yyyy-mm-dd", "yyyy/mm/dd" or "yyyymmdd"; 1 for blank text. The cursor
// gets where reading stopped (after the day when not strict).
template <class T>
int32_t ToDateStrict(const T* text, uint32_t flags, const T** cursor, SQL_DATE_STRUCT& out);
// Time "hh:mm:ss[.f…]" keeping at most precision fraction digits (further
// digits must be zeros); 1 for blank text.
template <class T>
int32_t ToTime(const T* text, uint16_t precision, uint32_t flags, const T** cursor, SQL_SS_TIME2_STRUCT& out);
// A date, then optionally a time after a blank or ':'.
template <class T>
int32_t ToTimetamp(const T* text, uint16_t precision, uint32_t flags, const T** cursor, SQL_TIMESTAMP_STRUCT& out);
// A timestamp whose time is zero.
template <class T>
int32_t ToDate(const T* text, uint32_t flags, const T** cursor, SQL_DATE_STRUCT& out);
// A timestamp at precision 7, then optionally " [+-]hh:mm".
template <class T>
int32_t ToSSTimeStampOffset(const T* text, uint32_t flags, SQL_SS_TIMESTAMPOFFSET_STRUCT& out);

// Interval readers: the fraction is the value of the digits as written and
// fracDigits their count. Blank or empty text reads as a zero interval.
template <class T>
int32_t ToIntervalDayToSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits);
template <class T>
int32_t ToIntervalHourToSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits);
template <class T>
int32_t ToIntervalMinuteToSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits);
template <class T>
int32_t ToIntervalSecond(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out, int16_t& fracDigits);
template <class T>
int32_t ToIntervalYearToMonth(const T* text, uint32_t flags, SQL_INTERVAL_STRUCT& out);

// Forms without a cursor, as the comparators use them.
template <class T>
int32_t ToDate(const T* text, uint32_t flags, SQL_DATE_STRUCT& out) {
  return ToDate(text, flags, static_cast<const T**>(nullptr), out);
}
// Precision 9, strict.
template <class T>
int32_t ToTimetamp(const T* text, uint32_t flags, SQL_TIMESTAMP_STRUCT& out) {
  return ToTimetamp(text, 9, flags | TOVALUE_STRICT, static_cast<const T**>(nullptr), out);
}
// Precision 7, strict.
template <class T>
int32_t ToTime(const T* text, uint32_t flags, SQL_SS_TIME2_STRUCT& out) {
  return ToTime(text, 7, flags | TOVALUE_STRICT, static_cast<const T**>(nullptr), out);
}
// Precision 0, strict; hour, minute and second.
template <class T>
int32_t ToTime(const T* text, uint32_t flags, SQL_TIME_STRUCT& out) {
  SQL_SS_TIME2_STRUCT t{};
  int32_t rc = ToTime(text, 0, flags | TOVALUE_STRICT, static_cast<const T**>(nullptr), t);
  if (rc == 0) out = SQL_TIME_STRUCT{t.hour, t.minute, t.second};
  return rc;
}

#define TLY_TOVALUE_EXTERN(T)                                                                                     \
  extern template int32_t ToDateStrict<T>(const T*, uint32_t, const T**, SQL_DATE_STRUCT&);                     \
  extern template int32_t ToTime<T>(const T*, uint16_t, uint32_t, const T**, SQL_SS_TIME2_STRUCT&);             \
  extern template int32_t ToTimetamp<T>(const T*, uint16_t, uint32_t, const T**, SQL_TIMESTAMP_STRUCT&);        \
  extern template int32_t ToDate<T>(const T*, uint32_t, const T**, SQL_DATE_STRUCT&);                           \
  extern template int32_t ToSSTimeStampOffset<T>(const T*, uint32_t, SQL_SS_TIMESTAMPOFFSET_STRUCT&);           \
  extern template int32_t ToIntervalDayToSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);         \
  extern template int32_t ToIntervalHourToSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);        \
  extern template int32_t ToIntervalMinuteToSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);      \
  extern template int32_t ToIntervalSecond<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&);              \
  extern template int32_t ToIntervalYearToMonth<T>(const T*, uint32_t, SQL_INTERVAL_STRUCT&);
TLY_TOVALUE_EXTERN(char)
TLY_TOVALUE_EXTERN(ushort)
#undef TLY_TOVALUE_EXTERN
