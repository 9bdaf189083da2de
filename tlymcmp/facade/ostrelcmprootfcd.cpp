/*
 * Runs one open comparison between two data sources: it connects the sides, opens the root on a
 * worker thread, settles repository transactions and tears everything down. Each side's
 * connections come from its entry in m_pPool, which SetConnection fills and which the accessors,
 * AcquireConnection and the function-support queries read. The opening thread holds a use of the
 * facade taken before it starts, so the facade's end and the thread's end are ordered through
 * m_lockOpenUse and m_bDestroying. When the repository connects, cached table rows and function
 * answers are dropped first, and the comparison's rows are read again only if both sides are
 * connected.
 */
#include "tlymcmp/facade/ostrelcmprootfcd.h"

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/framemsg.h"
#include "tlymmn/workspace/node.h"

// ---- AutoDsList ----------------------------------------------------------------------------------

COstrelDsList* AutoDsList::AcquireConnection() {
  // Whatever is held goes back first, so one AutoDsList holds at most one connection and calling
  // this twice leaks none. The result is null when there is no facade, or when the side has no
  // pool or gives no connection.
  ReleaseConnection();
  m_pDs = m_pFcd ? m_pFcd->AcquireConnection(m_nSide, m_nFlags) : nullptr;
  return m_pDs;
}

// Doing nothing when no connection is held makes repeated calls harmless. m_fnRelease therefore
// runs once per connection given back, not once per call.
void AutoDsList::ReleaseConnection() {
  if (!m_pDs) return;
  m_pFcd->ReleaseConnection(m_nSide, m_pDs, m_nFlags);
  // Cleared before the callback, so a callback that comes back into this method finds nothing left
  // to release.
  m_pDs = nullptr;
  if (m_fnRelease) m_fnRelease(true);
}

// ---- construction ------------------------------------------------------------------------------

COstrelCmpRootFcd::COstrelCmpRootFcd()
    : m_pNode(std::make_unique<CDOstrelNode>()),
      m_pNodeResultSet(std::make_unique<CDOstrelNodeResultSet>(nullptr)),
      m_pObject(std::make_unique<CDOstrelObject>()),
      m_pObjectPattern(std::make_unique<CDOstrelObjectPattern>()),
      m_pQuery(std::make_unique<CDOstrelQuery>()),
      m_pColumnCmp(std::make_unique<CDOstrelColumnCmp>()),
      m_pResultSet(std::make_unique<CDOstrelResultSet>()),
      m_pOpen(std::make_unique<CDOstrelOpen>()),
      m_pOpenRowFilter(std::make_unique<CDOstrelOpenRowFilter>()) {
  // The main window of the application, or none (command-line runs, tests).
  {
    CQVAppSite::MainFrameRef frame;
    if (frame) SetNotifyWindow(frame->GetNotifyWindow());
  }
  // The pools are still null here, so IsBothConnected is false and this call only resets the
  // tables and the function answers. The virtual OnConnectAll is not reached during construction.
  if (COstrelComFcd::Get()->IsConnectedToRepository()) OnRepositoryConnect();
}

COstrelCmpRootFcd::~COstrelCmpRootFcd() {
  ClosePopups();
  UnclaimDsPair();
  // The opening thread held a use of the facade until it ended: by now it has
  // ended, or is leaving its procedure (the delete joins it). An owner that
  // deletes the facade itself while the thread runs stops it, and the thread
  // then leaves the facade's use alone.
  {
    // OpeningThreadProc tests the flag and releases its use under this same lock. Either its
    // release is already complete when the flag is set, or it sees the flag and skips the release.
    std::lock_guard g(m_lockOpenUse);
    m_bDestroying = true;
  }
  if (m_pOpenThread) {
    m_pOpenThread->SignalStop();
    delete m_pOpenThread;
    m_pOpenThread = nullptr;
  }
  // The watcher that tells the main frame the opening thread ended reads
  // the facade when it wakes: it is waited for before the facade goes.
  StopThreadsWait();
  GiveBackLists();
  for (int side = 0; side < 2; ++side) {
    if (m_pPool[side]) COstrelComFcd::Get()->ReleaseDsPoolList(m_pPool[side]);
    m_pPool[side] = nullptr;
  }
  if (NODE* root = m_pRoot) {
    // A closed facade goes some time after its close; by then the root may
    // have been opened again, and what it holds belongs to that opening.
    const COstrelFcd* held = root->GetFcd();
    // A root without a facade is cleaned as well. If it holds a different facade, its node number
    // and result set ids are left as they are.
    if (!held || held == this) {
      root->ClearFcd();
      root->ClearNodeNo();
      for (int side = 0; side < 2; ++side) root->SetRsOid(side, -1);
    }
    // The handle is read while the root is still held. The message carries only that handle,
    // because it is posted and handled after this facade has released the node.
    if (NODE::HTREEITEM item = root->GetHandleItem()) {
      if (plt::Window* w = GetNotifyWindow())
        plt::Post(w->GetSafeHwnd(), CCmpRootClosedMsg{item});
    }
    m_pRoot = nullptr;
    root->Release(0);
  }
  if (m_pRepository) m_pRepository->DecrementRef(true);
  m_pRepository = nullptr;
  ClearNotifyWindow();
}

