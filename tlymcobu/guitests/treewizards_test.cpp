// The folder synchronize and sync-script wizards on the test display, over a
// folder of real table pairs (SQLite files, or PostgreSQL against MariaDB):
// the wizard is driven page by page from the items page, the tree's task
// runs with what the wizard filled in, and a new comparison of the folder
// finds the target side in line with the source.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "tlymcmp/tree/ostrelsvcgensyncscript.h"
#include "tlymcmpu/cmplist/listctrlostrelcmptree.h"
#include "tlymcmpu/view/wndostrelgridsynchronize.h"
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"
#include "tlymcmpu/view/dialogostrelsyncwizard.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcmpu/view/wndostrelgridgensyncscript.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "testsupport/datatreefixture.h"
#include "testsupport/doubles/samplescripts.h"

namespace treewizardstest {

using tlytest::ServerKind;

// The rows of a table on one side, in id order, each as its values.
std::string RowsOf(tlytest::OdbcConn& db, const std::string& table) {
  tlytest::Result r;
  if (!db.Query("select * from " + table + " order by id", &r)) return "<error> " + db.LastError();
  std::string out;
  for (const tlytest::Row& row : r.rows) {
    for (const auto& value : row) out += value.value_or("-") + " ";
    out += ",";
  }
  return out;
}

// The statements of a script file run one by one on a connection (comment
// lines skipped, a statement ends with ";" at the end of a line): the
// first failure's text, empty when all ran.
std::string RunScript(tlytest::OdbcConn& db, const std::string& path, int* count) {
  std::ifstream in(path);
  if (!in) return "cannot read " + path;
  std::string line, stmt;
  *count = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 2, "--") == 0) continue;
    stmt += line + "\n";
    const auto last = line.find_last_not_of(" \t");
    if (line[last] != ';') continue;
    stmt.erase(stmt.find_last_of(';'));
    if (!db.Exec(stmt)) return stmt + ": " + db.LastError();
    ++*count;
    stmt.clear();
  }
  return {};
}

bool Shown(const CQVWndPropertyGrid& grid, uint32_t category) {
  const auto* c = grid.GetCategory(category);
  return c && c->m_bShow;
}

class TreeWizardsTest : public datatree::DataTreeTest {
 public:
  // SQLite: the sides are files next to an SQLite repository; PostgreSQL:
  // a PostgreSQL source and a MariaDB target.
  bool ServerSides() const override { return GetParam() != ServerKind::SQLite; }
  int PairCount() const override { return 3; }

