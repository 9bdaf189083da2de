/*
 * Brings messages and log lines to a log, a message box or a queue. Log calls go through Route: on
 * a worker thread the thread's own chain comes first, then the sinks of this hub. When nothing
 * takes an entry, plain lines and footers wait in m_pendingLog for the next AddLog, while headers
 * and messages go to DisplayMessage. There a worker does not open the box itself but posts a
 * question to the main frame and waits, and in no-prompt mode the default answer stands. m_lock
 * guards both queues; ProcessLastMessage and AddLog release it before they open boxes or write to
 * a log.
 */
#include "qvcom/report/qvmsg.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/waitable.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvthread.h"

namespace {
// Guards only the pointer. It is not recursive, so code that holds it must not call Get or Exists.
std::mutex g_instanceLock;
CQVMsg* g_pInstance = nullptr;
std::mutex g_titleLock;
std::string g_strTitle = "Tallymatch";

constexpr size_t kMaxBoxText = 600;

// Set while the calling thread's log chain runs an operation for the hub.
thread_local bool t_bInWorkerChain = false;

// What the settings profiles cannot read or write reaches the user here.
void ReportProfileProblem(const std::string& text) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Profile", 0, "Profile", -1);
}
[[maybe_unused]] const bool g_bProfileReporter = (plt::SetProfileReporter(&ReportProfileProblem), true);
}  // namespace

// The position must equal the id, because GetMsg indexes the table with it; a new row also needs
// the array size and the upper bound in GetMsg raised.
const CQVMsg::tagMsg CQVMsg::m_InternalMsg[4] = {
    {0, &MSGTYPE::ERR, "Memory Allocation"},
    {1, &MSGTYPE::ERR, "Object Instantiation Error"},
    {2, &MSGTYPE::ERR, "Error getting row"},
    {3, &MSGTYPE::ERR, "Multiple Rows Found"},
};

// The hub is made on first use. After DestroyInstance a reference kept from an earlier call is
// dangling, and the next call makes a new hub.
CQVMsg& CQVMsg::Get() {
  std::lock_guard g(g_instanceLock);
  if (!g_pInstance) g_pInstance = new CQVMsg();
  return *g_pInstance;
}

bool CQVMsg::Exists() {
  std::lock_guard g(g_instanceLock);
  return g_pInstance != nullptr;
}

void CQVMsg::DestroyInstance() {
  CQVMsg* p;
  {
    std::lock_guard g(g_instanceLock);
    p = g_pInstance;
  }
  if (!p) return;
  // The waiting boxes are shown with g_instanceLock free, because EmitMessage calls Exists and
  // Get, which lock it again.
  p->ProcessLastMessage(nullptr, nullptr);
  std::lock_guard g(g_instanceLock);
  delete g_pInstance;
  g_pInstance = nullptr;
}

void CQVMsg::SetAppTitle(const std::string& title) {
  std::lock_guard g(g_titleLock);
  g_strTitle = title;
}

std::string CQVMsg::GetAppTitle() {
  std::lock_guard g(g_titleLock);
  return g_strTitle;
}

// ---- recording -------------------------------------------------------------

int32_t CQVMsg::SetLastMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                               const char* routine, int32_t rc) {
  // LogMsg falls back to a box when no log takes the message, so even this recording call can wait
  // for the user.
  LogMsg(type, text, caption, flags, routine, rc);
  return 1;
}

int32_t CQVMsg::SetLastMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine,
                               int32_t rc) {
  std::string title = GetAppTitle();
  return SetLastMessage(type, text, title.c_str(), flags, routine, rc);
}

int32_t CQVMsg::SetLastMessage(const tagMsgInfo& msg, const char* routine, int32_t rc) {
  return SetLastMessage(msg.m_pType ? *msg.m_pType : MSGTYPE::ERR, msg.m_strText.c_str(), msg.m_strCaption.c_str(),
                        msg.m_nFlags, routine, rc);
}

