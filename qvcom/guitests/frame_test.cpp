/*
 * Drives the main frame and the application object with a real event loop, and with worker threads
 * where a question must cross to the UI thread. A handler stands in for the message box, so a
 * question is answered without a user. The worker's call blocks until the frame has served it on
 * the UI thread or has gone, so a test must pump events or destroy the frame before it waits for
 * that worker. The application tests share one TestApp, and state left by one is seen by the next.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <atomic>
#include <functional>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/ui/qvmainframe.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/ui/qvwndhelp.h"

using namespace qvmb;

namespace {

// A bound, not a pause: each wait ends as soon as the focus has moved. Other
// tests run beside the window tests, so the display may answer slowly.
constexpr int kFocusWaitMs = 10000;

using Job = std::function<uint32_t()>;
// Adapts a std::function to the function and pointer pair that CQVThread takes; `p` must point to
// a Job that outlives the run.
uint32_t RunJob(void* p) { return (*static_cast<Job*>(p))(); }

class Worker : public CQVThread {
 public:
  // The base class is constructed before m_job, so it receives the address of a job that is not
  // ready yet. The thread may run only after the constructor has finished, which is why starting
  // is a separate step.
  explicit Worker(Job job) : CQVThread(RunJob, &m_job), m_job(std::move(job)) {}
  // Joins before m_job is destroyed. Locals that a job captures must be declared before the
  // Worker, so that they outlive the join as well.
  ~Worker() override { Join(); }
  bool Start() {
    if (!CreateThreadSuspend(this)) return false;
    ResumeThread(this);
    return true;
  }

 private:
  Job m_job;
};

class TestFrame : public CQVMainFrame {
 public:
  // A constructor cannot return the result of OnCreate, so it is kept for the test to check; 0
  // means success.
  TestFrame() { m_nCreate = OnCreate(nullptr, wxID_ANY, "Tallymatch"); }
  int m_nCreate;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new TestFrame;
    m_frame->Show();
  }
  void TearDown() override {
    plt::SetMessageBoxHandler({});
    // A test that destroys the frame itself sets the pointer to null. Destroy only queues a
    // top-level window for deletion, so the loop gets a turn afterwards.
    if (m_frame) m_frame->Destroy();
    PumpOnce();
  }
  TestFrame* m_frame = nullptr;
};

TEST_F(FrameTest, TheFrameAnswersAWorkersQuestion) {
  EXPECT_EQ(m_frame->m_nCreate, 0);
  EXPECT_EQ(CQVAppSite::GetMainFrame(), m_frame);
  EXPECT_FALSE(m_frame->GetInvalidWindowHandle().IsSet());
  std::atomic<bool> shownOnUI{false};
  const auto ui = std::this_thread::get_id();
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    // The handler records the thread it runs on; the check follows once the worker has ended.
    shownOnUI = std::this_thread::get_id() == ui;
    EXPECT_EQ(box.text, "Overwrite the file?");
    return IDNO;  // the imputed default would be IDYES
  });
  std::atomic<int32_t> answer{0};
  Worker w([&] {
    answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Overwrite the file?", "Save", MB_YESNO, "Save", nullptr);
    return 0u;
  });
  // The question is served on this very thread, so the test has to pump here: a plain wait for the
  // worker would block both sides.
  ASSERT_TRUE(w.Start());
  // The toolkit's own loop serves the question.
  ASSERT_TRUE(PumpUntil([&] { return !w.IsRunning(); }, 10000));
  EXPECT_EQ(answer, IDNO);
  EXPECT_TRUE(shownOnUI);
  EXPECT_EQ(m_frame->GetWaitEventCount(), 0u);
}

TEST_F(FrameTest, AWithdrawnQuestionIsNotShown) {
  int boxes = 0;
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams&) {
    ++boxes;
    return IDOK;
  });
  // The question is shared between the message and the test, which can therefore read the answer
  // afterwards. 42 is a marker that no button returns.
  auto q = std::make_shared<CQVMsg::tagQuestion>();
  q->m_msg = tagMsgInfo(MSGTYPE::QUESTION, "late", "c", MB_YESNO, "r");
  q->m_nAnswer = 42;
  // One event serves both directions: set beforehand, it tells the frame that nobody waits any
  // more; otherwise the frame sets it once the answer is stored.
  auto [ack, ev] = plt::Ack::Make();
  const plt::Message late = plt::MakeMessage(m_frame->GetSafeHwnd(), CQVMsg::CDisplayMessageMsg{q, ack});
  ev->Set();  // the worker already stopped waiting
  EXPECT_EQ(m_frame->OnMessage(late), 0);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(q->m_nAnswer, 42);
  // Not yet withdrawn: shown, answered, then acknowledged.
  ev->Reset();
  // The same message is delivered again; only the state of the event differs.
  m_frame->OnMessage(late);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(q->m_nAnswer, IDOK);
  EXPECT_TRUE(ev->IsSet());
  // The question's number with other arguments is no question.
  plt::Message wrong = late;
  wrong.args = std::make_shared<const plt::TypedArgs<plt::WaitArgs>>(plt::WaitArgs{});
  // Even with the question's address in lParam, the frame goes by the type of the arguments, so
  // the box count stays at 1.
  wrong.lParam = intptr_t(q.get());
  m_frame->OnMessage(wrong);
  EXPECT_EQ(boxes, 1);
}

TEST_F(FrameTest, ClosingTheFrameReleasesAWaitingWorker) {
  plt::Event asking;
  std::atomic<int32_t> answer{0};
  Worker w([&] {
    // Says only that the worker is about to ask. The frame may go before or after the question is
    // queued, and the default answer must come back in both cases.
    asking.Set();
    // MB_DEFBUTTON2 makes No the default of a Yes/No box, which tells the default from a plain
    // first button.
    answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Go on?", "c", MB_YESNO | MB_DEFBUTTON2, "r", nullptr);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  asking.Wait();
  m_frame->Destroy();  // without serving the question
  m_frame = nullptr;
  // No pumping is needed here, because the destroyed frame has already released the worker.
  w.GetHandle()->Wait();
  EXPECT_EQ(answer, IDNO);  // the default button
  EXPECT_EQ(CQVAppSite::GetMainFrame(), nullptr);
  PumpOnce();
}

TEST_F(FrameTest, PopupsCycleInTheOrderTheyWereAdded) {
  auto tool = [&](const char* name) {
    auto* f = new wxFrame(m_frame, wxID_ANY, name, wxDefaultPosition, wxSize(200, 100),
                          wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW);
    // Gives the tool frame a child that can hold the focus.
    new wxPanel(f);
    f->Show();
    return f;
  };
  wxFrame *a = tool("A"), *b = tool("B"), *c = tool("C");
  m_frame->AddPopup(a);
  EXPECT_FALSE(m_frame->CanSelectPopup());  // one popup only
  m_frame->AddPopup(b);
  m_frame->AddPopup(c);
  m_frame->AddPopup(b);  // added twice: keeps its place
  EXPECT_EQ(m_frame->GetPopupCount(), 3u);

  b->SetFocus();
  PumpUntil([&] { return wxWindow::FindFocus() && GetFirstToolWindow(wxWindow::FindFocus(), m_frame) == b; }, kFocusWaitMs);
  // The cycle starts from the focused popup, so without a moving focus the steps below would prove
  // nothing.
  if (GetFirstToolWindow(wxWindow::FindFocus(), m_frame) != b)
    GTEST_SKIP() << "the window manager of this display does not move the focus";
  EXPECT_TRUE(m_frame->CanSelectPopup());
  auto focused = [&] { return GetFirstToolWindow(wxWindow::FindFocus(), m_frame); };
  // The order is a, b, c with the focus on b: next gives c, next wraps round to a, and previous
  // wraps back to c.
  m_frame->OnSelectNextPopup();
  PumpUntil([&] { return focused() == c; }, kFocusWaitMs);
  EXPECT_EQ(focused(), c);
  m_frame->OnSelectNextPopup();
  PumpUntil([&] { return focused() == a; }, kFocusWaitMs);
  EXPECT_EQ(focused(), a);
  m_frame->OnSelectPreviousPopup();
  PumpUntil([&] { return focused() == c; }, kFocusWaitMs);
  EXPECT_EQ(focused(), c);

  // Removed and added again: to the end of the cycle (a, c, b).
  m_frame->RemovePopup(b);
  m_frame->AddPopup(b);
  // From c the next popup is now b at the end, and one more step wraps round to a.
  m_frame->OnSelectNextPopup();
  PumpUntil([&] { return focused() == b; }, kFocusWaitMs);
  EXPECT_EQ(focused(), b);
  m_frame->OnSelectNextPopup();
  PumpUntil([&] { return focused() == a; }, kFocusWaitMs);
  EXPECT_EQ(focused(), a);

  // A popup destroyed without removal is skipped, never touched.
  m_frame->RemovePopup(a);
  // c is still in the cycle when it is destroyed; ProcessIdle carries out the queued deletion
  // before the next step.
  c->Destroy();
  wxTheApp->ProcessIdle();  // deletes it
  b->SetFocus();
  PumpUntil([&] { return focused() == b; }, kFocusWaitMs);
  ASSERT_EQ(focused(), b);
  m_frame->OnSelectNextPopup();
  // With a removed and c dead, b alone is left, so the dead entry no longer counts.
  EXPECT_EQ(m_frame->GetPopupCount(), 1u);
}

TEST(App, BusyStateAndCursor) {
  TestApp& app = GetTestApp();
  // Puts the shared application into a known state, since SetBusy returns true only when the state
  // changes.
  app.SetBusy(false, 0);
  EXPECT_TRUE(app.SetBusy(true, CQVWinApp::BUSY_KEEP_CURSOR));
  EXPECT_TRUE(app.IsBusy());
  EXPECT_FALSE(wxIsBusy());
  // Already busy, so nothing changes and the result is false.
  EXPECT_FALSE(app.SetBusy(true, CQVWinApp::BUSY_KEEP_CURSOR));
  EXPECT_TRUE(app.SetBusy(false, CQVWinApp::BUSY_KEEP_CURSOR));
  EXPECT_FALSE(wxIsBusy());
  EXPECT_TRUE(app.SetBusy(true, 0));
  EXPECT_TRUE(wxIsBusy());
  EXPECT_TRUE(app.SetBusy(false, 0));
  EXPECT_FALSE(wxIsBusy());

  // A worker cannot change it.
  bool fromWorker = true;
  Worker w([&] {
    fromWorker = CQVAppSite::SetBusy(true, 0);
    return 0u;
  });
  ASSERT_TRUE(w.Start());
  w.GetHandle()->Wait();
  EXPECT_FALSE(fromWorker);
  EXPECT_FALSE(app.IsBusy());
}

TEST(App, IdleEndsTheBusyStateUnlessAModalDialogIsOpen) {
  TestApp& app = GetTestApp();
  auto* main = new wxFrame(nullptr, wxID_ANY, "main");
  main->Show();
  // OnIdle judges by the top window: while that is disabled, a modal dialog is assumed to be open
  // and the busy state stays.
  app.SetTopWindow(main);
  app.SetBusy(true, 0);
  app.m_bAppBusy = true;
  app.OnIdle(0);
  EXPECT_TRUE(app.IsBusy());  // the derived application is still busy
  app.m_bAppBusy = false;
  main->Disable();  // as a modal dialog does
  app.OnIdle(0);
  EXPECT_TRUE(app.IsBusy());
  main->Enable();
  app.OnIdle(0);
  EXPECT_FALSE(app.IsBusy());
  EXPECT_FALSE(wxIsBusy());
  // The application must not keep a pointer to a frame that is about to be deleted.
  app.SetTopWindow(nullptr);
  main->Destroy();
  PumpOnce();
}

TEST(App, CounterOptionsAndNames) {
  TestApp& app = GetTestApp();
  // A fresh profile: separators on, zero shown as a dash.
  EXPECT_TRUE(CQVWinApp::GetCounterThousandSep());
  EXPECT_STREQ(CQVWinApp::GetZeroDisplayStr(), "-");
  EXPECT_TRUE(CQVWinApp::SetZeroDisplay(ZERO_DISPLAY::Em));
  // The profile stores a short code for the choice, not the text shown for zero.
  EXPECT_EQ(plt::AppProfile().GetString("Option\\Display", "ZeroDisplay", ""), "EM");
  EXPECT_TRUE(CQVWinApp::SetCounterThousandSep(false));
  app.InitInstance();  // read back
  EXPECT_FALSE(CQVWinApp::GetCounterThousandSep());
  // The choices are fixed objects compared by address, so reading back must yield the very same
  // object.
  EXPECT_EQ(&CQVWinApp::GetZeroDisplay(), &ZERO_DISPLAY::Em);
  // Restores the defaults, which also go to the profile that other tests may read.
  CQVWinApp::SetCounterThousandSep(true);
  CQVWinApp::SetZeroDisplay(ZERO_DISPLAY::Dash);

  std::string name;
  // The version goes between name and platform, and an empty one leaves no double space.
  EXPECT_EQ(app.GetEventLogSourceName(name), "Tallymatch x64");
  app.SetVersion("3.1");
  EXPECT_EQ(app.GetEventLogSourceName(name), "Tallymatch 3.1 x64");
  app.SetVersion("");
  EXPECT_EQ(app.GetEventLogSourceName(name), "Tallymatch x64");

  EXPECT_FALSE(app.IsNoPrompt());
  app.SetNoPrompt(true);
  EXPECT_TRUE(CQVAppSite::IsAppNoPrompt());
  app.SetNoPrompt(false);
  app.SetAllowSignalStop(true);
  EXPECT_TRUE(app.AllowSignalStop());
  // Initialising again switches the signal stop off, unlike the display options above, which come
  // back from the profile.
  app.InitInstance();
  EXPECT_FALSE(app.AllowSignalStop());
  EXPECT_FALSE(app.HasPopupWnd());
}

}  // namespace
