// Comparators of SQL intervals: with each other, with numbers and with texts.
// Fields are compared as stored, not normalised: 14 months is less than one
// year, 25 hours differs from a day and an hour.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "qvcom/values/qvnumeric.h"
#include "tlymcmp/compare/cmpdatetime.h"
#include "tlymcmp/compare/cmpnumber.h"

int CompareIntervalYearToMonth(const SQL_INTERVAL_STRUCT& a, const SQL_INTERVAL_STRUCT& b);
// precA and precB: the fraction digits of each value.
int CompareIntervalDayToSecond(const SQL_INTERVAL_STRUCT& a, int16_t precA, const SQL_INTERVAL_STRUCT& b,
                               int16_t precB);

TLY_PFCMP(CmpSQL_INTERVAL_YEAR_TO_MONTH);
TLY_PFCMP(CmpSQL_INTERVAL_DAY_TO_SECOND);
TLY_PFCMP(CmpSQL_INTERVAL_LEADING_NUMERIC);
TLY_PFCMP(CmpSQL_INTERVAL_SECOND_VARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_SECOND_WVARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_MONTH_VARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_MONTH_WVARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_YEAR_TO_MONTH_VARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_YEAR_TO_MONTH_WVARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_DAY_TO_SECOND_VARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_DAY_TO_SECOND_WVARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_HOUR_TO_SECOND_VARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_HOUR_TO_SECOND_WVARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_MINUTE_TO_SECOND_VARCHAR);
TLY_PFCMP(CmpSQL_INTERVAL_MINUTE_TO_SECOND_WVARCHAR);

// The leading field of a single-field interval: 0 year or day, 1 month or
// hour, 2 minute (the places they share in the interval structure).
uint32_t IntervalLeadingValue(const SQL_INTERVAL_STRUCT& iv, int field);

// A single-field interval against an integer of kind I, exactly.
template <int Field, class I>
int CmpIntervalLeading(const void* l, const void* r, const tagCmpFlag&, const tagCmpProperty* const[2]) {
  const auto& iv = *static_cast<const SQL_INTERVAL_STRUCT*>(l);
  const uint32_t mag = IntervalLeadingValue(iv, Field);
  // A zero interval has no sign, as everywhere else intervals are compared.
  const bool neg = iv.interval_sign == SQL_TRUE && mag != 0;
  const I v = *static_cast<const I*>(r);
  if constexpr (sizeof(I) == 8) {
    const int64_t a = neg ? -static_cast<int64_t>(mag) : static_cast<int64_t>(mag);
    return std::cmp_less(a, v) ? -1 : std::cmp_less(v, a) ? 1 : 0;
  } else {
    tagIntervalLeadingField a(static_cast<int16_t>(neg), mag), b;
    if constexpr (std::is_signed_v<I>) {
      b = tagIntervalLeadingField(static_cast<int16_t>(v < 0),
                                  static_cast<uint32_t>(v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v)));
    } else {
      b = tagIntervalLeadingField(int16_t(0), static_cast<uint32_t>(v));
    }
    return a.Compare(b);
  }
}

// An SQL_INTERVAL_SECOND against an integer of kind I or a real.
template <class I>
int CmpIntervalSecond(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const[2]) {
  const tagIntervalSecondField a(*static_cast<const SQL_INTERVAL_STRUCT*>(l), flag.m_nDigits[0]);
  const I v = *static_cast<const I*>(r);
  if constexpr (std::is_floating_point_v<I>) {
    return CompareReal(static_cast<I>(a), v);
  } else {
    const bool neg = a.sign == 1 && !a.IsZero();
    if (std::cmp_greater(v, std::numeric_limits<int32_t>::max())) return -1;
    if (std::cmp_less(v, std::numeric_limits<int32_t>::min())) return 1;
    if (std::is_unsigned_v<I> && neg) return -1;
    const int64_t w = static_cast<int64_t>(v);
    tagIntervalSecondField b(static_cast<int16_t>(w < 0), static_cast<uint32_t>(w < 0 ? -w : w), 0, 0);
    return a.Compare(b);
  }
}
