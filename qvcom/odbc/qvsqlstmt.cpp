/*
 * Builds SQL text from lists of parameters and result columns, then runs it through ODBC and
 * fetches rows, on a statement handle tied to one connection. The builders end in SetSQL, which
 * keeps the text twice: a template with named markers and the text sent to the driver. InitSQLStmt
 * allocates the handle, expands the template and may prepare it; Execute, then FetchNextRow,
 * follow on that handle. The handle's connection is remembered by ODBC handle and serial, and Drop
 * frees the statement only while both still match. Failures go to CQVMsg and come back as return
 * codes, tested with QVSqlFailed.
 */
#include "qvcom/odbc/qvsqlstmt.h"

#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlitereals.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/odbc/qvtrthread.h"

// Static, so switching the trace on or renaming its file affects every statement of the process.
// InitSQLStmt tests the flag.
bool CQVSQLStmt::m_bWriteSQL = false;
std::string CQVSQLStmt::m_szWriteSQLFn = "_sql.txt";

CQVSQLStmt::CQVSQLStmt(const CQVSQLStmt& o) : CQVObject(o) { CopyFrom(o); }

// Drop has to come before the copy: CopyFrom sets m_hstmt to null and replaces m_pTr and the
// attached serial, and Drop needs all three to decide whether the old handle is to be freed.
// Self-assignment is skipped, since it would throw away the statement's own handle.
CQVSQLStmt& CQVSQLStmt::operator=(const CQVSQLStmt& o) {
  if (this != &o) {
    Drop();
    CopyFrom(o);
  }
  return *this;
}

// Copies the description of a statement, not its running state: the copy has no handle and counts
// as unprepared, so it needs its own InitSQLStmt before Execute. The two bind offset pointers are
// shared, so both statements read the same offset variables.
void CQVSQLStmt::CopyFrom(const CQVSQLStmt& o) {
  m_nID = o.m_nID;
  m_hstmt = nullptr;  // the copied statement keeps its handle
  m_bExternExecute = o.m_bExternExecute;
  m_bPrepared = false;
  m_bPrepare = o.m_bPrepare;
  m_bUseHdbc2 = o.m_bUseHdbc2;
  m_pType = o.m_pType;
  m_lstAddParm = o.m_lstAddParm;
  m_lstIdentityParm = o.m_lstIdentityParm;
  m_lstBoundParm = o.m_lstBoundParm;
  m_setParm = o.m_setParm;
  m_lstResultCols = o.m_lstResultCols;
  m_lstDynBufCol = o.m_lstDynBufCol;
  m_lstStagedCol = o.m_lstStagedCol;
  m_vColsWithoutReals = o.m_vColsWithoutReals;
  m_lstDynBufParm = o.m_lstDynBufParm;
  m_lstNamedCols = o.m_lstNamedCols;
  m_bParamOffsetByStmt = o.m_bParamOffsetByStmt;
  // Name-only columns point at this statement's own copies of their attributes.
  for (auto& c : m_lstResultCols)
    for (size_t k = 0; k < o.m_lstNamedCols.size(); ++k)
      if (c.m_pAttr == &o.m_lstNamedCols[k]) c.m_pAttr = &m_lstNamedCols[k];
  m_pTr = o.m_pTr;
  m_strTemplate = o.m_strTemplate;
  m_strSQL = o.m_strSQL;
  m_strTable = o.m_strTable;
  m_szSQLErrorText = o.m_szSQLErrorText;
  m_pRowBindOffset = o.m_pRowBindOffset;
  m_pParamBindOffset = o.m_pParamBindOffset;
  m_hdbcAttached = o.m_hdbcAttached;
  m_nConnectionAttached = o.m_nConnectionAttached;
}

// Drop looks into m_pTr when a handle is held, so the transaction object must still exist here, or
// ClearTransObject must have been called before it went.
CQVSQLStmt::~CQVSQLStmt() { Drop(); }

// ---- connection ---------------------------------------------------------------

void CQVSQLStmt::SetTransObject(CQVTr* tr) {
  bool cleared;
  SetTransObject(tr, cleared);
}

