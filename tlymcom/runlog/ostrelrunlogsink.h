// The run log: a log sink that keeps, in the repository, everything logged on
// a schedule thread and its child threads while a run is set, so that the run
// history can show it later. The sink never writes on the caller's thread:
// each entry is copied into a queue, and a logger thread of its own writes
// the queue, in order, as rows of ostrel_run_log (with one ostrel_run_log_diag
// or ostrel_run_log_msg row for a diagnostic or a message) on a whole
// repository connection taken from the repository pool per wake-up.
//
// What is queued when the logger wakes is written in one transaction, so that
// a burst costs one commit rather than one per entry, and with several rows
// per statement (COstrelRunLogRows), so that it costs a few round trips to
// the server rather than one to three per entry. An entry's rows stay
// together; an entry the repository refuses is left out and the others are
// written again without it, entry by entry. A connection that dies under the
// writer is given back and replaced, and the uncommitted entries are written
// on the new one; when no new connection comes, the rest is counted.
//
// Shutdown is bounded: CloseLogger lets the logger thread write what is
// queued for as long as entries keep being written, and cuts the writing
// short (the running statement is cancelled, a wait for a connection or a
// lock ends) once no entry has been written for the close wait, then joins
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
#include <vector>

#include "platform/waitable.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvlogstream.h"
#include "tlymcom/runlog/ostrelrunlogrows.h"
#include "tlymrdo/tables/ostrelrunlog.h"
#include "tlymrdo/tables/ostrelrunlogdiag.h"
#include "tlymrdo/tables/ostrelrunlogmsg.h"

class CQVThread;
class COstrelDsPoolRepository;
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

  // How long CloseLogger waits without an entry being written before it cuts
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
  // written, or once no entry has been written for the close wait (see
  // above). A later SetRunOid starts a new one.
  void CloseLogger();

  void SetCloseWaitMs(uint32_t ms) { m_nCloseWaitMs = ms; }
  uint32_t GetCloseWaitMs() const { return m_nCloseWaitMs; }
  // The close cuts a blocked statement short through the driver first and,
  // when that has no effect, through the server from another session. Off,
  // only the server's road is taken (it must end a write on its own).
  void SetCancelThroughDriver(bool on) { m_bCancelThroughDriver = on; }
  // Entries that were queued and never written: no connection for them,
  // cut off by the close, or still queued when the run log went.
  uint64_t GetDroppedCount() const { return m_nDropped.load(); }
  // Entries the repository refused (each reported where it failed).
  uint64_t GetRefusedCount() const { return m_nRefused.load(); }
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
  // Inserts one entry's rows in the open transaction; false when the
  // repository refused them (reported where it failed) and the transaction
  // must be rolled back.
  bool InsertItem(COstrelDsRepository* tr, CQVThread* thread, const tagLogItem& item);
  // The entry's text as it is stored.
  std::string StoredText(const tagLogItem& item);
  // Inserts the unsettled entries of [start, end) with several rows per
  // statement in the open transaction: written, failed (the transaction is
  // to be rolled back), or not tried (nothing done: entry by entry instead).
  enum class RowsWrite { Written, Failed, NotTried };
  RowsWrite WriteRows(COstrelDsRepository* tr, const std::vector<tagLogItem>& batch, const std::vector<char>& settled,
                      size_t start, size_t end);

 private:
  // The connection of one wake-up of the logger thread.
  struct tagPass {
    CQVThread* m_pSelf = nullptr;
    COstrelDsPoolRepository* m_pPool = nullptr;
    COstrelDsRepository* m_pTr = nullptr;
    // SQLite: the lock wait its driver was given, in milliseconds, and a
    // connection of the writer's own that asks whether the lock is free.
    int64_t m_nLockWaitMs = -1;
    void* m_hProbeEnv = nullptr;
    void* m_hProbe = nullptr;
  };

  void Queue(tagLogItem&& item);
  void WriterLoop(CQVThread* self);
  // Takes a connection for the pass; false (reported) when none comes.
  bool Connect(tagPass& pass);
  // Gives the pass's connection back.
  void Disconnect(tagPass& pass);
  // Writes a batch taken from the queue; counts what cannot be written.
  void WriteBatch(tagPass& pass, std::vector<tagLogItem>& batch);
  // Before a transaction on SQLite: waits for the database's write lock in
  // steps that the close can end; false when the close did.
  bool TakeWriteLock(tagPass& pass);
  // An entry or a transaction was written: the close waits on.
  void MarkProgress();
  // Waits for the logger thread's end while entries keep being written;
  // false once none was written for the close wait.
  bool WaitWhileWriting(plt::Event& ended);
  // Cancels whatever statement the logger thread is running.
  void CancelWrites();
  // Notes the server's id of the pass's session, where the product has one
  // that another session can cancel.
  void NoteSession(const tagPass& pass);
  void ForgetSession();
  // Cancels the writer's running statement on the server, from a session of
  // its own. A driver sends its cancel only while it executes a statement;
  // one blocked while the server parses or describes it (waiting for a lock
  // already) never hears of it.
  void CancelSession();
  void CountDropped(int32_t runOid);
  // Reports the counted entries of every run but the current one, or of
  // every run when `all`.
  void ReportDropped(bool all);

  CQVThread* m_pParent;
  std::unique_ptr<CQVThread> m_pLogger;
  std::deque<tagLogItem> m_queue;
  plt::Event m_hWake{true, false};
  // The log table as the writer uses it: the generated key is read back only
  // for an entry that has a detail row to link, and the server's time and
  // user once per transaction, for all its rows.
  class CDLogRows : public CDOstrelRunLog {
   public:
    int GetIdentityStmtID() override { return m_bReadKey ? IdentityID : 0; }
    bool m_bReadKey = true;
  };

  CQVLogText m_logText;
  COstrelRunLogRows m_rows;
  CDLogRows m_doLog;
  CDOstrelRunLogDiag m_doDiag;
  CDOstrelRunLogMsg m_doMsg;
  // Read by every logging thread without the lock.
  std::atomic<int32_t> m_nRunOid{-1};
  mutable std::mutex m_lock;

  std::atomic<uint32_t> m_nCloseWaitMs{DefaultCloseWaitMs};
  // When the logger thread last wrote something (steady clock, ms).
  std::atomic<int64_t> m_nProgressMs{0};
  // Set by CloseLogger when its wait has passed: write nothing more.
  std::atomic<bool> m_bAbandon{false};
  std::atomic<bool> m_bCancelThroughDriver{true};
  // The writer's session on the server, while a pass holds it (-1 none),
  // and the pool it came from. A cancel on the server runs under the lock,
  // so that it never reaches a session the pool has lent to someone else.
  std::mutex m_sessionLock;
  int64_t m_nSessionId = -1;
  bool m_bSessionMySQL = false;
  COstrelDsPoolRepository* m_pSessionPool = nullptr;
  std::atomic<uint64_t> m_nDropped{0};
  std::atomic<uint64_t> m_nRefused{0};
  // The audit values of the open transaction's rows, once read.
  tagOstrelAudit m_audit{};
  bool m_bHaveAudit = false;
  // Dropped entries per run not reported yet; the logger thread's (and the
  // destructor's once the thread is gone).
  std::map<int32_t, uint64_t> m_mapDropped;
};
