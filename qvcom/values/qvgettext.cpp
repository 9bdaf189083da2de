/*
 * Holds one value as display text in a byte buffer, as UTF-8 or, when m_bUnicode is set, as
 * UTF-16. m_nRequired is the size in bytes the whole text needs without its terminator, and may
 * exceed what the buffer holds; the text is then cut, and GrowBufForRequired makes room for
 * rendering it again. SetBuf shows the usual order: ResetToNull clears the state of the previous
 * value, a renderer writes the text, and ClearAfterSet marks the result as not null. The
 * conversions and the case changes work in place on the same buffer.
 */
#include "qvcom/values/qvgettext.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvutf.h"

namespace {
// Copies a char16_t literal into a ushort array at compile time, since a pointer to one type
// cannot stand for the other. N includes the literal's terminator, so Len16 can measure the
// result.
template <size_t N>
struct Widen16 {
  ushort s[N];
  constexpr Widen16(const char16_t (&a)[N]) : s{} {
    for (size_t i = 0; i < N; ++i) s[i] = a[i];
  }
};
constexpr Widen16 wNULL(u"NULL");
constexpr Widen16 wSPACE(u"\u00B7"), wBACKSPACE(u"\u2408"), wTAB(u"\u2192"), wVTAB(u"\u2B7F"), wFF(u"\u21A1"),
    wCR(u"\u240D"), wLF(u"\u240A"), wNT(u"\u2400");
size_t Len16(const ushort* s) { return CharSet<ushort>::GetLength(s); }
}  // namespace

// The _A and _W constants spell the same characters in UTF-8 and UTF-16, so a change to one needs
// the same change in its twin above.
const char* const GETTEXT::SHOW_NULL_A = "NULL";
const char* const GETTEXT::SHOW_SPACE_A = "\xC2\xB7";
const char* const GETTEXT::SHOW_BACKSPACE_A = "\xE2\x90\x88";
const char* const GETTEXT::SHOW_TAB_A = "\xE2\x86\x92";
const char* const GETTEXT::SHOW_VERTICAL_TAB_A = "\xE2\xAD\xBF";
const char* const GETTEXT::SHOW_FF_A = "\xE2\x86\xA1";
const char* const GETTEXT::SHOW_CR_A = "\xE2\x90\x8D";
const char* const GETTEXT::SHOW_LF_A = "\xE2\x90\x8A";
const char* const GETTEXT::SHOW_NT_A = "\xE2\x90\x80";
const ushort* const GETTEXT::SHOW_NULL_W = wNULL.s;
const ushort* const GETTEXT::SHOW_SPACE_W = wSPACE.s;
const ushort* const GETTEXT::SHOW_BACKSPACE_W = wBACKSPACE.s;
const ushort* const GETTEXT::SHOW_TAB_W = wTAB.s;
const ushort* const GETTEXT::SHOW_VERTICAL_TAB_W = wVTAB.s;
const ushort* const GETTEXT::SHOW_FF_W = wFF.s;
const ushort* const GETTEXT::SHOW_CR_W = wCR.s;
const ushort* const GETTEXT::SHOW_LF_W = wLF.s;
const ushort* const GETTEXT::SHOW_NT_W = wNT.s;
// Lengths are in units of the encoding: the tab marker counts 3 as UTF-8 bytes but 1 as a UTF-16
// unit.
const size_t GETTEXT::m_cchSHOW_NULL_A = std::strlen(SHOW_NULL_A);
const size_t GETTEXT::m_cchSHOW_SPACE_A = std::strlen(SHOW_SPACE_A);
const size_t GETTEXT::m_cchSHOW_BACKSPACE_A = std::strlen(SHOW_BACKSPACE_A);
const size_t GETTEXT::m_cchSHOW_TAB_A = std::strlen(SHOW_TAB_A);
const size_t GETTEXT::m_cchSHOW_VERTICAL_TAB_A = std::strlen(SHOW_VERTICAL_TAB_A);
const size_t GETTEXT::m_cchSHOW_FF_A = std::strlen(SHOW_FF_A);
const size_t GETTEXT::m_cchSHOW_CR_A = std::strlen(SHOW_CR_A);
const size_t GETTEXT::m_cchSHOW_LF_A = std::strlen(SHOW_LF_A);
const size_t GETTEXT::m_cchSHOW_NT_A = std::strlen(SHOW_NT_A);
const size_t GETTEXT::m_cchSHOW_NULL_W = Len16(SHOW_NULL_W);
const size_t GETTEXT::m_cchSHOW_SPACE_W = Len16(SHOW_SPACE_W);
const size_t GETTEXT::m_cchSHOW_BACKSPACE_W = Len16(SHOW_BACKSPACE_W);
const size_t GETTEXT::m_cchSHOW_TAB_W = Len16(SHOW_TAB_W);
const size_t GETTEXT::m_cchSHOW_VERTICAL_TAB_W = Len16(SHOW_VERTICAL_TAB_W);
const size_t GETTEXT::m_cchSHOW_FF_W = Len16(SHOW_FF_W);
const size_t GETTEXT::m_cchSHOW_CR_W = Len16(SHOW_CR_W);
const size_t GETTEXT::m_cchSHOW_LF_W = Len16(SHOW_LF_W);
const size_t GETTEXT::m_cchSHOW_NT_W = Len16(SHOW_NT_W);

