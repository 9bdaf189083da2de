// The comparison request of a data comparison on its own thread: binding the
// node, the scripts around the fetch, both sides fetched on threads of their
// own, the compare and the sync script, with the notices to the window and
// the owner at every step.
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/engine/cmpsidethread.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

struct COstrelCmpDyn::tagRetrieveNodeParam {
  COstrelCmpDyn* m_pCmp;
  NODE* m_pNode;
  plt::Event* m_pGo;
  // Deep copies: the caller's options may be gone before the thread runs.
  std::unique_ptr<SAVEUPDATES_AS_RUN> m_pSaveAs;
  std::unique_ptr<SYNCITEM_DATA> m_pSyncItem;
  tagRetParam m_param;
  uint32_t m_nFlags;
};

struct COstrelCmpDyn::tagRetrieveDoParam {
  COstrelCmpDyn* m_pCmp;
  int m_nSide;
};

namespace {

bool IsStopped() {
  CQVThread* t = CQVThread::GetWorkerThread();
  return t && t->IsStopSignaled();
}

bool IsCancel(int32_t rc) { return rc > 0 && (rc & CQVThread::ResultCanceled); }

void CloseCallersUse(COstrelBase* item, uint32_t flags) {
  if ((flags & RETRIEVE::CloseUse) && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(item, nullptr, 0);
}

}  // namespace

int32_t COstrelCmpDyn::Retrieve(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                                uint32_t flags) {
  return Retrieve(node, go, thread, nullptr, param, flags);
}

int32_t COstrelCmpDyn::Retrieve(NODE* node, plt::Event* go, CQVThread** thread, CCmpLock** lock,
                                const tagRetParam& param, uint32_t flags) {
  if (thread) *thread = nullptr;
  if (lock) *lock = nullptr;
  // Without RETRIEVE::Start a caller that asked for the lock gets it held:
  // the thread is not resumed and cannot be taken for busy-free until the
  // caller has done its bookkeeping and left the lock.
  const bool handOut = lock && !(flags & RETRIEVE::Start);
  auto leave = [&] {
    if (handOut)
      *lock = &m_lockMain;
    else
      m_lockMain.unlock();
  };
  CQVThread* parent = CQVThread::GetWorkerThread();
  m_lockMain.lock();
  if (m_pThreadMain && m_pThreadMain->IsRunning()) {
    if (thread) *thread = m_pThreadMain;
    leave();
    CloseCallersUse(this, flags);
    return 1;
  }
  if ((flags & RETRIEVE::PopulateVirtual) && node && node->IsVirtualChildrenParent() && COstrelAppFcd::Exists())
    COstrelAppFcd::Get()->PopulateVirtual(node, 1);
  auto rec = std::make_unique<tagRetrieveNodeParam>();
  rec->m_pCmp = this;
  rec->m_pNode = node;
  rec->m_pGo = go;
  if (param.m_pSaveAs) rec->m_pSaveAs = std::make_unique<SAVEUPDATES_AS_RUN>(*param.m_pSaveAs);
  if (param.m_pSyncItem) rec->m_pSyncItem = std::make_unique<SYNCITEM_DATA>(*param.m_pSyncItem);
  rec->m_param = {rec->m_pSaveAs.get(), rec->m_pSyncItem.get(), param.m_nRunId};
  rec->m_nFlags = flags;
  auto* t = new CQVThread(RetrieveNodeProc, rec.get(), parent, 0);
  if (!CreateWorkerThread(t)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create comparison thread", "Retrieve", 0, "Retrieve",
                                 -1);
    m_lockMain.unlock();
    delete t;
    CloseCallersUse(this, flags);
    return -1;
  }
  rec.release();  // the thread owns it now
  // The thread it replaces ended before: its deletion only joins.
  delete m_pThreadMain;
  m_pThreadMain = t;
  if (thread) *thread = t;
  if (flags & RETRIEVE::Start) {
    t->Resume();
    m_lockMain.unlock();
  } else {
    leave();
  }
  return 0;
}

