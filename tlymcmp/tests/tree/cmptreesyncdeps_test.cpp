// The waits between the items' operations of a synchronize run and the order
// in which the operations are taken.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tlymcmp/tests/tree/syncdepsfixture.h"
#include "tlymcmp/tree/cmptreedeporder.h"

namespace {

class CmpTreeSyncDeps : public synctest::SyncDepsFixture {
 protected:
  // Takes the best available operation until none is left.
  std::vector<std::string> Run(const std::vector<NODE*>& items, const Refs& refs, bool* acyclic = nullptr) {
    SyncDataDepMap deps;
    SyncDataAvailSet avail;
    Build(items, refs, deps, avail);
    if (acyclic) *acyclic = IsDependencyMapAcyclic(deps);
    std::vector<std::string> order;
    while (!avail.empty()) {
      tagSyncDataAvailItem op = *avail.begin();
      avail.erase(avail.begin());
      order.push_back(OpName(op.m_pNode, op.m_nOp));
      ReleaseSyncDataOp(deps, avail, op.Key());
    }
    return order;
  }
};

using SyncOrder = std::vector<std::string>;

}  // namespace

TEST_F(CmpTreeSyncDeps, ChainRunsParentsFirstAndDeletesLast) {
  NODE* c = Item("C", 1);
  NODE* g = Item("G", 2);
  NODE* p = Item("P", 3);
  bool acyclic = false;
  EXPECT_EQ(Run({c, g, p}, {{"C", "P"}, {"P", "G"}}, &acyclic),
            (SyncOrder{"G SDOPIU", "P SDOPIU", "C SDOPDIU", "P SDOPD", "G SDOPD"}));
  EXPECT_TRUE(acyclic);
}

TEST_F(CmpTreeSyncDeps, UnrelatedItemsAreWholeAndComeAfterReadyOperations) {
  NODE* a = Item("A", 1);
  NODE* b = Item("B", 2);
  NODE* z = Item("Z", 3);
  // B references A; Z stands alone, available from the start but after A's inserts.
  EXPECT_EQ(Run({a, b, z}, {{"B", "A"}}), (SyncOrder{"A SDOPIU", "B SDOPDIU", "A SDOPD", "Z SDOPDIU"}));
}

TEST_F(CmpTreeSyncDeps, ItemsSharingATableNeverWaitForEachOther) {
  NODE* p1 = Item("P", 1);
  NODE* p2 = Item("P", 2);
  NODE* c = Item("C", 3);
  const SyncOrder order = Run({p1, p2, c}, {{"C", "P"}});
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(SyncOrder(order.begin(), order.begin() + 2), (SyncOrder{"P SDOPIU", "P SDOPIU"}));
  EXPECT_EQ(order[2], "C SDOPDIU");
  EXPECT_EQ(SyncOrder(order.begin() + 3, order.end()), (SyncOrder{"P SDOPD", "P SDOPD"}));
}

TEST_F(CmpTreeSyncDeps, MoreDependentsFirstAndCyclesDetected) {
  NODE* a = Item("A", 1);
  NODE* b = Item("B", 2);
  NODE* c1 = Item("C1", 3);
  NODE* c2 = Item("C2", 4);
  // B has two children, A one: B's inserts go first although A sorts first.
  EXPECT_EQ(Run({a, b, c1, c2}, {{"C1", "B"}, {"C2", "B"}, {"C1", "A"}}).front(), "B SDOPIU");

  // A cycle leaves operations that never become available.
  bool acyclic = true;
  EXPECT_TRUE(Run({a, b}, {{"A", "B"}, {"B", "A"}}, &acyclic).empty());
  EXPECT_FALSE(acyclic);
}
