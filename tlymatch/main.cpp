// Tallymatch: compares the data and the schema objects of ODBC data sources.
//
// Until the comparison engine exists the program does the most real thing it
// can: it opens the embedded repository database (creating it on first use),
// reports what it connected to and prints a query's result.
#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "qvcom/base/qvappinfo.h"
#include "qvcom/base/qvlocale.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/odbc/qvtr.h"
#include "platform/profile.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"

namespace {

// Writes log lines to the terminal: results and status to standard output,
// warnings and errors to standard error.
class CConsoleLog : public CQVLog {
 public:
  int32_t Log(const LOGTYPE& level, const char* text) override {
    if (!IsPassFilter(level)) return 0;
    const bool problem = level.Is(LOGTYPE::ERR) || level.Is(LOGTYPE::WARNING);
    if (problem)
      std::fprintf(stderr, "%s: %s\n", level.GetLabel(), text ? text : "");
    else
      std::fprintf(stdout, "%s\n", text ? text : "");
    return 0;
  }
  int32_t LogBlank(const LOGTYPE&) override {
    std::fputc('\n', stdout);
    return 0;
  }
  int32_t LogHeader(const char* text) override { return Log(LOGTYPE::STATUS, text); }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override { return Log(level, text); }
  int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE*,
                 const char*, const char* context) override {
    std::string line = QVFormatMessage("%1!s! (SQLState %2!s!, native error %3!d!)",
                                       {text ? text : "", sqlState ? sqlState : "", nativeError});
    if (context && *context) line += std::string(" ") + context;
    return Log(LOGTYPE::GetFromSQLReturn(rc), line.c_str());
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t, const char*,
                 int32_t) override {
    std::string line = (caption && *caption) ? std::string(caption) + ": " + (text ? text : "") : (text ? text : "");
    return Log(type.GetLogType(), line.c_str());
  }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;
};

// Runs one query and prints its result set as a text table.
class CQueryPrinter : public IQVSQLCancel<EXECSQL_STATUS> {
 public:
  int16_t Print(CQVTr& tr, const std::string& sql) {
    CQVSQLStmt stmt;
    stmt.SetTransObject(&tr);
    stmt.SetSQL(sql.c_str());
    int16_t rc = stmt.InitSQLStmt();
    bool canceled = false;
    if (static_cast<uint16_t>(rc) <= 1) rc = stmt.Execute(canceled);
    if (static_cast<uint16_t>(rc) <= 1) {
      int64_t rows = 0;
      int16_t columns = 0;
      uint64_t errors = 0;
      rc = RetrieveResultSet(&stmt, rows, columns, errors, canceled, qvprint::kFitToContents);
      if (rc == SQL_NO_DATA && errors == 0) rc = 0;
      if (rc == 0) std::printf("(%lld row%s)\n", static_cast<long long>(rows), rows == 1 ? "" : "s");
    }
    stmt.ClearTransObject();
    return rc;
  }
};

std::string DefaultDatabaseFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data && *data)
    base = data;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    base = std::filesystem::temp_directory_path();
  return (base / "tallymatch" / "tallymatch.db").string();
}

void Fail(const std::string& text, const char* caption);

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
  if (static_cast<uint16_t>(CQVEmbeddedDB::CreateDatabase(part.c_str(), 4096)) > 1) return -1;
  int rc = -1;
  {
    // The repository wizard's engine runs the creation, without a window.
    COstrelRepWizard wizard(0, nullptr);
    wizard.SetSqlFolder(scripts.GetSqlFolder());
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

constexpr int kDefaultLockTimeout = 30;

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
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
    error = "no statement handle";
    return -1;
  }
  SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
  if (SQL_SUCCEEDED(rc)) {
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    if (cols > 0) rc = SQLFetch(st);
    if (rc == SQL_NO_DATA) rc = SQL_SUCCESS;
  }
  int result = 0;
  if (!SQL_SUCCEEDED(rc)) {
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLGetDiagRec(SQL_HANDLE_STMT, st, 1, state, &native, msg, sizeof msg, &len);
    error = reinterpret_cast<char*>(msg);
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
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)) &&
      SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
      SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    // The shortest lock wait the driver takes; NoCreat keeps it from making
    // a file that went away meanwhile.
    std::string cs = CQVEmbeddedDB::GetConnectString(file.c_str()) + ";Timeout=1;NoCreat=1";
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                    nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) {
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

void Usage() {
  std::printf(
      "Usage: tlymatch [-p PROFILE] [--database FILE] [--sql QUERY] [--lock-timeout SECONDS] [--verbose]\n"
      "  Opens the embedded repository database (created when missing; default\n"
      "  %s, or the profile's own), reports the connection and prints the\n"
      "  query's result.\n"
      "  --lock-timeout how long to wait for a lock another process holds on\n"
      "  the database (default %d seconds).\n"
      "  --verbose also shows the status and diagnostic lines of the connection.\n",
      DefaultDatabaseFile().c_str(), kDefaultLockTimeout);
}

void Fail(const std::string& text, const char* caption) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption, 0, "main", -1);
}

