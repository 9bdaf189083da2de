// The headless frame and the program's own loop carrying a command-line
// batch: the workspace restore message, the end of a root's opening, tasks
// that succeed, fail or wait for a stop that a signal asks for, and the
// close procedure that ends the loop with the batch's code.
#include <gtest/gtest.h>

#include <strings.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/doubles/apptest.h"
#include "tlymcom/app/ostrelrunloop.h"
#include "tlymmn/app/headlessframe.h"
#include "tlymmn/workspace/framemsg.h"
#include "tlymmn/workspace/node.h"

namespace {

// Hears which roots opened.
class OpenRecordingScheduler : public mmntest::TestScheduler {
 public:
  void OnOpenCmpRoot(NODE* root) override { m_vOpened.push_back(root); }
  std::vector<NODE*> m_vOpened;
};

// A workspace of roots whose opening ends on a thread of its own, and tasks
// that end on theirs: "ok*" succeed, "bad*" fail, "wait*" wait for the stop
// that a signal arriving meanwhile asks for.
class FrameBatchHost : public IOstrelRunHost {
 public:
  FrameBatchHost() {
    for (const char* name : {"A", "B"}) {
      m_vRoots.push_back(std::make_unique<NODE>(NODETYPE::COMPARISON_ROOT));
      m_vRoots.back()->SetSideName(0, name);
      m_vRoots.back()->SetSideName(1, std::string(name) + "2");
    }
  }
  ~FrameBatchHost() override {
    Stop();
    for (auto& t : m_vThreads) t.join();
  }
  Root FindCmpRoot(const std::string names[2]) override {
    for (auto& r : m_vRoots)
      if (strcasecmp(r->GetSideName(0).c_str(), names[0].c_str()) == 0 &&
          strcasecmp(r->GetSideName(1).c_str(), names[1].c_str()) == 0)
        return r.get();
    return nullptr;
  }
  std::string GetCmpRootName(Root root) override { return static_cast<NODE*>(root)->GetSideName(0); }
  std::string GetWorkspaceName() override { return "W"; }
  int32_t OpenCmpRoot(Root root) override {
    auto* node = static_cast<NODE*>(root);
    node->SetCommandLineRun(true);
    if (m_setOpen.count(node)) return 2;
    m_setOpen.insert(node);
    const int32_t result = m_nOpenResult;
    const plt::WindowId frame = m_frame;
    m_vThreads.emplace_back([frame, result, node] {
      plt::Post(frame, CCmpRootOpenEndMsg{result, node});
    });
    return 0;
  }
  int32_t RunScheduledTask(Root, const std::string& task) override {
    m_vRan.push_back(task);
    const plt::WindowId frame = m_frame;
    auto end = [frame](int32_t rc) {
      plt::PostMessage(frame, CHeadlessFrame::WM_COMMAND_LINE_RESULT, static_cast<uintptr_t>(static_cast<uint32_t>(rc)),
                       0);
    };
    if (task.rfind("wait", 0) == 0) {
      // The signal comes while the task runs.
      plt::PostMessage(frame, CHeadlessFrame::WM_STOP_REQUEST, 15, 0);
      m_vThreads.emplace_back([this, end] {
        m_gate.Wait();
        end(4096);
      });
    } else {
      const int32_t rc = task.rfind("bad", 0) == 0 ? -5 : 0;
      m_vThreads.emplace_back([end, rc] { end(rc); });
    }
    return 0;
  }
  void PostBatchRun(int32_t result) override {
    plt::PostMessage(m_frame, CHeadlessFrame::WM_BATCH_RUN, static_cast<uintptr_t>(static_cast<uint32_t>(result)), 0);
  }
  void LogSchedulingError(const std::string&) override {}
  void ExitWithCode(int32_t code) override {
    ++m_nExits;
    m_nExitCode = code;
    COstrelAppFcd::Get()->CloseApp();
  }
  void Stop() { m_gate.Open(); }