// ---- ReplacedCount ---------------------------------------------------------

void GETTEXT::ReplacedCount::Add(const ReplacedCount& o) {
  m_nTab += o.m_nTab;
  m_nCR += o.m_nCR;
  m_nLF += o.m_nLF;
  m_nEOS += o.m_nEOS;
  m_nInvalid += o.m_nInvalid;
}

void GETTEXT::ReplacedCount::Set(const GETTEXT& gt) {
  if (&gt.m_replaced != this) *this = gt.m_replaced;
}

// Lists the counts that are not zero: 2 tabs and 1 LF give "2 tab, 1 LF", and no replacements give
// an empty string. The invalid count is not part of the text. The returned pointer belongs to s
// and lasts only until s changes.
const char* GETTEXT::ReplacedCount::ToString(std::string& s) const {
  s.clear();
  const std::pair<uint64_t, const char*> parts[] = {
      {m_nTab, " tab"}, {m_nCR, " CR"}, {m_nLF, " LF"}, {m_nEOS, " end of string"}};
  for (const auto& [n, name] : parts) {
    if (!n) continue;
    if (!s.empty()) s += ", ";
    s += std::to_string(n) + name;
  }
  return s.c_str();
}

// ---- construction ----------------------------------------------------------

GETTEXT::GETTEXT(void* buf, uint64_t size, uint32_t flags)
    : m_nFlags(flags), m_pBuf(static_cast<char*>(buf)), m_nBufSize(buf ? size : 0), m_nSize(buf ? size : 0) {
  // Init comes after the buffer members are set, because it ends in ResetToNull, which writes to
  // the buffer.
  Init();
}

GETTEXT::GETTEXT(uint64_t size, uint32_t flags) : m_nFlags(flags) {
  // A size of 0 is a valid request for an object without a buffer; only a failed allocation is
  // reported.
  m_pBuf = size ? static_cast<char*>(std::malloc(size)) : nullptr;
  if (m_pBuf) {
    m_bOwnBuf = true;
    m_nBufSize = m_nSize = size;
  } else if (size) {
    CQVMsg::Get().GetLastError("Memory Allocation", nullptr, 0, "GETTEXT");
    std::string t = QVFormatMessage("Failed to allocate %1!d! bytes for GETTEXT buffer", {size});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "Memory Allocation", 0, "GETTEXT");
  }
  Init();
}

GETTEXT::~GETTEXT() {
  // A buffer passed in by the caller is not freed here, unless GrowBufForRequired has replaced it
  // with one of its own.
  if (m_bOwnBuf) std::free(m_pBuf);
}