void COstrelCmpRootFcd::SetRoot(NODE* node) {
  // Setting the same root again must leave its use count alone. Otherwise the new root is acquired
  // before the old one is released, and null simply lets go of the current root.
  if (node == m_pRoot) return;
  if (node) node->Acquire();
  NODE* old = m_pRoot;
  m_pRoot = node;
  if (old) old->Release(0);
}

void COstrelCmpRootFcd::SetClosing(bool on) {
  // The flag is atomic, yet it is set under the lock so that code holding m_lockRootUse can test
  // it and act on the answer without it changing in between.
  std::lock_guard g(m_lockRootUse);
  m_bClosing = on;
}

// A finished thread object stays in m_pOpenThread until the next start or the destructor, so a
// non-null pointer alone does not mean that an opening is running.
bool COstrelCmpRootFcd::IsOpening() const { return m_pOpenThread && m_pOpenThread->IsRunning(); }

bool COstrelCmpRootFcd::StartOpeningThread(std::function<int32_t(CQVThread*)> work) {
  if (IsOpening()) return false;
  // IsOpening was false, so this is null or a thread that no longer runs. The work is stored
  // before the new thread is created because OpeningThreadProc reads m_fnOpen.
  delete m_pOpenThread;
  m_fnOpen = std::move(work);
  m_pOpenThread = new CQVThread(&OpeningThreadProc, this, nullptr, 0);
  // The use is taken before the thread can run, since the thread gives it back at its end. If
  // creation fails, no thread will do that, so the failure path below releases it.
  COstrelAppFcd::Get()->AcquireFcd(this);
  if (!CreateThreadSuspend(m_pOpenThread)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create the thread that opens the comparison root",
                                 "Create Thread", 0, "OpenCmpRoot");
    delete m_pOpenThread;
    m_pOpenThread = nullptr;
    COstrelAppFcd::Get()->ReleaseFcd(this);
    return false;
  }
  ResumeThread(m_pOpenThread);
  return true;
}

uint32_t COstrelCmpRootFcd::OpeningThreadProc(void* param) {
  auto* self = static_cast<COstrelCmpRootFcd*>(param);
  int32_t rc = self->m_fnOpen ? self->m_fnOpen(CQVThread::GetWorkerThread()) : 0;
  // The last thing the thread does with the facade: it may go now.
  std::lock_guard g(self->m_lockOpenUse);
  if (!self->m_bDestroying) COstrelAppFcd::Get()->ReleaseFcd(self);
  return static_cast<uint32_t>(rc);
}

// ---- accessors ---------------------------------------------------------------------------------

COstrelDsList* COstrelCmpRootFcd::GetDs(int side) const {
  // Masking with 1 keeps the index within the two pools for whatever side is passed.
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? pool->GetDs() : nullptr;
}

CQVTr* COstrelCmpRootFcd::GetTr(int side) const { return GetDs(side); }

int32_t COstrelCmpRootFcd::GetDsOid(int side) const {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? static_cast<int32_t>(pool->GetDsOid()) : -1;
}

bool COstrelCmpRootFcd::IsConnected(int side) const {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool && pool->IsConnected();
}

bool COstrelCmpRootFcd::IsAllConnected() const {
  return COstrelComFcd::Get()->IsConnectedToRepository() && IsBothConnected();
}

