/*
 * Reads saved output back into plain values and sets up the two-server comparison whose rows are
 * saved. The two readers report bad input in what they return, an error text or a marker string,
 * so a test sees it in its own assertion. The fixture method fills a table per server, gives the
 * comparison a store for each side, runs it, and only then builds the save-as owner from the
 * finished comparison.
 */
#include "tlymcmp/tests/saveas/saveasfixture.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "qvcom/base/qvutf.h"

namespace saveastest {

XmlRows ReadXml(const std::string& bytes) {
  XmlRows out;
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "saved.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    out.error = e && e->message ? e->message : "unparsable";
    return out;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root || std::string(reinterpret_cast<const char*>(root->name)) != "rows") {
    out.error = "root is not rows";
  } else {
    out.ok = true;
    // Line breaks and indentation between elements arrive as text nodes, so the row loop and the
    // cell loop both skip whatever is no element.
    for (xmlNodePtr row = root->children; row; row = row->next) {
      if (row->type != XML_ELEMENT_NODE) continue;
      if (std::string(reinterpret_cast<const char*>(row->name)) != "row") {
        // Reading goes on after a wrong element and its cells are still added, so rows can be
        // filled while ok is false.
        out.ok = false;
        out.error = "element other than row";
      }
      auto& cells = out.rows.emplace_back();
      for (xmlNodePtr c = row->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        // libxml2 returns a copy with entities resolved, which has to be freed here.
        xmlChar* text = xmlNodeGetContent(c);
        cells.emplace_back(reinterpret_cast<const char*>(c->name), text ? reinterpret_cast<const char*>(text) : "");
        xmlFree(text);
      }
    }
  }
  xmlFreeDoc(doc);
  return out;
}

std::string Utf16ToUtf8(const std::string& bytes) {
  std::vector<uint16_t> w;
  // Low byte first: 41 00 gives 0x0041. The test i + 1 < size() drops an odd last byte and also
  // holds for empty input, where size() - 1 would wrap.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    w.push_back(static_cast<uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  std::string out;
  if (!qvutf::Utf16ToUtf8(w.data(), w.size(), out)) return "<malformed UTF-16>";
  return out;
}

::testing::AssertionResult PgMariaCmpTest::Make(const std::string& pgCols, const std::string& mariaCols,
                                                const std::vector<std::string> values[2],
                                                const std::map<std::string, twoside::ColSet>& settings) {
  const tlytest::ServerKind kinds[2] = {tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::MariaDB};
  m_table = tlytest::UniqueName("sa");
  m_cmp = std::make_unique<twoside::PairCmp>();
  for (int s : {0, 1}) {
    m_server[s] = std::make_unique<tlytest::TestServer>(kinds[s]);
    if (!m_server[s]->Available()) return ::testing::AssertionFailure() << m_server[s]->Unavailable();
    if (auto r = m_db[s].Connect(m_server[s]->ConnString()); !r) return r;
    m_db[s].Exec("drop table if exists " + m_table);
    if (auto r = m_db[s].Exec("create table " + m_table + " (" + (s ? mariaCols : pgCols) + ")"); !r) return r;
    for (const std::string& v : values[s])
      if (auto r = m_db[s].Exec("insert into " + m_table + " values " + v); !r) return r;
    m_tr[s] = std::make_unique<CQVTr>();
    if (m_tr[s]->Connect(m_server[s]->ConnString().c_str()) != 0)
      return ::testing::AssertionFailure() << "side " << s << " does not connect";
    auto* store = new twoside::SideStore(m_cmp.get(), static_cast<uint32_t>(s), m_tr[s].get());
    m_cmp->SetDo(s, store);
    store->m_strSelect = "select * from " + m_table;
    twoside::ColSet key;
    key.cp.m_nKeySeq = 1;
    store->m_settings = settings;
    // Set after the caller's settings are copied, so k is the key even when they hold an entry for
    // it.
    store->m_settings["k"] = key;
  }
  if (int32_t r = m_cmp->Run(); r != 0) return ::testing::AssertionFailure() << "comparison gave " << r;
  m_owner = std::make_unique<COstrelCmpSaveAs<TDOstrelCmpDyn>>(*m_cmp, &m_log);
  return ::testing::AssertionSuccess();
}

}  // namespace saveastest
