#include "tlymrdo/base/decimalsmath.h"

constinit const DECIMALS_MATH DECIMALS_MATH::s_values[3] = {
    {0, "", "None"}, {1, "ROUND", "Round"}, {2, "TRUNC", "Truncate"}};
constinit const DECIMALS_MATH& DECIMALS_MATH::None = s_values[0];
constinit const DECIMALS_MATH& DECIMALS_MATH::Round = s_values[1];
constinit const DECIMALS_MATH& DECIMALS_MATH::Truncate = s_values[2];
