// The script item pane of a PostgreSQL–MariaDB comparison on the test
// display, with the repository on SQLite and on PostgreSQL: a new script is
// stored before it runs and its failing statement is counted; Stop cancels
// a sleeping statement; without updates an UPDATE is refused and the table
// stays; Execute Selection and Load SQL are offered where they apply and
// Load SQL asks first; the statement separator is stored per script ("Any"
// stores none); the scripts view follows and sets the result set's default
// script; a script in use is not deleted; and the two property grids store
// Allow Updates as inherit, Yes or No.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "testsupport/datafcdfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/filedialogseen.h"
#include "testsupport/tempfiles.h"
#include "testsupport/uitest.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymmn/tabs/dialogostrelitemscript.h"
#include "tlymmn/tabs/wndostrelgriditemscript.h"
#include "tlymmn/tabs/wndostrelitemscript.h"
#include "tlymmn/tabs/wndostrelproperty.h"

namespace itemscripttest {

using tlytest::ServerKind;
// In milliseconds, and a ceiling rather than a delay: PumpUntil goes on as soon as its condition
// holds, so a short script does not wait this long.
constexpr int kWait = 60000;

// One side's result set of a stored node pair.
class ScriptResultSet : public IOstrelResultSet {
 public:
  // Node and facade are borrowed: nothing here frees them, so the object has to go before they do.
  // TearDown clears m_rs ahead of the base fixture for that reason.
  ScriptResultSet(NODE* node, COstrelFcd* fcd, int side) : IOstrelResultSet(side), m_pNode(node), m_pFcd(fcd) {}
  COstrelFcd* GetFcd() const override { return m_pFcd; }
  NODE* GetNode() const override { return m_pNode; }
  bool IsReadOnly() const override { return m_bReadOnly; }
  bool IsScriptUpdateInheritApplicable() const override { return true; }
  // Follows m_bReadOnly, so a test can turn the property off under an open pane. The grid then
  // offers one entry instead of three once its UpdateInfo has run.
  bool IsScriptUpdatePropertyApplicable() const override { return !m_bReadOnly; }
  // The returned pointer is into the caller's string, so it holds until that string is changed or
  // goes.
  const char* GetScriptSaveAsBaseName(std::string& text) override { return (text = m_strBase).c_str(); }
  NODE* m_pNode;
  COstrelFcd* m_pFcd;
  bool m_bReadOnly = false;
  // Put before the item's name with a dot when a file name is proposed: "orders" and "Sep" give
  // "orders.Sep", while an empty base gives plain "Sep".
  std::string m_strBase;
};

// A schema-object view without a comparison of its own.
class NoCmpView : public IOstrelItemScriptView {
 public:
  COstrelCmpObjAncFcd* GetCmpObjAncFcd() const override { return nullptr; }
};

// Ends a modal dialog on leaving a step inside it, whatever failed there.
struct ModalEnd {
  CDialogOstrelItemScript& d;
  // A failing ASSERT returns from the callback without ending the dialog, and ShowModal would then
  // block the whole run. After a normal OK or Cancel IsModal is already false, so the real result
  // is kept. The -9 is neither a script's id nor the cancel result, so a forced end also fails the
  // comparison with ShowModal's value.
  ~ModalEnd() {
    if (d.IsModal()) d.EndModal(-9);
  }
};

// A test takes a result set from ResultSet, lays a pane over it with Pane, and drives that pane
// with made-up events. Results are read back past the pane: Side asks the compared database,
// Stored and UpdInd the repository, and Summaries the log of m_exec.
class ItemScriptTest : public cobtest::DataFcdFixture {
 protected:
  // Set in the constructor because the base SetUp runs before any other code of the test could set
  // it.
  ItemScriptTest() { m_bServerSides = true; }
  void SetUp() override {
    DataFcdFixture::SetUp();
    // A failed ASSERT or a skip in the base SetUp leaves just that function, so it has to be asked
    // for here. TearDown still runs after this early return, which is why it tests the pane and
    // the frame for null.
    if (HasFatalFailure() || IsSkipped()) return;
    m_frame = new wxFrame(nullptr, wxID_ANY, "scripts", wxPoint(40, 40), wxSize(900, 480));
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, 5000));
    // Boxes are answered at once instead of waiting for a user. The answer is read when a box
    // comes up, so a test can change m_nAnswer between two commands.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return m_nAnswer;
    });
    m_root = NewFcd();
    m_table = tlytest::UniqueName("scr");
    // Both sides start with the single row (1, 'a'). The row counts in the tests build on it: one
    // insert that worked gives "2".
    for (int s : {0, 1}) Table(s, m_table, "id integer primary key, name varchar(20)", {"1, 'a'"});
    m_node = PairNode(m_root, m_table);
    // The node is stored before any result set is made over it, since UpdInd and the script tests
    // find their repository rows by the node's rs_oid.
    StoreNode(m_node, m_root);
    m_exec.AddLog(&m_log);
  }
  // The order matters. The box handler holds this fixture, so it is taken out first. The pane is a
  // child of the frame and would be deleted with it, so it is destroyed while its pointer is still
  // good. The result sets go after the pane that points to them, and the base fixture comes last.
  void TearDown() override {
    m_exec.RemoveLog(&m_log);
    plt::SetMessageBoxHandler(nullptr);
    if (m_pane) m_pane->Destroy();
    m_pane = nullptr;
    if (m_frame) m_frame->Destroy();
    // Destroying a frame merely queues its deletion; pumping once lets that happen before the next
    // test opens its own window.
    PumpOnce();
    // Text selected in an editor can own the display's primary selection. It is emptied so that
    // nothing carries over to the next test, and the clipboard object is then set back to the
    // ordinary clipboard.
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    wxTheClipboard->UsePrimarySelection(false);
    m_rs.clear();
    DataFcdFixture::TearDown();
  }
  ScriptResultSet& ResultSet(int side) {
    // Each set is held by pointer, so the reference handed out stays good when a later call makes
    // the vector grow.
    m_rs.push_back(std::make_unique<ScriptResultSet>(m_node, m_root, side));
    ScriptResultSet& rs = *m_rs.back();
    // Result set info and scripts are read here, before a pane is built on them; a pane made in a
    // test therefore starts from a loaded list.
    EXPECT_EQ(rs.RefreshResultSetInfo(), 0);
    EXPECT_EQ(rs.RefreshScripts(), 0);
    return rs;
  }
  CWndOstrelItemScript& Pane(ScriptResultSet& rs, uint32_t flags, IOstrelItemScriptView* view = nullptr,
                             CWndOstrelPropertyPane* properties = nullptr) {
    // The lowest flag bit carries the side: 0 for the left, 1 for the right. The frame owns the
    // window as its parent, so m_pane is a plain pointer and is ended with Destroy, not delete.
    m_pane = new CWndOstrelItemScript(&m_exec, &rs, m_frame, view, flags | (rs.GetSide() ? 1u : 0u));
    m_pane->SetPropertyPane(properties);
    EXPECT_TRUE(m_pane->CreateOnDemand(m_frame, wxRect(0, 0, 600, 440)));
    PumpOnce();
    return *m_pane;
  }
  // The handler has finished when this returns, but a script it started may still be running.
  // Tests that need the outcome go through RunToEnd or PumpUntil.
  static void Command(wxWindow* p, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(p);
    p->ProcessWindowEvent(e);
  }
  static bool Enabled(wxWindow* p, int id, std::string* text = nullptr) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(p);
    p->ProcessWindowEvent(e);
    // The text is what the update handler set as the command's label, and stays empty if it set
    // none.
    if (text) *text = e.GetText().ToStdString();
    return e.GetEnabled();
  }
  static void Choose(CQVComboBoxGrid* box, int index) {
    // Setting the selection from code sends no event, so the one a user's pick would cause is sent
    // by hand; without it the grid would not store the choice.
    box->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, box->GetId());
    e.SetEventObject(box);
    box->ProcessWindowEvent(e);
  }
  // A new script named and written as the user does, not stored yet.
  static void NewScript(CWndOstrelItemScript& p, const char* name, const std::string& text) {
    Command(&p, CWndOstrelItem::ID_FILE_NEW);
    p.GetNameEditWnd()->SetValue(name);
    // SetValue leaves the control marked as unmodified. MarkDirty makes the name count as typed by
    // the user.
    p.GetNameEditWnd()->MarkDirty();
    p.GetWndEdit()->SetText(text.c_str());
  }
  bool RunToEnd(CWndOstrelItemScript& p, int id) {
    // Counted before the command, because the log keeps the summaries of earlier runs. The wait
    // needs one more summary and also an idle pane, so a following command does not meet a run
    // that is still closing. A command that starts nothing ends in a timeout and false.
    const size_t before = Summaries().size();
    Command(&p, id);
    return PumpUntil([&] { return Summaries().size() > before && !p.IsActive(); }, kWait);
  }
  std::vector<std::string> Summaries() const {
    std::vector<std::string> out;
    // The rfind call with position 0 tests for a prefix: a line that has "script - " further in is
    // not taken.
    for (const std::string& t : m_log.Texts({"log"}))
      if (t.rfind("script - ", 0) == 0) out.push_back(t);
    return out;
  }
  std::string Tbl(const std::string& s) const {
    std::string out;
    // Every capital T becomes the table's name, so SQL given to this helper keeps its keywords and
    // literals free of that letter. "select count(*) from T" works; "SELECT COUNT(*) FROM T" would
    // be torn apart.
    for (char c : s) out += c == 'T' ? m_table : std::string(1, c);
    return out;
  }
  std::string Side(int s, const std::string& sql) { return tlytest::Scalar(m_side[s], Tbl(sql)); }
  std::string Stored(const std::string& column, const std::string& name) {
    // A missing value comes back as the word null, which keeps it apart from an empty text.
    // Casting lets ids and codes share this one helper.
    return Scalar("select coalesce(cast(" + column + " as varchar(20)), 'null') from ostrel_script where script_name = '" +
                  name + "'");
  }
  // Gives "1" for Yes, "0" for No and "null" when the setting is inherited.
  std::string UpdInd(int side) {
    return Scalar("select coalesce(cast(script_upd_ind as varchar(5)), 'null') from ostrel_resultset where rs_oid = " +
                  std::to_string(m_node->GetRsOid(side)));
  }

  wxFrame* m_frame = nullptr;
  fcdtest::CountingFcd* m_root = nullptr;
  NODE* m_node = nullptr;
  std::string m_table;
  std::vector<std::unique_ptr<ScriptResultSet>> m_rs;
  COstrelExecuteScript m_exec;
  tlytest::LogCapture m_log;
  CWndOstrelItemScript* m_pane = nullptr;
  std::vector<std::string> m_boxes;
  int m_nAnswer = qvmb::IDYES;
};

