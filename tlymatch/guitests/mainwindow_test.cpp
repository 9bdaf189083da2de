// The whole main window as the program starts it, in a fresh home and
// profile of the test's own: a user registers two SQLite files as data
// sources and adds their comparison through the dialogs, closes the program
// and finds the comparison again at the next start; a schedule due every
// minute on the open comparison fires when its time comes while the window
// runs, and its run is recorded.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/dialogs/qvdialogfind.h"
#include "qvcomu/helpers/qvmsgboxui.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/controls/qveditsearch.h"
#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/editor/qvwndedit.h"
#include "tlymcobu/view/wndostrelcmpschobjfcd.h"
#include "testsupport/doubles/schedclock.h"
#include "testsupport/dsfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/silentserver.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "tlymatch/batchrun.h"
#include "tlymatch/windowsession.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/grid/propertygridcmpschedules.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/dsitem.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogaddcmproot.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/mainframe/mainframeparts.h"
#include "tlymmn/msgpane/wndostrelmsg.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/scheduler/schedstatus.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/tabs/wndostreldual.h"
#include "tlymmn/tabs/wndostrelitemdyn.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/tabs/dialogostrelitemschedule.h"
#include "tlymmn/tabs/tabhost.h"
#include "tlymmn/tabs/wndostreltabpg.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/workspaceui.h"
#include "tlymrdo/base/runstatus.h"

namespace {

constexpr int kStepWait = 120000;
constexpr const char* kProfile = "window";

// Runs a step on a dialog of type T once it shows: a modal dialog shows
// inside the command that opened it, so the step runs from a timer of the
// dialog's own event loop.
template <class T>
class WhenShown : public wxTimer {
 public:
  explicit WhenShown(std::function<void(T&)> step) : m_step(std::move(step)) { Start(20); }
  void Notify() override {
    if (m_bRan) return;
    for (wxWindow* w : wxTopLevelWindows) {
      T* dlg = dynamic_cast<T*>(w);
      if (!dlg || !dlg->IsShown()) continue;
      m_bRan = true;
      Stop();
      m_step(*dlg);
      return;
    }
  }
  bool Ran() const { return m_bRan; }

