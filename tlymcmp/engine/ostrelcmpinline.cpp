// The inline road of a data comparison: one producer thread per side fills
// batch stores in comparison-key order, the calling thread merges them pair
// by pair through COstrelCmpInline, folds each pair's counters into the
// comparison and keeps as many rows of each kind as the keep limits allow.
// Memory stays within the batch stores in flight plus the kept rows.
#include "tlymcmp/engine/ostrelcmpinline.h"

#include <algorithm>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpsidethread.h"
#include "tlymcmp/engine/dostrelcmpinline.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/workstatus.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

// ---- the queue ----------------------------------------------------------------------

void COstrelCmpDyn::tagInlineQueue::Add(CDOstrelCmpDyn* store) {
  std::lock_guard g(m_lock);
  m_entries.push_back(store);
  if (m_entries.size() == 1) m_event.Set();
}

CDOstrelCmpDyn* COstrelCmpDyn::tagInlineQueue::Acquire(bool& stopped) {
  stopped = false;
  std::unique_lock g(m_lock);
  while (m_entries.empty()) {
    std::vector<plt::Waitable*> wait{&m_event};
    if (CQVThread* self = CQVThread::GetWorkerThread()) self->AddSignalStopHandles(wait, 0);
    g.unlock();
    const uint32_t at = plt::WaitAny(wait);
    if (at != 0) {
      stopped = true;
      return nullptr;
    }
    g.lock();
  }
  CDOstrelCmpDyn* front = m_entries.front();
  m_entries.pop_front();
  if (m_entries.empty()) m_event.Reset();
  return front;
}

void COstrelCmpDyn::tagInlineQueue::Clear() {
  std::lock_guard g(m_lock);
  m_entries.clear();
  m_event.Reset();
}

size_t COstrelCmpDyn::tagInlineQueue::Size() const {
  std::lock_guard g(m_lock);
  return m_entries.size();
}

// ---- the controller of one pair of batches ---------------------------------------------------

COstrelCmpInline::COstrelCmpInline(COstrelCmpDyn* parent)
    : COstrelCmpDyn(nullptr, SYNCID::CMPTABLE_DATA), m_pParent(parent) {}

COstrelCmpInline::~COstrelCmpInline() {
  // The batch stores belong to the running comparison.
  m_pDo[0] = m_pDo[1] = nullptr;
}

void COstrelCmpInline::SetBatch(int side, CDOstrelCmpDyn* store) {
  // The batch's item IDs are this controller's: its queues and marks look
  // them up here, not in the running comparison's kept results.
  if (store) store->SetCmp(this);
  SetDo(side, store);
  m_nPos[side & 1] = 0;
}

bool COstrelCmpInline::IsDoneUsingDo(int side) const {
  const CDOstrelCmpDyn* d = GetBatch(side);
  return !d || !d->GetRows() || m_nPos[side & 1] >= d->GetBaseCount();
}

void COstrelCmpInline::InitObject() {
  for (int s : {0, 1}) {
    const CDOstrelCmpDyn* d = m_pParent->GetDoDyn(s);
    m_vXRef[s].assign(d ? d->GetDataObjectColCount() : 0, -1);
    for (size_t c = 0; c < m_vXRef[s].size(); ++c)
      m_vXRef[s][c] = static_cast<int32_t>(m_pParent->GetColX(s, static_cast<int64_t>(c)));
    m_nPos[s] = 0;
    m_bCarry[s] = false;
    if (d && !m_pCarry[s]) {
      m_pCarry[s] = std::make_unique<CDOstrelCmpDyn>(m_pParent, static_cast<uint32_t>(s));
      if (m_pCarry[s]->SetDataObject() != 0) m_pCarry[s].reset();
    }
  }
  m_vCmpPairs = m_pParent->GetCmpPairs();
  SetComparisonKey(m_pParent->GetComparisonKey());
  CopyCapturedSettings(*m_pParent);
}

void COstrelCmpInline::CarryLastRow(int side) {
  side &= 1;
  CDOstrelCmpDyn* d = GetBatch(side);
  CDOstrelCmpDyn* carry = m_pCarry[side].get();
  if (!d || !carry || d->GetBaseCount() == 0) return;
  carry->ResetRows(false);
  uint64_t id;
  m_bCarry[side] = carry->AddRow(id, d, d->GetRow(d->GetBaseCount() - 1), 0) != nullptr;
}

std::string COstrelCmpInline::KeyText(const CDOstrelCmpDyn& store, int64_t rowID) const {
  auto& d = const_cast<CDOstrelCmpDyn&>(store);
  std::string key;
  GETTEXT gt(255, GETTEXT::SHOW_NULL_FLAG);
  for (size_t i = 0; i < d.GetKey().size(); ++i) {
    if (i) key += "-";
    const char* t = d.GetItemTextFromRowID(rowID, d.GetKey()[i], gt, nullptr);
    key += t ? t : "";
  }
  return key;
}

