// The text editor window of the system: SQL and script editors, previews of
// generated SQL, the message pane and XML views. It is the editor component
// (Scintilla, as the toolkit's styled text control) set up for this program:
// UTF-8 text, lexers for SQL and XML with their styles and folding, a
// line-number margin that widens with the digits, accelerator tables of its
// own that come before the component's keys, a context menu, the edit
// commands, comment and uncomment, loading and saving files, and the shared
// find-and-replace engine that works on the editor that has the focus.
//
// Every position and length it takes or returns is a byte offset into the
// UTF-8 text; lines and positions are 32-bit, -1 meaning none.
#pragma once

#include <wx/stc/stc.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvsqlsyntax.h"
#include "qvcomu/editor/qvfind.h"
#include "qvcomu/helpers/qvaccel.h"

class ENDL;
class wxMenu;

// Colours as the platform numbers them: 0x00BBGGRR.
using QVEditColor = uint32_t;

class CQVWndEdit : public wxStyledTextCtrl {
 public:
  // ClearAll flag: the clearing opens an undo group that the owner's next
  // load closes (see ClearAll).
  static constexpr uint32_t CLEAR_BEGIN_UNDO = 0x2;
  // OpenFile flag: keep the modified state (no save point after loading).
  static constexpr uint32_t OPEN_KEEP_MODIFIED = 0x1;
  // OpenFile flag: offer "SQL Files (*.sql)" first in the file dialog.
  static constexpr uint32_t OPEN_SQL_FILTER = 0x10;
  // SaveText flag: leave hidden lines out of the file.
  static constexpr uint32_t SAVE_VISIBLE_ONLY = 0x1;
  // Append flag: count the progress in the application's counters.
  static constexpr uint32_t APPEND_PROGRESS = 0x1;
  // Appending more than this to a wrapping editor switches wrap off meanwhile.
  static constexpr int APPEND_WRAP_LIMIT = 4000;
  static constexpr int APPEND_CHUNK = 65536;
  // Files are read, and UTF-16 text is converted, this many bytes at a time.
  static constexpr size_t FILE_CHUNK = size_t(1) << 20;

  // One line's markers: bit n set = marker n on the line.
  struct tagLineMarker {
    int m_nLine;
    int m_nMarkers;
  };

  // An accelerator table in force: the table's number, the table, the
  // window its commands go to (null: the editor) and whether it lasts for one
  // key only.
  struct tagAccel {
    uint32_t m_nID = uint32_t(-1);
    QVAccelHandle m_table;
    wxWindow* m_pTarget = nullptr;
    bool m_bOneShot = false;
  };

  // The one find engine of the process; it works on one editor at a time.
  static CQVFind m_find;

  CQVWndEdit();
  ~CQVWndEdit() override;
  CQVWndEdit(const CQVWndEdit&) = delete;
  CQVWndEdit& operator=(const CQVWndEdit&) = delete;

