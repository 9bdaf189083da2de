// The workspace of database comparisons: restoring and loading it, opening,
// closing and adding comparison roots, through doubles of the window layer.
// Opening and closing a root need a connected repository (SQLite here).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/msgbox.h"
#include "platform/profile.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "testsupport/listpoolfixture.h"
#include "testsupport/doubles/apptest.h"

namespace {

// The boxes of the add-comparison command among those recorded.
std::vector<std::string> AddBoxes(const std::vector<std::string>& boxes) {
  std::vector<std::string> out;
  for (const std::string& b : boxes)
    if (b.rfind("Add New DBMS Comparison: ", 0) == 0) out.push_back(b);
  return out;
}

using mmntest::AppTest;
using mmntest::BoxRecorder;
using mmntest::TestFcd;
using mmntest::WorkspaceDoubles;

tagWorkSpaceEntry WsEntry(int32_t a, int32_t b, bool open, bool normalClose) {
  tagWorkSpaceEntry e;
  e.m_bOpen = open;
  e.m_bNormalClose = normalClose;
  e.m_nDsEntry[0] = a;
  e.m_nDsEntry[1] = b;
  return e;
}

class WorkspaceTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_d.Wire(m_app);
  }
  void TearDown() override {
    m_d.ReleaseFcds();
    AppTest::TearDown();
    COstrelComFcd::DestroyInstance();
  }
  WorkspaceDoubles m_d;
};

TEST_F(WorkspaceTest, RestoreMakesADefaultWorkspaceWhenNoneIsCurrent) {
  EXPECT_EQ(m_app->RestoreWorkSpace(false), 0);
  ASSERT_EQ(m_d.ws.m_vWs.size(), 1u);
  EXPECT_EQ(m_d.ws.m_vWs[0].name, "Workspace");
  EXPECT_EQ(plt::AppProfile().GetInt("WorkSpace64", "Current", -1), 0);
  EXPECT_EQ(m_app->GetWorkSpace(), 0u);
  ASSERT_NE(m_app->GetWorkSpaceNode(), nullptr);
  EXPECT_TRUE(m_app->GetWorkSpaceNode()->IsWorkSpace());
  EXPECT_EQ(m_app->GetWorkSpaceNode()->GetNodeName(), "Workspace");
}

// Closing the nodes' items tells the tabs of each; without a repository
// there is no name to show.
TEST_F(WorkspaceTest, ClosingNodesTellsTheirTabsAndANameNeedsARepository) {
  // The removal worker holds the nodes while it runs.
  NODE* a = new NODE(NODETYPE::RESULTSET);
  NODE* b = new NODE(NODETYPE::RESULTSET);
  a->Acquire();
  b->Acquire();
  EXPECT_EQ(m_app->Close(NodeList{}), 0);
  EXPECT_TRUE(m_d.tabs.m_vClosedNodes.empty());
  EXPECT_EQ(m_app->Close(NodeList{a, b}), 0);
  m_app->WaitNodeWorkers();
  EXPECT_EQ(m_d.tabs.m_vClosedNodes, (std::vector<NODE*>{a, b}));
  a->Release(0);
  b->Release(0);
  mmntest::TestView view;
  m_app->SetWnd(&view);
  m_app->RefreshRepositoryName();
  EXPECT_TRUE(view.m_vRepositoryNames.empty());
  m_app->SetWnd(nullptr);
}

TEST_F(WorkspaceTest, RestoreFailsWhenNoWorkspaceCanBeMadeOrShown) {
  tlytest::HubCapture hub;
  m_d.ws.m_bRefuseAdd = true;
  EXPECT_EQ(m_app->RestoreWorkSpace(true), -1);
  EXPECT_TRUE(hub->HasMsg("Failed to create default workspace")) << hub->Dump();
  EXPECT_FALSE(plt::AppProfile().HasValue("WorkSpace64", "Current"));
  m_d.ws.m_bRefuseAdd = false;
  m_d.tree.m_bRefuseWorkSpace = true;
  EXPECT_EQ(m_app->RestoreWorkSpace(true), -1);
  EXPECT_EQ(m_app->GetWorkSpace(), uint32_t(-1));
  EXPECT_EQ(m_app->OpenWorkSpace(), -1);
}

