// The scheduler's host in the application: what reaches the main frame (the
// schedule refresh with a use of its node, the exit code of a command-line
// run) and which nodes belong to a root.
#include <gtest/gtest.h>

#include <vector>

#include "platform/msgqueue.h"
#include "platform/typedmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymmn/scheduler/ostrelappschedhost.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace {

class HostFrame : public IQVNotifyHolder, public plt::Window {
 public:
  struct Got {
    uint32_t message;
    uintptr_t wParam;
  };
  HostFrame() {
    SetNotifyWindow(this);
    CQVAppSite::SetMainFrame(this);
  }
  ~HostFrame() override {
    ClearNotifyWindow();
    CQVAppSite::SetMainFrame(nullptr);
  }
  intptr_t OnMessage(const plt::Message& msg) override {
    if (const auto* refresh = plt::ArgsOf<CScheduleRefreshMsg>(msg)) m_vRefreshed.push_back(refresh->node.get());
    return plt::Window::OnMessage(msg);
  }
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t) override {
    m_vGot.push_back({message, wParam});
    return 0;
  }
  std::vector<Got> m_vGot;
  std::vector<NODE*> m_vRefreshed;
};

}  // namespace

TEST(AppSchedHostTest, RefreshAndCommandLineResultReachTheMainFrame) {
  COstrelAppSchedHost host;
  NODE node(NODETYPE::COMPARISON_FOLDER);
  node.Acquire();
  {
    HostFrame frame;
    host.AcquireNode(&node);
    host.PostScheduleRefresh(&node);
    host.PostCommandLineResult(-1);
    plt::ProcessMessageQueue();
    ASSERT_EQ(frame.m_vGot.size(), 2u);
    EXPECT_EQ(frame.m_vGot[0].message, 0x855Bu);
    EXPECT_EQ(frame.m_vRefreshed, std::vector<NODE*>{&node});
    EXPECT_EQ(frame.m_vGot[1].message, 0x8560u);
    EXPECT_EQ(static_cast<int32_t>(frame.m_vGot[1].wParam), -1);
    // The use the refresh carried went with the message once it was handled.
    EXPECT_EQ(node.GetRefCount(), 1);
    // A refresh still queued when the frame goes gives its use back too.
    host.AcquireNode(&node);
    host.PostScheduleRefresh(&node);
    EXPECT_EQ(node.GetRefCount(), 2);
  }
  EXPECT_EQ(node.GetRefCount(), 1);
  // Without a main frame the use is given back at once.
  host.AcquireNode(&node);
  host.PostScheduleRefresh(&node);
  EXPECT_EQ(node.GetRefCount(), 1);
  // No detail objects until a layer installs them.
  EXPECT_EQ(host.AcquireDetail(&node, SYNCID::CMPTREE_DATA), nullptr);
  EXPECT_FALSE(host.IsNodeOfRoot(&node, nullptr));
  EXPECT_EQ(host.GetCmpOid(&node), -1);
}
