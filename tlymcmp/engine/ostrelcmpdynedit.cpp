// Column settings edited after a comparison: the edit is applied to both
// side stores and only the affected column pair is compared again, on a
// thread of its own, over the results already there. A key change is left
// to the caller, which re-sorts and recompares everything.
#include <algorithm>
#include <vector>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymmn/item/ostrel.h"

// An edit is read into a before and after picture of one column pair, and ApplyCpEdit decides from
// it whether storing the settings is enough or the pair must be compared again. A recompare thread
// then walks the existing results and corrects row flags, difference counts and pending updates by
// the change in each row, without rebuilding them. Threads are registered by pair, and a newer one
// joins the one it replaces before it starts. Counting unique differences is a lighter pass over
// the same flags. Both passes hold the update read locks of both sides, and a recompare runs the
// row filter again only after releasing them.
struct COstrelCmpDyn::tagEditPair {
  SettingsRow* row[2] = {nullptr, nullptr};
  // A value of -1 means the side has no row, no store or no such result column.
  int64_t col[2] = {-1, -1};
  // Before is the store's current setting and after is the one in the settings row, so the pair
  // must be read before UpdateCp runs. Both stay at their defaults on a side whose column was not
  // found.
  tagCmpProperty before[2];
  tagCmpProperty after[2];
  bool HasBothRows() const { return row[0] && row[1]; }
  bool HasBothCols() const { return col[0] >= 0 && col[1] >= 0; }
  // Call only when HasBothCols is true; a -1 would be cast to a huge column number.
  tagColPair Pair() const { return tagColPair(static_cast<uint32_t>(col[0]), static_cast<uint32_t>(col[1])); }
};

// Allocated for one thread, which copies and frees it on entry. superseded may be null; otherwise
// the new thread takes over joining and deleting it.
struct COstrelCmpDyn::tagRecompareParam {
  COstrelCmpDyn* cmp;
  tagColPair pair;
  uint32_t flags;
  CQVThread* superseded;
};

struct COstrelCmpDyn::tagCountParam {
  COstrelCmpDyn* cmp;
  tagColPair pair;
};

namespace {

// A column recompare thread remembers the flags it was started with, so an
// edit that stops it can start its successor with the same ones.
class CThreadOstrelRecompareCol : public CQVThread {
 public:
  CThreadOstrelRecompareCol(THREADPROC proc, void* param, uint32_t flags)
      : CQVThread(proc, param), m_nRecompareFlags(flags) {}
  // Joining here keeps the object alive until its thread procedure has ended.
  ~CThreadOstrelRecompareCol() override { Join(); }
  uint32_t GetRecompareFlags() const { return m_nRecompareFlags; }

 private:
  uint32_t m_nRecompareFlags;
};

// A NULL select flag does not count as deselected; only an explicit 0 does.
bool IsNotSelected(const tagTDOstrelCmpSettingsBuf* row) {
  return row && row->select_ind_ind != SQL_NULL_DATA && row->select_ind == 0;
}

void ReportCreateThread(const char* text, const char* source) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Create Thread", 0, source, -1);
}

constexpr const char* kRecompareThreadText = "Failed to create column recomparison thread";

}  // namespace

