/*
 * Implements helpers for text in caller-owned buffers and for ODBC timestamps. The SetBuf
 * overloads for text lead to one function that handles NULL, length codes and truncation; it
 * relies on Utf8PrefixLength to cut between characters and reports a cut through CQVMsg. The
 * timestamp functions fill the ODBC structure from fields or from a time value and turn it into
 * text.
 */
#include "qvcom/base/qvtexthelp.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "qvcom/report/qvmsg.h"

char* InitialCap(char* buf, uint32_t flags) {
  if (!buf) return buf;
  for (size_t i = 0; buf[i]; ++i) {
    // A word starts at index 0 or after a blank; tabs and punctuation do not start one.
    if (i != 0 && buf[i - 1] != ' ') continue;
    unsigned char c = static_cast<unsigned char>(buf[i]);
    if (!(flags & IC_LOWER)) {
      if (std::islower(c)) buf[i] = char(std::toupper(c));
    } else if (std::isupper(c)) {
      // An upper-case run is an acronym ("SQL") and keeps its case.
      unsigned char next = static_cast<unsigned char>(buf[i + 1]);
      // At the end of the buffer next is the terminator, so a single capital is lowered: "SQL Text
      // A" becomes "SQL text a" with IC_LOWER.
      if (!(next && std::isupper(next))) buf[i] = char(std::tolower(c));
    }
  }
  return buf;
}

bool IsWhiteSpace(const char* text) {
  // Null and empty text count as not white space, so a true result means at least one character
  // was there.
  if (!text || !*text) return false;
  for (; *text; ++text)
    if (!(*text == ' ' || (*text >= 0x09 && *text <= 0x0D))) return false;
  return true;
}

namespace {
// The test for zero is needed because strchr also finds the terminator of its search string.
bool IsInvalidFileChar(char c) { return c && std::strchr("\\/:*?\"<>|", c) != nullptr; }
}  // namespace

char* ReplaceInvalidCharacters(char* buf, char replacement) {
  if (!buf) return buf;
  for (char* p = buf; *p; ++p)
    if (IsInvalidFileChar(*p)) *p = replacement;
  return buf;
}

std::string& ReplaceInvalidCharacters(std::string& text, char replacement) {
  for (char& c : text)
    if (IsInvalidFileChar(c)) c = replacement;
  return text;
}

size_t Utf8PrefixLength(const char* text, size_t len) {
  if (len == 0) return 0;
  // Walk back over at most three continuation bytes to the lead byte of the
  // last character and keep it only when all its bytes are inside.
  size_t i = len;
  size_t back = 0;
  while (i > 0 && back < 4 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++back;
  }
  if (i == 0) return len;  // no lead byte: not UTF-8, bytes count singly
  unsigned char lead = static_cast<unsigned char>(text[i - 1]);
  // The lead byte tells how many bytes the character needs. For the bytes 61 C3, cut out of "aé",
  // the lead C3 needs 2 but only 1 is there, so the result is 1.
  size_t need = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (lead < 0x80) need = 1;
  if (need == 1) return len;           // an ASCII or stray byte ends the prefix cleanly
  if (back + 1 >= need) return len;    // the last character is complete
  return i - 1;                        // cut before the incomplete character
}

char* SetBuf(char* buf, size_t size, SQLLEN* ind, const char* text, SQLLEN len) {
  // Without a usable buffer nothing is written, the indicator included.
  if (size == 0 || !buf) return buf;
  // An explicit length of 0 with non-empty text is not caught here: it is stored as an empty
  // string with indicator 0, not as NULL.
  if (len == -1 || !text || !*text) {
    if (ind) *ind = SQL_NULL_DATA;
    buf[0] = '\0';
    return buf;
  }
  if (len < 0) len = SQLLEN(std::strlen(text));  // SQL_NTS and other length codes
  // The extra byte is for the terminator. With size 3 and the four bytes of "aéb", two bytes of
  // room would split the "é", so "a" is stored.
  if (size < size_t(len) + 1) {
    size_t n = Utf8PrefixLength(text, size - 1);
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "String truncated", "String Truncation", 0, "SetBuf", 0);
    // The indicator gets the length stored, not the full length of the source.
    if (ind) *ind = SQLLEN(n);
    return buf;
  }
  std::memcpy(buf, text, size_t(len));
  buf[len] = '\0';
  if (ind) *ind = len;
  return buf;
}

char* SetBuf(char* buf, size_t size, SQLLEN* ind, const char* text) {
  // Passes -1 for null or empty text, which the full version stores as NULL.
  return SetBuf(buf, size, ind, text, (text && *text) ? SQLLEN(std::strlen(text)) : SQLLEN(-1));
}

// Without an indicator the caller cannot tell NULL from an empty text; both leave an empty buffer.
char* SetBuf(char* buf, size_t size, const char* text) { return SetBuf(buf, size, nullptr, text); }

char* SetBufNull(char* buf, size_t size, SQLLEN* ind) {
  if (size == 0 || !buf) return buf;
  if (ind) *ind = SQL_NULL_DATA;
  buf[0] = '\0';
  return buf;
}

void SetBuf(SQL_TIMESTAMP_STRUCT& ts, int16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
            uint16_t second, uint32_t fraction) {
  ts.year = year;
  ts.month = month;
  ts.day = day;
  ts.hour = hour;
  ts.minute = minute;
  ts.second = second;
  ts.fraction = fraction;
}

void SetBuf(SQL_TIMESTAMP_STRUCT& ts, std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) {
    // A time that cannot be converted gives a zero date with 0xFFFF in the time fields, values no
    // real time has.
    SetBuf(ts, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0);
    return;
  }
  // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become 2024 and 1.
  SetBuf(ts, int16_t(tm.tm_year + 1900), uint16_t(tm.tm_mon + 1), uint16_t(tm.tm_mday), uint16_t(tm.tm_hour),
         uint16_t(tm.tm_min), uint16_t(tm.tm_sec), 0);
}

std::string& GetTextSQL_C_TYPE_TIMESTAMP(const SQL_TIMESTAMP_STRUCT& ts, std::string& out) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", int(ts.year), int(ts.month), int(ts.day),
                int(ts.hour), int(ts.minute), int(ts.second));
  out = buf;
  if (ts.fraction) {
    // Padding to nine digits keeps the leading zeros that give the fraction its scale: 5000
    // becomes "000005000" and, once trimmed, ".000005".
    std::snprintf(buf, sizeof buf, "%09u", unsigned(ts.fraction));
    std::string f = buf;
    f.erase(f.find_last_not_of('0') + 1);
    out += '.';
    out += f;
  }
  return out;
}
