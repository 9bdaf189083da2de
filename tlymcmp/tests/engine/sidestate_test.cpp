// A side's state over real rows: relaxed value comparison, key lists, unique
// difference maps, pending queues, the synchronisation marks of the
// controller and its result bookkeeping.
#include <sstream>

#include "tlymcmp/tests/engine/twosided.h"

using namespace twoside;

namespace {

class SideStateTest : public TwoSidedTest {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server));
  }
  void Make(const std::string& cols, const std::string& left, const std::string& right) {
    ASSERT_TRUE(m_db.Exec("create table l (" + cols + ")"));
    ASSERT_TRUE(m_db.Exec("create table r (" + cols + ")"));
    ASSERT_TRUE(m_db.Exec("insert into l values " + left));
    ASSERT_TRUE(m_db.Exec("insert into r values " + right));
    Side(0).m_strSelect = "select * from l";
    Side(1).m_strSelect = "select * from r";
  }
  std::unique_ptr<tlytest::TestServer> m_server;
};

TEST_F(SideStateTest, RelaxationsMakeValuesEqual) {
  ColSet trim, nill;
  trim.cp.m_bRTrim = true;
  nill.cp.m_bNillIsNull = true;
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}, {"t", trim}, {"e", nill}, {"p", ColSet()}};
  // Row 1: trailing blanks under right trim, '' against NULL under empty-is-NULL.
  // Row 2: the same without the settings (column p) differs.
  Make("k integer, t varchar(10), e varchar(10), p varchar(10)", "(1, 'a  ', '', 'a'), (2, 'a', 'x', 'a  ')",
       "(1, 'a', null, 'a'), (2, 'a', 'x', 'a')");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(0), 0);
  EXPECT_EQ(m_cmp->GetItemIDDifCount(1), 1);
  EXPECT_EQ(Side(0).GetColDifCount(Side(0).Col("p")), 1u);
}

TEST_F(SideStateTest, AComparatorErrorMarkSuppressesTheRelaxations) {
  // Both NULL rules on every column: 0 and '' would count as NULL alike. A text the number comparator cannot
  // read marks an error, and the pair then differs as it stands. Column a is
  // integer against text (a direct cell), b text against integer (a swapped
  // cell whose mark must come back too).
  ColSet relaxed;
  relaxed.cp.m_bZeroIsNull = relaxed.cp.m_bNillIsNull = true;
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}, {"a", relaxed}, {"b", relaxed}};
  ASSERT_TRUE(m_db.Exec("create table l (k integer, a integer, b varchar(10))"));
  ASSERT_TRUE(m_db.Exec("create table r (k integer, a varchar(10), b integer)"));
  struct Case {
    const char* left;
    const char* right;
    int16_t difs;  // of the row's two pairs
  } cases[] = {
      {"(1, 0, '')", "(1, '', 0)", 2},       // unreadable '': no NULL rule applies
      {"(2, 0, null)", "(2, null, 0)", 0},   // zero against NULL: the rule applies (no comparator ran)
      {"(3, 7, '7')", "(3, '7', 7)", 0},     // readable text: equal values
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m_db.Exec(std::string("insert into l values ") + c.left));
    ASSERT_TRUE(m_db.Exec(std::string("insert into r values ") + c.right));
  }
  Side(0).m_strSelect = "select * from l";
  Side(1).m_strSelect = "select * from r";
  ASSERT_EQ(m_cmp->Run(), 0);
  ASSERT_EQ(m_cmp->GetItemCountBase(), std::size(cases));
  for (uint64_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(m_cmp->GetItemIDDifCount(i), cases[i].difs) << cases[i].left << " / " << cases[i].right;
}