 protected:
  void SetUp() override {
    DataTreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Side 1 takes every kind of change, the folder's own settings too.
    std::vector<NODE*> pairs = m_items;
    pairs.push_back(m_folder);
    for (NODE* n : pairs)
      Exec("update ostrel_resultset_xref set sync_item_delete_ind = 1, sync_item_insert_ind = 1, "
           "sync_item_update_ind = 1 where rs_oid = " +
           std::to_string(n->GetRsOid(1)) + " and rs_oid_other = " + std::to_string(n->GetRsOid(0)));
    for (const char* section : {CDialogOstrelSynchronizeBegin::SECTION, CDialogOstrelGenerateSyncScriptBegin::SECTION})
      plt::Profile(plt::GetAppProfileName()).DeleteSection(section);
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return m_answer;
    });
    OpenFolder();
    if (HasFatalFailure()) return;
    ASSERT_EQ(RunTask(-1), 0u) << m_hub->Dump();
    size_t differ = 0;
    for (NODE* n : m_items) differ += Clean(n) ? 0 : 1;
    ASSERT_GE(differ, 2u) << "the pairs differ at first";
    m_frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(40, 40), wxSize(900, 340), wxBORDER_NONE);
    m_view = new CWndOstrelCmpTree(m_tree, dynamic_cast<COstrelCmpObjAncFcd*>(m_folderFcd));
    ASSERT_TRUE(m_view->CreateOnDemand(m_frame, wxRect(0, 0, 900, 340)));
    m_frame->Show();
    ASSERT_TRUE(PumpView([&] { return m_view->GetTreeList()->GetItemCount() == PairCount() && !m_tree->IsActive(); }))
        << "active " << m_tree->IsActive() << " running " << m_tree->IsRunning();
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    if (m_tree) {
      m_tree->StopThreadsWait();
      m_tree->WaitTaskThread();
    }
    if (m_view) {
      m_view->DestroyWindow();
      delete m_view;
      m_view = nullptr;
    }
    if (m_frame) uitest::Frame::Destroy(m_frame);
    // The fixture's window hears the tree again for its own clean-up.
    if (m_tree) m_tree->SetNotifyWindow(&m_wnd);
    DataTreeTest::TearDown();
  }
  // Runs the event loop, the page's idle pass and the posted messages until
  // `done` holds.
  template <class F>
  bool PumpView(F done, int ms = 60000) {
    return PumpUntil([&] {
      wxIdleEvent idle;
      if (m_view) m_view->ProcessWindowEvent(idle);
      plt::ProcessMessageQueue();
      return done();
    }, ms);
  }
  // The pair is equal after the last comparison of the folder.
  bool Clean(NODE* n) {
    const datatree::PairCounts c = TreeCounts(n);
    return c.new0 == 0 && c.new1 == 0 && c.dif == 0;
  }
  // Compares the folder again from the items page and tells whether every
  // pair is equal and the target tables hold the source's rows.
  void ExpectInLine() {
    ASSERT_EQ(m_view->OnTaskStartEx({}, true), 0);
    ASSERT_TRUE(PumpView([&] { return !m_tree->IsRunning() && !m_tree->IsActive(); })) << m_hub->Dump();
    for (size_t i = 0; i < m_items.size(); ++i) {
      EXPECT_TRUE(Clean(m_items[i])) << "pair " << i << " " << m_log.Dump() << m_hub->Dump();
      const std::string source = RowsOf(m_side[0], Quoted(0, m_tables[i]));
      EXPECT_NE(source.rfind("<error>", 0), 0u) << source;
      EXPECT_EQ(RowsOf(m_side[1], Quoted(1, m_tables[i])), source);
    }
  }
  // Presses the wizard's Next or Finish button.
  static void Press(wxDialog* wizard, int id = wxID_OK) {
    wxWindow* button = wizard->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
  // Runs `steps` on the wizard once it shows modally.
  template <class W>
  void WhenShown(std::function<void(W&)> steps) {
    wxTheApp->CallAfter([steps] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* wizard = dynamic_cast<W*>(w)) {
          steps(*wizard);
          if (wizard->IsModal()) wizard->EndModal(wxID_CANCEL);
          return;
        }
      ADD_FAILURE() << "no wizard shows";
    });
  }
  // Waits for the end of a synchronize or script task started from the page.
  void WaitTask() {
    ASSERT_TRUE(PumpView([&] { return !m_tree->IsRunning() && !m_tree->IsActive(); })) << m_hub->Dump();
    m_tree->WaitTaskThread();
    plt::ProcessMessageQueue();
  }

  // The cases, run over each pairing of sides.
  void SynchronizeFromTheWizardLeavesTheTargetInLine();
  void SyncScriptFromTheWizardRunOnTheTargetLeavesItInLine();
  void PageGivenItsNodeBindsTheFolderComparison();

  wxFrame* m_frame = nullptr;
  CWndOstrelCmpTree* m_view = nullptr;
  std::vector<std::string> m_boxes;
  int m_answer = qvmb::IDNO;
};

