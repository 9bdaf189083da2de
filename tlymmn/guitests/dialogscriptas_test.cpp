// The script-as dialog and its result pane on the test display, against
// the PostgreSQL and MariaDB servers: a child table's foreign key shown as
// XML and as Drop and Add from the repository's templates; a kind made
// before with the same options is shown again without scripting, changed
// options script it anew and are kept per dialect and object kind; the
// title counts the objects; the status texts; Save As proposes the
// object's name with the kind's suffix; Start runs the shown Drop only
// where updates are allowed; and a table's Create from the shipped
// template makes the table.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <string>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "testsupport/facadefixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/scripttemplates.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/tabs/dialogostrelscriptas.h"

namespace scriptasdlgtest {

using fcdtest::FacadeTest;
using tlytest::ServerKind;
using namespace tlytest::scripttemplates;
// The longest wait for work done by a server or by the engine; waiting for a window to appear uses
// 5000 instead.
constexpr int kWait = 60000;

// Each test works on a parent and a child table of its own, joined by one foreign key. SetUp makes
// the tables, stores the templates and empties the stored options; a test then opens the dialog,
// picks a kind with Choose and waits with Shows before it reads the pane. The pane changes only
// while events are pumped, so a read without that wait can see the text from before.
class ScriptAsDialogTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // A fatal failure or a skip in the base SetUp leaves only that function, so it is tested here
    // before anything uses the facade or the connection.
    if (IsSkipped() || HasFatalFailure()) return;
    m_fcd = NewFcd();
    m_tr = m_fcd->GetTr(1);
    ASSERT_NE(m_tr, nullptr);
    m_dbms = m_tr->GetDBMSType().GetCD();
    m_parent = tlytest::UniqueName("sap");
    m_child = tlytest::UniqueName("sac");
    m_key = tlytest::UniqueName("safk");
    // The parent comes first because the child's key refers to it. The drops are recorded in the
    // same order and run backwards, since a server refuses to drop a table that a foreign key
    // still points at.
    Make("create table " + m_parent + " (id int primary key)", "drop table " + m_parent);
    Make("create table " + m_child + " (id int primary key, pid int, constraint " + m_key + " foreign key (pid) " +
             "references " + m_parent + " (id))",
         "drop table " + m_child);
    // The Drop template depends on whether the server is MariaDB; the Add template is the same for
    // both.
    Template("DROP", DropTemplate(RepositoryKind() == ServerKind::MariaDB));
    Template("ADD", AddTemplate());
    // Options are stored under the dialect and the object kind. Values left by an earlier test
    // would become the starting options here, so all keys of the section are removed.
    m_section = "ScriptAs." + m_dbms + "." + OBJECTTYPE::FK.GetCD();
    for (const std::string& key : plt::AppProfile().GetKeys(m_section)) plt::AppProfile().DeleteValue(m_section, key);
    // Every message box is answered with OK and kept as "caption: text", so a test can go on and
    // afterwards check that none came up. The handler captures this fixture, so TearDown has to
    // take it off again.
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return qvmb::IDOK;
    });
  }
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    // The runners set by a test capture variables of the test body by reference; those are gone by
    // now, so no runner may stay behind for the next test.
    CDialogOstrelScriptAsOption::SetRunner(nullptr);
    // The dialog's engine was made over m_fcd and may still be at work on these tables, so the
    // dialog goes before the drops and before the base class tears down.
    m_dlg.reset();
    PumpOnce();
    // The results are ignored on purpose: a drop may be recorded for a table that a failed test
    // never got to make.
    for (auto it = m_drops.rbegin(); it != m_drops.rend(); ++it) m_db.Exec(*it);
    FacadeTest::TearDown();
  }
  void Make(const std::string& sql, const std::string& drop) {
    // When the create fails, the assertion leaves this function at once, so no drop is recorded
    // for a table that does not exist.
    ASSERT_TRUE(m_db.Exec(sql)) << sql;
    m_drops.push_back(drop);
  }
  void Template(const char* sqlType, const std::string& xslt) {
    // Whatever the repository already holds for this dialect, kind and statement type is removed
    // first, so that the inserted template is the only one. Finding nothing to delete is fine.
    m_db.Exec("delete from ostrel_dbms_object where dbms_cd = '" + m_dbms + "' and object_type_cd = '" +
              OBJECTTYPE::FK.GetCD() + "' and sql_type_cd = '" + sqlType + "'");
    std::string quoted;
    // The template goes into a quoted SQL literal, so each single quote in it is doubled:
    // select='a' becomes select=''a''.
    for (char c : xslt) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    ASSERT_TRUE(m_db.Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) "
                          "values ('" + m_dbms + "', '" + OBJECTTYPE::FK.GetCD() + "', '" + sqlType + "', '" + quoted +
                          "')"));
  }
  // Describes the very key SetUp made, pid of the child referring to id of the parent, so that a
  // Drop scripted from it names a constraint that exists on the server.
  std::string XML() const {
    return "<fk_constraints><constraint><constraint_name>" + m_key + "</constraint_name><table_name>" + m_child +
           "</table_name><ref_table_name>" + m_parent + "</ref_table_name><column><key_seq>1</key_seq>"
           "<col_name>pid</col_name><ref_col_name>id</ref_col_name></column></constraint></fk_constraints>";
  }
  // The dialog over an engine whose XML form exists, shown.
  CDialogOstrelScriptAs& Open(uint32_t flags) {
    // Only one dialog lives at a time: a reference returned by an earlier call must not be used
    // after the next one.
    m_dlg.reset();
    // The XML is put into the engine by hand and marked as scripted, so the dialog has a form to
    // show without fetching it. The name given here is the one Save As builds on.
    auto* engine = new COstrelScriptAsEngine(m_fcd, OBJECTTYPE::FK, SCRIPTAS_TYPE::XML, 1);
    engine->GetXMLStream() << XML();
    engine->SetScriptedXML(true);
    engine->SetName(m_child + " keys");
    engine->IncrementItemCount();
    m_dlg = std::make_unique<CDialogOstrelScriptAs>(engine, tagOpenDialogParam{"Foreign Keys", "Orders", 900, 1},
                                                    flags);
    // EXPECT is used because the function returns a reference, and the ASSERT macros can only
    // leave a function returning void.
    EXPECT_TRUE(m_dlg->Create());
    m_dlg->Show();
    EXPECT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, 5000));
    return *m_dlg;
  }
  // Each item of the box carries the ID of its kind as its data pointer, so a kind is found by ID
  // and not by its label. A negative result means that the kind is not offered.
  static int Entry(CDialogOstrelScriptAs& dlg, const SCRIPTAS_TYPE& kind) {
    return dlg.GetScriptAsBox()->FindItemDataPtr(reinterpret_cast<void*>(intptr_t(kind.GetID())));
  }
  // Setting a selection by code sends no event in wxWidgets, so the event a user's choice would
  // cause is built and sent here. The kind must be among the box's items.
  static void Choose(CDialogOstrelScriptAs& dlg, const SCRIPTAS_TYPE& kind) {
    CQVComboBox* box = dlg.GetScriptAsBox();
    box->SetSelection(Entry(dlg, kind));
    wxCommandEvent e(wxEVT_COMBOBOX, box->GetId());
    e.SetEventObject(box);
    box->ProcessWindowEvent(e);
  }
  // Lexers are single objects compared by address. The lexer tells XML from SQL but not one SQL
  // kind from another, so when the pane already shows SQL the wait rests on the engine being idle.
  bool Shows(CDialogOstrelScriptAs& dlg, const LEXER& lexer) {
    return PumpUntil([&] { return &dlg.GetWndEdit().GetLexer() == &lexer && !dlg.GetEngine()->IsActive(); }, kWait);
  }
  static std::string Text(CDialogOstrelScriptAs& dlg) {
    std::string text;
    dlg.GetWndEdit().GetText(text);
    return text;
  }
  // Asks the server and not the dialog whether the key exists. The query names no schema and
  // relies on the constraint name being unique.
  bool HasKey() {
    return Scalar("select count(*) from information_schema.table_constraints where constraint_type = 'FOREIGN KEY' "
                  "and constraint_name = '" + m_key + "'") == "1";
  }

  fcdtest::CountingFcd* m_fcd = nullptr;
  CQVTr* m_tr = nullptr;
  std::string m_dbms, m_parent, m_child, m_key, m_section;
  std::vector<std::string> m_drops;
  std::unique_ptr<CDialogOstrelScriptAs> m_dlg;
  std::vector<std::string> m_boxes;
};

