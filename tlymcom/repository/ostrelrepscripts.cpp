/*
 * Finds the SQL scripts of a repository, runs them to create or drop one, and records or checks
 * its level. CreateRepository collects the whole list through GetCreateList before anything runs,
 * goes through RunList, RunScript and ExecSQL, and writes the level row last, so CheckRepository
 * can take that row as the sign of a finished creation. The statement and error counts and the
 * first error text are members that build up over the scripts of a run, so CreateRepository and
 * DropRepository reset them first. The folder remembered from a located file is shared by the
 * whole process.
 */
#include "tlymcom/repository/ostrelrepscripts.h"

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlympt/qvsqlfile.h"
#include "tlympt/sqlstmt.h"

namespace fs = std::filesystem;

const char* const COstrelRepScripts::SHARED_FOLDER = "Shared";

// GetCreateList lists the shared scripts in this order and RunList runs them in it. Positions
// count too: kOracleObjectEntry is an index into this array, so adding or removing a name before
// ostrel_dbms_object_std means changing that constant as well.
const char* const COstrelRepScripts::LOOKUP_FILES[LOOKUP_FILE_COUNT] = {
    "ostrel_cmp_type",
    "ostrel_dbms",
    "ostrel_image",
    "ostrel_inline",
    "ostrel_object_type",
    "ostrel_sql_type",
    "ostrel_dbms_object_type",
    "ostrel_dbms_include",
    "ostrel_dbms_include_include",
    "ostrel_dbms_column",
    "ostrel_dbms_column_code",
    "ostrel_dbms_sql_key",
    "ostrel_existing_rows",
    "ostrel_inline_update_mask",
    "ostrel_node_type",
    "ostrel_keep_cmp_object",
    "ostrel_order_by_clause",
    "ostrel_parse_type",
    "ostrel_rep_type",
    "ostrel_replevel",
    "ostrel_replevel_xref",
    "ostrel_rs_type",
    "ostrel_script_type",
    "ostrel_syncid",
    "ostrel_toolbar",
    "ostrel_syncid_toolbar",
    "ostrel_upd_wcl_key",
    "ostrel_view",
    "ostrel_schedule_interval",
    "ostrel_schedule_type",
    "ostrel_task_type",
    "ostrel_syncid_task_type",
    "ostrel_weekday",
    "ostrel_log_type",
    "ostrel_log_item_type",
    "ostrel_msg_type",
    "ostrel_run_status",
    "ostrel_update_pass",
    "ostrel_foreign_key_constraint",
    "ostrel_comment_style",
    "ostrel_date_time_literal",
    "ostrel_encoding",
    "ostrel_end_of_line",
    "ostrel_identifier_case",
    "ostrel_nill_is_null",
    "ostrel_quote_identifier",
    "ostrel_rtrim_space",
    "ostrel_statement_separator",
    "ostrel_zero_is_null",
    "ostrel_identity_column",
    "ostrel_dbms_object",
    "ostrel_dbms_object_std",  // Oracle: its own ostrel_dbms_object of the dialect folder
    "ostrel_dbms_object_include",
    "ostrel_insert_nulls",
    "ostrel_decimals_math",
    "ostrel_main_view",
    "ostrel_right_trim",
};

