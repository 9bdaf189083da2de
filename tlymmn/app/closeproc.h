// A background close procedure: units queued from any thread are handled in
// order on a thread of its own, so that what they hold is stopped and
// destroyed with no lock of the queuer held. A unit leaves the queue only
// after it was handled, so the idle event stays reset while one is being
// closed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/msgqueue.h"
#include "platform/waitable.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"

template <class T>
class CQVICloseProc {
 public:
  CQVICloseProc() = default;
  CQVICloseProc(const CQVICloseProc&) = delete;
  CQVICloseProc& operator=(const CQVICloseProc&) = delete;
  // A derived class stops the thread in its own destructor (CloseProcStopWait)
  // so that the thread never calls into a half-destroyed object.
  virtual ~CQVICloseProc() { CloseProcStopWait(); }

  void InitCloseProc() {
    if (m_pThread) return;
    auto thread = std::make_unique<CQVThread>(&CloseItemProc, this);
    if (!CreateCloseThread(thread.get())) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create close queue thread", "Create Thread", 0,
                                   "InitCloseProc");
      // Without a thread every unit is closed on the thread that queues it,
      // so nothing queued waits for ever and the exit still completes.
      m_bSynchronous = true;
      return;
    }
    if (CQVLog* log = GetCloseProcLog()) thread->AddLog(log);
    m_pThread = std::move(thread);
    m_pThread->Resume();
  }

  void AddToClose(T unit) {
    OnAddToClose(unit);
    if (m_bSynchronous) {
      {
        std::lock_guard g(m_lock);
        ++m_nSyncBusy;
        m_hIdle.Reset();
      }
      CloseItem(unit, 0);
      bool last;
      {
        std::lock_guard g(m_lock);
        last = m_queue.empty() && --m_nSyncBusy == 0;
        if (last) m_hIdle.Set();
      }
      if (last) OnCloseProcCloseLastItem();
      return;
    }
    std::lock_guard g(m_lock);
    m_queue.push_back(std::move(unit));
    m_hItems.Set();
    m_hIdle.Reset();
  }

  void CloseProcProcessAllWait() { m_hIdle.Wait(); }
  // The same wait on the user-interface thread, serving its workers'
  // notifications meanwhile so that a unit waiting for one can finish.
  void CloseProcProcessAllMsgWait() { plt::MsgWaitForObject(m_hIdle); }
  void CloseProcStopWait() {
    if (!m_pThread) return;
    m_pThread->SignalStop();
    m_pThread->Join();
    m_pThread.reset();
  }
  bool IsCloseProcIdle() const { return m_hIdle.IsSet(); }
  bool IsCloseProcRunning() const { return m_pThread && m_pThread->IsRunning(); }
  bool IsCloseProcSynchronous() const { return m_bSynchronous; }
  size_t GetCloseQueueSize() {
    std::lock_guard g(m_lock);
    return m_queue.size();
  }

  virtual CQVLog* GetCloseProcLog() { return nullptr; }
  virtual void CloseItem(T& unit, uint32_t flags) = 0;
  virtual void OnAddToClose(T& unit) {}
  virtual void OnCloseProcCloseLastItem() {}

 protected:
  // Creates the thread suspended.
  virtual bool CreateCloseThread(CQVThread* thread) { return CreateThreadSuspend(thread); }

 private:
  static uint32_t CloseItemProc(void* param) { return static_cast<CQVICloseProc*>(param)->CloseItemEx(); }

  uint32_t CloseItemEx() {
    for (;;) {
      std::deque<T> units;
      {
        std::lock_guard g(m_lock);
        units = m_queue;
        m_hItems.Reset();
      }
      for (T& unit : units) CloseItem(unit, 0);
      if (!units.empty()) {
        bool empty;
        {
          std::lock_guard g(m_lock);
          for (size_t i = 0; i < units.size() && !m_queue.empty(); ++i) m_queue.pop_front();
          empty = m_queue.empty();
          if (empty) m_hIdle.Set();
        }
        if (empty) OnCloseProcCloseLastItem();
      }
      plt::Waitable* stop = CQVThread::GetWorkerThread()->GetSignalStopHandle();
      if (plt::WaitAny({&m_hItems, stop}) == 1) return 0;
    }
  }

  std::deque<T> m_queue;
  std::unique_ptr<CQVThread> m_pThread;
  plt::Event m_hItems{true, false};
  plt::Event m_hIdle{true, true};
  std::mutex m_lock;
  bool m_bSynchronous = false;
  int32_t m_nSyncBusy = 0;
};
