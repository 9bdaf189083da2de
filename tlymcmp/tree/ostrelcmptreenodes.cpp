// Membership of the comparison tree: admitting nodes, removing them, node
// changes and ignore marks, and the worker threads that do it.
#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"

// The add-node work: the nodes to admit, each holding one reference.
struct COstrelCmpTree::tagAddNodeWork {
  COstrelCmpTree* tree = nullptr;
  // AddNodeThread consumes these references; if no thread could be started, OnAddNode releases
  // them.
  std::vector<NODE*> nodes;
};

// The node-change work: the changed node (one extra reference) and a copy of
// it as it was before the change.
struct COstrelCmpTree::tagNodeItemChangeWork {
  COstrelCmpTree* tree = nullptr;
  NODE* node = nullptr;
  // Held by value, so it stays valid for the worker after the caller's own copy is gone.
  NODE before;
};

uint32_t COstrelCmpTree::AddNodeProc(void* param) {
  std::unique_ptr<tagAddNodeWork> w(static_cast<tagAddNodeWork*>(param));
  return w->tree->AddNodeThread(std::move(w->nodes));
}

uint32_t COstrelCmpTree::NodeItemChangeProc(void* param) {
  // The work must outlive the call, as NodeItemChangeThread gets the earlier node by reference
  // into it.
  std::unique_ptr<tagNodeItemChangeWork> w(static_cast<tagNodeItemChangeWork*>(param));
  return w->tree->NodeItemChangeThread(w->node, w->before);
}

// Starts a worker that WaitNodeThreads can find: the thread is created suspended, stored in
// m_vNodeThreads and only then resumed. On false the procedure never ran and param still belongs
// to the caller.
bool COstrelCmpTree::StartNodeThread(CQVThread::Proc proc, void* param) {
  auto thread = std::make_unique<COstrelThread>(proc, param, nullptr, 0);
  if (!CreateThreadSuspend(thread.get(), false, 1)) return false;
  CQVThread* raw = thread.get();
  {
    std::lock_guard g(m_csAddNodeThread);
    // Threads that have ended are joined and dropped as new ones start.
    std::erase_if(m_vNodeThreads, [](const std::unique_ptr<CQVThread>& t) {
      if (t->IsRunning()) return false;
      t->Join();
      return true;
    });
    m_vNodeThreads.push_back(std::move(thread));
  }
  raw->Resume();
  return true;
}

// Swaps the list out and joins outside the lock, so that other threads can still register theirs
// meanwhile. It repeats until a pass finds the list empty, which covers threads started during the
// joins.
void COstrelCmpTree::WaitNodeThreads() {
  for (;;) {
    std::vector<std::unique_ptr<CQVThread>> threads;
    {
      std::lock_guard g(m_csAddNodeThread);
      threads.swap(m_vNodeThreads);
    }
    if (threads.empty()) return;
    for (auto& t : threads) t->Join();
  }
}

// Each node put into out must carry one reference, since the callers release or hand on every one.
// That holds for m_fnCollect too, which replaces the default rule entirely.
void COstrelCmpTree::CollectItems(NODE* node, std::vector<NODE*>& out) {
  if (m_fnCollect) {
    m_fnCollect(node, out);
    return;
  }
  if (node && node->IsCmpTreeItem()) {
    node->Acquire();
    out.push_back(node);
  }
}

// Queues the tree items among the new nodes for a worker. The caller's list is emptied on every
// path, and nothing is queued until the tree is initialised and enabled.
void COstrelCmpTree::OnAddNode(NODE*, NodeList& nodes) {
  if (!IsInitialized() || !IsEnabled() || IsSetNA()) {
    nodes.clear();
    return;
  }
  std::vector<NODE*> items;
  for (NODE* n : nodes) CollectItems(n, items);
  nodes.clear();
  std::vector<NODE*> keep;
  for (NODE* n : items) {
    if (n->IsCmpTreeItem())
      keep.push_back(n);
    else
      n->Release();
  }
  if (keep.empty()) return;
  // The pointers are copied but not acquired again: the references in keep now belong to the work.
  auto* work = new tagAddNodeWork{this, keep};
  if (!StartNodeThread(&COstrelCmpTree::AddNodeProc, work)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create add node thread", "Create Thread", 0, "OnAddNode",
                                 -1);
    for (NODE* n : work->nodes) n->Release();
    delete work;
  }
}

