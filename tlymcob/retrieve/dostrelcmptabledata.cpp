/*
 * Serves one side of a table data compare: it builds the side's selects, estimates its row count,
 * keeps its where clauses in the repository, finds its identity column and scripts its table as
 * XML. The select text starts from the stored clause, passes the single-condition check and
 * becomes a "from ... where ... order by" rest, on which the data select, the count, the split
 * parts and the displayed select are built; an empty rest means that nothing is read.
 * OnRsOidChanging has to set the result set key first, as it loads the where clause rows that the
 * select text is looked up in. Connections are borrowed for one operation and go back with the
 * flags they were taken with.
 */
#include "tlymcob/retrieve/dostrelcmptabledata.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/msgqueue.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvtexthelp.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/engine/cmpsplitsql.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/dostrelcmptablefcd.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcob/retrieve/ostrelwheretest.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymrdo/base/ostrellongtext.h"

namespace {

constexpr const char* kCountCaption = "SQL Error";
constexpr const char* kCountRoutine = "EstimateRetrieveItemCount";

// A repository connection for one where-clause operation: a whole one for a
// write (its commit covers exactly the statement), a shared one for a read.
struct WclRepositoryUse {
  // Stays null when there is no common facade or no connection could be had, so callers test it
  // before they use the struct. The flags are kept because the release must name the same ones as
  // the acquire.
  COstrelDsRepository* tr = nullptr;
  unsigned long flags;
  explicit WclRepositoryUse(bool write) : flags(write ? DSPOOL::Whole : 0) {
    if (COstrelComFcd* com = COstrelComFcd::Get()) tr = com->AcquireRepository(flags);
  }
  ~WclRepositoryUse() {
    // A non-null tr was handed out by the common facade, which is why Get() is used here without a
    // test.
    if (tr) COstrelComFcd::Get()->ReleaseRepository(tr, flags);
  }
  // A copy would give the same connection back twice.
  WclRepositoryUse(const WclRepositoryUse&) = delete;
  WclRepositoryUse& operator=(const WclRepositoryUse&) = delete;
  // Commits a good write, rolls a failed one back: 0 or -1.
  int32_t End(int16_t rc) {
    // The commit is tried only after a good statement, and a failed commit falls through to the
    // rollback like a failed statement. Precondition: tr is not null.
    if (QVSqlOk(rc) && QVSqlOk(tr->Commit())) return 0;
    tr->Rollback();
    return -1;
  }
};

}  // namespace

CDOstrelCmpTableData::CDOstrelCmpTableData(COstrelCmpTableData* cmp, uint32_t side)
    : CDOstrelCmpDyn(cmp, side),
      m_pCmpTableData(cmp),
      m_pSchedule(std::make_unique<COstrelNodeRsSchedule>(SYNCID::CMPTABLE_DATA, TASK_TYPE::Synchronize, side)) {
  // The count is fetched as text into m_szCount, so one buffer serves whatever numeric type a
  // product's count function returns. EstimateRetrieveItemCount turns it into a number.
  m_bcaCount.m_szName = "row_count";
  m_bcaCount.m_nCType = SQL_C_CHAR;
  m_bcaCount.m_pValue = m_szCount;
  m_bcaCount.m_cbBufLen = sizeof m_szCount;
  m_bcaCount.m_pInd = reinterpret_cast<int64_t*>(&m_nCountInd);
  m_bcaCount.m_nSQLType = SQL_VARCHAR;
}

CDOstrelCmpTableData::~CDOstrelCmpTableData() = default;

// ---- what the side is --------------------------------------------------------------------------------

const OBJECTTYPE& CDOstrelCmpTableData::GetObjectType() const {
  NODE* node = m_pCmpDyn ? m_pCmpDyn->GetNode() : nullptr;
  // TABLEVIEW is the neutral answer, given when the side has no table or the node does not know
  // the kind of its table.
  if (IsSetNA() || !node) return OBJECTTYPE::TABLEVIEW;
  const OBJECTTYPE& kind = node->GetTableType(GetSideIndex()).GetObjectType();
  return kind.Is(OBJECTTYPE::NONE) ? OBJECTTYPE::TABLEVIEW : kind;
}

const char* CDOstrelCmpTableData::GetObjectNameTerm() {
  COstrelFcd* fcd = m_pCmpDyn ? m_pCmpDyn->GetFcd() : nullptr;
  if (IsSetNA() || !fcd) return nullptr;
  // The term is read when the data source connects: a connection of the
  // side's tells it, the retrieve's own or one taken for the question.
  if (CQVTr* tr = GetTrans()) return (m_strTableTerm = tr->GetTableTerm()).c_str();
  // No connection is open for the side. The term is copied into the member before the release, so
  // the returned pointer does not depend on the connection; it holds until the next call
  // overwrites the member.
  const int side = GetSideIndex();
  CQVTr* tr = fcd->AcquireConnection(side, 0);
  if (!tr) return nullptr;
  m_strTableTerm = tr->GetTableTerm();
  fcd->ReleaseConnection(side, tr, 0);
  return m_strTableTerm.c_str();
}

bool CDOstrelCmpTableData::IsUpdateItem() const {
  if (IsSetNA() || !m_pCmpDyn || m_pCmpDyn->IsSetNA()) return false;
  const int side = GetSideIndex();
  // side ^ 1 is the other side: 0 gives 1 and 1 gives 0. When both sides name the same result set,
  // neither is an update item.
  if (m_pCmpDyn->GetDoRsOid(side) == m_pCmpDyn->GetDoRsOid(side ^ 1)) return false;
  return !m_pCmpDyn->IsReadOnly(side);
}

// ---- the SQL of the side -----------------------------------------------------------------------------

std::string CDOstrelCmpTableData::GetQualifiedName() const {
  IOstrelResultSet* rs = m_pCmpDyn ? m_pCmpDyn->GetResultSet(GetSideIndex()) : nullptr;
  return rs ? rs->GetSQLTableName() : std::string();
}

