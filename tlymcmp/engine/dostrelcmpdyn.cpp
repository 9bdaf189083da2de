#include "tlymcmp/engine/dostrelcmpdyn.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/engine/cmpsplitselect.h"
#include "tlymcmp/engine/cmpsplitsql.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

bool IsSelected(const tagTDOstrelCmpSettingsBuf& row) {
  return row.select_ind_ind != SQL_NULL_DATA && row.select_ind == 1;
}
bool IsNotUpdated(const tagTDOstrelCmpSettingsBuf& row) {
  return row.upd_ind_ind == SQL_NULL_DATA || row.upd_ind == 0;
}
uint16_t KeySeqOf(const tagTDOstrelCmpSettingsBuf& row) {
  return row.key_seq_ind == SQL_NULL_DATA ? 0 : static_cast<uint16_t>(row.key_seq);
}

}  // namespace

CDOstrelCmpDyn::CDOstrelCmpDyn(COstrelCmpDyn* cmp, uint32_t side)
    : CDOstrelCmpDynBase(cmp, side, 1), m_pCmpDyn(cmp) {}

CDOstrelCmpDyn::~CDOstrelCmpDyn() = default;

void CDOstrelCmpDyn::ClearDataObject() {
  CDOstrelCmpDynBase::ClearDataObject();
  m_vSettingsRow.clear();
  m_setDefaultIgnore.clear();
  m_setDefaultHide.clear();
}

void CDOstrelCmpDyn::ResetData(uint32_t flags) {
  if (!(flags & 0x4)) m_nFetchedInline = 0;
  CDOstrelCmpDynBase::ResetData(flags);
}

bool CDOstrelCmpDyn::IsSetNA() const {
  IOstrelResultSet* rs = m_pCmpDyn ? m_pCmpDyn->GetResultSet(static_cast<int>(GetSide())) : nullptr;
  return !rs || rs->GetSQLSelectText().empty();
}

const char* CDOstrelCmpDyn::GetSQLTableName() {
  IOstrelResultSet* rs = m_pCmpDyn ? m_pCmpDyn->GetResultSet(static_cast<int>(GetSide())) : nullptr;
  std::string name = rs ? rs->GetSQLTableName() : std::string();
  std::lock_guard<std::mutex> lock(m_mxTable);
  return m_setTable.insert(std::move(name)).first->c_str();
}

void CDOstrelCmpDyn::IdentifyRow(std::ostream& os, const RowT* row, int) {
  GETTEXT gt(255, GETTEXT::SHOW_NULL_FLAG);
  for (size_t i = 0; i < m_vKey.size(); ++i) {
    SQLLEN ind = SQL_NULL_DATA;
    const void* v = LocateValue(row, m_vKey[i], ind);
    const char* t = v ? GetItemText(m_vKey[i], v, ind, gt) : "NULL";
    os << (i ? "-" : "") << (t ? t : "");
  }
}

COstrelDsPoolList* CDOstrelCmpDyn::GetDsPoolList() {
  COstrelFcd* fcd = m_pCmpDyn ? m_pCmpDyn->GetFcd() : nullptr;
  return fcd ? fcd->GetDsPoolList(static_cast<int>(GetSide())) : nullptr;
}

bool CDOstrelCmpDyn::IsUpdatesSupportedCol(int64_t col) const {
  // The pool's data source knows the product once the retrieve's own
  // connection went back.
  const tagBoundColAttr* a = GetResultSetBCA(col);
  CQVTr* tr = const_cast<CDOstrelCmpDyn*>(this)->GetTrans();
  const char* typeName = a ? GetColTypeName(col) : nullptr;
  return a && tr && tr->GetDBMSTypePtr() && tr->GetDBMSType().IsUpdatable(a->m_nSQLType, typeName ? typeName : "");
}

void CDOstrelCmpDyn::SetSQLSelect(CQVSQLStmt& stmt) {
  // While the side is read in parts, this store reads the first.
  if (!m_strSplitRest.empty()) {
    SetSQLSelectFromRest(stmt, m_strSplitRest);
    return;
  }
  IOstrelResultSet* rs = m_pCmpDyn ? m_pCmpDyn->GetResultSet(static_cast<int>(GetSide())) : nullptr;
  std::string sql = rs ? rs->GetSQLSelectText() : std::string();
  // A select whose last line may end in a comment ends with a line end: what
  // follows it (an order by, or the cursor psqlODBC declares around a
  // select) would be taken into the comment.
  const size_t line = sql.find_last_of("\r\n");
  const size_t last = line == std::string::npos ? 0 : line + 1;
  if (sql.find("--", last) != std::string::npos || sql.find('#', last) != std::string::npos) sql += '\n';
  std::string orderBy;
  if (GetOrderByClause(orderBy, false)) sql += orderBy;
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
}

