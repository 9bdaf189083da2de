// The binding of one column: what statements, data objects and the value
// renderers know of it.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

struct tagBoundColAttr {
  const char* m_szName = nullptr;
  int16_t m_nCType = 0;
  void* m_pValue = nullptr;
  int64_t m_cbBufLen = 0;
  int64_t* m_pInd = nullptr;
  void* m_pRowBase = nullptr;
  uint64_t m_nColumnSize = 0;
  int16_t m_nDecimalDigits = 0;
  uint64_t m_nValueOffset = 0;
  uint64_t m_nIndOffset = 0;
  int16_t m_nSQLType = 99;
  int16_t m_nSign = -1;
  int16_t m_nIdentity = 0;
  bool m_bDynBuf = false;
  // A value held out of the row (m_bDynBuf) whose length has a bound: the
  // statement fetches it, with its neighbours, into a staging area of this
  // many bytes, and the data object copies it into a block of its own size.
  // 0 for every other column.
  int64_t m_nStageLen = 0;
};
