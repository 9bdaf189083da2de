/*
 * Runs an item's background work: moving it to a node, filtering its rows and sorting them. Each
 * kind has one member for its current thread, guarded by its own mutex. A new request usually
 * signals the running thread to stop and passes it to its successor, which joins and deletes it
 * before working, so the requester need not wait. Threads are created suspended, and are stored
 * and given the item as their log before they are resumed. The rest manages the lazily made
 * private heap and the reference held on the node.
 */
#include "tlymmn/item/ostrelbase.h"

#include "qvcom/report/qvmsg.h"
#include "tlymmn/kind/syncid.h"

// Carries the arguments to the set-node thread. The thread procedure deletes it; if the thread
// cannot be created, the creator does. m_pPrevious is null when there is no running thread to wait
// for.
struct COstrelBase::tagSetNodeParam {
  COstrelBase* m_pItem;
  NODE* m_pNode;
  CQVThread* m_pPrevious;
  uint32_t m_nFlags;
};

struct COstrelBase::tagWorkParam {
  COstrelBase* m_pItem;
  CQVThread* m_pPrevious;
  uint32_t m_nFlags;
};

// A private heap starts as null and is made on first use by GetHeap. The initializer of m_pHeap
// reads m_bPrivateHeap, so that member must stay declared before it in the class.
COstrelBase::COstrelBase(const SYNCID& kind, COstrel* owner)
    : m_bPrivateHeap(kind.UsePrivateHeap()),
      m_pHeap(m_bPrivateHeap ? nullptr : CQVHeap::GetProcessHeap()),
      m_lockNode(16, plt::WM_APP_WAIT_FIRST, plt::WM_APP_WAIT_LAST),
      m_kind(kind),
      m_pOwner(owner) {}

// Takes the three pointers out under all the locks, then joins with none held, since a thread that
// is finishing may need one of them. The members are null afterwards, so a second call, as from
// the base destructor after a derived one, does nothing. Joining the current thread also covers a
// predecessor it was handed, because it joins that one first.
void COstrelBase::StopAndJoinThreads() {
  CQVThread* threads[3];
  {
    std::scoped_lock g(m_lockSetNode, m_lockFilter, m_lockSort);
    threads[0] = m_pThreadNode;
    threads[1] = m_pThreadFilter;
    threads[2] = m_pThreadSort;
    m_pThreadNode = nullptr;
    m_pThreadFilter = nullptr;
    m_pThreadSort = nullptr;
  }
  for (CQVThread* t : threads) {
    if (!t) continue;
    t->SignalStop();
    t->Join();
    delete t;
  }
}

COstrelBase::~COstrelBase() {
  // A thread still running would call into this half-destroyed item: each
  // is told to stop and joined before its object goes.
  StopAndJoinThreads();
  // The process heap is shared and is left alone. From this destructor the hook call reaches the
  // base's version, not a derived override; an override runs only if DestroyHeap is called
  // earlier.
  if (m_bPrivateHeap && m_pHeap) {
    OnPreDestroyHeap();
    CQVHeap::Destroy(m_pHeap);
    m_pHeap = nullptr;
  }
}

CQVHeap* COstrelBase::GetHeap() {
  if (!m_pHeap && m_bPrivateHeap) m_pHeap = CQVHeap::Create();
  return m_pHeap;
}

// True only when a private heap existed and was destroyed. The hook runs while the heap is still
// usable, and the null pointer makes the next GetHeap create a new one.
bool COstrelBase::DestroyHeap() {
  if (!m_bPrivateHeap || !m_pHeap) return false;
  OnPreDestroyHeap();
  CQVHeap::Destroy(m_pHeap);
  m_pHeap = nullptr;
  return true;
}

// The returned pointer is into the caller's string, so it holds only until that string is changed
// or destroyed.
const char* COstrelBase::GetStatusCaption(std::string& out) const {
  out = GetStatus().GetLabel();
  return out.c_str();
}

