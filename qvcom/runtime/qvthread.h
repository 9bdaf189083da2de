// Worker threads. A worker carries what the rest of the system expects of a
// running task: a cooperative stop inherited along a chain of parents, a
// switch that suspends stop checking around work that must not be cut short,
// nested progress that can feed the parent's, task captions that write start
// and end lines, its own multi-log whose lines travel up the chain, and events
// for waiting on a window's acknowledgement.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <stack>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "platform/thread.h"
#include "platform/typedmsg.h"
#include "qvcom/base/qvelapsedtime.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/base/qvobject.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/base/qvprompt.h"

namespace plt {
class Arena;
}

class CQVThread : public plt::Thread,
                  public IQVProgress,
                  public IQVElapsedTime,
                  public IQVPrompt,
                  public CQVMultiLog {
 public:
  using THREADPROC = uint32_t (*)(void* param);

  // Creation flags.
  static constexpr uint32_t UpdateParentProgress = 0x1;
  static constexpr uint32_t NoPrompt = 0x2;
  // Caption flags.
  static constexpr uint32_t CaptionLogEnd = 0x1;
  static constexpr uint32_t CaptionNoLog = 0x2;
  static constexpr uint32_t CaptionHeader = 0x4;
  // Results of a task that was stopped carry this bit.
  static constexpr int32_t ResultCanceled = 0x1000;
  // A thread's result that says it failed (negative) or was stopped (the
  // canceled flag): the one test of a stopped or failed run.
  static constexpr bool IsStopOrFail(int32_t rc) { return rc < 0 || (rc > 0 && (rc & ResultCanceled)); }

  CQVThread(THREADPROC proc, void* param, CQVThread* parent = nullptr, uint32_t flags = 0);
  ~CQVThread() override;

  // The calling thread's worker object, or null on the user-interface thread
  // and on threads not started as workers.
  static CQVThread* GetWorkerThread();
  static bool IsUIThread();
  static bool IsWorkerThread();

  // Stop signal.
  virtual bool AddToClose(CQVObject& item, CQVObject& owner);
  virtual bool AllowSignalStop() const { return IsRunning(); }
  virtual void Reset();
  virtual void ClearSignalStop();
  virtual void SignalStop();
  virtual void SignalStopWait();
  // Waits for this thread to end; on the user-interface thread it serves the
  // posted messages of the application's wait range meanwhile.
  virtual void MsgWaitForSingleObject();
  // Waits for the handle or, from another thread, for this thread's end.
  virtual uint32_t Wait(plt::Waitable& handle);

  void AcquireSignalStop() { m_lockStop.lock(); }
  void ReleaseSignalStop() { m_lockStop.unlock(); }
  bool GetSignalStop() const { return m_bStopCheck && m_bStop; }
  bool IsStopSignaled(uint32_t flags = 0) const;
  plt::Event* GetSignalStopHandle() const { return m_hStop.get(); }
  // The same, shared: a waiter on another thread keeps it valid.
  plt::EventPtr GetSignalStopEvent() const { return m_hStop; }
  // Appends this thread's stop event, then those of up to count - 1 ancestors.
  size_t AddSignalStopHandles(std::vector<plt::Waitable*>& handles, uint32_t count) const;

  void PushStopSignaledCheck(bool check);
  void PopStopSignaledCheck();
  bool IsStopSignalCheck() const { return m_bStopCheck; }
  void PushUpdateParentPercentDone(bool update);
  void PopUpdateParentPercentDone();
  bool IsUpdateParentPercentDone() const { return m_bUpdateParent; }
  CQVThread* GetParentThread() const { return m_pParent; }
  uint32_t GetCreationFlags() const { return m_nFlags; }

  // Progress that also feeds the parent while update-parent is on.
  using IQVProgress::IncrementDoneCount;
  void IncrementDoneCount() override;
  void DecrementDoneCount() override;
  void IncrementTotalCount() override;
  void IncrementDoneCount(int32_t count);

  void PushCaption(const std::string& text, uint32_t flags);
  void PopCaption(int32_t result);
  const std::string& GetCaption(std::string& text) const;

  // Events for acknowledged notifications; owned by the thread object.
  plt::EventPtr AcquireEvent();
  void ReleaseEvent(const plt::EventPtr& event);
  size_t GetWaitEventCount() const { return m_setWaitEvents.size(); }
  void PostAndWait(plt::Message msg, plt::EventPtr ev);
  // Posts the numbered message with plt::WaitArgs (lParam and the
  // acknowledgement) and waits for the window to acknowledge it or for this
  // thread's stop; the handler uses IQVNotifyHolder::HandlerBegin/HandlerEnd.
  void NotifyWindowWait(plt::WindowId window, uint32_t message, intptr_t lParam);
  // The same for a typed message T with a `plt::Ack ack` member.
  template <class T>
  void NotifyWindowWait(plt::WindowId window, T args) {
    auto [ack, ev] = plt::Ack::Make();
    args.ack = std::move(ack);
    PostAndWait(plt::MakeMessage(window, std::move(args)), std::move(ev));
  }

  // The private heap of the calling operating-system thread.
  static plt::Arena* GetHeap();

  bool IsNoPrompt() const override;

  // The log chain: this thread's sinks, else the nearest ancestor's.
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
  using CQVMultiLog::Log;
  using CQVMultiLog::LogFooter;

 protected:
  uint32_t Run() override;

 private:
  struct tagCaption {
    std::string m_strPlain;
    std::string m_strText;
    uint32_t m_nFlags;
  };
  template <class F>
  int32_t Chain(F&& op);

  uint32_t m_nFlags;
  CQVThread* m_pParent;
  std::set<plt::EventPtr> m_setWaitEvents;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bStopCheck{true};
  std::atomic<bool> m_bUpdateParent{false};
  plt::EventPtr m_hStop;
  std::stack<bool> m_stackStopCheck;
  std::stack<bool> m_stackUpdateParent;
  std::vector<tagCaption> m_stackCaption;
  std::mutex m_lockStopCheck;
  mutable std::mutex m_lockCaption;
  std::recursive_mutex m_lockStop;
  std::mutex m_lockUpdateParent;
};

