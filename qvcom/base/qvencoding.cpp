/*
 * Converts text between UTF-8 and the encodings of files, and manages line ends and indentation on
 * output streams. ENCODING and OFENCODING add byte order marks and encode from UTF-8; OFENCODING
 * also recognises a mark and creates the encoder for reading. The UTF-16 encoders take input in
 * chunks, carry split units and surrogate pairs from call to call, and need Finish at the end to
 * report a leftover. The stream manipulators share per-stream iword slots, through which one call
 * decides what a later one writes.
 */
#include "qvcom/base/qvencoding.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <type_traits>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvutf.h"

namespace {
const unsigned char* Bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Writes each 16-bit unit as two bytes by shifting, so the result does not depend on the machine's
// byte order: 'A' becomes 41 00, or 00 41 when bigEndian is set.
std::string ToUtf16Bytes(std::string_view utf8, bool bigEndian) {
  std::u16string w = qvutf::Utf8ToUtf16Lenient(utf8.data(), utf8.size());
  std::string out;
  out.reserve(w.size() * 2);
  for (char16_t u : w) {
    char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    if (bigEndian)
      out += hi, out += lo;
    else
      out += lo, out += hi;
  }
  return out;
}
}  // namespace

// ---- ENCODING --------------------------------------------------------------

ENCODING::ENCODING(const char* cd, const char* label, const char* bom, uint32_t textFlags, bool allowStream)
    : CQVConst(cd, label), m_pBOM(Bytes(bom)), m_cbBOM(std::strlen(bom)), m_bAllowStream(allowStream),
      m_nTextFlags(textFlags) {}

const ENCODING ENCODING::UTF8("UTF8", "UTF-8", "", 0x400000, true);
const ENCODING ENCODING::UTF8WithBOM("UTF8BOM", "UTF-8 with BOM", "\xEF\xBB\xBF", 0x400000, true);
const ENCODING ENCODING::UTF16LE("UTF16LE", "UTF-16", "\xFF\xFE", 0x800000, false);

// The byte order mark always comes first; for plain UTF8 it is empty and adds nothing.
std::string ENCODING::Encode(std::string_view utf8) const {
  std::string out(reinterpret_cast<const char*>(m_pBOM), m_cbBOM);
  out += IsWideChar() ? ToUtf16Bytes(utf8, false) : std::string(utf8);
  return out;
}

// ---- OFENCODING ------------------------------------------------------------

OFENCODING::OFENCODING(const char* cd, const char* label, const char* bom)
    : m_pBOM(Bytes(bom)), m_cbBOM(std::strlen(bom)), m_szCD(cd), m_szLabel(label) {
  // IDs follow the order of construction, so they identify an encoding within one run only and are
  // no value to store.
  static uint32_t next = 0;
  m_nID = next++;
}

OFENCODING_UTF8::OFENCODING_UTF8() : OFENCODING("UTF8", "UTF-8", "\xEF\xBB\xBF") {}
OFENCODING_UTF16BE::OFENCODING_UTF16BE() : OFENCODING("UTF16BE", "Unicode Big Endian", "\xFE\xFF") {}
OFENCODING_UTF16LE::OFENCODING_UTF16LE() : OFENCODING("UTF16LE", "Unicode", "\xFF\xFE") {}

namespace {
const OFENCODING_UTF8 s_ofUTF8;
const OFENCODING_UTF16BE s_ofUTF16BE;
const OFENCODING_UTF16LE s_ofUTF16LE;
}  // namespace
const OFENCODING& OFENCODING::UTF8 = s_ofUTF8;
const OFENCODING& OFENCODING::UTF16BE = s_ofUTF16BE;
const OFENCODING& OFENCODING::UTF16LE = s_ofUTF16LE;

const std::vector<const OFENCODING*>& OFENCODING::GetValues() {
  static const std::vector<const OFENCODING*> values = {&s_ofUTF8, &s_ofUTF16BE, &s_ofUTF16LE};
  return values;
}

