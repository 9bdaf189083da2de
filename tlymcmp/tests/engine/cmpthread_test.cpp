// The comparison request on its own thread: the thread, the notices to the
// window and the owner in their order, both sides fetched on threads of
// their own (in turn on one connection), the sync script through its
// writer, the existing-rows step and the scripts around a synchronise.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/failatcommit.h"
#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymrdo/base/runstatus.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymrdo/tables/ostrelrun.h"
#include "tlymmn/workspace/node.h"

namespace {

using namespace std::chrono_literals;

using datacmp::AckWindow;

// Turns each notice the comparison gives its owner into one line of text, with the return code
// after it where the notice has one. A test then compares the whole list from Notes() at once, so
// a missing, extra or misplaced notice fails it.
class RoadOwner : public cmptest::NoticeOwner {
 public:
  void OnCompareBegin(COstrelBase*, NODE*, CQVThread*, bool) override { Note("CompareBegin"); }
  void OnCompareEnding(COstrelBase*, CQVThread*, int32_t rc) override { Note("CompareEnding " + std::to_string(rc)); }
  void OnSetFailed(COstrelBase*, NODE*, CQVThread*, int32_t rc) override { Note("SetFailed " + std::to_string(rc)); }
  void OnGenerateSyncScriptBegin(COstrelBase*, NODE*, CQVThread*, const SAVEUPDATES_AS*) override {
    Note("GenerateBegin");
  }
  void OnGenerateSyncScriptEnding(COstrelBase*, CQVThread*, int32_t rc, const SAVEUPDATES_AS*) override {
    Note("GenerateEnding " + std::to_string(rc));
  }
  void OnRetrieveNodeEnding(COstrelBase*, CQVThread*, int32_t rc) override {
    Note("RetrieveNodeEnding " + std::to_string(rc));
  }
};

// Records what it was asked to write.
class RecordingWriter : public IOstrelSaveUpdatesAs {
 public:
  // The downcast holds because the options these tests hand to the comparison are
  // SAVEUPDATES_AS_RUN objects; passing a plain SAVEUPDATES_AS would make it undefined. m_nCalls
  // adds up over calls, while the row counts are those of the latest call.
  int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) override {
    auto& o = static_cast<SAVEUPDATES_AS_RUN&>(options);
    ++m_nCalls;
    // A kind of update that was not asked for counts as 0 even if the comparison collected rows
    // for it. The index is the GetID() of the SYNCITEM_UPDTYPE, which is how the tests read the
    // counts back.
    for (int t = 0; t < 3; ++t) m_nRows[t] = o.m_aUpd[t] ? o.m_vRows[t].size() : 0;
    m_nWhereCols = o.m_vWhereCols.size();
    // The caption has to be read inside the call: it is the status during the writing that
    // matters, and by the time the test looks the run is over.
    if (m_pCmp) m_pCmp->GetStatusCaption(m_strCaption);
    return m_nResult;
  }
  // The comparison's status line while it writes, when given.
  const COstrelCmpBase* m_pCmp = nullptr;
  std::string m_strCaption;
  int m_nCalls = 0;
  size_t m_nRows[3] = {0, 0, 0};
  size_t m_nWhereCols = 0;
  // What SaveUpdatesAs returns to the comparison; 0 stands for a script written without error.
  int32_t m_nResult = 0;
};

class ThreadCmp;

// A side store that tells the test when its fetch starts.
class WatchedSide : public CDOstrelCmpDyn {
 public:
  using Hook = std::function<void(int side)>;
  // The store is bound to one side of the comparison for its life; GetSide() later tells the hook
  // which one is fetching.
  WatchedSide(COstrelCmpDyn* cmp, uint32_t side, Hook hook) : CDOstrelCmpDyn(cmp, side), m_hook(std::move(hook)) {}
  // The hook is called before the base class does its work, on the thread that fetches this side.
  // A hook that blocks therefore holds back this side's fetch, which the parallel case uses to
  // prove that the other side runs meanwhile.
  int64_t EstimateRetrieveItemCount(bool& canceled) override {
    if (m_hook) m_hook(static_cast<int>(GetSide()));
    return CDOstrelCmpDyn::EstimateRetrieveItemCount(canceled);
  }

 private:
  // Each store has its own copy of the function, but whatever the function captured by reference
  // is shared by both sides and may be touched from two threads, so it needs its own lock.
  Hook m_hook;
};

// A comparison with two answers fixed for the tests: whether both sides share a connection is a
// switch, and the comparison's oid is 42, the value the run log test looks for in cmprsn_oid.
class ThreadCmp : public datacmp::DataCmp {
 public:
  explicit ThreadCmp(COstrel* owner) : DataCmp(owner) {}
  bool IsDoSameConnection() const override { return m_bSameConnection; }
  int32_t GetRunCmprsnOid() const override { return 42; }
  // To be set before Run: it decides whether the sides are fetched at once (false) or one after
  // the other (true).
  bool m_bSameConnection = false;
};