int32_t CQVMsg::SetLastMessage(int32_t internalID, const char* text, uint32_t flags, const char* routine,
                               int32_t rc) {
  tagMsg msg;
  if (GetMsg(internalID, msg) != 0) {
    std::string t = QVFormatMessage("Msg %1!d! is not a valid internal message\n%2!s! ", {internalID, QVStr(text)});
    if (t.size() > 4096) t.resize(4096);
    return SetLastMessage(MSGTYPE::ERR, t.c_str(), "Invalid Internal Message", 0, routine, 0);
  }
  return SetLastMessage(*msg.m_pType, text, msg.m_szCaption, flags, routine, rc);
}

int32_t CQVMsg::SetLastMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                               const char* routine, int32_t rc, bool display) {
  return display ? SetLastDisplayMessage(type, text, caption, flags, routine, rc)
                 : SetLastMessage(type, text, caption, flags, routine, rc);
}

int32_t CQVMsg::SetLastDisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                                      const char* routine, int32_t rc) {
  // A worker's message is logged at once instead of queued, since ProcessLastMessage does not read
  // the queue on a worker thread.
  if (QVGetCurrentThread()) return SetLastMessage(type, text, caption, flags, routine, rc);
  std::lock_guard g(m_lock);
  m_displayQueue.emplace_back(type, text, caption, flags, routine, rc, 0);
  return 0;
}

int32_t CQVMsg::SetLastDisplayMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine,
                                      int32_t rc) {
  std::string title = GetAppTitle();
  return SetLastDisplayMessage(type, text, title.c_str(), flags, routine, rc);
}

int32_t CQVMsg::ProcessLastMessage(const char* routine, void* owner) {
  if (QVGetCurrentThread()) return HasLog() ? 0 : -1;
  int32_t answer = 0;
  for (;;) {
    tagMsgInfo msg;
    {
      // The lock covers only the removal. A box can stay open for long, and other threads, or code
      // run while it is open, must still be able to queue; what they add is shown by this same
      // loop.
      std::lock_guard g(m_lock);
      if (m_displayQueue.empty()) break;
      msg = std::move(m_displayQueue.front());
      m_displayQueue.pop_front();
    }
    answer = EmitMessage(*msg.m_pType, msg.m_strText.c_str(), msg.m_strCaption.c_str(), msg.m_nFlags,
                         msg.m_strRoutine.c_str(), msg.m_nReturnCode, owner, 0);
  }
  return answer;
}

int32_t CQVMsg::GetMsg(int32_t id, tagMsg& msg) const {
  if (id < 0 || id > 3) return -1;
  msg = m_InternalMsg[id];
  return 0;
}

// ---- showing ---------------------------------------------------------------

int32_t CQVMsg::DisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                               const char* routine, int32_t rc, void* owner, uintptr_t helpID) {
  CQVThread* worker = QVGetCurrentThread();
  if (!worker) return EmitMessage(type, text, caption, flags, routine, rc, owner, helpID);
  // A worker never shows a box itself. In no-prompt mode (the application's,
  // or the worker's own) the default answer stands and the message is logged.
  if (CQVAppSite::IsAppNoPrompt() || worker->IsNoPrompt()) {
    Get().LogWithoutShowing(type, text, caption, flags, routine, rc);
    return ImputeKey(flags);
  }
  return AskMainFrame(type, text, caption, flags, routine, rc, helpID);
}

