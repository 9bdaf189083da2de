#include "qvcom/qvcounterfmt.h"

#include <cstdio>

// Defaults until the application options are wired in: digits grouped by
// three with a comma, zero shown as a dash.
std::string QVFormatCounterText(int64_t value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%llu",
                static_cast<unsigned long long>(value < 0 ? 0 - static_cast<uint64_t>(value) : value));
  std::string s(digits), out;
  size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    if (i && (n - i) % 3 == 0) out += ',';
    out += s[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string QVGetZeroDisplayText() { return "-"; }
