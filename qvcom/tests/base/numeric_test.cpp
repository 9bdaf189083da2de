/*
 * Checks how decimal text, integers and floating-point values become a digit string with
 * precision, scale and sign, and how the results compare and print. The interval tests do the same
 * for a leading field and for a seconds field. Text goes in through Num and comes out through Fmt
 * in many of the checks, so a parsing fault shows up in the comparison tests too. Tests that
 * expect a logged reason open a HubCapture before the failing call and search it afterwards.
 */
#include <gtest/gtest.h>

#include "qvcom/values/qvnumeric.h"
#include "qvcom/base/qvutf.h"
#include "testsupport/logcapture.h"

namespace {
// A failed parse is reported with its text, but the test goes on with whatever n holds. ASSERT_EQ
// cannot be used here, since it returns without a value.
tagNumericStruct Num(const char* text) {
  tagNumericStruct n;
  EXPECT_EQ(n.ToNumeric<char>(text, false), 0) << text;
  return n;
}
std::string Fmt(const tagNumericStruct& n) {
  std::string s;
  return n.Format(s);
}
}  // namespace

TEST(Numeric, ParseShapes) {
  // Precision counts the digits kept, and scale says how many of them follow the point. "007.500"
  // loses its outer zeros and becomes 75 with scale 1, while "-0.05" keeps "05", because scale 2
  // needs two digits. An exponent moves the point: "2.5E-3" has scale 1 + 3 = 4, hence 0025.
  struct {
    const char* text;
    uint32_t precision;
    int32_t scale;
    const char* digits;
    // 1 means zero or positive and 0 negative, the reverse of the interval fields below, where 1
    // is negative.
    uint8_t sign;
    const char* formatted;
  } cases[] = {
      {"007.500", 2, 1, "75", 1, "7.5"},      {"-0.05", 2, 2, "05", 0, "-.05"},   {"1,5", 2, 1, "15", 1, "1.5"},
      {"0", 1, 0, "0", 1, "0"},               {"0.000", 1, 0, "0", 1, "0"},       {"-0", 1, 0, "0", 1, "0"},
      {"-0.00", 1, 0, "0", 1, "0"},           {"  12  ", 2, 0, "12", 1, "12"},    {".5", 1, 1, "5", 1, ".5"},
      {"-12.25", 4, 2, "1225", 0, "-12.25"},  {"100", 3, 0, "100", 1, "100"},     {"12.0", 2, 0, "12", 1, "12"},
      {"+1", 1, 0, "1", 1, "1"},
      // The exponent form databases write doubles in.
      {"-1.85e+15", 16, 0, "1850000000000000", 0, "-1850000000000000"},
      {"1e5", 6, 0, "100000", 1, "100000"},   {"2.5E-3", 4, 4, "0025", 1, ".0025"}, {"1.23e1", 3, 1, "123", 1, "12.3"},
      {"-0e7", 1, 0, "0", 1, "0"},            {"12e-2", 2, 2, "12", 1, ".12"},    {" 1E+0 ", 1, 0, "1", 1, "1"},
      {".5e1", 1, 0, "5", 1, "5"},
  };
  for (const auto& c : cases) {
    tagNumericStruct n = Num(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(n.precision, c.precision);
    EXPECT_EQ(n.scale, c.scale);
    EXPECT_EQ(n.digits, c.digits);
    EXPECT_EQ(n.sign, c.sign);
    EXPECT_EQ(Fmt(n), c.formatted);
  }
}

TEST(Numeric, ParseFailures) {
  tlytest::HubCapture log;
  tagNumericStruct n;
  for (const char* bad : {"1.2.3", "12a", "1e", "1e+", "e5", "1e5.5", "1e99999", "-", "+", "+-1", ".", "-.", "12 3",
                          "- 1"}) {
    EXPECT_EQ(n.ToNumeric<char>(bad, false), -1) << bad;
    // The capture is not cleared between rounds, so the bad text has to be part of the message
    // searched for.
    EXPECT_TRUE(log.Has(std::string("Failed to convert string to number: ") + bad)) << bad;
  }
  // Blank or empty text is a third outcome, 1, distinct from success (0) and failure (-1).
  EXPECT_EQ(n.ToNumeric<char>("   ", false), 1);
  EXPECT_EQ(n.ToNumeric<char>("", false), 1);
  // With true as second argument a failure must stay silent, which is checked by counting the
  // messages before and after.
  size_t before = log.Texts({"msg", "diag"}).size();
  EXPECT_EQ(n.ToNumeric<char>("x", true), -1);
  EXPECT_EQ(log.Texts({"msg", "diag"}).size(), before);
}

TEST(Numeric, WideText) {
  std::u16string w = u"-123.4500";
  tagNumericStruct n;
  ASSERT_EQ(n.ToNumeric<ushort>(reinterpret_cast<const ushort*>(w.c_str()), false), 0);
  EXPECT_EQ(Fmt(n), "-123.45");
  std::u16string arabic = u"\u0661\u0662";  // digits of another script are not decimal digits here
  EXPECT_EQ(n.ToNumeric<ushort>(reinterpret_cast<const ushort*>(arabic.c_str()), true), -1);
}

TEST(Numeric, LongNumbersStayExact) {
  // 45 digits, and 30 + 15 digits: held whole, never cut to a prefix.
  std::string a = "123456789012345678901234567890123456789012345";
  // The two numbers agree in their first 40 digits and differ from the 41st on, so a comparison
  // that stopped there would call them equal.
  std::string b = a.substr(0, 40) + "99999";
  tagNumericStruct na = Num(a.c_str()), nb = Num(b.c_str());
  EXPECT_EQ(na.precision, 45u);
  EXPECT_EQ(Fmt(na), a);
  EXPECT_LT(na.Compare(nb), 0);
  EXPECT_GT(nb.Compare(na), 0);
  std::string f = "123456789012345678901234567890.123456789012345";
  // Here the only difference is a 46th digit, the last decimal.
  tagNumericStruct nf = Num(f.c_str()), ng = Num((f + "1").c_str());
  EXPECT_EQ(nf.precision, 45u);
  EXPECT_EQ(nf.scale, 15);
  EXPECT_EQ(Fmt(nf), f);
  EXPECT_LT(nf.Compare(ng), 0);
  EXPECT_EQ(nf.Compare(Num((f + "000").c_str())), 0);
  std::string neg = "-" + a;
  EXPECT_EQ(Fmt(Num(neg.c_str())), neg);
  EXPECT_LT(Num(neg.c_str()).Compare(na), 0);
}

TEST(Numeric, CompareOrder) {
  const char* ascending[] = {"-100", "-1", "-0.5", "-0.05", "0", "0.05", "0.5", "1", "1.99", "2", "9.5", "10"};
  const size_t n = std::size(ascending);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      int r = Num(ascending[i]).Compare(Num(ascending[j]));
      // Just the sign of the result counts, so both sides are reduced to -1, 0 or 1. For i = 0 and
      // j = 4, "-100" against "0" must give -1.
      EXPECT_EQ(r < 0 ? -1 : r > 0 ? 1 : 0, i < j ? -1 : i > j ? 1 : 0) << ascending[i] << " vs " << ascending[j];
    }
  // Scale differences and negative zero.
  EXPECT_EQ(Num("1.50").Compare(Num("1.5")), 0);
  EXPECT_EQ(Num("-0").Compare(Num("0")), 0);
  EXPECT_EQ(Num("-0.000").Compare(Num("0.0")), 0);
  tagNumericStruct z;
  z.ToNumeric(0);
  EXPECT_EQ(z.Compare(Num("-0")), 0);
}