void GETTEXT::Init() {
  uint32_t f = m_nFlags;
  m_bShowSpace = f & SHOW_SPACE_FLAG;
  m_bShowNull = f & SHOW_NULL_FLAG;
  m_bShowTab = f & SHOW_TAB_FLAG;
  m_bShowLineEndings = f & SHOW_LINE_ENDINGS_FLAG;
  m_bDrawTextPrefix = f & DRAW_TEXT_PREFIX;
  m_bGetColor = f & GET_COLOR;
  m_bNoFormat = f & NO_FORMAT;
  m_bCheckCSVMetaChar = f & CHECK_CSV_META;
  m_bCountSingleQuote = f & COUNT_SINGLE_QUOTE;
  m_bUseValueMap = f & USE_VALUE_MAP;
  // The image switch needs both flags; USE_VALUE_MAP_IMAGE alone leaves it off.
  m_bUseValueMapImage = (f & (USE_VALUE_MAP | USE_VALUE_MAP_IMAGE)) == (USE_VALUE_MAP | USE_VALUE_MAP_IMAGE);
  m_bBinaryNoPrefix = f & BINARY_NO_PREFIX;
  m_bSyncScript = f & SYNC_SCRIPT;
  // Asking for both cases cancels out: the text then keeps its own.
  m_bMakeLowerCase = (f & MAKE_LOWER_CASE) && !(f & MAKE_UPPER_CASE);
  m_bMakeUpperCase = (f & MAKE_UPPER_CASE) && !(f & MAKE_LOWER_CASE);
  m_bRTrimZero = f & RTRIM_ZERO;
  m_bHTMLText = f & HTML_TEXT;
  m_bXMLText = f & XML_TEXT;
  m_bJSONText = f & JSON_TEXT;
  m_bConvertToTCHAR = f & CONVERT_TO_TCHAR;
  m_bConvertToUnicode = f & CONVERT_TO_UNICODE;
  m_bRTrimSpace = f & RTRIM_SPACE;
  m_bNillIsNull = f & NILL_IS_NULL;
  m_bZeroIsNull = f & ZERO_IS_NULL;
  m_bCheckSingleQuoteChar = false;
  m_nMaxTextLength = UINT64_MAX;
  SetTruncMarker("<more>");
  ResetToNull();
}

uint32_t GETTEXT::GetFlags() const {
  // Starts from the construction flags and adds those of the switches below that were turned on
  // since, for example by SetValueFlags.
  uint32_t f = m_nFlags;
  if (m_bUseValueMapImage) f |= USE_VALUE_MAP | USE_VALUE_MAP_IMAGE;
  if (m_bZeroIsNull) f |= ZERO_IS_NULL;
  if (m_bNillIsNull) f |= NILL_IS_NULL;
  if (m_bUseValueMap) f |= USE_VALUE_MAP;
  if (m_bRTrimSpace) f |= RTRIM_SPACE;
  if (m_bCountSingleQuote) f |= COUNT_SINGLE_QUOTE;
  if (m_bNoFormat) f |= NO_FORMAT;
  if (m_bJSONText) f |= JSON_TEXT;
  if (m_bXMLText) f |= XML_TEXT;
  if (m_bHTMLText) f |= HTML_TEXT;
  if (m_bMakeUpperCase) f |= MAKE_UPPER_CASE;
  if (m_bMakeLowerCase) f |= MAKE_LOWER_CASE;
  if (m_bRTrimZero) f |= RTRIM_ZERO;
  return f;
}

void GETTEXT::SetValueFlags(const tagValueFlag& v) {
  m_bRTrimSpace = v.m_bRTrimSpace;
  m_bNillIsNull = v.m_bNillIsNull;
  m_bZeroIsNull = v.m_bZeroIsNull;
}

void GETTEXT::ClearValueFlags() { m_bRTrimSpace = m_bNillIsNull = m_bZeroIsNull = false; }

// ---- per-value state -------------------------------------------------------

char* GETTEXT::ResetToNull() {
  // Without a buffer nothing is reset, and null tells the caller so.
  if (!m_pBuf) return nullptr;
  m_pBuf[0] = 0;
  // Two zero bytes, so that the buffer reads as empty both as UTF-8 and as UTF-16.
  if (m_nBufSize > 1) m_pBuf[1] = 0;
  m_nRequired = 0;
  m_bPseudoText = m_bInitialValue = false;
  m_pVal = nullptr;
  m_nSingleQuote = 0;
  m_chNonFinite = 0;
  m_replaced.Clear();
  ClearCSVMetaCharState();
  m_bNull = true;
  m_bUnicode = false;
  m_nImageID = NO_IMAGE;
  m_nInd = -1;
  return m_pBuf;
}

char* GETTEXT::SetEmpty() {
  if (!m_pBuf) return nullptr;
  // The single-quote count outlives the reset, which would set it to 0. An empty value differs
  // from a null one by m_bNull being false and the indicator being 0.
  uint64_t quotes = m_nSingleQuote;
  ResetToNull();
  m_nSingleQuote = quotes;
  m_bNull = false;
  m_nInd = 0;
  return m_pBuf;
}

