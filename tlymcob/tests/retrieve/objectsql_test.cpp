// The object SQL the repository ships for SQLite, PostgreSQL and MariaDB, run
// against each product's own catalogue: every row prepares with its named
// parameters bound, and each kind finds exactly the objects the test made.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcob/tests/retrieve/schobjfixture.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymmn/dataobject/dostreltableinfo.h"
#include "testsupport/skip.h"

namespace cobtest {
namespace {

// Object SQL of one kind for one object, in the form the metadata
// comparisons use it (one object: its identity columns dropped).
class KindDo : public CDOstrelCmpSchObjMetaData {
 public:
  KindDo(COstrelCmpSchObjMetaData* cmp, uint32_t side, const OBJECTTYPE& kind, const SQLRSTYPE& rs, const char* name)
      : CDOstrelCmpSchObjMetaData(cmp, side), m_pKind(&kind), m_pRs(&rs), m_szName(name) {}
  const OBJECTTYPE& GetObjectType() const override { return *m_pKind; }
  const SQLRSTYPE& GetSQLRSType() const override { return *m_pRs; }
  const char* GetObjectNameTerm() const override { return m_szName; }
  const char* GetObjectSigTerm() const override { return nullptr; }
  bool IsMetadataItem(NODE*) const override { return true; }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override {
    return new KindDo(GetCmpSchObjMD(), GetSide(), *m_pKind, *m_pRs, m_szName);
  }

