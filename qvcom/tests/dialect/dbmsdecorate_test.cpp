/*
 * Checks the column type text that dialects build from a type name, size, digit count, identity
 * type and driver type name. An Info record carries those inputs, the case table pairs it with a
 * dialect and the expected text, and Dec makes the call and hands the built string back for
 * comparison. InterBase has a test of its own because its result also depends on a character set
 * that Info's constructor doesn't take.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"

namespace {
// A type-name record with every part present unless told otherwise.
struct Info : tagDataTypeNameInfo {
  // Owns the characters m_pszTypeName points to, so the string has to live as long as the record.
  std::string name;
  // A negative size or digit count leaves that part and its indicator as the base record sets
  // them. Zero counts as present: numeric with size 10 and no digits gives "numeric(10)", while
  // identity numeric with 18 and 0 gives "numeric(18,0) identity".
  Info(int16_t type, const char* typeName, int64_t size = -1, int digits = -1) {
    m_nDataTypeInd = 2;
    m_nDataType = type;
    if (typeName) {
      name = typeName;
      m_pszTypeName = name.c_str();
      m_nTypeNameInd = static_cast<int64_t>(name.size());
    }
    if (size >= 0) {
      m_nColumnSize = size;
      m_nColumnSizeInd = 8;
    }
    if (digits >= 0) {
      m_nDecimalDigits = static_cast<int16_t>(digits);
      m_nDecimalDigitsInd = 2;
    }
  }
  // The base copy leaves m_pszTypeName aimed at the source's string. The case table holds copies,
  // so the pointer is moved to this record's own name; a null type name stays null.
  Info(const Info& o) : tagDataTypeNameInfo(o), name(o.name) {
    if (o.m_pszTypeName) m_pszTypeName = name.c_str();
  }
};

// The output string starts with old text so that a dialect that appends, or writes nothing, is
// caught. The pointer check demands that the returned text is the caller's buffer and not a
// literal.
std::string Dec(const DBMSTYPE& d, const tagDataTypeNameInfo& i) {
  std::string out = "left over from before";
  const char* r = d.GetDataTypeDecoratedName(nullptr, out, i);
  EXPECT_EQ(r, out.c_str());
  return out;
}
}  // namespace

TEST(DecoratedTypeName, Cases) {
  Info sequence(-5, "int8", 19, 0);
  sequence.m_nIdentityType = static_cast<int16_t>(IDENTITY_TYPE::SQLSequence.GetID());
  Info seqSmall(5, "int2", 5, 0);
  seqSmall.m_nIdentityType = sequence.m_nIdentityType;
  Info sfTs(93, "TIMESTAMP_NTZ", 29, 9);
  sfTs.SetDriverTypeName("TIMESTAMP_LTZ");
  Info tdTz(93, "TIMESTAMP", 26, 3);
  tdTz.SetDriverTypeName("TZ");

  // Large sizes are scaled for DB2: 2147483648 is 2 x 1073741824 and gives 2G, 1073741823 is
  // rounded up to 1G, 3 x 1048576 gives 3M, and 5000 stays as it is. The ASE row halves 40 to
  // nvarchar(20).
  struct {
    const DBMSTYPE& d;
    Info info;
    const char* expected;
  } cases[] = {
      // base rule through the display templates
      {DBMSTYPE::GENERIC, Info(2, "numeric", 10, 2), "numeric(10,2)"},
      {DBMSTYPE::GENERIC, Info(2, "numeric", 10), "numeric(10)"},
      {DBMSTYPE::GENERIC, Info(12, "varchar", 20, 0), "varchar(20)"},
      {DBMSTYPE::GENERIC, Info(4, "integer", 10, 0), "integer"},
      {DBMSTYPE::GENERIC, Info(12, "var%char", 20, 0), "var%char"},
      {DBMSTYPE::GENERIC, Info(12, nullptr, 20, 0), ""},
      // DB2
      {DBMSTYPE::DB2, Info(-99, "CLOB", 2147483648LL), "CLOB(2G)"},
      {DBMSTYPE::DB2, Info(-99, "CLOB", 1048576), "CLOB"},
      {DBMSTYPE::DB2, Info(-350, "DBCLOB", 1073741823), "DBCLOB(1G)"},
      {DBMSTYPE::DB2, Info(-98, "BLOB", 5000), "BLOB(5000)"},
      {DBMSTYPE::DB2, Info(-98, "BLOB", 3 * 1048576), "BLOB(3M)"},
      {DBMSTYPE::DB2, Info(-2, "CHAR () FOR BIT DATA", 16), "CHAR(16) FOR BIT DATA"},
      {DBMSTYPE::DB2, Info(93, "TIMESTAMP", 26, 3), "TIMESTAMP(3)"},
      {DBMSTYPE::DB2, Info(93, "TIMESTAMP", 26, 6), "TIMESTAMP"},
      // MySQL family
      {DBMSTYPE::MariaDB, Info(-1, "text", 16777215), "mediumtext"},
      {DBMSTYPE::MariaDB, Info(-1, "text", 100), "text"},
      {DBMSTYPE::MariaDB, Info(-4, "blob", 4294967295LL), "longblob"},
      {DBMSTYPE::MySQL8, Info(-10, "text", 255), "tinytext"},
      {DBMSTYPE::MariaDB, Info(93, "datetime", 26, 6), "datetime(6)"},
      {DBMSTYPE::MariaDB, Info(12, "varchar", 40, 0), "varchar(40)"},
      // SQL Server
      {DBMSTYPE::SQLServer08, Info(93, "datetime2", 27, 7), "datetime2"},
      {DBMSTYPE::SQLServer08, Info(93, "datetime2", 23, 3), "datetime2(3)"},
      {DBMSTYPE::SQLServer08, Info(2, "numeric() identity", 18, 0), "numeric(18,0) identity"},
      {DBMSTYPE::SQLServer05, Info(-9, "nvarchar", 0, 0), "nvarchar(max)"},
      {DBMSTYPE::SQLServer2k, Info(-2, "timestamp", 8, 0), "timestamp"},
      // Snowflake
      {DBMSTYPE::Snowflake, Info(12, "VARCHAR", 16777216, 5), "TEXT"},
      {DBMSTYPE::Snowflake, Info(12, "VARCHAR", 100, 0), "TEXT"},
      {DBMSTYPE::Snowflake, sfTs, "TIMESTAMP_LTZ"},
      // Postgres family
      {DBMSTYPE::Postgres, sequence, "bigserial"},
      {DBMSTYPE::YugabyteDB, seqSmall, "smallserial"},
      {DBMSTYPE::Postgres, Info(-1, "varchar", 5000), "varchar(5000)"},
      {DBMSTYPE::Postgres, Info(-1, "text", 5000), "text"},
      // others
      {DBMSTYPE::ASE, Info(-9, "nvarchar", 40), "nvarchar(20)"},
      {DBMSTYPE::BigQuery, Info(12, "STRING", 40), "STRING"},
      {DBMSTYPE::ClickHouse, Info(12, "String", 16777215), "String"},
      {DBMSTYPE::ClickHouse, Info(12, "String", 8), "FixedString(8)"},
      {DBMSTYPE::dBASE, Info(4, "Numeric", 10, 0), "long"},
      {DBMSTYPE::Firebird, Info(-10, "BLOB", 0), "BLOB SUB_TYPE TEXT"},
      {DBMSTYPE::INFORMIX, Info(3, "decimal", 16, 255), "decimal(16)"},
      {DBMSTYPE::ORACLE, Info(93, "TIMESTAMP", 29, 9), "TIMESTAMP(9)"},
      {DBMSTYPE::ORACLE, Info(93, "DATE", 19, 0), "DATE"},
      {DBMSTYPE::Redshift, Info(12, "VARCHAR", 65535), "varchar(MAX)"},
      {DBMSTYPE::Redshift, Info(1, "BPCHAR", 10), "char(10)"},
      {DBMSTYPE::SparkSQL, Info(12, "VARCHAR", 10), "STRING"},
      {DBMSTYPE::Teradata, tdTz, "TIMESTAMP(3) with time zone"},
      {DBMSTYPE::Teradata, Info(18003, "XML", 0), "SQL_TD_XML"},
  };
  for (const auto& c : cases) {
    // Several rows share a dialect code, so the expected text is added to tell them apart in a
    // failure.
    SCOPED_TRACE(std::string(c.d.GetCD()) + " " + c.expected);
    EXPECT_EQ(Dec(c.d, c.info), c.expected);
  }
}

TEST(DecoratedTypeName, InterBaseCharacterSetDividesTheSize) {
  // The size counts bytes and UTF8 takes up to four for a character, so 80 becomes 80 / 4 = 20.
  Info utf8(12, "VARCHAR", 80);
  std::strcpy(utf8.m_szCharacterSet, " UTF8 ");
  // Length of the name with its two blanks, 1 + 4 + 1; the blanks must not keep the set from being
  // recognised.
  utf8.m_nCharacterSetInd = 6;
  EXPECT_EQ(Dec(DBMSTYPE::InterBase, utf8), "VARCHAR(20)");
  // With no character set in the record the size is used undivided.
  Info none(12, "VARCHAR", 80, 0);
  EXPECT_EQ(Dec(DBMSTYPE::InterBase, none), "VARCHAR(80)");
}
