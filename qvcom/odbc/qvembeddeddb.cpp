#include "qvcom/odbc/qvembeddeddb.h"

#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"

const char* const CQVEmbeddedDB::EMBEDDED_DRIVER_NAME = "SQLite3";
const char* const CQVEmbeddedDB::DEFAULT_USER_ID = "SYSDBA";

namespace {
std::mutex g_embeddedLock;
std::string g_strUserID = CQVEmbeddedDB::DEFAULT_USER_ID;
std::string g_strPassword;
}  // namespace

std::string CQVEmbeddedDB::GetUserID() {
  std::lock_guard g(g_embeddedLock);
  return g_strUserID;
}
void CQVEmbeddedDB::SetUserID(const std::string& user) {
  std::lock_guard g(g_embeddedLock);
  g_strUserID = user;
}
std::string CQVEmbeddedDB::GetPassword() {
  std::lock_guard g(g_embeddedLock);
  return g_strPassword;
}
void CQVEmbeddedDB::SetPassword(const std::string& password) {
  std::lock_guard g(g_embeddedLock);
  g_strPassword = password;
}

std::string CQVEmbeddedDB::GetDriverFileName(const std::string& file) {
  // The driver opens a name beginning with "file:" as a URI (another file,
  // or a database in memory that vanishes with the connection), and
  // ":memory:" as memory. An absolute path begins with "/", so it is always
  // the file it names.
  if (file.empty() || file.front() == '/') return file;
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(file, ec);
  // Without a current folder the relative name still cannot start a URI.
  return ec ? "./" + file : abs.string();
}

std::string CQVEmbeddedDB::GetConnectString(const char* databaseFile) {
  // The file name comes from the user: written so it cannot add attributes.
  // The SQLite driver has no users, so the administrator pair is not sent.
  // The driver enforces foreign keys only when asked: the repository's
  // cascading deletes depend on them.
  return CQVTr::ConnectAttr("DRIVER", EMBEDDED_DRIVER_NAME) + ";" +
         CQVTr::ConnectAttr("DATABASE", GetDriverFileName(databaseFile ? databaseFile : "")) + ";FKSupport=1";
}

bool CQVEmbeddedDB::CheckPathLength(const std::string& file, const char* caption, const char* routine) {
  // SQLite opens a file by its full path, and refuses one longer than its
  // limit with no more than "unable to open database file".
  std::error_code ec;
  const std::string full = file.empty() ? file : std::filesystem::absolute(file, ec).lexically_normal().string();
  if (ec || full.size() <= MAX_PATH_BYTES) return true;
  std::string text = QVFormatMessage(
      "Database file name %1!s! is too long: its full path %2!s! has %3!u! bytes, and SQLite opens no path longer "
      "than %4!u! bytes. Choose a shorter folder or file name",
      {file, full, unsigned(full.size()), unsigned(MAX_PATH_BYTES)});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption, 0, routine, 0);
  return false;
}

bool CQVEmbeddedDB::CheckFileName(const std::string& file, const char* caption, const char* routine) {
  if (!CheckPathLength(file, caption, routine)) return false;
  // The SQLite driver reads no braces in its connection string, so a name
  // that would need them could smuggle in attributes (another database, an
  // extension library to load): refuse it.
  if (CQVTr::IsPlainConnectValue(file)) return true;
  std::string text = QVFormatMessage(
      "Database file name %1!s! contains a character the driver cannot take (\";\", \"{\", \"}\" or an edge "
      "blank)",
      {file});
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption, 0, routine, 0);
  return false;
}

int16_t CQVEmbeddedDB::CreateDatabase(const char* databaseFile, uint32_t pageSize) {
  std::string file = databaseFile ? databaseFile : "";
  if (!CheckFileName(file, "Create Embedded Database", "CreateDatabase")) return -1;
  // Creating the file exclusively refuses an existing one and leaves no gap in
  // which another process could put one in its place.
  int fd = file.empty() ? -1 : open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (!file.empty() && errno != EEXIST) {
      CQVMsg::Get().GetLastError("Create Embedded Database", file.c_str(), 0, "CreateDatabase");
      return -1;
    }
    std::string text = QVFormatMessage(
        "Database file %1!s! is an existing file\nCan not create a new database for an existing file.  File is left "
        "unchanged",
        {file});
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Create Embedded Database", 0, "CreateDatabase", 0);
    return -1;
  }
  close(fd);

  int16_t result;
  {
    CQVTr tr;
    tr.SetName(file.c_str());
    std::string cs = GetConnectString(file.c_str());
    result = tr.Connect(cs.c_str());
    if (QVSqlOk(result)) {
      // An empty file is a database only once its header is written.
      std::string sql[2] = {"PRAGMA page_size = " + std::to_string(pageSize), "PRAGMA user_version = 0"};
      for (const auto& s : sql) {
        if (pageSize == 0 && &s == &sql[0]) continue;
        CQVSQLStmt stmt;
        stmt.SetTransObject(&tr);
        stmt.SetSQL(s.c_str(), STMTTYPE::OTHER);
        bool canceled;
        int16_t rc = stmt.InitSQLStmt();
        if (QVSqlOk(rc)) rc = stmt.Execute(canceled);
        if (QVSqlFailed(rc) && rc != SQL_NO_DATA) result = rc;
        stmt.ClearTransObject();
      }
      if (tr.IsTransactionCapable() && QVSqlOk(result)) {
        const int16_t rc = tr.Commit();
        if (QVSqlFailed(rc)) result = rc;
      }
    }
    tr.Disconnect();
  }
  if (QVSqlFailed(result)) unlink(file.c_str());
  return result;
}
