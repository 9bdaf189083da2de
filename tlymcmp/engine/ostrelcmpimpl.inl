// Bodies of COstrelCmp<T> (ostrelcmp.h).
#pragma once

namespace cmpdetail {
// Drops leading (front) or trailing blanks of a value of `unit` bytes per
// character; true when some were dropped.
inline bool TrimBlanks(const void*& v, int64_t& len, int unit, bool front) {
  const char* p = static_cast<const char*>(v);
  int64_t n = len;
  auto blank = [&](int64_t at) { return p[at] == ' ' && (unit == 1 || p[at + 1] == 0); };
  if (front) {
    while (n >= unit && blank(0)) {
      p += unit;
      n -= unit;
    }
  } else {
    while (n >= unit && blank(n - unit)) n -= unit;
  }
  bool trimmed = n != len;
  v = p;
  len = n;
  return trimmed;
}

// Whether two values hold the same n bytes; most values a join meets are a
// few bytes long, where a call of the library's memcmp costs more than the
// comparison.
inline bool SameBytes(const void* a, const void* b, size_t n) {
  const unsigned char* x = static_cast<const unsigned char*>(a);
  const unsigned char* y = static_cast<const unsigned char*>(b);
  switch (n) {
    case 4: return std::memcmp(x, y, 4) == 0;
    case 8: return std::memcmp(x, y, 8) == 0;
    default: break;
  }
  if (n > 16) return std::memcmp(x, y, n) == 0;
  unsigned char d = 0;
  for (size_t i = 0; i < n; ++i) d |= x[i] ^ y[i];
  return d == 0;
}

// Whether a type id is of an integer SQL type, and a C type one whose every
// value an int64_t holds.
inline bool IsIntegerType(uint16_t type) {
  int16_t sqlType = 0, key = 0;
  COstrelCmpTable::GetTypeOfID(type, sqlType, key);
  return sqlType == SQL_INTEGER || sqlType == SQL_SMALLINT || sqlType == SQL_TINYINT || sqlType == SQL_BIGINT;
}
inline bool IsInt64CType(int16_t ctype) {
  switch (ctype) {
    case SQL_C_SLONG: case SQL_C_ULONG: case SQL_C_SSHORT: case SQL_C_USHORT:
    case SQL_C_STINYINT: case SQL_C_UTINYINT: case SQL_C_SBIGINT:
      return true;
    default:
      return false;
  }
}
// The integer at p, of C type ctype (IsInt64CType).
inline int64_t ReadInt64(const void* p, int16_t ctype) {
  switch (ctype) {
    case SQL_C_SLONG: { int32_t v; std::memcpy(&v, p, 4); return v; }
    case SQL_C_ULONG: { uint32_t v; std::memcpy(&v, p, 4); return v; }
    case SQL_C_SSHORT: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case SQL_C_USHORT: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case SQL_C_STINYINT: { int8_t v; std::memcpy(&v, p, 1); return v; }
    case SQL_C_UTINYINT: { uint8_t v; std::memcpy(&v, p, 1); return v; }
    default: { int64_t v; std::memcpy(&v, p, 8); return v; }
  }
}

// What m_nSameBytes of a column pair of these type ids and C types is.
inline int8_t SameBytesEqual(uint16_t type0, uint16_t type1, int16_t ctype0, int16_t ctype1) {
  const PFCMP pf = COstrelCmpTable::GetCmpInfo(type0, type1).m_pfCmp;
  // Two decimals read as the same text are the same number, whatever their
  // types' names.
  if (pf == &CmpSQL_NUMERIC && ctype0 == SQL_C_CHAR && ctype1 == SQL_C_CHAR) return -1;
  if (type0 != type1 || ctype0 != ctype1) return 0;
  if (pf == &CmpSQL_VARCHAR && ctype0 == SQL_C_CHAR) return -1;
  if (pf == &CmpSQL_WVARCHAR && ctype0 == SQL_C_WCHAR) return -1;
  int16_t sqlType = 0, key = 0;
  COstrelCmpTable::GetTypeOfID(type0, sqlType, key);
  if (sqlType != SQL_INTEGER && sqlType != SQL_SMALLINT && sqlType != SQL_TINYINT && sqlType != SQL_BIGINT) return 0;
  switch (ctype0) {
    case SQL_C_SLONG: case SQL_C_ULONG: return 4;
    case SQL_C_SSHORT: case SQL_C_USHORT: return 2;
    case SQL_C_STINYINT: case SQL_C_UTINYINT: return 1;
    case SQL_C_SBIGINT: case SQL_C_UBIGINT: return 8;
    default: return 0;
  }
}
}  // namespace cmpdetail

template <class T>
typename COstrelCmp<T>::tagColCmp COstrelCmp<T>::MakeColCmp(const DoT* const dos[2], const tagColPair& pair,
                                                            uint32_t flags) const {
  tagColCmp cc;
  cc.m_pair = pair;
  cc.m_nFlags = flags;
  for (int s : {0, 1}) {
    const tagBoundColAttr* a = dos[s]->GetResultSetBCA(pair.m_aCol[s]);
    const tagRsColExCmp* ex = dos[s]->GetResultSetColEx(pair.m_aCol[s]);
    if (!a || !ex) return cc;
    cc.m_pBCA[s] = a;
    cc.m_pCp[s] = &ex->m_cp;
    cc.m_nIndOff[s] = a->m_nIndOffset;
    cc.m_nValOff[s] = a->m_nValueOffset;
    cc.m_bDyn[s] = a->m_bDynBuf;
    const uint64_t size = dos[s]->GetRowSize();
    cc.m_bInRow[s] = a->m_nIndOffset + sizeof(SQLLEN) <= size && a->m_nValueOffset < size;
    cc.m_bRTrimFixed[s] = GetSQLChar(GetDoIndex(dos[s])).GetRTrim().Is(RTRIM::All) && IsFixedChar(a->m_nSQLType);
    cc.m_nType[s] = dos[s]->GetResultSetDataTypeID(pair.m_aCol[s]);
    cc.m_pCmpCp[s] = cc.m_pCp[s];
  }
  cc.m_bValid = true;
  if ((flags & CMP_CONVERT) && !IsInline()) {
    // The key sort of one side orders its values as the join will compare
    // them with the matched column's (its type and its case setting).
    const int side = GetDoIndex(dos[0]);
    const DoT* other = GetDo(side ^ 1);
    const int64_t x = GetColX(side, pair.m_aCol[0]);
    if (other && other->HasResultSet() && x >= 0) {
      const tagRsColExCmp* ex = other->GetResultSetColEx(x);
      cc.m_bSortOrder = true;
      cc.m_nType[1] = other->GetResultSetDataTypeID(x);
      if (ex) cc.m_pCmpCp[1] = &ex->m_cp;
    }
  }
  // Integers order as numbers, also in a key sort against another integer type.
  for (int s : {0, 1}) cc.m_nCType[s] = cc.m_pBCA[s]->m_nCType;
  cc.m_bIntOrder = !cc.m_bDyn[0] && !cc.m_bDyn[1] && cmpdetail::IsIntegerType(cc.m_nType[0]) &&
                   cmpdetail::IsIntegerType(cc.m_nType[1]) && cmpdetail::IsInt64CType(cc.m_nCType[0]) &&
                   cmpdetail::IsInt64CType(cc.m_nCType[1]);
  // A key sort's converted order is the comparator's alone.
  if (!cc.m_bSortOrder)
    cc.m_nSameBytes = cmpdetail::SameBytesEqual(cc.m_nType[0], cc.m_nType[1], cc.m_pBCA[0]->m_nCType,
                                               cc.m_pBCA[1]->m_nCType);
  return cc;
}

