/*
 * Both key classes bind the result columns of an ODBC catalogue call into a row buffer, run the
 * call on the statement's own handle and keep the fetched rows in the base data object. The
 * foreign key walk treats its table list as a queue: it reads a table's keys, appends the tables
 * they refer to and goes on until the list is used up. For a table outside the compared set it
 * first reads the primary key, which decides which foreign keys count. Threads that walk the same
 * tables share one set of finished tables under one mutex. Primary key rows may be renumbered
 * after the fetch from a query on the database's own catalogue.
 */
#include "qvcom/catalog/qvsqlkeys.h"

#include <strings.h>

#include <cstring>
#include <map>

#include "qvcom/catalog/qvcatalog.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"

namespace {

// The indicator is tested before the buffer is read, because ODBC leaves the buffer as it was when
// a value is NULL. Otherwise the text must end in a zero byte.
std::string Field(SQLLEN ind, const char* v) { return ind == SQL_NULL_DATA ? std::string() : std::string(v); }

// Just a null pointer becomes "Null" here; empty text stays empty, while the string overload below
// turns empty text into "Null" too.
const char* OrNull(const char* s) { return s ? s : "Null"; }
const char* OrNull(const std::string& s) { return s.empty() ? "Null" : s.c_str(); }

// The parts come in by value, so they are complete copies before Clear wipes obj, and clearing
// keeps anything obj held earlier from staying in the result. The reference returned is obj
// itself, not a new object.
tagDBObject& NamedTable(tagDBObject& obj, std::string catalog, std::string schema, std::string name) {
  obj.Clear();
  obj.m_strCatalog = std::move(catalog);
  obj.m_strSchema = std::move(schema);
  obj.m_strName = std::move(name);
  return obj;
}

}  // namespace

// ---- primary keys --------------------------------------------------------------------------------

bool QVNumbersKeysInTableOrder(CQVTr& tr) {
  // A product added here also needs its own query in QVReadKeyPositions, which sends the MariaDB
  // text to whatever is not SQLite.
  return tr.IsDBMSType(DBMSTYPE::SQLite) || tr.IsDBMSType(DBMSTYPE::MariaDB);
}

// Runs one query on a statement handle of its own, so the rows and cursor of the calling data
// object are not disturbed. On false the map may already hold some of the columns, so a caller
// must not use it then.
bool QVReadKeyPositions(CQVTr& tr, const std::string& cat, const std::string& table,
                      std::map<std::string, int16_t>& positions) {
  positions.clear();
  SQLHSTMT h = nullptr;
  if (QVSqlFailed(::SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(tr.Gethdbc()), &h))) return false;
  const bool sqlite = tr.IsDBMSType(DBMSTYPE::SQLite);
  // In SQLite's table info pk is 0 for a column outside the key and otherwise its place counted
  // from 1, so the condition leaves the key's columns alone.
  static char sqliteText[] = "select name, pk from pragma_table_info(?) where pk > 0";
  static char mariadbText[] =
      "select column_name, cast(seq_in_index as signed) from information_schema.statistics "
      "where index_name = 'PRIMARY' and table_schema = coalesce(?, database()) and table_name = ?";
  // A NULL catalog makes coalesce in the MariaDB text fall back to database(), the connection's
  // current one. An empty string would match no schema instead.
  SQLLEN catInd = cat.empty() ? SQL_NULL_DATA : static_cast<SQLLEN>(cat.size());
  SQLLEN tableInd = static_cast<SQLLEN>(table.size());
  // ODBC reads bound parameters when the statement executes, so the value and its indicator must
  // both outlive the bind call. They do: the values are the caller's strings and the indicators
  // are locals of the function. An empty value is declared with size 1, since a driver may refuse
  // a varchar of size 0.
  auto bind = [&](SQLUSMALLINT n, const std::string& v, SQLLEN* ind) {
    return ::SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, v.size() ? v.size() : 1, 0,
                              const_cast<char*>(v.c_str()), 0, ind);
  };
  // The SQLite text has one marker, the table. The MariaDB text has two, first the schema and then
  // the table, so the order of binding follows the text.
  SQLRETURN rc = sqlite ? bind(1, table, &tableInd) : bind(1, cat, &catInd);
  if (QVSqlOk(rc) && !sqlite) rc = bind(2, table, &tableInd);
  if (QVSqlOk(rc)) rc = ::SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sqlite ? sqliteText : mariadbText), SQL_NTS);
  bool ok = QVSqlOk(rc);
  while (ok && QVSqlOk(rc = ::SQLFetch(h))) {
    std::string name;
    char buf[512];
    SQLLEN got = 0;
    SQLRETURN g;
    // Reads a name of any length in pieces. A full buffer carries 511 characters and the closing
    // zero: a name of 600 bytes arrives with got 600, of which 511 are appended, then with got 89
    // and SQL_SUCCESS, which ends the loop. A NULL name ends it at once and leaves the name empty.
    while (QVSqlOk(g = ::SQLGetData(h, 1, SQL_C_CHAR, buf, sizeof buf, &got)) && got != SQL_NULL_DATA) {
      const size_t n =
          got == SQL_NO_TOTAL || got >= static_cast<SQLLEN>(sizeof buf) ? sizeof buf - 1 : static_cast<size_t>(got);
      name.append(buf, n);
      if (g == SQL_SUCCESS) break;
    }
    SQLSMALLINT seq = 0;
    SQLLEN seqInd = 0;
    // One unreadable name or position fails the whole read, as a map with a gap would mix the
    // catalogue's numbers with the driver's.
    if (QVSqlFailed(g) || QVSqlFailed(::SQLGetData(h, 2, SQL_C_SSHORT, &seq, 0, &seqInd)) ||
        seqInd == SQL_NULL_DATA) {
      ok = false;
      break;
    }
    positions[name] = seq;
  }
  // The loop also ends when a fetch fails; SQL_NO_DATA alone proves that the rows were read to
  // their end.
  ok = ok && rc == SQL_NO_DATA;
  ::SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}


