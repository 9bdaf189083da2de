// Scheduled runs that drive the real data-only facades: a folder of table
// pairs compared, synchronized or scripted on PostgreSQL against MariaDB
// through its comparison tree, a stop during the task, a pair that cannot be
// compared and a task that fails, each recorded in a repository of every
// product.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "testsupport/tempfiles.h"
#include "tlymcob/tests/facade/schedrunfixture.h"
#include "tlymcom/vocab/scriptas.h"

namespace {

using tlytest::ServerKind;

class SchedRunTest : public cobtest::SchedRunFixture {};

TEST_P(SchedRunTest, RunNowOfAFolderCompareComparesItsTablePairsAndRecordsTheRun) {
  const std::string one = Name("sr_one_t"), two = Name("sr two; \"t\"");
  Tables(one);
  Tables(two);
  if (HasFatalFailure()) return;
  NODE* folder = Folder({one, two});
  const int32_t id = Arm("Folder nightly", folder, SYNCID::CMPTREE_DATA);
  const int32_t runOid = RunNow(id);
  ExpectNoLock();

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
  // A compare changes neither side.
  EXPECT_EQ(Rows(1, one), "1:a 2:x 4:d");

  // The run log is written when the worker ends.
  COstrelScheduler::Get()->OnDeleteNode(folder);
  COstrelScheduler::Get()->WaitForThreadsExit();
  for (const char* line : {"Starting schedule", "End schedule"}) EXPECT_EQ(RunLogLines(runOid, line), "1") << line;
}

TEST_P(SchedRunTest, ASynchronizeOfAFolderBringsEveryPairInLineTowardItsSide) {
  const struct {
    int32_t index;
    const char* stem;
    const char* left;
    const char* right;
  } cases[] = {
      {1, "sr_right", "1:a 2:b 3:c", "1:a 2:b 3:c"},
      {0, "sr_left", "1:a 2:x 4:d", "1:a 2:x 4:d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    const std::string plain = Name(std::string(c.stem) + "_t"), odd = Name(std::string(c.stem) + " b; \"t\"");
    Tables(plain);
    Tables(odd);
    if (HasFatalFailure()) return;
    std::vector<NODE*> pairs;
    NODE* folder = Folder({plain, odd}, &pairs);
    for (NODE* pair : pairs) Allow(pair, "111");
    const int32_t id =
        Arm(std::string("Folder sync ") + c.stem, folder, SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, c.index);
    const int32_t runOid = RunNow(id);
    ExpectNoLock();
    EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
    EXPECT_EQ(RunText("task_type_cd", runOid), TASK_TYPE::Synchronize.GetCD());
    for (const std::string& table : {plain, odd}) {
      EXPECT_EQ(Rows(0, table), c.left) << table << m_pane.Dump() << HubText();
      EXPECT_EQ(Rows(1, table), c.right) << table << m_pane.Dump() << HubText();
    }
  }
}

// A run with a failed item is a failed run: a cron job reads the run's state
// (and the batch's exit status), not its item counts.
TEST_P(SchedRunTest, APairThatCannotBeComparedFailsTheFolderRun) {
  const std::string good = Name("sr_good_t"), absent = Name("sr_absent_t");
  Tables(good);
  if (HasFatalFailure()) return;
  NODE* folder = Folder({good, absent});
  const int32_t runOid = RunNow(Arm("Folder gaps", folder, SYNCID::CMPTREE_DATA));
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Error.GetCD()) << m_pane.Dump();
  EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
  EXPECT_EQ(RunText("item_error", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
  // The item's cause reaches the Scheduling pane, naming its table.
  EXPECT_EQ(PaneLines("Failed to start comparison for item"), 1) << m_pane.Dump();
  EXPECT_GE(PaneLines(absent), 1) << m_pane.Dump();
  EXPECT_EQ(Scalar("select count(*) from ostrel_comparison_run where run_status_cd = 'PENDING' and run_oid = " +
                   std::to_string(runOid)),
            "0");
}

TEST_P(SchedRunTest, AFolderSynchronizeThatFailsEndsTheRunError) {
  const std::string good = Name("sr_sgood_t");
  Tables(good);
  if (HasFatalFailure()) return;
  std::vector<NODE*> pairs;
  NODE* folder = Folder({good, Name("sr_sabsent_t")}, &pairs);
  for (NODE* pair : pairs) Allow(pair, "111");
  const int32_t runOid = RunNow(Arm("Folder sync gaps", folder, SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 1));
  ExpectNoLock();
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Error.GetCD()) << m_pane.Dump() << HubText();
  EXPECT_EQ(PaneLines("error on"), 1) << m_pane.Dump();
  // The pair that could be written was.
  EXPECT_EQ(Rows(1, good), "1:a 2:b 3:c") << m_pane.Dump();
}

// A scheduled folder synchronize has no wizard: it takes the folder's stored
// update properties. Two target tables whose keys form a cycle are refused,
// and named, while nothing is stored; stored "ignore the foreign keys", the
// run synchronizes them. The target is the PostgreSQL side.
TEST_P(SchedRunTest, AScheduledFolderSynchronizeTakesTheFoldersStoredForeignKeyHandling) {
  const std::string a = Name("sr_cyc_a"), b = Name("sr_cyc_b");
  for (const std::string& t : {a, b}) {
    Table(0, t, "id integer primary key, v varchar(10), r integer", {});
    Table(1, t, "id integer primary key, v varchar(10), r integer", {"1, 'x', null"});
  }
  if (HasFatalFailure()) return;
  const std::string keys[2] = {Name("sr_cyc_ab"), Name("sr_cyc_ba")};
  for (int k = 0; k < 2; ++k)
    ASSERT_TRUE(m_side[0].Exec("alter table " + Quoted(0, k ? b : a) + " add constraint " + Quoted(0, keys[k]) +
                               " foreign key (r) references " + Quoted(0, k ? a : b) + " (id)"))
        << m_side[0].LastError();
  std::vector<NODE*> pairs;
  NODE* folder = Folder({a, b}, &pairs);
  // The target's tables named as its catalogue lists them, database included,
  // as its keys name them.
  const std::string db = tlytest::Scalar(m_side[0], "select current_database()");
  for (NODE* pair : pairs) {
    Allow(pair, "111");
    pair->SetSchemObject(0, tagSchemObject(db, "public", pair->GetSchemObject(0).m_strName));
  }
  const int32_t id = Arm("Folder cycle", folder, SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 0);

  int32_t runOid = RunNow(id);
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Error.GetCD()) << m_pane.Dump();
  EXPECT_GE(PaneLines("can not proceed due to dependency cycle(s)"), 1) << m_pane.Dump();
  EXPECT_EQ(Rows(0, a), "");