bool COstrelCmpInline::CheckKeyOrder(int side, const RowT* prev, int64_t prevID, const CDOstrelCmpDyn& prevStore,
                                     const RowT* row, int64_t rowID) {
  const CDOstrelCmpDyn& d = *GetBatch(side);
  if (!prev || !row || !d.HasKey() || CompareForSort(d, prev, row, d.GetKey()) <= 0) return true;
  const std::string text =
      std::string(side ? "Right" : "Left") + " side rows are not in comparison key order: key '" + KeyText(d, rowID) +
      "' came after key '" + KeyText(prevStore, prevID) +
      "'. Please check the collation, case and NULL ordering of the comparison key columns or use a custom order by "
      "clause";
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Inline Comparison", 0, "CompareInline", -1);
  return false;
}

int32_t COstrelCmpInline::CompareInline() {
  ResetResults(false);
  {
    std::lock_guard g(m_lockDifCols);
    m_vDifPairs.clear();
  }
  ClearSelectTextCount();
  StartCounters(false, static_cast<int16_t>(m_vCmpPairs.size() + GetComparisonKey().size()));
  ClearCompareErrors();  // the parent folds each batch's in
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetBatch(s)) d->ResetData(0x4);  // the batch's counters and maps, not its rows
  const uint64_t count[2] = {GetRowCount(0), GetRowCount(1)};
  RowT* rows[2];
  int64_t ids[2];
  for (int s : {0, 1}) {
    LoadRow(s, count[s], rows[s], ids[s]);
    // The first row of a fresh batch against the last row of the side's previous one.
    if (m_nPos[s] == 0 && rows[s] && m_bCarry[s]) {
      CDOstrelCmpDyn& carry = *m_pCarry[s];
      if (!CheckKeyOrder(s, carry.GetRow(0), static_cast<int64_t>(carry.GetRowID(0)), carry, rows[s], ids[s]))
        return -1;
    }
  }
  const std::vector<tagColPair>& key = GetComparisonKey();
  // Every row of the batches compares the same pairs: looked up once.
  const bool both = GetDo(0) && GetDo(1);
  const bool pairedKey = both && IsKeyOrderOfPairs();
  const std::vector<tagColCmp> keyCmp = pairedKey ? MakePairCmp(key) : std::vector<tagColCmp>();
  const std::vector<tagColCmp> pairCmp = both ? MakePairCmp(m_vCmpPairs) : std::vector<tagColCmp>();
  for (;;) {
    const bool done0 = m_nPos[0] >= count[0], done1 = m_nPos[1] >= count[1];
    // A side whose batch holds rows ends the pair once they are used up.
    if ((done0 && done1) || (count[0] && done0) || (count[1] && done1)) break;
    bool has[2] = {!done0, !done1};
    if (!done0 && !done1) {
      const RowT* const* crows = rows;
      const int32_t k = pairedKey ? CompareCols(crows, keyCmp) : CompareKey(crows, key);
      if (k < 0) has[1] = false;
      if (k > 0) has[0] = false;
    }
    tagCmpResult rec(has[0] ? ids[0] : -1, has[1] ? ids[1] : -1);
    if (has[0] && has[1]) {
      rec.m_nDifCount = static_cast<int16_t>(CompareRow(rows, pairCmp));
      if (rec.m_nDifCount)
        IncrementRowDifCount();
      else
        IncrementRowSameCount();
    }
    AppendResult(rec, true);
    for (int s : {0, 1}) {
      if (!has[s]) {
        IncrementRowNewCount(s ^ 1);
        continue;
      }
      RowT* prev = rows[s];
      const int64_t prevID = ids[s];
      ++m_nPos[s];
      LoadRow(s, count[s], rows[s], ids[s]);
      if (!CheckKeyOrder(s, prev, prevID, *GetBatch(s), rows[s], ids[s])) return -1;
    }
  }
  return 0;
}

// ---- the data comparison's inline run ---------------------------------------------------------

struct COstrelCmpDyn::tagInlineProducer {
  COstrelCmpDyn* m_pCmp;
  int m_nSide;
  const SYNCITEM_DATA* m_pSyncItem;
};

struct COstrelCmpDyn::tagInlineRun {
  tagInlineQueue m_free[2];
  tagInlineQueue m_compare[2];
  std::vector<std::unique_ptr<CDOstrelCmpDyn>> m_stores;
  CCmpSideThread* m_pThread[2] = {nullptr, nullptr};
  bool m_bJoined[2] = {false, false};
  uint32_t m_nExit[2] = {0, 0};
  uint64_t m_nLimit[4] = {0, 0, 0, 0};
  uint64_t m_nKept[4] = {0, 0, 0, 0};
  uint64_t m_nReserved[2] = {0, 0};
  bool m_bDifWarningDue = true;
  const tagRetParam* m_pParam = nullptr;
  // The synchronise: the target side's connection (taken at the first batch
  // with rows for it), the update types its inline mask allows, and what
  // took place.
  CQVTr* m_pSyncTr = nullptr;
  SYNCITEM_DATA m_mask;
  bool m_bSyncTold = false, m_bSynced = false, m_bComplement = false;
  // The sync script: begun, items written per kind, a preview's limit reached.
  bool m_bScriptBegun = false, m_bPreviewDone = false;
  bool m_aScriptUpd[3] = {false, false, false};
  uint64_t m_nScripted[3] = {0, 0, 0};

