// Values a table object holds for itself rather than in a row (the other
// side of a pair, the target of a move or copy), bound as named parameters.
// A statement takes its parameters by name, so a value held apart from a
// row column of the same meaning gets a name of its own ("own_rs_oid").
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

#include "qvcom/odbc/qvsqlstmt.h"

namespace ostreltable {

struct OwnInt {
  SQLLEN ind = SQL_NULL_DATA;
  int32_t value = 0;
  NAMEDPARMATTR parm;

  // Fills the parameter; the object registers it with DefineParm.
  void Define(const char* name) {
    parm.m_szName = name;
    parm.m_nSQLType = SQL_INTEGER;
    parm.m_nColumnSize = 4;
    parm.m_nDecimalDigits = 0;
    parm.m_nCType = SQL_C_SLONG;
    parm.m_pValue = &value;
    parm.m_cbBufLen = 4;
    parm.m_pInd = reinterpret_cast<int64_t*>(&ind);
    parm.m_pRowBase = this;
    parm.m_bDynBuf = false;
  }
  void Set(int32_t v) {
    value = v;
    ind = sizeof value;
  }
  // A negative number stands for "none" and binds as NULL.
  void SetOrNull(int32_t v) {
    value = v;
    ind = v < 0 ? SQL_NULL_DATA : SQLLEN{sizeof value};
  }
};

}  // namespace ostreltable
