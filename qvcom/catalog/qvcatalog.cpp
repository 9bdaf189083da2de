#include "qvcom/catalog/qvcatalog.h"

#include <sql.h>
#include <sqlext.h>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvtr.h"

std::string QVEscapeSearchPattern(CQVTr* tr, const char* text) {
  if (!text) return std::string();
  std::string in(text);
  if (!tr || !tr->Gethdbc() || in.find_first_of("_%") == std::string::npos) return in;
  char esc[8] = {};
  SQLSMALLINT len = 0;
  SQLRETURN rc = SQLGetInfo(static_cast<SQLHDBC>(tr->Gethdbc()), SQL_SEARCH_PATTERN_ESCAPE, esc, sizeof esc, &len);
  if (QVSqlFailed(rc) || len <= 0 || !esc[0]) return in;
  const std::string e(esc, static_cast<size_t>(len) < sizeof esc ? static_cast<size_t>(len) : sizeof esc - 1);
  std::string out;
  out.reserve(in.size() * 2);
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '_' || in[i] == '%' || in.compare(i, e.size(), e) == 0) out += e;
    out += in[i];
  }
  return out;
}

int16_t QVCatalogCallAllowed(CQVTr* tr, const char* caption, const char* routine) {
  if (!tr || !tr->NoCatInTran()) return 0;
  int16_t rc = 0;
  if (tr->IsAutoCommit(rc)) return 0;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                               "Catalogue information cannot be read while a transaction is open on this data source",
                               caption, 0, routine, -1);
  return -1;
}
