// The scheduler on repositories of every product: runs started by the user
// or by the timer and how they are recorded, stops, failures and refused
// starts, run-history trimming, shutting scheduling down and starting it
// again, command-line runs, and the end of the process.
#include <gtest/gtest.h>

#include "tlymcmp/engine/cmpschedactive.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymmn/scheduler/dostrelruns.h"
#include "tlymmn/tests/scheduler/schedfixture.h"

using schedtest::Behaviour;
using schedtest::Local;
using schedtest::SchedSpec;
using schedtest::Spec;
using schedtest::SchedulerTest;

namespace {

// Each test runs once for every server kind of the suite instantiation. Runs happen on the
// scheduler's worker threads, so a test first waits with WaitFor for what a worker will do and
// only then checks texts, rows and statuses. The clock belongs to the test: it stands at Wed Jan 7
// 2026 10:00 until a test sets it, which is why the expected dates can be written out.
class SchedulerRunTest : public SchedulerTest {
 protected:
  // Runs the armed schedule now and waits for the run to end.
  void RunNowAndWait(int32_t id, int runs) {
    // RunTask only asks for the run and the caller goes on at once, hence the wait below.
    Scheduler()->RunTask(id);
    // ClosedDetails counts from the start of the test, so runs is the total expected so far: a
    // second call in the same test passes 2, not 1. Both conditions are needed, as the next step
    // may ask for another run and that requires the schedule to be idle. A failed ASSERT here
    // leaves only this helper, and the calling test continues.
    ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() >= runs && !Scheduler()->IsActive(id); }))
        << m_log.Dump();
  }
  // Ends every worker: what their run logs held is written.
  void EndWorkers() {
    // Every node is taken from the scheduler first. Waiting while a node still had an armed worker
    // would mean waiting for a thread that has no reason to end.
    for (NODE* n : m_nodes) Scheduler()->OnDeleteNode(n);
    Scheduler()->WaitForThreadsExit();
  }
  // Gives the status code without padding, so it compares equal to a plain literal on every
  // server.
  std::string Status(int32_t runOid) {
    return Trimmed("select run_status_cd from ostrel_run where run_oid = " + std::to_string(runOid));
  }
};

}  // namespace

TEST_P(SchedulerRunTest, RunNowRecordsTheRunAndItsLogUnderTheRunId) {
  NODE* root = Node("Root");
  int32_t id = AddSchedule(Spec("Nightly", Local(2026, 1, 1, 2, 0)));
  ASSERT_EQ(Arm(id, root), 0);
  ASSERT_TRUE(m_host.WaitFor([&] { return Lines(m_host.m_pane, "Schedule 'Nightly' - ") == 1; }));
  // The schedule started on Jan 1 at 2:00 and the clock reads Jan 7 10:00, so today's 2:00 has
  // passed and the next one is Jan 8, a Thursday.
  EXPECT_EQ(Lines(m_host.m_pane, "set to start on Thu Jan  8 02:00:00 2026"), 1) << m_host.m_pane.Dump();

  // Arming it again (a root opened twice) leaves the one worker it has.
  EXPECT_EQ(Arm(id, root), 0);
  ASSERT_TRUE(m_host.WaitFor([&] { return Scheduler()->GetThreadCount() == 1; }));
  EXPECT_TRUE(Scheduler()->IsScheduled(id));

  RunNowAndWait(id, 1);
  ASSERT_EQ(m_host.m_tree.m_vRunOids.size(), 1u);
  const int32_t runOid = m_host.m_tree.m_vRunOids[0];
  // Zero counts as a valid run id; only a negative one means that no run was recorded.
  ASSERT_GE(runOid, 0);
  EXPECT_EQ(Status(runOid), "COMPLETE");
  EXPECT_EQ(Scalar("select count(*) from ostrel_run where run_end_dtm is not null and run_start_dtm is not null and "
                   "sched_oid = " + std::to_string(id)),
            "1");
  EXPECT_EQ(Lines(m_host.m_pane, "Starting schedule 'Nightly' - "), 1);
  // The words "by user" mark a run asked for with RunTask. A run started by the timer lacks them,
  // as the timer test checks.
  EXPECT_EQ(Lines(m_host.m_pane, "compare items by user on Wed Jan  7 10:00:00 2026"), 1) << m_host.m_pane.Dump();
  EXPECT_EQ(Lines(m_host.m_pane, "End schedule 'Nightly' - "), 1);
  EXPECT_EQ(Lines(m_host.m_pane, "completed on"), 1);
  // The run did not touch the timer: the entry stays armed for tomorrow.
  std::string next;
  Scheduler()->GetNextRun(id, next);
  EXPECT_EQ(next, "Tomorrow at 2:00 AM");

  EndWorkers();
  // The run's thread closes its log after the run is recorded: the log's
  // last rows may land a moment after the status.
  const auto logged = [&](const char* text) {
    // Matches on the beginning of the text only, since the rest of a log line holds names and
    // times.
    return Scalar("select count(*) from ostrel_run_log where run_oid = " + std::to_string(runOid) +
                  " and log_text like '" + text + "%'");
  };
  EXPECT_TRUE(m_host.WaitFor([&] { return logged("End schedule") == "1"; })) << logged("End schedule");
  EXPECT_EQ(logged("Starting schedule"), "1");
  EXPECT_EQ(logged("End schedule"), "1");
}