std::string CDOstrelCmpTableData::GetQuote() {
  CQVTr* tr = GetTrans();
  std::string quote = tr ? tr->GetIdentifierQuoteChar() : "\"";
  // ODBC drivers report a blank as the quote character when they do not support quoted
  // identifiers; names then go unquoted.
  return quote == " " ? std::string() : quote;
}

std::string CDOstrelCmpTableData::GetEffectiveWhereText(bool& refused) const {
  // An empty return has two meanings, and this flag tells them apart: no clause stored, so all
  // rows are wanted, or a clause that must not run. Callers that build a select have to look at
  // it.
  refused = false;
  std::string text;
  GetWhereClauseText(text);
  if (text.empty()) return text;
  // A stored clause is the user's own condition, and only that: one that
  // could end the select and start another statement never runs.
  if (const char* why = COstrelWhereTest::WhyNotSingleCondition(text)) {
    refused = true;
    // Stored clauses of a shared repository are written by others too: the
    // message says whose clause it is.
    NODE* node = m_pCmpDyn ? m_pCmpDyn->GetNode() : nullptr;
    const std::string name = node ? node->GetNodeName() : std::string("?");
    // Sides count from 0 in the code and from 1 in the message, so index 0 is shown as side 1.
    const int64_t side = GetSideIndex() + 1;
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("The where clause of %1!s! on side %2!d! must be one condition; it holds %3!s!",
                        {name.c_str(), side, why})
            .c_str(),
        "Where Clause", 0, "GetSQLSelectRest", -1);
    return {};
  }
  return text;
}

bool CDOstrelCmpTableData::IsSelectRefused() const {
  if (IsSetNA()) return false;
  bool refused = false;
  // Only the flag is of interest here. The call also sets the last message when the clause is
  // refused, so a caller that gets true has the reason in place.
  GetEffectiveWhereText(refused);
  return refused;
}

const char* CDOstrelCmpTableData::GetSQLSelectRest(std::string& text, int id, bool lineEnds) {
  // An empty part stands for the whole side.
  return GetSQLSelectRest(text, id, lineEnds, std::string());
}

const char* CDOstrelCmpTableData::GetSQLSelectRest(std::string& text, int id, bool lineEnds, const std::string& part) {
  // Cleared first, so that each early return hands back an empty text, which callers take as "no
  // select".
  text.clear();
  if (IsSetNA()) return text.c_str();
  bool refused = false;
  const std::string where = GetEffectiveWhereText(refused);
  // Without its clause the select would read rows outside the user's
  // condition, which a synchronize would then write: none is built.
  if (refused) return text.c_str();
  const char* sep = lineEnds ? "\n" : " ";
  // With lineEnds false, table t, clause a=1 and part id<10 this gives "from t where (a=1 \n) and
  // id<10", the \n being a real line end. The parentheses matter: a clause such as a=1 or b=2
  // would otherwise bind its second half to the part's condition alone.
  text = std::string("from") + sep + GetQualifiedName();
  // The clause may end in a line comment: a line end closes it before the part's condition.
  if (!part.empty())
    text += std::string(sep) + "where" + sep + (where.empty() ? part : "(" + where + "\n)" + sep + "and " + part);
  else if (!where.empty())
    text += std::string(sep) + "where" + sep + "(" + where + "\n)";
  // The order of the rows does not change their number, so the count is spared the sort.
  if (id != RowCountID) {
    std::string orderBy;
    // The order by starts with its own separator.
    if (GetOrderByClause(orderBy, lineEnds)) text += orderBy;
  }
  return text.c_str();
}

void CDOstrelCmpTableData::GetSQLSelectFrom(std::ostream& os, bool lineEnds) {
  if (IsSetNA()) return;
  os << "from" << (lineEnds ? "\n" : " ") << GetQualifiedName();
}

void CDOstrelCmpTableData::SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) {
  const std::string name = IsSetNA() ? std::string() : GetQualifiedName();
  // Without a name the statement gets an empty text instead of a select with nothing after "from".
  stmt.SetSQL(name.empty() ? "" : ("select * from " + name).c_str(), STMTTYPE::NONE);
}

int32_t CDOstrelCmpTableData::GetResultSetInfo(CQVSQLColumns& columns) {
  // With a connection already set on this object, or no table at all, the base class does the
  // whole job. The rest is for a call made on its own.
  if (IsSetNA() || GetTransObject()) return CDOstrelCmpDyn::GetResultSetInfo(columns);
  bool taken = false;
  constexpr unsigned long kFlags = DSPOOL::Whole;
  // taken reports whether the connection was acquired here or already belonged to the retrieve;
  // the guard below needs it to decide whether there is something to give back.
  CQVTr* tr = TakeConnection(kFlags, taken);
  if (!tr) {
    // A failed take may leave the status at CONNECTING. It is popped so that the side does not
    // look as if it were still connecting.
    if (GetStatus() == DO_STATUS::CONNECTING) PopStatus(DO_STATUS::CONNECTING);
    return -1;
  }
  ConnectionGuard giveBack{this, tr, taken, kFlags};
  // SQLite prepares against the schema its connection read last and checks
  // it only when a statement runs: a table another connection has altered
  // since would be described as it was. Running a query of the table first
  // makes the connection read the schema again.
  if (tr->GetDBMSTypePtr() && tr->GetDBMSType().Is(DBMSTYPE::SQLite)) {
    CQVSQLStmt touch;
    touch.SetTransObject(tr);
    // The condition 1=0 matches no row, so the query costs next to nothing on a large table. Its
    // result is not looked at: only the effect on the connection counts, and the real description
    // below reports its own errors.
    touch.SetSQL(("select 1 from " + GetQualifiedName() + " where 1=0").c_str(), STMTTYPE::SELECT);
    bool canceled = false;
    if (QVSqlOk(touch.InitSQLStmt())) touch.Execute(canceled);
    // The statement lets go of its cursor and its connection before the connection is used again
    // for the description.
    touch.SQLFreeStmt(SQL_CLOSE);
    touch.ClearTransObject();
  }
  return CDOstrelCmpDyn::GetResultSetInfo(columns);
}

