/*
 * Tests the event log sink mostly against a recording writer: what each call returns, which
 * records reach the writer, and how limits, filter and failures change that. The fixture sets up a
 * temporary profile and a writer factory before each test; whatever shapes the log, such as
 * limits, version or a failing open, is set before the first GetInstance call creates it. Records
 * travel from the log through RecordingWriter into the fixture's Recorded, and TearDown destroys
 * the log while that is still alive. The syslog tests replace the factory and name a local
 * datagram socket instead.
 */
#include "qvcom/report/qveventlog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <mutex>

#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"

using tlytest::HubCapture;
#include "platform/profile.h"
#include "qvcom/base/qvappinfo.h"

namespace {

// Keeps every event it is given; can be told to fail.
struct Recorded {
  // Held by Open, Write and Events, so a copy of the events is never taken halfway through a push.
  std::mutex lock;
  std::string source;
  std::vector<plt::EventRecord> events;
  // Takes effect only if set before the log is created, because the source is opened then.
  bool failOpen = false;
  bool failWrite = false;
};

// Holds only a reference, so the records stay readable after the log has dropped its writer. The
// Recorded has to outlive it.
class RecordingWriter : public plt::EventLogWriter {
 public:
  explicit RecordingWriter(Recorded& r) : m_r(r) {}
  bool Open(const std::string& source) override {
    std::lock_guard g(m_r.lock);
    m_r.source = source;
    // errno is set as a failing system call would leave it, so that code reporting the system's
    // reason finds one.
    if (m_r.failOpen) errno = EACCES;
    return !m_r.failOpen;
  }
  bool Write(const plt::EventRecord& ev) override {
    std::lock_guard g(m_r.lock);
    if (m_r.failWrite) {
      errno = ENOSPC;
      return false;
    }
    m_r.events.push_back(ev);
    return true;
  }
  void Close() override {}

 private:
  Recorded& m_r;
};

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    plt::SetAppProfileName("EventLogTest");
    // The factory captures this fixture, which is gone after the test; TearDown therefore puts an
    // empty factory in its place.
    plt::SetEventLogWriterFactory([this] { return std::make_unique<RecordingWriter>(m_rec); });
  }
  void TearDown() override {
    // Goes first, while m_rec and the profile still exist. The next test then starts with a new
    // log, zero counts and limits read afresh.
    CQVEventLog::DestroyInstance();
    plt::SetEventLogWriterFactory({});
    plt::SetAppProfileName("");
    ::unsetenv("XDG_CONFIG_HOME");
  }
  std::vector<plt::EventRecord> Events() {
    std::lock_guard g(m_rec.lock);
    return m_rec.events;
  }
  tlytest::TempDir m_tmp;  // removed with everything in it after the test
  // Must stay below m_tmp: members are initialised in the order they are declared, and this one
  // reads the folder's path.
  const std::filesystem::path m_dir{m_tmp.Path()};
  Recorded m_rec;
};

