// The column layer of every comparison row store, over the data object: an
// ordered list of column records (result-set columns bound to the ODBC
// result, or data-object columns computed by member functions), lookup by
// name, value maps that show stored values as texts or images, typed getters
// and rendering of a value as text.
//
// Readers are checked: a row id that names no row of the store, or an index
// that names no column record, reads as NULL (indicator -1, value 0 or the
// empty text); no read goes outside the store.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcom/base/qvnameindex.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/dataobject/qvdocompute.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/valuedisplay.h"

class COstrelBase;

namespace dostreldo {
// Column numbers of a record that is not a server result-set column.
constexpr uint16_t NotResultSetCol = 0xFFFF;   // a data-object column
constexpr uint16_t NotDeliveredCol = 0xFFFE;   // a result-set column the server does not deliver
constexpr uint16_t NoDataTypeID = 0xFFFF;

// Saturating narrowing: the stores read 32- and 16-bit values from wider ones.
template <class I>
I Saturate(int64_t v) {
  if (v < static_cast<int64_t>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (v > static_cast<int64_t>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}
template <class I>
I SaturateDouble(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (v >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(v);  // toward zero
}
// The leading decimal number of a text, 0 when there is none, saturated.
inline int64_t LeadingNumber(const char* text) {
  if (!text) return 0;
  errno = 0;
  long long v = std::strtoll(text, nullptr, 10);
  return v;  // strtoll itself saturates at the 64-bit limits
}

inline std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The comparison extension of a column record for row types without one.
struct tagRsColExNA {};

template <class T>
struct RsColEx {
  using type = tagRsColExNA;
};
template <class T>
  requires requires { typename T::tagRsColEx; }
struct RsColEx<T> {
  using type = typename T::tagRsColEx;
};
}  // namespace dostreldo

// Texts ordered by their bytes, unsigned, as strcmp orders them. Transparent:
// a map or set keyed by texts finds a C string or a view without making a
// string of it, and a set of C strings keeps its callers' pointers.
struct CStringCharPtrLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a < b; }
};

// The two tables of a column's display substitution: values to images, and
// values to texts. (Defined outside tagValueMap: Clang cannot default-construct
// a nested class with member initializers inside its enclosing class.)
struct tagValueMapImage {
  bool m_bHasNull = false;
  int32_t m_nNullImage = 0;
  std::map<std::string, uint32_t, CStringCharPtrLess> m_map;
};
struct tagValueMapStr {
  bool m_bHasNull = false;
  std::string m_strNull;
  std::map<std::string, std::string, CStringCharPtrLess> m_map;
};

// Display substitution of a column's values. A table is never changed once
// made, so maps assigned from one another share it (the columns of every
// settings list share theirs).
struct tagValueMap {
  using tagImage = tagValueMapImage;
  using tagStr = tagValueMapStr;
  const VALUEMAP_TYPE* m_pType = &VALUEMAP_TYPE::NONE;
  std::shared_ptr<const tagImage> m_image;
  std::shared_ptr<const tagStr> m_str;

  bool IsNone() const { return m_pType->Is(VALUEMAP_TYPE::NONE); }
  const VALUEMAP_TYPE& GetType() const { return *m_pType; }
};

// A map of values to images; with `hasNull`, NULL shows as `nullImage`.
inline tagValueMap MakeImageMap(bool hasNull, int32_t nullImage, const std::map<std::string, uint32_t>& images) {
  tagValueMapImage table;
  table.m_bHasNull = hasNull;
  table.m_nNullImage = nullImage;
  table.m_map = {images.begin(), images.end()};
  tagValueMap vm;
  vm.m_pType = &VALUEMAP_TYPE::IMAGE;
  vm.m_image = std::make_shared<const tagValueMapImage>(std::move(table));
  return vm;
}
// A map of values to texts; with a `nullText`, NULL shows as it.
inline tagValueMap MakeStrMap(const char* nullText, const std::map<std::string, std::string>& texts) {
  tagValueMapStr table;
  table.m_bHasNull = nullText != nullptr;
  table.m_strNull = nullText ? nullText : "";
  table.m_map = {texts.begin(), texts.end()};
  tagValueMap vm;
  vm.m_pType = &VALUEMAP_TYPE::STR;
  vm.m_str = std::make_shared<const tagValueMapStr>(std::move(table));
  return vm;
}

template <class T>
class CDOstrelDo : public CQVDataObject<T> {
 public:
  using Base = CQVDataObject<T>;
  using RowT = typename Base::RowT;
  using tagRsColEx = typename dostreldo::RsColEx<T>::type;

