// The status bar on the test display: panes too wide for their text are cut
// and show their text as tooltip, the progress control follows the
// application's progress (and brings a hidden bar back while it runs), the
// tray shows its images in order with their tooltips and menus.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>

#include <wx/clipbrd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "guiapp.h"
#include "qvcom/base/qvprogress.h"
#include "testsupport/doubles/schedules.h"
#include "testsupport/logcapture.h"
#include "qvcom/ui/qvdpi.h"
#include "testsupport/uitest.h"
#include "tlymmn/mainview/statusbarostrel.h"

namespace {

constexpr int kBarWait = 5000;
using SB = CStatusBarOstrel;

using Schedules = tlytest::RecordingSchedules;

class BarHost : public IOstrelStatusBarHost {
 public:
  bool IsConnectedToRepository() override { return m_bConnected; }
  std::string GetRepositoryTooltip() override { return "Server: srv\nDatabase: db"; }
  bool IsShowStatusBar() override { return m_bShowBar; }
  void OnStatusBarShown(bool shown) override { m_vShown.push_back(shown); }
  bool IsCommandLineRun() override { return m_bCommandLine; }
  bool HasActiveTask() override { return m_bActive; }
  bool HasPendingSchedule() override { return m_bPending; }
  std::string GetRunCmdTooltip() override { return "run: nightly"; }
  std::string GetWorkSpaceTooltip() override { return "1 schedule pending"; }
  IOstrelSchedules* GetSchedules() override { return m_pSchedules; }
  Schedules m_schedules;
  IOstrelSchedules* m_pSchedules = &m_schedules;
  bool m_bConnected = true, m_bShowBar = true, m_bCommandLine = false, m_bActive = false, m_bPending = false;
  std::vector<bool> m_vShown;
};

class BarProgress : public IQVProgress {
 public:
  int32_t GetPercentDone() const override { return m_nPercent; }
  std::atomic<int32_t> m_nPercent{-2};
};

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "bar", wxPoint(80, 80), wxSize(1000, 200));
    m_bar = new SB(&m_host);
    ASSERT_TRUE(m_bar->Create(m_frame));
    m_frame->SetStatusBar(m_bar);
    const uint32_t ids[] = {SB::ID_SEPARATOR, SB::ID_PROFILE,     SB::ID_REPOSITORY_SERVER, SB::ID_REPOSITORY_DATABASE,
                            SB::ID_REPOSITORY_LOGIN, SB::ID_INDICATOR_LINE, SB::ID_INDICATOR_COL, SB::ID_APP_TRAY};
    ASSERT_TRUE(m_bar->SetIndicators(ids, 8));
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kBarWait));
  }
  void TearDown() override {
    SB::SetMenuChoiceForTests({});
    uitest::Frame::Destroy(m_frame);
  }
  int Limit() { return int(16 * CQVFontPool::Get().GetDefaultFontHeight(m_bar) / m_bar->GetContentScaleFactor()); }
  void SetText(uint32_t id, const std::string& text) {
    m_bar->SetPaneText(m_bar->CommandToIndex(id), text);
    m_bar->AdjustIndicatorWidth(&id, 1);
  }
  // Paints the bar so that the tray images are where they were drawn.
  void Paint() {
    m_bar->Refresh();
    m_bar->Update();
    PumpOnce();
  }

  BarHost m_host;
  wxFrame* m_frame = nullptr;
  SB* m_bar = nullptr;
};

TEST_F(StatusBarTest, ALongPaneTextIsCutAndShownWholeAsTooltip) {
  const std::string longName(300, 's');
  struct Case {
    uint32_t id;
    std::string text;
    bool cut;
  } cases[] = {{SB::ID_REPOSITORY_SERVER, "srv", false},
               {SB::ID_REPOSITORY_SERVER, "server-" + longName, true},
               {SB::ID_REPOSITORY_LOGIN, "login-" + longName, true},
               {SB::ID_REPOSITORY_DATABASE, "db", false}};
  for (const Case& c : cases) {
    m_bar->SetPaneStyle(m_bar->CommandToIndex(c.id), 0);
    SetText(c.id, c.text);
    const int index = m_bar->CommandToIndex(c.id);
    EXPECT_EQ((m_bar->GetPaneStyle(index) & SB::SBPS_OWNERDRAW) != 0, c.cut) << c.text;
    if (c.cut) {
      EXPECT_EQ(m_bar->GetPaneWidth(index), Limit());
    } else {
      EXPECT_LT(m_bar->GetPaneWidth(index), Limit());
    }
    // Only a pane that may be shortened has a tooltip.
    EXPECT_EQ(m_bar->GetToolTipText(int(c.id)), c.cut ? c.text : "") << c.text;
    // The tool under the pane is the pane itself.
    wxRect rect;
    ASSERT_TRUE(m_bar->GetFieldRect(index, rect));
    EXPECT_EQ(m_bar->OnToolHitTest(rect.GetPosition() + wxPoint(2, 2), nullptr), int(c.id));
  }
}