// What the settings comparison asks of this data comparison.
class COstrelCmpDyn::CSettingsSubject : public IOstrelCmpSettingsSubject {
 public:
  // Only a reference is kept. The data comparison holds this object in m_pSubject, so the adapter
  // does not outlive what it refers to.
  explicit CSettingsSubject(COstrelCmpDyn& cmp) : m_cmp(cmp) {}
  COstrelCmpDyn* GetDataCmp() const override { return &m_cmp; }
  const CMPTYPE& GetCmpType() const override { return m_cmp.GetCmpType(); }
  const SYNCID& GetSubjectSyncID() const override { return m_cmp.GetSyncID(); }
  int32_t GetEffectiveSettingsRsOid(int side) const override { return m_cmp.GetRsOid(side); }
  bool IsDoRefreshPending() const override { return m_cmp.IsDoRefreshPending(); }
  int32_t GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t flags) override {
    return m_cmp.GetResultSetInfo(side0, side1, flags);
  }
  const DBMSTYPE* GetDBMSType(int side) const override { return &m_cmp.GetDBMSType(side); }
  // What the side's store leaves out of the comparison or the view by default.
  bool IsDefaultIgnore(int side, const char* column) const override {
    const CDOstrelCmpDyn* d = m_cmp.GetDoDyn(side);
    return d && d->IsDefaultIgnore(column);
  }
  bool IsDefaultHide(int side, const char* column) const override {
    const CDOstrelCmpDyn* d = m_cmp.GetDoDyn(side);
    return d && d->IsDefaultHide(column);
  }
  bool AllowExcludeFromSelect() const override { return true; }
  bool IsAKKeySeq(int side) const override { return m_cmp.IsAKKeySeq(side); }
  int32_t ApplyCpEdit(uint64_t itemID, int mode) override { return m_cmp.ApplyCpEdit(itemID, mode); }
  const RTRIM& GetEffectivePropertyUpdSQLCharRTrim(int side) const override {
    bool unset = false;
    return m_cmp.GetEffectivePropertyUpdSQLCharRTrim(side, unset);
  }
  bool LockForCpEdit() override { return m_cmp.LockForCpEdit(); }
  void ReleaseCpEditLock() override { m_cmp.ReleaseCpEditLock(); }
  bool LockForUpEdit(int side) override { return m_cmp.LockForUpEdit(side); }
  void ReleaseUpEditLock(int side) override { m_cmp.ReleaseUpEditLock(side); }
  bool AllowCpEdit() const override { return m_cmp.AllowCpEdit(); }
  bool AllowCpKeyChange() const override { return m_cmp.AllowCpKeyChange(); }
  bool AllowCpSetHide() const override { return m_cmp.AllowCpSetHide(); }
  bool AllowUpEdit(int side) const override { return m_cmp.AllowUpEdit(side); }
  bool IsUpdatable() const override { return m_cmp.IsUpdatable(); }
  bool IsPartOfComparisonKey(int side, const char* column) const override {
    // The name is resolved to a result column first, and a null name is answered with false before
    // any lookup.
    return column && m_cmp.IsPartOfComparisonKey(side, m_cmp.GetResultSetCol(side, column));
  }
  size_t GetComparisonKeyPairCount() const override { return m_cmp.GetComparisonKey().size(); }
  bool IsGeneratedAlwaysIdentity(int side, const char* column) const override {
    return column && m_cmp.IsGeneratedAlwaysIdentity(side, column);
  }
  int32_t ApplyCountUniqueDifEdit(uint64_t itemID) override { return m_cmp.ApplyCountUniqueDifEdit(itemID); }
  int32_t ApplyUpEdit(int side, uint64_t itemID) override { return m_cmp.ApplyUpEdit(side, itemID); }
  void NotifyCmpWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    m_cmp.NotifyParentWindow(message, wParam, lParam, true);
  }
  void NotifyCmpWindowWait(uint32_t message, intptr_t lParam) override { m_cmp.NotifyParentWindowWait(message, lParam); }
  bool PostCmpWindow(plt::Message msg) override { return m_cmp.PostToNotifyWindow(std::move(msg)); }

 private:
  COstrelCmpDyn& m_cmp;
};

bool COstrelCmpDyn::LockForUpEdit(int side) {
  CDOstrelCmpDyn* d = GetDoDyn(side);
  // A side without a store has nothing to lock and reports success; ReleaseUpEditLock does nothing
  // for it, so the calls stay paired.
  return !d || d->LockForUpEdit(0);
}

void COstrelCmpDyn::ReleaseUpEditLock(int side) {
  if (CDOstrelCmpDyn* d = GetDoDyn(side)) d->ReleaseUpEditLock();
}

uint64_t COstrelCmpDyn::GetFetchedInlineCount(int side) const {
  const CDOstrelCmpDyn* d = GetDoDyn(side);
  return d ? d->GetFetchedInlineCount() : 0;
}

IOstrelCmpSettingsSubject& COstrelCmpDyn::GetSettingsSubject() {
  // Created on first use and kept, so later calls return the same subject.
  if (!m_pSubject) m_pSubject = std::make_unique<CSettingsSubject>(*this);
  return *m_pSubject;
}

bool COstrelCmpDyn::IsExcludeFromSelectAll(int side) const {
  const bool allow = m_pSubject ? m_pSubject->AllowExcludeFromSelect() : true;
  if (!allow || !m_pSettingsCmp) return false;
  const uint64_t rows = m_pSettingsCmp->GetRowCount(side & 1);
  const int16_t excluded = GetColExcludeSelCount(side & 1);
  // An empty settings list is not treated as fully excluded: 5 rows with 5 excluded give true,
  // while 0 rows with 0 excluded give false.
  return rows != 0 && excluded > 0 && rows == static_cast<uint64_t>(excluded);
}

int32_t COstrelCmpDyn::GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t flags) {
  CQVSQLColumns* out[2] = {&side0, &side1};
  int32_t rc[2] = {-1, -1};
  for (int s : {0, 1}) {
    out[s]->ResetRows();
    // The column information can be asked for before any comparison has run, so a missing side
    // store is created here.
    if (!GetDo(s)) SetDo(s, new CDOstrelCmpDyn(this, static_cast<uint32_t>(s)));
    rc[s] = GetDoDyn(s)->GetResultSetInfo(*out[s]);
  }
  // With RSINFO_BOTH one failing side fails the call; without it, only two failures do. Results of
  // 0 and -1 therefore give -1 with the flag and 0 without it.
  if ((flags & RSINFO_BOTH) && (rc[0] < 0 || rc[1] < 0)) return -1;
  return rc[0] < 0 && rc[1] < 0 ? -1 : 0;
}

