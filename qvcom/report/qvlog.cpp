/*
 * Holds the calling thread's log context and passes each log operation on to a set of sinks.
 * CQVMultiLog walks its chain down to the end sinks, keeps that set until the global change count
 * moves, and calls each sink not paused for the current thread. Pauses are keyed by the thread
 * object, and threads without one share the null key. Sinks are held as plain pointers, so they
 * must be removed before they are destroyed.
 */
#include "qvcom/report/qvlog.h"

#include <atomic>
#include <memory>

#include "qvcom/report/qvloglink.h"

namespace {
thread_local CQVThread* t_pCurrentThread = nullptr;
thread_local CQVMultiLog* t_pCurrentThreadLog = nullptr;
std::unique_ptr<CQVNullLog> g_pNullLog;
std::mutex g_nullLogLock;
}  // namespace

CQVThread* QVGetCurrentThread() { return t_pCurrentThread; }
CQVMultiLog* QVGetCurrentThreadLog() { return t_pCurrentThreadLog; }
void QVSetCurrentThread(CQVThread* thread, CQVMultiLog* log) {
  t_pCurrentThread = thread;
  // Without a thread object the log is dropped too, so the two values are never out of step.
  t_pCurrentThreadLog = thread ? log : nullptr;
}

// Only the source is locked, as no other thread can know the new object yet. The mutex itself is
// not copied.
CQVLog::CQVLog(const CQVLog& o) {
  std::lock_guard g(o.m_lock);
  m_nFilter = o.m_nFilter.load();
  m_setPaused = o.m_setPaused;
}

CQVLog& CQVLog::operator=(const CQVLog& o) {
  if (this == &o) return *this;
  // Copied through a local set so that the two locks are never held together; otherwise a = b and
  // b = a on two threads could deadlock.
  std::set<const CQVThread*> paused;
  {
    std::lock_guard g(o.m_lock);
    paused = o.m_setPaused;
  }
  std::lock_guard g(m_lock);
  m_nFilter = o.m_nFilter.load();
  m_setPaused = std::move(paused);
  return *this;
}

void CQVLog::GetLogs(QVLogSet& logs, bool append) {
  if (!append) logs.clear();
  logs.insert(this);
}

// A set, not a counter: two pauses by the same thread are undone by one ResumeLog.
int32_t CQVLog::PauseLog(const CQVThread* thread) {
  std::lock_guard g(m_lock);
  m_setPaused.insert(thread);
  return 0;
}

int32_t CQVLog::ResumeLog(const CQVThread* thread) {
  std::lock_guard g(m_lock);
  m_setPaused.erase(thread);
  return 0;
}

bool CQVLog::IsLogPaused(const CQVThread* thread) const {
  std::lock_guard g(m_lock);
  return m_setPaused.count(thread) != 0;
}

// A non-zero filter names the levels let through, and all bits of the level's mask must be in it.
// With filter 0x6, mask 0x2 passes and 0xA does not; a level with mask 0 fails any non-zero
// filter.
bool CQVLog::IsPassFilter(const LOGTYPE& level) const {
  if (m_nFilter == 0) return true;
  uint32_t mask = level.GetMask();
  return mask != 0 && (mask & m_nFilter) == mask;
}

// Counts every change of any multi-log's sinks: a multi-log's collected
// sinks hold while the count stays the same (a sink may be a multi-log too).
static std::atomic<uint64_t> g_logSinkChanges{0};

// Drops the main sink only; sinks added by AddLog stay, as do filter and pauses.
void CQVMultiLog::Init() {
  std::lock_guard g(m_lockLogs);
  m_pLog = nullptr;
  m_nLogCount = 0;
  ++g_logSinkChanges;
}

// Adds the end sinks, never the multi-log itself; the set makes a sink reached by two paths appear
// once. The chain must not contain a cycle, or this recursion would not end.
void CQVMultiLog::GetLogs(QVLogSet& logs, bool append) {
  if (!append) logs.clear();
  std::lock_guard g(m_lockLogs);
  if (m_pLog) m_pLog->GetLogs(logs, true);
  for (auto& [log, count] : m_mapLogs) log->GetLogs(logs, true);
}

int32_t CQVMultiLog::Forward(const std::function<void(CQVLog*)>& op) {
  const CQVThread* key = QVGetCurrentThread();
  if (IsLogPaused(key)) return 0;
  // Held through the delivery, so another thread's AddLog or RemoveLog here waits for it to
  // finish. It is recursive because GetLogs, and a sink that logs back into this object, lock it
  // again.
  std::lock_guard g(m_lockLogs);
  // Collected again only after a change of sinks; an operation that changes
  // them goes on with the sinks collected before it.
  const uint64_t changes = g_logSinkChanges.load();
  if (!m_pCollected || m_nCollectedAt != changes) {
    auto logs = std::make_shared<QVLogSet>();
    GetLogs(*logs, true);
    m_pCollected = std::move(logs);
    m_nCollectedAt = changes;
  }
  // This local reference keeps the set alive while it is walked, even if a nested call from a sink
  // replaces m_pCollected.
  const std::shared_ptr<const QVLogSet> logs = m_pCollected;
  for (CQVLog* log : *logs)
    if (!log->IsLogPaused(key)) op(log);
  // Sinks' own results are dropped, and a paused sink still counts as present: 1 means the set was
  // empty.
  return logs->empty() ? 1 : 0;
}