TEST_F(StatusBarTest, TheNotConnectedServerPaneIsDrawnWithItsText) {
  m_host.m_bConnected = false;
  const int index = m_bar->CommandToIndex(SB::ID_REPOSITORY_SERVER);
  m_bar->SetPaneStyle(index, SB::SBPS_OWNERDRAW);
  SetText(SB::ID_REPOSITORY_SERVER, "Not Connected to Repository");
  // Room for the image as well as the text.
  EXPECT_GT(m_bar->GetPaneWidth(index), m_bar->GetTextExtent("Not Connected to Repository").x + 16);
  EXPECT_EQ(m_bar->GetToolTipText(int(SB::ID_REPOSITORY_SERVER)), "Not Connected to Repository");
  Paint();
  EXPECT_EQ(m_bar->GetToolTipText(int(SB::TRAYIMAGE::Busy.m_nTooltipID)), "Ready");
  m_host.m_bConnected = true;
  EXPECT_EQ(m_bar->GetToolTipText(int(SB::TRAYIMAGE::Busy.m_nTooltipID)), "Ready\nServer: srv\nDatabase: db");
}

TEST_F(StatusBarTest, ProgressShowsAMovingBarForAnUnknownAmountThenThePercentage) {
  BarProgress progress;
  wxGauge* gauge = m_bar->GetProgressCtrl();
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->IsShown());
  progress.m_nPercent = -1;
  m_bar->RefreshProgress(&progress);
  EXPECT_TRUE(gauge->IsShown());
  EXPECT_TRUE(m_bar->IsMarquee());
  progress.m_nPercent = 40;
  m_bar->RefreshProgress(&progress);
  EXPECT_FALSE(m_bar->IsMarquee());
  EXPECT_EQ(gauge->GetValue(), 40);
  EXPECT_EQ(m_bar->GetLastProgress(), 40);
  progress.m_nPercent = -2;
  m_bar->RefreshProgress(&progress);
  EXPECT_FALSE(gauge->IsShown());
  EXPECT_TRUE(m_host.m_vShown.empty());
  // The control sits at the message pane's right end.
  wxRect pane;
  ASSERT_TRUE(m_bar->GetFieldRect(0, pane));
  EXPECT_EQ(gauge->GetRect().GetRight(), pane.GetRight());
}

TEST_F(StatusBarTest, AHiddenBarShowsExactlyWhileProgressIsReported) {
  m_host.m_bShowBar = false;
  m_bar->Hide();
  BarProgress progress;
  progress.m_nPercent = 10;
  // A worker posts the change; the bar takes it on its own thread.
  std::thread worker([&] { plt::Post(m_bar->GetSafeHwnd(), SB::CRefreshProgressMsg{&progress}); });
  worker.join();
  ASSERT_TRUE(PumpUntil([&] { return m_bar->GetLastProgress() == 10; }, kBarWait));
  EXPECT_TRUE(m_bar->IsShown());
  progress.m_nPercent = -2;
  m_bar->RefreshProgress(&progress);
  EXPECT_FALSE(m_bar->IsShown());
  EXPECT_EQ(m_host.m_vShown, (std::vector<bool>{true, false}));
}

