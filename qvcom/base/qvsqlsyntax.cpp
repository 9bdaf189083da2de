/*
 * Writes SQL comments and statement separators to narrow and wide streams, and defines the
 * constant objects for comment styles, token kinds, separators and editor lexers. One template per
 * item serves both stream widths; the PutSql overloads carry the difference. A comment's text goes
 * through GetSafeText first, which adapts it to the chosen style. The order of definitions
 * matters: ids are counted up as the objects are constructed, and the separators bind references
 * to token kinds defined above them.
 */
#include "qvcom/base/qvsqlsyntax.h"

#include <cstring>

// ---- COMMENTSTYLE ----------------------------------------------------------

COMMENTSTYLE::COMMENTSTYLE(const char* cd, const char* prefix, const char* suffix)
    : CQVConst(cd, cd), m_szPrefix(prefix), m_szSuffix(suffix) {}

const COMMENTSTYLE COMMENTSTYLE::Dash("DASH", "--", "");
const COMMENTSTYLE COMMENTSTYLE::MultiLine("ML", "/*", "*/");

// The returned pointer is into s, so it holds only while the caller keeps that string alive and
// unchanged. GetPrefix and GetSuffix work the same way.
const char* COMMENTSTYLE::GetLabel(std::string& s) const {
  s = std::string(m_szPrefix) + m_szSuffix;
  return s.c_str();
}

const char* COMMENTSTYLE::GetPrefix(std::string& s) const {
  s = std::string(m_szPrefix) + " ";
  return s.c_str();
}

const char* COMMENTSTYLE::GetSuffix(std::string& s) const {
  s = HasEnd() ? std::string(" ") + m_szSuffix : std::string();
  return s.c_str();
}

// ---- SQLCOMMENT ------------------------------------------------------------

std::string SQLCOMMENT::GetSafeText() const {
  // A null text is written as an empty comment.
  std::string t = m_szText ? m_szText : "";
  if (!m_style.HasEnd()) {
    // A line break would end the comment and leave the rest as SQL.
    for (char& c : t)
      if (c == '\r' || c == '\n') c = ' ';
    return t;
  }
  // The closing token inside the text would end the comment early; an opening
  // one would nest on databases that nest block comments.
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    out += t[i];
    if ((t[i] == '*' && i + 1 < t.size() && t[i + 1] == '/') || (t[i] == '/' && i + 1 < t.size() && t[i + 1] == '*'))
      out += ' ';
  }
  return out;
}

namespace {
void PutSql(std::ostream& os, const std::string& s) { os.write(s.data(), static_cast<std::streamsize>(s.size())); }
void PutSql(u16ostream& os, const std::string& s) { QVWriteWide(os, s); }

template <class S>
S& WriteComment(S& os, const SQLCOMMENT& c) {
  if (os.iword(osflag::needendl)) os << myendl;
  PutSql(os, c.GetStyle().GetStart());
  if (c.IsSpaceSeparated()) PutSql(os, " ");
  PutSql(os, c.GetSafeText());
  if (c.GetStyle().HasEnd() && c.IsSpaceSeparated()) PutSql(os, " ");
  PutSql(os, c.GetStyle().GetEnd());
  os << needendl;
  return os;
}

// Breaks the line without asking the needendl flag, unlike WriteComment, when the separator has to
// stand at the start of a line, as "go" and "/" do.
template <class S>
S& WriteSep(S& os, const STMTSEP& s) {
  if (s.IsAtStartOfLine()) os << myendl;
  PutSql(os, s.GetText());
  os << needendl;
  return os;
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const SQLCOMMENT& c) { return WriteComment(os, c); }
u16ostream& operator<<(u16ostream& os, const SQLCOMMENT& c) { return WriteComment(os, c); }

// ---- SQLTOKEN_TYPE ---------------------------------------------------------

uint32_t SQLTOKEN_TYPE::m_cID = 0;
// Ids follow the order of the definitions below, from NONE as 0 to OTHER as 13, so inserting a
// kind renumbers those after it.
SQLTOKEN_TYPE::SQLTOKEN_TYPE(bool compare, bool caseSensitive)
    : m_nID(m_cID++), m_bCompare(compare), m_bCaseSensitive(caseSensitive) {}

const SQLTOKEN_TYPE SQLTOKEN_TYPE::NONE(false, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::DOT(true, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::DollarSign(true, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::LINECOMMENT(false, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::MULTILINECOMMENT(false, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::DQ_STRING(true, true);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::SQ_STRING(true, true);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::SEMI_COLON(true, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::SLASH_TERMINATOR(true, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::SYMBOL(true, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::LF(false, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::CR(false, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::WHITESPACE(false, false);
const SQLTOKEN_TYPE SQLTOKEN_TYPE::OTHER(true, false);

// ---- STMTSEP ---------------------------------------------------------------

STMTSEP::STMTSEP(const char* cd, const char* text, const ushort* wtext, bool atStart, const SQLTOKEN_TYPE& tt)
    : CQVConst(cd, text), m_szText(text), m_wszText(wtext), m_bAtStartOfLine(atStart), m_tokenType(tt) {}

namespace {
const ushort wSC[] = {';', 0};
const ushort wGO[] = {'g', 'o', 0};
const ushort wSlash[] = {'/', 0};
}  // namespace

const STMTSEP STMTSEP::SemiColon("SC", ";", wSC, false, SQLTOKEN_TYPE::SEMI_COLON);
const STMTSEP STMTSEP::GO("GO", "go", wGO, true, SQLTOKEN_TYPE::SYMBOL);
const STMTSEP STMTSEP::Slash("SLASH", "/", wSlash, true, SQLTOKEN_TYPE::SLASH_TERMINATOR);

std::ostream& operator<<(std::ostream& os, const STMTSEP& s) { return WriteSep(os, s); }
u16ostream& operator<<(u16ostream& os, const STMTSEP& s) { return WriteSep(os, s); }

// ---- LEXER -----------------------------------------------------------------

uint32_t LEXER::m_cID = 0;

// The map is local to the function so that it exists by the time the first LEXER constructor
// registers itself.
std::map<int32_t, const LEXER*>& LEXER::m_mapSciLex() {
  static std::map<int32_t, const LEXER*> map;
  return map;
}

LEXER::LEXER(int32_t sciLexer, const char* label, const char* ext, const char* line, const char* mlStart,
             const char* mlEnd)
    : m_nID(m_cID++), m_nSciLexer(sciLexer), m_szLabel(label), m_szExt(ext), m_szLine(line), m_szMLStart(mlStart),
      m_szMLEnd(mlEnd) {
  // emplace keeps an existing entry: if two lexers share an editor id, the first one constructed
  // is the one found.
  m_mapSciLex().emplace(sciLexer, this);
}

const LEXER LEXER::None(SCLEX_NULL, "None", "txt", nullptr, nullptr, nullptr);
const LEXER LEXER::SQL(SCLEX_SQL, "SQL", "sql", "--", "/*", "*/");
const LEXER LEXER::XML(SCLEX_XML, "XML", "xml", nullptr, "<!--", "-->");

const LEXER& LEXER::GetFromScintillaLexer(int32_t lexer) {
  // An unknown id falls back to None, so callers get a usable object and need no null check.
  auto it = m_mapSciLex().find(lexer);
  return it == m_mapSciLex().end() ? None : *it->second;
}