// Moves the statement to another connection. A held handle belongs to the connection that
// allocated it, so if the ODBC handle or the serial differs everything is cleared, SQL text and
// columns included, and cleared tells the caller to build the statement anew. The serial catches a
// reconnect that got the same handle value: same hdbc but serial 5 instead of 4 still clears.
// Without a statement handle the text and lists survive the move.
void CQVSQLStmt::SetTransObject(CQVTr* tr, bool& cleared) {
  cleared = false;
  void* newHdbc = tr ? tr->Gethdbc() : nullptr;
  const uint64_t newSerial = tr ? tr->GetConnectionSerial() : 0;
  if (m_hstmt && m_pTr &&
      (newHdbc != m_pTr->Gethdbc() || newHdbc != m_hdbcAttached || newSerial != m_nConnectionAttached)) {
    Clear();
    cleared = true;
  }
  m_pTr = tr;
  m_hdbcAttached = newHdbc;
  m_nConnectionAttached = newSerial;
}

// Only a statement with a handle loses its text and lists here; one that was merely built keeps
// them and can be given another transaction object later.
void CQVSQLStmt::ClearTransObject() {
  if (m_pTr && m_hstmt && (m_pTr->Gethdbc() || m_hdbcAttached)) Clear();
  m_pTr = nullptr;
  m_hdbcAttached = nullptr;
  m_nConnectionAttached = 0;
}

void* CQVSQLStmt::Gethdbc() const { return m_pTr ? m_pTr->Gethdbc() : nullptr; }
const char* CQVSQLStmt::GetNow() const { return m_pTr ? qvdialect::GetNow(m_pTr->GetDBMSTypePtr()) : nullptr; }
const char* CQVSQLStmt::GetUser() const { return m_pTr ? qvdialect::GetUser(m_pTr->GetDBMSTypePtr()) : nullptr; }

// ---- SQL text -----------------------------------------------------------------

int16_t CQVSQLStmt::SetSQL(const char* sql, const STMTTYPE& type, const char* table) {
  if (!sql) sql = "Missing SQL";
  m_strSQL = sql;
  m_strTemplate = sql;
  m_strTable.clear();
  m_vColsWithoutReals.clear();
  if (table && *table) m_strTable = table;
  if (type != STMTTYPE::NONE) {
    m_pType = &type;
  } else {
    // With no type given, the first word decides. For "  select * from t" b is 2 and the next
    // blank is at 8, so the word is "select". A text of one word has no later blank, and substr
    // stops at its end; a blank text gives an empty word.
    const char* blanks = " \r\n\t";
    std::string s(sql);
    size_t b = s.find_first_not_of(blanks);
    std::string word;
    if (b != std::string::npos) word = s.substr(b, s.find_first_of(blanks, b) - b);
    m_pType = &STMTTYPE::GetFromToken(word.c_str());
  }
  return 0;
}

// Extends m_strSQL but not the template. When m_setParm is not empty, InitSQLStmt rebuilds
// m_strSQL from the template, so text appended before that call is lost.
void CQVSQLStmt::AppendText(const char* text) {
  if (text) m_strSQL += text;
}

// ---- builders -----------------------------------------------------------------

void CQVSQLStmt::AddParm(const char* name, const char* value) { m_lstAddParm.emplace_back(name, value); }

// The column points at the attribute just added to m_lstNamedCols, so the elements of that list
// must keep their addresses while it grows. Unbound marks a column that has a name for the select
// list but no buffer.
void CQVSQLStmt::AddResultSetCol(const char* name, const char* qualifier, const char* expression) {
  tagBoundColAttr& a = m_lstNamedCols.emplace_back();
  a.m_szName = name;
  m_lstResultCols.push_back({&a, tagResultSetColAttr::Unbound, qualifier, expression});
}

// The result columns may point into m_lstNamedCols, so the two lists are emptied together.
void CQVSQLStmt::ClearResultSetCols() {
  m_lstResultCols.clear();
  m_lstDynBufCol.clear();
  m_lstStagedCol.clear();
  m_lstNamedCols.clear();
}

