// MySQL-group drivers count the rows an update changed, not the rows it
// matched, unless the connection asks for found rows: writing a row back with
// the values it already holds would look like an update that found no row.
// Such a connection is made again with the driver's found-rows flag (bit 2
// of its OPTION attribute) added to what it was given.
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/odbc/qvtrdialect.h"
#include "qvcom/report/qvmsg.h"

namespace {

constexpr unsigned long long FOUND_ROWS = 2;

bool ParseOption(const std::string& text, unsigned long long& v) {
  v = 0;
  if (text.empty()) return true;
  char* end = nullptr;
  v = std::strtoull(text.c_str(), &end, 10);
  return end && *end == '\0';
}

// Overwrites a text that held a password before it is freed.
void Wipe(std::string& s) {
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

}  // namespace

bool CQVTr::FoundRowsConnStr(const std::string& given, std::string& amended, std::string* unread) {
  std::string v;
  qvconnstr::tagAttrSpan span;
  unsigned long long flags = 0;
  if (unread) unread->clear();
  auto parse = [&](const std::string& text) {
    if (ParseOption(text, flags)) return true;
    if (unread) *unread = text;
    return false;
  };
  for (const char* key : {"OPTION", "OPTIONS"}) {
    if (!qvconnstr::FindAttr(given, key, v, &span)) continue;
    // A value the driver would read otherwise than as flags is left to it.
    if (!parse(v) || (flags & FOUND_ROWS)) return false;
    amended = qvconnstr::ReplaceValue(given, span, std::to_string(flags | FOUND_ROWS));
    return true;
  }
  // None in the string: the data source's own flags are kept beside ours.
  std::string dsn, driver;
  if (qvconnstr::FindAttr(given, "DSN", dsn) && !qvconnstr::FindAttr(given, "DRIVER", driver) && !dsn.empty()) {
    for (const char* key : {"OPTION", "OPTIONS"}) {
      char buf[64] = {0};
      SQLGetPrivateProfileString(dsn.c_str(), key, "", buf, sizeof buf, "ODBC.INI");
      if (!*buf) continue;
      if (!parse(buf) || (flags & FOUND_ROWS)) return false;
      break;
    }
  }
  amended = qvconnstr::AppendAttr(given, "OPTION", std::to_string(flags | FOUND_ROWS));
  return true;
}

int16_t CQVTr::AskFoundRows(std::string& given, int16_t rc, void* hwnd) {
  std::string name, ver;
  if (QVSqlFailed(GetInfoText(SQL_DBMS_NAME, name, 513))) return rc;
  GetInfoText(SQL_DBMS_VER, ver, 129);
  if (!qvdialect::IsGroup(qvdialect::Recognise(name.c_str(), ver.c_str()), qvdialect::Group::MySQL)) return rc;
  std::string amended, unread;
  if (!FoundRowsConnStr(given, amended, &unread)) {
    if (!unread.empty())
      Report(MSGTYPE::WARNING,
             QVFormatMessage("The driver's OPTION value '%1!s!' is not a decimal number, so the found-rows option was "
                             "not added to it; an update that leaves a row unchanged may be reported as finding no "
                             "row. Write the OPTION flags as a decimal number",
                             {unread})
                 .c_str(),
             "Connect to Database", "Connect", rc);
    return rc;
  }
  SQLDisconnect(m_hdbc);
  SQLRETURN r = Reconnect(amended, hwnd);
  Wipe(amended);
  if (QVSqlOk(r)) return r;
  // The driver would not take the flag: connect as asked, and say what follows.
  Diagnose(r, "Connect");
  ReportFoundRowsRefused(r);
  return Reconnect(given, hwnd);
}

void CQVTr::ReportFoundRowsRefused(int32_t rc) {
  Report(MSGTYPE::WARNING,
         "The driver did not accept the found-rows option; an update that leaves a row unchanged may be reported "
         "as finding no row",
         "Connect to Database", "Connect", rc);
}

int16_t CQVTr::Reconnect(std::string& cs, void* hwnd) {
  SQLCHAR out[1024];
  SQLSMALLINT outLen = 0;
  SQLSMALLINT len = cs.size() <= 0x7FFF ? static_cast<SQLSMALLINT>(cs.size()) : SQL_NTS;
  SQLRETURN r = SQLDriverConnect(m_hdbc, static_cast<SQLHWND>(hwnd), reinterpret_cast<SQLCHAR*>(cs.data()), len, out,
                                 sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
  memset(out, 0, sizeof out);
  return r;
}
