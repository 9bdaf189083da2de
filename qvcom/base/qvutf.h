// UTF-8 <-> UTF-16 conversion at the boundaries where text changes width.
// The narrow code page of this system is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qvutf {

// Strict: an unpaired surrogate or a malformed sequence fails (returns false,
// errno EILSEQ). `out` is appended to.
bool Utf16ToUtf8(const uint16_t* in, size_t count, std::string& out);
bool Utf8ToUtf16(const char* in, size_t count, std::u16string& out);

// Lenient: what cannot be converted becomes U+FFFD.
std::string Utf16ToUtf8Lenient(const uint16_t* in, size_t count);
std::u16string Utf8ToUtf16Lenient(const char* in, size_t count);

// Bytes that one UTF-8 code point starting with this byte takes (1 for an
// invalid lead byte).
inline size_t Utf8SeqLen(unsigned char b) {
  return b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
}

// Decodes the well-formed UTF-8 character at `s` (at most `left` bytes
// available) into `cp` and returns its length in bytes; 0 when the bytes there
// are not one (overlong forms, surrogates and values past U+10FFFF included),
// leaving `cp` as it was.
size_t DecodeUtf8(const char* s, size_t left, char32_t& cp);
// Appends the UTF-8 form of a code point (U+10FFFF at most) to `out`.
void AppendUtf8(char32_t cp, std::string& out);

// Bytes of the well-formed UTF-8 character at `s` (at most `left` bytes
// available); 0 when the bytes there are not one.
size_t ValidUtf8SeqLen(const char* s, size_t left);
// Whether all of the bytes are well-formed UTF-8 characters.
bool IsValidUtf8(const char* s, size_t count);

}  // namespace qvutf
