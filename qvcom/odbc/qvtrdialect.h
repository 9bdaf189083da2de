// What the connection and statement layer asks of a database product's
// dialect. The layer reaches the dialect only through these few questions, so
// the dialect table can change behind them without touching the connection.
#pragma once

#include <cstdint>
#include <string>

class DBMSTYPE;
class CQVTr;

namespace qvdialect {

enum class Kind { Oracle, Firebird, Informix, Text, ASE, Empress, ANTs, RDM, DB2, InterBase, Snowflake, GoogleSheets };
enum class Group { None, MySQL, SQLServer, Postgres };
enum class Query {
  ServerName,
  DBMSVersion,
  DBMSVersionComment,
  DBMSExtensions,
  ClusterID,
  Port,
  DatabaseName,
  DatabaseCharacterSet,
  UserID,
  ReservedWords,  // the product's own reserved words, comma-separated
  LiteralMode     // the session setting that says how literals are read
};

// The dialect of an unconnected connection.
const DBMSTYPE* None();
bool IsNone(const DBMSTYPE* d);
bool Is(const DBMSTYPE* d, Kind k);
bool IsGroup(const DBMSTYPE* d, Group g);
const char* GetCD(const DBMSTYPE* d);

// Recognition from the driver's own answers, then refinement from what the
// dialect's queries returned.
const DBMSTYPE* Recognise(const char* dbmsName, const char* dbmsVer);
const DBMSTYPE* Refine(const DBMSTYPE* d, std::string& extendInfo, const CQVTr* tr);

// Server-fact query of the dialect, or null when it has none.
const char* GetQuery(const DBMSTYPE* d, Query q);
// Value used when the driver cannot answer SQLGetInfo for infoType.
bool GetInfoFallback(const DBMSTYPE* d, uint16_t infoType, uint32_t& value);

bool IsForceNoCatalogSupport(const DBMSTYPE* d);
bool CanCheckRowBindOffset(const DBMSTYPE* d);
bool CanCheckParamBindOffset(const DBMSTYPE* d);
bool IsMustQuoteIdentifier(const DBMSTYPE* d, const char* name);
// The product's reserved words that no query reads, comma-separated, or null.
const char* GetReservedWords(const DBMSTYPE* d);
// Whether backslashes escape in literals: by default, or under the answer of
// the LiteralMode query.
bool IsBackslashEscape(const DBMSTYPE* d);
bool IsBackslashEscapeMode(const DBMSTYPE* d, const std::string& mode);
// False, reported, for a name that cannot enter SQL (one holding a zero).
bool CheckSQLName(const std::string& name, const char* routine);
bool IsSelectFromClauseRequired(const DBMSTYPE* d);
const char* GetOneRowFromClause(const DBMSTYPE* d);
const char* GetDummyTableCat(const DBMSTYPE* d);
const char* GetDummyTableSchem(const DBMSTYPE* d);
const char* GetDummyTableName(const DBMSTYPE* d);
const char* GetNow(const DBMSTYPE* d);
const char* GetUser(const DBMSTYPE* d);
uint32_t GetSQLMaxRowPerInsertStmt(const DBMSTYPE* d, const CQVTr* tr);
bool IsRepSupported(const DBMSTYPE* d, const CQVTr* tr);
const char* GetRepDBMSVerMajor(const DBMSTYPE* d);

// name between the quote text and its closing counterpart, the closing
// character inside doubled; name unchanged when quote is empty.
const char* QuoteIdentifier(std::string& out, const std::string& name, const std::string& quote);
// The character that closes an identifier opened with quote.
std::string QuoteClose(const std::string& quote);

// Savepoint statements with the name filled in; empty when the product has none.
bool IsSavePointsImplemented(const DBMSTYPE* d);
const char* GetSetSavePointSQL(const DBMSTYPE* d, std::string& out, const char* name);
const char* GetRollbackToSavePointSQL(const DBMSTYPE* d, std::string& out, const char* name);

}  // namespace qvdialect