int32_t CQVMsg::AskMainFrame(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                             const char* routine, int32_t rc, uintptr_t helpID) {
  CQVThread* worker = QVGetCurrentThread();
  // The frame signals its closing event before it withdraws, and withdrawing
  // waits for this reference, so the frame outlives the whole exchange.
  CQVAppSite::MainFrameRef frameRef;
  IQVNotifyHolder* frame = frameRef.get();
  if (!frame) {
    // No frame to ask (no window at all): answer by default, keep the message.
    Get().LogWithoutShowing(type, text, caption, flags, routine, rc);
    return ImputeKey(flags);
  }
  // Shared ownership, because the worker may give up and return while the frame still holds the
  // posted question and writes m_nAnswer into it.
  auto question = std::make_shared<tagQuestion>();
  question->m_msg = tagMsgInfo(type, text, caption, flags, routine, rc, helpID);
  auto [ack, ev] = plt::Ack::Make();
  bool posted = false;
  {
    // Check and post share one lock, so code that changes the window under m_lockWindow cannot
    // come between them.
    std::lock_guard g(frame->m_lockWindow);
    if (frame->IsValidNotifyWindow())
      posted = plt::Post(frame->GetNotifyWindow()->GetSafeHwnd(), CDisplayMessageMsg{question, std::move(ack)});
  }
  uint32_t r = 0;
  if (posted) {
    plt::EventPtr closing = frame->GetInvalidWindowEvent();
    std::vector<plt::Waitable*> objs{ev.get(), closing.get()};
    if (plt::Event* stop = worker->GetSignalStopHandle()) objs.push_back(stop);
    // r is the index of the object that fired: 0 the answer, 1 the frame closing, 2 the worker's
    // stop event when it has one. A new object must go behind the first, since the code below
    // tests for 0.
    r = plt::WaitAny(objs);
  } else {
    r = 1;  // the frame has no window: as if it had closed
  }
  // Withdraw the question from a frame that has not shown it yet.
  ev->Set();
  // Only index 0 means that m_nAnswer was filled in. Closing, stopping and a failed wait all give
  // the default button.
  if (r == 0) return question->m_nAnswer;
  if (r == plt::WaitFailed) Get().GetLastError("Display message wait failed", nullptr, 2, "DisplayMessage");
  return ImputeKey(flags);
}

intptr_t CQVMsg::OnDisplayMessageW(const plt::Message& msg) {
  const auto* a = plt::ArgsOf<CDisplayMessageMsg>(msg);
  if (!a || a->ack.IsWithdrawn()) return 0;
  if (a->question) a->question->m_nAnswer = DisplayMessage(a->question->m_msg);
  // Done wakes the worker, so the answer must be stored first; in the other order the worker could
  // read m_nAnswer before it is set.
  a->ack.Done();
  return 0;
}

void CQVMsg::MsgBoxHelpCallback(uintptr_t contextID) { plt::ShowHelp(contextID); }

int32_t CQVMsg::DisplayMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine,
                               int32_t rc, void* owner, uintptr_t helpID) {
  std::string title = GetAppTitle();
  return DisplayMessage(type, text, title.c_str(), flags, routine, rc, owner, helpID);
}

int32_t CQVMsg::DisplayMessage(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine,
                               void* owner, uintptr_t helpID) {
  return DisplayMessage(type, text, flags, routine, 0, owner, helpID);
}

int32_t CQVMsg::DisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                               const char* routine, void* owner) {
  return DisplayMessage(type, text, caption, flags, routine, 0, owner, 0);
}

int32_t CQVMsg::DisplayMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                               uintptr_t helpID) {
  return DisplayMessage(type, text, caption, flags, nullptr, 0, nullptr, helpID);
}

int32_t CQVMsg::DisplayMessage(const tagMsgInfo& msg) {
  std::string caption = msg.m_strCaption.empty() ? GetAppTitle() : msg.m_strCaption;
  return DisplayMessage(msg.m_pType ? *msg.m_pType : MSGTYPE::INFORMATION, msg.m_strText.c_str(), caption.c_str(),
                        msg.m_nFlags, msg.m_strRoutine.c_str(), msg.m_nReturnCode, nullptr, msg.m_nHelpID);
}