  void Join(int side) {
    CCmpSideThread* t = m_pThread[side];
    if (!t || m_bJoined[side]) return;
    t->WaitEnd();
    m_bJoined[side] = true;
    m_nExit[side] = t->GetExitCode() & 0xFFFF;
  }
  void Stop() {
    for (CCmpSideThread* t : m_pThread)
      if (t) t->SignalStop();
  }
};

namespace {
constexpr int32_t kPreviewLimitReached = 0x1200;
// How often one batch's synchronise replaces a lost connection.
constexpr int kInlineReconnects = 8;
enum { KeptNew0 = 0, KeptNew1 = 1, KeptDif = 2, KeptSame = 3 };
bool IsInlineError(int32_t rc) { return rc < 0 && rc != static_cast<int32_t>(0x80000000u); }
bool IsInlineStop(int32_t rc) { return rc > 0 && (rc & 0x1000); }

// Lets a parked window go on, at the latest when it leaves scope.
struct InlineWindowGuard {
  IQVNotifyHolder& m_holder;
  plt::EventPtr m_go;
  void Release() {
    if (!m_go) return;
    m_go->Set();
    plt::EventPtr none;
    m_holder.ReleaseEventWait2(none, m_go);
    m_go.reset();
  }
  ~InlineWindowGuard() { Release(); }
};
}  // namespace

void COstrelCmpBase::AddInlineRowCounts(const int64_t news[2], int64_t dif, int64_t same) {
  CQVThread* self = CQVThread::GetWorkerThread();
  for (int s : {0, 1})
    if (news[s] && m_nRowNew[s].fetch_add(news[s]) == 0) OnFirstNew(this, self, s);
  if (dif && m_nRowSameDif[0].fetch_add(dif) == 0) OnFirstDifference(this, self);
  m_nRowSameDif[1] += same;
}

void COstrelCmpBase::AddInlineKeptCount(int kind, int64_t n) {
  if (kind < 2)
    m_nRowCopyNew[kind] += n;
  else
    m_nRowCopySameDif[kind - 2] += n;
}

CDOstrelCmpDyn* COstrelCmpDyn::AcquireDo(int, bool& stopped, tagInlineQueue& queue) { return queue.Acquire(stopped); }

void COstrelCmpDyn::AddToQueue(int, CDOstrelCmpDyn* store, tagInlineQueue& queue) { queue.Add(store); }

CDOstrelCmpDyn* COstrelCmpDyn::AcquireDoForRetrieve(int side, bool& stopped) {
  if (!m_pInlineRun) {
    stopped = true;
    return nullptr;
  }
  return AcquireDo(side, stopped, m_pInlineRun->m_free[side & 1]);
}

CDOstrelCmpDyn* COstrelCmpDyn::AcquireDoForCompare(int side, bool& stopped) {
  if (!m_pInlineRun) {
    stopped = true;
    return nullptr;
  }
  return AcquireDo(side, stopped, m_pInlineRun->m_compare[side & 1]);
}

void COstrelCmpDyn::AddToCompareQueue(int side, CDOstrelCmpDyn* batch) {
  if (m_pInlineRun) AddToQueue(side, batch, m_pInlineRun->m_compare[side & 1]);
}

void COstrelCmpDyn::ReleaseDo(int side, CDOstrelCmpDyn* store) {
  if (!store) return;
  store->ResetData(0);
  if (m_pInlineRun) AddToQueue(side, store, m_pInlineRun->m_free[side & 1]);
}

int16_t COstrelCmpDyn::GetInlineBuffers() const { return GetEffectivePropertyBuffers(); }

uint64_t COstrelCmpDyn::GetInlineKeepLimit(int kind) const {
  const int64_t n = kind < 2 ? GetEffectivePropertyKeepRowLimitNew(kind) : GetEffectivePropertyKeepRowLimitSameDif(kind - 2);
  return static_cast<uint64_t>(n);
}

uint32_t COstrelCmpDyn::RetrieveDoInlineProc(void* param) {
  auto* p = static_cast<tagInlineProducer*>(param);
  CDOstrelCmpDyn* d = p->m_pCmp->GetDoDyn(p->m_nSide);
  if (!d) {
    p->m_pCmp->AddToCompareQueue(p->m_nSide, nullptr);
    return static_cast<uint32_t>(-1);
  }
  uint64_t count = 0;
  const int32_t rc = d->RetrieveInline(count, p->m_pSyncItem);
  // A stop is the comparison's to report; only a failed fetch fails the run.
  if (rc == 0 || rc == 100 || rc == CDOstrelCmpDyn::RETRIEVE_STOPPED) return 0;
  return static_cast<uint32_t>(-1);
}

