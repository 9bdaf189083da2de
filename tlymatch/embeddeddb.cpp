#include "tlymatch/embeddeddb.h"

#include <fcntl.h>
#include <signal.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/odbcprocess.h"
#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvdiskfull.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/datasource/ostrelutil.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"

namespace tlyapp {

std::string DefaultDatabaseFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data && *data)
    base = data;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    return {};
  return (base / "tallymatch" / "tallymatch.db").string();
}

std::string ProfileDatabaseFile() {
  const std::string folder = std::filesystem::path(DefaultDatabaseFile()).parent_path().string();
  return (std::filesystem::path(folder) / COstrelDsSetup::GetEmbeddedDBFileName(plt::GetAppProfileName())).string();
}

bool IsRepositoryToBeMade(const std::string& file) {
  namespace fs = std::filesystem;
  if (file.empty()) return false;
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (st.type() == fs::file_type::not_found) return !fs::is_symlink(fs::symlink_status(file, ec));
  return fs::is_regular_file(st) && fs::file_size(file, ec) == 0 && !ec;
}

std::string MissingUserFolders() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A shared folder such as /tmp would put one user's profile and repository
  // where others can read and replace them.
  if (!(config && *config == '/') && !set("HOME"))
    return "Neither HOME nor XDG_CONFIG_HOME is set: there is no folder of the user's for the profile";
  if (!set("XDG_DATA_HOME") && !set("HOME"))
    return "Neither HOME nor XDG_DATA_HOME is set: there is no folder of the user's for the repository";
  return {};
}


// Gives a new embedded database the repository's tables and level, by the
// scripts of the Sql folder installed with the program. The repository is
// built in a new file beside the target and moved into place only once every
// statement succeeded, so that a start killed or failing halfway leaves no
// file that the next start would take for a repository. `replace` is set
// when the target is an empty file that the new one takes the place of.
int CreateEmbeddedRepository(const std::string& file, bool replace) {
  namespace fs = std::filesystem;
  const char* caption = "Create Embedded Database";
  COstrelRepScripts scripts;
  if (scripts.GetSqlFolder().empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The repository scripts (the Sql folder) were not found next to the program",
                                 caption, 0, "CreateEmbeddedRepository", -1);
    return -1;
  }
  // An empty file reached through a link is replaced where it lies.
  std::error_code ec;
  fs::path target = replace ? fs::canonical(file, ec) : fs::path(file);
  if (ec) {
    Fail(QVFormatMessage("Cannot reach database file %1!s!: %2!s!", {file, ec.message()}), caption);
    return -1;
  }
  fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string part =
      (folder / ("." + target.filename().string() + ".creating-" + std::to_string(getpid()))).string();
  // A part of this process id can only be left by an earlier process.
  fs::remove(part, ec);
  if (QVSqlFailed(CQVEmbeddedDB::CreateDatabase(part.c_str(), 4096))) return -1;
  int rc = -1;
  {
    // The repository wizard's engine runs the creation, without a window.
    COstrelRepWizard wizard(0, nullptr);
    wizard.SetSqlFolder(scripts.GetSqlFolder());
    wizard.SetScratch(target.string());
    if (wizard.ConnectString(CQVEmbeddedDB::GetConnectString(part.c_str()), "Embedded repository") == 0) {
      wizard.SetAction(REPWIZ_ACTION::CREATE);
      if (wizard.CreateRepository(COstrelRepWizard::KEEP_LOG) == 0) {
        wizard.Join();
        rc = wizard.GetResult() == 0 ? 0 : -1;
      }
      wizard.Disconnect();
    }
  }
  // On the disk before it takes the target's name.
  if (rc == 0) {
    int fd = open(part.c_str(), O_RDONLY | O_CLOEXEC);
    int err = fd < 0 || fsync(fd) != 0 ? errno : 0;
    if (fd >= 0) close(fd);
    if (err != 0) {
      Fail(QVFormatMessage("Cannot write database file %1!s!: %2!s!", {part, std::strerror(err)}), caption);
      rc = -1;
    }
  }
  if (rc == 0) {
    // A missing target is linked, never replaced: another start may have put
    // its own repository there meanwhile, which is then the one used.
    int moved = replace ? std::rename(part.c_str(), target.c_str()) : link(part.c_str(), target.c_str());
    if (moved != 0 && !(errno == EEXIST && !replace)) {
      Fail(QVFormatMessage("Cannot move the new repository %1!s! to %2!s!: %3!s!",
                           {part, target.string(), std::strerror(errno)}),
           caption);
      rc = -1;
    }
  }
  fs::remove(part, ec);
  return rc;
}

