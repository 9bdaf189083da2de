// DBMS dialects: one constant object per database product, holding the SQL
// fragments and abilities that differ between products. The rest of the
// system asks the connection's dialect instead of testing product names.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvcom/dialect/qvdatatypename.h"
#include "qvcom/dialect/qvidentifier.h"

class LOGTYPE;
class DBMSTYPE;
class CQVTr;

using DBMSExtensionList = std::vector<std::pair<std::string, std::string>>;

// What a dialect needs to know about the connection it serves: the facts that
// the connection read from the driver and from the dialect's own queries.
class IDBMSConnFacts {
 public:
  virtual ~IDBMSConnFacts() = default;
  // Major version of the DBMS, as text (for example "15" or "9.").
  virtual std::string GetDBMSVerMajor() const = 0;
  // Answer of the dialect's version query (GetDBMSVersionSQL).
  virtual std::string GetDBMSVersion() const = 0;
  // Answer of the dialect's version-comment query.
  virtual std::string GetDBMSVersionComment() const = 0;
  // Installed extensions as (name, version) pairs, in the order read.
  virtual DBMSExtensionList GetDBMSExtensions() const = 0;
  virtual std::string GetCatalogTerm() const = 0;
  virtual std::string GetSchemaTerm() const = 0;
};

// Connection facts held as plain values, for callers that gathered them
// themselves (command-line tools, tests, the connect procedure).
struct tagDBMSConnFacts : public IDBMSConnFacts {
  std::string m_strDBMSVerMajor;
  std::string m_strDBMSVersion;
  std::string m_strDBMSVersionComment;
  DBMSExtensionList m_vExtensions;
  std::string m_strCatalogTerm;
  std::string m_strSchemaTerm;

  std::string GetDBMSVerMajor() const override { return m_strDBMSVerMajor; }
  std::string GetDBMSVersion() const override { return m_strDBMSVersion; }
  std::string GetDBMSVersionComment() const override { return m_strDBMSVersionComment; }
  DBMSExtensionList GetDBMSExtensions() const override { return m_vExtensions; }
  std::string GetCatalogTerm() const override { return m_strCatalogTerm; }
  std::string GetSchemaTerm() const override { return m_strSchemaTerm; }
};

// Runs one SQL statement for a dialect on the caller's connection and returns
// the ODBC-style result (0 or 1 success, anything else failure, already
// reported). The statement layer supplies it.
class IDBMSSQLRunner {
 public:
  virtual ~IDBMSSQLRunner() = default;
  // Prepares and executes the text as a statement of kind "other".
  virtual int16_t ExecSQL(const char* sql) = 0;
  // Prepares the text without executing it.
  virtual int16_t PrepareSQL(const char* sql) = 0;
};

// A family of related dialects.
class DBMSGroup {
 public:
  static const DBMSGroup None;
  static const DBMSGroup Access;
  static const DBMSGroup Excel;
  static const DBMSGroup MySQL;
  static const DBMSGroup SQLServer;
  static const DBMSGroup Postgres;

  DBMSGroup(const DBMSGroup&) = delete;
  DBMSGroup& operator=(const DBMSGroup&) = delete;
  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  bool Is(const DBMSGroup& o) const { return m_nID == o.m_nID; }
  bool IsNot(const DBMSGroup& o) const { return m_nID != o.m_nID; }
  bool operator==(const DBMSGroup& o) const { return m_nID == o.m_nID; }
  bool operator!=(const DBMSGroup& o) const { return m_nID != o.m_nID; }

 protected:
  explicit DBMSGroup(const char* cd) : m_nID(m_cID++), m_szCD(cd) {}

 private:
  static uint32_t m_cID;
  uint32_t m_nID;
  const char* m_szCD;
};

// The procedural-SQL kind of a dialect.
class PSQLType {
 public:
  static const PSQLType Default;
  static const PSQLType IB;

  PSQLType(const PSQLType&) = delete;
  PSQLType& operator=(const PSQLType&) = delete;
  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  bool Is(const PSQLType& o) const { return m_nID == o.m_nID; }
  bool IsNot(const PSQLType& o) const { return m_nID != o.m_nID; }
  bool operator==(const PSQLType& o) const { return m_nID == o.m_nID; }
  bool operator!=(const PSQLType& o) const { return m_nID != o.m_nID; }

