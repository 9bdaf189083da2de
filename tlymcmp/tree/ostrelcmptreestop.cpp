// Stopping a comparison tree: the task, the initialisation, the filter and
// sort runs, the comparisons of the items and the add-node threads. Only
// StopThreadsWait waits, and never for the calling thread.
#include <string>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/saveas/iostrelsaveas.h"
#include "tlymcmp/tree/cmptreeitemread.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymmn/app/ostrelappfcd.h"

namespace {

// Tells the comparison object of the row to stop: 0 told, 1 the row has no
// comparison object, -1 no row has the id. The comparison is told outside
// the row lock, with a use of it taken at the application under that lock,
// so it cannot be given up meanwhile and its own locks never nest in the
// tree's.
int32_t StopRowCmp(COstrelCmpTree& tree, int64_t rowID) {
  if (rowID < 0) return -1;
  // The item lock keeps the row from being removed meanwhile.
  CCmpTaskItemRead itemRead(tree.GetItemLock());
  COstrelCmpTree::tagBUF* row = tree.GetRowOf(rowID);
  if (!row) return -1;
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  COstrelBase* cmp = nullptr;
  tree.LockRowID(rowID);
  // The row keeps its comparison only with a use at the application; one
  // the application no longer knows is not touched.
  if (row->cmp && app && app->IncrementRefCount(row->cmp)) cmp = row->cmp;
  tree.UnlockRowID(rowID);
  if (!cmp) return 1;
  cmp->StopThreads();
  app->Close(cmp, nullptr, 0);
  return 0;
}

}  // namespace

int32_t COstrelCmpTree::StopItem(int64_t rowID) {
  const int32_t rc = StopRowCmp(*this, rowID);
  if (rc < 0)
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                 "Can not stop item " + std::to_string(rowID) + ": there is no such item in the tree",
                                 "Stop Item", 0, "StopItem", -1);
  return rc;
}

int32_t COstrelCmpTree::StopItem(const std::vector<int64_t>& rowIDs) {
  int32_t told = 0;
  for (int64_t id : rowIDs)
    if (StopItem(id) == 0) ++told;
  return told;
}

void COstrelCmpTree::StopThreads(uint32_t flags) {
  // Nobody waits for what would be handed out here.
  std::vector<std::unique_ptr<CQVThread>> threads;
  StopThreads(threads, flags & ~8u);
}

void COstrelCmpTree::StopThreads(std::vector<std::unique_ptr<CQVThread>>& threads, uint32_t flags) {
  threads.clear();
  CQVThread* me = CQVThread::GetWorkerThread();
  if (CQVThread* task = m_pThreadTask; task && task != me) {
    if ((flags & 1) && task->IsRunning() && !task->IsStopSignaled()) LogItem(LOGTYPE::STATUS, "Stopping");
    task->SignalStop();
  }
  if (!(flags & 1)) {
    std::lock_guard g(m_csInit);
    if (m_pThreadInit) m_pThreadInit->SignalStop();
  }
  StopFilterSortThreads(false);
  {
    std::lock_guard g(m_csSaveAs);
    if (m_pSaveAs) m_pSaveAs->SignalSaveAsStop();
  }
  // The items' comparisons that a task started: their threads are told
  // under the spawned lock (they may end and go once it is left); their
  // comparison objects after it, since the spawned lock is innermost.
  std::vector<int64_t> rows;
  {
    std::lock_guard g(m_csSpawned);
    for (auto& [thread, entry] : m_mapSpawned) {
      rows.push_back(entry.rowID);
      thread->SignalStop();
    }
  }
  // A row removed meanwhile has nothing left to stop.
  for (int64_t id : rows) StopRowCmp(*this, id);
  if (flags & 1) return;
  std::lock_guard g(m_csAddNodeThread);
  for (auto it = m_vNodeThreads.begin(); it != m_vNodeThreads.end();) {
    (*it)->SignalStop();
    if ((flags & 8) && it->get() != me) {
      threads.push_back(std::move(*it));
      it = m_vNodeThreads.erase(it);
    } else {
      ++it;
    }
  }
}

void COstrelCmpTree::StopThreadsWait() {
  std::vector<std::unique_ptr<CQVThread>> threads;
  StopThreads(threads, 8);
  WaitTaskThread();
  std::unique_ptr<COstrelBase::CThreadNode> init;
  {
    std::lock_guard g(m_csInit);
    if (m_pThreadInit.get() != CQVThread::GetWorkerThread()) init = std::move(m_pThreadInit);
  }
  if (init) init->Join();
  StopFilterSortThreads(true);
  // Waited for outside the lock: the save-as thread may ask the tree
  // whether it is saving.
  IOstrelSaveAs* saveAs = nullptr;
  {
    std::lock_guard g(m_csSaveAs);
    saveAs = m_pSaveAs;
  }
  if (saveAs) saveAs->StopSaveAsWait(true);
  // The add-node threads handed out: each is waited for, then deleted.
  for (auto& t : threads) t->Join();
  threads.clear();
  IOstrelNotifyHolder::StopThreadsWait();
}
