/*
 * Parses, compares and prints decimal numbers kept as digit strings, and handles the leading and
 * second fields of intervals. Text is the common route: floating values are rendered and then
 * parsed, and a second field becomes a double by being formatted through GETTEXT and read back.
 * Conversions into a number or a leading field call Clear first, so a failure does not leave the
 * earlier value behind. The signs run opposite ways: 0 marks a negative tagNumericStruct, 1 a
 * negative interval field.
 */
#include "qvcom/values/qvnumeric.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvnumtext.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/base/qvutf.h"

namespace {
template <class T>
std::string ToUtf8(const T* text) {
  if constexpr (sizeof(T) == 1) {
    return text ? text : "";
  } else {
    return qvutf::Utf16ToUtf8Lenient(text, CharSet<T>::GetLength(text));
  }
}

int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }
}  // namespace

// ---- tagNumericStruct ------------------------------------------------------

namespace {
// The largest exponent a number's text may carry: every double and every
// decimal a database holds is well inside it, and the digits it spells out
// stay a few kilobytes.
constexpr long kMaxExponent = 16384;
}  // namespace

template <class T>
int32_t tagNumericStruct::ToNumeric(const T* text, bool quiet) {
  // Returns 0 for a number, 1 for null, empty or blank text and -1 for anything else. The members
  // are filled at the very end, so in the last two cases they stay as Clear left them. quiet
  // silences the message, not the result.
  Clear();
  auto fail = [&]() -> int32_t {
    if (!quiet) {
      std::string t = "Failed to convert string to number: " + ToUtf8(text);
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, t.c_str(), "Convert To Numeric", 0, "ToNumeric");
    }
    return -1;
  };
  if (!text || !*text) return 1;
  const T* p = text;
  while (*p == ' ') ++p;
  if (!*p) return 1;
  size_t n = CharSet<T>::GetLength(p);
  while (n && p[n - 1] == ' ') --n;
  const T* const end = p + n;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  // [digits][(.|,)digits] with at least one digit, then an optional exponent
  // [eE][+-]digits.
  std::string whole, frac;
  while (p < end && CharSet<T>::IsDigit(*p)) whole += static_cast<char>(*p++);
  // Point and comma both serve as the decimal mark, so there is no grouping: 1,5 is 1.5, while
  // 1,234.5 is refused because the scan stops at the second mark.
  if (p < end && (*p == '.' || *p == ',')) {
    ++p;
    while (p < end && CharSet<T>::IsDigit(*p)) frac += static_cast<char>(*p++);
  }
  if (whole.empty() && frac.empty()) return fail();
  long exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negExp = false;
    if (p < end && (*p == '-' || *p == '+')) negExp = *p++ == '-';
    if (p == end || !CharSet<T>::IsDigit(*p)) return fail();
    for (; p < end && CharSet<T>::IsDigit(*p); ++p) {
      exponent = exponent * 10 + (*p - '0');
      // Tested after each digit, so a long run of digits cannot overflow the variable. 16384
      // passes and 16385 fails, with either sign.
      if (exponent > kMaxExponent) return fail();
    }
    if (negExp) exponent = -exponent;
  }
  if (p != end) return fail();
  // The point moved by the exponent: integer digits and fraction digits anew.
  std::string all = whole + frac;
  // point is the number of digits left of the decimal mark. 12.34e1 has digits 1234 and point 3,
  // giving 123 and 4; 5e3 has point 4 and is padded to 5000; 5e-3 has point -2 and gives the
  // fraction 005.
  const long point = static_cast<long>(whole.size()) + exponent;
  if (point <= 0) {
    whole.clear();
    frac = std::string(static_cast<size_t>(-point), '0') + all;
  } else if (static_cast<size_t>(point) >= all.size()) {
    whole = all + std::string(static_cast<size_t>(point) - all.size(), '0');
    frac.clear();
  } else {
    whole = all.substr(0, static_cast<size_t>(point));
    frac = all.substr(static_cast<size_t>(point));
  }
  // Zeros that do not change the value go, so equal numbers end up with the same digits and scale:
  // 007.50 becomes digits 75 with scale 1.
  const size_t lead = whole.find_first_not_of('0');
  whole.erase(0, lead == std::string::npos ? whole.size() : lead);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (whole.empty() && frac.find_first_not_of('0') == std::string::npos) {
    // Zero has no sign: -0 and 0 are the same number.
    digits = "0";
    precision = 1;
    scale = 0;
    sign = 1;
    return 0;
  }
  sign = negative ? 0 : 1;
  digits = whole + frac;
  // Leading zeros of the fraction stay in digits and count here: 0.005 has precision 3 and scale
  // 3.
  precision = static_cast<uint32_t>(digits.size());
  scale = static_cast<int32_t>(frac.size());
  return 0;
}
template int32_t tagNumericStruct::ToNumeric<char>(const char*, bool);
template int32_t tagNumericStruct::ToNumeric<ushort>(const ushort*, bool);

