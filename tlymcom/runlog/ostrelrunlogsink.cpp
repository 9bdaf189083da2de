#include "tlymcom/runlog/ostrelrunlogsink.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/dataprotect.h"
#include "platform/odbcprocess.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"

namespace {

bool IsFailure(int32_t rc) { return rc < 0 && rc != static_cast<int32_t>(0x80000000u); }
bool IsCommitted(int16_t rc) { return QVSqlOk(rc); }

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Entries written in one transaction at most: bounds what a refusal or a
// lost connection makes the writer do again.
constexpr size_t kBatchEntries = 1000;
// New connections taken for one batch after the last one died.
constexpr int kMaxReplacements = 2;
// SQLite: the driver's lock wait when the connection names none, the step
// in which the writer waits for the write lock itself, and the native errors
// of a lock held elsewhere.
constexpr int64_t kSqliteDriverLockWaitMs = 100000;
constexpr int64_t kLockStepMs = 100;
constexpr int32_t kSqliteBusy = 5;
constexpr int32_t kSqliteLocked = 6;
// How long the close lets the driver's cancel work before it asks the
// server, and how long a session of its own may take to log in at most (the
// program's login time-out, when shorter, bounds it too).
constexpr int64_t kServerCancelAfterMs = 1000;
constexpr uint32_t kCancelLoginTimeoutS = 5;

}  // namespace

COstrelRunLog::COstrelRunLog(CQVThread* parent) : m_pParent(parent) {}

COstrelRunLog::~COstrelRunLog() {
  CloseLogger();
  // Entries no logger thread ever took (it could not be started, or they came
  // after the end marker) are lost now: say so.
  std::deque<tagLogItem> left;
  {
    std::lock_guard g(m_lock);
    left.swap(m_queue);
  }
  for (const tagLogItem& item : left)
    if (!item.IsEndMarker()) CountDropped(item.m_nRunOid);
  // The report must not come back into this sink through the caller's chain.
  const CQVThread* caller = QVGetCurrentThread();
  PauseLog(caller);
  ReportDropped(true);
  ResumeLog(caller);
  m_doLog.ClearTransObject();
  m_doDiag.ClearTransObject();
  m_doMsg.ClearTransObject();
}

// ---- run id ---------------------------------------------------------------------

void COstrelRunLog::SetRunOid(int32_t runOid) {
  m_nRunOid = runOid;
  StartLogger();
}

void COstrelRunLog::ClearRunOid() { m_nRunOid = -1; }

size_t COstrelRunLog::GetQueuedCount() const {
  std::lock_guard g(m_lock);
  return m_queue.size();
}

// ---- logger thread ---------------------------------------------------------------

int32_t COstrelRunLog::StartLogger() {
  if (!m_pLogger) {
    try {
      m_pLogger = std::make_unique<CQVThread>(&LogItemProc, this, m_pParent, 0);
    } catch (...) {
      return -1;
    }
  }
  if (m_pLogger->HasThread()) return 1;
  m_bAbandon = false;
  if (!CreateThreadSuspend(m_pLogger.get())) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create log queue thread", "Create Thread", 0,
                                 "StartLogger", -1);
    return -1;
  }
  ResumeThread(m_pLogger.get());
  return 0;
}

void COstrelRunLog::CloseLogger() {
  if (!m_pLogger) return;
  if (m_pLogger->IsRunning()) {
    {
      std::lock_guard g(m_lock);
      m_queue.emplace_back();  // the end marker
      m_hWake.Set();
    }
    plt::EventPtr ended = m_pLogger->GetHandle();
    if (ended && !WaitWhileWriting(*ended)) {
      // The repository does not answer. The logger thread uses this object,
      // so it is never left running: stop its wait for a connection, cancel
      // the statement it is blocked in (again, until it notices), then join.
      m_bAbandon = true;
      m_pLogger->SignalStop();
      int64_t serverCancelAt = NowMs() + (m_bCancelThroughDriver ? kServerCancelAfterMs : 0);
      do {
        if (m_bCancelThroughDriver) CancelWrites();
        if (NowMs() >= serverCancelAt) {
          CancelSession();
          // Again now and then: the writer may be blocked in its next statement.
          serverCancelAt = NowMs() + kServerCancelAfterMs;
        }
      } while (ended->Wait(50) == plt::WaitTimeout);
    }
  }
  m_pLogger->Join();
  m_pLogger.reset();
  m_bAbandon = false;
}

