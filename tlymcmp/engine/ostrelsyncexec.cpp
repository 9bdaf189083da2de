#include "tlymcmp/engine/ostrelsyncexec.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <deque>

#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

constexpr int16_t SyncSQLUdt = -151;  // a user-defined type of SQL Server

bool SyncIsDateTimeInterval(int16_t t) {
  return t == SQL_TYPE_DATE || t == SQL_TYPE_TIME || t == SQL_TYPE_TIMESTAMP || t == SQL_DATE || t == SQL_TIME ||
         t == SQL_TIMESTAMP || (t >= SQL_INTERVAL_YEAR && t <= SQL_INTERVAL_MINUTE_TO_SECOND);
}

// The parameter copied from the source column declares the target column's type.
void SyncAdjustParm(NAMEDPARMATTR& p, const NAMEDPARMATTR& t) {
  const int16_t old = p.m_nSQLType;
  p.m_nSQLType = t.m_nSQLType;
  if (t.m_nSQLType != SyncSQLUdt) {
    p.m_nColumnSize = t.m_nSQLType == SQL_LONGVARCHAR ? 2147483647u : t.m_nColumnSize;
    if (!SyncIsDateTimeInterval(old)) p.m_nDecimalDigits = t.m_nDecimalDigits;
  } else if (old != SyncSQLUdt) {
    p.m_szSSUDTTypeName = t.m_szSSUDTTypeName;
    p.m_nColumnSize = t.m_nColumnSize;
    p.m_nDecimalDigits = t.m_nDecimalDigits;
  }
  p.m_nIdentity = t.m_nIdentity;
  if (p.m_bDynBuf) p.m_cbBufLen = 2147483647;
}

const char* const UpdTypeLabel[3] = {"Delete", "Insert", "Update"};

void SyncReport(const MSGTYPE& type, const char* caption, const std::string& text, const char* routine) {
  CQVMsg::Get().SetLastMessage(type, caption, text.c_str(), 0, routine, 0);
}

}  // namespace

// A statement of one key with the row image its parameters read: the row is
// copied here before each execution, so no other statement or thread ever
// writes the same image.
struct COstrelSyncExec::Stmt {
  CQVSQLStmt m_stmt;
  const CDOstrelCmpDyn* m_pStore = nullptr;  // whose rows are copied in
  std::unique_ptr<std::max_align_t[]> m_pStaging;
  std::deque<NAMEDPARMATTR> m_parms;
  char* Staging() { return reinterpret_cast<char*>(m_pStaging.get()); }
};

COstrelSyncExec::COstrelSyncExec(COstrelCmpDyn& cmp, int targetSide, CQVTr* tr, const SYNC_EXEC_OPTIONS& options)
    : m_cmp(cmp), m_nSide(targetSide & 1), m_pTr(tr), m_opt(options) {
  if (!m_pTr) {
    if (COstrelFcd* fcd = m_cmp.GetFcd()) m_pTr = fcd->AcquireConnection(m_nSide, DSPOOL::Whole);
    m_bTaken = m_pTr != nullptr;
  }
  for (const tagColPair& k : m_cmp.GetComparisonKey())
    if (k.m_aCol[m_nSide] != tagColPair::None) m_vWhereCols.push_back(k.m_aCol[m_nSide]);
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  // The column checks ask the target's product what it can write.
  if (t && m_pTr && !t->GetTransObject()) {
    t->SetTransObject(m_pTr);
    m_bSetTarget = true;
  }
}

COstrelSyncExec::~COstrelSyncExec() {
  for (auto& [key, s] : m_mapStmt) s->m_stmt.ClearTransObject();
  m_mapStmt.clear();
  if (m_bSetTarget)
    if (CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide)) t->ClearTransObject();
  if (m_bTaken)
    if (COstrelFcd* fcd = m_cmp.GetFcd()) fcd->ReleaseConnection(m_nSide, m_pTr, DSPOOL::Whole);
}

