// The one scheduler of the process. It keeps every schedule of the
// repository, knows which task of which node of an open comparison root each
// schedule drives, and holds one entry per attached schedule: armed (a worker
// thread waits for the due time), run once (a worker thread runs the task
// now), shut down (scheduling is switched off) or inactive (suspended or past
// its end). Each worker records its runs in the repository, starts the task,
// waits for it and records the end; the listings answer what the menus,
// tooltips, tray and title show.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/waitable.h"
#include "qvcom/base/qvsingleton.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/scheduler/ostrelschedhost.h"
#include "tlymmn/scheduler/schedkey.h"
#include "tlymmn/scheduler/schedstatus.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "tlymrdo/tables/ostrelscheduleweekday.h"

class CThreadOstrelSchedule;
class IOstrelSchedClock;
class IOstrelSchedCmp;
class IOstrelSchedCmpTree;
struct tagScheduleThreadParam;

class COstrelScheduler : public IOstrelScheduler {
 public:
  using Row = TDOstrelSchedule::tagOstrelSchedule;
  static constexpr uint64_t NO_ROW = static_cast<uint64_t>(-1);
  static constexpr const char* PROFILE_SECTION = "Scheduling";
  static constexpr const char* PROFILE_SHUTDOWN = "ShutDown";

  static COstrelScheduler* Get();
  static void DestroyInstance();
  static bool Exists();

  // The application around the scheduler; must be set before roots open.
  void SetHost(IOstrelSchedHost* host) { m_pHost = host; }
  IOstrelSchedHost* GetHost() const { return m_pHost; }

  // ---- repository and workspace events
  void OnRepositoryConnect() override;
  int32_t RepositoryConnect();
  void OnOpenCmpRoot(NODE* root) override;
  void OnCloseCmpRoot(NODE* root) override;
  void OnDeleteNode(NODE* node) override;
  void OnDeleteNode(NODE* root, int32_t nodeNo) override;
  // The old schedule's entry closes; the new one is armed (or parked) while
  // the node's root is open.
  void OnUpdateNodeSchedule(NODE* node, const SYNCID& kind, const TASK_TYPE& task, int32_t index, int32_t oldID,
                            int32_t newID) override;

  // ---- arming
  // -1 failure, 1 parked inactive, 0 parked shut down or thread started.
  int64_t AddSchedNode(int32_t id, const tagScheduledAK& key, uint64_t rowID, uint32_t flags);
  void CloseScheduledInfo(tagScheduledInfo& info);

  // ---- bookkeeping of the run loop
  void AddActiveSchedule(int32_t id, const tagScheduledInfo& info, bool runOnce);
  void RemoveActiveSchedule(int32_t id, const tagScheduledInfo& info, bool runOnce);
  void SetActiveScheduleTask(int32_t id, CQVThread* thread, bool runOnce);
  void ClearActiveScheduleTask(int32_t id, bool runOnce);

  // ---- user commands
  void RunTask(int32_t id);
  bool AllowRunTask(int32_t id);
  void StopTask(int32_t id);
  bool AllowStopTask(int32_t id) { return IsActiveTask(id); }
  int32_t SuspendResume(int32_t id);
  // A stored schedule that has not ended may be suspended or resumed.
  bool AllowSuspendResume(int32_t id) { return GetRowID(id) != NO_ROW && !IsExpired(id); }
  void ShutDown();
  void StartScheduling();
  bool IsShutDown();

