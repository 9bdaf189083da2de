// The script panes' runner: takes a connection from a data source's list pool
// and runs one script text or script file on a worker thread of its own,
// statement by statement, reporting counts, elapsed time and progress, and
// telling its owning window when the run starts and ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstmttype.h"
#include "tlymmn/item/multilogthread.h"
#include "tlymmn/item/ostrelbase.h"

class COstrelDsPoolList;
class CQVThread;
class STMTSEP;

class COstrelExecuteScript : public MXMultiLogThread<execscriptlogTYPE>,
                             public IQVSQLCancel<EXECSQL_STATUS>,
                             public IOstrelNotifyHolder {
 public:
  // Caller flags of ExecuteScript.
  static constexpr uint32_t NoUpdates = 0x1;
  static constexpr uint32_t ScriptFile = 0x2;
  // The owning window's messages: the run begins (waited for), the run ended.
  static constexpr uint32_t WM_EXECUTE_BEGIN = 34257;
  static constexpr uint32_t WM_EXECUTE_END = 34258;

  COstrelExecuteScript();
  COstrelExecuteScript(const COstrelExecuteScript&) = delete;
  COstrelExecuteScript& operator=(const COstrelExecuteScript&) = delete;
  ~COstrelExecuteScript() override;

  // Runs the text (or, with ScriptFile, the file it names) on a new worker
  // thread. 0 started, -1 the thread could not be made (reported).
  int32_t ExecuteScript(const char* script, COstrelDsPoolList* pool, uint32_t flags, const STMTSEP* sep);
  // Flag bit 1: wait for the worker while serving posted messages.
  void Stop(uint32_t flags);
  void StopThreadsWait() override;

  bool IsRunning() const;
  int64_t GetExecCount() const { return m_nExecCount; }
  int64_t GetErrorCount() const { return m_nErrorCount; }
  void ClearCounts() { m_nExecCount = m_nErrorCount = -1; }
  // Whole seconds of the last run; -1 without one.
  int64_t GetElapsedTime() const;
  void ClearElapsedTime();
  // -2 when not running, else the worker's percentage.
  int32_t GetPercentDone() const;
  void SetConnected(bool on) { m_bConnected = on; }
  bool IsConnected() const { return m_bConnected; }
  // The worker's result (0, 4096 or -1) once it ended.
  int32_t GetResult() const { return m_nResult; }
  // Waits for the worker to end without serving messages.
  void Join();

 private:
  struct tagWork;
  static uint32_t ExecuteScriptProc(void* param);
  int32_t ExecuteScriptThread(const std::string& script, int64_t maxErrors, COstrelDsPoolList* pool, uint32_t flags,
                              const STMTSEP* sep);

  std::atomic<int64_t> m_nExecCount{-1};
  std::atomic<int64_t> m_nErrorCount{-1};
  std::unique_ptr<CQVThread> m_pThread;
  std::atomic<bool> m_bConnected{false};
  std::atomic<int32_t> m_nResult{0};
};
