// The main comparison grid in the Properties pane over the sample's
// customer tables (SampleA against SampleB on SQLite, the repository on
// SQLite): its counts, the rows that show only above 0, the difference
// columns; ignoring email and recomparing moves the counts.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>

#include "guiapp.h"
#include "testsupport/doubles/testcmp.h"
#include "testsupport/msgwait.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmpapply.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/view/cmpviewrules.h"
#include "tlymcmpu/view/wndcmpcounter.h"
#include "tlymmn/tabs/wndgridlabel.h"
#include "testsupport/doubles/samplecmp.h"
#include "testsupport/doubles/propertiestoolbar.h"
#include "testsupport/gridink.h"

namespace {

class GridCmpMainTest : public samplecmp::SampleCmpTest {
 protected:
  // Builds the pane, the comparison window and the grid in the order they depend on each other:
  // the grid takes pointers to both others. When the comparison cannot be set up, it returns early
  // and leaves these members null.
  void SetUp() override {
    if (!SetUpCompared(samplecmp::Pair::Sqlite, "customer")) return;
    RegisterPropertiesToolbar();
    m_frame = std::make_unique<uitest::Frame>(wxSize(320, 520));
    m_pane = CWndOstrelPropertyPane::Make(m_frame->panel());
    ASSERT_NE(m_pane, nullptr);
    m_pane->SetSize(0, 0, 320, 520);
    m_wnd = std::make_unique<CWndOstrelCmpDyn>(m_cmp.get());
    m_grid = new CWndOstrelPropertyGridCmpMain(m_pane, m_wnd.get());
    wxRect rect;
    m_pane->GetTabpgRect(rect);
    // The grid window is created in the page area of the pane first, and only then set as the
    // page's grid, which makes it the current one.
    ASSERT_TRUE(m_grid->CreateOnDemand(m_pane, rect));
    m_pane->SetPageGrid(m_grid);
    ASSERT_EQ(m_pane->GetCurrent(), m_grid);
  }
  // Also runs after a SetUp that stopped early, hence the null checks. The grid leaves the pane
  // before it is destroyed, the frame then takes the pane with it, and the comparison window goes
  // after the grid that points to it. The base class comes last, since m_wnd was built on its
  // m_cmp.
  void TearDown() override {
    if (m_pane && m_grid) m_pane->RemovePageGrid(m_grid);
    if (m_grid) m_grid->Destroy();
    m_frame.reset();
    m_wnd.reset();
    SampleCmpTest::TearDown();
  }
  // The text joins the values of a row's counters with a space. A row with a counter for each side
  // reads "1 1", and a row with a single counter reads "2".
  std::string Rows(const char* label) { return m_grid->GetValueText(m_grid->GetRowsCategory(), label); }
  std::string Cols(const char* label) { return m_grid->GetValueText(m_grid->GetColsCategory(), label); }
  bool ColShown(const char* label) { return m_grid->IsRowShown(m_grid->GetColsCategory(), label); }
  // Refresh only marks the grid for painting, and Update paints it before returning. The title is
  // thus read after a completed paint and not in whatever state the last one left.
  std::string Title(uint32_t cat) {
    m_grid->Refresh();
    m_grid->Update();
    return m_grid->GetCategory(cat)->m_strTitle;
  }