// An existing file must be an SQLite database: its first 16 bytes are this
// header. An empty file is one too (SQLite writes the header when it first
// writes to it).
int CheckHeader(const std::string& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(QVFormatMessage("Cannot read database file %1!s!: %2!s!", {file, std::strerror(errno)}), "Open Database");
    return -1;
  }
  char head[16];
  ssize_t n = read(fd, head, sizeof head);
  int err = errno;
  close(fd);
  if (n < 0) {
    Fail(QVFormatMessage("Cannot read database file %1!s!: %2!s!", {file, std::strerror(err)}), "Open Database");
    return -1;
  }
  if (n > 0 && (n < 16 || std::memcmp(head, "SQLite format 3", 16) != 0)) {
    Fail(QVFormatMessage("File %1!s! is not an SQLite database", {file}), "Open Database");
    return -1;
  }
  return 0;
}

// Checks the database file before anything connects to it; each refusal
// names its cause. 0 when the file can be opened or made, -1 when not
// (reported); `created` says that the repository is still to be made (no
// file, or an empty one).
int CheckDatabaseFile(const std::string& file, bool& created) {
  namespace fs = std::filesystem;
  created = false;
  if (file.empty()) {
    Fail("No database file given", "Open Database");
    return -1;
  }
  std::error_code ec;
  fs::file_status st = fs::symlink_status(file, ec);
  if (ec && st.type() != fs::file_type::not_found) {
    Fail(QVFormatMessage("Cannot reach database file %1!s!: %2!s!", {file, ec.message()}), "Open Database");
    return -1;
  }
  if (fs::is_symlink(st)) {
    st = fs::status(file, ec);
    if (st.type() == fs::file_type::not_found) {
      std::string target = fs::read_symlink(file, ec).string();
      Fail(QVFormatMessage("Database file %1!s! is a symbolic link to %2!s!, which does not exist", {file, target}),
           "Open Database");
      return -1;
    }
    if (ec) {
      Fail(QVFormatMessage("Cannot reach database file %1!s!: %2!s!", {file, ec.message()}), "Open Database");
      return -1;
    }
  }
  if (fs::exists(st)) {
    // An empty file is no repository yet: one is made to take its place.
    created = fs::is_regular_file(st) && fs::file_size(file, ec) == 0 && !ec;
    if (fs::is_directory(st)) {
      Fail(QVFormatMessage("Database file %1!s! is a folder, not a file", {file}), "Open Database");
      return -1;
    }
    if (!fs::is_regular_file(st)) {
      Fail(QVFormatMessage("Database file %1!s! is not a regular file", {file}), "Open Database");
      return -1;
    }
    return CheckHeader(file);
  }

  fs::path folder = fs::path(file).parent_path();
  if (folder.empty()) folder = ".";
  fs::create_directories(folder, ec);
  if (ec) {
    Fail(QVFormatMessage("Cannot create the folder %1!s! for database file %2!s!: %3!s!",
                         {folder.string(), file, ec.message()}),
         "Create Embedded Database");
    return -1;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    Fail(QVFormatMessage("Cannot create database file %1!s!: the folder %2!s! is not writable (%3!s!)",
                         {file, folder.string(), std::strerror(errno)}),
         "Create Embedded Database");
    return -1;
  }
  created = true;
  return 0;
}

