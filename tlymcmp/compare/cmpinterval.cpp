/*
 * Orders ODBC interval values among themselves, against decimals given as text, and against
 * interval texts. The struct keeps the sign apart from the unsigned fields, so the two Compare
 * functions settle the sign first, then compare magnitudes and turn the result round for two
 * negatives. The comparators against text read the right argument first; if it cannot be read they
 * mark the error on the flag and return 1, which puts the text before the interval. Seconds are
 * compared together with the number of fraction digits of each side.
 */
#include "tlymcmp/compare/cmpinterval.h"

#include "tlymcmp/compare/cmporder.h"
#include "tlymcmp/values/texttovalue.h"

namespace {
bool Negative(const SQL_INTERVAL_STRUCT& iv) { return iv.interval_sign == SQL_TRUE; }
}  // namespace

// The year-month and day-second structs share a union whose first members lie over each other, so
// place 0 gives the year or the day and place 1 the month or the hour. The sign is not included;
// the caller adds it.
uint32_t IntervalLeadingValue(const SQL_INTERVAL_STRUCT& iv, int field) {
  switch (field) {
    case 0:
      return iv.intval.year_month.year;
    case 1:
      return iv.intval.year_month.month;
    default:
      return iv.intval.day_second.minute;
  }
}

int CompareIntervalYearToMonth(const SQL_INTERVAL_STRUCT& a, const SQL_INTERVAL_STRUCT& b) {
  const bool na = Negative(a), nb = Negative(b);
  if (na != nb) return na ? -1 : 1;
  int c = CmpOrder(a.intval.year_month.year, b.intval.year_month.year);
  if (!c) c = CmpOrder(a.intval.year_month.month, b.intval.year_month.month);
  // Between two negatives the larger magnitude is the smaller value: for minus 1 year 6 months
  // against minus 1 year 2 months the months give 1, which is returned as -1.
  return na ? -c : c;
}

int CompareIntervalDayToSecond(const SQL_INTERVAL_STRUCT& a, int16_t precA, const SQL_INTERVAL_STRUCT& b,
                               int16_t precB) {
  const bool na = Negative(a), nb = Negative(b);
  if (na != nb) return na ? -1 : 1;
  const auto &x = a.intval.day_second, &y = b.intval.day_second;
  int c = CmpOrder(x.day, y.day);
  if (!c) c = CmpOrder(x.hour, y.hour);
  if (!c) c = CmpOrder(x.minute, y.minute);
  // The seconds are compared without their sign because the sign is applied once, on the last
  // line; applying it here too would cancel it for two negatives. Each side brings its own digit
  // count, as the two may differ.
  if (!c) c = tagIntervalSecondField(x, precA).CompareNoSign(tagIntervalSecondField(y, precB));
  return na ? -c : c;
}

TLY_PFCMP(CmpSQL_INTERVAL_YEAR_TO_MONTH) {
  (void)flag, (void)props;
  return CompareIntervalYearToMonth(*static_cast<const SQL_INTERVAL_STRUCT*>(l),
                                    *static_cast<const SQL_INTERVAL_STRUCT*>(r));
}

TLY_PFCMP(CmpSQL_INTERVAL_DAY_TO_SECOND) {
  (void)props;
  // m_nDigits[0] belongs to the left value and m_nDigits[1] to the right, so swapping the values
  // means swapping the digits too.
  return CompareIntervalDayToSecond(*static_cast<const SQL_INTERVAL_STRUCT*>(l), flag.m_nDigits[0],
                                    *static_cast<const SQL_INTERVAL_STRUCT*>(r), flag.m_nDigits[1]);
}

namespace {
// The leading field of the interval on the left: year and day share a
// place, month and hour another.
int LeadingField(const SQL_INTERVAL_STRUCT& iv) {
  switch (iv.interval_type) {
    case SQL_IS_YEAR:
    case SQL_IS_DAY:
      return 0;
    case SQL_IS_MONTH:
    case SQL_IS_HOUR:
      return 1;
    default:
      return 2;
  }
}
}  // namespace

TLY_PFCMP(CmpSQL_INTERVAL_LEADING_NUMERIC) {
  (void)props;
  const auto& iv = *static_cast<const SQL_INTERVAL_STRUCT*>(l);
  tagNumericStruct n;
  // The decimal arrives as char text, not as a numeric struct, and is parsed on every call.
  if (n.ToNumeric(static_cast<const char*>(r), false) != 0) {
    // No number: before every interval, as the decimal side sorts it.
    flag.SetError();
    return 1;
  }
  // As decimals: the decimal side is sorted by value, fractions and numbers
  // beyond any interval included.
  const uint32_t mag = IntervalLeadingValue(iv, LeadingField(iv));
  tagNumericStruct a;
  // The magnitude is widened before the minus is applied: negating the unsigned 32-bit value
  // itself would wrap, turning 3 into 4294967293. So an interval of minus 3 years becomes -3 and
  // comes before the decimal -2.5, and a zero with a minus sign becomes plain 0.
  if (iv.interval_sign == SQL_TRUE && mag != 0)
    a.ToNumeric(-static_cast<long long>(mag));
  else
    a.ToNumeric(static_cast<long long>(mag));
  return a.Compare(n);
}