  std::unique_ptr<uitest::Frame> m_frame;
  CWndOstrelPropertyPane* m_pane = nullptr;
  std::unique_ptr<CWndOstrelCmpDyn> m_wnd;
  CWndOstrelPropertyGridCmpMain* m_grid = nullptr;
};

TEST_F(GridCmpMainTest, TheCountsOfTheComparisonShowAndOnlyCountsAboveZeroHaveTheirRows) {
  std::string type;
  EXPECT_STREQ(m_grid->GetClassType(type), "CMPTDATA") << "the code of the window's comparison kind";
  EXPECT_EQ(Rows("New"), "1 1");
  EXPECT_EQ(Rows("Different"), "2");
  EXPECT_EQ(Rows("Same"), "2");
  // The states add up: 1 new on each side, 2 different and 2 same make 6.
  EXPECT_EQ(Rows("All"), "6");
  EXPECT_EQ(Cols("Key"), "1");
  EXPECT_EQ(Cols("All"), "4 4");
  EXPECT_FALSE(ColShown("Ignore"));
  EXPECT_FALSE(ColShown("Exclude Sel"));
  EXPECT_FALSE(ColShown("Exclude Upd"));
  EXPECT_TRUE(ColShown("Key"));
  EXPECT_EQ(Title(m_grid->GetRowsCategory()), "Rows");
  // Of the 4 columns on a side 1 is the key. The other 3 each differ in at least one row, which is
  // also the 3 in the title below.
  EXPECT_EQ(m_grid->GetDifColLabels(), (std::vector<std::string>{"name", "city", "email"}));
  EXPECT_TRUE(m_grid->GetCategory(m_grid->GetDifColsCategory())->m_bShow);
  EXPECT_EQ(Title(m_grid->GetDifColsCategory()), "Difference/Column (3)");
  EXPECT_EQ(m_grid->GetValueText(m_grid->GetDifColsCategory(), "email"), "1");

  // The two notifications are called directly and no compare runs, so this checks only how the
  // grid reacts to them: the category hides at the start, and its labels are back at the end.
  m_grid->OnMainCompareStarted();
  EXPECT_FALSE(m_grid->GetCategory(m_grid->GetDifColsCategory())->m_bShow) << "gone while a compare runs";
  m_grid->OnMainCompareEnded();
  EXPECT_EQ(m_grid->GetDifColLabels().size(), 3u);

  // A new data object blanks the comparison's counts until they are known again.
  m_grid->ResetCmpCounters();
  // Two blank counters joined by a space give " ", while the single counter of All gives an empty
  // text.
  EXPECT_EQ(Rows("New"), " ");
  EXPECT_EQ(Rows("All"), "");
  EXPECT_EQ(Cols("Different"), "");
  EXPECT_EQ(Cols("Key"), "1") << "the columns' own counts stay";
  EXPECT_TRUE(m_grid->GetDifColLabels().empty());
  // The comparison itself was not touched, so the counts come back from its existing result
  // without another compare.
  m_grid->OnDoChange();
  EXPECT_EQ(Rows("All"), "6");
  EXPECT_EQ(m_grid->GetDifColLabels(), (std::vector<std::string>{"name", "city", "email"})) << "pooled windows reused";
}

TEST_F(GridCmpMainTest, IgnoringEmailShowsTheIgnoreRowAndLeavesOnlyTheRowsThatDifferElsewhere) {
  cmptest::NoticeWindow window;
  // The notice window is a local object, so the comparison must let go of it before the test ends.
  // ClearNotifyWindow at the end does that.
  m_cmp->SetNotifyWindow(&window);
  tagApplyItems items;
  // Looks the column up by its name on side 0, so the test does not depend on its position. The
  // index serves both as number and as ID of the item.
  for (uint64_t i = 0; i < m_settings->GetItemCountBase(); ++i)
    if (std::string(m_settings->GetColumnName(0, i)) == "email") items.m_vNumbers.push_back(int32_t(i)), items.m_vIDs.push_back(i);
  COstrelSvcPaneCmpApply apply(m_settings.get(), 0, nullptr);
  // The command and the update handler that goes with it are passed as member pointers. Applied to
  // a column that is already ignored, the same call takes it back, which the second half of this
  // test relies on.
  ASSERT_GE(apply.ApplyCpCmdToItems(items, -1, &COstrelCmpSettings::OnCpIgnore, &COstrelCmpSettings::OnUpdateCpIgnoreEx,
                                    false),
            0);
  // The recompare ends asynchronously. Both the end message and the cleared running flag are
  // required before the counts are read.
  ASSERT_TRUE(tlytest::ServeQueueUntil(
      [&] { return window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END) >= 1 && !m_cmp->IsRecompareColRunning(); },
      std::chrono::seconds(30)));
  // The notice window receives the end message in place of a real view, so the grid has to be told
  // by hand.
  m_grid->OnRecompareEnd();
  EXPECT_TRUE(ColShown("Ignore"));
  EXPECT_EQ(Cols("Ignore"), "1");
  // One of the two different rows differed in email alone and now counts as same: Different goes
  // from 2 to 1 and Same from 2 to 3. With the 2 new rows the total is still 6.
  EXPECT_EQ(Rows("Different"), "1");
  EXPECT_EQ(Rows("Same"), "3");
  // Two difference columns are left; each value shows on its own row, and
  // no window of a gone row shows anywhere.
  EXPECT_EQ(m_grid->GetDifColLabels(), (std::vector<std::string>{"name", "city"}));
  uitest::ExpectGridValuesOnTheirRows(m_grid, "email ignored");
  const CQVWndPropertyGrid::Category* difs = m_grid->GetCategory(m_grid->GetDifColsCategory());
  // Each row is its label and the counter of the rows that differ in the pair.
  std::set<const wxWindow*> rowWindows;
  for (const CQVWndPropertyGrid::Item& item : difs->m_vItems) {
    ASSERT_EQ(item.m_value.m_vWnd.size(), 1u);
    ASSERT_EQ(item.m_label.m_vWnd.size(), 1u);
    const auto* label = dynamic_cast<const CWndGridLabelDifCol*>(item.m_label.m_vWnd.front());
    const auto* counter = dynamic_cast<const CWndCmpRowCounterDifCol*>(item.m_value.m_vWnd.front());
    ASSERT_TRUE(label && counter);
    rowWindows.insert(label);
    rowWindows.insert(counter);
    EXPECT_TRUE(counter->IsShown()) << label->GetText();
    // The item's rectangle is in the grid's unscrolled coordinates, while GetPosition is relative
    // to the visible area. CalcScrolledPosition converts the first into the second, so the check
    // also holds in a scrolled grid.
    EXPECT_EQ(counter->GetPosition().y, m_grid->CalcScrolledPosition(item.m_value.m_rect.GetPosition()).y)
        << label->GetText();
    EXPECT_EQ(label->GetPosition().y, counter->GetPosition().y) << label->GetText();
    // The one row that is still different differs in both name and city, so each of the two
    // counters shows 1.
    EXPECT_EQ(counter->GetValue(), 1) << label->GetText();
    EXPECT_EQ(m_grid->GetValueText(m_grid->GetDifColsCategory(), label->GetText()), "1");
  }
  // Searches from the other direction: a shown counter or label at or below the top of this
  // category must be one of the windows collected above. A window left over from the removed email
  // row would turn up here.
  for (const wxWindow* child : m_grid->GetChildren())
    if ((dynamic_cast<const CWndCounter*>(child) || dynamic_cast<const CWndGridLabel*>(child)) && child->IsShown() &&
        child->GetPosition().y >= m_grid->CalcScrolledPosition(wxPoint(0, difs->m_nTop)).y)
      EXPECT_TRUE(rowWindows.count(child) > 0) << "a window of a gone row shows below the difference columns";
  // The first row's counter counts the name pair, whose side 0 column its label finds.
  const auto* nameCounter = dynamic_cast<CWndCmpRowCounterDifCol*>(difs->m_vItems.front().m_value.m_vWnd.front());
  ASSERT_NE(nameCounter, nullptr);
  // The counter holds a pair of column numbers, one for each side, and element 0 is translated
  // back into a name. A null name becomes an empty text, so the comparison fails with a readable
  // message.
  const char* counted = m_cmp->GetResultSetColName(0, nameCounter->GetColPair().m_aCol[0]);
  EXPECT_STREQ(counted ? counted : "", "name");
  // Compared again: the Ignore row goes while the difference columns are
  // built anew below it; every value stays on its label's row.
  const size_t ends = window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END);
  ASSERT_GE(apply.ApplyCpCmdToItems(items, -1, &COstrelCmpSettings::OnCpIgnore, &COstrelCmpSettings::OnUpdateCpIgnoreEx,
                                    false),
            0);
  // One end message has already been counted from the first recompare. Waiting for more than the
  // number noted before the command keeps that old message from ending the wait too early.
  ASSERT_TRUE(tlytest::ServeQueueUntil(
      [&] { return window.Count(COstrelCmpDyn::WM_RECOMPARE_COL_END) > ends && !m_cmp->IsRecompareColRunning(); },
      std::chrono::seconds(30)));
  m_grid->OnRecompareEnd();
  EXPECT_FALSE(ColShown("Ignore"));
  EXPECT_EQ(m_grid->GetDifColLabels(), (std::vector<std::string>{"name", "city", "email"}));
  uitest::ExpectGridValuesOnTheirRows(m_grid, "email compared again");
  // Must come before the local notice window goes out of scope, or the comparison would keep a
  // pointer to a dead object.
  m_cmp->ClearNotifyWindow();
}

