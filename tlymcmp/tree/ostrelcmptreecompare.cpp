// The compare task of a comparison tree: the items' comparisons run on a
// bounded number of helper threads, children of the tree's task thread.
#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/waitable.h"
#include "qvcom/base/qvdatetime.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/tree/cmptreeitemread.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Allocated by StartTask and owned by StartTaskProc once the thread is launched; if the launch
// fails, StartTask deletes it. The uses on the nodes pass on to Start, which releases them.
struct tagCmpTaskData {
  COstrelCmpTree* tree;
  bool restart;
  std::vector<NODE*> nodes;  // one use each
  int32_t runID;
};

// One instance on Start's stack serves all helpers, so Start must join them before it returns, and
// StartTaskHelperProc must not free it.
struct tagCmpHelperData {
  COstrelCmpTree* tree;
  bool restart;
  int32_t runID;
};

std::string CmpTaskNodeLink(const NODE* node) {
  std::string link;
  if (node) node->GetNameAsLink(link, nullptr);
  return link;
}

// Fills numbered markers in text: args[0] replaces the first %1!s! and the first %1!d!, args[1]
// does the same for number 2, and so on. With {"Tree", "items"}, "Compare %1!s! %2!s!" becomes
// "Compare Tree items". Numbers are passed as text already.
std::string CmpTaskFormat(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string s = "%" + std::to_string(i + 1) + "!s!";
    const std::string d = "%" + std::to_string(i + 1) + "!d!";
    for (const std::string& key : {s, d}) {
      size_t at = text.find(key);
      if (at != std::string::npos) text.replace(at, key.size(), args[i]);
    }
  }
  return text;
}

// A helper thread; the item views its comparisons ask to close are closed
// later by the helper itself, outside the comparison's locks.
class CThreadOstrelCmpTreeHelper : public COstrelThread {
 public:
  CThreadOstrelCmpTreeHelper(THREADPROC proc, void* param, CQVThread* parent) : COstrelThread(proc, param, parent, 1) {}
  // Only queues the pair. A cast that fails stores null, and CloseQueuedItems skips a pair whose
  // first pointer is null.
  bool AddToClose(CQVObject& item, CQVObject& owner) override {
    std::lock_guard g(m_lock);
    m_qClose.emplace_back(dynamic_cast<COstrelBase*>(&item), dynamic_cast<COstrelBase*>(&owner));
    return true;
  }
  // m_lock is held just long enough to pop one pair, so AddToClose can queue more while Close
  // runs. The loop goes on until the queue is found empty.
  void CloseQueuedItems() {
    for (;;) {
      std::pair<COstrelBase*, COstrelBase*> next;
      {
        std::lock_guard g(m_lock);
        if (m_qClose.empty()) return;
        next = m_qClose.front();
        m_qClose.pop_front();
      }
      if (next.first && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(next.first, next.second, 2);
    }
  }

 private:
  std::mutex m_lock;
  std::deque<std::pair<COstrelBase*, COstrelBase*>> m_qClose;
};

}  // namespace

// A synchronization uses the same task thread, so a running thread alone does not mean that a
// compare is active.
bool COstrelCmpTree::IsCompareActive() const {
  return m_upTaskThread && m_upTaskThread->IsRunning() && !m_bSyncActive;
}

// The task thread itself must not join here, as it would wait for its own end.
void COstrelCmpTree::WaitTaskThread() {
  if (m_upTaskThread && m_upTaskThread.get() != CQVThread::GetWorkerThread()) m_upTaskThread->Join();
}

// ---- starting ------------------------------------------------------------------------

