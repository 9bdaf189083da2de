// Number literals that SQLite reads exactly (see qvsqlitereal.cpp).
#pragma once

#include <string>
#include <string_view>

namespace qvsqlitereal {

// A number literal for SQLite's own SQL that it reads as the very double the
// text stands for. SQLite's parser is not correctly rounded (3079.5919308
// reads one unit in the last place off, and so do many values near the ends
// of the range), so a text it would misread becomes an exact product: an
// integer of at most 53 bits times powers of two, each of which it reads
// exactly ("(-27126547836931*1.1368683772161603e-13)"). Any other text,
// including those that are not a number with a point or an exponent, is
// given back as it is.
std::string ExactLiteral(std::string_view text);

// The same for a number written as a quoted text, which a column of numeric
// affinity reads through the same parser: a text SQLite would misread
// becomes one of 17 significant digits or more that it reads right, the
// shortest such; one that no such text fixes is given back as it is.
std::string ExactText(std::string_view text);

}  // namespace qvsqlitereal
