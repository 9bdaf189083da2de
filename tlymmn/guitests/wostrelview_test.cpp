// The main view on the test display: its panes laid out and sized per
// monitor and DPI, the lower pane's switch, the caption, the edit commands
// for the focused edit or editor, dropping a node on the empty main area,
// closing, the tools that start other programs, and the facade's tree,
// tabs, explorer and lower panes wired to the real controls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "guiapp.h"
#include "platform/profile.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvsplitterbar.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvuievent.h"
#include "testsupport/doubles/tabdoubles.h"
#include "qvcom/report/qvlog.h"
#include "testsupport/doubles/apptest.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/mainview/programrun.h"
#include "tlymmn/mainview/tabctrlostrelmaintabs.h"
#include "tlymmn/mainview/treeschedules.h"
#include "tlymmn/mainview/wostrelview.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tree/treectrlostrel.h"

namespace {

namespace fs = std::filesystem;
constexpr int kViewWait = 5000;

// A message pane host whose Application log has a window of its own.
class MsgWithLog : public tabtest::Msg {
 public:
  explicit MsgWithLog(wxWindow* parent) : tabtest::Msg(parent), m_pLog(new wxPanel(this)) {}
  wxWindow* GetWndLogApp() const override { return m_pLog; }
  wxPanel* m_pLog;
};

// What the application supplies the view: the message pane and the explorer.
class ViewServices : public IOstrelTabHost {
 public:
  CWndOstrelMsg* CreateWndMsg(wxWindow* parent) override {
    return m_pMsg = m_bLogWindow ? new MsgWithLog(parent) : new tabtest::Msg(parent);
  }
  bool m_bLogWindow = false;
  CWndOstrelSQL* CreateWndSQL(wxWindow* parent) override { return m_bSql ? m_pSql = new tabtest::Sql(parent) : nullptr; }
  bool m_bSql = false;
  tabtest::Sql* m_pSql = nullptr;
  int32_t Explore(NODE* node) override {
    m_vExplored.push_back(node);
    return 7;
  }
  tabtest::Msg* m_pMsg = nullptr;
  std::vector<NODE*> m_vExplored;
};

// A page that names itself for the caption (a window of its own, since a
// window's GetName is another thing).
class TitledPage : public IOstrelTabpg {
 public:
  explicit TitledPage(wxWindow* parent) : m_pWnd(new wxPanel(parent)) {}
  wxWindow* GetWnd() override { return m_pWnd; }
  NODE* GetNode() const override { return m_pNode; }
  const std::string& GetName(std::string& name) const override { return name = m_strName; }
  const std::string& GetTitle(std::string& title) const override { return title = m_strTitle; }
  wxPanel* m_pWnd;
  NODE* m_pNode = nullptr;
  std::string m_strName, m_strTitle;
};

// The window of an open item that is also a page of the main tabs. The
// panel may go with its parent before the facade destroys the page.
class ItemTabpg : public IOstrelItemWnd, public IOstrelTabpg {
 public:
  ItemTabpg(COstrelBase* item, wxWindow* parent) : m_pItem(item), m_pParent(parent) {}
  COstrelBase* GetItem() const override { return m_pItem; }
  NODE* GetNode() const override { return m_pNode ? m_pNode : m_pItem->GetNode(); }
  void SetBrowser(bool browser) override { m_bBrowser = browser; }
  bool IsBrowser() const override { return m_bBrowser; }
  bool Create() override {
    m_pWnd = new wxPanel(m_pParent);
    return true;
  }
  void DestroyWindow() override {
    if (m_pWnd) m_pWnd->Destroy();
  }
  wxWindow* GetWnd() override { return m_pWnd; }
  const SYNCID& GetSyncID() const override { return m_pItem->GetSyncID(); }
  void OnTreeViewSelectionChange(NODE* node) override { m_pNode = node; }
  COstrelBase* m_pItem;
  wxWindow* m_pParent;
  wxWeakRef<wxWindow> m_pWnd;
  NODE* m_pNode = nullptr;
  bool m_bBrowser = false;
};

// A page of the tab doubles that is also an open item's window.
class ExplorerPage : public tabtest::Page, public IOstrelItemWnd {
 public:
  explicit ExplorerPage(wxWindow* parent) : tabtest::Page(parent) { m_bBrowser = true; }
  COstrelBase* GetItem() const override { return nullptr; }
  NODE* GetNode() const override { return m_pNode; }
  void SetBrowser(bool browser) override { m_bBrowser = browser; }
  bool IsBrowser() const override { return m_bBrowser; }
  bool Create() override { return true; }
  void DestroyWindow() override {}
};

class ViewTest : public mmntest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    CWOstrelView::SetShiftDownForTests(0);
  }
  void TearDown() override {
    if (!m_vFcds.empty()) ReleaseFcds();
    DestroyFrame();
    for (auto& [kind, ctors] : m_vSavedCtors) SYNCID::SetCtors(*kind, ctors);
    m_vTitled.clear();
    // A selection is offered as the display's primary selection, which the
    // toolkit keeps past its own end: the test lets it go.
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    wxTheClipboard->UsePrimarySelection(false);
    CWOstrelView::SetShiftDownForTests(-1);
    CQVDpiInfo::SetDpiProvider({});
    CQVDpiInfo::SetToolkitScaleProvider({});
    SetProgramChooser({});
    AppTest::TearDown();
  }
  CWOstrelView* MakeView(const wxSize& client = wxSize(1000, 700)) {
    m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(60, 60), wxDefaultSize);
    m_frame->SetClientSize(client);
    m_view = new CWOstrelView();
    m_view->SetServices(&m_services);
    EXPECT_TRUE(m_view->Create(m_frame));
    m_view->SetSize(wxRect(wxPoint(0, 0), client));
    m_frame->Show();
    EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kViewWait));
    m_view->SetSize(wxRect(wxPoint(0, 0), client));
    m_view->RecalcView();
    return m_view;
  }
  void DestroyFrame() {
    if (!m_frame) return;
    m_frame->Destroy();
    PumpUntil([&] {
      wxTheApp->ProcessIdle();
      return !wxTopLevelWindows.Find(m_frame);
    }, kViewWait);
    m_frame = nullptr;
    m_view = nullptr;
  }
  // An edit below a view 600 pixels high, with the focus.
  wxTextCtrl* FocusedEdit(const char* text) {
    auto* edit = new wxTextCtrl(m_frame, wxID_ANY, text, wxPoint(0, 620), wxSize(300, 30));
    m_frame->SetClientSize(1000, 660);
    edit->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }, kViewWait));
    return edit;
  }
  static std::string Section(const CWOstrelView* view) { return view->GetMonitorSec(); }
  // Stored sizes are read and written through the options, as the view
  // does: their profile is the one of the process's first use, which an
  // earlier test of the process may have named otherwise.
  static bool Has(const std::string& section, const char* key) {
    return COstrelOption::Get().Int(section, key, INT32_MIN) != INT32_MIN;
  }
  static int Stored(const std::string& section, const char* key) { return COstrelOption::Get().Int(section, key, -999); }
  // Sends a dropped bar to the view as the bar does.
  void DropBar(CQVSplitterBar* bar, int position) {
    CQVSplitterEvent event(bar, position);
    QVSendToParent(m_view, event);
  }
  NODE* AddRoot() {
    NODE ws(NODETYPE::WORKSPACE);
    ws.SetNodeName("Workspace");
    m_view->GetTreeCtrl()->AddWorkSpace(ws);
    NODE root(NODETYPE::COMPARISON_ROOT);
    root.SetNodeName("one : two");
    root.SetSideName(0, "one");
    root.SetSideName(1, "two");
    root.SetWorkSpaceEntry(0);
    return m_view->GetTreeCtrl()->AddComparison(root);
  }
  // A command run (or its state asked) as a menu of the program would.
  bool Run(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    return m_view->OnCmdMsg(command);
  }
  struct State {
    bool handled, enabled, checked;
    std::string text;
  };
  State Update(int id, wxMenu* menu = nullptr) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(menu);
    State s;
    s.handled = m_view->OnCmdMsg(update);
    s.enabled = update.GetSetEnabled() ? update.GetEnabled() : true;
    s.checked = update.GetSetChecked() && update.GetChecked();
    s.text = update.GetSetText() ? update.GetText().utf8_string() : std::string();
    return s;
  }
  std::string WriteScript(const char* name, const std::string& marker) {
    const fs::path p = fs::path(m_configDir) / name;
    std::ofstream(p) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << marker << "'\n";
    ::chmod(p.c_str(), 0755);
    return p.string();
  }
  static std::string Text(const CQVWndEdit* editor) {
    std::string out;
    return editor->GetText(out);
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The kinds build test items, each shown by an item page (none while
  // m_bMakePages is off), until the test ends.
  void UseTestPages(std::initializer_list<const SYNCID*> kinds) {
    for (const SYNCID* kind : kinds) {
      m_vSavedCtors.emplace_back(kind, SYNCID::GetCtors(*kind));
      tagCmpCtors ctors;
      ctors.m_fnFcd = [](COstrelAppFcd*, NODE* node, const SYNCID& k) -> COstrelBase* {
        auto* item = new mmntest::TestItem(k);
        item->m_pFakeNode = node;
        return item;
      };
      ctors.m_fnWnd = [this](COstrelBase* item) -> IOstrelItemWnd* {
        return m_bMakePages ? new ItemTabpg(item, m_view->GetTabCtrlMain()) : nullptr;
      };
      SYNCID::SetCtors(*kind, ctors);
    }
  }
  // A root of the view's tree held open on a workspace facade of its own.
  NODE* AddRootOfFcd(const char* name, int entry) {
    NODE tmpl(NODETYPE::COMPARISON_ROOT);
    tmpl.SetNodeName(name);
    tmpl.SetWorkSpaceEntry(entry);
    NODE* root = m_view->GetTreeCtrl()->AddComparison(tmpl);
    if (!root) return nullptr;
    m_vFcds.push_back(new mmntest::TestFcd);
    m_app->AcquireFcd(m_vFcds.back());
    m_vFcds.back()->SetRoot(root);
    HoldFcd(root, m_vFcds.back());
    return root;
  }
  void HoldFcd(NODE* node, mmntest::TestFcd* fcd) {
    node->AcquireFcd(fcd);
    m_vHeld.push_back(node);
  }
  // The nodes let go of the facades, which then go.
  void ReleaseFcds() {
    const int gone = mmntest::TestFcd::s_nDestroyed.load() + int(m_vFcds.size());
    for (NODE* n : m_vHeld) n->ReleaseFcd();
    for (mmntest::TestFcd* fcd : m_vFcds) m_app->ReleaseFcd(fcd);
    m_vHeld.clear();
    m_vFcds.clear();
    EXPECT_TRUE(IdleUntil([&] { return mmntest::TestFcd::s_nDestroyed.load() == gone; }));
  }
  // A root closes as the facade closes it: its facade is closing, the main
  // tabs let go of its pages.
  void CloseRoot(NODE* root) {
    static_cast<mmntest::TestFcd*>(root->GetFcd())->SetClosing(true);
    m_view->GetTabCtrlMain()->OnCloseCmpRoot(root);
  }

  TitledPage* NewTitledPage() {
    m_vTitled.push_back(std::make_unique<TitledPage>(m_view->GetTabCtrlMain()));
    return m_vTitled.back().get();
  }

  wxFrame* m_frame = nullptr;
  CWOstrelView* m_view = nullptr;
  std::vector<std::unique_ptr<TitledPage>> m_vTitled;
  ViewServices m_services;
  std::vector<std::pair<const SYNCID*, tagCmpCtors>> m_vSavedCtors;
  bool m_bMakePages = true;
  std::vector<mmntest::TestFcd*> m_vFcds;
  std::vector<NODE*> m_vHeld;
};

TEST_F(ViewTest, DefaultLayoutAndTheFacadesTreeAndTabsAreTheViews) {
  MakeView();
  // The tree's pane starts wider than the side pane.
  EXPECT_EQ(m_view->GetStartPaneCx(), 240);
  EXPECT_EQ(m_view->GetEndPaneCx(), 170);
  EXPECT_EQ(m_view->GetLowerPaneCy(), 140);
  EXPECT_TRUE(m_view->IsShowLowertab());
  EXPECT_EQ(m_view->GetTreeCtrl()->GetRect(), wxRect(4, 4, 240, 690));
  EXPECT_EQ(m_view->GetTabCtrlLower()->GetRect(), wxRect(248, 558, 572, 140));
  EXPECT_EQ(m_view->GetTabCtrlSide()->GetRect(), wxRect(824, 4, 170, 694));
  EXPECT_TRUE(m_view->GetTabCtrlLower()->IsShown());
  // The Application log is shown and has the focus.
  ASSERT_NE(m_services.m_pMsg, nullptr);
  EXPECT_EQ(m_services.m_pMsg->m_pShown, &LOGPANE_TYPE::APP);

  EXPECT_EQ(m_app->GetWnd(), static_cast<CWOstrel*>(m_view));
  EXPECT_EQ(m_app->GetWnd()->GetTreeWnd(), m_view->GetTreeCtrl()->GetSafeHwnd());
  EXPECT_EQ(m_app->GetDropTarget(m_view->GetSafeHwnd()), static_cast<IOstrelDropTarget*>(m_view));
  NODE* root = AddRoot();
  ASSERT_NE(m_app->GetTree(), nullptr);
  std::vector<NODE*> roots;
  m_app->GetTree()->GetCmpRoots(roots);
  EXPECT_EQ(roots, std::vector<NODE*>{root});
  // The tree's item menus list schedules through the program's scheduler.
  EXPECT_NE(dynamic_cast<COstrelTreeSchedules*>(m_view->GetTreeCtrl()->GetScheduleService()), nullptr);

  DestroyFrame();
  EXPECT_EQ(m_app->GetWnd(), nullptr);
  EXPECT_EQ(m_app->GetTree(), nullptr);
}

TEST_F(ViewTest, TheLowerPaneShowsOnlyWhenStoredAsOne) {
  struct Case {
    int stored;  // -999: nothing stored
    bool shown;
  } cases[] = {{-999, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    if (c.stored == -999) COstrelOption::Get().ClearOption(CWOstrelView::REG_SEC_WOSTREL, CWOstrelView::REG_PANE_LOWER_SHOW);
    else COstrelOption::Get().SaveInt(CWOstrelView::REG_SEC_WOSTREL, CWOstrelView::REG_PANE_LOWER_SHOW, c.stored);
    MakeView();
    EXPECT_EQ(m_view->IsShowLowertab(), c.shown) << c.stored;
    EXPECT_EQ(m_view->GetTabCtrlLower()->IsShown(), c.shown) << c.stored;
    EXPECT_EQ(m_view->GetLowerBar()->IsShown(), c.shown) << c.stored;
    // A hidden lower pane leaves the main tab the whole height.
    if (!c.shown) {
      EXPECT_EQ(m_view->GetTabCtrlMain()->GetRect().height, 694);
    }
    DestroyFrame();
  }
}

TEST_F(ViewTest, ShiftHeldAtStartForgetsTheStoredSizesAndShowsTheLowerPane) {
  MakeView();
  const std::string section = Section(m_view);
  DestroyFrame();
  COstrelOption::Get().SaveInt(section, CWOstrelView::REG_PANE_START_CX, 300);
  COstrelOption::Get().SaveInt(section, CWOstrelView::REG_PANE_END_CX, 250);
  COstrelOption::Get().SaveInt(section, CWOstrelView::REG_PANE_LOWER_CY, 200);
  COstrelOption::Get().SaveInt(CWOstrelView::REG_SEC_WOSTREL, CWOstrelView::REG_PANE_LOWER_SHOW, 0);
  CWOstrelView::SetShiftDownForTests(1);
  MakeView();
  EXPECT_EQ(m_view->GetStartPaneCx(), 240);
  EXPECT_EQ(m_view->GetEndPaneCx(), 170);
  EXPECT_EQ(m_view->GetLowerPaneCy(), 140);
  EXPECT_TRUE(m_view->IsShowLowertab());
  for (const char* key : {CWOstrelView::REG_PANE_START_CX, CWOstrelView::REG_PANE_END_CX, CWOstrelView::REG_PANE_LOWER_CY})
    EXPECT_FALSE(Has(section, key)) << key;
  // The switch itself was not read, so it stays as it was.
  EXPECT_EQ(Stored(CWOstrelView::REG_SEC_WOSTREL, CWOstrelView::REG_PANE_LOWER_SHOW), 0);
}

TEST_F(ViewTest, PaneSizesAreStoredAt96DpiAndScaledOnReading) {
  CQVDpiInfo::SetToolkitScaleProvider([](const wxWindow*) { return 1.0; });
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 144; });
  MakeView(wxSize(1400, 900));
  const std::string section = Section(m_view);
  EXPECT_EQ(m_view->GetStartPaneCx(), 360);
  EXPECT_EQ(m_view->GetLowerPaneCy(), 210);
  // p = 6 at 144 DPI: the start bar lies at 6 + 360; dropped at 6 + 255, the
  // pane is 170 at 96 DPI.
  EXPECT_EQ(m_view->GetStartBar()->GetPosition().x, 366);
  DropBar(m_view->GetStartBar(), 261);
  EXPECT_EQ(m_view->GetStartPaneCx(), 255);
  EXPECT_EQ(Stored(section, CWOstrelView::REG_PANE_START_CX), 170);
  DropBar(m_view->GetStartBar(), 306);
  EXPECT_EQ(m_view->GetStartPaneCx(), 300);
  EXPECT_EQ(Stored(section, CWOstrelView::REG_PANE_START_CX), 200);
  const int endX = m_view->GetEndBar()->GetPosition().x;
  DropBar(m_view->GetEndBar(), endX - 30);
  EXPECT_EQ(m_view->GetEndPaneCx(), 255 + 30);
  EXPECT_EQ(Stored(section, CWOstrelView::REG_PANE_END_CX), 190);
  const int lowerY = m_view->GetLowerBar()->GetPosition().y;
  DropBar(m_view->GetLowerBar(), lowerY + 15);
  EXPECT_EQ(m_view->GetLowerPaneCy(), 195);
  EXPECT_EQ(Stored(section, CWOstrelView::REG_PANE_LOWER_CY), 130);
  DestroyFrame();

  // Back at 96 DPI the stored sizes are the pixels.
  CQVDpiInfo::SetDpiProvider([](const wxWindow*) { return 96; });
  MakeView(wxSize(1400, 900));
  EXPECT_EQ(m_view->GetStartPaneCx(), 200);
  EXPECT_EQ(m_view->GetEndPaneCx(), 190);
  EXPECT_EQ(m_view->GetLowerPaneCy(), 130);
}

