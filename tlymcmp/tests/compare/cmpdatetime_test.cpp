/*
 * Checks the comparators for timestamps, dates, times, offsets and intervals, both against their
 * own kind and against texts and numbers. The precision tests call the timestamp functions
 * directly, while the others mostly go through Call, which passes byte lengths, fraction digits
 * and precision in a flag. Results are -1, 0 or 1 for left before, equal to or after right. A
 * conversion that fails gives 1 and also sets the flag's error, so those cases check both.
 */
#include "tlymcmp/compare/cmpdatetime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tlymcmp/compare/cmpconvert.h"
#include "tlymcmp/compare/cmpinterval.h"
#include "testsupport/logcapture.h"
#include "tlymcmp/tests/compare/cmpcall.h"

using namespace cmptest;

namespace {

// Takes wide arguments and casts them without a range check, so a case can pass month 13. The
// fraction f is in billionths of a second: 500000000 is half a second.
SQL_TIMESTAMP_STRUCT Ts(int y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, unsigned f) {
  return SQL_TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(y), static_cast<SQLUSMALLINT>(mo), static_cast<SQLUSMALLINT>(d),
                              static_cast<SQLUSMALLINT>(h), static_cast<SQLUSMALLINT>(mi), static_cast<SQLUSMALLINT>(s),
                              f};
}

std::string ShowTimestamp(const SQL_TIMESTAMP_STRUCT& t) {
  char b[64];
  std::snprintf(b, sizeof b, "%04d-%02u-%02u %02u:%02u:%02u.%09u", t.year, t.month, t.day, t.hour, t.minute, t.second,
                t.fraction);
  return b;
}

// Bringing a timestamp to a precision carries a rounded-up second through
// minutes, hours, days, months and years, leap years included.
TEST(CmpTimestamp, RoundingAndTruncationCarry) {
  struct Case {
    SQL_TIMESTAMP_STRUCT in;
    int16_t digits;
    const DECIMALS_MATH* math;
    const char* out;
  };
  const DECIMALS_MATH* R = &DECIMALS_MATH::Round;
  const DECIMALS_MATH* T = &DECIMALS_MATH::Truncate;
  // Digits is how many fraction digits remain: at 3, 123499999 rounds to 123000000 but 123500000
  // to 124000000. At 8, 999999999 rounds up into the next second, which carries 29 February 2024
  // into 1 March. The same late time on 28 February reaches the 29th in 2000 but 1 March in 1900,
  // which is no leap year. None cuts digits as Truncate does, while 9 and -1 leave the fraction
  // whole. A carry out of day 29 of month 13 ends on 1 January of the next year.
  const Case kCases[] = {
      {Ts(2023, 12, 31, 23, 59, 59, 500000000), 0, R, "2024-01-01 00:00:00.000000000"},
      {Ts(2023, 12, 31, 23, 59, 59, 500000000), 0, T, "2023-12-31 23:59:59.000000000"},
      {Ts(2024, 2, 28, 23, 59, 59, 600000000), 0, R, "2024-02-29 00:00:00.000000000"},
      {Ts(2023, 2, 28, 23, 59, 59, 600000000), 0, R, "2023-03-01 00:00:00.000000000"},
      {Ts(2000, 2, 28, 23, 59, 59, 600000000), 0, R, "2000-02-29 00:00:00.000000000"},
      {Ts(1900, 2, 28, 23, 59, 59, 600000000), 0, R, "1900-03-01 00:00:00.000000000"},
      {Ts(2024, 2, 29, 23, 59, 59, 999999999), 8, R, "2024-03-01 00:00:00.000000000"},
      {Ts(2024, 4, 30, 23, 59, 59, 999500000), 3, R, "2024-05-01 00:00:00.000000000"},
      {Ts(2024, 1, 30, 23, 59, 59, 999500000), 3, R, "2024-01-31 00:00:00.000000000"},
      {Ts(2024, 1, 1, 10, 59, 59, 999999999), 3, T, "2024-01-01 10:59:59.999000000"},
      {Ts(2024, 1, 1, 10, 0, 0, 123456789), 3, R, "2024-01-01 10:00:00.123000000"},
      {Ts(2024, 1, 1, 10, 0, 0, 123499999), 3, R, "2024-01-01 10:00:00.123000000"},
      {Ts(2024, 1, 1, 10, 0, 0, 123500000), 3, R, "2024-01-01 10:00:00.124000000"},
      {Ts(2024, 1, 1, 10, 0, 0, 123500000), 3, &DECIMALS_MATH::None, "2024-01-01 10:00:00.123000000"},
      {Ts(2024, 1, 1, 10, 0, 0, 123456789), 9, R, "2024-01-01 10:00:00.123456789"},
      {Ts(2024, 1, 1, 10, 0, 0, 123456789), -1, R, "2024-01-01 10:00:00.123456789"},
      {Ts(2024, 13, 29, 23, 59, 59, 900000000), 0, R, "2025-01-01 00:00:00.000000000"},  // month out of range
  };
  for (const Case& c : kCases) {
    // ApplyTimestampPrecision changes its argument, so it gets a copy and the failure message can
    // still show the input.
    SQL_TIMESTAMP_STRUCT t = c.in;
    ApplyTimestampPrecision(t, tagTsPrec(c.digits, *c.math));
    EXPECT_EQ(ShowTimestamp(t), c.out) << ShowTimestamp(c.in) << " at " << c.digits;
  }
}

