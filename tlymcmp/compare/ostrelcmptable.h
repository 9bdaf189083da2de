// The process-wide comparator table: for every pair of data-type ids (the
// left value's type picks the row, the right value's the column) the
// comparator, whether it takes its arguments exchanged, and whether the pair
// may be ordered through conversion. Built once when the library is loaded,
// read without a lock afterwards.
#pragma once

#include <cstdint>

#include "tlymcmp/values/cmpflag.h"

// One cell of the table.
struct tagCmpInfo {
  PFCMP m_pfCmp = nullptr;     // null: the pair cannot be compared
  bool m_bSwap = false;        // apply with the values exchanged, result negated
  PFCMP m_pfCmpCvt = nullptr;  // orders two values of the row's type as the column's type
  bool m_bCvt = false;         // the pair may be ordered through conversion
  // Orders two values of the row's type as the cell's comparator compares
  // them with the column's type, where no conversion comparator does.
  PFCMP m_pfCmpSort = nullptr;
};

class COstrelCmpTable {
 public:
  static constexpr uint16_t DATA_TYPE_COUNT = 67;

  static int InitClass();
  static void InitCmpInfoMap();

  // Registrations by SQL type and signed key (1 signed, 0 unsigned for the
  // integer types, -1 for every other type).
  static void SetPfCmp(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey, PFCMP pf, bool swap);
  // As SetPfCmp, and when the two types differ the transposed cell too, with
  // swap = mirrored && !swap.
  static void SetPfCmp2(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey, PFCMP pf, bool mirrored,
                        bool swap);
  static void SetPfCmpCvtEx(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey, PFCMP cvt);
  static void SetPfCmpCvt(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey, PFCMP cvt) {
    SetPfCmpCvtEx(lType, rType, lKey, rKey, cvt);
  }
  static void SetPfCmpCvtInline(int16_t lType, int16_t rType, int16_t lKey, int16_t rKey);

  static const tagCmpInfo& GetCmpInfo(uint16_t l, uint16_t r) {
    static const tagCmpInfo none;
    return l < DATA_TYPE_COUNT && r < DATA_TYPE_COUNT ? m_CmpInfo[l][r] : none;
  }
  // The comparator of a column compared with a column of its own type.
  static PFCMP GetPfCmp(uint16_t id) { return GetCmpInfo(id, id).m_pfCmp; }
  // Of cell [l][r]: the conversion flag when want is set, else whether the
  // cell has a conversion comparator.
  static bool hasCompareConvert(uint16_t l, uint16_t r, bool want) {
    const tagCmpInfo& c = GetCmpInfo(l, r);
    return want ? c.m_bCvt : c.m_pfCmpCvt != nullptr;
  }
  // Every signed key either type can have gives a comparator in both orders.
  static bool IsComparable(int16_t typeA, int16_t typeB);

  // Compares a left value of id l with a right value of id r through cell
  // [l][r]; a swapped cell gets the flag's lengths and digits and the
  // properties exchanged and its result negated. Returns 0 for a pair
  // without a comparator. The error mark of a swapped call reaches flag.
  static int CompareValues(uint16_t l, uint16_t r, const void* lv, const void* rv, const tagCmpFlag& flag,
                           const tagCmpProperty* const props[2]) {
    const tagCmpInfo& c = GetCmpInfo(l, r);
    if (!c.m_pfCmp) return 0;
    if (!c.m_bSwap) return c.m_pfCmp(lv, rv, flag, props);
    return CompareSwapped(c.m_pfCmp, lv, rv, flag, props);
  }
  // The key sort of a side: two values of one column of id own whose key is
  // paired with a column of id paired (0 when none), ordered exactly as the
  // join will compare them with that column's values. props: this column's
  // and the paired column's.
  static int CompareForSort(uint16_t own, uint16_t paired, const void* a, const void* b, const tagCmpFlag& flag,
                            const tagCmpProperty* const props[2]) {
    const tagCmpInfo& c = GetCmpInfo(own, paired);
    if (c.m_pfCmpCvt) return c.m_pfCmpCvt(a, b, flag, props);
    if (c.m_pfCmpSort) return c.m_pfCmpSort(a, b, flag, props);
    return CompareValues(own, own, a, b, flag, props);
  }
  static int CompareSwapped(PFCMP pf, const void* lv, const void* rv, const tagCmpFlag& flag,
                            const tagCmpProperty* const props[2]);

  // The SQL type and signed key of an id (0 and -1 for id 0 or beyond).
  static void GetTypeOfID(uint16_t id, int16_t& type, int16_t& key);

  static int m_bInitialized;

 private:
  static void SetCell(uint16_t l, uint16_t r, PFCMP pf, bool swap);
  static tagCmpInfo m_CmpInfo[DATA_TYPE_COUNT][DATA_TYPE_COUNT];
};
