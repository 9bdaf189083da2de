// The process-wide table of the ODBC SQL types the system knows: their names,
// conversion facts and classification, how a column of each is bound, the
// small id the comparison engine indexes its comparators by, and the renderer
// and zero test of each bound C type.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "qvcom/values/qvboundcolattr.h"

class GETTEXT;

// The facts of one SQL type.
struct tagSQLDataTypeInfo {
  std::string m_strName;
  uint16_t m_nConvertInfoType = 0;  // SQL_CONVERT_* info type, 0 when none
  uint32_t m_nCvtBit = 0;           // SQL_CVT_* bit, 0 when none
  bool m_bTolerance = false;
  bool m_bNumber = false;
  bool m_bColumnSizeDisplay = false;
  bool m_bDecimalDigitsDisplay = false;
  bool m_bSecondPrecision = false;
  bool m_bDateTime = false;
  bool m_bInterval = false;
  bool m_bSecondInterval = false;
  uint32_t m_nPartCount = 0;

  tagSQLDataTypeInfo() = default;
  tagSQLDataTypeInfo(int16_t type, const char* name);
  tagSQLDataTypeInfo(int16_t type, const char* name, uint16_t convertInfoType, uint32_t cvtBit);
  tagSQLDataTypeInfo(const tagSQLDataTypeInfo&) = default;
  tagSQLDataTypeInfo& operator=(const tagSQLDataTypeInfo& o) {
    if (this != &o) Copy(o);
    return *this;
  }
  void Copy(const tagSQLDataTypeInfo& o);
};

// How a column of one SQL type is bound.
struct tagDataTypeInfo {
  uint16_t m_nID = 0;
  int16_t m_nCType = SQL_C_DEFAULT;
  int64_t m_nBufSize = 0;  // 0: the size comes from the column
  bool m_bDynBuf = false;  // the slot holds a pointer to a separately allocated value
};

// The key of the bind map: an SQL type and its signedness subcode, ordered by
// type, then subcode.
struct tagDataTypeKey {
  int16_t m_nType = 0;
  int16_t m_nSubcode = 0;
  tagDataTypeKey() = default;
  tagDataTypeKey(int16_t type, int16_t subcode) : m_nType(type), m_nSubcode(subcode) {}
  friend bool operator<(const tagDataTypeKey& a, const tagDataTypeKey& b) {
    return a.m_nType != b.m_nType ? a.m_nType < b.m_nType : a.m_nSubcode < b.m_nSubcode;
  }
  friend bool operator==(const tagDataTypeKey& a, const tagDataTypeKey& b) {
    return a.m_nType == b.m_nType && a.m_nSubcode == b.m_nSubcode;
  }
};

class CQVODBCDataType {
 public:
  using Renderer = char* (GETTEXT::*)(const void*, SQLLEN, const tagBoundColAttr&, const tagBoundColAttr*);
  using ZeroTest = bool (*)(const void*, SQLLEN, const tagBoundColAttr&);
  using Setter = void (*)(void*, const void*, SQLLEN);
  using BindKey = tagDataTypeKey;
  using BindMap = std::map<BindKey, tagDataTypeInfo>;
  using TypeMap = std::map<int16_t, tagSQLDataTypeInfo>;
  using SubMap = std::map<int16_t, std::string>;

  static constexpr int CTypeBase = 30;  // row of a C type = C type + 30
  static constexpr int CTypeRows = 144;  // C types -30 to 113

  static const tagDataTypeInfo NotFound;
  static const tagSQLDataTypeInfo m_sqltypeinfoNotFount;

  static const CQVODBCDataType& Get();

  CQVODBCDataType(const CQVODBCDataType&) = delete;
  CQVODBCDataType& operator=(const CQVODBCDataType&) = delete;
  ~CQVODBCDataType() = default;

  const tagSQLDataTypeInfo& GetSQLDataTypeInfo(int16_t type) const;
  const char* GetSQLDataTypeName(int16_t type) const;
  uint16_t GetDataTypeConvertValue(int16_t type) const { return GetSQLDataTypeInfo(type).m_nConvertInfoType; }
  uint32_t GetDataTypeCvtMask(int16_t type) const { return GetSQLDataTypeInfo(type).m_nCvtBit; }
  bool IsTolerance(int16_t type) const { return GetSQLDataTypeInfo(type).m_bTolerance; }
  bool IsNumber(int16_t type) const { return GetSQLDataTypeInfo(type).m_bNumber; }
  bool IsColumnSizeDisplay(int16_t type) const { return GetSQLDataTypeInfo(type).m_bColumnSizeDisplay; }
  bool IsDecimalDigitsDisplay(int16_t type) const { return GetSQLDataTypeInfo(type).m_bDecimalDigitsDisplay; }
  bool IsSecondPrecision(int16_t type) const { return GetSQLDataTypeInfo(type).m_bSecondPrecision; }
  bool IsDateTime(int16_t type) const { return GetSQLDataTypeInfo(type).m_bDateTime; }
  bool HasSecondDateTimeInterval(int16_t type) const { return GetSQLDataTypeInfo(type).m_bSecondInterval; }
  bool IsDateTimeInterval(int16_t type) const { return GetSQLDataTypeInfo(type).m_bInterval; }
  uint32_t GetDateTimeIntervalPartCount(int16_t type) const { return GetSQLDataTypeInfo(type).m_nPartCount; }
  // 1 right-aligned (numbers), 0 left-aligned.
  int GetAlignment(int16_t type) const { return IsNumber(type) ? 1 : 0; }

  const tagDataTypeInfo& GetDataTypeInfo(int16_t type, int16_t subcode) const;
  uint16_t GetDataTypeID(int16_t type, int16_t subcode) const { return GetDataTypeInfo(type, subcode).m_nID; }
  // The registry can bind the type (integer types: both signedness variants).
  bool IsSelectable(int16_t type) const;

  char* GetText(GETTEXT& gt, const void* value, int64_t len, const tagBoundColAttr& col,
                const tagBoundColAttr* other) const;
  bool IsZero(const void* value, int64_t len, const tagBoundColAttr& col) const;
  // Only an SQL_C_SLONG destination has a setter; other calls do nothing.
  void SetItem(int16_t destCType, void* dest, int32_t value, int64_t len) const;

  const TypeMap& GetSQLDataTypeMap() const { return m_mapType; }
  const SubMap& GetSQLDatetimeSubMap() const { return m_mapDatetimeSub; }

 protected:
  uint16_t AddDataTypeBase(uint16_t& nextID, int16_t type, int16_t subcode, int16_t cType, int64_t size);
  uint16_t AddDataType(uint16_t& nextID, int16_t type, int16_t cType, int64_t size);
  uint16_t AddDataType(uint16_t& nextID, int16_t type, int16_t unsignedCType, int16_t signedCType, int64_t size);
  static unsigned GetDataTypeGetTextIndex(int16_t type);
  void PopulateSQLDataTypeMap();
  void PopulateSQLDatetimeSubMap();

 private:
  CQVODBCDataType();
  static int Row(int16_t cType) { return cType + CTypeBase; }
  static bool InRange(int16_t cType) { return Row(cType) >= 0 && Row(cType) < CTypeRows; }
  void AddType(int16_t type, const char* name, uint16_t convertInfoType = 0, uint32_t cvtBit = 0);

  BindMap m_mapBind;
  TypeMap m_mapType;
  SubMap m_mapDatetimeSub;
  Renderer m_renderer[CTypeRows][3];
  ZeroTest m_zeroTest[CTypeRows];
  Setter m_setter[CTypeRows][CTypeRows];
};