TEST_F(WorkspaceTest, ARepositoryChangeWaitsForPagesThatObject) {
  EXPECT_TRUE(m_app->AllowRepositoryChange());
  mmntest::TestView view;
  m_app->SetWnd(&view);
  EXPECT_TRUE(m_app->AllowRepositoryChange());
  view.m_nCloseQuery = 1;
  EXPECT_FALSE(m_app->AllowRepositoryChange());
  m_app->SetWnd(nullptr);
}

TEST_F(WorkspaceTest, LoadAddsOneRootPerEntryAndMarksThoseToReopen) {
  m_d.ws.m_vWs.push_back({"Mine", {WsEntry(1, 2, true, true), WsEntry(3, 4, true, false), WsEntry(5, 6, false, true)}});
  plt::AppProfile().WriteInt("WorkSpace64", "Current", 0);
  int batch = 0;
  m_app->SetBatchRun([&] { ++batch; });
  // Without a repository nothing opens, and the restore still succeeds.
  EXPECT_EQ(m_app->RestoreWorkSpace(true), 0);
  EXPECT_EQ(batch, 0);
  std::vector<NODE*> roots;
  ASSERT_EQ(m_app->GetCmpRoots(roots), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(roots[i]->GetWorkSpaceEntry(), i);
    EXPECT_EQ(roots[i]->GetDsEntry(0), 2 * i + 1);
    EXPECT_EQ(roots[i]->GetDsEntry(1), 2 * i + 2);
  }
  EXPECT_TRUE(roots[0]->IsReopen());
  EXPECT_FALSE(roots[1]->IsReopen());
  EXPECT_FALSE(roots[2]->IsReopen());
  EXPECT_TRUE(m_d.made.empty());
  EXPECT_EQ(m_app->GetCmpRoot({4, 3}), roots[1]);
  bool swapped = false;
  EXPECT_EQ(m_app->GetCmpRoot({6, 5}, &swapped), roots[2]);
  EXPECT_TRUE(swapped);
  EXPECT_EQ(m_app->GetNodeFromDsEntry({6, 5}), nullptr);
  EXPECT_EQ(m_app->GetNodeFromDsEntry({5, 6}), roots[2]);
  EXPECT_EQ(m_app->GetNodeFromWsEntry(1), roots[1]);

  // A command-line run starts the batch run instead of opening.
  m_app->SetCommandLineRun(1);
  EXPECT_EQ(m_app->RestoreWorkSpace(true), 0);
  EXPECT_EQ(batch, 1);
}

TEST_F(WorkspaceTest, OpenCmpRootRefusesWhatItCannotOpen) {
  m_d.ws.m_vWs.push_back({"W", {WsEntry(1, 2, false, true)}});
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  std::vector<NODE*> roots;
  m_app->GetCmpRoots(roots);
  EXPECT_EQ(m_app->OpenCmpRoot(nullptr, 0), -2);
  EXPECT_EQ(m_app->OpenCmpRoot(m_app->GetWorkSpaceNode(), 0), -2);
  // No repository connected.
  EXPECT_EQ(m_app->OpenCmpRoot(roots[0], 0), -1);
  EXPECT_TRUE(m_d.made.empty());
  EXPECT_EQ(roots[0]->GetFcd(), nullptr);
  // A root that is not open closes to 1.
  EXPECT_EQ(m_app->CloseCmpRoot(roots[0], 7), 1);
  EXPECT_EQ(m_app->CloseCmpRoot(nullptr, 0), 1);
}

