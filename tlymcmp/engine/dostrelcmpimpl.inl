// Bodies of CDOstrelCmp<T> that ask the comparison (dostrelcmp.h).
#pragma once

template <class T>
CDOstrelCmp<T>* CDOstrelCmp<T>::GetDoX() const {
  return m_pCmp ? m_pCmp->GetDo(static_cast<int>(GetSide() ^ 1)) : nullptr;
}

template <class T>
int32_t CDOstrelCmp<T>::GetEffectiveSettingsRsOid() const {
  return m_pCmp ? m_pCmp->GetEffectiveSettingsRsOid(static_cast<int>(GetSide())) : -1;
}

template <class T>
int32_t CDOstrelCmp<T>::GetEffectiveSettingsRsOidOther() const {
  return m_pCmp ? m_pCmp->GetEffectiveSettingsRsOid(static_cast<int>(GetSide() ^ 1)) : -1;
}

template <class T>
int32_t CDOstrelCmp<T>::Set(bool& changed) {
  const int32_t own = GetEffectiveSettingsRsOid(), other = GetEffectiveSettingsRsOidOther();
  changed = own != m_nSettingsRsOid || other != m_nDoRsOidOther || this->IsDoRefreshPending();
  if (!changed) return 0;
  const bool idChanged = own != m_nSettingsRsOid || other != m_nDoRsOidOther;
  m_nSettingsRsOid = own;
  m_nDoRsOidOther = other;
  bool dummy = false;
  Base::Set(dummy);  // the refresh is no longer pending
  ClearDataObject();
  return idChanged && OnSetDoRsOid() < 0 ? -1 : 0;
}

template <class T>
int64_t CDOstrelCmp<T>::GetColX(int64_t col) const {
  return m_pCmp ? m_pCmp->GetColX(static_cast<int>(GetSide()), col) : -1;
}