bool COstrelBase::IsSetActive() const {
  std::lock_guard g(m_lockSetNode);
  return IsRunning(m_pThreadNode);
}

void COstrelBase::StopFilterSortThreads(bool wait) {
  // The thread objects may be replaced and deleted once the locks are left;
  // their end events outlive them.
  std::vector<plt::EventPtr> ends;
  {
    std::scoped_lock g(m_lockFilter, m_lockSort);
    for (CQVThread* t : {m_pThreadFilter, m_pThreadSort}) {
      if (!IsRunning(t)) continue;
      t->SignalStop();
      // A thread waiting for its own end event would never return, so the calling thread is
      // signalled but not waited for.
      if (wait && t != CQVThread::GetWorkerThread())
        if (plt::EventPtr e = t->GetHandle()) ends.push_back(std::move(e));
    }
  }
  for (const plt::EventPtr& e : ends) e->Wait();
}

void COstrelBase::WaitFilterSortThreads() {
  std::vector<plt::EventPtr> ends;
  {
    std::scoped_lock g(m_lockFilter, m_lockSort);
    for (CQVThread* t : {m_pThreadFilter, m_pThreadSort})
      if (IsRunning(t) && t != CQVThread::GetWorkerThread())
        if (plt::EventPtr e = t->GetHandle()) ends.push_back(std::move(e));
  }
  for (const plt::EventPtr& e : ends) e->Wait();
}

int32_t COstrelBase::GetFilterPercentDone() const {
  // Holding the lock across both the check and the read keeps the thread object from being
  // replaced and deleted between them.
  std::lock_guard g(m_lockFilter);
  return IsRunning(m_pThreadFilter) ? m_pThreadFilter->GetPercentDone() : -2;
}

bool COstrelBase::IsRowFilterRunning() const {
  std::lock_guard g(m_lockFilter);
  return IsRunning(m_pThreadFilter);
}

bool COstrelBase::IsSortRunning() const {
  std::lock_guard g(m_lockSort);
  return IsRunning(m_pThreadSort);
}

void COstrelBase::WaitDelete(CQVThread* previous) {
  if (!previous) return;
  previous->Join();
  delete previous;
}

// ---- set-node thread

int32_t COstrelBase::SetNodeThread(NODE* node, uint32_t flags) {
  std::unique_lock g(m_lockSetNode);
  CQVThread* previous = nullptr;
  if (IsRunning(m_pThreadNode)) {
    // The move to this node is already under way, so the request counts as done; the flags of this
    // second call are not used.
    if (m_pThreadNode->GetNode() == node) return 0;
    m_pThreadNode->SignalStop();
    previous = m_pThreadNode;
  }
  auto* param = new tagSetNodeParam{this, node, previous, flags};
  auto* thread = new CThreadNode(&SetNodeProc, param, nullptr, flags, node);
  if (!CreateWorkerThread(thread)) {
    // The thread never ran, so its parameter is freed here. The member is untouched and still
    // holds the earlier thread, which may already have been told to stop.
    g.unlock();
    delete param;
    delete thread;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create set node thread", "Create Thread", 0,
                                 "SetNodeThread");
    return -1;
  }
  CThreadNode* replaced = m_pThreadNode;
  m_pThreadNode = thread;
  thread->SetLog(this);
  thread->Resume();
  g.unlock();
  // If the old thread was running, replaced equals previous and SetNodeProc deletes it. If it had
  // ended, previous is null and it is deleted here. Either way it is deleted once.
  if (replaced && replaced != previous) delete replaced;
  return 0;
}

int32_t COstrelBase::StartSetNodeWork(NODE* node, uint32_t flags, CQVThread::THREADPROC proc, void* param,
                                      const char* failure, const char* routine) {
  std::unique_lock g(m_lockSetNode);
  // Unlike SetNodeThread, this refuses instead of stopping the running thread.
  if (IsRunning(m_pThreadNode)) return -1;
  auto* thread = new CThreadNode(proc, param, nullptr, flags, node);
  if (!CreateWorkerThread(thread)) {
    g.unlock();
    delete thread;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, failure, "Create Thread", 0, routine);
    return -1;
  }
  CThreadNode* replaced = m_pThreadNode;
  m_pThreadNode = thread;
  thread->SetLog(this);
  thread->Resume();
  g.unlock();
  // Not running, so done: the finished thread object goes.
  if (replaced) {
    replaced->Join();
    delete replaced;
  }
  return 0;
}

