// The compare settings of one column and the comparison's timestamp
// precision, as the comparators read them.
#pragma once

#include <cstdint>

#include "tlymrdo/base/decimalsmath.h"
#include "tlymcmp/values/parsetype.h"

struct tagCmpProperty {
  bool m_bCompare = false;
  bool m_bCaseSensitive = true;
  bool m_bNillIsNull = false;
  bool m_bZeroIsNull = false;
  bool m_bLTrim = false;
  bool m_bRTrim = false;
  uint16_t m_nKeySeq = 0;
  const PARSETYPE* m_pParseType = &PARSETYPE::NONE;

  tagCmpProperty() = default;
  explicit tagCmpProperty(bool compare) : m_bCompare(compare) {}
  void Clear() { *this = tagCmpProperty(); }
  bool IsKey() const { return m_nKeySeq != 0; }
  const PARSETYPE& GetParseType() const { return *m_pParseType; }
};

struct tagTsPrec {
  int16_t m_nDecimals = -1;  // -1: unset, every fraction digit counts
  const DECIMALS_MATH* m_pMath = &DECIMALS_MATH::None;

  tagTsPrec() = default;
  tagTsPrec(int16_t decimals, const DECIMALS_MATH& math) : m_nDecimals(decimals), m_pMath(&math) {}
  void Clear() { *this = tagTsPrec(); }
  void Set(int16_t decimals, const DECIMALS_MATH& math) {
    m_nDecimals = decimals;
    m_pMath = &math;
  }
  // An unset precision ignores its rule.
  bool operator==(const tagTsPrec& o) const {
    return m_nDecimals == o.m_nDecimals && (m_pMath == o.m_pMath || m_nDecimals == -1);
  }
  bool operator!=(const tagTsPrec& o) const { return !(*this == o); }
};