TEST_F(ViewTest, ANegativeStoredSizeFallsBackToItsDefaultAndIsForgotten) {
  MakeView();
  const std::string section = Section(m_view);
  DestroyFrame();
  COstrelOption::Get().SaveInt(section, CWOstrelView::REG_PANE_END_CX, -40);
  COstrelOption::Get().SaveInt(section, CWOstrelView::REG_PANE_START_CX, 220);
  MakeView();
  EXPECT_EQ(m_view->GetEndPaneCx(), 170);
  EXPECT_FALSE(Has(section, CWOstrelView::REG_PANE_END_CX));
  EXPECT_EQ(m_view->GetStartPaneCx(), 220);
  EXPECT_TRUE(Has(section, CWOstrelView::REG_PANE_START_CX));
}

TEST_F(ViewTest, AWindowTooShortForTheLowerPaneDropsItsStoredHeight) {
  MakeView();
  const std::string section = Section(m_view);
  COstrelOption::Get().SaveInt(section, CWOstrelView::REG_PANE_LOWER_CY, 140);
  // The main tab keeps 120 pixels; the lower pane gives way first.
  m_view->SetSize(1000, 260);
  m_view->RecalcView();
  EXPECT_EQ(m_view->GetLowerPaneCy(), 260 - 6 - 120 - 4);
  EXPECT_TRUE(Has(section, CWOstrelView::REG_PANE_LOWER_CY));
  m_view->SetSize(1000, 110);
  m_view->RecalcView();
  EXPECT_EQ(m_view->GetLowerPaneCy(), 0);
  EXPECT_FALSE(Has(section, CWOstrelView::REG_PANE_LOWER_CY));
}

