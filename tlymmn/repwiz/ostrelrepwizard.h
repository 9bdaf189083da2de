// The repository wizard's engine: creates, updates, modifies or drops the
// repository on one configured data source. It owns its own connection,
// knows the level found there, and runs the chosen action on a task thread:
// every script file is located first (a missing one is asked of the owner
// window), then the files and update steps run statement by statement, the
// level is written after each completed step, a summary is logged and the
// result word is posted to the owner window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstmttype.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/repwiz/repwizaction.h"

class CQVThread;

class COstrelRepWizard : public IQVSQLCancel<EXECSQL_STATUS>, public IOstrelNotifyHolder {
 public:
  // The owner window's messages: the task begins (waited for: the handler
  // acknowledges it, IQVNotifyHolder::HandlerBegin/HandlerEnd), the task
  // ended (wParam the result word, lParam the action id), find a missing
  // file (CRepWizFindFileMsg, waited for).
  static constexpr uint32_t WM_REPWIZ_TASK_BEGIN = plt::WM_APP + 0x5FA;
  static constexpr uint32_t WM_REPWIZ_TASK_END = plt::WM_APP + 0x5FB;
  static constexpr uint32_t WM_REPWIZ_FIND_FILE = plt::WM_APP + 0x5FC;

  // Bits of the result word besides -1 and 4096.
  static constexpr int32_t RESULT_SCRIPT_CANCELED = 4;
  static constexpr int32_t RESULT_STATEMENT_ERRORS = 8;
  static constexpr int32_t RESULT_LEVEL_FAILED = 16;
  static constexpr int32_t RESULT_CANCELED = 4096;

  // Flag of CreateRepository: the application log is not cleared first.
  static constexpr uint32_t KEEP_LOG = 0x1;

  // Executor flags of the task entries.
  static constexpr uint32_t TASK_ASK = 0x141;
  static constexpr uint32_t TASK_NO_ASK = 0x140;
  static constexpr uint32_t TASK_STEP = 0x1;

  // The first and last level an update step leads to.
  static constexpr int FIRST_STEP_LEVEL = 111;
  static constexpr int CURRENT_LEVEL = COstrelRepScripts::LEVEL_CURRENT;

  struct tagRepWizFindFile {
    std::string m_strFileName;
    std::string m_strPath;
  };
  // Find a missing file: the handler fills the record's path, or leaves it
  // empty, and acknowledges.
  struct CRepWizFindFileMsg {
    static constexpr uint32_t kId = WM_REPWIZ_FIND_FILE;
    std::shared_ptr<tagRepWizFindFile> find;
    plt::Ack ack;
  };

  // A step: (error counter, canceled-script flag) -> 0, 4096 or -1.
  using Step = std::function<int32_t(int64_t& errors, bool& canceled)>;

  struct tagRepWizTaskItem {
    std::string m_strPath;  // empty for an update step
    std::string m_strName;
    Step m_step;
    uint32_t m_nFlags = 0;
    bool m_bDone = false;
    bool m_bCanceled = false;
    int32_t m_nResult = 0;
    int64_t m_nErrors = 0;
  };

  COstrelRepWizard(uint32_t entry, plt::Window* owner);
  COstrelRepWizard(const COstrelRepWizard&) = delete;
  COstrelRepWizard& operator=(const COstrelRepWizard&) = delete;
  ~COstrelRepWizard() override;

  // The script folder of this engine (default: the one installed with the
  // program).
  void SetSqlFolder(const std::string& folder);

  int32_t Connect(CQVTr::Natives& natives);
  int32_t Connect();
  // Connects to a database that has no data-source entry yet (the embedded
  // repository being made at start-up): the same checks as Connect.
  int32_t ConnectString(const std::string& connect, const std::string& name);
  int16_t Disconnect();
  // The database is a scratch one that its maker throws away when the action
  // fails (a new embedded repository, built beside its target): a failure
  // names the target and says nothing of what the database holds.
  void SetScratch(const std::string& target) { m_strScratch = target; }

  uint32_t GetEntryID() const { return m_nEntry; }
  // The level found by Connect, and again after each action;
  // COstrelTr::LEVEL_INCOMPLETE for a creation that did not finish.
  int32_t GetRepositoryLevel() const { return m_nLevel; }
  bool IsIncomplete() const { return m_nLevel == COstrelTr::LEVEL_INCOMPLETE; }
  const REPWIZ_ACTION& GetAction() const { return *m_pAction; }
  void SetAction(const REPWIZ_ACTION& action) { m_pAction = &action; }
  bool GetCreateGrantee() const { return m_bCreateGrantee; }
  void SetCreateGrantee(bool on) { m_bCreateGrantee = on; }
  bool GetCreateSchema() const { return m_bCreateSchema; }
  void SetCreateSchema(bool on) { m_bCreateSchema = on; }
  bool GetCreatePermission() const { return m_bCreatePermission; }
  void SetCreatePermission(bool on) { m_bCreatePermission = on; }
  bool GetCreateSynonym() const { return m_bCreateSynonym; }
  void SetCreateSynonym(bool on) { m_bCreateSynonym = on; }
  COstrelDsRepository& GetDs() { return m_ds; }

  bool AllowCreate() const;
  bool AllowUpdate() const;
  bool AllowModify() const;
  bool AllowDrop() const;
  bool CanUpdateRepositoryLevel(int from, int to) const;

  // Starts the action on a new task thread: 0, or -1 (reported).
  int32_t CreateRepository(uint32_t flags);
  bool IsActive() const;
  // Whether a failed statement can be put to someone: an owner window, and
  // prompts not switched off.
  bool CanAsk() const;
  // Waits for the task thread to end.
  void Join();
  // The last task's result word, and its entries.
  int32_t GetResult() const { return m_nResult; }
  const std::vector<tagRepWizTaskItem>& GetTaskList() const { return m_vTasks; }

