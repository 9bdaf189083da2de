// The steps around a synchronise of one target side: its pre or post script,
// and emptying its target table of the existing rows.
#include <string>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/cmpscriptas.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/script/executesql.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlympt/qvsqltext.h"

namespace {

// Connection flags of the pool: a whole connection in auto-commit; a post
// script also ignores the caller's stop while it waits for one.
constexpr unsigned long kWholeAutoCommit = 5;
constexpr unsigned long kWholeAutoCommitNoStop = 13;

// A table name as the target's product quotes it, each dotted part on its
// own; empty when a part cannot enter SQL text.
std::string QuoteTableName(const CQVTr& tr, const std::string& name) {
  std::string quote = tr.GetIdentifierQuoteChar();
  while (!quote.empty() && quote.back() == ' ') quote.pop_back();
  // Assigned as one character: GCC 12 misreads a literal's assignment here
  // as an overlapping copy once it is inlined.
  if (quote.empty()) quote.assign(1, '"');
  std::string out, part;
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    const std::string_view piece =
        std::string_view(name).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (piece.empty() || !DBMSTYPE::QuoteIdentifier(part, piece, quote) || part.empty()) return {};
    out += part;
    if (dot == std::string::npos) return out;
    out += '.';
    start = dot + 1;
  }
}

}  // namespace

std::string COstrelCmpDyn::GetWhereClauseText(int side) const {
  IOstrelResultSet* rs = GetResultSet(side);
  return rs ? rs->GetSQLWhereClause() : std::string();
}

int32_t COstrelCmpDyn::GetScriptInfo(int side, int32_t scriptId, std::string& name, std::string& sepCode,
                                     std::string& text) const {
  name.clear(), sepCode.clear(), text.clear();
  IOstrelResultSet* rs = GetResultSet(side);
  return rs ? rs->GetScriptInfo(scriptId, name, sepCode, text) : -1;
}

namespace {
// "Post synchronize … script was skipped ", the object named by the operation.
std::string PostScriptSkipped(const std::string& object, const SYNCDATAOP& op) {
  if (op.Is(SYNCDATAOP::None)) return "Post synchronize script was skipped ";
  if (op.Is(SYNCDATAOP::All)) return QVFormatMessage("Post synchronize %1!s! script was skipped ", {object});
  return QVFormatMessage("Post synchronize %1!s! by %2!s! script was skipped ", {object, op.GetLabel()});
}
}  // namespace

void COstrelCmpDyn::LogPostScriptCanceled(const std::string& object, const SYNCDATAOP& op) {
  CQVMsg::Get().Log(LOGTYPE::WARNING, (PostScriptSkipped(object, op) + "due to cancel").c_str());
}

void COstrelCmpDyn::LogPostScriptCanceledNoPreScript(const std::string& object, const SYNCDATAOP& op,
                                                     bool nothingSynced) {
  const char* why = nothingSynced ? "because nothing was synchronized and there is no pre script"
                                  : "due to cancel and there is no pre script";
  CQVMsg::Get().Log(LOGTYPE::STATUS, (PostScriptSkipped(object, op) + why).c_str());
}