int32_t CQVMsg::DisplayMessage(int32_t internalID, const char* text, uint32_t flags, const char* routine, int32_t rc,
                               void* owner) {
  tagMsg msg;
  if (Get().GetMsg(internalID, msg) != 0) {
    std::string t = QVFormatMessage("Msg %1!d! is not a valid internal message\n%2!s! ", {internalID, QVStr(text)});
    return DisplayMessage(MSGTYPE::ERR, t.c_str(), "Invalid Internal Message", 0, routine, rc, owner, 0);
  }
  return DisplayMessage(*msg.m_pType, text, msg.m_szCaption, flags, routine, rc, owner, 0);
}

int32_t CQVMsg::DisplayWarning(const char* text, const char* caption) {
  return DisplayMessage(MSGTYPE::WARNING, text, caption, 0, "DisplayWarning", 0, nullptr, 0);
}

// Gives the key that the default button would return. For MB_YESNOCANCEL with MB_DEFBUTTON2 it is
// IDNO, with MB_DEFBUTTON3 IDCANCEL, otherwise IDYES. A third default in a two-button set falls
// back to the first button. In no-prompt mode this key stands for the user's answer, so the
// default button a caller picks also decides what happens unattended.
int32_t CQVMsg::ImputeKey(uint32_t flags) {
  using namespace qvmb;
  bool second = flags & MB_DEFBUTTON2;
  bool third = !second && (flags & MB_DEFBUTTON3);
  switch (flags & 0xF) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return second ? IDRETRY : third ? IDIGNORE : IDABORT;
    case MB_YESNOCANCEL: return second ? IDNO : third ? IDCANCEL : IDYES;
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
  }
}

int32_t CQVMsg::EmitMessage(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                            const char* routine, int32_t rc, void* owner, uintptr_t helpID) {
  std::string boxText = QVStr(text);
  // Exists comes first so that reading the switch does not create the hub.
  if (Exists() && Get().m_bTechMsg) {
    if (routine && *routine) boxText += "\n\nRoutine: " + std::string(routine);
    if (rc != 0) boxText += "\nReturn Code: " + std::to_string(rc);
  }
  uint32_t style = flags | uint32_t(type.GetIcon());
  if (helpID) style |= qvmb::MB_HELP;
  CQVThread* worker = QVGetCurrentThread();
  bool noPrompt = worker ? worker->IsNoPrompt() : CQVAppSite::IsAppNoPrompt();
  if (noPrompt) {
    // The log gets the original text, not boxText, since routine and rc travel as arguments of
    // their own.
    Get().LogWithoutShowing(type, text, caption, style, routine, rc);
    return ImputeKey(style);
  }
  // Boxes show the plain form: links become their visible text.
  std::string shown = QVPlainLogText(boxText, int64_t(kMaxBoxText));
  // An Information box shows no icon; Error, Warning and Question keep theirs.
  style &= ~uint32_t(0x40);
  std::string cap = (caption && *caption) ? caption : GetAppTitle();
  plt::MessageBoxParams box;
  box.owner = owner;
  box.text = shown;
  box.caption = cap;
  box.style = style;
  box.helpID = helpID;
  if (helpID) box.helpCallback = &CQVMsg::MsgBoxHelpCallback;
  return plt::ShowMessageBox(box, ImputeKey(style));
}

int32_t CQVMsg::EmitMessage(const LOGTYPE& level, const char* text) {
  const MSGTYPE& type = level.Is(LOGTYPE::WARNING) ? MSGTYPE::WARNING
                        : level.Is(LOGTYPE::ERR)   ? MSGTYPE::ERR
                                                   : MSGTYPE::INFORMATION;
  std::string title = GetAppTitle();
  return EmitMessage(type, text, title.c_str(), 0, nullptr, 0, nullptr, 0);
}

// ---- routing ---------------------------------------------------------------