bool COstrelCmpRootFcd::IsLimitConnections(int side) const {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool && pool->IsLimitConnections();
}

int32_t COstrelCmpRootFcd::GetMaxConnections(int side) const {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  // -1 stands for no limit and also for a side without a pool.
  if (!pool || !pool->IsLimitConnections()) return -1;
  return static_cast<int32_t>(pool->GetMaxConnections());
}

int32_t COstrelCmpRootFcd::GetMaxConnections() const {
  // Compared unsigned, so that unlimited (-1) gives way to any limit.
  uint32_t a = static_cast<uint32_t>(GetMaxConnections(0));
  // With limits 5 and -1 the values compared are 5 and 4294967295, so 5 wins. With -1 on both
  // sides the result converts back to -1, still unlimited.
  uint32_t b = static_cast<uint32_t>(GetMaxConnections(1));
  return static_cast<int32_t>(a < b ? a : b);
}

bool COstrelCmpRootFcd::IsCommonTableType(const TABLETYPE& type) const {
  // This check also guarantees that both pool pointers below are non-null.
  if (!IsBothConnected()) return false;
  const char* name = type.GetCD();
  return m_pPool[0]->IsValidTableType(name) && m_pPool[1]->IsValidTableType(name);
}

const std::string& COstrelCmpRootFcd::GetDfltComparisonName(const OBJECTTYPE& kind, std::string& out) const {
  out.clear();
  COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
  // IsAllConnected covers both pools, which are dereferenced next. In all other cases the caller
  // gets an empty name, never the old contents of out.
  if (IsAllConnected() && rep && rep->IsConnected()) {
    const DBMSTYPE* dbms[2] = {&m_pPool[0]->GetDBMSType(), &m_pPool[1]->GetDBMSType()};
    rep->GetDfltComparisonName(dbms, kind, out);
  }
  return out;
}

// ---- side connections --------------------------------------------------------------------------

COstrelDsList* COstrelCmpRootFcd::AcquireConnection(int side, unsigned long flags) {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? pool->AcquireConnection(flags, nullptr) : nullptr;
}

void COstrelCmpRootFcd::ReleaseConnection(int side, COstrelDsList*& tr, unsigned long flags) {
  if (COstrelDsPoolList* pool = m_pPool[side & 1]) pool->ReleaseConnection(tr, flags);
}

void COstrelCmpRootFcd::ReleaseConnections(COstrelDsList* tr[2], unsigned long flags) {
  // Null entries are skipped, so a pair of which only one side could be acquired can be passed as
  // it is.
  for (int side = 0; side < 2; ++side)
    if (tr[side]) ReleaseConnection(side, tr[side], flags);
}

int32_t COstrelCmpRootFcd::SetConnection(int side) {
  NODE* root = m_pRoot;
  if (!root) return -1;
  int32_t entry = root->GetDsEntry(side);
  if (entry < 0) return -1;
  COstrelDsPoolList* pool = COstrelComFcd::Get()->AcquireDsPoolList(static_cast<unsigned>(entry), nullptr);
  if (!pool) return -1;
  COstrelDsPoolList* old = m_pPool[side & 1];
  // The old list is given back only after the new one is in place and announced, so m_pPool never
  // points to a released list. Each failure above returns before this line and leaves the side's
  // current pool untouched.
  m_pPool[side & 1] = pool;
  NotifyParentWindow(CCmpRootConnectedMsg{side, root}, true);
  if (old) COstrelComFcd::Get()->ReleaseDsPoolList(old);
  return 0;
}

void COstrelCmpRootFcd::SetRepositoryPool() {
  COstrelDsPoolRepository* pool = COstrelComFcd::Get()->GetRepositoryPool();
  // The facade keeps one reference on the pool stored in m_pRepository. Without this return, an
  // unchanged pool would lose that reference before it was taken again.
  if (pool == m_pRepository) return;
  if (m_pRepository) m_pRepository->DecrementRef(true);
  m_pRepository = pool;
  if (pool) pool->IncrementRef(true);
}