bool COstrelSyncExec::BuildWhereText(const CQVTr& tr, const std::vector<const char*>& names,
                                     const std::vector<bool>& isNull, std::string& out) {
  out.clear();
  std::string q = tr.GetIdentifierQuoteChar();
  if (!q.empty() && q[0] == ' ') q.clear();
  std::string text = "where ";
  for (size_t i = 0; i < names.size(); ++i) {
    const char* name = names[i] ? names[i] : "";
    std::string col, marker;
    if (q.empty()) {
      // Without a quote only a name the product reads bare can be written.
      if (!*name || qvdialect::IsMustQuoteIdentifier(tr.GetDBMSTypePtr(), name)) {
        SyncReport(MSGTYPE::ERR, "Updates Where Clause",
                   std::string("Column name ") + name + " cannot be written without identifier quotes", "BuildWhereText");
        return false;
      }
      col = name;
      marker = std::string(":") + name;
    } else {
      qvdialect::QuoteIdentifier(col, name, q);
      if (col.empty()) return false;
      marker = ":";
      marker += q[0];
      for (const char* c = name; *c; ++c) {
        marker += *c;
        if (*c == q[0]) marker += q[0];
      }
      marker += q[0];
    }
    if (i) text += " and ";
    text += col + (i < isNull.size() && isNull[i] ? " is null" : " = " + marker);
  }
  out = std::move(text);
  return true;
}

bool COstrelSyncExec::AddSourceParm(Stmt& s, uint32_t targetCol, bool define) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nSide ^ 1);
  const int64_t x = t->GetColX(targetCol);
  const NAMEDPARMATTR* tp = t->GetResultSetNPA(targetCol);
  const NAMEDPARMATTR* fp = x >= 0 ? f->GetResultSetNPA(x) : nullptr;
  if (!tp || !fp) return false;
  NAMEDPARMATTR& p = s.m_parms.emplace_back(*fp, tp->m_szName);
  SyncAdjustParm(p, *tp);
  char* bind = reinterpret_cast<char*>(f->GetBindRow());
  p.m_pValue = s.Staging() + (static_cast<char*>(p.m_pValue) - bind);
  p.m_pInd = reinterpret_cast<int64_t*>(s.Staging() + (reinterpret_cast<char*>(p.m_pInd) - bind));
  p.m_pRowBase = s.Staging();
  if (define)
    s.m_stmt.DefineParm(p);
  else
    s.m_stmt.AddParm(p, nullptr);
  return true;
}

bool COstrelSyncExec::WhereNulls(size_t type, uint64_t itemID, std::vector<bool>& out) const {
  out.clear();
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nSide ^ 1);
  // Deletes address the target row by its own key; updates by the source
  // row's key, whose values equal the target's.
  const int side = type == Del ? m_nSide : m_nSide ^ 1;
  CDOstrelCmpDyn* d = type == Del ? t : f;
  const auto* row = m_cmp.GetRowFromItemID(side, itemID);
  if (!row) return false;
  for (uint32_t c : m_vWhereCols) {
    const int64_t col = type == Del ? int64_t(c) : t->GetColX(c);
    if (col < 0) return false;
    SQLLEN ind = SQL_NULL_DATA;
    d->LocateValue(row, col, ind);
    out.push_back(ind == SQL_NULL_DATA);
  }
  return true;
}

COstrelSyncExec::Stmt* COstrelSyncExec::GetStmt(size_t type, const std::vector<uint32_t>& setCols,
                                                 const std::vector<bool>& whereNull) {
  Key key{type, {}};
  for (uint32_t c : setCols) key.second.emplace_back(c, false);
  for (size_t i = 0; i < m_vWhereCols.size() && type != Ins; ++i)
    key.second.emplace_back(m_vWhereCols[i], whereNull[i]);
  auto it = m_mapStmt.find(key);
  if (it != m_mapStmt.end()) return it->second.get();

  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  auto s = std::make_unique<Stmt>();
  s->m_pStore = type == Del ? t : m_cmp.GetDoDyn(m_nSide ^ 1);
  const uint64_t size = s->m_pStore->GetRowSize();
  s->m_pStaging.reset(new std::max_align_t[size / sizeof(std::max_align_t) + 1]());
  s->m_stmt.SetTransObject(m_pTr);
  const char* table = t->GetSQLTableName();
  std::string where;
  if (type != Ins) {
    std::vector<const char*> names;
    for (uint32_t c : m_vWhereCols) {
      const NAMEDPARMATTR* p = t->GetResultSetNPA(c);
      names.push_back(p ? p->m_szName : nullptr);
    }
    if (!BuildWhereText(*m_pTr, names, whereNull, where)) return nullptr;
  }
  bool ok = true;
  if (type == Ins) {
    for (uint32_t c = 0; c < t->GetDataObjectColCount() && ok; ++c)
      if (t->GetColX(c) >= 0 && t->IsIdentityWritable(c) && t->IsUpdatesSupportedCol(c)) ok = AddSourceParm(*s, c, false);
    ok = ok && s->m_stmt.SetSQLInsert(table, true) == 0;
  } else if (type == Upd) {
    for (uint32_t c : setCols) ok = ok && AddSourceParm(*s, c, false);
    for (uint32_t c : m_vWhereCols) ok = ok && AddSourceParm(*s, c, true);
    ok = ok && s->m_stmt.SetSQLUpdate(table, where.c_str(), true) == 0;
  } else {
    char* bind = reinterpret_cast<char*>(t->GetBindRow());
    for (uint32_t c : m_vWhereCols) {
      const NAMEDPARMATTR* tp = t->GetResultSetNPA(c);
      if (!tp) {
        ok = false;
        break;
      }
      NAMEDPARMATTR& p = s->m_parms.emplace_back(*tp);
      p.m_pValue = s->Staging() + (static_cast<char*>(p.m_pValue) - bind);
      p.m_pInd = reinterpret_cast<int64_t*>(s->Staging() + (reinterpret_cast<char*>(p.m_pInd) - bind));
      p.m_pRowBase = s->Staging();
      s->m_stmt.DefineParm(p);
    }
    ok = ok && s->m_stmt.SetSQLDelete(table, where.c_str()) == 0;
  }
  // Prepared once, executed for every row of its key.
  s->m_stmt.SetSQLPrepare(true);
  if (!ok || s->m_stmt.InitSQLStmt() > 1) {
    s->m_stmt.ClearTransObject();
    return nullptr;
  }
  m_vBuiltSQL.push_back(s->m_stmt.GetSQL());
  Stmt* out = s.get();
  m_mapStmt.emplace(std::move(key), std::move(s));
  return out;
}