TEST_P(ScriptAsDialogTest, TheXMLFormAndEachKindShowAndAKindMadeBeforeIsShownAgain) {
  CDialogOstrelScriptAs& dlg = Open(0);
  ASSERT_TRUE(dlg.HasToolBar());
  ASSERT_NE(dlg.GetScriptAsBox(), nullptr);
  ASSERT_TRUE(Shows(dlg, LEXER::XML)) << "the XML form made before shows at once";
  EXPECT_NE(Text(dlg).find(m_key), std::string::npos);
  EXPECT_GE(Entry(dlg, SCRIPTAS_TYPE::Drop), 0);
  EXPECT_GE(Entry(dlg, SCRIPTAS_TYPE::Add), 0);
  std::string title;
  EXPECT_STREQ(dlg.GetTitle(title), "Script Foreign Keys As XML - Orders (1)");

  Choose(dlg, SCRIPTAS_TYPE::Drop);
  ASSERT_TRUE(Shows(dlg, LEXER::SQL));
  const std::string drop = Text(dlg);
  EXPECT_NE(drop.find(m_key), std::string::npos) << drop;
  EXPECT_STREQ(dlg.GetTitle(title), "Script Foreign Keys As Drop - Orders (1)");
  std::string file;
  EXPECT_EQ(dlg.GetWndEdit().GetSaveAsFileName(file), m_child + " keys_drop");

  // XML again, then Drop again with the same options: shown without scripting.
  Choose(dlg, SCRIPTAS_TYPE::XML);
  ASSERT_TRUE(Shows(dlg, LEXER::XML));
  // The engine is called directly because choosing in the box gives no result to check; 2 is what
  // it returns for a kind already made with equal options.
  EXPECT_EQ(dlg.GetEngine()->ScriptAs(SCRIPTAS_TYPE::Drop, dlg.GetOptions(), 0), 2);
  ASSERT_TRUE(Shows(dlg, LEXER::SQL));
  EXPECT_EQ(Text(dlg), drop);

  // Start stays off without updates, and says why.
  std::string tip;
  // The tip is filled in even though the answer is false, which is how the reason gets to the
  // user.
  EXPECT_FALSE(dlg.GetWndEdit().GetExecuteToolTip(tip));
  EXPECT_EQ(tip, "&Execute Script (updates not allowed)");
  // The Drop has been shown twice by now, and showing it must not have run it.
  EXPECT_TRUE(HasKey());
  // The streamed part is evaluated only when the check fails, so the first element is not read
  // from an empty list.
  EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
}

