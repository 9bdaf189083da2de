// The script executor and the script panes' runner on every server: counts
// and results of a table of scripts, the read-only rule (a refused statement
// is one error and the script goes on; the connection itself is read-only
// and rolled back), the error budget, the answers to a failed statement's
// box, a stop between statements, and the runner's window messages and
// summary lines.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/listpoolfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "testsupport/skip.h"
#include "testsupport/tempfiles.h"
#include "tlympt/qvsqltext.h"
#include "tlymmn/script/executesql.h"
#include "tlymmn/script/ostrelexecutescript.h"

namespace {

using tlytest::HubCapture;
using tlytest::LogCapture;

// Works with two connections to one server: m_tr, taken from the pool, runs the scripts, while
// m_list prepares the table and counts its rows. What a test counts is therefore what another
// connection can see.
class ExecuteSqlTest : public pooltest::ListPoolFixture {
 protected:
  void SetUp() override {
    ListPoolFixture::SetUp();
    // A fatal failure or skip in the base returns from the base's SetUp alone, so it has to be
    // checked here before m_pool is used.
    if (HasFatalFailure() || IsSkipped()) return;
    m_tr = m_pool->AcquireConnection(DSPOOL::Whole | DSPOOL::AutoCommit, nullptr);
    ASSERT_NE(m_tr, nullptr);
    ASSERT_TRUE(m_list.Connect(m_listConn));
    // A name of its own keeps the table apart from those of other tests on the same server.
    m_table = tlytest::UniqueName("xs");
    ASSERT_TRUE(m_list.Exec("create table " + m_table + " (id integer, name varchar(20))"));
  }
  // Runs even when SetUp stopped half way, hence the checks for a missing connection. The base
  // comes last because m_pool belongs to it.
  void TearDown() override {
    if (m_tr) m_pool->ReleaseConnection(m_tr, DSPOOL::Whole | DSPOOL::AutoCommit);
    m_tr = nullptr;
    if (m_list.Connected()) m_list.Exec("drop table " + m_table);
    ListPoolFixture::TearDown();
  }
  // The script with every "T" replaced by the test's table.
  std::string Script(const std::string& tmpl) const {
    std::string s;
    // Replaces each capital T, even inside a word, so keywords in the scripts stay in lower case.
    // A suffix survives: T_b becomes the table's name followed by _b, which is how tests name a
    // second table or a function.
    for (char c : tmpl) s += c == 'T' ? m_table : std::string(1, c);
    return s;
  }
  // A negative maxErrors sets no error budget. The text is kept in m_script so that it outlives
  // the call that reads it.
  int32_t Run(const std::string& tmpl, uint32_t flags, int64_t maxErrors = -1) {
    m_script = Script(tmpl);
    CQVSQLTextA text(m_script.c_str(), m_script.size());
    // No run yields -5, so an executor that left the count untouched would be noticed.
    m_nExec = -5;
    m_nErrors = 0;
    return ExecuteSQLStream(text, *m_tr, &m_cancel, "script", m_nExec, m_nErrors, maxErrors, flags, nullptr,
                            nullptr);
  }
  std::string Rows() { return tlytest::Scalar(m_list, "select count(*) from " + m_table); }