  Exec("update ostrel_resultset_xref set sync_item_fk_constraint_cd = '" + std::string(FKCONSTRAINT::Ignore.GetCD()) +
       "', sync_item_fk_constraint_inhrt = 0 where rs_oid = " + std::to_string(folder->GetRsOid(0)) +
       " and rs_oid_other = " + std::to_string(folder->GetRsOid(1)));
  runOid = RunNow(id);
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
  EXPECT_EQ(Rows(0, a), "1:x") << m_pane.Dump();
  EXPECT_EQ(Rows(0, b), "1:x") << m_pane.Dump();
  // The keys go before the tables can.
  for (int k = 0; k < 2; ++k)
    m_side[0].Exec("alter table " + Quoted(0, k ? b : a) + " drop constraint " + Quoted(0, keys[k]));
}

TEST_P(SchedRunTest, AStopDuringTheFolderTaskEndsTheRunCanceled) {
  for (const TASK_TYPE* task : {&TASK_TYPE::Compare, &TASK_TYPE::Synchronize}) {
    SCOPED_TRACE(task->GetCD());
    const std::string table = Name(std::string("sr_stop_") + task->GetCD());
    Tables(table);
    if (HasFatalFailure()) return;
    std::vector<NODE*> pairs;
    NODE* folder = Folder({table}, &pairs);
    Allow(pairs[0], "111");
    const int32_t id = Arm(std::string("Folder stopped ") + task->GetCD(), folder, SYNCID::CMPTREE_DATA, *task,
                           task->Is(TASK_TYPE::Synchronize) ? 1 : -1);
    const int closed = PaneLines("canceled on");
    const int32_t runOid = RunNowStoppedInFetch(id, table);
    ASSERT_GE(runOid, 0);
    ExpectNoLock();
    EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Canceled.GetCD()) << m_pane.Dump();
    EXPECT_NE(RunText("run_end_dtm", runOid), "<null>");
    EXPECT_EQ(PaneLines("canceled on"), closed + 1) << m_pane.Dump();
    // Nothing was written toward the target.
    EXPECT_EQ(Rows(1, table), "1:a 2:x 4:d");
    // A stopped run ends the run, not the schedule.
    EXPECT_TRUE(COstrelScheduler::Get()->IsScheduled(id));
  }
}

