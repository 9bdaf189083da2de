// The main frame on the test display, built from the program's own
// resources: where commands and command states go (popup window, focus and
// its parents, view, frame), the Ctrl+K chord, the browser keys, a DPI
// change, the recent-comparison menus, the tray tip, the repository panes
// without a repository, what closing does while schedules are pending, and
// the embedded repository of a first start.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tempfiles.h"
#include "testsupport/testrepository.h"
#include "testsupport/uitest.h"
#include "tlymatch/resources/mainframeres.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "testsupport/doubles/tabdoubles.h"
#include "testsupport/doubles/apptest.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogostrelrepwizard.h"
#include <thread>
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/report/qvmsg.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/workspace/node.h"

namespace {

constexpr int kFrameWait = 5000;

// A view that records the commands it is given and takes those it is told to.
class RecordingView : public wxPanel, public IMainFrameView {
 public:
  explicit RecordingView(wxWindow* parent) : wxPanel(parent) {
    m_child = new wxPanel(this);
    m_grandChild = new wxPanel(m_child);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      m_viewCmds.push_back(e.GetId());
      if (!m_takes.count(e.GetId())) e.Skip();
    });
    m_grandChild->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      m_focusCmds.push_back(e.GetId());
      m_noPrompt.push_back(CQVWinApp::GetApp()->IsNoPrompt());
      if (e.GetId() == kFocusTakes) return;
      // A handler that routes its own command again is not answered twice.
      if (e.GetId() == kReenters) m_reentered = m_frame->OnCmdMsg(kReenters, 0, nullptr);
      e.Skip();
    });
    m_child->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) {
      if (e.GetId() != kParentChecks) return e.Skip();
      e.Check(true);
      e.Enable(false);
    });
  }
  wxWindow* GetViewWnd() override { return this; }
  CWOstrel* GetOstrel() override { return nullptr; }
  std::string GetTitle() const override { return m_title; }
  CTabCtrlOstrelMain* GetTabCtrlMain() override { return m_tabs; }
  wxTreeCtrl* GetWorkspaceTree() override { return m_tree; }

  static constexpr int kFocusTakes = 5001, kReenters = 5002, kParentChecks = 5003;
  CMainFrame* m_frame = nullptr;
  wxPanel* m_child;
  wxPanel* m_grandChild;
  std::vector<int> m_viewCmds, m_focusCmds;
  // Whether the application asked no questions while each command ran.
  std::vector<bool> m_noPrompt;
  wxTreeCtrl* m_tree = nullptr;
  std::map<int, bool> m_takes;
  bool m_reentered = true;
  std::string m_title;
  CTabCtrlOstrelMain* m_tabs = nullptr;
};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's options stay on the profile they were first read from,
    // for the whole process: that must not be this test's own.
    COstrelOption::Get();
    // A profile of the test's own: the frame keeps its switches there.
    plt::SetAppProfileName(::testing::UnitTest::GetInstance()->current_test_info()->name());
    tlyapp::RegisterMainFrameResources();
  }
  void TearDown() override {
    if (m_frame) uitest::Frame::Destroy(m_frame);
    plt::SetAppProfileName("Tallymatch");
  }
  CMainFrame* Make(CMainFrame::SchedStateFn sched = {}) {
    m_frame = new CMainFrame([this](CMainFrame& frame) {
      m_view = new RecordingView(&frame);
      m_view->m_frame = &frame;
      return m_view;
    });
    if (sched) m_frame->SetSchedStateFn(std::move(sched));
    EXPECT_TRUE(m_frame->LoadFrame());
    m_frame->Show();
    EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kFrameWait));
    return m_frame;
  }
  static wxKeyEvent Key(int code, bool ctrl = false, bool shift = false, bool alt = false) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetControlDown(ctrl);
    e.SetShiftDown(shift);
    e.SetAltDown(alt);
    return e;
  }

  CMainFrame* m_frame = nullptr;
  RecordingView* m_view = nullptr;
};

TEST_F(MainFrameTest, IsBuiltFromTheMenuToolbarAndStatusBarResources) {
  Make();
  wxMenuBar* bar = m_frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> titles;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(bar->GetMenuLabel(i).utf8_string());
  // The hidden menu bar relies on these mnemonics.
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "T&ask", "&Tools", "&Window", "&Help"}));
  EXPECT_NE(bar->FindItem(57665), nullptr);
  EXPECT_NE(bar->FindItem(607), nullptr);
  CMainToolbar* tb = m_frame->GetMainToolBar();
  ASSERT_NE(tb, nullptr);
  int buttons = 0;
  for (size_t i = 0; i < tb->GetToolCount(); ++i)
    if (tb->FindToolByIndex(int(i))->GetKind() != wxITEM_SEPARATOR) ++buttons;
  EXPECT_EQ(buttons, 29);
  EXPECT_TRUE(tb->FindTool(710)->HasDropDown());
  EXPECT_TRUE(tb->FindTool(2271)->HasDropDown());
  EXPECT_FALSE(tb->FindTool(751)->HasDropDown());
  // The tab history drops below the Back button.
  const wxRect back = m_frame->GetToolbarButtonScreenRect(CMainFrame::ID_HISTORY_BACK);
  EXPECT_FALSE(back.IsEmpty());
  EXPECT_TRUE(m_frame->GetToolbarButtonScreenRect(4242).IsEmpty());
  // The default profile: message, line, column and tray panes.
  EXPECT_EQ(m_frame->GetFrameStatusBar()->GetIndicators(), (std::vector<uint32_t>{0, 6138, 6139, 1483}));
  EXPECT_EQ(m_frame->GetTitle().utf8_string(), "Tallymatch");
  m_view->m_title = "Tallymatch - Workspace";
  m_frame->OnUpdateFrameTitle();
  EXPECT_EQ(m_frame->GetTitle().utf8_string(), "Tallymatch - Workspace");
}

TEST_F(MainFrameTest, TheTabHistoryMenuDropsBelowTheBackButton) {
  Make();
  tabtest::Host host;
  auto* tabs = new CTabCtrlOstrelMain(&host);
  ASSERT_TRUE(tabs->Create(m_view, wxID_ANY, wxPoint(0, 0), wxSize(600, 200)));
  const wxRect back = m_frame->GetToolbarButtonScreenRect(CMainFrame::ID_HISTORY_BACK);
  ASSERT_FALSE(back.IsEmpty());
  EXPECT_EQ(tabs->ClientToScreen(tabs->GetHistoryMenuPoint()), wxPoint(back.GetLeft(), back.GetBottom() + 1));
  tabs->Destroy();
  // Without the frame the menu drops below the strip.
  uitest::Frame::Destroy(m_frame);
  m_frame = nullptr;
  uitest::Frame other;
  auto* alone = new CTabCtrlOstrelMain(&host);
  ASSERT_TRUE(alone->Create(other.panel(), wxID_ANY, wxPoint(0, 0), wxSize(600, 200)));
  const wxPoint below = alone->GetHistoryMenuPoint();
  EXPECT_EQ(below.x, 0);
  EXPECT_GT(below.y, 0);
  EXPECT_LT(below.y, 200);
}

