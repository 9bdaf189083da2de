// Writing a side's queued deletes, inserts and updates to its table: real
// comparisons that are synchronised and then compare equal, statements per
// NULL pattern with hostile names, commit points, error limits, and rows
// whose comparison key is duplicated.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "testsupport/logcapture.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/odbcconn.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;

namespace {

using namespace std::chrono_literals;

class SyncExecTest : public DataCmpTest {
 protected:
  // Queues every result that is not the same towards the side.
  void QueueAll(int side) {
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const tagCmpResult* r = m_cmp->GetCmpResult(i);
      if (r->IsMatch() && r->m_nDifCount == 0) continue;
      // Inserts are off by default in a comparison's properties: queued by hand.
      if (r->IsMissing(side))
        Side(side).AddPendingInsert(i);
      else
        EXPECT_EQ(m_cmp->SyncItem(i, side), 0) << i;
    }
  }
  std::string Marks(int side) {
    std::string out;
    for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
      const char c = m_cmp->GetCmpResult(i)->m_cSync[side];
      out += c ? c : '.';
    }
    return out;
  }
  static SYNC_EXEC_OPTIONS Pending(uint64_t interval = 0, uint64_t limit = ~uint64_t{0}) {
    SYNC_EXEC_OPTIONS o;
    o.m_nCommitInterval = interval;
    o.m_nErrorLimit = limit;
    o.m_bDirect = false;
    return o;
  }
  void ExpectEqualAfterRecompare() {
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
    EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
    EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  }
};

// ---- one key, known new, changed and deleted rows, across products -----------------------------------

class SyncAcrossTest : public SyncExecTest,
                       public ::testing::WithParamInterface<std::tuple<tlytest::ServerKind, tlytest::ServerKind>> {};

TEST_P(SyncAcrossTest, SynchronisedTargetComparesEqual) {
  tlytest::TestServer left(std::get<0>(GetParam())), right(std::get<1>(GetParam()));
  TLY_REQUIRE_SERVER(left);
  TLY_REQUIRE_SERVER(right);
  ASSERT_TRUE(Open(left, right));
  // The owner (a tree) hears the last new rows and the last difference go.
  cmptest::NoticeOwner owner;
  UseCmp(std::make_unique<DataCmp>(&owner));
  const bool oneDb = left.Kind() == right.Kind();
  // Named per run: the cases run at once in other processes on the same servers.
  const std::string lt = tlytest::UniqueName(oneDb ? "sx_l" : "sx_t");
  const std::string rt = oneDb ? tlytest::UniqueName("sx_r") : lt;
  for (auto [s, t] : {std::pair{0, lt}, std::pair{1, rt}}) {
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (id integer, code varchar(20), amount numeric(10,2))"));
  }
  // 1 same (scale differs), 2 and 3 differ (case, NULL), 4 and 6 only left
  // (non-ASCII, trailing blank), 5 only right.
  ASSERT_TRUE(m_db[0].Exec("insert into " + lt +
                           " values (1, 'a', 1.5), (2, 'b', 2), (3, NULL, 3), (4, 'gr\xC3\xBC\xC3\x9F', 4), (6, 'x ', 6)"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + rt + " values (1, 'a', 1.50), (2, 'B', 2), (3, 'c', 3), (5, 'e', 5)"));
  ASSERT_TRUE(Describe(0, "select id, code, amount from " + lt, lt, {{"id", 1}}));
  ASSERT_TRUE(Describe(1, "select id, code, amount from " + rt, rt, {{"id", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 2);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 2);
  QueueAll(1);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Del), 1u);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 2u);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Upd), 2u);
    EXPECT_EQ(exec.GetErrorCount(), 0u);
    // Deletes, inserts, updates in that order: each statement is built for
    // the first row of its type.
    std::string order;
    for (const std::string& sql : exec.GetBuiltSQL()) {
      std::string word = sql.substr(0, sql.find(' '));
      std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
      order += (order.empty() ? "" : " ") + word;
    }
    EXPECT_EQ(order, "delete insert update");
  }
  std::string marks = Marks(1);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 'R'), 5) << marks;
  // The rows shown read as written to the target only, and the one column
  // written counts its two updates with none left queued.
  int verified[2] = {0, 0};
  for (uint64_t i = 0; i < m_cmp->GetItemCount(); ++i)
    for (int s : {0, 1}) verified[s] += m_cmp->IsPendingVerify(s, i);
  EXPECT_EQ(verified[0], 0);
  EXPECT_EQ(verified[1], 5);
  std::vector<uint32_t> written;
  ASSERT_EQ(m_cmp->GetUpdatedColumns(1, written), 1u);
  EXPECT_EQ(written[0], uint32_t(m_cmp->GetResultSetCol(1, "code")));
  EXPECT_EQ(m_cmp->GetColUpdCount(0, 1, written[0]), 2u);
  EXPECT_EQ(m_cmp->GetPendingUpdColumns(1, written), 0u);
  std::vector<std::string> removed;
  for (const std::string& n : owner.Notes())
    if (n.rfind("Remove", 0) == 0) removed.push_back(n);
  EXPECT_EQ(removed, (std::vector<std::string>{"RemoveLastNew1", "RemoveLastNew0", "RemoveLastDifference"}));
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 0);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 0);
  for (size_t type : {CDOstrelCmpDyn::Del, CDOstrelCmpDyn::Ins, CDOstrelCmpDyn::Upd})
    EXPECT_EQ(Side(1).GetPendingUpdatesCount(type), 0u) << type;
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + rt), "5");
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select code from " + rt + " where id = 4"), "gr\xC3\xBC\xC3\x9F");
  ExpectEqualAfterRecompare();
  m_cmp.reset();
  m_db[0].Exec("drop table if exists " + lt);
  m_db[1].Exec("drop table if exists " + rt);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, SyncAcrossTest,
    ::testing::Values(std::tuple{tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB},
                      std::tuple{tlytest::ServerKind::MariaDB, tlytest::ServerKind::PostgreSQL},
                      std::tuple{tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL},
                      std::tuple{tlytest::ServerKind::SQLite, tlytest::ServerKind::SQLite}));

// ---- a stop while the target is written --------------------------------------------------------------

