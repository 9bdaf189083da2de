/*
 * Finds and replaces text through the target range of a Scintilla editor and remembers three
 * ranges between calls. The scope is the selection being searched, the last found range is where a
 * continued search resumes, and the match is what a Replace may overwrite. SearchTarget leaves the
 * component's target on the match and ReplaceTarget overwrites that target, so no other search may
 * come between the two. The ranges are plain positions in one editor's text, so they are dropped
 * when the target or the look-in changes.
 */
#include "qvcomu/editor/qvfind.h"

#include <wx/app.h>
#include <wx/window.h>

#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"

using namespace qvsci;

const LOOKIN LOOKIN::Doc("DOC", "Current Document");
const LOOKIN LOOKIN::Line("LINE", "Current Line");
const LOOKIN LOOKIN::Sel("SEL", "Selection");

CQVFind::CQVFind() : m_pLookIn(&LOOKIN::Doc) {}

CQVFind::~CQVFind() = default;

void CQVFind::ClearRanges() {
  ClearScope();
  ClearLastFound();
  ClearMatch();
}

void CQVFind::AttachTarget(CQVWndEdit* editor) {
  if (editor != m_pTarget) ClearRanges();
  m_pTarget = editor;
}

void CQVFind::DetachTarget(CQVWndEdit* editor) {
  // An editor that is not the target changes nothing here, so closing one window leaves a search
  // in another intact.
  if (!editor || editor != m_pTarget) return;
  m_pTarget = nullptr;
  ClearRanges();
  m_strPending.clear();
}

bool CQVFind::IsTargetReady() const { return m_pTarget && m_pTarget->GetHandle() && m_pTarget->IsShownOnScreen(); }

void CQVFind::Reset() {
  m_pLookIn = &LOOKIN::Doc;
  ClearRanges();
}

void CQVFind::SetLookIn(const LOOKIN& lookIn) {
  // Choosing the same look-in again keeps the ranges; otherwise setting it before each search
  // would break off a continued one.
  if (lookIn.Is(GetLookIn())) return;
  m_pLookIn = &lookIn;
  ClearRanges();
}

int CQVFind::GetSearchFlags() const {
  int flags = 0;
  if (m_bMatchCase) flags |= SCFIND_MATCHCASE;
  if (m_bWholeWord) flags |= SCFIND_WHOLEWORD;
  // With the POSIX flag, bare ( and ) mark the groups of an expression instead of \( and \).
  if (m_bRegExp) flags |= SCFIND_REGEXP | SCFIND_POSIX;
  return flags;
}

void CQVFind::LoadOptions() {
  plt::Profile& profile = plt::AppProfile();
  auto read = [&](const char* name) { return profile.GetInt(PROFILE_SECTION, name, 0) == 1; };
  m_bMatchCase = read("MatchCase");
  m_bWholeWord = read("MatchWholeWord");
  m_bSearchUp = read("SearchUp");
  m_bRegExp = read("UseRegExp");
}

bool CQVFind::SaveOption(const char* name, bool on) {
  return plt::AppProfile().WriteInt(PROFILE_SECTION, name, on ? 1 : 0);
}

std::string CQVFind::NotFoundText(const std::string& findText) {
  return qvedit::LoadString(qvedit::IDS_TEXT_NOT_FOUND) + findText;
}

std::string CQVFind::ReplacedText(uint32_t count) {
  return QVFormatMessage("%1!d! occurrence(s) replaced", {count});
}

int CQVFind::SearchTarget(int from, int to, int& end) const {
  m_pTarget->CallScintilla(SCI_SETTARGETSTART, from);
  m_pTarget->CallScintilla(SCI_SETTARGETEND, to);
  m_pTarget->CallScintilla(SCI_SETSEARCHFLAGS, GetSearchFlags());
  // A successful search moves the target onto the match, which is why the match's end can be read
  // back from the target afterwards.
  const int r = m_pTarget->CallScintillaInt(SCI_SEARCHINTARGET, m_strFind.size(), intptr_t(m_strFind.c_str()));
  end = r < 0 ? -1 : m_pTarget->CallScintillaInt(SCI_GETTARGETEND);
  return r;
}

int CQVFind::ReplaceTarget() const {
  // A regular expression's replacement may name its groups (\1 ...).
  const unsigned msg = m_bRegExp ? SCI_REPLACETARGETRE : SCI_REPLACETARGET;
  return m_pTarget->CallScintillaInt(msg, m_strReplace.size(), intptr_t(m_strReplace.c_str()));
}

