// Scaffolding of the pool tests: a pool whose idle time unit a test can
// shorten, a statement runner on a pooled connection, and the PostgreSQL
// backend id of a connection.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "testsupport/dsfixture.h"

namespace pooltest {

class TestPool : public COstrelDsPool<COstrelDs> {
 public:
  using COstrelDsPool::SetIdleUnitMs;
};

// Runs one statement that returns no rows: true when it succeeded.
inline bool Exec(CQVTr& tr, const std::string& sql) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &h) != SQL_SUCCESS) return false;
  SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}

// The first value of a query, or "<error>".
inline std::string Value(CQVTr& tr, const std::string& sql) {
  std::vector<COstrelRepQuery::Row> rows;
  if (COstrelRepQuery::Select(tr, sql.c_str(), {}, rows, "test") != 0) return "<error>";
  return COstrelRepQuery::Text(rows[0], 0);
}

// An entry for the server with the pool's switches.
inline tagDataSourceEntry Entry(const tlytest::TestServer& server, bool limit, uint32_t max, bool multi = false) {
  tagDataSourceEntry e = dstest::ServerEntry(server, "pooled");
  e.m_nEntry = 7;
  e.m_bLimitConnections = limit;
  e.m_nMaxConnections = max;
  e.m_bAllowMultActiveStmts = multi;
  e.m_bCloseUnusedConnection = false;
  return e;
}

// Runs work on a thread of its own and waits for it. A thread that waits for
// ever cannot be ended, so when the work has not ended within the limit the
// test program ends with the failure.
inline void MustEnd(const std::string& what, std::chrono::seconds limit, const std::function<void()>& work) {
  std::promise<void> done;
  std::thread t([&] {
    work();
    done.set_value();
  });
  if (done.get_future().wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << what << " did not end within " << limit.count() << " s";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  t.join();
}

// One thread holds the pool's only connection whole while another, already
// waiting for a connection of that pool, asks for what `ask` reads; then the
// holder asks too. Neither may wait for the other: the holder is refused (the pool's
// deadlock guard), gives its connection back, and the waiter goes on. Two
// threads left waiting for each other end the test program, which nothing
// else could end.
template <class Pool>
void ExpectHolderAndWaiterBothEnd(Pool& pool, const std::function<void()>& ask) {
  std::promise<void> held, waiting, holderDone, waiterDone;
  std::thread holder([&] {
    auto* tr = pool.AcquireConnection(DSPOOL::Whole, nullptr);
    held.set_value();
    waiting.get_future().wait();
    EXPECT_TRUE(pool.WaitForWaitingThreads(1, std::chrono::seconds(30))) << "the waiter never waited";
    ask();
    pool.ReleaseConnection(tr, DSPOOL::Whole);
    holderDone.set_value();
  });
  held.get_future().wait();
  std::thread waiter([&] {
    waiting.set_value();
    ask();
    waiterDone.set_value();
  });
  const bool ended = holderDone.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready &&
                     waiterDone.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  if (!ended) {
    ADD_FAILURE() << "the holder and the waiter wait for each other";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  holder.join();
  waiter.join();
}

}  // namespace pooltest