// An unknown code yields UTF8 rather than an error.
const OFENCODING& OFENCODING::GetFromCD(const char* cd) {
  std::string code = qvconst_detail::TrimCode(cd);
  for (const OFENCODING* e : GetValues())
    if (code == e->m_szCD) return *e;
  return UTF8;
}

// UTF8 is returned both for its own mark and when no mark matches; `found` tells the two apart,
// and so whether there are m_cbBOM bytes to skip. A buffer shorter than a mark cannot match it.
const OFENCODING& OFENCODING::GetFromBuf(bool& found, const void* buf, size_t len) {
  found = false;
  for (const OFENCODING* e : GetValues()) {
    if (e->m_cbBOM && len >= e->m_cbBOM && std::memcmp(buf, e->m_pBOM, e->m_cbBOM) == 0) {
      found = true;
      return *e;
    }
  }
  return UTF8;
}

std::string OFENCODING::Encode(std::string_view utf8, bool withBOM) const {
  std::string out = withBOM ? std::string(reinterpret_cast<const char*>(m_pBOM), m_cbBOM) : std::string();
  if (Is(UTF8))
    out += utf8;
  else
    out += ToUtf16Bytes(utf8, Is(UTF16BE));
  return out;
}

// Returns null when the encoder object itself cannot be allocated. The caller owns the result.
CQVEncode* OFENCODING_UTF8::CreateEncode(size_t capacity) const { return new (std::nothrow) CQVEncodeUTF8(capacity); }
CQVEncode* OFENCODING_UTF16BE::CreateEncode(size_t capacity) const {
  return new (std::nothrow) CQVEncodeUTF16BE(capacity);
}
CQVEncode* OFENCODING_UTF16LE::CreateEncode(size_t capacity) const {
  return new (std::nothrow) CQVEncodeUTF16LE(capacity);
}

// ---- encoders --------------------------------------------------------------

int32_t CQVEncodeUTF8::ConvertToUTF8(const void* in, size_t cb, const char*& out, size_t& cbOut) {
  // Nothing is copied: the output is the caller's own input and lives only as long as that does.
  out = static_cast<const char*>(in);
  cbOut = cb;
  return 1;
}

CQVEncodeUTF16LE::CQVEncodeUTF16LE() : CQVEncode(OFENCODING::UTF16LE, 0) {}

CQVEncodeUTF16LE::CQVEncodeUTF16LE(size_t capacity) : CQVEncode(OFENCODING::UTF16LE, 4 * capacity) {
  try {
    // This only reserves memory; the vector gets its size in ConvertToUTF8, which also grows it
    // for larger chunks.
    m_out.reserve(4 * capacity + 8);
    m_bValid = true;
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("Failed to allocate %1!s! convert buffer", {OFENCODING::UTF16LE.GetDesc()}));
  }
}

int32_t CQVEncodeUTF16LE::Fail() {
  // Callers set errno before calling, and a code already there is kept. The constant result 0 lets
  // them write `return Fail()`.
  if (errno == 0) errno = EILSEQ;
  std::string t = QVFormatMessage("Failed to convert from %1!s! to UTF-8", {OFENCODING::UTF16LE.GetDesc()});
  CQVMsg::Get().GetLastError(nullptr, t.c_str(), 0, "ConvertToUTF8");
  return 0;
}

namespace {

// Writes 16-bit units as UTF-8, pairing surrogates; a high surrogate waits in
// `high` for its partner, which may come with the next chunk.
struct Utf16Writer {
  // Nothing here checks for the end of the buffer, so the caller must size it for the worst case
  // first.
  char* p;
  bool hasHigh;
  uint16_t high;

