// Tab-delimited text (with or without a labels line) and CSV.
#pragma once

#include <map>
#include <string>

#include "tlymcmp/saveas/iostrelsaveas.h"

class IOstrelSaveAsText : public IOstrelSaveAsTextBase<SAVEASTEXTType> {
 public:
  // Renderer flags by format, before the encoding's and sync-script flags.
  static constexpr uint32_t TEXT_FLAGS = GETTEXT::SHOW_TAB_FLAG | GETTEXT::SHOW_LINE_ENDINGS_FLAG |
                                         GETTEXT::NO_FORMAT | GETTEXT::USE_VALUE_MAP;
  static constexpr uint32_t CSV_FLAGS = GETTEXT::NO_FORMAT | GETTEXT::CHECK_CSV_META | GETTEXT::USE_VALUE_MAP;

  // Characters replaced by visible marks, per column label.
  class ReplacedInfo {
   public:
    void UpdateColTabDelimitedReplacedCount(const std::string& label, const GETTEXT::ReplacedCount& counts);
    bool IsEmpty() const { return m_map.empty(); }
    // One warning: the first line, then "label: counts" per column.
    void LogMessage(const char* firstLine, const char* caption, const char* routine) const;

   private:
    std::map<std::string, GETTEXT::ReplacedCount> m_map;
  };

  int32_t SaveAsTextEx(std::ostream& os, const SAVEAS_TEXT_BASE& options) override;
  int32_t SaveAsTabDelimited(std::ostream& os, const SAVEAS_TEXT_BASE& options);
  int32_t SaveAsCSV(std::ostream& os, const SAVEAS_TEXT_BASE& options);

 private:
  int32_t WriteDelimited(std::ostream& os, const SAVEAS_TEXT_BASE& options, bool csv);
};
