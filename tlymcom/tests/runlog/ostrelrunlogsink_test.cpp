// The run log writer on repositories of every product: what a schedule
// thread and its child threads log while a run is set lands in the run-log
// tables in order, each diagnostic or message with its detail row in the
// same transaction; the writer's own failures stay out of the run log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "testsupport/silencingrelay.h"
#include "tlymcom/tests/runlog/runlogfixture.h"

using runlogtest::RunLogTest;
using runlogtest::Schedule;
using runlogtest::StoredItem;

namespace {

struct ChildWork {
  int lines;
};

uint32_t ChildProc(void* p) {
  auto* w = static_cast<ChildWork*>(p);
  CQVThread* self = CQVThread::GetWorkerThread();
  for (int i = 0; i < w->lines; ++i) self->LogInformation(("child line " + std::to_string(i)).c_str());
  return 0;
}

// Until the queue of the run log holds what `holds` accepts. The run log
// offers no event for the moments the tests wait for.
template <class Holds>
::testing::AssertionResult WaitForQueue(const COstrelRunLog& log, Holds holds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!holds(log.GetQueuedCount())) {
    if (std::chrono::steady_clock::now() > until)
      return ::testing::AssertionFailure() << "still " << log.GetQueuedCount() << " queued";
    std::this_thread::yield();
  }
  return ::testing::AssertionSuccess();
}

// Until the close has queued its end marker behind the given number of
// entries, none of them taken: the logger waits for a connection and the
// close for the logger.
::testing::AssertionResult WaitUntilClosing(const COstrelRunLog& log, size_t entries) {
  return WaitForQueue(log, [&](size_t queued) { return queued == entries + 1; });
}

// Runs a child of the calling schedule thread to its end.
void RunChild(Schedule& s, int lines) {
  ChildWork work{lines};
  CQVThread child(&ChildProc, &work, &s.Thread(), 0);
  ASSERT_TRUE(CreateThreadSuspend(&child));
  ResumeThread(&child);
  child.Join();
}

}  // namespace

TEST_P(RunLogTest, ThreadAndChildThreadEntriesLandInOrderWithTheirDetails) {
  const int32_t run = m_runOid;
  Schedule s;
  s.Run([&](Schedule& sch) {
    CQVThread* t = &sch.Thread();
    t->LogStatus("before the run");  // no run id: ignored
    sch.RunLog().SetRunOid(run);
    t->LogHeader("Compare started");
    t->LogStatus("step 1");
    RunChild(sch, 40);
    t->LogBlank(LOGTYPE::STATUS);
    // A message raised on the schedule thread reaches its logs through the hub.
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Row counts differ", "Compare Warning", 0x31, "Compare", 7);
    // A driver's diagnostic with return code 1 (success with information).
    CQVMsg::Get().LogMsg("01004", 1234, "String data, right truncated", 1, &DBMSTYPE::NONE, "Fetch", nullptr);
    t->LogFooter(LOGTYPE::ERR, "Compare is complete");
    sch.RunLog().ClearRunOid();
    t->LogStatus("after the run");  // ignored again
    sch.RunLog().CloseLogger();
  });

  std::vector<StoredItem> rows = Stored(run);
  ASSERT_EQ(rows.size(), 2u + 40u + 4u) << s.Others().Dump();
  EXPECT_EQ(rows[0].itemType, "HDR");
  EXPECT_EQ(rows[0].logType, "STATUS");
  EXPECT_EQ(rows[0].text, "Compare started");
  EXPECT_EQ(rows[1].itemType, "TEXT");
  EXPECT_EQ(rows[1].text, "step 1");
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[2 + i].text, "child line " + std::to_string(i));
    EXPECT_EQ(rows[2 + i].logType, "INFO");
    EXPECT_FALSE(rows[2 + i].hasDiag || rows[2 + i].hasMsg);
  }
  const StoredItem& blank = rows[42];
  EXPECT_EQ(blank.itemType, "BLANK");
  EXPECT_TRUE(blank.textNull);

  const StoredItem& msg = rows[43];
  EXPECT_EQ(msg.itemType, "MSG");
  EXPECT_EQ(msg.logType, "WARN");
  EXPECT_EQ(msg.text, "Row counts differ");
  ASSERT_TRUE(msg.hasMsg);
  EXPECT_EQ(msg.msgType, "WARN");
  EXPECT_EQ(msg.caption, "Compare Warning");
  EXPECT_EQ(msg.utype, "49");
  EXPECT_EQ(msg.returnCode, "7");
  EXPECT_FALSE(msg.hasDiag);

  const StoredItem& diag = rows[44];
  EXPECT_EQ(diag.itemType, "DIAG");
  EXPECT_EQ(diag.logType, "SUCESSWI");
  EXPECT_EQ(diag.text, "String data, right truncated");
  ASSERT_TRUE(diag.hasDiag);
  EXPECT_EQ(diag.sqlstate, "01004");
  EXPECT_EQ(diag.nativeError, "1234");
  EXPECT_EQ(diag.sqlReturn, "1");
  EXPECT_FALSE(diag.hasMsg);

  EXPECT_EQ(rows[45].itemType, "FOOTER");
  EXPECT_EQ(rows[45].logType, "ERR");
  for (const StoredItem& r : rows) EXPECT_EQ(r.runOid, std::to_string(run));
  // Exactly one detail row each, and nothing for any other item.
  EXPECT_EQ(Count("ostrel_run_log_msg"), "1");
  EXPECT_EQ(Count("ostrel_run_log_diag"), "1");
  EXPECT_EQ(Count("ostrel_run_log"), "46");
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 0u);
}