namespace {

constexpr const char* kCaption = "Repository Scripts";
// Counting from 0, ostrel_dbms_object is entry 50 and ostrel_dbms_object_std is entry 51. Oracle
// still takes entry 50 from the shared folder; entry 51 is the one replaced by the dialect's
// script.
constexpr size_t kOracleObjectEntry = 51;

// Letters, digits, underscore and hyphen pass; a dot or a slash does not, so a name such as "../x"
// is refused. Null and empty text are refused too.
bool IsFileWord(const char* s) {
  if (!s || !*s) return false;
  for (const char* p = s; *p; ++p) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// SQL_NO_DATA counts as success because an update or delete that matches no row returns it.
// SetRepositoryLevel relies on this when its delete finds no earlier row.
bool IsOK(int16_t rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA; }

// Keeps the first error that the calling thread reports while a script runs,
// so that a failure can say why.
class CFirstErrorLog : public CQVLog {
 public:
  // The object registers itself with the message hub for its own lifetime, so the hub holds a bare
  // pointer to it until the destructor removes it. Copying is disabled because a copy would not be
  // registered.
  CFirstErrorLog() : m_thread(std::this_thread::get_id()) { CQVMsg::Get().AddLog(this); }
  ~CFirstErrorLog() override { CQVMsg::Get().RemoveLog(this); }
  CFirstErrorLog(const CFirstErrorLog&) = delete;
  CFirstErrorLog& operator=(const CFirstErrorLog&) = delete;

  // Swapping the text out empties the log, so the next failing statement can leave its own message
  // instead of being hidden behind this one.
  std::string Take() {
    std::lock_guard g(m_lock);
    std::string s;
    s.swap(m_text);
    return s;
  }

  int32_t Log(const LOGTYPE& level, const char* text) override {
    if (level.Is(LOGTYPE::ERR)) Keep(text);
    return 0;
  }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
  int32_t LogHeader(const char*) override { return 0; }
  int32_t LogFooter(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogMsg(const char* sqlState, int32_t, const char* text, int16_t rc, const DBMSTYPE*, const char*,
                 const char*) override {
    if (!IsOK(rc)) Keep(std::string(text ? text : "") + " (SQLState " + (sqlState ? sqlState : "") + ")");
    return 0;
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char*, uint32_t, const char*, int32_t) override {
    if (type.Is(MSGTYPE::ERR)) Keep(text);
    return 0;
  }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  using CQVLog::Log;

 private:
  // The hub serves other threads as well, so messages are kept only from the thread that made this
  // object. The first text stays until Take, as later errors are often just consequences of it.
  void Keep(const std::string& text) {
    if (std::this_thread::get_id() != m_thread) return;
    std::lock_guard g(m_lock);
    if (m_text.empty()) m_text = text;
  }

  std::thread::id m_thread;
  std::mutex m_lock;
  std::string m_text;
};

// Runs one statement on a statement object of its own.
int16_t ExecSQL(CQVTr& tr, const std::string& sql) {
  // The steps run in order and stop at the first bad code, which is returned. The connection is
  // detached on failure too, before the statement object goes away.
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  int16_t rc = stmt.SetSQL(sql.c_str());
  if (IsOK(rc)) rc = stmt.InitSQLStmt();
  if (IsOK(rc)) {
    bool canceled = false;
    rc = stmt.Execute(canceled);
  }
  stmt.ClearTransObject();
  return rc;
}

// Asks Linux for the running program's path, so the result does not depend on the working
// directory. Empty when the link cannot be read.
std::string ExeFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

}  // namespace

COstrelRepScripts::COstrelRepScripts() : m_strSqlFolder(FindSqlFolder()) {}

// The folder is stored in canonical form because IsInsideSqlFolder compares it part by part with a
// canonical file path; a link or ".." left in it would make that comparison fail. When the
// argument is no directory the member stays empty.
COstrelRepScripts::COstrelRepScripts(const std::string& sqlFolder) {
  std::error_code ec;
  if (!sqlFolder.empty() && fs::is_directory(sqlFolder, ec)) m_strSqlFolder = fs::canonical(sqlFolder, ec).string();
}

// Tries Sql beside the program, then three folders further up, which suits a build tree: for a
// program in /p/out/linux/bin the second candidate is /p/Sql. Empty when neither exists.
std::string COstrelRepScripts::FindSqlFolder() {
  std::string exe = ExeFolder();
  if (exe.empty()) return {};
  for (const fs::path& candidate : {fs::path(exe) / "Sql", fs::path(exe) / ".." / ".." / ".." / "Sql"}) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) {
      fs::path c = fs::canonical(candidate, ec);
      if (!ec) return c.string();
    }
  }
  return {};
}

// Only builds the path and does not look whether the file exists. With base crt_schema, folder dir
// and suffix sfx it gives <Sql>/dir/crt_schema_sfx.sql, and for a shared script
// <Sql>/Shared/crt_schema.sql.
std::string COstrelRepScripts::GetSQLFileName(const DBMSTYPE& dbms, const char* base, bool shared) const {
  if (m_strSqlFolder.empty() || !IsFileWord(base)) return {};
  fs::path p(m_strSqlFolder);
  if (shared) return (p / SHARED_FOLDER / (std::string(base) + ".sql")).string();
  const char* dir = dbms.GetDirName();
  const char* suffix = dbms.GetSuffix();
  if (!IsFileWord(dir) || !IsFileWord(suffix)) return {};
  return (p / dir / (std::string(base) + "_" + suffix + ".sql")).string();
}