uint32_t COstrelCmpDyn::RetrieveNodeProc(void* param) {
  std::unique_ptr<tagRetrieveNodeParam> p(static_cast<tagRetrieveNodeParam*>(param));
  COstrelCmpDyn* cmp = p->m_pCmp;
  const int32_t rc = cmp->RetrieveNode(p->m_pNode, p->m_pGo, p->m_param, p->m_nFlags);
  if (COstrel* owner = cmp->GetParent()) owner->OnRetrieveNodeEnding(cmp, CQVThread::GetWorkerThread(), rc);
  return static_cast<uint32_t>(rc);
}

int32_t COstrelCmpDyn::RetrieveNode(NODE* node, plt::Event* go, const tagRetParam& param, uint32_t flags) {
  if (go) plt::WaitAny({go});
  int32_t setRc = 0;
  if (!(flags & RETRIEVE::Continue)) {
    if (flags & RETRIEVE::Rebind) BindNode(nullptr, 0);
    setRc = BindNode(node, flags);
  }
  // The binding's end is told once the thread has ended, after the run's own notices.
  struct SetExit {
    COstrelCmpDyn* cmp;
    NODE* node;
    ~SetExit() { cmp->NotifyAtThreadEnd(CCmpSetExitMsg{node}); }
  } setExit{this, node};
  const bool has[2] = {HasResultset(0), HasResultset(1)};
  if ((flags & RETRIEVE::LogMissing) && !(has[0] && has[1])) {
    const std::string name = node ? node->GetNodeName() : std::string();
    const std::string text =
        !has[0] && !has[1]
            ? QVFormatMessage("Missing resultsets for %1!s!", {name.c_str()})
            : QVFormatMessage("Missing resultset %2!d! for %1!s!", {name.c_str(), has[0] ? "2" : "1"});
    CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
    const int32_t rc = RetrieveFailureExit(param, setRc, (flags & RETRIEVE::Continue) != 0);
    CloseCallersUse(this, flags);
    return rc;
  }
  const bool setOk = setRc >= 0 && !IsCancel(setRc);
  if (((flags & RETRIEVE::Continue) || setOk) && !IsStopped()) {
    CQVThread* self = CQVThread::GetWorkerThread();
    SYNCITEM_DATA* sync = param.m_pSyncItem;
    // A sync script the present results can serve is written from them.
    if (param.m_pSaveAs && !sync && !IsRetrieveRequired(*param.m_pSaveAs)) {
      int32_t rc = 0;
      if (HasRowForSyncScript(*param.m_pSaveAs))
        rc = GenerateSyncScriptEx(*param.m_pSaveAs);
      else
        NotifyParentSaveUpdatesAsNoGo(GetNode(), self, 0, param.m_pSaveAs);
      CloseCallersUse(this, flags);
      return rc;
    }
    // The update settings are read afresh and held still for the run.
    if (sync) {
      RefreshUpdateProperties(nullptr, 0);
      LockUpdatePropertiesEdit(*sync);
    }
    struct EditUnlock {
      COstrelCmpDyn* cmp;
      SYNCITEM_DATA* sync;
      ~EditUnlock() {
        if (sync) cmp->ReleaseUpdatePropertiesEdit(*sync);
      }
    } unlock{this, sync};
    int32_t rc = 0;
    if (sync && !sync->GetOp().Is(SYNCDATAOP::None) && SynchronizeFromResults(*sync, param, flags, rc)) {
      CloseCallersUse(this, flags);
      return rc;
    }
    if ((flags & RETRIEVE::Continue) && AllowContinue()) {
      rc = FailOnCompareErrors(ContinueCompare(&param, flags));
    } else {
      uint64_t counts[2] = {0, 0};
      rc = RetrieveFull(counts, param, flags);
    }
    CloseCallersUse(this, flags);
    return rc;
  }
  const int32_t rc = RetrieveFailureExit(param, setRc, (flags & RETRIEVE::Continue) != 0);
  CloseCallersUse(this, flags);
  return rc;
}

std::string COstrelCmpDyn::SyncItemName(int side) const {
  std::string name;
  const NODE* node = GetNode();
  if (!node) return name;
  node->GetNameAsLink(name, nullptr);
  const tagSchemObject& o = node->GetSchemObject(side);
  if (!o.m_strName.empty()) name += " " + (o.m_strSchema.empty() ? o.m_strName : o.m_strSchema + "." + o.m_strName);
  return name;
}