int32_t COstrelCmpDyn::ExecuteScript(const SYNCITEM_SCRIPTTYPE& kind, int32_t scriptId, int side, uint32_t flags,
                                     const SYNCDATAOP& op, int64_t errorLimit) {
  CQVThread* self = CQVThread::GetWorkerThread();
  struct NodeRead {
    COstrelCmpDyn* cmp;
    bool held;
    ~NodeRead() {
      if (held) cmp->ReleaseNodeRead();
    }
  } nodeRead{this, (flags & 0x2) != 0};
  if (nodeRead.held) LockNodeRead();
  COstrelFcd* fcd = GetFcd();
  if (!fcd || !GetResultSet(side)) return -1;
  const bool post = kind == SYNCITEM_SCRIPTTYPE::Post;
  std::string name, sepCode, text;
  if (GetScriptInfo(side, scriptId, name, sepCode, text) != 0) {
    std::string label = kind.GetLabel();
    for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string id = std::to_string(scriptId);
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Failed to get script info for %1!s!, script_oid: %2!d!",
                                                    {label.c_str(), id.c_str()})
                                        .c_str());
    return -1;
  }
  const STMTSEP* sep = sepCode.empty() ? nullptr : STMTSEP::GetPtrFromCD(sepCode.c_str());
  const std::string display = post ? "post script" : "pre script";
  const unsigned long connFlags = post ? kWholeAutoCommitNoStop : kWholeAutoCommit;
  CQVTr* tr = fcd->AcquireConnection(side, connFlags);
  if (!tr) {
    if (post)
      CQVMsg::Get().Log(LOGTYPE::ERR,
                        QVFormatMessage("Failed to acquire connection to execute post script '%1!s!'", {name.c_str()})
                            .c_str());
    return -1;
  }
  const std::string object = GetNode() ? GetNode()->GetNodeName() : std::string();
  if (op == SYNCDATAOP::None)
    CQVMsg::Get().Log(LOGTYPE::STATUS,
                      QVFormatMessage("Executing %1!s! '%2!s!'", {display.c_str(), name.c_str()}).c_str());
  else
    CQVMsg::Get().Log(LOGTYPE::STATUS, QVFormatMessage("Executing %3!s! %1!s! '%2!s!'",
                                                       {display.c_str(), name.c_str(), object.c_str()})
                                           .c_str());
  // A post script runs to its end even when the run was canceled.
  const bool noStop = post && self;
  if (noStop) self->PushStopSignaledCheck(false);
  int64_t executed = 0, errors = 0;
  CQVSQLTextA stream(text.c_str(), text.size());
  int32_t rc = ExecuteSQLStream(stream, *tr, nullptr, "script", executed, errors, errorLimit,
                                EXECSQL::LogSQL | EXECSQL::ReportRows, nullptr, sep);
  if (noStop) self->PopStopSignaledCheck();
  fcd->ReleaseConnection(side, tr, connFlags);
  if (rc < 0 && rc != static_cast<int32_t>(0x80000000u)) return rc;
  const bool canceled = rc > 0 && (rc & CQVThread::ResultCanceled);
  if (!canceled && executed == 0) {
    CQVMsg::Get().Log(LOGTYPE::WARNING, "Script must have at least one statement");
    return 0;
  }
  CQVMsg::Get().LogBlank(LOGTYPE::STATUS);
  if (canceled) CQVMsg::Get().Log(LOGTYPE::WARNING, "Script was canceled by user");
  const std::string ex = std::to_string(executed), er = std::to_string(errors);
  const std::string label = kind.GetLabel();
  const std::string line =
      op == SYNCDATAOP::None
          ? QVFormatMessage("%1!s! '%2!s!' - %3!d! command(s) executed, %4!d! error(s)",
                            {label.c_str(), name.c_str(), ex.c_str(), er.c_str()})
          : QVFormatMessage("%5!s! %1!s! '%2!s!' - %3!d! command(s) executed, %4!d! error(s)",
                            {label.c_str(), name.c_str(), ex.c_str(), er.c_str(), object.c_str()});
  CQVMsg::Get().Log(LOGTYPE::STATUS, line.c_str());
  return rc;
}

std::unique_ptr<COstrelScriptAs> COstrelCmpDyn::CreateScriptAs(int side, const OBJECTTYPE& kind,
                                                              const SCRIPTAS_TYPE& as) {
  return cmpscriptas::Create(GetFcd(), side, kind, as);
}

int32_t COstrelCmpDyn::ScriptReseedIdentityColumn(COstrelScriptAs& engine, const IDENTITYCOL& handling,
                                                  uint32_t options) {
  return handling.HasScriptAsType() ? engine.ScriptAs(handling.GetScriptAsType(), options) : -1;
}

int32_t COstrelCmpDyn::ScriptForeignKeysAs(COstrelScriptAs&, uint32_t) { return -1; }