 private:
  std::function<void(T&)> m_step;
  bool m_bRan = false;
};

// Presses a button as a click does: its event goes from the button up to
// its dialog.
bool Click(wxWindow* parent, const std::function<bool(wxButton&)>& which) {
  for (wxWindow* child : parent->GetChildren()) {
    auto* button = dynamic_cast<wxButton*>(child);
    if (!button || !which(*button)) continue;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
    return true;
  }
  return false;
}
bool ClickLabel(wxWindow* parent, const char* label) {
  return Click(parent, [&](wxButton& b) { return b.GetLabel() == label; });
}
bool ClickId(wxWindow* parent, int id) {
  return Click(parent, [&](wxButton& b) { return b.GetId() == id; });
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ODBCINI"})
      if (const char* v = getenv(name)) m_oldEnv[name] = v;
    ::setenv("HOME", m_home.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", m_home.File("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", m_home.File("data").c_str(), 1);
    // The driver manager finds the user's data sources through the password
    // database, not HOME: name the file. It keeps the first name it was given
    // for the process, so every test writes the one file, under names of its
    // own.
    ::setenv("ODBCINI", OdbcIni().c_str(), 1);
    plt::SetAppProfileName(kProfile);
    // The program's terminal log: what the hub is told goes there, and only
    // what would still be shown reaches a box.
    m_hub = std::make_unique<tlytest::HubCapture>();
    // A box nobody answers would hold the run: each is kept and answered
    // with its default.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return qvmb::IDOK;
    });
  }
  void TearDown() override {
    if (m_session && m_session->GetFrame()) ExitProgram();
    EndProgram();
    plt::SetMessageBoxHandler(nullptr);
    m_hub.reset();
    plt::SetAppProfileName("Tallymatch");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ODBCINI"}) {
      if (m_oldEnv.count(name)) ::setenv(name, m_oldEnv[name].c_str(), 1);
      else ::unsetenv(name);
    }
  }

  static const std::string& OdbcIni() {
    static const tlytest::TempDir dir;
    static const std::string file = dir.File("odbc.ini");
    return file;
  }
  // Three SQLite files with a table or two, known to ODBC as three of the
  // user's data sources (m_dsn); comparisons take two of them.
  void MakeSides() {
    static int run = 0;
    ++run;
    for (int side = 0; side < kSides; ++side) m_dsn[side] = "TlyWin" + std::to_string(run) + char('A' + side);
    std::ofstream ini(OdbcIni());
    for (int side = 0; side < kSides; ++side) {
      m_sideFile[side] = m_home.File(std::string("side") + char('a' + side) + ".db");
      tlytest::OdbcConn db;
      ASSERT_TRUE(db.Connect("Driver=SQLite3;Database=" + m_sideFile[side]));
      ASSERT_TRUE(db.Exec("create table customer (id integer primary key, name varchar(20))"));
      ASSERT_TRUE(db.Exec(side == 0 ? "insert into customer values (1, 'Ann'), (2, 'Bob')"
                                    : "insert into customer values (1, 'Ann'), (3, 'Cy')"));
      if (side == 0) {
        ASSERT_TRUE(db.Exec("create table invoice (id integer primary key, total numeric(10,2))"));
      }
      ini << "[" << m_dsn[side] << "]\nDriver=SQLite3\nDatabase=" << m_sideFile[side] << "\n\n";
    }
  }

  // Starts the program's window as its interactive start does, and waits
  // until it has opened the workspace ("Ready").
  void StartProgram() {
    m_hub->Clear();
    // A new start reads the profile afresh; the process's data sources keep
    // what they read at an earlier one.
    COstrelDsSetup::Get().Reload();
    m_session = std::make_unique<tlyapp::CWindowSession>();
    ASSERT_TRUE(m_session->Open());
    m_session->ConnectRepository();
    ASSERT_TRUE(Pump([&] { return m_hub->Has("Ready"); })) << m_hub->Dump();
    ASSERT_TRUE(COstrelComFcd::Get()->IsConnectedToRepository()) << m_hub->Dump();
    ASSERT_NE(Tree(), nullptr);
  }
  // The program's exit after its window went: the application's objects go
  // in the program's order, so that the next start begins afresh.
  void EndProgram() {
    if (!m_session) return;
    m_session->Close();
    m_session.reset();
    COstrelAppFcd::DestroyInstance();
    COstrelComFcd::DestroyInstance();
  }
  // The user closes the window (its close box); the program ends when the
  // application's close procedure has destroyed it.
  void CloseProgram() {
    ASSERT_NE(Frame(), nullptr);
    Frame()->Close();
    ASSERT_TRUE(Pump([&] { return !m_session->GetFrame(); })) << "the window stayed";
    EndProgram();
  }
  // A comparison of the two sides added through the window, seen opened
  // with its folders, and the program ended: what a later start finds.
  void MakeAComparisonAndExit() {
    StartWithAComparison();
    if (HasFatalFailure()) return;
    std::vector<NODE*> roots = Roots();
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_FALSE(OpenedChildren(roots[0]).empty());
    ExitProgram();
    EndProgram();
  }
  // The File menu's Exit: also while schedules would keep the window in
  // the tray.
  void ExitProgram() {
    Frame()->OnExitApp();
    EXPECT_TRUE(Pump([&] { return !m_session->GetFrame(); })) << "the window stayed";
  }

  // Pumps the window's events and the application's idle work until the
  // condition holds; false after a generous time.
  static bool Pump(const std::function<bool()>& done, int ms = kStepWait) {
    return PumpUntil(
        [&] {
          // The program's idle pass: the facade's close queue, and the
          // windows destroyed since.
          if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnIdle(0);
          wxTheApp->ProcessIdle();
          if (s_watch) s_watch();
          return done();
        },
        ms);
  }
  // The program started and a comparison of the first two sides added.
  void StartAndAdd() {
    StartProgram();
    if (HasFatalFailure()) return;
    AddComparison();
  }
  // The same with the file sides.
  void StartWithAComparison() {
    MakeSides();
    if (HasFatalFailure()) return;
    StartAndAdd();
  }

  // Looks at the program after every step of every pump while set: a state
  // that may come and go while a step waits for something else is seen.
  inline static std::function<void()> s_watch;
  CMainFrame* Frame() const { return m_session ? m_session->GetFrame() : nullptr; }
  static IOstrelTree* Tree() { return COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTree() : nullptr; }
  static std::vector<NODE*> Roots() {
    std::vector<NODE*> roots;
    if (IOstrelTree* tree = Tree()) tree->GetCmpRoots(roots);
    return roots;
  }
  // The names below the root once it has opened.
  static std::vector<std::string> OpenedChildren(NODE* root) {
    std::vector<NODE*> children;
    const bool opened = Pump([&] {
      if (root->IsCmpRootOpening() || root->GetActiveType().IsActive()) return false;
      children.clear();
      Tree()->GetChildren(root, children);
      return !children.empty();
    });
    std::vector<std::string> names;
    if (!opened) return names;
    for (NODE* child : children) names.push_back(child->GetName());
    return names;
  }
  // The one root's Tables folder once the root has opened; null when none.
  static NODE* OpenedTables() {
    std::vector<NODE*> roots = Roots();
    if (roots.size() != 1 || OpenedChildren(roots[0]).empty()) return nullptr;
    std::vector<NODE*> folders;
    Tree()->GetChildren(roots[0], folders);
    for (NODE* f : folders)
      if (f->GetName() == "Tables") return f;
    return nullptr;
  }
  // The workspace tree control, and what the user sees below a folder in
  // it: each item's text with its node.
  static CTreeCtrlOstrel* TreeCtrl() {
    auto* ws = dynamic_cast<CTreeCtrlOstrelWs*>(Tree());
    return ws ? &ws->GetCtrl() : nullptr;
  }
  static std::map<std::string, NODE*> ItemsBelow(NODE* folder) {
    std::map<std::string, NODE*> items;
    CTreeCtrlOstrel* ctrl = TreeCtrl();
    const wxTreeItemId item = CTreeCtrlOstrel::ItemOf(folder);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = ctrl->GetFirstChild(item, cookie); c.IsOk(); c = ctrl->GetNextChild(item, cookie))
      items[ctrl->GetItemText(c).utf8_string()] = ctrl->GetNode(c);
    return items;
  }
  // The data-source entry of the profile by its name; -1 when none.
  static int32_t EntryNamed(const std::string& name) {
    std::vector<DsItem> items;
    COstrelDsSetup::Get().GetDataSources(items);
    for (const DsItem& item : items)
      if (item.GetText() == name) return item.GetNumber();
    return -1;
  }
  std::string RepositoryConn() const {
    return "Driver=SQLite3;Database=" + m_home.File("data") + "/tallymatch/" +
           COstrelDsSetup::GetEmbeddedDBFileName(kProfile);
  }

  // In the new-comparison dialog: "New..." registers the DSN under the
  // name; OK tests the connection first and closes once it connected.
  void RegisterDataSource(CDialogAddCmpRoot& add, const std::string& dsn, const std::string& name) {
    WhenShown<CDialogOstrelDsSetup> setup([&](CDialogOstrelDsSetup& dlg) {
      CDialogOstrelDsSetupDetail& d = dlg.GetDetailDialog();
      const int index = d.GetDsnList()->FindItem(dsn.c_str());
      EXPECT_GE(index, 0) << dsn;
      if (index >= 0) d.GetDsnList()->SetCurSelAndNotify(index);
      d.GetNameEdit()->SetValue(wxString::FromUTF8(name));
      if (!m_login.empty()) {
        d.GetLoginEdit()->SetValue(wxString::FromUTF8(m_login));
        d.GetPasswordEdit()->SetValue(wxString::FromUTF8(m_password));
      }
      EXPECT_TRUE(ClickId(&dlg, wxID_OK));
      // The test connects on a worker; a dialog still open afterwards is
      // canceled, so that no modal loop is left running.
      if (!Pump([&] { return !dlg.IsShown(); }, 60000)) {
        ADD_FAILURE() << "the data source " << name << " was not stored: " << ::testing::PrintToString(m_boxes);
        d.StopTest();
        Pump([&] { return !d.IsTestRunning(); }, 60000);
        dlg.EndModal(wxID_CANCEL);
      }
    });
    ASSERT_TRUE(ClickLabel(&add, "New..."));
    EXPECT_TRUE(setup.Ran());
  }
  // Chooses the named data source for a side, as picking it in the side's
  // list does.
  static void ChooseSide(CDialogAddCmpRoot& add, int side, int32_t entry) {
    CComboBoxExDs* combo = add.GetCombo(side);
    const int index = combo->GetIndex(entry);
    ASSERT_GE(index, 0) << entry;
    combo->SetCurSel(index);
    wxCommandEvent pick(wxEVT_COMBOBOX, combo->GetId());
    pick.SetEventObject(combo);
    combo->HandleWindowEvent(pick);
  }

  // A key as the keyboard gives it to the window that has the focus: the
  // frame sees it first.
  void PressKey(int code, bool ctrl, bool shift, bool alt = false) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = code;
    key.SetControlDown(ctrl);
    key.SetShiftDown(shift);
    key.SetAltDown(alt);
    wxWindow* focus = wxWindow::FindFocus();
    key.SetEventObject(focus ? focus : Frame());
    Frame()->GetEventHandler()->ProcessEvent(key);
  }

  // File > New DBMS Comparison (Ctrl+Shift+N): the sides' data sources
  // registered from the dialog where they are not yet ("Sales", "Sales
  // copy", ...), one chosen for each side, OK.
  void AddComparison(int first = 0, int second = 1) {
    bool chose = false;
    WhenShown<CDialogAddCmpRoot> add([&](CDialogAddCmpRoot& dlg) {
      for (int side : {first, second})
        if (EntryNamed(kSideNames[side]) < 0) RegisterDataSource(dlg, m_dsn[side], kSideNames[side]);
      const int32_t one = EntryNamed(kSideNames[first]), other = EntryNamed(kSideNames[second]);
      if (one >= 0 && other >= 0) {
        ChooseSide(dlg, 0, one);
        ChooseSide(dlg, 1, other);
        chose = Pump([&] { return dlg.GetRunningCount() == 0 && dlg.CanOK(); }, 60000);
      }
      if (chose) ClickId(&dlg, wxID_OK);
      if (dlg.IsModal()) ClickId(&dlg, wxID_CANCEL);
    });
    PressKey('N', true, true);
    ASSERT_TRUE(add.Ran());
    ASSERT_TRUE(chose) << ::testing::PrintToString(m_boxes);
  }

  // The customers of the added comparison opened from the tree: the data
  // view retrieves the pair's rows on idle and shows them side by side.
  // The same on the file sides, from the program's start; null when a step
  // failed.
  CWndOstrelCmpDBObj* OpenTheFilesCustomers(bool inTab) {
    MakeSides();
    if (HasFatalFailure()) return nullptr;
    StartAndAdd();
    if (HasFatalFailure()) return nullptr;
    return OpenTheCustomersAndSeeTheirRows(inTab);
  }
  // With inTab the table opens as a double click opens it, in a tab of its
  // own; otherwise in the explorer page, as a selection opens it.
  CWndOstrelCmpDBObj* OpenTheCustomersAndSeeTheirRows(bool inTab = false) {
    NODE* tables = OpenedTables();
    EXPECT_NE(tables, nullptr) << m_hub->Dump();
    if (!tables || !TreeCtrl()) return nullptr;
    TreeCtrl()->Expand(CTreeCtrlOstrel::ItemOf(tables));
    // The table as the user sees it below Tables: its name, after the
    // sides' schemas where a side has them ("public /.customer").
    NODE* customer = nullptr;
    const bool listed = Pump([&] {
      for (const auto& [text, node] : ItemsBelow(tables))
        if (text == "customer" || text.ends_with(".customer")) customer = node;
      return customer != nullptr;
    }, 30000);
    EXPECT_TRUE(listed) << m_hub->Dump();
    if (!listed) return nullptr;
    m_hub->Clear();
    if (inTab)
      EXPECT_GE(COstrelAppFcd::Get()->OpenNode(customer, COstrelAppFcd::OPEN_SELECT, -1), 0) << m_hub->Dump();
    else
      EXPECT_GE(COstrelAppFcd::Get()->Explore(customer), 0) << m_hub->Dump();
    EXPECT_FALSE(m_hub->Has("Unknown syncid")) << m_hub->Dump();
    CWndOstrelCmpDBObj* view = nullptr;
    CWndOstrelCmpSchObjFcd* top = nullptr;
    const bool shown = Pump([&] {
      auto* host = dynamic_cast<IOstrelTabHost*>(COstrelAppFcd::Get()->GetWnd());
      CTabCtrlOstrelMain* tabs = host ? host->GetTabCtrlMain() : nullptr;
      view = tabs ? CWndOstrelCmpSchObjFcd::GetDataView(tabs->GetTabpg()) : nullptr;
      top = tabs ? dynamic_cast<CWndOstrelCmpSchObjFcd*>(tabs->GetTabpg()) : nullptr;
      return view != nullptr;
    }, 30000);
    EXPECT_TRUE(shown) << m_hub->Dump();
    if (!shown) return nullptr;
    // The table's own window, on its data page.
    EXPECT_NE(top, nullptr);
    if (top) EXPECT_EQ(top->GetCurTabpg(), view);
    // Ann on both sides, Bob only on the first, Cy only on the second.
    EXPECT_TRUE(Pump([&] {
      return view->GetList(0) && view->GetList(0)->GetItemCount() == 3 && view->GetList(1)->GetItemCount() == 3;
    }, 30000)) << m_hub->Dump() << " node " << (view->GetCmpBase()->GetNode() != nullptr) << " na "
                  << view->GetCmpBase()->IsSetNA() << " retrieved " << view->IsRetrieved() << " idle "
                  << view->GetIdleRetrieves() << " shown " << view->IsShownOnScreen() << " rs "
                  << view->HasResultSetOn(0) << view->HasResultSetOn(1) << " items " << view->GetCmpBase()->GetItemCount()
                  << " empty '" << view->GetEmptyViewText() << "' fcd " << (view->GetCmpBase()->GetFcd() != nullptr);
    EXPECT_TRUE(view->IsShownOnScreen());
    for (int s : {0, 1}) EXPECT_EQ(view->GetList(s)->GetSubItemCount(), 2) << "id and name on side " << s;
    EXPECT_EQ(view->GetEmptyViewText(), "");
    return view;
  }

  // The listed table added under My Comparisons (Add To Tree, as the
  // table's menu does) and selected: the explorer tab takes the stored node
  // over. The stored node's data view once it has compared; null when a
  // step failed.
  CWndOstrelCmpDBObj* OpenTheListedTableStored(NODE* listed, NODE*& stored) {
    stored = nullptr;
    std::vector<NODE*> folders;
    Tree()->GetChildren(Roots().front(), folders);
    NODE* mine = nullptr;
    for (NODE* f : folders)
      if (f->GetName() == "My Comparisons") mine = f;
    EXPECT_NE(mine, nullptr);
    if (!mine) return nullptr;
    TreeCtrl()->SelectItem(CTreeCtrlOstrel::ItemOf(mine));
    EXPECT_EQ(TreeCtrl()->AddToTree(listed), 0) << m_hub->Dump();
    TreeCtrl()->Expand(CTreeCtrlOstrel::ItemOf(mine));
    const bool added = Pump([&] {
      for (const auto& [text, node] : ItemsBelow(mine))
        if (text == "customer" || text.ends_with(".customer")) stored = node;
      return stored != nullptr;
    }, 30000);
    EXPECT_TRUE(added) << m_hub->Dump();
    if (!added) return nullptr;
    EXPECT_FALSE(stored->IsVirtual());
    EXPECT_GE(COstrelAppFcd::Get()->Explore(stored), 0) << m_hub->Dump();
    CWndOstrelCmpDBObj* view = nullptr;
    CMainFrameViewOstrel* main = m_session->GetView();
    const bool taken = Pump([&] {
      view = CWndOstrelCmpSchObjFcd::GetDataView(main->GetTabCtrlMain()->GetTabpg());
      return view && view->GetCmpBase()->GetNode() == stored && !view->GetCmpBase()->IsSetActive();
    }, 30000);
    EXPECT_TRUE(taken) << m_hub->Dump() << " bound to the listed table: " << (view && view->GetCmpBase()->GetNode() == listed);
    return taken ? view : nullptr;
  }

  tlytest::TempDir m_home;
  // The login the data-source dialog is given; none for files.
  std::string m_login, m_password;
  static constexpr int kSides = 3;
  static constexpr const char* kSideNames[kSides] = {"Sales", "Sales copy", "Sales archive"};
  std::string m_sideFile[kSides];
  std::string m_dsn[kSides];
  std::map<std::string, std::string> m_oldEnv;
  std::vector<std::string> m_boxes;
  std::unique_ptr<tlytest::HubCapture> m_hub;
  std::unique_ptr<tlyapp::CWindowSession> m_session;
};

