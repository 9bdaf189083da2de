/*
 * Creates, updates or drops a repository in a database by running a list of tasks on a worker
 * thread. Connecting first checks the data source and reads its repository level into m_nLevel,
 * from which the Allow methods decide what may be done. The worker then turns the chosen action
 * into m_vTasks, runs them in order, logs a summary, reads the level again and posts the result to
 * the notify window. A task is either a SQL script file or a step from m_mapSteps that raises the
 * level by one. The worker shares m_ds, m_vTasks and m_nLevel with the caller, so wait with Join
 * or for the end message before using them.
 */
#include "tlymmn/repwiz/ostrelrepwizard.h"

#include <cstdio>
#include <filesystem>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/base/qvprompt.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlympt/qvsqlfile.h"
#include "tlympt/qvsqltext.h"
#include "tlymmn/script/executesql.h"

namespace {

constexpr const char* kRepWizCaption = "Repository Wizard";
// The second button is the default, so pressing Enter answers No and ends the run; the callers go
// on only for IDYES.
constexpr uint32_t kContinueQuestionFlags = qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2;  // 0x104
const char* const kContinueQuestion =
    "Loading last sql file was canceled. \nDo you want to continue loading remaing sql files?";

}  // namespace

COstrelRepWizard::COstrelRepWizard(uint32_t entry, plt::Window* owner) : m_nEntry(entry) {
  SetNotifyWindow(owner);
  // Registers one step for each pair of neighbouring levels, keyed {k, k + 1}. The lambda copies
  // k, since the loop variable is gone when the step runs, but it holds this as a plain pointer,
  // so the steps are tied to this very object.
  for (int k = FIRST_STEP_LEVEL; k < CURRENT_LEVEL; ++k)
    m_mapSteps[{k, k + 1}] = [this, k](int64_t& errors, bool& canceled) {
      return UpdateRepository(k, k + 1, errors, canceled);
    };
  m_scripts.SetLocateFile([this](const std::string& name) { return LocateFile(name); });
}

// The worker uses this object and its connection, so it is told to stop and joined before m_ds is
// disconnected. Disconnecting first would pull the connection from under a running statement.
COstrelRepWizard::~COstrelRepWizard() {
  if (m_pThread) {
    m_pThread->SignalStop();
    m_pThread->Join();
  }
  TerminateCancelThreads();
  IQVNotifyHolder::StopThreadsWait();
  m_ds.Disconnect();
  m_pThread.reset();
}

void COstrelRepWizard::SetSqlFolder(const std::string& folder) {
  m_scripts = COstrelRepScripts(folder);
  // The assignment replaced the whole scripts object, along with the callback set in the
  // constructor, so the callback has to be set again.
  m_scripts.SetLocateFile([this](const std::string& name) { return LocateFile(name); });
}

// ---- connection -------------------------------------------------------------

int32_t COstrelRepWizard::Connect() {
  CQVTr::Natives natives;
  return Connect(natives);
}

int32_t COstrelRepWizard::Connect(CQVTr::Natives& natives) {
  tagDataSourceEntry entry;
  COstrelDsSetup::Get().GetEntry(m_nEntry, entry);
  // A successful return code is not enough: the data source must also report itself connected
  // before its level is read.
  if (QVSqlFailed(m_ds.ConnectEntry(natives, entry, nullptr)) || !m_ds.IsConnected()) return -1;
  return CheckConnected(entry.m_strName);
}

int32_t COstrelRepWizard::ConnectString(const std::string& connect, const std::string& name) {
  // The name is set before connecting, because this path has no configured entry to take one from.
  m_ds.SetName(name.c_str());
  if (QVSqlFailed(m_ds.Connect(connect.c_str())) || !m_ds.IsConnected()) return -1;
  return CheckConnected(name);
}