// A stop while the target writes ends the synchronize at its next commit
// point: under autocommit after the row being written, in a transaction
// after the commit of its interval, and with one commit at the end nothing
// stays written. The rows counted as applied are the rows the target holds.
// The 25th insert waits on a lock the test holds, so that the stop comes
// while it is written.
TEST_F(SyncExecTest, AStopEndsTheSynchronizeAtItsNextCommitPoint) {
  tlytest::TestServer lite(tlytest::ServerKind::SQLite), pg(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(pg);
  ASSERT_TRUE(Open(lite, pg));
  const std::string t = tlytest::UniqueName("sx_stop");
  const std::string key = std::to_string(std::hash<std::string>{}(t) & 0x3FFFFFFF);
  std::string rows;
  for (int k = 1; k <= 40; ++k) rows += (rows.empty() ? "(" : ", (") + std::to_string(k) + ", " + std::to_string(k * 10) + ")";
  ASSERT_TRUE(m_db[0].Exec("create table " + t + " (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + t + " values " + rows));
  ASSERT_TRUE(m_db[1].Exec("create table " + t + " (k integer, v integer)"));
  ASSERT_TRUE(m_db[1].Exec("create function " + t +
                           "_hold() returns trigger language plpgsql as $$ begin if new.k = 25 then perform "
                           "pg_advisory_xact_lock_shared(" + key + "); end if; return new; end $$"));
  ASSERT_TRUE(m_db[1].Exec("create trigger " + t + "_hold before insert on " + t + " for each row execute function " +
                           t + "_hold()"));
  ASSERT_TRUE(Describe(0, "select k, v from " + t, t, {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v from " + t, t, {{"k", 1}}));
  const struct {
    bool autoCommit;
    uint64_t interval;
    int64_t kept;
  } cases[] = {{true, 0, 25}, {true, 10, 25}, {false, 10, 30}, {false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.autoCommit ? "autocommit" : "transaction") + ", interval " + std::to_string(c.interval));
    ASSERT_TRUE(m_db[1].Exec("delete from " + t));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    ASSERT_EQ(m_cmp->GetRowNewCount(0), 40);
    QueueAll(1);
    tlytest::OdbcConn holder;
    ASSERT_TRUE(holder.Connect(pg.ConnString())) << holder.LastError();
    ASSERT_TRUE(holder.Exec("select pg_advisory_lock(" + key + ")")) << holder.LastError();
    CQVTr* tr = m_fcd.AcquireConnection(1, DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    ASSERT_LE(tr->SetAutoCommit(c.autoCommit), 1);
    struct Run {
      COstrelSyncExec exec;
      int32_t rc = 0;
      static uint32_t Proc(void* p) {
        auto* self = static_cast<Run*>(p);
        self->rc = self->exec.Run();
        return 0;
      }
    } run{COstrelSyncExec(*m_cmp, 1, tr, Pending(c.interval))};
    COstrelThread worker(&Run::Proc, &run, nullptr, CQVThread::NoPrompt);
    ASSERT_TRUE(CreateThreadSuspend(&worker));
    ResumeThread(&worker);
    bool waiting = false;
    for (int i = 0; i < 600 && !waiting; ++i) {
      // This test's lock only: other tests on the server take advisory locks too.
      waiting = tlytest::Scalar(m_db[1], "select count(*) from pg_locks where locktype = 'advisory' and not granted"
                                         " and classid = 0 and objid = " + key + " and objsubid = 1") != "0";
      if (!waiting) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(waiting);
    worker.SignalStop();
    EXPECT_TRUE(holder.Exec("select pg_advisory_unlock(" + key + ")")) << holder.LastError();
    worker.Join();
    EXPECT_EQ(run.rc, COstrelSyncExec::Stopped);
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + t), std::to_string(c.kept));
    EXPECT_EQ(run.exec.GetAppliedCount(COstrelSyncExec::Ins), static_cast<uint64_t>(c.kept));
    EXPECT_EQ(Side(1).GetPendingUpdatesCount(CDOstrelCmpDyn::Ins), static_cast<uint64_t>(40 - c.kept));
    m_fcd.ReleaseConnection(1, tr, DSPOOL::Whole);
  }
  m_cmp.reset();
  m_db[1].Exec("drop table if exists " + t);
  m_db[1].Exec("drop function if exists " + t + "_hold()");
}

// ---- on SQLite ---------------------------------------------------------------------------------------

class SyncSqliteTest : public SyncExecTest {
 protected:
  void SetUp() override {
    SyncExecTest::SetUp();
    if (HasFatalFailure()) return;
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(Open(*m_server, *m_server));
  }
  std::unique_ptr<tlytest::TestServer> m_server;
};

TEST_F(SyncSqliteTest, OneStatementPerNullPatternAndHostileNamesStayNames) {
  // A key column whose name holds a quote and a statement separator, and a
  // key value NULL in some rows.
  const std::string cols = "a integer, \"b\"\"; drop table l; --\" integer, v varchar(10)";
  MakeCompared(cols, cols, "(1, NULL, 'x'), (2, 2, 'y'), (3, NULL, 'z'), (4, 4, 'w')",
             "(1, NULL, 'X'), (2, 2, 'Y'), (3, NULL, 'Z'), (4, 4, 'W')",
             {{"a", 1}, {"b\"; drop table l; --", 2}});
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 4);
  QueueAll(1);
  COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
  ASSERT_EQ(exec.Run(), 0);
  EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Upd), 4u);
  ASSERT_EQ(exec.GetBuiltSQL().size(), 2u);  // one per NULL pattern
  const std::string b = "\"b\"\"; drop table l; --\"";
  EXPECT_NE(exec.GetBuiltSQL()[0].find("where \"a\" = ? and " + b + " is null"), std::string::npos)
      << exec.GetBuiltSQL()[0];
  EXPECT_NE(exec.GetBuiltSQL()[1].find("where \"a\" = ? and " + b + " = ?"), std::string::npos)
      << exec.GetBuiltSQL()[1];
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(v, '') from (select v from r order by a)"), "xyzw");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from l"), "4");
}


// A constraint failure inside a transaction: the rows since the last commit
// point are rolled back and written again, the failed row is marked 'E' and
// kept in the error queue.
TEST_F(SyncSqliteTest, FailedRowRollsBackToTheCommitPointAndTheRestIsWrittenOnce) {
  MakeCompared("k integer, v integer", "k integer, v integer check (v < 1000)",
             "(1, 10), (2, 20), (3, 30), (4, 40), (5, 5000), (6, 60)", "", {{"k", 1}});
  QueueAll(1);
  // In a transaction and under autocommit (where nothing is rolled back)
  // the outcome is the same.
  for (bool autoCommit : {false, true}) {
    SCOPED_TRACE(autoCommit ? "autocommit" : "transaction");
    if (autoCommit) {
      ASSERT_TRUE(m_db[0].Exec("delete from r"));
      for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
        m_cmp->RollbackInsert(i, 1, nullptr, true);
        Side(1).AddPendingInsert(i);
      }
    }
    CQVTr* tr = m_fcd.AcquireConnection(1, DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    ASSERT_LE(tr->SetAutoCommit(autoCommit), 1);
    {
      COstrelSyncExec exec(*m_cmp, 1, tr, Pending(3));
      ASSERT_EQ(exec.Run(), 0);
      EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 5u);
      EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Ins), 1u);
      ASSERT_EQ(exec.GetErrorQueue(COstrelSyncExec::Ins).size(), 1u);
      EXPECT_EQ(Text(0, m_cmp->GetCmpResult(exec.GetErrorQueue(COstrelSyncExec::Ins)[0])->m_nRowID[0], "k"), "5");
    }
    m_fcd.ReleaseConnection(1, tr, DSPOOL::Whole);
    EXPECT_EQ(Marks(1), "RRRRER");
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) || '/' || count(distinct k) || '/' || sum(k) from r"),
              "5/5/16");
    EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);  // the row that failed
  }
}

// Rows rolled back go back to the front of their queue in their old order:
// they are written again before the rows that followed them, and count
// towards the next commit point once more. The target's row id shows the
// order the rows reached it in.
TEST_F(SyncSqliteTest, RolledBackRowsAreWrittenAgainBeforeTheRest) {
  ASSERT_TRUE(m_db[0].Exec("create table l (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table r (n integer primary key, k integer, v integer check (v < 1000))"));
  ASSERT_TRUE(m_db[0].Exec("insert into l values (1, 1), (2, 2), (3, 3), (4, 4), (5, 5000), (6, 6), (7, 7)"));
  ASSERT_TRUE(Describe(0, "select k, v from l", "l", {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v from r", "r", {{"k", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  QueueAll(1);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending(3));
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 6u);
    EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Ins), 1u);
  }
  // Rows 1-3 were committed, row 4 rolled back when row 5 failed.
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k, ' ') from (select k from r order by n)"),
            "1 2 3 4 6 7");
  EXPECT_EQ(Marks(1), "RRRRERR");
}

