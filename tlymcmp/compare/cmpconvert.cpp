#include "tlymcmp/compare/cmpconvert.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "qvcom/values/qvnumeric.h"
#include "tlymcmp/compare/cmpinterval.h"
#include "tlymcmp/compare/cmpnumber.h"
#include "tlymcmp/compare/cmptext.h"
#include "tlymcmp/values/texttovalue.h"

namespace {

// Each target: a value type, a reader (true when the text is a value of the
// target) and the target's comparison. The readers are those of the typed
// comparators the join uses, so that a text side sorts as the join compares
// it; a text that is no value sorts before every value, as there.
struct AsNumeric {
  using V = tagNumericStruct;
  template <class T>
  static bool Read(const T* t, V& v) {
    return v.ToNumeric(t, false) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return a.Compare(b); }
};

struct AsDate {
  using V = SQL_DATE_STRUCT;
  template <class T>
  static bool Read(const T* t, V& v) {
    return ToDate(t, TOVALUE_QUIET, v) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return CompareDate(a, b); }
};

struct AsTime {
  using V = SQL_TIME_STRUCT;
  template <class T>
  static bool Read(const T* t, V& v) {
    return ToTime(t, TOVALUE_QUIET, v) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return CompareTime(a, b); }
};

struct AsTimestamp {
  using V = SQL_TIMESTAMP_STRUCT;
  template <class T>
  static bool Read(const T* t, V& v) {
    return ToTimetamp(t, TOVALUE_QUIET, v) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag& f) { return CmpSQL_TYPE_TIMESTAMP(a, b, f.m_TsPrec); }
};

struct AsTime2 {
  using V = SQL_SS_TIME2_STRUCT;
  template <class T>
  static bool Read(const T* t, V& v) {
    return ToTime(t, TOVALUE_QUIET, v) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return CompareTime2(a, b); }
};

struct AsOffset {
  using V = SQL_SS_TIMESTAMPOFFSET_STRUCT;
  template <class T>
  static bool Read(const T* t, V& v) {
    return ToSSTimeStampOffset(t, TOVALUE_QUIET, v) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return CompareTimestampOffset(a, b); }
};

struct AsMonth {
  using V = tagIntervalLeadingField;
  template <class T>
  static bool Read(const T* t, V& v) {
    return v.ToIntervalLeadingField(t, 0) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return a.Compare(b); }
};

struct AsYearMonth {
  using V = SQL_INTERVAL_STRUCT;
  template <class T>
  static bool Read(const T* t, V& v) {
    return ToIntervalYearToMonth(t, 0, v) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return CompareIntervalYearToMonth(a, b); }
};

// The day-time targets keep the number of fraction digits each text had.
struct DayTime {
  SQL_INTERVAL_STRUCT iv{};
  int16_t digits = 0;
};
enum class DayTimeKind { DAY_TO_SECOND, HOUR_TO_SECOND, MINUTE_TO_SECOND, SECOND };
template <DayTimeKind K>
struct AsDayTime {
  using V = DayTime;
  template <class T>
  static bool Read(const T* t, V& v) {
    if constexpr (K == DayTimeKind::DAY_TO_SECOND) return ToIntervalDayToSecond(t, 0, v.iv, v.digits) == 0;
    if constexpr (K == DayTimeKind::HOUR_TO_SECOND) return ToIntervalHourToSecond(t, 0, v.iv, v.digits) == 0;
    if constexpr (K == DayTimeKind::MINUTE_TO_SECOND) return ToIntervalMinuteToSecond(t, 0, v.iv, v.digits) == 0;
    if constexpr (K == DayTimeKind::SECOND) return ToIntervalSecond(t, 0, v.iv, v.digits) == 0;
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) {
    return CompareIntervalDayToSecond(a.iv, a.digits, b.iv, b.digits);
  }
};

using AsDayToSecond = AsDayTime<DayTimeKind::DAY_TO_SECOND>;
using AsHourToSecond = AsDayTime<DayTimeKind::HOUR_TO_SECOND>;
using AsMinuteToSecond = AsDayTime<DayTimeKind::MINUTE_TO_SECOND>;
using AsSecond = AsDayTime<DayTimeKind::SECOND>;

// The integer targets read a text as the runtime library's conversions do:
// leading blanks and a sign, then the digits; a text that is no number reads
// as 0 and is a value. A reading beyond the target's range comes back as its
// bound, and a bound counts as no value.
template <class T>
void IntegerChars(const T* t, char (&buf)[80]) {
  size_t n = 0;
  // Wide text gives its ASCII characters; any other character ends the number.
  for (; t[n] && n + 1 < sizeof buf; ++n) {
    const auto c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<T>>(t[n]));
    if (c >= 0x80) break;
    buf[n] = static_cast<char>(c);
  }
  buf[n] = 0;
}

