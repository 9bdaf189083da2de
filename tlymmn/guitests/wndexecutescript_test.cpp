// Execute Script, Execute Selection and Stop on a pane with a SQL editor, on
// the test display against the test servers: counts of a script with a
// failing statement, a stop that cancels a long statement, updates not
// allowed (refused, and the menu says so), the selection command offered only
// with a selection, and a refused pre-run step that runs nothing.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "testsupport/listpoolfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "tlymmn/tabs/wndexecutescript.h"

namespace execscriptpanetest {

using tlytest::ServerKind;
// The limit handed to PumpUntil for a run against a server. It is a ceiling, not a delay: a wait
// ends once its condition holds.
constexpr int kWait = 60000;

// The least pane with an editor: a panel holding the SQL editor.
class CScriptPanel : public wxPanel {
 public:
  CScriptPanel() = default;
  // Second step of the creation, after the default constructor. The panel must exist before the
  // editor, which is its child; m_pEdit stays null until then. False is returned at the first
  // window that can't be created.
  bool Make(wxWindow* parent) {
    if (!wxPanel::Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(600, 300))) return false;
    m_pEdit = new CQVWndEdit;
    if (!m_pEdit->Create("script", 0, wxRect(0, 0, 600, 300), this, wxID_ANY)) return false;
    m_pEdit->SetLexer(LEXER::SQL);
    return true;
  }
  CQVWndEdit* m_pEdit = nullptr;
};

// Supplies the hooks the script template asks for and records what it does with them: the routine
// name, the number of begins and ends, and whether the editor was disabled in between. The two
// m_b...Ok and Allow switches let a test refuse a run.
class CScriptPane : public MXWndExecuteScript<CScriptPanel> {
 public:
  CScriptPane(COstrelExecuteScript* exec, uint32_t flags, COstrelDsPoolList* pool)
      : MXWndExecuteScript<CScriptPanel>(exec, flags), m_pPool(pool) {}
  bool AllowExecute() const override { return m_bAllowExecute; }
  // Even with null here the scripts below are split at their semicolons, as the three commands
  // counted for the first test show.
  const STMTSEP* GetStmtSep() const override { return nullptr; }
  COstrelDsPoolList* GetExecuteScriptDsPool() override { return m_pPool; }
  // Returning false stops the run before it begins. The message stored here is the text that the
  // command then shows in its box, so it has to be set before returning.
  bool OnPreExecuteScript(const char* routine) override {
    m_strRoutine = routine;
    if (!m_bPreOk)
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to store script", "Save", 0, routine, -1);
    return m_bPreOk;
  }
  CQVWndEdit* GetWndScript() override { return m_pEdit; }
  void EnableScriptControls(bool enable) override { m_pEdit->Enable(enable); }
  intptr_t OnExecuteScriptBeginW() override {
    ++m_nBegins;
    // Only a first mark that a run has begun; the end handler confirms or clears it.
    m_bDisabledWhileRunning = true;
    return MXWndExecuteScript<CScriptPanel>::OnExecuteScriptBeginW();
  }
  intptr_t OnExecuteScriptEnd(intptr_t w, intptr_t l) override {
    // Read before the base handler is called, because the editor is enabled again by the time the
    // run is over. The flag stays true only if a begin came first and the editor is still disabled
    // now.
    m_bDisabledWhileRunning = m_bDisabledWhileRunning && !m_pEdit->IsEnabled();
    // Counted before the base handler has done its part, so a waiting test must check IsActive as
    // well as this number.
    ++m_nEnds;
    return MXWndExecuteScript<CScriptPanel>::OnExecuteScriptEnd(w, l);
  }

  COstrelDsPoolList* m_pPool;
  bool m_bAllowExecute = true;
  bool m_bPreOk = true;
  bool m_bDisabledWhileRunning = false;
  int m_nBegins = 0;
  int m_nEnds = 0;
  std::string m_strRoutine;
};

