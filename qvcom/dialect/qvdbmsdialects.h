// The dialect classes. Each class has one constant (DBMSTYPE::ORACLE and the
// others), built in qvdbmsdialects.cpp; only DBMSTYPESQLServer2k has two
// (SQL Server 7 and 2000). Classes whose constants share behaviour form
// chains, and the chain bases take the code of the dialect being built.
#pragma once

#include "qvcom/dialect/qvdbmstype.h"

#define QV_DBMS_SIMPLE(Name) \
  class Name : public DBMSTYPE { \
   public: \
    Name(); \
  };
// A dialect that writes its own decorated type names.
#define QV_DBMS_DECORATED(Name) \
  class Name : public DBMSTYPE { \
   public: \
    Name(); \
    const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out, \
                                         const tagDataTypeNameInfo& info) const override; \
  };

QV_DBMS_SIMPLE(DBMSTYPE_None)
QV_DBMS_SIMPLE(DBMSTYPE_Generic)

// Microsoft Access files.
class DBMSTYPE_Access : public DBMSTYPE {
 public:
  // A table name the driver's SQLStatistics accepts in every Access file.
  static const char* GetSQLStatisticsDummyTableName() { return "sqlstatistics_dummy_table"; }

 protected:
  explicit DBMSTYPE_Access(const char* cd);
};
class DBMSTYPE_Access03 : public DBMSTYPE_Access {
 public:
  DBMSTYPE_Access03();
};
class DBMSTYPE_Access07 : public DBMSTYPE_Access {
 public:
  DBMSTYPE_Access07();
};
class DBMSTYPE_Access10 : public DBMSTYPE_Access07 {
 public:
  DBMSTYPE_Access10();
};
class DBMSTYPE_Access13 : public DBMSTYPE_Access10 {
 public:
  DBMSTYPE_Access13();
};
class DBMSTYPE_Access16 : public DBMSTYPE_Access13 {
 public:
  DBMSTYPE_Access16();
};

QV_DBMS_SIMPLE(DBMSTYPE_Adabas)
QV_DBMS_SIMPLE(DBMSTYPE_Advantage)
QV_DBMS_SIMPLE(DBMSTYPE_ANTs)

class DBMSTYPE_ASA : public DBMSTYPE {
 public:
  DBMSTYPE_ASA();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;
  bool IsParseSQLSupported() const override { return true; }
  int16_t ParseSQL(IDBMSSQLRunner& runner, const char* sql) const override {
    return ParseSQLBySQLPrepare(runner, sql);
  }
};

class DBMSTypeASE : public DBMSTYPE {
 public:
  DBMSTypeASE();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;
  bool IsParseSQLSupported() const override { return true; }
  int16_t ParseSQL(IDBMSSQLRunner& runner, const char* sql) const override {
    return ParseSQLBySetParseOnly(runner, sql);
  }
};

QV_DBMS_DECORATED(DBMSTYPEBigQuery)
QV_DBMS_SIMPLE(DBMSTYPE_Cache)

// PostgreSQL and the products that present themselves as PostgreSQL; the
// version text and the installed extensions tell them apart.
class DBMSTYPEPostgres : public DBMSTYPE {
 public:
  DBMSTYPEPostgres();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;
  const DBMSTYPE& GetDBMSTypeFromExtendInfo(std::string& extendInfo, const IDBMSConnFacts* conn) const override;
  NONFINITE_LITERAL GetNonFiniteLiteral() const override { return NONFINITE_LITERAL::Names; }
  LINEEND_LITERAL GetLineEndLiteral() const override { return LINEEND_LITERAL::Chr; }
  // psqlODBC describes a numeric declared without precision as numeric(28),
  // yet its values may hold any number of digits: such columns are read whole.
  bool IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize, int64_t bufferLength) const override;
  // Every keyword that is not free for use as a name.
  const char* GetReservedWordsSQL() const override {
    return "select string_agg(word, ',') from pg_get_keywords() where catcode <> 'U'";
  }

 protected:
  explicit DBMSTYPEPostgres(const char* cd);
  bool IsExtraIdentifierChar(unsigned char c, bool first) const override { return c == '$' && !first; }
};
class DBMSTypeCitus : public DBMSTYPEPostgres {
 public:
  DBMSTypeCitus();
};

QV_DBMS_DECORATED(DBMSTypeClickHouse)
QV_DBMS_SIMPLE(DBMSTypeCouchbase)
QV_DBMS_SIMPLE(DBMSTypeCrateDB)

class DBMSTYPECRDB : public DBMSTYPEPostgres {
 public:
  DBMSTYPECRDB();
};

