/*
 * Runs worker threads that share stop, progress, prompting and log output along a chain of parent
 * pointers, so a parent must outlive its children. Run publishes the object for its
 * operating-system thread, and code deep inside the task finds it again through GetWorkerThread. A
 * stop is kept both as an event, for waits, and as a flag, for polling. Progress and log calls
 * start at this object and climb while each level lets them. A question to a window goes through
 * PostAndWait, which ends with the answer or this thread's own stop.
 */
#include "qvcom/runtime/qvthread.h"

#include "platform/arena.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvmsg.h"

CQVThread::CQVThread(THREADPROC proc, void* param, CQVThread* parent, uint32_t flags)
    : plt::Thread(proc, param), m_nFlags(flags), m_pParent(parent) {
  m_bNoPrompt = (flags & NoPrompt) != 0;
  // The creation flag becomes the bottom stack entry, so a nested Push(false) and its Pop come
  // back to true rather than to the empty-stack default of false.
  if ((flags & UpdateParentProgress) && parent) {
    m_bUpdateParent = true;
    m_stackUpdateParent.push(true);
  }
  m_hStop = std::make_shared<plt::Event>(true, false);
}

// Members of a derived class are gone before this body runs, so a procedure that uses them needs a
// join in the derived destructor.
CQVThread::~CQVThread() {
  // The procedure must not outlive the members it uses.
  Join();
}

uint32_t CQVThread::Run() {
  QVSetCurrentThread(this, this);
  uint32_t rc = plt::Thread::Run();
  QVSetCurrentThread(nullptr, nullptr);
  return rc;
}

CQVThread* CQVThread::GetWorkerThread() { return QVGetCurrentThread(); }
bool CQVThread::IsUIThread() { return plt::IsUIThread(); }
// True on any thread but the user-interface one, even where GetWorkerThread returns null.
bool CQVThread::IsWorkerThread() { return !plt::IsUIThread(); }

bool CreateThreadSuspend(CQVThread* thread, bool autoDelete, int priority, uint32_t stackSize, uint32_t createFlags,
                         void* security) {
  if (!thread) return false;
  thread->SetAutoDelete(autoDelete);
  if (!thread->Create(true)) {
    // A failed start leaves the object with the caller, so automatic deletion is switched off
    // again.
    thread->SetAutoDelete(false);
    return false;
  }
  return true;
}

// ---- stop -----------------------------------------------------------------

bool CQVThread::AddToClose(CQVObject& item, CQVObject& owner) {
  return m_pParent ? m_pParent->AddToClose(item, owner) : false;
}

// Event and flag change together under a recursive lock, so a caller between AcquireSignalStop and
// ReleaseSignalStop can still signal.
void CQVThread::SignalStop() {
  std::lock_guard g(m_lockStop);
  m_hStop->Set();
  m_bStop = true;
}

void CQVThread::ClearSignalStop() {
  std::lock_guard g(m_lockStop);
  m_hStop->Reset();
  m_bStop = false;
}

// Turning checking off hides ancestors' stops too, and an ancestor with checking off ends the
// climb. Bit 0x1 makes a thread that isn't running answer false. Each ancestor's call already
// looks further up, but with that bit an idle parent returns early, and the loop is what still
// reaches a stopped grandparent.
bool CQVThread::IsStopSignaled(uint32_t flags) const {
  if (!m_bStopCheck) return false;
  if ((flags & 0x1) && !IsRunning()) return false;
  if (m_bStop) return true;
  for (const CQVThread* p = m_pParent; p; p = p->m_pParent) {
    if (!p->m_bStopCheck) break;
    if (p->IsStopSignaled(flags)) return true;
  }
  return false;
}

// The own event is added even for a count of 0 or 1; a count of 3 adds up to two ancestors. The
// pointers are borrowed, and the result includes entries the vector held before.
size_t CQVThread::AddSignalStopHandles(std::vector<plt::Waitable*>& handles, uint32_t count) const {
  handles.push_back(m_hStop.get());
  uint32_t more = count > 1 ? count - 1 : 0;
  for (const CQVThread* p = m_pParent; p && more; p = p->m_pParent, --more) handles.push_back(p->m_hStop.get());
  return handles.size();
}

void CQVThread::SignalStopWait() {
  if (!IsRunning()) return;
  SignalStop();
  MsgWaitForSingleObject();
}

void CQVThread::MsgWaitForSingleObject() {
  // A thread waiting for its own end would never wake.
  if (plt::Thread::Current() == this) return;
  plt::EventPtr handle = GetHandle();
  if (!handle) return;
  if (GetWorkerThread()) {
    handle->Wait();
    return;
  }
  // The user-interface thread keeps serving its workers' notifications and
  // questions, and nothing else, so a worker waiting on it can finish.
  plt::MsgWaitForObject(*handle);
}