// Synchronize all items toward side 1: the begin page offers side 1, the
// settings page shows only side 1's settings, Finish fills the target's
// record, and the recompare finds nothing left to do.
void TreeWizardsTest::SynchronizeFromTheWizardLeavesTheTargetInLine() {
  bool finished = false;
  WhenShown<CDialogOstrelSynchronizeWizard>([&](CDialogOstrelSynchronizeWizard& wizard) {
    CDialogOstrelSynchronizeBeginAnc* begin = wizard.GetBeginPage();
    ASSERT_TRUE(begin->GetTargetButton(1)->GetValue()) << "nothing saved: side 1";
    EXPECT_EQ(begin->GetItemsList()->GetString(begin->GetItemsList()->GetSelection()), "All (3)");
    std::string title;
    wizard.GetTitle(title);
    EXPECT_EQ(title.rfind("Synchronize ", 0), 0u) << title;
    Press(&wizard);
    CWndOstrelGridSynchronize* settings = wizard.GetSettingsPage();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(wizard.GetPage(), settings);
    settings->OnIdleUpdateCmdUI();
    EXPECT_TRUE(Shown(*settings, settings->GetSvc(1)->GetCategory(0)));
    EXPECT_FALSE(Shown(*settings, settings->GetSvc(0)->GetCategory(0))) << "only the target's settings";
    SYNCITEM_DATA probe;
    EXPECT_EQ(settings->Validate(probe), 0) << probe.IsValid() << " key " << probe.m_pWclKey->GetCD() << " ins "
                                           << probe.IsUpdType(SYNCITEM_UPDTYPE::Ins);
    EXPECT_TRUE(settings->OnUpdateNext());
    // Back and the other side: its settings show instead.
    wizard.OnBnClickedBack();
    begin->GetTargetButton(0)->SetValue(true);
    Press(&wizard);
    settings->OnIdleUpdateCmdUI();
    EXPECT_TRUE(Shown(*settings, settings->GetSvc(0)->GetCategory(0)));
    EXPECT_FALSE(Shown(*settings, settings->GetSvc(1)->GetCategory(0)));
    wizard.OnBnClickedBack();
    begin->GetTargetButton(1)->SetValue(true);
    Press(&wizard);
    // Nothing changed: the record is filled, nothing stored, nothing said.
    const std::string done = "successfully updated";
    EXPECT_EQ(settings->OnWizardNext(), 0);
    EXPECT_EQ(m_hub->Dump().find(done), std::string::npos);
    // Another error limit chosen: Finish stores it and says so.
    CQVComboBoxGrid* limit = settings->GetSvc(1)->GetErrorLimitBox();
    ASSERT_GT(limit->GetCount(), 2u);
    limit->SetSelection(2);
    Press(&wizard);
    finished = !wizard.IsModal() || wizard.GetReturnCode() == wxID_OK;
    EXPECT_NE(m_hub->Dump().find(done), std::string::npos) << "the stored change is logged";
    EXPECT_NE(m_hub->Dump().find("Updates properties for"), std::string::npos);
  });
  ASSERT_TRUE(m_view->AllowSynchronize()) << m_tree->GetAllCount() << " active " << m_tree->IsActive();
  m_view->OnSynchronize(&ITEMSTYPE::All);
  ASSERT_TRUE(finished);
  WaitTask();
  EXPECT_EQ(plt::Profile(plt::GetAppProfileName()).GetInt(CDialogOstrelSynchronizeBegin::SECTION, "TargetDo", -9), 1);
  ExpectInLine();
}

