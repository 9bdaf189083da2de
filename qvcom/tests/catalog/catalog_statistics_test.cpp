// The index catalogue object against real servers: the unique indexes of a
// table and the longest of them, which keys a table without a primary key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlstatistics.h"
#include "qvcom/tests/catalog/catalogfixture.h"
#include "testsupport/tlytest.h"

using tlytest::ServerKind;

namespace {

class StatisticsServerTest : public catalogtest::CatalogFixture {
 protected:
  std::string Quoted(const std::string& name) const {
    const char q = GetParam() == ServerKind::MariaDB ? '`' : '"';
    return q + name + q;
  }
  // A unique (or plain) index of the table; dropped with it.
  void Index(const std::string& table, const std::string& name, const std::string& cols, bool unique = true) {
    ASSERT_TRUE(m_plain.Exec(std::string("create ") + (unique ? "unique " : "") + "index " + Quoted(name) + " on " +
                             table + " (" + cols + ")"));
  }
  std::vector<std::string> Longest(const std::string& table) {
    CQVSQLStatistics indexes;
    indexes.SetTransObject(&m_tr);
    uint64_t rows = 0;
    const int16_t rc = indexes.RetrieveUnique(nullptr, nullptr, table.c_str(), rows);
    EXPECT_TRUE(rc == 0 || rc == 1 || rc == 100) << rc;
    std::vector<std::string> out = indexes.GetLongestUniqueIndex();
    indexes.ClearTransObject();
    return out;
  }
};

}  // namespace

TEST_P(StatisticsServerTest, TheLongestUniqueIndexIsTheFirstByNameOfTheLongest) {
  const std::string p = tlytest::UniqueName("ix");
  const std::string keyed = p + "k", plain = p + "p";
  Make("table", keyed, "(c1 integer, c2 integer, c3 integer, d1 integer, d2 integer, d3 integer, e integer)");
  Make("table", plain, "(a integer, b integer)");
  if (HasFatalFailure()) return;
  // Two unique indexes of three columns, the upper-case name first in byte
  // order; a shorter unique one; a longer one that is not unique.
  Index(keyed, p + "_a", "c1, c2, c3");
  Index(keyed, p + "_Z", "d3, d1, d2");
  Index(keyed, p + "_1", "e");
  Index(keyed, p + "_n", "c1, c2, c3, d1", false);
  Index(plain, p + "_pn", "a, b", false);
  if (HasFatalFailure()) return;
  // After the tables exist, as the SQLite driver's catalogue needs.
  Connect();
  EXPECT_EQ(Longest(keyed), (std::vector<std::string>{"d3", "d1", "d2"}));
  EXPECT_TRUE(Longest(plain).empty());
}

TEST_P(StatisticsServerTest, AllIndexesListThePlainOnesThatUniqueLeavesOut) {
  const std::string p = tlytest::UniqueName("ix");
  const std::string table = p + "t";
  Make("table", table, "(a integer, b integer)");
  if (HasFatalFailure()) return;
  Index(table, p + "_u", "a");
  Index(table, p + "_n", "b", false);
  if (HasFatalFailure()) return;
  Connect();
  auto names = [&](uint16_t which) {
    CQVSQLStatistics indexes;
    indexes.SetTransObject(&m_tr);
    uint64_t rows = 0;
    const int16_t rc = indexes.Retrieve(nullptr, nullptr, table.c_str(), which, rows);
    EXPECT_TRUE(rc == 0 || rc == 1) << rc;
    std::set<std::string> out;
    for (uint64_t i = 0; i < indexes.GetBaseCount(); ++i)
      if (indexes.GetRow(i)->index_name_ind != SQL_NULL_DATA) out.insert(indexes.GetRow(i)->index_name);
    indexes.ClearTransObject();
    return out;
  };
  EXPECT_EQ(names(SQL_INDEX_ALL), (std::set<std::string>{p + "_u", p + "_n"}));
  EXPECT_EQ(names(SQL_INDEX_UNIQUE), (std::set<std::string>{p + "_u"}));
}

INSTANTIATE_TEST_SUITE_P(Servers, StatisticsServerTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