 private:
  const OBJECTTYPE* m_pKind;
  const SQLRSTYPE* m_pRs;
  const char* m_szName;
};

template <class Names>
class KindCmp : public COstrelCmpSchObjMetaData, public Names {
 public:
  KindCmp(IOstrelCmpSchObjFcd* fcd, const OBJECTTYPE& kind, const SQLRSTYPE& rs, const char* name)
      : COstrelCmpSchObjMetaData(fcd, SYNCID::CMPTABLE_CHECKCONSTRAINT, COstrelAppFcd::Get()) {
    for (int s : {0, 1}) SetDo(s, new KindDo(this, static_cast<uint32_t>(s), kind, rs, name));
  }
  const char* GetColumnNameObjectCat() const override { return Names::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return Names::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return Names::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return Names::GetColumnNameObjectSig(); }
  KindDo* Side(int s) const { return static_cast<KindDo*>(GetDoCmpSchObjMD(s)); }
};

class ObjectSQLTest : public SchObjTest {
 protected:
  const char* Code() const {
    return Kind() == ServerKind::SQLite ? "SQLITE" : Kind() == ServerKind::PostgreSQL ? "PG" : "MARIADB";
  }
  // A connection of side 0, given back at the end of the test.
  CQVTr* Tr() {
    if (!m_pTr) m_pTr = m_fcd->AcquireConnection(0, DSPOOL::Whole);
    return m_pTr;
  }
  void TearDown() override {
    if (m_pTr) static_cast<COstrelFcd*>(m_fcd)->ReleaseConnection(0, m_pTr, DSPOOL::Whole);
    SchObjTest::TearDown();
  }
  CQVTr* m_pTr = nullptr;
  // The values of a column in every row of side 0.
  template <class C>
  std::vector<std::string> Values(C* cmp, const char* column) {
    std::vector<std::string> out;
    KindDo* d = cmp->Side(0);
    const int64_t col = d->GetResultSetCol(column, false);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      GETTEXT gt(1000, 0);
      const char* t = col < 0 ? "<none>" : d->GetItemTextFromRowID(static_cast<int64_t>(d->GetRowID(i)), col, gt, nullptr);
      out.push_back(t ? t : "");
    }
    return out;
  }
  // Side 0's rows of a kind for one object.
  template <class Names>
  KindCmp<Names>* Fetch(const OBJECTTYPE& kind, const SQLRSTYPE& rs, const char* name, NODE* node) {
    auto* fcd = Keep(new TestFcd);
    auto* cmp = fcd->Add(new KindCmp<Names>(fcd, kind, rs, name));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    EXPECT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    return cmp;
  }
};

// Every row of the product's object SQL (the script templates beside them
// hold none) prepares with its parameters defined (and NULL):
// its text, its parameter names and its result description are valid there.
TEST_P(ObjectSQLTest, EveryRowOfTheProductPreparesAndDescribes) {
  tlytest::Result rows;
  ASSERT_TRUE(m_db.Query(std::string("select object_type_cd, sql_type_cd, object_sql from ostrel_dbms_object where "
                                     "dbms_cd = '") + Code() + "' and object_sql is not null",
                         &rows));
  ASSERT_GE(rows.rows.size(), Kind() == ServerKind::SQLite ? 4u : 10u);
  const char* names[] = {"table_cat",      "table_schem",      "table_name",     "table_sig",  "object_subtype",
                         "object_name",    "procedure_cat",    "procedure_schem", "procedure_name",
                         "procedure_sig",  "sequence_cat",     "sequence_schem", "sequence_name"};
  std::vector<std::unique_ptr<CDOstrelTextParm>> parms;
  for (const char* n : names) parms.push_back(std::make_unique<CDOstrelTextParm>(n, 521));
  for (const auto& r : rows.rows) {
    const std::string what = *r[0] + "/" + *r[1];
    SCOPED_TRACE(what);
    // The text that reads one sequence's own row names it where the program
    // writes the quoted name: a sequence of the test's.
    std::string sql = *r[2];
    if (const size_t at = sql.find("{sequence}"); at != std::string::npos) {
      const std::string seq = tlytest::UniqueName("os_seq");
      Make(0, "create sequence " + Q(seq), "drop sequence " + Q(seq));
      sql.replace(at, 10, QQ(seq));
    }
    CQVSQLStmt stmt;
    stmt.SetTransObject(Tr());
    for (auto& p : parms) stmt.DefineParm(p->GetAttr());
    stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
    ASSERT_TRUE(QVSqlOk(stmt.InitSQLStmt())) << HubText();
    ASSERT_TRUE(QVSqlOk(stmt.SQLPrepare(0x1))) << HubText();
    CQVSQLColumns cols;
    EXPECT_TRUE(QVSqlOk(stmt.GetResultSetDescription(cols))) << HubText();
    EXPECT_GT(cols.GetRowCount(), 0u);
    // Run with every identity NULL: the SQL takes NULL for "not given".
    bool canceled = false;
    int64_t longData = 0;
    const int16_t rc = stmt.Execute(canceled, longData);
    EXPECT_TRUE(QVSqlOk(rc) || rc == SQL_NO_DATA) << rc << " " << HubText();
    stmt.SQLFreeStmt(SQL_CLOSE);
  }
}

// Checks, triggers: the table's own, under their names.
TEST_P(ObjectSQLTest, ChecksAndTriggersOfOneTable) {
  const std::string t = tlytest::UniqueName("ck_");
  Make(0, "create table " + Q(t) + " (a integer, b integer, constraint " + t + "_pos check (a > 0), constraint " +
              t + "_ab check (a <> b))",
       "drop table " + t);
  Make(0, "create table " + Q(t + "x") + " (c integer, constraint " + t + "x_c check (c > 1))", "drop table " + t + "x");
  NODE* node = ObjectNode(t, RSTYPE::TBLVIEW, RSTYPE::NONE, "TBLVIEW");
  auto* cmp = Fetch<IOstrelCmpTable>(OBJECTTYPE::TableCheckConstraint, SQLRSTYPE::SQLTableCheckConstraints,
                                     "constraint_name", node);
  std::vector<std::string> clauses = Values(cmp, "check_clause");
  ASSERT_EQ(clauses.size(), 2u) << HubText();
  std::sort(clauses.begin(), clauses.end());
  EXPECT_NE(clauses[0].find("<>"), std::string::npos) << clauses[0];
  EXPECT_NE(clauses[1].find("> 0"), std::string::npos) << clauses[1];
  Trigger(0, t, t + "_tr");
  auto* trig = Fetch<IOstrelCmpTable>(OBJECTTYPE::TRIGGER, SQLRSTYPE::SQLTableTriggers, "trigger_name", node);
  EXPECT_EQ(Values(trig, "table_name"), std::vector<std::string>{t});
}

// SQLite keeps its checks only in the table's definition: each one is found
// there, past quoted text and nested parentheses, under its own name or, when
// it has none, its clause.
TEST_P(ObjectSQLTest, SQLiteChecksComeFromTheTableDefinition) {
  if (Kind() != ServerKind::SQLite) TLY_SKIP_NOT_FOR_PRODUCT() << "the other products list their checks";
  struct Case {
    const char* what;
    const char* columns;
    std::vector<std::pair<std::string, std::string>> checks;  // name, clause
  } cases[] = {
      {"named and unnamed, column and table level",
       "a integer check (a > 0), b text constraint b_len check(length(b) > (1)), constraint [t ck] check ((a + 1) > 0)",
       {{"a > 0", "a > 0"}, {"b_len", "length(b) > (1)"}, {"t ck", "(a + 1) > 0"}}},
      {"check words and parentheses inside quoted text",
       "\"check (x)\" text default 'check (1)', c text check (c <> ')') , d text default \"constraint\"",
       {{"c <> ')'", "c <> ')'"}}},
      {"two checks on one column, the second named in quotes",
       "e int check (e <> 2) constraint \"E two\" CHECK (e < 9)", {{"e <> 2", "e <> 2"}, {"E two", "e < 9"}}},
      {"a constraint name that belongs to another constraint", "f int constraint nn not null check (f > 1)",
       {{"f > 1", "f > 1"}}},
      {"no check at all", "g int, checked int, h_check text", {}},
  };
  // The name column is the key of one table's checks, not a column the
  // retrieval shows: the SQL runs as it stands, the table's name written in.
  const std::string sql = tlytest::Scalar(
      m_db, "select object_sql from ostrel_dbms_object where dbms_cd = 'SQLITE' and object_type_cd = 'CKT'");
  ASSERT_FALSE(sql.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string t = tlytest::UniqueName("sck_");
    Make(0, "create table " + t + " (" + c.columns + ")", "drop table " + t);
    std::string text = sql;
    for (size_t at; (at = text.find(":table_name")) != std::string::npos;) text.replace(at, 11, "'" + t + "'");
    tlytest::Result r;
    ASSERT_TRUE(m_side[0].Query(text, &r)) << m_side[0].LastError();
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& row : r.rows) {
      ASSERT_EQ(row.size(), 3u);
      EXPECT_EQ(*row[0], t);
      found.emplace_back(*row[1], *row[2]);
    }
    std::sort(found.begin(), found.end());
    auto want = c.checks;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(found, want) << HubText();
  }
}