TEST_F(StatusBarTest, ACommandLineRunShowsThreeTrayImagesWithTheBusyIndicatorRightmost) {
  m_host.m_bCommandLine = true;
  m_bar->SetUpAppTray();
  Paint();
  const auto& images = m_bar->GetDrawnTrayImages();
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].m_pKind, &SB::TRAYIMAGE::Busy);
  EXPECT_EQ(images[1].m_pKind, &SB::TRAYIMAGE::Scheduling);
  EXPECT_EQ(images[2].m_pKind, &SB::TRAYIMAGE::RunCmd);
  EXPECT_EQ(images[1].m_image.getImageID(), SB::IMAGE_COMMAND_IDLE);
  // Left to right: run command, scheduling, busy.
  EXPECT_LT(images[2].m_rect.x, images[1].m_rect.x);
  EXPECT_LT(images[1].m_rect.x, images[0].m_rect.x);
  const int tray = m_bar->CommandToIndex(SB::ID_APP_TRAY);
  EXPECT_EQ(m_bar->GetPaneWidth(tray), m_bar->CalcAppTrayWidth(3));
  // Each image has its tooltip and its menu.
  const wxPoint inRun = images[2].m_rect.GetPosition() + wxPoint(1, 1);
  const wxPoint inSched = images[1].m_rect.GetPosition() + wxPoint(1, 1);
  const wxPoint inBusy = images[0].m_rect.GetPosition() + wxPoint(1, 1);
  EXPECT_EQ(m_bar->GetToolTipText(m_bar->OnToolHitTest(inRun, nullptr)), "run: nightly");
  EXPECT_EQ(m_bar->GetToolTipText(m_bar->OnToolHitTest(inSched, nullptr)), "1 schedule pending");
  EXPECT_EQ(m_bar->GetContextMenuID(inBusy), -1);
  EXPECT_EQ(m_bar->GetContextMenuID(inRun), -1);
  EXPECT_EQ(m_bar->GetContextMenuID(inSched), int32_t(SB::IDR_SCHEDULING_MENU));
  EXPECT_EQ(m_bar->GetContextMenuID(wxPoint(2, 2)), int32_t(SB::IDR_STATUSBAR_MENU));

  // The run ends: the tray gets narrower at its next paint.
  m_host.m_bCommandLine = false;
  m_bar->RefreshAppTray();
  ASSERT_TRUE(PumpUntil([&] { Paint(); return m_bar->GetDrawnTrayImages().size() == 1; }, kBarWait));
  EXPECT_EQ(m_bar->GetPaneWidth(tray), m_bar->CalcAppTrayWidth(1));
  m_host.m_bPending = true;
  ASSERT_TRUE(PumpUntil([&] { Paint(); return m_bar->GetDrawnTrayImages().size() == 2; }, kBarWait));
  EXPECT_EQ(m_bar->GetDrawnTrayImages()[1].m_image.getImageID(), SB::IMAGE_SCHEDULE_PENDING);
}

TEST_F(StatusBarTest, TheMenusOfferTheirCommandsAndTheSchedules) {
  std::vector<std::vector<std::string>> shown;
  SB::SetMenuChoiceForTests([&](wxMenu* menu) {
    std::vector<std::string> items;
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
      items.push_back(menu->FindItemByPosition(i)->GetItemLabelText().utf8_string());
    shown.push_back(items);
    return 0;
  });
  EXPECT_EQ(m_bar->PopupMenuAt(-1, wxPoint(2, 2)), 0);
  EXPECT_TRUE(shown.empty());
  m_bar->PopupMenuAt(int32_t(SB::IDR_STATUSBAR_MENU), wxPoint(2, 2));
  m_bar->PopupMenuAt(int32_t(SB::IDR_SCHEDULING_MENU), wxPoint(2, 2));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (std::vector<std::string>{"Status Bar", "Repository Info"}));
  // The workspace's schedules are the bar's own: one group, no "All".
  EXPECT_EQ(shown[1], (std::vector<std::string>{"Shut Down Scheduling", "Schedules (2)"}));
  // Without a scheduler the menu has only its own command.
  m_host.m_pSchedules = nullptr;
  m_bar->PopupMenuAt(int32_t(SB::IDR_SCHEDULING_MENU), wxPoint(2, 2));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2], (std::vector<std::string>{"Shut Down Scheduling"}));
}

// The state of each command in the schedule's submenu, as the menu asks
// for it before it shows.
std::map<int, bool> States(SB* bar, wxMenu* sub) {
  std::map<int, bool> out;
  for (size_t i = 0; i < sub->GetMenuItemCount(); ++i) {
    wxMenuItem* item = sub->FindItemByPosition(i);
    if (item->IsSeparator()) continue;
    wxUpdateUIEvent update(item->GetId());
    update.SetEventObject(sub);
    bar->GetEventHandler()->ProcessEvent(update);
    out[item->GetId()] = update.GetSetEnabled() && update.GetEnabled();
  }
  return out;
}

