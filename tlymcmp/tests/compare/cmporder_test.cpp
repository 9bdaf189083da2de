// Every comparable pair of types, on sample values of each (hostile texts
// among them): comparing left with right is the exact opposite of comparing
// right with left, and a value that cannot be read is marked in both orders.
// A sort or merge relies on this whichever side a column is on.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "testsupport/utf.h"
#include "tlymcmp/compare/ostrelcmptable.h"
#include "qvcom/report/qvmsg.h"
#include "testsupport/logcapture.h"

namespace {

struct Sample {
  std::vector<char> bytes;
  int64_t ind = 0;
  std::string label;
};

template <class V>
Sample Of(const V& v, const std::string& label) {
  Sample s;
  s.bytes.resize(sizeof(V) + 8, 0);
  std::memcpy(s.bytes.data(), &v, sizeof(V));
  s.ind = sizeof(V);
  s.label = label;
  return s;
}

Sample Narrow(const std::string& t) {
  Sample s;
  s.bytes.assign(t.begin(), t.end());
  s.bytes.push_back(0);
  s.ind = static_cast<int64_t>(t.size());
  s.label = "'" + t.substr(0, 30) + "'";
  return s;
}

Sample Wide(const std::u16string& t, const std::string& label) {
  Sample s;
  s.bytes.resize((t.size() + 1) * 2, 0);
  std::memcpy(s.bytes.data(), t.data(), t.size() * 2);
  s.ind = static_cast<int64_t>(t.size() * 2);
  s.label = "w" + label;
  return s;
}

const std::vector<std::string>& Texts() {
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
  };
  return texts;
}

SQL_INTERVAL_STRUCT Interval(SQLINTERVAL type, bool neg, unsigned a, unsigned b, unsigned c, unsigned d,
                             unsigned f) {
  SQL_INTERVAL_STRUCT iv{};
  iv.interval_type = type;
  iv.interval_sign = neg ? SQL_TRUE : SQL_FALSE;
  if (type == SQL_IS_YEAR || type == SQL_IS_MONTH || type == SQL_IS_YEAR_TO_MONTH) {
    iv.intval.year_month = {a, b};
  } else {
    iv.intval.day_second = {a, b, c, d, f};
  }
  return iv;
}