TEST_P(ScriptAsDialogTest, StatusTextsShowWhileTheFormIsMadeAndAfterAFailureOrACancel) {
  CDialogOstrelScriptAs& dlg = Open(0);
  CWndOstrelScriptAs& pane = dlg.GetWndEdit();
  // The pane's notifications are called directly, without any engine work, and the texts are
  // compared exactly: the two for a cancel differ only in the final period.
  struct {
    void (*step)(CWndOstrelScriptAs&);
    const char* text;
  } cases[] = {
      {[](CWndOstrelScriptAs& p) { p.OnXMLBegin(); }, "Getting data..."},
      {[](CWndOstrelScriptAs& p) { p.OnScriptBegin(); }, "Scripting..."},
      {[](CWndOstrelScriptAs& p) { p.OnScriptEnd(0x1000); }, "Task was canceled"},
      {[](CWndOstrelScriptAs& p) { p.OnScriptEnd(-1); }, "Error was encountered while scripting"},
      {[](CWndOstrelScriptAs& p) { p.OnXMLEnd(0x1000); }, "Task was canceled."},
      {[](CWndOstrelScriptAs& p) { p.OnXMLEnd(-1); }, "Error was encountered getting data"},
  };
  // The rows run in order on the same pane. The last one is a failed fetch, and the check after
  // the loop relies on that.
  for (const auto& c : cases) {
    c.step(pane);
    EXPECT_EQ(Text(dlg), c.text);
    EXPECT_EQ(&pane.GetLexer(), &LEXER::None) << c.text;
    EXPECT_FALSE(pane.OnUpdateFileSaveAs()) << "no Save As of a status text";
  }
  // A failed fetch empties the XML slot: it is fetched again.
  EXPECT_FALSE(dlg.GetEngine()->IsScripted(SCRIPTAS_TYPE::XML, dlg.GetOptions()));
}

