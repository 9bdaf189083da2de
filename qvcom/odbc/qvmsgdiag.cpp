// The hub's report of ODBC diagnostic records: every record of a failed call
// goes through the hub's routing for the calling thread, preceded once by the
// SQL text that failed.
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvdiskfull.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/odbc/qvtrthread.h"

namespace {
bool HasText(const char* s) { return s && *s; }

// The record a server sends when it ended a statement at a cancel request:
// PostgreSQL's query_canceled, the MySQL group's interrupted query. Either
// also stands for a time-out or another session's kill, so it is the
// caller's own cancel only on a worker asked to stop.
bool IsStopCancel(const std::string& state, int32_t native, const DBMSTYPE* dbms) {
  const bool cancel = (qvdialect::IsGroup(dbms, qvdialect::Group::Postgres) && state == "57014") ||
                      (qvdialect::IsGroup(dbms, qvdialect::Group::MySQL) && native == 1317);
  // On a thread that is not a worker, or on a worker without a stop signal, the same record is an
  // ordinary error and gets reported.
  return cancel && qvworker::IsWorker() && qvworker::IsStopSignaled();
}
}  // namespace

// The insert numbers pick arguments by position, so the text, third in the list, comes first. For
// state 42S02, native code 1146 and rc -1 without a context, the line under the text reads "Error:
// 1146, SQLState: 42S02, Return Code: -1".
const char* CQVMsg::FormatSQLMessage(std::string& out, const char* sqlState, int32_t nativeError, const char* text,
                                     int16_t rc, const char* context) {
  if (HasText(context))
    out = QVFormatMessage("%3!s!\nError: %2!d!, SQLState: %1!s!, Return Code: %4!d!, Context: %5!s!",
                          {QVStr(sqlState), nativeError, QVStr(text), int(rc), QVStr(context)});
  else
    out = QVFormatMessage("%3!s!\nError: %2!d!, SQLState: %1!s!, Return Code: %4!d!",
                          {QVStr(sqlState), nativeError, QVStr(text), int(rc)});
  // The pointer leads into out, so it holds until the caller changes or destroys that string.
  return out.c_str();
}

