// SQLite's and psqlODBC's drivers read a whole result into memory inside
// SQLExecute unless the connection asks them to stream: a million-row select
// then costs its rows twice over, once in the driver and once in the data
// object, and the first row waits for the last. A connection made for
// reading large results is connected again with the driver's own switch.
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "platform/dataprotect.h"
#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The key is set in the string, or in the data source the string names.
bool IsSet(const std::string& given, const char* key) {
  std::string v, dsn, driver;
  if (qvconnstr::FindAttr(given, key, v)) return true;
  if (!qvconnstr::FindAttr(given, "DSN", dsn) || qvconnstr::FindAttr(given, "DRIVER", driver) || dsn.empty())
    return false;
  char buf[64] = {0};
  SQLGetPrivateProfileString(dsn.c_str(), key, "", buf, sizeof buf, "ODBC.INI");
  return *buf != '\0';
}

// The attribute set to value: in place when the string has it, else added.
std::string SetAttr(const std::string& cs, const char* key, const std::string& value) {
  std::string v;
  qvconnstr::tagAttrSpan span;
  return qvconnstr::FindAttr(cs, key, v, &span) ? qvconnstr::ReplaceValue(cs, span, value)
                                                : qvconnstr::AppendAttr(cs, key, value);
}

}  // namespace

bool CQVTr::StreamingConnStr(const std::string& given, const std::string& driverFile, std::string& amended,
                             const std::string* completed) {
  // The driver's completed string names every switch with its default: what
  // the user chose is read from the string given.
  const std::string& base = completed ? *completed : given;
  if (Contains(driverFile, "sqlite3odbc")) {
    if (IsSet(given, "StepAPI")) return false;
    amended = SetAttr(base, "StepAPI", "1");
    return true;
  }
  if (Contains(driverFile, "psqlodbc")) {
    // The user's own choice of cursor use or block size stands.
    if (IsSet(given, "UseDeclareFetch") || IsSet(given, "Fetch")) return false;
    amended = SetAttr(SetAttr(base, "UseDeclareFetch", "1"), "Fetch", std::to_string(kStreamFetchRows));
    return true;
  }
  return false;
}

int16_t CQVTr::AskStreaming(const std::string& given, std::string& completed, int16_t rc, void* hwnd) {
  std::string driverFile, amended;
  if (QVSqlFailed(GetInfoText(SQL_DRIVER_NAME, driverFile, 513))) return rc;
  // The string given is amended, not the driver's completed one: SQLite's
  // names an empty DSN and no driver, which the driver manager cannot open.
  if (!StreamingConnStr(given, driverFile, amended)) return rc;
  SQLDisconnect(m_hdbc);
  SQLRETURN r = Reconnect(amended, hwnd);
  plt::WipeString(amended);
  if (QVSqlOk(r)) return r;
  // Reading whole results is slower, not wrong: connect as before (what a
  // driver dialog completed, else what was given).
  Diagnose(r, "Connect");
  r = Reconnect(completed, hwnd);
  if (QVSqlOk(r)) return r;
  std::string again(given);
  r = Reconnect(again, hwnd);
  plt::WipeString(again);
  return r;
}