int32_t COstrelCmpTree::EnterTaskStart(CQVThread** thread, bool scheduled, const char* caption, const char* routine) {
  // A result of 0 means the caller now holds m_lockTaskStart for writing and must see it released:
  // LaunchTaskThread does so on success, the caller on failure. Any other result leaves the lock
  // free; 1 means that an initialization or a task is already running, and its thread is handed
  // back.
  if (IsInitializeRunning()) {
    std::lock_guard g(m_csInit);
    if (thread) *thread = m_pThreadInit.get();
    return 1;
  }
  // A worker thread can afford to wait for another start to finish. Any other caller tries once
  // and gets a warning instead of being blocked.
  if (CQVThread::GetWorkerThread()) {
    m_lockTaskStart.AcquireWriteLock();
  } else if (!m_lockTaskStart.AcquireWriteLock(0)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Task is canceled because another task is already starting",
                                 caption, 0, routine, RC_STOPPED);
    return RC_STOPPED;
  }
  // Tested under the lock, since another starter may have launched a task while this one was
  // waiting.
  if (IsRunning()) {
    if (thread) *thread = m_pThreadTask;
    m_lockTaskStart.ReleaseWriteLock();
    return 1;
  }
  if (scheduled) {
    int32_t rc = InitForSchedulerTask();
    if (rc < 0 || (rc > 0 && (rc & RC_STOPPED))) {
      m_lockTaskStart.ReleaseWriteLock();
      return -1;
    }
  }
  return 0;
}

// A comparison that the row holds without a use of its own is lent with use set to false, so
// dropping that CmpUse does not close it.
void COstrelCmpTree::CmpUseRelease::operator()(COstrelBase* cmp) const {
  if (cmp && use && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(cmp, nullptr, 0);
}

// Returns the row's comparison with a use for the caller, opening and storing one if the row has
// none. Null means that it could not be opened.
COstrelCmpTree::CmpUse COstrelCmpTree::AcquireRowCmp(int64_t rowID, tagBUF* row, NODE* node) {
  // The caller's use is taken under the row lock, while the row's own use
  // keeps the comparison alive.
  auto held = [&]() -> CmpUse {
    CmpUse cmp;
    LockRowID(rowID);
    if (row->cmp && !row->cmp_use)
      cmp = CmpUse(row->cmp, CmpUseRelease{false});
    else if (row->cmp && COstrelAppFcd::Get()->IncrementRefCount(row->cmp))
      cmp = CmpUse(row->cmp);
    UnlockRowID(rowID);
    return cmp;
  };
  if (CmpUse cmp = held()) return cmp;
  const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
  // Opened outside the row lock, so a second thread may open one for the same row; the checks
  // below settle which of the two stays.
  CmpUse made(kind.AcquireCmpObjFcd(node, tagOpenKey(kind, node, 0)));
  if (!made) return nullptr;
  LockRowID(rowID);
  const bool store = !row->cmp;
  // The row gets a use of its own besides the caller's, so the comparison stays open after the
  // caller drops its CmpUse.
  if (store && COstrelAppFcd::Get()->IncrementRefCount(made.get())) {
    row->cmp = made.get();
    row->cmp_use = true;
  }
  // If the use for the row could not be taken, the caller still gets the comparison it opened, and
  // the row stays without one.
  const bool ours = store || row->cmp == made.get();
  UnlockRowID(rowID);
  if (ours) return made;
  // Another thread stored one meanwhile: keep that one.
  made.reset();
  return held();
}

// Tells a failure caused by a stop from a real one. When the helper or the task was told to stop,
// the item goes back to pending and the result is true; on false the caller counts the item and
// reports the error.
bool COstrelCmpTree::KeepStoppedItemPending(int64_t rowID, NODE* node) {
  CQVThread* me = CQVThread::GetWorkerThread();
  const bool stopping = (me && me->IsStopSignaled()) || (m_pThreadTask && m_pThreadTask->IsStopSignaled());
  if (!stopping) return false;
  if (tagBUF* row = FindRow(rowID)) {
    LockRowID(rowID);
    SetRowStatus(row, TASK_STATUS::PENDING);
    UnlockRowID(rowID);
  }
  std::lock_guard p(m_csPending);
  m_setPending.insert(node);
  return true;
}

// This form takes the whole tree from the start. Bit 1 of flags marks a scheduled start, for which
// EnterTaskStart first runs InitForSchedulerTask.
int32_t COstrelCmpTree::StartTask(CQVThread** thread, int32_t runID, uint32_t flags) {
  return StartTask({}, true, thread, runID, flags);
}

// The runID of -1 keeps the task out of the run log, because Start and ConcludeCompareTree log a
// run only from 0 up.
int32_t COstrelCmpTree::StartTask(const std::vector<int32_t>& visible, bool restart) {
  CQVThread* thread = nullptr;
  return StartTask(visible, restart, &thread, -1, 0);
}

int32_t COstrelCmpTree::StartTask(const std::vector<int32_t>& visible, bool restart, CQVThread** thread,
                                  int32_t runID, uint32_t flags) {
  CQVThread* caller = CQVThread::GetWorkerThread();
  if (const int32_t rc = EnterTaskStart(thread, (flags & 1) != 0, "Start Task", "StartTask"); rc != 0) return rc;
  auto* data = new tagCmpTaskData{this, restart, {}, runID};
  for (int32_t position : visible) {
    // Positions refer to the filtered view, which may have changed since the caller read them, so
    // one that is out of range is skipped. Start takes an empty node list as the whole tree.
    std::lock_guard g(m_csVisible);
    if (position < 0 || size_t(position) >= m_vVisible.size()) continue;
    if (NODE* n = m_do.GetNode(m_vVisible[size_t(position)])) data->nodes.push_back(n);
  }
  AcquireSrcNodes(data->nodes);
  // A failed launch leaves the start lock, the nodes and data with this method, so all three are
  // given back before the error is reported.
  if (!LaunchTaskThread(&COstrelCmpTree::StartTaskProc, data, caller, thread)) {
    ReleaseSrcNodes(data->nodes);
    delete data;
    m_lockTaskStart.ReleaseWriteLock();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create compare tree main thread", "Create Thread", 0,
                                 "StartTask", -1);
    PostToOwner(WM_TASK_END, 0, 0);
    return -1;
  }
  return 0;
}

