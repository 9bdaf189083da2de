// The sub-task events of the items' comparisons and the notifications that
// keep the items' marks and the tree's counts current.
#include <cctype>

#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"

namespace {
// Builds the lower-case status words that end the log lines. A null text gives an empty string.
// The cast to unsigned char matters because tolower is undefined for negative values, which plain
// char can hold.
std::string LowerText(const char* s) {
  std::string out(s ? s : "");
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
// Gives an empty link for a null node, so callers can build log lines from the result without
// testing the node first.
std::string NodeLink(const NODE* node) {
  std::string link;
  if (node) node->GetNameAsLink(link, nullptr);
  return link;
}
// Holds the item lock for reading for one event.
class CTreeItemRead {
 public:
  // Taken as a local at the top of a handler, this gives the lock back on every early return,
  // after the handler's later locals have been destroyed.
  explicit CTreeItemRead(CQVLock& lock) : m_lock(lock) { m_lock.AcquireReadLock(); }
  ~CTreeItemRead() { m_lock.ReleaseReadLock(); }

 private:
  CQVLock& m_lock;
};
}  // namespace

// Looks up what a thread was registered for in AddToSpawned. On a miss, or for a null thread,
// `out` still gets usable values: row -1, operation None and side -1. Callers can therefore read
// out.op without testing the result; they use the result to tell registered threads from others.
bool COstrelCmpTree::FindSpawned(CQVThread* thread, tagSpawned& out) {
  std::lock_guard g(m_csSpawned);
  auto it = thread ? m_mapSpawned.find(thread) : m_mapSpawned.end();
  if (it == m_mapSpawned.end()) {
    out = {-1, &SYNCDATAOP::None, -1};
    return false;
  }
  out = it->second;
  return true;
}

// Registers a thread for one row. The operation is stored by address, so it must outlive the
// entry. A second call for the same thread replaces the earlier entry.
void COstrelCmpTree::AddToSpawned(CQVThread* thread, int64_t rowID, const SYNCDATAOP& op, int side) {
  tagBUF* row = FindRow(rowID);
  // The row lock is the outer one and m_csSpawned the inner one. SubTaskBegin nests them the same
  // way when it calls FindSpawned under the row lock, so new code must keep this order.
  LockRowID(rowID);
  {
    std::lock_guard g(m_csSpawned);
    m_mapSpawned[thread] = {rowID, &op, side};
    if (row) row->cmp_thread = thread;
  }
  UnlockRowID(rowID);
}

// Drops the map entry first and lets go of m_csSpawned before locking the row. Holding both here
// would reverse the lock order of AddToSpawned and could deadlock with it.
void COstrelCmpTree::RemoveFromSpawned(CQVThread* thread) {
  int64_t rowID;
  {
    std::lock_guard g(m_csSpawned);
    auto it = m_mapSpawned.find(thread);
    if (it == m_mapSpawned.end()) return;
    rowID = it->second.rowID;
    m_mapSpawned.erase(it);
  }
  tagBUF* row = FindRow(rowID);
  if (!row) return;
  LockRowID(rowID);
  // The row may have been registered for another thread in the meantime, so the pointer is cleared
  // only if it still names this one.
  if (row->cmp_thread == thread) row->cmp_thread = nullptr;
  UnlockRowID(rowID);
}

void COstrelCmpTree::OnSubTaskBegin(const SUBTASK_TYPE& kind, COstrelBase* cmp, NODE* node, CQVThread* thread) {
  // New column counts may leave filter bits that no item meets any more;
  // the filter is adjusted once the item's locks are given back.
  if (SubTaskBegin(kind, cmp, node, thread) && !IsMainTaskActive() && !IsRunning()) AdjustRowFilter();
}

// Marks the item active and resets what the new run will decide again. Returns true only when the
// item's column counts changed, which makes OnSubTaskBegin consider adjusting the filter. Early
// exits return false.
bool COstrelCmpTree::SubTaskBegin(const SUBTASK_TYPE& kind, COstrelBase* cmp, NODE* node, CQVThread* thread) {
  CTreeItemRead itemRead(m_lockItem);
  int64_t rowID;
  {
    std::lock_guard g(m_csItemMap);
    auto it = node ? m_mapItems.find(node) : m_mapItems.end();
    // A node that is not mapped, or is mapped to -1, has no row here, so the event is ignored
    // before any count changes.
    if (it == m_mapItems.end() || it->second == -1) return false;
    rowID = it->second;
  }
  bool first = false;
  {
    std::lock_guard p(m_csPending);
    // A comparison that has started no longer waits, so its node leaves the pending set. Other
    // kinds leave the set alone.
    if (kind.Is(SUBTASK_TYPE::COMPARE)) m_setPending.erase(node);
    std::lock_guard a(m_csActive);
    // Sub-tasks of one comparison can nest. A COMPARE begin stores nesting 1 and a SAVE inside it
    // raises that to 2. The ACTIVE count goes up only for the outermost begin, so an item is
    // counted once however deep it nests.
    auto it = m_mapActive.find(cmp);
    if (it != m_mapActive.end()) {
      ++it->second.nesting;
    } else {
      m_mapActive[cmp] = {rowID, 1};
      ++StatusCount(TASK_STATUS::ACTIVE);
      first = true;
    }
  }
  tagBUF* row = FindRow(rowID);
  if (!row) return false;
  LockRowID(rowID);
  SetRowStatus(row, TASK_STATUS::ACTIVE);
  tagSpawned spawned;
  const bool registered = FindSpawned(thread, spawned);
  if (!row->cmp) {
    // A node without a sync ID gives the row no comparison to keep, so the begin stops here with
    // the row already ACTIVE. The m_mapActive entry stays until OnSubTaskEnding takes it out.
    if (node->GetSyncID(VIEWID::DETAIL).GetID() == SYNCID::None.GetID()) {
      UnlockRowID(rowID);
      return false;
    }
    // The row keeps the comparison only with a use of it at the application,
    // so that it never reads an object that has gone.
    if (COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IncrementRefCount(cmp)) {
      row->cmp = cmp;
      row->cmp_use = true;
    }
  }
  // A new comparison makes the previous outcome void, so the marks for new, same, differing, empty
  // and compared rows are taken back on both sides. Column recompares, saves and scripts keep
  // them.
  if (kind.Is(SUBTASK_TYPE::COMPARE) || kind.Is(SUBTASK_TYPE::RECOMPARE)) {
    for (int side = 0; side < 2; ++side) {
      ClearUpdateInfo(side, row);
      SetNewMark(row, side, false);
      SetSameMark(row, side, false);
    }
    SetNoneMark(row, false);
    SetComparedMark(row, false);
    row->synchronized = 0;
    // Takes back the increment OnSubTaskEnding made when this comparison last ended in a state
    // that could be continued. Nothing is subtracted when the counter is already zero.
    if (cmptreeitem::AllowContinue(cmp) && m_nContinuable.load() > 0) --m_nContinuable;
    if (registered) {
      // Only threads found in the spawned map write log lines. Operation None is a plain
      // comparison and is logged under the sub-task's own description; any other operation is
      // logged as a synchronization.
      std::string line = spawned.op->Is(SYNCDATAOP::None)
                             ? std::string(kind.GetDescription()) + " " + NodeLink(node) + " started"
                             : "Synchronize " + NodeLink(node) + " started";
      LogItem(LOGTYPE::STATUS, line);
    }
  } else if (!first && kind.Is(SUBTASK_TYPE::SAVE) && !row->compared && cmptreeitem::IsCompared(cmp)) {
    // Reached by a save nested in another sub-task: the comparison already has its result although
    // the outer ending, which normally sets this mark, has not arrived.
    SetComparedMark(row, true);
  }
  bool colsChanged = false;
  // Column counts are read at the outermost begin and again for a column recompare, the cases
  // where they may be new. Other nested begins skip both the reading and the message to the owner.
  if (first || kind.Is(SUBTASK_TYPE::RECOMPARE_COLUMN)) {
    colsChanged = UpdateHasColCounts(cmp, row) != 0;
    UnlockRowID(rowID);
    // Posted after the row lock is given back, so the owner can be told without this thread still
    // holding the row.
    PostToOwner(WM_ITEM_ACTIVE, static_cast<uintptr_t>(rowID), 0);
  } else {
    UnlockRowID(rowID);
  }
  return colsChanged;
}

// Works out the item's final status from the return code, the operation and the comparison's
// counts, then brings marks, counters and the pending set in line. The status is settled before
// the row is locked; the row is changed only under its lock.
void COstrelCmpTree::OnSubTaskEnding(const SUBTASK_TYPE& kind, COstrelBase* cmp, CQVThread* thread, int32_t rc,
                                     const SAVEUPDATES_AS* saveAs) {
  CTreeItemRead itemRead(m_lockItem);
  int64_t rowID = -1;
  bool nested = false;
  if (kind.IsActiveState()) {
    std::lock_guard a(m_csActive);
    auto it = m_mapActive.find(cmp);
    // An ending without a matching begin is ignored, which keeps the ACTIVE count from being
    // lowered twice.
    if (it == m_mapActive.end()) return;
    rowID = it->second.rowID;
    // Mirrors the nesting of SubTaskBegin. With a SAVE inside a COMPARE the count goes from 2 to 1
    // at the save's end, which is then nested; the compare's end brings it to 0, removes the entry
    // and lowers the ACTIVE count.
    if (--it->second.nesting <= 0) {
      m_mapActive.erase(it);
      --StatusCount(TASK_STATUS::ACTIVE);
    } else {
      nested = true;
    }
  } else {
    // Kinds that are not an active state have no entry in m_mapActive to rely on, so their row is
    // found through the comparison's node.
    std::lock_guard g(m_csItemMap);
    NODE* node = cmp ? cmp->GetNode() : nullptr;
    auto it = node ? m_mapItems.find(node) : m_mapItems.end();
    if (it == m_mapItems.end()) return;
    rowID = it->second;
  }
  if (rowID == -1) return;
  tagSpawned spawned;
  const bool registered = FindSpawned(thread, spawned);
  NODE* node = nullptr;
  {
    std::lock_guard g(m_csItemMap);
    if (const tagBUF* r = m_do.GetRow(rowID)) node = r->node;
  }
  if (!node) return;
  // A registered thread whose node lacks the OID of either side counts as failed whatever code it
  // brought, even a stop.
  const bool missingRs = registered && (node->GetRsOid(0) == -1 || node->GetRsOid(1) == -1);
  if (missingRs) rc = -1;
  // The sign test is needed because a negative code has high bits set: -1 has all of them, so an
  // error would otherwise pass for a stop.
  const bool canceled = !missingRs && rc > 0 && (rc & RC_STOPPED);
  // An unregistered thread has side -1, which is turned into 0 so that IsDeleteOn gets a valid
  // side.
  const int side = spawned.side < 0 ? 0 : spawned.side;
  // False only for an insert/update operation on a side where deletes are switched on, meaning
  // that a delete pass is still to come.
  const bool noDeletePass = !spawned.op->Is(SYNCDATAOP::InsUpd) || !cmptreeitem::IsDeleteOn(cmp, side);
  const bool noDif = cmptreeitem::IsCompared(cmp) && cmptreeitem::HasNoRowNewDif(cmp);
  const bool empty = noDif && cmptreeitem::GetRowAllCount(cmp) == 0;
  const TASK_STATUS* status;
  // The order of these tests decides. A nested ending leaves the item ACTIVE even if it failed,
  // since the outer sub-task still runs. A stop is tested before an error, and a comparison that
  // can continue goes back to PENDING. With rc 0, operation InsUpd, deletes on and differences
  // left, the result is CompleteInsUpdPass; without differences it is Complete.
  if (nested)
    status = &TASK_STATUS::ACTIVE;
  else if (kind.IsClear())
    status = &TASK_STATUS::PENDING;
  else if (canceled)
    status = &TASK_STATUS::Canceled;
  else if (rc < 0)
    status = &TASK_STATUS::ERR;
  else if (cmptreeitem::AllowContinue(cmp))
    status = &TASK_STATUS::PENDING;
  else if (noDif || noDeletePass)
    status = &TASK_STATUS::Complete;
  else
    status = &TASK_STATUS::CompleteInsUpdPass;
  const std::string statusText = LowerText(canceled ? TASK_STATUS::Canceled.GetDescription() : status->GetDescription());
  const std::string link = NodeLink(node);
  (void)saveAs;

  tagBUF* row = FindRow(rowID);
  if (!row) return;
  LockRowID(rowID);
  if (kind.Is(SUBTASK_TYPE::COMPARE) || kind.Is(SUBTASK_TYPE::SAVE) || kind.Is(SUBTASK_TYPE::RECOMPARE)) {
    // The same holds for the marks of rows written and failed: whatever the
    // item's end, they follow what its comparison counts.
    AlignUpdateMarks(cmp, row);
    if (status->IsComplete()) {
      // The row-count notifications are ignored while a tree task runs, so
      // the marks of rows only on a side and of differing rows follow the
      // comparison's counts when it ends (unknown counts leave them alone).
      for (int s = 0; s < 2; ++s)
        if (const int64_t n = cmptreeitem::GetRowNewCount(cmp, s); n >= 0) SetNewMark(row, s, n > 0);
      if (const int64_t n = cmptreeitem::GetRowSameDifCount(cmp, 0); n >= 0) SetSameMark(row, 0, n > 0);
      // Index 0 of the same marks stands for differing rows and index 1 for an item that is the
      // same. The second is set here only when no new or differing rows are left.
      if (noDif) SetSameMark(row, 1, true);
      if (empty) SetNoneMark(row, true);
      SetComparedMark(row, true);
      // An item counts as synchronized after any operation other than None, or after a save that
      // left no differences. A plain comparison that finds no differences does not set it.
      row->synchronized = !spawned.op->Is(SYNCDATAOP::None) || (noDif && kind.Is(SUBTASK_TYPE::SAVE));
    } else {
      // A stopped or failed run can still leave a usable comparison, so the compared mark follows
      // the comparison and not the status.
      if (cmptreeitem::IsCompared(cmp)) SetComparedMark(row, true);
      if (registered && !nested) {
        std::string line = spawned.op->Is(SYNCDATAOP::None)
                               ? std::string(kind.GetDescription()) + " " + link + " " + statusText
                               : "Synchronize " + link + " " + statusText;
        LogItem(LOGTYPE::STATUS, line);
      }
    }
    // Counts comparisons that can be continued; the next COMPARE or RECOMPARE begin takes the item
    // out again. Nested endings are skipped, or one run would be counted several times.
    if (!nested && cmptreeitem::AllowContinue(cmp)) ++m_nContinuable;
  } else if (kind.IsClear()) {
    ClearComparisonInfo(row);
    if (registered)
      LogItem(LOGTYPE::STATUS, (kind.Is(SUBTASK_TYPE::CLEARCOMPARISON) ? "Cleared comparison " : "Cleared settings for ") + link);
  }
  SetRowStatus(row, *status);
  if (kind.IsClear()) AddToClose(row);
  UnlockRowID(rowID);
  // An item that is PENDING again returns to the pending set, but only while m_bAllItems is set.
  // The row lock has been given back by now, so m_csPending is not taken inside it.
  if (status->Is(TASK_STATUS::PENDING)) {
    std::lock_guard p(m_csPending);
    if (m_bAllItems) m_setPending.insert(node);
  }
  PostToOwner(WM_ITEM_ENDED, static_cast<uintptr_t>(rowID), kind.IsPaired() ? 1 : 0);
  if (kind.IsClear()) PostToOwner(WM_ITEMS_CLEARED, 1, 0);
}

// ---- forwarding notifications ------------------------------------------------------

void COstrelCmpTree::OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool) {
  OnSubTaskBegin(SUBTASK_TYPE::COMPARE, item, node, thread);
}
void COstrelCmpTree::OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  OnSubTaskEnding(SUBTASK_TYPE::COMPARE, item, thread, rc, nullptr);
}
void COstrelCmpTree::OnRecompareBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  OnSubTaskBegin(SUBTASK_TYPE::RECOMPARE, item, node, thread);
}
void COstrelCmpTree::OnRecompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  OnSubTaskEnding(SUBTASK_TYPE::RECOMPARE, item, thread, rc, nullptr);
}
void COstrelCmpTree::OnRecompareColBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  OnSubTaskBegin(SUBTASK_TYPE::RECOMPARE_COLUMN, item, node, thread);
}
void COstrelCmpTree::OnRecompareColEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  OnSubTaskEnding(SUBTASK_TYPE::RECOMPARE_COLUMN, item, thread, rc, nullptr);
}
void COstrelCmpTree::OnGenerateSyncScriptBegin(COstrelBase* item, NODE* node, CQVThread* thread,
                                               const SAVEUPDATES_AS*) {
  OnSubTaskBegin(SUBTASK_TYPE::GenerateSyncScript, item, node, thread);
}
// OnSubTaskEnding updates marks for COMPARE, SAVE and RECOMPARE only, so the end of a script
// changes the item's status but not its marks.
void COstrelCmpTree::OnGenerateSyncScriptEnding(COstrelBase* item, CQVThread* thread, int32_t rc,
                                                const SAVEUPDATES_AS* saveAs) {
  OnSubTaskEnding(SUBTASK_TYPE::GenerateSyncScript, item, thread, rc, saveAs);
}
void COstrelCmpTree::OnSaveBegin(COstrelBase* item, NODE* node, CQVThread* thread) {
  OnSubTaskBegin(SUBTASK_TYPE::SAVE, item, node, thread);
}
void COstrelCmpTree::OnSaveEnding(COstrelBase* item, CQVThread* thread, int32_t rc) {
  OnSubTaskEnding(SUBTASK_TYPE::SAVE, item, thread, rc, nullptr);
}
// A clear has no begin notification. It goes straight to the ending with rc 0, which resets the
// row and puts the item back to PENDING.
void COstrelCmpTree::OnClearComparison(COstrelBase* item, NODE*, CQVThread* thread) {
  OnSubTaskEnding(SUBTASK_TYPE::CLEARCOMPARISON, item, thread, 0, nullptr);
}
void COstrelCmpTree::OnClearSettings(COstrelBase* item, NODE*, CQVThread* thread) {
  OnSubTaskEnding(SUBTASK_TYPE::ClearSettings, item, thread, 0, nullptr);
}