TEST_F(MainWindowTest, AUserRegistersTwoFilesComparesThemAndFindsTheComparisonAfterARestart) {
  MakeSides();
  if (HasFatalFailure()) return;
  StartProgram();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Roots().empty());

  // File > New DBMS Comparison: both data sources registered from the
  // dialog, one chosen for each side, OK.
  AddComparison();
  if (HasFatalFailure()) return;
  const int32_t entries[2] = {EntryNamed("Sales"), EntryNamed("Sales copy")};

  // Its root is in the tree, with the folders below it.
  std::vector<NODE*> roots = Roots();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->GetDsEntry(0), entries[0]);
  EXPECT_EQ(roots[0]->GetDsEntry(1), entries[1]);
  EXPECT_EQ(OpenedChildren(roots[0]), (std::vector<std::string>{"Tables", "Views", "My Comparisons"}));
  // A new comparison opens expanded; the user collapses it.
  auto expanded = [](NODE* root) { return TreeCtrl()->IsExpanded(CTreeCtrlOstrel::ItemOf(root)); };
  EXPECT_TRUE(expanded(roots[0]));
  TreeCtrl()->Collapse(CTreeCtrlOstrel::ItemOf(roots[0]));

  CloseProgram();
  if (HasFatalFailure()) return;

  // The next start of the same profile shows the comparison again, as the
  // user left it: collapsed, then (below) expanded.
  const auto restarted = [&](bool wasExpanded) {
    StartProgram();
    if (HasFatalFailure()) return;
    roots = Roots();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->GetDsEntry(0), entries[0]);
    EXPECT_EQ(roots[0]->GetDsEntry(1), entries[1]);
    EXPECT_EQ(OpenedChildren(roots[0]), (std::vector<std::string>{"Tables", "Views", "My Comparisons"}));
    EXPECT_EQ(expanded(roots[0]), wasExpanded);
  };
  restarted(false);
  if (HasFatalFailure()) return;

  // Closed, opened again and expanded at once, while its sides still
  // connect: the expand is not lost when the tree is loaded.
  ASSERT_EQ(COstrelAppFcd::Get()->CloseCmpRoot(roots[0], 0), 0);
  ASSERT_TRUE(Pump([&] { return !roots[0]->GetFcd(); })) << m_hub->Dump();
  ASSERT_EQ(COstrelAppFcd::Get()->OpenCmpRoot(roots[0], 0), 0) << m_hub->Dump();
  ASSERT_TRUE(roots[0]->IsCmpRootOpening());
  TreeCtrl()->Expand(CTreeCtrlOstrel::ItemOf(roots[0]));
  EXPECT_EQ(OpenedChildren(roots[0]), (std::vector<std::string>{"Tables", "Views", "My Comparisons"}));
  EXPECT_TRUE(expanded(roots[0]));
  CloseProgram();
  if (HasFatalFailure()) return;

  restarted(true);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  CloseProgram();
}

// The first start of a profile makes its repository while the window shows
// and waits disabled: the creation is said first, its progress moves the
// status bar's progress control, and the new repository is at level 145.
TEST_F(MainWindowTest, AFirstStartMakesTheRepositoryWhileTheWindowWaitsAndShowsTheProgress) {
  m_hub->Clear();
  COstrelDsSetup::Get().Reload();
  m_session = std::make_unique<tlyapp::CWindowSession>();
  ASSERT_TRUE(m_session->Open());
  m_session->ConnectRepository();
  ASSERT_TRUE(m_session->IsCreatingRepository());
  EXPECT_FALSE(Frame()->IsEnabled());
  EXPECT_TRUE(m_hub->Has("Creating embedded repository"));
  EXPECT_FALSE(m_hub->Has("Repository created successfully"));
  CMainFrameStatusBar* bar = m_session->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  std::set<int> shown;
  bool enabledWhileMaking = false;
  s_watch = [&] {
    if (!m_session->IsCreatingRepository()) return;
    shown.insert(bar->GetLastProgress());
    enabledWhileMaking = enabledWhileMaking || Frame()->IsEnabled();
  };
  const bool ready = Pump([&] { return m_hub->Has("Ready"); });
  s_watch = nullptr;
  ASSERT_TRUE(ready) << m_hub->Dump();
  EXPECT_FALSE(enabledWhileMaking);
  EXPECT_TRUE(Frame()->IsEnabled());
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int p) { return p >= 0 && p <= 100; }))
      << ::testing::PrintToString(shown);
  // Once it is made nothing is reported: the control goes.
  EXPECT_EQ(bar->GetLastProgress(), -2);
  EXPECT_FALSE(bar->GetProgressCtrl()->IsShown());
  std::vector<std::string> order;
  for (const tlytest::LogRecord& r : m_hub->Items())
    if (r.text == "Creating embedded repository" || r.text == "Repository created successfully" || r.text == "Ready")
      order.push_back(r.text);
  EXPECT_EQ(order, (std::vector<std::string>{"Creating embedded repository", "Repository created successfully",
                                             "Ready"}));
  // The message pane's Application output says the same, in that order.
  auto* msg = dynamic_cast<CWndOstrelMsgHost*>(m_session->GetView()->GetWndMsg());
  ASSERT_NE(msg, nullptr);
  std::string text;
  ASSERT_TRUE(Pump([&] { return msg->GetLogApp()->GetText(text).find("Ready") != std::string::npos; })) << text;
  const size_t creating = text.find("Creating embedded repository");
  const size_t created = text.find("Repository created successfully");
  ASSERT_NE(creating, std::string::npos) << text;
  ASSERT_NE(created, std::string::npos) << text;
  EXPECT_LT(creating, created);
  EXPECT_LT(created, text.find("Ready"));
  tlytest::OdbcConn repo;
  ASSERT_TRUE(repo.Connect(RepositoryConn()));
  EXPECT_EQ(tlytest::Scalar(repo, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "145");
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  ExitProgram();
}

