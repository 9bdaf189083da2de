// The retrieval base over real catalogues: what a kind's repository SQL is
// bound with, how its described columns are reshaped for one object and for
// many, and what happens where the product or the kind has no SQL.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "testsupport/skip.h"

namespace cobtest {
namespace {

// A kind whose repository row the test writes: its SQL names every identity
// column, so that each reshaping rule shows.
class ProbeDo : public CDOstrelCmpSchObjMetaData {
 public:
  ProbeDo(COstrelCmpSchObjMetaData* cmp, uint32_t side, const OBJECTTYPE& kind, const SQLRSTYPE& rs)
      : CDOstrelCmpSchObjMetaData(cmp, side), m_pKind(&kind), m_pRs(&rs) {}
  const OBJECTTYPE& GetObjectType() const override { return *m_pKind; }
  const SQLRSTYPE& GetSQLRSType() const override { return *m_pRs; }
  const char* GetObjectNameTerm() const override { return "object_name"; }
  const char* GetObjectSigTerm() const override { return "object_sig"; }
  bool IsMetadataItem(NODE* node) const override { return node->GetRsType(GetSideIndex()).Is(RSTYPE::TBLVIEW); }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override {
    return new ProbeDo(GetCmpSchObjMD(), GetSide(), *m_pKind, *m_pRs);
  }

