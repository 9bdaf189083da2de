/*
 * Checks how the compute types identify themselves and how they order two rows of a computed
 * column. A small data object serves ints and texts from maps keyed by row, and each comparison
 * reaches its getter through a member pointer held in a PFCOMPUTE_UNION. The expected results put
 * NULL before values and make two NULLs equal.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "qvcom/dataobject/qvdocompute.h"
#include "qvcom/values/qvgettext.h"

namespace {
// Values by row argument; a missing one is NULL.
class Computed : public CQVDataObjectBase {
 public:
  std::map<uint64_t, int32_t> ints;
  std::map<uint64_t, std::string> texts;
  int32_t Int(uint64_t row, SQLLEN& ind) {
    auto it = ints.find(row);
    ind = it == ints.end() ? SQL_NULL_DATA : 4;
    return it == ints.end() ? 0 : it->second;
  }
  const char* Str(uint64_t row, GETTEXT& text) {
    auto it = texts.find(row);
    if (it == texts.end()) return text.SetBuf("", -1);
    return text.SetBuf(it->second.c_str(), static_cast<SQLLEN>(it->second.size()));
  }
};
}  // namespace

TEST(ComputeType, IdsTypesAndComparisons) {
  EXPECT_EQ(DO_COMPUTE_TYPE::NONE.GetID(), 0u);
  EXPECT_EQ(DO_COMPUTE_TYPE::STR.GetID(), 4u);
  EXPECT_EQ(DO_COMPUTE_TYPE::SHORT.GetDataType(), SQL_SMALLINT);
  EXPECT_EQ(DO_COMPUTE_TYPE::LONG.GetDataType(), SQL_INTEGER);
  EXPECT_EQ(DO_COMPUTE_TYPE::STR.GetDataType(), SQL_VARCHAR);
  EXPECT_TRUE(DO_COMPUTE_TYPE::Int.IsNot(DO_COMPUTE_TYPE::LONG));

  Computed d;
  // INT_MIN against 1 would expose an ordering done by subtraction, which overflows. Row 5 is left
  // out so that it reads as NULL.
  d.ints = {{1, INT_MIN}, {2, 1}, {3, 5}, {4, 5}, {6, -7}};
  PFCOMPUTE_UNION fi;
  // The cast gives the derived getter the base class type that the union holds; calling it is
  // valid only on an object that really is a Computed.
  fi.m_pfInt = static_cast<int32_t (CQVDataObjectBase::*)(uint64_t, SQLLEN&)>(&Computed::Int);
  const DO_COMPUTE_TYPE& I = DO_COMPUTE_TYPE::Int;
  EXPECT_EQ(I.Compare(d, fi, 1, 2), -1);
  EXPECT_EQ(I.Compare(d, fi, 3, 4), 0);
  EXPECT_EQ(I.Compare(d, fi, 0, 5), 0);   // NULL and NULL
  EXPECT_EQ(I.Compare(d, fi, 0, 6), -1);  // NULL first
  EXPECT_EQ(I.Compare(d, fi, 6, 0), 1);
  GETTEXT t;
  EXPECT_EQ(std::string(I.GetDisplayText(d, fi, 3, t)), "5");

  d.texts = {{1, "abc"}, {2, "abd"}, {3, ""}};
  PFCOMPUTE_UNION fs;
  fs.m_pfStr = static_cast<const char* (CQVDataObjectBase::*)(uint64_t, GETTEXT&)>(&Computed::Str);
  const DO_COMPUTE_TYPE& S = DO_COMPUTE_TYPE::STR;
  EXPECT_EQ(S.Compare(d, fs, 1, 2), -1);
  EXPECT_EQ(S.Compare(d, fs, 3, 9), 1);  // empty text after NULL
  EXPECT_EQ(S.Compare(d, fs, 9, 9), 0);
  EXPECT_EQ(DO_COMPUTE_TYPE::NONE.Compare(d, fs, 1, 2), 0);
}
