// The drivers' process-wide preparation: once done, the SQLite library the
// SQLite driver runs on keeps no memory statistics, so its connections share
// no statistics mutex.
#include "platform/odbcprocess.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "testsupport/odbcconn.h"
#include "testsupport/tempfiles.h"

namespace {

TEST(OdbcProcess, TheSqliteDriverRunsWithoutMemoryStatistics) {
  // Called from several threads at once, as the first connections of a
  // process may be; the preparation happens once.
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(plt::PrepareOdbcDrivers);
  for (auto& t : threads) t.join();
  void* lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) GTEST_SKIP() << "no system SQLite library";
  ASSERT_TRUE(plt::SqliteMemoryStatisticsOff());

  // A connection through the driver, with some work done: the library it
  // runs on is the one prepared, and with the statistics off nothing is
  // counted.
  tlytest::TempSqlite db;
  tlytest::OdbcConn conn;
  ASSERT_TRUE(conn.Connect(db.ConnString()));
  ASSERT_TRUE(conn.Exec("create table t (a integer primary key, b varchar(100))"));
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(conn.Exec("insert into t values (" + std::to_string(i) + ", 'value " + std::to_string(i) + "')"));
  tlytest::Result r;
  ASSERT_TRUE(conn.Query("select count(*) from t", &r));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][0], "50");
  using MemoryUsed = long long (*)();
  auto used = reinterpret_cast<MemoryUsed>(dlsym(lib, "sqlite3_memory_used"));
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used(), 0);
  dlclose(lib);

  // Later calls change nothing.
  plt::PrepareOdbcDrivers();
  EXPECT_TRUE(plt::SqliteMemoryStatisticsOff());
}

}  // namespace
