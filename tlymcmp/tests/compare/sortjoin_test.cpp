// Sort order is join order: for every pair of column types the comparison
// can join, each side sorted by its key sort (CompareForSort) meets the other
// side's sorted values in the order the join's comparator gives. The merge
// join walks both sorted lists once, so a value the sort puts elsewhere than
// the join expects makes every key after it fail to match.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "tlymcmp/compare/ostrelcmptable.h"
#include "tlymcmp/tests/compare/cmpsamples.h"

namespace {

using cmptest::Sample;
using cmptest::SamplesOf;

int Order(int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; }

// What a sort and a join of one column pair see: the two columns' ids,
// fraction digits and settings.
struct PairSetup {
  uint16_t id[2];
  int16_t digits[2];
  const tagCmpProperty* cp[2];
  tagTsPrec prec;

  int SortSide(int s, const Sample& a, const Sample& b) const {
    const tagCmpProperty* props[2] = {cp[s], cp[s ^ 1]};
    tagCmpFlag f(a.ind, b.ind, digits[s], digits[s], prec, false);
    return Order(COstrelCmpTable::CompareForSort(id[s], id[s ^ 1], a.bytes.data(), b.bytes.data(), f, props));
  }
  int Join(const Sample& a, const Sample& b) const {
    tagCmpFlag f(a.ind, b.ind, digits[0], digits[1], prec, false);
    return Order(COstrelCmpTable::CompareValues(id[0], id[1], a.bytes.data(), b.bytes.data(), f, cp));
  }
  std::string Name() const {
    return "ids " + std::to_string(id[0]) + " x " + std::to_string(id[1]) + " (case " +
           (cp[0]->m_bCaseSensitive ? "s" : "i") + (cp[1]->m_bCaseSensitive ? "s" : "i") + ", ts digits " +
           std::to_string(prec.m_nDecimals) + ")";
  }
};

// Sorts one side with its key sort by insertion (safe whatever the order is)
// and checks that the result is ordered: a key sort that is no order fails
// here. ties[i]: value i sorts equal to value i - 1. Returns an empty text
// when it holds.
std::string SortAndCheck(const PairSetup& p, int s, std::vector<const Sample*>& v, std::vector<bool>& ties) {
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && p.SortSide(s, *v[j], *v[j - 1]) < 0; --j) std::swap(v[j], v[j - 1]);
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (p.SortSide(s, *v[i], *v[j]) > 0)
        return p.Name() + ": the key sort of side " + std::to_string(s) + " is no order at " + v[i]->label + ", " +
               v[j]->label;
  ties.assign(v.size(), false);
  for (size_t i = 1; i < v.size(); ++i) ties[i] = p.SortSide(s, *v[i - 1], *v[i]) == 0;
  return {};
}

// Along one side's sorted values, the join's answer against a fixed value of
// the other side must only rise, and values the sort finds equal must get
// the same answer.
std::string CheckJoinFollowsSort(const PairSetup& p, int s, const std::vector<const Sample*>& sorted,
                                 const std::vector<bool>& ties, const std::vector<const Sample*>& others) {
  for (const Sample* o : others) {
    int last = -2;
    for (size_t i = 0; i < sorted.size(); ++i) {
      const int j = s == 0 ? p.Join(*sorted[i], *o) : -p.Join(*o, *sorted[i]);
      if (i > 0 && (j < last || (ties[i] && j != last)))
        return p.Name() + ": side " + std::to_string(s) + " sorts " + sorted[i - 1]->label + " before " +
               sorted[i]->label + " but the join puts " + o->label + " between them";
      last = j;
    }
  }
  return {};
}

// Ids whose comparators read the timestamp precision, and those that read
// the case setting.
bool ReadsPrecision(uint16_t id) { return id == 41 || id == 44 || id == 61; }
bool ReadsCase(uint16_t id) { return id <= 18 || id == 58 || id == 59 || id == 62 || id == 66; }

// One left id per test, so that the pairs spread over the test processes.
class SortJoin : public ::testing::TestWithParam<uint16_t> {};

TEST_P(SortJoin, EveryJoinablePairSortsEachSideInTheOrderTheJoinCompares) {
  tlytest::HubSilence quiet;  // drops what the readers report while the pairs are walked
  tagCmpProperty exact, caseless;
  caseless.m_bCaseSensitive = false;
  const tagTsPrec precisions[] = {tagTsPrec(), tagTsPrec(3, DECIMALS_MATH::Round)};
  const uint16_t l = GetParam();
  std::vector<std::string> failures;
  int pairs = 0;
  for (uint16_t r = 1; r < COstrelCmpTable::DATA_TYPE_COUNT; ++r) {
    if (!COstrelCmpTable::GetCmpInfo(l, r).m_pfCmp) continue;
    ++pairs;
    const std::vector<Sample> samples[2] = {SamplesOf(l), SamplesOf(r)};
    std::string failure;
    const int precs = ReadsPrecision(l) || ReadsPrecision(r) ? 2 : 1;
    const int cases = ReadsCase(l) || ReadsCase(r) ? 4 : 1;
    for (int prec = 0; prec < precs && failure.empty(); ++prec) {
      for (int c = 0; c < cases && failure.empty(); ++c) {
        PairSetup p{{l, r}, {3, 6}, {c & 1 ? &caseless : &exact, c & 2 ? &caseless : &exact}, precisions[prec]};
        std::vector<const Sample*> side[2];
        std::vector<bool> ties[2];
        for (int s : {0, 1})
          for (const Sample& v : samples[s]) side[s].push_back(&v);
        for (int s : {0, 1})
          if (failure.empty()) failure = SortAndCheck(p, s, side[s], ties[s]);
        for (int s : {0, 1})
          if (failure.empty()) failure = CheckJoinFollowsSort(p, s, side[s], ties[s], side[s ^ 1]);
      }
    }
    if (!failure.empty()) failures.push_back(failure);
  }
  std::string all;
  for (const std::string& f : failures) all += f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << pairs << " pairs:\n" << all;
}

std::vector<uint16_t> LeftIds() {
  std::vector<uint16_t> ids;
  for (uint16_t l = 1; l < COstrelCmpTable::DATA_TYPE_COUNT; ++l) ids.push_back(l);
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Ids, SortJoin, ::testing::ValuesIn(LeftIds()));

}  // namespace
