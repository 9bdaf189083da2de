// Splitting a matched column pair and joining two unmatched columns in the
// column settings comparison of a real data comparison: the settings
// comparison's own counters and the data comparison's row and column
// counters after each step, and after the opposite step that brings the
// columns back as they were.
#include "testsupport/msgwait.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;
using CS = COstrelCmpSettings;

namespace {

// Every counter a split or a join can move.
struct Counts {
  int64_t setNew[2], setDif, setSame;  // the settings comparison: unmatched columns, differing and same pairs
  int64_t rowDif, rowSame;             // the data comparison's rows
  uint16_t colDif, colSame;            // and its compared column pairs
  uint16_t matched;                    // the column pairs the data comparison's view counts
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Counts& c) {
  return o << "settings new " << c.setNew[0] << "/" << c.setNew[1] << " dif " << c.setDif << " same " << c.setSame
           << "; rows dif " << c.rowDif << " same " << c.rowSame << "; columns dif " << c.colDif << " same "
           << c.colSame << "; matched " << c.matched;
}

// On one server of the parameter's product, k the key. Row 1 differs only
// in lo2/ro2, row 2 only in a, row 3 in a and b; lo/ro hold the same values.
class DynSplitJoinTest : public DataCmpTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    if (!SetUpNamingTables(GetParam(), m_table)) return;
    const char* only[2][2] = {{"lo", "lo2"}, {"ro", "ro2"}};
    const char* rows[2] = {"(1, 1, 'x', 5, 1), (2, 2, 'y', 6, 2), (3, 3, 'z', 7, 3)",
                           "(1, 1, 'x', 5, 9), (2, 9, 'y', 6, 2), (3, 9, 'w', 7, 3)"};
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[0].Exec("create table " + m_table[s] + " (k integer, a integer, b varchar(10), " +
                               only[s][0] + " integer, " + only[s][1] + " integer)"))
          << m_db[0].LastError();
      ASSERT_TRUE(m_db[0].Exec("insert into " + m_table[s] + " values " + rows[s])) << m_db[0].LastError();
    }
    DescribeAttachAndCompare(m_table, m_settings, m_window);
  }
  void TearDown() override { DetachAndDrop(m_table, m_settings); }
  // The settings result holding the side's column.
  uint64_t Item(int side, const char* name) {
    for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i) {
      const CS::RowT* r = m_settings->GetRowFromItemID(side, i);
      if (r && std::string(r->column_name) == name) return i;
    }
    ADD_FAILURE() << "no column " << name << " on side " << side;
    return 0;
  }
  // Every recompare a step started (one thread each) has ended and left its registry.
  ::testing::AssertionResult Settled(size_t ends, int threads) {
    using namespace std::chrono_literals;
    const size_t recompares = ends + static_cast<size_t>(m_cmp->m_nThreads - threads);
    auto done = [&] {
      return m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END) >= recompares && !m_cmp->IsRecompareColRunning();
    };
    if (!tlytest::ServeQueueUntil(done, 30s)) return ::testing::AssertionFailure() << "a recompare did not end";
    return ::testing::AssertionSuccess();
  }
  Counts Now() {
    Counts c{};
    for (int s : {0, 1}) c.setNew[s] = m_settings->GetRowNewCount(s);
    c.setDif = m_settings->GetRowSameDifCount(0);
    c.setSame = m_settings->GetRowSameDifCount(1);
    c.rowDif = m_cmp->GetRowSameDifCount(0);
    c.rowSame = m_cmp->GetRowSameDifCount(1);
    c.colDif = m_cmp->GetColSameDifCount(0);
    c.colSame = m_cmp->GetColSameDifCount(1);
    c.matched = m_cmp->GetResultSetColMatchedCount();
    // The data comparison's columns on one side alone are its settings'.
    for (int s : {0, 1}) EXPECT_EQ(m_cmp->GetColNewCount(s), c.setNew[s]) << s;
    return c;
  }
  // The user unmatches the pair holding the left column.
  void Split(const char* left) {
    const size_t ends = m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
    const int threads = m_cmp->m_nThreads;
    uint32_t flags = 0;
    ASSERT_GE(m_settings->OnCpUnmatch(0, {Item(0, left)}, true, flags), 0);
    ASSERT_TRUE(Settled(ends, threads));
    ASSERT_FALSE(m_settings->GetRowFromItemID(1, Item(0, left))) << left << " left without partner";
  }
  // The user matches the left column to the right one.
  void Join(const char* left, const char* right) {
    const size_t ends = m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
    const int threads = m_cmp->m_nThreads;
    ASSERT_GE(m_settings->OnCpMatchTo(0, Item(0, left), Item(1, right)), 0);
    ASSERT_TRUE(Settled(ends, threads));
    const uint64_t item = Item(0, left);
    const CS::RowT* other = m_settings->GetRowFromItemID(1, item);
    ASSERT_TRUE(other && std::string(other->column_name) == right) << left << " paired with " << right;
  }

  std::string m_table[2];
  SettingsOver m_settings;
  cmptest::NoticeWindow m_window;
};