  COstrelDsList* m_tr = nullptr;
  tlytest::OdbcConn m_list;
  std::string m_table;
  std::string m_script;
  int64_t m_nExec = 0;
  int64_t m_nErrors = 0;
  IQVSQLCancel<EXECSQL_STATUS> m_cancel;
};

// Statements are written in capitals only where T must not be replaced.
TEST_P(ExecuteSqlTest, ScriptsGiveTheirCountsAndResults) {
  struct Case {
    const char* name;
    const char* script;
    uint32_t flags;
    int64_t maxErrors;
    int32_t result;
    int64_t executed;
    int64_t errors;
    const char* rows;
  };
  // A statement the server rejects still counts as executed: three statements with one failure
  // give 3 and 1. One refused by the read-only rule counts as an error only, so INSERT and SELECT
  // give 1 and 1. With a budget of one, that refusal alone ends the run with -1 before anything is
  // executed. Parse-only counts its statements but leaves the table empty.
  const Case cases[] = {
      {"empty", "", 0, -1, 0, 0, 0, "0"},
      {"comments only", "-- nothing\n/* at all */\n", 0, -1, 0, 0, 0, "0"},
      {"three statements", "insert into T values (1, 'a');\ninsert into T values (2, 'b');\nselect * from T;", 0, -1,
       0, 3, 0, "2"},
      {"no separator after the last", "insert into T values (1, 'a');\ninsert into T values (2, 'b')", 0, -1, 0, 2,
       0, "2"},
      {"a failure is counted and the script goes on",
       "insert into T values (1, 'a');\ninsert into no_such_table_x values (1);\ninsert into T values (3, 'c');", 0,
       -1, 0, 3, 1, "2"},
      {"a budget of one error ends at the first failure",
       "insert into no_such_table_x values (1);\ninsert into T values (3, 'c');", 0, 1, -1, 1, 1, "0"},
      {"updates not allowed: INSERT refused, SELECT runs",
       "insert into T values (1, 'a');\nselect count(*) from T;", EXECSQL::NoUpdates, -1, 0, 1, 1, "0"},
      {"updates not allowed with a budget of one", "delete from T;\nselect 1 from T;", EXECSQL::NoUpdates, 1, -1, 0,
       1, "0"},
      {"parse only runs nothing", "insert into T values (1, 'a');\ninsert into T values (2, 'b');",
       EXECSQL::ParseOnly, -1, 0, 2, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_list.Exec("delete from " + m_table));
    // A new capture for each case, so that a message from an earlier case cannot satisfy the check
    // below.
    HubCapture hub;
    EXPECT_EQ(Run(c.script, c.flags, c.maxErrors), c.result) << hub->Dump();
    EXPECT_EQ(m_nExec, c.executed);
    EXPECT_EQ(m_nErrors, c.errors) << hub->Dump();
    EXPECT_EQ(Rows(), c.rows);
    if (c.flags & EXECSQL::NoUpdates) {
      EXPECT_TRUE(hub->HasMsg("Only select statements may be executed when updates are not allowed. Statement is "
                              "not executed"))
          << hub->Dump();
    }
    EXPECT_TRUE(m_cancel.GetStatusStack().empty() || m_cancel.GetStatus() == EXECSQL_STATUS::ERR);
    // m_cancel is shared by all cases; an error status left on it would carry over into the next
    // run.
    m_cancel.ClearStatus();
  }
}

TEST_P(ExecuteSqlTest, RowReportsAndStatementLog) {
  ASSERT_TRUE(m_list.Exec("insert into " + m_table + " values (1, 'a')"));
  // Both rows really change in the update, 'a' and NULL each becoming 'z'. The expected count of 2
  // thus also holds on a server that counts changed rows instead of matched ones.
  ASSERT_TRUE(m_list.Exec("insert into " + m_table + " values (2, NULL)"));
  HubCapture hub;
  EXPECT_EQ(Run("update T set name = 'z';\nselect id, name from T order by id;\ndelete from T where id = 99;",
                EXECSQL::ReportRows | EXECSQL::LogSQL),
            0)
      << hub->Dump();
  EXPECT_EQ(m_nExec, 3);
  std::vector<std::string> lines = hub->Texts({"log"});
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_NE(all.find("2 row(s) affected"), std::string::npos) << all;
  EXPECT_NE(all.find("update " + m_table + " set name = 'z'"), std::string::npos) << all;
  // The query's rows are printed, then the delete that matched nothing.
  EXPECT_NE(all.find("z"), std::string::npos) << all;
  EXPECT_NE(all.find("0 row(s) affected"), std::string::npos) << all;
  // A blank status line follows each statement's output.
  size_t blanks = 0;
  // Adds one for each blank record. Three statements must give at least three; further blank lines
  // are allowed.
  for (const auto& r : hub->Records()) blanks += r.kind == "blank";
  EXPECT_GE(blanks, 3u);
}

// The failed statement's box: Try Again after the cause was mended runs the
// statement again and counts it; Continue goes on; Cancel stops.
TEST_P(ExecuteSqlTest, AnswersToTheErrorBox) {
  // The same name that T_b in the script turns into.
  const std::string other = m_table + "_b";
  struct Case {
    const char* name;
    std::vector<int> answers;
    int32_t result;
    int64_t executed;
    int64_t errors;
    bool mended;
  };
  const Case cases[] = {
      {"try again after the table was made", {EXECSQL::IDTRYAGAIN}, 0, 3, 1, true},
      {"continue", {EXECSQL::IDCONTINUE}, 0, 2, 1, false},
      {"cancel", {qvmb::IDCANCEL}, 4096, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table must be missing when the script starts, or its first insert would not fail. The
    // drop's own failure is ignored, since the table may not exist yet.
    m_list.Exec("drop table " + other);
    size_t asked = 0;
    std::string shown;
    plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
      shown = box.text;
      // A box beyond the planned answers gets Continue, so an unexpected second question ends in a
      // failed count below instead of asking for ever.
      int answer = asked < c.answers.size() ? c.answers[asked] : EXECSQL::IDCONTINUE;
      ++asked;
      // The table is made while the executor waits for the answer, so the retry finds it. The
      // counts are then 3 and 1: the failed insert, its repeat, and the second insert.
      if (c.mended) {
        EXPECT_TRUE(m_list.Exec("create table " + other + " (id integer)"));
      }
      return answer;
    });
    HubCapture hub;
    int32_t rc = Run("insert into T_b values (1);\ninsert into T values (2, 'b');", EXECSQL::Prompt);
    // The handler refers to locals of this loop pass, so it must be removed before they go out of
    // scope.
    plt::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(rc, c.result);
    EXPECT_EQ(asked, 1u) << hub->Dump();
    EXPECT_NE(shown.find("Error executing statement:\n\ninsert into " + other), std::string::npos) << shown;
    EXPECT_EQ(m_nExec, c.executed);
    EXPECT_EQ(m_nErrors, c.errors);
    if (c.mended) {
      EXPECT_EQ(tlytest::Scalar(m_list, "select count(*) from " + other), "1");
    }
    ASSERT_TRUE(m_list.Exec("delete from " + m_table));
  }
  m_list.Exec("drop table " + other);
}

