// The search-and-replace engine behind the find tool of every editor window.
// It holds the search options, the texts, the editor it works on and the
// ranges it remembers between calls, and searches and replaces through the
// editor component's target search. The find dialog drives it: it sets the
// texts and options, then calls Find (Find Next, Replace) or ReplaceAll.
#pragma once

#include <cstdint>
#include <string>

#include "qvcom/base/qvconst.h"

class CQVWndEdit;
class wxWindow;

// Where a search looks.
class LOOKIN : public CQVConst<LOOKIN> {
 public:
  static const LOOKIN Doc;
  static const LOOKIN Line;
  static const LOOKIN Sel;
  static const LOOKIN& GetDefault() { return Doc; }

 private:
  using CQVConst::CQVConst;
};

class CQVFind {
 public:
  // Find flags.
  static constexpr uint32_t FIND_REPLACE = 0x1;     // replace the selected match first
  static constexpr uint32_t FIND_CONTINUE = 0x10;   // go on right after a replacement
  // What ReplaceAll answers when there is nothing to search with.
  static constexpr uint32_t REPLACE_FAILED = uint32_t(-1);
  // The one-per-line limit: at most one replacement per line in ReplaceAll.
  static constexpr int NO_LIMIT = -1;
  static constexpr int ONE_PER_LINE = 1;

  CQVFind();
  virtual ~CQVFind();
  CQVFind(const CQVFind&) = delete;
  CQVFind& operator=(const CQVFind&) = delete;

  // Finds the next match from the caret (or within the remembered selection)
  // and selects it; the match's start, or -1 when nothing was searched or
  // found (then, unless quiet, the not-found box is shown). focusAfter gets
  // the focus after a box. FIND_REPLACE replaces the selected match with the
  // replacement and moves on to the next one.
  int Find(wxWindow* focusAfter, uint32_t flags);
  // Replaces every match in the look-in range as one undo step and returns
  // the count; REPLACE_FAILED without a target or a find text. Unless quiet
  // it reports "%1!d! occurrence(s) replaced" or the not-found box.
  uint32_t ReplaceAll(wxWindow* focusAfter);

  // The editor the engine works on. Another editor (or another window)
  // forgets the remembered ranges.
  void AttachTarget(CQVWndEdit* editor);
  // When it is the target: no target, no ranges, no pending text.
  void DetachTarget(CQVWndEdit* editor);
  CQVWndEdit* GetTarget() const { return m_pTarget; }
  // A target exists, is a window and is shown.
  bool IsTargetReady() const;
  // The look-in goes back to the current document and the ranges are
  // forgotten (the target's text was cleared).
  void Reset();

  void SetLookIn(const LOOKIN& lookIn);
  const LOOKIN& GetLookIn() const { return m_pLookIn ? *m_pLookIn : LOOKIN::Doc; }
  void SetFindText(const std::string& text) { m_strFind = text; }
  const std::string& GetFindText() const { return m_strFind; }
  void SetReplaceText(const std::string& text) {
    m_strReplaceWith = text;
    m_strReplace = text;
  }
  const std::string& GetReplaceText() const { return m_strReplace; }
  // Text taken from the editor's selection when the tool opens; the dialog
  // puts it into its Find field and clears it.
  void SetPendingText(const std::string& text) { m_strPending = text; }
  const std::string& GetPendingText() const { return m_strPending; }
  void ClearPendingText() { m_strPending.clear(); }

  void SetMatchCase(bool on) { m_bMatchCase = on; }
  bool IsMatchCase() const { return m_bMatchCase; }
  void SetMatchWholeWord(bool on) { m_bWholeWord = on; }
  bool IsMatchWholeWord() const { return m_bWholeWord; }
  void SetSearchUp(bool on) { m_bSearchUp = on; }
  bool IsSearchUp() const { return m_bSearchUp; }
  // Matches in folded or hidden lines count.
  void SetSearchHidden(bool on) { m_bSearchHidden = on; }
  bool IsSearchHidden() const { return m_bSearchHidden; }
  void SetRegExp(bool on) { m_bRegExp = on; }
  bool IsRegExp() const { return m_bRegExp; }
  // No message boxes at all.
  void SetQuiet(bool on) { m_bQuiet = on; }
  bool IsQuiet() const { return m_bQuiet; }
  void SetReplaceLimit(int limit) { m_nLimit = limit; }
  int GetReplaceLimit() const { return m_nLimit; }
  // The editor component's search flags of the options.
  int GetSearchFlags() const;

  // The search options as the profile keeps them (section "Find": "MatchCase",
  // "MatchWholeWord", "SearchUp", "UseRegExp"; 1 is on, anything else off).
  static constexpr const char* PROFILE_SECTION = "Find";
  void LoadOptions();
  // Writes one option's value as the profile keeps it; false when it
  // cannot be written.
  static bool SaveOption(const char* name, bool on);

  // The remembered ranges (start, end; -1 when not set).
  int GetScopeStart() const { return m_nScopeStart; }
  int GetScopeEnd() const { return m_nScopeEnd; }
  int GetLastFoundStart() const { return m_nLastStart; }
  int GetLastFoundEnd() const { return m_nLastEnd; }
  int GetMatchStart() const { return m_nMatchStart; }
  int GetMatchEnd() const { return m_nMatchEnd; }

  // "The specified text was not found:\n\n" and the text.
  static std::string NotFoundText(const std::string& findText);
  // "%1!d! occurrence(s) replaced".
  static std::string ReplacedText(uint32_t count);

 private:
  bool IsSel() const { return GetLookIn().Is(LOOKIN::Sel); }
  bool IsScopeValid() const { return m_nScopeStart >= 0 && m_nScopeEnd >= m_nScopeStart; }
  void ClearRanges();
  void ClearLastFound() { m_nLastStart = m_nLastEnd = -1; }
  void ClearMatch() { m_nMatchStart = m_nMatchEnd = -1; }
  void ClearScope() { m_nScopeStart = m_nScopeEnd = -1; }
  // Searches [from, to) of the target (up when from > to); the match's start
  // and its end in `end`, or -1.
  int SearchTarget(int from, int to, int& end) const;
  // Replaces the component's target; the replacement's length.
  int ReplaceTarget() const;
  // Replaces the current match when the selection is that match; the
  // replacement's length, or -1 when it is not there any more.
  int ReplaceCurrentMatch();
  void NotFound(wxWindow* focusAfter);
  void ShowInformation(const std::string& text, const char* routine) const;
  // Whether the position is the first or the last of its line.
  bool IsAtLineEdge(int pos) const;
  // Whether ReplaceAll replaces at most once per line.
  bool IsOnePerLine() const;

  int m_nScopeStart = -1;
  int m_nScopeEnd = -1;
  int m_nLastStart = -1;
  int m_nLastEnd = -1;
  int m_nMatchStart = -1;
  int m_nMatchEnd = -1;
  std::string m_strFind;
  std::string m_strReplaceWith;
  std::string m_strReplace;
  std::string m_strPending;
  const LOOKIN* m_pLookIn;
  bool m_bMatchCase = false;
  bool m_bWholeWord = false;
  bool m_bSearchUp = false;
  bool m_bSearchHidden = false;
  bool m_bRegExp = false;
  bool m_bQuiet = false;
  int m_nLimit = NO_LIMIT;
  CQVWndEdit* m_pTarget = nullptr;
};
