// Sample values of every data-type id, as the comparators receive them
// (hostile and borderline texts among them), for the tests that walk every
// pair of the comparator table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cmptest {

struct Sample {
  std::vector<char> bytes;
  int64_t ind = 0;
  std::string label;
};

// The texts every text-like id gets, narrow or as UTF-16.
const std::vector<std::string>& SampleTexts();
// The samples of one id: empty for an id no comparator takes.
std::vector<Sample> SamplesOf(uint16_t id);

}  // namespace cmptest
