// Stand-in for the SQL text vocabulary while the shared one is not available.
#pragma once

#include <cstdint>

class SQLTOKEN_TYPE {
 public:
  static const SQLTOKEN_TYPE NONE, DOT, DollarSign, LINECOMMENT, MULTILINECOMMENT, DQ_STRING, SQ_STRING,
      SEMI_COLON, SLASH_TERMINATOR, SYMBOL, LF, CR, WHITESPACE, OTHER;
  SQLTOKEN_TYPE(const SQLTOKEN_TYPE&) = delete;
  uint32_t GetID() const { return m_nID; }
  bool IsCompare() const { return m_bCompare; }
  bool IsCaseSensitive() const { return m_bCase; }
  bool IsComment() const { return m_nID == 3 || m_nID == 4; }
  bool Is(const SQLTOKEN_TYPE& o) const { return m_nID == o.m_nID; }

 private:
  constexpr SQLTOKEN_TYPE(uint32_t id, bool cmp, bool cs) : m_nID(id), m_bCompare(cmp), m_bCase(cs) {}
  uint32_t m_nID;
  bool m_bCompare;
  bool m_bCase;
};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::NONE{0, false, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::DOT{1, true, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::DollarSign{2, true, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::LINECOMMENT{3, false, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::MULTILINECOMMENT{4, false, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::DQ_STRING{5, true, true};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::SQ_STRING{6, true, true};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::SEMI_COLON{7, true, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::SLASH_TERMINATOR{8, true, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::SYMBOL{9, true, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::LF{10, false, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::CR{11, false, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::WHITESPACE{12, false, false};
inline const SQLTOKEN_TYPE SQLTOKEN_TYPE::OTHER{13, true, false};

class STMTSEP {
 public:
  static const STMTSEP SemiColon, GO, Slash;
  STMTSEP(const STMTSEP&) = delete;
  const SQLTOKEN_TYPE& GetSQLTokenType() const { return m_type; }
  const char* GetTextA() const { return m_szA; }
  const char16_t* GetTextW() const { return m_szW; }
  bool IsAtStartOfLine() const { return m_bLine; }

 private:
  STMTSEP(const SQLTOKEN_TYPE& t, const char* a, const char16_t* w, bool line)
      : m_type(t), m_szA(a), m_szW(w), m_bLine(line) {}
  const SQLTOKEN_TYPE& m_type;
  const char* m_szA;
  const char16_t* m_szW;
  bool m_bLine;
};
inline const STMTSEP STMTSEP::SemiColon{SQLTOKEN_TYPE::SEMI_COLON, ";", u";", false};
inline const STMTSEP STMTSEP::GO{SQLTOKEN_TYPE::SYMBOL, "go", u"go", true};
inline const STMTSEP STMTSEP::Slash{SQLTOKEN_TYPE::SLASH_TERMINATOR, "/", u"/", true};
