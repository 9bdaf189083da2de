// JSON: one object per item, one member per column; two or more selected
// items make an array.
#pragma once

#include <string>
#include <string_view>

#include "tlymcmp/saveas/iostrelsaveas.h"

class IOstrelSaveAsJSON : public IOstrelSaveAsTextBase<SAVEASJSONType> {
 public:
  static constexpr uint32_t VALUE_FLAGS = GETTEXT::JSON_TEXT | GETTEXT::USE_VALUE_MAP | GETTEXT::NO_FORMAT;
  static constexpr uint32_t LABEL_FLAGS = GETTEXT::JSON_TEXT;

  int32_t SaveAsTextEx(std::ostream& os, const SAVEAS_TEXT_BASE& options) override;

  // The text of a number in JSON's form ("-0.5" for "-.5", "1" for "+01.",
  // "1.5e+3" kept); false when it is no number at all. NaN and the
  // infinities are not numbers.
  static bool ToJSONNumber(std::string_view text, std::string& out);
};
