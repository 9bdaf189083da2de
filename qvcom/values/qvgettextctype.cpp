// Rendering of the non-text C types: numbers, bits, binary, GUIDs, dates,
// times, timestamps, the SQL Server time types and intervals.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "qvcom/base/qvnumtext.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvnumeric.h"
#include "qvcom/values/qvodbcdatatype.h"

namespace {
// Drops trailing fraction zeros of a "...hh:mm:ss.fff" text in place, and the
// point when no digit remains.
size_t TrimFractionZeros(char* s, size_t len) {
  // The search stays within len. A text without a point comes back unchanged, so the zeros of
  // "10:00:00" are never mistaken for fraction digits.
  const char* dot = static_cast<const char*>(std::memchr(s, '.', len));
  if (!dot) return len;
  while (len > 0 && s[len - 1] == '0' && s + len - 1 > dot) --len;
  // If every fraction digit was zero, the loop stops at the point and the point goes too:
  // "12:00:05.500" becomes "12:00:05.5", and "12:00:05.000" becomes "12:00:05".
  if (s + len - 1 == dot) --len;
  s[len] = 0;
  return len;
}
}  // namespace

// A fixed text, cut to the buffer; the required length is the whole text.
char* GETTEXT::RenderFixed(const char* text, size_t width) {
  // GetNonFinite describes the last value rendered, so a text rendered here must clear what an
  // earlier floating value left behind.
  m_chNonFinite = 0;
  // Set before the buffer check, so the needed length is known even when there is no buffer to
  // write to.
  m_nRequired = width;
  if (!m_pBuf || !m_nBufSize) return m_pBuf;
  // One byte is kept for the terminator. The check above rules out size 0, where the subtraction
  // would wrap around.
  size_t n = std::min<size_t>(width, m_nBufSize - 1);
  std::memcpy(m_pBuf, text, n);
  m_pBuf[n] = 0;
  return m_pBuf;
}

char* GETTEXT::RenderFloat(double v, int digits, bool single) {
  // Records NaN or the sign of an infinity beside the text, so a caller can ask GetNonFinite
  // instead of parsing the buffer.
  m_chNonFinite = std::isnan(v) ? 'n' : std::isinf(v) ? (v < 0 ? '-' : '+') : 0;
  // Text that is read back (sync scripts, literals) must give the same value
  // again; the display keeps the customary number of digits.
  if (m_bNoFormat) digits = 0;
  // A single value arrives widened to double and is narrowed back without loss, so its digits are
  // chosen at float precision and not from the longer double expansion.
  std::string text = single ? qvnumtext::FloatText(static_cast<float>(v), digits) : qvnumtext::FloatText(v, digits);
  const size_t n = text.size();
  m_nRequired = n;
  if (!m_pBuf || !m_nBufSize) return m_pBuf;
  // A number is written whole or not at all, because a cut one would read as a different value:
  // 12345 cut to 123. When it does not fit, the buffer is empty and m_nRequired makes IsTruncated
  // true.
  if (n + 1 <= m_nBufSize)
    std::memcpy(m_pBuf, text.c_str(), n + 1);
  else
    m_pBuf[0] = 0;
  return m_pBuf;
}