// Decides whether a fresh connection can hold a repository. Every refusal disconnects again and
// returns -1, so 0 means that m_ds is connected and m_nLevel is set. An incomplete repository
// passes too, because it must stay reachable to be dropped.
int32_t COstrelRepWizard::CheckConnected(const std::string& name) {
  auto& hub = CQVMsg::Get();
  if (!m_ds.IsRepSupported()) {
    std::string info;
    // The DBMS details for the message are read while the connection is still open.
    m_ds.GetDBMSInfo(info);
    m_ds.Disconnect();
    hub.SetLastMessage(MSGTYPE::ERR, "Hosting application repository on this data source is not supported\n" + info,
                       kRepWizCaption, 0, "Connect", -1);
    return -1;
  }
  // A positive result passes. Zero passes only if the driver supports offsets by statement, and
  // otherwise gets its own message. A negative result means that the check itself failed, and is
  // refused further down.
  int32_t offsets = m_ds.CheckParamBindOffset(false);
  if (offsets == 0 && !m_ds.IsParamBindOffsetByStmt(false)) {
    hub.SetLastMessage(MSGTYPE::ERR,
                       "Data source '" + name +
                           "' can not be used for repository because driver does not support parameter bind offsets",
                       "Repository Data Source", 0, "Connect", -1);
    m_ds.Disconnect();
    return -1;
  }
  if (offsets < 0) {
    m_ds.Disconnect();
    return -1;
  }
  m_nLevel = m_ds.GetRepositoryLevel();
  if (m_nLevel == COstrelTr::LEVEL_INCOMPLETE) {
    hub.LogWarning(QVFormatMessage("Data source '%1!s!' holds repository tables but no repository level: its "
                                   "creation did not finish. It can only be dropped, and then created again",
                                   {name})
                       .c_str());
  } else if (m_nLevel < 0) {
    m_ds.Disconnect();
    return -1;
  }
  // Ends the reads' transaction.
  return m_ds.CommitOrRollback(true) ? 0 : -1;
}

int16_t COstrelRepWizard::Disconnect() { return m_ds.Disconnect(); }

// ---- what may be done ---------------------------------------------------------

bool COstrelRepWizard::AllowCreate() const { return m_nLevel == 0; }

// A repository already at CURRENT_LEVEL is excluded, as is level 0, where there is nothing to
// update. Each step in between must also be registered, so an update is not offered that would
// stop for lack of a step.
bool COstrelRepWizard::AllowUpdate() const {
  return m_nLevel >= 1 && m_nLevel <= CURRENT_LEVEL - 1 && CanUpdateRepositoryLevel(m_nLevel, CURRENT_LEVEL) &&
         m_ds.IsConnected() && m_ds.IsRepSupported();
}

bool COstrelRepWizard::AllowModify() const { return m_nLevel == CURRENT_LEVEL; }

bool COstrelRepWizard::AllowDrop() const {
  // A creation that did not finish can only be dropped: nothing uses it.
  if (IsIncomplete()) return true;
  // The configured repository is never dropped from under the program.
  return m_nLevel >= 1 && m_nLevel <= CURRENT_LEVEL &&
         COstrelDsSetup::Get().GetRepositoryID(CURRENT_LEVEL) != static_cast<int32_t>(m_nEntry);
}

// Checks that the chain of single steps has no gap: going from 2 to 4 needs both {2, 3} and {3,
// 4}. With from at or above to there is nothing to run, so the answer is true.
bool COstrelRepWizard::CanUpdateRepositoryLevel(int from, int to) const {
  if (from >= to) return true;
  for (int k = from; k < to; ++k)
    if (!m_mapSteps.count({k, k + 1})) return false;
  return true;
}

// ---- the task ---------------------------------------------------------------------