int32_t COstrelCmpDyn::RetrieveInline(uint64_t counts[2], const tagRetParam& param) {
  counts[0] = counts[1] = 0;
  CQVThread* worker = CQVThread::GetWorkerThread();
  ClearStatus();
  PushStatus(BASE_STATUS::BUSY);
  SetInline(true);
  SetPartialResults(false);
  // Nothing of an earlier run stays: results, kept rows and their counters.
  ResetResults(true);
  ClearSelectTextCount();
  StartCounters(true, 0);
  {
    std::lock_guard g(m_lockSyncErrors);
    for (auto& side : m_vSyncErrors)
      for (auto& q : side) q.clear();
  }
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetDoDyn(s)) d->ResetData(0);
  int16_t buffers = GetInlineBuffers();
  if (buffers <= 0) buffers = 4;
  tagInlineRun run;
  for (int k = 0; k < 4; ++k) run.m_nLimit[k] = GetInlineKeepLimit(k);
  SetKeepRowLimits(run.m_nLimit[0], run.m_nLimit[1], run.m_nLimit[2], run.m_nLimit[3]);
  bool applied = false;
  for (int s : {0, 1})
    if (CDOstrelCmpDyn* d = GetDoDyn(s); d && d->IsPendingRsChange()) applied |= d->ApplyRsChange() == 0;
  if (applied) {
    SetColumnsXRef();
    NotifyParentWindow(RETRIEVE::WM_RS_APPLIED, 0, 0, worker != nullptr);
  }
  if (!GetDoDyn(0) || !GetDoDyn(1)) {
    PopStatus(BASE_STATUS::BUSY);
    return -1;
  }
  // Both producers are made before either runs; a failure leaves none unstarted.
  tagInlineProducer producer[2] = {{this, 0, param.m_pSyncItem}, {this, 1, param.m_pSyncItem}};
  // A producer's stop cancels the statement its side's store runs.
  std::unique_ptr<CCmpSideThread> threads[2];
  for (int s : {0, 1}) {
    threads[s] = std::make_unique<CCmpSideThread>(RetrieveDoInlineProc, &producer[s], worker, GetDoDyn(s));
    if (CreateWorkerThread(threads[s].get())) continue;
    threads[s].reset();
    if (threads[0]) {
      threads[0]->SignalStop();
      threads[0]->Resume();
      threads[0]->Join();
    }
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create retrieve thread", "Create Thread", 0, "RetrieveInline",
                                 -1);
    PopStatus(BASE_STATUS::BUSY);
    NotifyParentNothingSaved(param, -1);
    return -1;
  }
  m_pInlineRun = &run;
  run.m_pParam = &param;
  if (param.m_pSaveAs)
    std::copy(std::begin(param.m_pSaveAs->m_aUpd), std::end(param.m_pSaveAs->m_aUpd), run.m_aScriptUpd);
  COstrelCmpInline batch(this);
  m_lockCp.AcquireReadLock();
  for (int i = 0; i < buffers; ++i)
    for (int s : {0, 1}) {
      run.m_stores.push_back(std::make_unique<CDOstrelCmpInline>(&batch, static_cast<uint32_t>(s)));
      run.m_free[s].Add(run.m_stores.back().get());
    }
  for (int s : {0, 1}) {
    run.m_pThread[s] = threads[s].get();
    threads[s]->Resume();
    if (worker && worker->IsStopSignaled()) threads[s]->SignalStop();
  }
  int32_t rc = CompareInline(batch, run, worker);
  m_lockCp.ReleaseReadLock();
  m_pInlineRun = nullptr;
  batch.SetBatch(0, nullptr);
  batch.SetBatch(1, nullptr);
  // The batch stores live in the side stores' heaps: they go before a trim
  // may throw a heap away.
  for (int s : {0, 1}) {
    run.m_free[s].Clear();
    run.m_compare[s].Clear();
  }
  run.m_stores.clear();
  for (int s : {0, 1}) {
    counts[s] = GetRowCount(s);
    GetDoDyn(s)->TrimBuf();
  }
  return EndInlineRequest(run, rc, worker);
}