TEST_F(WorkspaceTest, AddDBMSComparisonAddsOpensOrSelects) {
  BoxRecorder boxes;
  m_d.ws.m_vWs.push_back({"W", {WsEntry(2, 1, false, true)}});
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  // Cancel: nothing, the lists go back.
  m_d.dlg.m_bOk = false;
  EXPECT_EQ(m_app->AddDBMSComparison(), nullptr);
  EXPECT_EQ(m_d.dlg.m_nReleased, 1);
  m_d.dlg.m_bOk = true;

  // The swapped root is closed: a second root in the order given.
  NODE* added = m_app->AddDBMSComparison();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetDsEntry(0), 1);
  EXPECT_EQ(added->GetDsEntry(1), 2);
  std::vector<NODE*> roots;
  EXPECT_EQ(m_app->GetCmpRoots(roots), 2u);
  ASSERT_EQ(m_d.ws.m_vWs[0].entries.size(), 2u);
  const tagWorkSpaceEntry& e = m_d.ws.m_vWs[0].entries[1];
  EXPECT_TRUE(e.m_bOpen && e.m_bNormalClose && e.m_bExpand);
  EXPECT_TRUE(e.m_strName.empty());
  EXPECT_EQ(e.m_nDsEntry[0], 1);
  EXPECT_EQ(e.m_nDsEntry[1], 2);
  ASSERT_EQ(m_d.made.size(), 1u);
  EXPECT_EQ(m_d.made[0]->m_nOpen, 1);
  EXPECT_EQ(m_d.made[0]->m_pRoot, added);
  EXPECT_EQ(added->GetFcd(), m_d.made[0]);
  // The lists went to the new facade.
  EXPECT_EQ(m_d.dlg.m_nReleased, 1);

  // The same pair again while it is open: selected, no message, no facade.
  m_d.tree.m_pSelected = nullptr;
  EXPECT_EQ(m_app->AddDBMSComparison(), nullptr);
  EXPECT_EQ(m_d.tree.m_pSelected, added);
  EXPECT_TRUE(AddBoxes(boxes.m_vBoxes).empty());
  EXPECT_EQ(m_d.made.size(), 1u);
  EXPECT_EQ(m_d.dlg.m_nReleased, 2);

  // The other order while (1, 2) is open: the first root (2, 1) is found
  // swapped; it is closed, so it opens (no second facade for the pair (1,2)).
  m_d.dlg.m_nIds[0] = 2;
  m_d.dlg.m_nIds[1] = 1;
  NODE* reopened = m_app->AddDBMSComparison();
  EXPECT_EQ(reopened, roots[0]);
  EXPECT_EQ(m_d.made.size(), 2u);
  EXPECT_EQ(m_app->GetCmpRoots(roots), 2u);

  // Only a swapped open root: the message names it and nothing opens.
  m_d.ws.m_vWs[0].entries.clear();
  WorkspaceDoubles other;
  other.Wire(m_app);
  other.ws.m_vWs.push_back({"W", {WsEntry(5, 6, false, true)}});
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  other.dlg.m_nIds[0] = 5;
  other.dlg.m_nIds[1] = 6;
  NODE* root56 = m_app->AddDBMSComparison();
  ASSERT_NE(root56, nullptr);
  other.dlg.m_nIds[0] = 6;
  other.dlg.m_nIds[1] = 5;
  EXPECT_EQ(m_app->AddDBMSComparison(), nullptr);
  std::vector<std::string> shown = AddBoxes(boxes.m_vBoxes);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Add New DBMS Comparison: DBMS comparison with swapped sides is already open for "),
            std::string::npos)
      << shown[0];
  EXPECT_EQ(other.made.size(), 1u);
  EXPECT_EQ(other.tree.m_pSelected, root56);
  other.ReleaseFcds();
  m_d.Wire(m_app);
}

// Opening and closing roots with a repository connected.
class WorkspaceRepoTest : public pooltest::ListPoolFixture {
 protected:
  void SetUp() override {
    ListPoolFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    TestFcd::s_nDestroyed = 0;
    m_app = COstrelAppFcd::Get();
    m_d.Wire(m_app);
    m_app->SetScheduler(&m_scheduler);
    m_d.ws.m_vWs.push_back({"W", {WsEntry(1, 2, true, true), WsEntry(3, 4, false, true)}});
    plt::AppProfile().WriteInt("WorkSpace64", "Current", 0);
  }
  void TearDown() override {
    m_d.ReleaseFcds();
    mmntest::DestroyAppFacade();
    ListPoolFixture::TearDown();
  }
  NODE* Root(size_t i) {
    std::vector<NODE*> roots;
    m_app->GetCmpRoots(roots);
    return i < roots.size() ? roots[i] : nullptr;
  }
  class Scheduler : public mmntest::TestScheduler {
   public:
    void OnCloseCmpRoot(NODE*) override { ++m_nClosed; }
    int m_nClosed = 0;
  };
  COstrelAppFcd* m_app = nullptr;
  WorkspaceDoubles m_d;
  Scheduler m_scheduler;
};