// The browser's Back and Forward, as a key, a mouse button over any window
// of the frame or the command itself, step through the history of the
// explorer tab, and do nothing where there is no step to take.
TEST_F(MainFrameTest, BrowserKeysStepThroughTheExplorersHistoryOnly) {
  Make();
  m_view->m_grandChild->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->m_grandChild; }, kFrameWait));
  constexpr int kBack = CMainFrame::APPCOMMAND_BROWSER_BACKWARD, kForward = CMainFrame::APPCOMMAND_BROWSER_FORWARD;
  // Before the view has tabs nothing happens.
  EXPECT_FALSE(m_frame->OnAppCommand(kBack));

  tabtest::Host host;
  auto* tabs = new CTabCtrlOstrelMain(&host);
  ASSERT_TRUE(tabs->Create(m_view, wxID_ANY, wxPoint(0, 0), wxSize(600, 200)));
  host.m_pMain = tabs;
  m_view->m_tabs = tabs;
  auto* explorer = new tabtest::Page(tabs);
  explorer->m_bBrowser = true;
  tabs->InsertTab(explorer, tagViewType(VIEWID::DETAIL, true), true, -1, nullptr);
  std::vector<std::unique_ptr<NODE>> nodes;
  for (const char* name : {"A", "B"}) {
    nodes.push_back(std::make_unique<NODE>(NODETYPE::COMPARISON_FOLDER));
    nodes.back()->SetNodeName(name);
  }
  explorer->m_pKind = &nodes[0]->GetSyncID(VIEWID::DETAIL);
  for (auto& node : nodes) ASSERT_EQ(tabs->SetNode(node.get(), 0, 0), 0);
  auto* detail = new tabtest::Page(tabs);
  detail->m_pNode = nodes[0].get();
  tabs->InsertTab(detail, tagViewType(VIEWID::DETAIL, false), false, -1, detail->m_pNode);

  enum How { Command, Key, Mouse };
  auto send = [&](How how, int command) {
    if (how == Command) return m_frame->OnAppCommand(command);
    if (how == Key) {
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = command == kBack ? WXK_BROWSER_BACK : WXK_BROWSER_FORWARD;
      key.SetEventObject(m_view->m_grandChild);
      m_frame->GetEventHandler()->ProcessEvent(key);
      return false;
    }
    wxMouseEvent button(command == kBack ? wxEVT_AUX1_DOWN : wxEVT_AUX2_DOWN);
    button.SetEventObject(m_view->m_grandChild);
    m_view->m_grandChild->GetEventHandler()->ProcessEvent(button);
    return false;
  };
  struct Case {
    const char* what;
    int32_t tab;    // the current main tab
    int goBack;     // steps the history went back first
    int command;
    std::vector<int> routed;
  } cases[] = {
      {"back at the newest entry", 0, 0, kBack, {CMainFrame::ID_HISTORY_BACK}},
      {"forward at the newest entry", 0, 0, kForward, {}},
      {"forward after a step back", 0, 1, kForward, {CMainFrame::ID_HISTORY_FORWARD}},
      {"back at the oldest entry", 0, 1, kBack, {}},
      {"on a tab that is no browser", 1, 1, kBack, {}},
      {"an unknown command", 0, 0, 3, {}},
  };
  for (How how : {Command, Key, Mouse}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " by " + std::to_string(int(how)));
      tabs->SelectTab(0);
      // The explorer's history is A, B again (selecting the tab adds what
      // it shows, which may drop the newer entry).
      tabs->HistoryClear();
      for (auto& node : nodes) ASSERT_EQ(tabs->SetNode(node.get(), 0, 0), 0);
      for (int i = 0; i < c.goBack; ++i) tabs->HistoryGoBack();
      tabs->SelectTab(c.tab);
      m_view->m_focusCmds.clear();
      const bool done = send(how, c.command);
      if (how == Command) {
        EXPECT_EQ(done, !c.routed.empty());
      }
      EXPECT_EQ(m_view->m_focusCmds, c.routed);
    }
  }
  m_view->m_tabs = nullptr;
  tabs->Destroy();
}

// A change of the display's DPI loads the toolbar's bitmaps again: the
// toolbar is whole again afterwards, drop-down parts included.
TEST_F(MainFrameTest, ADpiChangeReloadsTheToolbar) {
  Make();
  CMainToolbar* tb = m_frame->GetMainToolBar();
  ASSERT_TRUE(tb->DeleteTool(784));
  tb->SetToolDropDown(CMainFrame::ID_NEW_DBMS_CMP, false);
  wxDPIChangedEvent change(wxSize(96, 96), wxSize(192, 192));
  change.SetEventObject(m_frame);
  m_frame->GetEventHandler()->ProcessEvent(change);
  int buttons = 0;
  for (size_t i = 0; i < tb->GetToolCount(); ++i)
    if (tb->FindToolByIndex(int(i))->GetKind() != wxITEM_SEPARATOR) ++buttons;
  EXPECT_EQ(buttons, 29);
  ASSERT_NE(tb->FindTool(784), nullptr);
  EXPECT_TRUE(tb->FindTool(CMainFrame::ID_NEW_DBMS_CMP)->HasDropDown());
  EXPECT_TRUE(tb->FindTool(CMainFrame::ID_REOPEN_LAST_CLOSED)->HasDropDown());
}

TEST_F(MainFrameTest, TheFrameKeepsItsLeastSizeThroughAScaleChange) {
  Make();
  const wxSize least = m_frame->FromDIP(wxSize(CMainFrame::MIN_CX, CMainFrame::MIN_CY));
  EXPECT_EQ(m_frame->GetMinSize(), least);
  // Sizing it smaller stops at the least size.
  m_frame->SetSize(m_frame->FromDIP(wxSize(100, 90)));
  EXPECT_GE(m_frame->GetSize().x, least.x);
  EXPECT_GE(m_frame->GetSize().y, least.y);
  m_frame->SetMinSize(wxDefaultSize);
  wxDPIChangedEvent change(wxSize(96, 96), wxSize(96, 96));
  change.SetEventObject(m_frame);
  m_frame->GetEventHandler()->ProcessEvent(change);
  EXPECT_EQ(m_frame->GetMinSize(), least);
}

