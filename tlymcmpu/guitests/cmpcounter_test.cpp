// The counters and status strips of a comparison view on the test display,
// over the sample's customers compared (SampleA against SampleB, and
// PostgreSQL against MariaDB): the counts, what real clicks on a counter
// filter, the retrieve gauge's redraws and fill, and the layout that
// follows a counter's width.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>
#include <sstream>
#include <string>

#include "guiapp.h"
#include "testsupport/uitest.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/wndcmpcounter.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcmpu/view/wndostrelstatuscmp.h"
#include "viewframe.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymmn/workspace/node.h"

namespace cmpcounterguitest {

using samplecmp::Pair;
using View = CWndOstrelCmp<TDOstrelCmpDyn>;

// Each test runs once per pair with the customer table already compared, so it starts from known
// counts and must not depend on a filter left by another test.
class CmpCounterTest : public samplecmp::SampleCmpTest, public ::testing::WithParamInterface<Pair> {
 protected:
  // A fatal assertion or a skip inside SampleCmpTest::SetUp or Compare returns only from that
  // call, so both are checked for before m_cmp is used further.
  void SetUp() override {
    SampleCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Compare(GetParam(), "customer");
    if (HasFatalFailure() || IsSkipped()) return;
    m_node = std::make_unique<cmpviewtest::BoundNode>(m_cmp.get());
    ASSERT_TRUE(m_view.Open(m_cmp.get(), wxSize(900, 200)));
  }
  // Takes things down in the reverse order of SetUp: the view was opened on the engine and the
  // node is bound to it, so both go before the base class ends the engine.
  void TearDown() override {
    m_view.Close();
    m_node.reset();
    SampleCmpTest::TearDown();
  }
  bool Ready() { return bool(m_view) && !HasFatalFailure() && !IsSkipped(); }
  // Places a strip along the bottom of the view.
  template <class S>
  S* MakeStrip() {
    // Never deleted here: once created, the strip is a child window, and wxWidgets destroys
    // children with their parent.
    auto* strip = new S(m_view.get(), m_view.get());
    EXPECT_TRUE(strip->Create(m_view.get(), CWndOstrelCmpBase::ID_STATUS));
    // The 900 and 200 repeat the view size given in SetUp. A strip 24 high would sit at y = 176;
    // if SetUp's size changes, these must follow.
    strip->SetSize(0, 200 - strip->GetHeight(), 900, strip->GetHeight());
    strip->RecalcView();
    m_view->SetStatus(strip);
    strip->UpdateInfo();
    EXPECT_TRUE(uitest::Painted(strip));
    return strip;
  }
  // Waits for the engine's filter to end with that many rows shown.
  bool Shows(uint64_t rows) {
    // Both conditions are needed. A count that happens to match while the filter still runs may
    // not be the final one.
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return !m_cmp->IsRowFilterRunning() && m_cmp->GetItemCount() == rows;
        },
        30000);
  }
  // Clicks the middle of the counter with simulated input and returns only once the button's
  // release has been seen. Any button but the middle one is awaited as a left release, so a right
  // click would need its own case.
  void Click(wxWindow* counter, int button = wxMOUSE_BTN_LEFT, bool ctrl = false) {
    uitest::MouseTo(counter, wxPoint(counter->GetClientSize().x / 2, counter->GetClientSize().y / 2));
    wxUIActionSimulator sim;
    if (ctrl) sim.KeyDown(WXK_CONTROL);
    // Made before the button goes down, so that the release cannot slip by before anyone listens.
    uitest::SeenEvents ups(button == wxMOUSE_BTN_MIDDLE ? wxEVT_MIDDLE_UP : wxEVT_LEFT_UP);
    sim.MouseDown(button);
    sim.MouseUp(button);
    EXPECT_TRUE(ups.Wait());
    // Ctrl stays down until the release has arrived; let go earlier, the click could be taken for
    // a plain one that replaces the filter instead of adding to it.
    if (ctrl) sim.KeyUp(WXK_CONTROL);
  }
  std::unique_ptr<cmpviewtest::BoundNode> m_node;
  cmpviewtest::ViewFrame<View> m_view;
};

