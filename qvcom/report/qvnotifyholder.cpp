/*
 * Carries notifications from worker threads to one window and, where asked, makes the worker wait
 * for the window's handler. Workers post messages, while the user-interface thread handles its own
 * directly. A waiting worker is woken by the handler's event, by the loss of the window or, in
 * most forms, by its stop signal. Notifications due at a thread's end are queued per thread and
 * delivered by a monitor thread that waits for that end. Separate locks guard the window, the wait
 * events and the monitors; m_lockWindow may be held while m_lockEvents is taken.
 */
#include "qvcom/report/qvnotifyholder.h"

#include <vector>

#include "qvcom/report/qvmsg.h"

// Shared by the monitor thread, its map entry and, briefly, the holder's destructor, so it lives
// as long as the last of them needs it.
struct IQVNotifyHolder::tagThreadExitNotifyParam {
  plt::EventPtr m_hWatched;
  // Serves only as the key into m_mapMonitors and is not dereferenced, because the thread object
  // may be gone once the thread has ended.
  plt::Thread* m_pWatched = nullptr;
  plt::EventPtr m_hSync;
  // Null once the holder is gone; held while the monitor uses the holder.
  IQVNotifyHolder* m_pHolder = nullptr;
  std::mutex m_lockHolder;
};

IQVNotifyHolder::IQVNotifyHolder() : m_hNoWindow(std::make_shared<plt::Event>(true, true)) {}

IQVNotifyHolder::~IQVNotifyHolder() {
  // Monitors of watched threads outlive us: detach each from this holder,
  // waiting for one that is delivering right now.
  std::vector<std::shared_ptr<tagThreadExitNotifyParam>> params;
  {
    // The parameters are copied out so that m_lockMonitors is free before any m_lockHolder is
    // taken. A delivering monitor holds m_lockHolder and then takes m_lockMonitors; nesting them
    // the other way round here could deadlock.
    std::lock_guard g(m_lockMonitors);
    for (auto& [watched, entry] : m_mapMonitors) params.push_back(entry.m_pParam);
  }
  for (auto& p : params) {
    std::lock_guard g(p->m_lockHolder);
    p->m_pHolder = nullptr;
  }
  ClearNotifyWindow();
  std::lock_guard g(m_lockEvents);
  m_setWaitEvents.clear();
}

// The no-window event mirrors the window: reset while there is one, set while there is none, so
// that waits in progress end when the window goes. OnSetParentWindow runs with m_lockWindow held.
void IQVNotifyHolder::SetNotifyWindow(plt::Window* window) {
  std::lock_guard g(m_lockWindow);
  m_pNotifyWnd = window;
  m_nNotifyHwnd = window ? window->GetSafeHwnd() : 0;
  if (window)
    m_hNoWindow->Reset();
  else
    m_hNoWindow->Set();
  OnSetParentWindow();
}

void IQVNotifyHolder::ClearNotifyWindow() {
  std::lock_guard g(m_lockWindow);
  m_pNotifyWnd = nullptr;
  m_nNotifyHwnd = 0;
  m_hNoWindow->Set();
}

bool IQVNotifyHolder::HasNotifyWindow() const {
  std::lock_guard g(m_lockWindow);
  return m_pNotifyWnd != nullptr;
}

// Takes no lock itself, so it can be called with or without m_lockWindow. The handle is read once,
// so both tests look at the same window.
bool IQVNotifyHolder::IsValidNotifyWindow() const {
  const plt::WindowId hwnd = m_nNotifyHwnd;
  return hwnd != 0 && plt::IsWindow(hwnd);
}

size_t IQVNotifyHolder::GetWaitEventCount() const {
  std::lock_guard g(m_lockEvents);
  return m_setWaitEvents.size();
}

plt::EventPtr IQVNotifyHolder::AcquireEvent() {
  auto ev = std::make_shared<plt::Event>(true, false);
  std::lock_guard g(m_lockEvents);
  m_setWaitEvents.insert(ev);
  return ev;
}

void IQVNotifyHolder::ReleaseEvent(const plt::EventPtr& event) {
  std::lock_guard g(m_lockEvents);
  m_setWaitEvents.erase(event);
}

// False means the worker stopped waiting and the handler must skip its work. Messages without
// WaitArgs always pass. HandlerEnd then acknowledges, which releases the worker.
bool IQVNotifyHolder::HandlerBegin(const plt::Message& msg) {
  const auto* a = plt::ArgsAs<plt::WaitArgs>(msg);
  return !(a && a->ack.IsWithdrawn());
}

void IQVNotifyHolder::HandlerEnd(const plt::Message& msg) {
  if (const auto* a = plt::ArgsAs<plt::WaitArgs>(msg)) a->ack.Done();
}