std::string CQVSQLStmt::Quote(const std::string& quote, const std::string& name) {
  std::string out;
  qvdialect::QuoteIdentifier(out, name, quote);
  return out;
}

// Gives the quote to put around name, or "" to write it bare; without a transaction object it is
// "". upper is set on each path, and is true only for a reserved word when quoteAll is off:
// "order" is then to be written as "ORDER" by the caller, which does the folding.
std::string CQVSQLStmt::QuoteOf(const char* name, bool quoteAll, bool& upper) const {
  upper = false;
  if (!m_pTr) return "";
  std::string q = m_pTr->GetIdentifierQuoteChar();
  if (quoteAll) return q;
  if (m_pTr->IsKeyWord(name)) {
    // A reserved word quoted on a driver that folds unquoted names to upper
    // case is written upper-case, so it still names the same column.
    upper = !q.empty() && m_pTr->GetSQLIndentifierCase(true) == SQL_IC_SENSITIVE &&
            m_pTr->GetSQLIndentifierCase(false) == SQL_IC_UPPER;
    return q;
  }
  // Every name that is not a regular identifier of the product is quoted,
  // never pasted bare: a column name is data, and may hold any character.
  if (qvdialect::IsMustQuoteIdentifier(m_pTr->GetDBMSTypePtr(), name)) return q;
  return "";
}

// Writes the named marker that stands for a parameter. cust_id without a quote gives :cust_id,
// while my col with a double quote as the driver's quote gives :"my col", and a"b gives :"a""b". A
// name that is empty or starts with "_" does not count as plain.
std::string CQVSQLStmt::ParmMarker(const std::string& quote, const char* name) const {
  // A bare marker name is read as letters, digits and "_" only; any other
  // name is quoted so the whole of it names the parameter.
  std::string n = name ? name : "";
  bool plain = !n.empty() && std::isalnum(static_cast<unsigned char>(n[0]));
  for (char c : n) plain = plain && (c == '_' || std::isalnum(static_cast<unsigned char>(c)));
  const std::string q = !quote.empty() ? quote : plain || !m_pTr ? "" : m_pTr->GetIdentifierQuoteChar();
  // ODBC drivers report a blank as the quote character when they do not support quoted
  // identifiers; the name then stays bare.
  if (q.empty() || q[0] == ' ') return ":" + n;
  // The reader closes the name at the same character that opened it.
  const char Q = q[0];
  std::string out = ":";
  out += Q;
  for (char c : n) {
    out += c;
    if (c == Q) out += Q;
  }
  out += Q;
  return out;
}

// Turns the AddParm list into an insert. The entries id with null and changed with "now()" give
// "insert into t ( id, changed ) values ( :id, now() )". The table text is pasted as it is; the
// overload taking a tagDBObject has the connection write the name first. The list is kept
// afterwards, so another statement can be built from it.
int16_t CQVSQLStmt::SetSQLInsert(const char* table, bool quoteAll) {
  if (m_lstAddParm.empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Create Insert Statement", "No parameters were found", 0,
                                 "SetSQLInsert", 0);
    return -1;
  }
  std::string cols, vals;
  bool first = true;
  for (const auto& [name, value] : m_lstAddParm) {
    bool upper;
    std::string q = QuoteOf(name, quoteAll, upper);
    std::string colName = name;
    // Only the column name is folded; the marker below keeps the parameter's name as it was added.
    if (upper)
      for (auto& c : colName) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (!first) {
      cols += ", ";
      vals += ", ";
    }
    first = false;
    cols += Quote(q, colName);
    vals += value ? std::string(value) : ParmMarker(q, name);
  }
  std::string sql = std::string("insert into ") + (table ? table : "") + " ( " + cols + " ) " + "values ( " + vals +
                    " ) ";
  SetSQL(sql.c_str(), STMTTYPE::INSERT, table);
  return 0;
}

