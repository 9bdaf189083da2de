// The repository wizard on the display, against SQLite files: it offers what
// the database's level allows and runs the engine to the end; and the
// data-sources dialog runs it, makes the new repository the program's,
// edits the connected entry and disconnects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "testsupport/dsfixture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "testsupport/tempfiles.h"
#include "testsupport/testrepository.h"
#include "tlymcom/datasource/ostreltr.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dsdialogs/dialogostreldslist.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"
#include "tlymmn/dsdialogs/dialogostrelrepwizard.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"

namespace {

namespace fs = std::filesystem;
using Begin = CDialogOstrelRepBegin;

// Every test works on a fresh SQLite file registered as the data source "Wizard". The engine and
// the dialogs reach it through its entry number, while m_db is a separate connection through which
// a test prepares the database or looks at the result.
class RepWizDlgTest : public dstest::DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    // The remembered script folder and the configured repository are shared by the whole process,
    // so both are cleared before a test and again after it. A folder left over would keep the
    // wizard from asking for a script.
    COstrelRepScripts::ClearRememberedFolder();
    COstrelDsSetup::Get().ResetRepository();
    tagDataSourceEntry e;
    e.m_strName = "Wizard";
    e.m_strParams = m_file.ConnString();
    m_nEntry = COstrelDsSetup::Get().AddEntry(e);
    ASSERT_NE(m_nEntry, uint32_t(-1));
    ASSERT_TRUE(m_db.Connect(m_file.ConnString()));
    // Message boxes would wait for a user. The handler answers at once with m_answer and keeps
    // "caption: text", which HasBox searches and failing checks print.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return m_answer;
    });
  }
  // The handlers go first, since they refer to this fixture and to locals of the test. The
  // repository is disconnected before its setting and the facade instance are dropped, and the
  // base class, set up first, is torn down last.
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    MXWndRepWizParent<repwizDialogTYPE>::SetFileChooser(nullptr);
    m_db.Disconnect();
    if (COstrelComFcd::Get()->IsConnectedToRepository()) COstrelComFcd::Get()->DisconnectFromRepository();
    COstrelDsSetup::Get().ResetRepository();
    COstrelComFcd::DestroyInstance();
    COstrelRepScripts::ClearRememberedFolder();
    DsTest::TearDown();
  }

  // An engine already connected to the test's entry, with the scripts of the test repository. The
  // dialog holds a reference to it, so a test must declare the engine before the dialog to have it
  // destroyed after the dialog.
  std::unique_ptr<COstrelRepWizard> Engine() {
    auto engine = std::make_unique<COstrelRepWizard>(m_nEntry, nullptr);
    engine->SetSqlFolder(tlytest::TestRepository::SqlFolder());
    EXPECT_EQ(engine->Connect(), 0);
    return engine;
  }
  std::unique_ptr<CDialogOstrelRepWizard> Open(COstrelRepWizard& engine) {
    auto dlg = std::make_unique<CDialogOstrelRepWizard>(engine, nullptr);
    dlg->Show();
    // The first page is not there as soon as Show returns, so events are pumped until it exists;
    // the tests use the page without a further check.
    EXPECT_TRUE(PumpUntil([&] { return dlg->GetBeginPage() != nullptr; }, 5000));
    return dlg;
  }
  // The actions on offer, in the fixed order Create, Update, Modify, Drop, so that a test can
  // compare the whole list and also notices an action too many.
  static std::vector<int> Enabled(const Begin& page) {
    std::vector<int> out;
    for (int id : {Begin::IDC_CREATE, Begin::IDC_UPDATE, Begin::IDC_MODIFY, Begin::IDC_DROP})
      if (page.GetRadio(id)->IsEnabled()) out.push_back(id);
    return out;
  }
  static bool NextEnabled(CDialogOstrelRepWizard& dlg) {
    // The button's state is worked out by update handlers. They are run here by hand, or the
    // answer could be the state from before the last change.
    dlg.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dlg.FindWindow(wxID_OK)->IsEnabled();
  }
  // Next, then Finish; the engine's end closes the dialog: its result.
  static int RunToEnd(CDialogOstrelRepWizard& dlg) {
    // The same button is Next on the first page and Finish on the second, so the dialog must be on
    // its first page, with a choice that leaves Finish enabled, when this is called.
    dlg.OnOK();
    EXPECT_EQ(dlg.GetIndex(), 1u);
    EXPECT_TRUE(NextEnabled(dlg));
    dlg.OnOK();
    EXPECT_TRUE(PumpUntil([&] { return !dlg.IsShown(); }, 120000));
    // The dialog can be hidden before the engine's thread has ended. Joining it here lets the
    // caller read the database and the engine's level without a race.
    dlg.GetEngine().Join();
    return dlg.GetReturnCode();
  }
  // Reads the level over a connection of its own, independent of what the engine believes. A
  // failed connection gives -1, which differs from the 0 of a database without a repository.
  int32_t Level() {
    COstrelTr tr;
    if (QVSqlFailed(tr.Connect(m_file.ConnString().c_str()))) return -1;
    const int32_t level = tr.GetRepositoryLevel();
    tr.Disconnect();
    return level;
  }
  void MakeLevel(int level) { ASSERT_TRUE(tlytest::TestRepository::MakeLevel(m_file.ConnString(), level)); }

  bool HasBox(const std::string& text) const {
    for (const std::string& b : m_boxes)
      if (b.find(text) != std::string::npos) return true;
    return false;
  }

  tlytest::TempSqlite m_file;
  tlytest::OdbcConn m_db;
  uint32_t m_nEntry = uint32_t(-1);
  std::vector<std::string> m_boxes;
  // The answer given to every box. With Yes, the question after a missing or wrong script leads on
  // to choosing a file.
  int m_answer = qvmb::IDYES;
};

