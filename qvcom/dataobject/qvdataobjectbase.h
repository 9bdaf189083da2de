// The part of every data object that does not depend on its row type: the
// header that starts each row image and the registry of bound columns.
#pragma once

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qvcom/values/qvboundcolattr.h"
#include "qvcom/base/qvnameindex.h"
#include "qvcom/base/qvobject.h"

class CQVSQLStmt;

// Starts every row image.
struct tagRowCtrl {
  uint16_t m_nSQLStatus = 0;  // SQL_ROW_ERROR (5) when the row's last write failed
  uint8_t m_nStatus = 0;      // ROW_STATUS value byte
  bool m_bNoDataAllowed = false;
  bool m_bBorrowedBufs = false;  // the dynamic buffers belong to someone else
  void* m_pTag = nullptr;
};

struct QVNoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

class CQVDataObjectBase : public virtual CQVObject {
 public:
  CQVDataObjectBase();
  // A data object's bindings point into its own rows; copies are not made.
  CQVDataObjectBase(const CQVDataObjectBase&) = delete;
  CQVDataObjectBase& operator=(const CQVDataObjectBase&) = delete;

  // Enters a binding under its name; returns the number of distinct names.
  // A name defined again, exactly or (for the lookup ignoring case) equal
  // ignoring case, is found as the binding defined last under it.
  size_t DefineCol(tagBoundColAttr* col) {
    if (!col) return m_names.size();
    if (m_vCols.empty()) m_vCols.reserve(32);
    m_names.Define(col->m_szName, col);
    if (col->m_bDynBuf) m_vDynCols.push_back(col);
    bool listed = false;
    const size_t n = m_vCols.size();
    tagBoundColAttr* const* cols = m_vCols.data();
    for (size_t i = 0; i < n && !listed; ++i) listed = cols[i] == col;
    if (!listed) m_vCols.push_back(col);
    return m_names.size();
  }
  tagBoundColAttr* GetBoundColAttr(const char* name, bool caseSensitive) const {
    tagBoundColAttr* const* found = m_names.Find(name, caseSensitive);
    return found ? *found : nullptr;
  }
  bool HasDynColumns() const { return !m_vDynCols.empty(); }
  size_t GetDynColumnCount() const { return m_vDynCols.size(); }
  const std::vector<tagBoundColAttr*>& GetDynColumns() const { return m_vDynCols; }
  // Every binding defined, once each, in the order of definition.
  const std::vector<tagBoundColAttr*>& GetColumns() const { return m_vCols; }

  // How many rows one fetch call asks the driver for, where no column of the
  // row is read piece by piece afterwards; 1 fetches row by row. A new object
  // takes the process-wide default.
  static void SetDefaultFetchRowset(uint32_t rows);
  static uint32_t GetDefaultFetchRowset();
  void SetFetchRowset(uint32_t rows) { m_nFetchRowset = rows ? rows : 1; }
  uint32_t GetFetchRowset() const { return m_nFetchRowset; }

  // Adds the row count of the statement's connection dialect as a result
  // column: as a 64-bit number, or as decimal text where the dialect binds it so.
  // The count is read into this object, so the statement must not use a row bind offset.
  void AddRowCountResultsetCol(CQVSQLStmt& stmt);
  // The count read by a statement built with AddRowCountResultsetCol; 0 when NULL.
  uint64_t GetRowCountValue() const;
  bool IsRowCountChar() const { return m_bRowCountChar; }

  // Fills a binding; offsets are those of `value` and `ind` inside `row`.
  static void Bind(tagBoundColAttr& col, const char* name, int16_t cType, int16_t sqlType, void* row, void* value,
                   int64_t bufLen, SQLLEN* ind, int16_t sign = -1, bool dyn = false, uint64_t columnSize = 0,
                   int16_t digits = 0) {
    col.m_szName = name;
    col.m_nCType = cType;
    col.m_nSQLType = sqlType;
    col.m_pRowBase = row;
    col.m_pValue = value;
    col.m_cbBufLen = bufLen;
    col.m_pInd = reinterpret_cast<int64_t*>(ind);
    col.m_nSign = sign;
    col.m_bDynBuf = dyn;
    col.m_nColumnSize = columnSize;
    col.m_nDecimalDigits = digits;
    col.m_nValueOffset = static_cast<uint64_t>(static_cast<char*>(value) - static_cast<char*>(row));
    col.m_nIndOffset = static_cast<uint64_t>(reinterpret_cast<char*>(ind) - static_cast<char*>(row));
  }

 protected:
  void ClearColumns() {
    m_names.clear();
    m_vDynCols.clear();
    m_vCols.clear();
  }

  CQVNameIndex<tagBoundColAttr*> m_names;  // the bindings by name
  std::vector<tagBoundColAttr*> m_vDynCols;
  std::vector<tagBoundColAttr*> m_vCols;
  tagBoundColAttr m_bcaRowCount64;
  tagBoundColAttr m_bcaRowCountChar;
  char m_szRowCount[41] = {};
  SQLLEN m_nRowCountInd = SQL_NULL_DATA;
  bool m_bRowCountChar = false;
  uint32_t m_nFetchRowset = GetDefaultFetchRowset();
};
