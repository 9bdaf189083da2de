// The editor window's set-up: its first state, the lexers with their keyword
// list and styles, the folding and line-number margins, the view switches,
// its accelerator tables and keys, the context menu, and the find engine's
// target following the focus.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <sstream>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "edittest.h"
#include "testsupport/logcapture.h"

namespace {

using namespace qvsci;
using edittest::Editor;

// Getters the window does not need itself.
constexpr unsigned SCI_GETUNDOCOLLECTION = 2019;
constexpr unsigned SCI_GETTABWIDTH = 2121;
constexpr unsigned SCI_GETINDENT = 2123;
constexpr unsigned SCI_GETCODEPAGE = 2137;
constexpr unsigned SCI_GETMARGINTYPEN = 2241;
constexpr unsigned SCI_GETMARGINSENSITIVEN = 2247;
constexpr unsigned SCI_GETMARGINLEFT = 2156;
constexpr unsigned SCI_GETMARGINRIGHT = 2158;
constexpr unsigned SCI_STYLEGETFORE = 2481;
constexpr unsigned SCI_STYLEGETBACK = 2482;
constexpr unsigned SCI_STYLEGETBOLD = 2483;
constexpr unsigned SCI_STYLEGETSIZE = 2485;
constexpr unsigned SCI_STYLEGETFONT = 2486;
constexpr unsigned SCI_GETMULTIPLESELECTION = 2564;
constexpr unsigned SCI_GETADDITIONALSELECTIONTYPING = 2566;
constexpr unsigned SCI_GETMULTIPASTE = 2615;
constexpr unsigned SCI_GETMOUSESELECTIONRECTANGULARSWITCH = 2669;
constexpr unsigned SCI_GETPROPERTY = 4008;
// Headers are told by this bit of a fold level, so the test masks the value with it; the other
// bits carry the nesting depth and flags.
constexpr int SC_FOLDLEVELHEADERFLAG = 0x2000;

// Scintilla copies the zero-terminated face name into the caller's buffer without being told its
// size, so the name has to fit in 127 bytes. The zeroed buffer makes the result an empty string if
// nothing is written.
std::string StyleFont(CQVWndEdit& ed, int style) {
  char face[128] = {};
  ed.CallScintilla(SCI_STYLEGETFONT, style, intptr_t(face));
  return face;
}

// Both message parameters are pointers here: the first to the property's name, the second to the
// buffer that takes its value. No size is passed, so this suits short values such as "0" and "1";
// more than 63 characters would overrun the buffer.
std::string Property(CQVWndEdit& ed, const char* name) {
  char value[64] = {};
  ed.CallScintilla(SCI_GETPROPERTY, intptr_t(name), intptr_t(value));
  return value;
}

// Gives a system colour as the same kind of number that the style getters return, so the two can
// be compared directly.
uint32_t SysRef(wxSystemColour c) { return QVColorRef(wxSystemSettings::GetColour(c)); }

// The raw Scintilla settings are read first and the window's own getters after them, all before
// any test step has changed the editor.
TEST(EditorWindow, CreationBringsItsFirstState) {
  Editor ed;
  EXPECT_TRUE(CQVWndEdit::IsCQVWndEdit(ed.get()));
  EXPECT_FALSE(CQVWndEdit::IsCQVWndEdit(ed.panel()));
  EXPECT_FALSE(CQVWndEdit::IsCQVWndEdit(nullptr));
  EXPECT_TRUE(CQVWndEdit::LoadScintillaDll());
  // 65001 is the UTF-8 code page; the byte positions checked at the end of this test depend on it.
  EXPECT_EQ(ed->CallScintilla(SCI_GETCODEPAGE), 65001);
  // The mask 3 is inserted text (1) plus deleted text (2), so changes of styling or folding send
  // no modification notice.
  EXPECT_EQ(ed->CallScintilla(SCI_GETMODEVENTMASK), 3);
  EXPECT_EQ(ed->CallScintilla(SCI_GETUNDOCOLLECTION), 1);
  EXPECT_EQ(ed->CallScintilla(SCI_GETTABWIDTH), 4);
  EXPECT_EQ(ed->CallScintilla(SCI_GETINDENT), 4);
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETBACK, STYLE_BRACELIGHT), 0x00FF00);
  EXPECT_EQ(ed->CallScintilla(SCI_GETSELECTIONMODE), 0);
  EXPECT_EQ(ed->CallScintilla(SCI_GETMOUSESELECTIONRECTANGULARSWITCH), 1);
  EXPECT_EQ(ed->CallScintilla(SCI_GETADDITIONALSELECTIONTYPING), 1);
  // Multiple selection is off even though typing into and pasting to additional selections are on;
  // those two settings act only where several selections exist.
  EXPECT_EQ(ed->CallScintilla(SCI_GETMULTIPLESELECTION), 0);
  EXPECT_EQ(ed->CallScintilla(SCI_GETMULTIPASTE), 1);
  EXPECT_TRUE(ed->GetLexer() == LEXER::None);
  EXPECT_FALSE(ed->IsLineNumbers());
  // A digit count of -1 stands for a line-number margin that is not shown.
  EXPECT_EQ(ed->GetLineNumberDigits(), -1);
  EXPECT_FALSE(ed->IsLineWrap());
  EXPECT_FALSE(ed->IsReadOnly());
  EXPECT_EQ(ed->GetMenuID(), qvedit::IDR_EDITOR_MENU);
  // Text is UTF-8 and positions are bytes.
  ed->SetTextA("é€𝄞");
  // The three characters take 2, 3 and 4 bytes in UTF-8, which makes 9; a count of characters
  // would give 3.
  EXPECT_EQ(ed->GetLength(), 9);
  EXPECT_EQ(ed.Text(), "é€𝄞");
}

