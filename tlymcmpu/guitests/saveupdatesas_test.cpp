// The save-updates-as dialog over the sample's customers compared (SampleA
// against SampleB on SQLite, PostgreSQL against MariaDB; Finish also with
// PostgreSQL as the target of MariaDB and of SQLite): the settings grid's
// checks and messages, its dependent items, its profile settings written only
// when changed and read back, the preview of each kind with its stop, its
// limit and its menu, and Finish from the comparison view, whose files the
// project's script runner plays on the target until a new comparison finds
// no difference.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "guiapp.h"
#include "pairrows.h"
#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcomu/controls/qvwnd.h"
#include "qvcom/base/qvencoding.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/doubles/apptest.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "tlymcmpu/dialogs/dialogostrelsaveupdatesas.h"
#include "tlymcmpu/dialogs/wndostrelsaveaspreview.h"
#include "tlymcmpu/grid/saveupdatesaswriter.h"
#include "testsupport/doubles/samplecmp.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/options/ostreloption.h"
#include "tlympt/qvsqltext.h"
#include "tlymrdo/base/inlinetype.h"
#include "tlymmn/script/executesql.h"
#include "tlymmn/tabs/wndeditostrel.h"
#include "tlymcom/pool/ostreldspool.h"
#include "viewframe.h"

namespace saveupdatesasguitest {

using samplecmp::Pair;
using G = CWndOstrelGridGenerateSyncScriptAnc;
namespace fs = std::filesystem;

// The profile keys the dialog writes, cleared before each test.
void ClearProfile(const std::string& rowsSection) {
  // Each key is cleared by name, so other entries in the same sections stay. Three sections are
  // involved: the dialog's own switches, the rows-per-insert section that the caller names, and
  // the general save-as options under "Options". A new key that the dialog writes must be added
  // here, or a value left by one test becomes the default of the next.
  COstrelOption& o = COstrelOption::Get();
  const std::string info = CWndOstrelGridSaveUpdatesAs::RS_INFO;
  for (const char* k : {"UseTran", "UTDEL", "UTINS", "UTUPD", "SingleFile"}) o.ClearOption(info, k);
  // The grid uses just one of these two keys, chosen by the target's largest row count per insert.
  // Both are cleared because this function does not know the target.
  for (const char* k : {"Supported", "NotSupported"}) o.ClearOption(rowsSection, k);
  for (const char* k : {RE_SAVEAS_ENCODING, RE_SAS_ENDL, RE_SAS_ONE_LINE_PER_STMT, RE_SAS_STMTSEP, RE_SAS_COMMENTSTYLE,
                        RE_SAS_DTMLITERAL, RE_SAS_RTRIM_SPACE, RE_SAS_NILL_IS_NULL, RE_SAS_RTRIM_ZERO,
                        RE_SAS_ZERO_IS_NULL, RE_SAS_INSERT_NULLS, RE_SAVEAS_INS_FILTER_FMTCD, RE_SAS_SCHEM_PREFIX,
                        RE_SAS_QUOTE_IDENTIFIER, RE_SAS_IDENTIFIER_CASE, RE_SAS_FK_CONSTRAINT})
    o.ClearOption(std::string("Options"), k);
}

// Reads the key with a default that the dialog never writes, so getting that default back means
// the key is absent. This tells a missing key from one stored as 0 or false, which the
// write-only-when-changed tests depend on.
bool HasKey(const std::string& section, const char* key) {
  return COstrelOption::Get().Str(section, key, "<none>") != "<none>";
}

// Fixture shared by both suites: it compares the pair's customer tables, binds a node to the
// comparison, answers message boxes and owns the dialog that a test opens. The pair comes from a
// pure virtual function because the two suites have different parameter types.
class SaveUpdatesAsBase : public samplecmp::SampleCmpTest {
 protected:
  virtual Pair GetPair() const = 0;
  void SetUp() override {
    SampleCmpTest::SetUp();
    // A failed assertion or a skip in the base set-up only leaves that function, so it is asked
    // for here. The second check does the same for Compare. After either return m_node stays null
    // and Ready() is false.
    if (HasFatalFailure() || IsSkipped()) return;
    Compare(GetPair(), "customer");
    if (HasFatalFailure() || IsSkipped()) return;
    m_node = std::make_unique<cmpviewtest::BoundNode>(m_cmp.get());
    COstrelOption& o = COstrelOption::Get();
    // Every folder option points to the test's temporary directory, so the file names the dialog
    // offers lie there and not in a folder of the user.
    for (const char* k : RE_SAVEAS_PATH_UPDATES) o.SaveOption(k, m_dir.Path());
    // Message boxes are answered at once with m_answer and their texts are kept for the checks, so
    // no test waits for a click. The handler holds this fixture's address, so TearDown must take
    // it out again.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.text);
      return m_answer;
    });
  }
  // Order matters: the dialog goes first because it was given plain pointers to the comparison and
  // to m_opt, then the message box handler that refers to this object, then the node bound to the
  // comparison, and last the base's own clean-up.
  void TearDown() override {
    Close();
    plt::SetMessageBoxHandler(nullptr);
    m_node.reset();
    SampleCmpTest::TearDown();
  }
  // The node is made only after both checks in SetUp have passed, so a non-null node means there
  // is a comparison to work on. Each test asks this before it touches the dialog.
  bool Ready() { return m_node != nullptr && !HasFatalFailure() && !IsSkipped(); }
  COstrelCmpDyn* Cmp() { return static_cast<COstrelCmpDyn*>(m_cmp.get()); }
  // The dialog of side 1 (the target), shown.
  CDialogOstrelSaveUpdatesAs* Open(const UPDATESTYPE& type = UPDATESTYPE::SyncScript, bool clearProfile = true) {
    // The previous dialog must go before m_opt is replaced below, since it was given a plain
    // pointer to those options.
    Close();
    m_opt = std::make_unique<SAVEUPDATES_AS_OPT>(type, Cmp()->GetDBMSType(1), 1);
    tagSaveUpdatesAsHost host;
    host.m_fnClearTaskLog = [this] { ++m_nLogCleared; };
    host.m_fnSaveSilentUpdates = [] { return 0; };
    m_dlg = new CDialogOstrelSaveUpdatesAs(nullptr, Cmp(), m_opt.get(), std::move(host));
    // The section for rows per insert is known only from the grid, so the profile is cleared once
    // the dialog exists and the grid then loads its settings again. Pass false to see what an
    // earlier dialog stored.
    if (clearProfile) {
      ClearProfile(Grid()->GetRowsPerInsertSection());
      Grid()->LoadOptions();
    }
    m_dlg->Show();
    // An expectation and not an assertion, because googletest's fatal assertions need a function
    // that returns void. The dialog is returned even when the wait ran out.
    EXPECT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, uitest::kWait));
    return m_dlg;
  }
  void Close() {
    // The null pointer set after this makes Close() harmless when called again, as Open and
    // TearDown both call it whether or not a dialog is there.
    if (m_dlg) uitest::Frame::Destroy(m_dlg);
    m_dlg = nullptr;
  }
  CWndOstrelGridSaveUpdatesAs* Grid() { return m_dlg->GetSaveAsGrid(); }
  CWndOstrelSaveAsPreview* Preview() { return m_dlg->GetPreviewWnd(); }
  // Kinds are 0 for deletes, 1 for inserts, 2 for updates and 3 for the single file. ChangeValue
  // sets the text without sending a text event, so nothing that listens for typing runs.
  void SetFile(uint32_t kind, const std::string& text) { Grid()->GetFileEdit(kind)->ChangeValue(wxString::FromUTF8(text)); }
  // Selects and also notifies, so the grid reacts as to a user's choice. Plain SetCurSel is used
  // in the tests where only the value should change.
  void Choose(int id, int index) { Grid()->GetList(id)->SetCurSelAndNotify(index); }
  // Serves the preview until its generation has ended.
  bool PreviewDone() {
    // Two ends are waited for, since they can come apart: the engine's run may be over while the
    // preview has not yet taken its end. Each round serves the message queue and the dialog's idle
    // update, which let the preview notice. False means that 30 seconds were not enough.
    return PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          m_dlg->OnIdleUpdateCmdUI();
          return !Preview()->IsGenerating() && !Cmp()->IsActive();
        },
        30000);
  }

  std::unique_ptr<cmpviewtest::BoundNode> m_node;
  std::unique_ptr<SAVEUPDATES_AS_OPT> m_opt;
  CDialogOstrelSaveUpdatesAs* m_dlg = nullptr;
  tlytest::TempDir m_dir;
  std::vector<std::string> m_boxes;
  // No by default, so a question that a test did not expect is declined and not silently accepted.
  int m_answer = qvmb::IDNO;
  int m_nLogCleared = 0;
};