// Stops its worker when a line with the text is logged on it.
class StopOnLine : public LogCapture {
 public:
  explicit StopOnLine(std::string text) : m_strText(std::move(text)) {}
  // The stop is signalled on the thread that logs the line, while the statement behind that line
  // has already done its work. The run should therefore end before the next statement. On a thread
  // that is no worker nothing is stopped.
  int32_t Log(const LOGTYPE& level, const char* text) override {
    if (text && std::string(text).find(m_strText) != std::string::npos)
      if (CQVThread* w = CQVThread::GetWorkerThread()) w->SignalStop();
    // The line is still recorded, so a test can search the stopper's own text afterwards.
    return LogCapture::Log(level, text);
  }

 private:
  std::string m_strText;
};

// Carries the input to the worker and the results back through its void pointer. It lives on the
// test's stack and is read after Join, so it needs no lock.
struct tagStopRun {
  ExecuteSqlTest* test;
  CQVTr* tr;
  std::string script;
  int64_t executed = 0;
  int64_t errors = 0;
  int32_t result = 0;
};

TEST_P(ExecuteSqlTest, StopBetweenStatementsEndsWith4096) {
  tagStopRun run{this, m_tr, Script("insert into T values (1, 'a');\ninsert into T values (2, 'b');\n"
                                    "insert into T values (3, 'c');")};
  // Each insert reports one row, so the first one already triggers the stop: one statement
  // executed, one row left.
  StopOnLine stopper("1 row(s) affected");
  CQVThread worker(
      [](void* p) -> uint32_t {
        auto* r = static_cast<tagStopRun*>(p);
        CQVSQLTextA text(r->script.c_str(), r->script.size());
        // No cancel object is passed, so the stop can reach the executor only through the worker
        // thread. ReportRows asks for the line the stopper waits for.
        r->result = ExecuteSQLStream(text, *r->tr, nullptr, "script", r->executed, r->errors, -1,
                                     EXECSQL::ReportRows, nullptr, nullptr);
        return 0;
      },
      &run);
  // Attached before the worker is resumed, so that the first statement's line cannot be missed.
  worker.AddLog(&stopper);
  ASSERT_TRUE(CreateThreadSuspend(&worker));
  worker.Resume();
  worker.Join();
  EXPECT_EQ(run.result, 4096);
  EXPECT_EQ(run.executed, 1);
  EXPECT_EQ(Rows(), "1");
}

