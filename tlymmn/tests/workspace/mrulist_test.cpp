// The recent-item lists of the application facade and their profile form.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/profile.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/workspace/mrulist.h"
#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;

std::vector<uint8_t> Raw(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
  return out;
}

class MruTest : public AppTest {
 protected:
  // A facade built anew over what the profile holds now.
  void Rebuild() {
    COstrelAppFcd::DestroyInstance();
    m_app = COstrelAppFcd::Get();
  }
  static std::vector<std::string> Keys(const char* section) { return plt::AppProfile().GetKeys(section); }
};

TEST_F(MruTest, DefaultsAreWrittenWhenAListLoadsEmpty) {
  std::vector<uint32_t> limits, intervals;
  EXPECT_EQ(m_app->GetSaveAsPreviewLimits(limits), 3u);
  EXPECT_EQ(limits, (std::vector<uint32_t>{1, 2, 10}));
  EXPECT_EQ(m_app->GetCommitIntervals(intervals), 8u);
  EXPECT_EQ(intervals, (std::vector<uint32_t>{1, 2, 4, 10, 100, 500, 1000, 5000}));
  // Newest first in the profile: the last default added is position 0.
  std::vector<uint8_t> raw;
  ASSERT_TRUE(plt::AppProfile().GetBinary("MRUSaveAsPreview", "Limit 0", raw));
  EXPECT_EQ(raw, Raw({1}));
  ASSERT_TRUE(plt::AppProfile().GetBinary("MRUCommitInterval", "Interval 7", raw));
  EXPECT_EQ(raw, Raw({5000}));
  // Lists that have entries keep them.
  m_app->AddToCommitInterval(250);
  Rebuild();
  EXPECT_EQ(m_app->GetCommitIntervals(intervals), 9u);
  EXPECT_EQ(intervals, (std::vector<uint32_t>{1, 2, 4, 10, 100, 250, 500, 1000, 5000}));
}

TEST_F(MruTest, DBMSComparisonsAddReplaceAndSave) {
  EXPECT_EQ(m_app->AddToRecentDBMSComparisons({2, 1}), 1);
  EXPECT_EQ(m_app->AddToRecentDBMSComparisons({5, 6}), 1);
  // (1, 2) replaces the swapped (2, 1) and becomes the newest.
  EXPECT_EQ(m_app->AddToRecentDBMSComparisons({1, 2}), 1);
  std::vector<DsEntryPair> pairs;
  EXPECT_EQ(m_app->GetRecentDBMSComparisons(pairs), 2u);
  EXPECT_EQ(pairs, (std::vector<DsEntryPair>{{1, 2}, {5, 6}}));
  std::vector<uint8_t> raw;
  ASSERT_TRUE(plt::AppProfile().GetBinary("MRUDBMSComparison64", "DBMS Comparison 0", raw));
  EXPECT_EQ(raw, Raw({1, 2}));
  // The newest added again saves nothing: a value written behind the
  // facade's back stays.
  plt::AppProfile().WriteString("MRUDBMSComparison64", "Marker", "x");
  EXPECT_EQ(m_app->AddToRecentDBMSComparisons({1, 2}), 0);
  EXPECT_TRUE(plt::AppProfile().HasValue("MRUDBMSComparison64", "Marker"));
  // A change writes the whole section anew.
  EXPECT_EQ(m_app->AddToRecentDBMSComparisons({5, 6}), 1);
  EXPECT_FALSE(plt::AppProfile().HasValue("MRUDBMSComparison64", "Marker"));
  Rebuild();
  EXPECT_EQ(m_app->GetRecentDBMSComparisons(pairs), 2u);
  EXPECT_EQ(pairs, (std::vector<DsEntryPair>{{5, 6}, {1, 2}}));
}

TEST_F(MruTest, LoadReadsOnlyTheChosenSizeAndSkipsWrongValues) {
  for (uint32_t i = 0; i < 16; ++i)
    plt::AppProfile().WriteBinary("MRUDBMSComparison64", "DBMS Comparison " + std::to_string(i),
                                  Raw({i, i + 100}));
  // A raw value of the wrong size is no entry.
  plt::AppProfile().WriteBinary("MRUDBMSComparison64", "DBMS Comparison 3", Raw({3}));
  plt::AppProfile().DeleteSection("MRUCommitInterval");
  plt::AppProfile().WriteBinary("MRUCommitInterval", "Interval 0", Raw({7, 8}));
  plt::AppProfile().WriteBinary("MRUCommitInterval", "Interval 1", Raw({0}));
  plt::AppProfile().WriteBinary("MRUCommitInterval", "Interval 2", Raw({40}));
  Rebuild();
  std::vector<DsEntryPair> pairs;
  // The option's default of 10: positions 0 to 9, one of them skipped.
  EXPECT_EQ(m_app->GetRecentDBMSComparisons(pairs), 9u);
  EXPECT_EQ(pairs.back(), (DsEntryPair{9, 109}));
  EXPECT_EQ(std::count(pairs.begin(), pairs.end(), DsEntryPair{3, 103}), 0);
  // A stored 0 is not an interval.
  std::vector<uint32_t> intervals;
  EXPECT_EQ(m_app->GetCommitIntervals(intervals), 1u);
  EXPECT_EQ(intervals, (std::vector<uint32_t>{40}));

  COstrelOption::Get().SaveOption(OPTIONGROUP::Environment, OPTIONGROUP_Environment::SIZE_MRU_DBMS_CMP, 4);
  Rebuild();
  EXPECT_EQ(m_app->GetRecentDBMSComparisons(pairs), 3u);
  // Size 0 leaves the size as it is.
  m_app->SetMRUDBMSComparisonMaxSize(0);
  m_app->AddToRecentDBMSComparisons({50, 51});
  m_app->AddToRecentDBMSComparisons({52, 53});
  EXPECT_EQ(m_app->GetRecentDBMSComparisons(pairs), 4u);
  m_app->SetMRUDBMSComparisonMaxSize(2);
  EXPECT_EQ(m_app->GetRecentDBMSComparisons(pairs), 2u);
  EXPECT_EQ(pairs.front(), (DsEntryPair{52, 53}));
}