 protected:
  explicit PSQLType(const char* cd) : m_nID(m_cID++), m_szCD(cd) {}

 private:
  static uint32_t m_cID;
  uint32_t m_nID;
  const char* m_szCD;
};

// The kind of a product-specific name term (what the product calls a catalog
// or a schema).
class DBMSNAMETERM {
 public:
  static const DBMSNAMETERM& None;
  static const DBMSNAMETERM& Catalog;
  static const DBMSNAMETERM& Schema;

  DBMSNAMETERM(const DBMSNAMETERM&) = delete;
  DBMSNAMETERM& operator=(const DBMSNAMETERM&) = delete;
  virtual ~DBMSNAMETERM() = default;

  // The connection's word for this term; empty for None.
  virtual std::string GetTerm(const IDBMSConnFacts* conn) const { return std::string(); }

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  bool IsCD(const char* cd) const;
  bool Is(const DBMSNAMETERM& o) const { return m_nID == o.m_nID; }
  bool IsNot(const DBMSNAMETERM& o) const { return m_nID != o.m_nID; }
  bool operator==(const DBMSNAMETERM& o) const { return m_nID == o.m_nID; }
  bool operator!=(const DBMSNAMETERM& o) const { return m_nID != o.m_nID; }
  static const DBMSNAMETERM& GetFromCD(const char* cd);

 protected:
  DBMSNAMETERM(const char* cd, const char* label);

 private:
  static std::map<std::string, const DBMSNAMETERM*>& MapCD();
  static uint32_t m_cID;
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};

class DBMSNAMETERM_Catalog : public DBMSNAMETERM {
 public:
  DBMSNAMETERM_Catalog() : DBMSNAMETERM("CATTERM", "Catalog Term") {}
  std::string GetTerm(const IDBMSConnFacts* conn) const override;
};

class DBMSNAMETERM_Schema : public DBMSNAMETERM {
 public:
  DBMSNAMETERM_Schema() : DBMSNAMETERM("SCHTERM", "Schema Term") {}
  std::string GetTerm(const IDBMSConnFacts* conn) const override;
};

// Case-insensitive ordering of words (byte-wise after ASCII folding).
struct DBMSWordLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// Orders dialects by id, so sets of dialects iterate in construction order.
struct DBMSTYPEIdLess {
  bool operator()(const DBMSTYPE* a, const DBMSTYPE* b) const;
};
using DBMSTYPESet = std::set<const DBMSTYPE*, DBMSTYPEIdLess>;

// Base of every dialect. Dialects are built once, in a fixed order, when the
// library loads; they are never copied or changed and compare by identity.
class DBMSTYPE {
 public:
  static const char* const NAMESIZE;       // "%1!s!(%2!d!)"
  static const char* const NAMESIZESCALE;  // "%1!s!(%2!d!,%3!d!)"

