// The pane services and the list's output commands on the test display:
// opening cells through their private temporary files, the Save As file
// types, Copy As and filtering on a cell's text, and the editor's view
// switches with their two-key commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

#include "guiapp.h"
#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvaccel.h"
#include "testsupport/uitest.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcomu/helpers/saveparams.h"
#include "tlymmn/listctrl/listctrlostreltext.h"
#include "tlymmn/listctrl/ostrelsvcedit.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"

namespace svcpane_test {

// The service with the program chooser replaced: it records what it would
// open.
class RecordingSvc : public COstrelSvcPane {
 public:
  using COstrelSvcPane::COstrelSvcPane;
  // Paths in the order the service would have opened them. The list outlives a single command, so
  // a test clears this before it counts the files of the next one.
  std::vector<std::string> m_opened;

 protected:
  // Returns 0 as if a program had been started, so nothing opens on the test display and the file
  // behind the path can be examined.
  int32_t OpenWithChooser(const std::string& path) override {
    m_opened.push_back(path);
    return 0;
  }
};

// Every row may be selected.
class AnyRow : public COstrelSvcRowSelect {
 public:
  bool IsSelectable(CListCtrlOstrelBase&, uint32_t, const tagSelectInfo&) override { return true; }
};

// A list of texts whose columns are of the content type the test names.
class CellList : public CListCtrlOstrelText {
 public:
  // The row service is handed over in the constructor body, once m_select has been built. Both
  // services are members of the list, so a test has nothing to free.
  CellList() : m_svc(this) { SetRowSelectService(&m_select); }
  AnyRow m_select;
  // Writes the type into the caller's string and returns a pointer into that same string, so the
  // result lasts just until ext is changed or destroyed. The column number is ignored: m_strExt
  // stands for whichever column is asked about.
  const char* GetSubItemDfltExt(int32_t, std::string& ext) override { return (ext = m_strExt).c_str(); }
  COstrelSvcPane* GetSvcPane() override { return &m_svc; }
  bool IsRowSelectionAllowed() override { return true; }
  std::string m_strExt = "txt";
  RecordingSvc m_svc;
};

// A borderless frame holding a CellList of three rows and three columns, rebuilt for each test.
// SetUp waits until the frame is on screen; TearDown destroys the frame, and the list, being its
// child window, goes with it.
class SvcPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "cells", wxPoint(100, 100), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(wxSize(500, 300));
    m_list = new CellList;
    m_list->Create(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(500, 300));
    // The header has to be in place before the columns, which are inserted through
    // GetHeaderCtrl().
    m_list->SetHeaderCtrl(new CHeaderCtrlBase(*m_list));
    // The second label holds "..", a slash, a semicolon and a space. If a file name were built
    // from the label as it stands, the checks on the names in the ChooseApp test would find them.
    const char* labels[] = {"name", "../notes;rm -rf", "city"};
    for (int i = 0; i < 3; ++i) m_list->GetHeaderCtrl()->InsertItem(i, labels[i], 0, 120);
    // The tests lean on these texts: the quotes in row 0, column 1 must come back from the saved
    // file, the empty text in row 2, column 1 turns three selected rows into two files, and Köln
    // in row 1, column 2 appears in the filter label.
    m_list->SetRows({{"Ada Lovelace", "first \"program\"", "London"},
                     {"Jürgen Müller", "ohne Zucker", "Köln"},
                     {"Zoë Ōsaka", "", "東京"}});
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, uitest::kWait));
  }
  void TearDown() override { uitest::Frame::Destroy(m_frame); }
  // Text-selects one column of the rows first..last.
  void SelectColumn(int32_t col, int32_t first, int32_t last) {
    // The cell setters take the row first, this helper the column. The same column at both ends
    // makes the selection one column wide, and that column then becomes the current one.
    m_list->SetSelectTextCellAnchor(first, col, false);
    m_list->SetSelectTextCellEnd(last, col);
    m_list->SetCurrentSubItem(col, 1);
  }

  wxFrame* m_frame = nullptr;
  CellList* m_list = nullptr;
};

