// Scheduled runs of one comparison: a schedule linked to a single table pair
// (PostgreSQL against MariaDB) runs the pair's own retrieve, not a folder's
// comparison tree. A compare is recorded with its counts and run log, a
// synchronize brings the target table in line with the other side, a stop
// ends the run Canceled, and a sync script is no task of one comparison.
#include <gtest/gtest.h>

#include "tlymcob/tests/facade/schedrunfixture.h"

namespace {

using tlytest::ServerKind;

class SchedPairTest : public cobtest::SchedRunFixture {};

TEST_P(SchedPairTest, RunNowOfAPairCompareRecordsTheRunItsCountsAndItsLog) {
  const std::string table = Name("sp_cmp_t");
  Tables(table);
  if (HasFatalFailure()) return;
  NODE* pair = Pair(table, nullptr);
  const int32_t id = Arm("Pair nightly", pair, SYNCID::CMPTABLE_DATA);
  const int32_t runOid = RunNow(id);
  ExpectNoLock();

  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
  EXPECT_NE(RunText("run_start_dtm", runOid), "<null>");
  EXPECT_NE(RunText("run_end_dtm", runOid), "<null>");
  EXPECT_EQ(PaneLines("Starting schedule 'Pair nightly' - "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines(table + "</link> compare data by user on "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines("End schedule 'Pair nightly' - "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines("completed on"), 1) << m_pane.Dump();
  // The pair's own counts: one row new on each side, one different, one the same.
  EXPECT_EQ(PaneLines(table + " data complete. Differences were found. Rows: new 1/1, different 1, same 1"), 1)
      << m_pane.Dump();
  EXPECT_EQ(RunText("run_status_cd", runOid, "ostrel_comparison_run"), RUN_STATUS::Completed.GetCD()) << HubText();
  EXPECT_EQ(RunText("row_count_dif", runOid, "ostrel_comparison_run"), "1");
  EXPECT_EQ(RunText("row_count_same", runOid, "ostrel_comparison_run"), "1");
  EXPECT_EQ(Scalar("select count(*) from ostrel_comparison_run_side where row_count_new = 1 and run_oid = " +
                   std::to_string(runOid)),
            "2");
  // A compare changes neither side.
  EXPECT_EQ(Rows(1, table), "1:a 2:x 4:d");

  // The worker stays armed; once it ends its run log is written under the run.
  EXPECT_TRUE(COstrelScheduler::Get()->IsScheduled(id));
  COstrelScheduler::Get()->OnDeleteNode(pair);
  COstrelScheduler::Get()->WaitForThreadsExit();
  for (const std::string& line :
       {std::string("Starting schedule ''Pair nightly''"), std::string("End schedule ''Pair nightly''"),
        "Compare " + table + " data"})
    EXPECT_EQ(RunLogLines(runOid, line), "1") << line;
}

TEST_P(SchedPairTest, ASynchronizeScheduleWritesWhatThePairsSettingsAllowTowardItsSide) {
  const struct {
    int32_t index;
    const char* table;
    const char* allowed;  // the pair's update switches: delete, insert, update
    const RUN_STATUS* status;
    const char* left;
    const char* right;
  } cases[] = {
      {1, "sp_sync_right_t", "111", &RUN_STATUS::Completed, "1:a 2:b 3:c", "1:a 2:b 3:c"},
      {0, "sp_sync_left_t", "111", &RUN_STATUS::Completed, "1:a 2:x 4:d", "1:a 2:x 4:d"},
      // Only inserts allowed: the other differences stay.
      {1, "sp_sync_ins_t", "010", &RUN_STATUS::Completed, "1:a 2:b 3:c", "1:a 2:x 3:c 4:d"},
      // Nothing allowed: the run is refused, not reported done.
      {1, "sp_sync_none_t", "000", &RUN_STATUS::Canceled, "1:a 2:b 3:c", "1:a 2:x 4:d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string table = Name(c.table);
    Tables(table);
    if (HasFatalFailure()) return;
    NODE* pair = Pair(table, nullptr);
    Allow(pair, c.allowed);
    const int32_t id =
        Arm(std::string("Sync ") + c.table, pair, SYNCID::CMPTABLE_DATA, TASK_TYPE::Synchronize, c.index);
    const int32_t runOid = RunNow(id);
    ExpectNoLock();
    EXPECT_EQ(RunText("run_status_cd", runOid), c.status->GetCD()) << m_pane.Dump() << HubText();
    EXPECT_EQ(RunText("task_type_cd", runOid), TASK_TYPE::Synchronize.GetCD());
    EXPECT_EQ(Rows(0, table), c.left) << m_pane.Dump() << HubText();
    EXPECT_EQ(Rows(1, table), c.right) << m_pane.Dump() << HubText();
  }
  EXPECT_EQ(PaneLines(Name("sp_sync_none_t") + "</link> is not allowed because no update type is set to true for item"), 1)
      << m_pane.Dump();
}

TEST_P(SchedPairTest, AStopDuringThePairRetrieveEndsTheRunCanceled) {
  const std::string table = Name("sp_stop_t");
  Tables(table);
  if (HasFatalFailure()) return;
  NODE* pair = Pair(table, nullptr);
  const int32_t id = Arm("Pair stopped", pair, SYNCID::CMPTABLE_DATA);
  // The retrieve waits inside its fetch when the stop comes.
  const int32_t runOid = RunNowStoppedInFetch(id, table);
  ASSERT_GE(runOid, 0);
  ExpectNoLock();
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Canceled.GetCD()) << m_pane.Dump();
  EXPECT_NE(RunText("run_end_dtm", runOid), "<null>");
  EXPECT_EQ(PaneLines("canceled on"), 1) << m_pane.Dump();
  // A stopped run ends the run, not the schedule.
  EXPECT_TRUE(COstrelScheduler::Get()->IsScheduled(id));
}

TEST_P(SchedPairTest, ASyncScriptScheduleOfOnePairIsRefusedAndEndsItsWorker) {
  const std::string table = Name("sp_gss_t");
  Tables(table);
  if (HasFatalFailure()) return;
  NODE* pair = Pair(table, nullptr);
  const int32_t id = Arm("Pair script", pair, SYNCID::CMPTABLE_DATA, TASK_TYPE::GenerateSyncScript, 1);
  const int32_t runOid = RunNow(id);
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Error.GetCD()) << m_pane.Dump();
  EXPECT_EQ(PaneLines("Scheduling generate sync script data is not implemented. Schedule 'Pair script' for "), 1)
      << m_pane.Dump();
  EXPECT_TRUE(WaitUntil([&] { return !COstrelScheduler::Get()->IsScheduled(id); }));
}

INSTANTIATE_TEST_SUITE_P(Repositories, SchedPairTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