int16_t CDOstrelCmpDyn::SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) {
  const int16_t rc = CDOstrelCmpDynBase::SetStmtAttr(stmt, id, row);
  if (rc == 0 && id == TDOstrelCmpDyn::SelectID) MarkColsWithoutReals(stmt);
  return rc;
}

void CDOstrelCmpDyn::MarkColsWithoutReals(CQVSQLStmt& stmt) {
  // SQLite's driver reads a REAL held by a text column as 15 digits, so
  // every text value is asked for its type; a column of text affinity never
  // holds one. Only a select of the table's own columns, as it will run,
  // tells which result column is which of the table's.
  CQVTr* tr = stmt.GetTransObject();
  IOstrelResultSet* rs = m_pCmpDyn ? m_pCmpDyn->GetResultSet(static_cast<int>(GetSide())) : nullptr;
  if (!rs || !tr || !tr->Gethdbc() || !tr->GetDBMSTypePtr() || !tr->GetDBMSType().Is(DBMSTYPE::SQLite)) return;
  cmpsplit::SplitSelect select;
  std::string why;
  if (!select.Parse(tr->GetDBMSType(), stmt.GetSQL(), rs->GetSQLTableName(), why)) return;
  stmt.SetColsWithoutReals(cmpsplit::SQLiteTextAffinityCols(static_cast<SQLHDBC>(tr->Gethdbc()),
                                                            select.GetTableSchema(), select.GetTableName(),
                                                            select.IsEveryColumn(), select.GetColumns()));
}

void CDOstrelCmpDyn::SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) {
  IOstrelResultSet* rs = m_pCmpDyn ? m_pCmpDyn->GetResultSet(static_cast<int>(GetSide())) : nullptr;
  stmt.SetSQL(rs ? rs->GetSQLSelectText().c_str() : "", STMTTYPE::SELECT);
}

int64_t CDOstrelCmpDyn::AddResultSetColEx(tagBoundColAttr* bca, NAMEDPARMATTR* npa, uint16_t column, SettingsRow* row,
                                          uint64_t rowID) {
  tagCmpProperty cp;
  tagUpdProperty up;
  int32_t ordinal = -1;
  if (row) {
    cp.Set(*row);
    up.Set(*row);
    if (row->ordinal_position_ind != SQL_NULL_DATA) ordinal = row->ordinal_position;
  }
  const int64_t n = AddResultSetCol(bca, npa, cp, up, column, ordinal, rowID);
  if (n < 0) return n;
  if (m_vSettingsRow.size() <= static_cast<size_t>(n)) m_vSettingsRow.resize(static_cast<size_t>(n) + 1, nullptr);
  m_vSettingsRow[static_cast<size_t>(n)] = row;
  if (row && row->count_unique_dif_ind_ind != SQL_NULL_DATA && row->count_unique_dif_ind != 0)
    UpdateCountUniqueDif(n, true);
  return n;
}

int32_t CDOstrelCmpDyn::GetDoColAttr(std::vector<tagDESC>& descs, int16_t& excludedSel, int16_t& excludedUpd) {
  descs.clear();
  excludedSel = excludedUpd = 0;
  if (!m_pCmpDyn) return 1;
  for (const auto& [id, row] : m_pCmpDyn->GetSettingsRows(static_cast<int>(GetSide()))) {
    if (!row) continue;
    if (!IsSelected(*row)) {
      ++excludedSel;
      continue;
    }
    if (IsNotUpdated(*row) && m_pCmpDyn->IsUpdatable()) ++excludedUpd;
    descs.push_back({id, row});
  }
  return 1;
}

bool CDOstrelCmpDyn::AllowUpEdit() {
  return GetDataObjectColCount() != 0 && m_pCmpDyn && !m_pCmpDyn->IsSetActive() && m_lockUp.IsWriteLockAvailable();
}

bool CDOstrelCmpDyn::IsPendingRsKey(bool toAdd) const {
  for (const auto& [name, change] : m_mapRsChange)
    if (change.second == toAdd && change.first && KeySeqOf(*change.first) != 0) return true;
  return false;
}