class ExecScriptPaneTest : public pooltest::ListPoolFixture {
 protected:
  void SetUp() override {
    ListPoolFixture::SetUp();
    // A fatal failure or skip in the base SetUp only returns from that function, so it has to be
    // checked here before the connection is used.
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(m_list.Connect(m_listConn));
    m_table = tlytest::UniqueName("xp");
    ASSERT_TRUE(m_list.Exec("create table " + m_table + " (id integer, name varchar(20))"));
    ASSERT_TRUE(m_list.Exec("insert into " + m_table + " values (1, 'a')"));
    // Takes the place of the real message box, which would wait for a click that nobody makes. It
    // answers OK and keeps the caption and text. It captures this, so TearDown has to take it out
    // again.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return qvmb::IDOK;
    });
    m_frame = new wxFrame(nullptr, wxID_ANY, "script", wxPoint(40, 40), wxSize(640, 360));
    m_frame->Show();
    m_exec.AddLog(&m_log);
  }
  void TearDown() override {
    // The log and the message handler are unhooked first, so that nothing reports into the fixture
    // while its windows go.
    m_exec.RemoveLog(&m_log);
    plt::SetMessageBoxHandler(nullptr);
    // The pane is a child of the frame and goes before it. The null checks matter because TearDown
    // also runs when SetUp returned early.
    if (m_pane) m_pane->Destroy();
    m_pane = nullptr;
    if (m_frame) m_frame->Destroy();
    PumpOnce();
    // A selection is offered as the display's primary selection, which the
    // toolkit keeps past its own end: the test lets it go.
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    wxTheClipboard->UsePrimarySelection(false);
    if (m_list.Connected()) m_list.Exec("drop table " + m_table);
    ListPoolFixture::TearDown();
  }
  // The frame owns the pane, and m_pane is kept for TearDown. Call it once per test, since a
  // second call would overwrite the pointer to the first pane.
  CScriptPane& Pane(uint32_t flags) {
    m_pane = new CScriptPane(&m_exec, flags, m_pool);
    EXPECT_TRUE(m_pane->Make(m_frame));
    return *m_pane;
  }
  // Replaces each capital T with the table name, wherever it stands, so "delete from T;" names
  // this test's table. Keep the rest of a script in lower case, or a T in a keyword or literal is
  // replaced too.
  std::string Tbl(const std::string& s) const {
    std::string out;
    for (char c : s) out += c == 'T' ? m_table : std::string(1, c);
    return out;
  }
  // Asks the pane as a menu would, through an update event, and reads the answer back from it. An
  // event that no handler answers also reads as disabled, with an empty text.
  static bool Enabled(CScriptPane& p, int id, std::string* text = nullptr) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(&p);
    p.ProcessWindowEvent(e);
    if (text) *text = e.GetText().ToStdString();
    return e.GetEnabled();
  }
  static void Command(CScriptPane& p, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(&p);
    p.ProcessWindowEvent(e);
  }
  bool RunToEnd(CScriptPane& p, int id) {
    // Taken before the command is sent, so the wait is for the end of this run and not of an
    // earlier one on the same pane.
    const int ends = p.m_nEnds;
    Command(p, id);
    return PumpUntil([&] { return p.m_nEnds > ends && !p.IsActive(); }, kWait);
  }
  // Keeps the last line that starts with "script - ", so after several runs the newest summary
  // wins. With no such line the result is empty.
  std::string Summary() const {
    std::string last;
    for (const std::string& t : m_log.Texts({"log"}))
      if (t.rfind("script - ", 0) == 0) last = t;
    return last;
  }
  // Counts over the fixture's own connection, not through the pane, so it shows what a run left in
  // the table.
  std::string Rows() { return tlytest::Scalar(m_list, "select count(*) from " + m_table); }
  // A script file in the folder that Load SQL's file dialog then chooses.
  std::string ChooseFile(const tlytest::TempDir& dir, const std::string& script) {
    const std::string path = dir.Path() + "/load.sql";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything loads it.
    std::ofstream(path) << Tbl(script);
    // The chooser holds its own copy of the path but stays installed after the test, so callers
    // set it back to null.
    LOADSQL::SetChooser([path](wxWindow*) { return path; });
    return path;
  }

  COstrelExecuteScript m_exec;
  tlytest::LogCapture m_log;
  tlytest::OdbcConn m_list;
  std::string m_table;
  wxFrame* m_frame = nullptr;
  CScriptPane* m_pane = nullptr;
  std::vector<std::string> m_boxes;
};

