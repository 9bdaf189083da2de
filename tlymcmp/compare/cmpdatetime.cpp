/*
 * Orders dates, times, timestamps and offset timestamps field by field from the largest unit down,
 * the first difference deciding. The comparators declared with TLY_PFCMP only cast their two
 * untyped pointers, bring a mixed pair to one type and hand it to the Compare functions. Plain
 * timestamps first pass through ApplyTimestampPrecision with flag.m_TsPrec, so that values alike
 * at that precision are equal. In a mixed pair the order of the arguments is fixed: a text is on
 * the right, and of two typed values the one with more fields is on the left.
 */
#include "tlymcmp/compare/cmpdatetime.h"

#include "tlymcmp/compare/cmporder.h"
#include "tlymcmp/values/texttovalue.h"

namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The number of days in a month, or 0 for a month outside 1 to 12. February has 29 days in 2000
// and 2024 but 28 in 1900. The table has a filler at index 0 so that the month is the index.
unsigned MonthLength(int year, unsigned month) {
  static const unsigned kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && LeapYear(year) ? 29 : kDays[month];
}

// Gives a plain timestamp the offset +00:00, so that it can be compared with an offset timestamp.
SQL_SS_TIMESTAMPOFFSET_STRUCT Offset(const SQL_TIMESTAMP_STRUCT& t) {
  return SQL_SS_TIMESTAMPOFFSET_STRUCT{t.year, t.month, t.day, t.hour, t.minute, t.second, t.fraction, 0, 0};
}
}  // namespace

int CompareDate(const SQL_DATE_STRUCT& a, const SQL_DATE_STRUCT& b) {
  if (int c = CmpOrder(a.year, b.year)) return c;
  if (int c = CmpOrder(a.month, b.month)) return c;
  return CmpOrder(a.day, b.day);
}

int CompareTime(const SQL_TIME_STRUCT& a, const SQL_TIME_STRUCT& b) {
  if (int c = CmpOrder(a.hour, b.hour)) return c;
  if (int c = CmpOrder(a.minute, b.minute)) return c;
  return CmpOrder(a.second, b.second);
}

// The fraction counts in full, as no precision is applied to times: 10:00:00.1234 comes after
// 10:00:00.1231 whatever the flag says.
int CompareTime2(const SQL_SS_TIME2_STRUCT& a, const SQL_SS_TIME2_STRUCT& b) {
  if (int c = CmpOrder(a.hour, b.hour)) return c;
  if (int c = CmpOrder(a.minute, b.minute)) return c;
  if (int c = CmpOrder(a.second, b.second)) return c;
  return CmpOrder(a.fraction, b.fraction);
}

int CompareTimestamp(const SQL_TIMESTAMP_STRUCT& a, const SQL_TIMESTAMP_STRUCT& b) {
  if (int c = CmpOrder(a.year, b.year)) return c;
  if (int c = CmpOrder(a.month, b.month)) return c;
  if (int c = CmpOrder(a.day, b.day)) return c;
  if (int c = CmpOrder(a.hour, b.hour)) return c;
  if (int c = CmpOrder(a.minute, b.minute)) return c;
  if (int c = CmpOrder(a.second, b.second)) return c;
  return CmpOrder(a.fraction, b.fraction);
}

void ApplyTimestampPrecision(SQL_TIMESTAMP_STRUCT& ts, const tagTsPrec& prec) {
  // Nanoseconds in one unit of the last digit kept, indexed by the number of digits: with 3 digits
  // the unit is 1000000.
  static const uint32_t kUnit[9] = {1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10};
  const uint16_t d = static_cast<uint16_t>(prec.m_nDecimals);
  // The cast to an unsigned type turns a negative number of decimals into a large one (-1 gives
  // 65535), so this one test leaves the value unchanged for those too, and keeps the index within
  // the table.
  if (d > 8) return;
  const uint32_t unit = kUnit[d];
  // Half a unit added before the cut rounds halves up. With 3 digits, .1235 gives 123500000 +
  // 500000 = 124000000, which is .124; without rounding, or with no m_pMath, it is cut to .123.
  // For a fraction below one second the sum stays under 1500000000 and fits 32 bits.
  const uint32_t half = prec.m_pMath && prec.m_pMath->Is(DECIMALS_MATH::Round) ? unit / 2 : 0;
  uint32_t f = ts.fraction + half;
  f -= f % unit;
  // Exactly one whole second means the rounding went over the top: .9996 with 3 digits gives
  // 1000100000, cut to 1000000000. Such a fraction must not be stored, so it becomes 0 and a
  // second is carried.
  if (f != 1000000000u) {
    ts.fraction = f;
    return;
  }
  ts.fraction = 0;
  // Each step raises a field and stops if it is still in range; otherwise the field restarts and
  // the next one is raised. Rounded to 3 digits, 2023-12-31 23:59:59.9996 runs through all of them
  // to 2024-01-01 00:00:00.
  if (++ts.second <= 59) return;
  ts.second = 0;
  if (++ts.minute <= 59) return;
  ts.minute = 0;
  if (++ts.hour <= 23) return;
  ts.hour = 0;
  // The day is raised in the first test, so the second sees the new day. Up to 28 no month length
  // is needed; after that 2024-02-28 goes on to the 29th, while 2023-02-28 goes on to March 1.
  if (++ts.day <= 28 || ts.day <= MonthLength(ts.year, ts.month)) return;
  ts.day = 1;
  if (++ts.month <= 12) return;
  ts.month = 1;
  ++ts.year;
}

