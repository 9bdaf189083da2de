// The rule that keys a table without a primary key, fed with index rows as
// a catalogue reports them (NULLs, expression parts, indexes not known to be
// unique, equally long indexes).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "qvcom/catalog/qvuniqueindex.h"

namespace {

// One catalogue row as the rule takes it. An empty optional stands for a NULL in that column and
// reaches the rule as a null pointer, which is different from a zero or an empty name.
struct IndexRow {
  std::optional<int16_t> nonUnique;
  std::optional<std::string> index, column;
  std::optional<int16_t> seq;
};

// The text is printed when the case fails; the expected pairs hold a column name and its place in
// the index.
struct Case {
  const char* what;
  std::vector<IndexRow> rows;
  CQVLongestUniqueIndex::Pairs expected;
};

// Feeds the rows in the given order to a rule of its own, so that no case sees the rows of
// another. The pointers lead into the caller's rows, which outlive the call to Get.
CQVLongestUniqueIndex::Pairs Longest(const std::vector<IndexRow>& rows) {
  CQVLongestUniqueIndex rule;
  for (const IndexRow& r : rows)
    rule.Add(r.nonUnique ? &*r.nonUnique : nullptr, r.index ? r.index->c_str() : nullptr,
             r.column ? r.column->c_str() : nullptr, r.seq ? &*r.seq : nullptr);
  CQVLongestUniqueIndex::Pairs pairs;
  const uint64_t n = rule.Get(pairs);
  EXPECT_EQ(n, pairs.size());
  return pairs;
}

}  // namespace

TEST(LongestUniqueIndex, ChoosesTheKeyOfATableWithoutPrimaryKey) {
  // In the NON_UNIQUE column 0 means unique, so the constant named unique holds 0.
  const std::optional<int16_t> unique = 0, nonUnique = 1;
  const std::optional<int16_t> none;
  const std::optional<std::string> null;
  // Upper case comes first because 'Z' (0x5A) is below 'a' (0x61), so ix_Z beats ix_a at two
  // columns each. In the case of expression parts, e has three rows but f wins with its two placed
  // columns.
  const Case cases[] = {
      {"no rows", {}, {}},
      {"a non-unique index never keys, however long",
       {{nonUnique, "n", "a", 1}, {nonUnique, "n", "b", 2}, {nonUnique, "n", "c", 3}, {unique, "u", "d", 1}},
       {{"d", 1}}},
      {"NON_UNIQUE NULL says nothing about uniqueness", {{none, "x", "a", 1}, {none, "x", "b", 2}}, {}},
      {"of two equally long, the first in byte order (upper case first)",
       {{unique, "ix_a", "c1", 1}, {unique, "ix_a", "c2", 2}, {unique, "ix_Z", "d3", 1}, {unique, "ix_Z", "d1", 2}},
       {{"d3", 1}, {"d1", 2}}},
      {"a later index wins only when strictly longer",
       {{unique, "b", "x", 1}, {unique, "a", "y", 1}, {unique, "c", "p", 1}, {unique, "c", "q", 2}},
       {{"p", 1}, {"q", 2}}},
      {"expression parts and rows without a place key nothing",
       {{unique, "e", "a", 1}, {unique, "e", "b", 0}, {unique, "e", "c", none}, {unique, "f", "x", 1},
        {unique, "f", "y", 2}},
       {{"x", 1}, {"y", 2}}},
      {"rows without index or column name are passed over",
       {{unique, null, "a", 1}, {unique, "k", null, 1}, {unique, "k", "b", 2}},
       {{"b", 2}}},
      {"the columns come in the order reported, with their places",
       {{unique, "k", "c", 3}, {unique, "k", "a", 1}, {unique, "k", "b", 2}},
       {{"c", 3}, {"a", 1}, {"b", 2}}},
      {"names that look quoted or hold ';' are plain bytes",
       {{unique, "\"k\"; drop table t", "\"a b\"", 1}, {unique, "\"k\"; drop table t", "c;--", 2}},
       {{"\"a b\"", 1}, {"c;--", 2}}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after one fails.
  for (const Case& c : cases) EXPECT_EQ(Longest(c.rows), c.expected) << c.what;
}