int32_t CDOstrelCmpDyn::ApplyRsChange() {
  if (!IsPendingRsChange()) return 0;
  // The column layer rebuilds the columns from the changed select.
  ClearDataObject();
  SetDataObject();
  return 0;
}

// ---- retrieving --------------------------------------------------------------------------------

CQVTr* CDOstrelCmpDyn::TakeConnection(unsigned long flags, bool& taken) {
  taken = false;
  if (CQVTr* own = GetTransObject()) return own;
  COstrelFcd* fcd = m_pCmpDyn ? m_pCmpDyn->GetFcd() : nullptr;
  if (!fcd) return nullptr;
  PushStatus(DO_STATUS::CONNECTING);
  CQVTr* tr = fcd->AcquireConnection(static_cast<int>(GetSide()), flags);
  if (!tr) return nullptr;  // the status stays for the caller to replace
  PopStatus(DO_STATUS::CONNECTING);
  SetTransObject(tr);
  taken = true;
  return tr;
}

void CDOstrelCmpDyn::GiveBackConnection(CQVTr*& tr, unsigned long flags) {
  if (!tr) return;
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  ClearTransObject();
  if (COstrelFcd* fcd = m_pCmpDyn ? m_pCmpDyn->GetFcd() : nullptr) fcd->ReleaseConnection(static_cast<int>(GetSide()), tr, flags);
  tr = nullptr;
}

int16_t CDOstrelCmpDyn::ExecuteSelect(bool& canceled) {
  const int16_t rc = this->Execute(TDOstrelCmpDyn::SelectID, canceled);
  if (canceled || QVSqlFailed(rc)) InvalidateStmt(TDOstrelCmpDyn::SelectID);
  return rc;
}

bool CDOstrelCmpDyn::IsExecuteStopped(int id) const {
  // Only the retrieve's select: the store's writes run to their end.
  if (id != TDOstrelCmpDyn::SelectID) return false;
  CQVThread* worker = CQVThread::GetWorkerThread();
  return worker && worker->IsStopSignaled();
}

int32_t CDOstrelCmpDyn::RetrieveStopped() {
  PushStatus(DO_STATUS::EXECUTION_CANCELED);
  return RETRIEVE_STOPPED;
}

bool CDOstrelCmpDyn::AllowUnenforcedRoom() const {
  return !m_bTextsByValue && typeid(*this) == typeid(CDOstrelCmpDyn) && m_pCmpDyn && !m_pCmpDyn->IsInline();
}

int32_t CDOstrelCmpDyn::Retrieve(uint64_t& count) {
  const int32_t rc = RetrieveOnce(count);
  if (!IsRoomShort()) return rc;
  // A text longer than its column's declared length (SQLite keeps such
  // values): the rows read so far go, and the side is read again with its
  // texts read value by value, as they always can be.
  ClearRoomShort();
  if (m_pCmpDyn) m_pCmpDyn->LetGoOfFollowedRows(static_cast<int>(GetSide()));
  this->ResetRows();
  count = 0;
  m_bTextsByValue = true;
  StopStaging();
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  const std::string text = SideName() + " holds a text longer than its column's declared length: it is read again";
  CQVMsg::Get().Log(LOGTYPE::DIAG, text.c_str());
  return RetrieveOnce(count);
}

