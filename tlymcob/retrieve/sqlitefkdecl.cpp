/*
 * Reads the SQL text of a table's definition and returns the foreign keys it declares, each with
 * its constraint name if one was given, its columns and the table it references. The text is cut
 * into tokens, the tokens of the first parenthesized list are split into elements at its own
 * commas, and each element is read as a table constraint or as a column. Both readers append to
 * one result, so keys come out in the order they are declared. Text that does not fit the expected
 * shape adds no key and reports no error.
 */
#include "tlymcob/retrieve/sqlitefkdecl.h"

#include <strings.h>

#include <cctype>
#include <cstddef>

// Named: the library compiles its sources in batches.
namespace sqlitefkdecl {

// The kind keeps what the text alone has lost: a quoted "references" is a Name and so never taken
// for a keyword, while the bare word is.
struct Token {
  enum Kind { Word, Name, Text, Punct } kind;
  std::string text;  // a Name's or Text's without its quotes
};

// The high-bit test keeps the bytes of a multibyte UTF-8 character inside one word.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || (c & 0x80); }

// The tokens of the text, comments left out. An unclosed quote ends the text.
std::vector<Token> Tokenize(const std::string& sql) {
  std::vector<Token> out;
  const size_t n = sql.size();
  for (size_t i = 0; i < n;) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t end = sql.find("*/", i + 2);
      // An unclosed comment swallows the rest of the text; the tokens before it are kept.
      i = end == std::string::npos ? n : end + 2;
    } else if (c == '"' || c == '`' || c == '\'' || c == '[') {
      const char close = c == '[' ? ']' : c;
      std::string text;
      size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (sql[j] == close) {
          // A doubled quote stands for itself (not inside brackets).
          if (close != ']' && j + 1 < n && sql[j + 1] == close) {
            text += close;
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        text += sql[j++];
      }
      if (!closed) break;
      out.push_back({c == '\'' ? Token::Text : Token::Name, text});
      i = j;
    } else if (IsWordChar(c)) {
      size_t j = i;
      while (j < n && IsWordChar(sql[j])) ++j;
      out.push_back({Token::Word, sql.substr(i, j - i)});
      i = j;
    } else {
      out.push_back({Token::Punct, std::string(1, c)});
      ++i;
    }
  }
  return out;
}

bool IsKeyword(const Token& t, const char* word) { return t.kind == Token::Word && strcasecmp(t.text.c_str(), word) == 0; }
bool IsPunct(const Token& t, char c) { return t.kind == Token::Punct && t.text.size() == 1 && t.text[0] == c; }
// Keywords and single-quoted texts pass too, so callers test for a keyword first where the
// difference matters.
bool IsIdentifier(const Token& t) { return t.kind != Token::Punct; }

// The table a REFERENCES at `i` names (the last part of a qualified name);
// empty when none follows.
std::string Referenced(const std::vector<Token>& e, size_t i) {
  if (i + 1 >= e.size() || !IsIdentifier(e[i + 1])) return {};
  // Steps over a dot and a name at a time: for main.parent, j moves from main to parent.
  size_t j = i + 1;
  while (j + 2 < e.size() && IsPunct(e[j + 1], '.') && IsIdentifier(e[j + 2])) j += 2;
  return e[j].text;
}

// Needs a non-empty element. A PRIMARY KEY, UNIQUE or CHECK constraint fails the FOREIGN KEY test
// and leaves `out` untouched.
void ParseTableConstraint(const std::vector<Token>& e, std::vector<tagSQLiteFKDecl>& out) {
  size_t i = 0;
  tagSQLiteFKDecl key;
  if (IsKeyword(e[0], "CONSTRAINT")) {
    if (e.size() < 2 || !IsIdentifier(e[1])) return;
    key.m_strName = e[1].text;
    i = 2;
  }
  if (i + 2 >= e.size() || !IsKeyword(e[i], "FOREIGN") || !IsKeyword(e[i + 1], "KEY") || !IsPunct(e[i + 2], '('))
    return;
  for (i += 3; i < e.size() && !IsPunct(e[i], ')'); ++i) {
    if (IsPunct(e[i], ',')) continue;
    if (!IsIdentifier(e[i])) return;
    key.m_vColumns.push_back(e[i].text);
  }
  // The loop stops on the closing parenthesis, so the increment moves to REFERENCES; with no
  // parenthesis it passes the end and the size test returns.
  if (++i >= e.size() || !IsKeyword(e[i], "REFERENCES") || key.m_vColumns.empty()) return;
  key.m_strReferenced = Referenced(e, i);
  if (!key.m_strReferenced.empty()) out.push_back(std::move(key));
}

void ParseColumn(const std::vector<Token>& e, std::vector<tagSQLiteFKDecl>& out) {
  if (!IsIdentifier(e[0])) return;
  std::string pending;
  bool named = false;  // the token before was a constraint's name
  int depth = 0;
  for (size_t i = 1; i < e.size(); ++i) {
    if (IsPunct(e[i], '(')) ++depth;
    if (IsPunct(e[i], ')')) --depth;
    // Whatever stands in parentheses, such as a type's length or a CHECK expression, cannot start
    // a constraint of the column.
    if (depth != 0) continue;
    const bool wasNamed = named;
    named = false;
    if (IsKeyword(e[i], "CONSTRAINT") && i + 1 < e.size() && IsIdentifier(e[i + 1])) {
      pending = e[++i].text;
      named = true;
    } else if (IsKeyword(e[i], "REFERENCES")) {
      tagSQLiteFKDecl key;
      // A name counts only directly before REFERENCES: in "a INT CONSTRAINT c NOT NULL REFERENCES
      // t", NOT has already cleared it and the key stays unnamed.
      key.m_strName = wasNamed ? pending : std::string();
      key.m_vColumns.push_back(e[0].text);
      key.m_strReferenced = Referenced(e, i);
      if (!key.m_strReferenced.empty()) out.push_back(std::move(key));
    }
  }
}

std::vector<tagSQLiteFKDecl> Parse(const std::string& sql) {
  std::vector<tagSQLiteFKDecl> out;
  const std::vector<Token> tokens = Tokenize(sql);
  size_t i = 0;
  while (i < tokens.size() && !IsPunct(tokens[i], '(')) ++i;
  // The column list's elements, split at its own commas.
  std::vector<std::vector<Token>> elements(1);
  int depth = 0;
  // Steps past the opening parenthesis; without one the loop never runs and the result is empty.
  for (++i; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (IsPunct(t, '(')) ++depth;
    // The decrement happens only on a closing parenthesis. In "a DECIMAL(10,2), b INT)" the first
    // one brings depth from 1 to 0, and the last finds 0 and ends the list.
    if (IsPunct(t, ')') && depth-- == 0) break;
    if (depth == 0 && IsPunct(t, ',')) {
      elements.emplace_back();
      continue;
    }
    elements.back().push_back(t);
  }
  for (const std::vector<Token>& e : elements) {
    // Both readers look at e[0] unchecked, so empty elements must stop here.
    if (e.empty()) continue;
    const bool tableConstraint = IsKeyword(e[0], "CONSTRAINT") || IsKeyword(e[0], "FOREIGN") ||
                                 IsKeyword(e[0], "PRIMARY") || IsKeyword(e[0], "UNIQUE") || IsKeyword(e[0], "CHECK");
    if (tableConstraint)
      ParseTableConstraint(e, out);
    else
      ParseColumn(e, out);
  }
  return out;
}

}  // namespace sqlitefkdecl

std::vector<tagSQLiteFKDecl> ParseSQLiteForeignKeys(const std::string& sql) { return sqlitefkdecl::Parse(sql); }
