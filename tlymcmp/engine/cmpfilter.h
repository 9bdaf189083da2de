// The row filter pass over a comparison's results: how the results are cut
// into slices for helper threads, and what inverting a row filter gives.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcmp/engine/cmprowfilter.h"

// One slice of results [m_nFirst, m_nEnd) filtered by one thread.
struct tagFilterSlice {
  uint64_t m_nFirst = 0;
  uint64_t m_nEnd = 0;
  bool operator==(const tagFilterSlice&) const = default;
};

// One slice per started thousand results, at most one per core; the last
// slice runs to n. No results give no slice.
std::vector<tagFilterSlice> PlanFilterSlices(uint64_t n, uint32_t cores);

// Inverts a row filter in place, given the column pairs that showed
// differences: 0 inverted, 1 the inverse selects everything (filter cleared),
// -1 there is no filter to invert.
int32_t InvertRowFilterOption(tagCmpRowFilterOption& opt, const std::vector<tagColPair>& difPairs);

// Changes to a row filter as the user makes them. Each gives 1 when there
// is nothing to do, else 0: the caller filters again (with flags, where given).
struct CRowFilterEdit {
  static constexpr uint32_t TOGGLE = 0x1;      // bits are toggled rather than replaced
  static constexpr uint32_t NARROWING = 0x10;  // the new search only narrows the old one
  // Toggles a column pair; the first pair takes the place of the differing kind.
  static int32_t TogglePair(tagCmpRowFilterOption& opt, const tagColPair& pair, bool cumulative);
  // Toggles a column of a side; nothing to do cumulatively while the side's
  // queued updates show already.
  static int32_t ToggleColumn(tagCmpRowFilterOption& opt, int side, uint32_t col, bool cumulative);
  // Replaces the search words; a narrowing search adds NARROWING to flags.
  static int32_t SetSearch(tagCmpRowFilterOption& opt, const SEARCHTEXT_CMP& search, uint32_t& flags);
  // Sets (or with TOGGLE in flags toggles) state bits; all four kinds at once clear the filter.
  static int32_t SetBits(tagCmpRowFilterOption& opt, uint32_t bits, uint32_t flags);
  // Bits, pairs and columns emptied; the search words stay.
  static void ClearRowFilter(tagCmpRowFilterOption& opt);
};
