// The process-wide message hub. Code that fails records a message here and
// returns a status; the hub hands every message and log line to the calling
// worker's own log chain first, then to the registered sinks, and shows a box
// only when no sink took it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/typedmsg.h"
#include "qvcom/report/qvlog.h"

class CQVSQLStmt;
class CQVTr;

class CQVMsg : public CQVMultiLog {
 public:
  // A question record. The worker posts it in shared ownership, so a frame
  // that answers after the worker gave up still writes into live memory.
  struct tagQuestion {
    tagMsgInfo m_msg;
    int32_t m_nAnswer = 0;
  };
  // A worker's question to the main frame, acknowledged once answered.
  struct CDisplayMessageMsg {
    static constexpr uint32_t kId = 0x844C;  // application range + 1100
    std::shared_ptr<tagQuestion> question;
    plt::Ack ack;
  };
  static constexpr uint32_t WM_DISPLAYMESSAGE = CDisplayMessageMsg::kId;

  struct tagMsg {
    int32_t m_nID;
    const MSGTYPE* m_pType;
    const char* m_szCaption;
  };

  static CQVMsg& Get();
  static void DestroyInstance();
  static bool Exists();

  // The caption of boxes that name none.
  static void SetAppTitle(const std::string& title);
  static std::string GetAppTitle();

