// ODBC return codes as the connection layer reads them: SQL_SUCCESS and
// SQL_SUCCESS_WITH_INFO succeed; everything else (SQL_NO_DATA, SQL_NEED_DATA,
// SQL_STILL_EXECUTING, errors) does not.
#pragma once

#include <cstdint>

inline bool QVSqlOk(int rc) { return static_cast<uint16_t>(rc) <= 1; }
inline bool QVSqlFailed(int rc) { return !QVSqlOk(rc); }
