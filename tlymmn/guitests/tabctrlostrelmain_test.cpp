// The tab control base through the main tab control on the test display:
// inserting, attaching, detaching, moving and deleting tabs with the
// selection history kept, the close commands, the tab list menus, the
// explorer history, the drop rules and the attention marks.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcom/options/ostreloption.h"
#include "testsupport/doubles/tabdoubles.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "testsupport/uitest.h"

namespace {

using tabtest::Host;
using tabtest::Page;

// Puts a CTabCtrlOstrelMain on a frame, with Host in place of the program around it. The helpers
// add tabs, read labels and history as names so that expectations survive index shifts, and send
// commands straight to the control. It starts without tabs, which leaves the control hidden until
// a test adds one.
class MainTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = std::make_unique<uitest::Frame>(wxSize(900, 300));
    m_tabs = new CTabCtrlOstrelMain(&m_host);
    ASSERT_TRUE(m_tabs->Create(m_frame->panel(), wxID_ANY, wxPoint(0, 0), wxSize(880, 260)));
    m_host.m_pMain = m_tabs;
  }
  void TearDown() override {
    m_frame.reset();
    // The preset menu choice belongs to the class and not to one control, so a value left behind
    // would answer a menu in the next test.
    CTabCtrlOstrel::SetMenuChoiceForTests(0);
  }

  // The fixture owns the nodes; tabs, pages and the host get plain pointers. Growing the vector
  // moves the owners but not the nodes, so earlier pointers stay valid.
  NODE* MakeNode(const std::string& name) {
    m_nodes.push_back(std::make_unique<NODE>(NODETYPE::COMPARISON_FOLDER));
    m_nodes.back()->SetNodeName(name);
    return m_nodes.back().get();
  }
  // Adds a tab for a single node at the given place, or at the end for -1. The page gets its node
  // before the tab is inserted, and the node's name becomes the label.
  Page* AddItem(const std::string& name, int32_t at = -1) {
    auto* page = new Page(m_tabs);
    page->m_pNode = MakeNode(name);
    m_tabs->InsertTab(page, tagViewType(VIEWID::DETAIL, false), false, at, page->m_pNode);
    return page;
  }
  // Adds the browsing tab. Both the page and the view type are marked as browser, and no node is
  // given, so the label reads "Explorer" until the page shows a node.
  Page* AddExplorer(int32_t at = -1) {
    auto* page = new Page(m_tabs);
    page->m_bBrowser = true;
    m_tabs->InsertTab(page, tagViewType(VIEWID::DETAIL, true), true, at, nullptr);
    return page;
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (size_t i = 0; i < m_tabs->GetItemCount(); ++i) {
      std::string text;
      m_tabs->GetItemText(int32_t(i), text);
      // Cuts the trailing blanks off the label. For "A  " the last other character is at 0, so the
      // text is erased from 1; if nothing but blanks is found, npos + 1 wraps to 0 and the text
      // becomes empty.
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }
  // Names of the tabs selected earlier, the most recent first. The current tab is not among them.
  std::vector<std::string> History() {
    std::vector<std::string> out;
    for (int32_t i : m_tabs->GetSelectionHistory()) {
      std::string text;
      m_tabs->GetItemText(i, text);
      out.push_back(text);
    }
    return out;
  }
  // Does not tell a disabled command from one that nobody handled; both can come back as false.
  bool Enabled(int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(m_tabs);
    m_tabs->GetEventHandler()->ProcessEvent(e);
    return e.GetEnabled();
  }
  void Command(int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(m_tabs);
    m_tabs->GetEventHandler()->ProcessEvent(e);
  }
  // The centre of a tab in the control's own coordinates, as the mouse events below need it.
  wxPoint Middle(int32_t tab) {
    const wxRect r = m_tabs->GetItemRect(tab);
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
  }

  // Declared first and so destroyed last, because the control keeps a pointer to it. The nodes at
  // the end are freed after TearDown has already removed the frame and the pages that point to
  // them.
  Host m_host;
  std::unique_ptr<uitest::Frame> m_frame;
  CTabCtrlOstrelMain* m_tabs = nullptr;
  std::vector<std::unique_ptr<NODE>> m_nodes;
};

TEST_F(MainTabsTest, TheSelectedTabsTextHasTheStrongWeight) {
  // The main tabs show their selected tab in bold: the control's font has
  // the strong font type's weight, the plain font does not.
  ASSERT_EQ(CTabCtrlOstrel::m_ftStrong.GetWeight(), FONTTYPE::Bold.GetWeight());
  EXPECT_EQ(m_tabs->GetFont().GetNumericWeight(), CTabCtrlOstrel::m_ftStrong.GetWeight());
  // Without this comparison the check above would also pass on a system whose plain font is just
  // as heavy.
  EXPECT_LT(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetNumericWeight(),
            CTabCtrlOstrel::m_ftStrong.GetWeight());
}

