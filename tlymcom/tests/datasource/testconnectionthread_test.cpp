#include "tlymcom/datasource/testconnectionthread.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/msgqueue.h"
#include "tlymcom/datasource/ostrelutil.h"
#include "testsupport/dsfixture.h"
#include "testsupport/msgwait.h"

using tlytest::HubCapture;
using dstest::DsTest;

namespace {

// The dialog's window: acknowledges the start and keeps the end notice.
class DialogWindow : public plt::Window {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    const uint32_t message = msg.message;
    if (message == CTestConnectionThread::WM_TEST_CONNECTION_BEGIN) {
      ++begins;
      if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
    } else if (const auto* end = plt::ArgsOf<CTestConnectionThread::CTestConnectionEndMsg>(msg)) {
      ++ends;
      result = end->result;
      entry = end->entry;
    }
    return 0;
  }
  // Serves the window until the end notice arrives.
  bool WaitForEnd() {
    tlytest::ServeQueueUntil([&] { return ends != 0; }, std::chrono::seconds(60));
    return ends == 1;
  }
  int begins = 0, ends = 0;
  int32_t result = 99;
  tagDataSourceEntry* entry = nullptr;
};

class TestConnectionTest : public DsTest {};

TEST_F(TestConnectionTest, GoodAndBadEntries) {
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  struct Case {
    const char* what;
    std::string params;
    int32_t result;
  };
  const Case cases[] = {
      {"good", server.ConnString(), 0},
      {"missing file", "Driver=SQLite3;NoCreat=1;Database=" + (m_dir / "none.db").string(), -1},
      {"unknown driver", "Driver=No Such Driver", -1},
  };
  for (const auto& c : cases) {
    tagDataSourceEntry e;
    e.m_strName = c.what;
    e.m_strParams = c.params;
    DialogWindow dialog;
    HubCapture cap;
    {
      CTestConnectionThread test(e, &dialog, nullptr);
      ASSERT_EQ(test.TestConnection(), 1);
      ASSERT_TRUE(dialog.WaitForEnd()) << c.what;
      EXPECT_FALSE(test.GetTr().IsConnected());
    }
    EXPECT_EQ(dialog.begins, 1);
    EXPECT_EQ(dialog.result, c.result) << c.what;
    EXPECT_EQ(dialog.entry, &e);
    // Only a connection that worked says so on the entry.
    EXPECT_EQ(e.m_bAllowMultActiveStmts, c.result == 0) << c.what;
    bool testing = false, connected = false;
    for (const auto& i : cap->Items()) {
      testing |= i.text == std::string("Testing connection to ") + c.what;
      connected |= i.text == "Successfully connected. Disconnecting";
    }
    EXPECT_TRUE(testing) << c.what;
    EXPECT_EQ(connected, c.result == 0) << c.what;
  }
}

TEST_F(TestConnectionTest, DamagedLoginIsNotTried) {
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  auto setup = NewSetup();
  tagDataSourceEntry e;
  e.m_strName = "damaged";
  e.m_strParams = server.ConnString();
  e.m_strUser = "u";
  e.m_strPassword = "p";
  uint32_t n = setup.AddEntry(e);
  tagDataSourceEntry read;
  ASSERT_EQ(setup.GetEntry(n, read), 0);
  read.m_LogInfo[3] ^= 1;
  DialogWindow dialog;
  HubCapture cap;
  {
    CTestConnectionThread test(read, &dialog, nullptr);
    ASSERT_EQ(test.TestConnection(), 1);
    ASSERT_TRUE(dialog.WaitForEnd());
  }
  EXPECT_EQ(dialog.result, -1);
  EXPECT_FALSE(read.m_bAllowMultActiveStmts);
  // The login's two messages, and nothing from a driver.
  EXPECT_EQ(cap->Count(LOGTYPE::ERR), 2u);
}

TEST_F(TestConnectionTest, StopBeforeTheConnectEndsStopped) {
  tlytest::TestServer server(tlytest::ServerKind::SQLite);
  tagDataSourceEntry e;
  e.m_strName = "stopped";
  e.m_strParams = server.ConnString();
  DialogWindow dialog;
  HubCapture cap;
  CQVThread parent([](void*) -> uint32_t { return 0; }, nullptr);
  parent.SignalStop();
  {
    CTestConnectionThread test(e, &dialog, &parent);
    ASSERT_EQ(test.TestConnection(), 1);
    ASSERT_TRUE(dialog.WaitForEnd());
  }
  EXPECT_EQ(dialog.result, 0x1000);
  EXPECT_FALSE(e.m_bAllowMultActiveStmts);
}

// Before the test below: the driver manager keeps the driver list it read first.
TEST(EmbeddedDriver, InstalledDriverPasses) {
  EXPECT_EQ(COstrelUtil::Get().CheckEmbeddedDriver(), 0);
}

// The driver manager reads its driver list from ODBCSYSINI's folder.
class MissingDriverTest : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    const char* old = std::getenv("ODBCSYSINI");
    m_had = old != nullptr;
    if (old) m_old = old;
    std::filesystem::create_directories(m_dir / "odbc");
    std::ofstream(m_dir / "odbc" / "odbcinst.ini") << "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\n";
    std::ofstream(m_dir / "odbc" / "odbc.ini") << "";
    ::setenv("ODBCSYSINI", (m_dir / "odbc").c_str(), 1);
  }
  void TearDown() override {
    if (m_had)
      ::setenv("ODBCSYSINI", m_old.c_str(), 1);
    else
      ::unsetenv("ODBCSYSINI");
    DsTest::TearDown();
  }
  bool m_had = false;
  std::string m_old;
};

// The driver manager keeps the list it read first in a process, and a shard
// of this binary runs many tests in one: the test runs its body in a process
// of its own (this binary again, with this test alone), where the list read
// first is the test's.
constexpr const char* kAloneVar = "TLY_MISSING_DRIVER_ALONE";

TEST_F(MissingDriverTest, EmbeddedEntryReportsWhatToInstall) {
  if (!std::getenv(kAloneVar)) {
    const std::string log = (m_dir / "alone.log").string();
    // Not as a shard, and writing no results file of the shard's.
    const std::string cmd = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE "
                            "-u GTEST_OUTPUT -u XML_OUTPUT_FILE " + std::string(kAloneVar) + "=1 /proc/" +
                            std::to_string(::getpid()) +
                            "/exe --gtest_filter=MissingDriverTest.EmbeddedEntryReportsWhatToInstall > '" + log +
                            "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return;
  }
  std::vector<std::string> drivers;
  ASSERT_TRUE(COstrelUtil::GetInstalledDrivers(drivers));
  EXPECT_EQ(drivers, std::vector<std::string>{"PostgreSQL Unicode"});
  HubCapture cap;
  EXPECT_EQ(COstrelUtil::Get().CheckEmbeddedDriver(), -1);
  ASSERT_EQ(cap->Items().size(), 1u);
  EXPECT_NE(cap->Items()[0].text.find("apt-get install libsqliteodbc"), std::string::npos);
  EXPECT_NE(cap->Items()[0].text.find("\"SQLite3\""), std::string::npos);

  tagDataSourceEntry e;
  e.m_strName = "embedded";
  e.m_strDBName = (m_dir / "rep.db").string();
  DialogWindow dialog;
  {
    CTestConnectionThread test(e, &dialog, nullptr);
    ASSERT_EQ(test.TestConnection(), 1);
    ASSERT_TRUE(dialog.WaitForEnd());
  }
  EXPECT_EQ(dialog.result, -1);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "rep.db"));
}

}  // namespace