// What an interlocked message carries: the window's ready event, the
// worker's go event, and the handles that end the window's wait when the
// worker cannot set go any more.
struct IQVNotifyHolder::tagInterlockArgs {
  plt::EventPtr m_hReady;
  plt::EventPtr m_hGo;
  plt::EventPtr m_hStop;      // the worker's stop signal (null when it ignores stops)
  plt::EventPtr m_hEnd;       // signalled when the worker's procedure has returned
  plt::EventPtr m_hNoWindow;  // set when the holder loses its window
};

bool IQVNotifyHolder::IsInterlocked(const plt::Message& msg) {
  return plt::ArgsAs<tagInterlockArgs>(msg) != nullptr;
}

// The window's half of the interlock. Ready is set before the wait for go, otherwise each side
// would wait for the other. True says only that the message was interlocked, not which event ended
// the wait.
bool IQVNotifyHolder::HandlerSignalAndWait(const plt::Message& msg) {
  const auto* a = plt::ArgsAs<tagInterlockArgs>(msg);
  if (!a) return false;
  if (a->m_hReady) a->m_hReady->Set();
  if (!a->m_hGo) return true;
  std::vector<plt::Waitable*> objs{a->m_hGo.get()};
  for (const plt::EventPtr& ev : {a->m_hStop, a->m_hEnd, a->m_hNoWindow})
    if (ev) objs.push_back(ev.get());
  plt::WaitAny(objs);
  return true;
}

bool IQVNotifyHolder::PostToNotifyWindow(plt::Message msg) {
  std::lock_guard g(m_lockWindow);
  if (!IsValidNotifyWindow()) return false;
  msg.hwnd = m_nNotifyHwnd.load();
  return plt::PostMessage(std::move(msg));
}

void IQVNotifyHolder::NotifyParentWindow(uint32_t message, uintptr_t wParam, intptr_t lParam, bool post) {
  plt::Message m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  NotifyParentWindowMsg(std::move(m), post);
}

// On a worker thread the post argument has no effect: the message is always posted, so the worker
// does not block on the window.
void IQVNotifyHolder::NotifyParentWindowMsg(plt::Message msg, bool post) {
  std::unique_lock g(m_lockWindow);
  if (!IsValidNotifyWindow()) return;
  msg.hwnd = m_nNotifyHwnd.load();
  if (CQVThread::GetWorkerThread()) {
    plt::PostMessage(std::move(msg));
    return;
  }
  // SendMessage runs the handler inside the call, so the lock is dropped first; the handler may
  // use this holder.
  g.unlock();
  if (post)
    plt::PostMessage(std::move(msg));
  else
    plt::SendMessage(std::move(msg));
}

void IQVNotifyHolder::NotifyParentWindowWait(uint32_t message, intptr_t lParam, uint32_t flags) {
  auto [ack, ev] = plt::Ack::Make();
  plt::Message m = plt::MakeMessage(0, message, plt::WaitArgs{lParam, std::move(ack)});
  m.lParam = lParam;
  PostAndWait(std::move(m), std::move(ev), flags);
}

void IQVNotifyHolder::PostAndWait(plt::Message msg, plt::EventPtr ev, uint32_t flags) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  {
    // The lock spans the check and the post, so the window cannot be exchanged between them.
    std::unique_lock g(m_lockWindow);
    if (!IsValidNotifyWindow()) return;
    msg.hwnd = m_nNotifyHwnd.load();
    if (!worker) {
      // The user-interface thread: handled now, nothing to wait for.
      g.unlock();
      plt::SendMessage(std::move(msg));
      return;
    }
    {
      std::lock_guard e(m_lockEvents);
      m_setWaitEvents.insert(ev);
    }
    if (!plt::PostMessage(std::move(msg))) {
      ReleaseEvent(ev);
      return;
    }
  }
  // Waiting happens outside m_lockWindow, because ClearNotifyWindow needs that lock to set the
  // event that ends the wait. The result is an index into objs: 0 answered, 1 window lost, 2 stop
  // requested, the last only without IgnoreStop.
  plt::EventPtr noWindow = m_hNoWindow;
  std::vector<plt::Waitable*> objs{ev.get(), noWindow.get()};
  if (!(flags & IgnoreStop)) objs.push_back(worker->GetSignalStopHandle());
  uint32_t r = plt::WaitAny(objs);
  // Withdraw the message from a handler that has not run yet.
  ev->Set();
  if (r == 0)
    ReleaseEvent(ev);
  else if (r == plt::WaitFailed)
    CQVMsg::Get().GetLastError("Notify parent window wait failed", "NotifyParentWindowWait", 0, nullptr);
}