int32_t COstrelCmpDyn::CompareInline(COstrelCmpInline& batch, tagInlineRun& run, CQVThread* worker) {
  int32_t rc = 0;
  bool ended[2] = {false, false}, stopped[2] = {false, false}, failed[2] = {false, false};
  uint64_t batches = 0;
  std::unique_ptr<CDOstrelCmpDyn> spare[2];
  // The batch store a side at its end compares as: empty, never ending a pair.
  auto emptyStore = [&](int s, CDOstrelCmpDyn* old) -> CDOstrelCmpDyn* {
    if (old) return old;
    if (!spare[s]) {
      spare[s] = std::make_unique<CDOstrelCmpDyn>(this, static_cast<uint32_t>(s));
      spare[s]->SetDataObject();
    }
    return spare[s].get();
  };
  while (!IsInlineError(rc) && !IsInlineStop(rc)) {
    if (IsCompareStopSignaled()) {
      rc = CMP_STOPPED;
      break;
    }
    bool halt = false;
    for (int s : {0, 1}) {
      if (ended[s] || !batch.IsDoneUsingDo(s)) continue;
      CDOstrelCmpDyn* old = batch.GetBatch(s);
      if (old) {
        batch.CarryLastRow(s);
        ReleaseDo(s, old);
      }
      CDOstrelCmpDyn* d = AcquireDoForCompare(s, stopped[s]);
      if (stopped[s]) {
        halt = true;
        break;
      }
      if (!d) {
        // The producer is done with the side: its exit tells whether it failed.
        ended[s] = true;
        run.Join(s);
        failed[s] = run.m_nExit[s] != 0 || GetDoDyn(s)->HasStatus(DO_STATUS::ERR);
        if (failed[s]) {
          halt = true;
          break;
        }
        d = emptyStore(s, old);
      }
      batch.SetBatch(s, d);
    }
    if (!halt && ended[0] && ended[1]) break;
    if (stopped[0] || stopped[1]) {
      rc = CMP_STOPPED;
      break;
    }
    if (failed[0] || failed[1]) {
      rc = -1;
      break;
    }
    if (batches == 0) {
      InitComparison();
      WarnNoComparisonKey();
      batch.InitObject();
      PopStatus();
      PushStatus(BASE_STATUS::COMPARING_INLINE);
      NotifyCompare(WM_COMPARE_BEGIN);
    }
    rc = batch.CompareInline();
    ++batches;
    if (rc < 0) break;
    if (run.m_pParam->m_pSaveAs) rc = ScriptInlineBatch(batch, run);
    if (rc != 0) break;
    const int32_t synced = run.m_pParam->m_pSyncItem ? SyncInlineBatch(batch, run, worker) : 0;
    // A batch whose synchronise failed part way was compared all the same,
    // and some of its rows may be written: its counters and kept rows show
    // that before the run ends.
    FoldInlineBatch(batch);
    rc = KeepInlineBatch(batch, run);
    if (synced != 0) {
      rc = synced;
      break;
    }
    // The preview's round is finished before it ends the run.
    if (rc == 0 && run.m_bPreviewDone) rc = kPreviewLimitReached;
  }
  if (rc != 0) run.Stop();
  for (int s : {0, 1}) run.Join(s);
  if (batches) PopStatus();
  if (run.m_nExit[0] != 0 || run.m_nExit[1] != 0)
    rc = -1;
  else if (worker && worker->IsStopSignaled() && !IsInlineStop(rc))
    rc = CMP_STOPPED;
  else if (rc == 0) {
    SetRetrieved(true);
    SetCompared(true);
  }
  if (IsInlineStop(rc) && !IsInlineError(rc)) PushStatus(BASE_STATUS::Canceled);
  for (int s : {0, 1}) {
    run.m_pThread[s] = nullptr;
    run.m_bJoined[s] = false;
  }
  if (batches) {
    SetPartialResults((IsInlineStop(rc) || IsInlineError(rc)) && GetItemCountBase() != 0);
    NotifyCompare(WM_COMPARE_END);
  }
  return rc;
}

void COstrelCmpDyn::FoldInlineBatch(COstrelCmpInline& batch) {
  AddCompareErrors(batch.GetCompareErrorCount(), batch.GetFirstCompareErrorPair());
  const int64_t news[2] = {batch.GetRowNewCount(0), batch.GetRowNewCount(1)};
  AddInlineRowCounts(news, batch.GetRowSameDifCount(0), batch.GetRowSameDifCount(1));
  for (const tagColPair& p : batch.GetDifPairs()) {
    if (GetColDifCount(0, p.m_aCol[0]) == 0) {
      IncrementColSameDifCount(0);
      DecrementColSameDifCount(1);
      AddToDifList(p);
    }
    for (int s : {0, 1}) GetDo(s)->AddColDifCount(p.m_aCol[s], batch.GetColDifCount(s, p.m_aCol[s]));
  }
}

COstrelCmpDyn::RowT* COstrelCmpDyn::AddKeptRow(int side, CDOstrelCmpDyn* from, const RowT* row, uint64_t& id) {
  // The batch store shares the side store's heap: the copy takes the row's
  // out-of-row values over.
  return GetDoDyn(side)->AddRow(id, from, row, qvdo::AddShareBufs);
}

void COstrelCmpDyn::UndoKeptRow(int side, int64_t keptID, COstrelCmpInline& batch, const tagCmpResult& result) {
  CDOstrelCmpDyn* d = GetDoDyn(side);
  // The values go back to the batch row they were taken from.
  if (RowT* kept = d->GetRowFromID(static_cast<uint64_t>(keptID))) d->GetRowCtrl(kept)->m_bBorrowedBufs = true;
  d->DiscardLastRow();
  if (RowT* row = batch.GetRow(side, result)) batch.GetBatch(side)->GetRowCtrl(row)->m_bBorrowedBufs = false;
}

bool COstrelCmpDyn::CopyResultRow(int side, tagCmpResult& result, COstrelCmpInline& batch, int64_t& keptID) {
  side &= 1;
  keptID = -1;
  CDOstrelCmpDyn* from = batch.GetBatch(side);
  const RowT* row = batch.GetRow(side, result);
  uint64_t id;
  RowT* kept = row ? AddKeptRow(side, from, row, id) : nullptr;
  if (!kept) return false;
  GetDoDyn(side)->GetRowCtrl(kept)->m_nStatus = ROW_STATUS::NotModified.Val();
  GetDoDyn(side)->GetRowCtrl(kept)->m_bBorrowedBufs = false;
  // Recycling the batch store leaves the values to the kept copy.
  from->GetRowCtrl(const_cast<RowT*>(row))->m_bBorrowedBufs = true;
  keptID = static_cast<int64_t>(id);
  result.m_nRowID[side] = keptID;
  return true;
}