TEST_F(MainFrameTest, ChordsAndSingleKeysGiveTheirCommands) {
  Make();
  m_view->m_grandChild->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->m_grandChild; }, kFrameWait));
  struct Case {
    const char* what;
    std::vector<wxKeyEvent> keys;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {"Ctrl+T alone", {Key('T', true)}, {671}},
      // The chord key is a command too, routed like the others.
      {"Ctrl+K, Ctrl+T", {Key('K', true), Key('T', true)}, {6116, 607}},
      {"Ctrl+K, Ctrl+H", {Key('K', true), Key('H', true)}, {6116, 606}},
      // Modifiers alone keep the chord pending.
      {"Ctrl+K, Ctrl, Shift, Ctrl+T", {Key('K', true), Key(WXK_CONTROL, true), Key(WXK_SHIFT, true, true), Key('T', true)},
       {6116, 607}},
      // A second key the chord table does not know is used up.
      {"Ctrl+K, Ctrl+Q, Ctrl+T", {Key('K', true), Key('Q', true), Key('T', true)}, {6116, 671}},
      {"F3 and Shift+F3", {Key(WXK_F3), Key(WXK_F3, false, true)}, {57640, 57640}},
  };
  for (const Case& c : cases) {
    m_view->m_focusCmds.clear();
    for (const wxKeyEvent& k : c.keys) m_frame->PreTranslateKey(k);
    EXPECT_EQ(m_view->m_focusCmds, c.commands) << c.what;
    EXPECT_EQ(m_frame->GetAccelDepth(), 1u) << c.what;
  }
  // A key no table holds is left to the focus window.
  EXPECT_FALSE(m_frame->PreTranslateKey(Key('Q', true)));
}

TEST_F(MainFrameTest, CommandsGoToThePopupWindowTheFocusAndItsParentsThenTheView) {
  Make();
  m_view->m_grandChild->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->m_grandChild; }, kFrameWait));
  // The focus window takes it: the view never sees it.
  EXPECT_TRUE(m_frame->OnCmdMsg(RecordingView::kFocusTakes, 0, nullptr));
  EXPECT_TRUE(m_view->m_viewCmds.empty());
  // Nobody before the view takes it: the view does.
  m_view->m_takes[4000] = true;
  EXPECT_TRUE(m_frame->OnCmdMsg(4000, 0, nullptr));
  EXPECT_EQ(m_view->m_focusCmds.back(), 4000);
  // A command re-routed from its own handler is not routed again.
  EXPECT_FALSE(m_frame->OnCmdMsg(RecordingView::kReenters, 0, nullptr));
  EXPECT_FALSE(m_view->m_reentered);
  // The state of a parent of the focus reaches the menu's update.
  wxUpdateUIEvent update(RecordingView::kParentChecks);
  EXPECT_TRUE(m_frame->OnCmdMsg(RecordingView::kParentChecks, -1, &update));
  EXPECT_TRUE(update.GetChecked());
  EXPECT_FALSE(update.GetEnabled());

  // While another window's popup menu is up, only the frame's four
  // commands go past it to the view and the frame.
  wxPanel* popup = new wxPanel(m_frame);
  GetTestApp().SetPopupWnd(popup);
  m_view->m_viewCmds.clear();
  EXPECT_FALSE(m_frame->OnCmdMsg(4000, 0, nullptr));
  EXPECT_TRUE(m_view->m_viewCmds.empty());
  const bool before = m_frame->IsShowRepositoryInfo();
  EXPECT_TRUE(m_frame->OnCmdMsg(CMainFrame::ID_REPOSITORY_INFO, 0, nullptr));
  EXPECT_NE(m_frame->IsShowRepositoryInfo(), before);
  GetTestApp().SetPopupWnd(nullptr);
  popup->Destroy();
}

TEST_F(MainFrameTest, CommandsOfOtherWindowsFallBackToDisabledWithTheirShortcutTexts) {
  Make();
  struct Case {
    int id;
    bool popup;
    const char* text;
  };
  const Case cases[] = {
      {57600, false, "&New\tCtrl+N"},
      {57600, true, "&New\tCtrl+N"},
      {607, false, "Fit Column Te&xt\tCtrl+K, Ctrl+T"},
      // Context menus show no shortcut of these.
      {607, true, "Fit Column Te&xt"},
      {1780, false, ""},
  };
  for (const Case& c : cases) {
    // Menus take ids from 0x7FFF up only once an item exists.
    wxMenu menu;
    auto* item = new wxMenuItem(&menu, 1, "x");
    item->SetId(c.id);
    menu.Append(item);
    SetPopupMenu(&menu, c.popup);
    wxUpdateUIEvent update(c.id);
    update.SetEventObject(&menu);
    EXPECT_TRUE(m_frame->OnCmdMsg(uint32_t(c.id), -1, &update)) << c.id;
    EXPECT_TRUE(update.GetSetEnabled());
    EXPECT_FALSE(update.GetEnabled()) << c.id;
    EXPECT_EQ(update.GetText().utf8_string(), c.text) << c.id << (c.popup ? " popup" : "");
  }
}

TEST_F(MainFrameTest, WithoutARepositoryTheStatusBarSaysSoAndStaysShown) {
  Make();
  m_frame->SetRepositoryPanes();
  IFrameStatusBar* bar = m_frame->GetFrameStatusBar();
  EXPECT_EQ(bar->GetIndicators(), (std::vector<uint32_t>{0, 162, 6138, 6139, 1483}));
  EXPECT_EQ(bar->GetPaneText(162), "Not Connected to Repository");
  EXPECT_EQ(bar->GetPaneStyle(162) & IFrameStatusBar::PANE_OWNERDRAW, IFrameStatusBar::PANE_OWNERDRAW);
  EXPECT_EQ(m_frame->GetRepositoryTooltip(), "Not Connected to Repository");
  // Hidden by the user, it comes back while there is no repository; the
  // choice is kept in the profile.
  m_frame->SetShowStatusBar(false);
  EXPECT_EQ(plt::AppProfile().GetInt("FrameUI\\StatusBar", "Show", 1), 0);
  bar->GetWindow()->Hide();
  EXPECT_TRUE(PumpUntil([&] {
    wxTheApp->ProcessIdle();
    return bar->GetWindow()->IsShown();
  }, kFrameWait));
  // Without a repository the status-bar command is checked and disabled.
  wxUpdateUIEvent update(CMainFrame::ID_STATUS_BAR);
  m_frame->OnCmdMsg(CMainFrame::ID_STATUS_BAR, -1, &update);
  EXPECT_TRUE(update.GetChecked());
  EXPECT_FALSE(update.GetEnabled());
}