// The overload the others end in, directly or through another one. It works in two passes: read
// the records into a list, then report them. The result is -1 when reading the records itself
// fails; a reported error, a swallowed cancel and a success give 0. natives may be null when the
// caller has no use for the native codes.
int16_t CQVMsg::DiagSQLError(Natives* natives, int16_t handleType, void* handle, int16_t rc, const DBMSTYPE* dbms,
                             const char* routine, const char* sql, const char* context, void* henv, void* hdbc,
                             void* hstmt) {
  (void)routine;  // every record carries this routine's own name
  // Emptied before the success test, so a list reused from an earlier call does not keep its old
  // codes after a call that succeeded.
  if (natives) natives->clear();
  if (rc == SQL_SUCCESS) return 0;

  const bool oracle = qvdialect::Is(dbms, qvdialect::Kind::Oracle);
  const char* ctx = context ? context : "";
  bool sqlLogged = false;
  auto logSQL = [&] {
    if (!sqlLogged && HasText(sql)) LogSQL(sql);
    sqlLogged = true;
  };

  // Every record is read before any is reported: what a record means may
  // need the connection's facts, and asking for them clears its records.
  struct Record {
    std::string state;
    int32_t native;
    std::string text;
  };
  std::vector<Record> read;
  // SQLError hands out a record and removes it, so repeated calls walk the list; SQLGetDiagRec
  // leaves the records in place and needs recNo, which counts from 1. Either way SQL_NO_DATA marks
  // the end.
  for (SQLSMALLINT recNo = 1;; ++recNo) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR msg[4097] = {0};
    SQLSMALLINT msgLen = 0;
    SQLRETURN r;
    if (oracle)
      r = SQLError(henv, hdbc, hstmt, state, &native, msg, sizeof msg, &msgLen);
    else
      r = SQLGetDiagRec(handleType, handle, recNo, state, &native, msg, sizeof msg, &msgLen);

    if (r == SQL_ERROR || r == SQL_INVALID_HANDLE) {
      if (read.empty()) logSQL();
      SetLastMessage(MSGTYPE::ERR, "DiagSQLError", GetCaption(rc), 0, "DiagSQLError", 0);
      return -1;
    }
    std::string st(reinterpret_cast<const char*>(state), strnlen(reinterpret_cast<const char*>(state), 5));
    // Tested while reading, before anything is logged: a cancel found in the second record also
    // drops the first, and natives stays empty. A call that ended with another code, such as
    // SQL_SUCCESS_WITH_INFO, has its records reported whatever their state.
    if (QVSqlOk(r) && rc == SQL_ERROR) {
      // A cancel is the caller's own doing: it learns of it from its stop state.
      if (st == "HY008") return 0;
      if (oracle && native == 1013 && st == "HYT00") return 0;
      if (IsStopCancel(st, native, dbms)) return 0;
    }
    if (QVSqlFailed(r)) break;
    read.push_back({std::move(st), native, reinterpret_cast<const char*>(msg)});
  }
  const int records = static_cast<int>(read.size());
  // Logged ahead of the records, so the text stands above the messages it explains. Records that
  // merely accompany a success go out without it.
  if (records > 0 && rc != SQL_SUCCESS_WITH_INFO) logSQL();
  void* connection = hdbc ? hdbc : (handleType == SQL_HANDLE_DBC ? handle : nullptr);
  for (const Record& rec : read) {
    if (natives) natives->push_back(rec.native);
    // Just the text may change, and just for a real failure; natives and the logged native code
    // stay the driver's.
    const std::string text = rc == SQL_ERROR ? QVDiskFullText(connection, rec.native, rec.text) : rec.text;
    LogMsg(rec.state.c_str(), rec.native, text.c_str(), rc, dbms, "DiagSQLError", ctx);
  }
  if (records > 0) return 0;
  // A failure or warning without records still leaves a trace, under the state "unknown". Other
  // codes, such as SQL_NO_DATA, end here without a message.
  if (rc == SQL_ERROR || rc == SQL_SUCCESS_WITH_INFO) {
    logSQL();
    LogMsg("unknown", 0, "No diagnostic information is returned by driver", rc, dbms, "DiagSQLError", ctx);
  }
  return 0;
}

namespace {
// The innermost of the handles given decides where the records are read.
void PickSource(void* henv, void* hdbc, void* hstmt, int16_t& type, void*& handle) {
  // The driver keeps records on the handle whose call failed, so a statement goes before its
  // connection. With all three null the result is the environment type with a null handle.
  if (hstmt) {
    type = SQL_HANDLE_STMT;
    handle = hstmt;
  } else if (hdbc) {
    type = SQL_HANDLE_DBC;
    handle = hdbc;
  } else {
    type = SQL_HANDLE_ENV;
    handle = henv;
  }
}
}  // namespace

int16_t CQVMsg::DiagSQLError(Natives& natives, void* henv, void* hdbc, void* hstmt, const DBMSTYPE* dbms, int16_t rc,
                             const char* routine, const char* sql, const char* context) {
  int16_t type;
  void* handle;
  PickSource(henv, hdbc, hstmt, type, handle);
  return DiagSQLError(&natives, type, handle, rc, dbms, routine, sql, context, henv, hdbc, hstmt);
}

int16_t CQVMsg::DiagSQLError(void* henv, void* hdbc, void* hstmt, const DBMSTYPE* dbms, int16_t rc,
                             const char* routine, const char* sql) {
  int16_t type;
  void* handle;
  PickSource(henv, hdbc, hstmt, type, handle);
  return DiagSQLError(nullptr, type, handle, rc, dbms, routine, sql, "", henv, hdbc, hstmt);
}