  // The dialects, in construction order (their ids 0 to 79). They are built
  // by the static initialisation of one file, so their addresses may be taken
  // at any time but their contents are not read by other static initialisers.
  static const DBMSTYPE& NONE;
  static const DBMSTYPE& GENERIC;
  static const DBMSTYPE& Access03;
  static const DBMSTYPE& Access07;
  static const DBMSTYPE& Access10;
  static const DBMSTYPE& Access13;
  static const DBMSTYPE& Access16;
  static const DBMSTYPE& Adabas;
  static const DBMSTYPE& Advantage;
  static const DBMSTYPE& ANTs;
  static const DBMSTYPE& ASA;
  static const DBMSTYPE& ASE;
  static const DBMSTYPE& BigQuery;
  static const DBMSTYPE& Cache;
  static const DBMSTYPE& Citus;
  static const DBMSTYPE& ClickHouse;
  static const DBMSTYPE& Couchbase;
  static const DBMSTYPE& CrateDB;
  static const DBMSTYPE& CRDB;
  static const DBMSTYPE& Daffodil;
  static const DBMSTYPE& DB2;
  static const DBMSTYPE& dBASE;
  static const DBMSTYPE& DBISAM;
  static const DBMSTYPE& DBMaker;
  static const DBMSTYPE& Derby;
  static const DBMSTYPE& Empress;
  static const DBMSTYPE& EDB;
  static const DBMSTYPE& Exasol;
  static const DBMSTYPE& Excel03;
  static const DBMSTYPE& Excel07;
  static const DBMSTYPE& Excel10;
  static const DBMSTYPE& FairCom;
  static const DBMSTYPE& FileMaker;
  static const DBMSTYPE& Firebird;
  static const DBMSTYPE& FourD;
  static const DBMSTYPE& FrontBase;
  static const DBMSTYPE& GoogleSheets;
  static const DBMSTYPE& H2;
  static const DBMSTYPE& Hana;
  static const DBMSTYPE& HSQLDB;
  static const DBMSTYPE& INFORMIX;
  static const DBMSTYPE& Ingres;
  static const DBMSTYPE& InterBase;
  static const DBMSTYPE& IQ;
  static const DBMSTYPE& IRIS;
  static const DBMSTYPE& ITTIA;
  static const DBMSTYPE& Linter;
  static const DBMSTYPE& MariaDB;
  static const DBMSTYPE& MAXDB;
  static const DBMSTYPE& Mimer;
  static const DBMSTYPE& MonetDB;
  static const DBMSTYPE& MongoDB;
  static const DBMSTYPE& MySQL5;
  static const DBMSTYPE& MySQL8;
  static const DBMSTYPE& NexusDB;
  static const DBMSTYPE& NuoDB;
  static const DBMSTYPE& PerconaMySQL8;
  static const DBMSTYPE& SparkSQL;
  static const DBMSTYPE& SQLServer7;
  static const DBMSTYPE& SQLServer2k;
  static const DBMSTYPE& SQLServer05;
  static const DBMSTYPE& SQLServer08;
  static const DBMSTYPE& SQLServer12;
  static const DBMSTYPE& Ocelot;
  static const DBMSTYPE& ORACLE;
  static const DBMSTYPE& Pervasive;
  static const DBMSTYPE& Postgres;
  static const DBMSTYPE& RDM;
  static const DBMSTYPE& Redshift;
  static const DBMSTYPE& SingleStore;
  static const DBMSTYPE& Snowflake;
  static const DBMSTYPE& SOLID;
  static const DBMSTYPE& SQLBase;
  static const DBMSTYPE& SQLite;
  static const DBMSTYPE& Teradata;
  static const DBMSTYPE& TEXT;
  static const DBMSTYPE& ThinkSQL;
  static const DBMSTYPE& TiDB;
  static const DBMSTYPE& Virtuoso;
  static const DBMSTYPE& YugabyteDB;

  DBMSTYPE(const DBMSTYPE&) = delete;
  DBMSTYPE& operator=(const DBMSTYPE&) = delete;
  virtual ~DBMSTYPE() = default;

  // Identity.
  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const DBMSGroup& GetGroup() const { return m_group; }
  const PSQLType& GetPSQLType() const { return m_psqlType; }
  bool Is(const DBMSTYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const DBMSTYPE& o) const { return m_nID != o.m_nID; }
  bool operator==(const DBMSTYPE& o) const { return m_nID == o.m_nID; }
  bool operator!=(const DBMSTYPE& o) const { return m_nID != o.m_nID; }
  static const std::vector<const DBMSTYPE*>& GetValues();

  // Selecting constants: the FROM clause that yields exactly one row.
  const char* GetOneRowFromClause() const { return m_szOneRowFromClause; }
  bool HasOneRowFromClause() const { return m_szOneRowFromClause && *m_szOneRowFromClause; }
  bool HasOneRowFromClauseWhereKeyword() const { return m_bOneRowFromClauseWhere; }
  bool IsSelectFromClauseRequired() const { return m_bSelectFromRequired; }
  bool IsSelectFromClauseRequiredForWhereClause() const { return m_bSelectFromRequiredForWhere; }
  bool IsSelectFromClauseRequiredForUnion() const { return m_bSelectFromRequiredForUnion; }

