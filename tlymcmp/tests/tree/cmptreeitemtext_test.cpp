// What the items view of a comparison tree shows: the item store's column
// records, the cell text and pen each column's formatter makes, the column
// list with its header counters, images, the active items and the filter
// bits that no item can meet.
#include <set>
#include <vector>
#include <thread>
#include <atomic>
#include <string>

#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/testrepository.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/cmptreefilter.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymcom/vocab/workstatus.h"

using treetest::TreeTest;

namespace {

class CmpTreeItemTextTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    BindAndAdmit();
    m_nullMarker = GETTEXT(256, GETTEXT::SHOW_NULL_FLAG).DisplayNull();
  }
  int64_t RowOf(int item) { return m_tree->GetItemRowID(m_items[size_t(item)]); }
  COstrelCmpTree::tagBUF* Row(int item) { return m_tree->GetDo().GetRow(RowOf(item)); }
  // The cell of the named store column: its text, and its pen in `pen`.
  std::string Cell(int item, const char* column, tagPenAttr* pen = nullptr, bool noFormat = false) {
    GETTEXT_PEN text(256, GETTEXT::SHOW_NULL_FLAG);
    text.SetNoFormat(noFormat);
    const int32_t col = m_tree->GetDo().GetColNum(column);
    EXPECT_GE(col, 0) << column;
    std::string out = m_tree->GetDisplayTextFromRowID(RowOf(item), col, text);
    if (pen) *pen = text.GetPen();
    return out;
  }
  const COstrelCmpTree::tagColInfo* Col(const std::vector<COstrelCmpTree::tagColInfo>& cols, const std::string& label) {
    for (const auto& c : cols)
      if (c.label == label) return &c;
    return nullptr;
  }
  std::string m_nullMarker;
};

TEST_P(CmpTreeItemTextTest, StoreColumnsRecordTheirGettersInOrder) {
  CDOstrelCmpTree& d = m_tree->GetDo();
  // Every column has its record, in the order of the names.
  ASSERT_EQ(size_t(d.GetStatColCount()), d.GetColumnNames().size());
  for (int32_t i = 0; i < d.GetStatColCount(); ++i) EXPECT_EQ(d.GetStatCol(i)->m_strName, d.GetColumnNames()[size_t(i)]);
  // The named indexes point at the columns of those names; "Ignore" comes
  // before the exclude columns in the store.
  struct Case {
    int32_t col;
    const char* name;
    int16_t type;
  } cases[] = {
      {d.GetColNumName(), "Name", SQL_VARCHAR},
      {d.GetColNumState(), "Task", SQL_VARCHAR},
      {d.GetColNumPercentDone(), "Progress", SQL_INTEGER},
      {d.GetColNumColCountNew(1), "New Col 2", SQL_INTEGER},
      {d.GetColNumColCountIgnore(), "Ignore", SQL_INTEGER},
      {d.GetColNumColCountExclude(0), "Exclude from Select 1", SQL_INTEGER},
      {d.GetColNumRowUpdCount(1, 1), "Inserted 2", SQL_INTEGER},
      {d.GetColNumRowUpdatesErrorCount(0), "Errors 1", SQL_INTEGER},
      {d.GetColNumRowCountNew(1), "New 2", SQL_INTEGER},
      {d.GetColNumRowCountSameDif(1), "Same", SQL_INTEGER},
      {d.GetColNumRowCount(0), "Rows 1", SQL_INTEGER},
      {d.GetColNumTaskStatus(), "Status", SQL_VARCHAR},
  };
  for (const Case& c : cases) {
    ASSERT_GE(c.col, 0) << c.name;
    EXPECT_EQ(d.GetColumnNames()[size_t(c.col)], c.name);
    EXPECT_EQ(d.GetStatColDataType(c.col), c.type) << c.name;
  }
  EXPECT_LT(d.GetColNumColCountIgnore(), d.GetColNumColCountExclude(0));
  EXPECT_EQ(d.GetColNumRowUpdCount(0, 3), -1);
  // The store's own text of a column (its compute kind) is the plain value.
  Row(2)->row_count[0].Set(1234567);
  GETTEXT plain(256, 0);
  EXPECT_EQ(std::string(d.GetStatColText(uint64_t(RowOf(2)), d.GetColNumRowCount(0), plain)), "1234567");
  // A cleared store has no columns left.
  d.ClearDataObject();
  EXPECT_EQ(d.GetStatColCount(), 0);
  EXPECT_EQ(d.GetColNumName(), -1);
}