namespace {

// Guards g_strRemembered, which all COstrelRepScripts objects share. The getter returns a copy, so
// no caller holds a reference into the text while another thread changes it.
std::mutex g_lockRemembered;
std::string g_strRemembered;

}  // namespace

std::string COstrelRepScripts::GetRememberedFolder() {
  std::lock_guard g(g_lockRemembered);
  return g_strRemembered;
}

void COstrelRepScripts::ClearRememberedFolder() {
  std::lock_guard g(g_lockRemembered);
  g_strRemembered.clear();
}

// Builds the one file name that the flags and levels call for, looks for it on disk, and as a last
// resort asks the locate callback. On success it returns the full path and the bare file name;
// both are empty on failure.
bool COstrelRepScripts::FindSQLFile(std::string& path, std::string& fileName, const char* base,
                                    const DBMSTYPE& dbms, uint32_t flags, int from, int to, const char* suffix) {
  path.clear();
  fileName.clear();
  const bool shared = flags & SEARCH_SHARED;
  const bool levelFolder = flags & SEARCH_LEVEL_FOLDER;
  const bool hasSuffix = suffix && *suffix;
  // Every part of the name must be a plain word: none may climb out of the
  // script folder or name another file.
  if (!IsFileWord(base) || (hasSuffix && !IsFileWord(suffix))) return false;
  const char* dir = dbms.GetDirName();
  const char* dialectSuffix = dbms.GetSuffix();
  if (!shared && (!IsFileWord(dir) || !IsFileWord(dialectSuffix))) return false;
  // A level goes into the plain name only for a step between two different levels whose target is
  // not LEVEL_CURRENT. For base x from 100 to 110, with 110 not the current level, the shared name
  // is x_110.sql with x.sql as alternate, or x_100_110.sql with SEARCH_LEVEL_FOLDER.
  const bool levelName = from != to && to != LEVEL_CURRENT;
  const std::string n(base), a = std::to_string(from), b = std::to_string(to);
  std::string name, alternate;
  if (shared) {
    if (levelFolder)
      name = n + "_" + a + "_" + b + (hasSuffix ? "_" + std::string(suffix) : "") + ".sql";
    else if (levelName)
      name = n + "_" + b + ".sql", alternate = n + ".sql";
    else
      name = n + ".sql";
  } else {
    const std::string s(dialectSuffix);
    // Without both levels at 1 or above a from-to name makes no sense, so the dialect form is used
    // as if it had been asked for. With suffix sfx, 100 to 110 gives x_100_110_sfx.sql, and
    // SEARCH_DIALECT_NAMED gives x_sfx_110.sql instead.
    if ((flags & SEARCH_DIALECT_NAMED) || from < 1 || to < 1)
      name = levelName ? n + "_" + s + "_" + b + ".sql" : n + "_" + s + ".sql";
    else
      name = n + "_" + a + "_" + b + (hasSuffix ? "_" + std::string(suffix) : "") + "_" + s + ".sql";
  }
  // At most one folder is searched: a remembered folder takes the place of the configured one and
  // is not merely tried before it.
  std::vector<fs::path> folders;
  if (std::string remembered = GetRememberedFolder(); !remembered.empty())
    folders.emplace_back(remembered);
  else if (!m_strSqlFolder.empty())
    folders.emplace_back(m_strSqlFolder);
  for (const fs::path& f : folders) {
    // Dialect scripts lie in the dialect's folder. Shared scripts with a level in their name lie
    // one deeper, in Shared/110 for target level 110, and the others directly in Shared.
    fs::path candidate = !shared                          ? f / dir / name
                         : (levelFolder || levelName) ? f / SHARED_FOLDER / b / name
                                                      : f / SHARED_FOLDER / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      path = candidate.string();
      fileName = name;
      return true;
    }
    // A shared script without a copy for the target level falls back to the unnumbered file in
    // Shared. The alternate is empty in the other cases.
    if (!alternate.empty()) {
      candidate = f / SHARED_FOLDER / alternate;
      if (fs::is_regular_file(candidate, ec)) {
        path = candidate.string();
        fileName = alternate;
        return true;
      }
    }
  }
  // The callback gets the bare name of the preferred file, and an empty answer means that none was
  // chosen.
  if ((flags & SEARCH_NO_ASK) || !m_fnLocate) return false;
  std::string chosen = m_fnLocate(name);
  if (chosen.empty()) return false;
  // The chosen file stands where the one asked for would: <Sql>/<folder>/<name>,
  // or one folder deeper in a shared level folder (<Sql>/Shared/<level>/<name>).
  fs::path root = fs::path(chosen).parent_path().parent_path();
  // For /a/Sql/Shared/110/x_110.sql the two steps above reach /a/Sql/Shared, so one more is needed
  // to arrive at /a/Sql. Later searches append the subfolders again, so the remembered folder must
  // be this root.
  if (shared && (levelFolder || levelName)) root = root.parent_path();
  {
    // The lock is taken only now, after the callback has returned, so the callback may itself use
    // the remembered folder without a deadlock.
    std::lock_guard g(g_lockRemembered);
    g_strRemembered = root.string();
  }
  path = chosen;
  fileName = fs::path(chosen).filename().string();
  return true;
}