COstrelCmpDyn::SettingsRow* COstrelCmpDyn::GetSettingsRowOfItem(int side, uint64_t itemID) const {
  if (m_pSettingsCmp) return m_pSettingsCmp->GetRowFromItemID(side, itemID);
  // Without a settings comparison the rows kept with this comparison are searched one by one; an
  // unknown item gives null.
  for (const SettingsEntry& e : m_vSettings[side & 1])
    if (e.first == itemID) return e.second;
  return nullptr;
}

bool COstrelCmpDyn::AllowUpEdit(int side) const {
  CDOstrelCmpDyn* d = GetDoDyn(side);
  return d && d->AllowUpEdit();
}

// Returns false only if a side that has both a row and a store lacks the column. A side without a
// row does not count as missing, so a true result does not promise two columns, and callers also
// check HasBothRows and HasBothCols.
bool COstrelCmpDyn::FindEditPair(uint64_t itemID, tagEditPair& e) const {
  bool missing = false;
  for (int s : {0, 1}) {
    e.row[s] = GetSettingsRowOfItem(s, itemID);
    CDOstrelCmpDyn* d = GetDoDyn(s);
    if (!e.row[s] || !d) continue;
    e.col[s] = d->GetResultSetCol(e.row[s]->column_name, true);
    if (e.col[s] < 0 || !d->HasColEx(e.col[s])) {
      e.col[s] = -1;
      missing = true;
      continue;
    }
    e.before[s] = d->GetResultSetCp(e.col[s]);
    e.after[s].Set(*e.row[s]);
  }
  return !missing;
}

void COstrelCmpDyn::UpdateCp(const tagEditPair& e) {
  for (int s : {0, 1})
    if (e.row[s] && GetDoDyn(s)) GetDoDyn(s)->UpdateCp(e.col[s], *e.row[s]);
}

CQVThread* COstrelCmpDyn::SupersedeRecompareCol(const tagColPair& pair) {
  return SupersedeRecompareThread(PairKey(pair));
}

// Returns 0 when a recompare thread was started, -1 when it could not be created, and 1 when none
// was needed here. With 1 the settings are already in the stores, and any full recompare is up to
// the caller.
int32_t COstrelCmpDyn::ApplyCpEdit(uint64_t itemID, int flags) {
  tagEditPair e;
  const bool found = FindEditPair(itemID, e);
  if (e.HasBothRows() && (flags & CP_EDIT_MATCHED)) {
    for (int s : {0, 1})
      if (e.col[s] >= 0) SetColX(s, static_cast<uint32_t>(e.col[s]), static_cast<int32_t>(e.col[s ^ 1]));
  } else if (!e.HasBothRows() && (flags & CP_EDIT_UNMATCHED)) {
    for (int s : {0, 1})
      if (e.row[s] && e.col[s] >= 0) {
        // A separated column has no partner, which -1 records, and without a pair there are no
        // differing values to count, so that setting is turned off.
        SetColX(s, static_cast<uint32_t>(e.col[s]), -1);
        GetDoDyn(s)->UpdateCountUniqueDif(e.col[s], false);
      }
  }
  if (!e.HasBothRows() || !found || !e.HasBothCols()) {
    UpdateCp(e);
    return 1;
  }
  // Key columns decide which rows belong together, so correcting one column over the existing row
  // pairs would not do. The stores and the compare columns are brought up to date, and the return
  // value leaves the rest to the caller.
  if (IsPartOfComparisonKey(0, e.col[0]) || IsPartOfComparisonKey(1, e.col[1]) ||
      (e.after[0].IsKeySeqChangeOnly(e.before[0]) && e.after[1].IsKeySeqChangeOnly(e.before[1]))) {
    UpdateCp(e);
    SetCmpColumns();
    return 1;
  }
  // Columns just joined are a pair the rows were never compared by, even
  // when both were compared on their own.
  const bool joined = (flags & CP_EDIT_MATCHED) != 0;
  // Neither side's change affects how values compare, so the existing flags stay valid and storing
  // the settings is enough.
  if (!joined && !e.before[0].IsRecompareColChange(e.after[0]) && !e.before[1].IsRecompareColChange(e.after[1])) {
    UpdateCp(e);
    return 1;
  }
  if (!HasData() || IsMainRunning()) {
    // No results to correct now: the stores take the settings at once, so
    // the next comparison does not run on the old ones.
    UpdateCp(e);
    SetCmpColumns();
    return 1;
  }
  const tagColPair pair = e.Pair();
  // Has to be read before SetCmpColumns changes the list of compared pairs, since the counters and
  // flags below depend on the earlier state.
  const bool wasCompared = IsCmpPair(pair);
  if (joined && !wasCompared && !(e.after[0].m_bCompare && e.after[1].m_bCompare)) {
    // Joined but not compared: nothing to recompare.
    UpdateCp(e);
    SetCmpColumns();
    return 1;
  }
  // The earlier pass over this pair is handed on to the new thread, which joins it before touching
  // a row, so the two do not correct the same counters at the same time.
  CQVThread* superseded = SupersedeRecompareCol(pair);
  UpdateCp(e);
  const bool compareChanged =
      e.before[0].m_bCompare != e.after[0].m_bCompare || e.before[1].m_bCompare != e.after[1].m_bCompare;
  // The list of compared pairs can change only through a join, a changed compare setting or a
  // deselected column; other edits keep it as it is.
  if (joined || compareChanged || IsNotSelected(e.row[0]) || IsNotSelected(e.row[1])) SetCmpColumns();
  // A pair no longer compared that had no difference leaves the same
  // column pairs now: its pass finds no difference to take away.
  if (wasCompared && !IsCmpPair(pair) && GetColDifCount(0, pair.m_aCol[0]) == 0) DecrementColSameDifCount(1);
  uint32_t rflags = 0;
  // This flag makes the pass treat every row as equal in this column, which takes away all its
  // differences, and keeps the pair from being counted as a same one afterwards.
  if ((e.before[0].m_bCompare && !e.after[0].m_bCompare) || IsNotSelected(e.row[0])) rflags |= RECOMPARE_NOT_COMPARED;
  // A newly compared pair was not yet counted among the same columns, so its first difference must
  // not subtract it from there.
  if ((!e.before[0].m_bCompare && e.after[0].m_bCompare) || (joined && !wasCompared)) rflags |= RECOMPARE_NEWLY_COMPARED;
  return StartRecompareCol(pair, rflags, superseded, "ApplyCpEdit");
}

