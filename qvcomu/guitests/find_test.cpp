// The find-and-replace engine on real editors: searching with each option,
// within a selection, without wrapping, replacing one match and all of them,
// regular expressions that match empty text, Find Next's keys, and the
// histories of searched texts.
#include <gtest/gtest.h>

#include "edittest.h"
#include "platform/profile.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/editor/qvfindhistory.h"
#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"

namespace {

using edittest::Boxes;
using edittest::Editor;

// The defaults describe a plain search: any case, parts of words, downwards, literal text. A case
// row names the members it changes and leaves the others false.
struct Options {
  bool matchCase = false, wholeWord = false, up = false, regExp = false;
};

// An engine of the test's own on the editor.
void Prepare(CQVFind& find, Editor& ed, const std::string& text, const Options& o = {}) {
  // Look-in, quiet flag, hidden-line search and replacement text are left as they are, so a test
  // may set them before or after this call. Attaching an editor keeps a look-in set earlier, which
  // the selection tests rely on.
  find.AttachTarget(ed.get());
  find.SetFindText(text);
  find.SetMatchCase(o.matchCase);
  find.SetMatchWholeWord(o.wholeWord);
  find.SetSearchUp(o.up);
  find.SetRegExp(o.regExp);
}

// The box as Boxes records it, title and message joined by a colon. The searched text stands after
// a blank line and is compared literally, so a pattern such as [0-9]+ appears in the message as
// typed.
std::string NotFound(const std::string& text) {
  return CQVMsg::GetAppTitle() + ": The specified text was not found:\n\n" + text;
}

TEST(FindEngine, EachOptionFindsItsMatchesInTurnWithoutWrapping) {
  struct Case {
    const char* name;
    const char* text;
    const char* find;
    Options options;
    // Searching begins here and not at the text's start: with caret 3 in "abc x abc x abc" the
    // match at 0 is already behind, which leaves 6 and 12.
    int caret;
    // Match starts in the order they are found, so an upward search lists them falling: from caret
    // 11 in "abc abc abc" come 8, 4 and 0.
    std::vector<int> starts;
  } cases[] = {
      {"plain", "abc x abc x abc", "abc", {}, 0, {0, 6, 12}},
      {"from the caret", "abc x abc x abc", "abc", {}, 3, {6, 12}},
      {"any case", "Select select SELECT", "select", {}, 0, {0, 7, 14}},
      {"match case", "Select select SELECT", "select", {.matchCase = true}, 0, {7}},
      {"whole word", "selection select selects", "select", {.wholeWord = true}, 0, {10}},
      {"regular expression", "a1 b22 c333", "[0-9]+", {.regExp = true}, 0, {1, 4, 8}},
      {"groups", "x=1, y=22", "([a-z])=", {.regExp = true}, 0, {0, 5}},
      {"up from the end", "abc abc abc", "abc", {.up = true}, 11, {8, 4, 0}},
      {"up, case", "AB ab AB", "AB", {.matchCase = true, .up = true}, 8, {6, 0}},
      {"line starts", "ab\nab\nab", "^ab", {.regExp = true}, 0, {0, 3, 6}},
      {"not there", "abc", "xyz", {}, 0, {}},
  };
  for (const Case& c : cases) {
    Editor ed;
    Boxes boxes;
    CQVFind find;
    ed->SetTextA(c.text);
    ed->SetSel(c.caret, c.caret);
    Prepare(find, ed, c.find, c.options);
    std::vector<int> starts;
    // Find answers the match's start, or -1 at the end. No row expects more than three matches, so
    // the limit of ten does not hide a wrong result; it ends the loop if a search were to go round
    // or stand still.
    for (int r; (r = find.Find(nullptr, 0)) >= 0 && starts.size() < 10;) {
      starts.push_back(r);
      EXPECT_EQ(ed.SelStart(), r) << c.name;
    }
    EXPECT_EQ(starts, c.starts) << c.name;
    // Take also empties the record. The count of 1 checked after the next search is therefore that
    // search's own box and not this one. The "not there" row gets here without a single pass
    // through the loop and still expects its box.
    EXPECT_EQ(boxes.Take(), std::vector<std::string>{NotFound(c.find)}) << c.name;
    // No wrap-around: the next search ends at the text's end again.
    EXPECT_EQ(find.Find(nullptr, 0), -1) << c.name;
    EXPECT_EQ(boxes.Count(), 1u) << c.name;
  }
}

// Two separate reasons to have nothing to do are tried in turn: no editor attached, then an editor
// attached but no text to find. Both answer REPLACE_FAILED, which differs from 0, the answer of a
// replacement that ran and matched nothing.
TEST(FindEngine, NothingToSearchWithFindsNothingAndSaysNothing) {
  Editor ed;
  Boxes boxes;
  CQVFind find;
  ed->SetTextA("abc");
  EXPECT_EQ(find.Find(nullptr, 0), -1);
  EXPECT_EQ(find.ReplaceAll(nullptr), CQVFind::REPLACE_FAILED);
  find.AttachTarget(ed.get());
  EXPECT_EQ(find.Find(nullptr, 0), -1);
  EXPECT_EQ(find.ReplaceAll(nullptr), CQVFind::REPLACE_FAILED);
  EXPECT_EQ(boxes.Count(), 0u);
  // Quiet: no box, the same answers.
  find.SetFindText("x");
  find.SetQuiet(true);
  EXPECT_EQ(find.Find(nullptr, 0), -1);
  // There is an editor and a text now, so the replacement really runs over "abc", finds no "x" and
  // answers 0 instead of REPLACE_FAILED.
  EXPECT_EQ(find.ReplaceAll(nullptr), 0u);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST(FindEngine, WithinASelectionTheSearchStaysInsideAndStartsAgainAfterNotFound) {
  Editor ed;
  Boxes boxes;
  CQVFind find;
  ed->SetTextA("foo foo foo foo foo");
  // This is set before the editor is attached and has to survive it; otherwise the first search
  // would run through the whole document.
  find.SetLookIn(LOOKIN::Sel);
  Prepare(find, ed, "foo");
  // The words start at 0, 4, 8, 12 and 16, so the range from 4 to 11 holds exactly the second and
  // the third.
  ed->SetSel(4, 11);
  // A match that is found becomes the editor's selection, here 4 to 7. The engine must remember
  // the range it started with, or the next call would look inside this one word and miss the match
  // at 8.
  EXPECT_EQ(find.Find(nullptr, 0), 4);
  EXPECT_EQ(find.Find(nullptr, 0), 8);
  // There is another "foo" at 12, but it lies behind the range's end at 11, so the search reports
  // not found.
  EXPECT_EQ(find.Find(nullptr, 0), -1);
  EXPECT_EQ(boxes.Take().size(), 1u);
  // The range is selected again, and the next search begins at its start.
  EXPECT_EQ(ed.SelStart(), 4);
  EXPECT_EQ(ed.SelEnd(), 11);
  EXPECT_EQ(find.Find(nullptr, 0), 4);
  // A new selection by the user is the new range.
  ed->SetSel(12, 19);
  EXPECT_EQ(find.Find(nullptr, 0), 12);
  EXPECT_EQ(find.Find(nullptr, 0), 16);
  // Upwards within it.
  CQVFind up;
  up.SetLookIn(LOOKIN::Sel);
  Prepare(up, ed, "foo", {.up = true});
  up.SetQuiet(true);
  ed->SetSel(4, 11);
  // Upwards the range is entered from its end: the match at 8 comes before the one at 4, and the
  // "foo" at 0 is outside.
  EXPECT_EQ(up.Find(nullptr, 0), 8);
  EXPECT_EQ(up.Find(nullptr, 0), 4);
  EXPECT_EQ(up.Find(nullptr, 0), -1);
}

TEST(FindEngine, ReplaceReplacesTheSelectedMatchAndSelectsTheNext) {
  Editor ed;
  Boxes boxes;
  CQVFind find;
  ed->SetTextA("a x a x a");
  Prepare(find, ed, "a");
  find.SetReplaceText("bb");
  ASSERT_EQ(find.Find(nullptr, 0), 0);
  // The match selected by the call before, at 0, is replaced first. "bb" is one character longer
  // than "a", so the second match moves from 4 to 5, and the answer has to be its place in the
  // changed text.
  EXPECT_EQ(find.Find(nullptr, CQVFind::FIND_REPLACE), 5);
  EXPECT_EQ(ed.Text(), "bb x a x a");
  EXPECT_EQ(ed.Selected(), "a");
  // With no match selected, one click finds, replaces and moves on.
  ed->SetSel(0, 0);
  CQVFind fresh;
  Prepare(fresh, ed, "a");
  fresh.SetReplaceText("cc");
  // This engine has found nothing yet and the caret is at 0, so it first looks for a match itself:
  // the "a" at 5 becomes "cc", which pushes the last "a" from 9 to 10, where it is selected.
  EXPECT_EQ(fresh.Find(nullptr, CQVFind::FIND_REPLACE), 10);
  EXPECT_EQ(ed.Text(), "bb x cc x a");
  EXPECT_EQ(ed.SelStart(), 10);
  // The last one: replaced, then not found.
  EXPECT_EQ(fresh.Find(nullptr, CQVFind::FIND_REPLACE), -1);
  EXPECT_EQ(ed.Text(), "bb x cc x cc");
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{NotFound("a")});
  // A regular expression's replacement names its groups.
  ed->SetTextA("x=1, y=22");
  ed->SetSel(0, 0);
  CQVFind re;
  Prepare(re, ed, "([a-z])=([0-9]+)", {.regExp = true});
  // The engine receives \2=\1. For "x=1" group 1 is "x" and group 2 is "1", which gives "1=x".
  re.SetReplaceText("\\2=\\1");
  re.Find(nullptr, 0);
  // The search before selected "x=1"; this call replaces it and moves on to "y=22". That second
  // match is selected but not replaced, so it stands unchanged in the expected text.
  re.Find(nullptr, CQVFind::FIND_REPLACE);
  EXPECT_EQ(ed.Text(), "1=x, y=22");
}

TEST(FindEngine, ReplaceAllIsOneUndoStepAndSaysHowMany) {
  Editor ed;
  Boxes boxes;
  tlytest::HubCapture hub;
  CQVFind find;
  // Three whole words "a" are here: after "select", after "where" and between the quotes. The "a"
  // in "and" belongs to a longer word and must stay.
  const std::string text = "select a, b from t where a = 1 and b = 'a'";
  ed->SetTextA(text.c_str());
  Prepare(find, ed, "a", {.wholeWord = true});
  find.SetReplaceText("alpha");
  EXPECT_EQ(find.ReplaceAll(nullptr), 3u);
  EXPECT_EQ(ed.Text(), "select alpha, b from t where alpha = 1 and b = 'alpha'");
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{CQVMsg::GetAppTitle() + ": 3 occurrence(s) replaced"});
  // One text reaches the hub for the whole run, not one for each of the three replacements.
  EXPECT_EQ(hub->Texts().size(), 1u) << hub->Dump();
  // A single undo has to bring back all three places; if the replacements were separate steps, two
  // "alpha" would remain.
  ed.Undo();
  EXPECT_EQ(ed.Text(), text);
  // Nothing to replace: the not-found box.
  find.SetFindText("zzz");
  EXPECT_EQ(find.ReplaceAll(nullptr), 0u);
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{NotFound("zzz")});
  EXPECT_EQ(ed.Text(), text);
}

