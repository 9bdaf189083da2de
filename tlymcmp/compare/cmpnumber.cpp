#include "tlymcmp/compare/cmpnumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qvcom/values/qvnumeric.h"
#include "tlymcmp/compare/cmptext.h"

namespace {

// A decimal text, reporting when it is no number. Blank text is no number
// either: it has no value to be equal to.
template <class T>
bool ReadDecimal(const T* text, tagNumericStruct& n) {
  return n.ToNumeric(text, false) == 0;
}

// A finite single-precision value as an exact decimal of its seven
// significant digits.
void FloatToDecimal(float v, tagNumericStruct& n) {
  // Never the C library's printf: a user's decimal comma would come through.
  char e[32];
  auto r = std::to_chars(e, e + sizeof e - 1, static_cast<double>(v), std::chars_format::scientific, 6);
  *r.ptr = 0;
  n.ToNumeric(e, true);
}

}  // namespace

namespace {
// The parts of a plain decimal text: integer digits without leading zeros,
// fraction digits without trailing zeros.
struct PlainDecimal {
  bool negative = false;
  const char* ip = nullptr;
  size_t il = 0;
  const char* fp = nullptr;
  size_t fl = 0;
  bool Read(const char* s) {
    if (*s == '-') negative = true, ++s;
    const char* start = s;
    while (*s >= '0' && *s <= '9') ++s;
    size_t digits = static_cast<size_t>(s - start);
    ip = start;
    il = digits;
    fp = s;
    fl = 0;
    if (*s == '.') {
      fp = ++s;
      while (*s >= '0' && *s <= '9') ++s;
      fl = static_cast<size_t>(s - fp);
      digits += fl;
    }
    if (*s || digits == 0) return false;
    while (il && *ip == '0') ++ip, --il;
    while (fl && fp[fl - 1] == '0') --fl;
    if (il == 0 && fl == 0) negative = false;  // zero has no sign
    return true;
  }
};

int Lexical(const char* a, size_t la, const char* b, size_t lb) {
  const size_t n = la < lb ? la : lb;
  if (int c = std::memcmp(a, b, n)) return c < 0 ? -1 : 1;
  return la == lb ? 0 : la < lb ? -1 : 1;
}
}  // namespace

bool CompareDecimalText(const char* a, const char* b, int& r) {
  PlainDecimal x, y;
  if (!x.Read(a) || !y.Read(b)) return false;
  if (x.negative != y.negative) {
    r = x.negative ? -1 : 1;
    return true;
  }
  int c = x.il != y.il ? (x.il < y.il ? -1 : 1) : Lexical(x.ip, x.il, y.ip, y.il);
  if (!c) c = Lexical(x.fp, x.fl, y.fp, y.fl);
  r = x.negative ? -c : c;
  return true;
}

namespace {
// A decimal as the nearest double.
double DecimalToDouble(const tagNumericStruct& n) {
  std::string text;
  n.Format(text);
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Beyond a double: infinite when it has integer digits, else zero.
    v = n.scale < static_cast<int32_t>(n.digits.size()) ? HUGE_VAL : 0.0;
    if (n.IsNegative()) v = -v;
  }
  return v;
}
}  // namespace

template <class T>
bool ReadReal(const T* text, double& out) {
  if constexpr (sizeof(T) == 1) {
    // The plain form the decimal reader reads the same way, read directly.
    PlainDecimal plain;
    if (plain.Read(text)) {
      auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
      if (ec == std::errc()) return true;
    }
  }
  tagNumericStruct n;
  if (!ReadDecimal(text, n)) return false;
  out = DecimalToDouble(n);
  return true;
}

template bool ReadReal<char>(const char*, double&);
template bool ReadReal<ushort>(const ushort*, double&);

int CmpSQL_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  int fast;
  if (CompareDecimalText(static_cast<const char*>(l), static_cast<const char*>(r), fast)) return fast;
  tagNumericStruct a, b;
  const bool okA = ReadDecimal(static_cast<const char*>(l), a);
  const bool okB = ReadDecimal(static_cast<const char*>(r), b);
  if (okA && okB) return a.Compare(b);
  // A value that is no number is never equal to one; two such values keep
  // the order of their texts.
  flag.SetError();
  if (!okA && !okB) return CompareTextExact(static_cast<const char*>(l), static_cast<const char*>(r));
  return okA ? 1 : -1;
}