// An editor whose text needs both scroll bars is made, and sized, at least
// as large as they need, whatever its owner gives it.
TEST(EditorWindow, AnEditorIsNeverSmallerThanItsScrollBarsNeed) {
  Editor ed(wxSize(480, 320));
  std::string text;
  // Each line has 127 characters and there are 60 of them, more than a 480 by 320 window can show
  // either way, so both scroll bars are needed.
  for (int i = 0; i < 60; ++i) text += "select " + std::string(120, 'x') + "\n";
  ed->SetTextA(text.c_str());
  uitest::ExpectNoSmallerThanItsScrollBarsNeed(ed.get());
  // Asked for no size, it is made at the least.
  auto* made = new CQVWndEdit;
  // The default rectangle has no width and no height, so the size found afterwards comes from the
  // editor's own minimum.
  ASSERT_TRUE(made->Create("made", 0, wxRect(), ed.panel(), wxID_ANY));
  EXPECT_EQ(made->GetSize(), QVScrollBarsLeastSize(ed.panel()));
}

TEST(EditorWindow, TheSqlKeywordsAreTheOdbcListInLowerCaseSeparatedByTabs) {
  const std::string words = CQVWndEdit::GetSQLKeyWords();
  EXPECT_EQ(words.find(','), std::string::npos);
  EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  std::vector<std::string> list;
  std::istringstream in(words);
  // Splitting at tabs keeps an empty entry for a doubled tab, which would then show in the size
  // check. A tab after the last word adds no entry.
  for (std::string w; std::getline(in, w, '\t');) list.push_back(w);
  EXPECT_EQ(list.front(), "absolute");
  EXPECT_EQ(list.back(), "zone");
  // The headers run ROWS and SCHEMA together: one entry, as they have it.
  EXPECT_EQ(list.size(), 235u);
  for (const char* w : {"select", "end-exec", "rowsschema", "timezone_minute"})
    EXPECT_NE(std::find(list.begin(), list.end(), w), list.end()) << w;
  // Since the list holds the run-together entry, neither of its halves counts as a keyword; the
  // lexer test below relies on the same fact.
  for (const char* w : {"rows", "schema"}) EXPECT_EQ(std::find(list.begin(), list.end(), w), list.end()) << w;
}

TEST(EditorWindow, TheSqlLexerColoursWhatItReads) {
  Editor ed;
  // The lexer is chosen before the text arrives, so the styles read below belong to text set in an
  // editor already in SQL mode.
  ed->SetLexer(LEXER::SQL);
  EXPECT_TRUE(ed->GetLexer() == LEXER::SQL);
  const std::string text =
      "SELECT name FROM t -- note\n/* block */ 'it''s' \"q\" 12 Rows schema End rowsschema";
  ed->SetTextA(text.c_str());
  struct Case {
    const char* word;
    int style;
  } cases[] = {{"SELECT", 5}, {"name", 11},  {"FROM", 5},   {"-- note", 2},   {"/* block */", 1},
               {"'it", 7},    {"\"q\"", 6},  {"12", 4},     {"Rows", 11},     {"schema", 11},
               {"End", 5},    {"rowsschema", 5}};
  // The search takes the first match and is case-sensitive, so each word must not turn up earlier
  // inside another. "schema" finds the separate word because "rowsschema" comes later, and "Rows"
  // with its capital cannot match the run-together form. Only the style of the first byte is
  // checked.
  for (const Case& c : cases) {
    const size_t at = text.find(c.word);
    ASSERT_NE(at, std::string::npos) << c.word;
    EXPECT_EQ(ed.StyleAt(int(at)), c.style) << c.word;
  }
  // The keyword style: blue and bold; comments green; strings brown.
  struct Look {
    int style;
    int fore;
    bool bold;
  } looks[] = {{1, 0x008000, false}, {2, 0x008000, false}, {3, 0x808080, false}, {4, 0xFF0080, false},
               {5, 0xFF0000, true},  {6, 0x004080, false}, {7, 0x004080, false}, {11, 0x000000, false}};
  // Colours are numbers in blue-green-red order: 0xFF0000 is pure blue, and 0x004080 has red 0x80,
  // green 0x40 and no blue, which is the brown of the strings.
  for (const Look& l : looks) {
    EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETFORE, l.style), l.fore) << l.style;
    EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETBOLD, l.style) != 0, l.bold) << l.style;
    EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETSIZE, l.style), 9) << l.style;
  }
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETBACK, STYLE_DEFAULT), SysRef(wxSYS_COLOUR_WINDOW));
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETFORE, 0), SysRef(wxSYS_COLOUR_WINDOWTEXT));
  // Plain text again: no keywords, one style.
  ed->SetLexer(LEXER::None);
  // Byte 0 is the S of SELECT, which had the keyword style 5 under SQL; back at 0, it shows that
  // leaving the lexer also clears the styles already given.
  EXPECT_EQ(ed.StyleAt(0), 0);
  EXPECT_EQ(StyleFont(*ed, STYLE_DEFAULT), CQVWndEdit::GetFixedFace());
}