template <class T>
uint64_t CDOstrelCmp<T>::GetColEffectiveDifCount(int64_t col) const {
  if (!HasColEx(col)) return 0;
  int64_t n = static_cast<int64_t>(m_vColEx[col].m_nDifCount) - static_cast<int64_t>(m_vColEx[col].m_nUpdCount[1]);
  const CDOstrelCmp* x = GetDoX();
  int64_t xc = GetColX(col);
  if (x && xc >= 0) n -= static_cast<int64_t>(x->GetColUpdCount(1, xc));
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

template <class T>
bool CDOstrelCmp<T>::IsUpdateCol(int64_t col) const {
  return HasColEx(col) && m_vColEx[col].m_up.m_bUpdate &&
         !(m_pCmp && m_pCmp->IsPartOfComparisonKey(static_cast<int>(GetSide()), col)) && IsUpdatesSupportedCol(col) &&
         IsIdentityWritable(col);
}

template <class T>
bool CDOstrelCmp<T>::IsUpdateStamp(int64_t col) const {
  if (!HasColEx(col) || !IsStampInitialValue(col) || !m_vColEx[col].m_up.m_bUpdate) return false;
  return GetColX(col) < 0 || !m_vColEx[col].m_cp.m_bCompare;
}

template <class T>
bool CDOstrelCmp<T>::IsUpdateListCol(int64_t col, bool* isStamp) const {
  const bool stamp = IsUpdateStamp(col);
  if (isStamp) *isStamp = stamp;
  return IsUpdateCol(col) && (stamp || GetColDifCount(col) > 0);
}

template <class T>
bool CDOstrelCmp<T>::IsUpdateListCol(const RowT* row, int64_t col, bool* isStamp) const {
  const bool stamp = IsUpdateStamp(col);
  if (isStamp) *isStamp = stamp;
  return IsUpdateCol(col) && (stamp || IsColDif(row, col)) && IsUpdatesSupportedCol(col);
}

template <class T>
bool CDOstrelCmp<T>::IsInsertCol(int64_t col) const {
  if (!HasColEx(col)) return false;
  const tagRsColExCmp& ex = m_vColEx[col];
  if (!ex.m_up.m_bUpdate) {
    // A column excluded from updates is still written when it keys the row;
    // a lone exact-number key is the table's own counter, left to the table.
    const int side = static_cast<int>(GetSide());
    if (!m_pCmp || !m_pCmp->IsPartOfComparisonKey(side, col)) return false;
    const tagBoundColAttr* a = this->GetResultSetBCA(col);
    if (m_pCmp->GetComparisonKey().size() == 1 && a && IsExactNumber(a->m_nSQLType)) return false;
  }
  if (GetColX(col) < 0 && ex.m_up.m_strInitialValue.empty()) return false;
  return !IsPendingExlcudeSelect(col) && IsUpdatesSupportedCol(col) && IsIdentityWritable(col);
}

template <class T>
bool CDOstrelCmp<T>::IsEffectiveUpdatesTransformCol(const RTRIM& rtrim, int64_t col) const {
  const int64_t x = GetColX(col);
  const CDOstrelCmp* other = GetDoX();
  if (!HasColEx(col) || x < 0 || !other) return false;
  const tagBoundColAttr* a = other->GetResultSetBCA(x);
  if (!a) return false;
  const int16_t type = a->m_nSQLType;
  const tagUpdProperty& up = m_vColEx[col].m_up;
  return (up.m_bRTrim && IsTrim(type)) || (rtrim.Is(RTRIM::All) && IsFixedChar(type)) ||
         (up.m_bNillIsNull && IsTrim(type)) || (up.m_bZeroIsNull && IsZeroIsNull(type));
}

// ---- sorting and keys -------------------------------------------------------------------------

template <class T>
void CDOstrelCmp<T>::SortForComparing(bool force, CQVThread* thread) {
  m_bFetchOrderKept = true;
  if (!this->m_pPrimary || this->m_pPrimary->empty() || !IsPreCompareSort() || !m_pCmp) return;
  if (!HasKey() && !force) return;
  const tagCompareKeyParam param{force, thread ? thread : CQVThread::GetWorkerThread()};
  this->PushStatus(DO_STATUS::SORTING);
  try {
    // A stop is looked at every so many comparisons (a few milliseconds of
    // them at most): reading it at each one cost as much as comparing.
    uint32_t untilStop = kSortStopEvery;
    // The key's columns are looked up once, not at every comparison.
    const auto key = m_pCmp->MakeSortCmp(*this, m_vKey);
    auto less = [&](const SortEntry& a, const SortEntry& b) {
      // Changing the ordering in mid-sort breaks the sort's contract; a stop
      // ends the sort instead.
      if (--untilStop == 0) {
        untilStop = kSortStopEvery;
        if (param.m_pThread && param.m_pThread->IsStopSignaled()) throw CmpSortStopped();
      }
      const int32_t c = m_pCmp->CompareForSort(a.m_pRow, b.m_pRow, key);
      if (c != 0) return c < 0;
      return param.m_bForce && a.m_nID < b.m_nID;
    };
    // Tables usually come back in key order (a primary key read whole): one
    // pass that finds them in order saves the sort's N log N comparisons,
    // and the list of looked-up rows only the sort needs.
    QVRowIDs& ids = *this->m_pPrimary;
    bool inOrder = true;
    SortEntry prev{this->GetRowFromID(ids[0]), ids[0]};
    // The pass reads each row once, where its key is: rows a little ahead
    // are asked into the cache, or every row would wait on memory.
    constexpr size_t kAhead = 16;
    const uint64_t keyAt = key.empty() ? 0 : key.front().m_nIndOff[0];
    for (size_t i = 1; i < ids.size() && inOrder; ++i) {
      if (i + kAhead < ids.size())
        __builtin_prefetch(reinterpret_cast<const char*>(this->GetRowFromID(ids[i + kAhead])) + keyAt);
      const SortEntry e{this->GetRowFromID(ids[i]), ids[i]};
      inOrder = !less(e, prev);
      prev = e;
    }
    if (!inOrder) {
      m_bFetchOrderKept = false;
      // The rows are looked up once, not at every comparison.
      std::vector<SortEntry> entries;
      entries.reserve(ids.size());
      for (uint64_t id : ids) entries.push_back({this->GetRowFromID(id), id});
      std::sort(entries.begin(), entries.end(), less);
      if (param.m_pThread && param.m_pThread->IsStopSignaled()) throw CmpSortStopped();
      auto out = ids.begin();
      for (const SortEntry& e : entries) *out++ = e.m_nID;
    }
    if (param.m_pThread && param.m_pThread->IsStopSignaled()) throw CmpSortStopped();
    this->PopStatus(DO_STATUS::SORTING);
  } catch (...) {
    m_bFetchOrderKept = false;
    this->PopStatus(DO_STATUS::SORTING);
    this->PushStatus(DO_STATUS::SORT_CANCELED);
  }
}

template <class T>
const char* CDOstrelCmp<T>::GetKeyStringFromID(uint64_t itemID, std::string& text, const char* sep) {
  text.clear();
  if (m_vKey.empty() || !m_pCmp) return nullptr;
  const tagCmpResult* r = m_pCmp->GetCmpResult(itemID);
  if (!r) return nullptr;
  const int64_t rowID = r->m_nRowID[GetSide()];
  if (rowID == -1) {
    CDOstrelCmp* x = GetDoX();
    if (x && m_pCmp->IsSynchronizedItemID(static_cast<int>(GetSide()), itemID))
      return x->GetKeyStringFromID(itemID, text, sep);
    return nullptr;
  }
  GETTEXT gt(255, 0x2400200);
  for (size_t i = 0; i < m_vKey.size(); ++i) {
    if (i) text += sep ? sep : "-";
    const char* t = this->GetItemTextFromRowID(rowID, m_vKey[i], gt, nullptr);
    text += t ? t : "";
  }
  return text.c_str();
}

template <class T>
const char* CDOstrelCmp<T>::GetKeyString(int64_t index, std::string& text, const char* sep) {
  text.clear();
  if (!m_pCmp || index < 0 || static_cast<uint64_t>(index) >= m_pCmp->GetItemCount()) return nullptr;
  return GetKeyStringFromID(m_pCmp->GetItemID(static_cast<uint64_t>(index)), text, sep);
}

template <class T>
bool CDOstrelCmp<T>::AllowUpdates() const {
  const int side = static_cast<int>(GetSide());
  return m_pCmp && !m_pCmp->IsReadOnly(side) && m_pCmp->GetEffectivePropertyAllowUpdate(side);
}

// ---- unique-difference maps ---------------------------------------------------------------------

template <class T>
MapUniqueDif* CDOstrelCmp<T>::CreateUniqueDifMap(uint32_t col) {
  UniqueDifLess less;
  less.m_nSide = GetSide();
  const CDOstrelCmp* x = GetDoX();
  const int64_t xc = GetColX(col);
  const CDOstrelCmp* sides[2] = {this, x};
  const int64_t cols[2] = {col, xc};
  for (int k : {0, 1}) {
    const uint32_t s = GetSide() ^ static_cast<uint32_t>(k);
    if (!sides[k] || cols[k] < 0) continue;
    less.m_pfCmp[s] = COstrelCmpTable::GetPfCmp(sides[k]->GetResultSetDataTypeID(cols[k]));
    if (const tagBoundColAttr* a = sides[k]->GetResultSetBCA(cols[k])) less.m_nDigits[s] = a->m_nDecimalDigits;
  }
  auto map = std::make_unique<MapUniqueDif>(less);
  MapUniqueDif* p = map.get();
  m_vOwnedMaps.push_back(std::move(map));
  AddUniqueDifMap(col, p);
  return p;
}

template <class T>
int32_t CDOstrelCmp<T>::AddDifVal(const RowT* const rows[2], const uint32_t cols[2]) {
  const uint32_t s = GetSide();
  if (!IsCountUniqueDif(cols[s])) return -1;
  MapUniqueDif* m = m_vColEx[cols[s]].m_pUniqueDif;
  tagUniqueDifKey key;
  ReadDifVal(rows[s], cols[s], key.m_aVal[s]);
  if (const CDOstrelCmp* x = GetDoX()) x->ReadDifVal(rows[s ^ 1], cols[s ^ 1], key.m_aVal[s ^ 1]);
  // Counts change under the lock the tool tips read under.
  std::lock_guard g(m->m_lock);
  try {
    uint32_t& n = m->m_map[key].m_nCount;
    return n++ > 0 ? 1 : 0;
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().Log(LOGTYPE::ERR, "Failed to insert unique difference value. Memory may be low");
    return -1;
  }
}

template <class T>
int32_t CDOstrelCmp<T>::RemoveDifVal(const RowT* const rows[2], const uint32_t cols[2]) {
  const uint32_t s = GetSide();
  if (!IsCountUniqueDif(cols[s])) return -1;
  MapUniqueDif* m = m_vColEx[cols[s]].m_pUniqueDif;
  tagUniqueDifKey key;
  ReadDifVal(rows[s], cols[s], key.m_aVal[s]);
  if (const CDOstrelCmp* x = GetDoX()) x->ReadDifVal(rows[s ^ 1], cols[s ^ 1], key.m_aVal[s ^ 1]);
  std::lock_guard g(m->m_lock);
  auto it = m->m_map.find(key);
  if (it == m->m_map.end()) return -1;
  if (--it->second.m_nCount > 0) return 1;
  m->m_map.erase(it);
  return 0;
}

template <class T>
void CDOstrelCmp<T>::ChangeDifCounts(uint64_t itemID, uint32_t col, bool add) {
  const tagCmpResult* r = m_pCmp ? m_pCmp->GetCmpResult(itemID) : nullptr;
  CDOstrelCmp* x = GetDoX();
  const int64_t xc = GetColX(col);
  if (!r || !r->IsMatch() || !x || xc < 0) return;
  const uint32_t s = GetSide();
  const RowT* rows[2];
  rows[s] = this->GetRowFromIDChecked(r->m_nRowID[s]);
  rows[s ^ 1] = x->GetRowFromIDChecked(r->m_nRowID[s ^ 1]);
  uint32_t cols[2];
  cols[s] = col;
  cols[s ^ 1] = static_cast<uint32_t>(xc);
  if (add) {
    AddDifVal(rows, cols);
    x->AddDifVal(rows, cols);
  } else {
    RemoveDifVal(rows, cols);
    x->RemoveDifVal(rows, cols);
  }
}

template <class T>
void CDOstrelCmp<T>::AddDifValBoth(uint64_t itemID, uint32_t col) {
  ChangeDifCounts(itemID, col, true);
}

template <class T>
void CDOstrelCmp<T>::RemoveDifValBoth(uint64_t itemID, uint32_t col) {
  ChangeDifCounts(itemID, col, false);
}

template <class T>
void CDOstrelCmp<T>::WriteValueText(uint32_t col, const tagDifVal& v, std::ostream& os) const {
  if (v.IsNull()) {
    os << "(NULL)";
    return;
  }
  GETTEXT gt(256, 0x200);
  const tagBoundColAttr* a = this->GetResultSetBCA(col);
  if (!a) return;
  const char* t = CQVODBCDataType::Get().GetText(gt, v.m_pVal, v.m_nInd, *a, nullptr);
  os << (t ? t : "");
}

template <class T>
int32_t CDOstrelCmp<T>::GetColUniqueToolTipText(uint32_t col, std::ostream& os, uint32_t maxLines) {
  if (!IsCountUniqueDif(col)) return 0;
  MapUniqueDif* m = m_vColEx[col].m_pUniqueDif;
  const uint32_t s = GetSide();
  const CDOstrelCmp* x = GetDoX();
  const int64_t xc = GetColX(col);
  uint64_t written = 0, total = 0;
  {
    std::lock_guard g(m->m_lock);
    total = m->m_map.size();
    uint32_t lines = 0;
    const tagUniqueDifKey* prev = nullptr;
    for (auto& [key, info] : m->m_map) {
      if (lines >= maxLines) break;
      const bool starts = !prev || !m->m_map.key_comp().IsPartialMatch(*prev, key);
      if (starts) {
        if (prev) {
          os << "\n\n";
          lines += 2;
        }
        WriteValueText(col, key.m_aVal[s], os);
      }
      os << "\n";
      if (x && xc >= 0) x->WriteValueText(static_cast<uint32_t>(xc), key.m_aVal[s ^ 1], os);
      os << "  (" << info.m_nCount << ")";
      ++lines;
      ++written;
      prev = &key;
    }
  }
  if (written < total) os << "\n\n" << (total - written) << " additional item(s) not shown";
  return 1;
}

// ---- pending queues ----------------------------------------------------------------------------

template <class T>
int32_t CDOstrelCmp<T>::AddPendingUpdateDif(uint32_t col) {
  if (!IsUpdateCol(col)) return 0;
  tagRsColExCmp& ex = m_vColEx[col];
  if (ex.m_nUpdCount[1] == 0) AddToUpdList(1, col);
  ++ex.m_nUpdCount[1];
  const int64_t xc = GetColX(col);
  if (GetColEffectiveDifCount(col) == 0 && xc >= 0 && m_pCmp) {
    const uint32_t s = GetSide();
    uint32_t cols[2];
    cols[s] = col;
    cols[s ^ 1] = static_cast<uint32_t>(xc);
    m_pCmp->RemoveFromDifList(tagColPair(cols));
  }
  return 1;
}

template <class T>
uint16_t CDOstrelCmp<T>::AddPendingUpdate(uint64_t itemID, bool front) {
  const RowT* row = m_pCmp ? m_pCmp->GetRowFromItemID(static_cast<int>(GetSide()), itemID) : nullptr;
  if (!row) return 0;
  uint16_t n = 0;
  for (uint32_t c = 0; c < m_vColEx.size(); ++c) {
    if (!IsColDif(row, c) || AddPendingUpdateDif(c) != 1) continue;
    ++n;
    if (IsCountUniqueDif(c)) RemoveDifValBoth(itemID, c);
  }
  if (n) PushPending(Upd, itemID, front);
  return n;
}

template <class T>
uint16_t CDOstrelCmp<T>::ResetUpdates(const RowT*, uint32_t col, bool dryRun) {
  if (!IsUpdateCol(col)) return 0;
  if (dryRun) return 1;
  const int64_t xc = GetColX(col);
  if (GetColEffectiveDifCount(col) == 0 && xc >= 0 && m_pCmp) {
    const uint32_t s = GetSide();
    uint32_t cols[2];
    cols[s] = col;
    cols[s ^ 1] = static_cast<uint32_t>(xc);
    m_pCmp->AddToDifList(tagColPair(cols));
  }
  tagRsColExCmp& ex = m_vColEx[col];
  if (ex.m_nUpdCount[1] && --ex.m_nUpdCount[1] == 0) RemoveFromUpdList(1, col);
  return 1;
}

template <class T>
uint16_t CDOstrelCmp<T>::ResetUpdates(uint64_t itemID, bool dryRun) {
  const RowT* row = m_pCmp ? m_pCmp->GetRowFromItemID(static_cast<int>(GetSide()), itemID) : nullptr;
  if (!row) return 0;
  uint16_t n = 0;
  for (uint32_t c = 0; c < m_vColEx.size(); ++c) {
    if (!IsColDif(row, c) || !ResetUpdates(row, c, dryRun)) continue;
    ++n;
    if (!dryRun && IsCountUniqueDif(c)) AddDifValBoth(itemID, c);
  }
  return n;
}

template <class T>
void CDOstrelCmp<T>::SetColUpdatable(const char* columnName, bool on) {
  const int64_t col = this->GetResultSetCol(columnName, true);
  if (!HasColEx(col) || m_vColEx[col].m_up.m_bUpdate == on) return;
  m_vColEx[col].m_up.m_bUpdate = on;
  const int64_t xc = GetColX(col);
  if (xc < 0 || !m_pCmp) return;
  const uint32_t s = GetSide();
  uint32_t cols[2];
  cols[s] = static_cast<uint32_t>(col);
  cols[s ^ 1] = static_cast<uint32_t>(xc);
  const tagColPair pair(cols);
  std::vector<uint64_t> queued;
  GetPendings(Upd, queued);
  tagRsColExCmp& ex = m_vColEx[col];
  if (on) {
    for (uint64_t id : queued) {
      if (!IsColDif(m_pCmp->GetRowFromItemID(static_cast<int>(s), id), col)) continue;
      ++ex.m_nUpdCount[1];
      m_pCmp->IncrementItemIDUpdateCount(id);
      if (IsCountUniqueDif(col)) RemoveDifValBoth(id, static_cast<uint32_t>(col));
    }
    if (ex.m_nUpdCount[1] > 0) {
      AddToUpdList(1, static_cast<uint32_t>(col));
      if (GetColEffectiveDifCount(col) == 0) m_pCmp->RemoveFromDifList(pair);
    }
    return;
  }
  if (ex.m_nUpdCount[1] > 0) {
    if (GetColEffectiveDifCount(col) == 0) m_pCmp->AddToDifList(pair);
    RemoveFromUpdList(1, static_cast<uint32_t>(col));
    ex.m_nUpdCount[1] = 0;
  }
  bool emptied = false;
  for (uint64_t id : queued) {
    if (!IsColDif(m_pCmp->GetRowFromItemID(static_cast<int>(s), id), col)) continue;
    emptied |= m_pCmp->DecrementItemIDUpdateCount(id) == 0;
    if (IsCountUniqueDif(col)) AddDifValBoth(id, static_cast<uint32_t>(col));
  }
  if (!emptied) return;
  std::lock_guard g(m_lockQueue[Upd]);
  auto& q = m_qPending[Upd];
  q.erase(std::remove_if(q.begin(), q.end(), [&](uint64_t id) { return !m_pCmp->IsPendingUpdateItemID(id); }),
          q.end());
}

// ---- script as XML ---------------------------------------------------------------------------------

template <class T>
struct CDOstrelCmp<T>::tagScriptAsXMLParam {
  CDOstrelCmp* m_pDo = nullptr;
  std::vector<int64_t> m_vRows;
  COstrelScriptAs* m_pScriptAs = nullptr;
  uint32_t m_nFlags = 0;
};

template <class T>
int32_t CDOstrelCmp<T>::ScriptAsXMLThread(const std::vector<uint64_t>& items, COstrelScriptAs* scriptAs,
                                          uint32_t flags) {
  if (IsScriptAsXMLRunning()) return 1;
  if (!m_pCmp || !scriptAs) return -1;
  auto param = std::make_unique<tagScriptAsXMLParam>();
  try {
    param->m_vRows.reserve(items.size());
  } catch (const std::exception&) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 "Failed to reserve " + std::to_string(items.size()) + " items for script as xml",
                                 "", 0, "ScriptAsXMLThread");
    return -1;
  }
  const uint32_t side = GetSide();
  for (uint64_t item : items) {
    const tagCmpResult* r = m_pCmp->GetCmpResult(m_pCmp->GetItemID(item));
    param->m_vRows.push_back(r ? r->m_nRowID[side] : -1);
  }
  param->m_pDo = this;
  param->m_pScriptAs = scriptAs;
  param->m_nFlags = flags;
  std::unique_ptr<plt::Event> event;
  if (flags & SCRIPTASXML_WAIT) event = std::make_unique<plt::Event>(true, false);
  auto thread = std::make_unique<CQVThread>(&ScriptAsXMLProc, param.get(), CQVThread::GetWorkerThread(), 0);
  if (!CreateThreadSuspend(thread.get())) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create script as XML thread", "Create Thread", 0,
                                 "ScriptAsXMLThread");
    return -1;
  }
  thread->AddLog(m_pCmp);
  scriptAs->SetScriptAsXMLEvent(event.get());
  param.release();  // the worker frees it
  m_pThreadXML = std::move(thread);
  m_pThreadXML->Resume();
  if (event) {
    // The run's end releases the caller too: an engine that never sets its
    // event cannot hold the caller for ever.
    plt::EventPtr ended = m_pThreadXML->GetHandle();
    plt::WaitAny({event.get(), ended.get()});
    m_pThreadXML->Join();
    scriptAs->SetScriptAsXMLEvent(nullptr);
  }
  return 0;
}

