// Result records, the visible index, the counters and the state queries of
// the comparison base, without a repository.
#include <gtest/gtest.h>

#include <sql.h>

#include <thread>

#include "testsupport/doubles/testcmp.h"
#include "tlymcom/vocab/saveasformat.h"

namespace {

using cmptest::NoticeOwner;
using cmptest::TestCmp;

class CmpResultsTest : public cmptest::CmpTest {};

// Results 0..3: matched same, new on side 1 (held back), matched with 2
// differences, new on side 0.
void FillFour(TestCmp& c) {
  c.ReserveResults(4);
  c.AppendResult(tagCmpResult(10, 20), true);
  c.AppendResult(tagCmpResult(-1, 21), false);
  tagCmpResult dif(12, 22);
  dif.m_nDifCount = 2;
  c.AppendResult(dif, true);
  c.AppendResult(tagCmpResult(13, -1), true);
}

TEST_F(CmpResultsTest, RecordOnlyOnSideOne) {
  tagCmpResult r(-1, 7);
  EXPECT_TRUE(r.IsNew(1));
  EXPECT_TRUE(r.IsMissing(0));
  EXPECT_FALSE(r.IsMatch());
  EXPECT_TRUE(r.GetUpdType(0).Is(SYNCITEM_UPDTYPE::Ins));
  EXPECT_TRUE(r.GetUpdType(1).Is(SYNCITEM_UPDTYPE::Del));
  EXPECT_TRUE(tagCmpResult(1, 2).GetUpdType(0).Is(SYNCITEM_UPDTYPE::Upd));
}

TEST_F(CmpResultsTest, RecordHoldsAUseOfItsNode) {
  NODE* node = new NODE(NODETYPE::RESULTSET);
  node->Acquire();
  {
    tagCmpResult a;
    a.SetNode(node);
    tagCmpResult b = a;
    tagCmpResult c;
    c = b;
    EXPECT_EQ(node->GetRefCount(), 4);
  }
  EXPECT_EQ(node->GetRefCount(), 1);
  node->Release(0);
}

TEST_F(CmpResultsTest, BeforeAnyComparison) {
  TestCmp c;
  EXPECT_EQ(c.GetItemCount(), 0u);
  EXPECT_EQ(c.GetItemCountBase(), 0u);
  EXPECT_EQ(c.GetFilteredRowCount(), 0u);
  EXPECT_FALSE(c.HasData());
  EXPECT_EQ(c.GetRowAllCount(), 0u);
  EXPECT_EQ(c.GetRowNewCount(0), -1);
  EXPECT_TRUE(c.HasRowNewDif());
  EXPECT_FALSE(c.HasNoRowNewDif());
  EXPECT_EQ(c.GetRowDiscardNewCount(0), 0u);
  // Accessors answer "none" for what does not exist.
  EXPECT_EQ(c.GetCmpResult(0), nullptr);
  EXPECT_EQ(c.GetItemID(0), COstrelCmpBase::NONE64);
  EXPECT_EQ(c.GetItemFromItemID(5), -1);
  EXPECT_EQ(c.GetRowIDFromItemID(0, 3), -1);
  EXPECT_FALSE(c.IsMatchItemID(9));
}

TEST_F(CmpResultsTest, IndexSplitAndMapping) {
  TestCmp c;
  FillFour(c);
  EXPECT_EQ(c.GetItemCountBase(), 4u);
  EXPECT_EQ(c.GetItemCount(), 3u);
  EXPECT_EQ(c.GetFilteredRowCount(), 1u);
  EXPECT_EQ(c.GetItemID(1), 2u);
  EXPECT_EQ(c.GetItemFromItemID(3), 2);
  EXPECT_EQ(c.GetItemFromItemID(1), -1);
  EXPECT_EQ(c.GetItemFromItemID(99), -1);

  std::vector<int64_t> out;
  EXPECT_EQ(c.GetItemFromItemID(out, {0, 1, 3, 77}, 0), 2u);
  EXPECT_EQ(out, (std::vector<int64_t>{0, 2}));
  EXPECT_EQ(c.GetItemFromItemID(out, {0, 1, 3, 77}, COstrelCmpBase::ITEM_KEEP_NONE), 4u);
  EXPECT_EQ(out, (std::vector<int64_t>{0, -1, 2, -1}));

  std::vector<std::pair<int64_t, int64_t>> rows;
  c.GetRowIDsFromItems(rows, {{-1, 1}, {0, 2}, {5, 0}});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::pair<int64_t, int64_t>{-1, 22}));
  EXPECT_EQ(rows[1], (std::pair<int64_t, int64_t>{10, -1}));
  EXPECT_EQ(rows[2], (std::pair<int64_t, int64_t>{-1, 20}));

  // Positions are rewritten from the index.
  c.GetCmpResultW(2)->m_nItem = 40;
  c.RebuildResultBufRef(true);
  EXPECT_EQ(c.GetItemFromItemID(2), 1);
}