// One comparison pair per run; the tests that also vary the Finish settings have a suite of their
// own below.
class SaveUpdatesAsTest : public SaveUpdatesAsBase, public ::testing::WithParamInterface<Pair> {
 protected:
  Pair GetPair() const override { return GetParam(); }
};

// The comparison view with a constructor that takes just the comparison, so that ViewFrame can
// hold it; the second argument of the base is passed as null.
class DataView : public CWndOstrelCmpDBObj {
 public:
  explicit DataView(COstrelCmpDyn* cmp) : CWndOstrelCmpDBObj(cmp, nullptr) {}
};

// ---- the grid -------------------------------------------------------------------------------

TEST_P(SaveUpdatesAsTest, ValidationRefusesEachBadSettingWithItsMessage) {
  if (!Ready()) return;
  Open();
  // This folder must exist for the case that reaches a.sql through sub/.. to name the same file.
  // The folder "missing" is deliberately not made.
  fs::create_directories(m_dir.Path() + "/sub");
  const std::string d = m_dir.Path();
  // One row of settings and the message it must give. The switches in on are Delete, Insert and
  // Update; files has the same order with the single file as its fourth entry. Entries left out
  // are empty strings.
  struct Case {
    const char* name;
    bool single;
    bool on[3];
    std::string files[4];
    std::string rows;
    const char* message;  // null: valid
  };
  const std::string longName(300, 'x');
  // Where several settings could be refused, the message shows which is found first. With all
  // kinds on and only the deletes name empty, Deletes is named; with a.sql given for both deletes
  // and updates, the later kind, Updates, is named. "1,000" passes as a grouped number, while
  // "1;0" does not. With a single file, the names of the separate kinds may stay empty.
  const Case cases[] = {
      {"no kind", false, {false, false, false}, {}, "1", "At least one update type must be selected"},
      {"rows 0", false, {false, true, false}, {"", d + "/i.sql"}, "0",
       "Number of rows per SQL insert statement must be greater than zero"},
      {"rows text", false, {false, true, false}, {"", d + "/i.sql"}, "1;0",
       "Number of rows per SQL insert statement must be greater than zero"},
      {"rows grouped", false, {false, true, false}, {"", d + "/i.sql"}, "1,000", nullptr},
      {"empty", false, {true, true, true}, {"", d + "/i.sql", d + "/u.sql"}, "1", "Please enter Deletes file name"},
      {"folder only", false, {true, false, false}, {d + "/"}, "1", "Please enter a valid Deletes file name"},
      {"dot", false, {true, false, false}, {d + "/.."}, "1", "Please enter a valid Deletes file name"},
      {"control char", false, {true, false, false}, {d + "/a\x01.sql"}, "1", "Please enter a valid Deletes file name"},
      {"same text", false, {true, true, false}, {d + "/a.sql", d + "/a.sql"}, "1",
       "File name is used. Please enter a different file name for Inserts"},
      {"same file, other text", false, {true, false, true}, {d + "/a.sql", "", d + "/sub/../a.sql"}, "1",
       "File name is used. Please enter a different file name for Updates"},
      {"only case differs", false, {true, true, false}, {d + "/a.sql", d + "/A.sql"}, "1", nullptr},
      {"no such folder", false, {true, false, false}, {d + "/missing/a.sql"}, "1",
       "Please enter a valid folder for Deletes file name"},
      {"single, empty", true, {true, true, true}, {"", "", "", ""}, "1", "Please enter Updates file name"},
      {"single, unused kinds unchecked", true, {true, true, true}, {"", "", "", d + "/all.sql"}, "1", nullptr},
      {"hostile but plain names", false, {true, true, true},
       {d + "/x'; drop table t;--.sql", d + "/\"quoted\".sql", d + "/`tick` $(x).sql"}, "1", nullptr},
  };
  // The edit takes no more than a path's maximum; a longer name from
  // elsewhere is refused as well.
  EXPECT_FALSE(CWndOstrelGridSaveUpdatesAs::HasPlainFileName(d + "/" + longName));
  // All rows run on one dialog, so each round sets every switch, file name and row count anew;
  // whatever it left out would carry over from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G::SetYes(*Grid()->GetSingleFileList(), c.single);
    for (uint32_t k = 0; k < 3; ++k) G::SetYes(*Grid()->GetFilterList(k), c.on[k]);
    for (uint32_t k = 0; k < 4; ++k) SetFile(k, c.files[k]);
    // The list selection is dropped first, so the typed text is what the grid reads and not an
    // entry chosen earlier.
    Grid()->GetList(G::IDC_ROWS_PER_INSERT)->SetCurSel(-1);
    Grid()->GetList(G::IDC_ROWS_PER_INSERT)->SetEditText(c.rows.c_str());
    // Lets the grid bring its dependent items in line with the new switches before they are
    // checked, as happens in the running dialog between two actions of the user.
    Grid()->OnIdleUpdateUI(0);
    m_boxes.clear();
    // Each case is validated twice: the silent check and the one with messages must agree on -1 or
    // 0, and only the second may show a box.
    EXPECT_EQ(Grid()->Validate(G::GSF_SILENT), c.message ? -1 : 0);
    EXPECT_TRUE(m_boxes.empty()) << "silent checks show nothing";
    EXPECT_EQ(Grid()->Validate(0), c.message ? -1 : 0);
    if (c.message) {
      // Fatal because the next line reads the first box. It also shows that one bad setting gives
      // one message, not one for each file.
      ASSERT_EQ(m_boxes.size(), 1u);
      EXPECT_EQ(m_boxes[0], c.message);
    } else {
      // The streamed text is evaluated only when the expectation fails, and then the list has a
      // first element, so the index is valid.
      EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
    }
  }
}