TEST_P(ItemScriptTest, ANewScriptIsStoredBeforeItRunsAndItsFailureIsCounted) {
  ScriptResultSet& rs = ResultSet(0);
  CWndOstrelItemScript& p = Pane(rs, EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  EXPECT_FALSE(Enabled(&p, EXECSCRIPTCMD::ID_START)) << "no script chosen: nothing to run";
  // The middle statement fails on purpose. The expected summary of 3 commands and 1 error shows
  // that a failing statement is counted as executed and that the run goes on: the insert before it
  // leaves two rows, and the update after it sets 'z'.
  const std::string text = Tbl("insert into T values (2, 'b');\ninsert into no_such_table_scr values (1);\n"
                               "update T set name = 'z' where id = 1;");
  NewScript(p, "Three", text);
  std::string label;
  EXPECT_TRUE(Enabled(&p, EXECSCRIPTCMD::ID_START, &label));
  EXPECT_EQ(label, "&Execute Script");
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_START));
  EXPECT_EQ(Scalar("select script_text from ostrel_script where script_name = 'Three'"), text) << "stored before it ran";
  EXPECT_FALSE(p.IsNew());
  EXPECT_EQ(Summaries().back(), "script - 3 command(s) executed, 1 error(s)") << m_log.Dump();
  EXPECT_EQ(Side(0, "select count(*) from T"), "2");
  EXPECT_EQ(Side(0, "select name from T where id = 1"), "z");
  EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];

  // The stored script chosen again keeps its counts; another one clears them.
  EXPECT_EQ(m_exec.GetErrorCount(), 1);
  p.OnItemChange(p.GetItemOid(), p.GetItemOid(), nullptr);
  EXPECT_EQ(m_exec.GetErrorCount(), 1);
  // An item id of -1 means no script is chosen. The count then reads -1, not 0, so a cleared count
  // differs from a run without errors.
  p.OnItemChange(p.GetItemOid(), -1, nullptr);
  EXPECT_EQ(m_exec.GetErrorCount(), -1);
}