// The first text is kept because the closing messages of CreateRepository and DropRepository quote
// it. The message hub's last message, in contrast, is set on each call.
void COstrelRepScripts::Fail(const std::string& text, const char* routine) {
  if (m_strFirstError.empty()) m_strFirstError = text;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), kCaption, 0, routine, -1);
}

// Puts the scripts in running order: schema, then triggers and procedures where the DBMS takes
// them, the preload script for Oracle and the MySQL group, and last the lookup rows, which need
// the tables. A missing dialect script ends the search at once, whereas missing lookup scripts are
// counted to the end. Use the list only when the result is 0.
int32_t COstrelRepScripts::GetCreateList(const DBMSTYPE& dbms, std::vector<tagScript>& list) {
  list.clear();
  m_nMissingLookups = 0;
  m_strFirstError.clear();
  auto own = [&](const char* base) {
    std::string path, name;
    if (!FindSQLFile(path, name, base, dbms, 0)) {
      Fail(QVFormatMessage("Repository script %1!s! for %2!s! is missing from %3!s!",
                           {base, dbms.GetCD(), m_strSqlFolder}),
           "GetCreateList");
      return false;
    }
    list.push_back({name, path, false});
    return true;
  };
  if (!own("crt_schema")) return -1;
  if (dbms.IsRepCreateTriggerApplicable() && !own("crt_trigger")) return -1;
  if (dbms.IsRepCreateProcedureApplicable() && !own("crt_procedure")) return -1;
  const bool oracle = dbms.Is(DBMSTYPE::ORACLE);
  if ((oracle || dbms.GetGroup().Is(DBMSGroup::MySQL)) && !own("preload_std_data")) return -1;
  for (size_t i = 0; i < LOOKUP_FILE_COUNT; ++i) {
    // Here Oracle takes ostrel_dbms_object from its dialect folder and skips the shared _std file.
    // The other DBMSs fall through and load that file like any other entry.
    if (i == kOracleObjectEntry && oracle) {
      if (!own("ostrel_dbms_object")) return -1;
      continue;
    }
    std::string path, name;
    if (!FindSQLFile(path, name, LOOKUP_FILES[i], dbms, SEARCH_SHARED)) {
      // Every missing file is counted and named before the list is refused:
      // a repository without its lookup rows is not one, and nothing runs.
      if (m_nMissingLookups++ == 0)
        Fail(QVFormatMessage("Repository lookup script %1!s!.sql is missing from %2!s!",
                             {LOOKUP_FILES[i], (fs::path(m_strSqlFolder) / SHARED_FOLDER).string()}),
             "GetCreateList");
      continue;
    }
    list.push_back({std::string(SHARED_FOLDER) + "/" + name, path, true});
  }
  // Clearing the list keeps a caller from running a creation that would lack some of its lookup
  // rows.
  if (m_nMissingLookups != 0) {
    list.clear();
    return -1;
  }
  return 0;
}