// Long values count towards a commit of their own: past 10 MiB sent since
// the last commit point the rows are committed whatever the interval, so a
// later failure puts back only the rows written after it.
TEST_F(SyncSqliteTest, LongDataPast10MiBIsCommitted) {
  // Four MiB of text per row; the fifth row breaks the target's check.
  MakeCompared("k integer, t text", "k integer check (k < 5), t text", "", "", {{"k", 1}});
  if (HasFatalFailure()) return;
  for (int k = 1; k <= 5; ++k)
    ASSERT_TRUE(m_db[0].Exec("insert into l values (" + std::to_string(k) + ", hex(zeroblob(2097152)))"));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 5);
  QueueAll(1);
  tlytest::HubCapture hub;
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 4u);
    EXPECT_EQ(exec.GetErrorCount(), 1u);
  }
  // Once, after the third row (12 MiB); the fourth alone stays below.
  const std::string dump = hub.Dump();
  const std::string line = "Commit r inserts due to batch data size 12 MB";
  EXPECT_NE(dump.find(line), std::string::npos) << dump.substr(0, 2000);
  EXPECT_EQ(dump.find(line), dump.rfind(line));
  EXPECT_EQ(Marks(1), "RRRRE");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) || '/' || sum(length(t)) from r"), "4/16777216");
}

// Past the error limit the run ends with 4352 and later types are skipped;
// a run that starts over the limit writes nothing.
TEST_F(SyncSqliteTest, ErrorLimitEndsTheSaveAndSkipsLaterTypes) {
  MakeCompared("k integer, v integer", "k integer, v integer check (v < 1000)", "(1, 5000), (2, 6000), (3, 30), (4, 1)",
             "(4, 2)", {{"k", 1}});
  QueueAll(1);
  COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending(0, 0));
  EXPECT_EQ(exec.Run(), COstrelSyncExec::ErrorLimitExceeded);
  EXPECT_EQ(exec.GetErrorCount(), 1u);
  EXPECT_EQ(Side(1).GetPendingInsertCount(), 2u);  // the rows after the failed one
  EXPECT_EQ(Side(1).GetPendingUpdateCount(), 1u);  // never reached
  EXPECT_EQ(exec.ExecuteInserts(), COstrelSyncExec::ErrorLimitExceeded);
  EXPECT_EQ(Side(1).GetPendingInsertCount(), 2u);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v) from r"), "4:2");
}

// The owner of a comparison hears of the first written row of each type and
// of the first and cleared errors.
class UpdateNoticeOwner : public cmptest::NoticeOwner {
 public:
  void OnFirstUpdate(COstrelBase*, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) override {
    Note(std::string("FirstUpdate") + std::to_string(side) + type.GetLabel());
  }
  void OnRemoveLastUpdate(COstrelBase*, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) override {
    Note(std::string("RemoveLastUpdate") + std::to_string(side) + type.GetLabel());
  }
  void OnFirstUpdateError(COstrelBase*, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) override {
    Note(std::string("FirstUpdateError") + std::to_string(side) + type.GetLabel());
  }
  void OnClearUpdateError(COstrelBase*, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) override {
    Note(std::string("ClearUpdateError") + std::to_string(side) + type.GetLabel());
  }
  // Only these notices, not those of the comparing.
  std::vector<std::string> UpdateNotes() {
    std::vector<std::string> out;
    for (const std::string& n : Notes())
      if (n.find("Update") != std::string::npos) out.push_back(n);
    return out;
  }
};

// The last written row of a type taken back by a rollback is told to the
// owner too: a failure inside the first commit interval leaves nothing
// written until the rows after it are.
TEST_F(SyncSqliteTest, TheOwnerHearsTheLastWrittenRowOfATypeTakenBack) {
  UpdateNoticeOwner owner;
  UseCmp(std::make_unique<DataCmp>(&owner));
  MakeCompared("k integer, v integer", "k integer, v integer check (v < 1000)", "(1, 10), (2, 5000), (3, 30)", "",
               {{"k", 1}});
  QueueAll(1);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending(3));
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 2u);
  }
  const std::string ins = SYNCITEM_UPDTYPE::Ins.GetLabel();
  EXPECT_EQ(owner.UpdateNotes(), (std::vector<std::string>{"FirstUpdate1" + ins, "RemoveLastUpdate1" + ins,
                                                           "FirstUpdateError1" + ins, "FirstUpdate1" + ins}));
  EXPECT_EQ(Side(1).GetInsertedRowCount(), 2u);
  EXPECT_EQ(Marks(1), "RER");
}

// A failed update leaves nothing queued on its result: the row still
// differs and no longer counts as made the same.
TEST_F(SyncSqliteTest, AFailedUpdateNoLongerCountsItsRowAsMadeTheSame) {
  MakeCompared("k integer, v integer", "k integer, v integer check (v < 1000)", "(1, 5000), (2, 20)", "(1, 1), (2, 2)",
               {{"k", 1}});
  QueueAll(1);
  ASSERT_EQ(m_cmp->GetRowEffectivelySameCount(), 2);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Upd), 1u);
  }
  ASSERT_EQ(Marks(1), "ER");
  const tagCmpResult* failed = m_cmp->GetCmpResult(0);
  EXPECT_EQ(failed->m_nPendingUpdCount, 0);
  EXPECT_EQ(failed->m_nDifCount, 1);
  EXPECT_EQ(m_cmp->GetRowEffectivelySameCount(), 0);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
}

// The target side's store counts what a save wrote and what failed, keeps
// the failed results, and the next save starts by clearing them: their
// error marks go and the owner hears of it.
TEST_F(SyncSqliteTest, TheSideCountsWrittenAndFailedRowsUntilTheNextSave) {
  UpdateNoticeOwner owner;
  UseCmp(std::make_unique<DataCmp>(&owner));
  MakeCompared("k integer, v integer", "k integer, v integer check (v < 1000)", "(1, 5000), (2, 6000), (3, 30), (4, 1)",
               "(4, 2)", {{"k", 1}});
  QueueAll(1);
  tlytest::HubCapture hub;
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
    // The store holds the statements of the run, one per key.
    EXPECT_EQ(Side(1).GetUpdatesStmtCount(CDOstrelCmpDyn::Ins), 1u);
    EXPECT_EQ(Side(1).GetUpdatesStmtCount(CDOstrelCmpDyn::Upd), 1u);
  }
  // They went with the run's connection.
  for (size_t t : {CDOstrelCmpDyn::Del, CDOstrelCmpDyn::Ins, CDOstrelCmpDyn::Upd})
    EXPECT_EQ(Side(1).GetUpdatesStmtCount(t), 0u) << t;
  EXPECT_EQ(Marks(1), "EERR");
  EXPECT_EQ(Side(1).GetInsertedRowCount(), 1u);
  EXPECT_EQ(Side(1).GetUpdatedRowCount(), 1u);
  EXPECT_EQ(Side(1).GetDeletedRowCount(), 0u);
  // The written column counts one applied update and has none left queued.
  std::vector<uint32_t> cols;
  ASSERT_EQ(Side(1).GetUpdatedColumns(cols), 1u);
  EXPECT_EQ(Side(1).GetColUpdCount(0, cols[0]), 1u);
  EXPECT_EQ(Side(1).GetColUpdCount(1, cols[0]), 0u);
  EXPECT_EQ(Side(1).GetPendingUpdColumns(cols), 0u);
  EXPECT_EQ(m_cmp->GetUpdatesErrorCount(1, SYNCITEM_UPDTYPE::Ins.GetID()), 2u);
  EXPECT_EQ(m_cmp->GetUpdatesErrorCount(1), 2u);
  EXPECT_EQ(m_cmp->GetUpdatesErrorCount(0), 0u);
  EXPECT_EQ(m_cmp->GetUpdatesCount(1, false, SYNCITEM_UPDTYPE::Ins.GetID()), 1u);
  std::vector<uint64_t> failed;
  EXPECT_EQ(Side(1).GetUpdateErrors(CDOstrelCmpDyn::Ins, failed), 2u);
  EXPECT_EQ(failed, (std::vector<uint64_t>{0, 1}));
  EXPECT_EQ(owner.UpdateNotes(), (std::vector<std::string>{"FirstUpdateError1Insert", "FirstUpdate1Insert",
                                                      "FirstUpdate1Update"}));

  // The two failed inserts queued again: the new save clears the old
  // errors first, then counts its own.
  Side(1).AddPendingInsert(0);
  Side(1).AddPendingInsert(1);
  EXPECT_EQ(m_cmp->GetUpdatesCount(1, true, SYNCITEM_UPDTYPE::Ins.GetID()), 2u);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
  }
  EXPECT_EQ(Side(1).GetUpdatesErrorCount(CDOstrelCmpDyn::Ins), 2u);
  const std::vector<std::string> notes = owner.UpdateNotes();
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[3], "ClearUpdateError1Insert");
  EXPECT_EQ(notes[4], "FirstUpdateError1Insert");

  // A limit of 0: the first failure ends the save with the limit's warning.
  Side(1).AddPendingInsert(0);
  Side(1).AddPendingInsert(1);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending(0, 0));
    EXPECT_EQ(exec.Run(), COstrelSyncExec::ErrorLimitExceeded);
  }
  EXPECT_EQ(Side(1).GetUpdatesErrorCount(), 1u);
  EXPECT_TRUE(hub.Has(CDOstrelCmpDynBase::MSG_ERROR_LIMIT_EXCEEDED)) << hub.Dump();
  m_cmp.reset();  // before its owner goes
}