bool COstrelCmpDyn::SynchronizeFromResults(SYNCITEM_DATA& data, const tagRetParam& param, uint32_t flags,
                                           int32_t& rc) {
  CQVThread* self = CQVThread::GetWorkerThread();
  COstrel* owner = GetParent();
  const int side = data.GetTargetSide() & 1;
  const int other = param.m_pSaveAs ? param.m_pSaveAs->m_nSide & 1 : side;
  const DOMASK mask(side == 0 || other == 0, side == 1 || other == 1);
  AcquireUpReadLocks(mask, plt::Infinite);
  bool held = true;
  auto release = [&] {
    if (held) ReleaseUpReadLocks(mask);
    held = false;
  };
  const SYNCDATAOP& op = data.GetOp();
  const bool all = op.Is(SYNCDATAOP::All);
  const std::string item = SyncItemName(side);
  const std::string opLabel = op.GetLabel();
  auto text = [&](const char* allForm, const char* byForm, const std::string& third = {}) {
    return all ? QVFormatMessage(allForm, {item.c_str(), opLabel.c_str(), third.c_str()})
               : QVFormatMessage(byForm, {item.c_str(), opLabel.c_str(), third.c_str()});
  };
  auto refuse = [&](int32_t result = RETRIEVE::Stopped) {
    release();
    if (owner) {
      owner->OnSaveEnding(this, self, result);
      owner->OnCompareEnding(this, self, result);
    }
    OnCompareEnding(self, param, result);
    rc = result;
    return true;
  };
  // A side that may not be written fails the synchronize: nothing was
  // written, and nobody stopped it either.
  if (IsReadOnly(side) || !IsUpdatePropertyApplicable(side) || !GetEffectivePropertyAllowUpdate(side)) {
    OnCompareBegin(self, param);
    NotifyParentSaveNoGo(GetNode(), self, -1, &data);
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      text("Synchronize %1!s! is not allowed because allow updates property for item is false",
                           "Synchronize %1!s! by %2!s! is not allowed because allow updates property for item is false")
                          .c_str());
    return refuse(-1);
  }
  // A record of one operation alone (a tree's synchronize task builds it so)
  // takes the comparison's update settings of its side; a record with update
  // types chosen keeps them.
  if (!data.HasUpdType()) GetEffectiveUpdateSettings(data);
  if (!data.HasUpdType()) {
    CQVMsg::Get().Log(LOGTYPE::WARNING,
                      text("Synchronize %1!s! is not allowed because no update type is set to true for item",
                           "Synchronize %1!s! by %2!s! is not allowed because no update type is set to true for item")
                          .c_str());
    return refuse();
  }
  const bool firstPass = data.IsEffectiveFirstPass();
  data.AdjustForOp();
  if (!data.HasUpdType()) {
    release();
    if (owner) owner->OnSaveEndingNA(this, self, 0);
    rc = 0;
    return true;
  }
  WaitThreadsForSynchronize();
  if (firstPass && !IsRetrieveRequired(data) &&
      (((flags & RETRIEVE::ClearCompared) && IsCompared()) || ((flags & RETRIEVE::ClearUpdated) && IsSomeUpdated()))) {
    CQVMsg::Get().Log(LOGTYPE::STATUS, QVFormatMessage("Clearing comparison %1!s!", {item.c_str()}).c_str());
    ClearComparison(0);
  }
  if (IsRetrieveRequired(data)) {
    release();
    return false;
  }
  if (IsUpdatesPending()) {
    ClearPendingUpdates(0);
    ClearPendingUpdates(1);
    CQVMsg::Get().Log(LOGTYPE::WARNING, QVFormatMessage("Clearing pending updates %1!s!", {item.c_str()}).c_str());
  }
  GetEligibleUpdates(data);
  if (data.HasPendingUpdates()) {
    QueueSyncItem(data);
    SYNCITEM_DATA empty(SYNCITEM_DATA::SIDF_DO[side ^ 1]);
    SYNCITEM_DATA* pair[2];
    pair[side] = &data;
    pair[side ^ 1] = &empty;
    rc = SaveUpdatesEx(pair);
  } else {
    NotifyParentSaveNoGo(GetNode(), self, 0, &data);
    CQVMsg::Get().Log(LOGTYPE::INFORMATION,
                      text("%1!s! no eligible rows were found to synchronize", "%1!s! no eligible rows were found to %2!s!")
                          .c_str());
    rc = 0;
  }
  release();
  if (param.m_nRunId >= 0) LogRun(param, rc, false);
  return true;
}