// A jump to the end of a long script paints at once, without colouring all
// the text before it first; the lexer gets there while the window is idle.
TEST(EditorWindow, ALongScriptShowsItsEndAtOnceAndIsColouredWhileIdle) {
  Editor ed;
  ed->SetLexer(LEXER::SQL);
  std::string text;
  // More lines than the component colours in one go.
  for (int i = 0; i < 100000; ++i) text += "select a from t;\n";
  // The last line uses a word found nowhere else in the script, and it has no line feed, so the
  // end of the text is the end of this line.
  text += "select total from t;";
  ed->SetNewDocumentTextA(text.c_str());
  // Moving to the end only scrolls. The Refresh and Update after it force the paint to happen now,
  // before any idle time, so that the next checks see what a single paint has coloured.
  ed->CallScintilla(SCI_DOCUMENTEND);
  ed->Refresh(false);
  ed->Update();
  const int length = ed->GetLength();
  const int lastLine = ed->GetLineCount() - 1;
  // Line indexes start at 0, so the last line is 100000, and the first visible line must lie
  // within 40 lines of it.
  EXPECT_GT(ed->CallScintillaInt(SCI_GETFIRSTVISIBLELINE), lastLine - 40);
  // The last line feed is at byte 1,699,999, as each of the 100,000 lines takes 17 bytes. Styling
  // that has not got that far proves that the paint left the last line uncoloured.
  EXPECT_LT(ed->CallScintillaInt(SCI_GETENDSTYLED), int(text.rfind('\n')));
  EXPECT_TRUE(PumpUntil(
      [&] {
        // Each round of waiting gives the application an idle pass by hand, since the rest of the
        // colouring is done there and the end of the styled text moves on only with it.
        wxTheApp->ProcessIdle();
        return ed->CallScintillaInt(SCI_GETENDSTYLED) >= length;
      },
      uitest::kWait));
  // The last "select" starts at byte 1,700,000. Seven bytes on, past the word and its space,
  // "total" begins, so one position must have the keyword style and the other the identifier
  // style.
  const int last = int(text.rfind("select"));
  EXPECT_EQ(ed->CallScintillaInt(SCI_GETSTYLEAT, last), 5);
  EXPECT_EQ(ed->CallScintillaInt(SCI_GETSTYLEAT, last + 7), 11);
}

TEST(EditorWindow, TheXmlLexerColoursTagsAttributesValuesAndComments) {
  Editor ed;
  ed->SetLexer(LEXER::XML);
  EXPECT_TRUE(ed->GetLexer() == LEXER::XML);
  const std::string text = "<table name=\"t1\" kind='v'><!-- note -->text&amp;<br/></table>";
  ed->SetTextA(text.c_str());
  struct Case {
    const char* part;
    int style;
  } cases[] = {{"table", 1}, {"name", 3}, {"\"t1\"", 6}, {"'v'", 7}, {"<!-- note -->", 9},
               {"text", 0},  {"&amp;", 10}, {"/>", 11}, {"</table", 1}};
  // First matches count here too: "table" is found at byte 1, just after the opening bracket,
  // while "</table" starts at its own bracket and so shows that the bracket shares the tag's
  // style.
  for (const Case& c : cases) {
    const size_t at = text.find(c.part);
    ASSERT_NE(at, std::string::npos) << c.part;
    EXPECT_EQ(ed.StyleAt(int(at)), c.style) << c.part;
  }
  // In blue-green-red order this is red 0xA3 with a little green and blue, a dark red for the
  // tags.
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETFORE, 1), 0x1515A3);
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETBOLD, 0), 1);
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETBOLD, 5), 1);
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETFORE, 9), 0x008000);
  EXPECT_EQ(StyleFont(*ed, STYLE_DEFAULT), CQVWndEdit::GetFixedFace());
}

