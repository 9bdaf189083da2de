// The editor window's text: loading and reading it back, positions and lines,
// undo, markers, files in the encodings the program reads, saving, and the
// comment commands.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wx/menu.h>

#include <filesystem>
#include <functional>

#include "edittest.h"
#include "qvcomu/editor/qveditres.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"

namespace {

using namespace qvsci;
using edittest::Editor;

// Two ways of setting text are told apart: SetTextA obeys the read-only flag and leaves an undo
// step, while SetNewDocumentTextA and ClearText replace the text in spite of the flag, keep the
// flag set, and leave neither a modified state nor an undo history.
TEST(EditorText, ReadOnlyKeepsItsTextButANewDocumentReplacesIt) {
  Editor ed;
  ed->SetTextA("first");
  EXPECT_TRUE(ed->IsModified());
  EXPECT_TRUE(ed.CanUndo());
  ed->SetReadOnly(true);
  ed->SetTextA("second");
  // Neither form, terminated or with a length, gets past the read-only flag, so "first" is still
  // there.
  ed->SetTextA("third", 3);
  EXPECT_EQ(ed.Text(), "first");
  ed->SetNewDocumentTextA("new\ndocument");
  EXPECT_EQ(ed.Text(), "new\ndocument");
  EXPECT_TRUE(ed->IsReadOnly());
  EXPECT_FALSE(ed->IsModified());
  EXPECT_FALSE(ed.CanUndo());
  ed->ClearText();
  EXPECT_TRUE(ed->IsEmpty());
  EXPECT_TRUE(ed->IsReadOnly());
  EXPECT_FALSE(ed->IsModified());
  // A length loads exactly that many bytes, zero bytes too.
  ed->SetReadOnly(false);
  // The length has to be passed here: read as a terminated string, the same bytes would end after
  // the "a".
  ed->SetTextA("a\0b", 3);
  EXPECT_EQ(ed->GetLength(), 3);
  EXPECT_EQ(ed.Text(), std::string("a\0b", 3));
}

// SetTextW converts the whole text before it counts as loaded: on a broken surrogate it returns
// false, logs one reason and leaves the earlier text in place.
TEST(EditorText, Utf16TextLoadsAsUtf8AndABrokenOneChangesNothing) {
  Editor ed;
  EXPECT_TRUE(ed->SetTextW(u"Größe 😀"));
  EXPECT_EQ(ed.Text(), "Größe 😀");
  // The count is in UTF-16 units, so 3 takes "abc" out of "abcdef".
  EXPECT_TRUE(ed->SetNewDocumentTextW(u"abcdef", 3));
  EXPECT_EQ(ed.Text(), "abc");
  EXPECT_FALSE(ed->IsModified());
  tlytest::HubCapture hub;
  // 0xD800 is a high surrogate that must be followed by a low one; the "y" after it makes the text
  // invalid in its middle.
  const char16_t lone[] = {u'x', char16_t(0xD800), u'y', 0};
  EXPECT_FALSE(ed->SetTextW(lone));
  EXPECT_EQ(ed.Text(), "abc");
  ASSERT_FALSE(hub->Items().empty());
  EXPECT_EQ(hub->Items().back().text, "Failed to translate Unicode text to UTF-8");
  EXPECT_EQ(hub->Items().back().routine, "SetTextW");
  // A long text goes in by slices: a pair across a slice's edge stays whole,
  // and a broken character at the very end still changes nothing.
  const size_t before = CQVWndEdit::FILE_CHUNK / 2 - 1;
  // The emoji takes two units. After FILE_CHUNK / 2 - 1 letters its high half is the last unit
  // that fits in FILE_CHUNK bytes, and its low half is the first one beyond them.
  std::u16string wide(before, u'a');
  wide += u"😀z";
  const std::string utf8 = std::string(before, 'a') + "😀z";
  EXPECT_TRUE(ed->SetTextW(wide.c_str()));
  // The comparison sits inside EXPECT_TRUE so that a failure prints the length and not the whole
  // long text.
  EXPECT_TRUE(ed.Text() == utf8) << ed->GetLength();
  // The final "z" becomes a high surrogate with nothing after it, so the error only shows once
  // everything before it has been gone through.
  wide.back() = char16_t(0xD83D);
  EXPECT_FALSE(ed->SetTextW(wide.c_str(), wide.size()));
  EXPECT_TRUE(ed.Text() == utf8) << ed->GetLength();
}

// An end of -1 stands for the end of the text. A range that leaves the ten characters is refused,
// not clipped: 3..11 gives an empty string, not "3456789".
TEST(EditorText, RangesOutsideTheTextReadNothing) {
  Editor ed;
  ed->SetTextA("0123456789");
  struct Case {
    int start, end;
    const char* text;
  } cases[] = {{2, 5, "234"}, {0, -1, "0123456789"}, {7, -1, "789"}, {4, 4, ""},
               // Start after end used to ask for a buffer of negative size.
               {6, 2, ""}, {-1, 5, ""}, {3, 11, ""}, {10, -1, ""}};
  for (const Case& c : cases) {
    // The string starts out filled, so an empty result proves that GetText cleared it and did not
    // just return early.
    std::string out = "stale";
    EXPECT_EQ(ed->GetText(out, c.start, c.end), c.text) << c.start << ".." << c.end;
  }
  ed->SetSel(3, 6);
  std::string sel;
  EXPECT_EQ(ed->GetSelectedText(sel), "345");
  // A buffer takes what fits, terminated.
  char small[5];
  // Five bytes hold four characters and the terminating zero, hence "0123".
  EXPECT_STREQ(ed->GetText(small, sizeof small), "0123");
}

TEST(EditorText, PositionsLinesAndHiddenLines) {
  Editor ed;
  ed->SetTextA("one\ntwo\nthree\nfour\nfive\nsix\nseven");
  const int length = ed->GetLength();
  EXPECT_EQ(ed->GetLineCount(), 7);
  EXPECT_EQ(ed->GetLineFromPosition(length), 6);
  EXPECT_EQ(ed->GetLineFromPosition(length + 1), -1);
  EXPECT_EQ(ed->GetLineFromPosition(-1), -1);
  EXPECT_EQ(ed->GetLineFromPosition(4), 1);
  // The length leaves out the line end: "three" counts 5, not 6.
  EXPECT_EQ(ed->GetLineLength(2), 5);
  ed->HideLines(0, 1);
  for (int line = 0; line < 7; ++line) EXPECT_FALSE(ed->IsHiddenLine(line)) << line;
  ed->HideLines(0, 5);
  EXPECT_FALSE(ed->IsHiddenLine(0));
  for (int line = 1; line <= 5; ++line) EXPECT_TRUE(ed->IsHiddenLine(line)) << line;
  EXPECT_FALSE(ed->IsHiddenLine(6));
  EXPECT_TRUE(ed->IsHiddenPos(5));
  EXPECT_FALSE(ed->IsHiddenPos(length));
  // Selection and caret.
  ed->SetSel(2, 6);
  EXPECT_TRUE(ed->HasSelection());
  ed->SetCursorEnd();
  EXPECT_FALSE(ed->HasSelection());
  EXPECT_EQ(ed.Caret(), length);
  ed->SetSel(0, -1);
  EXPECT_EQ(ed.SelEnd(), length);
}

TEST(EditorText, APositionIsRestoredAfterTheTextIsLoadedAgain) {
  Editor ed(wxSize(300, 120));
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
  ed->SetTextA(text.c_str());
  ed->RestoreFirstVisibleLine(50);
  ed->SetSel(400, 400);
  int pos = -1, first = -1;
  ed->GetCurrentPosition(pos, first);
  EXPECT_EQ(pos, 400);
  EXPECT_EQ(first, 50);
  // A new document does not keep the caret or the scroll position, so what is found afterwards
  // comes from RestorePosition.
  ed->SetNewDocumentTextA(text.c_str());
  ed->RestorePosition(pos, first);
  EXPECT_EQ(ed->GetFirstVisibleLine(), 50);
  EXPECT_EQ(ed.Caret(), 400);
  EXPECT_FALSE(ed->HasSelection());
}

TEST(EditorText, StylesMarkersAndStyledText) {
  Editor ed;
  ed->SetLexer(LEXER::SQL);
  ed->SetTextA("select 'abc' x");
  // Called for its side effect: it runs the lexer over the whole text, and without styles there
  // would be no style ranges to find.
  ed.StyleAt(0);
  int start = 0, end = 0;
  // The quoted string covers offsets 7 to 11, quotes included. The range comes back half open, so
  // its end is 12.
  ed->GetStyleRange(9, start, end);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(end, 12);
  ed->GetStyleRange(ed->GetLength() - 1, start, end);
  EXPECT_EQ(end, ed->GetLength());
  // No character stands at the text's end, so there is no style to report and both values become
  // -1.
  ed->GetStyleRange(ed->GetLength(), start, end);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -1);
  // Cells round-trip, and their characters read back.
  char cells[64] = {};
  // Each character takes two bytes, the character and then its style, so the 14 characters need 28
  // of the 64 bytes.
  ed->GetStyledText(cells, sizeof cells);
  EXPECT_EQ(cells[0], 's');
  EXPECT_EQ(cells[1], 5);
  char chars[32];
  // The 6 acts as the index of the last cell and not as a count: cells 0 to 6 give the seven
  // characters of "select ", blank included.
  EXPECT_STREQ(CQVWndEdit::GetTextFromStyledText(chars, cells, 6), "select ");
  ed->SetStyledText(cells, 2 * size_t(ed->GetLength()));
  EXPECT_EQ(ed.Text(), "select 'abc' x");
  // Markers of several lines and bits come back as they were.
  ed->SetTextA("a\nb\nc\nd\n");
  // Each value is a bit mask of markers: 0x5 is markers 0 and 2, 0x80000001 is markers 0 and 31.
  // The highest bit makes the int negative, so it is compared as unsigned below.
  ed->RestoreLineMarkers({{1, 0x5}, {3, int(0x80000001u)}});
  std::vector<CQVWndEdit::tagLineMarker> markers;
  ASSERT_EQ(ed->GetLineMarkers(markers), 2u);
  EXPECT_EQ(markers[0].m_nLine, 1);
  EXPECT_EQ(markers[0].m_nMarkers, 0x5);
  EXPECT_EQ(markers[1].m_nLine, 3);
  EXPECT_EQ(uint32_t(markers[1].m_nMarkers), 0x80000001u);
}