  struct tagResultSetCol {
    tagBoundColAttr* m_pBCA = nullptr;      // not owned here
    NAMEDPARMATTR* m_pNPA = nullptr;        // not owned here
    uint16_t m_nDataTypeID = dostreldo::NoDataTypeID;
    uint16_t m_nColumn = dostreldo::NotResultSetCol;
    int32_t m_nOrdinal = -1;
    tagValueMap m_valueMap;
    tagRsColEx m_ex{};
  };
  struct tagDoCol {
    std::string m_strName;
    const DO_COMPUTE_TYPE* m_pCompute = &DO_COMPUTE_TYPE::NONE;
    PFCOMPUTE_UNION m_pfGet{};
    tagResultSetCol m_rs;
  };

  CDOstrelDo(COstrelBase* owner, uint32_t id, uint32_t flags) : Base(flags), m_nID(id), m_pOwner(owner) {}
  ~CDOstrelDo() override = default;

  // ---- state -------------------------------------------------------------------------
  uint32_t GetID() const { return m_nID; }
  COstrelBase* GetOwner() const { return m_pOwner; }
  int16_t GetColExcludeSelCount() const { return m_nColExcludeSel; }
  int16_t GetColExcludeUpdCount() const { return m_nColExcludeUpd; }
  int64_t GetRetrieveItemCount() const { return m_nRetrieveItemCount; }
  void SetRetrieveItemCount(int64_t n) { m_nRetrieveItemCount = n; }
  virtual bool IsDoRefreshPending() const { return m_bRefreshPending; }
  void SetDoRefreshPending(bool on) { m_bRefreshPending = on; }
  virtual uint64_t GetRetrievedCount() const { return this->GetBaseCount(); }
  virtual const DO_STATUS& GetStatusGeneral() const { return this->GetStatus(); }
  // The side's data source; none by default.
  virtual COstrelDs* GetDs() const { return nullptr; }
  int32_t GetDsOid() const { return GetDs() ? GetDs()->GetDsOid() : -1; }
  // The store's connection was opened read-only.
  virtual bool IsReadOnly() const { return this->GetTransObject() && this->GetTransObject()->IsReadOnly(); }
  virtual bool AllowDisplayNull() const { return true; }
  // The image of a row into `image`: 1, or 0 when the store keeps none.
  virtual int32_t GetRowImageInfo(int64_t rowID, uint32_t& image) const {
    (void)rowID;
    (void)image;
    return 0;
  }
  virtual bool IsSetNA() const = 0;
  virtual int32_t SetDataObject() {
    m_nRetrieveItemCount = -1;
    m_bRefreshPending = false;
    OnSetDataObject();
    return 0;
  }
  virtual void OnSetDataObject() {}
  virtual void OnResetDataObject() {}
  virtual int32_t Set(bool& changed) {
    changed = false;
    m_bRefreshPending = false;
    return 0;
  }

  // Rows and status go; flags 0x1 releases the rows' memory, 0x4 keeps the rows.
  virtual void ResetData(uint32_t flags) {
    m_nRetrieveItemCount = -1;
    this->ClearStatus();
    if (!(flags & 0x4)) this->ResetRows(flags & 0x1);
  }
  // Rows, columns, maps and counts go; the store can be set up again.
  virtual void ClearDataObject() {
    ResetData(0);
    NotifyColumnsCleared();
    m_vCols.clear();
    m_colNames.clear();
    m_nResultSetColCount = 0;
    m_nColExcludeSel = m_nColExcludeUpd = 0;
    OnResetDataObject();
  }

