// Member definitions of MXQVDoDyn; included by mxqvdodyn.h.
#pragma once

#include "tlymcom/pool/ostreldspoollist.h"

template <class BASE, class DESCROW>
CQVTr* MXQVDoDyn<BASE, DESCROW>::GetTrans() {
  if (COstrelDsPoolList* pool = GetDsPoolList()) return pool->GetDs();
  return this->GetTransObject();
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::GetDoColAttr(std::vector<tagStructDoColAttr>& entries, int16_t& excludedSel,
                                               int16_t& excludedUpd) {
  entries.clear();
  excludedSel = excludedUpd = 0;
  std::vector<tagDESC> descs;
  if (!GetDoColAttr(descs, excludedSel, excludedUpd)) return 0;
  if (descs.empty()) return 1;
  CQVTr* tr = GetTrans();
  const bool anyColumn = IsGDAnyColumn();
  const bool reorder = AllowResultSetReorder();
  std::vector<tagStructDoColAttr> bound, deferred;
  for (const tagDESC& desc : descs) {
    if (!desc.m_pRow) continue;
    tagDynColDesc d = qvdodyn::Describe(*desc.m_pRow);
    tagStructDoColAttr e;
    e.m_nSign = GetSignedAttribute(*desc.m_pRow);
    const tagDataTypeInfo& info = CQVODBCDataType::Get().GetDataTypeInfo(d.m_nSQLType, e.m_nSign);
    // A type the registry cannot bind is left out of the store.
    if (&info == &CQVODBCDataType::NotFound || info.m_nID == 0) continue;
    e.m_pInfo = &info;
    e.m_nRowID = desc.m_nRowID;
    e.m_pRow = desc.m_pRow;
    e.m_bDynBuf = info.m_bDynBuf || IsDynamic(d, tr);
    e.m_bSoftDynBuf = !info.m_bDynBuf && e.m_bDynBuf && IsSoftDynamic(d, tr) && !IsForceDynBuf(d.m_szName);
    if (e.m_bDynBuf && !anyColumn) {
      deferred.push_back(e);
      continue;
    }
    if (!deferred.empty() && !reorder) {
      // A column bound after a dynamic one: columns dynamic only by their
      // length are bound in the row instead, where they stand.
      for (auto it = deferred.begin(); it != deferred.end();) {
        if (it->m_bSoftDynBuf) {
          it->m_bDynBuf = false;
          bound.push_back(*it);
          it = deferred.erase(it);
        } else {
          ++it;
        }
      }
    }
    bound.push_back(e);
  }
  entries = std::move(bound);
  entries.insert(entries.end(), deferred.begin(), deferred.end());
  return 1;
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::SetDataObject() {
  std::vector<tagStructDoColAttr> entries;
  GetDoColAttr(entries, this->m_nColExcludeSel, this->m_nColExcludeUpd);
  const bool reorder = AllowResultSetReorder();
  const bool parms = IsUpdatesApplicable();
  CQVTr* tr = GetTrans();

  // The layout first: offsets only, the row images come after.
  struct Slot {
    const tagStructDoColAttr* e;
    tagDynColDesc d;
    uint64_t ind, value;
    int64_t len;
    bool dyn;
    int64_t stage;
    bool unenforced;  // staged at a declared length the database does not enforce
  };
  // Where every column is bound, rows are fetched in blocks; a text or binary
  // column whose room is wide (a varchar(n) holds room for n characters of
  // four bytes) is then fetched through the statement's staging area and kept
  // out of the row at its own length, so that a row holds what its values
  // need rather than what the types allow. A column dynamic only by its
  // length is staged the same way, so that it need not be read value by
  // value. The staging area is bound with the row's stride: a room wider
  // than the row is not staged, and where any column is still read value by
  // value, rows are fetched one at a time and nothing is staged.
  //
  // A text of a declared length its database does not hold it to (SQLite's)
  // is staged at that length when the reader can read it again value by
  // value: a longer value stops the fetch (m_bUnenforcedRoom).
  const bool unenforcedRoom =
      AllowUnenforcedRoom() && tr && tr->GetDBMSTypePtr() && !tr->GetDBMSType().EnforcesDeclaredLength();
  std::vector<Slot> slots;
  std::vector<int64_t> room;  // the bound length of each column, 0 when unknown
  for (const tagStructDoColAttr& e : entries) {
    Slot s{&e, qvdodyn::Describe(*e.m_pRow), 0, 0, qvdodyn::DynSlotSize, e.m_bDynBuf, 0, false};
    int64_t len = 0;
    if (unenforcedRoom && s.dyn && !e.m_bSoftDynBuf && !e.m_pInfo->m_bDynBuf && !IsForceDynBuf(s.d.m_szName) &&
        qvdodyn::IsStageable(e.m_pInfo->m_nCType) &&
        ::IsSoftDynBuf(s.d.m_nSQLType, s.d.m_szTypeName, s.d.m_nColumnSize, s.d.m_nOctetLength, DBMSTYPE::GENERIC)) {
      len = e.m_pInfo->m_nBufSize;
      AdjustBufferLength(tr, len, e.m_pInfo->m_nCType, *e.m_pRow);
      // A declared length counts characters: room for four bytes of each.
      const int64_t chars = static_cast<int64_t>(s.d.m_nColumnSize);
      if (e.m_pInfo->m_nCType == SQL_C_CHAR) len = std::max<int64_t>(len, chars * 4 + 1);
      if (e.m_pInfo->m_nCType == SQL_C_WCHAR) len = std::max<int64_t>(len, chars * 4 + 2);
      if (len > 1) {
        s.stage = len;
        s.unenforced = true;
      }
      len = 0;
    } else if (!s.dyn || e.m_bSoftDynBuf) {
      len = e.m_pInfo->m_nBufSize;
      AdjustBufferLength(tr, len, e.m_pInfo->m_nCType, *e.m_pRow);
      if (len < 1 && !s.dyn) {
        std::string text = "Invalid buffer size " + std::to_string(len) + " for " + (s.d.m_szName ? s.d.m_szName : "");
        CQVMsg::Get().Log(LOGTYPE::DIAG, text.c_str());
        s.dyn = true;
      }
      if (len > qvdodyn::StageAbove && qvdodyn::IsStageable(e.m_pInfo->m_nCType) && (!s.dyn || e.m_bSoftDynBuf))
        s.stage = len;
    }
    room.push_back(len > 0 ? len : 0);
    slots.push_back(s);
  }
  // Offsets for the columns staged so far; a staged column whose slot in the
  // staging area is wider than the row goes back (into the row, or to being
  // read by value), which may widen the row, until every staged one fits.
  uint64_t offset = 0, rowBytes = 0;
  for (;;) {
    offset = qvdodyn::RowHeaderSize;
    for (size_t i = 0; i < slots.size(); ++i) {
      Slot& s = slots[i];
      offset = qvdodyn::AlignBuf(offset);
      s.ind = offset;
      s.value = offset + 8;
      s.len = s.dyn || s.stage ? qvdodyn::DynSlotSize : room[i];
      offset = s.value + static_cast<uint64_t>(s.len);
    }
    rowBytes = qvdodyn::AlignBuf(offset + GetColFlagsBufSize(static_cast<uint32_t>(slots.size())));
    bool moved = false;
    const bool byValue = std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.dyn && !s.stage; });
    for (Slot& s : slots)
      if (s.stage && (byValue || qvdodyn::AlignBuf(static_cast<uint64_t>(s.stage)) > rowBytes)) {
        s.stage = 0;
        moved = true;
      }
    if (!moved) break;
  }
  for (Slot& s : slots)
    if (s.stage) s.dyn = true;
  SetColFlagsOffset(offset);
  const uint64_t rowSize = rowBytes;
  // The heap and both special rows for the new size; earlier columns go.
  this->SetRowSize(rowSize);
  ClearBoundAttr();
  char* base = reinterpret_cast<char*>(this->GetBindRow());

  uint16_t count = 0;
  for (Slot& s : slots) {
    tagBoundColAttr& a = m_lstBCA.emplace_back();
    a.m_szName = s.d.m_szName;
    a.m_nCType = s.e->m_pInfo->m_nCType;
    a.m_nValueOffset = s.value;
    a.m_nIndOffset = s.ind;
    a.m_pRowBase = base;
    a.m_pValue = base + s.value;
    a.m_pInd = reinterpret_cast<int64_t*>(base + s.ind);
    a.m_cbBufLen = s.dyn ? qvdodyn::DynBufLen : s.len;
    a.m_bDynBuf = s.dyn;
    a.m_nStageLen = s.stage;
    a.m_bUnenforcedRoom = s.stage && s.unenforced;
    if (s.d.m_bColumnSize) a.m_nColumnSize = s.d.m_nColumnSize;
    if (s.d.m_bDigits) a.m_nDecimalDigits = s.d.m_nDigits;
    a.m_nSQLType = s.d.m_nSQLType;
    a.m_nSign = s.e->m_nSign;
    a.m_nIdentity = GetIdentityType(*s.e->m_pRow);
    this->DefineCol(&a);
    NAMEDPARMATTR* p = nullptr;
    if (parms) {
      p = &m_lstNPA.emplace_back();
      p->Clear();
      p->m_szName = a.m_szName;
      p->m_nSQLType = a.m_nSQLType;
      p->m_nColumnSize = a.m_nColumnSize;
      p->m_nDecimalDigits = a.m_nDecimalDigits;
      p->m_nCType = a.m_nCType;
      p->m_pValue = a.m_pValue;
      p->m_cbBufLen = a.m_cbBufLen;
      p->m_pInd = a.m_pInd;
      p->m_pRowBase = a.m_pRowBase;
      p->m_nIdentity = a.m_nIdentity;
      p->m_bDynBuf = a.m_bDynBuf;
      p->m_szSSUDTTypeName = s.d.m_szUDTTypeName;
      this->DefineParm(p);
    }
    ++count;
    uint16_t number = !s.d.m_bColumnNo || static_cast<uint16_t>(s.d.m_nColumnNo) == dostreldo::NotDeliveredCol
                          ? dostreldo::NotDeliveredCol
                      : reorder ? count
                                : static_cast<uint16_t>(s.d.m_nColumnNo);
    AddResultSetColEx(&a, p, number, s.e->m_pRow, s.e->m_nRowID);
  }
  // Short out-of-row values are kept in their slots.
  this->SetDynInline(true);
  this->InitSpecialRows();
  this->ResetRows(false);
  this->SetRetrieveItemCount(-1);
  this->SetDoRefreshPending(false);
  this->OnSetDataObject();
  return 0;
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::GetResultSetInfo(CQVSQLColumns& columns) {
  columns.ResetRows(false);
  if (this->IsSetNA()) return 0;
  CQVTr* tr = this->GetTransObject();
  COstrelDsPoolList* pool = nullptr;
  COstrelDsList* pooled = nullptr;
  if (!tr && (pool = GetDsPoolList())) {
    pooled = pool->AcquireConnection(DSPOOL::Whole, nullptr);
    tr = pooled;
  }
  if (!tr) return -1;
  int32_t result = -1;
  {
    CQVSQLStmt stmt;
    stmt.SetTransObject(tr);
    SetSQLForGetResultSetInfo(stmt);
    int16_t rc = stmt.InitSQLStmt();
    if (rc == 0 || rc == 1) rc = stmt.SQLPrepare(0);
    if (rc == 0 || rc == 1) {
      std::vector<std::string> labels;
      std::vector<int16_t> types;
      std::vector<int> unlabeled;
      rc = stmt.GetResultSetDescription(columns, labels, types, unlabeled, 3);
      if (columns.GetRowCount()) AdjustResultSetInfo(columns, tr);
      if (rc == 0 || rc == 1) {
        int32_t v = ValidateResultSetInfo(columns, labels, types, unlabeled, IsCheckGDAnyColum() ? 0x3 : 0x2);
        if (v == 0 || v == 1) {
          columns.BuildMap(columns.m_colColumnName, 0);
          result = 0;
        }
      }
    }
    stmt.ClearTransObject();
  }
  if (pooled) pool->ReleaseConnection(pooled, DSPOOL::Whole);
  return result;
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::ValidateResultSetInfo(CQVSQLColumns& columns, uint32_t flags) {
  std::vector<std::string> labels;
  std::vector<int16_t> types;
  std::vector<int> unlabeled;
  for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
    const tagQVSQLColumnsRow* r = columns.GetRow(i);
    if (r->column_name_ind != SQL_NULL_DATA && r->column_name[0])
      labels.emplace_back(r->column_name);
    else
      unlabeled.push_back(r->ordinal_position);
    types.push_back(r->data_type);
  }
  return ValidateResultSetInfo(columns, labels, types, unlabeled, flags);
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::ValidateResultSetInfo(CQVSQLColumns& columns, const std::vector<std::string>& labels,
                                                        const std::vector<int16_t>& types,
                                                        const std::vector<int>& unlabeled, uint32_t flags) {
  auto report = [](const MSGTYPE& type, const std::string& text, const char* caption) {
    CQVMsg::Get().SetLastMessage(type, text.c_str(), caption, 0, "ValidateResultSetInfo", 0);
  };
  auto join = [](const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
  };
  if (!unlabeled.empty()) {
    std::vector<std::string> numbers;
    for (int n : unlabeled) numbers.push_back(std::to_string(n));
    report(flags & 0x2 ? MSGTYPE::WARNING : MSGTYPE::ERR,
           QVFormatMessage("The following resultset column number(s) have no label: %1!s!", {join(numbers)}),
           "Resultset Column No Label");
    if (!(flags & 0x2)) return -1;
  }
  // Positions beyond the labels (unlabelled columns passed as a warning)
  // have no label to name: they are named by their column number.
  auto labelAt = [&](size_t i) { return i < labels.size() ? labels[i] : "#" + std::to_string(i + 1); };
  if (flags & 0x4) {
    std::vector<std::string> refused;
    for (size_t i = 0; i < types.size(); ++i)
      if (!CQVODBCDataType::Get().IsSelectable(types[i])) refused.push_back(labelAt(i));
    if (!refused.empty()) {
      report(MSGTYPE::ERR,
             "Retrieval of the following columns is not supported due to their data type: " + join(refused),
             "Unsupported Retrieval Columns");
      return -1;
    }
  }
  std::vector<std::string> sorted = labels;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> dups;
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i] == sorted[i - 1]) dups.push_back(sorted[i]);
  if (!dups.empty()) {
    report(MSGTYPE::ERR, "Duplicate resultset column labels: \n" + join(dups), "Duplicate Column Labels");
    return -1;
  }
  if ((flags & 0x1) && !IsGDAnyColumn()) {
    CQVTr* tr = GetTrans();
    std::vector<size_t> hard;
    for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
      tagDynColDesc d = qvdodyn::Describe(*columns.GetRow(i));
      if (IsDynamic(d, tr) && !IsSoftDynamic(d, tr)) hard.push_back(static_cast<size_t>(i));
    }
    const size_t n = labels.size() + (flags & 0x2 ? unlabeled.size() : 0);
    std::vector<std::string> misplaced;
    for (size_t k = 0; k < hard.size(); ++k)
      if (hard[k] != n - hard.size() + k) misplaced.push_back(labelAt(hard[k]));
    if (!misplaced.empty()) {
      report(MSGTYPE::ERR,
             "Driver does not support GetData for columns that are not at the end of the resultset\nPlease move the "
             "following columns to the end of the select list:  " +
                 join(misplaced),
             "GetData Column not at end of Resultset");
      return -1;
    }
  }
  return 0;
}