// Append works on the end of the document whatever the selection is. The caret stays at 2, and
// line wrap is still on after the long append with progress.
TEST(EditorText, AppendingAddsAtTheEndWithoutMovingTheCaret) {
  Editor ed;
  ed->SetLineWrap(true);
  ed->SetTextA("start\n");
  ed->SetSel(2, 2);
  const std::string big(200000, 'x');
  ed->Append(big.c_str(), int(big.size()), CQVWndEdit::APPEND_PROGRESS);
  ed->Append(ENDL::CRLF);
  ed->Append("end");
  // The sum is 6 for "start" and its line end, 200000 letters, 2 for CR and LF, and 3 for "end".
  EXPECT_EQ(ed->GetLength(), int(6 + big.size() + 2 + 3));
  EXPECT_EQ(ed.Caret(), 2);
  EXPECT_TRUE(ed->IsLineWrap());
  std::string tail;
  EXPECT_EQ(ed->GetText(tail, ed->GetLength() - 5, -1), "\r\nend");
}

// CLEAR_BEGIN_UNDO opens an undo group that the next load joins, so one undo goes from the new
// text straight to the old one without stopping at the empty text.
TEST(EditorText, ClearingForALoadIsOneUndoStepAndItsGroupEnds) {
  Editor ed;
  ed->SetTextA("old text");
  // The old text becomes the bottom of the history; its own loading can no longer be undone.
  ed->EmptyUndoBuffer();
  ed->ClearAll(CQVWndEdit::CLEAR_BEGIN_UNDO);
  ed->SetTextA("new text");
  EXPECT_EQ(ed.Text(), "new text");
  ed.Undo();
  EXPECT_EQ(ed.Text(), "old text");
  // Without a load the group ends on the next idle pass: typing afterwards
  // is an undo step of its own.
  ed->ClearAll(CQVWndEdit::CLEAR_BEGIN_UNDO);
  PumpOnce();
  // The idle pass closes the open group. Were it still open, the typed text would join the
  // clearing and the first undo would bring back "old text" instead of an empty document.
  wxTheApp->ProcessIdle();
  ed->ReplaceSel("typed");
  ed.Undo();
  EXPECT_EQ(ed.Text(), "");
  ed.Undo();
  EXPECT_EQ(ed.Text(), "old text");
  // A read-only editor keeps its text.
  ed->SetReadOnly(true);
  ed->ClearAll(0);
  EXPECT_EQ(ed.Text(), "old text");
  EXPECT_FALSE(ed->AllowClearAll());
}