int32_t COstrelCmpDyn::KeepInlineBatch(COstrelCmpInline& batch, tagInlineRun& run) {
  auto below = [&](int kind) { return run.m_nKept[kind] < run.m_nLimit[kind]; };
  const uint64_t news[2] = {static_cast<uint64_t>(batch.GetRowNewCount(0)),
                            static_cast<uint64_t>(batch.GetRowNewCount(1))};
  const uint64_t dif = static_cast<uint64_t>(batch.GetRowSameDifCount(0)),
                 same = static_cast<uint64_t>(batch.GetRowSameDifCount(1));
  const bool counted = GetDoDyn(0)->HasCountUniqueDifCol();
  const bool keepNew[2] = {below(KeptNew0) && news[0], below(KeptNew1) && news[1]};
  const bool keepDif = (below(KeptDif) || counted) && dif;
  const bool keepSame = below(KeptSame) && same;
  const uint64_t both = (keepDif ? dif : 0) + (keepSame ? same : 0);
  const uint64_t toKeep[2] = {(keepNew[0] ? news[0] : 0) + both, (keepNew[1] ? news[1] : 0) + both};
  if (!toKeep[0] && !toKeep[1]) return 0;
  const uint64_t total = (keepNew[0] ? news[0] : 0) + (keepNew[1] ? news[1] : 0) + both;
  // The window keeps off the stores and the result list while they grow.
  bool stopped = false;
  plt::EventPtr park = NotifyParentWindowWait2(WM_INLINE_KEEP_GROW, stopped, CQVThread::GetWorkerThread());
  if (stopped) return CMP_STOPPED;
  InlineWindowGuard parked{*this, park};
  for (int s : {0, 1}) {
    if (!toKeep[s]) continue;
    uint64_t need = GetRowCount(s) + toKeep[s];
    if (need <= run.m_nReserved[s]) continue;
    need += std::max<uint64_t>(need / 100, 1000);
    if (GetDoDyn(s)->ReserveRows(need) < 0) {
      GetDoDyn(s)->PushStatus(DO_STATUS::ERR);
      const std::string text = "Failed to reserve " + QVFormatCounterText(static_cast<int64_t>(need)) +
                               " rows for keep rows. Please reduce keep row limits. Inline comparison is incomplete";
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Reserve Rows", 0, "CompareInline", -1);
      return -1;
    }
    run.m_nReserved[s] = need;
  }
  if (!GrowResults(GetItemCountBase() + total)) {
    std::string name;
    if (const NODE* node = GetNode()) node->GetNameAsLink(name, nullptr);
    const std::string text = "Failed to reserve keep row entries for " + name +
                             " comparison. Please reduce keep row limits to reduce memory requirement";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Memory Allocation", 0, "CompareInline", -1);
    return -1;
  }
  parked.Release();
  const std::vector<tagColPair>& pairs = batch.GetCmpPairs();
  // The row filter in force decides which kept results show.
  tagCmpRowFilterOption opt;
  SetRowFilterOption(opt);
  std::vector<uint64_t> shown;
  for (uint64_t id = 0; id < batch.GetItemCountBase(); ++id) {
    tagCmpResult r = *batch.GetCmpResult(id);
    int kind;
    bool keep = false, copied = false, copyFailed = false;
    if (r.IsMissing(0) || r.IsMissing(1)) {
      const int s = r.IsMissing(0) ? 1 : 0;
      // A row written to the other side meanwhile is there now: the same.
      kind = r.m_cSync[s ^ 1] == tagCmpResult::SyncApplied ? KeptSame : s;
      keep = (kind == KeptSame ? keepSame : keepNew[s]) && below(kind);
      if (keep) {
        int64_t keptID;
        keep = CopyResultRow(s, r, batch, keptID);
      }
    } else {
      kind = r.m_nDifCount ? KeptDif : KeptSame;
      if (kind == KeptDif && counted) {
        // A value pair not yet counted is kept whatever the limit: the
        // unique-difference maps point into kept rows.
        RowT* batchRows[2] = {batch.GetRow(0, r), batch.GetRow(1, r)};
        tagCmpResult kept = r;
        for (const tagColPair& p : pairs) {
          if (!GetDoDyn(0)->IsCountUniqueDif(p.m_aCol[0]) || !GetDoDyn(0)->IsColDif(batchRows[0], p.m_aCol[0]))
            continue;
          const RowT* rows[2] = {batchRows[0], batchRows[1]};
          if (copied) rows[0] = GetRow(0, kept), rows[1] = GetRow(1, kept);
          const int32_t a0 = GetDoDyn(0)->AddDifVal(rows, p.m_aCol), a1 = GetDoDyn(1)->AddDifVal(rows, p.m_aCol);
          if ((a0 != 0 && a1 != 0) || copied) continue;
          GetDoDyn(0)->RemoveDifVal(rows, p.m_aCol);
          GetDoDyn(1)->RemoveDifVal(rows, p.m_aCol);
          int64_t id0 = -1, id1 = -1;
          if (!CopyResultRow(0, kept, batch, id0) || !CopyResultRow(1, kept, batch, id1)) {
            // Half a pair is no kept row: the copy made is given back, and
            // the pair, counted all the same, goes back into the maps.
            if (id0 >= 0) UndoKeptRow(0, id0, batch, r);
            GetDoDyn(0)->AddDifVal(rows, p.m_aCol);
            GetDoDyn(1)->AddDifVal(rows, p.m_aCol);
            copyFailed = true;
            break;
          }
          copied = true;
          const RowT* keptRows[2] = {GetRow(0, kept), GetRow(1, kept)};
          GetDoDyn(0)->AddDifVal(keptRows, p.m_aCol);
          GetDoDyn(1)->AddDifVal(keptRows, p.m_aCol);
        }
        if (copied) {
          r = kept;
          keep = true;
          if (run.m_bDifWarningDue && run.m_nKept[KeptDif] + 1 > run.m_nLimit[KeptDif]) {
            run.m_bDifWarningDue = false;
            CQVMsg::Get().Log(LOGTYPE::WARNING, "Keep different rows limit overridden due to count unique differences "
                                                "setting for one or more difference columns");
          }
        }
      }
      if (!copied && !copyFailed) {
        keep = (kind == KeptDif ? keepDif && below(KeptDif) : keepSame && below(KeptSame));
        if (keep) {
          tagCmpResult kept = r;
          int64_t id0 = -1, id1 = -1;
          keep = CopyResultRow(0, kept, batch, id0) && CopyResultRow(1, kept, batch, id1);
          if (!keep && id0 >= 0) UndoKeptRow(0, id0, batch, r);
          if (keep) r = kept;
        }
      }
    }
    if (!keep) continue;
    ++run.m_nKept[kind];
    AddInlineKeptCount(kind, 1);
    // Held back until the window is parked again to show it.
    const uint64_t at = AppendResult(r, false);
    if (IsPassBaseRowFilter(r, opt)) shown.push_back(at);
    // A failed inline write is queued whether or not the filter shows it.
    for (int d : {0, 1})
      if (r.m_cSync[d] == tagCmpResult::SyncFailed) {
        std::lock_guard g(m_lockSyncErrors);
        m_vSyncErrors[d][r.GetUpdType(d).GetID()].push_back(at);
      }
  }
  if (!shown.empty()) {
    InlineWindowGuard showing{*this, NotifyParentWindowWait2(WM_INLINE_KEEP_SHOW, stopped, nullptr)};
    ShowResults(shown);
    for (uint64_t at : shown) UpdateSelectTextCount(at);
  }
  return 0;
}

