// The lower tab control with its three panes and the filter-on toolbar of
// its pages, and the side tab control with the Properties pane, on the test
// display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "guiapp.h"
#include "qvcomu/helpers/qvownresources.h"
#include "testsupport/doubles/tabdoubles.h"
#include "testsupport/uitest.h"

namespace {

using tabtest::Host;
using tabtest::Page;

// Puts a CTabCtrlOstrelLower on a visible frame, with Host supplying its panes and recording what
// reaches them. The helpers send update and menu events straight to the control, so their effects
// can be checked on the next line.
class LowerTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = std::make_unique<uitest::Frame>(wxSize(900, 300));
    m_tabs = new CTabCtrlOstrelLower(&m_host);
    ASSERT_TRUE(m_tabs->Create(m_frame->panel(), wxID_ANY, wxPoint(0, 0), wxSize(880, 260)));
    m_host.m_pLower = m_tabs;
    ASSERT_TRUE(PumpUntil([&] { return m_tabs->IsShownOnScreen(); }, uitest::kWait));
  }
  // Destroys the control with its frame while m_host, which the control points to, is still alive.
  void TearDown() override { m_frame.reset(); }

  // Tells whether some handler set the enabled state, which is how a command that routes on is
  // told from one that is handled but disabled. When the result is false, the value put in enabled
  // says nothing about the command.
  bool Handled(int id, bool* enabled = nullptr) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(m_tabs);
    m_tabs->GetEventHandler()->ProcessEvent(e);
    if (enabled) *enabled = e.GetEnabled();
    return e.GetSetEnabled();
  }
  void Command(int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(m_tabs);
    m_tabs->GetEventHandler()->ProcessEvent(e);
  }
  // A failed ASSERT leaves just this helper, not the test that called it. SetValue announces the
  // change, which is how the page's filter follows without simulated keys.
  void Type(const char* text) {
    CQVEditSearch* search = m_tabs->GetWndSearch();
    ASSERT_NE(search, nullptr);
    search->GetEdit()->SetValue(wxString::FromUTF8(text));
  }

  Host m_host;
  std::unique_ptr<uitest::Frame> m_frame;
  CTabCtrlOstrelLower* m_tabs = nullptr;
};

TEST_F(LowerTabsTest, HoldsTheMessageSettingsAndSqlTabs) {
  ASSERT_EQ(m_tabs->GetItemCount(), 3u);
  EXPECT_TRUE(m_tabs->GetItemViewID(0).Is(VIEWID::MSG));
  EXPECT_TRUE(m_tabs->GetItemViewID(1).Is(VIEWID::SETTINGS));
  EXPECT_TRUE(m_tabs->GetItemViewID(2).Is(VIEWID::SQL));
  EXPECT_EQ(m_tabs->GetCurSel(), 0);
  EXPECT_EQ(m_tabs->GetWndMsg(), m_host.m_pMsg);
  EXPECT_EQ(m_tabs->GetWndSQL(), m_host.m_pSql);
  EXPECT_EQ(m_host.m_pSettings->GetId(), CTabCtrlOstrelLower::ID_SETTINGS_VIEW);
  std::string label;
  m_tabs->GetItemText(1, label);
  EXPECT_EQ(label, "Settings");

  // Selecting a kind selects its pane's tab.
  m_tabs->SelectTab(2);
  EXPECT_EQ(m_tabs->Select(LOGPANE_TYPE::Scheduling), 0);
  EXPECT_EQ(m_tabs->GetCurSel(), 0);
  // The message tab serves several kinds of log, and the question is about the kind as well as the
  // tab: tab 0 is current in both lines, but it shows Scheduling and not APP.
  EXPECT_TRUE(m_tabs->IsCurSel(LOGPANE_TYPE::Scheduling));
  EXPECT_FALSE(m_tabs->IsCurSel(LOGPANE_TYPE::APP));
  // The 0 is a status and not a tab index: the SQL tab selected here is at 2.
  EXPECT_EQ(m_tabs->Select(SQL_TYPE::RESULTSET), 0);
  EXPECT_EQ(m_tabs->GetCurSel(), 2);
  EXPECT_EQ(m_tabs->GetSection(), std::string("Lower"));
  EXPECT_EQ(m_tabs->GetBackgroundMenuResourceID(), 1394);
}

