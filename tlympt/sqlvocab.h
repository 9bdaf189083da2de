// What the script reader needs of the SQL text vocabulary (token kinds,
// statement separators) and of the DBMS dialects, gathered in one place.
#pragma once

#include <string>

#include "qvcom/base/qvcharset.h"

#include "qvcom/base/qvsqlsyntax.h"

#include "qvcom/dialect/qvdbmstype.h"

namespace sqlvocab {

bool IsOracle(const DBMSTYPE& dbms);
bool IsDB2(const DBMSTYPE& dbms);
bool IsInformix(const DBMSTYPE& dbms);
bool IsPostgres(const DBMSTYPE& dbms);
bool IsAccess(const DBMSTYPE& dbms);
bool IsMySQL(const DBMSTYPE& dbms);
bool IsSQLite(const DBMSTYPE& dbms);
// Dialects of Transact-SQL (SQL Server, Sybase), where a statement may follow
// END directly and no END IF or END LOOP exists.
bool IsTransactSQL(const DBMSTYPE& dbms);
// What the tokenizer must know of a dialect's lexical rules: which quotes
// and comments it has beyond the standard ones.
namespace lex {
constexpr unsigned HashComments = 0x1;      // '#' opens a line comment
constexpr unsigned DashNeedsBlank = 0x2;    // '--' is a comment only when a blank follows
constexpr unsigned BackslashEscapes = 0x4;  // a backslash escapes the next character in strings
constexpr unsigned BacktickNames = 0x8;     // `name`
constexpr unsigned BracketNames = 0x10;     // [name]
constexpr unsigned NestedComments = 0x20;   // /* /* */ */ is one comment
constexpr unsigned EscapeStrings = 0x40;    // E'...' reads backslash escapes
}  // namespace lex
unsigned LexicalRules(const DBMSTYPE& dbms);
// The dialect of a script meant for no particular connection.
const DBMSTYPE& GenericDBMS();

bool IsPossibleSideEffect(const DBMSTYPE& dbms, const char* word);
bool IsPossibleSideEffect(const DBMSTYPE& dbms, const ushort* word);

template <class T>
const T* SeparatorWord(const STMTSEP& sep);
template <>
inline const char* SeparatorWord<char>(const STMTSEP& sep) {
  return sep.GetTextA();
}
template <>
inline const ushort* SeparatorWord<ushort>(const STMTSEP& sep) {
  return sep.GetTextW();
}

std::string ToUtf8(const std::string& s);
std::string ToUtf8(const std::basic_string<ushort>& s);

// Whether the calling worker thread was told to stop.
bool IsStopSignaled();

}  // namespace sqlvocab