// The steps share one dialog and build on each other: the where-clause choice, the kinds and the
// format left by one step are the start of the next.
TEST_P(SaveUpdatesAsTest, DependentItemsFollowTheKindsAndTheInsertsFormat) {
  if (!Ready()) return;
  Open();
  CWndOstrelGridSaveUpdatesAs* g = Grid();
  // With only Insert on no where-clause key is asked for.
  G::SetYes(*g->GetFilterList(0), false);
  // With Delete off as well, only Insert is left. Deletes and updates must find existing rows by a
  // key; inserts need none, so the item is hidden.
  G::SetYes(*g->GetFilterList(2), false);
  g->OnIdleUpdateUI(0);
  EXPECT_FALSE(g->IsShowItem(g->GetCategoryScript(), g->GetItemWhereClause()));
  // The selection is emptied while the item is hidden, to show that a hidden item is not
  // validated. The same empty selection is refused as soon as Update is on again.
  g->GetList(G::IDC_WHERE)->SetCurSel(-1);
  EXPECT_EQ(g->Validate(G::GSF_SILENT | G::GSF_OPTIONS_ONLY), 0);
  G::SetYes(*g->GetFilterList(2), true);
  g->OnIdleUpdateUI(0);
  EXPECT_TRUE(g->IsShowItem(g->GetCategoryScript(), g->GetItemWhereClause()));
  EXPECT_EQ(g->Validate(G::GSF_SILENT | G::GSF_OPTIONS_ONLY), -1) << "updates need a where-clause key";
  // A valid key again, because Update stays on and the ReadOptions call at the end must return 0.
  g->GetList(G::IDC_WHERE)->SetCurSel(0);

  // An emptied rows-per-insert edit comes back as 1.
  CQVComboBoxGrid* rows = g->GetList(G::IDC_ROWS_PER_INSERT);
  rows->SetCurSel(-1);
  rows->SetEditText("");
  // Called directly in place of the user leaving the edit; this is the step that turns the empty
  // text into 1.
  g->OnEditEnd(rows, 0);
  EXPECT_EQ(rows->GetValue().utf8_string(), "1");

  // CSV inserts: the sql extension becomes csv; SQL-only items go.
  G::SetYes(*g->GetSingleFileList(), false);
  // Kept to work out the expected name: taking three characters off "x.sql" leaves "x." and adding
  // "csv" gives "x.csv", so only the extension may change and not the folder or stem.
  const std::string ins = g->GetFileEdit(1)->GetValue().utf8_string();
  ASSERT_EQ(fs::path(ins).extension(), ".sql");
  Choose(CWndOstrelGridSaveUpdatesAs::IDC_INS_FORMAT, 2);
  EXPECT_EQ(&g->GetInsFormat(), &SAVEAS_FORMAT::CSV);
  EXPECT_EQ(g->GetFileEdit(1)->GetValue().utf8_string(), ins.substr(0, ins.size() - 3) + "csv");
  g->OnIdleUpdateUI(0);
  EXPECT_FALSE(g->IsShowItem(g->GetCategoryFormat(), g->GetItemRowsPerInsert()));
  EXPECT_FALSE(g->IsShowItem(g->GetCategoryValues(), g->GetItemInsertNulls()));
  // A name whose extension is no save-as extension is left alone.
  SetFile(1, m_dir.Path() + "/ins.data");
  // Back from CSV to the first format. The extension .data is not one that the grid swaps, so the
  // name must come through the change untouched.
  Choose(CWndOstrelGridSaveUpdatesAs::IDC_INS_FORMAT, 0);
  EXPECT_EQ(g->GetFileEdit(1)->GetValue().utf8_string(), m_dir.Path() + "/ins.data");

  // Single file: only the one file item shows, and inserts are SQL.
  G::SetYes(*g->GetSingleFileList(), true);
  g->OnIdleUpdateUI(0);
  EXPECT_TRUE(g->IsShowItem(g->GetCategoryOutput(), g->GetItemFile(3)));
  for (uint32_t k = 0; k < 3; ++k) EXPECT_FALSE(g->IsShowItem(g->GetCategoryOutput(), g->GetItemFile(k))) << k;
  // The settings are read into a copy, so the dialog's own options in m_opt stay as they were.
  SAVEUPDATES_AS_OPT read(*m_opt);
  ASSERT_EQ(g->ReadOptions(read, G::GSF_SILENT), 0);
  EXPECT_EQ(read.m_pInsFormat, &SAVEAS_FORMAT::SQLInsert);
  // Only the fourth name is filled for a single file and the other three come out empty, even
  // though their edits still hold text. With a file per kind it is the other way round.
  EXPECT_TRUE(read.m_strFile[0].empty() && read.m_strFile[1].empty() && read.m_strFile[2].empty());
  EXPECT_FALSE(read.m_strFile[3].empty());
}

TEST_P(SaveUpdatesAsTest, SettingsAreWrittenOnlyWhenChangedAndReadBackByANewDialog) {
  if (!Ready()) return;
  Open();
  const std::string info = CWndOstrelGridSaveUpdatesAs::RS_INFO;
  const std::string rowsSection = Grid()->GetRowsPerInsertSection();
  // The key depends on the target: if it takes one row per insert the grid uses NotSupported,
  // otherwise Supported. A row count stored for one sort of target is therefore not applied to the
  // other.
  const char* rowsKey = Grid()->GetRowsPerInsertKey();
  EXPECT_EQ(std::string(rowsKey),
            Grid()->GetFacts().m_nMaxRowsPerInsert == 1 ? "NotSupported" : "Supported");
  EXPECT_FALSE(Grid()->IsGridModified());
  // Applying an unchanged grid succeeds but writes nothing. The profile was cleared when the
  // dialog opened, so any key found by the checks below was written by this call.
  EXPECT_EQ(Grid()->ApplySettings(0), 0);
  for (const char* k : {"UseTran", "UTDEL", "UTINS", "UTUPD", "SingleFile"}) EXPECT_FALSE(HasKey(info, k)) << k;
  EXPECT_FALSE(HasKey(rowsSection, rowsKey));
  EXPECT_FALSE(HasKey("Options", RE_SAVEAS_ENCODING));

  // Four settings are changed and the three kinds are left alone, so the checks can tell that only
  // changed items are written.
  G::SetYes(*Grid()->GetSingleFileList(), false);
  G::SelectValue(*Grid()->GetList(G::IDC_ENCODING), ENCODING::UTF8WithBOM);
  G::SetYes(*Grid()->GetList(G::IDC_COMPACT), true);
  Grid()->GetList(G::IDC_ROWS_PER_INSERT)->SetCurSel(-1);
  Grid()->GetList(G::IDC_ROWS_PER_INSERT)->SetEditText("7");
  // The comparison with the stored values must itself store nothing, which the next check confirms
  // before ApplySettings is called.
  EXPECT_TRUE(Grid()->IsGridModified());
  EXPECT_FALSE(HasKey(info, "SingleFile")) << "comparing stores nothing";
  EXPECT_EQ(Grid()->ApplySettings(0), 0);
  EXPECT_FALSE(Grid()->IsGridModified());
  COstrelOption& o = COstrelOption::Get();
  // The default of -1 is no valid setting, so it would show a missing key. A default of 0 could
  // not be told from the stored No.
  EXPECT_EQ(o.Int(info, "SingleFile", -1), 0);
  EXPECT_EQ(o.Int(rowsSection, rowsKey, -1), 7);
  EXPECT_EQ(o.RestoreOption(RE_SAVEAS_ENCODING, std::string()), ENCODING::UTF8WithBOM.GetCD());
  EXPECT_EQ(o.RestoreOption(RE_SAS_ONE_LINE_PER_STMT, false), true);
  EXPECT_FALSE(HasKey(info, "UTDEL")) << "unchanged kinds stay unwritten";

  // The profile is kept this time, so the new dialog starts from what the first one wrote.
  Open(UPDATESTYPE::SyncScript, false);
  EXPECT_FALSE(G::IsYes(*Grid()->GetSingleFileList()));
  EXPECT_EQ(G::GetValue<ENCODING>(*Grid()->GetList(G::IDC_ENCODING)), &ENCODING::UTF8WithBOM);
  EXPECT_TRUE(G::IsYes(*Grid()->GetList(G::IDC_COMPACT)));
  EXPECT_EQ(Grid()->GetList(G::IDC_ROWS_PER_INSERT)->GetValue().utf8_string(), "7");
  // Values loaded from the profile count as unchanged, or each newly opened dialog would offer
  // Apply and write its settings again.
  EXPECT_FALSE(Grid()->IsGridModified());
}

TEST_P(SaveUpdatesAsTest, PendingUpdatesOfferOnlyTheKindsThatArePending) {
  if (!Ready()) return;
  // One row of side 0 queued for insertion into side 1; nothing to delete.
  const int64_t item = ItemOf(1);
  // A negative number means the item was not found. The test must stop here, as the cast below
  // would turn it into a huge unsigned index.
  ASSERT_GE(item, 0);
  QueueInsert(uint64_t(item), 1);
  Open(UPDATESTYPE::Pending);
  CWndOstrelGridSaveUpdatesAs* g = Grid();
  EXPECT_FALSE(G::IsYes(*g->GetFilterList(0)));
  EXPECT_FALSE(g->IsItemEnabled(g->GetCategoryFilter(), 0)) << "Delete is disabled";
  EXPECT_TRUE(G::IsYes(*g->GetFilterList(1)));
  bool on[3];
  // The switches tell which kinds really take part, which need not be what the lists show: a kind
  // with nothing pending is reported off.
  g->GetUpdTypeSwitches(on);
  EXPECT_FALSE(on[0]);
  EXPECT_TRUE(on[1]);
  // Delete shown Yes still does not count: validation needs another kind.
  G::SetYes(*g->GetFilterList(0), true);
  // Delete now reads Yes but has no pending rows, and Insert is off. No usable kind is left, so
  // validation refuses although one list says Yes.
  G::SetYes(*g->GetFilterList(1), false);
  EXPECT_EQ(g->Validate(G::GSF_SILENT), -1);
}