  // Words whose use may make a statement change data.
  bool IsPossibleSideEffect(const char* word) const;
  bool IsPossibleSideEffect(std::u16string_view word) const;

  // Type-name format templates; the first registration of a key wins.
  const char* GetDataTypeDisplay(const tagDataTypeNameKey& key) const;
  const std::map<tagDataTypeNameKey, const char*>& GetDataTypeDisplayMap() const { return m_mapDataTypeDisplay; }

  bool IsForceNoCatalogSupport() const { return m_bForceNoCatalog; }
  // SQL Server 2005 and 2008 only: they need the driver's name of a user type.
  bool IsSQLServer05OrAbove() const;

  // Repository hosting.
  bool IsRepSupported(const IDBMSConnFacts* conn) const;
  const char* GetRepDBMSVerMajor() const { return m_szRepDBMSVerMajor; }
  bool IsRepGranteeApplicable() const { return m_bRepGranteeApplicable; }
  bool IsRepGranteeOSLevel() const { return m_bRepGranteeOSLevel; }
  bool IsRepCreateTriggerApplicable() const { return m_bRepCreateTrigger; }
  bool IsRepCreateProcedureApplicable() const { return m_bRepCreateProcedure; }
  bool IsRepPermissionApplicable() const { return m_bRepPermission; }
  bool IsRepSynonymApplicable() const { return m_bRepSynonym; }
  const std::string& GetRepGrantee() const { return m_strRepGrantee; }
  const std::string& GetRepGranteeDesc() const { return m_strRepGranteeDesc; }
  const std::string& GetRepSynonymDesc() const { return m_strRepSynonymDesc; }
  const char* GetCrtSchemaInitSession() const { return m_szCrtSchemaInitSession; }

  // Savepoints; the texts are empty when the dialect has none.
  bool IsSavePointsImplemented() const;
  const char* GetSetSavePointSQL(std::string& out, const char* name) const;
  const char* GetRollbackToSavePointSQL(std::string& out, const char* name) const;

  // Value the connection uses when the driver cannot answer SQLGetInfo.
  bool GetSQLGetInfoFallback(uint16_t infoType, uint32_t& value) const;
  const std::map<uint16_t, uint32_t>& GetSQLGetInfoFallbackMap() const { return m_mapGetInfoFallback; }

  const LOGTYPE& GetLogType(const unsigned char* text, int16_t rc) const;

  // Identity columns.
  bool IsIdentityDirectSupport() const { return (GetIdentityColumnSupport() & 1) != 0; }
  bool IsIdentityIndirectSupport() const { return (GetIdentityColumnSupport() & 2) != 0; }
  int16_t SetIdentityInsert(IDBMSSQLRunner& runner, const char* table, const char* other, bool on) const;

  // Checking SQL without running it.
  int16_t ParseSQLBySetParseOnly(IDBMSSQLRunner& runner, const char* sql) const;
  int16_t ParseSQLBySQLPrepare(IDBMSSQLRunner& runner, const char* sql) const;

  // Recognition: the dialect of a product from the name and version that the
  // ODBC driver reports (SQL_DBMS_NAME, SQL_DBMS_VER); never fails.
  static const DBMSTYPE& GetDBMSType(const char* dbmsName, const char* dbmsVersion);
  // The dialects that can hold the repository (on this connection, if given).
  static DBMSTYPESet& GetRepDBMS(DBMSTYPESet& out, const IDBMSConnFacts* conn);

  // Identifiers. The text is always quoted, and quote characters inside the
  // name are doubled, so any name survives; "[" quotes close with "]".
  // A name holding a zero character is refused (reported; out is left
  // empty): on its way to the server the text would end there, and the
  // statement would name another object.
  static const char* QuoteIdentifier(std::string& out, std::string_view name, std::string_view quote);
  // False, with an error naming the routine, for a name that cannot enter
  // SQL text (one holding a zero character).
  static bool CheckSQLName(std::string_view name, const char* routine);
  // Whether a name needs no quotes in this product: it starts with a letter or
  // underscore, goes on with letters, digits and underscores (and the
  // product's extra identifier characters) and its letters already have the
  // case that the product folds unquoted names to.
  bool IsRegularIdentifier(std::string_view name) const;

