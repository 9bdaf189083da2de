// What the row filter of a comparison lets through: result states, queued
// and failed synchronisation per side, and columns whose difference shows.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcom/vocab/cellkey.h"
#include "tlymcom/vocab/searchtext.h"

struct tagCmpRowFilterOption {
  // State bits: the masks of the row counters, so that a counter's mask
  // filters the rows it counts.
  static constexpr uint32_t New0 = 0x1;
  static constexpr uint32_t New1 = 0x2;
  static constexpr uint32_t Dif = 0x4;
  static constexpr uint32_t Same = 0x8;
  static constexpr uint32_t StateMask = 0xF;
  // Queue and error bits of side 0; side 1's are these shifted left by 4.
  static constexpr uint32_t QueuedDel0 = 0x1000;
  static constexpr uint32_t QueuedIns0 = 0x2000;
  static constexpr uint32_t QueuedUpd0 = 0x4000;
  static constexpr uint32_t Errors0 = 0x8000;
  static constexpr uint32_t QueueMask = 0xFF000;

  uint32_t m_nFlags = 0;
  std::vector<tagColPair> m_vPairs;     // a matched result passes when one of these differs
  std::vector<uint32_t> m_vCols[2];     // columns whose queued update shows the result
  SEARCHTEXT_CMP m_search;              // words the shown values must (or, excluded, must not) hold

  void SetBaseAttr(uint32_t flags, std::vector<tagColPair> pairs, std::vector<uint32_t> cols0,
                   std::vector<uint32_t> cols1) {
    m_nFlags = flags;
    m_vPairs = std::move(pairs);
    m_vCols[0] = std::move(cols0);
    m_vCols[1] = std::move(cols1);
  }
  bool IsEmpty() const { return m_nFlags == 0 && m_vPairs.empty() && m_vCols[0].empty() && m_vCols[1].empty(); }
  bool HasFilter() const { return !IsEmpty() || m_search.IsEffective(); }
  bool HasStateBits() const { return (m_nFlags & (StateMask | QueueMask)) != 0; }
  static uint32_t SideBit(uint32_t bit0, int side) { return side ? bit0 << 4 : bit0; }
};