int32_t COstrelRepWizard::CreateRepository(uint32_t flags) {
  // Starts the task and returns at once: 0 says that it was started or is already running, not
  // that it succeeded. The outcome arrives in m_nResult and in the end message. m_pAction must be
  // set beforehand, since the worker dereferences it.
  if (!(flags & KEEP_LOG)) CQVMsg::Get().ClearLogDisplay();
  if (IsActive()) return 0;
  // A finished thread from an earlier action is joined before its object is replaced.
  if (m_pThread) m_pThread->Join();
  m_pThread = std::make_unique<CQVThread>(&CreateRepositoryThreadProc, this, nullptr, 0);
  // The thread is created suspended and resumed only once creation has succeeded, so a failure can
  // drop the object with nothing running.
  if (!CreateTaskThread(m_pThread.get())) {
    m_pThread.reset();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create repository wizard task thread", "Create Thread", 0,
                                 "CreateRepository", -1);
    return -1;
  }
  m_pThread->Resume();
  return 0;
}

bool COstrelRepWizard::CreateTaskThread(CQVThread* thread) { return CreateThreadSuspend(thread); }

bool COstrelRepWizard::IsActive() const { return m_pThread && m_pThread->IsRunning(); }

// A question needs both an owner window to show it and a prompt that is not in no-prompt mode. A
// null prompt does not rule out asking.
bool COstrelRepWizard::CanAsk() const {
  const IQVPrompt* prompt = CQVAppSite::GetAppPrompt();
  return HasNotifyWindow() && !(prompt && prompt->IsNoPrompt());
}

void COstrelRepWizard::Join() {
  if (m_pThread) m_pThread->Join();
}

// Entry point of the worker, with the wizard passed as param. The task's result goes to m_nResult
// and the thread's own exit code stays 0, so read m_nResult only after Join.
uint32_t COstrelRepWizard::CreateRepositoryThreadProc(void* param) {
  auto* self = static_cast<COstrelRepWizard*>(param);
  self->m_nResult = self->CreateRepositoryThread();
  return 0;
}

// Asks the owner window for a script that was not found, and blocks the calling thread until the
// window has answered. The request is shared, so the window writes the chosen path into the same
// object that is read here; an empty path means no file.
std::string COstrelRepWizard::LocateFile(const std::string& fileName) {
  auto find = std::make_shared<tagRepWizFindFile>();
  find->m_strFileName = fileName;
  // Headless (no owner window) nobody is asked: the answer is none.
  NotifyParentWindowWait(CRepWizFindFileMsg{find, {}});
  return find->m_strPath;
}

// Returns null if not connected or if no script fits. Otherwise the pointer refers to the caller's
// path string and is valid only while that string lives unchanged.
const char* COstrelRepWizard::GetSQLFileName(std::string& path, std::string& fileName, const char* base,
                                             uint32_t flags, int from, int to, const char* suffix) {
  if (!m_ds.IsConnected()) return nullptr;
  return m_scripts.FindSQLFile(path, fileName, base, m_ds.GetDBMSType(), flags, from, to, suffix) ? path.c_str()
                                                                                                : nullptr;
}

// Raises the progress total by one for each task; RunTaskList later raises the done count by one
// for each task run, so the two meet at the end of a full run. Adding to m_vTasks directly would
// upset that.
void COstrelRepWizard::AddTask(tagRepWizTaskItem item) {
  m_vTasks.push_back(std::move(item));
  GetAppProgress().IncrementTotalCount();
}

// Adds a script that the action cannot do without: if it is not found, the error is reported and
// false ends the building of the list.
bool COstrelRepWizard::AddFile(const char* base, uint32_t searchFlags, uint32_t execFlags, int from, int to) {
  std::string path, name;
  if (!GetSQLFileName(path, name, base, searchFlags, from, to)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Repository script %1!s! was not found", {base}),
                                 kRepWizCaption, 0, "CreateRepositoryThread", -1);
    return false;
  }
  tagRepWizTaskItem item;
  item.m_strPath = path;
  item.m_strName = name;
  item.m_nFlags = execFlags;
  AddTask(std::move(item));
  return true;
}

