/*
 * Turns log lines, messages and diagnostic records into system log events through one process-wide
 * sink. A counted event passes Admit, which checks the source, the filter and the level's limit,
 * and then Report, which formats and writes it. The over-limit summary and the command-line exit
 * event go straight to Report, so neither filter nor limit can hold them back. A failed write is
 * reported through CQVMsg with this sink paused for the calling thread, which keeps the failure
 * from feeding itself.
 */
#include "qvcom/report/qveventlog.h"

#include <cstdio>
#include <mutex>

#include "platform/profile.h"
#include "qvcom/base/qvappinfo.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvmasksecret.h"
#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvmsg.h"

namespace {

// Guards only the pointer below, not the use of the object: a reference from GetInstance is dead
// once DestroyInstance has run.
std::mutex g_eventLogLock;
CQVEventLog* g_pEventLog = nullptr;

// The message table of the library (texts as a viewer shows them).
const char* EventText(uint32_t id) {
  // Insert numbers must match the order of the strings each caller hands to Report. EV_DIAG, for
  // example, takes caption, native code, state, return code and text.
  switch (id) {
    case CQVEventLog::EV_LOG: return "%1\r\n";
    case CQVEventLog::EV_MSG: return "[%1][%2]%3\r\n";
    case CQVEventLog::EV_DIAG: return "%1. Native Code: %2, SQLState: %3, Return Code: %4\r\n%5\r\n";
    case CQVEventLog::EV_OVER_LIMIT: return "%1 item(s) not logged due to log limits.\r\n%2\r\n";
    case CQVEventLog::EV_CMDLINE_EXIT:
      return "Command line run exited with return code %1 (0x%2). Command Line:%r\r\n%3\r\n";
    default: return nullptr;
  }
}

// What the event log shows of a marked-up text: the links' visible texts.
std::string Plain(const char* text) { return text ? QVPlainLogText(text) : std::string(); }

}  // namespace

CQVEventLog& CQVEventLog::GetInstance() {
  std::lock_guard g(g_eventLogLock);
  // The constructor runs Init while the lock is held, and the mutex is not recursive, so nothing
  // called from Init may come back to GetInstance or HasInstance.
  if (!g_pEventLog) g_pEventLog = new CQVEventLog();
  return *g_pEventLog;
}

bool CQVEventLog::HasInstance() {
  std::lock_guard g(g_eventLogLock);
  return g_pEventLog != nullptr;
}

void CQVEventLog::DestroyInstance() {
  std::lock_guard g(g_eventLogLock);
  delete g_pEventLog;
  g_pEventLog = nullptr;
}

CQVEventLog::CQVEventLog() { Init(); }

CQVEventLog::~CQVEventLog() {
  if (m_pSource) m_pSource->Close();
}

const char* CQVEventLog::LoadString(uint32_t id) {
  if (id == IDS_REPORT_FAILED)
    return "Failed to write to the system log (syslog); further events of this run that cannot be written are not "
           "reported again";
  return "";
}

