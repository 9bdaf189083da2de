// Text rendering with markers and escaping, and the writers of rendered text.
#include <cstring>
#include <tuple>
#include <ostream>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvsqlitereal.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/dialect/qvdbmstype.h"

namespace {

// The marker in the width of the text being rendered, with its length.
template <class T, const T* (*Get)(size_t&)>
std::pair<const T*, size_t> Marker() {
  size_t len = 0;
  const T* p = Get(len);
  return {p, len};
}
// This works just where a template parameter named T is in scope, since T picks the marker's
// width. std::tie unpacks the resulting pair into the replacement pointer and its length.
#define QV_MARK(name) Marker<T, &GETTEXT::Get##name<T>>()

// A control character shown as its symbol from the Control Pictures block,
// for XML and HTML, which cannot carry the character itself.
template <class T>
size_t ControlPicture(unsigned c, T* out);
// U+2400 + c in UTF-8, which holds because callers pass values below 0x20: 0x0B gives E2 90 8B,
// that is U+240B. The result is the number of units written, three here against one in UTF-16.
template <>
size_t ControlPicture<char>(unsigned c, char* out) {
  out[0] = '\xE2';
  out[1] = '\x90';
  out[2] = static_cast<char>(0x80 + c);
  return 3;
}
template <>
size_t ControlPicture<ushort>(unsigned c, ushort* out) {
  out[0] = static_cast<ushort>(0x2400 + c);
  return 1;
}

// JSON allows no raw control character: \u00XX.
template <class T>
size_t JsonControl(unsigned c, T* out) {
  static const char hex[] = "0123456789abcdef";
  const char s[6] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
  for (int i = 0; i < 6; ++i) out[i] = static_cast<unsigned char>(s[i]);
  return 6;
}

template <class T>
size_t Ascii(const char* s, T* out) {
  // The terminator is not copied, so the caller must go by the returned count.
  size_t n = 0;
  for (; s[n]; ++n) out[n] = static_cast<unsigned char>(s[n]);
  return n;
}

// Units of the whole character at `p` (0 when malformed), so that escaped
// output is well-formed text and a character is written or cut as one piece.
template <class T>
size_t WholeChar(const T* p, size_t left) {
  if constexpr (sizeof(T) == 1) {
    return qvutf::ValidUtf8SeqLen(p, left);
  } else {
    // A high surrogate counts with a low one right after it: D83D DE00 gives 2. D83D at the end of
    // the text or before a letter gives 0, as does a low surrogate met first.
    if (p[0] >= 0xD800 && p[0] <= 0xDBFF) return left > 1 && p[1] >= 0xDC00 && p[1] <= 0xDFFF ? 2 : 0;
    return p[0] >= 0xDC00 && p[0] <= 0xDFFF ? 0 : 1;
  }
}

template <class T>
size_t Replacement(T* out) {
  if constexpr (sizeof(T) == 1) {
    out[0] = '\xEF', out[1] = '\xBF', out[2] = '\xBD';
    return 3;
  } else {
    out[0] = 0xFFFD;
    return 1;
  }
}

template <class T>
bool IsContinuation(T u);
// A byte of the form 10xxxxxx, which cannot begin a character. RenderText steps back over such
// units before it places the truncation marker.
template <>
bool IsContinuation<char>(char b) {
  return (static_cast<unsigned char>(b) & 0xC0) == 0x80;
}
// The low half of a surrogate pair plays the part that a continuation byte has in UTF-8.
template <>
bool IsContinuation<ushort>(ushort u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

// Copies cch units into m_pBuf in one pass, replacing, counting or flagging characters as the
// options ask, and ends the text with a terminator. The output may be cut to the buffer;
// m_nRequired then holds a larger byte count than was kept, the terminator not included. Width
// conversion runs last, on the finished text.
template <class T>
char* GETTEXT::RenderText(const T* text, size_t cch, const char* colName) {
  // A mark left from an earlier value would make WriteSQLLiteral write a non-finite number in
  // place of this text.
  m_chNonFinite = 0;
  using CS = CharSet<T>;
  if (m_bRTrimSpace)
    while (cch && text[cch - 1] == CS::SPACE) --cch;
  // This runs after the trim, so with both options set a text of spaces alone becomes null too.
  if (m_bNillIsNull && cch == 0) return ResetToNull();
  uint64_t req = cch;
  // Without room for even a terminator nothing is written, but the size is still recorded, counted
  // before any replacement.
  if (!m_pBuf || m_nBufSize < sizeof(T)) {
    m_nRequired = req * sizeof(T);
    return m_pBuf;
  }
  const size_t units = m_nBufSize / sizeof(T);
  T* out = reinterpret_cast<T*>(m_pBuf);
  const size_t limit = units - 1;  // writable units; the terminator goes at or before units - 1
  size_t pos = 0;
  // Starts of the last pieces written, so that a marker never splits an escape.
  size_t ring[16];
  size_t ringN = 0;
  // rep may point here after the switch has ended, so the array lives outside it. The longest
  // piece built in it is the six-unit JSON escape.
  T tmp[8];

  for (size_t i = 0; i < cch; ++i) {
    // Going through the unsigned type avoids sign extension: where char is signed, byte 0xE2 would
    // otherwise arrive as 0xFFFFFFE2 and miss the range tests.
    const unsigned c = static_cast<std::make_unsigned_t<T>>(text[i]);
    const T* rep = nullptr;
    size_t rlen = 0;
    bool consumeLF = false;
    size_t extra = 0;  // further input units consumed with this one
    // Within a case the first matching option wins, and a visible marker is tested ahead of the
    // escaping formats. The CSV option leaves the text alone and sets flags for WriteCSV, so a
    // line end shown as a marker does not cause quoting.
    switch (c) {
      case 0x00:
        if (m_bShowTab || m_bShowLineEndings) {
          std::tie(rep, rlen) = QV_MARK(SHOW_NT);
          ++m_replaced.m_nEOS;
        } else if (m_bJSONText) {
          rep = tmp, rlen = JsonControl(c, tmp);
        } else if (m_bXMLText || m_bHTMLText) {
          rep = tmp, rlen = ControlPicture(c, tmp);
        } else if (m_bCheckCSVMetaChar) {
          // This flag does not ask for quotes around the field. It makes WriteCSV go character by
          // character, because its short path ends at a zero.
          m_bHasEmbeddedNull = true;
        }
        break;
      case 0x08:
        if (m_bShowSpace)
          std::tie(rep, rlen) = QV_MARK(SHOW_BACKSPACE);
        else if (m_bJSONText)
          rep = CS::BACKSPACE_JSON, rlen = CS::m_cchBACKSPACE_JSON;
        else if (m_bXMLText || m_bHTMLText)
          rep = tmp, rlen = ControlPicture(c, tmp);
        break;
      case 0x09:
        if (m_bShowTab) {
          std::tie(rep, rlen) = QV_MARK(SHOW_TAB);
          ++m_replaced.m_nTab;
        } else if (m_bJSONText) {
          rep = CS::TAB_JSON, rlen = CS::m_cchTAB_JSON;
        }
        break;
      case 0x0A:
        if (m_bShowLineEndings) {
          std::tie(rep, rlen) = QV_MARK(SHOW_LF);
          ++m_replaced.m_nLF;
        } else if (m_bCheckCSVMetaChar) {
          m_bHasCSVMetaChar = true;
        } else if (m_bHTMLText) {
          rep = CS::HTML_BR, rlen = CS::m_cchHTML_BR;
        } else if (m_bJSONText) {
          rep = CS::LF_JSON, rlen = CS::m_cchLF_JSON;
        }
        break;
      case 0x0B:
        if (m_bShowTab)
          std::tie(rep, rlen) = QV_MARK(SHOW_VERTICAL_TAB);
        else if (m_bJSONText)
          rep = CS::VERTICAL_TAB_JSON, rlen = CS::m_cchVERTICAL_TAB_JSON;
        else if (m_bXMLText || m_bHTMLText)
          rep = tmp, rlen = ControlPicture(c, tmp);
        break;
      case 0x0C:
        if (m_bShowTab) {
          std::tie(rep, rlen) = QV_MARK(SHOW_FF);
          ++m_replaced.m_nTab;
        } else if (m_bJSONText) {
          rep = CS::FORMFEED_JSON, rlen = CS::m_cchFORMFEED_JSON;
        } else if (m_bXMLText || m_bHTMLText) {
          rep = tmp, rlen = ControlPicture(c, tmp);
        }
        break;
      case 0x0D:
        if (m_bShowLineEndings) {
          std::tie(rep, rlen) = QV_MARK(SHOW_CR);
          ++m_replaced.m_nCR;
        } else if (m_bCheckCSVMetaChar) {
          m_bHasCSVMetaChar = true;
        } else if (m_bHTMLText) {
          rep = CS::HTML_BR, rlen = CS::m_cchHTML_BR;
          // CR LF is one line break: unless the LF is swallowed here, the pair would give two.
          consumeLF = i + 1 < cch && text[i + 1] == CS::LF;
        } else if (m_bJSONText) {
          rep = CS::CR_JSON, rlen = CS::m_cchCR_JSON;
        } else if (m_bXMLText) {
          // A parser turns a raw CR into LF; the reference keeps it.
          rep = tmp, rlen = Ascii("&#13;", tmp);
        }
        break;
      case ' ':
        if (m_bShowSpace) std::tie(rep, rlen) = QV_MARK(SHOW_SPACE);
        break;
      case '"':
        if (m_bCheckCSVMetaChar)
          m_bHasCSVMetaChar = m_bHasDoubleQuote = true;
        else if (m_bJSONText)
          rep = CS::DOUBLE_QUOTE_JSON, rlen = CS::m_cchDOUBLE_QUOTE_JSON;
        break;
      case '&':
        // In drawn text a single ampersand would underline the next letter, so it is doubled: a&b
        // becomes a&&b.
        if (m_bHTMLText || m_bXMLText)
          rep = CS::AMPERSAND_XML, rlen = CS::m_cchAMPERSAND_XML;
        else if (m_bDrawTextPrefix)
          tmp[0] = tmp[1] = CS::AMPERSAND, rep = tmp, rlen = 2;
        break;
      case '\'':
        if (m_bCountSingleQuote) ++m_nSingleQuote;
        break;
      case ',':
        if (m_bCheckCSVMetaChar) m_bHasCSVMetaChar = true;
        break;
      case '<':
        if (m_bHTMLText || m_bXMLText) rep = CS::LT_XML, rlen = CS::m_cchLT_XML;
        break;
      case '>':
        if (m_bHTMLText || m_bXMLText) rep = CS::GT_XML, rlen = CS::m_cchGT_XML;
        break;
      case '\\':
        if (m_bJSONText) rep = CS::BACKSLASH_JSON, rlen = CS::m_cchBACKSLASH_JSON;
        break;
      default:
        // Control characters without a case of their own, such as 0x01 or 0x1B. Outside the
        // escaping formats they pass unchanged.
        if (c < 0x20) {
          if (m_bJSONText)
            rep = tmp, rlen = JsonControl(c, tmp);
          else if (m_bXMLText || m_bHTMLText)
            rep = tmp, rlen = ControlPicture(c, tmp);
        } else if ((c >= 0x80 || sizeof(T) == 2) && (m_bJSONText || m_bXMLText || m_bHTMLText)) {
          // A malformed unit is replaced alone and reading resumes at the next one, so two stray
          // bytes give two replacement characters.
          size_t n = WholeChar(text + i, cch - i);
          if (n == 0)
            rep = tmp, rlen = Replacement(tmp), ++m_replaced.m_nInvalid;
          else if (n > 1)
            rep = text + i, rlen = n, extra = n - 1;
        }
        break;
    }
    // From here i stands on the last input unit of the piece, while the copy branch below reads
    // text[i]. A case that sets extra or consumeLF must therefore set rep as well.
    i += extra;
    req -= extra;
    if (consumeLF) {
      ++i;
      --req;
    }
    if (rep) {
      // req began as the input length, so each piece changes it by its output less its input
      // units: a, 0x01, b in JSON goes from 3 to 8. If the loop stops early, the unread rest stays
      // counted at one per unit, which makes req a lower bound that still exceeds limit.
      req += rlen - 1;
      // Writing stops at the first piece that does not fit whole, even if a shorter one follows.
      if (pos + rlen > limit) break;
      ring[ringN++ % 16] = pos;
      for (size_t k = 0; k < rlen; ++k) out[pos++] = rep[k];
    } else {
      if (pos + 1 > limit) break;
      ring[ringN++ % 16] = pos;
      T ch = text[i];
      // In UTF-8 just ASCII may change case unit by unit; altering one byte of a longer character
      // could spoil it.
      if (c < 0x80 || sizeof(T) == 2) {
        if (m_bMakeLowerCase)
          ch = CS::tolower(ch);
        else if (m_bMakeUpperCase)
          ch = CS::toupper(ch);
      }
      out[pos++] = ch;
    }
  }
  out[pos] = 0;
  m_nRequired = req * sizeof(T);

  size_t m = 0;
  const T* marker = GetTruncMarker<T>(m);
  // req exceeds limit exactly when the loop stopped early. The marker is left out if the buffer
  // cannot hold it with its terminator.
  if (req > limit && m && units >= m + 1) {
    size_t at = pos;
    if (pos + m > limit) {
      // The last position at which the marker still fits. With limit 10, a marker of 3 and a
      // six-unit escape at 4 to 9, k is 7, the ring yields 4, and the marker takes 4 to 6.
      size_t k = limit - m;
      // Back up to the start of a piece, never into an escape or a character.
      size_t best = 0;
      bool found = false;
      for (size_t r = 0; r < std::min<size_t>(ringN, 16); ++r)
        if (ring[r] <= k && (!found || ring[r] > best)) best = ring[r], found = true;
      // In plain rendering each byte is a piece of its own, so a recorded start may lie inside a
      // character; the step back over continuation units covers that.
      at = found ? best : k;
      while (at > 0 && IsContinuation<T>(out[at])) --at;
    }
    // The loop includes index m so that the terminator comes along and ends the text at its new
    // length.
    for (size_t k = 0; k <= m; ++k) out[at + k] = marker[k];
  }

  if (m_bConvertToTCHAR) {
    if (m_bUnicode) ConvertToChar();
  } else if (m_bConvertToUnicode) {
    ConvertToWchar();
  }
  return m_pBuf;
}

char* GETTEXT::GetTextSQL_C_CHAR(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr*) {
  const char* text = static_cast<const char*>(v);
  // Any negative length is reported and then replaced by the distance to the terminator, so such
  // text must be terminated.
  if (len < 0) {
    std::string t = QVFormatMessage("Invalid string length/indicator %1!d! for column '%2!s!'",
                                    {static_cast<long long>(len), a.m_szName ? a.m_szName : ""});
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, t.c_str(), "String Length/Indicator", 0, "GetTextSQL_char");
    len = static_cast<SQLLEN>(std::strlen(text));
  }
  return RenderText<char>(text, static_cast<size_t>(len), a.m_szName);
}

char* GETTEXT::GetTextSQL_C_WCHAR(const void* v, SQLLEN len, const tagBoundColAttr& a, const tagBoundColAttr*) {
  const ushort* text = static_cast<const ushort*>(v);
  if (len < 0) {
    std::string t = QVFormatMessage("Invalid string length/indicator %1!d! for column '%2!s!'",
                                    {static_cast<long long>(len), a.m_szName ? a.m_szName : ""});
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, t.c_str(), "String Length/Indicator", 0, "GetTextSQL_char");
    // Wide lengths are in bytes, so the unit count is doubled here and halved again in the call.
    // An odd length loses its last byte: 7 gives 3 units.
    len = static_cast<SQLLEN>(2 * CharSet<ushort>::GetLength(text));
  }
  return RenderText<ushort>(text, static_cast<size_t>(len) / 2, a.m_szName);
}

