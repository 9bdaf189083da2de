#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "testsupport/jobworker.h"
#include "platform/msgqueue.h"
#include "qvcom/report/qvnotifyholder.h"

namespace {
using Worker = tlytest::JobWorker;

constexpr uint32_t kNotify = plt::WM_APP_WAIT_FIRST + 10;
constexpr uint32_t kInterlock = plt::WM_APP_WAIT_FIRST + 11;
constexpr uint32_t kOneWay = plt::WM_APP_WAIT_FIRST + 20;  // wParam is plain data

// A view whose window is served by the test's main thread.
class View : public IQVNotifyHolder, public plt::Window {
 public:
  View() { SetNotifyWindow(this); }
  ~View() override { ClearNotifyWindow(); }
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    messages.push_back(message);
    wParams.push_back(wParam);
    if (message == kOneWay) return 0;
    if (message == kInterlock) {
      IQVNotifyHolder::HandlerSignalAndWait(wParam, lParam);
      seenAfterGo = shared;
      ReleaseEventWait2(wParam, lParam);
      return 0;
    }
    if (!IQVNotifyHolder::HandlerBegin(wParam)) {
      ++withdrawn;
      return 0;
    }
    ++handled;
    IQVNotifyHolder::HandlerEnd(wParam);
    return 0;
  }
  std::vector<uint32_t> messages;
  std::vector<uintptr_t> wParams;
  int handled = 0, withdrawn = 0;
  int shared = 0, seenAfterGo = -1;
};

void WaitForPosted(uint32_t message) {
  plt::Message m;
  while (!plt::PeekMessage(m, message, message, false)) plt::MsgWaitAny({}, plt::Infinite, message, message);
}
}  // namespace

