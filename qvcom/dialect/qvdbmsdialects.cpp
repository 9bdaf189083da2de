// The dialect classes and every dialect constant. The vocabularies the
// dialects refer to and the eighty dialects are defined in this one file, in
// this order, so that their construction order (and so the dialect ids) is
// fixed whatever the link order of the library.
#include "qvcom/dialect/qvdbmsdialects.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <pwd.h>
#include <unistd.h>

#include <strings.h>

#include <array>
#include <cstring>

// ---------------------------------------------------------------------------
// Vocabularies

uint32_t DBMSNAMETERM::m_cID = 0;

// The map is a function-local static, so it is built on first use. The term constructors run
// during static initialisation and write to it, and a plain static member could still be
// unconstructed at that point.
std::map<std::string, const DBMSNAMETERM*>& DBMSNAMETERM::MapCD() {
  static std::map<std::string, const DBMSNAMETERM*> map;
  return map;
}

// Takes the next id from the shared counter and registers the object's own address under its code,
// so a term must live as long as the map is used. The code is stored here untrimmed while lookups
// trim theirs, so a term has to be declared with its code already in trimmed form. A second term
// with the same code would replace the first in the map.
DBMSNAMETERM::DBMSNAMETERM(const char* cd, const char* label) : m_nID(m_cID++), m_szCD(cd), m_szLabel(label) {
  MapCD()[cd] = this;
}

// Trims the argument the same way as GetFromCD, so a code accepted by one is accepted by the
// other.
bool DBMSNAMETERM::IsCD(const char* cd) const { return qvconst_detail::TrimCode(cd) == m_szCD; }

// An unknown code yields None rather than a failure, so callers get a usable reference without a
// null check. A caller that must tell unknown from none has to compare the code itself.
const DBMSNAMETERM& DBMSNAMETERM::GetFromCD(const char* cd) {
  const auto& map = MapCD();
  auto it = map.find(qvconst_detail::TrimCode(cd));
  return it == map.end() ? None : *it->second;
}

// The word comes from the connection, because each product has its own name for this level.
// Without a connection the result is an empty string, not the label.
std::string DBMSNAMETERM_Catalog::GetTerm(const IDBMSConnFacts* conn) const {
  return conn ? conn->GetCatalogTerm() : std::string();
}

std::string DBMSNAMETERM_Schema::GetTerm(const IDBMSConnFacts* conn) const {
  return conn ? conn->GetSchemaTerm() : std::string();
}

namespace {
// Gives None a concrete object to refer to. It adds no behaviour to the base class.
class DBMSNAMETERM_None : public DBMSNAMETERM {
 public:
  DBMSNAMETERM_None() : DBMSNAMETERM("", "None") {}
};
// Construction order within a file is declaration order, and each constructor takes the next id,
// so reordering these three lines would renumber the terms.
const DBMSNAMETERM_None s_termNone;
const DBMSNAMETERM_Catalog s_termCatalog;
const DBMSNAMETERM_Schema s_termSchema;
}  // namespace

// The public names are references to the file-local objects above. Binding a reference to a static
// object needs no run-time code, so the names are bound before any constructor runs, although the
// objects themselves are constructed later, in their turn.
const DBMSNAMETERM& DBMSNAMETERM::None = s_termNone;
const DBMSNAMETERM& DBMSNAMETERM::Catalog = s_termCatalog;
const DBMSNAMETERM& DBMSNAMETERM::Schema = s_termSchema;

uint32_t DBMSGroup::m_cID = 0;
// The groups must stay above the dialect objects: every dialect constructor is handed one of them,
// and statics in one file are constructed from top to bottom.
const DBMSGroup DBMSGroup::None("");
const DBMSGroup DBMSGroup::Access("ACC");
const DBMSGroup DBMSGroup::Excel("EXCEL");
const DBMSGroup DBMSGroup::MySQL("MYSQL");
const DBMSGroup DBMSGroup::SQLServer("SQLServer");
const DBMSGroup DBMSGroup::Postgres("Postgres");

uint32_t PSQLType::m_cID = 0;
// Defined ahead of the dialects for the same reason as the groups. In this file IB is passed by
// Firebird and InterBase, and the other dialects pass Default.
const PSQLType PSQLType::Default("PSQLDFLT");
const PSQLType PSQLType::IB("PSQLIB");

// ---------------------------------------------------------------------------
// The list of dialects lives here with the dialects themselves: whoever asks
// for the list links this file, and with it every dialect.

uint32_t DBMSTYPE::m_cID = 0;

// Built on first use, like the term map, so that code running during static initialisation finds a
// constructed vector whichever file it is in.
std::vector<const DBMSTYPE*>& DBMSTYPE::Values() {
  static std::vector<const DBMSTYPE*> values;
  return values;
}

// The read-only door to the same vector that Values() hands out for writing. No copy is made, so
// the reference stays valid for the rest of the run.
const std::vector<const DBMSTYPE*>& DBMSTYPE::GetValues() { return Values(); }

// ---------------------------------------------------------------------------
// Dialect classes

namespace {
// Stands for the absence of an image number in SetNames and SetSmallImage. Zero is not used for
// this.
constexpr uint32_t NoImage = 0xFFFFFFFFu;
// Marks a dialect with no limit on the rows of one insert. It has the same bits as NoImage but a
// separate name, since the two are unrelated.
constexpr uint32_t NoMaximum = 0xFFFFFFFFu;

// The schemata view has one row per database, so filtering on the current one leaves a single row.
// This relies on a default database being selected: without one, database() is null and no row
// matches.
const char* const MySQLOneRow = "from information_schema.schemata where schema_name = database()";

// SQLGetInfo info types answered in place of drivers that cannot.
constexpr uint16_t InfoMaxConcurrentActivities = 1;     // SQL_MAX_CONCURRENT_ACTIVITIES
constexpr uint16_t InfoIdentifierCase = 28;             // SQL_IDENTIFIER_CASE
constexpr uint16_t InfoCatalogUsage = 92;               // SQL_CATALOG_USAGE
constexpr uint16_t InfoQuotedIdentifierCase = 93;       // SQL_QUOTED_IDENTIFIER_CASE
constexpr uint16_t InfoUnion = 96;                      // SQL_UNION
constexpr uint16_t InfoCatalogLocation = 114;           // SQL_CATALOG_LOCATION

// The answers the file drivers (Access, dBASE, Excel, text) get wrong or do
// not give: the same six for each, three of them told apart by driver.
struct InfoFallback {
  uint16_t info;
  // Wide enough for either kind of answer used here: ODBC defines some of these info types as
  // 16-bit values and others, such as SQL_UNION, as 32-bit masks.
  uint32_t value;
};
// The arguments use ODBC's own codes. For the two case answers, 2 is lower, 3 is sensitive and 4
// is mixed. Catalog usage is a bit mask: 13 is 1 + 4 + 8, so catalogs are allowed in data
// statements, table definitions and index definitions, while 5 is 1 + 4 and leaves out index
// definitions. The first two arguments are both plain numbers, so swapping them would compile
// without complaint.
std::array<InfoFallback, 6> FileDriverInfo(uint32_t quotedIdentifierCase, uint32_t identifierCase,
                                           uint32_t catalogUsage) {
  // The fixed answers are, in order: 3 for SQL_UNION, the bits for UNION and UNION ALL together; 1
  // for the catalog standing at the start of a qualified name; and 0 for no known limit on
  // concurrent activities. The array size must match the number of entries, because a missing one
  // would be filled with zeros and still be registered by the callers' loops.
  return {{{InfoQuotedIdentifierCase, quotedIdentifierCase},
           {InfoIdentifierCase, identifierCase},
           {InfoUnion, 3},
           {InfoCatalogUsage, catalogUsage},
           {InfoCatalogLocation, 1},
           {InfoMaxConcurrentActivities, 0}}};
}

// The standard savepoint statements, which most dialects that keep
// savepoints take.
const char* const SavepointSQL = "Savepoint %1!s!";
// %1!s! marks where the savepoint name goes: insert number 1, formatted as a string. With the name
// sp1 the text becomes "Rollback to savepoint sp1". A dialect with other syntax must keep the same
// insert number.
const char* const RollbackToSavepointSQL = "Rollback to savepoint %1!s!";
}  // namespace

// The dialect that stands for no product at all. It has no image, unlike GENERIC below, which
// stands for a product without a dialect of its own and carries a real image number.
DBMSTYPE_None::DBMSTYPE_None() : DBMSTYPE("", DBMSGroup::None, PSQLType::Default) {
  SetNames("", "None", "", NoImage);
}

