// How counters are written for display: the application's counter locale and
// zero-display option. The renderer depends only on these two functions; the
// application base supplies the user's choices behind them.
#pragma once

#include <cstdint>
#include <string>

// The decimal text of a counter, digits grouped when the thousands-separator
// option is on.
std::string QVFormatCounterText(int64_t value);
// The text shown for a counter of zero.
std::string QVGetZeroDisplayText();
