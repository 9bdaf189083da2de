/*
 * Asks the ODBC driver manager for its installed drivers and looks, ignoring case, for the one the
 * embedded database needs; a list that cannot be read ends in the same message as an absent
 * driver.
 */
#include "tlymcom/datasource/ostrelutil.h"

#include <odbcinst.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/report/qvmsg.h"

COstrelUtil& COstrelUtil::Get() {
  static COstrelUtil instance;
  return instance;
}

bool COstrelUtil::GetInstalledDrivers(std::vector<std::string>& out) {
  out.clear();
  std::vector<char> buf(64 * 1024);
  WORD used = 0;
  // A WORD holds at most 65535, so the full 65536 would wrap to 0. The 65534 passed here fits and
  // leaves two spare bytes, which keeps the terminators written next inside the buffer.
  if (!SQLGetInstalledDrivers(buf.data(), static_cast<WORD>(buf.size() - 2), &used)) return false;
  buf[std::min<size_t>(used, buf.size() - 2)] = '\0';
  buf[buf.size() - 1] = '\0';
  // Names separated by zero bytes, ended by an empty one.
  for (const char* p = buf.data(); *p && p < buf.data() + buf.size(); p += std::strlen(p) + 1) out.emplace_back(p);
  return true;
}

int32_t COstrelUtil::CheckEmbeddedDriver() {
  std::vector<std::string> drivers;
  const char* driver = CQVEmbeddedDB::EMBEDDED_DRIVER_NAME;
  if (GetInstalledDrivers(drivers)) {
    for (const auto& d : drivers)
      if (strcasecmp(d.c_str(), driver) == 0) return 0;
  }
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR,
      QVFormatMessage("The ODBC driver \"%1!s!\" that holds the embedded repository is not installed.\n"
                      "Install the package %2!s! (as root: apt-get install %2!s!), then try again.",
                      {driver, EMBEDDED_DRIVER_PACKAGE}),
      "SQLite ODBC Driver", 0, "CheckEmbeddedDriver", -1);
  return -1;
}
