// The dynamic-column layer: a row store whose columns are those of a result
// set known only at run time. From one description row per column it decides
// which columns are bound in the row and which are read into separately
// allocated (dynamic) buffers, lays the row out, binds it for block fetches,
// prepares and describes the select, validates a description, and writes
// single values into rows.
//
// Row layout (every row and both special rows):
//   offset 0   16-byte row header (tagRowCtrl)
//   per column, each slot starting at the next multiple of 8:
//              8-byte indicator (-1 NULL, else the value's length in bytes)
//              the value: the column's buffer length in the row, or for a
//              dynamic column an 8-byte pointer to its buffer on the heap
//   then       the column flag bytes the store asks for (GetColFlagsBufSize),
//              directly after the last value; the row size is their end
//              rounded up to a multiple of 8.
//
// Using it: derive from MXQVDoDyn<Base, DescRow>, where Base is the column
// layer (CDOstrelDo<T>) or a layer over it and DescRow the row type that
// describes one column (a column settings row or a column catalogue row; see
// tagDynColDesc for the fields read). The store supplies the pure hooks: its
// descriptors (GetDoColAttr), AddResultSetColEx, its select (SetSQLSelect and
// SetSQLForGetResultSetInfo), GetDsPoolList, IsUpdatesApplicable and the
// column-flag area. SetDataObject builds columns, layout and heap;
// ClearDataObject drops them again.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/rowstore/dostreldo.h"

class COstrelDsPoolList;

// What the layer reads of a column's description row.
struct tagDynColDesc {
  const char* m_szName = nullptr;  // points into the row: the binding's name
  int16_t m_nSQLType = 0;
  const char* m_szTypeName = "";
  bool m_bColumnSize = false;
  uint64_t m_nColumnSize = 0;
  int64_t m_nOctetLength = 0;
  bool m_bDigits = false;
  int16_t m_nDigits = 0;
  bool m_bUnsignedAttr = false;
  int16_t m_nUnsigned = 0;
  int16_t m_nIdentity = 0;  // 1: the server generates the values
  bool m_bColumnNo = false;
  int16_t m_nColumnNo = 0;
  const char* m_szUDTTypeName = nullptr;
};

namespace qvdodyn {
constexpr uint64_t RowHeaderSize = 16;
constexpr int64_t DynSlotSize = 8;
constexpr int64_t DynBufLen = 0x7FFFFFFF;
// Text and binary rooms up to this many bytes stay in the row: a value kept
// out of it costs its pointer and a block of at least 16 bytes.
constexpr int64_t StageAbove = 32;
inline bool IsStageable(int16_t cType) { return cType == SQL_C_CHAR || cType == SQL_C_WCHAR || cType == SQL_C_BINARY; }
inline uint64_t AlignBuf(uint64_t n) { return (n + 7) & ~uint64_t(7); }

// The description fields both row kinds share by name.
template <class R>
tagDynColDesc Describe(R& r) {
  tagDynColDesc d;
  d.m_szName = r.column_name;
  d.m_nSQLType = r.data_type;
  d.m_szTypeName = r.type_name_ind == SQL_NULL_DATA ? "" : r.type_name;
  d.m_bColumnSize = r.column_size_ind != SQL_NULL_DATA;
  d.m_nColumnSize = static_cast<uint64_t>(r.column_size < 0 ? 0 : r.column_size);
  d.m_nOctetLength = r.buffer_length_ind == SQL_NULL_DATA ? 0 : r.buffer_length;
  d.m_bDigits = r.decimal_digits_ind != SQL_NULL_DATA;
  d.m_nDigits = r.decimal_digits;
  d.m_bUnsignedAttr = r.desc_unsigned_ind != SQL_NULL_DATA;
  d.m_nUnsigned = r.desc_unsigned;
  d.m_nIdentity = r.identity_ind_ind == SQL_NULL_DATA ? 0 : r.identity_ind;
  d.m_bColumnNo = r.rs_column_no_ind != SQL_NULL_DATA;
  d.m_nColumnNo = r.rs_column_no;
  if constexpr (requires { r.udt_type_name; })
    d.m_szUDTTypeName = r.udt_type_name_ind == SQL_NULL_DATA ? nullptr : r.udt_type_name;
  else
    d.m_szUDTTypeName = r.ss_udt_type_name_ind == SQL_NULL_DATA ? nullptr : r.ss_udt_type_name;
  return d;
}

// -1 for types without signed and unsigned forms; else 0 only when the
// description says unsigned.
inline int16_t GetSign(const tagDynColDesc& d) {
  if (!IsSignedUnsigned(d.m_nSQLType)) return -1;
  return d.m_bUnsignedAttr && d.m_nUnsigned == 1 ? 0 : 1;
}

// The bind length of a character, wide or binary column for its C type, with
// the diagnostic when the driver reports an octet length below the column
// size. `len` is the type's default length (0: from the column).
inline int64_t GetBufferLength(CQVTr* tr, int64_t len, int16_t cType, const tagDynColDesc& d) {
  auto warn = [&](const char* kind) {
    if (!tr) return;
    std::string q = tr->GetIdentifierQuoteChar();
    if (q == " ") q.clear();
    std::string text = std::string("Smaller ") + kind + " buffer size " + tr->GetDSNName() + ", " + q +
                       (d.m_szName ? d.m_szName : "") + q + ", buffer size " + std::to_string(d.m_nOctetLength) +
                       ", column size " + std::to_string(d.m_nColumnSize);
    CQVMsg::Get().Log(LOGTYPE::DIAG, text.c_str());
  };
  const int64_t size = static_cast<int64_t>(d.m_nColumnSize);
  if (cType == SQL_C_CHAR) {
    if (len == 0) {
      if (d.m_nSQLType == SQL_NUMERIC || d.m_nSQLType == SQL_DECIMAL) {
        len = size + d.m_nDigits + 2;
      } else if (d.m_nOctetLength < size) {
        warn("char");
        len = size;
      } else {
        len = d.m_nOctetLength;
      }
    }
    return len > 0 ? len + 1 : len;
  }
  if (cType == SQL_C_WCHAR) {
    if (d.m_nOctetLength < size * 2 && d.m_nOctetLength < size) {
      warn("wchar");
      len = size * 2;
    } else {
      len = std::max(d.m_nOctetLength, size * 2);
    }
    return len > 0 ? len + 2 : len;
  }
  if (cType == SQL_C_BINARY) {
    if (d.m_nSQLType == -155 || d.m_nSQLType == -154) return len;
    if (d.m_nOctetLength < size) {
      warn("binary");
      return size;
    }
    return d.m_nOctetLength;
  }
  return len;
}
}  // namespace qvdodyn