TEST_P(RunLogTest, TextsAreStoredWholePlainAndEmptyAsNull) {
  std::string big(5 * 1024 * 1024 + 3, 'x');
  for (size_t i = 0; i < big.size(); i += 1013) big[i] = static_cast<char>('a' + i % 26);
  const std::string link = "Saved <link type=folder ref=/tmp/out>/tmp/out</link> now";
  struct Case {
    const char* what;
    const LOGTYPE* level;
    std::string text;
    bool null;
    std::string stored;
  };
  const Case cases[] = {
      {"empty", &LOGTYPE::INFORMATION, "", true, ""},
      {"multi-megabyte", &LOGTYPE::INFORMATION, big, false, big},
      {"link markup is dropped", &LOGTYPE::STATUS, link, false, "Saved /tmp/out now"},
      {"SQL keeps its text literally", &LOGTYPE::SQL, link, false, link},
      {"quotes and separators", &LOGTYPE::WARNING, "it's; -- \"q\" \xc3\xa9", false, "it's; -- \"q\" \xc3\xa9"},
      // What a list of values spells its items and their ends with.
      {"braces, commas and backslashes", &LOGTYPE::WARNING, "{a,\"b\"},\\ \\\"}", false, "{a,\"b\"},\\ \\\"}"},
      {"the word NULL", &LOGTYPE::INFORMATION, "NULL", false, "NULL"},
      {"edge blanks and a closing backslash", &LOGTYPE::INFORMATION, "  x \\", false, "  x \\"},
  };
  Schedule s;
  s.Run([&](Schedule& sch) {
    sch.RunLog().SetRunOid(m_runOid);
    for (const Case& c : cases) sch.Thread().Log(*c.level, c.text.c_str());
    // A caption of the same punctuation, and a message without text.
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "captioned", "c{\"a\",\\} NULL", 0, nullptr, 0);
    CQVMsg::Get().SetLastMessage(MSGTYPE::INFORMATION, "", "", 0, nullptr, 0);
    sch.RunLog().CloseLogger();
  });
  // Read back through the table class: the plain ODBC client reads long
  // values from SQLite in small pieces, which takes minutes for megabytes.
  std::vector<std::pair<int32_t, std::optional<std::string>>> got;
  {
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    ASSERT_NE(tr, nullptr);
    CDOstrelRunLog log;
    log.SetTransObject(tr);
    uint64_t n = 0;
    ASSERT_EQ(log.Retrieve(m_runOid, n), 0);
    for (uint64_t i = 0; i < n; ++i) {
      const auto* r = log.GetRow(i);
      got.emplace_back(r->run_log_oid, r->ind_log_text == SQL_NULL_DATA
                                           ? std::nullopt
                                           : std::optional<std::string>(CDOstrelRunLog::GetLogText(r)));
    }
    log.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
  }
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), std::size(cases) + 2) << s.Others().Dump();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(!got[i].second.has_value(), cases[i].null);
    std::string text = got[i].second.value_or("");
    EXPECT_EQ(text.size(), cases[i].stored.size());
    EXPECT_TRUE(text == cases[i].stored);
  }
  EXPECT_EQ(got[std::size(cases)].second.value_or(""), "captioned");
  EXPECT_EQ(tlytest::Scalar(m_db, "select msg_caption from ostrel_run_log_msg where run_log_oid = " +
                                      std::to_string(got[std::size(cases)].first)),
            "c{\"a\",\\} NULL");
  // The message's empty text and caption are NULL, its row still there.
  EXPECT_FALSE(got.back().second.has_value());
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ostrel_run_log_msg where msg_caption is null and run_log_oid = " +
                                      std::to_string(got.back().first)),
            "1");
}