template <class T>
inline bool COstrelCmp<T>::IsSameByBytes(const tagColCmp& cc, const RowT* const rows[2]) const {
  if (!cc.m_nSameBytes || !rows[0] || !rows[1] || !cc.m_bInRow[0] || !cc.m_bInRow[1]) return false;
  const void* v[2];
  SQLLEN ind[2];
  for (int s : {0, 1}) {
    const char* base = reinterpret_cast<const char*>(rows[s]);
    std::memcpy(&ind[s], base + cc.m_nIndOff[s], sizeof ind[s]);
    if (ind[s] == SQL_NULL_DATA) return false;
    const void* p = base + cc.m_nValOff[s];
    if (cc.m_bDyn[s]) {
      p = qvdyn::ValueOf(p);
      if (!p) {
        // An empty slot holds an empty value only.
        if (ind[s] != 0) return false;
        p = "";
      }
    }
    v[s] = p;
  }
  const SQLLEN n = cc.m_nSameBytes > 0 ? cc.m_nSameBytes : ind[0] == ind[1] ? ind[0] : -1;
  return n >= 0 && cmpdetail::SameBytes(v[0], v[1], static_cast<size_t>(n));
}

template <class T>
inline bool COstrelCmp<T>::IsIntOrdered(const tagColCmp& cc, const RowT* const rows[2], int32_t& r) const {
  if (!cc.m_bIntOrder || !rows[0] || !rows[1] || !cc.m_bInRow[0] || !cc.m_bInRow[1]) return false;
  int64_t v[2];
  for (int s : {0, 1}) {
    const char* base = reinterpret_cast<const char*>(rows[s]);
    SQLLEN ind;
    std::memcpy(&ind, base + cc.m_nIndOff[s], sizeof ind);
    if (ind == SQL_NULL_DATA) return false;
    v[s] = cmpdetail::ReadInt64(base + cc.m_nValOff[s], cc.m_nCType[s]);
  }
  r = v[0] < v[1] ? -1 : v[0] > v[1] ? 1 : 0;
  return true;
}

template <class T>
int32_t COstrelCmp<T>::CompareCol(const tagColCmp& cc, const RowT* const rows[2]) const {
  if (!cc.m_bValid) return 0;
  const void* v[2];
  SQLLEN ind[2];
  for (int s : {0, 1}) {
    // The store's Locate, with its checks made once.
    const RowT* row = rows[s];
    const tagBoundColAttr& a = *cc.m_pBCA[s];
    if (!row || !cc.m_bInRow[s]) {
      v[s] = nullptr;
      ind[s] = SQL_NULL_DATA;
      continue;
    }
    const char* base = reinterpret_cast<const char*>(row);
    SQLLEN n;
    std::memcpy(&n, base + a.m_nIndOffset, sizeof n);
    const void* p = base + a.m_nValueOffset;
    if (a.m_bDynBuf) {
      p = qvdyn::ValueOf(p);
      if (!p && n != SQL_NULL_DATA) p = "";
    }
    if (!p) n = SQL_NULL_DATA;
    v[s] = p;
    ind[s] = n;
  }
  const bool null0 = ind[0] == SQL_NULL_DATA, null1 = ind[1] == SQL_NULL_DATA;
  if (null0 && null1) return 0;
  if (cc.m_nSameBytes && !null0 && !null1) {
    const SQLLEN n = cc.m_nSameBytes > 0 ? cc.m_nSameBytes : ind[0] == ind[1] ? ind[0] : -1;
    if (n >= 0 && cmpdetail::SameBytes(v[0], v[1], static_cast<size_t>(n))) return 0;
  }
  const tagBoundColAttr* const* a = cc.m_pBCA;
  const tagCmpProperty* const* cp = cc.m_pCp;
  tagCmpFlag flag(ind[0], ind[1], a[0]->m_nDecimalDigits, a[1]->m_nDecimalDigits, GetTsPrec(), false);
  int32_t c;
  if (null0 || null1) {
    c = null0 ? -1 : 1;
  } else {
    c = CompareColEx(cc, v, flag);
    if (flag.HasError() && !(cc.m_nFlags & CMP_CONVERT)) AddCompareErrors(1, cc.m_pair);
    if (c == 0 || flag.HasError()) return c;
  }
  // Relaxations: trims, then the NULL rules.
  bool trimmed = false;
  int64_t len[2] = {ind[0], ind[1]};
  for (int s : {0, 1}) {
    if (len[s] <= 0) continue;
    const int unit = a[s]->m_nCType == SQL_C_WCHAR ? 2 : 1;
    if (a[s]->m_nCType != SQL_C_CHAR && unit == 1) continue;
    if (cp[s]->m_bLTrim) trimmed |= cmpdetail::TrimBlanks(v[s], len[s], unit, true);
    if (len[s] > 0 && (cp[s]->m_bRTrim || cc.m_bRTrimFixed[s]))
      trimmed |= cmpdetail::TrimBlanks(v[s], len[s], unit, false);
  }
  auto countsAsNull = [&](int s) {
    if (len[s] == 0 && cp[s]->m_bNillIsNull) return true;
    return cp[s]->m_bZeroIsNull && CQVODBCDataType::Get().IsZero(v[s], len[s], *a[s]);
  };
  if (null0 || null1) {
    const int present = null0 ? 1 : 0;
    return countsAsNull(present) ? 0 : c;
  }
  if (countsAsNull(0) && countsAsNull(1)) return 0;
  if (!trimmed) return c;
  tagCmpFlag again(len[0], len[1], a[0]->m_nDecimalDigits, a[1]->m_nDecimalDigits, GetTsPrec(), true);
  return CompareColEx(cc, v, again);
}