std::vector<Sample> SamplesOf(uint16_t id) {
  std::vector<Sample> s;
  auto ints = [&](auto zero) {
    using I = decltype(zero);
    for (I v : {I(0), I(1), I(12), std::numeric_limits<I>::max(), std::numeric_limits<I>::min(), I(-7)})
      s.push_back(Of(v, std::to_string(v)));
  };
  const bool narrowText = (id >= 1 && id <= 3) || id == 18 || id == 25 || id == 26;
  const bool wideText = (id >= 4 && id <= 7) || (id >= 11 && id <= 13) || id == 15 || id == 16 || id == 59 ||
                        id == 62 || id == 66;
  const bool binary = (id >= 8 && id <= 10) || id == 14 || id == 17 || id == 63;
  if (narrowText || binary) {
    for (const auto& t : Texts()) s.push_back(Narrow(t));
  } else if (wideText) {
    for (const auto& t : Texts()) s.push_back(Wide(tlytest::Utf8ToUtf16(t), t.substr(0, 30)));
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
      for (float v : {0.1f, -0.0f, 12.0f, std::nanf(""), INFINITY, -INFINITY}) s.push_back(Of(v, std::to_string(v)));
      break;
    case 32:
    case 33:
      for (double v : {0.1, -0.0, 12.0, std::nan(""), double(INFINITY), -7.5}) s.push_back(Of(v, std::to_string(v)));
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
      break;
    case 58: {
      SQLGUID g{0xdeadbeef, 0x1234, 0xabcd, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
      s.push_back(Of(g, "guid"));
      break;
    }
    case 60: s.push_back(Of(SQL_SS_TIME2_STRUCT{10, 30, 0, 123456700}, "time2")); break;
    case 61: s.push_back(Of(SQL_SS_TIMESTAMPOFFSET_STRUCT{2024, 1, 1, 10, 0, 0, 0, 2, 0}, "offset")); break;
    default: break;
  }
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

int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

TEST(CmpOrder, EveryPairIsAntisymmetricAndMarksFailuresInBothOrders) {
  tlytest::HubCapture quiet;  // takes what the readers report while the pairs are walked
  tagCmpProperty caseless, exact;
  caseless.m_bCaseSensitive = false;
  const tagTsPrec precisions[] = {tagTsPrec(), tagTsPrec(3, DECIMALS_MATH::Round)};
  std::vector<std::vector<Sample>> samples(COstrelCmpTable::DATA_TYPE_COUNT);
  for (uint16_t id = 0; id < COstrelCmpTable::DATA_TYPE_COUNT; ++id) samples[id] = SamplesOf(id);
  int pairsChecked = 0;
  for (uint16_t l = 1; l < COstrelCmpTable::DATA_TYPE_COUNT; ++l) {
    for (uint16_t r = l; r < COstrelCmpTable::DATA_TYPE_COUNT; ++r) {
      if (!COstrelCmpTable::GetCmpInfo(l, r).m_pfCmp) continue;
      const bool timestamps = l == 41 || l == 44 || r == 41 || r == 44;
      const bool texts = l <= 18 || l == 59 || l == 62 || l == 66 || r <= 18 || r == 59 || r == 62 || r == 66;
      ASSERT_FALSE(samples[l].empty()) << l;
      ASSERT_FALSE(samples[r].empty()) << r;
      for (const Sample& a : samples[l]) {
        for (const Sample& b : samples[r]) {
          for (const tagTsPrec& prec : precisions) {
            for (int caseMode = 0; caseMode < 2; ++caseMode) {
              // Only timestamps read the precision, only texts the case setting.
              if (&prec != precisions && !timestamps) continue;
              if (caseMode && !texts) continue;
              const tagCmpProperty* props[2] = {caseMode ? &caseless : &exact, &exact};
              const tagCmpProperty* back[2] = {props[1], props[0]};
              tagCmpFlag f(a.ind, b.ind, 1, 2, prec, false), g(b.ind, a.ind, 2, 1, prec, false);
              const int ab = COstrelCmpTable::CompareValues(l, r, a.bytes.data(), b.bytes.data(), f, props);
              const int ba = COstrelCmpTable::CompareValues(r, l, b.bytes.data(), a.bytes.data(), g, back);
              if (Sign(ab) != -Sign(ba) || f.HasError() != g.HasError()) {
                ADD_FAILURE() << "ids " << l << " x " << r << ": " << a.label << " vs " << b.label << " gives " << ab
                              << " and " << ba << ", error " << f.HasError() << " and " << g.HasError();
                return;
              }
              ++pairsChecked;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(pairsChecked, 0);
}

// Two texts ordered as the paired type: the order is an order, failures
// included (they sort among themselves by their text).
TEST(CmpOrder, ConversionComparatorsAreAntisymmetric) {
  tlytest::HubCapture quiet;  // takes what the readers report while the pairs are walked
  tagCmpProperty p;
  const tagCmpProperty* props[2] = {&p, &p};
  for (uint16_t l = 1; l < COstrelCmpTable::DATA_TYPE_COUNT; ++l) {
    for (uint16_t r = 1; r < COstrelCmpTable::DATA_TYPE_COUNT; ++r) {
      PFCMP cvt = COstrelCmpTable::GetCmpInfo(l, r).m_pfCmpCvt;
      if (!cvt) continue;
      const std::vector<Sample> texts = SamplesOf(l);
      for (const Sample& a : texts) {
        for (const Sample& b : texts) {
          tagCmpFlag f(a.ind, b.ind, 0, 0, tagTsPrec(), false), g(b.ind, a.ind, 0, 0, tagTsPrec(), false);
          const int ab = cvt(a.bytes.data(), b.bytes.data(), f, props);
          const int ba = cvt(b.bytes.data(), a.bytes.data(), g, props);
          if (Sign(ab) != -Sign(ba) || f.HasError() != g.HasError()) {
            ADD_FAILURE() << "conversion " << l << " as " << r << ": " << a.label << " vs " << b.label;
            return;
          }
        }
      }
    }
  }
}

}  // namespace