 private:
  const OBJECTTYPE* m_pKind;
  const SQLRSTYPE* m_pRs;
};

class ProbeCmp : public COstrelCmpTableMetaData {
 public:
  ProbeCmp(IOstrelCmpTableFcd* fcd, const OBJECTTYPE& kind, const SQLRSTYPE& rs = SQLRSTYPE::TableColumns)
      : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_COL, COstrelAppFcd::Get()) {
    for (int s : {0, 1}) SetDo(s, new ProbeDo(this, static_cast<uint32_t>(s), kind, rs));
  }
  ProbeDo* Side(int s) const { return static_cast<ProbeDo*>(GetDoCmpSchObjMD(s)); }
};

struct Col {
  std::string name;
  int key;  // 0: no key
  bool operator==(const Col& o) const { return name == o.name && key == o.key; }
};
std::ostream& operator<<(std::ostream& os, const Col& c) { return os << c.name << ":" << c.key; }

std::vector<Col> Columns(CQVSQLColumns& cols) {
  std::vector<Col> out;
  for (uint64_t i = 0; i < cols.GetRowCount(); ++i) {
    const auto* r = cols.GetRow(i);
    out.push_back({r->column_name, r->rs_key_seq_ind == SQL_NULL_DATA ? 0 : r->rs_key_seq});
  }
  return out;
}

class DescribeTest : public SchObjTest {
 protected:
  // The probe's SQL on the product: one row per table named like the
  // table parameter, with every identity column of the row below.
  void WriteProbeRow() {
    std::string sql;
    switch (Kind()) {
      case ServerKind::SQLite:
        sql = "select ''c'' as object_cat, ''s'' as object_schem, m.name as object_name, ''g'' as object_sig, "
              "1 as object_ord, m.type as detail from sqlite_master m where m.name = :table_name";
        break;
      case ServerKind::PostgreSQL:
        sql = "select cast(''c'' as varchar(20)) as object_cat, cast(n.nspname as varchar(128)) as object_schem, "
              "cast(c.relname as varchar(128)) as object_name, cast(''g'' as varchar(20)) as object_sig, "
              "1 as object_ord, cast(c.relkind as varchar(1)) as detail from pg_catalog.pg_class c join "
              "pg_catalog.pg_namespace n on n.oid = c.relnamespace where n.nspname = :table_schem and "
              "c.relname = :table_name";
        break;
      case ServerKind::MariaDB:
        sql = "select t.table_schema as object_cat, ''s'' as object_schem, t.table_name as object_name, "
              "''g'' as object_sig, 1 as object_ord, t.table_type as detail from information_schema.tables t "
              "where t.table_schema = coalesce(:table_cat, database()) and t.table_name = :table_name";
        break;
    }
    const char* dbms = Kind() == ServerKind::SQLite ? "SQLITE" : Kind() == ServerKind::PostgreSQL ? "PG" : "MARIADB";
    Exec(std::string("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_cat_col, "
                     "object_sql_schem_col, object_sql_name_col, object_sql_sig_col, object_sql_ord_position_col, "
                     "object_sql) values ('") +
         dbms + "', 'SYNONYM', 'RS', 'object_cat', 'object_schem', 'object_name', 'object_sig', 'object_ord', '" +
         sql + "')");
  }
  CQVTr* SideTr(int s) { return m_fcd->GetDsPoolList(s)->GetDs(); }
};

// Each product's connection facts decide which identity columns a result
// keeps: SQLite uses neither catalogs nor schemas, PostgreSQL has schemas,
// MariaDB's catalogs are its databases and it has no schemas.
TEST_P(DescribeTest, OneObjectDropsItsIdentityColumnsManyKeepThemUnderTheConnectionsTerms) {
  WriteProbeRow();
  const std::string table = tlytest::UniqueName("tp_");
  for (int s : {0, 1}) Make(s, "create table " + Q(table) + " (k integer)", "drop table " + table);
  CQVTr* tr = SideTr(0);
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(tr->IsSchemaNameSupported(), Kind() == ServerKind::PostgreSQL);
  EXPECT_EQ(tr->IsObjectCatSupported(), Kind() != ServerKind::SQLite);
  const std::string schemaCol = tr->IsSchemaNameSupported() ? tr->GetSchemaTerm() : "object_schem";
  const std::string catalogCol = tr->IsObjectCatSupported() ? tr->GetCatalogTerm() : "object_cat";

  // One table: name, schema and catalog go where the connection uses them.
  NODE* node = TableNode(table);
  auto* one = Keep(new TestFcd);
  auto* cmp = one->Add(new ProbeCmp(one, OBJECTTYPE::SYNONYM));
  ASSERT_EQ(one->Set(node, 0), 0);
  CQVSQLColumns cols;
  ASSERT_EQ(cmp->Side(0)->GetResultSetInfo(cols), 0) << HubText();
  std::vector<Col> expected;
  if (!tr->IsObjectCatSupported()) expected.push_back({"object_cat", 0});
  if (!tr->IsSchemaNameSupported()) expected.push_back({"object_schem", 0});
  expected.push_back({"object_sig", 1});
  expected.push_back({"object_ord", 2});
  expected.push_back({"detail", 0});
  EXPECT_EQ(Columns(cols), expected);

  // The same kind under a list: the name is the first key, and the identity
  // columns take the connection's terms.
  auto* ls = Keep(new TestFcd);
  ls->SetList(ls->Own(new TestProcLs(ls)));
  auto* many = ls->Add(new ProbeCmp(ls, OBJECTTYPE::SYNONYM));
  ASSERT_TRUE(many->IsMany());
  ASSERT_EQ(ls->Set(node, 0), 0);
  CQVSQLColumns manyCols;
  ASSERT_EQ(many->Side(0)->GetResultSetInfo(manyCols), 0) << HubText();
  expected = {{catalogCol, 0}, {schemaCol, 0}, {"object_name", 1}, {"object_sig", 2}, {"object_ord", 3},
              {"detail", 0}};
  EXPECT_EQ(Columns(manyCols), expected);
}

// A list is described without a real object: the product's dummy table, or
// "dummy", with the catalog the connection is on.
TEST_P(DescribeTest, ManyObjectsAreDescribedAgainstTheDummyTable) {
  WriteProbeRow();
  NODE* node = TableNode(tlytest::UniqueName("tq_"));
  auto* ls = Keep(new TestFcd);
  ls->SetList(ls->Own(new TestProcLs(ls)));
  auto* many = ls->Add(new ProbeCmp(ls, OBJECTTYPE::SYNONYM));
  ASSERT_EQ(ls->Set(node, 0), 0);
  CQVSQLColumns cols;
  ASSERT_EQ(many->Side(0)->GetResultSetInfo(cols), 0) << HubText();
  const DBMSTYPE& dialect = SideTr(0)->GetDBMSType();
  const std::string dummy = dialect.GetDummyTableName() ? dialect.GetDummyTableName() : "dummy";
  EXPECT_EQ(many->Side(0)->GetParmValue(CDOstrelCmpSchObjBase::PARM_NAME), dummy);
  if (SideTr(0)->IsObjectCatSupported()) {
    const char* cat = dialect.GetDummyTableCat() ? dialect.GetDummyTableCat() : SideTr(0)->GetCurrentCatalog();
    EXPECT_EQ(many->Side(0)->GetParmValue(CDOstrelCmpSchObjBase::PARM_CAT), cat);
  }
  // The description is made once per data source and kind.
  const uint64_t reads = COstrelComFcd::Get()->GetRepositoryPool()->GetObjectReadCount();
  CQVSQLColumns again;
  ASSERT_EQ(many->Side(1)->GetResultSetInfo(again), 0);
  EXPECT_EQ(Columns(again), Columns(cols));
  EXPECT_EQ(COstrelComFcd::Get()->GetRepositoryPool()->GetObjectReadCount(), reads);
}

// A catalogue kind without SQL for the product and without a catalogue call
// of its own is refused with "<kind> is not implemented" and -1; a kind of
// our own without SQL simply has no columns.
TEST_P(DescribeTest, KindsWithoutSQLForTheProduct) {
  NODE* node = TableNode(tlytest::UniqueName("tn_"));
  auto* fcd = Keep(new TestFcd);
  auto* cols = fcd->Own(new TestProcColCmp(fcd));
  auto* trig = fcd->Own(new TestTriggerCmp(fcd));
  ASSERT_EQ(fcd->Set(node, 0), 0);
  m_hub->Clear();
  // Procedure columns: repository SQL on PostgreSQL and MariaDB; SQLite has
  // none, and the probe has no SQLProcedureColumns call of its own, so
  // neither side can be described.
  const bool refused = Kind() == ServerKind::SQLite &&
                       m_fcd->GetDsPoolList(0)->IsFunctionSupported(SQLRSTYPE::SQLProcedureColumns.GetFunctionID());
  EXPECT_EQ(cols->Set(node, 0), refused ? -1 : 0) << HubText();
  ASSERT_EQ(trig->Set(node, 0), 0) << HubText();
  CQVSQLColumns c;
  const int32_t rc = cols->Side(0)->GetResultSetInfo(c);
  if (Kind() == ServerKind::SQLite) {
    if (refused) {
      EXPECT_EQ(rc, -1);
      EXPECT_TRUE(m_hub->Has("::SQLProcedureColumns is not implemented")) << HubText();
    } else {
      EXPECT_EQ(rc, 0);
    }
    EXPECT_EQ(c.GetRowCount(), 0u);
  } else {
    EXPECT_EQ(rc, 0) << HubText();
    EXPECT_GT(c.GetRowCount(), 0u);
  }
  // Triggers: every product has SQL.
  CQVSQLColumns t;
  EXPECT_EQ(trig->Side(1)->GetResultSetInfo(t), 0) << HubText();
  EXPECT_GT(t.GetRowCount(), 0u);
  // A catalogue kind every driver offers, without SQL and without a call of
  // its own: refused with its function's name, on each side, once cached.
  auto* views = fcd->Own(new ProbeCmp(fcd, OBJECTTYPE::VIEW, SQLRSTYPE::SQLTables));
  EXPECT_EQ(views->Set(node, 0), -1);
  EXPECT_TRUE(m_hub->Has("::SQLTables is not implemented")) << HubText();
  CQVSQLColumns v;
  EXPECT_EQ(views->Side(0)->GetResultSetInfo(v), -1);
  EXPECT_EQ(v.GetRowCount(), 0u);
}

// A text that the product returns in parts, over consecutive rows of one
// key, is joined into one row per object.
TEST_P(DescribeTest, TextInPartsIsJoinedPerObject) {
  if (Kind() != ServerKind::SQLite) TLY_SKIP_NOT_FOR_PRODUCT() << "the rule is the product's; SQLite shows it";
  Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_name_col, "
       "object_sql_text_col, object_sql) values ('SQLITE', 'SYNONYM', 'RS', 'object_name', 'detail', "
       "'select 1 as object_id, ''a<'' as detail union all select 1, ''b&'' union all select 2, ''c'' "
       "union all select 1, ''d'' order by 1')");
  Exec("insert into ostrel_dbms_column (dbms_cd, object_type_cd, sql_type_cd, column_name, part_ind) values "
       "('SQLITE', 'SYNONYM', 'RS', 'detail', 1)");
  Exec("insert into ostrel_dbms_sql_key (dbms_cd, object_type_cd, sql_type_cd, key_col) values "
       "('SQLITE', 'SYNONYM', 'RS', 'object_id')");
  NODE* node = TableNode(tlytest::UniqueName("tx_"));
  auto* fcd = Keep(new TestFcd);
  auto* probe = fcd->Add(new ProbeCmp(fcd, OBJECTTYPE::SYNONYM));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  ASSERT_EQ(probe->Retrieve(node, 0), 0) << HubText();
  ProbeDo* d = probe->Side(0);
  ASSERT_EQ(d->GetBaseCount(), 2u);
  const int64_t text = d->GetResultSetCol("detail", false);
  std::vector<std::string> texts;
  for (uint64_t i = 0; i < 2; ++i) {
    std::string t;
    texts.push_back(d->GetItemStringT(t, d->GetRow(i), text));
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"a<b&d", "c"}));
}