TEST_P(CmpCounterTest, TheSampleCustomersCountAndAClickOnACounterFiltersTheirRows) {
  if (!Ready()) return;
  auto* strip = MakeStrip<CWndOstrelStatusCmpSettings>();
  EXPECT_EQ(strip->GetDifSameCounter(false).GetValue(), 2) << "two customers differ";
  EXPECT_EQ(strip->GetNewCounter(0).GetValue(), 1) << "one only in SampleA";
  EXPECT_EQ(strip->GetNewCounter(1).GetValue(), 1) << "one only in SampleB";
  EXPECT_EQ(strip->GetDifSameCounter(true).GetValue(), 2);
  // Each side holds the 2 differing, the 2 same and its 1 own customer, 5 in all; both sides
  // together make 2 + 2 + 1 + 1 = 6 rows.
  EXPECT_EQ(strip->GetRowCounter(0).GetValue(), 5);
  EXPECT_EQ(strip->GetRowCounter(1).GetValue(), 5);

  CWndCmpRowCounter& dif = strip->GetDifSameCounter(false);
  // A plain click filters, a second one clears.
  Click(&dif);
  ASSERT_TRUE(Shows(2));
  EXPECT_TRUE(m_cmp->IsPartRowFilter(4));
  Click(&dif);
  ASSERT_TRUE(Shows(6));
  EXPECT_FALSE(m_cmp->IsPartRowFilter(4));
  // Ctrl and the middle button add.
  Click(&dif);
  ASSERT_TRUE(Shows(2));
  // The sums show that the filters add up: 2 differing + 1 only in SampleA = 3, and the next click
  // brings the one only in SampleB, 4.
  Click(&strip->GetNewCounter(0), wxMOUSE_BTN_LEFT, true);
  ASSERT_TRUE(Shows(3));
  Click(&strip->GetNewCounter(1), wxMOUSE_BTN_MIDDLE);
  ASSERT_TRUE(Shows(4));
  // One bit per state: 4 for differing, 1 and 2 for the rows only one side has.
  EXPECT_TRUE(m_cmp->IsPartRowFilter(4 | 1 | 2));
  // Filtered inverts: the two same customers.
  auto* filtered = new CWndCmpRowCounter(m_view.get(), COUNTER_TYPE_ROW::FILTERED, 0);
  ASSERT_TRUE(filtered->Create(m_view.get(), wxID_ANY));
  filtered->SetSize(10, 10, 60, 20);
  ASSERT_TRUE(uitest::Painted(filtered));
  Click(filtered);
  ASSERT_TRUE(Shows(2));
  // The differing customers are two as well, so the count alone would not prove the inversion;
  // each row shown has to be a same one.
  for (uint64_t i = 0; i < m_cmp->GetItemCount(); ++i) EXPECT_TRUE(m_cmp->IsItemSame(i)) << i;
  uitest::MouseAway();
}

TEST_P(CmpCounterTest, AColumnCounterFiltersTheViewsColumnsAndFilteredInvertsThem) {
  if (!Ready()) return;
  auto* strip = MakeStrip<CWndOstrelStatusCmpMain>();
  for (int s : {0, 1}) EXPECT_EQ(strip->GetColCounter(s).GetValue(), int64_t(m_cmp->GetResultSetColCount(s)));
  // PostgreSQL's side has one column of its own.
  EXPECT_EQ(strip->GetColCounter(0).GetValue(),
            strip->GetColCounter(1).GetValue() + (GetParam() == Pair::PgMaria ? 1 : 0));
  auto* dif = new CWndCmpColCounter(m_view.get(), COUNTER_TYPE_COL::DIF, 0);
  auto* filtered = new CWndCmpColCounter(m_view.get(), COUNTER_TYPE_COL::FILTERED, 0);
  ASSERT_TRUE(dif->Create(m_view.get(), wxID_ANY));
  ASSERT_TRUE(filtered->Create(m_view.get(), wxID_ANY));
  // The two counters stand side by side, x 10 to 70 and 80 to 140, so a click in the middle of one
  // cannot hit the other.
  dif->SetSize(10, 10, 60, 20);
  filtered->SetSize(80, 10, 60, 20);
  ASSERT_TRUE(uitest::Painted(dif));
  ASSERT_TRUE(uitest::Painted(filtered));
  Click(dif);
  // Read straight after the click, with no wait as for rows: the column filter belongs to the
  // view, not to the engine's filter run.
  EXPECT_EQ(m_view->GetColFilter(), cmpview::kColDif);
  EXPECT_TRUE(dif->IsPartOfFilter());
  Click(filtered);
  // Inverting "differing" gives the other three states. Ignored columns are not among them.
  EXPECT_EQ(m_view->GetColFilter(), cmpview::kColNew1 | cmpview::kColNew2 | cmpview::kColSame);
  Click(dif);
  EXPECT_EQ(m_view->GetColFilter(), cmpview::kColDif) << "a plain click replaces the inverted filter";
  Click(dif);
  EXPECT_EQ(m_view->GetColFilter(), 0) << "and a second one clears";
  uitest::MouseAway();
}

