// The comparison tree's item store, update counters and lock order, without
// a repository.
#include <gtest/gtest.h>

#include <atomic>

#include "tlymcmp/tree/cmptreelock.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/tasktype.h"

namespace {

struct LockBreaches {
  LockBreaches() {
    cmptreelock::SetBreachHandler([this](uint16_t held, uint16_t wanted) {
      seen.push_back({held, wanted});
    });
  }
  ~LockBreaches() { cmptreelock::SetBreachHandler(nullptr); }
  std::vector<std::pair<uint16_t, uint16_t>> seen;
};

}  // namespace

TEST(CmpTreeLockOrder, LocksTakenOutOfOrderAreReportedInDebugBuilds) {
  if (!cmptreelock::IsChecked()) GTEST_SKIP() << "the order is checked in debug builds";
  LockBreaches breaches;
  CCmpTreeCS itemMap(CmpTreeRank::ItemMap), pending(CmpTreeRank::Pending), row(CmpTreeRank::Row),
      spawned(CmpTreeRank::Spawned);
  {
    // The documented order, with a lock taken again while held.
    std::lock_guard a(itemMap);
    std::lock_guard b(pending);
    std::lock_guard c(row);
    std::lock_guard again(pending);
    std::lock_guard d(spawned);
  }
  EXPECT_TRUE(breaches.seen.empty());
  EXPECT_EQ(cmptreelock::HeldCount(), 0u);
  {
    // The pending lock is never taken under a row lock.
    std::lock_guard c(row);
    std::lock_guard b(pending);
  }
  ASSERT_EQ(breaches.seen.size(), 1u);
  EXPECT_EQ(breaches.seen[0].first, uint16_t(CmpTreeRank::Row));
  EXPECT_EQ(breaches.seen[0].second, uint16_t(CmpTreeRank::Pending));
  EXPECT_EQ(cmptreelock::HeldCount(), 0u);
}

TEST(CmpTreeStore, RowIdsOutsideTheStoreGiveNoRow) {
  CDOstrelCmpTree d(nullptr);
  int64_t id = d.AddRow();
  ASSERT_NE(d.GetRow(id), nullptr);
  for (int64_t bad : {int64_t(-1), int64_t(1), int64_t(1) << 40, INT64_MIN}) {
    EXPECT_EQ(d.GetRow(bad), nullptr) << bad;
    EXPECT_EQ(d.GetNode(bad), nullptr) << bad;
    int64_t ind = 0;
    d.GetCompRowCount(bad, 0, ind);
    EXPECT_EQ(ind, tagTreeCounter::NULL_IND);
    EXPECT_EQ(d.GetCompTaskStatus(bad), "");
    EXPECT_FALSE(d.IsSame(bad));
  }
  // A deleted row's id gives no row either.
  EXPECT_NE(d.DeleteRow(id), nullptr);
  EXPECT_EQ(d.GetRow(id), nullptr);
  EXPECT_EQ(d.DeleteRow(id), nullptr);
  EXPECT_EQ(d.RowCount(), 0u);
}

TEST(CmpTreeStore, NewRowsAreNullAndNeitherSameNorEmpty) {
  CDOstrelCmpTree d(nullptr);
  int64_t id = d.AddRow();
  d.GetRow(id)->task_status = &TASK_STATUS::PENDING;
  int64_t ind = 0;
  for (int side = 0; side < 2; ++side) {
    d.GetCompRowCountNew(id, side, ind);
    EXPECT_EQ(ind, tagTreeCounter::NULL_IND);
    d.GetCompRowCount(id, side, ind);
    EXPECT_EQ(ind, tagTreeCounter::NULL_IND);
    d.GetCompColCountNew(id, side, ind);
    EXPECT_EQ(ind, tagTreeCounter::NULL_IND);
  }
  EXPECT_EQ(d.GetCompTaskStatus(id), "Pending");
  EXPECT_FALSE(d.IsEmpty(id));
  EXPECT_FALSE(d.IsSame(id));
}