class CmpThreadTest : public datacmp::DataCmpTest {
 protected:
  void SetUp() override {
    DataCmpTest::SetUp();
    // A fatal failure or a skip inside the base SetUp only leaves that function, so it has to be
    // asked for here before the result sets are used.
    if (HasFatalFailure() || IsSkipped()) return;
    m_cmp = std::make_unique<ThreadCmp>(&m_owner);
    m_cmp->m_pFcd = &m_fcd;
    // Only the raw pointers are handed over; m_rs goes on holding the result sets, so they must
    // stay there as long as the comparison uses them.
    for (int s : {0, 1}) m_cmp->SetResultSet(s, m_rs[s].get());
    m_node = new NODE(NODETYPE::RESULTSET);
    // The name shows up in messages: the missing result set and the task result line are both
    // expected to say "orders".
    m_node->SetNodeName("orders");
    // Takes the reference that TearDown gives back with Release(0). The two must stay paired.
    m_node->Acquire();
    m_cmp->SetNotifyWindow(&m_window);
  }
  void TearDown() override {
    // The comparison goes first, while the node, the window and the result sets it was given still
    // exist. Releasing the node before it would leave the comparison with a pointer to an object
    // that may be gone.
    datacmp::LetGo(m_cmp.get());
    m_cmp.reset();
    // TearDown runs even after a SetUp that returned early, and then no node was made.
    if (m_node) m_node->Release(0);
    DataCmpTest::TearDown();
  }
  // The cast is valid because SetUp puts a ThreadCmp, and nothing else, into m_cmp.
  ThreadCmp& Cmp() { return static_cast<ThreadCmp&>(*m_cmp); }
  // Installs watched stores (before Describe makes plain ones).
  void Watch(WatchedSide::Hook hook) {
    // Both stores get the same hook, told apart by the side number it is called with. The stores
    // are handed over as raw pointers; a test that wants new ones deletes the old ones itself.
    for (int s : {0, 1}) m_cmp->SetDo(s, new WatchedSide(m_cmp.get(), static_cast<uint32_t>(s), hook));
  }
  // Starts the request and serves the window until the thread and its exit notices are done.
  int32_t Run(uint32_t flags, const tagRetParam& param = {}) {
    // The result is the run's return code, in these tests 0 for success, -1 for a failure and 4096
    // for a stop.
    return datacmp::RunOnThread(*m_cmp, m_node, m_window, flags, param);
  }
  void MakeTables(tlytest::OdbcConn& db, const char* rows) {
    ASSERT_TRUE(db.Exec("drop table if exists " + m_t));
    ASSERT_TRUE(db.Exec("create table " + m_t + " (id integer, code varchar(10))"));
    // An empty text leaves the table without rows. The insert must then be left out, because
    // "values" with nothing after it is not valid SQL.
    if (*rows) {
      ASSERT_TRUE(db.Exec(std::string("insert into " + m_t + " values ") + rows));
    }
  }
  void DescribeBoth() {
    // Both sides use the same select and table name, each on its own connection, with id as the
    // one key column. Rows are paired by id, and code is what can differ.
    for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select id, code from " + m_t, m_t, {{"id", 1}}));
  }
  ::testing::AssertionResult OpenSqlite() {
    // One server is opened as both sides, so a table made through m_db[0] is seen by the two of
    // them and a comparison finds them equal.
    m_lite = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
    return Open(*m_lite, *m_lite);
  }

  // A member, not a local, because the connections opened on the server are still in use after
  // OpenSqlite has returned.
  std::unique_ptr<tlytest::TestServer> m_lite;
  // Named per run: the server cases share their servers with parallel runs.
  const std::string m_t = tlytest::UniqueName("ct_t");
  // The comparison points to this owner and to the window below. It lives in a member of the base
  // class, which would be destroyed after them, so TearDown has to reset it explicitly.
  RoadOwner m_owner;
  AckWindow m_window;
  NODE* m_node = nullptr;
};

// Keeps the first request waiting at a known point, so that the second request surely meets a
// running thread and not one that has already finished.
TEST_F(CmpThreadTest, OneThreadPerRequestWithTheNoticesInOrder) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a'), (2, 'b'), (3, 'c')");
  DescribeBoth();
  // Both sides read one SQLite file: the right side's rows are the left's.
  m_window.Hold();
  CQVThread* first = nullptr;
  // With the Start flag the thread runs at once; without it the caller gets a suspended thread and
  // has to resume it, as the stop test does.
  ASSERT_EQ(m_cmp->Retrieve(m_node, nullptr, &first, tagRetParam{}, RETRIEVE::Start), 0);
  ASSERT_NE(first, nullptr);
  // The thread waits for the window's answer to 34218, held back: a second
  // request is told the one running.
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(RETRIEVE::WM_RETRIEVE_BEGIN) > 0; }, 60s));
  ASSERT_TRUE(first->IsRunning());
  EXPECT_EQ(m_cmp->GetMainThread(), first);
  for (uint32_t flags : {RETRIEVE::Start, RETRIEVE::Start | RETRIEVE::CloseUse}) {
    CQVThread* second = nullptr;
    // A result of 1 means that no new thread was made. The out parameter then names the running
    // one, and the CloseUse flag makes no difference to that.
    EXPECT_EQ(m_cmp->Retrieve(m_node, nullptr, &second, tagRetParam{}, flags), 1);
    EXPECT_EQ(second, first);
  }
  m_window.Answer();
  // The wait has to serve the message queue, since the thread sends its notices to a window on
  // this side. A plain join here would leave them unanswered and the thread waiting.
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !first->IsRunning(); }, 120s));
  // The exit notice can still be in the queue when the thread has ended, so it gets a wait of its
  // own before the road is read.
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(RETRIEVE::WM_SET_EXIT) > 0; }, 60s));
  EXPECT_EQ(first->GetExitCode(), 0u);
  // Index 1 counts the paired rows that are equal, index 0 those that differ. All three rows pair
  // with themselves here.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 3);
  EXPECT_TRUE(m_cmp->IsCompared());
  // The complete road, in order. 34082 comes twice because it is sent once for each side, with the
  // side as its WPARAM (0, then 1), and 34218 is the notice whose answer was held back above.
  const std::vector<uint32_t> expected = {34078, 34082, 34082, 34081, 34080, 34218, 34168, 34169, 34219, 34079};
  EXPECT_EQ(m_window.Road(), expected);
  EXPECT_EQ(m_window.WParams(34082), (std::vector<uintptr_t>{0, 1}));
  // The exit notice carries the run's return code as its WPARAM, the same value as the thread's
  // exit code.
  EXPECT_EQ(m_window.WParams(RETRIEVE::WM_RETRIEVE_EXIT), std::vector<uintptr_t>{0});
  EXPECT_EQ(m_owner.Notes(), (std::vector<std::string>{"CompareBegin", "CompareEnding 0", "RetrieveNodeEnding 0"}));
  m_db[0].Exec("drop table if exists " + m_t);
}