char* GETTEXT::Clear(uint32_t flags) {
  // The colour is kept by the display layer; this object holds none yet.
  return ResetToNull();
}

char* GETTEXT::setBlank() {
  // For an image only the image number changes; the text in the buffer stays.
  if (IsImage()) {
    m_nImageID = BLANK_IMAGE;
    return m_pBuf;
  }
  return ResetToNull();
}

void GETTEXT::ClearAfterSet() {
  m_bPseudoText = m_bInitialValue = false;
  m_bNull = false;
  // The width stays what the rendering left: a conversion option may have
  // widened the text.
  m_nImageID = NO_IMAGE;
  // The indicator is -1 here just as after ResetToNull, so it cannot tell a null from a value that
  // was set; m_bNull does that.
  m_nInd = -1;
  m_pVal = nullptr;
}

// ---- buffer ----------------------------------------------------------------

uint64_t GETTEXT::GetLength() const {
  if (!m_pBuf || m_nBufSize == 0) return 0;
  if (m_bUnicode) {
    if (m_nBufSize < 2) return 0;
    uint64_t n = std::min(m_nRequired, m_nBufSize - 2) / 2;
    // A cut text may end before the capacity (a piece that did not fit).
    if (IsTruncated()) n = std::min<uint64_t>(n, CharSet<ushort>::GetLength(GetBufW()));
    return n;
  }
  uint64_t n = std::min(m_nRequired, m_nBufSize - 1);
  if (IsTruncated()) n = strnlen(m_pBuf, n);
  return n;
}

bool GETTEXT::IsEmpty() const {
  if (!m_pBuf || m_nBufSize == 0) return true;
  if (m_bUnicode) return m_nBufSize < 2 || GetBufW()[0] == 0;
  return m_pBuf[0] == 0;
}

// Measures the text now in the buffer, in bytes without the terminator, so a cut text yields its
// cut size and the size it really needs is lost.
uint64_t GETTEXT::SetRequiredBufSize() {
  if (!m_pBuf) return m_nRequired = 0;
  if (m_bUnicode) return m_nRequired = 2 * CharSet<ushort>::GetLength(GetBufW());
  return m_nRequired = std::strlen(m_pBuf);
}

// Records the size of a text without storing it; a null text needs 0 bytes.
uint64_t GETTEXT::SetRequiredBufSize(const char* text) { return m_nRequired = text ? std::strlen(text) : 0; }

int32_t GETTEXT::GrowBufForRequired() {
  // Room for the terminator is one byte, or two for UTF-16: a required size of 10 needs 11 or 12
  // bytes.
  uint64_t need = m_nRequired + 1 + (m_bUnicode ? 1 : 0);
  if (m_nBufSize >= need) return 1;
  // Tested before the allocation; on this failure and the next the old buffer and its text remain
  // in use.
  if (need > MAX_TEXT_SIZE) {
    std::string t = "Text size " + QVFormatCounterText(static_cast<int64_t>(need)) + " exceeds maximum text size " +
                    QVFormatCounterText(static_cast<int64_t>(MAX_TEXT_SIZE));
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "Text Buffer", 0, "GrowBufForRequired");
    return 0;
  }
  char* p = static_cast<char*>(std::malloc(need));
  if (!p) {
    CQVMsg::Get().GetLastError("Text Buffer", nullptr, 0, "GrowBufForRequired");
    std::string t = QVFormatMessage("Failed to allocate %1!d! bytes to expand text buffer", {need});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "Text Buffer", 0, "GrowBufForRequired");
    return 0;
  }
  if (m_pBuf) {
    // Only what the old buffer held is carried over. A text that was cut gets its missing end when
    // it is rendered again.
    std::memcpy(p, m_pBuf, m_nBufSize);
    std::memset(p + m_nBufSize, 0, need - m_nBufSize);
    // Pointers taken from an owned buffer end here; a buffer of the caller stays with the caller.
    if (m_bOwnBuf) std::free(m_pBuf);
  } else {
    std::memset(p, 0, need);
  }
  m_pBuf = p;
  m_bOwnBuf = true;
  m_nBufSize = m_nSize = need;
  return 1;
}