TEST_F(RepWizDlgTest, AnEmptyDatabaseOffersOnlyCreateAndReachesTheCurrentLevel) {
  auto engine = Engine();
  auto dlg = Open(*engine);
  const Begin& page = *dlg->GetBeginPage();
  EXPECT_EQ(Enabled(page), std::vector<int>{Begin::IDC_CREATE});
  EXPECT_TRUE(page.GetRadio(Begin::IDC_CREATE)->GetValue());
  EXPECT_EQ(page.GetDescription(), "Create a new repository");
  EXPECT_FALSE(page.GetIncompleteNote()->IsShown());
  // The title is set during idle handling, which is called directly here and after every change of
  // page.
  dlg->OnKickIdle(0, 0);
  EXPECT_EQ(dlg->GetTitle(), "Repository Wizard");
  EXPECT_TRUE(NextEnabled(*dlg));
  dlg->OnOK();
  dlg->OnKickIdle(0, 0);
  EXPECT_EQ(dlg->GetTitle(), "Create new repository");
  // The tables row is fixed for a creation, its Yes in the plain colour.
  EXPECT_EQ(dlg->GetGridPage()->GetTablesCombo()->GetSelection(), 0);
  tagPenAttr yes;
  // Item 0 is Yes and item 1 is No. The colour is asked for item 0 because Yes is plain for a
  // creation but a warning for Drop.
  ASSERT_TRUE(dlg->GetGridPage()->GetTablesCombo()->GetPenAttr(0, false, false, yes));
  EXPECT_EQ(yes.m_clrText, QVGetSysColorRef(wxSYS_COLOUR_WINDOWTEXT));
  // Going back checks the title once more and also returns to the first page, from where RunToEnd
  // has to start.
  dlg->OnBnClickedBack();
  dlg->OnKickIdle(0, 0);
  EXPECT_EQ(dlg->GetTitle(), "Repository Wizard");
  EXPECT_EQ(RunToEnd(*dlg), 0) << ::testing::PrintToString(m_boxes);
  EXPECT_EQ(Level(), COstrelRepWizard::CURRENT_LEVEL);
  EXPECT_EQ(engine->GetRepositoryLevel(), COstrelRepWizard::CURRENT_LEVEL);
}