int32_t COstrelCmpDyn::ExecuteScriptText(int side, const std::string& text, const char* what, bool noStop) {
  COstrelFcd* fcd = GetFcd();
  if (!fcd || text.empty()) return -1;
  const unsigned long connFlags = noStop ? kWholeAutoCommitNoStop : kWholeAutoCommit;
  CQVTr* tr = fcd->AcquireConnection(side, connFlags);
  if (!tr) {
    CQVMsg::Get().Log(LOGTYPE::ERR,
                      QVFormatMessage("Failed to acquire connection to execute %1!s!", {what}).c_str());
    return -1;
  }
  CQVThread* self = CQVThread::GetWorkerThread();
  if (noStop && self) self->PushStopSignaledCheck(false);
  int64_t executed = 0, errors = 0;
  CQVSQLTextA stream(text.c_str(), text.size());
  const int32_t rc = ExecuteSQLStream(stream, *tr, nullptr, what, executed, errors, -1,
                                      EXECSQL::LogSQL | EXECSQL::ReportRows, nullptr, nullptr);
  if (noStop && self) self->PopStopSignaledCheck();
  fcd->ReleaseConnection(side, tr, connFlags);
  return rc;
}

bool COstrelCmpDyn::CanDescribeOtherSide(int side) {
  CDOstrelCmpDyn* other = GetDoDyn(side ^ 1);
  if (!other || other->IsSetNA()) return false;
  CQVSQLColumns cols;
  return other->GetResultSetInfo(cols) == 0;
}

int32_t COstrelCmpDyn::ExecuteExistingRows(const EXISTING_ROWS& kind, int side) {
  COstrelFcd* fcd = GetFcd();
  if (!fcd) return -1;
  const std::string table = GetSQLTableName(side) ? GetSQLTableName(side) : "";
  // A where clause that cannot be used would delete by a text that is not
  // the user's condition here, or leave the other side unread there.
  for (int s : {side, side ^ 1}) {
    CDOstrelCmpDyn* d = GetDoDyn(s);
    if (!d || !d->IsSelectRefused()) continue;
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Existing rows of %1!s! were not removed because the where "
                                                    "clause of the %2!s! side cannot be used",
                                                    {table.c_str(), s == side ? "target" : "other"})
                                        .c_str());
    return -1;
  }
  // The target is emptied in auto-commit before the other side is read: when
  // that side's select cannot even be described, the rows would be lost for
  // nothing.
  if (!CanDescribeOtherSide(side)) {
    CQVMsg::Get().Log(LOGTYPE::ERR, QVFormatMessage("Existing rows of %1!s! were not removed because the select "
                                                    "of the other side cannot be described",
                                                    {table.c_str()})
                                        .c_str());
    return -1;
  }
  CQVTr* tr = fcd->AcquireConnection(side, kWholeAutoCommit);
  if (!tr) return -1;
  const std::string quoted = QuoteTableName(*tr, table);
  const std::string where = GetWhereClauseText(side);
  int32_t rc = -1;
  if (quoted.empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The target table name cannot be used in a statement",
                                 "Execute SQL", 0, "Execute", -1);
  } else {
    CQVMsg::Get().LogBlank(LOGTYPE::STATUS);
    if (kind == EXISTING_ROWS::Truncate)
      CQVMsg::Get().Log(LOGTYPE::STATUS, QVFormatMessage("Truncating %1!s!", {table.c_str()}).c_str());
    else
      CQVMsg::Get().Log(LOGTYPE::STATUS, QVFormatMessage(where.empty() ? "Deleting all rows from %1!s!"
                                                                       : "Deleting rows from %1!s!",
                                                         {table.c_str()})
                                             .c_str());
    if (kind == EXISTING_ROWS::Truncate && !where.empty())
      CQVMsg::Get().Log(LOGTYPE::WARNING,
                        QVFormatMessage("Delete will be used instead of truncate to clear %1!s! existing rows "
                                        "because item has a where clause ",
                                        {table.c_str()})
                            .c_str());
    const std::string sql =
        // The clause stands apart from the statement, as in the side's select.
        !where.empty() ? QVFormatMessage("delete from %1!s! where (%2!s!\n)", {quoted.c_str(), where.c_str()})
        : kind == EXISTING_ROWS::Truncate ? QVFormatMessage("truncate table %1!s!", {quoted.c_str()})
                                          : QVFormatMessage("delete from %1!s!", {quoted.c_str()});
    int64_t executed = 0, errors = 0;
    CQVSQLTextA stream(sql.c_str(), sql.size());
    rc = ExecuteSQLStream(stream, *tr, nullptr, "script", executed, errors, -1,
                          EXECSQL::LogSQL | EXECSQL::ReportRows, nullptr, nullptr);
  }
  fcd->ReleaseConnection(side, tr, kWholeAutoCommit);
  return rc;
}
