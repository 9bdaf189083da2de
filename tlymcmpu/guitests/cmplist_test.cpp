// The two side lists of a comparison on the test display, over real
// comparisons of the sample's customers: SampleA against SampleB on SQLite,
// and PostgreSQL against MariaDB, with the repository on SQLite and on
// PostgreSQL. Each test makes its own frame, drives the lists with events
// and waits for their paints and the engine's notices.
#include <gtest/gtest.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <set>

#include "cmplists.h"
#include "testsupport/logcapture.h"
#include "testsupport/filedialogseen.h"
#include "testsupport/tempfiles.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcomu/helpers/saveparams.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/ui/qvthemeimage.h"
#include "tlymcmpu/cmplist/cmplistimages.h"
#include "tlymcmpu/cmplist/cpmenumodel.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymmn/listctrl/listctrlostreltext.h"
#include "tlymmn/tree/dragdata.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "tlymcmp/values/parsetype.h"

using namespace samplecmp;
using cmplists::PairedLists;

namespace cmplist_test {

// A settings window whose columns are the ones these tests lay out (match
// and comparison columns, no types, identity or unique counts), put back
// as they were when it goes; updates apply when the test says so.
class SettingsWnd : public CWndOstrelCmpSettings {
 public:
  explicit SettingsWnd(COstrelCmpSettings* settings) : CWndOstrelCmpSettings(settings) {
    for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues()) m_saved[uint32_t(*sw)] = GetShow().IsShow(*sw);
    for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues())
      ShowCol(*sw, *sw == SETTINGSSHOWCOL::Match || *sw == SETTINGSSHOWCOL::Comparison);
  }
  ~SettingsWnd() override {
    for (const SETTINGSSHOWCOL* sw : SETTINGSSHOWCOL::GetValues()) ShowCol(*sw, m_saved[uint32_t(*sw)]);
  }
  bool IsUpdatesApplicable() const override { return m_bUpdatesApplicable; }
  bool m_bUpdatesApplicable = false;

 private:
  std::array<bool, 10> m_saved{};
};

class CmpListWindowTest : public SampleCmpTest, public ::testing::WithParamInterface<PairRepository> {
 protected:
  tlytest::ServerKind RepositoryKind() const override { return std::get<1>(GetParam()); }
  Pair Paired() const { return std::get<0>(GetParam()); }
  void SetUp() override {
    SampleCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Compare(Paired(), "customer");
  }
  bool Ready() { return !HasFatalFailure() && !IsSkipped(); }
  // The hatched cells of a row after the last paint; plain: leaving out
  // the placeholders of columns the other side alone has.
  static std::set<int32_t> HatchedCols(cmplists::List& l, int64_t row, bool plain = false) {
    std::set<int32_t> cols;
    for (auto [r, c] : l.GetHatchedCells())
      if (r == row && (!plain || l.GetSubItem(c)->HasResultSetCol())) cols.insert(c);
    return cols;
  }
};

TEST_P(CmpListWindowTest, BothSidesShowTheSameRowsAndHatchWhatASideLacks) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  for (int s : {0, 1}) {
    EXPECT_EQ(lists[s].GetItemCount(), 6) << "side " << s;
    EXPECT_EQ(lists[s].GetColumnCount(), int32_t(m_subs[0].size()));
  }
  const int64_t five = ItemOf(5), six = ItemOf(6), one = ItemOf(1);
  // Customer 5 is hatched on SampleB's side in every column, customer 6 on SampleA's.
  EXPECT_EQ(HatchedCols(lists[1], five).size(), m_subs[1].size());
  EXPECT_EQ(HatchedCols(lists[0], six).size(), m_subs[0].size());
  const int32_t name = SubOf(0, "name");
  EXPECT_EQ(HatchedCols(lists[0], five).count(name), 0u);
  EXPECT_EQ(HatchedCols(lists[1], six).count(name), 0u);
  // The hatch shows on the display: two colours in a cell of no text.
  const wxImage shot = uitest::Capture(&lists[1]);
  const wxRect cell = lists[1].GetSubItemRect(int32_t(five), name);
  std::set<uint32_t> colours;
  for (int x = cell.GetLeft() + 2; x < cell.GetRight() - 2; ++x)
    for (int y = cell.GetTop() + 1; y < cell.GetBottom(); ++y) {
      const wxColour c = uitest::Pixel(shot, x, y);
      colours.insert(uint32_t(c.Red()) << 16 | uint32_t(c.Green()) << 8 | c.Blue());
    }
  EXPECT_GE(colours.size(), 2u) << "a hatched cell is not of one colour";

  // Queued for insertion into SampleB, customer 5 is drawn with the row it
  // will get, not hatched.
  QueueInsert(uint64_t(five), 1);
  lists.Paint();
  EXPECT_TRUE(HatchedCols(lists[1], five, true).empty());
  GETTEXT gt(256, 0);
  lists[1].GetDisplayText(int32_t(five), SubOf(1, "name"), gt, 0);
  EXPECT_EQ(gt.GetText(), "Søren Kierkegaard");

  // A plain row of both sides has no hatch anywhere.
  EXPECT_TRUE(HatchedCols(lists[0], one).empty());
  EXPECT_TRUE(HatchedCols(lists[1], one, true).empty());

  // A column only PostgreSQL has: a hatched placeholder on MariaDB's side,
  // labelled as the other side's column.
  const int32_t loyalty = SubOf(0, "loyalty");
  if (Paired() == Pair::Sqlite) {
    EXPECT_EQ(loyalty, -1);
    return;
  }
  ASSERT_GE(loyalty, 0);
  for (int64_t row = 0; row < 6; ++row) {
    EXPECT_EQ(HatchedCols(lists[1], row).count(loyalty), 1u) << row;
    EXPECT_EQ(HatchedCols(lists[0], row).count(loyalty), row == six ? 1u : 0u) << row;
  }
  std::string label;
  lists[1].GetEffectiveSubItemLabel(loyalty, label);
  EXPECT_EQ(label, "loyalty");
}

// Each side's pane answers the state of every row as seen from its side:
// the customers of both sides, then two of them queued for SampleB.
TEST_P(CmpListWindowTest, EachPaneAnswersTheStatesOfTheRowsOnItsSide) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  using S = CMP_ROWSTATE;
  struct Case {
    int64_t id;
    S state;
    bool match, same, isNew[2], missing[2];
  };
  const Case cases[] = {
      {1, S::Same, true, true, {false, false}, {false, false}},
      {2, S::Different, true, false, {false, false}, {false, false}},
      {3, S::Different, true, false, {false, false}, {false, false}},
      {4, S::Same, true, true, {false, false}, {false, false}},
      // A row of one side has no differing value: its difference count is 0.
      {5, S::OnlyLeft, false, true, {true, false}, {false, true}},
      {6, S::OnlyRight, false, true, {false, true}, {true, false}},
  };
  for (const Case& c : cases) {
    const int32_t item = int32_t(ItemOf(c.id));
    ASSERT_GE(item, 0) << c.id;
    for (int s : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "customer " << c.id << " side " << s);
      cmplists::List& l = lists[s];
      EXPECT_STREQ(CmpRowStateName(l.GetRowState(item)), CmpRowStateName(c.state));
      EXPECT_EQ(l.IsMatch(item), c.match);
      EXPECT_EQ(l.IsSame(item), c.same);
      EXPECT_EQ(l.IsEffectiveSame(item), c.same);
      EXPECT_EQ(l.IsNew(item), c.isNew[s]);
      EXPECT_EQ(l.IsMissing(item), c.missing[s]);
      EXPECT_FALSE(l.IsPendingUpdate(item));
    }
  }
  // Customer 5 queued for insertion into SampleB, customer 2's update of
  // name and city too: both rows are pending on both panes, the updates on
  // SampleB's pane alone, by column; SampleA's pane sees them as the other side's.
  const int32_t two = int32_t(ItemOf(2)), five = int32_t(ItemOf(5));
  QueueInsert(uint64_t(five), 1);
  ASSERT_EQ(m_cmp->SyncItem(uint64_t(two), 1), 0);
  for (int s : {0, 1})
    for (int32_t item : {two, five}) {
      EXPECT_STREQ(CmpRowStateName(lists[s].GetRowState(item)), CmpRowStateName(S::Pending)) << item << " side " << s;
      EXPECT_EQ(lists[s].IsPendingUpdate(item), s == 1) << item << " side " << s;
    }
  auto col = [&](int s, const char* label) { return m_subs[s][size_t(SubOf(s, label))].m_nResultSetCol; };
  EXPECT_TRUE(lists[1].IsPendingUpdate(two, col(1, "name")));
  EXPECT_TRUE(lists[1].IsPendingUpdate(two, col(1, "city")));
  EXPECT_FALSE(lists[1].IsPendingUpdate(two, col(1, "email")));
  EXPECT_FALSE(lists[0].IsPendingUpdate(two, col(0, "name")));
  EXPECT_TRUE(lists[0].IsPendingUpdateX(two, col(0, "name")));
  EXPECT_FALSE(lists[0].IsPendingUpdateX(two, col(0, "email")));
  EXPECT_FALSE(lists[1].IsPendingUpdateX(two, col(1, "name"))) << "nothing is queued for SampleA";
  EXPECT_EQ(lists[0].GetRowState(-1), S::Same) << "no row";
}

