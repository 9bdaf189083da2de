/*
 * Defines the three rules as single objects that are told apart by address.
 */
#include "tlymcmp/values/decimalsmath.h"

const DECIMALS_MATH DECIMALS_MATH::None(0, "", "None");
const DECIMALS_MATH DECIMALS_MATH::Round(1, "ROUND", "Round");
const DECIMALS_MATH DECIMALS_MATH::Truncate(2, "TRUNC", "Truncate");