TEST_F(CmpResultsTest, EligibleUpdatesSkipAppliedRows) {
  TestCmp c;
  c.ReserveResults(4);
  c.AppendResult(tagCmpResult(-1, 1), true);  // insert into side 0
  tagCmpResult inserted(-1, 2);               // already inserted into side 0, now equal
  inserted.m_cSync[0] = 'R';
  c.AppendResult(inserted, true);
  tagCmpResult insertedDif(-1, 3);  // inserted, still different
  insertedDif.m_cSync[0] = 'R';
  insertedDif.m_nDifCount = 1;
  c.AppendResult(insertedDif, true);
  c.AppendResult(tagCmpResult(4, -1), true);  // delete from side 0
  c.StartCounters(false, 1);

  std::vector<uint64_t> lists[3];
  bool req[3] = {true, true, true};
  c.GetEligibleUpdates(lists, req, 0);
  const uint32_t del = SYNCITEM_UPDTYPE::Del.GetID(), ins = SYNCITEM_UPDTYPE::Ins.GetID(),
                 upd = SYNCITEM_UPDTYPE::Upd.GetID();
  EXPECT_EQ(lists[ins], (std::vector<uint64_t>{0}));
  EXPECT_EQ(lists[del], (std::vector<uint64_t>{3}));
  EXPECT_EQ(lists[upd], (std::vector<uint64_t>{2}));
  EXPECT_TRUE(req[del] && req[ins] && req[upd]);

  // A requested type that finds nothing is switched off.
  c.m_vUpdCols.clear();
  bool req2[3] = {false, false, true};
  c.GetEligibleUpdates(lists, req2, 0);
  EXPECT_FALSE(req2[upd]);
}

TEST_F(CmpResultsTest, StripesAndClearTry) {
  EXPECT_EQ(COstrelCmpBase::GetItemStripe(5), COstrelCmpBase::GetItemStripe(133));
  EXPECT_NE(COstrelCmpBase::GetItemStripe(5), COstrelCmpBase::GetItemStripe(6));

  NoticeOwner owner;
  TestCmp c(SYNCID::CMPTABLE_DATA, &owner);
  mmntest::Gate gate;
  c.m_pGate = &gate;
  std::thread clearing([&] { EXPECT_EQ(c.ClearComparison(0), 1); });
  gate.WaitForWaiters(1);
  // Another clear runs: the try gives up at once.
  EXPECT_EQ(c.ClearComparison(COstrelCmpBase::CLEAR_TRY), 0);
  gate.Open();
  clearing.join();
  EXPECT_EQ(c.m_nResetData.load(), 1);
  EXPECT_EQ(c.ClearComparison(COstrelCmpBase::CLEAR_TRY), 1);
  auto notes = owner.Notes();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "ClearComparison"), 2);
}

TEST_F(CmpResultsTest, AllowContinue) {
  TestCmp c;
  c.m_nRows[0] = 10;
  c.m_nRows[1] = 10;
  EXPECT_FALSE(c.AllowContinue());  // no side took rows
  c.AddRowsTaken(0, 4);
  EXPECT_TRUE(c.AllowContinue());
  c.SetInline(true);
  EXPECT_FALSE(c.AllowContinue());
  c.SetInline(false);
  c.AddRowsTaken(0, 6);
  c.AddRowsTaken(1, 10);
  EXPECT_FALSE(c.AllowContinue());  // every row taken
}

TEST_F(CmpResultsTest, FirstNewIsToldOnce) {
  NoticeOwner owner;
  TestCmp c(SYNCID::CMPTABLE_DATA, &owner);
  c.StartCounters(false, 3);
  c.IncrementRowNewCount(1);
  c.IncrementRowNewCount(1);
  c.IncrementRowNewCount(0);
  c.IncrementRowDifCount();
  c.IncrementRowDifCount();
  c.IncrementRowSameCount();
  EXPECT_EQ(owner.Notes(), (std::vector<std::string>{"FirstNew1", "FirstNew0", "FirstDifference"}));
  EXPECT_EQ(c.GetRowNewCount(1), 2);
  EXPECT_EQ(c.GetColSameDifCount(1), 3u);
  EXPECT_EQ(c.GetRowAllCount(), 0u);  // not inline: the result count
  EXPECT_EQ(c.GetRowAllCountAvail(), COstrelCmpBase::NONE64);
}

