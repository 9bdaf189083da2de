// Foreign keys scripted around a synchronisation: the self references of a
// table and one edge of a cycle of tables, written as XML, turned into the
// product's SQL by a small engine and run there; a key the database keeps
// without a name fails with a message instead of silently staying. Also the
// primary key's additional values escaped in its XML, and the longest unique
// index chosen as the table data comparison needs it.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sstream>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcob/tests/compare/tablekeysfixture.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

namespace cobtest {
namespace {

// Reads the foreign keys of the XML and drops or adds them on the product,
// as the script-as engine's dialect scripts would.
class FKSqlEngine : public COstrelScriptAs {
 public:
  FKSqlEngine(tlytest::OdbcConn& db, ServerKind kind, const std::ostringstream& xml)
      : m_db(db), m_kind(kind), m_xml(xml) {}
  CQVTr* GetTrans() const override { return nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE& kind, uint32_t) override {
    m_kinds.push_back(kind.GetCD());
    const std::string text = m_xml.str();
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "fk.xml", "UTF-8", XML_PARSE_NONET);
    if (!doc) return -1;
    int32_t rc = 0;
    for (xmlNodePtr c = xmlDocGetRootElement(doc)->children; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      std::string name, schem, table, refSchem, refTable, del, cols, refCols;
      for (xmlNodePtr e = c->children; e; e = e->next) {
        if (e->type != XML_ELEMENT_NODE) continue;
        const std::string tag = reinterpret_cast<const char*>(e->name);
        if (tag == "column") {
          for (xmlNodePtr f = e->children; f; f = f->next) {
            if (f->type != XML_ELEMENT_NODE) continue;
            const std::string sub = reinterpret_cast<const char*>(f->name);
            if (sub == "col_name") cols += (cols.empty() ? "" : ", ") + Content(f);
            if (sub == "ref_col_name") refCols += (refCols.empty() ? "" : ", ") + Content(f);
          }
          continue;
        }
        const std::string v = Content(e);
        if (tag == "constraint_name") name = v, m_names.push_back(v);
        if (tag == "table_schem") schem = v + ".";
        if (tag == "table_name") table = v;
        if (tag == "ref_table_schem") refSchem = v + ".";
        if (tag == "ref_table_name") refTable = v;
        if (tag == "delete_rule") del = v;
      }
      for (char& ch : del)
        if (ch == '_') ch = ' ';
      std::string sql;
      if (kind.Is(SCRIPTAS_TYPE::Drop))
        sql = "alter table " + schem + table +
              (m_kind == ServerKind::MariaDB ? " drop foreign key " : " drop constraint ") + name;
      else if (kind.Is(SCRIPTAS_TYPE::Add))
        sql = "alter table " + schem + table + " add constraint " + name + " foreign key (" + cols + ") references " +
              refSchem + refTable + " (" + refCols + ") on delete " + del;
      if (sql.empty()) continue;
      m_sql.push_back(sql);
      if (!m_db.Exec(sql)) rc = -1;
    }
    xmlFreeDoc(doc);
    return rc;
  }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return {}; }
  // The statements run, the kinds asked for and the keys each kind met.
  std::vector<std::string> m_sql;
  std::vector<std::string> m_kinds;
  std::vector<std::string> m_names;

 private:
  static std::string Content(xmlNodePtr n) {
    xmlChar* t = xmlNodeGetContent(n);
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return s;
  }
  tlytest::OdbcConn& m_db;
  ServerKind m_kind;
  const std::ostringstream& m_xml;
};

using FKScriptTest = TableKeysTest;

