// Node changes of the workspace tree: stored through their owner (the
// workspace list, the root's workspace facade or the repository), then told
// to the open items that show the affected nodes, on worker threads where
// the items may be busy.
#include <map>
#include <system_error>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymrdo/tables/ostrelobject.h"

namespace {

// Holds one use of each node for a worker's life.
void AcquireNodes(const NodeList& nodes, const std::vector<NODE*>& parents) {
  // The nodes need a use of their own because the worker can outlive the caller's hold on them.
  // ReleaseNodes must later get the same two lists, or the uses no longer balance.
  for (NODE* n : nodes) n->Acquire();
  for (NODE* p : parents)
    if (p) p->Acquire();
}
void ReleaseNodes(const NodeList& nodes, const std::vector<NODE*>& parents) {
  for (NODE* n : nodes) n->Release(0);
  for (NODE* p : parents)
    if (p) p->Release(0);
}

// Items with the nodes each is to hear of; each item holds one use.
using ItemNodes = std::map<COstrelBase*, NodeList>;
}  // namespace

void COstrelAppFcd::OnAddNode(NODE* parent, const NodeList& nodes) {
  std::vector<COstrelBase*> items;
  AcquireParentObjects(parent, items);
  for (COstrelBase* item : items) {
    // Each item gets its own copy, so whatever one does to the list cannot reach the next item.
    NodeList copy(nodes);
    item->OnAddNode(parent, copy);
  }
  ReleaseObjects(items);
}

// The parents list runs parallel to the nodes, hence the same former parent once per node. The
// removal goes to a worker while the add runs on the calling thread, so neither waits for the
// other; the move flag keeps items that show the nodes open.
void COstrelAppFcd::OnMoveNode(NODE* from, NODE* to, const NodeList& nodes) {
  RemoveNodeThread(nodes, std::vector<NODE*>(nodes.size(), from), true);
  OnAddNode(to, nodes);
}

// Works node by node and does not stop at a failure: -1 means that at least one node could not be
// deleted, while others may be gone. Only the nodes whose owner confirmed the deletion reach the
// scheduler and the tree.
int32_t COstrelAppFcd::DeleteNode(const std::vector<NODE*>& nodes) {
  bool failed = false;
  std::vector<NODE*> collected;
  for (NODE* node : nodes) {
    if (!node) {
      failed = true;
    } else if (node->IsCmpRoot()) {
      m_setReopen.erase(node);
      if (m_pWorkSpaceList && m_nWorkSpace != static_cast<uint32_t>(-1) &&
          m_pWorkSpaceList->DeleteEntry(m_nWorkSpace, node->GetWorkSpaceEntry())) {
        // The recent list would otherwise still offer the pair of a deleted entry. It is saved
        // only if the pair was in it.
        if (m_mruDBMSCmp.RemoveValue({node->GetDsEntry(0), node->GetDsEntry(1)})) m_mruDBMSCmp.Save(plt::AppProfile());
        collected.push_back(node);
      } else {
        failed = true;
      }
    } else if (node->GetNodeNo() >= 0 && node->GetFcd()) {
      if (CQVThread::IsStopOrFail(node->GetFcd()->DeleteNode(node))) {
        CQVMsg::Get().ProcessLastMessage("DeleteNode", nullptr);
        failed = true;
      } else {
        collected.push_back(node);
      }
    } else {
      failed = true;
    }
  }
  // The atomic pointer is loaded once, so the pointer tested is the pointer used. The scheduler
  // hears of the nodes before the tree drops their items.
  if (IOstrelScheduler* scheduler = m_pScheduler.load())
    for (NODE* node : collected) scheduler->OnDeleteNode(node);
  if (!collected.empty() && m_pTree) {
    // Redrawing is off for the whole batch, so the tree does not repaint for each deleted item.
    m_pTree->SetRedraw(false);
    m_pTree->DeleteItems(collected);
    m_pTree->SetRedraw(true);
  }
  return failed ? -1 : 0;
}

// The argument children is the wanted order and the tree supplies the present one. An order that
// is already in place returns 0 without a write.
int32_t COstrelAppFcd::SortFolder(NODE* folder, const std::vector<NODE*>& children) {
  if (!folder || children.empty() || !m_pTree) return 0;
  std::vector<NODE*> current;
  m_pTree->GetChildren(folder, current);
  if (current == children) return 0;
  // Virtual children are not stored: only the tree shows their order.
  if (folder->GetFcd() && folder->GetRsType(0).IsVirtualChildren()) {
    m_pTree->RebuildFolder(folder, children);
    return 0;
  }
  int32_t rc;
  if (folder->IsWorkSpace()) {
    rc = m_pWorkSpaceList && m_pWorkSpaceList->WriteWorkSpace(m_nWorkSpace, children) ? 0 : -1;
  } else {
    COstrelFcd* fcd = folder->GetFcd();
    rc = fcd ? fcd->SortFolder(folder, children, current) : -1;
  }
  // The tree follows only after the order was stored. On a stop, a failure or a result of 1 it
  // keeps its old order, and the caller gets the code.
  if (!CQVThread::IsStopOrFail(rc) && rc != 1) m_pTree->RebuildFolder(folder, children);
  return rc;
}