  // False on a surrogate without its partner.
  bool Put(uint32_t u) {
    if (hasHigh) {
      if (u < 0xDC00 || u > 0xDFFF) return false;
      // Each half supplies 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as
      // F0 9F 98 80.
      const uint32_t cp = 0x10000 + ((uint32_t(high) - 0xD800) << 10) + (u - 0xDC00);
      *p++ = static_cast<char>(0xF0 | (cp >> 18));
      *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
      hasHigh = false;
    } else if (u < 0x80) {
      *p++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *p++ = static_cast<char>(0xC0 | (u >> 6));
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate produces no output until its partner arrives.
      hasHigh = true;
      high = static_cast<uint16_t>(u);
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      // A low surrogate with no high one waiting has no character to complete.
      return false;
    } else {
      *p++ = static_cast<char>(0xE0 | (u >> 12));
      *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return true;
  }
};

}  // namespace

// One pass from the file's bytes into the reused output buffer: scripts are
// mostly ASCII, which goes across a byte at a time without further tests.
int32_t CQVEncodeUTF16LE::ConvertToUTF8(const void* in, size_t cb, const char*& out, size_t& cbOut) {
  const auto* b = static_cast<const unsigned char*>(in);
  if (!m_bValid || (cb == 0 && !m_bHasOddByte)) {
    errno = EINVAL;
    return Fail();
  }
  // At most 3 bytes a unit, a carried unit and a carried high surrogate included.
  const size_t need = 3 * (cb / 2 + 2);
  // A chunk of 5 bytes needs 3 * (2 + 2) = 12. The buffer never shrinks, so chunks of equal size
  // allocate once. A surrogate pair takes 4 bytes for 2 units and stays within the 3 per unit.
  if (m_out.size() < need) {
    try {
      m_out.resize(need);
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
      return Fail();
    }
  }
  // The writer works on copies of the carried surrogate state, which are stored back only when the
  // whole chunk has been converted.
  Utf16Writer w{m_out.data(), m_bHasHigh, m_high};
  size_t i = 0;
  errno = 0;
  // A byte left by the previous chunk and this chunk's first make one unit.
  if (m_bHasOddByte && cb > 0) {
    m_bHasOddByte = false;
    i = 1;
    // The carried byte is the low half: 3D at the end of one chunk and D8 at the start of the next
    // make 0xD83D.
    if (!w.Put(uint32_t(m_oddByte) | (uint32_t(b[0]) << 8))) {
      errno = EILSEQ;
      return Fail();
    }
  }
  while (i + 1 < cb) {
    // While a high surrogate waits, the fast loop must be skipped: it would copy an ASCII unit
    // without noticing the missing partner, which Put rejects.
    if (!w.hasHigh) {
      while (i + 1 < cb && b[i + 1] == 0 && b[i] < 0x80) {
        *w.p++ = static_cast<char>(b[i]);
        i += 2;
      }
      // The fast loop may have used up the last whole unit, and reading b[i + 1] would then pass
      // the end of the input.
      if (i + 1 >= cb) break;
    }
    if (!w.Put(uint32_t(b[i]) | (uint32_t(b[i + 1]) << 8))) {
      errno = EILSEQ;
      return Fail();
    }
    i += 2;
  }
  // At most one byte is left over here, and it waits for the next chunk or for Finish.
  if (i < cb) m_bHasOddByte = true, m_oddByte = b[i];
  m_bHasHigh = w.hasHigh;
  m_high = w.high;
  // The text lies in the encoder's own buffer and is overwritten by the next conversion.
  out = m_out.data();
  cbOut = size_t(w.p - m_out.data());
  return 1;
}

// Converts a complete text in one call and neither reads nor changes the state carried between
// chunks. The result goes to the caller's buffer without a terminator; if it exceeds cap, nothing
// is copied and errno is ENOBUFS.
int32_t CQVEncodeUTF16LE::ConvertToUTF8(const uint16_t* in, size_t count, char* out, size_t cap, size_t& cbOut) {
  std::string s;
  errno = 0;
  if (count == 0) errno = EINVAL;
  if (count == 0 || !qvutf::Utf16ToUtf8(in, count, s)) return Fail();
  if (s.size() > cap) {
    errno = ENOBUFS;
    return Fail();
  }
  std::memcpy(out, s.data(), s.size());
  cbOut = s.size();
  return 1;
}

// To be called after the last chunk: half a unit or an unpaired high surrogate still waiting means
// the input was cut short. The state is cleared either way, so the next text starts fresh.
bool CQVEncodeUTF16LE::Finish() {
  if (!m_bHasHigh && !m_bHasOddByte) return true;
  m_bHasHigh = m_bHasOddByte = false;
  errno = EILSEQ;
  Fail();
  return false;
}

// Big-endian input is byte-swapped into m_swap and then handed to a little-endian encoder, which
// does the conversion and carries the surrogates.
CQVEncodeUTF16BE::CQVEncodeUTF16BE(size_t capacity)
    : CQVEncode(OFENCODING::UTF16BE, capacity), m_inner(capacity + 2) {
  try {
    m_swap.reserve(capacity + 2);
    m_bValid = true;
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("Failed to allocate %1!s! convert buffer", {OFENCODING::UTF16BE.GetDesc()}));
  }
}