// ---- row-count notifications ---------------------------------------------------------

namespace {
// Runs the change on the item's row under its row lock; ignored while a task
// of the tree runs or when the comparison has no running sub-task here.
template <class F>
void OnTreeRowCount(COstrelCmpTree& tree, bool running, COstrelBase* item, F change) {
  // During a tree task the marks are set from the comparison's counts in OnSubTaskEnding, so
  // single notifications are dropped here.
  if (running) return;
  // The item lock keeps the row from being removed meanwhile.
  CTreeItemRead itemRead(tree.GetItemLock());
  int64_t rowID = tree.GetActiveRowID(item);
  if (rowID == -1) return;
  COstrelCmpTree::tagBUF* row = tree.GetRowOf(rowID);
  if (!row) return;
  tree.LockRowID(rowID);
  change(row, rowID);
  // The row lock must be given back before UpdateFiltered, which can take the filter and swap
  // locks and, on a worker thread, wait for the owner.
  tree.UnlockRowID(rowID);
  // The item enters or leaves the items view at once.
  tree.UpdateFiltered(rowID);
}
}  // namespace

void COstrelCmpTree::OnFirstNew(COstrelBase* item, CQVThread*, int side) {
  OnTreeRowCount(*this, IsRunning(), item, [&](tagBUF* row, int64_t) { SetNewMark(row, side, true); });
}
// The mark is removed before IsSame is asked, so the question is put after the change. The last
// new row going away can be what makes the item the same on both sides.
void COstrelCmpTree::OnRemoveLastNew(COstrelBase* item, CQVThread*, int side) {
  OnTreeRowCount(*this, IsRunning(), item, [&](tagBUF* row, int64_t id) {
    SetNewMark(row, side, false);
    if (m_do.IsSame(id)) SetSameMark(row, 1, true);
  });
}
// The two marks exclude each other: the first differing row also ends the item's state of being
// the same.
void COstrelCmpTree::OnFirstDifference(COstrelBase* item, CQVThread*) {
  OnTreeRowCount(*this, IsRunning(), item, [&](tagBUF* row, int64_t) {
    SetSameMark(row, 0, true);
    SetSameMark(row, 1, false);
  });
}
void COstrelCmpTree::OnRemoveLastDifference(COstrelBase* item, CQVThread*) {
  OnTreeRowCount(*this, IsRunning(), item, [&](tagBUF* row, int64_t id) {
    SetSameMark(row, 0, false);
    if (m_do.IsSame(id)) SetSameMark(row, 1, true);
  });
}
void COstrelCmpTree::OnFirstUpdate(COstrelBase* item, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) {
  OnTreeRowCount(*this, IsRunning(), item,
                 [&](tagBUF* row, int64_t) { SetHasRowUpd(side, int(type.GetID()), row); });
}
void COstrelCmpTree::OnRemoveLastUpdate(COstrelBase* item, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) {
  OnTreeRowCount(*this, IsRunning(), item, [&](tagBUF* row, int64_t) {
    // The type's ID is folded onto the three slots by its remainder, so an ID of 4 would use slot
    // 1. The early return keeps the tree's counter in step: it falls only when the row's mark was
    // really set, so a repeated notification subtracts nothing.
    const int t = int(type.GetID()) % 3;
    if (!row->has_row_upd[side & 1][t]) return;
    row->has_row_upd[side & 1][t] = 0;
    --m_nHasRowUpd[side & 1][t];
  });
}
void COstrelCmpTree::OnFirstUpdateError(COstrelBase* item, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) {
  OnTreeRowCount(*this, IsRunning(), item,
                 [&](tagBUF* row, int64_t) { SetHasRowUpdError(side, int(type.GetID()), row); });
}
void COstrelCmpTree::OnClearUpdateError(COstrelBase* item, CQVThread*, int side, const SYNCITEM_UPDTYPE& type) {
  OnTreeRowCount(*this, IsRunning(), item,
                 [&](tagBUF* row, int64_t) { ClearHasRowUpdError(side, int(type.GetID()), row); });
}