TEST_P(CmpListWindowTest, NullsValueMapsAndTwoSidedTips) {
  if (!Ready()) return;
  // SampleA's customer 3 has no email; the city of customer 4 is NULL on both.
  // A string map on SampleB's city shows its texts; an image map on
  // SampleA's name shows images.
  const int32_t city = SubOf(1, "city"), email = SubOf(0, "email"), name = SubOf(0, "name");
  m_subs[1][size_t(city)].m_valueMap = MakeStrMap("(no city)", {{"London", "UK: London"}});
  // A picture the lists draw: a column's.
  const uint32_t picture = 15360;
  ASSERT_EQ(GetCmpListImageIds().front(), picture);
  m_subs[0][size_t(name)].m_valueMap = MakeImageMap(false, 0, {{"Ada Lovelace", picture}});
  COstrelOption::Get().SetShowNull(true);
  PairedLists lists(*m_cmp, m_subs);
  const int64_t one = ItemOf(1), two = ItemOf(2), three = ItemOf(3), four = ItemOf(4);
  EXPECT_EQ(lists[0].GetNullCells().count({int32_t(three), email}), 1u);
  EXPECT_EQ(lists[1].GetNullCells().count({int32_t(three), email}), 0u) << "SampleB has Zoë's email";
  EXPECT_EQ(lists[0].GetNullCells().count({int32_t(four), SubOf(0, "city")}), 1u) << "no map on SampleA's city";
  // The NULL font is a font of its own, not the list's.
  const wxFont* nullFont = CQVFontPool::Get().GetFont(&lists[0], FONTTYPE::ForNULL);
  ASSERT_NE(nullFont, nullptr);
  EXPECT_TRUE(nullFont->IsOk());
  EXPECT_FALSE(*nullFont == lists[0].GetFont());
  GETTEXT gt(256, 0);
  lists[1].GetDisplayText(int32_t(one), city, gt, 0);
  EXPECT_EQ(gt.GetText(), "UK: London");
  lists[1].GetDisplayText(int32_t(four), city, gt, 0);
  EXPECT_EQ(gt.GetText(), "(no city)");
  lists[1].GetDisplayText(int32_t(two), city, gt, 0);
  EXPECT_EQ(gt.GetText(), "Koeln") << "a value not in the map shows the engine's text";
  lists[0].GetDisplayText(int32_t(one), name, gt, 0);
  EXPECT_EQ(gt.GetImageID(), picture);
  EXPECT_TRUE(lists[0].isImageValueMap(name));
  EXPECT_TRUE(lists[0].isAlwaysShowToolTip(name));
  // The cell shows the picture in place of the name: colours of its own
  // where the other rows' names have text.
  {
    const wxImage shot = uitest::Capture(&lists[0]);
    const wxRect cell = lists[0].GetSubItemRect(int32_t(one), name);
    std::set<uint32_t> colours;
    for (int x = cell.GetLeft() + 1; x < cell.GetRight(); ++x)
      for (int y = cell.GetTop() + 1; y < cell.GetBottom(); ++y) {
        const wxColour c = uitest::Pixel(shot, x, y);
        colours.insert(uint32_t(c.Red()) << 16 | uint32_t(c.Green()) << 8 | c.Blue());
      }
    EXPECT_GE(colours.size(), 3u) << "the picture is drawn";
    GETTEXT text(256, 0);
    lists[0].GetDisplayText(int32_t(two), name, text, 0);
    EXPECT_EQ(text.GetImageID(), GETTEXT::NO_IMAGE) << "a name not in the map keeps its text";
  }

  // The mouse over a differing cell shows both sides' values.
  const int32_t cityLeft = SubOf(0, "city");
  lists[0].SetColumnWidth(cityLeft, 160, 0);
  uitest::MouseTo(&lists[0], lists.CellCentre(0, int32_t(two), cityLeft));
  ASSERT_TRUE(PumpUntil([&] { return lists[0].GetToolTip() != nullptr; }, uitest::kWait));
  EXPECT_EQ(lists[0].GetToolTipText().utf8_string(), "Köln\nKoeln");
  // A cell that is the same on both sides and fits has no tip.
  std::string tip;
  const int64_t id = int64_t(one) * lists[0].GetColumnCount() + cityLeft + 1;
  EXPECT_FALSE(lists[0].OnTTNeedText(id, tip));
  uitest::MouseAway();
  COstrelOption::Get().SetShowNull(false);
}

TEST_P(CmpListWindowTest, HeaderCountsAndACounterClickFilterTheRows) {
  if (!Ready()) return;
  std::string status;
  struct StatusGuard {
    ~StatusGuard() { CQVAppSite::SetStatusBarHandler(nullptr); }
  } guard;
  CQVAppSite::SetStatusBarHandler([&](const std::string& t) { status = t; });
  {
    PairedLists lists(*m_cmp, m_subs);
    const int32_t name = SubOf(0, "name"), id = SubOf(0, "id");
    for (int s : {0, 1}) {
      ASSERT_TRUE(uitest::Painted(&lists.Header(s)));
      EXPECT_EQ(lists[s].GetSubCounter(uint32_t(name)).m_nValue, 1) << s;
      EXPECT_EQ(lists[s].GetSubCounter(uint32_t(id)).m_nValue, -1) << "no differences: no counter shown";
      // Every column counts what the engine counts for it on the side; a
      // placeholder or a column without differences shows no counter.
      int64_t total = 0;
      for (int32_t c = 0; c < lists[s].GetColumnCount(); ++c) {
        const tagSubItem* sub = lists[s].GetSubItem(c);
        ASSERT_NE(sub, nullptr);
        const int64_t engine = sub->HasResultSetCol() && !sub->m_bUnmatched
                                   ? int64_t(m_cmp->GetColEffectiveDifCount(s, sub->m_nResultSetCol))
                                   : 0;
        EXPECT_EQ(lists[s].GetSubCounter(uint32_t(c)).m_nValue, engine > 0 ? engine : -1)
            << sub->m_strLabel << " side " << s;
        total += engine;
      }
      EXPECT_EQ(total, 3) << "name, city and email differ once each";
    }
    // Narrow, the counter's number is cut: its tip says it whole.
    lists[0].SetColumnWidth(name, 3, 0);
    ASSERT_TRUE(uitest::Painted(&lists.Header(0)));
    std::string tip;
    lists.Header(0).OnTTNeedText(name + 65536, tip);
    EXPECT_EQ(tip.substr(0, tip.find('\n')), "1 differences");
    EXPECT_NE(tip.find("Jürgen Müller\nJurgen Muller"), std::string::npos) << "the differing values of the row";
    lists[0].SetColumnWidth(name, 110, 0);
    ASSERT_TRUE(uitest::Painted(&lists.Header(0)));
    EXPECT_EQ(lists[1].GetSubItemRect(0, name).GetWidth(), lists[0].GetSubItemRect(0, name).GetWidth())
        << "the other side follows a width";

    // Hovering the counter tells what a click does; the click filters.
    const tagSubCounter& sc = lists[0].GetSubCounter(uint32_t(name));
    const wxPoint at((sc.m_rcValue.left + sc.m_rcValue.right) / 2, (sc.m_rcValue.top + sc.m_rcValue.bottom) / 2);
    uitest::MouseTo(&lists.Header(0), at);
    ASSERT_TRUE(PumpUntil([&] { return !status.empty(); }, uitest::kWait));
    EXPECT_EQ(status, "Filter rows to  name differences");
    uitest::MouseDown();
    uitest::MouseUp();
    // The filter runs on the engine's thread and tells the window when it is done.
    ASSERT_TRUE(PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return lists[0].GetItemCount() == 1 && lists[1].GetItemCount() == 1;
        },
        30000));
    EXPECT_EQ(ItemOf(2), 0) << "the one customer whose names differ";
    EXPECT_TRUE(lists[0].IsSubCounterPartOfFilter(name));
    lists[0].SetColumnWidth(name, 3, 0);
    ASSERT_TRUE(uitest::Painted(&lists.Header(0)));
    lists.Header(0).OnTTNeedText(name + 65536, tip);
    EXPECT_EQ(tip.substr(0, tip.find('\n')), "1 differences (filtered)");
    uitest::MouseAway();
  }
}