void COstrelRunLog::MarkProgress() { m_nProgressMs = NowMs(); }

bool COstrelRunLog::WaitWhileWriting(plt::Event& ended) {
  MarkProgress();  // the wait starts now
  for (;;) {
    const int64_t left = static_cast<int64_t>(m_nCloseWaitMs.load()) - (NowMs() - m_nProgressMs.load());
    if (left <= 0) return false;
    if (ended.Wait(static_cast<uint32_t>(left)) != plt::WaitTimeout) return true;
  }
}

void COstrelRunLog::CancelWrites() {
  m_doLog.CancelExecute();
  m_doDiag.CancelExecute();
  m_doMsg.CancelExecute();
  m_rows.Cancel();
}

uint32_t COstrelRunLog::LogItemProc(void* param) {
  auto* log = static_cast<COstrelRunLog*>(param);
  CQVThread* self = CQVThread::GetWorkerThread();
  log->WriterLoop(self);
  // Whatever was lost and not said yet is said before the thread ends.
  log->PauseLog(self);
  log->ReportDropped(true);
  log->ResumeLog(self);
  return 0;
}

void COstrelRunLog::WriterLoop(CQVThread* self) {
  std::vector<tagLogItem> batch;
  for (;;) {
    m_hWake.Wait();
    {
      std::lock_guard g(m_lock);
      if (m_queue.empty()) {
        m_hWake.Reset();
        continue;
      }
      if (m_queue.front().IsEndMarker()) {
        m_queue.pop_front();
        if (m_queue.empty()) m_hWake.Reset();
        break;
      }
    }
    // Everything this pass raises (connecting, an SQL error, the reports
    // below) goes up the parent chain but never into this sink: queued here
    // it would wake the next pass, which could fail the same way, forever.
    PauseLog(self);
    tagPass pass;
    pass.m_pSelf = self;
    COstrelComFcd* fcd = COstrelComFcd::Get();
    pass.m_pPool = fcd ? fcd->GetRepositoryPool() : nullptr;
    // The pool stays ours until the connection is back, even when the
    // repository is switched meanwhile.
    if (pass.m_pPool) pass.m_pPool->IncrementRef(false);
    Connect(pass);

    // A stopped schedule's entries are still written: its stop would refuse
    // the rows' buffers as well as the inserts. The close cuts the writing
    // short by other means.
    if (self) self->PushStopSignaledCheck(false);
    bool end = false;
    // Everything queued now is taken, in batches of a bounded size; what
    // comes meanwhile wakes the next pass.
    for (bool more = true; more && !end;) {
      batch.clear();
      {
        std::lock_guard g(m_lock);
        while (!m_queue.empty() && batch.size() < kBatchEntries) {
          tagLogItem item = std::move(m_queue.front());
          m_queue.pop_front();
          if (item.IsEndMarker()) {
            end = true;
            break;
          }
          batch.push_back(std::move(item));
        }
        more = !m_queue.empty();
        if (!more) m_hWake.Reset();
      }
      if (!batch.empty()) WriteBatch(pass, batch);
    }
    if (self) self->PopStopSignaledCheck();

    Disconnect(pass);
    // Free a long text now rather than when the next entry comes.
    m_doLog.ResetRows();
    batch.clear();
    if (pass.m_pPool) pass.m_pPool->DecrementRef(false);
    ReportDropped(false);
    ResumeLog(self);
    if (end) break;
  }
}

