#include "tlymcmp/values/parsetype.h"

#include <cstring>
#include <initializer_list>

const PARSETYPE PARSETYPE::NONE(0, "", "", 1280);
const PARSETYPE PARSETYPE::SQL(1, "SQL", "SQL", 1281);
const PARSETYPE PARSETYPE::Text(2, "TEXT", "Text", 1282);

const PARSETYPE& PARSETYPE::GetFromCD(const char* code) {
  if (!code) return NONE;
  size_t n = std::strlen(code);
  while (n && (code[n - 1] == ' ' || code[n - 1] == '\t' || code[n - 1] == '\r' || code[n - 1] == '\n')) --n;
  for (const PARSETYPE* p : {&NONE, &SQL, &Text})
    if (std::strlen(p->m_szCD) == n && std::strncmp(p->m_szCD, code, n) == 0) return *p;
  return NONE;
}