// Tries the script made for the level, then the general one. Level 100 looks for
// drop_repository_100 and level 110 for drop_schema_110, and both fall back to drop_schema;
// FindSQLFile adds the dialect's suffix to these names.
int32_t COstrelRepScripts::GetDropList(const DBMSTYPE& dbms, int16_t level, std::vector<tagScript>& list) {
  list.clear();
  m_strFirstError.clear();
  std::string base = level < 110 ? "drop_repository_" + std::to_string(level) : "drop_schema_" + std::to_string(level);
  for (const std::string& b : {base, std::string("drop_schema")}) {
    std::string path, name;
    // Asking is switched off so that a missing level script leads quietly to drop_schema instead
    // of a question to the user.
    if (FindSQLFile(path, name, b.c_str(), dbms, SEARCH_NO_ASK)) {
      list.push_back({name, path, false});
      return 0;
    }
  }
  Fail(QVFormatMessage("No script drops a level %1!d! repository for %2!s! in %3!s!",
                       {static_cast<int32_t>(level), dbms.GetCD(), m_strSqlFolder}),
       "GetDropList");
  return -1;
}

// Resolving the path first means that links and ".." are judged by where they really lead. A path
// that does not exist or is no regular file gives false.
bool COstrelRepScripts::IsInsideSqlFolder(const std::string& path) const {
  if (m_strSqlFolder.empty() || path.empty()) return false;
  std::error_code ec;
  fs::path real = fs::canonical(path, ec);
  if (ec || !fs::is_regular_file(real, ec)) return false;
  fs::path root(m_strSqlFolder);
  auto r = root.begin();
  auto p = real.begin();
  // Comparing whole path parts rather than text keeps /a/Sql2/x.sql from passing as inside /a/Sql.
  // The file must still have parts left after the root.
  for (; r != root.end(); ++r, ++p) {
    if (p == real.end() || *p != *r) return false;
  }
  return p != real.end();
}

// Returns the number of failed statements, or -1 when the script was refused or could not be
// opened or read to its end. A failed statement does not stop the script: the rest still run, and
// the totals in the members grow with them.
int32_t COstrelRepScripts::RunScript(CQVTr& tr, const std::string& path) {
  if (!IsInsideSqlFolder(path)) {
    Fail(QVFormatMessage("Refused to run %1!s!: repository scripts run only from the script folder %2!s!",
                         {path, m_strSqlFolder.empty() ? std::string("(none found)") : m_strSqlFolder}),
         "RunScript");
    return -1;
  }
  if (!tr.IsConnected()) {
    Fail("Transaction is not connected", "RunScript");
    return -1;
  }
  CQVSQLFile file;
  if (file.Open(path.c_str()) != 1) {
    Fail(QVFormatMessage("Failed to open the repository script %1!s!", {path}), "RunScript");
    return -1;
  }
  // Lives as long as this one script, so an error text left over from it cannot be blamed on the
  // next script.
  CFirstErrorLog errors;
  int32_t failed = 0;
  SQLStmtT<char> stmt;
  uint64_t number = 0;
  for (;;) {
    long rc = file.GetNextStmt(stmt, &tr, nullptr);
    if (rc < 0) {
      file.Close();
      Fail(QVFormatMessage("Failed to read the repository script %1!s!", {path}), "RunScript");
      return -1;
    }
    // Empty statements are neither run nor counted, so the number in the error text is the
    // position among the real statements of this file. It starts again at 1 for the next file,
    // while m_nStatements goes on.
    if (!stmt.IsEmpty()) {
      ++number;
      ++m_nStatements;
      if (!IsOK(ExecSQL(tr, stmt.GetParsedString()))) {
        ++failed;
        ++m_nErrors;
        std::string why = errors.Take();
        if (m_strFirstError.empty())
          m_strFirstError = QVFormatMessage("%1!s!, statement %2!u!: %3!s!",
                                            {fs::path(path).filename().string(), number, why});
      }
    }
    // The end is tested after the statement has run, so one that arrives together with the end
    // code is not lost.
    if (rc == 1) break;
  }
  file.Close();
  return failed;
}

