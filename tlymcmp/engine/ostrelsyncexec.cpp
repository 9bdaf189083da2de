#include "tlymcmp/engine/ostrelsyncexec.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvdbobject.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/updstmt.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

const char* const UpdTypeLabel[3] = {"Delete", "Insert", "Update"};

void SyncReport(const MSGTYPE& type, const char* caption, const std::string& text, const char* routine) {
  CQVMsg::Get().SetLastMessage(type, text.c_str(), caption, 0, routine, 0);
}

}  // namespace

namespace {

std::unique_ptr<std::max_align_t[]> SyncNewStaging(uint64_t size) {
  return std::unique_ptr<std::max_align_t[]>(new std::max_align_t[size / sizeof(std::max_align_t) + 1]());
}

// A copy of a column's parameter that reads the same place of another row image.
NAMEDPARMATTR& SyncRebase(std::deque<NAMEDPARMATTR>& parms, const NAMEDPARMATTR& from, const char* name, char* bind,
                          char* staging) {
  NAMEDPARMATTR& p = parms.emplace_back(from, name);
  p.m_pValue = staging + (static_cast<char*>(p.m_pValue) - bind);
  p.m_pInd = reinterpret_cast<int64_t*>(staging + (reinterpret_cast<char*>(p.m_pInd) - bind));
  p.m_pRowBase = staging;
  return p;
}

}  // namespace

COstrelSyncExec::COstrelSyncExec(COstrelCmpDyn& cmp, int targetSide, CQVTr* tr, const SYNC_EXEC_OPTIONS& options)
    : m_cmp(cmp), m_nSide(targetSide & 1), m_pTr(tr), m_opt(options) {
  if (!m_pTr) {
    if (COstrelFcd* fcd = m_cmp.GetFcd()) m_pTr = fcd->AcquireConnection(m_nSide, DSPOOL::Whole);
    m_bTaken = m_pTr != nullptr;
  }
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  // The column checks ask the target's product what it can write.
  if (t && m_pTr && !t->GetTransObject()) {
    t->SetTransObject(m_pTr);
    m_bSetTarget = true;
  }
}

COstrelSyncExec::~COstrelSyncExec() {
  // The statements belong to this run's connection.
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  if (t) t->ClearUpdatesStmts();
  if (m_bSetTarget && t) t->ClearTransObject();
  if (m_bTaken)
    if (COstrelFcd* fcd = m_cmp.GetFcd()) fcd->ReleaseConnection(m_nSide, m_pTr, DSPOOL::Whole);
}