TEST(CmpTimestamp, ComparesAtThePrecision) {
  const tagTsPrec round0(0, DECIMALS_MATH::Round), trunc0(0, DECIMALS_MATH::Truncate),
      round3(3, DECIMALS_MATH::Round), all;
  // Half a second before midnight, a rounds up to b at 0 digits. Truncated, it falls back to
  // 23:59:59, which is before b and equal to c. With the default precision the half second counts,
  // so a is after c.
  const auto a = Ts(2023, 12, 31, 23, 59, 59, 500000000), b = Ts(2024, 1, 1, 0, 0, 0, 0),
             c = Ts(2023, 12, 31, 23, 59, 59, 0);
  EXPECT_EQ(CmpSQL_TYPE_TIMESTAMP(a, b, round0), 0);
  EXPECT_EQ(CmpSQL_TYPE_TIMESTAMP(a, b, trunc0), -1);
  EXPECT_EQ(CmpSQL_TYPE_TIMESTAMP(a, c, trunc0), 0);
  EXPECT_EQ(CmpSQL_TYPE_TIMESTAMP(a, c, all), 1);
  // Both fractions round to 123000000 at 3 digits, so only the unrounded comparison tells them
  // apart.
  const auto x = Ts(2024, 1, 1, 0, 0, 0, 123456789), y = Ts(2024, 1, 1, 0, 0, 0, 123499999);
  EXPECT_EQ(CmpSQL_TYPE_TIMESTAMP(x, y, round3), 0);
  EXPECT_EQ(CmpSQL_TYPE_TIMESTAMP(x, y, all), -1);
  // The table's form reads the precision from the flag; the values stay as they were.
  EXPECT_EQ(Call(CmpSQL_TIMESTAMP, &x, &y, 16, 16, CallCols(), round3).result, 0);
  EXPECT_EQ(x.fraction, 123456789u);
}