template <class T>
bool COstrelCmp<T>::ComparePairOfRow(RowT* const rows[2], const tagColCmp& cc) {
  // The rows are read where they are: a copy of the pair would load both
  // pointers at once, which waits for their stores to leave the store
  // buffer (behind the stores into rows that are not in the cache yet).
  const RowT* const* crows = rows;
  const tagColPair& p = cc.m_pair;
  // Values of the same bytes are equal whether or not the column is ignored.
  const int32_t c = IsSameByBytes(cc, crows) || IsIgnoreCol(crows, p) ? 0 : CompareCol(cc, crows);
  if (c != 0 && GetDo(0)->GetColDifCount(p.m_aCol[0]) == 0) {
    IncrementColSameDifCount(0);
    DecrementColSameDifCount(1);
    AddToDifList(p);
  }
  for (int s : {0, 1}) GetDo(s)->SetColDif(rows[s], p.m_aCol[s], c != 0 ? DoT::DifDiffers : DoT::DifEqual);
  if (c == 0) return false;
  for (int s : {0, 1}) {
    GetDo(s)->IncrementColDifCount(p.m_aCol[s]);
    GetDo(s)->AddDifVal(crows, p.m_aCol);
  }
  return true;
}

template <class T>
uint16_t COstrelCmp<T>::CompareRow(RowT* const rows[2], const std::vector<tagColPair>& pairs) {
  const DoT* dos[2] = {GetDo(0), GetDo(1)};
  uint16_t n = 0;
  for (const tagColPair& p : pairs) n += ComparePairOfRow(rows, MakeColCmp(dos, p, 0)) ? 1 : 0;
  return n;
}

template <class T>
uint16_t COstrelCmp<T>::CompareRow(RowT* const rows[2], const std::vector<tagColCmp>& pairs) {
  uint16_t n = 0;
  for (const tagColCmp& cc : pairs) n += ComparePairOfRow(rows, cc) ? 1 : 0;
  return n;
}

template <class T>
void COstrelCmp<T>::InitComparison() {
  {
    std::lock_guard g(m_lockDifCols);
    m_vDifPairs.clear();
  }
  CaptureSQLChar(0);
  CaptureSQLChar(1);
  CaptureTsPrec();
  std::vector<tagColPair> old = GetComparisonKey(), key;
  GetEffectiveKey(key);
  if (!old.empty() && old != key) NotifyParentWindow(WM_KEY_CHANGED, 0, 0, CQVThread::GetWorkerThread() != nullptr);
  const int16_t columns = static_cast<int16_t>(m_vCmpPairs.size() + key.size());
  SetComparisonKey(std::move(key));
  ClearCompareErrors();
  ClearUniqueDif();
  StartCounters(IsInline(), columns);
  m_nPos[0] = m_nPos[1] = 0;
}

template <class T>
int32_t COstrelCmp<T>::Compare() {
  const uint64_t n = GetReserveItemCount();
  try {
    ReserveResults(n);
  } catch (const std::bad_alloc&) {
    std::string text = "Failed to reserve " + QVFormatCounterText(static_cast<int64_t>(n)) + " items for " +
                       (GetNode() ? GetNode()->GetNodeName() : std::string()) + " comparison results. " +
                       "Please use an inline comparison for comparing resultsets larger than available memory.";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), 0, "Compare", -1);
    FreeResults();
    return -1;
  }
  InitComparison();
  return Tallymatch();
}

template <class T>
void COstrelCmp<T>::NoteDuplicateKey(int side, RowT* row, int64_t rowID, const std::vector<tagColCmp>& keyCmp,
                                     CJoinFeed* feed, int32_t order) {
  DoT* d = GetDo(side);
  if (!row || !d) return;
  RowT* prev = m_pPrevRow[side];
  m_pPrevRow[side] = row;
  const int64_t prevID = m_nPrevRowID[side];
  m_nPrevRowID[side] = rowID;
  if (!prev || !d->HasKey()) return;
  if ((order == kOrderUnknown ? CompareForSort(prev, row, keyCmp) : order) != 0) return;
  if (feed) {
    feed->m_vDupRows[side].push_back(static_cast<uint64_t>(prevID));
    feed->m_vDupRows[side].push_back(static_cast<uint64_t>(rowID));
    if (feed->m_nFirstDupSide < 0) {
      feed->m_nFirstDupSide = side;
      feed->m_nFirstDupRow = rowID;
    }
    return;
  }
  d->AddDuplicateKeyRow(static_cast<uint64_t>(prevID));
  d->AddDuplicateKeyRow(static_cast<uint64_t>(rowID));
  WarnDuplicateKey(side, rowID);
}

template <class T>
void COstrelCmp<T>::WarnDuplicateKey(int side, int64_t rowID) {
  DoT* d = GetDo(side);
  if (m_bDupWarned || !d) return;
  // Once per comparison: a where clause on this key would write every one
  // of these rows, so they are not synchronised.
  m_bDupWarned = true;
  std::string key;
  std::string text;
  {
    GETTEXT gt(255, 0x2400200);
    for (size_t i = 0; i < d->GetKey().size(); ++i) {
      if (i) key += "-";
      const char* t = d->GetItemTextFromRowID(rowID, d->GetKey()[i], gt, nullptr);
      key += t ? t : "";
    }
  }
  text = std::string(side ? "Right" : "Left") + " side rows share the comparison key '" + key +
         "'; rows with duplicate keys are not synchronised";
  CQVMsg::Get().Log(LOGTYPE::WARNING, text.c_str());
}

template <class T>
int32_t COstrelCmp<T>::Tallymatch() {
  return TallymatchFrom(nullptr);
}