template <class BASE, class DESCROW>
class MXQVDoDyn : public BASE {
 public:
  using RowT = typename BASE::RowT;
  using DescRow = DESCROW;

  // One column the store gets, in the order it gets them.
  struct tagStructDoColAttr {
    const tagDataTypeInfo* m_pInfo = nullptr;
    int16_t m_nSign = -1;
    uint64_t m_nRowID = 0;
    DESCROW* m_pRow = nullptr;
    bool m_bDynBuf = false;
    bool m_bSoftDynBuf = false;  // dynamic by length only: may be bound in the row after all
    struct tagDESC {
      uint64_t m_nRowID = 0;
      DESCROW* m_pRow = nullptr;
    };
  };
  using tagDESC = typename tagStructDoColAttr::tagDESC;

  template <class... A>
  explicit MXQVDoDyn(A&&... args) : BASE(std::forward<A>(args)...) {}
  ~MXQVDoDyn() override {
    this->DeleteBuf();
    ClearBoundAttr();
  }

  // The buffer-length rules of a column catalogue row (its type, column size,
  // octet length and digits) for the C type it binds as: len in, the type's
  // default length (0: from the column), and out, the bind length; with the
  // smaller-buffer diagnostic when the driver reports too few octets.
  static void AdjustBufferLength(CQVTr* tr, int64_t& len, int16_t cType, const DESCROW& row) {
    len = qvdodyn::GetBufferLength(tr, len, cType, qvdodyn::Describe(const_cast<DESCROW&>(row)));
  }
  // -1 for a type without signed and unsigned forms, else 0 when the row
  // says unsigned and 1 otherwise.
  static int16_t GetSignedAttribute(const DESCROW& row) {
    return qvdodyn::GetSign(qvdodyn::Describe(const_cast<DESCROW&>(row)));
  }