uint32_t CQVThread::Wait(plt::Waitable& handle) {
  std::vector<plt::Waitable*> objs{&handle};
  plt::EventPtr mine;
  // Result 0 means the handle and 1 means this thread ended. The local pointer keeps the end event
  // alive during the wait.
  if (plt::Thread::Current() != this && (mine = GetHandle())) objs.push_back(mine.get());
  uint32_t r = plt::WaitAny(objs);
  if (r == plt::WaitFailed) CQVMsg::Get().GetLastError("Wait for multiple objects failed", nullptr, 0, nullptr);
  return r;
}

void CQVThread::Reset() {
  if (IsRunning()) return;
  {
    std::lock_guard g(m_lockStop);
    m_bStop = false;
    m_bStopCheck = true;
    m_hStop->Reset();
  }
  // Let the finished thread's handle go; whoever still waits on it keeps it.
  Detach();
  m_frames.clear();
  m_nDone = IQVProgress::Unset;
  m_nTotal = IQVProgress::Unset;
  OnProgressChange();
}

void CQVThread::PushStopSignaledCheck(bool check) {
  std::lock_guard g(m_lockStopCheck);
  m_stackStopCheck.push(check);
  m_bStopCheck = check;
}

// The flag mirrors the top of the stack, so readers need no lock. After Push(false) and
// Push(true), one Pop gives false and the next restores the default, true. A surplus Pop is
// ignored.
void CQVThread::PopStopSignaledCheck() {
  std::lock_guard g(m_lockStopCheck);
  if (m_stackStopCheck.empty()) return;
  m_stackStopCheck.pop();
  m_bStopCheck = m_stackStopCheck.empty() ? true : m_stackStopCheck.top();
}

void CQVThread::PushUpdateParentPercentDone(bool update) {
  if (!m_pParent) return;
  std::lock_guard g(m_lockUpdateParent);
  m_stackUpdateParent.push(update);
  m_bUpdateParent = update;
}

void CQVThread::PopUpdateParentPercentDone() {
  if (!m_pParent) return;
  std::lock_guard g(m_lockUpdateParent);
  if (m_stackUpdateParent.empty()) return;
  m_stackUpdateParent.pop();
  m_bUpdateParent = m_stackUpdateParent.empty() ? false : m_stackUpdateParent.top();
}

// ---- progress ---------------------------------------------------------------

void CQVThread::IncrementDoneCount() {
  IQVProgress::IncrementDoneCount();
  // The parent's override applies its own switch, so the count climbs until a level has updating
  // off.
  if (m_pParent && m_bUpdateParent) m_pParent->IncrementDoneCount();
}

void CQVThread::DecrementDoneCount() {
  IQVProgress::DecrementDoneCount();
  if (m_pParent && m_bUpdateParent) m_pParent->DecrementDoneCount();
}

void CQVThread::IncrementTotalCount() {
  IQVProgress::IncrementTotalCount();
  if (m_pParent && m_bUpdateParent) m_pParent->IncrementTotalCount();
}

void CQVThread::IncrementDoneCount(int32_t count) {
  if (count == 0) return;
  // Sign extension lets a negative count work in unsigned arithmetic: -3 becomes 2^64 - 3, and
  // adding that wraps round to subtract 3.
  uint64_t add = uint64_t(int64_t(count));
  for (CQVThread* t = this; t; t = t->m_pParent) {
    t->AddDone(add);
    t->OnProgressChange();
    if (!t->m_bUpdateParent) break;
  }
}

// ---- captions -----------------------------------------------------------------

void CQVThread::PushCaption(const std::string& text, uint32_t flags) {
  std::string plain = QVPlainLogText(text);
  {
    std::lock_guard g(m_lockCaption);
    m_stackCaption.push_back(tagCaption{plain, text, flags});
  }
  // Logging happens after the caption lock is released; the mutex isn't recursive, so a sink that
  // asked for the caption would otherwise deadlock.
  if (flags & CaptionNoLog) return;
  if ((flags & CaptionLogEnd) && (flags & CaptionHeader))
    LogHeader(text.c_str());
  else
    LogStatus(text.c_str());
}

void CQVThread::PopCaption(int32_t result) {
  tagCaption entry;
  {
    std::lock_guard g(m_lockCaption);
    if (m_stackCaption.empty()) return;
    entry = std::move(m_stackCaption.back());
    m_stackCaption.pop_back();
  }
  if (entry.m_strText.empty()) return;
  // With the canceled bit 0x1000, a result of 0x1001 reads as canceled, a plain 1 as complete, and
  // any negative value as an error.
  const char* pattern = result < 0                             ? "%1!s! error"
                        : (result > 0 && (result & ResultCanceled)) ? "%1!s! is canceled"
                                                                  : "%1!s! is complete";
  std::string line = QVFormatMessage(pattern, {entry.m_strText});
  if (!(entry.m_nFlags & CaptionLogEnd) || (entry.m_nFlags & CaptionNoLog)) return;
  if (entry.m_nFlags & CaptionHeader)
    LogFooter(LOGTYPE::STATUS, line.c_str());
  else
    LogStatus(line.c_str());
}