// Defines a renderer that ignores length and attributes and widens the value to long long. It
// suits only types whose whole range fits there, and v must point to a value of exactly the named
// type.
#define QV_INT_RENDERER(name, type)                                                                     \
  char* GETTEXT::name(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {          \
    return RenderInteger(static_cast<long long>(*static_cast<const type*>(v)));                         \
  }
QV_INT_RENDERER(GetTextSQL_C_SSHORT, SQLSMALLINT)
QV_INT_RENDERER(GetTextSQL_C_USHORT, SQLUSMALLINT)
QV_INT_RENDERER(GetTextSQL_C_SLONG, SQLINTEGER)
QV_INT_RENDERER(GetTextSQL_C_ULONG, SQLUINTEGER)
QV_INT_RENDERER(GetTextSQL_C_STINYINT, SQLSCHAR)
QV_INT_RENDERER(GetTextSQL_C_UTINYINT, SQLCHAR)
QV_INT_RENDERER(GetTextSQL_C_SBIGINT, SQLBIGINT)

char* GETTEXT::GetTextSQL_C_UBIGINT(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  // Kept out of the macro because a cast to long long would turn large values negative:
  // 18446744073709551615 would print as -1.
  return RenderInteger(*static_cast<const SQLUBIGINT*>(v));
}

char* GETTEXT::GetTextSQL_C_FLOAT(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  // The 7 display digits, like the 15 for double, apply only while m_bNoFormat is off; RenderFloat
  // replaces them with 0 otherwise.
  return RenderFloat(*static_cast<const SQLREAL*>(v), 7, true);
}

char* GETTEXT::GetTextSQL_C_DOUBLE(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  return RenderFloat(*static_cast<const SQLDOUBLE*>(v), 15, false);
}

char* GETTEXT::GetTextSQL_C_BIT(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  // Any nonzero byte counts as 1, not just the value 1.
  return SetBufExA(*static_cast<const unsigned char*>(v) ? "1" : "0", 1);
}

char* GETTEXT::GetTextSQL_C_BINARY(const void* v, SQLLEN len, const tagBoundColAttr&, const tagBoundColAttr*) {
  const auto* b = static_cast<const unsigned char*>(v);
  // A negative length, such as a null indicator, counts as no bytes and leaves just the prefix.
  const size_t n = len > 0 ? static_cast<size_t>(len) : 0;
  const char* prefix = m_bBinaryNoPrefix ? "" : m_bMakeUpperCase ? "0X" : "0x";
  const size_t pl = std::strlen(prefix);
  // Each byte takes two digits, so 3 bytes with a prefix need 2 + 6 = 8 characters, terminator not
  // counted.
  m_nRequired = pl + 2 * n;
  if (!m_pBuf) return m_pBuf;
  if (m_nBufSize < pl + 1) {
    SetTextTruncatedA();
    return m_pBuf;
  }
  // The extra byte copied is the prefix's terminator, so the buffer holds a valid text even if no
  // byte follows.
  std::memcpy(m_pBuf, prefix, pl + 1);
  static const char hex[] = "0123456789abcdef";
  size_t pos = pl, i = 0;
  // Room is needed for two digits and the terminator, so a byte is never split. With size 8 and a
  // prefix, bytes go in at positions 2 and 4; at 6 the test is 9 <= 8 and the loop stops.
  for (; i < n && pos + 3 <= m_nBufSize; ++i) {
    m_pBuf[pos++] = hex[b[i] >> 4];
    m_pBuf[pos++] = hex[b[i] & 0xF];
  }
  m_pBuf[pos] = 0;
  // Bytes are left over only when the loop ran out of room.
  if (i < n) SetTextTruncatedA();
  return m_pBuf;
}

char* GETTEXT::GetTextSQL_C_GUID(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  // 32 hex digits and 4 hyphens.
  m_nRequired = 36;
  if (!m_pBuf) return m_pBuf;
  if (m_nBufSize < 5) {
    SetTextTruncatedA();
    return m_pBuf;
  }
  CharSet<char>::ToString(*static_cast<const SQLGUID*>(v), m_pBuf, m_nBufSize);
  return m_pBuf;
}

char* GETTEXT::GetTextSQL_C_TYPE_DATE(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  const auto& d = *static_cast<const DATE_STRUCT*>(v);
  char buf[32];
  // Fields are zero-padded but not range-checked. Even the longest result, "-32768-65535-65535",
  // fits the local buffer.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return RenderFixed(buf, std::strlen(buf));
}

char* GETTEXT::GetTextSQL_C_TYPE_TIME(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  const auto& t = *static_cast<const TIME_STRUCT*>(v);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return RenderFixed(buf, std::strlen(buf));
}

char* GETTEXT::GetTextSQL_C_TYPE_TIMESTAMP(const void* v, SQLLEN, const tagBoundColAttr& a,
                                           const tagBoundColAttr* a2) {
  const auto& t = *static_cast<const TIMESTAMP_STRUCT*>(v);
  // The counterpart column sets the number of fraction digits only if it is a timestamp as well;
  // otherwise the column's own scale counts.
  const tagBoundColAttr& src =
      (a2 && (a2->m_nCType == SQL_C_TYPE_TIMESTAMP || a2->m_nCType == SQL_C_TIMESTAMP)) ? *a2 : a;
  int p = std::max<int>(src.m_nDecimalDigits, 0);
  // 19 characters reach up to the seconds, the 20th is the point, and at most 9 digits follow.
  // Scale 3 gives width 23, so a fraction of 123456789 shows as ".123", cut and not rounded.
  size_t width = p == 0 ? 19 : 20 + std::min(p, 9);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%09u", t.year, t.month, t.day, t.hour, t.minute,
                t.second, static_cast<unsigned>(t.fraction));
  // Keeps the terminator written next inside the formatted text.
  width = std::min(width, std::strlen(buf));
  buf[width] = 0;
  // Zeros are trimmed only if the untrimmed text fits. Otherwise the untrimmed width is reported
  // as required, which is enough for the trimmed text after the buffer has grown.
  if (m_bRTrimZero && width > 20 && m_nBufSize >= width + 1) width = TrimFractionZeros(buf, width);
  return RenderFixed(buf, width);
}