  // ---- columns -------------------------------------------------------------------------
  uint32_t GetDataObjectColCount() const { return static_cast<uint32_t>(m_vCols.size()); }
  bool IsDataObjectCol(int64_t i) const { return i >= 0 && static_cast<uint64_t>(i) < m_vCols.size(); }
  const tagDoCol* GetDataObjectCol(int64_t i) const { return IsDataObjectCol(i) ? &m_vCols[i] : nullptr; }
  const char* GetDataObjectColName(int64_t i) const { return IsDataObjectCol(i) ? m_vCols[i].m_strName.c_str() : nullptr; }
  // -1 when no column has the name.
  int64_t GetDataObjectCol(const char* name, bool caseSensitive) const {
    const uint32_t* found = m_colNames.Find(name, caseSensitive);
    return found ? static_cast<int64_t>(*found) : -1;
  }
  int16_t GetDataObjectDataType(int64_t i) const {
    if (!IsDataObjectCol(i)) return 0;
    const tagDoCol& c = m_vCols[i];
    if (c.m_pCompute->IsNot(DO_COMPUTE_TYPE::NONE)) return c.m_pCompute->GetDataType();
    return c.m_rs.m_pBCA ? c.m_rs.m_pBCA->m_nSQLType : 0;
  }

  bool IsResultSetCol(int64_t i) const {
    return IsDataObjectCol(i) && m_vCols[i].m_rs.m_nColumn != dostreldo::NotResultSetCol && m_vCols[i].m_rs.m_pBCA;
  }
  bool IsResultSetCol(const std::vector<int64_t>& cols) const {
    for (int64_t c : cols)
      if (!IsResultSetCol(c)) return false;
    return true;
  }
  bool IsServerResultSetCol(int64_t i) const {
    return IsResultSetCol(i) && m_vCols[i].m_rs.m_nColumn != dostreldo::NotDeliveredCol;
  }
  bool IsIdentityCol(int64_t i) const { return IsResultSetCol(i) && m_vCols[i].m_rs.m_pBCA->m_nIdentity > 0; }
  const tagResultSetCol* GetResultSetCol(int64_t i) const { return IsDataObjectCol(i) ? &m_vCols[i].m_rs : nullptr; }
  int64_t GetResultSetCol(const char* name, bool caseSensitive) const {
    int64_t i = GetDataObjectCol(name, caseSensitive);
    return IsResultSetCol(i) ? i : -1;
  }
  int64_t GetResultSetCol(const tagBoundColAttr* bca) const {
    for (size_t i = 0; i < m_vCols.size(); ++i)
      if (bca && m_vCols[i].m_rs.m_pBCA == bca) return static_cast<int64_t>(i);
    return -1;
  }
  size_t GetResultSetCol(const std::vector<std::string>& names, std::vector<int64_t>& out, bool caseSensitive) const {
    out.clear();
    for (const std::string& n : names) out.push_back(GetResultSetCol(n.c_str(), caseSensitive));
    return out.size();
  }
  uint16_t GetResultSetColCount() const { return m_nResultSetColCount; }
  bool HasResultSet() const { return m_nResultSetColCount != 0; }
  const char* GetResultSetColName(int64_t i) const { return IsResultSetCol(i) ? m_vCols[i].m_rs.m_pBCA->m_szName : nullptr; }
  tagBoundColAttr* GetResultSetBCA(int64_t i) const { return IsResultSetCol(i) ? m_vCols[i].m_rs.m_pBCA : nullptr; }
  // The in-row address of a result-set column's value: the value itself, or
  // for a dynamic column the slot that holds its buffer's pointer (where
  // GetVal gives the buffer). Null when the row or the column is not one of
  // this store's.
  void* GetValPtr(const RowT* row, int64_t col) const {
    const tagBoundColAttr* a = row ? GetResultSetBCA(col) : nullptr;
    if (!a || a->m_nValueOffset + sizeof(void*) > this->GetRowSize()) return nullptr;
    return this->GetValPtrDyn(row, *a);
  }
  NAMEDPARMATTR* GetResultSetNPA(int64_t i) const { return IsDataObjectCol(i) ? m_vCols[i].m_rs.m_pNPA : nullptr; }
  int16_t GetResultSetDataType(int64_t i) const { return IsResultSetCol(i) ? m_vCols[i].m_rs.m_pBCA->m_nSQLType : 0; }
  uint16_t GetResultSetDataTypeID(int64_t i) const {
    return IsDataObjectCol(i) ? m_vCols[i].m_rs.m_nDataTypeID : dostreldo::NoDataTypeID;
  }
  const tagValueMap* GetValueMap(int64_t i) const { return IsDataObjectCol(i) ? &m_vCols[i].m_rs.m_valueMap : nullptr; }
  const tagValueMap* GetResultSetValueMap(int64_t i) const { return GetValueMap(i); }
  size_t GetResultSetColumns(std::vector<std::string>& out) const {
    out.clear();
    for (size_t i = 0; i < m_vCols.size(); ++i)
      if (IsResultSetCol(static_cast<int64_t>(i))) out.emplace_back(m_vCols[i].m_rs.m_pBCA->m_szName ? m_vCols[i].m_rs.m_pBCA->m_szName : "");
    return out.size();
  }