// The buffers bound here belong to the object's bind row, and each indicator is bound beside its
// value, so a NULL can be told from empty text. The base starts without a transaction object; one
// has to be set before Retrieve.
CQVSQLPrimaryKeys::CQVSQLPrimaryKeys() : CQVDataObject<TQVSQLPrimaryKeys>(static_cast<CQVTr*>(nullptr), 0) {
  tagBUF* b = GetBindRow();
  QVBindTableNameCols(b, m_colTableCat, m_colTableSchem, m_colTableName);
  Bind(m_colColumnName, "column_name", SQL_C_CHAR, SQL_VARCHAR, b, b->column_name, sizeof b->column_name,
       &b->column_name_ind);
  Bind(m_colKeySeq, "key_seq", SQL_C_SSHORT, SQL_SMALLINT, b, &b->key_seq, 2, &b->key_seq_ind, 1);
  Bind(m_colPKName, "pk_name", SQL_C_CHAR, SQL_VARCHAR, b, b->pk_name, sizeof b->pk_name, &b->pk_name_ind);
  for (tagBoundColAttr* c : {&m_colTableCat, &m_colTableSchem, &m_colTableName, &m_colColumnName, &m_colKeySeq,
                             &m_colPKName})
    DefineCol(c);
  InitSpecialRows();
}

CQVSQLPrimaryKeys::~CQVSQLPrimaryKeys() {
  ResetRows(false);
  ClearTransObject();
}

// The columns are numbered 1 to 6 in the order of the list, which is the order of the
// SQLPrimaryKeys result, so the list must not be rearranged. The text given to SetSQL is just a
// name: Retrieve makes the catalogue call itself, hence the external execution.
int16_t CQVSQLPrimaryKeys::SetStmtAttr(CQVSQLStmt& stmt, int, tagBUF*) {
  unsigned short n = 0;
  for (tagBoundColAttr* c : {&m_colTableCat, &m_colTableSchem, &m_colTableName, &m_colColumnName, &m_colKeySeq,
                             &m_colPKName})
    stmt.DefineResultSetCol(*c, ++n);
  stmt.SetSQL("SQLPrimaryKeys", STMTTYPE::NONE);
  stmt.SetExternExecute(true, STMTTYPE::SELECT);
  SetRowBindOffset(stmt, 0);
  return 0;
}