template <class T>
int32_t COstrelCmp<T>::TallymatchFrom(CJoinFeed* feed) {
  // The fed side's count is known only at its end: it is not asked of a
  // store that is still being filled.
  const int fed = feed ? feed->GetSide() : -1;
  const uint64_t count[2] = {fed == 0 ? 0 : GetRowCount(0), fed == 1 ? 0 : GetRowCount(1)};
  RowT* rows[2];
  int64_t ids[2];
  bool more[2];
  auto load = [&](int s) {
    if (s == fed) return feed->Load(m_nPos[s], rows[s], ids[s]);
    LoadRow(s, count[s], rows[s], ids[s]);
    return m_nPos[s] < count[s];
  };
  for (int s : {0, 1}) {
    m_pPrevRow[s] = nullptr;
    m_nPrevRowID[s] = -1;
    if (GetDo(s) && !feed) GetDo(s)->ClearDuplicateKeys();
  }
  m_bDupWarned = false;
  // A run read in batches is told of a missing key once, by the run.
  if (!feed && !IsInlineBatch(0) && !IsInlineBatch(1)) WarnNoComparisonKey();
  // Every row compares the same pairs: their columns are looked up once.
  const std::vector<tagColPair> key = GetComparisonKey();
  const bool both = GetDo(0) && GetDo(1);
  const bool pairedKey = both && IsKeyOrderOfPairs();
  const std::vector<tagColCmp> keyCmp = pairedKey ? MakePairCmp(key) : std::vector<tagColCmp>();
  const std::vector<tagColCmp> pairCmp = both ? MakePairCmp(m_vCmpPairs) : std::vector<tagColCmp>();
  std::vector<tagColCmp> dupCmp[2];
  for (int s : {0, 1})
    if (GetDo(s)) dupCmp[s] = MakeSortCmp(*GetDo(s), GetDo(s)->GetKey());
  // A fed row must not sort before the one fed before it: the side's sort
  // would then reorder the rows the join has already walked. The test is
  // the sort's own.
  // One comparison with the row before tells both the order and a
  // duplicate key.
  auto next = [&](int s) {
    RowT* prev = m_pPrevRow[s];
    more[s] = load(s);
    int32_t order = kOrderUnknown;
    if (s == fed && more[s] && prev) {
      order = CompareForSort(prev, rows[s], dupCmp[s]);
      if (order > 0) {
        feed->GiveUp();
        more[s] = false;
      }
    }
    if (more[s]) NoteDuplicateKey(s, rows[s], ids[s], dupCmp[s], feed, order);
  };
  for (int s : {0, 1}) next(s);
  tagCmpRowFilterOption opt;
  ClearStatus();
  PushStatus(BASE_STATUS::COMPARING);
  NotifyCompare(WM_COMPARE_BEGIN);
  bool stopped = false;
  // The rows matched equal and the rows of each side with a text to show
  // are counted here and added to the totals a batch at a time: an atomic
  // add for each of every row's counts cost a tenth of the join.
  int64_t sameRows = 0, texts[2] = {0, 0};
  uint32_t unadded = 0;
  auto addCounts = [&] {
    if (sameRows) AddRowSameCount(sameRows);
    for (int s : {0, 1})
      if (texts[s]) AddSelectTextCount(s, texts[s]);
    sameRows = texts[0] = texts[1] = 0;
    unadded = 0;
  };
  for (;;) {
    if (++unadded == kCountsEvery) addCounts();
    // A stop of a join that follows a side leaves it to the stores' join.
    if (feed && (feed->IsGivenUp() || IsCompareStopSignaled())) {
      addCounts();
      feed->GiveUp();
      PopStatus();
      return 0;
    }
    const bool done0 = !more[0], done1 = !more[1];
    if (done0 && done1) {
      PopStatus();
      break;
    }
    if (IsCompareStopSignaled()) {
      PopStatus();
      PushStatus(AllowContinue() ? BASE_STATUS::STOPPED : BASE_STATUS::Canceled);
      stopped = true;
      break;
    }
    bool has[2] = {!done0, !done1};
    if (!done0 && !done1) {
      const RowT* const* crows = rows;
      const int32_t k = pairedKey ? CompareCols(crows, keyCmp) : CompareKey(crows, key);
      if (k < 0) has[1] = false;
      if (k > 0) has[0] = false;
    }
    {
      RowT* const pre[2] = {has[0] ? rows[0] : nullptr, has[1] ? rows[1] : nullptr};
      const bool missing[2] = {!has[0], !has[1]};
      OnPreCompareResult(pre, missing);
    }
    tagCmpResult rec(has[0] ? ids[0] : -1, has[1] ? ids[1] : -1);
    if (has[0] && has[1]) {
      rec.m_nDifCount = static_cast<int16_t>(CompareRow(rows, pairCmp));
      if (rec.m_nDifCount)
        IncrementRowDifCount();
      else
        ++sameRows;
    }
    OnComparisonResultAdding(rec);
    // A result is shown (kept in the primary list) when it passes the filter.
    const bool shown = IsPassBaseRowFilter(rec, opt);
    AppendResult(rec, shown);
    if (shown)
      for (int s : {0, 1}) texts[s] += IsSelectText(rec, s) ? 1 : 0;
    for (int s : {0, 1}) {
      if (!has[s]) {
        IncrementRowNewCount(s ^ 1);
        continue;
      }
      ++m_nPos[s];
      next(s);
    }
  }
  addCounts();
  if (feed) {
    // The fed side is read whole now: its duplicate keys go to its store.
    for (int s : {0, 1}) {
      if (!GetDo(s)) continue;
      GetDo(s)->ClearDuplicateKeys();
      for (uint64_t rowID : feed->m_vDupRows[s]) GetDo(s)->AddDuplicateKeyRow(rowID);
    }
    if (feed->m_nFirstDupSide >= 0) WarnDuplicateKey(feed->m_nFirstDupSide, feed->m_nFirstDupRow);
  }
  for (DoT* d : m_pDo)
    if (d) d->OnPostProcessRetrieve();
  OnPostProcessRetrieve();
  if (IsPostCompareSort())
    SortResults([this](const tagCmpResult& a, const tagCmpResult& b) { return PostCompareSort(a, b); });
  SetCompared(true);
  NotifyCompare(WM_COMPARE_END);
  return stopped ? CMP_STOPPED : 0;
}