int16_t CQVMsg::DiagSQLError(void* henv, void* hdbc, void* hstmt, int16_t rc, const char* routine, const char* sql) {
  return DiagSQLError(henv, hdbc, hstmt, qvdialect::None(), rc, routine, sql);
}

int16_t CQVMsg::DiagSQLError(Natives& natives, const CQVTr& tr, void* hstmt, int16_t rc, const char* routine,
                             const char* sql, const char* context) {
  return DiagSQLError(natives, tr.Gethenv(), tr.Gethdbc(), hstmt, tr.GetDBMSTypePtr(), rc, routine, sql, context);
}

// Picks the handle here instead of going through the raw-handle overload without natives, because
// that one would lose the context.
int16_t CQVMsg::DiagSQLError(const CQVTr& tr, void* hstmt, int16_t rc, const char* routine, const char* sql,
                             const char* context) {
  int16_t type;
  void* handle;
  PickSource(tr.Gethenv(), tr.Gethdbc(), hstmt, type, handle);
  return DiagSQLError(nullptr, type, handle, rc, tr.GetDBMSTypePtr(), routine, sql, context, tr.Gethenv(),
                      tr.Gethdbc(), hstmt);
}

namespace {
struct StmtHandles {
  void* henv = nullptr;
  void* hdbc = nullptr;
  const DBMSTYPE* dbms = nullptr;
};
StmtHandles HandlesOf(const CQVSQLStmt& stmt) {
  StmtHandles h;
  // Set before the lookup, so a statement without a transaction object reports with None and with
  // null environment and connection handles.
  h.dbms = qvdialect::None();
  if (const CQVTr* tr = stmt.GetTransObject()) {
    h.henv = tr->Gethenv();
    h.hdbc = tr->Gethdbc();
    h.dbms = tr->GetDBMSTypePtr();
  }
  return h;
}
}  // namespace

// The source is fixed to the statement's own handle; a null handle does not make it fall back to
// the connection, as PickSource would.
int16_t CQVMsg::DiagSQLError(Natives& natives, const CQVSQLStmt& stmt, int16_t rc, const char* routine,
                             const char* sql, const char* context) {
  StmtHandles h = HandlesOf(stmt);
  return DiagSQLError(&natives, SQL_HANDLE_STMT, stmt.GetHandle(), rc, h.dbms, routine, sql, context, h.henv, h.hdbc,
                      stmt.GetHandle());
}

int16_t CQVMsg::DiagSQLError(const CQVSQLStmt& stmt, int16_t rc, const char* routine, const char* sql,
                             const char* context) {
  StmtHandles h = HandlesOf(stmt);
  return DiagSQLError(nullptr, SQL_HANDLE_STMT, stmt.GetHandle(), rc, h.dbms, routine, sql, context, h.henv, h.hdbc,
                      stmt.GetHandle());
}

// For a failure on a handle other than the statement's own. handleType and handle steer
// SQLGetDiagRec; the Oracle path reads by the environment, connection and statement handles
// instead.
int16_t CQVMsg::DiagSQLError(Natives& natives, const CQVSQLStmt& stmt, int16_t handleType, void* handle, int16_t rc,
                             const char* routine, const char* sql, const char* context) {
  StmtHandles h = HandlesOf(stmt);
  return DiagSQLError(&natives, handleType, handle, rc, h.dbms, routine, sql, context, h.henv, h.hdbc,
                      stmt.GetHandle());
}

int16_t CQVMsg::DiagSQLError(const CQVSQLStmt& stmt, int16_t handleType, void* handle, int16_t rc,
                             const char* routine, const char* sql, const char* context) {
  StmtHandles h = HandlesOf(stmt);
  return DiagSQLError(nullptr, handleType, handle, rc, h.dbms, routine, sql, context, h.henv, h.hdbc,
                      stmt.GetHandle());
}