namespace {
template <class T>
int MonthText(const void* l, const void* r, const tagCmpFlag& flag) {
  const auto& iv = *static_cast<const SQL_INTERVAL_STRUCT*>(l);
  tagIntervalLeadingField b;
  if (b.ToIntervalLeadingField(static_cast<const T*>(r), 0) != 0) return flag.SetError(), 1;
  // The left value is a month interval, so its month field is the whole magnitude; the struct is
  // passed along with it.
  return tagIntervalLeadingField(iv, iv.intval.year_month.month).Compare(b);
}

template <class T>
int YearMonthText(const void* l, const void* r, const tagCmpFlag& flag) {
  SQL_INTERVAL_STRUCT b{};
  if (ToIntervalYearToMonth(static_cast<const T*>(r), 0, b) != 0) return flag.SetError(), 1;
  return CompareIntervalYearToMonth(*static_cast<const SQL_INTERVAL_STRUCT*>(l), b);
}

// The text's own count of fraction digits is its precision.
template <class T>
int DayTimeText(const void* l, const void* r, const tagCmpFlag& flag,
                int32_t (*read)(const T*, uint32_t, SQL_INTERVAL_STRUCT&, int16_t&)) {
  // Starting from zeros, any field the reader does not set counts as 0 in the comparison.
  SQL_INTERVAL_STRUCT b{};
  int16_t digits = 0;
  if (read(static_cast<const T*>(r), 0, b, digits) != 0) return flag.SetError(), 1;
  // The left precision comes from the flag, but the right one is what the reader found in this
  // text, so m_nDigits[1] is not used here and texts in one column may differ in their digits.
  return CompareIntervalDayToSecond(*static_cast<const SQL_INTERVAL_STRUCT*>(l), flag.m_nDigits[0], b, digits);
}
}  // namespace

TLY_PFCMP(CmpSQL_INTERVAL_MONTH_VARCHAR) { return (void)props, MonthText<char>(l, r, flag); }
TLY_PFCMP(CmpSQL_INTERVAL_MONTH_WVARCHAR) { return (void)props, MonthText<ushort>(l, r, flag); }
TLY_PFCMP(CmpSQL_INTERVAL_YEAR_TO_MONTH_VARCHAR) { return (void)props, YearMonthText<char>(l, r, flag); }
TLY_PFCMP(CmpSQL_INTERVAL_YEAR_TO_MONTH_WVARCHAR) { return (void)props, YearMonthText<ushort>(l, r, flag); }
// These wrappers differ only in the reader they pass, which settles the format the text must have;
// the comparison afterwards is the same day-to-second one for all of them. The reader's character
// type must match that of DayTimeText.
TLY_PFCMP(CmpSQL_INTERVAL_DAY_TO_SECOND_VARCHAR) {
  return (void)props, DayTimeText<char>(l, r, flag, ToIntervalDayToSecond<char>);
}
TLY_PFCMP(CmpSQL_INTERVAL_DAY_TO_SECOND_WVARCHAR) {
  return (void)props, DayTimeText<ushort>(l, r, flag, ToIntervalDayToSecond<ushort>);
}
TLY_PFCMP(CmpSQL_INTERVAL_HOUR_TO_SECOND_VARCHAR) {
  return (void)props, DayTimeText<char>(l, r, flag, ToIntervalHourToSecond<char>);
}
TLY_PFCMP(CmpSQL_INTERVAL_HOUR_TO_SECOND_WVARCHAR) {
  return (void)props, DayTimeText<ushort>(l, r, flag, ToIntervalHourToSecond<ushort>);
}
TLY_PFCMP(CmpSQL_INTERVAL_MINUTE_TO_SECOND_VARCHAR) {
  return (void)props, DayTimeText<char>(l, r, flag, ToIntervalMinuteToSecond<char>);
}
TLY_PFCMP(CmpSQL_INTERVAL_MINUTE_TO_SECOND_WVARCHAR) {
  return (void)props, DayTimeText<ushort>(l, r, flag, ToIntervalMinuteToSecond<ushort>);
}
// A text of seconds alone is also compared from the day down, so a day, hour or minute set on the
// left decides before the seconds do.
TLY_PFCMP(CmpSQL_INTERVAL_SECOND_VARCHAR) {
  return (void)props, DayTimeText<char>(l, r, flag, ToIntervalSecond<char>);
}
TLY_PFCMP(CmpSQL_INTERVAL_SECOND_WVARCHAR) {
  return (void)props, DayTimeText<ushort>(l, r, flag, ToIntervalSecond<ushort>);
}
