// The window mix-in and the static text: creation, busy notices, context help
// ids, DPI and theme routing, and text widths.
#include <gtest/gtest.h>

#include <vector>

#include "platform/msgbox.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvstatic.h"
#include "qvcomu/controls/qvwnd.h"
#include "qvcomu/helpers/qvuievent.h"
#include "testsupport/logcapture.h"
#include "testsupport/uitest.h"

namespace {

// A window class whose creation fails, as a platform window's can.
class FailingWindow : public wxWindow {
 public:
  bool Create(wxWindow*, wxWindowID) { return false; }
};

// Wraps the mix-in around any window class and records which hooks it calls. Events are kept in
// call order, so comparing the whole vector also catches a hook called twice or out of turn.
template <class T>
class Probe : public MXQVWnd<T> {
 public:
  void OnInitWnd() override { ++m_nInit; }
  void OnDPIChanged(wxDPIChangedEvent&) override { m_events.push_back("dpi"); }
  void OnDPIChangedAfterParent(wxDPIChangedEvent&) override { m_events.push_back("dpi after parent"); }
  void OnThemeChanged(wxSysColourChangedEvent&) override { m_events.push_back("theme"); }
  int m_nInit = 0;
  std::vector<std::string> m_events;
};

TEST(WindowMixIn, CreationInitialisesOrLogsOneError) {
  uitest::Frame frame;
  tlytest::HubCapture hub;
  auto* ok = new Probe<wxWindow>;
  ASSERT_TRUE(ok->Create(frame.panel(), 5, wxPoint(0, 0), wxSize(50, 50)));
  EXPECT_EQ(ok->m_nInit, 1);
  EXPECT_EQ(ok->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // The capture keeps what it has collected, so the count must be zero here for the single item
  // checked below to come from the failed creation.
  EXPECT_EQ(hub->Count(), 0u);

  // Can live on the stack: its Create makes no window and attaches to no parent, so nothing else
  // would delete it.
  Probe<FailingWindow> failed;
  EXPECT_FALSE(failed.Create(frame.panel(), 6));
  EXPECT_EQ(failed.m_nInit, 0);
  ASSERT_EQ(hub->Items().size(), 1u) << hub->Dump();
  EXPECT_EQ(hub->Items()[0].text, "Failed to create window");
  EXPECT_TRUE(hub->Items()[0].level->Is(LOGTYPE::ERR));
}

TEST(WindowMixIn, BusyNoticesGoToTheParentOnly) {
  uitest::Frame frame;
  wxPanel* middle = new wxPanel(frame.panel());
  auto* wnd = new Probe<wxWindow>;
  ASSERT_TRUE(wnd->Create(middle, wxID_ANY));
  std::vector<std::string> seen;
  // A notice that carries another window is recorded with a question mark, which makes the
  // mismatch readable in the failure output.
  middle->Bind(QVEVT_BUSY_BEGIN, [&](CQVBusyEvent& e) { seen.push_back(e.GetWnd() == wnd ? "begin" : "begin?"); });
  middle->Bind(QVEVT_BUSY_END, [&](CQVBusyEvent& e) { seen.push_back(e.GetWnd() == wnd ? "end" : "end?"); });
  // A begin notice arriving here would add an entry and break the exact comparison below.
  frame.panel()->Bind(QVEVT_BUSY_BEGIN, [&](CQVBusyEvent&) { seen.push_back("grandparent"); });
  wnd->OnBusyBegin();
  wnd->OnBusyEnd();
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end"}));
}

TEST(WindowMixIn, ContextHelpUsesTheControlIdInItsRange) {
  uitest::Frame frame;
  std::vector<uintptr_t> shown;
  plt::SetHelpHandler([&](uintptr_t id) { shown.push_back(id); });
  struct Case {
    int id;
    uint32_t help;
  };
  // The help id is 0x20000 plus the control id: 1 gives 0x20001 and 0x6FFF, the last id in range,
  // gives 0x26FFF. 0x7000, 0 and wxID_ANY fall outside and give 0.
  for (const Case& c : {Case{1, 0x20001}, Case{0x6FFF, 0x26FFF}, Case{0x7000, 0}, Case{0, 0}, Case{wxID_ANY, 0}}) {
    auto* wnd = new CQVWnd;
    ASSERT_TRUE(wnd->Create(frame.panel(), c.id));
    EXPECT_EQ(wnd->OnHelpHitTest(), c.help) << c.id;
    // Passing 0 makes the window use its own help id; without one the call returns 0 and the
    // handler is not reached.
    EXPECT_EQ(wnd->OnCommandHelp(0), c.help ? 1 : 0) << c.id;
  }
  EXPECT_EQ(shown, (std::vector<uintptr_t>{0x20001, 0x26FFF}));
  auto* wnd = new CQVWnd;
  ASSERT_TRUE(wnd->Create(frame.panel(), 0x7000));
  EXPECT_EQ(wnd->OnCommandHelp(77), 1);  // a given id is used as it is
  wxHelpEvent help(wxEVT_HELP, 0x7000);
  wnd->Hide();
  EXPECT_EQ(wnd->OnCommandHelp(77), 0);  // not shown: no help
  wnd->Show();
  auto* helped = new CQVWnd;
  ASSERT_TRUE(helped->Create(frame.panel(), 12));
  // The event carries 0x7000, but the id shown comes from the window handling it: 12 is 0xC, hence
  // 0x2000C.
  helped->GetEventHandler()->ProcessEvent(help);  // the help key
  EXPECT_EQ(shown, (std::vector<uintptr_t>{0x20001, 0x26FFF, 77, 0x2000C}));
  // The handler refers to the local vector, so it must be removed before the test returns.
  plt::SetHelpHandler({});
}

TEST(WindowMixIn, DpiAndThemeChangesReachTheirHandlers) {
  auto* top = new Probe<wxFrame>;
  ASSERT_TRUE(top->Create(nullptr, wxID_ANY, "top"));
  auto* child = new Probe<wxWindow>;
  ASSERT_TRUE(child->Create(top, wxID_ANY));
  wxDPIChangedEvent dpi(wxSize(96, 96), wxSize(192, 192));
  // The same event is handed to each window directly: the top-level window answers with one hook,
  // the child with the other.
  top->GetEventHandler()->ProcessEvent(dpi);
  child->GetEventHandler()->ProcessEvent(dpi);
  wxSysColourChangedEvent theme;
  child->GetEventHandler()->ProcessEvent(theme);
  EXPECT_EQ(top->m_events, (std::vector<std::string>{"dpi"}));
  EXPECT_EQ(child->m_events, (std::vector<std::string>{"dpi after parent", "theme"}));
  // This frame has no fixture to close it, so the test destroys it, and the child goes with it.
  uitest::Frame::Destroy(top);
}

TEST(WindowMixIn, TextIsMeasuredInThePoolsFontUnlessGivenOne) {
  uitest::Frame frame;
  auto* wnd = new CQVWnd;
  ASSERT_TRUE(wnd->Create(frame.panel(), wxID_ANY));
  const wxFont* pooled = CQVFontPool::Get().GetFont(wnd, FONTTYPE::Normal);
  ASSERT_EQ(wnd->GetFont(), pooled);
  wxSize size, big;
  EXPECT_EQ(wnd->GetTextExtent("Width of this", size, nullptr), 1);
  int w = 0, h = 0;
  // The qualified call bypasses the mix-in's overload and measures with the pooled font, giving an
  // independent reference.
  wnd->wxWindow::GetTextExtent("Width of this", &w, &h, nullptr, nullptr, pooled);
  EXPECT_EQ(size, wxSize(w, h));
  wxFont large = pooled->Scaled(3.0f);
  wnd->GetTextExtent("Width of this", big, &large);
  EXPECT_GT(big.x, size.x);
  CQVFontPool::Get().Clear(frame.frame());
}

TEST(StaticText, DefaultWidthAddsItsMargins) {
  uitest::Frame frame;
  auto* label = new CQVStatic(frame.panel(), wxID_ANY, "Label");
  const wxFont* font = label->GetFont();
  ASSERT_EQ(font, CQVFontPool::Get().GetFont(label, FONTTYPE::Normal));
  int w = 0, h = 0;
  label->wxStaticText::GetTextExtent("Data source:", &w, &h, nullptr, nullptr, font);
  ASSERT_GT(w, 0);
  // The expected extra is the second argument rounded up to a multiple of 4: 0 adds nothing, 2 and
  // 4 both add 4, and 6 adds 8.
  EXPECT_EQ(label->GetDefaultWidth("Data source:", 0), w);
  EXPECT_EQ(label->GetDefaultWidth("Data source:", 2), w + 4);
  EXPECT_EQ(label->GetDefaultWidth("Data source:", 4), w + 4);
  EXPECT_EQ(label->GetDefaultWidth("Data source:", 6), w + 8);
  CQVFontPool::Get().Clear(frame.frame());
}

}  // namespace