void COstrelCmpDyn::NotifyParentNothingSaved(const tagRetParam& param, int32_t rc) {
  CQVThread* self = CQVThread::GetWorkerThread();
  NotifyParentSaveNoGo(GetNode(), self, rc, param.m_pSyncItem);
  NotifyParentSaveUpdatesAsNoGo(GetNode(), self, rc, param.m_pSaveAs);
}

int32_t COstrelCmpDyn::RetrieveFailureExit(const tagRetParam& param, int32_t setRc, bool continuing) {
  CQVThread* self = CQVThread::GetWorkerThread();
  const bool stopped = IsStopped();
  OnCompareBegin(self, param);
  NotifyParentWindowWait(RETRIEVE::WM_RETRIEVE_BEGIN, continuing ? 1 : 0);
  const int32_t code = stopped || IsCancel(setRc) ? RETRIEVE::Stopped : -1;
  if (COstrel* owner = GetParent()) {
    if (setRc < 0) {
      owner->OnSetFailed(this, GetNode(), self, setRc);
    } else {
      owner->OnCompareBegin(this, GetNode(), self, false);
      NotifyParentNothingSaved(param, code);
      owner->OnCompareEnding(this, self, code);
    }
  }
  NotifyAtThreadEnd(RETRIEVE::WM_RETRIEVE_EXIT, static_cast<uintptr_t>(code), 0);
  OnCompareEnding(self, param, code);
  if (param.m_pSaveAs)
    NotifyParentWindow(RETRIEVE::WM_SYNCSCRIPT_NOGO, static_cast<uintptr_t>(-1), param.m_pSaveAs->m_bRunFlag,
                       self != nullptr);
  // A stop is the user's choice, not a failure of the road.
  return stopped ? RETRIEVE::Stopped : -1;
}

int32_t COstrelCmpDyn::BindNode(NODE* node, uint32_t flags) {
  COstrelComFcd* com = COstrelComFcd::Get();
  if (!com || !com->IsConnectedToRepository()) return -1;
  const bool worker = CQVThread::GetWorkerThread() != nullptr;
  NotifyParentWindow(CCmpSetBeginMsg{node}, worker);
  NODE* oldNode = GetNode();
  const bool sameNode = node && oldNode == node && GetDo(0) && GetDo(1);
  if (!sameNode) {
    IncrementNodeChange();
    int32_t rc = Set(node, flags);
    if (rc >= 0 && node && SetUpSides() != 0) rc = -1;
    if (rc >= 0 && node && IsStopped()) {
      Set(nullptr, 0);
      rc = RETRIEVE::Stopped;
    }
    if (rc < 0) {
      Set(nullptr, 0);
      DecrementNodeChange();
      return -1;
    }
    for (int s : {0, 1}) {
      IOstrelResultSet* rs = node ? GetResultSet(s) : nullptr;
      if (rs != m_pBoundRs[s]) {
        m_pBoundRs[s] = rs;
        NotifyParentWindow(RETRIEVE::WM_SET_DO_SIDE, static_cast<uintptr_t>(s), 0, worker);
      }
    }
    NotifyParentWindow(RETRIEVE::WM_SET_DO, 0, 0, worker);
    DecrementNodeChange();
    if (rc == RETRIEVE::Stopped) return rc;
  }
  NotifyParentWindow(CCmpSetEndMsg{this, oldNode}, worker);
  return sameNode ? 1 : 0;
}

std::unique_ptr<COstrelScriptAs> COstrelCmpDyn::CreateSelfReferenceFKEngine(int side, const FKCONSTRAINT& handling,
                                                                            uint32_t options) {
  if (!handling.HasHandling()) return nullptr;
  std::unique_ptr<COstrelScriptAs> engine = CreateScriptAs(side, OBJECTTYPE::FK, SCRIPTAS_TYPE::XML);
  if (engine && ScriptSelfReferenceFK(*engine, handling, options) != 0) engine.reset();
  return engine;
}

