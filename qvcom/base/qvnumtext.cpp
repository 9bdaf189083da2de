#include "qvcom/base/qvnumtext.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace qvnumtext {
namespace {

template <class F>
std::string Render(F v, int digits) {
  char buf[64];
  std::to_chars_result r = digits > 0 ? std::to_chars(buf, buf + sizeof buf - 2, v, std::chars_format::general, digits)
                                      : std::to_chars(buf, buf + sizeof buf - 2, v);
  if (r.ec != std::errc()) return {};
  std::string s(buf, r.ptr);
  // A text without a point or an exponent would read back as an integer.
  if (s.find_first_of(".eni") == std::string::npos) s += '.';
  return s;
}

}  // namespace

std::string FloatText(double v, int digits) { return Render(v, digits); }
std::string FloatText(float v, int digits) { return Render(v, digits); }

bool ParseDouble(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars takes no sign of its own beyond a minus, and no blank after it.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = negative ? -v : v;
  return true;
}

}  // namespace qvnumtext
