// The owner of a notify window (the main frame, a comparison item's view)
// through which worker threads notify that window and wait for its
// acknowledgement, and which waits for its threads when they must end.
//
// A message with an event in wParam is handled by testing the event first:
// when it is already set the worker stopped waiting and the handler does
// nothing; otherwise the handler does its work and then sets the event
// (HandlerBegin / HandlerEnd). Posted messages hold the event and the lParam
// payload, so a handler never sees them freed.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/msgqueue.h"
#include "platform/thread.h"
#include "qvcom/runtime/qvthread.h"

class IQVNotifyHolder {
 public:
  // Flag of NotifyParentWindowWait: a stopped worker still waits.
  static constexpr uint32_t IgnoreStop = 0x10000;

  IQVNotifyHolder();
  IQVNotifyHolder(const IQVNotifyHolder&) = delete;
  IQVNotifyHolder& operator=(const IQVNotifyHolder&) = delete;
  virtual ~IQVNotifyHolder();

  virtual void StopThreadsWait();
  virtual void StopThreadsAllWait() { StopThreadsWait(); }
  virtual void NotifyParentWindowOnThreadExit(uint32_t message, uintptr_t wParam, intptr_t lParam);
  virtual void NotifyWindowWait(plt::WindowId window, uint32_t message, intptr_t lParam,
                                std::shared_ptr<void> keepL = {});
  virtual void ClearNotifyWindow();

  void SetNotifyWindow(plt::Window* window);
  plt::Window* GetNotifyWindow() const { return m_pNotifyWnd.load(); }
  bool HasNotifyWindow() const;
  bool IsValidNotifyWindow() const;

  // One-way notification: posted from a worker; sent (or posted) from the
  // user-interface thread.
  // A typed message (platform/typedmsg.h) posted to the notify window; false
  // when there is none (the message and what it holds go at once).
  bool PostToNotifyWindow(plt::Message msg);
  void NotifyParentWindow(uint32_t message, uintptr_t wParam, intptr_t lParam, bool post = false,
                          std::shared_ptr<void> keepL = {});
  // Acknowledged notification; see the class comment.
  void NotifyParentWindowWait(uint32_t message, intptr_t lParam, uint32_t flags = 0,
                              std::shared_ptr<void> keepL = {});
  // Interlocked notification: the window signals ready (wParam) and waits for
  // go (lParam) while the worker changes what the window reads; the worker
  // sets the returned go event when done. Null when nothing was posted.
  plt::EventPtr NotifyParentWindowWait2(uint32_t message, bool& stopped, CQVThread* thread);
  plt::EventPtr NotifyParentWindowWait2(uint32_t message, bool& stopped);
  plt::EventPtr NotifyParentWindowWait2(uint32_t message);
  void ReleaseEventWait2(plt::EventPtr& first, plt::EventPtr& second);
  // The handler's form: the events as they arrived in wParam and lParam.
  void ReleaseEventWait2(uintptr_t wParam, intptr_t lParam);

  CQVThreadSet& GetThreads() { return m_threads; }
  size_t GetWaitEventCount() const;

  // Handler side of a message with an event in wParam.
  static bool HandlerBegin(uintptr_t wParam);  // false: withdrawn, do nothing
  static void HandlerEnd(uintptr_t wParam);
  // Handler side of an interlocked notification: ready, then wait for go.
  static void HandlerSignalAndWait(uintptr_t wParam, intptr_t lParam);
  // The same for the whole message: the wait for go also ends when the
  // posting worker is told to stop or has ended, or when the holder loses
  // its window, so a worker that dies never leaves the window waiting.
  static void HandlerSignalAndWait(const plt::Message& msg);

  // The no-window event: set whenever there is no notify window (the frame's
  // closing event).
  plt::Event& GetInvalidWindowHandle() const { return *m_hNoWindow; }
  // The same, shared: waiters hold it so a holder destroyed meanwhile never
  // frees it under them.
  plt::EventPtr GetInvalidWindowEvent() const { return m_hNoWindow; }

 protected:
  // The hub posts workers' questions with the frame's events and window lock.
  friend class CQVMsg;
  virtual void OnSetParentWindow() {}
  plt::EventPtr AcquireEvent();
  void ReleaseEvent(const plt::EventPtr& event);

 private:
  struct tagNotify {
    uint32_t m_nMessage;
    uintptr_t m_wParam;
    intptr_t m_lParam;
  };
  struct tagThreadExitNotifyParam;
  struct tagInterlockArgs;
  struct tagMonitor {
    plt::Thread* m_pMonitor;
    std::deque<tagNotify> m_queue;
    std::shared_ptr<tagThreadExitNotifyParam> m_pParam;
  };
  static uint32_t NotifyParentWindowOnThreadExitProc(void* param);
  void WaitForThreadExitForNotify(tagThreadExitNotifyParam& param);
  void Deliver(const tagNotify& n);

  std::atomic<plt::Window*> m_pNotifyWnd{nullptr};
  // The window's id, taken when it is set: a worker asks whether the window
  // still exists by its id alone, as the window may be gone.
  std::atomic<plt::WindowId> m_nNotifyHwnd{0};
  CQVThreadSet m_threads;
  plt::EventPtr m_hNoWindow;
  std::map<plt::Thread*, tagMonitor> m_mapMonitors;
  mutable std::recursive_mutex m_lockMonitors;
  std::set<plt::EventPtr> m_setWaitEvents;
  mutable std::recursive_mutex m_lockWindow;
  mutable std::mutex m_lockEvents;
};
