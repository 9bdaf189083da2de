/*
 * Defines the parse types and finds one by its stored code, comparing after trailing spaces are
 * cut.
 */
#include "tlymcmp/values/parsetype.h"

#include <cstring>
#include <string_view>

const PARSETYPE PARSETYPE::NONE(0, "", "", 1280);
const PARSETYPE PARSETYPE::SQL(1, "SQL", "SQL", 1281);
const PARSETYPE PARSETYPE::Text(2, "TEXT", "Text", 1282);

namespace {
// "SQL  " becomes "SQL". The view points into the caller's text and is valid only as long as that
// is.
std::string_view WithoutTrailingSpaces(const char* code) {
  if (!code) return {};
  size_t n = std::strlen(code);
  while (n && code[n - 1] == ' ') --n;
  return std::string_view(code, n);
}
}  // namespace

bool PARSETYPE::IsCD(const char* code) const { return WithoutTrailingSpaces(code) == m_szCD; }

// Built on the first call; it holds pointers, so the values themselves are never copied.
const std::vector<const PARSETYPE*>& PARSETYPE::GetValues() {
  static const std::vector<const PARSETYPE*> values{&NONE, &SQL, &Text};
  return values;
}

const PARSETYPE& PARSETYPE::GetFromCD(const char* code) {
  if (!code) return NONE;
  // The first value of a code wins.
  for (const PARSETYPE* p : GetValues())
    if (p->IsCD(code)) return *p;
  return NONE;
}