// On success it releases the start lock that EnterTaskStart took, and param belongs to the new
// thread. On false the lock is still held and param is still the caller's.
bool COstrelCmpTree::LaunchTaskThread(uint32_t (*proc)(void*), void* param, CQVThread* caller, CQVThread** thread) {
  // The previous task's thread has ended (IsRunning was false).
  if (m_upTaskThread) m_upTaskThread->Join();
  // The raw pointer refers to the thread object that the next line destroys, so it is cleared
  // first.
  m_pThreadTask = nullptr;
  m_upTaskThread = std::make_unique<CQVThread>(proc, param, caller, 0);
  // The thread is created suspended, so m_pThreadTask and the log are in place before proc runs a
  // single line.
  if (!CreateThreadSuspend(m_upTaskThread.get(), false)) {
    m_upTaskThread.reset();
    return false;
  }
  m_pThreadTask = m_upTaskThread.get();
  // What the task's thread is told reaches the tree's log.
  m_pThreadTask->AddLog(this);
  m_pThreadTask->Resume();
  if (thread) *thread = m_pThreadTask;
  m_lockTaskStart.ReleaseWriteLock();
  return true;
}

uint32_t COstrelCmpTree::StartTaskProc(void* param) {
  std::unique_ptr<tagCmpTaskData> data(static_cast<tagCmpTaskData*>(param));
  std::vector<NODE*> nodes = std::move(data->nodes);
  return static_cast<uint32_t>(data->tree->Start(std::move(nodes), data->restart, data->runID));
}

uint32_t COstrelCmpTree::StartTaskHelperProc(void* param) {
  auto* data = static_cast<tagCmpHelperData*>(param);
  return static_cast<uint32_t>(data->tree->StartHelper(data->restart, data->runID));
}

// ---- pending set ------------------------------------------------------------------------

