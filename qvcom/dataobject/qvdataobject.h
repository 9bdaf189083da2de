// The in-memory row set of the system over a row type T: fixed-size row images
// in a chunked store, addressed by row id and organised into a primary buffer,
// a delete buffer and a stack of free ids; long values in dynamic buffers on
// the data object's heap. Binding, statements, fetching and writing back are
// built on this frame (qvdataobjectstmt.inl).
//
// T supplies its row structure `RowT` (a tagRowCtrl first, then for each
// column its SQLLEN indicator and its value), its statement ids `tagSTMTID`
// with the slot count `STMT_COUNT` and its designated write ids
// `RowInsertStmtID`, `RowUpdateStmtID`, `RowDeleteStmtID`.
//
// A row is `sizeof(RowT)` bytes unless the object fixes its row size at run
// time (SetRowSize): then RowT is only the row's head and every row, special
// row, copy and block fetch takes the run-time size. Consecutive rows are
// reached through RowAt, never by pointer arithmetic on RowT.
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/dataobject/qvbuf.h"
#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/dataobject/qvdataobjectbase.h"
#include "qvcom/base/qvdatetime.h"
#include "qvcom/dataobject/qvdostatus.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvheapholder.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/dataobject/qvrowstatus.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/odbc/qvtr.h"

namespace qvdo {
constexpr uint64_t None = ~0ull;
// Options of the constructor.
constexpr uint32_t PrivateHeap = 0x1;
// Flags of AddRow.
constexpr uint32_t AddNoInit = 0x1;
constexpr uint32_t AddShareBufs = 0x2;
// Lookup flags.
constexpr uint32_t UseMap = 0x1;
constexpr uint32_t NoCase = 0x2;
constexpr uint32_t BuildIfMissing = 0x4;
constexpr uint32_t DynText = 0x20;

// The terminator that follows a dynamic value, by C type.
inline uint64_t TerminatorSize(int16_t cType) {
  return cType == SQL_C_WCHAR ? 2 : cType == SQL_C_BINARY ? 0 : 1;
}

// The number of statement slots and the designated write ids of a row type;
// a row type without statements has one unused slot.
template <class T>
constexpr size_t SlotCount() {
  if constexpr (requires { T::STMT_COUNT; })
    return static_cast<size_t>(T::STMT_COUNT);
  else
    return 1;
}
template <class T>
constexpr int RowInsertID() {
  if constexpr (requires { T::RowInsertStmtID; })
    return static_cast<int>(T::RowInsertStmtID);
  else
    return 0;
}
template <class T>
constexpr int RowUpdateID() {
  if constexpr (requires { T::RowUpdateStmtID; })
    return static_cast<int>(T::RowUpdateStmtID);
  else
    return 0;
}
template <class T>
constexpr int RowDeleteID() {
  if constexpr (requires { T::RowDeleteStmtID; })
    return static_cast<int>(T::RowDeleteStmtID);
  else
    return 0;
}

inline std::string RTrim(const char* s) {
  std::string t = s ? s : "";
  size_t e = t.find_last_not_of(" \t\r\n\f\v");
  t.erase(e == std::string::npos ? 0 : e + 1);
  return t;
}
}  // namespace qvdo

template <class T>
class CQVDataObject : public IQVHeapHolder, public IQVSQLCancel<DO_STATUS>, public CQVDataObjectBase {
 public:
  using RowT = typename T::tagBUF;
  using BUF = CQVBuf<RowT>;
  using KeyMap = std::map<std::string, uint64_t>;
  using KeyMapNoCase = std::map<std::string, uint64_t, QVNoCaseLess>;
  using KeyMaps = std::map<int64_t, std::pair<KeyMap, KeyMapNoCase>>;

  explicit CQVDataObject(CQVTr* tr, uint32_t options = 0) : m_pTr(tr) {
    m_bPrivateHeap = options & qvdo::PrivateHeap;
    m_pHeap = m_bPrivateHeap ? nullptr : CQVHeap::GetProcessHeap();
    AttachHandle(tr);
    CreateBuf();
  }
  explicit CQVDataObject(uint32_t options = 0) : CQVDataObject(static_cast<CQVTr*>(nullptr), options) {}
  // A copy would share the row store, heap and statements and free them twice.
  CQVDataObject(const CQVDataObject&) = delete;
  CQVDataObject& operator=(const CQVDataObject&) = delete;
  ~CQVDataObject() override {
    ClearCancelHandle();
    DestroyStatements();
    DeleteBuf();
  }

  // ---- heap -------------------------------------------------------------------
  CQVHeap* GetHeap() override {
    if (!m_bPrivateHeap || m_pHeap) return m_pHeap;
    m_pHeap = CQVHeap::Create();
    return m_pHeap;
  }
  CQVHeap* GetHeapPtr() const override { return m_pHeap; }
  bool DestroyHeap() override {
    if (!m_bPrivateHeap || !m_pHeap) return false;
    FreeGetDataList();
    delete m_pFree;
    delete m_pPrimary;
    delete m_pDeleted;
    m_pFree = m_pPrimary = m_pDeleted = nullptr;
    CQVHeap::Destroy(m_pHeap);
    m_pHeap = nullptr;
    return true;
  }
  bool UsePrivateHeap() const override { return m_bPrivateHeap; }
  virtual const IQVHeapHolder* GetHeapHolder() const { return this; }
  virtual IQVHeapHolder* GetHeapHolder() { return this; }
  virtual bool IsHeapOwner() const { return m_bPrivateHeap && GetHeapHolder() == this; }