int CmpSQL_TYPE_TIMESTAMP(const SQL_TIMESTAMP_STRUCT& a, const SQL_TIMESTAMP_STRUCT& b, const tagTsPrec& prec) {
  if (static_cast<uint16_t>(prec.m_nDecimals) > 8) return CompareTimestamp(a, b);
  // Both copies are brought to the precision before they are compared, which keeps the order
  // consistent for sorting, as a tolerance on the difference would not. Rounded to 3 digits, .1226
  // and .1234 both become .123 and are equal.
  SQL_TIMESTAMP_STRUCT x = a, y = b;
  ApplyTimestampPrecision(x, prec);
  ApplyTimestampPrecision(y, prec);
  return CompareTimestamp(x, y);
}

int CompareTimestampOffset(const SQL_SS_TIMESTAMPOFFSET_STRUCT& a, const SQL_SS_TIMESTAMPOFFSET_STRUCT& b) {
  // The local fields as stored, then the larger offset first: the values are
  // not brought to one time zone.
  if (int c = CmpOrder(a.year, b.year)) return c;
  if (int c = CmpOrder(a.month, b.month)) return c;
  if (int c = CmpOrder(a.day, b.day)) return c;
  if (int c = CmpOrder(a.hour, b.hour)) return c;
  if (int c = CmpOrder(a.minute, b.minute)) return c;
  if (int c = CmpOrder(a.second, b.second)) return c;
  if (int c = CmpOrder(a.fraction, b.fraction)) return c;
  // The arguments are swapped to put the larger offset first. For equal local times this is the
  // order in real time: 12:00 +02:00 is 10:00 UTC and comes before 12:00 +01:00, which is 11:00
  // UTC.
  if (int c = CmpOrder(b.timezone_hour, a.timezone_hour)) return c;
  return CmpOrder(b.timezone_minute, a.timezone_minute);
}

TLY_PFCMP(CmpSQL_TYPE_DATE) {
  (void)flag, (void)props;
  return CompareDate(*static_cast<const SQL_DATE_STRUCT*>(l), *static_cast<const SQL_DATE_STRUCT*>(r));
}

TLY_PFCMP(CmpSQL_TYPE_TIME) {
  (void)flag, (void)props;
  return CompareTime(*static_cast<const SQL_TIME_STRUCT*>(l), *static_cast<const SQL_TIME_STRUCT*>(r));
}

TLY_PFCMP(CmpSQL_TIMESTAMP) {
  (void)props;
  return CmpSQL_TYPE_TIMESTAMP(*static_cast<const SQL_TIMESTAMP_STRUCT*>(l),
                               *static_cast<const SQL_TIMESTAMP_STRUCT*>(r), flag.m_TsPrec);
}

TLY_PFCMP(CmpSQL_TYPE_TIMESTAMP_TYPE_DATE) {
  (void)props;
  // At the precision the timestamps' own sort uses: a time that rounds up to
  // midnight is that day.
  SQL_TIMESTAMP_STRUCT t = *static_cast<const SQL_TIMESTAMP_STRUCT*>(l);
  ApplyTimestampPrecision(t, flag.m_TsPrec);
  const auto& d = *static_cast<const SQL_DATE_STRUCT*>(r);
  if (int c = CompareDate(SQL_DATE_STRUCT{t.year, t.month, t.day}, d)) return c;
  // The date stands for its own midnight, so on the same day a timestamp is either equal or later,
  // never earlier.
  return t.hour || t.minute || t.second || t.fraction ? 1 : 0;
}