template <class T>
bool COstrelCmp<T>::IsPassBaseRowFilter(const tagCmpResult& r, const tagCmpRowFilterOption& opt) const {
  using O = tagCmpRowFilterOption;
  if (opt.IsEmpty()) return true;
  const bool matched = r.IsMatch();
  auto mark = [&](int s) { return r.m_cSync[s]; };
  const uint32_t f = opt.m_nFlags;
  if (opt.HasStateBits()) {
    if ((f & O::Dif) && matched && r.m_nPendingUpdCount < r.m_nDifCount) return true;
    if ((f & O::Same) && matched && r.m_nDifCount == 0) return true;
    for (int s : {0, 1}) {
      const bool has = !r.IsMissing(s);
      const bool newBit = (f & (s ? O::New1 : O::New0)) != 0;
      if (newBit && !matched && has && !IsSynchronized(mark(0)) && !IsSynchronized(mark(1))) return true;
      if ((f & O::Same) && !matched && has && mark(s ^ 1) == tagCmpResult::SyncApplied) return true;
    }
    for (int s : {0, 1}) {
      const bool queued = mark(s) == tagCmpResult::SyncQueued;
      if ((f & O::SideBit(O::QueuedDel0, s)) && !matched && !r.IsMissing(s) && queued) return true;
      if ((f & O::SideBit(O::QueuedIns0, s)) && !matched && r.IsMissing(s) && queued) return true;
      if ((f & O::SideBit(O::QueuedUpd0, s)) && matched && queued) return true;
      if ((f & O::SideBit(O::Errors0, s)) && mark(s) == tagCmpResult::SyncFailed) return true;
    }
  }
  const RowT* rows[2] = {GetRow(0, r.m_nRowID[0]), GetRow(1, r.m_nRowID[1])};
  // A queued update of the side covers the column's difference.
  auto covers = [&](int s, uint32_t col) {
    return mark(s) == tagCmpResult::SyncQueued && GetDo(s)->IsUpdateCol(col);
  };
  if (matched) {
    for (const tagColPair& p : opt.m_vPairs) {
      if (!GetDo(0)->IsColDif(rows[0], p.m_aCol[0])) continue;
      if (covers(0, p.m_aCol[0])) continue;
      if (!covers(1, p.m_aCol[1])) return true;
    }
  }
  if (!matched || (opt.m_vCols[0].empty() && opt.m_vCols[1].empty())) return false;
  for (int s : {0, 1})
    for (uint32_t c : opt.m_vCols[s])
      if (covers(s, c) && GetDo(s)->IsColDif(rows[s], c)) return true;
  return false;
}

template <class T>
bool COstrelCmp<T>::IsPassRowFilter(uint64_t itemID, const tagCmpRowFilterOption& opt) {
  const tagCmpResult* r = GetCmpResult(itemID);
  if (!r || !IsPassBaseRowFilter(*r, opt)) return false;
  if (!opt.m_search.IsEffective()) return true;
  tagCmpRowFilterWork work(opt);
  return IsPassRowFilter(itemID, opt, work);
}

template <class T>
bool COstrelCmp<T>::IsPassRowFilter(uint64_t itemID, const tagCmpRowFilterOption& opt, tagCmpRowFilterWork& work) {
  const tagCmpResult* r = GetCmpResult(itemID);
  if (!r || !IsPassBaseRowFilter(*r, opt)) return false;
  const SEARCHTEXT_CMP& search = opt.m_search;
  if (!search.IsEffective()) return true;
  GETTEXT& gt = work.Text();
  auto holds = [&](const std::string& word) {
    for (uint32_t s = work.m_nFirst; s < work.m_nEnd && s < 2; ++s) {
      if (r->IsMissing(static_cast<int>(s))) continue;
      for (uint32_t col : search.GetColumns(s)) {
        const char* t = GetDisplayTextItemID(static_cast<int>(s), itemID, col, gt);
        std::string text = t ? t : "";
        SEARCHTEXT_ANC::ToLower(text);
        if (text.find(word) != std::string::npos) return true;
      }
    }
    return false;
  };
  for (const tagSearchWord& w : search.GetWords()) {
    std::string word = w.m_strWord;
    SEARCHTEXT_ANC::ToLower(word);
    if (holds(word) == w.m_bExcluded) return false;
  }
  return true;
}

// ---- synchronisation queues --------------------------------------------------------------

template <class T>
int32_t COstrelCmp<T>::SyncItem(uint64_t item, int side) {
  side &= 1;
  const uint64_t itemID = GetItemID(item);
  tagCmpResult* r = GetCmpResultW(itemID);
  DoT* d = GetDo(side);
  if (!r || !d) return -1;
  if (r->m_cSync[0] == tagCmpResult::SyncQueued || r->m_cSync[1] == tagCmpResult::SyncQueued) return 1;
  if (r->IsMissing(side)) {
    if (!GetEffectivePropertySyncItem(SYNCITEM_UPDTYPE::Ins, side)) return -1;
    r->m_cSync[side] = tagCmpResult::SyncQueued;
    d->AddPendingInsert(itemID);
    AddSelectTextCount(side, 1);
    return 0;
  }
  if (r->IsMissing(side ^ 1)) return DeleteItemID(side, itemID);
  const uint16_t n = d->AddPendingUpdate(itemID);
  r = GetCmpResultW(itemID);
  r->m_nPendingUpdCount = static_cast<int16_t>(n);
  if (n == 0) return -1;
  r->m_cSync[side] = tagCmpResult::SyncQueued;
  if (r->m_nPendingUpdCount == r->m_nDifCount) AddRowEffectivelySame(1);
  return 0;
}

template <class T>
int32_t COstrelCmp<T>::DeleteItemID(int side, uint64_t itemID) {
  side &= 1;
  tagCmpResult* r = GetCmpResultW(itemID);
  if (!r || !GetDo(side) || r->IsMissing(side) || !r->IsMissing(side ^ 1)) return 1;
  if (IsSynchronized(r->m_cSync[side])) return 1;
  r->m_cSync[side] = tagCmpResult::SyncQueued;
  GetDo(side)->AddPendingDelete(itemID);
  return 0;
}