TEST_F(MainFrameTest, TheMenuBarHidesAndAltBringsItBack) {
  Make();
  m_frame->SetAutoMenu(true);
  EXPECT_EQ(m_frame->GetMenuBar(), nullptr);
  EXPECT_EQ(plt::AppProfile().GetInt("FrameUI\\Menu", "Auto", 0), 1);
  wxKeyEvent up(wxEVT_KEY_UP);
  up.m_keyCode = WXK_ALT;
  m_frame->GetEventHandler()->ProcessEvent(up);
  EXPECT_NE(m_frame->GetMenuBar(), nullptr);
  m_frame->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(m_frame->GetMenuBar(), nullptr);
  // Alt+F shows it for the File menu.
  wxKeyEvent altF = Key('F', false, false, true);
  altF.SetEventType(wxEVT_CHAR_HOOK);
  m_frame->GetEventHandler()->ProcessEvent(altF);
  EXPECT_NE(m_frame->GetMenuBar(), nullptr);
  // A new frame of the profile starts without it.
  m_frame->SetAutoMenu(false);
  EXPECT_EQ(plt::AppProfile().GetInt("FrameUI\\Menu", "Auto", 1), 0);
}

TEST_F(MainFrameTest, TrayTipsFitTheShellsField) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  std::string euros;
  for (int i = 0; i < 60; ++i) euros += euro;
  const Case cases[] = {
      {"Tallymatch", "Tallymatch"},
      {std::string(127, 'a'), std::string(127, 'a')},
      {std::string(128, 'a'), std::string(124, 'a') + "..."},
      {std::string(200, 'b'), std::string(124, 'b') + "..."},
      // Never half a character: 41 whole euro signs are 123 bytes.
      {euros, euros.substr(0, 123) + "..."},
  };
  for (const Case& c : cases) {
    const std::string tip = CMainFrame::MakeTrayTip(c.text);
    EXPECT_EQ(tip, c.expected) << c.text.size();
    EXPECT_LE(tip.size(), 127u);
  }
}

TEST_F(MainFrameTest, ClosingWhileASchedulePendsHidesToTheTrayInstead) {
  CMainFrame::tagSchedState state;
  state.m_bPending = true;
  state.m_strTooltip = "Next run: Nightly at 02:00";
  Make([&] { return state; });
  EXPECT_EQ(m_frame->GetNotifyIconImageID(), CMainFrame::IDI_TRAY_PENDING);
  m_frame->Close();
  EXPECT_TRUE(PumpUntil([&] { return !m_frame->IsShown(); }, kFrameWait));
  EXPECT_TRUE(wxTopLevelWindows.Find(m_frame));
  EXPECT_TRUE(m_frame->HasNotifyIcon());
  EXPECT_EQ(m_frame->GetTrayTip(), "Tallymatch\r\nNext run: Nightly at 02:00");
  // The tray's double click shows the window; a call-back for another icon is refused.
  EXPECT_EQ(m_frame->WindowProc(CMainFrame::WM_TRAY_CALLBACK, 7, CMainFrame::TRAY_LBUTTONDBLCLK), -1);
  EXPECT_EQ(m_frame->WindowProc(CMainFrame::WM_TRAY_CALLBACK, 1, CMainFrame::TRAY_LBUTTONDBLCLK), 0);
  EXPECT_TRUE(m_frame->IsShown());
  // A running task changes the icon.
  state.m_bActiveTask = true;
  EXPECT_EQ(m_frame->GetNotifyIconImageID(), CMainFrame::IDI_TRAY_ACTIVE);
  m_frame->RemoveNotifyIcon();
  EXPECT_FALSE(m_frame->HasNotifyIcon());
  EXPECT_TRUE(m_frame->GetTrayTip().empty());
}

TEST_F(MainFrameTest, StartUpMessagesForAnotherWindowAreRefused) {
  Make();
  const uintptr_t other = m_frame->GetSafeHwnd() + 1;
  EXPECT_EQ(m_frame->WindowProc(CMainFrame::WM_RESTORE_WORKSPACE, other, 0), -1);
  EXPECT_EQ(m_frame->WindowProc(CMainFrame::WM_RESTORE_OPEN, other, 0), -1);
  EXPECT_EQ(m_frame->WindowProc(CMainFrame::WM_RESTORE_OPEN, m_frame->GetSafeHwnd(), 0), 0);
  EXPECT_EQ(m_frame->GetFrameStatusBar()->GetPaneText(0), "For Help, press F1");
}

// A command the user runs may ask its questions, also where the program
// asks none (started minimized); a command state never lifts the switch.
TEST_F(MainFrameTest, ACommandTheUserRunsMayAskItsQuestions) {
  Make();
  m_view->m_grandChild->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->m_grandChild; }, kFrameWait));
  GetTestApp().SetNoPrompt(true);
  EXPECT_TRUE(m_frame->OnCmdMsg(RecordingView::kFocusTakes, 0, nullptr));
  EXPECT_EQ(m_view->m_noPrompt, std::vector<bool>{false});
  EXPECT_TRUE(GetTestApp().IsNoPrompt());
  GetTestApp().SetNoPrompt(false);
  EXPECT_TRUE(m_frame->OnCmdMsg(RecordingView::kFocusTakes, 0, nullptr));
  EXPECT_EQ(m_view->m_noPrompt, (std::vector<bool>{false, false}));
  EXPECT_FALSE(GetTestApp().IsNoPrompt());
}

// The keys as the keyboard sends them reach the frame's tables from a
// window inside it: a chord's second key, a single key, and F3 with and
// without Shift.
TEST_F(MainFrameTest, KeysPressedInAWindowOfTheFrameGiveTheirCommands) {
  Make();
  m_view->m_grandChild->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->m_grandChild; }, kFrameWait));
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> keys;  // key code, modifiers
    std::vector<int> commands;
  };
  const Case cases[] = {
      {"Ctrl+T alone", {{'T', wxMOD_CONTROL}}, {671}},
      {"Ctrl+K, Ctrl+T", {{'K', wxMOD_CONTROL}, {'T', wxMOD_CONTROL}}, {6116, 607}},
      {"F3 and Shift+F3", {{WXK_F3, wxMOD_NONE}, {WXK_F3, wxMOD_SHIFT}}, {57640, 57640}},
  };
  wxUIActionSimulator sim;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_view->m_focusCmds.clear();
    for (const auto& [key, mods] : c.keys) {
      const size_t before = m_view->m_focusCmds.size();
      sim.Char(key, mods);
      // Ctrl+K gives its command and waits for the chord's second key.
      EXPECT_TRUE(PumpUntil([&] { return m_view->m_focusCmds.size() > before; }, kFrameWait));
    }
    EXPECT_EQ(m_view->m_focusCmds, c.commands);
    EXPECT_EQ(m_frame->GetAccelDepth(), 1u);
  }
}