TEST_F(CmpThreadTest, PostgreSQLAgainstMariaDBOnTheThread) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  MakeTables(m_db[0], "(1, 'a'), (2, 'b'), (3, 'c'), (4, 'd')");
  // The rows are put in out of id order on purpose, so the pairs can only come out right if they
  // are matched by key and not by arrival.
  MakeTables(m_db[1], "(2, 'b'), (3, 'x'), (5, 'e'), (1, 'a')");
  DescribeBoth();
  ASSERT_EQ(Run(0), 0);
  // Each entry is left id / right id, with "-" for a side that lacks the row. 3/3 is a pair
  // although its codes are 'c' and 'x': a difference shows in the counts, not here. So 1 and 2 are
  // equal, 3 differs, 4 is only on the left and 5 only on the right.
  EXPECT_EQ(Records("id"), "1/1 2/2 3/3 4/- -/5");
  EXPECT_EQ(m_cmp->GetRowNewCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2);
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + m_t);
}

// A PostgreSQL side is read through a cursor a block at a time and a SQLite
// side in auto-commit: rows past the first block count, both sides' counts
// are exact, and the connections go back to the pool in manual commit.
TEST_F(CmpThreadTest, StreamedSidesLongerThanOneFetchBlockCompareExactly) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(pg);
  m_lite = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::SQLite);
  ASSERT_TRUE(Open(*m_lite, pg));
  // Two full fetch blocks and part of a third, so both the step from block to block and a short
  // last block are covered. It follows the constant, so a new block size keeps the test
  // meaningful.
  const int n = 2 * CQVTr::kStreamFetchRows + 500;
  const std::string count = std::to_string(n);
  for (int s : {0, 1}) {
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + m_t));
    ASSERT_TRUE(m_db[s].Exec("create table " + m_t + " (id integer, code varchar(10))"));
  }
  // Left lacks ids 1 (mod 100), right lacks ids 2 and differs at 50.
  ASSERT_TRUE(m_db[0].Exec("insert into " + m_t + " with recursive s(g) as (select 1 union all select g + 1 from s " +
                           "where g < " + count + ") select g, 'c' || (g % 7) from s where g % 100 <> 1"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + m_t + " select g, case when g % 100 = 50 then 'x' else 'c' || (g % 7) " +
                           "end from generate_series(1, " + count + ") g where g % 100 <> 2"));
  DescribeBoth();
  ASSERT_EQ(Run(0), 0);
  int64_t only[2] = {0, 0}, dif = 0, same = 0;
  // The expected counts are worked out from the same rules as the inserts. Each full hundred of
  // ids gives 1 row only on the left (2), 1 only on the right (1), 1 that differs (50) and 97 that
  // are equal.
  for (int g = 1; g <= n; ++g) {
    const bool l = g % 100 != 1, r = g % 100 != 2;
    if (l != r) ++only[l ? 0 : 1];
    if (l && r) ++(g % 100 == 50 ? dif : same);
  }
  EXPECT_EQ(m_cmp->GetRowNewCount(0), only[0]);
  EXPECT_EQ(m_cmp->GetRowNewCount(1), only[1]);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), dif);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), same);
  // The right side lacks one id per hundred, and n / 100 counts those exactly only while n % 100
  // is below 2. With 250 ids the missing ones would be 2, 102 and 202, three where the division
  // gives two. Keep n at whole hundreds.
  EXPECT_EQ(Side(1).GetBaseCount(), static_cast<uint64_t>(n - n / 100));
  for (int s : {0, 1}) {
    // Taking each side's connection from the pool again shows the state the run left it in. The
    // SQLite side was switched to auto-commit for its fetch, so a missing switch back would show
    // here.
    CQVTr* tr = m_fcd.AcquireConnection(s, DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    EXPECT_FALSE(tr->IsAutoCommit()) << s;
    m_fcd.ReleaseConnection(s, tr, DSPOOL::Whole);
  }
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + m_t);
}

// Only the left side is described, and the right one loses its result set. The message counts
// sides from 1, so side index 1 is told as resultset 2.
TEST_F(CmpThreadTest, MissingResultSetIsLoggedWithItsSide) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a')");
  ASSERT_TRUE(Describe(0, "select id, code from " + m_t, m_t, {{"id", 1}}));
  m_cmp->SetResultSet(1, nullptr);
  tlytest::HubCapture hub;
  EXPECT_EQ(Run(RETRIEVE::LogMissing), -1);
  EXPECT_TRUE(hub.Has("Missing resultset 2 for orders")) << ::testing::PrintToString(hub.Texts());
  // The WPARAM is unsigned, so the failure code -1 arrives as its uintptr_t conversion and must be
  // compared in that form.
  EXPECT_EQ(m_window.WParams(RETRIEVE::WM_RETRIEVE_EXIT), std::vector<uintptr_t>{static_cast<uintptr_t>(-1)});
  m_db[0].Exec("drop table if exists " + m_t);
}

// Without the LogMissing flag, absent result sets are no failure: the owner hears an ordinary
// begin and end with 0, and the window gets no 34168, which a run with columns does send.
TEST_F(CmpThreadTest, SidesWithoutColumnsCompareNothing) {
  ASSERT_TRUE(OpenSqlite());
  for (int s : {0, 1}) m_cmp->SetResultSet(s, nullptr);
  EXPECT_EQ(Run(0), 0);
  EXPECT_EQ(m_owner.Notes(), (std::vector<std::string>{"CompareBegin", "CompareEnding 0", "RetrieveNodeEnding 0"}));
  EXPECT_EQ(m_window.Count(34168), 0u);
}

TEST_F(CmpThreadTest, AStopBeforeTheBindingEndsWithStoppedNotZero) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a')");
  DescribeBoth();
  CQVThread* thread = nullptr;
  // No Start flag, so the thread comes back suspended. That leaves time to signal the stop before
  // it has run at all, with no race between the two.
  ASSERT_EQ(m_cmp->Retrieve(m_node, nullptr, &thread, tagRetParam{}, 0), 0);
  thread->SignalStop();
  thread->Resume();
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return !thread->IsRunning(); }, 120s));
  // 4096 is the code of a stopped run, distinct from both success and failure. The same value,
  // written as 0x1000, is what the run log records as canceled.
  EXPECT_EQ(thread->GetExitCode(), 4096u);
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.Count(RETRIEVE::WM_RETRIEVE_EXIT) > 0; }, 60s));
  EXPECT_EQ(m_window.WParams(RETRIEVE::WM_RETRIEVE_EXIT), std::vector<uintptr_t>{4096});
  m_db[0].Exec("drop table if exists " + m_t);
}