int32_t CQVEncodeUTF16BE::ConvertToUTF8(const void* in, size_t cb, const char*& out, size_t& cbOut) {
  const auto* b = static_cast<const unsigned char*>(in);
  size_t i = 0, n = 0;
  // One byte more than the chunk, because a byte carried over can complete a unit: 1 carried and 3
  // new bytes make 4.
  m_swap.resize(cb + 1);
  char* swap = m_swap.data();
  if (m_bHasOddByte && cb > 0) {
    // The carried byte is the high half here, so it goes second in little-endian order.
    swap[n++] = static_cast<char>(b[0]);
    swap[n++] = static_cast<char>(m_oddByte);
    i = 1;
    m_bHasOddByte = false;
  }
  for (; i + 1 < cb; i += 2) {
    swap[n++] = static_cast<char>(b[i + 1]);
    swap[n++] = static_cast<char>(b[i]);
  }
  if (i < cb) m_bHasOddByte = true, m_oddByte = b[i];
  // n is even, since only whole units are swapped. The inner encoder therefore never carries an
  // odd byte of its own.
  m_swap.resize(n);
  // A chunk of a single byte completes no unit. The inner encoder treats empty input as an error,
  // so success with no text is reported here instead.
  if (m_swap.empty() && m_bHasOddByte) {
    out = "";
    cbOut = 0;
    return 1;
  }
  return m_inner.ConvertToUTF8(m_swap.data(), m_swap.size(), out, cbOut);
}

bool CQVEncodeUTF16BE::Finish() {
  bool ok = !m_bHasOddByte;
  m_bHasOddByte = false;
  // The inner Finish stands first so that it runs, and clears its state, even when an odd byte has
  // already settled the result.
  return m_inner.Finish() && ok;
}

// ---- ENDL ------------------------------------------------------------------

ENDL::ENDL(const char* cd, const char* label, const char* text)
    : CQVConst(cd, label), m_szText(text), m_cchText(std::strlen(text)) {}

const ENDL ENDL::CRLF("CRLF", "CR/LF", "\r\n");
const ENDL ENDL::CR("CR", "CR", "\r");
const ENDL ENDL::LF("LF", "LF", "\n");
const ENDL* const ENDL::m_pAEndl[3] = {&ENDL::CRLF, &ENDL::CR, &ENDL::LF};

// ---- stream slots and manipulators ----------------------------------------

osflag::osflag() : m_nIndex(std::ios_base::xalloc()) {}
const osflag osflag::needendl;
const osflag osflag::indentlevel;
const osflag osflag::indentw;
const osflag osflag::myendl;

std::ostream& ENDL::WriteTo(std::ostream& os) const {
  os.write(m_szText, static_cast<std::streamsize>(m_cchText));
  // The line has just been ended, so a pending request must not end it again.
  os.iword(osflag::needendl) = 0;
  return os;
}

void SetStreamEndl(std::ios_base& os, const ENDL& e) { os.iword(osflag::myendl) = e.GetID(); }

// Writes code units without a byte order mark.
void QVWriteWide(u16ostream& os, std::string_view text) {
  std::u16string w = qvutf::Utf8ToUtf16Lenient(text.data(), text.size());
  os.write(w.data(), static_cast<std::streamsize>(w.size()));
}