// Comment lines are read by the product's own rule: MySQL takes "--" as a
// comment only before a blank or a control character, so a line of hyphens
// is SQL there and the server refuses it, as its own client would.
TEST_P(ExecuteSqlTest, DashLinesFollowTheProductsCommentRule) {
  const bool mysql = GetParam() == tlytest::ServerKind::MariaDB;
  struct Case {
    std::string name;
    std::string script;
    int64_t errors;
  };
  // The first line has no separator after it. Where the hyphens are SQL, they and the insert form
  // a single statement: one error and no row. Where they are a comment, the insert runs alone and
  // leaves one row.
  const Case cases[] = {
      {"hyphens only", std::string(80, '-') + "\ninsert into T values (1, 'a');", mysql ? 1 : 0},
      {"hyphens after a blank", "-- " + std::string(77, '-') + "\ninsert into T values (1, 'a');", 0},
      {"hyphens after a tab", "--\t" + std::string(10, '-') + "\ninsert into T values (1, 'a');", 0},
      {"two hyphens ending the line", "--\ninsert into T values (1, 'a');", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_list.Exec("delete from " + m_table));
    HubCapture hub;
    // The result stays 0 even with an error, because Run sets no budget unless told to.
    EXPECT_EQ(Run(c.script, 0), 0);
    EXPECT_EQ(m_nErrors, c.errors) << hub->Dump();
    EXPECT_EQ(Rows(), c.errors ? "0" : "1");
  }
}