  // Compares version texts by their numeric components ("9.6" < "10").
  static int CompareVersion(std::string_view a, std::string_view b);

  // Virtual operations; a dialect class overrides some of them.
  virtual bool CanCheckRowBindOffset() const { return true; }
  virtual bool CanCheckParamBindOffset() const { return m_bCanCheckParamBindOffset; }
  virtual const char* GetIdentifierMustQuoteChars() const { return m_szMustQuoteChars; }
  virtual bool IsMustQuoteIdentifier(const char* name) const;
  virtual uint32_t GetImageID() const { return m_nImageID; }
  virtual uint32_t GetSmallImageID() const { return m_nSmallImageID; }
  virtual const char* GetShortName() const { return m_szShortName; }
  virtual const char* GetDirName() const { return m_szDirName; }
  virtual const char* GetSuffix() const { return m_szSuffix; }
  virtual bool IsDynBuf(int16_t sqlType, const char* typeName, uint64_t columnSize, int64_t bufferLength) const;
  // Whether a text or binary column's values are held to its declared length.
  virtual bool EnforcesDeclaredLength() const { return true; }
  virtual const char* GetDummyTableCat() const { return m_szDummyCat; }
  virtual const char* GetDummyTableSchem() const { return m_szDummySchem; }
  virtual const char* GetDummyTableName() const { return m_szDummyName; }
  virtual const char* GetCountRows64() const { return m_szCountRows64; }
  virtual bool IsBindCountRows64AsChar() const { return m_bBindCountRows64AsChar; }
  virtual const char* GetNow() const { return m_szNow; }
  virtual const char* GetUser() const { return m_szUser; }
  virtual const char* GetServerNameSQL() const { return m_szServerNameSQL; }
  virtual const char* GetDBMSVersionSQL() const { return m_szDBMSVersionSQL; }
  virtual const char* GetDBMSVersionCommentSQL() const { return m_szDBMSVersionCommentSQL; }
  virtual const char* GetDBMSExtensionsSQL() const { return m_szDBMSExtensionsSQL; }
  virtual const char* GetClusterIDSQL() const { return m_szClusterIDSQL; }
  virtual const char* GetPortSQL() const { return m_szPortSQL; }
  virtual const char* GetDatabaseNameSQL() const { return m_szDatabaseNameSQL; }
  virtual const char* GetDatabaseCharacterSetSQL() const { return m_szDatabaseCharacterSetSQL; }
  virtual const char* GetUserIDSQL() const { return m_szUserIDSQL; }
  virtual const char* GetBeginTran() const { return m_szBeginTran; }
  virtual const char* GetEndTran(int16_t rc) const;
  virtual uint32_t GetDefaultCommitInterval() const { return m_nDefaultCommitInterval; }
  virtual uint32_t GetIdentityColumnSupport() const { return m_nIdentityColumnSupport; }
  virtual bool IsIdentityIndirectSupport(const tagDataTypeNameInfo& info) const;
  virtual bool IsIdentityInsertInit() const { return m_bIdentityInsertInitConclude; }
  virtual bool IsIdentityInsertConclude() const { return m_bIdentityInsertInitConclude; }
  virtual int16_t InitIdentityInsert(IDBMSSQLRunner& runner, const char* table, const char* other) const;
  virtual int16_t ConcludeIdentityInsert(IDBMSSQLRunner& runner, const char* table, const char* other) const;
  virtual const char* GetTableAllSchemasSQL() const { return m_szTableAllSchemasSQL; }
  virtual const char* GetIdentityInsertSQL(std::string& out, const char* table, const char* other, bool on) const;
  virtual const DBMSTYPE& GetDBMSTypeFromExtendInfo(std::string& extendInfo, const IDBMSConnFacts* conn) const {
    return *this;
  }
  virtual uint32_t GetSQLMaxRowPerInsertStmt(const IDBMSConnFacts* conn) const { return m_nMaxRowPerInsert; }
  virtual bool IsValidZeroColumnSize(int64_t sqlType) const { return false; }
  virtual bool IsUpdatable(int16_t sqlType, const char* typeName) const;
  virtual bool IsParseSQLSupported() const { return false; }
  // The column's type as the product writes it in DDL (varchar(20),
  // numeric(10,2)); out is overwritten and returned. tr may be null.
  virtual const char* GetDataTypeDecoratedName(const CQVTr* tr, std::string& out,
                                               const tagDataTypeNameInfo& info) const;
  virtual int16_t ParseSQL(IDBMSSQLRunner& runner, const char* sql) const { return 0; }