int CQVFind::ReplaceCurrentMatch() {
  // The match is searched again in its own range, so that the component's
  // target and a regular expression's groups are this match's even when
  // something else searched the editor meanwhile.
  int end = -1;
  // Both ends must agree: for a remembered match 10 to 13, a hit at 10 that now ends at 12 gives
  // -1, and nothing is replaced.
  if (SearchTarget(m_nMatchStart, m_nMatchEnd, end) != m_nMatchStart || end != m_nMatchEnd) return -1;
  return ReplaceTarget();
}

bool CQVFind::IsAtLineEdge(int pos) const {
  const int line = m_pTarget->CallScintillaInt(SCI_LINEFROMPOSITION, pos);
  return pos == m_pTarget->CallScintillaInt(SCI_POSITIONFROMLINE, line) ||
         pos == m_pTarget->CallScintillaInt(SCI_GETLINEENDPOSITION, line);
}

bool CQVFind::IsOnePerLine() const {
  // Replacing at a line's start can make the rest of the line match anew: "^a" replaced by nothing
  // would turn "aab" into "b". With one replacement per line the result is "ab".
  return m_nLimit != NO_LIMIT ||
         (m_bRegExp && (m_strFind.find('^') != std::string::npos || m_strFind.find('$') != std::string::npos));
}

void CQVFind::ShowInformation(const std::string& text, const char* routine) const {
  wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  const std::string caption = CQVMsg::GetAppTitle();
  CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, text.c_str(), caption.c_str(), 0, routine, owner);
}

void CQVFind::NotFound(wxWindow* focusAfter) {
  if (!m_bQuiet) ShowInformation(NotFoundText(m_strFind), "Find");
  if (focusAfter) focusAfter->SetFocus();
  // The searched range is selected again before the scope is cleared, so that the next Find in
  // "Selection" mode takes it as its scope and starts over.
  if (IsSel() && IsScopeValid()) m_pTarget->SetSel(m_nScopeStart, m_nScopeEnd);
  ClearMatch();
  ClearScope();
}