// The Columns rows are column counters: a column filter on the key marks
// the Key counter as part of it, and every column counter is painted again
// to show its mark.
TEST_F(GridCmpMainTest, AColumnFilterIsMarkedOnTheColumnCountersItTakesIn) {
  const CQVWndPropertyGrid::Category* cols = m_grid->GetCategory(m_grid->GetColsCategory());
  std::vector<CWndCmpColCounter*> counters;
  CWndCmpColCounter* key = nullptr;
  for (const CQVWndPropertyGrid::Item& item : cols->m_vItems)
    for (wxWindow* w : item.m_value.m_vWnd)
      if (auto* c = dynamic_cast<CWndCmpColCounter*>(w)) {
        counters.push_back(c);
        if (item.m_label.m_strText == "Key") key = c;
      }
  // Apart from checking the number, this keeps the paint check below from passing on an empty
  // list.
  ASSERT_EQ(counters.size(), 17u) << "every column count is a counter";
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetValue(), 1);
  EXPECT_FALSE(key->IsPartOfFilter());
  m_wnd->SetColFilter(cmpview::kColKey, 0);
  EXPECT_TRUE(key->IsPartOfFilter());
  // Watches paint events of the whole application. wx calls a registered filter before normal
  // event handling and keeps only a pointer to it, so the destructor has to take it off again. As
  // a local object it does so on a failed assertion too.
  struct Painted : wxEventFilter {
    Painted() { wxEvtHandler::AddFilter(this); }
    ~Painted() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
      if (e.GetEventType() == wxEVT_PAINT) windows.insert(e.GetEventObject());
      // Event_Skip lets the event go on to its window, so watching does not stop the painting.
      return Event_Skip;
    }
    std::set<wxObject*> windows;
  } painted;
  // The filter object is already registered here, so the paints this call brings about are
  // recorded.
  m_grid->UpdateColFilterState();
  // Counters in hidden rows, such as Ignore at 0, get no paint event, so they are left out instead
  // of being waited for in vain.
  const auto allPainted = [&] {
    for (CWndCmpColCounter* c : counters)
      if (c->IsShownOnScreen() && !painted.windows.count(c)) return false;
    return true;
  };
  EXPECT_TRUE(PumpUntil(allPainted, uitest::kWait)) << "every shown column counter paints its mark again";
  m_wnd->SetColFilter(0x83, 0);
  EXPECT_FALSE(key->IsPartOfFilter()) << "the filter cleared";
}

