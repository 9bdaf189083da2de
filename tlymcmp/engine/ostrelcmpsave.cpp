// Writing the differences of a data comparison to its databases: the
// pending updates of both sides, each side on its own thread and connection;
// one side's eligible rows right after a comparison; the pending updates
// handed to the save-as writer. The outcome of every row is on its result,
// and a save that deleted rows rebuilds the result list.
#include <memory>
#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/workstatus.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/workspace/node.h"

// What one side's save thread is given and hands back.
struct COstrelCmpDyn::tagSaveSideParam {
  COstrelCmpDyn* m_pCmp = nullptr;
  SYNCITEM_DATA* m_pItem = nullptr;
  int m_nSide = 0;
  uint64_t m_nDeleted = 0;
};

// A save or synchronise run on the save-updates thread: the items it owns,
// one per side (either may be null), and for a synchronise the event the
// starting thread waits on until the run holds its own locks.
struct COstrelCmpDyn::tagSaveRunParam {
  COstrelCmpDyn* m_pCmp = nullptr;
  std::unique_ptr<SYNCITEM_DATA> m_pItem[2];
  bool m_bSync = false;
  // The sides a synchronise writes: the only update read locks it takes.
  DOMASK m_mask{true, true};
  uint32_t m_nFlags = 0;
  plt::Event* m_pInterlock = nullptr;
  // What a save of pending updates builds its items over: the rows are read
  // from the side stores' own queues, so these stay empty.
  SYNCITEM_QUEUE m_queues[2][3];
};

namespace {

// The executor's options from a synchronisation item: unset limits mean none.
SYNC_EXEC_OPTIONS SaveExecOptions(const SYNCITEM_DATA& item) {
  SYNC_EXEC_OPTIONS o;
  o.m_nCommitInterval = item.m_nCommitInterval > 0 ? static_cast<uint64_t>(item.m_nCommitInterval) : 0;
  o.m_nErrorLimit = item.m_nErrorLimit >= 0 ? static_cast<uint64_t>(item.m_nErrorLimit) : ~uint64_t{0};
  o.m_bDirect = item.IsDirectSync();
  o.m_bInline = item.IsInline();
  // An item without a where-clause key setting addresses rows by the
  // comparison key, as the comparison itself does.
  if (item.m_pWclKey && !item.m_pWclKey->Is(UPD_WCL_KEY::NONE)) o.m_pWclKey = item.m_pWclKey;
  o.m_pIdentityCol = item.m_pIdentityCol;
  o.m_pOp = &item.GetOp();
  return o;
}

bool SaveIsStopped(int32_t rc) { return rc > 0 && (rc & RETRIEVE::Stopped); }

}  // namespace

int32_t COstrelCmpDyn::RunEngineScript(COstrelScriptAs& engine, const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason,
                                       int side, const SYNCDATAOP& op, const char* what, bool noStop) {
  const int32_t rc = engine.ScriptAs(kind, COstrelSyncExec::ScriptAsOptions);
  const bool restore = kind.IsRestore();
  if (rc < 0 || SaveIsStopped(rc)) {
    if (restore)
      CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("The %1!s! to restore the foreign keys could not be scripted: "
                                                      "they stay dropped",
                                                      {what})
                                          .c_str());
    return restore ? -1 : rc;
  }
  if (engine.CanExecuteScript())
    return engine.ExecuteScript(kind, reason, GetNode(), noStop ? COstrelScriptAs::EXECUTE_NO_STOP : 0, op, -1);
  const std::string text = engine.GetScriptText(kind);
  if (text.empty()) {
    if (!restore) return 0;
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("The %1!s! to restore the foreign keys is empty: they stay dropped", {what})
                          .c_str());
    return -1;
  }
  return ExecuteScriptText(side, text, what, noStop);
}