template <class V_, bool Signed>
struct AsInteger {
  using V = V_;
  template <class T>
  static bool Read(const T* t, V& v) {
    char buf[80];
    IntegerChars(t, buf);
    if constexpr (Signed) {
      const long long x = std::strtoll(buf, nullptr, 10);
      const long long lo = std::numeric_limits<V>::min(), hi = std::numeric_limits<V>::max();
      v = static_cast<V>(std::clamp(x, lo, hi));
      return v != std::numeric_limits<V>::min() && v != std::numeric_limits<V>::max();
    } else {
      // A negative number reads as the largest value, as the library wraps it.
      const char* p = buf;
      while (*p == ' ' || *p == '\t') ++p;
      const unsigned long long x = *p == '-' ? ~0ull : std::strtoull(buf, nullptr, 10);
      v = static_cast<V>(std::min<unsigned long long>(x, std::numeric_limits<V>::max()));
      return v != std::numeric_limits<V>::max();
    }
  }
  static int Compare(const V& a, const V& b, const tagCmpFlag&) { return a < b ? -1 : a > b ? 1 : 0; }
};

using AsSBigInt = AsInteger<int64_t, true>;
using AsUBigInt = AsInteger<uint64_t, false>;
using AsSLong = AsInteger<int32_t, true>;
using AsULong = AsInteger<uint32_t, false>;

template <class Target, class T>
int CompareAs(const void* l, const void* r, const tagCmpFlag& flag) {
  const T* a = static_cast<const T*>(l);
  const T* b = static_cast<const T*>(r);
  typename Target::V va{}, vb{};
  const bool okA = Target::Read(a, va), okB = Target::Read(b, vb);
  if (okA && okB) return Target::Compare(va, vb, flag);
  flag.SetError();
  if (!okA && !okB) return CompareTextExact(a, b);
  return okA ? 1 : -1;
}

}  // namespace

#define TLY_CMP_AS(target, reader)                                                                \
  TLY_PFCMP(CmpSQL_VARCHAR_AS_##target) { return (void)props, CompareAs<reader, char>(l, r, flag); } \
  TLY_PFCMP(CmpSQL_WVARCHAR_AS_##target) { return (void)props, CompareAs<reader, ushort>(l, r, flag); }

TLY_CMP_AS(NUMERIC, AsNumeric)
TLY_CMP_AS(TYPE_DATE, AsDate)
TLY_CMP_AS(TYPE_TIME, AsTime)
TLY_CMP_AS(TYPE_TIMESTAMP, AsTimestamp)
TLY_CMP_AS(SS_TIME2, AsTime2)
TLY_CMP_AS(SS_TIMESTAMPOFFSET, AsOffset)
TLY_CMP_AS(INTERVAL_MONTH, AsMonth)
TLY_CMP_AS(INTERVAL_YEAR_TO_MONTH, AsYearMonth)
TLY_CMP_AS(INTERVAL_DAY_TO_SECOND, AsDayToSecond)
TLY_CMP_AS(INTERVAL_HOUR_TO_SECOND, AsHourToSecond)
TLY_CMP_AS(INTERVAL_MINUTE_TO_SECOND, AsMinuteToSecond)
TLY_CMP_AS(INTERVAL_SECOND, AsSecond)

// The integer readings.
TLY_PFCMP(CmpSQL_VARCHAR_AS_SBIGINT) { return (void)props, CompareAs<AsSBigInt, char>(l, r, flag); }
TLY_PFCMP(CmpSQL_WVARCHAR_AS_SBIGINT) { return (void)props, CompareAs<AsSBigInt, ushort>(l, r, flag); }
TLY_PFCMP(CmpSQL_VARCHAR_AS_UBIGINT) { return (void)props, CompareAs<AsUBigInt, char>(l, r, flag); }
TLY_PFCMP(CmpSQL_WVARCHAR_AS_UBIGINT) { return (void)props, CompareAs<AsUBigInt, ushort>(l, r, flag); }
TLY_PFCMP(CmpSQL_VARCHAR_AS_SLONG) { return (void)props, CompareAs<AsSLong, char>(l, r, flag); }
TLY_PFCMP(CmpSQL_WVARCHAR_AS_SLONG) { return (void)props, CompareAs<AsSLong, ushort>(l, r, flag); }
TLY_PFCMP(CmpSQL_VARCHAR_AS_ULONG) { return (void)props, CompareAs<AsULong, char>(l, r, flag); }
TLY_PFCMP(CmpSQL_WVARCHAR_AS_ULONG) { return (void)props, CompareAs<AsULong, ushort>(l, r, flag); }