template <class F>
int32_t CQVMsg::RouteToWorker(F&& op, bool& handled) {
  handled = false;
  CQVThread* thread = QVGetCurrentThread();
  if (!thread) return 1;
  if (IsLogPaused(thread)) {
    // A paused entry counts as taken: with 0 returned, Log does not queue it and LogMsg opens no
    // box.
    handled = true;
    return 0;
  }
  CQVMultiLog* chain = QVGetCurrentThreadLog();
  // A chain can reach the hub further up (a parent thread logging to the
  // hub); the hub then comes back here on the same thread and must go on to
  // its own sinks instead of into the chain again.
  if (chain && !chain->HasLog(this) && !t_bInWorkerChain) {
    // The flag is per thread, so one worker inside its chain does not keep another out of its own.
    // It must be cleared again after the call, or later entries of this thread would skip the
    // chain.
    t_bInWorkerChain = true;
    int32_t r = op(chain);
    t_bInWorkerChain = false;
    if (r != 1) {
      handled = true;
      return r;
    }
  }
  return 1;
}

void CQVMsg::LogWithoutShowing(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                               const char* routine, int32_t rc) {
  // Goes to the logs' LogMsg, not the hub's own. That one falls back to DisplayMessage, which in
  // no-prompt mode ends up here again, so without a log the two would call each other without end.
  // When no log takes the entry, the result 1 is ignored and no box appears.
  Route([&](CQVLog* l) { return l->LogMsg(type, text, caption, flags, routine, rc); });
}

template <class F>
int32_t CQVMsg::Route(F&& op) {
  // The values op returns from the hub's sinks are dropped; Forward's own result tells the callers
  // whether anything took the entry, and 1 makes them fall back.
  bool handled = false;
  int32_t r = RouteToWorker(op, handled);
  if (handled) return r;
  // The hub's own sinks, through the multi-log forwarding.
  return Forward([&](CQVLog* l) { op(l); });
}

int32_t CQVMsg::Log(const LOGTYPE& level, const char* text) {
  if (Route([&](CQVLog* l) { return l->Log(level, text); }) == 1) QueuePending(level, text);
  return 0;
}

int32_t CQVMsg::LogFooter(const LOGTYPE& level, const char* text) {
  if (Route([&](CQVLog* l) { return l->LogFooter(level, text); }) == 1) QueuePending(level, text);
  return 0;
}

int32_t CQVMsg::LogBlank(const LOGTYPE& level) {
  Route([&](CQVLog* l) { return l->LogBlank(level); });
  return 0;
}

int32_t CQVMsg::LogHeader(const char* text) {
  if (Route([&](CQVLog* l) { return l->LogHeader(text); }) == 1) {
    std::string title = GetAppTitle();
    // A header is not queued but shown at once, which on a worker means asking the main frame.
    DisplayMessage(MSGTYPE::INFORMATION, text, title.c_str(), 0, "DisplayMessage", 0, nullptr, 0);
  }
  return 0;
}

int32_t CQVMsg::LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                       const char* routine, int32_t rc) {
  // The key pressed in this fallback box is dropped; callers that need an answer must use
  // DisplayMessage.
  if (Route([&](CQVLog* l) { return l->LogMsg(type, text, caption, flags, routine, rc); }) == 1)
    DisplayMessage(type, text, caption, flags, routine, rc, nullptr, 0);
  return 0;
}