void CDOstrelCmpTableData::SetSQLSelect(CQVSQLStmt& stmt) {
  // The side is read with its current clause from here on.
  m_bReread = false;
  // While the side is read in parts, this store reads the first.
  std::string rest = m_strSplitRest;
  if (rest.empty()) GetSQLSelectRest(rest, TDOstrelCmpDyn::SelectID, false);
  SetSQLSelectFromRest(stmt, rest);
}

void CDOstrelCmpTableData::SetSQLSelectFromRest(CQVSQLStmt& stmt, const std::string& rest) {
  // When there is no rest or the select cannot be built, the statement is left with an empty text,
  // so no earlier select stays in it.
  if (rest.empty() || QVSqlFailed(stmt.SetSQLSelect(rest.c_str(), CQVSQLStmt::SQL_QUOTE_NAME, 0xFFFFFFFFu)))
    stmt.SetSQL("", STMTTYPE::SELECT);
}

bool CDOstrelCmpTableData::GetSplitSelects(CQVTr& tr, size_t parts, std::vector<std::string>& rest, uint64_t& span,
                                           std::string& why) {
  // On success rest holds one select rest per part, together covering the side. On a false return
  // why says the reason in words that can follow "because", and the side has to be read as a
  // whole.
  rest.clear();
  if (IsSetNA()) {
    why = "it has no table";
    return false;
  }
  if (!CanSplitOn(tr, why)) return false;
  const DBMSTYPE& product = tr.GetDBMSType();
  bool refused = false;
  GetEffectiveWhereText(refused);
  if (refused) {
    why = "its where clause is refused";
    return false;
  }
  // An order by would order each part alone.
  std::string orderBy;
  std::vector<std::string> cond;
  // The clause has to be both obtained and empty: a failed call gives no assurance that the side
  // is unordered, so it rules out the split as well.
  if (!GetOrderByClause(orderBy, false) || !orderBy.empty()) {
    why = "it is read in key order";
    return false;
  }
  // The part conditions are worked out on the raw ODBC handle of the caller's connection, in the
  // way the product allows; they come back in cond, one for each part.
  if (!cmpsplit::TableParts(product, static_cast<SQLHDBC>(tr.Gethdbc()), GetQualifiedName(), parts, cond, span)) {
    why = cmpsplit::NoPartsReason(product);
    return false;
  }
  for (const std::string& c : cond) {
    GetSQLSelectRest(rest.emplace_back(), TDOstrelCmpDyn::SelectID, false, c);
    // One missing part spoils the whole split, since its rows would be absent from the side. The
    // parts made so far are dropped too.
    if (rest.back().empty()) {
      rest.clear();
      why = "its parts' selects could not be made";
      return false;
    }
  }
  return true;
}

int16_t CDOstrelCmpTableData::SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) {
  // Just the count is special: its single column replaces the table's columns, and its select has
  // no order by. Other statement ids go to the base class.
  if (id != RowCountID) return CDOstrelCmpDyn::SetStmtAttr(stmt, id, row);
  CQVTr* tr = stmt.GetTransObject() ? stmt.GetTransObject() : GetTrans();
  const DBMSTYPE* dialect = tr ? tr->GetDBMSTypePtr() : nullptr;
  // Some products need their own function for a count beyond 32 bits, which the dialect names.
  // Without a connection the standard count(*) is used.
  const char* count = dialect ? dialect->GetCountRows64() : "count(*)";
  // Columns left from an earlier use would be bound next to the count, so they go first.
  stmt.ClearResultSetCols();
  stmt.DefineResultSetCol(m_bcaCount, 1);
  std::string rest;
  GetSQLSelectRest(rest, RowCountID, false);
  // A side without a rest gets an empty statement, yet 0 is returned; the failure shows when the
  // statement is prepared.
  stmt.SetSQL(rest.empty() ? "" : (std::string("Select\n") + count + "\n" + rest).c_str(), STMTTYPE::SELECT);
  return 0;
}

// Gives the select in three pieces without the where clause. It returns -1, with all three pieces
// empty, when the side has no table, facade, columns or connection.
int32_t CDOstrelCmpTableData::GetSQLSelectBase(std::string& select, std::string& from, std::string& orderBy,
                                               uint32_t columnsPerLine) {
  select.clear();
  from.clear();
  orderBy.clear();
  COstrelFcd* fcd = m_pCmpDyn ? m_pCmpDyn->GetFcd() : nullptr;
  if (IsSetNA() || !fcd || GetDataObjectColCount() == 0) return -1;
  const int side = GetSideIndex();
  CQVTr* tr = fcd->AcquireConnection(side, 0);
  if (!tr) return -1;
  std::string quote = tr->GetIdentifierQuoteChar();
  if (quote == " ") quote.clear();
  select = "Select\n";
  uint32_t onLine = 0;
  const uint32_t n = GetDataObjectColCount();
  for (uint32_t c = 0; c < n; ++c) {
    std::string quoted;
    const char* name = GetDataObjectColName(c);
    DBMSTYPE::QuoteIdentifier(quoted, name ? name : "", quote);
    select += quoted;
    if (c + 1 < n) select += ", ";
    // With three columns and columnsPerLine 2 the list becomes "a, b, ", a line end and "c". The c
    // + 1 < n tests keep a comma or an extra line end from following the last column. A value of 0
    // is not met by the counter, which is 1 after its first step, so the list stays on one line.
    if (++onLine == columnsPerLine) {
      onLine = 0;
      if (c + 1 < n) select += "\n";
    }
  }
  select += "\n";
  from = "from\n" + GetQualifiedName();
  fcd->ReleaseConnection(side, tr, 0);
  GetOrderByClause(orderBy, true);
  return 0;
}