// The tree lays out its store's columns again when it is set to a node, on
// the setting worker, while the list of its window looks them up on the
// user-interface thread: a lookup sees the old columns or the new ones.
TEST(CmpTreeStoreColumns, ALookupWhileTheColumnsAreLaidOutAgainSeesOneLayout) {
  CDOstrelCmpTree d(nullptr);
  ASSERT_EQ(d.SetDataObject("Schema", "Schema"), 0);
  std::atomic<bool> done{false};
  std::thread setter([&] {
    for (int i = 0; i < 400; ++i) {
      d.ClearDataObject();
      d.SetDataObject(i % 2 ? "Schema" : "Owner", "Schema");
    }
    done = true;
  });
  int wrong = 0;
  while (!done) {
    const int32_t status = d.GetColNumTaskStatus();
    const std::string schem = d.GetSchemColumnName(0);
    const std::vector<std::string> names = d.GetColumnNames();
    // Each lookup is one layout; between two lookups the layout may have
    // been cleared (no names yet) and laid out again.
    if (status >= 0 && !names.empty() && (size_t(status) >= names.size() || names[size_t(status)].empty())) ++wrong;
    if (!schem.empty() && schem != "Schema 1" && schem != "Owner") ++wrong;
  }
  setter.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(d.GetColumnNames()[size_t(d.GetColNumTaskStatus())], "Status");
}

TEST_P(CmpTreeItemTextTest, EachColumnsFormatterMakesItsTextAndPen) {
  const tagOstrelColor& colors = COstrelOption::Get().GetColor();
  const std::string zero = QVGetZeroDisplayText();
  COstrelCmpTree::tagBUF* row = Row(4);
  row->row_count_same_dif[0].Set(0);
  row->row_count_same_dif[1].Set(2500);
  row->row_count_new[1].Set(0);
  row->col_count_ignore.Set(3);
  row->col_count_exclude[0].Set(0);
  // One failed-update count unknown: the side's errors are unknown.
  row->row_upd_error_count[0][0].Set(1);
  row->row_upd_error_count[0][1].Set(0);
  for (int t = 0; t < 3; ++t) row->row_upd_error_count[1][t].Set(t);

  tagPenAttr pending;  // the default pen of a pending item: the pending colour
  m_tree->SetDfltItemColor(pending, RowOf(4));
  EXPECT_EQ(pending.m_clrText, colors.GetTaskPendingColor());

  struct Case {
    const char* column;
    std::string text;
    tagPenAttr pen;
  } cases[] = {
      {"Different", zero, pending},            // no different rows: the default pen
      {"Same", QVFormatCounterText(2500), colors.m_aPen[7]},
      {"New 1", m_nullMarker, colors.m_aPen[0]},  // never counted: the NULL marker, still the new pen
      {"New 2", zero, colors.m_aPen[0]},
      {"Ignore", "3", colors.m_aPen[9]},
      {"Exclude from Select 1", zero, pending},
      {"Errors 1", m_nullMarker, pending},
      {"Errors 2", "3", tagPenAttr(colors.GetTaskErrorColor(), 0, QVGetSysWindowColor())},
      {"Rows 1", m_nullMarker, pending},
      {"Progress", m_nullMarker, pending},  // no comparison object: no percent
      {"Task", m_nullMarker, tagPenAttr()},
      {"Status", "Pending", pending},
  };
  for (const Case& c : cases) {
    tagPenAttr pen;
    EXPECT_EQ(Cell(4, c.column, &pen), c.text) << c.column;
    EXPECT_TRUE(pen == c.pen) << c.column;
  }
  // Different rows take the difference pen once there are some.
  row->row_count_same_dif[0].Set(7);
  tagPenAttr pen;
  EXPECT_EQ(Cell(4, "Different", &pen), "7");
  EXPECT_TRUE(pen == colors.m_aPen[6]);
  // The name is a key column: the item's pen in the key font.
  EXPECT_EQ(Cell(4, "Name", &pen), "t4");
  EXPECT_TRUE(pen.m_bOverride);
  EXPECT_EQ(pen.m_clrText, pending.m_clrText);
  // Asked for no format, the store writes its own text: no grouping, no pen.
  EXPECT_EQ(Cell(4, "Same", &pen, true), "2500");
  EXPECT_TRUE(pen == tagPenAttr());
  // A plain converter gets the same text.
  GETTEXT text(256, GETTEXT::SHOW_NULL_FLAG);
  EXPECT_EQ(std::string(m_tree->GetDisplayTextFromRowID(RowOf(4), m_tree->GetDo().GetColNum("Same"), text)),
            QVFormatCounterText(2500));
  // The pen of a cell is the formatter's.
  EXPECT_TRUE(m_tree->GetCellPen(RowOf(4), m_tree->GetDo().GetColNum("Errors 2")) ==
              tagPenAttr(colors.GetTaskErrorColor(), 0, QVGetSysWindowColor()));
}