// Needs a filled AddParm list, as the insert does. where is pasted whole and must bring its own
// keyword: "where id = :id" after an entry qty without a value gives "Update t set qty = :qty
// where id = :id". A null or empty where updates every row.
int16_t CQVSQLStmt::SetSQLUpdate(const char* table, const char* where, bool quoteAll) {
  if (m_lstAddParm.empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Create Update Statement", "No update paremeter list was defined", 0,
                                 "SetSQLUpdate", 0);
    return -1;
  }
  std::string sets;
  bool first = true;
  for (const auto& [name, value] : m_lstAddParm) {
    bool upper;
    std::string q = QuoteOf(name, quoteAll, upper);
    if (!first) sets += ", ";
    first = false;
    sets += Quote(q, name) + " = " + (value ? std::string(value) : ParmMarker(q, name));
  }
  std::string sql = std::string("Update ") + (table ? table : "") + " set " + sets + " " + (where ? where : "");
  SetSQL(sql.c_str(), STMTTYPE::UPDATE, table);
  return 0;
}

// Uses no parameter list. where carries its own keyword, and a null or empty one deletes every row
// of the table.
int16_t CQVSQLStmt::SetSQLDelete(const char* table, const char* where) {
  std::string sql = std::string("delete from ") + (table ? table : "") + " " + (where ? where : "");
  SetSQL(sql.c_str(), STMTTYPE::DELETE, table);
  return 0;
}

namespace {
// Empty without a transaction object too, so the three overloads below return -1 in that case as
// well.
std::string TableName(CQVTr* tr, const tagDBObject& table) {
  std::string out;
  if (tr) tr->GetSQLSchObjName(out, table, 1 /* quote if necessary */, nullptr);
  return out;
}
}  // namespace

// An empty name is one the connection refused (reported there): no
// statement is built on it.
int16_t CQVSQLStmt::SetSQLInsert(const tagDBObject& table, bool quoteAll) {
  std::string name = TableName(m_pTr, table);
  return name.empty() ? int16_t(-1) : SetSQLInsert(name.c_str(), quoteAll);
}
int16_t CQVSQLStmt::SetSQLUpdate(const tagDBObject& table, const char* where, bool quoteAll) {
  std::string name = TableName(m_pTr, table);
  return name.empty() ? int16_t(-1) : SetSQLUpdate(name.c_str(), where, quoteAll);
}
int16_t CQVSQLStmt::SetSQLDelete(const tagDBObject& table, const char* where) {
  std::string name = TableName(m_pTr, table);
  return name.empty() ? int16_t(-1) : SetSQLDelete(name.c_str(), where);
}

// Builds the select list from m_lstResultCols and sets rest, which brings its own "from", on a
// line after it. columnsPerLine breaks the list: with 2, three columns become "a, b, " and "c" on
// the next line. With 0 the counter does not meet the limit and the list stays on one line.
int16_t CQVSQLStmt::SetSQLSelect(const char* rest, unsigned long flags, unsigned columnsPerLine) {
  if (m_lstResultCols.empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Set SQL Select Statement", "No select list column is defined", 0,
                                 "SetSQLSelect", 0);
    return -1;
  }
  const bool quoteAll = (flags & SQL_QUOTE_NAME) != 0;
  // Each name is quoted when asked for or when it is not a regular identifier.
  auto quoted = [&](const char* name) {
    bool upper;
    std::string q = QuoteOf(name, quoteAll, upper);
    std::string n = name;
    if (upper)
      for (auto& ch : n) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    return Quote(q, n);
  };
  std::string sql = "Select";
  if (flags & SEL_DISTINCT) sql += " Distinct";
  sql += "\n";
  unsigned onLine = 0;
  for (size_t i = 0; i < m_lstResultCols.size(); ++i) {
    const auto& c = m_lstResultCols[i];
    bool last = i + 1 == m_lstResultCols.size();
    const bool hasExpr = c.m_szExpression && *c.m_szExpression;
    const bool hasQual = c.m_szQualifier && *c.m_szQualifier;
    // An expression without a qualifier is SQL and goes in untouched. With a qualifier it is taken
    // as a column name and quoted like one, in place of the attribute's name.
    if (hasExpr && !hasQual) {
      sql += c.m_szExpression;
    } else {
      if (hasQual) sql += quoted(c.m_szQualifier) + ".";
      const char* name = c.m_pAttr && c.m_pAttr->m_szName ? c.m_pAttr->m_szName : "";
      sql += quoted(hasExpr ? c.m_szExpression : name);
    }
    if (!last) sql += ", ";
    if (++onLine == columnsPerLine) {
      onLine = 0;
      if (!last) sql += "\n";
    }
  }
  sql += "\n";
  if (rest) sql += rest;
  SetSQL(sql.c_str(), STMTTYPE::SELECT, nullptr);
  return 0;
}

