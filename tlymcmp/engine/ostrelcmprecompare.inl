// Recompare, continue and reset of COstrelCmp<T> (ostrelcmp.h): operations
// that reuse the rows already fetched instead of retrieving them again.
#pragma once

template <class T>
int32_t COstrelCmp<T>::Recompare() {
  CQVThread* old = nullptr;
  {
    std::lock_guard g(m_lockMain);
    // A retrieve or another recompare owns the rows now.
    if (m_pThreadMain && m_pThreadMain->IsRunning()) return 0;
    // The rows an inline comparison let go past its keep limits are gone:
    // compared again, the rest would be counted as all there is.
    if (HasLostRows()) {
      CQVMsg::Get().Log(LOGTYPE::WARNING,
                        "Recompare is not possible: the inline comparison did not keep every row. Retrieve again");
      return 0;
    }
    auto* t = new CQVThread(RecompareTaskProc, this, nullptr, 0);
    if (!CreateWorkerThread(t)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create recompare thread", "Create Thread", 0,
                                   "Recompare", -1);
      delete t;
      return -1;
    }
    old = m_pThreadMain;
    m_pThreadMain = t;
    t->Resume();
  }
  delete old;  // ended before: its destructor only joins
  return 0;
}

template <class T>
uint32_t COstrelCmp<T>::RecompareTaskProc(void* param) {
  return static_cast<uint32_t>(static_cast<COstrelCmp*>(param)->ReTallymatch());
}

template <class T>
uint32_t COstrelCmp<T>::ReTallymatchDoProc(void* param) {
  auto* p = static_cast<tagSideParam*>(param);
  if (DoT* d = p->m_pCmp->GetDo(p->m_nSide)) d->ReTallymatchPrep();
  return 0;
}

template <class T>
bool COstrelCmp<T>::IsRecomparePending() const {
  if (IsMainRunning() || !HasData()) return false;
  return IsPendingComparisonKeyChange() || (GetDo(0) && GetDo(0)->IsPendingRsKey(true));
}

template <class T>
int32_t COstrelCmp<T>::ReTallymatch() {
  CQVThread* self = CQVThread::GetWorkerThread();
  SetStartTick();
  SignalSideThreads(true);
  SetInline(false);
  NotifyParentWindow(WM_RECOMPARE_BEGIN, 0, 0, self != nullptr);
  COstrel* parent = GetParent();
  if (parent) parent->OnRecompareBegin(this, GetNode(), self);
  m_nPos[0] = m_nPos[1] = 0;
  // Queued and failed marks go with the old results.
  SetRowFilterMask(GetRowFilterMask() & ~tagCmpRowFilterOption::QueueMask);
  ClearStatus();
  // Each side re-sorts its rows on the current key on a thread of its own.
  bool created = true;
  CQVThread* sides[2] = {nullptr, nullptr};
  {
    std::lock_guard g(m_lockThreadSide);
    for (int s : {0, 1}) {
      delete m_pThreadSide[s];
      m_pThreadSide[s] = sides[s] = new CQVThread(ReTallymatchDoProc, &m_sideParam[s], nullptr, 0);
      if (!(created = CreateWorkerThread(sides[s]))) break;
    }
    if (created)
      for (CQVThread* t : sides) t->Resume();
  }
  if (created)
    for (CQVThread* t : sides) t->Join();
  {
    std::lock_guard g(m_lockThreadSide);
    for (CQVThread*& t : m_pThreadSide) {
      delete t;
      t = nullptr;
    }
  }
  if (!created) {
    SetStopTick();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create sort thread", "Create Thread", 0, "ReTallymatch",
                                 -1);
    if (parent) parent->OnRecompareEnding(this, self, -1);
    OnRecompareEnding(self, -1);
    return -1;
  }
  const int32_t rc = self && self->IsStopSignaled() ? CMP_STOPPED : Compare();
  if (parent) parent->OnRecompareEnding(this, self, rc);
  OnRecompareEnding(self, rc);
  if (rc > 0 && (rc & CQVThread::ResultCanceled) && !IsPaused()) {
    ClearElapsedTime();
    PushStatus(BASE_STATUS::Canceled);
  } else {
    SetStopTick();
    NotifyAtThreadEnd(WM_RECOMPARE_END, 0, reinterpret_cast<intptr_t>(GetNode()));
  }
  return rc;
}

template <class T>
int32_t COstrelCmp<T>::ContinueCompare(const tagRetParam* param, uint32_t) {
  CQVThread* self = CQVThread::GetWorkerThread();
  const uint64_t elapsed = GetElapsedTick();
  SetStartTick(elapsed == IQVElapsedTime::Unset ? IQVElapsedTime::Unset : plt::GetTickCount64() - elapsed);
  if (param) OnCompareBegin(self, *param);
  NotifyParentWindow(WM_CONTINUE_BEGIN, 0, 0, true);
  COstrel* parent = GetParent();
  if (parent) parent->OnCompareBegin(this, GetNode(), self, true);
  // The join resumes at the merge positions and appends to the results.
  int32_t rc = Tallymatch();
  // A continued run writes the sync script asked for, but never synchronises.
  NotifyParentSaveNoGo(GetNode(), self, rc, param ? param->m_pSyncItem : nullptr);
  SAVEUPDATES_AS_RUN* options = param ? param->m_pSaveAs : nullptr;
  if (rc < 0 || (rc & CQVThread::ResultCanceled)) {
    NotifyParentSaveUpdatesAsNoGo(GetNode(), self, rc, options);
  } else {
    SetRetrieved(true);
    SetCompared(true);
    if (options) {
      const int s = options->m_nSide & 1;
      const DOMASK mask(s == 0, s == 1);
      AcquireUpReadLocks(mask, plt::Infinite);
      rc = GenerateSyncScriptEx(*options);
      ReleaseUpReadLocks(mask);
    }
  }
  if (parent) parent->OnCompareEnding(this, self, rc);
  NotifyAtThreadEnd(WM_CONTINUE_END, 0, 0);
  if (param) OnCompareEnding(self, *param, rc);
  SetStopTick();
  return rc;
}