// GTK lays out every pane as the frame shows: the panes are placed before,
// at the view's size, but only the frame shown keeps a lower pane's height.
TEST_F(ViewTest, ThePanesArePlacedBeforeTheFrameShowsWithoutChangingTheStoredHeight) {
  MakeView();
  const std::string section = Section(m_view);
  DestroyFrame();
  COstrelOption::Get().SaveInt(section, CWOstrelView::REG_PANE_LOWER_CY, 140);
  m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(60, 60), wxDefaultSize);
  m_frame->SetClientSize(1000, 700);
  m_view = new CWOstrelView();
  m_view->SetServices(&m_services);
  ASSERT_TRUE(m_view->Create(m_frame));
  ASSERT_FALSE(m_frame->IsShown());
  EXPECT_EQ(m_view->GetTreeCtrl()->GetRect(), wxRect(4, 4, 240, 690));
  EXPECT_EQ(m_view->GetTabCtrlLower()->GetRect(), wxRect(248, 558, 572, 140));
  EXPECT_EQ(m_view->GetTabCtrlSide()->GetRect(), wxRect(824, 4, 170, 694));
  // A first tiny client area squeezes the panes for the while only.
  m_view->SetSize(1000, 110);
  m_view->RecalcView();
  EXPECT_EQ(m_view->GetLowerPaneCy(), 140);
  EXPECT_EQ(Stored(section, CWOstrelView::REG_PANE_LOWER_CY), 140);
  m_view->SetSize(1000, 700);
  m_frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kViewWait));
  m_view->RecalcView();
  EXPECT_EQ(m_view->GetTabCtrlLower()->GetRect(), wxRect(248, 558, 572, 140));
  EXPECT_EQ(Stored(section, CWOstrelView::REG_PANE_LOWER_CY), 140);
}

TEST_F(ViewTest, TheLowerPaneCommandsStoreTheSwitch) {
  MakeView();
  wxMenu menu;  // a menu of the program
  State s = Update(CWOstrelView::ID_TOGGLE_LOWER, &menu);
  EXPECT_EQ(s.text, "&Hide\tAlt+0");
  EXPECT_TRUE(Run(CWOstrelView::ID_TOGGLE_LOWER));
  EXPECT_FALSE(m_view->IsShowLowertab());
  EXPECT_FALSE(m_view->GetTabCtrlLower()->IsShown());
  EXPECT_EQ(Stored(CWOstrelView::REG_SEC_WOSTREL, CWOstrelView::REG_PANE_LOWER_SHOW), 0);
  EXPECT_EQ(Update(CWOstrelView::ID_TOGGLE_LOWER, &menu).text, "&Show\tAlt+0");
  // Outside a program menu the state is a check mark.
  EXPECT_FALSE(Update(CWOstrelView::ID_TOGGLE_LOWER).checked);
  EXPECT_FALSE(Update(CWOstrelView::ID_HIDE_LOWER).enabled);
  // Choosing a log kind brings the pane back.
  EXPECT_TRUE(Run(CWOstrelView::ID_MSG_TASK));
  EXPECT_TRUE(m_view->IsShowLowertab());
  EXPECT_EQ(m_services.m_pMsg->m_pShown, &LOGPANE_TYPE::TASK);
  EXPECT_EQ(Stored(CWOstrelView::REG_SEC_WOSTREL, CWOstrelView::REG_PANE_LOWER_SHOW), 1);
  EXPECT_TRUE(Update(CWOstrelView::ID_TOGGLE_LOWER).checked);
  EXPECT_TRUE(Run(CWOstrelView::ID_HIDE_LOWER));
  EXPECT_FALSE(m_view->IsShowLowertab());
}

TEST_F(ViewTest, TheCaptionFollowsTheSchedulerTheTabAndTheTree) {
  MakeView();
  std::string caption;
  std::string appName;
  m_view->GetTitle(appName);
  EXPECT_FALSE(appName.empty());
  NODE* root = AddRoot();
  m_view->GetTreeCtrl()->SelectItem(CTreeCtrlOstrel::ItemOf(root));
  std::string rootTitle;
  root->GetCmpRootTitle(rootTitle);
  // The root's title comes from its data sources; without them the caption
  // falls back to the application's name.
  EXPECT_EQ(m_view->GetTitle(caption), rootTitle.empty() ? appName : rootTitle);

  std::string info = "2 schedules running";
  m_view->SetSchedulerTitleInfo([&](std::string& out) { out = info; });
  EXPECT_EQ(m_view->GetTitle(caption), "(Active) - 2 schedules running");

  TitledPage* page = NewTitledPage();
  page->m_pNode = root;
  page->m_strName = "orders";
  page->m_strTitle = "Compare";
  ASSERT_GE(m_view->GetTabCtrlMain()->InsertTab(page, tagViewType(VIEWID::DETAIL, false), false, -1, root), 0);
  EXPECT_EQ(m_view->GetTitle(caption), "(Active) - orders - Compare");
  info.clear();
  EXPECT_EQ(m_view->GetTitle(caption), "orders - Compare");
}

// A page with a tip of its own.
class TippedPage : public TitledPage {
 public:
  using TitledPage::TitledPage;
  const std::string& GetToolTip(std::string& text) const override { return text = m_strTip; }
  std::string m_strTip;
};

TEST_F(ViewTest, AMainTabShowsItsPagesTipWhileTheMouseIsOverIt) {
  MakeView();
  CTabCtrlOstrelMain* tabs = m_view->GetTabCtrlMain();
  TitledPage* named = NewTitledPage();
  named->m_strName = "orders";
  auto* tipped = new TippedPage(tabs);
  m_vTitled.emplace_back(tipped);
  tipped->m_strTip = "orders : order_lines\nlast compared today";
  auto* silent = new TippedPage(tabs);
  m_vTitled.emplace_back(silent);
  for (IOstrelTabpg* page : std::initializer_list<IOstrelTabpg*>{named, tipped, silent})
    ASSERT_GE(tabs->InsertTab(page, tagViewType(VIEWID::DETAIL, false), false, -1, nullptr), 0);
  tabs->Show();
  tabs->Update();
  auto hover = [&](const wxPoint& at) {
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(at);
    move.SetEventObject(tabs);
    tabs->GetEventHandler()->ProcessEvent(move);
    return tabs->GetToolTipText().utf8_string();
  };
  auto middle = [&](int32_t tab) {
    const wxRect rect = tabs->GetItemRect(tab);
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
  };
  // By default a page's tip is its name; an empty tip shows none; outside
  // the tabs nothing shows.
  struct Case {
    wxPoint at;
    std::string tip;
  } cases[] = {{middle(0), "orders"},
               {middle(1), tipped->m_strTip},
               {middle(2), ""},
               {middle(1), tipped->m_strTip},
               {wxPoint(tabs->GetClientSize().x / 2, tabs->GetClientSize().y - 5), ""}};
  for (const Case& c : cases) EXPECT_EQ(hover(c.at), c.tip) << c.at.x << "," << c.at.y;
  EXPECT_EQ(m_view->GetTabMainToolTip(middle(1)), tipped->m_strTip);
}