// Rows whose comparison key is not unique on the target are neither updated
// nor deleted through that key.
TEST_F(SyncSqliteTest, DuplicateKeyRowsGoToTheErrorQueue) {
  MakeCompared("k integer, v varchar(5)", "k integer, v varchar(5)", "(1, 'a'), (3, 'c')",
             "(1, 'x'), (1, 'y'), (2, 'p'), (2, 'q'), (3, 'd')", {{"k", 1}});
  ASSERT_GT(Side(1).GetDuplicateKeyRowCount(), 0u);
  for (uint64_t i = 0; i < m_cmp->GetItemCountBase(); ++i) {
    const tagCmpResult* r = m_cmp->GetCmpResult(i);
    if (r->IsMissing(0))
      Side(1).AddPendingDelete(i);
    else if (r->m_nDifCount)
      Side(1).AddPendingUpdate(i);
  }
  tlytest::HubCapture hub;
  COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
  ASSERT_EQ(exec.Run(), 0);
  EXPECT_NE(hub.Dump().find("the row's comparison key is not unique in r"), std::string::npos) << hub.Dump();
  EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Upd), 1u);  // 3 only
  EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Del), 0u);
  // 1y, 2p and 2q have no partner (deletes); 1x is paired with 1a (update).
  EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Del), 3u);
  EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Upd), 1u);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || v, ' ') from (select * from r order by k, v)"),
            "1x 1y 2p 2q 3c");
}

// Where texts for hostile names: each name is one quoted identifier and one
// parameter, whatever it holds.
TEST_F(SyncSqliteTest, WhereTextQuotesEveryName) {
  CQVTr* tr = m_fcd.AcquireConnection(0, DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  ASSERT_STREQ(tr->GetIdentifierQuoteChar(), "\"");
  struct Case {
    std::vector<const char*> names;
    std::vector<bool> nulls;
    std::string where;
  } cases[] = {
      {{"a", "b"}, {false, true}, "where \"a\" = :\"a\" and \"b\" is null"},
      {{"a\"b"}, {false}, "where \"a\"\"b\" = :\"a\"\"b\""},
      {{"x; drop table l --"}, {false}, "where \"x; drop table l --\" = :\"x; drop table l --\""},
      {{"'q'"}, {true}, "where \"'q'\" is null"},
      {{"\"looks quoted\""}, {false}, "where \"\"\"looks quoted\"\"\" = :\"\"\"looks quoted\"\"\""},
      {{"\xC3\xBC", "\xFF\xFE"}, {true, false}, "where \"\xC3\xBC\" is null and \"\xFF\xFE\" = :\"\xFF\xFE\""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(COstrelSyncExec::BuildWhereText(*tr, c.names, c.nulls, out)) << c.where;
    EXPECT_EQ(out, c.where);
  }
  m_fcd.ReleaseConnection(0, tr, DSPOOL::Whole);
}

// Names the where clause cannot hold are refused with a message and no
// text: a nameless column whatever the quote, and without a quote (a
// connection that has none) every name the product would not read bare.
TEST_F(SyncSqliteTest, WhereTextRefusesNamesItCannotWrite) {
  CQVTr* quoted = m_fcd.AcquireConnection(0, DSPOOL::Whole);
  ASSERT_NE(quoted, nullptr);
  CQVTr bare;  // never connected: no identifier quote
  ASSERT_STREQ(bare.GetIdentifierQuoteChar(), "");
  struct Case {
    const CQVTr* tr;
    std::vector<const char*> names;
    const char* where;  // null: refused
  } cases[] = {
      {&bare, {"A", "B_1"}, "where A = :A and B_1 is null"},
      {&bare, {"a"}, nullptr},  // read bare it would name A
      {&bare, {"A", "A B"}, nullptr},
      {&bare, {"x; drop table l --"}, nullptr},
      {&bare, {"a\"b"}, nullptr},
      {&bare, {"a'b"}, nullptr},
      {&bare, {"\xC3\xBC"}, nullptr},
      {&bare, {"1a"}, nullptr},
      {&bare, {""}, nullptr},
      {&bare, {nullptr}, nullptr},
      {quoted, {"a", ""}, nullptr},
      {quoted, {nullptr}, nullptr},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const char* n : c.names) label += std::string("[") + (n ? n : "<null>") + "]";
    SCOPED_TRACE(label + (c.tr == &bare ? " without quote" : " quoted"));
    tlytest::HubCapture hub;
    std::string out = "stale";
    const std::vector<bool> nulls(c.names.size() > 1 ? std::vector<bool>{false, true} : std::vector<bool>{false});
    const bool ok = COstrelSyncExec::BuildWhereText(*c.tr, c.names, nulls, out);
    EXPECT_EQ(ok, c.where != nullptr);
    EXPECT_EQ(out, c.where ? c.where : "");
    // The refusal is a message of its own: its text says why.
    if (!c.where) {
      EXPECT_NE(hub.Dump().find("cannot be written"), std::string::npos) << hub.Dump();
    }
  }
  m_fcd.ReleaseConnection(0, quoted, DSPOOL::Whole);
}

// The where-clause key: the comparison key, the target's primary key, its
// result-set key, or the comparison key when no primary key is available.
// Under the target's own key the where values are the target row's: the key
// column b is itself updated from 11 to 10 through "b" = 11.
TEST_F(SyncSqliteTest, WhereClauseKeyAddressesTheTargetRows) {
  struct Case {
    const char* name;
    const UPD_WCL_KEY* key;
    std::vector<const char*> pk;  // in sequence; "zz" is a column the select does not return
    std::vector<const char*> rsKey;
    int32_t rc;
    const char* where;    // the where-clause column, or the refusal
  } cases[] = {
      {"comparison key", &UPD_WCL_KEY::CMPKEY, {}, {}, 0, "a"},
      {"no primary key to use", &UPD_WCL_KEY::PKIFAVAIL, {}, {}, 0, "a"},
      {"primary key when available", &UPD_WCL_KEY::PKIFAVAIL, {"b"}, {}, 0, "b"},
      {"result-set key of a select", &UPD_WCL_KEY::PK, {}, {"b"}, 0, "b"},
      {"primary key partly unselected", &UPD_WCL_KEY::PKIFAVAIL, {"b", "zz"}, {}, 0, "a"},
      {"primary key required, partly unselected", &UPD_WCL_KEY::PK, {"b", "zz"}, {}, -1,
       "primary key is not part of the resultset"},
      {"primary key required, none", &UPD_WCL_KEY::PK, {}, {}, -1, "because primary key is not defined"},
      {"no key", &UPD_WCL_KEY::NONE, {}, {}, -1, "where clause key type is not valid"},
  };
  const std::string cols = "a integer, b integer, v varchar(5)";
  const std::string before = "1:11:q 2:20:y 3:30:z";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseCmp(std::make_unique<DataCmp>());
    ASSERT_TRUE(m_db[0].Exec("drop table if exists l"));
    ASSERT_TRUE(m_db[0].Exec("drop table if exists r"));
    MakeCompared(cols, cols, "(1, 10, 'x'), (2, 20, 'y')", "(1, 11, 'q'), (2, 20, 'y'), (3, 30, 'z')", {{"a", 1}},
                 [&] {
                   int16_t n = 0;
                   for (const char* name : c.pk) {
                     SettingsRow& r = std::string(name) == "zz" ? AddUnselectedRow(1, name) : Row(1, name);
                     SetFlag(r.pk_seq, r.pk_seq_ind, ++n);
                   }
                   n = 0;
                   for (const char* name : c.rsKey) SetFlag(Row(1, name).rs_key_seq, Row(1, name).rs_key_seq_ind, ++n);
                 });
    if (HasFatalFailure()) return;
    EXPECT_EQ(m_cmp->HasPrimaryKey(1), !c.pk.empty());
    EXPECT_FALSE(m_cmp->HasPrimaryKey(0));
    QueueAll(1);
    SYNC_EXEC_OPTIONS o = Pending();
    o.m_pWclKey = c.key;
    tlytest::HubCapture hub;
    {
      COstrelSyncExec exec(*m_cmp, 1, nullptr, o);
      EXPECT_EQ(exec.Run(), c.rc);
      for (const std::string& sql : exec.GetBuiltSQL())
        EXPECT_NE(sql.find(std::string("where \"") + c.where + "\" = ?"), std::string::npos) << sql;
      EXPECT_EQ(exec.GetBuiltSQL().size(), c.rc == 0 ? 2u : 0u);
    }
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(a || ':' || b || ':' || v, ' ') from "
                                       "(select * from r order by a)"),
              c.rc == 0 ? "1:10:x 2:20:y" : before);
    if (c.rc != 0) {
      EXPECT_TRUE(hub.Has(c.where)) << ::testing::PrintToString(hub.Texts());
      continue;
    }
    // The target store's where clauses: a delete reads the target row; an
    // update under the comparison key the source row, declared as the
    // target's column; under the target's own key the target row.
    std::vector<uint32_t> where;
    std::vector<NAMEDPARMATTR> parms;
    const UPD_WCL_KEY* used = nullptr;
    CDOstrelCmpDyn& target = Side(1);
    const int64_t col = target.GetDataObjectCol(c.where, false);
    ASSERT_EQ(target.GetDelWhereClause(*c.key, where, parms), 1u);
    EXPECT_EQ(where, std::vector<uint32_t>{static_cast<uint32_t>(col)});
    EXPECT_EQ(parms[0].m_pValue, target.GetResultSetNPA(col)->m_pValue);
    ASSERT_EQ(target.GetUpdWhereClause(*c.key, where, parms, used), 1u);
    EXPECT_STREQ(parms[0].m_szName, c.where);
    const bool own = used->Is(UPD_WCL_KEY::PK);
    EXPECT_EQ(own, std::string(c.where) == "b");
    const CDOstrelCmpDyn& from = own ? target : Side(0);
    EXPECT_EQ(parms[0].m_pValue, from.GetResultSetNPA(own ? col : target.GetColX(col))->m_pValue);
    EXPECT_EQ(parms[0].m_nSQLType, target.GetResultSetNPA(col)->m_nSQLType);
  }
  // No key choice addresses no row.
  std::vector<uint32_t> where;
  std::vector<NAMEDPARMATTR> parms;
  EXPECT_EQ(Side(1).GetDelWhereClause(UPD_WCL_KEY::NONE, where, parms), 0u);
  EXPECT_TRUE(where.empty());
}