  plt::WindowId m_frame = 0;
  int32_t m_nOpenResult = 0;
  std::vector<std::unique_ptr<NODE>> m_vRoots;
  std::set<NODE*> m_setOpen;
  std::vector<std::string> m_vRan;
  int m_nExits = 0;
  int32_t m_nExitCode = 12345;

 private:
  mmntest::Gate m_gate;
  std::vector<std::thread> m_vThreads;
};

class HeadlessFrameTest : public mmntest::AppTest {
 protected:
  void TearDown() override {
    m_d.ReleaseFcds();
    mmntest::AppTest::TearDown();
  }
  mmntest::WorkspaceDoubles m_d;
};

TEST_F(HeadlessFrameTest, TheBatchRunsOnTheFramesLoopAndEndsItWithItsCode) {
  struct Case {
    const char* cmdLine;
    int32_t openResult;
    int32_t exit;
    std::vector<std::string> ran;
    size_t opened;
  } cases[] = {
      {"-r A A2 ok1 ok2 -r a a2 ok3", 0, 0, {"ok1", "ok2", "ok3"}, 1},
      {"-r A A2 bad1 ok1", 0, -1, {"bad1", "ok1"}, 1},
      {"-r A A2 ok1 wait1 ok2 -r B B2 ok3", 0, 4096, {"ok1", "wait1"}, 1},
      {"-r A A2 bad1 wait1 ok1", 0, -1, {"bad1", "wait1"}, 1},
      {"-r A A2 ok1 -r B B2 ok2", -1, -1, {}, 0},
      {"-r A A2 ok1 -r B B2 ok2", COstrelAppFcd::RC_CANCEL, -1, {}, 0},
      {"-r X Y ok1 -r B B2 ok2", 0, -1, {"ok2"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmdLine);
    if (!COstrelAppFcd::Exists()) m_app = COstrelAppFcd::Get();
    m_d.Wire(m_app);
    OpenRecordingScheduler scheduler;
    m_app->SetScheduler(&scheduler);
    COstrelCmdLine* cl = new COstrelCmdLine(c.cmdLine);
    FrameBatchHost host;
    host.m_nOpenResult = c.openResult;
    COstrelRunLoop loop(*cl, host);
    {
      CHeadlessFrame frame(&loop, &scheduler);
      host.m_frame = frame.GetSafeHwnd();
      frame.SetStopHandler([&host] { host.Stop(); });
      m_app->SetCommandLineRun(1);
      int starts = 0;
      m_app->SetBatchRun([&] {
        ++starts;
        loop.Start();
      });
      // Only the message that names the frame restores the workspace.
      plt::PostMessage(frame.GetSafeHwnd(), CHeadlessFrame::WM_RESTORE_WORKSPACE, 0, 0);
      plt::PostMessage(frame.GetSafeHwnd(), CHeadlessFrame::WM_RESTORE_WORKSPACE, frame.GetSafeHwnd(), 0);
      EXPECT_EQ(frame.Run(), 0);
      EXPECT_TRUE(frame.IsQuit());
      EXPECT_EQ(starts, 1);
      EXPECT_EQ(host.m_nExits, 1);
      EXPECT_EQ(host.m_nExitCode, c.exit);
      EXPECT_EQ(host.m_vRan, c.ran);
      // Only a root that opened is armed; a failed opening tells nobody.
      EXPECT_EQ(scheduler.m_vOpened.size(), c.opened);
      EXPECT_EQ(COstrelRunLoop::ToProcessStatus(host.m_nExitCode), c.exit == 0 ? 0 : c.exit == 4096 ? 16 : 255);
    }
    EXPECT_EQ(m_app->GetWnd(), nullptr);
    m_app->SetScheduler(nullptr);
    COstrelCmdLine::DestroyInstance();
    mmntest::DestroyAppFacade();
  }
}

}  // namespace