// Fills m_vTasks for the chosen action without changing the database. False means that a needed
// script or step is lacking or the user declined, and then no task is run, even if some were
// already added.
bool COstrelRepWizard::BuildTaskList() {
  m_vTasks.clear();
  const REPWIZ_ACTION& action = *m_pAction;
  const DBMSTYPE& dbms = m_ds.GetDBMSType();
  if (action.Is(REPWIZ_ACTION::DROP)) {
    if (m_bCreateGrantee && !AddFile("drop_grantee", 0, TASK_ASK)) return false;
    if (m_bCreateSchema) {
      std::vector<COstrelRepScripts::tagScript> drop;
      // An unfinished creation was this program's: its own drop script.
      const int16_t level = static_cast<int16_t>(IsIncomplete() ? CURRENT_LEVEL : m_nLevel);
      if (m_scripts.GetDropList(dbms, level, drop) == 0) {
        for (const auto& s : drop) AddTask({s.m_strPath, s.m_strName, nullptr, TASK_NO_ASK});
      } else {
        // No drop list exists for this level, so the script of the newest level is used only with
        // the user's consent. Any answer but Yes makes the build fail, and the action is reported
        // as failed rather than canceled.
        int32_t answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Do you want to use the latest drop script?",
                                                kRepWizCaption, qvmb::MB_YESNO, "CreateRepositoryThread", this);
        if (answer != qvmb::IDYES) return false;
        std::string latest = "drop_schema_" + std::to_string(CURRENT_LEVEL);
        if (!AddFile(latest.c_str(), 0, TASK_NO_ASK)) return false;
      }
    }
    if (m_bCreateSynonym) {
      std::string levelFile = "drop_synonym_" + std::to_string(m_nLevel);
      std::string path, name;
      // A synonym script for this very level is preferred and looked for without asking, since its
      // absence is normal. Only the general drop_synonym script is required.
      if (GetSQLFileName(path, name, levelFile.c_str(), COstrelRepScripts::SEARCH_NO_ASK))
        AddTask({path, name, nullptr, TASK_NO_ASK});
      else if (!AddFile("drop_synonym", 0, TASK_NO_ASK))
        return false;
    }
    return true;
  }
  if (m_bCreateGrantee && !AddFile("crt_grantee", 0, TASK_ASK)) return false;
  if (action.Is(REPWIZ_ACTION::UPDATE)) {
    // Adds one task per level, in rising order, because each step expects the schema that the one
    // before it left. From level 3 with a CURRENT_LEVEL of 5, the tasks would be 3 to 4 and 4 to
    // 5.
    for (int k = m_nLevel; k < CURRENT_LEVEL; ++k) {
      auto it = m_mapSteps.find({k, k + 1});
      if (it == m_mapSteps.end()) {
        CQVMsg::Get().SetLastMessage(
            MSGTYPE::ERR,
            QVFormatMessage("Missing map entry for updating repository from level %1!d! to level %2!d!",
                            {m_nLevel, CURRENT_LEVEL}),
            kRepWizCaption, 0, "CreateRepositoryThread", -1);
        return false;
      }
      AddTask({"", QVFormatMessage("update from level %1!d! to %2!d!", {k, k + 1}), it->second, TASK_STEP});
    }
  } else if (action.Is(REPWIZ_ACTION::CREATE)) {
    // The dialect's schema files and the lookup rows, as the one list of
    // the repository scripts has them.
    std::vector<COstrelRepScripts::tagScript> create;
    if (m_scripts.GetCreateList(dbms, create) != 0) return false;
    for (const auto& s : create)
      AddTask({s.m_strPath, std::filesystem::path(s.m_strPath).filename().string(), nullptr, TASK_ASK});
  }
  // Permissions and synonyms come last because they refer to objects that the create scripts or
  // update steps must have made first. Both update and create reach this point, while drop has
  // already returned.
  if (m_bCreatePermission && !AddFile("crt_permission", 0, TASK_NO_ASK)) return false;
  if (m_bCreateSynonym && !AddFile("crt_synonym", 0, TASK_NO_ASK)) return false;
  return true;
}