// An update that finds no row is a warning and no error; a delete that
// finds none is an error. Drivers say "no data" or count 0 rows: the same.
class SyncRowsGoneTest : public SyncExecTest, public ::testing::WithParamInterface<tlytest::ServerKind> {};

TEST_P(SyncRowsGoneTest, RowsGoneBeforeTheirStatement) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  // MariaDB counts the rows found, as the other products do.
  const std::string suffix = GetParam() == tlytest::ServerKind::MariaDB ? ";OPTION=2" : "";
  ASSERT_TRUE(OpenSide(0, server, suffix));
  ASSERT_TRUE(OpenSide(1, server, suffix));
  const std::string l = tlytest::UniqueName("rg_l"), r = tlytest::UniqueName("rg_r");
  for (const std::string& t : {l, r}) {
    ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[0].Exec("create table " + t + " (k integer, v varchar(5))"));
  }
  ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values (1, 'a'), (2, 'b')"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + r + " values (1, 'x'), (2, 'b'), (3, 'z')"));
  ASSERT_TRUE(Describe(0, "select k, v from " + l, l, {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v from " + r, r, {{"k", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  QueueAll(1);
  ASSERT_TRUE(m_db[0].Exec("delete from " + r + " where k in (1, 3)"));
  tlytest::HubCapture hub;
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending(0, 0));
    // The delete's error is the first: limit 0 is passed by it alone.
    EXPECT_EQ(exec.Run(), COstrelSyncExec::ErrorLimitExceeded);
    EXPECT_EQ(exec.GetErrorCount(COstrelSyncExec::Del), 1u);
    EXPECT_EQ(exec.GetErrorQueue(COstrelSyncExec::Del), std::vector<uint64_t>{2});
  }
  // The messages' texts (not their captions) say what happened.
  EXPECT_TRUE(hub.Dump().find("deleting from " + r) != std::string::npos ||
              hub.Dump().find("No row was affected by delete") != std::string::npos)
      << hub.Dump();
  EXPECT_EQ(Marks(1), "U.E");
  // The update alone: a warning, no error, the row marked failed.
  tlytest::HubCapture hub2;
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending(0, 0));
    EXPECT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetErrorCount(), 0u);
    EXPECT_TRUE(exec.GetErrorQueue(COstrelSyncExec::Upd).empty());
  }
  EXPECT_NE(hub2.Dump().find("No row was affected by update"), std::string::npos) << hub2.Dump();
  EXPECT_EQ(Marks(1), "E.E");
  m_cmp.reset();
  for (const std::string& t : {l, r}) m_db[0].Exec("drop table if exists " + t);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncRowsGoneTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// Commit interval 100 and a check constraint that fails the 150th insert
// of 200. In a transaction rows 101-149 are rolled back and written again:
// the identity values their first writing took are lost, so they carry
// values past a gap. Under autocommit nothing is rolled back and no gap
// opens. Either way row 150 alone is 'E' and in the error queue.
class SyncCommitPointTest : public SyncExecTest,
                            public ::testing::WithParamInterface<std::tuple<tlytest::ServerKind, bool>> {};