// Admits nodes and consumes their references on every path. It runs as a worker's procedure, but
// OnObjectIgnoreChange and NodeItemChangeThread also call it directly on their own thread.
uint32_t COstrelCmpTree::AddNodeThread(std::vector<NODE*> nodes) {
  if (nodes.empty()) return 0xFFFFFFFF;
  CQVThread* thread = CQVThread::GetWorkerThread();
  m_lockNodeAdd.AcquireWriteLock();
  // Tested after the lock is obtained, because the stop may have come while this thread waited for
  // it.
  if (thread && thread->IsStopSignaled()) {
    m_lockNodeAdd.ReleaseWriteLock();
    for (NODE* n : nodes) n->Release();
    return RC_STOPPED;
  }
  uint32_t rc = InitNodes(nodes, thread);
  if (rc == 0) {
    std::vector<NODE*> fresh;
    {
      std::lock_guard g(m_csItemMap);
      for (NODE* n : nodes) {
        if (n->IsCmpTreeItem() && !m_mapItems.count(n) &&
            std::none_of(fresh.begin(), fresh.end(), [n](NODE* f) { return f->ResultSetCmp(*n) == 0; }))
          fresh.push_back(n);
        else
          n->Release();
      }
    }
    if (!fresh.empty()) AddNodes(fresh);
  }
  m_lockNodeAdd.ReleaseWriteLock();
  return rc;
}

// Gives each node a pending row. The caller holds m_lockNodeAdd for writing, has filtered out
// nodes that already have a row, and hands over one reference per node. A comparison that is
// already open for an item is taken into its row at once.
int32_t COstrelCmpTree::AddNodes(std::vector<NODE*>& nodes) {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  {
    std::lock_guard g(m_csItemMap);
    m_do.ReserveRows(m_do.RowCount() + nodes.size());
  }
  for (NODE* node : nodes) {
    int64_t rowID;
    {
      // Locked per node and released before the calls to app. m_csPending is taken inside
      // m_csItemMap, the same order as in OnRemoveNode; reversing it in one place could deadlock.
      std::lock_guard g(m_csItemMap);
      rowID = m_do.AddRow();
      tagBUF* row = m_do.GetRow(rowID);
      row->node = node;  // the row takes over the node's use
      SetRowStatus(row, TASK_STATUS::PENDING);
      ++m_nNotCompared;
      m_mapItems[node] = rowID;
      std::lock_guard p(m_csPending);
      if (m_bAllItems) m_setPending.insert(node);
    }
    const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
    // Without a facade or a kind the item keeps its row but gets no notifications.
    if (!app || kind.GetID() == SYNCID::None.GetID()) continue;
    app->RegisterForNotify(this, kind, node);
    COstrelBase* open = app->FindSync(kind, node, false);
    // The open comparison is read only if a use could be taken, and Close gives that use back.
    if (open && app->IncrementRefCount(open)) {
      CompleteOpenItem(rowID, node, open);
      app->Close(open, this, 0);
    }
  }
  RebuildVisibleList();
  PostToOwner(WM_ITEMS_CHANGED, 0, 0);
  return 0;
}