  // ---- value maps --------------------------------------------------------------------
  void SetValueMap(int64_t i, const tagValueMap& map) {
    if (IsDataObjectCol(i)) m_vCols[i].m_rs.m_valueMap = map;
  }
  void SetValueMap(int64_t i, const std::map<std::string, uint32_t>& images) { SetImageMap(i, false, 0, images); }
  void SetValueMap(int64_t i, int32_t nullImage, const std::map<std::string, uint32_t>& images) {
    SetImageMap(i, true, nullImage, images);
  }
  void SetValueMap(int64_t i, const std::map<std::string, std::string>& texts) { SetStrMap(i, nullptr, texts); }
  void SetValueMap(int64_t i, const char* nullText, const std::map<std::string, std::string>& texts) {
    SetStrMap(i, nullText ? nullText : "", texts);
  }

  // Display texts of the result-set columns whose codes the repository
  // describes for (object kind, statement kind) on `tr`'s dialect: each code,
  // white space trimmed, shows as its description (a later code wins).
  void SetValueMaps(const CQVTr* tr, const OBJECTTYPE& kind, const SQLTYPE& sqlType) {
    COstrelComFcd* fcd = COstrelComFcd::Get();
    COstrelDsPoolRepository* pool = fcd ? fcd->GetRepositoryPool() : nullptr;
    if (!pool) return;
    std::vector<std::string> names;
    pool->GetColumnCodeColumns(tr, kind, sqlType, names);
    for (const std::string& name : names) {
      int64_t col = GetResultSetCol(name.c_str(), true);
      if (col < 0) continue;
      std::vector<tagOstrelDBMSColumnCode> codes;
      pool->GetColumnCode(tr, kind, sqlType, name.c_str(), codes);
      std::map<std::string, std::string> texts;
      for (const tagOstrelDBMSColumnCode& c : codes) texts[dostreldo::Trim(c.code)] = c.description.value_or("");
      SetValueMap(col, texts);
    }
  }

  // ---- reading values -----------------------------------------------------------------
  // The row of a row id, null when the id names no row of the store.
  RowT* GetRowFromIDChecked(int64_t id) const { return id < 0 ? nullptr : this->GetRowFromID(static_cast<uint64_t>(id)); }