QV_DBMS_SIMPLE(DBMSTYPE_Daffodil)
QV_DBMS_DECORATED(DBMSTYPE_DB2)
QV_DBMS_DECORATED(DBMSTypedBASE)
QV_DBMS_SIMPLE(DBMSTYPE_DBISAM)
QV_DBMS_SIMPLE(DBMSTypeDBMaker)
QV_DBMS_SIMPLE(DBMSTYPE_Derby)
QV_DBMS_SIMPLE(DBMSTYPE_Empress)

class DBMSTypeEDB : public DBMSTYPEPostgres {
 public:
  DBMSTypeEDB();
};

QV_DBMS_SIMPLE(DBMSTypeExasol)

// Excel workbooks.
class DBMSTYPE_Excel : public DBMSTYPE {
 protected:
  explicit DBMSTYPE_Excel(const char* cd);
};
class DBMSTYPE_Excel03 : public DBMSTYPE_Excel {
 public:
  DBMSTYPE_Excel03();
};
class DBMSTYPE_Excel07 : public DBMSTYPE_Excel {
 public:
  DBMSTYPE_Excel07();
};
class DBMSTYPE_Excel10 : public DBMSTYPE_Excel07 {
 public:
  DBMSTYPE_Excel10();
};

QV_DBMS_SIMPLE(DBMSTYPE_FairCom)
QV_DBMS_SIMPLE(DBMSTYPE_FileMaker)
QV_DBMS_DECORATED(DBMSTypeFirebird)
QV_DBMS_SIMPLE(DBMSTYPE_FourD)
QV_DBMS_SIMPLE(DBMSTYPE_FrontBase)
QV_DBMS_SIMPLE(DBMSTypeGoogleSheets)
QV_DBMS_SIMPLE(DBMSTYPE_H2)
QV_DBMS_SIMPLE(DBMSTypeHANA)
QV_DBMS_SIMPLE(DBMSTYPE_HSQLDB)

class DBMSTYPE_Informix : public DBMSTYPE {
 public:
  DBMSTYPE_Informix();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;
  using DBMSTYPE::IsIdentityIndirectSupport;
  // Informix's own BIGINT also takes an identity.
  bool IsIdentityIndirectSupport(const tagDataTypeNameInfo& info) const override;
  bool IsParseSQLSupported() const override { return true; }
  int16_t ParseSQL(IDBMSSQLRunner& runner, const char* sql) const override {
    return ParseSQLBySQLPrepare(runner, sql);
  }
};

QV_DBMS_SIMPLE(DBMSTYPE_Ingres)
QV_DBMS_DECORATED(DBMSTypeInterBase)
QV_DBMS_SIMPLE(DBMSTypeIQ)
QV_DBMS_SIMPLE(DBMSTypeIRIS)
QV_DBMS_SIMPLE(DBMSTYPE_ITTIA)
QV_DBMS_SIMPLE(DBMSTYPE_Linter)

// MySQL and the products that speak its protocol.
class DBMSTYPEMySQLBase : public DBMSTYPE {
 public:
  const DBMSTYPE& GetDBMSTypeFromExtendInfo(std::string& extendInfo, const IDBMSConnFacts* conn) const override;
  bool IsBackslashEscape() const override { return true; }
  LINEEND_LITERAL GetLineEndLiteral() const override { return LINEEND_LITERAL::Concat; }
  const char* GetLiteralModeSQL() const override { return "select @@session.sql_mode"; }
  bool IsBackslashEscapeMode(const std::string& mode) const override;
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;

 protected:
  explicit DBMSTYPEMySQLBase(const char* cd);
  bool IsExtraIdentifierChar(unsigned char c, bool first) const override { return c == '$'; }
};
class DBMSTYPEMariaDB : public DBMSTYPEMySQLBase {
 public:
  DBMSTYPEMariaDB();
  // Every word of its parser (from 10.6.3; older servers have no such table).
  const char* GetReservedWordsSQL() const override {
    return "select group_concat(word separator ',') from information_schema.keywords";
  }
};

QV_DBMS_SIMPLE(DBMSTYPE_MaxDB)
QV_DBMS_SIMPLE(DBMSTYPE_Mimer)
QV_DBMS_SIMPLE(DBMSTypeMonetDB)
QV_DBMS_SIMPLE(DBMSTypeMongoDB)

class DBMSTYPEMySQL5 : public DBMSTYPEMySQLBase {
 public:
  DBMSTYPEMySQL5();

 protected:
  explicit DBMSTYPEMySQL5(const char* cd);
};
class DBMSTYPEMySQL8 : public DBMSTYPEMySQL5 {
 public:
  DBMSTYPEMySQL8();
  const char* GetReservedWordsSQL() const override {
    return "select group_concat(word separator ',') from information_schema.keywords where reserved = 1";
  }
};

QV_DBMS_SIMPLE(DBMSTYPE_NexusDB)
QV_DBMS_SIMPLE(DBMSTypeNuoDB)

