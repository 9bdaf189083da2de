// The connection pool against a real PostgreSQL server: the limit and its
// wait, the deadlock guard, the idle closer, dead connections, and the commit
// or commit mode at release.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/tests/pool/pooltest.h"
#include "testsupport/testrepository.h"

using tlytest::HubCapture;
using dstest::DsTest;
using pooltest::Entry;
using pooltest::MustEnd;
using pooltest::TestPool;
using pooltest::Value;
using namespace std::chrono_literals;

namespace {

class PoolTest : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    m_server = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
  }
  // Connects the pool; false (with the failure) when it does not.
  bool Open(TestPool& pool, const tagDataSourceEntry& e) {
    CQVTr::Natives natives;
    bool ok = pool.Connect(natives, e, nullptr) == 0;
    EXPECT_TRUE(ok) << "pool connect";
    return ok;
  }
  template <class F>
  static bool WaitFor(F&& done, std::chrono::milliseconds limit = 10s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  // Ends a backend and waits until it is gone.
  void Terminate(const std::string& pid) {
    tlytest::OdbcConn admin;
    ASSERT_TRUE(admin.Connect(m_server->ConnString()));
    ASSERT_TRUE(admin.Exec("select pg_terminate_backend(" + pid + ", 10000)"));
  }
  std::unique_ptr<tlytest::TestServer> m_server;
};

TEST_F(PoolTest, ThirdAcquirerWaitsForARelease) {
  TLY_REQUIRE_SERVER(*m_server);
  TestPool pool;
  ASSERT_TRUE(Open(pool, Entry(*m_server, true, 2)));
  EXPECT_EQ(pool.GetConnectionCount(), 0u);  // the information connection is not counted
  COstrelDs* a = pool.AcquireConnection(0, nullptr);
  COstrelDs* b = pool.AcquireConnection(0, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.GetStatementsPerConnection(), 1u);  // several statements not allowed: one slot
  EXPECT_EQ(pool.GetConnectionCount(), 2u);

  // The third may be given a connection only once one is given back.
  std::atomic<bool> releasing{false};
  auto third = std::async(std::launch::async, [&] {
    COstrelDs* got = pool.AcquireConnection(0, nullptr);
    EXPECT_TRUE(releasing) << "the third acquirer must wait at the limit";
    return got;
  });
  COstrelDs* given = a;
  releasing = true;
  pool.ReleaseConnection(a, 0);
  EXPECT_EQ(a, nullptr);
  ASSERT_EQ(third.wait_for(10s), std::future_status::ready);
  COstrelDs* c = third.get();
  EXPECT_EQ(c, given);  // the released connection, no third one
  pool.ReleaseConnection(c, 0);
  pool.ReleaseConnection(b, 0);
}

TEST_F(PoolTest, DeadlockGuardRefusesTheSecondWaiterThatHoldsAUse) {
  TLY_REQUIRE_SERVER(*m_server);
  TestPool pool;
  ASSERT_TRUE(Open(pool, Entry(*m_server, true, 2)));
  HubCapture cap;
  // Each thread holds one use, then asks for another: whichever asks first
  // waits for the other's release, and the other would deadlock and is
  // refused at once, so that it gives its use back.
  std::latch holding(2);
  COstrelDs* more[2] = {nullptr, nullptr};
  auto user = [&](int i) {
    COstrelDs* mine = pool.AcquireConnection(0, nullptr);
    EXPECT_NE(mine, nullptr);
    holding.arrive_and_wait();
    more[i] = pool.AcquireConnection(0, nullptr);
    if (more[i]) {
      COstrelDs* got = more[i];
      pool.ReleaseConnection(got, 0);
    }
    pool.ReleaseConnection(mine, 0);
  };
  std::thread t1(user, 0), t2(user, 1);
  t2.join();
  t1.join();
  EXPECT_EQ((more[0] == nullptr) + (more[1] == nullptr), 1) << "exactly one refusal";
  EXPECT_TRUE(cap->Has("Maximum number of connections reached for 'pooled'")) << cap->Dump();
  EXPECT_EQ(pool.GetConnectionCount(), 2u);
}

