// The switches a connection asks of its driver (found rows, streaming) go
// into the first connect when the string tells which driver it leads to: the
// connect-again that asks for them once the driver has answered would double
// the cost of opening a side, and a PostgreSQL login is the dear part of it.
// A string whose driver is only known once connected (a file data source, an
// unknown driver) is still asked afterwards.
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

#include "platform/dataprotect.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"

namespace {

bool IsMariaDBDriver(const std::string& driverFile) { return driverFile.find("maodbc") != std::string::npos; }

}  // namespace

int CQVTr::SwitchesConnStr(const std::string& given, bool stream, std::string& amended) {
  const std::string driverFile = DriverFileOf(given);
  if (driverFile.empty()) return 0;
  std::string out = given, next;
  int added = 0;
  if (IsMariaDBDriver(driverFile) && FoundRowsConnStr(out, next)) {
    plt::WipeString(out);
    out = std::move(next);
    added |= kSwitchFoundRows;
  }
  // The user's choice is read from the string given; the switches go into
  // what was amended so far.
  if (stream && StreamingConnStr(given, driverFile, next, &out)) {
    plt::WipeString(out);
    out = std::move(next);
    added |= kSwitchStream;
  }
  plt::WipeString(next);
  if (added)
    amended = std::move(out);
  else
    plt::WipeString(out);
  return added;
}

bool CQVTr::IsLoginFailure(const std::string& driverFile) {
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {0};
    SQLCHAR text[8];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLRETURN r = SQLGetDiagRec(SQL_HANDLE_DBC, m_hdbc, i, state, &native, text, sizeof text, &len);
    if (QVSqlFailed(r)) return false;
    // Connection exceptions, refused authorizations, time-outs.
    const std::string_view s(reinterpret_cast<const char*>(state));
    if (s.starts_with("08") || s.starts_with("28") || s.starts_with("HYT")) return true;
    // MariaDB's client names its own failures to reach the server (its
    // errors 2000-2999: no such host, refused, lost) a general error.
    if (IsMariaDBDriver(driverFile) && native >= 2000 && native < 3000) return true;
  }
}

std::string CQVTr::FirstDiagText() {
  SQLCHAR state[6] = {0};
  SQLCHAR text[1024] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  if (QVSqlFailed(SQLGetDiagRec(SQL_HANDLE_DBC, m_hdbc, 1, state, &native, text, sizeof text, &len))) return {};
  return reinterpret_cast<const char*>(text);
}