// ---- writers ---------------------------------------------------------------

namespace {
// The rendered text as narrow bytes: wide text is converted on the way.
std::string NarrowText(const GETTEXT& gt) {
  if (!gt.GetBuf()) return {};
  if (gt.IsUnicode()) return gt.GetText();
  // Taken by length, so zero characters survive for WriteCSV and WriteSQLLiteral to deal with.
  return std::string(gt.GetBuf(), gt.GetLength());
}
}  // namespace

std::ostream& GETTEXT::Write(std::ostream& os) const {
  if (!m_pBuf) return os;
  if (m_bUnicode) return os << GetText();
  // Output ends at the first zero character here, unlike in NarrowText.
  return os << m_pBuf;
}

std::ostream& operator<<(std::ostream& os, const GETTEXT& gt) { return gt.Write(os); }

std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& os, const GETTEXT& gt) {
  if (!gt.GetBuf()) return os;
  if (gt.IsUnicode()) {
    // Wide text goes out by its length, zeros included, while the narrow branch measures with
    // strlen and ends at the first zero.
    os.write(reinterpret_cast<const char16_t*>(gt.GetBufW()), static_cast<std::streamsize>(gt.GetLength()));
  } else {
    size_t n = std::strlen(gt.GetBuf());
    std::u16string w = qvutf::Utf8ToUtf16Lenient(gt.GetBuf(), n);
    os.write(w.data(), static_cast<std::streamsize>(w.size()));
  }
  return os;
}