  bool IsNull(const RowT* row, int64_t col) const {
    SQLLEN ind;
    return !Locate(row, col, ind) || ind == SQL_NULL_DATA;
  }
  int32_t GetItemLong(const RowT* row, int64_t col, SQLLEN* ind = nullptr) const {
    SQLLEN i;
    const void* v = Locate(row, col, i);
    if (ind) *ind = v ? i : SQL_NULL_DATA;
    if (!v || i == SQL_NULL_DATA) return 0;
    return dostreldo::Saturate<int32_t>(ReadInteger(v, i, *m_vCols[col].m_rs.m_pBCA));
  }
  int16_t GetItemShort(const RowT* row, int64_t col, SQLLEN* ind = nullptr) const {
    SQLLEN i;
    const void* v = Locate(row, col, i);
    if (ind) *ind = v ? i : SQL_NULL_DATA;
    if (!v || i == SQL_NULL_DATA) return 0;
    return dostreldo::Saturate<int16_t>(ReadInteger(v, i, *m_vCols[col].m_rs.m_pBCA));
  }
  int32_t GetItemLongFromID(int64_t id, int64_t col, SQLLEN& ind) const { return GetItemLong(GetRowFromIDChecked(id), col, &ind); }
  int16_t GetItemShortFromID(int64_t id, int64_t col, SQLLEN& ind) const {
    return GetItemShort(GetRowFromIDChecked(id), col, &ind);
  }
  // The narrow text as stored: the shared empty text for NULL.
  const char* GetItemStringA(const RowT* row, int64_t col, SQLLEN* ind = nullptr) const {
    SQLLEN i;
    const void* v = Locate(row, col, i);
    if (ind) *ind = v ? i : SQL_NULL_DATA;
    if (!v || i == SQL_NULL_DATA) return "";
    return static_cast<const char*>(v);
  }
  const char* GetItemString(const RowT* row, int64_t col, SQLLEN* ind = nullptr) const { return GetItemStringA(row, col, ind); }
  const char* GetItemString(int64_t id, int64_t col, SQLLEN* ind = nullptr) const {
    return GetItemStringA(GetRowFromIDChecked(id), col, ind);
  }
  const char16_t* GetItemStringW(const RowT* row, int64_t col, SQLLEN* ind = nullptr) const {
    SQLLEN i;
    const void* v = Locate(row, col, i);
    if (ind) *ind = v ? i : SQL_NULL_DATA;
    if (!v || i == SQL_NULL_DATA) return u"";
    return static_cast<const char16_t*>(v);
  }
  const char16_t* GetItemStringW(int64_t id, int64_t col, SQLLEN* ind = nullptr) const {
    return GetItemStringW(GetRowFromIDChecked(id), col, ind);
  }
  // Narrow text of a narrow or wide column, into `out`.
  const char* GetItemStringT(std::string& out, const RowT* row, int64_t col, SQLLEN* ind = nullptr) const {
    SQLLEN i;
    const void* v = Locate(row, col, i);
    if (ind) *ind = v ? i : SQL_NULL_DATA;
    out.clear();
    if (!v || i == SQL_NULL_DATA) return out.c_str();
    const tagBoundColAttr& a = *m_vCols[col].m_rs.m_pBCA;
    if (a.m_nCType == SQL_C_WCHAR)
      out = WideText(v, i);
    else
      out.assign(static_cast<const char*>(v), static_cast<size_t>(i > 0 ? i : 0));
    return out.c_str();
  }
  const char* GetItemStringT(std::string& out, int64_t id, int64_t col, SQLLEN* ind = nullptr) const {
    return GetItemStringT(out, GetRowFromIDChecked(id), col, ind);
  }
  const char* GetItemStringFromID(int64_t id, int64_t col, std::string& out, SQLLEN& ind) const {
    const char* s = GetItemStringA(GetRowFromIDChecked(id), col, &ind);
    out.assign(s, ind > 0 ? static_cast<size_t>(ind) : 0);
    return out.c_str();
  }
  // Copies the narrow text into `buf`: whole when it is shorter than the
  // buffer, else its first size - 1 bytes; empty for NULL.
  char* GetItemStringFromIDBuf(int64_t id, int64_t col, char* buf, size_t size, SQLLEN& ind) const {
    if (!buf || !size) return buf;
    const char* s = GetItemStringA(GetRowFromIDChecked(id), col, &ind);
    size_t n = ind > 0 ? static_cast<size_t>(ind) : 0;
    if (n >= size) n = size - 1;
    std::memcpy(buf, s, n);
    buf[n] = 0;
    return buf;
  }
  char* GetItemStringFromID(int64_t id, int64_t col, char* buf, size_t size, SQLLEN& ind) const {
    return GetItemStringFromIDBuf(id, col, buf, size, ind);
  }

