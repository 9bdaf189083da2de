/*
 * Passes ODBC scalars and structures straight to the GETTEXT method for their C type and compares
 * the resulting text. The column attributes supply the number of fraction digits, and an optional
 * second set, for a counterpart column, overrides that precision. Date and interval tests run a
 * plain renderer beside one with RTRIM_ZERO to show which trailing zeros go. Small caller-owned
 * buffers show how numbers, binary data and GUIDs each behave when they do not fit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvnumeric.h"

namespace {
tagBoundColAttr CTypeCol(int16_t cType, int16_t digits, uint64_t size = 0, int16_t sqlType = 99) {
  tagBoundColAttr a;
  a.m_nCType = cType;
  a.m_nDecimalDigits = digits;
  a.m_nColumnSize = size;
  a.m_nSQLType = sqlType;
  return a;
}

// The fraction counts units of the column's last digit, not nanoseconds: 5 with three digits shows
// as .005, and 50 with two digits as .50. The type stays day to second even when the tests call
// other interval methods, so the method called decides which fields appear.
SQL_INTERVAL_STRUCT DaySecond(bool neg, unsigned d, unsigned h, unsigned m, unsigned s, unsigned frac) {
  SQL_INTERVAL_STRUCT iv{};
  iv.interval_type = SQL_IS_DAY_TO_SECOND;
  iv.interval_sign = neg ? SQL_TRUE : SQL_FALSE;
  iv.intval.day_second = {d, h, m, s, frac};
  return iv;
}
}  // namespace

TEST(GetTextCType, Integers) {
  GETTEXT gt(64, 0);
  tagBoundColAttr a;
  SQLSMALLINT s = -32768;
  EXPECT_STREQ(gt.GetTextSQL_C_SSHORT(&s, 2, a, nullptr), "-32768");
  SQLUSMALLINT us = 65535;
  EXPECT_STREQ(gt.GetTextSQL_C_USHORT(&us, 2, a, nullptr), "65535");
  SQLSCHAR t = -128;
  EXPECT_STREQ(gt.GetTextSQL_C_STINYINT(&t, 1, a, nullptr), "-128");
  SQLCHAR ut = 255;
  EXPECT_STREQ(gt.GetTextSQL_C_UTINYINT(&ut, 1, a, nullptr), "255");
  // The magnitude of INT64_MIN does not fit in an int64_t, so negating the value before printing
  // would overflow.
  SQLBIGINT b = INT64_MIN;
  EXPECT_STREQ(gt.GetTextSQL_C_SBIGINT(&b, 8, a, nullptr), "-9223372036854775808");
  SQLUBIGINT ub = UINT64_MAX;
  EXPECT_STREQ(gt.GetTextSQL_C_UBIGINT(&ub, 8, a, nullptr), "18446744073709551615");
  SQLUINTEGER ul = 4294967295u;
  EXPECT_STREQ(gt.GetTextSQL_C_ULONG(&ul, 4, a, nullptr), "4294967295");
  char small[3];
  // -1234 needs five characters and a terminator. With three bytes the text stays empty, with
  // neither a partial number nor a marker.
  GETTEXT tiny(small, sizeof small, 0);
  SQLINTEGER l = -1234;
  EXPECT_STREQ(tiny.GetTextSQL_C_SLONG(&l, 4, a, nullptr), "");
  EXPECT_EQ(tiny.GetRequired(), 5u);
  EXPECT_TRUE(tiny.IsTruncated());
}

TEST(GetTextCType, Floats) {
  GETTEXT gt(64, 0);
  tagBoundColAttr a;
  struct {
    double v;
    const char* text;
  } doubles[] = {{100, "100."}, {1e20, "1e+20"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {123456789012345.0, "123456789012345."}};
  // A whole value keeps its decimal point, as in "100.", unless it is shown with an exponent.
  for (auto& c : doubles) EXPECT_STREQ(gt.GetTextSQL_C_DOUBLE(&c.v, 8, a, nullptr), c.text);
  SQLREAL f = 3.14159274f;
  // Seven significant digits are kept, so 3.14159274 rounds to 3.141593.
  EXPECT_STREQ(gt.GetTextSQL_C_FLOAT(&f, 4, a, nullptr), "3.141593");
}

TEST(GetTextCType, BitBinaryGuid) {
  tagBoundColAttr a;
  GETTEXT gt(64, 0);
  unsigned char one = 7, zero = 0;
  // A bit shows as 1 for any nonzero byte, here 7, not as the byte's own value.
  EXPECT_STREQ(gt.GetTextSQL_C_BIT(&one, 1, a, nullptr), "1");
  EXPECT_STREQ(gt.GetTextSQL_C_BIT(&zero, 1, a, nullptr), "0");

  const unsigned char bytes[] = {0x01, 0xAB};
  EXPECT_STREQ(gt.GetTextSQL_C_BINARY(bytes, 2, a, nullptr), "0x01ab");
  EXPECT_STREQ(gt.GetTextSQL_C_BINARY(bytes, 0, a, nullptr), "0x");
  GETTEXT upper(64, GETTEXT::MAKE_UPPER_CASE), bare(64, GETTEXT::BINARY_NO_PREFIX);
  // Upper case reaches the prefix but not the hex digits.
  EXPECT_STREQ(upper.GetTextSQL_C_BINARY(bytes, 2, a, nullptr), "0X01ab");
  EXPECT_STREQ(bare.GetTextSQL_C_BINARY(bytes, 2, a, nullptr), "01ab");
  char five[5];
  GETTEXT cut(five, sizeof five, 0);
  cut.ClearTruncMarker();
  // Four usable characters hold the prefix and one byte. With no marker set, the cut falls between
  // bytes.
  EXPECT_STREQ(cut.GetTextSQL_C_BINARY(bytes, 2, a, nullptr), "0x01");
  EXPECT_TRUE(cut.IsTruncated());
  char ten[10];
  GETTEXT marked(ten, sizeof ten, 0);
  const unsigned char many[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Nine usable characters less 6 for the marker leave three, so here the cut may split the two
  // digits of a byte.
  EXPECT_STREQ(marked.GetTextSQL_C_BINARY(many, 8, a, nullptr), "0x0<more>");

  SQLGUID g{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  EXPECT_STREQ(gt.GetTextSQL_C_GUID(&g, 16, a, nullptr), "01234567-89ab-cdef-0123-456789abcdef");
  EXPECT_EQ(gt.GetRequired(), 36u);
  char b9[9];
  GETTEXT g9(b9, sizeof b9, 0);
  // A cut GUID gets no marker; the eight usable characters hold its first group.
  EXPECT_STREQ(g9.GetTextSQL_C_GUID(&g, 16, a, nullptr), "01234567");
}

TEST(GetTextCType, DatesTimesTimestamps) {
  GETTEXT gt(64, 0), trim(64, GETTEXT::RTRIM_ZERO);
  tagBoundColAttr a;
  DATE_STRUCT d{2024, 3, 5};
  EXPECT_STREQ(gt.GetTextSQL_C_TYPE_DATE(&d, 6, a, nullptr), "2024-03-05");
  TIME_STRUCT t{7, 8, 9};
  EXPECT_STREQ(gt.GetTextSQL_C_TYPE_TIME(&t, 6, a, nullptr), "07:08:09");

  // A timestamp fraction is in nanoseconds, so 120000000 is .12 of a second. Three digits give
  // .120, trimming gives .12, and a request for twelve digits stops at nine.
  TIMESTAMP_STRUCT ts{2024, 3, 5, 7, 8, 9, 120000000};
  struct {
    int16_t digits;
    bool trim;
    const char* text;
  } cases[] = {{0, false, "2024-03-05 07:08:09"},
               {3, false, "2024-03-05 07:08:09.120"},
               {3, true, "2024-03-05 07:08:09.12"},
               {12, false, "2024-03-05 07:08:09.120000000"}};
  for (auto& c : cases) {
    GETTEXT& r = c.trim ? trim : gt;
    EXPECT_STREQ(r.GetTextSQL_C_TYPE_TIMESTAMP(&ts, 16, CTypeCol(SQL_C_TYPE_TIMESTAMP, c.digits), nullptr), c.text);
    EXPECT_EQ(r.GetRequired(), std::strlen(c.text));
  }
  TIMESTAMP_STRUCT whole{2024, 3, 5, 7, 8, 9, 0};
  // When the whole fraction is zero, trimming removes the decimal point too.
  EXPECT_STREQ(trim.GetTextSQL_C_TYPE_TIMESTAMP(&whole, 16, CTypeCol(SQL_C_TYPE_TIMESTAMP, 3), nullptr),
               "2024-03-05 07:08:09");
  tagBoundColAttr six = CTypeCol(SQL_C_TYPE_TIMESTAMP, 6);
  // The counterpart's six digits win over the column's own three.
  EXPECT_STREQ(gt.GetTextSQL_C_TYPE_TIMESTAMP(&ts, 16, CTypeCol(SQL_C_TYPE_TIMESTAMP, 3), &six),
               "2024-03-05 07:08:09.120000");
}

TEST(GetTextCType, ServerTimeTypes) {
  GETTEXT gt(64, 0);
  SQL_SS_TIME2_STRUCT t{13, 14, 15, 123456700};
  EXPECT_STREQ(gt.GetTextSQL_SS_TIME2(&t, 12, CTypeCol(SQL_SS_TIME2, 7), nullptr), "13:14:15.1234567");
  EXPECT_STREQ(gt.GetTextSQL_SS_TIME2(&t, 12, CTypeCol(SQL_SS_TIME2, 0), nullptr), "13:14:15");

  // The sign is taken from the hour here and the minutes add only their magnitude. With hour 0
  // below, the sign has to come from the minutes, or -00:30 would lose its minus.
  SQL_SS_TIMESTAMPOFFSET_STRUCT o{2024, 1, 2, 3, 4, 5, 0, -5, 30};
  EXPECT_STREQ(gt.GetTextSQL_SS_TIMESTAMPOFFSET(&o, 20, CTypeCol(SQL_SS_TIMESTAMPOFFSET, 0), nullptr),
               "2024-01-02 03:04:05 -05:30");
  o.timezone_hour = 0;
  o.timezone_minute = -30;
  EXPECT_STREQ(gt.GetTextSQL_SS_TIMESTAMPOFFSET(&o, 20, CTypeCol(SQL_SS_TIMESTAMPOFFSET, 0), nullptr),
               "2024-01-02 03:04:05 -00:30");
  o.timezone_minute = 0;
  o.timezone_hour = 2;
  o.fraction = 500000000;
  GETTEXT trim(64, GETTEXT::RTRIM_ZERO);
  // Trimming touches only the fraction: .5000000 becomes .5, while the zeros of the offset stay.
  EXPECT_STREQ(trim.GetTextSQL_SS_TIMESTAMPOFFSET(&o, 20, CTypeCol(SQL_SS_TIMESTAMPOFFSET, 7), nullptr),
               "2024-01-02 03:04:05.5 +02:00");
}

TEST(GetTextCType, Intervals) {
  GETTEXT gt(64, 0), trim(64, GETTEXT::RTRIM_ZERO);
  SQL_INTERVAL_STRUCT iv = DaySecond(true, 1, 2, 3, 4, 5);
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_DAY_TO_SECOND(&iv, 0, CTypeCol(0, 3), nullptr), "-1 02:03:04.005");
  iv.intval.day_second.fraction = 500;
  EXPECT_STREQ(trim.GetTextSQL_C_INTERVAL_DAY_TO_SECOND(&iv, 0, CTypeCol(0, 3), nullptr), "-1 02:03:04.5");
  iv.intval.day_second.fraction = 0;
  EXPECT_STREQ(trim.GetTextSQL_C_INTERVAL_DAY_TO_SECOND(&iv, 0, CTypeCol(0, 3), nullptr), "-1 02:03:04");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_DAY_TO_SECOND(&iv, 0, CTypeCol(0, 0), nullptr), "-1 02:03:04");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_DAY_TO_MINUTE(&iv, 0, CTypeCol(0, 0), nullptr), "-1 02:03");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_DAY_TO_HOUR(&iv, 0, CTypeCol(0, 0), nullptr), "-1 02");
  // The first field shown is not padded, the later ones have two digits. Larger fields are
  // dropped, not folded in: one day and two hours give -2, not -26.
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_HOUR_TO_MINUTE(&iv, 0, CTypeCol(0, 0), nullptr), "-2:03");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_HOUR_TO_SECOND(&iv, 0, CTypeCol(0, 0), nullptr), "-2:03:04");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_MINUTE_TO_SECOND(&iv, 0, CTypeCol(0, 0), nullptr), "-3:04");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_DAY(&iv, 0, CTypeCol(0, 0), nullptr), "-1");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_HOUR(&iv, 0, CTypeCol(0, 0), nullptr), "-2");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_MINUTE(&iv, 0, CTypeCol(0, 0), nullptr), "-3");

  SQL_INTERVAL_STRUCT ym{};
  ym.interval_type = SQL_IS_YEAR_TO_MONTH;
  ym.interval_sign = SQL_FALSE;
  ym.intval.year_month = {12, 3};
  // The month is padded after a year, but stands as a plain 3 when shown alone.
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_YEAR_TO_MONTH(&ym, 0, CTypeCol(0, 0), nullptr), "12-03");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_YEAR(&ym, 0, CTypeCol(0, 0), nullptr), "12");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_MONTH(&ym, 0, CTypeCol(0, 0), nullptr), "3");

  // Seconds without whole seconds (column size 0), precision 2.
  SQL_INTERVAL_STRUCT sec = DaySecond(false, 0, 0, 0, 0, 50);
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_SECOND(&sec, 0, CTypeCol(0, 2, 0), nullptr), ".50");
  EXPECT_STREQ(trim.GetTextSQL_C_INTERVAL_SECOND(&sec, 0, CTypeCol(0, 2, 0), nullptr), ".5");
  sec.intval.day_second.fraction = 0;
  // With no whole seconds and the fraction trimmed away nothing would remain, so a single 0 is
  // shown.
  EXPECT_STREQ(trim.GetTextSQL_C_INTERVAL_SECOND(&sec, 0, CTypeCol(0, 2, 0), nullptr), "0");
  sec = DaySecond(true, 0, 0, 0, 12, 7);
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_SECOND(&sec, 0, CTypeCol(0, 3, 2), nullptr), "-12.007");

  // A counterpart column's precision: more digits are padded, fewer cut.
  SQL_INTERVAL_STRUCT hs = DaySecond(false, 0, 1, 2, 3, 123);
  tagBoundColAttr six = CTypeCol(0, 6, 0, SQL_INTERVAL_HOUR_TO_SECOND), two = CTypeCol(0, 2, 0, SQL_DECIMAL);
  // The fraction 123 is still scaled by the column's own three digits; the counterpart changes
  // only how many digits are shown.
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_HOUR_TO_SECOND(&hs, 0, CTypeCol(0, 3), &six), "1:02:03.123000");
  EXPECT_STREQ(gt.GetTextSQL_C_INTERVAL_HOUR_TO_SECOND(&hs, 0, CTypeCol(0, 3), &two), "1:02:03.12");
}

TEST(GetTextCType, Placeholders) {
  GETTEXT gt(64, GETTEXT::MAKE_UPPER_CASE);
  tagBoundColAttr a;
  // A null value pointer is fine here because the placeholder does not depend on the data.
  EXPECT_STREQ(gt.GetTextSQL_C_NUMERIC(nullptr, 0, a, nullptr), "<TO DO>");
  GETTEXT plain(64, 0);
  EXPECT_STREQ(plain.GetTextNotImplemented(nullptr, 0, a, nullptr), "<Text display not implemented>");
}