// Takes over superseded, which may be null, in every outcome. Returns 0 once the thread runs and
// -1 if it could not be created.
int32_t COstrelCmpDyn::StartRecompareCol(const tagColPair& pair, uint32_t flags, CQVThread* superseded,
                                         const char* source) {
  auto* param = new tagRecompareParam{this, pair, flags, superseded};
  auto* t = new CThreadOstrelRecompareCol(RecompareColProc, param, flags);
  if (!CreateWorkerThread(t)) {
    ReportCreateThread(kRecompareThreadText, source);
    // The thread procedure never ran, so the parameter it would have freed is freed here.
    delete param;
    delete t;
    if (superseded) {
      // Nobody waits for it now: it ends and goes as any thread does, or
      // has ended already and goes here.
      if (superseded->IsRunning()) {
        superseded->SetAutoDelete(true);
      } else {
        delete superseded;
      }
    }
    return -1;
  }
  t->SetAutoDelete(true);
  // Registered before it is resumed, because the thread removes its own entry at its end and could
  // otherwise finish before the entry exists. After Resume the thread may delete itself, so t is
  // not used again.
  AddRecompareThread(PairKey(pair), t);
  t->Resume();
  return 0;
}

uint32_t COstrelCmpDyn::RecompareColProc(void* raw) {
  auto* param = static_cast<tagRecompareParam*>(raw);
  COstrelCmpDyn* cmp = param->cmp;
  const tagColPair pair = param->pair;
  const uint32_t flags = param->flags;
  if (param->superseded) {
    // Waiting happens on this thread and not in the edit call. The older pass may still be
    // correcting rows, and this one has to start from its final flags and counts.
    param->superseded->Join();
    delete param->superseded;
  }
  delete param;
  cmp->RecompareCol(pair, flags);
  cmp->OnExitRecompareCol(CQVThread::GetWorkerThread(), pair, flags);
  return 0;
}

void COstrelCmpDyn::OnExitRecompareCol(CQVThread* thread, const tagColPair& pair, uint32_t flags) {
  NotifyParentWindow(WM_RECOMPARE_COL_END, flags, PackPair(pair), true);
  // Removed only if the entry is still this thread. A newer recompare of the same pair may have
  // been registered under the same key and has to stay.
  RemoveRecompareThreadIf(PairKey(pair), thread);
}

void COstrelCmpDyn::OnExitCountUniqueDif(int32_t result, const tagColPair& pair) {
  NotifyParentWindow(WM_UNIQUE_DIF_CHANGED, static_cast<uintptr_t>(result), PackPair(pair), true);
  RemoveCountUniqueDifThread(PairKey(pair));
}