TEST_P(ScriptAsDialogTest, ChangedOptionsScriptAnewAndAreKeptPerDialectAndKind) {
  {
    // The inner block ends this reference before the next Open destroys the dialog it refers to.
    CDialogOstrelScriptAs& dlg = Open(0);
    ASSERT_TRUE(Shows(dlg, LEXER::XML));
    Choose(dlg, SCRIPTAS_TYPE::Drop);
    ASSERT_TRUE(Shows(dlg, LEXER::SQL));
    int runs = 0;
    // The runner takes the place of the modal run: it is called inside OnOpenScriptAsOptions with
    // the option dialog, and everything it does is finished when that call returns.
    CDialogOstrelScriptAsOption::SetRunner([&](CDialogOstrelScriptAsOption& opt) {
      ++runs;
      CWndOstrelGridScriptAsOption* grid = opt.GetGrid();
      EXPECT_TRUE(grid->IsCreatedWhole());
      EXPECT_FALSE(grid->IsModified());
      // A foreign key is no table: only Format (and Script where it applies).
      EXPECT_FALSE(grid->GetCategory(grid->GetCategoryIndex(0))->m_bShow);
      EXPECT_FALSE(grid->GetCategory(grid->GetCategoryIndex(1))->m_bShow);
      EXPECT_TRUE(grid->GetCategory(grid->GetCategoryIndex(2))->m_bShow);
      CQVComboBoxGrid* sep = grid->GetCombo(CWndOstrelGridScriptAsOption::STMTSEP_);
      // The item is found by the pointer GetCD returns, not by its visible text.
      sep->SetSelection(sep->FindItemDataPtr(const_cast<char*>(STMTSEP::GO.GetCD())));
      EXPECT_TRUE(grid->IsModified());
      opt.OnOK();
      return wxID_OK;
    });
    dlg.OnOpenScriptAsOptions();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dlg.GetOptions().m_pStmtSep, &STMTSEP::GO);
    ASSERT_TRUE(Shows(dlg, LEXER::SQL));
    EXPECT_EQ(plt::AppProfile().GetString(m_section, "StmtSep", ""), "GO");
    // The same options again: nothing written, nothing scripted.
    CDialogOstrelScriptAsOption::SetRunner([&](CDialogOstrelScriptAsOption& opt) {
      EXPECT_FALSE(opt.GetGrid()->IsModified());
      opt.OnOK();
      return wxID_OK;
    });
    plt::AppProfile().WriteString(m_section, "StmtSep", "GO");
    dlg.OnOpenScriptAsOptions();
    // The call above has already returned, so an engine that is idle here was not started by it.
    EXPECT_FALSE(dlg.GetEngine()->IsActive());
    // Apply keeps the dialog open and stores at once; OK after it with
    // nothing changed writes nothing again.
    CDialogOstrelScriptAsOption::SetRunner([&](CDialogOstrelScriptAsOption& opt) {
      CWndOstrelGridScriptAsOption* grid = opt.GetGrid();
      CQVComboBoxGrid* sep = grid->GetCombo(CWndOstrelGridScriptAsOption::STMTSEP_);
      sep->SetSelection(sep->FindItemDataPtr(const_cast<char*>(STMTSEP::Slash.GetCD())));
      opt.OnBnClickedApply();
      EXPECT_EQ(dlg.GetOptions().m_pStmtSep, &STMTSEP::Slash);
      EXPECT_EQ(plt::AppProfile().GetString(m_section, "StmtSep", ""), "SLASH");
      EXPECT_FALSE(grid->IsModified());
      // With the stored value removed, a second write by OK would bring it back, and the check
      // after the run would see it.
      plt::AppProfile().DeleteValue(m_section, "StmtSep");
      opt.OnOK();
      return wxID_OK;
    });
    dlg.OnOpenScriptAsOptions();
    EXPECT_FALSE(plt::AppProfile().HasValue(m_section, "StmtSep")) << "nothing written again";
    // The closed dialog ended with Slash, so when the next one starts with GO, it can only have
    // read it from the profile.
    plt::AppProfile().WriteString(m_section, "StmtSep", "GO");
  }
  // A new dialog of the same dialect and kind starts with them.
  CDialogOstrelScriptAs& again = Open(0);
  EXPECT_EQ(again.GetOptions().m_pStmtSep, &STMTSEP::GO);
  plt::AppProfile().WriteString(m_section, "StmtSep", "no such code");
  // Options are read when a dialog is made, so the bad code shows its effect only in a new one.
  // The reference "again" is dead from here on.
  CDialogOstrelScriptAs& unknown = Open(0);
  EXPECT_EQ(unknown.GetOptions().m_pStmtSep, &STMTSEP::SemiColon) << "an unknown code reads as the semicolon";
}