// A target whose data source has no transactions and no SQLForeignKeys.
// An inline comparison streams its rows and keeps none: once it must
// compare again, each kind is written by a pass of its own, so Single File
// reads "Single File (inline)", shows No and cannot be chosen. Compared, or
// without inline, the item is the plain one.
TEST_P(SaveUpdatesAsTest, AnInlineComparisonThatMustCompareAgainWritesOneFilePerKind) {
  if (!Ready()) return;
  // The comparison's own row holds its inline setting.
  tlytest::OdbcConn rdb;
  // Writes the comparison row and the cross-reference rows of both sides to the repository, so
  // that the inline property set below has a row to be stored in.
  pairrows::Store(rdb, m_rep->ConnString(), "1");
  // An assertion that fails inside a helper leaves only the helper, so the test has to ask for it
  // before it goes on.
  ASSERT_FALSE(HasFatalFailure());
  pairrows::Bind(m_node, Cmp());
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(Cmp()->UpdatePropertyInline(INLINETYPE::Yes.GetCD()), 0);
  ASSERT_TRUE(Cmp()->IsEffectivePropertyInline());
  struct Case {
    const char* what;
    bool inlineOn, clear;
    const char* label;
    bool enabled;
  };
  // The order counts, since all cases use the same comparison. The first needs the result made in
  // SetUp, the second clears it, and the third turns inline off and clears again. Only a
  // comparison that is inline and has no result to write from loses the single file.
  const Case cases[] = {
      {"inline, compared", true, false, "Single File", true},
      {"inline, to compare again", true, true, "Single File (inline)", false},
      {"not inline, to compare again", false, true, "Single File", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Inline was turned on before the loop, so a case only ever has to turn it off.
    if (!c.inlineOn) ASSERT_GE(Cmp()->UpdatePropertyInline(INLINETYPE::No.GetCD()), 0);
    if (c.clear) Cmp()->ClearComparison(0);
    Open();
    CWndOstrelGridSaveUpdatesAs* g = Grid();
    // The label depends on the state of the comparison, so it is refreshed before its text is
    // read.
    g->RefreshLabel(g->GetCategoryFormat(), g->GetItemSingleFile());
    EXPECT_EQ(g->GetItem(g->GetCategoryFormat(), g->GetItemSingleFile()).m_label.m_strText, c.label);
    EXPECT_EQ(g->IsItemEnabled(g->GetCategoryFormat(), g->GetItemSingleFile()), c.enabled);
    if (!c.enabled) EXPECT_FALSE(G::IsYes(*g->GetSingleFileList()));
  }
}

// A grid that reads the facts of the real target and then overrides three of them, so a target
// with few abilities can be tested without having such a data source. The base reads first;
// otherwise its values would replace these.
class PlainTargetGrid : public CWndOstrelGridSaveUpdatesAs {
 public:
  using CWndOstrelGridSaveUpdatesAs::CWndOstrelGridSaveUpdatesAs;
  void ReadTargetFacts(tagTargetFacts& facts) override {
    CWndOstrelGridSaveUpdatesAs::ReadTargetFacts(facts);
    facts.m_bTransactions = false;
    facts.m_bForeignKeys = false;
    facts.m_nMaxRowsPerInsert = 1;
  }
};

TEST_P(SaveUpdatesAsTest, ATargetWithoutTransactionsHidesThemAndReadsThemOff) {
  if (!Ready()) return;
  // Yes is stored beforehand, so the No found below can only come from the target's facts and not
  // from a default.
  COstrelOption::Get().SaveSwitch(CWndOstrelGridSaveUpdatesAs::RS_INFO, "UseTran", true);
  uitest::Frame frame(wxSize(400, 600));
  SAVEUPDATES_AS_OPT opt(UPDATESTYPE::SyncScript, Cmp()->GetDBMSType(1), 1);
  auto* grid = new PlainTargetGrid(nullptr, Cmp(), &opt);
  ASSERT_TRUE(grid->Create(frame.panel(), 1495, wxPoint(0, 0), wxSize(400, 600)));
  // The whole category is hidden, and its switch also reads No. The second part matters because
  // ReadOptions takes the value from the switch, whether the user can see it or not.
  EXPECT_FALSE(grid->GetCategory(grid->GetCategoryTrx())->m_bShow);
  EXPECT_FALSE(G::IsYes(*grid->GetList(G::IDC_USE_TRAN)));
  SAVEUPDATES_AS_OPT read(opt);
  ASSERT_EQ(grid->ReadOptions(read, G::GSF_SILENT | G::GSF_OPTIONS_ONLY), 0);
  EXPECT_FALSE(read.m_bTran);
  EXPECT_FALSE(grid->IsItemEnabled(grid->GetCategoryScript(), grid->GetItemFK()));
  // Being disabled is not enough: the list must also stand on None, or a choice stored for another
  // target would still reach the script.
  EXPECT_EQ(G::GetValue<FKCONSTRAINT>(*grid->GetList(G::IDC_FK)), &FKCONSTRAINT::None);
  EXPECT_STREQ(grid->GetRowsPerInsertKey(), "NotSupported");
  // Removed by hand because this test builds its grid directly and does not go through Open, which
  // clears the profile.
  COstrelOption::Get().ClearOption(std::string(CWndOstrelGridSaveUpdatesAs::RS_INFO), "UseTran");
}

TEST_P(SaveUpdatesAsTest, BrowseOffersTheKindsFormatAndTakesTheChosenPathAsItIs) {
  if (!Ready()) return;
  Open();
  struct Asked {
    std::string title, filter, folder, name;
  } asked;
  std::string answer;
  // Takes the place of the system's file dialog: it notes what was asked and returns the prepared
  // answer. An empty answer stands for Cancel.
  Grid()->SetBrowseFn([&](const std::string& title, const std::string& filter, const std::string& folder,
                          const std::string& name, std::string& chosen) {
    asked = {title, filter, folder, name};
    chosen = answer;
    return !answer.empty();
  });
  G::SetYes(*Grid()->GetSingleFileList(), false);
  // For this path the browse is given the test's folder and the name "del": the extension is taken
  // off, as the filter supplies it.
  SetFile(0, m_dir.Path() + "/del.sql");
  answer = m_dir.Path() + "/DEL.sql";
  Grid()->OnBrowse(0);
  EXPECT_EQ(asked.title, "Save Deletes As");
  EXPECT_EQ(asked.filter, "SQL delete statements (*.sql)|*.sql|Text (*.txt)|*.txt|All Files (*.*)|*.*|");
  EXPECT_EQ(asked.folder, m_dir.Path());
  EXPECT_EQ(asked.name, "del");
  EXPECT_EQ(Grid()->GetFileEdit(0)->GetValue().utf8_string(), answer) << "a name differing in case is another file";
  // Inserts as CSV offer CSV first; a canceled browse keeps the text.
  Choose(CWndOstrelGridSaveUpdatesAs::IDC_INS_FORMAT, 2);
  // The text before the browse is kept, since a cancelled browse must leave the edit exactly as it
  // was, including the csv extension the format change has just given it.
  const std::string before = Grid()->GetFileEdit(1)->GetValue().utf8_string();
  answer.clear();
  Grid()->OnBrowse(1);
  EXPECT_EQ(asked.title, "Save Inserts As");
  EXPECT_EQ(asked.filter, "CSV (*.csv)|*.csv|Text (*.txt)|*.txt|All Files (*.*)|*.*|");
  EXPECT_EQ(Grid()->GetFileEdit(1)->GetValue().utf8_string(), before);
}

TEST_P(SaveUpdatesAsTest, ApplyStoresChangesAndTheDialogKeepsItsPlacePerSide) {
  if (!Ready()) return;
  Open();
  std::string key;
  // The key ends in the number of the side, here 1, so the dialog of each side remembers its own
  // place.
  EXPECT_STREQ(m_dlg->GetClassKey(key), "SaveUpdatesAs1");
  // The title names the target's data source and table.
  EXPECT_EQ(m_dlg->GetTitle().utf8_string(), "Generate Sync Script Right " + m_table[1]);
  EXPECT_EQ(m_dlg->GetId(), 1494);
  EXPECT_EQ(Grid()->GetId(), 1495);
  EXPECT_EQ(m_dlg->GetOKButton()->GetLabel(), "Finish");
  // Apply follows the grid's modified state: off at first, on after one change and off again once
  // the change is stored.
  EXPECT_FALSE(m_dlg->IsCommandEnabled(wxID_APPLY)) << "nothing changed";
  G::SetYes(*Grid()->GetList(G::IDC_COMPACT), true);
  EXPECT_TRUE(m_dlg->IsCommandEnabled(wxID_APPLY));
  m_dlg->OnBnClickedApply();
  EXPECT_FALSE(m_dlg->IsCommandEnabled(wxID_APPLY));
  EXPECT_TRUE(COstrelOption::Get().RestoreOption(RE_SAS_ONE_LINE_PER_STMT, false));
  EXPECT_FALSE(m_dlg->IsCommandEnabled(CDialogOstrelSaveUpdatesAs::ID_BACK));
  // Cancel while the preview is made stops the engine before the dialog ends.
  m_dlg->SaveAsPreview(-1);
  m_dlg->OnCancel();
  EXPECT_FALSE(Cmp()->IsActive());
  EXPECT_EQ(m_dlg->GetReturnCode(), wxID_CANCEL);
}

TEST_P(SaveUpdatesAsTest, AFolderIsStoredWhenItDiffersEvenOnlyInCase) {
  if (!Ready()) return;
  const std::string lower = m_dir.Path() + "/sub", upper = m_dir.Path() + "/SUB";
  // Two folders whose names differ only in case are both made, so that either path passes the
  // check for an existing folder.
  fs::create_directories(lower);
  fs::create_directories(upper);
  // Stored before Open, because the grid takes its folders from the profile when it is loaded.
  COstrelOption::Get().SaveOption(RE_SAVEAS_PATH_UPDATES[3], lower);
  Open();
  EXPECT_EQ(Grid()->GetFolder(3), lower);
  G::SetYes(*Grid()->GetSingleFileList(), true);
  SetFile(3, upper + "/all.sql");
  ASSERT_EQ(Grid()->ApplySettings(0), 0);
  EXPECT_EQ(COstrelOption::Get().RestoreOption(RE_SAVEAS_PATH_UPDATES[3], std::string()), upper);
  // The preview keeps the folders as they are.
  SetFile(3, lower + "/all.sql");
  m_dlg->SaveAsPreview(-1);
  ASSERT_TRUE(PreviewDone());
  EXPECT_EQ(COstrelOption::Get().RestoreOption(RE_SAVEAS_PATH_UPDATES[3], std::string()), upper);
  // Puts back the folder that SetUp had stored.
  COstrelOption::Get().SaveOption(RE_SAVEAS_PATH_UPDATES[3], m_dir.Path());
}

TEST_P(SaveUpdatesAsTest, PendingUpdatesSavedFromTheViewHoldTheQueuedRows) {
  if (!Ready()) return;
  const int64_t item = ItemOf(5);
  ASSERT_GE(item, 0);
  QueueInsert(uint64_t(item), 1);
  // The view makes the dialog here and not Open, so the profile has to be cleared before the view
  // is asked for it.
  ClearProfile(std::string());
  cmpviewtest::ViewFrame<DataView> view;
  ASSERT_TRUE(view.Open(Cmp(), wxSize(800, 500)));
  const std::string file = m_dir.File("pending.sql");
  bool driven = false;
  // Queued before the modal call below, so it runs inside the dialog's own event loop. The flag is
  // set just before OnOK; if the dialog was never found it stays false and the test fails.
  wxTheApp->CallAfter([&] {
    CDialogOstrelSaveUpdatesAs* dlg = view->GetSaveUpdatesAsDialog();
    if (!dlg) return;
    EXPECT_EQ(dlg->GetOptions()->GetUpdatesType().GetCD(), std::string(UPDATESTYPE::Pending.GetCD()));
    CWndOstrelGridSaveUpdatesAs* g = dlg->GetSaveAsGrid();
    G::SetYes(*g->GetSingleFileList(), true);
    g->GetFileEdit(3)->ChangeValue(wxString::FromUTF8(file));
    driven = true;
    dlg->OnOK();
  });
  view->OnSaveUpdatesAs(1);
  ASSERT_TRUE(driven);
  // Messages that the run has posted are served before the file is read.
  plt::ProcessMessageQueue();
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("insert into"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Kierkegaard"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("delete from"), std::string::npos) << "nothing else was pending";
}

// ---- the preview ----------------------------------------------------------------------------

TEST_P(SaveUpdatesAsTest, ThePreviewShowsEachKindAndGeneratesAgainOnlyAfterAChange) {
  if (!Ready()) return;
  Open();
  // Separate files are needed for the buttons of the single kinds; with one file these are
  // disabled.
  G::SetYes(*Grid()->GetSingleFileList(), false);
  ASSERT_TRUE(m_dlg->IsCommandEnabled(CDialogOstrelSaveUpdatesAs::ID_PREVIEW));
  m_dlg->SaveAsPreview(-1);
  ASSERT_TRUE(m_dlg->IsPreviewShown());
  EXPECT_FALSE(Grid()->IsShown());
  // Read straight after the call: the generation goes on in the background, so the text is still
  // the notice and not the script.
  EXPECT_EQ(Preview()->GetText(), "Generating Sync Script preview...");
  EXPECT_EQ(m_nLogCleared, 1) << "the task messages are cleared";
  ASSERT_TRUE(PreviewDone());
  EXPECT_EQ(Preview()->GetShownKind(), int(SAVEUPDATES_SQL::All)) << "three kinds: all shown first";
  const struct {
    int cmd;
    const char* statement;
  } kinds[] = {{CWndOstrelSaveAsPreview::ID_DELETES, "delete from"},
               {CWndOstrelSaveAsPreview::ID_INSERTS, "insert into"},
               {CWndOstrelSaveAsPreview::ID_UPDATES, "update "}};
  // Each kind goes to a file of its own, and all of them show first, in
  // turn: never an empty preview of rows that are there.
  for (const auto& k : kinds)
    EXPECT_NE(Preview()->GetText().find(k.statement), std::string::npos) << k.statement << " in " << Preview()->GetText();
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.statement);
    ASSERT_TRUE(Preview()->IsCommandEnabled(k.cmd));
    Preview()->OnCommand(k.cmd);
    EXPECT_TRUE(Preview()->IsCommandChecked(k.cmd));
    EXPECT_NE(Preview()->GetText().find(k.statement), std::string::npos) << Preview()->GetText();
    EXPECT_TRUE(Preview()->IsSqlLexer());
  }
  EXPECT_TRUE(m_dlg->IsCommandEnabled(wxID_OK));
  EXPECT_TRUE(m_dlg->IsCommandEnabled(CDialogOstrelSaveUpdatesAs::ID_BACK));

  // Back and Preview again with nothing changed: no new generation.
  const int generations = Preview()->GetGenerationCount();
  m_dlg->OnBack();
  EXPECT_TRUE(Grid()->IsShown());
  m_dlg->SaveAsPreview(-1);
  EXPECT_EQ(Preview()->GetGenerationCount(), generations);
  // A changed setting generates anew.
  m_dlg->OnBack();
  // The switch is flipped from whatever it reads, so this is a real change whatever the default
  // is.
  G::SetYes(*Grid()->GetList(G::IDC_COMPACT), !G::IsYes(*Grid()->GetList(G::IDC_COMPACT)));
  m_dlg->SaveAsPreview(-1);
  EXPECT_EQ(Preview()->GetGenerationCount(), generations + 1);
  ASSERT_TRUE(PreviewDone());
  // So does another limit.
  m_dlg->OnBack();
  m_dlg->SaveAsPreview(1);
  EXPECT_EQ(Preview()->GetGenerationCount(), generations + 2);
  ASSERT_TRUE(PreviewDone());
}

