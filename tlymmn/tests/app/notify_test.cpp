// The notification registry and its broadcasts.
#include <gtest/gtest.h>

#include <thread>

#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::Gate;
using mmntest::TestItem;

class NotifyTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_node.SetRsType(0, RSTYPE::QUERY);
    m_node.SetRsOid(0, 1);
  }
  // An open item of the kind, registered for the node.
  TestItem* OpenRegistered(const SYNCID& kind, NODE* node) {
    auto* item = new TestItem(kind);
    tagOpenKey key(kind, node, 0);
    key.m_nExtra = m_nNext++;  // each item an entry of its own
    Open(key, item, node);
    m_app->RegisterForNotify(item, kind, node);
    return item;
  }
  void CloseAll(std::initializer_list<TestItem*> items) {
    for (TestItem* i : items) m_app->Close(i, nullptr, 0);
    // Their registrations name nodes of this test: they go before the nodes do.
    m_app->CloseProcProcessAllWait();
  }
  NODE m_node{NODETYPE::RESULTSET};
  int32_t m_nNext = 0;
};

TEST_F(NotifyTest, TargetsAreTheItemsOfTheRaisersKindAndNode) {
  NODE other(NODETYPE::RESULTSET);
  other.SetRsType(0, RSTYPE::QUERY);
  other.SetRsOid(0, 2);
  TestItem* raiser = OpenRegistered(SYNCID::CMPQUERY_FCD, &m_node);
  TestItem* sameKind = OpenRegistered(SYNCID::CMPQUERY_FCD, &m_node);
  TestItem* otherKind = OpenRegistered(SYNCID::CMPQUERY_DATA, &m_node);
  TestItem* otherNode = OpenRegistered(SYNCID::CMPQUERY_FCD, &other);
  raiser->m_pFakeNode = &m_node;
  m_app->OnSaveBegin(raiser, &m_node, nullptr);
  m_app->OnFirstDifference(raiser, nullptr);
  EXPECT_EQ(sameKind->Notes(), (std::vector<std::string>{"SaveBegin", "FirstDifference"}));
  EXPECT_EQ(raiser->Notes(), (std::vector<std::string>{"SaveBegin", "FirstDifference"}));
  EXPECT_TRUE(otherKind->Notes().empty());
  EXPECT_TRUE(otherNode->Notes().empty());
  // An item that is not open is not called.
  TestItem loose(SYNCID::CMPQUERY_FCD);
  m_app->RegisterForNotify(&loose, SYNCID::CMPQUERY_FCD, &m_node);
  m_app->OnSaveBegin(raiser, &m_node, nullptr);
  EXPECT_TRUE(loose.Notes().empty());
  EXPECT_EQ(m_app->UnregisterForNotify(&loose), 1);
  CloseAll({raiser, sameKind, otherKind, otherNode});
}

TEST_F(NotifyTest, RegistrationCounts) {
  TestItem item(SYNCID::CMPQUERY_FCD);
  EXPECT_EQ(m_app->RegisterForNotify(&item, SYNCID::CMPQUERY_FCD, &m_node), 0);
  EXPECT_EQ(m_app->RegisterForNotify(&item, SYNCID::CMPQUERY_FCD, &m_node), 1);
  EXPECT_EQ(m_app->RegisterForNotify(&item, SYNCID::CMPQUERY_DATA, &m_node), 1);
  EXPECT_EQ(m_app->UnregisterForNotify(&item, SYNCID::CMPQUERY_DATA, &m_node), 0);
  EXPECT_EQ(m_app->UnregisterForNotify(&item, SYNCID::CMPQUERY_DATA, &m_node), -1);
  EXPECT_EQ(m_app->UnregisterForNotify(&item), 1);
  EXPECT_EQ(m_app->UnregisterForNotify(&item), 0);
}

TEST_F(NotifyTest, ASyncScriptEventOfAnotherSaveAsTypeReachesNoTarget) {
  TestItem* raiser = OpenRegistered(SYNCID::CMPQUERY_FCD, &m_node);
  TestItem* target = OpenRegistered(SYNCID::CMPQUERY_FCD, &m_node);
  raiser->m_pFakeNode = &m_node;
  SAVEUPDATES_AS pending;
  SAVEUPDATES_AS script;
  script.m_pType = &UPDATESTYPE::SyncScript;
  struct {
    const SAVEUPDATES_AS* saveAs;
    size_t want;
  } cases[] = {{nullptr, 0}, {&pending, 0}, {&script, 1}};
  for (auto& c : cases) {
    size_t before = target->Notes().size();
    m_app->OnGenerateSyncScriptBegin(raiser, &m_node, nullptr, c.saveAs);
    EXPECT_EQ(target->Notes().size() - before, c.want);
  }
  CloseAll({raiser, target});
}