TEST_F(PoolTest, IdleCloserClosesUnusedConnections) {
  TLY_REQUIRE_SERVER(*m_server);
  struct Case {
    const char* what;
    bool close;
    uint32_t minutes;
  };
  for (const Case& c : {Case{"after the idle time", true, 2}, Case{"at once with no idle time", true, 0},
                        Case{"never when switched off", false, 1}}) {
    TestPool pool;
    pool.SetIdleUnitMs(100);  // a "minute" of 100 ms
    tagDataSourceEntry e = Entry(*m_server, false, 0);
    e.m_bCloseUnusedConnection = c.close;
    e.m_nCloseUnusedMinute = c.minutes;
    ASSERT_TRUE(Open(pool, e));
    COstrelDs* tr = pool.AcquireConnection(0, nullptr);
    ASSERT_NE(tr, nullptr);
    pool.ReleaseConnection(tr, 0);
    if (!c.close) {
      std::this_thread::sleep_for(500ms);
      EXPECT_EQ(pool.GetConnectionCount(), 1u) << c.what;
    } else if (c.minutes == 0) {
      EXPECT_EQ(pool.GetConnectionCount(), 0u) << c.what;
    } else {
      EXPECT_EQ(pool.GetConnectionCount(), 1u) << c.what;
      EXPECT_TRUE(WaitFor([&] { return pool.GetConnectionCount() == 0; }, 5s)) << c.what;
    }
    // The pool still lends after its connections were closed.
    tr = pool.AcquireConnection(0, nullptr);
    EXPECT_NE(tr, nullptr) << c.what;
    pool.ReleaseConnection(tr, 0);
  }
}

TEST_F(PoolTest, KilledBackendIsEvictedAndReplaced) {
  TLY_REQUIRE_SERVER(*m_server);
  TestPool pool;
  // A limit of one: a dead connection that kept its place would starve the pool.
  ASSERT_TRUE(Open(pool, Entry(*m_server, true, 1)));
  COstrelDs* tr = pool.AcquireConnection(0, nullptr);
  ASSERT_NE(tr, nullptr);
  std::string pid = Value(*tr, "select pg_backend_pid()");
  ASSERT_NE(pid, "<error>");
  pool.ReleaseConnection(tr, 0);

  Terminate(pid);

  HubCapture cap;
  // The driver may learn of the loss only when a statement fails: the user of
  // that statement gives the connection back and the next one gets a new one.
  std::string now = "<error>";
  for (int attempt = 0; attempt < 2 && now == "<error>"; ++attempt) {
    tr = pool.AcquireConnection(0, nullptr);
    ASSERT_NE(tr, nullptr) << "attempt " << attempt << cap->Dump();
    now = Value(*tr, "select pg_backend_pid()");
    pool.ReleaseConnection(tr, 0);
  }
  EXPECT_NE(now, "<error>");
  EXPECT_NE(now, pid);
  EXPECT_EQ(pool.GetConnectionCount(), 1u);
}