// Procedure text, columns and sequences: one object's SQL finds that object
// alone even where its name would match others as a LIKE pattern ("_").
TEST_P(ObjectSQLTest, OneProcedureOrSequenceEvenWhenItsNameIsAPattern) {
  if (Kind() == ServerKind::SQLite) TLY_SKIP_NOT_FOR_PRODUCT() << "SQLite has neither";
  const std::string p = tlytest::UniqueName("pr_");
  // As a LIKE pattern the first name matches the second too.
  const std::string under = p + "_a", like = p + "Ya";
  for (const std::string& f : {under, like}) {
    if (Kind() == ServerKind::PostgreSQL) {
      Make(0, "create function " + Q(f) + "(n integer) returns integer language sql as 'select n + 1'");
      Make(0, "create sequence " + Q(f + "_s") + " increment by 3");
    } else {
      Make(0, "create function " + f + "(n int) returns int deterministic return n + 1", "drop function " + f);
      Make(0, "create sequence " + f + "_s increment by 3", "drop sequence " + f + "_s");
    }
  }
  const std::string sig = "integer";
  NODE* proc = ObjectNode(under, RSTYPE::PROC, RSTYPE::NONE, "PROC", sig);
  auto* text = Fetch<IOstrelProc>(OBJECTTYPE::PROCEDURE, SQLRSTYPE::SQLProcedureText, "procedure_name", proc);
  std::vector<std::string> bodies = Values(text, "procedure_text");
  ASSERT_EQ(bodies.size(), 1u) << HubText();
  EXPECT_NE(bodies[0].find("n + 1"), std::string::npos) << bodies[0];
  EXPECT_EQ(Values(text, "procedure_type"), std::vector<std::string>{"2"});
  // Shown through the repository's codes of the column.
  GETTEXT shown(100, GETTEXT::USE_VALUE_MAP);
  const int64_t typeCol = text->Side(0)->GetResultSetCol("procedure_type", false);
  const char* label = text->Side(0)->GetItemTextFromRowID(static_cast<int64_t>(text->Side(0)->GetRowID(0)), typeCol,
                                                          shown, nullptr);
  EXPECT_STREQ(label, "Function");
  NODE* seq = ObjectNode(under + "_s", RSTYPE::SEQ, RSTYPE::NONE, "SEQ");
  auto* detail = Fetch<IOstrelSeq>(OBJECTTYPE::SEQUENCE, SQLRSTYPE::SQLSequenceDetail, "sequence_name", seq);
  EXPECT_EQ(detail->Side(0)->GetBaseCount(), 1u) << HubText();
  if (Kind() == ServerKind::PostgreSQL) {
    EXPECT_EQ(Values(detail, "increment_by"), std::vector<std::string>{"3"});
  }
}

