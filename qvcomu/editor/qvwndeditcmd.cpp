// The editor window's commands: the edit commands of its context menu, case
// changes, comment and uncomment, the find tool, and the caret's indicators.
#include <wx/menu.h>

#include <algorithm>

#include "qvcom/base/qvformat.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvuiwnd.h"

using namespace qvsci;
using namespace qvedit;

CQVWndEdit::FindOpener& CQVWndEdit::Opener() {
  static FindOpener opener;
  return opener;
}

void CQVWndEdit::SetFindOpener(FindOpener opener) { Opener() = std::move(opener); }

void CQVWndEdit::BindCommands() {
  auto on = [this](int id, auto action) {
    Bind(wxEVT_MENU, [action](wxCommandEvent&) { action(); }, id);
  };
  auto update = [this](int id, auto enabled) {
    Bind(wxEVT_UPDATE_UI, [enabled](wxUpdateUIEvent& e) { e.Enable(enabled()); }, id);
  };
  on(ID_EDIT_COPY, [this] { CallScintilla(SCI_COPY); });
  on(ID_EDIT_PASTE, [this] { CallScintilla(SCI_PASTE); });
  on(ID_EDIT_CUT, [this] { CallScintilla(SCI_CUT); });
  on(ID_EDIT_CLEAR, [this] { CallScintilla(SCI_CLEAR); });
  on(ID_EDIT_UNDO, [this] { CallScintilla(SCI_UNDO); });
  on(ID_EDIT_REDO, [this] { Redo(); });
  on(ID_EDIT_SELECT_ALL, [this] { SetSel(0, -1); });
  on(ID_EDIT_CLEAR_ALL, [this] { OnEditClearAll(); });
  on(ID_EDIT_FIND, [this] { OnFind(0); });
  on(ID_EDIT_REPLACE, [this] { OnFind(1); });
  on(ID_EDIT_REPEAT, [this] { OnEditFindNext(); });
  on(ID_EDIT_UPPERCASE, [this] { CallScintilla(SCI_UPPERCASE); });
  on(ID_EDIT_LOWERCASE, [this] { CallScintilla(SCI_LOWERCASE); });
  on(ID_EDIT_COMMENT, [this] { CommentSelection(true); });
  on(ID_EDIT_UNCOMMENT, [this] { CommentSelection(false); });

  update(ID_EDIT_COPY, [this] { return HasSelection(); });
  update(ID_EDIT_PASTE, [this] { return CallScintilla(SCI_CANPASTE) != 0; });
  update(ID_EDIT_CUT, [this] { return HasSelection() && !IsReadOnly(); });
  update(ID_EDIT_CLEAR, [this] { return HasSelection() && !IsReadOnly(); });
  update(ID_EDIT_SELECT_ALL, [this] { return HasText(); });
  update(ID_EDIT_FIND, [] { return true; });
  update(ID_EDIT_REPLACE, [] { return true; });
  update(ID_EDIT_REPEAT, [] { return !m_find.GetFindText().empty(); });
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateUpperCase, this, ID_EDIT_UPPERCASE);
  update(ID_EDIT_LOWERCASE, [this] { return HasSelection() && !IsReadOnly(); });
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateCommentSelection, this, ID_EDIT_COMMENT);
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateCommentSelection, this, ID_EDIT_UNCOMMENT);
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateEditUndo, this, ID_EDIT_UNDO);
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateEditRedo, this, ID_EDIT_REDO);
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateClearAll, this, ID_EDIT_CLEAR_ALL);
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateIndicator, this, ID_INDICATOR_LINE);
  Bind(wxEVT_UPDATE_UI, &CQVWndEdit::OnUpdateIndicator, this, ID_INDICATOR_COL);
}

void CQVWndEdit::OnUpdateEditUndo(wxUpdateUIEvent& event) { event.Enable(CallScintilla(SCI_CANUNDO) != 0); }

void CQVWndEdit::OnUpdateEditRedo(wxUpdateUIEvent& event) { event.Enable(CallScintilla(SCI_CANREDO) != 0); }

void CQVWndEdit::OnUpdateClearAll(wxUpdateUIEvent& event) {
  event.Enable(AllowClearAll());
  std::string text = LoadString(IDS_CLEAR_ALL);
  // A context menu shows no shortcut texts.
  if (!IsPopupMenu(dynamic_cast<wxMenu*>(event.GetEventObject()))) {
    text += '\t';
    text += LoadString(IDS_CLEAR_ALL_KEY);
  }
  event.SetText(wxString::FromUTF8(text));
}