// Takes one armed schedule through each way a task can end and checks the recorded status. The
// same worker serves all five runs, so a run that left it damaged would show up in the next case.
TEST_P(SchedulerRunTest, HowATaskEndsIsHowTheRunEnds) {
  const struct {
    Behaviour behaviour;
    const char* status;
    bool stop;
  } cases[] = {
      {Behaviour::Complete, "COMPLETE", false},
      {Behaviour::Fail, "ERROR", false},
      {Behaviour::StartFails, "ERROR", false},
      {Behaviour::WaitForStop, "CANCELED", true},
      // Another task is starting: no thread to wait for, and the run ends as refused.
      {Behaviour::Refuse, "CANCELED", false},
  };
  NODE* root = Node("Root");
  int32_t id = AddSchedule(Spec("Each", Local(2026, 1, 1, 2, 0)));
  ASSERT_EQ(Arm(id, root), 0);
  ASSERT_TRUE(WaitArmed(id));
  int runs = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    m_host.m_tree.m_behaviour = c.behaviour;
    ++runs;
    Scheduler()->RunTask(id);
    if (c.stop) {
      // The stop has to meet a task that is already running. Without this wait StopTask could come
      // before there is anything to stop, and the allow checks would see an idle schedule.
      ASSERT_TRUE(m_host.WaitFor([&] { return m_host.m_tree.AnyStarted(); }));
      EXPECT_TRUE(Scheduler()->AllowStopTask(id));
      EXPECT_FALSE(Scheduler()->AllowRunTask(id));
      Scheduler()->StopTask(id);
    }
    // A start that fails or is refused closes its detail as well, so the count grows by one in
    // every case and runs stays in step with it.
    ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() >= runs && !Scheduler()->IsActive(id); }));
    EXPECT_EQ(Status(m_host.m_tree.m_vRunOids.back()), c.status);
  }
  // The worker is still armed after every kind of end.
  EXPECT_TRUE(Scheduler()->IsScheduled(id));
}

TEST_P(SchedulerRunTest, TheTimerRunsTheTaskAndAPassedEndParksTheEntry) {
  NODE* root = Node("Root");
  // The schedule is due daily at 11:00 and ends on Jan 8 at 12:00, which leaves two due times
  // after the clock's start: Jan 7 and Jan 8, both at 11:00.
  int32_t id = AddSchedule(Spec("Ends", Local(2026, 1, 1, 11, 0)).End(Local(2026, 1, 8, 12, 0)));
  ASSERT_EQ(Arm(id, root), 0);
  ASSERT_TRUE(WaitArmed(id));
  // Moving the clock from 10:00 to 11:00 reaches the due time exactly. No RunTask is called, so
  // the run can only come from the timer.
  m_clock.SetNow(Local(2026, 1, 7, 11, 0));
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() == 1 && !Scheduler()->IsActive(id); }));
  EXPECT_EQ(Lines(m_host.m_pane, "Starting schedule 'Ends' - "), 1);
  EXPECT_EQ(Lines(m_host.m_pane, " by user on"), 0);
  std::string next;
  Scheduler()->GetNextRun(id, next);
  EXPECT_EQ(next, "Tomorrow at 11:00 AM");
  // Past the end the next wake-up runs nothing and parks the entry as expired.
  m_clock.SetNow(Local(2026, 1, 8, 12, 30));
  // 12:30 is past the 11:00 due time and also past the 12:00 end, and the end wins: the entry
  // moves from armed to inactive, and the closed details below stay at 1.
  ASSERT_TRUE(m_host.WaitFor([&] { return Scheduler()->IsInactive(id) && !Scheduler()->IsScheduled(id); }));
  EXPECT_EQ(m_host.ClosedDetails(), 1);
  EXPECT_STREQ(Scheduler()->GetStatus(id).GetCD(), "EXP");
  // An entry whose end has passed is never armed again.
  Scheduler()->OnDeleteNode(root);
  // Arm gives 0 for an entry that got armed and 1 for one that was not, here because of the passed
  // end.
  EXPECT_EQ(Arm(id, root), 1);
}