TEST_P(SchedRunTest, ASyncScriptOfAFolderIsWrittenInItsTargetsDialectAndChangesNoSide) {
  // The left rows are 1:a 2:b 3:c, the right ones 1:a 2:x 4:d.
  const struct {
    int32_t index;
    const char* stem;
    const char* product;  // MariaDB speaks MySQL's dialect
    const char* schema;   // written before the quoted table name
    char quote;
    const char* update;
    const char* deleted;
  } cases[] = {
      {1, "sr_gss_right", "MySQL", "", '`', "set\nv = 'b'", "where\n`id` = 4;"},
      {0, "sr_gss_left", "Postgres", "\"public\".", '"', "set\nv = 'x'", "where\nid = 3;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    const std::string table = Name(c.stem);
    Tables(table);
    if (HasFatalFailure()) return;
    NODE* folder = Folder({table});
    // The script goes under the user's documents: a home of the case's own.
    tlytest::TempDir home;
    const char* was = std::getenv("HOME");
    const std::string oldHome = was ? was : "";
    setenv("HOME", home.Path().c_str(), 1);
    const int32_t runOid = RunNow(
        Arm(std::string("Folder script ") + c.stem, folder, SYNCID::CMPTREE_DATA, TASK_TYPE::GenerateSyncScript,
            c.index));
    if (was) setenv("HOME", oldHome.c_str(), 1);
    else unsetenv("HOME");
    ExpectNoLock();
    EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
    EXPECT_EQ(RunText("task_type_cd", runOid), TASK_TYPE::GenerateSyncScript.GetCD());
    // One script of the folder.
    std::vector<std::string> scripts;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(home.Path(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file()) scripts.push_back(it->path().string());
    ASSERT_EQ(scripts.size(), 1u) << m_pane.Dump();
    EXPECT_NE(scripts[0].find("/Documents/Tallymatch/SyncScript/"), std::string::npos) << scripts[0];
    EXPECT_EQ(PaneLines("Output file successfully created " + scripts[0]), 1) << m_pane.Dump();
    std::ifstream in(scripts[0]);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whatever the line ends are, the statements read the same.
    std::erase(text, '\r');
    // Written in the target's dialect, not a generic one: the row only on
    // the other side goes in, the different one is updated, the one only on
    // the target goes.
    EXPECT_NE(text.find(std::string("Database Name:      ") + c.product), std::string::npos) << text;
    const std::string quoted = c.schema + (c.quote + table + c.quote);
    for (const std::string& statement :
         {"insert into " + quoted, "update " + quoted + "\n" + c.update, "delete from " + quoted + "\n" + c.deleted})
      EXPECT_NE(text.find(statement), std::string::npos) << statement << "\n" << text;
    EXPECT_EQ(Rows(0, table), "1:a 2:b 3:c");
    EXPECT_EQ(Rows(1, table), "1:a 2:x 4:d");
  }
}

// Rows on one side only are differences as much as rows that differ: a pair
// whose right table is empty counts among the run's items with differences.
TEST_P(SchedRunTest, APairWithRowsOnOneSideOnlyCountsAsAnItemWithDifferences) {
  const std::string empty = Name("sr_empty_t"), same = Name("sr_same_t");
  Table(0, empty, "id integer primary key, v varchar(10)", {"1, 'a'", "2, 'b'"});
  Table(1, empty, "id integer primary key, v varchar(10)", {});
  for (int s : {0, 1}) Table(s, same, "id integer primary key, v varchar(10)", {"1, 'a'"});
  if (HasFatalFailure()) return;
  NODE* folder = Folder({empty, same});
  const int32_t runOid = RunNow(Arm("Folder one side", folder, SYNCID::CMPTREE_DATA));
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
  EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "2") << m_pane.Dump();
  EXPECT_EQ(RunText("has_row_dif", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
}

// A synchronize whose target refuses a row fails, past its error limit or
// below it, and every row of its run says so: the run's and the item's.
TEST_P(SchedRunTest, EveryRowOfASynchronizeWhoseTargetRefusedARowSaysItFailed) {
  for (const char* limit : {"0", "100"}) {
    SCOPED_TRACE(std::string("error limit ") + limit);
    const std::string table = Name(std::string("sr_refuse") + limit);
    Tables(table);
    if (HasFatalFailure()) return;
    // The row only on the right is refused by the left.
    ASSERT_TRUE(m_side[0].Exec("alter table " + Quoted(0, table) + " add check (v <> 'd')")) << m_side[0].LastError();
    std::vector<NODE*> pairs;
    NODE* folder = Folder({table}, &pairs);
    Allow(pairs[0], "111");
    Exec(std::string("update ostrel_resultset_xref set error_limit = ") + limit +
         ", error_limit_inherit = 0 where rs_oid in (" + std::to_string(pairs[0]->GetRsOid(0)) + ", " +
         std::to_string(pairs[0]->GetRsOid(1)) + ")");
    const int32_t runOid =
        RunNow(Arm(std::string("Folder refused ") + limit, folder, SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 0));
    ExpectNoLock();
    EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Error.GetCD()) << m_pane.Dump() << HubText();
    EXPECT_EQ(RunText("item_error", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
    const std::string rows = "from ostrel_comparison_run where run_oid = " + std::to_string(runOid);
    EXPECT_NE(Scalar("select count(*) " + rows), "0");
    EXPECT_EQ(Scalar("select count(*) " + rows + " and run_status_cd <> '" + RUN_STATUS::Error.GetCD() + "'"), "0")
        << Scalar("select min(run_status_cd) " + rows);
  }
}

// A stop while a folder synchronize writes ends it at the item's next commit
// point: the target keeps what was committed, and the run's rows say canceled
// with the rows written. The 25th insert waits on a lock the test holds, so
// that the stop comes while it is written.
TEST_P(SchedRunTest, AStopWhileAFolderSynchronizeWritesEndsItAtTheNextCommitPoint) {
  const std::string table = Name("sr_writing_t");
  std::vector<std::string> rows;
  for (int k = 1; k <= 40; ++k) rows.push_back(std::to_string(k) + ", 'v'");
  Table(0, table, "id integer primary key, v varchar(10)", {});
  Table(1, table, "id integer primary key, v varchar(10)", rows);
  if (HasFatalFailure()) return;
  const std::string key = std::to_string(30000 + std::hash<std::string>{}(table) % 100000);
  const std::string fn = Quoted(0, table + "_hold");
  ASSERT_TRUE(m_side[0].Exec("create function " + fn +
                             "() returns trigger language plpgsql as $$ begin if new.id = 25 then perform "
                             "pg_advisory_xact_lock_shared(" + key + "); end if; return new; end $$"))
      << m_side[0].LastError();
  ASSERT_TRUE(m_side[0].Exec("create trigger hold before insert on " + Quoted(0, table) +
                             " for each row execute function " + fn + "()"))
      << m_side[0].LastError();
  std::vector<NODE*> pairs;
  NODE* folder = Folder({table}, &pairs);
  Allow(pairs[0], "111");
  Exec("update ostrel_resultset_xref set commit_interval = 10, commit_interval_inherit = 0 where rs_oid in (" +
       std::to_string(pairs[0]->GetRsOid(0)) + ", " + std::to_string(pairs[0]->GetRsOid(1)) + ")");
  const int32_t id = Arm("Folder sync stopped", folder, SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 0);
  tlytest::OdbcConn holder;
  ASSERT_TRUE(holder.Connect(m_sideConn[0])) << holder.LastError();
  ASSERT_TRUE(holder.Exec("select pg_advisory_lock(" + key + ")")) << holder.LastError();
  const int32_t runOid = RunNow(id, [&] {
    EXPECT_TRUE(WaitUntil([&] {
      return tlytest::Scalar(m_side[0], "select count(*) from pg_locks where locktype = 'advisory' and not granted and "
                                        "objid = " + key) != "0";
    }));
    // The run's worker is told, as a stop signal of the batch tells it: the
    // task may reach the row before the worker has noted its thread. The
    // stop passes from the worker to the task and on to the item's thread,
    // which shows nowhere: the row is held a moment longer, so that the rows
    // after it do not all go in before the stop has come.
    COstrelScheduler::Get()->StopAllRuns();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    holder.Exec("select pg_advisory_unlock(" + key + ")");
  });
  ExpectNoLock();
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Canceled.GetCD()) << m_pane.Dump() << HubText();
  // Under autocommit the row being written is the commit point, in a
  // transaction the end of its interval.
  const std::string kept = tlytest::Scalar(m_side[0], "select count(*) from " + Quoted(0, table));
  EXPECT_TRUE(kept == "25" || kept == "30") << kept << m_pane.Dump();
  const std::string item = "from ostrel_comparison_run where run_oid = " + std::to_string(runOid);
  EXPECT_EQ(Scalar("select min(run_status_cd) " + item), RUN_STATUS::Canceled.GetCD());
  EXPECT_EQ(Scalar("select row_count_ins from ostrel_comparison_run_side where run_oid = " + std::to_string(runOid) +
                   " and rs_oid = " + std::to_string(pairs[0]->GetRsOid(0))),
            kept);
  m_side[0].Exec("drop table " + Quoted(0, table));
  m_side[0].Exec("drop function " + fn + "()");
}

// A run whose row the repository refuses (as a full disk does) is a failed
// run, said once with the repository's reason.
TEST_P(SchedRunTest, ARunWhoseRowTheRepositoryRefusesFails) {
  const std::string table = Name("sr_full_t");
  Tables(table);
  if (HasFatalFailure()) return;
  NODE* folder = Folder({table});
  const int32_t id = Arm("Folder not recorded", folder, SYNCID::CMPTREE_DATA);
  const char* refuse = "the repository is full";
  switch (GetParam()) {
    case ServerKind::SQLite:
      Exec(std::string("create trigger tly_full before insert on ostrel_run begin select raise(abort, '") + refuse +
           "'); end");
      break;
    case ServerKind::PostgreSQL:
      Exec(std::string("create function tly_full() returns trigger language plpgsql as $$ begin raise exception '") +
           refuse + "'; end $$");
      Exec("create trigger tly_full before insert on ostrel_run for each row execute function tly_full()");
      break;
    default:
      Exec(std::string("create trigger tly_full before insert on ostrel_run for each row signal sqlstate '45000' set "
                       "message_text = '") + refuse + "'");
  }
  const int closed = m_host.m_nClosed;
  COstrelScheduler::Get()->RunTask(id);
  EXPECT_TRUE(WaitUntil([&] { return m_host.m_nClosed > closed && !COstrelScheduler::Get()->IsActive(id); }))
      << m_pane.Dump();
  Exec(GetParam() == ServerKind::PostgreSQL ? "drop trigger tly_full on ostrel_run" : "drop trigger tly_full");
  if (GetParam() == ServerKind::PostgreSQL) Exec("drop function tly_full()");
  EXPECT_EQ(PaneLines("Failed to insert new schedule run for schedule 'Folder not recorded'"), 1) << m_pane.Dump();
  EXPECT_GE(PaneLines(refuse), 1) << m_pane.Dump() << HubText();
  EXPECT_EQ(PaneLines("End schedule 'Folder not recorded' - "), 1) << m_pane.Dump();
  EXPECT_EQ(PaneLines("error on"), 1) << m_pane.Dump();
  EXPECT_EQ(Scalar("select count(*) from ostrel_run where sched_oid = " + std::to_string(id)), "0");
}

// A process that ends at once (a second stop signal) first records every
// run still going as ended canceled, with the item rows it left started or
// pending: none says started for ever.
TEST_P(SchedRunTest, ARunStillGoingIsRecordedCanceledByAnEndAtOnce) {
  const std::string table = Name("sr_now_t");
  Tables(table);
  if (HasFatalFailure()) return;
  NODE* folder = Folder({table});
  const int32_t id = Arm("Folder ended now", folder, SYNCID::CMPTREE_DATA);
  tlytest::OdbcConn holder;
  ASSERT_TRUE(Hold(holder, m_sideConn[0], Quoted(0, table)));
  std::string status, others, items;
  RunNow(id, [&] {
    EXPECT_TRUE(WaitUntil([&] {
      return tlytest::Scalar(m_side[0], "select count(*) from pg_locks where not granted and relation = '" +
                                            Quoted(0, table) + "'::regclass") != "0";
    }));
    const std::string run = Scalar("select max(run_oid) from ostrel_run where sched_oid = " + std::to_string(id));
    EXPECT_EQ(COstrelScheduler::Get()->RecordOpenRunsCanceled(), 1);
    status = RunText("run_status_cd", std::stoi(run));
    const std::string rows = "from ostrel_comparison_run where run_oid = " + run;
    items = Scalar("select count(*) " + rows);
    others = Scalar("select count(*) " + rows + " and run_status_cd <> '" + RUN_STATUS::Canceled.GetCD() + "'");
    SQLEndTran(SQL_HANDLE_DBC, holder.Handle(), SQL_ROLLBACK);
  });
  EXPECT_EQ(status, RUN_STATUS::Canceled.GetCD()) << m_pane.Dump();
  EXPECT_NE(items, "0");
  EXPECT_EQ(others, "0");
  // Nothing is left to record.
  EXPECT_EQ(COstrelScheduler::Get()->RecordOpenRunsCanceled(), 0);
}

TEST_P(SchedRunTest, TwoFoldersRunAtOnceAndEachRunIsRecordedOnItsOwn) {
  const std::string a = Name("sr_both_a"), b = Name("sr_both_b");
  Tables(a);
  Tables(b);
  if (HasFatalFailure()) return;
  std::vector<NODE*> pairs;
  NODE* compared = Folder({a});
  NODE* synced = Folder({b}, &pairs);
  Allow(pairs[0], "111");
  const int32_t first = Store("Both compare"), second = Store("Both sync");
  Arm(first, compared, SYNCID::CMPTREE_DATA);
  Arm(second, synced, SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 1);
  COstrelScheduler* s = COstrelScheduler::Get();
  s->RunTask(first);
  s->RunTask(second);
  ASSERT_TRUE(WaitUntil([&] { return m_host.m_nClosed >= 2 && !s->IsActive(first) && !s->IsActive(second); }))
      << m_pane.Dump();
  ExpectNoLock();
  for (int32_t id : {first, second}) {
    SCOPED_TRACE(id);
    const std::string runs = "from ostrel_run where sched_oid = " + std::to_string(id);
    ASSERT_EQ(Scalar("select count(*) " + runs), "1");
    const int32_t runOid = std::stoi(Scalar("select run_oid " + runs));
    EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump() << HubText();
    EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
  }
  EXPECT_EQ(Rows(1, a), "1:a 2:x 4:d");
  EXPECT_EQ(Rows(1, b), "1:a 2:b 3:c");
}

INSTANTIATE_TEST_SUITE_P(Repositories, SchedRunTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

// Runs whose repository is held by a PostgreSQL lock of the test's.
class SchedRunHeldRepositoryTest : public cobtest::SchedRunFixture {};

// A stop that comes once every item has completed (the task is writing its
// run's statistics, held there) stopped nothing: the run is complete.
TEST_P(SchedRunHeldRepositoryTest, AStopAfterEveryItemCompletedLeavesTheRunComplete) {
  const std::string table = Name("sr_late_t");
  Tables(table);
  if (HasFatalFailure()) return;
  NODE* folder = Folder({table});
  const int32_t id = Arm("Folder stopped late", folder, SYNCID::CMPTREE_DATA);
  tlytest::OdbcConn holder;
  ASSERT_TRUE(Hold(holder, m_rep->ConnString(), "ostrel_node_run"));
  const int32_t runOid = RunNow(id, [&] {
    EXPECT_TRUE(WaitUntil([&] {
      return Scalar("select count(*) from pg_locks where not granted and relation = 'ostrel_node_run'::regclass") != "0";
    }));
    COstrelScheduler::Get()->StopTask(id);
    SQLEndTran(SQL_HANDLE_DBC, holder.Handle(), SQL_ROLLBACK);
  });
  EXPECT_EQ(RunText("run_status_cd", runOid), RUN_STATUS::Completed.GetCD()) << m_pane.Dump();
  EXPECT_EQ(RunText("item_complete", runOid, "ostrel_node_run"), "1") << m_pane.Dump();
  EXPECT_EQ(PaneLines("canceled on"), 0) << m_pane.Dump();
}

INSTANTIATE_TEST_SUITE_P(Repositories, SchedRunHeldRepositoryTest, ::testing::Values(ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

}  // namespace
