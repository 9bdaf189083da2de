#include "qvcom/odbc/qvdiskfull.h"
#include "qvcom/odbc/qvsqlreturn.h"

#include <sql.h>
#include <sqlext.h>
#include <strings.h>
#include <sys/statvfs.h>

namespace {

// Less room than this is a full disk: SQLite grows its files by pages and
// its shared-memory index by 32 KiB at a time.
constexpr unsigned long long kNoRoom = 1024 * 1024;

std::string InfoText(SQLHDBC hdbc, SQLUSMALLINT what) {
  char buf[1024] = {0};
  SQLSMALLINT len = 0;
  if (QVSqlFailed(SQLGetInfo(hdbc, what, buf, sizeof buf, &len))) return {};
  return buf;
}

}  // namespace

std::string QVDiskFullText(void* hdbc, int32_t native, const std::string& text) {
  // SQLITE_IOERR and SQLITE_FULL, with or without their extended codes.
  const int32_t primary = native & 0xff;
  if (!hdbc || (primary != 10 && primary != 13)) return text;
  if (strcasecmp(InfoText(hdbc, SQL_DBMS_NAME).c_str(), "SQLite") != 0) return text;
  const std::string file = InfoText(hdbc, SQL_DATABASE_NAME);
  struct statvfs fs {};
  if (file.empty() || statvfs(file.c_str(), &fs) != 0) return text;
  const unsigned long long room = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  if (room >= kNoRoom) return text;
  return "disk full: no room is left on the file system of '" + file + "'";
}
