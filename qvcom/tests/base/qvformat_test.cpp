/*
 * Checks message formatting with numbered inserts, where the number picks the argument and an
 * optional printf-like format stands between exclamation marks.
 */
#include <gtest/gtest.h>

#include "qvcom/base/qvformat.h"

TEST(FormatMessage, NumberedInserts) {
  // Inserts may come in another order than the arguments, and one argument may be used repeatedly,
  // as 255 is for ff, FF and 377. A missing argument or a null string leaves nothing behind, and a
  // lone percent sign at the end is kept.
  struct Case {
    std::string got, want;
  } cases[] = {
      {QVFormatMessage("%1!s! %2!d!", {"rows", 42}), "rows 42"},
      {QVFormatMessage("%2!s! before %1!s!", {"b", "a"}), "a before b"},
      {QVFormatMessage("%1 bare", {"text"}), "text bare"},
      {QVFormatMessage("100%% done%n", {}), "100% done\n"},
      {QVFormatMessage("%1!d! %2!u! %3!I64u!", {-5, 7u, 18446744073709551615ull}), "-5 7 18446744073709551615"},
      {QVFormatMessage("%1!x! %1!X! %1!o!", {255}), "ff FF 377"},
      {QVFormatMessage("[%1!5d!] [%1!-5d!] [%2!05d!]", {42, 7}), "[   42] [42   ] [00007]"},
      {QVFormatMessage("[%1!4s!]", {"ab"}), "[  ab]"},
      {QVFormatMessage("%1!c!", {65}), "A"},
      {QVFormatMessage("%1!.2f!", {3.14159}), "3.14"},
      {QVFormatMessage("missing %3!s! insert", {"a"}), "missing  insert"},
      {QVFormatMessage("%1!s!", {static_cast<const char*>(nullptr)}), ""},
      {QVFormatMessage("trailing %", {}), "trailing %"},
      {QVFormatMessage(std::string("%1!s!%2!s!%3!s!"), {"<", "x", ">"}), "<x>"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(QVFormatMessage(static_cast<const char*>(nullptr), {}), "");
}