TEST_P(WorkspaceRepoTest, RestoreReopensRootsThatWereOpenAndClosedNormally) {
  EXPECT_EQ(m_app->RestoreWorkSpace(true), 0);
  ASSERT_EQ(m_d.made.size(), 1u);
  EXPECT_EQ(Root(0)->GetFcd(), m_d.made[0]);
  EXPECT_EQ(Root(1)->GetFcd(), nullptr);
  // Opening clears the mark and writes the entry's open flag false until
  // the open ends.
  EXPECT_FALSE(Root(0)->IsReopen());
  EXPECT_FALSE(m_app->IsReopen(Root(0)));
  EXPECT_EQ(m_d.ws.m_vCalls, (std::vector<std::string>{"Open 0=0"}));
}

TEST_P(WorkspaceRepoTest, OpenCmpRootNeverMakesASecondFacade) {
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  NODE* root = Root(1);
  EXPECT_EQ(m_app->OpenCmpRoot(root, 0), 0);
  ASSERT_EQ(m_d.made.size(), 1u);
  EXPECT_EQ(m_d.tree.m_pSelected, root);
  // Still opening: 1; open: 2; neither makes a facade.
  EXPECT_EQ(m_app->OpenCmpRoot(root, 0), 1);
  m_d.made[0]->m_bOpening = false;
  m_d.made[0]->m_bConnected = true;
  EXPECT_EQ(m_app->OpenCmpRoot(root, 0), 2);
  EXPECT_EQ(m_d.made.size(), 1u);
  EXPECT_EQ(m_app->GetFcdUseCount(m_d.made[0]), 1);
  std::vector<int32_t> connected;
  EXPECT_EQ(m_app->GetConnectedEntries(connected), 2u);
  EXPECT_EQ(connected, (std::vector<int32_t>{3, 4}));
}

// A root closed while it opened opens again only once that opening ended:
// two openings of one root never connect at once.
TEST_P(WorkspaceRepoTest, ARootClosedWhileOpeningOpensAgainOnceThatOpeningEnded) {
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  NODE* root = Root(1);
  ASSERT_EQ(m_app->OpenCmpRoot(root, 0), 0);
  TestFcd* old = m_d.made[0];
  // The opening thread's own use of the facade.
  m_app->AcquireFcd(old);
  ASSERT_EQ(m_app->CloseCmpRoot(root, 0), 0);
  EXPECT_EQ(root->GetFcd(), nullptr);
  m_d.tree.m_pSelected = nullptr;
  EXPECT_EQ(m_app->OpenCmpRoot(root, 0), 1);
  EXPECT_EQ(m_d.made.size(), 1u);
  EXPECT_EQ(m_d.tree.m_pSelected, root);
  old->m_bOpening = false;
  m_app->ReleaseFcd(old);
  EXPECT_EQ(m_app->OpenCmpRoot(root, 0), 0);
  ASSERT_EQ(m_d.made.size(), 2u);
  EXPECT_EQ(root->GetFcd(), m_d.made[1]);
}

