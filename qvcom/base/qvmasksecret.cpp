#include "qvcom/base/qvmasksecret.h"

#include <cctype>

namespace {

constexpr const char* kMask = "*****";

bool IsKeyChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '-' || c == '.';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A quote opens a quoted stretch (a command-line argument, a string quoted in
// a message) only where such a stretch can begin: a quote after a letter is
// part of a word or a value, as in O'Brien.
bool OpensQuote(std::string_view text, size_t i) {
  if (text[i] != '"' && text[i] != '\'') return false;
  if (i == 0) return true;
  const char p = text[i - 1];
  return IsBlank(p) || p == '\n' || p == '\r' || p == '=' || p == '(' || p == ',' || p == ':' || p == '[';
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
  // The quote of the stretch the scan is in, 0 outside any: a bare value
  // inside it ends at its closing quote, as the connection string does.
  char quote = 0;
  size_t i = 0;
  auto closesQuote = [&](size_t j) {
    return quote && text[j] == quote && !(quote == '"' && j > 0 && text[j - 1] == '\\');
  };
  while (i < text.size()) {
    if (text[i] != '=') {
      if (closesQuote(i))
        quote = 0;
      else if (!quote && OpensQuote(text, i))
        quote = text[i];
      out += text[i++];
      continue;
    }
    // The key is the run of key characters before '=' (blanks between allowed).
    size_t k = i;
    while (k > 0 && IsBlank(text[k - 1])) --k;
    size_t start = k;
    while (start > 0 && IsKeyChar(text[start - 1])) --start;
    std::string_view key = text.substr(start, k - start);
    out += text[i++];
    if (!EndsWithNoCase(key, "pwd") && !EndsWithNoCase(key, "password")) continue;
    while (i < text.size() && IsBlank(text[i])) out += text[i++];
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
      // Quotes inside the value are the password's own characters.
      size_t j = i;
      while (j < text.size() && text[j] != ';' && !closesQuote(j)) ++j;
      if (j > i) out += kMask;
      i = j;
    }
  }
  return out;
}