uint32_t COstrelCmpDyn::SaveDoUpdatesProc(void* param) {
  auto* p = static_cast<tagSaveSideParam*>(param);
  COstrelCmpDyn* cmp = p->m_pCmp;
  if (!cmp->GetDoDyn(p->m_nSide)) return 0;
  COstrelSyncExec exec(*cmp, p->m_nSide, p->m_pItem ? p->m_pItem->m_pTr : nullptr, SaveExecOptions(*p->m_pItem));
  const int32_t rc = exec.Run();
  p->m_nDeleted = exec.GetAppliedCount(COstrelSyncExec::Del);
  {
    std::lock_guard g(cmp->m_lockSyncErrors);
    for (size_t t : {COstrelSyncExec::Del, COstrelSyncExec::Ins, COstrelSyncExec::Upd}) {
      const auto& q = exec.GetErrorQueue(t);
      cmp->m_vSyncErrors[p->m_nSide][t].insert(cmp->m_vSyncErrors[p->m_nSide][t].end(), q.begin(), q.end());
    }
  }
  // Nothing pending is no failure of the run.
  return static_cast<uint32_t>(rc == 1 ? 0 : rc);
}

std::vector<uint64_t> COstrelCmpDyn::GetSyncErrorQueue(int side, size_t type) const {
  std::lock_guard g(m_lockSyncErrors);
  return m_vSyncErrors[side & 1][type % 3];
}

void COstrelCmpDyn::QueueSyncItem(const SYNCITEM_DATA& item) {
  // A direct synchronisation's rows are not the user's pending updates:
  // they take no mark until written, and a rollback leaves them unmarked.
  const int side = item.GetTargetSide() & 1;
  CDOstrelCmpDyn* d = GetDoDyn(side);
  if (!d) return;
  for (uint64_t id : item.GetPending(SYNCITEM_UPDTYPE::Del)) d->AddPendingDelete(id);
  for (uint64_t id : item.GetPending(SYNCITEM_UPDTYPE::Ins)) d->AddPendingInsert(id);
  // The update's pending columns are what writing it clears again.
  for (uint64_t id : item.GetPending(SYNCITEM_UPDTYPE::Upd)) d->AddPendingUpdate(id);
}

bool COstrelCmpDyn::HasRowForSyncItem(const SYNCITEM_DATA& item) const {
  const int s = item.GetTargetSide() & 1;
  auto some = [](int64_t n) { return n != 0; };  // -1, not counted, counts as some
  return (item.IsUpdType(SYNCITEM_UPDTYPE::Del) && some(GetRowNewCount(s))) ||
         (item.IsUpdType(SYNCITEM_UPDTYPE::Ins) && some(GetRowNewCount(s ^ 1))) ||
         (item.IsUpdType(SYNCITEM_UPDTYPE::Upd) && some(GetRowSameDifCount(0)) && HasUpdateListCol(s));
}

int32_t COstrelCmpDyn::SynchronizeItemEx(SYNCITEM_DATA& data) {
  const int side = data.GetTargetSide() & 1;
  if (HasRowForSyncItem(data)) {
    ClearPendingUpdates(side);
    GetEligibleUpdates(data);
    if (data.HasPendingUpdates()) {
      QueueSyncItem(data);
      SYNCITEM_DATA other(SYNCITEM_DATA::SIDF_DO[side ^ 1]);
      SYNCITEM_DATA* pair[2];
      pair[side] = &data;
      pair[side ^ 1] = &other;
      const int32_t rc = SaveUpdates(pair, 0);
      SetStopTick();
      return rc;
    }
  }
  data.ClearUpdTypes();
  // Nothing to write: the listener hears of a save that did nothing.
  if (COstrel* owner = GetParent()) {
    CQVThread* self = CQVThread::GetWorkerThread();
    owner->OnSaveBegin(this, GetNode(), self);
    owner->OnSaveEnding(this, self, 1);
  }
  return 1;
}

