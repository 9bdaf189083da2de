// How a timestamp is brought to the comparison's number of fraction digits
// (ts_prec_decimals_math_cd). Its codes are read ignoring case.
#pragma once

#include <vector>

#include "tlymrdo/base/codedvalue.h"

class DECIMALS_MATH : public COstrelCodedValue<DECIMALS_MATH> {
 public:
  static const DECIMALS_MATH& None;
  static const DECIMALS_MATH& Round;
  static const DECIMALS_MATH& Truncate;

  DECIMALS_MATH(const DECIMALS_MATH&) = delete;
  DECIMALS_MATH& operator=(const DECIMALS_MATH&) = delete;
  static const DECIMALS_MATH& GetDflt() { return Round; }
  // None, Round, Truncate.
  static std::vector<const DECIMALS_MATH*> GetValues() { return ValueList(); }
  // None for an unknown code; the code's case does not matter.
  static const DECIMALS_MATH& GetFromCD(const char* cd) { return FromCD(cd, None, true); }

 private:
  friend class COstrelCodedValue<DECIMALS_MATH>;
  constexpr DECIMALS_MATH(uint32_t id, const char* cd, const char* label) : COstrelCodedValue(id, cd, label) {}
  static const DECIMALS_MATH s_values[3];
};