template <class I>
int32_t tagNumericStruct::FromInteger(I v) {
  Clear();
  unsigned long long mag;
  if constexpr (std::is_signed_v<I>) {
    // Negating in unsigned arithmetic also works for the lowest value, whose magnitude the signed
    // type may not hold: -128 as a signed char gives 128.
    mag = v < 0 ? 0 - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    sign = v < 0 ? 0 : 1;
  } else {
    mag = v;
  }
  digits = std::to_string(mag);
  precision = static_cast<uint32_t>(digits.size());
  return 0;
}
template int32_t tagNumericStruct::FromInteger(short);
template int32_t tagNumericStruct::FromInteger(unsigned short);
template int32_t tagNumericStruct::FromInteger(int);
template int32_t tagNumericStruct::FromInteger(unsigned int);
template int32_t tagNumericStruct::FromInteger(long);
template int32_t tagNumericStruct::FromInteger(unsigned long);
template int32_t tagNumericStruct::FromInteger(long long);
template int32_t tagNumericStruct::FromInteger(unsigned long long);
template int32_t tagNumericStruct::FromInteger(signed char);
template int32_t tagNumericStruct::FromInteger(unsigned char);

// The floating text of the renderer, never the locale's: under a decimal
// comma the text would not parse back.
int32_t tagNumericStruct::ToNumeric(float v) {
  // quiet is false, so a rendered text that does not parse as a number is reported and gives -1.
  return ToNumeric<char>(qvnumtext::FloatText(static_cast<double>(v), 7).c_str(), false);
}
int32_t tagNumericStruct::ToNumeric(double v) { return ToNumeric<char>(qvnumtext::FloatText(v, 15).c_str(), false); }