// A profile whose repository file holds a database that is not a
// repository: the window goes on without one, its status bar says so (also
// when the user hid it), "Ready" never comes, and the data stay as they were.
TEST_F(MainWindowTest, WithoutARepositoryTheWindowSaysNotConnected) {
  std::filesystem::create_directories(m_home.File("data") + "/tallymatch");
  {
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(RepositoryConn()));
    ASSERT_TRUE(db.Exec("create table t (a integer)"));
    ASSERT_TRUE(db.Exec("insert into t values (7)"));
  }
  m_hub->Clear();
  COstrelDsSetup::Get().Reload();
  m_session = std::make_unique<tlyapp::CWindowSession>();
  ASSERT_TRUE(m_session->Open());
  m_session->ConnectRepository();
  EXPECT_FALSE(m_session->IsCreatingRepository());
  ASSERT_TRUE(m_session->IsStarted());
  EXPECT_FALSE(COstrelComFcd::Get()->IsConnectedToRepository());
  IFrameStatusBar* bar = Frame()->GetFrameStatusBar();
  const std::vector<uint32_t> panes = bar->GetIndicators();
  EXPECT_NE(std::find(panes.begin(), panes.end(), 162u), panes.end()) << ::testing::PrintToString(panes);
  EXPECT_EQ(bar->GetPaneText(162), "Not Connected to Repository");
  EXPECT_EQ(bar->GetPaneStyle(162) & IFrameStatusBar::PANE_OWNERDRAW, IFrameStatusBar::PANE_OWNERDRAW);
  // The workspace is opened (the idle message comes back) without "Ready".
  ASSERT_TRUE(Pump([&] { return bar->GetPaneText(0) == "For Help, press F1"; }));
  EXPECT_FALSE(m_hub->Has("Ready"));
  Frame()->SetShowStatusBar(false);
  bar->GetWindow()->Hide();
  EXPECT_TRUE(Pump([&] { return bar->GetWindow()->IsShown(); }));
  ExitProgram();
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(RepositoryConn()));
  EXPECT_EQ(tlytest::Scalar(db, "select a from t"), "7");
  EXPECT_EQ(tlytest::Scalar(db, "select count(*) from sqlite_master"), "1");
}

// What the user opens in the running window: an SQL editor in it (as a
// script's page holds one) opens the find dialog with Ctrl+F on Find and
// with Ctrl+H on Replace, and the File menu's recent created files list what
// the program made, or say that there is nothing yet.
TEST_F(MainWindowTest, TheEditorsFindAndTheRecentFilesOfTheMenuWorkInTheWindow) {
  StartProgram();
  if (HasFatalFailure()) return;
  auto* editor = new CQVWndEdit;
  ASSERT_TRUE(editor->Create("editor", 0, wxRect(0, 0, 400, 200), m_session->GetView(), wxID_ANY));
  editor->SetTextA("select name from customer;\n");
  editor->Raise();
  ASSERT_TRUE(Pump([&] { return editor->IsShownOnScreen(); }));
  editor->SetFocus();
  ASSERT_TRUE(Pump([&] { return wxWindow::FindFocus() == editor; }));
  struct Case {
    int key;
    const FINDVIEW* view;
  } const cases[] = {{'F', &FINDVIEW::Find}, {'H', &FINDVIEW::Replace}};
  wxUIActionSimulator sim;
  for (const Case& c : cases) {
    sim.Char(c.key, wxMOD_CONTROL);
    ASSERT_TRUE(Pump([&] {
      CQVDialogFind* dlg = CQVDialogFind::GetDialog();
      return dlg && dlg->IsShown() && dlg->GetView() == *c.view;
    })) << char(c.key);
    // The editor keeps the keys for the next.
    editor->SetFocus();
    Pump([&] { return wxWindow::FindFocus() == editor; });
  }
  if (CQVDialogFind* dlg = CQVDialogFind::GetDialog()) uitest::Frame::Destroy(dlg);
  editor->Destroy();

  // The File menu's recent created files, rebuilt as the menu opens.
  wxMenuBar* menus = Frame()->GetMenuBar();
  ASSERT_NE(menus, nullptr);
  wxMenuItem* entry = nullptr;
  for (wxMenuItem* item : menus->GetMenu(0)->GetMenuItems())
    if (item->GetItemLabel() == "&Recent Created Files") entry = item;
  ASSERT_NE(entry, nullptr);
  const std::string made = m_home.Write("made.sql", "select 1;\n");
  COstrelAppFcd* app = COstrelAppFcd::Get();
  struct Files {
    std::vector<std::string> files;
    std::vector<std::string> items;
    bool enabled;
  } const steps[] = {
      {{made}, {"&1 " + made + "\tCtrl+K, Ctrl+F"}, true},
      {{}, {"&1 Created File"}, false},
  };
  for (const Files& f : steps) {
    std::vector<std::string> old;
    app->GetRecentCreatedFiles(old);
    for (const std::string& path : old) app->RemoveFromRecentCreatedFiles(path);
    for (const std::string& path : f.files) app->AddToRecentCreatedFiles(path);
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menus->GetMenu(0));
    Frame()->GetEventHandler()->ProcessEvent(open);
    std::vector<std::string> items;
    for (const wxMenuItem* item : entry->GetSubMenu()->GetMenuItems()) items.push_back(item->GetItemLabel().utf8_string());
    EXPECT_EQ(items, f.items);
    EXPECT_EQ(entry->IsEnabled(), f.enabled);
  }
  // Tools > Schedules opens the Schedules dialog over every schedule, none
  // chosen; Cancel closes it.
  wxUpdateUIEvent schedules(1718);
  Frame()->GetEventHandler()->ProcessEvent(schedules);
  EXPECT_TRUE(schedules.GetSetEnabled());
  ASSERT_TRUE(COstrelScheduler::Exists());
  EXPECT_TRUE(schedules.GetEnabled());
  std::string title;
  long chosen = 0;
  WhenShown<CDialogOstrelItemSchedule> cancel([&](CDialogOstrelItemSchedule& dlg) {
    title = dlg.GetTitle().utf8_string();
    chosen = dlg.GetPane().GetItemOid();
    EXPECT_TRUE(ClickId(&dlg, wxID_CANCEL));
  });
  wxCommandEvent open(wxEVT_MENU, 1718);
  Frame()->GetEventHandler()->ProcessEvent(open);
  EXPECT_TRUE(cancel.Ran());
  EXPECT_EQ(title, "Schedules");
  EXPECT_EQ(chosen, -1);
  ExitProgram();
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

// Two comparisons, both closed: File > Reopen Last Closed DBMS Comparison
// (Ctrl+Shift+B) opens them again one after the other, its drop-down lists
// them, and once both are open each use selects the next in turn. Closed
// facades go some time after their close: the reopened roots keep their new
// ones, also when two uses follow each other before the first root is open.
TEST_F(MainWindowTest, ReopeningTheLastClosedComparisonsTakesThemInTurn) {
  MakeSides();
  if (HasFatalFailure()) return;
  StartProgram();
  if (HasFatalFailure()) return;
  AddComparison(0, 1);
  if (HasFatalFailure()) return;
  AddComparison(0, 2);
  if (HasFatalFailure()) return;
  std::vector<NODE*> roots = Roots();
  ASSERT_EQ(roots.size(), 2u);
  for (NODE* root : roots) {
    ASSERT_FALSE(OpenedChildren(root).empty()) << m_hub->Dump();
    ASSERT_TRUE(root->IsCmpRootOpen()) << m_hub->Dump();
  }
  auto allClosed = [&] {
    for (NODE* root : roots)
      if (root->GetFcd() || root->IsCmpRootOpening()) return false;
    return true;
  };
  // File > Close All DBMS Comparisons.
  wxCommandEvent closeAll(wxEVT_MENU, CMainFrame::ID_CLOSE_ALL_CMP);
  m_hub->Clear();
  const auto closeStart = std::chrono::steady_clock::now();
  Frame()->GetEventHandler()->ProcessEvent(closeAll);
  ASSERT_TRUE(Pump(allClosed)) << "the comparisons stayed open";
  const auto closeMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closeStart).count();
  std::vector<DsEntryPair> closed;
  std::vector<NODE*> closedRoots;
  Frame()->GetRecentClosed(closed, &closedRoots);
  ASSERT_EQ(closedRoots.size(), 2u) << "closed in " << closeMs << " ms; " << m_hub->Dump()
                                    << ::testing::PrintToString(m_boxes);
  std::unique_ptr<wxMenu> drop = Frame()->MakeRecentDropDown(CMainFrame::ID_REOPEN_LAST_CLOSED);
  ASSERT_TRUE(drop);
  std::vector<int> ids;
  for (const wxMenuItem* item : drop->GetMenuItems()) ids.push_back(item->GetId());
  EXPECT_EQ(ids, (std::vector<int>{CMainFrame::ID_RECENT_CLOSED_FIRST, CMainFrame::ID_RECENT_CLOSED_FIRST + 1}));

  // Each use opens the first listed root that is not open.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    NODE* next = nullptr;
    std::vector<NODE*> now;
    Frame()->GetRecentClosed(closed, &now);
    for (NODE* root : now)
      if (!root->GetFcd()) {
        next = root;
        break;
      }
    ASSERT_NE(next, nullptr);
    m_hub->Clear();
    PressKey('B', true, true);
    // The command starts the root's opening at once; the step ends when the
    // root is open with its tree loaded, or when a failed opening let go of
    // its facade.
    ASSERT_NE(next->GetFcd(), nullptr) << m_hub->Dump();
    ASSERT_TRUE(Pump([&] { return next->IsCmpRootOpen() || !next->GetFcd(); })) << m_hub->Dump();
    EXPECT_TRUE(next->IsCmpRootOpen()) << m_hub->Dump();
    EXPECT_FALSE(OpenedChildren(next).empty());
  }
  // Both open: each use selects the next of the list.
  std::vector<NODE*> selected;
  for (int i = 0; i < 4; ++i) {
    PressKey('B', true, true);
    selected.push_back(Tree()->GetSelected());
  }
  ASSERT_EQ(selected.size(), 4u);
  EXPECT_NE(selected[0], selected[1]);
  EXPECT_EQ(selected[0], selected[2]);
  EXPECT_EQ(selected[1], selected[3]);
  for (NODE* root : selected) EXPECT_TRUE(root && root->IsCmpRoot());

  // Closed again and reopened by two uses in a row: the root the first use
  // opens is taken while it still opens, so the second opens the other one.
  Frame()->GetEventHandler()->ProcessEvent(closeAll);
  ASSERT_TRUE(Pump(allClosed)) << "the comparisons stayed open";
  m_hub->Clear();
  PressKey('B', true, true);
  PressKey('B', true, true);
  for (NODE* root : roots) EXPECT_NE(root->GetFcd(), nullptr) << m_hub->Dump();
  ASSERT_TRUE(Pump([&] {
    for (NODE* root : roots)
      if (!root->IsCmpRootOpen() && root->GetFcd()) return false;
    return true;
  })) << m_hub->Dump();
  for (NODE* root : roots) {
    EXPECT_TRUE(root->IsCmpRootOpen()) << m_hub->Dump();
    EXPECT_FALSE(OpenedChildren(root).empty());
  }
  ExitProgram();
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