// ---- files ------------------------------------------------------------------------

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string out;
  for (char16_t c : text) {
    const char hi = char(c >> 8), lo = char(c & 0xFF);
    // The braces build a string of exactly two chars, so a zero byte is kept: "e" (0x0065) gives
    // 65 00 or, big endian, 00 65. Surrogate pairs are already two units and need no care. No byte
    // order mark is added; the callers put it in front.
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// The byte order mark selects the encoding, and a file without one is read as UTF-8. The mark
// never reaches the text, and line ends stay as they are, CRLF and LF mixed.
TEST(EditorFiles, EveryEncodingLoadsToTheSameText) {
  tlytest::TempDir dir;
  const std::string text = "select 'Größe' -- 😀\r\nfrom t\n";
  const std::u16string wide = u"select 'Größe' -- 😀\r\nfrom t\n";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"utf8", text},
      {"utf8bom", "\xEF\xBB\xBF" + text},
      {"utf16le", "\xFF\xFE" + Utf16(wide, false)},
      {"utf16be", "\xFE\xFF" + Utf16(wide, true)},
  };
  Editor ed;
  ed->SetLineNumbers(true);
  for (const Case& c : cases) {
    // This gives each round a known text for the undo to return to, and sets the modified flag
    // that the load must clear.
    ed->SetTextA("before");
    EXPECT_EQ(ed->OpenFile(dir.Write(c.name, c.bytes).c_str(), 0), 1) << c.name;
    EXPECT_EQ(ed.Text(), text) << c.name;
    EXPECT_FALSE(ed->IsModified()) << c.name;
    EXPECT_EQ(ed.Caret(), 0) << c.name;
    // The load is one undo step.
    ed.Undo();
    EXPECT_EQ(ed.Text(), "before") << c.name;
  }
  // Keeping the modified state.
  EXPECT_EQ(ed->OpenFile(dir.Write("k", "abc").c_str(), CQVWndEdit::OPEN_KEEP_MODIFIED), 1);
  // The undo at the end of the loop left the document modified, and with this flag the load does
  // not reset that state.
  EXPECT_TRUE(ed->IsModified());
  // Larger than one read, with a character across the reads' edge.
  std::string large;
  while (large.size() < 3 * CQVWndEdit::FILE_CHUNK) large += "é€x\n";
  // Every line is 7 bytes long, with a two-byte and a three-byte character, and the text fills
  // more than three chunks. The byte order mark shifts it all by 3 bytes.
  EXPECT_EQ(ed->OpenFile(dir.Write("large", "\xEF\xBB\xBF" + large).c_str(), 0), 1);
  EXPECT_EQ(ed.Text(), large);
  EXPECT_EQ(ed->GetLineNumberDigits(), int(std::to_string(ed->GetLineCount()).size()));
  // The load's chunks went unreported; later changes are reported again.
  EXPECT_EQ(ed->CallScintilla(SCI_GETMODEVENTMASK), SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
}

