// The workspace facade's side connections: their limits, the scoped holder
// that always gives its connection back, the function-support cache, the
// notices to the main frame, and the opening thread's hold on the facade.
#include <gtest/gtest.h>

#include <sqlext.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "testsupport/facadefixture.h"
#include "tlymcmp/facade/autods.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"

namespace {

using fcdtest::CountingFcd;
using fcdtest::FacadeTest;

class SideConnectionTest : public FacadeTest {};

TEST_P(SideConnectionTest, TheSmallerLimitOfTheTwoSidesHolds) {
  struct {
    uint32_t limit[2];  // 0 unlimited
    int32_t side[2];
    int32_t both;
  } cases[] = {
      {{0, 4}, {-1, 4}, 4},
      {{3, 5}, {3, 5}, 3},
      {{5, 3}, {5, 3}, 3},
      {{0, 0}, {-1, -1}, -1},
      {{2, 2}, {2, 2}, 2},
  };
  for (auto& c : cases) {
    CountingFcd* fcd = NewFcd(Entry(0, c.limit[0]), Entry(1, c.limit[1]));
    std::string what = std::to_string(c.limit[0]) + "/" + std::to_string(c.limit[1]);
    EXPECT_EQ(fcd->GetMaxConnections(0), c.side[0]) << what;
    EXPECT_EQ(fcd->GetMaxConnections(1), c.side[1]) << what;
    EXPECT_EQ(fcd->GetMaxConnections(), c.both) << what;
    EXPECT_EQ(fcd->IsLimitConnections(), c.limit[0] || c.limit[1]) << what;
  }
  // Without pools every question has its none answer.
  CountingFcd* none = NewFcd(Entry(0), Entry(1), false, false);
  EXPECT_EQ(none->GetMaxConnections(), -1);
  EXPECT_FALSE(none->IsLimitConnections());
  EXPECT_EQ(none->GetDs(0), nullptr);
  EXPECT_EQ(none->GetDsOid(1), -1);
  EXPECT_FALSE(none->IsConnected());
  EXPECT_EQ(none->AcquireConnection(0, 0), nullptr);
}

TEST_P(SideConnectionTest, AScopedConnectionGoesBackOnEveryExitPath) {
  CountingFcd* fcd = NewFcd(Entry(0, 2), Entry(1));
  ASSERT_EQ(fcd->GetMaxConnections(0), 2);
  // Another thread holds one of the two connections throughout.
  std::mutex lock;
  std::condition_variable cv;
  bool held = false, done = false;
  std::thread holder([&] {
    AutoDsList a(fcd, 0, {}, DSPOOL::Whole);
    std::unique_lock g(lock);
    held = a.AcquireConnection() != nullptr;
    cv.notify_all();
    cv.wait(g, [&] { return done; });
  });
  {
    std::unique_lock g(lock);
    cv.wait(g, [&] { return held || done; });
  }
  ASSERT_TRUE(held);

  int released = 0;
  auto callback = [&](bool b) { released += b ? 1 : 0; };
  auto byReturn = [&]() -> int {
    AutoDsList b(fcd, 0, callback, DSPOOL::Whole);
    if (!b.AcquireConnection()) return -1;
    return 0;
  };
  auto byThrow = [&] {
    AutoDsList b(fcd, 0, callback, DSPOOL::Whole);
    if (b.AcquireConnection()) throw std::runtime_error("left early");
  };
  auto byReacquire = [&] {
    AutoDsList b(fcd, 0, callback, DSPOOL::Whole);
    b.AcquireConnection();
    b.AcquireConnection();  // the first goes back before the second is taken
    b.ReleaseConnection();
    b.ReleaseConnection();  // nothing held: no second callback
  };
  EXPECT_EQ(byReturn(), 0);
  EXPECT_THROW(byThrow(), std::runtime_error);
  byReacquire();
  EXPECT_EQ(released, 4);
  // The pool of two serves a third caller: nothing was kept.
  {
    AutoDsList c(fcd, 0, {}, DSPOOL::Whole);
    EXPECT_NE(c.AcquireConnection(), nullptr);
    EXPECT_EQ(c.GetDs()->GetDsOid(), fcd->GetDsOid(0));
  }
  {
    std::lock_guard g(lock);
    done = true;
    cv.notify_all();
  }
  holder.join();
}

TEST_P(SideConnectionTest, BothSidesGoBackTogetherAndTheRepositoryHolderGivesItsConnectionBack) {
  CountingFcd* fcd = NewFcd(Entry(0, 1), Entry(1, 1));
  COstrelDsList* tr[2] = {fcd->AcquireConnection(0, DSPOOL::Whole), fcd->AcquireConnection(1, DSPOOL::Whole)};
  ASSERT_NE(tr[0], nullptr);
  ASSERT_NE(tr[1], nullptr);
  COstrelDsPoolList* pool[2] = {fcd->GetDsPoolList(0), fcd->GetDsPoolList(1)};
  EXPECT_EQ(pool[0]->GetConnectionCount(), 1u);
  EXPECT_EQ(pool[1]->GetConnectionCount(), 1u);
  // Given back to be closed at once: each side's pool closes its own.
  fcd->ReleaseConnections(tr, DSPOOL::Whole | DSPOOL::CloseNow);
  EXPECT_EQ(tr[0], nullptr);
  EXPECT_EQ(tr[1], nullptr);
  EXPECT_EQ(pool[0]->GetConnectionCount(), 0u);
  EXPECT_EQ(pool[1]->GetConnectionCount(), 0u);
  // A side that holds none is passed over; the other's goes back and is kept.
  tr[1] = fcd->AcquireConnection(1, DSPOOL::Whole);
  ASSERT_NE(tr[1], nullptr);
  fcd->ReleaseConnections(tr, DSPOOL::Whole);
  EXPECT_EQ(tr[1], nullptr);
  EXPECT_EQ(pool[0]->GetConnectionCount(), 0u);
  EXPECT_EQ(pool[1]->GetConnectionCount(), 1u);
  tr[1] = fcd->AcquireConnection(1, DSPOOL::Whole);
  EXPECT_NE(tr[1], nullptr) << "the limit of one serves again: nothing was kept";
  fcd->ReleaseConnections(tr, DSPOOL::Whole);

  // The repository's holder: a connection taken again gives back the one
  // held first, and leaving the scope gives back the last.
  fcd->SetRepositoryPool();
  COstrelDsPoolRepository* repository = fcd->GetRepositoryPool();
  ASSERT_NE(repository, nullptr);
  AutoRepository none(nullptr, DSPOOL::Whole);
  EXPECT_EQ(none.AcquireConnection(), nullptr);
  COstrelDsRepository* first = nullptr;
  {
    AutoRepository held(repository, DSPOOL::Whole);
    EXPECT_EQ(held.GetTr(), nullptr);
    first = held.AcquireConnection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(held.GetTr(), first);
    COstrelDsRepository* again = held.AcquireConnection();
    EXPECT_EQ(again, first) << "the first went back before the second was taken";
    held.ReleaseConnection();
    EXPECT_EQ(held.GetTr(), nullptr);
    held.AcquireConnection();
  }
  const unsigned long open = repository->GetConnectionCount();
  // Every connection is free again: one taken for a whole transaction is
  // one of them, and no new one is opened for it.
  COstrelDsRepository* back = repository->AcquireConnection(DSPOOL::Whole, nullptr);
  EXPECT_NE(back, nullptr);
  EXPECT_EQ(repository->GetConnectionCount(), open);
  repository->ReleaseConnection(back, DSPOOL::Whole);
}

TEST_P(SideConnectionTest, FunctionSupportIsCachedOnlyWhileBothSidesAreConnected) {
  const uint16_t fk = SQL_API_SQLFOREIGNKEYS;  // 60
  CountingFcd* both = NewFcd();
  both->m_bSide0Refuses = true;
  // Only the cache is looked at here: the reconnect reads no rows.
  both->m_bSkipConnectAll = true;
  EXPECT_TRUE(both->IsFunctionSupported(fk));
  EXPECT_EQ(both->m_nAsked[0], 1);
  EXPECT_EQ(both->m_nAsked[1], 1);
  EXPECT_TRUE(both->IsFunctionSupported(fk));
  EXPECT_EQ(both->m_nAsked[0] + both->m_nAsked[1], 2) << "answered from the cache";
  // A reconnected repository forgets the answers.
  EXPECT_EQ(both->OnRepositoryConnect(), 0);
  EXPECT_EQ(both->GetRootNodeNo(), -1);
  EXPECT_EQ(both->GetHomeBookmarkNo(), -1);
  EXPECT_TRUE(both->IsFunctionSupported(fk));
  EXPECT_EQ(both->m_nAsked[0] + both->m_nAsked[1], 4);

  // Side 0 supports it: side 1 is not asked.
  CountingFcd* first = NewFcd();
  EXPECT_TRUE(first->IsFunctionSupported(fk));
  EXPECT_EQ(first->m_nAsked[0], 1);
  EXPECT_EQ(first->m_nAsked[1], 0);

  // Only side 1 connected: every call asks again.
  CountingFcd* one = NewFcd(Entry(0), Entry(1), false, true);
  EXPECT_TRUE(one->IsFunctionSupported(fk));
  EXPECT_TRUE(one->IsFunctionSupported(fk));
  EXPECT_EQ(one->m_nAsked[1], 2);
  // An id no driver knows is false, and still cached with both sides there.
  EXPECT_FALSE(both->IsFunctionSupported(1600));
  int asked = both->m_nAsked[0] + both->m_nAsked[1];
  EXPECT_FALSE(both->IsFunctionSupported(1600));
  EXPECT_EQ(both->m_nAsked[0] + both->m_nAsked[1], asked);
}

TEST_P(SideConnectionTest, TheMainFrameHearsOfEachSideAndOfTheClosedRoot) {
  fcdtest::FrameWindow frame;
  auto fcd = std::make_unique<CountingFcd>();
  NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
  root->SetDsEntry(0, static_cast<int32_t>(Entry(0)));
  root->SetDsEntry(1, static_cast<int32_t>(Entry(1)));
  fcd->SetRoot(root);
  fcd->SetRoot(root);
  EXPECT_EQ(root->GetRefCount(), 1) << "the same root takes no second use";
  ASSERT_EQ(fcd->SetConnection(1), 0);
  ASSERT_EQ(fcd->SetConnection(0), 0);
  auto got = frame.Take(COstrelCmpRootFcd::WM_CMPROOT_CONNECT);
  ASSERT_EQ(got.size(), 2u);
  const auto* first = plt::ArgsOf<CCmpRootConnectedMsg>(got[0].msg);
  const auto* second = plt::ArgsOf<CCmpRootConnectedMsg>(got[1].msg);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->side, 1);
  EXPECT_EQ(second->side, 0);
  EXPECT_EQ(first->root, root);
  EXPECT_TRUE(fcd->IsConnected());
  // A side without an entry keeps what it had.
  root->SetDsEntry(1, -1);
  EXPECT_EQ(fcd->SetConnection(1), -1);
  EXPECT_TRUE(fcd->IsConnected(1));