bool COstrelRunLog::Connect(tagPass& pass) {
  // A stopped schedule still gets its log written, however long the wait for
  // a connection; only the close (which stops this thread) ends that wait, so
  // that shutdown can finish.
  if (m_bAbandon) return false;
  if (pass.m_pPool)
    pass.m_pTr = pass.m_pPool->AcquireConnection(DSPOOL::Whole | DSPOOL::IgnoreStop | DSPOOL::OwnStop, nullptr);
  if (!pass.m_pTr) {
    CQVMsg::Get().LogError(
        QVFormatMessage("Failed to acquire connection to repository to log item for run_oid %1!d!", {GetRunOid()})
            .c_str());
    return false;
  }
  pass.m_nLockWaitMs = -1;
  NoteSession(pass);
  if (pass.m_pTr->GetDBMSType().Is(DBMSTYPE::SQLite)) {
    pass.m_nLockWaitMs = kSqliteDriverLockWaitMs;
    std::string timeout;
    if (qvconnstr::FindAttr(pass.m_pPool->GetEntry().m_strParams, "Timeout", timeout) && !timeout.empty()) {
      char* stop = nullptr;
      const long long ms = std::strtoll(timeout.c_str(), &stop, 10);
      if (stop && *stop == 0) pass.m_nLockWaitMs = std::max(0LL, ms);
    }
  }
  return true;
}

void COstrelRunLog::Disconnect(tagPass& pass) {
  if (pass.m_hProbe) {
    SQLDisconnect(static_cast<SQLHDBC>(pass.m_hProbe));
    SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(pass.m_hProbe));
    SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(pass.m_hProbeEnv));
    pass.m_hProbe = pass.m_hProbeEnv = nullptr;
  }
  if (!pass.m_pTr) return;
  ForgetSession();
  m_rows.SetConnection(nullptr);
  m_doLog.ClearTransObject();
  m_doDiag.ClearTransObject();
  m_doMsg.ClearTransObject();
  // Every transaction of the pass was ended here: the pool need not commit.
  pass.m_pPool->ReleaseConnection(pass.m_pTr, DSPOOL::Whole | DSPOOL::Committed);
  pass.m_pTr = nullptr;
}

void COstrelRunLog::WriteBatch(tagPass& pass, std::vector<tagLogItem>& batch) {
  const size_t n = batch.size();
  // Written, or refused (and reported where it failed).
  std::vector<char> settled(n, 0);
  auto open = [&](size_t from) {
    while (from < n && settled[from]) ++from;
    return from;
  };
  // After a refused commit the rest goes one entry per transaction, so that
  // the refusal stays with the entry that caused it.
  bool single = false;
  // Several rows per statement until a statement of them fails; then entry
  // by entry, so that a refusal is found with its entry.
  bool byEntry = false;
  int replaced = 0;
  size_t end = n;
  for (size_t start = open(0); start < n; start = open(start)) {
    if (m_bAbandon || !pass.m_pTr) break;
    if (single) end = start + 1;
    if (!TakeWriteLock(pass)) break;
    COstrelDsRepository* tr = pass.m_pTr;
    m_bHaveAudit = false;
    size_t failed = end;
    const RowsWrite rows = single || byEntry ? RowsWrite::NotTried : WriteRows(tr, batch, settled, start, end);
    if (rows == RowsWrite::Failed) {
      failed = start;
    } else if (rows == RowsWrite::NotTried) {
      for (size_t i = start; i < end; ++i) {
        if (settled[i]) continue;
        if (!InsertItem(tr, pass.m_pSelf, batch[i])) {
          failed = i;
          break;
        }
        MarkProgress();
      }
    }
    if (failed == end && IsCommitted(tr->Commit())) {
      std::fill(settled.begin() + static_cast<ptrdiff_t>(start), settled.begin() + static_cast<ptrdiff_t>(end), 1);
      MarkProgress();
      start = end;
      end = n;
      continue;
    }
    if (m_bAbandon) {
      tr->Rollback();
      break;
    }
    if (tr->IsSuspect() || tr->IsConnectionDead()) {
      // The session is gone and took the transaction with it: the whole
      // uncommitted part goes again on a new connection. A repository that
      // drops every new session as well is given up.
      Disconnect(pass);
      if (++replaced > kMaxReplacements || !Connect(pass)) break;
      continue;
    }
    tr->Rollback();
    if (rows == RowsWrite::Failed) {
      CQVMsg::Get().LogWarning(QVFormatMessage("Run log entries are written one by one: a statement of several rows "
                                               "failed: %1!s!",
                                               {m_rows.GetLastError()})
                                   .c_str());
      byEntry = true;
      continue;
    }
    if (failed == end) {
      // The commit was refused.
      if (end - start > 1) {
        single = true;
        continue;
      }
      // A refused entry is not written either: the run's log is not whole.
      settled[start] = 1;
      ++m_nRefused;
      start = end;
      end = n;
      continue;
    }
    settled[failed] = 1;
    ++m_nRefused;
    // What came before the refused entry is written first, without it.
    if (failed == start) {
      start = failed + 1;
      end = n;
    } else {
      end = failed;
    }
  }
  // The rest was cut off by the close or has no connection.
  for (size_t i = 0; i < n; ++i)
    if (!settled[i]) CountDropped(batch[i].m_nRunOid);
}