TEST_P(CmpTreeItemTextTest, CompleteItemsTakeTheSameOrDifferentColours) {
  const tagOstrelColor& colors = COstrelOption::Get().GetColor();
  treetest::ItemCmp same, differs;
  m_tree->OnCompareBegin(&same, m_items[0], nullptr, false);
  m_tree->OnCompareEnding(&same, nullptr, 0);
  m_tree->OnCompareBegin(&differs, m_items[1], nullptr, false);
  m_tree->OnCompareEnding(&differs, nullptr, 0);
  ASSERT_EQ(Row(0)->task_status, &TASK_STATUS::Complete);
  // Captured: same rows only on item 0, a different row on item 1.
  for (int item : {0, 1}) {
    for (int side = 0; side < 2; ++side) {
      Row(item)->row_count_new[side].Set(0);
      Row(item)->row_count[side].Set(5);
    }
    Row(item)->row_count_same_dif[1].Set(item == 0 ? 5 : 4);
    Row(item)->row_count_same_dif[0].Set(item == 0 ? 0 : 1);
  }
  ASSERT_TRUE(m_tree->GetDo().IsSame(RowOf(0)));
  ASSERT_FALSE(m_tree->GetDo().IsSame(RowOf(1)));
  tagPenAttr pen;
  pen.m_clrBk = 0x123456;
  m_tree->SetDfltItemColor(pen, RowOf(0));
  EXPECT_EQ(pen.m_clrText, colors.m_aPen[7].m_clrText);
  EXPECT_EQ(pen.m_clrBk2, colors.m_aPen[7].m_clrBk);
  EXPECT_EQ(pen.m_clrBk, 0x123456u);  // the background stays
  m_tree->SetDfltItemColor(pen, RowOf(1));
  EXPECT_EQ(pen.m_clrText, colors.m_aPen[6].m_clrText);
  EXPECT_EQ(Cell(1, "Status", &pen), "Compared");
  EXPECT_EQ(pen.m_clrText, colors.GetTaskCompleteColor());
}

TEST_P(CmpTreeItemTextTest, AnOpenComparisonShowsItsTaskAndProgress) {
  // Row locks are made as the rows are used: one stripe per row id modulo 128.
  const uint32_t madeBefore = m_tree->GetRowLocks().GetInitializedCount();
  const bool stripeMade = m_tree->GetRowLocks().IsStripeInitialized(uint32_t(RowOf(6)));
  treetest::ItemCmp cmp;
  m_tree->OnCompareBegin(&cmp, m_items[6], nullptr, false);
  // The tree keeps an open comparison in the row; this one the test keeps alive.
  Row(6)->cmp = &cmp;
  cmp.PushStatus(BASE_STATUS::Reading);
  std::string caption;
  cmp.GetStatusCaption(caption);
  ASSERT_FALSE(caption.empty());
  EXPECT_TRUE(m_tree->GetRowLocks().IsStripeInitialized(uint32_t(RowOf(6))));
  EXPECT_EQ(m_tree->GetRowLocks().GetInitializedCount(), madeBefore + (stripeMade ? 0 : 1));
  const int64_t sameStripe = RowOf(6) + 128;  // nothing new is made for it
  m_tree->LockRowID(sameStripe);
  m_tree->UnlockRowID(sameStripe);
  EXPECT_EQ(m_tree->GetRowLocks().GetInitializedCount(), madeBefore + (stripeMade ? 0 : 1));
  EXPECT_EQ(Cell(6, "Task"), caption);
  const int32_t pct = cmp.GetPercentDone();
  EXPECT_EQ(Cell(6, "Progress"), pct < 0 ? m_nullMarker : std::to_string(pct) + "%");
  std::set<int64_t> active{99};
  EXPECT_EQ(m_tree->GetActiveItems(active), 1);
  EXPECT_EQ(active, std::set<int64_t>{RowOf(6)});
  EXPECT_TRUE(m_tree->IsActiveRowID(RowOf(6)));
  EXPECT_FALSE(m_tree->IsActiveRowID(RowOf(5)));
  cmp.PopStatus();
  Row(6)->cmp = nullptr;
  m_tree->OnCompareEnding(&cmp, nullptr, 0);
  EXPECT_EQ(Cell(6, "Task"), m_nullMarker);
  EXPECT_EQ(m_tree->GetActiveItems(active), 1);
  EXPECT_TRUE(active.empty());
  EXPECT_FALSE(m_tree->IsActiveRowID(RowOf(6)));
}

