/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8, one code point at a time. GetUtf8 holds the
 * rules for a well-formed sequence, and both the conversion from UTF-8 and the public decoding and
 * checking functions go through it. From16 and From8 are each compiled in a strict form, which
 * stops at the first error, and a lenient form, which puts U+FFFD in its place and goes on.
 */
#include "qvcom/base/qvutf.h"

#include <cerrno>

namespace qvutf {
namespace {

// Writes one code point's bytes at p; returns the end of them.
char* PutUtf8(uint32_t cp, char* p) {
  // Does not check cp: callers pass at most U+10FFFF and provide room for four bytes. U+20AC, for
  // example, becomes E2 82 AC.
  if (cp < 0x80) {
    *p++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (cp >> 12));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (cp >> 18));
    *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return p;
}

void PutUtf8(uint32_t cp, std::string& out) {
  char bytes[4];
  out.append(bytes, PutUtf8(cp, bytes));
}

// Reads one code point; false on a malformed sequence (i advanced by one).
bool GetUtf8(const unsigned char* s, size_t n, size_t& i, uint32_t& cp) {
  unsigned char b = s[i];
  size_t len = Utf8SeqLen(b);
  // Utf8SeqLen gives 1 both for ASCII and for an invalid lead, so a length of 1 at 0x80 or above
  // means a stray or invalid byte.
  if (b >= 0x80 && len == 1) {
    ++i;
    return false;
  }
  if (i + len > n) {
    ++i;
    return false;
  }
  // The smallest code point for each length, to reject overlong forms: C0 80 decodes to 0, which
  // is below 0x80.
  static const uint32_t mins[] = {0, 0, 0x80, 0x800, 0x10000};
  cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < len; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) {
      // Only one byte is skipped, so decoding resumes inside the failed sequence and a valid
      // character there is not lost: E2 82 41 gives two errors and then "A".
      ++i;
      return false;
    }
    cp = (cp << 6) | (s[i + k] & 0x3F);
  }
  if (cp < mins[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += len;
  return true;
}

template <bool Strict>
bool From16(const uint16_t* in, size_t count, std::string& out) {
  // No unit takes more than three bytes (a pair of them four): written in
  // place, and the text cut to what was written.
  const size_t start = out.size();
  out.resize(start + count * 3);
  // p points into out, so the string must not grow again until the loop is done.
  char* const base = out.data();
  char* p = base + start;
  for (size_t i = 0; i < count; ++i) {
    uint32_t u = in[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      p = PutUtf8(0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00), p);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      if (Strict) {
        // On failure, out keeps what was converted before the bad unit; the unused room is cut off
        // first.
        out.resize(static_cast<size_t>(p - base));
        errno = EILSEQ;
        return false;
      }
      p = PutUtf8(0xFFFD, p);
    } else {
      p = PutUtf8(u, p);
    }
  }
  out.resize(static_cast<size_t>(p - base));
  return true;
}

template <bool Strict>
bool From8(const char* in, size_t count, std::u16string& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(in);
  // One unit per byte is enough, since even a four-byte character becomes just two units.
  out.reserve(out.size() + count);
  size_t i = 0;
  while (i < count) {
    uint32_t cp = 0;
    if (!GetUtf8(s, count, i, cp)) {
      if (Strict) {
        // As in From16, the text converted so far stays in out.
        errno = EILSEQ;
        return false;
      }
      cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction: U+1F600 gives 0xF600, hence D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return true;
}

}  // namespace

size_t DecodeUtf8(const char* s, size_t left, char32_t& cp) {
  if (!left) return 0;
  size_t i = 0;
  uint32_t v = 0;
  // Decodes into v so that cp is untouched on failure. A NUL character returns 1, so 0 always
  // means failure.
  if (!GetUtf8(reinterpret_cast<const unsigned char*>(s), left, i, v)) return 0;
  cp = v;
  return i;
}

void AppendUtf8(char32_t cp, std::string& out) { PutUtf8(cp, out); }

size_t ValidUtf8SeqLen(const char* s, size_t left) {
  char32_t cp = 0;
  return DecodeUtf8(s, left, cp);
}

bool Utf16ToUtf8(const uint16_t* in, size_t count, std::string& out) { return From16<true>(in, count, out); }
bool Utf8ToUtf16(const char* in, size_t count, std::u16string& out) { return From8<true>(in, count, out); }

std::string Utf16ToUtf8Lenient(const uint16_t* in, size_t count) {
  std::string out;
  // The result can be ignored, because the lenient form has no path that returns false.
  From16<false>(in, count, out);
  return out;
}

std::u16string Utf8ToUtf16Lenient(const char* in, size_t count) {
  std::u16string out;
  From8<false>(in, count, out);
  return out;
}

bool IsValidUtf8(const char* s, size_t count) {
  // Empty input is valid. A zero length has to end the loop, as i would not move on.
  for (size_t i = 0; i < count;) {
    const size_t n = ValidUtf8SeqLen(s + i, count - i);
    if (!n) return false;
    i += n;
  }
  return true;
}

}  // namespace qvutf
