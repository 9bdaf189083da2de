// Counters, grid labels and status strips on the test display: what they
// show for a count, when they ask their parent for another width, how a
// task-status counter filters its pane, and how a status strip shows the
// progress of its task and refreshes only while the task runs.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "guiapp.h"
#include "qvcom/base/qvcounter.h"
#include "qvcomu/controls/qvwndactive.h"
#include "qvcomu/helpers/qvresource.h"
#include "testsupport/doubles/apptest.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/tabs/wndgridlabel.h"
#include "tlymmn/tabs/wndostrelbase.h"
#include "tlymmn/tabs/wndostrelstatus.h"

namespace countertest {

using namespace mmntest;

constexpr int kWait = 5000;

// The parent of the counters: records the widths they ask for.
class CounterHost : public wxFrame {
 public:
  CounterHost() : wxFrame(nullptr, wxID_ANY, "counters", wxPoint(60, 60), wxSize(600, 200)) {
    Bind(CQVMsgEvent<CCounterWidthMsg>::EventType(), [this](CQVMsgEvent<CCounterWidthMsg>& e) {
      m_vWidths.push_back(e.Args().width);
      e.SetResult(0);
    });
    Show();
  }
  std::vector<int> m_vWidths;
};

class StatusPane : public CWndOstrelBase {
 public:
  using CWndOstrelBase::CWndOstrelBase;
  const MAIN_VIEW& GetItemType() const override { return MAIN_VIEW::Contents; }
  void OnRowFilterChanged() override {}
  void OnRowSortChanged() override {}
};

class CounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CQVCounterOptions::SetZeroDisplay(ZERO_DISPLAY::Dash);
    m_host = new CounterHost;
  }
  void TearDown() override {
    m_host->DestroyChildren();
    m_host->Destroy();
    PumpOnce();
  }
  CWndExecScriptCounter* NewCounter(const COUNTER_EXEC_SCRIPT& kind = COUNTER_EXEC_SCRIPT::Exec) {
    auto* c = new CWndExecScriptCounter(kind);
    EXPECT_TRUE(c->Create(m_host, 1031));
    c->SetSize(0, 0, 120, 20);
    return c;
  }
  CounterHost* m_host = nullptr;
};