TEST_F(CmpThreadTest, ThreadsThatCannotBeMadeFailTheRequest) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a')");
  DescribeBoth();
  tlytest::HubCapture hub;
  // The comparison thread itself.
  Cmp().m_nFailThread = 1;
  // Starts as a pointer that is not null and is never followed, so the check for nullptr below
  // proves that a failed Retrieve clears it.
  CQVThread* thread = reinterpret_cast<CQVThread*>(1);
  EXPECT_EQ(m_cmp->Retrieve(m_node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), -1);
  EXPECT_EQ(thread, nullptr);
  EXPECT_TRUE(hub.Has("Failed to create comparison thread")) << ::testing::PrintToString(hub.Texts());
  // A side's fetch thread: the run fails with its results reset.
  Cmp().m_nThreads = 0;
  // With the count set back to 0, thread 1 is again the comparison thread. Failing number 3 lets
  // that one start and hits a thread made for fetching a side.
  Cmp().m_nFailThread = 3;
  EXPECT_EQ(Run(0), -1);
  EXPECT_TRUE(hub.Has("Failed to create retrieve thread")) << ::testing::PrintToString(hub.Texts());
  // The failure must not look like an empty result: an empty compare also has no items, but there
  // IsCompared() is true.
  EXPECT_FALSE(m_cmp->IsCompared());
  EXPECT_EQ(m_cmp->GetItemCountBase(), 0u);
  m_db[0].Exec("drop table if exists " + m_t);
}

// Which side started fetching when, and whether the other side was done by then.
struct FetchLog {
  // Guards events, which the fetch threads and the test's own thread all use.
  std::mutex lock;
  std::condition_variable cv;
  std::vector<std::string> events;
  void Add(const std::string& e) {
    std::lock_guard g(lock);
    events.push_back(e);
    cv.notify_all();
  }
  // The condition looks through all events so far, so one that was added before the wait began is
  // found too. After 60 seconds it returns false, and a fetch that is not parallel fails the test
  // instead of hanging it.
  bool WaitFor(const std::string& e) {
    std::unique_lock g(lock);
    return cv.wait_for(g, 60s, [&] { return std::find(events.begin(), events.end(), e) != events.end(); });
  }
};

// The order of events is forced, not hoped for. In the parallel case the left side logs "L" only
// after it has seen "R". In turn, the right side logs how many rows the left store holds when it
// starts, and 2 means that the left had finished.
TEST_F(CmpThreadTest, SidesFetchAtOnceOrInTurnOnOneConnection) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a'), (2, 'b')");
  FetchLog log;
  struct Case {
    const char* name;
    bool same;
    bool stopAfterLeft;
    int32_t rc;
    std::vector<std::string> events;
  } cases[] = {
      // At once: the left waits until the right has started, which only a parallel fetch allows.
      {"parallel", false, false, 0, {"R", "L"}},
      {"in turn", true, false, 0, {"L", "R after 2"}},
      {"stop after left", true, true, 4096, {"L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No lock is needed here: the run of the previous case has ended and no fetch thread is left.
    log.events.clear();
    m_cmp->Reset();  // a new binding sets up the new stores
    for (int s : {0, 1}) {
      // The stores of the previous case carry that case's hook, so they are deleted and the slot
      // emptied before Watch puts in new ones. On an empty slot the delete does nothing.
      delete m_cmp->GetDo(s);
      m_cmp->SetDo(s, nullptr);
    }
    Watch([&, c](int side) {
      if (side == 1) {
        // Runs on the right side's fetch. The left store's count is read only when the sides take
        // turns, because in a parallel fetch the left would be changing it at the same time.
        log.Add("R" + std::string(c.same ? " after " + std::to_string(m_cmp->GetDo(0)->GetBaseCount()) : ""));
        return;
      }
      if (!c.same) {
        // The left side is held here until the right one reports in. If the sides were fetched one
        // after the other, this would time out and fail.
        EXPECT_TRUE(log.WaitFor("R"));
        log.Add("L");
        return;
      }
      log.Add("L");
      // The stop goes to the comparison's main thread while the left side is still fetching. The
      // right side must then not start at all, so "L" stays the only event and the run ends with
      // 4096.
      if (c.stopAfterLeft) Cmp().MainThread()->SignalStop();
    });
    DescribeBoth();
    Cmp().m_bSameConnection = c.same;
    m_window.Road();
    EXPECT_EQ(Run(0), c.rc);
    std::lock_guard g(log.lock);
    EXPECT_EQ(log.events, c.events);
  }
  m_db[0].Exec("drop table if exists " + m_t);
}

// No rows is a result like any other: the run returns 0 and counts as compared, with no items.
TEST_F(CmpThreadTest, EmptySideIsASuccess) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "");
  DescribeBoth();
  EXPECT_EQ(Run(0), 0);
  EXPECT_TRUE(m_cmp->IsCompared());
  EXPECT_EQ(m_cmp->GetItemCountBase(), 0u);
  m_db[0].Exec("drop table if exists " + m_t);
}

TEST_F(CmpThreadTest, SyncScriptIsWrittenOnlyWhenARowIsEligible) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a'), (2, 'b')");
  DescribeBoth();
  RecordingWriter writer;
  SAVEUPDATES_AS_RUN options;
  options.m_pWriter = &writer;
  tlytest::HubCapture hub;
  // Unchanged sides: nothing eligible, so no script and the window is told.
  EXPECT_EQ(Run(0, tagRetParam{&options, nullptr, -1}), 0);
  EXPECT_EQ(writer.m_nCalls, 0);
  EXPECT_TRUE(hub.Has("No difference was found for sync script")) << ::testing::PrintToString(hub.Texts());
  EXPECT_EQ(m_window.Count(RETRIEVE::WM_SYNCSCRIPT_NOGO), 1u);
  EXPECT_EQ(m_window.Count(RETRIEVE::WM_SAVEAS_BEGIN), 0u);
  m_db[0].Exec("drop table if exists " + m_t);
}

