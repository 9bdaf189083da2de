/*
 * Supplies CharSet's text constants and operations for char and ushort from one set of templates.
 * Each constant is written once as a narrow literal; the unit size decides whether its pointer
 * leads to that literal or to a 16-bit copy. Comparison, number parsing and GUID text work unit by
 * unit, while CopyNumberToChar converts UTF-16 through qvutf and reports failure through CQVMsg.
 */
#include "qvcom/base/qvcharset.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>

#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvutf.h"

namespace {
// A 16-bit copy of an ASCII literal, built at compile time.
template <size_t N>
struct Widen {
  // N counts the literal's terminator, so the copy is terminated too.
  ushort s[N];
  constexpr Widen(const char (&a)[N]) : s{} {
    for (size_t i = 0; i < N; ++i) s[i] = static_cast<unsigned char>(a[i]);
  }
};

// The narrow text itself for char, its 16-bit copy for ushort.
template <class T, size_t N>
constexpr const T* PickText(const char (&a)[N], const Widen<N>& w) {
  // The branch not taken must be discarded at compile time, since its pointer type does not
  // convert to const T*.
  if constexpr (sizeof(T) == 1)
    return a;
  else
    return w.s;
}
}  // namespace

// Generic member definitions rather than one explicit specialization per
// character type: the header's extern template declarations come first, and
// a specialization after them is ill-formed (clang refuses it).
#define QV_CS_TEXT(name, lit)                 \
  static constexpr Widen w_##name(lit);       \
  template <class T>                          \
  const T* const CharSet<T>::name = PickText<T>(lit, w_##name);

QV_CS_TEXT(CRLF, "\r\n")
QV_CS_TEXT(CR_STR, "\r")
QV_CS_TEXT(LF_STR, "\n")
QV_CS_TEXT(TAB_STR, "\t")
QV_CS_TEXT(SPACE_STR, " ")
QV_CS_TEXT(DOUBLE_QUOTE_STR, "\"")
QV_CS_TEXT(EmptyStr, "")
QV_CS_TEXT(WHITESPACE, " \t\n\r")
QV_CS_TEXT(ELLIPSIS, "...")
QV_CS_TEXT(MORE, "<more>")
QV_CS_TEXT(BACKSLASH_JSON, "\\\\")
QV_CS_TEXT(DOUBLE_QUOTE_JSON, "\\\"")
QV_CS_TEXT(BACKSPACE_JSON, "\\b")
QV_CS_TEXT(FORMFEED_JSON, "\\f")
QV_CS_TEXT(LF_JSON, "\\n")
QV_CS_TEXT(CR_JSON, "\\r")
QV_CS_TEXT(TAB_JSON, "\\t")
QV_CS_TEXT(VERTICAL_TAB_JSON, "\\u000b")
QV_CS_TEXT(AMPERSAND_XML, "&amp;")
QV_CS_TEXT(LT_XML, "&lt;")
QV_CS_TEXT(GT_XML, "&gt;")
QV_CS_TEXT(HTML_BR, "<br />")
QV_CS_TEXT(HTML_NBSP, "&nbsp;")
QV_CS_TEXT(GO, "GO")
QV_CS_TEXT(BEGIN, "BEGIN")
QV_CS_TEXT(END, "END")
QV_CS_TEXT(IF, "IF")
QV_CS_TEXT(FOR, "FOR")
QV_CS_TEXT(LOOP, "LOOP")
QV_CS_TEXT(TRAN, "TRAN")
QV_CS_TEXT(TRANSACTION, "TRANSACTION")
QV_CS_TEXT(WORK, "WORK")
QV_CS_TEXT(PROCEDURE, "PROCEDURE")
QV_CS_TEXT(TRIGGER, "TRIGGER")
QV_CS_TEXT(DROP, "DROP")
QV_CS_TEXT(ALTER, "ALTER")
QV_CS_TEXT(ENABLE, "ENABLE")
QV_CS_TEXT(DISABLE, "DISABLE")
QV_CS_TEXT(SELECT, "SELECT")
QV_CS_TEXT(DECLARE, "DECLARE")

template <class T>
const char* const CharSet<T>::GUID_FORMAT = "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x";
template <class T>
const uint32_t CharSet<T>::CLIPBOARD_FORMAT = sizeof(T) == 1 ? 1 : 13;

template <class T>
size_t CharSet<T>::GetLength(const T* s) {
  // A null pointer counts as empty text. The result is in code units, so a UTF-16 surrogate pair
  // counts as 2.
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

template <class T>
const T* CharSet<T>::FindChar(const T* buf, T ch, size_t count) {
  // Does not stop at a terminator: exactly count units are searched, and ch may itself be 0.
  for (size_t i = 0; i < count; ++i)
    if (buf[i] == ch) return buf + i;
  return nullptr;
}

// Narrow characters are classified by their unsigned byte under the current C
// locale, 16-bit units by the wide classification.
namespace {
// The <cctype> functions are undefined for negative values other than EOF; where char is signed,
// byte 0xE9 would arrive as -23.
inline unsigned U8(char c) { return static_cast<unsigned char>(c); }
// Half of a surrogate pair has no case of its own, so tolower and toupper return it unchanged.
inline bool IsSurrogate(ushort u) { return u >= 0xD800 && u <= 0xDFFF; }
}  // namespace
template <class T>
bool CharSet<T>::IsAlNum(T ch) {
  if constexpr (sizeof(T) == 1) return std::isalnum(U8(ch)) != 0;
  else return std::iswalnum(ch) != 0;
}
template <class T>
bool CharSet<T>::IsDigit(T ch) {
  // The 16-bit branch accepts ASCII digits alone, the same ones ToI64 can convert.
  if constexpr (sizeof(T) == 1) return std::isdigit(U8(ch)) != 0;
  else return ch >= '0' && ch <= '9';
}
template <class T>
bool CharSet<T>::IsLower(T ch) {
  if constexpr (sizeof(T) == 1) return std::islower(U8(ch)) != 0;
  else return std::iswlower(ch) != 0;
}
template <class T>
bool CharSet<T>::IsUpper(T ch) {
  if constexpr (sizeof(T) == 1) return std::isupper(U8(ch)) != 0;
  else return std::iswupper(ch) != 0;
}
template <class T>
T CharSet<T>::tolower(T ch) {
  if constexpr (sizeof(T) == 1) return static_cast<T>(std::tolower(U8(ch)));
  else return IsSurrogate(ch) ? ch : static_cast<T>(std::towlower(ch));
}
template <class T>
T CharSet<T>::toupper(T ch) {
  if constexpr (sizeof(T) == 1) return static_cast<T>(std::toupper(U8(ch)));
  else return IsSurrogate(ch) ? ch : static_cast<T>(std::towupper(ch));
}

// True for null and empty text as well; a caller that needs at least one digit must test for that
// itself.
template <class T>
bool CharSet<T>::IsDigit(const char* s) {
  for (; s && *s; ++s)
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
  return true;
}
// Fails on a lower-case letter rather than requiring upper-case ones, so "A1" and "12" pass.
template <class T>
bool CharSet<T>::IsUpperCase(const char* s) {
  for (; s && *s; ++s)
    if (std::islower(static_cast<unsigned char>(*s))) return false;
  return true;
}
template <class T>
bool CharSet<T>::IsLowerCase(const char* s) {
  for (; s && *s; ++s)
    if (std::isupper(static_cast<unsigned char>(*s))) return false;
  return true;
}

// Skips leading blanks, takes one optional sign and stops at the first non-digit: " -12x" gives
// -12, and text without digits gives 0.
template <class T>
int64_t CharSet<T>::ToI64(const T* s) {
  if (!s) return 0;
  while (*s == ' ' || (*s >= 9 && *s <= 13)) ++s;
  bool neg = false;
  if (*s == '-' || *s == '+') neg = (*s++ == '-');
  uint64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = v * 10 + static_cast<uint64_t>(*s - '0');
  // Negating while still unsigned lets the smallest value through: for "-9223372036854775808" v is
  // 2^63, 0 - v is 2^63 again, and the cast yields INT64_MIN.
  return neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

// Parses like ToI64 but takes no minus sign, so "-5" stops at once and gives 0.
template <class T>
uint64_t CharSet<T>::ToUI64(const T* s) {
  if (!s) return 0;
  while (*s == ' ' || (*s >= 9 && *s <= 13)) ++s;
  if (*s == '+') ++s;
  uint64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = v * 10 + static_cast<uint64_t>(*s - '0');
  return v;
}

// Copies the terminator too; dst must have room for GetLength(src) + 1 units.
template <class T>
T* CharSet<T>::_tcscpy_t(T* dst, const T* src) {
  size_t i = 0;
  do dst[i] = src[i];
  while (src[i++]);
  return dst;
}

// Units compare as unsigned, so a UTF-8 lead byte such as 0xC3 sorts after 'z' even where char is
// signed.
template <class T>
int CharSet<T>::_tcsncmp_t(const T* a, const T* b, size_t n) {
  using U = std::make_unsigned_t<T>;
  for (size_t i = 0; i < n; ++i) {
    U x = static_cast<U>(a[i]), y = static_cast<U>(b[i]);
    if (x != y) return x < y ? -1 : 1;
    // Both texts ended together; going on would read past their terminators.
    if (!x) break;
  }
  return 0;
}
template <class T>
int CharSet<T>::_tcscmp_t(const T* a, const T* b) { return _tcsncmp_t(a, b, SIZE_MAX); }

template <class T>
int CharSet<T>::_tcsnicmp_t(const T* a, const T* b, size_t n) {
  using U = std::make_unsigned_t<T>;
  for (size_t i = 0; i < n; ++i) {
    U x = static_cast<U>(tolower(a[i])), y = static_cast<U>(tolower(b[i]));
    // The size of the difference has no meaning beyond its sign: "a" against "C" gives 97 - 99 =
    // -2.
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
    if (!x) break;
  }
  return 0;
}
template <class T>
int CharSet<T>::_tcsicmp_t(const T* a, const T* b) { return _tcsnicmp_t(a, b, SIZE_MAX); }

// The full text is 36 characters, so size, counted in units, must be 37 to hold it all. A smaller
// buffer gets a shortened but terminated text.
template <class T>
T* CharSet<T>::ToString(const SQLGUID& g, T* buf, size_t size) {
  if (!buf || size == 0) return buf;
  char tmp[40];
  std::snprintf(tmp, sizeof tmp, GUID_FORMAT, static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0],
                g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  size_t i = 0;
  for (; i + 1 < size && tmp[i]; ++i) buf[i] = static_cast<unsigned char>(tmp[i]);
  buf[i] = 0;
  return buf;
}

template <class T>
char* CharSet<T>::CopyNumberToChar(char* dst, const T* src, size_t count, size_t dstSize) {
  if constexpr (sizeof(T) == 1) {
    if (count) std::memcpy(dst, src, count);
    return dst;
  } else {
    if (count == 0) return dst;
    // Converted into a temporary first, so its length is known before dst is touched; on failure
    // dst stays as it was and the result is null.
    std::string out;
    errno = 0;
    bool ok = qvutf::Utf16ToUtf8(src, count, out);
    if (ok && out.size() > dstSize) {
      errno = ENOBUFS;
      ok = false;
    }
    if (!ok) {
      CQVMsg::Get().GetLastError("Convert To UTF-8", "CopyNumberToChar", 0, "CopyNumberToChar");
      return nullptr;
    }
    std::memcpy(dst, out.data(), out.size());
    return dst;
  }
}

// The member definitions are visible in this file alone, so these two instantiations provide the
// code that other files link to.
template struct CharSet<char>;
template struct CharSet<ushort>;