int Run(int argc, char** argv, CQVLog& console) {
  std::string file = DefaultDatabaseFile();
  std::string profile = COstrelCmdLine::DEFAULT_PROFILE;
  bool fileGiven = false;
  std::string sql;
  int lockTimeout = kDefaultLockTimeout;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--database" || a == "-d") && i + 1 < argc) {
      file = argv[++i];
      fileGiven = true;
    } else if ((a == "-p" || a == "--profile") && i + 1 < argc) {
      // A name that cannot be a profile stops the run: going on under
      // another profile would use another repository unnoticed.
      profile = argv[++i];
      if (!COstrelCmdLine::CheckProfileName(profile)) return -1;
    } else if ((a == "--sql" || a == "-s") && i + 1 < argc) {
      sql = argv[++i];
    } else if (a == "--lock-timeout" && i + 1 < argc) {
      std::string v = argv[++i];
      auto r = std::from_chars(v.data(), v.data() + v.size(), lockTimeout);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || lockTimeout < 0 || lockTimeout > 86400) {
        Fail("Invalid lock time-out '" + v + "': give a number of seconds from 0 to 86400", "Command Line");
        return -1;
      }
    } else if (a == "--verbose" || a == "-v") {
      console.ClearFilter();
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      Fail("Unknown argument '" + a + "'", "Command Line");
      Usage();
      return -1;
    }
  }

  plt::SetAppProfileName(profile);
  if (!fileGiven)
    file = (std::filesystem::path(file).parent_path() / COstrelDsSetup::GetEmbeddedDBFileName(profile)).string();

  // A name the driver would split could add attributes of its own: refused
  // before anything is opened or created.
  if (!CQVEmbeddedDB::CheckFileName(file, "Open Database", "main")) return -1;
  bool created = false;
  if (CheckDatabaseFile(file, created) != 0) return -1;
  if (created) {
    if (CreateEmbeddedRepository(file, std::filesystem::exists(file)) != 0) return -1;
    std::printf("Created the embedded database %s\n", file.c_str());
  }

  if (WaitUntilReadable(file, lockTimeout) != 0) return -1;

  CQVTr tr;
  tr.SetName("Embedded repository");
  // A lock taken after the check above is waited for as long, no longer.
  std::string connect = CQVEmbeddedDB::GetConnectString(file.c_str()) + ";" +
                        CQVTr::ConnectAttr("Timeout", std::to_string(std::max(lockTimeout, 1) * 1000));
  if (static_cast<uint16_t>(tr.ConnectThread(connect.c_str(), tagConnectOption{})) > 1 || !tr.IsConnected())
    return -1;
  // Whatever made the file, only a complete repository is used.
  if (COstrelRepScripts::CheckRepository(tr, file) != 0) {
    tr.Disconnect();
    return -1;
  }
  std::printf("Connected to %s %s (dialect code %s), database %s\n", tr.GetDBMSName(), tr.GetDBMSVer(),
              tr.GetDBMSType().GetCD(), file.c_str());

  if (sql.empty()) {
    const DBMSTYPE& d = tr.GetDBMSType();
    sql = std::string("select sqlite_version() as sqlite_version, ") + d.GetNow() + " as server_time, " +
          d.GetUser() + " as user_name";
  }
  CQueryPrinter printer;
  int16_t rc = printer.Print(tr, sql);
  tr.Rollback();
  tr.Disconnect();
  return static_cast<uint16_t>(rc) <= 1 ? 0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  // The SQLite driver has no wide-character entry points: the driver manager
  // converts text through the character type, which must be UTF-8. Nothing
  // else comes from the user's locale, so that no number changes with it.
  QVSetProcessLocale();
  CQVMsg::SetAppTitle("Tallymatch");
  CConsoleLog console;
  // Results, warnings and errors; --verbose adds the rest.
  console.SetFilter(LOGTYPE::ResultSetText.GetMask() | LOGTYPE::WARNING.GetMask() | LOGTYPE::ERR.GetMask());
  CQVMsg::Get().AddLog(&console);
  int rc = Run(argc, argv, console);
  CQVMsg::Get().RemoveLog(&console);
  CQVMsg::DestroyInstance();
  return rc;
}