TEST_F(EventLogTest, LimitsHoldBackAndCount) {
  auto& log = CQVEventLog::GetInstance();
  EXPECT_TRUE(CQVEventLog::HasInstance());
  EXPECT_EQ(log.GetLimit(LOGTYPE::WARNING), 20);
  // The default limit of 20 is used up here, so the next warning answers 1 and is held back. The
  // forced one passes all the same, which makes 20 + 1 = 21 records, without "w21".
  for (int i = 0; i < 20; ++i) EXPECT_EQ(log.LogWarning("w", 0), 0);
  EXPECT_EQ(log.LogWarning("w21", 0), 1);
  EXPECT_EQ(log.GetHeldBackCount(LOGTYPE::WARNING), 1);
  EXPECT_EQ(log.LogWarning("forced", CQVEventLog::LOG_BYPASS_LIMIT), 0);
  auto ev = Events();
  ASSERT_EQ(ev.size(), 21u);
  EXPECT_EQ(ev.back().strings, std::vector<std::string>{"forced"});
  EXPECT_EQ(ev.back().type, plt::EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(ev.back().eventId, 200u);
  EXPECT_EQ(ev.back().category, 3);
  EXPECT_EQ(ev.back().text, "forced\r\n");
  // Other levels have limits of their own.
  EXPECT_EQ(log.LogError("e", 0), 0);
}

TEST_F(EventLogTest, LimitsComeFromTheProfile) {
  // Written before the first GetInstance, so that the new log finds these limits whenever it reads
  // them. STATUS gets no entry and keeps the default of 20.
  plt::AppProfile().WriteInt("EventLog\\Limit", "ERR", 2);
  plt::AppProfile().WriteInt("EventLog\\Limit", "WARN", 3);
  auto& log = CQVEventLog::GetInstance();
  EXPECT_EQ(log.GetLimit(LOGTYPE::ERR), 2);
  EXPECT_EQ(log.GetLimit(LOGTYPE::STATUS), 20);
  // Six warnings against a limit of 3 hold back 3, and four errors against a limit of 2 hold back
  // 2, so the total is 5. The two counts differ so that a mix-up of levels would show in the
  // summary.
  for (int i = 0; i < 6; ++i) log.LogWarning("w", 0);
  for (int i = 0; i < 4; ++i) log.LogError("e", 0);
  EXPECT_EQ(log.GetHeldBackTotal(), 5);
  size_t before = Events().size();
  EXPECT_EQ(log.ReportOverLimitCounts(), 0);
  auto ev = Events();
  // Exactly one record is added. The summary is itself a warning, yet it gets through although the
  // warning limit is already used up.
  ASSERT_EQ(ev.size(), before + 1);
  EXPECT_EQ(ev.back().eventId, 203u);
  EXPECT_EQ(ev.back().type, plt::EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(ev.back().category, 3);
  // Only levels that held something back are named; those with a count of zero are left out.
  EXPECT_EQ(ev.back().strings, (std::vector<std::string>{"5", "Warnings: 3, Errors: 2"}));
  EXPECT_EQ(ev.back().text, "5 item(s) not logged due to log limits.\r\nWarnings: 3, Errors: 2\r\n");
  EXPECT_EQ(log.GetHeldBackTotal(), 5);  // the counts stay
}

TEST_F(EventLogTest, NothingHeldBackWritesNoSummary) {
  auto& log = CQVEventLog::GetInstance();
  EXPECT_EQ(log.ReportOverLimitCounts(), 0);
  EXPECT_TRUE(Events().empty());
}

TEST_F(EventLogTest, FilterDropsWithoutCounting) {
  auto& log = CQVEventLog::GetInstance();
  // 0x30 lets warnings and errors through and stops status lines. A filtered line still answers 0,
  // as handled, but does not enter the written count.
  log.SetFilter(0x30);
  EXPECT_EQ(log.LogStatus("s"), 0);
  EXPECT_EQ(log.GetWrittenCount(LOGTYPE::STATUS), 0);
  EXPECT_EQ(log.LogWarning("w"), 0);
  EXPECT_EQ(log.LogError("e"), 0);
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(EventLogTest, CategoriesAndEventKinds) {
  auto& log = CQVEventLog::GetInstance();
  log.LogSQL("select 1");
  log.LogStatus("status");
  log.LogHeader("header");
  log.LogMsg(MSGTYPE::ERR, "It failed", "Caption", 0, "Routine", 5);
  // The return code follows ODBC: -1 is SQL_ERROR and gives an error event, 1 is
  // SQL_SUCCESS_WITH_INFO and gives an information event.
  log.LogMsg("42000", 102, "Incorrect syntax", int16_t(-1), nullptr, "Exec", "ctx");
  log.LogMsg("01000", 0, "Changed database", int16_t(1), nullptr, "Exec", nullptr);
  EXPECT_EQ(log.LogBlank(LOGTYPE::STATUS), 0);
  auto ev = Events();
  // Seven calls but six events: a blank line answers 0 and writes nothing.
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_EQ(ev[0].category, 4);
  EXPECT_EQ(ev[1].category, 3);
  EXPECT_EQ(ev[2].category, 3);
  EXPECT_EQ(ev[2].type, plt::EVENTLOG_INFORMATION_TYPE);
  EXPECT_EQ(ev[3].eventId, 201u);
  EXPECT_EQ(ev[3].category, 1);
  EXPECT_EQ(ev[3].type, plt::EVENTLOG_ERROR_TYPE);
  EXPECT_EQ(ev[3].text, "[Error][Caption]It failed\r\n");
  EXPECT_EQ(ev[4].eventId, 202u);
  EXPECT_EQ(ev[4].category, 2);
  EXPECT_EQ(ev[4].type, plt::EVENTLOG_ERROR_TYPE);
  EXPECT_EQ(ev[4].strings, (std::vector<std::string>{"SQL Error", "102", "42000", "-1", "Incorrect syntax"}));
  EXPECT_EQ(ev[4].text, "SQL Error. Native Code: 102, SQLState: 42000, Return Code: -1\r\nIncorrect syntax\r\n");
  EXPECT_EQ(ev[5].type, plt::EVENTLOG_INFORMATION_TYPE);
  EXPECT_EQ(log.GetWrittenCount(LOGTYPE::SUCCESS_WITH_INFO), 1);
}

TEST_F(EventLogTest, LinksAreWrittenAsTheirVisibleText) {
  auto& log = CQVEventLog::GetInstance();
  log.LogWarning("Saved to <link type=folder ref=/tmp/out>/tmp/out</link> and <b>done</b>", 0);
  log.LogMsg(MSGTYPE::WARNING, "See <link type=url ref=www.example.org>site</link>", "Cap", 0, "", 0);
  auto ev = Events();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].strings[0], "Saved to /tmp/out and <b>done</b>");
  EXPECT_EQ(ev[1].strings[2], "See site");
}

TEST_F(EventLogTest, CommandLineExitEvent) {
  // The version is in place only while GetInstance runs. The source name still holds it
  // afterwards, which shows that the name is put together once, at creation.
  CQVAppInfo::SetVersion("2.5");
  auto& log = CQVEventLog::GetInstance();
  CQVAppInfo::SetVersion("");
  EXPECT_EQ(m_rec.source, "Tallymatch 2.5 x64");
  log.SetFilter(0x30);  // neither filter nor limits apply
  // The hex text is the code's unsigned 32-bit form, so -1 becomes ffffffff. Only 4096 is a
  // warning and only -1 an error here; INT32_MIN, though negative, is plain information.
  struct Case {
    int32_t rc;
    uint16_t type;
    const char* dec;
    const char* hex;
  } cases[] = {{4096, plt::EVENTLOG_WARNING_TYPE, "4096", "1000"},
               {-1, plt::EVENTLOG_ERROR_TYPE, "-1", "ffffffff"},
               {INT32_MIN, plt::EVENTLOG_INFORMATION_TYPE, "-2147483648", "80000000"},
               {0, plt::EVENTLOG_INFORMATION_TYPE, "0", "0"},
               {1, plt::EVENTLOG_INFORMATION_TYPE, "1", "1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(log.LogCommandLineExit(c.rc, "-r A B Task"), 0);
    auto ev = Events().back();
    EXPECT_EQ(ev.eventId, 204u);
    EXPECT_EQ(ev.category, 3);
    EXPECT_EQ(ev.type, c.type) << c.rc;
    EXPECT_EQ(ev.strings, (std::vector<std::string>{c.dec, c.hex, "-r A B Task"}));
  }
  EXPECT_EQ(Events().back().text,
            "Command line run exited with return code 1 (0x1). Command Line:\r\r\n-r A B Task\r\n");
  EXPECT_EQ(log.GetWrittenCount(LOGTYPE::STATUS), 0);
}

TEST_F(EventLogTest, CommandLineRecordHidesPasswords) {
  auto& log = CQVEventLog::GetInstance();
  log.SetFilter(0x30);
  // In an ODBC connection string a braced value may hold semicolons, and a doubled closing brace
  // stands for one. The mask must run to the real closing brace: stopping at the semicolon would
  // leave "b}}c" readable. The key matches in either case, and the five stars do not give away the
  // length.
  EXPECT_EQ(log.LogCommandLineExit(0, "-c \"DSN=x;PWD=hunter2\" -d \"Pwd={a;b}}c}\" -r A B T"), 0);
  auto ev = Events().back();
  ASSERT_EQ(ev.strings.size(), 3u);
  EXPECT_EQ(ev.strings[2], "-c \"DSN=x;PWD=*****\" -d \"Pwd={*****}\" -r A B T");
  for (const char* secret : {"hunter2", "a;b", "}c"}) EXPECT_EQ(ev.text.find(secret), std::string::npos) << ev.text;
}

TEST_F(EventLogTest, UnregisteredSourceWritesNothing) {
  m_rec.failOpen = true;
  HubCapture cap;
  testing::internal::CaptureStdout();
  auto& log = CQVEventLog::GetInstance();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Failed to register application event source"), std::string::npos);
  EXPECT_FALSE(log.HasEventSource());
  // Without a source each of these calls answers -1, unlike the 0 of a filtered line or the 1 of a
  // held-back one, and nothing is counted.
  EXPECT_EQ(log.LogError("e", 0), -1);
  EXPECT_EQ(log.ReportOverLimitCounts(), -1);
  EXPECT_EQ(log.LogCommandLineExit(0, ""), -1);
  EXPECT_EQ(log.GetWrittenCount(LOGTYPE::ERR), 0);
  ASSERT_FALSE(cap->Items().empty());
  EXPECT_EQ(cap->Items().back().caption, "Register Event Source");
}

// A log that cannot be written is reported once, as syslog, with the
// system's reason; the writes that fail after it add nothing.
TEST_F(EventLogTest, FailedWriteIsReportedOnceNotLooped) {
  auto& log = CQVEventLog::GetInstance();
  // The log is now a sink of the hub it reports its own failures to. Each report comes back to it
  // as a new line, so without a stop one failed write would cause the next without end.
  CQVMsg::Get().AddLog(&log);  // as the executable adds it
  HubCapture cap;
  m_rec.failWrite = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(log.LogError("boom", 0), -1);
  const size_t reported = cap->Items().size();
  EXPECT_EQ(log.LogError("again", 0), -1);
  EXPECT_EQ(log.LogWarning("and again", 0), -1);
  std::string out = testing::internal::GetCapturedStdout();
  // Taken out before TearDown destroys the log, or the hub would keep a pointer to a deleted sink.
  CQVMsg::Get().RemoveLog(&log);
  // A problem goes to standard error through the hub, not to standard output.
  EXPECT_EQ(out, "");
  // The two LogError calls; reports that came back through the hub are not in the count.
  EXPECT_EQ(log.GetWrittenCount(LOGTYPE::ERR), 2);  // still counted as written
  auto items = cap->Items();
  EXPECT_EQ(items.size(), reported);
  ASSERT_GE(items.size(), 2u);
  EXPECT_NE(items[0].text.find("Failed to write to the system log (syslog)"), std::string::npos) << items[0].text;
  EXPECT_EQ(items.back().caption, "ReportEvent");
  for (const auto& i : items) EXPECT_EQ(i.text.find("Overwrite events"), std::string::npos) << i.text;
}

// Through the syslog writer to a datagram socket, as to a syslog daemon.
TEST_F(EventLogTest, SyslogWriterDeliversDatagrams) {
  std::string path = (m_dir / "log").string();
  int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // At most size minus one bytes are copied into a zeroed structure, so the path always ends in a
  // null.
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A datagram that never arrives fails the test after five seconds instead of blocking it for
  // good.
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

  plt::SetEventLogWriterFactory([path] { return std::make_unique<plt::SyslogWriter>(path); });
  auto& log = CQVEventLog::GetInstance();
  EXPECT_EQ(log.LogError("disk full", 0), 0);
  EXPECT_EQ(log.LogCommandLineExit(4096, "-r A B T"), 0);
  char buf[4096];
  // Each recv takes exactly one datagram, so the two records come apart without any separator.
  ssize_t n = ::recv(fd, buf, sizeof buf, 0);
  ASSERT_GT(n, 0);
  std::string first(buf, size_t(n));
  n = ::recv(fd, buf, sizeof buf, 0);
  ASSERT_GT(n, 0);
  std::string second(buf, size_t(n));
  // user facility (8) + err (3); ident is the event source name without
  // blanks, so that a daemon reads the process id as the tag's.
  EXPECT_EQ(first.rfind("<11>", 0), 0u) << first;
  EXPECT_NE(first.find(" Tallymatch-x64[" + std::to_string(::getpid()) + "]: disk full"), std::string::npos) << first;
  EXPECT_EQ(first.back(), 'l');
  // 8 + 4, since return code 4096 is sent as a warning.
  EXPECT_EQ(second.rfind("<12>", 0), 0u) << second;
  // A very long line arrives cut, at a character boundary.
  std::string longText;
  for (int i = 0; i < 10000; ++i) longText += "\xE2\x80\x93";  // en dashes, 30000 bytes
  EXPECT_EQ(log.LogError(longText.c_str(), 0), 0);
  std::vector<char> big(65536);
  n = ::recv(fd, big.data(), big.size(), 0);
  ASSERT_GT(n, 0);
  std::string third(big.data(), size_t(n));
  EXPECT_LT(third.size(), 17000u);
  // The last six bytes are one whole three-byte dash and three dots. A cut inside a character
  // would leave a broken dash here.
  EXPECT_EQ(third.substr(third.size() - 6), "\xE2\x80\x93...");
  EXPECT_NE(second.find("return code 4096 (0x1000). Command Line:\n-r A B T"), std::string::npos) << second;
  ::close(fd);
}

TEST_F(EventLogTest, SyslogWithoutDaemonDropsQuietly) {
  std::string path = (m_dir / "nobody").string();
  plt::SetEventLogWriterFactory([path] { return std::make_unique<plt::SyslogWriter>(path); });
  auto& log = CQVEventLog::GetInstance();
  // Nothing is bound to the path, yet the source counts as open and the write below answers 0, so
  // a missing daemon does not look like a failed write.
  EXPECT_TRUE(log.HasEventSource());
  EXPECT_EQ(log.LogError("nowhere", 0), 0);
}

}  // namespace