  // Recording messages; each returns 1.
  int32_t SetLastMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                         const char* routine, int32_t rc = 0);
  int32_t SetLastMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine, int32_t rc);
  int32_t SetLastMessage(const tagMsgInfo& msg, const char* routine, int32_t rc);
  int32_t SetLastMessage(int32_t internalID, const char* text, uint32_t flags, const char* routine, int32_t rc);
  int32_t SetLastMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                         const char* routine, int32_t rc, bool display);
  int32_t SetLastMessage(const MSGTYPE& type, const std::string& text, const char* caption, uint32_t flags,
                         const char* routine, int32_t rc = 0) {
    return SetLastMessage(type, text.c_str(), caption, flags, routine, rc);
  }
  int32_t SetLastDisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                                const char* routine, int32_t rc);
  int32_t SetLastDisplayMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine,
                                int32_t rc);
  int32_t ProcessLastMessage(const char* routine, void* owner);
  bool IsMessagePending() const { return false; }

  // Showing messages; each returns the button id of the answer.
  static int32_t DisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                                const char* routine, int32_t rc, void* owner, uintptr_t helpID);
  static int32_t DisplayMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine,
                                int32_t rc, void* owner, uintptr_t helpID);
  static int32_t DisplayMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine,
                                void* owner, uintptr_t helpID);
  static int32_t DisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                                const char* routine, void* owner);
  static int32_t DisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                                uintptr_t helpID);
  static int32_t DisplayMessage(const tagMsgInfo& msg);
  static int32_t DisplayMessage(int32_t internalID, const char* text, uint32_t flags, const char* routine,
                                int32_t rc, void* owner);
  static int32_t DisplayWarning(const char* text, const char* caption);
  static int32_t ImputeKey(uint32_t flags);
  // The main frame's handler of WM_DISPLAYMESSAGE, on the user-interface
  // thread: a question whose event is already set was withdrawn and is not
  // shown; otherwise it is shown, answered into the record, and the event set.
  static intptr_t OnDisplayMessageW(const plt::Message& msg);
  // Opens the application's help at a box's context id.
  static void MsgBoxHelpCallback(uintptr_t contextID);

  // Log operations, routed: worker's chain, then the hub's sinks, then a fallback.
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
  void AddLog(CQVLog* log) override;
  // Lines logged while no sink takes them wait for the first sink added, up
  // to kMaxPendingLog of them: the oldest go first, and the sink is told how
  // many went. ClearPendingLog forgets them.
  static constexpr size_t kMaxPendingLog = 1000;
  void ClearPendingLog();
  size_t GetPendingLogCount();
  using CQVMultiLog::Log;
  using CQVMultiLog::LogFooter;

  // System errors: the last error of the calling thread (errno) as a message.
  int32_t GetLastError(const char* caption, const char* context, uint32_t flags, const char* routine);
  int32_t GetLastError(const char* text, uint32_t flags, const char* routine);

  void SetTechMsg(bool on) { m_bTechMsg = on; }
  bool GetTechMsg() const { return m_bTechMsg; }
  static std::string GetButtonsName(uint32_t flags, bool& single);
  static std::string GetKeyName(int32_t id);
  void SetStatusBarText(const char* text);
  void ClearStatusBarText();
  bool CreateFolderPrompt(const char* path, const char* what, const char* routine, void* owner);

  // ODBC diagnostics: each driver record of a failed call goes through LogMsg;
  // 0 when reported (or nothing to report), -1 when reading the records failed.
  using Natives = std::vector<int32_t>;
  static const char* GetCaption(int16_t rc);
  static const char* FormatSQLMessage(std::string& out, const char* sqlState, int32_t nativeError, const char* text,
                                      int16_t rc, const char* context);
  int16_t DiagSQLError(const CQVSQLStmt& stmt, int16_t rc, const char* routine, const char* sql, const char* context);
  int16_t DiagSQLError(const CQVSQLStmt& stmt, int16_t handleType, void* handle, int16_t rc, const char* routine,
                       const char* sql, const char* context);
  int16_t DiagSQLError(const CQVTr& tr, void* hstmt, int16_t rc, const char* routine, const char* sql,
                       const char* context);
  int16_t DiagSQLError(void* henv, void* hdbc, void* hstmt, const DBMSTYPE* dbms, int16_t rc, const char* routine,
                       const char* sql);
  int16_t DiagSQLError(void* henv, void* hdbc, void* hstmt, int16_t rc, const char* routine, const char* sql);
  int16_t DiagSQLError(Natives& natives, void* henv, void* hdbc, void* hstmt, const DBMSTYPE* dbms, int16_t rc,
                       const char* routine, const char* sql, const char* context);
  int16_t DiagSQLError(Natives& natives, const CQVTr& tr, void* hstmt, int16_t rc, const char* routine,
                       const char* sql, const char* context);
  int16_t DiagSQLError(Natives& natives, const CQVSQLStmt& stmt, int16_t rc, const char* routine, const char* sql,
                       const char* context);
  int16_t DiagSQLError(Natives& natives, const CQVSQLStmt& stmt, int16_t handleType, void* handle, int16_t rc,
                       const char* routine, const char* sql, const char* context);

 protected:
  int16_t DiagSQLError(Natives* natives, int16_t handleType, void* handle, int16_t rc, const DBMSTYPE* dbms,
                       const char* routine, const char* sql, const char* context, void* henv, void* hdbc,
                       void* hstmt);
  CQVMsg() = default;
  ~CQVMsg() override = default;
  int32_t GetMsg(int32_t id, tagMsg& msg) const;
  static int32_t EmitMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                             const char* routine, int32_t rc, void* owner, uintptr_t helpID);
  static int32_t EmitMessage(const LOGTYPE& level, const char* text);
  // Step 1 of routing: the calling worker's own chain. 1 when it did not take it.
  template <class F>
  int32_t RouteToWorker(F&& op, bool& handled);
  template <class F>
  int32_t Route(F&& op);
  // Steps 1 and 2 of routing only: never falls back to showing a box.
  void LogWithoutShowing(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                         const char* routine, int32_t rc);
  // A worker's question through the main frame.
  static int32_t AskMainFrame(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                              const char* routine, int32_t rc, uintptr_t helpID);

  static const tagMsg m_InternalMsg[4];

 private:
  void QueuePending(const LOGTYPE& level, const char* text);
  std::deque<tagLogItem> m_pendingLog;
  size_t m_nPendingDropped = 0;
  std::deque<tagMsgInfo> m_displayQueue;
  bool m_bTechMsg = false;
  std::mutex m_lock;
};