// Compares one column pair over all matched rows and corrects only what changed. Returns 0 if a
// row's flag changed, 1 if none did or a store is missing, and CMP_STOPPED if stopped. A stop
// falls between two rows, so each row already handled has its flag and counts in step.
int32_t COstrelCmpDyn::RecompareCol(const tagColPair& pair, uint32_t flags) {
  CDOstrelCmpDyn* d[2] = {GetDoDyn(0), GetDoDyn(1)};
  if (!d[0] || !d[1]) return 1;
  const DOMASK both(true);
  AcquireUpReadLocks(both, plt::Infinite);
  CQVThread* self = CQVThread::GetWorkerThread();
  COstrel* listener = GetParent();
  if (listener) listener->OnRecompareColBegin(this, GetNode(), self);
  const int64_t c0 = pair.m_aCol[0], c1 = pair.m_aCol[1];
  const bool updateCol[2] = {d[0]->IsUpdateCol(c0), d[1]->IsUpdateCol(c1)};
  // The unique differences are rebuilt from nothing, which is why the loop adds values for each
  // difference without a pending update, not only for new ones.
  d[0]->ClearUniqueDif(c0);
  d[1]->ClearUniqueDif(c1);
  const DoT* dos[2] = {d[0], d[1]};
  bool stopped = false, flagChanged = false, rowChanged = false;
  const uint64_t count = GetItemCountBase();
  for (uint64_t i = 0; i < count; ++i) {
    if (self && self->IsStopSignaled()) {
      stopped = true;
      break;
    }
    tagCmpResult* r = GetCmpResultW(i);
    // Only rows present on both sides have a column to compare; a row missing on one side is left
    // as it is.
    if (!r || r->m_nRowID[0] < 0 || r->m_nRowID[1] < 0) continue;
    RowT* rows[2] = {GetRow(0, r->m_nRowID[0]), GetRow(1, r->m_nRowID[1])};
    if (!rows[0] || !rows[1]) continue;
    const RowT* crows[2] = {rows[0], rows[1]};
    // Side 0 can answer for both, because the flags of the two sides are written together at the
    // end of each changed row.
    const bool was = d[0]->IsColDif(rows[0], c0);
    const bool now = !(flags & RECOMPARE_NOT_COMPARED) && CompareCol(dos, crows, pair, 0) != 0;
    // u is the side whose queued update covers this column, or -1. Such a difference is counted as
    // pending and its values stay out of the unique differences. Side 0 is tested first and wins
    // if both qualify.
    int u = -1;
    if (updateCol[0] && r->m_cSync[0] == tagCmpResult::SyncQueued)
      u = 0;
    else if (updateCol[1] && r->m_cSync[1] == tagCmpResult::SyncQueued)
      u = 1;
    // Must come before the skip of unchanged rows; otherwise a difference that was already there
    // would be lost from the cleared unique differences.
    if (now && u < 0)
      for (int s : {0, 1}) d[s]->AddDifVal(crows, pair.m_aCol);
    if (now == was) continue;
    flagChanged = true;
    LockItemID(i);
    if (now) {
      if (u >= 0) {
        d[u]->AddPendingUpdateDif(pair.m_aCol[u]);
        ++r->m_nPendingUpdCount;
      }
      d[1]->IncrementColDifCount(c1);
      // The column's first difference moves it from same to different: with 4 different and 6 same
      // columns the counts become 5 and 5. A newly compared pair was not among the 6, so they
      // become 5 and 6.
      if (d[0]->IncrementColDifCount(c0) == 1) {
        IncrementColSameDifCount(0);
        if (!(flags & RECOMPARE_NEWLY_COMPARED)) DecrementColSameDifCount(1);
        AddToDifList(pair);
      }
      // Tested before the row's difference count goes up. A row whose 2 differences were both
      // pending counted as effectively same; a third one that is not pending ends that, so the row
      // leaves that count.
      if ((r->m_cSync[0] == tagCmpResult::SyncQueued || r->m_cSync[1] == tagCmpResult::SyncQueued) && u < 0 &&
          r->m_nPendingUpdCount == r->m_nDifCount)
        AddRowEffectivelySame(-1);
      // The old value is tested: a row going from 0 to 1 differences turns from same to different.
      if (r->m_nDifCount++ == 0) {
        rowChanged = true;
        // Asked before the row is added to the count, as only then does 0 mean that this is the
        // first differing row.
        if (GetRowSameDifCount(0) == 0) OnFirstDifference(this, self);
        AddRowSameDifCount(0, 1);
        AddRowSameDifCount(1, -1);
      }
    } else {
      d[1]->DecrementColDifCount(c1);
      const uint64_t left = d[0]->DecrementColDifCount(c0);
      if (u >= 0) {
        // Once the last pending column of the row is gone there is nothing left to update, so the
        // queued update is removed and its mark cleared.
        if (--r->m_nPendingUpdCount <= 0) {
          r->m_nPendingUpdCount = 0;
          d[u]->RemovePendingUpdate(i);
          r->m_cSync[u] = 0;
        }
      }
      if (left == 0) {
        DecrementColSameDifCount(0);
        // A pair that is no longer compared leaves the different columns without joining the same
        // ones.
        if (!(flags & RECOMPARE_NOT_COMPARED)) IncrementColSameDifCount(1);
        if (u < 0) RemoveFromDifList(pair);
      }
      --r->m_nDifCount;
      // Equal counts mean that all remaining differences are pending. Going from 3 differences
      // with 2 pending to 2 and 2 makes the row effectively same. If the last pending one went,
      // both are 0 and the row is truly same, so it leaves that count.
      if (r->m_nDifCount == r->m_nPendingUpdCount) {
        if (u >= 0 && r->m_nDifCount == 0) AddRowEffectivelySame(-1);
        if (u < 0 && r->m_nDifCount != 0) AddRowEffectivelySame(1);
      }
      if (r->m_nDifCount == 0) {
        rowChanged = true;
        AddRowSameDifCount(0, -1);
        AddRowSameDifCount(1, 1);
        // Asked after the row has been taken out, so 0 means that no differing row remains.
        if (GetRowSameDifCount(0) == 0) OnRemoveLastDifference(this, self);
      }
    }
    // Both sides get the same flag; the next pass and CountUniqueDif read only side 0 and rely on
    // this.
    d[0]->SetColDif(rows[0], c0, now ? CDOstrelCmpDyn::DifDiffers : CDOstrelCmpDyn::DifEqual);
    d[1]->SetColDif(rows[1], c1, now ? CDOstrelCmpDyn::DifDiffers : CDOstrelCmpDyn::DifEqual);
    UnlockItemID(i);
  }
  // A pair compared from now on without a difference counts as a same one.
  if (!stopped && (flags & RECOMPARE_NEWLY_COMPARED) && IsCmpPair(pair) && d[0]->GetColDifCount(c0) == 0)
    IncrementColSameDifCount(1);
  ReleaseUpReadLocks(both);
  // Runs after the locks are released. A stopped pass does not report its changed flags, but rows
  // that moved between same and different still count.
  RefilterAfterRecompare(pair, !stopped && flagChanged, rowChanged);
  const int32_t rc = stopped ? CMP_STOPPED : 0;
  if (listener) listener->OnRecompareColEnding(this, self, rc);
  return stopped ? CMP_STOPPED : (flagChanged ? 0 : 1);
}