// With the menu bar hidden, Alt with one of the menus' letters brings it
// back; other keys with Alt (Alt+F1's code is past every letter) do not.
TEST_F(MainFrameTest, OnlyTheMenusLettersWithAltBringTheHiddenMenuBarBack) {
  Make();
  struct Case {
    int key;
    bool shown;
  } const cases[] = {{'F', true}, {'W', true}, {'H', true}, {'B', false}, {WXK_F1, false}, {'F' + 256, false},
                     {WXK_NUMPAD_F1, false}};
  for (const Case& c : cases) {
    m_frame->SetAutoMenu(true);
    wxKeyEvent alt = Key(c.key, false, false, true);
    alt.SetEventType(wxEVT_CHAR_HOOK);
    m_frame->GetEventHandler()->ProcessEvent(alt);
    EXPECT_EQ(m_frame->GetMenuBar() != nullptr, c.shown) << c.key;
  }
  m_frame->SetAutoMenu(false);
}

// The frame's commands say what they do in the message pane while the
// pointer is on them; leaving the menu brings the idle text back.
// What the program logs as its status on the window's thread shows in the
// message pane while the frame lives; a worker's lines do not reach it, and
// the frame takes the pane's line back when it goes.
TEST_F(MainFrameTest, TheProgramsStatusLinesShowInTheMessagePane) {
  Make();
  IFrameStatusBar* status = m_frame->GetFrameStatusBar();
  ASSERT_NE(status, nullptr);
  CQVMsg::Get().LogStatus("Loading <link type=nodeptr ref=0x1 id=1>Sales / Sales copy</link> items");
  EXPECT_EQ(status->GetPaneText(0), "Loading Sales / Sales copy items");
  // Neither its log lines nor the status-bar text a connection sets there
  // ("Connecting to ...") touch the window from that thread.
  std::thread worker([] {
    CQVMsg::Get().LogStatus("a worker's line");
    CQVMsg::Get().SetStatusBarText("Checking for repository tables...");
    CQVMsg::Get().ClearStatusBarText();
  });
  worker.join();
  EXPECT_EQ(status->GetPaneText(0), "Loading Sales / Sales copy items");
  CQVMsg::Get().ClearLogEntry();
  EXPECT_EQ(status->GetPaneText(0), "For Help, press F1");
  uitest::Frame::Destroy(m_frame);
  m_frame = nullptr;
  EXPECT_FALSE(CQVAppSite::HasStatusBar());
  CQVMsg::Get().LogStatus("after the frame");
}

TEST_F(MainFrameTest, TheMessagePaneShowsTheFrameCommandsPrompts) {
  Make();
  wxMenuBar* bar = m_frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    int id;
    const char* prompt;
  } const cases[] = {
      {57665, "Exit the application"},
      {1126, "Select next tab"},
      {1127, "Select previous tab"},
      {2271, "Reopen last closed DBMS Comparison"},
      {1835, "Close all open DBMS comparisons"},
      {59392, ""},
  };
  IFrameStatusBar* status = m_frame->GetFrameStatusBar();
  for (const Case& c : cases) {
    wxMenuItem* item = bar->FindItem(c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(item->GetHelp().utf8_string(), c.prompt) << c.id;
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, c.id, item->GetMenu());
    m_frame->GetEventHandler()->ProcessEvent(highlight);
    EXPECT_EQ(status->GetPaneText(0), *c.prompt ? c.prompt : "For Help, press F1") << c.id;
  }
  wxMenuEvent close(wxEVT_MENU_CLOSE, 0, bar->GetMenu(0));
  m_frame->GetEventHandler()->ProcessEvent(close);
  EXPECT_EQ(status->GetPaneText(0), "For Help, press F1");
  // The recent lists' items, rebuilt when the menu opens, keep theirs.
  m_frame->UpdateRecentMenus();
  ASSERT_NE(bar->FindItem(2280), nullptr);
  EXPECT_EQ(bar->FindItem(2280)->GetHelp().utf8_string(), "Open DBMS comparison");
}

// The toolbar shows and hides through its command, the help commands say
// that no help is installed, and the tab commands step through the main
// tab control, each enabled where there is a tab to go to.
TEST_F(MainFrameTest, TheFramesOwnCommandsActOnTheToolbarTheHelpAndTheTabs) {
  Make();
  std::vector<std::string> boxes;
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    boxes.push_back(box.caption + ": " + box.text);
    return qvmb::IDOK;
  });
  EXPECT_TRUE(m_frame->OnCmdMsg(CMainFrame::ID_TOOLBAR, 0, nullptr));
  EXPECT_FALSE(m_frame->GetMainToolBar()->IsShown());
  wxUpdateUIEvent toolbar(CMainFrame::ID_TOOLBAR);
  m_frame->OnCmdMsg(CMainFrame::ID_TOOLBAR, -1, &toolbar);
  EXPECT_FALSE(toolbar.GetChecked());
  EXPECT_TRUE(m_frame->OnCmdMsg(CMainFrame::ID_TOOLBAR, 0, nullptr));
  EXPECT_TRUE(m_frame->GetMainToolBar()->IsShown());
  for (int id : {CMainFrame::ID_HELP, CMainFrame::ID_HELP_FINDER, CMainFrame::ID_CONTEXT_HELP})
    EXPECT_TRUE(m_frame->OnCmdMsg(uint32_t(id), 0, nullptr)) << id;
  EXPECT_EQ(boxes, std::vector<std::string>(3, "Help: No help is installed with Tallymatch."));
  plt::SetMessageBoxHandler(nullptr);

  tabtest::Host host;
  auto* tabs = new CTabCtrlOstrelMain(&host);
  ASSERT_TRUE(tabs->Create(m_view, wxID_ANY, wxPoint(0, 0), wxSize(600, 200)));
  host.m_pMain = tabs;
  m_view->m_tabs = tabs;
  for (int i = 0; i < 3; ++i)
    tabs->InsertTab(new tabtest::Page(tabs), tagViewType(VIEWID::DETAIL, false), i == 0, -1, nullptr);
  tabs->SelectTab(0);
  auto enabled = [&](int id) {
    wxUpdateUIEvent update(id);
    m_frame->OnCmdMsg(uint32_t(id), -1, &update);
    return update.GetEnabled();
  };
  struct Step {
    int command;
    int32_t current;
    bool nextEnabled, previousEnabled;
  } const steps[] = {{CMainFrame::ID_NEXT_TAB, 1, true, true},
                     {CMainFrame::ID_NEXT_TAB, 2, false, true},
                     {CMainFrame::ID_NEXT_TAB, 2, false, true},
                     {CMainFrame::ID_PREVIOUS_TAB, 1, true, true},
                     {CMainFrame::ID_PREVIOUS_TAB, 0, true, false}};
  EXPECT_FALSE(enabled(CMainFrame::ID_PREVIOUS_TAB));
  for (const Step& s : steps) {
    EXPECT_TRUE(m_frame->OnCmdMsg(uint32_t(s.command), 0, nullptr));
    EXPECT_EQ(tabs->GetCurSel(), s.current);
    EXPECT_EQ(enabled(CMainFrame::ID_NEXT_TAB), s.nextEnabled) << s.current;
    EXPECT_EQ(enabled(CMainFrame::ID_PREVIOUS_TAB), s.previousEnabled) << s.current;
  }
  m_view->m_tabs = nullptr;
  tabs->Destroy();
}