const char* CDOstrelCmpTableData::GetVirtualSQLSelect(std::string& text, uint32_t columnsPerLine) {
  text.clear();
  std::string select, from, orderBy, rest;
  if (GetSQLSelectBase(select, from, orderBy, columnsPerLine) != 0) return text.c_str();
  // The from and order by pieces are not used here, because the rest brings its own along with the
  // where clause. A refused clause leaves the rest empty, and then no select is shown at all.
  if (GetSQLSelectRest(rest, TDOstrelCmpDyn::SelectID, true)[0]) text = select + rest;
  return text.c_str();
}

int32_t CDOstrelCmpTableData::TestSelect(const std::string& tmpl, const std::string& where, const std::string& orderBy) {
  return COstrelWhereTest::TestSelect(m_pCmpDyn ? m_pCmpDyn->GetFcd() : nullptr, GetSideIndex(), tmpl, where, orderBy);
}

const char* CDOstrelCmpTableData::GetWhereClauseText(std::string& text) const {
  text.clear();
  NODE* node = m_pCmpDyn ? m_pCmpDyn->GetNode() : nullptr;
  const int32_t wcl = node ? node->GetWclOid(GetSideIndex()) : -1;
  // A negative key means that the node has no where clause on this side.
  if (wcl < 0) return text.c_str();
  if (const auto* row = m_wcl.GetWhereClauseRow(wcl))
    if (row->ind_clause_text != SQL_NULL_DATA && row->clause_text) text = row->clause_text;
  return text.c_str();
}

// Returns the number of rows, or -1 when it is not known. A cancel is reported through canceled,
// and an ODBC failure stays in m_nRowCountRc. The count passes through prepare, execute, bind and
// two fetches, with the stop looked at between them.
int64_t CDOstrelCmpTableData::EstimateRetrieveItemCount(bool& canceled) {
  canceled = false;
  m_nRowCountRc = 0;
  m_szCount[0] = 0;
  m_nCountInd = SQL_NULL_DATA;
  if (IsSetNA() || IsSelectRefused()) return -1;
  // The retrieve's own connection; asked alone, one of the side's for the count.
  bool taken = false;
  CQVTr* tr = TakeConnection(0, taken);
  if (!tr) return -1;
  ConnectionGuard giveBack{this, tr, taken, 0};
  CQVThread* worker = CQVThread::GetWorkerThread();
  auto stopped = [&] { return worker && worker->IsStopSignaled(); };
  CQVSQLStmt stmt;
  stmt.SetTransObject(tr);
  SetStmtAttr(stmt, RowCountID, nullptr);
  int16_t rc = stmt.InitSQLStmt();
  if (QVSqlOk(rc)) {
    // Registered for a cancel before the stop is looked at: a stop from
    // here on cancels the count (the side thread sets the stop first, then
    // cancels), and one that came before keeps it from starting.
    SetCancelHandle(stmt);
    // SQL_ERROR only stands in for the execute that was not started. The test for a stop comes
    // first below, so it is reported as a cancel and not as an error.
    rc = stopped() ? static_cast<int16_t>(SQL_ERROR) : stmt.Execute(canceled);
    ClearCancelHandle();
  }
  int64_t count = -1;
  if (canceled || stopped()) {
    canceled = true;
  } else if (QVSqlFailed(rc)) {
    m_nRowCountRc = rc;
  } else if (rc = stmt.SQLBindCol(); QVSqlFailed(rc)) {
    m_nRowCountRc = rc;
  } else if (rc = stmt.FetchNextRow(); canceled = stopped(), canceled) {
  } else if (QVSqlFailed(rc)) {
    m_nRowCountRc = rc;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error fetching estimated retrieval row count", kCountCaption, 0,
                                 kCountRoutine, rc);
  } else {
    // Copied before the next fetch, which uses the same bound buffer and indicator.
    const std::string value = m_nCountInd == SQL_NULL_DATA ? std::string() : std::string(m_szCount);
    const SQLLEN ind = m_nCountInd;
    // A count has exactly one row, so this second fetch is expected to return SQL_NO_DATA.
    rc = stmt.FetchNextRow();
    if ((canceled = stopped())) {
    } else if (rc != SQL_NO_DATA) {
      // 0 and 1 are the ODBC success codes, and here they mean that an unexpected second row
      // arrived. Stored as they are, they would read as a good count, so -1 takes their place.
      m_nRowCountRc = rc == 0 || rc == 1 ? static_cast<int16_t>(-1) : rc;
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error fetching estimated retrieval row count, expected one row",
                                   kCountCaption, 0, kCountRoutine, m_nRowCountRc);
    } else if (ind == SQL_NULL_DATA) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Row count is null", "Estimate Row Count", 0, kCountRoutine, 0);
    } else {
      char* end = nullptr;
      const unsigned long long v = std::strtoull(value.c_str(), &end, 10);
      // When no digit was read, end still points at the start of the text and the count stays -1.
      // The text "1200" gives 1200.
      if (end != value.c_str()) count = static_cast<int64_t>(v);
    }
  }
  // The cursor is closed and the connection detached while the guard still holds it; the guard
  // hands it back on return.
  stmt.SQLFreeStmt(SQL_CLOSE);
  stmt.ClearTransObject();
  // A canceled count leaves the stored item count as it was, while a failed one stores -1 below.
  if (canceled) return -1;
  SetRetrieveItemCount(count);
  return count;
}

// ---- where clauses ---------------------------------------------------------------------------------

