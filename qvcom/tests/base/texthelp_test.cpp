/*
 * Checks helpers that fill or edit buffers owned by the caller: capitalising words, replacing
 * characters, storing text with an ODBC length indicator, cutting UTF-8 and formatting timestamps.
 * Most tests run a table of inputs through one function. The SetBuf test also watches the log, so
 * its HubCapture is created before the first call and warnings are counted as differences.
 */
#include "qvcom/base/qvtexthelp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testsupport/logcapture.h"

using tlytest::HubCapture;

namespace {

TEST(TextHelp, InitialCap) {
  struct Case {
    const char* in;
    // With 0 the first letter of each word is raised. With IC_LOWER it is lowered, but a word in
    // capitals such as SQL is kept; a lone X still becomes x.
    uint32_t flags;
    const char* out;
  } cases[] = {
      {"hello big world", 0, "Hello Big World"},
      {"Hello SQL World", IC_LOWER, "hello SQL world"},
      {"Table", IC_LOWER, "table"},
      {"a\tb c", 0, "A\tb C"},
      {"  two  blanks", 0, "  Two  Blanks"},
      {"", 0, ""},
      {"X", IC_LOWER, "x"},
  };
  for (const auto& c : cases) {
    // InitialCap edits in place, so each literal is first copied to writable memory; a case must
    // fit in 64 bytes with its terminator.
    char buf[64];
    std::strcpy(buf, c.in);
    EXPECT_STREQ(InitialCap(buf, c.flags), c.out) << c.in;
  }
  EXPECT_EQ(InitialCap(nullptr, 0), nullptr);
}

TEST(TextHelp, WhiteSpaceAndFileNames) {
  EXPECT_FALSE(IsWhiteSpace(""));
  EXPECT_FALSE(IsWhiteSpace(nullptr));
  EXPECT_TRUE(IsWhiteSpace(" \t \r\n\v\f"));
  EXPECT_FALSE(IsWhiteSpace(" x "));
  std::string s = "a/b:c\\d*e?f\"g<h>i|j";
  EXPECT_EQ(ReplaceInvalidCharacters(s, '_'), "a_b_c_d_e_f_g_h_i_j");
  char buf[] = "a/b:c";
  EXPECT_STREQ(ReplaceInvalidCharacters(buf, '_'), "a_b_c");
}

TEST(TextHelp, SetBufTable) {
  HubCapture cap;
  // Empty text, a null pointer and the length -1 (SQL_NULL_DATA) are all stored as NULL: an empty
  // string with the indicator SQL_NULL_DATA. SQL_NTS means the text is measured up to its
  // terminator.
  struct Case {
    const char* text;
    SQLLEN len;
    size_t size;
    const char* out;
    // The indicator gives the bytes stored, not the full length: "abcdef" in a buffer of 4 yields
    // "abc" and 3, plus a warning.
    SQLLEN ind;
    bool warned;
  } cases[] = {
      {"", 0, 8, "", SQL_NULL_DATA, false},
      {nullptr, 3, 8, "", SQL_NULL_DATA, false},
      {"abc", -1, 8, "", SQL_NULL_DATA, false},
      {"abc", 3, 8, "abc", 3, false},
      {"abc", 3, 4, "abc", 3, false},
      {"abcdef", 6, 4, "abc", 3, true},
      {"abcdef", SQL_NTS, 8, "abcdef", 6, false},
      // Truncation never splits a UTF-8 sequence: the en dash (3 bytes) is dropped whole.
      {"ab\xE2\x80\x93x", 6, 5, "ab", 2, true},
      {"ab\xE2\x80\x93x", 6, 6, "ab\xE2\x80\x93", 5, true},
      {"\xC3\xA9\xC3\xA9", 4, 4, "\xC3\xA9", 2, true},
      {"\xF0\x9F\x98\x80z", 5, 4, "", 0, true},
  };
  for (const auto& c : cases) {
    size_t before = cap->Count(LOGTYPE::WARNING);
    char buf[16];
    // The filler makes a missing terminator visible, which a zeroed buffer would hide.
    std::memset(buf, 'Z', sizeof buf);
    SQLLEN ind = 99;
    SetBuf(buf, c.size, &ind, c.text, c.len);
    EXPECT_STREQ(buf, c.out) << (c.text ? c.text : "(null)") << " size " << c.size;
    EXPECT_EQ(ind, c.ind) << (c.text ? c.text : "(null)");
    EXPECT_EQ(cap->Count(LOGTYPE::WARNING) - before, c.warned ? 1u : 0u);
  }
  auto items = cap->Items();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().text, "String truncated");
  EXPECT_EQ(items.back().caption, "String Truncation");
  EXPECT_EQ(items.back().routine, "SetBuf");