int32_t CDOstrelCmpDyn::RetrieveOnce(uint64_t& count) {
  count = 0;
  SetRetrieveItemCount(-1);
  this->ResetRows();
  if (IsSetNA()) return 0;
  if (IsSelectRefused()) {
    PushStatus(DO_STATUS::ERR);
    return -1;
  }
  bool taken = false;
  // In auto-commit: SQLite's driver streams a result only there (inside a
  // transaction it reads the whole result first); one select needs no
  // transaction of its own to read a consistent state.
  constexpr unsigned long kFlags = DSPOOL::Whole | DSPOOL::AutoCommit;
  CQVTr* tr = TakeConnection(kFlags, taken);
  // Whatever way the retrieve ends, a connection taken here goes back.
  ConnectionGuard giveBack{this, tr, taken, kFlags};
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (!tr) {
    if (GetStatus() == DO_STATUS::CONNECTING) PopStatus(DO_STATUS::CONNECTING);
    if (worker && worker->IsStopSignaled()) return RetrieveStopped();
    PushStatus(DO_STATUS::ERR);
    return -1;
  }
  bool canceled = false;
  const int64_t estimate = EstimateRetrieveItemCount(canceled);
  if (canceled) return RetrieveStopped();
  // A connection taken whole for the retrieve serves this thread alone
  // until it goes back: SQLite need not lock it at every call.
  std::optional<CQVSqliteSoloUse> solo;
  if (taken) solo.emplace(tr);
  // Only a connection taken for the retrieve: a store's own connection may
  // hold changes of its own that no other connection sees.
  int32_t split = kReadWhole;
  if (!taken)
    LogReadWhole("it reads on its store's own connection");
  else if (estimate >= 0 && static_cast<uint64_t>(estimate) < GetSplitReadRows())
    LogReadWhole("it counts " + std::to_string(estimate) + " rows, fewer than " +
                 std::to_string(GetSplitReadRows()));
  else
    split = RetrieveSplit(*tr, estimate, count, canceled);
  int16_t rc = 0;
  if (split != kReadWhole) {
    rc = static_cast<int16_t>(split);
    if (!canceled && QVSqlFailed(rc)) return rc;
  } else {
    if (estimate >= 0) {
      const int32_t r = this->ReserveRows(static_cast<uint64_t>(estimate) + 1);
      if (r > 0 && (r & CQVThread::ResultCanceled)) return RetrieveStopped();
      if (r < 0 && static_cast<uint32_t>(r) != 0x80000000u) {
        PushStatus(DO_STATUS::ERR);
        std::string text = std::string("Failed to reserve memory for retrieving ") +
                           (m_pCmpDyn && m_pCmpDyn->GetNode() ? m_pCmpDyn->GetNode()->GetNodeName() : std::string()) +
                           ". Please use an inline comparison for comparing resultsets larger than available memory.";
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Reserve Rows", 0, "Retrieve", -1);
        return -1;
      }
    }
    rc = ExecuteSelect(canceled);
    if (canceled) return RetrieveStopped();
    // SQL_ERROR and SQL_INVALID_HANDLE are negative: a failed select has no rows to fetch.
    if (QVSqlFailed(rc)) return rc;
    rc = this->FetchAll(count, canceled, 0, nullptr);
    InvalidateStmt(TDOstrelCmpDyn::SelectID);
  }
  if (canceled || (worker && worker->IsStopSignaled())) {
    // A stopped side is never compared as an empty one. A join that
    // follows the side lets go of its rows first.
    if (m_pCmpDyn) m_pCmpDyn->LetGoOfFollowedRows(static_cast<int>(GetSide()));
    this->ResetRows();
    count = 0;
    return RetrieveStopped();
  }
  if (rc == SQL_NO_DATA) rc = 0;
  if (QVSqlFailed(rc)) return rc;
  // The rows are all here: the pool gets its connection before the sort.
  solo.reset();
  giveBack.Now();
  if (GetRetrieveItemCount() == -1) SetRetrieveItemCount(static_cast<int64_t>(count));
  // Sorted in the join's own order; a sort that was stopped left no order.
  SortForComparing(false, worker);
  if (GetStatus() == DO_STATUS::SORT_CANCELED) return RETRIEVE_STOPPED;
  return 0;
}

