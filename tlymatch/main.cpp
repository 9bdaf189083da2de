// Tallymatch: compares the data and the schema objects of ODBC data sources.
//
// Until the comparison engine exists the program does the most real thing it
// can: it opens the embedded repository database (creating it on first use),
// reports what it connected to and prints a query's result.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "qvcom/base/qvappinfo.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcom/repository/ostrelrepscripts.h"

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
      rc = RetrieveResultSet(&stmt, rows, columns, errors, canceled, 0);
      if (rc == SQL_NO_DATA && errors == 0) rc = 0;
      if (rc == 0) std::printf("(%lld row%s)\n", static_cast<long long>(rows), rows == 1 ? "" : "s");
    }
    stmt.ClearTransObject();
    return rc;
  }
};

// The SQLite driver has no wide-character entry points: the driver manager
// converts text through the process locale, which must therefore be UTF-8.
void UseUTF8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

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

// Gives a new embedded database the repository's tables and level, by the
// scripts of the Sql folder installed with the program.
int CreateEmbeddedRepository(const std::string& file) {
  COstrelRepScripts scripts;
  if (scripts.GetSqlFolder().empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The repository scripts (the Sql folder) were not found next to the program",
                                 "Create Embedded Database", 0, "CreateEmbeddedRepository", -1);
    return -1;
  }
  CQVTr tr;
  tr.SetName("Embedded repository");
  std::string connect = CQVEmbeddedDB::GetConnectString(file.c_str());
  if (static_cast<uint16_t>(tr.Connect(connect.c_str())) > 1 || !tr.IsConnected()) return -1;
  int rc = scripts.CreateRepository(tr);
  tr.Disconnect();
  return rc;
}

void Usage() {
  std::printf(
      "Usage: tlymatch [--database FILE] [--sql QUERY] [--verbose]\n"
      "  Opens the embedded repository database (created when missing; default\n"
      "  %s), reports the connection and prints the query's result.\n"
      "  --verbose also shows the status and diagnostic lines of the connection.\n",
      DefaultDatabaseFile().c_str());
}

int Run(int argc, char** argv, CQVLog& console) {
  std::string file = DefaultDatabaseFile();
  std::string sql;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--database" || a == "-d") && i + 1 < argc) {
      file = argv[++i];
    } else if ((a == "--sql" || a == "-s") && i + 1 < argc) {
      sql = argv[++i];
    } else if (a == "--verbose" || a == "-v") {
      console.ClearFilter();
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, ("Unknown argument '" + a + "'").c_str(), "Command Line", 0,
                                   "main", -1);
      Usage();
      return -1;
    }
  }

  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (static_cast<uint16_t>(CQVEmbeddedDB::CreateDatabase(file.c_str(), 4096)) > 1) return -1;
    if (CreateEmbeddedRepository(file) != 0) {
      // A file without the repository would pass for one on the next start.
      std::filesystem::remove(file, ec);
      return -1;
    }
    std::printf("Created the embedded database %s\n", file.c_str());
  }

  CQVTr tr;
  tr.SetName("Embedded repository");
  std::string connect = CQVEmbeddedDB::GetConnectString(file.c_str());
  if (static_cast<uint16_t>(tr.ConnectThread(connect.c_str(), tagConnectOption{})) > 1 || !tr.IsConnected())
    return -1;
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
  UseUTF8Locale();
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