template <class T>
int32_t COstrelCmp<T>::UnqueueItemID(uint64_t itemID, int side, bool removeFromQueue) {
  side &= 1;
  tagCmpResult* r = GetCmpResultW(itemID);
  DoT* d = GetDo(side);
  if (!r || !d || r->m_cSync[side] != tagCmpResult::SyncQueued) return 0;
  r->m_cSync[side] = 0;
  if (r->IsMissing(side)) {
    if (r->IsPrimary()) AddSelectTextCount(side, -1);
    if (removeFromQueue) d->RemovePendingInsert(itemID);
  } else if (r->IsMatch()) {
    if (r->m_nPendingUpdCount == r->m_nDifCount) AddRowEffectivelySame(-1);
    r->m_nPendingUpdCount = 0;
    if (removeFromQueue)
      d->RemovePendingUpdate(itemID);
    else
      d->ResetUpdates(itemID, false);
  } else if (removeFromQueue) {
    d->RemovePendingDelete(itemID);
  }
  return 1;
}

template <class T>
void COstrelCmp<T>::ClearPendingUpdates(int side) {
  DoT* d = GetDo(side);
  if (!d || !d->IsUpdatesPending()) return;
  for (size_t type : {DoT::Del, DoT::Ins, DoT::Upd}) {
    std::vector<uint64_t> ids;
    d->GetPendings(type, ids);
    for (uint64_t id : ids) {
      UnqueueItemID(id, side, false);
      d->RemovePending(id, type);
    }
  }
}

template <class T>
int16_t COstrelCmp<T>::IncrementItemIDUpdateCount(uint64_t itemID) {
  tagCmpResult* r = GetCmpResultW(itemID);
  if (!r) return 0;
  if (++r->m_nPendingUpdCount == r->m_nDifCount) AddRowEffectivelySame(1);
  return r->m_nPendingUpdCount;
}

template <class T>
int16_t COstrelCmp<T>::DecrementItemIDUpdateCount(uint64_t itemID) {
  tagCmpResult* r = GetCmpResultW(itemID);
  if (!r || r->m_nPendingUpdCount == 0) return 0;
  if (r->m_nPendingUpdCount == r->m_nDifCount) AddRowEffectivelySame(-1);
  if (--r->m_nPendingUpdCount == 0)
    for (char& m : r->m_cSync)
      if (m == tagCmpResult::SyncQueued) m = 0;
  return r->m_nPendingUpdCount;
}

// ---- result bookkeeping ----------------------------------------------------------------------

template <class T>
uint64_t COstrelCmp<T>::BreakUpResult(uint64_t itemID) {
  tagCmpResult* r = GetCmpResultW(itemID);
  if (!r || !r->IsMatch()) return NONE64;
  // The pair's differences go with it: its columns no longer count them.
  RowT* rows[2] = {GetRow(0, r->m_nRowID[0]), GetRow(1, r->m_nRowID[1])};
  if (rows[0] && rows[1]) ResetColDif(rows, m_vCmpPairs);
  // The pair leaves its kind, and each half counts as new on its side.
  AddRowSameDifCount(r->m_nDifCount == 0 ? 1 : 0, -1);
  for (int s : {0, 1}) AddRowNewCount(s, 1);
  tagCmpResult left(r->m_nRowID[0], -1);
  r->m_nRowID[0] = -1;
  r->m_nDifCount = r->m_nPendingUpdCount = 0;
  return AppendResult(left, true);
}

template <class T>
uint64_t COstrelCmp<T>::MergeResult(uint64_t itemA, uint64_t itemB) {
  const uint64_t keep = std::min(itemA, itemB), drop = std::max(itemA, itemB);
  tagCmpResult* k = GetCmpResultW(keep);
  const tagCmpResult* o = GetCmpResult(drop);
  if (!k || !o || keep == drop || k->IsMatch() || o->IsMatch()) return NONE64;
  const int side = k->IsMissing(0) ? 1 : 0;  // the side the kept result has
  if (o->IsMissing(side ^ 1)) return NONE64;
  k->m_nRowID[side ^ 1] = o->m_nRowID[side ^ 1];
  EraseResult(drop);
  // Neither half is new any more; the pair, not compared yet, counts as
  // same until a recompare finds it differs.
  for (int s : {0, 1}) AddRowNewCount(s, -1);
  k = GetCmpResultW(keep);
  k->m_nDifCount = k->m_nPendingUpdCount = 0;
  AddRowSameDifCount(1, 1);
  return keep;
}

template <class T>
const char* COstrelCmp<T>::GetDisplayTextItemID(int side, uint64_t itemID, uint32_t col, GETTEXT& gt,
                                                 uint32_t flags) {
  side &= 1;
  const tagCmpResult* r = GetCmpResult(itemID);
  DoT* d = GetDo(side);
  if (!r || !d) return nullptr;
  // A queued insert shows the row it will write: the other side's values.
  if (!(flags & 0x2) && r->IsMissing(side) && r->m_cSync[side] == tagCmpResult::SyncQueued) {
    const int64_t x = GetColX(side, col);
    DoT* o = GetDo(side ^ 1);
    if (o && x >= 0) return o->GetItemTextFromRowID(r->m_nRowID[side ^ 1], x, gt, nullptr);
  }
  if (!(flags & 0x2) && r->IsMatch() && r->m_cSync[side] == tagCmpResult::SyncQueued &&
      d->IsColDif(GetRow(side, r->m_nRowID[side]), col)) {
    int64_t x = GetColX(side, col);
    DoT* o = GetDo(side ^ 1);
    if (o && x >= 0) return o->GetItemTextFromRowID(r->m_nRowID[side ^ 1], x, gt, nullptr);
  }
  return d->GetItemTextFromRowID(r->m_nRowID[side], col, gt, nullptr);
}

// ---- the user's row sort ------------------------------------------------------------------------

template <class T>
bool COstrelCmp<T>::UserSortEx(int sideA, int64_t rowA, int sideB, int64_t rowB, uint64_t a, uint64_t b,
                               const tagUserSortParam& p) const {
  const DoT* dos[2] = {GetDo(sideA), GetDo(sideB)};
  const RowT* rows[2] = {GetRow(sideA, rowA), GetRow(sideB, rowB)};
  if (!dos[0] || !dos[1]) return a < b;
  const auto& colsA = p.m_vSortCols[sideA == p.m_nSortSide ? 0 : 1];
  const auto& colsB = p.m_vSortCols[sideB == p.m_nSortSide ? 0 : 1];
  auto entry = p.m_listSortBy.begin();
  for (size_t i = 0; i < colsA.size() && i < colsB.size(); ++i) {
    const bool ascending = entry == p.m_listSortBy.end() || entry->m_bAscending;
    if (entry != p.m_listSortBy.end()) ++entry;
    const int32_t c = CompareCol(dos, rows, tagColPair(colsA[i], colsB[i]), 0);
    if (c != 0) return ascending ? c < 0 : c > 0;
  }
  return a < b;
}