TEST(EditorWindow, EachStyleSetsItsMargins) {
  Editor ed;
  struct Case {
    const char* name;
    std::function<void()> apply;
    int margin2;       // width of the symbol margin
    unsigned mask2;    // markers it shows
    int left, right;   // text margins
  } cases[] = {
      {"sql", [&] { ed->SetLexer(LEXER::SQL); }, ed->FromDIP(9), SC_MASK_FOLDERS, ed->FromDIP(2), ed->FromDIP(2)},
      {"xml", [&] { ed->SetLexer(LEXER::XML); }, ed->FromDIP(9), SC_MASK_FOLDERS, ed->FromDIP(2), ed->FromDIP(2)},
      {"text", [&] { ed->SetLexer(LEXER::None); }, 0, SC_MASK_FOLDERS, ed->FromDIP(10), 0},
      {"msg", [&] { ed->SetStyleMsg(); }, ed->FromDIP(16), 0xFFFFFFFFu, ed->FromDIP(4), ed->FromDIP(4)},
  };
  // The cases run on one editor in this order, so each style must also undo the one before it:
  // plain text has to bring the symbol margin from 9 back to 0, and the message style has to widen
  // it again and let it show all markers.
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(ed->CallScintilla(SCI_GETMARGINWIDTHN, 1), 0) << c.name;
    EXPECT_EQ(ed->CallScintilla(SCI_GETMARGINWIDTHN, 2), c.margin2) << c.name;
    // With a width of 0 nothing of the margin is seen, so its mask and type do not matter for
    // plain text.
    if (c.margin2) {
      // The cast compares the mask as 32 bits: one with all bits set may come back as -1, which
      // would not equal 0xFFFFFFFF in the wider type.
      EXPECT_EQ(uint32_t(ed->CallScintilla(SCI_GETMARGINMASKN, 2)), c.mask2) << c.name;
      EXPECT_EQ(ed->CallScintilla(SCI_GETMARGINTYPEN, 2), SC_MARGIN_SYMBOL) << c.name;
    }
    EXPECT_EQ(ed->CallScintilla(SCI_GETMARGINLEFT), c.left) << c.name;
    EXPECT_EQ(ed->CallScintilla(SCI_GETMARGINRIGHT), c.right) << c.name;
    EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETSIZE, STYLE_DEFAULT), 9) << c.name;
  }
  // The message style keeps no undo history.
  ed->SetTextA("line");
  EXPECT_FALSE(ed.CanUndo());
  // SQL takes the dialog font's face; folding is on for it.
  ed->SetLexer(LEXER::SQL);
  const std::string face = CQVFontPool::Get().GeDefaultLogFont(ed.get()).lfFaceName;
  // The system may give the dialog font no face name; the fixed face then stands in for it.
  EXPECT_EQ(StyleFont(*ed, STYLE_DEFAULT), face.empty() ? CQVWndEdit::GetFixedFace() : face);
  EXPECT_EQ(Property(*ed, "fold"), "1");
  EXPECT_EQ(Property(*ed, "fold.sql"), "1");
  EXPECT_EQ(Property(*ed, "fold.compact"), "0");
  // Scintilla reports clicks in a margin only if that margin is sensitive; without this the fold
  // marks could be seen but not clicked.
  EXPECT_EQ(ed->CallScintilla(SCI_GETMARGINSENSITIVEN, 2), 1);
  // Owners pick a face and a background of their own.
  ed->SetFontName(3, "Serif");
  EXPECT_EQ(StyleFont(*ed, 3), "Serif");
  ed->SetWindowBackGroundColor(0x00E0FFFF);
  EXPECT_EQ(ed->CallScintilla(SCI_STYLEGETBACK, STYLE_DEFAULT), 0x00E0FFFF);
}

TEST(EditorWindow, AClickInTheFoldingMarginFoldsAndUnfolds) {
  Editor ed;
  ed->SetLexer(LEXER::SQL);
  ed->SetTextA("begin\n  select 1;\n  select 2;\nend;\nselect 3;\n");
  // Fold levels are worked out along with the colouring, so the whole text, from 0 to -1 for its
  // end, is coloured before the first line is asked whether it is a fold header.
  ed->CallScintilla(SCI_COLOURISE, 0, -1);
  ASSERT_TRUE(ed->CallScintilla(SCI_GETFOLDLEVEL, 0) & SC_FOLDLEVELHEADERFLAG);
  const int lineHeight = ed->TextHeight(0);
  // The fold margin comes first: the other two have no width.
  const wxPoint inMargin(ed->FromDIP(9) / 2, lineHeight / 2);
  uitest::MouseTo(ed.get(), inMargin);
  wxUIActionSimulator().MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return ed->IsHiddenLine(1); }, uitest::kWait));
  EXPECT_TRUE(ed->IsHiddenLine(2));
  EXPECT_FALSE(ed->IsHiddenLine(4));
  wxUIActionSimulator().MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return !ed->IsHiddenLine(1); }, uitest::kWait));
  // A click on the text folds nothing.
  uitest::MouseTo(ed.get(), wxPoint(ed->FromDIP(60), lineHeight / 2));
  wxUIActionSimulator().MouseClick();
  // Nothing changes when a click folds nothing, so there is no fold state to wait for. The focus
  // shows that the click has arrived, and one more round of events lets any late folding happen
  // before the check.
  PumpUntil([&] { return ed->HasFocus(); }, uitest::kWait);
  PumpOnce();
  EXPECT_FALSE(ed->IsHiddenLine(1));
  uitest::MouseAway();
}