int tagNumericStruct::Compare(const tagNumericStruct& o) const {
  // Differing signs settle the order at once. Otherwise magnitudes are compared as strings, with
  // no conversion that could lose digits, and the result is turned round for two negatives.
  const bool negA = IsNegative(), negB = o.IsNegative();
  if (negA != negB) return negA ? -1 : 1;
  auto split = [](const tagNumericStruct& n, std::string_view& ip, std::string_view& fp) {
    std::string_view d = n.IsZero() ? std::string_view() : std::string_view(n.digits);
    // A negative scale counts as 0, and a scale larger than the digit count makes all digits
    // fraction.
    size_t fl = std::min<size_t>(d.size(), static_cast<size_t>(std::max(n.scale, 0)));
    ip = d.substr(0, d.size() - fl);
    fp = d.substr(d.size() - fl);
    while (!ip.empty() && ip.front() == '0') ip.remove_prefix(1);
    // A fraction shorter than the scale has leading zeros that were not stored.
    while (!fp.empty() && fp.back() == '0') fp.remove_suffix(1);
  };
  std::string_view ia, fa, ib, fb;
  split(*this, ia, fa);
  split(o, ib, fb);
  // The views fa and fb point into these strings once padded, so the strings must last until the
  // comparison is done.
  std::string fa2, fb2;
  // Align fractions whose digits run short of the scale (leading zeros).
  if (!IsZero() && scale > static_cast<int32_t>(digits.size()))
    fa2 = std::string(scale - digits.size(), '0') + std::string(fa), fa = fa2;
  // Digits 5 with scale 3 become 005 and digits 4 with scale 2 become 04, so 0.005 sorts below
  // 0.04 as it should.
  if (!o.IsZero() && o.scale > static_cast<int32_t>(o.digits.size()))
    fb2 = std::string(o.scale - o.digits.size(), '0') + std::string(fb), fb = fb2;
  int r = 0;
  // Without leading zeros the longer integer part is the larger, so 12 beats 9 by length alone.
  // Fractions compare from the left instead: 5 is above 25, as 0.5 is above 0.25.
  if (ia.size() != ib.size())
    r = ia.size() < ib.size() ? -1 : 1;
  else if (int c = ia.compare(ib))
    r = Sign(c);
  else
    r = Sign(fa.compare(fb));
  return negA ? -r : r;
}

// Returns a pointer into s, good until s changes. No zero is put before the point: digits 5 with
// scale 3 print as .005. A scale of 0 or less prints the digits alone.
const char* tagNumericStruct::Format(std::string& s) const {
  s.clear();
  if (IsNegative()) s += '-';
  if (scale > 0) {
    size_t sc = static_cast<size_t>(scale);
    std::string d = digits.size() < sc ? std::string(sc - digits.size(), '0') + digits : digits;
    s.append(d, 0, d.size() - sc);
    s += '.';
    s.append(d, d.size() - sc, sc);
  } else {
    s += digits;
  }
  return s.c_str();
}

// ---- tagIntervalLeadingField -----------------------------------------------

int tagIntervalLeadingField::Compare(const tagIntervalLeadingField& o) const {
  // A zero field has no sign.
  const bool negA = sign == 1 && value, negB = o.sign == 1 && o.value;
  if (negA != negB) return negA ? -1 : 1;
  if (value == o.value) return 0;
  int r = value < o.value ? -1 : 1;
  return negA ? -r : r;
}

int32_t tagIntervalLeadingField::ToIntervalLeadingField(const tagNumericStruct& n) {
  Clear();
  std::string text;
  if (n.scale != 0) {
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Failed to convert numeric %1!s! to interval leading field. "
                                                    "Scale has significant digits",
                                                    {n.Format(text)}));
    return -1;
  }
  // Nine digits reach 999999999, which fits the 32-bit value, so the conversion below cannot
  // overflow.
  if (n.precision >= 10) {
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Failed to convert numeric %1!s! to interval leading field. "
                                                    "Precision is more than 9 digits",
                                                    {n.Format(text)}));
    return -1;
  }
  value = static_cast<uint32_t>(std::strtoul(n.digits.c_str(), nullptr, 10));
  // The sign is translated here, since the two types mark a negative number with opposite values.
  sign = n.IsNegative() ? 1 : 0;
  return 0;
}

