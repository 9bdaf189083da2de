/*
 * Exercises SYNCITEM_DATA, which joins a target side, an operation, three row change switches and
 * three pending queues, and the folder records that hold one such item per side. The tests pack
 * the switches into a number, so that a table row can state them before and after a call. They
 * follow the switches as queues, operations and masks change them, and check when queues are
 * shared and when they are copied.
 */
#include <gtest/gtest.h>

#include "tlymcom/vocab/syncitemdata.h"

namespace {
// Packs the switches as Del 4, Ins 2, Upd 1, so 6 means delete and insert without update. All
// three are written on each call, which clears what an earlier call left on.
void SetSwitches(SYNCITEM_DATA& d, int bits) {
  d.SetUpdType(SYNCITEM_UPDTYPE::Del, bits & 4);
  d.SetUpdType(SYNCITEM_UPDTYPE::Ins, bits & 2);
  d.SetUpdType(SYNCITEM_UPDTYPE::Upd, bits & 1);
}
// Reverse of SetSwitches, read by position: slots 0, 1 and 2 are Del, Ins and Upd. Ins and Upd on
// gives 2 | 1 = 3.
int Switches(const SYNCITEM_DATA& d) {
  const auto& s = d.GetUpdTypes();
  return (s[0] ? 4 : 0) | (s[1] ? 2 : 0) | (s[2] ? 1 : 0);
}
}  // namespace

// Only the lowest bit picks the side: 0x20002 gives 0 and 0x20001 gives 1. The word itself is kept
// whole, whatever other bits it has.
TEST(SyncItemData, FlagsWordChoosesTheTargetSide) {
  struct Case {
    uint32_t flags;
    int32_t side;
  } cases[] = {{0, 0}, {1, 1}, {0x20000, 0}, {0x30000, 0}, {0x20002, 0}, {0x20001, 1}, {0xFFFFFFFF, 1}};
  for (const auto& c : cases) {
    SYNCITEM_DATA d(c.flags);
    EXPECT_EQ(d.GetTargetSide(), c.side) << std::hex << c.flags;
    EXPECT_EQ(d.GetFlags(), c.flags);
    EXPECT_TRUE(d.GetOp() == SYNCDATAOP::None);
    EXPECT_TRUE(d.IsDirectSync());
    EXPECT_TRUE(d.IsOwnQueues());
    EXPECT_FALSE(d.IsInline());
    EXPECT_EQ(Switches(d), 0);
    // An item built from flags alone starts with -1 here and as script id, and with no switch on.
    EXPECT_EQ(d.m_nCommitInterval, -1);
    EXPECT_EQ(d.m_aScriptID[SYNCITEM_SCRIPTTYPE::Post], -1);
  }
  EXPECT_EQ(SYNCITEM_DATA(SYNCITEM_DATA::SIDF_DO[1]).GetTargetSide(), 1);
}

TEST(SyncItemData, CallerQueuesSetTheSwitches) {
  SYNCITEM_QUEUE queues[3];
  // Only slot 2 holds work, three entries, so the constructor must turn on Upd alone, and as an
  // initial switch too.
  queues[2] = {7, 8, 9};
  SYNCITEM_DATA d(queues, 0);
  EXPECT_EQ(Switches(d), 1);
  EXPECT_TRUE(d.IsUpdTypeOrig(SYNCITEM_UPDTYPE::Upd));
  EXPECT_FALSE(d.IsUpdTypeOrig(SYNCITEM_UPDTYPE::Del));
  EXPECT_FALSE(d.IsDirectSync());
  EXPECT_FALSE(d.IsOwnQueues());
  EXPECT_EQ(d.GetPendingUpdateCount(), 3u);
  // The item refers to the caller's array instead of copying it, so the array has to outlive the
  // item and its copies.
  EXPECT_EQ(&d.GetPending(SYNCITEM_UPDTYPE::Upd), &queues[2]);
  EXPECT_TRUE(d.HasPendingUpdates());
  // Adjusting keeps the kinds whose (caller's) queue holds work.
  d.SetUpdType(SYNCITEM_UPDTYPE::Ins, true);
  // Ins was switched on by hand with an empty queue, so adjusting takes 3 back to 1.
  d.AdjustUpdType();
  EXPECT_EQ(Switches(d), 1);

  // A copy shares the caller's queues.
  SYNCITEM_DATA copy(d);
  EXPECT_EQ(&copy.GetPending(SYNCITEM_UPDTYPE::Upd), &queues[2]);
  EXPECT_FALSE(copy.IsOwnQueues());
}