int32_t COstrelCmpDyn::RecompareCols(const std::vector<tagColPair>& pairs) {
  // Flags of 0 fit pairs that are compared both before and after, such as those CollectPairs takes
  // from the current compared pairs. Each pair gets its own thread.
  for (const tagColPair& p : pairs) StartRecompareCol(p, 0, SupersedeRecompareCol(p), "RecompareCols");
  return 0;
}

std::vector<tagColPair> COstrelCmpDyn::CollectPairs(bool (*affected)(const CDOstrelCmpDyn&, uint32_t)) const {
  std::vector<tagColPair> out;
  // One affected side is enough to compare the pair again. Both stores are dereferenced, so
  // callers must have checked that they exist.
  for (const tagColPair& p : GetCmpPairs())
    if (affected(*GetDoDyn(0), p.m_aCol[0]) || affected(*GetDoDyn(1), p.m_aCol[1])) out.push_back(p);
  return out;
}

int32_t COstrelCmpDyn::ApplySQLCharRTrimChange(int side) {
  if (!HasData() || IsMainRunning() || !GetDoDyn(0) || !GetDoDyn(1)) return 1;
  // The old mode is remembered before the capture replaces it. Modes are compared by address, so
  // an unchanged pointer means there is nothing to do.
  const RTRIM* before = GetSQLChar(side).m_pRTrim;
  CaptureSQLChar(side);
  if (GetSQLChar(side).m_pRTrim == before) return 1;
  const auto pairs = CollectPairs([](const CDOstrelCmpDyn& d, uint32_t c) {
    const auto* a = d.GetResultSetBCA(c);
    // Only pairs with a fixed-length character column on either side are picked for this setting;
    // the others keep their results.
    return a && IsFixedChar(a->m_nSQLType);
  });
  return pairs.empty() ? 1 : RecompareCols(pairs);
}

int32_t COstrelCmpDyn::ApplyTsPrecChange() {
  if (!HasData() || IsMainRunning() || !GetDoDyn(0) || !GetDoDyn(1)) return 1;
  // Copied by value, because the next call overwrites the captured precision that GetTsPrec refers
  // to.
  const tagTsPrec before = GetTsPrec();
  CaptureTsPrec();
  const tagTsPrec& now = GetTsPrec();
  // With -1 decimals there is no precision to apply, so a different math alone changes nothing.
  // Going from 3 decimals to 3 with another math does lead to a recompare.
  if (now.m_nDecimals == before.m_nDecimals && (now.m_pMath == before.m_pMath || now.m_nDecimals == -1))
    return 1;
  const auto pairs = CollectPairs([](const CDOstrelCmpDyn& d, uint32_t c) {
    const auto* a = d.GetResultSetBCA(c);
    return a && IsTimestampTargetType(a->m_nCType);
  });
  return pairs.empty() ? 1 : RecompareCols(pairs);
}

int32_t COstrelCmpDyn::ApplyUpEdit(int side, uint64_t itemID) {
  SettingsRow* row = GetSettingsRowOfItem(side, itemID);
  CDOstrelCmpDyn* d = GetDoDyn(side);
  if (!row || !d) return 1;
  return d->UpdateUp(itemID, *row);
}