// Runs in stages, each entered when the one before succeeded: prepare the statement, ask whether
// the call is allowed, make the call, fetch. The rows of an earlier call are dropped first, so a
// failure never leaves them behind as if they belonged to this table.
int16_t CQVSQLPrimaryKeys::Retrieve(const char* catalog, const char* schema, const char* table, uint64_t& rows) {
  rows = 0;
  ResetRows(true);
  auto len = [](const char* s) { return static_cast<SQLSMALLINT>(s ? std::strlen(s) : 0); };
  int16_t rc = 0;
  if (!IsStmtInit(PrimaryKeysID) || IsRebuild(PrimaryKeysID)) rc = InitStmt(PrimaryKeysID, nullptr);
  if (QVSqlOk(rc)) {
    SetLastStmt(PrimaryKeysID, STMTTYPE::SELECT);
    rc = QVCatalogCallAllowed(m_pTr, "SQLPrimaryKeys", "Retrieve");
  }
  if (QVSqlOk(rc)) {
    CQVSQLStmt* stmt = GetStmt(PrimaryKeysID);
    // An empty catalog or schema is sent as a null pointer, which leaves that part open. An empty
    // string would ask ODBC for tables that have no catalog or schema.
    rc = SQLPrimaryKeys(static_cast<SQLHSTMT>(stmt->GetHandle()), len(catalog) ? (SQLCHAR*)catalog : nullptr,
                        len(catalog), len(schema) ? (SQLCHAR*)schema : nullptr, len(schema), (SQLCHAR*)table,
                        len(table));
    if (QVSqlOk(rc)) {
      // The driver was called directly on the handle, so the data object is told of the execution
      // here, before it fetches.
      OnExecute(PrimaryKeysID);
      rc = FetchAll(rows, 0);
      if (QVSqlOk(rc) && m_pTr && QVNumbersKeysInTableOrder(*m_pTr)) TakeKeyPositions(catalog, table);
    } else {
      stmt->DiagSQLError(rc, "Retrieve");
      std::string text = QVFormatMessage(
          "Error retrieving primary key information for table cat: %1!s!, table schem: %2!s!, table name: %3!s!",
          {OrNull(catalog), OrNull(schema), OrNull(table)});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Retrieve", rc);
    }
  }
  // Reached on success and on failure alike, so the next Retrieve does not start from this call's
  // statement.
  InvalidateStmt(PrimaryKeysID);
  return rc;
}

// For a key (b, a) in a table with columns a, b the driver says a 1 and b 2; afterwards b has 1
// and a has 2. Just the numbers change, not the order of the rows. When the catalogue cannot be
// read, a warning is logged and the driver's numbers stay, so the retrieval still succeeds.
void CQVSQLPrimaryKeys::TakeKeyPositions(const char* catalog, const char* table) {
  std::map<std::string, int16_t> positions;
  if (!QVReadKeyPositions(*m_pTr, catalog ? catalog : "", table ? table : "", positions)) {
    CQVMsg::Get().Log(LOGTYPE::WARNING,
                      QVFormatMessage("Failed to read where each column of the primary key of %1!s! stands in it",
                                      {OrNull(table)})
                          .c_str());
    return;
  }
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    tagBUF* r = GetRow(i);
    if (!r || r->column_name_ind == SQL_NULL_DATA) continue;
    // An exact match wins. The search without regard to case is for a driver that spells a name
    // differently from the catalogue, and it takes the first match in the map's order.
    auto it = positions.find(r->column_name);
    if (it == positions.end())
      for (auto p = positions.begin(); p != positions.end(); ++p)
        if (strcasecmp(p->first.c_str(), r->column_name) == 0) {
          it = p;
          break;
        }
    // A column that the catalogue does not list keeps the driver's number.
    if (it == positions.end()) continue;
    r->key_seq = it->second;
    r->key_seq_ind = sizeof r->key_seq;
  }
}

// A table without a key returns 100 with an empty set, which callers must tell apart from a
// failure. The set is unordered as far as the key goes: it is sorted by name and key_seq is not
// carried over.
int16_t CQVSQLPrimaryKeys::Retrieve(const tagDBObject& table, std::set<std::string>& columns) {
  columns.clear();
  uint64_t rows = 0;
  int16_t rc = Retrieve(table.m_strCatalog.c_str(), table.m_strSchema.c_str(), table.m_strName.c_str(), rows);
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return rc;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const tagBUF* r = GetRow(i);
    columns.insert(Field(r->column_name_ind, r->column_name));
  }
  return rc;
}

// ---- foreign keys --------------------------------------------------------------------------------

tagDBObject& TQVSQLForeignKeys::tagBUF::GetPKTable(tagDBObject& obj) const {
  return NamedTable(obj, Field(pktable_cat_ind, pktable_cat), Field(pktable_schem_ind, pktable_schem),
                    Field(pktable_name_ind, pktable_name));
}

