#include "qvcom/base/qvformat.h"

#include <cctype>
#include <cstring>
#include <cstdio>
#include <vector>

namespace {

// Renders one insert with a printf-style conversion; the type of the argument
// decides how, the conversion letter only where it matters (x, o, c, f, e, g).
std::string Render(const QVArg& arg, const std::string& fmt) {
  std::string flags;  // width, precision and flags before the conversion
  char conv = 's';
  size_t i = 0;
  while (i < fmt.size() && std::strchr("-+ #0123456789.*", fmt[i])) flags += fmt[i++];
  // Size prefixes (I64, l, ll, h, z) are accepted and ignored: the argument knows its size.
  while (i < fmt.size() && !std::isalpha(static_cast<unsigned char>(fmt[i]))) ++i;
  for (; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (std::strchr("sdiuxXocfeEgGp", c)) {
      conv = c;
      break;
    }
  }
  char buf[512];
  const auto& v = arg.Value();
  if (auto s = std::get_if<std::string>(&v)) {
    if (flags.empty()) return *s;
    std::string f = "%" + flags + "s";
    std::vector<char> out(s->size() + 256);
    std::snprintf(out.data(), out.size(), f.c_str(), s->c_str());
    return out.data();
  }
  if (auto d = std::get_if<double>(&v)) {
    if (!std::strchr("feEgG", conv)) conv = 'g';
    std::string f = "%" + flags + conv;
    std::snprintf(buf, sizeof buf, f.c_str(), *d);
    return buf;
  }
  bool isSigned = std::holds_alternative<int64_t>(v);
  int64_t sv = isSigned ? std::get<int64_t>(v) : int64_t(std::get<uint64_t>(v));
  uint64_t uv = isSigned ? uint64_t(std::get<int64_t>(v)) : std::get<uint64_t>(v);
  if (conv == 'c') {
    std::string f = "%" + flags + "c";
    std::snprintf(buf, sizeof buf, f.c_str(), int(sv));
    return buf;
  }
  if (std::strchr("xXou", conv) || !isSigned) {
    char c = std::strchr("xXo", conv) ? conv : 'u';
    std::string f = "%" + flags + "ll" + c;
    std::snprintf(buf, sizeof buf, f.c_str(), (unsigned long long)uv);
    return buf;
  }
  std::string f = "%" + flags + "lld";
  std::snprintf(buf, sizeof buf, f.c_str(), (long long)sv);
  return buf;
}

}  // namespace

std::string QVFormatMessage(const char* pattern, std::initializer_list<QVArg> args) {
  std::string out;
  if (!pattern) return out;
  const QVArg* a = args.begin();
  size_t n = args.size();
  for (const char* p = pattern; *p; ++p) {
    if (*p != '%') {
      // The text up to the next insert at once.
      const char* next = std::strchr(p, '%');
      if (!next) next = p + std::strlen(p);
      out.append(p, next);
      p = next - 1;
      continue;
    }
    char c = p[1];
    if (c == '%') { out += '%'; ++p; continue; }
    if (c == 'n') { out += '\n'; ++p; continue; }
    if (!std::isdigit(static_cast<unsigned char>(c))) { out += '%'; continue; }
    size_t idx = 0;
    const char* q = p + 1;
    while (std::isdigit(static_cast<unsigned char>(*q))) idx = idx * 10 + size_t(*q++ - '0');
    std::string fmt;
    if (*q == '!') {
      const char* end = std::strchr(q + 1, '!');
      if (end) {
        fmt.assign(q + 1, end);
        q = end + 1;
      }
    }
    if (idx >= 1 && idx <= n) out += Render(a[idx - 1], fmt);
    p = q - 1;
  }
  return out;
}