TEST(CmpTreeStore, SameEmptyStatusTextAndErrorSums) {
  CDOstrelCmpTree d(nullptr);
  int64_t id = d.AddRow();
  auto* r = d.GetRow(id);
  r->compared = 1;
  for (int s = 0; s < 2; ++s) r->row_count_new[s].Set(0);
  r->row_count_same_dif[0].Set(0);
  r->row_count_same_dif[1].Set(0);
  EXPECT_TRUE(d.IsEmpty(id));
  EXPECT_TRUE(d.IsSame(id));
  r->row_count_same_dif[1].Set(5);
  EXPECT_FALSE(d.IsEmpty(id));
  EXPECT_TRUE(d.IsSame(id));
  r->row_count_same_dif[0].Set(1);
  EXPECT_FALSE(d.IsSame(id));

  struct Case {
    const TASK_STATUS* status;
    uint8_t synchronized;
    const char* text;
  } cases[] = {
      {&TASK_STATUS::Complete, 0, "Compared"},
      {&TASK_STATUS::CompleteInsUpdPass, 0, "Compared"},
      {&TASK_STATUS::Complete, 1, "Synchronized"},
      {&TASK_STATUS::CompleteInsUpdPass, 1, "Synchronized (ins/upd pass)"},
      {&TASK_STATUS::ERR, 1, "Error"},
      {&TASK_STATUS::ACTIVE, 0, "Active"},
  };
  for (const Case& c : cases) {
    r->task_status = c.status;
    r->synchronized = c.synchronized;
    EXPECT_EQ(d.GetCompTaskStatus(id), c.text);
  }

  // "Errors 1" is NULL while any of the side's three counts is.
  int64_t ind = 0;
  r->row_upd_error_count[0][0].Set(2);
  r->row_upd_error_count[0][2].Set(3);
  d.GetCompRowUpdatesErrorCount(id, 0, ind);
  EXPECT_EQ(ind, tagTreeCounter::NULL_IND);
  r->row_upd_error_count[0][1].Set(0);
  EXPECT_EQ(d.GetCompRowUpdatesErrorCount(id, 0, ind), 5);
  EXPECT_EQ(ind, tagTreeCounter::VALUE_IND);
}

TEST(CmpTreeStore, SchemaColumnsFollowTheSidesTerms) {
  struct Case {
    const char* t0;
    const char* t1;
    const char* name0;
    const char* name1;
    const char* first;
  } cases[] = {
      {"Schema", "SCHEMA", "Schema 1", "SCHEMA 2", "Schema 1"},
      {"schema", "owner", "schema", "owner", "schema"},
      {"", "Owner", "", "Owner", "Owner"},
      {"", "", "", "", "Name"},
  };
  for (const Case& c : cases) {
    CDOstrelCmpTree d(nullptr);
    d.SetDataObject(c.t0, c.t1);
    EXPECT_EQ(d.GetSchemColumnName(0), c.name0);
    EXPECT_EQ(d.GetSchemColumnName(1), c.name1);
    EXPECT_EQ(d.GetColumnNames().front(), c.first);
    EXPECT_EQ(d.GetColumnNames().back(), "Status");
    EXPECT_EQ(d.GetColNumObjectSchem(0) == -1, *c.name0 == 0);
  }
}

TEST(CmpTreeCounters, ErrorsOfOneSideRaiseTheAnyErrorCountOnce) {
  COstrelCmpTree tree(nullptr, nullptr);
  CDOstrelCmpTree::tagBUF row;
  const int del = 0, ins = 1;
  tree.SetHasRowUpdError(1, del, &row);
  tree.SetHasRowUpdError(1, ins, &row);
  tree.SetHasRowUpdError(1, ins, &row);  // already marked: counted once
  EXPECT_EQ(tree.GetHasRowUpdatesErrorCount(1), 1);
  EXPECT_EQ(tree.GetHasRowUpdErrorCount(1, ins), 1);
  EXPECT_EQ(tree.GetHasRowUpdatesErrorCount(0), 0);
  tree.ClearUpdateErrorInfo(1, ins, &row);
  EXPECT_EQ(tree.GetHasRowUpdatesErrorCount(1), 1);
  tree.ClearUpdateErrorInfo(1, ins, &row);  // not marked any more: nothing moves
  EXPECT_EQ(tree.GetHasRowUpdErrorCount(1, ins), 0);
  tree.ClearUpdateErrorInfo(1, del, &row);
  EXPECT_EQ(tree.GetHasRowUpdatesErrorCount(1), 0);

  // Clearing the update information of a row without updates still clears its errors.
  tree.SetHasRowUpdError(0, 2, &row);
  row.row_upd_error_count[0][2].Set(4);
  tree.ClearUpdateInfo(0, &row);
  EXPECT_EQ(tree.GetHasRowUpdatesErrorCount(0), 0);
  EXPECT_TRUE(row.row_upd_error_count[0][2].IsNull());
}

TEST(CmpTreeCounters, HasColumnCountRule) {
  struct Case {
    int64_t oldValue;  // -1: NULL
    int16_t newValue;
    int delta;
  } cases[] = {
      {-1, -1, 0}, {-1, 0, 0}, {-1, 3, 1}, {3, -1, -1}, {0, -1, 0},
      {3, 3, 0},   {3, 0, -1}, {0, 2, 1},  {2, 5, 0},
  };
  for (const Case& c : cases) {
    std::atomic<int32_t> count{10};
    tagTreeCounter old;
    old.Set(c.oldValue);
    bool changed = COstrelCmpTree::UpdateHasColCount(count, c.newValue, old);
    EXPECT_EQ(count.load(), 10 + c.delta) << c.oldValue << " -> " << c.newValue;
    EXPECT_EQ(changed, c.delta != 0);
  }
}