// What an owner hears when the whole text is set, loaded or cleared: change
// events, and no modification event that carries the text (the toolkit
// copies such text into the event as wide characters, which for a large
// script takes longer than the change itself). Undo stays as it was: one
// step back to the old text, or no history where the document is new.
TEST(EditorText, WholeTextChangesAreHeardWithoutTheirText) {
  tlytest::TempDir dir;
  // This is nine bytes, and nine units in UTF-16. The cases that give a count pass 9 with a longer
  // text, so its "more" must stay out.
  const std::string text = "new\ntext\n";
  const std::string utf8 = dir.Write("utf8.sql", text);
  const std::string utf16 = dir.Write("utf16.sql", "\xFF\xFE" + Utf16(u"new\ntext\n", false));
  struct Case {
    const char* name;
    std::function<void(CQVWndEdit&)> change;
    std::string after;
    bool undoable;
  } cases[] = {
      {"a terminated text", [&](CQVWndEdit& e) { e.SetTextA(text.c_str()); }, text, true},
      {"a text by its length", [&](CQVWndEdit& e) { e.SetTextA("new\ntext\nmore", 9); }, text, true},
      {"a UTF-16 text", [](CQVWndEdit& e) { EXPECT_TRUE(e.SetTextW(u"new\ntext\n")); }, text, true},
      {"a UTF-16 text by its count", [](CQVWndEdit& e) { EXPECT_TRUE(e.SetTextW(u"new\ntext\nmore", 9)); }, text,
       true},
      {"a new document", [&](CQVWndEdit& e) { e.SetNewDocumentTextA(text.c_str()); }, text, false},
      {"a new UTF-16 document", [](CQVWndEdit& e) { EXPECT_TRUE(e.SetNewDocumentTextW(u"new\ntext\n")); }, text,
       false},
      {"Clear All", [](CQVWndEdit& e) { e.ClearAll(0); }, "", true},
      {"a clearing for a load, then the load",
       [&](CQVWndEdit& e) {
         // The clearing and the load share one undo group, so this pair must behave as a single
         // change like the other cases.
         e.ClearAll(CQVWndEdit::CLEAR_BEGIN_UNDO);
         e.SetTextA(text.c_str());
       },
       text, true},
      {"a cleared document", [](CQVWndEdit& e) { e.ClearText(); }, "", false},
      {"a UTF-8 file", [&](CQVWndEdit& e) { EXPECT_EQ(e.OpenFile(utf8.c_str(), 0), 1); }, text, true},
      {"a UTF-16 file", [&](CQVWndEdit& e) { EXPECT_EQ(e.OpenFile(utf16.c_str(), 0), 1); }, text, true},
  };
  std::string old;
  // With the empty line after the last line end this makes 121 lines, so the line number margin
  // needs three digits; the texts that replace it need one.
  for (int i = 0; i < 120; ++i) old += "old line " + std::to_string(i) + "\n";
  Editor ed;
  ed->SetLineNumbers(true);
  int changes = 0;
  std::vector<std::string> carried;
  ed->Bind(wxEVT_STC_CHANGE, [&](wxStyledTextEvent& e) {
    // Skip passes the event on to the handlers that come after this one; without it the search
    // would end here.
    e.Skip();
    ++changes;
  });
  ed->Bind(wxEVT_STC_MODIFIED, [&](wxStyledTextEvent& e) {
    e.Skip();
    carried.push_back(e.GetString().utf8_string());
  });
  for (const Case& c : cases) {
    // Each case starts from a fresh document without history, so exactly one undo step can lie
    // between the changed text and the old one.
    ed->SetNewDocumentTextA(old.c_str());
    ASSERT_EQ(ed->GetLineNumberDigits(), 3) << c.name;
    // Loading the old text raises events too, so both records are emptied only after it.
    changes = 0;
    carried.clear();
    c.change(*ed);
    EXPECT_EQ(ed.Text(), c.after) << c.name;
    EXPECT_GE(changes, 1) << c.name;
    // Modification events may still arrive, as long as their text is empty.
    for (const std::string& t : carried) EXPECT_EQ(t.size(), 0u) << c.name;
    // The margin narrows to the new line count.
    EXPECT_EQ(ed->GetLineNumberDigits(), 1) << c.name;
    // Later edits are heard with their text again.
    EXPECT_EQ(ed->CallScintilla(SCI_GETMODEVENTMASK), SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT) << c.name;
    carried.clear();
    ed->ReplaceSel("x");
    EXPECT_EQ(carried, std::vector<std::string>{"x"}) << c.name;
    // This takes back the "x" alone; the next undo then has to cover the whole change.
    ed.Undo();
    if (c.undoable) {
      ed.Undo();
      EXPECT_TRUE(ed.Text() == old) << c.name << ": " << ed.Text().size() << " bytes after undo";
    } else {
      EXPECT_FALSE(ed.CanUndo()) << c.name;
    }
  }
  // A read-only editor keeps its text and reports no change.
  ed->SetNewDocumentTextA(old.c_str());
  ed->SetReadOnly(true);
  changes = 0;
  ed->SetTextA(text.c_str());
  // True although nothing was replaced: the read-only flag is not reported as a failure.
  EXPECT_TRUE(ed->SetTextW(u"new\ntext\n"));
  ed->ClearAll(0);
  EXPECT_EQ(ed.Text(), old);
  EXPECT_EQ(changes, 0);
}