// The history is kept by index, so inserting, moving and deleting must each renumber it. The test
// compares names, which must stay the same while the indices under them change.
TEST_F(MainTabsTest, HistoryNamesTheSameTabsThroughInsertMoveAndDelete) {
  for (const char* name : {"A", "B", "C", "D"}) AddItem(name);
  EXPECT_EQ(m_tabs->GetCurSel(), 0) << "the first tab is selected as it comes";
  // The selections run A, C, D, B. B is current, so the history reads back from it as D, C, A.
  m_tabs->SelectTab(2);
  m_tabs->SelectTab(3);
  m_tabs->SelectTab(1);
  EXPECT_EQ(History(), (std::vector<std::string>{"D", "C", "A"}));
  EXPECT_EQ(m_tabs->GetPrevSel(), 3);

  // Inserting in front shifts the existing tabs up by one: B goes from 1 to 2, and the selection
  // and the history indices have to go with it.
  AddItem("E", 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"E", "A", "B", "C", "D"}));
  EXPECT_EQ(History(), (std::vector<std::string>{"D", "C", "A"}));
  EXPECT_EQ(m_tabs->GetCurSel(), 2) << "B stays selected";

  // D leaves 4 and lands at 1, which pushes A, B and C up by one, so the selected B is now at 3.
  EXPECT_EQ(m_tabs->MoveTab(4, 1), 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"E", "D", "A", "B", "C"}));
  EXPECT_EQ(History(), (std::vector<std::string>{"D", "C", "A"}));
  EXPECT_EQ(m_tabs->GetCurSel(), 3);

  // Deleting C: the history forgets it and the others keep their tabs.
  EXPECT_EQ(m_tabs->DeleteItem(4, 0), 1);
  EXPECT_EQ(History(), (std::vector<std::string>{"D", "A"}));
  // Closing the selected tab goes back to the tab before it.
  EXPECT_EQ(m_tabs->GetPreviousSelection(3, true), 1);
  // The two calls report success differently: CloseTab gives 0 when the tab has gone, DeleteItem
  // gives 1 for a deletion and 0 when nothing was deleted.
  EXPECT_EQ(m_tabs->CloseTab(3, 0), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"E", "D", "A"}));
  // Three tabs are left, so an index of 3 or more still in the history would point past the end.
  for (int32_t i : m_tabs->GetSelectionHistory()) EXPECT_TRUE(m_tabs->IsValidTab(i));

  // Move edge cases: a bad target, the same place, fewer than two tabs.
  EXPECT_EQ(m_tabs->MoveTab(0, 3), -1);
  // Moving a tab to its own place succeeds and returns that place, whereas a target outside 0 to 2
  // gives -1.
  EXPECT_EQ(m_tabs->MoveTab(1, 1), 1);
  EXPECT_EQ(m_tabs->MoveTab(0, -1), 2) << "-1 moves to the end";
  EXPECT_EQ(Labels(), (std::vector<std::string>{"D", "A", "E"}));
}

TEST_F(MainTabsTest, DeletingTheSelectedTabSelectsItsNeighbour) {
  for (const char* name : {"A", "B", "C"}) AddItem(name);
  m_tabs->SelectTab(2);
  // Nothing moves up into index 2 when the last tab goes, so the selection has to step back to 1.
  m_tabs->DeleteItem(2, 0);
  EXPECT_EQ(m_tabs->GetCurSel(), 1) << "the new last tab";
  m_tabs->SelectTab(0);
  // Here B moves into index 0 from the right, so the selected index stays the same while the tab
  // behind it changes.
  m_tabs->DeleteItem(0, 0);
  EXPECT_EQ(m_tabs->GetCurSel(), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(m_tabs->IsShown());
  m_tabs->DeleteItem(0, 0);
  EXPECT_EQ(m_tabs->GetItemCount(), 0u);
  EXPECT_EQ(m_tabs->GetCurSel(), -1);
  EXPECT_FALSE(m_tabs->IsShown()) << "the main tab control hides with its last tab";
  EXPECT_EQ(m_tabs->DeleteItem(0, 0), 0) << "a bad index";
  AddItem("C");
  EXPECT_TRUE(m_tabs->IsShown()) << "and shows with its first";
}

// A tab can hold several pages, one of them shown. The test attaches a second page, detaches it so
// that the first takes over, and then detaches the last page, which removes the tab as well.
TEST_F(MainTabsTest, AttachAndDetachKeepTheTabsPages) {
  Page* a = AddItem("A");
  AddItem("B");
  const tagViewType detail(VIEWID::DETAIL, false);
  ASSERT_NE(a->GetWndLogTask(), nullptr) << "detail views get a task log";
  EXPECT_EQ(m_tabs->GetItemFromLogTask(a->GetWndLogTask()), 0);

  // Starts as the opposite of the expected answer, so a call that does not write the flag is
  // noticed.
  bool attached = false;
  EXPECT_EQ(m_tabs->AttachTab(detail, a, true, &attached), 0);
  EXPECT_TRUE(attached) << "already the tab's page: nothing changes";

  // A child of the control but not yet a page of any tab, so attaching it is a real change and the
  // flag must come back false.
  auto* second = new Page(m_tabs);
  second->m_pNode = MakeNode("A2");
  EXPECT_EQ(m_tabs->AttachTab(detail, second, true, &attached), 0);
  EXPECT_FALSE(attached);
  EXPECT_EQ(m_tabs->GetTabpg(0), second);
  // The tab now holds a at 0 and the new page at 1. Asking without a page number gives the current
  // one, which is the same page here.
  EXPECT_EQ(m_tabs->GetTabpg(0, 1), second);
  EXPECT_EQ(second->GetWndLogTask(), a->GetWndLogTask()) << "the tab's task log goes with its page";
  EXPECT_TRUE(second->IsShown());
  EXPECT_FALSE(a->IsShown());

  // Detaching the current page: the first remaining one takes over.
  bool removed = true;
  m_tabs->DetachTab(0, second, &removed);
  EXPECT_FALSE(removed);
  EXPECT_EQ(m_tabs->GetTabpg(0), a);
  EXPECT_TRUE(a->IsShown());
  EXPECT_EQ(second->m_nDetached, 1);
  ASSERT_EQ(m_host.m_vClosed.size(), 1u) << "a detached page is closed";
  EXPECT_EQ(m_host.m_vClosed[0], second);
  // A second detach of the same page finds nothing to remove and reports -1; the tab and its
  // remaining page are untouched.
  EXPECT_EQ(m_tabs->DetachTab(0, second, &removed), -1) << "no longer attached";

  // Detaching the last page deletes the tab.
  m_tabs->DetachTab(0, a, &removed);
  EXPECT_TRUE(removed);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"B"}));
  // The tab gave this page up when it was detached, but its window lives on and was read above, so
  // the test destroys it itself.
  second->Destroy();
}

