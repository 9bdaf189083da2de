// Preparing the items of a comparison tree on its initialisation thread.
#include <algorithm>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpresult.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymmn/app/ostrelappfcd.h"

namespace {
// Carries one initialisation run to its thread. Each node in the list holds one reference.
// InitNodeThreadProc takes the struct over once the thread runs; InitNodeThread frees it when no
// thread is started.
struct tagTreeInitData {
  COstrelCmpTree* tree;
  std::vector<NODE*> nodes;
};

// Fills the folders of virtual items among the nodes through their list
// comparisons; their items (found on both sides) take the folders' places.
void PopulateVirtualFolders(COstrelCmpTree& tree, std::vector<NODE*>& nodes) {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  std::vector<COstrelBase*> lists;
  for (auto it = nodes.begin(); it != nodes.end();) {
    NODE* n = *it;
    if (!n->IsNotPopulatedVirtualParent()) {
      ++it;
      continue;
    }
    std::string link;
    n->GetNameAsLink(link, nullptr);
    tree.Log(LOGTYPE::STATUS, ("Loading " + link).c_str());
    // On a worker the folder is filled before this returns, and its list
    // comparison comes back with one use.
    if (COstrelBase* list = app ? app->PopulateVirtual(n, 0) : nullptr) lists.push_back(list);
    // The folder leaves the list whether or not it could be filled, so its reference goes back
    // here. The erase yields the next position, hence no increment on this path.
    n->Release();
    it = nodes.erase(it);
  }
  // Items are appended only after the scan above, as a push_back there could invalidate its
  // iterator. A list gets in here only through app, so app is not null in this loop.
  for (COstrelBase* list : lists) {
    // The folder's items: the objects found on both sides.
    if (const COstrelCmpBase* cmp = cmptreeitem::AsCmp(list)) {
      for (uint64_t id = 0, count = cmp->GetItemCountBase(); id < count; ++id) {
        const tagCmpResult* r = cmp->GetCmpResult(id);
        // A row ID of -1 means the object is missing on that side: 5 and -1 is skipped, 5 and 7
        // gives an item if the result has a node.
        if (!r || r->m_nRowID[0] == -1 || r->m_nRowID[1] == -1 || !r->m_pNode) continue;
        // The item needs its own reference before the list comparison is closed below.
        r->m_pNode->Acquire();
        nodes.push_back(r->m_pNode);
      }
    }
    app->Close(list, nullptr, 0);
  }
}

}  // namespace

// Turns collected nodes into items ready for rows. It returns 0 with the nodes in AlphaCmp order,
// one reference each, or RC_STOPPED with the list emptied, so a caller has nothing to release
// after a stop.
uint32_t COstrelCmpTree::InitNodes(std::vector<NODE*>& nodes, CQVThread* thread) {
  PopulateVirtualFolders(*this, nodes);
  // Virtual items without repository ids are initialised one by one; a stop
  // gives every node back.
  for (size_t i = 0; i < nodes.size(); ++i) {
    NODE* n = nodes[i];
    if (!n->IsVirtualUninitialized()) continue;
    if (thread && thread->IsStopSignaled()) {
      for (NODE* m : nodes) m->Release();
      nodes.clear();
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Operation was canceled by user", "Initialize", 0, "InitNodes",
                                   RC_STOPPED);
      return RC_STOPPED;
    }
    std::string link;
    n->GetNameAsLink(link, nullptr);
    LogItem(LOGTYPE::STATUS, "Initializing " + link);
    long rc = m_fnVirtualInit ? m_fnVirtualInit(n) : n->InitVirtualNode();
    // A failure is recorded and the loop goes on; a node that is still uninitialised is dropped by
    // the filter below.
    if (rc < 0) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to intialize item " + link, "Initialize", 0, "InitNodes",
                                   static_cast<int32_t>(rc));
    }
  }
  std::vector<NODE*> keep;
  for (NODE* n : nodes) {
    if (n->IsCmpTreeItem() && !n->IsVirtualUninitialized())
      keep.push_back(n);
    else
      n->Release();
  }
  // One entry per item: an item reached through a folder and directly counts once.
  std::stable_sort(keep.begin(), keep.end(), [](NODE* a, NODE* b) { return a->ResultSetCmp(*b) < 0; });
  // Equal items are now neighbours, so comparing with the last one kept is enough: A, A, B becomes
  // A, B, and the second A gives its reference back.
  std::vector<NODE*> unique;
  for (NODE* n : keep) {
    if (!unique.empty() && unique.back()->ResultSetCmp(*n) == 0)
      n->Release();
    else
      unique.push_back(n);
  }
  std::stable_sort(unique.begin(), unique.end(), [](NODE* a, NODE* b) { return a->AlphaCmp(*b) < 0; });
  nodes.swap(unique);
  return 0;
}

