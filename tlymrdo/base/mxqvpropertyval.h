// The data-free layer under the result-set and result-set-pair tables: the
// objects whose rows hold the properties the comparison engine reads and
// writes per side. It adds nothing of its own to the table pattern.
#pragma once

#include "tlymrdo/base/ostreltable.h"

template <class T>
class MXQVPropertyVal : public CDOstrelTable<T> {
 public:
  explicit MXQVPropertyVal(CQVTr* tr = nullptr) : CDOstrelTable<T>(tr) {}
};

namespace ostreltable {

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