TEST(Numeric, FromIntegersAndFloats) {
  tagNumericStruct n;
  // Written as a subtraction because 2147483648 does not fit a 32-bit long. The lowest value has
  // no positive counterpart in its own type, yet its digits must show the full magnitude.
  n.ToNumeric(-2147483647L - 1);
  EXPECT_EQ(n.digits, "2147483648");
  EXPECT_EQ(n.sign, 0);
  EXPECT_EQ(n.precision, 10u);
  n.ToNumeric(INT64_MIN);
  EXPECT_EQ(n.digits, "9223372036854775808");
  n.ToNumeric(static_cast<unsigned long long>(UINT64_MAX));
  EXPECT_EQ(Fmt(n), "18446744073709551615");
  EXPECT_EQ(n.ToNumeric(2.5), 0);
  EXPECT_EQ(Fmt(n), "2.5");
  EXPECT_EQ(n.ToNumeric(100.0), 0);
  EXPECT_EQ(Fmt(n), "100");
  EXPECT_EQ(n.Compare(Num("100.000")), 0);
  // A double the renderer writes with an exponent is read whole.
  EXPECT_EQ(n.ToNumeric(1e20), 0);
  EXPECT_EQ(Fmt(n), "100000000000000000000");
  EXPECT_EQ(n.ToNumeric(-1.85e-7), 0);
  EXPECT_EQ(Fmt(n), "-.000000185");
  // Widened to double, 0.1f is about 0.10000000149, so getting .1 depends on digits chosen for
  // float precision.
  EXPECT_EQ(n.ToNumeric(0.1f), 0);
  EXPECT_EQ(Fmt(n), ".1");
}

