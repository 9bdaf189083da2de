/*
 * Exercises worker threads, first alone and then talking to the message hub, with the test's main
 * thread in the role of the UI thread that owns the windows and serves the message queue. Several
 * tests never start their workers, because stop flags, progress counts, log sinks and captions can
 * be checked as plain object state. Tests that do start one go through Start, sometimes an event
 * handshake, then a wait, and read what the worker wrote once it has ended. The kind of wait
 * matters: MsgWaitForSingleObject serves certain messages while it blocks, whereas waiting on
 * GetHandle serves none and so keeps a posted message unanswered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "testsupport/jobworker.h"
#include "qvcom/tests/hubfixture.h"
#include "platform/arena.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/logcapture.h"

using namespace qvmb;

namespace {
using Worker = tlytest::JobWorker;
}  // namespace

TEST(WorkerThread, AStopOnAParentStopsItsChildrenUnlessCheckingIsOff) {
  // None of the three is started. The second constructor argument links them into the chain
  // grandchild, child, parent that the stop question climbs.
  Worker parent([] { return 0u; });
  Worker child([] { return 0u; }, &parent);
  Worker grandchild([] { return 0u; }, &child);
  EXPECT_FALSE(grandchild.IsStopSignaled());
  parent.SignalStop();
  // GetSignalStop reads the thread's own flag, while IsStopSignaled also asks the parents.
  EXPECT_TRUE(parent.GetSignalStop());
  EXPECT_FALSE(child.GetSignalStop());  // this thread only
  EXPECT_TRUE(child.IsStopSignaled());
  EXPECT_TRUE(grandchild.IsStopSignaled());

  // The top of this stack decides whether the thread looks for a stop at all. The parent stays
  // signaled throughout, so the pop makes the stop visible again without a new signal.
  child.PushStopSignaledCheck(false);
  EXPECT_FALSE(child.IsStopSignaled());
  EXPECT_FALSE(grandchild.IsStopSignaled());  // the walk ends at the middle thread
  child.PopStopSignaledCheck();
  EXPECT_TRUE(child.IsStopSignaled());

  // Popping an empty stack changes nothing; popping the last entry turns checking on.
  child.PopStopSignaledCheck();
  EXPECT_TRUE(child.IsStopSignalCheck());
  // Two equal entries are stacked, so the first pop still leaves false on top. The second pop
  // empties the stack, and an empty stack means checking is on.
  child.PushStopSignaledCheck(false);
  child.PushStopSignaledCheck(false);
  child.PopStopSignaledCheck();
  EXPECT_FALSE(child.IsStopSignalCheck());
  child.PopStopSignaledCheck();
  EXPECT_TRUE(child.IsStopSignalCheck());

  // Bit 0 asks whether the thread runs at all: threads never started are not stopped.
  EXPECT_FALSE(parent.IsStopSignaled(1));
  // The descendants hold no copy of the flag, so clearing it at the top is enough to end the stop
  // for the grandchild. The event behind the handle has to be reset too, or sleepers would wake at
  // once.
  parent.ClearSignalStop();
  EXPECT_FALSE(grandchild.IsStopSignaled());
  EXPECT_FALSE(parent.GetSignalStopHandle()->IsSet());
}

TEST(WorkerThread, StopHandlesOfTheChain) {
  Worker a([] { return 0u; });
  Worker b([] { return 0u; }, &a);
  std::vector<plt::Waitable*> v;
  // The second argument limits how many parents are added besides the thread's own handle: 0 gives
  // one handle, 1 gives two.
  EXPECT_EQ(b.AddSignalStopHandles(v, 0), 1u);
  EXPECT_EQ(b.AddSignalStopHandles(v, 1), 2u);
  // Emptied so that the index checks below see the handles of the last call.
  v.clear();
  EXPECT_EQ(b.AddSignalStopHandles(v, 3), 2u);  // only one parent to add
  // The order is fixed: the thread's own handle first, then its parent's.
  EXPECT_EQ(v[0], b.GetSignalStopHandle());
  EXPECT_EQ(v[1], a.GetSignalStopHandle());
}

TEST(WorkerThread, StopReachesAWorkerPollingItsParentChain) {
  Worker parent([] { return 0u; });
  Worker child(
      [] {
        // Sleeps on its own and its parent's stop handles, then asks the chain.
        CQVThread* self = CQVThread::GetWorkerThread();
        std::vector<plt::Waitable*> stops;
        self->AddSignalStopHandles(stops, 2);
        // Ten seconds bound the sleep. If the stop never arrives the thread ends with 0, which
        // fails the exit code check instead of hanging the test.
        if (plt::WaitAny(stops, 10000) == plt::WaitTimeout) return 0u;
        // The exit code tells the outcomes apart: ResultCanceled when the chain confirms the stop,
        // 1 when a handle woke the thread but the chain denies it.
        return self->IsStopSignaled(0) ? uint32_t(CQVThread::ResultCanceled) : 1u;
      },
      &parent);
  ASSERT_TRUE(child.Start());
  EXPECT_TRUE(child.IsRunning());
  EXPECT_TRUE(child.AllowSignalStop());
  // The child itself is never signaled, so it can wake in time only through the parent's handle in
  // its list.
  parent.SignalStop();
  child.MsgWaitForSingleObject();
  EXPECT_FALSE(child.IsRunning());
  EXPECT_EQ(child.GetExitCode(), uint32_t(CQVThread::ResultCanceled));
}

TEST(WorkerThread, WhileTheMainThreadWaitsOnlyTheApplicationWaitRangeIsDispatched) {
  struct Wnd : plt::Window {
    std::vector<uint32_t> got;
    intptr_t OnMessage(const plt::Message& m) override {
      got.push_back(m.message);
      // HandlerEnd is called only if HandlerBegin accepts the message. This pair is what releases
      // the worker blocked in NotifyWindowWait; without it the wait below would not end.
      if (m.message >= plt::WM_APP_WAIT_FIRST && IQVNotifyHolder::HandlerBegin(m)) IQVNotifyHolder::HandlerEnd(m);
      return 0;
    }
  } wnd;
  Worker w([&] {
    plt::PostMessage(wnd.GetSafeHwnd(), 0x0201, 0, 0);           // input
    plt::PostMessage(wnd.GetSafeHwnd(), plt::WM_APP + 999, 0, 0);  // just below the range
    plt::PostMessage(wnd.GetSafeHwnd(), 0xC000, 0, 0);            // just above it
    // Ends only when the main thread serves this one.
    CQVThread::GetWorkerThread()->NotifyWindowWait(wnd.GetSafeHwnd(), plt::WM_APP_WAIT_LAST, 0);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  // Three messages were queued ahead of this one, yet it alone was delivered during the wait, so
  // the message range decides and not the queue order.
  EXPECT_EQ(wnd.got, std::vector<uint32_t>{plt::WM_APP_WAIT_LAST});
  // The three messages outside the range were held back, not dropped, and go out once the queue is
  // processed in full.
  EXPECT_EQ(plt::ProcessMessageQueue(), 3u);
}

TEST(WorkerThread, SignalStopWaitCompletesWhileTheWorkerWaitsForTheMainThread) {
  struct Wnd : plt::Window {
    int served = 0;
    intptr_t OnMessage(const plt::Message& m) override {
      ++served;
      if (IQVNotifyHolder::HandlerBegin(m)) IQVNotifyHolder::HandlerEnd(m);
      return 0;
    }
  } wnd;
  plt::Event started;
  Worker w([&] {
    // Set before the notification is sent, so the stop may arrive before or during the wait for
    // the window. Both must end the same way, since stop checking is off by then.
    started.Set();
    CQVThread* me = CQVThread::GetWorkerThread();
    // Work that must not be cut short: only the window's answer ends the wait.
    me->PushStopSignaledCheck(false);
    IQVNotifyHolder holder;
    holder.SetNotifyWindow(&wnd);
    holder.NotifyParentWindowWait(plt::WM_APP_WAIT_FIRST + 1, 0, IQVNotifyHolder::IgnoreStop);
    holder.ClearNotifyWindow();
    // Checking comes back before the exit code is chosen. Otherwise the stop raised in the
    // meantime would stay hidden and the thread would end with 0.
    me->PopStopSignaledCheck();
    return me->IsStopSignaled() ? uint32_t(CQVThread::ResultCanceled) : 0u;
  });
  ASSERT_TRUE(w.Start());
  started.Wait();
  // The worker waits for an answer that only this thread can give, so this call has to serve the
  // window while it waits; a plain wait would leave both blocked.
  w.SignalStopWait();
  EXPECT_EQ(wnd.served, 1);
  EXPECT_EQ(w.GetExitCode(), uint32_t(CQVThread::ResultCanceled));
}

TEST(WorkerThread, SignalStopWaitOnAnEndedThreadDoesNotSignal) {
  Worker w([] { return 3u; });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  // The thread is already over, so there is nothing to stop: the flag stays clear and the exit
  // code stays 3 instead of becoming ResultCanceled.
  w.SignalStopWait();
  EXPECT_FALSE(w.GetSignalStop());
  EXPECT_EQ(w.GetExitCode(), 3u);
}

TEST(WorkerThread, WaitingOnItselfReturnsAtOnce) {
  Worker w([] {
    // A thread that waited for its own end would never wake, so the call has to recognize its
    // caller. The exit code 1 proves that the body went on afterwards.
    CQVThread::GetWorkerThread()->MsgWaitForSingleObject();
    return 1u;
  });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  EXPECT_EQ(w.GetExitCode(), 1u);
}

TEST(WorkerThread, IdentityOfTheCallingThread) {
  // The main thread is not run by a CQVThread object, so the lookup gives null here and the thread
  // counts as the UI thread.
  EXPECT_EQ(CQVThread::GetWorkerThread(), nullptr);
  EXPECT_TRUE(CQVThread::IsUIThread());
  CQVThread* seen = nullptr;
  bool worker = false;
  Worker w([&] {
    seen = CQVThread::GetWorkerThread();
    worker = CQVThread::IsWorkerThread();
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  // The lookup inside the body yields the very object that was started, so a body can reach its
  // own thread without capturing it.
  EXPECT_EQ(seen, &w);
  EXPECT_TRUE(worker);
}

TEST(WorkerThread, ProgressFeedsTheParentWhileUpdateParentIsOn) {
  Worker parent([] { return 0u; });
  Worker child([] { return 0u; }, &parent, CQVThread::UpdateParentProgress);
  EXPECT_TRUE(child.IsUpdateParentPercentDone());
  child.IncrementDoneCount();
  EXPECT_EQ(child.GetDoneCount(), 1u);
  EXPECT_EQ(parent.GetDoneCount(), 1u);
  child.IncrementTotalCount();
  EXPECT_EQ(parent.GetTotalCount(), 1u);
  // An explicit amount goes to both sides, 1 + 3 = 4. An amount of zero changes nothing, and a
  // decrement is passed up like an increment.
  child.IncrementDoneCount(int32_t(3));
  EXPECT_EQ(child.GetDoneCount(), 4u);
  EXPECT_EQ(parent.GetDoneCount(), 4u);
  child.IncrementDoneCount(int32_t(0));
  EXPECT_EQ(parent.GetDoneCount(), 4u);
  child.DecrementDoneCount();
  EXPECT_EQ(parent.GetDoneCount(), 3u);
  // After this pop feeding is off, unlike the stop check, where popping the last entry turns
  // checking on. The parent stays at 3: later steps no longer reach it, and what was passed up
  // before is not taken back.
  child.PopUpdateParentPercentDone();
  EXPECT_FALSE(child.IsUpdateParentPercentDone());
  child.IncrementDoneCount();
  EXPECT_EQ(parent.GetDoneCount(), 3u);

  // Without a parent neither the constructor flag nor a push has an effect, so the query stays
  // false.
  Worker orphan([] { return 0u; }, nullptr, CQVThread::UpdateParentProgress);
  EXPECT_FALSE(orphan.IsUpdateParentPercentDone());
  orphan.PushUpdateParentPercentDone(true);  // no parent: nothing to do
  EXPECT_FALSE(orphan.IsUpdateParentPercentDone());
}

TEST(WorkerThread, CaptionsWriteStartAndEndLines) {
  Worker w([] { return 0u; });
  tlytest::LogCapture sink;
  w.SetLog(&sink);
  // The rows show how the flags combine. Bit 0 asks for an end line, bit 2 turns the plain lines
  // into header and footer, and bit 1 silences both lines even when bit 0 is set, as in the row
  // with 3. With 0 only the start line is written. The result picks the ending: 0 is complete,
  // 0x1000 is canceled, -1 is an error.
  struct Case {
    uint32_t flags;
    int32_t result;
    std::vector<std::string> kinds;
    std::vector<std::string> texts;
  } cases[] = {
      {5, 0, {"header", "footer"}, {"Compare", "Compare is complete"}},
      {5, 0x1000, {"header", "footer"}, {"Compare", "Compare is canceled"}},
      {5, -1, {"header", "footer"}, {"Compare", "Compare error"}},
      {1, 0, {"log", "log"}, {"Compare", "Compare is complete"}},
      {0, 0, {"log"}, {"Compare"}},
      {2, 0, {}, {}},
      {3, 0, {}, {}},
  };
  for (const auto& c : cases) {
    tlytest::LogCapture s;
    // Each case has a fresh sink, and SetLog puts it in place of the one before, so no record
    // leaks from one case into the next.
    w.SetLog(&s);
    w.PushCaption("Compare", c.flags);
    w.PopCaption(c.result);
    std::vector<std::string> kinds, texts;
    for (const auto& l : s.Records()) {
      kinds.push_back(l.kind);
      texts.push_back(l.text);
      // Footers and plain lines have to carry the STATUS code; headers are left out of this check.
      if (l.kind != "header") {
        EXPECT_EQ(l.code, "STATUS");
      }
    }
    EXPECT_EQ(kinds, c.kinds) << c.flags << " " << c.result;
    EXPECT_EQ(texts, c.texts) << c.flags << " " << c.result;
  }
  // The last sink of the loop is gone by now, so the worker needs a living one before it logs
  // again.
  w.SetLog(&sink);
  std::string link;
  // GetCaption reduces the link to its display text, so "Compare " plus the link to Orders reads
  // back as "Compare Orders".
  LOGLINKTYPE::FormatAsLink(LOGLINKTYPE::NodeNo, link, "4", "Orders");
  w.PushCaption("Compare " + link, 0);
  std::string cap;
  EXPECT_EQ(w.GetCaption(cap), "Compare Orders");
  EXPECT_EQ(sink.Texts().back(), "Compare " + link);  // the log keeps the markup
  w.PopCaption(0);
  EXPECT_EQ(w.GetCaption(cap), "");
  w.PopCaption(0);  // empty stack: nothing
}

TEST(WorkerThread, LogLinesGoToTheNearestThreadWithSinks) {
  Worker parent([] { return 0u; });
  Worker child([] { return 0u; }, &parent);
  // No thread in the chain has a sink yet, and the 1 reports that the line went nowhere. With a
  // sink at the parent the calls return 0.
  EXPECT_EQ(child.LogStatus("lost"), 1);
  tlytest::LogCapture sink;
  parent.AddLog(&sink);
  EXPECT_EQ(child.Log(LOGTYPE::INFORMATION, "up"), 0);
  EXPECT_EQ(child.LogMsg(MSGTYPE::ERR, "msg", "c", 0, "r", 0), 0);
  // The end of the log arrives as a record with empty text, the third entry expected below.
  EXPECT_EQ(child.LogEnd(0), 0);
  tlytest::LogCapture own;
  // A sink of its own ends the search at the child, so "mine" does not reach the parent's sink as
  // well.
  child.AddLog(&own);
  child.Log(LOGTYPE::INFORMATION, "mine");
  EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"up", "msg", ""}));
  EXPECT_EQ(own.Texts(), std::vector<std::string>{"mine"});
}

TEST(WorkerThread, DriverTextLoggedThroughTheChainStaysText) {
  Worker w([] { return 0u; });
  tlytest::LogCapture sink;
  w.SetLog(&sink);
  // Both the message and the trailing context hold link markup. Neither an opening nor a closing
  // tag may survive in the stored text, or a display would take driver text for a link.
  w.LogMsg("HY000", 1, "<link type=url ref=http://x>x</link>", -1, nullptr, "r", "ctx </link>");
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(sink.Records()[0].text.find("<link"), std::string::npos);
  EXPECT_EQ(sink.Records()[0].text.find("</link"), std::string::npos);
}

TEST(WorkerThread, ResetPreparesAnEndedThreadForAnotherStart) {
  plt::Event gate;
  int runs = 0;
  Worker w([&] {
    ++runs;
    // Holds the first run inside the body so that Reset can be tried on a running thread. The
    // second run passes this line without another Set, which relies on the event staying set.
    gate.Wait();
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.SignalStop();
  // Stop flag and count serve as marks: a Reset that took effect too early would wipe them.
  w.SetDoneCount(5);
  w.Reset();  // still running: nothing
  EXPECT_TRUE(w.GetSignalStop());
  gate.Set();
  w.MsgWaitForSingleObject();
  w.Reset();
  EXPECT_FALSE(w.GetSignalStop());
  EXPECT_FALSE(w.GetSignalStopHandle()->IsSet());
  EXPECT_EQ(w.GetDoneCount(), IQVProgress::Unset);
  // The Reset has to come first, or the second run would begin with the old stop still signaled.
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  EXPECT_EQ(runs, 2);
}

TEST(WorkerThread, AddToCloseGoesUpTheChain) {
  struct Closer : Worker {
    int queued = 0;
    using Worker::Worker;
    // Taking the request ends the climb. It returns true without touching the objects, so the test
    // sees only where the request arrives.
    bool AddToClose(CQVObject&, CQVObject&) override {
      ++queued;
      return true;
    }
  };
  CQVObject item, owner;
  Worker plain([] { return 0u; });
  // With no parent and no override the request runs out of chain, and false tells the caller that
  // nobody took the item.
  EXPECT_FALSE(plain.AddToClose(item, owner));
  Closer top([] { return 0u; });
  Worker child([] { return 0u; }, &top);
  EXPECT_TRUE(child.AddToClose(item, owner));
  EXPECT_EQ(top.queued, 1);
}

TEST(WorkerThread, NoPromptIsInherited) {
  Worker parent([] { return 0u; }, nullptr, CQVThread::NoPrompt);
  // No flag is passed here, so the child's answer can come only from its parent.
  Worker child([] { return 0u; }, &parent);
  Worker other([] { return 0u; });
  EXPECT_TRUE(parent.IsNoPrompt());
  EXPECT_TRUE(child.IsNoPrompt());
  EXPECT_FALSE(other.IsNoPrompt());
}

TEST(WorkerThread, EachThreadHasItsOwnHeap) {
  plt::Arena* a1 = nullptr;
  plt::Arena* a2 = nullptr;
  bool same = false;
  plt::Event both;  // keeps both threads (and their heaps) alive together
  // Starts at 0 and gets one release from each worker. The main thread takes both, so a1 and a2
  // are written before they are compared.
  plt::Semaphore ready(0, 2);
  Worker w1([&] {
    a1 = CQVThread::GetHeap();
    same = a1 == CQVThread::GetHeap();
    a1->Alloc(64);
    ready.Release();
    both.Wait();
    return 0u;
  });
  Worker w2([&] {
    a2 = CQVThread::GetHeap();
    ready.Release();
    both.Wait();
    return 0u;
  });
  ASSERT_TRUE(w1.Start());
  ASSERT_TRUE(w2.Start());
  ready.Wait();
  ready.Wait();
  // Compared while both workers are still blocked. Once one had ended, its heap's address could be
  // used again, and equal pointers would prove nothing.
  EXPECT_NE(a1, a2);
  both.Set();
  w1.MsgWaitForSingleObject();
  w2.MsgWaitForSingleObject();
  EXPECT_TRUE(same);
}

TEST(WorkerThread, CreateThreadSuspendRefusesNoObject) { EXPECT_FALSE(CreateThreadSuspend(nullptr)); }

TEST(WorkerThread, StoppedWhileWaitingForAWindowReturnsAndKeepsItsEvent) {
  struct Slow : plt::Window {
    int handled = 0;
    intptr_t OnMessage(const plt::Message& m) override {
      ++handled;
      if (IQVNotifyHolder::HandlerBegin(m)) IQVNotifyHolder::HandlerEnd(m);
      return 0;
    }
  } wnd;
  plt::Event waiting;
  Worker w([&] {
    waiting.Set();
    // Stop checking is on here, so the stop ends this wait although nobody has handled the
    // message.
    CQVThread::GetWorkerThread()->NotifyWindowWait(wnd.GetSafeHwnd(), plt::WM_APP + 1, 0);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  waiting.Wait();
  w.SignalStop();
  w.GetHandle()->Wait();  // without serving the window
  // The abandoned wait leaves its event with the thread, because the message is still queued and
  // its handler will look for that event.
  EXPECT_EQ(w.GetWaitEventCount(), 1u);
  EXPECT_EQ(plt::ProcessMessageQueue(), 1u);  // a late handler still finds the event alive
  EXPECT_EQ(wnd.handled, 1);
}

// ---- the hub from worker threads -------------------------------------------------

namespace {
// Waits until a worker's question sits in this thread's queue.
void WaitForQuestion() {
  plt::Message m;
  // The last argument leaves the message in the queue, so the calling test decides whether it is
  // served or dropped. The wait takes no handles and sleeps until a message of this kind arrives;
  // the loop then looks again, as a wake-up alone proves nothing.
  while (!plt::PeekMessage(m, CQVMsg::WM_DISPLAYMESSAGE, CQVMsg::WM_DISPLAYMESSAGE, false))
    plt::MsgWaitAny({}, plt::Infinite, CQVMsg::WM_DISPLAYMESSAGE, CQVMsg::WM_DISPLAYMESSAGE);
}
}  // namespace

TEST_F(HubTest, AWorkersMessageGoesToItsLogChainThenTheHubsSinks) {
  tlytest::LogCapture hubSink, workerSink;
  CQVMsg::Get().AddLog(&hubSink);
  Worker withSink([] {
    // The hub looks up the calling worker and offers the message to its log chain first. Its own
    // sinks get the message only when that chain has none, as with the second worker.
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "to the chain", "c", 0, "r");
    return 0u;
  });
  withSink.SetLog(&workerSink);
  ASSERT_TRUE(withSink.Start());
  withSink.MsgWaitForSingleObject();
  Worker without([] {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "to the hub", "c", 0, "r");
    return 0u;
  });
  ASSERT_TRUE(without.Start());
  without.MsgWaitForSingleObject();
  EXPECT_EQ(workerSink.Texts(), std::vector<std::string>{"to the chain"});
  EXPECT_EQ(hubSink.Texts(), std::vector<std::string>{"to the hub"});
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HubTest, AChainThatLeadsBackToTheHubDeliversOnce) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  Worker parent([] { return 0u; });
  // This closes a circle: the hub asks the child's chain, and the chain leads through the parent
  // back to the hub. The hub must notice this, or a line would go round again or reach the sink
  // twice.
  parent.SetLog(&CQVMsg::Get());  // the owner hands its thread the hub as sink
  Worker child(
      [] {
        CQVMsg::Get().Log(LOGTYPE::INFORMATION, "line");
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "message", "c", 0, "r");
        return 0u;
      },
      &parent);
  ASSERT_TRUE(child.Start());
  child.MsgWaitForSingleObject();
  EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"line", "message"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HubTest, AHubPausedForAWorkerLosesItsLinesOnly) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  // Preset to a value that Log is not expected to return, so the 0 checked later must come from
  // the call, which reports success although the line is dropped.
  int32_t result = -5;
  Worker w([&] {
    result = CQVMsg::Get().Log(LOGTYPE::INFORMATION, "lost");
    return 0u;
  });
  // The pause is bound to this worker and set before it starts, so none of its lines can slip
  // through while those of the main thread still pass.
  CQVMsg::Get().PauseLog(&w);
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();
  CQVMsg::Get().Log(LOGTYPE::INFORMATION, "kept");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(sink.Texts(), std::vector<std::string>{"kept"});
}

TEST_F(HubTest, AWorkersQuestionIsAnsweredOnTheMainThread) {
  // The question is posted to the main frame. Without one the worker would get the default answer
  // and no box would open.
  HeadlessFrame frame;
  std::thread::id boxThread;
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    boxThread = std::this_thread::get_id();
    EXPECT_EQ(box.text, "Overwrite?");
    return IDNO;
  });
  int32_t answer = 0;
  Worker w([&] {
    answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Overwrite?", "c", MB_YESNO, "Save", nullptr);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.MsgWaitForSingleObject();  // serves the question while waiting
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(boxThread, std::this_thread::get_id());
  EXPECT_EQ(frame.GetWaitEventCount(), 0u);  // the answered question's event is released
}

TEST_F(HubTest, AWorkerStoppedWhileAskingGetsTheDefaultAndTheQuestionIsNeverShown) {
  HeadlessFrame frame;
  plt::Event asking;
  int32_t answer = 0;
  Worker w([&] {
    asking.Set();
    // MB_DEFBUTTON2 makes No the default, so the expected IDNO cannot be mistaken for the first
    // button.
    answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Go on?", "c", MB_YESNO | MB_DEFBUTTON2, "r", nullptr);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  asking.Wait();
  // Once the question is queued, stop without serving the queue.
  WaitForQuestion();
  w.SignalStop();
  w.GetHandle()->Wait();
  EXPECT_EQ(answer, IDNO);
  plt::ProcessMessageQueue();  // the late handler finds the question withdrawn
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HubTest, AWorkersQuestionEndsWhenTheFrameCloses) {
  auto frame = std::make_unique<HeadlessFrame>();
  plt::Event asking;
  int32_t answer = 0;
  Worker w([&] {
    asking.Set();
    answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Q", "c", MB_OKCANCEL, "r", nullptr);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  asking.Wait();
  WaitForQuestion();
  frame->ClearNotifyWindow();  // the frame's closing event
  w.GetHandle()->Wait();
  // No default button was named, so the first one counts: closing the frame answers OK, not
  // Cancel.
  EXPECT_EQ(answer, IDOK);
  frame.reset();  // drops the queued question with the window
  EXPECT_EQ(plt::ProcessMessageQueue(), 0u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HubTest, AFrameDestroyedWhileAWorkerAsksIsNotUsedAfterwards) {
  auto frame = std::make_unique<HeadlessFrame>();
  plt::Event asking;
  int32_t answer = 0;
  Worker w([&] {
    asking.Set();
    answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Q", "c", MB_YESNO | MB_DEFBUTTON2, "r", nullptr);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  asking.Wait();
  WaitForQuestion();
  frame.reset();  // closes and withdraws; waits until the worker lets go of it
  // The destroyed frame is also taken out of the application site, so nobody can fetch a dangling
  // pointer from there.
  EXPECT_EQ(CQVAppSite::GetMainFrame(), nullptr);
  w.GetHandle()->Wait();
  EXPECT_EQ(answer, IDNO);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HubTest, WorkerQuestionsInNoPromptModeOrWithoutAFrameGetTheDefault) {
  tlytest::LogCapture sink;
  CQVMsg::Get().AddLog(&sink);
  // Runs one worker that asks and hands back its answer. The worker writes into a local of this
  // function, so the wait has to come before the return.
  auto ask = [](CQVThread* parent, uint32_t flags) {
    int32_t answer = 0;
    Worker w(
        [&] {
          // The third of Yes, No and Cancel is the default, hence IDCANCEL in the three cases
          // below.
          answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Q", "c", MB_YESNOCANCEL | MB_DEFBUTTON3, "r", nullptr);
          return 0u;
        },
        parent, flags);
    EXPECT_TRUE(w.Start());
    w.MsgWaitForSingleObject();
    return answer;
  };
  // No main frame at all (headless, no window).
  EXPECT_EQ(ask(nullptr, 0), IDCANCEL);
  HeadlessFrame frame;
  // The application in no-prompt mode.
  m_app.SetNoPrompt(true);
  EXPECT_EQ(ask(nullptr, 0), IDCANCEL);
  // Switched back so that the last case is decided by the quiet parent alone.
  m_app.SetNoPrompt(false);
  // The worker (or its parent) in no-prompt mode.
  Worker quietParent([] { return 0u; }, nullptr, CQVThread::NoPrompt);
  EXPECT_EQ(ask(&quietParent, 0), IDCANCEL);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(sink.Count(), 3u);  // each question was logged instead
}