// A text with bytes that are not UTF-8 (a value read from some database, say)
// is stored as it is where the repository takes it, refused where it does not;
// either way the entries after it are written.
TEST_P(RunLogTest, ATextThatIsNotUtf8DoesNotStopTheEntriesAfterIt) {
  Schedule s;
  s.Run([&](Schedule& sch) {
    sch.RunLog().SetRunOid(m_runOid);
    sch.Thread().LogStatus("before");
    sch.Thread().LogStatus("bad \xff\xfe'; bytes \xc3");
    sch.Thread().LogStatus("after");
    sch.RunLog().CloseLogger();
  });
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 0u) << s.Others().Dump();
  EXPECT_EQ(Count("ostrel_run_log where log_text in ('before', 'after')"), "2") << s.Others().Dump();
}

TEST_P(RunLogTest, CodesAndCaptionsLongerThanTheirColumnsAreCut) {
  const std::string caption(600, 'c');
  Schedule s;
  s.Run([&](Schedule& sch) {
    sch.RunLog().SetRunOid(m_runOid);
    sch.RunLog().LogMsg(MSGTYPE::ERR, "long caption", caption.c_str(), 0x10, "Routine", -5);
    sch.RunLog().LogMsg("HY000XYZ", -7, "long state", -1, &DBMSTYPE::NONE, nullptr, nullptr);
    sch.RunLog().CloseLogger();
  });
  std::vector<StoredItem> rows = Stored(m_runOid);
  ASSERT_EQ(rows.size(), 2u) << s.Others().Dump();
  EXPECT_EQ(rows[0].caption, caption.substr(0, 512));
  EXPECT_EQ(rows[0].returnCode, "-5");
  EXPECT_EQ(rows[1].sqlstate, "HY000");
  EXPECT_EQ(rows[1].logType, "ERR");
  EXPECT_EQ(rows[1].sqlReturn, "-1");
  // The cuts were said where the writer runs, not into the run log.
  EXPECT_TRUE(s.Others().Has("String truncated")) << s.Others().Dump();
}

TEST_P(RunLogTest, AFailingDetailInsertLeavesNoLogRow) {
  ASSERT_TRUE(m_db.Exec("drop table ostrel_run_log_msg"));
  Schedule s;
  s.Run([&](Schedule& sch) {
    sch.RunLog().SetRunOid(m_runOid);
    sch.Thread().LogStatus("first");
    sch.RunLog().LogMsg(MSGTYPE::ERR, "has no detail table", "Caption", 0, nullptr, -1);
    sch.Thread().LogStatus("last");
    sch.RunLog().CloseLogger();
  });
  std::vector<StoredItem> rows;
  tlytest::Result r;
  ASSERT_TRUE(m_db.Query("select log_text from ostrel_run_log order by run_log_oid", &r));
  ASSERT_EQ(r.rows.size(), 2u) << s.Others().Dump();
  EXPECT_EQ(*r.rows[0][0], "first");
  EXPECT_EQ(*r.rows[1][0], "last");
  // The refusal was reported, outside the run log.
  EXPECT_GT(s.Others().Count(LOGTYPE::ERR), 0u) << s.Others().Dump();
  EXPECT_EQ(s.RunLog().GetQueuedCount(), 0u);
}

TEST_P(RunLogTest, TwoRunLogsWritingAtOnceLinkDetailsToTheirOwnRows) {
  const int32_t runs[2] = {m_runOid, AddRun()};
  ASSERT_GT(runs[1], 0);
  // More than one statement's rows each, so that the writers' keys
  // interleave.
  const int kMessages = 250;
  Schedule a, b;
  Schedule* schedules[2] = {&a, &b};
  std::atomic<int> ready{0};
  for (int i = 0; i < 2; ++i) {
    schedules[i]->Start([&, i](Schedule& sch) {
      sch.RunLog().SetRunOid(runs[i]);
      ++ready;
      while (ready < 2) std::this_thread::yield();
      for (int n = 0; n < kMessages; ++n) {
        std::string tag = "run " + std::to_string(i) + " item " + std::to_string(n);
        if (n % 2)
          CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, tag.c_str(), tag.c_str(), 0, nullptr, n);
        else
          CQVMsg::Get().LogMsg("01000", n, tag.c_str(), 1, &DBMSTYPE::NONE, nullptr, nullptr);
      }
      sch.RunLog().CloseLogger();
    });
  }
  a.Join();
  b.Join();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    std::vector<StoredItem> rows = Stored(runs[i]);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kMessages));
    for (int n = 0; n < kMessages; ++n) {
      const StoredItem& r = rows[n];
      std::string tag = "run " + std::to_string(i) + " item " + std::to_string(n);
      EXPECT_EQ(r.text, tag);
      if (n % 2) {
        ASSERT_TRUE(r.hasMsg);
        EXPECT_EQ(r.caption, tag);  // the detail row is the one of this item
        EXPECT_EQ(r.returnCode, std::to_string(n));
      } else {
        ASSERT_TRUE(r.hasDiag);
        EXPECT_EQ(r.nativeError, std::to_string(n));
      }
    }
  }
  EXPECT_EQ(Count("ostrel_run_log_msg"), std::to_string(kMessages));
  EXPECT_EQ(Count("ostrel_run_log_diag"), std::to_string(kMessages));
  // Each wrote several rows per statement all along.
  for (Schedule* sch : schedules) EXPECT_FALSE(sch->Others().Has("written one by one")) << sch->Others().Dump();
}