TEST_P(SchedulerRunTest, RunHistoryIsTrimmedAtMostOnceInTwoDays) {
  NODE* root = Node("Root");
  // The history limit is one day, and the three rows inserted below are all more than a month
  // older than the clock.
  int32_t id = AddSchedule(Spec("Trim", Local(2026, 1, 1, 2, 0)).MaxDays(1));
  for (const char* day : {"2025-12-01 01:00:00", "2025-12-02 01:00:00", "2025-12-03 01:00:00"})
    ASSERT_TRUE(m_db.Exec(std::string("insert into ostrel_run (node_no, sync_cd, task_type_cd, sched_oid, "
                                      "run_status_cd, run_start_dtm, run_end_dtm) values (1, 'CMPTREE', 'CMP', ") +
                          std::to_string(id) + ", 'COMPLETE', '" + day + "', '" + day + "')"))
        << m_db.LastError();
  ASSERT_EQ(Arm(id, root), 0);
  ASSERT_TRUE(WaitArmed(id));
  RunNowAndWait(id, 1);
  EXPECT_EQ(Lines(m_host.m_pane, "Trimming run history for schedule 'Trim'"), 1) << m_host.m_pane.Dump();
  // Two of the three old rows go, although all three are beyond the limit: one old run is kept.
  EXPECT_EQ(Lines(m_host.m_pane, "2 run(s) deleted from 'Trim' run history"), 1) << m_host.m_pane.Dump();
  // The clock has not moved since the first run, so this run falls within the two days and the
  // count of trimming lines must stay at 1.
  RunNowAndWait(id, 2);
  EXPECT_EQ(Lines(m_host.m_pane, "Trimming run history"), 1);
  // 172800 seconds are two days, which takes the clock from Jan 7 10:00 to Jan 9 10:00. That is
  // just enough for the next trimming and also passes the 2:00 due time, so the timer starts the
  // third run by itself.
  m_clock.SetNow(m_clock.Now() + 172800);
  // The clock passed the due time too: wait for that run before asking for another.
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() >= 3 && !Scheduler()->IsActive(id); }));
  EXPECT_EQ(Lines(m_host.m_pane, "Trimming run history"), 2);
}

TEST_P(SchedulerRunTest, TheRunHistoryListsASchedulesRunsNewestFirst) {
  NODE* root = Node("Root");
  int32_t a = AddSchedule(Spec("A", Local(2026, 1, 1, 2, 0)));
  int32_t b = AddSchedule(Spec("B", Local(2026, 1, 1, 2, 0)));
  // The days go in as 1, 3, 2, 2 with the two schedules mixed, so neither insertion order nor its
  // reverse gives the expected lists.
  for (auto [id, day] : {std::pair{a, "2025-12-01 01:00:00"}, std::pair{a, "2025-12-03 01:00:00"},
                         std::pair{b, "2025-12-02 01:00:00"}, std::pair{a, "2025-12-02 01:00:00"}})
    ASSERT_TRUE(m_db.Exec(std::string("insert into ostrel_run (node_no, sync_cd, task_type_cd, sched_oid, "
                                      "run_status_cd, run_start_dtm) values (1, 'CMPTREE', 'CMP', ") +
                          std::to_string(id) + ", 'COMPLETE', '" + day + "')"));
  (void)root;
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(0);
  ASSERT_NE(tr, nullptr);
  const struct {
    int32_t id;
    std::vector<int> days;
  } cases[] = {{a, {3, 2, 1}}, {b, {2}}, {-1, {3, 2, 2, 1}}};
  // An id of -1 selects the runs of all schedules: days 3, 2, 2, 1, where one of the two 2s
  // belongs to B. Comparing the day alone is enough because all rows lie in the same month.
  for (const auto& c : cases) {
    CDOstrelRuns runs(c.id, tr);
    uint64_t count = 0;
    ASSERT_FALSE(QVSqlFailed(runs.RetrieveRuns(count))) << m_log.Dump();
    ASSERT_EQ(runs.RowCount(), c.days.size());
    for (size_t i = 0; i < c.days.size(); ++i) EXPECT_EQ(runs.GetRow(i)->run_start_dtm.day, c.days[i]);
  }
  // The runs objects live inside the loop body, so each is gone before the repository it was built
  // on is given back. The 0 matches the one used to acquire it.
  COstrelComFcd::Get()->ReleaseRepository(tr, 0);
}

