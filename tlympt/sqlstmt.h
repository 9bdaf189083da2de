// One statement of a script as the splitter collects it: the text as written,
// the text to send to the server, the text without comments, and what the
// runner needs to know about it (first and last significant tokens, the
// routine with possible side effects it calls).
#pragma once

#include <string>

#include "tlympt/sqltoken.h"
#include "tlympt/sqlvocab.h"

// Parse flags of the splitter.
namespace sqlparse {
constexpr unsigned long NoLineComments = 0x1;       // line comments left out of the parsed text
constexpr unsigned long NoBlockComments = 0x10;     // multi-line comments left out of the parsed text
constexpr unsigned long NoCarriageReturns = 0x100;  // CR tokens left out of the parsed text
constexpr unsigned long SeekSkipMatch = 0x200;      // seeks: the token that ends the seek is not added
}  // namespace sqlparse

template <class T>
class SQLStmtT {
 public:
  using String = std::basic_string<T>;

  SQLStmtT() = default;
  SQLStmtT(const SQLStmtT&) = default;
  SQLStmtT(SQLStmtT&&) noexcept = default;
  SQLStmtT& operator=(const SQLStmtT&) = default;
  SQLStmtT& operator=(SQLStmtT&&) noexcept = default;
  ~SQLStmtT() = default;

  void Clear() {
    m_sText.clear();
    m_sParsedText.clear();
    m_sNoCommentText.clear();
    m_sSideEffect.clear();
    m_nSignificant = 0;
    m_nTokens = 0;
    m_tokFirst.Clear();
    m_tokLast.Clear();
    m_bGap = false;
  }

  void AddToken(const SQLToken<T>& tok, const DBMSTYPE& dbms, unsigned long flags) {
    const SQLTOKEN_TYPE& type = tok.GetType();
    ++m_nTokens;
    m_sText += tok.GetString();
    bool skip = (type.GetID() == SQLTOKEN_TYPE::LINECOMMENT.GetID() && (flags & sqlparse::NoLineComments)) ||
                (type.GetID() == SQLTOKEN_TYPE::MULTILINECOMMENT.GetID() && (flags & sqlparse::NoBlockComments)) ||
                (type.GetID() == SQLTOKEN_TYPE::CR.GetID() && (flags & sqlparse::NoCarriageReturns));
    if (skip) {
      m_bGap = true;
    } else {
      // A comment left out between two tokens still parts them: without a
      // blank, a/**/b would read as ab and 1-/**/-1 as a line comment.
      const String& s = tok.GetString();
      if (m_bGap && !m_sParsedText.empty() && !s.empty() && !IsWhite(m_sParsedText.back()) && !IsWhite(s[0]))
        m_sParsedText += CharSet<T>::SPACE;
      m_bGap = false;
      m_sParsedText += s;
    }
    if (!type.IsComment()) m_sNoCommentText += tok.GetString();
    if (!type.IsCompare()) return;
    if (++m_nSignificant == 1) m_tokFirst = tok;
    // The routine of owner.routine, and any name called as name(...): either
    // may be a routine that changes data.
    if (m_tokLast.Is(SQLTOKEN_TYPE::DOT) && tok.Is(SQLTOKEN_TYPE::SYMBOL)) {
      if (IsSideEffect(dbms, tok.GetString())) m_sSideEffect = tok.GetString();
    } else if (IsOpenParen(tok) && (m_tokLast.Is(SQLTOKEN_TYPE::SYMBOL) || m_tokLast.Is(SQLTOKEN_TYPE::DQ_STRING))) {
      String name = Unquote(m_tokLast);
      if (IsSideEffect(dbms, name)) m_sSideEffect = name;
    }
    m_tokLast = tok;
  }

  // Blanks and line ends off the start of the text and off both ends of the
  // parsed and no-comment texts.
  void Trim() {
    TrimLeft(m_sText);
    TrimLeft(m_sParsedText);
    TrimRight(m_sParsedText);
    TrimLeft(m_sNoCommentText);
    TrimRight(m_sNoCommentText);
  }

  // The line end before a separator that stands on a line of its own.
  void RemoveLastLineEnding() {
    size_t n = m_sText.size();
    if (n >= 2 && m_sText[n - 2] == CharSet<T>::CR && m_sText[n - 1] == CharSet<T>::LF)
      m_sText.resize(n - 2);
    else if (n >= 1 && (m_sText[n - 1] == CharSet<T>::CR || m_sText[n - 1] == CharSet<T>::LF))
      m_sText.resize(n - 1);
  }

  bool IsEmpty() const {
    return m_nSignificant == 0 || m_sText.empty() || m_sParsedText.empty() || m_sNoCommentText.empty();
  }
  bool IsSelectStmt() const { return m_tokFirst.Is(CharSet<T>::SELECT); }
  bool HasSideEffect() const { return !m_sSideEffect.empty(); }

  const T* GetText() const { return m_sText.c_str(); }
  const T* GetParsedText() const { return m_sParsedText.c_str(); }
  const T* GetNoCommentText() const { return m_sNoCommentText.c_str(); }
  const T* GetSideEffect() const { return m_sSideEffect.c_str(); }
  const String& GetTextString() const { return m_sText; }
  const String& GetParsedString() const { return m_sParsedText; }
  const String& GetNoCommentString() const { return m_sNoCommentText; }
  const SQLToken<T>& GetFirstToken() const { return m_tokFirst; }
  const SQLToken<T>& GetLastToken() const { return m_tokLast; }
  size_t GetTokenCount() const { return m_nTokens; }
  size_t GetSignificantCount() const { return m_nSignificant; }

 private:
  static bool IsWhite(T c) {
    return c == CharSet<T>::SPACE || c == CharSet<T>::TAB || c == CharSet<T>::LF || c == CharSet<T>::CR;
  }
  static void TrimLeft(String& s) {
    size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    s.erase(0, i);
  }
  static void TrimRight(String& s) {
    size_t n = s.size();
    while (n > 0 && IsWhite(s[n - 1])) --n;
    s.resize(n);
  }
  static bool IsOpenParen(const SQLToken<T>& tok) {
    return tok.Is(SQLTOKEN_TYPE::OTHER) && tok.GetLength() == 1 && tok.GetString()[0] == T('(');
  }
  // A quoted name called as a routine is looked up without its quotes.
  static String Unquote(const SQLToken<T>& tok) {
    const String& s = tok.GetString();
    if (!tok.Is(SQLTOKEN_TYPE::DQ_STRING) || s.size() < 2 || s.back() != CharSet<T>::DOUBLE_QUOTE) return s;
    String out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      out += s[i];
      if (s[i] == CharSet<T>::DOUBLE_QUOTE && i + 2 < s.size() && s[i + 1] == CharSet<T>::DOUBLE_QUOTE) ++i;
    }
    return out;
  }
  static bool IsSideEffect(const DBMSTYPE& dbms, const String& word) {
    return !word.empty() && sqlvocab::IsPossibleSideEffect(dbms, word.c_str());
  }

  String m_sText;
  String m_sParsedText;
  String m_sNoCommentText;
  size_t m_nSignificant = 0;
  size_t m_nTokens = 0;
  String m_sSideEffect;
  SQLToken<T> m_tokFirst;
  SQLToken<T> m_tokLast;
  // A comment was left out of the parsed text since its last token.
  bool m_bGap = false;
};
