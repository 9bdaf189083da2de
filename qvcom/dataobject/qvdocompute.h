// Value types of computed columns: a column of a displayed row set whose value
// a member function of the data object's class computes for a row.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

#include "qvcom/dataobject/qvdataobjectbase.h"

class GETTEXT;

// The compute function, one of four signatures, applied to the data object
// given; the row argument is passed through unchanged.
union PFCOMPUTE_UNION {
  int16_t (CQVDataObjectBase::*m_pfShort)(uint64_t row, SQLLEN& ind);
  int32_t (CQVDataObjectBase::*m_pfInt)(uint64_t row, SQLLEN& ind);
  long (CQVDataObjectBase::*m_pfLong)(uint64_t row, SQLLEN& ind);
  const char* (CQVDataObjectBase::*m_pfStr)(uint64_t row, GETTEXT& text);
};

class DO_COMPUTE_TYPE {
 public:
  static const DO_COMPUTE_TYPE& NONE;
  static const DO_COMPUTE_TYPE& SHORT;
  static const DO_COMPUTE_TYPE& Int;
  static const DO_COMPUTE_TYPE& LONG;
  static const DO_COMPUTE_TYPE& STR;

  DO_COMPUTE_TYPE(const DO_COMPUTE_TYPE&) = delete;
  DO_COMPUTE_TYPE& operator=(const DO_COMPUTE_TYPE&) = delete;
  virtual ~DO_COMPUTE_TYPE() = default;

  virtual const char* GetDisplayText(CQVDataObjectBase& dobj, PFCOMPUTE_UNION f, uint64_t row,
                                     GETTEXT& text) const = 0;
  // -1, 0 or 1; NULL orders before every value.
  virtual int32_t Compare(CQVDataObjectBase& dobj, PFCOMPUTE_UNION f, uint64_t a, uint64_t b) const = 0;

  int16_t GetDataType() const { return m_nDataType; }
  uint32_t GetID() const { return m_nID; }
  bool Is(const DO_COMPUTE_TYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const DO_COMPUTE_TYPE& o) const { return m_nID != o.m_nID; }
  bool operator==(const DO_COMPUTE_TYPE& o) const { return m_nID == o.m_nID; }

 protected:
  explicit DO_COMPUTE_TYPE(int16_t dataType);

 private:
  static uint32_t m_cID;
  int16_t m_nDataType;
  uint32_t m_nID;
};
