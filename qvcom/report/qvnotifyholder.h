// The owner of a notify window (the main frame, a comparison item's view)
// through which worker threads notify that window and wait for its
// acknowledgement, and which waits for its threads when they must end.
//
// Every notification a worker waits for is a typed message
// (platform/typedmsg.h): a numbered one carries plt::WaitArgs (its number in
// lParam and the acknowledgement), a message of its own type carries a
// `plt::Ack ack` member, which the holder fills. The handler tests the
// acknowledgement first: when the worker already stopped waiting it does
// nothing; otherwise it does its work and then acknowledges (HandlerBegin /
// HandlerEnd on the message, or ack.IsWithdrawn() / ack.Done() on the typed
// arguments). A message dropped unhandled (its window closed) releases the
// worker too. Nothing of the protocol travels in wParam or lParam, so a
// message that is not one of these reads as not waited for, never as a
// misread pointer.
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
#include "platform/typedmsg.h"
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
  // The same for a typed message.
  template <class T>
  void NotifyParentWindowOnThreadExit(T args) {
    NotifyOnThreadExitMsg(plt::MakeMessage(0, std::move(args)));
  }
  virtual void NotifyWindowWait(plt::WindowId window, uint32_t message, intptr_t lParam);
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
  void NotifyParentWindow(uint32_t message, uintptr_t wParam, intptr_t lParam, bool post = false);
  // The same for a typed message: posted from a worker, or when asked.
  template <class T>
  void NotifyParentWindow(T args, bool post = false) {
    NotifyParentWindowMsg(plt::MakeMessage(0, std::move(args)), post);
  }
  // Acknowledged notification; see the class comment.
  void NotifyParentWindowWait(uint32_t message, intptr_t lParam, uint32_t flags = 0);
  // The same for a typed message T with a `plt::Ack ack` member.
  template <class T>
  void NotifyParentWindowWait(T args, uint32_t flags = 0) {
    auto [ack, ev] = plt::Ack::Make();
    args.ack = std::move(ack);
    PostAndWait(plt::MakeMessage(0, std::move(args)), std::move(ev), flags);
  }
  // Interlocked notification: the window signals ready (wParam) and waits for
  // go (lParam) while the worker changes what the window reads; the worker
  // sets the returned go event when done. Null when nothing was posted.
  plt::EventPtr NotifyParentWindowWait2(uint32_t message, bool& stopped, CQVThread* thread);
  plt::EventPtr NotifyParentWindowWait2(uint32_t message, bool& stopped);
  plt::EventPtr NotifyParentWindowWait2(uint32_t message);
  void ReleaseEventWait2(plt::EventPtr& first, plt::EventPtr& second);
  // The handler's form: the events of the message as it arrived.
  void ReleaseEventWait2(const plt::Message& msg);

  CQVThreadSet& GetThreads() { return m_threads; }
  size_t GetWaitEventCount() const;

  // Handler side of a numbered notification (plt::WaitArgs). A message that
  // nobody waits for (sent from the user-interface thread, or not one of
  // these) begins and ends at once.
  static bool HandlerBegin(const plt::Message& msg);  // false: withdrawn, do nothing
  static void HandlerEnd(const plt::Message& msg);
  // Whether the message is an interlocked notification (NotifyParentWindowWait2).
  static bool IsInterlocked(const plt::Message& msg);
  // Handler side of an interlocked notification: ready, then wait for go.
  // The wait also ends when the posting worker is told to stop or has
  // ended, or when the holder loses its window, so a worker that dies never
  // leaves the window waiting. False when the message is not interlocked.
  static bool HandlerSignalAndWait(const plt::Message& msg);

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
  // Posts the message (its window the notify window's) and waits for its
  // acknowledgement `ev`, the window's loss or the worker's stop; sent at
  // once when the caller is no worker.
  void PostAndWait(plt::Message msg, plt::EventPtr ev, uint32_t flags);
  void NotifyParentWindowMsg(plt::Message msg, bool post);
  void NotifyOnThreadExitMsg(plt::Message msg);

 private:
  // A notification held until its worker ends.
  using tagNotify = plt::Message;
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