// A MySQL client script names its character set; through ODBC the driver owns
// it, so the runner does not send a SET NAMES the connection already
// satisfies, and four-byte text still arrives whole. A set the connection
// does not talk is an error of that statement.
TEST_P(ExecuteSqlTest, ClientCharsetStatementsOnMariaDB) {
  if (GetParam() != tlytest::ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "MySQL family only";
  // The column has to hold four-byte characters, or the insert could fail for a reason that has
  // nothing to do with the connection's character set.
  ASSERT_TRUE(m_list.Exec("alter table " + m_table + " convert to character set utf8mb4 collate utf8mb4_bin"));
  // One character, U+1F600, which takes four bytes in UTF-8.
  const std::string smile = "\xF0\x9F\x98\x80";
  struct Case {
    const char* name;
    std::string first;
    int64_t errors;
  };
  const Case cases[] = {
      {"set names", "set names utf8mb4;", 0},
      {"quoted, with a collation", "Set Names 'utf8mb4' Collate 'utf8mb4_bin';", 0},
      {"character set", "set character set utf8mb4;", 0},
      {"after a comment", "/* client */ set names utf8mb4;", 0},
      {"a set the connection does not talk", "set names latin1;", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_list.Exec("delete from " + m_table));
    HubCapture hub;
    EXPECT_EQ(Run(c.first + "\ninsert into T values (1, '" + smile + "');", 0), 0);
    // The charset statement counts as executed in each case, including the one that is reported as
    // an error, and the insert after it always runs.
    EXPECT_EQ(m_nExec, 2);
    EXPECT_EQ(m_nErrors, c.errors) << hub->Dump();
    if (c.errors) EXPECT_TRUE(hub->HasMsg("the ODBC driver does not let a script change it to latin1")) << hub->Dump();
    // Hex shows the stored bytes themselves, so a character replaced on the way, for instance by a
    // question mark (3F), cannot pass.
    EXPECT_EQ(tlytest::Scalar(m_list, "select hex(name) from " + m_table), "F09F9880");
  }
}

TEST_P(ExecuteSqlTest, UnconnectedConnectionFails) {
  CQVTr tr;
  std::string script = "select 1;";
  CQVSQLTextA text(script.c_str(), script.size());
  HubCapture hub;
  // Starts at 7 to show that the count is reset even when the run fails before its first
  // statement.
  int64_t executed = 7, errors = 0;
  EXPECT_EQ(ExecuteSQLStream(text, tr, nullptr, "x", executed, errors, -1, 0, nullptr, nullptr), -1);
  EXPECT_EQ(executed, 0);
  EXPECT_TRUE(hub->HasMsg("Transaction is not connected"));
}

// ---- the script panes' runner

// The owning window: records the messages it is sent.
class OwnerWindow : public plt::Window {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    // Recorded before the notify holder sees the message, so the list also contains those it does
    // not take.
    m_vGot.push_back(msg.message);
    if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
    return 0;
  }
  bool Got(uint32_t message) const {
    for (uint32_t m : m_vGot)
      if (m == message) return true;
    return false;
  }
  std::vector<uint32_t> m_vGot;
};

// Adds a window and a log to the executor's fixture. The runner is handed the pool instead of m_tr
// and works on a connection of its own.
class ExecuteScriptTest : public ExecuteSqlTest {
 protected:
  // Runs the script on the runner's worker and serves the window until the
  // end message came.
  int32_t RunScript(COstrelExecuteScript& runner, const std::string& script, uint32_t flags) {
    // Window and log are attached before the start; otherwise the begin message or the first lines
    // could be lost.
    runner.SetNotifyWindow(&m_owner);
    runner.AddLog(&m_log);
    // This 0 says only that the run was started. The script's own result is available from
    // GetResult once the worker has ended.
    EXPECT_EQ(runner.ExecuteScript(script.c_str(), m_pool, flags, nullptr), 0);
    // The messages arrive through this thread's queue, so it has to be served while waiting. The
    // wait ends at once if m_owner still holds an end message, so a test that runs twice must
    // clear m_vGot in between.
    EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return m_owner.Got(COstrelExecuteScript::WM_EXECUTE_END); },
                                         std::chrono::seconds(60)));
    // The end message can arrive while the worker is still finishing. Joining first makes the
    // result final and lets the log be detached with nobody writing to it.
    runner.Join();
    runner.RemoveLog(&m_log);
    return runner.GetResult();
  }
  std::string Summary() const {
    std::string last;
    // Keeps the last line that begins with the prefix, and gives an empty string when no run wrote
    // a summary.
    for (const std::string& t : m_log.Texts({"log"}))
      if (t.rfind("script - ", 0) == 0) last = t;
    return last;
  }
  OwnerWindow m_owner;
  LogCapture m_log;
};