  // ---- schedule rows
  // Writes a new schedule with its weekdays: its id, or -1 (rowID then -1).
  // Inserting arms nothing: saving a node's link does.
  int32_t InsertSchedule(const Row& row, const OstrelWeekdaySet& weekdays, uint64_t& rowID);
  // Writes the edited row (keeping its id and suspension) and weekdays and,
  // when what decides its timing changed, re-arms or parks its entry.
  int64_t UpdateSchedule(const Row& row, const OstrelWeekdaySet& weekdays, uint64_t rowID);
  int32_t UpdateScheduleName(const std::string& name, uint64_t rowID);
  int32_t DeleteSchedule(uint64_t rowID);
  int32_t GetReferencedSchedules(std::set<int32_t>& ids);
  int32_t TestRunEndProc(const std::string& procedure, const std::string& scheduleName);
  uint64_t GetRowID(int32_t id);
  uint64_t GetRowID(const std::string& name);
  bool GetScheduleFromRowID(uint64_t rowID, Row& out);
  bool GetScheduleRow(int32_t id, Row& out) { return GetScheduleFromRowID(GetRowID(id), out); }
  int32_t GetSchedOid(uint64_t rowID);
  std::string GetSchedName(int32_t id) { return GetSchedNameFromRowID(GetRowID(id)); }
  std::string GetSchedNameFromRowID(uint64_t rowID);
  std::string GetRunEndProcNameFromRowID(uint64_t rowID);
  bool GetRunHistoryTrimIndFromRowID(uint64_t rowID);
  // 0 when the schedule has no end.
  int64_t GetEndTime(int32_t id);
  bool IsSuspended(int32_t id);
  bool IsExpired(int32_t id);
  int32_t GetWeekdays(int32_t id, OstrelWeekdaySet& days);
  size_t GetScheduleInfo(std::vector<std::pair<std::string, uint64_t>>& out);

  // ---- command line
  int32_t AddCommandLineRun(NODE* root, const std::string& taskName);
  void GetAsRunCommand(std::string& text, int32_t id);

  // ---- end of the process
  void WaitForThreadsExit() override;
  // Tells every worker to stop, also one that has not yet started its task
  // or registered its entry: a task it has not started never starts.
  void StopAllRuns();
  // For a process that ends without waiting for its workers: every run still
  // going is recorded as ended canceled, with the item rows it left started
  // or pending. The number of runs recorded.
  int32_t RecordOpenRunsCanceled();

  // ---- the worker thread (see the run loop)
  static uint32_t ScheduleThreadProc(void* param);
  int32_t ScheduleEx(int32_t id, tagScheduledInfo& info, uint32_t flags, CThreadOstrelSchedule* thread);
  // taskCounts: where a command-line run leaves its task's counts instead
  // of printing its task line.
  int32_t Schedule(int32_t id, tagScheduledInfo& info, uint32_t flags, CThreadOstrelSchedule* thread,
                   std::optional<std::string>* taskCounts = nullptr);
  // false when the run's end could not be written.
  bool OnRunEnd(const std::string& scheduleName, const tagScheduledInfo& info, int32_t runOid, int32_t result,
                CThreadOstrelSchedule* thread);
  // The "by user on" lines name the node, the task and the kind.
  std::string DescribeTask(const tagScheduledInfo& info);

  // ---- status and listings
  const SCHED_STATUS& GetStatus(int32_t id);
  bool IsActive(int32_t id);
  // The id's task runs now.
  bool IsActiveTask(int32_t id) { return IsActive(id); }
  bool IsActive(NODE* node);
  bool IsActive(NODE* node, const SYNCID& kind);
  bool IsScheduled(int32_t id);
  bool IsScheduled(NODE* node);
  bool IsInactive(int32_t id);
  bool HasShutDownEntry(int32_t id);
  bool HasShutDown(NODE* node);
  bool HasInactive(NODE* node);
  bool HasActiveTask();
  bool HasScheduledTask();
  bool HasInactiveTask();
  bool HasShutDownTask();
  bool IsToolTipApplicable(NODE* node);
  bool IsChildToolTipApplicable(NODE* node);
  void GetNodeSchedules(NODE* node, ScheduleInfoList& out);
  void GetCmpRootSchedules(NODE* root, ScheduleInfoList& out);
  void GetNodeAndChildSchedules(NODE* node, ScheduleInfoList& out);
  void GetAllSchedules(NODE* node, ScheduleInfoList& out);
  void GetWorkSpaceSchedules(ScheduleInfoList& out);
  void GetNotifyIconSchedules(ScheduleInfoList& out);
  void GetActiveSchedules(ScheduleInfoList& out);
  void GetTooltip(ScheduleInfoList& list, std::string& text);
  void GetNodeTooltip(NODE* node, std::string& text);
  void GetWorkSpaceTooltip(std::string& text);
  void GetNotifyIconTooltip(std::string& text);
  void GetTitleInfo(std::string& text);
  void GetNextRun(int32_t id, std::string& text);

  // For tests and diagnostics: the ids of each place.
  std::set<int32_t> GetIds(int place);
  static constexpr int PLACE_ARMED = 0, PLACE_RUN_ONCE = 1, PLACE_SHUTDOWN = 2, PLACE_INACTIVE = 3;
  size_t GetThreadCount();