TEST(SyncItemData, CopyOfOwnQueuesHasItsOwn) {
  SYNCITEM_DATA d(SYNCDATAOP::All, 1);
  d.GetPending(SYNCITEM_UPDTYPE::Del).push_back(5);
  d.GetPending(SYNCITEM_UPDTYPE::Ins).assign({1, 2});
  d.m_pWclKey = &UPD_WCL_KEY::PK;
  d.m_aScriptID[0] = 42;
  SetSwitches(d, 6);
  // The second argument marks the copy as inline. Everything else, from the side to the script
  // ids, is expected to come over unchanged.
  SYNCITEM_DATA copy(d, true);
  EXPECT_TRUE(copy.IsInline());
  EXPECT_TRUE(copy.IsOwnQueues());
  EXPECT_NE(&copy.GetPending(SYNCITEM_UPDTYPE::Del), &d.GetPending(SYNCITEM_UPDTYPE::Del));
  EXPECT_EQ(copy.GetPending(SYNCITEM_UPDTYPE::Ins), (SYNCITEM_QUEUE{1, 2}));
  EXPECT_EQ(copy.GetPendingDeleteCount(), 1u);
  EXPECT_EQ(copy.GetTargetSide(), 1);
  EXPECT_TRUE(copy.GetOp() == SYNCDATAOP::All);
  EXPECT_EQ(copy.m_pWclKey, &UPD_WCL_KEY::PK);
  EXPECT_EQ(copy.m_aScriptID[0], 42);
  EXPECT_TRUE(copy.IsSameUpdTypes(d));
  // Emptying the copy's queue must leave the two inserts of the source in place. It also sets up
  // the Init check below, where only Del still has work.
  copy.GetPending(SYNCITEM_UPDTYPE::Ins).clear();
  EXPECT_EQ(d.GetPendingInsertCount(), 2u);

  // Init resets the settings and takes the switches from the queues.
  copy.Init();
  EXPECT_EQ(copy.m_pWclKey, &UPD_WCL_KEY::NONE);
  EXPECT_EQ(copy.m_aScriptID[0], -1);
  EXPECT_EQ(Switches(copy), 4);
  EXPECT_TRUE(copy.IsUpdTypeOrig(SYNCITEM_UPDTYPE::Del));
}

// A pass is the first or last effective one depending on which switches the operation covers.
// InsUpd with 7 is first but not last, as deletes remain; AdjustForOp drops Del, 7 becomes 3, and
// the pass is then both. Del with 6 is the mirror case: last but not first, until adjusting leaves
// 4. An operation with none of its switches on, such as InsUpd with 4, is neither.
TEST(SyncItemData, PassesAndAdjustingForTheOperation) {
  struct Case {
    const SYNCDATAOP& op;
    int before;
    bool first, last;  // before AdjustForOp
    int after;
    bool firstAfter, lastAfter;
  } cases[] = {
      {SYNCDATAOP::InsUpd, 7, true, false, 3, true, true},
      {SYNCDATAOP::InsUpd, 4, false, false, 0, false, false},
      {SYNCDATAOP::Del, 4, true, true, 4, true, true},
      {SYNCDATAOP::Del, 6, false, true, 4, true, true},
      {SYNCDATAOP::All, 0, false, false, 0, false, false},
      {SYNCDATAOP::All, 2, true, true, 2, true, true},
      {SYNCDATAOP::None, 1, false, false, 1, false, false},
      {SYNCDATAOP::None, 4, true, true, 4, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op.GetLabel()) + " " + std::to_string(c.before));
    SYNCITEM_DATA d(c.op, 0);
    // Set to something other than None so that a reset by AdjustForOp can be seen.
    d.m_pExistingRows = &EXISTING_ROWS::Truncate;
    SetSwitches(d, c.before);
    EXPECT_EQ(d.IsEffectiveFirstPass(), c.first);
    EXPECT_EQ(d.IsEffectiveLastPass(), c.last);
    d.AdjustForOp();
    EXPECT_EQ(Switches(d), c.after);
    EXPECT_EQ(d.IsEffectiveFirstPass(), c.firstAfter);
    EXPECT_EQ(d.IsEffectiveLastPass(), c.lastAfter);
    // Only the two partial operations reset the existing rows action; All and None leave Truncate
    // as it was.
    bool reset = c.op == SYNCDATAOP::Del || c.op == SYNCDATAOP::InsUpd;
    EXPECT_EQ(d.m_pExistingRows, reset ? &EXISTING_ROWS::None : &EXISTING_ROWS::Truncate);
    // The initial switches stay as set from the properties.
    EXPECT_EQ(d.IsUpdTypeOrig(SYNCITEM_UPDTYPE::Del), (c.before & 4) != 0);
  }
}

// Inserts alone need no key, but a delete or update does. With no switch on the item is invalid
// even when a key is given.
TEST(SyncItemData, Validity) {
  struct Case {
    int switches;
    const UPD_WCL_KEY& key;
    bool valid;
  } cases[] = {
      {2, UPD_WCL_KEY::NONE, true},  {4, UPD_WCL_KEY::NONE, false}, {1, UPD_WCL_KEY::NONE, false},
      {0, UPD_WCL_KEY::CMPKEY, false}, {7, UPD_WCL_KEY::CMPKEY, true}, {5, UPD_WCL_KEY::PKIFAVAIL, true},
  };
  for (const auto& c : cases) {
    SYNCITEM_DATA d;
    SetSwitches(d, c.switches);
    d.m_pWclKey = &c.key;
    EXPECT_EQ(d.IsValid(), c.valid) << c.switches << " " << c.key.GetCD();
  }
  SYNCITEM_DATA unset;
  // The same switches passed with no key in the table above, so the null constraint pointer is the
  // only cause of the failure.
  SetSwitches(unset, 2);
  unset.m_pFKConstraint = nullptr;
  EXPECT_FALSE(unset.IsValid());
}