tagDBObject& TQVSQLForeignKeys::tagBUF::GetFKTable(tagDBObject& obj) const {
  return NamedTable(obj, Field(fktable_cat_ind, fktable_cat), Field(fktable_schem_ind, fktable_schem),
                    Field(fktable_name_ind, fktable_name));
}

CQVSQLForeignKeys::CQVSQLForeignKeys() : CQVDataObject<TQVSQLForeignKeys>(static_cast<CQVTr*>(nullptr), 0) {
  tagBUF* b = GetBindRow();
  // These two helpers fix the C and SQL type for text and for 16-bit columns, so that each line
  // below names just the column, its buffer and its indicator.
  auto text = [&](tagBoundColAttr& c, const char* name, char* v, size_t size, SQLLEN* ind) {
    Bind(c, name, SQL_C_CHAR, SQL_VARCHAR, b, v, static_cast<int64_t>(size), ind);
  };
  auto small = [&](tagBoundColAttr& c, const char* name, int16_t* v, SQLLEN* ind) {
    Bind(c, name, SQL_C_SSHORT, SQL_SMALLINT, b, v, 2, ind, 1);
  };
  text(m_colPKTableCat, "pktable_cat", b->pktable_cat, sizeof b->pktable_cat, &b->pktable_cat_ind);
  text(m_colPKTableSchem, "pktable_schem", b->pktable_schem, sizeof b->pktable_schem, &b->pktable_schem_ind);
  text(m_colPKTableName, "pktable_name", b->pktable_name, sizeof b->pktable_name, &b->pktable_name_ind);
  text(m_colPKColumnName, "pkcolumn_name", b->pkcolumn_name, sizeof b->pkcolumn_name, &b->pkcolumn_name_ind);
  text(m_colFKTableCat, "fktable_cat", b->fktable_cat, sizeof b->fktable_cat, &b->fktable_cat_ind);
  text(m_colFKTableSchem, "fktable_schem", b->fktable_schem, sizeof b->fktable_schem, &b->fktable_schem_ind);
  text(m_colFKTableName, "fktable_name", b->fktable_name, sizeof b->fktable_name, &b->fktable_name_ind);
  text(m_colFKColumnName, "fkcolumn_name", b->fkcolumn_name, sizeof b->fkcolumn_name, &b->fkcolumn_name_ind);
  small(m_colKeySeq, "key_seq", &b->key_seq, &b->key_seq_ind);
  small(m_colUpdateRule, "update_rule", &b->update_rule, &b->update_rule_ind);
  small(m_colDeleteRule, "delete_rule", &b->delete_rule, &b->delete_rule_ind);
  text(m_colFKName, "fk_name", b->fk_name, sizeof b->fk_name, &b->fk_name_ind);
  text(m_colPKName, "pk_name", b->pk_name, sizeof b->pk_name, &b->pk_name_ind);
  small(m_colDeferrability, "deferrability", &b->deferrability, &b->deferrability_ind);
  for (tagBoundColAttr* c : {&m_colPKTableCat, &m_colPKTableSchem, &m_colPKTableName, &m_colPKColumnName,
                             &m_colFKTableCat, &m_colFKTableSchem, &m_colFKTableName, &m_colFKColumnName, &m_colKeySeq,
                             &m_colUpdateRule, &m_colDeleteRule, &m_colFKName, &m_colPKName, &m_colDeferrability})
    DefineCol(c);
  InitSpecialRows();
  // The filter is tied to the DependenciesID statement. Its context is the set of key columns that
  // Retrieve puts into the fetch parameters, a null pointer meaning no restriction.
  SetFetchRowFilter(DependenciesID, [this](const tagBUF* row, void* context) {
    return IsDependencyRow(row, static_cast<const std::set<std::string>*>(context));
  });
}

CQVSQLForeignKeys::~CQVSQLForeignKeys() {
  ResetRows(false);
  ClearTransObject();
}