// Stores the name first and changes the node only afterwards, so a refused name leaves node and
// windows as they were. Results 0 and 1 both count as renamed; another code is returned cut to 16
// bits, which turns -1 into 0xFFFF, the same value as FAIL.
uint16_t COstrelAppFcd::UpdateNodeName(NODE* node, const char* name) {
  constexpr uint16_t FAIL = 0xFFFF;
  if (!node || !name || !*name) return FAIL;
  uint16_t rc = 0;
  if (node->IsWorkSpace()) {
    if (!m_pWorkSpaceList || !m_pWorkSpaceList->UpdateName(m_nWorkSpace, name)) return FAIL;
  } else if (!node->IsCmpRoot()) {
    COstrelFcd* fcd = node->GetFcd();
    if (!fcd) return FAIL;
    int32_t r = fcd->UpdateNodeName(node->GetNodeNo(), name);
    if (r < 0 || r > 1) return static_cast<uint16_t>(r);
    rc = static_cast<uint16_t>(r);
  }
  node->SetNodeName(name);
  // The read lock keeps other threads from adding or erasing entries while the windows are called.
  m_lockOpen.AcquireReadLock();
  for (auto& [key, val] : m_mapOpen)
    if (val.m_pWnd && val.m_pWnd->GetNode() == node) val.m_pWnd->OnNodeNameChanged();
  m_lockOpen.ReleaseReadLock();
  return rc;
}

