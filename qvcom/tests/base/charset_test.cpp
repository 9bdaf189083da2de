/*
 * Pins down the edge results of the text helpers, for narrow and 16-bit characters, and of the
 * small helpers for comparing bound values, trimming and dates. The tests share no state and work
 * on literals and local buffers. Many cases come in pairs that differ in one flag, length or
 * character, so a failure points at the rule that changed.
 */
#include <gtest/gtest.h>

#include "qvcom/base/qvcharset.h"
#include "qvcom/base/qvdatetime.h"

using CSA = CharSet<char>;
using CSW = CharSet<ushort>;

TEST(CharSetTest, ComparisonsAndClasses) {
  EXPECT_EQ(CSA::_tcscmp_t("a", "b"), -1);
  EXPECT_EQ(CSA::_tcscmp_t("b", "a"), 1);
  // 0xE9 is negative where char is signed, so this result requires comparison by unsigned value,
  // with 0xE9 above 'z' (0x7A).
  EXPECT_EQ(CSA::_tcscmp_t("\xE9", "z"), 1);
  EXPECT_EQ(CSA::_tcscmp_t("ab", "ab"), 0);
  EXPECT_EQ(CSA::_tcsicmp_t("ABC", "abc"), 0);
  EXPECT_EQ(CSA::_tcsncmp_t("abcx", "abcy", 3), 0);
  const ushort a[] = {'a', 0}, e[] = {0xE9, 0};
  EXPECT_EQ(CSW::_tcscmp_t(a, e), -1);

  EXPECT_TRUE(CSA::IsUpperCase("ABC_12"));
  EXPECT_FALSE(CSA::IsUpperCase("ABc"));
  EXPECT_TRUE(CSA::IsLowerCase(""));
  EXPECT_TRUE(CSA::IsDigit("0123"));
  EXPECT_FALSE(CSA::IsDigit("12a"));
  EXPECT_TRUE(CSA::IsDigit(""));
  EXPECT_TRUE(CSA::IsCSym('_'));
  // Conversion stops at the first character that isn't a digit, and text without leading digits
  // gives 0.
  EXPECT_EQ(CSA::ToULong("42abc"), 42u);
  EXPECT_EQ(CSA::ToInt("abc"), 0);
  EXPECT_EQ(CSA::ToI64("-9000000000"), -9000000000LL);
  EXPECT_EQ(CSW::ToInt(a), 0);
  EXPECT_EQ(CSA::GetDecimalSeparator(), '.');
  EXPECT_EQ(CSW::GetLength(CSW::VERTICAL_TAB_JSON), CSW::GetVERTICAL_TAB_JSONLen());
  EXPECT_EQ(CSA::GetLength(CSA::AMPERSAND_XML), CSA::GetAMPERSAND_XMLLen());
  EXPECT_EQ(CSW::CLIPBOARD_FORMAT, 13u);
}