// Runs the chooser command on column 1 of the three rows for six content types, then checks the
// recorded paths for folder, name, extension, permissions and content. A type with an empty
// suffix, such as "sh", must give a file with no extension at all, while "csv" must give ".csv".
TEST_F(SvcPaneTest, ChooseAppWritesEachRowToAPrivateFileOfItsOwn) {
  struct Case {
    const char* ext;
    const char* suffix;
  };
  // A type a desktop would run never reaches the file's name.
  const Case cases[] = {{"txt", ".txt"}, {"sh", ""}, {"desktop", ""}, {"../x", ""}, {"py", ""}, {"csv", ".csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    m_list->m_strExt = c.ext;
    // The same service serves the six cases. Without clearing, the second case would count four
    // paths instead of two.
    m_list->m_svc.m_opened.clear();
    SelectColumn(1, 0, 2);
    // Fatal on purpose: without a selection that applies to opening, the checks below would say
    // nothing about file names.
    ASSERT_TRUE(m_list->HasTextSelectionApplicableForOpenItem());
    m_list->m_svc.OnFileOpenChoose();
    // The empty cell of row 3 has nothing to save.
    ASSERT_EQ(m_list->m_svc.m_opened.size(), 2u);
    std::set<std::string> names;
    for (const std::string& p : m_list->m_svc.m_opened) {
      const std::filesystem::path path(p);
      EXPECT_EQ(path.parent_path().string(), IPaneOstrel::GetCellFileFolder());
      EXPECT_EQ(path.filename().string().find(".."), std::string::npos) << p;
      EXPECT_EQ(path.filename().string().find('/'), std::string::npos) << p;
      const std::string ext = path.extension().string();
      EXPECT_EQ(ext == c.suffix || (std::string(c.suffix).empty() && ext.empty()), true) << p;
      struct stat st {};
      ASSERT_EQ(::stat(p.c_str(), &st), 0);
      // The mask keeps the nine permission bits and drops the file type bits that stat puts in the
      // same field. 0600 is read and write for the owner and nothing for anybody else.
      EXPECT_EQ(st.st_mode & 0777, 0600u) << "the owner's, never executable";
      // A set drops duplicates, so two paths that were the same file would leave a size of 1
      // below.
      names.insert(p);
    }
    EXPECT_EQ(names.size(), 2u) << "a file per row";
    struct stat dir {};
    ASSERT_EQ(::stat(IPaneOstrel::GetCellFileFolder().c_str(), &dir), 0);
    EXPECT_EQ(dir.st_mode & 0777, 0700u);
    std::ifstream in(m_list->m_svc.m_opened[0], std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    // The file starts with the UTF-8 byte order mark, then holds the cell text with its quotes
    // unchanged and no line end. The literal is split because a hex escape takes in as many hex
    // digits as follow: the "f" of "first" would otherwise become part of the last escape.
    EXPECT_EQ(body.str(), "\xEF\xBB\xBF" "first \"program\"");
  }
}

// Each case compares the whole filter string, made of description|pattern pairs closed by a double
// bar, and the position of the entry that saves the data raw.
TEST(SvcPaneSaveAs, FileTypesFitTheCell) {
  struct Case {
    const char* what;
    std::string ext;
    bool binary, hasData, wide;
    std::string types;
    // Zero-based position of the raw entry among the pairs, -1 when there is none. For "xml" the
    // pairs are xml, ANSI Text, Raw, so it is 2; for the binary "png" the column's own type at
    // position 1 is the raw entry.
    int32_t raw;
  };
  // "TXT" gets no entry of its own beside Unicode Text, so the comparison with the text type
  // ignores case.
  const Case cases[] = {
      {"a text column", "txt", false, true, false,
       "ANSI Text (*.txt)|*.txt|Raw (*.*)|*.*|All Files (*.*)|*.*||", 1},
      {"wide text", "TXT", false, true, true, "Unicode Text (*.txt)|*.txt|Raw (*.*)|*.*|All Files (*.*)|*.*||", 1},
      {"a typed text column", "xml", false, true, false,
       "xml (*.xml)|*.xml|ANSI Text (*.txt)|*.txt|Raw (*.*)|*.*|All Files (*.*)|*.*||", 2},
      {"a binary column offers its own type raw", "png", true, true, false,
       "ANSI Text (*.txt)|*.txt|png (*.png)|*.png|All Files (*.*)|*.*||", 1},
      {"a NULL cell has no raw type", "txt", false, false, false, "ANSI Text (*.txt)|*.txt|All Files (*.*)|*.*||", -1},
  };
  for (const Case& c : cases) {
    // A value that no case expects, so a call that leaves raw unwritten fails even where the
    // answer is -1.
    int32_t raw = -9;
    EXPECT_EQ(COstrelSvcPane::GetSaveAsFileTypes(c.ext, c.binary, c.hasData, c.wide, raw), c.types) << c.what;
    EXPECT_EQ(raw, c.raw) << c.what;
  }
}

// Text stays bare unless it holds a space or a double quote or starts with a tilde; then it is
// wrapped in double quotes and the inner ones are doubled. So a"b becomes "a""b", while an
// apostrophe or a semicolon changes nothing.
TEST(SvcPaneFilter, TheCellTextQuotedAsTheFilterReadsIt) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"Köln", "Köln"},
      {"Ada Lovelace", "\"Ada Lovelace\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\"b", "\"a\"\"b\""},
      {"~home", "\"~home\""},
      {"O'Brien;drop", "O'Brien;drop"},
      {" ", "\" \""},
  };
  for (const Case& c : cases) EXPECT_EQ(CListCtrlOstrelBase::QuoteFilterText(c.text), c.want) << c.text;
}