TEST_P(ItemScriptTest, AFailedStoreRunsNothing) {
  ScriptResultSet& rs = ResultSet(0);
  CWndOstrelItemScript& p = Pane(rs, EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  // The empty name is what makes the store fail. The text is a delete, so a run started in spite
  // of that would show as a row count of "0" instead of "1".
  NewScript(p, "", Tbl("delete from T;"));
  Command(&p, EXECSCRIPTCMD::ID_START);
  PumpOnce();
  EXPECT_FALSE(p.IsActive());
  EXPECT_TRUE(Summaries().empty());
  ASSERT_FALSE(m_boxes.empty()) << "the refused store shows why";
  EXPECT_EQ(Side(0, "select count(*) from T"), "1");
}

TEST_P(ItemScriptTest, WithoutUpdatesAnUpdateIsRefusedAndStopCancelsASleep) {
  ScriptResultSet& rs = ResultSet(0);
  CWndOstrelItemScript& p = Pane(rs, 0);
  EXPECT_FALSE(p.AllowUpdates());
  NewScript(p, "Refused", Tbl("update T set name = 'z';\nselect name from T;"));
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_START));
  EXPECT_EQ(Summaries().back(), "script - 1 command(s) executed, 1 error(s)") << m_log.Dump();
  EXPECT_EQ(Side(0, "select name from T"), "a");
  // The run holds the editor read-only, and text set during that time would not be taken. The wait
  // has to come before the next SetText.
  ASSERT_TRUE(PumpUntil([&] { return !p.GetWndEdit()->IsReadOnly(); }, kWait)) << "editable again after its run";

  // The sleep of 60 seconds is twice the 30 allowed below, so a run that ends in time was
  // cancelled and did not simply sleep to its end. The function is PostgreSQL's, hence side 0.
  p.GetWndEdit()->SetText("select pg_sleep(60);\nselect 1;");
  const auto start = std::chrono::steady_clock::now();
  Command(&p, EXECSCRIPTCMD::ID_START);
  // Stop is sent once the run has its connection, so that it meets a run under way on the server
  // and not one still being set up.
  ASSERT_TRUE(PumpUntil([&] { return m_exec.IsConnected(); }, kWait)) << m_log.Dump() << m_boxes.size();
  EXPECT_TRUE(Enabled(&p, EXECSCRIPTCMD::ID_STOP));
  EXPECT_FALSE(Enabled(&p, EXECSCRIPTCMD::ID_START)) << "no second run while one runs";
  // Passes if the list is disabled, and also if it is enabled but holds no more than one entry,
  // since there is then nothing to switch to.
  EXPECT_FALSE(p.GetComboBox()->IsEnabled() && p.GetComboBox()->GetCount() > 1) << "the pane is held by the run";
  Command(&p, EXECSCRIPTCMD::ID_STOP);
  ASSERT_TRUE(PumpUntil([&] { return !p.IsActive(); }, 30000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(m_exec.GetResult(), 4096);
}

TEST_P(ItemScriptTest, SelectionAndLoadSQLAreOfferedWhereTheyApplyAndLoadSQLAsksFirst) {
  ScriptResultSet& rs = ResultSet(1);
  CWndOstrelItemScript& p = Pane(rs, EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  const std::string first = Tbl("insert into T values (7, 'g');");
  NewScript(p, "Two", first + "\n" + Tbl("delete from T;"));
  auto menu = [&] {
    // The menu is built by hand and passed straight to the hook, because a real popup would wait
    // for a click. What the hook adds can then be looked up by id.
    auto m = std::make_unique<wxMenu>();
    // The toolkit makes no item of an id from 0x7FFF up: a stand-in id first.
    auto* item = new wxMenuItem(m.get(), 1, "&New");
    item->SetId(CWndOstrelItem::ID_FILE_NEW);
    m->Append(item);
    m->Append(EXECSCRIPTCMD::ID_START, "&Execute Script");
    m->Append(EXECSCRIPTCMD::ID_STOP, "Stop");
    p.OnPrePopupMenu(m.get(), wxPoint(5, 5));
    return m;
  };
  auto plain = menu();
  EXPECT_EQ(plain->FindItem(EXECSCRIPTCMD::ID_EXECUTE_SELECTION), nullptr);
  EXPECT_NE(plain->FindItem(CWndOstrelItemEdit::ID_FILE_OPEN), nullptr) << "Open File after New";
  EXPECT_EQ(plain->FindItem(EXECSCRIPTCMD::ID_LOAD_SQL), nullptr) << "Load SQL is the scripts view's";
  // The selection ends just before the line break, so the delete on the second line is outside it.
  // One insert on top of the first row gives "2"; had the whole text run, the table would be
  // empty.
  p.GetWndEdit()->SetSelection(0, long(first.size()));
  auto selected = menu();
  ASSERT_NE(selected->FindItem(EXECSCRIPTCMD::ID_EXECUTE_SELECTION), nullptr);
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_EXECUTE_SELECTION));
  EXPECT_EQ(Side(1, "select count(*) from T"), "2") << "only the selection ran";

  // Load SQL of side 1 asks under its own prompt entry; Cancel runs nothing.
  tlytest::TempDir dir;
  const std::string path = dir.Path() + "/load.sql";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // pane reads the file.
  std::ofstream(path) << Tbl("insert into T values (8, 'h');\n");
  LOADSQL::SetChooser([path](wxWindow*) { return path; });
  int answer = wxID_CANCEL, asked = 0;
  // Counts the question and then gives the answer. Both are taken by reference, so setting answer
  // to wxID_OK further down changes what the next question returns; the hook has to be removed
  // before these locals go.
  LOADSQL::SetPrompt([&](CQVDialogPrompt&) { return ++asked, answer; });
  // A setting left in the profile could suppress the question, so the entry is removed first and
  // the default applies.
  plt::AppProfile().DeleteValue("Prompt", "LoadSQLScript1");
  EXPECT_TRUE(Enabled(&p, EXECSCRIPTCMD::ID_LOAD_SQL));
  // RunToEnd does not fit here: a cancelled load writes no summary, and the wait would last until
  // its timeout.
  Command(&p, EXECSCRIPTCMD::ID_LOAD_SQL);
  PumpOnce();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Side(1, "select count(*) from T"), "2");
  answer = wxID_OK;
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_LOAD_SQL));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Side(1, "select count(*) from T"), "3");
  plt::AppProfile().WriteInt("Prompt", "LoadSQLScript1", 0);
  // The same file inserts id 8 a second time, which the primary key refuses. The run still ends
  // with a summary, which is all RunToEnd needs, and what is checked here is that no third
  // question came.
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_LOAD_SQL));
  EXPECT_EQ(asked, 2) << "switched off: no question";
  plt::AppProfile().DeleteValue("Prompt", "LoadSQLScript1");
  LOADSQL::SetChooser(nullptr);
  LOADSQL::SetPrompt(nullptr);
}