template <class T>
void COstrelCmp<T>::ResetColDif(RowT* const rows[2], const std::vector<tagColPair>& pairs) {
  DoT* d[2] = {GetDo(0), GetDo(1)};
  if (!d[0] || !d[1]) return;
  for (const tagColPair& p : pairs) {
    if (!d[0]->IsColDif(rows[0], p.m_aCol[0])) continue;
    for (int s : {0, 1}) {
      d[s]->SetColDif(rows[s], p.m_aCol[s], DoT::DifEqual);
      d[s]->DecrementColDifCount(p.m_aCol[s]);
    }
    if (d[0]->GetColDifCount(p.m_aCol[0]) == 0 || d[0]->GetDataObjectColCount() == 0) {
      DecrementColSameDifCount(0);
      IncrementColSameDifCount(1);
      RemoveFromDifList(p);
    }
  }
}

template <class T>
void COstrelCmp<T>::RecompareMatch(tagCmpResult& r) {
  if (!r.IsMatch()) return;
  RowT* rows[2] = {GetRow(0, r.m_nRowID[0]), GetRow(1, r.m_nRowID[1])};
  if (!rows[0] || !rows[1]) return;
  const int16_t before = r.m_nDifCount;
  ResetColDif(rows, m_vCmpPairs);
  r.m_nDifCount = static_cast<int16_t>(CompareRow(rows, m_vCmpPairs));
  if ((before == 0) == (r.m_nDifCount == 0)) return;
  // The result moved between same and different rows.
  const int from = before == 0 ? 1 : 0;
  AddRowSameDifCount(from ^ 1, 1);
  AddRowSameDifCount(from, -1);
}

template <class T>
void COstrelCmp<T>::RecompareItemID(uint64_t itemID) {
  if (tagCmpResult* r = GetCmpResultW(itemID)) RecompareMatch(*r);
}

template <class T>
void COstrelCmp<T>::ResetData(uint32_t flags) {
  if (flags & RESET_STOP) StopRetrieveThreadsWait();
  const uintptr_t wParam = (flags & RESET_WPARAM) ? 1 : 0;
  const bool worker = CQVThread::GetWorkerThread() != nullptr;
  NotifyParentWindow(WM_RESET_BEGIN, wParam, static_cast<intptr_t>(flags), worker);
  ClearStatus();
  m_nPos[0] = m_nPos[1] = 0;
  ResetCounters();
  SetInline(false);
  SetRowFilterMask(GetRowFilterMask() & ~tagCmpRowFilterOption::QueueMask);
  {
    std::lock_guard g(m_lockDifCols);
    m_vDifPairs.clear();
  }
  ResetResults((flags & RESET_FREE) != 0);
  ClearSelectTextCount();
  if (!IsOneWaySharedDo())
    for (DoT* d : m_pDo)
      if (d) d->ResetData(flags);
  SetRetrieved(false);
  SetCompared(false);
  NotifyParentWindow(WM_RESET_END, wParam, 0, worker);
}

template <class T>
void COstrelCmp<T>::SignalSideThreads(bool wait) {
  std::lock_guard g(m_lockThreadSide);
  for (CQVThread* t : m_pThreadSide) {
    if (!t || !t->IsRunning()) continue;
    if (wait)
      t->SignalStopWait();
    else
      t->SignalStop();
  }
}

template <class T>
void COstrelCmp<T>::StopRetrieveThreads() {
  std::lock_guard g(m_lockMain);
  if (!m_pThreadMain || !m_pThreadMain->IsRunning()) return;
  m_pThreadMain->SignalStop();
  SignalSideThreads(false);
}

template <class T>
void COstrelCmp<T>::StopRetrieveSideWait(int side) {
  std::lock_guard g(m_lockThreadSide);
  CQVThread* t = m_pThreadSide[side & 1];
  if (!t || !t->IsRunning()) return;
  // Set before the stop, so the run sees it once the side has ended.
  m_bSideReread[side & 1] = true;
  t->SignalStopWait();
}

template <class T>
void COstrelCmp<T>::StopRetrieveThreadsWait() {
  CQVThread* main = nullptr;
  {
    std::lock_guard g(m_lockMain);
    if (!m_pThreadMain || !m_pThreadMain->IsRunning()) return;
    main = m_pThreadMain;
  }
  const bool onMain = CQVThread::GetWorkerThread() == main;
  if (!onMain) main->SignalStop();
  SignalSideThreads(true);
  if (!onMain) main->MsgWaitForSingleObject();
}