TEST_P(WorkspaceRepoTest, CloseCmpRootAsksTabsAndTellsEveryoneInOrder) {
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  NODE* root = Root(0);
  ASSERT_EQ(m_app->OpenCmpRoot(root, 0), 0);
  TestFcd* fcd = m_d.made[0];
  m_d.tabs.m_vTabs = {{fcd, false}, {nullptr, false}, {fcd, true}, {fcd, false}};
  m_d.tabs.m_nCurrent = 3;
  // A refusing tab leaves the root open.
  EXPECT_EQ(m_app->CloseCmpRoot(root, COstrelAppFcd::CLOSE_ASK_TABS), 0x1000);
  EXPECT_EQ(root->GetFcd(), fcd);
  EXPECT_FALSE(fcd->IsClosing());
  EXPECT_EQ(m_d.tabs.m_vAsked.front(), 3) << "the current tab is asked first";
  // The others were closed, up to the refusing one.
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 2u);
  EXPECT_TRUE(m_d.ws.m_vCalls.size() == 1) << "nothing written but the open";

  for (auto& tab : m_d.tabs.m_vTabs) tab.refuse = false;
  m_d.ws.m_vCalls.clear();
  EXPECT_EQ(m_app->CloseCmpRoot(root, COstrelAppFcd::CLOSE_ASK_TABS | COstrelAppFcd::CLOSE_SAVE_TABS |
                                          COstrelAppFcd::CLOSE_NOT_OPEN),
            0);
  EXPECT_EQ(m_d.tabs.m_vTabs.size(), 1u);
  EXPECT_EQ(fcd->m_nClosePopups, 1);
  EXPECT_EQ(fcd->m_nSaveOpenState, 1);
  EXPECT_EQ(fcd->m_nStopOpen, 1) << "a root closed while it opens stops opening";
  EXPECT_EQ(m_scheduler.m_nClosed, 1);
  EXPECT_EQ(m_d.tabs.m_vCalls, (std::vector<std::string>{"OnCloseCmpRoot"}));
  EXPECT_EQ(m_d.tree.m_vCalls,
            (std::vector<std::string>{"SaveCmpRootState", "PrepareForCmpRootClose", "CloseCmpRoot"}));
  EXPECT_EQ(m_d.ws.m_vCalls, (std::vector<std::string>{"NormalClose 0=1", "LastNormalClose 0", "Open 0=0"}));
  EXPECT_EQ(root->GetFcd(), nullptr);
  EXPECT_EQ(m_app->GetFcdUseCount(fcd), 0);
  // Closed now: a second close is 1.
  EXPECT_EQ(m_app->CloseCmpRoot(root, 0), 1);
  m_app->CloseProcProcessAllWait();
  while (m_app->GetUICloseCount()) m_app->OnIdle(0);
  EXPECT_EQ(TestFcd::s_nDestroyed, 1);
}

// The exit with a root still opening: the opening is stopped, and the window
// quits only after the opening thread has let go of the facade and the
// facade is gone, since the pools the opening uses go right after.
TEST_P(WorkspaceRepoTest, TheExitWaitsForARootStillOpening) {
  mmntest::TestView view;
  m_app->SetWnd(&view);
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  NODE* root = Root(0);
  ASSERT_EQ(m_app->OpenCmpRoot(root, 0), 0);
  TestFcd* fcd = m_d.made[0];
  // The opening thread's own use of the facade.
  m_app->AcquireFcd(fcd);
  // Waits for the condition, with idle passes or (idle false) without.
  auto waitFor = [&](const std::function<bool()>& done, bool idle) {
    for (uint64_t end = plt::GetTickCount64() + 60000; !done();) {
      if (plt::GetTickCount64() > end) return false;
      if (!idle || !m_app->OnIdle(0)) std::this_thread::yield();
    }
    return true;
  };

  EXPECT_EQ(m_app->CloseApp(), 0);
  EXPECT_EQ(fcd->m_nStopOpen, 1);
  EXPECT_EQ(root->GetFcd(), nullptr);
  // The exit's quit unit is met while the root still opens: no quit.
  ASSERT_TRUE(waitFor([&] { return m_app->GetUICloseCount(true) > 0; }, false));
  while (m_app->GetUICloseCount()) m_app->OnIdle(0);
  EXPECT_EQ(view.m_nQuit, 0);
  EXPECT_EQ(TestFcd::s_nDestroyed, 0);

  // The opening ends and lets go: the facade goes first, then the window.
  fcd->m_bOpening = false;
  m_app->ReleaseFcd(fcd);
  EXPECT_TRUE(waitFor([&] { return view.m_nQuit > 0; }, true));
  EXPECT_EQ(TestFcd::s_nDestroyed, 1);
  m_app->SetWnd(nullptr);
}

