// Primary keys, imported and exported foreign keys and indexes of a table
// pair on two products: the rows pair on their keys and show exactly the
// differences built into the two sides.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "tlymcob/retrieve/dostrelcmptableindex.h"
#include "tlymcob/tests/compare/tablekeysfixture.h"

namespace cobtest {
namespace {

using Pairs = std::vector<std::pair<std::string, int16_t>>;

TEST_P(TableKeysTest, IndexesShowTheBuiltDifferences) {
  for (int s : {0, 1}) Build(s);
  auto* cmp = Compare<COstrelCmpTableIndex>(C());
  const auto results = Results(cmp, "index");
  const struct {
    std::string key;
    const char* expected;
  } cases[] = {
      {N("_ix1") + "|1", "0"},                           // missing on side 1
      {N("_ix2") + "|1", "D"},                           // unique on side 0 only
      {N("_ix2") + "|2", "D"}, {N("_ix3") + "|1", "D"},  // another column order
      {N("_ix3") + "|2", "D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(results.count(c.key)) << ::testing::PrintToString(results);
    EXPECT_EQ(results.at(c.key), c.expected);
  }
  for (int s : {0, 1}) {
    CDOstrelCmpTableIndex* d = cmp->GetDoIndex(s);
    // No table statistics row, and no row without a type.
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const std::string type = Text(d, static_cast<int64_t>(d->GetRowID(i)), "type");
      EXPECT_NE(type, "table statistics");
      EXPECT_NE(type, "");
    }
    // Statistics are left out of the comparison unless the user asks.
    EXPECT_TRUE(cmp->GetSettingsSubject().IsDefaultIgnore(s, "cardinality"));
    EXPECT_TRUE(cmp->GetSettingsSubject().IsDefaultIgnore(s, "pages"));
    EXPECT_FALSE(cmp->GetSettingsSubject().IsDefaultIgnore(s, "unique"));
    const int64_t ix2 = Row(d, "index", N("_ix2"), 1);
    EXPECT_EQ(Text(d, ix2, "unique"), s == 0 ? "unique" : "nonunique");
    EXPECT_EQ(Text(d, Row(d, "index", N("_ix3"), 1), "column"), s == 0 ? "pb" : "pa");
  }
  // The longest unique index: the primary key's one column loses to ix2's two
  // on side 0; side 1 has only the primary key's index (or none reported
  // as unique).
  Pairs pairs;
  EXPECT_EQ(cmp->GetLongestUniqueIndex(0, pairs), 2u);
  EXPECT_EQ(pairs, (Pairs{{"pa", 1}, {"pb", 2}}));
  EXPECT_LE(cmp->GetLongestUniqueIndex(1, pairs), 1u);
  // Every index listed has its additional information.
  EXPECT_EQ(HubText().find("additional info"), std::string::npos) << HubText();
  // SQLite keeps no index for the rowid behind an INTEGER PRIMARY KEY,
  // which its driver lists as "sqlite_autoindex_0": only the indexes the
  // database has are listed.
  for (int s : {0, 1}) EXPECT_LT(Row(cmp->GetDoIndex(s), "index", "sqlite_autoindex_0", 1), 0) << s;
  if (GetParam() == ServerKind::SQLite) {
    EXPECT_EQ(Results(cmp, "index").count("sqlite_autoindex_0|1"), 0u);
  }
}

// The results of a two-column primary key named `name` on side 0, equal on
// both sides: equally named keys pair. MariaDB names every primary key
// PRIMARY; the SQLite driver gives none, and the rows key on the sequence
// under a NULL name.
std::map<std::string, std::string> KeyRows(ServerKind product, const std::string& name) {
  const std::string other = product == ServerKind::MariaDB ? "PRIMARY" : "";
  if (product == ServerKind::PostgreSQL) return {{name + "|1", "S"}, {name + "|2", "S"}};
  return {{name + "|1", "0"}, {name + "|2", "0"}, {other + "|1", "1"}, {other + "|2", "1"}};
}

TEST_P(TableKeysTest, PrimaryKeysGiveTheCompositeKeyInOrder) {
  for (int s : {0, 1}) Build(s);
  auto* cmp = Compare<COstrelCmpTablePK>(P());
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    Pairs pairs;
    EXPECT_EQ(cmp->GetPrimaryKey(s, pairs), 2u);
    EXPECT_EQ(pairs, (Pairs{{"a", 1}, {"b", 2}}));
    CDOstrelCmpTablePK* d = cmp->GetDoPK(s);
    EXPECT_GE(d->GetColNumPKName(), 0);
    EXPECT_EQ(d->GetResultSetColName(0), std::string("primary key"));
  }
  EXPECT_EQ(Results(cmp, "primary key"), KeyRows(GetParam(), N("_pk")));
}

// A key whose columns stand in another order than the table's: MariaDB's
// and SQLite's drivers number them in the table's order (b 1, a 2); each
// side gives the key as declared, and the same key pairs as the same.
TEST_P(TableKeysTest, AKeyOutOfTheColumnsOrderGivesItsOwnOrderAndPairs) {
  const std::string table = N("_ko");
  for (int s : {0, 1})
    Make(s,
         "create table " + Q(s, table) + " (b integer not null, a integer not null, c integer, constraint " +
             N("_kopk") + " primary key (a, b))",
         "drop table " + table);
  auto* cmp = Compare<COstrelCmpTablePK>(table);
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    Pairs pairs;
    EXPECT_EQ(cmp->GetPrimaryKey(s, pairs), 2u);
    std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    EXPECT_EQ(pairs, (Pairs{{"a", 1}, {"b", 2}}));
  }
  // Each place pairs with the same place, as for a key in order.
  EXPECT_EQ(Results(cmp, "primary key"), KeyRows(GetParam(), N("_kopk")));
}

