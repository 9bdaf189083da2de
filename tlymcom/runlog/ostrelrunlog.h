// The run log: a log sink that keeps, in the repository, everything logged on
// a schedule thread and its child threads while a run is set, so that the run
// history can show it later. The sink never writes on the caller's thread:
// each entry is copied into a queue, and a logger thread of its own writes
// the queue, in order, as rows of ostrel_run_log (with one ostrel_run_log_diag
// or ostrel_run_log_msg row for a diagnostic or a message, committed with it)
// on a whole repository connection taken from the repository pool per
// wake-up.
//
// Shutdown is bounded: CloseLogger lets the logger thread write what is
// queued for at most the close wait, then cuts the writing short (the
// running statement is cancelled, a wait for a connection ends) and joins
// the thread. Entries that could not be written for want of a connection or
// because the close cut them off are counted and reported once per run
// through the message hub.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/waitable.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvlogstream.h"
#include "tlymrdo/tables/ostrelrunlog.h"
#include "tlymrdo/tables/ostrelrunlogdiag.h"
#include "tlymrdo/tables/ostrelrunlogmsg.h"

class CQVThread;
class COstrelDsRepository;

class COstrelRunLog : public CQVLog {
 public:
  // One queued entry.
  struct tagLogItem {
    int32_t m_nRunOid = -1;                    // the run id when queued; -1 in the end marker
    const LOGTYPE* m_pLogType = nullptr;       // none marks the end marker
    const LOGITEMTYPE* m_pItemType = nullptr;  // none in the end marker
    std::string m_strText;
    std::string m_strSqlState;  // Diag entries
    int32_t m_nNativeError = -1;
    int16_t m_nReturnCode = -1;
    const MSGTYPE* m_pMsgType = nullptr;  // Msg entries
    std::string m_strCaption;
    uint32_t m_nFlags = 0xFFFFFFFFu;
    int32_t m_nResult = -1;

    bool IsEndMarker() const { return m_pLogType == nullptr; }
  };

  // How long CloseLogger waits for the queue to be written before it cuts
  // the writing short.
  static constexpr uint32_t DefaultCloseWaitMs = 30000;

  explicit COstrelRunLog(CQVThread* parent);
  ~COstrelRunLog() override;
  COstrelRunLog(const COstrelRunLog&) = delete;
  COstrelRunLog& operator=(const COstrelRunLog&) = delete;

  // Stores the run id and starts the logger thread when it is not running.
  void SetRunOid(int32_t runOid);
  // Later entries are ignored; the logger thread keeps running.
  void ClearRunOid();
  int32_t GetRunOid() const { return m_nRunOid.load(); }
  bool IsValidRunOid() const { return GetRunOid() >= 0; }
  // Ends and deletes the logger thread once what was queued before is
  // written, or the close wait has passed (see above). A later SetRunOid
  // starts a new one.
  void CloseLogger();

  void SetCloseWaitMs(uint32_t ms) { m_nCloseWaitMs = ms; }
  uint32_t GetCloseWaitMs() const { return m_nCloseWaitMs; }
  // Entries that were queued and never written: no connection for them,
  // cut off by the close, or still queued when the run log went.
  uint64_t GetDroppedCount() const { return m_nDropped.load(); }
  // Entries waiting for the logger thread.
  size_t GetQueuedCount() const;

  // ---- the sink ------------------------------------------------------------
  int32_t Log(const LOGTYPE& level, const char* text) override;
  int32_t LogBlank(const LOGTYPE& level) override;
  int32_t LogHeader(const char* text) override;
  int32_t LogFooter(const LOGTYPE& level, const char* text) override;
  int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE* dbms,
                 const char* routine, const char* context) override;
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
                 int32_t rc) override;
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;
  using CQVLog::LogFooter;

 protected:
  // 0 thread started, 1 already running, -1 failure.
  int32_t StartLogger();
  // The common queuing step of the line operations.
  int32_t LogItem(const LOGTYPE& level, const LOGITEMTYPE& kind, const char* text);
  static uint32_t LogItemProc(void* param);
  // Writes one entry in a transaction of its own: 0 written or rolled back,
  // -1 not written. `written` tells whether it was committed.
  int32_t LogItem(COstrelDsRepository* tr, CQVThread* thread, const tagLogItem& item, bool* written = nullptr);

 private:
  void Queue(tagLogItem&& item);
  void WriterLoop(CQVThread* self);
  // Cancels whatever statement the logger thread is running.
  void CancelWrites();
  void CountDropped(int32_t runOid);
  // Reports the counted entries of every run but the current one, or of
  // every run when `all`.
  void ReportDropped(bool all);

  CQVThread* m_pParent;
  std::unique_ptr<CQVThread> m_pLogger;
  std::deque<tagLogItem> m_queue;
  plt::Event m_hWake{true, false};
  CQVLogText m_logText;
  CDOstrelRunLog m_doLog;
  CDOstrelRunLogDiag m_doDiag;
  CDOstrelRunLogMsg m_doMsg;
  // Read by every logging thread without the lock.
  std::atomic<int32_t> m_nRunOid{-1};
  mutable std::mutex m_lock;

  std::atomic<uint32_t> m_nCloseWaitMs{DefaultCloseWaitMs};
  // Set by CloseLogger when its wait has passed: write nothing more.
  std::atomic<bool> m_bAbandon{false};
  std::atomic<uint64_t> m_nDropped{0};
  // Dropped entries per run not reported yet; the logger thread's (and the
  // destructor's once the thread is gone).
  std::map<int32_t, uint64_t> m_mapDropped;
};
