// Script templates for tests of what the script-as engine does with a
// template that writes nothing (the products' own ship with the repository).
#pragma once

#include <string>

namespace tlytest::scripttemplates {

// A template that writes nothing for any object.
inline std::string EmptyTemplate() {
  return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:output method=\"text\"/><xsl:template match=\"/\"/></xsl:stylesheet>";
}

}  // namespace tlytest::scripttemplates