TEST_P(TableKeysTest, ForeignKeysShowRulesDeferrabilityAndSelfReferences) {
  for (int s : {0, 1}) Build(s);
  auto* in = Compare<COstrelCmpTableFK<fkinTYPE>>(C());
  const auto results = Results(in, "foreign key");
  SCOPED_TRACE(::testing::PrintToString(results));
  // SQLite's driver reports no key names: a key takes the name its table
  // declares, and pairs with the other side's of that name.
  ASSERT_TRUE(results.count(N("_fk") + "|1"));
  EXPECT_EQ(results.at(N("_fk") + "|1"), "D") << "another delete rule";
  EXPECT_EQ(results.at(N("_fk") + "|2"), "D");
  // The same self reference, but its additional information differs by product.
  EXPECT_EQ(results.count(N("_self") + "|1"), 1u);
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpTableFKAnc* d = in->GetDoFK(s);
    const bool unnamed = Product(s) == ServerKind::SQLite;
    const int64_t fk = RowOf(d, "pa"), self = RowOf(d, "up");
    ASSERT_GE(fk, 0) << d->GetBaseCount() << " rows\n" << HubText();
    ASSERT_GE(self, 0);
    EXPECT_EQ(Text(d, fk, "delete rule"), s == 0 ? "cascade" : "no action");
    EXPECT_EQ(Text(d, fk, "referenced column"), "a");
    EXPECT_EQ(Text(d, RowOf(d, "pb"), "seq"), "2");
    std::string code;
    d->GetDeleteRuleXMLCode(code, fk);
    EXPECT_EQ(code, s == 0 ? "CASCADE" : "NO_ACTION");
    EXPECT_FALSE(d->IsSelfReferece(fk));
    EXPECT_EQ(Text(d, fk, "self reference"), "");
    EXPECT_TRUE(d->IsSelfReferece(self));
    EXPECT_EQ(Text(d, self, "self reference"), "self reference");
    // SQLite keeps the self reference without a name: it is named by its
    // table and column, and cannot be dropped by name.
    EXPECT_FALSE(d->IsUnnamed(fk));
    EXPECT_EQ(d->IsUnnamed(self), unnamed);
    EXPECT_EQ(Text(d, fk, "foreign key"), N("_fk"));
    EXPECT_EQ(Text(d, RowOf(d, "pb"), "foreign key"), Text(d, fk, "foreign key"));
    EXPECT_EQ(Text(d, self, "foreign key"), unnamed ? C() + "_up_fkey" : N("_self"));
    // The driver's 14th column, where it gives one.
    if (d->GetColNumDeferrability() >= 0) {
      d->GetDeferrabilityXMLCode(code, fk);
      EXPECT_EQ(code, s == 0 ? "INITIALLY_DEFERRED" : "NOT_DEFERRABLE");
    }
  }
  EXPECT_GE(in->GetDoFK(0)->GetColNumDeferrability(), 0);
}