TEST_F(ViewTest, EditCommandsGoToTheFocusedEdit) {
  MakeView(wxSize(1000, 600));
  wxTextCtrl* edit = FocusedEdit("hello world");
  ASSERT_EQ(wxWindow::FindFocus(), edit);
  using namespace qvedit;
  edit->SetSelection(0, 0);
  EXPECT_FALSE(Update(ID_EDIT_COPY).enabled);
  EXPECT_FALSE(Update(ID_EDIT_CUT).enabled);
  EXPECT_TRUE(Update(ID_EDIT_SELECT_ALL).enabled);
  EXPECT_TRUE(Run(ID_EDIT_SELECT_ALL));
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 11);
  edit->SetSelection(0, 6);
  EXPECT_TRUE(Update(ID_EDIT_CUT).enabled);
  wxMenu menu;
  EXPECT_EQ(Update(ID_EDIT_CLEAR, &menu).text, "&Delete\tDel");
  EXPECT_TRUE(Run(ID_EDIT_CLEAR));
  EXPECT_EQ(edit->GetValue().utf8_string(), "world");
  EXPECT_TRUE(Update(ID_EDIT_CLEAR_ALL).enabled);
  EXPECT_TRUE(Run(ID_EDIT_CLEAR_ALL));
  EXPECT_TRUE(edit->IsEmpty());
  EXPECT_FALSE(Update(ID_EDIT_CLEAR_ALL).enabled);

  // A read-only edit may be copied from, not changed.
  edit->ChangeValue("fixed");
  edit->SetEditable(false);
  edit->SetSelection(0, 5);
  EXPECT_TRUE(Update(ID_EDIT_COPY).enabled);
  EXPECT_FALSE(Update(ID_EDIT_CUT).enabled);
  EXPECT_FALSE(Update(ID_EDIT_PASTE).enabled);
  EXPECT_TRUE(Run(ID_EDIT_CLEAR));
  EXPECT_EQ(edit->GetValue().utf8_string(), "fixed");

  // Without an edit in focus the commands are off.
  m_view->GetTreeCtrl()->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == m_view->GetTreeCtrl(); }, kViewWait));
  EXPECT_FALSE(Update(ID_EDIT_COPY).enabled);
  EXPECT_FALSE(Update(ID_EDIT_SELECT_ALL).enabled);
}

TEST_F(ViewTest, EditCommandsGoToTheFocusedEditor) {
  MakeView(wxSize(1000, 500));
  auto* editor = new CQVWndEdit();
  ASSERT_TRUE(editor->Create("editor", 0, wxRect(0, 510, 400, 100), m_frame, 5000));
  m_frame->SetClientSize(1000, 620);
  editor->SetText("select 1");
  editor->EmptyUndoBuffer();
  editor->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == editor; }, kViewWait));
  using namespace qvedit;
  EXPECT_FALSE(Update(ID_EDIT_UNDO).enabled);
  editor->SetSel(0, 6);
  EXPECT_TRUE(Update(ID_EDIT_COPY).enabled);
  EXPECT_TRUE(Run(ID_EDIT_CLEAR));
  EXPECT_EQ(Text(editor), " 1");
  EXPECT_TRUE(Update(ID_EDIT_UNDO).enabled);
  EXPECT_TRUE(Run(ID_EDIT_UNDO));
  EXPECT_EQ(Text(editor), "select 1");
  EXPECT_TRUE(Update(ID_EDIT_REDO).enabled);
  EXPECT_TRUE(Run(ID_EDIT_REDO));
  EXPECT_EQ(Text(editor), " 1");
  // Select All is for standard edits only.
  EXPECT_FALSE(Update(ID_EDIT_SELECT_ALL).enabled);
}

// With the frame itself focused, an edit command's state is not asked of
// the frame: the main frame hands such questions back to the view, which
// would ask the frame again without end.
TEST_F(ViewTest, AnEditCommandAskedWhileTheFrameHasTheFocusIsNotHandedBackToTheFrame) {
  using qvedit::ID_EDIT_COPY;
  MakeView(wxSize(1000, 500));
  int depth = 0, deepest = 0;
  auto toView = [&](wxUpdateUIEvent& event) {
    deepest = std::max(deepest, ++depth);
    if (depth < 4) {
      wxUpdateUIEvent update(event.GetId());
      if (m_view->OnCmdMsg(update) && update.GetSetEnabled()) event.Enable(update.GetEnabled());
    }
    --depth;
  };
  m_frame->Bind(wxEVT_UPDATE_UI, toView, ID_EDIT_COPY);
  m_frame->SetFocus();
  PumpUntil([&] { return wxWindow::FindFocus() == m_frame; }, kViewWait);
  if (wxWindow::FindFocus() == m_frame) {
    EXPECT_FALSE(Update(ID_EDIT_COPY).enabled);
    EXPECT_EQ(deepest, 0) << "the frame was asked again";
  }
  m_frame->Unbind(wxEVT_UPDATE_UI, toView, ID_EDIT_COPY);
}

TEST_F(ViewTest, ANodeDroppedOnTheEmptyMainAreaIsExplored) {
  MakeView();
  NODE* root = AddRoot();
  DragData data;
  ASSERT_TRUE(data.Set(nullptr, root));
  const wxRect main = m_view->GetTabCtrlMain()->GetRect();
  ASSERT_FALSE(m_view->GetTabCtrlMain()->IsShown());
  EXPECT_EQ(m_view->OnDragEnter(data, main.x - 2, main.y + 10), 0u);
  EXPECT_EQ(m_view->OnDragOver(main.x + 10, main.y + 10), 1u);
  EXPECT_EQ(m_view->OnDrop(false), 7);
  EXPECT_EQ(m_services.m_vExplored, std::vector<NODE*>{root});
  // With a tab open the main tab control takes drops itself.
  m_view->GetTabCtrlMain()->Show();
  EXPECT_EQ(m_view->OnDragEnter(data, main.x + 10, main.y + 10), 0u);
  EXPECT_EQ(m_view->OnDrop(false), 0);
  EXPECT_EQ(m_services.m_vExplored.size(), 1u);
  // Data without a node is not for the view.
  EXPECT_FALSE(m_view->IsApplicableDropData(DragData()));
}

TEST_F(ViewTest, WithoutServicesOfItsOwnTheViewExploresThroughTheTree) {
  // The comparison roots' detail view: an item page on the main tabs.
  UseTestPages({&SYNCID::CMPDBMSROOT_FCD});
  MakeView();
  m_view->SetServices(nullptr);
  NODE* root = AddRoot();
  NODE second(NODETYPE::COMPARISON_ROOT);
  second.SetNodeName("three : four");
  second.SetWorkSpaceEntry(1);
  NODE* other = m_view->GetTreeCtrl()->AddComparison(second);
  ASSERT_NE(other, nullptr);
  NODE* ws = m_view->GetTreeCtrl()->GetNode(m_view->GetTreeCtrl()->GetRootItem());
  ASSERT_NE(ws, nullptr);
  m_view->GetTreeCtrl()->SelectItem(CTreeCtrlOstrel::ItemOf(ws));
  CTabCtrlOstrelMain* tabs = m_view->GetTabCtrlMain();
  ASSERT_EQ(tabs->GetItemCount(), 0u);

  // A node dropped on the empty main area: selected, and shown in the
  // explorer tab, which is made for it.
  DragData data;
  ASSERT_TRUE(data.Set(nullptr, root));
  const wxRect main = tabs->GetRect();
  EXPECT_EQ(m_view->OnDragEnter(data, main.x + 10, main.y + 10), 1u);
  EXPECT_EQ(m_view->OnDrop(false), 0);
  EXPECT_EQ(m_view->GetTreeCtrl()->GetNode(), root);
  ASSERT_EQ(tabs->GetItemCount(), 1u);
  EXPECT_TRUE(tabs->IsBrowser(0));
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_TRUE(tabs->IsShown());
  auto* page = dynamic_cast<ItemTabpg*>(tabs->GetTabpg(0));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsBrowser());
  EXPECT_EQ(page->GetNode(), root);
  EXPECT_TRUE(page->GetWnd()->IsShown());

  // The next root of the kind: the same page follows, the history grows.
  EXPECT_EQ(m_view->Explore(other), 0);
  EXPECT_EQ(m_view->GetTreeCtrl()->GetNode(), other);
  EXPECT_EQ(tabs->GetTabpg(0), page);
  EXPECT_EQ(page->GetNode(), other);
  std::vector<tagNodeHistoryItem> history;
  EXPECT_EQ(tabs->HistoryGetItems(history), 2u);
  EXPECT_EQ(m_app->GetOpenCount(), 1u);

  // A node the tree does not hold cannot be explored.
  NODE stray(NODETYPE::COMPARISON_ROOT);
  EXPECT_EQ(m_view->Explore(&stray), -1);
  EXPECT_EQ(m_view->GetTreeCtrl()->GetNode(), other);

  // Closing the explorer tab gives the page back to the facade.
  tabs->DeleteAllItems();
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
  EXPECT_TRUE(IdleUntil([] { return mmntest::TestItem::s_nDestroyed.load() == 1; }));
}

