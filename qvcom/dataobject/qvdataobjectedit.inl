// Row edits, moves and key lookup of CQVDataObject<T>; included by qvdataobject.h.
#pragma once

template <class T>
void CQVDataObject<T>::AttachHandle(CQVTr* tr) {
  m_hdbc = tr ? tr->Gethdbc() : nullptr;
}

template <class T>
uint64_t CQVDataObject<T>::DiscardDeletes(uint64_t reserveHint) {
  if (!m_pPrimary && !m_pDeleted) return 0;
  uint64_t n = DropDeleteBuffer();
  if (!m_pPrimary) return n;
  QVRowIDs old(std::move(*m_pPrimary));
  m_pPrimary->clear();
  try {
    if (reserveHint) m_pPrimary->reserve(reserveHint);
  } catch (const std::bad_alloc&) {
    // The hint only saves regrowth.
  }
  for (uint64_t id : old) {
    RowT* row = GetRowFromID(id);
    if (row && ROW_STATUS::GetFromVal(GetRowCtrl(row)->m_nStatus) == ROW_STATUS::Delete) {
      OnEraseRow(row);
      PushFree(id);
      ++n;
    } else {
      m_pPrimary->push_back(id);
    }
  }
  return n;
}

template <class T>
void CQVDataObject<T>::DiscardUpdates() {
  if (!m_pPrimary && !m_pDeleted) return;
  DropDeleteBuffer();
  if (!m_pPrimary) return;
  for (uint64_t i = m_pPrimary->size(); i-- > 0;) {
    uint64_t id = (*m_pPrimary)[i];
    RowT* row = GetRowFromID(id);
    const ROW_STATUS& s = ROW_STATUS::GetFromVal(row ? GetRowCtrl(row)->m_nStatus : 0);
    if (s == ROW_STATUS::NewModified || s == ROW_STATUS::DataModified) {
      OnEraseRow(row);
      m_pPrimary->erase(m_pPrimary->begin() + static_cast<int64_t>(i));
      PushFree(id);
    }
  }
}

template <class T>
void CQVDataObject<T>::ResetUpdates(bool dropDeleted) {
  if (!m_pPrimary && !m_pDeleted) return;
  DropDeleteBuffer();
  if (m_pPrimary) {
    for (uint64_t i = 0; i < m_pPrimary->size();) {
      uint64_t id = (*m_pPrimary)[i];
      RowT* row = GetRowFromID(id);
      tagRowCtrl* c = GetRowCtrl(row);
      if (!c || ROW_STATUS::GetFromVal(c->m_nStatus) == ROW_STATUS::NotModified) {
        ++i;
        continue;
      }
      uint8_t val = c->m_nStatus;
      OnResetUpdate(row, val);
      if (dropDeleted && ROW_STATUS::GetFromVal(val) == ROW_STATUS::Delete) {
        OnEraseRow(row);
        PushFree(id);
        m_pPrimary->erase(m_pPrimary->begin() + static_cast<int64_t>(i));
        continue;
      }
      c->m_nStatus = ROW_STATUS::NotModified.Val();
      c->m_nSQLStatus = 0;
      ++i;
    }
  }
  OnResetUpdates();
}

template <class T>
typename CQVDataObject<T>::RowT* CQVDataObject<T>::CopyRow(RowT* dst, CQVDataObject* src, const RowT* srcRow,
                                                            uint32_t flags) {
  if (!dst || !srcRow) return nullptr;
  if (src && src->GetDynColumnCount() != GetDynColumnCount()) return nullptr;
  // A row of another layout would be cut or read past its end.
  if (src && src->m_nRowSize != m_nRowSize) return nullptr;
  bool sameHeap = src && src->GetHeap() == GetHeap();
  if (dst != srcRow) std::memcpy(static_cast<void*>(dst), srcRow, m_nRowSize);
  if ((!HasDynColumns() && !(src && src->HasDynColumns())) || ((flags & qvdo::AddShareBufs) && sameHeap)) return dst;
  for (tagBoundColAttr* col : m_vDynCols) {
    SQLLEN* ind = GetINDPtr(dst, *col);
    void** slot = static_cast<void**>(GetValPtrDyn(dst, *col));
    // A value kept in its slot came with the row's bytes.
    if (*ind == SQL_NULL_DATA || qvdyn::IsInline(slot)) continue;
    const void* from = *slot;
    *slot = nullptr;
    uint64_t len = *ind > 0 ? static_cast<uint64_t>(*ind) : 0;
    uint64_t total = len + qvdo::TerminatorSize(col->m_nCType);
    void* p = DynAlloc(total ? total : 1);
    if (!p) {
      CQVMsg::Get().GetLastError("Copy Dynamic Buffer", 0, "CopyRow");
      std::string text =
          QVFormatMessage("Failed to allocate %1!d! bytes for copying row dynamic buffer for column %2!s!",
                          {static_cast<int64_t>(total), col->m_szName ? col->m_szName : ""});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), 0, "CopyRow", 0);
      *ind = SQL_NULL_DATA;
      continue;
    }
    if (from && total) std::memcpy(p, from, total);
    *slot = p;
  }
  // The copy owns what it holds, whatever the source row said.
  GetRowCtrl(dst)->m_bBorrowedBufs = false;
  return dst;
}