std::ostream& GETTEXT::WriteCSV(std::ostream& os) const {
  // A stream already bad on entry is not reported again, just a failure that begins during this
  // call.
  const bool good = os.good();
  auto check = [&] {
    if (good && !os.good()) CQVMsg::Get().GetLastError("Write CSV", nullptr, 0, "WriteCSV");
  };
  if (m_bHasCSVMetaChar) os << '"', check();
  std::string text = NarrowText(*this);
  // Inner quotes are doubled: a"b becomes a""b between the outer quotes. The loop also serves text
  // with zeros, which c_str() would cut short.
  if (m_bHasDoubleQuote || m_bHasEmbeddedNull) {
    for (char c : text) {
      if (c == '"') os << '"';
      os << c;
    }
  } else {
    os << text.c_str();
  }
  check();
  if (m_bHasCSVMetaChar) os << '"', check();
  return os;
}

uint32_t GETTEXT::GetSQLLiteralFlags(const DBMSTYPE& dbms) {
  // Assumes the product's own backslash setting; the other overload takes it from the caller.
  return GetSQLLiteralFlags(dbms, dbms.IsBackslashEscape());
}

uint32_t GETTEXT::GetSQLLiteralFlags(const DBMSTYPE& dbms, bool backslashEscape) {
  // Just what follows from the product and the backslash setting is set here. SQL_LITERAL_CLOB and
  // SQL_LITERAL_SQLITE_NUMBER_TEXT, which WriteSQLLiteral also reads, are left to the caller.
  uint32_t flags = backslashEscape ? uint32_t{SQL_LITERAL_BACKSLASH_ESCAPE} : 0u;
  if (dbms.Is(DBMSTYPE::SQLite)) flags |= SQL_LITERAL_SQLITE_REAL;
  switch (dbms.GetNonFiniteLiteral()) {
    case DBMSTYPE::NONFINITE_LITERAL::Names:
      flags |= SQL_LITERAL_NONFINITE_NAMES;
      break;
    case DBMSTYPE::NONFINITE_LITERAL::Overflow:
      flags |= SQL_LITERAL_INFINITY_OVERFLOW;
      break;
    case DBMSTYPE::NONFINITE_LITERAL::None:
      break;
  }
  // At most one line-end flag results, and WriteSQLLiteral relies on that when it compares the
  // masked flags for equality.
  switch (dbms.GetLineEndLiteral()) {
    case DBMSTYPE::LINEEND_LITERAL::Chr:
      flags |= SQL_LITERAL_LINE_END_CHR;
      break;
    case DBMSTYPE::LINEEND_LITERAL::Char:
      flags |= SQL_LITERAL_LINE_END_CHAR;
      break;
    case DBMSTYPE::LINEEND_LITERAL::Concat:
      // A session that reads backslashes takes \r and \n inside the quotes.
      if (!backslashEscape) flags |= SQL_LITERAL_LINE_END_CONCAT;
      break;
    case DBMSTYPE::LINEEND_LITERAL::Raw:
      break;
  }
  return flags;
}