TEST_P(RunLogTest, CloseLoggerDrainsTheQueueAndTheLoggerStartsOnce) {
  runlogtest::TestRunLog log(nullptr);
  // Without a logger thread there is nothing to wait for.
  log.CloseLogger();
  log.SetRunOid(m_runOid);
  EXPECT_EQ(log.StartLogger(), 1);
  EXPECT_TRUE(log.IsValidRunOid());
  const int kLines = 100;
  for (int i = 0; i < kLines; ++i) log.LogInformation(("line " + std::to_string(i)).c_str());
  log.CloseLogger();
  EXPECT_EQ(log.GetQueuedCount(), 0u);
  EXPECT_EQ(Count("ostrel_run_log"), std::to_string(kLines));
  // A later run starts a new logger thread; the cleared id lets nothing in.
  log.ClearRunOid();
  EXPECT_FALSE(log.IsValidRunOid());
  log.LogInformation("ignored");
  EXPECT_EQ(log.GetQueuedCount(), 0u);
  log.SetRunOid(m_runOid);
  log.LogInformation("second logger");
  log.CloseLogger();
  EXPECT_EQ(Count("ostrel_run_log"), std::to_string(kLines + 1));
  EXPECT_EQ(log.GetDroppedCount(), 0u);
}

TEST_P(RunLogTest, RefusedInsertsAreReportedOutsideTheRunLogAndDoNotLoop) {
  // A run id the repository does not hold: every insert is refused by the
  // foreign key, and the data layer reports it on the logger thread.
  const int32_t missing = m_runOid + 100000;
  Schedule s;
  s.Run([&](Schedule& sch) {
    sch.RunLog().SetRunOid(missing);
    for (int i = 0; i < 3; ++i) sch.Thread().LogStatus("refused");
    sch.RunLog().CloseLogger();
    // Had the reports been queued, they would be here, waiting for a logger.
    EXPECT_EQ(sch.RunLog().GetQueuedCount(), 0u);
  });
  EXPECT_EQ(Count("ostrel_run_log"), "0");
  const size_t errors = s.Others().Count(LOGTYPE::ERR);
  EXPECT_GT(errors, 0u) << s.Others().Dump();
  // A refused insert is the data layer's report, not a dropped entry.
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 0u);
  EXPECT_FALSE(s.Others().Has("were not written"));
}

TEST_P(RunLogTest, EntriesWithoutAConnectionAreCountedAndReportedOnce) {
  ASSERT_EQ(COstrelComFcd::Get()->DisconnectFromRepository(), 0);
  Schedule s;
  s.Run([&](Schedule& sch) {
    sch.RunLog().SetRunOid(m_runOid);
    for (int i = 0; i < 5; ++i) sch.Thread().LogStatus("lost");
    sch.RunLog().ClearRunOid();
    sch.RunLog().CloseLogger();
  });
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 5u);
  const std::string report = "5 run log entries for run_oid " + std::to_string(m_runOid) + " were not written";
  size_t reports = 0;
  for (const auto& r : s.Others().Records()) reports += r.text.find("were not written") != std::string::npos;
  EXPECT_EQ(reports, 1u) << s.Others().Dump();
  EXPECT_TRUE(s.Others().Has(report)) << s.Others().Dump();
  EXPECT_TRUE(s.Others().Has("Failed to acquire connection to repository to log item for run_oid"));
  EXPECT_EQ(s.RunLog().GetQueuedCount(), 0u);
  EXPECT_EQ(Count("ostrel_run_log"), "0");
}

// ---- shutdown when the repository stops answering ----------------------------

namespace {

size_t Reports(tlytest::LogCapture& cap) {
  size_t n = 0;
  for (const auto& r : cap.Records()) n += r.text.find("were not written") != std::string::npos;
  return n;
}

// Another session takes ostrel_run_log whole, so that every insert into it
// waits (PostgreSQL and MariaDB).
::testing::AssertionResult LockRunLogTable(tlytest::ServerKind kind, const std::string& conn,
                                           tlytest::OdbcConn& locker) {
  if (auto ok = locker.Connect(conn); !ok) return ok;
  if (kind == tlytest::ServerKind::PostgreSQL) {
    if (auto ok = locker.Exec("BEGIN"); !ok) return ok;
    return locker.Exec("LOCK TABLE ostrel_run_log IN ACCESS EXCLUSIVE MODE");
  }
  return locker.Exec("LOCK TABLES ostrel_run_log WRITE");
}

::testing::AssertionResult UnlockRunLogTable(tlytest::ServerKind kind, tlytest::OdbcConn& locker) {
  return locker.Exec(kind == tlytest::ServerKind::PostgreSQL ? "ROLLBACK" : "UNLOCK TABLES");
}

}  // namespace