class DBMSTypePerconaMySQL8 : public DBMSTYPEMySQL8 {
 public:
  DBMSTypePerconaMySQL8();
};

QV_DBMS_DECORATED(DBMSTYPESparkSQL)

// Microsoft SQL Server.
class DBMSTYPESQLServer : public DBMSTYPE {
 public:
  // A timestamp (rowversion) column is written by the server only.
  bool IsUpdatable(int16_t sqlType, const char* typeName) const override;
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;
  bool IsParseSQLSupported() const override { return true; }
  int16_t ParseSQL(IDBMSSQLRunner& runner, const char* sql) const override {
    return ParseSQLBySetParseOnly(runner, sql);
  }

 protected:
  explicit DBMSTYPESQLServer(const char* cd);
  // Regular identifiers may begin with @ or # and contain $ after the start.
  bool IsExtraIdentifierChar(unsigned char c, bool first) const override {
    return c == '@' || c == '#' || (c == '$' && !first);
  }
};
class DBMSTYPESQLServer2k : public DBMSTYPESQLServer {
 public:
  explicit DBMSTYPESQLServer2k(const char* cd);
};
class DBMSTYPESQLServer05 : public DBMSTYPESQLServer {
 public:
  DBMSTYPESQLServer05();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;
  // (max) columns report a size of 0.
  bool IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize, int64_t bufferLength) const override;
  bool IsValidZeroColumnSize(int64_t sqlType) const override;

 protected:
  explicit DBMSTYPESQLServer05(const char* cd);
};
class DBMSTYPESQLServer08 : public DBMSTYPESQLServer05 {
 public:
  DBMSTYPESQLServer08();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;

 protected:
  explicit DBMSTYPESQLServer08(const char* cd);
};
class DBMSTYPESQLServer12 : public DBMSTYPESQLServer08 {
 public:
  DBMSTYPESQLServer12();
};

QV_DBMS_SIMPLE(DBMSTYPE_Ocelot)

class DBMSTypeOracle : public DBMSTYPE {
 public:
  DBMSTypeOracle();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;

 protected:
  bool IsExtraIdentifierChar(unsigned char c, bool first) const override { return (c == '$' || c == '#') && !first; }
};

QV_DBMS_SIMPLE(DBMSTYPE_Pervasive)
QV_DBMS_SIMPLE(DBMSTypeRDM)
QV_DBMS_DECORATED(DBMSTYPERedshift)

class DBMSTYPESingleStore : public DBMSTYPEMySQLBase {
 public:
  DBMSTYPESingleStore();
};

class DBMSTYPESnowflake : public DBMSTYPE {
 public:
  DBMSTYPESnowflake();
  const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                       const tagDataTypeNameInfo& info) const override;
  bool IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize, int64_t bufferLength) const override;
  bool IsValidZeroColumnSize(int64_t sqlType) const override;
};

class DBMSTYPE_SOLID : public DBMSTYPE {
 public:
  DBMSTYPE_SOLID();
  const char* GetEndTran(int16_t rc) const override;
};

QV_DBMS_SIMPLE(DBMSTYPE_SQLBase)

// SQLite, also the default repository host (a database file through the
// SQLite ODBC driver, which has no {fn now()} or {fn user()}).
class DBMSTYPE_SQLite : public DBMSTYPE {
 public:
  DBMSTYPE_SQLite();
  // Every text column: SQLite does not enforce declared sizes.
  bool IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize, int64_t bufferLength) const override;
  bool EnforcesDeclaredLength() const override { return false; }
  // The login name of this process as a literal: a file database has no users.
  const char* GetUser() const override;
  // It has no NaN (one becomes NULL), and reads 9e999 as infinity.
  NONFINITE_LITERAL GetNonFiniteLiteral() const override { return NONFINITE_LITERAL::Overflow; }
  LINEEND_LITERAL GetLineEndLiteral() const override { return LINEEND_LITERAL::Char; }
  // Its keyword list: the driver reports none of these, and no query reads them.
  const char* GetReservedWords() const override;
};

QV_DBMS_DECORATED(DBMSTypeTeradata)
QV_DBMS_SIMPLE(DBMSTYPE_Text)
QV_DBMS_SIMPLE(DBMSTYPE_ThinkSQL)

class DBMSTypeTiDB : public DBMSTYPEMySQLBase {
 public:
  DBMSTypeTiDB();
};

QV_DBMS_SIMPLE(DBMSTYPE_Virtuoso)

class DBMSTypeYugabyteDB : public DBMSTYPEPostgres {
 public:
  DBMSTypeYugabyteDB();
};

#undef QV_DBMS_SIMPLE
#undef QV_DBMS_DECORATED