TEST(CharSetTest, GuidAndNumberCopy) {
  SQLGUID g{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  char buf[40];
  EXPECT_STREQ(CSA::ToString(g, buf, sizeof buf), "01234567-89ab-cdef-0123-456789abcdef");
  // The size includes the terminator: 9 leaves room for 8 characters.
  EXPECT_STREQ(CSA::ToString(g, buf, 9), "01234567");
  ushort wbuf[40];
  CSW::ToString(g, wbuf, 40);
  EXPECT_EQ(CSW::GetLength(wbuf), 36u);

  char dst[8] = "zzzzzzz";
  const ushort digits[] = {'1', '2', '3'};
  EXPECT_EQ(CSW::CopyNumberToChar(dst, digits, 0, sizeof dst), dst);
  EXPECT_STREQ(dst, "zzzzzzz");
  EXPECT_EQ(CSW::CopyNumberToChar(dst, digits, 3, sizeof dst), dst);
  // Only three characters are compared, since the test doesn't rely on a terminator after the
  // copied digits.
  EXPECT_EQ(std::string(dst, 3), "123");
  const ushort lone[] = {0xD800};
  // Half a surrogate pair has no narrow form, and the failure shows as null.
  EXPECT_EQ(CSW::CopyNumberToChar(dst, lone, 1, sizeof dst), nullptr);
}

TEST(SmallUtilities, EqualityOfBoundValues) {
  // The numbers are the two lengths, then the flags; -1 marks a null. Flag 0x1 ignores trailing
  // blanks and 0x2 lets an empty string equal a null.
  EXPECT_FALSE(IsEqual("abc", "abc  ", 3, 5, 0));
  EXPECT_TRUE(IsEqual("abc", "abc  ", 3, 5, 0x1));
  EXPECT_TRUE(IsEqual("", nullptr, 0, -1, 0x2));
  EXPECT_FALSE(IsEqual("", nullptr, 0, -1, 0));
  EXPECT_TRUE(IsEqual(nullptr, nullptr, -1, -1, 0));
  EXPECT_FALSE(IsEqual("abc", "abd", 3, 3, 0));
  EXPECT_FALSE(IsEqual("abc", "ABC", 3, 3, 0));

  EXPECT_FALSE(IsEqual(int16_t(-1), int16_t(5), 2, 2, 0x4));
  EXPECT_TRUE(IsEqual(int16_t(-1), int16_t(-7), 2, 2, 0x4));
  EXPECT_FALSE(IsEqual(int16_t(-1), int16_t(-7), 2, 2, 0));

  TIMESTAMP_STRUCT a{2024, 1, 2, 3, 4, 5, 6}, b = a;
  b.fraction = 7;
  EXPECT_FALSE(IsEqual(a, b, 16, 16, 0));
  // Two nulls are equal although the values differ; below, one null makes identical values
  // unequal.
  EXPECT_TRUE(IsEqual(a, b, -1, -1, 0));
  EXPECT_FALSE(IsEqual(a, a, -1, 16, 0));
  EXPECT_TRUE(IsEqual(a, a, 16, 16, 0));
}

TEST(SmallUtilities, TrimBlankNullAndTime) {
  char s1[] = "   ";
  EXPECT_STREQ(rtrim(s1), "");
  char s2[] = "  ab";
  EXPECT_STREQ(ltrim(s2), "ab");
  char d[8];
  EXPECT_STREQ(Str(d, "ab  xyz", 4, true), "ab");
  EXPECT_TRUE(IsBlank(""));
  EXPECT_FALSE(IsBlank("\t"));
  EXPECT_TRUE(IsBlank("  x", 2));

  TIMESTAMP_STRUCT ts{2024, 5, 6, 7, 8, 9, 10};
  SetFieldDataNull(ts);
  EXPECT_TRUE(IsEqual(ts, TIMESTAMP_STRUCT{1900, 1, 1, 0, 0, 0, 0}, 16, 16, 0));
  DATE_STRUCT dt{2024, 5, 6};
  SetFieldDataNull(dt);
  EXPECT_EQ(dt.year, 1900);

  time_t t = 0;
  EXPECT_EQ(TIMESTAMP_STRUCT_to_CTime(TIMESTAMP_STRUCT{1969, 12, 31, 23, 59, 59, 0}, t), QV_E_FAIL);
  // 2024 is a leap year, so February 30 is one day past the 29th. Months in tm count from 0, which
  // makes March 2.
  ASSERT_EQ(TIMESTAMP_STRUCT_to_CTime(TIMESTAMP_STRUCT{2024, 2, 30, 0, 0, 0, 0}, t), QV_S_OK);
  CQVDateTime dtm(t);
  EXPECT_EQ(dtm.GetTm().tm_mon, 2);  // normalised to March 1
  EXPECT_EQ(dtm.GetTm().tm_mday, 1);
  EXPECT_STRNE(dtm.GetText('x'), "");
  EXPECT_STRNE(CQVDateTime().GetText('c'), "");

  int calls = 0;
  {
    CQVScopeGuard g([&] { ++calls; });
  }
  EXPECT_EQ(calls, 1);
}