namespace {

// Runs a statement on the connection without reporting it: the driver's
// native error when it failed, 0 when it ran.
int32_t ExecQuietly(void* hdbc, const char* sql) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(hdbc), &h))) return -1;
  SQLRETURN rc = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
  int32_t native = 0;
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
    SQLCHAR state[6] = {};
    SQLINTEGER code = 0;
    SQLSMALLINT len = 0;
    native = QVSqlOk(SQLGetDiagRec(SQL_HANDLE_STMT, h, 1, state, &code, nullptr, 0, &len)) && code ? code : -1;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return native;
}

}  // namespace

bool COstrelRunLog::TakeWriteLock(tagPass& pass) {
  // SQLite's driver waits for a lock inside a call that no cancel ends, for
  // up to twice what the connection allows (100 s unless it says otherwise).
  // Before each transaction the writer asks, on a connection of its own that
  // waits only briefly, whether the write lock is free, and waits in those
  // steps, seeing the close between them, no longer in all than the driver
  // would. Another session may still take the lock between the question and
  // the first insert; then the driver waits as it always did.
  if (pass.m_nLockWaitMs < 0) return true;
  if (!pass.m_hProbe) {
    std::string cs = pass.m_pPool->GetEntry().m_strParams;
    const std::string step = std::to_string(std::min(kLockStepMs, pass.m_nLockWaitMs));
    qvconnstr::tagAttrSpan span;
    std::string timeout;
    cs = qvconnstr::FindAttr(cs, "Timeout", timeout, &span) ? qvconnstr::ReplaceValue(cs, span, step)
                                                            : qvconnstr::AppendAttr(cs, "Timeout", step);
    plt::PrepareOdbcDrivers();
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    if (QVSqlOk(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
        QVSqlOk(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
        QVSqlOk(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
      CQVTr::PrepareLoginTimeout(dbc, cs, CQVTr::GetLoginTimeout());
      connected =
          QVSqlOk(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()),
                                         static_cast<SQLSMALLINT>(cs.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    }
    plt::WipeString(cs);
    if (connected) {
      pass.m_hProbeEnv = env;
      pass.m_hProbe = dbc;
    } else {
      // Without a probe the writer goes on as the driver would have it.
      if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
      if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
      pass.m_nLockWaitMs = -1;
      return true;
    }
  }
  void* probe = pass.m_hProbe;
  const int64_t start = NowMs();
  while (!m_bAbandon) {
    const int32_t native = ExecQuietly(probe, "BEGIN IMMEDIATE");
    if (native == 0) ExecQuietly(probe, "ROLLBACK");
    // Free, or a failure the inserts will meet and report; past the driver's
    // own wait, the inserts wait and fail on the lock as they always did.
    if ((native != kSqliteBusy && native != kSqliteLocked) || NowMs() - start >= pass.m_nLockWaitMs) return true;
  }
  return false;
}

namespace {

// The first column of the first row of `sql` as an integer; -1 without one.
int64_t QueryInteger(void* hdbc, const char* sql) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(hdbc), &h))) return -1;
  SQLBIGINT value = -1;
  SQLLEN ind = 0;
  if (QVSqlFailed(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS)) ||
      QVSqlFailed(SQLFetch(h)) || QVSqlFailed(SQLGetData(h, 1, SQL_C_SBIGINT, &value, 0, &ind)) ||
      ind == SQL_NULL_DATA)
    value = -1;
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return value;
}

}  // namespace