// The scheduler's clock of the schedule test. It outlives the program the
// test starts (whose timers hold it), also when the test stops early; the
// guard puts the system clock back.
tlytest::StandingSchedClock& ScheduleClock() {
  static tlytest::StandingSchedClock clock;
  return clock;
}
struct ScheduleClockGuard {
  ScheduleClockGuard() { IOstrelSchedClock::Set(&ScheduleClock()); }
  ~ScheduleClockGuard() { IOstrelSchedClock::Set(nullptr); }
};

// When an armed schedule is next due (0 when it is not armed).
int64_t NextRunOf(int32_t sched) {
  ScheduleInfoList all;
  COstrelScheduler::Get()->GetWorkSpaceSchedules(all);
  for (const tagScheduleInfo& s : all)
    if (s.schedOid == sched) return s.nextRun;
  return 0;
}

// A schedule due every minute on the comparison's root, on a scheduler
// clock that moves only when the test moves it (the test does not wait for
// the wall clock): it is armed for its start when the window opens the
// root, fires when its time comes while the window runs, its run is
// recorded, and it is armed again a minute later. Closed with the schedule
// pending, the window goes to the tray.
TEST_F(MainWindowTest, AScheduleOfAnOpenComparisonRunsWhileTheWindowRuns) {
  MakeAComparisonAndExit();
  if (HasFatalFailure()) return;

  tlytest::OdbcConn repo;
  ASSERT_TRUE(repo.Connect(RepositoryConn()));
  const std::string rootNo = tlytest::Scalar(repo, "select root_node_no from ostrel_ds_cmp");
  ASSERT_NE(rootNo, "<null>");
  ScheduleClockGuard clockGuard;
  ScheduleClock().SetNow(static_cast<int64_t>(std::time(nullptr)));
  const std::time_t start = static_cast<std::time_t>(ScheduleClock().Now() + 60);
  std::tm local{};
  localtime_r(&start, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  ASSERT_TRUE(repo.Exec("insert into ostrel_schedule (sched_name, sched_type_cd, sched_interval_cd, interval_val, "
                        "start_dtm, suspend_ind, run_history_trim_ind, run_history_max_days) values ('Every "
                        "minute', 'DLY', 'MNT', 1, '" + std::string(when) + "', 0, 0, 30)"))
      << repo.LastError();
  const std::string sched = tlytest::Scalar(repo, "select max(sched_oid) from ostrel_schedule");
  const int32_t id = std::stoi(sched);
  ASSERT_TRUE(repo.Exec("insert into ostrel_node_schedule (node_no, sync_cd, task_type_cd, sched_oid) values (" +
                        rootNo + ", 'CMPTRD', 'CMP', " + sched + ")"))
      << repo.LastError();

  StartProgram();
  if (HasFatalFailure()) return;
  std::vector<NODE*> roots = Roots();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_FALSE(OpenedChildren(roots[0]).empty());
  ASSERT_TRUE(Pump([&] { return NextRunOf(id) != 0; })) << "the root's schedule was not armed";
  EXPECT_EQ(NextRunOf(id), start);
  const std::string runs = "select count(*) from ostrel_run where sched_oid = " + sched;
  EXPECT_EQ(tlytest::Scalar(repo, runs), "0") << "a run before its time";

  // Its minute comes.
  ScheduleClock().SetNow(start);
  const std::string ended =
      "select count(*) from ostrel_run where run_end_dtm is not null and sched_oid = " + sched;
  ASSERT_TRUE(Pump([&] { return tlytest::Scalar(repo, ended) != "0"; })) << "no run recorded";
  EXPECT_EQ(tlytest::Scalar(repo, runs), "1");
  std::string status = tlytest::Scalar(repo, "select run_status_cd from ostrel_run where sched_oid = " + sched);
  while (!status.empty() && status.back() == ' ') status.pop_back();
  EXPECT_EQ(status, RUN_STATUS::Completed.GetCD());
  // The run is told in the message pane's Scheduling output.
  auto* msg = dynamic_cast<CWndOstrelMsgHost*>(m_session->GetView()->GetWndMsg());
  ASSERT_NE(msg, nullptr);
  std::string told;
  EXPECT_TRUE(Pump([&] {
    return msg->GetLogScheduling()->GetText(told).find("End schedule 'Every minute'") != std::string::npos;
  })) << told;
  EXPECT_NE(told.find("Starting schedule 'Every minute'"), std::string::npos) << told;
  // The schedule stays armed for its next minute.
  EXPECT_TRUE(COstrelScheduler::Get()->IsScheduled(id));
  EXPECT_EQ(NextRunOf(id), start + 60);

  // The close box hides the window while the schedule pends; Exit ends it.
  Frame()->Close();
  EXPECT_TRUE(Pump([&] { return !Frame()->IsShown(); }));
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->HasNotifyIcon());
  ExitProgram();
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

// The road's scheduled run: a schedule attached to the opened table in the
// Properties pane's Schedules page through its cell's "..." (the Schedules
// dialog), then a real right click on the cell: its menu's commands are
// enabled by the cell's own state, and Run Now runs the comparison at once,
// the Scheduling log tells it and the repository records it completed.
TEST_F(MainWindowTest, RunNowFromTheCompareCellsMenuRunsTheAttachedSchedule) {
  CWndOstrelCmpDBObj* listed = OpenTheFilesCustomers(false);
  ASSERT_NE(listed, nullptr);
  // A listed table is not stored and takes no schedule: it is stored under
  // My Comparisons first.
  NODE* stored = nullptr;
  CWndOstrelCmpDBObj* view = OpenTheListedTableStored(listed->GetCmpBase()->GetNode(), stored);
  ASSERT_NE(view, nullptr);
  ScheduleClockGuard clockGuard;
  ScheduleClock().SetNow(static_cast<int64_t>(std::time(nullptr)));
  // View > Properties > Schedules.
  wxCommandEvent page(wxEVT_MENU, CWOstrelView::ID_PROPERTIES_SCHEDULES);
  page.SetEventObject(Frame());
  Frame()->GetEventHandler()->ProcessEvent(page);
  CWndOstrelPropertyGridCmpSchedules* grid = nullptr;
  ASSERT_TRUE(Pump([&] {
    grid = dynamic_cast<CWndOstrelPropertyGridCmpSchedules*>(view->GetWndGridCmpSchedules());
    return grid && grid->IsShownOnScreen() && grid->GetCompareRow() && grid->GetCompareRow()->GetEditor() &&
           grid->GetCompareRow()->GetEditor()->IsShownOnScreen();
  }, 30000)) << "the Schedules page shows no compare cell";
  CEditEllipsisOstrelSchedule* cell = grid->GetCompareRow()->GetEditor();

  // A schedule due tomorrow, chosen for the task in the Schedules dialog.
  COstrelScheduler* s = COstrelScheduler::Get();
  COstrelScheduler::Row row;
  CDOstrelSchedule::SetCol(row.ind_sched_name, row.sched_name, "Customers now");
  CDOstrelSchedule::SetCol(row.ind_sched_type_cd, row.sched_type_cd, "DLY");
  const std::time_t tomorrow = std::time(nullptr) + 86400;
  std::tm local{};
  localtime_r(&tomorrow, &local);
  row.start_dtm = TIMESTAMP_STRUCT{SQLSMALLINT(local.tm_year + 1900), SQLUSMALLINT(local.tm_mon + 1),
                                   SQLUSMALLINT(local.tm_mday), 2, 0, 0, 0};
  row.ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
  uint64_t rowID = 0;
  const int32_t id = s->InsertSchedule(row, {}, rowID);
  ASSERT_GE(id, 0) << m_hub->Dump();
  WhenShown<CDialogOstrelItemSchedule> choose([&](CDialogOstrelItemSchedule& dlg) {
    auto* combo = dlg.GetPane().GetComboBox();
    int at = -1;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
      if (combo->GetString(i) == "Customers now") at = int(i);
    ASSERT_GE(at, 0) << "the new schedule is offered";
    combo->SetSelection(at);
    wxCommandEvent pick(wxEVT_COMBOBOX, CWndOstrelItem::ID_ITEM_LIST);
    pick.SetEventObject(combo);
    pick.SetInt(at);
    combo->ProcessWindowEvent(pick);
    ClickId(&dlg, wxID_OK);
    if (dlg.IsModal()) ClickId(&dlg, wxID_CANCEL);
  });
  EXPECT_EQ(grid->GetCompareRow()->OnOpen(), id);
  ASSERT_TRUE(choose.Ran());
  EXPECT_EQ(cell->GetValue(), "Customers now");
  tlytest::OdbcConn repo;
  ASSERT_TRUE(repo.Connect(RepositoryConn()));
  ASSERT_EQ(tlytest::Scalar(repo, "select count(*) from ostrel_node_schedule where task_type_cd = 'CMP' and sched_oid = " +
                                      std::to_string(id)),
            "1");

  // The cell's menu, opened by a real right click: each command's state as
  // it shows; Run Now is chosen with the keys when it can be.
  struct Seen {
    bool opened = false, read = false;
    std::map<int, bool> enabled;
  };
  auto seen = std::make_shared<Seen>();
  using E = CEditEllipsisOstrelSchedule;
  // The states are read once the menu shows: the toolkit asks for them
  // after it tells that the menu opens.
  const auto onOpen = [seen](wxMenuEvent& e) {
    e.Skip();
    wxMenu* menu = e.GetMenu();
    if (seen->opened || !menu || !menu->FindItem(E::ID_RUN)) return;
    seen->opened = true;
    wxTheApp->CallAfter([seen, menu] {
      for (int cmd : {E::ID_OPEN, E::ID_RUN, E::ID_STOP, E::ID_SUSPEND, E::ID_DETACH, E::ID_REFRESH})
        seen->enabled[cmd] = menu->IsEnabled(cmd);
      seen->read = true;
      wxUIActionSimulator keys;
      if (seen->enabled[E::ID_OPEN] && seen->enabled[E::ID_RUN]) {
        keys.Char(WXK_DOWN);
        keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
      } else {
        keys.Char(WXK_ESCAPE);
      }
    });
  };
  Frame()->Bind(wxEVT_MENU_OPEN, onOpen);
  ASSERT_TRUE(uitest::Painted(cell));
  uitest::MouseTo(cell, wxPoint(cell->GetClientSize().x / 3, cell->GetClientSize().y / 2));
  wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
  const bool opened = Pump([&] { return seen->read; }, 30000);
  Frame()->Unbind(wxEVT_MENU_OPEN, onOpen);
  uitest::MouseAway();
  ASSERT_TRUE(opened) << "the right click opened no menu";
  for (int cmd : {E::ID_OPEN, E::ID_RUN, E::ID_SUSPEND, E::ID_DETACH, E::ID_REFRESH})
    EXPECT_TRUE(seen->enabled[cmd]) << cmd << " is greyed";
  EXPECT_FALSE(seen->enabled[E::ID_STOP]) << "nothing runs yet";

  const std::string ended = "select run_status_cd from ostrel_run where run_end_dtm is not null and sched_oid = " +
                            std::to_string(id);
  std::string status;
  ASSERT_TRUE(Pump([&] {
    status = tlytest::Scalar(repo, ended);
    return !status.empty() && status != "<null>" && status != "<none>";
  })) << "no run recorded: " << status;
  while (!status.empty() && status.back() == ' ') status.pop_back();
  EXPECT_EQ(status, RUN_STATUS::Completed.GetCD());
  EXPECT_EQ(tlytest::Scalar(repo, "select count(*) from ostrel_run where sched_oid = " + std::to_string(id)), "1");
  auto* msg = dynamic_cast<CWndOstrelMsgHost*>(m_session->GetView()->GetWndMsg());
  ASSERT_NE(msg, nullptr);
  std::string told;
  EXPECT_TRUE(Pump([&] {
    return msg->GetLogScheduling()->GetText(told).find("End schedule 'Customers now'") != std::string::npos;
  })) << told;
  EXPECT_NE(told.find("Starting schedule 'Customers now'"), std::string::npos) << told;
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
  ExitProgram();
  EndProgram();
}

// Add Here in a tree item's menu adds the node of the page shown below that
// item: with a listed table open in a tab of its own, over My Comparisons it
// stores a copy of the table there; on the table's own item (a right click
// selects it) it is greyed.
TEST_F(MainWindowTest, AddHereAddsTheOpenTableBelowTheItemAndIsGreyedWhereItCannot) {
  CWndOstrelCmpDBObj* view = OpenTheFilesCustomers(true);
  ASSERT_NE(view, nullptr);
  NODE* listed = view->GetCmpBase()->GetNode();
  ASSERT_NE(listed, nullptr);
  std::vector<NODE*> folders;
  Tree()->GetChildren(Roots().front(), folders);
  NODE* mine = nullptr;
  for (NODE* f : folders)
    if (f->GetName() == "My Comparisons") mine = f;
  ASSERT_NE(mine, nullptr);
  CTreeCtrlOstrel* tree = TreeCtrl();
  // A real right click on the item opens its menu; Add Here's state as it
  // shows, and with choose its mnemonic chosen when it is enabled, else
  // Escape.
  const auto addHere = [&](NODE* node, bool choose) {
    wxRect rect;
    if (!tree->GetBoundingRect(CTreeCtrlOstrel::ItemOf(node), rect, true)) return std::string("not shown");
    auto state = std::make_shared<std::string>();
    const auto onOpen = [state, choose](wxMenuEvent& e) {
      e.Skip();
      wxMenu* menu = e.GetMenu();
      if (!state->empty() || !menu || !menu->FindItem(CWndOstrelTabpg::ID_ADD_TO_TREE)) return;
      *state = "open";
      wxTheApp->CallAfter([state, menu, choose] {
        *state = menu->IsEnabled(CWndOstrelTabpg::ID_ADD_TO_TREE) ? "enabled" : "greyed";
        wxUIActionSimulator keys;
        if (choose && *state == "enabled") keys.Char('a');
        else keys.Char(WXK_ESCAPE);
      });
    };
    tree->Bind(wxEVT_MENU_OPEN, onOpen);
    uitest::MouseTo(tree, rect.GetPosition() + rect.GetSize() / 2);
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    Pump([&] { return *state == "enabled" || *state == "greyed"; }, 30000);
    tree->Unbind(wxEVT_MENU_OPEN, onOpen);
    uitest::MouseAway();
    return state->empty() ? std::string("no menu") : *state;
  };
  EXPECT_EQ(addHere(listed, false), "greyed") << "the open table's own item";
  // Chosen over My Comparisons: the table is stored there under its name.
  EXPECT_EQ(addHere(mine, true), "enabled") << "My Comparisons";
  tree->Expand(CTreeCtrlOstrel::ItemOf(mine));
  NODE* stored = nullptr;
  EXPECT_TRUE(Pump([&] {
    for (const auto& [text, node] : ItemsBelow(mine))
      if (text == "customer") stored = node;
    return stored != nullptr;
  }, 30000)) << "nothing was added below My Comparisons";
  if (stored) EXPECT_FALSE(stored->IsVirtual());
  tlytest::OdbcConn repo;
  ASSERT_TRUE(repo.Connect(RepositoryConn()));
  EXPECT_EQ(tlytest::Scalar(repo, "select count(*) from ostrel_node where parent_node_no = " +
                                      std::to_string(mine->GetNodeNo())),
            "1")
      << "the copy is stored";
  CloseProgram();
}

// The exit right after the new comparison's OK, while its root still opens:
// the opening is stopped and waited for before the connection pools go (an
// opening thread left running read a freed repository connection).
TEST_F(MainWindowTest, ExitingWhileANewComparisonOpensEndsCleanly) {
  StartWithAComparison();
  if (HasFatalFailure()) return;
  ExitProgram();
  EndProgram();
  EXPECT_TRUE(m_boxes.empty()) << ::testing::PrintToString(m_boxes);
}

// A comparison reopened at the start whose second side does not answer, and
// the user exits while it connects: the stopped opening waits in the driver's
// connect, which no stop ends, so the exit is bounded by the login time-out
// of the profile (short here; the server stays silent for ever).
TEST_F(MainWindowTest, ExitingWhileASideDoesNotAnswerEndsWithinABoundedTime) {
  MakeAComparisonAndExit();
  if (HasFatalFailure()) return;

  // The second side's data source now reaches a server that never answers:
  // its entry is pointed at an ODBC data source of that server. It gets a
  // name of its own because the driver manager keeps what it read of a data
  // source for a while: the old name would still reach the SQLite file.
  tlytest::SilentServer silent;
  ASSERT_NE(silent.Port(), 0);
  const std::string silentDsn = m_dsn[1] + "Silent";
  {
    std::ofstream ini(OdbcIni(), std::ios::app);
    ini << "[" << silentDsn << "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" << silent.Port()
        << "\nDatabase=silent\nUsername=nobody\n\n";
  }
  const int32_t copy = EntryNamed(kSideNames[1]);
  ASSERT_GE(copy, 0);
  tagDataSourceEntry entry;
  ASSERT_EQ(COstrelDsSetup::Get().GetEntry(uint32_t(copy), entry), 0);
  entry.m_strDSN = silentDsn;
  ASSERT_EQ(COstrelDsSetup::Get().UpdateEntry(uint32_t(copy), entry), 0);
  // Short enough to wait for. The reopening starts while the program starts,
  // and a slow start may see it end: it is watched from the first step on.
  ASSERT_TRUE(plt::AppProfile().WriteInt(RS_OPTION, RK_LOGIN_TIMEOUT, 5));
  bool reopening = false;
  s_watch = [&] {
    for (NODE* root : Roots()) reopening = reopening || root->IsCmpRootOpening();
  };
  StartProgram();
  const bool seen = !HasFatalFailure() && Pump([&] { return reopening; }, 60000);
  s_watch = nullptr;
  if (HasFatalFailure()) return;
  ASSERT_EQ(Roots().size(), 1u);
  ASSERT_TRUE(seen) << "the root did not reopen\n" << m_hub->Dump();
  // The opening says so on its own worker, a moment after it began.
  EXPECT_TRUE(Pump([&] { return m_hub->Has("Connecting to Sales copy"); }, 30000)) << m_hub->Dump();
  EXPECT_FALSE(m_hub->Has("Successfully connected to Sales copy")) << m_hub->Dump();
  ExitProgram();
  EndProgram();
}

// Every menu of the menu bar, its submenus included, is brought up to date
// as it opens: a command checked by its update handler is a check item
// wherever it appears, and nothing checks a plain item (the toolkit would
// assert). The frame's own context menu too.
TEST_F(MainWindowTest, EveryMenuIsUpdatedAsItOpensWithoutCheckingAPlainItem) {
  StartWithAComparison();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(OpenedChildren(Roots().at(0)).empty());
  wxMenuBar* bar = Frame()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> checked;
  std::function<void(wxMenu*)> update = [&](wxMenu* menu) {
    menu->UpdateUI(Frame()->GetEventHandler());
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSubMenu()) update(item->GetSubMenu());
      else if (item->IsCheckable() && item->IsChecked())
        checked.push_back(item->GetItemLabelText().BeforeFirst(wxUniChar(0x2003)).Trim().utf8_string());
    }
  };
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) update(bar->GetMenu(i));
  // The states the window shows are seen as check marks.
  for (const char* label : {"Application", "Show Null"})
    EXPECT_NE(std::find(checked.begin(), checked.end(), label), checked.end()) << label;
  std::unique_ptr<wxMenu> frameMenu = QVLoadPopupMenu(1448, 0);
  ASSERT_NE(frameMenu, nullptr);
  checked.clear();
  update(frameMenu.get());
  EXPECT_EQ(checked.size(), 3u) << ::testing::PrintToString(checked);
  for (wxMenuItem* item : frameMenu->GetMenuItems()) EXPECT_TRUE(item->IsCheckable()) << item->GetItemLabelText();
  ExitProgram();
  EndProgram();
}

