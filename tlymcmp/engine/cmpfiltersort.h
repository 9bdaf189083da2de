// A stable sort of result indexes spread over several threads: each thread
// sorts a run, then neighbouring runs are merged, the left run first on
// ties, so that equal results keep their order.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

// Thrown by a comparator whose sort was told to stop.
struct CSortStopped : std::runtime_error {
  CSortStopped() : std::runtime_error("sort stopped") {}
};

// Sorts v by less over up to threads threads. An exception of less ends
// the sort and is thrown again here; v is then left in an unspecified order.
void ParallelStableSort(std::vector<uint64_t>& v, const std::function<bool(uint64_t, uint64_t)>& less,
                        unsigned threads);