int32_t COstrelCmpDyn::SaveUpdates(SYNCITEM_DATA* data[2], uint32_t flags) {
  CQVThread* self = CQVThread::GetWorkerThread();
  COstrel* owner = GetParent();
  const bool tell = owner && !(flags & SAVE_NO_LISTENER);
  bool pending[2];
  for (int s : {0, 1}) pending[s] = data[s] && GetDoDyn(s) && GetDoDyn(s)->IsUpdatesPending();
  const bool stopped = self && self->IsStopSignaled();
  if (!(pending[0] || pending[1]) || stopped) {
    const int32_t rc = stopped ? RETRIEVE::Stopped : 1;
    if (tell) {
      owner->OnSaveBegin(this, GetNode(), self);
      if (!(flags & SAVE_BEGIN_ONLY)) owner->OnSaveEnding(this, self, rc);
    }
    return rc;
  }
  const bool direct = (data[0] && data[0]->IsDirectSync()) || (data[1] && data[1]->IsDirectSync());
  if (!direct) SetStartTick();
  const DOMASK mask(pending[0], pending[1]);
  AcquireCpReadLocks(plt::Infinite);
  AcquireUpReadLocks(mask, plt::Infinite);
  NotifyParentWindowWait(WM_SAVE_BEGIN, 0);
  if (tell) owner->OnSaveBegin(this, GetNode(), self);
  {
    std::lock_guard g(m_lockSyncErrors);
    for (auto& side : m_vSyncErrors)
      for (auto& q : side) q.clear();
  }
  PushStatus(direct ? CMP_STATUS::SYNCHRONIZING : CMP_STATUS::SAVING);

  int32_t rc = 0;
  tagSaveSideParam sideParam[2];
  CQVThread* threads[2] = {nullptr, nullptr};
  {
    std::lock_guard g(m_lockThreadSide);
    for (int s : {0, 1}) {
      delete m_pThreadSide[s];
      m_pThreadSide[s] = nullptr;
      if (!pending[s] || rc != 0) continue;
      sideParam[s] = {this, data[s], s, 0};
      auto* t = new CQVThread(SaveDoUpdatesProc, &sideParam[s], self, 0);
      if (!CreateWorkerThread(t)) {
        delete t;
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create dataobject save updates thread", "Create Thread",
                                     0, "SaveUpdates", -1);
        rc = -1;
        continue;
      }
      m_pThreadSide[s] = threads[s] = t;
    }
  }
  uint32_t exits[2] = {0, 0};
  if (rc == 0) {
    for (CQVThread* t : threads)
      if (t) t->Resume();
    for (CQVThread* t : threads)
      if (t) t->Join();
    for (int s : {0, 1})
      if (threads[s]) exits[s] = threads[s]->GetExitCode();
  } else {
    // A thread made before the failed one never ran: resume it into a stop.
    for (CQVThread* t : threads)
      if (t) t->SignalStop(), t->Resume(), t->Join();
  }
  {
    std::lock_guard g(m_lockThreadSide);
    for (CQVThread*& t : m_pThreadSide) {
      delete t;
      t = nullptr;
    }
  }
  const int32_t code[2] = {static_cast<int32_t>(exits[0]), static_cast<int32_t>(exits[1])};
  if (code[0] < 0 || code[1] < 0)
    rc = -1;
  else if (SaveIsStopped(code[0]))
    rc = code[0];
  else if (SaveIsStopped(code[1]))
    rc = code[1];
  PopStatus(direct ? CMP_STATUS::SYNCHRONIZING : CMP_STATUS::SAVING);

  const bool deleted = sideParam[0].m_nDeleted != 0 || sideParam[1].m_nDeleted != 0;
  if (deleted) {
    // The rebuild always completes: a stop now would leave the lists torn.
    if (self) self->PushStopSignaledCheck(false);
    RebuildAfterSave();
    if (self) self->PopStopSignaledCheck();
  }
  ReleaseUpReadLocks(mask);
  ReleaseCpReadLocks();
  if (!direct) SetStopTick();
  if (self && self->IsStopSignaled() && rc >= 0 && !SaveIsStopped(rc)) rc = RETRIEVE::Stopped;
  if (tell && !(flags & (SAVE_NO_LISTENER | SAVE_BEGIN_ONLY))) owner->OnSaveEnding(this, self, rc);
  NotifyAtThreadEnd(WM_SAVE_END, static_cast<uintptr_t>(rc), 0);
  return rc;
}