TEST_F(SideStateTest, KeyListsKeepSequenceAndRenumber) {
  for (int s : {0, 1})
    Side(s).m_settings = {{"a", Key(1)}, {"b", Key(2)}, {"c", Key(3)}, {"d", Key(2)}};
  Make("a integer, b integer, c integer, d integer", "(1, 2, 3, 4)", "(1, 2, 3, 4)");
  ASSERT_EQ(m_cmp->Run(), 0);
  SideStore& s = Side(0);
  const uint32_t a = s.Col("a"), b = s.Col("b"), c = s.Col("c"), d = s.Col("d");
  EXPECT_EQ(s.GetKey(), (std::vector<uint32_t>{a, b, d, c}));  // d (2) after b (2), before c (3)
  EXPECT_EQ(s.RemoveFromKey(a), 3u);
  EXPECT_EQ(s.GetResultSetCp(b).m_nKeySeq, 1);
  EXPECT_EQ(s.GetResultSetCp(c).m_nKeySeq, 2);
  // A key column is not compared; out of the key it joins the compared columns at the end.
  s.GetResultSetCp(c).m_nKeySeq = 0;
  s.UpdatevCmp(c, false);
  EXPECT_EQ(s.GetCmpColumns().back(), c);
  s.UpdatevCmp(c, true);
  EXPECT_TRUE(std::find(s.GetCmpColumns().begin(), s.GetCmpColumns().end(), c) == s.GetCmpColumns().end());
  std::string key;
  EXPECT_STREQ(m_cmp->GetKeyStringFromID(1, 0, key, nullptr), "1-2-4-3");
}

TEST_F(SideStateTest, FlagsCountsAndEffectiveDifferences) {
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}, {"v", Updatable()}};
  Make("k integer, v varchar(10)", "(1, 'a')", "(1, 'b')");
  ASSERT_EQ(m_cmp->Run(), 0);
  SideStore& l = Side(0);
  SideStore& r = Side(1);
  const uint32_t v = l.Col("v");
  const int64_t row = m_cmp->GetCmpResult(0)->m_nRowID[0];
  // 'v' is written by an applied update: not a difference, a verify.
  l.SetColDif(l.GetRowFromIDChecked(row), v, DoT::DifVerify);
  EXPECT_FALSE(l.IsRowIDColDif(row, v));
  EXPECT_TRUE(l.IsRowIDColVerify(row, v));
  std::vector<uint32_t> cols;
  EXPECT_EQ(l.GetDifColumns(cols, l.GetRowFromIDChecked(row)), 0u);
  // 5 differences less 2 queued here and 3 queued on the other side.
  for (int i = 0; i < 4; ++i) l.IncrementColDifCount(v);
  for (int i = 0; i < 2; ++i) l.AddPendingUpdateDif(v);
  for (int i = 0; i < 3; ++i) r.AddPendingUpdateDif(v);
  EXPECT_EQ(l.GetColDifCount(v), 5u);
  EXPECT_EQ(l.GetColEffectiveDifCount(v), 0u);
  DOMASK both(2u), left(0u);
  EXPECT_TRUE(both[0] && both[1]);
  EXPECT_TRUE(left[0] && !left[1]);
}

TEST_F(SideStateTest, UniqueDifferenceMapsCountPairs) {
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}};
  Make("k integer, v varchar(10)", "(1, null), (2, 'a'), (3, 'a'), (4, 'a'), (5, 'abc')",
       "(1, 'x'), (2, null), (3, 'b'), (4, 'b'), (5, 'ABC')");
  MapUniqueDif* map = nullptr;
  m_cmp->m_fnBeforeCompare = [&] { map = Side(0).CreateUniqueDifMap(Side(0).Col("v")); };
  ASSERT_EQ(m_cmp->Run(), 0);
  ASSERT_NE(map, nullptr);
  // (NULL,'x'), ('a',NULL), ('a','b') twice, ('abc','ABC').
  ASSERT_EQ(map->GetCount(), 4u);
  std::vector<uint32_t> counts;
  for (auto& [key, info] : map->m_map) counts.push_back(info.m_nCount);
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 1, 2, 1}));
  std::ostringstream tip;
  EXPECT_EQ(Side(0).GetColUniqueToolTipText(Side(0).Col("v"), tip, 1), 1);
  EXPECT_EQ(tip.str(), "(NULL)\nx  (1)\n\n3 additional item(s) not shown");
  // Removing ('a','b'): 1, then 0 (gone), then -1.
  const tagCmpResult* r = m_cmp->GetCmpResult(2);
  const DoT::RowT* rows[2] = {Side(0).GetRowFromIDChecked(r->m_nRowID[0]), Side(1).GetRowFromIDChecked(r->m_nRowID[1])};
  const uint32_t cols[2] = {uint32_t(Side(0).Col("v")), uint32_t(Side(1).Col("v"))};
  EXPECT_EQ(Side(0).RemoveDifVal(rows, cols), 1);
  EXPECT_EQ(Side(0).RemoveDifVal(rows, cols), 0);
  EXPECT_EQ(Side(0).RemoveDifVal(rows, cols), -1);
  EXPECT_EQ(Side(0).AddDifVal(rows, cols), 0);
  EXPECT_EQ(Side(0).AddDifVal(rows, cols), 1);
}