char* GETTEXT::GetTextSQL_SS_TIME2(const void* v, SQLLEN, const tagBoundColAttr& a, const tagBoundColAttr* a2) {
  const auto& t = *static_cast<const SQL_SS_TIME2_STRUCT*>(v);
  // As for timestamps, a counterpart of another C type has no say in the digits.
  const tagBoundColAttr& src = (a2 && a2->m_nCType == SQL_SS_TIME2) ? *a2 : a;
  int p = std::max<int>(src.m_nDecimalDigits, 0);
  size_t width = p == 0 ? 8 : 9 + std::min(p, 7);
  char buf[64];
  // The fraction is divided by 100 to leave seven digits: 123456700 becomes 1234567. The %07u
  // padding keeps leading zeros, so 100 prints as ".0000001".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%07u", t.hour, t.minute, t.second,
                static_cast<unsigned>(t.fraction / 100));
  width = std::min(width, std::strlen(buf));
  buf[width] = 0;
  if (m_bRTrimZero && width > 9 && m_nBufSize >= width + 1) width = TrimFractionZeros(buf, width);
  return RenderFixed(buf, width);
}

char* GETTEXT::GetTextSQL_SS_TIMESTAMPOFFSET(const void* v, SQLLEN, const tagBoundColAttr& a,
                                             const tagBoundColAttr* a2) {
  const auto& t = *static_cast<const SQL_SS_TIMESTAMPOFFSET_STRUCT*>(v);
  const tagBoundColAttr& src = (a2 && a2->m_nCType == SQL_SS_TIMESTAMPOFFSET) ? *a2 : a;
  int p = std::max<int>(src.m_nDecimalDigits, 0);
  size_t width = p == 0 ? 19 : 20 + std::min(p, 7);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%07u", t.year, t.month, t.day, t.hour, t.minute,
                t.second, static_cast<unsigned>(t.fraction / 100));
  width = std::min(width, std::strlen(buf));
  buf[width] = 0;
  if (m_nBufSize >= width + 1) {
    // Trimming must come before the offset is appended, since it works from the end of the text
    // and would otherwise eat the zeros of an offset such as "+02:00".
    if (m_bRTrimZero && width > 20) width = TrimFractionZeros(buf, width);
    if (m_nBufSize > width + 1) {
      // Either field can carry the sign. An offset of half an hour west has hour 0 and minute -30,
      // and must show as " -00:30".
      bool neg = t.timezone_hour < 0 || t.timezone_minute < 0;
      char off[32];
      std::snprintf(off, sizeof off, neg ? " -%02d:%02d" : " +%02d:%02d", std::abs(t.timezone_hour),
                    std::abs(t.timezone_minute));
      // Space, sign and hh:mm make 7 characters.
      off[7] = 0;
      std::strcat(buf, off);
      width = std::strlen(buf);
    }
  }
  return RenderFixed(buf, width);
}

