/*
 * Checks that messages posted to a window run on the thread that owns it, and not before that
 * thread pumps its queue or waits in a way that pumps it. Windows that record what they are handed
 * let the tests compare order and filtering exactly. A wait dispatches one range of posted
 * messages and leaves the rest queued, while a message sent from another thread is answered
 * whatever its number. Payloads attached to a post live until it is dispatched or its window is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/msgqueue.h"
#include "platform/thread.h"

using namespace plt;

namespace {
// Answers lParam + 1, so that a sender can tell a real reply from a result left at its first
// value.
struct Recorder : Window {
  std::vector<uint32_t> got;
  intptr_t WindowProc(uint32_t message, uintptr_t, intptr_t lParam) override {
    got.push_back(message);
    return lParam + 1;
  }
};
}  // namespace

TEST(MsgQueue, PostedMessagesAreDispatchedInOrderOnTheOwningThread) {
  Recorder w;
  EXPECT_TRUE(IsWindow(w.GetSafeHwnd()));
  std::thread t([&] {
    PostMessage(w.GetSafeHwnd(), WM_APP + 1, 0, 0);
    PostMessage(w.GetSafeHwnd(), WM_APP + 2, 0, 0);
  });
  t.join();
  EXPECT_TRUE(w.got.empty());  // nothing runs until the owner pumps
  EXPECT_EQ(ProcessMessageQueue(), 2u);
  EXPECT_EQ(w.got, (std::vector<uint32_t>{WM_APP + 1, WM_APP + 2}));
}

TEST(MsgQueue, SelectiveDrainLeavesMessagesOutsideTheRange) {
  Recorder w;
  PostMessage(w.GetSafeHwnd(), WM_APP + 5, 0, 0);             // below the wait range
  PostMessage(w.GetSafeHwnd(), WM_APP_WAIT_FIRST, 0, 0);
  PostMessage(w.GetSafeHwnd(), WM_APP_WAIT_LAST + 1, 0, 0);   // above it
  PostMessage(w.GetSafeHwnd(), WM_APP_WAIT_LAST, 0, 0);
  // Both ends of the range are included: the posts at exactly the first and the last number run,
  // their neighbours stay.
  EXPECT_EQ(ProcessMessageQueue(WM_APP_WAIT_FIRST, WM_APP_WAIT_LAST), 2u);
  EXPECT_EQ(w.got, (std::vector<uint32_t>{WM_APP_WAIT_FIRST, WM_APP_WAIT_LAST}));
  EXPECT_EQ(ProcessMessageQueue(), 2u);
  EXPECT_EQ(w.got.size(), 4u);
}

namespace {
// Ends its wait only once the UI thread has served its notification.
struct Notifier {
  WindowId target;
  Event served;
};
// Blocks after its posts until the window has handled the third one. The thread waiting for this
// one to end must therefore dispatch that message during its wait, or neither would go on.
uint32_t NotifyAndWait(void* p) {
  auto* n = static_cast<Notifier*>(p);
  PostMessage(n->target, 0x0100, 0, 0);                   // input-like: must wait
  PostMessage(n->target, WM_APP + 1, 0, 0);               // below the range: must wait
  PostMessage(n->target, WM_APP_WAIT_FIRST + 100, 0, 0);  // served during the wait
  n->served.Wait();
  return 0;
}
struct Relay : Recorder {
  Event* served = nullptr;
  intptr_t WindowProc(uint32_t m, uintptr_t wp, intptr_t lp) override {
    Recorder::WindowProc(m, wp, lp);
    if (m == WM_APP_WAIT_FIRST + 100) served->Set();
    return 0;
  }
};
}  // namespace

TEST(MsgQueue, WaitingForAThreadDispatchesOnlyTheApplicationWaitRange) {
  Relay r;
  Notifier n;
  n.target = r.GetSafeHwnd();
  r.served = &n.served;
  Thread t(NotifyAndWait, &n);
  ASSERT_TRUE(t.Create(false));
  EXPECT_EQ(MsgWaitForObject(*t.GetHandle()), 0u);
  EXPECT_EQ(r.got, (std::vector<uint32_t>{WM_APP_WAIT_FIRST + 100}));
  EXPECT_EQ(ProcessMessageQueue(), 2u);  // the others were left queued
}

TEST(MsgQueue, MsgWaitAnyEndsOnAMessageInRangeOnly) {
  Recorder w;
  Event never;
  PostMessage(w.GetSafeHwnd(), WM_APP + 1, 0, 0);
  // The message already queued lies outside the range, so it does not end the wait, which runs
  // into its timeout.
  EXPECT_EQ(MsgWaitAny({&never}, 10, WM_APP_WAIT_FIRST, WM_APP_WAIT_LAST), WaitTimeout);
  std::thread t([&] { PostMessage(w.GetSafeHwnd(), WM_APP_WAIT_FIRST, 0, 0); });
  // The one event has index 0, so 1, the index after it, means that a message ended the wait.
  EXPECT_EQ(MsgWaitAny({&never}, Infinite, WM_APP_WAIT_FIRST, WM_APP_WAIT_LAST), 1u);
  t.join();
  ProcessMessageQueue();
}

TEST(MsgQueue, ADestroyedWindowRefusesPostsAndReleasesQueuedPayloads) {
  auto payload = std::make_shared<int>(5);
  std::weak_ptr<int> watch = payload;
  WindowId id;
  {
    Recorder w;
    id = w.GetSafeHwnd();
    // Moved in, the queue's reference is the last one; the weak pointer expires as soon as the
    // window's messages are dropped.
    EXPECT_TRUE(PostMessage(id, WM_APP_WAIT_FIRST, 0, 0, {}, std::move(payload)));
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(IsWindow(id));
  EXPECT_FALSE(PostMessage(id, WM_APP_WAIT_FIRST, 0, 0));
  EXPECT_EQ(ProcessMessageQueue(), 0u);
}

TEST(MsgQueue, PayloadOutlivesThePosterUntilDispatched) {
  struct Reader : Window {
    int seen = 0;
    intptr_t WindowProc(uint32_t, uintptr_t, intptr_t lParam) override {
      seen = *reinterpret_cast<int*>(lParam);
      return 0;
    }
  } w;
  std::thread t([&] {
    auto data = std::make_shared<int>(42);
    // lParam carries a bare pointer; the copy of the shared pointer passed along keeps the int
    // alive until the message is handled.
    PostMessage(w.GetSafeHwnd(), WM_APP_WAIT_FIRST, 0, reinterpret_cast<intptr_t>(data.get()), {}, data);
  });  // the poster's own reference is gone here
  t.join();
  ProcessMessageQueue();
  EXPECT_EQ(w.seen, 42);
}

TEST(MsgQueue, SendFromAnotherThreadIsServedEvenByARangeLimitedWait) {
  Recorder w;
  intptr_t result = 0;
  std::pair<WindowId, intptr_t*> args{w.GetSafeHwnd(), &result};
  Thread t2(
      [](void* p) -> uint32_t {
        auto* a = static_cast<std::pair<WindowId, intptr_t*>*>(p);
        *a->second = SendMessage(a->first, 0x0010, 0, 41);
        return 0;
      },
      &args);
  ASSERT_TRUE(t2.Create(false));
  // The worker blocks in SendMessage until this thread answers, so a wait that held the send back
  // would never end. The reply is 41 + 1 = 42.
  EXPECT_EQ(MsgWaitForObject(*t2.GetHandle()), 0u);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(SendMessage(w.GetSafeHwnd(), 0x0010, 0, 1), 2);  // same thread: direct
}