TEST_F(CounterTest, AValueShowsGroupedAZeroShowsTheZeroDisplayAndNothingCopiesAtZero) {
  CWndExecScriptCounter* c = NewCounter();
  struct Case {
    int64_t value, second;
    std::string text;
    bool copies;
  };
  const std::string big = FormatCounter(1234567);
  const Case cases[] = {
      {-1, -1, "", false},
      {0, -1, "-", false},
      {7, -1, "7", true},
      {1234567, -1, big, true},
      {5, 10, "10 [5]", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    c->SetValue(k.value, k.second, true);
    EXPECT_EQ(c->GetText(), k.text);
    bool enabled = true;
    std::string text;
    ASSERT_TRUE(c->OnUpdateCommand(CWndCounter::ID_COPY, enabled, text));
    EXPECT_EQ(enabled, k.copies);
    EXPECT_EQ(c->GetCopyText().empty(), !k.copies);
  }
  // With separators on, a large count is grouped.
  const bool sep = CQVCounterOptions::GetCounterThousandSep();
  CQVCounterOptions::SetCounterThousandSep(true);
  CQVCounterOptions::SetUserLocale(std::locale::classic());
  c->SetValue(1234, -1, true);
  const auto punct = CQVCounterOptions::GetCounterPunct();
  if (punct.sep) EXPECT_EQ(c->GetText(), std::string("1") + punct.sep + "234");
  CQVCounterOptions::SetCounterThousandSep(sep);
}

TEST_F(CounterTest, AZeroIsDrawnInWindowTextUnlessItsKindKeepsItsColour) {
  const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  CWndExecScriptCounter* errors = NewCounter(COUNTER_EXEC_SCRIPT::Errors);
  errors->SetValue(0, -1, true);
  EXPECT_EQ(errors->GetValueColor(), windowText);
  errors->SetValue(3, -1, true);
  if (COUNTER_EXEC_SCRIPT::Errors.GetColorGetter()) EXPECT_NE(errors->GetValueColor(), windowText);
}

TEST_F(CounterTest, WidthIsAskedForOnlyWhenTheTextsLengthChanges) {
  CWndExecScriptCounter* c = NewCounter();
  c->SetAutoWidth(true);
  c->SetValue(5, -1, true);
  EXPECT_EQ(c->GetWidthRequests(), 1) << "empty to one character";
  c->SetValue(8, -1, true);
  EXPECT_EQ(c->GetWidthRequests(), 1) << "same length, even with a wider glyph";
  c->SetValue(12, -1, true);
  EXPECT_EQ(c->GetWidthRequests(), 2);
  ASSERT_EQ(m_host->m_vWidths.size(), 2u);
  EXPECT_LT(m_host->m_vWidths[0], m_host->m_vWidths[1]);
  // A default width larger than the text wins.
  c->SetDefaultWidth(300);
  c->SetValue(123, -1, true);
  EXPECT_EQ(m_host->m_vWidths.back(), 300);
  // Without auto width the counter never asks.
  c->SetAutoWidth(false);
  c->SetValue(123456, -1, true);
  EXPECT_EQ(c->GetWidthRequests(), 3);
}

TEST_F(CounterTest, NoTipWithoutValuesAndTheTipsOfACutValue) {
  CWndExecScriptCounter* c = NewCounter();
  EXPECT_EQ(c->GetToolTipText(wxPoint(100, 10)), "");
  c->SetSize(0, 0, 12, 20);
  c->SetValue(123456789, -1, true);
  // The value does not fit in 12 pixels: its tip is the whole count.
  EXPECT_EQ(c->GetToolTipText(wxPoint(5, 10)), FormatCounter(123456789));
  c->SetSize(0, 0, 300, 20);
  EXPECT_EQ(c->GetToolTipText(wxPoint(290, 10)), "") << "a value that fits has no tip";
}

TEST_F(CounterTest, ATaskStatusCounterFiltersItsPanesRows) {
  TestItem item(SYNCID::CMPQUERY_FCD);
  auto* pane = new StatusPane(&item, nullptr);
  ASSERT_TRUE(pane->CreateOnDemand(m_host, wxRect(0, 40, 300, 100)));
  auto* c = new CWndTaskStatusCounter(TASK_STATUS::ERR, pane);
  ASSERT_TRUE(c->Create(m_host, 2000));
  const uint32_t mask = c->GetRowFilterMask();
  ASSERT_NE(mask, 0u);
  EXPECT_TRUE(c->AllowFilter());
  EXPECT_EQ(c->GetMenuID(), CWndCounter::ID_COUNTER_MENU);
  bool enabled = false;
  std::string text;
  ASSERT_TRUE(c->OnUpdateCommand(CWndCounter::ID_ADD_REMOVE_FILTER, enabled, text));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(text, "Add to Filter\tCtrl+Click");

  c->OnLButtonUp(false);
  EXPECT_EQ(item.GetRowFilterMask(), mask);
  EXPECT_TRUE(c->IsPartOfFilter());
  c->OnUpdateCommand(CWndCounter::ID_ADD_REMOVE_FILTER, enabled, text);
  EXPECT_EQ(text, "Remove from Filter\tCtrl+Click");
  // Added once more (Ctrl+click, middle click, the menu), it leaves the filter.
  c->OnMButtonUp();
  EXPECT_FALSE(c->IsPartOfFilter());
  c->OnCommand(CWndCounter::ID_ADD_REMOVE_FILTER);
  EXPECT_TRUE(c->IsPartOfFilter());
  c->Destroy();
  pane->DestroyWindow();
  delete pane;
}

class Finder : public IOstrelFindInDisplay {
 public:
  long FindInDisplay(unsigned side, unsigned column, bool select) override {
    m_vCalls.push_back({side, column});
    return 0;
  }
  std::vector<std::pair<unsigned, unsigned>> m_vCalls;
};

TEST_F(CounterTest, GridLabelsLightUpAndFindTheirColumnOnClick) {
  Finder view;
  auto* dif = new CWndGridLabelDifCol(&view);
  ASSERT_TRUE(dif->Create(m_host, 3000));
  dif->SetSize(0, 0, 200, 20);
  dif->SetCol(4);
  dif->SetWindowTextA("3 columns differ");
  auto* upd = new CWndGridLabelUpdCol(&view);
  ASSERT_TRUE(upd->Create(m_host, 3001));
  upd->SetSize(0, 30, 200, 20);
  upd->SetCol(1, 6);
  for (CWndGridLabel* l : {static_cast<CWndGridLabel*>(dif), static_cast<CWndGridLabel*>(upd)}) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 5));
    l->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 5));
    l->GetEventHandler()->ProcessEvent(up);
  }
  const std::vector<std::pair<unsigned, unsigned>> expected = {{0, 4}, {1, 6}};
  EXPECT_EQ(view.m_vCalls, expected);
  // Hovered, an actionable label draws in the hot-light colour.
  EXPECT_TRUE(dif->IsHover());
  EXPECT_EQ(dif->GetDrawColor(), wxColour(255, 96, 96));
  dif->OnMouseLeave();
  EXPECT_NE(dif->GetDrawColor(), wxColour(255, 96, 96));
  // A plain label never acts.
  auto* plain = new CWndGridLabel();
  ASSERT_TRUE(plain->Create(m_host, 3002));
  EXPECT_FALSE(plain->AllowAction());
  EXPECT_EQ(plain->GetMenuID(), 0);
}

