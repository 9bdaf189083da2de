#include "tlymmn/app/appversion.h"

#include <cstdio>
#include <cstring>

#ifndef TLY_VERSION_MAJOR
#define TLY_VERSION_MAJOR 0
#endif
#ifndef TLY_VERSION_MINOR
#define TLY_VERSION_MINOR 0
#endif
#ifndef TLY_VERSION_BUILD
#define TLY_VERSION_BUILD 0
#endif
#ifndef TLY_VERSION_REVISION
#define TLY_VERSION_REVISION 0
#endif

tagAppVersion GetAppVersion() {
  return {TLY_VERSION_MAJOR, TLY_VERSION_MINOR, TLY_VERSION_BUILD, TLY_VERSION_REVISION};
}

std::tm GetAppBuildDate() {
  // The compiler's date, "Mmm dd yyyy".
  static const char* const months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* date = __DATE__;
  std::tm tm{};
  char month[4] = {};
  int day = 1, year = 1970;
  if (std::sscanf(date, "%3s %d %d", month, &day, &year) == 3) {
    const char* at = std::strstr(months, month);
    tm.tm_mon = at ? static_cast<int>(at - months) / 3 : 0;
    tm.tm_mday = day;
    tm.tm_year = year - 1900;
  }
  tm.tm_isdst = -1;
  return tm;
}
