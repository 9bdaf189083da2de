// A table scripted as XML through its facade: one table element nesting
// its columns, primary key, indexes, foreign keys, checks and triggers (each
// where the side's driver tells it), read by libxml2; the caller's elements
// left to the caller; one side read when only that side is scripted; and a
// document with a part that could not be written failing as a whole.
// PostgreSQL with MariaDB, two PostgreSQL databases, SQLite with PostgreSQL.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sqlext.h>

#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "qvcom/base/qvencoding.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcob/tests/compare/tablexmlhelp.h"
#include "tlymcob/tests/compare/twosidefixture.h"
#include "tlymcom/datasource/ostreltr.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/kind/syncid.h"

namespace cobtest {
namespace {

// A stream buffer that takes `limit` characters and fails from then on, as
// a full disk would.
class FailingBuf : public std::stringbuf {
 public:
  explicit FailingBuf(size_t limit) : m_nLeft(limit) {}

 protected:
  int_type overflow(int_type c) override {
    if (m_nLeft == 0) return traits_type::eof();
    --m_nLeft;
    return std::stringbuf::overflow(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const auto take = std::min<std::streamsize>(n, static_cast<std::streamsize>(m_nLeft));
    m_nLeft -= static_cast<size_t>(take);
    return std::stringbuf::xsputn(s, take);
  }

 private:
  size_t m_nLeft;
};

// An engine scripting the table of one side into a stream of its own.
class DocEngine : public COstrelScriptAs, public IOstrelScriptAsXMLDoc {
 public:
  explicit DocEngine(int side, size_t limit = std::string::npos)
      : m_nSide(side), m_buf(limit), m_os(limit == std::string::npos ? m_xml.rdbuf() : &m_buf) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return 0; }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return {}; }
  int GetScriptSide() const override { return m_nSide; }
  const OBJECTTYPE& GetScriptObjectType() const override { return OBJECTTYPE::TABLE; }
  std::ostream& GetXMLStream() override { return m_os; }
  std::string Text() const { return m_xml.str(); }

 private:
  int m_nSide;
  std::ostringstream m_xml;
  FailingBuf m_buf;
  std::ostream m_os;
};

// The names of an element's child elements, in order.
std::vector<std::string> ChildNames(xmlNodePtr n) {
  std::vector<std::string> out;
  for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) out.emplace_back(reinterpret_cast<const char*>(c->name));
  return out;
}
xmlNodePtr Child(xmlNodePtr n, const char* name) {
  for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, reinterpret_cast<const xmlChar*>(name)) == 0) return c;
  return nullptr;
}
std::string Content(xmlNodePtr n) {
  if (!n) return "<none>";
  xmlChar* t = xmlNodeGetContent(n);
  std::string out = reinterpret_cast<const char*>(t);
  xmlFree(t);
  return out;
}