// ---- status strips ------------------------------------------------------------

class Active : public IQVWndActive {
 public:
  bool IsActive() const override { return m_bActive; }
  bool m_bActive = false;
};

class Strip : public CWndOstrelStatus {
 public:
  Strip(IQVWndActive* bound, wxWindow* parent) : CWndOstrelStatus(bound, parent) {
    UseProgress();
    UsePercent();
    UseElapsed();
  }
  int64_t GetElapsedTime() const override { return m_nElapsed; }
  int32_t GetPercentDone() const override { return m_nPercent; }
  const std::string& GetStatusCaption(std::string& text) const override { return text = m_strCaption; }
  void RecalcView() override { ++m_nLayouts; }
  int64_t m_nElapsed = -1;
  int32_t m_nPercent = -2;
  std::string m_strCaption;
  int m_nLayouts = 0;
};

class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(60, 60), wxSize(600, 120));
    m_strip = new Strip(&m_active, m_frame);
    ASSERT_TRUE(m_strip->Create(m_frame));
    m_frame->Show();
  }
  void TearDown() override {
    CWndOstrelStatus::SetComctrl60OrLater(true);
    // The children go now: they point at the fixture's objects.
    m_frame->DestroyChildren();
    m_frame->Destroy();
    PumpOnce();
  }
  Active m_active;
  wxFrame* m_frame = nullptr;
  Strip* m_strip = nullptr;
};

