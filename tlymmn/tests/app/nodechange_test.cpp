// Inherited properties down the node tree, repository changes, and open items
// that follow a node whose ids changed.
#include <gtest/gtest.h>

#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::TestItem;
using mmntest::TestWnd;

class NodeChangeTest : public AppTest {
 protected:
  // The counter in m_nExtra gives each item a key of its own, so two items on one node, such as
  // changed and sameNode below, get separate entries: the first six calls use 0 to 5.
  TestItem* OpenOn(NODE* node, bool inherit) {
    auto* item = new TestItem(SYNCID::CMPQUERY_FCD);
    item->m_pFakeNode = node;
    item->m_bInherit = inherit;
    tagOpenKey key;
    key.m_nSyncID = SYNCID::CMPQUERY_FCD.GetID();
    key.m_nExtra = m_nNext++;
    Open(key, item);
    return item;
  }
  // Callers pass items whose m_pFakeNode points at nodes on the test's stack, so this has to run
  // before those nodes go out of scope.
  void CloseAll(std::initializer_list<TestItem*> items) {
    for (TestItem* i : items) m_app->Close(i, nullptr, 0);
    m_app->CloseProcProcessAllWait();
  }
  int32_t m_nNext = 0;
};

TEST_F(NodeChangeTest, AnInheritablePropertyRefreshesItsNodesItemsAndTellsInheritingDescendants) {
  NODE root(NODETYPE::COMPARISON_ROOT), folder(NODETYPE::COMPARISON_FOLDER), child(NODETYPE::RESULTSET),
      elsewhere(NODETYPE::RESULTSET);
  // The chain is root, folder, child; elsewhere gets no parent. The change starts at folder, in
  // the middle, so one call shows what happens above, below and beside it.
  folder.SetParentNode(&root);
  child.SetParentNode(&folder);
  TestItem* changed = OpenOn(&folder, false);
  TestItem* sameNode = OpenOn(&folder, false);
  TestItem* inheriting = OpenOn(&child, true);
  TestItem* notInheriting = OpenOn(&child, false);
  TestItem* above = OpenOn(&root, true);
  TestItem* unrelated = OpenOn(&elsewhere, true);
  m_app->OnInlineInheritablePropertyChange(changed);
  using V = std::vector<std::string>;
  EXPECT_EQ(changed->Notes(), V{"RefreshInline"});
  // Opened with inherit false and still refreshed: on the changed node itself the flag does not
  // matter.
  EXPECT_EQ(sameNode->Notes(), V{"RefreshInline"});
  EXPECT_EQ(inheriting->Notes(), V{"InlineParentChange"});
  // Below the changed node the flag decides: both items sit on child, and the one that does not
  // inherit hears nothing.
  EXPECT_TRUE(notInheriting->Notes().empty());
  // This item inherits, but its node is the parent of the changed one, and the news travels only
  // downwards.
  EXPECT_TRUE(above->Notes().empty());
  EXPECT_TRUE(unrelated->Notes().empty());
  m_app->OnRepositoryChanged();
  // A repository change does not depend on the tree, so it reaches even the item on the parentless
  // node.
  EXPECT_EQ(unrelated->Notes(), V{"RepositoryConnect"});
  CloseAll({changed, sameNode, inheriting, notInheriting, above, unrelated});
}

