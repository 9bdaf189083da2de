#include "testsupport/utf.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// The conversions are the C library's (iconv), not a copy of the program's
// own encoder: a test that checks the program's text against these would
// otherwise share its faults. Only the repair of malformed input is ours.
namespace tlytest {
namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

class Iconv {
 public:
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
    if (m_cd == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv_open: ") + std::strerror(errno));
  }
  ~Iconv() { iconv_close(m_cd); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts `in`; where it cannot, calls `repair(rest)` which appends the
  // replacement to `out` and says how many input bytes it stands for.
  template <class Repair>
  std::string Convert(std::string_view in, Repair&& repair) {
    std::string out;
    char buf[4096];
    const char* src = in.data();
    size_t left = in.size();
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      const size_t rc = iconv(m_cd, const_cast<char**>(&src), &left, &dst, &room);
      out.append(buf, dst);
      if (rc != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
      const size_t skip = repair(std::string_view(src, left), out);
      src += skip;
      left -= skip;
    }
    return out;
  }

 private:
  iconv_t m_cd;
};

// The bytes a malformed UTF-8 sequence spans: its lead and the continuation
// bytes that follow it, up to the length the lead announces.
size_t MalformedUtf8Length(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const size_t want = lead >= 0xF0 && lead <= 0xF7   ? 4
                      : lead >= 0xE0 && lead <= 0xEF ? 3
                      : lead >= 0xC0 && lead <= 0xDF ? 2
                                                     : 1;
  size_t n = 1;
  while (n < want && n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
  return n;
}

std::string Utf16BytesFromUtf8(std::string_view text) {
  static const char16_t kReplacement = 0xFFFD;
  Iconv cd(kUtf16, "UTF-8");
  return cd.Convert(text, [](std::string_view rest, std::string& out) {
    out.append(reinterpret_cast<const char*>(&kReplacement), sizeof kReplacement);
    return MalformedUtf8Length(rest);
  });
}

std::string Utf8FromUtf16Bytes(const void* data, size_t units) {
  Iconv cd("UTF-8", kUtf16);
  return cd.Convert(std::string_view(static_cast<const char*>(data), units * 2),
                    [](std::string_view rest, std::string& out) {
                      out += "\xEF\xBF\xBD";
                      // A lone surrogate is one unit; a half unit at the end is all that is
                      // left.
                      return rest.size() < 2 ? rest.size() : size_t{2};
                    });
}

template <typename Unit>
std::basic_string<Unit> UnitsFromBytes(const std::string& bytes) {
  std::basic_string<Unit> out(bytes.size() / 2, Unit{});
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) { return UnitsFromBytes<char16_t>(Utf16BytesFromUtf8(text)); }

std::string Utf16ToUtf8(std::u16string_view text) { return Utf8FromUtf16Bytes(text.data(), text.size()); }

std::vector<SQLWCHAR> ToSqlW(std::string_view text) {
  static_assert(sizeof(SQLWCHAR) == 2, "SQLWCHAR is 16-bit under unixODBC");
  const std::basic_string<SQLWCHAR> units = UnitsFromBytes<SQLWCHAR>(Utf16BytesFromUtf8(text));
  std::vector<SQLWCHAR> out(units.begin(), units.end());
  out.push_back(0);
  return out;
}

std::string FromSqlW(const SQLWCHAR* text, size_t count) { return Utf8FromUtf16Bytes(text, count); }

}  // namespace tlytest