// A thread holds a statement use of the only connection the pool may open
// when its backend is ended, and learns of it from a failing statement. It
// then asks for another use, directly or by reading a list the pool fills
// that way: the dead connection can never serve it, so the request ends, and
// a live connection serves it (the dead one no longer has a place in the
// limit).
TEST_F(PoolTest, DeadConnectionHeldByItsAskerIsNeverWaitedOn) {
  TLY_REQUIRE_SERVER(*m_server);
  struct Case {
    const char* what;
    std::function<void(COstrelDsPoolList&)> ask;
  };
  const Case cases[] = {
      {"another statement use",
       [](COstrelDsPoolList& pool) {
         COstrelDsList* tr = pool.AcquireConnection(0, nullptr);
         ASSERT_NE(tr, nullptr);
         EXPECT_NE(Value(*tr, "select 1"), "<error>");
         pool.ReleaseConnection(tr, 0);
       }},
      {"the schema list",
       [](COstrelDsPoolList& pool) {
         std::vector<std::string> names;
         for (const auto& s : pool.GetSchemas()) names.push_back(s.c_str());
         EXPECT_NE(std::find(names.begin(), names.end(), "public"), names.end());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      COstrelDsPoolList pool;
      CQVTr::Natives natives;
      ASSERT_EQ(pool.Connect(natives, Entry(*m_server, true, 1, true), nullptr), 0);
      COstrelDsList* held = pool.AcquireConnection(0, nullptr);
      ASSERT_NE(held, nullptr);
      ASSERT_GT(pool.GetStatementsPerConnection(), 1u);
      std::string pid = Value(*held, "select pg_backend_pid()");
      ASSERT_NE(pid, "<error>");
      Terminate(pid);
      EXPECT_EQ(Value(*held, "select 1"), "<error>");

      HubCapture cap;
      MustEnd(std::string("asking for ") + c.what + " while holding a dead connection", 30s, [&] { c.ask(pool); });
      pool.ReleaseConnection(held, 0);
      // The dead connection went with its last use; the live one stays.
      EXPECT_EQ(pool.GetConnectionCount(), 1u) << cap->Dump();
    }
    COstrelComFcd::DestroyInstance();
  }
}

// Sixteen threads take statement and whole uses, each with a second use
// nested in it, while the backends they are served by are ended under them.
// Every thread ends every time, and the pool lends a live connection after.
TEST_F(PoolTest, ManyThreadsWithNestedUsesEndWhileBackendsAreEnded) {
  TLY_REQUIRE_SERVER(*m_server);
  constexpr int kThreads = 16;
  constexpr int kRounds = 25;
  for (uint32_t limit : {1u, 2u}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    TestPool pool;
    ASSERT_TRUE(Open(pool, Entry(*m_server, true, limit, true)));
    std::mutex lock;
    std::vector<std::string> pids;
    std::condition_variable ended;
    int running = kThreads;  // guarded by lock
    std::atomic<int> served{0};
    const auto until = std::chrono::steady_clock::now() + 600ms;
    MustEnd("the threads of the pool", 60s, [&] {
      std::vector<std::thread> workers;
      for (int i = 0; i < kThreads; ++i) {
        workers.emplace_back([&, i] {
          for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < until; ++round) {
            const unsigned long flags = (i + round) % 4 == 0 ? DSPOOL::Whole : 0;
            COstrelDs* outer = pool.AcquireConnection(flags, nullptr);
            if (!outer) continue;
            std::string pid = Value(*outer, "select pg_backend_pid()");
            if (pid != "<error>") {
              std::lock_guard g(lock);
              pids.push_back(pid);
            }
            COstrelDs* inner = pool.AcquireConnection(0, nullptr);
            if (inner) {
              if (Value(*inner, "select 1") == "1") ++served;
              pool.ReleaseConnection(inner, 0);
            }
            pool.ReleaseConnection(outer, flags);
          }
          std::lock_guard g(lock);
          --running;
          ended.notify_all();
        });
      }
      tlytest::OdbcConn admin;
      EXPECT_TRUE(admin.Connect(m_server->ConnString()));
      // At most one kill per period, and only once some use has been served
      // since the last one (so that a slow machine, where a new connection
      // may not serve a second statement within the period, still shows
      // uses between kills), until every thread has ended; the wait ends as
      // soon as the last one does.
      int servedAtKill = 0;
      std::unique_lock lk(lock);
      while (!ended.wait_for(lk, 20ms, [&] { return running == 0; })) {
        if (served.load() == servedAtKill) continue;
        std::string victim = pids.empty() ? std::string() : pids.back();
        pids.clear();
        lk.unlock();
        if (!victim.empty()) {
          servedAtKill = served.load();
          admin.Exec("select pg_terminate_backend(" + victim + ")");
        }
        lk.lock();
      }
      lk.unlock();
      for (auto& t : workers) t.join();
    });
    EXPECT_GT(served.load(), 0);
    EXPECT_LE(pool.GetConnectionCount(), limit);
    // Each connection whose end is not known yet (up to the limit of them:
    // the last kills may have hit connections nobody used again) may serve
    // one failing statement.
    std::string now = "<error>";
    for (uint32_t attempt = 0; attempt <= limit && now == "<error>"; ++attempt) {
      COstrelDs* tr = pool.AcquireConnection(0, nullptr);
      ASSERT_NE(tr, nullptr);
      now = Value(*tr, "select 1");
      pool.ReleaseConnection(tr, 0);
    }
    EXPECT_EQ(now, "1");
  }
}

