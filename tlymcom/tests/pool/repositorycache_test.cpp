// The repository pool's catalogue caches over repositories made by the schema
// scripts, with object rows written for the test: object SQL, reference
// chains, the base-DBMS fallback, includes, key columns, column codes and the
// extensions, each key read from the repository once.
#include <gtest/gtest.h>

#include "qvcom/dataobject/qvutil.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "testsupport/dsfixture.h"
#include "tlymcom/tests/pool/pooltest.h"
#include "testsupport/testrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"

using tlytest::HubCapture;
using tlytest::ServerKind;

namespace {

const char* const HEAD = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

class RepositoryCacheTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    tagDataSourceEntry e;
    e.m_nEntry = 2;
    e.m_strName = "Repo";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
    CQVTr::Natives natives;
    ASSERT_EQ(m_pool.Connect(natives, e, nullptr), 0);
    m_code = m_pool.GetDs()->GetDBMSType().GetCD();
    // The tests write their own object rows: the rows that ship for this
    // product go.
    for (const char* table : {"ostrel_dbms_column_code", "ostrel_dbms_sql_key", "ostrel_dbms_object"})
      Exec(std::string("delete from ") + table + " where dbms_cd = " + Q(m_code));
  }
  void Exec(const std::string& sql) { ASSERT_TRUE(m_db.Exec(sql)) << sql << " " << m_db.LastError(); }
  static std::string Q(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }
  // An object row of this connection's DBMS (or another) with SQL, script and
  // an optional reference.
  void Object(const std::string& dbms, const char* obj, const char* sql, const std::string& objectSql,
              const std::string& script = "", const char* ref = nullptr) {
    std::string r = ref ? Q(ref) : "NULL";
    Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, ref_dbms_cd, ref_object_type_cd, "
         "ref_sql_type_cd, object_sql, object_script, object_sql_name_col, object_sql_schem_col) values (" +
         Q(dbms) + ", " + Q(obj) + ", " + Q(sql) + ", " + (ref ? Q(dbms) : "NULL") + ", " +
         (ref ? Q(obj) : "NULL") + ", " + r + ", " + (objectSql.empty() ? "NULL" : Q(objectSql)) + ", " +
         (script.empty() ? "NULL" : Q(script)) + ", 'NAME', 'SCHEM')");
  }
  const CQVTr* Tr() const { return m_pool.GetDs(); }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  COstrelDsPoolRepository m_pool;
  std::string m_code;
};

TEST_P(RepositoryCacheTest, ObjectSQLReadOncePerKey) {
  Object(m_code, "TABLE", "RS", "  select tables  ");
  std::string out;
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, out), "select tables");
  EXPECT_EQ(m_pool.GetObjectReadCount(), 1u);
  EXPECT_TRUE(m_pool.HasObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS));
  EXPECT_STREQ(m_pool.GetObjectSQLNameCol(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, out), "NAME");
  // A key the repository does not know is cached too, empty.
  EXPECT_FALSE(m_pool.HasObjectSQL(Tr(), OBJECTTYPE::VIEW, SQLTYPE::RS));
  EXPECT_FALSE(m_pool.HasObjectSQL(Tr(), OBJECTTYPE::VIEW, SQLTYPE::RS));
  EXPECT_EQ(m_pool.GetObjectReadCount(), 2u);
  // A change in the repository is not seen until the repository connects again.
  Exec("update ostrel_dbms_object set object_sql = 'changed' where dbms_cd = " + Q(m_code));
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, out), "select tables");
  COstrelDsRepository* tr = m_pool.AcquireConnection(DSPOOL::Whole, nullptr);
  ASSERT_NE(tr, nullptr);
  m_pool.OnRepositoryConnect(tr);
  m_pool.ReleaseConnection(tr, DSPOOL::Whole);
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, out), "changed");
  EXPECT_EQ(m_pool.GetObjectReadCount(), 3u);
}

TEST_P(RepositoryCacheTest, ReferencesAreFollowedAndCyclesStop) {
  // RS refers to DEF, which refers to DROP: the third row's SQL.
  Object(m_code, "TABLE", "RS", "", "", "DEF");
  Object(m_code, "TABLE", "DEF", "", "", "DROP");
  Object(m_code, "TABLE", "DROP", "third");
  // VIEW RS and DEF refer to each other.
  Object(m_code, "VIEW", "RS", "view rs", "", "DEF");
  Object(m_code, "VIEW", "DEF", "view def", "", "RS");
  // PROC RS refers to a row that does not exist.
  Object(m_code, "PROC", "RS", "proc rs", "", "CRT");
  std::string out;
  HubCapture cap;
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, out), "third");
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::VIEW, SQLTYPE::RS, out), "view def");
  EXPECT_TRUE(cap->Has("returns to")) << cap->Dump();
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::PROCEDURE, SQLTYPE::RS, out), "proc rs");
  EXPECT_TRUE(cap->Has("Referenced item was not found for " + m_code + ", PROC, CRT")) << cap->Dump();
}

