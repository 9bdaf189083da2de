// The text panes and the text display on the test display, over real
// comparisons of a PostgreSQL function's text on both sides: each pane shows
// its side's text in the colour of the row's state, a side whose product
// cannot deliver the text says so, the panes scroll together, and the view
// options act on both.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <string>
#include <unistd.h>

#include "guiapp.h"
#include "testsupport/doubles/datacmp.h"
#include "tlymcmpu/display/displayeditostrelcmp.h"
#include "tlymcmpu/textpane/wndeditostrelcmp.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace textpanetest {

// Each test first calls CompareFunctions, which creates two functions on the server, describes one
// query per side, retrieves the rows and has MakePanes build two linked panes and the display over
// them. The tests then drive the display or a pane and read the result back from the panes. Panes
// and display reach the frame and the comparison through one shared Host, so SetUp has to fill it
// before they are made. Scrolling arrives through window events, so those checks pump the event
// loop until a line is reached or kWait runs out.
constexpr int kWait = 5000;

// A data comparison of a procedure's text: it has a node with a result set on each side.
class ProcCmp : public datacmp::DataCmp {
 public:
  ProcCmp() : m_node(NODETYPE::RESULTSET) {
    m_node.SetRsType(0, RSTYPE::PROC);
    m_node.SetRsType(1, RSTYPE::PROC);
  }
  // The node is a member by value and lives exactly as long as the comparison, so callers borrow
  // the pointer and must not delete it.
  NODE* GetNode() const override { return const_cast<NODE*>(&m_node); }
  NODE m_node;
};

class ProcPane : public CWndEditOstrelCmpDyn {
 public:
  using CWndEditOstrelCmpDyn::CWndEditOstrelCmpDyn;
  // The test sets the column itself, and -1 stands for no text column.
  int64_t GetTextColNum() const override { return m_nCol; }
  // With m_nNoText at -1 neither side 0 nor side 1 matches, so the base class decides. Set to 1,
  // it makes side 1 alone answer false.
  bool HasObjectSQL(unsigned side) const override {
    return int(side) != m_nNoText && CWndEditOstrelCmpDyn::HasObjectSQL(side);
  }
  int64_t m_nCol = -1;
  int m_nNoText = -1;
};

// Holds borrowed pointers only. The sync id returned here is also the key under which the view
// option checks read COstrelOption.
class Host : public IOstrelCmpDisplayHost {
 public:
  wxWindow* GetDisplayWnd() override { return m_pWnd; }
  COstrelCmpBase* GetCmpBase() const override { return m_pCmp; }
  const SYNCID& GetSyncID() const override { return SYNCID::CMPQUERY_DATA; }
  bool IsShowStatusBar() const override { return false; }
  int GetTitleCy() override { return 20; }
  wxWindow* m_pWnd = nullptr;
  COstrelCmpBase* m_pCmp = nullptr;
};

class TextPaneTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    // The base set-up may fail or skip. The frame then stays null, which TearDown checks for.
    if (HasFatalFailure() || IsSkipped()) return;
    auto cmp = std::make_unique<ProcCmp>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
    m_proc = cmp.get();
    UseCmp(std::move(cmp));
    m_frame = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(60, 60), wxSize(700, 500));
    m_frame->Show();
    m_host.m_pWnd = m_frame;
    m_host.m_pCmp = m_cmp.get();
    // The process id keeps test processes that share a server apart: process 4242 works on
    // h115fn4242a and h115fn4242b.
    m_fn = "h115fn" + std::to_string(::getpid());
  }
  void TearDown() override {
    if (m_frame) {
      // The panes go while the display and the comparison they were built on still exist. Destroy
      // only schedules a top-level window for deletion, so the event loop is pumped once
      // afterwards.
      m_frame->DestroyChildren();
      m_frame->Destroy();
      PumpOnce();
    }
    // The functions must be dropped before the base tear-down, while the connection is still there
    // to use.
    if (m_bMadeFunctions)
      for (const char* f : {"a", "b"}) m_db[0].Exec("drop function if exists " + m_fn + f + "()");
    DataCmpTest::TearDown();
  }
  // Two functions on PostgreSQL, compared by their source text (prosrc):
  // side 0 reads function a, side 1 function b, or none where `right` is "".
  void CompareFunctions(const std::string& leftBody, const std::string& rightBody, bool rightRow = true) {
    tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL);
    TLY_REQUIRE_SERVER(pg);
    ASSERT_TRUE(Open(pg, pg));
    // Set before the first create, so that a failure between the two statements still leads to the
    // clean-up; "if exists" covers the function that was never made.
    m_bMadeFunctions = true;
    // Dollar quoting passes the body through unchanged, spaces and line breaks included, so prosrc
    // can be compared literally. A body must not contain $f$ itself.
    ASSERT_TRUE(m_db[0].Exec("create or replace function " + m_fn + "a() returns integer language sql as $f$" +
                             leftBody + "$f$"));
    ASSERT_TRUE(m_db[0].Exec("create or replace function " + m_fn + "b() returns integer language sql as $f$" +
                             rightBody + "$f$"));
    // The functions have different names, so the constant k = 1 serves as the key that pairs their
    // rows.
    const std::string sel = "select 1 as k, prosrc from pg_proc where proname = '";
    ASSERT_TRUE(Describe(0, sel + m_fn + "a'", "pg_proc", {{"k", 1}}));
    // Without a right row the name ends in "none" and matches no function: side 1 keeps its prosrc
    // column but has no rows.
    ASSERT_TRUE(Describe(1, sel + m_fn + (rightRow ? "b'" : "none'"), "pg_proc", {{"k", 1}}));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    MakePanes();
  }
  void MakePanes() {
    for (unsigned s : {0u, 1u}) {
      // No delete matches this new: the frame destroys its child windows in TearDown.
      m_pane[s] = new ProcPane(&m_host, m_cmp.get(), s);
      ASSERT_TRUE(m_pane[s]->CreatePane(m_frame));
      m_pane[s]->m_nCol = Col(int(s), "prosrc");
    }
    // The link is needed in both directions, as each pane only knows the one it was given.
    m_pane[0]->SetPaneOther(m_pane[1]);
    m_pane[1]->SetPaneOther(m_pane[0]);
    m_display = std::make_unique<CDisplayEditOstrelCmpBase>(&m_host);
    m_display->SetPane(m_pane[0], 0);
    m_display->SetPane(m_pane[1], 1);
    const wxRect rc = m_frame->GetClientRect();
    // RecalcView takes edges, not a size: x 10 with width 100 gives a right edge of 110.
    m_display->RecalcView({rc.x, rc.y, rc.x + rc.width, rc.y + rc.height});
  }
  std::string PaneText(unsigned side) {
    std::string t;
    m_pane[side]->GetText(t);
    return t;
  }
  wxFrame* m_frame = nullptr;
  ProcCmp* m_proc = nullptr;
  Host m_host;
  ProcPane* m_pane[2] = {nullptr, nullptr};
  std::unique_ptr<CDisplayEditOstrelCmpBase> m_display;
  std::string m_fn;
  bool m_bMadeFunctions = false;
};

TEST_F(TextPaneTest, AFunctionsTextShowsOnBothSidesInTheColourOfItsState) {
  CompareFunctions(" select 1 ", " select 2 ");
  // A failed ASSERT leaves only CompareFunctions, not the test, and the panes may still be null
  // then.
  if (HasFatalFailure() || IsSkipped()) return;
  m_display->RefreshItemCount(0);
  EXPECT_EQ(PaneText(0), " select 1 ");
  EXPECT_EQ(PaneText(1), " select 2 ");
  for (ProcPane* p : m_pane) {
    EXPECT_TRUE(p->IsReadOnly());
    EXPECT_EQ(p->GetBackground(), wxColour(255, 255, 204)) << "the texts differ";
    EXPECT_EQ(p->GetTextColumnName(), "prosrc");
    EXPECT_TRUE(p->AllowSaveAs(0, int32_t(p->GetTextColNum())));
    EXPECT_EQ(p->GetCurrentItem(), 0);
  }
  // Not compared: the column's compare property off, compared again.
  for (int s : {0, 1}) SetFlag(Row(s, "prosrc").cmp_ind, Row(s, "prosrc").cmp_ind_ind, 0);
  // The changed property shows only after the rows are compared again and the display is
  // refreshed.
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  m_display->RefreshItemCount(0);
  EXPECT_EQ(m_pane[0]->GetBackground(), wxColour(230, 230, 230));
}