TEST_P(SyncCommitPointTest, ConstraintFailureAtThe150thInsertOfInterval100) {
  const tlytest::ServerKind kind = std::get<0>(GetParam());
  const bool autoCommit = std::get<1>(GetParam());
  tlytest::TestServer server(kind);
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server, server));
  // Named per run: the cases run at once in other processes on the same servers.
  const std::string l = tlytest::UniqueName(autoCommit ? "cp_la" : "cp_lt");
  const std::string r = tlytest::UniqueName(autoCommit ? "cp_ra" : "cp_rt");
  // The identity column is not compared and not written: the target gives
  // it. SQLite's own counter is rolled back with the rows, so it shows nothing.
  const char* identity = kind == tlytest::ServerKind::PostgreSQL ? "n serial, "
                         : kind == tlytest::ServerKind::MariaDB  ? "n integer auto_increment primary key, "
                                                                 : "";
  for (const std::string& t : {l, r}) ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
  ASSERT_TRUE(m_db[0].Exec("create table " + l + " (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table " + r + " (" + identity + "k integer, v integer check (v < 1000))"));
  std::string rows;
  for (int k = 1; k <= 200; ++k)
    rows += (k > 1 ? ", (" : "(") + std::to_string(k) + ", " + std::to_string(k == 150 ? 5000 : k) + ")";
  ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values " + rows));
  ASSERT_TRUE(Describe(0, "select k, v from " + l, l, {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v from " + r, r, {{"k", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetRowNewCount(0), 200);
  QueueAll(1);
  CQVTr* tr = m_fcd.AcquireConnection(1, DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  ASSERT_LE(tr->SetAutoCommit(autoCommit), 1);
  {
    COstrelSyncExec exec(*m_cmp, 1, tr, Pending(100));
    EXPECT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 199u);
    EXPECT_EQ(exec.GetErrorCount(), 1u);
    ASSERT_EQ(exec.GetErrorQueue(COstrelSyncExec::Ins).size(), 1u);
    EXPECT_EQ(Text(0, m_cmp->GetCmpResult(exec.GetErrorQueue(COstrelSyncExec::Ins)[0])->m_nRowID[0], "k"), "150");
  }
  ASSERT_LE(tr->SetAutoCommit(false), 1);
  m_fcd.ReleaseConnection(1, tr, DSPOOL::Whole);
  // Results in key order: the 150th is the one that failed.
  EXPECT_EQ(Marks(1), std::string(149, 'R') + "E" + std::string(50, 'R'));
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);
  EXPECT_EQ(Side(1).GetPendingInsertCount(), 0u);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + r), "199");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(distinct k) from " + r), "199");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + r + " where k = 150 or k <> v"), "0");
  if (*identity) {
    // How far the first of rows 101-149 lies past the last of rows 1-100.
    const std::string gap = tlytest::Scalar(m_db[0], "select (select min(n) from " + r +
                                                         " where k between 101 and 149) - (select max(n) from " + r +
                                                         " where k <= 100)");
    // Rows 101-149 were written again before row 151: the rows reached the
    // target in key order.
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + r + " a join " + r + " b on a.k < b.k and a.n > b.n"),
              "0");
    if (autoCommit) {
      EXPECT_EQ(gap, "1");
    } else {
      EXPECT_GT(std::stoi(gap), 49) << gap;
    }
  }
  m_cmp.reset();
  for (const std::string& t : {l, r}) m_db[0].Exec("drop table if exists " + t);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncCommitPointTest,
                         ::testing::Combine(::testing::ValuesIn(tlytest::ServerKinds()), ::testing::Bool()),
                         [](const auto& info) {
                           return tlytest::ServerParamName({std::get<0>(info.param), info.index}) +
                                  (std::get<1>(info.param) ? "_autocommit" : "_transaction");
                         });

// A commit the database refuses (a deferred foreign key checked only then)
// wrote nothing: the rows since the last commit point are queued again,
// unmarked and counted as new, the failure is reported and the run ends
// with -1; once the missing parent exists, a second run writes each of them
// once. With no commit interval the refused commit is the run's last.
class SyncFailedCommitTest : public SyncExecTest, public ::testing::WithParamInterface<tlytest::ServerKind> {};

TEST_P(SyncFailedCommitTest, RefusedCommitPutsTheRowsBack) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  struct Case {
    uint64_t interval;
    const char* keys;  // on the target after the failed run
    const char* marks;
  } cases[] = {
      {2, "1 2", "RR..."},
      {0, "", "....."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval));
    UseCmp(std::make_unique<DataCmp>());
    for (int s : {0, 1}) {
      if (m_fcd.m_pPool[s]) COstrelComFcd::Get()->ReleaseDsPoolList(m_fcd.m_pPool[s]);
      m_fcd.m_pPool[s] = nullptr;
      m_db[s].Disconnect();
    }
    // SQLite checks foreign keys only when asked to.
    ASSERT_TRUE(OpenSide(0, server, GetParam() == tlytest::ServerKind::SQLite ? ";FKSupport=1" : ""));
    ASSERT_TRUE(OpenSide(1, server, GetParam() == tlytest::ServerKind::SQLite ? ";FKSupport=1" : ""));
    const std::string l = tlytest::UniqueName("fc_l"), r = tlytest::UniqueName("fc_r"), p = tlytest::UniqueName("fc_p");
    for (const std::string& t : {l, r, p}) ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
    ASSERT_TRUE(m_db[0].Exec("create table " + p + " (id integer primary key)"));
    ASSERT_TRUE(m_db[0].Exec("create table " + l + " (k integer, v integer)"));
    ASSERT_TRUE(m_db[0].Exec("create table " + r + " (k integer, v integer references " + p +
                             " (id) deferrable initially deferred)"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + p + " values (1), (2), (3), (5)"));
    // Row 4 names a parent that does not exist.
    ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values (1, 1), (2, 2), (3, 3), (4, 99), (5, 5)"));
    ASSERT_TRUE(Describe(0, "select k, v from " + l, l, {{"k", 1}}));
    ASSERT_TRUE(Describe(1, "select k, v from " + r, r, {{"k", 1}}));
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    QueueAll(1);
    SYNC_EXEC_OPTIONS o = Pending(c.interval);
    o.m_bDirect = true;  // a direct synchronisation marks rows once written only
    tlytest::HubCapture hub;
    {
      COstrelSyncExec exec(*m_cmp, 1, nullptr, o);
      EXPECT_EQ(exec.Run(), -1);
      EXPECT_EQ(exec.GetErrorCount(), 0u);
    }
    EXPECT_NE(hub.Dump().find("Commit failed"), std::string::npos) << hub.Dump();
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select coalesce(" +
                                           std::string(GetParam() == tlytest::ServerKind::SQLite
                                                           ? "group_concat(k, ' ')"
                                                           : "string_agg(k::text, ' ' order by k)") +
                                           ", '') from (select k from " + r + " order by k) x"),
              c.keys);
    EXPECT_EQ(Marks(1), c.marks);
    const uint64_t written = std::string(c.keys).empty() ? 0 : 2;
    EXPECT_EQ(Side(1).GetPendingInsertCount(), 5 - written);
    EXPECT_EQ(m_cmp->GetRowNewCount(0), static_cast<int64_t>(5 - written));
    // The parent exists now: the rows put back are written, each once.
    ASSERT_TRUE(m_db[0].Exec("insert into " + p + " values (99)"));
    {
      COstrelSyncExec exec(*m_cmp, 1, nullptr, o);
      EXPECT_EQ(exec.Run(), 0);
      EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 5 - written);
    }
    EXPECT_EQ(Marks(1), "RRRRR");
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) || '/' || count(distinct k) from " + r), "5/5");
    ExpectEqualAfterRecompare();
    m_cmp.reset();
    for (const std::string& t : {l, r, p}) m_db[0].Exec("drop table if exists " + t);
  }
}