TEST(CmpTimestamp, AgainstDatesAndTexts) {
  // Installed before the first comparison, so the count of one message below also shows that the
  // successful calls logged nothing.
  tlytest::HubCapture cap;
  const SQL_DATE_STRUCT day{2024, 1, 5};
  // A date compares as midnight of its day, so a single billionth of a second is enough to sort
  // the timestamp after it.
  const auto midnight = Ts(2024, 1, 5, 0, 0, 0, 0), justAfter = Ts(2024, 1, 5, 0, 0, 0, 1);
  EXPECT_EQ(Call(CmpSQL_TYPE_TIMESTAMP_TYPE_DATE, &midnight, &day, 16, 6).result, 0);
  EXPECT_EQ(Call(CmpSQL_TYPE_TIMESTAMP_TYPE_DATE, &justAfter, &day, 16, 6).result, 1);
  const Outcome ok = Call(CmpSQL_TYPE_DATE_VARCHAR, &day, "2024-01-05", 6, 10);
  EXPECT_EQ(ok.result, 0);
  EXPECT_FALSE(ok.error);
  // Month and day need two digits here; the short form fails to convert.
  const Outcome bad = Call(CmpSQL_TYPE_DATE_VARCHAR, &day, "2024-1-5", 6, 8);
  EXPECT_EQ(bad.result, 1);
  EXPECT_TRUE(bad.error);
  ASSERT_EQ(cap.Texts({"log", "msg", "diag"}).size(), 1u);
  EXPECT_EQ(cap.Texts({"log", "msg", "diag"})[0], "Failed to convert string to date '2024-1-5'");
  const auto t = Ts(2024, 1, 5, 10, 30, 0, 123400000);
  EXPECT_EQ(Call(CmpSQL_TYPE_TIMESTAMP_VARCHAR, &t, "2024-01-05 10:30:00.1234", 16, 24).result, 0);
  // Truncating to one digit turns .1234 into .1, which matches the text.
  EXPECT_EQ(Call(CmpSQL_TYPE_TIMESTAMP_VARCHAR, &t, "2024-01-05 10:30:00.1", 16, 21, CallCols(),
                 tagTsPrec(1, DECIMALS_MATH::Truncate))
                .result,
            0);
  const std::u16string w = u"2024-01-05 10:30:00.1234";
  // The 24 UTF-16 units take 48 bytes, and the length is passed in bytes.
  EXPECT_EQ(Call(CmpSQL_TYPE_TIMESTAMP_WVARCHAR, &t, w.c_str(), 16, 48).result, 0);
  const Outcome wbad = Call(CmpSQL_TYPE_TIMESTAMP_WVARCHAR, &t, u"2024-01-05T10:30", 16, 32);
  EXPECT_EQ(wbad.result, 1);
  EXPECT_TRUE(wbad.error);
}

TEST(CmpTimestamp, OffsetsCompareLocalFieldsThenLargerOffsetFirst) {
  // The last two fields are the offset's hours and minutes. ten2 and ten1 share local fields, so
  // the larger offset puts ten2 first. nine0 sorts before ten2 because 9 is less than 10, although
  // in UTC it is the later moment, 09:00 against 08:00.
  const SQL_SS_TIMESTAMPOFFSET_STRUCT ten2{2024, 1, 1, 10, 0, 0, 0, 2, 0}, ten1{2024, 1, 1, 10, 0, 0, 0, 1, 0},
      nine0{2024, 1, 1, 9, 0, 0, 0, 0, 0}, tenMinus{2024, 1, 1, 10, 0, 0, 0, 0, -30};
  EXPECT_EQ(Call(CmpSQL_SS_TIMESTAMPOFFSET, &ten2, &ten1, 20, 20).result, -1);
  EXPECT_EQ(Call(CmpSQL_SS_TIMESTAMPOFFSET, &nine0, &ten2, 20, 20).result, -1);
  EXPECT_EQ(Call(CmpSQL_SS_TIMESTAMPOFFSET, &tenMinus, &ten2, 20, 20).result, 1);
  const SQL_DATE_STRUCT day{2024, 1, 1};
  const SQL_SS_TIMESTAMPOFFSET_STRUCT midnight{2024, 1, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Call(CmpSQL_SS_TIMESTAMPOFFSET_TYPE_DATE, &midnight, &day, 20, 6).result, 0);
  const auto ts = Ts(2024, 1, 1, 10, 0, 0, 0);
  // The local fields are equal, so the offset of one hour alone puts this value before the plain
  // timestamp.
  EXPECT_EQ(Call(CmpSQL_SS_TIMESTAMPOFFSET_TYPE_TIMESTAMP, &ten1, &ts, 20, 16).result, -1);
  EXPECT_EQ(Call(CmpSQL_SS_TIMESTAMPOFFSET_VARCHAR, &ten2, "2024-01-01 10:00:00.0 +02:00", 20, 28).result, 0);
  const SQL_SS_TIME2_STRUCT t2{10, 30, 0, 500000000};
  const SQL_TIME_STRUCT t{10, 30, 0};
  // The half second in t2 has no counterpart in t, so t2 is later.
  EXPECT_EQ(Call(CmpSQL_SS_TIME2_TYPE_TIME, &t2, &t, 12, 6).result, 1);
  EXPECT_EQ(Call(CmpSQL_SS_TIME2_VARCHAR, &t2, "10:30:00.5", 12, 10).result, 0);
}