  // ---- what T and its class add --------------------------------------------------
  virtual uint64_t GetRowGrowBy(uint64_t n) { return n ? n : 10; }
  virtual const char* GetSQLObjectName(std::string& text, uint32_t) { return text.c_str(); }
  virtual const char* GetSQLTableName() = 0;
  virtual void IdentifyRow(std::ostream& os, const RowT* row, int id) = 0;
  virtual const char* GetIdentityColumnName() { return nullptr; }
  virtual int32_t KeyCmp(const RowT*, const RowT*) const { return 0; }
  virtual void OnResetUpdate(RowT*, uint8_t) {}
  virtual void OnResetUpdates() {}

  // Zero bytes, a fresh header, every bound column NULL.
  virtual void InitRow(RowT* row) {
    std::memset(static_cast<void*>(row), 0, m_nRowSize);
    tagRowCtrl* ctrl = GetRowCtrl(row);
    ctrl->m_nStatus = ROW_STATUS::New.Val();
    for (tagBoundColAttr* col : m_vCols) {
      *GetINDPtr(row, *col) = SQL_NULL_DATA;
      if (col->m_nCType == SQL_C_TYPE_TIMESTAMP || col->m_nCType == SQL_C_TIMESTAMP)
        SetFieldDataNull(*reinterpret_cast<TIMESTAMP_STRUCT*>(GetValPtrDyn(row, *col)));
      else if (col->m_nCType == SQL_C_TYPE_DATE || col->m_nCType == SQL_C_DATE)
        SetFieldDataNull(*reinterpret_cast<DATE_STRUCT*>(GetValPtrDyn(row, *col)));
    }
  }