// A file with no content, or with nothing but a byte order mark, is a successful load of an empty
// text. A file that cannot be read returns 0 and leaves the editor's text alone.
TEST(EditorFiles, EmptyFilesAndFilesThatCannotBeRead) {
  tlytest::TempDir dir;
  Editor ed;
  for (const char* bytes : {"", "\xEF\xBB\xBF", "\xFF\xFE"}) {
    ed->SetTextA("before");
    EXPECT_EQ(ed->OpenFile(dir.Write("e", bytes).c_str(), 0), 1);
    EXPECT_TRUE(ed->IsEmpty());
    EXPECT_FALSE(ed->IsModified());
  }
  tlytest::HubCapture hub;
  ed->SetTextA("kept");
  // An empty name fails without a log record, which is why three failing calls leave only two
  // records.
  EXPECT_EQ(ed->OpenFile("", 0), 0);
  EXPECT_EQ(ed->OpenFile(dir.File("missing").c_str(), 0), 0);
  // A folder can be opened for reading, so it fails one step later than the missing file, when its
  // size is asked for.
  EXPECT_EQ(ed->OpenFile(dir.Path().c_str(), 0), 0);
  EXPECT_EQ(ed.Text(), "kept");
  const std::vector<tlytest::LogRecord> items = hub->Items();
  ASSERT_EQ(items.size(), 2u) << hub->Dump();
  EXPECT_EQ(items[0].routine, "OpenFile");
  EXPECT_NE(items[0].text.find("Failed to open file for reading"), std::string::npos) << items[0].text;
  EXPECT_NE(items[1].text.find("Failed to determine file size"), std::string::npos) << items[1].text;
  // A UTF-16 file cut in the middle of a character is not loaded whole.
  EXPECT_EQ(ed->OpenFile(dir.Write("odd", "\xFF\xFE" "a\0b").c_str(), 0), 0);
}