namespace {
const ENDL& StreamEndl(std::ios_base& os) { return ENDL::GetFromID(static_cast<uint32_t>(os.iword(osflag::myendl))); }

// The two overloads hide the character type, so the templates below serve narrow and 16-bit
// streams alike.
void Put(std::ostream& os, std::string_view s) { os.write(s.data(), static_cast<std::streamsize>(s.size())); }
void Put(u16ostream& os, std::string_view s) { QVWriteWide(os, s); }

template <class S>
S& MyEndl(S& os) {
  const ENDL& e = StreamEndl(os);
  Put(os, std::string_view(e.GetText(), e.GetLength()));
  os.iword(osflag::needendl) = 0;
  return os;
}

template <class S>
S& WriteEndl(S& os, const tagWriteEndl& v) {
  long p = os.iword(osflag::needendl);
  if (p == 0) return os;
  // needendl holds how many line ends are due. With 1 due and a count of 2, two are written; with
  // 3 due, a count of 2 still writes three, and -1 writes just those due. As the slot is then
  // cleared, a second call in a row writes nothing.
  long n = v.m_nCount == -1 ? p : std::max<long>(p, v.m_nCount);
  for (long i = 0; i < n; ++i) Put(os, std::string_view(v.m_endl.GetText(), v.m_endl.GetLength()));
  os.iword(osflag::needendl) = 0;
  return os;
}

template <class S>
S& Indent(S& os) {
  // Level 2 with width 4 gives 8 blanks. The level is not held at zero, and a negative product
  // writes nothing.
  long n = os.iword(osflag::indentlevel) * os.iword(osflag::indentw);
  // A 16-bit stream has no character facet to read its old fill through, so
  // only narrow streams get the fill reset.
  if constexpr (std::is_same_v<S, std::ostream>) os.fill(' ');
  if (n > 0) Put(os, std::string(static_cast<size_t>(n), ' '));
  return os;
}
}  // namespace

std::ostream& myendl(std::ostream& os) { return MyEndl(os); }
std::ostream& needendl(std::ostream& os) { return os.iword(osflag::needendl) = 1, os; }
std::ostream& clear_needendl(std::ostream& os) { return os.iword(osflag::needendl) = 0, os; }
std::ostream& incrementidentlevel(std::ostream& os) { return ++os.iword(osflag::indentlevel), os; }
std::ostream& decrementidentlevel(std::ostream& os) { return --os.iword(osflag::indentlevel), os; }
std::ostream& indent(std::ostream& os) { return Indent(os); }
std::ostream& operator<<(std::ostream& os, const tagSetNeedEndl& v) {
  // Unlike the needendl manipulator, which sets 1, this can ask for several line ends or, with 0,
  // withdraw the request.
  return os.iword(osflag::needendl) = v.m_nValue, os;
}
std::ostream& operator<<(std::ostream& os, const tagSetIndentW& v) { return os.iword(osflag::indentw) = v.m_nWidth, os; }
std::ostream& operator<<(std::ostream& os, const tagWriteEndl& v) { return WriteEndl(os, v); }

u16ostream& myendl(u16ostream& os) { return MyEndl(os); }
u16ostream& needendl(u16ostream& os) { return os.iword(osflag::needendl) = 1, os; }
u16ostream& clear_needendl(u16ostream& os) { return os.iword(osflag::needendl) = 0, os; }
u16ostream& incrementidentlevel(u16ostream& os) { return ++os.iword(osflag::indentlevel), os; }
u16ostream& decrementidentlevel(u16ostream& os) { return --os.iword(osflag::indentlevel), os; }
u16ostream& indent(u16ostream& os) { return Indent(os); }
u16ostream& operator<<(u16ostream& os, const tagSetNeedEndl& v) { return os.iword(osflag::needendl) = v.m_nValue, os; }
u16ostream& operator<<(u16ostream& os, const tagSetIndentW& v) { return os.iword(osflag::indentw) = v.m_nWidth, os; }
u16ostream& operator<<(u16ostream& os, const tagWriteEndl& v) { return WriteEndl(os, v); }