// Two threads share the one connection by statement uses: the last release
// of one commits, outside the pool's lock, while the other's acquisition
// tests the connection under it. Both reach the connection's health marks
// (a ThreadSanitizer build sees any that is not shared safely), and every
// use is served by the one connection.
TEST_F(PoolTest, StatementUsersOfOneConnectionCommitWhileOthersAcquire) {
  TLY_REQUIRE_SERVER(*m_server);
  TestPool pool;
  ASSERT_TRUE(Open(pool, Entry(*m_server, true, 1, true)));
  std::atomic<int> served{0}, refused{0};
  const auto until = std::chrono::steady_clock::now() + 1s;
  auto user = [&] {
    for (int round = 0; round < 300 && std::chrono::steady_clock::now() < until; ++round) {
      COstrelDs* tr = pool.AcquireConnection(0, nullptr);
      if (!tr) {
        ++refused;
        continue;
      }
      ++served;
      pool.ReleaseConnection(tr, 0);
    }
  };
  std::thread a(user), b(user);
  a.join();
  b.join();
  EXPECT_GT(served.load(), 0);
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(pool.GetConnectionCount(), 1u);
}

class CommitTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    if (!m_server->Available()) return;
    ASSERT_TRUE(m_admin.Connect(m_server->ConnString()));
    m_table = tlytest::UniqueName("tly_pool_");
    ASSERT_TRUE(m_admin.Exec("create table " + m_table + "_p (id int primary key)"));
    ASSERT_TRUE(m_admin.Exec("create table " + m_table + " (id int references " + m_table +
                             "_p deferrable initially deferred)"));
  }
  void TearDown() override {
    if (!m_table.empty()) {
      m_admin.Exec("drop table if exists " + m_table);
      m_admin.Exec("drop table if exists " + m_table + "_p");
    }
    PoolTest::TearDown();
  }
  std::string Count() { return tlytest::Scalar(m_admin, "select count(*) from " + m_table); }
  tlytest::OdbcConn m_admin;
  std::string m_table;
};

TEST_F(CommitTest, LastReleaseCommitsOrRestoresManualCommit) {
  TLY_REQUIRE_SERVER(*m_server);
  ASSERT_TRUE(m_admin.Exec("insert into " + m_table + "_p values (1)"));
  TestPool pool;
  ASSERT_TRUE(Open(pool, Entry(*m_server, true, 1)));

  // Without auto-commit the work is committed when the last use comes back.
  COstrelDs* tr = pool.AcquireConnection(0, nullptr);
  ASSERT_NE(tr, nullptr);
  EXPECT_FALSE(tr->IsAutoCommit());
  ASSERT_TRUE(pooltest::Exec(*tr, "insert into " + m_table + " values (1)"));
  EXPECT_EQ(Count(), "0");
  pool.ReleaseConnection(tr, 0);
  EXPECT_EQ(Count(), "1");

  // With auto-commit each statement is committed at once, and the connection
  // comes back in manual commit.
  tr = pool.AcquireConnection(DSPOOL::AutoCommit, nullptr);
  ASSERT_NE(tr, nullptr);
  EXPECT_TRUE(tr->IsAutoCommit());
  ASSERT_TRUE(pooltest::Exec(*tr, "insert into " + m_table + " values (1)"));
  EXPECT_EQ(Count(), "2");
  pool.ReleaseConnection(tr, DSPOOL::AutoCommit);
  tr = pool.AcquireConnection(0, nullptr);
  ASSERT_NE(tr, nullptr);
  EXPECT_FALSE(tr->IsAutoCommit());
  pool.ReleaseConnection(tr, 0);
}

TEST_F(CommitTest, FailedCommitAtReleaseIsReportedAndRolledBack) {
  TLY_REQUIRE_SERVER(*m_server);
  TestPool pool;
  ASSERT_TRUE(Open(pool, Entry(*m_server, true, 1)));
  COstrelDs* tr = pool.AcquireConnection(0, nullptr);
  ASSERT_NE(tr, nullptr);
  // The deferred foreign key fails only at the commit.
  ASSERT_TRUE(pooltest::Exec(*tr, "insert into " + m_table + " values (42)"));
  HubCapture cap;
  pool.ReleaseConnection(tr, 0);
  EXPECT_TRUE(cap->Has("Failed to commit the work on pooled")) << cap->Dump();
  EXPECT_EQ(Count(), "0");
  // The connection is clean for its next user.
  tr = pool.AcquireConnection(0, nullptr);
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(Value(*tr, "select 7"), "7");
  pool.ReleaseConnection(tr, 0);
}

TEST_F(PoolTest, NotConnectedPoolLendsNothing) {
  TestPool pool;
  EXPECT_EQ(pool.AcquireConnection(0, nullptr), nullptr);
  COstrelDs* stranger = nullptr;
  pool.ReleaseConnection(stranger, 0);
  EXPECT_FALSE(pool.IsConnected());
}

}  // namespace