// Runs one script file on m_ds. A negative result means that it failed as a whole; otherwise the
// result holds bits such as RESULT_CANCELED, and failed statements are counted in errors.
int32_t COstrelRepWizard::RunScriptFile(const std::string& path, uint32_t execFlags, int64_t& errors,
                                        int64_t maxErrors) {
  if (!m_ds.IsConnected()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Transaction is not connected", "Load File", 0, "LoadSQL", -1);
    return -1;
  }
  CQVSQLFile file;
  if (file.Open(path.c_str()) != 1) return -1;
  int64_t executed = 0;
  tagExecResume resume;
  const tagExecResume* track = nullptr;
  if (m_step.m_bOn) {
    // A step taken up again skips what its last run did.
    const std::string script = std::filesystem::path(path).filename().string();
    auto it = m_step.m_mapDone.find(script);
    // The count is kept under the bare file name, so moving the script folder does not lose it. If
    // 12 is recorded for this script, m_nSkip becomes 12; a script with no record starts from the
    // beginning.
    resume.m_nSkip = it == m_step.m_mapDone.end() ? 0 : it->second;
    if (resume.m_nSkip > 0)
      CQVMsg::Get().LogStatus(QVFormatMessage("Resuming %1!s! after statement %2!d!, which the last update ran",
                                              {script, resume.m_nSkip})
                                  .c_str());
    // Stores the number of each finished statement, so that a later run can skip that far. The
    // name is captured by value, and resume itself lives until the stream has been executed.
    // Outside a step, track stays null and nothing is recorded.
    resume.m_fnDone = [this, script](int64_t number) { return RecordStepProgress(script, number); };
    track = &resume;
  }
  int32_t result = ExecuteSQLStream(file, m_ds, this, path.c_str(), executed, errors, maxErrors,
                                    execFlags | EXECSQL::LogLoading, this, nullptr, track);
  file.Close();
  return result;
}

// Narrows the PostgreSQL search path to the repository's schema and hands back the previous path
// in saved. True obliges the caller to call RestoreSearchPath; on other databases nothing is done
// and the result is false.
bool COstrelRepWizard::PinRepositorySchema(std::string& saved) {
  if (!m_ds.IsDBMSGroup(DBMSGroup::Postgres)) return false;
  const char* routine = "PinRepositorySchema";
  std::vector<COstrelRepQuery::Row> rows;
  if (COstrelRepQuery::Select(m_ds, "select current_setting('search_path')", {}, rows, routine) != 0) return false;
  saved = COstrelRepQuery::Text(rows.front(), 0);
  // The repository's schema: the first on the path that holds its level
  // table (or, for a creation that stopped before it, its first table).
  // Temporary tables come after it, so none of theirs is taken for its own.
  const char* pin =
      "select set_config('search_path', quote_ident(s.nspname) || ', pg_temp', false) "
      "from unnest(current_schemas(false)) with ordinality as s(nspname, pos) "
      "join pg_namespace n on n.nspname = s.nspname "
      "join pg_class c on c.relnamespace = n.oid and c.relkind in ('r', 'p') "
      "and c.relname in ('ostrel_repository', 'ostrel_cmp_type') "
      "order by c.relname <> 'ostrel_repository', s.pos limit 1";
  // False sorts before true, so a schema holding ostrel_repository wins over one that holds only
  // ostrel_cmp_type, even if the latter is earlier on the path. With a path of a, b, where a has
  // just ostrel_cmp_type and b has ostrel_repository, b is chosen. The false passed to set_config
  // makes the setting last for the session; under auto-commit a transaction-local one would end
  // with this very statement.
  int16_t rc = COstrelRepQuery::Select(m_ds, pin, {}, rows, routine);
  if (rc == 0)
    CQVMsg::Get().LogStatus(
        QVFormatMessage("Search path while the repository is dropped: %1!s!", {COstrelRepQuery::Text(rows.front(), 0)})
            .c_str());
  return rc == 0;
}

