// Transactions, the connection's savepoint, disconnecting, and the health
// marks of a connection.
#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvsqlreturn.h"

namespace {
// The dead mark of a connection shared by several statement users is set by
// whichever of them tests it (the pool, under its lock) while the others
// read it (a commit): every such access is atomic.
bool LoadMark(bool& mark) { return std::atomic_ref<bool>(mark).load(); }
void StoreMark(bool& mark, bool value) { std::atomic_ref<bool>(mark).store(value); }
}  // namespace

int16_t CQVTr::SQLEndTran(int16_t completion) {
  // The leading :: reaches the ODBC function, which the member of the same name hides. The
  // connection handle makes it end the work of every statement on this connection.
  int16_t rc = ::SQLEndTran(SQL_HANDLE_DBC, m_hdbc, completion);
  if (QVSqlFailed(rc)) Diagnose(rc, "SQLEndTran");
  return rc;
}

// The two marks are tested before IsConnectionDead, so its probe runs only when both are clear. A
// refused commit sends nothing to the server and rolls nothing back: that is left to the caller,
// as CommitOrRollback does.
int16_t CQVTr::Commit() {
  // Some drivers answer success to a commit once their socket is gone (the
  // work was lost with the session): a connection known or found to be dead,
  // or left in doubt by a failure, never reports a commit as done.
  if (m_hdbc && (m_bSuspect || LoadMark(m_bDead) || IsConnectionDead())) {
    const std::string text =
        m_strName.empty() ? std::string("Commit failed: the connection is lost or in doubt")
                          : QVFormatMessage("Commit failed: the connection to %1!s! is lost or in doubt", {m_strName});
    Report(MSGTYPE::ERR, text, "Commit", "Commit", SQL_ERROR);
    return SQL_ERROR;
  }
  return SQLEndTran(SQL_COMMIT);
}
int16_t CQVTr::Rollback() { return SQLEndTran(SQL_ROLLBACK); }

// True means committed and nothing else: a requested rollback gives false even when it succeeds,
// and so does a failed commit, which is followed by a rollback. The rollback's own result is
// dropped.
bool CQVTr::CommitOrRollback(bool commit) {
  if (commit && QVSqlOk(Commit())) return true;
  Rollback();
  return false;
}

// The cast turns negative codes into large numbers, so one comparison picks out 0 and 1:
// SQL_ERROR, -1, becomes 65535 and rolls back. SQL_NO_DATA, 100, commits, since finding no rows is
// not a failure.
int16_t CQVTr::ConcludeTran(int16_t rc) {
  uint16_t u = static_cast<uint16_t>(rc);
  return (u <= 1 || u == SQL_NO_DATA) ? Commit() : Rollback();
}

// Negative values roll back, and so do positive ones with bit 0x1000 set: 4097 rolls back, while
// 0, 1 and 8192 commit.
int16_t CQVTr::ConcludeTranLRC(int32_t lrc) {
  return (lrc < 0 || (lrc > 0 && (lrc & 0x1000))) ? Rollback() : Commit();
}

// False also stands for "could not be read"; only rc tells the two apart. The overload without rc
// loses that difference, so DisconnectEx ends a transaction in both cases.
bool CQVTr::IsAutoCommit(int16_t& rc) {
  SQLULEN v = 0;
  rc = SQLGetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, &v, 0, nullptr);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "IsAutoCommit");
    Report(MSGTYPE::ERR, "Failed to get auto commit setting", "Get AutoCommit Mode", "IsAutoCommit");
    return false;
  }
  return v == SQL_AUTOCOMMIT_ON;
}

bool CQVTr::IsAutoCommit() {
  int16_t rc;
  return IsAutoCommit(rc);
}

// The value travels in the pointer argument itself, not behind it. Switching from off to on makes
// ODBC commit a transaction that is still open.
int16_t CQVTr::SetAutoCommit(bool on) {
  int16_t rc = SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT,
                                 reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(on ? SQL_AUTOCOMMIT_ON
                                                                                        : SQL_AUTOCOMMIT_OFF)),
                                 SQL_IS_UINTEGER);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "SetAutoCommit");
    Report(MSGTYPE::ERR, std::string("Failed to set auto commit ") + (on ? "on" : "off"), "Set AutoCommit Mode",
           "SetAutoCommit");
  }
  return rc;
}