TEST(FindEngine, ReplaceAllInASelectionKeepsItCoveringTheReplacedText) {
  Editor ed;
  Boxes boxes;
  CQVFind find;
  ed->SetTextA("ab ab ab ab");
  find.SetLookIn(LOOKIN::Sel);
  Prepare(find, ed, "ab");
  find.SetReplaceText("xyz");
  // The range from 3 to 8 covers the two middle words. Each replacement adds one character, so the
  // range's end has to move from 8 to 10 for the selection to cover "xyz xyz" afterwards.
  ed->SetSel(3, 8);
  EXPECT_EQ(find.ReplaceAll(nullptr), 2u);
  EXPECT_EQ(ed.Text(), "ab xyz xyz ab");
  EXPECT_EQ(ed.Selected(), "xyz xyz");
}

TEST(FindEngine, RegularExpressionsThatMatchEmptyTextAdvanceAndEnd) {
  struct Case {
    const char* name;
    const char* text;
    const char* find;
    const char* replace;
    const char* after;
    // What ReplaceAll answers. It starts at the text's beginning and counts a match there: "^" on
    // the four lines of the first row gives 4, the empty third line included, while Find Next from
    // caret 0 gives 3.
    uint32_t count;
    int finds;  // Find Next from the start: matches until not found
  } cases[] = {
      // The caret's own line start is where the search begins: stepped over.
      {"line starts, once per line", "a\nb\n\nc", "^", "-- ", "-- a\n-- b\n-- \n-- c", 4, 3},
      {"line ends, once per line", "a\nb", "$", ";", "a;\nb;", 2, 2},
      {"a star away from line edges", "abc", "x*", "-", "-a-b-c", 3, 2},
      {"a star that also matches text", "axxb", "x*", "-", "-a-b", 2, 2},
  };
  for (const Case& c : cases) {
    Editor ed;
    Boxes boxes;
    CQVFind find;
    ed->SetTextA(c.text);
    Prepare(find, ed, c.find, {.regExp = true});
    find.SetReplaceText(c.replace);
    find.SetQuiet(true);
    EXPECT_EQ(find.ReplaceAll(nullptr), c.count) << c.name;
    EXPECT_EQ(ed.Text(), c.after) << c.name;
    // Find Next moves on every time and comes to an end.
    ed->SetTextA(c.text);
    // The caret goes back to the start because the expected number of finds is counted from
    // position 0.
    ed->SetSel(0, 0);
    int found = 0;
    // An empty match does not move the caret by itself, so a search that failed to step on would
    // return the same place again. The rising starts catch that, and the limit of 100 keeps such a
    // failure from running on without end. Starting with -1 lets a match at 0 pass.
    for (int last = -1, r; (r = find.Find(nullptr, 0)) >= 0 && found < 100; last = r) {
      EXPECT_GT(r, last) << c.name;
      ++found;
    }
    EXPECT_EQ(found, c.finds) << c.name;
  }
}

