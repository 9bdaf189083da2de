/*
 * Checks the conversions between UTF-8, UTF-16 and SQLWCHAR buffers, first with valid text in both
 * directions and then with malformed input.
 */
#include "testsupport/utf.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The texts are string objects, not pointers, so the embedded NUL case keeps all three of its
// characters.
struct UtfCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf, ConvertsBothWays) {
  const UtfCase cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE6\x97\xA5", u"\u65E5"},
      {"four-byte", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const UtfCase& c : cases) {
    EXPECT_EQ(tlytest::Utf8ToUtf16(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(tlytest::Utf16ToUtf8(c.utf16), c.utf8) << c.name;
    std::vector<SQLWCHAR> w = tlytest::ToSqlW(c.utf8);
    // ToSqlW adds a terminating zero: the four-byte case is two UTF-16 units and so three
    // elements. The length passed back to FromSqlW leaves that zero out.
    ASSERT_EQ(w.size(), c.utf16.size() + 1) << c.name;
    EXPECT_EQ(w.back(), 0) << c.name;
    EXPECT_EQ(tlytest::FromSqlW(w.data(), w.size() - 1), c.utf8) << c.name;
  }
}

// A malformed sequence gives one U+FFFD as a whole, not one per byte: the four bytes beyond
// U+10FFFF become a single character. Valid neighbours such as "a" and "b" are kept.
TEST(Utf, MalformedInputBecomesReplacementCharacter) {
  const UtfCase cases[] = {
      {"stray continuation byte", "a\x80" "b", u"a\uFFFDb"},
      {"truncated sequence at end", "a\xE6\x97", u"a\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
  };
  for (const UtfCase& c : cases) EXPECT_EQ(tlytest::Utf8ToUtf16(c.utf8), c.utf16) << c.name;

  EXPECT_EQ(tlytest::Utf16ToUtf8(std::u16string(1, 0xD83D)), "\xEF\xBF\xBD") << "lone high surrogate";
  EXPECT_EQ(tlytest::Utf16ToUtf8(std::u16string(1, 0xDE00) + u"x"), "\xEF\xBF\xBDx") << "lone low surrogate";
}

}  // namespace