  // Guards the timing of a worker while it is re-armed from outside it.
  std::recursive_mutex& TimingLock() { return m_csTiming; }

 private:
  using EntryMap = std::map<int32_t, tagScheduledInfo>;

  COstrelScheduler();
  ~COstrelScheduler() override;

  EntryMap& ScheduleMap(bool runOnce) { return runOnce ? m_mapRunOnce : m_mapScheduled; }
  std::recursive_mutex& ScheduleLock(bool runOnce) { return runOnce ? m_csRunOnce : m_csScheduled; }
  void PostRefresh(NODE* node);
  // A shut-down entry of the id goes to the inactive map; false when it had none.
  bool MoveShutDownToInactive(int32_t id, NODE*& node);
  // An inactive entry of the id is taken out and added again (armed, or
  // parked again); false when it had none.
  bool ReAddInactive(int32_t id, NODE*& node);
  // The held row of a row id of the primary buffer; null for none. Under m_csRows.
  Row* HeldRow(uint64_t rowID);
  void StoreShutDown(bool on);
  // Closes the armed and run-once entries that `match` picks and drops the
  // parked ones.
  void CloseEntries(const std::function<bool(const tagScheduledInfo&)>& match);
  bool IsRowExpired(const Row& row, int64_t now);
  bool IsRowSuspended(const Row& row) const;
  // Builds the listed entry of an armed or parked entry.
  tagScheduleInfo MakeInfo(int32_t id, const tagScheduledInfo& info, bool armed);
  // Armed, then shut-down, then inactive entries that `match` picks.
  void Collect(ScheduleInfoList& out, const std::function<bool(const tagScheduledInfo&)>& match, bool inactive);
  void SetStatuses(ScheduleInfoList& out);
  // The run of one task: returns the run's result.
  int32_t RunTreeTask(int32_t id, tagScheduledInfo& info, int32_t runOid, CThreadOstrelSchedule* thread,
                      IOstrelSchedCmpTree* tree, const std::string& name, bool runOnce, bool& endLoop);
  int32_t RunCmpTask(int32_t id, tagScheduledInfo& info, int32_t runOid, CThreadOstrelSchedule* thread,
                     IOstrelSchedCmp* cmp, const std::string& name, bool runOnce, bool& endLoop);
  // endDecides: a task that ends well although told to stop did not stop
  // (a tree's task, which tells by its items).
  int32_t WaitTask(int32_t id, bool runOnce, CQVThread* task, CThreadOstrelSchedule* thread, bool stopUnlessBusy,
                   int32_t startResult, const std::string& failText, bool endDecides = false);
  int32_t AddRunRow(int32_t id, const tagScheduledInfo& info, CThreadOstrelSchedule* thread, int64_t now,
                    const std::string& name);
  // The line a command-line run prints when its task ends: the task, how it
  // ended and its counts.
  void LogCommandLineTaskEnd(const std::string& name, int32_t result, const std::string& counts);

  IOstrelSchedHost* m_pHost = nullptr;
  CDOstrelSchedule m_doSchedule;
  std::recursive_mutex m_csRows;
  bool m_bShutDown = false;

  EntryMap m_mapScheduled, m_mapRunOnce, m_mapShutDown, m_mapInactive;
  std::map<NODE*, std::set<int32_t>> m_mapNodeSchedules;
  std::map<tagActiveTaskKey, int32_t> m_mapActiveTasks;
  std::map<int32_t, int32_t> m_mapActiveSchedules;
  std::set<CThreadOstrelSchedule*> m_setThreads;
  // The runs whose rows were written and whose end was not yet.
  std::mutex m_csOpenRuns;
  std::set<int32_t> m_setOpenRuns;
  // Every worker's end handle until WaitForThreadsExit has waited for it, and
  // the worker objects, let go once they have ended.
  std::vector<std::shared_ptr<plt::Event>> m_vHandles;
  std::vector<std::unique_ptr<CThreadOstrelSchedule>> m_vOwnedThreads;
  std::recursive_mutex m_csScheduled, m_csRunOnce, m_csShutDown, m_csInactive, m_csNodeSchedules, m_csActiveTasks,
      m_csActiveSchedules, m_csThreads, m_csTiming;

  friend class CQVSingleton<COstrelScheduler>;
};