  // ---- row access ------------------------------------------------------------------
  const QVRowIDs* GetRowIDS(const DO_BUFFER& buf) const { return buf == DO_BUFFER::DELETE ? m_pDeleted : m_pPrimary; }
  const QVRowIDs* GetRows() const { return m_pPrimary; }
  uint64_t RowCount(const DO_BUFFER& buf = DO_BUFFER::PRIMARY) const {
    const QVRowIDs* v = GetRowIDS(buf);
    return v ? v->size() : 0;
  }
  uint64_t GetBaseCount() const { return RowCount(DO_BUFFER::PRIMARY); }
  uint64_t DeletedCount() const { return RowCount(DO_BUFFER::DELETE); }
  bool IsEmpty(const DO_BUFFER& buf = DO_BUFFER::PRIMARY) const { return RowCount(buf) == 0; }
  uint64_t Capacity() const { return m_pBuf ? m_pBuf->Capacity() : 0; }
  bool HasValidBuffer() const { return m_pBuf != nullptr; }
  uint64_t GetBufSize() const { return m_nRowSize; }
  uint64_t GetRowSize() const { return m_nRowSize; }
  // The row `i` places after `first` in one chunk.
  RowT* RowAt(RowT* first, uint64_t i) const {
    return reinterpret_cast<RowT*>(reinterpret_cast<char*>(first) + i * m_nRowSize);
  }
  const BUF* GetBuf() const { return m_pBuf; }
  uint64_t GetRowID(uint64_t index, const DO_BUFFER& buf = DO_BUFFER::PRIMARY) const {
    const QVRowIDs* v = GetRowIDS(buf);
    return v && index < v->size() ? (*v)[index] : qvdo::None;
  }
  RowT* GetRow(uint64_t index, const DO_BUFFER& buf = DO_BUFFER::PRIMARY) const {
    uint64_t id = GetRowID(index, buf);
    return id == qvdo::None ? nullptr : GetRowFromID(id);
  }
  // The first row of the primary buffer, in buffer order, whose 32-bit
  // column (with its indicator) is not NULL and equals value, with its
  // position in `index`; null and -1 when no row does. Nothing changes.
  RowT* FindRowByLong(int32_t value, SQLLEN RowT::*ind, int32_t RowT::*col, int64_t& index) const {
    for (uint64_t i = 0; i < RowCount(); ++i) {
      RowT* r = GetRow(i);
      if (r && r->*ind != SQL_NULL_DATA && r->*col == value) {
        index = static_cast<int64_t>(i);
        return r;
      }
    }
    index = -1;
    return nullptr;
  }
  uint64_t GetRowNumberFromID(uint64_t id, const DO_BUFFER& buf = DO_BUFFER::PRIMARY) const {
    const QVRowIDs* v = GetRowIDS(buf);
    if (!v) return qvdo::None;
    for (uint64_t i = 0; i < v->size(); ++i)
      if ((*v)[i] == id) return i;
    return qvdo::None;
  }
  RowT* GetRowFromID(uint64_t id) const { return m_pBuf ? m_pBuf->GetRow(id) : nullptr; }
  tagRowCtrl* GetRowCtrlFromID(uint64_t id) const { return GetRowCtrl(GetRowFromID(id)); }
  tagRowCtrl* GetRowCtrl(const RowT* row) const {
    return row ? reinterpret_cast<tagRowCtrl*>(reinterpret_cast<char*>(const_cast<RowT*>(row)) + m_nRowCtrlOffset)
               : nullptr;
  }
  void SetRowCtrlOffset() { m_nRowCtrlOffset = 0; }
  // Whole copies of the primary rows; dynamic pointers still belong to this object.
  // Rows of a run-time size do not fit RowT: none are copied.
  uint64_t GetRows(std::vector<RowT>& rows) const {
    rows.clear();
    if (m_nRowSize != sizeof(RowT)) return 0;
    uint64_t n = GetBaseCount();
    try {
      rows.reserve(n);
    } catch (const std::bad_alloc&) {
      std::string text = "Failed to reserve " + QVFormatCounterText(static_cast<int64_t>(n)) + " rows.";
      CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "GetRows", 0);
      return rows.size();
    }
    for (uint64_t i = 0; i < n; ++i) rows.push_back(*GetRow(i));
    return rows.size();
  }
  RowT* GetInitRow() const { return m_pSpecial[DO_ROW::Init.GetID()]; }
  RowT* GetBindRow() const { return m_pSpecial[DO_ROW::Bind.GetID()]; }
  uint32_t GetInitialElements() const { return m_nInitial; }
  uint32_t GetGrowByElements() const { return m_nGrowBy; }
  void SetRowGrowBy(uint32_t n) {
    if (!n) return;
    m_nGrowBy = n;
    if (m_pBuf) m_pBuf->SetGrowBy(n);
  }

  // Column access through a binding.
  void* GetValPtrDyn(const RowT* row, const tagBoundColAttr& col) const {
    return reinterpret_cast<char*>(const_cast<RowT*>(row)) + col.m_nValueOffset;
  }
  void* GetVal(const RowT* row, const tagBoundColAttr& col) const {
    void* slot = GetValPtrDyn(row, col);
    return col.m_bDynBuf ? qvdyn::ValueOf(slot) : slot;
  }
  SQLLEN* GetINDPtr(const RowT* row, const tagBoundColAttr& col) const {
    return reinterpret_cast<SQLLEN*>(reinterpret_cast<char*>(const_cast<RowT*>(row)) + col.m_nIndOffset);
  }
  SQLLEN GetIND(const RowT* row, const tagBoundColAttr& col) const { return *GetINDPtr(row, col); }
  void SetDynBuf(const tagBoundColAttr& col, RowT* row, void* buf, SQLLEN len) {
    *static_cast<void**>(GetValPtrDyn(row, col)) = buf;
    *GetINDPtr(row, col) = len;
  }
  void InitRowEx(RowT* row) { std::memcpy(static_cast<void*>(row), GetInitRow(), m_nRowSize); }

  // ---- adding and removing rows -------------------------------------------------------
  RowT* AddRow(uint64_t& id, CQVDataObject* src, const RowT* srcRow, uint32_t flags) {
    id = qvdo::None;
    if (!m_pBuf || !m_pPrimary || !m_pFree) return nullptr;
    RowT* row = nullptr;
    uint64_t newID = qvdo::None;
    if (!m_pFree->empty()) {
      newID = m_pFree->back();
      row = GetRowFromID(newID);
      m_pFree->pop_back();
      if (!row) return nullptr;
    } else {
      for (int attempt = 1;; ++attempt) {
        row = m_pBuf->NewRow();
        if (row) {
          newID = m_pBuf->GetRowCount() - 1;
          break;
        }
        if (qvbuf::IsStopped()) return nullptr;
        CQVMsg::Get().GetLastError("Add Row", 0, "AddRow");
        int32_t answer = CQVMsg::DisplayMessage(0, "Failed to allocate row. Please try to free up some memory", 0x142,
                                                "AddRow", 0, nullptr);
        if (answer != qvmb::IDRETRY || attempt >= 3) return nullptr;
      }
    }
    try {
      m_pPrimary->push_back(newID);
    } catch (const std::bad_alloc&) {
      m_pFree->push_back(newID);
      return nullptr;
    }
    if (srcRow) {
      if (!CopyRow(row, src, srcRow, flags)) {
        // Refused copy: the row must hold no buffer it does not own.
        InitRowEx(row);
      }
    } else if (!(flags & qvdo::AddNoInit)) {
      InitRowEx(row);
    }
    GetRowCtrl(row)->m_nStatus = ROW_STATUS::NewModified.Val();
    id = newID;
    return row;
  }
  RowT* AddRow(uint64_t& id, uint32_t flags) { return AddRow(id, this, nullptr, flags); }
  RowT* AddRow(CQVDataObject* src, const RowT* srcRow, uint32_t flags) {
    uint64_t id;
    return AddRow(id, src, srcRow, flags);
  }
  RowT* AddRow() {
    uint64_t id;
    return AddRow(id, this, nullptr, 0);
  }
  uint64_t AddRows(const std::vector<RowT>& rows) {
    if (m_nRowSize != sizeof(RowT)) return 0;
    for (const RowT& r : rows) AddRow(nullptr, &r, 0);
    return rows.size();
  }

  // Moves the row to the delete buffer; its id, status and values stay.
  // -1 for an index outside the primary buffer.
  int32_t DeleteRow(uint64_t index) {
    if (!m_pPrimary || !m_pDeleted || index >= m_pPrimary->size()) return -1;
    uint64_t id = (*m_pPrimary)[index];
    try {
      m_pDeleted->push_back(id);
    } catch (const std::bad_alloc&) {
      return -1;
    }
    m_pPrimary->erase(m_pPrimary->begin() + static_cast<int64_t>(index));
    return 0;
  }
  int32_t DiscardRow(uint64_t index, bool keepBuffers = false) {
    if (!m_pPrimary || index >= m_pPrimary->size()) return -1;
    uint64_t id = (*m_pPrimary)[index];
    if (!keepBuffers) OnEraseRow(GetRowFromID(id));
    m_pPrimary->erase(m_pPrimary->begin() + static_cast<int64_t>(index));
    PushFree(id);
    return 0;
  }
  void DiscardLastRow() {
    if (!m_pPrimary || m_pPrimary->empty()) return;
    DiscardRow(m_pPrimary->size() - 1, false);
  }
  void OnEraseRow(RowT* row) {
    if (row && !GetRowCtrl(row)->m_bBorrowedBufs) ReleaseDynBuffers(row);
  }

  // ---- capacity ---------------------------------------------------------------------
  int32_t ReserveRows(uint64_t rows) {
    if (!m_pBuf) return -1;
    constexpr uint64_t kMany = 10000000;
    if (rows > kMany) {
      uint64_t extra = 0;
      if (!m_pBuf->CheckMemory(rows, &extra)) {
        std::string text = "Not enough memory is available for retrieving " +
                           QVFormatCounterText(static_cast<int64_t>(rows / 1000000)) + " M rows";
        if (extra > 1073741824ull)
          text += ", " + QVFormatCounterText(static_cast<int64_t>(extra / 1073741824ull)) + " GB";
        CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
        return -1;
      }
    }
    std::string count = rows <= kMany ? QVFormatCounterText(static_cast<int64_t>(rows))
                                      : QVFormatCounterText(static_cast<int64_t>(rows / 1000000)) + " M";
    int32_t result = 0;
    PushStatus(DO_STATUS::ReservingItems);
    try {
      if (!m_pPrimary) throw std::bad_alloc();
      m_pPrimary->reserve(rows);
    } catch (const std::bad_alloc&) {
      std::string text = "Failed to reserve " + count + " items for retrieval.";
      CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "ReserveRows", 0);
      result = -1;
    }
    PopStatus(DO_STATUS::ReservingItems);
    if (!result) {
      PushStatus(DO_STATUS::ReservingRows);
      if (m_pBuf->Capacity() >= rows) {
        PopStatus(DO_STATUS::ReservingRows);
        return 0;
      }
      uint64_t g = m_pBuf->GetGrowBy() ? m_pBuf->GetGrowBy() : 1;
      result = m_pBuf->Reserve((rows + g - 1) / g * g);
      PopStatus(DO_STATUS::ReservingRows);
      if (!result) return 0;
      if (result == -1) {
        std::string text = "Failed to reserve " + count + " rows for retrieval.";
        CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "ReserveRows", 0);
      }
    }
    if (m_pBuf->TrimBlocks() == qvbuf::HeapDestroyed) CreateRowVectors();
    return result;
  }
  int32_t TrimBuf() {
    if (!m_pBuf) return 0;
    int32_t r = m_pBuf->TrimBlocks();
    if (r == qvbuf::HeapDestroyed) CreateRowVectors();
    return r;
  }

  // ---- dynamic buffers -----------------------------------------------------------------
  void* DynAlloc(uint64_t bytes) {
    CQVHeap* heap = GetHeap();
    return heap ? heap->Alloc(bytes, true) : nullptr;
  }
  bool DynAllocEach(const size_t* sizes, size_t n, void** blocks) {
    CQVHeap* heap = GetHeap();
    return heap && heap->AllocEach(sizes, n, blocks);
  }
  // A word read from a slot that holds its value itself names no block.
  void DynFree(void* p) {
    if (qvdyn::IsInlineWord(p)) return;
    if (CQVHeap* heap = GetHeapPtr()) heap->Free(p);
  }
  // Whether the fetch keeps short out-of-row values in their slots.
  void SetDynInline(bool on) { m_bDynInline = on; }
  // Whether the fetch keeps a value of the column of `bytes` (with its
  // terminator) in its slot: not a wide text (its characters would sit at
  // an odd address).
  bool KeepsInSlot(const tagBoundColAttr& col, uint64_t bytes) const {
    return m_bDynInline && col.m_nCType != SQL_C_WCHAR && qvdyn::FitsInline(bytes);
  }
  void ReleaseDynBuf(RowT* row, const tagBoundColAttr& col) {
    SQLLEN* ind = GetINDPtr(row, col);
    void** slot = static_cast<void**>(GetValPtrDyn(row, col));
    if (*ind != SQL_NULL_DATA && *slot) {
      DynFree(*slot);
      *ind = SQL_NULL_DATA;
      *slot = nullptr;
    }
  }
  void ReleaseDynBuffers(RowT* row) {
    for (tagBoundColAttr* col : m_vDynCols) ReleaseDynBuf(row, *col);
  }
  void ClearDynColumnsData() {
    if (m_vDynCols.empty()) return;
    for (const QVRowIDs* v : {m_pPrimary, m_pDeleted})
      if (v)
        for (uint64_t id : *v) OnEraseRow(GetRowFromID(id));
  }
  void ClearGetDataBufs() { FreeGetDataList(); }
  void* CopyDynBufVal(void*& dst, const tagBoundColAttr& col, const void* src, uint64_t len) {
    if (!len || !src) {
      dst = nullptr;
      return nullptr;
    }
    uint64_t total = len + qvdo::TerminatorSize(col.m_nCType);
    void* p = DynAlloc(total);
    if (!p) {
      CQVMsg::Get().GetLastError("Copy Dynamic Buffer", 0, "CopyDynBufVal");
      std::string text = QVFormatMessage("Failed to allocate %1!d! bytes for copying row dynamic buffer for column %2!s!",
                                         {static_cast<int64_t>(total), col.m_szName ? col.m_szName : ""});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), 0, "CopyDynBufVal", 0);
      return nullptr;
    }
    std::memcpy(p, src, len);
    dst = p;
    return p;
  }

  // ---- store management -------------------------------------------------------------------
  void CreateBuf() {
    m_pBuf = new (std::nothrow) BUF(m_nInitial, m_nGrowBy, GetHeapHolder(), m_nRowSize);
    if (!m_pBuf) {
      CQVMsg::Get().SetLastMessage(0, "Failed to create dataobject row buffer", 0, "CreateBuf", 0);
      return;
    }
    m_mapKeys.clear();
    CreateRowVectors();
    SetRowCtrlOffset();
    for (const DO_ROW* r : DO_ROW::GetValues()) {
      RowT* row = static_cast<RowT*>(std::malloc(m_nRowSize));
      m_pSpecial[r->GetID()] = row;
      if (row) InitRow(row);
    }
  }
  void CreateRowVectors() {
    IQVHeapHolder* h = GetHeapHolder();
    m_pFree = new QVRowIDs(CQVHeapAllocator<uint64_t>(h));
    m_pPrimary = new QVRowIDs(CQVHeapAllocator<uint64_t>(h));
    m_pDeleted = new QVRowIDs(CQVHeapAllocator<uint64_t>(h));
  }
  // Column definitions arrive after the special rows were made; they are
  // initialised again once the columns are known.
  void InitSpecialRows() {
    for (RowT* r : m_pSpecial)
      if (r) InitRow(r);
  }
  // A row layout learned at run time: the rows, the chunks, the special rows
  // and the column definitions of the old layout go, and the store is made
  // anew for `bytes` (never less than RowT). The caller then defines the
  // columns of the new layout into the new Bind row and calls InitSpecialRows.
  void SetRowSize(uint64_t bytes) {
    DeleteBuf();
    m_nRowSize = bytes < sizeof(RowT) ? sizeof(RowT) : bytes;
    CreateBuf();
  }
  void DeleteBuf() {
    ClearCancelHandle();
    TerminateCancelThreads();
    m_mapKeys.clear();
    if (m_pBuf) {
      if (!IsHeapOwner()) {
        ClearDynColumnsData();
        ClearGetDataBufs();
      }
      FreeGetDataList();
      delete m_pFree;
      delete m_pPrimary;
      delete m_pDeleted;
      m_pFree = m_pPrimary = m_pDeleted = nullptr;
      delete m_pBuf;
      m_pBuf = nullptr;
    }
    if (IsHeapOwner() && m_pHeap) {
      CQVHeap::Destroy(m_pHeap);
      m_pHeap = nullptr;
    } else if (GetBindRow() && m_pHeap) {
      // Long values read by one-row reads stay in the bind row.
      ReleaseDynBuffers(GetBindRow());
    }
    ClearColumns();
    for (RowT*& r : m_pSpecial) {
      std::free(r);
      r = nullptr;
    }
  }
  virtual void ResetRows(bool trim = true) {
    if (!m_pBuf) return;
    m_nRowBindOffset = 0;
    for (auto& e : m_mapKeys) {
      e.second.first.clear();
      e.second.second.clear();
    }
    bool fast = IsHeapOwner() && HasHeap() && trim && HasDynColumns() &&
                m_vDynCols.size() * m_pBuf->GetRowCount() > 500;
    if (!fast) ClearDynColumnsData();
    m_pBuf->SetRowCount(0);
    if (trim) {
      if (m_pBuf->TrimBlocks() == qvbuf::HeapDestroyed) {
        CreateRowVectors();
      } else if (fast) {
        m_pBuf->FreeBlocks();
        DestroyHeap();
        CreateRowVectors();
      }
    }
    ClearGetDataBufs();
    for (QVRowIDs* v : {m_pFree, m_pPrimary, m_pDeleted})
      if (v) v->clear();
  }

  // ---- status of one row ------------------------------------------------------------------
  bool IsMofified(uint64_t index) const { return IsMofified(GetRow(index)); }
  bool IsMofified(const RowT* row) const {
    return row && ROW_STATUS::GetFromVal(GetRowCtrl(row)->m_nStatus).IsPendingUpdate();
  }
  virtual void SetModified(RowT* row, bool modified) {
    if (!row) return;
    tagRowCtrl* c = GetRowCtrl(row);
    c->m_nStatus = ROW_STATUS::Map(c->m_nStatus, modified).Val();
  }
  int32_t SetRowStatus(uint64_t index, const ROW_STATUS& s) { return SetRowStatus(GetRow(index), s); }
  int32_t SetRowStatus(RowT* row, const ROW_STATUS& s) {
    if (!row) return -1;
    GetRowCtrl(row)->m_nStatus = s.Val();
    return 0;
  }
  // All bits set for an index outside the primary buffer.
  uint8_t GetRowStatusVal(uint64_t index) const {
    const RowT* row = GetRow(index);
    return row ? GetRowStatusVal(row) : 0xFF;
  }
  uint8_t GetRowStatusVal(const RowT* row) const { return GetRowCtrl(row)->m_nStatus; }
  const ROW_STATUS& GetRowStatus(uint64_t index) const { return ROW_STATUS::GetFromVal(GetRowStatusVal(index)); }
  const ROW_STATUS& GetRowStatus(const RowT* row) const { return ROW_STATUS::GetFromVal(GetRowCtrl(row)->m_nStatus); }
  void SetRowSQLStatus(RowT* row, uint16_t s) { GetRowCtrl(row)->m_nSQLStatus = s; }
  uint16_t GetRowSQLStatus(const RowT* row) const { return GetRowCtrl(row)->m_nSQLStatus; }
  int32_t SetAllowSQLNoDataFound(uint64_t index, bool on) {
    RowT* row = GetRow(index);
    if (!row) return -1;
    SetAllowSQLNoDataFound(row, on);
    return 0;
  }
  void SetAllowSQLNoDataFound(RowT* row, bool on) { GetRowCtrl(row)->m_bNoDataAllowed = on; }
  bool GetAllowSQLNoDataFound(const RowT* row) const { return GetRowCtrl(row)->m_bNoDataAllowed; }

  // ---- changes as a whole -----------------------------------------------------------------
  void ClearInserts() { ClearUpdates(ROW_STATUS::NewModified, DO_BUFFER::PRIMARY); }
  uint64_t DiscardDeletes(uint64_t reserveHint = 0);
  void DiscardUpdates();
  void ResetUpdates(bool dropDeleted);

  // ---- moving and copying -------------------------------------------------------------------
  int32_t MoveRows(CQVDataObject* target, uint64_t first, uint64_t count);
  // Every row of this store (the deleted ones too) into target, without
  // copying: the row chunks change hands and the rows keep their out-of-row
  // values where they are, so both stores must take their memory from one
  // heap. 0, qvbuf::Stopped, or -1 (another layout or another heap).
  int32_t HandOverRows(CQVDataObject* target) {
    if (!target || target == this || target->m_nRowSize != m_nRowSize || !GetHeapPtr() ||
        target->GetHeapPtr() != GetHeapPtr())
      return -1;
    return MoveAllRows(target);
  }
  RowT* CopyRow(RowT* dst, CQVDataObject* src, const RowT* srcRow, uint32_t flags);

  // ---- key lookup -----------------------------------------------------------------------------
  uint64_t BuildMap(int64_t offset, uint32_t flags);
  uint64_t BuildMap(const tagBoundColAttr& col, uint32_t flags) {
    return BuildMap(static_cast<int64_t>(col.m_nValueOffset), flags | (col.m_bDynBuf ? qvdo::DynText : 0));
  }
  uint64_t GetMapSize(int64_t offset, bool noCase) const {
    auto it = m_mapKeys.find(offset);
    if (it == m_mapKeys.end()) return 0;
    return noCase ? it->second.second.size() : it->second.first.size();
  }
  uint64_t FindRowID(const char* text, int64_t offset, uint32_t flags);
  uint64_t FindRowID(const char* text, const tagBoundColAttr& col, uint32_t flags) {
    bool both = (flags & qvdo::UseMap) && (flags & qvdo::BuildIfMissing);
    return FindRowID(text, static_cast<int64_t>(col.m_nValueOffset),
                     flags | (both && col.m_bDynBuf ? qvdo::DynText : 0));
  }
  RowT* FindEx(const char* text, int64_t offset, uint64_t& index, bool noCase) const;
  RowT* FindEx(const char* text, int64_t offset, bool noCase) const {
    uint64_t i;
    return FindEx(text, offset, i, noCase);
  }
  RowT* Find(const char* text, int64_t offset) const { return FindEx(text, offset, false); }
  RowT* Find(const char* text, int64_t offset, uint64_t& index) const { return FindEx(text, offset, index, false); }
  RowT* FindNoCase(const char* text, int64_t offset) const { return FindEx(text, offset, true); }
  RowT* FindNoCase(const char* text, int64_t offset, uint64_t& index) const {
    return FindEx(text, offset, index, true);
  }
  RowT* FindNoCase(const char* text, const tagBoundColAttr& col, uint64_t& index) const {
    return FindEx(text, static_cast<int64_t>(col.m_nValueOffset), index, true);
  }


  // ---- statements (qvdataobjectstmt.inl) -------------------------------------------------------
  using ExecRoutine = std::function<int16_t(CQVSQLStmt& stmt, bool& canceled)>;
  using ExecCondition = std::function<bool()>;
  using FetchFilter = std::function<bool(const RowT* row, void* context)>;
  using FetchCallback = std::function<void(RowT* row, void* context)>;

  struct tagStmtSlot {
    CQVSQLStmt* m_pStmt = nullptr;
    CQVTr* m_pTr = nullptr;
    const STMTTYPE* m_pType = &STMTTYPE::NONE;
    bool m_bInit = false;
    bool m_bRebuild = false;
    int m_nServerInitID = 0;
    int m_nServerRefreshID = 0;
    uint64_t m_nExecuteCount = 0;
    ExecRoutine m_fnExecute;
    ExecCondition m_fnCondition;
    FetchFilter m_fnFilter;
    FetchCallback m_fnOnFetch;
    tagBoundColAttr* m_pAssembleCol = nullptr;
    std::vector<tagBoundColAttr*> m_vAssembleKeys;
  };

  // T builds statement `id` into `stmt`; 0 or 1 on success.
  virtual int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) = 0;
  virtual int16_t OnInitStmt(int, RowT*) { return 0; }
  // Asked once statement id is registered for a cancel, just before it runs:
  // true keeps it from running, as cancelled. A stop that came before the
  // registration found nothing to cancel; this is where it is seen.
  virtual bool IsExecuteStopped(int) const { return false; }
  virtual int16_t OnExecute(int id);
  virtual int16_t OnFirstExecute(int id);
  virtual int GetIdentityStmtID() { return 0; }
  virtual void SetTransObject(CQVTr* tr);
  void ClearTransObject() { SetTransObject(nullptr); }
  void SetTransObject(CQVTr* tr, int id);

  size_t GetStmtCount() const { return m_vSlots.size(); }
  CQVSQLStmt* GetStmt(int id) const { return m_vSlots[id].m_pStmt; }
  const STMTTYPE& GetStmtType(int id) const { return *m_vSlots[id].m_pType; }
  uint64_t GetStmtExecuteCount(int id) const { return m_vSlots[id].m_nExecuteCount; }
  bool IsStmtInit(int id) const { return m_vSlots[id].m_bInit; }
  void SetServerInitStmtID(int id, int before) { m_vSlots[id].m_nServerInitID = before; }
  int GetServerInitStmtID(int id) const { return m_vSlots[id].m_nServerInitID; }
  void SetServerRefreshStmtID(int id, int after) { m_vSlots[id].m_nServerRefreshID = after; }
  int GetServerRefreshStmtID(int id) const { return m_vSlots[id].m_nServerRefreshID; }
  void SetRebuild(int id, bool on) { m_vSlots[id].m_bRebuild = on; }
  bool IsRebuild(int id) const { return m_vSlots[id].m_bRebuild; }
  bool GetRebuild(int id) const { return IsRebuild(id); }
  void SetExecute(int id, ExecRoutine fn, ExecCondition cond = nullptr) {
    m_vSlots[id].m_fnExecute = std::move(fn);
    m_vSlots[id].m_fnCondition = std::move(cond);
  }
  void SetFetchRowFilter(int id, FetchFilter fn) { m_vSlots[id].m_fnFilter = std::move(fn); }
  void SetOnFetchRow(int id, FetchCallback fn) { m_vSlots[id].m_fnOnFetch = std::move(fn); }
  FetchCallback GetOnFetchRow(int id) const {
    return id >= 0 && static_cast<size_t>(id) < m_vSlots.size() ? m_vSlots[id].m_fnOnFetch : FetchCallback();
  }
  FetchFilter GetFetchRowFilter(int id) const {
    return id >= 0 && static_cast<size_t>(id) < m_vSlots.size() ? m_vSlots[id].m_fnFilter : FetchFilter();
  }
  bool HasFetchRowFilter(int id) const {
    return id >= 0 && static_cast<size_t>(id) < m_vSlots.size() && m_vSlots[id].m_fnFilter != nullptr;
  }
  bool HasOnFetchRow(int id) const {
    return id >= 0 && static_cast<size_t>(id) < m_vSlots.size() && m_vSlots[id].m_fnOnFetch != nullptr;
  }
  void SetAssemblePartColumns(int id, const char* column, const std::vector<const char*>& keys);
  void SetUpdateMask(uint32_t mask) { m_nUpdateMask = mask; }
  uint32_t GetUpdateMask() const { return m_nUpdateMask; }
  int GetStmtID(const RowT* row) const;

  int16_t InitStmt(int id, RowT* row);
  void InvalidateStmt(int id);
  int16_t SetLastStmt(int id, const STMTTYPE& type);
  int16_t SetLastStmt(int id) { return SetLastStmt(id, *m_vSlots[id].m_pType); }
  int16_t PreExecute(int id, RowT* row);
  int16_t Execute(int id, RowT* row, bool& canceled);
  int16_t Execute(int id) {
    bool c;
    return Execute(id, nullptr, c);
  }
  int16_t Execute(int id, bool& canceled) { return Execute(id, nullptr, canceled); }
  int16_t Execute(int id, RowT* row) {
    bool c;
    return Execute(id, row, c);
  }
  CQVSQLStmt* GetLastStmt() const { return m_pLastStmt; }
  CQVSQLStmt* GetLastSelectStmt() const { return m_pLastSelect; }
  int GetLastSelectID() const { return m_nLastSelectID; }
  void SetCancelHandle(int id);
  void SetCancelHandle(CQVSQLStmt& stmt);

  // Bind offsets: flags 0 is the ordinary choice, 0x1 forces the offset, 0x2 alone refuses it.
  int16_t SetParamBindOffset(CQVSQLStmt& stmt, uint32_t flags);
  int16_t SetRowBindOffset(CQVSQLStmt& stmt, uint32_t flags);
  void SetParamBindOffset(const RowT* row) { m_nParamBindOffset = GetRowBindOffset(row); }
  SQLLEN GetRowBindOffset(const RowT* row) const {
    return reinterpret_cast<const char*>(row) - reinterpret_cast<const char*>(GetBindRow());
  }
  SQLLEN& RowBindOffset() { return m_nRowBindOffset; }
  SQLLEN& ParamBindOffset() { return m_nParamBindOffset; }

  // Named parameters the statements take by name.
  size_t DefineParm(NAMEDPARMATTR* parm) {
    if (!parm) return SIZE_MAX;
    m_setParms.insert(parm);
    return m_setParms.size();
  }
  // A parameter whose storage goes is taken back first.
  void UndefineParm(NAMEDPARMATTR* parm) { m_setParms.erase(parm); }
  bool IsDefined(const NAMEDPARMATTR* parm) const { return m_setParms.count(const_cast<NAMEDPARMATTR*>(parm)) != 0; }
  const std::set<NAMEDPARMATTR*>& GetDefinedParms() const { return m_setParms; }

  // ---- fetching (qvdataobjectfetch.inl) -----------------------------------------------------------
  struct tagFetchRowsParam {
    uint64_t m_nMaxRows = qvdo::None;
    void* m_pFilterContext = nullptr;
    void* m_pFetchContext = nullptr;
    void* m_pRowTag = nullptr;
  };
  int16_t FetchRows(uint64_t& kept, uint64_t& total, bool& canceled, CQVThread* worker, CQVDataObject& target,
                    const tagFetchRowsParam& param, uint32_t flags);
  int16_t FetchAll(uint64_t& kept, bool& canceled, const tagFetchRowsParam& param, uint32_t flags);
  int16_t FetchAll(uint64_t& kept, bool& canceled, uint32_t flags, void* filterContext) {
    tagFetchRowsParam p;
    p.m_pFilterContext = filterContext;
    return FetchAll(kept, canceled, p, flags);
  }
  int16_t FetchAll(uint64_t& kept, uint32_t flags = 0) {
    bool c;
    return FetchAll(kept, c, flags, nullptr);
  }
  int16_t FetchAllAdd(uint64_t& kept) { return FetchAll(kept, 0x1); }
  int16_t FetchAllAdd(uint64_t& kept, bool& canceled) { return FetchAll(kept, canceled, 0x1, nullptr); }
  // Long values are allocated from the heap of `owner`, the object whose row
  // receives them.
  int16_t FetchNextRow(bool& canceled, CQVDataObject& owner);
  // After a fetch: each staged value of the fetched rows copied out of the
  // statement's staging area into a block of the owner's own, of its size.
  int16_t LandStagedCols(CQVSQLStmt& stmt, CQVDataObject& owner, SQLLEN off);
  // The last fetch stopped at a value longer than a room its database does
  // not enforce (m_bUnenforcedRoom): no row of the failing fetch was kept,
  // no error was told, and the reader reads again value by value.
  bool IsRoomShort() const { return m_bRoomShort; }
  void ClearRoomShort() { m_bRoomShort = false; }
  void SetRoomShort() { m_bRoomShort = true; }
  int16_t FetchNextRow(bool& canceled) { return FetchNextRow(canceled, *this); }
  int16_t FetchNextRow() {
    bool c;
    return FetchNextRow(c);
  }
  int16_t FetchStaticCol();
  int16_t FetchCount();
  uint64_t AssemblePart(const tagBoundColAttr& part, const std::vector<tagBoundColAttr*>& keys, uint64_t first);
  uint64_t AssemblePart(const tagBoundColAttr& part, uint64_t first, uint64_t count, uint64_t totalLength);

  // ---- writing back (qvdataobjectupdate.inl) ------------------------------------------------------
  int32_t Update(int64_t& affected, uint64_t first, uint64_t last, int id);
  int32_t Update(int64_t& affected, int id = 0) { return Update(affected, 0, qvdo::None, id); }
  int32_t DeleteAll(int64_t& affected);
  int16_t UpdateRow(int64_t& affected, RowT* row, int id, uint32_t flags);
  int16_t UpdateRow(int64_t& affected, RowT* row, uint32_t flags);
  int16_t GetAffectedCount(int id, int64_t& affected, const RowT* row);

  // ---- connection (statement layer) ------------------------------------------------------------
  bool HasTransObject() const { return m_pTr != nullptr; }
  CQVTr* GetTransObject() const { return m_pTr; }

 protected:
  void PushFree(uint64_t id) {
    try {
      m_pFree->push_back(id);
    } catch (const std::bad_alloc&) {
      // The id is lost until the next ResetRows; nothing else depends on it.
    }
  }
  void ClearUpdates(const ROW_STATUS& s, const DO_BUFFER& buf) {
    if (buf != DO_BUFFER::PRIMARY || !m_pPrimary) return;
    for (uint64_t id : *m_pPrimary) {
      tagRowCtrl* c = GetRowCtrlFromID(id);
      if (c && ROW_STATUS::GetFromVal(c->m_nStatus) == s) c->m_nStatus = ROW_STATUS::NotModified.Val();
    }
  }
  // Empties the delete buffer from its last row back, freeing the rows.
  uint64_t DropDeleteBuffer() {
    uint64_t n = 0;
    if (!m_pDeleted) return 0;
    while (!m_pDeleted->empty()) {
      uint64_t id = m_pDeleted->back();
      OnEraseRow(GetRowFromID(id));
      m_pDeleted->pop_back();
      PushFree(id);
      ++n;
    }
    return n;
  }
  int32_t MoveAllRows(CQVDataObject* target);
  void FreeGetDataList() {
    if (!m_pGetDataBufs) return;
    for (void* p : *m_pGetDataBufs) DynFree(p);
    delete m_pGetDataBufs;
    m_pGetDataBufs = nullptr;
  }
  void AttachHandle(CQVTr* tr);
  void DestroyStatements();
  std::string Identify(const RowT* row, int id) {
    std::ostringstream os;
    if (row) IdentifyRow(os, row, id);
    return os.str();
  }

  KeyMaps m_mapKeys;
  uint64_t m_nRowSize = sizeof(RowT);
  int64_t m_nRowCtrlOffset = 0;
  CQVTr* m_pTr = nullptr;
  void* m_hdbc = nullptr;
  uint32_t m_nInitial = 0;
  uint32_t m_nGrowBy = 10;
  RowT* m_pSpecial[2] = {nullptr, nullptr};
  bool m_bPrivateHeap = false;
  CQVHeap* m_pHeap = nullptr;
  BUF* m_pBuf = nullptr;
  std::vector<void*>* m_pGetDataBufs = nullptr;
  bool m_bDynInline = false;
  bool m_bRoomShort = false;
  QVRowIDs* m_pFree = nullptr;
  QVRowIDs* m_pPrimary = nullptr;
  QVRowIDs* m_pDeleted = nullptr;
  SQLLEN m_nRowBindOffset = 0;
  SQLLEN m_nParamBindOffset = 0;
  std::vector<tagStmtSlot> m_vSlots = std::vector<tagStmtSlot>(qvdo::SlotCount<T>());
  CQVSQLStmt* m_pLastStmt = nullptr;
  int m_nLastID = 0;
  CQVSQLStmt* m_pLastSelect = nullptr;
  int m_nLastSelectID = 0;
  CQVSQLStmt* m_pLastInsert = nullptr;
  int m_nLastInsertID = 0;
  CQVSQLStmt* m_pLastUpdate = nullptr;
  int m_nLastUpdateID = 0;
  CQVSQLStmt* m_pLastDelete = nullptr;
  int m_nLastDeleteID = 0;
  uint32_t m_nUpdateMask = 0x111;
  uint64_t m_nPieceSize = 8192;
  // Bytes asked for in the first read of a value read piece by piece.
  static constexpr uint64_t kFirstPieceSize = 256;
  // The driver's count and row statuses of the last block fetch.
  SQLULEN m_nBlockFetched = 0;
  std::vector<SQLUSMALLINT> m_vBlockStatus;
  std::set<NAMEDPARMATTR*> m_setParms;
};

// The members' bodies, one file per concern. They are parts of this header
// (.inl), read only here, after the class.
#include "qvcom/dataobject/qvdataobjectedit.inl"
#include "qvcom/dataobject/qvdataobjectstmt.inl"
#include "qvcom/dataobject/qvdataobjectfetch.inl"
#include "qvcom/dataobject/qvdataobjectupdate.inl"
