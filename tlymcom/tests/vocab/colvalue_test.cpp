#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/colvalue.h"

namespace {
struct Row {
  uint32_t id;
  const char* cd;
};

template <class T>
void CheckRows(const std::vector<const T*>& values, std::initializer_list<Row> rows) {
  ASSERT_EQ(values.size(), rows.size());
  size_t i = 0;
  std::set<std::string> labels;
  for (const Row& r : rows) {
    const T* v = values[i++];
    EXPECT_EQ(v->GetID(), r.id);
    EXPECT_EQ(uint32_t(*v), r.id);
    EXPECT_STREQ(v->GetCD(), r.cd);
    // Each choice is named, and no two of one kind alike.
    EXPECT_STRNE(v->GetLabel(), "");
    EXPECT_TRUE(labels.insert(v->GetLabel()).second) << v->GetLabel();
  }
}

template <class T>
std::vector<const T*> AllByID() {
  std::vector<const T*> out;
  for (uint32_t id = 0;; ++id) {
    const T& v = T::GetFromID(id);
    if (v.GetID() != id) break;
    out.push_back(&v);
  }
  return out;
}
}  // namespace

TEST(ColumnValueHandling, ValuesInTableOrder) {
  CheckRows(AllByID<NILLISNULL>(), {{0, "NINYES"},
                                    {1, "NINNO"},
                                    {2, "NINCS"},
                                    {3, "NINUS"}});
  CheckRows(RTRIMSPACE::GetValues(), {{0, "RTSYES"},
                                      {1, "RTSNO"},
                                      {2, "RTCHAR"},
                                      {3, "RTSCS"},
                                      {4, "RTSUS"},
                                      {5, "RTSWCL"}});
  CheckRows(ZEROISNULL::GetValues(), {{0, "ZINYES"},
                                      {1, "ZINNO"},
                                      {2, "ZINCS"},
                                      {3, "ZINUS"}});
  CheckRows(RTRIM::GetValues(), {{0, ""}, {1, "RTRIMCOL"}, {2, "RTRIMALL"}});
  EXPECT_STREQ(NILLISNULL::TABLE_NAME, "ostrel_nill_is_null");
  EXPECT_STREQ(RTRIMSPACE::TABLE_NAME, "ostrel_rtrim_space");
  EXPECT_STREQ(ZEROISNULL::TABLE_NAME, "ostrel_zero_is_null");
}

TEST(ColumnValueHandling, LookupsAndDefaults) {
  CheckCodeLookups<NILLISNULL>(AllByID<NILLISNULL>(), [](const char* c) -> const NILLISNULL& {
    return NILLISNULL::GetFromCD(c);
  }, NILLISNULL::No);
  CheckIdLookups<NILLISNULL>(AllByID<NILLISNULL>(), [](uint32_t i) -> const NILLISNULL& {
    return NILLISNULL::GetFromID(i);
  }, NILLISNULL::No);
  CheckCodeLookups<RTRIMSPACE>(RTRIMSPACE::GetValues(), [](const char* c) -> const RTRIMSPACE& {
    return RTRIMSPACE::GetFromCD(c);
  }, RTRIMSPACE::No);
  CheckIdLookups<RTRIMSPACE>(RTRIMSPACE::GetValues(), [](uint32_t i) -> const RTRIMSPACE& {
    return RTRIMSPACE::GetFromID(i);
  }, RTRIMSPACE::No);
  CheckCodeLookups<ZEROISNULL>(ZEROISNULL::GetValues(), [](const char* c) -> const ZEROISNULL& {
    return ZEROISNULL::GetFromCD(c);
  }, ZEROISNULL::No);
  CheckIdLookups<ZEROISNULL>(ZEROISNULL::GetValues(), [](uint32_t i) -> const ZEROISNULL& {
    return ZEROISNULL::GetFromID(i);
  }, ZEROISNULL::No);
  CheckCodeLookups<RTRIM>(RTRIM::GetValues(), [](const char* c) -> const RTRIM& { return RTRIM::GetFromCD(c); },
                          RTRIM::PerColumn);
  CheckIdLookups<RTRIM>(RTRIM::GetValues(), [](uint32_t i) -> const RTRIM& { return RTRIM::GetFromID(i); },
                        RTRIM::PerColumn);

  // An unset property (empty or blank code) is None, not the default.
  EXPECT_EQ(&RTRIM::GetFromCD(""), &RTRIM::None);
  EXPECT_EQ(&RTRIM::GetFromCD("   "), &RTRIM::None);
  EXPECT_EQ(&RTRIM::GetFromCD(nullptr), &RTRIM::None);
  EXPECT_EQ(&RTRIM::GetFromCD("RTRIMCOL   "), &RTRIM::PerColumn);
  EXPECT_EQ(&RTRIM::GetFromCD(" RTRIMALL"), &RTRIM::PerColumn);
  EXPECT_EQ(&RTRIM::GetFromCD("rtrimall"), &RTRIM::PerColumn);
  EXPECT_EQ(&RTRIM::GetDflt(), &RTRIM::PerColumn);
  // Classes without an empty code give their default for blanks.
  EXPECT_EQ(&NILLISNULL::GetFromCD("  "), &NILLISNULL::No);
  EXPECT_EQ(&RTRIMSPACE::GetFromID(6), &RTRIMSPACE::No);
  EXPECT_EQ(&RTRIMSPACE::GetFromID(5), &RTRIMSPACE::WhereClauseColumns);
}