TEST(FindEngine, MatchesInHiddenLinesCountOnlyWhenAskedFor) {
  Editor ed;
  Boxes boxes;
  CQVFind find;
  ed->SetTextA("key 0\nkey 1\nkey 2\nkey 3");
  // Lines count from 0, so "key 1" and "key 2" are hidden. A line takes six characters with its
  // break, which puts the visible matches at 0 and 18.
  ed->HideLines(1, 2);
  Prepare(find, ed, "key");
  find.SetQuiet(true);
  std::vector<int> starts;
  for (int r; (r = find.Find(nullptr, 0)) >= 0;) starts.push_back(r);
  EXPECT_EQ(starts, (std::vector<int>{0, 18}));
  find.SetReplaceText("K");
  EXPECT_EQ(find.ReplaceAll(nullptr), 2u);
  EXPECT_EQ(ed.Text(), "K 0\nkey 1\nkey 2\nK 3");
  find.SetSearchHidden(true);
  // The visible lines were changed by the call before, so the two replacements counted here are
  // exactly the hidden ones.
  EXPECT_EQ(find.ReplaceAll(nullptr), 2u);
  EXPECT_EQ(ed.Text(), "K 0\nK 1\nK 2\nK 3");
}

TEST(FindEngine, ATargetChangeOrALookInChangeForgetsTheRanges) {
  Editor a, b;
  CQVFind find;
  a->SetTextA("foo foo");
  b->SetTextA("foo foo");
  find.SetLookIn(LOOKIN::Sel);
  Prepare(find, a, "foo");
  a->SetSel(0, 7);
  find.Find(nullptr, 0);
  EXPECT_EQ(find.GetScopeStart(), 0);
  // Attaching the editor that is already the target must not lose the range; a different editor,
  // as below, drops both the range and the last match, since their positions mean nothing in
  // another text.
  find.AttachTarget(a.get());
  EXPECT_EQ(find.GetScopeStart(), 0);
  find.AttachTarget(b.get());
  EXPECT_EQ(find.GetScopeStart(), -1);
  EXPECT_EQ(find.GetMatchStart(), -1);
  find.AttachTarget(a.get());
  // Coming back to the first editor does not bring its old range back. It takes a selection and a
  // search to make a new one before the look-in change can be seen to drop it.
  a->SetSel(0, 7);
  find.Find(nullptr, 0);
  find.SetLookIn(LOOKIN::Doc);
  EXPECT_EQ(find.GetScopeStart(), -1);
  EXPECT_EQ(find.GetLastFoundStart(), -1);
  // Clearing the text resets the look-in.
  find.SetLookIn(LOOKIN::Sel);
  CQVWndEdit::m_find.AttachTarget(a.get());
  CQVWndEdit::m_find.SetLookIn(LOOKIN::Sel);
  a->ClearText();
  EXPECT_TRUE(CQVWndEdit::m_find.GetLookIn() == LOOKIN::Doc);
  // Codes look up with trailing blanks; an unknown one is the document.
  EXPECT_TRUE(LOOKIN::GetFromCD("SEL  ") == LOOKIN::Sel);
  EXPECT_TRUE(LOOKIN::GetFromCD("what") == LOOKIN::Doc);
  EXPECT_STREQ(LOOKIN::Line.GetLabel(), "Current Line");
}