void COstrelRepWizard::RestoreSearchPath(const std::string& saved) {
  std::vector<COstrelRepQuery::Row> rows;
  // The old path is bound as a parameter, so quotes and commas within it need no escaping. The
  // setting again applies to the whole session.
  COstrelRepQuery::Select(m_ds, "select set_config('search_path', ?, false)", {saved}, rows, "PinRepositorySchema");
}

// Runs the tasks in order and returns a word of RESULT bits, 0 if all went well. A task that fails
// as a whole sets failed and ends the loop; a refusal to go on after a canceled script sets
// canceled. Scripts with failed statements only add a bit, and the loop continues.
int32_t COstrelRepWizard::RunTaskList(bool& canceled, bool& failed) {
  auto& hub = CQVMsg::Get();
  int32_t word = 0;
  bool scriptCanceled = false;
  // Names are dropped only where the repository was made: on PostgreSQL the
  // search path holds the repository's schema alone while the drop runs.
  std::string savedPath;
  const bool pinned = m_pAction->Is(REPWIZ_ACTION::DROP) && PinRepositorySchema(savedPath);
  // Restores the search path on every way out of the function. It refers to savedPath, which is
  // declared earlier and therefore destroyed later, so keep that order.
  struct Unpin {
    COstrelRepWizard* self;
    bool on;
    const std::string& path;
    ~Unpin() {
      if (on) self->RestoreSearchPath(path);
    }
  } unpin{this, pinned, savedPath};
  if (m_pAction->Is(REPWIZ_ACTION::CREATE)) {
    // Session settings last only as long as the connection's session, so this text runs on m_ds
    // just before the create scripts. Its error count is local and is not charged to any task.
    if (const char* init = m_ds.GetDBMSType().GetCrtSchemaInitSession()) {
      CQVSQLTextA text(init);
      int64_t executed = 0, errors = 0;
      if (!text.IsOpen())
        hub.SetLastMessage(MSGTYPE::ERR, "Text is not set for text stream", "Execute SQL", 0, "Execute", -1);
      else
        ExecuteSQLStream(text, m_ds, this, "script", executed, errors, -1, EXECSQL::LogSQL, nullptr, nullptr);
    }
  }
  for (size_t i = 0; i < m_vTasks.size(); ++i) {
    tagRepWizTaskItem& task = m_vTasks[i];
    int32_t result;
    if (task.m_step) {
      hub.LogStatus(("Executing " + task.m_strName).c_str());
      result = task.m_step(task.m_nErrors, scriptCanceled);
    } else {
      // With nobody to ask whether to go on, the first failed statement ends
      // a creation: a repository missing a part is never used, and a cause
      // such as a full disk would fail every statement after it.
      const bool stopAtFirst = m_pAction->Is(REPWIZ_ACTION::CREATE) && !CanAsk();
      // The limit is one above the errors already counted: with none so far it is 1, so the first
      // failure reaches it.
      result = RunScriptFile(task.m_strPath, task.m_nFlags, task.m_nErrors, stopAtFirst ? task.m_nErrors + 1 : -1);
    }
    // Marked done even if the task failed, since the summary lists tasks only up to the first one
    // not done and would otherwise leave out the one that failed.
    task.m_bDone = true;
    task.m_nResult = result;
    GetAppProgress().IncrementDoneCount();
    if (result < 0) {
      failed = true;
      break;
    }
    // RESULT_CANCELED is tested as a bit because the result may carry others. A canceled script
    // adds RESULT_SCRIPT_CANCELED even if the user goes on, so a creation with a skipped remainder
    // does not get its level.
    if (result & RESULT_CANCELED) {
      task.m_bCanceled = true;
      scriptCanceled = true;
      word |= RESULT_SCRIPT_CANCELED;
      // A canceled last script ends the run as canceled too: what it left
      // undone is as missing as the scripts after a refusal.
      bool goOn = i + 1 < m_vTasks.size() &&
                  CQVMsg::DisplayMessage(MSGTYPE::QUESTION, kContinueQuestion, kRepWizCaption,
                                         kContinueQuestionFlags, "CreateRepositoryThread", this) == qvmb::IDYES;
      if (!goOn) {
        canceled = true;
        break;
      }
    } else if (task.m_nErrors != 0) {
      word |= RESULT_STATEMENT_ERRORS;
    }
  }
  // Leaving here keeps the level from being written after a run that stopped early.
  if (failed || canceled) return word;
  if (m_pAction->Is(REPWIZ_ACTION::CREATE)) {
    // Only a repository every statement of which succeeded gets its level:
    // without it no one takes the database for a repository.
    if (word == 0 && SetRepositoryLevel(CURRENT_LEVEL) < 0) word |= RESULT_LEVEL_FAILED;
  }
  return word;
}