class TableDocTest : public TwoSideTest {
 protected:
  const char* TagPrefix() const override { return "tx"; }
  // A parent table and a child with a key, an index, a key to the parent, a
  // check and a trigger on each side; the facade of the child, bound. The
  // sides are connected once the tables exist: the SQLite driver reads keys
  // through a pragma that does not see tables another connection made.
  COstrelCmpTableFcd* ChildTable() {
    const std::string parent = m_tag + "_p", child = m_tag + "_c";
    for (int s : {0, 1}) {
      Make(s, "create table " + QQ(s, parent) + " (a integer not null primary key)", "drop table " + Quoted(s, parent));
      Make(s,
           "create table " + QQ(s, child) +
               " (id integer not null primary key, pa integer, note varchar(20), v integer, constraint " +
               Quoted(s, m_tag + "_ck") + " check (v > 0), constraint " + Quoted(s, m_tag + "_fk") +
               " foreign key (pa) references " + QQ(s, parent) + " (a))",
           "drop table " + Quoted(s, child));
      Make(s, "create index " + Quoted(s, m_tag + "_ix") + " on " + QQ(s, child) + " (note)");
      const std::string trigger = Quoted(s, m_tag + "_tr");
      if (IsSQLite(s)) {
        Make(s, "create trigger " + trigger + " before insert on " + QQ(s, child) + " begin select 1; end");
      } else if (IsPG(s)) {
        Make(s, "create function " + m_schema[s] + ".tf() returns trigger language plpgsql as 'begin return new; end'");
        Make(s, "create trigger " + trigger + " before insert on " + QQ(s, child) + " for each row execute function " +
                    m_schema[s] + ".tf()");
      } else {
        Make(s, "create trigger " + trigger + " before insert on " + QQ(s, child) + " for each row set @tly_x = 1");
      }
    }
    m_fcd = NewFcd();
    const tagSchemObject objects[2] = {tagSchemObject(m_catalog[0], m_schema[0], child),
                                       tagSchemObject(m_catalog[1], m_schema[1], child)};
    m_node = PairNode(m_fcd, objects, RSTYPE::TBLVIEW, RSTYPE::TBLVIEW, "TBLVIEW");
    auto* fcd = Keep(new COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get()));
    EXPECT_EQ(fcd->Set(m_node, 0), 0) << HubText();
    return fcd;
  }
  // The parts a side's driver tells, as their elements are named.
  std::vector<std::string> PartsOf(int s) {
    COstrelDsPoolList* pool = m_fcd->GetDsPoolList(s);
    std::vector<std::string> out{"columns"};
    const std::pair<unsigned short, const char*> parts[] = {
        {SQL_API_SQLPRIMARYKEYS, "primary_key"},
        {SQL_API_SQLSTATISTICS, "indexes"},
        {SQL_API_SQLFOREIGNKEYS, "fk_constraints"},
        {COstrelTr::FUNC_TABLE_CHECK_CONSTRAINT, "check_constraints"},
        {COstrelTr::FUNC_TRIGGER, "triggers"}};
    for (const auto& [fn, tag] : parts)
      if (pool && pool->IsFunctionSupported(fn)) out.emplace_back(tag);
    return out;
  }
  NODE* m_node = nullptr;
};

TEST_P(TableDocTest, OneTableElementNestsEveryPartTheSideTells) {
  COstrelCmpTableFcd* fcd = ChildTable();
  ASSERT_NE(fcd, nullptr);
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    const std::vector<std::string> parts = PartsOf(s);
    // The products here tell every part.
    EXPECT_EQ(parts.size(), 6u);
    for (uint32_t flags : {0u, uint32_t{COstrelCmpTableFcd::SCRIPT_NO_WRAPPER}}) {
      SCOPED_TRACE(flags);
      DocEngine engine(s);
      ASSERT_EQ(fcd->ScriptAsXML(engine, flags), 0) << HubText();
      // With flag 8 the caller writes the elements around the table.
      const std::string xml = flags ? "<doc>" + engine.Text() + "</doc>" : engine.Text();
      xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "t.xml", "UTF-8", XML_PARSE_NONET);
      ASSERT_NE(doc, nullptr) << xml;
      xmlNodePtr root = xmlDocGetRootElement(doc);
      xmlNodePtr tables = flags ? root : Child(root, "tables");
      EXPECT_EQ(ChildNames(root), std::vector<std::string>{flags ? "table" : "tables"}) << xml;
      EXPECT_EQ(ChildNames(tables), std::vector<std::string>{"table"}) << xml;
      xmlNodePtr table = Child(tables, "table");
      std::vector<std::string> names = ChildNames(table), got;
      for (const std::string& n : names)
        if (n.rfind("table_", 0) != 0) got.push_back(n);
      EXPECT_EQ(got, parts) << xml;
      EXPECT_EQ(Content(Child(table, "table_name")), m_tag + "_c");
      // The columns in table order, the key's column, the index, the key
      // to the parent, the check and the trigger by their names.
      std::vector<std::string> columns;
      for (xmlNodePtr c = Child(table, "columns")->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) columns.push_back(Content(Child(c, "col_name")));
      // Names are identifiers of the side: MariaDB counts ID among its keywords.
      const std::string id = IsMariaDB(s) ? "`id`" : "id";
      EXPECT_EQ(columns, (std::vector<std::string>{id, "pa", "note", "v"})) << xml;
      const std::string body = xml.substr(xml.find("<primary_key>"));
      for (const std::string& name : {m_tag + "_ix", m_tag + "_ck", m_tag + "_tr"})
        EXPECT_NE(body.find(name), std::string::npos) << name << "\n" << xml;
      EXPECT_NE(Content(Child(table, "fk_constraints")).find(m_tag + "_p"), std::string::npos) << xml;
      xmlFreeDoc(doc);
    }
  }
}