// MariaDB checks every foreign key at once: it cannot refuse a commit so.
INSTANTIATE_TEST_SUITE_P(Servers, SyncFailedCommitTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

// Initial values are bound, never written into the statement, and reach
// the column as a value of its type: a column the source lacks and a stamp
// that is not compared take theirs on insert, and every update writes those
// stamps. A stamp that is compared and matched is an ordinary column: it is
// written from the source where it differs.
class SyncInitialValueTest : public SyncExecTest, public ::testing::WithParamInterface<tlytest::ServerKind> {};

TEST_P(SyncInitialValueTest, InitialValuesAndStampsAreBound) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server, server));
  const std::string ts = GetParam() == tlytest::ServerKind::MariaDB ? "datetime" : "timestamp";
  const std::string hostile = "it's; drop table iv_r; --";
  const std::string l = tlytest::UniqueName("iv_l"), r = tlytest::UniqueName("iv_r");
  for (const std::string& t : {l, r}) ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
  ASSERT_TRUE(m_db[0].Exec("create table " + l + " (k integer, v varchar(10), ts " + ts + ", who varchar(10))"));
  ASSERT_TRUE(m_db[0].Exec("create table " + r + " (k integer, v varchar(10), ts " + ts +
                           ", who varchar(10), src varchar(40), qty integer)"));
  const std::string old = "'2000-01-01 00:00:00'";
  ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values (1, 'a', " + old + ", 'L'), (2, 'b', " + old +
                           ", 'L'), (3, 'c', " + old + ", 'L')"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + r + " values (1, 'x', " + old + ", 'L', NULL, NULL), (2, 'b', " + old +
                           ", 'R', NULL, NULL)"));
  ASSERT_TRUE(Describe(0, "select k, v, ts, who from " + l, l, {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v, ts, who, src, qty from " + r, r, {{"k", 1}}));
  for (int s : {0, 1}) SetFlag(Row(s, "ts").cmp_ind, Row(s, "ts").cmp_ind_ind, 0);
  auto initial = [&](const char* col, const std::string& v, bool stamp) {
    SettingsRow& r = Row(1, col);
    SetText(r.initial_value, r.initial_value_ind, v);
    if (stamp) SetFlag(r.stamp_ind, r.stamp_ind_ind, 1);
  };
  initial("ts", "2030-01-02 03:04:05", true);
  initial("who", "sync", true);
  initial("src", hostile, false);
  initial("qty", "42", false);
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  QueueAll(1);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetErrorCount(), 0u);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Upd), 2u);
    for (const std::string& sql : exec.GetBuiltSQL()) EXPECT_EQ(sql.find("drop table"), std::string::npos) << sql;
  }
  EXPECT_EQ(Marks(1), "RRR");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + r + " where ts = '2030-01-02 03:04:05'"), "3");
  // who is compared: it takes the source's value where it differed, and
  // keeps its own where it did not.
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select who from " + r + " where k = 2"), "L");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select v from " + r + " where k = 1 and who = 'L'"), "a");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select who from " + r + " where k = 3"), "L");  // compared: the source's
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select src from " + r + " where k = 3"), hostile);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select qty + 1 from " + r + " where k = 3"), "43");
  m_cmp.reset();
  for (const std::string& t : {l, r}) m_db[0].Exec("drop table if exists " + t);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncInitialValueTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The columns an insert writes: a column excluded from updates is left out
// unless it keys the row (a lone exact-number key is the table's to make), a
// column leaving the select is left out, an unmatched column is written only
// with an initial value, and a source value passes through the target
// column's update transform; checked by inserting into each product.
class SyncInsertColsTest : public SyncExecTest, public ::testing::WithParamInterface<tlytest::ServerKind> {};

TEST_P(SyncInsertColsTest, InsertsWriteTheColumnsTheRulesName) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server, server));
  const std::string ts = GetParam() == tlytest::ServerKind::MariaDB ? "datetime" : "timestamp";
  const std::string l = tlytest::UniqueName("ic_l"), r = tlytest::UniqueName("ic_r");
  for (const std::string& t : {l, r}) ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
  const std::string cols = "k integer, v varchar(10), w varchar(10), ts " + ts + ", z varchar(10), e varchar(10)";
  ASSERT_TRUE(m_db[0].Exec("create table " + l + " (" + cols + ")"));
  ASSERT_TRUE(m_db[0].Exec("create table " + r + " (" + cols + ", src varchar(40))"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values (1, 'a  ', 'keep', '2000-01-01 00:00:00', 'zz', '')"));
  ASSERT_TRUE(Describe(0, "select k, v, w, ts, z, e from " + l, l, {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v, w, ts, z, e, src from " + r, r, {{"k", 1}}));
  SetFlag(Row(1, "v").upd_rtrim_ind, Row(1, "v").upd_rtrim_ind_ind, 1);
  SetFlag(Row(1, "e").upd_nill_is_null_ind, Row(1, "e").upd_nill_is_null_ind_ind, 1);
  SetFlag(Row(1, "w").upd_ind, Row(1, "w").upd_ind_ind, 0);
  for (int s : {0, 1}) SetFlag(Row(s, "ts").cmp_ind, Row(s, "ts").cmp_ind_ind, 0);
  SetFlag(Row(1, "ts").stamp_ind, Row(1, "ts").stamp_ind_ind, 1);
  SetText(Row(1, "ts").initial_value, Row(1, "ts").initial_value_ind, "2030-01-02 03:04:05");
  SetText(Row(1, "src").initial_value, Row(1, "src").initial_value_ind, "made");
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  // z leaves the select at the next retrieve: no insert writes it now.
  SetFlag(Row(1, "z").select_ind, Row(1, "z").select_ind_ind, 0);
  std::vector<uint32_t> insertCols;
  m_cmp->GetInsertCols(insertCols, 1);
  std::string names;
  for (uint32_t c : insertCols) {
    std::string n;
    names += (names.empty() ? "" : " ") + std::string(m_cmp->GetDataObjectColName(1, c, n));
  }
  EXPECT_EQ(names, "k v ts e src");
  QueueAll(1);
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
    ASSERT_EQ(exec.Run(), 0);
    EXPECT_EQ(exec.GetErrorCount(), 0u);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 1u);
  }
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select v from " + r + " where k = 1"), "a");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select w from " + r + " where k = 1"), "<null>");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select z from " + r + " where k = 1"), "<null>");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select e from " + r + " where k = 1"), "<null>");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select src from " + r + " where k = 1"), "made");
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + r + " where ts = '2030-01-02 03:04:05'"), "1");
  m_cmp.reset();
  for (const std::string& t : {l, r}) m_db[0].Exec("drop table if exists " + t);
}

TEST_P(SyncInsertColsTest, AKeyExcludedFromUpdatesIsWrittenUnlessItIsALoneNumber) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server, server));
  const std::string t = tlytest::UniqueName("ick");
  ASSERT_TRUE(m_db[0].Exec("drop table if exists " + t));
  ASSERT_TRUE(m_db[0].Exec("create table " + t + " (id integer, code varchar(10), n integer)"));
  struct Case {
    std::map<std::string, int16_t> key;
    const char* excluded;  // the key column excluded from updates
    const char* written;   // the insert's columns
  } cases[] = {
      {{{"id", 1}}, "id", "code n"},
      {{{"code", 1}}, "code", "id code n"},
      {{{"id", 1}, {"code", 2}}, "id", "id code n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.excluded);
    UseCmp(std::make_unique<DataCmp>());
    for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select id, code, n from " + t, t, c.key));
    SetFlag(Row(1, c.excluded).upd_ind, Row(1, c.excluded).upd_ind_ind, 0);
    ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
    std::vector<uint32_t> cols;
    m_cmp->GetInsertCols(cols, 1);
    std::string names;
    for (uint32_t col : cols) {
      std::string n;
      names += (names.empty() ? "" : " ") + std::string(m_cmp->GetDataObjectColName(1, col, n));
    }
    EXPECT_EQ(names, c.written);
    m_cmp.reset();
  }
  m_db[0].Exec("drop table if exists " + t);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncInsertColsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The update transforms of the target's columns shape what is written:
// trailing blanks trimmed, an empty value or a zero written as NULL.
TEST_F(SyncSqliteTest, TransformsShapeWrittenValues) {
  const std::string cols = "k integer, v varchar(10), e varchar(10), n integer, w varchar(10)";
  MakeCompared(cols, cols, "(1, 'ab  ', '', 0, 'p  '), (2, 'cd  ', '', 0, 'q  ')", "(2, 'zz', 'q', 5, 'z')",
               {{"k", 1}}, [&] {
                 SetFlag(Row(1, "v").upd_rtrim_ind, Row(1, "v").upd_rtrim_ind_ind, 1);
                 SetFlag(Row(1, "e").upd_nill_is_null_ind, Row(1, "e").upd_nill_is_null_ind_ind, 1);
                 SetFlag(Row(1, "n").upd_zero_is_null_ind, Row(1, "n").upd_zero_is_null_ind_ind, 1);
               });
  QueueAll(1);
  COstrelSyncExec exec(*m_cmp, 1, nullptr, Pending());
  ASSERT_EQ(exec.Run(), 0);
  EXPECT_EQ(exec.GetErrorCount(), 0u);
  // w has no transform: its blanks stay.
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || ':' || v || '|' || coalesce(e, '-') || ':' || "
                                     "coalesce(n, '-') || ':' || w || '|', ' ') from (select * from r order by k)"),
            "1:ab|-:-:p  | 2:cd|-:-:q  |");
}