void COstrelCmpTree::PopulatePending() {
  // Rebuilds the set from the rows' status, which drops whatever it held before.
  std::lock_guard m(m_csItemMap);
  std::lock_guard p(m_csPending);
  m_setPending.clear();
  for (const auto& [node, rowID] : m_mapItems) {
    const tagBUF* row = m_do.GetRow(rowID);
    if (row && row->task_status && row->task_status->Is(TASK_STATUS::PENDING)) m_setPending.insert(node);
  }
}

// The status changes under the row lock, while the message and the post to the owner follow after
// its release. If the row is gone, nothing is reported.
void COstrelCmpTree::SetItemError(int64_t rowID, const std::string& reason) {
  tagBUF* row = FindRow(rowID);
  if (!row) return;
  LockRowID(rowID);
  SetRowStatus(row, TASK_STATUS::ERR);
  UnlockRowID(rowID);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, reason.c_str(), "Compare", 0, "StartHelper", -1);
  PostToOwner(WM_ITEM_ENDED, static_cast<uintptr_t>(rowID), 0);
}

// ---- the task ------------------------------------------------------------------------------

int32_t COstrelCmpTree::Start(std::vector<NODE*> nodes, bool restart, int32_t runID) {
  CQVThread* self = CQVThread::GetWorkerThread();
  // An empty list stands for all items. The nodes came with a use each, so every return below goes
  // through releaseNodes.
  const bool all = nodes.empty();
  const bool previousAll = m_bTaskAllItems;
  {
    std::lock_guard p(m_csPending);
    // Set before the clearing below, because OnItemsCleared reads it under this lock to decide
    // whether cleared items join the pending set.
    m_bAllItems = all;
  }
  m_bTaskAllItems = all;
  const int64_t now = int64_t(plt::GetTickCount64());
  if (!restart && all && previousAll && m_nTaskStartTick >= 0) {
    // A resumed task keeps the time already spent. Started at tick 1000, stopped at 4000 and
    // resumed at 9000, it has 3000 elapsed, so the start moves to 6000 and the clock goes on from
    // 3000.
    const int64_t elapsed = m_nTaskStopTick >= 0 ? m_nTaskStopTick - m_nTaskStartTick : 0;
    m_nTaskStartTick = now - std::max<int64_t>(elapsed, 0);
  } else {
    m_nTaskStartTick = now;
  }
  m_nTaskStopTick = -1;
  auto releaseNodes = [&nodes] {
    ReleaseSrcNodes(nodes);
    nodes.clear();
  };
  auto stopTick = [this] { m_nTaskStopTick = int64_t(plt::GetTickCount64()); };

  NotifyParentWindowWait(WM_TASK_BEGIN, restart ? 1 : 0);

  // The task's own progress level, left however the task ends; the items
  // the helpers take count in it.
  if (self) self->PushProgressInfo(IQVProgress::Unset, IQVProgress::Unset);
  CQVScopeGuard popProgress([self] {
    if (self) self->PopProgressInfo();
  });
  const std::string link = CmpTaskNodeLink(GetNode());
  const char* what = all ? "items" : "selected items";
  LogHeader(CmpTaskFormat(restart ? "Compare %1!s! %2!s! task is starting" : "Resuming compare %1!s! %2!s!",
                          {link, what})
                .c_str());

  // Selected items replace the pending set whatever their status and are not cleared here. For
  // them restart takes effect in StartHelper, through the flags given to the comparison.
  if (!all) {
    std::lock_guard p(m_csPending);
    m_setPending.clear();
    for (NODE* n : nodes) m_setPending.insert(n);
  } else if (restart) {
    // Every clearable item is reset; with the all-items flag set, each one
    // cleared joins the pending set.
    ClearComparisons(3);
  } else if (!IsPendingEmpty()) {
    // A stopped task left items that never started.
    PopulatePending();
  } else {
    // Canceled items must be pending again before the set is rebuilt, since PopulatePending looks
    // at the status alone.
    ClearTransientStatus();
    PopulatePending();
    // Nothing left to resume: the whole tree starts anew.
    if (IsPendingEmpty()) ClearComparisons(3);
  }

  size_t pending;
  {
    std::lock_guard p(m_csPending);
    pending = m_setPending.size();
  }
  // WM_TASK_BEGIN has gone out by now, so the owner gets its WM_TASK_END on this early return too.
  if (pending == 0) {
    stopTick();
    releaseNodes();
    PostToOwner(WM_TASK_END, 0, 0);
    Log(LOGTYPE::STATUS, "No pending comparisons");
    return 0;
  }

  int32_t maxActive = GetMaxActiveCount();
  if (maxActive <= 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Invalid max thread count", "Compare", 0, "Start", -1);
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Compare items task was canceled due to error(s)", "Compare", 0,
                                 "Start", -1);
    stopTick();
    releaseNodes();
    PostToOwner(WM_TASK_END, 0, 0);
    return -1;
  }
  COstrelFcd* fcd = GetNode() ? GetNode()->GetFcd() : nullptr;
  if (fcd && fcd->IsLimitConnections()) {
    const uint32_t limit = static_cast<uint32_t>(fcd->GetMaxConnections());
    // The connection limit matters only when it is the smallest of the three numbers. With a limit
    // of 4, a maximum of 8 and 100 items, 4 helpers run; with 3 items nothing changes, as 3
    // helpers are enough. A limit of 0 still leaves 1.
    if (limit < pending && limit < uint32_t(maxActive)) {
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::WARNING,
          CmpTaskFormat("Using effective max active value of %1!d! instead of %2!d! for %3!s! task due to data "
                        "source connections limit",
                        {std::to_string(limit), std::to_string(maxActive), ITEMTASK::Compare.GetLabel()})
              .c_str(),
          "Compare", 0, "Start", 0);
      maxActive = int32_t(std::max<uint32_t>(limit, 1));
    }
  }
  // One wait covers at most 64 threads.
  const size_t helperCount = std::min<size_t>({pending, size_t(maxActive), size_t(64)});

  tagCmpHelperData helperData{this, restart, runID};
  std::vector<std::unique_ptr<CThreadOstrelCmpTreeHelper>> helpers;
  for (size_t i = 0; i < helperCount; ++i) {
    auto h = std::make_unique<CThreadOstrelCmpTreeHelper>(&COstrelCmpTree::StartTaskHelperProc, &helperData, self);
    if (!CreateThreadSuspend(h.get(), false)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create items helper thread", "Create Thread", 0, "Start",
                                   -1);
      helpers.clear();
      stopTick();
      releaseNodes();
      PostToOwner(WM_TASK_END, 0, 0);
      return -1;
    }
    helpers.push_back(std::move(h));
  }

  if (runID >= 0) LogRunStartComparison(runID);
  if (self) self->SetDoneCount(0);
  // Set to zero before the first helper is resumed, so it covers this run only.
  m_nTaskItemErrors = 0;

  // No helper runs until all of them exist, so a failed creation above can give up without any
  // item having been started.
  for (auto& h : helpers) h->Resume();
  std::vector<plt::EventPtr> ends;
  std::vector<plt::Waitable*> waits;
  for (auto& h : helpers) {
    ends.push_back(h->GetHandle());
    if (ends.back()) waits.push_back(ends.back().get());
  }
  bool failed = false;
  if (!waits.empty() && plt::WaitAll(waits) == plt::WaitFailed) {
    CQVMsg::Get().GetLastError("Wait for items helper threads failed", "Start", 0, nullptr);
    failed = true;
  }
  // Joined even when the wait failed, because the helpers still use helperData on this stack.
  for (auto& h : helpers) h->Join();
  Log(LOGTYPE::STATUS, "Waiting for active items to finish");
  int32_t result = 0;
  // A stop that arrives after the last item has completed does not turn the finished task into a
  // canceled one.
  if (self && self->IsStopSignaled() && !IsEveryItemComplete())
    result = RC_STOPPED;
  else if (failed)
    result = -1;

  ConcludeCompareTreeThreads(result);
  // An item that failed fails the task: its run must not read complete.
  if (result == 0 && m_nTaskItemErrors > 0) result = -1;
  ConcludeCompareTree(ITEMTASK::Compare, self ? int32_t(self->GetDoneCount()) : 0, result, runID);
  helpers.clear();
  stopTick();
  releaseNodes();
  return result;
}