TEST_P(ExecScriptPaneTest, AScriptWithAFailingStatementCountsBoth) {
  CScriptPane& p = Pane(EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  EXPECT_FALSE(Enabled(p, EXECSCRIPTCMD::ID_START)) << "an empty editor has nothing to run";
  p.m_pEdit->SetText(Tbl("insert into T values (2, 'b');\ninsert into no_such_table_xp values (1);\n"
                         "select count(*) from T;").c_str());
  std::string text;
  EXPECT_TRUE(Enabled(p, EXECSCRIPTCMD::ID_START, &text));
  EXPECT_EQ(text, "&Execute Script");
  EXPECT_FALSE(Enabled(p, EXECSCRIPTCMD::ID_STOP));
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_START));
  EXPECT_EQ(p.m_strRoutine, "OnScriptExec");
  EXPECT_EQ(p.m_nBegins, 1);
  EXPECT_TRUE(p.m_bDisabledWhileRunning);
  EXPECT_TRUE(p.m_pEdit->IsEnabled());
  // Every statement sent counts as executed, the failing one too.
  EXPECT_EQ(Summary(), "script - 3 command(s) executed, 1 error(s)") << m_log.Dump();
  // The row from SetUp plus the one inserted here; the failing second statement did not undo the
  // first.
  EXPECT_EQ(Rows(), "2");
}

// A statement that sleeps until it is cancelled: PostgreSQL's pg_sleep.
class ExecScriptPaneSleepTest : public ExecScriptPaneTest {};

TEST_P(ExecScriptPaneSleepTest, StopCancelsALongStatement) {
  CScriptPane& p = Pane(EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  p.m_pEdit->SetText("select pg_sleep(60);\nselect 1;");
  const auto start = std::chrono::steady_clock::now();
  Command(p, EXECSCRIPTCMD::ID_START);
  // Stop is sent only once the run has begun and has a connection, so that it meets a run under
  // way and not one still starting.
  ASSERT_TRUE(PumpUntil([&] { return p.m_nBegins == 1; }, kWait));
  ASSERT_TRUE(PumpUntil([&] { return m_exec.IsConnected(); }, kWait));
  EXPECT_TRUE(Enabled(p, EXECSCRIPTCMD::ID_STOP));
  EXPECT_FALSE(Enabled(p, EXECSCRIPTCMD::ID_START)) << "no second run while one runs";
  Command(p, EXECSCRIPTCMD::ID_STOP);
  ASSERT_TRUE(PumpUntil([&] { return p.m_nEnds == 1 && !p.IsActive(); }, 30000));
  // The limit is half of the 60 seconds the statement sleeps, so a run that merely waited for it
  // to finish can't pass.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(m_exec.GetResult(), 4096);
}

TEST_P(ExecScriptPaneTest, UpdatesNotAllowedRefuseTheUpdate) {
  CScriptPane& p = Pane(0);
  EXPECT_FALSE(p.AllowUpdates());
  p.m_pEdit->SetText(Tbl("update T set name = 'z';\nselect name from T;").c_str());
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_START));
  // Two statements were given but only one is counted, unlike the script with updates allowed,
  // where the failing statement is part of the total.
  EXPECT_EQ(Summary(), "script - 1 command(s) executed, 1 error(s)") << m_log.Dump();
  EXPECT_EQ(tlytest::Scalar(m_list, "select name from " + m_table), "a");
  // A pane that may not execute says why in its command texts.
  p.m_bAllowExecute = false;
  std::string text;
  EXPECT_FALSE(Enabled(p, EXECSCRIPTCMD::ID_START, &text));
  EXPECT_EQ(text, "&Execute Script (updates not allowed)");
  // With everything selected, a missing selection can't be the reason the command is off.
  p.m_pEdit->SelectAll();
  EXPECT_FALSE(Enabled(p, EXECSCRIPTCMD::ID_EXECUTE_SELECTION_SHIFT, &text));
  EXPECT_EQ(text, "Execute Selection (updates not allowed)\tShift+F5");
}

