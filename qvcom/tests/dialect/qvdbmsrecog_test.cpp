/*
 * Checks how a dialect is chosen from what a server reports about itself. A table of driver names
 * and versions drives GetDBMSType, and is read a second time to find dialects that no row reaches.
 * The remaining tests cover the second step, GetDBMSTypeFromExtendInfo, which starts from a
 * dialect already found and may swap it for a closer relative by version text, extensions or
 * version comment. Results are compared by address, because a dialect is identified by its object.
 */
#include <gtest/gtest.h>

#include <string>

#include "qvcom/dialect/qvdbmstype.h"

namespace {
// What drivers report as SQL_DBMS_NAME and SQL_DBMS_VER, and the dialect each
// pair must give.
struct Facts {
  const char* name;
  const char* version;
  // A pointer to the one object for that dialect, which allows comparison by address and use as a
  // set member.
  const DBMSTYPE* expected;
};

// The name decides first and the version then separates relatives. "SQL Server" without
// "Microsoft" is ASE; MySQL 5.7.40 is below 8 and gives MySQL5, yet 5.7.25 with TiDB in its text
// gives TiDB. A new dialect needs a row here, or the reachability test fails, unless only the
// refinement step can give it.
const Facts kDrivers[] = {
    {"SQL Anywhere", "17.00.0011", &DBMSTYPE::ASA},
    {"Adaptive Server Anywhere", "09.00.0001", &DBMSTYPE::ASA},
    {"Firebird", "06.03.1683 WI-V3.0.7.33374 Firebird 3.0", &DBMSTYPE::Firebird},
    {"Microsoft SQL Server", "06.50.0201", &DBMSTYPE::SQLServer7},
    {"Microsoft SQL Server", "07", &DBMSTYPE::SQLServer7},
    {"Microsoft SQL Server", "07.00.0623", &DBMSTYPE::SQLServer7},
    {"Microsoft SQL Server", "08.00.2039", &DBMSTYPE::SQLServer2k},
    {"Microsoft SQL Server", "09.00.5000", &DBMSTYPE::SQLServer05},
    {"Microsoft SQL Server", "10.50.1600", &DBMSTYPE::SQLServer08},
    {"Microsoft SQL Server", "11.00.2100", &DBMSTYPE::SQLServer12},
    {"Microsoft SQL Server", "16.00.1000", &DBMSTYPE::SQLServer12},
    {"Microsoft Access", "12.00.0000", &DBMSTYPE::SQLServer12},  // "microsoft" is tested first
    {"Oracle", "19.00.0000", &DBMSTYPE::ORACLE},
    {"SQL Server", "12.5.4", &DBMSTYPE::ASE},
    {"Sybase SQL Server", "11.0", &DBMSTYPE::ASE},
    {"DB2/LINUXX8664", "11.05.0800", &DBMSTYPE::DB2},
    {"PostgreSQL", "15.05.0000", &DBMSTYPE::Postgres},
    {"MaxDB", "7.9.10", &DBMSTYPE::MAXDB},
    {"MariaDB", "10.11.6-MariaDB-0+deb12u1", &DBMSTYPE::MariaDB},
    {"MySQL", "10.6.16-MariaDB", &DBMSTYPE::MariaDB},
    {"MySQL", "8.0.33", &DBMSTYPE::MySQL8},
    {"MySQL", "5.7.40-log", &DBMSTYPE::MySQL5},
    {"MySQL", "10.0.0", &DBMSTYPE::MySQL8},  // numbers, not text: 10 is not below 8
    {"MySQL", "5.7.25-TiDB-v7.1.0", &DBMSTYPE::TiDB},
    {"MySQL", "5.7.12-mongosqld-v2.14.3", &DBMSTYPE::MongoDB},
    {"InterBase", "WI-V2020", &DBMSTYPE::InterBase},
    {"IBM Informix Dynamic Server", "14.10.FC9", &DBMSTYPE::INFORMIX},
    {"Snowflake", "7.40.1", &DBMSTYPE::Snowflake},
    {"SQLite", "3.40.1", &DBMSTYPE::SQLite},
    {"SQLite", "3.39.3", &DBMSTYPE::SQLite},               // sqlite3odbc.so 0.9998
    {"PostgreSQL", "15.0.20", &DBMSTYPE::Postgres},        // psqlodbcw.so
    {"MariaDB", "10.11.000019", &DBMSTYPE::MariaDB},      // libmaodbc.so 3.1
    {"Spark SQL", "3.4.1", &DBMSTYPE::SparkSQL},
    {"SparkSQL", "3.4.1", &DBMSTYPE::SparkSQL},
    {"Teradata", "17.20.0311", &DBMSTYPE::Teradata},
    {"ACCESS", "04.00.0000", &DBMSTYPE::Access03},
    {"ACCESS", "12.00.0000", &DBMSTYPE::Access07},
    {"ACCESS", "14.00.0000", &DBMSTYPE::Access10},
    {"ACCESS", "15.00.0000", &DBMSTYPE::Access13},
    {"ACCESS", "16.00.0000", &DBMSTYPE::Access16},
    {"Adabas D", "13.01", &DBMSTYPE::Adabas},
    {"EXCEL", "08.00.0000", &DBMSTYPE::Excel03},
    {"EXCEL", "12.00.0000", &DBMSTYPE::Excel07},
    {"EXCEL", "14.00.0000", &DBMSTYPE::Excel10},
    {"Google Sheets", "1.0", &DBMSTYPE::GoogleSheets},
    {"FileMaker", "19.6", &DBMSTYPE::FileMaker},
    {"TEXT", "01.00.0000", &DBMSTYPE::TEXT},
    {"ClickHouse", "23.8.2.7", &DBMSTYPE::ClickHouse},
    {"Couchbase", "7.2", &DBMSTYPE::Couchbase},
    {"Google BigQuery", "2.0", &DBMSTYPE::BigQuery},
    {"EXASolution", "7.1.24", &DBMSTYPE::Exasol},
    {"Redshift", "1.0.57", &DBMSTYPE::Redshift},
    {"SingleStore", "8.1", &DBMSTYPE::SingleStore},
    {"HDB", "2.00.070", &DBMSTYPE::Hana},
    {"SAP IQ", "16.1", &DBMSTYPE::IQ},
    {"InterSystems IRIS", "2023.1", &DBMSTYPE::IRIS},
    {"c-treeSQL", "12.0", &DBMSTYPE::FairCom},
    {"ANTs Data Server", "4.0", &DBMSTYPE::ANTs},
    {"Daffodil DB", "4.0", &DBMSTYPE::Daffodil},
    {"DBISAM", "4.4", &DBMSTYPE::DBISAM},
    {"FrontBase", "8.3", &DBMSTYPE::FrontBase},
    {"Mimer SQL", "11.0", &DBMSTYPE::Mimer},
    {"ThinkSQL", "1.0", &DBMSTYPE::ThinkSQL},
    {"Cache", "2018.1", &DBMSTYPE::Cache},
    {"Advantage Database Server", "12.0", &DBMSTYPE::Advantage},
    {"DBMaker", "5.4", &DBMSTYPE::DBMaker},
    {"Apache Derby", "10.16", &DBMSTYPE::Derby},
    {"HSQL Database Engine", "2.7.2", &DBMSTYPE::HSQLDB},
    {"Ingres", "11.2", &DBMSTYPE::Ingres},
    {"Linter SQL", "6.0", &DBMSTYPE::Linter},
    {"MonetDB", "11.47", &DBMSTYPE::MonetDB},
    {"NexusDB", "4.5", &DBMSTYPE::NexusDB},
    {"NuoDB", "4.3", &DBMSTYPE::NuoDB},
    {"Ocelot", "1.0", &DBMSTYPE::Ocelot},
    {"Pervasive.SQL", "11.30", &DBMSTYPE::Pervasive},
    {"Raima Database Manager", "15.0", &DBMSTYPE::RDM},
    {"SQLBase", "12.1", &DBMSTYPE::SQLBase},
    {"OpenLink Virtuoso", "07.20", &DBMSTYPE::Virtuoso},
    {"solidDB", "7.0", &DBMSTYPE::SOLID},
    {"4D", "v20", &DBMSTYPE::FourD},
    {"dBASE", "5.0", &DBMSTYPE::dBASE},
    {"H2", "2.2.224", &DBMSTYPE::H2},
    {"ITTIA DB SQL", "8.0", &DBMSTYPE::ITTIA},
    {"Empress", "10.20", &DBMSTYPE::Empress},
    {"", "", &DBMSTYPE::GENERIC},
    {"Something Else", "1.0", &DBMSTYPE::GENERIC},
    // Names are matched as words: fragments inside other names do not count.
    {"Context Server", "1.0", &DBMSTYPE::GENERIC},
    {"Giants Store", "1.0", &DBMSTYPE::GENERIC},
    {"Chdb Engine", "1.0", &DBMSTYPE::GENERIC},
    {"Osiris", "1.0", &DBMSTYPE::GENERIC},
};
}  // namespace