// ---- allocation, execution, fetching --------------------------------------------

int16_t CQVSQLStmt::InitSQLStmt() {
  if (!m_pTr) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Transaction object is not set", "Transaction Object", 0,
                                 "InitSQLStmt", 0);
    return -1;
  }
  SQLHSTMT h = nullptr;
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_pTr->Gethdbc(), &h);
  if (QVSqlFailed(rc)) {
    CQVMsg::Get().DiagSQLError(*m_pTr, nullptr, rc, "InitSQLStmt", nullptr, "");
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to allocate a statement handle", "Statement Allocation Failure",
                                 0, "InitSQLStmt", 0);
    return rc;
  }
  m_hstmt = h;
  // Drop and SetTransObject compare these two with the connection's present values to tell whether
  // the handle still belongs to it.
  m_hdbcAttached = m_pTr->Gethdbc();
  m_nConnectionAttached = m_pTr->GetConnectionSerial();
  m_rowArray = tagRowArray();  // a new handle fetches one row at a time
  m_stage.m_hBound = nullptr;
  DecideParamOffset();
  m_lstBoundParm.clear();
  m_lstDynBufParm.clear();
  // Expansion starts from the template, whose named markers are still whole, so a statement can be
  // initialized again after its m_strSQL was rewritten.
  if (!m_setParm.empty()) {
    std::string out;
    if (QVSqlFailed(ReplaceNamedParams(out, m_strTemplate.c_str()))) return -1;
    m_strSQL = out;
  }
  // The bind offsets are attributes of the statement handle, so each newly allocated one has to be
  // told of them again.
  if (m_pRowBindOffset) {
    rc = SetBindOffsetPtr(m_pRowBindOffset, SQL_ATTR_ROW_BIND_OFFSET_PTR);
    if (QVSqlFailed(rc)) return rc;
  }
  if (m_pParamBindOffset) {
    rc = SetBindOffsetPtr(m_pParamBindOffset, SQL_ATTR_PARAM_BIND_OFFSET_PTR);
    if (QVSqlFailed(rc)) return rc;
  }
  if (m_bWriteSQL) WriteSQL(m_szWriteSQLFn.c_str());
  // A statement that is executed elsewhere (m_bExternExecute) is not prepared here.
  if (m_bPrepare && !m_bExternExecute) {
    rc = SQLPrepare(0);
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "InitSQLStmt");
      return rc;
    }
  }
  return 0;
}

// Runs the statement after its parameters are made ready. SQL_SUCCESS_WITH_INFO is returned as it
// is, after its diagnostics are reported, so callers should test with QVSqlFailed and not compare
// with 0.
int16_t CQVSQLStmt::Execute(bool& canceled, int64_t& longDataBytes) {
  canceled = false;
  longDataBytes = 0;
  SQLRETURN rc = PrepareParamsForExecute(longDataBytes);
  if (QVSqlFailed(rc)) return rc;
  try {
    // A prepared statement already has its text in the driver and runs as it stands. An unprepared
    // one is first offered to ExecuteWholeReals; when that returns false nothing has been run, and
    // the plain text is executed directly.
    if (m_bPrepared)
      rc = SQLExecute(m_hstmt);
    else if (int16_t whole = 0; qvsqlitereals::ExecuteWholeReals(*this, whole))
      rc = whole;
    else
      rc = SQLExecDirect(m_hstmt, reinterpret_cast<SQLCHAR*>(m_strSQL.data()),
                         static_cast<SQLINTEGER>(m_strSQL.size()));
  } catch (...) {
    CQVMsg::Get().LogSQL(m_strSQL.c_str());
    CQVMsg::Get().LogError(QVFormatMessage("Unhandled exception executing sql. Data source %1!s!",
                                           {std::string(m_pTr ? m_pTr->GetName() : "")})
                               .c_str());
    if (m_pTr) m_pTr->SetSuspect();
    return -1;
  }
  // SQL_NO_DATA comes from an update or delete that matched no row; it is not reported as an
  // error, although QVSqlFailed counts it as failed.
  if (rc == SQL_SUCCESS || rc == SQL_NO_DATA) return rc;
  DiagSQLError(rc, "Execute");
  // Checked after the diagnostics, and only on a worker thread that was told to stop, so the
  // caller can tell a cancelled run from a failed one.
  if (qvworker::IsWorker() && qvworker::IsStopSignaled()) canceled = true;
  return rc;
}

