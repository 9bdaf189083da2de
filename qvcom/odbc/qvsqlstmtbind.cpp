// Result columns of a statement: the list, binding, the descriptor settings of
// NUMERIC and interval columns, rebinding a moved block of row images, and
// reading long columns in pieces.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvsqlreturn.h"

int CQVSQLStmt::AddResultSetColEx(const char* qualifier, const tagBoundColAttr& attr, const char* expression) {
  const int at = static_cast<int>(m_lstResultCols.size());
  m_lstResultCols.push_back({&attr, static_cast<uint16_t>(at + 1), qualifier, expression});
  if (attr.m_bDynBuf) (attr.m_nStageLen > 0 ? m_lstStagedCol : m_lstDynBufCol).push_back(static_cast<uint32_t>(at));
  return at;
}

int CQVSQLStmt::AddResultSetCol(const tagBoundColAttr& attr, const char* expression) {
  return AddResultSetColEx(nullptr, attr, expression);
}
int CQVSQLStmt::AddResultSetCol(const char* qualifier, const tagBoundColAttr& attr) {
  return AddResultSetColEx(qualifier, attr, nullptr);
}
int CQVSQLStmt::AddResultSetCol(const char* qualifier, const tagBoundColAttr& attr, const char* expression) {
  return AddResultSetColEx(qualifier, attr, expression);
}

int CQVSQLStmt::DefineResultSetCol(const tagBoundColAttr& attr, unsigned short number) {
  const int at = static_cast<int>(m_lstResultCols.size());
  m_lstResultCols.push_back({&attr, number, nullptr, nullptr});
  if (attr.m_bDynBuf) (attr.m_nStageLen > 0 ? m_lstStagedCol : m_lstDynBufCol).push_back(static_cast<uint32_t>(at));
  return at;
}

int CQVSQLStmt::GetResultSetCol(const tagBoundColAttr& attr) const {
  for (size_t i = 0; i < m_lstResultCols.size(); ++i)
    if (m_lstResultCols[i].m_pAttr && m_lstResultCols[i].m_pAttr->m_pValue == attr.m_pValue)
      return static_cast<int>(i);
  return -1;
}

