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

}  // namespace cobtest