int32_t COstrelCmpDyn::RetrieveFull(uint64_t counts[2], const tagRetParam& param, uint32_t flags) {
  if ((flags & RETRIEVE::KeepRetrieved) && IsRetrieved()) return 0;
  // A clear waits for the whole retrieve.
  std::lock_guard clear(GetClearLock());
  CQVThread* self = CQVThread::GetWorkerThread();
  COstrel* owner = GetParent();
  OnCompareBegin(self, param);
  if (owner) owner->OnCompareBegin(this, GetNode(), self, false);
  auto finish = [&](int32_t rc) {
    NotifyParentNothingSaved(param, rc);
    if (owner) owner->OnCompareEnding(this, self, rc);
    OnCompareEnding(self, param, rc);
    return rc;
  };
  if (IsStopped()) return finish(RETRIEVE::Stopped);
  if (GetResultSetColCount(0) == 0 && GetResultSetColCount(1) == 0 && !IsPendingRsChange()) return finish(0);
  SetStartTick();
  NotifyParentWindowWait(RETRIEVE::WM_RETRIEVE_BEGIN, 0);
  if (IsStopped()) {
    NotifyAtThreadEnd(RETRIEVE::WM_RETRIEVE_EXIT, RETRIEVE::Stopped, 0);
    ClearElapsedTime();
    return finish(RETRIEVE::Stopped);
  }
  WaitCountUniqueDifThreads(true);
  WaitRecompareThreads(true);
  OnPreRetrieve();
  // A side the run does not read keeps the rows it has.
  const uint32_t keep = (flags & (RETRIEVE::SkipLeft | RETRIEVE::SkipRight)) ? RESET_KEEP_ROWS : 0;
  if (!(flags & RETRIEVE::KeepRetrieved)) ResetData(RESET_FREE | RESET_WPARAM | keep);
  ClearCompareErrors();

  SYNCITEM_DATA* sync = param.m_pSyncItem;
  const int target = sync ? sync->GetTargetSide() & 1 : 1;
  const bool hasPre = sync && sync->m_aScriptID[SYNCITEM_SCRIPTTYPE::Pre.GetID()] >= 0;
  const bool hasPost = sync && sync->m_aScriptID[SYNCITEM_SCRIPTTYPE::Post.GetID()] >= 0;
  // Foreign keys that reference the target's own table: the sync script's
  // writer keeps their engine, a synchronise scripts them around the run.
  const FKCONSTRAINT& fk = sync && sync->m_pFKConstraint ? *sync->m_pFKConstraint
                           : param.m_pSaveAs && param.m_pSaveAs->m_pFKConstraint ? *param.m_pSaveAs->m_pFKConstraint
                                                                                 : FKCONSTRAINT::None;
  std::unique_ptr<COstrelScriptAs> scriptFK, syncFK;
  if (param.m_pSaveAs && !sync && param.m_pSaveAs->m_pSelfReferenceFK == nullptr) {
    scriptFK = CreateSelfReferenceFKEngine(param.m_pSaveAs->m_nSide & 1, fk, 0);
    param.m_pSaveAs->m_pSelfReferenceFK = scriptFK.get();
  }
  int32_t rc = 0;
  if (hasPre)
    rc = ExecuteScript(SYNCITEM_SCRIPTTYPE::Pre, sync->m_aScriptID[SYNCITEM_SCRIPTTYPE::Pre.GetID()], target, 0,
                       sync->GetOp(), -1);
  if (rc == 0 && sync && !IsStopped() && sync->m_pExistingRows && *sync->m_pExistingRows != EXISTING_ROWS::None)
    rc = ExecuteExistingRows(*sync->m_pExistingRows, target);
  if (rc == 0 && sync && !IsStopped()) {
    syncFK = CreateSelfReferenceFKEngine(target, fk, COstrelSyncExec::ScriptAsOptions);
    // Only keys the first step took away are made again.
    if (syncFK && RunEngineScript(*syncFK, fk.GetScriptAsType(0), BREAKFKTYPE::SelfReference, target, sync->GetOp(),
                                  "self reference foreign key script", false) < 0)
      syncFK.reset();
  }
  if (rc == 0 || rc == static_cast<int32_t>(0x80000000u)) {
    SetInline(IsOrderByInline());
    rc = IsStopped() ? RETRIEVE::Stopped : IsInline() ? RetrieveInline(counts, param) : RetrieveNormal(counts, param, flags);
    SetRetrieved(true);
    rc = FailOnCompareErrors(rc);
  }

  if (param.m_pSaveAs && rc == 0 && !param.m_pSaveAs->m_bRunFlag && !HasRowForSyncScript(*param.m_pSaveAs)) {
    CQVMsg::Get().Log(LOGTYPE::INFORMATION, HasRowNewDif() ? "No difference was found for sync script criteria"
                                                           : "No difference was found for sync script");
    NotifyParentWindow(RETRIEVE::WM_SYNCSCRIPT_NOGO, 0, 0, self != nullptr);
  }
  // The keys go back whatever became of the run.
  if (syncFK && RunEngineScript(*syncFK, fk.GetScriptAsType(1), BREAKFKTYPE::SelfReference, target, sync->GetOp(),
                                "self reference foreign key script", true) < 0)
    rc = -1;
  if (hasPost) {
    const bool nothingToDo = rc == 0 && !sync->HasUpdType();
    if (!hasPre && (nothingToDo || (IsCancel(rc) && rc != 0x1100))) {
      LogPostScriptCanceledNoPreScript(SyncItemName(target), sync->GetOp(), nothingToDo);
    } else {
      ExecuteScript(SYNCITEM_SCRIPTTYPE::Post, sync->m_aScriptID[SYNCITEM_SCRIPTTYPE::Post.GetID()], target, 0,
                    sync->GetOp(), -1);
    }
  }
  if (param.m_pSaveAs && param.m_pSaveAs->m_pSelfReferenceFK == scriptFK.get())
    param.m_pSaveAs->m_pSelfReferenceFK = nullptr;
  scriptFK.reset();
  syncFK.reset();
  if (owner) owner->OnCompareEnding(this, self, rc);
  OnCompareEnding(self, param, rc);
  NotifyAtThreadEnd(RETRIEVE::WM_RETRIEVE_EXIT, static_cast<uintptr_t>(rc), 0);
  if (IsCancel(rc) && !IsPaused()) {
    ClearElapsedTime();
    PushStatus(BASE_STATUS::Canceled);
  } else {
    SetStopTick();
  }
  return rc;
}