TEST_P(SchedulerRunTest, ShutDownSurvivesARestartAndStartingArmsWhatWasParked) {
  NODE* root = Node("Root");
  NODE* folder = Node("Folder", root);
  int32_t a = AddSchedule(Spec("A", Local(2026, 1, 1, 2, 0)));
  int32_t b = AddSchedule(Spec("B", Local(2026, 1, 1, 3, 0)));
  Link(root, a);
  Link(folder, b);
  Scheduler()->ShutDown();
  // The default is the opposite of the expected value, here and in the check after
  // StartScheduling, so a setting that was never written fails the test instead of passing by its
  // default.
  EXPECT_EQ(COstrelDsSetup::Get().GetProfile().GetInt("Scheduling", "ShutDown", 0), 1);
  // Dropping the instance stands in for a restart: the next Scheduler() call has to learn of the
  // shutdown from the stored setting, not from memory.
  COstrelScheduler::DestroyInstance();
  ASSERT_TRUE(Scheduler()->IsShutDown());
  Scheduler()->RepositoryConnect();
  // Opening the root also finds the schedule linked to the folder below it. Both get entries, but
  // parked under shutdown instead of armed.
  Scheduler()->OnOpenCmpRoot(root);
  EXPECT_EQ(Scheduler()->GetIds(COstrelScheduler::PLACE_SHUTDOWN), (std::set<int32_t>{a, b}));
  EXPECT_TRUE(Scheduler()->GetIds(COstrelScheduler::PLACE_ARMED).empty());
  EXPECT_STREQ(Scheduler()->GetStatus(a).GetCD(), "SHTDWN");

  Scheduler()->StartScheduling();
  EXPECT_EQ(COstrelDsSetup::Get().GetProfile().GetInt("Scheduling", "ShutDown", 1), 0);
  EXPECT_TRUE(Scheduler()->GetIds(COstrelScheduler::PLACE_SHUTDOWN).empty());
  ASSERT_TRUE(WaitArmed(a));
  ASSERT_TRUE(WaitArmed(b));
  EXPECT_EQ(Lines(m_log, "Starting up scheduling"), 1);
  EXPECT_EQ(Lines(m_log, "Scheduling startup is complete"), 1);

  // Shutting down again parks the armed entries and their workers end.
  Scheduler()->ShutDown();
  EXPECT_EQ(Scheduler()->GetIds(COstrelScheduler::PLACE_SHUTDOWN), (std::set<int32_t>{a, b}));
  // ShutDown parks the entries at once, while the workers end on their own threads, so the armed
  // set empties a little later and has to be waited for.
  ASSERT_TRUE(m_host.WaitFor([&] { return Scheduler()->GetIds(COstrelScheduler::PLACE_ARMED).empty(); }));
  // A run now of a parked entry runs once and leaves it parked.
  Scheduler()->RunTask(a);
  // The count is compared with exactly 1, which also shows that neither arming nor either shutdown
  // started a run.
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() == 1 && !Scheduler()->IsActive(a); }));
  EXPECT_EQ(Lines(m_host.m_pane, "Starting schedule 'A' - "), 1);
  EXPECT_EQ(Scheduler()->GetIds(COstrelScheduler::PLACE_SHUTDOWN), (std::set<int32_t>{a, b}));
}

TEST_P(SchedulerRunTest, CommandLineRunsOneNamedScheduleOfItsRoot) {
  NODE* root = Node("Root", nullptr, 7);
  NODE* other = Node("Other", nullptr, 8);
  root->SetCommandLineRun(true);
  m_host.m_bCommandLine = true;
  int32_t mine = AddSchedule(Spec("Mine", Local(2026, 1, 1, 2, 0)));
  int32_t theirs = AddSchedule(Spec("Theirs", Local(2026, 1, 1, 2, 0)));
  Link(root, mine);
  Link(other, theirs);
  // A command-line process arms nothing.
  EXPECT_TRUE(Scheduler()->IsShutDown());
  EXPECT_FALSE(Scheduler()->AllowRunTask(mine));

  const struct {
    std::string task;
    int32_t rc;
    std::string error;
  } cases[] = {
      {"Theirs", -1, "'Theirs' is not a task for comparison root '"},
      {"Nobody's", -1, "No schedule row was found for task 'Nobody's'"},
      {"x' or '1'='1", -1, "No schedule row was found for task 'x' or '1'='1'"},
      {"Mine", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.task);
    EXPECT_EQ(Scheduler()->AddCommandLineRun(root, c.task), c.rc);
    if (!c.error.empty()) {
      EXPECT_EQ(Lines(m_log, c.error), 1) << m_log.Dump();
    }
  }
  // Only the accepted call leads to a result; the three refused ones add none. The result 0
  // arrives after the call has returned, hence the wait.
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.Results().size() == 1; }));
  EXPECT_EQ(m_host.Results()[0], 0);
  EXPECT_EQ(Trimmed("select run_status_cd from ostrel_run where sched_oid = " + std::to_string(mine)), "COMPLETE");
  Scheduler()->WaitForThreadsExit();
  EXPECT_EQ(Scheduler()->GetThreadCount(), 0u);
}