TEST_P(ItemScriptTest, TheSeparatorIsStoredPerScriptAndAnyStoresNone) {
  ScriptResultSet& rs = ResultSet(0);
  CWndOstrelItemScript& p = Pane(rs, EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  NewScript(p, "Sep", "select 1");
  EXPECT_EQ(p.GetStmtSep(), nullptr) << "a new script starts with Any";
  // On a script not stored yet the pane holds the separator, and the Validate that follows writes
  // it together with the script. Once the script is stored, as with the calls further down, the
  // separator reaches the repository at once, without another Validate.
  EXPECT_EQ(p.SetScriptStmtSepCD(STMTSEP::GO.GetCD()), 0);
  EXPECT_EQ(p.GetStmtSep(), &STMTSEP::GO);
  EXPECT_EQ(p.Validate(CWndOstrelItem::VALIDATE_NO_TEST), 0);
  EXPECT_EQ(Stored("stmtsep_cd", "Sep"), "GO");
  EXPECT_EQ(p.GetStmtSep(), &STMTSEP::GO);
  EXPECT_EQ(p.SetScriptStmtSepCD(nullptr), 0);
  EXPECT_EQ(Stored("stmtsep_cd", "Sep"), "null");
  EXPECT_EQ(p.GetStmtSep(), nullptr);
  EXPECT_EQ(p.SetScriptStmtSepCD(STMTSEP::Slash.GetCD()), 0);
  EXPECT_EQ(Stored("stmtsep_cd", "Sep"), "SLASH");

  // Saved under the result set's base name, the item's name made safe.
  struct {
    const char* base;
    const char* name;
    const char* file;
  } cases[] = {{"", "Sep", "Sep"}, {"orders", "Sep", "orders.Sep"}};
  for (const auto& c : cases) {
    rs.m_strBase = c.base;
    std::string file;
    EXPECT_EQ(p.GetSaveAsFileName(file), c.file) << c.base;
  }
  Command(&p, CWndOstrelItem::ID_FILE_NEW);
  rs.m_strBase = "";
  // The outer blanks are dropped, and the slash and the colon, which cannot stand in a file name
  // everywhere, each become an underscore: "a_b_c".
  p.GetNameEditWnd()->SetValue("  a/b:c  ");
  p.GetNameEditWnd()->MarkDirty();
  p.GetWndEdit()->SetText("select 2");
  ASSERT_EQ(p.Validate(CWndOstrelItem::VALIDATE_NO_TEST), 0);
  std::string file;
  EXPECT_EQ(p.GetSaveAsFileName(file), "a_b_c");
}

TEST_P(ItemScriptTest, TheScriptsViewFollowsTheDefaultScriptAndItsGridsStoreAllowUpdates) {
  ScriptResultSet& rs = ResultSet(0);
  // The pane's resources have to be registered before Make builds a pane from them.
  CWndOstrelPropertyPane::RegisterResources();
  CWndOstrelPropertyPane* properties = CWndOstrelPropertyPane::Make(m_frame);
  ASSERT_NE(properties, nullptr);
  properties->SetSize(610, 0, 280, 440);
  NoCmpView view;
  CWndOstrelItemScript& p = Pane(rs, CWndOstrelItemScript::SCRIPTS_VIEW_FLAGS, &view, properties);
  ASSERT_TRUE(p.IsScriptsView());
  ASSERT_NE(p.GetWndStatusScript(), nullptr);
  ASSERT_NE(p.GetGridMain(), nullptr);
  ASSERT_NE(p.GetGridUpd(), nullptr);
  EXPECT_EQ(p.GetItemOid(), -1);
  EXPECT_EQ(p.GetGridMain()->GetStmtSepBox()->GetSelection(), 0) << "Any";

  NewScript(p, "Default", "select 1");
  EXPECT_EQ(p.GetGridMain()->GetStmtSepBox()->GetSelection(), 0) << "a new script shows Any";
  // Picked while the script is still new; the code is looked up after Validate has stored the
  // script.
  Choose(p.GetGridMain()->GetStmtSepBox(), 2);
  ASSERT_EQ(p.Validate(CWndOstrelItem::VALIDATE_NO_TEST), 0);
  const std::string oid = Stored("script_oid", "Default");
  EXPECT_EQ(std::to_string(p.GetItemOid()), oid);
  EXPECT_EQ(Scalar("select cast(script_oid as varchar(20)) from ostrel_resultset where rs_oid = " +
                   std::to_string(m_node->GetRsOid(0))),
            oid)
      << "the stored script became the default";
  EXPECT_NE(Stored("stmtsep_cd", "Default"), "null");

  // Allow Updates: inherit, Yes, No.
  auto& svc = p.GetGridUpd()->GetService();
  CQVComboBoxGrid* box = svc.GetAllowUpdatesBox();
  ASSERT_EQ(box->GetCount(), 3u);
  EXPECT_EQ(box->GetItemDataPtr(box->GetSelection()), IOstrelGridConst::m_pDataINHERIT);
  struct {
    int entry;
    // The box starts at inherit, so beginning with Yes and ending with inherit makes each pick a
    // real change, and the column has to follow all three times.
    const char* stored;
  } choices[] = {{1, "1"}, {2, "0"}, {0, "null"}};
  for (const auto& c : choices) {
    Choose(box, c.entry);
    EXPECT_EQ(UpdInd(0), c.stored) << c.entry;
  }
  rs.m_bReadOnly = true;
  // The flag alone changes nothing on the screen: the box is filled again here, and its three
  // entries shrink to one that cannot allow updates.
  svc.UpdateInfo();
  ASSERT_EQ(box->GetCount(), 1u);
  EXPECT_EQ(box->GetItemText(0), "No (Read-only)");
  rs.m_bReadOnly = false;

  // Another script chosen from the list becomes the default.
  NewScript(p, "Second", "select 2");
  // Second becomes the default by being stored as a new script, not by a pick in the list. The id
  // is read from the result set object, which shows that it was updated along with the repository.
  ASSERT_EQ(p.Validate(CWndOstrelItem::VALIDATE_NO_TEST), 0);
  const std::string second = Stored("script_oid", "Second");
  EXPECT_EQ(std::to_string(rs.GetDefaultScriptOid()), second);
  properties->Destroy();
}

TEST_P(ItemScriptTest, AScriptInUseIsNotDeletedAndAnotherGoesAfterTheQuestion) {
  ScriptResultSet& rs = ResultSet(0);
  CWndOstrelItemScript& p = Pane(rs, EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  NewScript(p, "Used", "select 1");
  ASSERT_EQ(p.Validate(CWndOstrelItem::VALIDATE_NO_TEST), 0);
  const std::string oid = Stored("script_oid", "Used");
  // Written directly to the repository, so the script gains exactly one reference without the pane
  // taking part. The delete must find it there, and refuses with a message instead of asking.
  Exec("update ostrel_resultset_xref set sync_item_pre_script_oid = " + oid +
       " where rs_oid = " + std::to_string(m_node->GetRsOid(0)));
  Command(&p, CWndOstrelItem::ID_FILE_DELETE);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0],
            "Delete script: Script has 1 reference(s) and can not be deleted until all references are removed");
  EXPECT_EQ(Stored("script_oid", "Used"), oid);

  Exec("update ostrel_resultset_xref set sync_item_pre_script_oid = null");
  // The boxes are not cleared in between, so their number grows by one with each delete: refused,
  // answered No, answered Yes. After No the row has to be there still.
  m_nAnswer = qvmb::IDNO;
  Command(&p, CWndOstrelItem::ID_FILE_DELETE);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[1], "Delete script: Are you sure you want to delete script?\nUsed");
  EXPECT_EQ(Stored("script_oid", "Used"), oid);
  m_nAnswer = qvmb::IDYES;
  Command(&p, CWndOstrelItem::ID_FILE_DELETE);
  EXPECT_EQ(m_boxes.size(), 3u);
  EXPECT_EQ(Scalar("select count(*) from ostrel_script where script_name = 'Used'"), "0");
  // What is left is the empty entry.
  EXPECT_EQ(p.GetComboBox()->GetCount(), 1u);
}