int CQVFind::Find(wxWindow* focusAfter, uint32_t flags) {
  if (!m_pTarget || m_strFind.empty()) {
    ClearLastFound();
    ClearMatch();
    return -1;
  }
  CQVWndEdit& ed = *m_pTarget;
  const int caret = ed.CallScintillaInt(SCI_GETCURRENTPOS);
  const int length = ed.GetLength();
  const int selStart = ed.CallScintillaInt(SCI_GETSELECTIONSTART);
  const int selEnd = ed.CallScintillaInt(SCI_GETSELECTIONEND);
  const bool sel = IsSel();

  // In "Selection" mode the selection becomes the scope, unless it is the
  // match this engine selected last (a continued search).
  if (sel && selStart >= 0 && selStart <= selEnd) {
    const bool lastSet = m_nLastStart >= 0;
    if (!IsScopeValid() && lastSet && (m_nLastStart < selStart || m_nLastEnd > selEnd)) ClearLastFound();
    const bool isLast = selStart == m_nLastStart && selEnd == m_nLastEnd;
    const bool isScope = selStart == m_nScopeStart && selEnd == m_nScopeEnd;
    // Example: selecting 10 to 50 makes that the scope. Find then selects a match at 12 to 15,
    // which equals the last found range, so the next call keeps the scope. If the user selects 20
    // to 30 instead, that becomes the new scope.
    if (!isLast && (!IsScopeValid() || !isScope)) {
      m_nScopeStart = selStart;
      m_nScopeEnd = selEnd;
      ClearLastFound();
    }
  }

  // Only a match that is still exactly the selection is replaced; once the user has moved the
  // caret or selected something else, the call searches first.
  if ((flags & FIND_REPLACE) && m_nMatchStart >= 0 && m_nMatchStart == selStart && m_nMatchEnd == selEnd) {
    const int start = m_nMatchStart;
    const int n = ReplaceCurrentMatch();
    if (n >= 0) {
      if (sel && IsScopeValid() && start >= m_nScopeStart && m_nMatchEnd <= m_nScopeEnd)
        m_nScopeEnd += n - (m_nMatchEnd - start);
      // The caret goes behind the new text, so that a downward search of the document does not
      // match inside it, as with "a" replaced by "aa".
      ed.SetSel(start + n, start + n);
      // In "Current Line" mode the continued search takes its starting point from this range, not
      // from the caret.
      m_nLastStart = start;
      m_nLastEnd = start + n;
      ClearMatch();
      return Find(focusAfter, FIND_CONTINUE);
    }
    ClearMatch();
  }

  const bool up = m_bSearchUp;
  const bool continued = m_nLastStart >= 0 || (flags & FIND_CONTINUE);
  int from, to;
  if (sel && IsScopeValid()) {
    // With a scope of 10 to 50, a downward search runs from 10 to 50 and, after a match at 12 to
    // 15, from 15 to 50. Upward it runs from 50 to 10 and then from 12 to 10.
    to = up ? m_nScopeStart : m_nScopeEnd;
    from = continued ? (up ? m_nLastStart : m_nLastEnd) : (up ? m_nScopeEnd : m_nScopeStart);
  } else if (GetLookIn().Is(LOOKIN::Line)) {
    const int line = ed.CallScintillaInt(SCI_LINEFROMPOSITION, caret);
    const int lineStart = ed.CallScintillaInt(SCI_POSITIONFROMLINE, line);
    const int lineEnd = ed.CallScintillaInt(SCI_GETLINEENDPOSITION, line);
    to = up ? lineStart : lineEnd;
    from = continued ? (up ? m_nLastStart : m_nLastEnd) : (up ? lineEnd : lineStart);
  } else if (!up) {
    from = caret;
    // Replace finds the selected text again when the caret is at its end.
    if ((flags & FIND_REPLACE) && !sel && selStart >= 0 && selStart < caret) from = selStart;
    to = length;
  } else {
    // Starting at the selection's start keeps an upward search from finding the selected match
    // again: with 20 to 25 selected and the caret at 25, it runs from 20 down to 0.
    from = (caret >= selStart && caret <= selEnd) ? selStart : caret;
    to = 0;
  }

  for (;;) {
    int end = -1;
    const int r = SearchTarget(from, to, end);
    if (!sel || IsScopeValid()) ClearLastFound();
    if (r < 0) {
      NotFound(focusAfter);
      return -1;
    }
    // -1 stands for a match to accept and -2 for a search that cannot advance; any other value is
    // the position to search from again.
    int next = -1;
    if (!m_bSearchHidden && (ed.IsHiddenPos(r) || ed.IsHiddenPos(end))) {
      next = up ? r : end;
      // An empty match in hidden text would be found there again.
      if (r == end) next = ed.CallScintillaInt(up ? SCI_POSITIONBEFORE : SCI_POSITIONAFTER, r);
    } else if (r == end && r == from && (IsAtLineEdge(r) || (r == m_nMatchStart && r == m_nMatchEnd))) {
      // An empty match (a regular expression such as "^", "$" or "x*") right
      // where the search began, at a line's edge or where the last search
      // ended, would be found there again and again: step over one
      // character, so that repeated searches advance and end.
      next = ed.CallScintillaInt(up ? SCI_POSITIONBEFORE : SCI_POSITIONAFTER, r);
      if (next == r) next = -2;  // at an end of the text: nothing further
    }
    if (next == -1) {
      ed.SetSel(r, end);
      m_nMatchStart = r;
      m_nMatchEnd = end;
      if (sel) {
        m_nLastStart = r;
        m_nLastEnd = end;
      } else {
        ClearScope();
      }
      // The recursive call finds this match selected, replaces it and goes on with FIND_CONTINUE
      // alone. So a Replace with no match selected beforehand still replaces one match and selects
      // the next.
      if (flags & FIND_REPLACE) return Find(focusAfter, flags);
      return r;
    }
    // The order of from and to sets the direction, so a start beyond the limit must end the
    // search: going down to 40, a start at 41 would search backwards.
    if (next < 0 || next > length || (up ? next < to : next > to)) {
      NotFound(focusAfter);
      return -1;
    }
    from = next;
  }
}

