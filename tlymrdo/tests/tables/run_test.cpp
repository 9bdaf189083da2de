// The run table on repositories of every product: started runs and their
// ends, history trimming (with the statistics and log rows of trimmed runs),
// deletes by node, and the run-end procedure: called by a checked name,
// checked through the catalogue, refused where the repository has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymrdo/base/runstatus.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/tables/ostrelcomparisonrun.h"
#include "tlymrdo/tables/ostrelrun.h"
#include "tlymrdo/tables/ostrelrunlog.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using tlytest::ServerKind;

namespace {

// Follows runs from AddRun through LogRunEnd to trimming or deletion, and then the procedure that
// can be called at a run's end. m_run, the helpers' own table objects and the tests share the
// transaction m_tr, while Query and Ids look at committed data, so tests commit before using them.
// SetUp attaches m_run to the transaction and TearDown detaches it. EndOn gives runs fixed end
// days, which trimming needs, and Count and HasMessage search the captured log.
class RunTest : public RepositoryTest {
 protected:
  void SetUp() override {
    RepositoryTest::SetUp();
    // A fatal failure or a skip in the base SetUp does not stop this function by itself, so it has
    // to return before it uses m_tr.
    if (HasFatalFailure() || IsSkipped()) return;
    m_run.SetTransObject(m_tr.get());
  }
  void TearDown() override {
    // The member m_run outlives TearDown, so it lets go of the transaction before the base fixture
    // cleans up. GoogleTest calls TearDown after a failed or skipped SetUp as well, and then m_run
    // was never attached.
    m_run.ClearTransObject();
    RepositoryTest::TearDown();
  }