// ---- one helper ------------------------------------------------------------------------------

int32_t COstrelCmpTree::StartHelper(bool restart, int32_t runID) {
  // Takes one pending item per pass until the set is empty, which returns 0, or until it is
  // stopped, which returns RC_STOPPED.
  auto* self = dynamic_cast<CThreadOstrelCmpTreeHelper*>(CQVThread::GetWorkerThread());
  CQVThread* me = CQVThread::GetWorkerThread();
  plt::Event interlock(false, false);
  if (self) self->CloseQueuedItems();
  while (!(me && me->IsStopSignaled())) {
    // Covers the item from its lookup until its thread has been resumed. It is released before the
    // wait for the item's end, and before an error is reported.
    CCmpTaskItemRead itemRead(m_lockItem);
    NODE* node = nullptr;
    int64_t rowID = -1;
    tagBUF* row = nullptr;
    {
      // Picking the first node and erasing it happen under one lock, so two helpers cannot take
      // the same item.
      std::lock_guard m(m_csItemMap);
      std::lock_guard p(m_csPending);
      if (m_setPending.empty()) return 0;
      NODE* first = *m_setPending.begin();
      m_setPending.erase(m_setPending.begin());
      auto it = m_mapItems.find(first);
      if (it != m_mapItems.end()) {
        rowID = it->second;
        row = m_do.GetRow(rowID);
        // An item removed meanwhile is dropped at its turn.
        if (row && row->node && m_mapItems.count(row->node)) node = row->node;
      }
    }
    if (!node) continue;

    // This use lasts until the item's thread has ended, so the comparison stays open during the
    // run even if the row lets go of it.
    CmpUse held = AcquireRowCmp(rowID, row, node);
    COstrelBase* cmp = held.get();
    // The task counts the items its helpers took; one that the task's stop
    // kept from starting goes back to the pending items instead.
    auto taken = [me] {
      if (me && me->GetParentThread()) me->GetParentThread()->IncrementDoneCount();
    };
    if (!cmp) {
      // A skipped item must not leave the task looking complete.
      itemRead.Release();
      if (!KeepStoppedItemPending(rowID, node)) {
        taken();
        SetItemError(rowID, "Failed to open comparison for item " + CmpTaskNodeLink(node));
      }
      if (self) self->CloseQueuedItems();
      continue;
    }

    // The value 10 is 2 with bit 8 added. That bit is given only when the task resumes and the
    // comparison allows continuing.
    const uint32_t flags = (restart || !cmp->AllowContinue()) ? 2u : 10u;
    CQVThread* thread = nullptr;
    interlock.Reset();
    // A scheduled run's items log their own runs under the run's id.
    const int32_t rc = runID >= 0 && dynamic_cast<COstrelCmpDyn*>(cmp)
                           ? cmp->RetrieveSync(node, &interlock, &thread, tagRetParam{nullptr, nullptr, runID}, flags)
                           : cmp->Retrieve(node, &interlock, &thread, flags);
    // Nothing is left to run here. Only a missing thread together with a negative rc is a failure;
    // otherwise the item just counts as taken.
    if (!thread || rc == 1) {
      itemRead.Release();
      const bool failed = !thread && rc < 0;
      if (!failed || !KeepStoppedItemPending(rowID, node)) {
        taken();
        if (failed) SetItemError(rowID, "Failed to start comparison for item " + CmpTaskNodeLink(node));
      }
    } else {
      taken();
      // Returns after the item's thread has ended, so a helper has one item at a time and the
      // number of helpers bounds the active items.
      RunItemThread(thread, rowID, row, SYNCDATAOP::None, -1, interlock, [&itemRead] { itemRead.Release(); });
    }
    // The helper's own use is dropped before the queued closes are carried out.
    held.reset();
    if (self) self->CloseQueuedItems();
  }
  return RC_STOPPED;
}