  char buf[4] = "xyz";
  SQLLEN ind = 5;
  // With size 0 there is no room even for a terminator, so neither the buffer nor the indicator is
  // touched.
  SetBuf(buf, 0, &ind, "abc", 3);
  EXPECT_STREQ(buf, "xyz");
  EXPECT_EQ(ind, 5);
  SetBuf(buf, sizeof buf, &ind, "");
  EXPECT_EQ(ind, SQL_NULL_DATA);
  SetBuf(buf, sizeof buf, &ind, "ok");
  EXPECT_EQ(ind, 2);
  SetBufNull(buf, sizeof buf, &ind);
  EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_STREQ(buf, "");
}

TEST(TextHelp, Utf8Prefix) {
  EXPECT_EQ(Utf8PrefixLength("abc", 2), 2u);
  // A limit of 3 falls inside the dash, which occupies bytes 1 to 3, so the cut moves back to 1; a
  // limit of 4 takes it whole.
  EXPECT_EQ(Utf8PrefixLength("a\xE2\x80\x93", 3), 1u);
  EXPECT_EQ(Utf8PrefixLength("a\xE2\x80\x93", 4), 4u);
  EXPECT_EQ(Utf8PrefixLength("\x80\x80", 2), 2u);  // not UTF-8: cut as bytes
}

TEST(TextHelp, Timestamps) {
  SQL_TIMESTAMP_STRUCT ts;
  std::string s;
  // The fraction is in nanoseconds. Trailing zeros are dropped and leading ones kept: 500000000
  // prints as .5, 5000000 as .005, and 0 prints no point at all.
  SetBuf(ts, 2024, 2, 29, 13, 5, 9, 500000000);
  EXPECT_EQ(GetTextSQL_C_TYPE_TIMESTAMP(ts, s), "2024-02-29 13:05:09.5");
  ts.fraction = 5000000;
  EXPECT_EQ(GetTextSQL_C_TYPE_TIMESTAMP(ts, s), "2024-02-29 13:05:09.005");
  ts.fraction = 0;
  EXPECT_EQ(GetTextSQL_C_TYPE_TIMESTAMP(ts, s), "2024-02-29 13:05:09");
  ts.fraction = 1;
  EXPECT_EQ(GetTextSQL_C_TYPE_TIMESTAMP(ts, s), "2024-02-29 13:05:09.000000001");

  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The time_t is broken down in local time, and as it holds whole seconds the fraction must be
  // set to 0.
  SetBuf(ts, t);
  EXPECT_EQ(ts.year, tm.tm_year + 1900);
  EXPECT_EQ(ts.second, tm.tm_sec);
  EXPECT_EQ(ts.fraction, 0u);
}

TEST(TextHelp, PartFilters) {
  // The second value passes when all its bits lie within the first: 0x03 fits in 0x0F, but 0x13
  // has the extra bit 0x10. Zero has no bits to test, so only the AllowZero form accepts it.
  EXPECT_TRUE(IsPartFilter(uint32_t(0x0F), uint32_t(0x03)));
  EXPECT_FALSE(IsPartFilter(uint32_t(0x0F), uint32_t(0x13)));
  EXPECT_FALSE(IsPartFilter(uint32_t(0x0F), uint32_t(0)));
  EXPECT_TRUE(IsPartFilterAllowZero(uint32_t(0x0F), uint32_t(0)));
  EXPECT_TRUE(IsPartFilter(uint16_t(0x8001), uint16_t(0x8000)));
  EXPECT_FALSE(IsPartFilterAllowZero(uint16_t(0x0F), uint16_t(0x10)));
}

}  // namespace