DBMSTYPE_Generic::DBMSTYPE_Generic() : DBMSTYPE("GENERIC", DBMSGroup::None, PSQLType::Default) {
  SetNames("Generic", "Generic", "generic", 8240);
}

// Holds what the Access versions have in common. It sets no names, so each version's constructor
// calls SetNames itself after this one has run.
DBMSTYPE_Access::DBMSTYPE_Access(const char* cd) : DBMSTYPE(cd, DBMSGroup::Access, PSQLType::Default) {
  // Access has no built-in one-row table, so a system table is filtered on its Id to give a select
  // exactly one row to work on.
  SetOneRowFromClause("from MSysAccessStorage where Id = 1");
  SetDummyTable(nullptr, nullptr, "MSysAccessStorage");
  m_szBeginTran = "begin transaction";
  m_nDefaultCommitInterval = 1;
  m_szLastIdentitySQL = "select @@identity";
  SetFoldCase(IDENTIFIERCASE::Original);
  // The array is a temporary, and the range-for keeps it alive until the loop ends. With 3, 4 and
  // 13, quoted identifiers are reported as case sensitive and plain ones as mixed case, and
  // catalogs are allowed in index definitions too.
  for (const InfoFallback& f : FileDriverInfo(3, 4, 13)) AddGetInfoFallback(f.info, f.value);
}
// The versions show the same names to the user. What separates them is the code passed to the base
// and the image number.
DBMSTYPE_Access03::DBMSTYPE_Access03() : DBMSTYPE_Access("ACC03") { SetNames("Access", "Access", "acc", 8660); }
DBMSTYPE_Access07::DBMSTYPE_Access07() : DBMSTYPE_Access("ACC07") { SetNames("Access", "Access", "acc", 8690); }
// No base constructor is named here, so the code is whatever the base's default constructor in the
// header supplies. The same goes for the next two versions.
DBMSTYPE_Access10::DBMSTYPE_Access10() { SetNames("Access", "Access", "acc", 8720); }
DBMSTYPE_Access13::DBMSTYPE_Access13() { SetNames("Access", "Access", "acc", 8750); }
DBMSTYPE_Access16::DBMSTYPE_Access16() { SetNames("Access", "Access", "acc", 8780); }

DBMSTYPE_Adabas::DBMSTYPE_Adabas() : DBMSTYPE("ADABASE", DBMSGroup::None, PSQLType::Default) {
  SetNames("Adabas", "Adabas", "ada", 8240);
  SetOneRowFromClause("from dual");
}