TEST_P(ExecuteScriptTest, TextRunsWithCountsAndWindowMessages) {
  COstrelExecuteScript runner;
  // Before the first run the count is -1 and the progress -2, which sets a runner that never ran
  // apart from one that executed nothing.
  EXPECT_EQ(runner.GetExecCount(), -1);
  EXPECT_EQ(runner.GetPercentDone(), -2);
  EXPECT_EQ(RunScript(runner, Script("insert into T values (1, 'a');\nselect * from T;"), 0), 0);
  EXPECT_EQ(runner.GetExecCount(), 2);
  EXPECT_EQ(runner.GetErrorCount(), 0);
  EXPECT_EQ(Summary(), "script - 2 command(s) executed, 0 error(s)") << m_log.Dump();
  ASSERT_GE(m_owner.m_vGot.size(), 2u);
  EXPECT_EQ(m_owner.m_vGot.front(), COstrelExecuteScript::WM_EXECUTE_BEGIN);
  EXPECT_EQ(m_owner.m_vGot.back(), COstrelExecuteScript::WM_EXECUTE_END);
  // By the time the worker has ended, the runner must have let go of its connection.
  EXPECT_FALSE(runner.IsConnected());
  EXPECT_EQ(Rows(), "1");
  runner.ClearCounts();
  // Clearing returns the count to its state before a run, -1, and not to 0.
  EXPECT_EQ(runner.GetErrorCount(), -1);
}

TEST_P(ExecuteScriptTest, EmptyScriptWarns) {
  COstrelExecuteScript runner;
  // A script without statements is a warning and not a failure: the result is 0 and the summary is
  // still written.
  EXPECT_EQ(RunScript(runner, "  -- only a comment\n", 0), 0);
  EXPECT_TRUE(m_log.Has("No statement was found in script")) << m_log.Dump();
  EXPECT_EQ(Summary(), "script - 0 command(s) executed, 0 error(s)") << m_log.Dump();
}

TEST_P(ExecuteScriptTest, NoUpdatesRefusesAndRollsBack) {
  COstrelExecuteScript runner;
  EXPECT_EQ(RunScript(runner, Script("insert into T values (1, 'a');\nselect count(*) from T;"),
                      COstrelExecuteScript::NoUpdates),
            0);
  EXPECT_EQ(runner.GetExecCount(), 1);
  EXPECT_EQ(runner.GetErrorCount(), 1);
  EXPECT_TRUE(m_log.Has("Only select statements may be executed")) << m_log.Dump();
  EXPECT_EQ(Summary(), "script - 1 command(s) executed, 1 error(s)");
  // Read from the other connection after the run, so a row that had slipped past the refusal and
  // been committed would show.
  EXPECT_EQ(Rows(), "0");
  // The connection went back to the pool writable.
  COstrelDsList* tr = m_pool->AcquireConnection(DSPOOL::Whole | DSPOOL::AutoCommit, nullptr);
  ASSERT_NE(tr, nullptr);
  CQVSQLStmt stmt;
  stmt.SetTransObject(tr);
  std::string sql = "insert into " + m_table + " values (5, 'e')";
  stmt.SetSQL(sql.c_str());
  bool canceled = false;
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
  // The statement lets go of the connection before the pool gets it back.
  stmt.ClearTransObject();
  m_pool->ReleaseConnection(tr, DSPOOL::Whole | DSPOOL::AutoCommit);
  // Accepts the ODBC codes 0 (success) and 1 (success with information). The cast turns negative
  // codes into large numbers, -1 into 65535, so one comparison rejects them too.
  EXPECT_LE(static_cast<uint16_t>(rc), 1);
  EXPECT_EQ(Rows(), "1");
}

TEST_P(ExecuteScriptTest, FileRunsAndMissingFileFails) {
  tlytest::TempDir dir;
  std::string path = dir.Path() + "/script.sql";
  {
    // The inner block closes the stream, which writes the file out before the runner opens it.
    std::ofstream out(path);
    out << Script("insert into T values (1, 'a');\ninsert into T values (2, 'b');\n");
  }
  COstrelExecuteScript runner;
  // With ScriptFile the text passed is a path, and the statements come from that file.
  EXPECT_EQ(RunScript(runner, path, COstrelExecuteScript::ScriptFile), 0);
  EXPECT_EQ(runner.GetExecCount(), 2);
  EXPECT_TRUE(m_log.Has("Loading ")) << m_log.Dump();
  EXPECT_EQ(Rows(), "2");
  // Without this the second wait would end on the first run's end message, and Summary would find
  // the first run's line.
  m_owner.m_vGot.clear();
  m_log.Clear();
  // Even a file that cannot be opened must bring the end message, since RunScript waits for it,
  // but no summary line.
  EXPECT_EQ(RunScript(runner, dir.Path() + "/missing.sql", COstrelExecuteScript::ScriptFile), -1);
  EXPECT_EQ(Summary(), "");
}