TEST_P(FKScriptTest, SelfReferencesAndCycleEdgesAreDroppedAndAddedOnTheirProduct) {
  for (int s : {0, 1}) Build(s);
  auto* in = Compare<COstrelCmpTableFK<fkinTYPE>>(C());
  const SCRIPTAS_SQL_OPTION options;
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    std::ostringstream xml;
    FKSqlEngine engine(m_side[s], Product(s), xml);
    const int32_t rc = in->ScriptSelfReferenceFK(s, engine, xml, FKCONSTRAINT::DropIfNecessary, options);
    if (Product(s) == ServerKind::SQLite) {
      // SQLite keeps the key without a name: nothing can drop it by name.
      EXPECT_EQ(rc, -1);
      EXPECT_NE(HubText().find("has no name in the database"), std::string::npos) << HubText();
      EXPECT_TRUE(engine.m_sql.empty());
      continue;
    }
    EXPECT_EQ(rc, 0) << HubText() << xml.str();
    ASSERT_EQ(engine.m_sql.size(), 2u) << xml.str();
    EXPECT_NE(engine.m_sql[0].find(N("_self")), std::string::npos);
    // The edge to the parent: its key goes and comes back with its rule.
    std::ostringstream edgeXml;
    FKSqlEngine edge(m_side[s], Product(s), edgeXml);
    tagDBObject parent;
    in->GetDoFK(s)->GetDBObjectPK(parent, RowOf(in->GetDoFK(s), "pa"));
    EXPECT_EQ(in->ScriptBreakEdge(s, edge, edgeXml, FKCONSTRAINT::DropIfNecessary, parent, options), 0) << HubText();
    ASSERT_EQ(edge.m_sql.size(), 2u) << edgeXml.str();
    EXPECT_NE(edge.m_sql[1].find(s == 0 ? "on delete CASCADE" : "on delete NO ACTION"), std::string::npos)
        << edge.m_sql[1];
    // A table no key references: nothing to script, and nothing run.
    tagDBObject other = parent;
    other.m_strName += "_none";
    std::ostringstream noneXml;
    FKSqlEngine none(m_side[s], Product(s), noneXml);
    EXPECT_EQ(in->ScriptBreakEdge(s, none, noneXml, FKCONSTRAINT::DropIfNecessary, other, options), 1);
    EXPECT_TRUE(none.m_sql.empty());
  }
  // The keys are back as they were.
  auto* again = Compare<COstrelCmpTableFK<fkinTYPE>>(C());
  for (int s : {0, 1}) {
    CDOstrelCmpTableFKAnc* d = again->GetDoFK(s);
    EXPECT_TRUE(d->IsSelfReferece(RowOf(d, "up")));
    EXPECT_EQ(Text(d, RowOf(d, "pa"), "delete rule"), s == 0 ? "cascade" : "no action");
  }
}

// Disabling instead of dropping asks for the disable script before the data
// change and the enable script after it, each over the same keys; a key
// without a name fails the same way.
TEST_P(FKScriptTest, DisablingAroundASyncAsksForDisableThenEnable) {
  for (int s : {0, 1}) Build(s);
  auto* in = Compare<COstrelCmpTableFK<fkinTYPE>>(C());
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    std::ostringstream xml;
    FKSqlEngine engine(m_side[s], Product(s), xml);
    const int32_t rc =
        in->ScriptSelfReferenceFK(s, engine, xml, FKCONSTRAINT::DisableIfNecessary, SCRIPTAS_SQL_OPTION());
    if (Product(s) == ServerKind::SQLite) {
      EXPECT_EQ(rc, -1);
      EXPECT_TRUE(engine.m_kinds.empty());
      continue;
    }
    EXPECT_EQ(rc, 0) << HubText();
    EXPECT_EQ(engine.m_kinds, (std::vector<std::string>{SCRIPTAS_TYPE::Disable.GetCD(), SCRIPTAS_TYPE::Enable.GetCD()}));
    EXPECT_EQ(engine.m_names, (std::vector<std::string>{N("_self"), N("_self")}));
    EXPECT_TRUE(engine.m_sql.empty());
  }
}

