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

class SideStopTest : public DataCmpTest, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {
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
  const std::string m_table = tlytest::UniqueName("ss_t");
  const std::string m_lock = std::to_string(std::hash<std::string>{}(m_table) % 1000000000 + 10000);
  NODE* m_node = nullptr;
};

TEST_P(SideStopTest, AStopEndsTheRunWhileASideWaitsInItsSelect) {
  const auto [held, inlineRun] = GetParam();
  const HeldSelect& h = kHeld[held];
  tlytest::TestServer pg(tlytest::ServerKind::PostgreSQL), maria(tlytest::ServerKind::MariaDB);
  TLY_REQUIRE_SERVER(pg);
  TLY_REQUIRE_SERVER(maria);
  ASSERT_TRUE(Open(pg, maria));
  const int waits = h.kind == tlytest::ServerKind::PostgreSQL ? 0 : 1;
  for (int s : {0, 1}) {
    ASSERT_TRUE(m_db[s].Exec("drop table if exists " + m_table));
    ASSERT_TRUE(m_db[s].Exec("create table " + m_table + " (k integer, v varchar(10))"));
    ASSERT_TRUE(m_db[s].Exec("insert into " + m_table + " values (1, 'a'), (2, 'b')"));
    const std::string select = s == waits ? Named(h.select) : "select k, v from " + m_table;
    ASSERT_TRUE(Describe(s, select, m_table, {{"k", 1}}));
  }
  m_cmp->m_bOrderByInline = inlineRun;
  m_node = new NODE(NODETYPE::RESULTSET);
  m_node->Acquire();
  // The test's own connection to the waiting side holds the lock.
  tlytest::OdbcConn& holder = m_db[waits];
  ASSERT_EQ(tlytest::Scalar(holder, Named(h.hold)), "1");
  tlytest::HubCapture hub;

  CQVThread* thread = nullptr;
  ASSERT_EQ(m_cmp->Retrieve(m_node, nullptr, &thread, tagRetParam{}, RETRIEVE::Start), 0);
  ASSERT_NE(thread, nullptr);
  bool waiting = false;
  for (auto until = std::chrono::steady_clock::now() + 60s;
       !(waiting = tlytest::Scalar(holder, Named(h.waiting)) != "0") && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(20ms);  // polling the server's view of its sessions
  EXPECT_TRUE(waiting) << hub.Dump();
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

INSTANTIATE_TEST_SUITE_P(Products, SideStopTest,
                         ::testing::Combine(::testing::Values(size_t{0}, size_t{1}), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "PostgreSQL" : "MariaDB") + "Waits" +
                                  (std::get<1>(info.param) ? "Inline" : "");
                         });

}  // namespace