// Side 1 is the target, so the script has to make the right side like the left: delete 5, insert 4
// and update 2, one row of each kind.
TEST_F(CmpThreadTest, SyncScriptCarriesTheEligibleRowsToTheWriter) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  MakeTables(m_db[0], "(1, 'a'), (2, 'b'), (4, 'd')");
  MakeTables(m_db[1], "(1, 'a'), (2, 'x'), (5, 'e')");
  DescribeBoth();
  RecordingWriter writer;
  // Gives the writer the comparison, so that it can read the status line at the moment it is
  // called.
  writer.m_pCmp = m_cmp.get();
  SAVEUPDATES_AS_RUN options;
  options.m_pWriter = &writer;
  options.m_nSide = 1;
  EXPECT_EQ(Run(0, tagRetParam{&options, nullptr, -1}), 0);
  EXPECT_EQ(writer.m_nCalls, 1);
  // While it writes, the status line is the comparison thread's caption.
  EXPECT_EQ(writer.m_strCaption, "Generating sync script");
  EXPECT_EQ(writer.m_nRows[SYNCITEM_UPDTYPE::Del.GetID()], 1u);  // 5 only on the right
  EXPECT_EQ(writer.m_nRows[SYNCITEM_UPDTYPE::Ins.GetID()], 1u);  // 4 only on the left
  EXPECT_EQ(writer.m_nRows[SYNCITEM_UPDTYPE::Upd.GetID()], 1u);  // 2 differs
  // The one where column is the key, id, which is enough to find a row for its update or delete.
  EXPECT_EQ(writer.m_nWhereCols, 1u);
  EXPECT_EQ(m_window.Count(RETRIEVE::WM_SAVEAS_BEGIN), 1u);
  EXPECT_EQ(m_window.Count(RETRIEVE::WM_SYNCSCRIPT_NOGO), 0u);

  // Only inserts wanted, from results without new left rows: the owner hears
  // of a generation that did nothing, and the window of no write.
  for (int s : {0, 1}) MakeTables(m_db[s], "(1, 'a')");
  ASSERT_EQ(Run(0), 0);
  SAVEUPDATES_AS_RUN insertsOnly;
  insertsOnly.m_pWriter = &writer;
  // Only inserts stay switched on; the first script above shows that all three kinds are on by
  // default.
  insertsOnly.m_aUpd[SYNCITEM_UPDTYPE::Del.GetID()] = insertsOnly.m_aUpd[SYNCITEM_UPDTYPE::Upd.GetID()] = false;
  // The window's count and the owner's notes go on from the earlier runs of this test, so only
  // what comes after these marks is judged.
  const size_t before = m_window.Count(RETRIEVE::WM_SAVEAS_BEGIN);
  const size_t notes = m_owner.Notes().size();
  EXPECT_EQ(m_cmp->GenerateSyncScriptEx(insertsOnly), 0);
  const auto all = m_owner.Notes();
  EXPECT_EQ(std::vector<std::string>(all.begin() + notes, all.end()),
            (std::vector<std::string>{"GenerateBegin", "GenerateEnding 0"}));
  // A notice could still be waiting in the queue. Serving it first makes the unchanged count below
  // mean that none was sent, not that none had arrived yet.
  plt::ProcessMessageQueue();
  EXPECT_EQ(m_window.Count(RETRIEVE::WM_SAVEAS_BEGIN), before);
  EXPECT_EQ(writer.m_nCalls, 1);
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + m_t);
}

// ---- the steps around a synchronise ------------------------------------------------------------

// Runs f on a worker thread, stopped first when asked.
int32_t OnWorker(bool stopped, const std::function<int32_t()>& f) {
  // Carries the function in and its return code out. It can live on the stack because the thread
  // is joined before this function returns.
  struct P {
    const std::function<int32_t()>* f;
    int32_t rc;
  } p{&f, 0};
  // The lambda captures nothing, so it converts to the plain function the thread takes; everything
  // it needs comes through the pointer. The result goes into the struct, and the thread's own exit
  // code stays 0.
  CQVThread t([](void* v) -> uint32_t {
    auto* q = static_cast<P*>(v);
    q->rc = (*q->f)();
    return 0;
  }, &p, nullptr, 0);
  // Made suspended, so that the stop is already set when f begins. -9999 is a value the tests here
  // never expect from f, so a thread that could not be made cannot pass for a result.
  if (!CreateThreadSuspend(&t)) return -9999;
  if (stopped) t.SignalStop();
  t.Resume();
  // Must come before p.rc is read: it makes sure the worker has written it and no longer uses p or
  // t.
  t.Join();
  return p.rc;
}