// The Rows category's counts are the view's row counters: a real click on
// one filters the rows by its state (the title then counts them), Ctrl adds
// another state, and All clears the filter.
TEST_F(GridCmpMainTest, AClickOnARowCounterFiltersTheRowsByItsState) {
  const uint32_t rows = m_grid->GetRowsCategory();
  // The last argument picks the counter within the row. New has one for each side, 0 and 1, while
  // All has just the one.
  auto* dif = dynamic_cast<CWndCmpRowCounter*>(m_grid->GetCounter(rows, "Different", 0));
  auto* new0 = dynamic_cast<CWndCmpRowCounter*>(m_grid->GetCounter(rows, "New", 0));
  auto* all = dynamic_cast<CWndCmpRowCounter*>(m_grid->GetCounter(rows, "All", 0));
  // The cast gives null both for a missing counter and for a window of another class, so one check
  // covers both.
  ASSERT_NE(dif, nullptr) << "every Rows count is a row counter";
  ASSERT_NE(new0, nullptr);
  ASSERT_NE(all, nullptr);
  ASSERT_NE(m_grid->GetCounter(rows, "New", 1), nullptr);
  ASSERT_NE(m_grid->GetCounter(rows, "Same", 0), nullptr);
  EXPECT_EQ(dif->GetValue(), 2);
  EXPECT_EQ(all->GetMicroHelp(), "Clear filter");
  for (wxWindow* w : {static_cast<wxWindow*>(dif), static_cast<wxWindow*>(new0), static_cast<wxWindow*>(all)})
    ASSERT_TRUE(uitest::Painted(w));
  // Makes a real click with the pointer on the middle of the counter. The watch for the button
  // release is set up before the button goes down, so the release cannot be missed. Ctrl stays
  // down until the release has been seen, so the counter handles the click with Ctrl held. The
  // wait is an EXPECT, so a failure still reaches KeyUp and Ctrl does not stay pressed for later
  // input.
  auto click = [](wxWindow* counter, bool ctrl) {
    uitest::MouseTo(counter, wxPoint(counter->GetClientSize().x / 2, counter->GetClientSize().y / 2));
    wxUIActionSimulator sim;
    if (ctrl) sim.KeyDown(WXK_CONTROL);
    uitest::SeenEvents ups(wxEVT_LEFT_UP);
    sim.MouseDown();
    sim.MouseUp();
    EXPECT_TRUE(ups.Wait());
    if (ctrl) sim.KeyUp(WXK_CONTROL);
  };
  // A row filter runs in the background and reports through the message queue, so the queue is
  // served on each try. The count is compared only once the filter has stopped, since a running
  // one could pass through the expected number.
  auto shows = [&](uint64_t count) {
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          return !m_cmp->IsRowFilterRunning() && m_cmp->GetItemCount() == count;
        },
        uitest::kWait);
  };
  click(dif, false);
  ASSERT_TRUE(shows(2)) << m_cmp->GetItemCount();
  EXPECT_TRUE(dif->IsPartOfFilter());
  EXPECT_FALSE(new0->IsPartOfFilter());
  EXPECT_EQ(Title(rows), "Rows (2/6)");
  click(new0, true);
  // The states are combined, not replaced: the 2 different rows and the 1 new row make 3.
  ASSERT_TRUE(shows(3)) << "Ctrl adds the rows new on side 1";
  EXPECT_TRUE(new0->IsPartOfFilter());
  EXPECT_TRUE(dif->IsPartOfFilter());
  click(all, false);
  ASSERT_TRUE(shows(6)) << "All clears the filter";
  EXPECT_FALSE(dif->IsPartOfFilter());
  EXPECT_EQ(Title(rows), "Rows");
  uitest::MouseAway();
}