TEST_F(CmpResultsTest, InlineKeptAndDiscarded) {
  TestCmp c;
  c.SetInline(true);
  c.StartCounters(true, 1);
  c.SetKeepRowLimits(COstrelCmpBase::NONE64, COstrelCmpBase::NONE64, COstrelCmpBase::NONE64, 100);
  for (int i = 0; i < 250; ++i) c.IncrementRowSameCount();
  EXPECT_EQ(c.GetRowAllCountAvail(), COstrelCmpBase::NONE64);  // nothing discarded yet
  EXPECT_EQ(c.GetRowAllCount(), 250u);
  // Keeping 100 of 250: the rows beyond the limit are counted, not kept.
  TestCmp d;
  d.SetInline(true);
  d.StartCounters(true, 1);
  d.SetKeepRowLimits(COstrelCmpBase::NONE64, COstrelCmpBase::NONE64, COstrelCmpBase::NONE64, 100);
  for (int i = 0; i < 100; ++i) d.IncrementRowSameCount();
  d.SetInline(false);
  for (int i = 0; i < 150; ++i) d.IncrementRowSameCount();
  d.SetInline(true);
  EXPECT_EQ(d.GetRowDiscardSameDifCount(1), 150u);
  EXPECT_EQ(d.GetRowAllCountAvail(), 100u);
  EXPECT_EQ(d.GetRowSameDifCountAvail(1), 100u);
  // Of the kinds with a limit only: the same rows here, and no pending
  // updates are taken from them.
  EXPECT_EQ(d.GetRowSameDifEffectiveCountAvail(1), 100u);
  EXPECT_EQ(d.GetRowSameDifEffectiveCountAvail(0), COstrelCmpBase::NONE64);
  EXPECT_EQ(d.GetRowNewEffectiveCountAvail(0), COstrelCmpBase::NONE64);
}

TEST_F(CmpResultsTest, EffectiveCountsSubtractQueues) {
  TestCmp c;
  c.StartCounters(false, 1);
  c.IncrementRowNewCount(0);
  c.IncrementRowNewCount(0);
  c.IncrementRowDifCount();
  c.m_nPendingDel[0] = 1;
  c.m_nPendingIns[1] = 1;
  c.m_nPendingUpd = 1;
  EXPECT_EQ(c.GetRowNewEffectiveCount(0), 0u);
  EXPECT_EQ(c.GetRowSameDifEffectiveCount(0), 0u);
  EXPECT_EQ(c.GetRowSameDifEffectiveCount(1), 0u);  // same rows never lose queued updates
  EXPECT_TRUE(c.HasEffectiveRowNewDif());            // raw differences count here
  EXPECT_TRUE(c.HasEffectiveNoRowNewDif());          // effective ones here
}