// The close commands act on the tab a popup menu was opened for, which is the selected tab when no
// popup is involved. The tabs are Explorer 0, A 1, B 2, C 3, D 4.
TEST_F(MainTabsTest, CloseCommandsFollowThePopupTab) {
  Page* explorer = AddExplorer();
  for (const char* name : {"A", "B", "C", "D"}) AddItem(name);
  // B has neighbours on both sides and an explorer tab exists, so the four close commands all have
  // something to do.
  m_tabs->SelectTab(2);
  struct Case {
    int id;
    bool enabled;
  };
  for (const Case& c : {Case{CTabCtrlOstrelMain::ID_CLOSE_TAB, true}, Case{CTabCtrlOstrelMain::ID_CLOSE_OTHERS, true},
                        Case{CTabCtrlOstrelMain::ID_CLOSE_TAB_RIGHT, true},
                        Case{CTabCtrlOstrelMain::ID_CLOSE_BUT_EXPLORER, true}})
    EXPECT_EQ(Enabled(c.id), c.enabled) << c.id;

  // A page that refuses keeps its tab.
  auto* b = static_cast<Page*>(m_tabs->GetTabpg(2));
  // A result other than 0 from the page's close query vetoes the closing. The command may ask once
  // and must then leave the five tabs alone.
  b->m_nCloseQuery = 1;
  Command(CTabCtrlOstrelMain::ID_CLOSE_TAB);
  EXPECT_EQ(m_tabs->GetItemCount(), 5u);
  EXPECT_EQ(b->m_nCloseQueries, 1);
  // Lifted again, since the page would otherwise go on refusing whenever a later command asked it.
  b->m_nCloseQuery = 0;

  // Close tabs to the right of B.
  Command(CTabCtrlOstrelMain::ID_CLOSE_TAB_RIGHT);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Explorer", "A", "B"}));
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_CLOSE_TAB_RIGHT)) << "B is the last tab now";

  // Close others while the popup tab is the selected one: it stays selected.
  AddItem("E");
  // Ends the popup state, so the next command works on the selected tab, which is still B.
  ASSERT_EQ(SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_POPUP_CLOSED, static_cast<wxWindow*>(m_tabs))), 0);
  Command(CTabCtrlOstrelMain::ID_CLOSE_OTHERS);
  // "Others" includes the explorer tab, which has a command of its own when it is to be spared.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(m_tabs->GetCurSel(), 0);
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_CLOSE_OTHERS));
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_CLOSE_TAB_RIGHT));

  // Close all but explorer.
  explorer = AddExplorer(0);
  AddItem("F");
  // Explorer sits at 0, followed by B and F; both item tabs go, and the command then has nothing
  // left to close.
  Command(CTabCtrlOstrelMain::ID_CLOSE_BUT_EXPLORER);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Explorer"}));
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_CLOSE_BUT_EXPLORER)) << "only the explorer tab is left";
  EXPECT_TRUE(Enabled(CTabCtrlOstrelMain::ID_CLOSE_TAB));
  (void)explorer;
}

TEST_F(MainTabsTest, MiddleClickClosesTheTabUnderTheMouse) {
  for (const char* name : {"A", "B", "C"}) AddItem(name);
  ASSERT_TRUE(PumpUntil([&] { return m_tabs->IsShownOnScreen(); }, uitest::kWait));
  // The events go directly to the control's handler with a made-up position, so the real pointer
  // is neither moved nor needed.
  auto mouse = [&](wxEventType type, const wxPoint& at) {
    wxMouseEvent e(type);
    e.SetPosition(at);
    e.SetEventObject(m_tabs);
    m_tabs->GetEventHandler()->ProcessEvent(e);
  };
  // A tab closes when the button goes down and comes up over the same tab. Acting on the press
  // alone would also close a tab when the user slides off it to change their mind.
  mouse(wxEVT_MIDDLE_DOWN, Middle(1));
  mouse(wxEVT_MIDDLE_UP, Middle(1));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "C"}));
  // Released over another tab: nothing closes.
  mouse(wxEVT_MIDDLE_DOWN, Middle(0));
  // Pressed over A and released over C, so neither tab may go.
  mouse(wxEVT_MIDDLE_UP, Middle(1));
  EXPECT_EQ(m_tabs->GetItemCount(), 2u);
}

TEST_F(MainTabsTest, TabListMenusListTenOrFortyEightTabs) {
  // One menu build: how many tabs exist, whether it is the popup form, the limit, how many tab
  // entries must appear, and the text of the overflow line, or null when there must be none.
  struct Case {
    int tabs;
    bool popup;
    int atMost;
    size_t numbered;
    const char* more;
  };
  // The overflow line counts what the limit leaves out: 12 tabs with room for 10, and 50 tabs with
  // room for 48, both leave 2. Twelve tabs under the limit of 48 give no such line.
  const Case cases[] = {{12, false, 10, 10, "(Next 2 Item(s) not shown)"},
                        {12, true, 48, 12, nullptr},
                        {50, true, 48, 48, "(Next 2 Item(s) not shown)"},
                        {3, false, 10, 3, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tabs << " tabs, at most " << c.atMost);
    // The control is shared by the cases, so the tabs of the previous one have to go before the
    // names start again at T1.
    m_tabs->DeleteAllItems();
    for (int i = 0; i < c.tabs; ++i) AddItem("T" + std::to_string(i + 1));
    // Makes the second tab current, which is the entry that must carry the check mark below.
    m_tabs->SelectTab(1);
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(CTabCtrlOstrelMain::IDR_ACTIVE_TABS_MENU, 0);
    ASSERT_TRUE(menu);
    m_tabs->BuildWindowMenu(menu.get(), c.popup, c.atMost);
    // Building makes the entries; this update call gives them the labels and check marks that are
    // read below. The loop covers the whole id range, so ids without an entry are skipped.
    for (int id = CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST; id <= CTabCtrlOstrelMain::ID_SELECT_TAB_LAST; ++id)
      if (menu->FindChildItem(id)) m_tabs->OnUpdateSelectTab(menu.get(), id);
    size_t numbered = 0;
    for (int id = CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST; id <= CTabCtrlOstrelMain::ID_SELECT_TAB_LAST; ++id)
      if (menu->FindChildItem(id)) ++numbered;
    EXPECT_EQ(numbered, c.numbered);
    wxMenuItem* more = menu->FindChildItem(CTabCtrlOstrelMain::ID_MORE_TABS);
    if (c.more) {
      ASSERT_NE(more, nullptr);
      EXPECT_EQ(more->GetItemLabelText().ToStdString(), c.more);
    } else {
      EXPECT_EQ(more, nullptr);
    }
    wxMenuItem* first = menu->FindChildItem(CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST);
    wxMenuItem* second = menu->FindChildItem(CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST + 1);
    if (c.popup) {
      EXPECT_EQ(first->GetItemLabel().ToStdString(), "T1") << "by name only";
    } else {
      // The numbered form puts a mnemonic digit before the name, and the shortcut text after the
      // tab character belongs to the first entry alone.
      EXPECT_EQ(first->GetItemLabel().ToStdString(), "&1 T1\tCtrl+1");
      EXPECT_EQ(second->GetItemLabel().ToStdString(), "&2 T2") << "only the first has the hint";
    }
    EXPECT_TRUE(second->IsChecked()) << "the current tab";
    EXPECT_FALSE(first->IsChecked());
  }
  // With no tabs the template item says so.
  m_tabs->DeleteAllItems();
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(CTabCtrlOstrelMain::IDR_ACTIVE_TABS_MENU, 0);
  // The template comes with one tab entry. With no tabs it stays in place, disabled, and serves as
  // the notice.
  m_tabs->BuildWindowMenu(menu.get(), false, 10);
  m_tabs->OnUpdateSelectTab(menu.get(), CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST);
  EXPECT_EQ(menu->FindChildItem(CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST)->GetItemLabel().ToStdString(), "<no tabs>");
  EXPECT_FALSE(menu->FindChildItem(CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST)->IsEnabled());
}