void GETTEXT::SetTruncMarker(const char* marker) {
  // The marker is kept in both encodings, each with its own length, so that either can be appended
  // without converting. A null marker becomes an empty one. Pointers given out by GetTruncMarker
  // do not survive this call.
  m_strTruncMarkerA = marker ? marker : "";
  m_strTruncMarkerW = qvutf::Utf8ToUtf16Lenient(m_strTruncMarkerA.data(), m_strTruncMarkerA.size());
  m_cchTruncMarkerA = m_strTruncMarkerA.size();
  m_cchTruncMarkerW = m_strTruncMarkerW.size();
}

template <>
const char* GETTEXT::GetTruncMarker<char>(size_t& len) const {
  len = m_cchTruncMarkerA;
  return m_strTruncMarkerA.c_str();
}
template <>
const ushort* GETTEXT::GetTruncMarker<ushort>(size_t& len) const {
  len = m_cchTruncMarkerW;
  return reinterpret_cast<const ushort*>(m_strTruncMarkerW.c_str());
}

void GETTEXT::SetTextTruncatedA() {
  // The marker overwrites the last bytes of the buffer, terminator included: with 20 bytes and
  // "<more>" it starts at 20 - 6 - 1 = 13 and the terminator lands on byte 19. A marker that does
  // not fit leaves the text as it is.
  if (m_pBuf && m_cchTruncMarkerA < m_nBufSize)
    std::memcpy(m_pBuf + m_nBufSize - m_cchTruncMarkerA - 1, m_strTruncMarkerA.c_str(), m_cchTruncMarkerA + 1);
}

std::string GETTEXT::GetText() const {
  if (!m_pBuf) return {};
  if (m_bUnicode) return qvutf::Utf16ToUtf8Lenient(GetBufW(), GetLength());
  return std::string(m_pBuf, GetLength());
}

// ---- conversions -----------------------------------------------------------

char* GETTEXT::ConvertToChar() {
  if (!m_bUnicode || !m_pBuf) return m_pBuf;
  // Both must be read before m_nRequired and m_bUnicode change, as they describe the UTF-16 text.
  const bool cut = IsTruncated();
  const uint64_t before = m_nRequired;
  // Converted through a temporary, since source and target share the buffer.
  std::string s = qvutf::Utf16ToUtf8Lenient(GetBufW(), GetLength());
  // UTF-8 can need more room than UTF-16. Two arrows (U+2192) and their terminator fill 6 bytes as
  // UTF-16, but need 6 plus 1 as UTF-8: n starts at 5, steps back over the continuation bytes to
  // 3, and one whole arrow stays.
  size_t n = std::min<size_t>(s.size(), m_nBufSize - 1);
  // Never leave half a character at the cut.
  while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  std::memcpy(m_pBuf, s.data(), n);
  m_pBuf[n] = 0;
  // The full size, not n, so that a cut made by this conversion shows as well.
  m_nRequired = s.size();
  // A text cut before the conversion stays cut for the caller; what it needs
  // in UTF-8 shows once it is rendered again into a buffer that holds it.
  if (cut) m_nRequired = std::max<uint64_t>(m_nRequired, std::max<uint64_t>(before, m_nBufSize));
  m_bUnicode = false;
  return m_pBuf;
}

char* GETTEXT::ConvertToWchar() {
  if (m_bUnicode || !m_pBuf) return m_pBuf;
  const bool cut = IsTruncated();
  const uint64_t before = m_nRequired;
  std::u16string w = qvutf::Utf8ToUtf16Lenient(m_pBuf, GetLength());
  if (m_nBufSize < 2) return m_pBuf;
  // Capacity in units with one kept for the terminator: 9 bytes hold 9 / 2 - 1 = 3 units.
  size_t cap = m_nBufSize / 2 - 1;
  size_t n = std::min(w.size(), cap);
  // A high surrogate whose low half falls beyond the cut is dropped with it.
  if (n > 0 && n < w.size() && w[n - 1] >= 0xD800 && w[n - 1] <= 0xDBFF) --n;
  std::memcpy(m_pBuf, w.data(), n * 2);
  std::memset(m_pBuf + n * 2, 0, 2);
  m_nRequired = 2 * w.size();
  // Valid UTF-8 gives at most one UTF-16 unit for each byte, so twice the old byte count is enough
  // for the whole text. Taking the buffer size as the lower limit keeps the text marked as cut.
  if (cut) m_nRequired = std::max<uint64_t>(m_nRequired, std::max<uint64_t>(2 * before, m_nBufSize));
  m_bUnicode = true;
  return m_pBuf;
}

