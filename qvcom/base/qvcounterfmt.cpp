#include "qvcom/base/qvcounterfmt.h"

#include "qvcom/base/qvcounter.h"

// Counters follow the application's counter options: the thousands-separator
// switch and the chosen zero display.
std::string QVFormatCounterText(int64_t value) {
  std::string s;
  return GroupDigits(s, value);
}

std::string QVGetZeroDisplayText() { return CQVCounterOptions::GetZeroDisplayStr(); }