// Registers the suspended item thread, resumes it and waits for its end. Registration comes first,
// so the thread can be found in m_mapSpawned and in the row before it does any work.
void COstrelCmpTree::RunItemThread(CQVThread* thread, int64_t rowID, tagBUF* row, const SYNCDATAOP& op, int side,
                                   plt::Event& interlock, const std::function<void()>& releaseItem) {
  CQVThread* me = CQVThread::GetWorkerThread();
  bool stop;
  {
    std::lock_guard s(m_csSpawned);
    stop = me && me->IsStopSignaled();
    m_mapSpawned[thread] = {rowID, &op, side};
  }
  LockRowID(rowID);
  row->cmp_thread = thread;
  UnlockRowID(rowID);
  // A stop signaled before the thread was registered is passed on here, ahead of Resume, so the
  // item starts with the stop already set.
  if (stop) thread->SignalStop();
  // Taken before Resume, so the wait below goes through the event and not through the thread
  // object.
  plt::EventPtr ended = thread->GetHandle();
  thread->Resume();
  releaseItem();
  interlock.Set();
  if (ended) ended->Wait();
  RemoveFromSpawned(thread);
  // The item was released above, so the row is looked up again and may be gone. cmp_thread is
  // cleared only while it still names this thread.
  if (tagBUF* r = FindRow(rowID)) {
    LockRowID(rowID);
    if (r->cmp_thread == thread) r->cmp_thread = nullptr;
    UnlockRowID(rowID);
  }
}

