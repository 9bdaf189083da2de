// Log sinks: the interface of everything that receives log lines and messages,
// the fan-out to a set of sinks, and the discarding sink.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "qvcom/report/qvmsgtype.h"

class CQVThread;
class DBMSTYPE;
class CQVLog;

// The worker-thread object of the calling thread; null on the user-interface
// thread and on threads that were not started as workers.
CQVThread* QVGetCurrentThread();
// The multi-log of the calling worker thread (its log chain); null where
// QVGetCurrentThread is null.
class CQVMultiLog;
CQVMultiLog* QVGetCurrentThreadLog();
void QVSetCurrentThread(CQVThread* thread, CQVMultiLog* log);

using QVLogSet = std::set<CQVLog*>;

// Results of log operations: 0 handled (also when filtered out), 1 nothing took
// it (a multi-log without sinks), -1 failure.
class CQVLog {
 public:
  CQVLog() = default;
  CQVLog(const CQVLog& o);
  CQVLog& operator=(const CQVLog& o);
  virtual ~CQVLog() = default;

  virtual int32_t LogResultSetText(const char* text) { return Log(LOGTYPE::ResultSetText, text); }
  virtual int32_t LogSQL(const char* text) { return Log(LOGTYPE::SQL, text); }
  virtual int32_t LogInformation(const char* text) { return Log(LOGTYPE::INFORMATION, text); }
  virtual int32_t LogDiag(const char* text) { return Log(LOGTYPE::DIAG, text); }
  virtual int32_t LogStatus(const char* text) { return Log(LOGTYPE::STATUS, text); }
  virtual int32_t LogWarning(const char* text) { return Log(LOGTYPE::WARNING, text); }
  virtual void GetLogs(QVLogSet& logs, bool append);
  virtual int32_t Log(const LOGTYPE& level, const char* text) = 0;
  virtual int32_t LogBlank(const LOGTYPE& level) = 0;
  virtual int32_t LogHeader(const char* text) = 0;
  virtual int32_t LogFooter(const LOGTYPE& level, const char* text) = 0;
  // One ODBC diagnostic record.
  virtual int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc,
                         const DBMSTYPE* dbms, const char* routine, const char* context) = 0;
  // One message.
  virtual int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                         const char* routine, int32_t rc) = 0;
  virtual int32_t ClearLogEntry() = 0;
  virtual int32_t ClearLogDisplay() = 0;
  virtual int32_t LogEnd(int32_t result) { return 0; }
  virtual int32_t PauseLog(const CQVThread* thread);
  virtual int32_t ResumeLog(const CQVThread* thread);

  int32_t LogError(const char* text) { return Log(LOGTYPE::ERR, text); }
  int32_t LogFooter(const char* text) { return LogFooter(LOGTYPE::STATUS, text); }
  int32_t Log(const LOGTYPE& level, const std::string& text) { return Log(level, text.c_str()); }

  void AddFilter(uint32_t mask) { m_nFilter |= mask; }
  void RemoveFilter(uint32_t mask) { m_nFilter &= ~mask; }
  void ClearFilter() { m_nFilter = 0; }
  void SetFilter(uint32_t mask) { m_nFilter = mask; }
  uint32_t GetFilter() const { return m_nFilter; }
  bool IsFiltered() const { return m_nFilter != 0; }
  bool IsLogPaused(const CQVThread* thread) const;

 protected:
  bool IsPassFilter(const LOGTYPE& level) const;
  void Init() { m_nFilter = 0; }

 private:
  // Set from the user-interface thread while workers log through the sink.
  std::atomic<uint32_t> m_nFilter{0};
  std::set<const CQVThread*> m_setPaused;
  mutable std::mutex m_lock;
};

// Forwards every operation to the sinks at the ends of its chains, each once.
// It never owns its sinks.
class CQVMultiLog : public CQVLog {
 public:
  CQVMultiLog() = default;
  ~CQVMultiLog() override = default;

  void GetLogs(QVLogSet& logs, bool append) override;
  int32_t Log(const LOGTYPE& level, const char* text) override;
  int32_t LogBlank(const LOGTYPE& level) override;
  int32_t LogHeader(const char* text) override;
  int32_t LogFooter(const LOGTYPE& level, const char* text) override;
  int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE* dbms,
                 const char* routine, const char* context) override;
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
                 int32_t rc) override;
  int32_t ClearLogEntry() override;
  int32_t ClearLogDisplay() override;
  int32_t LogEnd(int32_t result) override;
  virtual void AddLog(CQVLog* log);
  virtual void RemoveLog(CQVLog* log);
  virtual void RemoveLogs();

  using CQVLog::Log;
  using CQVLog::LogFooter;

  void SetLog(CQVLog* log);
  CQVLog* GetLog() const { return m_pLog; }
  bool HasLog() const;
  bool HasLog(const CQVLog* log) const;

 protected:
  void Init();
  // Runs one operation on every collected sink that is not paused for the
  // calling thread; 1 when there was none.
  int32_t Forward(const std::function<void(CQVLog*)>& op);

 private:
  CQVLog* m_pLog = nullptr;
  std::atomic<int32_t> m_nLogCount{0};
  std::map<CQVLog*, uint16_t> m_mapLogs;
  mutable std::recursive_mutex m_lockLogs;
  // The sinks at the ends of the chains as last collected, and the count of
  // changes then.
  std::shared_ptr<const QVLogSet> m_pCollected;
  uint64_t m_nCollectedAt = 0;
};

// A sink that discards everything.
class CQVNullLog : public CQVLog {
 public:
  static CQVNullLog& GetInstance();
  static void DestroyInstance();

  int32_t Log(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
  int32_t LogHeader(const char*) override { return 0; }
  int32_t LogFooter(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogMsg(const char*, int32_t, const char*, int16_t, const DBMSTYPE*, const char*, const char*) override {
    return 0;
  }
  int32_t LogMsg(const MSGTYPE&, const char*, const char*, uint32_t, const char*, int32_t) override { return 0; }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;
  using CQVLog::LogFooter;
};