// Brings a new row level with an already open comparison. A running one is treated as a subtask
// that has just begun; one not compared, or with no rows, leaves the item pending; otherwise its
// results are copied and the row becomes complete.
void COstrelCmpTree::CompleteOpenItem(int64_t rowID, NODE* node, COstrelBase* cmp) {
  if (cmptreeitem::IsMainRunning(cmp)) {
    OnSubTaskBegin(SUBTASK_TYPE::COMPARE, cmp, node, nullptr);
    return;
  }
  if (!cmptreeitem::IsCompared(cmp) || cmptreeitem::GetRowAllCount(cmp) == 0) return;
  {
    std::lock_guard g(m_csPending);
    if (m_bAllItems) m_setPending.erase(node);
  }
  tagBUF* row = FindRow(rowID);
  LockRowID(rowID);
  if (row) {
    SetComparedMark(row, true);
    row->synchronized = cmptreeitem::IsSomeUpdated(cmp);
    // The second argument picks the mark: 1 for no differences, 0 for rows that differ. LogRunEnd
    // reads the count for 1 as has_row_same.
    if (cmptreeitem::HasEffectiveNoRowNewDif(cmp)) SetSameMark(row, 1, true);
    if (cmptreeitem::GetRowSameDifCount(cmp, 0) > 0) SetSameMark(row, 0, true);
    for (int side = 0; side < 2; ++side) {
      if (cmptreeitem::GetRowNewCount(cmp, side) > 0) SetNewMark(row, side, true);
      // The update types are 0 for deletes, 1 for inserts and 2 for updates, as LogRunEnd writes
      // them.
      for (int t = 0; t < 3; ++t) {
        if (cmptreeitem::GetUpdatedRowCount(cmp, side, t) > 0) SetHasRowUpd(side, t, row);
        if (cmptreeitem::GetUpdatesErrorCount(cmp, side, t) > 0) SetHasRowUpdError(side, t, row);
      }
    }
    UpdateHasColCounts(cmp, row);
    CaptureCmpResults(cmp, row);
    SetRowStatus(row, TASK_STATUS::Complete);
  }
  UnlockRowID(rowID);
}

void COstrelCmpTree::ReleaseRowObjects(tagBUF& row) {
  AddToClose(&row);
  if (row.node) row.node->Release();
  row.node = nullptr;
}