TEST_F(StatusTest, ProgressShowsAMarqueeAPercentOrNothing) {
  char day[60];
  FormatSec(day, sizeof day, 86400);
  struct Case {
    const char* what;
    int32_t percent;
    int64_t elapsed;
    bool shown, marquee;
    std::string percentText, elapsedText;
  };
  const Case cases[] = {
      {"nothing known", -2, -1, false, false, "", ""},
      {"running, percent unknown", -1, 5, true, true, "", "00:05"},
      {"a percentage ends the marquee", 37, 61, true, false, "37%", "01:01"},
      {"a day", 100, 86400, true, false, "100%", day},
      {"back to none", -2, -1, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_strip->m_nPercent = c.percent;
    m_strip->m_nElapsed = c.elapsed;
    m_strip->UpdateInfo();
    EXPECT_EQ(m_strip->GetShownPercent(), c.percent);
    EXPECT_EQ(m_strip->IsProgressShown(), c.shown);
    EXPECT_EQ(m_strip->IsMarquee(), c.marquee);
    if (c.shown) EXPECT_EQ(m_strip->GetPercentText(), c.percentText);
    EXPECT_EQ(m_strip->GetShownElapsed(), c.elapsedText);
  }
  EXPECT_EQ(std::string(CWndOstrelStatus::MAX_ELAPSED_TIME), "00d 24:00:00");
}

TEST_F(StatusTest, WithoutMarqueeSupportTheBarShowsPlain) {
  CWndOstrelStatus::SetComctrl60OrLater(false);
  m_strip->m_nPercent = -1;
  m_strip->UpdateInfo();
  EXPECT_TRUE(m_strip->IsProgressShown());
  EXPECT_FALSE(m_strip->IsMarquee());
}

TEST_F(StatusTest, TheStripRepaintsEveryQuarterSecondOnlyWhileItsTaskIsActive) {
  m_active.m_bActive = true;
  m_strip->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return m_strip->GetPaintCount() >= 1; }, kWait));
  const int first = m_strip->GetPaintCount();
  // Each expiry repaints, and each paint sets the timer again.
  EXPECT_TRUE(PumpUntil([&] { return m_strip->GetPaintCount() >= first + 3; }, kWait));
  EXPECT_TRUE(m_strip->IsRefreshTimerRunning());
  m_active.m_bActive = false;
  const int stopAt = m_strip->GetPaintCount();
  EXPECT_TRUE(PumpUntil([&] { return m_strip->GetPaintCount() > stopAt; }, kWait));
  // That paint found the task ended: no timer any more.
  EXPECT_TRUE(PumpUntil([&] { return !m_strip->IsRefreshTimerRunning(); }, kWait));
}

TEST_F(StatusTest, TheCaptionFollowsTheTaskAndTipsOnlyWhenCut) {
  m_strip->m_strCaption = "  Comparing  ";
  m_strip->OnIdleUpdateCmdUI();
  EXPECT_EQ(m_strip->GetShownCaption(), "Comparing");
  m_strip->GetCaptionLabel()->SetSize(0, 0, 400, 20);
  EXPECT_EQ(m_strip->GetCaptionToolTip(), "");
  m_strip->GetCaptionLabel()->SetSize(0, 0, 10, 20);
  EXPECT_EQ(m_strip->GetCaptionToolTip(), "Comparing");
  m_strip->Clear();
  EXPECT_EQ(m_strip->GetShownPercent(), -2);
  EXPECT_EQ(m_strip->GetShownElapsed(), "");
}

