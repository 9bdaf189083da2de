// What a comparison tells its owner and its window around save, sync-script
// and script-as-XML runs, whether such a run can use the present results,
// the waits before the node is compared again, and the progress figures of
// the comparison's own background work.
#include <algorithm>

#include "tlymcmp/engine/cmpcountertip.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/iostrelsaveasrun.h"
#include "tlymcmp/engine/ostrelcmpbase.h"

namespace {

// A count that is not 0 (a count of -1, not counted, is not 0 either).
bool Some(int64_t n) { return n != 0; }

}  // namespace

// ---- the status line -----------------------------------------------------------------------------

const char* COstrelCmpBase::GetStatusCaption(std::string& out) const {
  out.clear();
  if (m_pSaveAs && m_pSaveAs->IsSaveAsRunning()) out = m_pSaveAs->GetSaveAsCaption();
  if (out.empty()) {
    // Only tried: the lock is held while the thread is being started.
    std::unique_lock g(m_lockMain, std::try_to_lock);
    if (g.owns_lock() && m_pThreadMain && m_pThreadMain->IsRunning()) m_pThreadMain->GetCaption(out);
  }
  if (out.empty())
    out = CmpStatusCaption(GetStatus(), HasPartialResults(), IsInline(), GetDoStatus(0), GetDoStatus(1));
  return out.c_str();
}

const char* COstrelCmpBase::GetDoStatusCaption(std::string& out) const {
  out = DoStatusCaption(GetDoStatus(0), GetDoStatus(1));
  return out.c_str();
}

// ---- owner events ------------------------------------------------------------------------------

void COstrelCmpBase::NotifyParentSaveNoGo(NODE* node, CQVThread* thread, int32_t rc, const SYNCITEM_DATA* data) {
  COstrel* owner = GetParent();
  if (!owner || !data) return;
  owner->OnSaveBegin(this, node, thread);
  owner->OnSaveEnding(this, thread, rc);
}

void COstrelCmpBase::NotifyParentSaveUpdatesAsNoGo(NODE* node, CQVThread* thread, int32_t rc,
                                                   const SAVEUPDATES_AS* options) {
  COstrel* owner = GetParent();
  if (!owner || !options) return;
  owner->OnGenerateSyncScriptBegin(this, node, thread, options);
  owner->OnGenerateSyncScriptEnding(this, thread, rc, options);
}

void COstrelCmpBase::NotifyParentSaveUpdatesAsBegin(CQVThread* thread, const SAVEUPDATES_AS* options) {
  if (COstrel* owner = GetParent(); owner && options) owner->OnGenerateSyncScriptBegin(this, GetNode(), thread, options);
}

void COstrelCmpBase::NotifyParentSaveUpdatesAsEnding(CQVThread* thread, int32_t rc, const SAVEUPDATES_AS* options) {
  if (COstrel* owner = GetParent(); owner && options) owner->OnGenerateSyncScriptEnding(this, thread, rc, options);
}

void COstrelCmpBase::OnScriptAsXMLThreadBegin(int side) {
  if (CQVThread* t = GetThreadScriptAsXML(side)) t->SetStartTick();
  CQVThread* self = CQVThread::GetWorkerThread();
  const uint64_t start = self ? self->GetStartTick() : IQVElapsedTime::Unset;
  SetStartTick(start == IQVElapsedTime::Unset ? plt::GetTickCount64() : start);
  PushStatus(BASE_STATUS::SCRIPT_AS_XML);
  NotifyParentWindow(WM_SCRIPTASXML_BEGIN, 0, 0, self != nullptr);
}

void COstrelCmpBase::OnScriptAsXMLThreadEnd(int32_t rc, intptr_t, COstrelScriptAs* scriptAs) {
  SetStopTick();
  PopStatus(BASE_STATUS::SCRIPT_AS_XML);
  const CScriptAsXMLEndMsg end{rc, scriptAs};
  if (CQVThread::GetWorkerThread())
    NotifyParentWindowOnThreadExit(end);
  else
    NotifyParentWindow(end, false);
}