// Runs one statement on a connection of the probe's own; 0 done, 1 refused
// because another process holds a lock, -1 refused otherwise with the
// driver's text in `error`.
int RunProbe(SQLHDBC dbc, const std::string& sql, std::string& error) {
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (QVSqlFailed(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
    error = "no statement handle";
    return -1;
  }
  SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
  if (QVSqlOk(rc)) {
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    if (cols > 0) rc = SQLFetch(st);
    if (rc == SQL_NO_DATA) rc = SQL_SUCCESS;
  }
  int result = 0;
  if (QVSqlFailed(rc)) {
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLGetDiagRec(SQL_HANDLE_STMT, st, 1, state, &native, msg, sizeof msg, &len);
    error = QVDiskFullText(dbc, native, reinterpret_cast<char*>(msg));
    // SQLITE_BUSY and SQLITE_LOCKED, as the driver passes them on.
    const bool locked = native == 5 || native == 6 || error.find("locked") != std::string::npos;
    result = locked ? 1 : -1;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  return result;
}

// Reads the database's catalogue on a short connection of its own before the
// real one is made, since connecting reads the database too and would wait
// for a lock without a word: a file the driver cannot read fails here, and a
// lock that another process holds is waited for, saying so, at most
// `timeout` seconds.
int WaitUntilReadable(const std::string& file, int timeout) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  std::string error;
  int r = -1;
  plt::PrepareOdbcDrivers();
  if (QVSqlOk(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
      QVSqlOk(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
      QVSqlOk(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    // The shortest lock wait the driver takes; NoCreat keeps it from making
    // a file that went away meanwhile.
    std::string cs = CQVEmbeddedDB::GetConnectString(file.c_str()) + ";Timeout=1;NoCreat=1";
    CQVTr::PrepareLoginTimeout(dbc, cs, CQVTr::GetLoginTimeout());
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                    nullptr, SQL_DRIVER_NOPROMPT);
    if (QVSqlOk(rc)) {
      const std::string read = "select count(*) from sqlite_master";
      r = RunProbe(dbc, read, error);
      if (r == 1) {
        CQVMsg::Get().Log(LOGTYPE::WARNING,
                          QVFormatMessage("Database %1!s! is locked by another process: waiting up to %2!d! seconds",
                                          {file, timeout})
                              .c_str());
        r = RunProbe(dbc, "PRAGMA busy_timeout = " + std::to_string(timeout * 1000), error);
        if (r == 0) r = RunProbe(dbc, read, error);
        if (r == 1)
          Fail(QVFormatMessage("Gave up waiting for the lock on database %1!s! after %2!d! seconds: %3!s!",
                               {file, timeout, error}),
               "Open Database");
      }
      SQLDisconnect(dbc);
    } else {
      SQLCHAR state[6] = {0}, msg[1024] = {0};
      SQLINTEGER native = 0;
      SQLSMALLINT len = 0;
      SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, msg, sizeof msg, &len);
      error = reinterpret_cast<char*>(msg);
    }
  } else {
    error = "the driver manager gave no handles";
  }
  if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  if (r < 0) Fail(QVFormatMessage("Cannot read database %1!s!: %2!s!", {file, error}), "Open Database");
  return r == 0 ? 0 : -1;
}

void Fail(const std::string& text, const char* caption) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption, 0, "main", -1);
}


