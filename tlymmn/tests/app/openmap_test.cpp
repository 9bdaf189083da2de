// The open-items map: use counting of items and windows, facade uses, and
// the window creation of a key.
#include <gtest/gtest.h>

#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::TestFcd;
using mmntest::TestItem;
using mmntest::TestWnd;

// Runs on AppTest's application object and tests its table of open entries. A key maps to an item
// and perhaps a window, each with a use count. Tests open entries, take or drop uses and compare
// the counts left. Unless destruction is asked for at once, it runs through a close queue and the
// idle pass, so tests drain or wait for these before reading the doubles' destruction counters.
class OpenMapTest : public AppTest {
 protected:
  // The constructors set by a test are held per kind, not per fixture. They are emptied here
  // because one of them captures an item that is gone once its test ends.
  void TearDown() override {
    SYNCID::SetCtors(SYNCID::CMPQUERY_FCD, {});
    AppTest::TearDown();
  }
};

TEST_F(OpenMapTest, CloseCountsItemAndWindowUses) {
  // Each case opens an entry with the given counts, closes it with each
  // flag word in turn and checks what is left and what was queued.
  struct Step {
    uint32_t flags;
    int32_t items, wnds;  // left afterwards; 0/0 means the entry went
    // Totals so far, not the effect of this step alone: a window freed in the first step is still
    // marked gone in the second.
    bool itemGone, wndGone;
  };
  struct {
    const char* what;
    int32_t items, wnds;
    std::vector<Step> steps;
  } cases[] = {
      {"two uses, no bit 1: window stays until the last use",
       2, 1, {{0, 1, 1, false, false}, {0, 0, 0, true, true}}},
      {"bit 1 frees the window at once", 2, 1, {{1, 1, 0, false, true}, {0, 0, 0, true, true}}},
      {"one use closes both", 1, 1, {{0, 0, 0, true, true}}},
      {"no window", 2, 0, {{0, 1, 0, false, false}, {1, 0, 0, true, false}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counters are static and the previous case has raised them, so each case starts again
    // from zero.
    TestItem::s_nDestroyed = 0;
    TestWnd::s_nDestroyed = 0;
    NODE node(NODETYPE::RESULTSET);
    node.SetRsType(0, RSTYPE::QUERY);
    tagOpenKey key(SYNCID::CMPQUERY_FCD, &node, 0);
    auto* item = new TestItem(SYNCID::CMPQUERY_FCD);
    item->SetNode(nullptr);
    ASSERT_EQ(Open(key, item, &node), item);
    // Open already counts as the first use, so the loop adds one fewer: for two uses it runs once.
    for (int i = 1; i < c.items; ++i) ASSERT_TRUE(m_app->IncrementRefCount(item));
    if (c.wnds) {
      tagCmpCtors ctors;
      // Gives back the item already open, so the window and the later counts concern that same
      // item and no second one appears.
      ctors.m_fnFcd = [item](COstrelAppFcd*, NODE*, const SYNCID&) -> COstrelBase* { return item; };
      ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return new TestWnd(fcd); };
      SYNCID::SetCtors(SYNCID::CMPQUERY_FCD, ctors);
      // The window takes an item use of its own; drop it to get the counts asked for.
      ASSERT_NE(m_app->AcquireWnd(&node, key), nullptr);
      // With two uses asked for, the window made it three and this brings it back to two. Bit 1 is
      // clear, so the window keeps its use.
      ASSERT_EQ(m_app->Close(item, nullptr, 2 | 0), 0);
    }
    int32_t items = 0, wnds = 0;
    ASSERT_TRUE(m_app->GetOpenCounts(key, items, wnds));
    ASSERT_EQ(items, c.items);
    ASSERT_EQ(wnds, c.wnds);
    for (const Step& s : c.steps) {
      EXPECT_EQ(m_app->Close(item, nullptr, s.flags), 0);
      // The counts still hold the previous values here, so the zeros expected below also require
      // the call to reset them when the entry is gone.
      bool present = m_app->GetOpenCounts(key, items, wnds);
      EXPECT_EQ(present, s.items || s.wnds);
      EXPECT_EQ(items, s.items);
      EXPECT_EQ(wnds, s.wnds);
      // Both the queue and the user-interface closes must be drained first, or the destruction
      // counters would be read too early.
      m_app->CloseProcProcessAllWait();
      while (m_app->GetUICloseCount()) m_app->OnIdle(0);
      EXPECT_EQ(TestItem::s_nDestroyed.load(), s.itemGone ? 1 : 0);
      EXPECT_EQ(TestWnd::s_nDestroyed.load(), s.wndGone ? 1 : 0);
    }
    EXPECT_EQ(m_app->Close(nullptr, nullptr, 0), -1);
  }
}

TEST_F(OpenMapTest, BrowserAndPlainKeysAreDifferentEntries) {
  NODE node(NODETYPE::RESULTSET);
  node.SetRsType(0, RSTYPE::QUERY);
  auto* plain = new TestItem(SYNCID::CMPQUERY_FCD);
  auto* browser = new TestItem(SYNCID::CMPQUERY_FCD);
  // The key's last argument separates the two entries: 0 is found with false, 1 with true, though
  // kind and node are equal.
  Open(tagOpenKey(SYNCID::CMPQUERY_FCD, &node, 0), plain);
  Open(tagOpenKey(SYNCID::CMPQUERY_FCD, &node, 1), browser);
  EXPECT_EQ(m_app->FindSync(SYNCID::CMPQUERY_FCD, &node, false), plain);
  EXPECT_EQ(m_app->FindSync(SYNCID::CMPQUERY_FCD, &node, true), browser);
  EXPECT_EQ(m_app->GetOpenCount(), 2u);
  std::vector<COstrelBase*> all;
  EXPECT_TRUE(m_app->GetOpen(all, SYNCID::CMPQUERY_FCD));
  EXPECT_EQ(all.size(), 2u);
  EXPECT_FALSE(m_app->GetOpen(all, SYNCID::CMPTABLE_FCD));
  // Flag 2 destroys the last use's item on the calling thread at once.
  EXPECT_EQ(m_app->Close(plain, nullptr, 2), 0);
  EXPECT_EQ(m_app->GetOpenCount(), 1u);
  EXPECT_EQ(TestItem::s_nDestroyed.load(), 1);
  EXPECT_EQ(m_app->Close(browser, nullptr, 0), 0);
  // Without flag 2 the destruction is deferred, hence the wait, whereas the plain item was counted
  // right after its Close.
  EXPECT_TRUE(IdleUntil([] { return TestItem::s_nDestroyed.load() == 2; }));
}

TEST_F(OpenMapTest, ReleaseFcdOfAFacadeNeverAcquiredGivesMinusOneAndQueuesNothing) {
  auto* fcd = new TestFcd;
  EXPECT_EQ(m_app->ReleaseFcd(fcd), -1);
  EXPECT_EQ(m_app->ReleaseFcd(nullptr), -1);
  EXPECT_EQ(m_app->AcquireFcd(nullptr), -1);
  EXPECT_TRUE(m_app->IsCloseProcIdle());
  EXPECT_EQ(m_app->GetCloseQueueSize(), 0u);
  // The result is 0 for success, not a count: the second acquire also gives 0 and adds a use to
  // the same root, so two releases are needed.
  EXPECT_EQ(m_app->AcquireFcd(fcd), 0);
  EXPECT_EQ(m_app->AcquireFcd(fcd), 0);
  EXPECT_EQ(m_app->GetOpenCmpRootCount(), 1u);
  EXPECT_EQ(m_app->ReleaseFcd(fcd), 0);
  EXPECT_EQ(TestFcd::s_nDestroyed.load(), 0);
  EXPECT_EQ(m_app->ReleaseFcd(fcd), 0);
  EXPECT_EQ(m_app->GetOpenCmpRootCount(), 0u);
  EXPECT_EQ(m_app->ReleaseFcd(fcd), -1);
  EXPECT_TRUE(IdleUntil([] { return TestFcd::s_nDestroyed.load() == 1; }));
}

TEST_F(OpenMapTest, AKindIdOf44IsAnUnknownSyncidAndAKindWithoutAViewIsNamed) {
  tlytest::HubCapture hub;
  tagOpenKey key;
  key.m_nSyncID = 44;
  EXPECT_EQ(m_app->AcquireWnd(nullptr, key), nullptr);
  EXPECT_TRUE(hub->HasMsg("Unknown syncid: "));
  auto texts = hub->Texts({"msg"});
  // Comparing the whole text shows that nothing follows the prefix for an id without a kind.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Unknown syncid: ");
  // A kind without a window constructor is reported by its name.
  hub->Clear();
  key.m_nSyncID = SYNCID::CMPTABLE_COL.GetID();
  EXPECT_EQ(m_app->AcquireWnd(nullptr, key), nullptr);
  EXPECT_TRUE(hub->HasMsg("No view is available for Column (CMPTCOL)")) << hub->Dump();
  EXPECT_FALSE(hub->HasMsg("Unknown syncid"));
}

TEST_F(OpenMapTest, AWindowThatCannotBeCreatedIsQueuedAndItsItemUseDropped) {
  tlytest::HubCapture hub;
  NODE node(NODETYPE::RESULTSET);
  node.SetRsType(0, RSTYPE::QUERY);
  node.SetNodeName("q");
  tagCmpCtors ctors;
  ctors.m_fnFcd = [](COstrelAppFcd*, NODE*, const SYNCID& k) -> COstrelBase* { return new TestItem(k); };
  // The false makes the window's creation fail after the object exists, so both it and the item
  // must still be destroyed.
  ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return new TestWnd(fcd, false); };
  SYNCID::SetCtors(SYNCID::CMPQUERY_FCD, ctors);
  tagOpenKey key(SYNCID::CMPQUERY_FCD, &node, 0);
  EXPECT_EQ(m_app->AcquireWnd(&node, key), nullptr);
  EXPECT_TRUE(hub->HasMsg("window. Too many tabs may be open"));
  EXPECT_EQ(m_app->GetOpenCount(), 0u);
  EXPECT_TRUE(IdleUntil([] { return TestWnd::s_nDestroyed.load() == 1 && TestItem::s_nDestroyed.load() == 1; }));
}