bool COstrelCmpDyn::IsDoSameConnection() const {
  CQVTr* tr[2] = {nullptr, nullptr};
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetDoDyn(s)) tr[s] = d->GetTransObject();
  return tr[0] && tr[1] && tr[0]->Gethdbc() == tr[1]->Gethdbc();
}

uint32_t COstrelCmpDyn::RetrieveDoProc(void* param) {
  auto* p = static_cast<tagRetrieveDoParam*>(param);
  CDOstrelCmpDyn* d = p->m_pCmp->GetDoDyn(p->m_nSide);
  if (!d) return static_cast<uint32_t>(-1);
  uint64_t count = 0;
  const int32_t rc = d->Retrieve(count);
  // 100 (no data) is an empty side, not a failure.
  const uint32_t status = rc == 0 || rc == 1 || rc == 100           ? 0
                          : rc == CDOstrelCmpDyn::RETRIEVE_STOPPED ? static_cast<uint32_t>(RETRIEVE::Stopped)
                                                                   : static_cast<uint32_t>(-1);
  // A join that follows this side learns that it is read.
  p->m_pCmp->CloseFollow(p->m_nSide, status);
  return status;
}

int32_t COstrelCmpDyn::RetrieveNormal(uint64_t counts[2], const tagRetParam& param, uint32_t flags) {
  counts[0] = counts[1] = 0;
  m_nFollowedSide = -1;
  CQVThread* self = CQVThread::GetWorkerThread();
  bool applied = false;
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetDoDyn(s); d && d->IsPendingRsChange()) applied |= d->ApplyRsChange() == 0;
  if (applied) {
    SetColumnsXRef();
    NotifyParentWindow(RETRIEVE::WM_RS_APPLIED, 0, 0, self != nullptr);
  }
  auto fail = [&](int32_t rc) {
    ResetData(RESET_FREE);
    // A run that failed or was stopped holds no results: it followed no
    // side, however far a join that followed one had come.
    m_nFollowedSide = -1;
    NotifyParentNothingSaved(param, rc);
    return rc;
  };
  bool fetch[2];
  for (int s : {0, 1})
    fetch[s] = GetResultSetColCount(s) != 0 && !(flags & (s ? RETRIEVE::SkipRight : RETRIEVE::SkipLeft));
  tagRetrieveDoParam sideParam[2] = {{this, 0}, {this, 1}};
  CCmpSideThread* threads[2] = {nullptr, nullptr};
  // A side's thread, whose stop cancels the statement the side's store runs.
  auto newSide = [&](int s) { return new CCmpSideThread(RetrieveDoProc, &sideParam[s], self, GetDoDyn(s)); };
  bool created = true;
  {
    std::lock_guard g(m_lockThreadSide);
    for (int s : {0, 1}) {
      m_bSideReread[s] = false;
      delete m_pThreadSide[s];
      m_pThreadSide[s] = nullptr;
      if (!fetch[s] || !created) continue;
      m_pThreadSide[s] = threads[s] = newSide(s);
      created = CreateWorkerThread(threads[s]);
    }
  }
  auto dropThreads = [&] {
    std::lock_guard g(m_lockThreadSide);
    for (CQVThread*& t : m_pThreadSide) {
      delete t;
      t = nullptr;
    }
  };
  if (!created) {
    // Threads made before the failed one never ran: resume them into a stop.
    for (CCmpSideThread* t : threads)
      if (t && t->IsRunning()) t->SignalStop(), t->Resume(), t->Join();
    dropThreads();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create retrieve thread", "Create Thread", 0,
                                 "RetrieveNormal", -1);
    return fail(-1);
  }
  uint32_t status[2] = {0, 0};
  bool followed = false;
  int32_t followRc = 0;
  if (IsDoSameConnection()) {
    // One connection cannot serve two fetches at once: left, then right,
    // and the join may follow the right side against the left read whole.
    const bool follow = threads[0] && threads[1] && StartFollow();
    for (int s : {0, 1}) {
      if (!threads[s]) continue;
      if (IsStopped()) {
        threads[s]->SignalStop();
        threads[s]->Resume();
        threads[s]->Join();
        status[s] = 0;
        fetch[s] = false;
        continue;
      }
      threads[s]->Resume();
      if (follow && s == 1) followed = FollowSlowerSide(followRc);
      threads[s]->WaitEnd();
    }
    if (follow) EndFollow();
  } else {
    // Both sides are read at once: the join may follow the one read last.
    const bool follow = threads[0] && threads[1] && StartFollow();
    for (CCmpSideThread* t : threads)
      if (t) t->Resume();
    if (follow) followed = FollowSlowerSide(followRc);
    for (CCmpSideThread* t : threads)
      if (t) t->WaitEnd();
    if (follow) EndFollow();
  }
  // A side stopped alone (its select changed) is read again; the other
  // side keeps what it read.
  for (int s : {0, 1}) {
    while (created && threads[s] && threads[s]->GetExitCode() == RETRIEVE::Stopped && m_bSideReread[s].exchange(false) &&
           !IsStopped()) {
      // Read afresh, the side is no longer the one that was stopped.
      if (CDOstrelCmpDyn* d = GetDoDyn(s)) d->ClearStatus();
      {
        std::lock_guard g(m_lockThreadSide);
        delete m_pThreadSide[s];
        m_pThreadSide[s] = threads[s] = newSide(s);
        created = CreateWorkerThread(threads[s]);
      }
      if (!created) break;
      threads[s]->Resume();
      threads[s]->WaitEnd();
    }
  }
  if (!created) {
    dropThreads();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create retrieve thread", "Create Thread", 0,
                                 "RetrieveNormal", -1);
    return fail(-1);
  }
  for (int s : {0, 1}) {
    if (!fetch[s]) {
      if (CDOstrelCmpDyn* d = GetDoDyn(s)) d->ClearStatus();
      continue;
    }
    counts[s] = GetRowCount(s);
    status[s] = threads[s]->GetExitCode();
  }
  dropThreads();
  if (IsStopped() || status[0] == RETRIEVE::Stopped || status[1] == RETRIEVE::Stopped) return fail(RETRIEVE::Stopped);
  if (status[0] != 0 || status[1] != 0) return fail(-1);

  int32_t rc = followRc;
  if (!followed) {
    std::lock_guard compare(m_lockCompare);  // no filter or sort pass meanwhile
    rc = ProcessRetrieve(counts);
  }
  if (rc < 0) return fail(rc);
  SetRetrieved(true);
  SetCompared(!IsCancel(rc));
  if (IsCancel(rc)) return rc;
  return ScriptAndSyncResults(param, rc);
}