TEST(CaptionTipPlace, TheTipStaysAtTheLabelAndInsideTheWorkArea) {
  const wxRect work(100, 0, 1000, 800);  // x 100 to 1099
  struct Case {
    const char* what;
    wxRect label;
    wxSize tip;
    wxPoint at;
  };
  const Case cases[] = {
      {"room enough: on the label", {200, 500, 80, 18}, {300, 20}, {200, 500}},
      {"ends on the right edge exactly", {799, 500, 80, 18}, {301, 20}, {799, 500}},
      {"passes the right edge: moved left", {900, 500, 80, 18}, {300, 20}, {800, 500}},
      {"wider than the work area: at its left edge", {900, 500, 80, 18}, {1500, 20}, {100, 500}},
      {"a label left of the work area", {50, 500, 80, 18}, {300, 20}, {100, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CWndOstrelStatus::PlaceCaptionTip(c.label, c.tip, work), c.at);
  }
}

TEST_F(StatusTest, ACutCaptionShowsItsTipOverTheLabelWhileThePointerIsThere) {
  wxStaticText* label = m_strip->GetCaptionLabel();
  label->SetFont(label->GetFont().Bold());
  m_strip->m_strCaption = "Comparing the customers of both databases, row by row";
  m_strip->OnIdleUpdateCmdUI();
  label->SetSize(4, 2, 60, 20);
  PumpOnce();
  std::string text;
  ASSERT_TRUE(m_strip->OnTTNeedText(CWndOstrelStatus::ID_CAPTION, text));
  EXPECT_EQ(text, m_strip->m_strCaption);

  // The pointer moved onto the label. The display of the tests delivers
  // no motion events of its own, so the strip is told the pointer moved
  // once the pointer is there.
  ASSERT_TRUE(PumpUntil([&] { return m_strip->IsShownOnScreen(); }, kWait));
  wxUIActionSimulator sim;
  const auto moveTo = [&](const wxPoint& at) {
    sim.MouseMove(at);
    PumpUntil([&] { return wxGetMouseState().GetPosition() == at; }, kWait);
    wxMouseEvent moved(wxEVT_MOTION);
    moved.SetPosition(m_strip->ScreenToClient(at));
    moved.SetEventObject(m_strip);
    m_strip->ProcessWindowEvent(moved);
  };
  moveTo(label->GetScreenRect().GetLeftTop() + wxPoint(10, 8));
  ASSERT_TRUE(PumpUntil([&] { return m_strip->GetCaptionTip() != nullptr; }, kWait));
  wxWindow* tip = m_strip->GetCaptionTip();
  auto* tipText = dynamic_cast<wxStaticText*>(tip->GetChildren().GetFirst()->GetData());
  ASSERT_NE(tipText, nullptr);
  EXPECT_EQ(tipText->GetLabel().utf8_string(), m_strip->m_strCaption);
  EXPECT_EQ(tipText->GetFont(), label->GetFont()) << "the tip speaks in the label's font";
  EXPECT_EQ(tipText->GetScreenPosition(), label->GetScreenPosition()) << "its text lies on the label's";
  EXPECT_GT(tip->GetSize().x, label->GetSize().x);

  // The pointer stays while the tip covers the label; it goes when the
  // pointer leaves both.
  PumpOnce();
  EXPECT_NE(m_strip->GetCaptionTip(), nullptr);
  moveTo(label->GetScreenRect().GetLeftTop() + wxPoint(20, 8));
  EXPECT_NE(m_strip->GetCaptionTip(), nullptr) << "moving over the label keeps it";
  moveTo(m_strip->GetScreenRect().GetBottomRight() - wxPoint(20, 20));
  EXPECT_EQ(m_strip->GetCaptionTip(), nullptr) << "away from the label and the tip";

  // A new caption takes a tip showing the old one away; a caption that fits
  // has none, and other windows' tips come from the string table.
  ASSERT_TRUE(m_strip->OnTtnShow(CWndOstrelStatus::ID_CAPTION));
  ASSERT_NE(m_strip->GetCaptionTip(), nullptr);
  m_strip->m_strCaption = "Ready";
  m_strip->OnIdleUpdateCmdUI();
  EXPECT_EQ(m_strip->GetCaptionTip(), nullptr);
  label->SetSize(4, 2, 300, 20);
  EXPECT_TRUE(m_strip->OnTtnShow(CWndOstrelStatus::ID_CAPTION)) << "the caption's tool answers";
  EXPECT_EQ(m_strip->GetCaptionTip(), nullptr) << "nothing is cut off";
  EXPECT_FALSE(m_strip->OnTTNeedText(CWndOstrelStatus::ID_CAPTION, text));
  EXPECT_FALSE(m_strip->OnTtnShow(CWndOstrelStatus::ID_ELAPSED)) << "other tools are not placed";
  constexpr uint32_t kTipped = 21151, kPromptless = 21152;
  QVRegisterString(kTipped, "Elapsed\nTime the task has run");
  QVRegisterString(kPromptless, "\nNo prompt");
  EXPECT_TRUE(m_strip->OnTTNeedText(int(kTipped), text));
  EXPECT_EQ(text, "Time the task has run");
  EXPECT_FALSE(m_strip->OnTTNeedText(int(kPromptless), text));
  EXPECT_FALSE(m_strip->OnTTNeedText(21153, text)) << "no string of that number";
  EXPECT_FALSE(m_strip->OnTTNeedText(0, text));
  QVUnregisterString(kTipped);
  QVUnregisterString(kPromptless);
}

class ScriptRun : public IOstrelScriptRunInfo {
 public:
  bool IsActive() const override { return true; }
  std::string GetStatusLabel() const override { return "Executing"; }
  int64_t GetElapsedTime() const override { return 3; }
  int32_t GetPercentDone() const override { return 50; }
  int64_t GetExecutedCount() const override { return m_nExec; }
  int64_t GetErrorCount() const override { return m_nErrors; }
  int64_t m_nExec = 0, m_nErrors = 0;
};

TEST_F(StatusTest, TheScriptStripCountsStatementsAndErrors) {
  ScriptRun run;
  auto* s = new CWndOstrelStatusItemScript(&run, &m_active, m_frame);
  ASSERT_TRUE(s->Create(m_frame));
  s->SetSize(0, 40, 600, s->GetHeight());
  run.m_nExec = 12;
  run.m_nErrors = 0;
  s->UpdateInfo();
  EXPECT_EQ(s->GetExecCounter().GetText(), "12");
  EXPECT_EQ(s->GetErrorCounter().GetText(), "-");
  EXPECT_EQ(s->GetShownCaption(), "Executing");
  EXPECT_EQ(s->GetPercentLabel(), nullptr) << "the script strip has no percent text";
  EXPECT_TRUE(s->IsProgressShown());
  // The counters sit at the right, "Statements executed" last.
  EXPECT_GT(s->GetExecCounter().GetRect().x, s->GetErrorCounter().GetRect().x);
  EXPECT_GT(s->GetErrorCounter().GetRect().x, s->GetElapsedLabel()->GetRect().x);
  EXPECT_LT(s->GetCaptionLabel()->GetRect().GetRight(), s->GetProgress()->GetRect().x);
  s->Clear();
  EXPECT_EQ(s->GetExecCounter().GetText(), "");
}

// Counts the paints of counters.
class CounterPaints : public wxEventFilter {
 public:
  CounterPaints() { wxEvtHandler::AddFilter(this); }
  ~CounterPaints() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT && dynamic_cast<CWndCounter*>(event.GetEventObject())) ++m_nPaints;
    return Event_Skip;
  }
  int m_nPaints = 0;
};