  int item = 0;
  root->SetHandleItem(&item);
  fcd.reset();
  got = frame.Take(COstrelCmpRootFcd::WM_CMPROOT_CLOSE_COMPLETE);
  ASSERT_EQ(got.size(), 1u);
  const auto* closed = plt::ArgsOf<CCmpRootClosedMsg>(got[0].msg);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->item, &item);
}

// The opening thread keeps the facade alive: letting go of the comparison
// while it runs leaves the facade to go when the thread ends.
TEST_P(SideConnectionTest, TheOpeningThreadHoldsTheFacadeUntilItEnds) {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  auto* fcd = new CountingFcd;
  NODE* root = new NODE(NODETYPE::COMPARISON_ROOT);
  root->SetDsEntry(0, static_cast<int32_t>(Entry(0)));
  root->SetDsEntry(1, static_cast<int32_t>(Entry(1)));
  root->AcquireFcd(fcd);
  fcd->SetRoot(root);
  std::mutex lock;
  std::condition_variable cv;
  bool started = false, go = false;
  std::atomic<int> connected{-1};
  ASSERT_TRUE(fcd->StartOpeningThread([&](CQVThread*) {
    {
      std::unique_lock g(lock);
      started = true;
      cv.notify_all();
      cv.wait(g, [&] { return go; });
    }
    connected = fcd->SetConnection(0) + fcd->SetConnection(1);
    return 0;
  }));
  plt::EventPtr ended = fcd->GetOpeningThread()->GetHandle();
  {
    std::unique_lock g(lock);
    cv.wait(g, [&] { return started; });
  }
  EXPECT_TRUE(fcd->IsOpening());
  EXPECT_EQ(app->GetFcdUseCount(fcd), 2);
  // The root lets go: the facade stays while the thread works on it.
  root->ReleaseFcd();
  app->CloseProcProcessAllWait();
  while (app->GetUICloseCount()) app->OnIdle(0);
  EXPECT_EQ(CountingFcd::s_nDestroyed, 0);
  EXPECT_EQ(app->GetFcdUseCount(fcd), 1);
  {
    std::lock_guard g(lock);
    go = true;
    cv.notify_all();
  }
  ended->Wait();
  EXPECT_EQ(connected, 0);
  app->CloseProcProcessAllWait();
  while (app->GetUICloseCount()) app->OnIdle(0);
  EXPECT_EQ(CountingFcd::s_nDestroyed, 1);
  EXPECT_EQ(app->GetOpenCmpRootCount(), 0u);
}

