// Numbers as text, the same under every locale: a user's decimal comma must
// never change a value that is written, read back or compared.
#pragma once

#include <string>
#include <string_view>

namespace qvnumtext {

// The general floating form (as printf's %.<digits>g in the C locale), with a
// point added when the text has no exponent, so that it reads as a floating
// value: 100 gives "100.". digits 0 writes the shortest text that reads back
// as exactly the same value. NaN and infinities give "nan", "inf", "-inf".
std::string FloatText(double v, int digits);
std::string FloatText(float v, int digits);

// Reads a whole text as a double: optional blanks, an optional sign, digits
// with a point as the decimal separator and an optional exponent. False when
// anything else is in the text or the value is out of range.
bool ParseDouble(std::string_view text, double& out);

}  // namespace qvnumtext