// An older level offers Update (and Drop); its step's script is missing from
// the installed folder, so the user is asked for it: a file of another name
// is refused with a question, the right one in other letter case taken.
TEST_F(RepWizDlgTest, AnOlderLevelOffersUpdateAndReachesTheCurrentLevel) {
  MakeLevel(143);
  const fs::path other = m_dir / "elsewhere" / "other.sql";
  // The script is wanted as upd_rep_143_144.sql; the capitals in this name are there to prove that
  // letter case is ignored.
  const fs::path step = m_dir / "steps" / "Shared" / "144" / "UPD_REP_143_144.SQL";
  fs::create_directories(other.parent_path());
  fs::create_directories(step.parent_path());
  // Every script creates a table of its own name, so the queries at the end can tell which scripts
  // were run and which were not.
  std::ofstream(other) << "create table rw_wrong (x integer);\n";
  std::ofstream(step) << "create table rw_step_144 (x integer);\n";
  // The step after it, found in the same folder without asking.
  const fs::path steps = step.parent_path().parent_path();
  fs::create_directories(steps / "145");
  std::ofstream(steps / "145" / "upd_rep_144_145.sql") << "create table rw_step_145 (x integer);\n";
  // The run looks for these scripts in the chosen folder too. They hold just an SQL comment, so
  // they are found and change nothing.
  for (const char* f : {"ostrel_dbms_object", "ostrel_dbms_sql_key", "ostrel_dbms_column_code", "ostrel_replevel"})
    std::ofstream(steps / (std::string(f) + ".sql")) << "-- none\n";
  std::vector<std::string> asked;
  MXWndRepWizParent<repwizDialogTYPE>::SetFileChooser([&](wxWindow*, const std::string& required) {
    // The request is noted before the size is tested, so size 1 means the first request: it gets
    // the wrong file and the next one gets the right file.
    asked.push_back(required);
    return (asked.size() == 1 ? other : step).string();
  });
  auto engine = Engine();
  auto dlg = Open(*engine);
  const Begin& page = *dlg->GetBeginPage();
  EXPECT_EQ(Enabled(page), (std::vector<int>{Begin::IDC_UPDATE, Begin::IDC_DROP}));
  EXPECT_TRUE(page.GetRadio(Begin::IDC_UPDATE)->GetValue());
  EXPECT_EQ(RunToEnd(*dlg), 0) << ::testing::PrintToString(m_boxes);
  // Two requests for the same name: the first answer was refused and the second taken. The step
  // from 144 to 145 does not appear, since its script lay beside the chosen one.
  EXPECT_EQ(asked, (std::vector<std::string>{"upd_rep_143_144.sql", "upd_rep_143_144.sql"}));
  EXPECT_TRUE(HasBox("SQL Script File Not Found: Unable to find sql script file upd_rep_143_144.sql"));
  EXPECT_TRUE(HasBox("Incorrect SQL Script File: other.sql is not the required sql script file"));
  EXPECT_EQ(Level(), COstrelRepWizard::CURRENT_LEVEL);
  tlytest::Result rows;
  EXPECT_TRUE(m_db.Query("select count(*) from rw_step_144", &rows));
  EXPECT_TRUE(m_db.Query("select count(*) from rw_step_145", &rows));
  // The query must fail, because the refused script was never run and its table does not exist.
  EXPECT_FALSE(m_db.Query("select count(*) from rw_wrong", &rows));
}