TEST_P(CmpListWindowTest, ThePairFollowsScrollsWidthsFocusAndTheCurrentColumn) {
  if (!Ready()) return;
  // Lists a few rows high and narrower than their columns, so that both scroll.
  PairedLists lists(*m_cmp, m_subs, false, wxSize(300, 90));
  struct Move {
    const char* what;
    int side;
    std::function<void(cmplists::List&)> act;
  };
  const int32_t last = lists[0].GetColumnCount() - 1;
  const Move moves[] = {
      {"a page down on side 0", 0, [](cmplists::List& l) { l.OnVScroll(CListCtrlOstrelBase::SB_PAGEDOWN, 0); }},
      {"the thumb of side 1 to the top", 1, [](cmplists::List& l) { l.OnVScroll(CListCtrlOstrelBase::SB_THUMBPOSITION, 0); }},
      {"the last column brought into view on side 1", 1, [last](cmplists::List& l) { l.FindInDisplaySubItem(uint32_t(last), true); }},
      {"the thumb of side 0 sideways", 0, [](cmplists::List& l) { l.OnHScroll(CListCtrlOstrelBase::SB_THUMBTRACK, 30); }},
  };
  for (const Move& m : moves) {
    m.act(lists[m.side]);
    EXPECT_EQ(lists[0].GetTopIndex(), lists[1].GetTopIndex()) << m.what;
    EXPECT_EQ(lists[0].GetScrollX(), lists[1].GetScrollX()) << m.what;
  }
  EXPECT_EQ(lists[0].GetScrollX(), 30);
  // The wheel on side 1 brings side 0 along.
  lists[0].OnVScroll(CListCtrlOstrelBase::SB_TOP, 0);
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = -120;
  wheel.m_wheelDelta = 120;
  wheel.m_linesPerAction = 3;
  wheel.SetPosition(lists.CellCentre(1, 0, 0));
  wheel.SetEventObject(&lists[1]);
  lists[1].GetEventHandler()->ProcessEvent(wheel);
  ASSERT_GT(lists[1].GetTopIndex(), 0);
  EXPECT_EQ(lists[0].GetTopIndex(), lists[1].GetTopIndex());

  // Resizing column 3 on side 1 resizes it on side 0; fitting takes the wider side.
  lists[1].SetColumnWidth(3, 77, 0);
  EXPECT_EQ(lists[0].GetHeaderCtrl()->GetItemWidth(3), 77);
  lists[0].SetColumnWidth(1, -1, 0);
  EXPECT_EQ(lists[0].GetHeaderCtrl()->GetItemWidth(1), lists[1].GetHeaderCtrl()->GetItemWidth(1));
  EXPECT_EQ(lists[0].GetHeaderCtrl()->GetItemWidth(1),
            std::max(lists[0].CalcSubItemWidth(1, -1, false), lists[1].CalcSubItemWidth(1, -1, false)));

  // A click on side 0 focuses the same row and column on side 1.
  lists[0].OnVScroll(CListCtrlOstrelBase::SB_TOP, 0);
  uitest::MouseTo(&lists[0], lists.CellCentre(0, 1, 2));
  uitest::MouseDown();
  uitest::MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return lists[0].GetFocusItem() == 1; }, uitest::kWait));
  EXPECT_EQ(lists[1].GetFocusItem(), 1);
  EXPECT_EQ(lists[1].GetCurrentSubItem(), 2);
  uitest::MouseAway();

  // Side by side the left list has no vertical scroll bar; stacked, the
  // upper has no horizontal one; side 1 keeps both.
  EXPECT_FALSE(lists[0].HasHScrollBar());
  EXPECT_TRUE(lists[0].HasVScrollBar());
  lists.Wnd().SetDisplayType(CWndOstrelCmpBase::Vertical);
  EXPECT_FALSE(lists[0].HasVScrollBar());
  EXPECT_TRUE(lists[1].HasVScrollBar() && lists[1].HasHScrollBar());
}

TEST_P(CmpListWindowTest, RowsDraggedFromOneSideReachTheOther) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  // A press selects customer 2's row on side 0; dragging it on carries it
  // onto side 1.
  const wxPoint press = lists.CellCentre(0, 1, 1);
  uitest::MouseTo(&lists[0], press);
  uitest::MouseDown();
  ASSERT_TRUE(PumpUntil([&] { return lists[0].IsRowSelected(1); }, uitest::kWait));
  for (int step = 1; step <= 4; ++step) uitest::MouseTo(&lists[0], press + wxPoint(step * 3, step * 30));
  ASSERT_TRUE(PumpUntil([&] { return lists[0].IsDragActive(); }, uitest::kWait));
  uitest::MouseTo(&lists[1], lists.CellCentre(1, 2, 1));
  ASSERT_TRUE(PumpUntil([&] { return !lists[1].GetDropData().m_vRows.empty(); }, uitest::kWait));
  EXPECT_EQ(lists[1].GetDropData().m_vRows, (std::vector<int32_t>{1}));
  EXPECT_TRUE(lists[1].IsApplicableDropData(lists[0].GetDrag().m_data));
  EXPECT_FALSE(lists[0].IsApplicableDropData(lists[0].GetDrag().m_data)) << "not onto its own list";
  // Rows of a list of another pair are not taken, whatever they carry.
  {
    auto* stranger = new cmplists::List(static_cast<CWndOstrelCmp<TDOstrelCmpDyn>*>(&lists.Wnd()), m_cmp->GetDo(0), 0);
    ASSERT_TRUE(stranger->Create(lists.Frame(), wxID_ANY, wxPoint(0, 0), wxSize(40, 40)));
    DragData foreign;
    ASSERT_TRUE(foreign.Set(stranger, std::vector<int32_t>{1}));
    EXPECT_FALSE(lists[1].IsApplicableDropData(foreign));
    EXPECT_FALSE(lists[0].IsApplicableDropData(foreign));
    stranger->Destroy();
  }
  // These lists take no drop: the release ends the drag and leaves the target.
  uitest::MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return !lists[0].IsDragActive(); }, uitest::kWait));
  EXPECT_TRUE(lists[1].GetDropData().m_vRows.empty());
  uitest::MouseAway();
}

// A side list that takes drops, as the table's data lists do: what a drop
// brought it.
class DropList : public cmplists::List {
 public:
  using cmplists::List::List;
  bool AllowDrop(bool) override { return true; }
  int32_t OnDrop(bool copy) override {
    m_vDrops.push_back({GetDropData().m_vRows, copy});
    return 1;
  }
  std::vector<std::pair<std::vector<int32_t>, bool>> m_vDrops;
};

TEST_P(CmpListWindowTest, RowsDroppedOnTheOtherSideReachItsDrop) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs, false, wxSize(560, 220), [this](CWndOstrelCmp<TDOstrelCmpDyn>* wnd, int side) {
    return new DropList(wnd, m_cmp->GetDo(side), uint32_t(side));
  });
  auto& target = static_cast<DropList&>(lists[1]);
  auto& source = static_cast<DropList&>(lists[0]);
  // Customers 2 and 3 selected on side 0, dragged from 2's row onto side 1
  // and released there: one drop, of both rows, on side 1 alone.
  const int32_t two = int32_t(ItemOf(2)), three = int32_t(ItemOf(3));
  lists[0].SelectRow(std::vector<int32_t>{two, three}, true, true);
  const wxPoint press = lists.CellCentre(0, two, 1);
  uitest::MouseTo(&lists[0], press);
  uitest::MouseDown();
  for (int step = 1; step <= 4; ++step) uitest::MouseTo(&lists[0], press + wxPoint(step * 3, step * 30));
  ASSERT_TRUE(PumpUntil([&] { return lists[0].IsDragActive(); }, uitest::kWait));
  uitest::MouseTo(&lists[1], lists.CellCentre(1, two, 1));
  ASSERT_TRUE(PumpUntil([&] { return !lists[1].GetDropData().m_vRows.empty(); }, uitest::kWait));
  uitest::MouseUp();
  ASSERT_TRUE(PumpUntil([&] { return !lists[0].IsDragActive(); }, uitest::kWait));
  ASSERT_EQ(target.m_vDrops.size(), 1u);
  std::vector<int32_t> rows = target.m_vDrops[0].first;
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<int32_t>{std::min(two, three), std::max(two, three)}));
  EXPECT_TRUE(source.m_vDrops.empty()) << "never onto the list it came from";
  EXPECT_TRUE(lists[1].GetDropData().m_vRows.empty()) << "the target is left after the drop";
  uitest::MouseAway();
}