// The sizes come from the profile, where anything may stand: they are taken
// within the option's range (at most 16), so a damaged size never makes the
// start read millions of positions.
TEST_F(MruTest, SizesFromTheProfileAreKeptWithinTheOptionsRange) {
  for (uint32_t i = 0; i < 20; ++i) {
    plt::AppProfile().WriteBinary("MRUDBMSComparison64", "DBMS Comparison " + std::to_string(i), Raw({i, i + 100}));
    plt::AppProfile().WriteString("MRUCreatedFile", "Created File " + std::to_string(i),
                                  "/tmp/f" + std::to_string(i) + ".sql");
  }
  struct Case {
    int32_t stored;
    size_t loaded;
  } cases[] = {{20, 16}, {17, 16}, {10000000, 16}, {-1, 16}, {INT32_MIN, 16}, {3, 3}, {0, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    COstrelOption::Get().SaveOption(OPTIONGROUP::Environment, OPTIONGROUP_Environment::SIZE_MRU_DBMS_CMP, c.stored);
    COstrelOption::Get().SaveOption(OPTIONGROUP::Environment, OPTIONGROUP_Environment::SIZE_MRU_CREATED_FILE,
                                    c.stored);
    Rebuild();
    std::vector<DsEntryPair> pairs;
    std::vector<std::string> files;
    // Stop at the first wrong size: the next ones would read for hours.
    ASSERT_EQ(m_app->GetRecentDBMSComparisons(pairs), c.loaded);
    ASSERT_EQ(m_app->GetRecentCreatedFiles(files), c.loaded);
  }
  // A size set later keeps to the range as well.
  m_app->SetMRUDBMSComparisonMaxSize(1000000);
  for (int32_t i = 0; i < 20; ++i) m_app->AddToRecentDBMSComparisons({i + 200, i + 300});
  std::vector<DsEntryPair> pairs;
  EXPECT_EQ(m_app->GetRecentDBMSComparisons(pairs), 16u);
}

TEST_F(MruTest, CreatedFilesCompareCaseSensitively) {
  EXPECT_EQ(m_app->AddToRecentCreatedFiles("/tmp/a.sql"), 1);
  EXPECT_EQ(m_app->AddToRecentCreatedFiles("/tmp/A.sql"), 1);
  EXPECT_EQ(m_app->GetRecentCreatedFilesCount(), 2u);
  EXPECT_EQ(m_app->RemoveFromRecentCreatedFiles("/tmp/b.sql"), 0);
  EXPECT_EQ(m_app->RemoveFromRecentCreatedFiles("/tmp/a.sql"), 1);
  Rebuild();
  std::vector<std::string> files;
  EXPECT_EQ(m_app->GetRecentCreatedFiles(files), 1u);
  EXPECT_EQ(files, (std::vector<std::string>{"/tmp/A.sql"}));
}

TEST(MruList, AddRemoveTrimAndUnboundedSave) {
  COstrelMRUList<uint32_t> list("S", "P", 3);
  EXPECT_EQ(list.AddValue(1), 1);
  EXPECT_EQ(list.AddValue(1), 0);
  list.AddValue(2);
  list.AddValue(3);
  list.AddValue(4);
  EXPECT_EQ(list.GetList(), (std::list<uint32_t>{4, 3, 2}));
  EXPECT_EQ(list.AddValue(2), 1);
  EXPECT_EQ(list.GetList(), (std::list<uint32_t>{2, 4, 3}));
  EXPECT_EQ(list.RemoveValue(9), 0);
  EXPECT_EQ(list.RemoveValue(4), 1);
  COstrelMRUList<std::string> unbounded("S", "P", 0);
  for (int i = 0; i < 40; ++i) unbounded.AddValue(std::to_string(i));
  EXPECT_EQ(unbounded.GetCount(), 40u);
  plt::Profile scratch("never-written-mru-test");
  EXPECT_EQ(unbounded.Save(scratch), -1);
}

TEST_F(MruTest, DisplaySwitchesPersist) {
  EXPECT_TRUE(m_app->GetShowStatusBar(SYNCID::CMPTABLE_FCD));
  m_app->SetShowStatusBar(SYNCID::CMPTABLE_FCD, false);
  m_app->SetTitleTopFlat(true);
  Rebuild();
  EXPECT_FALSE(m_app->GetShowStatusBar(SYNCID::CMPTABLE_FCD));
  EXPECT_TRUE(m_app->GetShowStatusBar(SYNCID::CMPQUERY_FCD));
  EXPECT_TRUE(m_app->GetTitleTopFlat());
  EXPECT_FALSE(m_app->GetShowStatusBar(SYNCID::GetFromID(0)));
}

}  // namespace