TEST_F(RepWizDlgTest, AHalfMadeRepositorySaysSoAndOffersOnlyDrop) {
  // A level table without its level: a creation that was cut short.
  ASSERT_TRUE(m_db.Exec("create table ostrel_repository (rep_type_cd char(8) not null primary key, replevel "
                        "smallint)"));
  auto engine = Engine();
  // The level table exists but has no row, and that is what the engine takes for a creation that
  // did not finish. The rest of the test depends on it.
  ASSERT_TRUE(engine->IsIncomplete());
  auto dlg = Open(*engine);
  const Begin& page = *dlg->GetBeginPage();
  EXPECT_EQ(Enabled(page), std::vector<int>{Begin::IDC_DROP});
  EXPECT_TRUE(page.GetRadio(Begin::IDC_DROP)->GetValue());
  EXPECT_TRUE(page.GetIncompleteNote()->IsShown());
  EXPECT_NE(page.GetIncompleteNote()->GetLabel().find("did not finish"), wxString::npos);
  dlg->OnOK();
  // Drop starts with its tables row at No, which has nothing to run.
  CQVComboBox* tables = dlg->GetGridPage()->GetTablesCombo();
  EXPECT_EQ(tables->GetSelection(), 1);
  EXPECT_TRUE(tables->IsEnabled());
  EXPECT_FALSE(NextEnabled(*dlg));
  // Setting a combo box's selection from code sends no event, so the event is built and sent by
  // hand. The selection has to be set before that, as the handler reads it from the control.
  wxCommandEvent change(wxEVT_COMBOBOX, tables->GetId());
  change.SetEventObject(tables);
  tables->SetSelection(0);
  tables->ProcessWindowEvent(change);
  EXPECT_TRUE(NextEnabled(*dlg));
  // RunToEnd does not fit here: it expects Finish to be enabled as soon as the second page opens,
  // but with the tables at No it is disabled until Yes is chosen.
  dlg->OnOK();
  EXPECT_TRUE(PumpUntil([&] { return !dlg->IsShown(); }, 120000));
  engine->Join();
  EXPECT_EQ(dlg->GetReturnCode(), 0) << ::testing::PrintToString(m_boxes);
  // Level 0 means that the half-made level table is gone as well.
  EXPECT_EQ(Level(), 0);
}