TEST_P(TableKeysTest, ExportedKeysCarryTheReferencingTable) {
  for (int s : {0, 1}) Build(s);
  auto* out = Compare<COstrelCmpTableFK<fkoutTYPE>>(P());
  for (int s : {0, 1}) {
    CDOstrelCmpTableFKAnc* d = out->GetDoFK(s);
    ASSERT_GE(d->GetColNumFKTableName(), 0);
    const int64_t fk = RowOf(d, "pa");
    ASSERT_GE(fk, 0) << HubText();
    tagSchemObject table;
    d->GetSchemObject(table, fk);
    EXPECT_EQ(table.m_strName, C());
    EXPECT_FALSE(d->IsSelfReferece(fk));
  }
}

// Every column of a key is found under its shown name, in both directions;
// the referencing table's columns exist only where rows can come from
// several tables (the exported keys), the referenced table's always.
TEST_P(TableKeysTest, ForeignKeyColumnsAreFoundByTheirNames) {
  for (int s : {0, 1}) Build(s);
  using Get = int64_t (CDOstrelCmpTableFKAnc::*)() const;
  const struct {
    Get get;
    const char* name;
  } named[] = {
      {&CDOstrelCmpTableFKAnc::GetColNumFKName, "foreign key"},
      {&CDOstrelCmpTableFKAnc::GetColNumFKColumnName, "column"},
      {&CDOstrelCmpTableFKAnc::GetColNumKeySeq, "seq"},
      {&CDOstrelCmpTableFKAnc::GetColNumPKColumnName, "referenced column"},
      {&CDOstrelCmpTableFKAnc::GetColNumPKName, "primary key"},
      {&CDOstrelCmpTableFKAnc::GetColNumSelfReference, "self reference"},
      {&CDOstrelCmpTableFKAnc::GetColNumUpdateRule, "update rule"},
      {&CDOstrelCmpTableFKAnc::GetColNumDeleteRule, "delete rule"},
  };
  COstrelCmpTableFKAnc* kinds[] = {Compare<COstrelCmpTableFK<fkinTYPE>>(C()),
                                   Compare<COstrelCmpTableFK<fkoutTYPE>>(P())};
  for (COstrelCmpTableFKAnc* cmp : kinds) {
    for (int s : {0, 1}) {
      CDOstrelCmpTableFKAnc* d = cmp->GetDoFK(s);
      SCOPED_TRACE(std::string(d->IsExportedFK() ? "exported, side " : "imported, side ") + std::to_string(s));
      auto name = [d](int64_t col) { return std::string(col >= 0 ? d->GetResultSetColName(col) : "<none>"); };
      for (const auto& c : named) EXPECT_EQ(name((d->*c.get)()), c.name);
      const int64_t fk = RowOf(d, "pa");
      ASSERT_GE(fk, 0) << HubText();
      EXPECT_EQ(Text(d, fk, name(d->GetColNumPKTableName()).c_str()), P());
      const std::string ref = name(d->GetColNumPKTableName());
      ASSERT_EQ(ref.rfind(CDOstrelCmpTableFKAnc::COL_PREFIX_PK, 0), 0u) << ref;
      const bool wide = d->IsExportedFK();
      EXPECT_EQ(d->GetColNumFKTableName() >= 0, wide);
      if (!wide) {
        EXPECT_EQ(d->GetColNumFKTableCat(), -1);
        EXPECT_EQ(d->GetColNumFKTableSchem(), -1);
        continue;
      }
      // Both tables are named after the same terms, with and without "ref ".
      EXPECT_EQ("ref " + name(d->GetColNumFKTableName()), ref);
      EXPECT_EQ(Text(d, fk, name(d->GetColNumFKTableName()).c_str()), C());
      EXPECT_EQ(d->GetColNumFKTableCat() >= 0, d->GetColNumPKTableCat() >= 0);
      EXPECT_EQ(d->GetColNumFKTableSchem() >= 0, d->GetColNumPKTableSchem() >= 0);
      if (d->GetColNumFKTableSchem() >= 0) {
        EXPECT_EQ("ref " + name(d->GetColNumFKTableSchem()), name(d->GetColNumPKTableSchem()));
      }
    }
  }
}