// ---- intervals -------------------------------------------------------------

char* GETTEXT::GetTextUnsignedLong(char* at, size_t room, uint32_t v) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%u", v);
  // Counted from the start of the buffer, so a sign already written before this position is
  // included.
  m_nRequired = static_cast<uint64_t>(at - m_pBuf) + static_cast<uint64_t>(n);
  // The digits are written whole or left out; in that case the buffer keeps what stood before
  // them.
  if (static_cast<size_t>(n) + 1 <= room) std::memcpy(at, buf, n + 1);
  return m_pBuf;
}

char* GETTEXT::GetTextUnsignedLong(char* at, size_t room, uint32_t v, bool minus) {
  // The sign needs room for itself and a terminator. Moving the position on lets the overload
  // above count it: -12 gives 1 + 2 = 3 required characters.
  if (minus && room >= 2) {
    *at++ = '-';
    *at = 0;
    --room;
  }
  return GetTextUnsignedLong(at, room, v);
}

namespace {
// The intval member of this ODBC struct is a union, so each renderer has to read the half that
// belongs to its interval type.
const SQL_INTERVAL_STRUCT& Iv(const void* v) { return *static_cast<const SQL_INTERVAL_STRUCT*>(v); }
}  // namespace

// The first argument is unused; the length is measured from the formatted text.
char* GETTEXT::SetTextFormatted(size_t, const char* fmt, ...) {
  char buf[128];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return RenderFixed(buf, std::strlen(buf));
}

char* GETTEXT::GetTextSQL_C_INTERVAL_YEAR(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  const auto& iv = Iv(v);
  if (!m_pBuf || !m_nBufSize) return m_pBuf;
  m_pBuf[0] = 0;
  // Also renders day intervals, which the header forwards here: day is the first field of
  // day_second, just as year is of year_month, so both share the same place in the union.
  return GetTextUnsignedLong(m_pBuf, m_nBufSize, iv.intval.year_month.year, iv.interval_sign == SQL_TRUE);
}

char* GETTEXT::GetTextSQL_C_INTERVAL_MONTH(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  const auto& iv = Iv(v);
  if (!m_pBuf || !m_nBufSize) return m_pBuf;
  m_pBuf[0] = 0;
  // Hour intervals are forwarded here for the same reason: month and hour are both the second
  // field of their struct.
  return GetTextUnsignedLong(m_pBuf, m_nBufSize, iv.intval.year_month.month, iv.interval_sign == SQL_TRUE);
}

char* GETTEXT::GetTextSQL_C_INTERVAL_MINUTE(const void* v, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  const auto& iv = Iv(v);
  if (!m_pBuf || !m_nBufSize) return m_pBuf;
  m_pBuf[0] = 0;
  return GetTextUnsignedLong(m_pBuf, m_nBufSize, iv.intval.day_second.minute, iv.interval_sign == SQL_TRUE);
}

// Interval fields are unsigned and the sign is a separate flag, so it is printed once in front of
// the leading field.
#define QV_SIGN(iv) ((iv).interval_sign == SQL_TRUE ? "-" : "")

char* GETTEXT::GetTextSQL_C_INTERVAL_YEAR_TO_MONTH(const void* v, SQLLEN, const tagBoundColAttr&,
                                                   const tagBoundColAttr*) {
  const auto& iv = Iv(v);
  // The leading field is not padded, the next has two digits: minus 2 years 3 months is "-2-03".
  return SetTextFormatted(0, "%s%u-%02u", QV_SIGN(iv), iv.intval.year_month.year, iv.intval.year_month.month);
}