char* GETTEXT::MakeLowerCase() {
  if (!m_pBuf) return m_pBuf;
  if (m_bUnicode) {
    auto* w = reinterpret_cast<ushort*>(m_pBuf);
    for (size_t i = 0; i < m_nBufSize / 2 && w[i]; ++i) w[i] = CharSet<ushort>::tolower(w[i]);
  } else {
    // Bytes from 0x80 up belong to multi-byte characters and are left alone, so only ASCII letters
    // change. The byte length stays the same, and m_nRequired with it.
    for (size_t i = 0; i < m_nBufSize && m_pBuf[i]; ++i)
      if (static_cast<unsigned char>(m_pBuf[i]) < 0x80) m_pBuf[i] = CharSet<char>::tolower(m_pBuf[i]);
  }
  return m_pBuf;
}

char* GETTEXT::MakeUpperCase() {
  if (!m_pBuf) return m_pBuf;
  if (m_bUnicode) {
    auto* w = reinterpret_cast<ushort*>(m_pBuf);
    for (size_t i = 0; i < m_nBufSize / 2 && w[i]; ++i) w[i] = CharSet<ushort>::toupper(w[i]);
  } else {
    for (size_t i = 0; i < m_nBufSize && m_pBuf[i]; ++i)
      if (static_cast<unsigned char>(m_pBuf[i]) < 0x80) m_pBuf[i] = CharSet<char>::toupper(m_pBuf[i]);
  }
  return m_pBuf;
}

