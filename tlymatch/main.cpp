// Tallymatch: compares the data and the schema objects of ODBC data sources.
//
// The command-line program (tlymatch-cmd, started by tlymatch): it runs a
// batch (-r), updates a repository, or opens the embedded repository database
// (creating it on first use), reports what it connected to and prints a
// query's result. It links no window toolkit, so that a batch on a host
// without a display loads none; --window starts the window program beside it
// (tlymatch-window) in its place.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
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
#include <vector>

#include "platform/odbcprocess.h"
#include "qvcom/base/qvappinfo.h"
#include "qvcom/base/qvlocale.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvembeddeddb.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/odbc/qvtr.h"
#include "platform/profile.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymatch/batchrun.h"
#include "tlymatch/consolelog.h"
#include "tlymatch/embeddeddb.h"
#include "tlymatch/interactive.h"
#include "tlymcob/facade/datafcdkinds.h"

namespace {

// SIGTERM and SIGINT are held back from the process's first moments, before
// anything else runs: a batch takes them on a thread of its own, so that one
// that comes before the batch is set up stops it like a later one (exit 16
// with its exit line) instead of killing the process. The launcher (tlymatch)
// holds them before this program is even loaded; this holds them as early as
// this program can when it is started directly. Other starts let them
// through again at once.
sigset_t StopSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  return stops;
}

void HoldStopSignals() {
  const sigset_t stops = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}
// Before the libraries' initialisers, which run before any constructor of
// this program.
__attribute__((used, section(".preinit_array"))) void (*const g_holdStopSignals)() = HoldStopSignals;

// The window program lies beside this one and takes the same arguments; the
// signals stay held across the exec until its window takes them.
int StartWindowProgram(char** argv) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string program = (self.parent_path() / "tlymatch-window").string();
  if (!ec) execv(program.c_str(), argv);
  // Nothing is set up yet to report through.
  std::fprintf(stderr, "Interactive Start: the window program %s could not be started: %s\n", program.c_str(),
               std::strerror(ec ? ec.value() : errno));
  return 255;
}

using tlyapp::DefaultDatabaseFile;
using tlyapp::Fail;
using tlyapp::kDefaultLockTimeout;
using tlyapp::CConsoleLog;
using tlyapp::CQueryPrinter;

void Usage() {
  const std::string file = DefaultDatabaseFile();
  std::printf(
      "Usage: tlymatch -p PROFILE -r NAME1 NAME2 TASK... [-r NAME1 NAME2 TASK...]...\n"
      "  Runs tasks without a window, e.g. from cron: opens the comparison root of\n"
      "  the profile's current workspace whose two data sources are NAME1 and NAME2\n"
      "  (case ignored) and runs each TASK (a schedule linked to that root) once,\n"
      "  in order. Each task prints one line with its counts; warnings and errors\n"
      "  go to standard error and to syslog (TALLYMATCH_SYSLOG_SOCKET names another\n"
      "  socket than /dev/log), with the exit line \"Command line run exited with\n"
      "  return code ...\". SIGTERM or SIGINT stops the running task and starts no\n"
      "  other; a second one ends the run at once.\n"
      "  Exit status: 0 every task completed; 255 a step failed (a root not found\n"
      "  or not opened, a task that is not the root's, failed, or has a failed\n"
      "  item, no repository, or a repository created by this run, which holds no\n"
      "  task yet); 16 none failed but a task was canceled (a stop signal).\n"
      "Usage: tlymatch [-p PROFILE] [--database FILE] [--sql QUERY] [--lock-timeout SECONDS] [--verbose]\n"
      "  Opens the embedded repository database (created when missing), reports the\n"
      "  connection and prints the query's result.\n"
      "  --lock-timeout how long to wait for a lock another process holds on\n"
      "  the database (default %d seconds).\n"
      "  --verbose also shows the status and diagnostic lines of the connection.\n"
      "Usage: tlymatch [-p PROFILE] [--database FILE] --update-repository\n"
      "  Updates the repository of an older program to this program's level:\n"
      "  the file given, else the repository the profile uses.\n"
      "Usage: tlymatch --window [-p PROFILE]\n"
      "  Shows the main window on the display (DISPLAY); closing it, SIGTERM or\n"
      "  SIGINT ends the program.\n"
      "Files: the profile PROFILE (default \"%s\") is $XDG_CONFIG_HOME/tallymatch/PROFILE.ini\n"
      "  ($HOME/.config when XDG_CONFIG_HOME is not set); its repository is the one\n"
      "  the profile names, by default its embedded one, the SQLite file\n"
      "  $XDG_DATA_HOME/tallymatch/PROFILE.db ($HOME/.local/share when XDG_DATA_HOME\n"
      "  is not set; tallymatch.db for the default profile)%s%s.\n",
      kDefaultLockTimeout, COstrelCmdLine::DEFAULT_PROFILE, file.empty() ? "" : ", here ",
      file.empty() ? "" : file.c_str());
}