// ---- Find Next ----------------------------------------------------------------------

constexpr uint32_t kFindKeys = 9110;

TEST(FindNext, F3SearchesDownAndShiftF3UpWhateverTheOptionSays) {
  // Both keys send the same command, so the direction has to come from the Shift key held with it.
  QVRegisterAccel(kFindKeys, {{0, WXK_F3, qvedit::ID_EDIT_REPEAT}, {QV_ACCEL_SHIFT, WXK_F3, qvedit::ID_EDIT_REPEAT}});
  {
    Editor ed(wxSize(400, 200), [](CQVWndEdit* e) { e->SetAccelerator(kFindKeys, nullptr); });
    Boxes boxes;
    CQVFind& find = CQVWndEdit::m_find;
    // The engine is shared by the editors and keeps what earlier tests set, so look-in and quiet
    // flag are put into a known state here.
    find.SetLookIn(LOOKIN::Doc);
    find.SetQuiet(false);
    Prepare(find, ed, "abc", {.up = true});
    ed->SetTextA("abc abc abc");
    ed.Focus();
    // The caret stands inside the second word, which covers 4 to 7. Down from there the next match
    // is 8, although the option says up; Shift+F3 then goes back to 4 and, with the option turned
    // to down, on to 0.
    ed->SetSel(5, 5);
    wxUIActionSimulator sim;
    sim.Char(WXK_F3);
    EXPECT_TRUE(PumpUntil([&] { return ed.SelStart() == 8; }, uitest::kWait));
    // The key chooses the direction for one search and leaves the stored option as it was.
    EXPECT_TRUE(find.IsSearchUp());
    sim.Char(WXK_F3, wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return ed.SelStart() == 4; }, uitest::kWait));
    find.SetSearchUp(false);
    sim.Char(WXK_F3, wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return ed.SelStart() == 0; }, uitest::kWait));
    EXPECT_FALSE(find.IsSearchUp());
    EXPECT_EQ(boxes.Count(), 0u);
    // Enabled only with a text to find.
    wxUpdateUIEvent update(qvedit::ID_EDIT_REPEAT);
    ed->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    find.SetFindText("");
    wxUpdateUIEvent none(qvedit::ID_EDIT_REPEAT);
    ed->ProcessWindowEvent(none);
    EXPECT_FALSE(none.GetEnabled());
  }
  // The editor that uses these keys has gone with the inner block, so the table is not removed
  // under a live window.
  QVUnregisterAccel(kFindKeys);
}