template <class BASE, class DESCROW>
tagQVSQLColumnsRow* MXQVDoDyn<BASE, DESCROW>::AddResultSetInfoRow(CQVSQLColumns& columns, const char* label,
                                                                   int16_t sqlType, const char* typeName,
                                                                   uint64_t& id, int32_t& ordinal,
                                                                   int64_t bufferLength, int64_t columnSize) {
  tagQVSQLColumnsRow* r = columns.AddRow(id);
  if (!r) return nullptr;
  if (ordinal == -1) ordinal = static_cast<int32_t>(columns.GetRowCount());
  SetBuf(r->column_name, sizeof r->column_name, &r->column_name_ind, label);
  SetBuf(r->type_name, sizeof r->type_name, &r->type_name_ind, typeName);
  r->data_type = sqlType;
  r->data_type_ind = 2;
  r->column_size = columnSize == -1 ? bufferLength : columnSize;
  r->column_size_ind = 8;
  r->buffer_length = bufferLength;
  r->buffer_length_ind = 8;
  r->ordinal_position = ordinal;
  r->ordinal_position_ind = 4;
  ++ordinal;
  return r;
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::SetItemChar(RowT* row, int64_t col, const char* text, int64_t len) {
  tagBoundColAttr* a = this->GetResultSetBCA(col);
  if (!row || !a) return -1;
  SQLLEN* ind = this->GetINDPtr(row, *a);
  if (a->m_bDynBuf) {
    SetItemNull(row, col);
    void** slot = static_cast<void**>(this->GetValPtrDyn(row, *a));
    if (!text || len < 0) return 0;
    const uint64_t term = qvdo::TerminatorSize(a->m_nCType);
    std::u16string wide;
    const void* from = text;
    uint64_t bytes = static_cast<uint64_t>(len);
    if (a->m_nCType == SQL_C_WCHAR) {
      wide = qvutf::Utf8ToUtf16Lenient(text, static_cast<size_t>(len));
      from = wide.data();
      bytes = wide.size() * 2;
    }
    void* p = this->GetHeap() ? this->DynAlloc(bytes + (term ? term : 1)) : nullptr;
    if (!p) {
      std::string msg = QVFormatMessage("Failed to allocate memory to copy %1!s!", {a->m_szName ? a->m_szName : ""});
      CQVMsg::Get().SetLastMessage(0, msg.c_str(), 0, "SetItemChar", 0);
      return -1;
    }
    std::memcpy(p, from, bytes);
    *slot = p;
    *ind = static_cast<SQLLEN>(bytes);
    return 0;
  }
  char* dst = static_cast<char*>(this->GetValPtrDyn(row, *a));
  if (!text || len < 0) {
    *ind = SQL_NULL_DATA;
    if (a->m_cbBufLen > 0) dst[0] = 0;
    return 0;
  }
  // Never past the column's buffer: text that does not fit is cut where a
  // character ends, and the cut is reported.
  if (a->m_nCType == SQL_C_WCHAR) {
    std::u16string wide = qvutf::Utf8ToUtf16Lenient(text, static_cast<size_t>(len));
    size_t room = a->m_cbBufLen >= 2 ? static_cast<size_t>(a->m_cbBufLen) / 2 - 1 : 0;
    size_t n = std::min(wide.size(), room);
    if (n < wide.size() && n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
    if (n < wide.size()) Warn("SetItemChar", QVFormatMessage("Text for column %1!s! was cut to fit its buffer", {a->m_szName ? a->m_szName : ""}));
    std::memcpy(dst, wide.data(), n * 2);
    if (a->m_cbBufLen >= 2) std::memset(dst + n * 2, 0, 2);
    *ind = static_cast<SQLLEN>(n * 2);
    return 0;
  }
  size_t room = a->m_cbBufLen > 0 ? static_cast<size_t>(a->m_cbBufLen) - (a->m_nCType == SQL_C_BINARY ? 0 : 1) : 0;
  size_t n = std::min(static_cast<size_t>(len), room);
  if (n < static_cast<size_t>(len)) {
    if (a->m_nCType == SQL_C_CHAR)
      while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // not inside a character
    Warn("SetItemChar",
         QVFormatMessage("Text for column %1!s! was cut to fit its buffer", {a->m_szName ? a->m_szName : ""}));
  }
  std::memcpy(dst, text, n);
  if (a->m_nCType != SQL_C_BINARY) dst[n] = 0;
  *ind = static_cast<SQLLEN>(n);
  return 0;
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::SetItemInteger(RowT* row, int64_t col, int32_t value, SQLLEN ind) {
  tagBoundColAttr* a = this->GetResultSetBCA(col);
  if (!row || !a) return -1;
  if (ind == SQL_NULL_DATA) return SetItemNull(row, col);
  if (a->m_bDynBuf) {
    if (a->m_nCType != SQL_C_CHAR) return 0;
    return SetItemChar(row, col, std::to_string(value).c_str(), static_cast<int64_t>(std::to_string(value).size()));
  }
  SQLLEN* pi = this->GetINDPtr(row, *a);
  void* v = this->GetValPtrDyn(row, *a);
  auto put = [&](auto x) {
    if (a->m_cbBufLen < static_cast<int64_t>(sizeof x)) return;  // never past the buffer
    std::memcpy(v, &x, sizeof x);
    *pi = sizeof x;
  };
  switch (a->m_nCType) {
    case SQL_C_CHAR: {
      std::string t = std::to_string(value);
      // A number that does not fit is not cut into another number.
      if (static_cast<int64_t>(t.size()) + 1 > a->m_cbBufLen) {
        Warn("SetItemInteger",
             QVFormatMessage("Value %1!s! does not fit column %2!s!", {t, a->m_szName ? a->m_szName : ""}));
        return -1;
      }
      std::memcpy(v, t.c_str(), t.size() + 1);
      *pi = static_cast<SQLLEN>(t.size());
      break;
    }
    case SQL_C_FLOAT: put(static_cast<float>(value)); break;
    case SQL_C_DOUBLE: put(static_cast<double>(value)); break;
    case SQL_C_UTINYINT:
    case SQL_C_STINYINT:
    case SQL_C_BIT: put(static_cast<uint8_t>(value)); break;
    case SQL_C_UBIGINT:
    case SQL_C_SBIGINT: put(static_cast<int64_t>(value)); break;
    case SQL_C_ULONG:
    case SQL_C_SLONG: put(value); break;
    case SQL_C_USHORT:
    case SQL_C_SSHORT: put(static_cast<int16_t>(value)); break;
    default: break;
  }
  return 0;
}

template <class BASE, class DESCROW>
int32_t MXQVDoDyn<BASE, DESCROW>::SetItemNull(RowT* row, int64_t col) {
  tagBoundColAttr* a = this->GetResultSetBCA(col);
  if (!row || !a) return -1;
  SQLLEN* ind = this->GetINDPtr(row, *a);
  if (a->m_bDynBuf) {
    void** slot = static_cast<void**>(this->GetValPtrDyn(row, *a));
    if (*ind != SQL_NULL_DATA && *slot) this->DynFree(*slot);
    *slot = nullptr;
  } else if ((a->m_nCType == SQL_C_CHAR || a->m_nCType == SQL_C_WCHAR) && a->m_cbBufLen > 0) {
    static_cast<char*>(this->GetValPtrDyn(row, *a))[0] = 0;
  }
  *ind = SQL_NULL_DATA;
  return 0;
}