// ---- the request's sync script and synchronise, batch by batch ----------------------------------------

int32_t COstrelCmpDyn::ScriptInlineBatch(COstrelCmpInline& batch, tagInlineRun& run) {
  SAVEUPDATES_AS_RUN& o = *run.m_pParam->m_pSaveAs;
  if (!batch.HasRowForSyncScript(o)) return 0;
  const int s = o.m_nSide & 1;
  if (!run.m_bScriptBegun) {
    run.m_bScriptBegun = true;
    o.m_vWhereCols.clear();
    for (const tagColPair& p : GetComparisonKey()) o.m_vWhereCols.push_back(p.m_aCol[s]);
    GetInsertCols(o.m_vInsertCols, s ^ 1);
    if (COstrel* owner = GetParent()) owner->OnGenerateSyncScriptBegin(this, GetNode(), CQVThread::GetWorkerThread(), &o);
  }
  GetUpdateListCols(s, o.m_vUpdateListCols);
  batch.CollectSaveUpdatesItems(o.m_vRows, o.m_aUpd, s, true);
  PushStatus(CMP_STATUS::GeneratingSyncScriptInline);
  const int32_t rc = o.m_pWriter ? o.m_pWriter->SaveUpdatesAs(o) : -1;
  PopStatus(CMP_STATUS::GeneratingSyncScriptInline);
  // The collection switched off the kinds this batch had none of: the next
  // batch asks for every kind again.
  std::copy(std::begin(run.m_aScriptUpd), std::end(run.m_aScriptUpd), o.m_aUpd);
  if (rc != 0) return rc;
  for (size_t t = 0; t < 3; ++t) {
    run.m_nScripted[t] += o.m_vRows[t].size();
    if (o.m_bPreview && o.m_nItemLimit > 0 && run.m_nScripted[t] >= static_cast<uint64_t>(o.m_nItemLimit))
      run.m_bPreviewDone = true;
  }
  return 0;
}

