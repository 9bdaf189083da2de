// A stop of a whole comparison while one side waits on the server in its
// select: the side's statement is cancelled, and the run ends stopped long
// before the server would let the statement go, quietly, in an ordinary and
// in an inline run.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "testsupport/logcapture.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymmn/workspace/node.h"

using namespace datacmp;
using namespace std::chrono_literals;

namespace {

// How a product's select waits for a lock the test holds ({l} the lock's
// name or number, {t} the table), and how the test sees it wait.
struct HeldSelect {
  tlytest::ServerKind kind;
  const char* hold;
  const char* select;
  const char* waiting;  // a count, not 0 while the select waits
  const char* release;
};

const HeldSelect kHeld[] = {
    {tlytest::ServerKind::PostgreSQL, "select 1 from pg_advisory_lock({l})",
     "select k, v from {t} where k > (select 0 from pg_advisory_xact_lock_shared({l}))",
     "select count(*) from pg_locks where locktype = 'advisory' and not granted and objid = {l}",
     "select pg_advisory_unlock({l})"},
    {tlytest::ServerKind::MariaDB, "select get_lock('tly_{l}', 0)",
     "select k, v from {t} where get_lock('tly_{l}', 60) is not null",
     "select count(*) from information_schema.processlist where id <> connection_id() and state = 'User lock' and "
     "info like '%tly_{l}%'",
     "select release_lock('tly_{l}')"},
};

class SideWaitFixture : public DataCmpTest {
 protected:
  void TearDown() override {
    if (m_cmp) {
      m_cmp->StopRetrieveThreadsWait();
      m_cmp->Reset();  // gives back its use of the node
    }
    m_cmp.reset();
    if (m_node) m_node->Release(0);
    DataCmpTest::TearDown();
  }
  // The text with this run's table and lock.
  std::string Named(std::string sql) const {
    for (const auto& [mark, value] : {std::pair{"{t}", &m_table}, std::pair{"{l}", &m_lock}})
      for (size_t at; (at = sql.find(mark)) != std::string::npos;) sql.replace(at, 3, *value);
    return sql;
  }
  // Both sides on PostgreSQL and MariaDB, the side of h's product waiting in
  // its select for the lock the test holds; the run started on `thread`.
  void StartWaiting(const HeldSelect& h, bool inlineRun, CQVThread*& thread) {
    m_pg = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
    m_maria = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::MariaDB);
    TLY_REQUIRE_SERVER(*m_pg);
    TLY_REQUIRE_SERVER(*m_maria);
    ASSERT_TRUE(Open(*m_pg, *m_maria));
    m_nWaits = h.kind == tlytest::ServerKind::PostgreSQL ? 0 : 1;
    for (int s : {0, 1}) {
      ASSERT_TRUE(m_db[s].Exec("drop table if exists " + m_table));
      ASSERT_TRUE(m_db[s].Exec("create table " + m_table + " (k integer, v varchar(10))"));
      ASSERT_TRUE(m_db[s].Exec("insert into " + m_table + " values (1, 'a'), (2, 'b')"));
      const std::string select = s == m_nWaits ? Named(h.select) : "select k, v from " + m_table;
      ASSERT_TRUE(Describe(s, select, m_table, {{"k", 1}}));
    }
    m_cmp->m_bOrderByInline = inlineRun;
    m_node = new NODE(NODETYPE::RESULTSET);
    m_node->Acquire();
    // The test's own connection to the waiting side holds the lock.
    tlytest::OdbcConn& holder = m_db[m_nWaits];
    ASSERT_EQ(tlytest::Scalar(holder, Named(h.hold)), "1");
    ASSERT_EQ(m_cmp->Retrieve(m_node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), 0);
    ASSERT_NE(thread, nullptr);
    m_bWaiting = WaitUntil([&] { return tlytest::Scalar(holder, Named(h.waiting)) != "0"; });
  }
  // Polls the server's view of its sessions, for a minute at most.
  static bool WaitUntil(const std::function<bool()>& done) {
    for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
      if (done()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }
  std::unique_ptr<tlytest::TestServer> m_pg, m_maria;
  int m_nWaits = 0;
  bool m_bWaiting = false;
  const std::string m_table = tlytest::UniqueName("ss_t");
  const std::string m_lock = std::to_string(std::hash<std::string>{}(m_table) % 1000000000 + 10000);
  NODE* m_node = nullptr;
};

class SideStopTest : public SideWaitFixture, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(SideStopTest, AStopEndsTheRunWhileASideWaitsInItsSelect) {
  const auto [held, inlineRun] = GetParam();
  tlytest::HubCapture hub;
  CQVThread* thread = nullptr;
  StartWaiting(kHeld[held], inlineRun, thread);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(m_bWaiting) << hub.Dump();
  const HeldSelect& h = kHeld[held];
  tlytest::OdbcConn& holder = m_db[m_nWaits];
  m_cmp->StopThreads();
  // The select would wait a minute for its lock.
  const bool ended = thread->GetHandle()->Wait(20000) == 0;
  tlytest::Scalar(holder, Named(h.release));
  thread->Join();
  EXPECT_TRUE(ended) << "the run waited for the lock, not for the stop";
  EXPECT_TRUE(thread->GetExitCode() & CQVThread::ResultCanceled) << thread->GetExitCode();
  EXPECT_EQ(m_cmp->GetItemCountBase(), 0u);
  // The cancelled statement is the stop's doing, not an error to report.
  EXPECT_EQ(hub.Count(LOGTYPE::ERR), 0u) << hub.Dump();
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + m_table);
}

