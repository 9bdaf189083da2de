// Recognition of the database product from what the ODBC driver reports.
#include <string>
#include <string_view>

#include "qvcom/dialect/qvdbmstype.h"

namespace {
// Folds ASCII letters alone and leaves other bytes as they are; null becomes an empty text. The
// keys below are written in lower case, so the text must pass through here before it is searched.
std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool IsAlnumAscii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The key occurs at the start of a word of the text, so that "text" does not
// match "context" nor "ants" match "variants". Only the start is bound:
// products write their names run together ("ThinkSQL", "solidDB",
// "EXASolution").
bool HasWord(const std::string& text, std::string_view key) {
  // The search goes on after a hit inside a word: in "context text" the hit at 3 follows an "n"
  // and is refused, the one at 8 follows a blank and counts.
  for (size_t pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + 1))
    if (pos == 0 || !IsAlnumAscii(text[pos - 1])) return true;
  return false;
}

// Unlike HasWord, this also finds a key in the middle of a word.
bool Contains(const std::string& text, std::string_view key) { return text.find(key) != std::string::npos; }

// Leading number of a version text ("07.00.0623" gives 7).
unsigned long Major(const char* version) {
  unsigned long n = 0;
  for (const char* p = version ? version : ""; *p >= '0' && *p <= '9'; ++p)
    if (n < 100000000) n = n * 10 + unsigned(*p - '0');
  return n;
}

// A null version compares as version 0 and so lies below any positive limit.
bool Below(const char* version, const char* limit) {
  return DBMSTYPE::CompareVersion(version ? version : "", limit) < 0;
}
}  // namespace

// The first matching test wins, so the order of the lines is part of the logic: a specific name
// must be tested before a more general one that the same text also contains.
const DBMSTYPE& DBMSTYPE::GetDBMSType(const char* dbmsName, const char* dbmsVersion) {
  const std::string n = Lower(dbmsName);
  const std::string v = Lower(dbmsVersion);
  const char* r = dbmsVersion ? dbmsVersion : "";

  if (HasWord(n, "anywhere")) return ASA;
  if (HasWord(n, "firebird")) return Firebird;
  // Must stand before the "sql server" test, or "Microsoft SQL Server" would be taken for ASE.
  if (HasWord(n, "microsoft")) {
    unsigned long major = Major(r);
    // A version without leading digits gives 0 and lands here. Major 8 gives SQLServer2k, 9 gives
    // SQLServer05, "10.50" gives SQLServer08, and 11 or more gives SQLServer12.
    if (major <= 7) return SQLServer7;
    if (major < 9) return SQLServer2k;
    if (major < 10) return SQLServer05;
    if (major < 11) return SQLServer08;
    return SQLServer12;
  }
  if (HasWord(n, "oracle")) return ORACLE;
  if (HasWord(n, "sql server")) return ASE;
  if (HasWord(n, "sybase")) return ASE;
  if (HasWord(n, "db2")) return DB2;
  if (HasWord(n, "postgresql")) return Postgres;
  if (HasWord(n, "maxdb")) return MAXDB;
  // Stands before the MySQL test because the name may be "MySQL" while only the version, such as
  // "5.5.5-10.6.12-MariaDB", tells the product.
  if (HasWord(n, "mariadb") || Contains(v, "mariadb")) return MariaDB;
  if (HasWord(n, "mysql")) {
    // Name and number look like MySQL here: "8.0.11-TiDB-v7.5.0" would pass as MySQL8 if the
    // version number were compared first.
    if (Contains(v, "-tidb-")) return TiDB;
    if (Contains(v, "mongo")) return MongoDB;
    return Below(r, "8") ? MySQL5 : MySQL8;
  }
  if (HasWord(n, "interbase")) return InterBase;
  if (HasWord(n, "informix")) return INFORMIX;
  if (HasWord(n, "snowflake")) return Snowflake;
  if (HasWord(n, "sqlite")) return SQLite;
  // The second key may sit inside a word, so "SparkSQL" and "Spark SQL" both match.
  if (HasWord(n, "spark") && Contains(n, "sql")) return SparkSQL;
  if (HasWord(n, "teradata")) return Teradata;
  if (HasWord(n, "access")) {
    // Limits are compared as numbers: "04.00.0000" is below 12 and gives Access03, while
    // "12.00.0000" equals 12 and gives Access07.
    if (Below(r, "12")) return Access03;
    if (Below(r, "14")) return Access07;
    if (Below(r, "15")) return Access10;
    if (Below(r, "16")) return Access13;
    return Access16;
  }
  if (HasWord(n, "adabas")) return Adabas;
  if (HasWord(n, "excel")) {
    if (Below(r, "12")) return Excel03;
    if (Below(r, "14")) return Excel07;
    return Excel10;
  }
  if (HasWord(n, "google") && HasWord(n, "sheets")) return GoogleSheets;
  if (HasWord(n, "filemaker")) return FileMaker;
  if (HasWord(n, "text")) return TEXT;
  if (HasWord(n, "clickhouse")) return ClickHouse;
  if (HasWord(n, "couchbase")) return Couchbase;
  if (HasWord(n, "bigquery")) return BigQuery;
  if (HasWord(n, "exasol")) return Exasol;
  if (HasWord(n, "redshift")) return Redshift;
  if (HasWord(n, "singlestore")) return SingleStore;
  if (HasWord(n, "hdb")) return Hana;
  if (HasWord(n, "sap iq")) return IQ;
  if (HasWord(n, "iris")) return IRIS;
  if (HasWord(n, "c-treesql")) return FairCom;
  if (HasWord(n, "ants")) return ANTs;
  if (HasWord(n, "daffodil")) return Daffodil;
  if (HasWord(n, "dbisam")) return DBISAM;
  if (HasWord(n, "frontbase")) return FrontBase;
  if (HasWord(n, "mimer")) return Mimer;
  if (HasWord(n, "think")) return ThinkSQL;
  if (HasWord(n, "cache")) return Cache;
  if (HasWord(n, "advantage")) return Advantage;
  if (HasWord(n, "dbmaker")) return DBMaker;
  if (HasWord(n, "derby")) return Derby;
  if (HasWord(n, "hsql")) return HSQLDB;
  if (HasWord(n, "ingres")) return Ingres;
  if (HasWord(n, "linter")) return Linter;
  if (HasWord(n, "monetdb")) return MonetDB;
  if (HasWord(n, "nexusdb")) return NexusDB;
  if (HasWord(n, "nuodb")) return NuoDB;
  if (HasWord(n, "ocelot")) return Ocelot;
  if (HasWord(n, "pervasive")) return Pervasive;
  if (HasWord(n, "raima")) return RDM;
  if (HasWord(n, "sqlbase")) return SQLBase;
  if (HasWord(n, "virtuoso")) return Virtuoso;
  if (HasWord(n, "solid")) return SOLID;
  if (HasWord(n, "4d")) return FourD;
  if (HasWord(n, "dbase")) return dBASE;
  if (HasWord(n, "h2")) return H2;
  if (HasWord(n, "ittia")) return ITTIA;
  if (HasWord(n, "empress")) return Empress;
  // An unknown, empty or null name ends here, so the caller gets a valid dialect in any case.
  return GENERIC;
}