// The size of the recent-comparison list: up to sixteen; a larger one
// changes nothing.
TEST_F(MainFrameTest, TheRecentListTakesASizeOfAtMostSixteen) {
  Make();
  COstrelAppFcd* app = COstrelAppFcd::Get();
  struct Case {
    uintptr_t size;
    size_t kept;
  } const cases[] = {{3, 3}, {17, 3}, {16, 16}, {100, 16}, {2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(m_frame->WindowProc(CMainFrame::WM_RECENT_CMP_SIZE, c.size, 0), 0);
    for (int32_t i = 0; i < 20; ++i) app->AddToRecentDBMSComparisons({100 + 2 * i, 101 + 2 * i});
    std::vector<DsEntryPair> recent;
    m_frame->GetRecentOpened(recent);
    EXPECT_EQ(recent.size(), c.kept) << c.size;
  }
  uitest::Frame::Destroy(m_frame);
  m_frame = nullptr;
  mmntest::DestroyAppFacade();
}

// The profile pane follows the message pane for a profile of the user's
// own; a run command keeps the status bar shown whatever the user chose, and
// its idle message says that the program ends with the last task.
TEST_F(MainFrameTest, TheCommandLineDecidesTheProfilePaneAndTheStatusBar) {
  const std::string help = "For Help, press F1";
  const std::string tasks = "Command line task(s). Application will automatically exit on last task end";
  struct Case {
    const char* args;
    std::vector<uint32_t> panes, withRepository;
    std::string profile;
    bool barShown;
    const std::string& idle;
  } const cases[] = {
      {"", {0, 6138, 6139, 1483}, {0, 162, 6138, 6139, 1483}, "", false, help},
      {"-p Other", {0, 1489, 6138, 6139, 1483}, {0, 1489, 162, 6138, 6139, 1483}, "Other", false, help},
      {"-r Sales Archive Compare", {0, 6138, 6139, 1483}, {0, 162, 6138, 6139, 1483}, "", true, tasks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    new COstrelCmdLine(c.args);
    Make();
    IFrameStatusBar* bar = m_frame->GetFrameStatusBar();
    EXPECT_EQ(bar->GetIndicators(), c.panes);
    m_frame->SetRepositoryPanes();
    EXPECT_EQ(bar->GetIndicators(), c.withRepository);
    if (!c.profile.empty()) {
      EXPECT_EQ(bar->GetPaneText(1489), c.profile);
    }
    m_frame->SetShowStatusBar(false);
    EXPECT_EQ(m_frame->IsShowStatusBar(), c.barShown);
    wxUpdateUIEvent update(CMainFrame::ID_STATUS_BAR);
    m_frame->OnCmdMsg(CMainFrame::ID_STATUS_BAR, -1, &update);
    EXPECT_FALSE(update.GetEnabled());
    m_frame->SetMessageText({});
    EXPECT_EQ(bar->GetPaneText(0), c.idle);
    uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
    COstrelCmdLine::DestroyInstance();
  }
}

// The end of a root's opening: a failed one folds the root's item up, and
// every end is remembered by the root.
TEST_F(MainFrameTest, TheEndOfAnOpeningIsRememberedAndAFailureFoldsTheRootUp) {
  COstrelAppFcd::Get();
  Make();
  m_view->m_tree = new wxTreeCtrl(m_view, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  const wxTreeItemId top = m_view->m_tree->AddRoot("Workspace");
  NODE root(NODETYPE::COMPARISON_ROOT);
  const wxTreeItemId item = m_view->m_tree->AppendItem(top, "Sales / Archive");
  m_view->m_tree->AppendItem(item, "Tables");
  root.SetHandleItem(item.GetID());
  struct Case {
    int32_t status;
    bool expanded;
  } const cases[] = {{0, true}, {-1, false}, {0x1001, false}, {1, true}};
  for (const Case& c : cases) {
    m_view->m_tree->Expand(item);
    EXPECT_EQ(m_frame->OnMessage(plt::MakeMessage(m_frame->GetSafeHwnd(), CCmpRootOpenEndMsg{c.status, &root})), 0);
    EXPECT_EQ(m_view->m_tree->IsExpanded(item), c.expanded) << c.status;
    EXPECT_EQ(root.GetLastOpenResult(), c.status);
  }
  m_view->m_tree->Destroy();
  m_view->m_tree = nullptr;
  uitest::Frame::Destroy(m_frame);
  m_frame = nullptr;
  mmntest::DestroyAppFacade();
}

// A modal dialog's idle pass ends the busy state and updates the status
// bar, as the program's own idle does.
TEST_F(MainFrameTest, ADialogsIdlePassEndsTheBusyState) {
  Make();
  GetTestApp().SetBusy(true, 0);
  ASSERT_TRUE(GetTestApp().IsBusy());
  m_frame->OnDialogKickIdle(0, 0);
  EXPECT_FALSE(GetTestApp().IsBusy());
}

// Recent lists looked up in a table of the test's own.
class RecentSource : public IRecentCmpSource {
 public:
  std::map<int32_t, std::string> m_names;
  std::map<DsEntryPair, NODE*> m_roots;
  std::map<NODE*, bool> m_open;
  std::vector<DsEntryPair> m_removed;
  std::string GetDsName(int32_t entry) override { return m_names.count(entry) ? m_names[entry] : ""; }
  NODE* GetRootOfPair(const DsEntryPair& pair) override { return m_roots.count(pair) ? m_roots[pair] : nullptr; }
  bool IsRootOpen(NODE* root) override { return m_open[root]; }
  void RemoveRecent(const DsEntryPair& pair) override { m_removed.push_back(pair); }
};

std::vector<std::string> Labels(const wxMenu& menu) {
  std::vector<std::string> out;
  for (const wxMenuItem* item : menu.GetMenuItems())
    out.push_back(std::to_string(item->GetId()) + " " + item->GetItemLabel().utf8_string() +
                  (item->IsCheckable() && item->IsChecked() ? " [x]" : ""));
  return out;
}

TEST(RecentComparisonMenu, ListsExistingRootsChecksOpenOnesAndPicksTheDefault) {
  NODE a, b, c;
  RecentSource src;
  src.m_names = {{1, "Sales"}, {2, "Archive"}, {3, "R&D"}, {4, "Stage"}, {5, ""}, {6, ""}};
  src.m_roots = {{{1, 2}, &a}, {{3, 4}, &b}, {{2, 4}, &c}, {{5, 6}, &c}};
  src.m_open = {{&a, true}, {&b, false}, {&c, false}};
  const std::vector<DsEntryPair> pairs{{1, 2}, {9, 1}, {5, 6}, {3, 4}};
  struct Case {
    const char* what;
    bool numbered;
    int defaultPos;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      // The placeholder goes; the pair whose root is gone leaves the list;
      // a pair without names adds nothing; "&" in a name stays text.
      {"drop-down", false, -1, {"1289 Sales / Archive [x]", "1292 R&&D / Stage"}},
      {"drop-down with a default", false, 0, {"1289 Sales / Archive [x]", "1292 R&&D / Stage"}},
      {"numbered", true, -1, {"1289 &1 Sales / Archive [x]", "1292 &4 R&&D / Stage"}},
  };
  for (const Case& c : cases) {
    src.m_removed.clear();
    wxMenu menu;
    menu.Append(1289, "Recent DBMS Comparison 0");
    menu.Append(1290, "stale");
    const int def = InsertRecentDBMSComparisonMenu(&menu, 1289, pairs, c.numbered, c.defaultPos, src);
    std::vector<std::string> items = Labels(menu);
    if (!c.numbered) items.erase(items.begin());  // the second original item stays
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(src.m_removed, (std::vector<DsEntryPair>{{9, 1}})) << c.what;
    if (c.defaultPos != -1) EXPECT_EQ(menu.FindItemByPosition(size_t(def))->GetId(), 1292) << c.what;
    else EXPECT_EQ(def, -1) << c.what;
  }
  // Every root open: the given position, modulo the list's length.
  src.m_open[&b] = true;
  wxMenu menu;
  const int def = InsertRecentDBMSComparisonMenu(&menu, 2280, {{1, 2}, {3, 4}}, true, 3, src);
  EXPECT_EQ(def, 1);
  // An empty numbered list still offers its first command.
  wxMenu empty;
  empty.Append(1289, "old");
  EXPECT_EQ(InsertRecentDBMSComparisonMenu(&empty, 1289, {}, true, -1, src), -1);
  EXPECT_EQ(Labels(empty), std::vector<std::string>{"1289 DBMS Comparison 1"});
}

TEST_F(MainFrameTest, TheRecentMenusListTheRecentlyOpenedComparisons) {
  NODE sales, crm;
  RecentSource src;
  src.m_names = {{1, "sales.db"}, {2, "sales_copy.db"}, {3, "crm"}, {4, "crm_test"}};
  src.m_roots = {{{1, 2}, &sales}, {{3, 4}, &crm}};
  src.m_open = {{&crm, true}};
  COstrelAppFcd* app = COstrelAppFcd::Get();
  app->AddToRecentDBMSComparisons({1, 2});
  app->AddToRecentDBMSComparisons({3, 4});
  Make();
  m_frame->SetRecentSource(&src);
  std::vector<DsEntryPair> recent;
  m_frame->GetRecentOpened(recent);
  ASSERT_EQ(recent.size(), 2u);
  std::vector<std::string> expected;
  for (size_t i = 0; i < recent.size(); ++i)
    expected.push_back(std::to_string(1289 + i) + " &" + std::to_string(i + 1) + " " +
                       (recent[i].first == 1 ? "sales.db / sales_copy.db" : "crm / crm_test [x]"));
  m_frame->UpdateRecentMenus();
  wxMenuBar* bar = m_frame->GetMenuBar();
  wxMenu* submenu = nullptr;
  for (wxMenuItem* item : bar->GetMenu(0)->GetMenuItems())
    if (item->GetItemLabel().utf8_string() == "Recent Opened D&BMS Comparisons") submenu = item->GetSubMenu();
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(Labels(*submenu), expected);
  // The toolbar's drop-down lists them without numbers.
  std::unique_ptr<wxMenu> drop = m_frame->MakeRecentDropDown(CMainFrame::ID_NEW_DBMS_CMP);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->GetMenuItemCount(), 2u);
  m_frame->SetRecentSource(nullptr);
  uitest::Frame::Destroy(m_frame);
  m_frame = nullptr;
  mmntest::DestroyAppFacade();
}

// ---- the embedded repository of a first start: the frame makes the
// database file when it is missing, the repository through the wizard's task
// on its own thread, and then the application connects to it.

constexpr int kRepositoryCreateWait = 120000;


class MainFrameRepWizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
      if (const char* v = getenv(name)) m_oldEnv[name] = v;
    ::setenv("XDG_CONFIG_HOME", m_home.File("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", m_home.File("data").c_str(), 1);
    COstrelOption::Get();
    // The process's data sources stay on the profile they were first read
    // from, and a login is opened with the application's profile: the two
    // must be one.
    plt::SetAppProfileName(COstrelDsSetup::Get().GetProfile().GetName());
    COstrelDsSetup::Get().Reload();
    tlyapp::RegisterMainFrameResources();
    bool created = false;
    m_entry = COstrelDsSetup::Get().AddEmbeddedEntry(created);
    ASSERT_NE(m_entry, uint32_t(-1));
    tagDataSourceEntry ds;
    ASSERT_EQ(COstrelDsSetup::Get().GetEntry(m_entry, ds), 0);
    m_file = ds.m_strDBName;
    ASSERT_FALSE(m_file.empty());
    // The entry comes with its empty database file; a first start may find
    // none yet.
    std::filesystem::remove(m_file);

    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame());
    m_frame->SetSqlFolder(tlytest::TestRepository::SqlFolder());
    m_frame->SetAppHooks([this](int32_t entry, bool useEntry) { m_connects.push_back({entry, useEntry}); },
                         [this](int32_t code) { m_exits.push_back(code); });
  }
  void TearDown() override {
    if (m_frame) uitest::Frame::Destroy(m_frame);
    plt::SetAppProfileName("Tallymatch");
    COstrelDsSetup::Get().Reload();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      if (m_oldEnv.count(name)) ::setenv(name, m_oldEnv[name].c_str(), 1);
      else ::unsetenv(name);
    }
  }

  tlytest::TempDir m_home;
  std::map<std::string, std::string> m_oldEnv;
  uint32_t m_entry = uint32_t(-1);
  std::string m_file;
  CMainFrame* m_frame = nullptr;
  std::vector<std::pair<int32_t, bool>> m_connects;
  std::vector<int32_t> m_exits;
};