TEST_F(MainTabsTest, ActiveTabsButtonShowsFromTwoTabs) {
  ASSERT_NE(m_tabs->GetToolBar(), nullptr);
  wxAuiToolBarItem* button = m_tabs->GetToolBar()->FindTool(CTabCtrlOstrelMain::ID_ACTIVE_TABS);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetShortHelp().ToStdString(), "Active tabs");
  AddItem("A");
  // Lets the event loop run once before the toolbar is examined. A single tab needs no list, so
  // the button must stay hidden.
  PumpOnce();
  EXPECT_FALSE(m_tabs->GetToolBar()->IsShown());
  AddItem("B");
  EXPECT_TRUE(m_tabs->GetToolBar()->IsShown());
  // The list selects the tab chosen.
  CTabCtrlOstrel::SetMenuChoiceForTests(CTabCtrlOstrelMain::ID_SELECT_TAB_FIRST + 1);
  // The choice preset above is taken in place of a real menu, which would wait for a user. First
  // id plus 1 stands for the tab at index 1.
  Command(CTabCtrlOstrelMain::ID_ACTIVE_TABS);
  EXPECT_EQ(m_tabs->GetCurSel(), 1);
  m_tabs->DeleteItem(1, 0);
  // Waited for, unlike the showing above, because the toolbar need not be hidden yet when
  // DeleteItem returns.
  ASSERT_TRUE(PumpUntil([&] { return !m_tabs->GetToolBar()->IsShown(); }, uitest::kWait));
}

TEST_F(MainTabsTest, ALongNameGivesATabNoWiderThanTheExplorer) {
  AddExplorer();
  AddItem(std::string(200, 'n'));
  AddItem("short");
  // The long name is cut off at the explorer's width. The short one below is narrower, which shows
  // that the width is a limit and not a fixed size.
  EXPECT_EQ(m_tabs->GetItemRect(1).width, m_tabs->GetItemRect(0).width);
  EXPECT_LT(m_tabs->GetItemRect(2).width, m_tabs->GetItemRect(0).width);
  std::string text;
  m_tabs->GetItemText(1, text);
  EXPECT_EQ(text, std::string(200, 'n')) << "the name stays whole";
}

// The explorer tab remembers the nodes it showed, up to ten, with a current position that Back and
// Forward move. A node set after going back replaces the entries newer than that position.
TEST_F(MainTabsTest, ExplorerHistoryKeepsTenNodes) {
  Page* explorer = AddExplorer();
  std::vector<NODE*> nodes;
  for (int i = 0; i < 12; ++i) nodes.push_back(MakeNode("N" + std::to_string(i)));
  // Gives the page the kind of the nodes about to be set, so that it takes them in place. The
  // nodes come from MakeNode and share one node type, so the first stands for the others.
  explorer->m_pKind = &nodes[0]->GetSyncID(VIEWID::DETAIL);
  for (NODE* n : nodes) EXPECT_EQ(m_tabs->SetNode(n, 0, 0), 0);
  std::vector<tagNodeHistoryItem> items;
  EXPECT_EQ(m_tabs->HistoryGetItems(items), 10u);
  // Twelve nodes were set and ten are kept, N2 to N11. The list runs from newest to oldest, so the
  // last entry is N2.
  EXPECT_EQ(items.back().m_pNode, nodes[2]);
  EXPECT_TRUE(Enabled(CTabCtrlOstrelMain::ID_BACK));
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_FORWARD));
  Command(CTabCtrlOstrelMain::ID_BACK);
  Command(CTabCtrlOstrelMain::ID_BACK_MENU);
  // The toolbar and the menu form of Back share one position: from N11 the first goes to N10 and
  // the second goes on to N9.
  EXPECT_EQ(m_host.m_vSelected, (std::vector<NODE*>{nodes[10], nodes[9]}));
  EXPECT_TRUE(Enabled(CTabCtrlOstrelMain::ID_FORWARD));
  // A new node drops the two newer entries.
  NODE* fresh = MakeNode("fresh");
  m_tabs->SetNode(fresh, 0, 0);
  // Ten entries with N9 current: N10 and N11 are dropped, which leaves eight, and the fresh node
  // makes nine.
  EXPECT_EQ(m_tabs->HistoryGetItems(items), 9u);
  EXPECT_EQ(items.front().m_pNode, fresh);
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_FORWARD));
  // The history menu lists the newest first with the current one marked.
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(CTabCtrlOstrelMain::IDR_HISTORY_MENU, 0);
  m_tabs->InsertItemHistoryMenu(menu.get());
  ASSERT_EQ(menu->GetMenuItemCount(), 9u);
  EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText().ToStdString(), "fresh");
  EXPECT_TRUE(menu->FindItemByPosition(0)->IsChecked());
  m_tabs->InsertItemHistoryMenu(menu.get());
  EXPECT_EQ(menu->GetMenuItemCount(), 9u) << "built again, not added twice";
  // The entries' ids run on from ID_HISTORY_FIRST by position, so an id alone identifies the
  // history item chosen.
  EXPECT_EQ(menu->FindItemByPosition(8)->GetId(), CTabCtrlOstrelMain::ID_HISTORY_FIRST + 8);
  // Deleting the explorer tab empties the history.
  AddItem("A");
  // Tab A was added first so that another tab remains, and the history is seen to go with the
  // explorer tab and not with the last tab.
  m_tabs->DeleteItem(0, 0);
  EXPECT_FALSE(m_tabs->HistoryHasItem());
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_RECENT_ITEMS));
}