// Fetches the next row, or the next block of rows after SetRowArray. Returns 0 for a clean fetch,
// 1 for one with diagnostics, SQL_NO_DATA at the end, and otherwise the failing code. Row offsets
// and staged columns are brought up to date before each fetch, because the driver writes into the
// buffers during SQLFetch.
int16_t CQVSQLStmt::FetchNextRow() {
  SQLRETURN rc;
  SyncRowOffset();
  if (!m_lstStagedCol.empty()) {
    int16_t b = BindStaged();
    if (QVSqlFailed(b)) return b;
  }
  try {
    rc = SQLFetch(m_hstmt);
  } catch (...) {
    CQVMsg::Get().LogError("Unhandled exception fetching next row");
    // After an exception the handle is given up without being freed, so Drop makes no more driver
    // calls on it, and the connection is marked suspect.
    m_hstmt = nullptr;
    if (m_pTr) m_pTr->SetSuspect();
    return -1;
  }
  if (rc == SQL_SUCCESS) return 0;
  if (rc == SQL_SUCCESS_WITH_INFO) {
    // A block in which some rows failed reports their diagnostics as errors.
    int16_t level = rc;
    // The driver answers SQL_SUCCESS_WITH_INFO for a block even if single rows failed; only the
    // status array tells. If row 7 of 100 has SQL_ROW_ERROR, the diagnostics are reported at
    // SQL_ERROR level, yet the method returns 1 since the other rows arrived.
    if (m_rowArray.m_nRows > 1 && m_rowArray.m_pStatus && m_rowArray.m_pFetched)
      for (SQLULEN i = 0; i < *m_rowArray.m_pFetched && i < m_rowArray.m_nRows; ++i)
        if (m_rowArray.m_pStatus[i] == SQL_ROW_ERROR) level = SQL_ERROR;
    DiagSQLError(level, "FetchNextRow");
    return 1;
  }
  if (rc == SQL_NO_DATA) {
    // Closing the cursor at the end lets the handle be executed again; SQL_CLOSE leaves column
    // bindings in place. A failure to close is reported, but the caller still gets SQL_NO_DATA.
    SQLRETURN c = ::SQLFreeStmt(m_hstmt, SQL_CLOSE);
    if (QVSqlFailed(c)) DiagSQLError(c, "FetchNextRow");
    return SQL_NO_DATA;
  }
  DiagSQLError(rc, "FetchNextRow");
  return rc;
}