// Additional information, identity columns and column details, through the
// queries the table kinds use.
TEST_P(ObjectSQLTest, AdditionalInformationAndIdentityColumns) {
  const std::string t = tlytest::UniqueName("ai_");
  switch (Kind()) {
    case ServerKind::SQLite:
      Make(0, "create table " + t + " (id integer primary key, v text)", "drop table " + t);
      Make(0, "create index " + t + "_ix on " + t + " (v) where v > 'a'");
      break;
    case ServerKind::PostgreSQL:
      Make(0, "create type " + Q(t + "_e") + " as enum ('x', 'y')");
      Make(0, "create table " + Q(t) + " (id integer generated always as identity primary key, s serial, v " +
                  Q(t + "_e") + ")");
      Make(0, "create index " + t + "_ix on " + Q(t) + " (s) where s > 3");
      break;
    case ServerKind::MariaDB:
      Make(0, "create table " + t + " (id int unsigned auto_increment primary key, v varchar(9) charset latin1)",
           "drop table " + t);
      Make(0, "create index " + t + "_ix on " + t + " (v)");
      Make(0, "alter table " + t + " alter index " + t + "_ix ignored");
      break;
  }
  CQVTr* tr = Tr();
  const std::string cat = m_catalog[0];
  // The index's status: MariaDB's ignored index is disabled.
  CDOstrelTableObjectInfo index(OBJECTTYPE::Index, SQLTYPE::AdditionalInfo);
  index.SetTransObject(tr);
  int32_t status = -2;
  bool canceled = false;
  EXPECT_TRUE(QVSqlOk(index.Retrieve(cat.c_str(), m_schema.c_str(), t.c_str(), (t + "_ix").c_str(), status, canceled)))
      << HubText();
  EXPECT_EQ(status, Kind() == ServerKind::MariaDB ? 0 : 1);
  index.ClearTransObject();
  // The identity column and its kind.
  CDOstrelTableIdentityType ident;
  ident.SetTransObject(tr);
  EXPECT_TRUE(QVSqlOk(ident.Retrieve(cat.c_str(), m_schema.c_str(), t.c_str()))) << HubText();
  ASSERT_GE(ident.GetBaseCount(), 1u);
  EXPECT_STREQ(ident.GetColumnName(0), "id");
  EXPECT_EQ(ident.GetIdentityType(0),
            static_cast<int16_t>(Kind() == ServerKind::PostgreSQL ? IDENTITY_TYPE::GeneratedAlways.GetID()
                                                                  : IDENTITY_TYPE::Identity.GetID()));
  if (Kind() == ServerKind::PostgreSQL) {
    ASSERT_EQ(ident.GetBaseCount(), 2u);
    EXPECT_STREQ(ident.GetColumnName(1), "s");
    EXPECT_EQ(ident.GetIdentityType(1), static_cast<int16_t>(IDENTITY_TYPE::SQLSequence.GetID()));
  }
  ident.ClearTransObject();
  // Column details beyond the catalogue's.
  CDOstrelTableAddInfo add(OBJECTTYPE::TableColumn, SQLTYPE::AdditionalInfo);
  add.SetTransObject(tr);
  EXPECT_TRUE(QVSqlOk(add.Retrieve(cat.c_str(), m_schema.c_str(), t.c_str(), canceled))) << HubText();
  EXPECT_GE(add.GetBaseCount(), 2u);
  auto value = [&](const char* column, const char* label) -> std::string {
    const int64_t c = add.GetDataObjectCol(label, false);
    for (uint64_t i = 0; i < add.GetBaseCount() && c >= 0; ++i)
      if (std::string(add.GetItemString(add.GetRow(i), add.GetColNumColumnName())) == column) {
        const char* v = add.GetItemString(add.GetRow(i), c);
        return v ? v : "";
      }
    return "<none>";
  };
  if (Kind() == ServerKind::MariaDB) {
    EXPECT_EQ(value("id", "column_type"), "int(10) unsigned");
    EXPECT_EQ(value("v", "character_set"), "latin1");
  }
  if (Kind() == ServerKind::PostgreSQL) {
    EXPECT_EQ(value("v", "custom_type_name"), Q(t + "_e"));
  }
  add.ClearTransObject();
}

INSTANTIATE_TEST_SUITE_P(Products, ObjectSQLTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