// A root closes: the explorer tab lets go of its pages. A page of a kind
// that cannot be browsed leaves the tab with its root; the explorer page
// that shows the root's node is swapped for a new explorer page showing
// nothing, which then serves the next node; a page of another root stays.
TEST_F(ViewTest, AClosingRootTakesItsPagesOutOfTheExplorerTab) {
  UseTestPages({&SYNCID::CMPDBMSROOT_FCD, &SYNCID::CMPTABLELS_FCD});
  ASSERT_TRUE(SYNCID::CMPDBMSROOT_FCD.IsBrowseAllowed());
  ASSERT_FALSE(SYNCID::CMPTABLELS_FCD.IsBrowseAllowed());
  MakeView();
  m_view->SetServices(nullptr);
  CTreeCtrlOstrel* tree = m_view->GetTreeCtrl();
  NODE ws(NODETYPE::WORKSPACE);
  ws.SetNodeName("Workspace");
  ASSERT_NE(tree->AddWorkSpace(ws), nullptr);
  NODE* a = AddRootOfFcd("a : a", 0);
  NODE* b = AddRootOfFcd("b : b", 1);
  NODE* c = AddRootOfFcd("c : c", 2);
  ASSERT_TRUE(a && b && c);
  NODE tablesTmpl(NODETYPE::RESULTSET);
  tablesTmpl.SetNodeName("Tables");
  tablesTmpl.SetRsType(0, RSTYPE::TABLELS);
  tablesTmpl.SetRsType(1, RSTYPE::TABLELS);
  NODE* tables = tree->GetNode(tree->InsertItem(CTreeCtrlOstrel::ItemOf(a), wxTreeItemId(), tablesTmpl));
  ASSERT_NE(tables, nullptr);
  HoldFcd(tables, m_vFcds[0]);
  tree->Expand(CTreeCtrlOstrel::ItemOf(a));
  ASSERT_EQ(tables->GetSyncID(VIEWID::DETAIL).GetID(), SYNCID::CMPTABLELS_FCD.GetID());
  CTabCtrlOstrelMain* tabs = m_view->GetTabCtrlMain();
  std::vector<IOstrelTabpg*> pages;

  // The explorer goes to a, to a's table list (its own page, kept in the
  // tab) and to b (the root's page again).
  ASSERT_EQ(m_view->Explore(a), 0);
  auto* browser = dynamic_cast<ItemTabpg*>(tabs->GetTabpg(0));
  ASSERT_NE(browser, nullptr);
  ASSERT_EQ(m_view->Explore(tables), 0);
  auto* list = dynamic_cast<ItemTabpg*>(tabs->GetTabpg(0));
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsBrowser());
  ASSERT_EQ(m_view->Explore(b), 0);
  EXPECT_EQ(tabs->GetTabpg(0), static_cast<IOstrelTabpg*>(browser));
  EXPECT_EQ(tabs->GetTabpages(0, pages), 2u);
  EXPECT_EQ(m_app->GetOpenCount(), 2u);
  const int destroyed = mmntest::TestItem::s_nDestroyed.load();

  // a closes while b is shown: a's list goes, b's page stays as it is.
  CloseRoot(a);
  ASSERT_EQ(tabs->GetItemCount(), 1u);
  EXPECT_EQ(tabs->GetTabpages(0, pages), 1u);
  EXPECT_EQ(tabs->GetTabpg(0), static_cast<IOstrelTabpg*>(browser));
  EXPECT_TRUE(browser->IsBrowser());
  EXPECT_EQ(browser->GetNode(), b);
  EXPECT_EQ(m_app->GetOpenCount(), 1u);
  EXPECT_TRUE(IdleUntil([&] { return mmntest::TestItem::s_nDestroyed.load() == destroyed + 1; }));

  // b closes while shown: its explorer page is swapped for one showing
  // nothing, and the old one goes with its item.
  CloseRoot(b);
  ASSERT_EQ(tabs->GetItemCount(), 1u);
  EXPECT_TRUE(tabs->IsBrowser(0));
  EXPECT_EQ(tabs->GetTabpages(0, pages), 1u);
  auto* blank = dynamic_cast<ItemTabpg*>(tabs->GetTabpg(0));
  ASSERT_NE(blank, nullptr);
  EXPECT_NE(blank, browser);
  EXPECT_TRUE(blank->IsBrowser());
  EXPECT_EQ(blank->GetNode(), nullptr);
  EXPECT_TRUE(blank->GetWnd()->IsShown());
  EXPECT_FALSE(browser->IsBrowser());
  EXPECT_EQ(m_app->FindWnd(SYNCID::CMPDBMSROOT_FCD, nullptr, true), static_cast<IOstrelItemWnd*>(blank));
  EXPECT_EQ(m_app->GetOpenCount(), 1u);
  EXPECT_TRUE(IdleUntil([&] { return mmntest::TestItem::s_nDestroyed.load() == destroyed + 2; }));

  // The new page serves the next root.
  ASSERT_EQ(m_view->Explore(c), 0);
  EXPECT_EQ(tabs->GetTabpg(0), static_cast<IOstrelTabpg*>(blank));
  EXPECT_EQ(blank->GetNode(), c);
  EXPECT_EQ(m_app->GetOpenCount(), 1u);

  tabs->DeleteAllItems();
  EXPECT_TRUE(IdleUntil([&] { return mmntest::TestItem::s_nDestroyed.load() == destroyed + 3; }));
  ReleaseFcds();
}

// Without a new explorer page the closing root's page stays where it was,
// an explorer page still, and nothing of it is closed.
TEST_F(ViewTest, AnExplorerPageWithoutAReplacementStaysAsItWas) {
  UseTestPages({&SYNCID::CMPDBMSROOT_FCD});
  MakeView();
  m_view->SetServices(nullptr);
  NODE ws(NODETYPE::WORKSPACE);
  ws.SetNodeName("Workspace");
  ASSERT_NE(m_view->GetTreeCtrl()->AddWorkSpace(ws), nullptr);
  NODE* a = AddRootOfFcd("a : a", 0);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(m_view->Explore(a), 0);
  CTabCtrlOstrelMain* tabs = m_view->GetTabCtrlMain();
  IOstrelTabpg* page = tabs->GetTabpg(0);
  ASSERT_NE(page, nullptr);
  const int destroyed = mmntest::TestItem::s_nDestroyed.load();
  m_bMakePages = false;
  {
    tlytest::HubCapture hub;
    CloseRoot(a);
    EXPECT_TRUE(hub->HasMsg("CMPDBMS")) << hub->Dump();
  }
  ASSERT_EQ(tabs->GetItemCount(), 1u);
  EXPECT_EQ(tabs->GetTabpg(0), page);
  EXPECT_TRUE(page->IsBrowser());
  EXPECT_EQ(page->GetNode(), a);
  EXPECT_EQ(m_app->FindWnd(SYNCID::CMPDBMSROOT_FCD, nullptr, true), dynamic_cast<IOstrelItemWnd*>(page));
  EXPECT_EQ(m_app->GetOpenCount(), 1u);
  // Only the item made for the new page went, with it.
  m_app->CloseProcProcessAllWait();
  while (m_app->GetUICloseCount()) m_app->OnIdle(0);
  EXPECT_EQ(mmntest::TestItem::s_nDestroyed.load(), destroyed + 1);
  tabs->DeleteAllItems();
  EXPECT_TRUE(IdleUntil([&] { return mmntest::TestItem::s_nDestroyed.load() == destroyed + 2; }));
}