TEST_F(NotifyTest, ATargetClosingDuringTheBroadcastIsFreedOnlyAfterTheCall) {
  TestItem* raiser = OpenRegistered(SYNCID::CMPQUERY_FCD, &m_node);
  TestItem* target = OpenRegistered(SYNCID::CMPQUERY_FCD, &m_node);
  raiser->m_pFakeNode = &m_node;
  bool aliveAfterClose = false;
  target->m_fnOnNote = [&](const std::string&) {
    // The target's own last use goes while it is being called.
    m_app->Close(target, nullptr, 0);
    m_app->CloseProcProcessAllWait();
    while (m_app->GetUICloseCount()) m_app->OnIdle(0);
    aliveAfterClose = TestItem::s_nDestroyed.load() == 0;
  };
  m_app->OnSaveBegin(raiser, &m_node, nullptr);
  EXPECT_TRUE(aliveAfterClose);
  EXPECT_TRUE(IdleUntil([] { return TestItem::s_nDestroyed.load() == 1; }));
  CloseAll({raiser});
}

// A changed display scheme reaches the main view as its command 638, which
// has the tree and the tab controls redrawn; without a view nothing happens.
TEST_F(NotifyTest, RefreshDisplayRunsTheMainViewsDisplaySchemeCommand) {
  mmntest::TestView view;
  m_app->SetWnd(&view);
  m_app->RefreshDisplay();
  EXPECT_EQ(view.m_vCommands, std::vector<int>{638});
  m_app->SetWnd(nullptr);
  m_app->RefreshDisplay();
  EXPECT_EQ(view.m_vCommands.size(), 1u);
}

TEST_F(NotifyTest, ListCompareBeginPostsFromAWorkerAndSendsOnTheUserInterfaceThread) {
  mmntest::TestView view;
  m_app->SetWnd(&view);
  NODE list(NODETYPE::RESULTSET);
  list.SetRsType(0, RSTYPE::TABLELS);
  list.SetRsType(1, RSTYPE::TABLELS);
  TestItem* item = OpenRegistered(SYNCID::CMPTABLELS_CONTENT, &list);
  // On the user-interface thread the tree has it before the call returns.
  m_app->OnCompareBegin(item, &list, nullptr, false);
  auto got = view.m_tree.TakeGot();
  ASSERT_EQ(got.size(), 1u);
  const auto* cleared = plt::ArgsOf<CTreeClearVirtualMsg>(got[0]);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->node, &list);
  // From a worker it is only posted: nothing arrives until the queue is served.
  std::pair<TestItem*, NODE*> args(item, &list);
  CQVThread worker(
      [](void* p) -> uint32_t {
        auto* a = static_cast<std::pair<TestItem*, NODE*>*>(p);
        COstrelAppFcd::Get()->OnCompareBegin(a->first, a->second, CQVThread::GetWorkerThread(), false);
        return 0;
      },
      &args);
  ASSERT_TRUE(CreateThreadSuspend(&worker));
  worker.Resume();
  worker.GetHandle()->Wait();
  EXPECT_TRUE(view.m_tree.TakeGot().empty());
  plt::ProcessMessageQueue();
  got = view.m_tree.TakeGot();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(plt::ArgsOf<CTreeClearVirtualMsg>(got[0]), nullptr);
  EXPECT_EQ(plt::ArgsOf<CTreeClearVirtualMsg>(got[0])->node, &list);
  // A kind without virtual children tells the tree nothing.
  TestItem* plain = OpenRegistered(SYNCID::CMPQUERY_FCD, &m_node);
  m_app->OnCompareBegin(plain, &m_node, nullptr, false);
  EXPECT_TRUE(view.m_tree.TakeGot().empty());
  m_app->SetWnd(nullptr);
  CloseAll({item, plain});
}

// After a recompare as after a compare the tree is told the comparison, at
// once on the user-interface thread.
TEST_F(NotifyTest, AListsEndTellsTheTreeTheComparisonOnTheUserInterfaceThread) {
  mmntest::TestView view;
  m_app->SetWnd(&view);
  NODE list(NODETYPE::RESULTSET);
  list.SetRsType(0, RSTYPE::TABLELS);
  list.SetRsType(1, RSTYPE::TABLELS);
  TestItem* item = OpenRegistered(SYNCID::CMPTABLELS_CONTENT, &list);
  item->m_pFakeNode = &list;
  for (bool recompare : {false, true}) {
    SCOPED_TRACE(recompare);
    if (recompare) m_app->OnRecompareEnding(item, nullptr, 0);
    else m_app->OnCompareEnding(item, nullptr, 0);
    auto got = view.m_tree.TakeGot();
    ASSERT_EQ(got.size(), 1u);
    const auto* populate = plt::ArgsOf<CTreePopulateVirtualMsg>(got[0]);
    ASSERT_NE(populate, nullptr);
    EXPECT_EQ(populate->item, static_cast<COstrelBase*>(item));
  }
  m_app->SetWnd(nullptr);
  CloseAll({item});
}

TEST_F(NotifyTest, EmptyLogQueueWakesTheIdlePass) {
  m_app->OnEmptyLogQueueAddItem();
  plt::Message msg;
  EXPECT_TRUE(plt::PeekMessage(msg, COstrelAppFcd::WM_IDLE_WAKE, COstrelAppFcd::WM_IDLE_WAKE, true));
  EXPECT_EQ(msg.hwnd, m_app->GetThreadWnd());
}

}  // namespace
