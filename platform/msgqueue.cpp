#include "platform/msgqueue.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace plt {
namespace {

// One thread's queue. Its messages are guarded by the shared wait lock so that
// MsgWaitAny can test them together with waitable objects.
struct Queue {
  std::deque<Message> msgs;
  std::function<void()> wake;  // guarded by g_regLock
};

struct WindowEntry {
  Window* wnd;
  std::shared_ptr<Queue> queue;
  std::thread::id owner;
};

std::mutex g_regLock;
std::map<WindowId, WindowEntry> g_windows;
std::map<std::thread::id, std::shared_ptr<Queue>> g_queues;
std::atomic<WindowId> g_nextId{1};

bool InRange(const Message& m, uint32_t first, uint32_t last) {
  return (first == 0 && last == 0) || (m.message >= first && m.message <= last) || m.reply;
}

std::shared_ptr<Queue> QueueOf(std::thread::id id) {
  std::lock_guard g(g_regLock);
  auto& q = g_queues[id];
  if (!q) q = std::make_shared<Queue>();
  return q;
}

thread_local std::shared_ptr<Queue> t_queue;
Queue& MyQueue() {
  if (!t_queue) t_queue = QueueOf(std::this_thread::get_id());
  return *t_queue;
}

struct QueueReady : WaitExtra {
  Queue& q;
  uint32_t first, last;
  QueueReady(Queue& q, uint32_t f, uint32_t l) : q(q), first(f), last(l) {}
  bool ReadyLocked() const override {
    for (const auto& m : q.msgs)
      if (InRange(m, first, last)) return true;
    return false;
  }
};

}  // namespace

struct SendReply {
  Event done{true, false};
  intptr_t result = 0;
};

namespace {
void Complete(const Message& m, intptr_t result) {
  if (!m.reply) return;
  m.reply->result = result;
  m.reply->done.Set();
}
}  // namespace

Window::Window() : m_id(g_nextId++) {
  auto q = QueueOf(std::this_thread::get_id());
  std::lock_guard g(g_regLock);
  g_windows[m_id] = WindowEntry{this, q, std::this_thread::get_id()};
}

Window::~Window() {
  std::shared_ptr<Queue> q;
  {
    std::lock_guard g(g_regLock);
    auto it = g_windows.find(m_id);
    if (it != g_windows.end()) {
      q = it->second.queue;
      g_windows.erase(it);
    }
  }
  if (!q) return;
  // Drop what is still queued for this window; senders waiting on it are released.
  std::deque<Message> dropped;
  {
    WaitLock wl;
    for (auto it = q->msgs.begin(); it != q->msgs.end();) {
      if (it->hwnd == m_id) {
        dropped.push_back(std::move(*it));
        it = q->msgs.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& m : dropped) Complete(m, 0);
}

bool IsWindow(WindowId hwnd) {
  if (!hwnd) return false;
  std::lock_guard g(g_regLock);
  return g_windows.count(hwnd) != 0;
}

namespace {
// Queues under the registry lock, so a window destroyed meanwhile either
// refuses the message or drops it with the rest of its queue.
bool Enqueue(Message m) {
  std::function<void()> wake;
  {
    std::lock_guard g(g_regLock);
    auto it = g_windows.find(m.hwnd);
    if (it == g_windows.end()) return false;
    Queue& q = *it->second.queue;
    wake = q.wake;
    WaitLock wl;
    q.msgs.push_back(std::move(m));
    wl.NotifyAll();
  }
  if (wake) wake();
  return true;
}
}  // namespace

bool PostMessage(WindowId hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam, std::shared_ptr<void> keepW,
                 std::shared_ptr<void> keepL) {
  return Enqueue(Message{hwnd, message, wParam, lParam, std::move(keepW), std::move(keepL), nullptr, nullptr});
}

bool PostMessage(Message msg) {
  msg.reply.reset();
  return Enqueue(std::move(msg));
}

bool PeekMessage(Message& out, uint32_t first, uint32_t last, bool remove) {
  Queue& q = MyQueue();
  // The message the caller still holds goes only after the lock is let go:
  // its acknowledgement, if nobody gave it, is set on the way out, and
  // setting an event takes the same lock.
  Message previous = std::move(out);
  out = Message{};
  WaitLock wl;
  for (auto it = q.msgs.begin(); it != q.msgs.end(); ++it) {
    if (!InRange(*it, first, last)) continue;
    if (remove) {
      out = std::move(*it);
      q.msgs.erase(it);
    } else {
      out = *it;
    }
    return true;
  }
  return false;
}

intptr_t DispatchMessage(const Message& msg) {
  Window* wnd = nullptr;
  {
    std::lock_guard g(g_regLock);
    auto it = g_windows.find(msg.hwnd);
    if (it != g_windows.end() && it->second.owner == std::this_thread::get_id()) wnd = it->second.wnd;
  }
  // Windows are destroyed only on their own thread, which is this one.
  intptr_t r = wnd ? wnd->OnMessage(msg) : 0;
  Complete(msg, r);
  return r;
}

size_t ProcessMessageQueue(uint32_t first, uint32_t last) {
  size_t n = 0;
  Message m;
  while (PeekMessage(m, first, last, true)) {
    DispatchMessage(m);
    m = Message{};
    ++n;
  }
  return n;
}

uint32_t MsgWaitAny(const std::vector<Waitable*>& objs, uint32_t timeoutMs, uint32_t first, uint32_t last) {
  return WaitAnyOr(objs, QueueReady(MyQueue(), first, last), timeoutMs);
}

uint32_t MsgWaitForObject(Waitable& obj, uint32_t timeoutMs) {
  uint64_t start = GetTickCount64();
  for (;;) {
    ProcessMessageQueue(WM_APP_WAIT_FIRST, WM_APP_WAIT_LAST);
    uint32_t left = Infinite;
    if (timeoutMs != Infinite) {
      uint64_t spent = GetTickCount64() - start;
      if (spent >= timeoutMs) return obj.Wait(0);
      left = uint32_t(timeoutMs - spent);
    }
    uint32_t r = MsgWaitAny({&obj}, left, WM_APP_WAIT_FIRST, WM_APP_WAIT_LAST);
    if (r != 1) return r;
  }
}

void SetQueueWakeHandler(std::function<void()> wake) {
  Queue& q = MyQueue();
  std::lock_guard g(g_regLock);
  q.wake = std::move(wake);
}

intptr_t SendMessage(WindowId hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return SendMessage(Message{hwnd, message, wParam, lParam, {}, {}, nullptr, nullptr});
}

intptr_t SendMessage(Message msg) {
  std::thread::id owner;
  {
    std::lock_guard g(g_regLock);
    auto it = g_windows.find(msg.hwnd);
    if (it == g_windows.end()) return 0;
    owner = it->second.owner;
  }
  msg.reply.reset();
  if (owner == std::this_thread::get_id()) return DispatchMessage(msg);
  auto reply = std::make_shared<SendReply>();
  msg.reply = reply;
  if (!Enqueue(std::move(msg))) return 0;
  reply->done.Wait();
  return reply->result;
}

}  // namespace plt