// Makes each fetch return up to rows rows, laid out rowSize bytes apart. fetched and status are
// written by the driver at every later SQLFetch and read by FetchNextRow, so they must stay valid
// as long as they are set. A count of 0 is taken as 1.
int16_t CQVSQLStmt::SetRowArray(uint64_t rows, uint64_t rowSize, SQLULEN* fetched, SQLUSMALLINT* status) {
  if (!m_hstmt) return SQL_INVALID_HANDLE;
  if (!rows) rows = 1;
  struct Attr {
    SQLINTEGER attr;
    SQLPOINTER value;
    SQLINTEGER length;
  };
  // The bind type first: a driver reads it when the array grows.
  const SQLULEN type = rows > 1 ? static_cast<SQLULEN>(rowSize) : m_rowArray.m_nBindType;
  const Attr attrs[] = {
      {SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(type), SQL_IS_UINTEGER},
      {SQL_ATTR_ROWS_FETCHED_PTR, fetched, SQL_IS_POINTER},
      {SQL_ATTR_ROW_STATUS_PTR, status, SQL_IS_POINTER},
      {SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), SQL_IS_UINTEGER}};
  // m_rowArray records what the handle was last told, and only differing attributes are sent.
  // Going from 100 rows back to 1 keeps the bind type, which does not matter for a single row.
  // InitSQLStmt resets the record, as a new handle starts with the driver's defaults.
  const bool changed[] = {type != m_rowArray.m_nBindType, attrs[1].value != m_rowArray.m_pFetched,
                          attrs[2].value != m_rowArray.m_pStatus, rows != m_rowArray.m_nRows};
  for (size_t i = 0; i < 4; ++i) {
    if (!changed[i]) continue;
    SQLRETURN rc = SQLSetStmtAttr(m_hstmt, attrs[i].attr, attrs[i].value, attrs[i].length);
    if (QVSqlFailed(rc)) {
      DiagSQLError(rc, "SetRowArray");
      return rc;
    }
  }
  m_rowArray.m_nBindType = type;
  m_rowArray.m_pFetched = static_cast<SQLULEN*>(attrs[1].value);
  m_rowArray.m_pStatus = static_cast<SQLUSMALLINT*>(attrs[2].value);
  m_rowArray.m_nRows = rows;
  return 0;
}

// ---- freeing ------------------------------------------------------------------

int16_t CQVSQLStmt::SQLFreeStmt(unsigned short option) {
  if (!m_hstmt) return 0;
  SQLRETURN rc = ::SQLFreeStmt(m_hstmt, option);
  if (QVSqlFailed(rc)) CQVMsg::Get().LogDiag("Error close statement");
  if (option == SQL_DROP) m_hstmt = nullptr;
  // Unbinding drops the staged bindings too; closing keeps them.
  if (option != SQL_CLOSE) m_stage.m_hBound = nullptr;
  return rc;
}

int16_t CQVSQLStmt::SQLFreeHandle() {
  if (!m_hstmt) return 0;
  void* h = m_hstmt;
  try {
    SQLRETURN rc = ::SQLFreeHandle(SQL_HANDLE_STMT, h);
    // m_hstmt is cleared before the diagnosis, which works on the saved h, since ODBC leaves the
    // handle valid when freeing fails. The catch block relies on this order: a handle still in
    // m_hstmt means the freeing itself threw.
    m_hstmt = nullptr;
    m_stage.m_hBound = nullptr;
    m_bPrepared = false;
    if (QVSqlFailed(rc)) DiagSQLError(SQL_HANDLE_STMT, h, rc, "SQLFreeHandle");
    return rc;
  } catch (...) {
    CQVMsg::Get().LogError(m_hstmt ? "Unhandled exception freeing statement handle"
                                   : "Unhandled exception diagnosing free statement error");
    m_hstmt = nullptr;
    return -1;
  }
}

int16_t CQVSQLStmt::Drop() {
  if (!m_hstmt) return 0;
  // The handle may be freed only through the connection that allocated it. After a reconnect the
  // hdbc may be equal, but the serial differs, and the pointer is merely forgotten.
  if (m_pTr && m_pTr->Gethdbc() && m_pTr->Gethdbc() == m_hdbcAttached &&
      m_pTr->GetConnectionSerial() == m_nConnectionAttached) {
    m_bPrepared = false;
    if (*m_pType == STMTTYPE::SELECT) ::SQLFreeStmt(m_hstmt, SQL_CLOSE);
    SQLFreeHandle();
  }
  // A handle of a connection since gone was freed by the driver with it.
  m_hstmt = nullptr;
  return 0;
}