// Unlike in a timestamp, f has no fixed unit: its scale comes from the digit count given to Call.
// A value of 5 with one digit is half a second, and 25 with two digits is a quarter.
SQL_INTERVAL_STRUCT DaySecond(bool neg, unsigned d, unsigned h, unsigned m, unsigned s, unsigned f) {
  SQL_INTERVAL_STRUCT iv{};
  // The type names the union member that is filled below; the two must agree.
  iv.interval_type = SQL_IS_DAY_TO_SECOND;
  iv.interval_sign = neg ? SQL_TRUE : SQL_FALSE;
  iv.intval.day_second = {d, h, m, s, f};
  return iv;
}
SQL_INTERVAL_STRUCT YearMonth(bool neg, unsigned y, unsigned m) {
  SQL_INTERVAL_STRUCT iv{};
  iv.interval_type = SQL_IS_YEAR_TO_MONTH;
  iv.interval_sign = neg ? SQL_TRUE : SQL_FALSE;
  iv.intval.year_month = {y, m};
  return iv;
}

// Fields are compared as stored: no interval is normalised.
TEST(CmpInterval, FieldsAsStored) {
  // Years are compared before months, so 14 months sort before 1 year although they last longer. A
  // negative interval sorts before a positive one.
  const auto m14 = YearMonth(false, 0, 14), y1 = YearMonth(false, 1, 0), neg = YearMonth(true, 0, 1);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_YEAR_TO_MONTH, &m14, &y1, 28, 28).result, -1);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_YEAR_TO_MONTH, &neg, &m14, 28, 28).result, -1);
  const auto negBig = YearMonth(true, 5, 0);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_YEAR_TO_MONTH, &negBig, &neg, 28, 28).result, -1);
  // Both last 25 hours, yet they are unequal because the day fields differ.
  const auto h25 = DaySecond(false, 0, 25, 0, 0, 0), d1h1 = DaySecond(false, 1, 1, 0, 0, 0);
  EXPECT_NE(Call(CmpSQL_INTERVAL_DAY_TO_SECOND, &h25, &d1h1, 28, 28).result, 0);
  // 1.5 s written with one and with three fraction digits.
  const auto a = DaySecond(false, 0, 0, 0, 1, 5), b = DaySecond(false, 0, 0, 0, 1, 500);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_DAY_TO_SECOND, &a, &b, 28, 28, CallCols(), tagTsPrec(), false, 1, 3).result, 0);
  // The sign reverses the order: -1.5 s is greater than -1.6 s.
  const auto na = DaySecond(true, 0, 0, 0, 1, 5), nb = DaySecond(true, 0, 0, 0, 1, 6);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_DAY_TO_SECOND, &na, &nb, 28, 28, CallCols(), tagTsPrec(), false, 1, 1).result, 1);
}

