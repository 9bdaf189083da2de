// The list columns of a comparison's result view, one record per side, and
// the filter of the column lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcom/vocab/valuedisplay.h"

// One side of one list column.
struct tagDOColInfo {
  std::string m_strLabel;
  std::string m_strName;
  std::vector<std::string> m_vToolTip;
  bool m_bOtherMissing = false;  // the pair has no settings row on the other side
  const PlaceHolderType* m_pPlaceHolder = &PlaceHolderType::None;
  int32_t m_nDataCol = -1;  // the side's row store column of that name
  int32_t m_nAlign = 0;     // 0 left, 1 right, 2 centred
  int32_t m_nImage = -1;
};

struct tagColInfo {
  tagDOColInfo m_side[2];
};

// Which column pairs the column lists show (mask, 0 every pair) and which
// settings groups the settings list adds.
struct tagCmpColFilterOption {
  static constexpr uint16_t New0 = 0x1, New1 = 0x2, Dif = 0x4, Same = 0x8, Key = 0x10, NonKey0 = 0x20,
                            NonKey1 = 0x40, Matched = 0x80, Ignore = 0x100, ExclUpd0 = 0x200, ExclUpd1 = 0x400,
                            Hidden0 = 0x1000, Hidden1 = 0x2000, ExclSel0 = 0x4000, ExclSel1 = 0x8000;
  uint16_t m_nMask = 0;
  bool m_bShowMatch = false, m_bShowDataType = false, m_bShowSize = false, m_bShowScale = false,
       m_bShowUnsigned = false, m_bShowSelect = false, m_bShowCompare = false, m_bShowUpdate = false,
       m_bShowUniqueDif = false, m_bShowContentType = false, m_bShowId = false;

  tagCmpColFilterOption() = default;
  explicit tagCmpColFilterOption(uint16_t mask) { Set(mask); }
  void Set(uint16_t mask) { m_nMask = mask; }
  void Clear() { *this = tagCmpColFilterOption(); }
  bool Has(uint16_t bits) const { return (m_nMask & bits) != 0; }
};