int32_t CDOstrelCmpDyn::RetrieveInline(uint64_t& count, const SYNCITEM_DATA* syncItem) {
  count = 0;
  // Batches are handed on as they come: a side laid out before the
  // comparison became inline reads its texts value by value.
  if (StopStaging(true)) InvalidateStmt(TDOstrelCmpDyn::SelectID);
  m_nFetchedInline = 0;
  SetRetrieveItemCount(-1);
  this->ResetRows();
  COstrelCmpDyn* c = m_pCmpDyn;
  const int side = static_cast<int>(GetSide());
  if (!c) return -1;
  if (IsSetNA()) {
    c->AddToCompareQueue(side, nullptr);
    return 0;
  }
  if (IsSelectRefused()) {
    PushStatus(DO_STATUS::ERR);
    c->AddToCompareQueue(side, nullptr);
    return -1;
  }
  bool taken = false;
  CQVTr* tr = TakeConnection(DSPOOL::Whole, taken);
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (!tr) {
    if (GetStatus() == DO_STATUS::CONNECTING) PopStatus(DO_STATUS::CONNECTING);
    if (worker && worker->IsStopSignaled()) return RetrieveStopped();
    PushStatus(DO_STATUS::ERR);
    c->AddToCompareQueue(side, nullptr);
    return -1;
  }
  unsigned long release = DSPOOL::Whole;
  if (syncItem && syncItem->GetTargetSide() == side && syncItem->IsValid() && tr->IsTransactionCapable() &&
      LowerIsolationForInlineUpdates(*tr, c->GetInlineUpdatesMask(side)))
    release |= DSPOOL::CloseNow;  // a lowered connection serves nobody else
  ConnectionGuard giveBack{this, tr, taken, release};
  bool canceled = false;
  EstimateRetrieveItemCount(canceled);
  if (canceled) return RetrieveStopped();
  int16_t rc = ExecuteSelect(canceled);
  if (canceled) return RetrieveStopped();
  if (QVSqlFailed(rc)) {
    c->AddToCompareQueue(side, nullptr);
    return rc;
  }
  tagFetchRowsParam param;
  param.m_nMaxRows = c->GetInlineBufferSize();
  CDOstrelCmpDyn* batch = c->AcquireDoForRetrieve(side, canceled);
  while (batch && !canceled) {
    uint64_t kept = 0, total = 0;
    rc = this->FetchRows(kept, total, canceled, worker, *batch, param, 0);
    m_nFetchedInline += kept;
    if (kept && (QVSqlOk(rc) || rc == SQL_NO_DATA)) c->AddToCompareQueue(side, batch);
    // The end of the rows ends the loop too: the cursor is closed by then,
    // and fetching on would only fail.
    if (canceled || kept == 0 || QVSqlFailed(rc)) break;
    batch = c->AcquireDoForRetrieve(side, canceled);
  }
  if (rc == SQL_NO_DATA) rc = 0;
  c->AddToCompareQueue(side, nullptr);
  InvalidateStmt(TDOstrelCmpDyn::SelectID);
  count = m_nFetchedInline;
  if (canceled || (worker && worker->IsStopSignaled())) return RetrieveStopped();
  return QVSqlOk(rc) ? 0 : rc;
}

bool CDOstrelCmpDyn::LowerIsolationForInlineUpdates(CQVTr& tr, const UPDATES_MASK& mask) {
  const UPDATES_MASK* m = &mask;
  if (m->Is(UPDATES_MASK::Default))
    if (auto* ds = dynamic_cast<COstrelDs*>(&tr)) m = &ds->GetDefaultInlineUpdatesMask();
  if (m->Is(UPDATES_MASK::None) || m->Is(UPDATES_MASK::Default)) return false;
  if (tr.GetDBMSTypePtr() && tr.GetDBMSType().Is(DBMSTYPE::ORACLE)) return false;
  const uint32_t old = tr.GetSQLAttrTxnIsolation();
  if (old != SQL_TXN_REPEATABLE_READ && old != SQL_TXN_SERIALIZABLE) return false;
  // Only as far as READ COMMITTED: reading rows another transaction has not
  // committed would compare data that may never exist.
  if ((tr.GetSQLTxnIsolationOption() & SQL_TXN_READ_COMMITTED) &&
      QVSqlOk(tr.SetSQLAttrTxnIsolation(SQL_TXN_READ_COMMITTED)) &&
      tr.GetSQLAttrTxnIsolation() == SQL_TXN_READ_COMMITTED) {
    std::string text = std::string("Changed ") + tr.GetDSNName() + " retrieve connection isolation level from " +
                       CQVTr::GetTxnIsolationLevelDescription(old) + " to " +
                       CQVTr::GetTxnIsolationLevelDescription(SQL_TXN_READ_COMMITTED) +
                       " to avoid deadlock saving possible updates inline";
    CQVMsg::Get().Log(LOGTYPE::INFORMATION, text.c_str());
    return true;
  }
  std::string text = std::string("Save updates may deadlock inline retrieve thread due to connection isoldation level ") +
                     CQVTr::GetTxnIsolationLevelDescription(old);
  CQVMsg::Get().Log(LOGTYPE::WARNING, text.c_str());
  return false;
}