TEST_F(TextPaneTest, ARowOnOneSideOnlyIsNewThereAndASideWithoutTextSaysSo) {
  CompareFunctions(" select 1 ", " select 1 ", false);
  if (HasFatalFailure() || IsSkipped()) return;
  m_display->SetText();
  EXPECT_EQ(PaneText(0), " select 1 ");
  EXPECT_EQ(m_pane[0]->GetBackground(), wxColour(255, 240, 240));
  EXPECT_EQ(PaneText(1), "") << "no row on side 1";
  EXPECT_EQ(m_pane[1]->GetBackground(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) << "missing: window colour";
  // A product that cannot deliver the text: that side alone shows the message.
  m_pane[1]->m_nNoText = 1;
  // Changing m_nNoText touches no window, so the text has to be set again.
  m_display->SetText();
  EXPECT_EQ(PaneText(1), CWndEditOstrelCmpDyn::NOT_SUPPORTED);
  EXPECT_EQ(PaneText(0), " select 1 ");
}

TEST_F(TextPaneTest, EqualTextsShowInTheSameValueColourAndTwoRowsShowNothing) {
  CompareFunctions(" select 3 ", " select 3 ");
  if (HasFatalFailure() || IsSkipped()) return;
  m_display->SetText();
  EXPECT_EQ(m_pane[0]->GetBackground(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  // Without a text column: no column name, no sub-item, no save-as.
  m_pane[0]->m_nCol = -1;
  EXPECT_EQ(m_pane[0]->GetTextColumnName(), "");
  EXPECT_EQ(m_pane[0]->GetCurrentSubItem(), -1);
  EXPECT_FALSE(m_pane[0]->AllowSaveAs(0, -1));
  m_pane[0]->m_nCol = Col(0, "prosrc");
  // Two rows on each side: no text and no save-as.
  const std::string two = "select k, prosrc from (select 1 as k, prosrc from pg_proc where proname = '" + m_fn +
                          "a' union all select 2, 'x') t";
  // Both sides run the same query with keys 1 and 2, so neither a difference nor a missing row
  // explains the empty pane.
  ASSERT_TRUE(Describe(0, two, "pg_proc", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, two, "pg_proc", {{"k", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  m_display->SetText();
  EXPECT_EQ(PaneText(0), "");
  EXPECT_FALSE(m_pane[0]->AllowSaveAs(0, int32_t(m_pane[0]->GetTextColNum())));
}

TEST_F(TextPaneTest, ThePanesScrollTogetherAndViewOptionsActOnBoth) {
  std::string body;
  for (int i = 0; i < 200; ++i) body += "\n-- line " + std::to_string(i);
  // The 200 shared SQL comment lines leave room to scroll, and only the last line differs.
  CompareFunctions(body + "\nselect 1", body + "\nselect 2");
  if (HasFatalFailure() || IsSkipped()) return;
  m_display->SetText();
  m_pane[0]->LineScroll(0, 3);
  EXPECT_TRUE(PumpUntil([&] { return m_pane[1]->GetFirstVisibleLine() == 3; }, kWait));
  m_pane[1]->LineScroll(0, 7);
  EXPECT_TRUE(PumpUntil([&] { return m_pane[0]->GetFirstVisibleLine() == 10; }, kWait));
  // Unlinked, a pane scrolls alone.
  m_pane[0]->SetPaneOther(nullptr);
  m_pane[0]->LineScroll(0, 10);
  EXPECT_TRUE(PumpUntil([&] { return m_pane[0]->GetFirstVisibleLine() == 20; }, kWait));
  PumpOnce();
  EXPECT_EQ(m_pane[1]->GetFirstVisibleLine(), 10);

  // The starting value comes from stored options, so the test checks for its opposite instead of a
  // fixed state.
  const bool ws = m_display->GetViewWhiteSpace();
  m_display->OnViewWhiteSpace();
  for (ProcPane* p : m_pane) EXPECT_EQ(p->GetViewWhiteSpace(), !ws);
  EXPECT_EQ(COstrelOption::Get().GetViewWhiteSpace(SYNCID::CMPQUERY_DATA), !ws);
  const bool wrap = m_display->IsLineWrap();
  m_display->OnViewLineWrap();
  for (ProcPane* p : m_pane) EXPECT_EQ(p->IsLineWrap(), !wrap);
  EXPECT_EQ(COstrelOption::Get().GetLineWrap(SYNCID::CMPQUERY_DATA), !wrap);
  // Side by side the pane of side 0 keeps only its horizontal bar.
  m_pane[0]->ApplyScrollBars(true);
  EXPECT_FALSE(m_pane[0]->IsVScrollBar());
  EXPECT_TRUE(m_pane[0]->IsHScrollBar());
  m_pane[0]->ApplyScrollBars(false);
  EXPECT_TRUE(m_pane[0]->IsVScrollBar());
  EXPECT_EQ(m_display->GetPadMiddle(DISPLAYTYPE::Horizontal), 5);
}

TEST_F(TextPaneTest, TheEngineWaitingForAColumnChangeIsReleasedAtOnce) {
  CompareFunctions(" select 1 ", " select 1 ");
  if (HasFatalFailure() || IsSkipped()) return;
  plt::Event done(true, false);
  m_display->OnDoChange(&done);
  // A zero timeout leaves no time to wait, so the event must already be set when OnDoChange
  // returns.
  EXPECT_EQ(done.Wait(0), 0u);
  EXPECT_EQ(m_display->GetItemCount(), 1);
  EXPECT_EQ(m_display->FindInDisplay(0, 0u, true), -1);
}

}  // namespace textpanetest
