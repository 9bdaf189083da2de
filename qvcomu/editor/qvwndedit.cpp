// The editor window: creation, the view switches, the line-number margin, and
// the find engine's target following the focus.
#include "qvcomu/editor/qvwndedit.h"

#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/helpers/qvsysmetric.h"

using namespace qvsci;

CQVFind CQVWndEdit::m_find;

CQVWndEdit::CQVWndEdit() : m_nMenuID(qvedit::IDR_EDITOR_MENU) {
  qvedit::RegisterResources();
  BindHandlers();
  BindCommands();
}

CQVWndEdit::~CQVWndEdit() { m_find.DetachTarget(this); }

bool CQVWndEdit::LoadScintillaDll() { return true; }

bool CQVWndEdit::Create(const char* windowName, long style, const wxRect& rect, wxWindow* parent, wxWindowID id) {
  // Made at once at a size its scroll bars fit in: GTK lays out the bars of
  // a window as it shows, also of one its owner has not placed yet.
  m_szLeast = QVScrollBarsLeastSize(parent);
  const wxSize size(std::max(rect.width, m_szLeast.x), std::max(rect.height, m_szLeast.y));
  if (!wxStyledTextCtrl::Create(parent, id, rect.GetPosition(), size, style,
                                wxString::FromUTF8(windowName ? windowName : "")))
    return false;
  OnCreate();
  return true;
}

void CQVWndEdit::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  // Less room than the scroll bars need is never taken: GTK could not lay
  // them out once the text needs them. An editor given less reaches beyond
  // the room it was given.
  if (width != wxDefaultCoord) width = std::max(width, m_szLeast.x);
  if (height != wxDefaultCoord) height = std::max(height, m_szLeast.y);
  wxStyledTextCtrl::DoSetSize(x, y, width, height, sizeFlags);
}

