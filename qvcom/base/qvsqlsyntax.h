// Vocabulary of the SQL text the system writes and reads: comment styles and
// comments, token kinds of the script tokenizer, statement separators, and the
// languages of the editor component.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "qvcom/base/qvcharset.h"
#include "qvcom/base/qvconst.h"
#include "qvcom/base/qvencoding.h"

// A pair of tokens around a comment. The constructor is private, so the styles are the static
// instances below; the tokens are string literals that are pointed to, not copied.
class COMMENTSTYLE : public CQVConst<COMMENTSTYLE> {
 public:
  static const COMMENTSTYLE Dash;
  static const COMMENTSTYLE MultiLine;
  static const COMMENTSTYLE& GetDefault() { return MultiLine; }

  const char* GetStart() const { return m_szPrefix; }
  const char* GetEnd() const { return m_szSuffix; }
  // False for Dash, whose end token is the empty string. The writers take this as the sign of a
  // line comment, which ends with its line.
  bool HasEnd() const { return m_szSuffix && *m_szSuffix; }
  const char* GetLabel(std::string& s) const;
  const char* GetPrefix(std::string& s) const;
  const char* GetSuffix(std::string& s) const;

 private:
  COMMENTSTYLE(const char* cd, const char* prefix, const char* suffix);
  const char* m_szPrefix;
  const char* m_szSuffix;
};

// One comment to write. The text is not owned.
struct SQLCOMMENT {
  // Keeps a reference to the style and the bare text pointer, so both must outlive this object;
  // best used as a temporary in a stream expression.
  SQLCOMMENT(const COMMENTSTYLE& style, const char* text, bool spaceSeparated)
      : m_style(style), m_szText(text), m_bSpaceSeparated(spaceSeparated) {}
  SQLCOMMENT(const SQLCOMMENT&) = default;
  SQLCOMMENT& operator=(const SQLCOMMENT&) { return *this; }

  const COMMENTSTYLE& GetStyle() const { return m_style; }
  const char* GetText() const { return m_szText; }
  bool IsSpaceSeparated() const { return m_bSpaceSeparated; }
  // The text as it can stand inside this comment: a line comment cannot take a
  // line break and a block comment cannot take its own closing token.
  std::string GetSafeText() const;

  const COMMENTSTYLE& m_style;
  const char* m_szText;
  // Asks for a blank after the start token and, if the style has an end token, one before it.
  bool m_bSpaceSeparated;
};

std::ostream& operator<<(std::ostream& os, const SQLCOMMENT& c);
u16ostream& operator<<(u16ostream& os, const SQLCOMMENT& c);

// A kind of token, told apart by its id. The kinds are the static instances below, and others hold
// references to them, as STMTSEP does.
class SQLTOKEN_TYPE {
 public:
  static const SQLTOKEN_TYPE NONE, DOT, DollarSign, LINECOMMENT, MULTILINECOMMENT, DQ_STRING, SQ_STRING, SEMI_COLON,
      SLASH_TERMINATOR, SYMBOL, LF, CR, WHITESPACE, OTHER;
  // Not copyable: a copy would carry the same id and compare equal while being a different object.
  SQLTOKEN_TYPE(const SQLTOKEN_TYPE&) = delete;
  SQLTOKEN_TYPE& operator=(const SQLTOKEN_TYPE&) = delete;

  uint32_t GetID() const { return m_nID; }
  bool IsCompare() const { return m_bCompare; }
  bool IsCaseSensitive() const { return m_bCaseSensitive; }
  bool IsComment() const { return m_nID == LINECOMMENT.m_nID || m_nID == MULTILINECOMMENT.m_nID; }
  bool operator==(const SQLTOKEN_TYPE& o) const { return m_nID == o.m_nID; }
  bool operator!=(const SQLTOKEN_TYPE& o) const { return m_nID != o.m_nID; }

 private:
  SQLTOKEN_TYPE(bool compare, bool caseSensitive);
  static uint32_t m_cID;
  // Taken from m_cID at construction, so it is unique within the process but depends on definition
  // order; do not store it.
  uint32_t m_nID;
  // False for NONE, comments, line ends and white space; true for the other kinds.
  bool m_bCompare;
  // True for the two quoted string kinds only, whose content differs by case.
  bool m_bCaseSensitive;
};