// Returns the statement to an empty state. Drop goes first because it needs m_pTr and the attached
// handle and serial, which are wiped further down.
void CQVSQLStmt::Clear() {
  Drop();
  m_strTemplate.clear();
  m_strSQL.clear();
  m_strTable.clear();
  ClearResultSetCols();
  m_lstAddParm.clear();
  m_lstIdentityParm.clear();
  m_lstBoundParm.clear();
  m_lstDynBufParm.clear();
  m_setParm.clear();
  m_bParamOffsetByStmt = false;
  m_rowShift.Reset();
  m_paramShift.Reset();
  m_szSQLErrorText = nullptr;
  m_pTr = nullptr;
  m_hdbcAttached = nullptr;
  m_nConnectionAttached = 0;
  m_pRowBindOffset = nullptr;
  m_pParamBindOffset = nullptr;
  m_pType = &STMTTYPE::NONE;
}

// ---- diagnostics --------------------------------------------------------------

int16_t CQVSQLStmt::DiagSQLError(void* hstmt, int16_t rc, const char* routine) {
  const char* sql = m_szSQLErrorText;
  m_szSQLErrorText = nullptr;
  if (!m_pTr) return CQVMsg::Get().DiagSQLError(nullptr, nullptr, hstmt, rc, routine, sql);
  return CQVMsg::Get().DiagSQLError(*m_pTr, hstmt, rc, routine, sql, "");
}

int16_t CQVSQLStmt::DiagSQLError(int16_t rc, const char* routine) {
  const char* sql = m_szSQLErrorText;
  m_szSQLErrorText = nullptr;
  return CQVMsg::Get().DiagSQLError(*this, rc, routine, sql, "");
}

int16_t CQVSQLStmt::DiagSQLError(int16_t handleType, void* handle, int16_t rc, const char* routine) {
  const char* sql = m_szSQLErrorText;
  m_szSQLErrorText = nullptr;
  return CQVMsg::Get().DiagSQLError(*this, handleType, handle, rc, routine, sql, "");
}

// ---- SQL trace ------------------------------------------------------------------

void CQVSQLStmt::SetWriteSQL(bool on, const char* file) {
  m_bWriteSQL = on;
  if (file && *file) m_szWriteSQLFn = file;
}

namespace {
// An absolute path is used as it is. A relative one goes under the data folder: "_sql.txt" with
// XDG_DATA_HOME unset and HOME=/home/u gives /home/u/.local/share/tallymatch/_sql.txt.
std::string ResolveTracePath(const std::string& file) {
  std::filesystem::path p(file);
  if (p.is_absolute()) return p.string();
  // The trace holds SQL text of the user's data: it belongs in the user's own
  // data folder, never in whatever directory the process happens to run in.
  std::filesystem::path dir;
  if (const char* x = getenv("XDG_DATA_HOME"); x && *x)
    dir = x;
  else if (const char* h = getenv("HOME"); h && *h)
    dir = std::filesystem::path(h) / ".local" / "share";
  else
    dir = "/tmp";
  return (dir / "tallymatch" / p).string();
}
}  // namespace

std::string CQVSQLStmt::GetWriteSQLPath() { return ResolveTracePath(m_szWriteSQLFn); }

// Appends the time, the template and the expanded SQL to the trace. Tracing must not disturb the
// statement, so a folder that cannot be created, a file that does not open or a failed write ends
// it silently.
void CQVSQLStmt::WriteSQL(const char* file) {
  std::filesystem::path p = ResolveTracePath(file ? file : m_szWriteSQLFn);
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  // O_NOFOLLOW makes the open fail if the file itself is a symbolic link, and O_CLOEXEC keeps the
  // descriptor out of programs started meanwhile.
  int fd = open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  // The mode given to open counts only when the file is created; this narrows one that already
  // existed to its owner.
  fchmod(fd, 0600);
  char when[32] = {0};
  time_t now = time(nullptr);
  struct tm tmv;
  localtime_r(&now, &tmv);
  strftime(when, sizeof when, "%m/%d/%y %H:%M:%S", &tmv);
  std::string text = "\n\n" + std::string(69, '-') + "\n" + when + "\n\n" + m_strTemplate + "\n\n" + m_strSQL;
  const char* d = text.data();
  size_t left = text.size();
  // write may take only part of the text, so the rest is offered again until nothing is left.
  while (left > 0) {
    ssize_t n = write(fd, d, left);
    if (n <= 0) break;
    d += n;
    left -= static_cast<size_t>(n);
  }
  close(fd);
}