TEST(CmpInterval, AgainstNumbers) {
  // This is -0.5 s with whole seconds of zero. It must still sort below 0, so neither the sign nor
  // the fraction may be lost when the seconds are zero.
  SQL_INTERVAL_STRUCT half{};
  half.interval_type = SQL_IS_SECOND;
  half.interval_sign = SQL_TRUE;
  half.intval.day_second.fraction = 5;
  const int32_t zero = 0;
  EXPECT_EQ(Call(CmpIntervalSecond<int32_t>, &half, &zero, 28, 4, CallCols(), tagTsPrec(), false, 1, 0).result, -1);
  SQL_INTERVAL_STRUCT two{};
  two.interval_type = SQL_IS_SECOND;
  two.intval.day_second.second = 2;
  // Three billion does not fit a signed 32-bit integer. Cut to 32 bits it would become -1294967296
  // and sort below 2 instead of above it.
  const int64_t threeBillion = 3000000000;
  const uint64_t uThreeBillion = 3000000000;
  EXPECT_EQ(Call(CmpIntervalSecond<int64_t>, &two, &threeBillion, 28, 8).result, -1);
  EXPECT_EQ(Call(CmpIntervalSecond<uint64_t>, &two, &uThreeBillion, 28, 8).result, -1);
  const int64_t minusBig = -3000000000;
  EXPECT_EQ(Call(CmpIntervalSecond<int64_t>, &two, &minusBig, 28, 8).result, 1);
  const double d2 = 2.0;
  EXPECT_EQ(Call(CmpIntervalSecond<double>, &two, &d2, 28, 8).result, 0);

  SQL_INTERVAL_STRUCT month{};
  month.interval_type = SQL_IS_MONTH;
  month.interval_sign = SQL_TRUE;
  month.intval.year_month.month = 3;
  const int16_t m3 = -3;
  // Converting -3 to unsigned would make it huge, so a negative interval has to sort below an
  // unsigned number by its sign.
  const uint64_t u0 = 0;
  const int64_t s4 = -4;
  EXPECT_EQ(Call(CmpIntervalLeading<1, int16_t>, &month, &m3, 28, 2).result, 0);
  EXPECT_EQ(Call(CmpIntervalLeading<1, uint64_t>, &month, &u0, 28, 8).result, -1);
  EXPECT_EQ(Call(CmpIntervalLeading<1, int64_t>, &month, &s4, 28, 8).result, 1);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_LEADING_NUMERIC, &month, "-3", 28, 2).result, 0);
  // A decimal is compared by value, fraction and all, as the decimal side
  // sorts it; a text that is no number sorts before every interval.
  EXPECT_EQ(Call(CmpSQL_INTERVAL_LEADING_NUMERIC, &month, "-3.5", 28, 4).result, 1);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_LEADING_NUMERIC, &month, "-2.5", 28, 4).result, -1);
  // This number is beyond 32 bits; cut down it would become 539222987 and reverse the result.
  EXPECT_EQ(Call(CmpSQL_INTERVAL_LEADING_NUMERIC, &month, "-12345678901", 28, 12).result, 1);
  // Installed only now, so the first entry comes from the failing call below.
  tlytest::HubCapture cap;
  const Outcome bad = Call(CmpSQL_INTERVAL_LEADING_NUMERIC, &month, "x", 28, 1);
  EXPECT_EQ(bad.result, 1);
  EXPECT_TRUE(bad.error);
  ASSERT_FALSE(cap.Texts({"log", "msg", "diag"}).empty());
  EXPECT_EQ(cap.Texts({"log", "msg", "diag"})[0], "Failed to convert string to number: x");
}

TEST(CmpInterval, AgainstTexts) {
  const auto iv = DaySecond(true, 5, 10, 20, 30, 25);
  // The 2 is the digit count for the interval's fraction, making 25 mean .25. The text brings its
  // own scale, so .250 in the next check is equal too.
  EXPECT_EQ(Call(CmpSQL_INTERVAL_DAY_TO_SECOND_VARCHAR, &iv, "-5 10:20:30.25", 28, 14, CallCols(), tagTsPrec(), false, 2)
                .result,
            0);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_DAY_TO_SECOND_VARCHAR, &iv, "-5 10:20:30.250", 28, 15, CallCols(), tagTsPrec(), false,
                 2)
                .result,
            0);
  tlytest::HubCapture cap;
  // The text stops after the hour's colon, so it cannot be converted.
  const Outcome bad = Call(CmpSQL_INTERVAL_DAY_TO_SECOND_VARCHAR, &iv, "5 10:", 28, 5);
  EXPECT_EQ(bad.result, 1);
  EXPECT_TRUE(bad.error);
  const auto ym = YearMonth(false, 3, 1);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_YEAR_TO_MONTH_VARCHAR, &ym, "3-1", 28, 3).result, 0);
  EXPECT_EQ(Call(CmpSQL_INTERVAL_YEAR_TO_MONTH_WVARCHAR, &ym, u"3-2", 28, 6).result, -1);
  // Two texts ordered as day-to-second intervals.
  EXPECT_EQ(Call(CmpSQL_VARCHAR_AS_INTERVAL_DAY_TO_SECOND, "2 00:00", "10 00:00").result, -1);
  // The strings differ as text but are equal as seconds, so the result shows that both sides are
  // converted before they are compared.
  EXPECT_EQ(Call(CmpSQL_VARCHAR_AS_INTERVAL_SECOND, "1.5", "1.50").result, 0);
  EXPECT_EQ(Call(CmpSQL_VARCHAR_AS_TYPE_TIMESTAMP, "2024-01-05 10:00:00", "2024-01-05 09:00:00").result, 1);
  // Slashes are accepted as date separators as well as hyphens, and both spellings give the same
  // day.
  EXPECT_EQ(Call(CmpSQL_VARCHAR_AS_TYPE_DATE, "2024-01-05", "2024/01/05").result, 0);
  EXPECT_EQ(Call(CmpSQL_VARCHAR_AS_TYPE_TIME, "10:00:00", "09:59:59").result, 1);
}

}  // namespace