// A run whose executed count grows by digits at every paint of the strip,
// so that the counter also asks for more room each time, up to the largest
// count it can grow to (a busy machine paints the strip more often than the
// test asks).
class TickingRun : public ScriptRun {
 public:
  int64_t GetExecutedCount() const override {
    ++m_nAsked;
    if (m_nTicks <= (std::numeric_limits<int64_t>::max() - 7) / 100) m_nTicks = m_nTicks * 100 + 7;
    return m_nTicks;
  }
  int64_t GetErrorCount() const override { return m_nTicks % 3; }
  mutable int64_t m_nTicks = 0;
  mutable int m_nAsked = 0;
};

// The strip's paint gives its counters their values. A counter that painted
// itself at once there would draw inside its parent's paint, which crashes
// the graphics library: it is only marked, and draws after the strip.
TEST_F(StatusTest, CountersGivenValuesWhileTheStripPaintsDrawAfterTheStrip) {
  TickingRun run;
  auto* s = new CWndOstrelStatusItemScript(&run, &m_active, m_frame);
  ASSERT_TRUE(s->Create(m_frame));
  s->SetSize(0, 40, 600, s->GetHeight());
  CWndCounter& exec = s->GetExecCounter();
  const int before = exec.GetImmediateRedraws();
  CounterPaints paints;
  // More paints than the count has digits for, as a busy machine gives.
  for (int i = 0; i < 12; ++i) {
    const int asked = run.m_nAsked;
    s->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return run.m_nAsked > asked; }, kWait));
  }
  EXPECT_EQ(exec.GetImmediateRedraws(), before) << "a counter painted inside the strip's paint";
  EXPECT_EQ(s->GetErrorCounter().GetImmediateRedraws(), 0);
  EXPECT_TRUE(PumpUntil([&] { return paints.m_nPaints > 0; }, kWait))
      << "the new values reach the screen";
  EXPECT_EQ(exec.GetValue(), run.m_nTicks);
  // Outside a parent's paint a new value still shows at once.
  exec.SetValue(5, -1, true);
  EXPECT_EQ(exec.GetImmediateRedraws(), before + 1);
}

}  // namespace countertest