template <class T>
uint32_t CDOstrelCmp<T>::ScriptAsXMLProc(void* p) {
  std::unique_ptr<tagScriptAsXMLParam> param(static_cast<tagScriptAsXMLParam*>(p));
  CDOstrelCmp* d = param->m_pDo;
  COstrelCmp<T>* cmp = d->m_pCmp;
  cmp->OnScriptAsXMLThreadBegin(static_cast<int>(d->GetSide()));
  const int32_t rc = d->ScriptAsXML(param->m_vRows, *param->m_pScriptAs, param->m_nFlags);
  if (rc > 0 && (rc & CQVThread::ResultCanceled))
    CQVMsg::Get().Log(LOGTYPE::WARNING, QVFormatMessage("Script as %1!s! task was canceled",
                                                        {param->m_pScriptAs->GetScriptAsName()})
                                            .c_str());
  cmp->OnScriptAsXMLThreadEnd(rc, 0, param->m_pScriptAs);
  return 0;
}

template <class T>
void CDOstrelCmp<T>::ClearUpdatesErrors(size_t type, CQVThread* thread) {
  std::vector<uint64_t> failed;
  {
    std::lock_guard g(m_lockQueue[type % 3]);
    failed.assign(m_qError[type % 3].begin(), m_qError[type % 3].end());
    m_qError[type % 3].clear();
  }
  // Only marks that still say failed: a result queued again since keeps its mark.
  const int side = static_cast<int>(GetSide());
  if (m_pCmp)
    failed.erase(std::remove_if(failed.begin(), failed.end(),
                                [&](uint64_t id) {
                                  const tagCmpResult* r = m_pCmp->GetCmpResult(id);
                                  return !r || r->m_cSync[side] != tagCmpResult::SyncFailed;
                                }),
                 failed.end());
  if (m_pCmp && !failed.empty())
    m_pCmp->ClearUpdateStatus(static_cast<int>(GetSide()), SYNCITEM_UPDTYPE::GetFromID(static_cast<uint32_t>(type)),
                              failed);
  if (m_nErrors[type % 3].exchange(0) != 0) OnClearUpdateError(thread, type % 3);
}