// Returns 0 if a thread was started or the counts were cleared, -1 if a thread could not be
// created, and 1 if storing the setting was enough or there was no full pair.
int32_t COstrelCmpDyn::ApplyCountUniqueDifEdit(uint64_t itemID) {
  tagEditPair e;
  const bool found = FindEditPair(itemID, e);
  if (!e.HasBothRows()) return 1;
  const bool on = e.row[0]->count_unique_dif_ind_ind != SQL_NULL_DATA && e.row[0]->count_unique_dif_ind != 0;
  if (!found || !e.HasBothCols()) return 1;
  const tagColPair pair = e.Pair();
  auto apply = [&] {
    for (int s : {0, 1}) GetDoDyn(s)->UpdateCountUniqueDif(e.col[s], on);
  };
  // Key columns and columns that were not compared have no differences to count, so only the
  // setting is stored.
  if (IsPartOfComparisonKey(0, e.col[0]) || IsPartOfComparisonKey(1, e.col[1]) || !e.before[0].m_bCompare ||
      !e.before[1].m_bCompare) {
    apply();
    return 1;
  }
  if (CQVThread* running = TakeRecompareThread(PairKey(pair))) {
    // The recompare rebuilds the unique differences: start it again once
    // the new setting is in place.
    running->Join();
    // The cast relies on StartRecompareCol registering this thread class. The flags are read
    // before the thread is deleted, so that the restarted pass treats the counters in the same
    // way.
    const uint32_t flags = static_cast<CThreadOstrelRecompareCol*>(running)->GetRecompareFlags();
    delete running;
    apply();
    // No superseded thread is passed, as it has already been joined and deleted here.
    return StartRecompareCol(pair, flags, nullptr, "ApplyCountUniqueDifEdit");
  }
  if (CQVThread* counting = TakeCountUniqueDifThread(PairKey(pair))) {
    // The old count must have ended before the setting changes, or both would work on the same
    // unique difference data.
    counting->Join();
    delete counting;
  }
  apply();
  // Without comparison results or without a difference in this column there are no values to
  // collect.
  if (!HasData() || GetColDifCount(0, e.col[0]) == 0) return 1;
  if (!on) {
    GetDoDyn(0)->ClearUniqueDif(e.col[0]);
    GetDoDyn(1)->ClearUniqueDif(e.col[1]);
    NotifyParentWindow(WM_UNIQUE_DIF_CHANGED, pair.m_aCol[0], pair.m_aCol[1], true);
    return 0;
  }
  auto* param = new tagCountParam{this, pair};
  auto* t = new CQVThread(CountUniqueDifProc, param);
  if (!CreateWorkerThread(t)) {
    ReportCreateThread("Failed to create count unique differences thread", "ApplyCountUniqueDifEdit");
    delete param;
    delete t;
    return -1;
  }
  t->SetAutoDelete(true);
  // As with a recompare, the entry is made before the thread runs, since the thread removes it by
  // pair at its end.
  AddCountUniqueDifThread(PairKey(pair), t);
  t->Resume();
  return 0;
}

// Collects the values from the difference flags already set and compares nothing again. Returns 0
// when finished and CMP_STOPPED when stopped, with the values added so far left in place.
int32_t COstrelCmpDyn::CountUniqueDif(const tagColPair& pair) {
  CDOstrelCmpDyn* d[2] = {GetDoDyn(0), GetDoDyn(1)};
  if (!d[0] || !d[1]) return 0;
  AcquireUpReadLocks(DOMASK(true), plt::Infinite);
  CQVThread* self = CQVThread::GetWorkerThread();
  // Cleared first, so that a repeated count does not add to the values of an earlier one.
  for (int s : {0, 1}) d[s]->ClearUniqueDif(pair.m_aCol[s]);
  int32_t rc = 0;
  const uint64_t count = GetItemCountBase();
  for (uint64_t i = 0; i < count; ++i) {
    if (self && self->IsStopSignaled()) {
      rc = CMP_STOPPED;
      break;
    }
    const tagCmpResult* r = GetCmpResultW(i);
    if (!r || r->m_nRowID[0] < 0 || r->m_nRowID[1] < 0) continue;
    const RowT* rows[2] = {GetRow(0, r->m_nRowID[0]), GetRow(1, r->m_nRowID[1])};
    if (!rows[0] || !rows[1] || !d[0]->IsColDif(rows[0], pair.m_aCol[0])) continue;
    // Leaves out the same rows as RecompareCol does, so both ways of filling the unique
    // differences agree.
    const bool pending = (d[0]->IsUpdateCol(pair.m_aCol[0]) && r->m_cSync[0] == tagCmpResult::SyncQueued) ||
                         (d[1]->IsUpdateCol(pair.m_aCol[1]) && r->m_cSync[1] == tagCmpResult::SyncQueued);
    if (pending) continue;
    for (int s : {0, 1}) d[s]->AddDifVal(rows, pair.m_aCol);
  }
  ReleaseUpReadLocks(DOMASK(true));
  return rc;
}

uint32_t COstrelCmpDyn::CountUniqueDifProc(void* raw) {
  auto* param = static_cast<tagCountParam*>(raw);
  COstrelCmpDyn* cmp = param->cmp;
  const tagColPair pair = param->pair;
  delete param;
  cmp->OnExitCountUniqueDif(cmp->CountUniqueDif(pair), pair);
  return 0;
}