void COstrelCmpDyn::RebuildAfterSave() {
  CQVThread* self = CQVThread::GetWorkerThread();
  NotifyParentWindow(WM_SAVE_REBUILD_BEGIN, 0, 0, self != nullptr);
  // Old item IDs die with the erased results: the queues are refilled from
  // the marks at the new IDs.
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetDoDyn(s)) {
      std::vector<uint64_t> drop;
      for (size_t t : {CDOstrelCmpDyn::Del, CDOstrelCmpDyn::Ins, CDOstrelCmpDyn::Upd}) {
        d->TakePendings(t, drop);
        d->TakeUpdateErrors(t, drop);
      }
    }
  // A one-sided result whose row was deleted from its side is gone.
  EraseResultsIf([](const tagCmpResult& r) {
    return (r.IsMissing(0) && r.m_cSync[1] == tagCmpResult::SyncApplied) ||
           (r.IsMissing(1) && r.m_cSync[0] == tagCmpResult::SyncApplied);
  });
  std::lock_guard g(m_lockSyncErrors);
  for (auto& side : m_vSyncErrors)
    for (auto& q : side) q.clear();
  for (uint64_t id = 0; id < GetItemCountBase(); ++id) {
    const tagCmpResult* r = GetCmpResult(id);
    for (int d : {0, 1}) {
      const int o = d ^ 1;
      CDOstrelCmpDyn* dd = GetDoDyn(d);
      CDOstrelCmpDyn* od = GetDoDyn(o);
      if (r->IsMissing(d)) {
        if (r->m_cSync[o] == tagCmpResult::SyncQueued && od)
          od->Requeue(CDOstrelCmpDyn::Del, id);
        else if (r->m_cSync[d] == tagCmpResult::SyncQueued && dd)
          dd->Requeue(CDOstrelCmpDyn::Ins, id);
      } else if (!r->IsMissing(o) && r->m_cSync[d] == tagCmpResult::SyncQueued && dd) {
        dd->Requeue(CDOstrelCmpDyn::Upd, id);
      }
      if (r->m_cSync[d] == tagCmpResult::SyncFailed) {
        m_vSyncErrors[d][r->GetUpdType(d).GetID()].push_back(id);
        if (dd) dd->AddUpdateError(r->GetUpdType(d).GetID(), id);
      }
    }
  }
  ClearSelectTextCount();
  RebuildSelectTextCount();
  if (HasRowFilter(false)) FilterData(0);
  NotifyAtThreadEnd(WM_SAVE_REBUILD_END, 0, 0);
}

// ---- the save-updates thread ---------------------------------------------------------------------

const char* COstrelCmpDyn::GetSaveUpdatesAsFileName(std::string& name, const UPDTYPE& kind, int side) const {
  (void)side;  // both sides' updates are named after the one node
  name.clear();
  if (const NODE* node = GetNode()) {
    node->GetDisplayName(name, 0);
    // The separator of window titles: "<node> - <kind>".
    name += " - ";
    name += GetSyncID().GetLabel() ? GetSyncID().GetLabel() : "";
    ReplaceInvalidCharacters(name, '_');
  }
  const char* label = kind.GetFileNameLabel();
  if (label && *label) name += std::string("_") + label;
  return name.c_str();
}

uint32_t COstrelCmpDyn::SaveUpdatesProc(void* param) {
  std::unique_ptr<tagSaveRunParam> p(static_cast<tagSaveRunParam*>(param));
  return static_cast<uint32_t>(p->m_pCmp->RunSaveThread(*p));
}