namespace {
// The NUMERIC record and interval precision of one bound column, at the given
// value and indicator addresses.
int16_t DescribeBoundCol(CQVSQLStmt& stmt, void* hstmt, const tagResultSetColAttr& col, void* value, int64_t* ind,
                         int16_t (CQVSQLStmt::*interval)(long, int16_t, int16_t, const char*, int64_t, int64_t)) {
  const tagBoundColAttr& a = *col.m_pAttr;
  if (col.m_nColumn == tagResultSetColAttr::Unbound) return 0;
  if (a.m_nCType == SQL_C_NUMERIC && (a.m_nColumnSize != 0 || a.m_nDecimalDigits != 0)) {
    SQLHDESC desc = nullptr;
    SQLRETURN rc = SQLGetStmtAttr(hstmt, SQL_ATTR_APP_ROW_DESC, &desc, SQL_IS_POINTER, nullptr);
    if (QVSqlFailed(rc)) {
      stmt.DiagSQLError(rc, "OnSQLBindCol");
    } else {
      const SQLSMALLINT rec = static_cast<SQLSMALLINT>(col.m_nColumn);
      rc = SQLSetDescRec(desc, rec, SQL_NUMERIC, 0, sizeof(SQL_NUMERIC_STRUCT),
                         static_cast<SQLSMALLINT>(a.m_nColumnSize), a.m_nDecimalDigits, value,
                         reinterpret_cast<SQLLEN*>(ind), reinterpret_cast<SQLLEN*>(ind));
      if (QVSqlFailed(rc)) {
        // Drivers without SQLSetDescRec take the same record field by field;
        // the data pointer goes last, as setting other fields unbinds it.
        rc = SQLSetDescField(desc, rec, SQL_DESC_TYPE, reinterpret_cast<SQLPOINTER>(SQL_C_NUMERIC), 0);
        if (QVSqlOk(rc))
          rc = SQLSetDescField(desc, rec, SQL_DESC_PRECISION, reinterpret_cast<SQLPOINTER>(a.m_nColumnSize), 0);
        if (QVSqlOk(rc))
          rc = SQLSetDescField(desc, rec, SQL_DESC_SCALE,
                               reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(a.m_nDecimalDigits)), 0);
        if (QVSqlOk(rc)) rc = SQLSetDescField(desc, rec, SQL_DESC_INDICATOR_PTR, ind, 0);
        if (QVSqlOk(rc)) rc = SQLSetDescField(desc, rec, SQL_DESC_OCTET_LENGTH_PTR, ind, 0);
        if (QVSqlOk(rc)) rc = SQLSetDescField(desc, rec, SQL_DESC_DATA_PTR, value, 0);
      }
      if (QVSqlOk(rc)) return rc;
      stmt.DiagSQLError(SQL_HANDLE_DESC, desc, rc, "OnSQLBindCol");
    }
    const char* name = col.m_szExpression ? col.m_szExpression : a.m_szName ? a.m_szName : "";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 std::string("Error setting precision/scale for numeric/decimal ") + "column " +
                                     "\nColumn: " + name + "\ncolumn number: " + std::to_string(col.m_nColumn),
                                 "SQLBindCol", 0, "OnSQLBindCol", rc);
    return rc;
  }
  if (CQVODBCDataType::Get().IsDateTimeInterval(a.m_nSQLType)) {
    int16_t rc = (stmt.*interval)(SQL_ATTR_APP_ROW_DESC, a.m_nSQLType, static_cast<int16_t>(col.m_nColumn),
                                  a.m_szName, static_cast<int64_t>(a.m_nColumnSize), a.m_nDecimalDigits);
    // Setting a precision field unbinds the record: bind the value again.
    SQLHDESC ard = nullptr;
    if (QVSqlOk(rc) && QVSqlOk(SQLGetStmtAttr(hstmt, SQL_ATTR_APP_ROW_DESC, &ard, SQL_IS_POINTER, nullptr)))
      SQLSetDescField(ard, static_cast<SQLSMALLINT>(col.m_nColumn), SQL_DESC_DATA_PTR, value, 0);
    return rc;
  }
  return 0;
}
}  // namespace

int16_t CQVSQLStmt::OnSQLBindCol(const tagResultSetColAttr& col) {
  const int64_t shift = m_rowShift.m_nShift;
  int64_t* ind = col.m_pAttr->m_pInd ? reinterpret_cast<int64_t*>(QVShiftedBy(col.m_pAttr->m_pInd, shift)) : nullptr;
  return DescribeBoundCol(*this, m_hstmt, col, QVShiftedBy(col.m_pAttr->m_pValue, shift), ind,
                          &CQVSQLStmt::SetIntervalPrecision);
}

int16_t CQVSQLStmt::SQLBindCol() {
  // Bindings that are all offsets within a row image are made in the scratch
  // area; the driver's row offset then makes up the difference at each fetch.
  m_rowShift.Reset();
  m_stage.m_hBound = nullptr;  // the staged columns are bound at the first fetch
  if (m_pRowBindOffset) {
    bool offsets = false;
    size_t extent = 0;
    for (const auto& c : m_lstResultCols) {
      if (c.m_nColumn == tagResultSetColAttr::Unbound || c.m_pAttr->m_bDynBuf) continue;
      const tagBoundColAttr& a = *c.m_pAttr;
      if (!tagBindOffsetShift::IsOffset(a.m_pValue) || !tagBindOffsetShift::IsOffset(a.m_pInd)) {
        offsets = false;
        break;
      }
      offsets = true;
      extent = std::max(extent, reinterpret_cast<uintptr_t>(a.m_pValue) + static_cast<size_t>(a.m_cbBufLen));
      extent = std::max(extent, reinterpret_cast<uintptr_t>(a.m_pInd) + sizeof(int64_t));
    }
    if (offsets) m_rowShift.Use(extent);
    m_rowShift.Sync(m_pRowBindOffset);
  }
  const int64_t shift = m_rowShift.m_nShift;
  for (const auto& c : m_lstResultCols) {
    if (c.m_nColumn == tagResultSetColAttr::Unbound || c.m_pAttr->m_bDynBuf) continue;
    const tagBoundColAttr& a = *c.m_pAttr;
    SQLRETURN rc = ::SQLBindCol(m_hstmt, c.m_nColumn, a.m_nCType, QVShiftedBy(a.m_pValue, shift), a.m_cbBufLen,
                                a.m_pInd ? reinterpret_cast<SQLLEN*>(QVShiftedBy(a.m_pInd, shift)) : nullptr);
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "SQLBindCol");
      std::string text = "Error binding column " + std::to_string(c.m_nColumn);
      if (a.m_szName) text += std::string(", column name: ") + a.m_szName;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQLBindCol", 0, "SQLBindCol", rc);
      return rc;
    }
    int16_t r = OnSQLBindCol(c);
    if (QVSqlFailed(r)) return r;
  }
  return 0;
}