TEST(IntervalField, LeadingFieldText) {
  tlytest::HubCapture log;
  // Nine digits are the limit: 123456789 passes and 1234567890 fails. After a failure sign and
  // value are 0, and "-0" gives sign 0 as well.
  struct {
    const char* text;
    int32_t rc;
    int16_t sign;
    uint32_t value;
    const char* reason;
  } cases[] = {
      {"123456789", 0, 0, 123456789, nullptr},
      {"1234567890", -1, 0, 0, "leading field precision exceeds max precision"},
      {"-12  ", 0, 1, 12, nullptr},
      {"  7", 0, 0, 7, nullptr},
      {"-0", 0, 0, 0, nullptr},
      {"12x", -1, 0, 0, "Failed to convert string to interval leading field '12x'"},
      {"-", -1, 0, 0, "Invalid negative number"},
      {"12 3", -1, 0, 0, "Invalid trailing characters"},
      {"", 0, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    tagIntervalLeadingField f;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(f.ToIntervalLeadingField<char>(c.text, 0), c.rc);
    EXPECT_EQ(f.sign, c.sign);
    EXPECT_EQ(f.value, c.value);
    if (c.reason) {
      EXPECT_TRUE(log.Has(c.reason));
    }
  }
  EXPECT_FALSE(log.Has("'12x'. "));  // no reason given for a plain bad character
  tagIntervalLeadingField q;
  // The flag 0x2 keeps the failure out of the log, so the count must not change.
  size_t before = log.Texts({"log"}).size();
  EXPECT_EQ(q.ToIntervalLeadingField<char>("zz", 0x2), -1);
  EXPECT_EQ(log.Texts({"log"}).size(), before);
}

TEST(IntervalField, LeadingFieldFromNumericAndCompare) {
  tlytest::HubCapture log;
  tagIntervalLeadingField f;
  EXPECT_EQ(f.ToIntervalLeadingField(Num("12.5")), -1);
  EXPECT_TRUE(log.Has("Failed to convert numeric 12.5 to interval leading field. Scale has significant digits"));
  EXPECT_EQ(f.ToIntervalLeadingField(Num("1234567890")), -1);
  EXPECT_TRUE(log.Has("Precision is more than 9 digits"));
  // "-12.0" passes where "12.5" fails, because parsing has already dropped the zero decimal and
  // left scale 0.
  EXPECT_EQ(f.ToIntervalLeadingField(Num("-12.0")), 0);
  EXPECT_EQ(f.sign, 1);
  EXPECT_EQ(f.value, 12u);
  EXPECT_EQ(f.ToIntervalLeadingField(Num("-0")), 0);
  EXPECT_EQ(f.sign, 0);

  EXPECT_EQ(tagIntervalLeadingField(1, 0).Compare(tagIntervalLeadingField(0, 0)), 0);  // -0 is 0
  EXPECT_EQ(tagIntervalLeadingField(1, 5).Compare(tagIntervalLeadingField(0, 1)), -1);
  EXPECT_EQ(tagIntervalLeadingField(1, 5).Compare(tagIntervalLeadingField(1, 3)), -1);
  EXPECT_EQ(tagIntervalLeadingField(0, 5).Compare(tagIntervalLeadingField(0, 3)), 1);
  EXPECT_EQ(tagIntervalLeadingField(-7).Compare(tagIntervalLeadingField(1, 7)), 0);
}

TEST(IntervalField, SecondsCompareAndText) {
  // The arguments are sign, whole seconds, fraction and number of fraction digits, so these are
  // 1.5, 1.50 and 1.49. The fractions must be brought to the same number of digits before
  // comparing, or 5 would rank below 49.
  tagIntervalSecondField a(0, 1, 5, 1), b(0, 1, 50, 2), c(0, 1, 49, 2);
  EXPECT_EQ(a.CompareNoSign(b), 0);
  EXPECT_EQ(a.CompareNoSign(c), 1);
  EXPECT_EQ(tagIntervalSecondField(1, 0, 0, 3).Compare(tagIntervalSecondField(0, 0, 0, 0)), 0);  // -0 is 0
  EXPECT_EQ(tagIntervalSecondField(1, 1, 0, 0).Compare(tagIntervalSecondField(0, 0, 5, 1)), -1);
  EXPECT_EQ(tagIntervalSecondField(1, 2, 0, 0).Compare(tagIntervalSecondField(1, 1, 0, 0)), -1);
  std::string s;
  // A fraction of 5 in three digits is .005, so the leading zeros come from the digit count. The
  // last argument decides whether the whole seconds are printed: 1 gives -12.005, 0 in the next
  // check just .50.
  EXPECT_STREQ(tagIntervalSecondField(1, 12, 5, 3).Format(s, 1), "-12.005");
  EXPECT_STREQ(tagIntervalSecondField(0, 12, 50, 2).Format(s, 0), ".50");
  EXPECT_DOUBLE_EQ(static_cast<double>(tagIntervalSecondField(1, 12, 5, 3)), -12.005);
  EXPECT_FLOAT_EQ(static_cast<float>(tagIntervalSecondField(0, 2, 25, 2)), 2.25f);
}
