// Key numbers of the repository tables as the table operations take them:
// a negative number is no key and is written as NULL, which matches no row.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

#include "qvcom/dataobject/qvdataobject.h"

namespace ostreltable {

inline void SetKeyCol(SQLLEN& ind, int32_t& value, long key) {
  if (key < 0) {
    ind = SQL_NULL_DATA;
    value = 0;
  } else {
    value = static_cast<int32_t>(key);
    ind = sizeof(int32_t);
  }
}

// A signed 32-bit named parameter whose value and indicator live outside the
// rows (in the table object, or in a row field that has no column): it reads
// its value where it points, with no row offset.
inline void DefineIntParm(NAMEDPARMATTR& parm, const char* name, int32_t* value, SQLLEN* ind, void* rowBase) {
  parm.Clear();
  parm.m_szName = name;
  parm.m_nSQLType = SQL_INTEGER;
  parm.m_nColumnSize = 4;
  parm.m_nDecimalDigits = 0;
  parm.m_nCType = SQL_C_SLONG;
  parm.m_pValue = value;
  parm.m_cbBufLen = 4;
  parm.m_pInd = reinterpret_cast<int64_t*>(ind);
  parm.m_pRowBase = rowBase;
}

}  // namespace ostreltable