// Sequences on SQLite: no SQL, an own kind: nothing is described, nothing
// is said, and the repository is asked once.
TEST_P(DescribeTest, AnOwnKindWithoutSQLHasNoColumnsAndNoMessage) {
  if (Kind() != ServerKind::SQLite) TLY_SKIP_NOT_FOR_PRODUCT() << "PostgreSQL and MariaDB have sequence SQL";
  NODE* node = TableNode(tlytest::UniqueName("tc_"));
  auto* fcd = Keep(new TestFcd);
  auto* probe = fcd->Add(new ProbeCmp(fcd, OBJECTTYPE::SEQUENCE));
  ASSERT_EQ(fcd->Set(node, 0), 0);
  m_hub->Clear();
  CQVSQLColumns c;
  EXPECT_EQ(probe->Side(0)->GetResultSetInfo(c), 0);
  EXPECT_EQ(c.GetRowCount(), 0u);
  EXPECT_TRUE(m_hub->Texts().empty()) << HubText();
}

// OBJECTTYPE NONE turns the repository path off: no row is read for it.
TEST_P(DescribeTest, ObjectTypeNoneTouchesNoRepositoryRow) {
  NODE* node = TableNode(tlytest::UniqueName("tz_"));
  auto* fcd = Keep(new TestFcd);
  auto* probe = fcd->Add(new ProbeCmp(fcd, OBJECTTYPE::NONE));
  ASSERT_EQ(fcd->Set(node, 0), 0);
  COstrelDsPoolRepository* rep = COstrelComFcd::Get()->GetRepositoryPool();
  const uint64_t reads = rep->GetObjectReadCount();
  EXPECT_FALSE(probe->Side(0)->HasObjectSQL());
  CQVSQLStmt stmt;
  stmt.SetTransObject(SideTr(0));
  bool stopped = true;
  EXPECT_EQ(probe->Side(0)->ExecuteSQLText(stmt, stopped, "c", "s", "n", "g", false), SQL_NO_DATA);
  EXPECT_FALSE(stopped);
  CQVSQLColumns c;
  EXPECT_EQ(probe->Side(0)->GetResultSetInfo(c), 0);
  EXPECT_EQ(c.GetRowCount(), 0u);
  EXPECT_EQ(rep->GetObjectReadCount(), reads);
}

INSTANTIATE_TEST_SUITE_P(Products, DescribeTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