// A direct synchronisation that changed the rows the identity column
// depends on has the script-as engine script the reseed and runs it.
TEST_F(SyncSqliteTest, IdentityReseedFollowsRowsThatMoveIt) {
  struct Case {
    const char* name;
    const IDENTITYCOL* handling;
    const char* rightRows;  // against left (1, 'a'), (2, 'b')
    bool reseeded;
  } cases[] = {
      {"inserted rows", &IDENTITYCOL::Reseed, "(1, 'a')", true},
      {"deleted rows", &IDENTITYCOL::ReseedIfNecessary, "(1, 'a'), (2, 'b'), (3, 'c')", true},
      {"updated other columns only", &IDENTITYCOL::Reseed, "(1, 'a'), (2, 'x')", false},
      {"no handling", &IDENTITYCOL::None, "(1, 'a')", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseCmp(std::make_unique<DataCmp>());
    ScriptAsLog log;
    m_cmp->m_pScriptAs = &log;
    log.m_texts[c.handling->GetScriptAsType().GetID()] = "insert into reseeded values (1)";
    for (const char* t : {"l", "r", "reseeded"}) ASSERT_TRUE(m_db[0].Exec(std::string("drop table if exists ") + t));
    ASSERT_TRUE(m_db[0].Exec("create table reseeded (n integer)"));
    MakeCompared("k integer, v varchar(5)", "k integer, v varchar(5)", "(1, 'a'), (2, 'b')", c.rightRows, {{"k", 1}},
                 [&] { SetFlag(Row(1, "k").identity_ind, Row(1, "k").identity_ind_ind, 1); });
    if (HasFatalFailure()) return;
    QueueAll(1);
    SYNC_EXEC_OPTIONS o = Pending();
    o.m_bDirect = true;
    o.m_pIdentityCol = c.handling;
    {
      COstrelSyncExec exec(*m_cmp, 1, nullptr, o);
      ASSERT_EQ(exec.Run(), 0);
    }
    const std::vector<std::string> want =
        c.reseeded ? std::vector<std::string>{std::string("TABLE ") + c.handling->GetScriptAsType().GetCD() + " 1 30000"}
                   : std::vector<std::string>{};
    EXPECT_EQ(log.Calls(), want);
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from reseeded"), c.reseeded ? "1" : "0");
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select group_concat(k || v, ' ') from (select * from r order by k)"),
              "1a 2b");
    m_cmp.reset();
  }
}

// ---- a target that dies on every connection ---------------------------------------------------------

// Hands out real connections of the side's pool whose sessions the test has
// already ended from a connection of its own, so each dies at its first
// statement; refuses any past m_nMax (a run that never gives up ends there).
class DyingFcd : public cmptest::TestCmpFcd {
 public:
  DyingFcd(tlytest::OdbcConn& killer, tlytest::ServerKind kind) : m_killer(killer), m_kind(kind) {}
  CQVTr* AcquireConnection(int side, unsigned long flags) override {
    if (m_nGiven >= m_nMax) return nullptr;
    CQVTr* tr = cmptest::TestCmpFcd::AcquireConnection(side, flags);
    if (!tr) return nullptr;
    ++m_nGiven;
    const bool pg = m_kind == tlytest::ServerKind::PostgreSQL;
    const std::string id = SessionID(tr, pg ? "select pg_backend_pid()" : "select connection_id()");
    if (id.empty()) {
      ADD_FAILURE() << "no session id";
      return tr;
    }
    if (pg) {
      EXPECT_EQ(tlytest::Scalar(m_killer, "select pg_terminate_backend(" + id + ", 10000)"), "1");
    } else {
      EXPECT_TRUE(m_killer.Exec("kill " + id)) << m_killer.LastError();
      // Gone from the server before the run writes on it.
      for (int i = 0; i < 500 && tlytest::Scalar(m_killer, "select count(*) from information_schema.processlist "
                                                              "where id = " + id) != "0";
           ++i)
        std::this_thread::sleep_for(10ms);
    }
    return tr;
  }
  int m_nGiven = 0;
  int m_nMax = 150;

 private:
  static std::string SessionID(CQVTr* tr, const char* sql) {
    SQLHSTMT h = SQL_NULL_HSTMT;
    std::string out;
    if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr->Gethdbc()), &h))) return out;
    char buf[32] = {};
    SQLLEN ind = 0;
    if (QVSqlOk(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS)) &&
        QVSqlOk(SQLFetch(h)) && QVSqlOk(SQLGetData(h, 1, SQL_C_CHAR, buf, sizeof buf, &ind)))
      out = buf;
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    // The connection is in a transaction of its own: the query opened none the run would see.
    SQLEndTran(SQL_HANDLE_DBC, static_cast<SQLHDBC>(tr->Gethdbc()), SQL_ROLLBACK);
    return out;
  }
  tlytest::OdbcConn& m_killer;
  tlytest::ServerKind m_kind;
};

class SyncDyingTargetTest : public SyncExecTest, public ::testing::WithParamInterface<tlytest::ServerKind> {};

// Every new connection dies at once: the run gives up after its limit of
// new connections, says so, ends with -1 and leaves every row pending and
// unwritten; the connection it is handed first counts as none of them.
TEST_P(SyncDyingTargetTest, TargetDyingOnEveryConnectionEndsTheRun) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  ASSERT_TRUE(Open(server, server));
  const std::string l = tlytest::UniqueName("dl"), r = tlytest::UniqueName("dr");
  ASSERT_TRUE(m_db[0].Exec("create table " + l + " (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("create table " + r + " (k integer, v integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + l + " values (1, 1), (2, 2), (3, 3)"));
  ASSERT_TRUE(Describe(0, "select k, v from " + l, l, {{"k", 1}}));
  ASSERT_TRUE(Describe(1, "select k, v from " + r, r, {{"k", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  QueueAll(1);
  DyingFcd dying(m_db[1], GetParam());
  for (int s : {0, 1}) dying.m_pPool[s] = m_fcd.m_pPool[s];
  m_cmp->m_pFcd = &dying;
  SYNC_EXEC_OPTIONS o = Pending(2);
  o.m_bDirect = true;
  tlytest::HubCapture hub;
  {
    COstrelSyncExec exec(*m_cmp, 1, nullptr, o);
    EXPECT_EQ(exec.Run(), -1);
    EXPECT_EQ(exec.GetReconnectCount(), COstrelSyncExec::MaxReconnects);
    EXPECT_EQ(exec.GetAppliedCount(COstrelSyncExec::Ins), 0u);
    EXPECT_EQ(exec.GetErrorCount(), 0u);
  }
  m_cmp->m_pFcd = &m_fcd;
  EXPECT_EQ(dying.m_nGiven, static_cast<int>(COstrelSyncExec::MaxReconnects) + 1);
  EXPECT_TRUE(hub.Has("lost again after 100 new connections")) << hub.Dump();
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + r), "0");
  EXPECT_EQ(Marks(1), "...");
  EXPECT_EQ(Side(1).GetPendingInsertCount(), 3u);
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 3);
  m_cmp.reset();
  for (const std::string& t : {l, r}) m_db[0].Exec("drop table if exists " + t);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncDyingTargetTest,
                         ::testing::Values(tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