TEST_P(CmpTreeItemTextTest, ColumnListFollowsTheHeaderCounters) {
  std::vector<COstrelCmpTree::tagColInfo> cols;
  m_tree->GetColInfo(cols);
  EXPECT_EQ(Col(cols, "New Col 1"), nullptr);
  EXPECT_EQ(Col(cols, "Errors 1"), nullptr);
  // An item that gains new columns on side 0, an ignored column and
  // failed updates on both sides.
  treetest::ItemCmp cmp;
  cmp.m_nColNew[0] = 2;
  cmp.m_nColIgnore = 1;
  m_tree->OnCompareBegin(&cmp, m_items[3], nullptr, false);
  for (int side = 0; side < 2; ++side) m_tree->SetHasRowUpdError(side, 2, Row(3));
  m_tree->GetColInfo(cols);
  const auto* colNew = Col(cols, "New Col 1");
  ASSERT_NE(colNew, nullptr);
  EXPECT_EQ(Col(cols, "New Col 2"), nullptr);
  EXPECT_EQ((m_tree.get()->*colNew->counter)(), 1);
  EXPECT_EQ(colNew->filterBit, cmptreefilter::COL_NEW1);
  EXPECT_EQ(colNew->alignment, 2);
  EXPECT_EQ(colNew->image.getImageID(), 16380u);
  EXPECT_EQ(colNew->image.getFlags(), uint32_t(ImageInfo::Side + 0));
  const auto* ignore = Col(cols, "Ignore");
  ASSERT_NE(ignore, nullptr);
  EXPECT_EQ(ignore->image.getImageID(), 16230u);
  // Both error columns are drawn in the first side's error colour.
  const auto* err1 = Col(cols, "Errors 1");
  const auto* err2 = Col(cols, "Errors 2");
  ASSERT_NE(err1, nullptr);
  ASSERT_NE(err2, nullptr);
  EXPECT_EQ(err1->colour, err2->colour);
  EXPECT_EQ(err2->image.getFlags(), uint32_t(ImageInfo::Side + 1));
  // A running task adds "Task" after "Name" (no task here).
  EXPECT_EQ(Col(cols, "Task"), nullptr);
  // Each column's value and formatter give the cell that the store's
  // column of the same name shows, by position as by row id.
  const int32_t position = m_tree->GetItem(RowOf(3));
  ASSERT_GE(position, 0);
  for (const auto& c : cols) {
    GETTEXT_PEN byList(256, GETTEXT::SHOW_NULL_FLAG);
    m_tree->GetDisplayText(position, c.value, c.formatter, byList);
    GETTEXT_PEN byStore(256, GETTEXT::SHOW_NULL_FLAG);
    m_tree->GetDisplayText(position, m_tree->GetDo().GetColNum(c.label.c_str()), byStore);
    EXPECT_EQ(byList.GetText(), byStore.GetText()) << c.label;
    EXPECT_TRUE(byList.GetPen() == byStore.GetPen()) << c.label;
  }
  EXPECT_EQ(Cell(3, "New Col 1"), "2");
  // A formatter kind takes the kind it is assigned: as NONE the value is the
  // plain text of its compute kind, as LONG the column's formatter runs.
  const auto* rows1 = Col(cols, "Rows 1");
  ASSERT_NE(rows1, nullptr);
  Row(3)->row_count[0].Set(4321);
  BASE_FORMATTER_TYPE kind(BASE_FORMATTER_TYPE::NONE);
  const tagBaseFormatter asKind(kind, rows1->formatter.m_pf);
  GETTEXT plain(256, 0);
  EXPECT_EQ(std::string(m_tree->GetDisplayText(position, rows1->value, asKind, plain)), "4321");
  kind = BASE_FORMATTER_TYPE::LONG;
  EXPECT_TRUE(kind == BASE_FORMATTER_TYPE::LONG);
  EXPECT_EQ(std::string(m_tree->GetDisplayText(position, rows1->value, asKind, plain)), QVFormatCounterText(4321));
  // Past the end of the list: the NULL text.
  GETTEXT past(256, GETTEXT::SHOW_NULL_FLAG);
  EXPECT_EQ(std::string(m_tree->GetDisplayText(int32_t(m_items.size()) + 3, cols[0].value, cols[0].formatter, past)),
            m_nullMarker);
  m_tree->OnCompareEnding(&cmp, nullptr, 0);
}

