// How an object-list view pairs the selected rows of its two lists for Add
// To Tree and drag, and which selections may be added at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"
#include "tlymcobu/view/wndostrelcmpschobj.h"

namespace {

using Pairs = CWndOstrelCmpSchObjLs::RowPairs;

struct PairCase {
  const char* name;
  std::vector<int32_t> rows0, rows1;
  Pairs expected;
  bool addable;
};

TEST(SchObjLsPairs, SelectionsPairAsTheCountsSay) {
  const PairCase cases[] = {
      {"nothing selected", {}, {}, {}, false},
      {"as many on each side pair in order", {1, 4}, {2, 7}, {{1, 2}, {4, 7}}, true},
      {"one against three pairs the one with each", {3}, {0, 5, 6}, {{3, 0}, {3, 5}, {3, 6}}, true},
      {"three against one", {0, 5, 6}, {2}, {{0, 2}, {5, 2}, {6, 2}}, true},
      {"side 0 alone gives one-sided pairs", {2, 8}, {}, {{2, -1}, {8, -1}}, true},
      {"side 1 alone gives one-sided pairs", {}, {9}, {{-1, 9}}, true},
      // Six pairs could be made, but two against three is refused.
      {"two against three", {1, 2}, {3, 4, 5}, {{1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}}, false},
  };
  for (const PairCase& c : cases) {
    Pairs pairs;
    CWndOstrelCmpSchObjLs::MakeRowPairs(c.rows0, c.rows1, pairs);
    EXPECT_EQ(pairs, c.expected) << c.name;
    EXPECT_EQ(CListCtrlOstrelCmpSchObjLs::IsAddHereCounts(c.rows0.size(), c.rows1.size()), c.addable) << c.name;
  }
}

}  // namespace