// Removes what creations killed before they ended left beside the database:
// its part files (and their SQLite journals) named for a process that is
// gone. A part of a process still running is its creation's, and is kept.
void RemoveDeadParts(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> targets{fs::path(file)};
  if (fs::path real = fs::canonical(file, ec); !ec && real != targets.front()) targets.push_back(real);
  for (const fs::path& target : targets) {
    const std::string prefix = "." + target.filename().string() + ".creating-";
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = name.substr(prefix.size());
      const size_t digits = rest.find_first_not_of("0123456789");
      const std::string suffix = digits == std::string::npos ? std::string() : rest.substr(digits);
      if (digits == 0 || (!suffix.empty() && suffix != "-journal" && suffix != "-wal" && suffix != "-shm")) continue;
      const std::string number = rest.substr(0, digits);
      if (number.size() > 9) continue;
      const pid_t pid = static_cast<pid_t>(std::stol(number));
      if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

int PrepareEmbeddedRepository(const std::string& file, int lockTimeout, bool& created) {
  created = false;
  // A name the driver would split could add attributes of its own: refused
  // before anything is opened or created.
  if (!CQVEmbeddedDB::CheckFileName(file, "Open Database", "main")) return -1;
  // Without the driver nothing can be opened or made: the user is told the
  // package to install, not the driver manager's "can't open lib".
  if (COstrelUtil::Get().CheckEmbeddedDriver() != 0) return -1;
  RemoveDeadParts(file);
  if (CheckDatabaseFile(file, created) != 0) return -1;
  if (created && CreateEmbeddedRepository(file, std::filesystem::exists(file)) != 0) return -1;
  return WaitUntilReadable(file, lockTimeout);
}

namespace {

// The oldest repository level whose record a profile may still hold.
constexpr uint32_t kOldestRepositoryLevel = 107;

// Runs the update steps on the wizard's connected database: `name` is its
// repository's name in what is said, `subject` the database as a sentence
// begins with it. 0 (done, or nothing to do) or -1 (reported).
int UpdateConnectedRepository(COstrelRepWizard& wizard, const std::string& name, const std::string& subject) {
  const char* caption = "Update Repository";
  const int32_t from = wizard.GetRepositoryLevel();
  int rc = -1;
  if (from == COstrelRepWizard::CURRENT_LEVEL) {
    std::printf("Repository %s is at level %d already\n", name.c_str(), from);
    rc = 0;
  } else if (!wizard.AllowUpdate()) {
    Fail(from == COstrelTr::LEVEL_INCOMPLETE
             ? QVFormatMessage("%1!s! holds an unfinished repository, which cannot be updated", {subject})
         : from == 0 ? QVFormatMessage("%1!s! holds no repository to update", {subject})
                     : QVFormatMessage("The repository %1!s! is at level %2!d!, from which no update leads to "
                                       "level %3!d!",
                                       {name, from, COstrelRepWizard::CURRENT_LEVEL}),
         caption);
  } else {
    wizard.SetAction(REPWIZ_ACTION::UPDATE);
    if (wizard.CreateRepository(COstrelRepWizard::KEEP_LOG) == 0) {
      wizard.Join();
      rc = wizard.GetResult() == 0 ? 0 : -1;
    }
    if (rc == 0)
      std::printf("Updated the repository %s from level %d to level %d\n", name.c_str(), from,
                  COstrelRepWizard::CURRENT_LEVEL);
  }
  wizard.Disconnect();
  return rc;
}

bool FindSqlFolder(COstrelRepWizard& wizard) {
  COstrelRepScripts scripts;
  if (scripts.GetSqlFolder().empty()) {
    Fail("The repository scripts (the Sql folder) were not found next to the program", "Update Repository");
    return false;
  }
  wizard.SetSqlFolder(scripts.GetSqlFolder());
  return true;
}

}  // namespace

int UpdateEmbeddedRepository(const std::string& file, int lockTimeout) {
  const char* caption = "Update Repository";
  if (!CQVEmbeddedDB::CheckFileName(file, caption, "main")) return -1;
  bool missing = false;
  if (CheckDatabaseFile(file, missing) != 0) return -1;
  if (missing) {
    Fail(QVFormatMessage("Database file %1!s! holds no repository to update", {file}), caption);
    return -1;
  }
  if (WaitUntilReadable(file, lockTimeout) != 0) return -1;
  COstrelRepWizard wizard(0, nullptr);
  if (!FindSqlFolder(wizard)) return -1;
  if (wizard.ConnectString(CQVEmbeddedDB::GetConnectString(file.c_str()), file) != 0) return -1;
  return UpdateConnectedRepository(wizard, file, "Database " + file);
}

int UpdateProfileRepository(const std::string& file, int lockTimeout) {
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  int32_t entry = setup.GetRepositry();
  // A program of an older level recorded its repository under that level's
  // name: the newest such record is the repository this profile uses, and
  // once it is brought up to this level the profile names it for this level.
  bool adopted = false;
  for (uint32_t level = COstrelDsSetup::REPOSITORY_LEVEL - 1; entry < 0 && level >= kOldestRepositoryLevel; --level) {
    entry = setup.GetRepositoryID(level);
    adopted = entry >= 0;
  }
  // The profile's own embedded file is where the batch finds it too.
  if (entry < 0 || setup.IsEmbedded(static_cast<uint32_t>(entry))) return UpdateEmbeddedRepository(file, lockTimeout);
  tagDataSourceEntry ds;
  if (setup.GetEntry(static_cast<uint32_t>(entry), ds) != 0) return -1;
  COstrelRepWizard wizard(static_cast<uint32_t>(entry), nullptr);
  if (!FindSqlFolder(wizard)) return -1;
  if (wizard.Connect() != 0) return -1;
  const int rc = UpdateConnectedRepository(wizard, "of data source '" + ds.m_strName + "'",
                                           "Data source '" + ds.m_strName + "'");
  if (rc == 0 && adopted && setup.SetRepository(static_cast<uint32_t>(entry)) != 0) return -1;
  return rc;
}

}  // namespace tlyapp