TEST_P(ExecScriptPaneTest, SelectionRunsOnlyWhatIsSelectedAndIsOfferedOnlyWithASelection) {
  CScriptPane& p = Pane(EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  const std::string first = Tbl("insert into T values (7, 'g');");
  p.m_pEdit->SetText((first + "\n" + Tbl("delete from T;")).c_str());
  EXPECT_FALSE(Enabled(p, EXECSCRIPTCMD::ID_EXECUTE_SELECTION));
  wxMenu menu;
  menu.Append(EXECSCRIPTCMD::ID_START, "&Execute Script");
  menu.Append(EXECSCRIPTCMD::ID_STOP, "Stop");
  p.InsertExecuteSelection(&menu);
  // Without a selection the call leaves the menu as it was, which lets the same menu be used again
  // below.
  EXPECT_EQ(menu.FindItem(EXECSCRIPTCMD::ID_EXECUTE_SELECTION), nullptr);
  // The end is the length of the first statement, so the line break and the delete after it stay
  // outside the selection.
  p.m_pEdit->SetSelection(0, static_cast<long>(first.size()));
  EXPECT_TRUE(Enabled(p, EXECSCRIPTCMD::ID_EXECUTE_SELECTION));
  p.InsertExecuteSelection(&menu);
  ASSERT_NE(menu.FindItem(EXECSCRIPTCMD::ID_EXECUTE_SELECTION), nullptr);
  // The new item goes between the two others: Execute Script stays at 0 and Stop moves from 1 to
  // 2.
  EXPECT_EQ(menu.FindItemByPosition(1)->GetId(), EXECSCRIPTCMD::ID_EXECUTE_SELECTION);
  ASSERT_TRUE(RunToEnd(p, EXECSCRIPTCMD::ID_EXECUTE_SELECTION));
  EXPECT_EQ(p.m_strRoutine, "OnScriptExecSelection");
  // One row from SetUp and one inserted make 2; had the delete run as well, the count would be 0.
  EXPECT_EQ(Rows(), "2");
}

TEST_P(ExecScriptPaneTest, ARefusedPreRunStepShowsItsMessageAndRunsNothing) {
  CScriptPane& p = Pane(EXECSCRIPTCMD::FLAG_ALLOW_UPDATES);
  p.m_bPreOk = false;
  p.m_pEdit->SetText(Tbl("delete from T;").c_str());
  Command(p, EXECSCRIPTCMD::ID_START);
  // Gives a begin message that might have been posted the chance to arrive; without it a count of
  // zero would prove little.
  PumpOnce();
  EXPECT_EQ(p.m_nBegins, 0);
  EXPECT_FALSE(p.IsActive());
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("Failed to store script"), std::string::npos);
  EXPECT_EQ(Rows(), "1");
}