// Help (the dialog's command) gives the help of the page that shows: the
// grid's, the preview's while it shows, the grid's again after Back.
TEST_P(SaveUpdatesAsTest, HelpGivesTheHelpOfThePageThatShows) {
  if (!Ready()) return;
  std::vector<uintptr_t> shown;
  plt::SetHelpHandler([&](uintptr_t id) { shown.push_back(id); });
  // Takes the handler out on every way out of the test, including a failed assertion. It is
  // declared after the list, so it is destroyed first and the handler never outlives the list it
  // writes to.
  struct Restore {
    ~Restore() { plt::SetHelpHandler(nullptr); }
  } restore;
  Open();
  // Sent as a menu command through the dialog's event handler, so the routing of the command is
  // tested along with the choice of page.
  auto help = [&] {
    wxCommandEvent ev(wxEVT_MENU, CDialogOstrelSaveUpdatesAs::ID_HELP);
    m_dlg->GetEventHandler()->ProcessEvent(ev);
  };
  const uintptr_t grid = qvwnd::HelpHitTest(CDialogOstrelSaveUpdatesAs::IDC_GRID);
  const uintptr_t preview = qvwnd::HelpHitTest(CDialogOstrelSaveUpdatesAs::IDC_PREVIEW_WND);
  // Both ids must be real, or the comparison at the end could pass with zeros that mean no help.
  ASSERT_NE(grid, 0u);
  ASSERT_NE(preview, 0u);
  help();
  m_dlg->SaveAsPreview(-1);
  ASSERT_TRUE(m_dlg->IsPreviewShown());
  help();
  ASSERT_TRUE(PreviewDone());
  m_dlg->OnBack();
  ASSERT_FALSE(m_dlg->IsPreviewShown());
  help();
  EXPECT_EQ(shown, (std::vector<uintptr_t>{grid, preview, grid}));
}