uint32_t CQVFind::ReplaceAll(wxWindow* focusAfter) {
  if (!m_pTarget || m_strFind.empty()) return REPLACE_FAILED;
  CQVWndEdit& ed = *m_pTarget;
  const int caret = ed.CallScintillaInt(SCI_GETCURRENTPOS);
  int selStart = ed.CallScintillaInt(SCI_GETSELECTIONSTART);
  int selEnd = ed.CallScintillaInt(SCI_GETSELECTIONEND);
  const int firstVisible = ed.GetFirstVisibleLine();
  const bool selValid = selStart >= 0 && selStart <= selEnd;
  int start = 0, end = ed.GetLength();
  if (IsSel()) {
    // The range is the editor's present selection, not the scope that Find remembers.
    start = selStart;
    end = selEnd;
  } else if (GetLookIn().Is(LOOKIN::Line)) {
    const int line = ed.CallScintillaInt(SCI_LINEFROMPOSITION, caret);
    start = ed.CallScintillaInt(SCI_POSITIONFROMLINE, line);
    end = ed.CallScintillaInt(SCI_GETLINEENDPOSITION, line);
  }

  CQVWinApp* app = CQVWinApp::GetApp();
  if (app) app->SetBusy(true, 0);
  // Each way out of the loop below is a break, so the undo action is closed and the busy state
  // reset; a return in between would skip both.
  ed.CallScintilla(SCI_BEGINUNDOACTION);
  const bool onePerLine = IsOnePerLine();
  int lastLine = -1;
  // Where the last non-empty replacement ended: an empty match right there
  // is the same spot again, not a match of its own.
  int prevEnd = -1;
  uint32_t count = 0;
  // Since start stays below end, the search runs downward whatever the search-up option says, and
  // an empty range is not searched at all.
  while (start < end) {
    int matchEnd = -1;
    const int r = SearchTarget(start, end, matchEnd);
    if (r < 0) break;
    start = matchEnd;
    if (!m_bSearchHidden && (ed.IsHiddenPos(r) || ed.IsHiddenPos(matchEnd))) {
      if (r == matchEnd) start = ed.CallScintillaInt(SCI_POSITIONAFTER, r);
      if (start <= r) break;
      continue;
    }
    // Example: "x*" replaced by "-" in "xxa" gives "-a" with prevEnd at 1. The empty match at 1 is
    // then passed over, so no second "-" is added.
    if (r == matchEnd && r == prevEnd) {
      start = ed.CallScintillaInt(SCI_POSITIONAFTER, r);
      if (start <= r) break;
      continue;
    }
    const int line = ed.CallScintillaInt(SCI_LINEFROMPOSITION, r);
    if (onePerLine && line == lastLine) {
      if (line + 1 >= ed.GetLineCount()) break;
      // If the next line begins at or beyond the end of the range, the loop condition ends the
      // run.
      start = ed.CallScintillaInt(SCI_POSITIONFROMLINE, line + 1);
      continue;
    }
    const int n = ReplaceTarget();
    ++count;
    lastLine = line;
    const int d = n - (matchEnd - r);
    // The user's selection follows the text. With 10 to 20 selected and a replacement two longer
    // than its match, a match at 4 moves the selection to 12 to 22, while one at 12 stretches it
    // to 10 to 22.
    if (selValid) {
      if (r < selStart) {
        selStart += d;
        selEnd += d;
      } else if (r <= selEnd) {
        selEnd += d;
      }
    }
    start = r + n;
    // The limit moves with the text, so that the range still ends at the same original character
    // after longer or shorter replacements.
    end += d;
    prevEnd = r == matchEnd ? -1 : start;
    if (r == matchEnd) {
      // An empty match: go on one character past it, or the same place
      // would match again for ever.
      const int after = ed.CallScintillaInt(SCI_POSITIONAFTER, start);
      if (after <= start) break;
      start = after;
    }
  }
  ed.CallScintilla(SCI_ENDUNDOACTION);
  if (selValid) ed.SetSel(selStart, selEnd);
  // The scroll position is restored after the selection is set, because selecting may scroll the
  // view.
  ed.RestoreFirstVisibleLine(firstVisible);
  if (app) app->SetBusy(false, 0);

  if (!m_bQuiet) {
    if (count > 0) {
      const std::string text = ReplacedText(count);
      CQVMsg::Get().LogStatus(text.c_str());
      ShowInformation(text, "ReplaceAll");
    } else {
      // A count of 0 also covers matches that were passed over because they lie in hidden text.
      ShowInformation(NotFoundText(m_strFind), "ReplaceAll");
    }
  }
  if (focusAfter) focusAfter->SetFocus();
  return count;
}