namespace {
template <class T>
int CompareTextDecimal(const void* l, const void* r, const tagCmpFlag& flag) {
  if constexpr (sizeof(T) == 1) {
    int fast;
    if (CompareDecimalText(static_cast<const char*>(l), static_cast<const char*>(r), fast)) return fast;
  }
  tagNumericStruct a, b;
  if (!ReadDecimal(static_cast<const T*>(l), a)) {
    flag.SetError();
    return -1;
  }
  if (!ReadDecimal(static_cast<const char*>(r), b)) {
    flag.SetError();
    return 1;
  }
  return a.Compare(b);
}
}  // namespace

int CmpSQL_VARCHAR_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  return CompareTextDecimal<char>(l, r, flag);
}

int CmpSQL_WVARCHAR_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  return CompareTextDecimal<ushort>(l, r, flag);
}

template <class N, class T>
int CmpNumberText(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  if constexpr (sizeof(T) == 1 && std::is_integral_v<N>) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits - 1, *static_cast<const N*>(l));
    *end = 0;
    int fast;
    if (ec == std::errc() && CompareDecimalText(digits, static_cast<const char*>(r), fast)) return fast;
  }
  tagNumericStruct text;
  if (!ReadDecimal(static_cast<const T*>(r), text)) {
    flag.SetError();
    return 1;
  }
  const N v = *static_cast<const N*>(l);
  tagNumericStruct num;
  if constexpr (std::is_floating_point_v<N>) {
    // No decimal holds these: a NaN sorts after every number, infinities
    // beyond them.
    if (std::isnan(v) || (std::isinf(v) && v > 0)) return 1;
    if (std::isinf(v)) return -1;
    FloatToDecimal(v, num);
  } else if constexpr (std::is_same_v<N, int8_t>) {
    num.ToNumeric(static_cast<signed char>(v));
  } else if constexpr (std::is_same_v<N, uint8_t>) {
    num.ToNumeric(static_cast<unsigned char>(v));
  } else if constexpr (std::is_signed_v<N>) {
    num.ToNumeric(static_cast<long long>(v));
  } else {
    num.ToNumeric(static_cast<unsigned long long>(v));
  }
  return num.Compare(text);
}

#define TLY_NUMTEXT_INSTANTIATE(N)                                                                                  \
  template int CmpNumberText<N, char>(const void*, const void*, const tagCmpFlag&, const tagCmpProperty* const[2]); \
  template int CmpNumberText<N, ushort>(const void*, const void*, const tagCmpFlag&, const tagCmpProperty* const[2]);
TLY_NUMTEXT_INSTANTIATE(int8_t)
TLY_NUMTEXT_INSTANTIATE(uint8_t)
TLY_NUMTEXT_INSTANTIATE(int16_t)
TLY_NUMTEXT_INSTANTIATE(uint16_t)
TLY_NUMTEXT_INSTANTIATE(int32_t)
TLY_NUMTEXT_INSTANTIATE(uint32_t)
TLY_NUMTEXT_INSTANTIATE(int64_t)
TLY_NUMTEXT_INSTANTIATE(uint64_t)
TLY_NUMTEXT_INSTANTIATE(float)

int CmpSQL_FLOAT_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]) {
  return CmpNumberText<float, char>(l, r, flag, props);
}

int CmpSQL_BIT_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]) {
  return CmpNumberText<uint8_t, char>(l, r, flag, props);
}

namespace {
template <class T>
int CompareDoubleText(const void* l, const void* r, const tagCmpFlag& flag) {
  double b;
  if (!ReadReal(static_cast<const T*>(r), b)) {
    // Not a number: never equal to one, and before every number.
    flag.SetError();
    return 1;
  }
  return CompareReal(*static_cast<const double*>(l), b);
}
}  // namespace

int CmpSQL_DOUBLE_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  return CompareDoubleText<char>(l, r, flag);
}

int CmpSQL_DOUBLE_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  return CompareDoubleText<ushort>(l, r, flag);
}