// ---- conclusion ------------------------------------------------------------------------------

void COstrelCmpTree::ConcludeCompareTreeThreads(int32_t result) {
  (void)result;
  // Waits for item threads still registered after the helpers have ended. The lock is dropped
  // during the wait so that threads can be removed from the map, and the loop repeats in case
  // others were added meanwhile.
  std::unique_lock s(m_csSpawned);
  while (!m_mapSpawned.empty()) {
    std::vector<plt::EventPtr> ends;
    std::vector<CQVThread*> threads;
    for (const auto& entry : m_mapSpawned) {
      threads.push_back(entry.first);
      if (plt::EventPtr e = entry.first->GetHandle()) ends.push_back(e);
    }
    s.unlock();
    std::vector<plt::Waitable*> waits;
    for (auto& e : ends) waits.push_back(e.get());
    const bool failed = !waits.empty() && plt::WaitAll(waits) == plt::WaitFailed;
    s.lock();
    // The threads of this round are erased even when the wait failed; the loop then ends without
    // looking for more.
    for (CQVThread* t : threads) m_mapSpawned.erase(t);
    if (failed) {
      CQVMsg::Get().GetLastError("Conclude main task wait failed", "ConcludeCompareTreeThreads", 0, nullptr);
      break;
    }
  }
}

void COstrelCmpTree::ConcludeCompareTree(const ITEMTASK& task, int32_t count, int32_t result, int32_t runID) {
  // The sign is tested first because -1 has all bits set, so the bit test alone would take an
  // error for a stop.
  const bool stopped = result > 0 && (result & RC_STOPPED);
  // The cast through uint32_t keeps -1 at 4294967295 in a 64-bit parameter, without sign
  // extension.
  NotifyParentWindowOnThreadExit(WM_TASK_END, stopped ? uintptr_t(RC_STOPPED) : uintptr_t(uint32_t(result)), 0);
  if (runID >= 0) LogRunEnd(runID);
  const char* form = stopped      ? "%1!s! %2!s! task is canceled, %3!d! item(s) processed"
                     : result < 0 ? "%1!s! %2!s! task exited with error(s), %3!d! item(s) processed"
                                  : "%1!s! %2!s! task is complete, %3!d! item(s) processed";
  LogFooter(LOGTYPE::GetFromLRC(result),
            CmpTaskFormat(form, {task.GetLabel(), CmpTaskNodeLink(GetNode()), std::to_string(count)}).c_str());
}
