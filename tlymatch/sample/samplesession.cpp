/*
 * Runs the application without a window for one sample step and takes it down again. The
 * constructor points the process-wide facades at this session's tree, workspace list and frame;
 * Start then connects the repository and restores the workspace, after which OpenRoot can open a
 * comparison for entries found by FindDataSource. Opening and closing finish asynchronously, so
 * both are waited for in PumpUntil, which keeps messages and idle work running on the calling
 * thread. The facades hold pointers into the session, so the destructor closes the workspace,
 * waits, detaches them and only then destroys the facades.
 */
#include "tlymatch/sample/samplesession.h"

#include <cstdio>
#include <thread>
#include <vector>

#include "platform/msgqueue.h"
#include "platform/profile.h"
#include "qvcom/report/qvmsg.h"
#include "tlymatch/batchrun.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/headlessframe.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymcmp/engine/cmpscriptas.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"

namespace tlysample {

namespace {

// The add-comparison dialog answered without asking: the two entries given.
class CChosenPair : public IOstrelAddCmpRootDlg {
 public:
  explicit CChosenPair(const int32_t entries[2]) : m_nEntries{entries[0], entries[1]} {}
  bool DoModal(int32_t dsEntry[2], COstrelDsList* lists[2]) override {
    for (int side = 0; side < 2; ++side) {
      dsEntry[side] = m_nEntries[side];
      lists[side] = nullptr;
    }
    return true;
  }
  // DoModal hands out null lists, so there is nothing to give back.
  void ReleaseLists(COstrelDsList*[2]) override {}

 private:
  int32_t m_nEntries[2];
};

}  // namespace

int32_t Fail(const std::string& text) {
  std::fprintf(stderr, "sample: %s\n", text.c_str());
  return -1;
}

CSampleSession::CSampleSession() {
  plt::SetAppProfileName(kProfile);
  COstrelAppFcd* app = COstrelAppFcd::Get();
  // Interactive in spirit: the workspace is restored, not run as a batch.
  app->SetCommandLineRun(0);
  COstrelDataFcdKinds::Register();
  app->SetWorkSpaceList(&m_workspaces);
  app->SetTree(&m_tree);
  COstrelCmpRootFcd::SetTreeWindow(&m_tree);
  app->SetFcdFactory([] { return new COstrelCmpRootFcd; });
  cmpscriptas::SetFactory(&COstrelScriptAsEngine::Make);
  m_pFrame = std::make_unique<CHeadlessFrame>(nullptr, nullptr);
  m_pFrame->SetTreeWnd(m_tree.GetSafeHwnd());
}

CSampleSession::~CSampleSession() {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  if (m_bStarted) app->CloseWorkSpace();
  app->SetAddCmpRootDlg(nullptr);
  // The close procedure hands what it closed to the idle pass on its own
  // thread: the idle queue may be empty for a moment while it still closes
  // a root, which would then outlive the application facade.
  PumpUntil([app] { return app->IsCloseProcIdle() && app->GetUICloseCount() == 0; });
  // The wait ends as soon as its condition holds, so messages queued since then are delivered
  // here, while the tree and the workspace list are still attached.
  plt::ProcessMessageQueue();
  COstrelCmpRootFcd::SetTreeWindow(nullptr);
  app->SetTree(nullptr);
  app->SetWorkSpaceList(nullptr);
  m_pFrame.reset();
  COstrelDataFcdKinds::Unregister();
  COstrelAppFcd::DestroyInstance();
  COstrelComFcd::DestroyInstance();
}

bool CSampleSession::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    plt::ProcessMessageQueue();
    // Tested before the deadline, so work that finishes in the last round still counts, and even a
    // zero limit gets one test.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    COstrelAppFcd::Get()->OnIdle(0);
    plt::MsgWaitAny({}, 20, 0, 0);
  }
}

int32_t CSampleSession::Start() {
  if (tlyapp::ConnectEmbeddedRepository() < 0) return Fail("the sample's repository could not be connected");
  // Set before the restore, so the destructor also closes a workspace whose restore failed.
  m_bStarted = true;
  if (COstrelAppFcd::Get()->RestoreWorkSpace(false) != 0) return Fail("the workspace could not be restored");
  return 0;
}

int32_t CSampleSession::FindDataSource(const std::string& name) {
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  // The last index is inclusive: with 2, entries 0, 1 and 2 are tried. The first match wins, and
  // an empty name never matches.
  for (int32_t entry = 0; entry <= setup.GetLastIndex(); ++entry) {
    std::string found;
    setup.GetName(found, static_cast<uint32_t>(entry));
    if (!found.empty() && found == name) return entry;
  }
  return -1;
}

NODE* CSampleSession::OpenRoot(const int32_t entries[2], bool add) {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  NODE* root = nullptr;
  if (add) {
    CChosenPair chosen(entries);
    app->SetAddCmpRootDlg(&chosen);
    root = app->AddDBMSComparison();
    // The chosen pair lives on this block's stack, so its pointer must not outlast the call.
    app->SetAddCmpRootDlg(nullptr);
  } else {
    root = app->GetCmpRoot({entries[0], entries[1]});
    if (root && app->OpenCmpRoot(root, 0) < 0) root = nullptr;
  }
  if (!root) {
    Fail("the comparison of SampleA and SampleB could not be opened");
    return nullptr;
  }
  // The opening ends, then the tree builds the root's subtree from the
  // rows it read.
  std::vector<NODE*> children;
  // The end of the opening does not mean success, hence the separate open test below. Each wait
  // has its own limit, so together they can take ten minutes; a root that stays without children
  // counts as a failure.
  const bool ended = PumpUntil([root] { return !root->IsCmpRootOpening() && !root->GetActiveType().IsActive(); });
  const bool loaded = ended && root->IsCmpRootOpen() && PumpUntil([&] {
    m_tree.GetChildren(root, children);
    return !children.empty();
  });
  if (!loaded) {
    Fail("the comparison of SampleA and SampleB did not open");
    return nullptr;
  }
  return root;
}

COstrelCmpRootFcd* CSampleSession::GetRootFcd(NODE* root) const {
  // Also null when the node has no facade yet or one of another type.
  return root ? dynamic_cast<COstrelCmpRootFcd*>(root->GetFcd()) : nullptr;
}

}  // namespace tlysample