// Returns 0 when the literal was written and -1 otherwise. Every refusal of a value comes before
// the first output, so it leaves the stream untouched; a stream error can leave a partial literal.
int32_t GETTEXT::WriteSQLLiteral(std::ostream& os, const char* prefix, const char* suffix, uint32_t flags) const {
  if (m_bNull) {
    os << "NULL";
    return os.good() ? 0 : -1;
  }
  // A value cut to the buffer would be written as a different value (with
  // the truncation marker in it): nothing is written.
  if (IsTruncated()) {
    std::string t = QVFormatMessage(
        "SQL literal not written: the value needs %1!u! bytes and was cut to %2!u!",
        {static_cast<unsigned long long>(GetRequiredTotal()), static_cast<unsigned long long>(m_nBufSize)});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "SQL Literal", 0, "WriteSQLLiteral");
    return -1;
  }
  std::string text = NarrowText(*this);
  // Such a value goes out as it stands, without prefix, suffix, escaping or the checks below.
  if (m_bInitialValue) {
    os << text;
    return os.good() ? 0 : -1;
  }
  if (m_chNonFinite) {
    // Bare, "nan" or "inf" would be read as a column name.
    const char c = m_chNonFinite;
    const char* form = nullptr;
    // The names cover all three values. The overflow form has nothing for NaN, which then ends in
    // the error; 9e999 works because it lies beyond the range of a double.
    if (flags & SQL_LITERAL_NONFINITE_NAMES)
      form = c == 'n' ? "'NaN'" : c == '+' ? "'Infinity'" : "'-Infinity'";
    else if ((flags & SQL_LITERAL_INFINITY_OVERFLOW) && c != 'n')
      form = c == '+' ? "9e999" : "-9e999";
    if (!form) {
      std::string t = QVFormatMessage("The floating value %1!s! has no SQL literal form on the target database",
                                      {c == 'n' ? "NaN" : c == '+' ? "Infinity" : "-Infinity"});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "SQL Literal", 0, "WriteSQLLiteral");
      return -1;
    }
    os << form;
    return os.good() ? 0 : -1;
  }
  const bool backslash = flags & SQL_LITERAL_BACKSLASH_ESCAPE;
  // A zero character ends the statement text for most drivers and is refused
  // inside character strings by others: only a backslash escape carries it.
  if (!backslash && text.find('\0') != std::string::npos) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "SQL literal contains embedded end of string 0x00 character",
                                 "SQL Literal", 0, "WriteSQLLiteral");
    return -1;
  }
  prefix = prefix ? prefix : "";
  suffix = suffix ? suffix : "";
  // A sync script leaves the target as a direct sync would: a text that is
  // not UTF-8 reaches SQLite, which keeps any bytes, as its very bytes; a
  // product that keeps no such text refuses it, as it refuses it bound.
  // (Exports write U+FFFD for such bytes, below.)
  if (m_bSyncScript && std::strcmp(prefix, "'") == 0 && !qvutf::IsValidUtf8(text.data(), text.size())) {
    if (flags & SQL_LITERAL_SQLITE_REAL) {
      static const char* hex = "0123456789ABCDEF";
      os << "cast(X'";
      // Bytes 41 FF come out as cast(X'41FF' as text).
      for (unsigned char c : text) os << hex[c >> 4] << hex[c & 15];
      os << "' as text)";
      return os.good() ? 0 : -1;
    }
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 "SQL literal not written: the text is not valid UTF-8, and the target database "
                                 "keeps no such text",
                                 "SQL Literal", 0, "WriteSQLLiteral");
    return -1;
  }
  // The two rewrites exclude each other: one needs an empty prefix, the other a lone quote. Both
  // must precede the escape count, which has to see the final text.
  if ((flags & SQL_LITERAL_SQLITE_REAL) && !*prefix && !*suffix) text = qvsqlitereal::ExactLiteral(text);
  if ((flags & SQL_LITERAL_SQLITE_NUMBER_TEXT) && prefix[0] == '\'' && !prefix[1]) text = qvsqlitereal::ExactText(text);
  const bool plain = prefix[0] == '\'';
  const bool national = std::strcmp(prefix, "N'") == 0;

  size_t escapes = 0;
  for (char c : text) escapes += c == '\'' || (backslash && (c == '\\' || c == '\0'));
  // Pieces are measured in bytes of escaped output. The test below adds two per escape although
  // each adds one byte, so it switches early: 3990 bytes with 6 quotes count as 4002 and are
  // split, though they would take 3996.
  const size_t piece = national ? 2000 : 4000;
  const bool clob =
      (flags & SQL_LITERAL_CLOB) && (plain || national) && suffix[0] == '\'' && piece < text.size() + 2 * escapes;
  // Line ends leave the quotes through the product's character function.
  const uint32_t lineEnd = flags & (SQL_LITERAL_LINE_END_CHR | SQL_LITERAL_LINE_END_CHAR | SQL_LITERAL_LINE_END_CONCAT);
  const bool concat = lineEnd == SQL_LITERAL_LINE_END_CONCAT;
  // Each split repeats prefix and suffix, so both must be simple quotes. CLOB pieces keep their
  // line ends inside the quotes.
  const bool splitLines = lineEnd && !clob && (plain || national) && std::strcmp(suffix, "'") == 0 &&
                          text.find_first_of("\r\n") != std::string::npos;
  auto lineEndChars = [&](size_t i, std::string& u) {
    // Closes the literal, adds one call per character of the run and opens it again. In the chr
    // form a, CR, LF, b becomes 'a' || chr(13) || chr(10) || 'b'. A line end that closes the text
    // leaves an empty '' behind it.
    u = suffix;
    size_t n = 0;
    for (; i + n < text.size() && (text[i + n] == '\r' || text[i + n] == '\n'); ++n) {
      const char* code = text[i + n] == '\r' ? "13" : "10";
      if (concat)
        u += std::string(", char(") + code + " using utf8mb4)";
      else
        u += std::string(" || ") + (lineEnd == SQL_LITERAL_LINE_END_CHR ? "chr(" : "char(") + code + ")";
    }
    u += concat ? ", " : " || ";
    u += prefix;
    return n;
  };

  int failures = 0;
  // Output of one input unit (a whole UTF-8 character, so that no piece splits one).
  // A byte that starts no well-formed character is written as U+FFFD: copied
  // as the lead of a sequence it would carry the quote (or backslash) after
  // it past the escaping and end the literal early.
  auto unitAt = [&](size_t i, std::string& u) -> size_t {
    // The return value is the input consumed and u is the output, and they can differ: a quote
    // consumes 1 byte and yields 2. Callers advance by the first and measure by the second.
    u.clear();
    char c = text[i];
    if (c == '\'') {
      u = "''";
    } else if (backslash && c == '\\') {
      u = "\\\\";
    } else if (backslash && c == '\0') {
      u = "\\0";
    } else if (backslash && (c == '\r' || c == '\n')) {
      // Tested ahead of splitLines, so a backslash session keeps line ends inside the quotes
      // whichever line-end flag is set.
      u = c == '\r' ? "\\r" : "\\n";
    } else if (splitLines && (c == '\r' || c == '\n')) {
      return lineEndChars(i, u);
    } else {
      size_t n = qvutf::ValidUtf8SeqLen(text.data() + i, text.size() - i);
      if (n == 0) {
        u = "\xEF\xBF\xBD";
        return 1;
      }
      u.assign(text, i, n);
      return n;
    }
    return 1;
  };
  auto put = [&](const std::string& u) {
    os << u;
    if (!os.good()) {
      if (++failures <= 3) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(u[0]));
        std::string ctx = std::string("Failed to write character ") + hex + " to output stream";
        CQVMsg::Get().GetLastError("SQL Literal", ctx.c_str(), 0, "WriteSQLCharByChar");
      }
      // Clearing the error lets later characters be tried. The stream then no longer shows it, so
      // failures carries it to the return value.
      os.clear(os.rdstate() & ~std::ios::failbit & ~std::ios::badbit);
      return false;
    }
    return true;
  };

  std::string u;
  if (clob) {
    size_t i = 0;
    bool first = true;
    while (i < text.size()) {
      if (!first) os << myendl << " || ";
      first = false;
      os << (national ? "to_nclob(" : "to_clob(") << prefix;
      size_t written = 0, start = i;
      while (i < text.size()) {
        size_t n = unitAt(i, u);
        // A unit that does not fit opens the next piece: 9000 plain letters with a simple quote
        // prefix make pieces of 4000, 4000 and 1000.
        if (written + u.size() > piece) break;
        // i stays on the failed unit, so the next piece tries it again, unless this piece wrote
        // nothing at all.
        if (!put(u)) break;
        written += u.size();
        i += n;
      }
      os << suffix << ")";
      if (i == start) break;  // nothing fitted: give up rather than loop
    }
  } else {
    // In this form a, CR, b becomes concat('a', char(13 using utf8mb4), 'b').
    if (splitLines && concat) os << "concat(";
    os << prefix;
    for (size_t i = 0; i < text.size();) {
      size_t n = unitAt(i, u);
      put(u);
      // Unlike in the CLOB loop, i moves on even after a failed put: that unit is dropped and the
      // rest is still written.
      i += n;
    }
    os << suffix;
    if (splitLines && concat) os << ")";
  }
  if (failures > 3) {
    std::string t = "Additional " + std::to_string(failures - 3) + " character write errors (not shown)";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "SQL Literal", 0, "WriteSQLCharByChar");
  }
  return failures || !os.good() ? -1 : 0;
}