// SaveText writes the editor's bytes as they are: no byte order mark, mixed line ends kept, and no
// line end added after the last line.
TEST(EditorFiles, SavingWritesTheTextsBytesWithoutAMark) {
  tlytest::TempDir dir;
  Editor ed;
  const std::string text = "select 'é'\r\nfrom t\n\nwhere x = 1";
  ed->SetTextA(text.c_str());
  ASSERT_EQ(ed->SaveText(dir.File("out.sql").c_str()), 0);
  EXPECT_EQ(dir.Read("out.sql"), text);
  // Hidden lines are left out on request.
  ed->SetTextA("a\nb\nc\nd\n");
  ed->HideLines(1, 2);
  ASSERT_EQ(ed->SaveText(dir.File("visible.sql").c_str(), CQVWndEdit::SAVE_VISIBLE_ONLY), 0);
  EXPECT_EQ(dir.Read("visible.sql"), "a\nd\n");
  ASSERT_EQ(ed->SaveText(dir.File("all.sql").c_str()), 0);
  EXPECT_EQ(dir.Read("all.sql"), "a\nb\nc\nd\n");
  // Saved over an older, longer file: nothing of it stays, its mode does.
  std::filesystem::permissions(dir.File("all.sql"), std::filesystem::perms(0640));
  ed->SetTextA("x");
  ASSERT_EQ(ed->SaveText(dir.File("all.sql").c_str()), 0);
  EXPECT_EQ(dir.Read("all.sql"), "x");
  EXPECT_EQ(std::filesystem::status(dir.File("all.sql")).permissions(), std::filesystem::perms(0640));
  // Only the saved files are in the folder.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  // These are out.sql, visible.sql and all.sql. A working file left behind by a save would make
  // the count higher.
  EXPECT_EQ(files, 3u);
}

using tlytest::FileSizeLimit;

// A save that breaks off halfway must not cost the user the script on disk: the old content stays,
// the result is -1, and no partly written file remains beside it.
TEST(EditorFiles, AFailedSaveLeavesTheOldFileWhole) {
  tlytest::TempDir dir;
  const std::string old = "the old script\n";
  const std::string path = dir.Write("keep.sql", old);
  Editor ed;
  std::string text;
  while (text.size() < 200000) text += "insert into t values (1);\n";
  ed->SetTextA(text.c_str());
  {
    tlytest::HubCapture hub;
    // The text has at least 200000 bytes and the limit is 4096, so the save starts and then fails
    // while writing. The limit ends with this block, before the file is read back.
    FileSizeLimit full(4096);
    EXPECT_EQ(ed->SaveText(path.c_str()), -1);
    ASSERT_FALSE(hub->Items().empty());
    EXPECT_EQ(hub->Items().front().caption, "Write File");
  }
  EXPECT_EQ(dir.Read("keep.sql"), old);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);
  // A file that cannot be made at all.
  tlytest::HubCapture hub;
  // The first target lacks its parent folder, the second is itself a folder. Both fail before any
  // text is written.
  EXPECT_EQ(ed->SaveText(dir.File("no/such/folder.sql").c_str()), -1);
  EXPECT_EQ(ed->SaveText(dir.Path().c_str()), -1);
  std::vector<std::string> texts;
  for (const tlytest::LogRecord& r : hub->Items())
    if (r.text.rfind("Failed create ", 0) == 0) texts.push_back(r.text);
  // One record for each call, in the order of the calls and naming the path that was asked for;
  // other records are filtered out above.
  EXPECT_EQ(texts, (std::vector<std::string>{"Failed create " + dir.File("no/such/folder.sql"),
                                             "Failed create " + dir.Path()}));
}

// The calling thread's file permissions are checked for it, as for any user:
// root's overrides of the mode bits are out of its effective set meanwhile
// (they stay permitted, and come back after).
class FileModesChecked {
 public:
  FileModesChecked() {
    m_ok = syscall(SYS_capget, &m_head, m_old) == 0;
    // Version 3 of the capability interface spreads the sets over two 32-bit words, so both are
    // copied and capability n is bit n % 32 of word n / 32.
    __user_cap_data_struct now[2] = {m_old[0], m_old[1]};
    // Only the effective set is changed. As the three stay in the permitted set, the thread may
    // raise them again later.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) now[cap / 32].effective &= ~(1u << (cap % 32));
    m_ok = m_ok && syscall(SYS_capset, &m_head, now) == 0;
  }
  ~FileModesChecked() {
    // Nothing is put back unless the constructor's change went through, since m_old may otherwise
    // not hold the thread's real sets.
    if (m_ok) syscall(SYS_capset, &m_head, m_old);
  }
  bool Ok() const { return m_ok; }

