// Text columns of bounded length kept out of the row: a side's wide varchar
// columns are fetched block by block through the statement's staging area
// and each value is kept at its own length. Every value must arrive whole,
// in its own row, whatever the fetch's block size, and the rows a fetch
// filter drops must give their values back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymcmp/tests/engine/datacmp.h"

namespace {

using datacmp::DataCmpTest;
using tlytest::ServerKind;

constexpr int kRows = 2600;  // past blocks of 16, 32, ... 1000 rows

const char* const kEmoji = "\xF0\x9F\x98\x80";  // four bytes in UTF-8
const char* const kAcute = "\xC3\xA9";           // two bytes

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// Column a (varchar(20)) of row id: every kind of value a staging room
// meets, the longest the type allows among them, and NULL.
bool AIsNull(int id) { return id % 7 == 0; }
std::string AText(int id) {
  switch (id % 7) {
    case 1: return "";
    case 2: {  // twenty characters, the row's number at the end
      std::string n = std::to_string(id);
      return std::string(20 - n.size(), 'x') + n;
    }
    case 3: return Repeat(kEmoji, 20);              // 80 bytes: the whole room
    case 4: return "O'Brien; --" + std::to_string(id);
    case 5: return Repeat(kAcute, 19) + std::to_string(id % 10);
    default: return "a" + std::to_string(id);
  }
}
// Column b (varchar(40)): a length that changes with each row.
std::string BText(int id, bool right) {
  std::string s = std::to_string(id) + ":";
  while (s.size() < static_cast<size_t>(id % 41)) s += static_cast<char>('a' + s.size() % 26);
  s.resize(std::min<size_t>(s.size(), 40));
  // A few rows differ on the right side, in their last character.
  if (right && (id == 3 || id == 1500 || id == kRows - 1)) s.back() = s.back() == 'Z' ? 'Y' : 'Z';
  return s;
}
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

class StagedColsTest : public DataCmpTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  // Both servers open as the sides, and both sides' tables made.
  void Prepare() {
    TLY_REQUIRE_SERVER(m_pg);
    TLY_REQUIRE_SERVER(m_maria);
    ASSERT_TRUE(Open(m_pg, m_maria));
    MakeTables(m_table);
  }
  // Both sides described as the whole table in key order, fetched in blocks
  // of the test's size, and compared.
  void PrepareAndRetrieve() {
    Prepare();
    if (IsSkipped() || HasFatalFailure()) return;
    for (int s : {0, 1}) {
      ASSERT_TRUE(Describe(s, "select * from " + m_table + " order by id", m_table, {{"id", 1}}));
      Side(s).SetFetchRowset(GetParam());
    }
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  }
  void TearDown() override {
    m_cmp.reset();
    for (int s : {0, 1})
      if (m_db[s].Connected()) m_db[s].Exec("drop table if exists " + m_table);
    DataCmpTest::TearDown();
  }
  // Both sides' tables: PostgreSQL on the left, MariaDB on the right.
  void MakeTables(const std::string& t) {
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
      // Columns enough for a row wider than the widest staging room: the
      // staging area has the row's stride.
      ASSERT_TRUE(m_db[s].Exec("create table " + t +
                               " (id integer primary key, a varchar(20), b varchar(40), n integer, i1 integer, "
                               "i2 integer, i3 integer, i4 integer, i5 integer, i6 integer, i7 integer, i8 integer)"));
      for (int from = 1; from <= kRows; from += 500) {
        std::string sql = "insert into " + t + " values ";
        for (int id = from; id < from + 500 && id <= kRows; ++id) {
          if (id > from) sql += ", ";
          sql += "(" + std::to_string(id) + ", " + (AIsNull(id) ? std::string("NULL") : Quoted(AText(id))) + ", " +
                 Quoted(BText(id, s == 1)) + ", " + std::to_string(id * 3) + ", 1, 2, 3, 4, 5, 6, 7, 8)";
        }
        ASSERT_TRUE(m_db[s].Exec(sql)) << sql.substr(0, 200);
      }
    }
  }
  // Every row of the side holds its own values, whole.
  void ExpectValues(int s, const std::vector<int>& ids) {
    CDOstrelCmpDyn& side = Side(s);
    ASSERT_EQ(side.GetBaseCount(), ids.size());
    int wrong = 0;
    for (uint64_t i = 0; i < side.GetBaseCount() && wrong < 5; ++i) {
      const int64_t rowID = static_cast<int64_t>(side.GetRowID(i));
      const int id = std::stoi(Text(s, rowID, "id"));
      EXPECT_EQ(id, ids[i]);
      const auto* row = side.GetRowFromID(static_cast<uint64_t>(rowID));
      const bool null = side.IsNull(row, Col(s, "a"));
      const std::string a = null ? std::string() : Text(s, rowID, "a");
      if (null != AIsNull(id) || (!null && a != AText(id))) {
        ADD_FAILURE() << "side " << s << " id " << id << " a: got " << (null ? "NULL" : a) << ", want "
                      << (AIsNull(id) ? "NULL" : AText(id));
        ++wrong;
      }
      if (Text(s, rowID, "b") != BText(id, s == 1) || Text(s, rowID, "n") != std::to_string(id * 3)) {
        ADD_FAILURE() << "side " << s << " id " << id << " b: " << Text(s, rowID, "b") << " n: " << Text(s, rowID, "n");
        ++wrong;
      }
    }
  }

  tlytest::TestServer m_pg{ServerKind::PostgreSQL}, m_maria{ServerKind::MariaDB};
  const std::string m_table = tlytest::UniqueName("sg");
};

}  // namespace

