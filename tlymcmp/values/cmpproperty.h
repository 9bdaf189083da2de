// The compare and update settings of one column of one side, the effective
// right-trim mode of a side and the comparison's timestamp precision, as the
// comparators, the side row stores and the settings edits read them. The
// stored form of the first two is a column settings row.
#pragma once

#include <cstdint>
#include <string>

#include "qvcom/values/qvgettext.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymrdo/base/decimalsmath.h"
#include "tlymcmp/values/parsetype.h"

struct tagTDOstrelCmpSettingsBuf;

struct tagCmpProperty {
  bool m_bCompare = false;
  bool m_bCaseSensitive = true;
  bool m_bNillIsNull = false;
  bool m_bZeroIsNull = false;
  bool m_bLTrim = false;
  bool m_bRTrim = false;
  uint16_t m_nKeySeq = 0;  // 1-based position in the comparison key; 0 none
  const PARSETYPE* m_pParseType = &PARSETYPE::NONE;

  tagCmpProperty() = default;
  explicit tagCmpProperty(bool compare) : m_bCompare(compare) {}
  explicit tagCmpProperty(const tagTDOstrelCmpSettingsBuf& row) { Set(row); }
  void Clear() { *this = tagCmpProperty(); }
  void Copy(const tagCmpProperty& o) { *this = o; }
  // From a column settings row; see the rules in the definition.
  void Set(const tagTDOstrelCmpSettingsBuf& row);

  bool SameFlags(const tagCmpProperty& o) const {
    return m_bCompare == o.m_bCompare && m_bCaseSensitive == o.m_bCaseSensitive && m_bNillIsNull == o.m_bNillIsNull &&
           m_bZeroIsNull == o.m_bZeroIsNull && m_bLTrim == o.m_bLTrim && m_bRTrim == o.m_bRTrim &&
           m_pParseType->Is(*o.m_pParseType);
  }
  bool operator==(const tagCmpProperty& o) const { return SameFlags(o) && m_nKeySeq == o.m_nKeySeq; }
  bool operator!=(const tagCmpProperty& o) const { return !(*this == o); }
  bool IsKeySeqChangeOnly(const tagCmpProperty& o) const { return SameFlags(o) && m_nKeySeq != o.m_nKeySeq; }
  // Whether going from this value to `o` needs the column compared again:
  // never while neither compares; the key sequence alone never does.
  bool IsRecompareColChange(const tagCmpProperty& o) const {
    if (!m_bCompare && !o.m_bCompare) return false;
    return !SameFlags(o);
  }
  bool IsKey() const { return m_nKeySeq != 0; }
  const PARSETYPE& GetParseType() const { return *m_pParseType; }
  bool GetSetting(const NILLISNULL&) const { return m_bNillIsNull; }
  bool GetSetting(const RTRIMSPACE&) const { return m_bRTrim; }
  bool GetSetting(const ZEROISNULL&) const { return m_bZeroIsNull; }
  tagValueFlag& GetValueFlag(tagValueFlag& out) const {
    out.m_bRTrimSpace = m_bRTrim;
    out.m_bNillIsNull = m_bNillIsNull;
    out.m_bZeroIsNull = m_bZeroIsNull;
    return out;
  }
};

// Filled through Set before it is read.
struct tagUpdProperty {
  bool m_bUpdate = false;
  bool m_bRTrim = false;
  bool m_bNillIsNull = false;
  bool m_bZeroIsNull = false;
  std::string m_strInitialValue;  // written in place of the source value; empty none
  bool m_bStamp = false;          // updates are stamped with the initial value too

  void Set(const tagTDOstrelCmpSettingsBuf& row);
};

struct tagSQLChar {
  const RTRIM* m_pRTrim = &RTRIM::None;
  bool m_bInherited = false;  // the comparison's own setting is unset

  tagSQLChar() = default;
  void Clear() { *this = tagSQLChar(); }
  void Set(const RTRIM& mode, bool inherited) {
    m_pRTrim = &mode;
    m_bInherited = inherited;
  }
  void Copy(const tagSQLChar& o) { *this = o; }
  const RTRIM& GetRTrim() const { return *m_pRTrim; }
  // The inherited mark is not part of the value.
  bool operator==(const tagSQLChar& o) const { return m_pRTrim->Is(*o.m_pRTrim); }
  bool operator!=(const tagSQLChar& o) const { return !(*this == o); }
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
  void Copy(const tagTsPrec& o) { *this = o; }
  // An unset precision ignores its rule.
  bool operator==(const tagTsPrec& o) const {
    return m_nDecimals == o.m_nDecimals && (m_pMath == o.m_pMath || m_nDecimals == -1);
  }
  bool operator!=(const tagTsPrec& o) const { return !(*this == o); }
};
