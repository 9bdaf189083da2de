/*
 * Runs a script on a thread of its own, over a pooled connection, and reports the outcome to the
 * parent window, the log and the object's counters. ExecuteScript packs the arguments for the
 * thread, whose procedure calls ExecuteScriptThread to take the connection, set up a read-only
 * session when asked, feed the file or text to ExecuteSQLStream and give the connection back. Stop
 * works from outside by setting the thread's stop signal and canceling the running statement. A
 * read-only run ends in a rollback, and its session settings are undone before the connection is
 * released.
 */
#include "tlymmn/script/ostrelexecutescript.h"

#include <sql.h>

#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlympt/qvsqlfile.h"
#include "tlympt/qvsqltext.h"
#include "tlymmn/script/executesql.h"

namespace {

bool RunSessionStatement(CQVTr& tr, const char* sql) {
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  stmt.SetSQL(sql);
  bool canceled = false;
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
  stmt.ClearTransObject();
  // SQL_NO_DATA is accepted because these statements have no rows to give.
  return QVSqlOk(rc) || rc == SQL_NO_DATA;
}

// The product's own read-only statements, which hold whatever a statement
// turns out to do: the access-mode attribute of ODBC is only a hint most
// drivers ignore. On and off in order; null where the product has none.
struct ReadOnlySession {
  std::vector<const char*> on;
  std::vector<const char*> off;
};
// For Postgres and MySQL the first statement sets the default for later transactions and the
// second concerns a single transaction. Other products get two empty lists and rely on the
// connection's read-only attribute, the statement check and the final rollback.
ReadOnlySession ReadOnlyStatements(const DBMSTYPE& d) {
  if (d.GetGroup().Is(DBMSGroup::Postgres))
    return {{"set session characteristics as transaction read only", "set transaction read only"},
            {"set session characteristics as transaction read write"}};
  if (d.GetGroup().Is(DBMSGroup::MySQL))
    return {{"set session transaction read only", "start transaction read only"},
            {"set session transaction read write"}};
  if (d.Is(DBMSTYPE::SQLite)) return {{"pragma query_only = 1"}, {"pragma query_only = 0"}};
  return {};
}

}  // namespace

// Arguments handed to the new thread. The script is copied, so the caller's buffer may go at once,
// but the pool and the separator are plain pointers and must outlive the run.
struct COstrelExecuteScript::tagWork {
  COstrelExecuteScript* m_pRunner;
  std::string m_strScript;
  int64_t m_nMaxErrors;
  COstrelDsPoolList* m_pPool;
  uint32_t m_nFlags;
  const STMTSEP* m_pSep;
};

COstrelExecuteScript::COstrelExecuteScript() = default;

// The thread uses this object until it ends, so it is signaled, its statement canceled and the
// thread joined before any member is destroyed.
COstrelExecuteScript::~COstrelExecuteScript() {
  TerminateCancelThreads();
  if (m_pThread) {
    m_pThread->SignalStop();
    CancelExecute();
    m_pThread->Join();
  }
  IQVNotifyHolder::StopThreadsWait();
  m_pThread.reset();
}

int32_t COstrelExecuteScript::ExecuteScript(const char* script, COstrelDsPoolList* pool, uint32_t flags,
                                            const STMTSEP* sep) {
  // A null script becomes an empty one, and -1 sets no limit on errors.
  auto* work = new tagWork{this, script ? script : "", -1, pool, flags, sep};
  // An earlier run is waited for, not stopped, so a second call blocks until the first script has
  // ended.
  if (m_pThread) {
    m_pThread->Join();
    m_pThread.reset();
  }
  m_pThread = std::make_unique<CQVThread>(&ExecuteScriptProc, work, nullptr, 0);
  // The thread starts suspended so that its log is attached before it can write a message. On
  // failure the procedure never took over work, so it is deleted here.
  if (!CreateThreadSuspend(m_pThread.get())) {
    m_pThread.reset();
    delete work;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create execute script thread", "Create Thread", 0,
                                 "ExecuteScript", -1);
    return -1;
  }
  m_pThread->AddLog(this);
  m_pThread->Resume();
  return 0;
}

uint32_t COstrelExecuteScript::ExecuteScriptProc(void* param) {
  // Takes ownership of the arguments, which are freed however the run ends. The script's result
  // travels through m_nResult; the thread's own exit value is 0.
  std::unique_ptr<tagWork> work(static_cast<tagWork*>(param));
  COstrelExecuteScript* self = work->m_pRunner;
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (worker) worker->SetStartTick();
  self->m_nResult =
      self->ExecuteScriptThread(work->m_strScript, work->m_nMaxErrors, work->m_pPool, work->m_nFlags, work->m_pSep);
  if (worker) worker->SetStopTick();
  return 0;
}