 private:
  // A pid of 0 means the calling thread, so other threads keep their capabilities.
  __user_cap_header_struct m_head{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_old[2]{};
  bool m_ok = false;
};

// The old file's folder takes no new file: the save cannot even begin, and
// the old file stays as it was, also for a user (root) whom the mode bits
// would not stop.
TEST(EditorFiles, ASaveIntoAFolderThatCannotBeWrittenLeavesTheOldFileWhole) {
  tlytest::TempDir dir;
  const std::string old = "the old script\n";
  const std::string folder = dir.File("locked");
  std::filesystem::create_directory(folder);
  const std::string path = dir.Write("locked/keep.sql", old);
  // The file itself stays writable for its owner, so a refusal can only come from the folder.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  // The write bit goes only now, because the file had to be created in the folder first.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  Editor ed;
  ed->SetTextA("select 1;\n");
  {
    FileModesChecked checked;
    ASSERT_TRUE(checked.Ok());
    // The folder refuses a new file, whoever runs the test.
    const int probe = open((folder + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // errno is kept at once, as the calls that follow may overwrite it.
    const int err = errno;
    if (probe >= 0) close(probe);
    ASSERT_LT(probe, 0) << "the folder took a new file";
    EXPECT_EQ(err, EACCES);
    tlytest::HubCapture hub;
    EXPECT_EQ(ed->SaveText(path.c_str()), -1);
    bool said = false;
    for (const tlytest::LogRecord& r : hub->Items()) said = said || r.text == "Failed create " + path;
    EXPECT_TRUE(said);
  }
  // Deleting an entry needs write permission on its folder, so the bit is set again before the
  // test ends.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(dir.Read("locked/keep.sql"), old);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  // Only keep.sql is there: neither the probe nor a working file of the save was created.
  EXPECT_EQ(files, 1u);
}

// ---- comment and uncomment ---------------------------------------------------------

struct CommentCase {
  const char* name;
  const LEXER* lexer;
  const char* text;
  int selStart, selEnd;  // equal: the caret alone
  // True comments the selection, false removes comment tokens from it.
  bool comment;
  const char* after;
  const char* selectedAfter;  // null: not checked
  // The return value of CommentSelection. It is 0 where the lexer has no fitting token or there is
  // nothing to uncomment, but 1 for a caret at the line's end, although no text changes.
  int result;
};

// Whole lines get the line token where the lexer has one, empty lines excepted; part of a line, or
// any selection in XML, gets the block tokens. A selection ending in column 0 does not include
// that line: 0 to 11 covers "one", an empty line and "three", while "four" stays as it was.
TEST(EditorComment, CommentAndUncommentFollowTheLexersTokens) {
  const CommentCase cases[] = {
      {"caret comments the rest of its line", &LEXER::SQL, "select 1 from t\nx", 7, 7, true,
       "select --1 from t\nx", nullptr, 1},
      {"caret at the line's end inserts nothing", &LEXER::SQL, "select 1\nx", 8, 8, true, "select 1\nx", nullptr, 1},
      {"part of a line is wrapped in a block", &LEXER::SQL, "select a, b from t", 7, 11, true,
       "select /*a, b*/ from t", "a, b", 1},
      {"three whole lines, ending in column 0", &LEXER::SQL, "one\n\nthree\nfour\n", 0, 11, true,
       "--one\n\n--three\nfour\n", "--one\n\n--three\n", 1},
      {"a whole line with its end", &LEXER::SQL, "one\ntwo\n", 0, 3, true, "--one\ntwo\n", "--one", 1},
      {"uncomment of the selected block", &LEXER::SQL, "select /*a, b*/ from t", 7, 15, false,
       "select a, b from t", "a, b", 1},
      {"uncomment of the text between the tokens", &LEXER::SQL, "select /*a, b*/ from t", 9, 13, false,
       "select a, b from t", "a, b", 1},
      {"uncomment of commented lines", &LEXER::SQL, "--one\n\n--three\n-- four\n", 0, 15, false,
       "one\n\nthree\n-- four\n", nullptr, 1},
      {"uncomment of the caret's line", &LEXER::SQL, "--one\n--two\n", 8, 8, false, "--one\ntwo\n", nullptr, 1},
      {"nothing to uncomment", &LEXER::SQL, "select 1\n", 0, 9, false, "select 1\n", nullptr, 0},
      {"xml wraps whole lines in a block", &LEXER::XML, "<a/>\n<b/>\n", 0, 10, true, "<!--<a/>\n<b/>\n-->",
       "<a/>\n<b/>\n", 1},
      {"xml uncomment of a whole comment", &LEXER::XML, "x<!--<a/>-->y", 1, 12, false, "x<a/>y", "<a/>", 1},
      {"xml without a selection has no line token", &LEXER::XML, "<a/>", 2, 2, true, "<a/>", nullptr, 0},
      {"plain text has no tokens", &LEXER::None, "text", 0, 4, true, "text", nullptr, 0},
  };
  Editor ed;
  for (const CommentCase& c : cases) {
    // The comment tokens come from the lexer, so it has to be set before the command runs.
    ed->SetLexer(*c.lexer);
    ed->SetTextA(c.text);
    ed->SetSel(c.selStart, c.selEnd);
    EXPECT_EQ(ed->CommentSelection(c.comment), c.result) << c.name;
    EXPECT_EQ(ed.Text(), c.after) << c.name;
    if (c.selectedAfter) {
      EXPECT_EQ(ed.Selected(), c.selectedAfter) << c.name;
    }
    // Whatever it did is one undo step.
    if (std::string(c.after) != c.text) {
      // Cases that change nothing are left out, because there the undo would take back the loading
      // of the text instead.
      ed.Undo();
      EXPECT_EQ(ed.Text(), c.text) << c.name;
    }
  }
}

// Comment needs a token that fits: a caret is enough in SQL, which has a line token, while XML
// needs a selection. Read-only turns off whatever changes the text but leaves Copy and Select All,
// and an empty document turns off all of them.
TEST(EditorComment, TheCommandsAreEnabledWhereTheyCanWork) {
  Editor ed;
  // Asks the editor as the toolkit does for a menu item, by sending an update event and reading
  // back the state its handler set.
  auto enabled = [&](int id) {
    wxUpdateUIEvent e(id);
    e.SetEventObject(ed.get());
    ed->ProcessWindowEvent(e);
    return e.GetEnabled();
  };
  struct Case {
    const char* name;
    const LEXER* lexer;
    const char* text;
    int selStart, selEnd;
    bool readOnly;
    bool comment, upper, copy, selectAll, clearAll;
  } cases[] = {
      {"sql, caret", &LEXER::SQL, "select", 2, 2, false, true, false, false, true, true},
      {"sql, selection", &LEXER::SQL, "select", 0, 3, false, true, true, true, true, true},
      {"sql, empty", &LEXER::SQL, "", 0, 0, false, false, false, false, false, false},
      {"xml, caret", &LEXER::XML, "<a/>", 1, 1, false, false, false, false, true, true},
      {"xml, selection", &LEXER::XML, "<a/>", 0, 2, false, true, true, true, true, true},
      {"plain, selection", &LEXER::None, "text", 0, 2, false, false, true, true, true, true},
      {"read-only", &LEXER::SQL, "select", 0, 3, true, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    // The flag of the previous case must go first, since SetTextA does nothing in a read-only
    // editor; for the same reason the case's own flag is set last.
    ed->SetReadOnly(false);
    ed->SetLexer(*c.lexer);
    ed->SetTextA(c.text);
    ed->SetSel(c.selStart, c.selEnd);
    ed->SetReadOnly(c.readOnly);
    EXPECT_EQ(enabled(qvedit::ID_EDIT_COMMENT), c.comment) << c.name;
    EXPECT_EQ(enabled(qvedit::ID_EDIT_UNCOMMENT), c.comment) << c.name;
    EXPECT_EQ(enabled(qvedit::ID_EDIT_UPPERCASE), c.upper) << c.name;
    EXPECT_EQ(enabled(qvedit::ID_EDIT_COPY), c.copy) << c.name;
    EXPECT_EQ(enabled(qvedit::ID_EDIT_SELECT_ALL), c.selectAll) << c.name;
    EXPECT_EQ(enabled(qvedit::ID_EDIT_CLEAR_ALL), c.clearAll) << c.name;
  }
  // Clear All names its key outside a context menu.
  wxUpdateUIEvent e(qvedit::ID_EDIT_CLEAR_ALL);
  ed->ProcessWindowEvent(e);
  EXPECT_EQ(e.GetText(), "C&lear All\tCtrl+Shift+Del");
  // In a submenu of their own, the submenu's item follows the first of them.
  ed->SetReadOnly(false);
  wxMenu menu;
  auto* caseMenu = new wxMenu;
  caseMenu->Append(qvedit::ID_EDIT_UPPERCASE, "Upper");
  caseMenu->Append(qvedit::ID_EDIT_LOWERCASE, "Lower");
  // The parent menu takes ownership of the submenu, so caseMenu is not deleted separately.
  wxMenuItem* opener = menu.AppendSubMenu(caseMenu, "Case");
  for (bool selected : {false, true}) {
    ed->SetTextA("select x");
    ed->SetSel(0, selected ? 6 : 0);
    // Sends the update events of the submenu's items to the editor; the state of the opening item
    // in the parent menu follows from them.
    caseMenu->UpdateUI(ed.get());
    EXPECT_EQ(opener->IsEnabled(), selected);
    EXPECT_EQ(caseMenu->IsEnabled(qvedit::ID_EDIT_LOWERCASE), selected);
  }
  // The case commands change the selection.
  ed->SetReadOnly(false);
  ed->SetTextA("select x");
  ed->SetSel(0, 6);
  wxCommandEvent upper(wxEVT_MENU, qvedit::ID_EDIT_UPPERCASE);
  // The command goes straight to the editor, without a menu. Only the selected six characters
  // change, so the "x" stays small.
  ed->ProcessWindowEvent(upper);
  EXPECT_EQ(ed.Text(), "SELECT x");
}

}  // namespace
