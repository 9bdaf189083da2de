#include "tlymcmp/compare/cmpnumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "qvcom/values/qvnumeric.h"
#include "testsupport/servers.h"
#include "testsupport/utf.h"
#include "tlymcmp/compare/cmpconvert.h"
#include "testsupport/logcapture.h"
#include "tlymcmp/tests/compare/cmpcall.h"

using namespace cmptest;

namespace {

TEST(CmpNumber, IntegersCompareAsMathematicalIntegers) {
  const uint64_t u5 = 5, umax = std::numeric_limits<uint64_t>::max();
  const int64_t sm1 = -1, smin = std::numeric_limits<int64_t>::min();
  const int32_t m1 = -1;
  const uint8_t bit = 1;
  const int8_t s8 = -128;
  EXPECT_EQ(Call(CmpInteger<uint64_t, int64_t>, &u5, &sm1).result, 1);
  EXPECT_EQ(Call(CmpInteger<uint64_t, int32_t>, &u5, &m1).result, 1);
  EXPECT_EQ(Call(CmpInteger<int64_t, uint64_t>, &smin, &umax).result, -1);
  EXPECT_EQ(Call(CmpInteger<uint64_t, uint64_t>, &umax, &umax).result, 0);
  EXPECT_EQ(Call(CmpInteger<uint8_t, int8_t>, &bit, &s8).result, 1);
  EXPECT_EQ(Call(CmpInteger<int8_t, int64_t>, &s8, &smin).result, 1);
}

TEST(CmpNumber, RealsWithoutToleranceAndNaNAfterEveryNumber) {
  const float f01 = 0.1f;
  const double d01 = 0.1, pz = 0.0, nz = -0.0, nan = std::nan(""), inf = INFINITY;
  const float fnan = std::nanf("");
  EXPECT_NE(Call(CmpReal<float, double, double>, &f01, &d01).result, 0);
  EXPECT_EQ(Call(CmpReal<double, double, double>, &pz, &nz).result, 0);
  // A NaN is one value, after every number, whichever side it is on: the
  // order stays an order, so sorting and merging agree.
  EXPECT_EQ(Call(CmpReal<double, double, double>, &nan, &nan).result, 0);
  EXPECT_EQ(Call(CmpReal<double, double, double>, &nan, &inf).result, 1);
  EXPECT_EQ(Call(CmpReal<double, double, double>, &inf, &nan).result, -1);
  EXPECT_EQ(Call(CmpReal<float, double, double>, &fnan, &d01).result, 1);
  EXPECT_EQ(Call(CmpReal<double, float, double>, &d01, &fnan).result, -1);
  const int32_t seven = 7;
  const float f7 = 7.0f;
  EXPECT_EQ(Call(CmpReal<float, int32_t, float>, &f7, &seven).result, 0);
}

// The shortcut for plain decimal texts decides exactly as the decimal
// values would, on every text it takes; the others it leaves to them.
TEST(CmpNumber, PlainDecimalShortcutAgreesWithDecimalValues) {
  tlytest::HubSilence quiet;  // drops what the readers report on the texts they refuse
  const char alphabet[] = {'-', '0', '0', '1', '9', '.', ' ', 'x'};
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  std::vector<std::string> texts = {"0", "-0", "-0.000", ".5", "5.", "-.5", "007", "7.0100", "-", ".", "", "1e5"};
  const char digits[] = {'0', '0', '1', '5', '9'};
  for (int i = 0; i < 3000; ++i) {
    std::string t;
    if (i % 3 == 0) {  // any characters
      const unsigned len = next() % 8;
      for (unsigned k = 0; k < len; ++k) t += alphabet[(next() >> 8) % sizeof alphabet];
    } else {  // numbers with leading and trailing zeros
      if (next() % 3 == 0) t += '-';
      for (unsigned k = next() % 4; k; --k) t += digits[(next() >> 8) % sizeof digits];
      if (next() % 2) t += '.';
      for (unsigned k = next() % 4; k; --k) t += digits[(next() >> 8) % sizeof digits];
    }
    texts.push_back(t);
  }
  int taken = 0;
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    for (size_t j : {i + 1, (i * 7) % texts.size(), size_t{0}}) {
      const std::string &a = texts[i], &b = texts[j];
      int fast = 5;
      if (!CompareDecimalText(a.c_str(), b.c_str(), fast)) continue;
      ++taken;
      tagNumericStruct x, y;
      ASSERT_EQ(x.ToNumeric(a.c_str(), true), 0) << a;
      ASSERT_EQ(y.ToNumeric(b.c_str(), true), 0) << b;
      EXPECT_EQ(fast, Sign(x.Compare(y))) << "'" << a << "' vs '" << b << "'";
    }
  }
  EXPECT_GT(taken, 500);
}