void CQVWndEdit::OnCreate() {
  m_pDirect = reinterpret_cast<intptr_t>(GetDirectPointer());
  m_pfnDirect = reinterpret_cast<SciFnDirect>(GetDirectFunction());
  if (m_accel.m_nID != uint32_t(-1)) {
    m_accel.m_table = QVLoadAccel(m_accel.m_nID);
    if (m_accel.m_table) {
      m_accelStack.push_back(m_accel);
    } else {
      QVReportAccelFailure(m_accel.m_nID, "OnCreate");
    }
  }
  // The component's own context menu never shows; the editor's does.
  UsePopUp(wxSTC_POPUP_NEVER);
  CallScintilla(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
  SetUndoCollection(true);
  CallScintilla(SCI_CLEARDOCUMENTSTYLE);
  CallScintilla(SCI_SETTABWIDTH, 4);
  CallScintilla(SCI_SETINDENT, 4);
  CallScintilla(SCI_STYLESETBACK, STYLE_BRACELIGHT, 0x00FF00);
  SetLexer(LEXER::None);
  CallScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
  CallScintilla(SCI_SETSELECTIONMODE, SC_SEL_STREAM);
  CallScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
  CallScintilla(SCI_SETADDITIONALSELECTIONTYPING, 1);
  CallScintilla(SCI_SETMULTIPLESELECTION, 0);
  CallScintilla(SCI_SETMULTIPASTE, 1);
  // A jump far into a large script shows it at once: the lexer colours the
  // text before it a slice at a time while the window is idle, instead of
  // all of it before the first paint.
  CallScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
}

bool CQVWndEdit::IsCQVWndEdit(const wxWindow* wnd) {
  return wnd && dynamic_cast<const wxStyledTextCtrl*>(wnd) != nullptr;
}

intptr_t CQVWndEdit::CallScintilla(unsigned message, uintptr_t wParam, intptr_t lParam) const {
  if (m_pfnDirect) return m_pfnDirect(m_pDirect, message, wParam, lParam);
  // Before the window exists there is no component to ask.
  return GetHandle() ? SendMsg(int(message), wParam, lParam) : 0;
}

void CQVWndEdit::UpdateDisplay() {
  Refresh(true);
  Update();
}

void CQVWndEdit::BindHandlers() {
  Bind(wxEVT_KEY_DOWN, &CQVWndEdit::PreTranslateKey, this);
  Bind(wxEVT_CONTEXT_MENU, &CQVWndEdit::OnContextMenuEvent, this);
  Bind(wxEVT_RIGHT_DOWN, &CQVWndEdit::OnRightButtonDown, this);
  Bind(wxEVT_SET_FOCUS, &CQVWndEdit::OnSetFocus, this);
  Bind(wxEVT_SHOW, &CQVWndEdit::OnShowWindow, this);
  Bind(wxEVT_STC_CHANGE, &CQVWndEdit::OnChange, this);
  Bind(wxEVT_STC_MARGINCLICK, &CQVWndEdit::OnMarginClick, this);
}

// ---- the find engine follows the focus --------------------------------------

void CQVWndEdit::AttachFind() { m_find.AttachTarget(this); }

void CQVWndEdit::OnSetFocus(wxFocusEvent& event) {
  event.Skip();
  AttachFind();
}

void CQVWndEdit::OnShowWindow(wxShowEvent& event) {
  event.Skip();
  if (!event.IsShown()) m_find.DetachTarget(this);
}

// ---- view switches ----------------------------------------------------------

void CQVWndEdit::SetLineWrap(bool on) { CallScintilla(SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE); }
bool CQVWndEdit::IsLineWrap() const { return CallScintilla(SCI_GETWRAPMODE) != 0; }
void CQVWndEdit::SetViewWhiteSpace(bool on) { CallScintilla(SCI_SETVIEWWS, on ? 1 : 0); }
bool CQVWndEdit::GetViewWhiteSpace() const { return CallScintilla(SCI_GETVIEWWS) != 0; }
void CQVWndEdit::SetViewLineEnds(bool on) { CallScintilla(SCI_SETVIEWEOL, on ? 1 : 0); }
bool CQVWndEdit::GetViewLineEnds() const { return CallScintilla(SCI_GETVIEWEOL) != 0; }

void CQVWndEdit::SetReadOnly(bool on) {
  CallScintilla(SCI_SETREADONLY, on ? 1 : 0);
  SetUndoCollection(!on);
}

bool CQVWndEdit::IsReadOnly() const { return CallScintilla(SCI_GETREADONLY) != 0; }
void CQVWndEdit::SetUndoCollection(bool on) { CallScintilla(SCI_SETUNDOCOLLECTION, on ? 1 : 0); }

void CQVWndEdit::SetHScrollBar(bool on) {
  if (GetHandle()) CallScintilla(SCI_SETHSCROLLBAR, on ? 1 : 0);
}
bool CQVWndEdit::IsHScrollBar() const { return CallScintilla(SCI_GETHSCROLLBAR) != 0; }
void CQVWndEdit::SetVScrollBar(bool on) {
  if (GetHandle()) CallScintilla(SCI_SETVSCROLLBAR, on ? 1 : 0);
}
bool CQVWndEdit::IsVScrollBar() const { return CallScintilla(SCI_GETVSCROLLBAR) != 0; }

// ---- the line-number margin -------------------------------------------------

void CQVWndEdit::SetLineNumbers(bool on) {
  if (!on) {
    m_nLineNumDigits = -1;
    CallScintilla(SCI_SETMARGINWIDTHN, 0, 0);
    return;
  }
  int lines = GetLineCount();
  if (lines < 1) lines = 1;
  // Counted, not taken from log10, which may fall just short at a power of ten.
  unsigned digits = 1;
  for (int n = lines; n >= 10; n /= 10) ++digits;
  if (digits < m_nLineNumMinDigits) digits = m_nLineNumMinDigits;
  if (m_bLineNumSticky) {
    if (digits < m_nLineNumStickyMax) digits = m_nLineNumStickyMax;
    else m_nLineNumStickyMax = digits;
  }
  if (int(digits) == m_nLineNumDigits) return;
  m_nLineNumDigits = int(digits);
  const std::string sample = std::string(digits, '9') + "_";
  const int width = CallScintillaInt(SCI_TEXTWIDTH, STYLE_LINENUMBER, intptr_t(sample.c_str()));
  if (width != CallScintillaInt(SCI_GETMARGINWIDTHN, 0)) CallScintilla(SCI_SETMARGINWIDTHN, 0, width);
}

bool CQVWndEdit::IsLineNumbers() const { return CallScintilla(SCI_GETMARGINWIDTHN, 0) > 0; }

void CQVWndEdit::SetLineNumbersMinDigits(unsigned digits) {
  m_nLineNumMinDigits = digits;
  m_nLineNumStickyMax = digits;
  RefitLineNumbers();
}

void CQVWndEdit::SetLineNumStickyMinDigits(bool sticky) {
  if (sticky == m_bLineNumSticky) return;
  m_nLineNumStickyMax = m_nLineNumMinDigits;
  m_bLineNumSticky = sticky;
}

void CQVWndEdit::RefitLineNumbers() {
  if (m_nLineNumDigits >= 0) SetLineNumbers(true);
}

void CQVWndEdit::OnChange(wxStyledTextEvent& event) {
  event.Skip();
  RefitLineNumbers();
}