int32_t COstrelExecuteScript::ExecuteScriptThread(const std::string& script, int64_t maxErrors,
                                                  COstrelDsPoolList* pool, uint32_t flags, const STMTSEP* sep) {
  NotifyParentWindowWait(WM_EXECUTE_BEGIN, 0);
  // Registered before the first return, so the end message also follows a run that got no pool or
  // connection.
  NotifyParentWindowOnThreadExit(WM_EXECUTE_END, 0, 0);
  if (!pool) return -1;
  CQVThread* worker = CQVThread::GetWorkerThread();
  const bool readOnly = (flags & NoUpdates) != 0;
  // A script that may not change anything also runs on a read-only
  // connection in one transaction that is rolled back: the first word of a
  // statement does not tell everything it does (a function called by a
  // SELECT may write).
  const unsigned long poolFlags = readOnly ? DSPOOL::Whole : DSPOOL::Whole | DSPOOL::AutoCommit;
  PushStatus(EXECSQL_STATUS::CONNECTING);
  COstrelDsList* tr = pool->AcquireConnection(poolFlags, nullptr);
  if (!tr) {
    if (worker && worker->GetSignalStop()) {
      PopPushStatus(EXECSQL_STATUS::EXECUTION_CANCELED);
      return 4096;
    }
    PopPushStatus(EXECSQL_STATUS::ERR);
    return -1;
  }
  m_bConnected = true;
  PopStatus();
  m_nExecCount = 0;
  m_nErrorCount = 0;

  // 0x48 is ReportRows (0x8) plus Progress (0x40); 0xC8 adds NoNullMarker (0x80), which prints
  // NULL as blank.
  uint32_t execFlags = COstrelOption::Get().IsShowNull() ? 0x48 : 0xC8;
  const ReadOnlySession session = readOnly ? ReadOnlyStatements(tr->GetDBMSType()) : ReadOnlySession{};
  bool sessionReady = true;
  if (readOnly) {
    execFlags |= EXECSQL::NoUpdates;
    // With automatic commit left on, each statement would be permanent at once and the rollback at
    // the end would undo nothing.
    if (tr->IsTransactionCapable() && tr->IsAutoCommit()) tr->SetAutoCommit(false);
    tr->SetReadOnly(true);
    for (const char* sql : session.on)
      if (sessionReady && !RunSessionStatement(*tr, sql)) {
        sessionReady = false;
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                     "Failed to make the connection read-only; script is not executed",
                                     "Execute Script", 0, "ExecuteScriptThread", -1);
      }
    // The session's read-only default takes hold from a fresh transaction.
    if (sessionReady && tr->IsTransactionCapable() && !session.on.empty()) (void)tr->Commit();
  }
  int64_t executed = 0;
  int64_t errors = 0;
  // Stays -1 when the session setup fails or the script cannot be opened, so those cases return as
  // failures.
  int32_t result = -1;
  if (!sessionReady) {
    // Nothing runs on a connection that could still write.
  } else if (flags & ScriptFile) {
    CQVSQLFile file;
    if (!tr->IsConnected()) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Transaction is not connected", "Load File", 0, "LoadSQL", -1);
    } else if (file.Open(script.c_str()) == 1) {
      result = ExecuteSQLStream(file, *tr, this, script.c_str(), executed, errors, maxErrors,
                                execFlags | EXECSQL::LogLoading, nullptr, sep);
    }
    file.Close();
  } else {
    CQVSQLTextA text(script.c_str(), script.size());
    if (text.IsOpen())
      result = ExecuteSQLStream(text, *tr, this, "script", executed, errors, maxErrors, execFlags, nullptr, sep);
    text.Close();
  }
  m_nExecCount = executed;
  m_nErrorCount = errors;
  if (readOnly) {
    // The script's transaction is ended first, so the statements that restore write access do not
    // run inside it.
    if (tr->IsTransactionCapable()) tr->Rollback();
    bool restored = true;
    // The call stands left of &&, so each statement is sent even after an earlier one failed. This
    // also runs when the setup failed halfway, since part of it may have taken hold.
    for (const char* sql : session.off) restored = RunSessionStatement(*tr, sql) && restored;
    if (tr->IsTransactionCapable() && !session.off.empty()) (void)tr->Commit();
    tr->SetReadOnly(false);
    // A connection left read-only is not handed to the next user as it is.
    if (!restored) tr->SetSuspect();
  }
  // Released with the same flags it was acquired with.
  pool->ReleaseConnection(tr, poolFlags);
  m_bConnected = false;

  // A failed run returns without the summary line; the counters above are already set for the
  // caller.
  if (result < 0) return result;
  auto& hub = CQVMsg::Get();
  // 0x1000 is EXECSQL::Canceled. A canceled run still logs how many commands and errors it had.
  if (result & 0x1000)
    hub.LogWarning("Script execution was canceled by user");
  else if (executed == 0)
    hub.SetLastMessage(MSGTYPE::WARNING, "No statement was found in script", "Execute Script", 0,
                       "ExecuteScriptThread", 0);
  hub.LogStatus(QVFormatMessage("script - %1!d! command(s) executed, %2!d! error(s)", {executed, errors}).c_str());
  return result;
}

void COstrelExecuteScript::Stop(uint32_t flags) {
  if (!IsRunning()) return;
  // The signal is set before the cancel: with the order reversed, the executor could leave the
  // canceled statement and start the next one before seeing the stop. Bit 1 of flags also waits
  // for the thread to end.
  m_pThread->SignalStop();
  CancelExecute();
  if (flags & 1) plt::MsgWaitForObject(*m_pThread->GetHandle());
}

void COstrelExecuteScript::StopThreadsWait() {
  Stop(1);
  IQVNotifyHolder::StopThreadsWait();
}

bool COstrelExecuteScript::IsRunning() const { return m_pThread && m_pThread->IsRunning(); }

void COstrelExecuteScript::Join() {
  if (m_pThread) m_pThread->Join();
}

int64_t COstrelExecuteScript::GetElapsedTime() const {
  // -1 means that no run was ever started or its thread could not be created; after a run has
  // ended its time can still be read.
  if (!m_pThread) return -1;
  return m_pThread->GetElapsedTime();
}

void COstrelExecuteScript::ClearElapsedTime() {
  // The qualified name picks the version of the IQVElapsedTime base, without virtual dispatch.
  if (m_pThread) m_pThread->IQVElapsedTime::ClearElapsedTime();
}

int32_t COstrelExecuteScript::GetPercentDone() const {
  // -2 tells a caller that nothing is running, as opposed to a run that has made no progress yet.
  if (!IsRunning()) return -2;
  return m_pThread->GetPercentDone();
}