TEST_P(WorkspaceRepoTest, CloseWorkSpaceSavesTabsAndClosesEveryRoot) {
  m_d.ws.m_vWs[0].entries.push_back(WsEntry(2, 5, false, true));
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  for (size_t i = 0; i < 3; ++i) ASSERT_EQ(m_app->OpenCmpRoot(Root(i), 0), 0);
  for (TestFcd* f : m_d.made) {
    f->m_bOpening = false;
    f->m_bConnected = true;
  }
  // Two open roots share entry 2: it is listed once.
  std::vector<int32_t> connected;
  EXPECT_EQ(m_app->GetConnectedEntries(connected), 5u);
  EXPECT_EQ(connected, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  m_d.tabs.m_vTabs = {{m_d.made[0], false}, {m_d.made[2], false}};
  // A root of a command-line run keeps its tabs unsaved.
  Root(1)->SetCommandLineRun(true);
  EXPECT_EQ(m_app->CloseWorkSpace(), 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Root(i)->GetFcd(), nullptr) << i;
  EXPECT_EQ(m_d.made[0]->m_nSaveOpenState, 1);
  EXPECT_EQ(m_d.made[1]->m_nSaveOpenState, 0);
  EXPECT_EQ(m_d.made[2]->m_nSaveOpenState, 1);
  EXPECT_TRUE(m_d.tabs.m_vTabs.empty());
  EXPECT_EQ(m_app->GetConnectedEntries(connected), 0u);
}

// Every root but the node's closes; a refused close stops the rest.
TEST_P(WorkspaceRepoTest, ClosingTheOtherComparisonsKeepsTheNodesRootAndStopsAtARefusal) {
  m_d.ws.m_vWs[0].entries.push_back(WsEntry(2, 5, false, true));
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  for (size_t i = 0; i < 3; ++i) ASSERT_EQ(m_app->OpenCmpRoot(Root(i), 0), 0);
  for (TestFcd* f : m_d.made) f->m_bOpening = false;
  NODE* keep = Root(1);
  // Both other roots have a tab that refuses: the first refusal ends the run.
  m_d.tabs.m_vTabs = {{m_d.made[0], true}, {m_d.made[2], true}};
  EXPECT_EQ(m_app->CloseOtherDBMSComparisons(keep), COstrelAppFcd::RC_CANCEL);
  EXPECT_EQ(m_d.tabs.m_vAsked.size(), 1u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Root(i)->GetFcd(), m_d.made[i]) << i;
  for (auto& tab : m_d.tabs.m_vTabs) tab.refuse = false;
  EXPECT_EQ(m_app->CloseOtherDBMSComparisons(keep), 0);
  EXPECT_EQ(Root(0)->GetFcd(), nullptr);
  EXPECT_EQ(Root(1)->GetFcd(), m_d.made[1]);
  EXPECT_EQ(Root(2)->GetFcd(), nullptr);
  EXPECT_TRUE(m_d.tabs.m_vTabs.empty());
  EXPECT_FALSE(m_app->IsReopen(Root(0))) << "asked closes are not reopened";
}

// A repository change closes every root and opens each again once its
// close completed; a disconnect closes them for good.
TEST_P(WorkspaceRepoTest, ARepositoryChangeReopensTheRootsItClosed) {
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  for (size_t i = 0; i < 2; ++i) ASSERT_EQ(m_app->OpenCmpRoot(Root(i), 0), 0);
  for (TestFcd* f : m_d.made) f->m_bOpening = false;
  m_app->OnRepositoryChanging();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(Root(i)->GetFcd(), nullptr) << i;
    EXPECT_TRUE(m_app->IsReopen(Root(i))) << i;
  }
  m_d.tree.m_vRefreshed.clear();
  m_app->OnCmpRootCloseComplete(Root(0));
  ASSERT_EQ(m_d.made.size(), 3u);
  EXPECT_EQ(Root(0)->GetFcd(), m_d.made[2]);
  EXPECT_FALSE(m_app->IsReopen(Root(0)));
  ASSERT_FALSE(m_d.tree.m_vRefreshed.empty());
  EXPECT_EQ(m_d.tree.m_vRefreshed.front(), Root(0)) << "the closed item is drawn first";
  m_d.made[2]->m_bOpening = false;
  m_app->OnRepositoryDisconnecting();
  EXPECT_EQ(Root(0)->GetFcd(), nullptr);
  EXPECT_FALSE(m_app->IsReopen(Root(1)));
  m_app->OnCmpRootCloseComplete(Root(1));
  EXPECT_EQ(Root(1)->GetFcd(), nullptr);
  EXPECT_EQ(m_d.made.size(), 3u);
}

