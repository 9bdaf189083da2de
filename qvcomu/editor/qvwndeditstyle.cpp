// The editor window's lexers, keyword list, visual styles and folding margin.
#include <sql.h>
#include <sqlext.h>

#include <wx/fontenum.h>
#include <wx/settings.h>

#include <algorithm>
#include <cctype>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"

using namespace qvsci;

namespace {

QVEditColor SysColour(wxSystemColour index) { return QVColorRef(wxSystemSettings::GetColour(index)); }

// Style, colour, bold.
using StyleTable = std::vector<std::pair<int, std::pair<QVEditColor, bool>>>;

StyleTable SqlStyles() {
  const QVEditColor text = SysColour(wxSYS_COLOUR_WINDOWTEXT);
  return {{0, {text, false}},         // default
          {1, {0x008000, false}},     // block comment
          {2, {0x008000, false}},     // line comment
          {3, {0x808080, false}},     // documentation comment
          {4, {0xFF0080, false}},     // number
          {5, {0xFF0000, true}},      // keyword
          {6, {0x004080, false}},     // double-quoted string
          {7, {0x004080, false}},     // single-quoted string
          {11, {0x000000, false}}};   // identifier
}

StyleTable XmlStyles() {
  return {{0, {0x000000, true}},      // text outside markup
          {1, {0x1515A3, false}},     // tag
          {3, {0x0000FF, false}},     // attribute name
          {5, {0xFF0080, true}},      // number
          {6, {0xFF0000, false}},     // double-quoted value
          {7, {0xFF0000, false}},     // single-quoted value
          {8, {0xFF0000, false}},     // other text inside a tag
          {9, {0x008000, false}},     // comment
          {10, {0xFF0000, false}},    // entity
          {11, {0x1515A3, false}},    // tag end
          {19, {0xFF0000, false}}};   // unquoted value
}

}  // namespace

void CQVWndEdit::SetLexer(const LEXER& lexer) {
  CallScintilla(SCI_SETLEXER, uintptr_t(lexer.GetScintillaLexer()));
  // The new lexer styles the text again from its start: plain text keeps no
  // colours of the lexer before it.
  CallScintilla(SCI_CLEARDOCUMENTSTYLE);
  SetKeyWords("");
  if (lexer == LEXER::SQL) {
    SetKeyWords(GetSQLKeyWords().c_str());
    SetStyleSQL(SysColour(wxSYS_COLOUR_WINDOW));
  } else if (lexer == LEXER::XML) {
    SetStyleXML();
  } else {
    SetStyleText(SysColour(wxSYS_COLOUR_WINDOW));
  }
}

const LEXER& CQVWndEdit::GetLexer() const { return LEXER::GetFromScintillaLexer(CallScintillaInt(SCI_GETLEXER)); }

void CQVWndEdit::SetKeyWords(const char* list) { CallScintilla(SCI_SETKEYWORDS, 0, intptr_t(list ? list : "")); }

std::string CQVWndEdit::GetSQLKeyWords() {
  std::string words = SQL_ODBC_KEYWORDS;
  // The SQL lexer looks keywords up in lower case, separated by white space.
  std::replace(words.begin(), words.end(), ',', '\t');
  std::transform(words.begin(), words.end(), words.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // The ODBC headers run ROWS and SCHEMA together as one entry; it stays as
  // the headers have it.
  return words;
}

const char* CQVWndEdit::GetFixedFace() {
  // The face the editor was designed with where it exists, else the
  // system's fixed-pitch font.
  static const bool hasConsolas = wxFontEnumerator::IsValidFacename("Consolas");
  return hasConsolas ? "Consolas" : "Monospace";
}

void CQVWndEdit::SetFontName(int style, const char* face) { CallScintilla(SCI_STYLESETFONT, style, intptr_t(face)); }

void CQVWndEdit::SetWindowBackGroundColor(const QVEditColor& color) {
  CallScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, color);
}

void CQVWndEdit::SetStyleDefault(const char* face, QVEditColor fore, QVEditColor back) {
  SetFontName(STYLE_DEFAULT, face);
  CallScintilla(SCI_STYLESETSIZE, STYLE_DEFAULT, 9);
  CallScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, fore);
  CallScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, back);
  CallScintilla(SCI_STYLECLEARALL);
  // A matched brace stays green whatever the style.
  CallScintilla(SCI_STYLESETBACK, STYLE_BRACELIGHT, 0x00FF00);
}

void CQVWndEdit::SetStyleColours(const std::vector<std::pair<int, std::pair<QVEditColor, bool>>>& styles) {
  for (const auto& [style, look] : styles) {
    CallScintilla(SCI_STYLESETFORE, style, look.first);
    CallScintilla(SCI_STYLESETBOLD, style, look.second ? 1 : 0);
  }
}