void COstrelCmpDyn::RefilterAfterRecompare(const tagColPair& pair, bool flagChanged, bool rowChanged) {
  using O = tagCmpRowFilterOption;
  bool inFilter = false;
  uint32_t bits = 0;
  {
    // Only a snapshot is taken under the lock; the decision and the call to Filter happen after it
    // is released.
    std::lock_guard g(m_lockRowFilter);
    inFilter = std::find(m_rowFilter.m_vPairs.begin(), m_rowFilter.m_vPairs.end(), pair) != m_rowFilter.m_vPairs.end();
    bits = m_rowFilter.m_nFlags;
  }
  // Rows that moved between different and same matter only to a filter on one of the two kinds.
  const bool oneKind = ((bits & O::Dif) != 0) != ((bits & O::Same) != 0);
  if (!(flagChanged && inFilter) && !(rowChanged && oneKind)) return;
  if (flagChanged && inFilter && GetColDifCount(0, pair.m_aCol[0]) == 0) {
    // The pair has no difference left to show: it leaves the filter.
    std::lock_guard g(m_lockRowFilter);
    // Looked up again, because the filter may have been changed between the two locked sections
    // and the earlier hit can be gone.
    auto at = std::find(m_rowFilter.m_vPairs.begin(), m_rowFilter.m_vPairs.end(), pair);
    if (at != m_rowFilter.m_vPairs.end()) m_rowFilter.m_vPairs.erase(at);
  }
  Filter(0);
}

uint16_t COstrelCmpDyn::GetResultSetColMatchedCount() const {
  if (!m_pSettingsCmp) return 0xFFFF;
  const int64_t dif = m_pSettingsCmp->GetRowSameDifCount(0), same = m_pSettingsCmp->GetRowSameDifCount(1);
  // A count of -1 means that it is not known, and 0xFFFF passes this on. With 7 different and 5
  // same columns the result is 12.
  return dif == -1 || same == -1 ? uint16_t(0xFFFF) : static_cast<uint16_t>(dif + same);
}

int16_t COstrelCmpDyn::GetColNewCount(int side) const {
  return m_pSettingsCmp ? m_pSettingsCmp->GetDataColNewCount(side) : int16_t{0};
}

int16_t COstrelCmpDyn::GetColIgnoreCount() const {
  return m_pSettingsCmp ? m_pSettingsCmp->GetDataColIgnoreCount() : int16_t{0};
}

void COstrelCmpDyn::ClearSettings() {
  if (m_pSettingsCmp) m_pSettingsCmp->ClearComparison(0);
}

// ---- the keys the side's settings name ----------------------------------------------------------------

bool COstrelCmpDyn::GetSettingsKeyCols(int side, bool primary, std::vector<uint32_t>& out, bool& any) const {
  out.clear();
  any = false;
  const CDOstrelCmpDyn* d = GetDoDyn(side);
  if (!d) return false;
  std::vector<std::pair<int16_t, uint32_t>> seq;
  bool complete = true;
  // Gathers each row's key position and column, then sorts by position: positions 2 and 1 on
  // columns 4 and 7 give 7, 4. A side whose settings name no key returns true with any false, so
  // callers have to test both.
  for (const auto& [id, row] : GetSettingsRows(side)) {
    if (!row) continue;
    const int64_t ind = primary ? row->pk_seq_ind : row->rs_key_seq_ind;
    if (ind == SQL_NULL_DATA) continue;
    // Set before the column is looked up, so a key whose column is not selected is still reported
    // as existing.
    any = true;
    const int64_t col = row->column_name_ind == SQL_NULL_DATA ? -1 : d->GetDataObjectCol(row->column_name, false);
    if (col < 0 || !d->IsResultSetCol(static_cast<uint32_t>(col))) {
      complete = false;
      continue;
    }
    seq.emplace_back(primary ? row->pk_seq : row->rs_key_seq, static_cast<uint32_t>(col));
  }
  std::stable_sort(seq.begin(), seq.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [n, c] : seq) out.push_back(c);
  // A partial key would not identify rows, so nothing is handed out unless all its columns were
  // found.
  if (!complete) out.clear();
  return complete;
}

bool COstrelCmpDyn::HasPrimaryKey(int side) const {
  std::vector<uint32_t> cols;
  bool any = false;
  GetSettingsKeyCols(side, true, cols, any);
  // The return value is ignored on purpose of the question asked: a primary key counts as present
  // even when some of its columns are not selected. IsPrimaryKeyAvailable demands all of them.
  return any;
}

bool COstrelCmpDyn::IsPrimaryKeyAvailable(int side) const {
  std::vector<uint32_t> cols;
  bool any = false;
  return GetSettingsKeyCols(side, true, cols, any) && any;
}

bool COstrelCmpDyn::HasRsKey(int side) const {
  std::vector<uint32_t> cols;
  bool any = false;
  return GetSettingsKeyCols(side, false, cols, any) && any;
}

size_t COstrelCmpDyn::GetRsKeyCols(std::vector<uint32_t>& out, int side) const {
  bool any = false;
  // The primary key is preferred, and the result-set key serves when the primary key is absent or
  // incomplete. Each call clears out first, so nothing of the first attempt is left in the second.
  if (GetSettingsKeyCols(side, true, out, any) && any) return out.size();
  if (GetSettingsKeyCols(side, false, out, any) && any) return out.size();
  out.clear();
  return 0;
}