DBMSTYPE_Advantage::DBMSTYPE_Advantage() : DBMSTYPE("ADS", DBMSGroup::None, PSQLType::Default) {
  SetNames("Advantage", "Advantage", "ads", 9080);
  SetOneRowFromClause("from system.iota");
  m_szBeginTran = "begin tran";
  SetRepository(nullptr, "", "", "", "");
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPE_ANTs::DBMSTYPE_ANTs() : DBMSTYPE("ANTS", DBMSGroup::None, PSQLType::Default) {
  SetNames("ANTs", "ANTs", "ants", 8240);
  SetOneRowFromClause("from dual");
  SetSelectFromRequired(false, true, false);
  SetDummyTable(nullptr, "SYSTEM", "TABLE_OF_USERS");
  m_szBeginTran = "begin tran";
  m_bIdentityInsertInitConclude = true;
}

DBMSTYPE_ASA::DBMSTYPE_ASA() : DBMSTYPE("ASA", DBMSGroup::None, PSQLType::Default) {
  SetNames("SQL Anywhere", "ASA", "asa", 8570);
  m_szBeginTran = "begin tran";
  SetSavePoints(SavepointSQL, RollbackToSavepointSQL);
  m_szDatabaseCharacterSetSQL = "select DB_PROPERTY('CharSet')";
  SetRepository(nullptr, "ostrel_group", "group", "", "GR");
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTypeASE::DBMSTypeASE() : DBMSTYPE("ASE", DBMSGroup::None, PSQLType::Default) {
  SetNames("ASE", "ASE", "ase", 8540);
  SetDummyTable(nullptr, "dbo", "sysusers");
  m_szBeginTran = "begin tran";
  m_szDBMSVersionSQL = "select @@version";
  m_szUser = "user";
  SetRepository(nullptr, "ostrel_group", "group", "", "GR");
  m_bIdentityInsertInitConclude = true;
  m_szLastIdentitySQL = "select @@identity";
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPEBigQuery::DBMSTYPEBigQuery() : DBMSTYPE("BIGQUERY", DBMSGroup::None, PSQLType::Default) {
  SetNames("BigQuery", "BigQuery", "bq", 9140);
  // The inner select has no from clause and therefore yields exactly one row, which makes it a
  // one-row source without the need for a real table.
  SetOneRowFromClause("from (select SESSION_USER())");
  SetSelectFromRequired(false, true, true);
  // Just this one answer is replaced: 3 is the UNION bit plus the UNION ALL bit. The other info
  // types keep coming from the driver.
  AddGetInfoFallback(InfoUnion, 3);
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPE_Cache::DBMSTYPE_Cache() : DBMSTYPE("CACHE", DBMSGroup::None, PSQLType::Default) {
  SetNames("Cache", "cache", "cache", 8240);
  SetOneRowFromClause("from %TSQL_sys.snf");
  SetSelectFromRequired(false, true, true);
  SetFoldCase(IDENTIFIERCASE::Original);
}

// Delegates to the constructor that takes a code, which the PostgreSQL-based products share. That
// one sets no names, so this constructor and each derived one must call SetNames.
DBMSTYPEPostgres::DBMSTYPEPostgres() : DBMSTYPEPostgres("PG") { SetNames("Postgres", "pg", "pg", 8510); }

// An expression such as a sum has no declared precision, and the driver then reports 28, which
// says nothing about the real length of the value. A numeric column reported with size 28
// therefore gives true, while one with size 10 is left to the base rule. A column really declared
// with precision 28 cannot be told apart and is treated the same way.
bool DBMSTYPEPostgres::IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize,
                                int64_t bufferLength) const {
  constexpr int16_t Numeric = 2, Decimal = 3;
  constexpr uint64_t UnconstrainedNumericSize = 28;  // psqlODBC's precision for an unknown one
  if ((sqlType == Numeric || sqlType == Decimal) && columnSize == UnconstrainedNumericSize) return true;
  return DBMSTYPE::IsDynBuf(sqlType, typeName, columnSize, bufferLength);
}

// Runs to its end before the body of any derived constructor, so CRDB can replace single settings
// afterwards. A change made here reaches Postgres, Citus, EDB, CRDB and YugabyteDB alike.
DBMSTYPEPostgres::DBMSTYPEPostgres(const char* cd) : DBMSTYPE(cd, DBMSGroup::Postgres, PSQLType::Default) {
  m_szBeginTran = "begin transaction";
  SetSavePoints(SavepointSQL, RollbackToSavepointSQL);
  m_szDBMSVersionSQL = "select version()";
  // Name first, version second. GetDBMSTypeFromExtendInfo reads extension pairs in that order when
  // it looks for Citus.
  m_szDBMSExtensionsSQL = "select extname, extversion from pg_extension";
  // The function returns null when the connection runs over a Unix-domain socket, so a missing
  // port is a normal answer.
  m_szPortSQL = "select inet_server_port()";
  SetRepository(nullptr, "ostrel_group", "group", "", "GPR");
  m_nIdentityColumnSupport = 3;
  m_nMaxRowPerInsert = NoMaximum;
  // Returns the last value drawn from any sequence in this session, and raises an error if the
  // session has not drawn one yet. It therefore belongs directly after the insert whose key is
  // wanted.
  m_szLastIdentitySQL = "select lastval()";
  // PostgreSQL folds unquoted identifiers to lower case, so names have to be compared and
  // generated in that form.
  SetFoldCase(IDENTIFIERCASE::Lower);
}

// Shares the code PG with Postgres and EDB, so the code alone does not tell the three apart.
// GetDBMSTypeFromExtendInfo does that from facts of the live connection.
DBMSTypeCitus::DBMSTypeCitus() : DBMSTYPEPostgres("PG") { SetNames("Citus", "pg", "pg", 9710); }

DBMSTypeClickHouse::DBMSTypeClickHouse() : DBMSTYPE("CLKHS", DBMSGroup::None, PSQLType::Default) {
  SetNames("ClickHouse", "ClickHouse", "clkhs", 9620);
  m_szDBMSVersionSQL = "select value from system.build_options where name = 'VERSION_FULL'";
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTypeCouchbase::DBMSTypeCouchbase() : DBMSTYPE("COUCHB", DBMSGroup::None, PSQLType::Default) {
  SetNames("Couchbase", "Couchbase", "couch", 9650);
}

DBMSTypeCrateDB::DBMSTypeCrateDB() : DBMSTYPE("CRATEDB", DBMSGroup::None, PSQLType::Default) {
  SetNames("CrateDB", "CrateDB", "crtdb", 9500);
  SetFoldCase(IDENTIFIERCASE::Lower);
}

// Starts from the PostgreSQL settings and then changes those that differ. The order matters, since
// the assignments below overwrite values the base constructor has just set.
DBMSTYPECRDB::DBMSTYPECRDB() : DBMSTYPEPostgres("CRDB") {
  SetNames("CrDB", "pg", "pg", 9350);
  m_szClusterIDSQL = "select value from crdb_internal.node_build_info where field = 'ClusterID'";
  SetRepository(nullptr, "ostrel_group", "group", "", "GR");
  // Makes CockroachDB back serial columns with real sequences. By default it fills them with large
  // row ids that do not count up one by one.
  m_szCrtSchemaInitSession = "set serial_normalization = sql_sequence";
  // Null withdraws the lastval() query inherited from the PostgreSQL settings, so this dialect
  // offers no statement for the last identity.
  m_szLastIdentitySQL = nullptr;
}

DBMSTYPE_Daffodil::DBMSTYPE_Daffodil() : DBMSTYPE("DAF", DBMSGroup::None, PSQLType::Default) {
  SetNames("Daffodil", "Daffodil", "daf", 8240);
  SetOneRowFromClause("from system.information_schema.dualSystemTable");
  SetDummyTable("system", "information_schema", "dualSystemTable");
}

DBMSTYPE_DB2::DBMSTYPE_DB2() : DBMSTYPE("DB2", DBMSGroup::None, PSQLType::Default) {
  SetNames("DB2", "DB2", "db2", 8630);
  SetOneRowFromClause("from sysibm.sysdummy1");
  SetDummyTable(nullptr, "sysibm", "sysdummy1");
  // DB2 demands the "on rollback retain cursors" clause when a savepoint is set, so the shared
  // SavepointSQL text cannot be used. The rollback text happens to equal the shared one.
  SetSavePoints("Savepoint %1!s! on rollback retain cursors", "Rollback to savepoint %1!s!");
  m_szServerNameSQL = "select INST_NAME FROM SYSIBMADM.ENV_INST_INFO";
  SetRepository(nullptr, "OSTRELGR", "group", "alias", "GOPR");
  m_nIdentityColumnSupport = 3;
  m_nMaxRowPerInsert = NoMaximum;
  AddDataTypeDisplay(-95, NAMESIZE, false);
  AddDataTypeDisplay(-96, NAMESIZE, false);
}

DBMSTypedBASE::DBMSTypedBASE() : DBMSTYPE("DBASE", DBMSGroup::None, PSQLType::Default) {
  SetNames("dBASE", "dBASE", "dbase", 9410);
  m_bCanCheckParamBindOffset = false;
  // Both kinds of identifier are reported as lower case here (2 and 2), where Access reports 3 and
  // 4. The catalog usage of 13 is the same as for Access.
  for (const InfoFallback& f : FileDriverInfo(2, 2, 13)) AddGetInfoFallback(f.info, f.value);
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPE_DBISAM::DBMSTYPE_DBISAM() : DBMSTYPE("DBISAM", DBMSGroup::None, PSQLType::Default) {
  SetNames("DBISAM", "dbisam", "dbi", 8240);
}

DBMSTypeDBMaker::DBMSTypeDBMaker() : DBMSTYPE("DBMAKER", DBMSGroup::None, PSQLType::Default) {
  SetNames("DBMaker", "DBMaker", "dbmaker", 9440);
  // The table has one row per user, and comparing with the current user leaves one of them.
  // FairCom, FrontBase, Linter, Pervasive, Teradata, ThinkSQL and Virtuoso below get their single
  // row in the same way.
  SetOneRowFromClause("from sysauthuser where user() = user_name");
  SetSelectFromRequired(false, true, true);
  m_bBindCountRows64AsChar = true;
}

DBMSTYPE_Derby::DBMSTYPE_Derby() : DBMSTYPE("DERBY", DBMSGroup::None, PSQLType::Default) {
  SetNames("Derby", "Derby", "derb", 8960);
  SetOneRowFromClause("from sysibm.sysdummy1");
  SetDummyTable(nullptr, "sysibm", "sysdummy1");
  // The join with SYSTABLES drops schemas that hold no table. It also yields one row per table, so
  // distinct is needed to bring the result back to one row per schema.
  m_szTableAllSchemasSQL =
      "select distinct(SCHEMANAME) from SYS.SYSSCHEMAS s, SYS.SYSTABLES t where s.SCHEMAID = t.SCHEMAID order by 1";
}

DBMSTYPE_Empress::DBMSTYPE_Empress() : DBMSTYPE("EMP", DBMSGroup::None, PSQLType::Default) {
  SetNames("Empress", "Empress", "emp", 8240);
  // The catalog table lists itself, so filtering on its own name gives exactly one row. HSQLDB,
  // Ocelot, RDM and SQLBase below use the same device.
  SetOneRowFromClause("from sys_tables where tab_name = 'sys_tables' and tab_type = 'system'");
  SetDummyTable(nullptr, nullptr, "sys_tables");
}

DBMSTypeEDB::DBMSTypeEDB() : DBMSTYPEPostgres("PG") { SetNames("EDB", "pg", "pg", 9530); }

DBMSTypeExasol::DBMSTypeExasol() : DBMSTYPE("EXASOL", DBMSGroup::None, PSQLType::Default) {
  SetNames("Exasol", "Exasol", "exa", 9830);
  SetOneRowFromClause("from dual");
}

// Settings common to the Excel versions; as with Access, the versions add their names. The last
// fallback argument is 5 rather than 13, so catalogs are not reported as usable in index
// definitions.
DBMSTYPE_Excel::DBMSTYPE_Excel(const char* cd) : DBMSTYPE(cd, DBMSGroup::Excel, PSQLType::Default) {
  SetSelectFromRequired(false, false, true);
  m_bCanCheckParamBindOffset = false;
  for (const InfoFallback& f : FileDriverInfo(4, 4, 5)) AddGetInfoFallback(f.info, f.value);
  SetFoldCase(IDENTIFIERCASE::Original);
}
DBMSTYPE_Excel03::DBMSTYPE_Excel03() : DBMSTYPE_Excel("EXCEL03") { SetNames("Excel", "Excel", "excel", 8840); }
DBMSTYPE_Excel07::DBMSTYPE_Excel07() : DBMSTYPE_Excel("EXCEL07") { SetNames("Excel", "Excel", "excel", 8870); }
DBMSTYPE_Excel10::DBMSTYPE_Excel10() { SetNames("Excel", "Excel", "excel", 8900); }

DBMSTYPE_FairCom::DBMSTYPE_FairCom() : DBMSTYPE("FAIRCOM", DBMSGroup::None, PSQLType::Default) {
  SetNames("FairCom", "c-tree", "fc", 8240);
  SetSmallImage(NoImage);
  SetOneRowFromClause("from sysdbauth where grantee = user()");
  SetDummyTable(nullptr, "admin", "sysdbauth");
}

DBMSTYPE_FileMaker::DBMSTYPE_FileMaker() : DBMSTYPE("FM", DBMSGroup::None, PSQLType::Default) {
  SetNames("FileMaker", "FileMaker", "fmp", 8990);
  SetSelectFromRequired(false, false, true);
}

DBMSTypeFirebird::DBMSTypeFirebird() : DBMSTYPE("FB", DBMSGroup::None, PSQLType::IB) {
  SetNames("Firebird", "Firebird", "fb", 8270);
  // rdb$database is a system table that holds exactly one row, so it needs no where clause.
  // InterBase below shares it, as it shares the PSQLType.
  SetOneRowFromClause("from rdb$database");
  m_szBeginTran = "set transaction";
  SetRepository(nullptr, "ostrel_role", "role", "", "TP");
  m_nIdentityColumnSupport = 2;
}

DBMSTYPE_FourD::DBMSTYPE_FourD() : DBMSTYPE("4D", DBMSGroup::None, PSQLType::Default) {
  SetNames("4D", "4D", "4D", 8240);
  SetOneRowFromClause("from _user_schemas where schema_name = 'DEFAULT_SCHEMA'");
}

DBMSTYPE_FrontBase::DBMSTYPE_FrontBase() : DBMSTYPE("FRNTB", DBMSGroup::None, PSQLType::Default) {
  SetNames("FrontBase", "FrontBase", "frntb", 9290);
  SetOneRowFromClause("from information_schema.users where upper(user_name) = upper(user)");
  SetDummyTable(nullptr, "information_schema", "users");
}

DBMSTypeGoogleSheets::DBMSTypeGoogleSheets() : DBMSTYPE("GSHEET", DBMSGroup::None, PSQLType::Default) {
  SetNames("GoogleSheets", "GoogleSheets", "GSHEET ", 9770);
  m_bCanCheckParamBindOffset = false;
}

DBMSTYPE_H2::DBMSTYPE_H2() : DBMSTYPE("H2", DBMSGroup::None, PSQLType::Default) { SetNames("H2", "H2", "h2", 8240); }

DBMSTypeHANA::DBMSTypeHANA() : DBMSTYPE("HANA", DBMSGroup::None, PSQLType::Default) {
  SetNames("Hana", "Hana", "hana", 9050);
  SetOneRowFromClause("from dummy");
  SetDummyTable(nullptr, nullptr, "dummy");
  m_nIdentityColumnSupport = 3;
}

DBMSTYPE_HSQLDB::DBMSTYPE_HSQLDB() : DBMSTYPE("HSQLDB", DBMSGroup::None, PSQLType::Default) {
  SetNames("HSQLDB", "hsqldb", "hsqldb", 8240);
  SetOneRowFromClause(
      "from information_schema.system_tables where TABLE_SCHEM = 'INFORMATION_SCHEMA' and table_name = "
      "'SYSTEM_TABLES' ");
}

DBMSTYPE_Informix::DBMSTYPE_Informix() : DBMSTYPE("IFX", DBMSGroup::None, PSQLType::Default) {
  SetNames("Informix", "Informix", "ifx", 8810);
  SetOneRowFromClause("from sysmaster:\"informix\".sysdual");
  m_szBeginTran = "begin work";
  // DBINFO needs a from clause, and without a filter it would be repeated for each table in the
  // catalog. tabid is unique, so the condition leaves one row.
  m_szDBMSVersionSQL = "select DBINFO('version','full') from informix.systables where tabid = 1";
  SetRepository(nullptr, "OSTRELGR", "group", "", "GOR");
  m_nIdentityColumnSupport = 3;
  // Evaluating nextval advances a sequence, so a statement that contains it changes the database
  // even when it is a select. Registering the word lets such statements be recognised.
  AddSideEffectWord("nextval");
  SetFoldCase(IDENTIFIERCASE::Lower);
}

// Adds one type code to those the base accepts. Everything else, including the built-in identity
// types, is still decided by the base.
bool DBMSTYPE_Informix::IsIdentityIndirectSupport(const tagDataTypeNameInfo& info) const {
  return info.m_nDataType == -114 || DBMSTYPE::IsIdentityIndirectSupport(info);
}

DBMSTYPE_Ingres::DBMSTYPE_Ingres() : DBMSTYPE("ING", DBMSGroup::None, PSQLType::Default) {
  SetNames("Ingres", "Ingres", "ing", 8240);
  // There is no fixed id to rely on, so the subselect looks up the lowest schema_id and the outer
  // query picks the row that has it.
  SetOneRowFromClause("from $ingres.iischema where schema_id = (select min(schema_id) from $ingres.iischema)");
  SetSelectFromRequired(false, true, false);
  SetRepository(nullptr, "OSTRELGR", "group", "", "GOR");
  m_nIdentityColumnSupport = 2;
  m_szMustQuoteChars = " $";
  AddSideEffectWord("nextval");
  SetFoldCase(IDENTIFIERCASE::Lower);
}

DBMSTypeInterBase::DBMSTypeInterBase() : DBMSTYPE("IB", DBMSGroup::None, PSQLType::IB) {
  SetNames("InterBase", "InterBase", "ib", 9260);
  SetOneRowFromClause("from rdb$database");
  m_szBeginTran = "set transaction";
  m_szUser = "user";
}

DBMSTypeIQ::DBMSTypeIQ() : DBMSTYPE("IQ", DBMSGroup::None, PSQLType::Default) {
  SetNames("IQ", "IQ", "iq", 9380);
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTypeIRIS::DBMSTypeIRIS() : DBMSTYPE("IRIS", DBMSGroup::None, PSQLType::Default) {
  SetNames("Iris", "Iris", "iris", 9800);
  m_bBindCountRows64AsChar = true;
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPE_ITTIA::DBMSTYPE_ITTIA() : DBMSTYPE("ITTIA", DBMSGroup::None, PSQLType::Default) {
  SetNames("ITTIA", "ITTIA", "it", 8240);
}

DBMSTYPE_Linter::DBMSTYPE_Linter() : DBMSTYPE("LINTER", DBMSGroup::None, PSQLType::Default) {
  SetNames("Linter", "Linter", "lint", 8240);
  SetOneRowFromClause("from system.$$$usr where $$$S34 = user");
  SetSelectFromRequired(false, true, true);
}

// True means that a backslash in a string literal acts as an escape, which is MySQL's default. One
// listed name switches that off. For "ANSI_QUOTES,NO_BACKSLASH_ESCAPES" the first pass covers
// positions 0 to 11 and fails to match; the second starts at 12, finds no further comma, takes e
// as 32, matches all 20 characters and returns false.
bool DBMSTYPEMySQLBase::IsBackslashEscapeMode(const std::string& mode) const {
  // The mode is a comma-separated list of names, upper case.
  size_t b = 0;
  // The test is <= so that an empty mode, or an empty name after a trailing comma, still makes one
  // harmless pass. Afterwards b is size + 1, which ends the loop.
  while (b <= mode.size()) {
    size_t e = mode.find(',', b);
    if (e == std::string::npos) e = mode.size();
    // The length test is essential. The comparison covers just e - b characters, so an empty
    // entry, or a mere beginning such as "NO", would otherwise count as a match.
    if (strncasecmp(mode.c_str() + b, "NO_BACKSLASH_ESCAPES", e - b) == 0 && e - b == 20) return false;
    b = e + 1;
  }
  return true;
}

// Common ground for MySQL and the products that speak its protocol. The names set here are
// defaults that the derived constructors replace, mostly to give their own image number.
// Savepoints are left out on purpose of sharing: the derived classes that have them set them.
DBMSTYPEMySQLBase::DBMSTYPEMySQLBase(const char* cd) : DBMSTYPE(cd, DBMSGroup::MySQL, PSQLType::Default) {
  SetNames("MySQL", "MySQL", "my", 8240);
  SetOneRowFromClause(MySQLOneRow);
  SetSelectFromRequired(false, true, true);
  // The database name goes in the catalog position and the schema stays null, because MySQL has no
  // schema level separate from the database.
  SetDummyTable("information_schema", nullptr, "schemata");
  m_szBeginTran = "begin work";
  // MariaDB, SingleStore and TiDB set this back to null in their own constructors, so a new
  // derived dialect has to decide whether the query suits it.
  m_szServerNameSQL = "select @@server_uuid";
  m_szDBMSVersionCommentSQL = "select @@GLOBAL.version_comment";
  SetRepository(nullptr, "", "", "", "");
  m_nMaxRowPerInsert = NoMaximum;
  // The value is kept per connection, so inserts by other sessions do not disturb it, but it must
  // be read on the connection that did the insert.
  m_szLastIdentitySQL = "select last_insert_id()";
  SetFoldCase(IDENTIFIERCASE::Original);
}

// Derives from the common MySQL base and not from MySQL5, so it has to set the savepoint
// statements itself.
DBMSTYPEMariaDB::DBMSTYPEMariaDB() : DBMSTYPEMySQLBase("MARIADB") {
  SetNames("MySQL", "MySQL", "my", 8480);
  SetSavePoints(SavepointSQL, RollbackToSavepointSQL);
  m_szServerNameSQL = nullptr;
  m_szPortSQL = "select @@port";
}

DBMSTYPE_MaxDB::DBMSTYPE_MaxDB() : DBMSTYPE("MAXDB", DBMSGroup::None, PSQLType::Default) {
  SetNames("MaxDB", "MaxDB", "max", 8240);
  SetOneRowFromClause("from dual");
}

DBMSTYPE_Mimer::DBMSTYPE_Mimer() : DBMSTYPE("MIMER", DBMSGroup::None, PSQLType::Default) {
  SetNames("Mimer", "mimer", "mimer", 9020);
  SetOneRowFromClause("from INFORMATION_SCHEMA.EXT_ONEROW");
  SetDummyTable(nullptr, "INFORMATION_SCHEMA", "EXT_ONEROW");
  m_szBeginTran = "start transaction";
  // The keys are ODBC's interval type codes, listed by leading field and not by number. Insert 2
  // is the precision of the leading field and insert 3 the fractional digits of the seconds, so
  // type 110 with 3 and 6 reads "INTERVAL DAY(3) TO SECOND(6)". Insert 3 appears just in the
  // patterns that end in seconds.
  AddDataTypeDisplay(102, "INTERVAL MONTH(%2!d!)", false);
  AddDataTypeDisplay(101, "INTERVAL YEAR(%2!d!)", false);
  AddDataTypeDisplay(107, "INTERVAL YEAR(%2!d!) TO MONTH", false);
  AddDataTypeDisplay(103, "INTERVAL DAY(%2!d!)", false);
  AddDataTypeDisplay(108, "INTERVAL DAY(%2!d!) TO HOUR", false);
  AddDataTypeDisplay(109, "INTERVAL DAY(%2!d!) TO MINUTE", false);
  AddDataTypeDisplay(110, "INTERVAL DAY(%2!d!) TO SECOND(%3!d!)", false);
  AddDataTypeDisplay(104, "INTERVAL HOUR(%2!d!)", false);
  AddDataTypeDisplay(111, "INTERVAL HOUR(%2!d!) TO MINUTE", false);
  AddDataTypeDisplay(112, "INTERVAL HOUR(%2!d!) TO SECOND(%3!d!)", false);
  AddDataTypeDisplay(105, "INTERVAL MINUTE(%2!d!)", false);
  AddDataTypeDisplay(113, "INTERVAL MINUTE(%2!d!) TO SECOND(%3!d!)", false);
}

DBMSTypeMonetDB::DBMSTypeMonetDB() : DBMSTYPE("MONETDB", DBMSGroup::None, PSQLType::Default) {
  SetNames("MonetDB", "MonetDB", "mondb", 9560);
  SetDummyTable(nullptr, "sys", "users");
  SetFoldCase(IDENTIFIERCASE::Lower);
}

DBMSTypeMongoDB::DBMSTypeMongoDB() : DBMSTYPE("MONGODB", DBMSGroup::None, PSQLType::Default) {
  SetNames("MongoDB", "MongoDB", "mongodb", 9680);
}

// Delegates to the constructor below, which sets the savepoints. MySQL8 goes through that same
// constructor with its own code, so both versions keep them.
DBMSTYPEMySQL5::DBMSTYPEMySQL5() : DBMSTYPEMySQL5("MYSQL5") { SetNames("MySQL", "MySQL", "my", 8420); }
// InnoDB, the default engine from 5.x on, keeps savepoints; the sync executor
// needs them to roll back to its last commit point.
DBMSTYPEMySQL5::DBMSTYPEMySQL5(const char* cd) : DBMSTYPEMySQLBase(cd) {
  SetSavePoints(SavepointSQL, RollbackToSavepointSQL);
}
DBMSTYPEMySQL8::DBMSTYPEMySQL8() : DBMSTYPEMySQL5("MYSQL8") { SetNames("MySQL", "MySQL", "my", 8450); }

DBMSTYPE_NexusDB::DBMSTYPE_NexusDB() : DBMSTYPE("NXDB", DBMSGroup::None, PSQLType::Default) {
  SetNames("NexusDB", "NexusDB", "nx", 8240);
  SetOneRowFromClause("from #DUMMY");
}

DBMSTypeNuoDB::DBMSTypeNuoDB() : DBMSTYPE("NUODB", DBMSGroup::None, PSQLType::Default) {
  SetNames("NuoDB", "NuoDB", "nuodb", 8240);
  SetOneRowFromClause("from dual");
  SetDummyTable(nullptr, "system", "dual");
}

// Differs from MySQL in the name shown to the user, while the short names stay the same.
// MySQLBase's GetDBMSTypeFromExtendInfo is what leads from MySQL8 to this dialect.
DBMSTypePerconaMySQL8::DBMSTypePerconaMySQL8() {
  SetNames("Percona Server for MySQL8", "MySQL", "my", 9890);
}

DBMSTYPESparkSQL::DBMSTYPESparkSQL() : DBMSTYPE("SPARKSQL", DBMSGroup::None, PSQLType::Default) {
  SetNames("SparkSQL", "SparkSQL", "spark", 9230);
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPESQLServer::DBMSTYPESQLServer(const char* cd) : DBMSTYPE(cd, DBMSGroup::SQLServer, PSQLType::Default) {
  SetNames("Microsoft SQL Server", "MS", "ms", 8240);
  m_szBeginTran = "begin tran";
  // Transact-SQL has its own savepoint syntax, so the shared standard texts do not apply. The name
  // is again insert 1.
  SetSavePoints("Save Tran %1!s!", "Rollback Tran %1!s!");
  m_szDBMSVersionSQL = "select @@version";
  m_bIdentityInsertInitConclude = true;
  // Returns the last identity made on this connection in any scope, so a trigger that inserts into
  // another identity table changes the answer.
  m_szLastIdentitySQL = "select @@identity";
  SetFoldCase(IDENTIFIERCASE::Original);
}

// A timestamp column in SQL Server is a row version that the server writes itself, and an insert
// or update of it is refused. It is reported as SQL_BINARY (-2), just like an ordinary binary
// column, so the type name has to decide. With a null name the base rule applies.
bool DBMSTYPESQLServer::IsUpdatable(int16_t sqlType, const char* typeName) const {
  if (sqlType == -2 && typeName && strcasecmp(typeName, "timestamp") == 0) return false;
  return DBMSTYPE::IsUpdatable(sqlType, typeName);
}

// Adds nothing to the base. The class serves two objects, for SS7 and SS2K, which differ in the
// code alone and keep the names and image of the base.
DBMSTYPESQLServer2k::DBMSTYPESQLServer2k(const char* cd) : DBMSTYPESQLServer(cd) {}

DBMSTYPESQLServer05::DBMSTYPESQLServer05() : DBMSTYPESQLServer05("SS05") {
  SetNames("Microsoft SQL Server", "MS", "ms", 8300);
}
// In SQL Server count(*) yields an int and fails beyond 2,147,483,647 rows, whereas count_big(*)
// yields a 64-bit count. Later versions inherit this.
DBMSTYPESQLServer05::DBMSTYPESQLServer05(const char* cd) : DBMSTYPESQLServer(cd) { m_szCountRows64 = "count_big(*)"; }

// The codes are those of nvarchar, varbinary and varchar. Their (max) forms have no fixed length
// and are reported with size 0, which for these types is a valid answer and not an error.
bool DBMSTYPESQLServer05::IsValidZeroColumnSize(int64_t sqlType) const {
  return sqlType == -9 || sqlType == -3 || sqlType == 12;
}

// Extends the base rule with the (max) types, and does so just when both lengths are 0. A
// varchar(max) with size 0 and buffer length 0 gives true, while a varchar(50) gets the answer of
// the base.
bool DBMSTYPESQLServer05::IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize,
                                   int64_t bufferLength) const {
  if (DBMSTYPE::IsDynBuf(sqlType, typeName, columnSize, bufferLength)) return true;
  return IsValidZeroColumnSize(sqlType) && columnSize == 0 && bufferLength == 0;
}

DBMSTYPESQLServer08::DBMSTYPESQLServer08() : DBMSTYPESQLServer08("SS05") {
  SetNames("Microsoft SQL Server", "MS", "ms", 8330);
}
DBMSTYPESQLServer08::DBMSTYPESQLServer08(const char* cd) : DBMSTYPESQLServer05(cd) {
  SetRepository(nullptr, "ostrel_role", "role", "", "GPR");
  // SQL Server accepts at most 1000 rows in the values list of one insert, so larger batches must
  // be split.
  m_nMaxRowPerInsert = 1000;
}

DBMSTYPESQLServer12::DBMSTYPESQLServer12() : DBMSTYPESQLServer08("SS12") {
  SetNames("Microsoft SQL Server", "MS", "ms", 8360);
  m_nIdentityColumnSupport = 3;
}

DBMSTYPE_Ocelot::DBMSTYPE_Ocelot() : DBMSTYPE("OCE", DBMSGroup::None, PSQLType::Default) {
  SetNames("Ocelot", "Ocelot", "oce", 8240);
  SetOneRowFromClause(
      "from information_schema.tables where TABLE_SCHEMA = 'INFORMATION_SCHEMA' and table_name = 'TABLES' ");
}

// Several queries below end in "from dual" because they are complete statements sent as they
// stand, whereas SetOneRowFromClause stores a clause to be appended to others.
DBMSTypeOracle::DBMSTypeOracle() : DBMSTYPE("ORA", DBMSGroup::None, PSQLType::Default) {
  SetNames("Oracle", "Oracle", "ora", 8390);
  SetOneRowFromClause("from dual");
  SetDummyTable(nullptr, "sys", "dual");
  SetSavePoints(SavepointSQL, RollbackToSavepointSQL);
  m_szServerNameSQL = "select SYS_CONTEXT('USERENV', 'SERVICE_NAME') from dual";
  // The view returns one line per installed component, and the filter keeps the lines that name
  // Oracle itself.
  m_szDBMSVersionSQL = "select banner from v$version where banner like '%Oracle%'";
  m_szDatabaseNameSQL = "select SYS_CONTEXT('USERENV', 'CON_NAME') from dual";
  m_szUserIDSQL = "select SYS_CONTEXT('USERENV', 'SESSION_USER') from dual";
  // The cast gives the count a precision of 38 digits, more than a 64-bit integer holds. The flag
  // on the next line goes with it: the value is bound as text, so the two should be changed
  // together.
  m_szCountRows64 = "cast(count(*) as decimal(38, 0))";
  m_bBindCountRows64AsChar = true;
  SetRepository("09", "ostrel_role", "role", "public synonym", "GTPRS");
  m_bForceNoCatalog = true;
  m_nIdentityColumnSupport = 3;
  AddSideEffectWord("nextval");
}

DBMSTYPE_Pervasive::DBMSTYPE_Pervasive() : DBMSTYPE("PSQL", DBMSGroup::None, PSQLType::Default) {
  SetNames("Pervasive", "Pervasive", "psql", 8240);
  SetOneRowFromClause("from X$User where Xu$Name = user");
  SetSelectFromRequired(false, true, true);
  SetRepository(nullptr, "ostrel_group", "group", "", "GR");
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTypeRDM::DBMSTypeRDM() : DBMSTYPE("RDM", DBMSGroup::None, PSQLType::Default) {
  SetNames("RDM", "Raima", "rdm", 9860);
  SetOneRowFromClause("from syscat.systable where name ='systable'");
  SetSelectFromRequired(false, false, true);
  SetDummyTable(nullptr, "syscat", "systable");
}

// Built directly on DBMSTYPE although the product descends from PostgreSQL. It therefore gets no
// savepoints, no lastval() query and none of the product detection of DBMSTYPEPostgres, and
// whatever it shares with that class is set again here.
DBMSTYPERedshift::DBMSTYPERedshift() : DBMSTYPE("REDSHIFT", DBMSGroup::None, PSQLType::Default) {
  SetNames("Redshift", "Redshift", "reds", 9170);
  m_szBeginTran = "begin transaction";
  m_nMaxRowPerInsert = NoMaximum;
  SetFoldCase(IDENTIFIERCASE::Lower);
}

DBMSTYPESingleStore::DBMSTYPESingleStore() : DBMSTYPEMySQLBase("SSTORE") {
  SetNames("MySQL", "MySQL", "my", 9200);
  m_szServerNameSQL = nullptr;
}

DBMSTYPESnowflake::DBMSTYPESnowflake() : DBMSTYPE("SF", DBMSGroup::None, PSQLType::Default) {
  SetNames("Snowflake", "Snowflake", "sf", 9110);
  SetOneRowFromClause("from dual");
  SetDummyTable(nullptr, nullptr, "dual");
}

// Besides the three standard variable-length types this accepts 2003 to 2005, codes that lie
// outside the ODBC standard and belong to the driver.
bool DBMSTYPESnowflake::IsValidZeroColumnSize(int64_t sqlType) const {
  switch (sqlType) {
    case -9: case -3: case 12: case 2003: case 2004: case 2005:
      return true;
    default:
      return false;
  }
}

// Unlike the SQL Server rule, this does not look at the lengths: a column of type 12 gives true
// whether its size is 0 or 50.
bool DBMSTYPESnowflake::IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize,
                                 int64_t bufferLength) const {
  return DBMSTYPE::IsDynBuf(sqlType, typeName, columnSize, bufferLength) || IsValidZeroColumnSize(sqlType);
}

DBMSTYPE_SOLID::DBMSTYPE_SOLID() : DBMSTYPE("SOLID", DBMSGroup::None, PSQLType::Default) {
  SetNames("SOLID", "Solid", "sol", 8240);
  SetDummyTable(nullptr, "DBA", nullptr);
}

// Turns the outcome of the work into the statement that ends the transaction: success commits,
// anything else rolls back. Both results are string literals, so the caller must not free them.
const char* DBMSTYPE_SOLID::GetEndTran(int16_t rc) const {
  return QVSqlOk(rc) ? "Commit work" : "Rollback work";
}

DBMSTYPE_SQLBase::DBMSTYPE_SQLBase() : DBMSTYPE("SQLBASE", DBMSGroup::None, PSQLType::Default) {
  SetNames("SQLBase", "SQLBase", "sb", 8240);
  SetOneRowFromClause("from SYSADM.SYSTABLES where creator = 'SYSADM' and name = 'SYSTABLES' ");
}

DBMSTYPE_SQLite::DBMSTYPE_SQLite() : DBMSTYPE("SQLITE", DBMSGroup::None, PSQLType::Default) {
  SetNames("SQLite", "SQLite", "sqlite", 8600);
  m_szBeginTran = "begin transaction";
  // SQLite's own forms of what the repository asks of its host.
  m_szNow = "datetime('now', 'localtime')";
  // The value is kept per connection, so it has to be read on the one that did the insert.
  m_szLastIdentitySQL = "select last_insert_rowid()";
  SetRepository(nullptr, "", "", "", "T");
  SetFoldCase(IDENTIFIERCASE::Original);
}

// One comma-separated list in upper case, without spaces, so it can be split on the comma alone.
// The compiler joins adjacent literals, so each line except the last must end in a comma. Without
// the one after BY, the words BY and CASCADE would merge into BYCASCADE and both would be lost.
const char* DBMSTYPE_SQLite::GetReservedWords() const {
  return "ABORT,ACTION,ADD,AFTER,ALL,ALTER,ALWAYS,ANALYZE,AND,AS,ASC,ATTACH,AUTOINCREMENT,BEFORE,BEGIN,BETWEEN,BY,"
         "CASCADE,CASE,CAST,CHECK,COLLATE,COLUMN,COMMIT,CONFLICT,CONSTRAINT,CREATE,CROSS,CURRENT,CURRENT_DATE,"
         "CURRENT_TIME,CURRENT_TIMESTAMP,DATABASE,DEFAULT,DEFERRABLE,DEFERRED,DELETE,DESC,DETACH,DISTINCT,DO,DROP,"
         "EACH,ELSE,END,ESCAPE,EXCEPT,EXCLUDE,EXCLUSIVE,EXISTS,EXPLAIN,FAIL,FILTER,FIRST,FOLLOWING,FOR,FOREIGN,FROM,"
         "FULL,GENERATED,GLOB,GROUP,GROUPS,HAVING,IF,IGNORE,IMMEDIATE,IN,INDEX,INDEXED,INITIALLY,INNER,INSERT,"
         "INSTEAD,INTERSECT,INTO,IS,ISNULL,JOIN,KEY,LAST,LEFT,LIKE,LIMIT,MATCH,MATERIALIZED,NATURAL,NO,NOT,NOTHING,"
         "NOTNULL,NULL,NULLS,OF,OFFSET,ON,OR,ORDER,OTHERS,OUTER,OVER,PARTITION,PLAN,PRAGMA,PRECEDING,PRIMARY,QUERY,"
         "RAISE,RANGE,RECURSIVE,REFERENCES,REGEXP,REINDEX,RELEASE,RENAME,REPLACE,RESTRICT,RETURNING,RIGHT,ROLLBACK,"
         "ROW,ROWS,SAVEPOINT,SELECT,SET,TABLE,TEMP,TEMPORARY,THEN,TIES,TO,TRANSACTION,TRIGGER,UNBOUNDED,UNION,"
         "UNIQUE,UPDATE,USING,VACUUM,VALUES,VIEW,VIRTUAL,WHEN,WHERE,WINDOW,WITH,WITHOUT";
}

// SQLite does not enforce declared lengths: a varchar(10) column may hold a far longer text. The
// reported size is thus no bound for character types, and these give true without looking at it.
// Other types follow the base rule.
bool DBMSTYPE_SQLite::IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize,
                               int64_t bufferLength) const {
  switch (sqlType) {
    case -96: case -95: case -9: case -8: case 1: case 12:
      return true;
    default:
      return DBMSTYPE::IsDynBuf(sqlType, typeName, columnSize, bufferLength);
  }
}

// SQLite has no notion of a user, so the login name of the process stands in, returned as a quoted
// SQL literal ready to be placed in a statement. The string is static: its initialisation is
// thread-safe in C++11 and later, and the pointer stays valid until the program exits.
const char* DBMSTYPE_SQLite::GetUser() const {
  // Built once; the process's login name does not change while it runs.
  static const std::string literal = [] {
    std::string name;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buf[4096];
    // A return of 0 does not mean that an entry was found: for an unknown id the call succeeds and
    // leaves found null, so both are tested. If 4096 bytes are too few, the call returns an error.
    // In all these cases the numeric user id is used instead, so the name is not empty. pw_name
    // points into buf and is copied before buf goes out of scope.
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
      name = found->pw_name;
    else
      name = std::to_string(static_cast<unsigned long>(geteuid()));
    std::string lit = "'";
    // Doubles each single quote, as SQL requires inside a literal: o'neil becomes 'o''neil'.
    // Without this the name would end the literal early and break the statement.
    for (char c : name) {
      lit += c;
      if (c == '\'') lit += '\'';
    }
    return lit + "'";
  }();
  return literal.c_str();
}

DBMSTypeTeradata::DBMSTypeTeradata() : DBMSTYPE("TD", DBMSGroup::None, PSQLType::Default) {
  SetNames("Teradata", "Teradata", "td", 9740);
  SetOneRowFromClause("from dbc.users where username = user");
  SetDummyTable(nullptr, "dbc", "users");
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPE_Text::DBMSTYPE_Text() : DBMSTYPE("TEXT", DBMSGroup::None, PSQLType::Default) {
  SetNames("Text", "Text", "txt", 8930);
  SetSelectFromRequired(false, false, true);
  for (const InfoFallback& f : FileDriverInfo(4, 4, 5)) AddGetInfoFallback(f.info, f.value);
  SetFoldCase(IDENTIFIERCASE::Original);
}

DBMSTYPE_ThinkSQL::DBMSTYPE_ThinkSQL() : DBMSTYPE("THINKSQL", DBMSGroup::None, PSQLType::Default) {
  SetNames("ThinkSQL", "ThinkSQL", "ts", 8240);
  SetOneRowFromClause("from information_schema.users where user_name = user");
  SetDummyTable(nullptr, "information_schema", "users");
}

// Built on the common MySQL base and not on MySQL5, so it has no savepoint statements.
DBMSTypeTiDB::DBMSTypeTiDB() : DBMSTYPEMySQLBase("TIDB") {
  SetNames("MySQL", "MySQL", "my", 9590);
  m_szServerNameSQL = nullptr;
}

DBMSTYPE_Virtuoso::DBMSTYPE_Virtuoso() : DBMSTYPE("VIRTUOSO", DBMSGroup::None, PSQLType::Default) {
  SetNames("Virtuoso", "Virtuoso", "vso", 9320);
  SetOneRowFromClause("from db..sys_users where u_name = user");
  SetSelectFromRequired(false, true, true);
}

DBMSTypeYugabyteDB::DBMSTypeYugabyteDB() : DBMSTYPEPostgres("YBDB") { SetNames("YugabDB", "pg", "pg", 9470); }

// ---------------------------------------------------------------------------
// Refinement of products that present themselves as PostgreSQL or MySQL.

namespace {
// Changes ASCII letters alone and does not depend on the locale, so multi-byte text passes through
// intact. It works on its own copy of the string.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}
}  // namespace

// Called once a server has been taken for PostgreSQL, to find the product behind that name. The
// version text is examined first, then the extensions; if nothing matches, or there is no
// connection, the dialect itself is returned. extendInfo is written just for Citus and otherwise
// keeps the caller's value. The search words must be lower case, since the version has been
// lowered.
const DBMSTYPE& DBMSTYPEPostgres::GetDBMSTypeFromExtendInfo(std::string& extendInfo,
                                                            const IDBMSConnFacts* conn) const {
  if (!conn) return *this;
  std::string version = Lower(conn->GetDBMSVersion());
  if (version.find("cockroach") != std::string::npos) return DBMSTYPE::CRDB;
  if (version.find("-yb-") != std::string::npos) return DBMSTYPE::YugabyteDB;
  if (version.find("cratedb") != std::string::npos) return DBMSTYPE::CrateDB;
  if (version.find("enterprisedb") != std::string::npos) return DBMSTYPE::EDB;
  // Citus is an extension of an ordinary PostgreSQL server, so it is looked for in the extension
  // list and not in the version. The list is not requested when the version has already settled
  // the matter.
  for (const auto& ext : conn->GetDBMSExtensions()) {
    // Matches any extension whose name contains the word, and the first hit wins. Unlike the
    // version, the name is not lowered first.
    if (ext.first.find("citus") != std::string::npos) {
      extendInfo = ext.first + " " + ext.second;
      return DBMSTYPE::Citus;
    }
  }
  return *this;
}

const DBMSTYPE& DBMSTYPEMySQLBase::GetDBMSTypeFromExtendInfo(std::string& extendInfo,
                                                             const IDBMSConnFacts* conn) const {
  // The order of the tests matters: the connection must exist before it is used, and its version
  // comment is requested for MySQL8 alone. Other MySQL-based dialects return themselves at once.
  // extendInfo is left untouched here.
  if (conn && Is(DBMSTYPE::MySQL8) && Lower(conn->GetDBMSVersionComment()).find("percona") != std::string::npos)
    return DBMSTYPE::PerconaMySQL8;
  return *this;
}

// ---------------------------------------------------------------------------
// The dialects, in their fixed order.

namespace {
// The position in this list decides the id of each dialect. Inserting, removing or moving a line
// shifts the ids of all those after it, which would break anything that has kept an id.
const DBMSTYPE_None s_NONE;
const DBMSTYPE_Generic s_GENERIC;
const DBMSTYPE_Access03 s_Access03;
const DBMSTYPE_Access07 s_Access07;
const DBMSTYPE_Access10 s_Access10;
const DBMSTYPE_Access13 s_Access13;
const DBMSTYPE_Access16 s_Access16;
const DBMSTYPE_Adabas s_Adabas;
const DBMSTYPE_Advantage s_Advantage;
const DBMSTYPE_ANTs s_ANTs;
const DBMSTYPE_ASA s_ASA;
const DBMSTypeASE s_ASE;
const DBMSTYPEBigQuery s_BigQuery;
const DBMSTYPE_Cache s_Cache;
const DBMSTypeCitus s_Citus;
const DBMSTypeClickHouse s_ClickHouse;
const DBMSTypeCouchbase s_Couchbase;
const DBMSTypeCrateDB s_CrateDB;
const DBMSTYPECRDB s_CRDB;
const DBMSTYPE_Daffodil s_Daffodil;
const DBMSTYPE_DB2 s_DB2;
const DBMSTypedBASE s_dBASE;
const DBMSTYPE_DBISAM s_DBISAM;
const DBMSTypeDBMaker s_DBMaker;
const DBMSTYPE_Derby s_Derby;
const DBMSTYPE_Empress s_Empress;
const DBMSTypeEDB s_EDB;
const DBMSTypeExasol s_Exasol;
const DBMSTYPE_Excel03 s_Excel03;
const DBMSTYPE_Excel07 s_Excel07;
const DBMSTYPE_Excel10 s_Excel10;
const DBMSTYPE_FairCom s_FairCom;
const DBMSTYPE_FileMaker s_FileMaker;
const DBMSTypeFirebird s_Firebird;
const DBMSTYPE_FourD s_FourD;
const DBMSTYPE_FrontBase s_FrontBase;
const DBMSTypeGoogleSheets s_GoogleSheets;
const DBMSTYPE_H2 s_H2;
const DBMSTypeHANA s_Hana;
const DBMSTYPE_HSQLDB s_HSQLDB;
const DBMSTYPE_Informix s_INFORMIX;
const DBMSTYPE_Ingres s_Ingres;
const DBMSTypeInterBase s_InterBase;
const DBMSTypeIQ s_IQ;
const DBMSTypeIRIS s_IRIS;
const DBMSTYPE_ITTIA s_ITTIA;
const DBMSTYPE_Linter s_Linter;
const DBMSTYPEMariaDB s_MariaDB;
const DBMSTYPE_MaxDB s_MAXDB;
const DBMSTYPE_Mimer s_Mimer;
const DBMSTypeMonetDB s_MonetDB;
const DBMSTypeMongoDB s_MongoDB;
const DBMSTYPEMySQL5 s_MySQL5;
const DBMSTYPEMySQL8 s_MySQL8;
const DBMSTYPE_NexusDB s_NexusDB;
const DBMSTypeNuoDB s_NuoDB;
const DBMSTypePerconaMySQL8 s_PerconaMySQL8;
const DBMSTYPESparkSQL s_SparkSQL;
// One class with two objects, told apart by the code handed to the constructor. Most other
// dialects have a class of their own with the code built in.
const DBMSTYPESQLServer2k s_SQLServer7("SS7");
const DBMSTYPESQLServer2k s_SQLServer2k("SS2K");
const DBMSTYPESQLServer05 s_SQLServer05;
const DBMSTYPESQLServer08 s_SQLServer08;
const DBMSTYPESQLServer12 s_SQLServer12;
const DBMSTYPE_Ocelot s_Ocelot;
const DBMSTypeOracle s_ORACLE;
const DBMSTYPE_Pervasive s_Pervasive;
const DBMSTYPEPostgres s_Postgres;
const DBMSTypeRDM s_RDM;
const DBMSTYPERedshift s_Redshift;
const DBMSTYPESingleStore s_SingleStore;
const DBMSTYPESnowflake s_Snowflake;
const DBMSTYPE_SOLID s_SOLID;
const DBMSTYPE_SQLBase s_SQLBase;
const DBMSTYPE_SQLite s_SQLite;
const DBMSTypeTeradata s_Teradata;
const DBMSTYPE_Text s_TEXT;
const DBMSTYPE_ThinkSQL s_ThinkSQL;
const DBMSTypeTiDB s_TiDB;
const DBMSTYPE_Virtuoso s_Virtuoso;
const DBMSTypeYugabyteDB s_YugabyteDB;
}  // namespace

// Each public name is a base-class reference to one object above. The bindings are made before any
// constructor runs, so their own order has no influence on the ids. A new dialect needs an entry
// in both lists, and a reference tied to the wrong object would compile without complaint.
const DBMSTYPE& DBMSTYPE::NONE = s_NONE;
const DBMSTYPE& DBMSTYPE::GENERIC = s_GENERIC;
const DBMSTYPE& DBMSTYPE::Access03 = s_Access03;
const DBMSTYPE& DBMSTYPE::Access07 = s_Access07;
const DBMSTYPE& DBMSTYPE::Access10 = s_Access10;
const DBMSTYPE& DBMSTYPE::Access13 = s_Access13;
const DBMSTYPE& DBMSTYPE::Access16 = s_Access16;
const DBMSTYPE& DBMSTYPE::Adabas = s_Adabas;
const DBMSTYPE& DBMSTYPE::Advantage = s_Advantage;
const DBMSTYPE& DBMSTYPE::ANTs = s_ANTs;
const DBMSTYPE& DBMSTYPE::ASA = s_ASA;
const DBMSTYPE& DBMSTYPE::ASE = s_ASE;
const DBMSTYPE& DBMSTYPE::BigQuery = s_BigQuery;
const DBMSTYPE& DBMSTYPE::Cache = s_Cache;
const DBMSTYPE& DBMSTYPE::Citus = s_Citus;
const DBMSTYPE& DBMSTYPE::ClickHouse = s_ClickHouse;
const DBMSTYPE& DBMSTYPE::Couchbase = s_Couchbase;
const DBMSTYPE& DBMSTYPE::CrateDB = s_CrateDB;
const DBMSTYPE& DBMSTYPE::CRDB = s_CRDB;
const DBMSTYPE& DBMSTYPE::Daffodil = s_Daffodil;
const DBMSTYPE& DBMSTYPE::DB2 = s_DB2;
const DBMSTYPE& DBMSTYPE::dBASE = s_dBASE;
const DBMSTYPE& DBMSTYPE::DBISAM = s_DBISAM;
const DBMSTYPE& DBMSTYPE::DBMaker = s_DBMaker;
const DBMSTYPE& DBMSTYPE::Derby = s_Derby;
const DBMSTYPE& DBMSTYPE::Empress = s_Empress;
const DBMSTYPE& DBMSTYPE::EDB = s_EDB;
const DBMSTYPE& DBMSTYPE::Exasol = s_Exasol;
const DBMSTYPE& DBMSTYPE::Excel03 = s_Excel03;
const DBMSTYPE& DBMSTYPE::Excel07 = s_Excel07;
const DBMSTYPE& DBMSTYPE::Excel10 = s_Excel10;
const DBMSTYPE& DBMSTYPE::FairCom = s_FairCom;
const DBMSTYPE& DBMSTYPE::FileMaker = s_FileMaker;
const DBMSTYPE& DBMSTYPE::Firebird = s_Firebird;
const DBMSTYPE& DBMSTYPE::FourD = s_FourD;
const DBMSTYPE& DBMSTYPE::FrontBase = s_FrontBase;
const DBMSTYPE& DBMSTYPE::GoogleSheets = s_GoogleSheets;
const DBMSTYPE& DBMSTYPE::H2 = s_H2;
const DBMSTYPE& DBMSTYPE::Hana = s_Hana;
const DBMSTYPE& DBMSTYPE::HSQLDB = s_HSQLDB;
const DBMSTYPE& DBMSTYPE::INFORMIX = s_INFORMIX;
const DBMSTYPE& DBMSTYPE::Ingres = s_Ingres;
const DBMSTYPE& DBMSTYPE::InterBase = s_InterBase;
const DBMSTYPE& DBMSTYPE::IQ = s_IQ;
const DBMSTYPE& DBMSTYPE::IRIS = s_IRIS;
const DBMSTYPE& DBMSTYPE::ITTIA = s_ITTIA;
const DBMSTYPE& DBMSTYPE::Linter = s_Linter;
const DBMSTYPE& DBMSTYPE::MariaDB = s_MariaDB;
const DBMSTYPE& DBMSTYPE::MAXDB = s_MAXDB;
const DBMSTYPE& DBMSTYPE::Mimer = s_Mimer;
const DBMSTYPE& DBMSTYPE::MonetDB = s_MonetDB;
const DBMSTYPE& DBMSTYPE::MongoDB = s_MongoDB;
const DBMSTYPE& DBMSTYPE::MySQL5 = s_MySQL5;
const DBMSTYPE& DBMSTYPE::MySQL8 = s_MySQL8;
const DBMSTYPE& DBMSTYPE::NexusDB = s_NexusDB;
const DBMSTYPE& DBMSTYPE::NuoDB = s_NuoDB;
const DBMSTYPE& DBMSTYPE::PerconaMySQL8 = s_PerconaMySQL8;
const DBMSTYPE& DBMSTYPE::SparkSQL = s_SparkSQL;
const DBMSTYPE& DBMSTYPE::SQLServer7 = s_SQLServer7;
const DBMSTYPE& DBMSTYPE::SQLServer2k = s_SQLServer2k;
const DBMSTYPE& DBMSTYPE::SQLServer05 = s_SQLServer05;
const DBMSTYPE& DBMSTYPE::SQLServer08 = s_SQLServer08;
const DBMSTYPE& DBMSTYPE::SQLServer12 = s_SQLServer12;
const DBMSTYPE& DBMSTYPE::Ocelot = s_Ocelot;
const DBMSTYPE& DBMSTYPE::ORACLE = s_ORACLE;
const DBMSTYPE& DBMSTYPE::Pervasive = s_Pervasive;
const DBMSTYPE& DBMSTYPE::Postgres = s_Postgres;
const DBMSTYPE& DBMSTYPE::RDM = s_RDM;
const DBMSTYPE& DBMSTYPE::Redshift = s_Redshift;
const DBMSTYPE& DBMSTYPE::SingleStore = s_SingleStore;
const DBMSTYPE& DBMSTYPE::Snowflake = s_Snowflake;
const DBMSTYPE& DBMSTYPE::SOLID = s_SOLID;
const DBMSTYPE& DBMSTYPE::SQLBase = s_SQLBase;
const DBMSTYPE& DBMSTYPE::SQLite = s_SQLite;
const DBMSTYPE& DBMSTYPE::Teradata = s_Teradata;
const DBMSTYPE& DBMSTYPE::TEXT = s_TEXT;
const DBMSTYPE& DBMSTYPE::ThinkSQL = s_ThinkSQL;
const DBMSTYPE& DBMSTYPE::TiDB = s_TiDB;
const DBMSTYPE& DBMSTYPE::Virtuoso = s_Virtuoso;
const DBMSTYPE& DBMSTYPE::YugabyteDB = s_YugabyteDB;