template <class T>
int32_t tagIntervalLeadingField::ToIntervalLeadingField(const T* text, uint32_t flags) {
  // Null or empty text succeeds and leaves the cleared field, whereas text of spaces alone fails,
  // because the scan ends in Start.
  Clear();
  if (!text || !*text) return 0;
  enum { Start, AfterSign, Digits, Trailing } state = Start;
  // Room for nine digits and the terminator. Leading zeros take places too, so 0000000001 is
  // refused for its ten digits.
  char stored[10];
  int count = 0;
  const char* reason = nullptr;
  bool ok = true;
  // Accepts spaces, an optional minus, digits, then spaces. A plus sign is refused, and so is a
  // space between the minus and the first digit.
  for (const T* p = text; *p && ok; ++p) {
    T c = *p;
    bool digit = c >= '0' && c <= '9';
    switch (state) {
      case Start:
        if (digit)
          stored[count++] = static_cast<char>(c), state = Digits;
        else if (c == '-') {
          sign = 1;
          if (!p[1])
            ok = false, reason = "Invalid negative number";
          else
            state = AfterSign;
        } else if (c != ' ')
          ok = false;
        break;
      case AfterSign:
        if (digit)
          stored[count++] = static_cast<char>(c), state = Digits;
        else
          ok = false;
        break;
      case Digits:
        if (digit) {
          if (count < 9)
            stored[count++] = static_cast<char>(c);
          else
            ok = false, reason = "leading field precision exceeds max precision";
        } else if (c == ' ')
          state = Trailing;
        else
          ok = false;
        break;
      case Trailing:
        if (c != ' ') ok = false, reason = "Invalid trailing characters";
        break;
    }
  }
  if (ok && (state == Start || state == AfterSign)) ok = false;
  if (!ok) {
    sign = 0;
    value = 0;
    // This flag bit suppresses the log entry; the result is still -1.
    if (!(flags & 0x2)) {
      std::string t = ToUtf8(text);
      CQVMsg::Get().Log(LOGTYPE::ERR,
                        reason ? QVFormatMessage("Failed to convert string to interval leading field '%1!s!'. %2!s!",
                                                 {t, reason})
                               : QVFormatMessage("Failed to convert string to interval leading field '%1!s!'", {t}));
    }
    return -1;
  }
  stored[count] = 0;
  value = static_cast<uint32_t>(std::strtoul(stored, nullptr, 10));
  // -0 is stored without a sign, in line with Compare, which ignores the sign of a zero.
  if (value == 0) sign = 0;
  return 0;
}
template int32_t tagIntervalLeadingField::ToIntervalLeadingField<char>(const char*, uint32_t);
template int32_t tagIntervalLeadingField::ToIntervalLeadingField<ushort>(const ushort*, uint32_t);

// ---- tagIntervalSecondField ------------------------------------------------

int tagIntervalSecondField::CompareNoSign(const tagIntervalSecondField& o) const {
  if (seconds != o.seconds) return seconds < o.seconds ? -1 : 1;
  if (fraction == 0 && o.fraction == 0) return 0;
  long long a = fraction, b = o.fraction;
  // The fraction with the lower precision is scaled up to the other: 5 at precision 1 against 50
  // at precision 2 becomes 50 against 50, so they are equal. A zero needs no scaling.
  if (precision != o.precision && a && b) {
    int diff = std::abs(precision - o.precision);
    long long f = 1;
    for (int i = 0; i < diff && i < 18; ++i) f *= 10;
    if (precision < o.precision)
      a *= f;
    else
      b *= f;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}

int tagIntervalSecondField::Compare(const tagIntervalSecondField& o) const {
  // Zero has no sign, so -0 and 0 compare as equal.
  const bool negA = sign == 1 && !IsZero(), negB = o.sign == 1 && !o.IsZero();
  if (negA != negB) return negA ? -1 : 1;
  int r = CompareNoSign(o);
  return negA ? -r : r;
}

const char* tagIntervalSecondField::Format(std::string& s, uint64_t showSeconds) const {
  // Rendering is left to GETTEXT, so this text matches what it shows elsewhere for the same
  // showSeconds. The returned pointer belongs to s.
  GETTEXT gt(2048, 0);
  gt.GetText(*this, showSeconds, nullptr);
  s = gt.GetText();
  return s.c_str();
}

tagIntervalSecondField::operator double() const {
  std::string s;
  Format(s, 1);
  double v = 0;
  // Text that does not parse gives 0.0, which a caller cannot tell from a true zero.
  return qvnumtext::ParseDouble(s, v) ? v : 0.0;
}