// Without a connection the wish is only remembered in m_bReadOnly. With one, the member changes
// only after the driver accepts, so a refused switch can be tried again instead of being taken for
// done by the first test.
int16_t CQVTr::SetReadOnly(bool on) {
  if (on == m_bReadOnly) return 0;
  if (!IsConnected()) {
    m_bReadOnly = on;
    return 0;
  }
  int16_t rc = SQLSetConnectAttr(
      m_hdbc, SQL_ATTR_ACCESS_MODE,
      reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(on ? SQL_MODE_READ_ONLY : SQL_MODE_READ_WRITE)),
      SQL_IS_UINTEGER);
  if (QVSqlOk(rc)) {
    m_bReadOnly = on;
  } else {
    Diagnose(rc, "SetReadOnly");
    Report(MSGTYPE::ERR,
           std::string("Failed to set connection readonly attribute to ") + (on ? "Read Only" : "Read/Write"),
           "Set Read Only Mode", "SetReadOnly");
  }
  return rc;
}

// 0xFFFFFFFF marks a value not read yet. A failure is kept as 0, so the driver is not asked and
// the error not reported on each later call.
uint32_t CQVTr::GetSQLTxnIsolationOption() {
  if (m_nIsolationOptions != 0xFFFFFFFF) return m_nIsolationOptions;
  uint32_t v = 0;
  if (QVSqlFailed(GetInfoNumberReported(SQL_TXN_ISOLATION_OPTION, v,
                                     "Failed to determine driver transaction isolation level support",
                                     "GetSQLGetInfo", "GetSQLTxnIsolationOption")))
    v = 0;
  return m_nIsolationOptions = v;
}

// Unlike the options above, a failure is not kept: the member stays 0xFFFFFFFF and the next call
// asks the driver again.
uint32_t CQVTr::GetSQLDefaultTxnIsolation() {
  if (m_nDefaultIsolation != 0xFFFFFFFF) return m_nDefaultIsolation;
  uint32_t v = 0;
  if (QVSqlFailed(GetInfoNumberReported(SQL_DEFAULT_TXN_ISOLATION, v,
                                     "Failed to determine transaction default isolation level", "SQLGetInfo",
                                     "GetSQLDefaultTxnIsolation")))
    return 0xFFFFFFFF;
  return m_nDefaultIsolation = v;
}

uint32_t CQVTr::GetSQLAttrTxnIsolation() {
  if (m_nCurrentIsolation != 0xFFFFFFFF) return m_nCurrentIsolation;
  SQLULEN v = 0;
  int16_t rc = SQLGetConnectAttr(m_hdbc, SQL_ATTR_TXN_ISOLATION, &v, 0, nullptr);
  if (QVSqlFailed(rc)) {
    Diagnose(rc, "GetSQLAttrTxnIsolation");
    Report(MSGTYPE::ERR, "Failed to determine transaction isolation level", "SQLGetConnectAttr",
           "GetSQLAttrTxnIsolation", rc);
    return 0xFFFFFFFF;
  }
  return m_nCurrentIsolation = static_cast<uint32_t>(v);
}

int16_t CQVTr::SetSQLAttrTxnIsolation(uint32_t level) {
  int16_t rc = SQLSetConnectAttr(m_hdbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(uintptr_t(level)),
                                 SQL_IS_UINTEGER);
  if (QVSqlOk(rc)) {
    // The cached level is dropped rather than set to the requested one, so the next
    // GetSQLAttrTxnIsolation reads what the driver really uses. After a failure the old cached
    // level stays.
    m_nCurrentIsolation = 0xFFFFFFFF;
  } else {
    Diagnose(rc, "SetSQLAttrTxnIsolation");
    Report(MSGTYPE::ERR, "Failed to set transaction isolation level", "SQLSetConnectAttr", "SetSQLAttrTxnIsolation",
           rc);
  }
  return rc;
}

