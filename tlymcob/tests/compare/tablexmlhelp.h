// Reading the script-as-XML documents of table metadata kinds in tests: every
// row of a side scripted with a given number of helpers, and the document
// parsed by libxml2 with the texts of the elements of one name.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sstream>
#include <string>
#include <vector>

#include "tlymcob/retrieve/dostrelcmptablemetadata.h"

namespace cobtest {

// The document parses; the texts of the elements of that name, in order.
inline ::testing::AssertionResult ParseXML(const std::string& xml, const char* name,
                                           std::vector<std::string>* texts = nullptr) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "t.xml", "UTF-8", XML_PARSE_NONET);
  if (!doc) return ::testing::AssertionFailure() << "does not parse:\n" << xml;
  std::vector<xmlNodePtr> stack{xmlDocGetRootElement(doc)};
  while (!stack.empty()) {
    xmlNodePtr n = stack.back();
    stack.pop_back();
    for (xmlNodePtr c = n->last; c; c = c->prev)
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
    if (texts && name && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0) {
      xmlChar* t = xmlNodeGetContent(n);
      texts->push_back(reinterpret_cast<const char*>(t));
      xmlFree(t);
    }
  }
  xmlFreeDoc(doc);
  return ::testing::AssertionSuccess();
}

// Every row of a side scripted with that many helpers.
inline std::string ScriptAllRows(CDOstrelCmpTableMetaData* d, int16_t helpers, int32_t& rc, bool& scripted) {
  d->SetMaxHelpers(helpers);
  std::ostringstream os;
  SCRIPTASXML_PARAM p;
  for (uint64_t i = 0; i < d->GetBaseCount(); ++i) p.m_vRowIDs.push_back(d->GetRowID(i));
  p.m_pXML = &os;
  rc = d->ScriptAsXML(p);
  scripted = p.m_bScriptedXML;
  return os.str();
}

// The lines of the document indented as its tags nest: the first line that
// is not, or empty when all are.
inline std::string BadIndent(const std::string& xml, int width) {
  int depth = 0;
  size_t start = 0;
  while (start < xml.size()) {
    size_t end = xml.find('\n', start);
    if (end == std::string::npos) end = xml.size();
    const std::string line = xml.substr(start, end - start);
    start = end + 1;
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    const bool closing = line.compare(at, 2, "</") == 0;
    if (closing) --depth;
    if (static_cast<int>(at) != depth * width) return line;
    // A start tag alone on its line opens a level.
    if (!closing && line.find("</") == std::string::npos && line.find("/>") == std::string::npos) ++depth;
  }
  return depth == 0 ? std::string() : "unbalanced";
}

}  // namespace cobtest