TEST_P(SideConnectionTest, CommitAndRollbackSettleTheCachedRowsOnlyWhenAsked) {
  CountingFcd* fcd = NewFcd();
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(tr, nullptr);
  CDOstrelNode* nodes = fcd->GetNodeDo();
  nodes->AddRow();
  EXPECT_EQ(fcd->Rollback(tr, false), 0);
  EXPECT_EQ(nodes->RowCount(), 1u);
  EXPECT_EQ(fcd->Commit(tr, false), 0);
  EXPECT_EQ(nodes->RowCount(), 1u);
  EXPECT_EQ(fcd->Commit(tr, true), 0);
  EXPECT_EQ(nodes->RowCount(), 0u);
  nodes->AddRow();
  EXPECT_EQ(fcd->Rollback(tr, true), 0);
  EXPECT_EQ(nodes->RowCount(), 0u);
  EXPECT_EQ(fcd->Commit(nullptr, false), -1);
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
}

TEST_P(SideConnectionTest, QuestionsAboutBothSidesNeedBothSides) {
  CountingFcd* both = NewFcd();
  CountingFcd* one = NewFcd(Entry(0), Entry(1), true, false);
  EXPECT_TRUE(both->IsCommonTableType(TABLETYPE::TABLE));
  EXPECT_FALSE(one->IsCommonTableType(TABLETYPE::TABLE));
  EXPECT_FALSE(one->IsAllConnected());
  std::string name = "stale";
  EXPECT_EQ(one->GetDfltComparisonName(OBJECTTYPE::TABLE, name), "");
  both->GetDfltComparisonName(OBJECTTYPE::TABLE, name);
  EXPECT_NE(both->GetTr(0), nullptr);
  EXPECT_EQ(both->GetDsID(1), both->GetDsOid(1));
  EXPECT_NE(both->GetDsOid(0), both->GetDsOid(1));
  EXPECT_EQ(both->GetSharedRsOid(7), both->GetSharedRsOidOther());
}

INSTANTIATE_TEST_SUITE_P(Servers, SideConnectionTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