// ---- binding failures and retrieve ends ------------------------------------------------

void COstrelCmpTree::OnSetFailed(COstrelBase* item, NODE* node, CQVThread* thread, int32_t rc) {
  CTreeItemRead itemRead(m_lockItem);
  int64_t rowID = GetItemRowID(node);
  if (rowID == -1) return;
  tagSpawned spawned;
  const bool registered = FindSpawned(thread, spawned);
  const bool canceled = rc > 0 && (rc & RC_STOPPED);
  // A failure reported by an unregistered thread takes the node out of the pending set. A stopped
  // item stays in it.
  if (!canceled && !registered) {
    std::lock_guard p(m_csPending);
    m_setPending.erase(node);
  }
  if (tagBUF* row = FindRow(rowID)) {
    LockRowID(rowID);
    SetRowStatus(row, canceled ? TASK_STATUS::PENDING : TASK_STATUS::ERR);
    if (registered) AddToClose(row);
    UnlockRowID(rowID);
  }
  if (registered)
    LogItem(canceled ? LOGTYPE::STATUS : LOGTYPE::ERR,
            NodeLink(node) + " " +
                LowerText((canceled ? TASK_STATUS::Canceled : TASK_STATUS::ERR).GetDescription()));
  PostToOwner(WM_ITEM_SET_FAILED, static_cast<uintptr_t>(rowID), 0);
  RefreshItemPlace(rowID);
  (void)item;
}