TEST_P(CmpCounterTest, AWiderCounterLaysBothCountersOfItsPairOutAgain) {
  if (!Ready()) return;
  auto* strip = MakeStrip<CWndOstrelStatusCmpMain>();
  const int wider = strip->GetRowCounterWidth() + 40;
  // Only the first row counter's id is sent, yet both counters of the pair must take the width.
  QVSendMsg(strip, CCounterWidthMsg{CWndOstrelStatusCmp::ID_ROWS1, wider});
  EXPECT_EQ(strip->GetRowCounterWidth(), wider);
  EXPECT_EQ(strip->GetRowCounter(0).GetSize().x, wider);
  EXPECT_EQ(strip->GetRowCounter(1).GetSize().x, wider);
  EXPECT_LT(strip->GetRowCounter(0).GetPosition().x, strip->GetRowCounter(1).GetPosition().x);
  const int cols = strip->GetColCounterWidth();
  QVSendMsg(strip, CCounterWidthMsg{4242, 300});
  EXPECT_EQ(strip->GetColCounterWidth(), cols) << "an id of no counter of the strip";
  // The pending-updates counter of Insert 2 offers its one item, for side 1.
  CWndCmpRowCounterPendingUpdates pending(m_view.get(), COUNTER_TYPE_ROW::INSERT2, 0, 1);
  EXPECT_EQ(pending.GetClearCommand(), 1516);
  EXPECT_EQ(pending.GetClearText(), "Cl&ear Pending Inserts");
  EXPECT_EQ(pending.GetSide(), 1u);
}

// The tool tips of a column pair's counter and of a side column's counter
// list the rows they count: the customer that differs only in email, and
// the customer whose queued update changes the right side's name.
TEST_P(CmpCounterTest, APairsCounterAndASideColumnsCounterListTheRowsTheyCount) {
  if (!Ready()) return;
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(m_cmp.get());
  ASSERT_NE(dyn, nullptr);
  tagColPair email;
  bool found = false;
  // The column name may be null, so it is tested before a std::string is built from it.
  for (const tagColPair& p : dyn->GetDifPairs())
    if (const char* n = dyn->GetResultSetColName(0, p.m_aCol[0]); n && std::string(n) == "email") email = p, found = true;
  ASSERT_TRUE(found);
  CWndCmpRowCounterDifCol pair(m_view.get(), COUNTER_TYPE_ROW::COL_DIF);
  pair.SetColPair(email);
  std::ostringstream rows;
  EXPECT_EQ(pair.GetCounterToolTipText(rows, 10), 1);
  EXPECT_NE(rows.str().find("zoe@example.org"), std::string::npos) << rows.str();
  std::ostringstream none;
  EXPECT_EQ(pair.GetCounterToolTipText(none, 0), 0) << "no line asked for";

  // Customer 2 queued for an update of the right side (its switches on).
  SetSyncSwitches(false, true, false);
  ASSERT_EQ(m_cmp->SyncItem(uint64_t(ItemOf(2)), 1), 0);
  // Looked up on side 1 because column numbers belong to a side; the two result sets need not have
  // the same columns.
  const int32_t name = int32_t(m_cmp->GetDo(1)->GetResultSetCol("name", true));
  ASSERT_GE(name, 0);
  CWndCmpRowCounterUpdCol column(m_view.get(), COUNTER_TYPE_ROW::COL_UPD_PENDING);
  std::ostringstream unset;
  EXPECT_EQ(column.GetCounterToolTipText(unset, 10), -1) << "no column yet";
  column.SetSideColumn(1, name);
  std::ostringstream updated;
  EXPECT_EQ(column.GetCounterToolTipText(updated, 10), 1);
  // The bytes C3 BC are the UTF-8 form of the u with umlaut, so the match needs the accented
  // spelling, not a plain "Muller".
  EXPECT_NE(updated.str().find("M\xC3\xBCller"), std::string::npos) << "the value the update writes: " << updated.str();
}

