#include "qvcom/base/qvmasksecret.h"

#include <cctype>

namespace {

constexpr const char* kMask = "*****";

bool IsKeyChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '-' || c == '.';
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  s = s.substr(s.size() - tail.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != tail[i]) return false;
  return true;
}

}  // namespace

std::string QVMaskConnectSecrets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '=') {
      out += text[i++];
      continue;
    }
    // The key is the run of key characters before '=' (blanks between allowed).
    size_t k = i;
    while (k > 0 && text[k - 1] == ' ') --k;
    size_t start = k;
    while (start > 0 && IsKeyChar(text[start - 1])) --start;
    std::string_view key = text.substr(start, k - start);
    out += text[i++];
    if (!EndsWithNoCase(key, "pwd") && !EndsWithNoCase(key, "password")) continue;
    while (i < text.size() && text[i] == ' ') out += text[i++];
    if (i < text.size() && text[i] == '{') {
      size_t j = i + 1;
      for (; j < text.size(); ++j) {
        if (text[j] != '}') continue;
        if (j + 1 < text.size() && text[j + 1] == '}') {
          ++j;
          continue;
        }
        break;
      }
      out += '{';
      out += kMask;
      if (j < text.size()) out += '}';
      i = j < text.size() ? j + 1 : j;
    } else {
      size_t j = i;
      while (j < text.size() && text[j] != ';' && text[j] != '"' && text[j] != '\'') ++j;
      if (j > i) out += kMask;
      i = j;
    }
  }
  return out;
}