// Two databases of each product, each side a database of its own on the
// server: the user expands Tables of the new comparison, closes it and
// expands it again while its list may still be retrieving, and the program
// goes on (a list destroyed under its own worker ended it).
class MainWindowServerTest : public MainWindowTest, public ::testing::WithParamInterface<tlytest::ServerKind> {
 protected:
  void TearDown() override {
    MainWindowTest::TearDown();
    for (const std::string& db : m_databases) {
      tlytest::OdbcConn admin;
      if (!admin.Connect(m_serverConn)) continue;
      const bool pg = GetParam() == tlytest::ServerKind::PostgreSQL;
      EXPECT_TRUE(admin.Exec("drop database " + db + (pg ? " with (force)" : "")));
    }
  }

  // The sides on the server: a fresh database each, with the tables of the
  // file sides, known to ODBC under the tests' data-source names.
  // With fileSecond the second side is an SQLite file instead.
  void MakeServerSides(const tlytest::TestServer& server, bool fileSecond = false) {
    static int run = 0;
    ++run;
    m_serverConn = server.ConnString();
    dstest::ServerParams(m_serverConn, &m_login, &m_password);
    std::map<std::string, std::string> attrs;
    for (size_t at = 0; at < m_serverConn.size();) {
      size_t end = m_serverConn.find(';', at);
      if (end == std::string::npos) end = m_serverConn.size();
      const std::string part = m_serverConn.substr(at, end - at);
      std::string key = part.substr(0, part.find('='));
      for (char& c : key) c = char(tolower((unsigned char)c));
      if (part.find('=') != std::string::npos) attrs[key] = part.substr(part.find('=') + 1);
      at = end + 1;
    }
    const bool pg = GetParam() == tlytest::ServerKind::PostgreSQL;
    std::ofstream ini(OdbcIni());
    for (int side = 0; side < 2; ++side) {
      m_dsn[side] = "TlyWinSrv" + std::to_string(run) + char('A' + side);
      if (side == 1 && fileSecond) {
        m_sideFile[side] = m_home.File("server-other.db");
        tlytest::OdbcConn file;
        ASSERT_TRUE(file.Connect("Driver=SQLite3;Database=" + m_sideFile[side]));
        ASSERT_TRUE(file.Exec("create table customer (id integer primary key, name varchar(20))"));
        ASSERT_TRUE(file.Exec("insert into customer values (1, 'Ann'), (3, 'Cy')"));
        ini << "[" << m_dsn[side] << "]\nDriver=SQLite3\nDatabase=" << m_sideFile[side] << "\n\n";
        continue;
      }
      const std::string db = "tlywin_" + std::to_string(::getpid()) + "_" + std::to_string(run) + char('a' + side);
      tlytest::OdbcConn admin;
      ASSERT_TRUE(admin.Connect(m_serverConn));
      ASSERT_TRUE(admin.Exec("create database " + db));
      m_databases.push_back(db);
      std::string conn = "Driver=" + attrs["driver"] + ";Server=" + attrs["server"] + ";Port=" + attrs["port"] +
                         ";Database=" + db + ";Uid=" + m_login + ";Pwd=" + m_password;
      tlytest::OdbcConn sideDb;
      ASSERT_TRUE(sideDb.Connect(conn));
      ASSERT_TRUE(sideDb.Exec("create table customer (id integer primary key, name varchar(20))"));
      ASSERT_TRUE(sideDb.Exec("create table invoice (id integer primary key, total numeric(10,2))"));
      ASSERT_TRUE(sideDb.Exec(side == 0 ? "insert into customer values (1, 'Ann'), (2, 'Bob')"
                                        : "insert into customer values (1, 'Ann'), (3, 'Cy')"));
      ini << "[" << m_dsn[side] << "]\nDriver=" << attrs["driver"] << "\nServer=" << attrs["server"]
          << (pg ? "\nServername=" + attrs["server"] : std::string()) << "\nPort=" << attrs["port"]
          << "\nDatabase=" << db << "\n\n";
    }
  }