int GETTEXT::CompareText(const GETTEXT& o) const {
  // Two UTF-8 texts compare by bytes, any other pair by UTF-16 units. The orders agree except
  // where a character beyond U+FFFF meets one from U+E000 to U+FFFF: its surrogates sort lower,
  // its UTF-8 bytes higher. An object without a buffer compares as an empty text.
  if (!m_bUnicode && !o.m_bUnicode) {
    int r = std::strcmp(m_pBuf ? m_pBuf : "", o.m_pBuf ? o.m_pBuf : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  }
  std::u16string a = m_bUnicode ? std::u16string(reinterpret_cast<const char16_t*>(GetBufW()), GetLength())
                                : qvutf::Utf8ToUtf16Lenient(m_pBuf ? m_pBuf : "", GetLength());
  std::u16string b = o.m_bUnicode ? std::u16string(reinterpret_cast<const char16_t*>(o.GetBufW()), o.GetLength())
                                  : qvutf::Utf8ToUtf16Lenient(o.m_pBuf ? o.m_pBuf : "", o.GetLength());
  int r = a.compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool GETTEXT::Contains(const char* pattern) const {
  // This test comes first, so a null or empty value contains nothing, not even the empty pattern.
  // The search is case-sensitive.
  if (m_bNull || IsEmpty()) return false;
  if (!pattern || !*pattern) return true;
  if (m_bUnicode) {
    std::u16string hay(reinterpret_cast<const char16_t*>(GetBufW()), GetLength());
    return hay.find(qvutf::Utf8ToUtf16Lenient(pattern, std::strlen(pattern))) != std::u16string::npos;
  }
  return std::string_view(m_pBuf, GetLength()).find(pattern) != std::string_view::npos;
}

// T has to match the buffer's encoding, as the bytes are read as T without a check of m_bUnicode.
// With char it counts bytes, which finds ASCII characters only.
template <class T>
uint64_t GETTEXT::CountChar(T ch) const {
  if (m_bNull || IsEmpty()) return 0;
  uint64_t n = 0, len = GetLength();
  const T* p = reinterpret_cast<const T*>(m_pBuf);
  for (uint64_t i = 0; i < len; ++i) n += p[i] == ch;
  return n;
}
template uint64_t GETTEXT::CountChar<char>(char) const;
template uint64_t GETTEXT::CountChar<ushort>(ushort) const;

// ---- setting text ----------------------------------------------------------

char* GETTEXT::SetBufExA(const char* text, SQLLEN len) {
  // A length of -3 asks for the text to be measured up to its terminator.
  if (len == -3) len = text ? static_cast<SQLLEN>(std::strlen(text)) : 0;
  tagBoundColAttr none;
  return GetTextSQL_C_CHAR(text ? text : "", len, none, nullptr);
}

char* GETTEXT::SetBufExW(const ushort* text, SQLLEN len) {
  static const ushort empty[1] = {0};
  // Lengths are in bytes here too: 5 units give 10.
  if (len == -3) len = text ? static_cast<SQLLEN>(2 * CharSet<ushort>::GetLength(text)) : 0;
  tagBoundColAttr none;
  return GetTextSQL_C_WCHAR(text ? text : empty, len, none, nullptr);
}

char* GETTEXT::SetBuf(const char* text, SQLLEN len) {
  if (len == -1) return ResetToNull();
  // The reset zeroes the first bytes of the buffer, so text must not point into this object's own
  // buffer.
  ResetToNull();
  SetBufExA(text, len);
  ClearAfterSet();
  return m_pBuf;
}

template <class I>
char* GETTEXT::RenderInteger(I v) {
  m_chNonFinite = 0;
  // The longest 64-bit number has 20 characters, sign included, so 24 leaves room for the
  // terminator.
  char digits[24];
  int n = std::snprintf(digits, sizeof digits, std::is_signed_v<I> ? "%lld" : "%llu",
                        std::is_signed_v<I> ? static_cast<long long>(v) : static_cast<unsigned long long>(v));
  // Set before the buffer is looked at, so the caller learns the size even when there is no buffer
  // or the number does not fit.
  m_nRequired = static_cast<uint64_t>(n);
  if (!m_pBuf) return m_pBuf;
  // A number is written whole or not at all, since cut digits would read as another value: 12345
  // in a 4-byte buffer leaves an empty text and a required size of 5.
  if (static_cast<uint64_t>(n) + 1 <= m_nBufSize)
    std::memcpy(m_pBuf, digits, n + 1);
  else if (m_nBufSize)
    m_pBuf[0] = 0;
  return m_pBuf;
}
template char* GETTEXT::RenderInteger<long long>(long long);
template char* GETTEXT::RenderInteger<unsigned long>(unsigned long);

template <class I>
char* GETTEXT::SetBufInteger(I v, SQLLEN ind) {
  if (ind == -1) return ResetToNull();
  if (!m_pBuf) return nullptr;
  m_replaced.Clear();
  ClearCSVMetaCharState();
  // The three instantiated types are widened to long long and so share one renderer.
  RenderInteger(static_cast<long long>(v));
  ClearAfterSet();
  return m_pBuf;
}
template char* GETTEXT::SetBufInteger<short>(short, SQLLEN);
template char* GETTEXT::SetBufInteger<int>(int, SQLLEN);
template char* GETTEXT::SetBufInteger<long>(long, SQLLEN);

char* GETTEXT::SetBufCounter(int64_t v, SQLLEN ind) {
  if (ind == -1) return ResetToNull();
  std::string text = QVFormatCounterText(v);
  ResetToNull();
  SetBufExA(text.c_str(), static_cast<SQLLEN>(text.size()));
  ClearAfterSet();
  // Cleared after the rendering, so nothing it may have recorded about the formatted counter's own
  // characters remains.
  m_replaced.Clear();
  ClearCSVMetaCharState();
  return m_pBuf;
}

char* GETTEXT::FormatCounter(int64_t v, SQLLEN ind) {
  if (ind == -1) return ResetToNull();
  // Zero has a display text of its own; other values take the ordinary counter format.
  if (v != 0) return SetBufCounter(v, ind);
  std::string zero = QVGetZeroDisplayText();
  SetBufExA(zero.c_str(), static_cast<SQLLEN>(zero.size()));
  ClearAfterSet();
  return m_pBuf;
}

char* GETTEXT::FormatPercentDone(int pct, SQLLEN ind) {
  // A negative percentage means not known and shows as null; values above 100 are not limited.
  if (ind == -1 || pct < 0) return ResetToNull();
  std::string t = QVFormatMessage("%1!d!%%", {pct});
  SetBufExA(t.c_str(), static_cast<SQLLEN>(t.size()));
  ClearAfterSet();
  return m_pBuf;
}

char* GETTEXT::DisplayNull() {
  size_t len = 0;
  const char* marker = GetSHOW_NULL<char>(len);
  // ClearAfterSet is not called here, so this method does not itself mark the value as not null:
  // the marker is only what is displayed.
  return SetBufExA(marker, static_cast<SQLLEN>(len));
}
