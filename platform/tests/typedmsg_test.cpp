#include "platform/typedmsg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace plt;

namespace {
struct Node {
  std::string name;
};
struct CLoadMsg {
  static constexpr uint32_t kId = WM_APP + 0x52D;
  Node* node = nullptr;
  int side = 0;
};
// Another type under the same number: a poster that got the number wrong.
struct CStrayMsg {
  static constexpr uint32_t kId = WM_APP + 0x52D;
  int value = 0;
};
struct CWaitMsg {
  static constexpr uint32_t kId = WM_APP_WAIT_FIRST + 7;
  Ack ack;
  std::string* out = nullptr;
};

struct Receiver : Window {
  std::vector<std::string> loaded;
  int untyped = 0;
  bool leaveAck = false;  // the handler returns without acknowledging
  intptr_t OnMessage(const Message& m) override {
    if (const auto* a = ArgsOf<CLoadMsg>(m)) {
      loaded.push_back(a->node->name + "/" + std::to_string(a->side));
      return 7;
    }
    if (const auto* a = ArgsOf<CWaitMsg>(m)) {
      *a->out = "seen";
      if (!leaveAck) a->ack.Done();
      return 0;
    }
    return Window::OnMessage(m);
  }
  intptr_t WindowProc(uint32_t, uintptr_t, intptr_t) override {
    ++untyped;
    return -1;
  }
};
}  // namespace

TEST(TypedMsg, ArgumentsArriveAsTheirTypeAcrossThreads) {
  Receiver w;
  Node a{"left"}, b{"right"};
  std::thread t([&] {
    EXPECT_TRUE(Post(w.GetSafeHwnd(), CLoadMsg{&a, 0}));
    EXPECT_TRUE(Post(w.GetSafeHwnd(), CLoadMsg{.node = &b, .side = 1}));
  });
  t.join();
  EXPECT_EQ(ProcessMessageQueue(), 2u);
  EXPECT_EQ(w.loaded, (std::vector<std::string>{"left/0", "right/1"}));
  EXPECT_EQ(Send(w.GetSafeHwnd(), CLoadMsg{&a, 2}), 7);  // same thread: handled at once
  EXPECT_EQ(w.untyped, 0);
}

TEST(TypedMsg, WrongArgumentsUnderTheNumberAreNotReadAsTheMessage) {
  Receiver w;
  Post(w.GetSafeHwnd(), CStrayMsg{42});
  PostMessage(w.GetSafeHwnd(), CLoadMsg::kId, 0, 12345);  // the number alone, an untyped payload
  ProcessMessageQueue();
  EXPECT_TRUE(w.loaded.empty());
  EXPECT_EQ(w.untyped, 2);  // both fall through to the untyped procedure, which refuses them
}

TEST(TypedMsg, AcknowledgementReleasesTheWaiterWhenHandledOrDropped) {
  std::string out;
  {
    Receiver w;
    auto [ack, done] = Ack::Make();
    std::thread poster([&, ack = std::move(ack)]() mutable { Post(w.GetSafeHwnd(), CWaitMsg{std::move(ack), &out}); });
    poster.join();
    EXPECT_FALSE(done->IsSet());
    EXPECT_EQ(MsgWaitForObject(*done, 5000), 0u);  // the wait range is served while waiting
    EXPECT_EQ(out, "seen");
  }
  // A window closed with the message still queued: the waiter is released.
  out.clear();
  plt::EventPtr done;
  {
    auto w = std::make_unique<Receiver>();
    auto made = Ack::Make();
    done = made.second;
    Post(w->GetSafeHwnd(), CWaitMsg{std::move(made.first), &out});
    EXPECT_FALSE(done->IsSet());
    w.reset();
  }
  EXPECT_TRUE(done->IsSet());
  EXPECT_TRUE(out.empty());
  // No window at all: the post fails and the waiter does not wait.
  auto made = Ack::Make();
  EXPECT_FALSE(Post(WindowId(0), CWaitMsg{std::move(made.first), &out}));
  EXPECT_TRUE(made.second->IsSet());
}

// A handler that returns without acknowledging: the acknowledgement is
// given when the message goes, which happens as the serving loop takes the
// next message into the same variable. Taking it must not hold the queue's
// lock while the old one goes (the program hung there, serving a tree load
// while it waited for a write lock).
TEST(TypedMsg, AMessageLeftUnacknowledgedIsAcknowledgedWhenTheLoopTakesTheNextOne) {
  // Served on a thread of its own, so that a hang fails the test rather
  // than stopping it.
  auto result = std::make_shared<std::promise<bool>>();
  std::future<bool> served = result->get_future();
  std::thread([result] {
    std::string out;
    Receiver w;
    w.leaveAck = true;
    std::vector<EventPtr> done;
    for (int i = 0; i < 2; ++i) {
      auto made = Ack::Make();
      done.push_back(made.second);
      Post(w.GetSafeHwnd(), CWaitMsg{std::move(made.first), &out});
    }
    Message m;
    int n = 0;
    while (PeekMessage(m, 0, 0, true)) {
      DispatchMessage(m);
      ++n;
    }
    const bool firstSet = done[0]->IsSet();
    m = Message{};
    result->set_value(n == 2 && firstSet && done[1]->IsSet());
  }).detach();
  ASSERT_EQ(served.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the serving loop hung";
  EXPECT_TRUE(served.get());
}