int32_t CQVMsg::LogMsg(const char* sqlState, int32_t nativeError, const char* rawText, int16_t rc,
                       const DBMSTYPE* dbms, const char* routine, const char* rawContext) {
  // Driver and server text is outside input: link markup in it stays text.
  std::string textSafe = QVEscapeLogMarkup(QVStr(rawText));
  std::string contextSafe = QVEscapeLogMarkup(QVStr(rawContext));
  const char* text = textSafe.c_str();
  // Null stays null, so the logs can tell a missing context from an empty one. Both pointers refer
  // to the local strings, which must live until the end of this call.
  const char* context = rawContext ? contextSafe.c_str() : nullptr;
  if (Route([&](CQVLog* l) { return l->LogMsg(sqlState, nativeError, text, rc, dbms, routine, context); }) == 1) {
    // The inserts are numbered by argument, not by place in the text: text "Timeout", error 5,
    // state HYT00 and rc -1 give "Timeout" and, on the next line, "Error: 5, SQLState: HYT00,
    // Return Code: -1".
    std::string t = (context && *context)
                        ? QVFormatMessage("%3!s!\nError: %2!d!, SQLState: %1!s!, Return Code: %4!d!, Context: %5!s!",
                                          {QVStr(sqlState), nativeError, QVStr(text), int(rc), QVStr(context)})
                        : QVFormatMessage("%3!s!\nError: %2!d!, SQLState: %1!s!, Return Code: %4!d!",
                                          {QVStr(sqlState), nativeError, QVStr(text), int(rc)});
    const MSGTYPE& type = (rc == 0 || rc == 1) ? MSGTYPE::INFORMATION : MSGTYPE::ERR;
    DisplayMessage(type, t.c_str(), GetCaption(rc), 0, routine, rc, nullptr, 0);
  }
  return 0;
}

int32_t CQVMsg::ClearLogEntry() {
  Route([&](CQVLog* l) { return l->ClearLogEntry(); });
  return 0;
}

int32_t CQVMsg::ClearLogDisplay() {
  Route([&](CQVLog* l) { return l->ClearLogDisplay(); });
  return 0;
}

int32_t CQVMsg::LogEnd(int32_t result) {
  Route([&](CQVLog* l) { return l->LogEnd(result); });
  return 0;
}

void CQVMsg::QueuePending(const LOGTYPE& level, const char* text) {
  std::lock_guard g(m_lock);
  // A program that never adds a sink must not grow without end.
  if (m_pendingLog.size() >= kMaxPendingLog) {
    // The oldest line goes, so the latest kMaxPendingLog lines survive, and the count feeds the
    // note that AddLog writes.
    m_pendingLog.pop_front();
    ++m_nPendingDropped;
  }
  m_pendingLog.emplace_back(level, QVStr(text));
}

void CQVMsg::ClearPendingLog() {
  std::lock_guard g(m_lock);
  m_pendingLog.clear();
  m_nPendingDropped = 0;
}

size_t CQVMsg::GetPendingLogCount() {
  std::lock_guard g(m_lock);
  return m_pendingLog.size();
}

void CQVMsg::AddLog(CQVLog* log) {
  if (!log) return;
  // Registered before the queue is taken. The other way round, a line logged in between would find
  // no log, go into the emptied queue and wait there for another AddLog.
  CQVMultiLog::AddLog(log);
  std::deque<tagLogItem> pending;
  size_t dropped = 0;
  {
    // Taking the lines by swap lets them be written without m_lock, so a log that calls back into
    // the hub does not block on it.
    std::lock_guard g(m_lock);
    pending.swap(m_pendingLog);
    std::swap(dropped, m_nPendingDropped);
  }
  // After 3 drops the new log first gets "3 earlier log lines were dropped while no log took
  // them", then the kept lines, oldest first.
  if (dropped) {
    std::string note = QVFormatMessage("%1!u! earlier log lines were dropped while no log took them", {dropped});
    log->Log(LOGTYPE::WARNING, note.c_str());
  }
  for (const auto& item : pending) log->Log(*item.m_pLogType, item.m_strText.c_str());
}

// ---- system errors ---------------------------------------------------------