  // ---- the component and the window ----
  // The component is part of the toolkit's library, so there is nothing to
  // load at start-up; true.
  static bool LoadScintillaDll();
  // Creates the window and brings it to its first state: plain text, UTF-8,
  // undo on, no line numbers, no wrap, the accelerator table of
  // SetAccelerator loaded. False when the window could not be created.
  bool Create(const char* windowName, long style, const wxRect& rect, wxWindow* parent, wxWindowID id);
  // Whether the window is an editor of the component's kind.
  static bool IsCQVWndEdit(const wxWindow* wnd);
  // Any request of the component, through its direct function.
  intptr_t CallScintilla(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
  int CallScintillaInt(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const {
    return int(CallScintilla(message, wParam, lParam));
  }
  // Repaints the whole window at once.
  virtual void UpdateDisplay();

  // ---- accelerators and the context menu ----
  // The accelerator table loaded when the window is created, and the window
  // its commands go to (null: the editor). Call before Create.
  void SetAccelerator(uint32_t id, wxWindow* target);
  // A table for the next key only (the second key of a two-key command);
  // loading the table that is on top already pushes nothing.
  void LoadCommandAccelTable(uint32_t id, wxWindow* target);
  const std::deque<tagAccel>& GetAccelStack() const { return m_accelStack; }
  const tagAccel& GetCurrentAccel() const { return m_accel; }
  // The context menu's resource number; 0 shows none.
  void SetMenuID(uint32_t id) { m_nMenuID = id; }
  virtual uint32_t GetMenuID() const { return m_nMenuID; }
  // The context menu, ready to be shown at the screen point: loaded,
  // adjusted by OnPrePopupMenu and marked as a context menu; null when the
  // editor has none.
  std::unique_ptr<wxMenu> PrepareContextMenu(const wxPoint& point);
  // Shows the context menu at the screen point; 0, or -1 when there is none.
  int PopupContextMenu(const wxPoint& point);
  // Where the context menu opens for a screen point; (-1, -1) (the menu key)
  // means the mouse when it is over the editor, else the caret when it is in
  // view, else the editor's centre.
  wxPoint GetContextMenuPoint(const wxPoint& point) const;
  // Before the menu opens; the default lets the parent adjust it.
  virtual void OnPrePopupMenu(wxMenu* menu, const wxPoint& point);

  // ---- lexers and styles ----
  void SetLexer(const LEXER& lexer);
  const LEXER& GetLexer() const;
  void SetKeyWords(const char* list);
  // The keyword list the SQL lexer colours: the ODBC reserved words, lower
  // case, separated by tabs.
  static std::string GetSQLKeyWords();
  void SetStyleSQL(QVEditColor background);
  void SetStyleXML();
  void SetStyleText(QVEditColor background);
  void SetStyleMsg();
  void SetFontName(int style, const char* face);
  void SetWindowBackGroundColor(const QVEditColor& color);
  // The fixed-pitch face of the text styles.
  static const char* GetFixedFace();

  // ---- view switches ----
  void SetLineWrap(bool on);
  bool IsLineWrap() const;
  void SetViewWhiteSpace(bool on);
  bool GetViewWhiteSpace() const;
  void SetViewLineEnds(bool on);
  bool GetViewLineEnds() const;
  // A read-only editor keeps no undo history.
  void SetReadOnly(bool on);
  bool IsReadOnly() const;
  void SetUndoCollection(bool on);
  void SetHScrollBar(bool on);
  bool IsHScrollBar() const;
  void SetVScrollBar(bool on);
  bool IsVScrollBar() const;

  // ---- the line-number margin ----
  void SetLineNumbers(bool on);
  bool IsLineNumbers() const;
  void SetLineNumbersMinDigits(unsigned digits);
  // Sticky: the margin widens but never narrows again.
  void SetLineNumStickyMinDigits(bool sticky);
  bool IsLineNumStickyMinDigits() const { return m_bLineNumSticky; }
  // The digits the margin is sized for; -1 when it is off.
  int GetLineNumberDigits() const { return m_nLineNumDigits; }

  // ---- loading and setting text ----
  // length -1: a terminated text. A read-only editor keeps its text.
  void SetTextA(const char* text, size_t length = size_t(-1));
  void SetText(const char* text, size_t length = size_t(-1)) { SetTextA(text, length); }
  // UTF-16 text (count -1: terminated); false, with the document unchanged,
  // when it is not valid UTF-16.
  bool SetTextW(const char16_t* text, size_t count = size_t(-1));
  // A new document, even into a read-only editor: not modified, no undo.
  void SetNewDocumentTextA(const char* text, size_t length = size_t(-1));
  bool SetNewDocumentTextW(const char16_t* text, size_t count = size_t(-1));
  void SetNewDocumentText(const char* text, size_t length = size_t(-1)) { SetNewDocumentTextA(text, length); }
  // Cells: a character byte, then its style byte.
  void SetStyledText(const char* cells, size_t bytes);
  // Adds to the end without moving the caret or scrolling.
  void Append(const char* text, int length = -1, uint32_t flags = 0);
  void Append(const ENDL& endl);
  void Allocate(size_t bytes);
  // Empties the document even when read-only: not modified, no undo.
  void ClearText();
  // Empties the document (a read-only editor keeps it). With
  // CLEAR_BEGIN_UNDO the clearing opens an undo group for what the owner
  // loads next; the group is closed when the text is loaded or the history
  // emptied, or at the latest on the next idle pass, so it never stays open.
  virtual void ClearAll(uint32_t flags);
  virtual void OnEditClearAll() { ClearAll(0); }
  virtual bool AllowClearAll() const { return HasText() && !IsReadOnly(); }
  void ReplaceSel(const char* text);

  // ---- reading text ----
  int GetLength() const;
  bool HasText() const { return GetLength() != 0; }
  bool IsEmpty() const { return GetLength() == 0; }
  // Copies as much of the text as fits, terminated; returns the buffer.
  char* GetText(char* buffer, size_t size) const;
  // The text of [start, end) (end -1: the document's end); empty when the
  // range does not lie within the document in order.
  std::string& GetText(std::string& out, int start = 0, int end = -1) const;
  std::string& GetSelectedText(std::string& out) const;
  // Cells from the document's start, as many as fit with the two
  // terminating zero bytes; returns the buffer.
  char* GetStyledText(char* buffer, size_t size) const;
  // The characters of styled cells: every second byte until a zero
  // character or count + 1 characters; dst holds count + 2 bytes.
  static char* GetTextFromStyledText(char* dst, const char* cells, size_t count);
  // The run of equal style around pos; both -1 at or past the end.
  void GetStyleRange(int pos, int& start, int& end) const;

  // ---- positions, lines and the view ----
  int GetLineCount() const;
  int GetLineFromPosition(int pos) const;
  int GetLineLength(int line) const;
  void GetCurrentPosition(int& pos, int& firstVisibleLine) const;
  int GetFirstVisibleLine() const;
  void RestoreFirstVisibleLine(int line);
  void RestorePosition(int pos, int lines);
  bool HasCurrentPos() const;
  bool HasSelection() const;
  void SetSel(int anchor, int caret);
  void SetCursorEnd();
  // Line 0 is never hidden.
  void HideLines(int first, int last);
  bool IsHiddenLine(int line) const;
  bool IsHiddenPos(int pos) const;

  // ---- undo and modification ----
  void EmptyUndoBuffer();
  void Redo();
  void SetSavePoint();
  bool IsModified() const;

  // Copies the whole document to the clipboard.
  void CopyAll();

  // ---- markers ----
  size_t GetLineMarkers(std::vector<tagLineMarker>& out) const;
  void RestoreLineMarkers(const std::vector<tagLineMarker>& markers);

  // ---- files ----
  // Asks for a file and loads it; 1 when one was loaded. The filters are
  // pairs of a description and a pattern.
  int OpenFile(uint32_t flags = 0);
  int OpenFile(const std::vector<std::pair<std::string, std::string>>& filters, uint32_t flags);
  // Loads a file in UTF-8 (with or without its mark) or UTF-16 with its mark;
  // 1 when the whole file was loaded, else 0.
  int OpenFile(const char* path, uint32_t flags);
  // Writes the document's UTF-8 bytes, no mark; 0 or -1. The file is written
  // beside the old one and then put in its place, so a failed save leaves
  // the old file as it was.
  int SaveText(const char* fileName, uint32_t flags = 0);

  // ---- commands ----
  // Comment (true) or uncomment (false) the selection or the caret's line;
  // 1 when something was done.
  int CommentSelection(bool comment);
  // Makes this editor the find engine's target.
  void AttachFind();
  // Opens the find tool in its Find (0) or Replace (1) view: the selection
  // chooses the look-in and the text to find, then the opener installed by
  // the find dialog shows the dialog.
  void OnFind(int view);
  // Find Next: downwards, upwards while Shift is down.
  void OnEditFindNext();
  // The find dialog's part of OnFind.
  using FindOpener = std::function<void(CQVWndEdit* editor, int view, const LOOKIN* chosen)>;
  static void SetFindOpener(FindOpener opener);
  // A one-line selection of at most this many bytes becomes the text to find.
  static constexpr int FIND_PENDING_MAX = 254;

  // Command states of Undo and Redo, for owners that handle the commands.
  void OnUpdateEditUndo(wxUpdateUIEvent& event);
  // Comment and uncomment: enabled in a writable editor whose lexer has
  // comments, over a selection, or over the caret's line when the lexer has
  // a line comment and there is text.
  void OnUpdateCommentSelection(wxUpdateUIEvent& event);
  void OnUpdateEditRedo(wxUpdateUIEvent& event);

 protected:
  // Keeps the size at least what the scroll bars need (QVScrollBarsLeastSize).
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
  // Key handling before the component sees the key.
  void PreTranslateKey(wxKeyEvent& event);
  void OnContextMenuEvent(wxContextMenuEvent& event);
  void OnRightButtonDown(wxMouseEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnShowWindow(wxShowEvent& event);
  void OnChange(wxStyledTextEvent& event);
  void OnMarginClick(wxStyledTextEvent& event);
  void OnIdleCloseUndo(wxIdleEvent& event);
  void OnUpdateClearAll(wxUpdateUIEvent& event);
  void OnUpdateUpperCase(wxUpdateUIEvent& event);
  // The caret's line and column for the status bar, while the editor has the focus.
  void OnUpdateIndicator(wxUpdateUIEvent& event);

 private:
  void BindHandlers();
  void BindCommands();
  // The creation steps after the component's own.
  void OnCreate();
  void SetStyleDefault(const char* face, QVEditColor fore, QVEditColor back);
  void SetFoldingMargin(QVEditColor background);
  void SetStyleColours(const std::vector<std::pair<int, std::pair<QVEditColor, bool>>>& styles);
  // Refits a shown line-number margin.
  void RefitLineNumbers();
  void SendCommand(wxWindow* target, uint32_t cmd);
  // A key's command, knowing whether Shift came with the key.
  void SendKeyCommand(wxWindow* target, uint32_t cmd, const wxKeyEvent& key);
  bool MoveFocusOn(bool backward);
  bool PressDefaultButton();
  // Closes the undo group ClearAll(CLEAR_BEGIN_UNDO) left open.
  void CloseClearUndo();
  // Replaces the document by the bytes (length -1: terminated).
  void LoadBytes(const char* text, size_t length);

  // While it is active the component reports no insertions or deletions:
  // for changes of the whole text, whose reports the toolkit would fill
  // with all of the text turned into wide characters (longer than the
  // change itself for a large script). End reports the change to the window
  // and its owners as one change event; an inactive one does nothing.
  class QuietTextChange {
   public:
    explicit QuietTextChange(CQVWndEdit& ed, bool active = true);
    ~QuietTextChange();
    QuietTextChange(const QuietTextChange&) = delete;
    QuietTextChange& operator=(const QuietTextChange&) = delete;
    void End();

   private:
    // Reports heard again; true when they include changes of the text.
    bool Restore();
    CQVWndEdit& m_ed;
    intptr_t m_nMask = 0;
    bool m_bActive;
  };

  uint32_t m_nMenuID;
  tagAccel m_accel;
  // The least size of the window (its scroll bars'); none before it is made.
  wxSize m_szLeast{0, 0};
  std::deque<tagAccel> m_accelStack;
  int m_nLineNumDigits = -1;
  unsigned m_nLineNumMinDigits = 1;
  unsigned m_nLineNumStickyMax = 1;
  bool m_bLineNumSticky = false;
  bool m_bClearUndoOpen = false;
  // While a key's command runs: 1 when Shift came with the key, else 0;
  // -1 when no key's command runs.
  int m_nKeyShift = -1;
  intptr_t m_pDirect = 0;
  using SciFnDirect = intptr_t (*)(intptr_t, unsigned, uintptr_t, intptr_t);
  SciFnDirect m_pfnDirect = nullptr;

  static FindOpener& Opener();
};