TEST(EditorWindow, TheLineNumberMarginWidensWithTheDigits) {
  Editor ed;
  // Makes a text of n lines from n - 1 line feeds, as the empty line after the last one counts
  // too: 10 gives nine times "x" and a tenth, empty line, hence two digits.
  auto lines = [&](int n) {
    std::string text;
    for (int i = 1; i < n; ++i) text += "x\n";
    ed->SetTextA(text.c_str());
  };
  struct Case {
    int lines;
    unsigned minDigits;
    int digits;
  } cases[] = {{1, 1, 1}, {9, 1, 1}, {10, 1, 2}, {99, 1, 2}, {100, 1, 3}, {1000, 1, 4}, {1, 2, 2}, {150, 2, 3}};
  // The digits are the larger of what the line count needs and the minimum: 1 line with a minimum
  // of 2 gives 2, but 150 lines with the same minimum give 3.
  for (const Case& c : cases) {
    ed->SetLineNumbersMinDigits(c.minDigits);
    lines(c.lines);
    ed->SetLineNumbers(true);
    EXPECT_TRUE(ed->IsLineNumbers());
    EXPECT_EQ(ed->GetLineNumberDigits(), c.digits) << c.lines << " lines, at least " << c.minDigits;
    // The margin is as wide as its digits written as nines plus an underscore for space, "999_"
    // for three digits, measured in the line-number style.
    const std::string sample = std::string(size_t(c.digits), '9') + "_";
    EXPECT_EQ(ed->CallScintilla(SCI_GETMARGINWIDTHN, 0),
              ed->CallScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, intptr_t(sample.c_str())));
  }
  ed->SetLineNumbersMinDigits(1);
  // Every change of the text refits the shown margin.
  lines(9);
  const intptr_t narrow = ed->CallScintilla(SCI_GETMARGINWIDTHN, 0);
  // The text had nine lines; this adds the tenth and so the second digit. Undo takes it away
  // again, which shows that the margin follows changes the component makes itself.
  ed->Append("x\n");
  EXPECT_EQ(ed->GetLineNumberDigits(), 2);
  EXPECT_GT(ed->CallScintilla(SCI_GETMARGINWIDTHN, 0), narrow);
  ed->CallScintilla(SCI_UNDO);
  EXPECT_EQ(ed->GetLineNumberDigits(), 1);
  // Sticky: it widens but does not narrow again.
  ed->SetLineNumStickyMinDigits(true);
  lines(120);
  EXPECT_EQ(ed->GetLineNumberDigits(), 3);
  lines(5);
  EXPECT_EQ(ed->GetLineNumberDigits(), 3);
  ed->SetLineNumStickyMinDigits(false);
  // Turning stickiness off is followed by a new text here, and it is after that text that the
  // margin is checked to have narrowed from 3 digits to 1.
  lines(4);
  EXPECT_EQ(ed->GetLineNumberDigits(), 1);
  ed->SetLineNumbers(false);
  EXPECT_FALSE(ed->IsLineNumbers());
  EXPECT_EQ(ed->GetLineNumberDigits(), -1);
  // A change of text refits only a margin that is shown; even 500 lines must not switch it back
  // on.
  lines(500);
  EXPECT_FALSE(ed->IsLineNumbers());
}