bool CDOstrelCmpTableData::IsSideClause(uint64_t rowID) const {
  NODE* node = m_pCmpDyn ? m_pCmpDyn->GetNode() : nullptr;
  const auto* r = m_wcl.GetRowFromID(rowID);
  // True when the row holds the clause the node currently uses on this side, not just one of the
  // result set's clauses.
  return node && r && r->wcl_oid == node->GetWclOid(GetSideIndex());
}

void CDOstrelCmpTableData::StopSideRetrieve(bool current) {
  // The mark is set before the stop and also when nothing is running. It stays until SetSQLSelect
  // next takes up the clause.
  if (current) m_bReread = true;
  if (m_pCmpDyn && m_pCmpDyn->IsMainRunning()) m_pCmpDyn->StopRetrieveSideWait(GetSideIndex());
}

void CDOstrelCmpTableData::OnWhereClauseChange() {
  if (m_pCmpDyn && m_pCmpDyn->GetFcd()) StopSideRetrieve();
}

int32_t CDOstrelCmpTableData::InsertWhereClause(const std::string& name, const std::string& text, uint64_t& rowID) {
  // Set first, so that a caller gets a row id only from an insert that was committed.
  rowID = qvdo::None;
  if (m_nRsOid < 0) return -1;
  WclRepositoryUse rep(true);
  if (!rep.tr) return -1;
  std::string shortName = name;
  // A name that is too long is cut and the insert goes on; the user gets a warning with the name
  // as stored.
  if (shortName.size() > CLAUSE_NAME_MAX) {
    shortName.resize(CLAUSE_NAME_MAX);
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Truncated '" + shortName + "'", "Where Clause", 0,
                                 "InsertWhereClause", 0);
  }
  uint64_t id = qvdo::None;
  auto* r = m_wcl.AddRow(id, 0);
  if (!r) return -1;
  m_wcl.SetCol(r->ind_rs_oid, r->rs_oid, m_nRsOid);
  if (shortName.empty())
    m_wcl.SetColNull(r->ind_clause_name, r->clause_name);
  else
    m_wcl.SetCol(r->ind_clause_name, r->clause_name, shortName.c_str());
  // A text that cannot be stored sets rc to -1. This skips the insert and makes End roll back, so
  // the failure takes the same way out as one in the database.
  int16_t rc = ostreltable::SetLongText(m_wcl, r, r->ind_clause_text, r->clause_text,
                                        text.empty() ? nullptr : text.c_str(), CDOstrelWhereClause::InsertID,
                                        "InsertWhereClause")
                   ? 0
                   : -1;
  m_wcl.SetTransObject(rep.tr);
  int64_t affected = 0;
  if (rc == 0) rc = m_wcl.UpdateRow(affected, r, CDOstrelWhereClause::InsertID, 0);
  m_wcl.ClearTransObject();
  if (rep.End(rc) != 0) {
    // The row was added to the store before the database accepted it. It is removed again, found
    // by its id, so that the store does not show a clause the repository lacks.
    const uint64_t index = m_wcl.GetRowNumberFromID(id);
    if (index != qvdo::None) m_wcl.DiscardRow(index);
    return -1;
  }
  r = m_wcl.GetRowFromID(id);
  if (!r) return -1;
  // The row now matches the committed one; left as new or changed, it would look like pending
  // work. This must not happen before End has succeeded.
  m_wcl.SetRowStatus(r, ROW_STATUS::NotModified);
  rowID = id;
  return r->wcl_oid;
}

int32_t CDOstrelCmpTableData::UpdateWhereClause(const std::string& name, const std::string& text, uint64_t rowID) {
  WclRepositoryUse rep(true);
  if (!rep.tr) return -1;
  // m_wcl has the connection for the one statement only. It is cleared before the end of the scope
  // returns the connection to the pool, so the store does not keep one that others may be using.
  m_wcl.SetTransObject(rep.tr);
  const int16_t rc = m_wcl.UpdateWhereClause(name.c_str(), text.empty() ? nullptr : text.c_str(), rowID);
  m_wcl.ClearTransObject();
  if (rep.End(rc) != 0) return -1;
  NODE* node = m_pCmpDyn ? m_pCmpDyn->GetNode() : nullptr;
  if (node) node->SetSideName(GetSideIndex(), name);
  // Done after the commit, so that a retrieve started next finds the new text. A running retrieve
  // is stopped for whichever clause changed, but the side is marked for rereading only when the
  // clause is its own.
  StopSideRetrieve(IsSideClause(rowID));
  return 0;
}

int32_t CDOstrelCmpTableData::UpdateWhereClauseName(const std::string& name, uint64_t rowID) {
  WclRepositoryUse rep(true);
  if (!rep.tr) return -1;
  m_wcl.SetTransObject(rep.tr);
  // A new name does not change which rows are selected, so a running retrieve may go on.
  const int16_t rc = m_wcl.UpdateWhereClauseName(name.c_str(), rowID);
  m_wcl.ClearTransObject();
  if (rep.End(rc) != 0) return -1;
  NODE* node = m_pCmpDyn ? m_pCmpDyn->GetNode() : nullptr;
  if (node) node->SetSideName(GetSideIndex(), name);
  return 0;
}

int32_t CDOstrelCmpTableData::UpdateWhereClauseText(const std::string& text, uint64_t rowID) {
  WclRepositoryUse rep(true);
  if (!rep.tr) return -1;
  m_wcl.SetTransObject(rep.tr);
  const int16_t rc = m_wcl.UpdateWhereClauseText(text.empty() ? nullptr : text.c_str(), rowID);
  m_wcl.ClearTransObject();
  if (rep.End(rc) != 0) return -1;
  StopSideRetrieve(IsSideClause(rowID));
  return 0;
}

int32_t CDOstrelCmpTableData::DeleteWhereClause(uint64_t rowID) {
  WclRepositoryUse rep(true);
  if (!rep.tr) return -1;
  m_wcl.SetTransObject(rep.tr);
  const int16_t rc = m_wcl.DeleteWhereClause(rowID);
  m_wcl.ClearTransObject();
  return rep.End(rc);
}

