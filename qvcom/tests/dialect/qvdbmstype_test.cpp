/*
 * Pins down the attributes and rules of the dialect objects without a database. A table in id
 * order fixes the values that stored data depends on, while other tests walk through all dialects
 * and state which of them differ from a default. The rest checks rules that take input: SQL text,
 * type handling, name quoting and version comparison. Most string results are compared by content
 * and dialects by address, since several dialects share a code.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "qvcom/dialect/qvdbmsdialects.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvmsgtype.h"

namespace {

// What stored data and peers rely on: the id (the order), the code written to
// the repository and profiles, and the folder and suffix the repository
// scripts are found under. Other attributes are checked where they act.
struct Row {
  // Points at the dialect object itself, which is what tells apart rows with equal codes.
  const DBMSTYPE* d;
  const char* cd;
  const char* dir;
  const char* suffix;
};

// The position in this table is the expected id: NONE is 0, GENERIC 1, Access03 2. A row put in
// the middle moves the ids of all rows after it, and ids already stored would then mean other
// dialects.
const Row kTable[] = {
    {&DBMSTYPE::NONE, "", "None", ""},
    {&DBMSTYPE::GENERIC, "GENERIC", "Generic", "generic"},
    {&DBMSTYPE::Access03, "ACC03", "Access", "acc"},
    {&DBMSTYPE::Access07, "ACC07", "Access", "acc"},
    {&DBMSTYPE::Access10, "ACC07", "Access", "acc"},
    {&DBMSTYPE::Access13, "ACC07", "Access", "acc"},
    {&DBMSTYPE::Access16, "ACC07", "Access", "acc"},
    {&DBMSTYPE::Adabas, "ADABASE", "Adabas", "ada"},
    {&DBMSTYPE::Advantage, "ADS", "Advantage", "ads"},
    {&DBMSTYPE::ANTs, "ANTS", "ANTs", "ants"},
    {&DBMSTYPE::ASA, "ASA", "ASA", "asa"},
    {&DBMSTYPE::ASE, "ASE", "ASE", "ase"},
    {&DBMSTYPE::BigQuery, "BIGQUERY", "BigQuery", "bq"},
    {&DBMSTYPE::Cache, "CACHE", "cache", "cache"},
    {&DBMSTYPE::Citus, "PG", "pg", "pg"},
    {&DBMSTYPE::ClickHouse, "CLKHS", "ClickHouse", "clkhs"},
    {&DBMSTYPE::Couchbase, "COUCHB", "Couchbase", "couch"},
    {&DBMSTYPE::CrateDB, "CRATEDB", "CrateDB", "crtdb"},
    {&DBMSTYPE::CRDB, "CRDB", "pg", "pg"},
    {&DBMSTYPE::Daffodil, "DAF", "Daffodil", "daf"},
    {&DBMSTYPE::DB2, "DB2", "DB2", "db2"},
    {&DBMSTYPE::dBASE, "DBASE", "dBASE", "dbase"},
    {&DBMSTYPE::DBISAM, "DBISAM", "dbisam", "dbi"},
    {&DBMSTYPE::DBMaker, "DBMAKER", "DBMaker", "dbmaker"},
    {&DBMSTYPE::Derby, "DERBY", "Derby", "derb"},
    {&DBMSTYPE::Empress, "EMP", "Empress", "emp"},
    {&DBMSTYPE::EDB, "PG", "pg", "pg"},
    {&DBMSTYPE::Exasol, "EXASOL", "Exasol", "exa"},
    {&DBMSTYPE::Excel03, "EXCEL03", "Excel", "excel"},
    {&DBMSTYPE::Excel07, "EXCEL07", "Excel", "excel"},
    {&DBMSTYPE::Excel10, "EXCEL07", "Excel", "excel"},
    {&DBMSTYPE::FairCom, "FAIRCOM", "c-tree", "fc"},
    {&DBMSTYPE::FileMaker, "FM", "FileMaker", "fmp"},
    {&DBMSTYPE::Firebird, "FB", "Firebird", "fb"},
    {&DBMSTYPE::FourD, "4D", "4D", "4D"},
    {&DBMSTYPE::FrontBase, "FRNTB", "FrontBase", "frntb"},
    {&DBMSTYPE::GoogleSheets, "GSHEET", "GoogleSheets", "GSHEET "},
    {&DBMSTYPE::H2, "H2", "H2", "h2"},
    {&DBMSTYPE::Hana, "HANA", "Hana", "hana"},
    {&DBMSTYPE::HSQLDB, "HSQLDB", "hsqldb", "hsqldb"},
    {&DBMSTYPE::INFORMIX, "IFX", "Informix", "ifx"},
    {&DBMSTYPE::Ingres, "ING", "Ingres", "ing"},
    {&DBMSTYPE::InterBase, "IB", "InterBase", "ib"},
    {&DBMSTYPE::IQ, "IQ", "IQ", "iq"},
    {&DBMSTYPE::IRIS, "IRIS", "Iris", "iris"},
    {&DBMSTYPE::ITTIA, "ITTIA", "ITTIA", "it"},
    {&DBMSTYPE::Linter, "LINTER", "Linter", "lint"},
    {&DBMSTYPE::MariaDB, "MARIADB", "MySQL", "my"},
    {&DBMSTYPE::MAXDB, "MAXDB", "MaxDB", "max"},
    {&DBMSTYPE::Mimer, "MIMER", "mimer", "mimer"},
    {&DBMSTYPE::MonetDB, "MONETDB", "MonetDB", "mondb"},
    {&DBMSTYPE::MongoDB, "MONGODB", "MongoDB", "mongodb"},
    {&DBMSTYPE::MySQL5, "MYSQL5", "MySQL", "my"},
    {&DBMSTYPE::MySQL8, "MYSQL8", "MySQL", "my"},
    {&DBMSTYPE::NexusDB, "NXDB", "NexusDB", "nx"},
    {&DBMSTYPE::NuoDB, "NUODB", "NuoDB", "nuodb"},
    {&DBMSTYPE::PerconaMySQL8, "MYSQL8", "MySQL", "my"},
    {&DBMSTYPE::SparkSQL, "SPARKSQL", "SparkSQL", "spark"},
    {&DBMSTYPE::SQLServer7, "SS7", "MS", "ms"},
    {&DBMSTYPE::SQLServer2k, "SS2K", "MS", "ms"},
    {&DBMSTYPE::SQLServer05, "SS05", "MS", "ms"},
    {&DBMSTYPE::SQLServer08, "SS05", "MS", "ms"},
    {&DBMSTYPE::SQLServer12, "SS12", "MS", "ms"},
    {&DBMSTYPE::Ocelot, "OCE", "Ocelot", "oce"},
    {&DBMSTYPE::ORACLE, "ORA", "Oracle", "ora"},
    {&DBMSTYPE::Pervasive, "PSQL", "Pervasive", "psql"},
    {&DBMSTYPE::Postgres, "PG", "pg", "pg"},
    {&DBMSTYPE::RDM, "RDM", "Raima", "rdm"},
    {&DBMSTYPE::Redshift, "REDSHIFT", "Redshift", "reds"},
    {&DBMSTYPE::SingleStore, "SSTORE", "MySQL", "my"},
    {&DBMSTYPE::Snowflake, "SF", "Snowflake", "sf"},
    {&DBMSTYPE::SOLID, "SOLID", "Solid", "sol"},
    {&DBMSTYPE::SQLBase, "SQLBASE", "SQLBase", "sb"},
    {&DBMSTYPE::SQLite, "SQLITE", "SQLite", "sqlite"},
    {&DBMSTYPE::Teradata, "TD", "Teradata", "td"},
    {&DBMSTYPE::TEXT, "TEXT", "Text", "txt"},
    {&DBMSTYPE::ThinkSQL, "THINKSQL", "ThinkSQL", "ts"},
    {&DBMSTYPE::TiDB, "TIDB", "MySQL", "my"},
    {&DBMSTYPE::Virtuoso, "VIRTUOSO", "Virtuoso", "vso"},
    {&DBMSTYPE::YugabyteDB, "YBDB", "pg", "pg"},
};

// Compares addresses, not codes: Citus and Postgres both have the code PG but may belong to
// different lists.
bool In(const DBMSTYPE& d, std::initializer_list<const DBMSTYPE*> set) {
  for (const DBMSTYPE* p : set)
    if (p == &d) return true;
  return false;
}
}  // namespace

// Checks GetValues, the ids and the stored texts against the table, all in the same order.
TEST(DbmsTable, EightyDialectsInTheirFixedOrder) {
  const auto& values = DBMSTYPE::GetValues();
  // Both sizes are asserted first because the loop indexes the two lists with the same number.
  ASSERT_EQ(values.size(), 80u);
  ASSERT_EQ(std::size(kTable), 80u);
  std::set<std::string> codes;
  for (uint32_t id = 0; id < 80; ++id) {
    const Row& r = kTable[id];
    SCOPED_TRACE(std::to_string(id) + " / " + r.cd);
    EXPECT_EQ(values[id], r.d);
    EXPECT_EQ(r.d->GetID(), id);
    EXPECT_STREQ(r.d->GetCD(), r.cd);
    EXPECT_STREQ(r.d->GetDirName(), r.dir);
    EXPECT_STREQ(r.d->GetSuffix(), r.suffix);
    // The set keeps one entry for a repeated code, so 80 rows must leave 80 - 3 - 1 - 1 - 1 - 2 =
    // 72. A different total means that a code was changed, or is shared by more or fewer dialects.
    codes.insert(r.cd);
  }
  // Shared codes: ACC07 x4, EXCEL07 x2, SS05 x2, MYSQL8 x2, PG x3.
  EXPECT_EQ(codes.size(), 80u - 3 - 1 - 1 - 1 - 2);
  EXPECT_FALSE(DBMSTYPE::Access10.Is(DBMSTYPE::Access16));  // a shared code is not the same dialect
  // Group and procedure-language objects have ids and codes of their own, counted apart from the
  // dialect ids.
  EXPECT_EQ(DBMSGroup::Postgres.GetID(), 5u);
  EXPECT_STREQ(DBMSGroup::SQLServer.GetCD(), "SQLServer");
  EXPECT_STREQ(PSQLType::IB.GetCD(), "PSQLIB");
  EXPECT_EQ(PSQLType::IB.GetID(), 1u);
}

// Covers the text that makes a select yield one row and the four flags that go with it. The flags
// can't be derived from the clause or from one another, so a new dialect needs all of them
// considered.
TEST(DbmsTable, OneRowFromClausesAndTheirFlags) {
  EXPECT_FALSE(DBMSTYPE::NONE.HasOneRowFromClause());
  // A dialect without a clause returns null, so callers must ask HasOneRowFromClause before
  // appending it.
  EXPECT_EQ(DBMSTYPE::SQLite.GetOneRowFromClause(), nullptr);
  EXPECT_STREQ(DBMSTYPE::ORACLE.GetOneRowFromClause(), "from dual");
  EXPECT_TRUE(DBMSTYPE::ORACLE.IsSelectFromClauseRequired());
  EXPECT_FALSE(DBMSTYPE::ORACLE.HasOneRowFromClauseWhereKeyword());
  EXPECT_TRUE(DBMSTYPE::Access16.HasOneRowFromClauseWhereKeyword());
  // Flags set apart from the clause.
  const struct {
    const DBMSTYPE* d;
    // The last three say when a from clause can't be left out: in a plain select, in one with a
    // where, and in a union. BigQuery needs none in a plain select but does in the other two;
    // Postgres never needs one.
    bool where, req, reqWhere, reqUnion;
  } cases[] = {
      {&DBMSTYPE::ANTs, false, false, true, false},      {&DBMSTYPE::BigQuery, false, false, true, true},
      {&DBMSTYPE::DBMaker, true, false, true, true},     {&DBMSTYPE::Excel10, false, false, false, true},
      {&DBMSTYPE::TEXT, false, false, false, true},      {&DBMSTYPE::Ingres, true, false, true, false},
      {&DBMSTYPE::MariaDB, true, false, true, true},     {&DBMSTYPE::RDM, true, false, false, true},
      {&DBMSTYPE::Empress, true, true, true, true},      {&DBMSTYPE::Postgres, false, false, false, false},
      {&DBMSTYPE::HSQLDB, true, true, true, true},       {&DBMSTYPE::Cache, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d->GetCD());
    EXPECT_EQ(c.d->HasOneRowFromClauseWhereKeyword(), c.where);
    EXPECT_EQ(c.d->IsSelectFromClauseRequired(), c.req);
    EXPECT_EQ(c.d->IsSelectFromClauseRequiredForWhereClause(), c.reqWhere);
    EXPECT_EQ(c.d->IsSelectFromClauseRequiredForUnion(), c.reqUnion);
  }
  EXPECT_STREQ(DBMSTYPE::INFORMIX.GetOneRowFromClause(), "from sysmaster:\"informix\".sysdual");
  // The blank at the end belongs to the clause.
  EXPECT_EQ(std::string(DBMSTYPE::SQLBase.GetOneRowFromClause()).back(), ' ');
}

// The begin text is checked for all dialects, the end and savepoint texts by sample.
TEST(DbmsTable, TransactionsAndSavepoints) {
  for (const DBMSTYPE* d : DBMSTYPE::GetValues()) {
    SCOPED_TRACE(d->GetID());
    const char* begin = d->GetBeginTran();
    // Never null: an empty string says that there is no statement to send, so callers can look at
    // the first character without a null test.
    ASSERT_NE(begin, nullptr);
    // The branches name the dialects that have a begin statement, and the last one demands an
    // empty text from all the rest. A dialect given a new begin text must be added to the branch
    // with that wording.
    if (In(*d, {&DBMSTYPE::Access03, &DBMSTYPE::Access07, &DBMSTYPE::Access10, &DBMSTYPE::Access13,
                &DBMSTYPE::Access16, &DBMSTYPE::Citus, &DBMSTYPE::CRDB, &DBMSTYPE::EDB, &DBMSTYPE::Postgres,
                &DBMSTYPE::Redshift, &DBMSTYPE::SQLite, &DBMSTYPE::YugabyteDB}))
      EXPECT_STREQ(begin, "begin transaction");
    else if (In(*d, {&DBMSTYPE::Advantage, &DBMSTYPE::ANTs, &DBMSTYPE::ASA, &DBMSTYPE::ASE, &DBMSTYPE::SQLServer7,
                     &DBMSTYPE::SQLServer2k, &DBMSTYPE::SQLServer05, &DBMSTYPE::SQLServer08,
                     &DBMSTYPE::SQLServer12}))
      EXPECT_STREQ(begin, "begin tran");
    else if (In(*d, {&DBMSTYPE::Firebird, &DBMSTYPE::InterBase}))
      EXPECT_STREQ(begin, "set transaction");
    else if (In(*d, {&DBMSTYPE::INFORMIX, &DBMSTYPE::MariaDB, &DBMSTYPE::MySQL5, &DBMSTYPE::MySQL8,
                     &DBMSTYPE::PerconaMySQL8, &DBMSTYPE::SingleStore, &DBMSTYPE::TiDB}))
      EXPECT_STREQ(begin, "begin work");
    else if (d == &DBMSTYPE::Mimer)
      EXPECT_STREQ(begin, "start transaction");
    else
      EXPECT_STREQ(begin, "");
    // Access commits after each row by default, the others after 100.
    EXPECT_EQ(d->GetDefaultCommitInterval(), d->GetGroup() == DBMSGroup::Access ? 1u : 100u);
  }
  // The argument is the return code of the work done so far; 0 and 1 count as success and commit.
  for (int16_t rc : {0, 1}) EXPECT_STREQ(DBMSTYPE::GENERIC.GetEndTran(rc), "Commit");
  // Any other code tried here rolls back, including 100, which is positive but not a success.
  for (int16_t rc : {2, 100, -1}) EXPECT_STREQ(DBMSTYPE::GENERIC.GetEndTran(rc), "Rollback");
  // SOLID has its own wording but chooses by the same codes.
  EXPECT_STREQ(DBMSTYPE::SOLID.GetEndTran(1), "Commit work");
  EXPECT_STREQ(DBMSTYPE::SOLID.GetEndTran(-1), "Rollback work");

  // One buffer serves all the calls below, so each must replace the earlier text. The returned
  // text is compared before the next call overwrites it.
  std::string sql;
  EXPECT_STREQ(DBMSTYPE::Postgres.GetSetSavePointSQL(sql, "sp1"), "Savepoint sp1");
  EXPECT_STREQ(DBMSTYPE::YugabyteDB.GetRollbackToSavePointSQL(sql, "sp1"), "Rollback to savepoint sp1");
  EXPECT_STREQ(DBMSTYPE::DB2.GetSetSavePointSQL(sql, "a"), "Savepoint a on rollback retain cursors");
  EXPECT_STREQ(DBMSTYPE::SQLServer7.GetSetSavePointSQL(sql, "a"), "Save Tran a");
  EXPECT_STREQ(DBMSTYPE::SQLServer12.GetRollbackToSavePointSQL(sql, "a"), "Rollback Tran a");
  EXPECT_TRUE(DBMSTYPE::ASA.IsSavePointsImplemented());
  EXPECT_TRUE(DBMSTYPE::MariaDB.IsSavePointsImplemented());
  EXPECT_TRUE(DBMSTYPE::MySQL8.IsSavePointsImplemented());
  EXPECT_STREQ(DBMSTYPE::MariaDB.GetSetSavePointSQL(sql, "a"), "Savepoint a");
  // SingleStore shares its script folder with MariaDB and MySQL8 but not their savepoints, so
  // belonging to that family is not enough to assume them.
  EXPECT_STREQ(DBMSTYPE::SingleStore.GetSetSavePointSQL(sql, "a"), "");
  EXPECT_STREQ(DBMSTYPE::Firebird.GetRollbackToSavePointSQL(sql, "a"), "");
}

// Null means that the dialect has no query for the fact and nothing should be sent. Relatives are
// tested side by side because a query is not always shared within a family.
TEST(DbmsTable, ServerFactQueries) {
  EXPECT_STREQ(DBMSTYPE::MySQL8.GetServerNameSQL(), "select @@server_uuid");
  EXPECT_STREQ(DBMSTYPE::PerconaMySQL8.GetServerNameSQL(), "select @@server_uuid");
  // The three dialects from here on use the MySQL scripts but have no server name query, unlike
  // MySQL8 and its Percona relative.
  EXPECT_EQ(DBMSTYPE::MariaDB.GetServerNameSQL(), nullptr);
  EXPECT_EQ(DBMSTYPE::TiDB.GetServerNameSQL(), nullptr);
  EXPECT_EQ(DBMSTYPE::SingleStore.GetServerNameSQL(), nullptr);
  EXPECT_STREQ(DBMSTYPE::SQLServer2k.GetDBMSVersionSQL(), "select @@version");
  EXPECT_STREQ(DBMSTYPE::CRDB.GetDBMSVersionSQL(), "select version()");
  EXPECT_STREQ(DBMSTYPE::TiDB.GetDBMSVersionCommentSQL(), "select @@GLOBAL.version_comment");
  EXPECT_STREQ(DBMSTYPE::Citus.GetDBMSExtensionsSQL(), "select extname, extversion from pg_extension");
  // Only CRDB asks for a cluster id; its parent Postgres must return null, since the table queried
  // is CockroachDB's own.
  EXPECT_STREQ(DBMSTYPE::CRDB.GetClusterIDSQL(),
               "select value from crdb_internal.node_build_info where field = 'ClusterID'");
  EXPECT_EQ(DBMSTYPE::Postgres.GetClusterIDSQL(), nullptr);
  EXPECT_STREQ(DBMSTYPE::MariaDB.GetPortSQL(), "select @@port");
  EXPECT_EQ(DBMSTYPE::MySQL8.GetPortSQL(), nullptr);
  EXPECT_STREQ(DBMSTYPE::ASA.GetDatabaseCharacterSetSQL(), "select DB_PROPERTY('CharSet')");
  EXPECT_STREQ(DBMSTYPE::ORACLE.GetUserIDSQL(), "select SYS_CONTEXT('USERENV', 'SESSION_USER') from dual");
  EXPECT_STREQ(DBMSTYPE::Derby.GetTableAllSchemasSQL(),
               "select distinct(SCHEMANAME) from SYS.SYSSCHEMAS s, SYS.SYSTABLES t where s.SCHEMAID = t.SCHEMAID "
               "order by 1");
  EXPECT_EQ(DBMSTYPE::GENERIC.GetDBMSVersionSQL(), nullptr);

  // In SQL Server count(*) returns a 32-bit integer and fails above 2147483647 rows, so count_big
  // is used from SQLServer05 on. SQLServer2k keeps the plain form.
  EXPECT_STREQ(DBMSTYPE::SQLServer05.GetCountRows64(), "count_big(*)");
  EXPECT_STREQ(DBMSTYPE::SQLServer2k.GetCountRows64(), "count(*)");
  EXPECT_STREQ(DBMSTYPE::ORACLE.GetCountRows64(), "cast(count(*) as decimal(38, 0))");
  // For IRIS the row count is to be bound as characters, while Postgres takes it as a number.
  EXPECT_TRUE(DBMSTYPE::IRIS.IsBindCountRows64AsChar());
  EXPECT_FALSE(DBMSTYPE::Postgres.IsBindCountRows64AsChar());
  EXPECT_STREQ(DBMSTYPE::ASE.GetUser(), "user");
  // The braces are ODBC escapes that the driver turns into the server's own function. A driver
  // that lacks them needs plain SQL instead, as SQLite does below.
  EXPECT_STREQ(DBMSTYPE::Postgres.GetUser(), "{fn user()}");
  EXPECT_STREQ(DBMSTYPE::MariaDB.GetNow(), "{fn now()}");
  // The SQLite driver has no {fn now()} or {fn user()}.
  EXPECT_STREQ(DBMSTYPE::SQLite.GetNow(), "datetime('now', 'localtime')");
  // Starts with a quote, so it is a string constant and not a function call.
  EXPECT_EQ(DBMSTYPE::SQLite.GetUser()[0], '\'');
}

// Catalog, schema and table name are set independently. SOLID has a schema but no table name, and
// MySQL5 a catalog but no schema, so code that builds a qualified name must test each part for
// null.
TEST(DbmsTable, DummyTables) {
  EXPECT_STREQ(DBMSTYPE::Daffodil.GetDummyTableCat(), "system");
  EXPECT_STREQ(DBMSTYPE::MySQL5.GetDummyTableCat(), "information_schema");
  EXPECT_EQ(DBMSTYPE::MySQL5.GetDummyTableSchem(), nullptr);
  EXPECT_STREQ(DBMSTYPE::SOLID.GetDummyTableSchem(), "DBA");
  EXPECT_EQ(DBMSTYPE::SOLID.GetDummyTableName(), nullptr);
  EXPECT_STREQ(DBMSTYPE::Access13.GetDummyTableName(), "MSysAccessStorage");
  EXPECT_EQ(DBMSTYPE::Postgres.GetDummyTableName(), nullptr);
  EXPECT_STREQ(DBMSTYPE_Access::GetSQLStatisticsDummyTableName(), "sqlstatistics_dummy_table");
}

// Covers which dialects can hold the repository and what creating it there involves. The answer
// may depend on the server's version, which is why facts are passed in.
TEST(DbmsTable, RepositoryHosting) {
  tagDBMSConnFacts oracle19;
  oracle19.m_strDBMSVerMajor = "19";
  // The major version is text with two digits, like the minimum "09" that ORACLE reports below: 19
  // is enough and 08 is not.
  tagDBMSConnFacts oracle8;
  oracle8.m_strDBMSVerMajor = "08";

  // With no facts the version can't be compared with the minimum, so ORACLE is refused, whereas
  // Postgres is accepted without any.
  EXPECT_FALSE(DBMSTYPE::ORACLE.IsRepSupported(nullptr));
  EXPECT_TRUE(DBMSTYPE::ORACLE.IsRepSupported(&oracle19));
  EXPECT_FALSE(DBMSTYPE::ORACLE.IsRepSupported(&oracle8));
  EXPECT_TRUE(DBMSTYPE::Postgres.IsRepSupported(nullptr));
  // A high version number doesn't help a dialect that can't host a repository at all.
  EXPECT_FALSE(DBMSTYPE::Snowflake.IsRepSupported(&oracle19));

  DBMSTYPESet hosts;
  DBMSTYPE::GetRepDBMS(hosts, nullptr);
  // The hosts when nothing is known of the server. ORACLE is absent for the reason tested above,
  // and a dialect that gains or loses support must be changed here too.
  DBMSTYPESet expected{&DBMSTYPE::Advantage, &DBMSTYPE::ASA,       &DBMSTYPE::ASE,         &DBMSTYPE::Citus,
                       &DBMSTYPE::CRDB,      &DBMSTYPE::DB2,       &DBMSTYPE::EDB,         &DBMSTYPE::Firebird,
                       &DBMSTYPE::INFORMIX,  &DBMSTYPE::Ingres,    &DBMSTYPE::MariaDB,     &DBMSTYPE::MySQL5,
                       &DBMSTYPE::MySQL8,    &DBMSTYPE::PerconaMySQL8, &DBMSTYPE::SQLServer08,
                       &DBMSTYPE::SQLServer12, &DBMSTYPE::Pervasive, &DBMSTYPE::Postgres, &DBMSTYPE::SingleStore,
                       &DBMSTYPE::SQLite,    &DBMSTYPE::TiDB,      &DBMSTYPE::YugabyteDB};
  EXPECT_EQ(hosts, expected);
  // The set must not order its pointers by address, which could differ from run to run. Advantage
  // has the lowest id of the hosts and so comes first.
  EXPECT_EQ(*hosts.begin(), &DBMSTYPE::Advantage);  // construction order
  DBMSTYPE::GetRepDBMS(hosts, &oracle19);
  // The same request with the facts of a version 19 server now includes ORACLE.
  EXPECT_EQ(hosts.count(&DBMSTYPE::ORACLE), 1u);

  // DB2 grants to a group of the operating system, and uses an alias where ORACLE uses a public
  // synonym.
  EXPECT_EQ(DBMSTYPE::DB2.GetRepGrantee(), "OSTRELGR");
  EXPECT_EQ(DBMSTYPE::DB2.GetRepSynonymDesc(), "alias");
  EXPECT_TRUE(DBMSTYPE::DB2.IsRepGranteeOSLevel());
  EXPECT_TRUE(DBMSTYPE::DB2.IsRepCreateProcedureApplicable());
  EXPECT_FALSE(DBMSTYPE::DB2.IsRepCreateTriggerApplicable());
  EXPECT_TRUE(DBMSTYPE::ORACLE.IsRepSynonymApplicable());
  EXPECT_EQ(DBMSTYPE::ORACLE.GetRepSynonymDesc(), "public synonym");
  EXPECT_STREQ(DBMSTYPE::ORACLE.GetRepDBMSVerMajor(), "09");
  // CRDB takes over the grantee from the Postgres family but not procedures, so the script steps
  // can't be chosen by family alone.
  EXPECT_TRUE(DBMSTYPE::CRDB.IsRepGranteeApplicable());
  EXPECT_FALSE(DBMSTYPE::CRDB.IsRepCreateProcedureApplicable());
  EXPECT_TRUE(DBMSTYPE::Postgres.IsRepCreateProcedureApplicable());
  // By default CockroachDB fills serial columns with large row ids instead of 1, 2, 3. The setting
  // switches them to sequences and has to be sent in the session that creates the tables.
  EXPECT_STREQ(DBMSTYPE::CRDB.GetCrtSchemaInitSession(), "set serial_normalization = sql_sequence");
  EXPECT_EQ(DBMSTYPE::Postgres.GetCrtSchemaInitSession(), nullptr);
  // The description is filled in although a grantee doesn't apply to Firebird, so text here is no
  // sign that the step is needed; the flag decides.
  EXPECT_EQ(DBMSTYPE::Firebird.GetRepGranteeDesc(), "role");
  EXPECT_FALSE(DBMSTYPE::Firebird.IsRepGranteeApplicable());
  EXPECT_TRUE(DBMSTYPE::SQLServer12.IsRepPermissionApplicable());
  EXPECT_EQ(DBMSTYPE::MariaDB.GetRepGrantee(), "");
  EXPECT_FALSE(DBMSTYPE::MariaDB.IsRepPermissionApplicable());
  EXPECT_TRUE(DBMSTYPE::ORACLE.IsForceNoCatalogSupport());
  EXPECT_FALSE(DBMSTYPE::DB2.IsForceNoCatalogSupport());
}

// For each ability the loop first assumes the default and then names the exceptions, so a new
// dialect passes only if it has the defaults or is added to the lists.
TEST(DbmsTable, IdentityAndInsertAbilities) {
  for (const DBMSTYPE* d : DBMSTYPE::GetValues()) {
    SCOPED_TRACE(d->GetID());
    // A bit mask in which 1 stands for direct and 2 for indirect support. Hana has 3 and answers
    // yes to both questions below; Firebird has 2 and answers no to the direct one.
    uint32_t expected = 1;
    if (In(*d, {&DBMSTYPE::Citus, &DBMSTYPE::CRDB, &DBMSTYPE::DB2, &DBMSTYPE::EDB, &DBMSTYPE::Hana,
                &DBMSTYPE::INFORMIX, &DBMSTYPE::ORACLE, &DBMSTYPE::Postgres, &DBMSTYPE::SQLServer12,
                &DBMSTYPE::YugabyteDB}))
      expected = 3;
    else if (In(*d, {&DBMSTYPE::Firebird, &DBMSTYPE::Ingres}))
      expected = 2;
    EXPECT_EQ(d->GetIdentityColumnSupport(), expected);

    // One row per insert is the cautious default. The largest 32-bit value means no limit, and
    // 1000 is the most rows SQL Server accepts in one values list.
    uint32_t rows = 1;
    if (In(*d, {&DBMSTYPE::Citus, &DBMSTYPE::CRDB, &DBMSTYPE::DB2, &DBMSTYPE::EDB, &DBMSTYPE::MariaDB,
                &DBMSTYPE::MySQL5, &DBMSTYPE::MySQL8, &DBMSTYPE::PerconaMySQL8, &DBMSTYPE::Postgres,
                &DBMSTYPE::Redshift, &DBMSTYPE::SingleStore, &DBMSTYPE::TiDB, &DBMSTYPE::YugabyteDB}))
      rows = 0xFFFFFFFFu;
    else if (In(*d, {&DBMSTYPE::SQLServer08, &DBMSTYPE::SQLServer12}))
      rows = 1000;
    EXPECT_EQ(d->GetSQLMaxRowPerInsertStmt(nullptr), rows);

    // These dialects need a statement before and after inserting into an identity column, so both
    // flags must agree.
    bool identityInsert = d == &DBMSTYPE::ANTs || d == &DBMSTYPE::ASE || d->GetGroup() == DBMSGroup::SQLServer;
    EXPECT_EQ(d->IsIdentityInsertInit(), identityInsert);
    EXPECT_EQ(d->IsIdentityInsertConclude(), identityInsert);
    // Parsing is supported by the identity-insert dialects except ANTs, and by ASA and INFORMIX
    // besides. For ANTs the condition is false and the second part is false as well.
    EXPECT_EQ(d->IsParseSQLSupported(),
              identityInsert && d != &DBMSTYPE::ANTs ? true : (d == &DBMSTYPE::ASA || d == &DBMSTYPE::INFORMIX));
    EXPECT_EQ(d->CanCheckParamBindOffset(),
              !In(*d, {&DBMSTYPE::dBASE, &DBMSTYPE::Excel03, &DBMSTYPE::Excel07, &DBMSTYPE::Excel10,
                       &DBMSTYPE::GoogleSheets}));
    EXPECT_TRUE(d->CanCheckRowBindOffset());
    // True for SQLServer05 and SQLServer08 alone. SQLServer12 answers no, so code that means to
    // include it has to test for it separately.
    EXPECT_EQ(d->IsSQLServer05OrAbove(), d == &DBMSTYPE::SQLServer05 || d == &DBMSTYPE::SQLServer08);
  }
  EXPECT_TRUE(DBMSTYPE::Hana.IsIdentityDirectSupport());
  EXPECT_TRUE(DBMSTYPE::Hana.IsIdentityIndirectSupport());
  EXPECT_FALSE(DBMSTYPE::Firebird.IsIdentityDirectSupport());

  // One record is changed step by step from here on, so values not set again carry over to the
  // later checks.
  tagDataTypeNameInfo info;
  info.m_nDataType = -114;
  // A type code that INFORMIX accepts and Postgres doesn't: the list of suitable types belongs to
  // the dialect.
  EXPECT_TRUE(DBMSTYPE::INFORMIX.IsIdentityIndirectSupport(info));
  EXPECT_FALSE(DBMSTYPE::Postgres.IsIdentityIndirectSupport(info));
  info.m_nDataType = 2;
  // A decimal type can hold an identity only as a whole number, so 0 digits are accepted and 2 are
  // refused.
  info.m_nDecimalDigits = 0;
  EXPECT_TRUE(DBMSTYPE::Postgres.IsIdentityIndirectSupport(info));
  info.m_nDecimalDigits = 2;
  EXPECT_FALSE(DBMSTYPE::Postgres.IsIdentityIndirectSupport(info));
  // The digit count is still 2 here. The answer is yes all the same, so digits don't matter for
  // this type.
  info.m_nDataType = -6;
  EXPECT_TRUE(DBMSTYPE::GENERIC.IsIdentityIndirectSupport(info));

  std::string sql;
  // The last argument chooses on or off. The one before it is null here and "x" below, and appears
  // in neither text.
  EXPECT_STREQ(DBMSTYPE::SQLServer08.GetIdentityInsertSQL(sql, "dbo.t", nullptr, true), "set identity_insert dbo.t on");
  EXPECT_STREQ(DBMSTYPE::ASE.GetIdentityInsertSQL(sql, "t", "x", false), "set identity_insert t off");
}

TEST(DbmsTable, GetInfoFallbacksAndSideEffectWords) {
  // Starts at a value that no fallback below gives, so a call that reports success without writing
  // the result is noticed.
  uint32_t v = 99;
  EXPECT_TRUE(DBMSTYPE::Access07.GetSQLGetInfoFallback(93, v));
  EXPECT_EQ(v, 3u);
  EXPECT_TRUE(DBMSTYPE::TEXT.GetSQLGetInfoFallback(92, v));
  EXPECT_EQ(v, 5u);
  EXPECT_TRUE(DBMSTYPE::dBASE.GetSQLGetInfoFallback(28, v));
  EXPECT_EQ(v, 2u);
  EXPECT_TRUE(DBMSTYPE::Excel10.GetSQLGetInfoFallback(1, v));
  EXPECT_EQ(v, 0u);
  EXPECT_TRUE(DBMSTYPE::BigQuery.GetSQLGetInfoFallback(96, v));
  EXPECT_EQ(v, 3u);
  // Access07 has an answer for 93 and BigQuery has none. False tells the caller that there is no
  // fallback for this item.
  EXPECT_FALSE(DBMSTYPE::BigQuery.GetSQLGetInfoFallback(93, v));
  EXPECT_EQ(DBMSTYPE::Access16.GetSQLGetInfoFallbackMap().size(), 6u);
  EXPECT_TRUE(DBMSTYPE::Postgres.GetSQLGetInfoFallbackMap().empty());

  EXPECT_TRUE(DBMSTYPE::ORACLE.IsPossibleSideEffect("NEXTVAL"));
  // The overload for UTF-16 text must ignore case just like the one for char.
  EXPECT_TRUE(DBMSTYPE::Ingres.IsPossibleSideEffect(u"NextVal"));
  // The whole word has to match; a longer name that starts with it doesn't count.
  EXPECT_FALSE(DBMSTYPE::ORACLE.IsPossibleSideEffect("nextval2"));
  EXPECT_FALSE(DBMSTYPE::Postgres.IsPossibleSideEffect("nextval"));
  // The cast picks one of the two overloads, as a bare null pointer would fit both. Null is
  // accepted and means no side effect.
  EXPECT_FALSE(DBMSTYPE::ORACLE.IsPossibleSideEffect(static_cast<const char*>(nullptr)));
}

// Looks up the template that places size and digits after a type name. The key is the type code,
// then whether the size is missing, then whether the digits are. With type 2, size 10 and no
// digits the name-and-size template is found, which yields "numeric(10)".
TEST(DbmsTable, DataTypeDisplayTemplates) {
  const DBMSTYPE& g = DBMSTYPE::GENERIC;
  EXPECT_STREQ(g.GetDataTypeDisplay({12, false, true}), DBMSTYPE::NAMESIZE);
  EXPECT_STREQ(g.GetDataTypeDisplay({12, false, false}), DBMSTYPE::NAMESIZE);
  EXPECT_EQ(g.GetDataTypeDisplay({12, true, false}), nullptr);  // no size: bare name
  EXPECT_STREQ(g.GetDataTypeDisplay({3, false, false}), DBMSTYPE::NAMESIZESCALE);
  EXPECT_STREQ(g.GetDataTypeDisplay({2, false, true}), DBMSTYPE::NAMESIZE);
  // Null asks for the bare name, as for an integer, even though both size and digits are present.
  EXPECT_EQ(g.GetDataTypeDisplay({4, false, false}), nullptr);
  EXPECT_EQ(g.GetDataTypeDisplayMap().size(), 16u);

  // The notation is that of FormatMessage: %2!d! and %3!d! are the second and third values,
  // printed as integers. An interval doesn't need the type name, so the first value is unused.
  EXPECT_STREQ(DBMSTYPE::Mimer.GetDataTypeDisplay({110, false, true}), "INTERVAL DAY(%2!d!) TO SECOND(%3!d!)");
  EXPECT_STREQ(DBMSTYPE::Mimer.GetDataTypeDisplay({110, false, false}), "INTERVAL DAY(%2!d!) TO SECOND(%3!d!)");
  EXPECT_EQ(DBMSTYPE::Mimer.GetDataTypeDisplay({106, false, false}), nullptr);
  // The 16 general entries stay and Mimer adds 24, so its map has 40.
  EXPECT_EQ(DBMSTYPE::Mimer.GetDataTypeDisplayMap().size(), 16u + 24u);
  EXPECT_STREQ(DBMSTYPE::DB2.GetDataTypeDisplay({-95, false, true}), DBMSTYPE::NAMESIZE);
  // The entry tested for DB2 above must not leak into the maps of other dialects.
  EXPECT_EQ(DBMSTYPE::Postgres.GetDataTypeDisplay({-95, false, true}), nullptr);
}

// Collects rules that depend on type code, type name and size together: buffers, zero sizes,
// updatable columns, log levels and literals.
TEST(DbmsTable, DataTypeRules) {
  // Size 0 stands for varchar(max), which has no fixed upper length and needs a buffer that grows.
  // With 8000 a fixed one will do, and SQLServer2k knows no max types, so 0 means nothing special
  // there.
  EXPECT_TRUE(DBMSTYPE::SQLServer12.IsDynBuf(12, "varchar", 0, 0));
  EXPECT_FALSE(DBMSTYPE::SQLServer12.IsDynBuf(12, "varchar", 8000, 8000));
  EXPECT_FALSE(DBMSTYPE::SQLServer2k.IsDynBuf(12, "varchar", 0, 0));
  EXPECT_TRUE(DBMSTYPE::SQLServer05.IsDynBuf(-10, "ntext", 1073741823, 0));
  EXPECT_TRUE(DBMSTYPE::Snowflake.IsDynBuf(2004, "OBJECT", 16777216, 0));
  // Here 0 is a real answer for the column size and not a sign of missing information; SQLServer08
  // and Postgres treat it otherwise for the types tested.
  EXPECT_TRUE(DBMSTYPE::Snowflake.IsValidZeroColumnSize(2005));
  EXPECT_FALSE(DBMSTYPE::SQLServer08.IsValidZeroColumnSize(2005));
  EXPECT_FALSE(DBMSTYPE::Postgres.IsValidZeroColumnSize(12));
  // SQLite doesn't enforce a declared length, so a value in nchar(10) may be longer than 10 and
  // must not be given a fixed buffer. Numbers are not affected.
  EXPECT_TRUE(DBMSTYPE::SQLite.IsDynBuf(-8, "nchar", 10, 20));
  EXPECT_FALSE(DBMSTYPE::SQLite.IsDynBuf(4, "integer", 10, 4));
  EXPECT_FALSE(DBMSTYPE::Postgres.IsDynBuf(12, "varchar", 10, 10));
  // A long text type gets a growing buffer whatever size is reported, even as small as 10.
  EXPECT_TRUE(DBMSTYPE::Postgres.IsDynBuf(-1, "text", 10, 10));

  // A row-version binary is told from other binaries by its type name alone.
  EXPECT_FALSE(DBMSTYPE::SQLServer08.IsUpdatable(-2, "TIMESTAMP"));
  // SQL Server fills such a column itself, so it must stay out of inserts and updates. The
  // comparison ignores case, as the drivers' spelling differs.
  EXPECT_FALSE(DBMSTYPE::SQLServer2k.IsUpdatable(-2, "timestamp"));
  EXPECT_FALSE(DBMSTYPE::SQLServer12.IsUpdatable(-2, "timestamp"));
  EXPECT_TRUE(DBMSTYPE::SQLServer08.IsUpdatable(-2, "binary"));
  // Without a type name the column can't be recognised and is taken as updatable.
  EXPECT_TRUE(DBMSTYPE::SQLServer08.IsUpdatable(-2, ""));
  // The name has this meaning for SQL Server only.
  EXPECT_TRUE(DBMSTYPE::Postgres.IsUpdatable(-2, "timestamp"));

  EXPECT_EQ(&DBMSTYPE::GENERIC.GetLogType(nullptr, 0), &LOGTYPE::INFORMATION);
  EXPECT_EQ(&DBMSTYPE::GENERIC.GetLogType(nullptr, 1), &LOGTYPE::SUCCESS_WITH_INFO);
  // 100 is logged as an error here, in line with GetEndTran, which rolls back on it.
  EXPECT_EQ(&DBMSTYPE::GENERIC.GetLogType(nullptr, 100), &LOGTYPE::ERR);
  EXPECT_EQ(&DBMSTYPE::GENERIC.GetLogType(nullptr, -1), &LOGTYPE::ERR);

  // Decides how string literals are written. Where a backslash is an escape it must be doubled, or
  // the text changes; where it is an ordinary character, doubling would add one.
  EXPECT_TRUE(DBMSTYPE::MariaDB.IsBackslashEscape());
  EXPECT_TRUE(DBMSTYPE::TiDB.IsBackslashEscape());
  EXPECT_FALSE(DBMSTYPE::Postgres.IsBackslashEscape());
  EXPECT_FALSE(DBMSTYPE::SQLite.IsBackslashEscape());

  using NF = DBMSTYPE::NONFINITE_LITERAL;
  // Infinity and similar values need special spelling. Postgres has names for them; SQLite has
  // none but reads a number too large for a double, such as 9e999, as infinity; the None dialects
  // have no literal to write.
  EXPECT_EQ(DBMSTYPE::Postgres.GetNonFiniteLiteral(), NF::Names);
  EXPECT_EQ(DBMSTYPE::SQLite.GetNonFiniteLiteral(), NF::Overflow);
  EXPECT_EQ(DBMSTYPE::MariaDB.GetNonFiniteLiteral(), NF::None);
  EXPECT_EQ(DBMSTYPE::GENERIC.GetNonFiniteLiteral(), NF::None);
}

TEST(DbmsNameTerm, CodesAndTerms) {
  // Codes may come padded with blanks from a fixed-width column, here 7 letters and 3 blanks; the
  // padding is ignored but, as shown below, case is not.
  EXPECT_EQ(&DBMSNAMETERM::GetFromCD("CATTERM   "), &DBMSNAMETERM::Catalog);
  // An unknown code gives the None object, so callers always get something they can use.
  EXPECT_EQ(&DBMSNAMETERM::GetFromCD("whatever"), &DBMSNAMETERM::None);
  EXPECT_TRUE(DBMSNAMETERM::Schema.IsCD("SCHTERM "));
  EXPECT_FALSE(DBMSNAMETERM::Schema.IsCD("schterm"));
  EXPECT_EQ(DBMSNAMETERM::None.GetID(), 0u);
  EXPECT_EQ(DBMSNAMETERM::Schema.GetID(), 2u);
  EXPECT_STREQ(DBMSNAMETERM::Catalog.GetLabel(), "Catalog Term");

  tagDBMSConnFacts facts;
  facts.m_strCatalogTerm = "database";
  facts.m_strSchemaTerm = "owner";
  EXPECT_EQ(DBMSNAMETERM::Catalog.GetTerm(&facts), "database");
  EXPECT_EQ(DBMSNAMETERM::Schema.GetTerm(&facts), "owner");
  // None has no word of its own and returns an empty text even when the facts hold both terms.
  EXPECT_EQ(DBMSNAMETERM::None.GetTerm(&facts), "");
}

// A name may go unquoted only if the server would read back exactly the same name. That depends on
// the characters allowed, on the first character and on how the server folds case.
TEST(DbmsIdentifiers, NamesThatAreNotRegularIdentifiersMustBeQuoted) {
  const struct {
    const DBMSTYPE* d;
    const char* name;
    // GENERIC and ORACLE fold to upper case, so "emp" must be quoted there, while Postgres folds
    // to lower case and "customer" may stay bare. A digit, or $ in Postgres, is refused in first
    // place only; letters outside ASCII are quoted, and an empty name is not.
    bool quote;
  } cases[] = {
      {&DBMSTYPE::GENERIC, "CUSTOMER", false},
      {&DBMSTYPE::GENERIC, "Customer", true},  // unquoted it would become CUSTOMER
      {&DBMSTYPE::GENERIC, "my table", true},
      {&DBMSTYPE::GENERIC, "A.B", true},
      {&DBMSTYPE::GENERIC, "A;B", true},
      {&DBMSTYPE::GENERIC, "A\"B", true},
      {&DBMSTYPE::GENERIC, "1ST", true},
      {&DBMSTYPE::GENERIC, "_X1", false},
      {&DBMSTYPE::GENERIC, "", false},
      {&DBMSTYPE::Postgres, "customer", false},
      {&DBMSTYPE::Postgres, "Customer", true},
      {&DBMSTYPE::Postgres, "a$b", false},
      {&DBMSTYPE::Postgres, "$ab", true},
      {&DBMSTYPE::Postgres, "caf\xC3\xA9", true},
      {&DBMSTYPE::MariaDB, "MixedCase", false},  // case is kept either way
      {&DBMSTYPE::MariaDB, "back`tick", true},
      {&DBMSTYPE::SQLite, "semi;colon", true},
      {&DBMSTYPE::SQLite, "Plain_Name2", false},
      {&DBMSTYPE::ORACLE, "EMP#1", false},
      {&DBMSTYPE::ORACLE, "emp", true},
      {&DBMSTYPE::Ingres, "a$b", true},  // $ is one of Ingres's must-quote characters
      // SQL Server: #, $, @ and _ belong to regular identifiers.
      {&DBMSTYPE::SQLServer08, "#tmp$1", false},
      {&DBMSTYPE::SQLServer08, "_x@y", false},
      {&DBMSTYPE::SQLServer08, "order-id", true},
      {&DBMSTYPE::SQLServer12, "two words", true},
      {&DBMSTYPE::SQLServer12, "1abc", true},
      {&DBMSTYPE::SQLServer12, "MixedCase", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.d->IsMustQuoteIdentifier(c.name), c.quote) << c.d->GetCD() << " " << c.name;
  // The blank is in both lists; Ingres adds $, which is why "a$b" is quoted there and not in
  // Postgres.
  EXPECT_STREQ(DBMSTYPE::Ingres.GetIdentifierMustQuoteChars(), " $");
  EXPECT_STREQ(DBMSTYPE::Postgres.GetIdentifierMustQuoteChars(), " ");
}

TEST(DbmsIdentifiers, QuotingDoublesEmbeddedQuotes) {
  std::string out;
  EXPECT_STREQ(DBMSTYPE::QuoteIdentifier(out, "plain", "\""), "\"plain\"");
  // Both quotes in the name are doubled and two are put around it: 4 characters become 6, then 8.
  EXPECT_STREQ(DBMSTYPE::QuoteIdentifier(out, "a\"b\"", "\""), "\"a\"\"b\"\"\"");
  // Quotes already present are taken as part of the name. Quoting twice therefore gives a
  // different name, so callers must pass the raw name and do it once.
  EXPECT_STREQ(DBMSTYPE::QuoteIdentifier(out, "\"already\"", "\""), "\"\"\"already\"\"\"");
  EXPECT_STREQ(DBMSTYPE::QuoteIdentifier(out, "a`b", "`"), "`a``b`");
  // A bracket is closed by its counterpart, so only ] ends the name early and is doubled; [ stays
  // single.
  EXPECT_STREQ(DBMSTYPE::QuoteIdentifier(out, "a]b[", "["), "[a]]b[]");
  // An empty quote string means that the driver has none, and the name comes back unchanged.
  EXPECT_STREQ(DBMSTYPE::QuoteIdentifier(out, "x", ""), "x");
}

// Versions are compared part by part as numbers. Compared as text, "9.6" would come after "10",
// because 9 is greater than 1, and servers would be given the wrong dialect.
TEST(DbmsVersions, CompareAsNumbers) {
  EXPECT_LT(DBMSTYPE::CompareVersion("9.6", "10"), 0);
  EXPECT_LT(DBMSTYPE::CompareVersion("10.50.1600", "11"), 0);
  EXPECT_LT(DBMSTYPE::CompareVersion("9.0", "11"), 0);
  // Leading zeros and a dot at the end make no difference, so the padded form of drivers equals
  // the short one.
  EXPECT_EQ(DBMSTYPE::CompareVersion("09", "9."), 0);
  // Missing parts count as 0: 8 is read as 8.0.0, and 33 is more than 0. For the same reason
  // 12.00.0000 equals 12 below.
  EXPECT_GT(DBMSTYPE::CompareVersion("8.0.33", "8"), 0);
  EXPECT_EQ(DBMSTYPE::CompareVersion("12.00.0000", "12"), 0);
  // The third part decides, 6 against a missing 0; the text after it does no harm.
  EXPECT_GT(DBMSTYPE::CompareVersion("10.11.6-MariaDB", "10.11"), 0);
  EXPECT_LT(DBMSTYPE::CompareVersion("", "1"), 0);
  // Text without any number compares like an empty version, which in turn is below "1".
  EXPECT_EQ(DBMSTYPE::CompareVersion("abc", ""), 0);
}