TEST(EditorWindow, ViewSwitchesSetAndReadBack) {
  Editor ed;
  struct Case {
    const char* name;
    std::function<void(bool)> set;
    std::function<bool()> get;
  } cases[] = {
      {"wrap", [&](bool b) { ed->SetLineWrap(b); }, [&] { return ed->IsLineWrap(); }},
      {"white space", [&](bool b) { ed->SetViewWhiteSpace(b); }, [&] { return ed->GetViewWhiteSpace(); }},
      {"line ends", [&](bool b) { ed->SetViewLineEnds(b); }, [&] { return ed->GetViewLineEnds(); }},
      {"read-only", [&](bool b) { ed->SetReadOnly(b); }, [&] { return ed->IsReadOnly(); }},
      {"hscroll", [&](bool b) { ed->SetHScrollBar(b); }, [&] { return ed->IsHScrollBar(); }},
      {"vscroll", [&](bool b) { ed->SetVScrollBar(b); }, [&] { return ed->IsVScrollBar(); }},
  };
  for (const Case& c : cases) {
    // On, off and on again covers both changes whatever the switch stood at first. Each switch is
    // then left off, so that read-only mode, for one, cannot disturb what follows.
    for (bool on : {true, false, true}) {
      c.set(on);
      EXPECT_EQ(c.get(), on) << c.name;
    }
    c.set(false);
  }
  // A read-only editor keeps no undo history; writable again, it does.
  ed->SetReadOnly(true);
  EXPECT_EQ(ed->CallScintilla(SCI_GETUNDOCOLLECTION), 0);
  ed->SetReadOnly(false);
  EXPECT_EQ(ed->CallScintilla(SCI_GETUNDOCOLLECTION), 1);
  // Before the window exists the scroll-bar switches do nothing.
  CQVWndEdit unmade;
  unmade.SetHScrollBar(false);
  unmade.SetVScrollBar(false);
  // With no window behind it a call to the component gives 0 instead of failing.
  EXPECT_EQ(unmade.CallScintilla(SCI_GETLENGTH), 0);
}

// ---- keys -----------------------------------------------------------------------

// Accelerator tables of the tests' own numbers.
constexpr uint32_t kTable = 9100, kChord = 9101, kOther = 9102;
constexpr int kCmdLine = 7001, kCmdChord = 7002, kCmdDelete = 7003;

// Tables are registered under ids that are not tied to an editor, so each test registers its three
// and takes them out again, leaving none for later tests.
class EditorKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ctrl+L is the component's own "cut the line".
    QVRegisterAccel(kTable, {{QV_ACCEL_CTRL, 'L', kCmdLine}, {0, WXK_DELETE, kCmdDelete}});
    QVRegisterAccel(kChord, {{0, 'C', kCmdChord}});
    // This table has the same command as the chord table but under another key, so the chord
    // counter would also notice a command sent from here by mistake.
    QVRegisterAccel(kOther, {{0, 'D', kCmdChord}});
  }
  void TearDown() override {
    for (uint32_t id : {kTable, kChord, kOther}) QVUnregisterAccel(id);
  }
};

TEST_F(EditorKeys, TheEditorsTableComesBeforeTheComponentsKeys) {
  Editor ed(wxSize(400, 200), [](CQVWndEdit* e) { e->SetAccelerator(kTable, nullptr); });
  ASSERT_EQ(ed->GetAccelStack().size(), 1u);
  EXPECT_FALSE(ed->GetAccelStack().back().m_bOneShot);
  int seen = 0;
  // The table was given no target window, and its command arrives at the editor itself.
  ed->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++seen; }, kCmdLine);
  ed->SetTextA("one\ntwo\n");
  ed.Focus();
  wxUIActionSimulator().Char('L', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return seen == 1; }, uitest::kWait));
  // Unchanged text proves that the table used the key up: had the component seen Ctrl+L as well,
  // the first line would be gone.
  EXPECT_EQ(ed.Text(), "one\ntwo\n");
  // Delete stays with the editor although the table has it.
  ed->SetSel(0, 0);
  wxUIActionSimulator().Char(WXK_DELETE);
  // The caret stood at 0, so Delete took the "o" of "one" and left "ne".
  EXPECT_TRUE(PumpUntil([&] { return ed.Text() == "ne\ntwo\n"; }, uitest::kWait));
}

TEST_F(EditorKeys, AOneShotTableTakesExactlyTheNextKey) {
  Editor ed;
  wxPanel* target = ed.panel();
  int chord = 0;
  target->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++chord; }, kCmdChord);
  ed.Focus();
  ed->LoadCommandAccelTable(kChord, target);
  // Loading the same table again while it waits must not stack a second copy, which would swallow
  // one more key; the stack still has one entry.
  ed->LoadCommandAccelTable(kChord, target);
  ASSERT_EQ(ed->GetAccelStack().size(), 1u);
  EXPECT_TRUE(ed->GetCurrentAccel().m_bOneShot);
  wxUIActionSimulator sim;
  // Ctrl pressed alone does not use the table up.
  sim.KeyDown(WXK_CONTROL);
  sim.KeyUp(WXK_CONTROL);
  sim.Char('c');
  EXPECT_TRUE(PumpUntil([&] { return chord == 1; }, uitest::kWait));
  EXPECT_TRUE(ed->GetAccelStack().empty());
  // With nothing on the stack the current table is an entry whose id is -1, so callers can ask
  // without testing for an empty stack first.
  EXPECT_EQ(ed->GetCurrentAccel().m_nID, uint32_t(-1));
  EXPECT_EQ(ed.Text(), "");
  // The next key is the editor's again.
  sim.Char('c');
  EXPECT_TRUE(PumpUntil([&] { return ed.Text() == "c"; }, uitest::kWait));
  EXPECT_EQ(chord, 1);
  // A key the one-shot table does not know is used up too.
  ed->LoadCommandAccelTable(kOther, target);
  // The table knows only D. X therefore runs no command, yet it is not typed either: the table
  // goes and the text stays "c".
  sim.Char('x');
  EXPECT_TRUE(PumpUntil([&] { return ed->GetAccelStack().empty(); }, uitest::kWait));
  EXPECT_EQ(ed.Text(), "c");
  EXPECT_EQ(chord, 1);
}

