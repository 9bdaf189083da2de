/*
 * Compares text, binary and GUID values and answers -1, 0 or 1. Narrow and wide texts meet in
 * CompareText, which walks tokens when a parse type is set and otherwise compares characters. The
 * mixed and GUID comparators first turn their values into texts, put the new lengths into a copy
 * of the flag and hand over to the plain text comparators; an error mark on the copy is then
 * carried back to the caller's flag. Indicators count bytes, not units.
 */
#include "tlymcmp/compare/cmptext.h"

#include <sql.h>
#include <sqlext.h>

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"
#include "tlympt/qvsqltext.h"
#include "tlympt/qvtext.h"

namespace {

// CompareStreams keeps 2 for an unreadable stream, so a raw token difference of 2 must be cut down
// to 1 before it is returned.
int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

// The length of a value in units: its indicator, but never past its NUL, so
// that a value cut short by its buffer is not read beyond it.
template <class T>
size_t Units(const T* v, int64_t ind) {
  // A negative indicator gives no length, so the value runs to its NUL. Otherwise bytes become
  // units: 10 bytes of UTF-16 are 5 units, but with a NUL after 3 units the answer is 3.
  size_t n = CharSet<T>::GetLength(v);
  if (ind < 0) return n;
  size_t byInd = static_cast<size_t>(ind) / sizeof(T);
  return byInd < n ? byInd : n;
}

// Walks two token streams together; 2 when a stream could not be read.
template <class Stream, class Token>
int CompareStreams(Stream& a, Stream& b, bool cs) {
  Token ta, tb;
  for (;;) {
    // An answer of 1 is the end of a stream, a negative one a failure. The stream that ends first
    // sorts first, and a difference found early decides the result before any later token is read.
    long ra = a.GetCompareToken(ta), rb = b.GetCompareToken(tb);
    if (ra == 1 && rb == 1) return 0;
    if (ra == 1) return rb < 0 ? 2 : -1;
    if (ra < 0 || rb < 0) return 2;
    if (rb == 1) return 1;
    if (int c = ta.Compare(tb, cs)) return Sign(c);
  }
}

template <class T>
int CompareText(const T* a, const T* b, const tagCmpFlag& flag, const tagCmpProperty* const props[2]) {
  // One case-insensitive side is enough to ignore case for the pair.
  const bool cs = props[0]->m_bCaseSensitive && props[1]->m_bCaseSensitive;
  const PARSETYPE& parse = props[0]->GetParseType();
  if (!parse.Is(PARSETYPE::NONE)) {
    const size_t na = Units(a, flag.m_nInd[0]), nb = Units(b, flag.m_nInd[1]);
    // 2 remains when the parse type is neither SQL nor Text, or when a stream fails. Both cases
    // fall through to the plain comparison below.
    int r = 2;
    if (parse.Is(PARSETYPE::SQL)) {
      CQVSQLTextT<T> sa(a, na), sb(b, nb);
      r = CompareStreams<CQVSQLTextT<T>, SQLToken<T>>(sa, sb, cs);
    } else if (parse.Is(PARSETYPE::Text)) {
      CQVTextT<T> sa(a, na), sb(b, nb);
      r = CompareStreams<CQVTextT<T>, TextToken<T>>(sa, sb, cs);
    }
    if (r != 2) return r;
  }
  if (!flag.m_bRTrimmed) return cs ? CompareTextExact(a, b) : Sign(CharSet<T>::_tcsicmp_t(a, b));
  // For trimmed values the indicators set the lengths: 'ab' and two blanks with an indicator of 2
  // equals 'ab'. A negative indicator counts as empty here, whereas Units reads such a value to
  // its NUL.
  const int64_t la = flag.m_nInd[0] < 0 ? 0 : flag.m_nInd[0] / static_cast<int64_t>(sizeof(T));
  const int64_t lb = flag.m_nInd[1] < 0 ? 0 : flag.m_nInd[1] / static_cast<int64_t>(sizeof(T));
  if (la == 0) return lb == 0 ? 0 : -1;
  if (lb == 0) return 1;
  const size_t n = static_cast<size_t>(la < lb ? la : lb);
  int c = cs ? CharSet<T>::_tcsncmp_t(a, b, n) : CharSet<T>::_tcsnicmp_t(a, b, n);
  if (c) return Sign(c);
  return la == lb ? 0 : la < lb ? -1 : 1;
}

// UTF-8 text of at most 40 characters, for messages.
std::string Head40(const char* s) {
  size_t i = 0, chars = 0, n = std::strlen(s);
  while (i < n && chars < 40) i += qvutf::Utf8SeqLen(static_cast<unsigned char>(s[i])), ++chars;
  // A sequence cut off at the end of the text can carry i past n, so the length is capped.
  return std::string(s, i < n ? i : n);
}

void ConvertFailure(const char* first, const char* left) {
  std::string text = QVFormatMessage(
      "%1!s!\nComparison result for the two strings may be incorrect.\nConvert from string starts with: '%2!s!'",
      {first, Head40(left)});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Convert String", 0, "CmpSQL_VARCHAR_WVARCHAR");
  CQVMsg::Get().LogBlank(LOGTYPE::ERR);
}

}  // namespace

