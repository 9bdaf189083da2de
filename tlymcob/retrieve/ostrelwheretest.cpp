#include "tlymcob/retrieve/ostrelwheretest.h"

#include <sql.h>

#include <cctype>
#include <string_view>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/report/qvmsg.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// The ways products differ in reading quotes and comments; every combination
// is tried, so that whichever one the connection's server uses is covered.
enum : unsigned {
  kBackslashEscapes = 1,   // '\'' inside quotes (MySQL group, E'' texts)
  kBracketQuotes = 2,      // [name] (SQLite, SQL Server)
  kHashComments = 4,       // # to the line end (MySQL group)
  kDashNeedsBlank = 8,     // "--" opens a comment only before a blank (MySQL group)
  kNestedComments = 16,    // /* /* */ */ (PostgreSQL)
  kReturnEndsComment = 32, // a carriage return ends a "--" comment
  kModes = 64
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

size_t SkipLineComment(std::string_view s, size_t i, unsigned mode) {
  while (i < s.size() && s[i] != '\n' && !(s[i] == '\r' && (mode & kReturnEndsComment))) ++i;
  return i;
}

// Where the next word after position i starts, past blanks and comments;
// the text's end when none follows.
size_t NextWordStart(std::string_view s, size_t i, unsigned mode) {
  const size_t n = s.size();
  while (i < n) {
    const char c = s[i];
    const char next = i + 1 < n ? s[i + 1] : '\0';
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && next == '-') {
      i = SkipLineComment(s, i + 2, mode);
    } else if (c == '#' && (mode & kHashComments)) {
      i = SkipLineComment(s, i + 1, mode);
    } else if (c == '/' && next == '*') {
      const size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
    } else {
      break;
    }
  }
  return i;
}

std::string LowerWord(std::string_view s, size_t i) {
  std::string word;
  while (i < s.size() && IsWordChar(s[i])) word += static_cast<char>(std::tolower(static_cast<unsigned char>(s[i++])));
  return word;
}

// A word that makes the text more than a condition: a set operation joins
// another select's rows to the side's, INTO writes them somewhere, and a
// locking clause holds the rows of whoever reads them.
const char* WhyNotConditionWord(std::string_view s, const std::string& word, size_t end, unsigned mode, int depth) {
  if (depth == 0 && (word == "union" || word == "intersect" || word == "except")) return "a set operation";
  if (word == "into") return "an INTO clause";
  const std::string next = LowerWord(s, NextWordStart(s, end, mode));
  if (word == "for" && (next == "update" || next == "share" || next == "no" || next == "key"))
    return "a locking clause";
  if (word == "lock" && next == "in") return "a locking clause";
  return nullptr;
}

// `condition`: the text must stand as one condition in parentheses; else
// as one whole statement, whose own parentheses, set operations and
// clauses are its own business.
const char* Scan(std::string_view s, unsigned mode, bool condition) {
  const size_t n = s.size();
  int depth = 0;
  size_t i = 0;
  while (i < n) {
    const char c = s[i];
    const char next = i + 1 < n ? s[i + 1] : '\0';
    if (c == '\0') return "a NUL character";
    if (c == '\'' || c == '"' || c == '`' || (c == '[' && (mode & kBracketQuotes))) {
      const char close = c == '[' ? ']' : c;
      const bool escapes = (mode & kBackslashEscapes) && (c == '\'' || c == '"');
      bool closed = false;
      for (++i; i < n && !closed; ++i) {
        if (escapes && s[i] == '\\') {
          ++i;
        } else if (s[i] == close) {
          if (close != ']' && i + 1 < n && s[i + 1] == close)
            ++i;  // a doubled quote stands for itself
          else
            closed = true;
        }
      }
      if (!closed) return "an unterminated quoted text";
      continue;
    }
    if (c == '-' && next == '-' &&
        (!(mode & kDashNeedsBlank) || i + 2 >= n || std::isspace(static_cast<unsigned char>(s[i + 2])))) {
      i = SkipLineComment(s, i + 2, mode);
      continue;
    }
    if (c == '#' && (mode & kHashComments)) {
      i = SkipLineComment(s, i + 1, mode);
      continue;
    }
    if (c == '/' && next == '*') {
      // Executable comments run their content on the MySQL group.
      if (s.substr(i + 2, 1) == "!" || s.substr(i + 2, 2) == "M!") return "an executable comment";
      int level = 1;
      for (i += 2; i < n && level > 0;) {
        if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
          --level;
          i += 2;
        } else if ((mode & kNestedComments) && s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
          ++level;
          i += 2;
        } else {
          ++i;
        }
      }
      if (level > 0) return "an unterminated comment";
      continue;
    }
    // A dollar-quoted text ($$...$$, $tag$...$tag$) hides what it holds from
    // readings that do not know it.
    if (c == '$' && (i == 0 || !IsWordChar(s[i - 1])) && !std::isdigit(static_cast<unsigned char>(next)))
      return "a dollar-quoted text";
    if (IsWordChar(c)) {
      size_t end = i;
      while (end < n && IsWordChar(s[end])) ++end;
      if (!condition) {
        i = end;
        continue;
      }
      if (const char* why = WhyNotConditionWord(s, LowerWord(s, i), end, mode, depth)) return why;
      i = end;
      continue;
    }
    if (c == ';') return "a second statement";
    if (!condition) {
      ++i;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return "a parenthesis closing the condition";
    ++i;
  }
  if (depth > 0) return "an unclosed parenthesis";
  return nullptr;
}

}  // namespace

const char* COstrelWhereTest::WhyNotSingleCondition(const std::string& where) {
  for (unsigned mode = 0; mode < kModes; ++mode)
    if (const char* why = Scan(where, mode, true)) return why;
  return nullptr;
}

const char* COstrelWhereTest::WhyNotSingleStatement(const std::string& text) {
  for (unsigned mode = 0; mode < kModes; ++mode)
    if (const char* why = Scan(text, mode, false)) return why;
  return nullptr;
}

int32_t COstrelWhereTest::TestSelect(COstrelFcd* fcd, int side, const std::string& tmpl, const std::string& where,
                                     const std::string& orderBy) {
  if (!fcd) return -1;
  if (!where.empty()) {
    if (const char* why = WhyNotSingleCondition(where)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, std::string("The where clause must be one condition; it holds ") + why,
                                   "Test Where Clause", 0, "TestSelect", -1);
      return -1;
    }
  }
  std::string text = tmpl;
  if (!where.empty()) text += "1=0 and ( " + where + "\n)";
  if (!orderBy.empty()) text += "\n" + orderBy;
  CQVTr* tr = fcd->AcquireConnection(side, 0);
  if (!tr) return -1;
  int32_t result = -1;
  {
    // Prepared and described only: a driver that runs several statements in
    // one text never gets to run any.
    CQVSQLStmt stmt;
    stmt.SetTransObject(tr);
    if (QVSqlOk(stmt.SetSQL(text.c_str(), STMTTYPE::SELECT)) && QVSqlOk(stmt.InitSQLStmt()) &&
        QVSqlOk(stmt.SQLPrepare(0))) {
      SQLSMALLINT cols = 0;
      const SQLRETURN rc = ::SQLNumResultCols(static_cast<SQLHSTMT>(stmt.GetHandle()), &cols);
      if (QVSqlFailed(rc))
        stmt.DiagSQLError(rc, "SQLNumResultCols");
      else
        result = 0;
    }
    stmt.ClearTransObject();
  }
  fcd->ReleaseConnection(side, tr, 0);
  return result;
}