// The dependency statement leaves out the two rules, the primary key's name and the deferrability,
// so those fields carry no result there. An id other than the two known ones defines nothing and
// still returns 0.
int16_t CQVSQLForeignKeys::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  const bool catalogs = m_pTr && m_pTr->IsObjectCatSupported();
  if (id == DependenciesID) {
    if (catalogs) stmt.DefineResultSetCol(m_colPKTableCat, COLNO_PKTABLE_CAT);
    stmt.DefineResultSetCol(m_colPKTableSchem, COLNO_PKTABLE_SCHEM);
    stmt.DefineResultSetCol(m_colPKTableName, COLNO_PKTABLE_NAME);
    stmt.DefineResultSetCol(m_colPKColumnName, COLNO_PKCOLUMN_NAME);
    if (catalogs) stmt.DefineResultSetCol(m_colFKTableCat, COLNO_FKTABLE_CAT);
    stmt.DefineResultSetCol(m_colFKTableSchem, COLNO_FKTABLE_SCHEM);
    stmt.DefineResultSetCol(m_colFKTableName, COLNO_FKTABLE_NAME);
    stmt.DefineResultSetCol(m_colFKColumnName, COLNO_FKCOLUMN_NAME);
    stmt.DefineResultSetCol(m_colKeySeq, COLNO_KEY_SEQ);
    stmt.DefineResultSetCol(m_colFKName, COLNO_FK_NAME);
  } else if (id == AllColumnsID) {
    // Result columns by position: the catalogue columns, when left out, are
    // still columns 1 and 5 of the result.
    uint16_t n = 0;
    for (tagBoundColAttr* c : {&m_colPKTableCat, &m_colPKTableSchem, &m_colPKTableName, &m_colPKColumnName,
                               &m_colFKTableCat, &m_colFKTableSchem, &m_colFKTableName, &m_colFKColumnName,
                               &m_colKeySeq, &m_colUpdateRule, &m_colDeleteRule, &m_colFKName, &m_colPKName,
                               &m_colDeferrability}) {
      // The number is raised before the skip, so the remaining columns keep their places: without
      // catalogues pktable_schem is still column 2 and fktable_schem still column 6.
      ++n;
      if (!catalogs && (c == &m_colPKTableCat || c == &m_colFKTableCat)) continue;
      stmt.DefineResultSetCol(*c, n);
    }
  } else {
    return 0;
  }
  stmt.SetSQL("SQLForeignKeys", STMTTYPE::NONE);
  stmt.SetExternExecute(true, STMTTYPE::SELECT);
  SetRowBindOffset(stmt, 0);
  return 0;
}

// A foreign key of three columns arrives as rows with key_seq 1, 2 and 3, and the first stands for
// the whole key. With a set given, that first referencing column must also be in it: for a primary
// key (order_id, line_no), a foreign key on order_id is kept and one on product_id is not. An
// empty set keeps nothing.
bool CQVSQLForeignKeys::IsDependencyRow(const tagBUF* row, const std::set<std::string>* columns) const {
  if (!row || row->key_seq_ind == SQL_NULL_DATA || row->key_seq != 1) return false;
  if (!columns) return true;
  return columns->count(Field(row->fkcolumn_name_ind, row->fkcolumn_name)) != 0;
}