const char* CDOstrelCmpDyn::GetOrderByClause(std::string& text, bool multiline) {
  text.clear();
  COstrelCmpDyn* c = m_pCmpDyn;
  const int side = static_cast<int>(GetSide());
  if (m_vKey.empty() || !c || !c->GetFcd() || !c->IsOrderByInline()) return text.c_str();
  const ORDER_BY_CLAUSE& setting = c->GetOrderByClauseSetting(side);
  if (setting.Is(ORDER_BY_CLAUSE::No)) return text.c_str();
  const char* sep = multiline ? "\n" : " ";
  text = std::string(sep) + "order by" + sep;
  if (setting.Is(ORDER_BY_CLAUSE::Custom)) {
    // The user's own SQL, taken as written.
    text += c->GetOrderByClauseCustomText(side);
    return text.c_str();
  }
  CQVTr* tr = GetTrans();
  std::string quote = tr ? tr->GetIdentifierQuoteChar() : "\"";
  if (quote == " ") quote.clear();
  const CDOstrelCmp* other = GetDoX();
  const bool otherCols = other && other->HasResultSet();
  COstrelDsPoolList* pool = GetDsPoolList();
  // The comparators put NULL first; a product that sorts NULLs high is asked to as well.
  SQLUSMALLINT collation = SQL_NC_LOW;
  CQVTr* live = GetTransObject() && GetTransObject()->Gethdbc() ? GetTransObject() : tr;
  if (!live || !live->Gethdbc() ||
      QVSqlFailed(SQLGetInfo(live->Gethdbc(), SQL_NULL_COLLATION, &collation, sizeof collation, nullptr)))
    collation = SQL_NC_LOW;
  const std::string nulls = collation == SQL_NC_HIGH || collation == SQL_NC_END ? " nulls first" : "";
  bool first = true;
  for (uint32_t col : m_vKey) {
    const int64_t x = GetColX(col);
    if (x < 0 && otherCols) continue;
    const char* name = GetDataObjectColName(col);
    std::string quoted;
    // Names are quoted with the quote doubled inside; a name that cannot be
    // quoted never reaches the statement.
    const bool plain = !quote.empty() || (tr && tr->GetDBMSTypePtr() && tr->GetDBMSType().IsRegularIdentifier(name ? name : ""));
    if (!name || !*name || !plain || !*DBMSTYPE::QuoteIdentifier(quoted, name, quote)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                   std::string("Column name ") + (name ? name : "") +
                                       " cannot be quoted for the order by clause. Please use a custom order by clause",
                                   "Get Order By Clause", 0, "GetOrderByClause", -1);
      text.clear();
      return nullptr;
    }
    if (!first) text += std::string(",") + sep;
    first = false;
    const uint16_t l = GetResultSetDataTypeID(col);
    const uint16_t r = otherCols && x >= 0 ? other->GetResultSetDataTypeID(x) : 0;
    if (!otherCols || x < 0 || !COstrelCmpTable::hasCompareConvert(l, r, false)) {
      text += quoted + nulls;
      continue;
    }
    const int16_t otherType = other->GetResultSetDataType(x);
    const std::string typeName = c->GetCastTypeName(side, otherType);
    if (!typeName.empty()) {
      text += "cast(" + quoted + " as " + typeName + ")" + nulls;
      continue;
    }
    const char* odbcName = CQVODBCDataType::Get().GetSQLDataTypeName(otherType);
    text += "{fn convert(" + quoted + ", " + (odbcName ? odbcName : "") + ")}" + nulls;
    const int16_t thisType = GetResultSetDataType(col);
    if (pool && pool->IsConvertSupported(thisType, otherType)) continue;
    text += "/*please use custom order by clause. Driver does not support this conversion*/";
    if (!m_setWarnedCvt.insert({thisType, otherType}).second) continue;
    const char* otherName = CQVODBCDataType::Get().GetSQLDataTypeName(otherType);
    const char* thisName = CQVODBCDataType::Get().GetSQLDataTypeName(thisType);
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::WARNING,
        QVFormatMessage("DBMS does not support %1!s! data type and driver does not support conversion from %2!s! to "
                        "%1!s!. Please use a custom order by clause for sorting resultset rows",
                        {otherName ? otherName : "", thisName ? thisName : ""}),
        "Get Order By Clause", 0, "GetOrderByClause", 0);
  }
  return text.c_str();
}

// ---- settings edits while shown ----------------------------------------------------------------------