TEST_F(NodeChangeTest, AQueryChangeMovesTheWindowedEntryToTheNewKeyAndTellsTheItems) {
  NODE oldNode(NODETYPE::RESULTSET), newNode(NODETYPE::RESULTSET);
  for (NODE* n : {&oldNode, &newNode}) {
    n->SetRsType(0, RSTYPE::QUERY);
    n->SetRsType(1, RSTYPE::QUERY);
  }
  // Only side 0 differs, 1 against 2; side 1 is left alike on both nodes. The calls below
  // therefore pass side 0.
  oldNode.SetRsOid(0, 1);
  newNode.SetRsOid(0, 2);
  auto* item = new TestItem(SYNCID::CMPQUERY_FCD);
  item->m_pFakeNode = &oldNode;
  tagCmpCtors ctors;
  // The constructor hands back the item made above, so the test holds the very pointer that the
  // entry will carry and can compare it after the move.
  ctors.m_fnFcd = [item](COstrelAppFcd*, NODE*, const SYNCID&) -> COstrelBase* { return item; };
  ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return new TestWnd(fcd); };
  SYNCID::SetCtors(SYNCID::CMPQUERY_FCD, ctors);
  tagOpenKey oldKey(SYNCID::CMPQUERY_FCD, &oldNode, 0);
  ASSERT_NE(m_app->AcquireWnd(&oldNode, oldKey), nullptr);
  // The constructors are set per SYNCID, not per test, and this one captures the item, so it is
  // taken out as soon as the entry exists.
  SYNCID::SetCtors(SYNCID::CMPQUERY_FCD, {});
  // The same ids on the side: nothing happens.
  m_app->OnNodeQueryChange(&oldNode, &oldNode, 0, false);
  EXPECT_TRUE(item->Notes().empty());
  m_app->OnNodeQueryChange(&oldNode, &newNode, 0, false);
  EXPECT_EQ(m_app->FindSync(SYNCID::CMPQUERY_FCD, &oldNode, false), nullptr);
  // Finding the same pointer under the new node shows that the entry was moved and not closed and
  // opened again.
  EXPECT_EQ(m_app->FindSync(SYNCID::CMPQUERY_FCD, &newNode, false), item);
  EXPECT_EQ(item->Notes(), std::vector<std::string>{"NodeItemChange"});
  int32_t items = 0, wnds = 0;
  m_app->GetOpenCounts(tagOpenKey(SYNCID::CMPQUERY_FCD, &newNode, 0), items, wnds);
  EXPECT_EQ(items, 1);  // the uses taken for the call were given back
  EXPECT_EQ(wnds, 1);
  m_app->Close(item, nullptr, 0);
  m_app->CloseProcProcessAllWait();
  // Idle processing runs until both counters reach 1, so the item and its window are gone before
  // the nodes on the stack are.
  EXPECT_TRUE(IdleUntil([] { return TestItem::s_nDestroyed.load() == 1 && TestWnd::s_nDestroyed.load() == 1; }));
}

TEST_F(NodeChangeTest, AWhereClauseChangeMovesATableComparisonsEntry) {
  NODE oldNode(NODETYPE::RESULTSET), newNode(NODETYPE::RESULTSET);
  for (NODE* n : {&oldNode, &newNode}) {
    n->SetRsType(0, RSTYPE::TBLVIEW);
    n->SetRsType(1, RSTYPE::TBLVIEW);
  }
  // The clauses differ on side 1 only, 5 against 6, so the same pair of nodes serves for a call
  // that changes nothing (side 0) and one that moves the entry (side 1).
  oldNode.SetWclOid(1, 5);
  newNode.SetWclOid(1, 6);
  auto* item = new TestItem(SYNCID::CMPTABLE_FCD);
  item->m_pFakeNode = &oldNode;
  tagCmpCtors ctors;
  ctors.m_fnFcd = [item](COstrelAppFcd*, NODE*, const SYNCID&) -> COstrelBase* { return item; };
  ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return new TestWnd(fcd); };
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
  ASSERT_NE(m_app->AcquireWnd(&oldNode, tagOpenKey(SYNCID::CMPTABLE_FCD, &oldNode, 0)), nullptr);
  SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, {});
  // The other side's clause is the same: nothing moves.
  m_app->OnWclOidChange(&oldNode, &newNode, 0, false);
  EXPECT_TRUE(item->Notes().empty());
  m_app->OnWclOidChange(&oldNode, &newNode, 1, false);
  EXPECT_EQ(m_app->FindSync(SYNCID::CMPTABLE_FCD, &oldNode, false), nullptr);
  EXPECT_EQ(m_app->FindSync(SYNCID::CMPTABLE_FCD, &newNode, false), item);
  EXPECT_EQ(item->Notes(), std::vector<std::string>{"NodeItemChange"});
  m_app->Close(item, nullptr, 0);
  m_app->CloseProcProcessAllWait();
  EXPECT_TRUE(IdleUntil([] { return TestItem::s_nDestroyed.load() == 1 && TestWnd::s_nDestroyed.load() == 1; }));
}

TEST_F(NodeChangeTest, ClosingATabPageThatNoEntryShowsGivesMinusOne) {
  TestWnd page(nullptr);
  EXPECT_EQ(m_app->Close(&page), -1);
  // The cast gives the null a window pointer type, which selects the overload that takes a page.
  EXPECT_EQ(m_app->Close(static_cast<IOstrelItemWnd*>(nullptr)), -1);
}

}  // namespace