TEST_F(LowerTabsTest, FilterOnOpensFiltersClearsAndCloses) {
  // The settings view applies no filter-on: the command routes on.
  m_tabs->SelectTab(1);
  EXPECT_FALSE(Handled(CTabCtrlOstrelLower::ID_FILTER_ON));
  Command(CTabCtrlOstrelLower::ID_FILTER_ON);
  // The toolbar is made on demand, so a command the page does not take leaves none behind.
  EXPECT_EQ(m_tabs->GetWndToolbarSearch(), nullptr);

  m_tabs->SelectTab(2);
  bool enabled = false;
  EXPECT_TRUE(Handled(CTabCtrlOstrelLower::ID_FILTER_ON, &enabled));
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(Handled(ID_QV_SEARCH_CLOSE, &enabled));
  EXPECT_FALSE(enabled) << "nothing open yet";
  Command(CTabCtrlOstrelLower::ID_FILTER_ON);
  // The same pointer is used to the end of the test: switching tabs and closing hide the toolbar
  // but do not delete it.
  CQVToolbarSearch* bar = m_tabs->GetWndToolbarSearch();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(m_tabs->IsFilterOnOpen());
  EXPECT_TRUE(bar->IsShown());
  EXPECT_EQ(m_host.m_pSql->GetToolbarSearch(), bar);
  EXPECT_GT(bar->GetPosition().x, m_tabs->GetItemRect(2).GetRight()) << "at the right end of the strip";

  Type("abc");
  EXPECT_EQ(m_host.m_pSql->m_strFilter, "abc");
  EXPECT_TRUE(Handled(ID_QV_SEARCH_CLEAR, &enabled));
  EXPECT_TRUE(enabled);
  Command(ID_QV_SEARCH_CLEAR);
  EXPECT_EQ(m_host.m_pSql->m_strFilter, "") << "clearing lifts the filter";
  // Clear empties the filter and leaves the toolbar open; close, further down, does both.
  EXPECT_TRUE(m_tabs->IsFilterOnOpen());

  // Switching tabs hides the toolbar; coming back shows it while open.
  m_tabs->SelectTab(0);
  EXPECT_FALSE(bar->IsShown());
  m_tabs->SelectTab(2);
  EXPECT_TRUE(bar->IsShown());

  // A text is set first so that the empty filter after closing is a real change.
  Type("xyz");
  Command(ID_QV_SEARCH_CLOSE);
  EXPECT_FALSE(m_tabs->IsFilterOnOpen());
  EXPECT_FALSE(bar->IsShown());
  EXPECT_EQ(m_host.m_pSql->m_strFilter, "") << "closing clears the filter";
  // Going away and back shows that the page remembers its toolbar as closed, not merely that it is
  // hidden at the moment.
  m_tabs->SelectTab(0);
  m_tabs->SelectTab(2);
  EXPECT_FALSE(bar->IsShown()) << "a closed toolbar stays hidden";

  // Escape in the edit closes it as well.
  Command(CTabCtrlOstrelLower::ID_FILTER_ON);
  EXPECT_TRUE(bar->IsShown());
  // The notification is built by hand with the search pane as its sender, so the test needs no
  // keyboard focus.
  CQVNotifyEvent close(QVEVT_SEARCH_CLOSE, m_tabs->GetWndSearch(), CQVNotifyEvent::CODE_SEARCH_CLOSE);
  bar->GetEventHandler()->ProcessEvent(close);
  EXPECT_FALSE(m_tabs->IsFilterOnOpen());
}