  // ---- text for display ------------------------------------------------------------------
  // `value` points to the column's data (the stored pointer of a dynamic column).
  virtual const char* GetItemText(int64_t col, const void* value, SQLLEN ind, GETTEXT& gt) {
    if (!IsResultSetCol(col)) return gt.ResetToNull();
    const tagBoundColAttr& a = *m_vCols[col].m_rs.m_pBCA;
    if (const char* mapped = MapValue(col, ind, gt, [&](GETTEXT& raw) { return GetItemText(col, value, ind, raw); }))
      return mapped;
    return Render(a, value, ind, gt, nullptr);
  }
  virtual const char* GetItemText(int64_t position, int64_t col, GETTEXT& gt) {
    uint64_t id = this->GetRowID(position < 0 ? qvdo::None : static_cast<uint64_t>(position));
    return GetItemTextFromRowID(id == qvdo::None ? -1 : static_cast<int64_t>(id), col, gt, nullptr);
  }
  // The bound bytes of a result-set column in a row and its indicator, as
  // fetched; null for no such row or column.
  const void* GetRawValueFromRowID(int64_t id, int64_t col, SQLLEN& ind) const {
    return Locate(GetRowFromIDChecked(id), col, ind);
  }
  virtual const char* GetItemTextFromRowID(int64_t id, int64_t col, GETTEXT& gt, const tagBoundColAttr* other) {
    if (!IsDataObjectCol(col)) return gt.ResetToNull();
    const tagDoCol& c = m_vCols[col];
    if (c.m_pCompute->IsNot(DO_COMPUTE_TYPE::NONE)) {
      if (id < 0) return gt.ResetToNull();
      return c.m_pCompute->GetDisplayText(*this, c.m_pfGet, static_cast<uint64_t>(id), gt);
    }
    SQLLEN ind;
    const void* v = Locate(GetRowFromIDChecked(id), col, ind);
    if (!v) ind = SQL_NULL_DATA;
    if (const char* mapped =
            MapValue(col, ind, gt, [&](GETTEXT& raw) { return GetItemTextFromRowID(id, col, raw, nullptr); }))
      return mapped;
    const tagBoundColAttr& a = *c.m_rs.m_pBCA;
    if (ind != SQL_NULL_DATA && a.m_bDynBuf && !v) {
      gt.SetEmpty();
      gt.SetUnicode(a.m_nCType == SQL_C_WCHAR);
      return gt.GetBuf();
    }
    return Render(a, v, ind, gt, other);
  }