TEST_P(CmpTreeItemTextTest, FilterBitsNoItemMeetsAreDropped) {
  using namespace cmptreefilter;
  treetest::ItemCmp cmp;
  cmp.m_nColNew[0] = 3;
  cmp.m_nColExclude[1] = 1;
  m_tree->OnCompareBegin(&cmp, m_items[2], nullptr, false);
  ASSERT_EQ(m_tree->GetHasColNewCount(0), 1);
  m_tree->OnCompareEnding(&cmp, nullptr, 0);
  PumpUntil([&] { return !m_tree->IsRowFilterRunning(); });
  // Every bit has an item (or is not a column or update bit): nothing changes.
  m_tree->SetRowFilter(COL_NEW1 | COL_EXCLUDE_SEL2 | ROW_DIF, 0);
  PumpUntil([&] { return !m_tree->IsRowFilterRunning(); });
  EXPECT_EQ(m_tree->AdjustRowFilter(), 0);
  EXPECT_EQ(m_tree->GetRowFilterMask(), COL_NEW1 | COL_EXCLUDE_SEL2 | ROW_DIF);
  // The item's new columns go (3 to 0): its bit goes at the next compare.
  cmp.m_nColNew[0] = 0;
  m_tree->OnCompareBegin(&cmp, m_items[2], nullptr, false);
  EXPECT_EQ(m_tree->GetHasColNewCount(0), 0);
  EXPECT_EQ(m_tree->GetRowFilterMask(), COL_EXCLUDE_SEL2 | ROW_DIF);
  m_tree->OnCompareEnding(&cmp, nullptr, 0);
  PumpUntil([&] { return !m_tree->IsRowFilterRunning(); });
  // Only bits no item meets: the mask empties.
  m_tree->SetRowFilter(COL_IGNORE | ROW_ERROR2 | TS_COMPLETE_INSUPD, 0);
  PumpUntil([&] { return !m_tree->IsRowFilterRunning(); });
  EXPECT_EQ(m_tree->AdjustRowFilter(), 1);
  EXPECT_EQ(m_tree->GetRowFilterMask(), 0u);
  PumpUntil([&] { return !m_tree->IsRowFilterRunning(); });
}

TEST_P(CmpTreeItemTextTest, RowFilterMasksAndItemImages) {
  struct Case {
    uint32_t mask;
    const char* text;
  } cases[] = {{0x1000, "00001000"}, {0, "00000000"}, {0xFFEFF000, "ffeff000"}, {0x7B, "0000007b"}};
  for (const Case& c : cases) {
    std::string text = "left over";
    EXPECT_STREQ(COstrelCmpTree::FormatRowFilter(text, c.mask), c.text);
  }
  ImageInfo info, expected;
  ASSERT_EQ(m_tree->GetItemImageInfo(0, info), 1);
  m_tree->GetNodeAt(0)->GetImageInfo(expected);
  EXPECT_TRUE(info == expected);
  info.set(5, 0);
  EXPECT_EQ(m_tree->GetItemImageInfo(int32_t(m_items.size()), info), 0);
  EXPECT_FALSE(info.isValid());
  EXPECT_EQ(m_tree->GetItemImageInfoFromRowID(RowOf(7), info), 1);
}