// The explorer tab as the facade sees it: made for the first page, each
// page of another kind attached and shown, a page it holds shown again and
// given the node, the history kept once per node.
TEST_F(ViewTest, TheExplorerTabShowsThePageTheFacadeAttaches) {
  MakeView();
  CTabCtrlOstrelMain* main = m_view->GetTabCtrlMain();
  CTabCtrlOstrelMainTabs tabs(*main);
  NODE a(NODETYPE::RESULTSET), b(NODETYPE::RESULTSET);
  auto* first = new ExplorerPage(main);
  auto* second = new ExplorerPage(main);
  auto* item = new tabtest::Page(main);
  bool attached = true;
  main->InsertTab(item, tagViewType(VIEWID::DETAIL, false), false, -1, nullptr);

  // No explorer tab yet: inserted where asked.
  EXPECT_EQ(tabs.AttachExplorer(first, &a, 0, attached), 0);
  EXPECT_FALSE(attached);
  EXPECT_TRUE(main->IsBrowser(0));
  EXPECT_EQ(first->m_pNode, &a);
  EXPECT_EQ(main->GetItemCount(), 2u);

  EXPECT_EQ(tabs.AttachExplorer(second, &b, -1, attached), 0);
  EXPECT_FALSE(attached);
  EXPECT_EQ(main->GetTabpg(0), static_cast<IOstrelTabpg*>(second));
  std::vector<IOstrelTabpg*> pages;
  EXPECT_EQ(main->GetTabpages(0, pages), 2u);

  // Back to the first: shown again, no second copy of it.
  EXPECT_EQ(tabs.AttachExplorer(first, &b, -1, attached), 0);
  EXPECT_TRUE(attached);
  EXPECT_EQ(main->GetTabpg(0), static_cast<IOstrelTabpg*>(first));
  EXPECT_EQ(first->m_pNode, &b);
  EXPECT_EQ(main->GetTabpages(0, pages), 2u);
  EXPECT_EQ(tabs.AttachExplorer(first, &b, -1, attached), 0);
  EXPECT_TRUE(attached);
  std::vector<tagNodeHistoryItem> history;
  EXPECT_EQ(main->HistoryGetItems(history), 2u) << "a, then b once";

  // Only a tab page can be shown.
  mmntest::TestWnd plain(nullptr);
  EXPECT_EQ(tabs.AttachExplorer(&plain, &a, -1, attached), -1);
}

TEST_F(ViewTest, TheFacadeAnswersTheViewsLowerTabMessagePaneAndApplicationLog) {
  EXPECT_EQ(m_app->GetTabCtrlLower(), nullptr);
  EXPECT_EQ(m_app->GetWndMsg(), nullptr);
  EXPECT_EQ(m_app->GetWndLogApp(), nullptr);

  m_services.m_bLogWindow = true;
  MakeView();
  EXPECT_EQ(m_app->GetTabCtrlLower(), m_view->GetTabCtrlLower());
  ASSERT_NE(m_services.m_pMsg, nullptr);
  EXPECT_EQ(m_app->GetWndMsg(), m_services.m_pMsg);
  EXPECT_EQ(m_app->GetWndMsg(), m_view->GetTabCtrlLower()->GetWndMsg());
  EXPECT_EQ(m_app->GetWndLogApp(), static_cast<MsgWithLog*>(m_services.m_pMsg)->m_pLog);
  DestroyFrame();
  EXPECT_EQ(m_app->GetTabCtrlLower(), nullptr);
  EXPECT_EQ(m_app->GetWndMsg(), nullptr);
  EXPECT_EQ(m_app->GetWndLogApp(), nullptr);

  // A host that shows the Application log itself is its window.
  m_services.m_bLogWindow = false;
  MakeView();
  EXPECT_EQ(m_app->GetWndLogApp(), m_services.m_pMsg->GetWnd());
  // A host without the other logs answers none; its Application log is the
  // null log, which takes what is written and keeps nothing.
  EXPECT_EQ(m_app->GetWndLogScheduling(), nullptr);
  EXPECT_EQ(m_app->GetWndLogToolWindows(), nullptr);
  EXPECT_EQ(&m_app->GetAppLog(), &CQVNullLog::GetInstance());
  // The facade's commands show the logs through the view.
  const struct {
    void (COstrelAppFcd::*view)();
    const LOGPANE_TYPE* shown;
  } cases[] = {{&COstrelAppFcd::ViewMsgScheduling, &LOGPANE_TYPE::Scheduling},
               {&COstrelAppFcd::ViewMsgTask, &LOGPANE_TYPE::TASK},
               {&COstrelAppFcd::ViewMsgToolWindows, &LOGPANE_TYPE::ToolWindows},
               {&COstrelAppFcd::ViewMsgApp, &LOGPANE_TYPE::APP}};
  for (const auto& c : cases) {
    (m_app->*c.view)();
    EXPECT_EQ(m_services.m_pMsg->m_pShown, c.shown) << c.shown->GetCD();
  }
  DestroyFrame();
  // Without a view nothing is shown and nothing breaks.
  m_app->ViewMsgScheduling();
  EXPECT_EQ(&m_app->GetAppLog(), &CQVNullLog::GetInstance());
}

TEST_F(ViewTest, TheLastMessageIsShownOnlyForTheViewsOwnWindow) {
  MakeView();
  EXPECT_EQ(plt::SendMessage(m_view->GetSafeHwnd(), CWOstrelView::WM_PROCESS_LAST_MESSAGE,
                             uintptr_t(m_view->GetTreeCtrl()->GetSafeHwnd()), 0),
            -1);
  EXPECT_EQ(plt::SendMessage(m_view->GetSafeHwnd(), CWOstrelView::WM_PROCESS_LAST_MESSAGE,
                             uintptr_t(m_view->GetSafeHwnd()), 0),
            0);
}

TEST_F(ViewTest, CloseQueryAsksTheCurrentPageFirstThenTheOthersInOrder) {
  MakeView();
  EXPECT_EQ(m_view->CloseQuery(), 0);
  CTabCtrlOstrelMain* tabs = m_view->GetTabCtrlMain();
  std::vector<tabtest::Page*> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(new tabtest::Page(tabs));
    ASSERT_GE(tabs->InsertTab(pages.back(), tagViewType(VIEWID::DETAIL, false), false, -1, nullptr), 0);
  }
  tabs->SelectTab(1);
  EXPECT_EQ(m_view->CloseQuery(), 0);
  for (auto* p : pages) EXPECT_EQ(p->m_nCloseQueries, 1);
  // The first refusal wins; a page that asks is shown first.
  pages[2]->m_nCloseQuery = 5;
  pages[0]->m_nCloseQuery = 4;
  EXPECT_EQ(m_view->CloseQuery(), 4);
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_EQ(pages[2]->m_nCloseQueries, 1);
  pages[1]->m_nCloseQuery = 9;
  tabs->SelectTab(1);
  EXPECT_EQ(m_view->CloseQuery(), 9);
  EXPECT_EQ(pages[0]->m_nCloseQueries, 2);
}

TEST_F(ViewTest, TheDiffAppStartsOnlyAnExecutableFileByItsPath) {
  MakeView();
  mmntest::BoxRecorder boxes;
  const std::string marker = m_configDir + "/diff.out";
  const std::string script = WriteScript("diff tool.sh", marker);
  const std::string plain = m_configDir + "/readme.txt";
  std::ofstream(plain) << "not a program\n";
  wxMenu menu;

  // Nothing set: the command is off and says how to set it up.
  State s = Update(CWOstrelView::ID_DIFF_APP, &menu);
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.text, "Diff App (use Options to set up)\tCtrl+Shift+E");

  const std::string refused[] = {plain, m_configDir, m_configDir + "/missing", "sh -c 'touch " + marker + "'"};
  for (const std::string& setting : refused) {
    COstrelOption::Get().SaveOption(OPTIONGROUP::DiffApp0, OPTIONGROUP_DiffApp::PATH, setting);
    boxes.m_vBoxes.clear();
    EXPECT_TRUE(Run(CWOstrelView::ID_DIFF_APP));
    ASSERT_EQ(boxes.m_vBoxes.size(), 1u) << setting;
    EXPECT_EQ(boxes.m_vBoxes[0].rfind("Diff App: ", 0), 0u) << boxes.m_vBoxes[0];
  }
  EXPECT_FALSE(fs::exists(marker));

  COstrelOption::Get().SaveOption(OPTIONGROUP::DiffApp0, OPTIONGROUP_DiffApp::PATH, script);
  s = Update(CWOstrelView::ID_DIFF_APP, &menu);
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.text.rfind("&", 0), 0u);
  boxes.m_vBoxes.clear();
  EXPECT_TRUE(Run(CWOstrelView::ID_DIFF_APP));
  EXPECT_TRUE(boxes.m_vBoxes.empty());
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(marker) && !ReadAll(marker).empty(); }, kViewWait));
  EXPECT_EQ(ReadAll(marker), "0|");
}