TEST(NotifyHolder, OneWayNotifications) {
  View view;
  view.NotifyParentWindow(kOneWay, 7, 0);  // user-interface thread: sent at once
  EXPECT_EQ(view.messages.size(), 1u);
  Worker w([&] {
    view.NotifyParentWindow(kOneWay, 8, 0);  // worker: posted
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.GetHandle()->Wait();
  EXPECT_EQ(view.messages.size(), 1u);
  plt::ProcessMessageQueue();
  EXPECT_EQ(view.wParams, (std::vector<uintptr_t>{7, 8}));

  IQVNotifyHolder lonely;  // no window: nothing happens, nothing blocks
  EXPECT_TRUE(lonely.GetInvalidWindowHandle().IsSet());
  Worker w2([&] {
    lonely.NotifyParentWindow(kOneWay, 0, 0);
    lonely.NotifyParentWindowWait(kNotify, 0);
    return 0u;
  });
  ASSERT_TRUE(w2.Start());
  EXPECT_EQ(w2.GetHandle()->Wait(5000), 0u);
}

TEST(NotifyHolder, AcknowledgedNotificationIsServedWhileTheOwnerWaits) {
  View view;
  Worker w([&] {
    view.NotifyParentWindowWait(kNotify, 0);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  EXPECT_EQ(view.handled, 1);
  EXPECT_EQ(view.GetWaitEventCount(), 0u);
  // From the user-interface thread it is sent, without an event.
  view.NotifyParentWindowWait(kNotify, 0);
  EXPECT_EQ(view.handled, 2);
  EXPECT_EQ(view.wParams.back(), 0u);
}

TEST(NotifyHolder, AWaitEndsWhenTheWindowGoesAndTheLateHandlerDoesNothing) {
  View view;
  Worker w([&] {
    view.NotifyParentWindowWait(kNotify, 0);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  WaitForPosted(kNotify);
  view.ClearNotifyWindow();
  EXPECT_EQ(w.GetHandle()->Wait(5000), 0u);
  plt::ProcessMessageQueue();
  EXPECT_EQ(view.handled, 0);
  EXPECT_EQ(view.withdrawn, 1);
  EXPECT_EQ(view.GetWaitEventCount(), 1u);  // kept until the holder goes
}

TEST(NotifyHolder, StopEndsTheWaitUnlessTheCallerAsksToIgnoreIt) {
  View view;
  Worker stopped([&] {
    view.NotifyParentWindowWait(kNotify, 0);
    return 0u;
  });
  ASSERT_TRUE(stopped.Start());
  WaitForPosted(kNotify);
  stopped.SignalStop();
  EXPECT_EQ(stopped.GetHandle()->Wait(5000), 0u);
  plt::ProcessMessageQueue();
  EXPECT_EQ(view.withdrawn, 1);

  Worker stubborn([&] {
    view.NotifyParentWindowWait(kNotify, 0, IQVNotifyHolder::IgnoreStop);
    return 0u;
  });
  ASSERT_TRUE(stubborn.Start());
  WaitForPosted(kNotify);
  stubborn.SignalStop();
  EXPECT_EQ(stubborn.GetHandle()->Wait(30), plt::WaitTimeout);  // still waiting for the window
  stubborn.MsgWaitForSingleObject();
  EXPECT_EQ(view.handled, 1);
}

TEST(NotifyHolder, InterlockedNotification) {
  View view;
  bool gotGo = false;
  Worker w([&] {
    bool stopped = true;
    plt::EventPtr go = view.NotifyParentWindowWait2(kInterlock, stopped);
    gotGo = go != nullptr && !stopped;
    view.shared = 42;  // the window is parked until go
    if (go) go->Set();
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  EXPECT_TRUE(gotGo);
  EXPECT_EQ(view.seenAfterGo, 42);
  EXPECT_EQ(view.GetWaitEventCount(), 0u);

  // A stop while waiting returns no go event, with stopped set and go already signalled.
  plt::EventPtr go;
  bool stopped = false;
  Worker s([&] {
    go = view.NotifyParentWindowWait2(kInterlock + 1, stopped);
    return 0u;
  });
  ASSERT_TRUE(s.Start());
  WaitForPosted(kInterlock + 1);
  s.SignalStop();
  s.GetHandle()->Wait();
  EXPECT_EQ(go, nullptr);
  EXPECT_TRUE(stopped);
  plt::ProcessMessageQueue();

  // From the user-interface thread nothing is posted.
  EXPECT_EQ(view.NotifyParentWindowWait2(kInterlock), nullptr);
}

TEST(NotifyHolder, NotificationsOnThreadExitArriveInOrderAfterTheWorkerEnds) {
  View view;
  plt::Event registered, release;
  Worker w([&] {
    view.NotifyParentWindowOnThreadExit(kOneWay, 1, 0);
    view.NotifyParentWindowOnThreadExit(kOneWay, 2, 0);
    registered.Set();
    release.Wait();
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  registered.Wait();
  EXPECT_EQ(plt::ProcessMessageQueue(), 0u);  // nothing while the worker runs
  release.Set();
  w.GetHandle()->Wait();
  while (view.wParams.size() < 2) {
    plt::MsgWaitAny({}, 5000, kOneWay, kOneWay);
    plt::ProcessMessageQueue();
  }
  EXPECT_EQ(view.wParams, (std::vector<uintptr_t>{1, 2}));

  view.NotifyParentWindowOnThreadExit(kOneWay, 3, 0);  // user-interface thread: at once
  EXPECT_EQ(view.wParams.back(), 3u);
  plt::ReapThreads();
}

TEST(NotifyHolder, StopThreadsWaitWaitsForRegisteredThreadsAndDeletesThem) {
  View view;
  static std::atomic<int> deleted;
  deleted = 0;
  struct Counted : Worker {
    using Worker::Worker;
    ~Counted() override { ++deleted; }
  };
  plt::Event release;
  auto* a = new Counted([&] {
    release.Wait();
    return 0u;
  });
  auto* b = new Counted([] { return 0u; });
  view.GetThreads().InsertSynchronized(a);
  view.GetThreads().InsertSynchronized(b);
  ASSERT_TRUE(a->Start());
  ASSERT_TRUE(b->Start());
  auto stopped = std::async(std::launch::async, [&] { view.StopThreadsWait(); });
  // a cannot end before it is released, so neither can the wait.
  EXPECT_EQ(stopped.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  release.Set();
  stopped.get();
  EXPECT_EQ(deleted.load(), 2);
}

TEST(NotifyHolder, StopThreadsWaitFromAWatchedWorkerSkipsItsOwnMonitor) {
  View view;
  Worker w([&] {
    view.NotifyParentWindowOnThreadExit(kOneWay, 9, 0);
    view.StopThreadsWait();  // must not wait for the monitor that waits for us
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  EXPECT_EQ(w.GetHandle()->Wait(5000), 0u);
  while (view.wParams.empty()) {
    plt::MsgWaitAny({}, 5000, kOneWay, kOneWay);
    plt::ProcessMessageQueue();
  }
  EXPECT_EQ(view.wParams.back(), 9u);
  plt::ReapThreads();
}

// A holder destroyed right after a watched worker ends must not be touched by
// the monitor that wakes for that end (run many times: the two race).
TEST(NotifyHolder, HolderDestroyedAsTheWatchedWorkerEndsIsNotUsedAfterwards) {
  for (int i = 0; i < 200; ++i) {
    auto* view = new View;
    Worker w([view] {
      view->NotifyParentWindowOnThreadExit(kOneWay, 7, 0);
      return 0u;
    });
    ASSERT_TRUE(w.Start());
    ASSERT_EQ(w.GetHandle()->Wait(5000), 0u);
    delete view;
  }
  plt::ProcessMessageQueue();
  plt::ReapThreads();
}

// A window may go while a holder still names it (a worker ends after the
// main window was destroyed): the holder's notifications find it gone by its
// id and never read the window itself.
TEST(NotifyHolder, NotificationsToADestroyedWindowAreDropped) {
  class Target : public plt::Window {
   public:
    intptr_t WindowProc(uint32_t, uintptr_t, intptr_t) override { return 0; }
  };
  IQVNotifyHolder holder;
  auto target = std::make_unique<Target>();
  holder.SetNotifyWindow(target.get());
  EXPECT_TRUE(holder.IsValidNotifyWindow());
  target.reset();
  EXPECT_FALSE(holder.IsValidNotifyWindow());
  Worker w([&] {
    holder.NotifyParentWindow(kOneWay, 1, 0);
    holder.NotifyParentWindowWait(kNotify, 0);
    holder.NotifyParentWindowOnThreadExit(kOneWay, 2, 0);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  EXPECT_EQ(w.GetHandle()->Wait(5000), 0u);
  plt::Message m;
  EXPECT_FALSE(plt::PeekMessage(m, kNotify, kOneWay, false));
}