TEST_F(EditorKeys, AMissingTableIsReportedAndTheEditorWorksWithoutIt) {
  // The capture has to exist before the editor, since the first of the two failures is reported
  // while the editor is being set up.
  tlytest::HubCapture hub;
  Editor ed(wxSize(300, 150), [](CQVWndEdit* e) { e->SetAccelerator(9199, nullptr); });
  EXPECT_TRUE(ed->GetAccelStack().empty());
  ed->LoadCommandAccelTable(9198, nullptr);
  EXPECT_TRUE(ed->GetAccelStack().empty());
  // One record for the table given at set-up and one for the table loaded later; neither leaves an
  // entry on the stack.
  ASSERT_EQ(hub->Items().size(), 2u) << hub->Dump();
  for (const tlytest::LogRecord& r : hub->Items()) EXPECT_EQ(r.caption, "Failed to Load Accelerators");
  ed.Focus();
  wxUIActionSimulator().Char('a');
  EXPECT_TRUE(PumpUntil([&] { return ed.Text() == "a"; }, uitest::kWait));
}

TEST_F(EditorKeys, CtrlTabLeavesAWritableEditorAndClimbsOutOfNestedPanels) {
  uitest::Frame frame(wxSize(400, 300));
  // The editor is the only child of this inner panel, and the text box sits beside the panel, not
  // in it. Moving on from the editor therefore has to go up one level to find the next control.
  auto* nested = new wxPanel(frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
  auto* ed = new CQVWndEdit;
  ASSERT_TRUE(ed->Create("editor", 0, wxRect(0, 0, 400, 200), nested, wxID_ANY));
  auto* after = new wxTextCtrl(frame.panel(), wxID_ANY, "", wxPoint(0, 210), wxSize(200, 30));
  ed->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return ed->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator sim;
  // A plain Tab is the writable editor's own.
  sim.Char(WXK_TAB);
  EXPECT_TRUE(PumpUntil([&] { return ed->GetLength() == 1; }, uitest::kWait));
  EXPECT_TRUE(ed->HasFocus());
  sim.Char(WXK_TAB, wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return after->HasFocus(); }, uitest::kWait));
  // The length is still the 1 of the plain Tab, so Ctrl+Tab moved the focus without also inserting
  // a tab.
  EXPECT_EQ(ed->GetLength(), 1);
  // In a read-only editor Tab moves on as in a dialog.
  ed->SetReadOnly(true);
  ed->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return ed->HasFocus(); }, uitest::kWait));
  sim.Char(WXK_TAB);
  EXPECT_TRUE(PumpUntil([&] { return after->HasFocus(); }, uitest::kWait));
  EXPECT_EQ(ed->GetLength(), 1);
}

// ---- the context menu ---------------------------------------------------------

TEST(EditorContextMenu, TheMenuIsTheEditorsPopupAdjustedByTheParent) {
  Editor ed;
  std::vector<wxWindow*> senders;
  ed.panel()->Bind(QVEVT_POPUP_MENU, [&](CQVPopupMenuEvent& e) {
    senders.push_back(e.GetSender());
    // The parent may take items away before the menu shows.
    e.GetMenu()->Delete(qvedit::ID_EDIT_CLEAR_ALL);
  });
  // Builds the menu and asks the parent about it without showing it, so the items can be looked at
  // with no menu open on the screen.
  std::unique_ptr<wxMenu> menu = ed->PrepareContextMenu(wxPoint(10, 10));
  ASSERT_TRUE(menu);
  EXPECT_TRUE(IsPopupMenu(menu.get()));
  // One entry means that the parent was asked exactly once, with the editor named as the sender.
  EXPECT_EQ(senders, std::vector<wxWindow*>{ed.get()});
  std::vector<int> ids;
  // Separators are written as 0, so the order of the items and their grouping are compared in one
  // list.
  for (const wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->GetId() == wxID_SEPARATOR ? 0 : item->GetId());
  EXPECT_EQ(ids, (std::vector<int>{57643, 57644, 0, 57635, 57634, 57637, 723, 0, 57642}));
  EXPECT_EQ(menu->FindItem(57635)->GetItemLabel(), "Cu&t");
  // A menu id of 0 shows no menu.
  ed->SetMenuID(0);
  EXPECT_FALSE(ed->PrepareContextMenu(wxPoint(10, 10)));
  // Without a menu the call returns at once with -1, which cannot be mistaken for the id of a
  // chosen item.
  EXPECT_EQ(ed->PopupContextMenu(wxPoint(10, 10)), -1);
}