// Each case fills a target with ids 1 to 3, clears it and compares the ids left over. keep_t is a
// bystander whose single row must survive every case, whatever the target's name contains.
TEST_F(CmpThreadTest, ExistingRowsAreRemovedFromTheQuotedTargetTable) {
  ASSERT_TRUE(OpenSqlite());
  struct Case {
    const char* name;
    const char* table;  // the target's table name as the item holds it
    const EXISTING_ROWS* kind;
    const char* where;
    const char* logged;
    const char* left;  // ids left in the target
  } cases[] = {
      {"delete all", "tgt", &EXISTING_ROWS::Delete, "", "Deleting all rows from tgt", ""},
      {"delete where", "tgt", &EXISTING_ROWS::Delete, "id > 1", "Deleting rows from tgt", "1"},
      {"truncate with where", "tgt", &EXISTING_ROWS::Truncate, "id <> 2",
       "Delete will be used instead of truncate to clear tgt existing rows because item has a where clause ", "2"},
      // Hostile names reach the server as one quoted name.
      {"quote in name", "tg\"t", &EXISTING_ROWS::Delete, "", "Deleting all rows from tg\"t", ""},
      {"statement in name", "tgt; drop table keep_t", &EXISTING_ROWS::Delete, "", "Deleting all rows from", ""},
      {"looks quoted", "\"tgt\"", &EXISTING_ROWS::Delete, "", "Deleting all rows from", ""},
  };
  ASSERT_TRUE(m_db[0].Exec("create table keep_t (id integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into keep_t values (1)"));
  ASSERT_TRUE(Describe(0, "select id from keep_t", "keep_t", {{"id", 1}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds the name as SQL needs it: quotes around the whole and each quote inside doubled, so
    // tg"t becomes "tg""t". The comparison is given the bare name and has to reach the same table
    // by itself.
    std::string quoted = "\"";
    for (const char* p = c.table; *p; ++p) quoted += *p == '"' ? std::string("\"\"") : std::string(1, *p);
    quoted += "\"";
    ASSERT_TRUE(m_db[0].Exec("drop table if exists " + quoted));
    ASSERT_TRUE(m_db[0].Exec("create table " + quoted + " (id integer)"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + quoted + " values (1), (2), (3)"));
    ASSERT_TRUE(Describe(1, "select id from " + quoted, c.table, {{"id", 1}}));
    // The where clause narrows what is removed. "id > 1" leaves 1 and "id <> 2" leaves 2; since a
    // truncate cannot be narrowed, the second one must turn into a delete.
    m_rs[1]->m_strWhere = c.where;
    tlytest::HubCapture hub;
    EXPECT_EQ(m_cmp->ExecuteExistingRows(*c.kind, 1), 0);
    EXPECT_TRUE(hub.Has(c.logged)) << ::testing::PrintToString(hub.Texts());
    EXPECT_FALSE(hub.Has("truncate table"));
    std::string left;
    // Asks for each id on its own, so the text shows which rows are left and not just how many.
    for (int id = 1; id <= 3; ++id)
      if (tlytest::Scalar(m_db[0], "select count(*) from " + quoted + " where id = " + std::to_string(id)) == "1")
        left += (left.empty() ? "" : " ") + std::to_string(id);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from keep_t"), "1");
    m_db[0].Exec("drop table if exists " + quoted);
  }
}

// The source has to be describable before anything is removed from the target; otherwise the
// target would be emptied with nothing to fill it from.
TEST_F(CmpThreadTest, ExistingRowsStayWhenTheOtherSideCannotBeDescribed) {
  ASSERT_TRUE(OpenSqlite());
  ASSERT_TRUE(m_db[0].Exec("create table tgt (id integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into tgt values (1)"));
  ASSERT_TRUE(m_db[0].Exec("create table src (id integer)"));
  ASSERT_TRUE(Describe(0, "select id from src", "src", {{"id", 1}}));
  ASSERT_TRUE(Describe(1, "select id from tgt", "tgt", {{"id", 1}}));
  // Changed only after Describe has succeeded, so the failure can only come from the step
  // describing the source anew. The target itself is in order.
  m_rs[0]->m_strSelect = "select id from no_such_table";
  tlytest::HubCapture hub;
  EXPECT_EQ(m_cmp->ExecuteExistingRows(EXISTING_ROWS::Delete, 1), -1);
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from tgt"), "1");
  EXPECT_FALSE(hub.Has("Deleting all rows from tgt"));
}

TEST_F(CmpThreadTest, TruncateEmptiesAPostgreSQLTarget) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(pg);
  ASSERT_TRUE(Open(pg, pg));
  // Capitals and spaces make quoting necessary: PostgreSQL folds an unquoted name to lower case
  // and would split this one at its spaces.
  const std::string target = "Ct T " + tlytest::UniqueName("x");
  MakeTables(m_db[0], "(1, 'a'), (2, 'b')");
  ASSERT_TRUE(m_db[0].Exec("drop table if exists \"" + target + "\""));
  ASSERT_TRUE(m_db[0].Exec("create table \"" + target + "\" (id integer)"));
  ASSERT_TRUE(m_db[0].Exec("insert into \"" + target + "\" values (1)"));
  ASSERT_TRUE(Describe(0, "select id, code from " + m_t, m_t, {{"id", 1}}));
  ASSERT_TRUE(Describe(1, "select id from \"" + target + "\"", target, {{"id", 1}}));
  tlytest::HubCapture hub;
  EXPECT_EQ(m_cmp->ExecuteExistingRows(EXISTING_ROWS::Truncate, 1), 0);
  // There is no where clause here, so the truncate stays a truncate, unlike the narrowed case on
  // SQLite. The message has the name without quotes.
  EXPECT_TRUE(hub.Has("Truncating " + target));
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from \"" + target + "\""), "0");
  // Both sides are on one server, so this also shows that the source table was not touched.
  EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + m_t), "2");
  m_db[0].Exec("drop table if exists \"" + target + "\"");
  m_db[0].Exec("drop table if exists " + m_t);
}

TEST_F(CmpThreadTest, ScriptsAroundASynchronise) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "");
  DescribeBoth();
  // Kept in a variable of its own because the cases hold pointers into its text. Each statement
  // adds one row, so the row count tells how many of them ran.
  const std::string inserts = "insert into " + m_t + " values (1, 'a');\ninsert into " + m_t + " values (2, 'b');\n";
  struct Case {
    const char* name;
    const char* script;
    const SYNCITEM_SCRIPTTYPE* kind;
    bool stored;  // the script asked for is the one the side's result set stored
    bool stopped;
    int32_t rc;
    const char* logged;
    const char* notLogged;
    const char* rows;
  } cases[] = {
      {"comments only", "-- nothing\n/* nor here */\n", &SYNCITEM_SCRIPTTYPE::Pre, true, false, 0,
       "Script must have at least one statement", "command(s) executed", "0"},
      {"two statements", inserts.c_str(), &SYNCITEM_SCRIPTTYPE::Pre, true, false, 0,
       "Pre Script 'prep' - 2 command(s) executed, 0 error(s)", "canceled", "2"},
      // Stopped before it has a connection: nothing runs.
      {"pre script stopped", inserts.c_str(), &SYNCITEM_SCRIPTTYPE::Pre, true, true, -1, "", "Executing", "0"},
      // A post script runs to its end after a cancel.
      {"post script after a cancel", inserts.c_str(), &SYNCITEM_SCRIPTTYPE::Post, true, true, 0,
       "Post Script 'prep' - 2 command(s) executed, 0 error(s)", "canceled", "2"},
      {"unknown script", inserts.c_str(), &SYNCITEM_SCRIPTTYPE::Pre, false, false, -1,
       "Failed to get script info for pre script, script_oid: ", "Executing", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty table, so its row count is its own and not the sum of the
    // earlier ones.
    ASSERT_TRUE(m_db[0].Exec("delete from " + m_t));
    // The side's result set stores the script in the repository, as the
    // result set's scripts window does.
    int64_t row = -1;
    const int32_t stored = m_rs[1]->InsertScript("prep", nullptr, c.script, row);
    ASSERT_GT(stored, 0) << "the script was not stored";
    // An id well past the one just stored, which no script has here; it makes the lookup itself
    // fail.
    const int32_t id = c.stored ? stored : stored + 1000;
    tlytest::HubCapture hub;
    // ExecuteScript is given no thread to look at, so a stop can only reach it through the thread
    // it runs on. The capture starts after the script was stored and holds only what the execution
    // says.
    const int32_t rc = OnWorker(c.stopped, [&] {
      return m_cmp->ExecuteScript(*c.kind, id, 1, 0, SYNCDATAOP::None, -1);
    });
    EXPECT_EQ(rc, c.rc);
    if (*c.logged) {
      // The message about an unknown script ends with its id, which is known only now, so it is
      // added to the expected text here.
      const std::string logged = c.stored ? c.logged : c.logged + std::to_string(id);
      EXPECT_TRUE(hub.Has(logged)) << ::testing::PrintToString(hub.Texts());
    }
    EXPECT_FALSE(hub.Has(c.notLogged)) << ::testing::PrintToString(hub.Texts());
    EXPECT_EQ(tlytest::Scalar(m_db[0], "select count(*) from " + m_t), c.rows);
  }
  m_db[0].Exec("drop table if exists " + m_t);
}

