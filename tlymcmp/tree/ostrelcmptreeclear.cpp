// Clearing the items' comparisons from the tree.
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"

namespace {
void WarnActiveClear(const NODE* node) {
  std::string link;
  node->GetNameAsLink(link, nullptr);
  CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                               QVFormatMessage("Can not clear %1!s! comparison because it is active", {link.c_str()}),
                               "Clear Comparison", 0, "ClearComparisons", 0);
}
}  // namespace

// The node list is copied under m_csItemMap, and the lock is dropped before the other overload
// starts, so the map is not held while comparisons are cleared one by one.
void COstrelCmpTree::ClearComparisons(uint32_t flags) {
  std::vector<NODE*> nodes;
  {
    std::lock_guard g(m_csItemMap);
    for (const auto& [node, row] : m_mapItems) {
      (void)row;
      nodes.push_back(node);
    }
  }
  ClearComparisons(nodes, flags);
}

// Looks the row up by node, then checks that the row still holds an equal node, so a row that now
// belongs to another item gives null. rowID is set in either case and is -1 when the node has no
// row.
COstrelCmpTree::tagBUF* COstrelCmpTree::FindItemRow(const NODE* node, int64_t& rowID) {
  rowID = GetItemRowID(node);
  tagBUF* row = rowID == -1 ? nullptr : FindRow(rowID);
  return row && row->node && row->node->ResultSetCmp(*node) == 0 ? row : nullptr;
}

// Bit 1 of flags clears compared items and bit 2 clears synchronized ones, so 3 covers both. An
// item with an open comparison is cleared through that object, while the others go through the
// application facade and have their row reset here.
void COstrelCmpTree::ClearComparisons(const std::vector<NODE*>& nodes, uint32_t flags) {
  std::vector<NODE*> reset;
  m_lockItem.AcquireReadLock();
  for (NODE* node : nodes) {
    int64_t rowID = -1;
    tagBUF* row = FindItemRow(node, rowID);
    if (!row) continue;
    if (COstrelBase* cmp = row->cmp) {
      if (cmp->IsActive())
        WarnActiveClear(node);
      else if ((flags & 1) || ((flags & 2) && (row->synchronized || cmptreeitem::IsSomeUpdated(cmp))))
        cmp->ClearComparison(0);  // its clear notification makes the item pending
      continue;
    }
    bool busy = false;
    // Without the application facade rc is -1, so the item is skipped below and its row keeps its
    // status.
    const int32_t rc = COstrelAppFcd::Exists()
                           ? COstrelAppFcd::Get()->ClearDataComparison(node->GetSyncID(VIEWID::DETAIL), node, false, busy)
                           : -1;
    if (busy) {
      WarnActiveClear(node);
      continue;
    }
    if (rc < 0) continue;
    LockRowID(rowID);
    // A row with neither mark is reset whatever the flags. With flags 2, a row that is compared
    // but not synchronized fails all three tests and keeps its status.
    const bool wanted = ((flags & 1) && row->compared) || ((flags & 2) && row->synchronized) ||
                        (!row->compared && !row->synchronized);
    if (wanted) {
      ClearComparisonInfo(row);
      SetRowStatus(row, TASK_STATUS::PENDING);
      reset.push_back(node);
    }
    UnlockRowID(rowID);
  }
  m_lockItem.ReleaseReadLock();
  // Called after m_lockItem is released, because it may filter the whole tree again.
  OnItemsCleared(reset);
}

void COstrelCmpTree::OnItemsCleared(const std::vector<NODE*>& reset) {
  if (reset.empty()) return;
  {
    std::lock_guard p(m_csPending);
    // For a task on selected items the pending set holds just the nodes Start put there, so
    // cleared items join it only in all-items mode.
    if (m_bAllItems) m_setPending.insert(reset.begin(), reset.end());
  }
  if (GetRowFilterMask() != 0) {
    // Cleared items lose their column counts: a bit no item meets goes
    // first (which filters anew); an unchanged mask filters the items again.
    const uint32_t before = GetRowFilterMask();
    // While a task runs the mask is left alone, so the comparison below finds it unchanged and the
    // items are simply filtered again.
    if (!IsRunning() && !IsMainTaskActive()) AdjustRowFilter();
    if (GetRowFilterMask() == before) FilterData(0);
  }
  PostToOwner(WM_ITEMS_CLEARED, 0, 0);
}

void COstrelCmpTree::ClearSettings(const std::vector<NODE*>& nodes) {
  std::vector<NODE*> reset;
  m_lockItem.AcquireReadLock();
  for (NODE* node : nodes) {
    int64_t rowID = -1;
    tagBUF* row = FindItemRow(node, rowID);
    if (!row) continue;
    bool busy = false;
    const int32_t rc = COstrelAppFcd::Exists()
                           ? COstrelAppFcd::Get()->ClearSettings(node->GetSyncID(VIEWID::DETAIL), node, busy)
                           : -1;
    if (busy) {
      std::string link;
      node->GetNameAsLink(link, nullptr);
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                   QVFormatMessage("Settings not cleared for active item %1!s!", {link.c_str()}),
                                   "Clear Settings", 0, "ClearSettings", 0);
      continue;
    }
    if (rc < 0) continue;
    // The comparison's settings are gone: so is what it found.
    LockRowID(rowID);
    ClearComparisonInfo(row);
    SetRowStatus(row, TASK_STATUS::PENDING);
    UnlockRowID(rowID);
    reset.push_back(node);
  }
  m_lockItem.ReleaseReadLock();
  OnItemsCleared(reset);
}

// Puts canceled items and those that ended in CompleteInsUpdPass back to pending, so that a
// resumed task takes them again. The counts are tested first to spare the walk when there are
// none.
void COstrelCmpTree::ClearTransientStatus() {
  if (GetCanceledCount() == 0 && GetTaskStatusCount(TASK_STATUS::CompleteInsUpdPass) == 0) return;
  // The item map is locked before the pending set, the same order as in PopulatePending and
  // StartHelper. Taking them the other way round could deadlock with a helper.
  std::lock_guard i(m_csItemMap);
  std::lock_guard p(m_csPending);
  for (const auto& [node, rowID] : m_mapItems) {
    tagBUF* row = m_do.GetRow(rowID);
    if (!row || !row->task_status) continue;
    if (!row->task_status->Is(TASK_STATUS::Canceled) && !row->task_status->Is(TASK_STATUS::CompleteInsUpdPass)) continue;
    m_setPending.insert(node);
    LockRowID(rowID);
    SetRowStatus(row, TASK_STATUS::PENDING);
    UnlockRowID(rowID);
  }
}