 protected:
  // ---- defining columns ------------------------------------------------------------------
  // 0xFFFF as the column number and -1 as the ordinal stand for the next position.
  int64_t AddResultSetCol(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, int32_t ordinal,
                          const tagRsColEx& ex = tagRsColEx{}) {
    tagResultSetCol rs;
    rs.m_pBCA = bca;
    rs.m_pNPA = npa;
    uint16_t next = static_cast<uint16_t>(m_vCols.size() + 1);
    rs.m_nColumn = column == dostreldo::NotResultSetCol ? next : column;
    rs.m_nOrdinal = ordinal == -1 ? static_cast<int32_t>(next) : ordinal;
    if (bca) rs.m_nDataTypeID = CQVODBCDataType::Get().GetDataTypeID(bca->m_nSQLType, bca->m_nSign);
    rs.m_ex = ex;
    return AddDataObjectCol(rs);
  }
  int64_t AddResultSetCol(tagBoundColAttr* bca) { return AddResultSetCol(bca, nullptr, dostreldo::NotResultSetCol, -1); }
  int64_t AddDataObjectCol(const tagResultSetCol& rs) {
    int64_t i = static_cast<int64_t>(m_vCols.size());
    tagDoCol c;
    c.m_strName = rs.m_pBCA && rs.m_pBCA->m_szName ? rs.m_pBCA->m_szName : "";
    c.m_rs = rs;
    InsertColNameMapEntry(c.m_strName.c_str(), static_cast<uint32_t>(i));
    m_vCols.push_back(std::move(c));
    ++m_nResultSetColCount;
    return i;
  }
  // A computed column: its value comes from a member function of the store.
  int64_t AddDataObjectCol(const char* name, const DO_COMPUTE_TYPE& kind, PFCOMPUTE_UNION getter) {
    int64_t i = static_cast<int64_t>(m_vCols.size());
    tagDoCol c;
    c.m_strName = name ? name : "";
    c.m_pCompute = &kind;
    c.m_pfGet = getter;
    InsertColNameMapEntry(name, static_cast<uint32_t>(i));
    m_vCols.push_back(std::move(c));
    return i;
  }
  // The last column of a name wins, in the map ignoring case the last of
  // all names that differ only in case; empty names are not entered.
  void InsertColNameMapEntry(const char* name, uint32_t index) {
    if (!name || !*name) return;
    m_colNames.Define(name, index);
  }
  // The owner's window learns that the columns go; a store without owner
  // has nobody to tell. The comparison controllers override this.
  virtual void NotifyColumnsCleared() {}
  tagDoCol* MutableCol(int64_t i) { return IsDataObjectCol(i) ? &m_vCols[i] : nullptr; }

  // The value of a result-set column in a row and its indicator; null when
  // the row or the column is not one of this store's.
  const void* Locate(const RowT* row, int64_t col, SQLLEN& ind) const {
    ind = SQL_NULL_DATA;
    if (!row || !IsResultSetCol(col)) return nullptr;
    const tagBoundColAttr& a = *m_vCols[col].m_rs.m_pBCA;
    if (a.m_nIndOffset + sizeof(SQLLEN) > this->GetRowSize() || a.m_nValueOffset >= this->GetRowSize()) return nullptr;
    ind = this->GetIND(row, a);
    const void* v = this->GetVal(row, a);
    if (ind != SQL_NULL_DATA && a.m_bDynBuf && !v) return "";
    return v;
  }

  int16_t m_nColExcludeSel = 0;
  int16_t m_nColExcludeUpd = 0;

 private:
  static std::string WideText(const void* v, SQLLEN bytes) {
    return qvutf::Utf16ToUtf8Lenient(static_cast<const uint16_t*>(v), static_cast<size_t>(bytes > 0 ? bytes / 2 : 0));
  }
  static int64_t ReadInteger(const void* v, SQLLEN ind, const tagBoundColAttr& a) {
    switch (a.m_nCType) {
      case SQL_C_CHAR: {
        std::string text(static_cast<const char*>(v), static_cast<size_t>(ind > 0 ? ind : 0));
        return dostreldo::LeadingNumber(text.c_str());
      }
      case SQL_C_WCHAR: {
        std::string text = WideText(v, ind);
        return dostreldo::LeadingNumber(text.c_str());
      }
      case SQL_C_FLOAT: {
        float f;
        std::memcpy(&f, v, sizeof f);
        return dostreldo::SaturateDouble<int64_t>(f);
      }
      case SQL_C_DOUBLE: {
        double d;
        std::memcpy(&d, v, sizeof d);
        return dostreldo::SaturateDouble<int64_t>(d);
      }
      case SQL_C_UTINYINT:
      case SQL_C_BIT:
        return *static_cast<const uint8_t*>(v);
      case SQL_C_STINYINT:
        return *static_cast<const int8_t*>(v);
      case SQL_C_USHORT: {
        uint16_t s;
        std::memcpy(&s, v, 2);
        return s;
      }
      case SQL_C_SSHORT: {
        int16_t s;
        std::memcpy(&s, v, 2);
        return s;
      }
      case SQL_C_ULONG: {
        uint32_t u;
        std::memcpy(&u, v, 4);
        return u;
      }
      case SQL_C_SBIGINT: {
        int64_t b;
        std::memcpy(&b, v, 8);
        return b;
      }
      case SQL_C_UBIGINT: {
        uint64_t b;
        std::memcpy(&b, v, 8);
        return b > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(b);
      }
      default: {
        int32_t l;
        std::memcpy(&l, v, 4);
        return l;
      }
    }
  }