void CDOstrelCmpTableData::RefreshWcl() {
  // The rows are dropped before the checks, so without a result set or a connection the store is
  // empty and not out of date.
  m_wcl.ResetRows();
  if (m_nRsOid < 0) return;
  WclRepositoryUse rep(false);
  if (!rep.tr) return;
  m_wcl.SetTransObject(rep.tr);
  uint64_t rows = 0;
  m_wcl.RetrieveByRsOid(m_nRsOid, rows);
  m_wcl.ClearTransObject();
}

bool CDOstrelCmpTableData::IsValidWclOid(int32_t wclOid) const {
  // -1 stands for "no where clause" and is a valid choice.
  return wclOid == -1 || m_wcl.GetWhereClauseRow(wclOid) != nullptr;
}

// ---- result set, node ----------------------------------------------------------------------------

int32_t CDOstrelCmpTableData::OnRsOidChanging(int32_t rsOid) {
  // Has to be set before RefreshWcl, which reads the clauses of the key in this member.
  m_nRsOid = rsOid;
  m_wcl.ResetRows();
  if (rsOid == -1) {
    m_ident.Load(-1);
    return 0;
  }
  RefreshWcl();
  // Only the identity settings decide the result; a where clause refresh that fails does not make
  // the change fail.
  return m_ident.Load(rsOid) == 0 ? 0 : -1;
}

void CDOstrelCmpTableData::ReadIdentityType(CQVTr& tr, const std::string& cat, const std::string& schem,
                                            const std::string& name) {
  m_identType.ResetRows(false);
  // A preset serves exactly one read: it moves from the pending members to the used ones here, and
  // the next call without a new preset queries again. A preset that says "not found" also saves
  // the query.
  m_bPresetUsed = m_bPresetPending;
  if (m_bPresetPending) {
    m_bPresetPending = false;
    m_bPresetFound = m_bPendingFound;
    m_strPresetColumn = m_strPendingColumn;
    m_nPresetType = m_nPendingType;
    return;
  }
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
  // A product without the query has no reported identity: no error.
  if (!rep || !rep->HasObjectSQL(&tr, OBJECTTYPE::TABLE, SQLTYPE::IdentityType)) return;
  m_identType.SetTransObject(&tr);
  m_identType.Retrieve(cat.c_str(), schem.c_str(), name.c_str());
  m_identType.ClearTransObject();
}

void CDOstrelCmpTableData::SetIdentityPreset(bool found, const std::string& column, int16_t type) {
  // Only stored for now. The answers change when ReadIdentityType next runs, so a preset given
  // early does not disturb the table still in use.
  m_bPresetPending = true;
  m_bPendingFound = found;
  m_strPendingColumn = column;
  m_nPendingType = type;
}

const char* CDOstrelCmpTableData::GetIdentityColumnName() {
  // The preset comes first, then the queried row, then the base class. The name is copied into a
  // member so that the returned pointer stays good after its source is reset.
  if (m_bPresetUsed && m_bPresetFound) return (m_strIdentity = m_strPresetColumn).c_str();
  if (m_identType.GetBaseCount() > 0)
    if (const char* name = m_identType.GetColumnName(0)) return (m_strIdentity = name).c_str();
  return CDOstrelCmpDyn::GetIdentityColumnName();
}

int16_t CDOstrelCmpTableData::GetIdentityType(const SettingsRow& row) {
  // The preset's type belongs to one column. For other columns the search goes on, and the same
  // test by name guards the queried row below.
  if (m_bPresetUsed && m_bPresetFound && m_strPresetColumn == row.column_name) return m_nPresetType;
  if (m_identType.GetBaseCount() > 0)
    if (const char* name = m_identType.GetColumnName(0); name && std::strcmp(name, row.column_name) == 0)
      return m_identType.GetIdentityType(0);
  return CDOstrelCmpDyn::GetIdentityType(row);
}

CDOstrelCmpTableData::tagIdentityInfo CDOstrelCmpTableData::GetIdentityInfo() {
  tagIdentityInfo info;
  const char* detected = GetIdentityColumnName();
  info.m_strDetected = detected ? detected : "";
  info.m_strColumn = m_ident.GetPropertyIdentColumnName();
  info.m_strSeqSchem = m_ident.GetPropertyIdentSeqSchem();
  info.m_strSeqName = m_ident.GetPropertyIdentSeqName();
  return info;
}

void CDOstrelCmpTableData::OnSetNA() {
  m_identType.ResetRows(false);
  // Without this the identity of the former table would still be given as the answer.
  m_bPresetUsed = false;
  m_nRsOid = -1;
  m_wcl.ResetRows();
  m_ident.Load(-1);
  m_pSchedule->Clear();
}

void CDOstrelCmpTableData::OnSetNode(NODE* node) {
  if (!node) return;
  // The schedule is filled from the node before it is enabled, so it is not active with the
  // contents of another node.
  m_pSchedule->RetrieveSchedule(node);
  m_pSchedule->Enable(true);
}

// ---- scripting as XML ------------------------------------------------------------------------------

int32_t CDOstrelCmpTableData::ScriptNodeAsXML(int side, const NODE* node, std::ostream& os, uint32_t partFilter) {
  return ScriptNodeAsXML(side, node, os, partFilter, nullptr, nullptr);
}

int32_t CDOstrelCmpTableData::ScriptNodeAsXML(int side, const NODE* node, std::ostream& os, uint32_t partFilter,
                                              const tagIdentityInfo* info, const CQVTr* tr) {
  // Without a facade and a document, the identity details from the database are left out, and a
  // missing connection is not an error.
  return WriteNodeXML(side, node, os, partFilter, info, tr, nullptr, nullptr);
}