TEST_P(TableDocTest, ScriptingOneSideReadsThatSideOnly) {
  COstrelCmpTableFcd* fcd = ChildTable();
  ASSERT_NE(fcd, nullptr);
  DocEngine engine(0);
  ASSERT_EQ(fcd->ScriptAsXML(engine, 0x4000000), 0) << HubText();
  // The foreign keys are read for the script (the key and the indexes
  // were read when the data comparison described the tables).
  COstrelCmpBase* in = fcd->GetCmpTableFKIn();
  EXPECT_TRUE(in->IsRetrieved());
  EXPECT_EQ(in->GetRowCount(0), 1u);
  EXPECT_EQ(in->GetRowCount(1), 0u);
}

TEST_P(TableDocTest, APartThatCannotBeWrittenFailsTheDocument) {
  COstrelCmpTableFcd* fcd = ChildTable();
  ASSERT_NE(fcd, nullptr);
  DocEngine whole(1);
  ASSERT_EQ(fcd->ScriptAsXML(whole, 0), 0) << HubText();
  const std::string xml = whole.Text();
  // The stream fails inside the table's own elements, inside a part, and
  // at the last closing element.
  for (const size_t at : {xml.find("<table_name>") + 3, xml.find("<indexes>") + 3, xml.size() - 2}) {
    SCOPED_TRACE(at);
    DocEngine engine(1, at);
    m_hub->Clear();
    EXPECT_LT(fcd->ScriptAsXML(engine, 0), 0);
    EXPECT_TRUE(m_hub->Has("Error encountered while scripting table " + m_node->GetNodeName() + " as XML"))
        << HubText();
  }
}

// Every identifier of the document is quoted where the side needs it: the
// table's own name and a check's name as well as the columns inside, and
// the document is indented as its tags nest.
TEST_P(TableDocTest, EveryIdentifierIsQuotedAndTheDocumentIndented) {
  const std::string table = m_tag + "_it's", check = m_tag + " ck";
  for (int s : {0, 1})
    Make(s,
         "create table " + (m_schema[s].empty() ? "" : m_schema[s] + ".") + Quoted(s, table) +
             " (id integer not null primary key, " + Quoted(s, "v v") + " integer, constraint " + Quoted(s, check) +
             " check (id > 0))",
         "drop table " + Quoted(s, table));
  if (HasFatalFailure()) return;
  m_fcd = NewFcd();
  const tagSchemObject objects[2] = {tagSchemObject(m_catalog[0], m_schema[0], table),
                                     tagSchemObject(m_catalog[1], m_schema[1], table)};
  NODE* node = PairNode(m_fcd, objects, RSTYPE::TBLVIEW, RSTYPE::TBLVIEW, "TBLVIEW");
  auto* fcd = Keep(new COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get()));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    DocEngine engine(s);
    engine.GetXMLStream().iword(osflag::indentw) = 2;
    ASSERT_EQ(fcd->ScriptAsXML(engine, 0), 0) << HubText();
    const std::string xml = engine.Text();
    EXPECT_EQ(BadIndent(xml, 2), "") << xml;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "t.xml", "UTF-8", XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << xml;
    xmlNodePtr t = Child(Child(xmlDocGetRootElement(doc), "tables"), "table");
    EXPECT_EQ(Content(Child(t, "table_name")), Quoted(s, table)) << xml;
    std::vector<std::string> columns;
    for (xmlNodePtr c = Child(t, "columns")->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) columns.push_back(Content(Child(c, "col_name")));
    EXPECT_EQ(columns, (std::vector<std::string>{IsMariaDB(s) ? "`id`" : "id", Quoted(s, "v v")})) << xml;
    xmlNodePtr ck = Child(Child(t, "check_constraints"), "check_constraint");
    EXPECT_EQ(Content(Child(ck, "constraint_name")), Quoted(s, check)) << xml;
    xmlFreeDoc(doc);
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, TableDocTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