TEST_P(RepositoryCacheTest, BaseDBMSFallbackAndItsCycle) {
  Exec("update ostrel_dbms set base_dbms_cd = 'GENERIC' where dbms_cd = " + Q(m_code));
  Object("GENERIC", "TABLE", "RS", "generic tables");
  Exec("insert into ostrel_dbms_sql_key (dbms_cd, object_type_cd, sql_type_cd, key_col) values (" + Q(m_code) +
       ", 'TABLE', 'RS', 'NAME')");
  Exec("insert into ostrel_dbms_sql_key (dbms_cd, object_type_cd, sql_type_cd, key_col) values (" + Q(m_code) +
       ", 'TABLE', 'RS', 'SCHEM')");
  std::string out;
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, out), "generic tables");
  EXPECT_EQ(m_pool.GetObjectReadCount(), 2u);  // the key and its base
  EXPECT_STREQ(m_pool.GetObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, out), "generic tables");
  EXPECT_EQ(m_pool.GetObjectReadCount(), 2u);
  // The key columns are this connection's; the schema column goes by the
  // connection's schema term, only in the full list (and not at all where
  // the connection has no schemas).
  std::vector<std::string> key;
  bool schemas = Tr()->GetSchemaTerm()[0] != '\0';
  EXPECT_EQ(m_pool.GetObjectSQLKey(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, key, true), schemas ? 2u : 1u);
  if (schemas) {
    EXPECT_EQ(key[1], Tr()->GetSchemaTerm());
  }
  EXPECT_EQ(m_pool.GetObjectSQLKey(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS, key, false), 1u);
  EXPECT_EQ(key, (std::vector<std::string>{"NAME"}));

  // A base chain that comes back ends with an empty entry, not a hang.
  Exec("update ostrel_dbms set base_dbms_cd = " + Q(m_code) + " where dbms_cd = 'GENERIC'");
  HubCapture cap;
  EXPECT_FALSE(m_pool.HasObjectSQL(Tr(), OBJECTTYPE::VIEW, SQLTYPE::RS));
  EXPECT_TRUE(cap->Has("Base DBMS chain")) << cap->Dump();
}

TEST_P(RepositoryCacheTest, IncludesReplaceTheIncludeElement) {
  std::string main = std::string(HEAD) + "<xsl:template match=\"/\">main</xsl:template><xsl:include href=\"x\"/>lost";
  Object(m_code, "TABLE", "CRT", "", main);
  auto include = [&](const char* obj, const char* sql, const std::string& body) {
    Exec("insert into ostrel_dbms_include (dbms_cd, object_type_cd, sql_type_cd, object_script) values (" + Q(m_code) +
         ", " + Q(obj) + ", " + Q(sql) + ", " + Q(body) + ")");
  };
  include("PK", "CRT", std::string(HEAD) + "<xsl:template name=\"pk\">pk</xsl:template></xsl:stylesheet>");
  include("FK", "CRT", "no header here");
  Exec("insert into ostrel_dbms_object_include (dbms_cd, object_type_cd, sql_type_cd, include_dbms_cd, "
       "include_object_type_cd, include_sql_type_cd) values (" + Q(m_code) + ", 'TABLE', 'CRT', " + Q(m_code) +
       ", 'PK', 'CRT')");
  Exec("insert into ostrel_dbms_object_include (dbms_cd, object_type_cd, sql_type_cd, include_dbms_cd, "
       "include_object_type_cd, include_sql_type_cd) values (" + Q(m_code) + ", 'TABLE', 'CRT', " + Q(m_code) +
       ", 'FK', 'CRT')");
  HubCapture cap;
  std::string out;
  m_pool.GetObjectScript(Tr(), OBJECTTYPE::TABLE, SQLTYPE::Create, out);
  EXPECT_EQ(out, std::string(HEAD) +
                     "<xsl:template match=\"/\">main</xsl:template><xsl:template name=\"pk\">pk</xsl:template>"
                     "</xsl:stylesheet>");
  EXPECT_TRUE(cap->Has("Failed to find stylesheet header in template to be included for Create template"))
      << cap->Dump();
}