// A post script left out for want of a pre script is told in the words of
// the operation, naming the object unless the operation is none.
TEST(PostScriptSkipTest, TheSkipIsToldByOperationAndReason) {
  struct Case {
    // The operation shapes the words: None leaves the object out, All names it, and Del names it
    // and adds "by delete".
    const SYNCDATAOP* op;
    // Chooses the reason given: true for nothing synchronized, false for a cancel.
    bool nothing;
    const char* text;
  } cases[] = {
      {&SYNCDATAOP::None, true,
       "Post synchronize script was skipped because nothing was synchronized and there is no pre script"},
      {&SYNCDATAOP::None, false, "Post synchronize script was skipped due to cancel and there is no pre script"},
      {&SYNCDATAOP::All, true,
       "Post synchronize t 'x' script was skipped because nothing was synchronized and there is no pre script"},
      {&SYNCDATAOP::Del, false,
       "Post synchronize t 'x' by delete script was skipped due to cancel and there is no pre script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tlytest::HubCapture hub;
    COstrelCmpDyn::LogPostScriptCanceledNoPreScript("t 'x'", *c.op, c.nothing);
    // The whole list is compared, so exactly one message may be told and its text must match to
    // the letter.
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{c.text});
  }
  // Canceled with a pre script run: a warning, named the same way.
  const struct {
    const SYNCDATAOP* op;
    const char* text;
  } canceled[] = {
      {&SYNCDATAOP::None, "Post synchronize script was skipped due to cancel"},
      {&SYNCDATAOP::All, "Post synchronize t 'x' script was skipped due to cancel"},
      {&SYNCDATAOP::Del, "Post synchronize t 'x' by delete script was skipped due to cancel"},
  };
  for (const auto& c : canceled) {
    tlytest::HubCapture hub;
    COstrelCmpDyn::LogPostScriptCanceled("t 'x'", *c.op);
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{c.text});
    // Has to be an ASSERT, since the next line uses the first item and must not be reached when
    // there is none.
    ASSERT_EQ(hub.Items().size(), 1u);
    EXPECT_TRUE(hub.Items()[0].level->Is(LOGTYPE::WARNING));
  }
}

// ---- the run log -------------------------------------------------------------------------------

namespace {
// Committed run rows for a comparison's run rows to belong to; their ids.
template <size_t N>
void AddRuns(int32_t (&ids)[N]) {
  // On failure the ids keep the -1 they came with, which the callers check for before they go on.
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  CDOstrelRun run;
  run.SetTransObject(tr);
  for (int32_t& r : ids) r = run.AddRun(1, "DCMP", "GEN", -1);
  // The store lets go of the connection before it goes back to the pool, where another user may
  // take it.
  run.ClearTransObject();
  // Must come before the release: the comparison writes its rows on its own connection and can
  // refer to these runs only once they are committed.
  EXPECT_TRUE(QVSqlOk(tr->Commit()));
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
}
}  // namespace

TEST_F(CmpThreadTest, ARecordedRunWritesItsRowsAtTheStartAndTheEnd) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a'), (2, 'b')");
  DescribeBoth();
  // A connection apart from the one the comparison writes with, so it sees only what was really
  // committed.
  tlytest::OdbcConn rep;
  ASSERT_TRUE(rep.Connect(m_rep->ConnString())) << rep.LastError();
  auto q = [&](const std::string& sql) { return tlytest::Scalar(rep, sql); };
  // Two runs for the rows to belong to.
  int32_t runs[2] = {-1, -1};
  AddRuns(runs);
  ASSERT_GT(runs[0], 0);
  ASSERT_GT(runs[1], 0);
  const std::string r5 = std::to_string(runs[0]), r6 = std::to_string(runs[1]);
  m_cmp->SetRsOid(11, 12);

  // Not recorded: nothing written.
  ASSERT_EQ(Run(0, tagRetParam{nullptr, nullptr, -1}), 0);
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run"), "0");
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run_side"), "0");

  // Recorded: the start inserts, the end updates the same rows.
  ASSERT_EQ(Run(0, tagRetParam{nullptr, nullptr, runs[0]}), 0);
  // A count of exactly 1 after the run shows that the end found the row from the start and did not
  // add a second one.
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run where run_oid = " + r5 + " and cmprsn_oid = 42"), "1");
  EXPECT_EQ(q("select trim(run_status_cd) from ostrel_comparison_run where run_oid = " + r5),
            RUN_STATUS::Completed.GetCD());
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run where run_oid = " + r5 + " and run_start_dtm is not null and "
              "run_end_dtm is not null"),
            "1");
  EXPECT_EQ(q("select row_count_same from ostrel_comparison_run where run_oid = " + r5), "2");
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run_side where run_oid = " + r5), "2");
  // Two rows on each side add up to 4.
  EXPECT_EQ(q("select sum(row_count_side) from ostrel_comparison_run_side where run_oid = " + r5), "4");
  // No script was written: the generated counts stay NULL.
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run_side where run_oid = " + r5 + " and row_count_gen_ins is null"),
            "2");

  // An end without a start row: inserted with its end time and no start time.
  EXPECT_EQ(m_cmp->LogRun(tagRetParam{nullptr, nullptr, runs[1]}, 0x1000, false), 0);
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run where run_oid = " + r6 + " and run_start_dtm is null and "
              "run_end_dtm is not null"),
            "1");
  EXPECT_EQ(q("select trim(run_status_cd) from ostrel_comparison_run where run_oid = " + r6),
            RUN_STATUS::Canceled.GetCD());
  EXPECT_EQ(q("select count(*) from ostrel_comparison_run_side where run_oid = " + r6), "2");
  m_db[0].Exec("drop table if exists " + m_t);
}

