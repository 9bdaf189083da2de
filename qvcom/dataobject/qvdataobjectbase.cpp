#include "qvcom/dataobject/qvdataobjectbase.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"

namespace {
// A thousand rows per driver call spread the driver manager's per-call cost
// (its locks, its checks) over as many rows.
std::atomic<uint32_t> g_fetchRowset{1000};
}  // namespace

void CQVDataObjectBase::SetDefaultFetchRowset(uint32_t rows) { g_fetchRowset = rows ? rows : 1; }
uint32_t CQVDataObjectBase::GetDefaultFetchRowset() { return g_fetchRowset; }

CQVDataObjectBase::CQVDataObjectBase() {
  Bind(m_bcaRowCount64, "row_count", SQL_C_UBIGINT, SQL_BIGINT, this, m_szRowCount, 8, &m_nRowCountInd, 0);
  Bind(m_bcaRowCountChar, "row_count", SQL_C_CHAR, SQL_CHAR, this, m_szRowCount, sizeof m_szRowCount, &m_nRowCountInd);
  // Neither is part of a row: their offsets mean nothing.
  m_bcaRowCount64.m_nValueOffset = m_bcaRowCount64.m_nIndOffset = 0;
  m_bcaRowCountChar.m_nValueOffset = m_bcaRowCountChar.m_nIndOffset = 0;
}

void CQVDataObjectBase::AddRowCountResultsetCol(CQVSQLStmt& stmt) {
  CQVTr* tr = stmt.GetTransObject();
  if (!tr) return;
  const DBMSTYPE& d = tr->GetDBMSType();
  m_bRowCountChar = d.IsBindCountRows64AsChar();
  const char* count = d.GetCountRows64();
  stmt.AddResultSetCol(m_bRowCountChar ? m_bcaRowCountChar : m_bcaRowCount64, count && *count ? count : "count(*)");
}

uint64_t CQVDataObjectBase::GetRowCountValue() const {
  if (m_nRowCountInd == SQL_NULL_DATA) return 0;
  if (m_bRowCountChar) return std::strtoull(m_szRowCount, nullptr, 10);
  uint64_t v = 0;
  std::memcpy(&v, m_szRowCount, sizeof v);
  return v;
}
