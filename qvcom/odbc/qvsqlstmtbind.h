// What a statement binds: named parameter definitions, the bound occurrences
// of parameters, and its result columns.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "qvcom/values/qvboundcolattr.h"

// A bound address moved by a bind offset. A buffer bound at address 0 with
// the row's base as its offset is a valid binding, so the sum is taken on
// the integer value: adding to a null pointer is undefined.
inline char* QVShiftedBy(void* p, int64_t delta) {
  return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(delta));
}

// The definition of one named SQL parameter. The name and the UDT type name
// are not owned and must outlive every statement that uses the definition.
struct NAMEDPARMATTR {
  const char* m_szName = nullptr;
  int16_t m_nSQLType = 0;
  uint64_t m_nColumnSize = 0;  // all ones with SQL_TYPE_TIMESTAMP: the connection's size
  int16_t m_nDecimalDigits = 0;
  int16_t m_nCType = SQL_C_DEFAULT;
  void* m_pValue = nullptr;  // in a row image, or an offset under a bind offset
  int64_t m_cbBufLen = 0;
  int64_t* m_pInd = nullptr;
  void* m_pRowBase = nullptr;
  int16_t m_nIdentity = 0;
  bool m_bDynBuf = false;  // the value slot holds a pointer to the long value
  const char* m_szSSUDTTypeName = nullptr;

  NAMEDPARMATTR() = default;
  explicit NAMEDPARMATTR(const char* name) : m_szName(name) {}
  NAMEDPARMATTR(const NAMEDPARMATTR& o, const char* name) : NAMEDPARMATTR(o) { m_szName = name; }
  NAMEDPARMATTR(const NAMEDPARMATTR&) = default;
  NAMEDPARMATTR& operator=(const NAMEDPARMATTR& o) {
    if (this != &o) Copy(o);
    return *this;
  }
  void Copy(const NAMEDPARMATTR& o) {
    m_szName = o.m_szName;
    m_nSQLType = o.m_nSQLType;
    m_nColumnSize = o.m_nColumnSize;
    m_nDecimalDigits = o.m_nDecimalDigits;
    m_nCType = o.m_nCType;
    m_pValue = o.m_pValue;
    m_cbBufLen = o.m_cbBufLen;
    m_pInd = o.m_pInd;
    m_pRowBase = o.m_pRowBase;
    m_nIdentity = o.m_nIdentity;
    m_bDynBuf = o.m_bDynBuf;
    m_szSSUDTTypeName = o.m_szSSUDTTypeName;
  }
  void SetName(const char* name) { m_szName = name; }
  void SetSSUDTTypeName(const char* name) { m_szSSUDTTypeName = name; }
  void Clear() { *this = NAMEDPARMATTR(); }
  bool IsIdentity() const { return m_nIdentity > 0; }
  bool operator<(const NAMEDPARMATTR& o) const {
    return strcmp(m_szName ? m_szName : "", o.m_szName ? o.m_szName : "") < 0;
  }
};

// One bound occurrence of a parameter, in binding order.
struct tagBoundParameterAttr {
  uint16_t m_nNumber = 0;  // 1-based position of its marker
  int16_t m_nSQLType = 0;
  uint64_t m_nColumnSize = 0;
  int16_t m_nDecimalDigits = 0;
  int16_t m_nCType = SQL_C_DEFAULT;
  void* m_pValue = nullptr;
  int64_t m_cbBufLen = 0;
  int64_t* m_pInd = nullptr;
  void* m_pRowBase = nullptr;
  int16_t m_nIdentity = 0;
  bool m_bDynBuf = false;
  const char* m_szSSUDTTypeName = nullptr;
};

// One result column of a statement: the attributes it is bound through and
// how a built SELECT writes it.
struct tagResultSetColAttr {
  static constexpr uint16_t Unbound = 65534;  // neither bound nor described

  const tagBoundColAttr* m_pAttr = nullptr;  // not owned
  uint16_t m_nColumn = Unbound;              // 1-based result-set column
  const char* m_szQualifier = nullptr;       // written before the name (an alias)
  const char* m_szExpression = nullptr;      // written instead of the name
};

// How a statement hands a bind offset to the driver. Bindings computed as
// offsets within a row image are small numbers (a first field at offset 0
// would even read as "unbound"), and some drivers touch a buffer already when
// it is bound, so such bindings are made inside a scratch area of the
// statement's own, and the driver is given the caller's offset less the
// scratch address.
struct tagBindOffsetShift {
  // Pointers below this value are offsets: no user address lies there.
  static constexpr uintptr_t OffsetLimit = 0x10000;
  std::vector<char> m_vScratch;
  int64_t m_nShift = 0;         // added to every binding
  int64_t m_nDriverOffset = 0;  // what the driver's offset pointer points to

  static bool IsOffset(const void* p) { return reinterpret_cast<uintptr_t>(p) < OffsetLimit; }
  // Makes room for bindings up to extent and takes the scratch as the shift.
  void Use(size_t extent) {
    m_vScratch.assign(extent + 16, 0);
    m_nShift = reinterpret_cast<int64_t>(m_vScratch.data());
  }
  void Reset() {
    m_vScratch.clear();
    m_nShift = 0;
    m_nDriverOffset = 0;
  }
  void Sync(const int64_t* callerOffset) { m_nDriverOffset = (callerOffset ? *callerOffset : 0) - m_nShift; }
};