TEST_F(MainFrameRepWizTest, AFirstStartCreatesTheEmbeddedRepositoryAndConnectsToIt) {
  tlytest::HubCapture hub;
  m_frame->WindowProc(CMainFrame::WM_DRIVER_INSTALL_END, 0, CMainFrame::DRIVER_NO_REPOSITORY | 1);
  ASSERT_NE(m_frame->GetRepWizard(), nullptr) << hub.Dump();
  EXPECT_TRUE(std::filesystem::exists(m_file));
  ASSERT_TRUE(hub.Has("Creating embedded repository")) << hub.Dump();
  // The creation runs on the wizard's task; the frame waits disabled.
  ASSERT_TRUE(PumpUntil([&] { return !m_connects.empty(); }, kRepositoryCreateWait)) << hub.Dump();
  EXPECT_TRUE(m_frame->IsEnabled());
  EXPECT_EQ(m_connects, (std::vector<std::pair<int32_t, bool>>{{int32_t(m_entry), true}}));
  EXPECT_TRUE(hub.Has("Repository created successfully")) << hub.Dump();
  EXPECT_TRUE(m_exits.empty());
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect("Driver=SQLite3;Database=" + m_file));
  EXPECT_EQ(tlytest::Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"),
            std::to_string(COstrelRepWizard::CURRENT_LEVEL));
}