TEST(DbmsRecognition, RecordedDriverFacts) {
  // The failure text adds the numeric id, which is distinct for each dialect even where names or
  // codes look alike.
  for (const Facts& f : kDrivers)
    EXPECT_EQ(&DBMSTYPE::GetDBMSType(f.name, f.version), f.expected)
        << "'" << f.name << "' '" << f.version << "' gave "
        << DBMSTYPE::GetDBMSType(f.name, f.version).GetShortName() << " #"
        << DBMSTYPE::GetDBMSType(f.name, f.version).GetID();
  // Null arguments are accepted and give the same answer as empty strings.
  EXPECT_EQ(&DBMSTYPE::GetDBMSType(nullptr, nullptr), &DBMSTYPE::GENERIC);
}

TEST(DbmsRecognition, EveryDialectButTheRefinedOnesIsReachable) {
  // A set, so the several rows that lead to one dialect, such as the three for SQLServer7, count
  // once.
  DBMSTYPESet reached;
  for (const Facts& f : kDrivers) reached.insert(f.expected);
  for (const DBMSTYPE* d : DBMSTYPE::GetValues()) {
    // NONE is no answer for a driver, and the others come out of the refinement step alone. A
    // driver's name and version lead to their parent, Postgres or MySQL8.
    bool refinedOnly = d == &DBMSTYPE::NONE || d == &DBMSTYPE::Citus || d == &DBMSTYPE::CRDB ||
                       d == &DBMSTYPE::CrateDB || d == &DBMSTYPE::EDB || d == &DBMSTYPE::YugabyteDB ||
                       d == &DBMSTYPE::PerconaMySQL8;
    // Two truth values that must differ: a dialect is either reached by a row or listed as an
    // exception. This fails for a dialect without a row and also for a listed one that a driver
    // name has begun to reach.
    EXPECT_NE(reached.count(d) != 0, refinedOnly) << d->GetID();
  }
}