void COstrelCmpBase::OnSetParentWindow() {
  if (GetNotifyWindow() && IsRetrieved() && IsCompared()) {
    if (plt::Window* w = GetNotifyWindow()) plt::PostMessage(w->GetSafeHwnd(), WM_PARENT_SET, 0, 0);
  }
}

bool COstrelCmpBase::IsSaveAsRunning() const { return m_pSaveAs && m_pSaveAs->IsSaveAsRunning(); }

void COstrelCmpBase::WaitThreadsForSynchronize() {
  WaitCountUniqueDifThreads(false);
  WaitRecompareThreads(false);
  CQVThread* self = CQVThread::GetWorkerThread();
  if (m_pThreadSaveUpdates && m_pThreadSaveUpdates != self && m_pThreadSaveUpdates->IsRunning())
    m_pThreadSaveUpdates->MsgWaitForSingleObject();
  if (m_pSaveAs && m_pSaveAs->IsSaveAsRunning()) m_pSaveAs->StopSaveAsWait(false);
  for (int side : {0, 1})
    if (CQVThread* t = GetThreadScriptAsXML(side); t && t != self && t->IsRunning()) t->MsgWaitForSingleObject();
  WaitFilterSortThreads();
}

bool COstrelCmpBase::IsSomeUpdated() const {
  std::lock_guard g(m_lockResults);
  for (uint64_t id = 0; id < GetItemCountBase(); ++id)
    if (const tagCmpResult* r = GetCmpResult(id))
      if (r->m_cSync[0] == tagCmpResult::SyncApplied || r->m_cSync[1] == tagCmpResult::SyncApplied) return true;
  return false;
}

// ---- whether the present results serve a run ------------------------------------------------------

bool COstrelCmpBase::IsRetrieveRequired(const SAVEUPDATES_AS_RUN& options) const {
  if (options.GetType().Is(UPDATESTYPE::Pending)) return false;
  if (!IsCompared()) return true;
  const int s = options.m_nSide & 1;
  return (options.m_aUpd[SYNCITEM_UPDTYPE::Del.GetID()] && Some(GetRowDiscardNewCount(s))) ||
         (options.m_aUpd[SYNCITEM_UPDTYPE::Ins.GetID()] && Some(GetRowDiscardNewCount(s ^ 1))) ||
         (options.m_aUpd[SYNCITEM_UPDTYPE::Upd.GetID()] && Some(GetRowDiscardSameDifCount(0)));
}

bool COstrelCmpBase::IsRetrieveRequired(const SYNCITEM_DATA& data) const {
  if (!data.HasUpdType()) return false;
  if (!IsCompared()) return true;
  const int s = data.GetTargetSide() & 1;
  const bool existing = data.m_pExistingRows && !data.m_pExistingRows->Is(EXISTING_ROWS::None);
  const bool del = data.IsUpdType(SYNCITEM_UPDTYPE::Del) && Some(GetRowDiscardNewCount(s));
  const SYNCDATAOP& op = data.GetOp();
  if (op.Is(SYNCDATAOP::None) || op.Is(SYNCDATAOP::All)) {
    if (existing || del) return true;
  } else if (op.Is(SYNCDATAOP::Del)) {
    return !existing && del;
  } else if (op.Is(SYNCDATAOP::InsUpd)) {
    if (existing) return true;
  } else {
    return false;
  }
  return (data.IsUpdType(SYNCITEM_UPDTYPE::Ins) && Some(GetRowDiscardNewCount(s ^ 1))) ||
         (data.IsUpdType(SYNCITEM_UPDTYPE::Upd) && Some(GetRowDiscardSameDifCount(0)));
}

bool COstrelCmpBase::IsForceMultipleFiles(const SAVEUPDATES_AS_RUN& options) const {
  return IsRetrieveRequired(options) && IsEffectivePropertyInline();
}

