// What a comparison side keeps per column beyond the row store's column
// record, the records of the unique-difference maps, and the selection of
// sides an operation applies to.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "tlymcmp/values/cmpflag.h"
#include "tlymcom/vocab/syncitemdata.h"

struct MapUniqueDif;

struct tagRsColExCmp {
  static constexpr uint64_t NoSettingsRow = ~uint64_t{0};
  tagCmpProperty m_cp;
  tagUpdProperty m_up;
  uint64_t m_nDifCount = 0;
  uint64_t m_nUpdCount[2] = {0, 0};  // [0] applied updates, [1] queued updates
  MapUniqueDif* m_pUniqueDif = nullptr;
  uint64_t m_nSettingsRowID = NoSettingsRow;
};

// One value as it lies in a row: its length (-1 NULL) and its bytes.
struct tagDifVal {
  int64_t m_nInd = -1;
  const void* m_pVal = nullptr;
  tagDifVal() = default;
  tagDifVal(int64_t ind, const void* val) : m_nInd(ind), m_pVal(ind < 0 ? nullptr : val) {}
  bool IsNull() const { return m_nInd < 0; }
  void Clear() { *this = tagDifVal(); }
};

// A pair of values, element s holding side s's value.
struct tagUniqueDifKey {
  tagDifVal m_aVal[2];
};

struct tagUniqueDifInfo {
  uint32_t m_nCount = 0;
  void Clear() { m_nCount = 0; }
};

// Orders keys by the map's own side first, then the other side; NULL first.
// The comparators and decimal digits of both sides' columns are fixed when
// the map is made, so ordering never reaches back into the comparison.
struct UniqueDifLess {
  uint32_t m_nSide = 0;
  PFCMP m_pfCmp[2] = {nullptr, nullptr};  // by side
  int16_t m_nDigits[2] = {0, 0};          // by side
  tagTsPrec m_TsPrec;

  int CompareSide(uint32_t side, const tagDifVal& a, const tagDifVal& b) const {
    // Values are compared as stored: case-sensitive, untrimmed, no NULL rules.
    static const tagCmpProperty cp(true);
    static const tagCmpProperty* const props[2] = {&cp, &cp};
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : a.IsNull() ? -1 : 1;
    PFCMP pf = m_pfCmp[side & 1];
    if (!pf) return a.m_nInd < b.m_nInd ? -1 : a.m_nInd > b.m_nInd ? 1 : 0;
    tagCmpFlag f(a.m_nInd, b.m_nInd, m_nDigits[side & 1], m_nDigits[side & 1], m_TsPrec, true);
    return pf(a.m_pVal, b.m_pVal, f, props);
  }
  bool operator()(const tagUniqueDifKey& a, const tagUniqueDifKey& b) const {
    for (uint32_t s : {m_nSide, m_nSide ^ 1u}) {
      int c = CompareSide(s, a.m_aVal[s], b.m_aVal[s]);
      if (c != 0) return c < 0;
    }
    return false;
  }
  // Same own-side value.
  bool IsPartialMatch(const tagUniqueDifKey& a, const tagUniqueDifKey& b) const {
    const tagDifVal& x = a.m_aVal[m_nSide];
    const tagDifVal& y = b.m_aVal[m_nSide];
    if (x.IsNull() || y.IsNull()) return x.IsNull() && y.IsNull();
    return x.m_nInd == y.m_nInd && CompareSide(m_nSide, x, y) == 0;
  }
};

// The distinct differing value pairs of one column with the rows showing
// each. Entries and their counts change only under m_lock, which the tool
// tips hold while they read.
struct MapUniqueDif {
  explicit MapUniqueDif(const UniqueDifLess& less) : m_map(less) {}
  std::map<tagUniqueDifKey, tagUniqueDifInfo, UniqueDifLess> m_map;
  std::mutex m_lock;
  uint64_t GetCount() {
    std::lock_guard g(m_lock);
    return m_map.size();
  }
};

// The sides an operation applies to.
class DOMASK {
 public:
  DOMASK() = default;
  explicit DOMASK(bool both) : m_b{both, both} {}
  DOMASK(bool side0, bool side1) : m_b{side0, side1} {}
  // Any value other than 0 and 1 selects both sides.
  explicit DOMASK(unsigned side) : m_b{side != 1, side != 0} {}
  explicit DOMASK(const SYNCITEM_DATA& item) : m_b{item.GetTargetSide() == 0, item.GetTargetSide() == 1} {}
  bool IsSet() const { return m_b[0] || m_b[1]; }
  bool IsClear() const { return !IsSet(); }
  bool IsSet(int side) const { return m_b[side & 1]; }
  bool operator[](int side) const { return m_b[side & 1]; }
  void Clear() { m_b[0] = m_b[1] = false; }

 private:
  bool m_b[2] = {false, false};
};