// Tables in `compared` keep all their foreign keys; others keep those whose first column is part
// of their own primary key. The list is taken by value because it grows during the walk. Circular
// references end, since a table already in `finished` is not read again. Finding no keys at all
// returns 0, not 100.
int16_t CQVSQLForeignKeys::Retrieve(std::vector<tagDBObject> tables, const std::set<tagDBObject>& compared,
                                    uint64_t& rows, bool& canceled, std::set<tagDBObject>& finished,
                                    std::mutex& lock, CQVThread* thread) {
  rows = 0;
  canceled = false;
  const bool schemas = m_pTr && m_pTr->IsSchemaNameSupported();
  ResetRows(true);
  int16_t rc = 0;
  if (!IsStmtInit(DependenciesID) || IsRebuild(DependenciesID)) {
    rc = InitStmt(DependenciesID, nullptr);
    if (QVSqlFailed(rc)) {
      InvalidateStmt(DependenciesID);
      return rc;
    }
  }
  SetLastStmt(DependenciesID, STMTTYPE::SELECT);
  rc = QVCatalogCallAllowed(m_pTr, "SQLForeignKeys", "Retrieve");
  if (rc) {
    InvalidateStmt(DependenciesID);
    return rc;
  }
  CQVSQLStmt* stmt = GetStmt(DependenciesID);
  CQVThread* worker = CQVThread::GetWorkerThread();
  for (size_t t = 0; t < tables.size(); ++t) {
    const tagDBObject table = tables[t];  // the list may grow below
    // A stop is noticed between tables; the rows gathered so far are kept.
    if (thread && thread->IsStopSignaled()) {
      canceled = true;
      break;
    }
    {
      std::lock_guard<std::mutex> g(lock);
      // Another thread has dealt with this table. It still counts as done, because it was part of
      // the total.
      if (finished.count(table)) {
        if (thread) thread->IncrementDoneCount();
        continue;
      }
    }
    std::set<std::string> keyColumns;
    const std::set<std::string>* filter = nullptr;
    // A table without a primary key leaves the set empty but the filter pointer set, so none of
    // its foreign keys are kept. That differs from a null filter, which keeps them all.
    if (!compared.count(table)) {
      CQVSQLPrimaryKeys pk;
      pk.SetTransObject(m_pTr);
      int16_t pkrc = pk.Retrieve(table, keyColumns);
      pk.ClearTransObject();
      if (QVSqlFailed(pkrc) && pkrc != SQL_NO_DATA) {
        rc = pkrc;
        break;
      }
      filter = &keyColumns;
    }
    const std::string& c = table.m_strCatalog;
    const std::string& s = table.m_strSchema;
    const std::string& n = table.m_strName;
    // Naming just the referencing side asks for the foreign keys that this table holds, not for
    // those that point to it.
    SQLRETURN frc = SQLForeignKeys(static_cast<SQLHSTMT>(stmt->GetHandle()), nullptr, 0, nullptr, 0, nullptr, 0,
                                   c.empty() ? nullptr : (SQLCHAR*)c.c_str(), static_cast<SQLSMALLINT>(c.size()),
                                   s.empty() ? nullptr : (SQLCHAR*)s.c_str(), static_cast<SQLSMALLINT>(s.size()),
                                   (SQLCHAR*)n.c_str(), static_cast<SQLSMALLINT>(n.size()));
    if (thread) thread->IncrementDoneCount();
    bool mine = false;
    {
      // The lock is not held during the driver call, so two threads may have asked for the same
      // table. The insertion decides: the one that really added the table goes on, the other drops
      // its result.
      std::lock_guard<std::mutex> g(lock);
      mine = finished.insert(table).second;
    }
    if (!mine) {
      // One handle serves all tables, so an open cursor must be closed before the next call on it.
      if (QVSqlOk(frc)) stmt->SQLFreeStmt(SQL_CLOSE);
      continue;
    }
    if (QVSqlFailed(frc)) {
      stmt->DiagSQLError(static_cast<int16_t>(frc), "Retrieve");
      std::string text = QVFormatMessage(
          "Error retrieving foreign key information for table cat: %1!s!, table schem: %2!s!, table name: %3!s!",
          {OrNull(c), OrNull(s), OrNull(n)});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Retrieve", frc);
      rc = static_cast<int16_t>(frc);
      break;
    }
    OnExecute(DependenciesID);
    // Rows of all tables pile up in the same object, so this marks where the current table's rows
    // begin.
    const uint64_t first = GetBaseCount();
    tagFetchRowsParam param;
    param.m_pFilterContext = const_cast<std::set<std::string>*>(filter);
    uint64_t kept = 0, total = 0;
    bool fetchCanceled = false;
    rc = FetchRows(kept, total, fetchCanceled, worker, *this, param, 0x1);
    stmt->SQLFreeStmt(SQL_CLOSE);
    // Running out of rows is how a fetch ends; it stays SQL_NO_DATA just when the filter kept
    // none, and neither case stops the walk.
    if (rc == SQL_NO_DATA) rc = kept ? 0 : SQL_NO_DATA;
    for (uint64_t i = first; i < GetBaseCount(); ++i) {
      tagBUF* r = GetRow(i);
      if (!schemas) {
        r->fktable_schem_ind = SQL_NULL_DATA;
        r->fktable_schem[0] = 0;
      }
      tagDBObject ref;
      r->GetPKTable(ref);
      // The row itself stays in the result; the table is simply not queued again.
      if (ref == table) continue;  // a self reference
      std::lock_guard<std::mutex> g(lock);
      // Two foreign keys to one unread table queue it twice. The total then rises by 2, and the
      // second visit finds the table finished and merely counts it done, so both counts still
      // agree.
      if (!finished.count(ref)) {
        tables.push_back(ref);
        if (thread) thread->IncrementTotalCount();
      }
    }
    rows += GetBaseCount() - first;
    if (fetchCanceled) {
      canceled = true;
      break;
    }
    if (QVSqlFailed(rc) && rc != SQL_NO_DATA) break;
  }
  InvalidateStmt(DependenciesID);
  return rc == SQL_NO_DATA ? 0 : rc;
}