uint32_t COstrelCmpDyn::SynchronizeItemProc(void* param) {
  std::unique_ptr<tagSaveRunParam> p(static_cast<tagSaveRunParam*>(param));
  p->m_bSync = true;
  return static_cast<uint32_t>(p->m_pCmp->RunSaveThread(*p));
}

int32_t COstrelCmpDyn::RunSaveThread(tagSaveRunParam& p) {
  for (int s : {0, 1})
    if (!p.m_pItem[s]) p.m_pItem[s] = std::make_unique<SYNCITEM_DATA>(SYNCITEM_DATA::SIDF_DO[s]);
  SYNCITEM_DATA* items[2] = {p.m_pItem[0].get(), p.m_pItem[1].get()};
  AcquireUpReadLocks(p.m_mask, plt::Infinite);
  for (SYNCITEM_DATA* i : items) LockUpdatePropertiesEdit(*i);
  // Once the run holds its locks the caller may let go of its own.
  if (p.m_pInterlock) p.m_pInterlock->Set();
  const int32_t rc = p.m_bSync ? SaveUpdatesEx(items) : SaveUpdates(items, p.m_nFlags);
  for (SYNCITEM_DATA* i : items) ReleaseUpdatePropertiesEdit(*i);
  ReleaseUpReadLocks(p.m_mask);
  return rc;
}

bool COstrelCmpDyn::IsSaveRunning() const { return m_pThreadSaveUpdates && m_pThreadSaveUpdates->IsRunning(); }

int32_t COstrelCmpDyn::StartSaveThread(std::unique_ptr<tagSaveRunParam> run, const char* source) {
  delete m_pThreadSaveUpdates;
  m_pThreadSaveUpdates = nullptr;
  auto* t = new CQVThread(run->m_bSync ? SynchronizeItemProc : SaveUpdatesProc, run.get(), nullptr, 0);
  if (!CreateWorkerThread(t)) {
    delete t;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create save thread", "Create Thread", 0, source, -1);
    return -1;
  }
  plt::Event* interlock = run->m_pInterlock;
  run.release();  // the thread owns it now
  m_pThreadSaveUpdates = t;
  t->Resume();
  if (interlock) plt::WaitAny({interlock});
  return 0;
}

bool COstrelCmpDyn::IsSavePendingUpdatesCheckOK() const {
  for (int s : {0, 1})
    if (const CDOstrelCmpDyn* d = GetDoDyn(s); d && !d->IsSavePendingUpdatesCheckOK()) return false;
  return true;
}

int32_t COstrelCmpDyn::SavePendingUpdates(uint32_t flag) {
  if (IsSaveRunning()) return 1;
  if (!GetFcd()) return -1;
  // A queue the side's key cannot address is not started (the reason was told).
  if (!IsSavePendingUpdatesCheckOK()) return -1;
  auto run = std::make_unique<tagSaveRunParam>();
  run->m_pCmp = this;
  run->m_nFlags = flag ? 1 : 0;
  for (int s : {0, 1}) {
    // Saving pending updates, not a direct synchronisation.
    auto item = std::make_unique<SYNCITEM_DATA>(run->m_queues[s], SYNCITEM_DATA::SIDF_DO[s]);
    // The side store's commit interval: the comparison's effective setting
    // for the side, 0 for one commit at the end.
    const CDOstrelCmpDyn* store = GetDoDyn(s);
    item->m_nCommitInterval = store ? static_cast<int64_t>(store->GetCommitInterval()) : 0;
    item->m_nErrorLimit = GetEffectivePropertyErrorLimit(s);
    item->m_pWclKey = &UPD_WCL_KEY::GetFromCD(GetPropertiesUpdWclKeyCD(s).c_str());
    run->m_pItem[s] = std::move(item);
  }
  return StartSaveThread(std::move(run), "SavePendingUpdates");
}