// Copy As on a side's selected rows sends the pane those rows in every
// column the side holds (never a placeholder of the other side's column),
// in the chosen format; a text selection sends its own cells instead.
TEST_P(CmpListWindowTest, CopyAsSendsTheSelectedRowsInEveryColumnOfTheSide) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  struct Sent {
    std::vector<int> rows, cols;
    std::string file;
    const SAVEAS_FORMAT* format = nullptr;
  };
  std::vector<Sent> sent;
  lists.Frame()->Bind(TLYEVT_SAVE_AS_TEXT, [&](CSaveAsTextEvent& e) {
    sent.push_back({e.GetParam()->m_vRows, e.GetParam()->m_vColumns, e.GetParam()->m_strFileName,
                    &e.GetParam()->m_format});
  });
  const int32_t two = int32_t(ItemOf(2)), three = int32_t(ItemOf(3));
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    std::vector<int> own;
    for (int32_t c = 0; c < lists[side].GetColumnCount(); ++c)
      if (lists[side].GetSubItem(c)->HasResultSetCol()) own.push_back(c);
    // On MariaDB's side PostgreSQL's loyalty column is a placeholder.
    EXPECT_EQ(own.size(), m_subs[side].size() - (Paired() == Pair::PgMaria && side == 1 ? 1 : 0));
    lists[side].ClearTextSelection(true);
    lists[side].SelectRow(std::vector<int32_t>{two, three}, true, true);
    const std::pair<int, const SAVEAS_FORMAT*> formats[] = {{cmplists::List::ID_COPY_AS_CSV, &SAVEAS_FORMAT::CSV},
                                                             {cmplists::List::ID_COPY_AS_JSON, &SAVEAS_FORMAT::JSON},
                                                             {cmplists::List::ID_COPY_AS_XML, &SAVEAS_FORMAT::XML}};
    for (auto [command, format] : formats) {
      sent.clear();
      wxCommandEvent copy(wxEVT_MENU, command);
      lists[side].ProcessWindowEvent(copy);
      ASSERT_EQ(sent.size(), 1u) << command;
      EXPECT_EQ(sent[0].rows, (std::vector<int>{std::min(two, three), std::max(two, three)}));
      EXPECT_EQ(sent[0].cols, own);
      EXPECT_EQ(sent[0].file, "") << "copied, not saved";
      EXPECT_EQ(sent[0].format, format);
    }
    lists[side].SelectRow(-1, false, true);
  }
  // A text selection of one column's cells.
  const int32_t city = SubOf(0, "city");
  lists[0].SetSelectTextCellAnchor(two, city, false);
  lists[0].SetSelectTextCellEnd(two, city);
  sent.clear();
  wxCommandEvent csv(wxEVT_MENU, cmplists::List::ID_COPY_AS_CSV);
  lists[0].ProcessWindowEvent(csv);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].rows, (std::vector<int>{two}));
  EXPECT_EQ(sent[0].cols, (std::vector<int>{city}));
}

// Save As on a list's current cell asks for a file in the types that fit
// the cell, and writes the cell there. The save dialog is the toolkit's
// own: the test finds it once it shows, reads what it offers and answers it.
TEST_P(CmpListWindowTest, SaveAsOnACellOffersItsTypesAndWritesTheCell) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  tlytest::TempDir dir;
  const std::string existing = dir.Write("name.txt", "an older file, longer than the name");
  struct Case {
    const char* what;
    int64_t id;
    const char* column;
    bool enabled;
    std::string file, body;
  };
  const Case cases[] = {
      {"a text cell to a new file", 2, "city", true, dir.File("city.txt"), "Köln"},
      // The dialog asked whether to replace it, and the user said yes.
      {"a text cell over a file the user chose to replace", 1, "name", true, existing, "Ada Lovelace"},
      {"a NULL cell has nothing to save", 4, "city", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t col = SubOf(0, c.column);
    lists[0].SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &lists[0]; }, uitest::kWait));
    lists[0].GoToItem(int32_t(ItemOf(c.id)));
    lists[0].SetCurrentSubItem(col, 1);
    wxUpdateUIEvent can(COstrelSvcPane::ID_FILE_SAVE_AS);
    lists[0].ProcessWindowEvent(can);
    EXPECT_EQ(can.GetEnabled(), c.enabled);
    EXPECT_EQ(can.GetText().utf8_string(), std::string("Save ") + c.column + " &As...\tCtrl+K, Ctrl+A");
    if (!c.enabled) continue;
    // The dialog, once it shows, is answered with the case's file.
    uitest::FileDialogSeen seen(c.file);
    bool asking = true, polling = true;
    std::function<void()> answer = [&] {
      wxFileDialog* dlg = seen.m_pDialog;
      if (asking && (!dlg || !dlg->IsShown())) {
        wxTheApp->CallAfter(answer);
        return;
      }
      if (asking) dlg->EndModal(wxID_OK);
      polling = false;
    };
    wxTheApp->CallAfter(answer);
    wxCommandEvent save(wxEVT_MENU, COstrelSvcPane::ID_FILE_SAVE_AS);
    lists[0].ProcessWindowEvent(save);
    asking = false;
    ASSERT_TRUE(PumpUntil([&] { return !polling; }, uitest::kWait));
    // A text cell offers the text types first, then its raw form.
    const std::string& offered = seen.m_strWildcard;
    const std::string text = offered.substr(0, offered.find('|'));
    EXPECT_TRUE(text == "ANSI Text (*.txt)" || text == "Unicode Text (*.txt)") << offered;
    EXPECT_NE(offered.find("|Raw (*.*)|*.*|All Files (*.*)|*.*"), std::string::npos) << offered;
    EXPECT_EQ(seen.m_nFilterIndex, 0) << "a text cell is saved as text unless the user chooses";
    std::string body = dir.Read(std::filesystem::path(c.file).filename().string());
    // A text file may begin with its byte-order mark.
    if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
    EXPECT_EQ(body, c.body);
  }
}

TEST_P(CmpListWindowTest, RowFilterCommandsShowTheirRowsAndCarryTheirChecks) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  using L = cmplists::List;
  struct Case {
    int command;
    std::vector<int64_t> ids;
  };
  const Case cases[] = {
      {L::ID_ROW_FILTER_NEW1, {5}},    {L::ID_ROW_FILTER_NEW2, {6}},
      {L::ID_ROW_FILTER_DIF, {2, 3}},  {L::ID_ROW_FILTER_SAME, {1, 4}},
      {L::ID_ROW_FILTER_CLEAR, {1, 2, 3, 4, 5, 6}},
  };
  // The filter runs on the engine's thread; both lists then show that many rows.
  auto shows = [&](size_t rows) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return !m_cmp->IsRowFilterRunning() && lists[0].GetItemCount() == int32_t(rows) &&
                 lists[1].GetItemCount() == int32_t(rows);
        },
        30000);
  };
  for (const Case& c : cases) {
    wxCommandEvent cmd(wxEVT_MENU, c.command);
    lists[1].ProcessWindowEvent(cmd);
    ASSERT_TRUE(shows(c.ids.size()))
        << c.command;
    for (int64_t id : c.ids) EXPECT_GE(ItemOf(id), 0) << c.command << " customer " << id;
    wxUpdateUIEvent upd(c.command);
    lists[0].ProcessWindowEvent(upd);
    EXPECT_EQ(upd.GetChecked(), c.command != L::ID_ROW_FILTER_CLEAR) << c.command;
  }
  // The differing columns as filter commands: name, city and email.
  EXPECT_EQ(lists[0].RefillDifColPairs(), 3u);
  wxUpdateUIEvent clear(L::ID_ROW_FILTER_CLEAR);
  lists[0].ProcessWindowEvent(clear);
  EXPECT_FALSE(clear.GetEnabled()) << "nothing to clear";

  // Filter On the current cell's text: the entry names the text, and the
  // command shows the rows whose values hold it (a text with a blank goes
  // to the engine quoted, as one phrase).
  struct TextCase {
    int side;
    int64_t id;
    const char* column;
    const char* entry;
    std::vector<int64_t> ids;
  };
  const TextCase texts[] = {
      {0, 1, "name", "Filter On 'Ada Lovelace'", {1}},
      {1, 2, "city", "Filter On 'Koeln'", {2}},
      {0, 4, "city", "Filter On Item Text", {}},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.entry);
    cmplists::List& l = lists[c.side];
    l.GoToItem(int32_t(ItemOf(c.id)));
    l.SetCurrentSubItem(SubOf(c.side, c.column), 1);
    wxUpdateUIEvent entry(L::ID_FILTER_ON_ITEM_TEXT);
    l.OnUpdateFilterOnItemText(entry, true);
    EXPECT_EQ(entry.GetText().utf8_string(), c.entry);
    EXPECT_EQ(entry.GetEnabled(), !c.ids.empty()) << "a NULL cell has no text to filter on";
    if (c.ids.empty()) continue;
    wxCommandEvent cmd(wxEVT_MENU, L::ID_FILTER_ON_ITEM_TEXT);
    l.ProcessWindowEvent(cmd);
    ASSERT_TRUE(shows(c.ids.size())) << lists[0].GetItemCount();
    for (int64_t id : c.ids) EXPECT_GE(ItemOf(id), 0) << "customer " << id;
    // The text filter is the search's: an empty search shows every row again.
    lists.Wnd().SetRowFilter(SEARCHTARGET::ResultSet, std::string(), 8);
    ASSERT_TRUE(shows(6));
  }
}