TEST_P(SchedulerRunTest, StatusesTooltipsAndTitle) {
  NODE* root = Node("Root");
  NODE* f1 = Node("F1", root);
  NODE* f2 = Node("F2", root);
  NODE* f3 = Node("F3", root);
  NODE* f4 = Node("F4", root);
  int32_t pending = AddSchedule(Spec("Pending", Local(2026, 1, 1, 2, 0)));
  int32_t running = AddSchedule(Spec("Running", Local(2026, 1, 1, 3, 0)));
  int32_t suspended = AddSchedule(Spec("Suspended", Local(2026, 1, 1, 2, 0)).Suspend());
  int32_t expired = AddSchedule(Spec("Expired", Local(2025, 1, 1, 2, 0)).End(Local(2025, 6, 1, 0, 0)));
  int32_t closed = AddSchedule(Spec("Closed", Local(2026, 1, 1, 2, 0)));
  int32_t closedExpired =
      AddSchedule(Spec("ClosedExp", Local(2025, 1, 1, 2, 0)).End(Local(2025, 6, 1, 0, 0)));
  ASSERT_EQ(Arm(pending, f1), 0);
  ASSERT_EQ(Arm(running, f2), 0);
  // Suspended and expired schedules give 1: they get an entry on their node, but a parked one
  // without a timer. The two closed schedules are never armed, so their status comes from the row
  // alone.
  EXPECT_EQ(Arm(suspended, f3), 1);
  EXPECT_EQ(Arm(expired, f4), 1);
  ASSERT_TRUE(WaitTimerSet("Pending"));
  ASSERT_TRUE(WaitTimerSet("Running"));
  m_host.m_tree.m_behaviour = Behaviour::WaitForStop;
  Scheduler()->RunTask(running);
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.m_tree.AnyStarted() && Scheduler()->IsActive(running); }));

  const struct {
    int32_t id;
    const char* cd;
  } cases[] = {{pending, "PEND"},  {running, "ACT"},        {suspended, "SUSP"},
               {expired, "EXP"},   {closed, "CLSAV"},       {closedExpired, "CLSAVEXP"}};
  for (const auto& c : cases) EXPECT_STREQ(Scheduler()->GetStatus(c.id).GetCD(), c.cd) << c.id;

  // Running tasks are found by node, and by node and kind.
  EXPECT_TRUE(Scheduler()->IsActive(f2));
  EXPECT_FALSE(Scheduler()->IsActive(f1));
  EXPECT_TRUE(Scheduler()->IsActive(f2, SYNCID::CMPTREE_DATA));
  EXPECT_FALSE(Scheduler()->IsActive(f2, SYNCID::CMPTABLE_DATA));
  // Stopping facades ask through the engine's hook, which the scheduler installs.
  EXPECT_TRUE(cmpsched::IsActive(f2, SYNCID::CMPTREE_DATA));
  EXPECT_FALSE(cmpsched::IsActive(f2, SYNCID::CMPTABLE_DATA));
  EXPECT_FALSE(cmpsched::IsActive(f1, SYNCID::CMPTREE_DATA));
  EXPECT_TRUE(Scheduler()->HasActiveTask());
  std::string title;
  Scheduler()->GetTitleInfo(title);
  EXPECT_EQ(title, "Running");
  std::string tip;
  Scheduler()->GetWorkSpaceTooltip(tip);
  // The running schedule comes first although it is due an hour later than Pending and was armed
  // after it. Parked schedules follow under a heading for their status, without a next time.
  EXPECT_EQ(tip,
            "Running - (running) Tomorrow at 3:00 AM\r\nPending - Tomorrow at 2:00 AM\r\n"
            "  -- Suspended --\r\nSuspended\r\n  -- Expired --\r\nExpired");
  // The tray leaves out suspended and expired schedules.
  Scheduler()->GetNotifyIconTooltip(tip);
  EXPECT_EQ(tip, "Running - (running) Tomorrow at 3:00 AM\r\nPending - Tomorrow at 2:00 AM");
  EXPECT_TRUE(Scheduler()->IsToolTipApplicable(f1));
  // The root has no schedule of its own; its child tooltip applies because of the nodes below it.
  EXPECT_TRUE(Scheduler()->IsChildToolTipApplicable(root));

  Scheduler()->StopTask(running);
  ASSERT_TRUE(m_host.WaitFor([&] { return !Scheduler()->IsActive(running); }));
  Scheduler()->GetTitleInfo(title);
  EXPECT_EQ(title, "");

  // Parked entries are grouped under their status.
  Scheduler()->ShutDown();
  ASSERT_TRUE(m_host.WaitFor([&] { return Scheduler()->GetIds(COstrelScheduler::PLACE_ARMED).empty(); }));
  Scheduler()->GetNotifyIconTooltip(tip);
  EXPECT_EQ(tip, "  -- Shutdown --\r\nPending\r\nRunning");
  // A row that is no longer suspended but whose entry is still parked reads Inactive.
  ASSERT_TRUE(m_db.Exec("update ostrel_schedule set suspend_ind = 0 where sched_oid = " + std::to_string(suspended)));
  // The update above went straight to the database, so the scheduler knows nothing of it until its
  // rows are loaded again. The parked entry survives the loading, which is why the status becomes
  // INACT and not CLSAV.
  Scheduler()->RepositoryConnect();
  EXPECT_STREQ(Scheduler()->GetStatus(suspended).GetCD(), "INACT");
}

TEST_P(SchedulerRunTest, WaitForThreadsExitReturnsOnlyWhenEveryWorkerHasEnded) {
  NODE* root = Node("Root");
  std::vector<int32_t> ids;
  // Loading the rows empties the armed entries: every schedule is stored first.
  for (const char* name : {"One", "Two", "Three"}) ids.push_back(AddSchedule(Spec(name, Local(2026, 1, 1, 2, 0))));
  // Each schedule gets its own node below the root, so closing the root has to reach three
  // separate workers.
  for (int32_t id : ids) ASSERT_EQ(Arm(id, Node("N" + std::to_string(id), root)), 0);
  for (int32_t id : ids) ASSERT_TRUE(WaitArmed(id));
  m_host.m_tree.m_behaviour = Behaviour::WaitForStop;
  // One worker is inside a task that ends only when stopped, while the other two wait on their
  // timers. Closing the root must end both kinds, or the wait below would never return.
  Scheduler()->RunTask(ids[0]);
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.m_tree.AnyStarted(); }));
  Scheduler()->OnCloseCmpRoot(root);
  Scheduler()->WaitForThreadsExit();
  // These checks have no WaitFor around them on purpose of the rule under test: once
  // WaitForThreadsExit returns, nothing may still be running.
  EXPECT_EQ(Scheduler()->GetThreadCount(), 0u);
  EXPECT_TRUE(Scheduler()->GetIds(COstrelScheduler::PLACE_ARMED).empty());
  EXPECT_EQ(m_host.m_nUses.load(), 0);
  // The stopped run was recorded as canceled.
  EXPECT_EQ(Status(m_host.m_tree.m_vRunOids.back()), "CANCELED") << m_log.Dump() << m_host.m_pane.Dump();
}

