/*
 * Checks how typed search text becomes a list of wanted and excluded words, when two searches are
 * equal or have any effect, and when a new search only narrows the current one. Narrowing matters
 * because rows already hidden then need no second look. The two-sided form keeps a column list per
 * side and a target that says which sides are searched; the items form has a single list.
 */
#include <gtest/gtest.h>

#include "tlymcom/vocab/searchtext.h"

namespace {
using Words = std::vector<tagSearchWord>;
// The default columns let a test that is only about the text leave them out.
SEARCHTEXT_CMP Cmp(const std::string& text, std::vector<uint32_t> c0 = {1}, std::vector<uint32_t> c1 = {1},
                   const SEARCHTARGET& t = SEARCHTARGET::ResultSet) {
  return SEARCHTEXT_CMP(t, c0, c1, text);
}
}  // namespace

TEST(SearchText, SplitsTheTypedTextIntoWords) {
  struct Case {
    const char* text;
    Words words;
  } cases[] = {
      {"Foo  Bar ~qux", {{"foo", false}, {"bar", false}, {"qux", true}}},
      {"\"Bar baz\"", {{"bar baz", false}}},
      {"ab\"cd\"", {{"ab", false}, {"cd", false}}},
      {"\"say \"\"hi\"\"\"", {{"say \"hi\"", false}}},
      {"~ foo", {{"foo", false}}},
      {"~\"a b\"", {{"a b", true}}},
      {"a \"\" b", {{"a", false}}},
      {"   ", {}},
      {"", {}},
      {"a~b", {{"a", false}, {"b", true}}},
      {"~~x", {{"x", false}}},
      {"x ~", {{"x", false}}},
      {"\"open phrase", {{"open phrase", false}}},
      {"tab\there", {{"tab\there", false}}},
      {"\xC3\x89t\xC3\xA9 ABC", {{"\xC3\x89t\xC3\xA9", false}, {"abc", false}}},
      {"it's;drop", {{"it's;drop", false}}},
  };
  for (const auto& c : cases) {
    SEARCHTEXT_CMP s = Cmp(c.text);
    // Words are split at blanks and quotes and lowered for ASCII letters only, so the accented
    // capital stays. A ~ excludes the word it touches, but not one after a blank, and a doubled
    // quote inside a phrase stands for one quote.
    EXPECT_EQ(s.GetWords(), c.words) << c.text;
    EXPECT_EQ(s.HasText(), !c.words.empty()) << c.text;
    // The text is kept as typed; only the word list is normalised.
    EXPECT_EQ(s.GetText(), c.text);
  }
  std::string huge(100000, 'x');
  huge += " ~y";
  EXPECT_EQ(Cmp(huge).GetWords().size(), 2u);
}

TEST(SearchText, EqualityAndEffectiveness) {
  // Equality looks at the words, so case and trailing blanks make no difference.
  EXPECT_TRUE(Cmp("Abc") == Cmp("abc "));
  EXPECT_TRUE(Cmp("abc") != Cmp("~abc"));
  EXPECT_TRUE(Cmp("abc", {1}, {2}) != Cmp("abc", {1}, {3}));
  // Only the columns of the sides the target covers count.
  EXPECT_TRUE(Cmp("abc", {1}, {2}, SEARCHTARGET::ResultSet2) == Cmp("abc", {9}, {2}, SEARCHTARGET::ResultSet2));
  EXPECT_TRUE(Cmp("abc", {1}, {2}, SEARCHTARGET::ResultSet1) != Cmp("abc", {1}, {2}, SEARCHTARGET::ResultSet2));

  EXPECT_FALSE(Cmp("   ").IsEffective());
  // Text alone does nothing: with no columns to look in, the search has no effect.
  EXPECT_FALSE(Cmp("abc", {}, {}).IsEffective());
  EXPECT_TRUE(Cmp("abc", {}, {4}, SEARCHTARGET::ResultSet1).IsEffective());
  SEARCHTEXT_CMP cleared = Cmp("abc");
  cleared.Clear();
  EXPECT_FALSE(cleared.HasText());
  EXPECT_TRUE(cleared.GetColumns(0).empty());

  SEARCHTEXT_ITEMS items(SEARCHTARGET::ResultSet, {2}, "Abc");
  EXPECT_TRUE(items.IsEffective());
  EXPECT_TRUE(items == SEARCHTEXT_ITEMS(SEARCHTARGET::ResultSet, {2}, "abc"));
  EXPECT_FALSE(SEARCHTEXT_ITEMS(SEARCHTARGET::ResultSet, {}, "abc").IsEffective());
}