TEST_P(ExecuteScriptTest, StopBetweenStatementsIsReportedAsCanceled) {
  COstrelExecuteScript runner;
  StopOnLine stopper("1 row(s) affected");
  runner.AddLog(&stopper);
  // The flags are 0, yet the stopper waits for a row count, so the runner has to report rows
  // without being asked. The stop comes after the first insert and leaves one row.
  EXPECT_EQ(RunScript(runner, Script("insert into T values (1, 'a');\ninsert into T values (2, 'b');"), 0), 4096);
  runner.RemoveLog(&stopper);
  EXPECT_TRUE(stopper.Has("Script execution was canceled by user")) << stopper.Dump();
  EXPECT_EQ(Rows(), "1");
}

// Statements whose first word says nothing of what they change: with updates
// not allowed the run is a read-only transaction of the product's own, so the
// write fails as a statement error (a rollback alone would report success)
// and nothing is left behind.
class ExecuteScriptReadOnlyTest : public ExecuteScriptTest {};

TEST_P(ExecuteScriptReadOnlyTest, StatementsThatWriteFailAndLeaveNothing) {
  const std::string fn = m_table + "_fn";
  std::vector<std::string> writers;
  // SQLite has no stored functions to create in SQL, so it is tested with the common table
  // expression alone.
  switch (GetParam()) {
    case tlytest::ServerKind::PostgreSQL:
      ASSERT_TRUE(m_list.Exec("create function " + fn + "() returns integer as $$ insert into " + m_table +
                              " values (9, 'x') returning 1 $$ language sql"));
      writers = {"select T_fn();", "select * from (select T_fn()) as x;"};
      break;
    case tlytest::ServerKind::MariaDB:
      ASSERT_TRUE(m_list.Exec("create function " + fn + "() returns integer modifies sql data begin insert into " +
                              m_table + " values (9, 'x'); return 1; end"));
      writers = {"select T_fn();", "select * from (select T_fn()) as x;"};
      break;
    default:
      break;
  }
  // A common table expression before the write is a write all the same.
  writers.push_back("with c(id, name) as (select 9, 'x') insert into T select id, name from c;");
  for (const std::string& w : writers) {
    SCOPED_TRACE(w);
    COstrelExecuteScript runner;
    // Each writer gets a new runner, but window and log belong to the fixture and would still hold
    // the previous writer's messages.
    m_log.Clear();
    m_owner.m_vGot.clear();
    EXPECT_EQ(RunScript(runner, Script(w + "\nselect count(*) from T;"), COstrelExecuteScript::NoUpdates), 0);
    // Exactly one error means the count after the failed write still has to run. On PostgreSQL a
    // failed statement blocks the rest of its transaction until it is rolled back, so the runner
    // must recover in between.
    EXPECT_EQ(runner.GetErrorCount(), 1) << m_log.Dump();
    EXPECT_EQ(Rows(), "0") << m_log.Dump();
  }
  // Dropped after the last writer has run. The result is ignored, as this is only tidying up.
  if (GetParam() != tlytest::ServerKind::SQLite) m_list.Exec("drop function " + fn);
}

// A derived fixture does not inherit the tests of its base, so the three suites are instantiated
// one by one. A server added to one list has to be added to the others as well to be covered
// there.
INSTANTIATE_TEST_SUITE_P(Servers, ExecuteSqlTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL,
                                           tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, ExecuteScriptReadOnlyTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL,
                                           tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, ExecuteScriptTest,
                         ::testing::Values(tlytest::ServerKind::SQLite, tlytest::ServerKind::PostgreSQL,
                                           tlytest::ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