// Logs one line for each task that was started, and stops at the first that was not, as tasks run
// strictly in order.
void COstrelRepWizard::WriteSummary() const {
  auto& hub = CQVMsg::Get();
  hub.LogBlank(LOGTYPE::STATUS);
  hub.LogStatus(QVFormatMessage("%1!s! Summary", {std::string(m_pAction->GetShortDescription())}).c_str());
  for (size_t i = 0; i < m_vTasks.size() && m_vTasks[i].m_bDone; ++i) {
    const tagRepWizTaskItem& t = m_vTasks[i];
    std::string errors = std::to_string(t.m_nErrors) + " errors";
    // The first matching case wins: a canceled task shows its errors as well, and a task that
    // returned -1 with 3 errors reads "3 errors", not "Failed". "Failed" is left for a failure
    // with no statement counted.
    std::string status = t.m_bCanceled          ? (t.m_nErrors ? "Canceled. " + errors : std::string("Canceled"))
                         : t.m_nErrors != 0     ? errors
                         : t.m_nResult < 0      ? std::string("Failed")
                                                : std::string("OK");
    // Room for the 20 digits of the largest 64-bit number and the closing null.
    char number[24];
    std::snprintf(number, sizeof number, "%4zu", i + 1);
    hub.LogStatus((std::string(number) + "  " + t.m_strName + "  " + status).c_str());
  }
  hub.LogBlank(LOGTYPE::STATUS);
}

// Body of the worker: the begin message, the task list, the summary, a fresh reading of the level,
// then the end message. The begin message is waited for, so the window has handled it before any
// task starts.
int32_t COstrelRepWizard::CreateRepositoryThread() {
  NotifyParentWindowWait(WM_REPWIZ_TASK_BEGIN, 0);
  IQVProgress& progress = GetAppProgress();
  progress.PushProgressInfo(0, 0);
  const bool wasAuto = m_ds.IsAutoCommit();
  // Each statement commits by itself during the run, so what succeeded before a failure stays in
  // the database. That is why a stopped creation can leave a partial repository behind.
  m_ds.SetAutoCommit(true);
  bool canceled = false, failed = false;
  int32_t word = 0;
  const bool built = BuildTaskList();
  if (built)
    word = RunTaskList(canceled, failed);
  else
    failed = true;
  // The caller's mode is restored before the closing commit, whose refusal turns the whole run
  // into a failure.
  if (!wasAuto) m_ds.SetAutoCommit(false);
  if (!m_ds.CommitOrRollback(true)) failed = true;
  WriteSummary();
  progress.PopProgressInfo();
  // What the next action may do follows what this one left (a dropped
  // repository may be created again).
  if (m_ds.IsConnected()) {
    int32_t level = m_ds.GetRepositoryLevel();
    // A level that could not be read leaves m_nLevel as it was, while 0 is taken over, so creation
    // is allowed again after a drop.
    if (level >= 0 || level == COstrelTr::LEVEL_INCOMPLETE) m_nLevel = level;
    // Only the level was read: a refused end of its transaction loses nothing.
    static_cast<void>(m_ds.CommitOrRollback(true));
  }

  auto& hub = CQVMsg::Get();
  const std::string what = m_pAction->GetShortDescription();
  // A creation counts as partial once its first task has run and anything at all went wrong,
  // including a level that could not be written. If the list could not be built, nothing was
  // created and the warning is not given.
  const bool partial = m_pAction->Is(REPWIZ_ACTION::CREATE) && built && !m_vTasks.empty() && m_vTasks[0].m_bDone &&
                       (failed || canceled || word != 0);
  // Canceled takes precedence over failed, and failed over the collected bits. A run with
  // statement errors but no failure therefore returns its word, which is positive rather than -1.
  int32_t result = word;
  if (canceled) {
    hub.SetLastMessage(MSGTYPE::WARNING, what + " was canceled", kRepWizCaption, 0, "CreateRepositoryThread", 0);
    result = RESULT_CANCELED;
  } else if (failed) {
    std::string text = "Failed to " + what;
    if (!m_strScratch.empty()) text += " in " + m_strScratch + ": nothing was kept";
    hub.SetLastMessage(MSGTYPE::ERR, text, kRepWizCaption, 0, "CreateRepositoryThread", -1);
    result = -1;
  }
  // A database thrown away after a failure leaves nothing to drop.
  if (partial && m_strScratch.empty())
    hub.SetLastMessage(MSGTYPE::ERR,
                       "The repository was only partly created: its level was not written, so it is not used as a "
                       "repository. Drop it before creating it again.",
                       kRepWizCaption, 0, "CreateRepositoryThread", -1);
  // Going through intptr_t first keeps the sign, so a result of -1 is still -1 when the receiver
  // casts the parameter back.
  NotifyParentWindow(WM_REPWIZ_TASK_END, static_cast<uintptr_t>(static_cast<intptr_t>(result)),
                     static_cast<intptr_t>(m_pAction->GetID()), true);
  return result;
}

