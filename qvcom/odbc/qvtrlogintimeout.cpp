// A server that takes the TCP connection and then never answers (a hung
// server, a port forwarded to nothing) holds a connect for as long as it
// stays silent unless the connect has a time-out: the opening of a comparison
// could then not be stopped, nor the program ended. psqlODBC takes the time-out
// from SQL_ATTR_LOGIN_TIMEOUT; MariaDB's driver ignores that attribute while it
// waits for the server's greeting and reads its own CONN_TIMEOUT instead. The
// SQLite driver ignores the attribute: its lock wait (Timeout=) is untouched.
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <string>

#include "platform/dataprotect.h"
#include "qvcom/odbc/qvconnstr.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"

namespace {

std::atomic<uint32_t> g_nLoginTimeout{CQVTr::kLoginTimeoutDflt};

constexpr const char* kMariaDBTimeoutKey = "CONN_TIMEOUT";

// A key of the data source of that name in the driver manager's files.
std::string DsnValue(const std::string& dsn, const char* key, const char* file) {
  char buf[512] = {0};
  SQLGetPrivateProfileString(dsn.c_str(), key, "", buf, sizeof buf, file);
  return buf;
}

// The string names its data source only (a DRIVER given as well wins).
bool DataSourceOf(const std::string& given, std::string& dsn) {
  std::string driver;
  return qvconnstr::FindAttr(given, "DSN", dsn) && !dsn.empty() && !qvconnstr::FindAttr(given, "DRIVER", driver);
}

}  // namespace

void CQVTr::SetLoginTimeout(uint32_t seconds) { g_nLoginTimeout = seconds; }

uint32_t CQVTr::GetLoginTimeout() { return g_nLoginTimeout; }

std::string CQVTr::DriverFileOf(const std::string& given) {
  std::string driver, dsn;
  if (!qvconnstr::FindAttr(given, "DRIVER", driver)) {
    if (!DataSourceOf(given, dsn)) return {};
    driver = DsnValue(dsn, "Driver", "ODBC.INI");
  }
  // A data source or a string may name the library itself.
  if (driver.find('/') != std::string::npos || driver.empty()) return driver;
  return DsnValue(driver, "Driver", "ODBCINST.INI");
}

bool CQVTr::LoginTimeoutConnStr(const std::string& given, const std::string& driverFile, uint32_t seconds,
                                std::string& amended) {
  if (seconds == 0 || driverFile.find("maodbc") == std::string::npos) return false;
  // The user's own time-out stands, in the string or in the data source.
  std::string value, dsn;
  if (qvconnstr::FindAttr(given, kMariaDBTimeoutKey, value)) return false;
  if (DataSourceOf(given, dsn) && !DsnValue(dsn, kMariaDBTimeoutKey, "ODBC.INI").empty()) return false;
  amended = qvconnstr::AppendAttr(given, kMariaDBTimeoutKey, std::to_string(seconds));
  return true;
}

int16_t CQVTr::PrepareLoginTimeout(void* hdbc, std::string& cs, uint32_t seconds) {
  if (seconds == 0) return SQL_SUCCESS;
  const SQLRETURN rc = SQLSetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_LOGIN_TIMEOUT,
                                         reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(seconds)),
                                         SQL_IS_UINTEGER);
  std::string amended;
  if (LoginTimeoutConnStr(cs, DriverFileOf(cs), seconds, amended)) {
    plt::WipeString(cs);
    cs = std::move(amended);
  }
  return rc;
}

void CQVTr::SetLoginTimeoutOf(const tagConnectOption& option, std::string& cs) {
  const uint32_t seconds =
      option.m_nLoginTimeout >= 0 ? static_cast<uint32_t>(option.m_nLoginTimeout) : GetLoginTimeout();
  const int16_t rc = PrepareLoginTimeout(m_hdbc, cs, seconds);
  // A driver without the attribute connects as before: a warning, no failure.
  if (QVSqlFailed(rc)) Diagnose(rc, "Connect");
}
