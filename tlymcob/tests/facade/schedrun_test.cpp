// Scheduled runs that drive the real data-only facades: a folder of table
// pairs compared on PostgreSQL against MariaDB through its comparison tree,
// a stop during the task and a pair that cannot be compared, each recorded in
// the repository.
#include <gtest/gtest.h>

#include "tlymcob/tests/facade/schedrunfixture.h"

namespace {

using tlytest::ServerKind;

class SchedRunTest : public cobtest::SchedRunFixture {};

TEST_P(SchedRunTest, RunNowOfAFolderCompareComparesItsTablePairsAndRecordsTheRun) {
  Tables("sr_one_t");
  Tables("sr two; \"t\"");
  if (HasFatalFailure()) return;
  NODE* folder = Folder({"sr_one_t", "sr two; \"t\""});
  const int32_t id = Arm("Folder nightly", folder, SYNCID::CMPTREE_DATA);
  const int32_t runOid = RunNow(id);

  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
  EXPECT_EQ(Scalar("select count(*) from ostrel_run where run_start_dtm is not null and run_end_dtm is not null and "
                   "run_oid = " + std::to_string(runOid)),
            "1");
  EXPECT_EQ(PaneLines("Starting schedule 'Folder nightly' - "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines(" by user on "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines("End schedule 'Folder nightly' - "), 1) << m_pane.Dump();
  // The tree compared both pairs and wrote its counts under the run.
  EXPECT_EQ(RunText("item_count", runOid, "ostrel_node_run"), "2") << HubText();
  EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "2") << m_pane.Dump();
  EXPECT_EQ(RunText("item_error", runOid, "ostrel_node_run"), "0");
  EXPECT_EQ(Scalar("select count(*) from ostrel_node_run_side where run_oid = " + std::to_string(runOid)), "2");

  // The run log is written when the worker ends.
  COstrelScheduler::Get()->OnDeleteNode(folder);
  COstrelScheduler::Get()->WaitForThreadsExit();
  for (const char* line : {"Starting schedule", "End schedule"}) EXPECT_EQ(RunLogLines(runOid, line), "1") << line;
}

TEST_P(SchedRunTest, APairThatCannotBeComparedIsAnItemErrorOfACompletedFolderRun) {
  Tables("sr_good_t");
  if (HasFatalFailure()) return;
  NODE* folder = Folder({"sr_good_t", "sr_absent_t"});
  const int32_t runOid = RunNow(Arm("Folder gaps", folder, SYNCID::CMPTREE_DATA));
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump();
  EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
  EXPECT_EQ(RunText("item_error", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
}

TEST_P(SchedRunTest, AStopDuringTheFolderTaskEndsTheRunCanceled) {
  Tables("sr_stop_t");
  if (HasFatalFailure()) return;
  NODE* folder = Folder({"sr_stop_t"});
  const int32_t id = Arm("Folder stopped", folder, SYNCID::CMPTREE_DATA);
  const int32_t runOid = RunNowStoppedInFetch(id, "sr_stop_t");
  ASSERT_GE(runOid, 0);
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Canceled.GetCD()) << m_pane.Dump();
  EXPECT_NE(RunText("run_end_dtm", runOid), "<null>");
  EXPECT_EQ(PaneLines("canceled on"), 1) << m_pane.Dump();
}

INSTANTIATE_TEST_SUITE_P(Repositories, SchedRunTest, ::testing::Values(ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace
