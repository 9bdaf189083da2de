/*
 * Tests how a multi-log passes lines on to its sinks, and the filter and pause state that a sink
 * carries. LogCapture sinks keep what arrives, so the tests compare recorded texts. A multi-log is
 * a sink too and can be nested; a line is passed down the chains to the sinks at their ends, and
 * the call answers 0 when there is one and 1 when there is none. Sinks are handed over as plain
 * pointers, so they have to stay alive while they are attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "qvcom/report/qvlog.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/logcapture.h"

TEST(MultiLog, WithoutSinksEveryOperationAnswersOne) {
  CQVMultiLog m;
  EXPECT_EQ(m.Log(LOGTYPE::ERR, "x"), 1);
  EXPECT_EQ(m.LogBlank(LOGTYPE::STATUS), 1);
  EXPECT_EQ(m.LogHeader("h"), 1);
  EXPECT_EQ(m.LogFooter(LOGTYPE::STATUS, "f"), 1);
  EXPECT_EQ(m.LogMsg(MSGTYPE::ERR, "t", "c", 0, "r", 0), 1);
  EXPECT_EQ(m.LogMsg("HY000", 1, "t", -1, nullptr, "r", ""), 1);
  EXPECT_EQ(m.ClearLogEntry(), 1);
  EXPECT_EQ(m.ClearLogDisplay(), 1);
  EXPECT_EQ(m.LogEnd(0), 1);
}

TEST(MultiLog, ALineThroughNestedMultiLogsReachesEachSinkOnce) {
  tlytest::LogCapture a, b;
  CQVMultiLog inner, middle, outer;
  inner.AddLog(&a);
  middle.AddLog(&inner);
  middle.AddLog(&a);  // a second road to the same sink
  middle.SetLog(&b);
  outer.AddLog(&middle);
  outer.AddLog(&inner);
  // Sink a can be reached by three roads: middle directly, middle through inner, and outer through
  // inner. The ends are gathered into a set first, so it still gets the line once.
  EXPECT_EQ(outer.Log(LOGTYPE::INFORMATION, "once"), 0);
  EXPECT_EQ(a.Texts(), std::vector<std::string>{"once"});
  EXPECT_EQ(b.Texts(), std::vector<std::string>{"once"});
  QVLogSet ends;
  outer.GetLogs(ends, false);
  EXPECT_EQ(ends, (QVLogSet{&a, &b}));
}

// A change of sinks anywhere along the chains is seen by the next line: a
// sink added to or taken from a nested multi-log, the primary sink replaced.
TEST(MultiLog, TheNextLineFollowsEveryChangeOfSinksAlongTheChains) {
  tlytest::LogCapture a, b, c;
  CQVMultiLog inner, outer;
  outer.AddLog(&inner);
  // A nested multi-log with no sinks of its own does not count as one, so the answer is 1.
  EXPECT_EQ(outer.Log(LOGTYPE::INFORMATION, "none"), 1);
  inner.AddLog(&a);
  outer.Log(LOGTYPE::INFORMATION, "one");
  // SetLog replaces the primary sink and leaves added ones alone: "two" reaches both a and b,
  // while "four" reaches only c, because b was replaced and a removed.
  inner.SetLog(&b);
  outer.Log(LOGTYPE::INFORMATION, "two");
  inner.RemoveLog(&a);
  outer.Log(LOGTYPE::INFORMATION, "three");
  inner.SetLog(&c);
  outer.Log(LOGTYPE::INFORMATION, "four");
  inner.RemoveLogs();
  inner.RemoveLog(&c);
  EXPECT_EQ(outer.Log(LOGTYPE::INFORMATION, "five"), 1);
  EXPECT_EQ(a.Texts(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(b.Texts(), (std::vector<std::string>{"two", "three"}));
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{"four"}));
  // A sink that adds another while it takes a line: the line goes on to the
  // sinks collected before, the next reaches the new one too.
  struct Adder : tlytest::LogCapture {
    CQVMultiLog* hub = nullptr;
    CQVLog* more = nullptr;
    int32_t Log(const LOGTYPE& level, const char* text) override {
      // The pointer is cleared before the call, so the sink is added on the first line only.
      if (more) hub->AddLog(std::exchange(more, nullptr));
      return tlytest::LogCapture::Log(level, text);
    }
  } adder;
  tlytest::LogCapture late;
  CQVMultiLog hub;
  adder.hub = &hub;
  adder.more = &late;
  hub.AddLog(&adder);
  hub.Log(LOGTYPE::INFORMATION, "first");
  hub.Log(LOGTYPE::INFORMATION, "second");
  EXPECT_EQ(adder.Texts(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(late.Texts(), (std::vector<std::string>{"second"}));
}

TEST(MultiLog, PausedSinkGetsNothingButTheLineCountsAsHandled) {
  tlytest::LogCapture a;
  CQVMultiLog m;
  m.AddLog(&a);
  a.PauseLog(nullptr);  // the user-interface thread
  EXPECT_EQ(m.Log(LOGTYPE::ERR, "hidden"), 0);
  EXPECT_EQ(a.Count(), 0u);
  // A thread without a worker object counts as the user-interface thread.
  std::thread t([&] { m.Log(LOGTYPE::ERR, "plain thread"); });
  t.join();
  EXPECT_EQ(a.Count(), 0u);
  a.ResumeLog(nullptr);
  m.Log(LOGTYPE::ERR, "shown");
  EXPECT_EQ(a.Texts(), (std::vector<std::string>{"shown"}));
  // A paused multi-log drops the line itself.
  m.PauseLog(nullptr);
  // Still answers 0: a pause means handled, not that there is no sink.
  EXPECT_EQ(m.Log(LOGTYPE::ERR, "dropped"), 0);
  EXPECT_EQ(a.Count(), 1u);
}

TEST(MultiLog, PausingIsPerWorkerThread) {
  tlytest::LogCapture sink;
  CQVMultiLog hub;
  hub.AddLog(&sink);
  struct Arg {
    CQVMultiLog* hub;
  } arg{&hub};
  CQVThread paused(
      [](void* p) -> uint32_t {
        static_cast<Arg*>(p)->hub->Log(LOGTYPE::INFORMATION, "from paused worker");
        return 0;
      },
      &arg);
  CQVThread free(
      [](void* p) -> uint32_t {
        static_cast<Arg*>(p)->hub->Log(LOGTYPE::INFORMATION, "from other worker");
        return 0;
      },
      &arg);
  // The pause is tied to the thread object and is set before that thread runs; set later, the
  // worker's line could slip through first.
  sink.PauseLog(&paused);
  ASSERT_TRUE(CreateThreadSuspend(&paused));
  ASSERT_TRUE(CreateThreadSuspend(&free));
  ResumeThread(&paused);
  ResumeThread(&free);
  // Both workers have to end before the texts are read, and before hub and arg, which they use,
  // leave the stack.
  paused.MsgWaitForSingleObject();
  free.MsgWaitForSingleObject();
  EXPECT_EQ(sink.Texts(), std::vector<std::string>{"from other worker"});
  EXPECT_TRUE(sink.IsLogPaused(&paused));
  EXPECT_FALSE(sink.IsLogPaused(nullptr));
}

TEST(MultiLog, RepeatedAddsNeedAsManyRemoves) {
  tlytest::LogCapture a, p;
  CQVMultiLog m;
  m.AddLog(&a);
  m.AddLog(&a);
  // Adds are counted: two adds and one remove leave the sink attached.
  m.RemoveLog(&a);
  EXPECT_TRUE(m.HasLog(&a));
  m.RemoveLog(&a);
  EXPECT_FALSE(m.HasLog(&a));

  m.SetLog(&p);
  EXPECT_FALSE(m.HasLog());  // the primary sink does not count
  EXPECT_TRUE(m.HasLog(&p));
  // Adding the sink that is already primary raises its count, so the first remove keeps it and the
  // second empties the place.
  m.AddLog(&p);  // primary count 2
  m.RemoveLog(&p);
  EXPECT_EQ(m.GetLog(), &p);
  m.RemoveLog(&p);
  EXPECT_EQ(m.GetLog(), nullptr);
  m.AddLog(&a);
  m.RemoveLogs();
  EXPECT_FALSE(m.HasLog());
  m.AddLog(nullptr);
  m.RemoveLog(nullptr);
}

TEST(LogSink, LevelFilters) {
  tlytest::LogCapture s;
  // Filter 0 lets everything pass. The 0x08 bit covers DIAG, INFORMATION and SUCCESS_WITH_INFO
  // together, but not STATUS.
  struct Case {
    uint32_t filter;
    const LOGTYPE& level;
    bool passes;
  } cases[] = {
      {0, LOGTYPE::SQL, true},          {0x20, LOGTYPE::ERR, true},
      {0x20, LOGTYPE::WARNING, false},  {0x20, LOGTYPE::INFORMATION, false},
      {0x08, LOGTYPE::DIAG, true},      {0x08, LOGTYPE::INFORMATION, true},
      {0x08, LOGTYPE::SUCCESS_WITH_INFO, true}, {0x08, LOGTYPE::STATUS, false},
  };
  for (const auto& c : cases) {
    s.SetFilter(c.filter);
    EXPECT_EQ(s.IsPassFilter(c.level), c.passes) << c.filter << " " << c.level.GetCD();
  }
  s.ClearFilter();
  s.AddFilter(0x20);
  s.AddFilter(0x10);
  // 0x20 and 0x10 were combined, so taking out 0x20 leaves 0x10 and the sink is still filtered.
  s.RemoveFilter(0x20);
  EXPECT_EQ(s.GetFilter(), 0x10u);
  EXPECT_TRUE(s.IsFiltered());
  // A copy keeps the filter and the paused threads.
  s.PauseLog(nullptr);
  tlytest::LogCapture copy;
  // Assigned through the base class, so only the sink's own state is copied and not the captured
  // records.
  static_cast<CQVLog&>(copy) = s;
  EXPECT_EQ(copy.GetFilter(), 0x10u);
  EXPECT_TRUE(copy.IsLogPaused(nullptr));
}

TEST(LogSink, NullLogTakesEverything) {
  CQVMultiLog m;
  m.AddLog(&CQVNullLog::GetInstance());
  // The null log counts as a sink, so the answer is 0, where an empty multi-log would answer 1.
  EXPECT_EQ(m.Log(LOGTYPE::ERR, "gone"), 0);
  EXPECT_EQ(m.LogMsg(MSGTYPE::ERR, "gone", "", 0, "", 0), 0);
  // The sinks go before the instance is destroyed, so m never points to a deleted one.
  m.RemoveLogs();
  CQVNullLog::DestroyInstance();
}