  template <class RawText>
  const char* MapValue(int64_t col, SQLLEN ind, GETTEXT& gt, RawText rawText) {
    const tagValueMap& vm = m_vCols[col].m_rs.m_valueMap;
    if (!gt.IsUseValueMap() || vm.IsNone() || !gt.HasValidBuf()) return nullptr;
    std::string raw;
    {
      // The raw value, trailing blanks trimmed, rendered over the caller's buffer.
      GETTEXT tmp(gt.GetBuf(), gt.GetBufSize(), GETTEXT::RTRIM_SPACE);
      rawText(tmp);
      if (tmp.IsUnicode()) tmp.ConvertToChar();
      raw = tmp.IsNULL() ? std::string() : std::string(tmp.GetBuf());
    }
    bool isNull = ind == SQL_NULL_DATA;
    if (vm.GetType().Is(VALUEMAP_TYPE::STR) && vm.m_str) {
      const std::string* found = nullptr;
      if (isNull && vm.m_str->m_bHasNull) {
        found = &vm.m_str->m_strNull;
      } else if (!isNull) {
        auto it = vm.m_str->m_map.find(raw);
        if (it != vm.m_str->m_map.end()) found = &it->second;
      }
      if (found) {
        gt.SetBuf(found->c_str(), SQL_NTS);
        return gt.GetBuf();
      }
    } else if (vm.GetType().Is(VALUEMAP_TYPE::IMAGE) && vm.m_image && gt.IsUseValueMapImage()) {
      std::optional<uint32_t> image;
      if (isNull && vm.m_image->m_bHasNull) {
        image = static_cast<uint32_t>(vm.m_image->m_nNullImage);
      } else if (!isNull) {
        auto it = vm.m_image->m_map.find(raw);
        if (it != vm.m_image->m_map.end()) image = it->second;
      }
      if (image) {
        gt.SetEmpty();
        gt.SetImageID(*image);
        return gt.GetBuf();
      }
    }
    // Nothing mapped: the raw rendering above used the caller's buffer.
    gt.ResetToNull();
    return nullptr;
  }

  const char* Render(const tagBoundColAttr& a, const void* value, SQLLEN ind, GETTEXT& gt,
                     const tagBoundColAttr* other) const {
    if (ind == SQL_NULL_DATA || !value) {
      gt.ResetToNull();
    } else {
      gt.ResetToNull();
      gt.SetIND(ind);
      gt.SetVal(value);
      gt.SetUnicode(a.m_nCType == SQL_C_WCHAR);
      CQVODBCDataType::Get().GetText(gt, value, ind, a, other);
      if (!gt.IsNULL()) return gt.GetBuf();
    }
    if (gt.IsShowNull() && AllowDisplayNull()) gt.DisplayNull();
    return gt.GetBuf();
  }

  void SetImageMap(int64_t i, bool hasNull, int32_t nullImage, const std::map<std::string, uint32_t>& images) {
    if (!IsDataObjectCol(i)) return;
    m_vCols[i].m_rs.m_valueMap = MakeImageMap(hasNull, nullImage, images);
  }
  void SetStrMap(int64_t i, const char* nullText, const std::map<std::string, std::string>& texts) {
    if (!IsDataObjectCol(i)) return;
    m_vCols[i].m_rs.m_valueMap = MakeStrMap(nullText, texts);
  }

  uint32_t m_nID;
  bool m_bRefreshPending = false;
  int64_t m_nRetrieveItemCount = -1;
  COstrelBase* m_pOwner;
  uint16_t m_nResultSetColCount = 0;
  std::vector<tagDoCol> m_vCols;
  CQVNameIndex<uint32_t> m_colNames;  // the columns' indexes by name
};