// Writes the mark to the repository in batches, then to the nodes, then tells the open items on a
// worker. Returns -1 without a repository, 1 when no node ended up changed and 0 otherwise.
int32_t COstrelAppFcd::IgnoreObject(const std::vector<NODE*>& nodes, uint8_t ignore) {
  if (nodes.size() > 10)
    CQVAppSite::SetBusy(true, 0);
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(1);
  if (!tr) return -1;
  NodeList collected;
  size_t pending = 0;
  bool unsaved = false;
  std::set<int32_t> changedRs[2];
  // The mark lives in two places, the node and the object entry of its pool list, so writing and
  // restoring both go through here to keep them equal.
  auto setMark = [](NODE* node, int side, uint8_t mark) {
    node->SetIgnoreMark(side, mark);
    if (COstrelFcd* fcd = node->GetFcd())
      if (COstrelDsPoolList* list = fcd->GetDsPoolList(side)) list->UpdateObjectIgnore(node->GetSchemObject(side), mark != 0);
  };
  // The nodes written since the last commit, with their marks as they were:
  // a commit the repository refuses puts those marks back.
  struct Written {
    NODE* node;
    uint8_t before[2];
  };
  std::vector<Written> batch;
  auto commit = [&] {
    if (!tr->CommitOrRollback(true)) {
      unsaved = true;
      for (const Written& w : batch) {
        // Only a side whose earlier mark differed was changed by this batch; the other side
        // already had the wanted mark.
        for (int side = 0; side < 2; ++side)
          if (w.before[side] != ignore) setMark(w.node, side, w.before[side]);
        // A node whose marks went back must not be announced as changed.
        collected.remove(w.node);
      }
    }
    batch.clear();
    pending = 0;
  };
  for (NODE* node : nodes) {
    if (!node || !node->IsSchemaObject()) continue;
    // A virtual node may not have its ids yet, and the update below needs them. One that cannot be
    // initialized is logged and passed over, and the rest go on.
    if (node->IsVirtualUninitialized() && node->InitVirtualNode() < 0) {
      std::string link;
      node->GetNameAsLink(link, nullptr);
      CQVMsg::Get().LogError(QVFormatMessage("Failed to initialize %1!s!", {link}).c_str());
      continue;
    }
    // This also covers a node listed twice: the second time both marks are already set, so it
    // enters the batch only once.
    if (node->GetIgnoreMark(0) == ignore && node->GetIgnoreMark(1) == ignore) continue;
    if (m_fnIgnoreHook) m_fnIgnoreHook(collected.size());
    // Both sides of a node change together or not at all: a savepoint per
    // node undoes the side that succeeded when the other fails. Without
    // savepoints the node gets a transaction of its own.
    bool savepoint = QVSqlOk(tr->SetSavePoint());
    // Without a savepoint the only undo is a full rollback, so earlier nodes are committed first
    // and the rollback can touch this node alone.
    if (!savepoint && pending) commit();
    bool ok = true;
    bool changed[2] = {false, false};
    for (int side = 0; side < 2 && ok; ++side) {
      int32_t rsOid = node->GetRsOid(side);
      // A negative id means there is no row to update for that side; its mark is still set in
      // memory further down.
      if (rsOid < 0 || node->GetIgnoreMark(side) == ignore) continue;
      changed[side] = true;
      // Both sides can name the same object. With id 7 on each, side 0 writes the row and side 1
      // needs no second update. If side 0 had the mark already, changed[0] is false and side 1
      // does the write.
      if (side == 1 && changed[0] && rsOid == node->GetRsOid(0)) continue;
      CDOstrelObject object(tr);
      int16_t rc = object.UpdateIgnoreInd(rsOid, ignore != 0);
      object.ClearTransObject();
      ok = rc == 0 || rc == 1;
    }
    // The marks in memory are untouched at this point, so undoing the database work is all a
    // failed node needs.
    if (!ok) {
      if (savepoint) tr->RollbackToSavePoint();
      else tr->Rollback();
      continue;
    }
    // The old marks must be recorded before setMark overwrites them, as commit restores from this
    // record.
    batch.push_back({node, {node->GetIgnoreMark(0), node->GetIgnoreMark(1)}});
    for (int side = 0; side < 2; ++side) {
      if (node->GetIgnoreMark(side) == ignore) continue;
      setMark(node, side, ignore);
      if (node->GetRsOid(side) >= 0) changedRs[side].insert(node->GetRsOid(side));
    }
    collected.push_back(node);
    if (++pending >= IGNORE_COMMIT_EVERY) commit();
  }
  // Writes the last, partly filled batch. It must come before the repository is released.
  if (pending) commit();
  COstrelComFcd::Get()->ReleaseRepository(tr, 1);
  if (unsaved) CQVMsg::Get().LogError("The ignore marks could not be saved to the repository");
  if (collected.empty()) return 1;
  // Other shared nodes of the same objects show the new marks too; each is
  // held while it is handed to the worker, so that none goes meanwhile.
  NodeList shared;
  {
    // Nodes already handled are left out, so that none is listed twice for the worker.
    std::set<NODE*> listed(collected.begin(), collected.end());
    std::lock_guard g(m_lockNodes);
    for (const NODE* c : m_setNodes) {
      NODE* n = const_cast<NODE*>(c);
      if (listed.count(n) || !n->IsSchemaObject()) continue;
      bool same = false;
      for (int side = 0; side < 2; ++side)
        if (n->GetRsOid(side) >= 0 && changedRs[side].count(n->GetRsOid(side))) {
          n->SetIgnoreMark(side, ignore);
          same = true;
        }
      if (same) {
        n->Acquire();
        shared.push_back(n);
      }
    }
  }
  collected.insert(collected.end(), shared.begin(), shared.end());
  if (m_pTree) m_pTree->Repaint();
  IgnoreObjectThread(collected, ignore);
  // The worker has taken its own uses inside IgnoreObjectThread by now, so these can go. Released
  // earlier, a node could vanish before the worker held it.
  ReleaseNodes(shared, {});
  return 0;
}

bool COstrelAppFcd::StartNodeWorker(std::function<void()> job) {
  std::lock_guard g(m_lockWorkers);
  try {
    // The flag is shared by the thread and its list entry, so it stays valid whichever of them
    // ends first. The thread sets it after the job, so joining a flagged worker waits only for the
    // thread to exit.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([job = std::move(job), done] {
      job();
      *done = true;
    });
    // Workers that have ended are joined now, so that none lingers unjoined.
    for (auto it = m_vWorkers.begin(); it != m_vWorkers.end();) {
      if (it->m_pDone->load()) {
        // The join must precede the erase: destroying a std::thread that is still joinable ends
        // the program.
        it->m_thread.join();
        it = m_vWorkers.erase(it);
      } else {
        ++it;
      }
    }
    m_vWorkers.push_back({std::move(t), done});
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// The uses are taken before the thread starts and handed over to it: the worker releases them at
// its end, or this method does if no thread could be created. The lists are captured by value
// because the caller's own may be gone by the time the worker runs.
bool COstrelAppFcd::RemoveNodeThread(const NodeList& nodes, const std::vector<NODE*>& parents, bool move) {
  AcquireNodes(nodes, parents);
  if (StartNodeWorker([this, nodes, parents, move] {
        RemoveNode(nodes, parents, move);
        ReleaseNodes(nodes, parents);
      }))
    return true;
  ReleaseNodes(nodes, parents);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create remove node thread", "Create Thread", 0,
                               "RemoveNodeThread");
  return false;
}