  // Abilities beyond the classic set.
  // Query that reads back the key generated by the last insert on this
  // session; null when the product has none.
  virtual const char* GetLastIdentitySQL() const { return m_szLastIdentitySQL; }
  // Backslash escapes characters in string literals (the MySQL family's
  // default; its sql_mode NO_BACKSLASH_ESCAPES turns it off).
  virtual bool IsBackslashEscape() const { return false; }
  // Query of one row and one text column telling the session's literal
  // mode, for products where a session setting turns backslash escapes off;
  // null when the product has none.
  virtual const char* GetLiteralModeSQL() const { return nullptr; }
  // Whether backslashes escape in literals under that answer.
  virtual bool IsBackslashEscapeMode(const std::string& mode) const { return IsBackslashEscape(); }
  // The product's reserved words beyond the standard's, comma-separated:
  // the words it lists itself where no query can read them.
  virtual const char* GetReservedWords() const { return nullptr; }
  // Query of one row and one text column holding the product's own reserved
  // words, comma-separated; null when it has no such list.
  virtual const char* GetReservedWordsSQL() const { return nullptr; }
  // How a floating NaN or infinity is written as a literal: not at all (the
  // product has no such values), as the quoted names 'NaN', 'Infinity' and
  // '-Infinity', or, for the infinities only, as a number too large to hold.
  enum class NONFINITE_LITERAL { None, Names, Overflow };
  virtual NONFINITE_LITERAL GetNonFiniteLiteral() const { return NONFINITE_LITERAL::None; }
  // How a CR or LF inside a text literal is written so that the product's
  // script client keeps it (the sqlite3 and mariadb clients drop the CR of a
  // CR LF read from a script): as it is, or outside the quotes through the
  // product's character function: 'a' || chr(13) || 'b' (Chr), 'a' ||
  // char(13) || 'b' (Char), concat('a', char(13 using utf8mb4), 'b')
  // (Concat).
  enum class LINEEND_LITERAL { Raw, Chr, Char, Concat };
  virtual LINEEND_LITERAL GetLineEndLiteral() const { return LINEEND_LITERAL::Raw; }
  // How the product folds the case of unquoted identifiers; Original means
  // quoting does not change how names compare.
  virtual const IDENTIFIERCASE& GetIdentifierFoldCase() const { return *m_pFoldCase; }

  // The data-type registry answers whether it can bind a type; it installs its
  // test here when it is built (until then every type counts as selectable).
  using SelectableTest = bool (*)(int16_t sqlType);
  static void SetSelectableTest(SelectableTest test) { m_pfnSelectable = test; }

 protected:
  DBMSTYPE(const char* cd, const DBMSGroup& group, const PSQLType& psqlType);

  // Identifier characters allowed besides letters, digits and underscore.
  virtual bool IsExtraIdentifierChar(unsigned char c, bool first) const { return false; }

  void AddDataTypeDisplay(int16_t sqlType, const char* format, bool sizeAbsent, bool scaleAbsent);
  void AddDataTypeDisplay(int16_t sqlType, const char* format, bool sizeAbsent);
  void AddDataTypeDisplay(int16_t sqlType, const char* format);