// Takes one level, not a mask of several: 1 gives "Read Uncommitted" and 2 "Read Committed", but
// both together, 3, give the unknown text.
const char* CQVTr::GetTxnIsolationLevelDescription(uint32_t level) {
  switch (level) {
    case SQL_TXN_READ_UNCOMMITTED: return "Read Uncommitted";
    case SQL_TXN_READ_COMMITTED: return "Read Committed";
    case SQL_TXN_REPEATABLE_READ: return "Repeatable Read";
    case SQL_TXN_SERIALIZABLE: return "Serializable";
    default: return "Unknown Isolation Level";
  }
}

// ---- savepoints --------------------------------------------------------------------------

int16_t CQVTr::SetSavePoint() {
  // Returns -1 without a log entry, whereas RollbackToSavePoint warns, because there the caller's
  // work stays in place.
  if (!qvdialect::IsSavePointsImplemented(m_pDBMSType)) return -1;
  return Execute(SetSavePointID);
}

int16_t CQVTr::RollbackToSavePoint() {
  if (!qvdialect::IsSavePointsImplemented(m_pDBMSType)) {
    CQVMsg::Get().LogWarning(
        QVFormatMessage("Savepoints not implemented/supported for data source '%1!s!'. Rollback to save point is "
                        "ignored",
                        {m_strName})
            .c_str());
    return -1;
  }
  return Execute(RollbackToSavePointID);
}

// Runs one of the connection's own statements, building it on first use. The id is also the index
// into m_pStmt, hence the range test.
int16_t CQVTr::Execute(int32_t stmtID) {
  if (stmtID < 0 || stmtID > 2) return -1;
  auto& stmt = m_pStmt[stmtID];
  if (!stmt) {
    try {
      stmt = std::make_shared<CQVSQLStmt>(stmtID);
    } catch (...) {
      CQVMsg::Get().SetLastMessage(1, "Error creating sql statement object", 0, "Execute", 0);
      return -1;
    }
  }
  // A statement keeps its handle between calls, so text and handle are set up once. DisconnectEx
  // clears the handle, which makes the next call set both up again on the new connection.
  if (!stmt->GetHandle()) {
    stmt->SetTransObject(this);
    int16_t rc = SetStmtAttr(*stmt, stmtID);
    if (QVSqlFailed(rc)) return rc;
    rc = stmt->InitSQLStmt();
    if (QVSqlFailed(rc)) return rc;
  }
  bool canceled;
  return stmt->Execute(canceled);
}

// Any id other than the two savepoint ones returns 0 and leaves the statement without a text.
int16_t CQVTr::SetStmtAttr(CQVSQLStmt& stmt, int32_t stmtID) {
  std::string sql;
  if (stmtID == SetSavePointID)
    qvdialect::GetSetSavePointSQL(m_pDBMSType, sql, SAVEPOINT_NAME);
  else if (stmtID == RollbackToSavePointID)
    qvdialect::GetRollbackToSavePointSQL(m_pDBMSType, sql, SAVEPOINT_NAME);
  else
    return 0;
  stmt.SetSQL(sql.c_str(), STMTTYPE::NONE);
  return 0;
}

// ---- disconnecting and health -------------------------------------------------------------

int16_t CQVTr::DisconnectEx(bool keepFacts) {
  if (!m_hdbc) return 0;
  // Statements of this connection lose their handles with it.
  for (auto& s : m_pStmt)
    if (s && s->GetHandle()) s->Clear();
  try {
    // A dead connection gets neither an end of transaction nor a disconnect; only its handles are
    // freed.
    if (!LoadMark(m_bDead)) {
      // This must come before SQLDisconnect, which ODBC refuses while a manual-commit transaction
      // is open.
      if (m_nTxnCapable != 0 && !IsAutoCommit()) SQLEndTran(m_bCommitOnDisconnect ? SQL_COMMIT : SQL_ROLLBACK);
      int16_t rc = SQLDisconnect(m_hdbc);
      if (rc != SQL_SUCCESS) Diagnose(rc, "DisconnectEx");
    }
    FreeHandles();
  } catch (...) {
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      m_strName.empty()
                          ? "Unhandled exception disconnecting"
                          : QVFormatMessage("Unhandled exception disconnecting from %1!s!", {m_strName}).c_str());
    // With m_hdbc null, a later DisconnectEx returns at once instead of using the old handles
    // again.
    m_hdbc = m_henv = nullptr;
  }
  {
    // The labels go even when keepFacts is true; that flag spares only what ClearConnectionAttr
    // resets.
    std::lock_guard g(m_lockSelectLabels.m);
    m_mapSelectLabels.clear();
  }
  if (!keepFacts) ClearConnectionAttr();
  return 0;
}