// Creates the thread suspended; the caller attaches its log sink and calls
// ResumeThread. Priority, stack size, creation flags and security attributes
// are accepted for the callers' sake; threads run at the normal priority.
bool CreateThreadSuspend(CQVThread* thread, bool autoDelete = false, int priority = 0, uint32_t stackSize = 0,
                         uint32_t createFlags = 0, void* security = nullptr);
inline void ResumeThread(CQVThread* thread) {
  if (thread) thread->Resume();
}

// Threads an owner must wait for; hold Acquire/Release around iteration.
class CQVThreadSet : public std::set<CQVThread*> {
 public:
  CQVThreadSet() = default;
  CQVThreadSet(const CQVThreadSet&) = delete;
  CQVThreadSet& operator=(const CQVThreadSet&) = delete;
  virtual ~CQVThreadSet() = default;
  void Acquire() { m_lock.lock(); }
  void Release() { m_lock.unlock(); }
  void InsertSynchronized(CQVThread* thread);
  void EraseSynchronized(CQVThread* thread);

 private:
  std::recursive_mutex m_lock;
};

// A typed message with an acknowledgement (its member `ack`) to a window: a
// worker posts it and waits for the handler or for its own stop; the UI
// thread (or a thread that is no worker) has it handled at once.
template <class T>
void QVPostAndWait(plt::WindowId window, T args) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (!worker) {
    plt::Send(window, std::move(args));
    return;
  }
  auto [ack, done] = plt::Ack::Make();
  args.ack = std::move(ack);
  if (!plt::Post(window, std::move(args))) return;
  plt::WaitAny({worker->GetSignalStopHandle(), done.get()});
}