// Stops only when a script could not be run at all. Failed statements inside a script still give 0
// here, so callers must look at m_nErrors as well.
int32_t COstrelRepScripts::RunList(CQVTr& tr, const std::vector<tagScript>& list) {
  for (const tagScript& s : list) {
    CQVMsg::Get().LogStatus(("Executing " + s.m_strName).c_str());
    if (RunScript(tr, s.m_strPath) < 0) return -1;
  }
  return 0;
}

int32_t COstrelRepScripts::CreateRepository(CQVTr& tr) {
  m_nStatements = m_nErrors = 0;
  m_strFirstError.clear();
  if (m_strSqlFolder.empty()) {
    Fail("The folder of the repository scripts (Sql) was not found", "CreateRepository");
    return -1;
  }
  if (!tr.IsConnected()) {
    Fail("Transaction is not connected", "CreateRepository");
    return -1;
  }
  std::vector<tagScript> list;
  // GetCreateList has already reported what is missing, and no statement has run yet, so the
  // database is as it was.
  if (GetCreateList(tr.GetDBMSType(), list) < 0) return -1;
  // Each statement commits by itself, as the scripts expect.
  const bool wasAuto = tr.IsAutoCommit();
  if (!wasAuto) tr.SetAutoCommit(true);
  int32_t result = RunList(tr, list);
  // A repository some of whose statements failed is not marked as complete.
  if (result == 0 && m_nErrors == 0) result = SetRepositoryLevel(tr, REPOSITORY_LEVEL);
  if (!wasAuto) tr.SetAutoCommit(false);
  // RunList reports 0 even when statements failed, so the error count turns that into a failure
  // here. What the successful statements made is not undone; the level simply stays unrecorded.
  if (result == 0 && m_nErrors != 0) result = -1;
  if (result != 0) {
    std::string text = QVFormatMessage("Failed to create the repository: %1!u! of %2!u! statements failed",
                                       {m_nErrors, m_nStatements});
    if (!m_strFirstError.empty()) text += "\nFirst error: " + m_strFirstError;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), kCaption, 0, "CreateRepository", -1);
    return -1;
  }
  CQVMsg::Get().LogStatus(QVFormatMessage("Repository created at level %1!d!: %2!u! statements",
                                          {static_cast<int32_t>(REPOSITORY_LEVEL), m_nStatements})
                              .c_str());
  return 0;
}

// The caller gives the level of the repository to be dropped, which selects the script. As in
// CreateRepository, statements commit one by one, so a drop that fails midway leaves a part of the
// tables removed.
int32_t COstrelRepScripts::DropRepository(CQVTr& tr, int16_t level) {
  m_nStatements = m_nErrors = 0;
  m_strFirstError.clear();
  if (!tr.IsConnected()) {
    Fail("Transaction is not connected", "DropRepository");
    return -1;
  }
  std::vector<tagScript> list;
  if (GetDropList(tr.GetDBMSType(), level, list) < 0) return -1;
  const bool wasAuto = tr.IsAutoCommit();
  if (!wasAuto) tr.SetAutoCommit(true);
  int32_t result = RunList(tr, list);
  if (!wasAuto) tr.SetAutoCommit(false);
  // Either sign means failure: a script that could not run, or statements that failed in one that
  // ran to its end.
  if (result != 0 || m_nErrors != 0) {
    std::string text = QVFormatMessage("Failed to drop the repository: %1!u! of %2!u! statements failed",
                                       {m_nErrors, m_nStatements});
    if (!m_strFirstError.empty()) text += "\nFirst error: " + m_strFirstError;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), kCaption, 0, "DropRepository", -1);
    return -1;
  }
  return 0;
}