TEST(EditorContextMenu, TheMenuKeyOpensItAtTheMouseTheCaretOrTheCentre) {
  Editor ed(wxSize(400, 300));
  ed->SetTextA("select 1\nfrom t\n");
  // The first line takes 9 bytes, so position 12 is on the second line, just before the "m" of
  // "from"; its point differs from the window's corner in both directions.
  ed->SetSel(12, 12);
  uitest::MouseAway();
  const wxPoint caret(int(ed->CallScintilla(SCI_POINTXFROMPOSITION, 0, 12)),
                      int(ed->CallScintilla(SCI_POINTYFROMPOSITION, 0, 12)));
  // The default position means that the menu was asked for by key. The mouse is outside the
  // window, so the caret's point is used, turned into screen coordinates.
  EXPECT_EQ(ed->GetContextMenuPoint(wxDefaultPosition), ed->ClientToScreen(caret));
  EXPECT_EQ(ed->GetContextMenuPoint(wxPoint(5, 6)), wxPoint(5, 6));
  // With the mouse over the editor its place wins over the caret, though the caret is still in
  // view.
  uitest::MouseTo(ed.get(), wxPoint(200, 150));
  EXPECT_EQ(ed->GetContextMenuPoint(wxDefaultPosition), ed->ClientToScreen(wxPoint(200, 150)));
  uitest::MouseAway();
  // A caret scrolled out of view: the centre.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "line\n";
  ed->SetTextA(many.c_str());
  ed->SetSel(0, 0);
  ed->RestoreFirstVisibleLine(200);
  const wxRect window = ed->GetScreenRect();
  EXPECT_EQ(ed->GetContextMenuPoint(wxDefaultPosition), window.GetPosition() + wxSize(window.width / 2, window.height / 2));
}

TEST(EditorContextMenu, ARightClickOpensItAndItsCommandReachesTheEditor) {
  Editor ed;
  ed->SetTextA("some text");
  int opened = 0;
  ed.panel()->Bind(QVEVT_POPUP_MENU, [&](CQVPopupMenuEvent&) { ++opened; });
  ed->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
    e.Skip();
    // Closes the menu by choosing Select All with the keyboard.
    ed->CallAfter([] {
      wxUIActionSimulator sim;
      sim.Char('a');
    });
  });
  uitest::MouseTo(ed.get(), wxPoint(100, 100));
  wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
  // All 9 bytes being selected shows that the chosen command went back to the editor and was
  // carried out there.
  EXPECT_TRUE(PumpUntil([&] { return ed.SelEnd() == 9 && ed.SelStart() == 0; }, uitest::kWait));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ed->HasFocus());
  uitest::MouseAway();
}

// ---- the find engine's target ---------------------------------------------------

TEST(EditorFindTarget, TheEditorWithTheFocusIsTheTargetUntilHiddenOrGone) {
  uitest::Frame frame(wxSize(400, 300));
  auto* a = new CQVWndEdit;
  auto* b = new CQVWndEdit;
  ASSERT_TRUE(a->Create("a", 0, wxRect(0, 0, 400, 140), frame.panel(), wxID_ANY));
  ASSERT_TRUE(b->Create("b", 0, wxRect(0, 150, 400, 140), frame.panel(), wxID_ANY));
  a->SetFocus();
  // The find engine is one object shared by all editors, so the focus decides which of them it
  // works on.
  ASSERT_TRUE(PumpUntil([&] { return CQVWndEdit::m_find.GetTarget() == a; }, uitest::kWait));
  EXPECT_TRUE(CQVWndEdit::m_find.IsTargetReady());
  b->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return CQVWndEdit::m_find.GetTarget() == b; }, uitest::kWait));
  // Pending text belongs to the search in the current target, so it must go when that target is
  // hidden.
  CQVWndEdit::m_find.SetPendingText("pending");
  b->Hide();
  EXPECT_EQ(CQVWndEdit::m_find.GetTarget(), nullptr);
  EXPECT_EQ(CQVWndEdit::m_find.GetPendingText(), "");
  // Hiding another editor leaves the target alone; destroying it ends it.
  a->AttachFind();
  b->Show();
  b->Hide();
  EXPECT_EQ(CQVWndEdit::m_find.GetTarget(), a);
  // A child window is deleted at once by this call, so the engine must have dropped its pointer by
  // the next line; the pointer held here must not be used again either.
  a->Destroy();
  EXPECT_EQ(CQVWndEdit::m_find.GetTarget(), nullptr);
  EXPECT_FALSE(CQVWndEdit::m_find.IsTargetReady());
}

}  // namespace