int32_t COstrelCmpDyn::SynchronizeItem(SYNCITEM_DATA& data) {
  const int side = data.GetTargetSide() & 1;
  // Whoever asks, nothing is written to a side that is read-only or does
  // not allow updates: the window's rule is checked again here.
  if (IsReadOnly(side) || !GetEffectivePropertyAllowUpdate(side)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                 QVFormatMessage("Updates are not allowed on side %1!d!", {side + 1}).c_str(),
                                 "Synchronize Data", 0, "SynchronizeItem");
    return -1;
  }
  if (!IsCompared()) {
    // The comparison runs first and synchronises when it is done.
    NODE* node = GetNode();
    if (!node) return -1;
    tagRetParam param;
    param.m_pSyncItem = &data;
    return Retrieve(node, nullptr, nullptr, param, AllowContinue() ? 9u : 1u);
  }
  ClearPendingUpdates(side);
  const DOMASK mask(side == 0, side == 1);
  AcquireUpReadLocks(mask, plt::Infinite);
  GetEligibleUpdates(data);
  if (!data.HasPendingUpdates()) {
    ReleaseUpReadLocks(mask);
    const std::string name = GetNode() ? GetNode()->GetNodeName() : std::string();
    const SYNCDATAOP& op = data.GetOp();
    const std::string text =
        &op == &SYNCDATAOP::None ? std::string("No eligible rows were found to synchronize")
        : &op == &SYNCDATAOP::All
            ? QVFormatMessage("%2!s! no eligible rows were found to synchronize", {op.GetLabel(), name.c_str()})
            : QVFormatMessage("%2!s! no eligible rows were found to %1!s!", {op.GetLabel(), name.c_str()});
    CQVMsg::Get().Log(LOGTYPE::INFORMATION, text.c_str());
    return 0;
  }
  if (IsSaveRunning()) {
    ReleaseUpReadLocks(mask);
    return 1;
  }
  QueueSyncItem(data);
  auto run = std::make_unique<tagSaveRunParam>();
  run->m_pCmp = this;
  run->m_bSync = true;
  run->m_mask = mask;
  run->m_pItem[side] = std::make_unique<SYNCITEM_DATA>(data);
  // The caller's lock is given back only once the run holds its own.
  plt::Event interlock(true, false);
  run->m_pInterlock = &interlock;
  SetStartTick();
  const int32_t rc = StartSaveThread(std::move(run), "SynchronizeItem");
  ReleaseUpReadLocks(mask);
  return rc;
}