TEST_F(StatusBarTest, AScheduleCommandActsOnTheScheduleOfItsSubmenu) {
  using Svc = COstrelSvcNodeSchedule;
  Schedules& sched = m_host.m_schedules;
  sched.m_setRunning = {12};
  sched.m_nExpired = 12;
  // Chooses a command from one schedule's submenu, as the user would: the
  // submenu hears of it first.
  struct Choice {
    size_t schedule;
    int id;
  };
  std::vector<std::map<int, bool>> states;
  auto choose = [&](Choice c) {
    SB::SetMenuChoiceForTests([&, c](wxMenu* menu) {
      // The group lists the schedules by name.
      wxMenu* group = menu->FindItemByPosition(1)->GetSubMenu();
      if (!group) return 0;
      wxMenu* sub = nullptr;
      for (wxMenuItem* item : group->GetMenuItems())
        if (item->GetItemLabelText().utf8_string() == sched.m_vList[c.schedule].m_strName) sub = item->GetSubMenu();
      if (!sub) return 0;
      states.push_back(States(m_bar, sub));
      sub->SendEvent(c.id);
      return c.id;
    });
    return m_bar->PopupMenuAt(int32_t(SB::IDR_SCHEDULING_MENU), wxPoint(2, 2));
  };
  EXPECT_EQ(choose({0, Svc::ID_RUN_SCHEDULE}), Svc::ID_RUN_SCHEDULE);
  EXPECT_EQ(choose({1, Svc::ID_STOP_SCHEDULE}), Svc::ID_STOP_SCHEDULE);
  EXPECT_EQ(choose({0, Svc::ID_SUSPEND_SCHEDULE}), Svc::ID_SUSPEND_SCHEDULE);
  EXPECT_EQ(choose({1, Svc::ID_OPEN_SCHEDULE}), Svc::ID_OPEN_SCHEDULE);
  // Detaching is not the bar's to do.
  EXPECT_EQ(choose({0, Svc::ID_DETACH_SCHEDULE}), Svc::ID_DETACH_SCHEDULE);
  EXPECT_EQ(sched.m_vDone, (std::vector<std::string>{"run 11", "stop 12", "suspend 11", "open 12"}));
  // A running schedule can be stopped, not started; an expired one can be
  // neither suspended nor run from the command line.
  ASSERT_GE(states.size(), 2u);
  // In menu order: open, run, stop, suspend, copy name, and the item that
  // opens "Copy Run command To" (clipboard, messages).
  const int order[] = {Svc::ID_OPEN_SCHEDULE,    Svc::ID_RUN_SCHEDULE,       Svc::ID_STOP_SCHEDULE,
                       Svc::ID_SUSPEND_SCHEDULE, Svc::ID_COPY_SCHEDULE_NAME, Svc::ID_COPY_RUN_CMD_CLIPBOARD};
  auto enabled = [&](const std::map<int, bool>& state) {
    std::vector<bool> out;
    for (int id : order) out.push_back(state.count(id) && state.at(id));
    return out;
  };
  EXPECT_EQ(enabled(states[0]), (std::vector<bool>{true, true, false, true, true, true}));
  EXPECT_EQ(enabled(states[1]), (std::vector<bool>{true, false, true, false, true, false}));
  EXPECT_EQ(states[0].size(), std::size(order));

  // The name and the run command go to the clipboard as they stand.
  auto clipboard = [] {
    wxTextDataObject data;
    if (!wxTheClipboard->Open()) return std::string("(closed)");
    wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return data.GetText().utf8_string();
  };
  choose({1, Svc::ID_COPY_SCHEDULE_NAME});
  EXPECT_EQ(clipboard(), "Hourly; drop table x");
  choose({0, Svc::ID_COPY_RUN_CMD_CLIPBOARD});
  EXPECT_EQ(clipboard(), "tallymatch -r \"Nightly\"");
  // The run command goes to the messages as well.
  {
    tlytest::HubCapture hub;
    choose({0, Svc::ID_COPY_RUN_CMD_MESSAGES});
    EXPECT_EQ(hub->Texts({"log"}), std::vector<std::string>{"tallymatch -r \"Nightly\""});
  }
  // Nothing else was run, stopped or suspended on the way.
  EXPECT_EQ(sched.m_vDone.size(), 4u);
  // Without a menu (an accelerator, a toolbar) no schedule is chosen: the
  // schedule of the menu closed last is not suspended.
  wxUpdateUIEvent update(Svc::ID_SUSPEND_SCHEDULE);
  update.SetEventObject(m_bar);
  m_bar->GetEventHandler()->ProcessEvent(update);
  EXPECT_TRUE(update.GetSetEnabled());
  EXPECT_FALSE(update.GetEnabled());
  wxCommandEvent accelerator(wxEVT_MENU, Svc::ID_SUSPEND_SCHEDULE);
  accelerator.SetEventObject(m_bar);
  m_bar->GetEventHandler()->ProcessEvent(accelerator);
  EXPECT_EQ(sched.m_vDone.size(), 4u);
  EXPECT_EQ(m_bar->GetScheduleService().GetSchedOid(), -1);
  wxTheClipboard->Clear();
}

// Shutting down or starting up scheduling is the application's command: the
// bar lets it pass.
TEST_F(StatusBarTest, ShuttingDownSchedulingPassesToTheApplication) {
  int reached = 0;
  m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++reached; }, SB::ID_SCHEDULING);
  SB::SetMenuChoiceForTests([](wxMenu*) { return SB::ID_SCHEDULING; });
  EXPECT_EQ(m_bar->PopupMenuAt(int32_t(SB::IDR_SCHEDULING_MENU), wxPoint(2, 2)), SB::ID_SCHEDULING);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(m_host.m_schedules.m_vDone.empty());
}

}  // namespace