// Replaces the 'CUR' row that CheckRepository reads. A negative level is stored as NULL, which
// CheckRepository treats as no level recorded.
int32_t COstrelRepScripts::SetRepositoryLevel(CQVTr& tr, int16_t level) {
  if (!tr.IsConnected()) return -1;
  const DBMSTYPE& d = tr.GetDBMSType();
  std::string value = level < 0 ? std::string("NULL") : std::to_string(level);
  // One row of the current repository: replaced as a whole, in one transaction.
  const bool wasAuto = tr.IsAutoCommit();
  // When the caller already has autocommit off, the delete and insert join the caller's
  // transaction and are neither committed nor rolled back here. CreateRepository calls with
  // autocommit on, so there both happen below.
  if (wasAuto) tr.SetAutoCommit(false);
  int16_t rc = ExecSQL(tr, "delete from ostrel_repository where rep_type_cd = 'CUR'");
  if (IsOK(rc))
    rc = ExecSQL(tr, std::string("insert into ostrel_repository (rep_type_cd, replevel, ctrl_upd_dtm, ctrl_usr_id) "
                                 "values ('CUR', ") +
                         value + ", " + d.GetNow() + ", " + d.GetUser() + ")");
  int32_t result = IsOK(rc) ? 0 : -1;
  if (wasAuto) {
    if (result == 0)
      result = QVSqlOk(tr.Commit()) ? 0 : -1;
    else
      tr.Rollback();
    // This must follow the commit or rollback: in ODBC, switching autocommit on commits what is
    // still open, which would keep the delete without its insert.
    tr.SetAutoCommit(true);
  }
  if (result != 0)
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("Failed to record repository level %1!d!",
                                                 {static_cast<int32_t>(level)})
                                     .c_str(),
                                 kCaption, 0, "SetRepositoryLevel", -1);
  return result;
}

// Collects a reason in why, and an empty one means the database is a complete repository at
// exactly this program's level. Otherwise the reason is reported with the database name and the
// result is -1.
int32_t COstrelRepScripts::CheckRepository(CQVTr& tr, const std::string& name) {
  std::string why;
  if (!tr.IsConnected()) {
    why = "it is not connected";
  } else if (tr.CheckTableExists("ostrel_repository", true) <= 0) {
    why = "it has no repository tables";
  } else {
    CQVSQLStmt stmt;
    stmt.SetTransObject(&tr);
    int16_t rc = stmt.SetSQL("select replevel from ostrel_repository where rep_type_cd = 'CUR'", STMTTYPE::SELECT);
    if (IsOK(rc)) rc = stmt.InitSQLStmt();
    bool canceled = false;
    if (IsOK(rc)) rc = stmt.Execute(canceled);
    int rows = 0;
    SQLINTEGER level = 0;
    // Starts as NULL so that a level counts as present only after SQLGetData has delivered one.
    SQLLEN ind = SQL_NULL_DATA;
    if (IsOK(rc) && !canceled) {
      auto h = static_cast<SQLHSTMT>(stmt.GetHandle());
      // Two rows are enough to tell a duplicate, so fetching stops there, and the level is read
      // from the first row alone.
      while (rows < 2 && QVSqlOk(SQLFetch(h))) {
        if (++rows == 1 && QVSqlFailed(SQLGetData(h, 1, SQL_C_SLONG, &level, 0, &ind))) ind = SQL_NULL_DATA;
      }
      // The loop may stop with rows still pending, so the cursor is closed before the statement
      // lets go of the connection.
      SQLCloseCursor(h);
    }
    stmt.ClearTransObject();
    // The order of the tests matters: the level is compared only once the read is known to have
    // worked and given one row with a value. A lower level brings the update command with it,
    // while a higher one is only reported.
    if (!IsOK(rc) || canceled)
      why = "its repository level could not be read";
    else if (rows == 0 || ind == SQL_NULL_DATA)
      why = "it records no repository level, so its creation did not finish";
    else if (rows > 1)
      why = "it records more than one current repository level";
    else if (level < REPOSITORY_LEVEL)
      why = QVFormatMessage("its repository level is %1!d!, where this program uses level %2!d!. Update it with: "
                            "tlymatch --database %3!s! --update-repository",
                            {static_cast<int32_t>(level), static_cast<int32_t>(REPOSITORY_LEVEL), name});
    else if (level != REPOSITORY_LEVEL)
      why = QVFormatMessage("its repository level is %1!d!, where this program uses level %2!d!",
                            {static_cast<int32_t>(level), static_cast<int32_t>(REPOSITORY_LEVEL)});
  }
  if (why.empty()) return 0;
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR, QVFormatMessage("Database %1!s! is not a complete repository: %2!s!", {name, why}).c_str(),
      kCaption, 0, "CheckRepository", -1);
  return -1;
}
