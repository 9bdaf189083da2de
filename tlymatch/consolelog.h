// The terminal as a log: results and status to standard output, warnings
// and errors to standard error; and a query's result printed as a table. The
// program and the sample's steps share them.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/report/qvlog.h"

class CQVTr;

namespace tlyapp {

class CConsoleLog : public CQVLog {
 public:
  CConsoleLog();
  ~CConsoleLog() override;
  CConsoleLog(const CConsoleLog&) = delete;
  CConsoleLog& operator=(const CConsoleLog&) = delete;
  int32_t Log(const LOGTYPE& level, const char* text) override;
  int32_t LogBlank(const LOGTYPE&) override;
  int32_t LogHeader(const char* text) override { return Log(LOGTYPE::STATUS, text); }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override { return Log(level, text); }
  int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE*,
                 const char*, const char* context) override;
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t, const char*,
                 int32_t) override;
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;

  // While a thread is named, status lines pass only when it logs them: a
  // start shows its own lines, not the many of the work it waits for. The
  // default id: status lines of every thread.
  void SetStatusThread(std::thread::id id) { m_statusThread = id; }

  // A warning or error said again is not printed again: it is counted, and
  // this prints each one said more than once with its count.
  void ReportRepeats();
  // The same for every terminal log of the process.
  static void ReportAllRepeats();

 private:
  bool IsPassStatus(const LOGTYPE& level) const;
  // Whether the problem line was printed before (and so only counted now).
  bool CountRepeat(const std::string& line);

  // Problem lines as printed, in the order first said, with their repeats.
  static constexpr size_t MaxRemembered = 10000;
  std::mutex m_lockRepeats;
  std::unordered_map<std::string, size_t> m_mapSaid;
  std::vector<std::pair<std::string, uint64_t>> m_vSaid;

  std::atomic<std::thread::id> m_statusThread{};
};

// Runs one query and prints its result set as a text table (through the
// message hub's result-set lines) with its row count.
class CQueryPrinter : public IQVSQLCancel<EXECSQL_STATUS> {
 public:
  int16_t Print(CQVTr& tr, const std::string& sql);
};

}  // namespace tlyapp