// Tests further down belong to the suite as well, since googletest combines tests and parameters
// when it starts, not at this line.
INSTANTIATE_TEST_SUITE_P(Servers, SchedulerRunTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// Run-end procedure names come from the repository's rows: each is checked
// by the table layer and looked up, never run to test it, and a name that is
// no procedure only warns; the run is recorded either way.
TEST_P(SchedulerRunTest, RunEndProceduresThatAreNoProcedureOnlyWarn) {
  const char* names[] = {"no_such_proc", "x'; drop table ostrel_run; --", "\"ostrel_run\"", "a.b.c.d",
                         "p; delete from ostrel_schedule", "ostrel_run_status"};
  std::vector<int32_t> ids;
  for (const char* name : names) {
    SchedSpec spec = Spec("P" + std::to_string(ids.size()), Local(2026, 1, 1, 2, 0));
    spec.proc = name;
    ids.push_back(AddSchedule(spec));
  }
  NODE* root = Node("Root");
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // No RunTask follows: with 0x1 the arming itself leads to one run, after which the worker
    // ends. Waiting for a thread count of 0 keeps the runs apart, so the last run id belongs to
    // this name.
    ASSERT_EQ(Arm(ids[i], root, 0x1), 0);
    ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() == static_cast<int>(i) + 1 &&
                                            Scheduler()->GetThreadCount() == 0; }));
    EXPECT_EQ(Status(m_host.m_tree.m_vRunOids.back()), "COMPLETE");
  }
  // Each of the six names gives one warning and one "Executing" line, and none gives "is
  // complete".
  EXPECT_EQ(Lines(m_host.m_pane, "is invalid"), static_cast<int>(ids.size())) << m_host.m_pane.Dump();
  EXPECT_EQ(Lines(m_host.m_pane, "Executing run end procedure '"), static_cast<int>(ids.size()));
  EXPECT_EQ(Lines(m_host.m_pane, "is complete"), 0);
  // Both tables still hold one row for each name, so the SQL inside the names was never carried
  // out and each schedule ran exactly once.
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule"), std::to_string(ids.size()));
  EXPECT_EQ(Scalar("select count(*) from ostrel_run"), std::to_string(ids.size()));
}

TEST_P(SchedulerRunTest, SuspendParksAnArmedEntryAndResumeArmsItAgain) {
  NODE* root = Node("Root");
  int32_t id = AddSchedule(Spec("Pause", Local(2026, 1, 1, 2, 0)));
  ASSERT_EQ(Arm(id, root), 0);
  ASSERT_TRUE(WaitArmed(id));
  // The same call works both ways: it suspends an active schedule and resumes a suspended one. The
  // row changes before it returns, while the worker leaves its timer a moment later.
  ASSERT_EQ(Scheduler()->SuspendResume(id), 0);
  EXPECT_EQ(Trimmed("select suspend_ind from ostrel_schedule where sched_oid = " + std::to_string(id)), "1");
  ASSERT_TRUE(m_host.WaitFor([&] { return Scheduler()->IsInactive(id) && !Scheduler()->IsScheduled(id); }));
  EXPECT_STREQ(Scheduler()->GetStatus(id).GetCD(), "SUSP");
  // A run now of the parked entry runs once and leaves it parked.
  EXPECT_TRUE(Scheduler()->AllowRunTask(id));
  Scheduler()->RunTask(id);
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() == 1 && !Scheduler()->IsActive(id); }));
  EXPECT_TRUE(Scheduler()->IsInactive(id));
  ASSERT_EQ(Scheduler()->SuspendResume(id), 0);
  EXPECT_EQ(Trimmed("select suspend_ind from ostrel_schedule where sched_oid = " + std::to_string(id)), "0");
  ASSERT_TRUE(WaitArmed(id));
  EXPECT_FALSE(Scheduler()->IsInactive(id));
  EXPECT_STREQ(Scheduler()->GetStatus(id).GetCD(), "PEND");
}

