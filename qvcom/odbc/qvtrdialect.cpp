// The connection layer's questions, answered by the connection's dialect.
#include "qvcom/odbc/qvtrdialect.h"

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtr.h"

namespace {
// A null pointer is read as DBMSTYPE::NONE, so the functions below can call through a reference
// without a null test of their own. A connection whose dialect is not yet set thus gets NONE's
// answers.
const DBMSTYPE& R(const DBMSTYPE* d) { return d ? *d : DBMSTYPE::NONE; }

// Maps the header's enum to the dialect table's own objects, so code that only asks questions
// needs no view of DBMSTYPE. A new Kind needs a case here, or it compares as NONE.
const DBMSTYPE& KindOf(qvdialect::Kind k) {
  using K = qvdialect::Kind;
  switch (k) {
    case K::Oracle: return DBMSTYPE::ORACLE;
    case K::Firebird: return DBMSTYPE::Firebird;
    case K::Informix: return DBMSTYPE::INFORMIX;
    case K::Text: return DBMSTYPE::TEXT;
    case K::ASE: return DBMSTYPE::ASE;
    case K::Empress: return DBMSTYPE::Empress;
    case K::ANTs: return DBMSTYPE::ANTs;
    case K::RDM: return DBMSTYPE::RDM;
    case K::DB2: return DBMSTYPE::DB2;
    case K::InterBase: return DBMSTYPE::InterBase;
    case K::Snowflake: return DBMSTYPE::Snowflake;
    case K::GoogleSheets: return DBMSTYPE::GoogleSheets;
  }
  return DBMSTYPE::NONE;
}

const DBMSGroup& GroupOf(qvdialect::Group g) {
  using G = qvdialect::Group;
  switch (g) {
    case G::MySQL: return DBMSGroup::MySQL;
    case G::SQLServer: return DBMSGroup::SQLServer;
    case G::Postgres: return DBMSGroup::Postgres;
    // None leaves the switch and shares the return below with values outside the enumerators.
    case G::None: break;
  }
  return DBMSGroup::None;
}

// The facts a dialect may ask of the connection it serves.
class TrFacts : public IDBMSConnFacts {
 public:
  // The connection is borrowed, not owned. The functions below build a TrFacts as a local for one
  // call, so a dialect must not keep the pointer it is given: it dangles once the call returns.
  explicit TrFacts(const CQVTr* tr) : m_pTr(tr) {}
  // Without a connection the facts are empty text or an empty list, so a dialect must treat empty
  // as not known.
  std::string GetDBMSVerMajor() const override { return m_pTr ? m_pTr->GetDBMSVerMajor() : ""; }
  std::string GetDBMSVersion() const override { return m_pTr ? m_pTr->GetDBMSVersion() : ""; }
  std::string GetDBMSVersionComment() const override { return m_pTr ? m_pTr->GetDBMSVersionComment() : ""; }
  DBMSExtensionList GetDBMSExtensions() const override {
    return m_pTr ? m_pTr->GetDBMSExtensions() : DBMSExtensionList{};
  }
  std::string GetCatalogTerm() const override { return m_pTr ? m_pTr->GetCatalogTerm() : ""; }
  std::string GetSchemaTerm() const override { return m_pTr ? m_pTr->GetSchemaTerm() : ""; }

 private:
  const CQVTr* m_pTr;
};
}  // namespace

namespace qvdialect {

const DBMSTYPE* None() { return &DBMSTYPE::NONE; }
bool IsNone(const DBMSTYPE* d) { return R(d) == DBMSTYPE::NONE; }
// Null matches no Kind, not even one outside the enumerators, because it is tested before KindOf
// is compared.
bool Is(const DBMSTYPE* d, Kind k) { return d && *d == KindOf(k); }
bool IsGroup(const DBMSTYPE* d, Group g) { return R(d).GetGroup() == GroupOf(g); }
// A dialect without a code gives an empty string, so callers may use the result as text without a
// null test.
const char* GetCD(const DBMSTYPE* d) { return R(d).GetCD() ? R(d).GetCD() : ""; }

const DBMSTYPE* Recognise(const char* dbmsName, const char* dbmsVer) {
  // The result is the address of a referenced dialect and so is not null, even when both arguments
  // are.
  return &DBMSTYPE::GetDBMSType(dbmsName ? dbmsName : "", dbmsVer ? dbmsVer : "");
}
// The dialect d is only read; the refined one is the return value, which the caller has to store
// in its place. The string extendInfo is passed on writable, so its text may differ after the
// call.
const DBMSTYPE* Refine(const DBMSTYPE* d, std::string& extendInfo, const CQVTr* tr) {
  TrFacts facts(tr);
  return &R(d).GetDBMSTypeFromExtendInfo(extendInfo, &facts);
}

const char* GetQuery(const DBMSTYPE* d, Query q) {
  const DBMSTYPE& t = R(d);
  switch (q) {
    case Query::ServerName: return t.GetServerNameSQL();
    case Query::DBMSVersion: return t.GetDBMSVersionSQL();
    case Query::DBMSVersionComment: return t.GetDBMSVersionCommentSQL();
    case Query::DBMSExtensions: return t.GetDBMSExtensionsSQL();
    case Query::ClusterID: return t.GetClusterIDSQL();
    case Query::Port: return t.GetPortSQL();
    case Query::DatabaseName: return t.GetDatabaseNameSQL();
    case Query::DatabaseCharacterSet: return t.GetDatabaseCharacterSetSQL();
    case Query::UserID: return t.GetUserIDSQL();
    case Query::ReservedWords: return t.GetReservedWordsSQL();
    case Query::LiteralMode: return t.GetLiteralModeSQL();
  }
  // Reached only for a value outside Query. Callers already take null as "no such query" and skip
  // the read.
  return nullptr;
}
// The callers in the connection layer use value only after a true return.
bool GetInfoFallback(const DBMSTYPE* d, uint16_t infoType, uint32_t& value) {
  return R(d).GetSQLGetInfoFallback(infoType, value);
}
bool IsForceNoCatalogSupport(const DBMSTYPE* d) { return R(d).IsForceNoCatalogSupport(); }
bool CanCheckRowBindOffset(const DBMSTYPE* d) { return R(d).CanCheckRowBindOffset(); }
bool CanCheckParamBindOffset(const DBMSTYPE* d) { return R(d).CanCheckParamBindOffset(); }
bool IsMustQuoteIdentifier(const DBMSTYPE* d, const char* name) { return R(d).IsMustQuoteIdentifier(name ? name : ""); }
const char* GetReservedWords(const DBMSTYPE* d) { return R(d).GetReservedWords(); }
bool IsBackslashEscape(const DBMSTYPE* d) { return R(d).IsBackslashEscape(); }
bool IsBackslashEscapeMode(const DBMSTYPE* d, const std::string& mode) { return R(d).IsBackslashEscapeMode(mode); }
bool CheckSQLName(const std::string& name, const char* routine) { return DBMSTYPE::CheckSQLName(name, routine); }
bool IsSelectFromClauseRequired(const DBMSTYPE* d) { return R(d).IsSelectFromClauseRequired(); }
const char* GetOneRowFromClause(const DBMSTYPE* d) { return R(d).GetOneRowFromClause(); }
const char* GetDummyTableCat(const DBMSTYPE* d) { return R(d).GetDummyTableCat(); }
const char* GetDummyTableSchem(const DBMSTYPE* d) { return R(d).GetDummyTableSchem(); }
const char* GetDummyTableName(const DBMSTYPE* d) { return R(d).GetDummyTableName(); }
const char* GetNow(const DBMSTYPE* d) { return R(d).GetNow(); }
const char* GetUser(const DBMSTYPE* d) { return R(d).GetUser(); }
uint32_t GetSQLMaxRowPerInsertStmt(const DBMSTYPE* d, const CQVTr* tr) {
  TrFacts facts(tr);
  // The limit may depend on the server's version, which is why the dialect gets the connection's
  // facts and not only itself.
  return R(d).GetSQLMaxRowPerInsertStmt(&facts);
}
bool IsRepSupported(const DBMSTYPE* d, const CQVTr* tr) {
  TrFacts facts(tr);
  return R(d).IsRepSupported(&facts);
}
const char* GetRepDBMSVerMajor(const DBMSTYPE* d) { return R(d).GetRepDBMSVerMajor(); }

const char* QuoteIdentifier(std::string& out, const std::string& name, const std::string& quote) {
  return DBMSTYPE::QuoteIdentifier(out, name, quote);
}
// Only the bracket has a different partner: [ closes with ], while a double quote or a backtick
// closes with itself. Empty gives empty. CQVTr::GetIdentifierName uses this to find where a quoted
// name ends.
std::string QuoteClose(const std::string& quote) { return quote == "[" ? "]" : quote; }

bool IsSavePointsImplemented(const DBMSTYPE* d) { return R(d).IsSavePointsImplemented(); }
const char* GetSetSavePointSQL(const DBMSTYPE* d, std::string& out, const char* name) {
  return R(d).GetSetSavePointSQL(out, name);
}
const char* GetRollbackToSavePointSQL(const DBMSTYPE* d, std::string& out, const char* name) {
  return R(d).GetRollbackToSavePointSQL(out, name);
}

}  // namespace qvdialect