uint32_t COstrelCmpTree::Initialize(std::vector<NODE*> nodes, CQVThread* thread) {
  PostToOwner(WM_INIT_BEGIN, 0, 0);
  {
    std::lock_guard g(m_csPending);
    m_setPending.clear();
  }
  uint32_t rc = InitNodes(nodes, thread);
  if (rc == 0) {
    // Held for writing across the check and the insertion, so that neither AddNodeThread nor
    // OnRemoveNode changes the membership in between.
    m_lockNodeAdd.AcquireWriteLock();
    std::vector<NODE*> fresh;
    {
      std::lock_guard g(m_csItemMap);
      for (NODE* n : nodes) {
        if (m_mapItems.count(n))
          n->Release();
        else
          fresh.push_back(n);
      }
    }
    if (!fresh.empty()) AddNodes(fresh);
    m_lockNodeAdd.ReleaseWriteLock();
    // A stop seen here keeps the rows already added, but the run reports RC_STOPPED and does not
    // mark the tree initialised.
    if (thread && thread->IsStopSignaled())
      rc = RC_STOPPED;
    else
      m_bInitialized = true;
  }
  NotifyParentWindowOnThreadExit(WM_INIT_END, rc, 0);
  return rc;
}

uint32_t COstrelCmpTree::InitNodeThreadProc(void* param) {
  std::unique_ptr<tagTreeInitData> data(static_cast<tagTreeInitData*>(param));
  return data->tree->Initialize(std::move(data->nodes), CQVThread::GetWorkerThread());
}

// Returns 1 if the tree is already initialised, 0 if a run was started or one for the same node is
// in progress, and -1 if the tree is disabled or not applicable, or the thread could not be
// created. A 0 says nothing of the run's outcome; WaitInitThread fetches that.
int32_t COstrelCmpTree::InitNodeThread(CQVThread* parent) {
  if (!IsEnabled() || IsSetNA()) return -1;
  if (IsInitialized()) return 1;
  NODE* node = GetNode();
  auto* data = new tagTreeInitData{this, {}};
  CollectItems(node, data->nodes);
  std::unique_ptr<COstrelBase::CThreadNode> previous;
  COstrelBase::CThreadNode* started = nullptr;
  {
    std::lock_guard g(m_csInit);
    if (m_pThreadInit && m_pThreadInit->IsRunning() && m_pThreadInit->GetNode() == node) {
      for (NODE* n : data->nodes) n->Release();
      delete data;
      return 0;
    }
    auto thread = std::make_unique<COstrelBase::CThreadNode>(&COstrelCmpTree::InitNodeThreadProc, data, parent, 0,
                                                             node);
    // The thread is created suspended so that it can be stored, and the previous run joined,
    // before it touches the tree. If creation fails the thread procedure never runs, so the data
    // is still owned here.
    if (!CreateThreadSuspend(thread.get(), false)) {
      for (NODE* n : data->nodes) n->Release();
      delete data;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create initialization thread", "Create Thread", 0,
                                   "InitNodeThread", -1);
      return -1;
    }
    // Under the lock the old run is only told to stop; the join, which may take long, waits until
    // the lock is free.
    if (m_pThreadInit) m_pThreadInit->SignalStop();
    previous = std::move(m_pThreadInit);
    m_pThreadInit = std::move(thread);
    started = m_pThreadInit.get();
  }
  // The previous run ends before the new one works on the items.
  if (previous) previous->Join();
  started->Resume();
  // A caller that is itself a worker waits for the run to end; any other caller returns at once.
  if (CQVThread::GetWorkerThread()) started->Join();
  return 0;
}

int32_t COstrelCmpTree::WaitInitThread() {
  CThreadNode* t;
  {
    std::lock_guard g(m_csInit);
    t = m_pThreadInit.get();
  }
  if (!t) return -1;
  t->Join();
  return static_cast<int32_t>(t->GetExitCode());
}

int32_t COstrelCmpTree::InitForSchedulerTask() {
  // Enabling comes first because InitNodeThread refuses a disabled tree.
  Enable(true);
  if (!GetNode()) return -1;
  // A folder of virtual items is filled first (its list comparison is not kept).
  if (GetNode()->IsVirtualChildrenParent() && COstrelAppFcd::Exists())
    COstrelAppFcd::Get()->PopulateVirtual(GetNode(), 1);
  int32_t rc = InitNodeThread(CQVThread::GetWorkerThread());
  if (rc == 1) return 0;
  if (rc == 0 && WaitInitThread() == 0) return 0;
  std::string link;
  if (GetNode()) GetNode()->GetNameAsLink(link, nullptr);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to initialize items view for item " + link, "Initialize", 0,
                               "InitForSchedulerTask", rc);
  return -1;
}