template <class T>
int32_t CQVDataObject<T>::MoveRows(CQVDataObject* target, uint64_t first, uint64_t count) {
  if (!target || target == this || target->m_nRowSize != m_nRowSize) return -1;
  if (first == 0 && count == qvdo::None && !HasDynColumns() && !target->HasDynColumns()) return MoveAllRows(target);
  if (!m_pPrimary || m_pPrimary->empty()) return 0;
  uint64_t total = m_pPrimary->size();
  uint64_t n = count == qvdo::None ? total - (first < total ? first : total) : count;
  if (first >= total || n == 0) return -1;
  // A range past the last row is refused rather than read beyond it.
  if (n > total - first) return -1;
  if (target->ReserveRows(n + target->GetBaseCount()) < 0) return -1;
  bool sameHeap = target->GetHeap() == GetHeap();
  std::vector<uint64_t> moved;
  moved.reserve(n);
  for (uint64_t i = first; i < first + n; ++i) {
    RowT* row = GetRow(i);
    uint64_t id;
    RowT* added = target->AddRow(id, this, row, qvdo::AddShareBufs);
    if (!added) continue;
    if (!sameHeap) ReleaseDynBuffers(row);
    moved.push_back(i);
  }
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    uint64_t id = (*m_pPrimary)[*it];
    m_pPrimary->erase(m_pPrimary->begin() + static_cast<int64_t>(*it));
    if (sameHeap) {
      // The target took the buffers over; the freed row must not name them.
      RowT* row = GetRowFromID(id);
      for (tagBoundColAttr* col : m_vDynCols) {
        *GetINDPtr(row, *col) = SQL_NULL_DATA;
        *static_cast<void**>(GetValPtrDyn(row, *col)) = nullptr;
      }
    }
    PushFree(id);
  }
  return 0;
}

template <class T>
int32_t CQVDataObject<T>::MoveAllRows(CQVDataObject* target) {
  if (!m_pBuf || !target->m_pBuf || !target->m_pFree || !target->m_pPrimary || !target->m_pDeleted) return -1;
  try {
    target->m_pFree->reserve(target->m_pFree->size() + (m_pFree ? m_pFree->size() : 0));
    target->m_pPrimary->reserve(target->m_pPrimary->size() + (m_pPrimary ? m_pPrimary->size() : 0));
    target->m_pDeleted->reserve(target->m_pDeleted->size() + (m_pDeleted ? m_pDeleted->size() : 0));
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().SetLastMessage(0, "Failed to reserve items for moving rows.", 0, "MoveAllRows", 0);
    return -1;
  }
  bool stopped = false;
  int64_t offset = m_pBuf->Move(*target->m_pBuf, stopped);
  if (stopped) return qvbuf::Stopped;
  if (offset < 0) return -1;
  QVRowIDs* from[] = {m_pFree, m_pPrimary, m_pDeleted};
  QVRowIDs* to[] = {target->m_pFree, target->m_pPrimary, target->m_pDeleted};
  for (int k = 0; k < 3; ++k) {
    if (!from[k]) continue;
    for (uint64_t id : *from[k]) to[k]->push_back(id + static_cast<uint64_t>(offset));
    from[k]->clear();
    from[k]->shrink_to_fit();
  }
  return 0;
}

template <class T>
uint64_t CQVDataObject<T>::BuildMap(int64_t offset, uint32_t flags) {
  auto& entry = m_mapKeys[offset];
  bool noCase = flags & qvdo::NoCase;
  if (noCase)
    entry.second.clear();
  else
    entry.first.clear();
  if (m_pPrimary) {
    for (uint64_t id : *m_pPrimary) {
      RowT* row = GetRowFromID(id);
      char* base = reinterpret_cast<char*>(row);
      SQLLEN ind = *reinterpret_cast<SQLLEN*>(base + offset - static_cast<int64_t>(sizeof(SQLLEN)));
      if (ind == SQL_NULL_DATA) continue;
      const char* text =
          (flags & qvdo::DynText) ? static_cast<const char*>(qvdyn::ValueOf(base + offset)) : base + offset;
      std::string key = qvdo::RTrim(text);
      if (noCase)
        entry.second.emplace(std::move(key), id);
      else
        entry.first.emplace(std::move(key), id);
    }
  }
  return noCase ? entry.second.size() : entry.first.size();
}

template <class T>
uint64_t CQVDataObject<T>::FindRowID(const char* text, int64_t offset, uint32_t flags) {
  if (flags & qvdo::UseMap) {
    bool noCase = flags & qvdo::NoCase;
    auto it = m_mapKeys.find(offset);
    if ((flags & qvdo::BuildIfMissing) &&
        (it == m_mapKeys.end() || (noCase ? it->second.second.empty() : it->second.first.empty()))) {
      BuildMap(offset, flags);
      it = m_mapKeys.find(offset);
    }
    if (it != m_mapKeys.end()) {
      std::string key = text ? text : "";
      if (noCase) {
        auto k = it->second.second.find(key);
        return k == it->second.second.end() ? qvdo::None : k->second;
      }
      auto k = it->second.first.find(key);
      return k == it->second.first.end() ? qvdo::None : k->second;
    }
  }
  uint64_t index;
  if (!FindEx(text, offset, index, flags & qvdo::NoCase)) return qvdo::None;
  return GetRowID(index);
}

template <class T>
typename CQVDataObject<T>::RowT* CQVDataObject<T>::FindEx(const char* text, int64_t offset, uint64_t& index,
                                                            bool noCase) const {
  index = qvdo::None;
  if (!text || !m_pPrimary) return nullptr;
  for (uint64_t i = 0; i < m_pPrimary->size(); ++i) {
    RowT* row = GetRowFromID((*m_pPrimary)[i]);
    char* base = reinterpret_cast<char*>(row);
    SQLLEN ind = *reinterpret_cast<SQLLEN*>(base + offset - static_cast<int64_t>(sizeof(SQLLEN)));
    if (ind == SQL_NULL_DATA) continue;
    const char* val = base + offset;
    if ((noCase ? strcasecmp(val, text) : std::strcmp(val, text)) == 0) {
      index = i;
      return row;
    }
  }
  return nullptr;
}