TEST_P(CmpListWindowTest, TheKindsOfListsAndTheirHeaders) {
  if (!Ready()) return;
  // The windows outlive the frame whose lists they know.
  CWndOstrelCmp<TDOstrelCmpDyn> wnd(m_cmp.get());
  SettingsWnd settingsWnd(m_settings.get());
  uitest::Frame frame(wxSize(600, 400));
  // The data comparison's list takes its columns from the engine.
  auto* dyn = new CListCtrlOstrelCmpDyn(&wnd, 1);
  ASSERT_TRUE(dyn->Create(frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(600, 150)));
  auto* header = new CHeaderCtrlCmpDBObj(*dyn);
  dyn->SetHeaderCtrl(header);
  ASSERT_EQ(dyn->SetUpColumns(100), int32_t(m_subs[1].size()));
  for (int32_t c = 0; c < dyn->GetSubItemCount(); ++c) {
    std::string label;
    dyn->GetSubItemLabel(c, label);
    EXPECT_EQ(label, m_subs[1][size_t(c)].m_strLabel);
  }
  // A column's tip carries its comparison properties; a placeholder's none.
  std::string tip;
  header->GetToolTipText(SubOf(1, "name"), tip, false);
  EXPECT_FALSE(tip.empty());
  const int32_t loyalty = SubOf(1, "loyalty");
  if (loyalty >= 0) {
    tip.clear();
    EXPECT_FALSE(header->GetToolTipText(loyalty, tip, false));
  }

  // The column-settings lists: the lower header of lists one above the
  // other is 8 pixels high and draws no items.
  auto* settings = new CListCtrlOstrelCmpSettings(&settingsWnd, m_settings->GetStatDo(1), 1);
  ASSERT_TRUE(settings->Create(frame.panel(), wxID_ANY, wxPoint(0, 160), wxSize(600, 100)));
  auto* settingsHeader = new CHeaderCtrlCmpSettings(*settings);
  settings->SetHeaderCtrl(settingsHeader);
  EXPECT_TRUE(settings->IsItemImageApplicable()) << "column pairs show their images";
  EXPECT_FALSE(dyn->IsItemImageApplicable());
  EXPECT_EQ(settingsHeader->OnLayout(), CHeaderCtrlCmpSettings::COLLAPSED_HEIGHT);
  COstrelOption::Get().SaveInt(RS_DISPLAYTYPE, SYNCID_ANC::SETTINGS.GetCD(), CWndOstrelCmpBase::Vertical);
  EXPECT_GT(settingsHeader->OnLayout(), CHeaderCtrlCmpSettings::COLLAPSED_HEIGHT);
  COstrelOption::Get().ClearOption(std::string(RS_DISPLAYTYPE), SYNCID_ANC::SETTINGS.GetCD());
  settingsWnd.SetDisplayType(CWndOstrelCmpBase::Vertical);
  EXPECT_TRUE(settingsHeader->IsDrawItem());
  wxMenu menu;
  settingsWnd.m_bUpdatesApplicable = true;
  settingsWnd.ShowColUpdate(true);
  settingsHeader->InsertSelectTextMenu(&menu);
  EXPECT_EQ(menu.GetMenuItemCount(), 2u) << "<Comparison> and <Update>";
  // Settings with a data comparison behind them are shown; a stored parse
  // code the drop-down does not list is reported and selects nothing.
  EXPECT_FALSE(settings->IsDisplayNA());
  {
    tlytest::HubCapture hub;
    tagTDOstrelCmpSettingsBuf row;
    std::snprintf(row.parse_type_cd, sizeof row.parse_type_cd, "%s", "XML");
    row.parse_type_cd_ind = 3;
    EXPECT_EQ(settings->SetEditParseTypeCD(&row, {"", "SQL", "TEXT"}), -1);
    EXPECT_TRUE(hub->Has("Parset type code XML was not found in the dropdown list")) << hub->Dump();
  }
  auto* orphan = new CListCtrlOstrelCmpSettings(nullptr, nullptr, 0);
  ASSERT_TRUE(orphan->Create(frame.panel(), wxID_ANY, wxPoint(0, 160), wxSize(100, 50)));
  EXPECT_TRUE(orphan->IsDisplayNA()) << "no settings: nothing applicable";
  std::string na;
  wxColour fg, bg;
  orphan->GetDisplayNAInfo(na, fg, bg);
  EXPECT_EQ(na, "Comparison settings not applicable");
  EXPECT_EQ(orphan->OnSettingsToggle(0, "cmp_ind", false), -1);

  // The tree list's counters say only what they filter to.
  std::string status;
  CQVAppSite::SetStatusBarHandler([&](const std::string& t) { status = t; });
  auto* treeList = new CListCtrlOstrelText;
  treeList->Create(frame.panel(), wxID_ANY, wxPoint(0, 270), wxSize(600, 100));
  std::vector<std::pair<uint32_t, bool>> filtered;
  auto* tree = new CHeaderCtrlCmpTree(
      *treeList, [](int32_t col) { return uint32_t(1) << col; },
      [&](uint32_t word, bool add) { filtered.emplace_back(word, add); }, nullptr);
  treeList->SetHeaderCtrl(tree);
  tree->InsertItem(0, "Tables", 0, 100);
  tree->InsertItem(1, "Different", 0, 100);
  tree->DisplayRowFilterMessage(1);
  CQVAppSite::SetStatusBarHandler(nullptr);
  EXPECT_EQ(status, "Filter rows to  Different");
  tree->SetRowFilter(1, true);
  EXPECT_EQ(filtered, (std::vector<std::pair<uint32_t, bool>>{{2u, true}}));
}

TEST_P(CmpListWindowTest, ColumnCommandsTakeTheEffectiveColumns) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  cmplists::List& l = lists[0];
  const int32_t name = SubOf(0, "name"), city = SubOf(0, "city"), email = SubOf(0, "email"), id = SubOf(0, "id");
  auto ids = [&](std::initializer_list<int32_t> cols) {
    std::vector<int64_t> out;
    for (int32_t c : cols) out.push_back(m_subs[0][size_t(c)].m_nSettingsItemID);
    return out;
  };
  struct Case {
    const char* what;
    std::function<void()> pose;
    std::vector<int64_t> want;
  };
  const Case cases[] = {
      {"the current column alone", [&] { l.SetCurrentSubItem(city, 1); }, ids({city})},
      {"the text selection that holds it, the current one first",
       [&] {
         l.GoToItem(1);
         l.SetSelectTextCellAnchor(1, name, false);
         l.SetSelectTextCellEnd(2, email);
         l.SetCurrentSubItem(city, 1);
       },
       ids({city, name, email})},
      {"a header popup outside the selection", [&] { l.GetHeaderCtrl()->SetPopupItem(id); }, ids({id})},
      {"a header popup on a selected column", [&] { l.GetHeaderCtrl()->SetPopupItem(email); }, ids({email, name, city})},
  };
  for (const Case& c : cases) {
    c.pose();
    wxMenu menu;
    lists.Header(0).OnPrePopupMenu(&menu, l.GetHeaderCtrl()->GetPopupItem());
    EXPECT_EQ(l.GetHeaderPopupItems().m_vIDs, c.want) << c.what;
    int32_t item = -2;
    int64_t first = -2;
    IPaneOstrelCmp::SettingsRow *mine = nullptr, *other = nullptr;
    bool missing = true;
    const PlaceHolderType* ph = nullptr;
    l.GetCurrentItemSettingsInfo(item, first, mine, other, missing, ph);
    EXPECT_EQ(first, c.want.front()) << c.what;
    ASSERT_NE(mine, nullptr) << c.what;
    EXPECT_STREQ(mine->column_name, m_subs[0][size_t(l.GetEffectiveSubItem())].m_strLabel.c_str()) << c.what;
  }
  l.GetHeaderCtrl()->SetPopupItem(-1);
  // Without the column settings nothing is taken.
  m_cmp->SetSettingsCmp(nullptr);
  int32_t item = 0;
  int64_t first = 0;
  IPaneOstrelCmp::SettingsRow *mine = nullptr, *other = nullptr;
  bool missing = true;
  const PlaceHolderType* ph = nullptr;
  l.GetCurrentItemSettingsInfo(item, first, mine, other, missing, ph);
  EXPECT_EQ(item, -1);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(mine, nullptr);
  m_cmp->SetSettingsCmp(m_settings.get());
}