// One side stopped alone while it waits in its select: only that side counts
// as retrieving while it waits, and the run reads it again and compares both
// sides' rows once the lock is free.
class SideRereadTest : public SideWaitFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(SideRereadTest, ASideStoppedAloneIsReadAgainBeforeTheRunCompares) {
  const HeldSelect& h = kHeld[GetParam()];
  CQVThread* thread = nullptr;
  StartWaiting(h, false, thread);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(m_bWaiting);
  const int other = 1 - m_nWaits;
  EXPECT_TRUE(m_cmp->IsRetrieveRunning(m_nWaits));
  EXPECT_EQ(m_cmp->GetDoStatus(m_nWaits), DO_STATUS::EXECUTING);
  EXPECT_TRUE(WaitUntil([&] { return !m_cmp->IsRetrieveRunning(other); })) << "the other side read its rows";

  m_cmp->StopRetrieveSideWait(m_nWaits);
  // Read again, the side waits for the lock once more.
  tlytest::OdbcConn& holder = m_db[m_nWaits];
  EXPECT_TRUE(WaitUntil([&] { return tlytest::Scalar(holder, Named(h.waiting)) != "0"; }));
  EXPECT_TRUE(thread->IsRunning());
  tlytest::Scalar(holder, Named(h.release));
  EXPECT_EQ(thread->GetHandle()->Wait(60000), 0);
  thread->Join();
  EXPECT_EQ(thread->GetExitCode() & CQVThread::ResultCanceled, 0u) << thread->GetExitCode();
  EXPECT_EQ(m_cmp->GetItemCountBase(), 2u);
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), 2) << "both rows read on both sides";
  for (int s : {0, 1}) EXPECT_FALSE(m_cmp->IsRetrieveRunning(s)) << s;
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + m_table);
}

INSTANTIATE_TEST_SUITE_P(Products, SideRereadTest, ::testing::Values(size_t{0}, size_t{1}),
                         [](const auto& info) { return std::string(info.param == 0 ? "PostgreSQL" : "MariaDB"); });

INSTANTIATE_TEST_SUITE_P(Products, SideStopTest,
                         ::testing::Combine(::testing::Values(size_t{0}, size_t{1}), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "PostgreSQL" : "MariaDB") + "Waits" +
                                  (std::get<1>(info.param) ? "Inline" : "");
                         });

}  // namespace