bool COstrelSyncExec::BuildWhereText(const CQVTr& tr, const std::vector<const char*>& names,
                                     const std::vector<bool>& isNull, std::string& out,
                                     const std::vector<const char*>* parms) {
  out.clear();
  std::string q = tr.GetIdentifierQuoteChar();
  if (!q.empty() && q[0] == ' ') q.clear();
  std::string text = "where ";
  for (size_t i = 0; i < names.size(); ++i) {
    const char* name = names[i] ? names[i] : "";
    const char* parm = parms && i < parms->size() && (*parms)[i] ? (*parms)[i] : name;
    std::string col, marker;
    if (!*name) {
      SyncReport(MSGTYPE::ERR, "Updates Where Clause",
                 "A column without a name cannot be written into the where clause", "BuildWhereText");
      return false;
    }
    if (q.empty()) {
      // Without a quote only a name the product reads bare can be written.
      if (qvdialect::IsMustQuoteIdentifier(tr.GetDBMSTypePtr(), name)) {
        SyncReport(MSGTYPE::ERR, "Updates Where Clause",
                   std::string("Column name ") + name + " cannot be written without identifier quotes", "BuildWhereText");
        return false;
      }
      col = name;
      marker = std::string(":") + parm;
    } else {
      qvdialect::QuoteIdentifier(col, name, q);
      if (col.empty()) return false;
      // One character at a time: GCC 12 misreads a literal's assignment
      // here as an overlapping copy.
      marker.assign(1, ':');
      marker += q[0];
      for (const char* c = parm; *c; ++c) {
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
  NAMEDPARMATTR& p = SyncRebase(s.m_parms, *fp, tp->m_szName, reinterpret_cast<char*>(f->GetBindRow()), s.Staging());
  CDOstrelCmpDynBase::AdjustUpdateParameter(p, *tp);
  if ((p.m_nCType == SQL_C_TYPE_TIMESTAMP || p.m_nCType == SQL_C_TIMESTAMP) && m_pTr &&
      m_pTr->GetDBMSType().Is(DBMSTYPE::SQLite)) {
    Stmt::StampText& st = s.m_stampTexts.emplace_back();
    st.m_pValue = static_cast<const char*>(p.m_pValue);
    st.m_pInd = p.m_pInd;
    p.m_nCType = SQL_C_CHAR;
    p.m_nSQLType = SQL_VARCHAR;
    p.m_nColumnSize = sizeof st.m_szText;
    p.m_nDecimalDigits = 0;
    p.m_pValue = st.m_szText;
    p.m_cbBufLen = sizeof st.m_szText;
    p.m_pInd = &st.m_nLen;
    p.m_pRowBase = nullptr;
    p.m_bDynBuf = false;
  }
  if (!define && IsTransformCol(targetCol)) s.m_transform.emplace_back(&p, targetCol);
  if (define)
    s.m_stmt.DefineParm(p);
  else
    s.m_stmt.AddParm(p, nullptr);
  return true;
}

bool COstrelSyncExec::AddInitialValueParm(Stmt& s, uint32_t targetCol) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  const NAMEDPARMATTR* tp = t->GetResultSetNPA(targetCol);
  if (!tp) return false;
  // Bound, never written into the statement: the value is the user's text.
  const std::string& text = s.m_texts.emplace_back(t->GetResultSetUp(targetCol).m_strInitialValue);
  int64_t& len = s.m_textLens.emplace_back(static_cast<int64_t>(text.size()));
  NAMEDPARMATTR& p = s.m_parms.emplace_back(*tp);
  p.m_nCType = SQL_C_CHAR;
  p.m_pValue = const_cast<char*>(text.c_str());
  p.m_cbBufLen = len + 1;
  p.m_pInd = &len;
  p.m_pRowBase = nullptr;
  p.m_bDynBuf = false;
  s.m_stmt.AddParm(p, nullptr);
  return true;
}

bool COstrelSyncExec::IsTransformCol(uint32_t targetCol) const {
  bool unset = false;
  return m_cmp.GetDoDyn(m_nSide)->IsEffectiveUpdatesTransformCol(
      m_cmp.GetEffectivePropertyUpdSQLCharRTrim(m_nSide, unset), targetCol);
}

void COstrelSyncExec::StageStampTexts(Stmt& s) {
  for (Stmt::StampText& st : s.m_stampTexts) {
    if (*st.m_pInd == SQL_NULL_DATA) {
      st.m_nLen = SQL_NULL_DATA;
      continue;
    }
    TIMESTAMP_STRUCT t;
    std::memcpy(&t, st.m_pValue, sizeof t);
    int n = std::snprintf(st.m_szText, sizeof st.m_szText, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                          t.hour, t.minute, t.second);
    if (t.fraction) {
      // The digits the value has, no more: SQLite keeps the text as written.
      char frac[16];
      std::snprintf(frac, sizeof frac, ".%09u", static_cast<unsigned>(t.fraction));
      size_t len = std::strlen(frac);
      while (frac[len - 1] == '0') --len;
      frac[len] = 0;
      n += std::snprintf(st.m_szText + n, sizeof st.m_szText - static_cast<size_t>(n), "%s", frac);
    }
    st.m_nLen = n;
  }
}

void COstrelSyncExec::ApplyTransforms(Stmt& s) const {
  bool unset = false;
  m_cmp.GetDoDyn(m_nSide ^ 1)->ApplyUpTransform(s.m_transform, m_cmp.GetEffectivePropertyUpdSQLCharRTrim(m_nSide, unset));
}

bool COstrelSyncExec::ResolveWhereCols(size_t type) {
  m_vWhereCols.clear();
  m_bWherePK = false;
  const UPD_WCL_KEY& key = m_opt.m_pWclKey ? *m_opt.m_pWclKey : UPD_WCL_KEY::CMPKEY;
  // The target's store knows which keys can address its rows.
  const CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  if (!t || !t->IsUpdatesWhereClauseKeyOK(key, SYNCITEM_UPDTYPE::GetFromID(static_cast<uint32_t>(type)))) return false;
  const UPD_WCL_KEY* used = &key;
  std::vector<NAMEDPARMATTR> parms;
  if (type == Upd)
    t->GetUpdWhereClause(key, m_vWhereCols, parms, used);
  else
    t->GetDelWhereClause(key, m_vWhereCols, parms, &used);
  m_bWherePK = used->Is(UPD_WCL_KEY::PK);
  if (!m_vWhereCols.empty()) return true;
  SyncReport(MSGTYPE::ERR, "Updates Where Clause Key",
             std::string("The ") + UpdTypeLabel[type] + "s where clause key names no column of the resultset",
             "IsUpdWhereClauseKeyOK");
  return false;
}

bool COstrelSyncExec::WhereNulls(size_t type, uint64_t itemID, std::vector<bool>& out) const {
  out.clear();
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nSide ^ 1);
  // Deletes, and updates under the target's own key, address the target
  // row by its own values; updates under the comparison key by the source
  // row's key, whose values equal the target's.
  const bool own = type == Del || m_bWherePK;
  const int side = own ? m_nSide : m_nSide ^ 1;
  CDOstrelCmpDyn* d = own ? t : f;
  const auto* row = m_cmp.GetRowFromItemID(side, itemID);
  if (!row) return false;
  for (uint32_t c : m_vWhereCols) {
    const int64_t col = own ? int64_t(c) : t->GetColX(c);
    if (col < 0) return false;
    SQLLEN ind = SQL_NULL_DATA;
    d->LocateValue(row, col, ind);
    out.push_back(ind == SQL_NULL_DATA);
  }
  return true;
}

COstrelSyncExec::Stmt* COstrelSyncExec::GetStmt(size_t type, const SetList& setCols,
                                                 const std::vector<bool>& whereNull) {
  CDOstrelCmpDynBase::UpdStmtKey key = setCols;
  for (size_t i = 0; i < m_vWhereCols.size() && type != Ins; ++i) key.emplace_back(m_vWhereCols[i], whereNull[i]);
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  if (Stmt* found = t->FindUpdatesStmt(type, key)) return found;

  auto s = std::make_unique<Stmt>();
  s->m_pStore = type == Del ? t : m_cmp.GetDoDyn(m_nSide ^ 1);
  s->m_pStaging = SyncNewStaging(s->m_pStore->GetRowSize());
  if (type == Upd && m_bWherePK) s->m_pStagingTarget = SyncNewStaging(t->GetRowSize());
  s->m_stmt.SetTransObject(m_pTr);
  const char* table = t->GetSQLTableName();
  std::string where;
  std::vector<const char*> whereParms;
  if (type != Ins) {
    std::vector<const char*> names;
    for (uint32_t c : m_vWhereCols) {
      const NAMEDPARMATTR* p = t->GetResultSetNPA(c);
      names.push_back(p ? p->m_szName : nullptr);
    }
    // Under the target's own key an update may set a where column too: its
    // where value (the old one) then needs a parameter name of its own.
    if (type == Upd && m_bWherePK) {
      for (size_t i = 0; i < names.size(); ++i) {
        std::string n = "old_" + std::to_string(i + 1);
        while (t->GetDataObjectCol(n.c_str(), false) >= 0) n += "_";
        whereParms.push_back(s->m_names.emplace_back(std::move(n)).c_str());
      }
    }
    if (!BuildWhereText(*m_pTr, names, whereNull, where, whereParms.empty() ? nullptr : &whereParms)) return nullptr;
  }
  // The target's own where values, read from the staged target row.
  auto addTargetWhere = [&](char* staging) {
    char* bind = reinterpret_cast<char*>(t->GetBindRow());
    for (size_t i = 0; i < m_vWhereCols.size(); ++i) {
      const NAMEDPARMATTR* tp = t->GetResultSetNPA(m_vWhereCols[i]);
      if (!tp) return false;
      const char* name = i < whereParms.size() ? whereParms[i] : tp->m_szName;
      s->m_stmt.DefineParm(SyncRebase(s->m_parms, *tp, name, bind, staging));
    }
    return true;
  };
  bool ok = true;
  if (type == Ins) {
    std::vector<uint32_t> cols;
    t->GetInsertCols(cols);
    for (size_t i = 0; i < cols.size() && ok; ++i) {
      const uint32_t c = cols[i];
      const tagUpdProperty& up = t->GetResultSetUp(c);
      const int64_t x = t->GetColX(c);
      // A column without a source, or a stamp that is not compared, takes its initial value.
      if (!up.m_strInitialValue.empty() && (x < 0 || (t->IsStamp(c) && !t->GetResultSetCp(c).m_bCompare)))
        ok = AddInitialValueParm(*s, c);
      else
        ok = AddSourceParm(*s, c, false);
    }
    ok = ok && s->m_stmt.SetSQLInsert(table, true) == 0;
  } else if (type == Upd) {
    for (auto [c, initial] : setCols) ok = ok && (initial ? AddInitialValueParm(*s, c) : AddSourceParm(*s, c, false));
    if (m_bWherePK)
      ok = ok && addTargetWhere(s->StagingTarget());
    else
      for (uint32_t c : m_vWhereCols) ok = ok && AddSourceParm(*s, c, true);
    ok = ok && s->m_stmt.SetSQLUpdate(table, where.c_str(), true) == 0;
  } else {
    ok = addTargetWhere(s->Staging()) && s->m_stmt.SetSQLDelete(table, where.c_str()) == 0;
  }
  // Prepared once, executed for every row of its key.
  s->m_stmt.SetSQLPrepare(true);
  if (!ok || s->m_stmt.InitSQLStmt() > 1) {
    s->m_stmt.ClearTransObject();
    return nullptr;
  }
  m_vBuiltSQL.push_back(s->m_stmt.GetSQL());
  return t->AddUpdatesStmt(type, std::move(key), std::move(s));
}

void COstrelSyncExec::ApplyUpdateBookkeeping(uint64_t itemID, const std::vector<uint32_t>& cols, bool undo) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nSide ^ 1);
  auto* rt = m_cmp.GetRowFromItemID(m_nSide, itemID);
  auto* rf = m_cmp.GetRowFromItemID(m_nSide ^ 1, itemID);
  for (uint32_t c : cols) {
    const int64_t d = t->GetColX(c);
    if (!undo) {
      // Written: an applied update of the column (its pending update was
      // withdrawn when the item left the queue).
      t->IncrementColUpdCount(0, c);
      t->SetColDif(rt, c, CDOstrelCmpDyn::DifVerify);
      f->SetColDif(rf, d, CDOstrelCmpDyn::DifEqual);
      if (t->GetColDifCount(c) && t->DecrementColDifCount(c) == 0) {
        m_cmp.DecrementColSameDifCount(0);
        m_cmp.IncrementColSameDifCount(1);
      }
      f->DecrementColDifCount(d);
    } else {
      t->DecrementColUpdCount(0, c);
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

bool COstrelSyncExec::IsStopSignaled() {
  CQVThread* worker = CQVThread::GetWorkerThread();
  return worker && worker->IsStopSignaled();
}

void COstrelSyncExec::Requeue(size_t type, uint64_t itemID) { m_cmp.GetDoDyn(m_nSide)->RequeueFront(type, itemID); }

void COstrelSyncExec::RollbackToCommitPoint() {
  if (m_pTr) m_pTr->Rollback();
  // The newest first, so the counters step back the way they came.
  for (auto it = m_vSinceCommit.rbegin(); it != m_vSinceCommit.rend(); ++it) {
    const auto& [type, p] = *it;
    --m_nApplied[type];
    if (CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide)) t->DecrementUpdatedRowCount(CQVThread::GetWorkerThread(), type);
    if (type == Del) m_cmp.RollbackDelete(p.m_nItemID, m_nSide, nullptr, m_opt.m_bDirect);
    if (type == Ins) m_cmp.RollbackInsert(p.m_nItemID, m_nSide, nullptr, m_opt.m_bDirect);
    if (type == Upd) {
      if (m_nIdentityCol >= 0 && m_nIdentityUpdates &&
          std::find(p.m_vCols.begin(), p.m_vCols.end(), static_cast<uint32_t>(m_nIdentityCol)) != p.m_vCols.end())
        --m_nIdentityUpdates;
      ApplyUpdateBookkeeping(p.m_nItemID, p.m_vCols, true);
      m_cmp.RollbackUpdate(p.m_nItemID, m_nSide, nullptr, m_opt.m_bDirect, static_cast<int16_t>(p.m_vCols.size()));
    }
  }
  // Back at the front in their old order: they are written again before
  // the rows that followed them, and count towards the next commit point.
  for (auto it = m_vSinceCommit.rbegin(); it != m_vSinceCommit.rend(); ++it) Requeue(it->first, it->second.m_nItemID);
  m_vSinceCommit.clear();
  m_nLongBytes = 0;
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
  // A target that dies on every new connection would otherwise be tried for ever.
  if (m_nTypeReconnects >= MaxReconnects) {
    SyncReport(MSGTYPE::ERR, "Save Updates",
               "The connection was lost again after " + std::to_string(MaxReconnects) +
                   " new connections; the rows not committed are pending again",
               "Reconnect");
    return false;
  }
  if (t) t->ClearUpdatesStmts();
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
  ++m_nTypeReconnects;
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
    m_nLongBytes = 0;
    return true;
  }
  // The connection checks its own state first: a lost session may answer
  // success to a commit that wrote nothing.
  const int16_t rc = m_pTr->Commit();
  if (rc == 0 || rc == 1) {
    m_vSinceCommit.clear();
    m_nLongBytes = 0;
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
  // The side's store counts the failure and keeps the result (what the
  // views show); the limit is held to this save's own errors, so that an
  // earlier save's failures of another type do not end this one.
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  t->IncrementErrorCount(CQVThread::GetWorkerThread(), type);
  t->AddUpdateError(type, itemID);
  return GetErrorCount() > m_opt.m_nErrorLimit;
}

void COstrelSyncExec::IdentityInsert(bool on) {
  const DBMSTYPE* dbms = m_pTr ? m_pTr->GetDBMSTypePtr() : nullptr;
  if (!dbms || on == m_bIdentityInsert) return;
  m_bIdentityInsert = on;
  if (on ? !dbms->IsIdentityInsertInit() : !dbms->IsIdentityInsertConclude()) return;
  tagDBObject table;
  table.m_strName = m_cmp.GetDoDyn(m_nSide)->GetSQLTableName();
  const int16_t rc = on ? m_pTr->InitIdentityInsert(table) : m_pTr->ConcludeIdentityInsert(table);
  if (rc > 1) {
    ++m_nErrors[Ins];
    m_cmp.GetDoDyn(m_nSide)->IncrementErrorCount(CQVThread::GetWorkerThread(), Ins);
  }
}

int32_t COstrelSyncExec::RunType(size_t type) {
  const int32_t rc = RunTypeRows(type);
  if (type == Ins) IdentityInsert(false);
  return rc;
}

int32_t COstrelSyncExec::RunTypeRows(size_t type) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nSide ^ 1);
  if (!t || !f || !m_pTr) return -1;
  if (!t->IsUpdatesPending(type)) return 1;
  if (type != Ins && !ResolveWhereCols(type)) return -1;
  if (GetErrorCount() > m_opt.m_nErrorLimit) return ErrorLimitExceeded;
  m_nTypeReconnects = 0;
  // Commits and rollbacks only in a transaction the connection keeps open.
  m_bTrans = m_pTr->IsTransactionCapable() && !m_pTr->IsAutoCommit();
  const int other = m_nSide ^ 1;
  // A copy: building a statement asks the store for the name again, which
  // replaces the text a pointer would still point into.
  const std::string table = t->GetSQLTableName();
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
      std::vector<uint32_t> cols;  // the columns made equal
      SetList set;
      if (type == Upd) {
        if (!rt || !rf) continue;
        for (uint32_t c = 0; c < t->GetDataObjectColCount(); ++c) {
          // Stamps are written with every update; other columns when they differ.
          bool stamp = false;
          if (!t->IsUpdateListCol(rt, c, &stamp)) continue;
          if (stamp) {
            set.emplace_back(c, true);
          } else if (t->GetColX(c) >= 0) {
            set.emplace_back(c, false);
            cols.push_back(c);
          }
        }
        // Nothing but stamps: the row is not written.
        if (cols.empty()) {
          m_cmp.SetItemIDSyncResult(id, m_nSide, nullptr, true, m_opt.m_bDirect, 0);
          continue;
        }
      }
      const auto* row = type == Del ? rt : rf;
      std::vector<bool> nulls;
      if (!row || (type != Ins && !WhereNulls(type, id, nulls))) continue;
      Stmt* s = GetStmt(type, set, nulls);
      if (!s) {
        if (RowFailed(type, id, "Save Updates",
                      std::string("The ") + UpdTypeLabel[type] + " statement could not be built"))
          return ErrorLimitExceeded;
        continue;
      }
      if (type == Ins && s->m_stmt.HasIdentityParam()) IdentityInsert(true);
      std::memcpy(s->Staging(), row, s->m_pStore->GetRowSize());
      if (s->m_pStagingTarget) std::memcpy(s->StagingTarget(), rt, t->GetRowSize());
      StageStampTexts(*s);
      ApplyTransforms(*s);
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
        Requeue(type, id);
        RollbackToCommitPoint();
        if (!Reconnect()) return -1;
        continue;
      }
      if (ran && type != Ins && QVSqlFailed(SQLRowCount(s->m_stmt.GetHandle(), &n))) n = -1;
      // Drivers tell a statement that found no row by "no data" or by a
      // count of 0: the same outcome either way.
      const bool notFound = rc == SQL_NO_DATA && type != Ins;
      if (notFound) n = 0;
      if (ran && (type == Ins || n == 1)) {
        ++m_nApplied[type];
        t->IncrementUpdatedRowCount(CQVThread::GetWorkerThread(), type);
        if (type == Upd) ApplyUpdateBookkeeping(id, cols, false);
        if (type == Upd && m_nIdentityCol >= 0 &&
            std::find(cols.begin(), cols.end(), static_cast<uint32_t>(m_nIdentityCol)) != cols.end())
          ++m_nIdentityUpdates;
        m_cmp.SetItemIDSyncResult(id, m_nSide, nullptr, true, m_opt.m_bDirect, static_cast<int16_t>(cols.size()));
        // Further results of the statement (a count or rows a trigger
        // gives back) are dropped before the statement runs for the next
        // row, so that a driver finds no results of the last row pending.
        if (m_bTrans)
          while (true) {
            const SQLRETURN more = SQLMoreResults(s->m_stmt.GetHandle());
            if (more != SQL_SUCCESS && more != SQL_SUCCESS_WITH_INFO) break;
          }
        // Under autocommit every row is committed as it is written: none
        // can be lost with the connection, and none is written again.
        if (m_bTrans) m_vSinceCommit.push_back({type, Pending{id, cols}});
        if (m_bTrans && type != Del) m_nLongBytes += bytes;
        const bool longData = m_bTrans && type != Del && m_nLongBytes > LongDataCommitBytes;
        if (longData)
          CQVMsg::Get().LogStatus((std::string("Commit ") + table + (type == Ins ? " inserts" : " updates") +
                                   " due to batch data size " + std::to_string(m_nLongBytes / 1048576) + " MB")
                                      .c_str());
        const bool commitPoint =
            m_bTrans && (longData || (m_opt.m_nCommitInterval && m_vSinceCommit.size() >= m_opt.m_nCommitInterval));
        if (commitPoint && !CommitOrReconnect()) return -1;
        // A stop ends the run at a commit point: after any row under
        // autocommit, after the commit of an interval, and at once when the
        // rows commit only at the end (the run then undoes what it wrote).
        if ((!m_bTrans || commitPoint || !m_opt.m_nCommitInterval) && IsStopSignaled()) return Stopped;
        continue;
      }
      if ((ran || notFound) && n == 0 && type == Upd) {
        // The row is gone or already equal: a warning, not an error.
        SyncReport(MSGTYPE::WARNING, "No Row Affected", "No row was affected by update", "ExecuteUpdates");
        m_cmp.SetItemIDSyncResult(id, m_nSide, nullptr, false, m_opt.m_bDirect, 0);
        continue;
      }
      const char* caption = n == 0 ? (notFound ? "Row Not Found" : "No Row Affected") : "Save Updates";
      std::string text = notFound  ? std::string("Row was not found for deleting from ") + table
                         : !ran    ? std::string(UpdTypeLabel[type]) + " failed in " + table
                         : n == 0  ? std::string("No row was affected by delete in ") + table
                                   : std::string("Multiple rows affected by ") + UpdTypeLabel[type] +
                                        ". Expected one row in " + table + ", number of rows " + std::to_string(n);
      // Whatever was written since the last commit point is undone and
      // queued again; a row not found undoes nothing.
      if (m_bTrans && ((!ran && !notFound) || n > 1)) RollbackToCommitPoint();
      if (RowFailed(type, id, caption, text)) {
        SyncReport(MSGTYPE::WARNING, "Save Updates", CDOstrelCmpDynBase::MSG_ERROR_LIMIT_EXCEEDED, "SaveUpdates");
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

int64_t COstrelSyncExec::IdentityCol() const {
  const IDENTITYCOL* h = m_opt.m_pIdentityCol;
  if (!h || !h->HasHandling() || m_opt.m_bInline || !m_opt.m_bDirect) return -1;
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  std::string name;
  if (!t || t->GetEffectiveIdentityColumnName(name).empty()) return -1;
  return t->GetDataObjectCol(name.c_str(), false);
}

void COstrelSyncExec::ReseedIdentity(const uint64_t appliedBefore[3], uint64_t identityUpdBefore,
                                     int64_t identityCol) {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  const bool inserted = m_nApplied[Ins] != appliedBefore[Ins] && t->IsResultSetCol(static_cast<uint32_t>(identityCol)) &&
                        (t->GetColX(identityCol) >= 0 || !t->GetResultSetUp(identityCol).m_strInitialValue.empty());
  if (m_nApplied[Del] == appliedBefore[Del] && !inserted && m_nIdentityUpdates == identityUpdBefore) return;
  const SCRIPTAS_TYPE& kind = m_opt.m_pIdentityCol->GetScriptAsType();
  std::unique_ptr<COstrelScriptAs> engine = m_cmp.CreateScriptAs(m_nSide, OBJECTTYPE::TABLE, kind);
  if (!engine) return;
  const int32_t rc = m_cmp.ScriptReseedIdentityColumn(*engine, *m_opt.m_pIdentityCol, ScriptAsOptions);
  if (rc < 0 || (rc > 0 && (rc & Stopped))) return;
  // Also after a stopped save: the rows it wrote moved the identity.
  if (engine->CanExecuteScript()) {
    engine->ExecuteScript(kind, *m_opt.m_pIdentityCol, m_cmp.GetNode(), COstrelScriptAs::EXECUTE_NO_STOP,
                          m_opt.m_pOp ? *m_opt.m_pOp : SYNCDATAOP::None, -1);
    return;
  }
  const std::string text = engine->GetScriptText(kind);
  if (!text.empty()) m_cmp.ExecuteScriptText(m_nSide, text, "identity reseed script", true);
}

int32_t COstrelSyncExec::Run() {
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nSide);
  if (!t || !m_pTr) return -1;
  if (!t->IsUpdatesPending()) return 1;
  // Each type the save writes starts with no errors of its own: its results
  // that failed last time lose their marks. Other types keep theirs.
  for (size_t type : {Del, Ins, Upd})
    if (t->IsUpdatesPending(type)) t->ClearUpdatesErrors(type, CQVThread::GetWorkerThread());
  const int64_t identityCol = IdentityCol();
  const uint64_t appliedBefore[3] = {m_nApplied[Del], m_nApplied[Ins], m_nApplied[Upd]};
  const uint64_t identityUpdBefore = m_nIdentityUpdates;
  struct Reseed {
    COstrelSyncExec* self;
    const uint64_t* before;
    uint64_t updBefore;
    int64_t col;
    ~Reseed() {
      if (col >= 0) self->ReseedIdentity(before, updBefore, col);
    }
  } reseed{this, appliedBefore, identityUpdBefore, identityCol};
  m_nIdentityCol = identityCol;
  int32_t result = 1;
  for (size_t type : {Del, Ins, Upd}) {
    if (!t->IsUpdatesPending(type)) continue;
    if (IsStopSignaled()) {
      result = Stopped;
      break;
    }
    result = RunType(type);
    if (result & Stopped) break;
  }
  if (result & Stopped) {
    // Rows written but not committed are not kept.
    if (m_bTrans && !m_vSinceCommit.empty()) RollbackToCommitPoint();
  }
  return result;
}