int32_t COstrelCmpDyn::ScriptAndSyncResults(const tagRetParam& param, int32_t rc) {
  int32_t out = rc;
  const int target = param.m_pSyncItem ? param.m_pSyncItem->GetTargetSide() & 1
                                       : (param.m_pSaveAs ? param.m_pSaveAs->m_nSide & 1 : 1);
  const DOMASK mask(target == 0, target == 1);
  AcquireUpReadLocks(mask, plt::Infinite);
  if (param.m_pSaveAs) out = GenerateSyncScriptEx(*param.m_pSaveAs);
  if (param.m_pSyncItem && out == 0) out = SynchronizeItemEx(*param.m_pSyncItem);
  ReleaseUpReadLocks(mask);
  return out;
}

int32_t COstrelCmpDyn::FailOnCompareErrors(int32_t rc) {
  const std::string text = GetCompareErrorText();
  if (text.empty()) return rc;
  CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
  return rc < 0 || IsCancel(rc) ? rc : -1;
}

bool COstrelCmpDyn::HasRowForSyncScript(const SAVEUPDATES_AS_RUN& options) const {
  const int s = options.m_nSide & 1;
  auto some = [](int64_t n) { return n != 0; };  // -1, not counted, counts as some
  const size_t del = SYNCITEM_UPDTYPE::Del.GetID(), ins = SYNCITEM_UPDTYPE::Ins.GetID(),
               upd = SYNCITEM_UPDTYPE::Upd.GetID();
  return (options.m_aUpd[del] && some(GetRowNewCount(s))) || (options.m_aUpd[ins] && some(GetRowNewCount(s ^ 1))) ||
         (options.m_aUpd[upd] && some(GetRowSameDifCount(0)) && HasUpdateListCol(s));
}