char* GETTEXT::GetTextSQL_C_INTERVAL_DAY_TO_HOUR(const void* v, SQLLEN, const tagBoundColAttr&,
                                                 const tagBoundColAttr*) {
  const auto& d = Iv(v).intval.day_second;
  return SetTextFormatted(0, "%s%u %02u", QV_SIGN(Iv(v)), d.day, d.hour);
}

char* GETTEXT::GetTextSQL_C_INTERVAL_DAY_TO_MINUTE(const void* v, SQLLEN, const tagBoundColAttr&,
                                                   const tagBoundColAttr*) {
  const auto& d = Iv(v).intval.day_second;
  return SetTextFormatted(0, "%s%u %02u:%02u", QV_SIGN(Iv(v)), d.day, d.hour, d.minute);
}

char* GETTEXT::GetTextSQL_C_INTERVAL_HOUR_TO_MINUTE(const void* v, SQLLEN, const tagBoundColAttr&,
                                                    const tagBoundColAttr*) {
  const auto& d = Iv(v).intval.day_second;
  return SetTextFormatted(0, "%s%u:%02u", QV_SIGN(Iv(v)), d.hour, d.minute);
}

// Forms a whole function body, return included. It needs parameters named v, a and a2, and
// declares iv and d for the arguments to use. After SetTextFormatted, m_nRequired is also the
// offset of the terminator, so the fraction is appended there, but only if the text before it was
// not cut.
#define QV_WITH_FRACTION(...)                                                                            \
  const auto& iv = Iv(v);                                                                                \
  const auto& d = iv.intval.day_second;                                                                  \
  SetTextFormatted(0, __VA_ARGS__);                                                                      \
  if (a.m_nDecimalDigits > 0 && m_pBuf && m_nRequired + 1 <= m_nBufSize)                                 \
    AddIntervalFractionText(m_pBuf + m_nRequired, m_nBufSize - m_nRequired, a.m_nDecimalDigits, a2,      \
                            d.fraction);                                                                 \
  return m_pBuf;

char* GETTEXT::GetTextSQL_C_INTERVAL_DAY_TO_SECOND(const void* v, SQLLEN, const tagBoundColAttr& a,
                                                   const tagBoundColAttr* a2) {
  QV_WITH_FRACTION("%s%u %02u:%02u:%02u", QV_SIGN(iv), d.day, d.hour, d.minute, d.second)
}

char* GETTEXT::GetTextSQL_C_INTERVAL_HOUR_TO_SECOND(const void* v, SQLLEN, const tagBoundColAttr& a,
                                                    const tagBoundColAttr* a2) {
  QV_WITH_FRACTION("%s%u:%02u:%02u", QV_SIGN(iv), d.hour, d.minute, d.second)
}

char* GETTEXT::GetTextSQL_C_INTERVAL_MINUTE_TO_SECOND(const void* v, SQLLEN, const tagBoundColAttr& a,
                                                      const tagBoundColAttr* a2) {
  QV_WITH_FRACTION("%s%u:%02u", QV_SIGN(iv), d.minute, d.second)
}

char* GETTEXT::GetTextSQL_C_INTERVAL_SECOND(const void* v, SQLLEN, const tagBoundColAttr& a,
                                            const tagBoundColAttr* a2) {
  const auto& iv = Iv(v);
  tagIntervalSecondField f(static_cast<int16_t>(iv.interval_sign == SQL_TRUE), iv.intval.day_second.second,
                           static_cast<int32_t>(iv.intval.day_second.fraction), a.m_nDecimalDigits);
  // The column size serves as the showSeconds switch: at 0 the whole seconds are left out and only
  // sign and fraction appear.
  return GetText(f, a.m_nColumnSize, a2);
}

