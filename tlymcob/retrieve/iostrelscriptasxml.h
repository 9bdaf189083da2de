// The tag writer of every script-as-XML document (tables and their columns,
// keys and indexes, folder and list selections, table nodes), so that all of
// them share one indentation and line-end discipline, and the element names
// the table writers share. The indent level, its width and the line end live
// in the stream (the osflag words); the writer keeps no state.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

class IOstrelScriptAsXML {
 public:
  static constexpr const char* TAG_ROOT = "root";
  static constexpr const char* BEGIN_TAG = "<";
  static constexpr const char* BEGIN_CLOSE_TAG = "</";
  static constexpr const char* END_TAG = ">";
  static constexpr const char* END_EMPTY_ELEMENT_TAG = "/>";

  // WriteTag flag: the end tag of the element.
  static constexpr uint32_t TAG_CLOSE = 0x1;
  // WriteElement flags: log a missing text; blanks of the name become "_".
  static constexpr uint32_t ELEMENT_LOG_MISSING = 0x2;
  static constexpr uint32_t ELEMENT_NAME_BLANKS = 0x4;

  // A start tag on a line of its own at the stream's indent, after which the
  // indent grows by one level; with TAG_CLOSE the indent shrinks first and
  // the end tag gets its line end only when the indent is not back at 0, so
  // a document ends with its root's end tag. -1 when the stream failed.
  static int32_t WriteTag(std::ostream& os, const char* name, uint32_t flags);
  // One element on one line around its text: a missing or empty text gives
  // an empty element. The text is always written as character data (see
  // EscapeText), whatever it holds. -1 when the stream failed.
  static int32_t WriteElement(std::ostream& os, const char* name, const char* text, uint32_t flags);
  // Character data that a parser reads back as the same text: "&", "<" and
  // ">" as entities ("]]>" included), CR as a character reference; characters
  // XML 1.0 cannot carry (other controls, malformed UTF-8) become U+FFFD.
  static void EscapeText(std::string_view text, std::string& out);

  // The element names of tables and table columns, plural and singular,
  // fixed while the module loads.
  static const char* const szTagTables;
  static const char* const szTagTable;
  static const char* const szTagColumns;
  static const char* const szTagColumn;
};