// The sync script of the selected items toward side 1: the page refuses a
// relative output folder and a folder that cannot be made, takes a bare
// file name into the work folder, and the script, run on the target,
// leaves nothing to do.
void TreeWizardsTest::SyncScriptFromTheWizardRunOnTheTargetLeavesItInLine() {
  tlytest::TempDir dir;
  const std::string work = dir.Path() + "/work";
  m_view->GetTreeList()->SelectRow(std::vector<int32_t>{0, 1, 2}, true, false);
  bool finished = false;
  WhenShown<CDialogOstrelGenerateSyncScriptWizard>([&](CDialogOstrelGenerateSyncScriptWizard& wizard) {
    CDialogOstrelSynchronizeBeginAnc* begin = wizard.GetBeginPage();
    EXPECT_FALSE(begin->GetRestartSynchronized()->IsEnabled());
    EXPECT_FALSE(begin->GetRestartSynchronized()->GetValue());
    ASSERT_TRUE(begin->GetTargetButton(1)->GetValue());
    ASSERT_EQ(wizard.GetGridPage(), wizard.GetGridPage(1));
    // Side 0 chosen: its page replaces side 1's; back to side 1.
    begin->GetTargetButton(0)->SetValue(true);
    wizard.ShowSidePage(0);
    EXPECT_EQ(wizard.GetPageCount(), 2u);
    EXPECT_EQ(wizard.GetPage(1), wizard.GetGridPage(0));
    begin->GetTargetButton(1)->SetValue(true);
    wizard.ShowSidePage(1);
    EXPECT_EQ(wizard.GetPage(1), wizard.GetGridPage(1));
    EXPECT_EQ(wizard.GetPageCount(), 2u);
    Press(&wizard);
    CWndOstrelGridGenerateSyncScript* grid = wizard.GetGridPage(1);
    ASSERT_EQ(wizard.GetPage(), grid);
    // An empty work folder takes the default when it gets the focus.
    grid->GetWorkFolderEdit()->ChangeValue("");
    grid->OnSetFocusWorkFolder();
    const std::string dflt = grid->GetWorkFolderEdit()->GetValue().utf8_string();
    EXPECT_NE(dflt.find("/Tallymatch/SyncScript/"), std::string::npos) << dflt;
    struct Case {
      std::string folder, file;
      const char* message;
    };
    const Case cases[] = {
        {work, "sub/out.sql",
         "Relative file path is not allowed for output file. Please enter a complete output file spec or remove the "
         "file path to implicitly use the work folder path"},
        {work, "", "Please enter output file path"},
        {"", "out.sql", "Please enter work file folder path"},
        {work, "/proc/tally_cannot_be_made/out.sql", "Faild to create folder /proc/tally_cannot_be_made"},
    };
    m_answer = qvmb::IDYES;
    // Errors go to the message hub, which the fixture captures; questions
    // show as boxes.
    for (const Case& c : cases) {
      grid->GetWorkFolderEdit()->ChangeValue(wxString::FromUTF8(c.folder));
      grid->GetOutputFileEdit()->ChangeValue(wxString::FromUTF8(c.file));
      const size_t before = m_hub->Dump().size();
      EXPECT_EQ(grid->Validate(0), -1) << c.folder << " " << c.file;
      const std::string told = m_hub->Dump().substr(before);
      EXPECT_NE(told.find(c.message), std::string::npos) << c.folder << " " << c.file << ": " << told;
    }
    EXPECT_EQ(m_boxes.back(), "Output file folder '/proc/tally_cannot_be_made' does not exist.\n\nDo you want to create it?");
    // Browsing: names are compared exactly, so a folder that differs only
    // in case is another folder and replaces the text; a file chosen in the
    // work folder keeps only its name.
    grid->GetWorkFolderEdit()->ChangeValue(wxString::FromUTF8(work));
    const std::string upper = dir.Path() + "/WORK";
    std::string title;
    grid->SetBrowseFolderFn([&](const std::string& t, const std::string&, std::string& chosen) {
      title = t;
      chosen = upper;
      return true;
    });
    grid->OnBrowseWorkFolder();
    EXPECT_EQ(title, "Select Work Folder");
    EXPECT_EQ(grid->GetWorkFolderEdit()->GetValue().utf8_string(), upper);
    grid->GetWorkFolderEdit()->ChangeValue(wxString::FromUTF8(work));
    // An output folder that could not be made: the browse stops there.
    grid->SetBrowseFileFn([&](const std::string&, const std::string&, const std::string&, const std::string&,
                              std::string&) {
      ADD_FAILURE() << "the file dialog opens over a folder that is not there";
      return false;
    });
    grid->OnBrowseOutputFile();
    grid->GetOutputFileEdit()->ChangeValue("out.sql");
    struct Browse {
      std::string chosen, shown;
    };
    for (const Browse& b : {Browse{work + "/Out.sql", "Out.sql"}, Browse{upper + "/out.sql", upper + "/out.sql"}}) {
      std::string filter;
      grid->SetBrowseFileFn([&](const std::string& t, const std::string& f, const std::string&, const std::string&,
                                std::string& chosen) {
        title = t;
        filter = f;
        chosen = b.chosen;
        return true;
      });
      grid->OnBrowseOutputFile();
      EXPECT_EQ(title, "Enter Output file Name");
      EXPECT_EQ(filter, "SQL statements (*.sql)|*.sql|Text (*.txt)|*.txt|All Files (*)|*|");
      EXPECT_EQ(grid->GetOutputFileEdit()->GetValue().utf8_string(), b.shown);
    }
    // The work folder is offered for creation; a bare name goes in it.
    grid->GetWorkFolderEdit()->ChangeValue(wxString::FromUTF8(work));
    grid->GetOutputFileEdit()->ChangeValue("out.sql");
    Press(&wizard);
    finished = !wizard.IsModal() || wizard.GetReturnCode() == wxID_OK;
    GENSYNCSCRIPT stored(grid->GetSettings());
    EXPECT_EQ(stored.GetOutputFolder(), work);
    EXPECT_EQ(stored.m_strOutputPath, "out.sql");
  });
  ASSERT_TRUE(m_view->AllowGenerateSyncScript()) << m_tree->GetAllCount() << " active " << m_tree->IsActive();
  m_view->OnGenerateSyncScript(&ITEMSTYPE::Selection);
  ASSERT_TRUE(finished);
  WaitTask();
  int statements = 0;
  EXPECT_EQ(RunScript(m_side[1], work + "/out.sql", &statements), "");
  EXPECT_GT(statements, 0);
  ExpectInLine();
  // The settings were stored for the folder and side: a new page loads them.
  COstrelSvcGenerateSyncScript svc(m_tree, 1);
  ASSERT_EQ(svc.SetInfo(), 0);
  GENSYNCSCRIPT loaded(m_tree->GetCmpMain()->GetDBMSType(1));
  ASSERT_EQ(svc.LoadInfo(loaded), 1);
  EXPECT_EQ(loaded.m_strOutputPath, "out.sql");
}