namespace {
// A typed value against a text read by its parser (which reports why it
// could not): an unreadable text marks the error and sorts first.
template <class T>
int DateText(const void* l, const void* r, const tagCmpFlag& flag) {
  SQL_DATE_STRUCT d{};
  // The text is the right argument, so 1 puts the date after it; d is not looked at in that case.
  if (ToDate(static_cast<const T*>(r), 0, d) != 0) return flag.SetError(), 1;
  return CompareDate(*static_cast<const SQL_DATE_STRUCT*>(l), d);
}
template <class T>
int TimestampText(const void* l, const void* r, const tagCmpFlag& flag) {
  SQL_TIMESTAMP_STRUCT t{};
  if (ToTimetamp(static_cast<const T*>(r), 0, t) != 0) return flag.SetError(), 1;
  // The precision applies to the text's value as well: with 3 digits, a stored .123 equals a text
  // that reads as .1234.
  return CmpSQL_TYPE_TIMESTAMP(*static_cast<const SQL_TIMESTAMP_STRUCT*>(l), t, flag.m_TsPrec);
}
template <class T>
int Time2Text(const void* l, const void* r, const tagCmpFlag& flag) {
  SQL_SS_TIME2_STRUCT t{};
  if (ToTime(static_cast<const T*>(r), 0, t) != 0) return flag.SetError(), 1;
  return CompareTime2(*static_cast<const SQL_SS_TIME2_STRUCT*>(l), t);
}
template <class T>
int OffsetText(const void* l, const void* r, const tagCmpFlag& flag) {
  SQL_SS_TIMESTAMPOFFSET_STRUCT t{};
  if (ToSSTimeStampOffset(static_cast<const T*>(r), 0, t) != 0) return flag.SetError(), 1;
  return CompareTimestampOffset(*static_cast<const SQL_SS_TIMESTAMPOFFSET_STRUCT*>(l), t);
}
}  // namespace

TLY_PFCMP(CmpSQL_TYPE_DATE_VARCHAR) { return (void)props, DateText<char>(l, r, flag); }
TLY_PFCMP(CmpSQL_TYPE_DATE_WVARCHAR) { return (void)props, DateText<ushort>(l, r, flag); }
TLY_PFCMP(CmpSQL_TYPE_TIMESTAMP_VARCHAR) { return (void)props, TimestampText<char>(l, r, flag); }
TLY_PFCMP(CmpSQL_TYPE_TIMESTAMP_WVARCHAR) { return (void)props, TimestampText<ushort>(l, r, flag); }
TLY_PFCMP(CmpSQL_SS_TIME2_VARCHAR) { return (void)props, Time2Text<char>(l, r, flag); }
TLY_PFCMP(CmpSQL_SS_TIME2_WVARCHAR) { return (void)props, Time2Text<ushort>(l, r, flag); }
TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_VARCHAR) { return (void)props, OffsetText<char>(l, r, flag); }
TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_WVARCHAR) { return (void)props, OffsetText<ushort>(l, r, flag); }

TLY_PFCMP(CmpSQL_SS_TIME2) {
  (void)flag, (void)props;
  return CompareTime2(*static_cast<const SQL_SS_TIME2_STRUCT*>(l), *static_cast<const SQL_SS_TIME2_STRUCT*>(r));
}

TLY_PFCMP(CmpSQL_SS_TIME2_TYPE_TIME) {
  (void)flag, (void)props;
  const auto& t = *static_cast<const SQL_TIME_STRUCT*>(r);
  // A plain time has no fraction and counts as the start of its second, so 10:00:00.5 comes after
  // 10:00:00.
  return CompareTime2(*static_cast<const SQL_SS_TIME2_STRUCT*>(l), SQL_SS_TIME2_STRUCT{t.hour, t.minute, t.second, 0});
}

TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET) {
  (void)flag, (void)props;
  return CompareTimestampOffset(*static_cast<const SQL_SS_TIMESTAMPOFFSET_STRUCT*>(l),
                                *static_cast<const SQL_SS_TIMESTAMPOFFSET_STRUCT*>(r));
}

TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_TYPE_DATE) {
  (void)flag, (void)props;
  const auto& d = *static_cast<const SQL_DATE_STRUCT*>(r);
  // The date becomes midnight at +00:00. A value at that same local midnight equals it only with a
  // zero offset; with +02:00 it comes before the date, with -02:00 after it.
  return CompareTimestampOffset(*static_cast<const SQL_SS_TIMESTAMPOFFSET_STRUCT*>(l),
                                Offset(SQL_TIMESTAMP_STRUCT{d.year, d.month, d.day, 0, 0, 0, 0}));
}

TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_TYPE_TIMESTAMP) {
  (void)props;
  // The timestamp at the precision its own side sorts by.
  SQL_TIMESTAMP_STRUCT t = *static_cast<const SQL_TIMESTAMP_STRUCT*>(r);
  // Only the copy of the timestamp is adjusted; the offset value on the left keeps its full
  // fraction.
  ApplyTimestampPrecision(t, flag.m_TsPrec);
  return CompareTimestampOffset(*static_cast<const SQL_SS_TIMESTAMPOFFSET_STRUCT*>(l), Offset(t));
}