TEST_P(SaveUpdatesAsTest, StopCancelsThePreviewAndBackDuringAGenerationWaitsForTheEngine) {
  if (!Ready()) return;
  Open();
  m_dlg->SaveAsPreview(-1);
  // Stop comes right after the start, while the run is still going. The text changes at once,
  // before the engine has ended.
  Preview()->OnCommand(CWndOstrelSaveAsPreview::ID_STOP);
  EXPECT_EQ(Preview()->GetText(), "Generating Sync Script preview is canceled");
  // The late end of the stopped run arrives during this wait. It must leave the cancelled notice
  // in place.
  ASSERT_TRUE(PreviewDone());
  EXPECT_EQ(Preview()->GetText(), "Generating Sync Script preview is canceled") << "the end does not overwrite it";
  const int generations = Preview()->GetGenerationCount();
  m_dlg->OnBack();
  m_dlg->SaveAsPreview(-1);
  EXPECT_EQ(Preview()->GetGenerationCount(), generations + 1) << "a stopped preview is made again";
  // Back at once: the engine's run is stopped and waited for.
  m_dlg->OnBack();
  // No wait comes before this check: OnBack itself must have stopped the run and waited for it,
  // since the settings can be changed as soon as the grid shows.
  EXPECT_FALSE(Cmp()->IsActive());
  ASSERT_TRUE(PreviewDone());
  m_dlg->SaveAsPreview(-1);
  ASSERT_TRUE(PreviewDone());
  EXPECT_NE(Preview()->GetText().find("insert into"), std::string::npos);
}

// The engine's run may end before the window's idle learns of it (a busy
// machine): Back then takes the end, since the hidden preview is served no
// idle, and a preview asked for with other settings is made with them.
TEST_P(SaveUpdatesAsTest, BackAfterTheRunEndedUnseenLeavesNoGenerationPendingForTheNextPreview) {
  if (!Ready()) return;
  Open();
  G::SetYes(*Grid()->GetSingleFileList(), false);
  m_dlg->SaveAsPreview(-1);
  ASSERT_TRUE(Preview()->IsGenerating());
  // The run is waited for the way the window waits for a worker, without
  // the toolkit's idle.
  CQVThread* run = Cmp()->GetMainThread();
  // The worker's own event is waited for, because PreviewDone would serve the idle update and so
  // let the preview learn of the end, which this test must prevent. A result of 0 means the event
  // was signalled in time.
  ASSERT_NE(run, nullptr);
  plt::EventPtr end = run->GetHandle();
  ASSERT_NE(end, nullptr);
  ASSERT_EQ(plt::MsgWaitForObject(*end, 30000), 0u);
  ASSERT_FALSE(Cmp()->IsActive());
  ASSERT_TRUE(Preview()->IsGenerating()) << "the end is still to be taken";
  m_dlg->OnBack();
  // If the old generation still counted as pending here, the next request could be taken for the
  // one already running, and its result would not match the changed format.
  EXPECT_FALSE(Preview()->IsGenerating());
  const int generations = Preview()->GetGenerationCount();
  Choose(CWndOstrelGridSaveUpdatesAs::IDC_INS_FORMAT, 2);
  m_dlg->SaveAsPreview(-1);
  EXPECT_EQ(Preview()->GetGenerationCount(), generations + 1) << "changed settings make the preview again";
  ASSERT_TRUE(PreviewDone());
  Preview()->OnCommand(CWndOstrelSaveAsPreview::ID_INSERTS);
  // The literal is split after the last escape because a hexadecimal escape takes in all hex
  // digits that follow, and the "be" of the next letters would be read as part of it.
  EXPECT_EQ(Preview()->GetText(), "5,S\xC3\xB8ren Kierkegaard,K\xC3\xB8" "benhavn,soren@example.org");
}

TEST_P(SaveUpdatesAsTest, InsertsAsCsvShowWithoutSqlColouringAndSingleFileShowsAll) {
  if (!Ready()) return;
  Open();
  G::SetYes(*Grid()->GetSingleFileList(), false);
  Choose(CWndOstrelGridSaveUpdatesAs::IDC_INS_FORMAT, 2);
  m_dlg->SaveAsPreview(-1);
  ASSERT_TRUE(PreviewDone());
  Preview()->OnCommand(CWndOstrelSaveAsPreview::ID_INSERTS);
  EXPECT_EQ(Preview()->GetShownKind(), int(SAVEUPDATES_SQL::Ins));
  // The colouring follows the shown kind and not the dialog as a whole: CSV inserts have none, and
  // the updates beside them are coloured as SQL again.
  EXPECT_FALSE(Preview()->IsSqlLexer());
  // The source's new row as a CSV line, in the columns the target has.
  EXPECT_EQ(Preview()->GetText(), "5,S\xC3\xB8ren Kierkegaard,K\xC3\xB8" "benhavn,soren@example.org");
  Preview()->OnCommand(CWndOstrelSaveAsPreview::ID_UPDATES);
  EXPECT_TRUE(Preview()->IsSqlLexer());

  m_dlg->OnBack();
  // CSV was chosen above, yet a single file holds statements of all kinds, so its inserts must
  // come out as SQL.
  G::SetYes(*Grid()->GetSingleFileList(), true);
  m_dlg->SaveAsPreview(-1);
  ASSERT_TRUE(PreviewDone());
  EXPECT_EQ(Preview()->GetShownKind(), int(SAVEUPDATES_SQL::All));
  for (int cmd : {CWndOstrelSaveAsPreview::ID_DELETES, CWndOstrelSaveAsPreview::ID_INSERTS,
                  CWndOstrelSaveAsPreview::ID_UPDATES})
    EXPECT_FALSE(Preview()->IsCommandEnabled(cmd)) << cmd;
  const std::string all = Preview()->GetText();
  for (const char* s : {"insert into", "update ", "delete from"}) EXPECT_NE(all.find(s), std::string::npos) << s;
}

TEST_P(SaveUpdatesAsTest, AFailedGenerationShowsTheFailureNotAnEmptyScript) {
  if (!Ready()) return;
  Open();
  // Without its facade the writer has no connection to the target.
  COstrelFcd* fcd = m_cmp->m_pFcd;
  m_cmp->m_pFcd = nullptr;
  m_dlg->SaveAsPreview(-1);
  const bool done = PreviewDone();
  m_cmp->m_pFcd = fcd;
  ASSERT_TRUE(done);
  // A search backwards from position 0 can match only at the start, so this checks the beginning
  // of the text and lets details of the failure follow.
  EXPECT_EQ(Preview()->GetText().rfind("Generating Sync Script preview failed", 0), 0u) << Preview()->GetText();
}

