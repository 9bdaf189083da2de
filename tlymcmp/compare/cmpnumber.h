// Comparators of decimal, integer, real and bit values, and of numbers
// against texts.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "qvcom/base/qvcharset.h"
#include "tlymcmp/values/cmpflag.h"

int CmpSQL_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
int CmpSQL_VARCHAR_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag,
                           const tagCmpProperty* const props[2]);
int CmpSQL_WVARCHAR_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag,
                            const tagCmpProperty* const props[2]);
int CmpSQL_FLOAT_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
int CmpSQL_BIT_NUMERIC(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);
int CmpSQL_DOUBLE_VARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                          const tagCmpProperty* const props[2]);
int CmpSQL_DOUBLE_WVARCHAR(const void* l, const void* r, const tagCmpFlag& flag,
                           const tagCmpProperty* const props[2]);

// Two integers (or bits, as unsigned bytes) as mathematical integers.
template <class A, class B>
int CmpInteger(const void* l, const void* r, const tagCmpFlag&, const tagCmpProperty* const[2]) {
  const A a = *static_cast<const A*>(l);
  const B b = *static_cast<const B*>(r);
  return std::cmp_less(a, b) ? -1 : std::cmp_less(b, a) ? 1 : 0;
}

// Two reals in precision P, without tolerance. A NaN sorts after every
// number and equals another NaN, so that the order stays an order whichever
// side the NaN is on.
template <class P>
int CompareReal(P a, P b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : na ? 1 : -1;
  return a == b ? 0 : a < b ? -1 : 1;
}

template <class A, class B, class P>
int CmpReal(const void* l, const void* r, const tagCmpFlag&, const tagCmpProperty* const[2]) {
  return CompareReal(static_cast<P>(*static_cast<const A*>(l)), static_cast<P>(*static_cast<const B*>(r)));
}

// A number of kind N against a text of unit T read as a decimal. A text that
// is no number marks the error and sorts before every number, as the text
// side's own sort puts it.
template <class N, class T>
int CmpNumberText(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2]);

// A text of unit T read as a real: the decimal it spells (blanks around it
// allowed), rounded to the nearest double, so that a text is a number to a
// real exactly when it is one to a decimal; false when it is no number.
template <class T>
bool ReadReal(const T* text, double& out);

// Two decimal texts of the plain form [-]digits[.digits] compared by value
// without building decimal values: false (r untouched) when either text is
// of another form, which the decimal reader then decides.
bool CompareDecimalText(const char* a, const char* b, int& r);

#define TLY_NUMTEXT_EXTERN(N)                                                                        \
  extern template int CmpNumberText<N, char>(const void*, const void*, const tagCmpFlag&,           \
                                             const tagCmpProperty* const[2]);                       \
  extern template int CmpNumberText<N, ushort>(const void*, const void*, const tagCmpFlag&,         \
                                               const tagCmpProperty* const[2]);
TLY_NUMTEXT_EXTERN(int8_t)
TLY_NUMTEXT_EXTERN(uint8_t)
TLY_NUMTEXT_EXTERN(int16_t)
TLY_NUMTEXT_EXTERN(uint16_t)
TLY_NUMTEXT_EXTERN(int32_t)
TLY_NUMTEXT_EXTERN(uint32_t)
TLY_NUMTEXT_EXTERN(int64_t)
TLY_NUMTEXT_EXTERN(uint64_t)
TLY_NUMTEXT_EXTERN(float)
#undef TLY_NUMTEXT_EXTERN