int32_t COstrelCmpDyn::SyncInlineBatch(COstrelCmpInline& batch, tagInlineRun& run, CQVThread* worker) {
  const SYNCITEM_DATA& request = *run.m_pParam->m_pSyncItem;
  const int t = request.GetTargetSide() & 1;
  if (!batch.HasRowForSyncItem(request)) return 0;
  if (!run.m_pSyncTr) {
    COstrelFcd* fcd = GetFcd();
    run.m_pSyncTr = fcd ? fcd->AcquireConnection(t, DSPOOL::Whole) : nullptr;
    if (!run.m_pSyncTr) return worker && worker->IsStopSignaled() ? CMP_STOPPED : -1;
    const UPDATES_MASK* mask = &GetInlineUpdatesMask(t);
    if (mask->Is(UPDATES_MASK::Default)) {
      auto* ds = dynamic_cast<COstrelDs*>(run.m_pSyncTr);
      mask = ds ? &ds->GetDefaultInlineUpdatesMask() : &UPDATES_MASK::None;
    }
    run.m_mask.SetUpdType(*mask);
  }
  SYNCITEM_DATA data(request, true);
  data.ApplyUpdTypeMask(run.m_mask);
  if (!batch.HasRowForSyncItem(data)) return 0;
  if (!run.m_bSyncTold) {
    run.m_bSyncTold = true;
    if (COstrel* owner = GetParent()) owner->OnSaveBegin(this, GetNode(), worker);
  }
  data.m_pTr = run.m_pSyncTr;
  run.m_bSynced = true;
  PushStatus(BASE_STATUS::SYNCHRONIZING_INLINE);
  int32_t rc = batch.SynchronizeItemEx(data);
  // The batch writes over the run's connection, which its executor cannot
  // replace: when the session is lost the executor goes back to its last
  // commit point and stops, and the run replaces the connection as a save
  // replaces its own, then writes what is left of the batch.
  for (int tries = 0; rc < 0 && run.m_pSyncTr->IsConnectionDead() && tries < kInlineReconnects; ++tries) {
    COstrelFcd* fcd = GetFcd();
    if (fcd) fcd->ReleaseConnection(t, run.m_pSyncTr, DSPOOL::Whole | DSPOOL::CloseNow);
    run.m_pSyncTr = fcd ? fcd->AcquireConnection(t, DSPOOL::Whole) : nullptr;
    if (!run.m_pSyncTr) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                   "The connection was lost and no new one could be made; the rows not committed "
                                   "were not written",
                                   "Save Updates", 0, "SyncInlineBatch", -1);
      break;
    }
    SYNCITEM_DATA rest(request, true);
    rest.ApplyUpdTypeMask(run.m_mask);
    rest.m_pTr = run.m_pSyncTr;
    rc = batch.SynchronizeItemEx(rest);
  }
  PopStatus(BASE_STATUS::SYNCHRONIZING_INLINE);
  return rc == 1 ? 0 : rc;
}

int32_t COstrelCmpDyn::EndInlineRequest(tagInlineRun& run, int32_t rc, CQVThread* worker) {
  const tagRetParam& param = *run.m_pParam;
  SYNCITEM_DATA* request = param.m_pSyncItem;
  COstrel* owner = GetParent();
  const int t = request ? request->GetTargetSide() & 1 : 1;
  // What the mask kept from the batches is written now, over the kept results.
  if (rc == 0 && request && run.m_pSyncTr && run.m_mask.HasUpdTypeMask()) {
    SYNCITEM_DATA data(*request, true);
    data.ApplyUpdTypeMaskComplement(run.m_mask);
    if (HasRowForSyncItem(data)) {
      run.m_bComplement = true;
      ClearPendingUpdates(t);
      GetEligibleUpdates(data);
      if (data.HasPendingUpdates()) {
        QueueSyncItem(data);
        SYNCITEM_DATA other(SYNCITEM_DATA::SIDF_DO[t ^ 1]);
        SYNCITEM_DATA* pair[2];
        pair[t] = &data;
        pair[t ^ 1] = &other;
        data.m_pTr = run.m_pSyncTr;
        if (!run.m_bSyncTold && owner) owner->OnSaveBegin(this, GetNode(), worker);
        run.m_bSyncTold = true;
        rc = SaveUpdates(pair, SAVE_NO_LISTENER);
        if (rc == 1) rc = 0;
        // The save kept only its own failures: the inline ones are on the marks.
        std::lock_guard g(m_lockSyncErrors);
        for (auto& side : m_vSyncErrors)
          for (auto& q : side) q.clear();
        for (uint64_t id = 0; id < GetItemCountBase(); ++id)
          for (int d : {0, 1})
            if (const tagCmpResult* r = GetCmpResult(id); r->m_cSync[d] == tagCmpResult::SyncFailed)
              m_vSyncErrors[d][r->GetUpdType(d).GetID()].push_back(id);
      }
    }
  }
  if (run.m_pSyncTr) {
    if (COstrelFcd* fcd = GetFcd()) fcd->ReleaseConnection(t, run.m_pSyncTr, DSPOOL::Whole);
    run.m_pSyncTr = nullptr;
  }
  if (request && rc >= 0 && !(rc & CMP_STOPPED) && !run.m_bSynced && !run.m_bComplement) request->ClearUpdTypes();
  if (owner) {
    if (param.m_pSaveAs) {
      if (!run.m_bScriptBegun) owner->OnGenerateSyncScriptBegin(this, GetNode(), worker, param.m_pSaveAs);
      owner->OnGenerateSyncScriptEnding(this, worker, rc, param.m_pSaveAs);
    }
    if (request) {
      if (!run.m_bSyncTold) owner->OnSaveBegin(this, GetNode(), worker);
      owner->OnSaveEnding(this, worker, rc);
    }
  }
  return rc;
}