TEST_P(SaveUpdatesAsTest, ThePreviewMenuListsRecentLimitsAfterAll) {
  if (!Ready()) return;
  // A facade with a profile of its own keeps the recent limits.
  mmntest::DestroyAppFacade();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string, since the pointer from getenv may no longer be valid once the variable
  // is changed.
  const std::string before = config ? config : "";
  tlytest::TempDir profile;
  ::setenv("XDG_CONFIG_HOME", profile.Path().c_str(), 1);
  ASSERT_NE(COstrelAppFcd::Get(), nullptr);
  // Replaces the prompt for a custom limit: it counts the calls and returns the prepared answer.
  // The starting value of -1 stands for a cancelled prompt.
  struct Limits : CDialogOstrelSaveUpdatesAs {
    using CDialogOstrelSaveUpdatesAs::CDialogOstrelSaveUpdatesAs;
    int64_t AskCustomLimit() override { return ++m_nAsked, m_nAnswer; }
    int m_nAsked = 0;
    int64_t m_nAnswer = -1;
  };
  Close();
  // Open would make the plain dialog class, so its steps are repeated here for the derived one.
  // Assigning it to m_dlg lets PreviewDone and Close work on it as usual.
  m_opt = std::make_unique<SAVEUPDATES_AS_OPT>(UPDATESTYPE::SyncScript, Cmp()->GetDBMSType(1), 1);
  auto* dlg = new Limits(nullptr, Cmp(), m_opt.get(), tagSaveUpdatesAsHost());
  m_dlg = dlg;
  m_dlg->Show();
  // A new menu is loaded for each call and filled by the dialog, so entries from an earlier call
  // cannot be counted twice.
  auto menuTexts = [&] {
    std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(CDialogOstrelSaveUpdatesAs::IDR_PREVIEW_MENU, 0);
    m_dlg->OnPreviewMenu(menu.get());
    std::vector<std::string> out;
    for (wxMenuItem* item : menu->GetMenuItems())
      out.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    return out;
  };
  // A fresh profile holds the facade's first limits, listed in ascending order.
  EXPECT_EQ(menuTexts(), (std::vector<std::string>{"&All", "1", "2", "10", "-", "&Custom..."}));
  // Canceling the custom limit starts nothing.
  m_dlg->OnPreviewCustom();
  EXPECT_EQ(dlg->m_nAsked, 1);
  EXPECT_FALSE(m_dlg->IsPreviewShown());
  // A limit accepted from the prompt starts the preview and joins the recent limits: 1, 2, 10
  // becomes 1, 2, 10, 100, in ascending order and not with the newest first.
  dlg->m_nAnswer = 100;
  m_dlg->OnPreviewCustom();
  EXPECT_TRUE(m_dlg->IsPreviewShown());
  EXPECT_EQ(m_opt->GetItemLimit(), 100u);
  ASSERT_TRUE(PreviewDone());
  EXPECT_EQ(menuTexts(), (std::vector<std::string>{"&All", "1", "2", "10", "100", "-", "&Custom..."}));
  // A recent entry starts the preview with its limit.
  m_dlg->OnBack();
  // The command is the base id plus the position in the recent list, counted from 0. Adding 1
  // therefore picks the second entry, which is the limit 2.
  wxCommandEvent pick(wxEVT_MENU, CDialogOstrelSaveUpdatesAs::ID_PREVIEW_RECENT + 1);
  m_dlg->GetEventHandler()->ProcessEvent(pick);
  EXPECT_TRUE(m_dlg->IsPreviewShown());
  EXPECT_EQ(m_opt->GetItemLimit(), 2u);
  ASSERT_TRUE(PreviewDone());
  // The dialog is closed while the facade is still there. The facade goes next, so that the
  // following Get builds one on the former profile folder.
  Close();
  mmntest::DestroyAppFacade();
  ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
}

TEST_P(SaveUpdatesAsTest, FinishDuringALimitedPreviewWritesTheFullOutput) {
  if (!Ready()) return;
  Open();
  G::SetYes(*Grid()->GetSingleFileList(), true);
  SetFile(3, m_dir.File("all.sql"));
  m_dlg->SaveAsPreview(1);
  ASSERT_TRUE(PreviewDone());
  EXPECT_TRUE(m_opt->HasItemLimit());
  // The limit stops each kind at its first statement.
  const std::string text = Preview()->GetText();
  for (const char* statement : {"insert into", "update ", "delete from"}) {
    // The first hit is noted and the search goes on one character further. A second hit would mean
    // that the limit of 1 had been exceeded for this kind.
    const size_t first = text.find(statement);
    EXPECT_NE(first, std::string::npos) << statement;
    EXPECT_EQ(text.find(statement, first + 1), std::string::npos) << statement << "\n" << text;
  }
  ASSERT_TRUE(m_dlg->IsCommandEnabled(wxID_OK));
  m_dlg->OnOK();
  EXPECT_EQ(m_dlg->GetReturnCode(), wxID_OK);
  // Finish takes back what the preview put into the options. With the limit left in place, the
  // saved file would stop after one statement of each kind.
  EXPECT_FALSE(m_opt->HasItemLimit());
  EXPECT_FALSE(m_opt->IsPreview());
  EXPECT_EQ(m_opt->m_strFile[3], m_dir.File("all.sql"));
}

TEST_P(SaveUpdatesAsTest, FinishWritesEachKindToItsFileWithInsertsInTheirFormat) {
  if (!Ready()) return;
  Open();
  G::SetYes(*Grid()->GetSingleFileList(), false);
  Choose(CWndOstrelGridSaveUpdatesAs::IDC_INS_FORMAT, 2);
  // The names offered: the comparison's, a suffix per kind, in the kind's folder.
  const char* ends[3] = {"_del.sql", "_ins.csv", "_upd.sql"};
  for (uint32_t k = 0; k < 3; ++k) {
    const std::string name = Grid()->GetFileEdit(k)->GetValue().utf8_string();
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(m_dir.Path())) << name;
    // Longer than the suffix, so a name taken from the comparison must stand in front of it.
    EXPECT_GT(name.size(), strlen(ends[k]));
    EXPECT_EQ(name.substr(name.size() - strlen(ends[k])), ends[k]);
  }
  // A name that looks like SQL or a command is only a name.
  const std::string hostile = m_dir.Path() + "/x'; drop table customer;-- $(touch y)_del.sql";
  SetFile(0, hostile);
  m_dlg->OnOK();
  ASSERT_EQ(m_dlg->GetReturnCode(), wxID_OK);
  EXPECT_EQ(m_opt->m_strFile[0], hostile);
  // The dialog only fills the options; the writing is done here in the view's place. The options
  // become a run, the writer is attached to it, and both stay alive until the engine returns.
  SAVEUPDATES_AS_RUN run;
  m_opt->ToRun(run);
  COstrelSaveUpdatesAsWriter writer(*Cmp(), *m_opt);
  run.m_pWriter = &writer;
  ASSERT_EQ(Cmp()->GenerateSyncScriptEx(run), 0);
  plt::ProcessMessageQueue();
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_NE(read(m_opt->m_strFile[0]).find("delete from"), std::string::npos);
  EXPECT_NE(read(m_opt->m_strFile[2]).find("update "), std::string::npos);
  // The whole file is compared, so a header line or a line break at the end would fail here.
  EXPECT_EQ(read(m_opt->m_strFile[1]), "5,S\xC3\xB8ren Kierkegaard,K\xC3\xB8" "benhavn,soren@example.org");
  EXPECT_TRUE(m_opt->m_strFile[3].empty()) << "no single file";
  EXPECT_FALSE(fs::exists(m_dir.File("y")));
  EXPECT_TRUE(m_db[1].Exec("select count(*) from " + m_table[1])) << "the target's table is still there";
}