  // Locates a script (flags of COstrelRepScripts::FindSQLFile); the path, or
  // null when none was found.
  const char* GetSQLFileName(std::string& path, std::string& fileName, const char* base, uint32_t flags,
                             int from = -1, int to = -1, const char* suffix = nullptr);
  // Runs the files in order: 0, 4096 (a script canceled and the user chose
  // not to go on, or the last one canceled) or -1.
  int32_t LoadSQLFiles(const std::vector<std::string>& paths, int64_t& errors, bool& canceled);
  int32_t SetRepositoryLevel(int16_t level);

  // One update step, from its level to the next. Its statements stop at the
  // first that fails. Where the product's DDL is transactional (PostgreSQL,
  // SQLite) the step is one transaction: a failed step leaves nothing
  // behind. Elsewhere each statement is recorded as done once it ran, so
  // that the next update resumes the step after the last one that did.
  int32_t UpdateRepository(int from, int to, int64_t& errors, bool& canceled);
  bool HasTransactionalDDL() const;
  // The table in which a step records its statements done, where DDL is not
  // transactional; it holds rows only while a step is unfinished.
  static constexpr const char* STEP_PROGRESS_TABLE = "ostrel_update_step";

 private:
  int32_t CheckConnected(const std::string& name);
  static uint32_t CreateRepositoryThreadProc(void* param);
  int32_t CreateRepositoryThread();
  bool BuildTaskList();
  bool AddFile(const char* base, uint32_t searchFlags, uint32_t execFlags, int from = -1, int to = -1);
  void AddTask(tagRepWizTaskItem item);
  int32_t RunTaskList(bool& canceled, bool& failed);
  int32_t RunScriptFile(const std::string& path, uint32_t execFlags, int64_t& errors, int64_t maxErrors = -1);
  void WriteSummary() const;
  // PostgreSQL: the search path narrowed to the repository's schema, the
  // path it had kept in `saved`; false (nothing changed) elsewhere.
  bool PinRepositorySchema(std::string& saved);
  void RestoreSearchPath(const std::string& saved);
  std::string LocateFile(const std::string& fileName);

  // Steps: the file lists, then the common end.
  bool AddStepFile(std::vector<std::string>& paths, const char* base, uint32_t flags, int from, int to,
                   const char* suffix = nullptr);
  int32_t FinishStep(const std::vector<std::string>& paths, int from, int to, int64_t& errors, bool& canceled,
                     const std::function<int32_t(int64_t&)>& beforeLevel = nullptr);
  int32_t UpdateStepGeneric(int from, int to, bool alterSchema, int64_t& errors, bool& canceled);
  // The generic step of a level whose schema no dialect alters.
  int32_t UpdateRepositoryNominal(int from, int to, int64_t& errors, bool& canceled) {
    return UpdateStepGeneric(from, to, false, errors, canceled);
  }
  int32_t UpdateRepositoryStep(int from, int to, int64_t& errors, bool& canceled);
  // The statements done of the running step, per script name, where the
  // step is not one transaction: read when it starts, written as it goes.
  int32_t BeginStepProgress(int from, int to);
  bool RecordStepProgress(const std::string& script, int64_t done);
  int32_t ClearStepProgress();
  bool IsOracle() const;
  bool IsMySQLGroup() const;
  bool InRepositorySet(bool withoutDB2Informix) const;

 public:
  // Moves the comparison roots to one root folder result set per data
  // source (for the step to level 125): 0, 1 nothing to do, -1 failed. Flag
  // 2: task mode (the owner window hears begin and end).
  int32_t UpdateRootNode_124_125(int64_t& errors, uint32_t flags);
  static constexpr uint32_t ROOT_TASK_MODE = 0x2;
  // The same conversion alone, on a new task thread in task mode: 0 when the
  // thread started, -1 when the engine is not connected or no thread could
  // be made (reported). A task still running is waited for first. The thread
  // adds its failures to `errors`, which must outlive it: read it only after
  // the task ended (Join, or IsActive false); GetResult then holds the
  // conversion's result (0, 1 nothing to do, -1).
  int32_t UpdateRootNode_124_125(int64_t& errors);

 protected:
  // Thread creation; tests make it fail.
  virtual bool CreateTaskThread(CQVThread* thread);

 private:
  struct tagRepWizTaskParam;
  // Runs the stand-alone conversion for its block, then frees the block.
  static uint32_t RepWizTaskThreadProc(void* param);

  uint32_t m_nEntry;
  int32_t m_nLevel = -1;
  const REPWIZ_ACTION* m_pAction = &REPWIZ_ACTION::NONE;
  std::map<std::pair<int, int>, Step> m_mapSteps;
  bool m_bCreateGrantee = false;
  bool m_bCreateSchema = false;
  bool m_bCreatePermission = false;
  bool m_bCreateSynonym = false;
  std::unique_ptr<CQVThread> m_pThread;
  COstrelDsRepository m_ds;
  COstrelRepScripts m_scripts;
  std::vector<tagRepWizTaskItem> m_vTasks;
  int32_t m_nResult = 0;
  std::string m_strScratch;
  // An update step's transaction is open (UpdateRepository).
  bool m_bInStep = false;
  struct tagStepProgress {
    bool m_bOn = false;
    int m_nFrom = -1;
    int m_nTo = -1;
    std::map<std::string, int64_t> m_mapDone;
  } m_step;
};
