/*
 * Exercises GETTEXT, which renders a column value as text in a bounded buffer, across its flags,
 * NULL state, growth, truncation, comparison and writers. A test passes a value in through SetBuf
 * or a GetTextSQL_C_ call, then reads back the text, the required length and the truncation state.
 * The required length keeps the full need even when the text is cut, and growth works from it. The
 * writers come last, since they work on what was rendered before.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qvcom/values/qvgettext.h"
#include "qvcom/base/qvencoding.h"
#include "testsupport/logcapture.h"

namespace {
const tagBoundColAttr kCol{};

// Puts the renderer back to NULL and gives it the new length first, because tests reuse one
// renderer for several values. The result is built from a C string and so ends at the first zero
// character; a test with an embedded zero has to look at the renderer itself.
std::string Render(GETTEXT& gt, const std::string& text) {
  gt.ResetToNull();
  gt.SetIND(static_cast<SQLLEN>(text.size()));
  gt.GetTextSQL_C_CHAR(text.data(), static_cast<SQLLEN>(text.size()), kCol, nullptr);
  return std::string(gt.GetBuf());
}
}  // namespace

TEST(GetTextOptions, CaseFlagsExcludeEachOther) {
  // Given together, the two case flags cancel out. The setters behave differently: the last one
  // turned on wins and clears the other.
  GETTEXT both(64, GETTEXT::MAKE_LOWER_CASE | GETTEXT::MAKE_UPPER_CASE);
  EXPECT_FALSE(both.IsMakeLowerCase());
  EXPECT_FALSE(both.IsMakeUpperCase());
  both.SetMakeLowerCase(true);
  EXPECT_TRUE(both.IsMakeLowerCase());
  both.SetMakeUpperCase(true);
  EXPECT_TRUE(both.IsMakeUpperCase());
  EXPECT_FALSE(both.IsMakeLowerCase());
  both.SetMakeLowerCase(true);
  EXPECT_FALSE(both.IsMakeUpperCase());
}

TEST(GetTextOptions, ValueMapImageNeedsValueMap) {
  // The image flag holds only together with the value map flag; given alone it reads back as
  // unset.
  GETTEXT alone(64, GETTEXT::USE_VALUE_MAP_IMAGE);
  EXPECT_FALSE(alone.IsUseValueMapImage());
  EXPECT_FALSE(alone.IsUseValueMap());
  GETTEXT both(64, 0x1200);
  EXPECT_TRUE(both.IsUseValueMapImage());
  EXPECT_TRUE(both.IsUseValueMap());
  EXPECT_EQ(both.GetFlags() & 0x1200u, 0x1200u);
  GETTEXT none(64, 0);
  none.SetRTrimSpace(true);
  none.SetZeroIsNull(true);
  EXPECT_EQ(none.GetFlags(), uint32_t(GETTEXT::RTRIM_SPACE | GETTEXT::ZERO_IS_NULL));
}

TEST(GetTextState, NewRendererIsNull) {
  GETTEXT gt;
  EXPECT_TRUE(gt.IsNULL());
  EXPECT_TRUE(gt.IsEmpty());
  // -1 is SQL_NULL_DATA, the ODBC indicator for NULL.
  EXPECT_EQ(gt.GetIND(), -1);
  EXPECT_FALSE(gt.IsImage());
  size_t len = 0;
  EXPECT_STREQ(gt.GetTruncMarker<char>(len), "<more>");
  EXPECT_EQ(len, 6u);
  EXPECT_EQ(gt.GetBufSize(), 2048u);
}

TEST(GetTextState, SetBufTextAndNull) {
  GETTEXT gt(64, 0);
  // -3 is SQL_NTS, so the text is measured up to its terminator. The indicator still reads -1
  // afterwards although the value is not NULL: ask IsNULL, not the indicator.
  gt.SetBuf("abc", -3);
  EXPECT_STREQ(gt.GetBuf(), "abc");
  EXPECT_FALSE(gt.IsNULL());
  EXPECT_EQ(gt.GetIND(), -1);
  gt.SetBuf("abc", -1);
  EXPECT_TRUE(gt.IsNULL());
  EXPECT_STREQ(gt.GetBuf(), "");
  // Empty and NULL share the same buffer content and differ in state: empty has indicator 0.
  gt.SetEmpty();
  EXPECT_FALSE(gt.IsNULL());
  EXPECT_EQ(gt.GetIND(), 0);
}

TEST(GetTextState, SetBlankKeepsTextWhenImaged) {
  GETTEXT gt(64, 0);
  gt.SetBuf("x", -3);
  gt.SetImageID(12);
  // With an image set, setBlank swaps the image and leaves the text; without one it makes the
  // value NULL.
  gt.setBlank();
  EXPECT_EQ(gt.GetImageID(), 8000u);
  EXPECT_STREQ(gt.GetBuf(), "x");
  gt.SetImageID(GETTEXT::NO_IMAGE);
  gt.setBlank();
  EXPECT_TRUE(gt.IsNULL());
}

TEST(GetTextBuffer, IntegerDigitsNeedRoom) {
  // 12345 needs five digits and a terminator, so four bytes are too few and six are enough. A
  // number that does not fit leaves the buffer empty, because its leading digits would read as a
  // different number; the required length still says 5.
  char small[4], enough[6];
  GETTEXT a(small, sizeof small, 0), b(enough, sizeof enough, 0);
  a.SetBuf(12345, 0);
  EXPECT_STREQ(a.GetBuf(), "");
  EXPECT_EQ(a.GetRequired(), 5u);
  EXPECT_TRUE(a.IsTruncated());
  b.SetBuf(12345, 0);
  EXPECT_STREQ(b.GetBuf(), "12345");
  EXPECT_FALSE(b.IsTruncated());
  b.SetBuf(-7L, 0);
  EXPECT_STREQ(b.GetBuf(), "-7");
}

TEST(GetTextBuffer, RequiredTotalByWidth) {
  GETTEXT gt(64, 0);
  gt.SetBuf("abc", -3);
  // The total includes the terminator and is counted in bytes: 3 + 1 = 4 for narrow text, (3 + 1)
  // * 2 = 8 for 16-bit text.
  EXPECT_EQ(gt.GetRequiredTotal(), 4u);
  const ushort w[] = {'a', 'b', 'c', 0};
  gt.ResetToNull();
  gt.SetUnicode(true);
  // The length is in bytes, so 6 covers three 16-bit characters.
  gt.GetTextSQL_C_WCHAR(w, 6, kCol, nullptr);
  EXPECT_EQ(gt.GetRequiredTotal(), 8u);
  EXPECT_EQ(gt.GetLength(), 3u);
  EXPECT_EQ(gt.GetText(), "abc");
}

TEST(GetTextBuffer, GrowthUpToMaximum) {
  tlytest::HubCapture log;
  GETTEXT gt(16, 0);
  // The terminator brings this to 67,108,864, which is still allowed. The next request needs one
  // more, is refused with a logged message and leaves the buffer size as it was.
  gt.SetRequired(GETTEXT::MAX_TEXT_SIZE - 1);  // total exactly the maximum
  EXPECT_EQ(gt.GrowBufForRequired(), 1);
  EXPECT_EQ(gt.GetBufSize(), GETTEXT::MAX_TEXT_SIZE);
  EXPECT_TRUE(gt.IsInternalBuf());
  gt.SetRequired(GETTEXT::MAX_TEXT_SIZE);
  EXPECT_EQ(gt.GrowBufForRequired(), 0);
  EXPECT_EQ(gt.GetBufSize(), GETTEXT::MAX_TEXT_SIZE);
  EXPECT_TRUE(log.Has("Text size 67,108,865 exceeds maximum text size 67,108,864"));
}

TEST(GetTextBuffer, GrowAndRenderAgainUntilWhole) {
  // Escapes that did not fit are counted only up to the first cut, so a caller
  // grows until the text is whole.
  char buf[8];
  GETTEXT gt(buf, sizeof buf, GETTEXT::XML_TEXT);
  std::string text = "<a&b>&<c>&&&&";
  int rounds = 0;
  // The 13 characters become 49 once escaped, against a buffer of 8. Each round renders the value
  // again from its start, and the round limit stops a loop whose required length never catches up.
  do {
    Render(gt, text);
    ASSERT_LT(++rounds, 10);
  } while (gt.IsTruncated() && gt.GrowBufForRequired());
  EXPECT_EQ(gt.GetText(), "&lt;a&amp;b&gt;&amp;&lt;c&gt;&amp;&amp;&amp;&amp;");
  EXPECT_FALSE(gt.IsTruncated());
}

TEST(GetTextText, MarkersTrimAndNull) {
  // The required length counts output bytes after trimming and escaping: with a 2-byte space
  // marker and a 3-byte tab marker, "a b\t" needs 1 + 2 + 1 + 3 = 7. A value turns NULL here only
  // when NILL_IS_NULL is set and no text is left. In HTML a CR, an LF or a CRLF pair each give one
  // break, and case conversion leaves the accented letter alone.
  struct Case {
    uint32_t flags;
    std::string in, out;
    uint64_t required;
    bool null;
  } cases[] = {
      {GETTEXT::RTRIM_SPACE, "ab  ", "ab", 2, false},
      {GETTEXT::RTRIM_SPACE | GETTEXT::NILL_IS_NULL, "   ", "", 0, true},
      {GETTEXT::NILL_IS_NULL, "", "", 0, true},
      {GETTEXT::SHOW_SPACE_FLAG | GETTEXT::SHOW_TAB_FLAG, "a b\t", "a\xC2\xB7" "b\xE2\x86\x92", 7, false},
      {GETTEXT::SHOW_SPACE_FLAG, "\b", "\xE2\x90\x88", 3, false},
      {GETTEXT::SHOW_TAB_FLAG, "\b", "\b", 1, false},
      {GETTEXT::SHOW_TAB_FLAG, "\v\f", "\xE2\xAD\xBF\xE2\x86\xA1", 6, false},
      {GETTEXT::SHOW_LINE_ENDINGS_FLAG, "a\r\n", "a\xE2\x90\x8D\xE2\x90\x8A", 7, false},
      {GETTEXT::SHOW_LINE_ENDINGS_FLAG, std::string("a\0b", 3), "a\xE2\x90\x80" "b", 5, false},
      {GETTEXT::HTML_TEXT, "a\r\nb", "a<br />b", 8, false},
      {GETTEXT::HTML_TEXT, "a\nb", "a<br />b", 8, false},
      {GETTEXT::HTML_TEXT, "a\r", "a<br />", 7, false},
      {GETTEXT::XML_TEXT, "a<b&c\"'", "a&lt;b&amp;c\"'", 14, false},
      {GETTEXT::DRAW_TEXT_PREFIX, "Save & Exit", "Save && Exit", 12, false},
      {GETTEXT::MAKE_UPPER_CASE | GETTEXT::SHOW_SPACE_FLAG, "a b", "A\xC2\xB7" "B", 4, false},
      {GETTEXT::MAKE_LOWER_CASE | GETTEXT::JSON_TEXT, "A\tB", "a\\tb", 4, false},
      {GETTEXT::MAKE_UPPER_CASE, "caf\xC3\xA9", "CAF\xC3\xA9", 5, false},
  };
  for (const auto& c : cases) {
    GETTEXT gt(64, c.flags);
    gt.SetIND(0);
    Render(gt, c.in);
    SCOPED_TRACE(c.in);
    EXPECT_EQ(gt.GetText(), c.out);
    EXPECT_EQ(gt.GetRequired(), c.required);
    EXPECT_EQ(gt.IsNULL(), c.null);
  }
}

TEST(GetTextText, ReplacedCountsAndCsvState) {
  GETTEXT gt(64, GETTEXT::SHOW_TAB_FLAG | GETTEXT::SHOW_LINE_ENDINGS_FLAG);
  // The length is passed because the value ends in a zero character, which a string made from the
  // bare literal would lose.
  Render(gt, std::string("\t\t\t\n\f\v\0", 7));
  std::string s;
  gt.GetReplacedCount().ToString(s);
  EXPECT_EQ(s, "4 tab, 1 LF, 1 end of string");

  GETTEXT csv(64, GETTEXT::CHECK_CSV_META | GETTEXT::COUNT_SINGLE_QUOTE);
  // The comma and double quotes are noted during rendering; WriteCSV then encloses the field and
  // doubles each inner quote. The single quote is only counted and is written unchanged.
  Render(csv, "say \"hi\", you'");
  EXPECT_TRUE(csv.HasCSVMetaChar());
  EXPECT_TRUE(csv.HasDoubleQuoteChar());
  EXPECT_EQ(csv.GetSingleQuoteCount(), 1u);
  std::ostringstream os;
  csv.WriteCSV(os);
  EXPECT_EQ(os.str(), "\"say \"\"hi\"\", you'\"");

  Render(csv, std::string("a\0b", 3));
  EXPECT_TRUE(csv.HasEmbeddedNullTerminator());
  std::ostringstream os2;
  csv.WriteCSV(os2);
  EXPECT_EQ(os2.str(), std::string("a\0b", 3));
}

TEST(GetTextText, TruncationAtTheLimits) {
  // The size includes the terminator. In 10 bytes nine characters fit whole; with ten, the 6 of
  // the marker leave 9 - 6 = 3 for text. In 6 bytes the marker has no room, so the text is simply
  // cut to five. In the XML case 11 - 6 = 5 bytes are left, but "ab&amp;" takes 7, so the cut
  // falls back to "ab".
  struct Case {
    size_t size;
    uint32_t flags;
    std::string in, out;
    bool truncated;
  } cases[] = {
      {10, GETTEXT::SHOW_TAB_FLAG, "abcdef\t", "abcdef\xE2\x86\x92", false},
      {10, 0, "abcdefghijkl", "abc<more>", true},
      {6, 0, "abcdefghijkl", "abcde", true},
      {10, 0, "abcdefghi", "abcdefghi", false},
      {10, 0, "abcdefghij", "abc<more>", true},
      // The marker never lands inside an escape or a character.
      {12, GETTEXT::XML_TEXT, "ab&cdefgh", "ab<more>", true},
      {11, 0, "abc\xC3\xA9xyzuvw", "abc<more>", true},
      {12, GETTEXT::JSON_TEXT, "abcd\x01zzzzzzz", "abcd<more>", true},
  };
  for (const auto& c : cases) {
    std::vector<char> buf(c.size);
    GETTEXT gt(buf.data(), c.size, c.flags);
    Render(gt, c.in);
    SCOPED_TRACE(c.in);
    EXPECT_EQ(std::string(gt.GetBuf()), c.out);
    EXPECT_EQ(gt.IsTruncated(), c.truncated);
  }
  GETTEXT dots(10, 0);
  // The shorter marker leaves 9 - 3 = 6 characters of text.
  dots.SetTruncMarker("...");
  Render(dots, "abcdefghijkl");
  EXPECT_STREQ(dots.GetBuf(), "abcdef...");
}

TEST(GetTextText, WideRenderingAndConversion) {
  const ushort w[] = {'a', ' ', 0x00E9, '\t', 0xD83D, 0xDE00, 0};
  GETTEXT gt(64, GETTEXT::SHOW_SPACE_FLAG | GETTEXT::SHOW_TAB_FLAG | GETTEXT::CONVERT_TO_TCHAR);
  gt.SetUnicode(true);
  // 12 bytes are the six units before the terminator. The last two are a surrogate pair and come
  // out as one 4-byte UTF-8 character.
  gt.GetTextSQL_C_WCHAR(w, 12, kCol, nullptr);
  EXPECT_FALSE(gt.IsUnicode());
  EXPECT_EQ(gt.GetText(), "a\xC2\xB7\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80");
  EXPECT_EQ(gt.GetRequired(), std::strlen(gt.GetBuf()));

  GETTEXT wide(64, GETTEXT::CONVERT_TO_UNICODE);
  wide.SetBuf("h\xC3\xA9", -3);
  wide.ResetToNull();
  wide.SetBufCounter(1234567, 0);
  EXPECT_EQ(wide.GetText(), "1,234,567");
}

TEST(GetTextText, NegativeLengthWarns) {
  tlytest::HubCapture log;
  GETTEXT gt(64, 0);
  tagBoundColAttr col;
  col.m_szName = "c1";
  // -5 is neither a length nor SQL_NTS or SQL_NULL_DATA. The text is then read up to its
  // terminator, and the warning names the column.
  gt.GetTextSQL_C_CHAR("abc", -5, col, nullptr);
  EXPECT_STREQ(gt.GetBuf(), "abc");
  EXPECT_TRUE(log.Has("Invalid string length/indicator -5 for column 'c1'"));
}

TEST(GetTextCounters, CounterPercentAndNull) {
  GETTEXT gt(64, GETTEXT::MAKE_LOWER_CASE);
  // Zero shows as a dash, and an indicator of -1 makes the result NULL whatever the value is.
  gt.FormatCounter(0, 0);
  EXPECT_STREQ(gt.GetBuf(), "-");
  gt.FormatCounter(5, -1);
  EXPECT_TRUE(gt.IsNULL());
  gt.FormatCounter(12345, 0);
  EXPECT_STREQ(gt.GetBuf(), "12,345");
  gt.ResetToNull();
  gt.FormatPercentDone(42, 0);
  EXPECT_STREQ(gt.GetBuf(), "42%");
  // A negative percentage stands for NULL, whatever the indicator says.
  gt.FormatPercentDone(-3, 0);
  EXPECT_TRUE(gt.IsNULL());
  gt.DisplayNull();
  EXPECT_STREQ(gt.GetBuf(), "null");
  // A value written over a NULL text is no longer NULL: the zero display
  // and a percent alike.
  gt.ResetToNull();
  gt.FormatCounter(0, 0);
  EXPECT_FALSE(gt.IsNULL());
  gt.ResetToNull();
  gt.FormatPercentDone(0, 0);
  EXPECT_STREQ(gt.GetBuf(), "0%");
  EXPECT_FALSE(gt.IsNULL());
}

TEST(GetTextCompare, TextsAcrossWidths) {
  GETTEXT a(64, 0), b(64, 0), w(64, GETTEXT::CONVERT_TO_UNICODE);
  a.SetBuf("ab", -3);
  b.SetBuf("abc", -3);
  EXPECT_EQ(a.CompareText(b), -1);
  EXPECT_EQ(b.CompareText(a), 1);
  w.ResetToNull();
  w.SetIND(2);
  // The renderer widens this narrow input, so the comparison below sets 8-bit against 16-bit text
  // and must still find them equal.
  w.GetTextSQL_C_CHAR("ab", 2, kCol, nullptr);
  ASSERT_TRUE(w.IsUnicode());
  EXPECT_EQ(a.CompareText(w), 0);
  EXPECT_TRUE(w.Contains("b"));
  // A null search string is found in a value that has text, but not in a NULL one.
  EXPECT_TRUE(a.Contains(nullptr));
  EXPECT_EQ(a.CountChar<char>('a'), 1u);
  EXPECT_EQ(w.CountChar<ushort>('b'), 1u);
  a.SetNULL();
  EXPECT_FALSE(a.Contains(nullptr));
}

TEST(GetTextWriters, SqlLiteralPieces) {
  GETTEXT gt(16384, 0);
  gt.SetBuf("O'Brien", -3);
  std::ostringstream os;
  EXPECT_EQ(gt.WriteSQLLiteral(os, "'", "'", 0), 0);
  EXPECT_EQ(os.str(), "'O''Brien'");

  // NULL is written as the bare keyword without the quotes passed in, while Write and WriteCSV
  // write nothing for it.
  gt.SetNULL();
  std::ostringstream n;
  gt.WriteSQLLiteral(n, "'", "'", 0);
  EXPECT_EQ(n.str(), "NULL");
  std::ostringstream empty;
  gt.Write(empty);
  gt.WriteCSV(empty);
  EXPECT_EQ(empty.str(), "");

  std::string big(5000, 'x');
  gt.SetBuf(big.c_str(), -3);
  std::ostringstream clob;
  SetStreamEndl(clob, ENDL::LF);
  // A piece holds 4000 characters with a plain prefix and 2000 with N', so 5000 splits into 4000 +
  // 1000 here and 2000 + 2000 + 1000 below.
  gt.WriteSQLLiteral(clob, "'", "'", GETTEXT::SQL_LITERAL_CLOB);
  EXPECT_EQ(clob.str(), "to_clob('" + std::string(4000, 'x') + "')\n || to_clob('" + std::string(1000, 'x') + "')");
  std::ostringstream nclob;
  SetStreamEndl(nclob, ENDL::LF);
  gt.WriteSQLLiteral(nclob, "N'", "'", GETTEXT::SQL_LITERAL_CLOB);
  EXPECT_EQ(nclob.str(), "to_nclob(N'" + std::string(2000, 'x') + "')\n || to_nclob(N'" + std::string(2000, 'x') +
                             "')\n || to_nclob(N'" + std::string(1000, 'x') + "')");

  // Exactly one full piece stays an ordinary literal with no to_clob around it.
  gt.SetBuf(std::string(4000, 'y').c_str(), -3);
  std::ostringstream whole;
  gt.WriteSQLLiteral(whole, "'", "'", GETTEXT::SQL_LITERAL_CLOB);
  EXPECT_EQ(whole.str(), "'" + std::string(4000, 'y') + "'");

  // A doubled quote never straddles two pieces.
  std::string q = std::string(3999, 'z') + "'" + "tail";
  // After 3999 characters one place is left, but the quote takes two once doubled, so both move to
  // the next piece. That piece therefore opens with three quotes: the delimiter and the pair.
  gt.SetBuf(q.c_str(), -3);
  std::ostringstream split;
  SetStreamEndl(split, ENDL::LF);
  gt.WriteSQLLiteral(split, "'", "'", GETTEXT::SQL_LITERAL_CLOB);
  EXPECT_EQ(split.str(), "to_clob('" + std::string(3999, 'z') + "')\n || to_clob('''tail')");
}

TEST(GetTextWriters, SqlLiteralRefusesZeroWithoutEscapes) {
  tlytest::HubCapture log;
  GETTEXT gt(64, 0);
  gt.SetBuf(std::string("a\0b", 3).c_str(), 3);
  std::ostringstream os;
  // Without an escape for the zero character the call fails before it writes, so no partial
  // literal is left in the stream.
  EXPECT_EQ(gt.WriteSQLLiteral(os, "'", "'", 0), -1);
  EXPECT_EQ(os.str(), "");
  EXPECT_TRUE(log.Has("embedded end of string"));
  std::ostringstream esc;
  EXPECT_EQ(gt.WriteSQLLiteral(esc, "'", "'", GETTEXT::SQL_LITERAL_BACKSLASH_ESCAPE), 0);
  EXPECT_EQ(esc.str(), "'a\\0b'");
}