  // ---- hooks ----------------------------------------------------------------------------
  virtual int32_t AdjustResultSetInfo(CQVSQLColumns&, CQVTr*) { return 0; }
  virtual int16_t GetIdentityType(const DESCROW& row) {
    return qvdodyn::Describe(const_cast<DESCROW&>(row)).m_nIdentity == 1
               ? static_cast<int16_t>(IDENTITY_TYPE::Identity.GetID())
               : 0;
  }
  // The side's connection: its pool's data source, else the object's own.
  virtual CQVTr* GetTrans();
  virtual bool IsUpdatesApplicable() = 0;
  virtual int64_t AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, DESCROW* row,
                                    uint64_t rowID) = 0;
  // 1 with one descriptor per selected column; 0 when they cannot be had.
  virtual int32_t GetDoColAttr(std::vector<tagDESC>& descs, int16_t& excludedSel, int16_t& excludedUpd) = 0;
  virtual int32_t GetDoColAttr(std::vector<tagStructDoColAttr>& entries, int16_t& excludedSel,
                               int16_t& excludedUpd);
  virtual uint64_t GetColFlagsBufSize(uint32_t columns) = 0;
  virtual void SetColFlagsOffset(uint64_t offset) = 0;
  virtual bool AllowResultSetReorder() { return false; }
  // Whether the store's reader reads it again, its texts value by value, when
  // a value was longer than a declared length its database does not enforce
  // (StopStaging): only then are such columns staged at that length.
  virtual bool AllowUnenforcedRoom() const { return false; }
  virtual COstrelDsPoolList* GetDsPoolList() = 0;
  virtual bool IsCheckGDAnyColum() { return true; }
  // Whether the connection's driver reads any column in any order.
  virtual bool IsGDAnyColumn() {
    CQVTr* tr = GetTrans();
    return tr && tr->GetGDAnyColumn();
  }
  virtual void SetSQLForGetResultSetInfo(CQVSQLStmt&) {}
  virtual void SetSQLSelect(CQVSQLStmt& stmt) = 0;

  // ---- set-up ---------------------------------------------------------------------------
  int32_t SetDataObject() override;
  void ClearDataObject() override {
    // The statements let go of the bindings before these are freed.
    for (int id : {3, 1, 2})
      if (static_cast<size_t>(id) < this->GetStmtCount()) this->InvalidateStmt(id);
    this->DeleteBuf();
    m_setForceDyn.clear();
    ClearBoundAttr();
    BASE::ClearDataObject();
    // An empty store of the row head's size, ready for the next layout.
    this->SetRowSize(0);
  }
  void ClearBoundAttr() {
    for (NAMEDPARMATTR& p : m_lstNPA) this->UndefineParm(&p);
    m_lstBCA.clear();
    m_lstNPA.clear();
  }
  void SetForceDynBuf(const char* name) {
    if (name) m_setForceDyn.insert(name);
  }
  bool IsForceDynBuf(const char* name) const { return name && m_setForceDyn.count(name) != 0; }
  // Every staged column is read value by value from the next select on,
  // rows one at a time; the rows' layout stays. False when none was staged
  // (with unenforcedOnly, when none was staged at an unenforced length).
  bool StopStaging(bool unenforcedOnly = false) {
    if (unenforcedOnly &&
        std::none_of(m_lstBCA.begin(), m_lstBCA.end(), [](const tagBoundColAttr& a) { return a.m_bUnenforcedRoom; }))
      return false;
    bool any = false;
    for (tagBoundColAttr& a : m_lstBCA) {
      any |= a.m_nStageLen > 0;
      a.m_nStageLen = 0;
      a.m_bUnenforcedRoom = false;
    }
    return any;
  }

  // ---- describing and validating a result set --------------------------------------------------
  virtual int32_t GetResultSetInfo(CQVSQLColumns& columns);
  int32_t ValidateResultSetInfo(CQVSQLColumns& columns, uint32_t flags);
  int32_t ValidateResultSetInfo(CQVSQLColumns& columns, const std::vector<std::string>& labels,
                                const std::vector<int16_t>& types, const std::vector<int>& unlabeled,
                                uint32_t flags);
  void NormalizeColumnNames(CQVSQLColumns& columns, CQVTr*) {
    for (uint64_t i = 0; i < columns.GetRowCount(); ++i) columns.RenameColumn(i, nullptr, 0x20);
  }
  tagQVSQLColumnsRow* AddResultSetInfoRow(CQVSQLColumns& columns, const char* label, int16_t sqlType,
                                          const char* typeName, uint64_t& id, int32_t& ordinal, int64_t bufferLength,
                                          int64_t columnSize);
  tagQVSQLColumnsRow* AddResultSetInfoRow(CQVSQLColumns& columns, const char* label, int16_t sqlType,
                                          const char* typeName) {
    uint64_t id;
    int32_t ordinal = static_cast<int32_t>(columns.GetRowCount()) + 1;
    return AddResultSetInfoRow(columns, label, sqlType, typeName, id, ordinal, 0, -1);
  }
  tagQVSQLColumnsRow* AddResultSetInfoRow(CQVSQLColumns& columns, const char* label, int16_t sqlType,
                                          const char* typeName, int32_t& ordinal, int64_t bufferLength,
                                          int64_t columnSize) {
    uint64_t id;
    return AddResultSetInfoRow(columns, label, sqlType, typeName, id, ordinal, bufferLength, columnSize);
  }
  // A copy of another description's row (label, types, lengths), adjusted
  // by CQVSQLColumns::AdjustColumn when `adjust` is not 0.
  tagQVSQLColumnsRow* AddResultSetInfoRow(CQVSQLColumns& columns, const tagQVSQLColumnsRow& source, int32_t& ordinal,
                                          uint32_t adjust) {
    uint64_t id;
    std::string label = source.column_name_ind == SQL_NULL_DATA ? std::string() : source.column_name;
    std::string type = source.type_name_ind == SQL_NULL_DATA ? std::string() : source.type_name;
    tagQVSQLColumnsRow* r = AddResultSetInfoRow(columns, label.c_str(), source.data_type, type.c_str(), id, ordinal,
                                                source.buffer_length, source.column_size);
    if (r && adjust) columns.AdjustColumn(r, nullptr, -1, adjust);
    return r;
  }
  tagQVSQLColumnsRow* AddResultSetInfoRow(CQVSQLColumns& columns, const tagQVSQLColumnsRow& source, uint32_t adjust) {
    int32_t ordinal = -1;
    return AddResultSetInfoRow(columns, source, ordinal, adjust);
  }

  // ---- writing values --------------------------------------------------------------------------
  // The text (length -1: NULL) into a row. An in-row text longer than the
  // column's buffer is cut at a character boundary, with a warning.
  int32_t SetItemChar(RowT* row, int64_t col, const char* text, int64_t len);
  int32_t SetItem(RowT* row, int64_t col, const char* text) {
    return SetItemChar(row, col, text, text ? static_cast<int64_t>(std::strlen(text)) : -1);
  }
  int32_t SetItem(RowT* row, int64_t col, const char* text, int64_t len) { return SetItemChar(row, col, text, len); }
  int32_t SetItem(RowT* row, int64_t col, const std::string& text) {
    return SetItemChar(row, col, text.c_str(), static_cast<int64_t>(text.size()));
  }
  int32_t SetItemNillIsNull(RowT* row, int64_t col, const char* text) {
    return SetItem(row, col, text && *text ? text : nullptr);
  }
  int32_t SetItemShort(RowT* row, int64_t col, int16_t value, SQLLEN ind) { return SetItemInteger(row, col, value, ind); }
  int32_t SetItemInteger(RowT* row, int64_t col, int32_t value, SQLLEN ind);
  int32_t SetItem(RowT* row, int64_t col, int16_t value, SQLLEN ind) { return SetItemShort(row, col, value, ind); }
  int32_t SetItem(RowT* row, int64_t col, int32_t value, SQLLEN ind) { return SetItemInteger(row, col, value, ind); }
  int32_t SetItemNull(RowT* row, int64_t col);

  // Zero bytes over the row, every result-set column NULL.
  void InitRow(RowT* row) override {
    BASE::InitRow(row);
    for (uint32_t i = 0; i < this->GetDataObjectColCount(); ++i)
      if (tagBoundColAttr* a = this->GetResultSetBCA(i)) *this->GetINDPtr(row, *a) = SQL_NULL_DATA;
  }

  // The select (slot 1) binds every result-set column at its column number.
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, RowT*) override {
    if (id != 1) return 100;
    for (uint32_t i = 0; i < this->GetDataObjectColCount(); ++i) {
      const auto* rs = this->GetResultSetCol(i);
      if (rs && rs->m_pBCA && this->IsServerResultSetCol(i)) stmt.DefineResultSetCol(*rs->m_pBCA, rs->m_nColumn);
    }
    SetSQLSelect(stmt);
    this->SetRowBindOffset(stmt, 0);
    return 0;
  }

 protected:
  // A column is dynamic by its type, its size or the forced set.
  virtual bool IsDynamic(const tagDynColDesc& d, CQVTr* tr) const {
    if (::IsDynBuf(d.m_nSQLType)) return true;
    if (tr && ::IsDynBuf(d.m_nSQLType, d.m_szTypeName, d.m_nColumnSize, d.m_nOctetLength, tr->GetDBMSType()))
      return true;
    return IsForceDynBuf(d.m_szName);
  }
  bool IsSoftDynamic(const tagDynColDesc& d, CQVTr* tr) const {
    return tr && ::IsSoftDynBuf(d.m_nSQLType, d.m_szTypeName, d.m_nColumnSize, d.m_nOctetLength, tr->GetDBMSType());
  }
  static int32_t Warn(const char* routine, const std::string& text) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, text.c_str(), 0, routine, 0);
    return 0;
  }

  std::set<std::string> m_setForceDyn;
  std::deque<tagBoundColAttr> m_lstBCA;
  std::deque<NAMEDPARMATTR> m_lstNPA;
};

#include "tlymcmp/rowstore/mxqvdodynimpl.inl"