  // Stores the clause and derives the where-keyword and select-from flags.
  void SetOneRowFromClause(const char* clause);
  void SetSelectFromRequired(bool required, bool forWhere, bool forUnion);
  void SetNames(const char* shortName, const char* dirName, const char* suffix, uint32_t image);
  void SetSmallImage(uint32_t image) { m_nSmallImageID = image; }
  void SetDummyTable(const char* cat, const char* schem, const char* name);
  // Abilities: G grantee, O grantee at OS level, T trigger, P procedure,
  // R permission, S synonym.
  void SetRepository(const char* minVerMajor, const char* grantee, const char* granteeDesc, const char* synonymDesc,
                     const char* abilities);
  void SetSavePoints(const char* set, const char* rollbackTo);
  void AddSideEffectWord(const char* word) { m_setSideEffect.insert(word); }
  void AddGetInfoFallback(uint16_t infoType, uint32_t value) { m_mapGetInfoFallback.emplace(infoType, value); }
  void SetFoldCase(const IDENTIFIERCASE& c) { m_pFoldCase = &c; }

  // One-row selection.
  const char* m_szOneRowFromClause = nullptr;
  bool m_bOneRowFromClauseWhere = false;
  bool m_bSelectFromRequired = false;
  bool m_bSelectFromRequiredForWhere = false;
  bool m_bSelectFromRequiredForUnion = false;
  // Repository hosting.
  bool m_bRepSupported = false;
  const char* m_szRepDBMSVerMajor = nullptr;
  bool m_bRepGranteeApplicable = false;
  bool m_bRepGranteeOSLevel = false;
  bool m_bRepCreateTrigger = false;
  bool m_bRepCreateProcedure = false;
  bool m_bRepPermission = false;
  bool m_bRepSynonym = false;
  const char* m_szCrtSchemaInitSession = nullptr;
  std::string m_strRepGrantee;
  std::string m_strRepGranteeDesc;
  std::string m_strRepSynonymDesc;
  std::set<std::string, DBMSWordLess> m_setSideEffect;
  std::map<tagDataTypeNameKey, const char*> m_mapDataTypeDisplay;
  bool m_bForceNoCatalog = false;
  const char* m_szSavePoint = nullptr;
  const char* m_szRollbackToSavePoint = nullptr;
  std::map<uint16_t, uint32_t> m_mapGetInfoFallback;

  // Answers of the virtual operations, set by the dialect constructors.
  const char* m_szShortName = nullptr;
  const char* m_szDirName = nullptr;
  const char* m_szSuffix = nullptr;
  uint32_t m_nImageID = 8240;
  uint32_t m_nSmallImageID = 8255;
  bool m_bCanCheckParamBindOffset = true;
  const char* m_szMustQuoteChars = " ";
  const char* m_szDummyCat = nullptr;
  const char* m_szDummySchem = nullptr;
  const char* m_szDummyName = nullptr;
  const char* m_szCountRows64 = "count(*)";
  bool m_bBindCountRows64AsChar = false;
  const char* m_szNow = "{fn now()}";
  const char* m_szUser = "{fn user()}";
  const char* m_szServerNameSQL = nullptr;
  const char* m_szDBMSVersionSQL = nullptr;
  const char* m_szDBMSVersionCommentSQL = nullptr;
  const char* m_szDBMSExtensionsSQL = nullptr;
  const char* m_szClusterIDSQL = nullptr;
  const char* m_szPortSQL = nullptr;
  const char* m_szDatabaseNameSQL = nullptr;
  const char* m_szDatabaseCharacterSetSQL = nullptr;
  const char* m_szUserIDSQL = nullptr;
  const char* m_szBeginTran = "";
  uint32_t m_nDefaultCommitInterval = 100;
  uint32_t m_nIdentityColumnSupport = 1;
  bool m_bIdentityInsertInitConclude = false;
  const char* m_szTableAllSchemasSQL = nullptr;
  uint32_t m_nMaxRowPerInsert = 1;
  const char* m_szLastIdentitySQL = nullptr;
  const IDENTIFIERCASE* m_pFoldCase = &IDENTIFIERCASE::Upper;

 private:
  static std::vector<const DBMSTYPE*>& Values();
  static uint32_t m_cID;
  static SelectableTest m_pfnSelectable;

  uint32_t m_nID;
  const char* m_szCD;
  const DBMSGroup& m_group;
  const PSQLType& m_psqlType;
};