char* GETTEXT::GetText(const tagIntervalSecondField& f, uint64_t showSeconds, const tagBoundColAttr* a2) {
  if (!m_pBuf || !m_nBufSize) return m_pBuf;
  char buf[32] = "";
  if (f.sign == 1) std::strcat(buf, "-");
  if (showSeconds) std::snprintf(buf + std::strlen(buf), sizeof buf - std::strlen(buf), "%u", f.seconds);
  // Sets m_nRequired to the end of this part, which is where the fraction is attached below.
  RenderFixed(buf, std::strlen(buf));
  if (f.precision > 0 && m_nRequired + 1 <= m_nBufSize)
    AddIntervalFractionText(m_pBuf + m_nRequired, m_nBufSize - m_nRequired, f.precision, a2,
                            static_cast<uint32_t>(f.fraction));
  return m_pBuf;
}

char* GETTEXT::AddIntervalFractionText(char* at, size_t room, int16_t precision, const tagBoundColAttr* a2,
                                       uint32_t fraction) {
  // c is the column's own precision, d the number of its digits to show, and e the counterpart's
  // digits, or -1 if it has no influence.
  int c = precision, d = c, e = -1;
  // The fraction follows the counterpart's digits when that column has seconds
  // in an interval or a decimal scale.
  const CQVODBCDataType& types = CQVODBCDataType::Get();
  if (a2 && (types.HasSecondDateTimeInterval(a2->m_nSQLType) || types.IsDecimalDigitsDisplay(a2->m_nSQLType)) &&
      a2->m_nDecimalDigits != 255) {
    e = a2->m_nDecimalDigits;
    d = e < c ? e : c;
  }
  char frac[64];
  // The fraction counts units of the last digit, so it is padded on the left to c digits: 45 at
  // precision 3 is ".045". The limit of 40 keeps the text inside frac.
  int n = std::snprintf(frac, sizeof frac, ".%0*u", std::min(c, 40), fraction);
  // The point is the extra character. With precision 6 and a counterpart of 3, ".123456" is cut to
  // ".123" without rounding.
  n = std::min(n, d + 1);
  frac[n] = 0;
  std::string text(frac);
  bool fitted = static_cast<size_t>(n) + 1 <= room;
  // A counterpart with more digits is matched by adding zeros: ".123" against 6 digits becomes
  // ".123000".
  if (e > c && fitted) text.append(static_cast<size_t>(e - c), '0');
  size_t before = static_cast<size_t>(at - m_pBuf);
  // Room must be at least 1 or the subtraction wraps around; both callers here check this first.
  size_t k = std::min(text.size(), room - 1);
  std::memcpy(at, text.data(), k);
  at[k] = 0;
  m_nRequired = before + (fitted ? text.size() : static_cast<size_t>(n));
  // Must follow the assignment of m_nRequired, because the trimming relies on IsTruncated, which
  // reads it.
  if (m_bRTrimZero) RtrimSecondFractionZero();
  return m_pBuf;
}

int32_t GETTEXT::RtrimSecondFractionZero() {
  // A cut text is left alone: its last zero need not be the end of the fraction, and m_nRequired
  // must keep the length needed for growing.
  if (!m_pBuf || IsTruncated()) return 0;
  size_t len = std::strlen(m_pBuf), orig = len;
  const char* dot = std::strchr(m_pBuf, '.');
  if (!dot) return 0;
  while (len > 0 && m_pBuf[len - 1] == '0' && m_pBuf + len - 1 > dot) --len;
  bool changed = len != orig;
  if (m_pBuf + len - 1 == dot) {
    changed = true;
    // With no seconds before the point, ".000" becomes "0" and not an empty text. "5.000" simply
    // loses its point and becomes "5".
    if (dot == m_pBuf)
      m_pBuf[0] = '0';
    else
      --len;
  }
  m_pBuf[len] = 0;
  if (!changed) return 0;
  // The required length follows the shortened text, so later appends and length checks agree with
  // the buffer.
  m_nRequired = len;
  return 1;
}

char* GETTEXT::GetTextSQL_C_NUMERIC(const void*, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  return SetBufExA("<To Do>", -3);
}

// The value is never read; the same placeholder text is shown for whatever is passed.
char* GETTEXT::GetTextNotImplemented(const void*, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*) {
  return SetBufExA("<Text display not implemented>", -3);
}