// Drop rules: the insert mark or drop tab comes from where the cursor is.
TEST_F(MainTabsTest, DropRulesBetweenAndOntoTabs) {
  AddExplorer();
  Page* a = AddItem("a");
  AddItem("b");
  AddItem("c");
  NODE* e = MakeNode("e");
  // The explorer now shows a node of its own, so that a node dropped on it can be either the one
  // it shows or a different one.
  static_cast<Page*>(m_tabs->GetTabpg(0))->m_pNode = e;
  // Fixes the state of the Ctrl key, 0 for up and 1 for down, so the result does not depend on the
  // real keyboard.
  m_tabs->SetCtrlDownForTests(0);
  // Two pixels inside a tab's edge is a drop between tabs, before it or after it; the middle of
  // the explorer is a drop onto that tab.
  auto left = [&](int32_t t) { return wxPoint(m_tabs->GetItemRect(t).x + 2, 5); };
  auto right = [&](int32_t t) { return wxPoint(m_tabs->GetItemRect(t).GetRight() - 2, 5); };
  // A drag source other than the tab control, so that the control treats the data as coming from
  // elsewhere. It has a drag object to hand out and nothing more.
  struct Source : IOstrelDragSource {
    IOstrelDrag& GetDrag() override { return drag; }
    COstrelFcd* GetDragFcd() override { return nullptr; }
    void OnEndDrag(uint32_t) override {}
    IOstrelDrag drag;
  } other;
  struct Case {
    const char* what;
    int32_t tab;        // dragged tab of this control, -1 for a node from elsewhere
    NODE* node;         // the node from elsewhere
    wxPoint at;
    bool ctrl;
    bool copy;
    bool allowed;
  };
  NODE* fresh = MakeNode("fresh");
  // The tabs are explorer 0, a 1, b 2, c 3. For b the insert places 2, before or after the
  // boundary with a, and 3, before c, leave it where it is, so those drops are refused; after c is
  // a real move. Ctrl makes a copy of the explorer tab but not of an item tab.
  const Case cases[] = {
      {"a tab onto its own left half", 2, nullptr, left(2), false, false, false},
      {"a tab after the tab before it", 2, nullptr, right(1), false, false, false},
      {"a tab before the tab after it", 2, nullptr, left(3), false, false, false},
      {"a tab after the last", 2, nullptr, right(3), false, false, true},
      {"an item tab with Ctrl still moves", 2, nullptr, right(3), true, false, true},
      {"the explorer moved", 0, nullptr, right(2), false, false, true},
      {"the explorer copied with Ctrl", 0, nullptr, right(2), true, true, true},
      {"a tab onto the explorer's middle", 2, nullptr, wxPoint(m_tabs->GetItemRect(0).x + m_tabs->GetItemRect(0).width / 2, 5), false, true, true},
      {"a node beside the tab showing it", -1, a->m_pNode, left(2), false, true, false},
      {"a node after the tab showing it", -1, a->m_pNode, right(1), false, true, false},
      {"a new node between tabs", -1, fresh, left(2), false, true, true},
      {"a node onto the explorer showing another", -1, a->m_pNode,
       wxPoint(m_tabs->GetItemRect(0).x + m_tabs->GetItemRect(0).width / 2, 5), false, true, true},
      {"a node onto the explorer showing it", -1, e,
       wxPoint(m_tabs->GetItemRect(0).x + m_tabs->GetItemRect(0).width / 2, 5), false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_tabs->SetCtrlDownForTests(c.ctrl ? 1 : 0);
    DragData data;
    // A tab's drag data lives in the control's own drag object and names the control as its
    // source. A node from elsewhere comes in separate data and has to be announced with
    // OnDragEnter first.
    if (c.tab >= 0) {
      ASSERT_TRUE(m_tabs->SetDragData(m_tabs->GetDrag().m_data, c.tab));
      m_tabs->GetDrag().m_data.m_pSource = m_tabs;
      EXPECT_TRUE(m_tabs->IsApplicableDropData(m_tabs->GetDrag().m_data));
    } else {
      int item = 0;
      // The node needs a handle other than null to be dragged; the address of a local does for
      // that, and it is taken back at the end of the case, before the local goes.
      c.node->SetHandleItem(&item);
      ASSERT_TRUE(data.Set(&other, c.node));
      EXPECT_TRUE(m_tabs->IsApplicableDropData(data));
      m_tabs->OnDragEnter(data, c.at.x, c.at.y);
    }
    // Works out the drop place and the copy state from the position and the Ctrl key, so it has to
    // come before the two checks that read them.
    m_tabs->OnDragOver(c.at.x, c.at.y);
    EXPECT_EQ(m_tabs->IsDragCopy(), c.copy);
    EXPECT_EQ(m_tabs->AllowDrop(m_tabs->IsDragCopy()), c.allowed);
    // Leaving and clearing put the control back to no drag at all, so no mark or data carries over
    // to the next case.
    m_tabs->OnDragLeave();
    m_tabs->GetDrag().Clear();
    if (c.node) c.node->SetHandleItem(nullptr);
  }
  // Only the explorer tab may be copied between tabs.
  ASSERT_TRUE(m_tabs->SetDragData(m_tabs->GetDrag().m_data, 2));
  m_tabs->OnDragOver(right(3).x, 5);
  // The same drop of b after the last tab was allowed as a move in the table, so the refusal comes
  // from the copy alone.
  EXPECT_FALSE(m_tabs->AllowDrop(true));
  m_tabs->GetDrag().Clear();
}

TEST_F(MainTabsTest, DropsOpenMoveOrExplore) {
  AddExplorer();
  NODE* e = MakeNode("e");
  static_cast<Page*>(m_tabs->GetTabpg(0))->m_pNode = e;
  AddItem("a");
  AddItem("b");
  auto right = [&](int32_t t) { return wxPoint(m_tabs->GetItemRect(t).GetRight() - 2, 5); };
  // The explorer dragged with Ctrl after tab 1 opens its node at 2.
  m_tabs->SetCtrlDownForTests(1);
  ASSERT_TRUE(m_tabs->SetDragData(m_tabs->GetDrag().m_data, 0));
  // After tab 1 means insert place 2, which is the index the host has to receive below.
  m_tabs->OnDragOver(right(1).x, 5);
  ASSERT_TRUE(m_tabs->AllowDrop(true));
  EXPECT_EQ(m_tabs->OnDrop(true), 1);
  ASSERT_EQ(m_host.m_vOpened.size(), 1u);
  // Copying the explorer opens the node it shows as a tab of its own; the explorer tab itself
  // stays where it was.
  EXPECT_EQ(m_host.m_vOpened[0].nodes, std::vector<NODE*>{e});
  EXPECT_EQ(m_host.m_vOpened[0].flags, CTabCtrlOstrelMain::ON_AT_POSITION);
  EXPECT_EQ(m_host.m_vOpened[0].index, 2);
  m_tabs->GetDrag().Clear();
  // Without Ctrl it moves the explorer tab there.
  m_tabs->SetCtrlDownForTests(0);
  ASSERT_TRUE(m_tabs->SetDragData(m_tabs->GetDrag().m_data, 0));
  m_tabs->OnDragOver(right(2).x, 5);
  ASSERT_FALSE(m_tabs->IsDragCopy());
  ASSERT_TRUE(m_tabs->AllowDrop(false));
  EXPECT_EQ(m_tabs->OnDrop(false), 1);
  // The explorer tab went from 0 to the end and its label is the name of its node, "e".
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b", "e"}));
  m_tabs->GetDrag().Clear();
  // An item tab dropped onto the explorer is explored.
  ASSERT_TRUE(m_tabs->SetDragData(m_tabs->GetDrag().m_data, 0));
  // The explorer is at 2 since the move, and the tab being dragged from 0 is now "a".
  const wxRect ex = m_tabs->GetItemRect(2);
  m_tabs->OnDragOver(ex.x + ex.width / 2, 5);
  ASSERT_TRUE(m_tabs->AllowDrop(true));
  m_tabs->OnDrop(true);
  EXPECT_EQ(m_host.m_vExplored.size(), 1u);
}

// A notice names a log task and the page that raised it. The lower control passes it on to the
// main control, which finds the tab owning the task; an unknown task, an incomplete notice or an
// argument of the wrong kind is answered with -1.
TEST_F(MainTabsTest, AttentionFromTheLowerPaneMarksTheTaskTab) {
  auto* lower = new CTabCtrlOstrelLower(&m_host);
  ASSERT_TRUE(lower->Create(m_frame->panel(), wxID_ANY, wxPoint(0, 260), wxSize(880, 40)));
  m_host.m_pLower = lower;
  AddItem("A");
  Page* b = AddItem("B");
  CWndOstrelLogTask* task = b->GetWndLogTask();
  ASSERT_NE(task, nullptr);
  std::vector<tagTabAttention> seen;
  m_tabs->Bind(TLYEVT_TAB_MSG, [&](COstrelTabEvent& ev) {
    // Skipping lets the control handle the message as well. Without it this handler would swallow
    // the event and the test would watch a message that had no effect.
    ev.Skip();
    // The notice is copied, because the one the event points to is not there to be read later.
    if (ev.GetMsg() == COstrelTabEvent::WM_REQUIRE_ATTENTION && ev.GetAttention()) seen.push_back(*ev.GetAttention());
  });
  // Pages travel as pages, log panes as log panes.
  IOstrelTabpg* msg = m_host.m_pMsg;
  tagTabAttention notice;
  notice.task = task;
  notice.page = msg;
  EXPECT_EQ(SendTabMsg(lower, COstrelTabEvent(COstrelTabEvent::WM_REQUIRE_ATTENTION, notice)), 0);
  // The lower control answers at once, but the notice may reach the main control later, so the
  // test pumps events until it has been seen.
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }, uitest::kWait));
  EXPECT_EQ(seen[0].task, task);
  EXPECT_EQ(seen[0].page, msg);
  EXPECT_EQ(SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_REQUIRE_ATTENTION, notice)), 0)
      << "B's tab is found";
  // A task log that no tab owns, so looking for its tab must fail.
  tabtest::LogTask stray(m_tabs);
  tagTabAttention strayNotice;
  strayNotice.task = &stray;
  strayNotice.page = msg;
  EXPECT_EQ(SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_RESET_ATTENTION, strayNotice)), -1);
  // The stray log has no tab to clean up after it, so its window is destroyed by hand.
  stray.m_pWnd->Destroy();
  EXPECT_EQ(SendTabMsg(lower, COstrelTabEvent(COstrelTabEvent::WM_REQUIRE_ATTENTION, tagTabAttention{})), -1)
      << "no pane";
  // A message's arguments are its own: a page sent where a window is read is none.
  EXPECT_EQ(SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_POPUP_CLOSED, msg)), -1);
  // The current tab shows its mark only while the message pane is hidden.
  EXPECT_FALSE(m_tabs->IsShowRequiresAttentionIfCurSel());
  // With the message pane hidden the user no longer sees the current tab's log, so the mark is
  // needed on that tab too.
  lower->Hide();
  EXPECT_TRUE(m_tabs->IsShowRequiresAttentionIfCurSel());
  // Selecting a tab shows its task log in the message pane.
  m_tabs->SelectTab(1);
  // Each detail tab has a task log of its own, and the pane is switched to the log of the tab
  // being selected.
  EXPECT_EQ(m_host.m_pMsg->m_pLogTask, task);
  m_tabs->SelectTab(0);
  EXPECT_EQ(m_host.m_pMsg->m_pLogTask, m_tabs->GetWndLogTask(0));
  // Taken out of the host before TearDown destroys both controls, so the main control does not
  // look for a lower pane while they go. The later tests with a lower control do the same.
  m_host.m_pLower = nullptr;
}

}  // namespace