int CmpSQL_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]) {
  return CompareText(static_cast<const char*>(l), static_cast<const char*>(r), flag, props);
}

int CmpSQL_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]) {
  return CompareText(static_cast<const ushort*>(l), static_cast<const ushort*>(r), flag, props);
}

namespace {
// A wide value as UTF-8 into `out`; what is no character (an unpaired
// surrogate) becomes U+FFFD, and the answer is false. The join and the sort
// of the wide side both read a wide value so, whatever it holds.
bool WideAsUtf8(const ushort* wide, size_t units, std::string& out) {
  out.clear();  // the converter appends
  // The strict conversion comes first because its failure is what tells the caller to mark the
  // error; the lenient text then replaces whatever was written so far.
  if (qvutf::Utf16ToUtf8(wide, units, out)) return true;
  out = qvutf::Utf16ToUtf8Lenient(wide, units);
  return false;
}

// A zero or negative indicator yields no units without touching the value, so Units' reading to
// the NUL is never reached from here.
size_t WideUnits(const void* v, int64_t ind) {
  return ind <= 0 ? 0 : Units(static_cast<const ushort*>(v), ind);
}
}  // namespace

int CmpSQL_VARCHAR_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                            const tagCmpProperty* const props[2]) {
  // Grown, never freed: a comparison thread converts many values.
  thread_local std::string utf8;
  const char* left = static_cast<const char*>(l);
  size_t units = WideUnits(r, flag.m_nInd[1]);
  // The limit is 536870911 units, which keeps the reservation of units * 4 + 1 bytes within an int
  // (2147483645 at most). A larger value is not compared at all: the left one is reported as less,
  // with the error mark.
  if (units > (static_cast<size_t>(INT_MAX) - 1) / 4) {
    ConvertFailure("Unable to convert string to unicode for compariing, string is too large", left);
    flag.SetError();
    return -1;
  }
  try {
    // UTF-8 takes at most three bytes per UTF-16 unit, so this is ample. Reserving up front brings
    // a failed allocation here, where it can be reported.
    if (utf8.capacity() < units * 4 + 1) utf8.reserve(units * 4 + 1);
  } catch (const std::bad_alloc&) {
    ConvertFailure("Unable to convert string to unicode for comparing, memory allocation failure", left);
    flag.SetError();
    return -1;
  }
  if (!WideAsUtf8(static_cast<const ushort*>(r), units, utf8)) {
    ConvertFailure(
        "Failed to convert unicode string to UTF-8 for comparing, string may contain invalid sequence(s) of "
        "characters",
        left);
    flag.SetError();
  }
  // The right value is now narrow, so its indicator must be the UTF-8 byte count. The mark is
  // cleared on the copy so that HasError speaks of this call alone.
  tagCmpFlag f = flag;
  f.m_nInd[1] = static_cast<int64_t>(utf8.size());
  f.m_bError = false;
  int rc = CmpSQL_VARCHAR(left, utf8.c_str(), f, props);
  if (f.HasError()) flag.SetError();
  return rc;
}