// The script editor dialog: OK gives the chosen script, Cancel -2 whatever
// is answered to saving; the separator box follows the pane's script and
// stores what is picked for it.
TEST_P(ItemScriptTest, TheEditorDialogEndsWithTheChosenScriptAndItsSeparatorBoxFollowsThePane) {
  ScriptResultSet& rs = ResultSet(0);
  int64_t row = -1;
  // One script has a separator and the other has none, so switching between them in the dialog has
  // to change what the separator box shows.
  const int32_t a = rs.InsertScript("A", STMTSEP::GO.GetCD(), "select 1", row);
  const int32_t b = rs.InsertScript("B", nullptr, "select 2", row);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  auto stmtSep = [](CDialogOstrelItemScript& dlg) {
    wxUpdateUIEvent e(CDialogOstrelItemScript::ID_STMTSEP);
    dlg.OnUpdateScriptStmtSepCD(e);
    return e.GetEnabled();
  };
  auto pickSep = [](CDialogOstrelItemScript& dlg, int index) {
    CQVComboBox* box = dlg.GetStmtSepBox();
    box->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, box->GetId());
    e.SetEventObject(box);
    box->ProcessWindowEvent(e);
  };
  {
    CDialogOstrelItemScript dlg(m_frame, nullptr, tagOpenDialogParam{"Pre Script", "", -1, 0}, a, &rs, 0, true);
    // ShowModal does not return until the dialog ends, so the steps are queued beforehand and run
    // inside its event loop.
    dlg.CallAfter([&] {
      // Whatever fails below, the dialog ends.
      ModalEnd end{dlg};
      ASSERT_TRUE(dlg.HasToolBar());
      ASSERT_NE(dlg.GetStmtSepBox(), nullptr);
      EXPECT_EQ(dlg.GetStmtSepBox()->GetItemText(0), "Any");
      EXPECT_EQ(dlg.GetPane().GetItemOid(), a);
      EXPECT_EQ(dlg.GetComboBoxStmtSep(), &STMTSEP::GO) << "the shown script's separator";
      EXPECT_TRUE(stmtSep(dlg));
      // Another script chosen in the pane: its separator shows.
      CQVComboBoxEx* list = dlg.GetPane().GetComboBox();
      list->SetSelection(dlg.GetPane().GetIndexFromRowID(dlg.GetPane().GetRowIDFromItemOid(b)));
      // The event carries no index, so the pane has to read the choice from the list itself. That
      // lets the same event be sent again after each SetSelection.
      wxCommandEvent sel(wxEVT_COMBOBOX, CWndOstrelItem::ID_ITEM_LIST);
      sel.SetEventObject(list);
      list->ProcessWindowEvent(sel);
      EXPECT_EQ(dlg.GetPane().GetItemOid(), b);
      EXPECT_EQ(dlg.GetComboBoxStmtSep(), nullptr) << "no separator stored shows Any";
      pickSep(dlg, 3);
      EXPECT_EQ(Stored("stmtsep_cd", "B"), "SLASH");
      pickSep(dlg, 0);
      EXPECT_EQ(Stored("stmtsep_cd", "B"), "null") << "Any stores none";
      // Nothing chosen: the box is off.
      list->SetSelection(0);
      list->ProcessWindowEvent(sel);
      EXPECT_FALSE(stmtSep(dlg));
      list->SetSelection(dlg.GetPane().GetIndexFromRowID(dlg.GetPane().GetRowIDFromItemOid(b)));
      list->ProcessWindowEvent(sel);
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      ok.SetEventObject(dlg.GetOKButton());
      dlg.GetOKButton()->ProcessWindowEvent(ok);
    });
    // The dialog was opened on A, so getting B's id back shows that the result is the script
    // chosen at the end, not the one passed in.
    EXPECT_EQ(dlg.ShowModal(), b);
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Pre Script");
  }
  {
    CDialogOstrelItemScript dlg(m_frame, nullptr, tagOpenDialogParam{"Post Script", "", -1, 0}, a, &rs, 0, true);
    // The answer No drops the changed text. Since the boxes were never cleared, the single box
    // expected below also proves that the first dialog raised none.
    m_nAnswer = qvmb::IDNO;
    dlg.CallAfter([&] {
      dlg.GetPane().GetWndEdit()->SetText("select 3");
      wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
      cancel.SetEventObject(dlg.GetCancelButton());
      dlg.GetCancelButton()->ProcessWindowEvent(cancel);
    });
    EXPECT_EQ(dlg.ShowModal(), CDialogOstrelItemScript::RESULT_CANCEL);
    ASSERT_EQ(m_boxes.size(), 1u) << "Cancel offers to save";
    EXPECT_EQ(Scalar("select script_text from ostrel_script where script_name = 'A'"), "select 1");
  }
}