TEST_F(OpenMapTest, SharedNodesAreReusedAndNumbered) {
  NODE proto(NODETYPE::RESULTSET);
  proto.SetRsType(0, RSTYPE::TBLVIEW);
  proto.SetSchemObject(0, tagSchemObject("", "s", "t"));
  proto.SetVirtual(true);
  NODE* a = m_app->AcquireNode(proto, nullptr);
  NodeSet reuse;
  reuse.insert(a);
  // A node in the reuse set that matches the prototype is taken out of the set and gains a use,
  // giving two in all.
  NODE* again = m_app->AcquireNode(proto, &reuse);
  EXPECT_EQ(again, a);
  EXPECT_TRUE(reuse.empty());
  EXPECT_EQ(a->GetRefCount(), 2);
  m_app->SetNodeNo(a, 12);
  EXPECT_EQ(m_app->GetNodeFromNodeNo(12), a);
  m_app->SetNodeNo(a, -1);
  EXPECT_EQ(m_app->GetNodeFromNodeNo(12), nullptr);
  EXPECT_EQ(a->GetNodeNo(), -1);
  a->SetNodeNo(3);
  EXPECT_EQ(m_app->ReleaseNode(a), 0);
  // The first release left one use; this one drops the last through the queue, so the node goes
  // later and its number 3 must then find nothing.
  EXPECT_EQ(m_app->ReleaseNodeQueued(a), 0);
  EXPECT_TRUE(IdleUntil([&] { return !m_app->IsAllocatedNode(a) && m_app->IsCloseProcIdle(); }));
  EXPECT_EQ(m_app->GetNodeFromNodeNo(3), nullptr);
}

TEST_F(OpenMapTest, NodeStripesLockReentrantlyAndImagesKeepTheirIds) {
  NODE a(NODETYPE::RESULTSET);
  a.Lock();
  EXPECT_TRUE(a.TryLock());
  a.Unlock();
  // Starts as true so that the false expected below can only come from the thread's failed
  // TryLock. One of the two locks is still held at that point.
  bool other = true;
  std::thread t([&] { other = a.TryLock(); });
  t.join();
  EXPECT_FALSE(other);
  a.Unlock();
  std::thread t2([&] {
    other = a.TryLock();
    // The thread that took the lock has to release it itself before it ends.
    if (other) a.Unlock();
  });
  t2.join();
  EXPECT_TRUE(other);
  EXPECT_EQ(m_app->GetImageID(10, 20), 1400u);
  EXPECT_EQ(m_app->GetImageID(10, 21), 1401u);
  EXPECT_EQ(m_app->GetImageID(10, 20), 1400u);
}

}  // namespace
