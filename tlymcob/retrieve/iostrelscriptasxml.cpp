/*
 * Writes the indented start tags, end tags and one-line elements of an XML document into a
 * caller's stream, where the indent level carries over from one call to the next.
 */
#include "tlymcob/retrieve/iostrelscriptasxml.h"

#include <string>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/saveas/iostrelsaveasxml.h"
#include "tlymcom/vocab/objecttype.h"

const char* const IOstrelScriptAsXML::szTagTables = OBJECTTYPE::TABLE.GetScriptAsXMLTag(true);
const char* const IOstrelScriptAsXML::szTagTable = OBJECTTYPE::TABLE.GetScriptAsXMLTag(false);
const char* const IOstrelScriptAsXML::szTagColumns = OBJECTTYPE::TableColumn.GetScriptAsXMLTag(true);
const char* const IOstrelScriptAsXML::szTagColumn = OBJECTTYPE::TableColumn.GetScriptAsXMLTag(false);

int32_t IOstrelScriptAsXML::WriteTag(std::ostream& os, const char* name, uint32_t flags) {
  if (!(flags & TAG_CLOSE)) {
    os << indent << BEGIN_TAG << name << END_TAG << myendl << clear_needendl << incrementidentlevel;
  } else {
    // The level drops before the indent is written, so the end tag lines up with its start tag:
    // one opened at level 1 leaves the level at 2 and is closed at 1 again.
    os << decrementidentlevel << indent << BEGIN_CLOSE_TAG << name << END_TAG;
    if (os.iword(osflag::indentlevel) != 0) os << myendl << clear_needendl;
  }
  return os.fail() || os.bad() ? -1 : 0;
}

void IOstrelScriptAsXML::EscapeText(std::string_view text, std::string& out) {
  IOstrelSaveAsXML::EscapeXMLText(text, out);
}

int32_t IOstrelScriptAsXML::WriteElement(std::ostream& os, const char* name, const char* text, uint32_t flags) {
  // The blanks are changed in a copy: "Key Name" is written, and logged when its text is missing,
  // as "Key_Name".
  std::string tag = name ? name : "";
  if (flags & ELEMENT_NAME_BLANKS)
    for (char& c : tag)
      if (c == ' ') c = '_';
  const bool missing = !text || !*text;
  if (missing && (flags & ELEMENT_LOG_MISSING))
    CQVMsg::Get().LogWarning(QVFormatMessage("Missing data for '%1!s!' tag", {tag.c_str()}).c_str());
  os << indent << BEGIN_TAG << tag;
  if (missing) {
    os << END_EMPTY_ELEMENT_TAG;
  } else {
    // The text is escaped but the tag is not, so the name must already be a valid element name.
    std::string escaped;
    EscapeText(text, escaped);
    os << END_TAG << escaped << BEGIN_CLOSE_TAG << tag << END_TAG;
  }
  os << myendl;
  return os.fail() || os.bad() ? -1 : 0;
}
