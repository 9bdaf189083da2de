/*
 * Checks how the test servers are chosen from environment variables, that scratch databases and
 * generated names do not collide, and that WaitUntilRunning notices a statement running in another
 * session. The environment tests put EnvGuard objects in place before they ask for servers, so the
 * result does not depend on the machine's own settings. The parameterized tests at the end need a
 * real PostgreSQL or MariaDB server.
 */
#include "testsupport/servers.h"

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "testsupport/odbcconn.h"
#include "testsupport/tempfiles.h"

namespace {

// Sets (or clears) an environment variable for one test and restores it after.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : m_name(name) {
    // The old value is copied before the change, since setenv or unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvGuard() {
    // An empty m_old means the variable was not set, so it is removed again; a variable that was
    // set to an empty string gets that empty string back.
    if (m_old) {
      ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name.c_str());
    }
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

// A free function because EXPECT_FATAL_FAILURE cannot use local variables of the test that calls
// it; it returns void, as gtest's fatal assertions require.
void RequirePostgres() {
  tlytest::TestServer server(tlytest::ServerKind::PostgreSQL);
  TLY_REQUIRE_SERVER(server);
}

TEST(TestServers, MissingServerFailsUnderCI) {
  EnvGuard ci("CI", "true");
  EnvGuard pg("TLY_PG_CONN", nullptr);
  EXPECT_FATAL_FAILURE(RequirePostgres(), "TLY_PG_CONN is not set");
  // Under CI every server is listed, so a missing one cannot drop out unseen.
  EXPECT_EQ(tlytest::ConfiguredServers().size(), 3u);
}

// CI is cleared because under it all three kinds would be listed. The PostgreSQL string is only
// compared; the test itself opens no connection with it.
TEST(TestServers, ListsSQLiteAndTheServersThatAreSet) {
  EnvGuard ci("CI", nullptr);
  EnvGuard pg("TLY_PG_CONN", "Driver=PostgreSQL Unicode;Server=127.0.0.1");
  EnvGuard maria("TLY_MARIADB_CONN", nullptr);
  EXPECT_EQ(tlytest::ConfiguredServers(),
            (std::vector<tlytest::ServerKind>{tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL}));
  tlytest::TestServer server(tlytest::ServerKind::PostgreSQL);
  EXPECT_TRUE(server.Available());
  EXPECT_EQ(server.ConnString(), "Driver=PostgreSQL Unicode;Server=127.0.0.1");
  EXPECT_FALSE(tlytest::TestServer(tlytest::ServerKind::MariaDB).Available());
}

TEST(TestServers, EachSQLiteServerIsAFreshFileRemovedAfterwards) {
  std::string first;
  {
    tlytest::TestServer a(tlytest::ServerKind::SQLite);
    tlytest::TestServer b(tlytest::ServerKind::SQLite);
    ASSERT_TRUE(a.Available());
    EXPECT_NE(a.ConnString(), b.ConnString());
    tlytest::TempSqlite db;
    // Copied out of the block, because the path is checked again after db and its folder are gone.
    first = db.Path();
    EXPECT_TRUE(std::filesystem::exists(db.Path()));
    EXPECT_EQ(std::filesystem::file_size(db.Path()), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(first).parent_path()));
}

TEST(TestServers, UniqueNamesArePlainIdentifiers) {
  // One letter and up to 39 more characters give the limit of 40.
  const std::regex plain("[a-z][a-z0-9_]{0,39}");
  std::set<std::string> seen;
  // Covers upper case, a leading digit, no prefix, punctuation and too long a prefix. In a process
  // that runs only this test the q's come as names 16 to 18: the suffix is then 14 characters and
  // 26 of the 80 q's are kept.
  const std::string prefixes[] = {"t", "Orders", "9lives", "", "x-y z", std::string(80, 'q')};
  for (const std::string& prefix : prefixes) {
    for (int i = 0; i < 3; ++i) {
      const std::string name = tlytest::UniqueName(prefix);
      EXPECT_TRUE(std::regex_match(name, plain)) << name;
      EXPECT_TRUE(seen.insert(name).second) << "repeated: " << name;
    }
  }
}

// The marker goes into the watcher's query as a pattern: anything but plain
// letters, digits and underscores is refused before a query is made.
TEST(WaitUntilRunning, RefusesMarkersThatAreNotPlainAndSQLite) {
  const std::string markers[] = {"", "x'; drop table t; --", "a%b", "a_b c", "caf\xC3\xA9", "\xFF"};
  for (const std::string& marker : markers) {
    auto r = tlytest::WaitUntilRunning(tlytest::ServerKind::PostgreSQL, "Driver=none", marker);
    EXPECT_FALSE(r) << marker;
  }
  // The marker is plain here, so the refusal must come from the server kind, and the message has
  // to name it.
  auto sqlite = tlytest::WaitUntilRunning(tlytest::ServerKind::SQLite, "Driver=SQLite3;Database=x.db", "plain_1");
  EXPECT_FALSE(sqlite);
  EXPECT_NE(std::string(sqlite.message()).find("SQLite"), std::string::npos);
}

class WaitUntilRunningTest : public ::testing::TestWithParam<tlytest::ServerKind> {
 protected:
  void SetUp() override {
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
  }
  std::unique_ptr<tlytest::TestServer> m_server;
};

TEST_P(WaitUntilRunningTest, SeesAStatementOfAnotherSessionAndOnlyThatOne) {
  const std::string marker = tlytest::UniqueName("running");
  // The marker is selected as a literal so that it stands in the text of the running statement,
  // which the sleep keeps active for two seconds.
  const std::string sql = std::string(GetParam() == tlytest::ServerKind::PostgreSQL ? "select pg_sleep(2), '"
                                                                                    : "select sleep(2), '") +
                          marker + "'";
  // Nothing runs yet: the wait gives up when its time is over.
  EXPECT_FALSE(tlytest::WaitUntilRunning(GetParam(), m_server->ConnString(), marker, std::chrono::milliseconds(200)));
  // Connected before the thread starts, so the thread has only the sleeping statement to run.
  tlytest::OdbcConn sleeper;
  ASSERT_TRUE(sleeper.Connect(m_server->ConnString()));
  std::thread run([&] { EXPECT_TRUE(sleeper.Exec(sql)); });
  // EXPECT rather than ASSERT: returning before join() would destroy a joinable thread, which ends
  // the process, and the thread uses sleeper and sql by reference.
  EXPECT_TRUE(tlytest::WaitUntilRunning(GetParam(), m_server->ConnString(), marker));
  run.join();
}

// SQLite is left out because WaitUntilRunning refuses it.
INSTANTIATE_TEST_SUITE_P(Servers, WaitUntilRunningTest,
                         ::testing::Values(tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