TEST_P(RepositoryCacheTest, ColumnCodesGroupedByColumn) {
  Object(m_code, "PROC", "RS", "procs");
  for (auto [col, code] : {std::pair{"A", "1"}, {"A", "2"}, {"B", "1"}})
    Exec(std::string("insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, "
                     "description) values (") +
         Q(m_code) + ", 'PROC', 'RS', " + Q(col) + ", " + Q(code) + ", 'd')");
  std::vector<std::string> cols;
  EXPECT_EQ(m_pool.GetColumnCodeColumns(Tr(), OBJECTTYPE::PROCEDURE, SQLTYPE::RS, cols), 2u);
  EXPECT_EQ(cols, (std::vector<std::string>{"A", "B"}));
  std::vector<tagOstrelDBMSColumnCode> codes;
  EXPECT_EQ(m_pool.GetColumnCode(Tr(), OBJECTTYPE::PROCEDURE, SQLTYPE::RS, "A", codes), 2u);
  EXPECT_EQ(m_pool.GetColumnCode(Tr(), OBJECTTYPE::PROCEDURE, SQLTYPE::RS, "a", codes), 0u);
  EXPECT_EQ(m_pool.GetObjectReadCount(), 1u);
}

TEST_P(RepositoryCacheTest, ExtensionsWithoutRecordedOnes) {
  std::vector<std::string> exts;
  for (const std::string* e : m_pool.GetExts()) exts.push_back(*e);
  EXPECT_EQ(exts, (std::vector<std::string>{"doc", "gif", "htm", "jpg", "json", "pdf", "sql", "txt", "xml"}));
}

TEST_P(RepositoryCacheTest, HostileCodesAreOnlyValues) {
  // Codes reach the reads as bound values: quotes and semicolons find nothing
  // and change nothing.
  // Invalid UTF-8 may be refused by the server (a reported failure) or find
  // nothing; either way no row.
  struct Case {
    const char* code;
    bool mayFail;
  };
  for (const Case& c : {Case{"x' or '1'='1", false}, Case{"x'; delete from ostrel_dbms; --", false},
                        Case{"\"PG\"", false}, Case{"\xff\xfe", true}}) {
    tagOstrelDBMS row;
    int r = m_pool.GetDBMSInfo(c.code, row);
    if (!c.mayFail) {
      EXPECT_EQ(r, 1) << c.code;
    }
    EXPECT_FALSE(row.dbms_cd.has_value()) << c.code;
  }
  EXPECT_NE(tlytest::Scalar(m_db, "select count(*) from ostrel_dbms"), "0");
}

TEST_P(RepositoryCacheTest, PlacementDefaultsFollowTheMasks) {
  Exec("update ostrel_dbms set script_foreign_key_mask = 7, script_primary_key_mask = 6, "
       "script_table_check_mask = 4 where dbms_cd = " + Q(m_code));
  const DBMSTYPE& mine = m_pool.GetDs()->GetDBMSType();
  EXPECT_EQ(&m_pool.GetDBMSScriptForeignKeyDflt(mine), &SCRIPTCONSTRAINT::Outside);
  EXPECT_EQ(&m_pool.GetDBMSScriptPrimaryKeyDflt(mine), &SCRIPTCONSTRAINT::Inside);
  EXPECT_EQ(&m_pool.GetDBMSScriptTableCheckDflt(mine), &SCRIPTCONSTRAINT::Outside);
  EXPECT_EQ(&m_pool.GetDBMSScriptAlternateKeyDflt(mine), &SCRIPTCONSTRAINT::No);  // NULL mask
  EXPECT_EQ(&m_pool.GetDBMSScriptPrimaryKeyDflt(DBMSTYPE::GENERIC), &SCRIPTCONSTRAINT::No);
  EXPECT_EQ(&m_pool.GetDBMSScriptTableDropClauseDflt(mine), &TableDropClause::None);
}

TEST_P(RepositoryCacheTest, IdentityColumnHandlingFollowsTheTableScripts) {
  EXPECT_EQ(&m_pool.GetIdentityColHandlingDefault(Tr()), &IDENTITYCOL::None);
  EXPECT_FALSE(m_pool.HasObjectScriptIdentityColHandling(Tr()));
  Object(m_code, "TABLE", IDENTITYCOL::ReseedIfNecessary.GetScriptAsType().GetSQLType().GetCD(), "", "<x/>");
  Object(m_code, "TABLE", IDENTITYCOL::Reseed.GetScriptAsType().GetSQLType().GetCD(), "", "<y/>");
  // A fresh pool: the empty answers above are cached by this one.
  COstrelDsPoolRepository fresh;
  CQVTr::Natives natives;
  ASSERT_EQ(fresh.Connect(natives, m_pool.GetEntry(), nullptr), 0);
  EXPECT_EQ(&fresh.GetIdentityColHandlingDefault(Tr()), &IDENTITYCOL::Reseed);
  EXPECT_TRUE(fresh.HasObjectScriptIdentityColHandling(Tr()));
}