// The header popup is built at its placeholder and built again in place;
// its commands reach the column settings; the row-filter entry of a context
// menu becomes the submenu with the differing columns.
TEST_P(CmpListWindowTest, TheColumnPopupAndTheRowFilterSubmenuAsMenus) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  cmplists::List& l = lists[0];
  const int32_t email = SubOf(0, "email");
  l.SetCurrentSubItem(email, 1);
  wxMenu menu;
  menu.Append(wxID_COPY, "Copy");
  menu.Append(cpmenu::ID_CP, "Cmp Properties");
  menu.Append(wxID_SELECTALL, "Select All");
  for (int pass = 0; pass < 2; ++pass) {
    lists.Header(0).OnPrePopupMenu(&menu, -1);
    EXPECT_EQ(menu.FindItem(cpmenu::ID_CP), nullptr) << "the placeholder gives way";
    size_t at = 99;
    ASSERT_NE(menu.FindChildItem(cpmenu::ID_KEY_ADD, &at), nullptr);
    EXPECT_EQ(at, 1u) << "the entries stand where the placeholder stood";
    EXPECT_EQ(menu.FindItem(cpmenu::ID_KEY_ADD)->GetItemLabel().ToStdString(), "Add email To Key");
    EXPECT_EQ(menu.FindItemByPosition(0)->GetId(), wxID_COPY);
    EXPECT_EQ(menu.FindItemByPosition(menu.GetMenuItemCount() - 1)->GetId(), wxID_SELECTALL)
        << "a second build replaces the first, pass " << pass;
  }
  EXPECT_TRUE(menu.FindItem(cpmenu::ID_IGNORE)->IsCheckable());
  wxUpdateUIEvent upd(cpmenu::ID_IGNORE);
  upd.SetEventObject(&menu);
  l.ProcessWindowEvent(upd);
  EXPECT_TRUE(upd.GetEnabled());
  EXPECT_FALSE(upd.GetChecked());
  wxCommandEvent ignore(wxEVT_MENU, cpmenu::ID_IGNORE);
  l.ProcessWindowEvent(ignore);
  const int64_t id = m_subs[0][size_t(email)].m_nSettingsItemID;
  ASSERT_GE(id, 0);
  EXPECT_EQ(m_settings->GetRowFromItemID(0, uint64_t(id))->cmp_ind, 0) << "email is no longer compared";
  ASSERT_TRUE(PumpUntil([&] { plt::ProcessMessageQueue(); return !m_cmp->IsRecompareColRunning(); }, 30000));
  // The numbered entries are always enabled; a number the last popup does
  // not list changes nothing.
  for (int numbered : {cpmenu::ID_MATCH_FIRST, cpmenu::ID_MATCH_LAST, cpmenu::ID_SHOW_FIRST, cpmenu::ID_SHOW_LAST}) {
    wxUpdateUIEvent state(numbered);
    l.ProcessWindowEvent(state);
    EXPECT_TRUE(state.GetSetEnabled() && state.GetEnabled()) << numbered;
  }
  const auto visible = [&] {
    std::vector<int16_t> marks;
    for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i)
      if (const auto* row = m_settings->GetRowFromItemID(0, i)) marks.push_back(row->visible_ind);
    return marks;
  };
  const std::vector<int16_t> before = visible();
  wxCommandEvent showUnlisted(wxEVT_MENU, cpmenu::ID_SHOW_LAST);
  l.ProcessWindowEvent(showUnlisted);
  EXPECT_EQ(visible(), before);
  EXPECT_EQ(CListCtrlOstrelCmpBase::OnLvnGetdispinfo(), 0);

  wxMenu ctx;
  ctx.Append(wxID_ANY, "Row Filter");
  lists[1].UpdateRowFilterMenu(&ctx, 0);
  ASSERT_EQ(ctx.GetMenuItemCount(), 1u);
  wxMenu* rf = ctx.FindItemByPosition(0)->GetSubMenu();
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(ctx.FindItemByPosition(0)->GetItemLabel().ToStdString(), "&Row Filter");
  EXPECT_NE(rf->FindItem(cpmenu::ID_RF_NEW1), nullptr);
  EXPECT_NE(rf->FindItem(cpmenu::ID_RF_DIF_COL_FIRST), nullptr);
  EXPECT_EQ(rf->FindItem(cpmenu::ID_RF_UPDATES), nullptr) << "nothing pending";
}

// A popup's numbered entries act on the columns its own build listed: the
// left popup lists city as hidden; name is hidden too and the right pane's
// popup, built in between, lists name first. Show first from the left
// popup shows city, on the pair, and leaves name hidden.
TEST_P(CmpListWindowTest, AColumnPopupShowsTheColumnItListedThoughAnotherPanesPopupCameBetween) {
  if (!Ready()) return;
  PairedLists lists(*m_cmp, m_subs);
  const auto hide = [&](const char* column, int16_t visible) {
    for (int s : {0, 1}) {
      const int64_t id = m_settings->GetItemIDFromColumnName(s, column);
      ASSERT_GE(id, 0) << column;
      auto* row = m_settings->GetRowFromItemID(s, uint64_t(id));
      ASSERT_NE(row, nullptr) << column;
      row->visible_ind = visible, row->visible_ind_ind = 2;
    }
  };
  const auto shown = [&](const char* column) {
    std::string marks;
    for (int s : {0, 1}) {
      const auto* row = m_settings->GetRowFromItemID(s, uint64_t(m_settings->GetItemIDFromColumnName(s, column)));
      marks += (s ? "/" : "") + std::to_string(row->visible_ind);
    }
    return marks;
  };
  const auto popup = [&](int side, wxMenu& menu) {
    lists[side].SetCurrentSubItem(SubOf(side, "email"), 1);
    menu.Append(cpmenu::ID_CP, "Cmp Properties");
    lists.Header(side).OnPrePopupMenu(&menu, -1);
    std::vector<std::string> listed;
    for (int id = cpmenu::ID_SHOW_FIRST; id <= cpmenu::ID_SHOW_LAST; ++id)
      if (const wxMenuItem* item = menu.FindItem(id)) listed.push_back(item->GetItemLabelText().utf8_string());
    return listed;
  };
  ASSERT_NO_FATAL_FAILURE(hide("city", 0));
  wxMenu left;
  const std::vector<std::string> leftListed = popup(0, left);
  ASSERT_EQ(leftListed.size(), 1u);
  EXPECT_NE(leftListed[0].find("city"), std::string::npos) << leftListed[0];
  ASSERT_NO_FATAL_FAILURE(hide("name", 0));
  wxMenu right;
  const std::vector<std::string> rightListed = popup(1, right);
  ASSERT_EQ(rightListed.size(), 2u);
  EXPECT_NE(rightListed[0].find("name"), std::string::npos) << rightListed[0];

  EXPECT_TRUE(left.SendEvent(cpmenu::ID_SHOW_FIRST));
  EXPECT_EQ(shown("city"), "1/1") << "the left popup's first hidden column";
  EXPECT_EQ(shown("name"), "0/0") << "not the right popup's";
  // The right popup still shows what it listed.
  EXPECT_TRUE(right.SendEvent(cpmenu::ID_SHOW_FIRST));
  EXPECT_EQ(shown("name"), "1/1");
}

