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
  intptr_t OnMessage(const plt::Message& msg) override {
    messages.push_back(msg.message);
    wParams.push_back(msg.wParam);
    if (msg.message == kOneWay) return 0;
    if (msg.message == kInterlock) {
      IQVNotifyHolder::HandlerSignalAndWait(msg);
      seenAfterGo = shared;
      ReleaseEventWait2(msg);
      return 0;
    }
    if (!IQVNotifyHolder::HandlerBegin(msg)) {
      ++withdrawn;
      return 0;
    }
    ++handled;
    IQVNotifyHolder::HandlerEnd(msg);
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

// ---- typed notifications

namespace {
struct CFoundMsg {
  static constexpr uint32_t kId = plt::WM_APP_WAIT_FIRST + 30;
  std::shared_ptr<std::string> path;
  plt::Ack ack;
};
struct CRowsMsg {
  static constexpr uint32_t kId = plt::WM_APP_WAIT_FIRST + 31;
  int side = 0;
  std::string name;
};

// Answers CFoundMsg by writing into its record; keeps every CRowsMsg.
class TypedView : public IQVNotifyHolder, public plt::Window {
 public:
  TypedView() { SetNotifyWindow(this); }
  ~TypedView() override { ClearNotifyWindow(); }
  intptr_t OnMessage(const plt::Message& msg) override {
    if (const auto* f = plt::ArgsOf<CFoundMsg>(msg)) {
      if (f->ack.IsWithdrawn()) return 0;
      *f->path = "/found";
      f->ack.Done();
    } else if (const auto* r = plt::ArgsOf<CRowsMsg>(msg)) {
      rows.push_back(*r);
    } else {
      others.push_back(msg.message);
    }
    return 0;
  }
  std::vector<CRowsMsg> rows;
  std::vector<uint32_t> others;
};
}  // namespace

TEST(NotifyHolder, ATypedNotificationCarriesItsArgumentsAndItsAcknowledgement) {
  TypedView view;
  auto path = std::make_shared<std::string>();
  Worker w([&] {
    view.NotifyParentWindowWait(CFoundMsg{path, {}});
    // Only the window's answer ends the wait, so the record is written.
    return *path == "/found" ? 0u : 1u;
  });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  EXPECT_EQ(w.GetExitCode(), 0u);
  EXPECT_EQ(view.GetWaitEventCount(), 0u);

  // One-way, now and at the worker's end, with arguments that are no number.
  view.NotifyParentWindow(CRowsMsg{1, "sent"});
  Worker e([&] {
    view.NotifyParentWindowOnThreadExit(CRowsMsg{0, "at the end"});
    view.NotifyParentWindow(CRowsMsg{1, "posted"});
    return 0u;
  });
  ASSERT_TRUE(e.Start());
  e.GetHandle()->Wait();
  while (view.rows.size() < 3) {
    plt::MsgWaitAny({}, 5000, CRowsMsg::kId, CRowsMsg::kId);
    plt::ProcessMessageQueue();
  }
  ASSERT_EQ(view.rows.size(), 3u);
  EXPECT_EQ(view.rows[0].name, "sent");
  EXPECT_EQ(view.rows[1].name, "posted");
  EXPECT_EQ(view.rows[2].name, "at the end");
  EXPECT_EQ(view.rows[2].side, 0);
  plt::ReapThreads();
}

// A message of a waited number whose arguments are of another type is not
// waited for, and a waited message never travels in wParam or lParam: a
// handler can misread neither.
TEST(NotifyHolder, AWaitedNumberWithOtherArgumentsIsNotReadAsAnAcknowledgement) {
  auto [ack, ev] = plt::Ack::Make();
  plt::Message typed = plt::MakeMessage(0, kNotify, plt::WaitArgs{5, ack});
  EXPECT_TRUE(IQVNotifyHolder::HandlerBegin(typed));
  IQVNotifyHolder::HandlerEnd(typed);
  EXPECT_TRUE(ev->IsSet());
  EXPECT_FALSE(IQVNotifyHolder::HandlerBegin(typed));  // withdrawn once answered

  plt::Message other = plt::MakeMessage(0, CRowsMsg{1, "rows"});
  other.message = kNotify;
  plt::Event stray(true, false);
  other.wParam = reinterpret_cast<uintptr_t>(&stray);  // what a numbered ack used to be
  EXPECT_TRUE(IQVNotifyHolder::HandlerBegin(other));
  IQVNotifyHolder::HandlerEnd(other);
  EXPECT_FALSE(stray.IsSet());
  EXPECT_FALSE(IQVNotifyHolder::IsInterlocked(other));
  EXPECT_FALSE(IQVNotifyHolder::HandlerSignalAndWait(other));
}

// A waited message dropped unhandled (its window destroyed with the message
// still queued) releases the worker: its acknowledgement goes with it.
TEST(NotifyHolder, AWaitedMessageDroppedWithItsWindowReleasesTheWorker) {
  auto target = std::make_unique<TypedView>();
  const plt::WindowId hwnd = target->GetSafeHwnd();
  std::atomic<bool> posted{false};
  Worker w([&] {
    posted = true;
    CQVThread::GetWorkerThread()->NotifyWindowWait(hwnd, CFoundMsg{std::make_shared<std::string>(), {}});
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  WaitForPosted(CFoundMsg::kId);
  target.reset();  // the queued message is dropped unhandled
  EXPECT_EQ(w.GetHandle()->Wait(5000), 0u);
}