TEST_F(SvcPaneTest, CopyAsSendsTheRowsAndColumnsToThePane) {
  // What the last event carried, copied in the handler so that it can be read after the event is
  // gone. The format is kept as an address: the checks want the shared SAVEAS_FORMAT object
  // itself, and an equal copy would not pass.
  struct Sent {
    std::vector<int> rows, cols;
    std::string file;
    const SAVEAS_FORMAT* format = nullptr;
  } sent;
  int n = 0;
  // The frame takes the pane's place as receiver, so the event sent by the list has to reach the
  // list's parent.
  m_frame->Bind(TLYEVT_SAVE_AS_TEXT, [&](CSaveAsTextEvent& e) {
    ++n;
    sent = {e.GetParam()->m_vRows, e.GetParam()->m_vColumns, e.GetParam()->m_strFileName, &e.GetParam()->m_format};
  });
  // Rows selected, no text selected: every selectable column of those rows.
  m_list->SelectRow(std::vector<int32_t>{0, 2}, true, true);
  wxCommandEvent csv(wxEVT_MENU, CListCtrlOstrelBase::ID_COPY_AS_CSV);
  m_list->ProcessWindowEvent(csv);
  // The command is handled before ProcessWindowEvent returns, so the count can be read at once
  // without pumping events.
  ASSERT_EQ(n, 1);
  // The gap at row 1 shows that the selected rows themselves are sent, not the range from the
  // first to the last.
  EXPECT_EQ(sent.rows, (std::vector<int>{0, 2}));
  EXPECT_EQ(sent.cols, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(sent.file, "") << "copied, not saved";
  EXPECT_EQ(sent.format, &SAVEAS_FORMAT::CSV);
  // A text selection wins over the rows.
  SelectColumn(2, 1, 2);
  wxCommandEvent json(wxEVT_MENU, CListCtrlOstrelBase::ID_COPY_AS_JSON);
  m_list->ProcessWindowEvent(json);
  ASSERT_EQ(n, 2);
  // The test never deselects rows 0 and 2, yet neither row 0 nor columns 0 and 1 are sent: the
  // cells come from the text selection alone.
  EXPECT_EQ(sent.rows, (std::vector<int>{1, 2}));
  EXPECT_EQ(sent.cols, (std::vector<int>{2}));
  EXPECT_EQ(sent.format, &SAVEAS_FORMAT::JSON);
  // The submenu entry names what it copies; the base list has no SQL.
  wxUpdateUIEvent entry(CListCtrlOstrelBase::ID_COPY_AS);
  m_list->OnUpdateCopyAsText(entry, true);
  // The text selection made above is still in place, hence "Selected Text" in the label.
  EXPECT_EQ(entry.GetText(), "Copy Selected Text &As");
  wxUpdateUIEvent sql(CListCtrlOstrelBase::ID_COPY_AS_SQL_INSERT);
  m_list->OnUpdateCopyAs(sql, SAVEAS_FORMAT::SQLInsert);
  EXPECT_FALSE(sql.GetEnabled());
}

TEST_F(SvcPaneTest, FilterOnTheCurrentCellNamesItsText) {
  struct Case {
    int32_t row, col;
    const char* text;
  };
  // Row 2, column 1 is empty, so there is no text to name and the label falls back to its general
  // wording.
  const Case cases[] = {{0, 0, "Filter On 'Ada Lovelace'"}, {2, 1, "Filter On Item Text"}, {1, 2, "Filter On 'Köln'"}};
  for (const Case& c : cases) {
    // The focused row and the current column are separate state, and the cell is where they meet,
    // so both are set before the label is asked for.
    m_list->GoToItem(c.row);
    m_list->SetCurrentSubItem(c.col, 1);
    ASSERT_EQ(m_list->GetFocusItem(), c.row);
    wxUpdateUIEvent e(CListCtrlOstrelBase::ID_FILTER_ON_ITEM_TEXT);
    m_list->OnUpdateFilterOnItemText(e, true);
    EXPECT_EQ(e.GetText().utf8_string(), c.text);
  }
  // Reads the cell that the last case left current, row 1 and column 2. Reordering the cases
  // changes the text expected here.
  EXPECT_EQ(CListCtrlOstrelBase::QuoteFilterText(m_list->GetFilterOnItemText()), "Köln");
}

// ---- the editor service -----------------------------------------------------------

class SvcEditTest : public ::testing::Test {
 protected:
  // The key table's number, shared by SetUp, which registers it, MakeEdit, which gives it to the
  // editor, and TearDown.
  static constexpr uint32_t kEditAccel = 91423;
  void SetUp() override {
    // The table turns Ctrl+K into command 6116 and holds nothing else; the second key of a chord
    // comes from a table loaded later.
    QVRegisterAccel(kEditAccel, {{QV_ACCEL_CTRL, 'K', 6116}});
    m_frame = new wxFrame(nullptr, wxID_ANY, "edit", wxPoint(100, 100), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(wxSize(400, 200));
  }
  void TearDown() override {
    // The editors that use the key table go with the frame first, and the table is unregistered
    // after them.
    uitest::Frame::Destroy(m_frame);
    QVUnregisterAccel(kEditAccel);
  }
  // An editor on the frame whose switches the service keeps under prefix;
  // its commands come to the frame.
  CQVWndEdit* MakeEdit(const std::string& prefix, std::unique_ptr<COstrelSvcEdit>& svc) {
    // The frame deletes the editor as its child; the service belongs to the caller through svc and
    // works on the editor by pointer.
    auto* edit = new CQVWndEdit;
    edit->SetAccelerator(kEditAccel, m_frame);
    EXPECT_TRUE(edit->Create("edit", 0, wxRect(0, 0, 400, 200), m_frame, wxID_ANY));
    svc = std::make_unique<COstrelSvcEdit>(edit, prefix, 3);
    // Needs the created editor window. The tests read the switches as soon as MakeEdit returns, so
    // the stored values must have been applied by now.
    svc->OnCreate();
    return edit;
  }
  wxFrame* m_frame = nullptr;
};

TEST_F(SvcEditTest, SwitchesRoundTripThroughTheProfilePerPrefix) {
  COstrelOption& o = COstrelOption::Get();
  // Options can outlast a run. Without clearing both sections, the defaults and the checks for
  // "not stored" would depend on what ran before.
  for (const char* key : {"LineWrap", "LineNumbers", "ViewWhiteSpace", "ViewLineEnds"})
    for (const char* section : {"Edit.A", "Edit.B"}) o.ClearOption(section, key);
  std::unique_ptr<COstrelSvcEdit> a, b;
  CQVWndEdit* editA = MakeEdit("Edit.A", a);
  MakeEdit("Edit.B", b);
  EXPECT_EQ(a->GetRegSec(), "Edit.A");
  EXPECT_EQ(b->GetRegSec(), "Edit.B");
  // Defaults: wrapped lines, nothing else.
  EXPECT_TRUE(editA->IsLineWrap());
  EXPECT_FALSE(editA->IsLineNumbers() || editA->GetViewWhiteSpace() || editA->GetViewLineEnds());
  a->OnViewLineNumbers();
  a->OnViewLineWrap();
  a->OnViewWhiteSpace();
  // The fallback -1 tells a stored 0 from no value at all. Line wrap starts on, so its one toggle
  // stores 0, while the other two start off and store 1.
  EXPECT_EQ(o.Int("Edit.A", "LineNumbers", -1), 1);
  EXPECT_EQ(o.Int("Edit.A", "LineWrap", -1), 0);
  EXPECT_EQ(o.Int("Edit.A", "ViewWhiteSpace", -1), 1);
  EXPECT_EQ(o.Int("Edit.A", "ViewLineEnds", -1), -1) << "never toggled, never stored";
  EXPECT_EQ(o.Int("Edit.B", "LineNumbers", -1), -1) << "another editor's prefix is untouched";
  // A new editor of the same prefix starts as the first was left.
  std::unique_ptr<COstrelSvcEdit> again;
  CQVWndEdit* editA2 = MakeEdit("Edit.A", again);
  EXPECT_TRUE(editA2->IsLineNumbers());
  EXPECT_FALSE(editA2->IsLineWrap());
  EXPECT_TRUE(editA2->GetViewWhiteSpace());
  EXPECT_FALSE(editA2->GetViewLineEnds());
  // A stored value other than 1 reads as off.
  o.SaveInt("Edit.B", "LineWrap", 2);
  std::unique_ptr<COstrelSvcEdit> b2;
  // The default is on, so this result shows that the stored 2 was read and not replaced by the
  // default.
  EXPECT_FALSE(MakeEdit("Edit.B", b2)->IsLineWrap());
  wxUpdateUIEvent e(COstrelSvcEdit::ID_VIEW_WHITE_SPACE);
  again->OnUpdateViewWhiteSpace(e, false);
  EXPECT_EQ(e.GetText(), "Show &White Space\tCtrl+K, Ctrl+W");
  EXPECT_TRUE(e.GetChecked());
}

TEST_F(SvcEditTest, CtrlKChordsReachTheService) {
  // The switches start from their defaults, whatever an earlier run stored.
  for (const char* key : {"LineWrap", "LineNumbers", "ViewWhiteSpace", "ViewLineEnds"})
    COstrelOption::Get().ClearOption(std::string("Edit.Keys"), key);
  std::unique_ptr<COstrelSvcEdit> svc;
  CQVWndEdit* edit = MakeEdit("Edit.Keys", svc);
  std::vector<int> commands;
  // Takes the keys' commands to the service. The first key arrives as 6116, and OnLoadAccelEditK
  // makes the second key count; that one arrives as the command of a switch. Save As falls to the
  // default branch, as here just its arrival is checked.
  m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
    commands.push_back(e.GetId());
    switch (e.GetId()) {
      case 6116: svc->OnLoadAccelEditK(m_frame); break;
      case COstrelSvcEdit::ID_VIEW_LINE_NUMBERS: svc->OnViewLineNumbers(); break;
      case COstrelSvcEdit::ID_VIEW_LINE_WRAP: svc->OnViewLineWrap(); break;
      case COstrelSvcEdit::ID_VIEW_WHITE_SPACE: svc->OnViewWhiteSpace(); break;
      case COstrelSvcEdit::ID_VIEW_LINE_ENDS: svc->OnViewLineEnds(); break;
      case COstrelSvcEdit::ID_COMMENT_SELECTION: svc->OnCommentSelection(); break;
      default: break;
    }
  });
  m_frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, uitest::kWait));
  edit->SetFocus();
  // Simulated keys go to the window that has the focus, so nothing may be typed before the editor
  // has it.
  ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }, uitest::kWait));
  struct Chord {
    char key;
    int command;
    std::function<bool()> done;
  };
  // Each switch is toggled once from its default, so the wrap check is negated: wrapping starts
  // on. Save As changes nothing in the editor, so its check is simply true.
  const Chord chords[] = {
      {'B', COstrelSvcEdit::ID_VIEW_LINE_NUMBERS, [&] { return edit->IsLineNumbers(); }},
      {'P', COstrelSvcEdit::ID_VIEW_LINE_WRAP, [&] { return !edit->IsLineWrap(); }},
      {'W', COstrelSvcEdit::ID_VIEW_WHITE_SPACE, [&] { return edit->GetViewWhiteSpace(); }},
      {'L', COstrelSvcEdit::ID_VIEW_LINE_ENDS, [&] { return edit->GetViewLineEnds(); }},
      {'A', COstrelSvcEdit::ID_FILE_SAVE_AS, [] { return true; }},
  };
  wxUIActionSimulator sim;
  for (const Chord& c : chords) {
    commands.clear();
    sim.Char('K', wxMOD_CONTROL);
    // The second key may go out only after the handler has run for the first, since that is where
    // the chord's table is loaded.
    ASSERT_TRUE(PumpUntil([&] { return !commands.empty(); }, uitest::kWait)) << c.key;
    sim.Char(c.key, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return commands.size() >= 2; }, uitest::kWait)) << c.key;
    EXPECT_EQ(commands, (std::vector<int>{6116, c.command})) << c.key;
    EXPECT_TRUE(c.done()) << c.key;
  }
  // Ctrl+K, then a key the table does not hold: nothing, and the next key
  // is an ordinary one again.
  commands.clear();
  sim.Char('K', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return !commands.empty(); }, uitest::kWait));
  sim.Char('Q', wxMOD_CONTROL);
  sim.Char('B', wxMOD_CONTROL);
  // The absence of a command cannot be waited for, so a later key press is, before the list of
  // commands is read.
  uitest::SeenEvents keys(wxEVT_KEY_DOWN);
  sim.Char('X');
  ASSERT_TRUE(keys.Wait());
  EXPECT_EQ(commands, (std::vector<int>{6116}));
  // The B chord in the loop turned line numbers on. Had the lone Ctrl+B counted, it would have
  // toggled them off again.
  EXPECT_TRUE(edit->IsLineNumbers()) << "Ctrl+B alone is not the chord";
}

}  // namespace svcpane_test