// With many tables each key is read by the list's helpers into stores of
// their own: a key without a name stays known as one in the comparison's
// store, keeps its made-up name from one retrieve to the next, and its
// handling fails as it does for one table.
TEST_P(FKScriptTest, KeysWithoutANameAreKnownWithManyTables) {
  for (int s : {0, 1}) Build(s);
  MakeList();
  m_ls->GiveNodes([&](uint64_t) { return TableNode("unused"); });
  for (const int16_t helpers : {1, 3}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    auto* cmp = m_lsFcd->Own(new COstrelCmpTableFK<fkinTYPE>(m_lsFcd, COstrelAppFcd::Get()));
    ASSERT_TRUE(cmp->IsMany());
    ASSERT_EQ(cmp->Set(m_list, 0), 0) << HubText();
    for (int s : {0, 1}) cmp->GetDoFK(s)->SetMaxHelpers(helpers);
    std::vector<std::string> names[2];
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(cmp->Retrieve(m_list, 0), 0) << HubText();
      for (int s : {0, 1}) {
        SCOPED_TRACE(s);
        CDOstrelCmpTableFKAnc* d = cmp->GetDoFK(s);
        const int64_t fk = RowOf(d, "pa"), self = RowOf(d, "up");
        ASSERT_GE(fk, 0) << HubText();
        ASSERT_GE(self, 0);
        // SQLite keeps the self reference without a name; the other key's
        // name is the one its table declares.
        const bool unnamed = Product(s) == ServerKind::SQLite;
        EXPECT_FALSE(d->IsUnnamed(fk));
        EXPECT_EQ(d->IsUnnamed(self), unnamed);
        const std::vector<std::string> now = {Text(d, fk, "foreign key"), Text(d, self, "foreign key")};
        if (round == 0) names[s] = now;
        EXPECT_EQ(now, names[s]) << "the names of the first retrieve";
        EXPECT_EQ(now[0], N("_fk"));
        if (unnamed) {
          EXPECT_EQ(now[1], C() + "_up_fkey");
        }
      }
    }
    if (GetParam() != ServerKind::SQLite) continue;
    // Side 0 read again alone: side 1 keeps its rows and what it knew of them.
    ASSERT_EQ(cmp->Retrieve(m_list, RETRIEVE::SkipRight), 0) << HubText();
    EXPECT_TRUE(cmp->GetDoFK(1)->IsUnnamed(RowOf(cmp->GetDoFK(1), "up")));
    m_hub->Clear();
    std::ostringstream xml;
    FKSqlEngine engine(m_side[1], ServerKind::SQLite, xml);
    EXPECT_EQ(cmp->ScriptSelfReferenceFK(1, engine, xml, FKCONSTRAINT::DropIfNecessary, SCRIPTAS_SQL_OPTION()), -1);
    EXPECT_NE(HubText().find("has no name in the database"), std::string::npos) << HubText();
    EXPECT_TRUE(engine.m_sql.empty());
  }
}

TEST_P(FKScriptTest, ForeignKeysAsXMLCarryTheirCodesAndNames) {
  for (int s : {0, 1}) Build(s);
  auto* in = Compare<COstrelCmpTableFK<fkinTYPE>>(C());
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    std::ostringstream xml;
    SCRIPTASXML_PARAM p;
    p.m_pXML = &xml;
    std::vector<uint64_t> results;
    for (uint64_t id = 0; id < in->GetItemCountBase(); ++id) results.push_back(id);
    EXPECT_EQ(in->ScriptAsXML(s, results, p), 0) << HubText();
    EXPECT_TRUE(p.m_bScriptedXML);
    EXPECT_EQ(p.m_nItemCount, 2u) << xml.str();
    const std::string doc = xml.str();
    xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "fk.xml", "UTF-8", XML_PARSE_NONET);
    ASSERT_NE(parsed, nullptr) << doc;
    xmlFreeDoc(parsed);
    EXPECT_NE(doc.find("<delete_rule>" + std::string(s == 0 ? "CASCADE" : "NO_ACTION") + "</delete_rule>"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<ref_col_name>a</ref_col_name>"), std::string::npos);
    // "deferrability" only where the driver described its column.
    EXPECT_EQ(doc.find("<deferrability>") != std::string::npos, in->GetDoFK(s)->GetColNumDeferrability() >= 0);
    if (s == 0) {
      EXPECT_NE(doc.find("<deferrability>INITIALLY_DEFERRED</deferrability>"), std::string::npos) << doc;
    }
  }
}

// The repository's additional values of a primary key are text like any
// other: markup in them is escaped, and the document still parses.
TEST_P(FKScriptTest, PrimaryKeyAdditionalValuesAreEscaped) {
  for (int s : {0, 1}) Build(s);
  SetInfoSQL("PK",
             "select 1 as status, cast('a<b & \"c\"' as varchar(20)) as note from pg_catalog.pg_constraint c "
             "where c.contype = 'p' and c.conname = :object_name");
  auto* pk = Compare<COstrelCmpTablePK>(P());
  CDOstrelCmpTablePK* d = pk->GetDoPK(0);
  ASSERT_GE(d->GetColNumFirstAdditional(), 0) << HubText();
  EXPECT_EQ(Text(d, RowOf(d, "a"), "note"), "a<b & \"c\"");
  std::ostringstream os;
  SCRIPTASXML_PARAM p;
  p.m_pXML = &os;
  for (uint64_t i = 0; i < d->GetBaseCount(); ++i) p.m_vRowIDs.push_back(d->GetRowID(i));
  EXPECT_EQ(d->ScriptAsXML(p), 0);
  const std::string doc = os.str();
  EXPECT_NE(doc.find("<note>a&lt;b &amp; \"c\"</note>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<pk_name>" + N("_pk") + "</pk_name>"), std::string::npos) << doc;
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "pk.xml", "UTF-8", XML_PARSE_NONET);
  EXPECT_NE(parsed, nullptr) << doc;
  xmlFreeDoc(parsed);
}