int32_t COstrelCmpDyn::SaveUpdatesEx(SYNCITEM_DATA* data[2]) {
  const int s = data[1] && data[1]->IsValid() ? 1 : 0;
  SYNCITEM_DATA& item = *data[s];
  COstrel* owner = GetParent();
  // Each side with rows to write is checked again on the save thread, under
  // the run's locks: whatever was allowed when the run was asked for,
  // nothing is written to a side that is read-only now or whose updates are
  // no longer allowed.
  for (int side : {0, 1}) {
    const CDOstrelCmpDyn* d = GetDoDyn(side);
    if (!data[side] || !d || !d->IsUpdatesPending()) continue;
    if (!IsReadOnly(side) && GetEffectivePropertyAllowUpdate(side)) continue;
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                 QVFormatMessage("Updates are not allowed on side %1!d!", {side + 1}).c_str(),
                                 "Synchronize Data", 0, "SaveUpdatesEx");
    if (owner) {
      owner->OnSaveBegin(this, GetNode(), CQVThread::GetWorkerThread());
      owner->OnSaveEnding(this, CQVThread::GetWorkerThread(), -1);
    }
    return -1;
  }
  const int32_t pre = item.m_aScriptID[SYNCITEM_SCRIPTTYPE::Pre.GetID()];
  const int32_t post = item.m_aScriptID[SYNCITEM_SCRIPTTYPE::Post.GetID()];
  if (pre != -1) ExecuteScript(SYNCITEM_SCRIPTTYPE::Pre, pre, s, 0, item.GetOp(), -1);
  // Foreign keys are scripted around the save when the handling asks for
  // scripts and the comparison can script them into the engine.
  const FKCONSTRAINT& fk = item.m_pFKConstraint ? *item.m_pFKConstraint : FKCONSTRAINT::None;
  std::unique_ptr<COstrelScriptAs> fkEngine;
  if (fk.HasHandling()) {
    fkEngine = CreateScriptAs(s, OBJECTTYPE::FK, SCRIPTAS_TYPE::XML);
    if (fkEngine && ScriptForeignKeysAs(*fkEngine, COstrelSyncExec::ScriptAsOptions) != 0) fkEngine.reset();
  }
  // Only keys the first step took away are made again.
  if (fkEngine && RunEngineScript(*fkEngine, fk.GetScriptAsType(0), BREAKFKTYPE::Cycle, s, item.GetOp(),
                                  "foreign key script", false) < 0)
    fkEngine.reset();
  int32_t rc = SaveUpdates(data, owner ? SAVE_BEGIN_ONLY : 0);
  // Restoring the keys is not skipped by a stop; keys left dropped fail
  // the save, whatever became of its rows.
  if (fkEngine && RunEngineScript(*fkEngine, fk.GetScriptAsType(1), BREAKFKTYPE::Cycle, s, item.GetOp(),
                                  "foreign key script", true) < 0)
    rc = -1;
  if (post != -1) {
    if (SaveIsStopped(rc) && pre == -1 && rc != COstrelSyncExec::ErrorLimitExceeded)
      LogPostScriptCanceledNoPreScript(SyncItemName(s), item.GetOp(), false);
    else
      ExecuteScript(SYNCITEM_SCRIPTTYPE::Post, post, s, 0, item.GetOp(), -1);
  }
  if (rc == RETRIEVE::Stopped) CQVMsg::Get().Log(LOGTYPE::STATUS, "Synchronize task was canceled by user");
  if (owner) owner->OnSaveEnding(this, CQVThread::GetWorkerThread(), rc);
  return rc;
}

// ---- pending updates through the save-as writer ---------------------------------------------------

int32_t COstrelCmpDyn::SaveUpdatesAsPending(SAVEUPDATES_AS_RUN& options) {
  options.m_pType = &UPDATESTYPE::Pending;
  const int s = options.m_nSide & 1;
  CDOstrelCmpDyn* d = GetDoDyn(s);
  if (!d) return -1;
  const DOMASK mask(s == 0, s == 1);
  AcquireSuaReadLocks(mask);
  options.m_vWhereCols.clear();
  for (const tagColPair& p : GetComparisonKey()) options.m_vWhereCols.push_back(p.m_aCol[s]);
  GetInsertCols(options.m_vInsertCols, s ^ 1);
  GetUpdateListCols(s, options.m_vUpdateListCols);
  const size_t kind[3] = {CDOstrelCmpDyn::Del, CDOstrelCmpDyn::Ins, CDOstrelCmpDyn::Upd};
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd}) {
    const uint32_t id = t->GetID();
    options.m_vRows[id].clear();
    if (options.m_aUpd[id]) d->GetPendings(kind[id], options.m_vRows[id]);
  }
  CQVThread* self = CQVThread::GetWorkerThread();
  if (self) self->PushCaption("Generating updates script", options.m_bRunFlag ? 2 : 0);
  PushStatus(BASE_STATUS::SAVING_AS);
  NotifyParentWindowWait(RETRIEVE::WM_SAVEAS_BEGIN, 0);
  const int32_t rc = options.m_pWriter ? options.m_pWriter->SaveUpdatesAs(options) : -1;
  PopStatus(BASE_STATUS::SAVING_AS);
  if (self) self->PopCaption(rc);
  ReleaseSuaReadLocks(mask);
  NotifyAtThreadEnd(RETRIEVE::WM_SAVEAS_EXIT, static_cast<uintptr_t>(rc), 0);
  return rc;
}