void COstrelSyncExec::ApplyUpdateBookkeeping(uint64_t itemID, const std::vector<uint32_t>& cols, bool undo) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nSide ^ 1);
  auto* rt = m_cmp.GetRowFromItemID(m_nSide, itemID);
  auto* rf = m_cmp.GetRowFromItemID(m_nSide ^ 1, itemID);
  for (uint32_t c : cols) {
    const int64_t d = t->GetColX(c);
    if (!undo) {
      t->SetColDif(rt, c, CDOstrelCmpDyn::DifVerify);
      f->SetColDif(rf, d, CDOstrelCmpDyn::DifEqual);
      if (t->GetColDifCount(c) && t->DecrementColDifCount(c) == 0) {
        m_cmp.DecrementColSameDifCount(0);
        m_cmp.IncrementColSameDifCount(1);
      }
      f->DecrementColDifCount(d);
    } else {
      t->SetColDif(rt, c, CDOstrelCmpDyn::DifDiffers);
      f->SetColDif(rf, d, CDOstrelCmpDyn::DifDiffers);
      if (t->IncrementColDifCount(c) == 1) {
        m_cmp.IncrementColSameDifCount(0);
        m_cmp.DecrementColSameDifCount(1);
      }
      f->IncrementColDifCount(d);
    }
  }
}

void COstrelSyncExec::Requeue(size_t type, uint64_t itemID) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  if (type == Del) t->AddPendingDelete(itemID);
  if (type == Ins) t->AddPendingInsert(itemID);
  if (type == Upd) t->AddPendingUpdate(itemID);
}

void COstrelSyncExec::RollbackToCommitPoint() {
  if (m_pTr) m_pTr->Rollback();
  // The newest first, so the counters step back the way they came.
  for (auto it = m_vSinceCommit.rbegin(); it != m_vSinceCommit.rend(); ++it) {
    const auto& [type, p] = *it;
    --m_nApplied[type];
    if (type == Del) m_cmp.RollbackDelete(p.m_nItemID, m_nSide, nullptr, m_opt.m_bDirect);
    if (type == Ins) m_cmp.RollbackInsert(p.m_nItemID, m_nSide, nullptr, m_opt.m_bDirect);
    if (type == Upd) {
      ApplyUpdateBookkeeping(p.m_nItemID, p.m_vCols, true);
      m_cmp.RollbackUpdate(p.m_nItemID, m_nSide, nullptr, m_opt.m_bDirect, static_cast<int16_t>(p.m_vCols.size()));
    }
  }
  for (const auto& [type, p] : m_vSinceCommit) Requeue(type, p.m_nItemID);
  m_vSinceCommit.clear();
}