  std::string m_serverConn;
  std::vector<std::string> m_databases;
};

TEST_P(MainWindowServerTest, ExpandingTablesOfANewComparisonListsThemAndTheProgramGoesOn) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  if (GetParam() == tlytest::ServerKind::SQLite) MakeSides();
  else MakeServerSides(server);
  if (HasFatalFailure()) return;
  StartAndAdd();
  if (HasFatalFailure()) return;
  NODE* tables = OpenedTables();
  ASSERT_NE(tables, nullptr) << m_hub->Dump();
  CTreeCtrlOstrel* ctrl = TreeCtrl();
  ASSERT_NE(ctrl, nullptr);
  // What the user sees below Tables: the items' texts.
  const auto tableNames = [&] {
    std::set<std::string> names;
    for (const auto& [name, node] : ItemsBelow(tables)) names.insert(name);
    return names;
  };
  // Expanded, collapsed at once and expanded again, several times over:
  // each expansion may start a retrieve while the last one's list is still
  // being given back.
  for (int round = 0; round < 3; ++round) {
    ctrl->Expand(CTreeCtrlOstrel::ItemOf(tables));
    Pump([] { return true; }, 50);
    ctrl->Collapse(CTreeCtrlOstrel::ItemOf(tables));
    ctrl->Expand(CTreeCtrlOstrel::ItemOf(tables));
    const bool listed = Pump([&] {
      const std::set<std::string> names = tableNames();
      return names.count("customer") > 0;
    }, 30000);
    EXPECT_TRUE(listed) << ::testing::PrintToString(tableNames()) << m_hub->Dump();
  }
  EXPECT_TRUE(Pump([&] { return COstrelAppFcd::Get()->GetOpenCmpRootCount() > 0; }));
  CloseProgram();
}