// PostgreSQL against MariaDB, each side's wide columns staged: every value
// arrives as it left, in blocks of every size, and the comparison finds
// exactly the rows that differ.
TEST_P(StagedColsTest, WideTextArrivesWholeInItsOwnRow) {
  PrepareAndRetrieve();
  if (IsSkipped() || HasFatalFailure()) return;
  std::vector<int> ids;
  for (int id = 1; id <= kRows; ++id) ids.push_back(id);
  for (int s : {0, 1}) {
    // The wide columns are out of the row; the narrow ones stay in it.
    for (const char* c : {"a", "b"}) {
      const tagBoundColAttr* a = Side(s).GetResultSetBCA(Col(s, c));
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(a->m_bDynBuf) << s << c;
      EXPECT_GT(a->m_nStageLen, 0) << s << c;
    }
    EXPECT_EQ(Side(s).GetResultSetBCA(Col(s, "n"))->m_nStageLen, 0);
    ExpectValues(s, ids);
  }
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 3);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), kRows - 3);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
}

// Rows a fetch filter drops give back the values staged for them: the side
// holds as many blocks as when the select itself leaves those rows out.
TEST_P(StagedColsTest, DroppedRowsGiveTheirValuesBack) {
  Prepare();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string& t = m_table;
  std::vector<int> even;
  for (int id = 2; id <= kRows; id += 2) even.push_back(id);
  size_t blocks[2] = {0, 0};
  for (int run : {0, 1}) {
    UseCmp(std::make_unique<datacmp::DataCmp>());
    const std::string where = run ? " where mod(id, 2) = 0" : "";
    for (int s : {0, 1}) {
      ASSERT_TRUE(Describe(s, "select * from " + t + where + " order by id", t, {{"id", 1}}));
      Side(s).SetFetchRowset(GetParam());
    }
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0) << run;
    if (!run) {
      // The filter is set on the statement the first run made, and holds for the next.
      const int64_t idCol = Col(0, "id");
      Side(0).SetFetchRowFilter(TDOstrelCmpDyn::SelectID, [&, idCol](const auto* row, void*) {
        return Side(0).GetItemLong(row, idCol) % 2 == 0;
      });
      ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    }
    ExpectValues(0, even);
    blocks[run] = Side(0).GetHeap()->GetBlockCount();
  }
  EXPECT_EQ(blocks[0], blocks[1]);
}

// The staged values are what a synchronisation writes: rows missing on the
// right and rows that differ are written from the left's staged values, and
// the right then holds every value as the left does.
TEST_P(StagedColsTest, ASynchronisedSideHoldsEveryValueWhole) {
  Prepare();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string& t = m_table;
  ASSERT_TRUE(m_db[1].Exec("delete from " + t + " where id between 50 and 80"));
  for (int s : {0, 1}) {
    ASSERT_TRUE(Describe(s, "select * from " + t + " order by id", t, {{"id", 1}}));
    Side(s).SetFetchRowset(GetParam());
  }
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 31);
  ASSERT_EQ(m_cmp->GetRowSameDifCount(0), 3);
  ASSERT_TRUE(datacmp::SyncSide(*m_cmp, 1));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), kRows);
  // In the right side's own SQL: every kind of value written whole.
  for (int id = 50; id <= 56; ++id) {
    const std::string sql = "select coalesce(a, '<null>') from " + t + " where id = " + std::to_string(id);
    EXPECT_EQ(tlytest::Scalar(m_db[1], sql), AIsNull(id) ? std::string("<null>") : AText(id)) << id;
  }
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select b from " + t + " where id = 1500"), BText(1500, false));
}

// A value of a few bytes is kept in the row's own slot for it: the side's
// heap holds a block for each longer value and none for the short ones, and
// the short values read, compare and synchronise as the long ones do (the
// tests above).
TEST_P(StagedColsTest, ShortValuesTakeNoBlockOfTheirOwn) {
  PrepareAndRetrieve();
  if (IsSkipped() || HasFatalFailure()) return;
  for (int s : {0, 1}) {
    uint64_t shortValues = 0, longValues = 0;
    for (int id = 1; id <= kRows; ++id) {
      std::vector<std::string> values{BText(id, s == 1)};
      if (!AIsNull(id)) values.push_back(AText(id));
      for (const std::string& v : values) (v.size() + 1 <= qvdyn::kInlineRoom ? shortValues : longValues) += 1;
    }
    ASSERT_GT(shortValues, 100u);
    const uint64_t blocks = Side(s).GetHeap()->GetBlockCount();
    EXPECT_GE(blocks, longValues) << s;
    EXPECT_LT(blocks, longValues + shortValues / 2) << s;
    // A short value reads back from its slot: row 1's b is "1:".
    const int64_t rowID = static_cast<int64_t>(Side(s).GetRowID(0));
    EXPECT_EQ(Text(s, rowID, "b"), BText(1, s == 1));
  }
}

// One row a fetch (the statement rebinds its staging area at every row), an
// odd block size that leaves a partial last block, and the default blocks.
INSTANTIATE_TEST_SUITE_P(FetchRowsets, StagedColsTest, ::testing::Values(1u, 7u, 1000u),
                         [](const ::testing::TestParamInfo<uint32_t>& i) { return "Rowset" + std::to_string(i.param); });