TEST_P(WorkspaceRepoTest, AScheduleChangeRedrawsTheNodeUnlessItsComparisonCloses) {
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  NODE* root = Root(0);
  ASSERT_EQ(m_app->OpenCmpRoot(root, 0), 0);
  TestFcd* fcd = m_d.made[0];
  NODE child(NODETYPE::RESULTSET);
  child.AcquireFcd(fcd);
  m_d.tree.m_vRefreshed.clear();
  m_app->OnNodeScheduleChanged(nullptr);
  m_app->OnNodeScheduleChanged(&child);
  EXPECT_EQ(m_d.tabs.m_vLabelled, std::vector<NODE*>{&child});
  EXPECT_EQ(m_d.tree.m_vRefreshed, std::vector<NODE*>{&child});
  // Closing: the tabs are left alone, and only a root's tree item is drawn.
  fcd->m_bClosing = true;
  m_d.tabs.m_vLabelled.clear();
  m_d.tree.m_vRefreshed.clear();
  m_app->OnNodeScheduleChanged(&child);
  m_app->OnNodeScheduleChanged(root);
  EXPECT_TRUE(m_d.tabs.m_vLabelled.empty());
  EXPECT_EQ(m_d.tree.m_vRefreshed, std::vector<NODE*>{root});
  fcd->m_bClosing = false;
  child.ReleaseFcd();
}

TEST_P(WorkspaceRepoTest, TheRepositoryEntrysNameReachesTheMainFrame) {
  mmntest::TestView view;
  m_app->SetWnd(&view);
  const uint32_t entry = Store(m_rep->ConnString(), "Team repository");
  ASSERT_EQ(COstrelDsSetup::Get().SetRepository(entry), 0);
  m_app->RefreshRepositoryName();
  EXPECT_EQ(view.m_vRepositoryNames, std::vector<std::string>{"Team repository"});
  m_app->SetWnd(nullptr);
}

TEST_P(WorkspaceRepoTest, ADeletedDataSourceTakesItsRootsAlong) {
  m_d.ws.m_vWs[0].entries.push_back(WsEntry(4, 7, false, true));
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  NODE* keep = Root(0);
  m_app->OnDsEntryDelete(-1);
  EXPECT_TRUE(m_d.ws.m_vDeletedEntries.empty());
  m_app->OnDsEntryDelete(4);
  EXPECT_EQ(m_d.ws.m_vDeletedEntries, (std::vector<int32_t>{1, 2}));
  std::vector<NODE*> roots;
  EXPECT_EQ(m_app->GetCmpRoots(roots), 1u);
  EXPECT_EQ(roots[0], keep);
}

TEST_P(WorkspaceRepoTest, RootNamesFollowTheDataSourceSetup) {
  uint32_t a = Store(m_listConn, "Left");
  uint32_t b = Store(m_listConn, "Right");
  m_d.ws.m_vWs[0].entries = {WsEntry(int32_t(a), int32_t(b), false, true)};
  ASSERT_EQ(m_app->LoadWorkSpace(0), 0);
  EXPECT_EQ(Root(0)->GetSideName(0), "Left");
  EXPECT_EQ(Root(0)->GetSideName(1), "Right");
  ASSERT_EQ(COstrelDsSetup::Get().UpdateEntryName(a, "Renamed"), 0);
  int sorts = m_d.tree.m_nSort;
  m_app->OnDsEntryNameChanged(int32_t(a));
  EXPECT_EQ(Root(0)->GetSideName(0), "Renamed");
  EXPECT_EQ(m_d.tree.m_nSort, sorts);
  m_d.ws.m_vWs[0].keepSorted = true;
  m_app->OnDsEntryNameChanged(int32_t(a));
  EXPECT_EQ(m_d.tree.m_nSort, sorts + 1);
}

// What the wizard double does, set by the test.
struct WizardScript {
  bool canUpdate = true;
  long connect = 0;
  bool supported = true;
  int32_t result = 0;
  std::function<void()> run;
  int made = 0, runs = 0, disconnects = 0;
  int32_t from = 0, to = 0;
};

class TestWizard : public IOstrelRepWizard {
 public:
  explicit TestWizard(WizardScript& s) : m_s(s) { ++m_s.made; }
  bool CanUpdateRepositoryLevel(int32_t from, int32_t to) override {
    m_s.from = from;
    m_s.to = to;
    return m_s.canUpdate;
  }
  long Connect() override { return m_s.connect; }
  void Disconnect() override { ++m_s.disconnects; }
  std::string GetLoginID() override { return "ann"; }
  bool IsRepSupported() override { return m_s.supported; }
  int32_t DoModal() override {
    ++m_s.runs;
    if (m_s.run) m_s.run();
    return m_s.result;
  }

 private:
  WizardScript& m_s;
};