// Every picture the lists draw has a real picture behind its id: several
// colours, not an empty slot.
TEST(CmpListImages, EveryIdTheListsDrawHasAPicture) {
  for (uint32_t id : GetCmpListImageIds()) {
    wxImage img;
    ASSERT_TRUE(QVLoadThemeImage(id, img)) << id;
    ASSERT_TRUE(img.IsOk()) << id;
    std::set<uint32_t> colours;
    for (int y = 0; y < img.GetHeight(); ++y)
      for (int x = 0; x < img.GetWidth(); ++x)
        if (!img.HasAlpha() || img.GetAlpha(x, y) > 0)
          colours.insert(uint32_t(img.GetRed(x, y)) << 16 | uint32_t(img.GetGreen(x, y)) << 8 | img.GetBlue(x, y));
    EXPECT_GE(colours.size(), 2u) << id;
  }
}

// The data window behind a settings view, as far as the view asks it.
struct SubjectWndDouble : IWndCmpSubject {
  bool m_bOnDemand = false;
  std::vector<std::pair<uint32_t, std::string>> m_vFinds;
  bool IsRetrieveOnDemand() const override { return m_bOnDemand; }
  int32_t FindInDisplay(uint32_t side, const char* name, bool) override {
    m_vFinds.emplace_back(side, name ? name : "");
    return 0;
  }
};

TEST_P(CmpListWindowTest, SettingsColumnsFollowTheViewOptionsKeepTheirWidthsAndTakeClicksWhereEnabled) {
  if (!Ready()) return;
  SettingsWnd wnd(m_settings.get());
  SubjectWndDouble subjectWnd;
  wnd.SetWndCmpSubject(&subjectWnd);
  uitest::Frame frame(wxSize(1200, 400));
  auto* list = new CListCtrlOstrelCmpSettings(&wnd, m_settings->GetStatDo(0), 0);
  ASSERT_TRUE(list->Create(frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(1200, 300)));
  list->SetHeaderCtrl(new CHeaderCtrlCmpSettings(*list));
  list->SetUpDo(true, false);
  list->OnUpdateDisplay();
  ASSERT_GT(list->GetItemCount(), 0);
  CDOstrelCmpSettings* d = m_settings->GetSettingsDo(0);
  using G = CListCtrlOstrelCmpSettings::GROUP;

  // The default view: identity, match and comparison columns, no update
  // columns; each shown column reads its data-object column.
  const int32_t shown = list->GetColumnCount();
  EXPECT_EQ(list->GetSICpKey(), 0);
  EXPECT_EQ(list->GetSIColumnNameOther(), 3);
  EXPECT_EQ(list->GetSIExt(), shown - 1) << "the content type closes the default columns";
  for (int32_t hidden : {list->GetSIDataType(), list->GetSISQLDataType(), list->GetSIColumnSize(),
                         list->GetSIDecimalDigits(), list->GetSIDescUnsigned(), list->GetSICountUniqueDif(),
                         list->GetSIUpExcludeUpdate(), list->GetSIUpRightTrim(), list->GetSIUpNillIsNull(),
                         list->GetSIUpZeroIsNull(), list->GetSIUpStamp(), list->GetSIOrdinalPosition()})
    EXPECT_EQ(hidden, -1);
  for (const char* col : {"key_seq", "column_name", "cmp_ind", "parse_type_cd", "visible_ind", "ext"})
    EXPECT_EQ(list->GetSubItemResultSetCol(list->GetSI(col)), int32_t(d->GetDataObjectCol(col, false))) << col;
  const std::set<int32_t> cmpGroup = {list->GetSICpIgnore(),      list->GetSICpLeftTrim(),
                                      list->GetSICpRightTrim(),   list->GetSICpCaseInsensitive(),
                                      list->GetSICpParseTypeSQL(), list->GetSICpNillIsNull(),
                                      list->GetSICpZeroIsNull()};
  EXPECT_EQ(list->GetSubItems(G::Comparison), cmpGroup);
  EXPECT_TRUE(list->GetSubItems(G::Update).empty());
  // Click handlers only for shown columns; the edited ones have no toggle.
  EXPECT_EQ(list->GetClickInfo().count(-1), 0u);
  ASSERT_EQ(list->GetClickInfo().count(list->GetSIExt()), 1u);
  EXPECT_EQ(list->GetClickInfo().at(list->GetSIExt()).first, nullptr);
  EXPECT_NE(list->GetClickInfo().at(list->GetSICpIgnore()).first, nullptr);
  EXPECT_EQ(list->GetClickInfo().count(list->GetSIColumnName()), 0u);

  // A resized column keeps its width by header text across a rebuild that
  // moves it; the seeded widths are there from the start.
  EXPECT_EQ(list->GetDisplayWidths().count("Id"), 1u);
  EXPECT_EQ(list->GetDisplayWidths().count("Key"), 0u);
  list->OnColumnResize(list->GetSIColumnName(), 300);
  const double remembered = list->GetDisplayWidth(list->GetSIColumnName());
  EXPECT_GT(remembered, 0);
  // Show-column commands flip the window's option and rebuild the columns.
  wxCommandEvent showType(wxEVT_MENU, 1199), hideMatch(wxEVT_MENU, 656);
  list->ProcessWindowEvent(showType);
  list->ProcessWindowEvent(hideMatch);
  EXPECT_TRUE(wnd.IsShowDataType());
  EXPECT_FALSE(wnd.IsShowColumnMatch());
  EXPECT_EQ(list->GetSIColumnNameOther(), -1);
  EXPECT_EQ(list->GetSIDataType(), 3) << "the data type takes the match column's place";
  EXPECT_DOUBLE_EQ(list->GetDisplayWidth(list->GetSIColumnName()), remembered);
  EXPECT_NEAR(list->GetHeaderCtrl()->GetItemWidth(list->GetSIColumnName()), 300, 1);
  wxUpdateUIEvent typeState(1199), updateState(1122);
  list->ProcessWindowEvent(typeState);
  list->ProcessWindowEvent(updateState);
  EXPECT_TRUE(typeState.GetEnabled() && typeState.GetChecked());
  EXPECT_FALSE(updateState.GetEnabled()) << "no update settings";
  // With update settings the update group is shown and selectable.
  wnd.m_bUpdatesApplicable = true;
  wxCommandEvent showUpdate(wxEVT_MENU, 1122);
  list->ProcessWindowEvent(showUpdate);
  EXPECT_EQ(list->GetSubItems(G::Update).size(), 6u);
  EXPECT_GE(list->GetSIUpStamp(), 0);
  // The key and null columns fit their samples once, then keep the width.
  list->AdjustColumnWidth();
  ASSERT_EQ(list->GetDisplayWidths().count("Key"), 1u);
  const double key = list->GetDisplayWidths().at("Key");
  list->InitColWidthFitHeader(list->GetSICpKey());
  EXPECT_DOUBLE_EQ(list->GetDisplayWidths().at("Key"), key);

  // <Comparison> selects the text of the comparison columns and no other.
  list->SelectTextColumns(G::Comparison, false, false);
  for (int32_t c = 0; c < list->GetColumnCount(); ++c)
    EXPECT_EQ(list->IsTextSelected(0, c), list->GetSubItems(G::Comparison).count(c) == 1) << c;
  // With Shift the selection runs from its anchor to the first update column.
  list->SetSelectTextSubItemAnchor(list->GetSIColumnName());
  list->SelectTextColumns(G::Update, true, false);
  EXPECT_TRUE(list->IsTextSelected(0, list->GetSICpIgnore())) << "between the anchor and the update columns";
  EXPECT_TRUE(list->IsTextSelected(0, list->GetSIUpStamp()));
  list->ClearTextSelection(true);

  // The parse-type drop-down lists every parse type; the initial-value one
  // opens with an empty entry before the stored value.
  CQVComboBoxEdit* parse = list->GetParseTypeEdit();
  ASSERT_NE(parse, nullptr);
  ASSERT_EQ(parse->GetCount(), PARSETYPE::GetValues().size());
  for (size_t i = 0; i < PARSETYPE::GetValues().size(); ++i)
    EXPECT_EQ(parse->GetItemText(int(i)), PARSETYPE::GetValues()[i]->GetLabel());
  EXPECT_EQ(list->GetEdit(uint32_t(list->GetSICpParseTypeSQL())), parse);
  list->SetEditInitialValue(0, list->GetSIInitialValue());
  ASSERT_GE(list->GetInitialValueEdit()->GetCount(), 1u);
  EXPECT_EQ(list->GetInitialValueEdit()->GetItemText(0), "");
  EXPECT_EQ(list->GetInitialValueEdit()->GetSelection(), int(list->GetInitialValueEdit()->GetCount()) - 1);
  list->SetEditParseTypeCD(0, list->GetSICpParseTypeSQL());
  // Choosing a parse type routes that type's command through the list.
  std::vector<int> routed;
  list->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
    routed.push_back(e.GetId());
    e.Skip();
  });
  const int sqlEntry = parse->FindItemDataPtr(const_cast<char*>(PARSETYPE::SQL.GetCD()));
  ASSERT_GE(sqlEntry, 0);
  ASSERT_EQ(parse->SetCurSelAndNotify(sqlEntry), sqlEntry);
  EXPECT_TRUE(PumpUntil([&] { return !routed.empty(); }, 5000));
  EXPECT_EQ(routed, std::vector<int>{int(PARSETYPE::SQL.GetCommandID())});
  routed.clear();

  // A toggle runs only where the engine enables it for the row on this
  // side: never for a row this side lacks, and never with Alt.
  int32_t lacking = -1, present = -1;
  for (int32_t r = 0; r < list->GetItemCount(); ++r) {
    tagTDOstrelCmpSettingsBuf *own = nullptr, *other = nullptr;
    bool missing = false;
    const PlaceHolderType* ph = nullptr;
    m_settings->GetItemInfo(0, m_settings->GetItemID(uint64_t(r)), own, other, missing, ph);
    bool en = false, check = false, third = false;
    if (own) m_settings->OnUpdateCpIgnoreEx(0, own, other, en, check, third);
    if (!own) lacking = r;
    else if (en && present < 0) present = r;
  }
  ASSERT_GE(present, 0);
  EXPECT_FALSE(list->OnSubItemClick(present, list->GetSICpIgnore(), true)) << "Alt";
  EXPECT_FALSE(list->OnSubItemClick(-1, list->GetSICpIgnore(), false));
  EXPECT_FALSE(list->OnSubItemClick(present, list->GetSIColumnName(), false)) << "no toggle";
  EXPECT_FALSE(list->OnSubItemClick(present, list->GetSIExt(), false)) << "edited in place";
  if (lacking >= 0) {
    EXPECT_FALSE(list->IsEditable(uint32_t(lacking), list->GetSICpIgnore()));
    EXPECT_FALSE(list->OnSubItemClick(lacking, list->GetSICpIgnore(), false));
  }
  wnd.GetSvcMatchCol()->OnMatchColTool();
  ASSERT_TRUE(wnd.GetSvcMatchCol()->IsActive());
  EXPECT_FALSE(list->OnSubItemClick(present, list->GetSICpIgnore(), false)) << "the match tool is choosing";
  wnd.GetSvcMatchCol()->OnMatchColTool();
  ASSERT_FALSE(wnd.GetSvcMatchCol()->IsActive());
  // Enabled, the cell's toggle runs the column command for the row; the
  // engine then compares the column again.
  ASSERT_TRUE(list->IsEditable(uint32_t(present), list->GetSICpIgnore()));
  auto ignored = [&](int32_t r) {
    tagTDOstrelCmpSettingsBuf *own = nullptr, *other = nullptr;
    bool missing = false, en = false, check = false, third = false;
    const PlaceHolderType* ph = nullptr;
    m_settings->GetItemInfo(0, m_settings->GetItemID(uint64_t(r)), own, other, missing, ph);
    if (own) m_settings->OnUpdateCpIgnoreEx(0, own, other, en, check, third);
    return check;
  };
  auto settled = [&] {
    return tlytest::ServeQueueUntil([&] { return !m_cmp->IsRecompareColRunning(); }, std::chrono::seconds(30));
  };
  const bool wasIgnored = ignored(present);
  // A click on the cell (the list handles it first, then the toggle runs).
  const wxRect rc = list->GetSubItemRect(present, list->GetSICpIgnore());
  const wxPoint pt(rc.x + rc.width / 2, rc.y + rc.height / 2);
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent click(type);
    click.SetPosition(pt);
    click.SetEventObject(list);
    list->ProcessWindowEvent(click);
  }
  EXPECT_TRUE(PumpUntil([&] { return ignored(present) != wasIgnored; }, 10000)) << "the click toggled the setting";
  ASSERT_TRUE(settled());
  // Space toggles the current column's setting of the focused row back, and
  // does nothing on a column without a toggle.
  for (int32_t col : {list->GetSIColumnName(), list->GetSICpIgnore()}) {
    list->SetCurrentSubItem(col, 0);
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    list->ProcessWindowEvent(space);
    if (col == list->GetSIColumnName()) EXPECT_NE(ignored(present), wasIgnored) << "no toggle on the name";
    else
      EXPECT_TRUE(PumpUntil([&] { return ignored(present) == wasIgnored; }, 10000))
          << "Space toggled back";
    ASSERT_TRUE(settled());
  }

  // Refresh: the window behind answers whether it retrieves on demand.
  EXPECT_FALSE(list->IsRetrieveOnDemand());
  subjectWnd.m_bOnDemand = true;
  EXPECT_TRUE(list->IsRetrieveOnDemand());
  EXPECT_EQ(list->GetWndCmpSubject(), &subjectWnd);
  EXPECT_TRUE(list->OnUpdateFileRefresh());
}