TEST(FindNext, OpeningTheToolTakesTheSelection) {
  Editor ed;
  std::vector<int> views;
  // Neither opening below should pass this value, so finding Doc or Sel here later shows that the
  // opener was called and set it.
  const LOOKIN* chosen = &LOOKIN::Line;
  CQVWndEdit::SetFindOpener([&](CQVWndEdit*, int view, const LOOKIN* lookIn) {
    views.push_back(view);
    chosen = lookIn;
  });
  CQVFind& find = CQVWndEdit::m_find;
  ed->SetTextA("select name\nfrom t");
  // A word: the text to find, in the whole document.
  ed->SetSel(7, 11);
  ed->OnFind(0);
  EXPECT_EQ(find.GetPendingText(), "name");
  EXPECT_EQ(chosen, &LOOKIN::Doc);
  EXPECT_EQ(find.GetTarget(), ed.get());
  // Several lines: the range to search in.
  find.ClearPendingText();
  // The first line is 11 characters long, so a selection up to 15 crosses the line break and
  // counts as a range, not as a text to find.
  ed->SetSel(0, 15);
  ed->OnFind(1);
  EXPECT_EQ(find.GetPendingText(), "");
  EXPECT_EQ(chosen, &LOOKIN::Sel);
  EXPECT_TRUE(find.GetLookIn() == LOOKIN::Sel);
  EXPECT_EQ(views, (std::vector<int>{0, 1}));
  // The opener refers to local variables of this test and has to be removed before they go out of
  // scope.
  CQVWndEdit::SetFindOpener({});
  find.SetLookIn(LOOKIN::Doc);
}