// Version text marks four of the relatives, and Citus is known by its extension. The extension
// name must match exactly: "citus" counts, while "CITUS" leaves the dialect at Postgres. On a
// match the info text is the name, a blank and the version, here "citus 12.1", and the later
// citus_columnar entry adds nothing to it.
TEST(DbmsRecognition, PostgresFamilyRefinesByVersionTextAndExtensions) {
  const struct {
    const char* version;
    DBMSExtensionList extensions;
    const DBMSTYPE* expected;
    const char* extendInfo;
  } cases[] = {
      {"CockroachDB CCL v23.1.11 (x86_64-pc-linux-gnu)", {}, &DBMSTYPE::CRDB, ""},
      {"PostgreSQL 11.2-YB-2.18.0.0-b0 on x86_64", {}, &DBMSTYPE::YugabyteDB, ""},
      {"CrateDB 5.4.3", {}, &DBMSTYPE::CrateDB, ""},
      {"PostgreSQL 14.5 (EnterpriseDB Advanced Server 14.5.0)", {}, &DBMSTYPE::EDB, ""},
      {"PostgreSQL 15.5 on x86_64", {{"plpgsql", "1.0"}, {"citus", "12.1"}, {"citus_columnar", "11.3"}},
       &DBMSTYPE::Citus, "citus 12.1"},
      {"PostgreSQL 15.5 on x86_64", {{"plpgsql", "1.0"}, {"CITUS", "1"}}, &DBMSTYPE::Postgres, ""},
      {"PostgreSQL 15.5 on x86_64", {{"plpgsql", "1.0"}}, &DBMSTYPE::Postgres, ""},
  };
  for (const auto& c : cases) {
    // New facts and a new info string for each case, so that nothing carries over from the case
    // before.
    tagDBMSConnFacts facts;
    facts.m_strDBMSVersion = c.version;
    facts.m_vExtensions = c.extensions;
    std::string info;
    EXPECT_EQ(&DBMSTYPE::Postgres.GetDBMSTypeFromExtendInfo(info, &facts), c.expected) << c.version;
    EXPECT_EQ(info, c.extendInfo);
  }
  // Starts with text in it to show that null facts leave the caller's string alone as well as the
  // dialect.
  std::string info = "kept";
  EXPECT_EQ(&DBMSTYPE::Postgres.GetDBMSTypeFromExtendInfo(info, nullptr), &DBMSTYPE::Postgres);
  EXPECT_EQ(info, "kept");
}

// The version comment is consulted for MySQL8 only. MySQL5 and MariaDB get the very same Percona
// comment and must stay what they are.
TEST(DbmsRecognition, MySQLFamilyRefinesOnlyMySQL8ByPercona) {
  tagDBMSConnFacts percona;
  percona.m_strDBMSVersionComment = "Percona Server (GPL), Release 26, Revision 0fe62c85";
  std::string info;
  EXPECT_EQ(&DBMSTYPE::MySQL8.GetDBMSTypeFromExtendInfo(info, &percona), &DBMSTYPE::PerconaMySQL8);
  EXPECT_EQ(&DBMSTYPE::MySQL5.GetDBMSTypeFromExtendInfo(info, &percona), &DBMSTYPE::MySQL5);
  EXPECT_EQ(&DBMSTYPE::MariaDB.GetDBMSTypeFromExtendInfo(info, &percona), &DBMSTYPE::MariaDB);
  tagDBMSConnFacts community;
  community.m_strDBMSVersionComment = "MySQL Community Server - GPL";
  EXPECT_EQ(&DBMSTYPE::MySQL8.GetDBMSTypeFromExtendInfo(info, &community), &DBMSTYPE::MySQL8);
  // One string went through all the calls above; unlike Citus, the change to Percona reports no
  // text.
  EXPECT_EQ(info, "");
  // Dialects outside the two families keep themselves.
  EXPECT_EQ(&DBMSTYPE::ORACLE.GetDBMSTypeFromExtendInfo(info, &percona), &DBMSTYPE::ORACLE);
}