TEST_F(LowerTabsTest, AFilterSetElsewhereOpensTheToolbar) {
  auto* settings = m_host.m_pSettings;
  // With this flag the settings pane takes a filter-on, unlike in the test above, where the
  // command passes it by.
  settings->m_bFilterOn = true;
  m_tabs->SelectTab(1);
  settings->m_strReported = "customer";
  // The cast makes the argument a page. The same event class can also carry a window or an
  // attention notice, and a receiver reads the kind that its message calls for.
  EXPECT_EQ(SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_REFRESH_SEARCH, static_cast<IOstrelTabpg*>(settings))), 0);
  ASSERT_NE(m_tabs->GetWndToolbarSearch(), nullptr);
  EXPECT_TRUE(m_tabs->IsFilterOnOpen());
  EXPECT_TRUE(m_tabs->GetWndToolbarSearch()->IsShown());
  std::string text;
  m_tabs->GetWndSearch()->GetText(text);
  EXPECT_EQ(text, "customer");
  // The text went from the page to the edit. If filling the edit reported a change, the page would
  // be told to set the filter it had just announced.
  EXPECT_EQ(settings->m_nFilterSets, 0) << "set without telling the change";
  // An empty reported text is the signal to close: the same message now hides the toolbar it
  // opened before.
  settings->m_strReported.clear();
  SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_REFRESH_SEARCH, static_cast<IOstrelTabpg*>(settings)));
  EXPECT_FALSE(m_tabs->IsFilterOnOpen());
  EXPECT_FALSE(m_tabs->GetWndToolbarSearch()->IsShown());
  // Detaching the page deletes its toolbar.
  m_tabs->DetachTab(1, settings, nullptr);
  // The pane itself outlives the detaching and can still be asked; it must no longer point to the
  // deleted toolbar, nor may the control's map keep an entry for it.
  EXPECT_EQ(settings->GetToolbarSearch(), nullptr);
  EXPECT_TRUE(m_tabs->GetSearchMap().empty());
}

TEST_F(LowerTabsTest, ShowingTheMessagePaneClearsItsMark) {
  // Hidden first, because showing a window that is already shown changes nothing and would reset
  // nothing.
  m_tabs->Hide();
  // Compared with a count taken here, as the pane may already have been reset while SetUp showed
  // the control.
  const int before = m_host.m_pMsg->m_nResets;
  m_tabs->Show();
  EXPECT_EQ(m_host.m_pMsg->m_nResets, before + 1);
  EXPECT_EQ(m_tabs->GetMinHeight(), m_tabs->FromDIP(75));
}

TEST(SideTabsTest, HoldsThePropertiesPane) {
  uitest::Frame frame(wxSize(300, 300));
  Host host;
  auto* side = new CTabCtrlOstrelSide(&host);
  ASSERT_TRUE(side->Create(frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(280, 280)));
  ASSERT_EQ(side->GetItemCount(), 1u);
  EXPECT_EQ(side->GetWndProperty(), host.m_pProperty);
  EXPECT_TRUE(side->GetItemViewID(0).Is(VIEWID::PROPERTIES));
  EXPECT_EQ(side->GetCurSel(), 0);
  EXPECT_TRUE(side->IsCurSel(PROPERTIES_TYPE::MAIN));
  // One tab serves several kinds of properties. It can show ROWS, as Has says below, but at the
  // moment it shows MAIN.
  EXPECT_FALSE(side->IsCurSel(PROPERTIES_TYPE::ROWS));
  EXPECT_TRUE(side->Has(PROPERTIES_TYPE::ROWS));
  EXPECT_EQ(side->GetSection(), std::string("Side"));
  // The pane fills the page area below the tab.
  wxRect area;
  side->GetTabpgInfo(area);
  EXPECT_EQ(host.m_pProperty->GetRect(), area);
  // Without panes it stands alone.
  auto* bare = new CTabCtrlOstrelSide(nullptr);
  ASSERT_TRUE(bare->Create(frame.panel(), wxID_ANY));
  EXPECT_EQ(bare->GetItemCount(), 0u);
  EXPECT_FALSE(bare->Has(PROPERTIES_TYPE::MAIN));
}

}  // namespace