TEST_F(CmpResultsTest, RollbackRestoresMarksAndCounters) {
  NoticeOwner owner;
  TestCmp c(SYNCID::CMPTABLE_DATA, &owner);
  c.ReserveResults(4);
  tagCmpResult ins(-1, 1);  // inserted into side 0: now counted same
  ins.m_cSync[0] = 'R';
  c.AppendResult(ins, true);
  tagCmpResult del(2, -1);  // deleted from side 0
  del.m_cSync[0] = 'R';
  c.AppendResult(del, true);
  tagCmpResult upd(3, 3);  // updated on side 0 until equal
  upd.m_cSync[0] = 'R';
  c.AppendResult(upd, true);
  tagCmpResult queued(4, 4);
  queued.m_cSync[0] = 'U';
  queued.m_nDifCount = 1;
  c.AppendResult(queued, true);
  c.StartCounters(false, 2);
  for (int i = 0; i < 2; ++i) c.IncrementRowSameCount();
  c.RebuildSelectTextCount();
  EXPECT_EQ(c.GetSelectTextCount(0), 4);

  c.RollbackInsert(0, 0, nullptr, true);
  EXPECT_EQ(c.GetCmpResult(0)->m_cSync[0], 0);
  EXPECT_EQ(c.GetSelectTextCount(0), 3);
  EXPECT_EQ(c.GetRowNewCount(1), 1);
  EXPECT_EQ(c.GetRowSameDifCount(1), 1);

  c.RollbackDelete(1, 0, nullptr, false);
  EXPECT_EQ(c.GetCmpResult(1)->m_cSync[0], 'U');
  EXPECT_EQ(c.GetRowNewCount(0), 1);

  c.RollbackUpdate(2, 0, nullptr, false, 2);
  EXPECT_EQ(c.GetCmpResult(2)->m_cSync[0], 'U');
  EXPECT_EQ(c.GetCmpResult(2)->m_nDifCount, 2);
  EXPECT_EQ(c.GetCmpResult(2)->m_nPendingUpdCount, 2);
  EXPECT_EQ(c.GetRowSameDifCount(0), 1);
  EXPECT_EQ(c.GetRowSameDifCount(1), 0);
  EXPECT_EQ(c.GetRowEffectivelySameCount(), 1);

  // Only an applied mark is rolled back.
  c.RollbackUpdate(3, 0, nullptr, false, 1);
  EXPECT_EQ(c.GetCmpResult(3)->m_nDifCount, 1);
  EXPECT_EQ(c.GetRowSameDifCount(0), 1);
  EXPECT_EQ(owner.Notes(), (std::vector<std::string>{"FirstNew1", "FirstNew0", "FirstDifference"}));
}

TEST_F(CmpResultsTest, LockOrderIsChecked) {
  if (!CCmpLock::IsOrderChecked()) GTEST_SKIP() << "release builds do not check the lock order";
  std::vector<std::pair<int, int>> faults;
  CCmpLock::SetOrderHandler([&](int held, int wanted) { faults.emplace_back(held, wanted); });
  CCmpLock capture(CCmpLock::CaptureRTrim0), row(CCmpLock::CmprsnRow), upd(CCmpLock::UpdProps);
  {
    std::scoped_lock g1(capture);
    std::scoped_lock g2(row);
    std::scoped_lock g3(row);  // again: allowed
  }
  EXPECT_TRUE(faults.empty());
  {
    std::scoped_lock g1(upd);
    std::scoped_lock g2(capture);
  }
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], (std::pair<int, int>{CCmpLock::UpdProps, CCmpLock::CaptureRTrim0}));
  CCmpLock::SetOrderHandler(nullptr);

  // The paths that reload settings keep the order.
  std::vector<std::pair<int, int>> pathFaults;
  CCmpLock::SetOrderHandler([&](int held, int wanted) { pathFaults.emplace_back(held, wanted); });
  TestCmp c;
  c.m_bLoad = false;
  // The item holds the node's only use: unbinding destroys it.
  c.Set(new NODE(NODETYPE::RESULTSET), 0);
  c.OnRepositoryConnect();
  bool unset = false;
  c.GetEffectivePropertySQLCharRTrim(0, unset);
  c.Set(nullptr, 0);
  CCmpLock::SetOrderHandler(nullptr);
  EXPECT_TRUE(pathFaults.empty());
}

// A column recompare that runs until it is told to stop, then leaves the map.
struct RecompareParam {
  TestCmp* cmp;
  uint64_t key;
  mmntest::Gate* started;
};
uint32_t RecompareProc(void* p) {
  auto* param = static_cast<RecompareParam*>(p);
  param->started->Wait();
  CQVThread* self = CQVThread::GetWorkerThread();
  while (!self->IsStopSignaled()) std::this_thread::yield();
  param->cmp->RemoveRecompareThread(param->key);
  return 0;
}

TEST_F(CmpResultsTest, StoppingRecomparesWaitsForEachAndDeletesIt) {
  TestCmp c;
  mmntest::Gate started;
  started.Open();
  RecompareParam params[2] = {{&c, 1, &started}, {&c, 2, &started}};
  for (auto& p : params) {
    auto* t = new COstrelThread(&RecompareProc, &p);
    c.AddRecompareThread(p.key, t);
    ASSERT_TRUE(CreateThreadSuspend(t, true));
    t->Resume();
  }
  EXPECT_TRUE(c.IsRecompareColRunning());
  EXPECT_TRUE(c.IsActive());
  c.WaitRecompareThreads(true);
  EXPECT_FALSE(c.IsRecompareColRunning());
}

