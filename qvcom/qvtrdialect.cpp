// Interim answers for the three products this build is tested against, until
// the dialect table takes over; every other product is treated as generic.
#include "qvcom/qvtrdialect.h"

#include <strings.h>

#include <cstring>

#include "qvcom/qvformat.h"

namespace {

// One row of product facts, handed out as an opaque DBMSTYPE pointer. A row's address is its
// identity: IsNone and IsRepHost compare addresses, not contents, so a copy of a row would no
// longer be recognised.
struct Product {
  const char* cd;
  qvdialect::Group group;
  const char* now;
  const char* user;
  // Indexed by the numeric value of Query, without a range check, so the order must follow that
  // enum and its values must stay within 0 to 8. A null entry, including those a shorter list
  // leaves out, means there is no query for that fact.
  const char* queries[9];
  const char* savePoint;
  const char* rollbackToSavePoint;
};

// Stands in for a null pointer, so the getters need no null check of their own. Apart from its
// empty code it holds the same answers as kGeneric.
const Product kNone = {"", qvdialect::Group::None, "{fn now()}", "{fn user()}", {}, nullptr, nullptr};
const Product kGeneric = {"ODBC", qvdialect::Group::None, "{fn now()}", "{fn user()}", {}, nullptr, nullptr};
// Its group is None, so IsGroup with Group::None is true for this row as well as for kNone and
// kGeneric; use IsNone to ask for a missing product.
const Product kSQLite = {"SQLITE",
                         qvdialect::Group::None,
                         "current_timestamp",
                         "'SQLite'",
                         {nullptr, "select sqlite_version()"},
                         "Savepoint %1!s!",
                         "Rollback to savepoint %1!s!"};
// The two adjacent literals of the encoding query join into one entry, index 7. A comma between
// them would give the nine-element array ten initialisers.
const Product kPostgres = {"PGSQL",
                           qvdialect::Group::Postgres,
                           "{fn now()}",
                           "{fn user()}",
                           {nullptr, "select version()", nullptr, nullptr, nullptr, "select inet_server_port()",
                            "select current_database()", "select pg_encoding_to_char(encoding) from pg_database "
                                                         "where datname = current_database()",
                            "select current_user"},
                           "Savepoint %1!s!",
                           "Rollback to savepoint %1!s!"};
const Product kMariaDB = {"MARIADB",
                          qvdialect::Group::MySQL,
                          "{fn now()}",
                          "{fn user()}",
                          {nullptr, "select version()", "select @@version_comment", nullptr, nullptr,
                           "select @@port", "select database()", "select @@character_set_database",
                           "select current_user()"},
                          "Savepoint %1!s!",
                          "Rollback to savepoint %1!s!"};

// Undoes the cast made by D. Only null or a pointer that came from D may be passed, because
// anything else would be read as if it were a Product.
const Product* P(const DBMSTYPE* d) { return d ? reinterpret_cast<const Product*>(d) : &kNone; }
const DBMSTYPE* D(const Product& p) { return reinterpret_cast<const DBMSTYPE*>(&p); }

}  // namespace

namespace qvdialect {

const DBMSTYPE* None() { return D(kNone); }
bool IsNone(const DBMSTYPE* d) { return P(d) == &kNone; }
bool Is(const DBMSTYPE*, Kind) { return false; }
bool IsGroup(const DBMSTYPE* d, Group g) { return P(d)->group == g; }
const char* GetCD(const DBMSTYPE* d) { return P(d)->cd; }

// Compares the whole name without regard to case: "postgresql" finds kPostgres, while "PostgreSQL
// 15" falls through to kGeneric. The result is never null and never kNone, and the version plays
// no part.
const DBMSTYPE* Recognise(const char* name, const char* ver) {
  if (!name) return D(kGeneric);
  if (strcasecmp(name, "SQLite") == 0) return D(kSQLite);
  if (strcasecmp(name, "PostgreSQL") == 0) return D(kPostgres);
  if (strcasecmp(name, "MariaDB") == 0 || strcasecmp(name, "MySQL") == 0) return D(kMariaDB);
  return D(kGeneric);
}
const DBMSTYPE* Refine(const DBMSTYPE* d, std::string&, const CQVTr*) { return d; }

const char* GetQuery(const DBMSTYPE* d, Query q) { return P(d)->queries[static_cast<int>(q)]; }
bool GetInfoFallback(const DBMSTYPE*, uint16_t, uint32_t&) { return false; }
bool IsForceNoCatalogSupport(const DBMSTYPE*) { return false; }
bool CanCheckRowBindOffset(const DBMSTYPE*) { return true; }
bool CanCheckParamBindOffset(const DBMSTYPE*) { return true; }
// A blank is the sole trigger: "order items" gives true, "orders" and null give false.
bool IsMustQuoteIdentifier(const DBMSTYPE*, const char* name) { return name && strchr(name, ' '); }
bool IsSelectFromClauseRequired(const DBMSTYPE*) { return false; }
const char* GetOneRowFromClause(const DBMSTYPE*) { return nullptr; }
const char* GetDummyTableCat(const DBMSTYPE*) { return nullptr; }
const char* GetDummyTableSchem(const DBMSTYPE*) { return nullptr; }
const char* GetDummyTableName(const DBMSTYPE*) { return nullptr; }
const char* GetNow(const DBMSTYPE* d) { return P(d)->now; }
const char* GetUser(const DBMSTYPE* d) { return P(d)->user; }
uint32_t GetSQLMaxRowPerInsertStmt(const DBMSTYPE*, const CQVTr*) { return 1; }
bool IsRepHost(const DBMSTYPE* d) { return P(d) != &kNone && P(d) != &kGeneric; }
const char* GetRepDBMSVerMajor(const DBMSTYPE*) { return nullptr; }

// Both templates must be present and non-empty, since a savepoint is of use only with a way back
// to it.
bool IsSavePointsImplemented(const DBMSTYPE* d) {
  const Product* p = P(d);
  return p->savePoint && *p->savePoint && p->rollbackToSavePoint && *p->rollbackToSavePoint;
}
// The result points into out, so it lasts only until out changes. For kSQLite and the name "sp1"
// it is "Savepoint sp1"; a product without a template gives an empty string, not null. The name
// must not point into out, which is cleared first.
const char* GetSetSavePointSQL(const DBMSTYPE* d, std::string& out, const char* name) {
  out.clear();
  if (const char* t = P(d)->savePoint; t && *t) out = QVFormatMessage(t, {std::string(name ? name : "")});
  return out.c_str();
}
const char* GetRollbackToSavePointSQL(const DBMSTYPE* d, std::string& out, const char* name) {
  out.clear();
  if (const char* t = P(d)->rollbackToSavePoint; t && *t) out = QVFormatMessage(t, {std::string(name ? name : "")});
  return out.c_str();
}

}  // namespace qvdialect