int32_t CQVMultiLog::Log(const LOGTYPE& level, const char* text) {
  return Forward([&](CQVLog* l) { l->Log(level, text); });
}
int32_t CQVMultiLog::LogBlank(const LOGTYPE& level) {
  return Forward([&](CQVLog* l) { l->LogBlank(level); });
}
int32_t CQVMultiLog::LogHeader(const char* text) {
  return Forward([&](CQVLog* l) { l->LogHeader(text); });
}
int32_t CQVMultiLog::LogFooter(const LOGTYPE& level, const char* text) {
  return Forward([&](CQVLog* l) { l->LogFooter(level, text); });
}
int32_t CQVMultiLog::LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc,
                            const DBMSTYPE* dbms, const char* routine, const char* context) {
  // Driver and server text must never turn into a live link in a log window.
  std::string safeText = QVEscapeLogMarkup(text ? text : "");
  std::string safeContext = QVEscapeLogMarkup(context ? context : "");
  // A null context stays null, so a sink can still tell it from an empty one.
  const char* ctx = context ? safeContext.c_str() : nullptr;
  return Forward([&](CQVLog* l) { l->LogMsg(sqlState, nativeError, safeText.c_str(), rc, dbms, routine, ctx); });
}
int32_t CQVMultiLog::LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                            const char* routine, int32_t rc) {
  return Forward([&](CQVLog* l) { l->LogMsg(type, text, caption, flags, routine, rc); });
}
int32_t CQVMultiLog::ClearLogEntry() {
  return Forward([&](CQVLog* l) { l->ClearLogEntry(); });
}
int32_t CQVMultiLog::ClearLogDisplay() {
  return Forward([&](CQVLog* l) { l->ClearLogDisplay(); });
}
int32_t CQVMultiLog::LogEnd(int32_t result) {
  return Forward([&](CQVLog* l) { l->LogEnd(result); });
}

void CQVMultiLog::AddLog(CQVLog* log) {
  if (!log) return;
  std::lock_guard g(m_lockLogs);
  // Raised while the lock is held, so a thread that sees the new count and collects must wait here
  // until the change is done.
  ++g_logSinkChanges;
  if (log == m_pLog) {
    ++m_nLogCount;
    return;
  }
  ++m_mapLogs[log];
}

// Undoes one AddLog. After SetLog(a) and AddLog(a) the count is 2, so the second RemoveLog(a) is
// the one that clears the main sink. An unknown sink changes nothing.
void CQVMultiLog::RemoveLog(CQVLog* log) {
  if (!log) return;
  std::lock_guard g(m_lockLogs);
  ++g_logSinkChanges;
  if (log == m_pLog && --m_nLogCount <= 0) {
    m_nLogCount = 0;
    m_pLog = nullptr;
  }
  auto it = m_mapLogs.find(log);
  if (it != m_mapLogs.end() && --it->second == 0) m_mapLogs.erase(it);
}

// Clears the added sinks whatever their counts, but leaves the main sink in place.
void CQVMultiLog::RemoveLogs() {
  std::lock_guard g(m_lockLogs);
  ++g_logSinkChanges;
  m_mapLogs.clear();
}

// Setting the same sink again keeps its count; a different one starts at 1, and the replaced sink
// is not moved to the added ones.
void CQVMultiLog::SetLog(CQVLog* log) {
  std::lock_guard g(m_lockLogs);
  if (log == m_pLog) return;
  ++g_logSinkChanges;
  m_nLogCount = 0;
  m_pLog = log;
  ++m_nLogCount;
}

// Looks at added sinks only: with just a main sink the answer is false.
bool CQVMultiLog::HasLog() const {
  std::lock_guard g(m_lockLogs);
  return !m_mapLogs.empty();
}

bool CQVMultiLog::HasLog(const CQVLog* log) const {
  std::lock_guard g(m_lockLogs);
  return log == m_pLog || m_mapLogs.count(const_cast<CQVLog*>(log)) != 0;
}

// Created on first use, and again after DestroyInstance, which ends the life of references handed
// out before.
CQVNullLog& CQVNullLog::GetInstance() {
  std::lock_guard g(g_nullLogLock);
  if (!g_pNullLog) g_pNullLog = std::make_unique<CQVNullLog>();
  return *g_pNullLog;
}

void CQVNullLog::DestroyInstance() {
  std::lock_guard g(g_nullLogLock);
  g_pNullLog.reset();
}