TEST_F(ViewTest, ACreatedFileOpensWithTheChosenProgramAsItsOneArgument) {
  MakeView();
  mmntest::BoxRecorder boxes;
  const std::string marker = m_configDir + "/open.out";
  const std::string program = WriteScript("viewer.sh", marker);
  // A name a shell would split or run.
  const std::string file = m_configDir + "/rows; rm -rf $HOME 'x' \"y\".csv";
  std::ofstream(file) << "a,b\n";
  const std::string gone = m_configDir + "/gone.csv";
  m_app->AddToRecentCreatedFiles(gone);
  m_app->AddToRecentCreatedFiles(file);
  std::vector<std::string> files;
  m_app->GetRecentCreatedFiles(files);
  ASSERT_EQ(files.size(), 2u);
  ASSERT_EQ(files[0], file);
  std::vector<std::string> asked;
  SetProgramChooser([&](const std::string& f) {
    asked.push_back(f);
    return program;
  });
  EXPECT_TRUE(Update(CWOstrelView::ID_RECENT_FILE_WITH_FIRST + 1).enabled);
  EXPECT_FALSE(Update(CWOstrelView::ID_RECENT_FILE_WITH_FIRST + 2).enabled);
  EXPECT_TRUE(Run(CWOstrelView::ID_RECENT_FILE_WITH_FIRST));
  EXPECT_EQ(asked, std::vector<std::string>{file});
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(marker) && !ReadAll(marker).empty(); }, kViewWait));
  EXPECT_EQ(ReadAll(marker), "1|" + file);

  // A file that is gone leaves the list with a warning.
  EXPECT_TRUE(Run(CWOstrelView::ID_RECENT_FILE_FIRST + 1));
  ASSERT_EQ(boxes.m_vBoxes.size(), 1u);
  EXPECT_EQ(boxes.m_vBoxes[0], "Open Recent Created File: File no longer exists " + gone);
  files.clear();
  m_app->GetRecentCreatedFiles(files);
  EXPECT_EQ(files, std::vector<std::string>{file});

  // The popup lists the files, the first with its chord.
  wxMenu popup;
  popup.Append(CWOstrelView::ID_RECENT_FILE_FIRST, "Recent Created File 0");
  m_view->BuildRecentFilesMenu(&popup);
  ASSERT_EQ(popup.GetMenuItemCount(), 1u);
  EXPECT_EQ(popup.FindItemByPosition(0)->GetItemLabel().utf8_string(), "&1 " + file + "\tCtrl+K, Ctrl+F");
  m_app->RemoveFromRecentCreatedFiles(file);
  m_view->BuildRecentFilesMenu(&popup);
  EXPECT_EQ(popup.FindItemByPosition(0)->GetItemLabel().utf8_string(), "&1 Created File");
  EXPECT_FALSE(popup.FindItemByPosition(0)->IsEnabled());
}

TEST_F(ViewTest, CutPasteAndUndoRunOnTheFocusedEditAndEditor) {
  MakeView(wxSize(1000, 500));
  auto* edit = new wxTextCtrl(m_frame, wxID_ANY, "hello world", wxPoint(0, 510), wxSize(300, 30));
  auto* editor = new CQVWndEdit();
  ASSERT_TRUE(editor->Create("editor", 0, wxRect(310, 510, 400, 100), m_frame, 5000));
  m_frame->SetClientSize(1000, 620);
  using namespace qvedit;
  // Nothing on the display's clipboard: nothing to paste.
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  edit->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }, kViewWait));
  EXPECT_FALSE(Update(ID_EDIT_PASTE).enabled);
  // The toolkit's one-line edit keeps no undo steps: Undo follows it.
  EXPECT_EQ(Update(ID_EDIT_UNDO).enabled, edit->CanUndo());
  edit->SetSelection(0, 6);
  EXPECT_TRUE(Run(ID_EDIT_CUT));
  EXPECT_EQ(edit->GetValue().utf8_string(), "world");
  ASSERT_TRUE(PumpUntil([&] { return Update(ID_EDIT_PASTE).enabled; }, kViewWait));
  edit->SetInsertionPointEnd();
  EXPECT_TRUE(Run(ID_EDIT_PASTE));
  EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "worldhello "; }, kViewWait)) << edit->GetValue();

  editor->SetText("select 1");
  editor->EmptyUndoBuffer();
  editor->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == editor; }, kViewWait));
  editor->SetSel(0, 7);
  EXPECT_TRUE(Update(ID_EDIT_CUT).enabled);
  EXPECT_TRUE(Run(ID_EDIT_CUT));
  EXPECT_EQ(Text(editor), "1");
  EXPECT_TRUE(PumpUntil([&] { return Update(ID_EDIT_PASTE).enabled; }, kViewWait));
  editor->SetSel(1, 1);
  EXPECT_TRUE(Run(ID_EDIT_PASTE));
  EXPECT_TRUE(PumpUntil([&] { return Text(editor) == "1select "; }, kViewWait)) << Text(editor);
  EXPECT_TRUE(Update(ID_EDIT_UNDO).enabled);
  EXPECT_TRUE(Run(ID_EDIT_UNDO));
  EXPECT_EQ(Text(editor), "1");
  EXPECT_TRUE(Run(ID_EDIT_UNDO));
  EXPECT_EQ(Text(editor), "select 1");
  // A read-only editor takes nothing in.
  editor->SetReadOnly(true);
  EXPECT_FALSE(Update(ID_EDIT_PASTE).enabled);
}

TEST_F(ViewTest, TheCaptionOfANodeBelowARootNamesTheRootFirst) {
  MakeView();
  NODE ws(NODETYPE::WORKSPACE);
  ws.SetNodeName("Workspace");
  CTreeCtrlOstrel* tree = m_view->GetTreeCtrl();
  ASSERT_NE(tree->AddWorkSpace(ws), nullptr);
  int32_t entries[2];
  for (int side : {0, 1}) {
    tagDataSourceEntry e;
    e.m_strName = side ? "south" : "north";
    entries[side] = int32_t(COstrelDsSetup::Get().AddEntry(e));
  }
  NODE tmpl(NODETYPE::COMPARISON_ROOT);
  tmpl.SetNodeName("north : south");
  for (int side : {0, 1}) tmpl.SetDsEntry(side, entries[side]);
  NODE* root = tree->AddComparison(tmpl);
  ASSERT_NE(root, nullptr);
  NODE folder(NODETYPE::COMPARISON_FOLDER);
  folder.SetNodeName("orders");
  const wxTreeItemId item = tree->InsertItem(CTreeCtrlOstrel::ItemOf(root), wxTreeItemId(), folder);
  ASSERT_TRUE(item.IsOk());
  NODE inner(NODETYPE::COMPARISON_FOLDER);
  inner.SetNodeName("lines");
  const wxTreeItemId deeper = tree->InsertItem(item, wxTreeItemId(), inner);
  ASSERT_TRUE(deeper.IsOk());
  struct Case {
    wxTreeItemId item;
    const char* caption;
  } cases[] = {{CTreeCtrlOstrel::ItemOf(root), "north / south"},
               {item, "north / south - orders"},
               {deeper, "north / south - lines"},
               {tree->GetRootItem(), "Workspace"}};
  std::string caption;
  for (const Case& c : cases) {
    tree->SelectItem(c.item);
    EXPECT_EQ(m_view->GetTitle(caption), c.caption);
  }
}

// The update-only fallbacks on the item that opens their submenu: the
// submenu is greyed, Copy As and Open With retitled; the Properties popup
// opens whatever its first item says.
TEST_F(ViewTest, ThePopupsOfUpdateOnlyCommandsAreGreyedAndRetitled) {
  MakeView();
  wxMenu menu;
  auto popup = [&](const char* text, std::initializer_list<int> ids, wxItemKind kind = wxITEM_NORMAL) {
    auto* sub = new wxMenu;
    for (int id : ids) sub->Append(id, "item " + std::to_string(id), wxString(), kind);
    return menu.AppendSubMenu(sub, text);
  };
  wxMenuItem* copyAs = popup("Copy as", {CWOstrelView::ID_COPY_AS_TEXT, CWOstrelView::ID_COPY_AS_SQL_DELETE});
  wxMenuItem* openWith = popup("Open", {CWOstrelView::ID_OPEN_ITEM});
  wxMenuItem* pending = popup("Pending", {CWOstrelView::ID_CLEAR_PENDING_ALL});
  wxMenuItem* properties =
      popup("Properties", {CWOstrelView::ID_PROPERTIES_MAIN, CWOstrelView::ID_PROPERTIES_ROWS}, wxITEM_RADIO);
  // Not the first of its submenu: no popup item of its own.
  wxMenuItem* other = popup("Other", {CWOstrelView::ID_SAVE_ROWS_AS, CWOstrelView::ID_COPY_AS_SQL_UPDATE});
  properties->Enable(false);
  menu.UpdateUI(m_view->GetEventHandler());
  struct Case {
    wxMenuItem* entry;
    const char* label;
    bool enabled;
  } cases[] = {{copyAs, "Copy &As", false},
               {openWith, "&Open With", false},
               {pending, "Pending", false},
               {properties, "Properties", true},
               {other, "Other", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.entry->GetItemLabel().utf8_string(), c.label);
    EXPECT_EQ(c.entry->IsEnabled(), c.enabled) << c.label;
  }
  for (int id : {CWOstrelView::ID_COPY_AS_TEXT, CWOstrelView::ID_COPY_AS_SQL_DELETE, CWOstrelView::ID_OPEN_ITEM,
                 CWOstrelView::ID_CLEAR_PENDING_ALL, CWOstrelView::ID_SAVE_ROWS_AS})
    EXPECT_FALSE(menu.IsEnabled(id)) << id;
  EXPECT_TRUE(menu.IsEnabled(CWOstrelView::ID_PROPERTIES_MAIN));
  EXPECT_EQ(menu.GetLabel(CWOstrelView::ID_COPY_AS_SQL_DELETE), "SQL &Delete Statements");
  EXPECT_EQ(menu.GetLabel(CWOstrelView::ID_SAVE_ROWS_AS), "Save Ro&ws As...");
}