// ---- histories --------------------------------------------------------------------------

TEST(FindHistory, SixteenTextsMostRecentFirstWithoutRepeats) {
  // A section name of its own keeps saved histories and other tests out of the counts; the section
  // is deleted at the end.
  const std::string section = tlytest::UniqueName("FindText");
  CQVFindHistory history(section, "Find");
  // Twenty texts go into room for sixteen: "text 0" to "text 3" drop out, which leaves "text 19"
  // in front and "text 4" last.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(history.Add("text " + std::to_string(i)));
  ASSERT_EQ(history.GetItems().size(), 16u);
  EXPECT_EQ(history.GetItems().front(), "text 19");
  EXPECT_EQ(history.GetItems().back(), "text 4");
  // A text used again moves to the front, once.
  ASSERT_TRUE(history.Add("text 10"));
  EXPECT_EQ(history.GetItems().front(), "text 10");
  EXPECT_EQ(std::count(history.GetItems().begin(), history.GetItems().end(), "text 10"), 1);
  EXPECT_EQ(history.GetItems().size(), 16u);
  // The profile holds the same list under "Find 0" ... "Find 15".
  CQVFindHistory again(section, "Find");
  again.Load();
  EXPECT_EQ(again.GetItems(), history.GetItems());
  EXPECT_EQ(plt::AppProfile().GetString(section, "Find 0", ""), "text 10");
  // The answer is the default passed in, so no seventeenth entry was written.
  EXPECT_EQ(plt::AppProfile().GetString(section, "Find 16", "none"), "none");
  EXPECT_STREQ(CQVFindHistory::FIND_SECTION, "FindText");
  EXPECT_STREQ(CQVFindHistory::REPLACE_SECTION, "FindReplace");
  plt::AppProfile().DeleteSection(section);
}

}  // namespace
