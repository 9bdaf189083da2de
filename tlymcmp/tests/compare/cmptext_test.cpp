/*
 * Checks the comparison functions for text, binary and GUID values against small tables of
 * hand-worked results. The tests hand raw buffers, byte lengths and column settings to Call or
 * CallW, which return an Outcome: result is -1, 0 or 1 for the left value against the right one,
 * and error tells that the pair could not be compared properly. Where both operands have the same
 * type, several tests also swap them and expect the negated result. Tests that look at reported
 * messages start a HubCapture before the first call, so that it sees everything the calls report.
 */
#include "tlymcmp/compare/cmptext.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "testsupport/logcapture.h"
#include "testsupport/utf.h"
#include "tlymcmp/tests/compare/cmpcall.h"

using namespace cmptest;

namespace {

TEST(CmpText, PlainParsedAndTrimmedComparisons) {
  struct Case {
    const char* a;
    const char* b;
    bool caseSensitive;
    const PARSETYPE* parse;
    int expected;
  };
  // Parsed rows compare token by token, not by the raw text: "ab c" against "a bc" gives 1 because
  // the first word "ab" is longer than "a", though both hold the same letters. In the quoted row
  // 'A' (0x41) is below 'a' (0x61), hence -1 even with caseless columns.
  const Case kCases[] = {
      {"abc", "ABC", true, &PARSETYPE::NONE, 1},
      {"abc", "ABC", false, &PARSETYPE::NONE, 0},
      {"abc", "abd", false, &PARSETYPE::NONE, -1},
      {"ab", "abc", true, &PARSETYPE::NONE, -1},
      {"\xc3\xa9", "z", true, &PARSETYPE::NONE, 1},  // bytes compare unsigned
      {"", "", true, &PARSETYPE::NONE, 0},
      // SQL token streams: blanks, comments and keyword case do not count...
      {"select a  from t -- x", "SELECT a FROM t", false, &PARSETYPE::SQL, 0},
      {"select a /* c */ from t", "select a from t", true, &PARSETYPE::SQL, 0},
      // ... but quoted strings keep their case, and columns must both be caseless.
      {"select 'A' from t", "select 'a' from t", false, &PARSETYPE::SQL, -1},
      {"select a from t", "SELECT a FROM t", true, &PARSETYPE::SQL, 1},
      {"select a", "select a from t", false, &PARSETYPE::SQL, -1},
      {"select a from t", "select a", false, &PARSETYPE::SQL, 1},
      // Word streams.
      {"a   b", "a b", true, &PARSETYPE::Text, 0},
      {"a b", "a b c", true, &PARSETYPE::Text, -1},
      {"A\tb\n", "a b", false, &PARSETYPE::Text, 0},
      {"ab c", "a bc", true, &PARSETYPE::Text, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    const CallCols cols(c.caseSensitive, *c.parse);
    const Outcome o = Call(CmpSQL_VARCHAR, c.a, c.b, cols);
    EXPECT_EQ(o.result, c.expected);
    EXPECT_FALSE(o.error);
    // The same expectations must hold for the UTF-16 form of a row, so a new row has to order
    // alike in both encodings.
    const std::u16string wa = tlytest::Utf8ToUtf16(c.a), wb = tlytest::Utf8ToUtf16(c.b);
    if (c.a[0] != '\xc3') {
      EXPECT_EQ(CallW(CmpSQL_WVARCHAR, wa, wb, cols).result, c.expected);
    }
    // Swapping the operands must negate the result; an order that fails this cannot be sorted by.
    EXPECT_EQ(Call(CmpSQL_VARCHAR, c.b, c.a, cols).result, -c.expected);
  }
}

// With the trimmed mark the lengths end the values, not their NULs.
TEST(CmpText, TrimmedValuesEndAtTheirLengths) {
  struct Case {
    const char* a;
    int64_t la;
    const char* b;
    int64_t lb;
    bool caseSensitive;
    int expected;
  };
  // The buffers keep their blanks beyond the given length: "ab   " with length 2 equals "ab", and
  // "  " with length 0 equals the empty string.
  const Case kCases[] = {
      {"ab   ", 2, "ab", 2, true, 0},      {"ab", 2, "abc", 3, true, -1},  {"", 0, "a", 1, true, -1},
      {"  ", 0, "", 0, true, 0},           {"a", 1, "  ", 0, true, 1},     {"AB  ", 2, "ab", 2, false, 0},
      {"ABC ", 3, "abd", 3, false, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    const Outcome o = Call(CmpSQL_VARCHAR, c.a, c.b, c.la, c.lb, CallCols(c.caseSensitive), tagTsPrec(), true);
    EXPECT_EQ(o.result, c.expected);
    const std::u16string wa = tlytest::Utf8ToUtf16(c.a), wb = tlytest::Utf8ToUtf16(c.b);
    // Lengths are in bytes, so a UTF-16 value needs twice the count: length 2 for "ab" becomes 4.
    // This holds because the rows are ASCII, one unit per character.
    EXPECT_EQ(Call(CmpSQL_WVARCHAR, wa.c_str(), wb.c_str(), c.la * 2, c.lb * 2, CallCols(c.caseSensitive), tagTsPrec(),
                   true)
                  .result,
              c.expected);
  }
}

// A parse type reads a value only up to its length and its NUL, whichever
// comes first, so an indicator beyond the buffer is not followed.
TEST(CmpText, ParsedValuesStopAtTheirNul) {
  const char a[] = "a b";
  const char b[] = "a b";
  CallCols cols(true, PARSETYPE::Text);
  // Each array holds only four bytes, NUL included, while the length claims 4000.
  EXPECT_EQ(Call(CmpSQL_VARCHAR, a, b, 4000, 4000, cols).result, 0);
}

TEST(CmpText, NarrowAgainstWide) {
  tlytest::HubCapture cap;
  const std::u16string w = u"na\u00efve";
  // Both sides spell the same five characters, yet the lengths differ: 6 bytes of UTF-8 and 10
  // bytes of UTF-16. Equality therefore needs a conversion before the comparison.
  EXPECT_EQ(Call(CmpSQL_VARCHAR_WVARCHAR, "na\xc3\xafve", w.c_str(), 6, Bytes(w)).result, 0);
  // The third byte decides: 'i' is 0x69, below the 0xc3 that starts the converted letter.
  EXPECT_EQ(Call(CmpSQL_VARCHAR_WVARCHAR, "naive", w.c_str(), 5, Bytes(w)).result, -1);
  const std::u16string empty;
  // A length of zero or a negative one makes the wide side empty, whatever its buffer holds.
  EXPECT_EQ(Call(CmpSQL_VARCHAR_WVARCHAR, "", u"ignored", 0, 0).result, 0);
  EXPECT_EQ(Call(CmpSQL_VARCHAR_WVARCHAR, "a", u"ignored", 1, -1).result, 1);
  EXPECT_TRUE(cap.Texts({"log", "msg", "diag"}).empty());
}

// An unpaired surrogate cannot be compared: the pair is reported, marked,
// and never equal.
TEST(CmpText, InvalidWideTextIsReportedAndMarked) {
  tlytest::HubCapture cap;
  const std::u16string bad = u"x\xd800y";
  // Longer than the 40 characters the message quotes, so the test also pins down where the quote
  // is cut.
  const std::string left(50, 'L');
  const Outcome o = Call(CmpSQL_VARCHAR_WVARCHAR, left.c_str(), bad.c_str(), Bytes(left.c_str()), Bytes(bad));
  EXPECT_EQ(o.result, -1);
  EXPECT_TRUE(o.error);
  auto items = cap.Records();
  // One failed comparison leaves two records in this order: the message, then a blank one at error
  // level.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text,
            "Failed to convert unicode string to UTF-8 for comparing, string may contain invalid sequence(s) of "
            "characters\nComparison result for the two strings may be incorrect.\nConvert from string starts with: '" +
                std::string(40, 'L') + "'");
  EXPECT_EQ(items[0].caption, "Convert String");
  EXPECT_EQ(items[0].routine, "CmpSQL_VARCHAR_WVARCHAR");
  EXPECT_EQ(items[1].kind, "blank");
  EXPECT_EQ(items[1].level, &LOGTYPE::ERR);
}

TEST(CmpBinary, BytesThenLength) {
  // The first byte of c is 0x80, which is above 0x00 only when bytes compare unsigned; it also
  // shows that a differing byte outweighs the shorter length.
  const unsigned char a[] = {0x00, 0xff, 0x10}, b[] = {0x00, 0xff, 0x20}, c[] = {0x80};
  EXPECT_EQ(Call(CmpSQL_BINARY, a, b, 3, 3).result, -1);
  // With equal leading bytes the shorter value comes first.
  EXPECT_EQ(Call(CmpSQL_BINARY, a, a, 2, 3).result, -1);
  EXPECT_EQ(Call(CmpSQL_BINARY, a, a, 3, 3).result, 0);
  EXPECT_EQ(Call(CmpSQL_BINARY, c, a, 1, 3).result, 1);
  // Zero lengths compare equal although the buffers differ in their third byte.
  EXPECT_EQ(Call(CmpSQL_BINARY, a, b, 0, 0).result, 0);
  // Wide text against bytes: its UTF-16 little-endian units, no terminator.
  const std::u16string w = u"A";
  const unsigned char le[] = {0x41, 0x00};
  EXPECT_EQ(Call(CmpSQL_BINARY, w.c_str(), le, 2, 2).result, 0);
}

// Builds a GUID from its fields. d4 may hold at most eight bytes, the size of Data4; with fewer,
// the rest stay zero.
SQLGUID Guid(uint32_t d1, uint16_t d2, uint16_t d3, std::initializer_list<unsigned char> d4) {
  SQLGUID g{};
  g.Data1 = d1;
  g.Data2 = d2;
  g.Data3 = d3;
  int i = 0;
  for (unsigned char c : d4) g.Data4[i++] = c;
  return g;
}

TEST(CmpGuid, NodeFirstThenTimeFieldsDescending) {
  const SQLGUID base = Guid(0x10, 0x20, 0x30, {1, 2, 3, 4, 5, 6, 7, 8});
  struct Case {
    SQLGUID other;
    int expected;  // base against other
  };
  // The time fields order descending, the bytes of Data4 ascending. In the last row Data1 alone
  // would give 1 (0x10 against the larger 0xff), but the smaller Data4 of base decides first and
  // gives -1.
  const Case kCases[] = {
      {base, 0},
      {Guid(0x11, 0x20, 0x30, {1, 2, 3, 4, 5, 6, 7, 8}), 1},  // first field: larger first
      {Guid(0x0f, 0x20, 0x30, {1, 2, 3, 4, 5, 6, 7, 8}), -1},
      {Guid(0x10, 0x21, 0x30, {1, 2, 3, 4, 5, 6, 7, 8}), 1},
      {Guid(0x10, 0x20, 0x31, {1, 2, 3, 4, 5, 6, 7, 8}), 1},
      {Guid(0x00, 0x20, 0x30, {1, 3, 3, 4, 5, 6, 7, 8}), -1},  // clock sequence before time fields
      {Guid(0xff, 0x20, 0x30, {9, 9, 3, 4, 5, 6, 7, 9}), -1},  // node before everything
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Call(CmpSQL_GUID, &base, &c.other, 16, 16).result, c.expected);
    EXPECT_EQ(Call(CmpSQL_GUID, &c.other, &base, 16, 16).result, -c.expected);
  }
}

TEST(CmpGuid, AgainstItsText) {
  // The first two bytes of Data4 form the fourth text group, 0123, and the other six the last one.
  const SQLGUID g = Guid(0xdeadbeef, 0x1234, 0xabcd, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef});
  const char* lower = "deadbeef-1234-abcd-0123-456789abcdef";
  const char* upper = "DEADBEEF-1234-ABCD-0123-456789ABCDEF";
  EXPECT_EQ(Call(CmpSQL_GUID_VARCHAR, &g, lower, 16, Bytes(lower)).result, 0);
  // The GUID's own text is lower case, so upper-case text matches only when the columns are
  // caseless.
  EXPECT_NE(Call(CmpSQL_GUID_VARCHAR, &g, upper, 16, Bytes(upper)).result, 0);
  EXPECT_EQ(Call(CmpSQL_GUID_VARCHAR, &g, upper, 16, Bytes(upper), CallCols(false)).result, 0);
  const std::u16string wupper = tlytest::Utf8ToUtf16(upper);
  EXPECT_EQ(Call(CmpSQL_GUID_WVARCHAR, &g, wupper.c_str(), 16, Bytes(wupper), CallCols(false)).result, 0);
  EXPECT_NE(Call(CmpSQL_GUID_WVARCHAR, &g, wupper.c_str(), 16, Bytes(wupper)).result, 0);
}

}  // namespace
