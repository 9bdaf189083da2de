// What the row filter of a comparison lets through: result states, queued
// and failed synchronisation per side, and columns whose difference shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qvcom/values/qvgettext.h"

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

// The work area of one filtering pass: a converter that renders values as
// the search compares them (value maps and images mapped, unformatted, lower
// case, NULL until written) and the range of sides the search covers. Each
// thread of a pass builds its own.
struct tagCmpRowFilterWork {
  static constexpr uint32_t GETTEXT_FLAGS =
      GETTEXT::USE_VALUE_MAP | GETTEXT::USE_VALUE_MAP_IMAGE | GETTEXT::NO_FORMAT;

  tagCmpRowFilterWork() : m_pText(MakeText()) {}
  explicit tagCmpRowFilterWork(const tagCmpRowFilterOption& opt) : tagCmpRowFilterWork() {
    if (const SEARCHTARGET* t = opt.m_search.GetTarget()) t->GetDoRange(m_nFirst, m_nEnd);
  }
  // A copy has a converter of its own and the same range.
  tagCmpRowFilterWork(const tagCmpRowFilterWork& o) : m_pText(MakeText()), m_nFirst(o.m_nFirst), m_nEnd(o.m_nEnd) {}
  tagCmpRowFilterWork& operator=(const tagCmpRowFilterWork& o) {
    m_pText->SetNULL();
    m_nFirst = o.m_nFirst;
    m_nEnd = o.m_nEnd;
    return *this;
  }
  void Clear() {
    m_pText->SetNULL();
    m_nFirst = m_nEnd = 0;
  }
  GETTEXT& Text() { return *m_pText; }

  std::unique_ptr<GETTEXT> m_pText;
  uint32_t m_nFirst = 0;  // first side searched
  uint32_t m_nEnd = 2;    // one past the last side searched

 private:
  static std::unique_ptr<GETTEXT> MakeText() {
    auto gt = std::make_unique<GETTEXT>(2048, GETTEXT_FLAGS);
    gt->SetMakeLowerCase(true);
    gt->ClearTruncMarker();
    gt->SetNULL();
    return gt;
  }
};