void CQVWndEdit::OnUpdateUpperCase(wxUpdateUIEvent& event) {
  const bool on = HasSelection() && !IsReadOnly();
  event.Enable(on);
  // The case commands may sit in a submenu of their own: the item that opens
  // it follows the first of them.
  auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject());
  if (wxMenu* parent = menu ? menu->GetParent() : nullptr)
    for (wxMenuItem* item : parent->GetMenuItems())
      if (item->GetSubMenu() == menu) item->Enable(on);
}

void CQVWndEdit::OnUpdateIndicator(wxUpdateUIEvent& event) {
  if (!HasFocus() || !IsShownOnScreen()) {
    event.Skip();
    return;
  }
  const int pos = CallScintillaInt(SCI_GETCURRENTPOS);
  const bool line = event.GetId() == ID_INDICATOR_LINE;
  const int value = line ? CallScintillaInt(SCI_LINEFROMPOSITION, pos) : CallScintillaInt(SCI_GETCOLUMN, pos);
  event.Enable(true);
  event.SetText(wxString::FromUTF8(QVFormatMessage(LoadString(line ? IDS_INDICATOR_LINE : IDS_INDICATOR_COL),
                                                   {value + 1})));
}

// ---- the find tool ------------------------------------------------------------

void CQVWndEdit::OnFind(int view) {
  const int s = CallScintillaInt(SCI_GETSELECTIONSTART), e = CallScintillaInt(SCI_GETSELECTIONEND);
  const LOOKIN* chosen = nullptr;
  if (s >= 0 && e > s) {
    const bool lines = CallScintilla(SCI_LINEFROMPOSITION, s) != CallScintilla(SCI_LINEFROMPOSITION, e);
    if (lines || CallScintilla(SCI_SELECTIONISRECTANGLE) != 0) {
      chosen = &LOOKIN::Sel;
    } else if (e - s <= FIND_PENDING_MAX) {
      std::string text;
      m_find.SetPendingText(GetText(text, s, e));
      chosen = &LOOKIN::Doc;
    }
  }
  if (chosen) m_find.SetLookIn(*chosen);
  m_find.AttachTarget(this);
  if (Opener()) Opener()(this, view, chosen);
}

void CQVWndEdit::OnEditFindNext() {
  AttachFind();
  // F3 searches down and Shift+F3 up, whatever the dialog's option says.
  const bool up = m_find.IsSearchUp();
  // A key's own Shift counts: the keyboard may have moved on since.
  m_find.SetSearchUp(m_nKeyShift >= 0 ? m_nKeyShift == 1 : IsShiftPressed());
  m_find.Find(wxWindow::FindFocus(), 0);
  m_find.SetSearchUp(up);
}

// ---- comment and uncomment ------------------------------------------------------

void CQVWndEdit::OnUpdateCommentSelection(wxUpdateUIEvent& event) {
  const LEXER& lexer = GetLexer();
  event.Enable(!IsReadOnly() && lexer.IsCommentSupported() &&
               (HasSelection() || (HasText() && HasCurrentPos() && lexer.IsLineCommentSupported())));
}