TEST_P(DynSplitJoinTest, SplittingAndJoiningMoveEveryCounterAndTheOppositeStepRestoresThem) {
  // Three pairs whose settings agree, two unmatched columns per side; two
  // rows differ, in a and b, and the key k is the one pair without differences.
  const Counts start = Now();
  ASSERT_EQ(start, (Counts{{2, 2}, 0, 3, 2, 1, 2, 1, 3}));

  struct Case {
    const char* what;
    const char* left;   // the pair split, or the left column joined
    const char* right;  // nullptr: a split; else the right column joined
    // What the step moves: settings counters, data rows, data column pairs.
    int newDelta, difDelta, sameDelta;
    int rowDifDelta, colDifDelta, colSameDelta;
  } cases[] = {
      // Row 2 differed only in a and becomes same; row 3 still differs in b.
      {"split a pair with differences", "a", nullptr, +1, 0, -1, -1, -1, 0},
      // Rows 2 and 3 still differ in a.
      {"split another pair with differences", "b", nullptr, +1, 0, -1, 0, -1, 0},
      // The pair's names differ, so its settings do. It is compared from now
      // on and no row differs in it; split again, its settings no longer
      // differ, and it no longer counts as a same column pair.
      {"join two columns that hold the same values", "lo", "ro", -1, +1, 0, 0, 0, +1},
      // Row 1 now differs.
      {"join two columns that differ in a row", "lo2", "ro2", -1, +1, 0, +1, +1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Counts before = Now();
    if (c.right)
      ASSERT_NO_FATAL_FAILURE(Join(c.left, c.right));
    else
      ASSERT_NO_FATAL_FAILURE(Split(c.left));
    Counts want = before;
    for (int s : {0, 1}) want.setNew[s] += c.newDelta;
    want.setDif += c.difDelta;
    want.setSame += c.sameDelta;
    want.rowDif += c.rowDifDelta;
    want.rowSame -= c.rowDifDelta;
    want.colDif = static_cast<uint16_t>(want.colDif + c.colDifDelta);
    want.colSame = static_cast<uint16_t>(want.colSame + c.colSameDelta);
    want.matched = static_cast<uint16_t>(want.matched - c.newDelta);
    EXPECT_EQ(Now(), want);
    // The opposite step: a split pair joined again, a joined pair split.
    if (c.right)
      ASSERT_NO_FATAL_FAILURE(Split(c.left));
    else
      ASSERT_NO_FATAL_FAILURE(Join(c.left, c.left));
    EXPECT_EQ(Now(), before) << "back as before the step";
  }
}

// A matched pair left out of the comparison counts as ignored for the data
// comparison as its settings count it, and no longer once taken back in.
TEST_P(DynSplitJoinTest, AnIgnoredPairCountsAsIgnoredUntilItIsComparedAgain) {
  EXPECT_EQ(m_cmp->GetColIgnoreCount(), 0);
  for (bool ignore : {true, false}) {
    SCOPED_TRACE(ignore);
    const size_t ends = m_window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
    const int threads = m_cmp->m_nThreads;
    uint32_t flags = 0;
    ASSERT_GE(m_settings->OnCpIgnore(0, {Item(0, "b")}, ignore, flags), 0);
    ASSERT_TRUE(Settled(ends, threads));
    EXPECT_EQ(m_settings->GetRowIgnoreCount(), ignore ? 1u : 0u);
    EXPECT_EQ(m_cmp->GetColIgnoreCount(), ignore ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Products, DynSplitJoinTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