template <class T>
void CDOstrelCmp<T>::OnFirstUpdate(CQVThread* thread, size_t type) {
  if (m_pCmp)
    m_pCmp->OnFirstUpdate(thread, static_cast<int>(GetSide()), SYNCITEM_UPDTYPE::GetFromID(static_cast<uint32_t>(type)));
}

template <class T>
void CDOstrelCmp<T>::OnRemoveLastUpdate(CQVThread* thread, size_t type) {
  if (m_pCmp)
    m_pCmp->OnRemoveLastUpdate(thread, static_cast<int>(GetSide()),
                               SYNCITEM_UPDTYPE::GetFromID(static_cast<uint32_t>(type)));
}

template <class T>
void CDOstrelCmp<T>::OnFirstUpdateError(CQVThread* thread, size_t type) {
  if (m_pCmp)
    m_pCmp->OnFirstUpdateError(thread, static_cast<int>(GetSide()),
                               SYNCITEM_UPDTYPE::GetFromID(static_cast<uint32_t>(type)));
}

template <class T>
void CDOstrelCmp<T>::OnClearUpdateError(CQVThread* thread, size_t type) {
  if (m_pCmp)
    m_pCmp->OnClearUpdateError(thread, static_cast<int>(GetSide()),
                               SYNCITEM_UPDTYPE::GetFromID(static_cast<uint32_t>(type)));
}