// A value pair leaves both sides' unique differences while its row's update
// is queued and comes back when the update is withdrawn, one row at a time:
// a pair two rows share keeps counting the row still unqueued.
TEST_F(SideStateTest, QueuedUpdatesTakeTheirPairsOutOfTheUniqueDifferences) {
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}, {"v", Updatable()}};
  Make("k integer, v varchar(10)", "(1, 'a'), (2, 'a'), (3, 'c'), (4, 'e')", "(1, 'b'), (2, 'b'), (3, 'd'), (4, 'e')");
  m_cmp->m_fnBeforeCompare = [&] {
    for (int s : {0, 1}) Side(s).CreateUniqueDifMap(uint32_t(Side(s).Col("v")));
  };
  ASSERT_EQ(m_cmp->Run(), 0);
  const uint32_t v[2] = {uint32_t(Side(0).Col("v")), uint32_t(Side(1).Col("v"))};
  // Each side's tip groups by its own value and lists the other side's under it.
  auto tips = [&] {
    std::string out;
    for (int s : {0, 1}) {
      std::ostringstream os;
      EXPECT_EQ(m_cmp->GetColUniqueToolTipText(s, v[s], os, 10), 1);
      out += (s ? " | " : "") + os.str() + " #" + std::to_string(m_cmp->GetColEffectiveUniqueDifCount(s, v[s]));
    }
    return out;
  };
  const std::string all = "a\nb  (2)\n\nc\nd  (1) #2 | b\na  (2)\n\nd\nc  (1) #2";
  EXPECT_EQ(tips(), all);
  ASSERT_EQ(m_cmp->SyncItem(2, 1), 0);
  EXPECT_EQ(tips(), "a\nb  (2) #1 | b\na  (2) #1");
  ASSERT_EQ(m_cmp->SyncItem(0, 1), 0);
  EXPECT_EQ(tips(), "a\nb  (1) #1 | b\na  (1) #1");
  // The comparison tells the column's queued updates and its list of them.
  std::vector<uint32_t> cols;
  EXPECT_EQ(m_cmp->GetColUpdCount(1, 1, v[1]), 2u);
  EXPECT_EQ(m_cmp->GetPendingUpdColumns(1, cols), 1u);
  EXPECT_EQ(cols, std::vector<uint32_t>{v[1]});
  EXPECT_EQ(m_cmp->GetPendingUpdColumns(0, cols), 0u);
  EXPECT_EQ(m_cmp->UnsyncItemID(2, 1), 1);
  EXPECT_EQ(tips(), "a\nb  (1)\n\nc\nd  (1) #2 | b\na  (1)\n\nd\nc  (1) #2");
  // Leaving the column out of updates puts back the pairs of the rows still queued.
  Side(1).SetColUpdatable("v", false);
  EXPECT_EQ(tips(), all);
  EXPECT_EQ(m_cmp->GetColUpdCount(1, 1, v[1]), 0u);
  EXPECT_EQ(Side(1).GetPendingUpdateCount(), 0u);
}