TEST_P(RunLogTest, CloseEndsWhenNoConnectionComesWithinItsWait) {
  ConnectFacade(true, 1);
  COstrelComFcd* fcd = COstrelComFcd::Get();
  // The pool's only connection is held: the logger thread has to wait.
  COstrelDsRepository* held = fcd->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(held, nullptr);

  // Given back within the close wait: everything is written.
  {
    Schedule s;
    s.Start([&](Schedule& sch) {
      sch.RunLog().SetRunOid(m_runOid);
      for (int i = 0; i < 3; ++i) sch.Thread().LogStatus("waited for");
      sch.RunLog().CloseLogger();
    });
    ASSERT_TRUE(WaitUntilClosing(s.RunLog(), 3));
    fcd->ReleaseRepository(held, DSPOOL::Whole);
    s.Join();
    EXPECT_EQ(s.RunLog().GetDroppedCount(), 0u) << s.Others().Dump();
    EXPECT_EQ(Count("ostrel_run_log"), "3");
  }

  // Not given back: the close ends after its wait, and says what was lost.
  held = fcd->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(held, nullptr);
  Schedule s;
  const auto start = std::chrono::steady_clock::now();
  LogAndClose(s, 4, "never written", 300);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  fcd->ReleaseRepository(held, DSPOOL::Whole);
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 4u);
  EXPECT_EQ(Reports(s.Others()), 1u) << s.Others().Dump();
  EXPECT_TRUE(s.Others().Has("4 run log entries for run_oid " + std::to_string(m_runOid) + " were not written"));
  EXPECT_EQ(Count("ostrel_run_log"), "3");
}

// A user who stops a run while every repository connection is busy still gets
// the run's log: the schedule's stop does not end the logger's wait, only the
// close does.
TEST_P(RunLogTest, AStoppedScheduleStillWaitsForAConnection) {
  ConnectFacade(true, 1);
  COstrelComFcd* fcd = COstrelComFcd::Get();
  COstrelDsRepository* held = fcd->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(held, nullptr);
  Schedule s;
  s.Start([&](Schedule& sch) {
    sch.RunLog().SetRunOid(m_runOid);
    for (int i = 0; i < 3; ++i) sch.Thread().LogStatus("before the stop");
    sch.Thread().SignalStop();
    sch.Thread().LogStatus("after the stop");
    sch.RunLog().CloseLogger();
  });
  // Had the stop ended the logger's wait, the entries would have been taken
  // from the queue and dropped.
  ASSERT_TRUE(WaitUntilClosing(s.RunLog(), 4));
  fcd->ReleaseRepository(held, DSPOOL::Whole);
  s.Join();
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 0u) << s.Others().Dump();
  EXPECT_EQ(Count("ostrel_run_log"), "4");
}

// Every entry carries a run that was set when it was logged, while other
// threads switch the run and log at once.
TEST_P(RunLogTest, EntriesCarryTheRunSetWhenTheyWereLogged) {
  const int32_t second = AddRun();
  ASSERT_GT(second, 0);
  runlogtest::TestRunLog log(nullptr);
  // Set before the loggers start, so some entries are certain to carry a run.
  log.SetRunOid(m_runOid);
  std::atomic<int> logged{0}, done{0};
  std::vector<std::thread> loggers;
  for (int t = 0; t < 4; ++t)
    loggers.emplace_back([&] {
      // Few enough to be written quickly: each is a transaction of its own.
      for (int n = 0; n < 50; ++n) {
        log.LogInformation("busy");
        ++logged;
      }
      ++done;
    });
  // The run changes each time the loggers have logged under the last one.
  for (int i = 0, seen = 0; i < 50; ++i) {
    while (logged == seen && done < 4) std::this_thread::yield();
    seen = logged;
    log.ClearRunOid();
    log.SetRunOid(i % 2 ? m_runOid : second);
  }
  log.ClearRunOid();
  for (auto& t : loggers) t.join();
  log.CloseLogger();
  EXPECT_EQ(log.GetDroppedCount(), 0u);
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ostrel_run_log where run_oid is null or run_oid not in (" +
                                      std::to_string(m_runOid) + ", " + std::to_string(second) + ")"),
            "0");
  EXPECT_NE(Count("ostrel_run_log"), "0");
}