TEST_P(SchedulerRunTest, WeeklySchedulesRunOnTheirDaysAndWithoutDaysEndAtTheFirstWakeUp) {
  NODE* root = Node("Root");
  NODE* other = Node("Other", root);
  SchedSpec none = Spec("NoDays", Local(2026, 1, 1, 11, 0));
  none.type = "WKLY";
  SchedSpec monday = Spec("Mondays", Local(2026, 1, 1, 11, 0));
  monday.type = "WKLY";
  monday.weekdays = {&WEEKDAY::Mon};
  int32_t a = AddSchedule(none);
  int32_t b = AddSchedule(monday);
  ASSERT_EQ(Arm(a, root), 0);
  ASSERT_EQ(Arm(b, other), 0);
  ASSERT_TRUE(WaitArmed(a));
  // The clock stands on a Wednesday, and the first Monday after it is Jan 12, although the
  // schedule's start date is a Thursday.
  ASSERT_TRUE(m_host.WaitFor([&] { return Lines(m_host.m_pane, "set to start on Mon Jan 12 11:00:00 2026") == 1; }))
      << m_host.m_pane.Dump();
  // Jan 8 is a Thursday, so Mondays is not due yet and anything that happens now concerns NoDays
  // alone.
  m_clock.SetNow(Local(2026, 1, 8, 11, 0));
  // The schedule without weekdays ends at its wake-up without a run and is dropped.
  ASSERT_TRUE(m_host.WaitFor([&] { return Scheduler()->GetIds(COstrelScheduler::PLACE_ARMED) == std::set<int32_t>{b}; }));
  // Dropped means neither armed nor parked, unlike an expired schedule, which stays as inactive.
  EXPECT_FALSE(Scheduler()->IsInactive(a));
  m_clock.SetNow(Local(2026, 1, 12, 11, 0));
  ASSERT_TRUE(m_host.WaitFor([&] { return m_host.ClosedDetails() == 1 && !Scheduler()->IsActive(b); }));
  EXPECT_EQ(Lines(m_host.m_pane, "Starting schedule 'Mondays' - "), 1);
  EXPECT_EQ(Lines(m_host.m_pane, "Starting schedule 'NoDays' - "), 0);
  std::string next;
  Scheduler()->GetNextRun(b, next);
  EXPECT_EQ(next, "Mon Jan 19 11:00:00 2026");
}

TEST_P(SchedulerRunTest, EditsOfScheduleRowsReArmOnlyForTimingChanges) {
  NODE* root = Node("Root");
  COstrelScheduler::Row row;
  CDOstrelSchedule::SetCol(row.ind_sched_name, row.sched_name, "Edited");
  CDOstrelSchedule::SetCol(row.ind_sched_type_cd, row.sched_type_cd, "WKLY");
  row.start_dtm = Stamp(Local(2026, 1, 1, 11, 0));
  // The timestamp is assigned directly, so its ODBC indicator has to be set by hand to the length
  // of the value. SetCol takes care of both for the text columns.
  row.ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
  uint64_t rowID = 0;
  // The call returns the schedule's id and hands back the row id through the last argument. The
  // two are different keys: updates and deletes below take the row id, the other calls the
  // schedule id.
  const int32_t id = Scheduler()->InsertSchedule(row, {&WEEKDAY::Mon, &WEEKDAY::Fri}, rowID);
  ASSERT_GE(id, 0) << m_log.Dump();
  EXPECT_EQ(Scheduler()->GetRowID(id), rowID);
  OstrelWeekdaySet days;
  ASSERT_EQ(Scheduler()->GetWeekdays(id, days), 0);
  EXPECT_EQ(days, (OstrelWeekdaySet{&WEEKDAY::Mon, &WEEKDAY::Fri}));
  ASSERT_EQ(Arm(id, root), 0);
  // Of Monday and Friday, Friday Jan 9 comes first after Wednesday Jan 7.
  ASSERT_TRUE(m_host.WaitFor([&] { return Lines(m_host.m_pane, "set to start on Fri Jan  9 11:00:00 2026") == 1; }));

  // Only the run-end procedure: the entry is not touched.
  COstrelScheduler::Row edit;
  // The edit starts from the stored row, so that the columns left alone keep their values and only
  // the changed one differs.
  ASSERT_TRUE(Scheduler()->GetScheduleFromRowID(rowID, edit));
  CDOstrelSchedule::SetCol(edit.ind_run_end_proc_name, edit.run_end_proc_name, "no_such_proc");
  ASSERT_EQ(Scheduler()->UpdateSchedule(edit, {&WEEKDAY::Mon, &WEEKDAY::Fri}, rowID), 0);
  // The one line is from the first arming. Pane and log are added up because an arming by the
  // worker writes to the pane and a re-arming by the caller to the log.
  EXPECT_EQ(Lines(m_host.m_pane, "set to start on") + Lines(m_log, "set to start on"), 1);
  EXPECT_EQ(Lines(m_log, "run end procedure 'no_such_proc' is invalid"), 1) << m_log.Dump();
  // A new start re-arms the entry, and the weekdays follow the set.
  edit.start_dtm = Stamp(Local(2026, 1, 1, 12, 0));
  ASSERT_EQ(Scheduler()->UpdateSchedule(edit, {&WEEKDAY::Thur}, rowID), 0);
  // The re-arming runs on the caller's thread: its line reaches the application log.
  EXPECT_EQ(Lines(m_log, "set to start on Thu Jan  8 12:00:00 2026"), 1) << m_log.Dump();
  ASSERT_EQ(Scheduler()->GetWeekdays(id, days), 0);
  EXPECT_EQ(days, (OstrelWeekdaySet{&WEEKDAY::Thur}));
  std::string next;
  Scheduler()->GetNextRun(id, next);
  EXPECT_EQ(next, "Tomorrow at 12:00 PM");

  // Names are stored as given, whatever they hold.
  for (const char* name : {"it's; drop table ostrel_run; --", "\"quoted\"", "naïve ☃"}) {
    // The names hold quotes, an SQL statement and characters outside ASCII. Each has to come back
    // unchanged from the row and from the scheduler's own copy.
    ASSERT_EQ(Scheduler()->UpdateScheduleName(name, rowID), 0);
    EXPECT_EQ(Trimmed("select sched_name from ostrel_schedule where sched_oid = " + std::to_string(id)), name);
    EXPECT_EQ(Scheduler()->GetSchedName(id), name);
  }
  Link(root, id);
  std::set<int32_t> referenced;
  ASSERT_EQ(Scheduler()->GetReferencedSchedules(referenced), 0);
  EXPECT_EQ(referenced, std::set<int32_t>{id});

  Scheduler()->OnDeleteNode(root);
  ASSERT_EQ(Scheduler()->DeleteSchedule(rowID), 0);
  EXPECT_EQ(Scalar("select count(*) from ostrel_schedule"), "0");
  // An id that no longer exists gives NO_ROW and an empty name, not an error.
  EXPECT_EQ(Scheduler()->GetRowID(id), COstrelScheduler::NO_ROW);
  EXPECT_EQ(Scheduler()->GetSchedName(id), "");
}

