/*
 * Checks the vocabulary of the task list: statuses with their counters and filter bits, the limit
 * on active tasks, subtask traits and the choice to keep comparison objects. Most checks run over
 * tables in id order. The limit is tested with given processor counts, so the results do not
 * depend on the machine, and a separate test asks for the real count from several threads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tlymcom/vocab/tasktype.h"

TEST(TaskType, StatusesAndTheirCounters) {
  struct Case {
    const TASK_STATUS& v;
    const COUNTER_TYPE_TASK& counter;
    // One bit per status, not derived from the id: ACTIVE has id 0 but bit 0x2. ALL is the sum of
    // the seven bits, 0x7F, so a new status needs a free bit and a wider ALL.
    uint32_t mask;
    bool complete;
  } cases[] = {
      {TASK_STATUS::ACTIVE, COUNTER_TYPE_TASK::ACTIVE, 0x2, false},
      {TASK_STATUS::PENDING, COUNTER_TYPE_TASK::PENDING, 0x1, false},
      {TASK_STATUS::PAUSED, COUNTER_TYPE_TASK::PAUSED, 0x4, false},
      {TASK_STATUS::Complete, COUNTER_TYPE_TASK::Complete, 0x20, true},
      {TASK_STATUS::CompleteInsUpdPass, COUNTER_TYPE_TASK::CompleteInsUpdPass, 0x40,
       true},
      {TASK_STATUS::Canceled, COUNTER_TYPE_TASK::Canceled, 0x8, false},
      {TASK_STATUS::ERR, COUNTER_TYPE_TASK::ERR, 0x10, false},
      {TASK_STATUS::ALL, COUNTER_TYPE_TASK::ALL, 0x7F, false},
  };
  const auto& values = TASK_STATUS::GetValues();
  ASSERT_EQ(values.size(), std::size(cases));
  // Two calls must return the same list object, so a reference to it can be kept.
  EXPECT_EQ(&values, &TASK_STATUS::GetValues());
  uint32_t id = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.GetID(), id);
    EXPECT_EQ(values[id], &c.v);
    EXPECT_EQ(&TASK_STATUS::GetFromID(id++), &c.v);
    // A status is named as the counter of its tasks is.
    EXPECT_STRNE(c.v.GetDescription(), "");
    EXPECT_STREQ(c.v.GetDescription(), c.counter.GetLabel());
    EXPECT_EQ(&c.v.GetCounterType(), &c.counter);
    EXPECT_EQ(c.v.GetFilterMask(), c.mask);
    EXPECT_EQ(c.v.IsComplete(), c.complete);
  }
  // The last id is 7, so 8 is unknown and yields ALL.
  EXPECT_EQ(&TASK_STATUS::GetFromID(8), &TASK_STATUS::ALL);
}

TEST(TaskType, MaxActiveShares) {
  struct Case {
    // Negative settings are shares of the processors, others are plain counts. High fits four
    // fifths rounded down: 6.4 gives 6 on 8 processors and 51.2 gives 51 on 64. A share never
    // resolves below 1, even with 0 processors, and the unknown share -7 acts as Low. A plain 0
    // stays 0, since the lower bound is for shares only.
    int16_t setting;
    uint32_t processors;
    int16_t resolved;
  } cases[] = {
      {-3, 8, 1}, {-2, 8, 3}, {-1, 8, 6}, {-3, 1, 1}, {-2, 1, 1}, {-1, 1, 1}, {-2, 2, 1},
      {-7, 8, 1}, {5, 8, 5},  {0, 8, 0},  {-1, 64, 51}, {-3, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MAX_ACTIVE::GetResolvedCount(c.setting, c.processors), c.resolved)
        << c.setting << " on " << c.processors;
  }
  EXPECT_GE(MAX_ACTIVE::GetProcessorCount(), 1u);
  EXPECT_EQ(MAX_ACTIVE::GetResolvedCount(int16_t(5)), 5);
  EXPECT_GE(MAX_ACTIVE::High.GetResolvedCount(), 1);
  // 0 is a plain count and names no share, so the lookup returns the default, Low.
  EXPECT_EQ(&MAX_ACTIVE::GetFromCode(0), &MAX_ACTIVE::Low);
  EXPECT_EQ(&MAX_ACTIVE::GetFromCode(-2), &MAX_ACTIVE::Medium);
  EXPECT_EQ(&MAX_ACTIVE::GetDefault(), &MAX_ACTIVE::Low);
  EXPECT_TRUE(MAX_ACTIVE::IsVirtual(-1));
  EXPECT_FALSE(MAX_ACTIVE::IsVirtual(0));
  EXPECT_TRUE(MAX_ACTIVE::High == -1);
  EXPECT_STREQ(MAX_ACTIVE::Medium.GetName(), "Medium");
  auto values = MAX_ACTIVE::GetValues();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[2], &MAX_ACTIVE::High);
}

TEST(TaskType, MaxActiveProcessorCountIsAskedOnceAcrossThreads) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes its own element and the vector never
  // reallocates under them.
  std::vector<uint32_t> seen(8);
  // i is captured by value because the loop goes on changing it while threads run.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = MAX_ACTIVE::GetProcessorCount(); });
  // Joining makes the written values visible to the loop below; destroying a thread that was not
  // joined would end the program.
  for (auto& t : threads) t.join();
  for (uint32_t n : seen) EXPECT_EQ(n, seen[0]);
}

TEST(TaskType, SubtasksItemTasksKeepObjectsAndBuffers) {
  struct Case {
    const SUBTASK_TYPE& v;
    // The two clearing subtasks are neither active nor paired. GenerateSyncScript is the only one
    // that may not close.
    bool active, close, clear, paired;
  } cases[] = {
      {SUBTASK_TYPE::COMPARE, true, true, false, true},
      {SUBTASK_TYPE::CLEARCOMPARISON, false, true, true, false},
      {SUBTASK_TYPE::ClearSettings, false, true, true, false},
      {SUBTASK_TYPE::RECOMPARE, true, true, false, true},
      {SUBTASK_TYPE::RECOMPARE_COLUMN, true, true, false, true},
      {SUBTASK_TYPE::GenerateSyncScript, true, false, false, true},
      {SUBTASK_TYPE::SAVE, true, true, false, true},
  };
  uint32_t id = 0;
  std::set<std::string> names;
  for (const auto& c : cases) {
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STRNE(c.v.GetDescription(), "");
    EXPECT_TRUE(names.insert(c.v.GetDescription()).second) << c.v.GetDescription();
    EXPECT_EQ(c.v.IsActiveState(), c.active);
    EXPECT_EQ(c.v.IsCloseEligible(), c.close);
    EXPECT_EQ(c.v.IsClear(), c.clear);
    EXPECT_EQ(c.v.IsPaired(), c.paired);
  }
  EXPECT_STREQ(ITEMTASK::GenerateSyncScript.GetCD(), "ITGSS");
  EXPECT_EQ(uint32_t(ITEMTASK::Synchronize), 2u);

  // Trailing white space is dropped, but case and leading blanks count: "DIF " is found, "dif" and
  // " NO" are not. Null and empty text give NONE, which is distinct from the explicit NO.
  struct Keep {
    const char* text;
    const KEEP_CMP_OBJ& v;
  } keeps[] = {{"DIF ", KEEP_CMP_OBJ::IF_DIFF}, {"dif", KEEP_CMP_OBJ::NONE}, {"", KEEP_CMP_OBJ::NONE},
               {"YES", KEEP_CMP_OBJ::YES},      {"NO\t", KEEP_CMP_OBJ::NO},  {" NO", KEEP_CMP_OBJ::NONE},
               {nullptr, KEEP_CMP_OBJ::NONE}};
  for (const auto& k : keeps) EXPECT_EQ(&KEEP_CMP_OBJ::GetKeepCmpObj(k.text), &k.v) << (k.text ? k.text : "null");
  EXPECT_EQ(KEEP_CMP_OBJ::IF_DIFF.GetID(), 3u);
  EXPECT_STREQ(KEEP_CMP_OBJ::NONE.GetLabel(), "Null");

  EXPECT_EQ(CMP_BUFFER::Filter.GetID(), 1);
  EXPECT_EQ(uint8_t(CMP_BUFFER::Primary), 0);
  EXPECT_TRUE(CMP_BUFFER::Primary != CMP_BUFFER::Filter);
}