int16_t CQVSQLStmt::BindStaged() {
  if (m_lstStagedCol.empty() || !m_hstmt) return 0;
  const uint64_t rows = m_rowArray.m_nRows ? m_rowArray.m_nRows : 1;
  if (rows > 1 && m_rowArray.m_nBindType == SQL_BIND_BY_COLUMN) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Columns fetched through a staging area need rows bound row-wise",
                                 "SQLBindCol", 0, "BindStaged", -1);
    return -1;
  }
  // Each staged column has room for its value in every row of the array; one
  // row needs no stride. Its indicator is bound in the row, as any column's:
  // a driver may write an indicator already when it is bound.
  const size_t stride = rows > 1 ? static_cast<size_t>(m_rowArray.m_nBindType) : 0;
  const int64_t offset = m_pRowBindOffset ? m_rowShift.m_nDriverOffset : 0;
  if (m_stage.m_hBound == m_hstmt && m_stage.m_nOffset == offset && m_stage.m_nRows == rows &&
      m_stage.m_nStride == stride)
    return 0;
  std::vector<size_t> at(m_lstStagedCol.size());
  size_t need = 0;
  for (size_t k = 0; k < m_lstStagedCol.size(); ++k) {
    const tagBoundColAttr& a = *m_lstResultCols[m_lstStagedCol[k]].m_pAttr;
    const size_t slot = (static_cast<size_t>(a.m_nStageLen) + 7) & ~size_t(7);
    at[k] = need;
    need += (rows - 1) * stride + slot;
    need = (need + 7) & ~size_t(7);
  }
  try {
    if (m_stage.m_vBuf.size() < need) m_stage.m_vBuf.assign(need, 0);
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 "Failed to allocate " + std::to_string(need) + " bytes for staging fetched columns",
                                 "SQLBindCol", 0, "BindStaged", -1);
    m_stage.m_hBound = nullptr;
    return -1;
  }
  m_stage.m_vAt = std::move(at);
  m_stage.m_nStride = stride;
  // The driver adds its row offset to every binding: the staged values are
  // bound that much before the staging area, so that they land in it.
  const int64_t shift = m_rowShift.m_nShift;
  for (size_t k = 0; k < m_lstStagedCol.size(); ++k) {
    const tagResultSetColAttr& c = m_lstResultCols[m_lstStagedCol[k]];
    if (c.m_nColumn == tagResultSetColAttr::Unbound) continue;
    const tagBoundColAttr& a = *c.m_pAttr;
    char* value = m_stage.m_vBuf.data() + m_stage.m_vAt[k];
    SQLRETURN rc =
        ::SQLBindCol(m_hstmt, c.m_nColumn, a.m_nCType, QVShiftedBy(value, -offset), static_cast<SQLLEN>(a.m_nStageLen),
                     a.m_pInd ? reinterpret_cast<SQLLEN*>(QVShiftedBy(a.m_pInd, shift)) : nullptr);
    if (QVSqlFailed(rc)) {
      m_stage.m_hBound = nullptr;
      DiagSQLError(rc, "SQLBindCol");
      std::string text = "Error binding column " + std::to_string(c.m_nColumn);
      if (a.m_szName) text += std::string(", column name: ") + a.m_szName;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "SQLBindCol", 0, "BindStaged", rc);
      return rc;
    }
  }
  m_stage.m_hBound = m_hstmt;
  m_stage.m_nOffset = offset;
  m_stage.m_nRows = rows;
  return 0;
}