uint32_t COstrelBase::SetNodeProc(void* p) {
  auto* param = static_cast<tagSetNodeParam*>(p);
  WaitDelete(param->m_pPrevious);
  // The result travels as an unsigned exit code: -1 becomes 0xFFFFFFFF, and SetThreadWait casts it
  // back to -1.
  uint32_t rc = static_cast<uint32_t>(param->m_pItem->Set(param->m_pNode, param->m_nFlags));
  delete param;
  return rc;
}

// Moves the item and waits for the result. A thread already heading for the same node is simply
// waited for; one heading elsewhere is stopped first, and a new one is started when none is
// running.
int32_t COstrelBase::SetThreadWait(NODE* node, uint32_t flags) {
  CQVThread* caller = CQVThread::GetWorkerThread();
  std::unique_lock g(m_lockSetNode);
  if (IsRunning(m_pThreadNode) && m_pThreadNode->GetNode() != node) {
    CThreadNode* running = m_pThreadNode;
    g.unlock();
    running->SignalStop();
    running->MsgWaitForSingleObject();
    g.lock();
  }
  if (!IsRunning(m_pThreadNode)) {
    delete m_pThreadNode;
    m_pThreadNode = nullptr;
    auto* param = new tagSetNodeParam{this, node, nullptr, flags};
    auto* thread = new CThreadNode(&SetNodeWaitProc, param, caller, 0, node);
    if (!CreateWorkerThread(thread)) {
      delete thread;
      delete param;
      g.unlock();
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create set node thread", "Create Thread", 0,
                                   "SetThreadWait");
      return -1;
    }
    m_pThreadNode = thread;
    thread->SetLog(this);
    thread->Resume();
  }
  // The event is taken under the lock and waited on after it is released, so the wait does not
  // depend on the thread object staying alive.
  plt::EventPtr handle = m_pThreadNode->GetHandle();
  CThreadNode* waited = m_pThreadNode;
  g.unlock();
  if (!handle) return -1;
  if (CQVThread::IsUIThread()) plt::MsgWaitForObject(*handle);
  else handle->Wait();
  std::lock_guard g2(m_lockSetNode);
  // The object may have been replaced (and deleted) meanwhile; its code is
  // read only while it is still the member.
  return waited == m_pThreadNode ? static_cast<int32_t>(waited->GetExitCode()) : -1;
}

uint32_t COstrelBase::SetNodeWaitProc(void* p) {
  auto* param = static_cast<tagSetNodeParam*>(p);
  CQVThread* self = CQVThread::GetWorkerThread();
  // A stop of the caller must not cut the node change short.
  if (self) self->PushStopSignaledCheck(false);
  // No predecessor is waited for here, because SetThreadWait passes null for it. The stop check
  // pushed before this call must be popped after it, to leave the thread's checks balanced.
  int32_t rc = param->m_pItem->Set(param->m_pNode, param->m_nFlags);
  if (self) self->PopStopSignaledCheck();
  delete param;
  return static_cast<uint32_t>(rc);
}

// ---- row filter and sort

int32_t COstrelBase::StartWorker(std::unique_lock<std::mutex>& g, CQVThread*& member, CQVThread* previous,
                                 CQVThread::THREADPROC proc, uint32_t flags, const char* failure,
                                 const char* routine) {
  // On success the lock stays held and is released when the caller's guard goes out of scope; on
  // failure it is released before the message is set, and the member keeps its old thread.
  auto* param = new tagWorkParam{this, previous, flags};
  auto* thread = new CQVThread(proc, param, nullptr, 0);
  if (!CreateWorkerThread(thread)) {
    g.unlock();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, failure, "Create Thread", 0, routine);
    delete thread;
    delete param;
    return -1;
  }
  // The replaced object is deleted here once it has ended; a previous one
  // still running is deleted by the new thread after waiting for it.
  CQVThread* replaced = member;
  member = thread;
  if (replaced && replaced != previous) delete replaced;
  thread->SetLog(this);
  thread->Resume();
  return 0;
}