// Load SQL runs a file as it reads it, the editor untouched: the prompt names
// the file while "Prompt" is on and Cancel ends there; with the prompt off
// the file runs at once. Without updates allowed the command is off and says
// why, and a run asked for anyway is read-only.
TEST_P(ExecScriptPaneTest, LoadSQLPromptsWhileOnAndRunsTheFile) {
  tlytest::TempDir dir;
  const std::string path = ChooseFile(dir, "insert into T values (2, 'b');\ninsert into T values (3, 'c');\n");
  std::vector<std::string> prompts;
  // The prompt handler captures this by reference, so changing it later changes the answer to the
  // next prompt.
  int answer = wxID_CANCEL;
  LOADSQL::SetPrompt([&](CQVDialogPrompt& prompt) {
    std::string title;
    // The handler runs in place of showing the dialog, so it fills the controls itself before
    // reading the label.
    prompt.OnInitDialog();
    // The shown text is wrapped to the dialog: single line breaks read as blanks.
    const std::string shown = prompt.GetMessageStatic()->GetLabel().ToStdString();
    std::string flat;
    for (size_t i = 0; i < shown.size(); ++i) {
      // A break counts as lone when neither neighbour is a break. "a\nb" becomes "a b", while the
      // pair before the file name in "file:\n\n" is kept as it is.
      const bool lone = shown[i] == '\n' && (i == 0 || shown[i - 1] != '\n') &&
                        (i + 1 == shown.size() || shown[i + 1] != '\n');
      flat += lone ? ' ' : shown[i];
    }
    prompts.push_back(std::string(prompt.GetTitle(title)) + ": " + flat);
    return answer;
  });
  // The prompt setting is kept per side: MariaDB uses "LoadSQLScript1" here and the other servers
  // "LoadSQLScript0".
  const int side = GetParam() == ServerKind::MariaDB ? 1 : 0;
  const std::string entry = "LoadSQLScript" + std::to_string(side);
  // Clears a value left by an earlier run, since the test relies on the prompt being on when
  // nothing is stored.
  plt::AppProfile().DeleteValue("Prompt", entry);
  struct Pane1 : CScriptPane {
    using CScriptPane::CScriptPane;
    int side = 0;
    int GetLoadSQLSide() const override { return side; }
  };
  auto* p = new Pane1(&m_exec, EXECSCRIPTCMD::FLAG_ALLOW_UPDATES, m_pool);
  m_pane = p;
  ASSERT_TRUE(p->Make(m_frame));
  p->side = side;
  p->m_pEdit->SetText("-- the editor's own text");
  std::string text;
  EXPECT_TRUE(Enabled(*p, EXECSCRIPTCMD::ID_LOAD_SQL, &text));
  EXPECT_EQ(text, "Load SQL...");

  Command(*p, EXECSCRIPTCMD::ID_LOAD_SQL);
  PumpOnce();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], "Load SQL: Load SQL reads sql statements from script file and executes each statement after "
                        "reading the statement. Load SQL file:\n\n" + path);
  EXPECT_EQ(p->m_nBegins, 0) << "Cancel runs nothing";
  answer = wxID_OK;
  ASSERT_TRUE(RunToEnd(*p, EXECSCRIPTCMD::ID_LOAD_SQL));
  EXPECT_EQ(prompts.size(), 2u);
  // The row from SetUp and the two in the file. The cancelled attempt before added nothing.
  EXPECT_EQ(Rows(), "3");
  EXPECT_TRUE(m_log.Has("Loading ")) << m_log.Dump();

  // Switched off: no prompt, the file runs at once.
  plt::AppProfile().WriteInt("Prompt", entry, 0);
  ASSERT_TRUE(RunToEnd(*p, EXECSCRIPTCMD::ID_LOAD_SQL));
  EXPECT_EQ(prompts.size(), 2u);
  // The same file ran once more, 3 + 2, while the number of prompts stayed at two.
  EXPECT_EQ(Rows(), "5");
  std::string shown;
  EXPECT_EQ(p->m_pEdit->GetText(shown), "-- the editor's own text");
  // The setting and both hooks outlive the test body. The prompt handler refers to local variables
  // here, so it must be gone before they are.
  plt::AppProfile().DeleteValue("Prompt", entry);
  LOADSQL::SetChooser(nullptr);
  LOADSQL::SetPrompt(nullptr);
}

TEST_P(ExecScriptPaneTest, LoadSQLWithoutUpdatesIsOffAndReadOnly) {
  tlytest::TempDir dir;
  const std::string path = ChooseFile(dir, "insert into T values (2, 'b');\nselect count(*) from T;\n");
  // The prompt is turned off because no handler is installed here to answer it. CScriptPane sets
  // no side of its own, so the entry is that of side 0 for every server.
  plt::AppProfile().WriteInt("Prompt", "LoadSQLScript0", 0);
  CScriptPane& p = Pane(0);
  std::string text;
  EXPECT_FALSE(Enabled(p, EXECSCRIPTCMD::ID_LOAD_SQL, &text));
  EXPECT_EQ(text, "Load SQL (updates not allowed)");
  const int ends = p.m_nEnds;
  // Called directly, past the disabled command, to show that the run itself refuses the update and
  // not just the menu. RunToEnd would send the command, so the wait is written out here.
  p.OnLoadSQL();
  ASSERT_TRUE(PumpUntil([&] { return p.m_nEnds > ends && !p.IsActive(); }, kWait));
  EXPECT_EQ(Summary(), "script - 1 command(s) executed, 1 error(s)") << m_log.Dump();
  EXPECT_EQ(Rows(), "1");
  plt::AppProfile().DeleteValue("Prompt", "LoadSQLScript0");
  LOADSQL::SetChooser(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Servers, ExecScriptPaneTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);
// The sleeping statement exists only on PostgreSQL. The derived fixture is there so that this test
// can have its own list of servers.
INSTANTIATE_TEST_SUITE_P(Servers, ExecScriptPaneSleepTest, ::testing::Values(ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace execscriptpanetest
