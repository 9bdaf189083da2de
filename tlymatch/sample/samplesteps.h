// The steps of the sample program, each on the sample's folder: 0 when it
// went through, else non-zero (reported).
#pragma once

#include <cstdint>
#include <string>

namespace tlysample {

int32_t RunSetup(const std::string& folder);
int32_t RunReport(const std::string& folder);
// Prints the counts of the folder's last batch compare.
int32_t RunCounts();

}  // namespace tlysample
