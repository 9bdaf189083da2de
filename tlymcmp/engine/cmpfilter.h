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