// A run row whose commit the repository refuses is told and stores nothing;
// the comparison goes on.
TEST_F(CmpThreadTest, ARunRowWhoseCommitIsRefusedIsToldAndStoresNothing) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "(1, 'a')");
  DescribeBoth();
  tlytest::OdbcConn rep;
  ASSERT_TRUE(rep.Connect(m_rep->ConnString())) << rep.LastError();
  int32_t runIds[1] = {-1};
  AddRuns(runIds);
  const int32_t runId = runIds[0];
  ASSERT_GT(runId, 0);
  // The triggers go in after AddRuns has committed its own row. They let the insert itself pass
  // and refuse at the commit, so the failure shows only there.
  for (const std::string& sql : tlytest::FailAtCommitTriggers(RepositoryKind(), {"ostrel_comparison_run"}))
    ASSERT_TRUE(rep.Exec(sql)) << sql << " " << rep.LastError();
  m_cmp->SetRsOid(11, 12);
  tlytest::HubCapture hub;
  // The result is still 0: a run that cannot be recorded is told in the log and does not fail the
  // comparison.
  EXPECT_EQ(m_cmp->LogRun(tagRetParam{nullptr, nullptr, runId}, 0x1000, false), 0);
  EXPECT_TRUE(hub.Has("Failed to log item run end info for run_oid " + std::to_string(runId))) << hub.Dump();
  EXPECT_EQ(tlytest::Scalar(rep, "select count(*) from ostrel_comparison_run"), "0");
  // The side rows have to go together with the refused run row; none may be left behind without
  // it.
  EXPECT_EQ(tlytest::Scalar(rep, "select count(*) from ostrel_comparison_run_side"), "0");
  m_db[0].Exec("drop table if exists " + m_t);
}

// A value that cannot be read as the type it is compared with (a text that
// is no number against a decimal) leaves its row counted as different: the
// run says so and ends with an error, recorded as such, its results kept.
TEST_F(CmpThreadTest, AValueThatCannotBeComparedFailsTheRecordedRun) {
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  const char* types[2] = {"varchar(20)", "decimal(20,2)"};
  // Row 1 holds one number in two forms, as -1.85e+15 is -1850000000000000, and must be equal. In
  // row 2 'n/a' cannot be read as a decimal at all.
  const char* rows[2] = {"(1, '-1.85e+15'), (2, 'n/a')", "(1, -1850000000000000), (2, 5)"};
  for (int s : {0, 1}) {
    m_db[s].Exec("drop table if exists " + m_t);
    // Made here and not with MakeTables, because the code column needs another type on each side.
    ASSERT_TRUE(m_db[s].Exec("create table " + m_t + " (id integer, code " + types[s] + ")"));
    ASSERT_TRUE(m_db[s].Exec("insert into " + m_t + " values " + rows[s]));
  }
  DescribeBoth();
  tlytest::OdbcConn rep;
  ASSERT_TRUE(rep.Connect(m_rep->ConnString())) << rep.LastError();
  int32_t runId = -1;
  {
    // The block gives the repository connection back before the comparison runs and needs one
    // itself.
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    CDOstrelRun run;
    run.SetTransObject(tr);
    runId = run.AddRun(1, "DCMP", "CMP", -1);
    run.ClearTransObject();
    EXPECT_TRUE(QVSqlOk(tr->Commit()));
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
    ASSERT_GT(runId, 0);
  }
  m_cmp->SetRsOid(11, 12);
  tlytest::HubCapture hub;
  // The run ends with -1 although both rows were compared, so that a count containing an
  // unreadable value is not taken for a plain result.
  EXPECT_EQ(Run(0, tagRetParam{nullptr, nullptr, runId}), -1);
  EXPECT_TRUE(hub.Has("(the first in column code)")) << ::testing::PrintToString(hub.Texts());
  EXPECT_EQ(tlytest::Scalar(rep, "select trim(run_status_cd) from ostrel_comparison_run where run_oid = " +
                                     std::to_string(runId)),
            RUN_STATUS::Error.GetCD());
  // The exponent text equals its number; the text that is no number differs.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 1);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), 1);
  // Unlike a run whose fetch thread could not be made, this one keeps its results.
  EXPECT_TRUE(m_cmp->IsCompared());
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + m_t);
}

TEST_F(CmpThreadTest, TaskResultLineOfAnEmptyCompare) {
  ASSERT_TRUE(OpenSqlite());
  MakeTables(m_db[0], "");
  DescribeBoth();
  ASSERT_EQ(Run(0), 0);
  // Starts after the run, so it holds only what LogTaskResults says.
  tlytest::HubCapture hub;
  m_cmp->LogTaskResults("Compare", "done");
  // The line joins the two words passed in with the node's name, and "(empty)" tells two sides
  // without rows from two sides that are equal.
  EXPECT_TRUE(hub.Has("Compare orders data done. No differences found (empty)")) << ::testing::PrintToString(hub.Texts());
  m_db[0].Exec("drop table if exists " + m_t);
}

}  // namespace