template <class T>
bool COstrelCmp<T>::UserSort(uint64_t a, uint64_t b, const tagUserSortParam& p) const {
  if ((p.m_pThread && p.m_pThread->IsStopSignaled()) || p.m_nSortSide < 0 || p.m_listSortBy.empty()) return a < b;
  const tagCmpResult* ra = GetCmpResult(a);
  const tagCmpResult* rb = GetCmpResult(b);
  if (!ra || !rb) return a < b;
  const int s = p.m_nSortSide & 1, o = s ^ 1;
  const bool hasA = !ra->IsMissing(s), hasB = !rb->IsMissing(s);
  if (hasA && hasB) return UserSortEx(s, ra->m_nRowID[s], s, rb->m_nRowID[s], a, b, p);
  if (!hasA && !hasB) {
    if (p.m_vSortCols[1].empty()) return a < b;
    return UserSortEx(o, ra->m_nRowID[o], o, rb->m_nRowID[o], a, b, p);
  }
  if (p.m_vSortCols[0].size() != p.m_vSortCols[1].size()) {
    // The missing one goes first in an ascending sort, last in a descending one.
    const bool ascending = p.m_listSortBy.front().m_bAscending;
    return hasA ? !ascending : ascending;
  }
  return hasA ? UserSortEx(s, ra->m_nRowID[s], o, rb->m_nRowID[o], a, b, p)
              : UserSortEx(o, ra->m_nRowID[o], s, rb->m_nRowID[s], a, b, p);
}

template <class T>
cmpsortkeys::KeyKind COstrelCmp<T>::SortKeyKind(int side, uint32_t col) const {
  using cmpsortkeys::KeyKind;
  const DoT* d = GetDo(side);
  if (!d) return KeyKind::None;
  const tagBoundColAttr* a = d->GetResultSetBCA(col);
  const tagRsColExCmp* ex = d->GetResultSetColEx(col);
  if (!a || !ex) return KeyKind::None;
  const tagCmpProperty& cp = ex->m_cp;
  if (cp.m_bNillIsNull || cp.m_bZeroIsNull || cp.m_bLTrim || cp.m_bRTrim) return KeyKind::None;
  const KeyKind k = cmpsortkeys::KeyKindOf(d->GetResultSetDataTypeID(col));
  if (k == KeyKind::Text8 || k == KeyKind::Text16) {
    if (!cp.m_bCaseSensitive || !cp.GetParseType().Is(PARSETYPE::NONE)) return KeyKind::None;
    if (GetSQLChar(side).GetRTrim().Is(RTRIM::All) && IsFixedChar(a->m_nSQLType)) return KeyKind::None;
  }
  return k;
}

template <class T>
bool COstrelCmp<T>::SortByKeys(std::vector<uint64_t>& list, const tagUserSortParam& p, unsigned threads) const {
  if ((p.m_nSortSide != 0 && p.m_nSortSide != 1) || p.m_listSortBy.empty()) return false;
  const size_t cols = p.m_vSortCols[0].size();
  if (cols == 0 || p.m_vSortCols[1].size() > cols || p.m_listSortBy.size() < cols) return false;
  if (cols == 1) return SortByKeysOf<1>(list, p, threads);
  if (cols == 2) return SortByKeysOf<2>(list, p, threads);
  return SortByKeysOf<4>(list, p, threads);
}

template <class T>
template <size_t K>
bool COstrelCmp<T>::SortByKeysOf(std::vector<uint64_t>& list, const tagUserSortParam& p, unsigned threads) const {
  using namespace cmpsortkeys;
  using Entry = tagSortEntry<K>;
  // Index 0: the sort side's columns; 1: the other side's, for results missing the sort side.
  const int sides[2] = {p.m_nSortSide & 1, (p.m_nSortSide & 1) ^ 1};
  const size_t cols = p.m_vSortCols[0].size();
  struct Plan {
    const DoT* m_pDo = nullptr;
    std::vector<KeyKind> m_vKind;
    std::vector<uint16_t> m_vTypeID;
    bool m_bUsable = true;
  } plans[2];
  for (int x : {0, 1}) {
    Plan& pl = plans[x];
    pl.m_pDo = GetDo(sides[x]);
    for (uint32_t c : p.m_vSortCols[x]) {
      const KeyKind k = SortKeyKind(sides[x], c);
      pl.m_bUsable = pl.m_bUsable && k != KeyKind::None;
      pl.m_vKind.push_back(k);
      pl.m_vTypeID.push_back(pl.m_pDo ? pl.m_pDo->GetResultSetDataTypeID(c) : 0);
    }
  }
  if (!plans[0].m_bUsable) return false;
  std::vector<bool> ascending;
  for (const tagSortBy& by : p.m_listSortBy) ascending.push_back(by.m_bAscending);
  // With as many columns on both sides, a result missing the sort side is
  // compared with the others through the other side's values: the keys of
  // both sides must order alike. Otherwise those results form a group of
  // their own, first ascending, last descending.
  const bool paired = p.m_vSortCols[1].size() == cols;
  bool otherSide = plans[1].m_bUsable && (plans[1].m_pDo || p.m_vSortCols[1].empty());
  for (size_t i = 0; paired && otherSide && i < cols; ++i)
    otherSide = SameKeyKind(plans[0].m_vKind[i], plans[1].m_vKind[i]);

  const size_t n = list.size();
  CSortArray<Entry> entries(n), buf(n);
  std::atomic<bool> unusable{false};
  auto fill = [&](size_t from, size_t to) {
    for (size_t at = from; at < to && !unusable.load(std::memory_order_relaxed); ++at) {
      if ((at - from) % 4096 == 0 && p.m_pThread && p.m_pThread->IsStopSignaled()) throw CSortStopped();
      Entry& e = entries.Get()[at];
      e = Entry{};
      e.m_nItemID = list[at];
      const tagCmpResult* r = GetCmpResult(list[at]);
      if (!r) {
        unusable = true;
        return;
      }
      const int x = r->IsMissing(sides[0]) ? 1 : 0;
      if (x && !otherSide) {
        unusable = true;
        return;
      }
      e.m_nGroup = paired ? 0 : static_cast<uint8_t>((x == 0) == ascending[0]);
      const Plan& pl = plans[x];
      if (pl.m_vKind.empty()) continue;
      const RowT* row = GetRow(sides[x], r->m_nRowID[sides[x]]);
      if (!row) {
        unusable = true;
        return;
      }
      for (size_t i = 0; i < pl.m_vKind.size() && i < K; ++i) {
        SQLLEN ind = 0;
        const void* v = pl.m_pDo->LocateValue(row, p.m_vSortCols[x][i], ind);
        if (ind == SQL_NULL_DATA) v = nullptr;
        SetEntryColumn(e, i, pl.m_vKind[i], pl.m_vTypeID[i], v, ascending[i]);
      }
    }
  };
  const size_t slices = std::max<size_t>(1, std::min<size_t>(threads, n / 4096));
  RunOnThreads(slices, [&](size_t s) { fill(n * s / slices, n * (s + 1) / slices); });
  if (unusable) return false;

  auto full = [this, &p](uint64_t a, uint64_t b) { return UserSort(a, b, p); };
  auto less = [&](const Entry& a, const Entry& b) {
    if (p.m_pThread && p.m_pThread->IsStopSignaled()) throw CSortStopped();
    return EntryLess(a, b, cols, full);
  };
  const Entry* sorted = ParallelSortOf(entries.Get(), buf.Get(), n, less, threads);
  for (size_t at = 0; at < n; ++at) list[at] = sorted[at].m_nItemID;
  return true;
}

