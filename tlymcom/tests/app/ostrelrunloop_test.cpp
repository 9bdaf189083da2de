/*
 * Runs whole command-line batches through COstrelRunLoop against an in-memory host and checks
 * which tasks ran, what was logged and with which code the batch ended. The host queues the loop's
 * posted results instead of acting on them; the fixture's Drive then plays the event loop, handing
 * those results back and reporting tasks as ended until an exit code is set. Log lines go from the
 * message hub through the event log to a writer that appends them to the fixture's record. The
 * command line is a process-wide instance, so it is destroyed before the next batch makes its own.
 */
#include <gtest/gtest.h>

#include <strings.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "platform/eventlog.h"
#include "platform/profile.h"
#include "qvcom/report/qveventlog.h"
#include "testsupport/logcapture.h"
#include "tlymcom/app/ostrelrunloop.h"

using tlytest::HubCapture;

namespace {
// The fixture owns this record and the writer just refers to it, so the events can still be read
// after a writer is gone.
struct Recorded {
  std::mutex lock;
  std::vector<plt::EventRecord> events;
};

class RecordingWriter : public plt::EventLogWriter {
 public:
  explicit RecordingWriter(Recorded& r) : m_r(r) {}
  bool Open(const std::string&) override { return true; }
  bool Write(const plt::EventRecord& ev) override {
    std::lock_guard g(m_r.lock);
    m_r.events.push_back(ev);
    return true;
  }
  void Close() override {}

 private:
  Recorded& m_r;
};

// A workspace with roots and a scheduler whose tasks end when the test says.
class FakeHost : public IOstrelRunHost {
 public:
  // The tests use 2 for a root that is open at once, 1 or 0 for one whose opening is settled later
  // by OnCmpRootOpened, and 7 for one that fails to open.
  struct RootDef {
    std::string names[2];
    int32_t open;  // answer of OpenCmpRoot
  };
  std::vector<RootDef> roots;
  std::map<std::string, int32_t> refuse;  // task name -> scheduler failure
  std::vector<std::string> ran;
  std::vector<std::string> schedulingErrors;
  // Results wait here until a test passes them to RunNextCommand, so the loop is not entered again
  // from inside its own PostBatchRun call.
  std::deque<int32_t> posted;
  std::optional<int32_t> exitCode;