// Both sides are converted because the two encodings order some characters differently: U+1F600
// begins with unit D83D and sorts before U+FF5E in UTF-16, but after it in UTF-8 (F0 against EF).
// Each value needs its own buffer, as both are read together.
int CmpSQL_WVARCHAR_AS_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                               const tagCmpProperty* const props[2]) {
  thread_local std::string a, b;
  const bool okA = WideAsUtf8(static_cast<const ushort*>(l), WideUnits(l, flag.m_nInd[0]), a);
  const bool okB = WideAsUtf8(static_cast<const ushort*>(r), WideUnits(r, flag.m_nInd[1]), b);
  if (!okA || !okB) flag.SetError();
  tagCmpFlag f = flag;
  f.m_nInd[0] = static_cast<int64_t>(a.size());
  f.m_nInd[1] = static_cast<int64_t>(b.size());
  f.m_bError = false;
  int rc = CmpSQL_VARCHAR(a.c_str(), b.c_str(), f, props);
  if (f.HasError()) flag.SetError();
  return rc;
}

int CmpSQL_BINARY(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  const size_t la = flag.m_nInd[0] < 0 ? 0 : static_cast<size_t>(flag.m_nInd[0]);
  const size_t lb = flag.m_nInd[1] < 0 ? 0 : static_cast<size_t>(flag.m_nInd[1]);
  const size_t n = la < lb ? la : lb;
  // With an empty side memcmp is not called, so its pointer does not matter; the lengths alone
  // then decide, and the empty value sorts first.
  if (n) {
    if (int c = std::memcmp(l, r, n)) return Sign(c);
  }
  return la == lb ? 0 : la < lb ? -1 : 1;
}

int CmpSQL_GUID(const void* l, const void* r, const tagCmpFlag&, const tagCmpProperty* const[2]) {
  const SQLGUID& a = *static_cast<const SQLGUID*>(l);
  const SQLGUID& b = *static_cast<const SQLGUID*>(r);
  // The node part first, then the clock sequence, then the time fields
  // (those descending): the order the GUID's own server sorts it in.
  if (int c = std::memcmp(a.Data4 + 2, b.Data4 + 2, 6)) return Sign(c);
  if (int c = std::memcmp(a.Data4, b.Data4, 2)) return Sign(c);
  if (a.Data1 != b.Data1) return a.Data1 > b.Data1 ? -1 : 1;
  if (a.Data2 != b.Data2) return a.Data2 > b.Data2 ? -1 : 1;
  if (a.Data3 != b.Data3) return a.Data3 > b.Data3 ? -1 : 1;
  return 0;
}

namespace {
template <class T>
int CompareGuidText(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2],
                    PFCMP text) {
  T buf[40];
  CharSet<T>::ToString(*static_cast<const SQLGUID*>(l), buf, 40);
  tagCmpFlag f = flag;
  // The GUID text has 36 units, given in bytes as indicators are: 36 for char, 72 for ushort.
  f.m_nInd[0] = static_cast<int64_t>(36 * sizeof(T));
  f.m_bError = false;
  int rc = text(buf, r, f, props);
  if (f.HasError()) flag.SetError();
  return rc;
}
}  // namespace

int CmpSQL_GUID_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]) {
  return CompareGuidText<char>(l, r, flag, props, CmpSQL_VARCHAR);
}

int CmpSQL_GUID_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                         const tagCmpProperty* const props[2]) {
  return CompareGuidText<ushort>(l, r, flag, props, CmpSQL_WVARCHAR);
}

namespace {
// Needed beside CmpSQL_GUID because that one starts with the last six bytes of the GUID, while a
// text comparison starts with its first characters, so the same rows come out in different orders.
template <class T>
int CompareGuidsAsText(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2],
                       PFCMP text) {
  T a[40], b[40];
  CharSet<T>::ToString(*static_cast<const SQLGUID*>(l), a, 40);
  CharSet<T>::ToString(*static_cast<const SQLGUID*>(r), b, 40);
  tagCmpFlag f = flag;
  f.m_nInd[0] = f.m_nInd[1] = static_cast<int64_t>(36 * sizeof(T));
  f.m_bError = false;
  int rc = text(a, b, f, props);
  if (f.HasError()) flag.SetError();
  return rc;
}
}  // namespace

int CmpSQL_GUID_AS_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                           const tagCmpProperty* const props[2]) {
  return CompareGuidsAsText<char>(l, r, flag, props, CmpSQL_VARCHAR);
}

int CmpSQL_GUID_AS_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                            const tagCmpProperty* const props[2]) {
  return CompareGuidsAsText<ushort>(l, r, flag, props, CmpSQL_WVARCHAR);
}