TEST_F(SideStateTest, QueuesTakeUpdatableDifferencesOnly) {
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}, {"c", Updatable()}, {"w", ColSet()}};
  Make("k integer, c varchar(10), w varchar(10)", "(1, 'a', 'x'), (2, 'a', 'y'), (3, 'b', 'z')",
       "(1, 'a', 'X'), (2, 'b', 'y'), (3, 'c', 'z')");
  ASSERT_EQ(m_cmp->Run(), 0);
  SideStore& target = Side(1);
  // Row 1 differs only in w, which is not updatable: nothing is queued.
  EXPECT_EQ(m_cmp->SyncItem(0, 1), -1);
  EXPECT_EQ(target.GetPendingUpdateCount(), 0u);
  EXPECT_EQ(m_cmp->SyncItem(1, 1), 0);
  EXPECT_EQ(m_cmp->SyncItem(2, 1), 0);
  EXPECT_EQ(m_cmp->SyncItem(2, 1), 1);  // already queued
  const uint32_t c = target.Col("c");
  EXPECT_EQ(target.GetPendingUpdateCount(), 2u);
  EXPECT_EQ(target.GetColUpdCount(1, c), 2u);
  std::vector<uint32_t> list;
  EXPECT_EQ(target.GetPendingUpdColumns(list), 1u);
  // c's two differences are covered; w's is not.
  ASSERT_EQ(m_cmp->GetDifPairs().size(), 1u);
  EXPECT_EQ(m_cmp->GetDifPairs()[0].m_aCol[1], target.Col("w"));
  EXPECT_EQ(m_cmp->GetRowEffectivelySameCount(), 2);
  // The queued update shows the other side's value in the differing column only.
  GETTEXT gt(64, GETTEXT::SHOW_NULL_FLAG);
  EXPECT_STREQ(m_cmp->GetDisplayTextItemID(1, 1, c, gt), "a");
  EXPECT_STREQ(m_cmp->GetDisplayTextItemID(1, 1, target.Col("w"), gt), "y");
  EXPECT_THROW(target.GetPendingUpdate(2), std::out_of_range);
  // Switching c's update flag off empties the queue and clears the marks.
  target.SetColUpdatable("c", false);
  EXPECT_EQ(target.GetPendingUpdateCount(), 0u);
  EXPECT_EQ(target.GetPendingUpdColumns(list), 0u);
  EXPECT_FALSE(m_cmp->IsPendingUpdateItemID(1, 1));
  EXPECT_FALSE(m_cmp->IsPendingUpdateItemID(1, 2));
  EXPECT_EQ(m_cmp->GetDifPairs().size(), 2u);
}

// A column left out of updates and put back while rows stay queued: its
// queued differences count for their rows again, so a row whose every
// difference is queued is effectively the same once more, and the column
// is back in the side's list of queued columns.
TEST_F(SideStateTest, AColumnPutBackIntoUpdatesCoversItsQueuedRowsAgain) {
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}, {"c", Updatable()}, {"w", Updatable()}};
  // Row 1 differs in c and w, row 2 in c.
  Make("k integer, c varchar(10), w varchar(10)", "(1, 'a', 'x'), (2, 'a', 'y')", "(1, 'b', 'X'), (2, 'b', 'y')");
  ASSERT_EQ(m_cmp->Run(), 0);
  SideStore& target = Side(1);
  const uint32_t w = target.Col("w");
  ASSERT_EQ(m_cmp->SyncItem(0, 1), 0);
  ASSERT_EQ(m_cmp->SyncItem(1, 1), 0);
  std::vector<uint32_t> list;
  struct Step {
    bool wUpdatable;
    int64_t effectivelySame;
    uint64_t wQueued;
    size_t queuedCols;
  } steps[] = {{true, 2, 1, 2}, {false, 1, 0, 1}, {true, 2, 1, 2}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.wUpdatable);
    target.SetColUpdatable("w", st.wUpdatable);
    EXPECT_EQ(m_cmp->GetRowEffectivelySameCount(), st.effectivelySame);
    EXPECT_EQ(target.GetColUpdCount(1, w), st.wQueued);
    EXPECT_EQ(target.GetPendingUpdColumns(list), st.queuedCols);
    // Both rows stay queued for c.
    EXPECT_TRUE(m_cmp->IsPendingUpdateItemID(1, 0));
    EXPECT_TRUE(m_cmp->IsPendingUpdateItemID(1, 1));
    EXPECT_EQ(target.GetPendingUpdateCount(), 2u);
  }
}

