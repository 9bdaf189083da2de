/*
 * Formats a local time through the user's locale, converts ODBC timestamps to time_t, and
 * compares, trims and blanks values held in bound fields. The comparisons take length/indicators
 * beside the values and treat two NULLs as equal. Apart from CQVDateTime, which keeps its last
 * text, the functions hold no state and work on the caller's buffers in place.
 */
#include "qvcom/base/qvdatetime.h"

#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

CQVDateTime::CQVDateTime() : CQVDateTime(std::time(nullptr)) {}

CQVDateTime::CQVDateTime(time_t t) { localtime_r(&t, &m_tm); }

// The pointer returned refers to m_strText, so it holds only until the next call on this object or
// its destruction.
const char* CQVDateTime::GetText(char letter, char modifier) {
  std::ostringstream os;
  try {
    os.imbue(std::locale(""));
  } catch (const std::exception&) {
    // No usable user locale: the classic one writes the same fields.
  }
  char fmt[4] = {'%', 0, 0, 0};
  if (modifier) {
    fmt[1] = modifier;
    fmt[2] = letter;
  } else {
    fmt[1] = letter;
  }
  os << std::put_time(&m_tm, fmt);
  m_strText = os.str();
  return m_strText.c_str();
}

int32_t TIMESTAMP_STRUCT_to_CTime(const TIMESTAMP_STRUCT& ts, time_t& out) {
  if (ts.year < 1970 || ts.month < 1 || ts.month > 12 || ts.day < 1 || ts.day > 31 || ts.hour > 23 ||
      ts.minute > 59 || ts.second > 59)
    return QV_E_FAIL;
  std::tm tm{};
  tm.tm_year = ts.year - 1900;
  tm.tm_mon = ts.month - 1;
  tm.tm_mday = ts.day;
  tm.tm_hour = ts.hour;
  tm.tm_min = ts.minute;
  tm.tm_sec = ts.second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  time_t t = std::mktime(&tm);
  if (t == static_cast<time_t>(-1)) return QV_E_INVALIDARG;
  out = t;
  return QV_S_OK;
}

bool IsEqual(int16_t a, int16_t b, SQLLEN indA, SQLLEN indB, uint32_t flags) {
  bool nullA = indA == -1 || ((flags & 0x4) && a < 0);
  bool nullB = indB == -1 || ((flags & 0x4) && b < 0);
  if (nullA || nullB) return nullA == nullB;
  return a == b;
}

bool IsEqual(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

bool IsEqual(const char* a, const char* b, SQLLEN indA, SQLLEN indB, uint32_t flags) {
  auto prepare = [flags](const char* s, SQLLEN& ind) {
    if (ind == -1) return;
    // Other negative indicators, such as SQL_NTS, mean terminated text whose length is measured
    // here.
    if (ind < 0) ind = s ? static_cast<SQLLEN>(std::strlen(s)) : 0;
    if (flags & 0x1)
      while (ind > 0 && std::strchr(" \t\n\v\f\r", s[ind - 1]) && s[ind - 1]) --ind;
    // This runs after trimming, so with flags 0x1 and 0x2 together a text of blanks counts as
    // NULL.
    if ((flags & 0x2) && ind == 0) ind = -1;
  };
  prepare(a, indA);
  prepare(b, indB);
  if (indA != indB) return false;
  if (indA == -1) return true;
  return indA == 0 || std::memcmp(a, b, static_cast<size_t>(indA)) == 0;
}

// Fractions count too, so timestamps differing by a nanosecond are unequal.
bool IsEqual(const TIMESTAMP_STRUCT& a, const TIMESTAMP_STRUCT& b, SQLLEN indA, SQLLEN indB, uint32_t) {
  if (indA == -1 || indB == -1) return indA == indB;
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second && a.fraction == b.fraction;
}

bool IsBlank(const char* s, size_t len) {
  for (size_t i = 0; i < len; ++i)
    if (s[i] != ' ') return false;
  return true;
}

bool IsBlank(const char* s) { return IsBlank(s, s ? std::strlen(s) : 0); }

char* rtrim(char* s) {
  if (!s || !*s) return s;
  size_t n = std::strlen(s);
  while (n && s[n - 1] == ' ') --n;
  s[n] = 0;
  return s;
}

char* ltrim(char* s) {
  if (!s || *s != ' ') return s;
  size_t k = std::strspn(s, " ");
  // Source and target overlap, hence memmove; the extra byte carries the terminator along.
  std::memmove(s, s + k, std::strlen(s + k) + 1);
  return s;
}

// dst needs room for len + 1 bytes, as the terminator is written behind the copy.
char* Str(char* dst, const char* src, size_t len, bool trim) {
  std::memcpy(dst, src, len);
  dst[len] = 0;
  return trim ? rtrim(dst) : dst;
}

void SetFieldDataNull(DATE_STRUCT& v) { v = DATE_STRUCT{1900, 1, 1}; }
void SetFieldDataNull(TIMESTAMP_STRUCT& v) { v = TIMESTAMP_STRUCT{1900, 1, 1, 0, 0, 0, 0}; }