// Insert and Delete reach a focused edit at once, before any accelerator;
// with Ctrl or Shift they are left to the accelerators. Escape ends a drag
// of the window with the focus.
TEST_F(ViewTest, InsertDeleteAndEscapeAreTakenBeforeTheAccelerators) {
  MakeView(wxSize(1000, 600));
  wxTextCtrl* edit = FocusedEdit("abcd");
  ASSERT_EQ(wxWindow::FindFocus(), edit);
  edit->SetInsertionPoint(0);
  auto key = [&](int code, bool ctrl = false, bool shift = false) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.SetControlDown(ctrl);
    down.SetShiftDown(shift);
    return m_view->PreTranslateMessage(down);
  };
  struct Case {
    const char* what;
    int code;
    bool ctrl, shift, taken;
    const char* text;
  } cases[] = {{"Delete", WXK_DELETE, false, false, true, "bcd"},
               {"Ctrl+Delete", WXK_DELETE, true, false, false, "bcd"},
               {"Shift+Delete", WXK_DELETE, false, true, false, "bcd"},
               {"Insert", WXK_INSERT, false, false, true, "bcd"},
               {"Escape", WXK_ESCAPE, false, false, false, "bcd"}};
  for (const Case& c : cases) {
    EXPECT_EQ(key(c.code, c.ctrl, c.shift), c.taken) << c.what;
    EXPECT_EQ(edit->GetValue().utf8_string(), c.text) << c.what;
  }
  NODE* root = AddRoot();
  CTreeCtrlOstrel* tree = m_view->GetTreeCtrl();
  tree->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == tree; }, kViewWait));
  EXPECT_FALSE(key(WXK_DELETE));
  EXPECT_FALSE(key(WXK_ESCAPE));
  ASSERT_TRUE(tree->OnBeginDrag(CTreeCtrlOstrel::ItemOf(root), false));
  EXPECT_TRUE(key(WXK_ESCAPE));
  EXPECT_FALSE(tree->IsDragActive());
  EXPECT_FALSE(tree->HasCapture());
}

// An explorer page that does not let the tree move on.
class StayingPage : public tabtest::Page {
 public:
  using tabtest::Page::Page;
  bool AllowTreeViewSelectionChange(NODE*) override {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Save the rows first", "Explorer", 0, "AllowTreeViewSelectionChange",
                                 -1);
    return false;
  }
};

// The explorer page refuses a new tree selection: the selection stays, the
// page's reason is shown, and the window that had the focus gets it back.
TEST_F(ViewTest, ARefusedTreeSelectionStaysShowsWhyAndGivesTheFocusBack) {
  MakeView(wxSize(1000, 600));
  mmntest::BoxRecorder boxes;
  NODE* a = AddRoot();
  NODE second(NODETYPE::COMPARISON_ROOT);
  second.SetNodeName("three : four");
  second.SetWorkSpaceEntry(1);
  CTreeCtrlOstrel* tree = m_view->GetTreeCtrl();
  NODE* b = tree->AddComparison(second);
  ASSERT_NE(b, nullptr);
  tree->SelectItem(CTreeCtrlOstrel::ItemOf(a));
  CTabCtrlOstrelMain* tabs = m_view->GetTabCtrlMain();
  auto* page = new StayingPage(tabs);
  page->m_bBrowser = true;
  page->m_pNode = a;
  page->m_pKind = &a->GetSyncID(VIEWID::DETAIL);
  ASSERT_GE(tabs->InsertTab(page, tagViewType(VIEWID::DETAIL, true), true, -1, a), 0);
  wxTextCtrl* edit = FocusedEdit("");
  ASSERT_EQ(wxWindow::FindFocus(), edit);
  tree->SelectItem(CTreeCtrlOstrel::ItemOf(b));
  EXPECT_EQ(tree->GetNode(), a);
  EXPECT_EQ(boxes.m_vBoxes, std::vector<std::string>{"Explorer: Save the rows first"});
  // As the message box would, the focus went elsewhere meanwhile.
  tree->SetFocus();
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }, kViewWait));
}

TEST_F(ViewTest, TheLowerTabCommandsMarkTheShownTabAndTheResultsetSQLShowsThePane) {
  m_services.m_bSql = true;
  MakeView();
  CTabCtrlOstrelLower* lower = m_view->GetTabCtrlLower();
  ASSERT_NE(lower->GetWndSQL(), nullptr);
  auto marks = [&](int id) {
    const State s = Update(id);
    return std::pair<bool, bool>(s.enabled, s.checked);
  };
  using P = std::pair<bool, bool>;
  // No column settings pane: its command is off.
  EXPECT_EQ(marks(CWOstrelView::ID_LOWER_MSG), P(true, true));
  EXPECT_EQ(marks(CWOstrelView::ID_LOWER_SETTINGS), P(false, false));
  EXPECT_EQ(marks(CWOstrelView::ID_LOWER_SQL), P(true, false));
  EXPECT_TRUE(Run(CWOstrelView::ID_LOWER_SQL));
  EXPECT_EQ(lower->GetTabpg(), static_cast<IOstrelTabpg*>(lower->GetWndSQL()));
  EXPECT_EQ(marks(CWOstrelView::ID_LOWER_MSG), P(true, false));
  EXPECT_EQ(marks(CWOstrelView::ID_LOWER_SQL), P(true, true));
  // The SQL of a result set: shown with the pane, marked once it shows.
  EXPECT_TRUE(Run(CWOstrelView::ID_LOWER_MSG));
  EXPECT_FALSE(Update(CWOstrelView::ID_SQL_RESULTSET).checked);
  EXPECT_TRUE(Run(CWOstrelView::ID_HIDE_LOWER));
  m_view->ViewResultsetSQL();
  EXPECT_TRUE(m_view->IsShowLowertab());
  EXPECT_EQ(lower->GetTabpg(), static_cast<IOstrelTabpg*>(lower->GetWndSQL()));
  EXPECT_TRUE(Update(CWOstrelView::ID_SQL_RESULTSET).checked);
}

TEST_F(ViewTest, ShowNullSwitchesTheOptionAndTellsTheShownPage) {
  MakeView();
  CTabCtrlOstrelMain* tabs = m_view->GetTabCtrlMain();
  auto* page = new tabtest::Page(tabs);
  ASSERT_GE(tabs->InsertTab(page, tagViewType(VIEWID::DETAIL, false), false, -1, nullptr), 0);
  tabs->Show();
  ASSERT_TRUE(PumpUntil([&] { return page->IsShownOnScreen(); }, kViewWait));
  const bool was = COstrelOption::Get().IsShowNull();
  for (bool now : {!was, was}) {
    EXPECT_TRUE(Run(CWOstrelView::ID_SHOW_NULL));
    EXPECT_EQ(COstrelOption::Get().IsShowNull(), now);
    EXPECT_EQ(Update(CWOstrelView::ID_SHOW_NULL).checked, now);
  }
  EXPECT_EQ(page->m_vCmds, (std::vector<int>{CWOstrelView::ID_SHOW_NULL_REFRESH, CWOstrelView::ID_SHOW_NULL_REFRESH}));
}

// A new embedded database file: made, with its success kept for the next
// report; a name the driver cannot take, an existing file or a missing
// folder is refused with its own reason.
TEST_F(ViewTest, CreatingADatabaseFileReportsEachRefusalWithItsOwnReason) {
  MakeView();
  mmntest::BoxRecorder boxes;
  const std::string file = m_configDir + "/new \xC3\xA9 'x'.db";
  {
    tlytest::HubCapture hub;
    EXPECT_EQ(m_view->CreateDatabaseFile(file), 0) << hub->Dump();
    EXPECT_TRUE(hub->HasMsg("Embedded database '" + file + "' successfully created")) << hub->Dump();
  }
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(boxes.m_vBoxes.empty());
  struct Case {
    std::string file;
    const char* reason;
  } cases[] = {{file, "is an existing file"},
               {m_configDir + "/missing/x.db", "No such file"},
               {m_configDir + "/a.db;Database=/tmp/other.db", "contains a character the driver cannot take"},
               {m_configDir + "/{x}.db", "contains a character the driver cannot take"}};
  for (const Case& c : cases) {
    tlytest::HubCapture hub;
    EXPECT_EQ(m_view->CreateDatabaseFile(c.file), -1) << c.file;
    EXPECT_TRUE(hub->HasMsg(c.reason)) << hub->Dump();
    // Only the creation's own reason: no other cause is made up over it.
    EXPECT_FALSE(hub->HasMsg("exists already")) << hub->Dump();
    EXPECT_FALSE(hub->HasMsg("successfully created")) << hub->Dump();
    if (c.file != file) {
      EXPECT_FALSE(fs::exists(c.file)) << c.file;
    }
  }
  EXPECT_FALSE(fs::exists(m_configDir + "/a.db"));
}

}  // namespace
