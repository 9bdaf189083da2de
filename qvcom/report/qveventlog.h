// A log sink that writes to the system event log: log lines, messages and
// ODBC diagnostic records, each level limited to a number of events per run,
// plus a summary of what the limits held back and the exit event of a
// command-line run. One per process.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/eventlog.h"
#include "qvcom/report/qvlog.h"

class CQVEventLog : public CQVLog {
 public:
  static constexpr const char* RS_LOGLIMIT = "EventLog\\Limit";
  static constexpr int32_t DEFAULT_LIMIT = 20;
  static constexpr uint32_t LOG_BYPASS_LIMIT = 0x1;

  // Categories and events of the message table.
  static constexpr uint16_t CAT_MESSAGE = 1, CAT_DIAG_SQL = 2, CAT_LOG = 3, CAT_SQL = 4;
  static constexpr uint32_t EV_LOG = 200, EV_MSG = 201, EV_DIAG = 202, EV_OVER_LIMIT = 203, EV_CMDLINE_EXIT = 204;
  static constexpr uint32_t IDS_REPORT_FAILED = 12000;

  static CQVEventLog& GetInstance();
  static bool HasInstance();
  static void DestroyInstance();

  void Init();

  int32_t Log(const LOGTYPE& level, const char* text, uint32_t flags);
  int32_t LogWarning(const char* text, uint32_t flags) { return Log(LOGTYPE::WARNING, text, flags); }
  int32_t LogError(const char* text, uint32_t flags) { return Log(LOGTYPE::ERR, text, flags); }
  int32_t ReportOverLimitCounts();
  int32_t LogCommandLineExit(int32_t rc, const char* commandLine);

  int32_t Log(const LOGTYPE& level, const char* text) override { return Log(level, text, 0); }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
  int32_t LogHeader(const char* text) override { return LogStatus(text); }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override { return Log(level, text); }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
                 int32_t rc) override;
  int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE* dbms,
                 const char* routine, const char* context) override;
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  int32_t LogEnd(int32_t) override { return 0; }
  using CQVLog::Log;
  using CQVLog::LogError;
  using CQVLog::LogFooter;
  using CQVLog::LogWarning;

  int32_t GetLimit(const LOGTYPE& level) const { return m_nLimit[level.GetID()]; }
  int32_t GetWrittenCount(const LOGTYPE& level) const { return m_nWritten[level.GetID()]; }
  int32_t GetHeldBackCount(const LOGTYPE& level) const { return m_nHeldBack[level.GetID()]; }
  int32_t GetHeldBackTotal() const { return m_nHeldBackAll; }
  bool HasEventSource() const { return m_pSource != nullptr; }

  // The message table's text of an event with its inserts filled in.
  static std::string FormatEventMessage(uint32_t eventId, const std::vector<std::string>& strings);
  static const char* LoadString(uint32_t id);

 protected:
  CQVEventLog();
  ~CQVEventLog() override;

  bool IsOverLogLimit(const LOGTYPE& level) const;
  bool UpdateLoggedCounts(const LOGTYPE& level, uint32_t flags);
  void DiagReportError();
  // Steps common to every counted event; -1, 0 or 1 as Log returns, or 2 to go on.
  int32_t Admit(const LOGTYPE& level, uint32_t flags);
  int32_t Report(uint16_t type, uint16_t category, uint32_t eventId, std::vector<std::string> strings);

 private:
  static constexpr int kLevels = 8;
  std::atomic<int32_t> m_nLimit[kLevels];
  std::atomic<int32_t> m_nWritten[kLevels];
  std::atomic<int32_t> m_nHeldBack[kLevels];
  std::atomic<int32_t> m_nHeldBackAll{0};
  std::atomic<bool> m_bReportFailed{false};  // a failed write was reported
  std::unique_ptr<plt::EventLogWriter> m_pSource;
  std::mutex m_writeLock;
};
