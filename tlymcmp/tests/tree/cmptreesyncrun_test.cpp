// Helpers taking the ready operations of a synchronize run until the work
// runs out, and what a failed operation does to those waiting for it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tlymcmp/tests/tree/syncdepsfixture.h"
#include "tlymcmp/tree/cmptreesyncrun.h"

namespace {

class CmpTreeSyncRun : public synctest::SyncDepsFixture {
 protected:
  std::unique_ptr<COstrelSyncOpRun> Make(const std::vector<NODE*>& items, const Refs& refs) {
    SyncDataDepMap deps;
    SyncDataAvailSet avail;
    Build(items, refs, deps, avail);
    return std::make_unique<COstrelSyncOpRun>(std::move(deps), std::move(avail));
  }
  static std::string Name(const tagSyncDataItem& op) { return OpName(op.m_pNode, op.m_nOp); }
  static std::vector<std::string> Names(const std::vector<tagSyncDataItem>& ops) {
    std::vector<std::string> out;
    for (const auto& op : ops) out.push_back(Name(op));
    return out;
  }
};

using Ops = std::vector<std::string>;

}  // namespace

TEST_F(CmpTreeSyncRun, ChainRunsInOrderOnSeveralHelpers) {
  auto run = Make({Item("C", 1), Item("G", 2), Item("P", 3)}, {{"C", "P"}, {"P", "G"}});
  std::mutex lock;
  Ops ran;
  EXPECT_EQ(run->Run(4,
                     [&](const tagSyncDataAvailItem& op) {
                       std::lock_guard g(lock);
                       ran.push_back(Name(op.Key()));
                       return 0;
                     }),
            0);
  EXPECT_EQ(ran, (Ops{"G SDOPIU", "P SDOPIU", "C SDOPDIU", "P SDOPD", "G SDOPD"}));
  EXPECT_TRUE(run->GetFailed().empty());
}

TEST_F(CmpTreeSyncRun, TheHelperTakingTheLastItemEndsTheOthers) {
  auto run = Make({Item("A", 1), Item("B", 2)}, {});
  std::atomic<int> inFlight{0};
  std::atomic<bool> both{false};
  // Each item waits until both are taken, so each helper holds one.
  EXPECT_EQ(run->Run(2,
                     [&](const tagSyncDataAvailItem&) {
                       if (++inFlight == 2) both = true;
                       while (!both) std::this_thread::yield();
                       return 0;
                     }),
            0);
  EXPECT_EQ(run->GetTaken().size(), 2u);
  EXPECT_GE(run->GetSentinelHelper(), 1);
}

TEST_F(CmpTreeSyncRun, AFailedOperationSkipsThoseWaitingForIt) {
  NODE* p = Item("P", 1);
  auto run = Make({Item("C", 2), Item("G", 3), p, Item("Z", 4)}, {{"C", "P"}, {"P", "G"}});
  Ops ran;
  std::mutex lock;
  EXPECT_EQ(run->Run(1,
                     [&](const tagSyncDataAvailItem& op) {
                       std::lock_guard g(lock);
                       ran.push_back(Name(op.Key()));
                       return op.m_pNode == p ? -1 : 0;
                     }),
            -1);
  EXPECT_EQ(Names(run->GetFailed()), Ops{"P SDOPIU"});
  // C waits for P's inserts, P's deletes for C, G's deletes for P's.
  EXPECT_EQ(Names(run->GetSkipped()), (Ops{"C SDOPDIU", "P SDOPD", "G SDOPD"}));
  EXPECT_EQ(ran, (Ops{"G SDOPIU", "P SDOPIU", "Z SDOPDIU"}));
}

// A stop ends every helper, and the operations it left are no longer
// pending: the run's dependency state is emptied at its end.
TEST_F(CmpTreeSyncRun, StopEndsEveryHelper) {
  NODE* a = Item("A", 1);
  NODE* p = Item("P", 2);
  NODE* c = Item("C", 3);
  auto run = Make({a, p, c}, {{"C", "P"}});
  EXPECT_TRUE(run->IsPending(c));
  EXPECT_TRUE(run->IsInDependencies(c));
  EXPECT_EQ(run->Run(2, [&](const tagSyncDataAvailItem&) { return COstrelSyncOpRun::RC_STOPPED; }),
            COstrelSyncOpRun::RC_STOPPED);
  for (NODE* n : {a, p, c}) {
    EXPECT_FALSE(run->IsPending(n));
    EXPECT_FALSE(run->IsInDependencies(n));
  }
  EXPECT_TRUE(run->GetFailed().empty());
  // Nothing is left to run: a second run starts no helper.
  bool ran = false;
  EXPECT_EQ(run->Run(2, [&](const tagSyncDataAvailItem&) { return ran = true, 0; }), 0);
  EXPECT_FALSE(ran);
}