// A result of 1 from UpdateFiltered means that the row was just added or removed, and adding
// already sorts it in, so a further sort would be wasted.
void COstrelCmpTree::RefreshItemPlace(int64_t rowID) {
  // An item that stays visible takes its new place by a fresh sort run.
  if (UpdateFiltered(rowID) == 0 && m_bUserSort) Sort();
}

// Ends a registered thread's work on an item and decides whether the row gives up its comparison.
// Threads that are not in the spawned map are ignored.
void COstrelCmpTree::OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t) {
  tagSpawned spawned;
  if (!FindSpawned(thread, spawned)) return;
  CTreeItemRead itemRead(m_lockItem);
  // `spawned` is a copy, so its row ID stays usable after the entry is gone. The call locks the
  // row itself and therefore comes before the LockRowID below.
  RemoveFromSpawned(thread);
  const KEEP_CMP_OBJ& keep = KEEP_CMP_OBJ::GetKeepCmpObj(GetPropertiesKeepCmpObjCD().c_str());
  // The comparison is given up when the setting says NO, when it says IF_DIFF and the compared
  // item has no new or differing rows, or, whatever the setting, when the item was not retrieved.
  const bool giveUp = keep.Is(KEEP_CMP_OBJ::NO) ||
                      (keep.Is(KEEP_CMP_OBJ::IF_DIFF) && cmptreeitem::IsCompared(item) &&
                       cmptreeitem::HasNoRowNewDif(item)) ||
                      !cmptreeitem::IsRetrieved(item);
  RefreshItemPlace(spawned.rowID);
  if (!giveUp) return;
  if (tagBUF* row = FindRow(spawned.rowID)) {
    LockRowID(spawned.rowID);
    // The results are captured before the row is queued for closing, while the comparison is still
    // there to be read.
    CaptureCmpResults(item, row);
    AddToClose(row);
    UnlockRowID(spawned.rowID);
  }
}
