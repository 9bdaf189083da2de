// The tree's generate-sync-script task and the stored options of its script.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testsupport/backgroundwriter.h"
#include "testsupport/tempfiles.h"
#include "testsupport/odbcconn.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/tests/tree/gssrun.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/ostrelsvcgensyncscript.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/kind/syncid.h"

class CmpTreeGssTest : public treetest::TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_saved = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
    // Comparisons that cannot write a script: every item fails.
    tagCmpCtors ctors;
    ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID& kind) -> COstrelBase* {
      return new mmntest::TestItem(kind);
    };
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
    m_tree->SetNotifyWindow(&m_ack);
    m_tree->AddLog(&m_log);
  }
  void TearDown() override {
    if (m_tree) {
      m_tree->StopThreadsWait();
      m_tree->ReleaseObjects();
      m_tree->RemoveLog(&m_log);
    }
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, m_saved);
    TreeTest::TearDown();
  }
  tagGenFolderSyncScriptData Data() {
    tagGenFolderSyncScriptData d;
    d.m_nIndex = 1;
    d.GetOptions().SetOutputFolder(m_dir.Path());
    d.GetOptions().m_strOutputPath = "out.sql";
    d.GetOptions().m_pEndl = &ENDL::LF;
    return d;
  }
  int32_t Run(const tagGenFolderSyncScriptData& d) { return gsstest::Run(*m_tree, d); }
  bool Logged(const std::string& text) {
    for (const std::string& t : m_log.Texts())
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  std::string LogText() {
    std::string out;
    for (const std::string& t : m_log.Texts()) out += t + "\n";
    return out;
  }
  tagCmpCtors m_saved;
  gsstest::AckWindow m_ack;
  tlytest::LogCapture m_log;
  tlytest::TempDir m_dir;
};

TEST_P(CmpTreeGssTest, NoItemsNoTask) {
  ASSERT_EQ(m_tree->Set(m_folder, 0), 0);
  m_tree->Enable(true);
  CQVThread* thread = nullptr;
  EXPECT_EQ(m_tree->GenerateSyncScript(Data(), thread, 0), -1);
  EXPECT_EQ(thread, nullptr);
  EXPECT_TRUE(Told("No eligible items for generate sync script task")) << AllMessagesText();
}

// A task told to load its stored options whose options cannot be stored
// starts nothing: it says so in the tree's log, gives back the uses it took
// of the items and leaves the next task free to start.
TEST_P(CmpTreeGssTest, OptionsThatCannotBeStoredStartNoTask) {
  BindAndAdmit();
  ASSERT_FALSE(HasFatalFailure());
  std::vector<int> uses;
  for (NODE* n : m_items) uses.push_back(n->GetRefCount());
  Exec("create trigger gss_refused before insert on ostrel_generate_sync_script "
       "begin select raise(abort, 'refused'); end");
  // The default work folder goes below the home folder: the test's own.
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  setenv("HOME", m_dir.Path().c_str(), 1);
  CQVThread* thread = nullptr;
  const int32_t rc = m_tree->GenerateSyncScript(Data(), thread, 1);
  if (home)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(thread, nullptr);
  EXPECT_TRUE(Logged("Failed to set/load generate sync script options")) << LogText();
  EXPECT_EQ(Scalar("select count(*) from ostrel_generate_sync_script"), "0");
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.sql")));
  for (size_t i = 0; i < m_items.size(); ++i) EXPECT_EQ(m_items[i]->GetRefCount(), uses[i]) << i;
  // The start lock was given back: a task without stored options runs (its items fail here).
  Exec("drop trigger gss_refused");
  EXPECT_EQ(Run(Data()), -1) << LogText();
  EXPECT_TRUE(std::filesystem::exists(m_dir.File("out.sql")));
}

// Items that fail are left out of the script, each with its placeholder:
// the script is still written, and the task fails.
TEST_P(CmpTreeGssTest, FailedItemsGetPlaceholdersAndTheOutputIsWritten) {
  BindAndAdmit();
  ASSERT_FALSE(HasFatalFailure());
  const std::string output = m_dir.Write("out.sql", "previous script");
  EXPECT_EQ(Run(Data()), -1) << LogText();
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.tmp")));
  const std::string temp = gsstest::ReadFile(output);
  EXPECT_NE(temp.find("Generated Sync Script"), std::string::npos) << temp;
  EXPECT_NE(temp.find("Place Holder for:   s.t0"), std::string::npos) << temp;
  EXPECT_NE(temp.find("s.t9"), std::string::npos) << temp;
  EXPECT_NE(temp.find("failed"), std::string::npos) << temp;
  EXPECT_NE(temp.find("Total 10 (10 failed)"), std::string::npos) << temp;
  EXPECT_NE(temp.find("Error:              "), std::string::npos) << "the items' error named: " << temp;
  EXPECT_TRUE(Logged("the output file leaves out the failed items")) << LogText();
  const auto got = m_ack.All();
  bool begin = false, end = false;
  for (const auto& g : got) {
    begin = begin || (g.message == COstrelCmpTree::WM_GENSYNC_BEGIN && g.lParam == 1);
    end = end || (g.message == COstrelCmpTree::WM_GENSYNC_END && int32_t(g.wParam) == -1 && g.lParam == 1);
  }
  EXPECT_TRUE(begin);
  EXPECT_TRUE(m_ack.WaitFor(COstrelCmpTree::WM_GENSYNC_END, uintptr_t(uint32_t(-1))) || end);
}