TEST_P(SchedulerRunTest, TheRunCommandOfAScheduleQuotesEveryName) {
  NODE* root = Node("Root");
  NODE* folder = Node("Folder", root);
  int32_t id = AddSchedule(Spec("Nightly $(reboot)", Local(2026, 1, 1, 2, 0)));
  Scheduler()->ShutDown();
  // The arming succeeds even after the shutdown: the entry is parked, and that is enough to build
  // the command from.
  ASSERT_EQ(Arm(id, folder), 0);
  new COstrelCmdLine("");
  std::string text;
  Scheduler()->GetAsRunCommand(text, id);
  COstrelCmdLine::DestroyInstance();
  // In a POSIX shell nothing is expanded between single quotes, so $HOME and $(reboot) stay plain
  // text. A single quote inside a name closes the quoting, is written escaped and opens it again:
  // it's becomes 'it'\''s'.
  EXPECT_EQ(text, "-r 'Left db' 'it'\\''s; rm -rf $HOME' 'Nightly $(reboot)'");
  // Nothing for an id without an entry or without a schedule.
  Scheduler()->GetAsRunCommand(text, id + 100);
  EXPECT_EQ(text, "");
  Scheduler()->GetAsRunCommand(text, -1);
  EXPECT_EQ(text, "");
}

TEST_P(SchedulerRunTest, ALinkChangeClosesTheOldEntryAndArmsTheNewOne) {
  NODE* root = Node("Root");
  int32_t before = AddSchedule(Spec("Before", Local(2026, 1, 1, 2, 0)));
  int32_t after = AddSchedule(Spec("After", Local(2026, 1, 1, 3, 0)));
  int32_t parked = AddSchedule(Spec("Parked", Local(2026, 1, 1, 3, 0)).Suspend());
  ASSERT_EQ(Arm(before, root), 0);
  ASSERT_TRUE(WaitArmed(before));
  // The last two arguments are the old and the new schedule id, with -1 for none.
  Scheduler()->OnUpdateNodeSchedule(root, SYNCID::CMPTREE_DATA, TASK_TYPE::Compare, -1, before, after);
  ASSERT_TRUE(WaitTimerSet("After"));
  ASSERT_TRUE(m_host.WaitFor([&] { return !Scheduler()->IsScheduled(before); }));
  std::string tip;
  Scheduler()->GetNodeTooltip(root, tip);
  EXPECT_EQ(tip, "After - Tomorrow at 3:00 AM");
  // Relinked to a suspended schedule: parked, and unlinking forgets it.
  Scheduler()->OnUpdateNodeSchedule(root, SYNCID::CMPTREE_DATA, TASK_TYPE::Compare, -1, after, parked);
  ASSERT_TRUE(m_host.WaitFor([&] { return !Scheduler()->IsScheduled(after); }));
  EXPECT_TRUE(Scheduler()->IsInactive(parked));
  Scheduler()->OnUpdateNodeSchedule(root, SYNCID::CMPTREE_DATA, TASK_TYPE::Compare, -1, parked, -1);
  EXPECT_FALSE(Scheduler()->IsInactive(parked));
  // With the entry gone the status is read from the row: still suspended for Parked, while After,
  // which is neither suspended nor expired, reads as closed.
  EXPECT_STREQ(Scheduler()->GetStatus(parked).GetCD(), "SUSP");
  EXPECT_STREQ(Scheduler()->GetStatus(after).GetCD(), "CLSAV");
}
