/*
 * Resets all categories first, because LC_ALL set later would overwrite the character type.
 */
#include "qvcom/base/qvlocale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace {
bool IsUTF8CharType() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && std::strcmp(codeset, "UTF-8") == 0;
}
}  // namespace

bool QVSetProcessLocale() {
  std::setlocale(LC_ALL, "C");
  std::setlocale(LC_CTYPE, "");
  if (IsUTF8CharType()) return true;
  // A failed setlocale returns null and changes nothing, so the second spelling can still be
  // tried.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
  return IsUTF8CharType();
}