TEST_F(SideStateTest, DeletesInsertsLocksAndBookkeeping) {
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}};
  Make("k integer, v varchar(10)", "(1, 'a'), (2, 'b')", "(2, 'b'), (3, 'c')");
  ASSERT_EQ(m_cmp->Run(), 0);
  // A matched result is no delete.
  EXPECT_EQ(m_cmp->DeleteItemID(0, 1), 1);
  EXPECT_EQ(m_cmp->DeleteItemID(0, 0), 0);
  EXPECT_EQ(m_cmp->DeleteItemID(0, 0), 1);
  EXPECT_EQ(Side(0).GetPendingDeleteCount(), 1u);
  EXPECT_EQ(m_cmp->UnsyncItemID(0, 0), 1);
  EXPECT_EQ(Side(0).GetPendingDeleteCount(), 0u);
  EXPECT_EQ(m_cmp->UnsyncItemID(0, 0), 0);
  // Locks: the right side's cannot be had.
  Side(1).m_bLockFree = false;
  EXPECT_EQ(m_cmp->AcquireUpReadLocks(DOMASK(false, true), 0), 0);
  EXPECT_EQ(Side(0).m_nLocks, 0);
  EXPECT_EQ(m_cmp->AcquireUpReadLocks(DOMASK(true), 0), 0);
  EXPECT_EQ(Side(0).m_nLocks, 0);  // the left lock taken first went back
  // Breaking up the match appends a visible left-only result.
  const uint64_t left = m_cmp->BreakUpResult(1);
  ASSERT_EQ(left, 3u);
  EXPECT_TRUE(m_cmp->IsNewItemID(0, left));
  EXPECT_TRUE(m_cmp->IsNewItemID(1, 1));
  EXPECT_EQ(m_cmp->GetItemFromItemID(left), 3);
  // Merging 1 (right only) and 3 (left only) keeps 1 and erases 3.
  EXPECT_EQ(m_cmp->MergeResult(left, 1), 1u);
  EXPECT_TRUE(m_cmp->IsMatchItemID(1));
  EXPECT_EQ(m_cmp->GetItemCountBase(), 3u);
  EXPECT_EQ(m_cmp->GetItemCount(), 3u);
  EXPECT_EQ(m_cmp->MergeResult(0, 1), PairCmp::NONE64);
}

}  // namespace

namespace {

TEST_F(SideStateTest, CaseInsensitiveKeysSortAndJoinAlike) {
  ColSet key = Key(1);
  key.cp.m_bCaseSensitive = false;
  for (int s : {0, 1}) Side(s).m_settings = {{"k", key}};
  Make("k varchar(10), v integer", "('b', 1), ('A', 2), ('c', 3)", "('B', 1), ('a', 2)");
  ASSERT_EQ(m_cmp->Run(), 0);
  EXPECT_EQ(m_cmp->Records("k"), "A/a b/B c/-");
}

TEST_F(SideStateTest, RowFilterPassesByStateQueueAndColumn) {
  for (int s : {0, 1}) Side(s).m_settings = {{"k", Key(1)}, {"v", Updatable()}};
  Make("k integer, v varchar(10)", "(1, 'a'), (2, 'b'), (3, 'c')", "(1, 'a'), (2, 'x'), (4, 'd')");
  ASSERT_EQ(m_cmp->Run(), 0);
  using O = tagCmpRowFilterOption;
  const tagColPair v(uint32_t(Side(0).Col("v")), uint32_t(Side(1).Col("v")));
  struct Case {
    uint32_t flags;
    std::vector<tagColPair> pairs;
    const char* pass;  // per result: 1/1, 2/2, 3/-, -/4
  } cases[] = {{0, {}, "1111"},          {O::Dif, {}, "0100"},     {O::Same, {}, "1000"},
               {O::New0, {}, "0010"},    {O::New1, {}, "0001"},    {0, {v}, "0100"},
               {O::QueuedUpd0 << 4, {}, "0000"}};
  for (const Case& c : cases) {
    O opt;
    opt.SetBaseAttr(c.flags, c.pairs, {}, {});
    std::string got;
    for (uint64_t i = 0; i < 4; ++i) got += m_cmp->IsPassBaseRowFilter(*m_cmp->GetCmpResult(i), opt) ? "1" : "0";
    EXPECT_EQ(got, c.pass) << c.flags;
  }
  // Queued towards the right side, the difference is covered: the column
  // rule no longer passes it, the right side's queued-update bit does.
  ASSERT_EQ(m_cmp->SyncItem(1, 1), 0);
  O byCol, byQueue;
  byCol.SetBaseAttr(0, {v}, {}, {});
  byQueue.SetBaseAttr(O::SideBit(O::QueuedUpd0, 1), {}, {}, {});
  EXPECT_FALSE(m_cmp->IsPassBaseRowFilter(*m_cmp->GetCmpResult(1), byCol));
  EXPECT_TRUE(m_cmp->IsPassBaseRowFilter(*m_cmp->GetCmpResult(1), byQueue));
}

}  // namespace