TEST_P(CmpTreeItemTextTest, RestartDefaultsOfTheSynchronizeWizard) {
  std::array<std::vector<int32_t>, 3> rows;
  bool same = true, synced = true;
  // Nothing compared: neither all same nor all synchronized.
  m_tree->GetRestartDefault(ITEMSTYPE::All, rows, same, synced);
  EXPECT_FALSE(same);
  EXPECT_FALSE(synced);
  // Every item compared same and synchronized to the end.
  for (size_t i = 0; i < m_items.size(); ++i) {
    treetest::ItemCmp cmp;
    m_tree->OnCompareBegin(&cmp, m_items[i], nullptr, false);
    m_tree->OnCompareEnding(&cmp, nullptr, 0);
    COstrelCmpTree::tagBUF* r = Row(int(i));
    for (int side = 0; side < 2; ++side) r->row_count_new[side].Set(0);
    r->row_count_same_dif[0].Set(0);
    r->row_count_same_dif[1].Set(1);
    r->has_row_same_dif[1] = 1;
    r->synchronized = 1;
  }
  m_tree->GetRestartDefault(ITEMSTYPE::All, rows, same, synced);
  EXPECT_TRUE(same);
  EXPECT_TRUE(synced);
  // One item with a different row, another not synchronized.
  Row(3)->row_count_same_dif[0].Set(1);
  m_tree->GetRestartDefault(ITEMSTYPE::All, rows, same, synced);
  EXPECT_FALSE(same);
  EXPECT_TRUE(synced);
  Row(8)->synchronized = 0;
  m_tree->GetRestartDefault(ITEMSTYPE::All, rows, same, synced);
  EXPECT_FALSE(same);
  EXPECT_FALSE(synced);
}

// What the synchronize wizard offers to write: the items that pair two
// different tables or views, of the tree or of the chosen rows; a query on
// one side, or one result set on both, cannot be written.
TEST_P(CmpTreeItemTextTest, OnlyPairsOfTwoTablesCountAsUpdatable) {
  m_items[2]->SetRsType(1, RSTYPE::QUERY);
  m_items[5]->SetRsOid(1, m_items[5]->GetRsOid(0));
  EXPECT_EQ(m_tree->GetUpdatableCount(), int32_t(m_items.size()) - 2);
  auto at = [&](int item) { return m_tree->GetItem(RowOf(item)); };
  ASSERT_GE(at(3), 0);
  EXPECT_EQ(m_tree->GetUpdatableCount({at(2), at(3), at(5), at(7)}), 2);
  // Positions outside the visible list count nothing.
  EXPECT_EQ(m_tree->GetUpdatableCount({-1, int32_t(m_items.size()), at(3)}), 1);
  EXPECT_EQ(m_tree->GetUpdatableCount({}), 0);
  // Items that leave the view leave the chosen rows, not the tree.
  m_tree->SetRowFilter(cmptreefilter::ROW_DIF, 2);
  PumpUntil([&] { return !m_tree->IsRowFilterRunning(); });
  EXPECT_EQ(m_tree->GetItem(RowOf(3)), -1);
  EXPECT_EQ(m_tree->GetUpdatableCount({0}), 0);
  EXPECT_EQ(m_tree->GetUpdatableCount(), int32_t(m_items.size()) - 2);
}

TEST_P(CmpTreeItemTextTest, TheTreesSchedulesFollowItsNode) {
  // Stored in the repository's task types of the tree kind: one link each.
  ASSERT_NE(m_tree->GetCompareSchedule(), nullptr);
  EXPECT_EQ(m_tree->GetCompareSchedule()->GetTaskType(), TASK_TYPE::Compare);
  EXPECT_EQ(m_tree->GetGenSyncSchedule(1)->GetTaskType(), TASK_TYPE::GenerateSyncScript);
  EXPECT_EQ(m_tree->GetSyncSchedule(0)->GetTaskType(), TASK_TYPE::Synchronize);
  EXPECT_EQ(m_tree->GetSyncSchedule(1)->GetID(), 1u);
  EXPECT_EQ(m_tree->GetCompareSchedule()->GetSchedOid(), -1);
  // Pair schedules of the tree kind apply even before a link row exists.
  EXPECT_TRUE(m_tree->GetSyncSchedule(0)->IsScheduleApplicable());
  // Without a node there is nothing to link.
  m_tree->Set(nullptr, 0);
  EXPECT_FALSE(m_tree->GetCompareSchedule()->IsScheduleApplicable());
  EXPECT_EQ(m_tree->GetCmpObjAncFcd(), m_tree->GetObjectFcd());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeItemTextTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);