int32_t CDOstrelCmpTableData::WriteNodeXML(int side, const NODE* node, std::ostream& os, uint32_t partFilter,
                                           const tagIdentityInfo* info, const CQVTr* tr, COstrelFcd* fcd,
                                           IOstrelScriptAsXMLDoc* doc) {
  using X = IOstrelScriptAsXML;
  // Decided once for the opening and the closing tags, so that the pairs match whatever the filter
  // is.
  const bool plural = !IsPartFilter(partFilter, 24u), item = !IsPartFilter(partFilter, 56u);
  int32_t rc = 0;
  // Remembers a failure without stopping: later successes do not clear it, and the remaining tags
  // are still written.
  auto track = [&rc](int32_t r) {
    if (r < 0) rc = r;
  };
  if (plural) track(X::WriteTag(os, X::szTagTables, 0));
  if (item) track(X::WriteTag(os, X::szTagTable, 0));
  const tagSchemObject* obj = node ? &node->GetSchemObject(side) : nullptr;
  // The names are written as the side's connection quotes identifiers: the
  // caller's connection, or one of the node's taken for them.
  COstrelFcd* nameFcd = fcd ? fcd : node ? node->GetFcd() : nullptr;
  // Taken only when the caller has no connection. If none can be had, the names are written as
  // they are, without quotes.
  CQVTr* nameTaken = !tr && obj && nameFcd ? nameFcd->AcquireConnection(side, 0) : nullptr;
  const CQVTr* nameConn = tr ? tr : nameTaken;
  // Covers all ways out, among them the early returns in the identity part.
  struct GiveBack {
    COstrelFcd* fcd;
    int side;
    CQVTr* tr;
    ~GiveBack() {
      if (tr) fcd->ReleaseConnection(side, tr, 0);
    }
  } giveBack{nameFcd, side, nameTaken};
  auto name = [nameConn](const std::string& value) {
    std::string out = value;
    if (nameConn && !value.empty())
      nameConn->GetIdentifierName(out, value.c_str(), QUOTEIDENTIFIER::IfNecessary, IDENTIFIERCASE::Original);
    return out;
  };
  if (obj) {
    const std::pair<const char*, const std::string*> parts[] = {
        {"table_cat", &obj->m_strCatalog}, {"table_schem", &obj->m_strSchema}, {"table_name", &obj->m_strName}};
    for (const auto& [tag, value] : parts)
      if (!value->empty()) track(X::WriteElement(os, tag, name(*value).c_str(), 0));
  }
  if (info && (!info->m_strDetected.empty() || !info->m_strColumn.empty())) {
    // The identity part needs the side's connection: the caller's, or one
    // taken here for the part.
    CQVThread* worker = CQVThread::GetWorkerThread();
    CQVTr* taken = !tr && fcd ? fcd->AcquireConnection(side, 0) : nullptr;
    const CQVTr* conn = tr ? tr : taken;
    COstrelComFcd* com = COstrelComFcd::Get();
    COstrelDsPoolRepository* rep = com ? com->GetRepositoryPool() : nullptr;
    // A missing connection or pool counts as a failure only when a facade was given to get one
    // from. After a stop it is reported as canceled, so that the user sees no error for it.
    if (fcd && (!conn || !rep)) {
      if (taken) fcd->ReleaseConnection(side, taken, 0);
      return worker && worker->IsStopSignaled() ? CQVThread::ResultCanceled : -1;
    }
    track(X::WriteTag(os, X::szTagColumns, 0));
    track(X::WriteTag(os, X::szTagColumn, 0));
    // What the database reports goes before what the user stored; the stored column is used when
    // none was detected.
    const std::string& column = info->m_strDetected.empty() ? info->m_strColumn : info->m_strDetected;
    track(X::WriteElement(os, "col_name", name(column).c_str(), 0));
    track(X::WriteTag(os, "identity", 0));
    // The nested script made by WriteIdentityInfo passes 2 as its filter and so skips this step,
    // which ends the recursion. rep needs no test: taken comes from fcd, and with fcd a missing
    // pool has already returned above.
    if (doc && taken && !IsPartFilter(partFilter, 2u) &&
        rep->HasObjectScript(taken, OBJECTTYPE::TABLE, SQLTYPE::SelectIdentityInfo)) {
      const int32_t sub = WriteIdentityInfo(side, node, os, *info, *taken, *doc);
      // ResultCanceled is tested as a bit, since a canceled result is not negative. The return
      // leaves the open tags unclosed; ScriptNodeAsXML then marks the document as not scripted.
      if (sub < 0 || (sub & CQVThread::ResultCanceled)) {
        fcd->ReleaseConnection(side, taken, 0);
        return sub;
      }
    }
    const DBMSTYPE* dialect = conn ? conn->GetDBMSTypePtr() : nullptr;
    // Fed by a sequence: the sequence the user stored for the table.
    if (info->m_strDetected.empty() && dialect && dialect->IsIdentityIndirectSupport()) {
      // conn is not null here, because the dialect was read from it.
      if (conn->IsObjectCatSupported() && obj)
        track(X::WriteElement(os, "sequence_cat", obj->m_strCatalog.c_str(), 0));
      if (conn->IsSchemaNameSupported())
        track(X::WriteElement(os, "sequence_schem", info->m_strSeqSchem.c_str(), X::ELEMENT_LOG_MISSING));
      track(X::WriteElement(os, "sequence_name", info->m_strSeqName.c_str(), X::ELEMENT_LOG_MISSING));
    }
    if (taken) fcd->ReleaseConnection(side, taken, 0);
    track(X::WriteTag(os, "identity", X::TAG_CLOSE));
    track(X::WriteTag(os, X::szTagColumn, X::TAG_CLOSE));
    track(X::WriteTag(os, X::szTagColumns, X::TAG_CLOSE));
  }
  if (item) track(X::WriteTag(os, X::szTagTable, X::TAG_CLOSE));
  if (plural) track(X::WriteTag(os, X::szTagTables, X::TAG_CLOSE));
  return rc;
}