// The script editor dialog's editor takes the two-key commands of its
// editor table: Ctrl+K, then the second key, pressed on the display. Each
// switch changes the editor and is kept under the dialog's class key.
TEST_P(ItemScriptTest, TheEditorDialogTakesTheCtrlKChordsOfItsEditor) {
  ScriptResultSet& rs = ResultSet(0);
  int64_t row = -1;
  const int32_t a = rs.InsertScript("A", nullptr, "select 1", row);
  ASSERT_GE(a, 0);
  COstrelOption& o = COstrelOption::Get();
  // The chords are switches, so their outcome depends on the state they start from. Clearing the
  // kept options puts the editor at its defaults before the dialog is made.
  for (const char* key : {"LineWrap", "LineNumbers", "ViewWhiteSpace", "ViewLineEnds"})
    o.ClearOption(std::string("Script"), key);
  CDialogOstrelItemScript dlg(m_frame, nullptr, tagOpenDialogParam{"Pre Script", "", -1, 0}, a, &rs, 0, true);
  dlg.CallAfter([&] {
    ModalEnd end{dlg};
    CQVWndEdit* edit = dlg.GetWndEdit();
    ASSERT_NE(edit, nullptr);
    // Simulated keys go to the window with the focus, not to a given control; sent too early, they
    // would be lost.
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }, uitest::kWait)) << "the editor has the focus";
    auto text = [edit] {
      // The lambda's return type drops a reference, so callers get their own copy and not the
      // local string.
      std::string t;
      return edit->GetText(t);
    };
    ASSERT_EQ(text(), "select 1");
    edit->SetSel(0, 0);
    // The keys go where the pointer is on a display without a window
    // manager: an earlier test may have left it anywhere.
    uitest::MouseTo(edit, wxPoint(10, 10));
    struct Chord {
      char key;
      const char* what;
      std::function<bool()> done;
    };
    // The order counts for the last two: uncommenting has to bring back the exact text that
    // commenting changed. The comment test accepts any mark, as long as the old text is still
    // inside.
    const Chord chords[] = {
        {'B', "line numbers on", [&] { return edit->IsLineNumbers(); }},
        {'P', "line wrap off", [&] { return !edit->IsLineWrap(); }},
        {'W', "white space shown", [&] { return edit->GetViewWhiteSpace(); }},
        {'L', "line ends shown", [&] { return edit->GetViewLineEnds(); }},
        {'C', "the line commented", [&] { return text() != "select 1" && text().find("select 1") != std::string::npos; }},
        {'U', "the line uncommented", [&] { return text() == "select 1"; }},
    };
    wxUIActionSimulator sim;
    for (const Chord& c : chords) {
      sim.Char('K', wxMOD_CONTROL);
      sim.Char(c.key, wxMOD_CONTROL);
      // Waiting for the effect before the next chord keeps a second key from being taken with the
      // wrong first one. A chord that fails is reported and the rest are still tried.
      EXPECT_TRUE(PumpUntil(c.done, uitest::kWait)) << "Ctrl+K, Ctrl+" << c.key << ": " << c.what;
    }
    // Ctrl+K, Ctrl+A: Save As asks for a file and writes the script there.
    tlytest::TempDir dir;
    uitest::FileDialogSeen seen(dir.File("script.sql"));
    // The answer is set before the keys are sent, as the file dialog would otherwise wait for a
    // user.
    seen.AnswerWith(wxID_OK);
    sim.Char('K', wxMOD_CONTROL);
    sim.Char('A', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return dir.Read("script.sql").find("select 1") != std::string::npos; }, uitest::kWait))
        << "Ctrl+K, Ctrl+A: the script saved";
    EXPECT_EQ(seen.m_nAnswered, 1);
    // The fallback of -1 tells an option that was never written from one stored as 0, which
    // matters for LineWrap: it has to be kept as off.
    EXPECT_EQ(o.Int("Script", "LineNumbers", -1), 1);
    EXPECT_EQ(o.Int("Script", "LineWrap", -1), 0);
    EXPECT_EQ(o.Int("Script", "ViewWhiteSpace", -1), 1);
    EXPECT_EQ(o.Int("Script", "ViewLineEnds", -1), 1);
  });
  // The result is not looked at: the callback presses no button, so ModalEnd closes the dialog.
  dlg.ShowModal();
  // Cleared again so that the switches kept here do not change the editor in later tests.
  for (const char* key : {"LineWrap", "LineNumbers", "ViewWhiteSpace", "ViewLineEnds"})
    o.ClearOption(std::string("Script"), key);
}

// The parameter picks the repository's database, so each test runs twice while the two compared
// sides stay the same.
INSTANTIATE_TEST_SUITE_P(Repositories, ItemScriptTest, ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL),
                         [](const auto& info) { return "PostgreSQLMariaDBWith" + tlytest::ServerParamName(info); });

}  // namespace itemscripttest
