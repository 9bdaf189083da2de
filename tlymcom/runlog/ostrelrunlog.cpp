#include "tlymcom/runlog/ostrelrunlog.h"

#include <utility>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"

namespace {

bool IsFailure(int32_t rc) { return rc < 0 && rc != static_cast<int32_t>(0x80000000u); }
bool IsCommitted(int16_t rc) { return static_cast<uint16_t>(rc) <= 1; }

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
    if (ended && ended->Wait(m_nCloseWaitMs) == plt::WaitTimeout) {
      // The repository does not answer. The logger thread uses this object,
      // so it is never left running: stop its wait for a connection, cancel
      // the statement it is blocked in (again, until it notices), then join.
      m_bAbandon = true;
      m_pLogger->SignalStop();
      do
        CancelWrites();
      while (ended->Wait(50) == plt::WaitTimeout);
    }
  }
  m_pLogger->Join();
  m_pLogger.reset();
  m_bAbandon = false;
}

void COstrelRunLog::CancelWrites() {
  m_doLog.CancelExecute();
  m_doDiag.CancelExecute();
  m_doMsg.CancelExecute();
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
    COstrelComFcd* fcd = COstrelComFcd::Get();
    COstrelDsPoolRepository* pool = fcd ? fcd->GetRepositoryPool() : nullptr;
    COstrelDsRepository* tr = nullptr;
    if (pool) {
      // The pool stays ours until the connection is back, even when the
      // repository is switched meanwhile.
      pool->IncrementRef(false);
      // A stopped schedule still gets its log written, however long the
      // wait for a connection; only the close (which stops this thread) ends
      // that wait, so that shutdown can finish.
      tr = pool->AcquireConnection(DSPOOL::Whole | DSPOOL::IgnoreStop | DSPOOL::OwnStop, nullptr);
    }
    if (!tr)
      CQVMsg::Get().LogError(
          QVFormatMessage("Failed to acquire connection to repository to log item for run_oid %1!d!", {GetRunOid()})
              .c_str());

    bool end = false;
    // A stopped schedule's entries are still written: its stop would refuse
    // the rows' buffers as well as the inserts. The close cuts the writing
    // short by other means.
    if (self) self->PushStopSignaledCheck(false);
    std::unique_lock g(m_lock);
    while (!m_queue.empty()) {
      tagLogItem item = std::move(m_queue.front());
      m_queue.pop_front();
      if (m_queue.empty()) m_hWake.Reset();
      if (item.IsEndMarker()) {
        end = true;
        break;
      }
      g.unlock();
      bool written = false;
      if (tr && !m_bAbandon) LogItem(tr, self, item, &written);
      // A refused insert was reported where it failed; these were not.
      if (!written && (!tr || m_bAbandon)) CountDropped(item.m_nRunOid);
      g.lock();
    }
    g.unlock();
    if (self) self->PopStopSignaledCheck();

    if (tr) {
      m_doLog.ClearTransObject();
      m_doDiag.ClearTransObject();
      m_doMsg.ClearTransObject();
      pool->ReleaseConnection(tr, DSPOOL::Whole);
    }
    // Free a long text now rather than when the next entry comes.
    m_doLog.ResetRows();
    if (pool) pool->DecrementRef(false);
    ReportDropped(false);
    ResumeLog(self);
    if (end) break;
  }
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

int32_t COstrelRunLog::LogItem(COstrelDsRepository* tr, CQVThread* thread, const tagLogItem& item, bool* written) {
  if (written) *written = false;
  if (!tr || item.IsEndMarker()) return -1;
  m_doLog.ResetRows();
  auto* row = m_doLog.AddRow();
  if (!row) return -1;
  m_doLog.SetColOrNull(row->ind_run_oid, row->run_oid, item.m_nRunOid);
  m_doLog.SetCol(row->ind_log_type_cd, row->log_type_cd, item.m_pLogType->GetCD());
  m_doLog.SetCol(row->ind_log_item_type_cd, row->log_item_type_cd, item.m_pItemType->GetCD());
  bool copied;
  if (item.m_pLogType->IsLiteral()) {
    copied = m_doLog.SetLogText(row, item.m_strText);
  } else {
    m_logText.Set(item.m_strText.c_str());
    copied = m_doLog.SetLogText(row, m_logText.GetBaseText());
    m_logText.Close();
  }
  if (!copied) return -1;

  auto insert = [thread](auto& table) {
    // A stop signal must not cut the write short.
    if (thread) thread->PushStopSignaledCheck(false);
    int64_t affected = 0;
    int32_t rc = table.Update(affected);
    if (thread) thread->PopStopSignaledCheck();
    return rc;
  };
  auto commit = [&]() {
    if (IsCommitted(tr->Commit())) {
      if (written) *written = true;
    } else {
      tr->Rollback();
    }
    return 0;
  };

  m_doLog.SetTransObject(tr);
  if (IsFailure(insert(m_doLog))) {
    tr->Rollback();
    return 0;
  }
  const bool diag = item.m_pItemType->Is(LOGITEMTYPE::Diag);
  const bool msg = item.m_pItemType->Is(LOGITEMTYPE::Msg);
  if (!diag && !msg) return commit();

  const int32_t runLogOid = row->ind_run_log_oid == SQL_NULL_DATA ? -1 : row->run_log_oid;
  if (runLogOid < 0) {
    CQVMsg::Get().LogError(
        QVFormatMessage("Failed to get run_log_oid to log additional info: run_oid %1!d!", {item.m_nRunOid}).c_str());
    tr->Rollback();
    return -1;
  }
  int32_t rc;
  if (diag) {
    m_doDiag.ResetRows();
    auto* d = m_doDiag.AddRow();
    if (!d) {
      tr->Rollback();
      return -1;
    }
    m_doDiag.SetColOrNull(d->ind_run_log_oid, d->run_log_oid, runLogOid);
    m_doDiag.SetCol(d->ind_sqlstate, d->sqlstate, item.m_strSqlState.c_str());
    m_doDiag.SetCol(d->ind_native_error, d->native_error, item.m_nNativeError);
    m_doDiag.SetCol(d->ind_sql_return, d->sql_return, item.m_nReturnCode);
    m_doDiag.SetTransObject(tr);
    rc = insert(m_doDiag);
  } else {
    m_doMsg.ResetRows();
    auto* m = m_doMsg.AddRow();
    if (!m) {
      tr->Rollback();
      return -1;
    }
    m_doMsg.SetColOrNull(m->ind_run_log_oid, m->run_log_oid, runLogOid);
    m_doMsg.SetCol(m->ind_msg_type_cd, m->msg_type_cd, item.m_pMsgType ? item.m_pMsgType->GetCD() : nullptr);
    m_doMsg.SetCol(m->ind_msg_caption, m->msg_caption, item.m_strCaption.c_str());
    m_doMsg.SetCol(m->ind_utype, m->utype, static_cast<int32_t>(item.m_nFlags));
    m_doMsg.SetCol(m->ind_return_code, m->return_code, item.m_nResult);
    m_doMsg.SetTransObject(tr);
    rc = insert(m_doMsg);
  }
  if (IsFailure(rc)) {
    tr->Rollback();
    return 0;
  }
  return commit();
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