// ---- files and levels ----------------------------------------------------------------

int32_t COstrelRepWizard::LoadSQLFiles(const std::vector<std::string>& paths, int64_t& errors, bool& canceled) {
  // Runs the scripts of one step in the given order. Returns -1 if one failed, RESULT_CANCELED if
  // one was canceled, even when the later ones ran, and 0 only if all of them were completed. The
  // errors total carries over between files, so the limit passed is that total plus one: with 2 so
  // far it is 3.
  bool anyCanceled = false;
  for (size_t i = 0; i < paths.size(); ++i) {
    // The first failed statement ends the step: it cannot complete, and
    // what follows would only run on a half-changed schema.
    int32_t result = RunScriptFile(paths[i], TASK_NO_ASK, errors, errors + 1);
    // A script that failed as a whole, in whatever way, ends the step.
    if (result < 0) return -1;
    if (result & RESULT_CANCELED) {
      // Set as soon as one script is canceled and not cleared afterwards, so the caller learns of
      // it even if the user chose to go on. After the last script there is nothing left to ask
      // about.
      canceled = true;
      anyCanceled = true;
      if (i + 1 == paths.size()) return RESULT_CANCELED;
      if (CQVMsg::DisplayMessage(MSGTYPE::QUESTION, kContinueQuestion, "", kContinueQuestionFlags, "LoadSQLFiles",
                                 this) != qvmb::IDYES)
        return RESULT_CANCELED;
    }
  }
  // A script left unfinished leaves the step unfinished.
  return anyCanceled ? RESULT_CANCELED : 0;
}

// Writes the level through the scripts class and returns its result, or -1 if the commit fails.
// Call it only after everything that belongs to the level has succeeded, because the commit also
// makes other pending work on the connection permanent.
int32_t COstrelRepWizard::SetRepositoryLevel(int16_t level) {
  int32_t result = COstrelRepScripts::SetRepositoryLevel(m_ds, level);
  // A level is a promise about everything before it: it is made durable at
  // once, also when a step runs outside the task's auto-commit.
  if (result == 0 && !m_ds.IsAutoCommit() && QVSqlFailed(m_ds.Commit())) result = -1;
  return result;
}