TEST(SyncItemData, MasksComplementsAndDifferences) {
  SYNCITEM_DATA item;
  SetSwitches(item, 7);
  SYNCITEM_DATA inl(item, true);
  // Masking keeps the switches both sides have: 7 & 3 = 3.
  inl.ApplyUpdTypeMask(UPDATES_MASK::InsUpd);
  EXPECT_EQ(Switches(inl), 3);
  EXPECT_TRUE(inl.HasUpdTypeMask());

  SYNCITEM_DATA maskRec;
  // Setting from a mask changes the current switches only; the initial Ins switch stays off.
  maskRec.SetUpdType(UPDATES_MASK::Default);
  EXPECT_EQ(Switches(maskRec), 2);
  EXPECT_FALSE(maskRec.IsUpdTypeOrig(SYNCITEM_UPDTYPE::Ins));
  SYNCITEM_DATA rest(item);
  rest.ApplyUpdTypeMask(maskRec);
  EXPECT_EQ(Switches(rest), 2);
  SYNCITEM_DATA after(item);
  // The complement keeps what the mask record would hold back: 7 without 2 is 5. Together with the
  // masked item above, 2 and 5 make up the full 7.
  after.ApplyUpdTypeMaskComplement(maskRec);
  EXPECT_EQ(Switches(after), 5);

  std::string label;
  // Names the kinds whose switches differ, in slot order: 7 against 2 leaves Del and Upd.
  EXPECT_STREQ(item.GetDifUpdTypesLabel(maskRec, label), "Delete, Update");
  // The buffer still has the text of the previous call, so equal switches must yield an empty
  // label and not the old one.
  EXPECT_STREQ(item.GetDifUpdTypesLabel(item, label), "");
  item.ClearUpdTypes();
  EXPECT_FALSE(item.HasUpdType());
  // Nothing is held back by a mask that lets everything through.
  SYNCITEM_DATA all;
  all.SetUpdType(UPDATES_MASK::All);
  EXPECT_FALSE(all.HasUpdTypeMask());
}

TEST(SyncItemData, FolderOptionsAndData) {
  // Both words are 0, yet m_sid1 must report side 1: its side comes from its place in the folder,
  // not from the flags passed.
  const uint32_t flags[2] = {0, 0};
  tagSyncFolderData fd(flags, 12);
  EXPECT_EQ(fd.m_sid0.GetTargetSide(), 0);
  EXPECT_EQ(fd.m_sid1.GetTargetSide(), 1);
  EXPECT_EQ(fd.GetID(), -1);
  EXPECT_EQ(&fd.GetSid(), &fd.m_sid0);
  fd.m_nTargetSide = 1;
  EXPECT_EQ(&fd.GetSid(), &fd.m_sid1);
  fd.m_sid1.GetPending(SYNCITEM_UPDTYPE::Ins).push_back(3);
  tagSyncFolderData copy(fd);
  EXPECT_EQ(copy.m_nRunOid, 12);
  EXPECT_EQ(copy.m_sid1.GetPendingInsertCount(), 1u);
  // A folder copy gets queues of its own, like a copied item.
  EXPECT_NE(&copy.m_sid1.GetPending(SYNCITEM_UPDTYPE::Ins), &fd.m_sid1.GetPending(SYNCITEM_UPDTYPE::Ins));

  // A scheduled run names its side by index only.
  tagSyncFolderData sched;
  EXPECT_EQ(sched.m_nRunOid, -1);
  // With neither side nor index set, GetSid falls back to side 0.
  EXPECT_EQ(&sched.GetSid(), &sched.m_sid0);
  sched.m_nIndex = 1;
  EXPECT_EQ(sched.GetID(), 1);
  EXPECT_EQ(&sched.GetSid(), &sched.m_sid1);

  tagSyncFolderOption opt;
  opt.m_strDsName[0] = "left";
  opt.m_strDsName[1] = "right";
  opt.m_nTargetSide = 0;
  opt.m_pItems = &ITEMSTYPE::Filter;
  opt.m_bRestartCompared = opt.m_bCanBeTarget[1] = true;
  opt.m_aItemCount[2] = 9;
  // Clear resets the choices and counts of a run but keeps the two data source names.
  opt.Clear();
  EXPECT_EQ(opt.m_nTargetSide, -1);
  EXPECT_EQ(opt.m_pItems, &ITEMSTYPE::All);
  EXPECT_FALSE(opt.m_bRestartCompared || opt.m_bCanBeTarget[1]);
  EXPECT_EQ(opt.m_aItemCount[2], 0);
  EXPECT_EQ(opt.m_strDsName[0], "left");
  EXPECT_EQ(opt.m_strDsName[1], "right");

  tagSaveAsSQLInfo info;
  info.m_nWritten = 3;
  info.m_strIdentityCol = "id";
  info.Clear();
  EXPECT_EQ(info.m_nWritten, 0);
  EXPECT_TRUE(info.m_strIdentityCol.empty());
}