TEST_F(CmpResultsTest, Comparable) {
  EXPECT_TRUE(COstrelCmpBase::IsComparable(SQL_INTEGER, SQL_INTEGER));
  EXPECT_EQ(COstrelCmpBase::IsComparable(SQL_INTEGER, SQL_VARCHAR),
            COstrelCmpTable::IsComparable(SQL_VARCHAR, SQL_INTEGER));
}

TEST_F(CmpResultsTest, KeyInfo) {
  TestCmp c;
  c.m_vEffKey = {{0, 0}, {3, 2}, {5, 4}};
  std::string text;
  EXPECT_STREQ(c.GetKeyInfo(text, 0, 3), "Key 2 of 3");
  EXPECT_STREQ(c.GetKeyInfo(text, 1, 4), "Key 3 of 3");
  EXPECT_STREQ(c.GetKeyInfo(text, 0, 4), "");
  // Once compared, the key of that comparison counts.
  c.SetComparisonKey({{3, 2}});
  c.SetCompared(true);
  EXPECT_STREQ(c.GetKeyInfo(text, 0, 3), "Key 1 of 1");
}

}  // namespace

// A comparison that keeps no row stores (its kind has no result-set rows):
// the status line is the item's own, the side offers no key of its own for
// written rows, so only the comparison key can address them, and there is
// no sync script or script-as-XML work to wait for.
TEST_F(CmpResultsTest, WithoutRowStoresOnlyTheComparisonKeyAddressesWrittenRows) {
  TestCmp c;
  std::string text = "x";
  EXPECT_STREQ(c.GetDoStatusCaption(text), "");
  EXPECT_EQ(std::string(c.GetStatusCaption(text)), c.GetStatus().GetCaption());

  for (bool strict : {false, true}) {
    EXPECT_FALSE(c.IsUpdatesWclKeyAvailable(UPD_WCL_KEY::PK, 1, strict));
    EXPECT_FALSE(c.IsUpdatesWclKeyAvailable(1, strict)) << "no key at all";
  }
  c.m_vEffKey = {{2, 3}};
  EXPECT_TRUE(c.IsUpdatesWclKeyAvailable(1, false));
  EXPECT_FALSE(c.IsUpdatesWclKeyAvailable(UPD_WCL_KEY::PK, 1, false));
  c.SetComparisonKey({{2, 3}});
  std::vector<uint32_t> cols{9};
  EXPECT_EQ(c.GetSaveAsSQLWhereClauseCols(cols, 1, UPD_WCL_KEY::PK), 0u) << "the primary key asked for, none there";
  EXPECT_EQ(c.GetSaveAsSQLWhereClauseCols(cols, 1, UPD_WCL_KEY::PKIFAVAIL), 1u);
  EXPECT_EQ(cols, std::vector<uint32_t>{3});
  EXPECT_EQ(c.GetSaveAsSQLWhereClauseCols(cols, 0, UPD_WCL_KEY::CMPKEY), 1u);
  EXPECT_EQ(cols, std::vector<uint32_t>{2});
  // Deletes and updates by the primary key are taken off; inserts stay.
  SYNCITEM_DATA item(SYNCITEM_DATA::SIDF_DO[1]);
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    item.SetUpdType(*t, true);
  item.m_pWclKey = &UPD_WCL_KEY::PK;
  c.AdjustUpdTypes(item, false);
  EXPECT_FALSE(item.IsUpdType(SYNCITEM_UPDTYPE::Del));
  EXPECT_TRUE(item.IsUpdType(SYNCITEM_UPDTYPE::Ins));
  EXPECT_FALSE(item.IsUpdType(SYNCITEM_UPDTYPE::Upd));
  EXPECT_FALSE(c.IsGeneratedAlwaysIdentity(1, "id")) << "every column takes a written value";

  // Nothing to write a sync script from, and no file names for one.
  SAVEUPDATES_AS_RUN run;
  EXPECT_EQ(c.GenerateSyncScriptEx(run), 0);
  text = "x";
  EXPECT_STREQ(c.GetSaveUpdatesAsFileName(text, UPDTYPE::Del, 0), "");
  text = "x";
  EXPECT_STREQ(c.GetSQLSelectItemLabel(text), "");
  // No script-as-XML worker: its start and the waits before a new
  // comparison have nothing to do; no column-pair settings lock to take.
  EXPECT_EQ(c.GetThreadScriptAsXML(0), nullptr);
  c.OnScriptAsXMLThreadBegin(0);
  c.WaitThreadsForSynchronize();
  EXPECT_EQ(c.AcquireCpReadLocks(10), 1);
  c.ReleaseCpReadLocks();
}