size_t COstrelCmpBase::GetSaveAsSQLWhereClauseCols(std::vector<uint32_t>& out, int side,
                                                   const UPD_WCL_KEY& key) const {
  out.clear();
  if (key.Is(UPD_WCL_KEY::PK) || key.Is(UPD_WCL_KEY::PKIFAVAIL)) {
    GetRsKeyCols(out, side);
    if (!out.empty() || key.Is(UPD_WCL_KEY::PK)) return out.size();
  }
  for (const tagColPair& p : m_vKey) out.push_back(p.m_aCol[side & 1]);
  return out.size();
}

bool COstrelCmpBase::IsUpdatesWclKeyAvailable(const UPD_WCL_KEY& key, int side, bool strict) const {
  if (key.Is(UPD_WCL_KEY::CMPKEY)) {
    if (strict) return IsCompared() ? HasComparisonKey() : HasEffectiveKey();
    return (IsCompared() && HasComparisonKey()) || HasEffectiveKey();
  }
  return IsPrimaryKeyAvailable(side) || HasRsKey(side);
}

void COstrelCmpBase::OnSyncItemsBegin() {
  if (plt::Window* w = GetNotifyWindow()) plt::PostMessage(w->GetSafeHwnd(), WM_SYNC_ITEMS_BEGIN, 0, 0);
}

void COstrelCmpBase::OnSyncItemsEnding() {
  if (plt::Window* w = GetNotifyWindow()) plt::PostMessage(w->GetSafeHwnd(), WM_SYNC_ITEMS_ENDING, 0, 0);
}

bool COstrelCmpBase::IsUpdatesWclKeyAvailable(int side, bool strict) const {
  return IsUpdatesWclKeyAvailable(UPD_WCL_KEY::CMPKEY, side, strict) ||
         IsUpdatesWclKeyAvailable(UPD_WCL_KEY::PK, side, strict);
}

// ---- progress ----------------------------------------------------------------------------------

int32_t COstrelCmpBase::GetPercentDoneRecompareCol() const {
  uint64_t done = 0, total = 0;
  bool any = false;
  {
    std::lock_guard g(m_lockRecompareMap);
    for (const auto& [key, t] : m_mapRecompare) {
      if (!t || !t->IsRunning()) continue;
      any = true;
      uint64_t d = 0, n = 0;
      t->GetProgressInfo(d, n);
      if (d == IQVProgress::Unset || n == IQVProgress::Unset) continue;
      done += d;
      total += n;
    }
  }
  if (!any || total == 0) return -2;
  return static_cast<int32_t>(std::min(done, total) * 100 / total);
}

int32_t COstrelCmpBase::GetPercentDoneFiltering() const { return GetFilterPercentDone(); }

int32_t COstrelCmpBase::GetPercentDoneSavingAs() const {
  return m_pSaveAs && m_pSaveAs->IsSaveAsRunning() ? m_pSaveAs->GetPercentDoneSaveAs() : -2;
}

// ---- results of items, queues and sorting -----------------------------------------------------------

size_t COstrelCmpBase::GetCmpResultNodesFromItems(std::vector<NODE*>& out, int which,
                                                  const std::vector<std::pair<int32_t, int32_t>>& items) const {
  out.clear();
  for (const auto& [left, right] : items) {
    const int32_t item = which ? right : left;
    out.push_back(item < 0 ? nullptr : GetCmpResultNodeFromItem(static_cast<uint64_t>(item)));
  }
  return out.size();
}

bool COstrelCmpBase::AllowUnsync(int side, uint64_t item) const {
  if (IsSetActive() || IsSaveUpdatesRunning()) return false;
  const tagCmpResult* r = GetCmpResult(GetItemID(item));
  return r && r->m_cSync[side & 1] == tagCmpResult::SyncQueued;
}

void COstrelCmpBase::AdjustUpdTypes(SYNCITEM_DATA& item, bool strict) const {
  const UPD_WCL_KEY& key = item.m_pWclKey ? *item.m_pWclKey : UPD_WCL_KEY::CMPKEY;
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    if (t->IsUpdWclKeyRequired() && !IsUpdatesWclKeyAvailable(key, item.GetTargetSide(), strict))
      item.SetUpdType(*t, false);
}