  // Both names must match, without regard to case. The result points into the roots vector, so a
  // test must not add or remove roots while a loop is using them.
  Root FindCmpRoot(const std::string names[2]) override {
    for (auto& r : roots) {
      if (strcasecmp(r.names[0].c_str(), names[0].c_str()) == 0 &&
          strcasecmp(r.names[1].c_str(), names[1].c_str()) == 0)
        return &r;
    }
    return nullptr;
  }
  std::string GetCmpRootName(Root root) override {
    auto* r = static_cast<RootDef*>(root);
    return r->names[0] + " / " + r->names[1];
  }
  std::string GetWorkspaceName() override { return "Work"; }
  int32_t OpenCmpRoot(Root root) override { return static_cast<RootDef*>(root)->open; }
  // A refused task returns its failure before it reaches ran, so ran lists accepted tasks alone.
  // Accepting one does not finish it: that takes a call of OnCommandTaskEnd.
  int32_t RunScheduledTask(Root, const std::string& task) override {
    auto it = refuse.find(task);
    if (it != refuse.end()) return it->second;
    ran.push_back(task);
    return 0;
  }
  void PostBatchRun(int32_t result) override { posted.push_back(result); }
  void LogSchedulingError(const std::string& text) override { schedulingErrors.push_back(text); }
  void ExitWithCode(int32_t code) override {
    EXPECT_FALSE(exitCode.has_value()) << "exited twice";
    exitCode = code;
  }
};

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tlyrunXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    plt::SetAppProfileName("RunLoopTest");
    // The factory captures the fixture, which is why TearDown replaces it with an empty one before
    // the fixture goes away.
    plt::SetEventLogWriterFactory([this] { return std::make_unique<RecordingWriter>(m_rec); });
    // As a batch has it: the event log is a sink of the message hub.
    CQVEventLog& log = CQVEventLog::GetInstance();
    log.Init();
    // With just warnings and errors let through, a batch in which all goes well must leave the
    // record empty.
    log.SetFilter(LOGTYPE::WARNING.GetMask() | LOGTYPE::ERR.GetMask());
    CQVMsg::Get().AddLog(&log);
  }
  void TearDown() override {
    // The hub holds a plain pointer to the log, so the log is taken off it before DestroyInstance
    // ends that object.
    CQVMsg::Get().RemoveLog(&CQVEventLog::GetInstance());
    COstrelCmdLine::DestroyInstance();
    CQVEventLog::DestroyInstance();
    plt::SetEventLogWriterFactory({});
    plt::SetAppProfileName("");
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(m_dir);
  }
  // Returns a copy made under the lock, so callers can walk it without holding the lock
  // themselves.
  std::vector<std::pair<uint16_t, std::string>> Events() {
    std::lock_guard g(m_rec.lock);
    std::vector<std::pair<uint16_t, std::string>> out;
    for (auto& e : m_rec.events) out.emplace_back(e.type, e.text);
    return out;
  }
  bool HasEvent(uint16_t type, const std::string& text) {
    for (auto& [t, s] : Events()) {
      if (t == type && s.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Ends scheduled tasks with the given results, and passes posted batch
  // results back, until the loop exits.
  void Drive(COstrelRunLoop& loop, FakeHost& host, std::deque<int32_t> results) {
    // Counts the entries of host.ran already reported as ended, so each accepted task is ended
    // once, in the order it started.
    size_t ended = 0;
    // The bound turns a loop that keeps posting without exiting into a failed exit code check
    // instead of a hang.
    for (int guard = 0; guard < 100 && !host.exitCode; ++guard) {
      if (!host.posted.empty()) {
        int32_t r = host.posted.front();
        host.posted.pop_front();
        loop.RunNextCommand(r);
      } else if (ended < host.ran.size()) {
        ++ended;
        // Once the given results run out, the remaining tasks end with 0.
        int32_t r = results.empty() ? 0 : results.front();
        if (!results.empty()) results.pop_front();
        loop.OnCommandTaskEnd(r);
      } else {
        // Nothing is posted and no task is running, so no further step could move the loop; the
        // caller sees the missing exit code.
        break;
      }
    }
  }
  std::filesystem::path m_dir;
  Recorded m_rec;
};
}  // namespace

TEST_F(RunLoopTest, TasksRunInOrderAndAllGoodExitsZero) {
  HubCapture cap;
  // Each -r takes two root names and then tasks up to the next -r: t1 and t2 belong to A B, t3 to
  // c d. The case differs from the host's roots on purpose, as the lookup has to ignore it.
  COstrelCmdLine* cl = new COstrelCmdLine("-r A B t1 t2 -r c d t3");
  FakeHost host;
  host.roots = {{{"a", "b"}, 2}, {{"C", "D"}, 2}};
  COstrelRunLoop loop(*cl, host);
  loop.Start();
  Drive(loop, host, {0, 0, 0});
  EXPECT_EQ(host.ran, (std::vector<std::string>{"t1", "t2", "t3"}));
  ASSERT_TRUE(host.exitCode);
  EXPECT_EQ(*host.exitCode, 0);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(cap->Count(LOGTYPE::ERR), 0u);
}

TEST_F(RunLoopTest, ExitCodes) {
  // Results are handed out one per started task. A failure outranks a cancel and a cancel outranks
  // success, in either order: {4096, -2} and {-2, 4096} both exit with -1, {4096, 0} with 4096. A
  // root that is missing or fails to open also gives -1, though later roots still run.
  struct Case {
    const char* cmdLine;
    std::vector<FakeHost::RootDef> roots;
    std::deque<int32_t> results;
    int32_t exit;
    std::vector<std::string> ran;
    const char* hubError;
    uint16_t eventType;
    const char* event;
  } cases[] = {
      {"-r A B t", {}, {}, -1, {}, "Comparison root 'A/B' was not found in workspace 'Work'", 0, nullptr},
      {"-r A B", {{{"A", "B"}, 2}}, {}, -1, {}, nullptr, 0, nullptr},
      {"-r A B t", {{{"A", "B"}, 2}}, {4096}, 4096, {"t"}, nullptr, plt::EVENTLOG_WARNING_TYPE,
       "Command line task 't' was canceled"},
      // A failure is not undone by a later success, nor a cancel.
      {"-r A B t u", {{{"A", "B"}, 2}}, {-5, 0}, -1, {"t", "u"}, nullptr, plt::EVENTLOG_ERROR_TYPE,
       "Command line task 't' exited with error code -5"},
      {"-r A B t u", {{{"A", "B"}, 2}}, {0, -7}, -1, {"t", "u"}, nullptr, plt::EVENTLOG_ERROR_TYPE,
       "Command line task 'u' exited with error code -7"},
      {"-r A B t u", {{{"A", "B"}, 2}}, {4096, 0}, 4096, {"t", "u"}, nullptr, plt::EVENTLOG_WARNING_TYPE,
       "Command line task 't' was canceled"},
      {"-r A B t u", {{{"A", "B"}, 2}}, {4096, -2}, -1, {"t", "u"}, nullptr, plt::EVENTLOG_ERROR_TYPE,
       "Command line task 'u' exited with error code -2"},
      {"-r A B t u", {{{"A", "B"}, 2}}, {-2, 4096}, -1, {"t", "u"}, nullptr, plt::EVENTLOG_WARNING_TYPE,
       "Command line task 'u' was canceled"},
      // The bare sign bit fails the batch and says so.
      {"-r A B t", {{{"A", "B"}, 2}}, {INT32_MIN}, -1, {"t"}, nullptr, plt::EVENTLOG_ERROR_TYPE,
       "Command line task 't' exited with error code -2147483648"},
      {"-r X Y t -r A B u", {{{"A", "B"}, 2}}, {0}, -1, {"u"}, "Comparison root 'X/Y' was not found", 0, nullptr},
      {"-r A B u -r X Y t", {{{"A", "B"}, 2}}, {0}, -1, {"u"}, "Comparison root 'X/Y' was not found", 0, nullptr},
      {"-r A B t", {{{"A", "B"}, 7}}, {}, -1, {}, "Failed to open comparison root A / B", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmdLine);
    HubCapture cap;
    {
      // All cases share one fixture, so events of the previous case would otherwise satisfy or
      // spoil the checks of this one.
      std::lock_guard g(m_rec.lock);
      m_rec.events.clear();
    }
    COstrelCmdLine* cl = new COstrelCmdLine(c.cmdLine);
    FakeHost host;
    host.roots = c.roots;
    COstrelRunLoop loop(*cl, host);
    loop.Start();
    Drive(loop, host, c.results);
    ASSERT_TRUE(host.exitCode);
    EXPECT_EQ(*host.exitCode, c.exit);
    EXPECT_EQ(host.ran, c.ran);
    if (c.hubError) {
      bool found = false;
      // The expected text must start the message; what follows it is left open, so a case may give
      // just the beginning.
      for (auto& item : cap->Items()) found |= item.level->Is(LOGTYPE::ERR) && item.text.find(c.hubError) == 0;
      EXPECT_TRUE(found) << c.hubError;
    }
    if (c.event) {
      EXPECT_TRUE(HasEvent(c.eventType, c.event)) << c.event;
    } else {
      // No task line: a root's failure is its own message.
      for (auto& [t, text] : Events()) EXPECT_EQ(text.find("Command line task"), std::string::npos) << text;
    }
    COstrelCmdLine::DestroyInstance();
  }
}

TEST_F(RunLoopTest, SchedulerRefusalAndRootsOpenedLater) {
  HubCapture cap;
  COstrelCmdLine* cl = new COstrelCmdLine("-r A B bad good -r C D t3 t4 -r E F t5");
  FakeHost host;
  host.roots = {{{"A", "B"}, 2}, {{"C", "D"}, 1}, {{"E", "F"}, 0}};
  host.refuse["bad"] = -3;
  COstrelRunLoop loop(*cl, host);
  loop.Start();
  // "bad" was refused: the failure is logged and the batch goes on later.
  EXPECT_EQ(host.schedulingErrors, (std::vector<std::string>{"Failed to run task 'bad'"}));
  ASSERT_EQ(host.posted.size(), 1u);
  EXPECT_EQ(host.posted.front(), -3);
  // The loop has already moved on to "good" but not started it; that waits for the posted -3 to
  // come back.
  EXPECT_EQ(loop.GetCurrentTask(), "good");
  loop.RunNextCommand(host.posted.front());
  host.posted.clear();
  EXPECT_EQ(host.ran, (std::vector<std::string>{"good"}));
  loop.OnCommandTaskEnd(0);
  // C/D is opening: nothing runs until it has opened, and then its first task.
  EXPECT_EQ(host.ran.size(), 1u);
  // Ending "good" finished the first command, so the index is at C/D although none of its tasks
  // has started.
  EXPECT_EQ(loop.GetCmdIndex(), 1u);
  loop.OnCmpRootOpened(&host.roots[1], false);
  // The failed root fails its command; E/F is next, not t4.
  EXPECT_TRUE(HasEvent(plt::EVENTLOG_ERROR_TYPE, "Command line task 't3' exited with error code -1"));
  EXPECT_EQ(loop.GetCmdIndex(), 2u);
  EXPECT_EQ(loop.GetCurrentTask(), "t5");
  EXPECT_FALSE(host.exitCode);
  loop.OnCmpRootOpened(&host.roots[2], true);
  EXPECT_EQ(host.ran.back(), "t5");
  loop.OnCommandTaskEnd(0);
  ASSERT_TRUE(host.exitCode);
  // The refusal and the failed root fail the batch, whatever ended last.
  EXPECT_EQ(*host.exitCode, -1);
}

// A process status keeps just the low eight bits, and those are 0 for both 0x1000 and INT32_MIN,
// which would read as success. The cancel code therefore becomes 16, which is 0x1000 shifted right
// by eight, and the negative codes become 255.
TEST(RunLoopStatus, ExitCodesBecomeProcessStatuses) {
  struct Case {
    int32_t code;
    int status;
  } cases[] = {{0, 0}, {-1, 255}, {0x1000, 16}, {INT32_MIN, 255}};
  for (const auto& c : cases) EXPECT_EQ(COstrelRunLoop::ToProcessStatus(c.code), c.status) << c.code;
}

TEST_F(RunLoopTest, AStopEndsTheBatchCanceledAfterTheRunningTask) {
  // With t1 running when the stop comes, a result of 4096 or 0 ends the batch as canceled, while
  // -3 still makes it a failure.
  struct Case {
    std::deque<int32_t> results;
    int32_t exit;
  } cases[] = {{{4096}, 4096}, {{0}, 4096}, {{-3}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.results.front());
    COstrelCmdLine* cl = new COstrelCmdLine("-r A B t1 t2 -r C D t3");
    FakeHost host;
    host.roots = {{{"A", "B"}, 2}, {{"C", "D"}, 2}};
    COstrelRunLoop loop(*cl, host);
    loop.Start();
    ASSERT_EQ(host.ran, std::vector<std::string>{"t1"});
    loop.Cancel();
    // Cancel does not exit by itself while a task is running; the exit comes once t1 has been
    // reported as ended.
    EXPECT_FALSE(host.exitCode);
    Drive(loop, host, c.results);
    EXPECT_EQ(host.ran, std::vector<std::string>{"t1"});
    ASSERT_TRUE(host.exitCode);
    EXPECT_EQ(*host.exitCode, c.exit);
    COstrelCmdLine::DestroyInstance();
  }
  // The record is not cleared between these cases, so this looks at the events of all three
  // together.
  EXPECT_TRUE(HasEvent(plt::EVENTLOG_WARNING_TYPE, "Command line task 't1' was canceled"));
}