namespace {

TEST_F(MainTabsTest, ContextMenuOffersHistoryAndRecompare) {
  Page* explorer = AddExplorer();
  Page* a = AddItem("A");
  // A page that offers to compare again, which the plain Page does not. It is inserted by hand
  // below because AddItem makes plain pages.
  struct RecomparePage : Page {
    using Page::Page;
    bool AllowRecompare() const override { return true; }
  };
  auto* r = new RecomparePage(m_tabs);
  r->m_pNode = MakeNode("R");
  m_tabs->InsertTab(r, tagViewType(VIEWID::DETAIL, false), false, -1, r->m_pNode);
  // Selects the tab, loads the popup template afresh and lets the control adapt it, then returns
  // the ids in menu order. The tab stays selected, so the commands after the last call work on tab
  // 2.
  auto menuFor = [&](int32_t tab) {
    m_tabs->SelectTab(tab);
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(CTabCtrlOstrelMain::IDR_POPUP_MENU, 0);
    m_tabs->OnPrePopupMenu(menu.get());
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->GetId());
    return ids;
  };
  auto has = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  const std::vector<int> onExplorer = menuFor(0);
  EXPECT_TRUE(has(onExplorer, CTabCtrlOstrelMain::ID_BACK_MENU));
  EXPECT_TRUE(has(onExplorer, CTabCtrlOstrelMain::ID_FORWARD_MENU));
  EXPECT_TRUE(has(onExplorer, CTabCtrlOstrelMain::ID_UP_ONE_LEVEL));
  EXPECT_FALSE(has(onExplorer, CTabCtrlOstrelMain::ID_RECOMPARE));
  const std::vector<int> onItem = menuFor(1);
  EXPECT_FALSE(has(onItem, CTabCtrlOstrelMain::ID_BACK_MENU));
  const std::vector<int> onRecompare = menuFor(2);
  ASSERT_TRUE(has(onRecompare, CTabCtrlOstrelMain::ID_RECOMPARE));
  EXPECT_EQ(onRecompare[1], CTabCtrlOstrelMain::ID_RECOMPARE) << "just below Start";
  // The commands go to the popup item's page or the facade.
  Command(CTabCtrlOstrelMain::ID_RECOMPARE);
  // The menu command is translated on its way: the page gets ID_RECOMPARE_PAGE and not the id that
  // was chosen.
  EXPECT_EQ(r->m_vCmds, std::vector<int>{CTabCtrlOstrelMain::ID_RECOMPARE_PAGE});
  m_tabs->SelectTab(1);
  // The two commands exclude each other here: an item tab can be shown in the explorer, and the
  // explorer's node can be opened in a tab of its own.
  EXPECT_TRUE(Enabled(CTabCtrlOstrelMain::ID_EXPLORE));
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_OPEN_IN_NEW_TAB));
  Command(CTabCtrlOstrelMain::ID_EXPLORE);
  EXPECT_EQ(m_host.m_vExplored, std::vector<NODE*>{a->m_pNode});
  m_tabs->SelectTab(0);
  EXPECT_FALSE(Enabled(CTabCtrlOstrelMain::ID_EXPLORE));
  EXPECT_TRUE(Enabled(CTabCtrlOstrelMain::ID_OPEN_IN_NEW_TAB));
  // Double-clicking the explorer tab opens its node in a new tab; an item tab does nothing more.
  auto dclick = [&](int32_t tab) {
    wxMouseEvent e(wxEVT_LEFT_DCLICK);
    e.SetPosition(Middle(tab));
    e.SetEventObject(m_tabs);
    m_tabs->GetEventHandler()->ProcessEvent(e);
  };
  dclick(1);
  EXPECT_EQ(explorer->m_nOpenedInNewTab, 0);
  dclick(0);
  EXPECT_EQ(explorer->m_nOpenedInNewTab, 1);
  // The popup-closed message answers only for this control.
  EXPECT_EQ(SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_POPUP_CLOSED, static_cast<wxWindow*>(m_frame->panel()))), -1);
  // The earlier message named the panel and got -1; with the control itself as the window the same
  // message is accepted.
  EXPECT_EQ(SendTabMsg(m_tabs, COstrelTabEvent(COstrelTabEvent::WM_POPUP_CLOSED, static_cast<wxWindow*>(m_tabs))), 0);
}