int32_t COstrelBase::Filter(uint32_t flags) {
  std::unique_lock g(m_lockFilter);
  CQVThread* previous = nullptr;
  if (IsRunning(m_pThreadFilter)) {
    m_pThreadFilter->SignalStop();
    previous = m_pThreadFilter;
    flags |= FILTER_INTERRUPTED;
  }
  // Off the user-interface thread the filter runs right here, after the interrupted one has ended.
  // The member keeps that ended thread object until a later StartWorker or the destructor deletes
  // it.
  if (!CQVThread::IsUIThread()) {
    g.unlock();
    if (previous)
      if (plt::EventPtr h = previous->GetHandle()) h->Wait();
    FilterData(flags);
    return 0;
  }
  // An interrupted filter keeps the start of the first run; the stop tick
  // is cleared either way.
  if (flags & FILTER_INTERRUPTED) SetStartTick(GetStartTick());
  else SetStartTick();
  return StartWorker(g, m_pThreadFilter, previous, &FilterProc, flags, "Failed to create filter thread", "Filter");
}

uint32_t COstrelBase::FilterProc(void* p) {
  auto* param = static_cast<tagWorkParam*>(p);
  COstrelBase* item = param->m_pItem;
  CQVThread* previous = param->m_pPrevious;
  uint32_t flags = param->m_nFlags;
  // The values are copied out first, so the parameter can go before the wait, which may be long.
  delete param;
  WaitDelete(previous);
  item->FilterData(flags);
  return 0;
}

int32_t COstrelBase::Sort() {
  // The member is shared with the destructor and IsSortRunning: it is
  // changed only under its lock.
  std::unique_lock g(m_lockSort);
  CQVThread* previous = nullptr;
  if (IsRunning(m_pThreadSort)) {
    m_pThreadSort->SignalStop();
    previous = m_pThreadSort;
  }
  return StartWorker(g, m_pThreadSort, previous, &SortProc, 0, "Failed to create sort thread", "Sort");
}

uint32_t COstrelBase::SortProc(void* p) {
  auto* param = static_cast<tagWorkParam*>(p);
  COstrelBase* item = param->m_pItem;
  CQVThread* previous = param->m_pPrevious;
  delete param;
  WaitDelete(previous);
  CQVThread* self = CQVThread::GetWorkerThread();
  // The check comes after the wait on purpose: if sort B is waiting for A when C replaces it, B is
  // signalled meanwhile and returns SORT_STOPPED without sorting, and only C does the work.
  if (self && self->IsStopSignaled()) return SORT_STOPPED;
  item->SortData(0);
  return 0;
}

// ---- node

void COstrelBase::SetNode(NODE* node) {
  // Setting the same node again leaves its reference count alone. Otherwise the new node is
  // acquired and stored before the old one is released, so the member never points to a node whose
  // reference has been given up. Null detaches the item.
  if (node == m_pNode) return;
  if (node) node->Acquire();
  NODE* old = m_pNode;
  m_pNode = node;
  if (old) old->Release(0);
}

void COstrelBase::StopThreadsAllWait() {
  CThreadNode* running = nullptr;
  {
    std::lock_guard g(m_lockSetNode);
    if (IsRunning(m_pThreadNode)) running = m_pThreadNode;
  }
  // The wait happens outside the lock, so IsSetActive and other callers that need it are not
  // blocked meanwhile. The remaining threads are stopped only after the set-node thread has been
  // dealt with.
  if (running) {
    running->SignalStop();
    running->MsgWaitForSingleObject();
  }
  StopThreadsWait();
}