TEST_F(GridCmpMainTest, PendingUpdatesShowInTheirSidesCategoryOnlyWhileThereAreSome) {
  EXPECT_EQ(m_grid->GetUpdatesSection(0), nullptr) << "a view without updates sections shows none";
  // The updates sections are handed over before the window is created, so the grid from SetUp is
  // replaced by a fresh one. m_grid then points to the new grid, and TearDown cleans up that one.
  m_pane->RemovePageGrid(m_grid);
  m_grid->Destroy();
  m_grid = new CWndOstrelPropertyGridCmpMain(m_pane, m_wnd.get());
  // The grid owns its sections, and each section points back to the grid and to the comparison
  // window.
  for (int s : {0, 1}) m_grid->SetUpdatesSection(s, std::make_unique<COstrelSvcGridCmpUpdates>(m_grid, m_wnd.get(), s));
  wxRect rect;
  m_pane->GetTabpgRect(rect);
  ASSERT_TRUE(m_grid->CreateOnDemand(m_pane, rect));
  m_pane->SetPageGrid(m_grid);
  // Two sides with a pending and an applied category each make four. They exist from the start and
  // stay hidden while they have no rows.
  for (int s : {0, 1})
    for (bool pending : {true, false}) {
      COstrelSvcGridCmpUpdates* u = m_grid->GetUpdatesSection(s);
      EXPECT_FALSE(m_grid->GetCategory(u->GetCategory(pending))->m_bShow) << s << pending;
      EXPECT_TRUE(u->GetShownRows(pending).empty());
    }
  // Sides are counted from 0 in the code and from 1 in the titles, so side 1 reads "Pending
  // Updates 2".
  EXPECT_EQ(m_grid->GetCategory(m_grid->GetUpdatesSection(1)->GetCategory(true))->m_strTitle, "Pending Updates 2");

  // Customer 5 is only on the left: queued for insertion into the right.
  QueueInsert(uint64_t(ItemOf(5)), 1);
  // Queuing does not tell the grid anything here, so it is asked to read the counts again.
  m_grid->UpdateInfo();
  COstrelSvcGridCmpUpdates* right = m_grid->GetUpdatesSection(1);
  EXPECT_TRUE(m_grid->GetCategory(right->GetCategory(true))->m_bShow);
  EXPECT_EQ(right->GetShownRows(true), std::vector<std::string>{"Inserts=1"});
  EXPECT_FALSE(m_grid->GetCategory(right->GetCategory(false))->m_bShow) << "nothing applied yet";
  EXPECT_FALSE(m_grid->GetCategory(m_grid->GetUpdatesSection(0)->GetCategory(true))->m_bShow);

  // Customer 2 queued for an update of the right side: a row per updated
  // column, its label and the counter of the rows updating that column.
  SetSyncSwitches(false, true, false);
  ASSERT_EQ(m_cmp->SyncItem(uint64_t(ItemOf(2)), 1), 0);
  m_grid->UpdateInfo();
  const std::vector<std::string> shown = right->GetShownRows(true);
  // The insert queued for customer 5 still has its row, so the expected rows are searched for one
  // by one, in no particular order.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Updates=1"), shown.end()) << ::testing::PrintToString(shown);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "name=1"), shown.end()) << ::testing::PrintToString(shown);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "city=1"), shown.end()) << ::testing::PrintToString(shown);
  int columnRows = 0;
  for (const CQVWndPropertyGrid::Item& item : m_grid->GetCategory(right->GetCategory(true))->m_vItems) {
    // The category mixes plain rows such as Inserts and Updates with the rows for single columns.
    // Only the latter have a counter of this class, so the cast picks them out, and a row without
    // a value window is passed over.
    const auto* counter = item.m_value.m_vWnd.empty() ? nullptr
                                                      : dynamic_cast<const CWndCmpRowCounterUpdCol*>(item.m_value.m_vWnd.front());
    if (!counter) continue;
    ++columnRows;
    // Pending and applied updates have counters of the same class, so the kind has to be checked
    // separately.
    EXPECT_TRUE(counter->GetRowKind().Is(COUNTER_TYPE_ROW::COL_UPD_PENDING));
    EXPECT_NE(item.m_label.m_vWnd.empty() ? nullptr : dynamic_cast<const CWndGridLabelUpdCol*>(item.m_label.m_vWnd.front()),
              nullptr);
  }
  EXPECT_EQ(columnRows, 2) << "name and city";
  uitest::ExpectGridValuesOnTheirRows(m_grid, "pending updates shown");
}

}  // namespace