int Run(int argc, char** argv, CQVLog& console) {
  std::string file = DefaultDatabaseFile();
  std::string profile = COstrelCmdLine::DEFAULT_PROFILE;
  bool fileGiven = false;
  bool update = false;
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
    } else if (a == "--update-repository") {
      update = true;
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
  if (!fileGiven) {
    if (const std::string missing = tlyapp::MissingUserFolders(); !missing.empty()) {
      Fail(missing, "Open Database");
      return -1;
    }
    file = (std::filesystem::path(file).parent_path() / COstrelDsSetup::GetEmbeddedDBFileName(profile)).string();
  }

  if (update)
    return fileGiven ? tlyapp::UpdateEmbeddedRepository(file, lockTimeout)
                     : tlyapp::UpdateProfileRepository(file, lockTimeout);
  bool created = false;
  if (tlyapp::PrepareEmbeddedRepository(file, lockTimeout, created) != 0) return -1;
  if (created) std::printf("Created the embedded database %s\n", file.c_str());

  CQVTr tr;
  tr.SetName("Embedded repository");
  // A lock taken after the check above is waited for as long, no longer.
  std::string connect = CQVEmbeddedDB::GetConnectString(file.c_str()) + ";" +
                        CQVTr::ConnectAttr("Timeout", std::to_string(std::max(lockTimeout, 1) * 1000));
  if (QVSqlFailed(tr.ConnectThread(connect.c_str(), tagConnectOption{})) || !tr.IsConnected())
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
  return QVSqlOk(rc) ? 0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (tlyapp::IsInteractiveStart(std::vector<std::string>(argv + 1, argv + argc))) return StartWindowProgram(argv);
  // The SQLite driver has no wide-character entry points: the driver manager
  // converts text through the character type, which must be UTF-8. Nothing
  // else comes from the user's locale, so that no number changes with it.
  QVSetProcessLocale();
  plt::PrepareOdbcDrivers();
  CQVMsg::SetAppTitle("Tallymatch");
  CConsoleLog console;
  // Results, warnings and errors; --verbose adds the rest.
  console.SetFilter(LOGTYPE::ResultSetText.GetMask() | LOGTYPE::WARNING.GetMask() | LOGTYPE::ERR.GetMask());
  CQVMsg::Get().AddLog(&console);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool batch = tlyapp::IsBatchRun(args);
  // The plain run has no use for holding the signals.
  if (!batch) {
    const sigset_t stops = StopSignals();
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
  }
  // A batch run's scheduled tasks drive the data-only facades of its nodes.
  int rc = batch ? tlyapp::RunBatch(args, COstrelDataFcdKinds::MakeSchedDetail()) : Run(argc, argv, console);
  CQVMsg::Get().RemoveLog(&console);
  CQVMsg::DestroyInstance();
  return rc;
}