TEST_P(ScriptAsDialogTest, StartRunsTheShownDropWhereUpdatesAreAllowed) {
  CDialogOstrelScriptAs& dlg = Open(CDialogOstrelScriptAs::FLAG_ALLOW_UPDATES);
  ASSERT_TRUE(Shows(dlg, LEXER::XML));
  std::string tip;
  // Permission to update is not enough by itself: the pane must also show a script.
  EXPECT_FALSE(dlg.GetWndEdit().GetExecuteToolTip(tip)) << "XML is not run";
  Choose(dlg, SCRIPTAS_TYPE::Drop);
  ASSERT_TRUE(Shows(dlg, LEXER::SQL));
  EXPECT_TRUE(dlg.GetWndEdit().GetExecuteToolTip(tip));
  EXPECT_EQ(tip, "&Execute Script");
  wxCommandEvent e(wxEVT_MENU, EXECSCRIPTCMD::ID_START);
  e.SetEventObject(&dlg.GetWndEdit());
  dlg.GetWndEdit().ProcessWindowEvent(e);
  // Both conditions are needed: the key gone shows that the script did its work, and the end of
  // the run makes the error count final.
  ASSERT_TRUE(PumpUntil([&] { return !dlg.GetWndEdit().IsExecuting() && !HasKey(); }, kWait));
  EXPECT_EQ(dlg.GetExecuteScript().GetErrorCount(), 0);
}

// A table's Create comes from the repository's template: offered beside
// its XML form, shown, named for Save As, and run by Start where updates
// are allowed, which makes the table on the side.
TEST_P(ScriptAsDialogTest, ATablesCreateIsOfferedShownAndMakesTheTable) {
  const std::string table = tlytest::UniqueName("sat");
  const std::string xml =
      "<root><tables><table><table_name>" + table + "</table_name><columns>"
      "<column><col_name>id</col_name><data_type>integer</data_type><nullable>0</nullable><default/><id>1</id></column>"
      "<column><col_name>name</col_name><data_type>varchar(20)</data_type><nullable>1</nullable><default/><id>2</id>"
      "</column></columns><primary_key><pk_name/><columns><column><col_name>id</col_name><pk_seq>1</pk_seq></column>"
      "</columns></primary_key></table></tables></root>";
  // Open is tied to foreign keys, so the engine is built here for a table. No template is stored
  // for this kind by the test; the one used is already in the repository.
  auto* engine = new COstrelScriptAsEngine(m_fcd, OBJECTTYPE::TABLE, SCRIPTAS_TYPE::XML, 1);
  engine->GetXMLStream() << xml;
  engine->SetScriptedXML(true);
  engine->SetName(table);
  engine->IncrementItemCount();
  m_dlg = std::make_unique<CDialogOstrelScriptAs>(engine, tagOpenDialogParam{"Table", "Orders", 900, 1},
                                                  CDialogOstrelScriptAs::FLAG_ALLOW_UPDATES);
  ASSERT_TRUE(m_dlg->Create());
  m_dlg->Show();
  ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen(); }, 5000));
  CDialogOstrelScriptAs& dlg = *m_dlg;
  ASSERT_TRUE(Shows(dlg, LEXER::XML));
  ASSERT_GE(Entry(dlg, SCRIPTAS_TYPE::Create), 0) << "the shipped template offers Create";
  Choose(dlg, SCRIPTAS_TYPE::Create);
  ASSERT_TRUE(Shows(dlg, LEXER::SQL));
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the statement.
  EXPECT_EQ(Text(dlg).rfind("create table " + table + " (", 0), 0u) << Text(dlg);
  std::string title, file;
  EXPECT_STREQ(dlg.GetTitle(title), "Script Table As Create - Orders (1)");
  EXPECT_EQ(dlg.GetWndEdit().GetSaveAsFileName(file), table + "_crt");
  // Recorded before Start, so that the table is dropped even if an assertion below ends the test
  // early.
  m_drops.push_back("drop table " + table);
  wxCommandEvent e(wxEVT_MENU, EXECSCRIPTCMD::ID_START);
  e.SetEventObject(&dlg.GetWndEdit());
  dlg.GetWndEdit().ProcessWindowEvent(e);
  // The XML has two columns, id and name. The count is 0 until the table exists, so waiting for 2
  // also waits for the table.
  const std::string made = "select count(*) from information_schema.columns where table_name = '" + table + "'";
  ASSERT_TRUE(PumpUntil([&] { return !dlg.GetWndEdit().IsExecuting() && Scalar(made) == "2"; }, kWait))
      << Text(dlg);
  EXPECT_EQ(dlg.GetExecuteScript().GetErrorCount(), 0);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes[0];
}

// SQLite is left out: the checks read information_schema, which it does not have.
INSTANTIATE_TEST_SUITE_P(Servers, ScriptAsDialogTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace scriptasdlgtest