bool COstrelAppFcd::IgnoreObjectThread(const NodeList& nodes, uint8_t ignore) {
  AcquireNodes(nodes, {});
  if (StartNodeWorker([this, nodes, ignore] {
        IgnoreObjectEx(nodes, ignore);
        ReleaseNodes(nodes, {});
      }))
    return true;
  ReleaseNodes(nodes, {});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create ignore object thread", "Create Thread", 0,
                               "IgnoreObjectThread");
  return false;
}

// The list is swapped out under the lock but joined outside it, so a worker that itself starts
// another is not blocked by this wait. Workers started after the swap are not waited for. It must
// not be called from a worker, which would then join itself.
void COstrelAppFcd::WaitNodeWorkers() {
  std::vector<tagNodeWorker> workers;
  {
    std::lock_guard g(m_lockWorkers);
    workers.swap(m_vWorkers);
  }
  for (tagNodeWorker& w : workers) w.m_thread.join();
}

void COstrelAppFcd::RemoveNode(const NodeList& nodes, const std::vector<NODE*>& parents, bool move) {
  ItemNodes items;
  // Folder views of a former parent lose the nodes from their lists.
  {
    std::vector<NODE*> parentList(parents);
    // Pads a short list with null, so each node has a parent slot; a null parent is skipped below.
    parentList.resize(nodes.size(), nullptr);
    m_lockOpen.AcquireWriteLock();
    size_t i = 0;
    for (NODE* node : nodes) {
      NODE* parent = parentList[i++];
      if (!parent || !parent->IsFolder()) continue;
      for (bool browser : {true, false})
        for (const SYNCID* kind : {&SYNCID::CMPFOLDER_FCD, &SYNCID::CMPDBMSROOT_FCD}) {
          auto it = m_mapOpen.find(tagOpenKey(*kind, parent, browser ? 1 : 0));
          if (it == m_mapOpen.end() || !it->second.m_pItem) continue;
          COstrelBase* item = it->second.m_pItem;
          // A browser can show another node than the one in its key, and then this parent's list
          // is not what it displays.
          if (browser && item->GetNode() != parent) continue;
          auto [pos, added] = items.try_emplace(item);
          // The use is taken only when the item is first met, so two nodes of one folder give one
          // use and one list of two. This change to the entry is why the write lock is held.
          if (added) ++it->second.m_nItemRef;
          pos->second.push_back(node);
        }
    }
    m_lockOpen.ReleaseWriteLock();
  }
  // Items registered for the nodes themselves.
  AcquireNotifyGroups(nodes, 2, items);
  for (auto& [item, list] : items) {
    item->OnRemoveNode(list);
    // Gives back the single use held for the item, whether it came from the folder search or from
    // AcquireNotifyGroups.
    Close(item, nullptr, 0);
  }
  if (move) return;
  // Removed for good: whatever shows the nodes closes, windows at once.
  std::set<const NODE*> removed(nodes.begin(), nodes.end());
  m_lockOpen.AcquireWriteLock();
  for (auto it = m_mapOpen.begin(); it != m_mapOpen.end();) {
    COstrelBase* item = it->second.m_pItem;
    const NODE* shown = item ? item->GetNode() : nullptr;
    if (!shown || !removed.count(shown)) {
      ++it;
      continue;
    }
    tagDeleteVal del;
    // Close supplies the iterator to go on with, as the current entry may be erased; the loop must
    // not advance it again.
    it = Close(it, del, 1);
  }
  m_lockOpen.ReleaseWriteLock();
}

// Turns the targets found per node into a list of nodes per item. An item registered for nodes 1
// and 2 is entered with {1}, then found again: the extra use is returned and its list becomes {1,
// 2}. The caller owes one Close for each item in the map.
void COstrelAppFcd::AcquireNotifyGroups(const NodeList& nodes, uint32_t flags,
                                        std::map<COstrelBase*, NodeList>& items) {
  for (NODE* node : nodes) {
    NotifyTargets targets;
    AcquireNotifyTargets(node, targets, flags);
    for (COstrelBase* t : targets) {
      auto [pos, added] = items.try_emplace(t);
      // One use per item: the second one taken goes back at once.
      if (!added) Close(t, nullptr, 0);
      pos->second.push_back(node);
    }
  }
}

// Setting the mark tells each item just the nodes it matched; clearing it tells each item found
// through AcquireParentObjects the whole list.
void COstrelAppFcd::IgnoreObjectEx(const NodeList& nodes, uint8_t ignore) {
  ItemNodes items;
  if (ignore) {
    // Every item over the same result sets and where clauses.
    AcquireNotifyGroups(nodes, 1, items);
  } else {
    for (NODE* node : nodes) {
      std::vector<COstrelBase*> found;
      AcquireParentObjects(node, found);
      for (COstrelBase* item : found)
        if (!items.try_emplace(item, nodes).second) Close(item, nullptr, 0);
    }
  }
  for (auto& [item, list] : items) {
    item->OnObjectIgnoreChange(list);
    Close(item, nullptr, 0);
  }
}
