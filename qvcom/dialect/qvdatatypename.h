// The catalogue facts of one column's data type, from which a dialect writes
// the type name, and the key of a dialect's type-name format templates.
#pragma once

#include <cstddef>
#include <cstdint>

struct tagQVSQLColumnsBUF;

struct tagDataTypeNameInfo {
  static constexpr size_t TextBufSize = 129;  // 128 characters and the terminator

  int64_t m_nDataTypeInd;
  int16_t m_nDataType;
  int64_t m_nTypeNameInd;
  const char* m_pszTypeName;  // not owned: points into the row it was taken from
  int64_t m_nColumnSizeInd;
  int64_t m_nColumnSize;
  int64_t m_nDecimalDigitsInd;
  int16_t m_nDecimalDigits;
  int64_t m_nCharacterSetInd;
  char m_szCharacterSet[TextBufSize];
  int64_t m_nDriverTypeNameInd;
  char m_szDriverTypeName[TextBufSize];
  int16_t m_nIdentityType;  // IDENTITY_TYPE id, -1 when absent

  tagDataTypeNameInfo() { Clear(); }
  // The row must outlive the record: the type name is not copied. Defined
  // beside the row (catalog/qvsqlcolumnsbuf.cpp).
  explicit tagDataTypeNameInfo(const tagQVSQLColumnsBUF& row);
  // Does not carry the character set over; assignment does.
  tagDataTypeNameInfo(const tagDataTypeNameInfo& o);
  tagDataTypeNameInfo& operator=(const tagDataTypeNameInfo& o) = default;

  void Clear();
  // Stores a driver-specific type name (at most 128 bytes; empty means absent).
  void SetDriverTypeName(const char* text);
};

struct tagDataTypeNameKey {
  int16_t m_nDataType = -1;
  bool m_bSizeMissing = true;
  bool m_bDigitsMissing = true;

  tagDataTypeNameKey() = default;
  tagDataTypeNameKey(int16_t type, bool sizeMissing, bool digitsMissing)
      : m_nDataType(type), m_bSizeMissing(sizeMissing), m_bDigitsMissing(digitsMissing) {}
  explicit tagDataTypeNameKey(const tagDataTypeNameInfo& info)
      : m_nDataType(info.m_nDataTypeInd == -1 ? int16_t(-1) : info.m_nDataType),
        m_bSizeMissing(info.m_nColumnSizeInd == -1),
        m_bDigitsMissing(info.m_nDecimalDigitsInd == -1) {}
  tagDataTypeNameKey(const tagDataTypeNameKey&) = default;
  tagDataTypeNameKey(tagDataTypeNameKey&&) = default;
  tagDataTypeNameKey& operator=(const tagDataTypeNameKey&) = default;
  tagDataTypeNameKey& operator=(tagDataTypeNameKey&&) = default;

  void Clear() { *this = tagDataTypeNameKey(); }
  // A missing size (or digits) sorts before a present one of the same type.
  bool operator<(const tagDataTypeNameKey& o) const {
    if (m_nDataType != o.m_nDataType) return m_nDataType < o.m_nDataType;
    if (m_bSizeMissing != o.m_bSizeMissing) return m_bSizeMissing;
    if (m_bDigitsMissing != o.m_bDigitsMissing) return m_bDigitsMissing;
    return false;
  }
};