  // A schedule keeping `days` run days; its key.
  int32_t AddSchedule(const char* name, int16_t days) {
    CDOstrelSchedule s;
    s.SetTransObject(m_tr.get());
    auto* r = s.AddRow();
    s.SetCol(r->ind_sched_name, r->sched_name, name);
    s.SetCol(r->ind_sched_type_cd, r->sched_type_cd, "DLY");
    r->start_dtm = TIMESTAMP_STRUCT{2024, 1, 1, 8, 0, 0, 0};
    // A timestamp assigned directly needs its indicator set by hand; if that still said
    // SQL_NULL_DATA, the column would count as NULL.
    r->ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
    s.SetCol(r->ind_run_history_max_days, r->run_history_max_days, days);
    int64_t affected = 0;
    EXPECT_EQ(s.UpdateRow(affected, r, 0), 0) << AllMessages();
    // The insert has put the new key into the row; it is copied out before the table object goes
    // away.
    int32_t key = r->sched_oid;
    s.ClearTransObject();
    return key;
  }
  // Sets a run's end to the given day at noon, through the table's update.
  void EndOn(int32_t runOid, int16_t year, uint16_t month, uint16_t day) {
    CDOstrelRun t;
    t.SetTransObject(m_tr.get());
    auto* r = t.AddRow();
    t.SetCol(r->ind_run_oid, r->run_oid, runOid);
    t.SetCol(r->ind_run_status_cd, r->run_status_cd, "COMPLETE");
    r->run_end_dtm = TIMESTAMP_STRUCT{year, month, day, 12, 0, 0, 0};
    r->ind_run_end_dtm = sizeof(TIMESTAMP_STRUCT);
    // The row comes from AddRow, not from a read, so it counts as new until this call. Marked as
    // modified, it makes Update change the existing run with that key instead of inserting another
    // one.
    t.SetRowStatus(r, ROW_STATUS::DataModified);
    int64_t affected = 0;
    EXPECT_EQ(t.Update(affected), 0) << AllMessages();
    EXPECT_EQ(affected, 1);
    t.ClearTransObject();
  }
  // The run ids of a query's first column.
  std::vector<int> Ids(const std::string& sql) {
    std::vector<int> out;
    // A NULL id becomes -1, so it stays in the list and makes a comparison fail visibly.
    for (const auto& row : Query(sql).rows) out.push_back(row[0] ? std::stoi(*row[0]) : -1);
    return out;
  }
  size_t Count(const std::string& part) const {
    size_t n = 0;
    // A log record counts once, however often the text occurs in it.
    for (const auto& l : m_log.Records())
      if (l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool HasMessage(const std::string& part) const { return Count(part) != 0; }

  CDOstrelRun m_run;
};

}  // namespace

TEST_P(RunTest, AStartedRunGetsItsIdAndTheServersStartTime) {
  // The last argument is the schedule; -1 means none and is stored as NULL, as the check of
  // ind_sched_oid shows.
  int32_t id = m_run.AddRun(7, "DCMP", "CMP", -1);
  ASSERT_GT(id, 0) << AllMessages();
  int32_t unowned = m_run.AddRun(-1, "DCMP", "GEN", -1);
  ASSERT_GT(unowned, id) << AllMessages();
  uint64_t n = 0;
  ASSERT_EQ(m_run.Retrieve(7, "DCMP", n), 0) << AllMessages();
  // The second run has no node, so the read for node 7 finds the first one only.
  ASSERT_EQ(n, 1u);
  const auto* r = m_run.GetRow(0);
  EXPECT_EQ(r->run_oid, id);
  EXPECT_EQ(qvdo::RTrim(r->run_status_cd), "STARTED");
  EXPECT_EQ(qvdo::RTrim(r->task_type_cd), "CMP");
  EXPECT_EQ(r->ind_sched_oid, SQL_NULL_DATA);
  EXPECT_GE(r->run_start_dtm.year, 2024);
  EXPECT_EQ(r->ind_run_end_dtm, SQL_NULL_DATA);
  EXPECT_EQ(qvdo::RTrim(r->audit.ctrl_usr_id), ServerUser());
  ASSERT_EQ(m_tr->Commit(), 0);
  // Node -1 is stored as NULL.
  EXPECT_EQ(Ids("select run_oid from ostrel_run where node_no is null"), std::vector<int>{unowned});
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RunTest, ARunsEndRecordsTheStatusOfItsReturnCode) {
  // Zero and 0x0001 both end as COMPLETE, 0x1001 as CANCELED and -1 as ERROR. For INT32_MIN the
  // expected text is taken from RUN_STATUS itself, so that case shows only that LogRunEnd stores
  // the same status.
  const struct {
    int32_t lrc;
    const char* status;
  } cases[] = {
      {0x1001, "CANCELED"},
      {0x0001, "COMPLETE"},
      {0, "COMPLETE"},
      {-1, "ERROR"},
      {INT32_MIN, RUN_STATUS::GetFromLRC(INT32_MIN).GetCD()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lrc);
    int32_t id = m_run.AddRun(3, "DCMP", "SYNC", -1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m_run.LogRunEnd(id, c.lrc), 0) << AllMessages();
    ASSERT_EQ(m_tr->Commit(), 0);
    auto rows = Query("select run_status_cd, run_end_dtm from ostrel_run where run_oid = " + std::to_string(id)).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(qvdo::RTrim(rows[0][0].value_or("").c_str()), c.status);
    EXPECT_TRUE(rows[0][1].has_value());
  }
  // This has to come before the call for the missing run, which puts a failure message in the log.
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  // A run that is not there: -1 and its id in the message.
  EXPECT_EQ(m_run.LogRunEnd(999999, 0), -1);
  EXPECT_TRUE(HasMessage("Expected to update one row in ostrel_run for run_oid 999999. Number of rows updated was 0"))
      << AllMessages();
}

TEST_P(RunTest, TrimmingKeepsTheLatestRunDaysAndUnendedRunsWithTheirStatisticsAndLogs) {
  int32_t sched = AddSchedule("nightly", 2);
  int32_t other = AddSchedule("other", 0);
  ASSERT_GT(sched, 0);
  // Two runs on the oldest day, one on each later day, one never ended.
  std::vector<int32_t> oldDay, kept;
  // Keys rise in the order of these calls, and the expected list further down relies on that.
  for (int i = 0; i < 2; ++i) oldDay.push_back(m_run.AddRun(1, "DCMP", "CMP", sched));
  kept.push_back(m_run.AddRun(1, "DCMP", "CMP", sched));
  kept.push_back(m_run.AddRun(1, "DCMP", "CMP", sched));
  int32_t unended = m_run.AddRun(1, "DCMP", "CMP", sched);
  int32_t foreign = m_run.AddRun(1, "DCMP", "CMP", other);
  // The schedule keeps 2 run days. Ended runs fall on three days, 30 and 31 December and 1
  // January, so the oldest day goes with both of its runs. Days are counted, not runs: keeping
  // only the two latest runs would give the same result here, because each later day has one.
  EndOn(oldDay[0], 2024, 12, 30);
  EndOn(oldDay[1], 2024, 12, 30);
  EndOn(kept[0], 2024, 12, 31);
  EndOn(kept[1], 2025, 1, 1);
  // This run is older than the others but belongs to the other schedule, so trimming the first
  // schedule must not touch it.
  EndOn(foreign, 2020, 1, 1);
  // Statistics and log rows of an old run and of a kept run.
  for (int32_t run : {oldDay[0], kept[0]}) {
    CDOstrelComparisonRun cr;
    cr.SetTransObject(m_tr.get());
    auto* r = cr.AddRow();
    cr.SetCol(r->ind_run_oid, r->run_oid, run);
    cr.SetCol(r->ind_cmp_type_cd, r->cmp_type_cd, "DATA");
    cr.SetCol(r->ind_cmprsn_oid, r->cmprsn_oid, 5);
    cr.SetCol(r->ind_run_status_cd, r->run_status_cd, "PENDING");
    int64_t affected = 0;
    ASSERT_EQ(cr.UpdateRow(affected, r, CDOstrelComparisonRun::InsertPendingID, 0), 0) << AllMessages();
    cr.ClearTransObject();
    CDOstrelRunLog log;
    log.SetTransObject(m_tr.get());
    auto* l = log.AddRow();
    log.SetCol(l->ind_run_oid, l->run_oid, run);
    log.SetCol(l->ind_log_type_cd, l->log_type_cd, "INFO");
    log.SetCol(l->ind_log_item_type_cd, l->log_item_type_cd, "TEXT");
    ASSERT_TRUE(log.SetLogText(l, "item"));
    ASSERT_EQ(log.Update(affected), 0) << AllMessages();
    log.ClearTransObject();
  }
  ASSERT_EQ(m_tr->Commit(), 0);

  int64_t deleted = -5;
  EXPECT_EQ(m_run.TrimRunHistory(sched, deleted), 0) << AllMessages();
  // The count covers runs only; the statistics and log rows removed with them are not added.
  EXPECT_EQ(deleted, 2);
  ASSERT_EQ(m_tr->Commit(), 0);
  std::vector<int> want = {kept[0], kept[1], unended, foreign};
  EXPECT_EQ(Ids("select run_oid from ostrel_run order by run_oid"), want);
  EXPECT_EQ(Ids("select run_oid from ostrel_comparison_run"), std::vector<int>{kept[0]});
  EXPECT_EQ(Ids("select run_oid from ostrel_run_log"), std::vector<int>{kept[0]});

  // Nothing more qualifies: 100 and nothing deleted.
  EXPECT_EQ(m_run.TrimRunHistory(sched, deleted), SQL_NO_DATA);
  EXPECT_EQ(deleted, 0);
  // A schedule keeping no run day loses its ended runs only.
  EXPECT_EQ(m_run.TrimRunHistory(other, deleted), 0);
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RunTest, DeletingANodesRunsCountsThemAndANodeWithoutRunsIsNoError) {
  for (int i = 0; i < 3; ++i) ASSERT_GT(m_run.AddRun(40, "DCMP", "CMP", -1), 0);
  int64_t deleted = 0;
  // Only runs of node 40 exist; asking for node 41 first shows that a miss leaves them in place
  // for the delete that follows.
  EXPECT_EQ(m_run.DeleteByNodeNo(41, deleted), SQL_NO_DATA);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(m_run.DeleteByNodeNo(40, deleted), 0);
  EXPECT_EQ(deleted, 3);
  EXPECT_TRUE(Errors().empty()) << AllMessages();
}

TEST_P(RunTest, ARunEndProcedureIsCalledWithTheRunAndScheduleIds) {
  tlytest::OdbcConn db;
  Plain(db);
  // The result is -1, not SQL_NO_DATA: a server without procedures is a refusal, not a name that
  // was not found.
  if (GetParam() == ServerKind::SQLite) {
    // No stored procedures: refused before anything runs.
    EXPECT_EQ(m_run.ExecuteRunEndProc("ostrel_run_end_none", 1, 2), -1);
    EXPECT_EQ(m_run.TestRunEndProc("ostrel_run_end_none"), -1);
    EXPECT_TRUE(HasMessage("not supported")) << AllMessages();
    return;
  }
  // Two procedures that log their call as an item of the run.
  for (const char* name : {"tly_end_a", "tly_end_b"}) {
    // The procedure writes its own name and the schedule id into the log table, so the rows show
    // which procedure ran and with which values.
    std::string body =
        std::string("INSERT INTO ostrel_run_log (run_oid, log_type_cd, log_item_type_cd, log_text) ") +
        (GetParam() == ServerKind::PostgreSQL
             ? "VALUES (p_run, 'INFO', 'TEXT', '" + std::string(name) + " ' || coalesce(p_sched::text, 'null'));"
             : "VALUES (p_run, 'INFO', 'TEXT', CONCAT('" + std::string(name) + " ', COALESCE(p_sched, 'null')));");
    // PostgreSQL gets a function that returns void, the other servers a procedure; m_run is called
    // the same way for both.
    std::string ddl =
        GetParam() == ServerKind::PostgreSQL
            ? std::string("CREATE FUNCTION ") + name +
                  "(p_run integer, p_sched integer) RETURNS void LANGUAGE plpgsql AS $$ BEGIN " + body + " END; $$"
            : std::string("CREATE PROCEDURE ") + name + "(IN p_run INT, IN p_sched INT) BEGIN " + body + " END";
    ASSERT_TRUE(db.Exec(ddl));
  }
  int32_t run = m_run.AddRun(1, "DCMP", "CMP", -1);
  ASSERT_GT(run, 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  EXPECT_EQ(m_run.TestRunEndProc("tly_end_a"), 0) << AllMessages();
  EXPECT_EQ(m_run.ExecuteRunEndProc("tly_end_a", run, 12), 0) << AllMessages();
  // The second call names another procedure: that one runs.
  EXPECT_EQ(m_run.ExecuteRunEndProc("tly_end_b", run, -1), 0) << AllMessages();
  EXPECT_EQ(m_run.GetRunEndProcName(), "tly_end_b");
  ASSERT_EQ(m_tr->Commit(), 0);
  std::vector<std::string> texts;
  for (const auto& row : Query("select log_text from ostrel_run_log order by run_log_oid").rows)
    texts.push_back(row[0].value_or("<null>"));
  EXPECT_EQ(texts, (std::vector<std::string>{"tly_end_a 12", "tly_end_b null"}));
  // The check asks the catalogue and runs nothing.
  EXPECT_EQ(m_run.TestRunEndProc("tly_end_a"), 0);
  EXPECT_EQ(m_run.TestRunEndProc("tly_end_b"), 0);
  // Still the two rows of the two calls, so the checks in between have not run a procedure.
  EXPECT_EQ(Query("select count(*) from ostrel_run_log").rows[0][0], "2");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  // A name of a pattern that matches a procedure is not that procedure.
  EXPECT_EQ(m_run.TestRunEndProc("tly_end_"), SQL_NO_DATA);
  // A percent sign cannot be part of a name, so this is refused with -1; a well-formed name that
  // does not exist gives SQL_NO_DATA.
  EXPECT_EQ(m_run.TestRunEndProc("tly%end%a"), -1);
  EXPECT_EQ(m_run.TestRunEndProc("tly_end_c"), SQL_NO_DATA);
  EXPECT_TRUE(HasMessage("Run end procedure 'tly_end_c' does not exist")) << AllMessages();
  // A procedure that fails is reported by the call.
  EXPECT_TRUE(QVSqlFailed(m_run.ExecuteRunEndProc("tly_end_c", run, 1)));
  // PostgreSQL refuses further statements in a transaction after an error until it is rolled back.
  m_tr->Rollback();
}

TEST_P(RunTest, ARunEndProcedureNameIsOnlyEverAnIdentifier) {
  // The list covers text after a name, quoting, blanks, comment marks, a leading digit, bytes
  // outside ASCII, empty parts and a name of four parts. None of these is quoted or repaired; the
  // call is refused.
  const char* names[] = {
      "x; drop table ostrel_run",
      "x(1, 2) }; delete from ostrel_run; {call y",
      "a'b",
      "\"ostrel_run_end_none\"",
      "`p`",
      "a.b.c.d",
      "a..b",
      ".a",
      "1abc",
      "",
      "   ",
      "proc name",
      "na\xff\xfeme",
      "x--",
      "x/*",
      "%",
  };
  // One committed run gives the count after the loop something to lose if any text in the list
  // were executed.
  ASSERT_GT(m_run.AddRun(1, "DCMP", "CMP", -1), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  for (const char* n : names) {
    SCOPED_TRACE(n);
    size_t before = Count("is not a valid procedure name");
    EXPECT_EQ(m_run.ExecuteRunEndProc(n, 1, 1), -1);
    EXPECT_EQ(m_run.TestRunEndProc(n), -1);
    // Both calls log the refusal, so two more messages are expected for each name. Comparing with
    // the count before keeps messages from earlier names out of it.
    EXPECT_EQ(Count("is not a valid procedure name"), before + 2) << AllMessages();
  }
  EXPECT_EQ(Query("select count(*) from ostrel_run").rows[0][0], "1");
  // Qualified names of plain parts are names.
  std::string parts[3];
  int count = 0;
  EXPECT_TRUE(CDOstrelRun::ParseProcName(" public.ostrel_run_end_none ", parts, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(parts[1], "public");
  EXPECT_EQ(parts[2], "ostrel_run_end_none");
}

// GoogleTest runs TEST_P tests only for a suite that is instantiated; GetParam then tells a test
// which kind of server it is on.
RDO_INSTANTIATE(RunTest);
