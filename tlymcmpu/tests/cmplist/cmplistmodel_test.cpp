// The side lists' decisions over real comparisons of the sample: the state
// of each row, which rows are hatched on which side, placeholder columns, the
// header counts, the columns a column command takes and the moves that keep
// two lists in step.
#include "testsupport/doubles/samplecmp.h"

using namespace samplecmp;

namespace cmplistmodel_test {

class CmpListModelTest : public SampleCmpTest, public ::testing::WithParamInterface<Pair> {
 protected:
  void ExpectCounts(const char* table, const std::vector<std::pair<const char*, int64_t>>& counts, int16_t differing,
                    int16_t same);
};

TEST_P(CmpListModelTest, RowStatesAndHatchingOfTheCustomers) {
  Compare(GetParam(), "customer");
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_EQ(m_cmp->GetItemCount(), 6u);
  struct Case {
    int64_t id;
    CMP_ROWSTATE state;
    bool hatched[2];
  };
  const Case cases[] = {
      {1, CMP_ROWSTATE::Same, {false, false}},      {2, CMP_ROWSTATE::Different, {false, false}},
      {3, CMP_ROWSTATE::Different, {false, false}}, {4, CMP_ROWSTATE::Same, {false, false}},
      {5, CMP_ROWSTATE::OnlyLeft, {false, true}},   {6, CMP_ROWSTATE::OnlyRight, {true, false}},
  };
  for (const Case& c : cases) {
    const int64_t item = ItemOf(c.id);
    ASSERT_GE(item, 0) << c.id;
    EXPECT_STREQ(CmpRowStateName(cmplist::RowState(*m_cmp, uint64_t(item))), CmpRowStateName(c.state)) << c.id;
    for (int s : {0, 1}) EXPECT_EQ(cmplist::IsHatchedRow(*m_cmp, s, uint64_t(item), 0), c.hatched[s]) << c.id << " side " << s;
    // Hatching switched off hatches nothing.
    for (int s : {0, 1}) EXPECT_FALSE(cmplist::IsHatchedRow(*m_cmp, s, uint64_t(item), -1));
  }
  // Queued for the side that lacks it, customer 5 is pending and no longer
  // hatched there; queued the other way, customer 2 is pending too.
  const uint64_t five = uint64_t(ItemOf(5)), two = uint64_t(ItemOf(2));
  QueueInsert(five, 1);
  ASSERT_EQ(m_cmp->SyncItem(two, 0), 0);
  for (uint64_t item : {five, two}) EXPECT_EQ(cmplist::RowState(*m_cmp, item), CMP_ROWSTATE::Pending);
  EXPECT_FALSE(cmplist::IsHatchedRow(*m_cmp, 1, five, 0));
  // The side that lacks it shows the row the insert will write.
  GETTEXT gt(256, 0);
  const int32_t nameRight = SubOf(1, "name");
  ASSERT_GE(nameRight, 0);
  const char* t = m_cmp->GetDisplayTextItemID(1, m_cmp->GetItemID(five),
                                              uint32_t(m_subs[1][size_t(nameRight)].m_nResultSetCol), gt, 0);
  EXPECT_STREQ(t ? gt.GetText().c_str() : "", "Søren Kierkegaard");
  // Its own (stored) value is still none.
  m_cmp->GetDisplayTextItemID(1, m_cmp->GetItemID(five), uint32_t(m_subs[1][size_t(nameRight)].m_nResultSetCol), gt, 2);
  EXPECT_TRUE(gt.IsNULL());
  // A queued update leaves nothing of the row to mark as differing.
  const int32_t name = SubOf(0, "name");
  ASSERT_GE(name, 0);
  EXPECT_FALSE(cmplist::IsCellDif(*m_cmp, 0, two, m_subs[0][size_t(name)]));
  EXPECT_TRUE(cmplist::IsCellDif(*m_cmp, 0, uint64_t(ItemOf(3)), m_subs[0][size_t(SubOf(0, "email"))]));
}

// Each column's count is the engine's per-column difference count, on both
// sides; the display column counts split the matched columns by it.
void CmpListModelTest::ExpectCounts(const char* table, const std::vector<std::pair<const char*, int64_t>>& counts,
                                    int16_t wantDiffering, int16_t wantSame) {
  Compare(GetParam(), table);
  if (HasFatalFailure() || IsSkipped()) return;
  for (int s : {0, 1})
    for (auto& [label, n] : counts) {
      const int32_t sub = SubOf(s, label);
      ASSERT_GE(sub, 0) << label;
      const tagSubItem& item = m_subs[s][size_t(sub)];
      const cmplist::tagColCount count = cmplist::ColumnCount(*m_cmp, s, item);
      EXPECT_EQ(count.m_nDif, n) << label << " side " << s;
      EXPECT_EQ(uint64_t(count.m_nDif), m_cmp->GetColEffectiveDifCount(s, item.m_nResultSetCol)) << label;
    }
  int16_t differing = -1, same = -1;
  cmplist::DisplayColCount(*m_cmp, 0, m_subs[0], differing, same);
  EXPECT_EQ(differing, wantDiffering);
  EXPECT_EQ(same, wantSame);
}

TEST_P(CmpListModelTest, HeaderCountsOfTheCustomers) {
  ExpectCounts("customer", {{"id", 0}, {"name", 1}, {"city", 1}, {"email", 1}}, 3, 1);
}

TEST_P(CmpListModelTest, HeaderCountsOfTheOrders) {
  ExpectCounts("orders",
               {{"id", 0}, {"customer_id", 0}, {"product_id", 0}, {"quantity", 0}, {"amount", 1}, {"ordered_at", 1},
                {"note", 0}},
               2, 5);
}

TEST_P(CmpListModelTest, AColumnOfOneSideIsAPlaceholderOnTheOther) {
  Compare(GetParam(), "customer");
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_EQ(m_subs[0].size(), m_subs[1].size()) << "both sides show the same columns";
  for (size_t i = 0; i < m_subs[0].size(); ++i) EXPECT_EQ(m_subs[0][i].m_strLabel, m_subs[1][i].m_strLabel);
  const int32_t loyalty = SubOf(1, "loyalty");
  if (GetParam() == Pair::Sqlite) {
    EXPECT_EQ(loyalty, -1);
    for (const tagSubItem& s : m_subs[1]) EXPECT_TRUE(s.HasResultSetCol()) << s.m_strLabel;
    return;
  }
  // Only PostgreSQL has it: a placeholder on the MariaDB side that carries
  // no column, a plain but unmatched column on PostgreSQL's, counted nowhere.
  ASSERT_GE(loyalty, 0);
  const tagSubItem& right = m_subs[1][size_t(loyalty)];
  const tagSubItem& left = m_subs[0][size_t(loyalty)];
  EXPECT_FALSE(right.IsPlain());
  EXPECT_FALSE(right.HasResultSetCol());
  EXPECT_TRUE(left.HasResultSetCol());
  EXPECT_TRUE(left.m_bUnmatched);
  EXPECT_EQ(cmplist::ColumnCount(*m_cmp, 0, left).m_nDif, -1);
  EXPECT_EQ(cmplist::ColumnCount(*m_cmp, 1, right).m_nDif, -1);
}

// The row-filter submenu of each side: the differing pairs as the side
// names them; what is queued is listed for the side of a context menu only,
// and for both sides in the frame menu.
TEST_P(CmpListModelTest, RowFilterSubmenuOfTheCustomers) {
  Compare(GetParam(), "customer");
  if (HasFatalFailure() || IsSkipped()) return;
  std::vector<tagColPair> pairs;
  std::vector<uint32_t> cols[2];
  cpmenu::tagRowFilterInput in = cmplist::RowFilterInput(*m_cmp, 0, true, pairs, cols);
  EXPECT_EQ(in.m_vDifPairs, (std::vector<std::string>{"name", "city", "email"}));
  EXPECT_EQ(pairs.size(), 3u);
  EXPECT_FALSE(in.m_sides[0].Any());
  // Customer 5 queued for insertion on side 1, customer 2's update on side
  // 1: what is queued no longer differs, so only email (customer 3) does.
  QueueInsert(uint64_t(ItemOf(5)), 1);
  ASSERT_EQ(m_cmp->SyncItem(uint64_t(ItemOf(2)), 1), 0);
  in = cmplist::RowFilterInput(*m_cmp, 0, true, pairs, cols);
  EXPECT_EQ(in.m_vDifPairs, (std::vector<std::string>{"email"}));
  EXPECT_FALSE(in.m_sides[1].Any()) << "side 0's context menu lists side 0 only";
  in = cmplist::RowFilterInput(*m_cmp, 1, true, pairs, cols);
  EXPECT_TRUE(in.m_sides[1].m_bInserts);
  EXPECT_TRUE(in.m_sides[1].m_bUpdates);
  EXPECT_FALSE(in.m_sides[1].m_bDeletes);
  // The update of customer 2 writes the columns that differ there.
  EXPECT_EQ(in.m_sides[1].m_vUpdCols, (std::vector<std::string>{"name", "city"}));
  EXPECT_EQ(cols[1].size(), 2u);
  // The frame menu from side 0's list still lists side 1, in its own submenu.
  in = cmplist::RowFilterInput(*m_cmp, 0, false, pairs, cols);
  EXPECT_TRUE(in.m_sides[1].m_bUpdates);
  const tagCpEntry menu = cpmenu::BuildRowFilterMenu(in);
  bool titled = false;
  for (const tagCpEntry& e : menu.m_vChildren)
    if (e.m_nKind == tagCpEntry::Popup) titled = e.m_strText == cmplist::GetUpdatesItemDisplayName(1, {});
  EXPECT_TRUE(titled);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CmpListModelTest, ::testing::Values(Pair::Sqlite, Pair::PgMaria),
                         [](const auto& i) { return std::string(PairName(i.param)); });

TEST(CmpListEffectiveColumns, CtrlSelectionAndHeaderPopup) {
  struct Case {
    const char* what;
    int32_t effective;
    std::vector<int32_t> selected;
    int32_t popup;
    bool markHas, ctrl;
    std::vector<int32_t> want;
  };
  const Case cases[] = {
      {"no column", -1, {1, 2}, -1, true, false, {}},
      {"the current column alone", 2, {}, -1, false, false, {2}},
      {"the selection that includes it", 2, {1, 2, 4}, -1, true, false, {2, 1, 4}},
      {"a selection elsewhere", 2, {1, 4}, -1, false, false, {2}},
      {"Ctrl: only the current column", 2, {1, 2, 4}, -1, true, true, {2}},
      {"popup on a selected column", 4, {1, 4}, 4, false, false, {4, 1}},
      {"popup outside the selection", 3, {1, 4}, 3, true, false, {3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cmplist::EffectiveColumns(c.effective, c.selected, c.popup, c.markHas, c.ctrl), c.want) << c.what;
}

TEST(CmpListPairMoves, ScrollWidthAndFindTargets) {
  struct Scroll {
    const char* what;
    int32_t code;
    bool bar;
    int32_t pos, thisX, otherX, thisTop, otherTop;
    cmplist::tagScrollMove want;
  };
  const Scroll scrolls[] = {
      {"page down on side 0: the other gets the same top row", 3, true, 0, 0, 0, 20, 0, {0, 20 * 18}},
      {"wheel line down realigns horizontally", 1, false, 0, 40, 0, 1, 0, {40, 18}},
      {"a line step from the bar keeps the columns", 1, true, 0, 40, 0, 1, 0, {0, 18}},
      {"thumb to the same row moves nothing", 5, true, 7, 0, 0, 7, 7, {0, 0}},
      {"back up to the top", 2, true, 0, 0, 0, 0, 15, {0, -15 * 18}},
  };
  for (const Scroll& s : scrolls) {
    const auto m = cmplist::VScrollFollow(s.code, s.bar, s.pos, s.thisX, s.otherX, s.thisTop, s.otherTop, 18);
    EXPECT_EQ(m.m_nDx, s.want.m_nDx) << s.what;
    EXPECT_EQ(m.m_nDy, s.want.m_nDy) << s.what;
  }
  // A narrow column is centred; one wider than the client starts at the left.
  EXPECT_EQ(cmplist::FindInDisplayTarget(1000, 100, 400), 1000 + 50 - 200);
  EXPECT_EQ(cmplist::FindInDisplayTarget(1000, 500, 400), 1000);
  EXPECT_EQ(cmplist::FindInDisplayTarget(1000, 400, 400), 1000);
  // The wider side wins; flag 8 caps it at the maximum.
  EXPECT_EQ(cmplist::PairedAutoWidth(80, 200, 150, 0), 200);
  EXPECT_EQ(cmplist::PairedAutoWidth(80, 200, 150, 8), 150);
  EXPECT_EQ(cmplist::PairedAutoWidth(220, 30, 0, 8), 220);
  EXPECT_EQ(cmplist::DifToolTip("Köln", "Koeln"), "Köln\nKoeln");
}

}  // namespace cmplistmodel_test