// Replaces %1 to %9 by the matching string and %r by a carriage return. EV_MSG with "Error",
// "Load" and "No file" gives "[Error][Load]No file" and a line end. Inserted text is not scanned
// again, so a "%1" inside it stays as it is. An unknown event gives an empty string.
std::string CQVEventLog::FormatEventMessage(uint32_t eventId, const std::vector<std::string>& strings) {
  const char* pattern = EventText(eventId);
  if (!pattern) return {};
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '%' && p[1] >= '1' && p[1] <= '9') {
      // The digit is 1-based and the vector 0-based. An insert without a string leaves nothing in
      // the text.
      size_t n = size_t(p[1] - '1');
      if (n < strings.size()) out += strings[n];
      ++p;
    } else if (*p == '%' && p[1] == 'r') {
      out += '\r';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Starts a new run: limits are read again from the profile, counts return to zero and the source
// is reopened.
void CQVEventLog::Init() {
  auto& prof = plt::AppProfile();
  for (int i = 0; i < kLevels; ++i) {
    m_nLimit[i] = prof.GetInt(RS_LOGLIMIT, LOGTYPE::GetFromID(uint32_t(i)).GetCD(), DEFAULT_LIMIT);
    m_nWritten[i] = 0;
    m_nHeldBack[i] = 0;
  }
  m_nHeldBackAll = 0;
  m_bReportFailed = false;
  if (m_pSource) m_pSource->Close();
  m_pSource = plt::CreateEventLogWriter();
  std::string source;
  CQVAppInfo::GetEventLogSourceName(source);
  if (!m_pSource || !m_pSource->Open(source)) {
    // A null source is the mark of a failed registration; Admit and the uncounted events then
    // return -1 without trying to write.
    m_pSource.reset();
    std::fputs("Failed to register application event source\n", stdout);
    // Paused so that the report does not come back to this sink.
    CQVThread* thread = QVGetCurrentThread();
    PauseLog(thread);
    CQVMsg::Get().GetLastError("Register Event Source", nullptr, 0, nullptr);
    ResumeLog(thread);
  }
}

// The level's ID indexes the arrays unchecked and must stay below kLevels. With a limit of 20 the
// counts 0 to 19 let an event through and the 21st is held back; a limit of 0 holds back all.
bool CQVEventLog::IsOverLogLimit(const LOGTYPE& level) const {
  uint32_t i = level.GetID();
  return m_nWritten[i] >= m_nLimit[i];
}

// A bypassing event skips the check but still uses up one of the level's places.
bool CQVEventLog::UpdateLoggedCounts(const LOGTYPE& level, uint32_t flags) {
  uint32_t i = level.GetID();
  if (!(flags & LOG_BYPASS_LIMIT) && IsOverLogLimit(level)) {
    ++m_nHeldBack[i];
    ++m_nHeldBackAll;
    return false;
  }
  ++m_nWritten[i];
  return true;
}

int32_t CQVEventLog::Admit(const LOGTYPE& level, uint32_t flags) {
  if (!m_pSource) return -1;
  // The filter comes before the counting, so a filtered event neither uses the limit nor appears
  // in the over-limit summary.
  if (IsFiltered() && !IsPassFilter(level)) return 0;
  if (!UpdateLoggedCounts(level, flags)) return 1;
  return 2;
}

int32_t CQVEventLog::Report(uint16_t type, uint16_t category, uint32_t eventId, std::vector<std::string> strings) {
  plt::EventRecord ev;
  ev.type = type;
  ev.category = category;
  ev.eventId = eventId;
  // The text has to be built before the strings are moved into the record, which empties the
  // vector.
  ev.text = FormatEventMessage(eventId, strings);
  ev.strings = std::move(strings);
  bool ok;
  {
    std::lock_guard g(m_writeLock);
    ok = m_pSource && m_pSource->Write(ev);
  }
  // The write lock is released by now, so the error report does not run with it held.
  if (!ok) {
    DiagReportError();
    return -1;
  }
  return 0;
}

void CQVEventLog::DiagReportError() {
  // Taken first, because the logging below may change errno before GetLastError reads it.
  int err = errno;
  // Said once: a log that cannot be written fails every event alike.
  if (m_bReportFailed.exchange(true)) return;
  const char* text = LoadString(IDS_REPORT_FAILED);
  CQVThread* thread = QVGetCurrentThread();
  // The pause works through CQVMultiLog::Forward, which skips paused sinks; Log of this class does
  // not look at it.
  PauseLog(thread);
  CQVMsg::Get().Log(LOGTYPE::ERR, text);
  errno = err;
  CQVMsg::Get().GetLastError("ReportEvent", nullptr, 0, nullptr);
  ResumeLog(thread);
}

int32_t CQVEventLog::Log(const LOGTYPE& level, const char* text, uint32_t flags) {
  int32_t r = Admit(level, flags);
  if (r != 2) return r;
  uint16_t category = level.Is(LOGTYPE::SQL) ? CAT_SQL : CAT_LOG;
  return Report(level.GetReportEventType(), category, EV_LOG, {Plain(text)});
}

int32_t CQVEventLog::LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t, const char*,
                            int32_t) {
  const LOGTYPE& level = type.GetLogType();
  int32_t r = Admit(level, 0);
  if (r != 2) return r;
  return Report(level.GetReportEventType(), CAT_MESSAGE, EV_MSG,
                {level.GetLabel(), caption ? caption : "", Plain(text)});
}

int32_t CQVEventLog::LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc,
                            const DBMSTYPE*, const char*, const char*) {
  const LOGTYPE& level = LOGTYPE::GetFromSQLReturn(rc);
  int32_t r = Admit(level, 0);
  if (r != 2) return r;
  return Report(level.GetReportEventType(), CAT_DIAG_SQL, EV_DIAG,
                {CQVMsg::GetCaption(rc), std::to_string(nativeError), sqlState ? sqlState : "",
                 std::to_string(int(rc)), text ? text : ""});
}

// Reads the counts without resetting them, so a second call reports the same totals again. Levels
// with nothing held back are left out of the list.
int32_t CQVEventLog::ReportOverLimitCounts() {
  if (!m_pSource) return -1;
  if (m_nHeldBackAll == 0) return 0;
  std::string list;
  for (int i = 0; i < kLevels; ++i) {
    if (m_nHeldBack[i] == 0) continue;
    if (!list.empty()) list += ", ";
    list += QVFormatMessage("%1!s!: %2!d!", {LOGTYPE::GetFromID(uint32_t(i)).GetDescPlural(), int(m_nHeldBack[i])});
  }
  return Report(plt::EVENTLOG_WARNING_TYPE, CAT_LOG, EV_OVER_LIMIT, {std::to_string(int(m_nHeldBackAll)), list});
}

// The code is shown in decimal and hexadecimal: 16 reads "16 (0x10)". The cast to unsigned lets a
// negative code be printed as its bit pattern.
int32_t CQVEventLog::LogCommandLineExit(int32_t rc, const char* commandLine) {
  if (!m_pSource) return -1;
  const LOGTYPE& level = LOGTYPE::GetFromLRC(rc);
  // The event log is readable by others: a password given on the command
  // line stays out of it.
  return Report(level.GetReportEventType(), CAT_LOG, EV_CMDLINE_EXIT,
                {QVFormatMessage("%1!d!", {rc}), QVFormatMessage("%1!x!", {uint32_t(rc)}),
                 QVMaskConnectSecrets(commandLine ? commandLine : "")});
}