// ---- progress ----------------------------------------------------------------------------------

template <class T>
int32_t COstrelCmp<T>::GetPercentDoneScriptAsXML() const {
  for (int side : {0, 1})
    if (const DoT* d = GetDo(side); d && d->IsScriptAsXMLRunning()) return d->GetPercentDoneScriptAsXML();
  return -2;
}

template <class T>
int32_t COstrelCmp<T>::GetPercentDoneSynchronizing() const {
  uint64_t done = 0, total = 0;
  {
    std::lock_guard g(m_lockThreadSide);
    for (const CQVThread* t : m_pThreadSide) {
      if (!t) continue;
      uint64_t d = 0, n = 0;
      t->GetProgressInfo(d, n);
      if (d == IQVProgress::Unset || n == IQVProgress::Unset) return -1;
      done += d;
      total += n;
    }
  }
  if (total == 0) return -2;
  return static_cast<int32_t>(std::min(done, total) * 100 / total);
}

template <class T>
int32_t COstrelCmp<T>::GetPercentDoneSaving() const {
  return m_pThreadSaveUpdates && m_pThreadSaveUpdates->IsRunning() ? GetPercentDoneSynchronizing() : -2;
}

template <class T>
int32_t COstrelCmp<T>::GetRetrievePercentDone(int side) const {
  const DoT* d = GetDo(side);
  if (!d) return -2;
  const int64_t expected = d->GetRetrieveItemCount();
  if (expected == -1) return -1;
  if (expected <= 0) return -2;
  const uint64_t fetched = IsInline() ? d->GetFetchedInlineCount() : d->GetRetrievedCount();
  return static_cast<int32_t>(std::min<uint64_t>(fetched, expected) * 100 / static_cast<uint64_t>(expected));
}

template <class T>
int32_t COstrelCmp<T>::GetPercentDone() const {
  const BASE_STATUS& top = GetStatus();
  if (top == CMP_STATUS::RECOMPARING_COL) return GetPercentDoneRecompareCol();
  if (top == BASE_STATUS::FILTERING) return GetPercentDoneFiltering();
  if (top == CMP_STATUS::SAVING) return GetPercentDoneSaving();
  if (top == CMP_STATUS::SYNCHRONIZING) return GetPercentDoneSynchronizing();
  if (top == BASE_STATUS::SAVING_AS) return GetPercentDoneSavingAs();
  if (top == BASE_STATUS::SCRIPT_AS_XML) return GetPercentDoneScriptAsXML();
  if (top == BASE_STATUS::SORTING) return -1;
  const DoT* d[2] = {GetDo(0), GetDo(1)};
  if (!d[0] || !d[1]) return -2;
  const auto percent = [](uint64_t done, uint64_t total) -> int32_t {
    return total == 0 ? -2 : static_cast<int32_t>(std::min(done, total) * 100 / total);
  };
  // A count not yet made (-1) adds nothing.
  const auto count = [](int64_t n) -> uint64_t { return n < 0 ? 0 : static_cast<uint64_t>(n); };
  if (top == BASE_STATUS::COMPARING_INLINE || top == CMP_STATUS::GeneratingSyncScriptInline ||
      top == BASE_STATUS::SYNCHRONIZING_INLINE) {
    uint64_t total = 0;
    for (const DoT* s : d) {
      const int64_t e = s->GetRetrieveItemCount();
      if (e == -1) return -1;
      total += count(e);
    }
    const uint64_t done = count(GetRowNewCount(0)) + count(GetRowNewCount(1)) +
                          2 * (count(GetRowSameDifCount(0)) + count(GetRowSameDifCount(1)));
    return percent(done, total);
  }
  if (d[0]->GetStatus() == DO_STATUS::FETCHING || d[1]->GetStatus() == DO_STATUS::FETCHING) {
    uint64_t done = 0, total = 0;
    int unknown = 0;
    for (const DoT* s : d) {
      const int64_t e = s->GetRetrieveItemCount();
      if (e == -2) {
        ++unknown;
        continue;
      }
      if (e < 0) return -1;
      const uint64_t fetched = IsInline() ? s->GetFetchedInlineCount() : s->GetRetrievedCount();
      done += std::min<uint64_t>(fetched, static_cast<uint64_t>(e));
      total += static_cast<uint64_t>(e);
    }
    if (unknown == 2) return -2;
    return percent(done, total);
  }
  if (d[0]->GetStatus().IsMarquee() || d[1]->GetStatus().IsMarquee()) return -1;
  if (!IsComparing() && !AllowContinue()) return -2;
  return percent(m_nPos[0] + m_nPos[1], GetRowCount(0) + GetRowCount(1));
}
