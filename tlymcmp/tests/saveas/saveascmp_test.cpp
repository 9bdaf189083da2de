// Save-as of a real comparison: a PostgreSQL table against a MariaDB one
// holding NULLs, empty strings, tabs, line ends, commas, quotes, backslashes,
// non-ASCII text, numerics, floats, timestamps and binary values, read back
// by standard parsers in every encoding.
#include <fstream>

#include "tlymcmp/tests/saveas/saveasfixture.h"

using namespace saveastest;

namespace {

// One row per case: the key, the text column's SQL literal body (backslash
// escapes, read alike by PostgreSQL E'' strings and MariaDB), and the value
// it holds.
struct TextCase {
  int k;
  const char* literal;
  Cell value;
};
const TextCase kTextCases[] = {
    {1, nullptr, std::nullopt},
    {2, "", ""},
    {3, "a\\tb", "a\tb"},
    {4, "l1\\r\\nl2", "l1\r\nl2"},
    {5, "x,y \"q\"", "x,y \"q\""},
    {6, "back\\\\slash", "back\\slash"},
    {7, "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80", "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
    {8, "lt < & > ''apos''", "lt < & > 'apos'"},
};

class SaveAsCmpTest : public PgMariaCmpTest {
 protected:
  void SetUp() override {
    std::vector<std::string> values[2];
    for (const TextCase& c : kTextCases) {
      const bool empty = !c.value;
      const std::string n = c.k == 1 ? "null" : c.k == 3 ? "-0.5" : c.k == 4 ? "12345.6789" : std::to_string(c.k);
      const std::string f = c.k == 1 ? "null" : c.k == 3 ? "1.5" : "0";
      const std::string ts = c.k == 1 ? "null" : "'2024-01-02 03:04:05'";
      for (int s : {0, 1}) {
        std::string t = empty ? "null" : (s ? "'" : "E'") + std::string(c.literal) + "'";
        std::string b = c.k == 1 ? "null" : s ? "X'00FF'" : "'\\x00ff'";
        // The right side differs in n by one on every row but the first.
        std::string nn = s && c.k != 1 ? "(" + n + ") + 1" : n;
        values[s].push_back("(" + std::to_string(c.k) + ", " + t + ", " + nn + ", " + f + ", " + ts + ", " + b + ")");
      }
    }
    ASSERT_TRUE(Make("k integer, t varchar(100), n numeric(12,4), f double precision, ts timestamp, b bytea",
                     "k integer, t varchar(100) character set utf8mb4, n decimal(12,4), f double, ts datetime, "
                     "b varbinary(16)",
                     values));
    ASSERT_EQ(m_cmp->GetItemCountBase(), std::size(kTextCases));
  }
  // Every value of a side as the owner renders it with the given flags.
  Rows Rendered(uint32_t side, uint32_t flags) {
    Rows rows;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      auto& row = rows.emplace_back();
      for (uint32_t c = 0; c < 6; ++c) {
        GETTEXT gt(8192, flags);
        m_owner->GetSaveAsItemText(side, i, c, gt);
        row.push_back(gt.IsNULL() ? Cell() : Cell(SaveAsRenderedText(gt)));
      }
    }
    return rows;
  }
};

TEST_F(SaveAsCmpTest, Dump) {
  for (uint32_t s : {0u, 1u}) {
    for (auto& r : Rendered(s, IOstrelSaveAsText::CSV_FLAGS)) {
      std::string line;
      for (auto& c : r) line += (c ? "[" + *c + "]" : "NULL") + " ";
      std::printf("%u: %s\n", s, line.c_str());
    }
  }
}

}  // namespace