INSTANTIATE_TEST_SUITE_P(Servers, RunLogTest, ::testing::ValuesIn(tlytest::ServerKinds()), tlytest::ServerParamName);

// A statement the repository never finishes: the table is locked by another
// session. Products whose running statement can be cancelled, by the driver
// from another thread or by another session on the server.
class RunLogBlockedTest : public RunLogTest {
 protected:
  void CloseBlocked(bool throughDriver, bool onSchedule);
};

TEST_P(RunLogBlockedTest, CloseCancelsAnInsertThatNeverFinishes) {
  // Closed by the schedule thread, as the scheduler does, and by the main
  // thread (the cancel then runs on a thread of its own). A driver cancels
  // only a statement it is executing, not one the server still parses while
  // it waits for the lock: the cancel through the server must end the write
  // on its own.
  for (const bool throughDriver : {true, false}) {
    for (const bool onSchedule : {true, false}) {
      SCOPED_TRACE(throughDriver ? "driver and server cancel" : "server cancel only");
      SCOPED_TRACE(onSchedule ? "closed on the schedule thread" : "closed on the main thread");
      CloseBlocked(throughDriver, onSchedule);
    }
  }
}

void RunLogBlockedTest::CloseBlocked(bool throughDriver, bool onSchedule) {
  tlytest::OdbcConn locker;
  ASSERT_TRUE(LockRunLogTable(GetParam(), m_rep->ConnString(), locker));
  Schedule s;
  const auto start = std::chrono::steady_clock::now();
  s.Run([&](Schedule& sch) {
    sch.RunLog().SetCloseWaitMs(500);
    sch.RunLog().SetCancelThroughDriver(throughDriver);
    sch.RunLog().SetRunOid(m_runOid);
    for (int i = 0; i < 3; ++i) sch.Thread().LogStatus("blocked");
    EXPECT_TRUE(tlytest::WaitUntilRunning(GetParam(), m_rep->ConnString(), "log_item_type_cd"));
    if (onSchedule) sch.RunLog().CloseLogger();
  });
  if (!onSchedule) s.RunLog().CloseLogger();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  ASSERT_TRUE(UnlockRunLogTable(GetParam(), locker));
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 3u) << s.Others().Dump();
  EXPECT_EQ(Reports(s.Others()), 1u) << s.Others().Dump();
  EXPECT_TRUE(s.Others().Has("3 run log entries for run_oid " + std::to_string(m_runOid) + " were not written"));
  EXPECT_EQ(Count("ostrel_run_log"), "0");
  // The writer's connection went back whole: the pool lends it again.
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
}

// The close asks the server to cancel the blocked insert on a session of its
// own. A server that has stopped answering new sessions holds each such
// connect no longer than the login time-out, so that the close goes on
// trying, sees the writer end, and returns.
TEST_P(RunLogBlockedTest, TheCloseWaitsForASilentServerOnlyAsLongAsTheLoginTimeOut) {
  std::string port;
  qvconnstr::tagAttrSpan span;
  const std::string conn = dstest::ServerParams(m_rep->ConnString());
  ASSERT_TRUE(qvconnstr::FindAttr(conn, "Port", port, &span)) << conn;
  auto relay = std::make_unique<tlytest::SilencingRelay>(std::stoi(port));
  ASSERT_NE(relay->Port(), 0);
  // The repository reached through the relay.
  tagDataSourceEntry e;
  e.m_nEntry = 3;
  e.m_strName = "Repo";
  e.m_strParams = qvconnstr::ReplaceValue(dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword),
                                          span, std::to_string(relay->Port()));
  int level = 0;
  ASSERT_EQ(COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level), 0);
  tlytest::OdbcConn locker;
  ASSERT_TRUE(LockRunLogTable(GetParam(), m_rep->ConnString(), locker));

  const uint32_t before = CQVTr::GetLoginTimeout();
  CQVTr::SetLoginTimeout(1);
  std::atomic<bool> silenced{false}, closed{false};
  Schedule s;
  s.Start([&](Schedule& sch) {
    sch.RunLog().SetCloseWaitMs(300);
    sch.RunLog().SetCancelThroughDriver(false);
    sch.RunLog().SetRunOid(m_runOid);
    for (int i = 0; i < 3; ++i) sch.Thread().LogStatus("held");
    EXPECT_TRUE(tlytest::WaitUntilRunning(GetParam(), m_rep->ConnString(), "log_item_type_cd"));
    relay->Silence();
    silenced = true;
    sch.RunLog().CloseLogger();
    closed = true;
  });
  auto waitFor = [](const std::function<bool()>& done, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
  };
  // A second session is asked for only once the first one's connect ended.
  EXPECT_TRUE(waitFor([&] { return relay->HeldCount() >= 2; }, 30))
      << "the close waits on a silent server without limit";
  // The writer ends once the lock is gone, and the close with it.
  ASSERT_TRUE(UnlockRunLogTable(GetParam(), locker));
  EXPECT_TRUE(waitFor([&] { return closed.load(); }, 30)) << "the close did not end";
  CQVTr::SetLoginTimeout(before);
  if (!closed) {
    // Ending the relay ends the connect that holds the close.
    waitFor([&] { return silenced.load(); }, 60);
    relay.reset();
  }
  s.Join();
  COstrelComFcd::DestroyInstance();
}