int CQVWndEdit::CommentSelection(bool comment) {
  const LEXER& lexer = GetLexer();
  const bool hasLine = lexer.IsLineCommentSupported();
  const bool hasBlock = lexer.IsMultiLineCommentSupported();
  if (!hasLine && !hasBlock) return 0;
  const std::string lineToken = hasLine ? lexer.GetLineCommentToken() : "";
  const std::string blockStart = hasBlock ? lexer.GetMultiLineCommentStart() : "";
  const std::string blockEnd = hasBlock ? lexer.GetMultiLineCommentEnd() : "";
  const int s = CallScintillaInt(SCI_GETSELECTIONSTART), e = CallScintillaInt(SCI_GETSELECTIONEND);
  const int c = CallScintillaInt(SCI_GETCURRENTPOS);
  const bool hasSel = !(s < 0 || e < 0 || s == e);
  int rs, re;
  if (hasSel) {
    rs = s;
    re = e;
  } else {
    if (IsEmpty() || c < 0 || !hasLine) return 0;
    rs = c;
    re = CallScintillaInt(SCI_GETLINEENDPOSITION, CallScintilla(SCI_LINEFROMPOSITION, c));
  }
  const int first = CallScintillaInt(SCI_LINEFROMPOSITION, rs), last = CallScintillaInt(SCI_LINEFROMPOSITION, re);
  const int colStart = CallScintillaInt(SCI_GETCOLUMN, rs), colEnd = CallScintillaInt(SCI_GETCOLUMN, re);
  const int lastEndCol = CallScintillaInt(SCI_GETCOLUMN, CallScintilla(SCI_GETLINEENDPOSITION, last));
  const bool wholeLines = !hasSel || (colStart == 0 && (colEnd == 0 || colEnd == lastEndCol));
  const int firstVisible = GetFirstVisibleLine();
  auto insert = [this](int pos, const std::string& text) {
    CallScintilla(SCI_INSERTTEXT, pos, intptr_t(text.c_str()));
  };

  CallScintilla(SCI_BEGINUNDOACTION);
  int newStart = s, delta = 0, result = 0;
  if (comment) {
    result = 1;
    if (!hasLine || !wholeLines) {
      insert(rs, blockStart);
      insert(re + int(blockStart.size()), blockEnd);
      newStart = s + int(blockStart.size());
    } else if (first == last) {
      // Without a selection the rest of the line from the caret on.
      if (rs != re && GetLineLength(first) != 0) {
        insert(rs, lineToken);
        delta += int(lineToken.size());
      }
    } else {
      for (int line = first; line <= last; ++line) {
        if (line == last && hasSel && colEnd == 0) break;
        if (GetLineLength(line) == 0) continue;
        insert(CallScintillaInt(SCI_FINDCOLUMN, line, 0), lineToken);
        delta += int(lineToken.size());
      }
    }
  } else {
    bool done = false;
    if (hasBlock) {
      const int length = GetLength();
      const int bs = int(blockStart.size()), be = int(blockEnd.size());
      int from, to;
      if (hasSel) {
        from = std::max(0, s - bs);
        to = std::min(length, s + bs);
      } else {
        from = CallScintillaInt(SCI_POSITIONFROMLINE, CallScintilla(SCI_LINEFROMPOSITION, c));
        to = std::min(length, from + bs);
      }
      auto search = [this](int a, int b, const std::string& token, int& end) {
        CallScintilla(SCI_SETTARGETSTART, a);
        CallScintilla(SCI_SETTARGETEND, b);
        CallScintilla(SCI_SETSEARCHFLAGS, SCFIND_MATCHCASE);
        const int r = CallScintillaInt(SCI_SEARCHINTARGET, token.size(), intptr_t(token.c_str()));
        end = r < 0 ? -1 : CallScintillaInt(SCI_GETTARGETEND);
        return r;
      };
      int fe = -1;
      const int fs = search(from, to, blockStart, fe);
      if (fs >= 0) {
        int endFrom, endTo;
        if (hasSel) {
          endFrom = std::min(length, e + be);
          endTo = std::max(0, e - be);
        } else {
          endFrom = CallScintillaInt(SCI_GETLINEENDPOSITION, CallScintilla(SCI_LINEFROMPOSITION, c));
          endTo = std::max(0, endFrom - be);
        }
        // The end token must follow the start token.
        endTo = std::max(endTo, fe);
        int ee = -1;
        const int es = endFrom >= endTo ? search(endFrom, endTo, blockEnd, ee) : -1;
        if (es >= 0) {
          // The end first, so that the start's position still holds.
          CallScintilla(SCI_SETTARGETSTART, es);
          CallScintilla(SCI_SETTARGETEND, ee);
          CallScintilla(SCI_REPLACETARGET, 0, intptr_t(""));
          CallScintilla(SCI_SETTARGETSTART, fs);
          CallScintilla(SCI_SETTARGETEND, fe);
          CallScintilla(SCI_REPLACETARGET, 0, intptr_t(""));
          result = 1;
          newStart = std::min(fs, s);
          delta = (s < fe ? s - fe : 0) + (es < e ? es - e : 0);
          done = true;
        }
      }
      if (!done) newStart = -1;
    }
    if (!done && hasLine && wholeLines) {
      // Each line's first token goes, and only where it stands as a token
      // of its own.
      CQVFind find;
      find.AttachTarget(this);
      find.SetFindText(lineToken);
      find.SetReplaceText("");
      find.SetLookIn(hasSel ? LOOKIN::Sel : LOOKIN::Line);
      find.SetMatchCase(true);
      find.SetMatchWholeWord(true);
      find.SetSearchUp(false);
      find.SetSearchHidden(true);
      find.SetRegExp(false);
      find.SetQuiet(true);
      find.SetReplaceLimit(CQVFind::ONE_PER_LINE);
      const uint32_t n = find.ReplaceAll(nullptr);
      result = (n != 0 && n != CQVFind::REPLACE_FAILED) ? 1 : 0;
      newStart = -1;
    }
  }
  CallScintilla(SCI_ENDUNDOACTION);
  if (hasSel && newStart >= 0) SetSel(newStart, newStart + (e - s) + delta);
  RestoreFirstVisibleLine(firstVisible);
  return result;
}