// Real clicks through the display, as a user gives them: each toggle cell
// of a row the engine enables it for changes its setting, and Space on the
// same cell changes it back.
TEST_P(CmpListWindowTest, ARealClickOnEachToggleCellChangesItsSettingAndSpaceChangesItBack) {
  if (!Ready()) return;
  SettingsWnd wnd(m_settings.get());
  wnd.m_bUpdatesApplicable = true;
  uitest::Frame frame(wxSize(1250, 400));
  auto* list = new CListCtrlOstrelCmpSettings(&wnd, m_settings->GetStatDo(0), 0);
  ASSERT_TRUE(list->Create(frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(1250, 300)));
  list->SetHeaderCtrl(new CHeaderCtrlCmpSettings(*list));
  list->SetUpDo(true, false);
  list->OnUpdateDisplay();
  wxCommandEvent showUpdate(wxEVT_MENU, 1122);
  list->ProcessWindowEvent(showUpdate);
  ASSERT_GT(list->GetItemCount(), 0);
  ASSERT_TRUE(uitest::Painted(list));
  auto state = [&](int32_t row, int32_t col, bool& en) {
    tagTDOstrelCmpSettingsBuf *own = nullptr, *other = nullptr;
    bool missing = false, check = false, third = false;
    const PlaceHolderType* ph = nullptr;
    en = false;
    m_settings->GetItemInfo(0, m_settings->GetItemID(uint64_t(row)), own, other, missing, ph);
    if (own) (m_settings.get()->*list->GetClickInfo().at(col).second)(0, own, other, en, check, third);
    // The key's cell shows the key position, not a check.
    if (col == list->GetSICpKey()) return own && own->key_seq_ind != SQL_NULL_DATA;
    return check;
  };
  auto settled = [&] {
    return tlytest::ServeQueueUntil([&] { return !m_cmp->IsRecompareColRunning(); }, std::chrono::seconds(30));
  };
  int tried = 0;
  for (const auto& [sub, handlers] : list->GetClickInfo()) {
    if (!handlers.first) continue;
    const int32_t col = sub;
    // A row the engine lets the toggle change.
    int32_t row = -1;
    for (int32_t r = 0; r < list->GetItemCount() && row < 0; ++r) {
      bool en = false;
      state(r, col, en);
      if (en && list->IsEditable(uint32_t(r), col)) row = r;
    }
    if (row < 0) continue;
    ++tried;
    bool en = false;
    const bool before = state(row, col, en);
    list->EnsureVisible(row);
    PumpOnce();
    const wxRect rc = list->GetSubItemRect(row, col);
    uitest::MouseTo(list, wxPoint(rc.x + rc.width / 2, rc.y + rc.height / 2));
    wxUIActionSimulator sim;
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return state(row, col, en) != before; }, uitest::kWait))
        << "a click on " << list->GetSubItem(col)->m_strLabel << " of row " << row;
    ASSERT_TRUE(settled());
    EXPECT_EQ(list->GetCurrentSubItem(), col);
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return state(row, col, en) == before; }, uitest::kWait))
        << "Space on " << list->GetSubItem(col)->m_strLabel << " of row " << row;
    ASSERT_TRUE(settled());
  }
  EXPECT_GE(tried, 10) << "the comparison and update toggles were reached";
  uitest::MouseAway();
}

INSTANTIATE_TEST_SUITE_P(Pairs, CmpListWindowTest, PairsAndRepositories(), PairRepositoryName);

}  // namespace cmplist_test