// Dropping the tables loses the repository: only a remembered Yes drops them.
// The choice is remembered per data source and action, so Create keeps its
// own; the dialect of a file database has no grantee, permission or synonym.
TEST_F(RepWizDlgTest, DropTablesDefaultsToNoWhateverIsRemembered) {
  // A creation cut short: Drop is the one action offered.
  ASSERT_TRUE(m_db.Exec("create table ostrel_repository (rep_type_cd char(8) not null primary key, replevel "
                        "smallint)"));
  // The choices are stored under the number of the data source, one value per row and action, such
  // as Schema_DROP or Schema_CREATE.
  const std::string section = "RepositoryWizard\\ds\\" + std::to_string(m_nEntry);
  struct Case {
    const char* name;
    int remembered;  // -1: nothing remembered
    int shown;
  };
  // Just a remembered 0 shows Yes. Nothing, 1, 5 and -7 all end at 1, so a damaged or missing
  // value can never preselect dropping the tables.
  const Case cases[] = {{"nothing remembered", -1, 1}, {"Yes", 0, 0}, {"No", 1, 1},
                        {"above No", 5, 1},           {"negative", -7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value is removed first, so that the case with nothing remembered does not meet what an
    // earlier run or case has stored.
    plt::AppProfile().DeleteValue(section.c_str(), "Schema_DROP");
    if (c.remembered != -1) plt::AppProfile().WriteInt(section.c_str(), "Schema_DROP", c.remembered);
    // A new engine and dialog for each case, so that the selection comes from the stored value and
    // not from the state of the case before.
    auto engine = Engine();
    auto dlg = Open(*engine);
    ASSERT_TRUE(dlg->GetBeginPage()->GetRadio(Begin::IDC_DROP)->GetValue());
    dlg->OnOK();
    CWndOstrelPropertyGridRep& grid = *dlg->GetGridPage();
    EXPECT_EQ(grid.GetTablesCombo()->GetSelection(), c.shown);
    tagPenAttr yes;
    ASSERT_TRUE(grid.GetTablesCombo()->GetPenAttr(0, false, false, yes));
    EXPECT_EQ(yes.m_clrText, LOGTYPE::WARNING.GetColor()) << "Yes to Drop is drawn as a warning";
    // For Drop this flag says that the tables are to be dropped. It must follow the selection
    // shown, and Finish is enabled only with it, since no other row here gives the run anything to
    // do.
    EXPECT_EQ(engine->GetCreateSchema(), c.shown == 0);
    EXPECT_EQ(NextEnabled(*dlg), c.shown == 0);
    // A null combo box means that the grid has no such row, which is how options unknown to the
    // database's dialect are left out.
    EXPECT_EQ(grid.GetGranteeCombo(), nullptr);
    EXPECT_EQ(grid.GetSynonymCombo(), nullptr);
    EXPECT_EQ(grid.GetPageSizeCombo(), nullptr);
    dlg->OnCancel();
  }
  // Choosing Yes for Drop is remembered under Drop's entry only.
  plt::AppProfile().DeleteValue(section.c_str(), "Schema_DROP");
  plt::AppProfile().DeleteValue(section.c_str(), "Schema_CREATE");
  auto engine = Engine();
  auto dlg = Open(*engine);
  dlg->OnOK();
  CQVComboBox* tables = dlg->GetGridPage()->GetTablesCombo();
  tables->SetSelection(0);
  wxCommandEvent change(wxEVT_COMBOBOX, tables->GetId());
  change.SetEventObject(tables);
  tables->ProcessWindowEvent(change);
  EXPECT_TRUE(NextEnabled(*dlg));
  EXPECT_EQ(plt::AppProfile().GetInt(section.c_str(), "Schema_DROP", -1), 0);
  // Reading with -1 as the default tells "nothing stored" from a stored 0 or 1: Create's value
  // must still be missing after the choice made for Drop.
  EXPECT_EQ(plt::AppProfile().GetInt(section.c_str(), "Schema_CREATE", -1), -1);
  dlg->OnCancel();
}

// PostgreSQL has a repository group and permissions: their rows carry the
// action's verb, a remembered choice above No shows No, and a missing one is
// remembered as No.
TEST_F(RepWizDlgTest, GranteeAndPermissionRowsOnPostgreSQL) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL);
  // Without a server to connect to, the test is skipped with the reason and does not fail.
  if (!pg.Available()) GTEST_SKIP() << pg.Unavailable();
  tagDataSourceEntry e = dstest::ServerEntry(pg, "PgWizard");
  const uint32_t entry = COstrelDsSetup::Get().AddEntry(e);
  ASSERT_NE(entry, uint32_t(-1));
  const std::string section = "RepositoryWizard\\ds\\" + std::to_string(entry);
  // Built by hand, because Engine() connects to the SQLite entry of the fixture and not to this
  // one.
  auto engine = std::make_unique<COstrelRepWizard>(entry, nullptr);
  engine->SetSqlFolder(tlytest::TestRepository::SqlFolder());
  ASSERT_EQ(engine->Connect(), 0);
  auto dlg = std::make_unique<CDialogOstrelRepWizard>(*engine, nullptr);
  dlg->Show();
  ASSERT_TRUE(PumpUntil([&] { return dlg->GetBeginPage() != nullptr; }, 5000));
  // The action on offer depends on what the server's database holds, so its code and verb are
  // taken from the engine and used for the value names and labels expected below.
  const std::string code = engine->GetAction().GetCD();
  const std::string verb = engine->GetAction().GetVerb();
  // Both values are prepared before the grid page opens, since that is when they are turned into
  // selections: 5 is out of range and the permission is missing.
  plt::AppProfile().WriteInt(section.c_str(), ("Grantee_" + code).c_str(), 5);
  plt::AppProfile().DeleteValue(section.c_str(), ("Permission_" + code).c_str());
  dlg->OnOK();
  CWndOstrelPropertyGridRep& grid = *dlg->GetGridPage();
  ASSERT_NE(grid.GetGranteeCombo(), nullptr);
  ASSERT_NE(grid.GetPermissionCombo(), nullptr);
  EXPECT_EQ(grid.GetSynonymCombo(), nullptr);
  EXPECT_EQ(grid.GetBackupFileEdit(), nullptr);
  const uint32_t options = grid.GetOptionsCategory();
  EXPECT_EQ(grid.GetItem(options, grid.GetGranteeItem()).m_label.m_strText, verb + " ostrel_group group");
  EXPECT_EQ(grid.GetItem(options, grid.GetPermissionItem()).m_label.m_strText, "Grant Permissions to ostrel_group");
  EXPECT_EQ(grid.GetGranteeCombo()->GetSelection(), 1);
  EXPECT_EQ(grid.GetPermissionCombo()->GetSelection(), 1);
  EXPECT_FALSE(engine->GetCreateGrantee());
  // The missing choice is not just shown as No but also written back as 1, before the user has
  // touched the row.
  EXPECT_EQ(plt::AppProfile().GetInt(section.c_str(), ("Permission_" + code).c_str(), -1), 1);
  CQVComboBox* grantee = grid.GetGranteeCombo();
  grantee->SetSelection(0);
  wxCommandEvent change(wxEVT_COMBOBOX, grantee->GetId());
  change.SetEventObject(grantee);
  grantee->ProcessWindowEvent(change);
  EXPECT_TRUE(engine->GetCreateGrantee());
  EXPECT_EQ(plt::AppProfile().GetInt(section.c_str(), ("Grantee_" + code).c_str(), -1), 0);
  dlg->OnCancel();
}