bool COstrelSyncExec::Reconnect() {
  COstrelFcd* fcd = m_cmp.GetFcd();
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  // Only a connection this run took itself can be replaced.
  if (!m_bTaken || !fcd) {
    SyncReport(MSGTYPE::ERR, "Save Updates", "The connection was lost; the rows not committed are pending again",
               "Reconnect");
    return false;
  }
  for (auto& [key, s] : m_mapStmt) s->m_stmt.ClearTransObject();
  m_mapStmt.clear();
  if (m_bSetTarget && t) t->ClearTransObject();
  m_bSetTarget = false;
  fcd->ReleaseConnection(m_nSide, m_pTr, DSPOOL::Whole | DSPOOL::CloseNow);
  m_pTr = fcd->AcquireConnection(m_nSide, DSPOOL::Whole);
  m_bTaken = m_pTr != nullptr;
  if (!m_pTr) {
    SyncReport(MSGTYPE::ERR, "Save Updates",
               "The connection was lost and no new one could be made; the rows not committed are pending again",
               "Reconnect");
    return false;
  }
  ++m_nReconnects;
  if (t && !t->GetTransObject()) {
    t->SetTransObject(m_pTr);
    m_bSetTarget = true;
  }
  m_bTrans = m_pTr->IsTransactionCapable() && !m_pTr->IsAutoCommit();
  return true;
}

bool COstrelSyncExec::Commit() {
  if (!m_bTrans) {
    m_vSinceCommit.clear();
    return true;
  }
  // The connection checks its own state first: a lost session may answer
  // success to a commit that wrote nothing.
  const int16_t rc = m_pTr->Commit();
  if (rc == 0 || rc == 1) {
    m_vSinceCommit.clear();
    return true;
  }
  // A commit that failed wrote nothing: the rows go back to be written again.
  SyncReport(MSGTYPE::ERR, "Save Updates", "Commit failed; the rows since the last commit point are pending again",
             "Commit");
  RollbackToCommitPoint();
  return false;
}

bool COstrelSyncExec::CommitOrReconnect() {
  if (Commit()) return true;
  return m_pTr->IsConnectionDead() && Reconnect();
}

bool COstrelSyncExec::RowFailed(size_t type, uint64_t itemID, const char* caption, const std::string& text) {
  SyncReport(MSGTYPE::ERR, caption, text, "SaveUpdates");
  ++m_nErrors[type];
  m_vErrors[type].push_back(itemID);
  m_cmp.SetItemIDSyncResult(itemID, m_nSide, nullptr, false, m_opt.m_bDirect, 0);
  return GetErrorCount() > m_opt.m_nErrorLimit;
}