void IQVNotifyHolder::NotifyWindowWait(plt::WindowId window, uint32_t message, intptr_t lParam) {
  auto [ack, ev] = plt::Ack::Make();
  plt::Message m = plt::MakeMessage(window, message, plt::WaitArgs{lParam, std::move(ack)});
  m.lParam = lParam;
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (!plt::IsWindow(window)) return;
  if (!worker) {
    plt::SendMessage(std::move(m));
    return;
  }
  {
    std::lock_guard e(m_lockEvents);
    m_setWaitEvents.insert(ev);
  }
  if (!plt::PostMessage(std::move(m))) return;
  // The order differs from PostAndWait: here 0 is the stop signal and 1 the answer.
  uint32_t r = plt::WaitAny({worker->GetSignalStopHandle(), ev.get()});
  ev->Set();
  if (r == plt::WaitFailed)
    CQVMsg::Get().GetLastError("Notify window wait failed", "NotifyWindowWait", 0, nullptr);
  else if (r == 1)
    ReleaseEvent(ev);
}

// The worker's half of the interlock: it posts ready and go, then waits until the handler reports
// ready. The handler stays blocked until the caller sets the returned go event. Null means there
// is no go to set: no valid window, not a worker thread, a failed wait or a stop, and only the
// stop sets stopped.
plt::EventPtr IQVNotifyHolder::NotifyParentWindowWait2(uint32_t message, bool& stopped, CQVThread* thread) {
  stopped = false;
  plt::EventPtr ready, go;
  {
    std::lock_guard g(m_lockWindow);
    if (!IsValidNotifyWindow() || !CQVThread::GetWorkerThread()) return nullptr;
    ready = AcquireEvent();
    go = AcquireEvent();
    tagInterlockArgs args;
    args.m_hReady = ready;
    args.m_hGo = go;
    if (thread) args.m_hStop = thread->GetSignalStopEvent();
    if (CQVThread* self = CQVThread::GetWorkerThread()) args.m_hEnd = self->GetHandle();
    args.m_hNoWindow = m_hNoWindow;
    plt::PostMessage(plt::MakeMessage(m_nNotifyHwnd.load(), message, std::move(args)));
  }
  plt::EventPtr noWindow = m_hNoWindow;
  std::vector<plt::Waitable*> objs;
  // The stop signal shifts the indexes. With it, 0 is stop, 1 no window and 2 ready; without it, 0
  // is no window, hence the test of withStop together with r == 0.
  bool withStop = thread && thread->IsRunning();
  if (withStop) objs.push_back(thread->GetSignalStopHandle());
  objs.push_back(noWindow.get());
  objs.push_back(ready.get());
  uint32_t r = plt::WaitAny(objs);
  if (r == plt::WaitFailed) {
    CQVMsg::Get().GetLastError("Notify parent window interlocked wait failed", "NotifyParentWindowWait2", 0,
                               nullptr);
    go->Set();
    return nullptr;
  }
  if (withStop && r == 0) {
    stopped = true;
    // The handler may be waiting already or may run later; with go set it passes instead of
    // blocking on a worker that has left.
    go->Set();
    return nullptr;
  }
  return go;
}

plt::EventPtr IQVNotifyHolder::NotifyParentWindowWait2(uint32_t message, bool& stopped) {
  return NotifyParentWindowWait2(message, stopped, CQVThread::GetWorkerThread());
}

plt::EventPtr IQVNotifyHolder::NotifyParentWindowWait2(uint32_t message) {
  bool stopped;
  return NotifyParentWindowWait2(message, stopped);
}

void IQVNotifyHolder::ReleaseEventWait2(plt::EventPtr& first, plt::EventPtr& second) {
  {
    std::lock_guard g(m_lockEvents);
    m_setWaitEvents.erase(first);
    m_setWaitEvents.erase(second);
  }
  first.reset();
  second.reset();
}

// The handler's form of the release. Erasing an event that is already gone does nothing, and the
// message keeps its own references.
void IQVNotifyHolder::ReleaseEventWait2(const plt::Message& msg) {
  const auto* a = plt::ArgsAs<tagInterlockArgs>(msg);
  if (!a) return;
  std::lock_guard g(m_lockEvents);
  m_setWaitEvents.erase(a->m_hReady);
  m_setWaitEvents.erase(a->m_hGo);
}

// ---- notification when a thread ends ---------------------------------------------


void IQVNotifyHolder::Deliver(const tagNotify& n) {
  std::unique_lock g(m_lockWindow);
  if (!IsValidNotifyWindow()) return;
  plt::Message m = n;
  m.hwnd = m_nNotifyHwnd.load();
  // A monitor thread posts instead of sending, so a user-interface thread that is waiting for that
  // monitor need not handle a message first.
  if (plt::IsUIThread()) {
    g.unlock();
    plt::SendMessage(std::move(m));
  } else {
    plt::PostMessage(std::move(m));
  }
}

void IQVNotifyHolder::NotifyParentWindowOnThreadExit(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  plt::Message m;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  NotifyOnThreadExitMsg(std::move(m));
}