INSTANTIATE_TEST_SUITE_P(Servers, RunLogBlockedTest,
                         ::testing::Values(tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);

// ---- a writer whose connection is ended by the server ------------------------

namespace {

// Ends, from an administrator's session, the session of the administrator's
// database that is running a statement holding `marker`, found through the
// server's own session list (other test processes run the same statements
// in databases of their own).
::testing::AssertionResult EndSessionRunningOnce(tlytest::ServerKind kind, tlytest::OdbcConn& admin,
                                                 const std::string& marker) {
  const bool pg = kind == tlytest::ServerKind::PostgreSQL;
  const std::string id = tlytest::Scalar(
      admin, pg ? "select pid from pg_stat_activity where pid <> pg_backend_pid() and state = 'active' "
                  "and datname = current_database() and query like '%" + marker + "%'"
                : "select id from information_schema.processlist where id <> connection_id() "
                  "and db <=> database() and info like '%" + marker + "%'");
  if (id.empty() || !std::isdigit(static_cast<unsigned char>(id[0])))
    return ::testing::AssertionFailure() << "no session runs " << marker << ": " << id;
  if (pg) {
    tlytest::Result r;
    return admin.Query("select pg_terminate_backend(" + id + ")", &r);
  }
  return admin.Exec("KILL CONNECTION " + id);
}

// The same, looking again when the session found ended between the look-up
// and the kill: the writer's session waits on the lock.
::testing::AssertionResult EndSessionRunning(tlytest::ServerKind kind, tlytest::OdbcConn& admin,
                                             const std::string& marker) {
  for (int attempt = 0;; ++attempt) {
    ::testing::AssertionResult r = EndSessionRunningOnce(kind, admin, marker);
    if (r || attempt == 50 || std::string(r.message()).find("Unknown thread id") == std::string::npos) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

class RunLogKilledTest : public RunLogTest {
 protected:
  static constexpr int kEntries = 40;

  // Logs kEntries lines while the writer waits on a locked table, ends the
  // writer's session, runs `between` (given a session of the repository's
  // own) and unlocks, then closes the run log.
  void LogThroughAKill(Schedule& s, const std::function<void(tlytest::OdbcConn&)>& between = {}) {
    tlytest::OdbcConn locker, admin;
    ASSERT_TRUE(LockRunLogTable(GetParam(), m_rep->ConnString(), locker));
    ASSERT_TRUE(admin.Connect(m_rep->ConnString()));
    s.Run([&](Schedule& sch) {
      sch.RunLog().SetRunOid(m_runOid);
      for (int i = 0; i < kEntries; ++i) sch.Thread().LogStatus(("entry " + std::to_string(i)).c_str());
      EXPECT_TRUE(tlytest::WaitUntilRunning(GetParam(), m_rep->ConnString(), "log_item_type_cd"));
      if (between) between(admin);
      EXPECT_TRUE(EndSessionRunning(GetParam(), admin, "log_item_type_cd"));
      EXPECT_TRUE(UnlockRunLogTable(GetParam(), locker));
      sch.RunLog().CloseLogger();
    });
  }
};

// The writer takes a new connection and writes everything, instead of
// failing every remaining entry on the dead one.
TEST_P(RunLogKilledTest, AnEndedConnectionIsReplacedAndEveryEntryWritten) {
  Schedule s;
  LogThroughAKill(s);
  EXPECT_EQ(Count("ostrel_run_log"), std::to_string(kEntries)) << s.Others().Dump();
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 0u);
  // The kill is reported where it was noticed, not once per entry.
  EXPECT_LT(s.Others().Count(LOGTYPE::ERR), static_cast<size_t>(kEntries / 4)) << s.Others().Dump();
}

INSTANTIATE_TEST_SUITE_P(Servers, RunLogKilledTest,
                         ::testing::Values(tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);

// No new connection can be had: the rest is counted and reported once.
class RunLogKilledPgTest : public RunLogKilledTest {};

TEST_P(RunLogKilledPgTest, WithoutANewConnectionTheRestIsCountedAndReportedOnce) {
  const std::string db = tlytest::Scalar(m_db, "select current_database()");
  const std::string mine = tlytest::Scalar(m_db, "select pg_backend_pid()");
  // A database's connections are switched off from another database.
  tlytest::TestServer server(GetParam());
  tlytest::OdbcConn other;
  ASSERT_TRUE(other.Connect(server.ConnString()));
  Schedule s;
  LogThroughAKill(s, [&](tlytest::OdbcConn& admin) {
    EXPECT_TRUE(other.Exec("ALTER DATABASE " + db + " ALLOW_CONNECTIONS false"));
    // The switch-off only refuses new connections: one the pool still holds
    // would be handed to the writer, so every other session ends too, in
    // whatever state it is (idle, in a transaction, still starting), all but
    // the locker and the writer, which both name the run log table.
    tlytest::Result r;
    EXPECT_TRUE(admin.Query("select pg_terminate_backend(pid) from pg_stat_activity where datname = current_database() "
                            "and pid <> pg_backend_pid() and pid <> " + mine +
                                " and coalesce(query, '') not like '%ostrel_run_log%'",
                            &r));
  });
  ASSERT_TRUE(other.Exec("ALTER DATABASE " + db + " ALLOW_CONNECTIONS true"));
  EXPECT_EQ(s.RunLog().GetDroppedCount(), static_cast<uint64_t>(kEntries)) << s.Others().Dump();
  EXPECT_EQ(Reports(s.Others()), 1u) << s.Others().Dump();
  EXPECT_TRUE(s.Others().Has(std::to_string(kEntries) + " run log entries for run_oid " + std::to_string(m_runOid) +
                             " were not written"));
  EXPECT_LT(s.Others().Count(LOGTYPE::ERR), static_cast<size_t>(kEntries / 4)) << s.Others().Dump();
  EXPECT_EQ(Count("ostrel_run_log"), "0");
}

INSTANTIATE_TEST_SUITE_P(Servers, RunLogKilledPgTest, ::testing::Values(tlytest::ServerKind::PostgreSQL),
                         tlytest::ServerParamName);

// ---- the close of a repository that answers ----------------------------------

// The close's wait bounds a stall, not the writing: a long queue on a
// repository that keeps taking entries is written whole.
TEST_P(RunLogTest, TheCloseWaitsAsLongAsEntriesAreBeingWritten) {
  const int kEntries = 300;
  Schedule s;
  // The bound is on a stall, so it only has to exceed one write on a loaded
  // machine (a second was seen to pass for one MariaDB insert on two busy cores).
  LogAndClose(s, kEntries, "queued", 5000);
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 0u) << s.Others().Dump();
  EXPECT_FALSE(s.Others().Has("were not written"));
  EXPECT_EQ(Count("ostrel_run_log"), std::to_string(kEntries));
}

// SQLite's driver waits for a lock where no cancel reaches it: the close must
// still end after its own wait, not after the driver's.
class RunLogSqliteTest : public RunLogTest {};

TEST_P(RunLogSqliteTest, TheCloseKeepsToItsWaitWhileAnotherConnectionHoldsTheWriteLock) {
  ConnectFacade(false, 0, ";Timeout=5000");
  tlytest::OdbcConn locker;
  ASSERT_TRUE(locker.Connect(m_rep->ConnString()));
  ASSERT_TRUE(locker.Exec("BEGIN IMMEDIATE"));
  Schedule s;
  const auto start = std::chrono::steady_clock::now();
  LogAndClose(s, 3, "locked out", 300);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(locker.Exec("ROLLBACK"));
  EXPECT_LT(took, std::chrono::milliseconds(2500));
  EXPECT_EQ(s.RunLog().GetDroppedCount(), 3u) << s.Others().Dump();
  EXPECT_EQ(Reports(s.Others()), 1u) << s.Others().Dump();
  EXPECT_EQ(Count("ostrel_run_log"), "0");
  // A lock that is given up within the driver's wait is waited for, as the
  // driver would, and the entry written.
  ASSERT_TRUE(locker.Exec("BEGIN IMMEDIATE"));
  // Once the entry has left the queue the logger is writing it, and so waits
  // for the lock; only then is the lock given up.
  std::promise<bool> taken;
  Schedule after;
  after.Start([&](Schedule& sch) {
    sch.RunLog().SetRunOid(m_runOid);
    sch.Thread().LogStatus("written once the lock is free");
    taken.set_value(WaitForQueue(sch.RunLog(), [](size_t queued) { return queued == 0; }));
    sch.RunLog().CloseLogger();
  });
  EXPECT_TRUE(taken.get_future().get());
  ASSERT_TRUE(locker.Exec("ROLLBACK"));
  after.Join();
  EXPECT_EQ(after.RunLog().GetDroppedCount(), 0u) << after.Others().Dump();
  EXPECT_EQ(Count("ostrel_run_log"), "1") << after.Others().Dump();
}

INSTANTIATE_TEST_SUITE_P(Servers, RunLogSqliteTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);