// A side of the imported keys whose driver describes SQLForeignKeys as
// ODBC 2 did: 13 columns, without DEFERRABILITY.
class ODBC2FKIn : public CDOstrelCmpTableFKIn {
 public:
  using CDOstrelCmpTableFKIn::CDOstrelCmpTableFKIn;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override {
    for (uint64_t i = 13; i < columns.GetRowCount(); ++i) columns.MarkForDelete(i);
    columns.DiscardDeletes();
    return CDOstrelCmpTableFKIn::AdjustResultSetInfo(columns, tr);
  }
};
class ODBC2FKCmp : public COstrelCmpTableFKAnc {
 public:
  ODBC2FKCmp(IOstrelCmpTableFcd* fcd, COstrel* owner) : COstrelCmpTableFKAnc(fcd, SYNCID::CMPTABLE_FKIn, owner) {
    for (int s : {0, 1}) SetDo(s, new ODBC2FKIn(this, static_cast<uint32_t>(s)));
  }
};

TEST_P(TableKeysTest, WithoutDeferrabilityFromTheDriverThereIsNoColumnOrElement) {
  for (int s : {0, 1}) Build(s);
  auto* in = Compare<ODBC2FKCmp>(C());
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpTableFKAnc* d = in->GetDoFK(s);
    EXPECT_EQ(d->GetColNumDeferrability(), -1);
    EXPECT_EQ(d->GetResultSetCol(CDOstrelCmpTableFKAnc::szCN_deferrability, true), -1);
    // The rest of the layout stands: the rules follow the reserved self reference.
    const int64_t fk = RowOf(d, "pa");
    ASSERT_GE(fk, 0) << HubText();
    EXPECT_EQ(Text(d, fk, "delete rule"), s == 0 ? "cascade" : "no action");
    EXPECT_EQ(d->GetColNumUpdateRule(), d->GetColNumSelfReference() + 1);
    EXPECT_TRUE(d->IsSelfReferece(RowOf(d, "up")));
    std::string code = "x";
    d->GetDeferrabilityXMLCode(code, fk);
    EXPECT_EQ(code, "");
    std::ostringstream xml;
    SCRIPTASXML_PARAM p;
    p.m_pXML = &xml;
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) p.m_vRowIDs.push_back(d->GetRowID(i));
    EXPECT_EQ(d->ScriptAsXML(p), 0) << HubText();
    EXPECT_NE(xml.str().find("<delete_rule>"), std::string::npos) << xml.str();
    EXPECT_EQ(xml.str().find("deferrability"), std::string::npos) << xml.str();
  }
}

// A catalogue call leaves no statement registered for a cancel once it has
// returned: the statement is freed or reused after its rows are read.
TEST_P(TableKeysTest, CatalogueCallsLeaveNoStatementToCancel) {
  for (int s : {0, 1}) Build(s);
  COstrelCmpTableMetaData* kinds[] = {Compare<COstrelCmpTablePK>(P()), Compare<COstrelCmpTableIndex>(C()),
                                      Compare<COstrelCmpTableFK<fkinTYPE>>(C()),
                                      Compare<COstrelCmpTableFK<fkoutTYPE>>(P())};
  for (COstrelCmpTableMetaData* cmp : kinds) {
    for (int s : {0, 1}) {
      CDOstrelCmpSchObjMetaData* d = cmp->GetDoCmpSchObjMD(s);
      SCOPED_TRACE(std::string(d->GetSQLRSType().GetFunction()) + " side " + std::to_string(s));
      EXPECT_GT(d->GetBaseCount(), 0u);
      EXPECT_EQ(d->GetCancelHandle().m_hHandle, nullptr);
      EXPECT_FALSE(d->HasStatus(DO_STATUS::EXECUTING));
      EXPECT_FALSE(d->HasStatus(DO_STATUS::ERR));
    }
  }
}