TEST_P(SaveUpdatesAsTest, FinishAsksBeforeReplacingFilesThatExist) {
  if (!Ready()) return;
  Open();
  G::SetYes(*Grid()->GetSingleFileList(), true);
  // The file has to exist before OnOK, since that is what brings up the question.
  const std::string file = m_dir.Write("all.sql", "keep me");
  SetFile(3, file);
  m_answer = qvmb::IDNO;
  m_boxes.clear();
  m_dlg->OnOK();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find(file), std::string::npos);
  // After No the dialog must stay open with its settings, so the same dialog can be finished by
  // the second OnOK with the answer Yes.
  EXPECT_NE(m_dlg->GetReturnCode(), wxID_OK) << "declined: the dialog stays";
  EXPECT_EQ(m_dir.Read("all.sql"), "keep me");
  m_answer = qvmb::IDYES;
  m_dlg->OnOK();
  EXPECT_EQ(m_dlg->GetReturnCode(), wxID_OK);
}

// ---- Finish from the view -------------------------------------------------------------------

struct FinishCase {
  // One way to finish: the name becomes part of the test's name, single chooses one file or one
  // per kind, and tran sets the transaction switch.
  const char* name;
  bool single;
  bool tran;
  // Finish once the preview has been seen.
  bool previewed = false;
};

// Lets googletest print a case by its name in place of the raw bytes of the structure.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// The parameter is a pair together with a Finish case, so each listed pair is run with each listed
// case.
class SaveUpdatesAsFinishTest : public SaveUpdatesAsBase,
                                public ::testing::WithParamInterface<std::tuple<Pair, FinishCase>> {
 protected:
  Pair GetPair() const override { return std::get<0>(GetParam()); }
};

// The statements of a written file run on the target by the script runner.
void RunOnTarget(COstrelCmpDyn& cmp, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string script = s.str();
  // An empty file is refused before a connection is taken, so there is nothing to give back on
  // this way out.
  ASSERT_FALSE(script.empty()) << path;
  COstrelFcd* fcd = cmp.GetFcd();
  // Side 1 is the target. The connection commits by itself, so separate files written without a
  // transaction take effect statement by statement. It must be released with the same flags.
  CQVTr* tr = fcd->AcquireConnection(1, DSPOOL::Whole | DSPOOL::AutoCommit);
  ASSERT_NE(tr, nullptr);
  CQVSQLTextA text(script.c_str(), script.size());
  int64_t exec = 0, errors = 0;
  tlytest::HubCapture log;
  const int32_t rc = ExecuteSQLStream(text, *tr, nullptr, "sync script", exec, errors, 0, 0, nullptr, nullptr);
  // Released before the results are checked and with no fatal assertion since it was acquired, so
  // the connection goes back to the pool even when the script failed.
  fcd->ReleaseConnection(1, tr, DSPOOL::Whole | DSPOOL::AutoCommit);
  std::string said;
  for (const tlytest::LogRecord& r : log.Items())
    if (r.kind == "diag" || r.level == &LOGTYPE::ERR) said += r.code + " " + r.text + "\n";
  EXPECT_EQ(rc, 0) << said;
  EXPECT_EQ(errors, 0) << said;
  // A script that holds text but no statement would give no error either, so at least one
  // statement must have been executed.
  EXPECT_GT(exec, 0);
}

TEST_P(SaveUpdatesAsFinishTest, FinishFromTheViewWritesScriptsThatLeaveNoDifference) {
  if (!Ready()) return;
  const FinishCase c = std::get<1>(GetParam());
  {
    ClearProfile(std::string());
    cmpviewtest::ViewFrame<DataView> view;
    ASSERT_TRUE(view.Open(Cmp(), wxSize(800, 500)));
    tlytest::TempDir dir;
    const std::string base = dir.Path() + "/customer";
    bool driven = false;
    // The dialog runs modally: it is driven from inside its loop.
    wxTheApp->CallAfter([&] {
      CDialogOstrelSaveUpdatesAs* dlg = view->GetSaveUpdatesAsDialog();
      if (!dlg) return;
      CWndOstrelGridSaveUpdatesAs* g = dlg->GetSaveAsGrid();
      G::SetYes(*g->GetSingleFileList(), c.single);
      G::SetYes(*g->GetList(G::IDC_USE_TRAN), c.tran);
      // In the order of the kinds: deletes, inserts, updates, single file. All four names are set
      // in each case, so the checks can tell that the mode decides which files are written.
      const char* names[4] = {"_del.sql", "_ins.sql", "_upd.sql", ".sql"};
      for (uint32_t k = 0; k < 4; ++k) g->GetFileEdit(k)->ChangeValue(wxString::FromUTF8(base + names[k]));
      if (c.previewed) {
        // The view's dialog is lent to the fixture because PreviewDone works on m_dlg. The pointer
        // is set back to null afterwards, as this dialog belongs to the view and the fixture must
        // not destroy it.
        m_dlg = dlg;
        dlg->SaveAsPreview(-1);
        if (!PreviewDone()) return;
        m_dlg = nullptr;
      }
      driven = true;
      dlg->OnOK();
    });
    // Returns when the modal dialog has ended. The script itself is written by a run that may
    // still be going, which is why the engine is waited for below.
    view->OnGenerateSyncScript(1);
    ASSERT_TRUE(driven);
    EXPECT_EQ(view->GetLastSideNote(), "");
    ASSERT_TRUE(PumpUntil(
        [&] {
          plt::ProcessMessageQueue();
          // The closed dialog goes on idle, as in the program, while the
          // script is written.
          wxTheApp->ProcessIdle();
          return !Cmp()->IsActive();
        },
        30000));
    plt::ProcessMessageQueue();
    std::vector<std::string> files;
    if (c.single) {
      files = {base + ".sql"};
    } else {
      // Inserts first, then updates, then deletes: the order synchronising uses.
      files = {base + "_ins.sql", base + "_upd.sql", base + "_del.sql"};
    }
    for (const std::string& f : files) ASSERT_TRUE(fs::exists(f)) << f;
    if (!c.single) EXPECT_FALSE(fs::exists(base + ".sql"));
    for (const std::string& f : files) RunOnTarget(*Cmp(), f);
    // The view goes before the comparison is made again, so it is not on screen while its rows are
    // replaced.
    view.Close();
    // Compares both tables afresh. With no row found on one side only and none that differs, the
    // scripts have carried over every difference that was there.
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  }
}

// Every test of the first suite runs once for each of these two pairs, named after the pair.
INSTANTIATE_TEST_SUITE_P(Pairs, SaveUpdatesAsTest, ::testing::Values(Pair::Sqlite, Pair::PgMaria),
                         [](const ::testing::TestParamInfo<Pair>& info) { return std::string(samplecmp::PairName(info.param)); });
// Joins the pair's name and the case's name with an underscore. Test names may hold only letters,
// digits and underscores, so names of new cases must keep to these.
auto FinishName(const ::testing::TestParamInfo<std::tuple<Pair, FinishCase>>& info) {
  return std::string(samplecmp::PairName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}
// One pair with four cases makes four tests. Only here is Finish also tried after a preview; the
// suites below leave that flag at its default of false.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SaveUpdatesAsFinishTest,
    ::testing::Combine(::testing::Values(Pair::Sqlite),
                       ::testing::Values(FinishCase{"SeparateFiles", false, false}, FinishCase{"SingleFile", true, true},
                                         FinishCase{"SeparateFilesPreviewed", false, false, true},
                                         FinishCase{"SingleFilePreviewed", true, true, true})),
    FinishName);
INSTANTIATE_TEST_SUITE_P(
    MariaDBTarget, SaveUpdatesAsFinishTest,
    ::testing::Combine(::testing::Values(Pair::PgMaria),
                       ::testing::Values(FinishCase{"SeparateFiles", false, false}, FinishCase{"SingleFile", true, true})),
    FinishName);
// Two pairs with two cases make four tests, so scripts for a PostgreSQL target are tried from two
// different sources.
INSTANTIATE_TEST_SUITE_P(
    PostgreSQLTarget, SaveUpdatesAsFinishTest,
    ::testing::Combine(::testing::Values(Pair::MariaPg, Pair::SqlitePg),
                       ::testing::Values(FinishCase{"SeparateFiles", false, false}, FinishCase{"SingleFile", true, true})),
    FinishName);

}  // namespace saveupdatesasguitest