TEST(SearchText, NarrowingOnlyWhenNoRowCanComeBack) {
  struct Case {
    SEARCHTEXT_CMP cur, newer;
    bool narrowing;
  } cases[] = {
      {Cmp("ab"), Cmp("abc"), true},
      {Cmp("abc"), Cmp("ab"), false},
      {Cmp("ab"), Cmp("ab cd"), true},
      {Cmp("ab"), Cmp("ab ~cd"), true},
      {Cmp("~ab"), Cmp("~abc"), false},
      {Cmp("ab cd"), Cmp("ab cde"), true},
      {Cmp("ab cd"), Cmp("ax cde"), false},
      {Cmp("ab"), Cmp("xab"), false},
      {Cmp("ab"), Cmp("ab", {1}, {1}, SEARCHTARGET::ResultSet1), false},
      {Cmp("ab", {1, 2, 3}), Cmp("ab", {3, 1}), true},
      {Cmp("ab", {1, 2, 3}), Cmp("ab", {1, 4}), false},
      {Cmp("ab", {1}), Cmp("ab", {1, 2}), false},
      // An excluded word looked for in fewer columns lets more rows through.
      {Cmp("~ab", {1, 2}), Cmp("~ab", {1}), false},
      {Cmp("x", {1, 2}), Cmp("x ~ab", {1}), false},
      {Cmp("~ab cd", {1, 2}), Cmp("~ab cde", {2, 1}), true},
      {Cmp("~ab", {1, 2}), Cmp("~ab cd", {1, 2}), true},
      // Side 1 is not searched, so its columns do not matter.
      {Cmp("ab", {1}, {5}, SEARCHTARGET::ResultSet1), Cmp("ab", {1}, {6, 7}, SEARCHTARGET::ResultSet1), true},
      {Cmp("ab", {1}, {5}, SEARCHTARGET::ResultSet2), Cmp("ab", {1}, {6}, SEARCHTARGET::ResultSet2), false},
  };
  // True promises that each row passing the new search also passed the current one. "ab" to "abc"
  // keeps that, but "~ab" to "~abc" does not, since a row with "abd" comes back. The answer leans
  // to false: "xab" contains "ab" and is still refused. Fewer columns are fine for wanted words,
  // in any order.
  for (const auto& c : cases) {
    EXPECT_EQ(c.cur.IsCumulative(c.newer), c.narrowing)
        << "'" << c.cur.GetText() << "' then '" << c.newer.GetText() << "'";
  }

  SEARCHTEXT_ITEMS cur(SEARCHTARGET::ResultSet, {1, 2}, "ab");
  EXPECT_TRUE(cur.IsCumulative(SEARCHTEXT_ITEMS(SEARCHTARGET::ResultSet, {2}, "abc")));
  EXPECT_FALSE(cur.IsCumulative(SEARCHTEXT_ITEMS(SEARCHTARGET::ResultSet, {3}, "abc")));
  // Column 1 is dropped while the new text has an excluded word, so this is refused; with both
  // columns kept, the same text narrows.
  EXPECT_FALSE(cur.IsCumulative(SEARCHTEXT_ITEMS(SEARCHTARGET::ResultSet, {2}, "ab ~c")));
  EXPECT_TRUE(cur.IsCumulative(SEARCHTEXT_ITEMS(SEARCHTARGET::ResultSet, {1, 2}, "ab ~c")));
}