// Of several unique indexes the longest wins, and of equally long ones the
// first in byte order (upper case first); NON_UNIQUE NULL is no unique index.
TEST_P(FKScriptTest, TheLongestUniqueIndexIsTheTableDataKey) {
  const std::string t = N("_u");
  for (int s : {0, 1}) {
    Make(s, "create table " + Q(s, t) + " (a integer, b integer, c integer, d integer, e integer)", "drop table " + t);
    const std::string upper = Product(s) == ServerKind::PostgreSQL ? "\"Z" + m_tag + "\"" : "Z" + m_tag;
    Make(s, "create unique index " + upper + " on " + Q(s, t) + " (c, d, e)");
    Make(s, "create unique index a" + m_tag + " on " + Q(s, t) + " (a, b, c)");
    Make(s, "create unique index b" + m_tag + " on " + Q(s, t) + " (a)");
    Make(s, "create index c" + m_tag + " on " + Q(s, t) + " (a, b, c, d, e)");
  }
  auto* ix = Compare<COstrelCmpTableIndex>(t);
  using Pairs = std::vector<std::pair<std::string, int16_t>>;
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    Pairs pairs;
    EXPECT_EQ(ix->GetLongestUniqueIndex(s, pairs), 3u);
    EXPECT_EQ(pairs, (Pairs{{"c", 1}, {"d", 2}, {"e", 3}}));
    // A driver that leaves NON_UNIQUE NULL says nothing of uniqueness.
    CDOstrelCmpTableIndex* d = ix->GetDoIndex(s);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto id = static_cast<int64_t>(d->GetRowID(i));
      if (Text(d, id, "index") == "Z" + m_tag) d->SetItemNull(d->GetRowFromID(d->GetRowID(i)), d->GetColNumNonUnique());
    }
    EXPECT_EQ(ix->GetLongestUniqueIndex(s, pairs), 3u);
    EXPECT_EQ(pairs, (Pairs{{"a", 1}, {"b", 2}, {"c", 3}}));
  }
}

// A key the repository's additional information reports disabled (status
// 0: PostgreSQL with the table's triggers off) shows so, differs from the
// enabled one, and is left alone by the self-reference handling.
TEST_P(FKScriptTest, DisabledKeysDifferAndAreNotHandled) {
  for (int s : {0, 1}) Build(s);
  Make(0, "alter table " + Q(0, C()) + " disable trigger all");
  auto* in = Compare<COstrelCmpTableFK<fkinTYPE>>(C());
  CDOstrelCmpTableFKAnc* d = in->GetDoFK(0);
  ASSERT_GE(d->GetColNumStatus(), 0) << HubText();
  const int64_t self = RowOf(d, "up");
  EXPECT_TRUE(d->IsDisabled(self));
  EXPECT_EQ(Text(d, self, "status"), "disabled");
  ImageInfo image;
  d->GetRowImageInfo(self, image);
  EXPECT_EQ(image.getImageID2(), ImageInfo::DisabledOverlay);
  if (GetParam() == ServerKind::PostgreSQL) {
    EXPECT_FALSE(in->GetDoFK(1)->IsDisabled(RowOf(in->GetDoFK(1), "up")));
    EXPECT_EQ(Results(in, "foreign key").at(N("_self") + "|1"), "D");
  }
  std::ostringstream xml;
  FKSqlEngine engine(m_side[0], ServerKind::PostgreSQL, xml);
  EXPECT_EQ(in->ScriptSelfReferenceFK(0, engine, xml, FKCONSTRAINT::DropIfNecessary, SCRIPTAS_SQL_OPTION()), 1);
  EXPECT_TRUE(engine.m_sql.empty());
}

INSTANTIATE_TEST_SUITE_P(Pairs, FKScriptTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite), PairParamName);

}  // namespace
}  // namespace cobtest
