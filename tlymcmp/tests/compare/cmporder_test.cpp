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
#include "tlymcmp/compare/ostrelcmptable.h"
#include "tlymcmp/tests/compare/cmpsamples.h"
#include "qvcom/report/qvmsg.h"
#include "testsupport/logcapture.h"

namespace {

using cmptest::Sample;
using cmptest::SamplesOf;

int Sign(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

TEST(CmpOrder, EveryPairIsAntisymmetricAndMarksFailuresInBothOrders) {
  tlytest::HubSilence quiet;  // drops what the readers report while the pairs are walked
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
  tlytest::HubSilence quiet;  // drops what the readers report while the pairs are walked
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
