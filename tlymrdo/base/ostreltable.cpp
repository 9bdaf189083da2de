#include "tlymrdo/base/ostreltable.h"

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtrdialect.h"

namespace ostreltable {

void ReportRetrieveError(const char* table, const std::string& tail, int16_t rc, const char* routine) {
  std::string text = std::string("Error retrieving ") + (table ? table : "") + tail;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, routine, rc);
}

const char* AuditNow(const CQVSQLStmt& stmt) {
  CQVTr* tr = stmt.GetTransObject();
  if (tr) {
    // The schema's insert time has fractions of a second on these products,
    // their plain "now" has none: a row updated within its first second
    // would read as updated before it was inserted.
    const DBMSTYPE& d = tr->GetDBMSType();
    if (d.Is(DBMSTYPE::SQLite)) return "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')";
    if (d.GetGroup().Is(DBMSGroup::MySQL)) return "now(6)";
  }
  return stmt.GetNow();
}

std::string NowAndUserSQL(const CQVSQLStmt& stmt) {
  const char* now = AuditNow(stmt);
  const char* user = stmt.GetUser();
  std::string sql = std::string("select ") + (now ? now : "") + ", " + (now ? now : "") + ", " + (user ? user : "");
  CQVTr* tr = stmt.GetTransObject();
  if (tr && qvdialect::IsSelectFromClauseRequired(tr->GetDBMSTypePtr())) {
    const char* from = qvdialect::GetOneRowFromClause(tr->GetDBMSTypePtr());
    if (from && *from) sql += std::string(" ") + from;
  }
  return sql;
}

const char* NativeIdentitySQL(const CQVSQLStmt& stmt) {
  CQVTr* tr = stmt.GetTransObject();
  return tr ? tr->GetDBMSType().GetLastIdentitySQL() : nullptr;
}

}  // namespace ostreltable