// The labels are copied out under the lock, so the caller's list stays valid when another thread
// clears the map. labels is untouched when the text is not found.
bool CQVTr::FindSelectLabels(const std::string& sql, std::vector<std::string>& labels) const {
  std::lock_guard g(m_lockSelectLabels.m);
  const auto it = m_mapSelectLabels.find(sql);
  if (it == m_mapSelectLabels.end()) return false;
  labels = it->second;
  return true;
}

void CQVTr::KeepSelectLabels(const std::string& sql, std::vector<std::string> labels) {
  // A star anywhere in the text keeps it out, so "select a*2" is left out as well as "select *".
  if (!m_bTextsHoldNoReals || sql.find('*') != std::string::npos) return;
  // The program's selects are few; texts made with values in them are not
  // kept without bound.
  constexpr size_t kMaxKept = 512;
  std::lock_guard g(m_lockSelectLabels.m);
  // A full map is emptied, not trimmed: with 512 texts held, the next call leaves just its own.
  if (m_mapSelectLabels.size() >= kMaxKept) m_mapSelectLabels.clear();
  m_mapSelectLabels[sql] = std::move(labels);
}

// Probes the connection and rewrites m_bDead with the answer, so a later good probe also clears
// the mark. Oracle and RDM are tested with a real query, the others by a driver attribute.
bool CQVTr::IsConnectionDead() {
  bool dead = false;
  try {
    if (qvdialect::Is(m_pDBMSType, qvdialect::Kind::Oracle) || qvdialect::Is(m_pDBMSType, qvdialect::Kind::RDM)) {
      std::string sql = "select 1";
      if (qvdialect::IsSelectFromClauseRequired(m_pDBMSType)) {
        const char* from = qvdialect::GetOneRowFromClause(m_pDBMSType);
        sql += std::string(" ") + (from ? from : "");
      }
      // The condition is never true, so the probe costs a round trip but returns no row. A failure
      // to allocate or run it counts as dead.
      sql += " where 1=0";
      CQVSQLStmt stmt;
      stmt.SetTransObject(this);
      stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
      if (QVSqlFailed(stmt.InitSQLStmt())) {
        dead = true;
      } else {
        bool canceled;
        dead = QVSqlFailed(stmt.Execute(canceled));
        stmt.SQLFreeStmt(SQL_CLOSE);
        stmt.SQLFreeHandle();
      }
      stmt.ClearTransObject();
    } else {
      SQLINTEGER attr = SQL_ATTR_CONNECTION_DEAD;
      // The versions compare as text, which orders two-digit numbers correctly: "07" sorts below
      // "08" and "10" above it.
      if (qvdialect::IsGroup(m_pDBMSType, qvdialect::Group::SQLServer) && strcmp(m_szDBMSVerMajor.c_str(), "08") >= 0)
        attr = 1244;
      SQLUINTEGER v = SQL_CD_FALSE;
      // When the driver cannot answer, the connection counts as alive.
      if (m_hdbc && QVSqlOk(SQLGetConnectAttr(m_hdbc, attr, &v, 0, nullptr))) dead = v == SQL_CD_TRUE;
    }
  } catch (...) {
    CQVMsg::Get().Log(LOGTYPE::ERR, ("Unhandled exception checking for dead connection " + m_strName).c_str());
    // An exception proves nothing about the connection, so it is not marked dead.
    dead = false;
  }
  StoreMark(m_bDead, dead);
  if (dead) CQVMsg::Get().LogDiag(("Connection is dead: " + m_strName).c_str());
  return dead;
}