int32_t COstrelSyncExec::RunType(size_t type) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nSide ^ 1);
  if (!t || !f || !m_pTr) return -1;
  if (!t->IsUpdatesPending(type)) return 1;
  if (type != Ins && m_vWhereCols.empty()) {
    SyncReport(MSGTYPE::ERR, "Updates Where Clause Key",
               std::string("Can not use comparison key for ") + UpdTypeLabel[type] +
                   "s where clause key because comparison key is not defined",
               "IsUpdWhereClauseKeyOK");
    return -1;
  }
  if (GetErrorCount() > m_opt.m_nErrorLimit) return ErrorLimitExceeded;
  // Commits and rollbacks only in a transaction the connection keeps open.
  m_bTrans = m_pTr->IsTransactionCapable() && !m_pTr->IsAutoCommit();
  const int other = m_nSide ^ 1;
  const char* table = t->GetSQLTableName();
  for (;;) {
    while (t->IsUpdatesPending(type)) {
      const uint64_t id = t->GetPending(type, 0);
      if (type == Del) t->PopFirstPendingDelete();
      if (type == Ins) t->PopFirstPendingInsert();
      if (type == Upd) t->PopFirstPendingUpdate();
      const tagCmpResult* r = m_cmp.GetCmpResult(id);
      if (!r) continue;
      auto* rt = m_cmp.GetRowFromItemID(m_nSide, id);
      auto* rf = m_cmp.GetRowFromItemID(other, id);
      // A duplicated key addresses more than one row: such a row is never
      // written through it.
      if ((type != Ins && rt && t->IsDuplicateKeyRow(r->m_nRowID[m_nSide])) ||
          (type == Upd && rf && f->IsDuplicateKeyRow(r->m_nRowID[other]))) {
        if (RowFailed(type, id, "Duplicate Comparison Key",
                      std::string(UpdTypeLabel[type]) + " skipped: the row's comparison key is not unique in " + table))
          return ErrorLimitExceeded;
        continue;
      }
      std::vector<uint32_t> cols;
      if (type == Upd) {
        if (!rt || !rf) continue;
        for (uint32_t c = 0; c < t->GetDataObjectColCount(); ++c)
          if (t->IsUpdateCol(c) && t->IsColDif(rt, c) && t->GetColX(c) >= 0) cols.push_back(c);
        if (cols.empty()) {
          m_cmp.SetItemIDSyncResult(id, m_nSide, nullptr, true, m_opt.m_bDirect, 0);
          continue;
        }
      }
      const auto* row = type == Del ? rt : rf;
      std::vector<bool> nulls;
      if (!row || (type != Ins && !WhereNulls(type, id, nulls))) continue;
      Stmt* s = GetStmt(type, cols, nulls);
      if (!s) {
        if (RowFailed(type, id, "Save Updates",
                      std::string("The ") + UpdTypeLabel[type] + " statement could not be built"))
          return ErrorLimitExceeded;
        continue;
      }
      std::memcpy(s->Staging(), row, s->m_pStore->GetRowSize());
      bool canceled = false;
      int64_t bytes = 0;
      const int16_t rc = s->m_stmt.Execute(canceled, bytes);
      if (canceled) {
        Requeue(type, id);
        return Stopped;
      }
      SQLLEN n = -1;
      const bool ran = rc == 0 || rc == 1;
      if (!ran && m_pTr->IsConnectionDead()) {
        // The session is gone and with it whatever was not committed: those
        // rows and this one are pending again, to be written on a new
        // connection when one can be had.
        RollbackToCommitPoint();
        Requeue(type, id);
        if (!Reconnect()) return -1;
        continue;
      }
      if (ran && type != Ins && !SQL_SUCCEEDED(SQLRowCount(s->m_stmt.GetHandle(), &n))) n = -1;
      if (ran && (type == Ins || n == 1)) {
        ++m_nApplied[type];
        if (type == Upd) ApplyUpdateBookkeeping(id, cols, false);
        m_cmp.SetItemIDSyncResult(id, m_nSide, nullptr, true, m_opt.m_bDirect, static_cast<int16_t>(cols.size()));
        m_vSinceCommit.push_back({type, Pending{id, cols}});
        if (m_bTrans && m_opt.m_nCommitInterval && m_vSinceCommit.size() >= m_opt.m_nCommitInterval &&
            !CommitOrReconnect())
          return -1;
        continue;
      }
      if (ran && n == 0 && type == Upd) {
        // The row is gone or already equal: a warning, not an error.
        SyncReport(MSGTYPE::WARNING, "No Row Affected", "No row was affected by update", "ExecuteUpdates");
        m_cmp.SetItemIDSyncResult(id, m_nSide, nullptr, false, m_opt.m_bDirect, 0);
        continue;
      }
      std::string text = !ran    ? std::string(UpdTypeLabel[type]) + " failed in " + table
                         : n == 0 ? std::string("No row was affected by delete in ") + table
                                  : std::string("Multiple rows affected by ") + UpdTypeLabel[type] +
                                        ". Expected one row in " + table + ", number of rows " + std::to_string(n);
      // Whatever was written since the last commit point is undone and queued again.
      if (m_bTrans && (!ran || n > 1)) RollbackToCommitPoint();
      if (RowFailed(type, id, "Save Updates", text)) {
        SyncReport(MSGTYPE::WARNING, "Save Updates",
                   "Error limit is exceeded. Save of remaing updates is being canceled", "SaveUpdates");
        return ErrorLimitExceeded;
      }
    }
    // Rows a failed final commit put back are written again on the new connection.
    if (CommitOrReconnect()) {
      if (!t->IsUpdatesPending(type)) return 0;
    } else {
      return -1;
    }
  }
}

int32_t COstrelSyncExec::ExecuteDeletes() { return RunType(Del); }
int32_t COstrelSyncExec::ExecuteInserts() { return RunType(Ins); }
int32_t COstrelSyncExec::ExecuteUpdates() { return RunType(Upd); }

int32_t COstrelSyncExec::Run() {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  if (!t || !m_pTr) return -1;
  if (!t->IsUpdatesPending()) return 1;
  int32_t result = 1;
  for (size_t type : {Del, Ins, Upd}) {
    if (!t->IsUpdatesPending(type)) continue;
    result = RunType(type);
    if (result & Stopped) break;
  }
  if (result & Stopped) {
    // Rows written but not committed are not kept.
    if (m_bTrans && !m_vSinceCommit.empty()) RollbackToCommitPoint();
  }
  return result;
}