int32_t COstrelCmpDyn::GenerateSyncScriptEx(SAVEUPDATES_AS_RUN& options) {
  CQVThread* self = CQVThread::GetWorkerThread();
  NotifyParentWindow(RETRIEVE::WM_SYNCSCRIPT_REQUEST, 0, options.m_bRunFlag, self != nullptr);
  if (!HasRowForSyncScript(options)) {
    NotifyParentSaveUpdatesAsNoGo(GetNode(), self, 0, &options);
    return 0;
  }
  if (self)
    self->PushCaption(options.m_bPreview ? "Generating sync script preview" : "Generating sync script",
                      options.m_bRunFlag ? 2 : 0);
  const int s = options.m_nSide & 1;
  GetSaveAsSQLWhereClauseCols(options.m_vWhereCols, s, options.m_pWclKey ? *options.m_pWclKey : UPD_WCL_KEY::CMPKEY);
  GetInsertCols(options.m_vInsertCols, s ^ 1);
  GetUpdateListCols(s, options.m_vUpdateListCols);
  GetEligibleUpdates(options.m_vRows, options.m_aUpd, s);
  NotifyParentSaveUpdatesAsBegin(self, &options);
  PushStatus(BASE_STATUS::SAVING_AS);
  NotifyParentWindowWait(RETRIEVE::WM_SAVEAS_BEGIN, 0);
  const int32_t rc = options.m_pWriter ? options.m_pWriter->SaveUpdatesAs(options) : -1;
  SetStopTick();
  PopStatus(BASE_STATUS::SAVING_AS);
  if (self) self->PopCaption(rc);
  NotifyParentSaveUpdatesAsEnding(self, rc, &options);
  NotifyAtThreadEnd(RETRIEVE::WM_SAVEAS_EXIT, static_cast<uintptr_t>(rc), 0);
  return rc;
}