TEST_P(CmpTreeGssTest, SameNamedTablesNeedTheSchemaPrefix) {
  m_items[0]->SetSchemObject(1, tagSchemObject("", "a", "dup"));
  m_items[1]->SetSchemObject(1, tagSchemObject("", "b", "dup"));
  BindAndAdmit();
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    bool prefix;
    bool refused;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    m_log.Clear();
    tagGenFolderSyncScriptData d = Data();
    d.GetOptions().SetSchemaPrefix(c.prefix);
    EXPECT_EQ(Run(d), -1);
    EXPECT_EQ(Logged("List of 2 ambiguious items:\na.dup\nb.dup"), c.refused) << c.prefix << "\n" << LogText();
    EXPECT_EQ(std::filesystem::exists(m_dir.File("out.sql")), !c.refused) << c.prefix;
    std::filesystem::remove(m_dir.File("out.sql"));
  }
}

TEST_P(CmpTreeGssTest, OptionsStartWithDefaultsAndKeepWhatIsStored) {
  BindAndAdmit();
  ASSERT_FALSE(HasFatalFailure());
  COstrelSvcGenerateSyncScript svc(m_tree.get(), 1);
  svc.SetDocumentsFolder(m_dir.Path());
  EXPECT_EQ(svc.GetRsOid(), 2);
  EXPECT_EQ(svc.GetRsOidOther(), 1);
  GENSYNCSCRIPT untouched(DBMSTYPE::Postgres);
  EXPECT_EQ(svc.LoadInfo(untouched), 0) << "nothing is held before SetInfo";
  ASSERT_EQ(svc.SetInfo(), 0) << AllMessagesText();
  GENSYNCSCRIPT o(DBMSTYPE::Postgres);
  ASSERT_EQ(svc.LoadInfo(o), 1);
  EXPECT_EQ(o.m_pComment, &COMMENTSTYLE::MultiLine);
  EXPECT_EQ(o.m_pWclKey, &UPD_WCL_KEY::PKIFAVAIL);
  EXPECT_EQ(o.m_pIdCase, &IDENTIFIERCASE::Lower);
  EXPECT_EQ(o.m_strOutputPath, "folder.sql");
  const std::string folder = (std::filesystem::path(m_dir.Path()) / "Tallymatch" / "SyncScript").string();
  EXPECT_EQ(o.GetOutputFolder().rfind(folder, 0), 0u) << o.GetOutputFolder();
  EXPECT_EQ(std::filesystem::path(o.GetOutputFolder()).filename(), "folder");
  EXPECT_TRUE(std::filesystem::is_directory(o.GetOutputFolder()));
  EXPECT_FALSE(svc.IsPendingUpdate());

  // Stored options come back; NULL rows per insert and a NONE key load as documented.
  o.m_nRowsPerInsert = static_cast<uint64_t>(-1);
  o.m_pWclKey = &UPD_WCL_KEY::NONE;
  o.m_strOutputPath = "kept.sql";
  ASSERT_EQ(svc.SaveInfo(o), 0) << AllMessagesText();
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ostrel_generate_sync_script where rs_oid = 2 and "
                                  "rs_oid_other = 1 and rows_per_insert_stmt is null"),
            "1");
  COstrelSvcGenerateSyncScript again(m_tree.get(), 1);
  ASSERT_EQ(again.SetInfo(), 0);
  GENSYNCSCRIPT back(DBMSTYPE::Postgres);
  ASSERT_EQ(again.LoadInfo(back), 1);
  EXPECT_EQ(back.m_nRowsPerInsert, static_cast<uint64_t>(-1));
  EXPECT_EQ(back.m_pWclKey, &UPD_WCL_KEY::CMPKEY);
  EXPECT_EQ(back.m_strOutputPath, "kept.sql");
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ostrel_generate_sync_script where rs_oid = 2"), "1");
  // Without transaction support on the target (no connection here) the switch loads off.
  EXPECT_FALSE(back.m_bTran);
  EXPECT_EQ(back.m_nCommitInterval, -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeGssTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);

// The embedded repository is an SQLite file in WAL mode that other
// connections (the run-log writer, other items) commit to at any time. The
// options' first insert came after their lookup had read the table: once
// another connection had committed in between, the insert could never go
// through, the driver waited its whole lock time (here 2 s, 100 s by
// default) and the task ended "Failed to set/load generate sync script
// options".
class CmpTreeGssRaceTest : public CmpTreeGssTest {
 protected:
  std::string SqliteRepositorySwitches() const override { return ";JournalMode=WAL;Timeout=2000"; }
};

TEST_P(CmpTreeGssRaceTest, OptionsAreStoredWhileAnotherConnectionCommits) {
  BindAndAdmit();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_db.Exec("create table other_writes (n integer)"));
  tlytest::BackgroundWriter writer(m_rep->ConnString(), "other_writes");
  int failed = 0;
  for (int i = 0; i < 40; ++i) {
    // Each round stores the options anew.
    if (!m_db.Exec("delete from ostrel_generate_sync_script")) ++failed;
    COstrelSvcGenerateSyncScript svc(m_tree.get(), 1);
    svc.SetDocumentsFolder(m_dir.Path());
    if (svc.SetInfo() != 0) ++failed;
  }
  EXPECT_GT(writer.Stop(), 0) << "the other connection never wrote";
  EXPECT_EQ(failed, 0) << "option rows that were not stored\n" << AllMessagesText();
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ostrel_generate_sync_script where rs_oid = 2"), "1");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CmpTreeGssRaceTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);