int32_t CQVMsg::GetLastError(const char* caption, const char* context, uint32_t flags, const char* routine) {
  // Must be read first: later calls such as GetAppTitle or the string work may change errno.
  int code = errno;
  std::string cap = caption ? caption : GetAppTitle();
  if (code == 0) {
    // With no error code set, flag 0x2 still logs an entry with the context as its text; without
    // the flag nothing is logged. Either way the result is 0, while 1 means that a system error
    // was reported.
    if (flags & 0x2) {
      std::string t = (context && *context) ? context : "error information is not available";
      SetLastMessage(MSGTYPE::ERR, t.c_str(), cap.c_str(), 0, routine, 0);
    }
    return 0;
  }
  std::string sys = std::strerror(code);
  std::string t = (context && *context) ? QVFormatMessage("%1!s! %2!s!", {sys, context}) : sys;
  SetLastMessage(MSGTYPE::ERR, t.c_str(), cap.c_str(), 0, routine, 0);
  return 1;
}

int32_t CQVMsg::GetLastError(const char* text, uint32_t flags, const char* routine) {
  // Flag 0x1 decides what text is: with it the text joins the system error under the application
  // title, without it the text is the caption.
  if (flags & 0x1) {
    std::string title = GetAppTitle();
    return GetLastError(title.c_str(), text, flags, routine);
  }
  return GetLastError(text, nullptr, flags, routine);
}

// ---- small services --------------------------------------------------------

std::string CQVMsg::GetButtonsName(uint32_t flags, bool& single) {
  single = false;
  switch (flags & 0xF) {
    case qvmb::MB_OKCANCEL: return "Ok/Cancel";
    case qvmb::MB_YESNO: return "Yes/No";
    case qvmb::MB_YESNOCANCEL: return "yes/No/Cancel";
    case qvmb::MB_RETRYCANCEL: return "Retry/Cancel";
    case qvmb::MB_ABORTRETRYIGNORE: return "Abort/Retry/Ignore";
    default: single = true; return (flags & qvmb::MB_HELP) ? "Help" : "OK";
  }
}

std::string CQVMsg::GetKeyName(int32_t id) {
  static const char* names[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No", "Close", "Help"};
  return (id >= 1 && id <= 9) ? names[id - 1] : "Unknown Key";
}

void CQVMsg::SetStatusBarText(const char* text) {
  // Without a main window the text becomes a status line.
  if (!CQVAppSite::SetStatusBarText(QVStr(text))) Log(LOGTYPE::STATUS, text);
}

void CQVMsg::ClearStatusBarText() { CQVAppSite::SetStatusBarText(std::string()); }

bool CQVMsg::CreateFolderPrompt(const char* path, const char* what, const char* routine, void* owner) {
  std::string q = QVFormatMessage("%2!s! '%1!s!' does not exist.\n\nDo you want to create it?", {QVStr(path), QVStr(what)});
  std::string title = GetAppTitle();
  // MB_YESNO comes without a default-button flag, so ImputeKey gives IDYES: in no-prompt mode, or
  // when a worker finds no frame to ask, the folder is created without a question.
  int32_t answer = DisplayMessage(MSGTYPE::QUESTION, q.c_str(), title.c_str(), qvmb::MB_YESNO,
                                  (routine && *routine) ? routine : "CreateFolderPrompt", 0, owner, 0);
  if (answer != qvmb::IDYES) return false;
  std::error_code ec;
  // Makes missing parent folders too. The error_code form reports failure through ec instead of
  // throwing, and a folder that has appeared meanwhile is no error.
  std::filesystem::create_directories(QVStr(path), ec);
  if (ec) {
    Log(LOGTYPE::ERR, QVFormatMessage("Failed to create folder '%1!s!'", {QVStr(path)}));
    return false;
  }
  return true;
}

const char* CQVMsg::GetCaption(int16_t rc) {
  // The cases are ODBC return codes; one that is not listed gets the default text.
  switch (rc) {
    case -2: return "Invalid Handle";
    case -1: return "SQL Error";
    case 1: return "Success With Info";
    case 2: return "Still Executing";
    case 99: return "Need Data";
    case 100: return "No Data Found";
    default: return "Unspecified SQL Error";
  }
}
