// Posted messages. Each thread that creates a Window owns a queue of numbered
// messages; any thread may post to a live window, and the owning thread
// removes and dispatches them. Under the UI toolkit the queue is pumped from
// the event loop (install a wake handler that schedules ProcessMessageQueue);
// headless, a plain loop pumps it.
//
// A message may carry shared payloads (`keep`) that stay alive until it has
// been dispatched or dropped, so a poster that stops waiting never leaves the
// handler with freed data.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/waitable.h"

namespace plt {

constexpr uint32_t WM_APP = 0x8000;
// Posted messages that a UI thread still dispatches while it waits for a worker
// or a lock.
constexpr uint32_t WM_APP_WAIT_FIRST = WM_APP + 1000;  // 0x83E8
constexpr uint32_t WM_APP_WAIT_LAST = 0xBFFF;

using WindowId = uint64_t;  // 0: none

struct SendReply;

// The typed arguments of a message (see platform/typedmsg.h).
struct MessageArgs {
  virtual ~MessageArgs() = default;
};

struct Message {
  WindowId hwnd = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  std::shared_ptr<void> keepW;  // keeps what wParam points to alive
  std::shared_ptr<void> keepL;  // keeps what lParam points to alive
  std::shared_ptr<SendReply> reply;  // set for a message sent from another thread
  std::shared_ptr<const MessageArgs> args;  // the typed arguments, when it has them
};

// A target of posted messages. It belongs to the thread that constructs it,
// which must also destroy it; messages still queued for it are then dropped.
class Window {
 public:
  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  WindowId GetSafeHwnd() const { return m_id; }
  // Handles one message on the owning thread. A window that takes typed
  // messages overrides OnMessage, which by default hands the numbers on to
  // WindowProc.
  virtual intptr_t OnMessage(const Message& msg) { return WindowProc(msg.message, msg.wParam, msg.lParam); }
  virtual intptr_t WindowProc(uint32_t, uintptr_t, intptr_t) { return 0; }

 private:
  WindowId m_id;
};

// Whether the id names a window that still exists.
bool IsWindow(WindowId hwnd);
// Queues a message for the window's thread; false when the window is gone.
bool PostMessage(WindowId hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam,
                 std::shared_ptr<void> keepW = {}, std::shared_ptr<void> keepL = {});
// Queues a whole message (typed arguments included) for msg.hwnd's thread.
bool PostMessage(Message msg);
// Handles the message at once on the window's own thread; from another
// thread it is queued and the caller waits until it has been dispatched (or
// dropped). 0 when the window is gone. Messages sent from another thread are
// taken by every peek and wait whatever range they ask for, so a UI thread
// that waits for the sender still serves them.
intptr_t SendMessage(WindowId hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t SendMessage(Message msg);

// The calling thread's queue. PeekMessage looks for the oldest message in
// [first, last] (0, 0: any) and removes it when asked.
bool PeekMessage(Message& out, uint32_t first, uint32_t last, bool remove);
// Calls the target's OnMessage; a message for a window that is gone is dropped.
intptr_t DispatchMessage(const Message& msg);
// Removes and dispatches, oldest first, every message of the calling thread's
// queue in [first, last] until none is left; returns how many ran.
size_t ProcessMessageQueue(uint32_t first = 0, uint32_t last = 0);
// Waits for one of the objects, or for a message in [first, last] in the
// calling thread's queue (result objs.size()), or the time-out.
uint32_t MsgWaitAny(const std::vector<Waitable*>& objs, uint32_t timeoutMs, uint32_t first, uint32_t last);
// Waits for the object while dispatching only posted messages of the
// application's wait range, the way a UI thread waits for a worker.
uint32_t MsgWaitForObject(Waitable& obj, uint32_t timeoutMs = Infinite);
// Called on the posting thread after each message queued for the calling
// thread's queue (the UI layer wakes its event loop with it). Empty to remove.
void SetQueueWakeHandler(std::function<void()> wake);

}  // namespace plt