int16_t CQVSQLStmt::MoveCols(void* oldBase, int64_t delta) {
  for (const auto& c : m_lstResultCols) {
    const tagBoundColAttr& a = *c.m_pAttr;
    if (c.m_nColumn == tagResultSetColAttr::Unbound || a.m_bDynBuf || a.m_pRowBase != oldBase) continue;
    void* value = QVShiftedBy(a.m_pValue, delta + m_rowShift.m_nShift);
    int64_t* ind = a.m_pInd ? reinterpret_cast<int64_t*>(QVShiftedBy(a.m_pInd, delta + m_rowShift.m_nShift)) : nullptr;
    SQLRETURN rc = ::SQLBindCol(m_hstmt, c.m_nColumn, a.m_nCType, value, a.m_cbBufLen, reinterpret_cast<SQLLEN*>(ind));
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "MoveCols");
      const char* name = c.m_szExpression ? c.m_szExpression : a.m_szName ? a.m_szName : "";
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, std::string("Error rebinding column ") + name + " on moving bindings",
                                   "Move Column", 0, "MoveCols", rc);
      return rc;
    }
    int16_t r = DescribeBoundCol(*this, m_hstmt, c, value, ind, &CQVSQLStmt::SetIntervalPrecision);
    if (QVSqlFailed(r)) return r;
  }
  return 0;
}

// Pieces of a long value: a piece that did not fit fills the buffer but for the
// terminator and comes with a warning; the last piece comes with success.
int16_t CQVSQLStmt::GetLongData(unsigned i, std::string& out, bool& isNull) {
  out.clear();
  isNull = false;
  const tagResultSetColAttr& col = m_lstResultCols[m_lstDynBufCol[i]];
  const int16_t cType = col.m_pAttr->m_nCType;
  const size_t term = cType == SQL_C_WCHAR ? 2 : cType == SQL_C_CHAR ? 1 : 0;
  std::vector<char> buf(1 << 20);
  for (;;) {
    std::memset(buf.data(), 0, buf.size());
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(m_hstmt, col.m_nColumn, cType, buf.data(), static_cast<SQLLEN>(buf.size()), &ind);
    if (rc == SQL_NO_DATA) return 0;  // the previous piece was the last
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "GetLongData");
      return rc;
    }
    if (ind == SQL_NULL_DATA) {
      isNull = true;
      return 0;
    }
    const size_t room = buf.size() - term;
    const bool more = rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || static_cast<size_t>(ind) > room);
    size_t n = room;
    if (!more) {
      n = ind == SQL_NO_TOTAL ? room : std::min(static_cast<size_t>(ind), room);
      if (term == 2) {
        // Some drivers report a UTF-16 unit too few for text with multi-byte
        // characters while writing the value and its terminator whole: trust
        // the terminator when it lies further on.
        while (n + 2 <= room && (buf[n] != 0 || buf[n + 1] != 0)) n += 2;
      } else if (term == 1 && ind == SQL_NO_TOTAL) {
        n = strnlen(buf.data(), room);
      }
    }
    out.append(buf.data(), n);
    if (!more) return 0;
    // Ask for the rest in one piece, in a buffer of twice the length the
    // driver reports: a driver that converts to UTF-16 may under-report it
    // and lose the tail when the value is read in many pieces.
    if (ind != SQL_NO_TOTAL && static_cast<size_t>(ind) > n) {
      const size_t want = 2 * (static_cast<size_t>(ind) - n) + 2 * term + 16;
      if (want > buf.size()) buf.assign(want, 0);
    }
  }
}