// The additional information's status: 0 disables an object, which shows in
// its image and its status text, and makes it differ from the same object
// enabled on the other side. PostgreSQL cannot disable a primary key: the
// repository's information says so for side 0's database only; MariaDB
// ignores an index for real.
TEST_P(TableKeysTest, DisabledKeysAndIndexesShowSoAndDiffer) {
  for (int s : {0, 1}) Build(s);
  SetInfoSQL("PK", "select case when current_database() = '" + m_catalog[0] +
                       "' then 0 else 1 end as status from pg_catalog.pg_constraint c join pg_catalog.pg_class t on "
                       "t.oid = c.conrelid where c.contype = 'p' and t.relname = :table_name and c.conname = "
                       ":object_name");
  const bool mariadb = GetParam() == ServerKind::MariaDB;
  if (mariadb) Make(1, "alter table " + C() + " alter index " + N("_ix3") + " ignored");
  auto* pk = Compare<COstrelCmpTablePK>(P());
  auto* ix = Compare<COstrelCmpTableIndex>(C());
  struct Case {
    CDOstrelCmpSchObjMetaData* d;
    const char* nameCol;
    std::string name;
    int seq;
    const char* status;  // "" when the side has no status
  };
  std::vector<Case> cases = {
      {pk->GetDoPK(0), "primary key", N("_pk"), 1, "disabled"},
      {pk->GetDoPK(0), "primary key", N("_pk"), 2, "disabled"},
      {ix->GetDoIndex(0), "index", N("_ix3"), 1, "enabled"},
  };
  if (GetParam() == ServerKind::PostgreSQL) cases.push_back({pk->GetDoPK(1), "primary key", N("_pk"), 1, "enabled"});
  if (mariadb) {
    cases.push_back({pk->GetDoPK(1), "primary key", "PRIMARY", 1, "enabled"});
    cases.push_back({ix->GetDoIndex(1), "index", N("_ix3"), 1, "disabled"});
    cases.push_back({ix->GetDoIndex(1), "index", N("_ix2"), 1, "enabled"});
  }
  if (GetParam() == ServerKind::SQLite) cases.push_back({pk->GetDoPK(1), "primary key", "", 1, ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + "|" + std::to_string(c.seq) + " side " + std::to_string(c.d->GetSideIndex()));
    auto* d = static_cast<CDOstrelCmpTableMetaData*>(c.d);
    const int64_t row = Row(d, c.nameCol, c.name, c.seq);
    ASSERT_GE(row, 0) << HubText();
    const bool disabled = std::string(c.status) == "disabled";
    EXPECT_EQ(Text(d, row, "status"), *c.status ? c.status : "<none>");
    ImageInfo image;
    EXPECT_EQ(d->GetRowImageInfo(row, image), 1);
    EXPECT_EQ(image.getImageID2() == ImageInfo::DisabledOverlay, disabled);
    const bool isDisabled = d->GetSQLRSType().Is(SQLRSTYPE::SQLPrimaryKeys)
                                ? static_cast<CDOstrelCmpTablePK*>(d)->IsDisabled(row)
                                : static_cast<CDOstrelCmpTableIndex*>(d)->IsDisabled(row);
    EXPECT_EQ(isDisabled, disabled);
  }
  // Two PostgreSQL databases: the same key, enabled on one side only.
  if (GetParam() == ServerKind::PostgreSQL) {
    EXPECT_EQ(Results(pk, "primary key"),
              (std::map<std::string, std::string>{{N("_pk") + "|1", "D"}, {N("_pk") + "|2", "D"}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, TableKeysTest,
                         ::testing::Values(ServerKind::MariaDB, ServerKind::PostgreSQL, ServerKind::SQLite), PairParamName);

// Access drivers are asked for the statistics of their dummy table instead
// of a view's; every other product and every table is asked about itself.
TEST(IndexStatisticsName, AnAccessViewIsAskedAboutTheDummyTableOnly) {
  struct Case {
    const char* dbmsName;
    const char* version;
    const char* subtype;
    bool dummy;
  };
  const Case cases[] = {
      {"ACCESS", "04.00.0000", "VIEW", true},  {"ACCESS", "04.00.0000", "TABLE", false},
      {"ACCESS", "04.00.0000", "", false},     {"ACCESS", "04.00.0000", "SYSTEM VIEW", false},
      {"PostgreSQL", "15.4", "VIEW", false},   {"MariaDB", "10.11.6", "VIEW", false},
      {"SQLite", "3.40.1", "VIEW", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dbmsName) + " " + c.subtype);
    const DBMSTYPE& dbms = DBMSTYPE::GetDBMSType(c.dbmsName, c.version);
    const char* asked = CDOstrelCmpTableIndex::GetStatisticsTableName(dbms, c.subtype, "orders view");
    EXPECT_STREQ(asked, c.dummy ? "sqlstatistics_dummy_table" : "orders view");
  }
  EXPECT_EQ(CDOstrelCmpTableIndex::GetStatisticsTableName(DBMSTYPE::GetDBMSType("ACCESS", "04.00.0000"), "VIEW",
                                                          nullptr),
            nullptr);
}

}  // namespace
}  // namespace cobtest