TEST_F(MainTabsTest, AnExplorerPageThatRefusesToMoveKeepsItsTab) {
  Page* explorer = AddExplorer();
  NODE* shown = MakeNode("shown");
  // The page must be of the kind of the node it is given, or the SetNode calls below would not be
  // handled in place.
  explorer->m_pKind = &shown->GetSyncID(VIEWID::DETAIL);
  ASSERT_EQ(m_tabs->SetNode(shown, 0, 0), 0);
  EXPECT_EQ(explorer->m_pNode, shown);
  AddItem("A");
  m_tabs->SelectTab(1);
  // Moving back to the explorer asks it to follow the tree; it refuses.
  NODE* other = MakeNode("other");
  // The tree's selection, as the host reports it, now differs from what the explorer page shows.
  // Selecting the explorer tab therefore means moving its page to this node.
  m_host.m_pSelected = other;
  explorer->m_nCloseQuery = 1;
  // The page's refusal is passed on as the result, where 0 would mean that the node was taken.
  EXPECT_EQ(m_tabs->SetNode(other, 0, 1), 1);
  EXPECT_EQ(m_tabs->DeleteItem(1, 0), 0) << "the deletion is cancelled";
  EXPECT_EQ(m_tabs->GetItemCount(), 2u);
  explorer->m_nCloseQuery = 0;
  // Deleting the current tab makes the explorer current, which first has to follow the tree. The
  // refusal stopped that above; without it the same call goes through.
  EXPECT_EQ(m_tabs->DeleteItem(1, 0), 1);
  EXPECT_EQ(explorer->m_pNode, other) << "the explorer followed the tree";
  // Closing a node's tabs: browser pages stay.
  AddItem("B");
  // The explorer shows this very node and B another one, so both tabs remain. The node must still
  // leave the history, where "shown" is the one entry left.
  m_tabs->OnCloseNode(other);
  EXPECT_EQ(m_tabs->GetItemCount(), 2u);
  std::vector<tagNodeHistoryItem> items;
  EXPECT_EQ(m_tabs->HistoryGetItems(items), 1u) << "the closed node left the history";
  // Changed names show after the display-scheme command.
  auto* b = static_cast<Page*>(m_tabs->GetTabpg(1));
  // Renaming the node does not change the tab by itself; the command below makes the control read
  // the names again, for the label and for the stored text.
  b->m_pNode->SetNodeName("B renamed");
  Command(CTabCtrlOstrel::ID_DISPLAY_SCHEME_CHANGED);
  EXPECT_EQ(Labels()[1], "B renamed");
  EXPECT_EQ(m_tabs->GetTabItem(1)->m_strText, "B renamed");
}

}  // namespace