void CQVWndEdit::SetFoldingMargin(QVEditColor background) {
  CallScintilla(SCI_SETPROPERTY, intptr_t("fold"), intptr_t("1"));
  CallScintilla(SCI_SETPROPERTY, intptr_t("fold.sql"), intptr_t("1"));
  CallScintilla(SCI_SETPROPERTY, intptr_t("fold.html"), intptr_t("1"));
  CallScintilla(SCI_SETPROPERTY, intptr_t("fold.compact"), intptr_t("0"));
  CallScintilla(SCI_SETMARGINTYPEN, 2, SC_MARGIN_SYMBOL);
  CallScintilla(SCI_SETMARGINMASKN, 2, intptr_t(SC_MASK_FOLDERS));
  CallScintilla(SCI_SETMARGINWIDTHN, 2, FromDIP(9));
  CallScintilla(SCI_SETMARGINLEFT, 0, FromDIP(2));
  CallScintilla(SCI_SETMARGINRIGHT, 0, FromDIP(2));
  CallScintilla(SCI_SETMARGINSENSITIVEN, 2, 1);
  const std::pair<int, int> markers[] = {
      {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS},          {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},
      {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE},              {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
      {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED},   {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
      {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER}};
  const QVEditColor fore = SysColour(wxSYS_COLOUR_WINDOW), back = SysColour(wxSYS_COLOUR_GRAYTEXT);
  for (const auto& [marker, symbol] : markers) {
    CallScintilla(SCI_MARKERDEFINE, marker, symbol);
    CallScintilla(SCI_MARKERSETFORE, marker, fore);
    CallScintilla(SCI_MARKERSETBACK, marker, back);
  }
  CallScintilla(SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
  CallScintilla(SCI_SETFOLDMARGINCOLOUR, 1, background);
}

void CQVWndEdit::SetStyleSQL(QVEditColor background) {
  const std::string face = CQVFontPool::Get().GeDefaultLogFont(this).lfFaceName;
  SetStyleDefault(face.empty() ? GetFixedFace() : face.c_str(), SysColour(wxSYS_COLOUR_WINDOWTEXT), background);
  CallScintilla(SCI_SETMARGINWIDTHN, 1, 0);
  SetFoldingMargin(SysColour(wxSYS_COLOUR_WINDOW));
  CallScintilla(SCI_SETTABWIDTH, 4);
  SetStyleColours(SqlStyles());
}

void CQVWndEdit::SetStyleXML() {
  SetStyleDefault(GetFixedFace(), SysColour(wxSYS_COLOUR_WINDOWTEXT), SysColour(wxSYS_COLOUR_WINDOW));
  CallScintilla(SCI_SETMARGINWIDTHN, 1, 0);
  SetFoldingMargin(SysColour(wxSYS_COLOUR_WINDOW));
  SetStyleColours(XmlStyles());
}

void CQVWndEdit::SetStyleText(QVEditColor background) {
  const QVEditColor text = SysColour(wxSYS_COLOUR_WINDOWTEXT);
  SetStyleDefault(GetFixedFace(), text, background);
  CallScintilla(SCI_SETMARGINWIDTHN, 1, 0);
  CallScintilla(SCI_SETMARGINWIDTHN, 2, 0);
  CallScintilla(SCI_SETMARGINLEFT, 0, FromDIP(10));
  CallScintilla(SCI_SETMARGINRIGHT, 0, 0);
  CallScintilla(SCI_SETTABWIDTH, 4);
  SetStyleColours({{0, {text, false}}});
}

void CQVWndEdit::SetStyleMsg() {
  SetLexer(LEXER::None);
  const QVEditColor text = SysColour(wxSYS_COLOUR_WINDOWTEXT);
  SetStyleDefault(GetFixedFace(), text, SysColour(wxSYS_COLOUR_WINDOW));
  CallScintilla(SCI_SETMARGINLEFT, 0, FromDIP(4));
  CallScintilla(SCI_SETMARGINRIGHT, 0, FromDIP(4));
  CallScintilla(SCI_SETMARGINWIDTHN, 1, 0);
  CallScintilla(SCI_SETMARGINTYPEN, 2, SC_MARGIN_SYMBOL);
  CallScintilla(SCI_SETMARGINMASKN, 2, intptr_t(0xFFFFFFFFu));
  CallScintilla(SCI_SETMARGINWIDTHN, 2, FromDIP(16));
  CallScintilla(SCI_SETTABWIDTH, 4);
  SetStyleColours({{0, {text, false}}});
  SetUndoCollection(false);
  EmptyUndoBuffer();
  CallScintilla(SCI_STARTSTYLING, 0, 0xFF);
}

void CQVWndEdit::OnMarginClick(wxStyledTextEvent& event) {
  event.Skip();
  if (event.GetMargin() != 2) return;
  CallScintilla(SCI_TOGGLEFOLD, CallScintilla(SCI_LINEFROMPOSITION, event.GetPosition()));
}
