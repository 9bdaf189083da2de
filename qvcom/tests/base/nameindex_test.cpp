// Names defined in any order are all found again, exactly and ignoring case,
// each as the value defined last under it.
#include "qvcom/base/qvnameindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

TEST(NameIndex, EveryNameIsFoundWhateverTheOrderOfDefinition) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("col_" + std::to_string(i * 7919 % 1000));
  names.push_back("");
  names.push_back(std::string(300, 'x'));  // longer than the room kept at first
  std::mt19937 random(29);
  std::shuffle(names.begin(), names.end(), random);
  CQVNameIndex<uint32_t> index;
  for (uint32_t i = 0; i < names.size(); ++i) EXPECT_TRUE(index.Define(names[i].c_str(), i)) << names[i];
  EXPECT_EQ(index.size(), names.size());
  for (uint32_t i = 0; i < names.size(); ++i) {
    ASSERT_NE(index.Find(names[i].c_str(), true), nullptr) << names[i];
    EXPECT_EQ(*index.Find(names[i].c_str(), true), i);
    std::string upper = names[i];
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    ASSERT_NE(index.Find(upper.c_str(), false), nullptr) << upper;
    EXPECT_EQ(*index.Find(upper.c_str(), false), i);
    if (upper != names[i]) EXPECT_EQ(index.Find(upper.c_str(), true), nullptr) << upper;
  }
  // Defined again: the same count, the new value found; null is the empty name.
  EXPECT_FALSE(index.Define(names[5].c_str(), 1000));
  EXPECT_EQ(*index.Find(names[5].c_str(), true), 1000u);
  EXPECT_FALSE(index.Define(nullptr, 1001));
  EXPECT_EQ(*index.Find("", false), 1001u);
  EXPECT_EQ(index.size(), names.size());
  EXPECT_EQ(index.Find(nullptr, true), nullptr);
  EXPECT_EQ(index.Find("col_", true), nullptr);
  index.clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.Find(names[0].c_str(), false), nullptr);
}