void CDOstrelCmpDyn::OnOtherDoChanged() {
  InvalidateStmt(3);
  m_vKey.clear();
  m_vCmpCols.clear();
  for (uint32_t col = 0; col < GetDataObjectColCount(); ++col) {
    SettingsRow* row = GetSettingsRow(col);
    if (!row || !HasColEx(col)) continue;
    GetResultSetCp(col).Set(*row);
    if (GetResultSetCp(col).IsKey()) AddToKey(col);
    UpdatevCmp(col, false);
  }
}

void CDOstrelCmpDyn::UpdateCp(int64_t col, const SettingsRow& row) {
  UpdateRsChange(col, row);
  if (col < 0 || !HasColEx(col)) return;
  const uint32_t c = static_cast<uint32_t>(col);
  const uint16_t before = GetResultSetCp(col).m_nKeySeq;
  const bool keyAfter = KeySeqOf(row) != 0;
  if (before != 0 && !keyAfter) {
    RemoveFromKey(c);
    GetResultSetCp(col).Set(row);
  } else if (before == 0 && keyAfter) {
    GetResultSetCp(col).Set(row);
    AddToKey(c);
  } else {
    // A column that stays in the key keeps its place in the key list.
    GetResultSetCp(col).Set(row);
  }
  UpdatevCmp(c, row.select_ind_ind != SQL_NULL_DATA && row.select_ind == 0);
}

void CDOstrelCmpDyn::NotifyRsChanged() {
  if (m_pCmpDyn)
    m_pCmpDyn->NotifyParentWindow(WM_RS_CHANGED, GetSide(), 0, !CQVThread::IsUIThread());
}

void CDOstrelCmpDyn::UpdateRsChange(int64_t col, const SettingsRow& row) {
  const bool inSet = col != -1;
  const bool deselected = row.select_ind_ind != SQL_NULL_DATA && row.select_ind == 0;
  const bool changed = (inSet && deselected) || (!inSet && !deselected);
  const bool updatable = m_pCmpDyn && m_pCmpDyn->IsUpdatable();
  auto it = m_mapRsChange.find(row.column_name);
  if (changed && it == m_mapRsChange.end()) {
    m_mapRsChange.emplace(row.column_name, std::make_pair(&row, !inSet));
    if (!inSet) return;
    ++this->m_nColExcludeSel;
    if (IsNotUpdated(row) && updatable) --this->m_nColExcludeUpd;
    NotifyRsChanged();
  } else if (!changed && it != m_mapRsChange.end()) {
    m_mapRsChange.erase(it);
    if (!inSet) return;
    --this->m_nColExcludeSel;
    if (IsNotUpdated(row) && updatable) ++this->m_nColExcludeUpd;
    NotifyRsChanged();
  }
}

int32_t CDOstrelCmpDyn::UpdateUp(uint64_t itemID, const SettingsRow& row) {
  const int64_t col = GetResultSetCol(row.column_name, true);
  if (!HasColEx(col)) return 1;
  tagUpdProperty up;
  up.Set(row);
  tagUpdProperty& old = GetResultSetUp(col);
  if (up.m_bUpdate != old.m_bUpdate) {
    SetColUpdatable(row.column_name, up.m_bUpdate);
    this->m_nColExcludeUpd += up.m_bUpdate ? -1 : 1;
    NotifyRsChanged();
  }
  const bool initialChanged = up.m_strInitialValue != old.m_strInitialValue || up.m_bStamp != old.m_bStamp;
  old = up;
  if (initialChanged && m_pCmpDyn && m_pCmpDyn->GetSettingsWindow())
    m_pCmpDyn->GetSettingsWindow()->NotifyParentWindow(WM_UP_INITIAL_CHANGED, GetSide(),
                                                       static_cast<intptr_t>(itemID), !CQVThread::IsUIThread());
  return 0;
}

void CDOstrelCmpDyn::UpdateCountUniqueDif(int64_t col, bool on) {
  if (!HasColEx(col)) return;
  if (on) {
    if (!IsCountUniqueDif(col)) CreateUniqueDifMap(static_cast<uint32_t>(col));
    return;
  }
  MapUniqueDif* map = m_vColEx[static_cast<size_t>(col)].m_pUniqueDif;
  if (!map) return;
  RemoveUniqueDifMap(static_cast<uint32_t>(col), map);
  m_vOwnedMaps.erase(std::remove_if(m_vOwnedMaps.begin(), m_vOwnedMaps.end(),
                                    [&](const std::unique_ptr<MapUniqueDif>& m) { return m.get() == map; }),
                     m_vOwnedMaps.end());
}
