// The one UTF-8 / UTF-16 codec of the library: strict and lenient
// conversions and the single-character decoder, over well-formed text and the
// malformed forms that reach it from drivers and files.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "qvcom/base/qvutf.h"

namespace {

// The bytes are a std::string and not a C string so that a case can contain NUL, as "a\0b" with
// length 3 does.
struct Utf8Case {
  const char* what;
  std::string bytes;
  bool valid;
  std::u16string lenient;  // what the lenient conversion gives
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

// Sends each case through the strict conversion, the lenient conversion and the single-character
// decoder, which have to agree on what is well formed.
TEST_P(Utf8Decode, StrictRefusesWhatLenientReplaces) {
  const Utf8Case& c = GetParam();
  // The strict conversion appends to its output, so success must give "keep" followed by the
  // converted text.
  std::u16string strict = u"keep";
  // Cleared for each case so that an EILSEQ left by an earlier refusal cannot satisfy the check
  // below.
  errno = 0;
  const bool ok = qvutf::Utf8ToUtf16(c.bytes.data(), c.bytes.size(), strict);
  EXPECT_EQ(ok, c.valid) << c.what;
  if (ok) {
    EXPECT_EQ(strict, u"keep" + c.lenient) << c.what;
  } else {
    EXPECT_EQ(errno, EILSEQ) << c.what;
  }
  EXPECT_EQ(qvutf::Utf8ToUtf16Lenient(c.bytes.data(), c.bytes.size()), c.lenient) << c.what;

  // Character by character the decoder accepts exactly the same text.
  bool allWellFormed = true;
  for (size_t i = 0; i < c.bytes.size();) {
    // A marker value: a refused sequence returns length 0 and must leave it as it is.
    char32_t cp = U'?';
    const size_t n = qvutf::DecodeUtf8(c.bytes.data() + i, c.bytes.size() - i, cp);
    EXPECT_EQ(n, qvutf::ValidUtf8SeqLen(c.bytes.data() + i, c.bytes.size() - i));
    if (!n) {
      EXPECT_EQ(cp, U'?') << c.what << ": a refused character leaves the output alone";
      allWellFormed = false;
      // A refusal moves on by one byte only, which keeps the loop from standing still and lets
      // decoding resume at the next lead byte.
      ++i;
      continue;
    }
    // Encoding the character again must give the very bytes it came from, so a decoder that
    // accepted an overlong form would fail here.
    std::string again;
    qvutf::AppendUtf8(cp, again);
    EXPECT_EQ(again, c.bytes.substr(i, n)) << c.what;
    i += n;
  }
  EXPECT_EQ(allWellFormed, c.valid) << c.what;
}

// The lenient conversion writes one U+FFFD for each refused byte, not one per broken sequence: F4
// 90 80 80 gives four, and "ab" followed by E2 82 gives two.
const std::u16string kBad(1, u'\xFFFD');

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(
        Utf8Case{"empty", "", true, u""},
        Utf8Case{"ascii with NUL", std::string("a\0b", 3), true, std::u16string(u"a\0b", 3)},
        Utf8Case{"two bytes", "\xC3\xA4", true, u"\u00E4"},
        Utf8Case{"three bytes", "\xE2\x82\xAC", true, u"\u20AC"},
        Utf8Case{"four bytes, a surrogate pair", "\xF0\x9F\x98\x80", true, u"\U0001F600"},
        Utf8Case{"highest code point", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},
        Utf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", false, kBad + kBad + kBad + kBad},
        Utf8Case{"overlong slash", "\xC0\xAF", false, kBad + kBad},
        Utf8Case{"overlong three-byte NUL", "\xE0\x80\x80", false, kBad + kBad + kBad},
        Utf8Case{"encoded surrogate", "\xED\xA0\x80", false, kBad + kBad + kBad},
        Utf8Case{"lone continuation", "a\x80z", false, u"a" + kBad + u"z"},
        Utf8Case{"cut at the end", "ab\xE2\x82", false, u"ab" + kBad + kBad},
        Utf8Case{"lead byte then ascii", "\xC3" "a", false, kBad + u"a"},
        Utf8Case{"byte never in UTF-8", "\xFF\xFE", false, kBad + kBad},
        Utf8Case{"Latin-1 text", "caf\xE9", false, u"caf" + kBad}));

TEST(Utf16Encode, SurrogatesPairOrAreRefused) {
  struct Case {
    const char* what;
    std::u16string units;
    bool valid;
    std::string lenient;
  } cases[] = {
      {"pair", u"\U0001F600", true, "\xF0\x9F\x98\x80"},
      {"BMP text", u"a\u00E4\u20AC", true, "a\xC3\xA4\xE2\x82\xAC"},
      {"high alone at the end", std::u16string(u"a") + char16_t(0xD83D), false, "a\xEF\xBF\xBD"},
      {"low alone", std::u16string(1, char16_t(0xDE00)) + u"b", false, "\xEF\xBF\xBD" "b"},
      {"swapped pair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, false,
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  // A surrogate without its partner becomes one U+FFFD (EF BF BD). The swapped pair gives two,
  // since a low unit cannot start a pair and the high one then has nothing after it.
  for (const Case& c : cases) {
    const auto* in = reinterpret_cast<const uint16_t*>(c.units.data());
    // As in the other direction, the strict conversion appends, so the x must survive in front of
    // the result.
    std::string strict = "x";
    errno = 0;
    const bool ok = qvutf::Utf16ToUtf8(in, c.units.size(), strict);
    EXPECT_EQ(ok, c.valid) << c.what;
    if (ok) EXPECT_EQ(strict, "x" + c.lenient) << c.what;
    else EXPECT_EQ(errno, EILSEQ) << c.what;
    EXPECT_EQ(qvutf::Utf16ToUtf8Lenient(in, c.units.size()), c.lenient) << c.what;
  }
}

}  // namespace