int32_t CDOstrelCmpTableData::WriteIdentityInfo(int side, const NODE* node, std::ostream& os,
                                                const tagIdentityInfo& info, CQVTr& tr, IOstrelScriptAsXMLDoc& doc) {
  // The template reads the table's own XML, identity part included but
  // without this step.
  std::unique_ptr<COstrelScriptAs> nested = doc.NewXMLScriptObject();
  // Without a nested object the identity details are left out, and the table's XML is still valid.
  if (!nested) return 0;
  // The cast selects the overload that writes into a script object, which takes a node that is not
  // const.
  const int32_t rc = ScriptNodeAsXML(side, const_cast<NODE*>(node), *nested, &info, 2u);
  if (rc < 0 || (rc & CQVThread::ResultCanceled)) return rc;
  // The query works on the nested script, which is declared earlier and therefore destroyed later.
  CDOstrelTableIdentityInfo query(nested.get());
  query.SetTransObject(&tr);
  bool canceled = false;
  const int16_t got = query.Retrieve(canceled);
  // A failed query or one without rows adds no elements and does not fail the script. Otherwise
  // the columns of the first row become elements named after their labels.
  if (!canceled && QVSqlOk(got) && query.GetBaseCount() > 0) {
    const uint32_t n = query.GetDataObjectColCount();
    for (uint32_t c = 0; c < n; ++c) {
      GETTEXT gt(512, GETTEXT::BINARY_NO_PREFIX | GETTEXT::NO_FORMAT);
      const char* label = query.GetDataObjectColName(c);
      const char* text = query.GetItemText(0, c, gt);
      IOstrelScriptAsXML::WriteElement(os, label ? label : "", text, IOstrelScriptAsXML::ELEMENT_NAME_BLANKS);
    }
  }
  query.ClearTransObject();
  return canceled ? CQVThread::ResultCanceled : 0;
}

int32_t CDOstrelCmpTableData::ScriptNodeAsXML(int side, NODE* node, COstrelScriptAs& scriptAs,
                                              const tagIdentityInfo* info, uint32_t partFilter) {
  auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(&scriptAs);
  plt::Window* parent = doc ? doc->GetParentWindow() : nullptr;
  // Paired with the end message below. There is no return in between, so a window that was told of
  // the start is also told of the end.
  if (parent) plt::PostMessage(parent->GetSafeHwnd(), IOstrelScriptAsXMLDoc::WM_SCRIPTASXML_BEGIN, 0, 0);
  std::string link;
  if (node) {
    node->GetNameAsLink(link, nullptr);
    std::string name;
    node->GetSQLSchObjName(name, side, 6);
    if (doc) doc->SetScriptName(name);
  }
  CQVThread* worker = CQVThread::GetWorkerThread();
  COstrelFcd* fcd = node ? node->GetFcd() : nullptr;
  // Without a node, its facade or an XML document there is nothing to write, which counts as an
  // error. No connection is passed, so WriteNodeXML takes its own from the facade.
  int32_t rc = fcd && doc ? WriteNodeXML(side, node, doc->GetXMLStream(), partFilter, info, nullptr, fcd, doc) : -1;
  // Read once, so that the return code and the scripted mark agree even if a stop arrives in
  // between. A stop turns a finished script into a canceled one, but a real error stays an error.
  const bool stopping = worker && worker->IsStopSignaled();
  if (rc < 0)
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("Error encountered while scripting table %1!s! as XML", {link}).c_str());
  else if (!(rc & CQVThread::ResultCanceled) && stopping)
    rc = CQVThread::ResultCanceled;
  // Set before the end message is posted, so that the window finds the mark in place when it
  // handles the message.
  if (doc) doc->SetScriptedAsXML(rc >= 0 && !(rc & CQVThread::ResultCanceled) && !stopping);
  // The message is handled later and carries a pointer to scriptAs, which therefore has to outlive
  // this call.
  if (parent)
    plt::Post(parent->GetSafeHwnd(), CScriptAsXMLEndMsg{rc, &scriptAs});
  return rc;
}

int32_t CDOstrelCmpTableData::ScriptTableAsXML(COstrelScriptAs& scriptAs, uint32_t partFilter) {
  NODE* node = m_pCmpDyn ? m_pCmpDyn->GetNode() : nullptr;
  // No identity info is passed, so the XML holds the table's names without the columns part.
  return ScriptNodeAsXML(GetSideIndex(), node, scriptAs, nullptr, partFilter);
}

CQVThread* CDOstrelCmpTableData::GetFacadeScriptThread() const {
  // A facade of another kind gives null here, and the callers then fall back to the base class.
  auto* fcd = m_pCmpTableData ? dynamic_cast<COstrelCmpTableFcd*>(m_pCmpTableData->GetTableFcd()) : nullptr;
  CDOstrelCmpTableFcd* d = fcd ? fcd->GetDoCmpTableFcd(GetSideIndex()) : nullptr;
  return d && d->IsScriptAsXMLRunning() ? d->GetThreadScriptAsXML() : nullptr;
}

CQVThread* CDOstrelCmpTableData::GetThreadScriptAsXML() const {
  // The facade's script goes before the side's own. The percentage and the running test below use
  // the same order, so the three describe the same thread.
  if (CQVThread* t = GetFacadeScriptThread()) return t;
  return CDOstrelCmpDyn::GetThreadScriptAsXML();
}

int32_t CDOstrelCmpTableData::GetPercentDoneScriptAsXML() const {
  if (CQVThread* t = GetFacadeScriptThread()) return t->GetPercentDone();
  return CDOstrelCmpDyn::GetPercentDoneScriptAsXML();
}

bool CDOstrelCmpTableData::IsScriptAsXMLRunning() const {
  return GetFacadeScriptThread() != nullptr || CDOstrelCmpDyn::IsScriptAsXMLRunning();
}