TEST_F(RepWizDlgTest, NoActionLeavesNextDisabledAndCancelEndsWith4096) {
  MakeLevel(105);
  {
    // The block ends this engine and dialog before the configured repository changes, so the
    // second pair starts from the new setting.
    auto engine = Engine();
    auto dlg = Open(*engine);
    EXPECT_EQ(Enabled(*dlg->GetBeginPage()), std::vector<int>{Begin::IDC_DROP});
  }
  // Level 105 cannot be updated, and the configured repository is not dropped.
  COstrelDsSetup::Get().SetRepository(m_nEntry);
  auto engine = Engine();
  auto again = Open(*engine);
  // The database is the same as before; being the configured repository is what takes Drop away,
  // and no action is left.
  EXPECT_TRUE(Enabled(*again->GetBeginPage()).empty());
  EXPECT_EQ(again->GetBeginPage()->GetDescription(), Begin::NO_ACTION);
  EXPECT_FALSE(NextEnabled(*again));
  again->OnCancel();
  EXPECT_EQ(again->GetReturnCode(), COstrelRepWizard::RESULT_CANCELED);
}

// The data-sources dialog's wizard makes the repository and connects it;
// the connected entry can be renamed only; Disconnect lets it go.
TEST_F(RepWizDlgTest, WizardThenSetConnectEditAndDisconnect) {
  CDialogOstrelDsList list(nullptr);
  list.SetSqlFolder(tlytest::TestRepository::SqlFolder());
  list.Show();
  // FindEntry turns an entry number into a row of the list, negative when there is none. Number
  // and row need not be equal, so the row is looked up anew whenever its text is read.
  ASSERT_TRUE(PumpUntil([&] { return list.FindEntry(int(m_nEntry)) >= 0; }, 5000));
  ASSERT_TRUE(list.SelectEntry(int(m_nEntry)));
  list.OnKickIdle(0, 0);
  EXPECT_TRUE(list.GetButton(CDialogOstrelDsList::IDC_WIZARD)->IsEnabled());
  bool drove = false;
  // OnWizard does not return until the wizard has ended. This callback gets the dialog once it is
  // shown and presses Next and Finish; without it the test would wait for a user.
  list.SetOnWizardShown([&](CDialogOstrelRepWizard& dlg) {
    drove = true;
    dlg.OnOK();
    dlg.OnOK();
  });
  list.OnWizard();
  EXPECT_TRUE(drove);
  EXPECT_EQ(Level(), COstrelRepWizard::CURRENT_LEVEL);
  // No repository was configured: the new one became it.
  EXPECT_EQ(COstrelDsSetup::Get().GetRepositry(), int(m_nEntry)) << ::testing::PrintToString(m_boxes);
  EXPECT_TRUE(COstrelComFcd::Get()->IsConnectedToRepository());
  EXPECT_EQ(list.GetList()->GetString(unsigned(list.FindEntry(int(m_nEntry)))), "Wizard  (repository)");
  list.OnKickIdle(0, 0);
  EXPECT_FALSE(list.GetButton(CDialogOstrelDsList::IDC_SET_CONNECT)->IsEnabled());
  EXPECT_TRUE(list.GetButton(CDialogOstrelDsList::IDC_DISCONNECT)->IsEnabled());

  // Edit over the repository's connection: only the name can change.
  bool connected = false, edited = false;
  // OnEdit blocks in the setup dialog's own event loop. The call must be queued beforehand, so
  // that this loop runs it while the dialog is open; it finds the dialog among the top-level
  // windows.
  wxTheApp->CallAfter([&] {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* setup = dynamic_cast<CDialogOstrelDsSetup*>(w)) {
        connected = setup->IsConnected();
        setup->GetDetailDialog().GetNameEdit()->SetValue("Renamed");
        setup->OnOK();
        edited = true;
      }
  });
  list.OnEdit();
  EXPECT_TRUE(edited);
  EXPECT_TRUE(connected);
  std::string name;
  COstrelDsSetup::Get().GetName(name, m_nEntry);
  EXPECT_EQ(name, "Renamed");
  EXPECT_EQ(list.GetList()->GetString(unsigned(list.FindEntry(int(m_nEntry)))), "Renamed  (repository)");
  // Renaming the entry must not cost the connection that is open on it.
  EXPECT_TRUE(COstrelComFcd::Get()->IsConnectedToRepository());

  list.OnDisconnect();
  EXPECT_FALSE(COstrelComFcd::Get()->IsConnectedToRepository());
  // A value of -1 means that no repository is configured: Disconnect clears the setting as well as
  // the connection, and the list text loses its "(repository)".
  EXPECT_EQ(COstrelDsSetup::Get().GetRepositry(), -1);
  EXPECT_EQ(list.GetList()->GetString(unsigned(list.FindEntry(int(m_nEntry)))), "Renamed");
  list.OnKickIdle(0, 0);
  EXPECT_TRUE(list.GetButton(CDialogOstrelDsList::IDC_SET_CONNECT)->IsEnabled());
  EXPECT_FALSE(list.GetButton(CDialogOstrelDsList::IDC_DISCONNECT)->IsEnabled());

  // Set/Connect makes it the repository again.
  list.OnSetConnect();
  // The entry already holds the repository made by the wizard, so connecting is enough and no
  // script has to run. The setting, the connection and the entry marked in the dialog must agree
  // again.
  EXPECT_EQ(COstrelDsSetup::Get().GetRepositry(), int(m_nEntry)) << ::testing::PrintToString(m_boxes);
  EXPECT_TRUE(COstrelComFcd::Get()->IsConnectedToRepository());
  EXPECT_EQ(list.GetRepositoryShown(), int(m_nEntry));
  list.OnCancel();
}

}  // namespace
