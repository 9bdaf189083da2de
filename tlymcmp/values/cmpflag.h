// The arguments and outcome of one value comparison besides the two values:
// their lengths and scales, the trim mark, the timestamp precision, and the
// error mark a comparator sets when it met a value it could not read.
#pragma once

#include <cstdint>

#include "tlymcmp/values/cmpproperty.h"

struct tagCmpFlag {
  int64_t m_nInd[2] = {-1, -1};    // length of each value in bytes
  int16_t m_nDigits[2] = {0, 0};   // decimal digits of each column
  bool m_bRTrimmed = false;        // a value was shortened: lengths, not NULs, end the values
  tagTsPrec m_TsPrec;
  mutable bool m_bError = false;  // written through a const reference by the comparators

  tagCmpFlag() = default;
  tagCmpFlag(int64_t indLeft, int64_t indRight, int16_t digitsLeft, int16_t digitsRight, const tagTsPrec& prec,
             bool rtrimmed)
      : m_nInd{indLeft, indRight}, m_nDigits{digitsLeft, digitsRight}, m_bRTrimmed(rtrimmed), m_TsPrec(prec) {}

  void SetError() const { m_bError = true; }
  void ClearError() const { m_bError = false; }
  bool HasError() const { return m_bError; }
  // The same comparison seen from the other side: lengths and digits
  // exchanged, error mark clear.
  tagCmpFlag Swapped() const {
    tagCmpFlag f(m_nInd[1], m_nInd[0], m_nDigits[1], m_nDigits[0], m_TsPrec, m_bRTrimmed);
    return f;
  }
};

// A comparator: negative, zero or positive as left is less than, equal to or
// greater than right. Values are never NULL. props[0] and props[1] are the
// left and right column's settings.
using PFCMP = int (*)(const void* left, const void* right, const tagCmpFlag& flag,
                      const tagCmpProperty* const props[2]);