void COstrelCmpTree::AddToClose(tagBUF* row) {
  // Only a comparison on which the row holds a use is closed; otherwise the pointer is just
  // dropped.
  if (row->cmp && row->cmp_use && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(row->cmp, this, 0);
  row->cmp = nullptr;
  row->cmp_use = false;
}

void COstrelCmpTree::ReleaseObjects() {
  std::lock_guard g(m_csItemMap);
  for (int64_t id : m_do.GetRowIDs()) ReleaseRowObjects(*m_do.GetRow(id));
}

// Works in two steps. Under the inner locks each row is taken out of every index, so no reader can
// reach it; after they are released, but still under m_lockItem, the counters are corrected and
// the row's objects released.
void COstrelCmpTree::OnRemoveNode(NodeList& removed) {
  std::set<NODE*, NodeRsLess> gone(removed.begin(), removed.end());
  removed.clear();
  if (gone.empty()) return;
  CancelSyncOnRemove(std::vector<NODE*>(gone.begin(), gone.end()));
  m_lockNodeAdd.AcquireReadLock();
  m_lockItem.AcquireWriteLock();
  std::vector<std::unique_ptr<tagBUF>> rows;
  {
    // Keep this order when adding locks here; m_csActive and m_csSpawned are taken last, inside
    // all of these.
    std::lock_guard f(m_csFilter);
    std::lock_guard s(m_csSwap);
    std::lock_guard v(m_csVisible);
    std::lock_guard p(m_csPosition);
    std::lock_guard i(m_csItemMap);
    std::lock_guard pe(m_csPending);
    for (NODE* n : gone) {
      m_setPending.erase(n);
      auto it = m_mapItems.find(n);
      if (it == m_mapItems.end() || it->second == -1) continue;
      // Copied because the erase below invalidates the iterator while the row ID is still needed.
      const int64_t rowID = it->second;
      tagBUF* row = m_do.GetRow(rowID);
      // The entry stays unless its row's node also has the same node number as the removed one.
      if (!row || !row->node || row->node->GetNodeNo() != n->GetNodeNo()) continue;
      m_mapItems.erase(it);
      {
        std::lock_guard a(m_csActive);
        for (auto at = m_mapActive.begin(); at != m_mapActive.end();) {
          if (at->second.rowID == rowID) {
            --StatusCount(TASK_STATUS::ACTIVE);
            at = m_mapActive.erase(at);
          } else {
            ++at;
          }
        }
      }
      {
        std::lock_guard sp(m_csSpawned);
        if (row->cmp_thread) m_mapSpawned.erase(row->cmp_thread);
        row->cmp_thread = nullptr;
      }
      std::unique_ptr<tagBUF> taken = m_do.DeleteRow(rowID);
      auto pos = std::find(m_vVisible.begin(), m_vVisible.end(), rowID);
      if (pos != m_vVisible.end()) {
        m_vVisible.erase(pos);
        // Positions behind the removed row shift, so the map is rebuilt: removing 9 from 7, 9, 4
        // leaves 7 at 0 and 4 at 1.
        m_mapPosition.clear();
        for (size_t k = 0; k < m_vVisible.size(); ++k) m_mapPosition[m_vVisible[k]] = int32_t(k);
      }
      rows.push_back(std::move(taken));
    }
  }
  for (auto& row : rows) {
    const SYNCID& kind = row->node->GetSyncID(VIEWID::DETAIL);
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->UnregisterForNotify(this, kind, row->node);
    // ACTIVE is left out because its count already went down when the entry was erased from
    // m_mapActive.
    if (row->task_status && !row->task_status->Is(TASK_STATUS::ACTIVE)) --StatusCount(*row->task_status);
    for (int side = 0; side < 2; ++side) {
      ClearUpdateInfo(side, row.get());
      SetNewMark(row.get(), side, false);
      // For this mark the loop variable stands for same or different, not for a side; both are
      // cleared.
      SetSameMark(row.get(), side, false);
    }
    SetNoneMark(row.get(), false);
    if (!row->compared) --m_nNotCompared;
    if (row->cmp && cmptreeitem::AllowContinue(row->cmp)) --m_nContinuable;
    ResetHasColCounts(row.get());
    // Must come last, as the steps above still read the row's node and comparison.
    ReleaseRowObjects(*row);
  }
  m_lockItem.ReleaseWriteLock();
  m_lockNodeAdd.ReleaseReadLock();
  PostToOwner(WM_ITEMS_CHANGED, 0, 0);
}

void COstrelCmpTree::OnObjectIgnoreChange(NodeList& nodes) {
  NodeList ignored;
  std::vector<NODE*> admitted;
  for (NODE* n : nodes) {
    if (n->IsObjectIgnore()) {
      ignored.push_back(n);
    } else if (IsInitialized() && IsEnabled()) {
      // AddNodeThread consumes one reference per node, so one is taken here. Removal needs none.
      n->Acquire();
      admitted.push_back(n);
    }
  }
  nodes.clear();
  if (!ignored.empty()) OnRemoveNode(ignored);
  if (!admitted.empty()) AddNodeThread(std::move(admitted));
}

void COstrelCmpTree::OnNodeItemChange(NODE* node, NODE* before) {
  NODE* own = GetNode();
  if (!IsInitialized() || !IsEnabled() || !own || !own->GetFcd() || !node || !before) return;
  // Only a tree over a comparison root holds items (a change may just have
  // made the tree's own node one).
  if (!own->IsCmpTreeRoot() && !(node == own && node->IsCmpTreeRoot())) return;
  // One of the two being an item is enough: item to non-item only removes, non-item to item only
  // adds, and item to item does both.
  if (!before->IsCmpTreeItem() && !node->IsCmpTreeItem()) return;
  node->Acquire();
  auto* work = new tagNodeItemChangeWork{this, node, NODE(*before)};
  if (!StartNodeThread(&COstrelCmpTree::NodeItemChangeProc, work)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create node item change thread", "Create Thread", 0,
                                 "OnNodeItemChange", -1);
    node->Release();
    delete work;
  }
}

uint32_t COstrelCmpTree::NodeItemChangeThread(NODE* node, NODE& before) {
  // The old item goes first, so that a renamed node comes back in a fresh row.
  if (before.IsCmpTreeItem()) {
    NodeList old{&before};
    OnRemoveNode(old);
  }
  uint32_t rc = 0;
  if (node->IsCmpTreeItem()) {
    // A second reference for AddNodeThread to consume; the work's own keeps the node alive until
    // the release below. OnRemoveNode has dropped its read lock by now, so the write lock can be
    // taken.
    node->Acquire();
    rc = AddNodeThread({node});
  }
  node->Release();
  return rc;
}