// The generator's result becomes part of each test's name, so PairName must give distinct names of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Pairs, CmpCounterTest, ::testing::Values(Pair::Sqlite, Pair::PgMaria),
                         [](const auto& info) { return std::string(samplecmp::PairName(info.param)); });

// A view whose sides report what the test sets.
class GaugeView : public View {
 public:
  using View::View;
  // The side is ignored in all three overrides: both sides report the same percentage and status.
  int32_t GetRetrievePercentDone(int) const override { return m_nPercent; }
  const DO_STATUS& GetDoStatus(int) const override { return *m_pStatus; }
  bool HasDoStatus(int, const DO_STATUS& s) const override { return s.GetID() == m_pStatus->GetID(); }
  int32_t m_nPercent = -2;
  const DO_STATUS* m_pStatus = &DO_STATUS::None;
};

class CmpGaugeTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(m_view.Open(m_cmp.get(), wxSize(200, 100)));
    m_gauge = new CWndDOStatus(m_view.get(), 0);
    ASSERT_TRUE(m_gauge->Create(m_view.get()));
    m_gauge->SetSize(10, 10, 16, 40);
  }
  void TearDown() override {
    m_view.Close();
    DataCmpTest::TearDown();
  }
  cmpviewtest::ViewFrame<GaugeView> m_view;
  // Owned by the view's window, so it must not be used after m_view.Close().
  CWndDOStatus* m_gauge = nullptr;
};

TEST_F(CmpGaugeTest, AGaugeIsEmptyAtMinusTwoAndDrawnAgainOnlyWhenItsTenthChanges) {
  if (!m_view.get()) return;
  ASSERT_TRUE(uitest::Painted(m_gauge));
  EXPECT_FALSE(m_gauge->WasOutlineDrawn()) << "no retrieve started: an empty gauge";
  m_view->m_pStatus = &DO_STATUS::FETCHING;
  m_view->m_nPercent = 47;
  m_gauge->UpdateStep();  // the new status
  m_gauge->UpdateStep();  // 47 %: the fifth tenth
  // The step is rounded to the nearest tenth: 47, 48, 50 and 54 all give 5, and 55 gives 6.
  // Rounding up would already give 6 at 54.
  EXPECT_EQ(m_gauge->GetShownStep(), 5);
  const int requests = m_gauge->GetRepaintRequests();
  for (int p : {48, 50, 54}) {
    m_view->m_nPercent = p;
    m_gauge->UpdateStep();
  }
  EXPECT_EQ(m_gauge->GetRepaintRequests(), requests) << "the same tenth draws nothing";
  m_view->m_nPercent = 55;
  m_gauge->UpdateStep();
  EXPECT_EQ(m_gauge->GetRepaintRequests(), requests + 1);
  EXPECT_EQ(m_gauge->GetShownStep(), 6);
  ASSERT_TRUE(uitest::Painted(m_gauge));
  EXPECT_TRUE(m_gauge->WasOutlineDrawn());
  EXPECT_GT(m_gauge->GetLastFillHeight(), 0);
  // Squeezed to a strip of 2 pixels inside the outline, it fills nothing.
  m_gauge->SetSize(10, 10, 16, m_gauge->FromDIP(4) + 2);
  ASSERT_TRUE(uitest::Painted(m_gauge));
  // The percentage is still 55, so it is the lack of height that leaves the fill at zero, not the
  // progress.
  EXPECT_EQ(m_gauge->GetLastFillHeight(), 0);
}

TEST_F(CmpGaugeTest, ASortingSideMovesItsOutlineThroughFivePositions) {
  if (!m_view.get()) return;
  m_view->m_pStatus = &DO_STATUS::SORTING;
  // Stays at 100 throughout, so what moves between the paints is the frame alone.
  m_view->m_nPercent = 100;
  m_gauge->UpdateStep();  // sorting begins at the first frame
  // Five frames but four distinct points, as the last repeats the first.
  const wxPoint expect[5] = {{2, 4}, {1, 3}, {2, 2}, {2, 3}, {2, 4}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m_gauge->GetFrame(), i);
    // The origin is recorded by painting, so each frame is painted before it is checked and before
    // the next step. The fifth step takes frame 4 back to 0.
    ASSERT_TRUE(uitest::Painted(m_gauge));
    EXPECT_EQ(m_gauge->GetLastOrigin(), expect[i]) << i;
    m_gauge->UpdateStep();
  }
  EXPECT_EQ(m_gauge->GetFrame(), 0) << "one refresh a frame, round again";
}

}  // namespace cmpcounterguitest