TEST_P(WorkspaceRepoTest, AnOlderRepositoryMayBeUpdatedThroughTheWizard) {
  tagDataSourceEntry e;
  e.m_nEntry = 1;
  e.m_strName = "Repo";
  e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
  WizardScript script;
  m_app->SetRepWizardFactory([&](const tagDataSourceEntry&, void*) { return std::make_unique<TestWizard>(script); });
  BoxRecorder boxes;
  // The current level connects without the wizard.
  EXPECT_EQ(m_app->ConnectToRepository(e, nullptr), 0);
  EXPECT_EQ(script.made, 0);

  // An older repository: level 142.
  Exec("update ostrel_repository set replevel = 142 where rep_type_cd = 'CUR'");
  struct Case {
    const char* what;
    bool canUpdate;
    long connect;
    bool supported;
    int answer;
    int32_t result;
    int questions, runs;
  } cases[] = {
      {"no update from that level", false, 0, true, 6, 0, 0, 0},
      {"the wizard cannot connect", true, -1, true, 6, 0, 0, 0},
      {"the DBMS cannot host it", true, 0, false, 6, 0, 0, 0},
      {"the user says no", true, 0, true, 7, 0, 1, 0},
      {"the wizard is cancelled", true, 0, true, 6, 0x1001, 1, 1},
      {"the wizard fails", true, 0, true, 6, -1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = WizardScript{};
    script.canUpdate = c.canUpdate;
    script.connect = c.connect;
    script.supported = c.supported;
    script.result = c.result;
    boxes.m_vBoxes.clear();
    boxes.m_nAnswer = c.answer;
    tlytest::HubCapture hub;
    EXPECT_EQ(m_app->ConnectToRepository(e, nullptr), -1);
    EXPECT_EQ(script.made, 1);
    EXPECT_EQ(script.from, 142);
    EXPECT_EQ(script.to, 145);
    EXPECT_EQ(script.runs, c.runs);
    size_t questions = 0;
    for (const std::string& b : boxes.m_vBoxes) questions += b.rfind("Update Repository: ", 0) == 0;
    EXPECT_EQ(questions, size_t(c.questions));
    EXPECT_EQ(hub->HasMsg("Can not use repository 'Repo' because its level is lower than the application repository "
                          "level and hosting repository on this DBMS is not supported for this application version"),
              !c.supported)
        << hub->Dump();
  }

  // Yes, and the wizard brings the repository up: connected.
  script = WizardScript{};
  script.run = [&] { Exec("update ostrel_repository set replevel = 145 where rep_type_cd = 'CUR'"); };
  boxes.m_vBoxes.clear();
  boxes.m_nAnswer = 6;
  EXPECT_EQ(m_app->ConnectToRepository(e, nullptr), 0);
  EXPECT_EQ(script.runs, 1);
  EXPECT_EQ(script.disconnects, 1);
  std::string question;
  for (const std::string& b : boxes.m_vBoxes)
    if (b.rfind("Update Repository: ", 0) == 0) question = b;
  EXPECT_EQ(question.rfind("Update Repository: Repository level for data source 'Repo' is lower than the application "
                           "repository level.\n\nDo you want to update the repository",
                           0),
            0u)
      << question;
  EXPECT_NE(question.find("Your logid is 'ann'."), std::string::npos) << question;
  EXPECT_TRUE(COstrelComFcd::Get()->IsConnectedToRepository());
}

// From the command line nobody can run the wizard: the refusal of an older
// repository says how it is updated.
TEST_P(WorkspaceRepoTest, AnOlderRepositoryOnTheCommandLineSaysHowToUpdateIt) {
  tagDataSourceEntry e;
  e.m_nEntry = 1;
  e.m_strName = "Repo";
  e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
  Exec("update ostrel_repository set replevel = 130 where rep_type_cd = 'CUR'");
  m_app->SetCommandLineRun(1);
  tlytest::HubCapture hub;
  EXPECT_EQ(m_app->ConnectToRepository(e, nullptr), -1);
  EXPECT_TRUE(hub->HasMsg("Can not use repository 'Repo' because its level is lower")) << hub->Dump();
  EXPECT_TRUE(hub->HasMsg("Repository 'Repo' is at level 130; this program needs level 145. Update it with: tlymatch "
                          "-p " +
                          plt::GetAppProfileName() + " --update-repository"))
      << hub->Dump();
  m_app->SetCommandLineRun(0);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WorkspaceRepoTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