// The table of a comparison opens as its data view in the main tab
// control: the view retrieves the pair's rows on idle and shows them side
// by side, rather than the open failing for want of a window.
TEST_F(MainWindowTest, OpeningATableOfTheComparisonShowsItsRowsInTheDataView) {
  OpenTheFilesCustomers(false);
  CloseProgram();
}

TEST_F(MainWindowTest, ATableOpenedInATabOfItsOwnShowsItsRows) {
  CWndOstrelCmpDBObj* view = OpenTheFilesCustomers(true);
  ASSERT_NE(view, nullptr);
  // The list has the keyboard and a row the focus (the Down key): the Edit
  // menu's Copy (the focused cell) and Select All are enabled and act on it.
  CListCtrlOstrelCmpDyn* list = view->GetList(1);
  list->SetFocus();
  ASSERT_TRUE(Pump([&] { return wxWindow::FindFocus() == list; }, 5000));
  wxUIActionSimulator keys;
  keys.Char(WXK_DOWN);
  ASSERT_TRUE(Pump([&] { return list->GetFocusItem() >= 0; }, 5000));
  // The column a click on the name cell makes the current one.
  list->SetCurrentSubItem(1, 0);
  for (const int id : {CListCtrlOstrelBase::ID_EDIT_COPY, CListCtrlOstrelBase::ID_EDIT_SELECT_ALL}) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(Frame());
    Frame()->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << id;
  }
  wxCommandEvent all(wxEVT_MENU, CListCtrlOstrelBase::ID_EDIT_SELECT_ALL);
  all.SetEventObject(Frame());
  Frame()->GetEventHandler()->ProcessEvent(all);
  // What Copy puts on the clipboard is read by another program in the
  // program's drive (tests/drive.sh). A table's rows are selected where they
  // can be brought to the other side: its differing pairs and rows of its own.
  size_t selectable = 0;
  for (int32_t r = 0; r < list->GetItemCount(); ++r) selectable += list->IsSelectable(uint32_t(r)) ? 1 : 0;
  EXPECT_GT(selectable, 0u);
  EXPECT_LT(selectable, size_t(list->GetItemCount())) << "the same rows are not selected";
  EXPECT_EQ(list->GetSelectedCount(), selectable);
  CloseProgram();
}

// The program's objects going while its window is still up, a table open
// in it: the table's column settings view goes with the table, and the lower
// tab control that showed it keeps no tab on it and paints on.
TEST_F(MainWindowTest, ClosingTheProgramUnderItsWindowLeavesNoTabOnAClosedTablesSettings) {
  CWndOstrelCmpDBObj* view = OpenTheFilesCustomers(false);
  ASSERT_NE(view, nullptr);
  CTabCtrlOstrelLower* lower = m_session->GetView()->GetTabCtrlLower();
  ASSERT_NE(lower, nullptr);
  const IOstrelTabpg* settings = nullptr;
  ASSERT_TRUE(Pump([&] {
    settings = view->GetWndCmpSettings();
    return settings && lower->GetItem(settings, true) >= 0;
  }, 30000)) << "the comparison made no settings view in the lower tabs";
  wxWindow* frame = Frame();
  m_session->Close();
  EXPECT_LT(lower->GetItem(settings, true), 0) << "a tab keeps the closed table's settings view";
  // Every tab painted: none may reach a page that is gone.
  lower->Refresh();
  lower->Update();
  EndProgram();
  // The window goes last, as it does when the program ends under it.
  uitest::Frame::Destroy(frame);
}

// Edit > Filter On (Ctrl+Shift+F) over a table's window opens the search
// toolbar of the page shown, and typing filters the table's rows.
TEST_F(MainWindowTest, FilterOnFromTheMenuOpensTheTablesSearchToolbar) {
  CWndOstrelCmpDBObj* view = OpenTheFilesCustomers(false);
  ASSERT_NE(view, nullptr);
  auto* top = dynamic_cast<CWndOstrelCmpSchObjFcd*>(m_session->GetView()->GetTabCtrlMain()->GetTabpg());
  ASSERT_NE(top, nullptr);
  view->GetList(0)->SetFocus();
  wxUpdateUIEvent update(CWndOstrelCmpSchObjFcd::ID_FILTER_ON);
  update.SetEventObject(Frame());
  Frame()->GetEventHandler()->ProcessEvent(update);
  EXPECT_TRUE(update.GetEnabled());
  wxCommandEvent on(wxEVT_MENU, CWndOstrelCmpSchObjFcd::ID_FILTER_ON);
  on.SetEventObject(Frame());
  Frame()->GetEventHandler()->ProcessEvent(on);
  ASSERT_TRUE(top->IsFilterOnOpen());
  ASSERT_NE(top->GetWndToolbarSearch(), nullptr);
  EXPECT_TRUE(top->GetWndToolbarSearch()->IsShownOnScreen());
  // Bob is on the first side only.
  top->GetWndSearch()->GetEdit()->SetValue("Bob");
  EXPECT_TRUE(Pump([&] {
    return !view->GetCmpBase()->IsRowFilterRunning() && view->GetList(0)->GetItemCount() == 1;
  }, 30000)) << view->GetList(0)->GetItemCount();
  CloseProgram();
}

// The explorer tab that shows a listed table and is then taken over by the
// same pair stored under My Comparisons follows the stored node: the SQL
// tab's where-clause panes are the stored pair's, which can write a new
// clause (the listed table's are virtual and cannot).
TEST_F(MainWindowTest, TheExplorerTabTakenOverByAStoredTableFollowsTheStoredNode) {
  CWndOstrelCmpDBObj* listedView = OpenTheFilesCustomers(false);
  ASSERT_NE(listedView, nullptr);
  NODE* listed = listedView->GetCmpBase()->GetNode();
  ASSERT_NE(listed, nullptr);
  ASSERT_TRUE(listed->IsVirtual());
  NODE* stored = nullptr;
  CWndOstrelCmpDBObj* view = OpenTheListedTableStored(listed, stored);
  ASSERT_NE(view, nullptr);
  CMainFrameViewOstrel* main = m_session->GetView();
  auto* top = dynamic_cast<CWndOstrelCmpSchObjFcd*>(main->GetTabCtrlMain()->GetTabpg());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetNode(), stored);
  // The SQL tab's where clauses: New is offered on both sides.
  main->ViewResultsetSQL();
  CWndOstrelDualWhereClause* dual = view->GetWndDualWcl();
  ASSERT_NE(dual, nullptr);
  ASSERT_TRUE(Pump([&] {
    return dual->IsShownOnScreen() && main->GetTabCtrlLower()->GetSQLTypeWnd(SQL_TYPE::RESULTSET) == dual;
  }, 30000));
  EXPECT_TRUE(Pump([&] {
    return dual->GetWndItemWhereClause(0)->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW) &&
           dual->GetWndItemWhereClause(1)->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW);
  }, 30000)) << m_hub->Dump();
  CloseProgram();
}

// The same with both sides on a database server, and with a server against
// a file.
TEST_P(MainWindowServerTest, OpeningATableOfTheComparisonShowsItsRowsInTheDataView) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  if (GetParam() == tlytest::ServerKind::SQLite) MakeSides();
  else MakeServerSides(server);
  if (HasFatalFailure()) return;
  StartAndAdd();
  if (HasFatalFailure()) return;
  OpenTheCustomersAndSeeTheirRows();
  CloseProgram();
}

// A server against a file (the file against a file is the case above).
class MainWindowServerFileTest : public MainWindowServerTest {};

TEST_P(MainWindowServerFileTest, OpeningATableOfAServerAgainstAFileShowsItsRowsInTheDataView) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  MakeServerSides(server, true);
  if (HasFatalFailure()) return;
  StartAndAdd();
  if (HasFatalFailure()) return;
  OpenTheCustomersAndSeeTheirRows(true);
  CloseProgram();
}

INSTANTIATE_TEST_SUITE_P(Servers, MainWindowServerTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL,
                                           tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, MainWindowServerFileTest,
                         ::testing::Values(tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