// A folder opened as the program opens it: the page is given its node,
// and the folder's own comparison (whose settings the wizards show) follows,
// with the tree.
void TreeWizardsTest::PageGivenItsNodeBindsTheFolderComparison() {
  NODE* other = NewFolder(7900, "other folder");
  COstrelBase* fcd = SYNCID::CMPFOLDER_FCD.AcquireCmpObjFcd(other, tagOpenKey(SYNCID::CMPFOLDER_FCD, other, 0));
  ASSERT_NE(fcd, nullptr);
  auto* top = dynamic_cast<COstrelCmpObjAncFcd*>(fcd);
  ASSERT_NE(top, nullptr);
  auto* tree = dynamic_cast<COstrelCmpTree*>(top->GetCmpTree());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetCmpMain()->GetNode(), nullptr);
  {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(40, 40), wxSize(600, 300), wxBORDER_NONE);
    auto* view = new CWndOstrelCmpTree(tree, top);
    ASSERT_TRUE(view->CreateOnDemand(frame, wxRect(0, 0, 600, 300)));
    EXPECT_EQ(view->Set(other), 0);
    EXPECT_TRUE(PumpView([&] { return tree->GetCmpMain()->GetNode() == other && tree->GetNode() == other; }, 20000))
        << m_hub->Dump();
    EXPECT_EQ(tree->GetCmpMain()->GetFcd(), top->GetFcd()) << "the folder's comparison has the workspace facade";
    tree->StopThreadsWait();
    view->DestroyWindow();
    delete view;
    uitest::Frame::Destroy(frame);
  }
  fcd->Set(nullptr, 0);
  COstrelAppFcd::Get()->Close(fcd, nullptr, 0);
}

TEST_P(TreeWizardsTest, SynchronizeFromTheWizardLeavesTheTargetInLine) { SynchronizeFromTheWizardLeavesTheTargetInLine(); }
TEST_P(TreeWizardsTest, SyncScriptFromTheWizardRunOnTheTargetLeavesItInLine) { SyncScriptFromTheWizardRunOnTheTargetLeavesItInLine(); }
TEST_P(TreeWizardsTest, PageGivenItsNodeBindsTheFolderComparison) { PageGivenItsNodeBindsTheFolderComparison(); }

INSTANTIATE_TEST_SUITE_P(Sides, TreeWizardsTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

// Two schemas of one PostgreSQL database: the source in public, the target
// in a schema of its own, over one server.
class TreeWizardsSchemasTest : public TreeWizardsTest {
 public:
  ServerKind SideKind(int) const override { return ServerKind::PostgreSQL; }
  std::string SideSchema(int side) const override {
    return side ? "cobwiz_" + std::to_string(getpid()) + "_target" : std::string();
  }
};

TEST_P(TreeWizardsSchemasTest, SynchronizeFromTheWizardLeavesTheTargetInLine) { SynchronizeFromTheWizardLeavesTheTargetInLine(); }
TEST_P(TreeWizardsSchemasTest, SyncScriptFromTheWizardRunOnTheTargetLeavesItInLine) { SyncScriptFromTheWizardRunOnTheTargetLeavesItInLine(); }
TEST_P(TreeWizardsSchemasTest, PageGivenItsNodeBindsTheFolderComparison) { PageGivenItsNodeBindsTheFolderComparison(); }

INSTANTIATE_TEST_SUITE_P(Schemas, TreeWizardsSchemasTest, ::testing::Values(ServerKind::PostgreSQL),
                         [](const ::testing::TestParamInfo<ServerKind>&) { return std::string("PostgreSQL_Schemas"); });

// The sample's folder: SampleA's customer, product and orders tables
// against SampleB's, on SQLite files made from the sample's own scripts.
class TreeWizardsSampleTest : public TreeWizardsTest {
 protected:
  void MakePairs() override {
    for (int s : {0, 1})
      for (const std::string& st : samplecmp::SampleSide(s))
        ASSERT_TRUE(m_side[s].Exec(st)) << st << ": " << m_side[s].LastError();
    for (const char* table : {"customer", "product", "orders"}) {
      m_tables.push_back(table);
      AddItem(table, tagSchemObject("", "", table), tagSchemObject("", "", table));
    }
  }
};

TEST_P(TreeWizardsSampleTest, SynchronizeFromTheWizardLeavesTheTargetInLine) { SynchronizeFromTheWizardLeavesTheTargetInLine(); }

INSTANTIATE_TEST_SUITE_P(Sample, TreeWizardsSampleTest, ::testing::Values(ServerKind::SQLite),
                         [](const ::testing::TestParamInfo<ServerKind>&) { return std::string("SampleA_SampleB"); });

}  // namespace treewizardstest
