// The values a comparison inherits from the folders and root above its node,
// each with its NULL state, and the settings captured for one comparison run.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>

#include "tlymcmp/values/cmpproperty.h"
#include "tlymcom/vocab/colvalue.h"

// A value with its indicator (SQL_NULL_DATA: no value).
template <class V>
struct tagIndVal {
  SQLLEN m_nInd = SQL_NULL_DATA;
  V m_val{};

  bool IsNull() const { return m_nInd == SQL_NULL_DATA; }
  void Clear() {
    m_nInd = SQL_NULL_DATA;
    m_val = V{};
  }
  void Set(V v) {
    m_nInd = sizeof(V);
    m_val = v;
  }
  // Takes a column as it stands, NULL included.
  void Take(SQLLEN ind, V v) {
    if (ind == SQL_NULL_DATA)
      Clear();
    else
      Set(v);
  }
};

// A code column of up to 8 characters with its indicator.
struct tagIndCode {
  SQLLEN m_nInd = SQL_NULL_DATA;
  char m_cd[9] = {0};

  bool IsNull() const { return m_nInd == SQL_NULL_DATA; }
  void Clear() {
    m_nInd = SQL_NULL_DATA;
    m_cd[0] = 0;
  }
  void Set(const char* cd) {
    const char* src = cd ? cd : "";
    const std::size_t n = strnlen(src, sizeof m_cd - 1);
    std::memcpy(m_cd, src, n);
    m_cd[n] = 0;
    m_nInd = static_cast<SQLLEN>(n);
  }
  void Take(SQLLEN ind, const char* cd) {
    if (ind == SQL_NULL_DATA)
      Clear();
    else
      Set(cd);
  }
  const char* Get() const { return IsNull() ? "" : m_cd; }
};

struct tagInheritInline {
  tagIndCode m_inline;
  tagIndVal<int16_t> m_buffers;
  tagIndVal<int32_t> m_bufferSize;
  tagIndVal<int32_t> m_keepRowLimitDif;
  tagIndVal<int32_t> m_keepRowLimitSame;
  tagIndVal<int32_t> m_keepRowLimitNew[2];
};

struct tagInheritTsPrec {
  tagIndVal<int16_t> m_decimals;
  tagIndCode m_math;
  void Clear() {
    m_decimals.Clear();
    m_math.Clear();
  }
};

struct tagInheritUpdate {
  tagIndVal<int16_t> m_allowUpdate;
  tagIndVal<int32_t> m_commitInterval;
  tagIndVal<int32_t> m_errorLimit;
  tagIndVal<int16_t> m_sync[3];  // by SYNCITEM_UPDTYPE id: Del, Ins, Upd
  tagIndCode m_existingRows;
  tagIndCode m_fkConstraint;
  tagIndCode m_identityCol;
  tagIndCode m_inlineUpdMask;
  void Clear() { *this = tagInheritUpdate(); }
};

struct tagInheritGenScript {
  tagIndVal<int32_t> m_maxRowPerInsert;
  tagIndVal<int16_t> m_maxWriteThreadCount;
  tagInheritGenScript() { m_maxWriteThreadCount.Set(0); }
  void Clear() { *this = tagInheritGenScript(); }
};

// The right-trim setting in force on a side is tagSQLChar (values/cmpproperty.h).
