/*
 * Builds the raw values that tests feed to the comparators for each data-type id. SampleTexts
 * holds one shared list of texts, and SamplesOf turns an id into samples, either by passing those
 * texts through Narrow or Wide or by copying C values and ODBC structs through Of. Each sample
 * carries its bytes, the length indicator that goes with them and a label for failure messages.
 * Many fixed values repeat a text of the list on purpose-built types, so that a pair of different
 * types also meets equal values.
 */
#include "tlymcmp/tests/compare/cmpsamples.h"

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "testsupport/utf.h"

namespace cmptest {

namespace {

template <class V>
Sample Of(const V& v, const std::string& label) {
  // The buffer is eight zero bytes longer than the value, but the indicator counts the value
  // alone: an int32_t gives 12 bytes and an indicator of 4.
  Sample s;
  // Made at its size rather than grown: GCC 12 reports a false out-of-bounds
  // access inside the growing of an empty vector.
  s.bytes = decltype(s.bytes)(sizeof(V) + 8, 0);
  std::memcpy(s.bytes.data(), &v, sizeof(V));
  s.ind = sizeof(V);
  s.label = label;
  return s;
}

Sample Narrow(const std::string& t) {
  Sample s;
  s.bytes.assign(t.begin(), t.end());
  s.bytes.push_back(0);
  // The indicator leaves out the terminating zero pushed just before, so "12" has three bytes and
  // an indicator of 2.
  s.ind = static_cast<int64_t>(t.size());
  s.label = "'" + t.substr(0, 30) + "'";
  return s;
}

Sample Wide(const std::u16string& t, const std::string& label) {
  Sample s;
  s.bytes.resize((t.size() + 1) * 2, 0);
  std::memcpy(s.bytes.data(), t.data(), t.size() * 2);
  // The indicator counts bytes, not UTF-16 units: u"12" gives 4, while the buffer has 6 bytes with
  // its two-byte terminator.
  s.ind = static_cast<int64_t>(t.size() * 2);
  s.label = "w" + label;
  return s;
}

}  // namespace

const std::vector<std::string>& SampleTexts() {
  // Built on the first call and then shared, so the returned reference stays valid. Tests that
  // pair every sample with every other grow with the square of this list, so each new text costs
  // many comparisons.
  static const std::vector<std::string> texts = {
      "12",
      "-7.50",
      "abc",
      "",
      "   ",
      "2024-01-05",
      "2024-01-05 10:30:00.5",
      "10:30:00.1234567",
      "2024-01-01 10:00:00.0 +02:00",
      "5 10:20:30.25",
      "3-1",
      "-.5",
      "deadbeef-1234-abcd-0123-456789abcdef",
      "'; drop table t; --",
      "\"quoted\"",
      "\xff\xfe\xc3 not UTF-8",
      std::string(400, '9'),
      std::string(500, '(') + std::string(500, ')'),
      "select 'A' /* c */ from t -- x",
      // Numbers in every form a database or a user writes them.
      "1.5",
      "-1.85e+15",
      "1e3",
      "+5",
      " 12 ",
      "00012",
      "-0",
      "1,5",
      ".",
      "99999999999999999999",
      "-9223372036854775809",
      "18446744073709551616",
      "4294967296",
      "1e400",
      "0x1A",
      "nan",
      "inf",
      // Times that round across midnight, and cases and scripts.
      "2024-01-04 23:59:59.9995",
      "10:30:00",
      "DEADBEEF-1234-ABCD-0123-456789ABCDEF",
      "00000001-1234-abcd-0123-456789abcdef",
      "B",
      "a",
      "_",
      "\xc3\x89",
      "\xc3\xa9",
      "\xef\xbf\xbd",
      "\xf0\x9f\x98\x80",
  };
  return texts;
}

namespace {
SQL_INTERVAL_STRUCT Interval(SQLINTERVAL type, bool neg, unsigned a, unsigned b, unsigned c, unsigned d,
                             unsigned f) {
  SQL_INTERVAL_STRUCT iv{};
  iv.interval_type = type;
  iv.interval_sign = neg ? SQL_TRUE : SQL_FALSE;
  // The type decides which member of the union is filled. Year and month types take a and b and
  // ignore the rest, and the others take all five numbers, even those a single-field type such as
  // SQL_IS_DAY does not name.
  if (type == SQL_IS_YEAR || type == SQL_IS_MONTH || type == SQL_IS_YEAR_TO_MONTH) {
    iv.intval.year_month = {a, b};
  } else {
    iv.intval.day_second = {a, b, c, d, f};
  }
  return iv;
}

}  // namespace

std::vector<Sample> SamplesOf(uint16_t id) {
  std::vector<Sample> s;
  auto ints = [&](auto zero) {
    using I = decltype(zero);
    // Only the type of the argument matters, not its value. For an unsigned type min() repeats 0
    // and I(-7) wraps to a large value, 249 for uint8_t.
    for (I v : {I(0), I(1), I(12), std::numeric_limits<I>::max(), std::numeric_limits<I>::min(), I(-7)})
      s.push_back(Of(v, std::to_string(v)));
  };
  const bool narrowText = (id >= 1 && id <= 3) || id == 18 || id == 25 || id == 26;
  const bool wideText = (id >= 4 && id <= 7) || (id >= 11 && id <= 13) || id == 15 || id == 16 || id == 59 ||
                        id == 62 || id == 66;
  const bool binary = (id >= 8 && id <= 10) || id == 14 || id == 17 || id == 63;
  if (narrowText || binary) {
    for (const auto& t : SampleTexts()) s.push_back(Narrow(t));
  } else if (wideText) {
    for (const auto& t : SampleTexts()) s.push_back(Wide(tlytest::Utf8ToUtf16(t), t.substr(0, 30)));
    // Added by code unit, since valid UTF-8 cannot express a lone surrogate.
    s.push_back(Wide(std::u16string{u'x', char16_t(0xD800), u'y'}, "unpaired surrogate"));
  }
  switch (id) {
    case 27: ints(uint16_t{}); break;
    case 28: ints(int16_t{}); break;
    case 29: ints(uint32_t{}); break;
    case 30: ints(int32_t{}); break;
    case 34: s.push_back(Of(uint8_t{0}, "bit0")), s.push_back(Of(uint8_t{1}, "bit1")); break;
    case 35: ints(uint8_t{}); break;
    case 36: ints(int8_t{}); break;
    case 37:
    case 64: ints(uint64_t{}); break;
    case 38:
    case 65: ints(int64_t{}); break;
    case 31:
      for (float v : {0.1f, -0.0f, 12.0f, 1.5f, -1.85e15f, 1e20f, std::nanf(""), INFINITY, -INFINITY})
        s.push_back(Of(v, std::to_string(v)));
      break;
    case 32:
    case 33:
      for (double v : {0.1, -0.0, 12.0, 1.5, -1.85e15, 1e20, 1e300, std::nan(""), double(INFINITY), -7.5})
        s.push_back(Of(v, std::to_string(v)));
      break;
    case 39:
    case 42:
      s.push_back(Of(SQL_DATE_STRUCT{2024, 1, 5}, "date")), s.push_back(Of(SQL_DATE_STRUCT{-1, 13, 40}, "odd date"));
      break;
    case 40:
    case 43: s.push_back(Of(SQL_TIME_STRUCT{10, 30, 0}, "time")); break;
    case 41:
    case 44:
      s.push_back(Of(SQL_TIMESTAMP_STRUCT{2024, 1, 5, 0, 0, 0, 0}, "midnight"));
      s.push_back(Of(SQL_TIMESTAMP_STRUCT{2024, 1, 5, 10, 30, 0, 500000000}, "ts"));
      // At three fractional digits 999500000 ns is 999.5 ms, so rounding up carries into the next
      // day and meets the "midnight" sample.
      s.push_back(Of(SQL_TIMESTAMP_STRUCT{2024, 1, 4, 23, 59, 59, 999500000}, "before midnight"));
      s.push_back(Of(SQL_TIMESTAMP_STRUCT{2024, 1, 5, 10, 30, 0, 500000100}, "ts and 100ns"));
      break;
    case 58: {
      SQLGUID g{0xdeadbeef, 0x1234, 0xabcd, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
      s.push_back(Of(g, "guid"));
      g.Data1 = 1;
      s.push_back(Of(g, "guid 1"));
      // The changes to g add up: this sample keeps Data1 at 1 and differs from the one before only
      // in its last byte.
      g.Data4[7] = 0;
      s.push_back(Of(g, "guid 1 node 0"));
      break;
    }
    case 60: s.push_back(Of(SQL_SS_TIME2_STRUCT{10, 30, 0, 123456700}, "time2")); break;
    case 61:
      s.push_back(Of(SQL_SS_TIMESTAMPOFFSET_STRUCT{2024, 1, 1, 10, 0, 0, 0, 2, 0}, "offset"));
      s.push_back(Of(SQL_SS_TIMESTAMPOFFSET_STRUCT{2024, 1, 5, 10, 30, 0, 500000000, 0, 0}, "offset as ts"));
      break;
    default: break;
  }
  // Indexed by id - 45, so the order must follow the ids: 45 is SQL_IS_MONTH, 46 SQL_IS_YEAR and
  // 57 SQL_IS_MINUTE_TO_SECOND.
  static const SQLINTERVAL kIntervalType[] = {SQL_IS_MONTH,         SQL_IS_YEAR,          SQL_IS_YEAR_TO_MONTH,
                                              SQL_IS_DAY,           SQL_IS_HOUR,          SQL_IS_MINUTE,
                                              SQL_IS_SECOND,        SQL_IS_DAY_TO_HOUR,   SQL_IS_DAY_TO_MINUTE,
                                              SQL_IS_DAY_TO_SECOND, SQL_IS_HOUR_TO_MINUTE, SQL_IS_HOUR_TO_SECOND,
                                              SQL_IS_MINUTE_TO_SECOND};
  if (id >= 45 && id <= 57) {
    const SQLINTERVAL t = kIntervalType[id - 45];
    s.push_back(Of(Interval(t, false, 0, 0, 0, 0, 0), "zero"));
    s.push_back(Of(Interval(t, true, 0, 0, 0, 0, 0), "minus zero"));
    s.push_back(Of(Interval(t, false, 5, 10, 20, 30, 25), "positive"));
    s.push_back(Of(Interval(t, true, 12, 0, 0, 0, 5), "negative"));
  }
  return s;
}

}  // namespace cmptest