// The text is copied into the caller's string under the lock, and the returned reference is to
// that string, so a later PopCaption can't invalidate it.
const std::string& CQVThread::GetCaption(std::string& text) const {
  std::lock_guard g(m_lockCaption);
  text = m_stackCaption.empty() ? std::string() : m_stackCaption.back().m_strPlain;
  return text;
}

// ---- events and windows -------------------------------------------------------

plt::EventPtr CQVThread::AcquireEvent() {
  auto ev = std::make_shared<plt::Event>(true, false);
  // The set holds its own reference, so the event survives the caller's pointer until ReleaseEvent
  // or the end of this object.
  m_setWaitEvents.insert(ev);
  return ev;
}

void CQVThread::ReleaseEvent(const plt::EventPtr& event) { m_setWaitEvents.erase(event); }

void CQVThread::NotifyWindowWait(plt::WindowId window, uint32_t message, intptr_t lParam) {
  auto [ack, ev] = plt::Ack::Make();
  plt::Message m = plt::MakeMessage(window, message, plt::WaitArgs{lParam, std::move(ack)});
  m.lParam = lParam;
  PostAndWait(std::move(m), std::move(ev));
}

void CQVThread::PostAndWait(plt::Message msg, plt::EventPtr ev) {
  m_setWaitEvents.insert(ev);
  // The message holds the acknowledgement, so a late handler can still test it.
  if (!plt::PostMessage(std::move(msg))) {
    ReleaseEvent(ev);  // no live window: nobody would ever answer
    return;
  }
  // The order fixes the results tested below: 0 is the stop, 1 the acknowledgement.
  uint32_t r = plt::WaitAny({m_hStop.get(), ev.get()});
  // Withdraw the message from a handler that has not run yet.
  ev->Set();
  if (r == plt::WaitFailed)
    CQVMsg::Get().GetLastError("Notify window wait failed", "NotifyWindowWait", 0, nullptr);
  else if (r == 1)
    ReleaseEvent(ev);
  // Stopped: the event stays in the set.
}

plt::Arena* CQVThread::GetHeap() {
  plt::Arena* heap = plt::GetThreadArena();
  // The failure is reported, but null is still returned, so callers must test for it.
  if (!heap) CQVMsg::Get().GetLastError("Create Heap", nullptr, 2, nullptr);
  return heap;
}

bool CQVThread::IsNoPrompt() const {
  if (m_bNoPrompt) return true;
  return m_pParent ? m_pParent->IsNoPrompt() : false;
}

// ---- log chain ------------------------------------------------------------------

template <class F>
int32_t CQVThread::Chain(F&& op) {
  // A result of 1 means the level didn't take the line, so the next ancestor is tried; anything
  // else ends the climb.
  for (CQVThread* t = this; t; t = t->m_pParent) {
    int32_t r = op(static_cast<CQVMultiLog*>(t));
    if (r != 1) return r;
  }
  return 1;
}

int32_t CQVThread::Log(const LOGTYPE& level, const char* text) {
  // The qualified name bypasses virtual dispatch. A plain call would land in this override again
  // and recurse without end; the other log methods do the same.
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::Log(level, text); });
}
int32_t CQVThread::LogBlank(const LOGTYPE& level) {
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::LogBlank(level); });
}
int32_t CQVThread::LogHeader(const char* text) {
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::LogHeader(text); });
}
int32_t CQVThread::LogFooter(const LOGTYPE& level, const char* text) {
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::LogFooter(level, text); });
}
int32_t CQVThread::LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc,
                          const DBMSTYPE* dbms, const char* routine, const char* context) {
  return Chain([&](CQVMultiLog* m) {
    return m->CQVMultiLog::LogMsg(sqlState, nativeError, text, rc, dbms, routine, context);
  });
}
int32_t CQVThread::LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                          const char* routine, int32_t rc) {
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::LogMsg(type, text, caption, flags, routine, rc); });
}
int32_t CQVThread::ClearLogEntry() {
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::ClearLogEntry(); });
}
int32_t CQVThread::ClearLogDisplay() {
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::ClearLogDisplay(); });
}
int32_t CQVThread::LogEnd(int32_t result) {
  return Chain([&](CQVMultiLog* m) { return m->CQVMultiLog::LogEnd(result); });
}

// The lock is recursive, so this also works between Acquire and Release.
void CQVThreadSet::InsertSynchronized(CQVThread* thread) {
  std::lock_guard g(m_lock);
  insert(thread);
}

void CQVThreadSet::EraseSynchronized(CQVThread* thread) {
  std::lock_guard g(m_lock);
  erase(thread);
}
