// A repository made by the schema scripts, connected through the common
// facade, holding one started run; and a schedule thread that owns a run
// log in its log set beside a capture of its other logs (its window), as the
// scheduler's schedule threads do.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvutil.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/runlog/ostrelrunlogsink.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"
#include "tlymrdo/tables/ostrelrun.h"

namespace runlogtest {

using tlytest::ServerKind;

// Reaches the protected start of the logger thread.
class TestRunLog : public COstrelRunLog {
 public:
  using COstrelRunLog::COstrelRunLog;
  using COstrelRunLog::StartLogger;
};

// One schedule thread: Run starts it on the work and waits for its end.
class Schedule {
 public:
  Schedule() : m_thread(&Proc, this), m_log(&m_thread) {
    m_thread.AddLog(&m_log);
    m_thread.AddLog(&m_others);
  }
  ~Schedule() {
    m_thread.Join();
    m_log.CloseLogger();
    m_thread.RemoveLog(&m_log);
    m_thread.RemoveLog(&m_others);
  }
  void Start(std::function<void(Schedule&)> work) {
    m_work = std::move(work);
    ASSERT_TRUE(CreateThreadSuspend(&m_thread));
    ResumeThread(&m_thread);
  }
  void Join() { m_thread.Join(); }
  void Run(std::function<void(Schedule&)> work) {
    Start(std::move(work));
    Join();
  }

  COstrelThread& Thread() { return m_thread; }
  TestRunLog& RunLog() { return m_log; }
  // What reached the schedule's other logs.
  tlytest::LogCapture& Others() { return m_others; }

 private:
  static uint32_t Proc(void* p) {
    auto* self = static_cast<Schedule*>(p);
    self->m_work(*self);
    return 0;
  }
  std::function<void(Schedule&)> m_work;
  COstrelThread m_thread;
  TestRunLog m_log;
  tlytest::LogCapture m_others;
};

// One stored log row with its detail columns (empty texts for NULL; codes
// without the padding of char columns).
struct StoredItem {
  std::string runLogOid, runOid, logType, itemType, text;
  bool textNull = false;
  std::string sqlstate, nativeError, sqlReturn;  // from ostrel_run_log_diag
  std::string msgType, caption, utype, returnCode;  // from ostrel_run_log_msg
  bool hasDiag = false, hasMsg = false;
};

class RunLogTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ConnectFacade(false, 0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    m_runOid = AddRun();
    ASSERT_GT(m_runOid, 0);
  }
  void TearDown() override {
    m_db.Disconnect();
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    DsTest::TearDown();
  }

  // Connects the facade to the repository, with a limit on its pool when
  // `limit` is set and any further connection attributes in `extra`.
  void ConnectFacade(bool limit, uint32_t max, const std::string& extra = {}) {
    tagDataSourceEntry e;
    e.m_nEntry = 3;
    e.m_strName = "Repo";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword) + extra;
    e.m_bLimitConnections = limit;
    e.m_nMaxConnections = limit ? max : static_cast<uint32_t>(-1);
    int level = 0;
    ASSERT_EQ(COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level), 0);
  }

  // Runs a schedule that sets the run, logs `count` status lines and closes
  // its run log, with the given close wait when one is given.
  void LogAndClose(Schedule& s, int count, const std::string& text, uint32_t closeWaitMs = 0) {
    s.Run([&](Schedule& sch) {
      if (closeWaitMs) sch.RunLog().SetCloseWaitMs(closeWaitMs);
      sch.RunLog().SetRunOid(m_runOid);
      for (int i = 0; i < count; ++i) sch.Thread().LogStatus(text.c_str());
      sch.RunLog().CloseLogger();
    });
  }

  // A started run, committed.
  int32_t AddRun() {
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    if (!tr) return -1;
    CDOstrelRun run;
    run.SetTransObject(tr);
    int32_t id = run.AddRun(1, "DCMP", "CMP", -1);
    run.ClearTransObject();
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
    return id;
  }

  static std::string Trim(const tlytest::Cell& c) {
    if (!c) return {};
    std::string s = *c;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  // The stored items of a run in the order they were written.
  std::vector<StoredItem> Stored(int32_t runOid) {
    tlytest::Result r;
    std::string sql =
        "select l.run_log_oid, l.run_oid, l.log_type_cd, l.log_item_type_cd, l.log_text, "
        "d.run_log_oid, d.sqlstate, d.native_error, d.sql_return, "
        "m.run_log_oid, m.msg_type_cd, m.msg_caption, m.utype, m.return_code "
        "from ostrel_run_log l "
        "left outer join ostrel_run_log_diag d on d.run_log_oid = l.run_log_oid "
        "left outer join ostrel_run_log_msg m on m.run_log_oid = l.run_log_oid "
        "where l.run_oid = " +
        std::to_string(runOid) + " order by l.run_log_oid";
    EXPECT_TRUE(m_db.Query(sql, &r));
    std::vector<StoredItem> out;
    for (const auto& row : r.rows) {
      StoredItem s;
      s.runLogOid = Trim(row[0]);
      s.runOid = Trim(row[1]);
      s.logType = Trim(row[2]);
      s.itemType = Trim(row[3]);
      s.textNull = !row[4].has_value();
      s.text = row[4].value_or("");
      s.hasDiag = row[5].has_value();
      s.sqlstate = Trim(row[6]);
      s.nativeError = Trim(row[7]);
      s.sqlReturn = Trim(row[8]);
      s.hasMsg = row[9].has_value();
      s.msgType = Trim(row[10]);
      s.caption = Trim(row[11]);
      s.utype = Trim(row[12]);
      s.returnCode = Trim(row[13]);
      out.push_back(std::move(s));
    }
    return out;
  }

  std::string Count(const std::string& table) { return tlytest::Scalar(m_db, "select count(*) from " + table); }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  int32_t m_runOid = -1;
};

}  // namespace runlogtest
