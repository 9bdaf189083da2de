// Testing a where clause a user wrote for one side of a table pair before it
// is stored: the side's select with the clause is prepared and described on a
// connection of the side, never run, so no row is read and nothing changes.
#pragma once

#include <cstdint>
#include <string>

class COstrelFcd;

class COstrelWhereTest {
 public:
  // Tests `where` under the editor's select-and-from template (ending in
  // "where" and a line end): 0 valid, -1 refused or invalid (the reason, or
  // the driver's message, is the last message), also without a facade or a
  // connection.
  static int32_t TestSelect(COstrelFcd* fcd, int side, const std::string& tmpl, const std::string& where,
                            const std::string& orderBy);
  // Why `where` cannot stand as one condition inside parentheses of a single
  // statement (a second statement, a parenthesis closing the condition, an
  // unterminated comment or quote, a set operation, INTO, a locking clause,
  // ...); none when it can. The text is read
  // the way every supported product could read it, so that no reading finds
  // a statement boundary or an unbalanced parenthesis.
  static const char* WhyNotSingleCondition(const std::string& where);
  // Why a stored query cannot run as one statement: a statement separator
  // outside quotes and comments (a trailing one too, since the order by is
  // appended), an unterminated comment or quote, an executable comment, a
  // dollar-quoted text or a NUL character, under any product's reading;
  // none when it can.
  static const char* WhyNotSingleStatement(const std::string& text);
};