bool COstrelCmpRootFcd::IsSideFunctionSupported(int side, uint16_t functionID) {
  // A side that gives no connection answers false, which looks the same as a driver without the
  // function. IsFunctionSupported allows for this when it stores answers.
  COstrelDsList* tr = AcquireConnection(side, 0);
  if (!tr) return false;
  bool answer = tr->IsFunctionSupported(functionID);
  ReleaseConnection(side, tr, 0);
  return answer;
}

bool COstrelCmpRootFcd::IsFunctionSupported(uint16_t functionID) {
  {
    std::lock_guard g(m_lockFunctions);
    auto it = m_mapFunctions.find(functionID);
    if (it != m_mapFunctions.end()) return it->second;
  }
  // The drivers are asked outside the lock; two threads asking at once both
  // ask, and the first answer stays.
  bool answer = IsSideFunctionSupported(0, functionID) || IsSideFunctionSupported(1, functionID);
  // With a side missing, a false may only mean that nobody could be asked, so it is returned but
  // not stored. Once stored, an answer stays until OnRepositoryConnect clears the map.
  if (IsBothConnected()) {
    std::lock_guard g(m_lockFunctions);
    m_mapFunctions.emplace(functionID, answer);
  }
  return answer;
}

// ---- repository --------------------------------------------------------------------------------

int16_t COstrelCmpRootFcd::Commit(CQVTr* repository, bool reset) {
  // A null connection counts as a failed commit with -1.
  int16_t rc = repository ? repository->Commit() : -1;
  if (QVSqlFailed(rc)) {
    // Refused: the work is rolled back, and with it what it changed here.
    Rollback(repository, reset);
    // The caller sees a negative status for a failed commit even when the failing code itself was
    // not negative.
    return rc < 0 ? rc : int16_t(SQL_ERROR);
  }
  if (reset) {
    m_pResultSet->ResetUpdates(false);
    m_pObject->ResetUpdates(false);
    m_pNode->ResetRows();
    m_pNodeResultSet->ResetRows();
    m_pOpen->ResetUpdates(true);
    m_pOpenRowFilter->ResetUpdates(true);
  }
  return rc;
}

int16_t COstrelCmpRootFcd::Rollback(CQVTr* repository, bool reset) {
  int16_t rc = repository ? repository->Rollback() : -1;
  // The cached changes are discarded whatever the rollback returned, so with reset set they do not
  // outlive a failed or missing connection.
  if (reset) {
    m_pResultSet->DiscardUpdates();
    m_pObject->DiscardUpdates();
    m_pNode->ResetRows();
    m_pNodeResultSet->ResetRows();
    m_pOpen->ResetUpdates(false);
    m_pOpenRowFilter->ResetUpdates(false);
  }
  return rc;
}

int32_t COstrelCmpRootFcd::OnRepositoryConnect() {
  // Node numbers belong to the repository that was connected before, so they return to -1 along
  // with the cached rows.
  m_nRootNodeNo = -1;
  m_nHomeBookmarkNo = -1;
  auto drop = [](auto& table) {
    table.ResetRows();
    table.ClearTransObject();
  };
  drop(*m_pNode);
  drop(*m_pNodeResultSet);
  drop(m_doDsXRef);
  drop(m_doDsCmp);
  drop(*m_pObject);
  drop(*m_pResultSet);
  drop(*m_pColumnCmp);
  drop(*m_pOpen);
  drop(*m_pOpenRowFilter);
  drop(m_doResultSetXRef);
  drop(m_doComparison);
  m_pQuery->ClearTransObject();
  {
    std::lock_guard g(m_lockFunctions);
    m_mapFunctions.clear();
  }
  for (COstrelDsPoolList* pool : m_pPool)
    if (pool) pool->OnRepositoryConnect();
  if (IsBothConnected()) {
    int32_t rc = OnConnectAll();
    // A positive result counts as success unless its canceled bit is set. The result only decides
    // whether the repository pool is taken; the method itself returns 0.
    if (rc == 0 || (rc > 0 && !(rc & CQVThread::ResultCanceled))) SetRepositoryPool();
  }
  return 0;
}

long COstrelCmpRootFcd::InitVirtualNode(NODE* node) {
  // m_svcObject2 is shared by all callers, so the lock lets one node at a time through it.
  std::lock_guard g(m_lockVirtualNode);
  return m_svcObject2.InitVirtualNode(node);
}