TEST(CmpNumber, DecimalsCompareExactly) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case kCases[] = {{"1.50", "1.5", 0},   {"-1.5", "1.5", -1},  {"-2", "-10", 1},
                         {"0.05", "0.5", -1},  {"100", "99.999", 1}, {"12345678901234567890123456789", "12345678901234567890123456788", 1},
                         {"-0", "0", 0},       {" 3 ", "3.000", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const Outcome o = Call(CmpSQL_NUMERIC, c.a, c.b);
    EXPECT_EQ(Sign(o.result), c.expected);
    EXPECT_FALSE(o.error);
  }
}

// A text that is no number marks the error and is never equal to a number;
// it sorts before every number, as the text side's own sort puts it.
TEST(CmpNumber, TextThatIsNoNumberIsMarkedAndNeverEqual) {
  tlytest::HubCapture cap;
  const int32_t zero = 0;
  const double dzero = 0.0;
  const uint8_t bit = 0;
  const float fzero = 0.0f;
  struct Case {
    PFCMP f;
    const void* number;
    const char* text;
    int expected;
  };
  const Case kCases[] = {
      {CmpNumberText<int32_t, char>, &zero, "abc",  1},
      {CmpNumberText<int32_t, char>, &zero, "0abc",  1},
      {CmpNumberText<int32_t, char>, &zero, "",  1},
      {CmpNumberText<int32_t, char>, &zero, "0';--",  1},
      {CmpSQL_DOUBLE_VARCHAR, &dzero, "abc",  1},
      {CmpSQL_DOUBLE_VARCHAR, &dzero, "0 0",  1},
      {CmpSQL_BIT_NUMERIC, &bit, "x",  1},
      {CmpSQL_FLOAT_NUMERIC, &fzero, "x",  1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Call(c.f, c.number, c.text, 4, Bytes(c.text));
    EXPECT_EQ(o.result, c.expected);
    EXPECT_TRUE(o.error);
  }
  // The decimal reader said why.
  EXPECT_EQ(cap.Texts({"log", "msg", "diag"}).front(), "Failed to convert string to number: abc");
  const Outcome both = Call(CmpSQL_NUMERIC, "x", "y");
  EXPECT_EQ(both.result, -1);
  EXPECT_TRUE(both.error);
  EXPECT_EQ(Call(CmpSQL_NUMERIC, "1", "y").result, 1);
  EXPECT_EQ(Call(CmpSQL_NUMERIC, "y", "1").result, -1);
  EXPECT_EQ(Call(CmpSQL_VARCHAR_NUMERIC, "abc", "1").result, -1);
  const Outcome right = Call(CmpSQL_VARCHAR_NUMERIC, "1", "abc");
  EXPECT_EQ(right.result, 1);
  EXPECT_TRUE(right.error);
}

TEST(CmpNumber, NumbersAgainstText) {
  struct Case {
    PFCMP f;
    const void* number;
    const char* text;
    int expected;
  };
  const float f01 = 0.1f, fnan = std::nanf("");
  const int64_t big = std::numeric_limits<int64_t>::min();
  const uint64_t ubig = std::numeric_limits<uint64_t>::max();
  const uint8_t bit = 1;
  const double d = 2.5;
  const int16_t s = -3;
  const Case kCases[] = {
      {CmpNumberText<float, char>, &f01, "0.1", 0},  // seven significant digits
      {CmpNumberText<float, char>, &f01, "0.10000001", -1},
      {CmpNumberText<float, char>, &fnan, "99999999999999999999", 1},
      {CmpNumberText<int64_t, char>, &big, "-9223372036854775808", 0},
      {CmpNumberText<int64_t, char>, &big, "-9223372036854775809", 1},
      {CmpNumberText<uint64_t, char>, &ubig, "18446744073709551615.0", 0},
      {CmpNumberText<uint8_t, char>, &bit, "1.00", 0},
      {CmpNumberText<int16_t, char>, &s, "-3.5", 1},
      {CmpSQL_DOUBLE_VARCHAR, &d, " 2.5 ", 0},
      {CmpSQL_DOUBLE_VARCHAR, &d, "+2.5e0", 0},
      {CmpSQL_DOUBLE_VARCHAR, &d, "2.50001", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Call(c.f, c.number, c.text, 8, Bytes(c.text));
    EXPECT_EQ(Sign(o.result), c.expected);
    EXPECT_FALSE(o.error);
  }
  const std::u16string w = u"-3";
  EXPECT_EQ(Call(CmpNumberText<int16_t, ushort>, &s, w.c_str(), 2, 4).result, 0);
  EXPECT_EQ(Call(CmpSQL_DOUBLE_WVARCHAR, &d, u"2.5", 8, 6).result, 0);
}

// A user's decimal comma (a toolkit may set the whole locale) changes no
// comparison of a floating value against text.
TEST(CmpNumber, FloatAgainstTextUnderADecimalCommaLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    if (tlytest::IsCI()) FAIL() << "locale de_DE.UTF-8 missing (scripts/install-deps.sh makes it)";
    GTEST_SKIP() << "locale de_DE.UTF-8 missing (scripts/install-deps.sh makes it)";
  }
  const float f = 12.5f, g = 1.25e-7f;
  const Outcome a = Call(CmpNumberText<float, char>, &f, "12.5", 4, Bytes("12.5"));
  const Outcome b = Call(CmpNumberText<float, char>, &g, "0.000000125", 4, Bytes("0.000000125"));
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(a.result, 0);
  EXPECT_EQ(b.result, 0);
  EXPECT_FALSE(a.error || b.error);
}

// Two texts ordered as numbers of the paired column's type.
// Large and small single-precision values have no plain decimal text at
// seven significant digits in exponent-free form of the C library; they are
// still compared by their value.
TEST(CmpNumber, LargeAndSmallRealsAgainstText) {
  tlytest::HubCapture cap;
  struct Case {
    float v;
    const char* text;
    int expected;
  };
  const Case kCases[] = {
      {1e20f, "100000000000000000000", 0},
      {1e20f, "100000000000000000001", -1},
      {-1e20f, "-100000000000000000000", 0},
      {1e-7f, "0.0000001", 0},
      {1.5e-7f, "0.00000015", 0},
      {-2.5e-9f, "0", -1},
      {3.4028235e38f, "340282300000000000000000000000000000000", 0},  // seven significant digits
      {1234567.0f, "1234567", 0},
      {0.0f, "0", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Call(CmpNumberText<float, char>, &c.v, c.text, 4, Bytes(c.text));
    EXPECT_EQ(Sign(o.result), c.expected);
    EXPECT_FALSE(o.error);
    EXPECT_EQ(Sign(Call(CmpSQL_FLOAT_NUMERIC, &c.v, c.text, 4, Bytes(c.text)).result), c.expected);
  }
  EXPECT_TRUE(cap.Texts({"log", "msg", "diag"}).empty());
}

TEST(CmpConvert, TextsOrderedAsNumbers) {
  tlytest::HubCapture cap;
  struct Case {
    PFCMP f;
    const char* a;
    const char* b;
    int expected;
    bool error;
  };
  // Texts paired with integers and reals order as decimals, the way the
  // join reads them: fractions, exponents and numbers beyond the integer's
  // range included.
  const Case kCases[] = {
      {CmpSQL_VARCHAR_AS_NUMERIC, "12", "9", 1, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, " -12 ", "9", -1, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "2147483648", "2147483647", 1, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "1.5", "1", 1, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "1.5", "2", -1, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "-1.85e+15", "-1850000000000000", 0, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "+5", "5", 0, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "18446744073709551616", "1", 1, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "abc", "0", -1, true},
      {CmpSQL_VARCHAR_AS_NUMERIC, "0", "abc", 1, true},
      {CmpSQL_VARCHAR_AS_NUMERIC, "abc", "abd", -1, true},
      {CmpSQL_VARCHAR_AS_NUMERIC, "10.5", "9.75", 1, false},
      {CmpSQL_VARCHAR_AS_NUMERIC, "1.50", "1.5", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    Outcome o = Call(c.f, c.a, c.b);
    EXPECT_EQ(Sign(o.result), c.expected);
    EXPECT_EQ(o.error, c.error);
  }
  const Outcome w = CallW(CmpSQL_WVARCHAR_AS_NUMERIC, u"12", u"9");
  EXPECT_EQ(w.result, 1);
  const Outcome wbad = CallW(CmpSQL_WVARCHAR_AS_NUMERIC, u"1\u0661", u"9");  // a digit of another script
  EXPECT_EQ(wbad.result, -1);
  EXPECT_TRUE(wbad.error);
}

// Texts ordered as the integers the runtime library reads from them: a text
// that is no number is 0, a fraction ends at its point, and a number at or
// beyond the bound of the type is no value (no value sorts first; two are
// compared as texts).
TEST(CmpConvert, TextsOrderedAsIntegersOfEachWidthAndSign) {
  struct Case {
    PFCMP f;
    const char* a;
    const char* b;
    int expected;
    bool error;
  };
  const Case kCases[] = {
      {CmpSQL_VARCHAR_AS_SLONG, "12", "9", 1, false},
      {CmpSQL_VARCHAR_AS_SLONG, "abc", "0", 0, false},
      {CmpSQL_VARCHAR_AS_SLONG, " -12", "9", -1, false},
      {CmpSQL_VARCHAR_AS_SLONG, "1.9", "1", 0, false},
      {CmpSQL_VARCHAR_AS_SLONG, "2147483646", "-2147483647", 1, false},
      {CmpSQL_VARCHAR_AS_SLONG, "2147483647", "1", -1, true},
      {CmpSQL_VARCHAR_AS_SLONG, "1", "-9999999999", 1, true},
      {CmpSQL_VARCHAR_AS_SLONG, "3000000000", "2147483647", 1, true},
      {CmpSQL_VARCHAR_AS_ULONG, "4294967294", "1", 1, false},
      {CmpSQL_VARCHAR_AS_ULONG, "4294967295", "1", -1, true},
      {CmpSQL_VARCHAR_AS_ULONG, "1", "-1", 1, true},
      {CmpSQL_VARCHAR_AS_ULONG, "x", "0", 0, false},
      {CmpSQL_VARCHAR_AS_SBIGINT, "2147483648", "2147483647", 1, false},
      {CmpSQL_VARCHAR_AS_SBIGINT, "-9223372036854775807", "0", -1, false},
      {CmpSQL_VARCHAR_AS_SBIGINT, "9223372036854775807", "0", -1, true},
      {CmpSQL_VARCHAR_AS_SBIGINT, "99999999999999999999", "0", -1, true},
      {CmpSQL_VARCHAR_AS_UBIGINT, "18446744073709551614", "9223372036854775808", 1, false},
      {CmpSQL_VARCHAR_AS_UBIGINT, "18446744073709551615", "0", -1, true},
      {CmpSQL_VARCHAR_AS_UBIGINT, "-5", "7", -1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const Outcome o = Call(c.f, c.a, c.b);
    EXPECT_EQ(Sign(o.result), c.expected);
    EXPECT_EQ(o.error, c.error);
  }
  // Wide texts read their ASCII characters; another character ends the number.
  const struct {
    PFCMP f;
    const char16_t* a;
    const char16_t* b;
    int expected;
  } kWide[] = {
      {CmpSQL_WVARCHAR_AS_SLONG, u"12", u"9", 1},
      {CmpSQL_WVARCHAR_AS_ULONG, u"12", u"9", 1},
      {CmpSQL_WVARCHAR_AS_SBIGINT, u"-3", u"2", -1},
      {CmpSQL_WVARCHAR_AS_UBIGINT, u"3\u0661", u"3", 0},
  };
  for (const auto& w : kWide) EXPECT_EQ(Sign(CallW(w.f, w.a, w.b).result), w.expected);
}

}  // namespace