TEST_P(RepositoryCacheTest, DefaultComparisonNames) {
  struct Case {
    const char* first;   // description of this DBMS, or null for none
    const char* second;  // description of GENERIC
    bool noneSecond;     // the second side has no dialect
    std::string expected;
  };
  const Case cases[] = {
      {"Tables X", "tables x", false, "Tables X"},
      {"Big Tables", "Tables", false, "Big Tables"},
      {"Tab", "Tables", false, "Tables"},
      {"Alpha", "Beta", false, "Alpha / Beta"},
      {"Alpha", "Beta", true, "Alpha / Tables"},
      {nullptr, nullptr, false, "Tables"},
  };
  for (const Case& c : cases) {
    Exec("delete from ostrel_dbms_object_type where object_type_cd = 'TABLE' and dbms_cd in (" + Q(m_code) +
         ", 'GENERIC')");
    if (c.first)
      Exec("insert into ostrel_dbms_object_type (dbms_cd, object_type_cd, object_label, cmprsn_description) values (" +
           Q(m_code) + ", 'TABLE', 'Tbl', " + Q(c.first) + ")");
    if (c.second)
      Exec("insert into ostrel_dbms_object_type (dbms_cd, object_type_cd, cmprsn_description) values ('GENERIC', "
           "'TABLE', " + Q(c.second) + ")");
    COstrelDsRepository* tr = m_pool.AcquireConnection(DSPOOL::Whole, nullptr);
    ASSERT_NE(tr, nullptr);
    m_pool.OnRepositoryConnect(tr);  // forgets the cached rows
    m_pool.ReleaseConnection(tr, DSPOOL::Whole);
    const DBMSTYPE* sides[2] = {&m_pool.GetDs()->GetDBMSType(), c.noneSecond ? &DBMSTYPE::NONE : &DBMSTYPE::GENERIC};
    std::string out;
    EXPECT_EQ(m_pool.GetDfltComparisonName(sides, OBJECTTYPE::TABLE, out), c.expected);
    EXPECT_STREQ(m_pool.GetDBMSObjectTypeLabel(*sides[0], OBJECTTYPE::TABLE, out), c.first ? "Tbl" : "");
  }
}

// A thread holding the repository's only connection whole asks for a
// catalogue row not cached yet while another thread waits for a connection
// to read it; also through the base-DBMS fallback, whose reads nest.
TEST_P(RepositoryCacheTest, AReadWaitingForAConnectionDoesNotHoldTheCacheAgainstItsHolder) {
  // VIEW is found only under the connection's base DBMS.
  Exec("update ostrel_dbms set base_dbms_cd = 'GENERIC' where dbms_cd = " + Q(m_code));
  Object("GENERIC", "VIEW", "RS", "generic views");
  const DBMSTYPE& dbms = m_pool.GetDs()->GetDBMSType();
  struct Case {
    const char* name;
    std::function<void(COstrelDsPoolRepository&)> ask;
  };
  const std::vector<Case> cases = {
      {"DBMS rows", [&](COstrelDsPoolRepository& p) { p.GetDBMSScriptPrimaryKeyMask(dbms); }},
      {"object SQL", [&](COstrelDsPoolRepository& p) { p.HasObjectSQL(Tr(), OBJECTTYPE::TABLE, SQLTYPE::RS); }},
      {"base DBMS fallback", [&](COstrelDsPoolRepository& p) { p.HasObjectSQL(Tr(), OBJECTTYPE::VIEW, SQLTYPE::RS); }},
      {"object-type rows",
       [&](COstrelDsPoolRepository& p) {
         tagOstrelDBMSObjectType row;
         p.GetDBMSObjectType(dbms, OBJECTTYPE::TABLE, row);
       }},
      {"extensions", [](COstrelDsPoolRepository& p) { p.GetExts(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COstrelDsPoolRepository pool;
    tagDataSourceEntry e;
    e.m_nEntry = 3;
    e.m_strName = "One connection";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
    e.m_bLimitConnections = true;
    e.m_nMaxConnections = 1;
    CQVTr::Natives natives;
    ASSERT_EQ(pool.Connect(natives, e, nullptr), 0);
    pooltest::ExpectHolderAndWaiterBothEnd(pool, [&] { c.ask(pool); });
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, RepositoryCacheTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
