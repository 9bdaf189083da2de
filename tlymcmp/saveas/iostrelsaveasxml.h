// XML: a "rows" element holding one "row" element per item, which holds one
// element per column named after the column's label.
#pragma once

#include <string>
#include <string_view>

#include "tlymcmp/saveas/iostrelsaveas.h"

class IOstrelSaveAsXML : public IOstrelSaveAsTextBase<SAVEASXMLType> {
 public:
  // Values are escaped by the writer itself (see EscapeXMLText), so the
  // renderer's own XML switch stays off.
  static constexpr uint32_t VALUE_FLAGS = GETTEXT::USE_VALUE_MAP | GETTEXT::NO_FORMAT;
  static constexpr const char* BEGIN_TAG = "<";
  static constexpr const char* BEGIN_CLOSE_TAG = "</";
  static constexpr const char* END_TAG = ">";
  static constexpr const char* END_EMPTY_ELEMENT_TAG = "/>";

  int32_t SaveAsTextEx(std::ostream& os, const SAVEAS_TEXT_BASE& options) override;

  // A valid element name for a label: a space, ':' and every character a
  // name cannot hold become "_"; a name that cannot start as it does (a
  // digit, "-", ".", or nothing at all) gets a leading "_".
  static std::string ToElementName(std::string_view label);
  // Character data: "&", "<" and ">" as entities, CR as "&#13;" (a parser
  // would read a raw one as LF), and every character XML 1.0 forbids
  // (control characters, U+FFFE, U+FFFF, malformed UTF-8) as U+FFFD; the
  // count of those replaced.
  static uint64_t EscapeXMLText(std::string_view text, std::string& out);
  // The same for a value inside double quotes.
  static std::string EscapeXMLAttribute(std::string_view text);
  // Writes an element's opening or closing tag line at the stream's indent;
  // -1 when the stream has failed.
  static int32_t WriteElementTag(std::ostream& os, const char* name, bool open);
};