// A script missing from the folder is asked for over the frame, and the
// creation's task, which waits for the answer, ends either way: without the
// file nothing is created, with it the repository is.
TEST_F(MainFrameRepWizTest, AMissingScriptIsAskedForOverTheFrameAndTheCreationEnds) {
  namespace fs = std::filesystem;
  const fs::path sql = m_home.File("sql");
  fs::copy(tlytest::TestRepository::SqlFolder(), sql, fs::copy_options::recursive);
  const std::string missing = "crt_trigger_sqlite.sql";
  ASSERT_TRUE(fs::remove(sql / "SQLite" / missing));
  m_frame->SetSqlFolder(sql.string());
  std::vector<std::string> boxes, asked;
  int answer = qvmb::IDNO;
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    boxes.push_back(box.caption + ": " + box.text);
    return answer;
  });
  MXWndRepWizParent<repwizDialogTYPE>::SetFileChooser([&](wxWindow* owner, const std::string& required) {
    EXPECT_EQ(owner, m_frame);
    asked.push_back(required);
    return tlytest::TestRepository::SqlFolder() + "/SQLite/" + required;
  });
  struct Case {
    const char* what;
    int answer;
    std::vector<std::string> asked;
    bool created;
  } const cases[] = {
      {"the user gives up", qvmb::IDNO, {}, false},
      {"the user finds the file", qvmb::IDYES, {missing}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    asked.clear();
    m_connects.clear();
    answer = c.answer;
    tlytest::HubCapture hub;
    m_frame->WindowProc(CMainFrame::WM_DRIVER_INSTALL_END, 0, CMainFrame::DRIVER_NO_REPOSITORY | 1);
    ASSERT_TRUE(PumpUntil([&] { return !m_connects.empty(); }, kRepositoryCreateWait)) << hub.Dump();
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_EQ(boxes, std::vector<std::string>{"SQL Script File Not Found: Unable to find sql script file " + missing +
                                              "\n\nDo you want to find it?"});
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(hub.Has("Repository created successfully"), c.created) << hub.Dump();
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect("Driver=SQLite3;Database=" + m_file));
    EXPECT_EQ(tlytest::Scalar(db, "select count(*) from sqlite_master where name = 'ostrel_repository'"),
              c.created ? "1" : "0");
  }
  plt::SetMessageBoxHandler(nullptr);
  MXWndRepWizParent<repwizDialogTYPE>::SetFileChooser(nullptr);
  COstrelRepScripts::ClearRememberedFolder();
}

// An update of the repository's database that ended well has the profile's
// repository connected; a failed or stopped one only gives the frame back.
TEST_F(MainFrameRepWizTest, ADatabaseUpdateThatEndedWellConnectsTheRepository) {
  m_frame->WindowProc(CMainFrame::WM_DRIVER_INSTALL_END, 0, CMainFrame::DRIVER_NO_REPOSITORY | 1);
  ASSERT_TRUE(PumpUntil([&] { return !m_connects.empty(); }, kRepositoryCreateWait));
  ASSERT_EQ(COstrelDsSetup::Get().SetRepository(m_entry), 0);
  COstrelAppFcd::Get();
  struct Case {
    int32_t status;
    bool connected;
  } const cases[] = {{-1, false}, {0x1000, false}, {0, true}};
  for (const Case& c : cases) {
    tlytest::HubCapture hub;
    m_frame->Disable();
    m_frame->WindowProc(CMainFrame::WM_DATABASE_UPDATE_END, uintptr_t(intptr_t(c.status)), 0);
    EXPECT_TRUE(m_frame->IsEnabled()) << c.status;
    EXPECT_EQ(COstrelComFcd::Get()->IsConnectedToRepository(), c.connected) << c.status << hub.Dump();
  }
  uitest::Frame::Destroy(m_frame);
  m_frame = nullptr;
  mmntest::DestroyAppFacade();
  COstrelComFcd::DestroyInstance();
}

// Nothing is made for a failed or stopped installation, nor where a
// repository was configured before; an embedded database that is not new
// is connected to as it is.
TEST_F(MainFrameRepWizTest, OnlyANewDatabaseWithoutARepositoryIsCreated) {
  struct Case {
    const char* what;
    int32_t status;
    intptr_t flags;
    size_t connects;
  } cases[] = {
      {"the installation failed", -1, CMainFrame::DRIVER_NO_REPOSITORY | 1, 0},
      {"the installation was stopped", 0x1000, CMainFrame::DRIVER_NO_REPOSITORY | 1, 0},
      {"a repository was configured before", 0, 1, 0},
      {"the embedded database is not new", 0, CMainFrame::DRIVER_NO_REPOSITORY, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_connects.clear();
    m_frame->Disable();
    m_frame->WindowProc(CMainFrame::WM_DRIVER_INSTALL_END, uintptr_t(intptr_t(c.status)), c.flags);
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_EQ(m_connects.size(), c.connects);
    EXPECT_EQ(m_frame->GetRepWizard(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_file));
  }
}

}  // namespace