// The text that ends a statement in a script, in narrow and wide form, with the token kind that
// stands for it. Both forms must spell the same text, since they are passed separately to the
// constructor.
class STMTSEP : public CQVConst<STMTSEP> {
 public:
  static const STMTSEP SemiColon;
  static const STMTSEP GO;
  static const STMTSEP Slash;
  // Names the whole set of separators, not one of them; the static GetLabel returns it and hides
  // the label accessor of the base.
  static constexpr const char* m_szLabel = "Statement Separator";
  static const STMTSEP& GetDefault() { return SemiColon; }
  static const STMTSEP* GetPtrFromCD(const char* cd) { return FindCD(cd); }
  static const char* GetLabel() { return m_szLabel; }

  // Has to name the base explicitly, because plain GetLabel() here would give "Statement
  // Separator" instead of the text of this separator.
  const char* GetText() const { return CQVConst::GetLabel(); }
  const char* GetTextA() const { return m_szText; }
  const ushort* GetTextW() const { return m_wszText; }
  template <class T>
  const T* GetTextT() const {
    // The branch is chosen at compile time, so only the matching pointer has to convert to T: char
    // selects the narrow text, ushort the wide one.
    if constexpr (sizeof(T) == 1)
      return m_szText;
    else
      return m_wszText;
  }
  // True for GO and Slash, which are written on a line of their own start; SemiColon follows the
  // statement directly.
  bool IsAtStartOfLine() const { return m_bAtStartOfLine; }
  const SQLTOKEN_TYPE& GetSQLTokenType() const { return m_tokenType; }

 private:
  STMTSEP(const char* cd, const char* text, const ushort* wtext, bool atStart, const SQLTOKEN_TYPE& tt);
  const char* m_szText;
  const ushort* m_wszText;
  bool m_bAtStartOfLine;
  // A reference, so the token kind must be constructed before the separator is used.
  const SQLTOKEN_TYPE& m_tokenType;
};

std::ostream& operator<<(std::ostream& os, const STMTSEP& s);
u16ostream& operator<<(u16ostream& os, const STMTSEP& s);

// Describes a language of the editor: its lexer id, default file extension and comment tokens.
// Each instance registers its own address on construction, which is why copying is deleted and
// instances must live as long as the lookup map.
class LEXER {
 public:
  static const LEXER None;
  static const LEXER SQL;
  static const LEXER XML;
  // The editor component's lexer ids.
  static constexpr int32_t SCLEX_NULL = 1;
  static constexpr int32_t SCLEX_XML = 5;
  static constexpr int32_t SCLEX_SQL = 7;
  LEXER(const LEXER&) = delete;
  LEXER& operator=(const LEXER&) = delete;

  static const LEXER& GetFromScintillaLexer(int32_t lexer);
  uint32_t GetID() const { return m_nID; }
  int32_t GetScintillaLexer() const { return m_nSciLexer; }
  const char* GetLabel() const { return m_szLabel; }
  const char* GetSaveAsDfltExt() const { return m_szExt; }
  // Null when the language has no line comment, as for None and XML; ask IsLineCommentSupported
  // first.
  const char* GetLineCommentToken() const { return m_szLine; }
  const char* GetMultiLineCommentStart() const { return m_szMLStart; }
  const char* GetMultiLineCommentEnd() const { return m_szMLEnd; }
  bool IsLineCommentSupported() const { return m_szLine && *m_szLine; }
  // Needs both tokens, since a block comment that cannot be closed is of no use.
  bool IsMultiLineCommentSupported() const { return m_szMLStart && *m_szMLStart && m_szMLEnd && *m_szMLEnd; }
  bool IsCommentSupported() const { return IsLineCommentSupported() || IsMultiLineCommentSupported(); }
  bool operator==(const LEXER& o) const { return m_nID == o.m_nID; }

 private:
  LEXER(int32_t sciLexer, const char* label, const char* ext, const char* line, const char* mlStart,
        const char* mlEnd);
  static std::map<int32_t, const LEXER*>& m_mapSciLex();
  static uint32_t m_cID;
  // The number of this object in construction order, unrelated to the editor's id in m_nSciLexer.
  uint32_t m_nID;
  int32_t m_nSciLexer;
  const char* m_szLabel;
  const char* m_szExt;
  const char* m_szLine;
  const char* m_szMLStart;
  const char* m_szMLEnd;
};