namespace {

// A label's colour: the attention colour on a tab whose page wants it,
// unless the tab is current while the message pane shows.
TEST_F(MainTabsTest, AttentionColoursTheLabel) {
  AddItem("calm");
  Page* loud = AddItem("loud");
  ASSERT_TRUE(PumpUntil([&] { return m_tabs->IsShownOnScreen(); }, uitest::kWait));
  // Read from the current options and not written down here, so the test holds for whatever
  // attention colour is set.
  const QVCOLORREF c = COstrelOption::Get().GetColor().GetAttentionTextColor();
  const wxColour attention(QVGetRValue(c), QVGetGValue(c), QVGetBValue(c));
  // Captures the control and looks for one pixel of exactly the attention colour inside the tab's
  // rectangle. The left edge is held at 0 and the right edge at the image width, since a tab may
  // reach beyond the part that can be seen.
  auto marked = [&](int32_t tab) {
    const wxImage img = uitest::Capture(m_tabs);
    const wxRect r = m_tabs->GetItemRect(tab);
    for (int y = r.y; y <= r.GetBottom(); ++y)
      for (int x = std::max(0, r.x); x <= r.GetRight() && x < img.GetWidth(); ++x)
        if (uitest::Pixel(img, x, y) == attention) return true;
    return false;
  };
  // Taken before the flag is set, so a colour that appears in the tab anyway cannot pass for a
  // mark.
  EXPECT_FALSE(marked(1));
  loud->m_bAttention = true;
  // The page's flag alone repaints nothing; the label has to be refreshed before the capture.
  m_tabs->RefreshLabel(1);
  EXPECT_TRUE(marked(1));
  EXPECT_FALSE(marked(0));
  // Current, with no message pane to show the log: still marked.
  m_tabs->SelectTab(1);
  EXPECT_TRUE(marked(1));
}

}  // namespace

namespace {

TEST_F(MainTabsTest, DeletingTheCurrentTabHandsTheMessagePaneOn) {
  auto* lower = new CTabCtrlOstrelLower(&m_host);
  ASSERT_TRUE(lower->Create(m_frame->panel(), wxID_ANY, wxPoint(0, 260), wxSize(880, 40)));
  m_host.m_pLower = lower;
  Page* a = AddItem("A");
  AddItem("B");
  m_tabs->SelectTab(1);
  m_tabs->DeleteItem(1, 0);
  EXPECT_EQ(m_host.m_pMsg->m_pLogTask, a->GetWndLogTask()) << "the neighbour's task log";
  // Puts the pane on another log first, so that the return to the Task log after the last deletion
  // is a real change.
  m_host.m_pMsg->m_pShown = &LOGPANE_TYPE::APP;
  m_tabs->DeleteItem(0, 0);
  // With the last tab gone there is no task log left to show, and the pane must not keep the one
  // of the deleted tab.
  EXPECT_EQ(m_host.m_pMsg->m_pLogTask, nullptr);
  EXPECT_TRUE(m_host.m_pMsg->IsCurSel(LOGPANE_TYPE::TASK)) << "back to the Task log";
  m_host.m_pLower = nullptr;
}

}  // namespace

namespace {

// A data view's page: its two-sided where-clause pane.
class DualPage : public CWndOstrelTabpg {
 public:
  // Creates its window at once, so the page can go straight into InsertTab.
  explicit DualPage(wxWindow* parent) : CWndOstrelTabpg(parent) {
    Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
  }
  uint32_t GetItemTypeID() const override { return 0; }
  CWndOstrelDualWhereClause* GetWndDualWcl() const override { return m_pDual.get(); }
  // The page owns its pane. The SQL tab gets the plain pointer, so it has to be switched away
  // before the page is destroyed.
  std::unique_ptr<CWndOstrelDualWhereClause> m_pDual = std::make_unique<CWndOstrelDualWhereClause>(nullptr, nullptr);
};

TEST_F(MainTabsTest, TheShownViewsTwoSidedPaneIsTheSQLTabsResultSetAndNoneBringsItsOwnBack) {
  auto* lower = new CTabCtrlOstrelLower(&m_host);
  ASSERT_TRUE(lower->Create(m_frame->panel(), wxID_ANY, wxPoint(0, 260), wxSize(880, 40)));
  m_host.m_pLower = lower;
  auto* view = new DualPage(m_tabs);
  m_tabs->InsertTab(view, tagViewType(VIEWID::DETAIL, false), false, -1, MakeNode("view"));
  AddItem("plain");
  m_tabs->SelectTab(0);
  // The selected page's pane is lent to the SQL tab, not copied: the pointers themselves must be
  // the same.
  EXPECT_EQ(m_host.m_pSql->m_pDual, view->m_pDual.get());
  m_tabs->SelectTab(1);
  EXPECT_EQ(m_host.m_pSql->m_pDual, nullptr) << "a page without one: the SQL pane's own";
  m_tabs->SelectTab(0);
  // Coming back lends the same pane again, so the detour through the plain page neither replaced
  // nor lost it.
  EXPECT_EQ(m_host.m_pSql->m_pDual, view->m_pDual.get());
  m_host.m_pLower = nullptr;
}

}  // namespace