void IQVNotifyHolder::NotifyOnThreadExitMsg(plt::Message n) {
  plt::Thread* watched = plt::Thread::Current();
  if (!CQVThread::GetWorkerThread() || !watched) {
    // Nothing to watch: the caller's end is not ours to see, so deliver now.
    if (IsValidNotifyWindow()) Deliver(n);
    return;
  }
  if (!IsValidNotifyWindow()) return;
  std::lock_guard g(m_lockMonitors);
  auto it = m_mapMonitors.find(watched);
  // One monitor serves each watched thread: three calls from one worker make one monitor and a
  // queue of three, delivered in call order.
  if (it != m_mapMonitors.end()) {
    it->second.m_queue.push_back(n);
    return;
  }
  auto param = std::make_shared<tagThreadExitNotifyParam>();
  param->m_hWatched = watched->GetHandle();
  param->m_pWatched = watched;
  param->m_hSync = std::make_shared<plt::Event>(true, false);
  param->m_pHolder = this;
  // The monitor takes its own reference to the parameter, so nothing of the
  // caller's stack is used once it runs.
  struct Owned : plt::Thread {
    std::shared_ptr<tagThreadExitNotifyParam> p;
    Owned(std::shared_ptr<tagThreadExitNotifyParam> p)
        : plt::Thread(&IQVNotifyHolder::NotifyParentWindowOnThreadExitProc, nullptr), p(std::move(p)) {
      m_pParam = this->p.get();
    }
  };
  auto* owned = new Owned(param);
  owned->SetAutoDelete(true);
  if (!owned->Create(true)) {
    delete owned;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create monitor thread", "Create Thread", 0,
                                 "NotifyParentWindowOnThreadExit", 0);
    return;
  }
  m_mapMonitors[watched] = tagMonitor{owned, {n}, param};
  owned->Resume();
  // Waits with m_lockMonitors held. That cannot deadlock, because the monitor sets this event
  // before it takes any lock.
  param->m_hSync->Wait();
}

uint32_t IQVNotifyHolder::NotifyParentWindowOnThreadExitProc(void* param) {
  auto* p = static_cast<tagThreadExitNotifyParam*>(param);
  p->m_hSync->Set();
  if (p->m_hWatched) p->m_hWatched->Wait();
  // Whoever takes this lock first decides: the destructor clears m_pHolder and the monitor ends
  // quietly, or the monitor delivers while the destructor waits.
  std::lock_guard g(p->m_lockHolder);
  if (p->m_pHolder) p->m_pHolder->WaitForThreadExitForNotify(*p);
  return 0;
}

void IQVNotifyHolder::WaitForThreadExitForNotify(tagThreadExitNotifyParam& param) {
  // The entry stays while its notifications are delivered, so the holder's
  // destructor finds this monitor and waits for it; notifications queued
  // meanwhile are delivered too.
  for (;;) {
    std::deque<tagNotify> queue;
    {
      std::lock_guard g(m_lockMonitors);
      auto it = m_mapMonitors.find(param.m_pWatched);
      if (it == m_mapMonitors.end()) return;
      if (it->second.m_queue.empty()) {
        m_mapMonitors.erase(it);
        return;
      }
      // The batch is taken under the lock and delivered without it. With two queued notifications,
      // the first pass delivers both and the second finds the queue empty, erases the entry and
      // returns.
      queue.swap(it->second.m_queue);
    }
    for (const auto& n : queue) Deliver(n);
  }
}

// Waits for the monitors and the holder's threads to end, then deletes them. It signals no stop
// itself, so threads that run until told must have been told before.
void IQVNotifyHolder::StopThreadsWait() {
  std::vector<plt::Thread*> collected;
  plt::Thread* me = plt::Thread::Current();
  {
    std::lock_guard g(m_lockMonitors);
    for (auto& [watched, entry] : m_mapMonitors) {
      // The caller's own monitor waits for this very thread to end, so waiting for it here would
      // never finish.
      if (watched == me) continue;
      // Done under the lock: a monitor erases its entry before it ends, so one still listed has
      // not yet deleted itself, and now leaves that to this method.
      entry.m_pMonitor->SetAutoDelete(false);
      collected.push_back(entry.m_pMonitor);
    }
  }
  m_threads.Acquire();
  for (CQVThread* t : m_threads) {
    t->SetAutoDelete(false);
    collected.push_back(t);
  }
  m_threads.Release();
  if (collected.empty()) return;
  // Keeps the events alive while objs holds bare pointers to them.
  std::vector<plt::EventPtr> handles;
  std::vector<plt::Waitable*> objs;
  for (plt::Thread* t : collected)
    if (auto h = t->GetHandle()) {
      handles.push_back(h);
      objs.push_back(h.get());
    }
  if (!objs.empty()) plt::WaitAll(objs);
  for (plt::Thread* t : collected) delete t;
}