void COstrelRunLog::NoteSession(const tagPass& pass) {
  const DBMSTYPE& d = pass.m_pTr->GetDBMSType();
  const bool pg = d.GetGroup().Is(DBMSGroup::Postgres);
  const bool my = d.GetGroup().Is(DBMSGroup::MySQL);
  if (!pg && !my) return;
  const int64_t id = QueryInteger(pass.m_pTr->Gethdbc(), pg ? "select pg_backend_pid()" : "select connection_id()");
  // The question opened a transaction on a server that starts one per
  // statement: the pass begins with none.
  pass.m_pTr->Rollback();
  if (id <= 0) return;
  std::lock_guard g(m_sessionLock);
  m_nSessionId = id;
  m_bSessionMySQL = my;
  m_pSessionPool = pass.m_pPool;
}

void COstrelRunLog::ForgetSession() {
  std::lock_guard g(m_sessionLock);
  m_nSessionId = -1;
  m_pSessionPool = nullptr;
}

void COstrelRunLog::CancelSession() {
  std::string cs;
  int64_t id = -1;
  {
    std::lock_guard g(m_sessionLock);
    if (m_nSessionId < 0 || !m_pSessionPool) return;
    id = m_nSessionId;
    m_pSessionPool->GetEntry().GetConnectString(cs);
  }
  if (cs.empty()) return;
  plt::PrepareOdbcDrivers();
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  if (QVSqlOk(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
      QVSqlOk(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
      QVSqlOk(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    const uint32_t setting = CQVTr::GetLoginTimeout();
    CQVTr::PrepareLoginTimeout(dbc, cs, setting ? std::min(setting, kCancelLoginTimeoutS) : kCancelLoginTimeoutS);
    connected =
        QVSqlOk(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()),
                                       static_cast<SQLSMALLINT>(cs.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
  }
  plt::WipeString(cs);
  if (connected) {
    std::lock_guard g(m_sessionLock);
    // Only while the writer still holds that session: once given back, the
    // pool may have lent it to someone else.
    if (m_nSessionId == id) {
      const std::string sql =
          m_bSessionMySQL ? "KILL QUERY " + std::to_string(id) : "select pg_cancel_backend(" + std::to_string(id) + ")";
      ExecQuietly(dbc, sql.c_str());
    }
    SQLDisconnect(dbc);
  }
  if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
}

void COstrelRunLog::CountDropped(int32_t runOid) {
  ++m_nDropped;
  ++m_mapDropped[runOid];
}

void COstrelRunLog::ReportDropped(bool all) {
  const int32_t current = GetRunOid();
  for (auto it = m_mapDropped.begin(); it != m_mapDropped.end();) {
    // A run still going may drop more; it is reported once, when it ended.
    if (!all && it->first == current) {
      ++it;
      continue;
    }
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("%1!d! run log entries for run_oid %2!d! were not written",
                                                 {static_cast<int64_t>(it->second), it->first}),
                                 "Run Log", 0, "LogItemProc", -1);
    it = m_mapDropped.erase(it);
  }
}

// ---- writing -----------------------------------------------------------------------

std::string COstrelRunLog::StoredText(const tagLogItem& item) {
  // Results and SQL keep their text as it came; the rest loses its link
  // markup.
  if (item.m_pLogType->IsLiteral()) return item.m_strText;
  m_logText.Set(item.m_strText.c_str());
  std::string text = m_logText.GetBaseText();
  m_logText.Close();
  return text;
}

COstrelRunLog::RowsWrite COstrelRunLog::WriteRows(COstrelDsRepository* tr, const std::vector<tagLogItem>& batch,
                                                  const std::vector<char>& settled, size_t start, size_t end) {
  m_rows.SetConnection(tr);
  if (!m_rows.IsAvailable()) return RowsWrite::NotTried;
  std::vector<COstrelRunLogRows::tagRow> rows;
  rows.reserve(end - start);
  for (size_t i = start; i < end; ++i) {
    if (settled[i]) continue;
    const tagLogItem& item = batch[i];
    COstrelRunLogRows::tagRow r;
    r.m_nRunOid = item.m_nRunOid;
    r.m_szLogType = item.m_pLogType->GetCD();
    r.m_szItemType = item.m_pItemType->GetCD();
    r.m_strText = StoredText(item);
    if (item.m_pItemType->Is(LOGITEMTYPE::Diag)) {
      r.m_detail = COstrelRunLogRows::tagRow::Detail::Diag;
      r.m_strSqlState = item.m_strSqlState;
      r.m_nNativeError = item.m_nNativeError;
      r.m_nReturnCode = item.m_nReturnCode;
    } else if (item.m_pItemType->Is(LOGITEMTYPE::Msg)) {
      r.m_detail = COstrelRunLogRows::tagRow::Detail::Msg;
      r.m_szMsgType = item.m_pMsgType ? item.m_pMsgType->GetCD() : nullptr;
      r.m_strCaption = item.m_strCaption;
      r.m_nFlags = item.m_nFlags;
      r.m_nResult = item.m_nResult;
    }
    // A value the table objects would cut (and say so) goes their way.
    if (!COstrelRunLogRows::Fits(r)) return RowsWrite::NotTried;
    rows.push_back(std::move(r));
  }
  // The close waits as long as statements go through.
  if (!m_rows.Insert(rows, [this] { MarkProgress(); })) return RowsWrite::Failed;
  return RowsWrite::Written;
}

bool COstrelRunLog::InsertItem(COstrelDsRepository* tr, CQVThread* thread, const tagLogItem& item) {
  if (!tr || item.IsEndMarker()) return false;
  m_doLog.ResetRows();
  auto* row = m_doLog.AddRow();
  if (!row) return false;
  m_doLog.SetColOrNull(row->ind_run_oid, row->run_oid, item.m_nRunOid);
  m_doLog.SetCol(row->ind_log_type_cd, row->log_type_cd, item.m_pLogType->GetCD());
  m_doLog.SetCol(row->ind_log_item_type_cd, row->log_item_type_cd, item.m_pItemType->GetCD());
  if (!m_doLog.SetLogText(row, StoredText(item))) return false;

  auto insert = [thread](auto& table) {
    // A stop signal must not cut the write short.
    if (thread) thread->PushStopSignaledCheck(false);
    int64_t affected = 0;
    int32_t rc = table.Update(affected);
    if (thread) thread->PopStopSignaledCheck();
    return !IsFailure(rc);
  };

  const bool diag = item.m_pItemType->Is(LOGITEMTYPE::Diag);
  const bool msg = item.m_pItemType->Is(LOGITEMTYPE::Msg);
  // Each statement is a round trip to a server: the server's time and user
  // are read for the transaction's first row only, the key only when a
  // detail row needs it.
  if (m_bHaveAudit) row->audit = m_audit;
  m_doLog.SetServerInitStmtID(CDOstrelRunLog::InsertID, m_bHaveAudit ? 0 : CDOstrelRunLog::NowAndUserID);
  m_doLog.m_bReadKey = diag || msg;
  m_doLog.SetTransObject(tr);
  if (!insert(m_doLog)) return false;
  if (!m_bHaveAudit) {
    m_audit = row->audit;
    m_bHaveAudit = true;
  }
  if (!diag && !msg) return true;

  const int32_t runLogOid = row->ind_run_log_oid == SQL_NULL_DATA ? -1 : row->run_log_oid;
  if (runLogOid < 0) {
    CQVMsg::Get().LogError(
        QVFormatMessage("Failed to get run_log_oid to log additional info: run_oid %1!d!", {item.m_nRunOid}).c_str());
    return false;
  }
  if (diag) {
    m_doDiag.ResetRows();
    auto* d = m_doDiag.AddRow();
    if (!d) return false;
    m_doDiag.SetColOrNull(d->ind_run_log_oid, d->run_log_oid, runLogOid);
    m_doDiag.SetCol(d->ind_sqlstate, d->sqlstate, item.m_strSqlState.c_str());
    m_doDiag.SetCol(d->ind_native_error, d->native_error, item.m_nNativeError);
    m_doDiag.SetCol(d->ind_sql_return, d->sql_return, item.m_nReturnCode);
    m_doDiag.SetTransObject(tr);
    return insert(m_doDiag);
  }
  m_doMsg.ResetRows();
  auto* m = m_doMsg.AddRow();
  if (!m) return false;
  m_doMsg.SetColOrNull(m->ind_run_log_oid, m->run_log_oid, runLogOid);
  m_doMsg.SetCol(m->ind_msg_type_cd, m->msg_type_cd, item.m_pMsgType ? item.m_pMsgType->GetCD() : nullptr);
  m_doMsg.SetCol(m->ind_msg_caption, m->msg_caption, item.m_strCaption.c_str());
  m_doMsg.SetCol(m->ind_utype, m->utype, static_cast<int32_t>(item.m_nFlags));
  m_doMsg.SetCol(m->ind_return_code, m->return_code, item.m_nResult);
  m_doMsg.SetTransObject(tr);
  return insert(m_doMsg);
}

// ---- queuing -----------------------------------------------------------------------

void COstrelRunLog::Queue(tagLogItem&& item) {
  std::lock_guard g(m_lock);
  m_queue.push_back(std::move(item));
  m_hWake.Set();
}

int32_t COstrelRunLog::LogItem(const LOGTYPE& level, const LOGITEMTYPE& kind, const char* text) {
  // Read once: the entry carries the id that let it in.
  const int32_t run = GetRunOid();
  if (run < 0) return 0;
  tagLogItem item;
  item.m_nRunOid = run;
  item.m_pLogType = &level;
  item.m_pItemType = &kind;
  if (text) item.m_strText = text;
  Queue(std::move(item));
  return 0;
}

int32_t COstrelRunLog::Log(const LOGTYPE& level, const char* text) { return LogItem(level, LOGITEMTYPE::Text, text); }

int32_t COstrelRunLog::LogBlank(const LOGTYPE& level) { return LogItem(level, LOGITEMTYPE::Blank, nullptr); }

int32_t COstrelRunLog::LogHeader(const char* text) { return LogItem(LOGTYPE::STATUS, LOGITEMTYPE::Header, text); }

int32_t COstrelRunLog::LogFooter(const LOGTYPE& level, const char* text) {
  return LogItem(level, LOGITEMTYPE::Footer, text);
}

int32_t COstrelRunLog::LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc,
                              const DBMSTYPE* dbms, const char*, const char*) {
  const int32_t run = GetRunOid();
  if (run < 0) return 0;
  const DBMSTYPE& d = dbms ? *dbms : DBMSTYPE::NONE;
  tagLogItem item;
  item.m_nRunOid = run;
  item.m_pLogType = &d.GetLogType(reinterpret_cast<const unsigned char*>(sqlState), rc);
  item.m_pItemType = &LOGITEMTYPE::Diag;
  if (text) item.m_strText = text;
  if (sqlState) item.m_strSqlState = sqlState;
  item.m_nNativeError = nativeError;
  item.m_nReturnCode = rc;
  Queue(std::move(item));
  return 0;
}

int32_t COstrelRunLog::LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                              const char*, int32_t rc) {
  const int32_t run = GetRunOid();
  if (run < 0) return 0;
  tagLogItem item;
  item.m_nRunOid = run;
  item.m_pLogType = &type.GetLogType();
  item.m_pItemType = &LOGITEMTYPE::Msg;
  if (text) item.m_strText = text;
  item.m_pMsgType = &type;
  if (caption) item.m_strCaption = caption;
  item.m_nFlags = flags;
  item.m_nResult = rc;
  Queue(std::move(item));
  return 0;
}
