// The worker thread of a schedule entry and its run loop.
#include <algorithm>
#include <cctype>
#include <optional>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/report/qveventlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcmp/saveas/saveasopt.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/scheduler/ostrelschedtask.h"
#include "tlymmn/scheduler/ostrelschedthread.h"
#include "tlymmn/scheduler/ostrelschedtimer.h"
#include "tlymmn/scheduler/schedrepository.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymrdo/base/runstatus.h"
#include "tlymrdo/tables/ostrelrun.h"

namespace {

// A null text gives an empty string. The cast to unsigned char matters: std::tolower is undefined
// for negative values, which a plain char can hold for bytes above 127.
std::string LowerText(const char* text) {
  std::string s = text ? text : "";
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void LogRunError(const std::string& text) { CQVMsg::Get().LogError(text.c_str()); }

// The sign is tested first because a failure is negative and -1 has every bit set, so the mask
// alone would take a failed run for a canceled one.
bool IsStopped(int32_t rc) { return rc > 0 && (rc & CQVThread::ResultCanceled); }

// Adds the run log and the Scheduling pane to a log chain for as long as it lives.
class CSchedSinks {
 public:
  // Either log may be null and is then left out on both ends. The object keeps a reference to the
  // chain, so the chain and both logs must outlive it.
  CSchedSinks(CQVMultiLog& chain, CQVLog* runLog, CQVLog* pane) : m_chain(chain), m_pRunLog(runLog), m_pPane(pane) {
    if (m_pRunLog) m_chain.AddLog(m_pRunLog);
    if (m_pPane) m_chain.AddLog(m_pPane);
  }
  ~CSchedSinks() {
    if (m_pPane) m_chain.RemoveLog(m_pPane);
    if (m_pRunLog) m_chain.RemoveLog(m_pRunLog);
  }
  // A copy would take the same logs out of the chain a second time when it is destroyed.
  CSchedSinks(const CSchedSinks&) = delete;
  CSchedSinks& operator=(const CSchedSinks&) = delete;

 private:
  CQVMultiLog& m_chain;
  CQVLog* m_pRunLog;
  CQVLog* m_pPane;
};

}  // namespace

// Takes ownership of the parameter block: all fields are copied out before the delete, so whoever
// started the thread must not use the block afterwards. The copied info lives on this worker's
// stack for the whole run, and ScheduleEx puts a further copy of it into the map.
uint32_t COstrelScheduler::ScheduleThreadProc(void* p) {
  auto* param = static_cast<tagScheduleThreadParam*>(p);
  COstrelScheduler* scheduler = param->scheduler;
  int32_t id = param->schedOid;
  uint32_t flags = param->flags;
  tagScheduledInfo info = param->info;
  delete param;
  return static_cast<uint32_t>(scheduler->ScheduleEx(id, info, flags, info.thread));
}

// Claims the id in the schedule map, lets Schedule do the runs, then gives the id back, closes the
// run log and reports the result. The steps after Schedule are also taken by a worker that never
// got the id, so each of them must cope with registered being false.
int32_t COstrelScheduler::ScheduleEx(int32_t id, tagScheduledInfo& info, uint32_t flags,
                                     CThreadOstrelSchedule* thread) {
  const bool runOnce = (flags & tagScheduleThreadParam::RUN_ONCE) != 0;
  const bool commandLine = (flags & tagScheduleThreadParam::COMMAND_LINE) != 0;
  CQVLog* pane = m_pHost ? m_pHost->GetSchedulingLog() : nullptr;
  if (pane) thread->AddLog(pane);
  CQVLog* eventLog = commandLine ? &CQVEventLog::GetInstance() : nullptr;
  if (eventLog) thread->AddLog(eventLog);
  NODE* node = info.key.node;
  bool registered = false;
  // Goes round again after each worker that leaves, because yet another worker may have claimed
  // the freed id before this one gets the lock back.
  for (;;) {
    plt::EventPtr leaving;
    {
      std::lock_guard g(ScheduleLock(runOnce));
      // One schedule drives one task: a second worker for an id already here
      // ends at once and leaves the present entry alone, unless that entry's
      // worker has been told to stop (its link changed, its node went): then
      // this one takes the id over once the other has left.
      auto [it, added] = ScheduleMap(runOnce).emplace(id, info);
      registered = added;
      CThreadOstrelSchedule* present = it->second.thread;
      if (!added && present && present != thread && present->GetSignalStopHandle()->IsSet())
        leaving = present->GetHandle();
      if (!leaving) {
        // The node is acquired once on each way out of this loop, by a refused or stopped worker
        // too, because the ReleaseNode further down does not ask whether the worker was
        // registered.
        if (m_pHost && node) m_pHost->AcquireNode(node);
        if (registered && !runOnce) {
          // The node map's lock is taken inside the schedule lock, here and in the cleanup below.
          // Keep that order, since the reverse elsewhere could deadlock.
          std::lock_guard n(m_csNodeSchedules);
          m_mapNodeSchedules[node].insert(id);
        }
        break;
      }
    }
    // Waits with the schedule lock released, because the leaving worker needs that lock to erase
    // its entry. The result is the index in the list: 0 is this worker's own stop, 1 is the other
    // worker's handle, which leads to a new try.
    if (plt::WaitAny({thread->GetSignalStopHandle(), leaving.get()}) != 1) {
      // Stopped (or the wait failed) before the id was free: nothing was registered.
      if (m_pHost && node) m_pHost->AcquireNode(node);
      break;
    }
  }
  PostRefresh(node);

  // A command-line run's task line waits for the run log's close: a log
  // that could not be kept fails the run too.
  std::optional<std::string> counts;
  int32_t result = registered ? Schedule(id, info, flags, thread, &counts) : -1;

  {
    std::lock_guard g(ScheduleLock(runOnce));
    auto it = ScheduleMap(runOnce).find(id);
    // The thread is compared because a refused worker finds the entry of the worker that holds the
    // id, and must not erase it.
    if (it != ScheduleMap(runOnce).end() && it->second.thread == thread) ScheduleMap(runOnce).erase(it);
    if (registered && !runOnce) {
      {
        std::lock_guard n(m_csNodeSchedules);
        auto ns = m_mapNodeSchedules.find(node);
        if (ns != m_mapNodeSchedules.end()) {
          ns->second.erase(id);
          if (ns->second.empty()) m_mapNodeSchedules.erase(ns);
        }
      }
      // An entry that is past its end or suspended is parked in the inactive map, where the status
      // queries still find it. An end of 0 means that there is none. This happens under the same
      // lock as the erase, so no other worker can claim the id in between.
      const bool closing = m_pHost && m_pHost->IsFcdClosing(node);
      if (!closing) {
        const int64_t end = GetEndTime(id);
        if ((end != 0 && IOstrelSchedClock::Get().Now() >= end) || IsSuspended(id)) {
          std::lock_guard in(m_csInactive);
          m_mapInactive.emplace(id, info.Parked());
        }
      }
    }
  }
  PostRefresh(node);
  if (m_pHost && node) m_pHost->ReleaseNode(node);

  const std::string name = GetSchedName(id);
  CQVMsg::Get().LogStatus(QVFormatMessage("Closing run log for schedule '%1!s!'", {name}).c_str());
  // The log is closed before its counters are read, so that entries lost during the close are
  // counted too.
  thread->RunLog().CloseLogger();
  CQVMsg::Get().LogStatus(QVFormatMessage("Closed  run log for schedule '%1!s!'", {name}).c_str());
  // Nor is a run complete whose log was not kept (the writer said what it lost).
  const uint64_t lost = thread->RunLog().GetDroppedCount() + thread->RunLog().GetRefusedCount();
  // Only a run that would count as complete is turned into a failure. With 2 dropped and 1 refused
  // entries, a result of 0 becomes -1 and the message names 3, while a canceled or failed run
  // keeps its result.
  if (lost > 0 && result >= 0 && !IsStopped(result)) {
    result = -1;
    LogRunError(QVFormatMessage("The run log of schedule '%1!s!' could not be recorded: %2!d! of its entries were "
                                "not written to the repository",
                                {name, static_cast<int64_t>(lost)}));
  }
  // The counts are set only when a command-line run got as far as its task. When Schedule returned
  // earlier they are empty and no task line is written.
  if (counts) LogCommandLineTaskEnd(name, result, *counts);
  if (pane) thread->RemoveLog(pane);
  if (eventLog) thread->RemoveLog(eventLog);
  {
    std::lock_guard g(m_csThreads);
    // Nothing after this uses the thread object, and it should stay so, as the worker is no longer
    // listed from here on.
    m_setThreads.erase(thread);
  }
  if (commandLine && m_pHost && !m_pHost->IsClosing()) m_pHost->PostCommandLineResult(result);
  return result;
}

// Returns the id of the new run row, or -1 when none could be written. A -1 does not keep the task
// from running: Schedule goes on without a row and turns the result into a failure at the end.
int32_t COstrelScheduler::AddRunRow(int32_t id, const tagScheduledInfo& info, CThreadOstrelSchedule* thread,
                                    int64_t now, const std::string& name) {
  int32_t runOid = -1;
  COstrelSchedRepository rep(DSPOOL::Whole);
  if (!rep) {
    LogRunError(QVFormatMessage("Failed to acquire connection to repository to create new run for schedule '%1!s!'. "
                                "Run info will not be saved to repository",
                                {name}));
    return -1;
  }
  CDOstrelRun run(rep.get());
  if (thread->IsTrimDue(now)) {
    if (GetRunHistoryTrimIndFromRowID(info.rowID)) {
      CQVMsg::Get().LogStatus(QVFormatMessage("Trimming run history for schedule '%1!s!'", {name}).c_str());
      int64_t deleted = 0;
      // The trim is committed by itself, before the new row is added, so a rollback of the row
      // does not bring the trimmed runs back.
      int16_t rc = run.TrimRunHistory(id, deleted);
      // A failed trim keeps the runs and does not stop the run.
      if (QVSqlFailed(rc) || !rep.Commit()) {
        rep.Rollback();
        deleted = 0;
      }
      CQVMsg::Get().LogStatus(QVFormatMessage("%2!d! run(s) deleted from '%1!s!' run history", {name, deleted}).c_str());
    }
    // Marked even when trimming is switched off for the schedule or has failed, so the next
    // attempt waits until IsTrimDue says so again and is not made at each run.
    thread->SetTrimmed(now);
  }
  const int32_t nodeNo = info.key.node ? info.key.node->GetNodeNo() : -1;
  runOid = run.AddRun(nodeNo, info.key.syncid->GetCD(), info.key.task->GetCD(), id);
  // The commit is tried only when AddRun gave an id. If either fails the id is reset to -1, so
  // that no caller refers to a row that was rolled back.
  if (runOid < 0 || !rep.Commit()) {
    rep.Rollback();
    runOid = -1;
    // A write that the worker's stop broke off is part of the stop.
    if (!thread->IsStopSignaled())
      LogRunError(QVFormatMessage(
          "Failed to insert new schedule run for schedule '%1!s!'. Run info will not be saved to repository", {name}));
  }
  return runOid;
}

// Runs one pass per start. A scheduled entry waits for its timer, a user's request or its stop,
// and loops until something ends it; a run-once entry skips the wait and leaves after one pass.
// The result is that of the last run, ResultCanceled after a stop, or negative on failure.
int32_t COstrelScheduler::Schedule(int32_t id, tagScheduledInfo& info, uint32_t flags,
                                   CThreadOstrelSchedule* thread, std::optional<std::string>* taskCounts) {
  const bool runOnce = (flags & tagScheduleThreadParam::RUN_ONCE) != 0;
  // Only a scheduled entry arms a timer. A run-once entry never reaches the code below that uses
  // info.timer and info.runEvent.
  if (!runOnce && thread->ArmTimer(id, info) < 0) return -1;
  const std::string name = GetSchedName(id);
  const std::string proc = GetRunEndProcNameFromRowID(info.rowID);
  if (!proc.empty()) TestRunEndProc(proc, name);

  IOstrelSchedClock& clock = IOstrelSchedClock::Get();
  const bool commandLine = (flags & tagScheduleThreadParam::COMMAND_LINE) != 0;
  int32_t result = 0;
  for (;;) {
    // A run told to stop before its task started starts none.
    if (runOnce && thread->IsStopSignaled()) return CQVThread::ResultCanceled;
    bool byUser = true;
    if (!runOnce) {
      // The order is fixed by the tests below: index 0 is the stop, 1 the timer, 2 the user's
      // request to run now.
      std::vector<plt::Waitable*> waits{thread->GetSignalStopHandle(), info.timer.get(), info.runEvent.get()};
      uint32_t r;
      // A timeout alone starts nothing. The timer is asked for its remaining time again and the
      // wait resumes.
      do {
        r = plt::WaitAny(waits, info.timer->WaitMs());
      } while (r == plt::WaitTimeout);
      if (r == plt::WaitFailed) {
        LogRunError(QVFormatMessage("Wait for schedule '%1!s!' timer failed", {name}));
        CQVMsg::Get().GetLastError("Schedule", "Schedule", 0, "Schedule");
        return -1;
      }
      if (r == 0) return CQVThread::ResultCanceled;
      if (r != 1 && r != 2) return 0;
      byUser = r == 2;
    }
    const int64_t now = clock.Now();
    // Only a start by the timer moves the timing on. A run asked for by the user leaves the next
    // planned start as it was.
    if (!byUser) {
      std::lock_guard timing(m_csTiming);
      COstrelSchedTiming& t = thread->Timing();
      if (t.GetType().Is(SCHEDULE_TYPE::None)) return -1;
      // The end itself is already too late: with an end of 1000, a timer that fires at 1000 starts
      // no run and the worker finishes with 0.
      if (t.HasEnd() && now >= t.GetEnd()) return 0;
      int64_t moved = now;
      // A negative answer ends the schedule. With 1 the start is put off: the moved time becomes
      // the next run, the timer is set to it and the loop waits again without a run row. Otherwise
      // the run starts now.
      int32_t skip = t.SkipToWeekday(moved);
      if (skip < 0) return 0;
      if (skip == 1) {
        thread->LogNextStart(moved, name, info);
        t.SetNextRun(moved);
        info.timer->Set(moved);
        continue;
      }
      // The next start is worked out before the task runs, so it does not depend on how long the
      // task takes. On 0 the timer is not set again.
      int64_t next = t.AdvanceNextRun(now);
      if (next) info.timer->Set(next);
    }

    const int32_t runOid = AddRunRow(id, info, thread, now, name);
    // From here the run counts as open, and RecordOpenRunsCanceled can write its end if this
    // worker does not get to it. OnRunEnd takes the id out again and clears it from the run log.
    if (runOid >= 0) {
      thread->RunLog().SetRunOid(runOid);
      std::lock_guard open(m_csOpenRuns);
      m_setOpenRuns.insert(runOid);
    }
    // The stop is checked again because it may have come while the row was written. Unlike the
    // check at the top of the loop, this one must go through OnRunEnd, or the row would stay
    // without an end.
    if (runOnce && thread->IsStopSignaled()) {
      OnRunEnd(name, info, runOid, CQVThread::ResultCanceled, thread);
      return CQVThread::ResultCanceled;
    }
    CQVMsg::Get().LogStatus(QVFormatMessage(byUser ? "Starting schedule '%1!s!' - %2!s! by user on %3!s!"
                                                   : "Starting schedule '%1!s!' - %2!s! on %3!s!",
                                            {name, DescribeTask(info), clock.Format(now, "%c")})
                                .c_str());
    // Each way out of the pass below has to call RemoveActiveSchedule, otherwise the schedule
    // would go on being shown as running.
    AddActiveSchedule(id, info, runOnce);

    bool endLoop = false;
    // A detail that was acquired must be given back with CloseDetail on each path. Without one the
    // worker ends, whereas a failed SetThreadWait below lets a scheduled entry wait for its next
    // start.
    IOstrelSchedDetail* detail = m_pHost ? m_pHost->AcquireDetail(info.key.node, *info.key.syncid) : nullptr;
    if (!detail) {
      LogRunError(QVFormatMessage("Failed to acquire %1!s! parent object for schedule '%2!s!'",
                                  {LowerText(info.key.syncid->GetLabel()), name}));
      OnRunEnd(name, info, runOid, -1, thread);
      RemoveActiveSchedule(id, info, runOnce);
      return -1;
    }
    int32_t set;
    {
      // The block ends before any CloseDetail, so the run log and the pane are out of the chain
      // while the detail is still there.
      CSchedSinks sinks(detail->GetLogChain(), &thread->RunLog(), m_pHost->GetSchedulingLog());
      set = detail->SetThreadWait(info.key.node);
    }
    // An error caused by the stop is recorded as a cancel. For a scheduled entry, continue leads
    // back to the wait, where the stop handle ends the loop.
    if ((set < 0 || IsStopped(set)) && thread->IsStopSignaled()) {
      result = CQVThread::ResultCanceled;
      OnRunEnd(name, info, runOid, result, thread);
      m_pHost->CloseDetail(detail);
      RemoveActiveSchedule(id, info, runOnce);
      if (runOnce) return result;
      continue;
    }
    if (set < 0 || IsStopped(set)) {
      std::string link;
      if (info.key.node) info.key.node->GetNameAsLink(link, nullptr);
      LogRunError(QVFormatMessage("Failed to set %1!s! parent object for schedule %2!s! to %3!s!",
                                  {LowerText(info.key.syncid->GetLabel()), name, link}));
      result = -1;
      OnRunEnd(name, info, runOid, result, thread);
      m_pHost->CloseDetail(detail);
      RemoveActiveSchedule(id, info, runOnce);
      if (runOnce) return result;
      continue;
    }

    std::string counts;
    if (info.key.syncid->Is(SYNCID::CMPTREE_DATA)) {
      IOstrelSchedCmpTree* tree = detail->GetCmpTree();
      if (!tree) {
        LogRunError(QVFormatMessage("Failed to acquire items object for schedule '%1!s!'", {name}));
        result = -1;
        endLoop = true;
      } else {
        CSchedSinks sinks(tree->GetLogChain(), &thread->RunLog(), m_pHost->GetSchedulingLog());
        m_pHost->ViewSchedulingLog();
        result = RunTreeTask(id, info, runOid, thread, tree, name, runOnce, endLoop);
        // The counts are copied out here because the tree belongs to the detail, which is closed
        // before the pass ends.
        if (commandLine) counts = tree->GetTaskCounts();
      }
    } else {
      IOstrelSchedCmp* cmp = detail->GetCmpBase(*info.key.syncid);
      if (!cmp) {
        LogRunError(QVFormatMessage("Failed to acquire %1!s! comparison object for schedule '%2!s!'",
                                    {LowerText(info.key.syncid->GetLabel()), name}));
        result = -1;
        endLoop = true;
      } else {
        CSchedSinks sinks(cmp->GetLogChain(), &thread->RunLog(), m_pHost->GetSchedulingLog());
        m_pHost->ViewSchedulingLog();
        result = RunCmpTask(id, info, runOid, thread, cmp, name, runOnce, endLoop);
        if (commandLine) counts = cmp->GetTaskCounts();
      }
    }
    // A task that could not start because its run was told to stop was
    // canceled, not failed.
    if (result < 0 && thread->IsStopSignaled()) result = CQVThread::ResultCanceled;
    // A run whose record could not be written is a failed run: whoever
    // reads the history (or the batch's status) would not learn of it.
    if (runOid < 0 && !thread->IsStopSignaled()) result = -1;
    // Called after the two corrections above, so the row gets the corrected result. If the end
    // cannot be written, only the value returned from here changes.
    if (!OnRunEnd(name, info, runOid, result, thread) && !thread->IsStopSignaled()) result = -1;
    // ScheduleEx passes a place for the counts and writes the task line itself once the run log is
    // closed. Without that place the line is written at once.
    if (commandLine && taskCounts)
      *taskCounts = counts;
    else if (commandLine)
      LogCommandLineTaskEnd(name, result, counts);
    m_pHost->CloseDetail(detail);
    RemoveActiveSchedule(id, info, runOnce);
    if (endLoop || runOnce) break;
    // A schedule suspended during its run leaves here rather than at its next start, and
    // ScheduleEx then parks it as inactive.
    if (IsSuspended(id)) break;
  }
  return result;
}

// Waits for a started task or for this worker's stop, and turns the task's exit code into the
// run's result. With stopUnlessBusy the stop is passed on to the task and its end awaited; without
// it the task belongs to someone else and is left running.
int32_t COstrelScheduler::WaitTask(int32_t id, bool runOnce, CQVThread* task, CThreadOstrelSchedule* thread,
                                   bool stopUnlessBusy, int32_t startResult, const std::string& failText,
                                   bool endDecides) {
  // A start refused because another task is starting hands out no thread:
  // there is nothing to wait for and the run ends with the refusal.
  if (!task || !task->GetHandle()) return startResult < 0 ? startResult : CQVThread::ResultCanceled;
  SetActiveScheduleTask(id, task, runOnce);
  plt::EventPtr handle = task->GetHandle();
  uint32_t r = plt::WaitAny({thread->GetSignalStopHandle(), handle.get()});
  ClearActiveScheduleTask(id, runOnce);
  if (r == plt::WaitFailed) {
    LogRunError(failText);
    CQVMsg::Get().GetLastError("Schedule", "Schedule", 0, "Schedule");
    return -1;
  }
  // The task may also have been told to stop directly, without this worker's stop, so both signs
  // are looked at.
  const bool stopped = r == 0 || task->IsStopSignaled();
  if (r == 0) {
    if (!stopUnlessBusy) return CQVThread::ResultCanceled;
    task->SignalStopWait();
  }
  // Exit codes are unsigned, so a task that returned -1 shows up as 4294967295. The cast gives the
  // negative value back, which the tests below need.
  const int32_t code = static_cast<int32_t>(task->GetExitCode());
  // Past its error limit a comparison stops writing: that is a failure of
  // the run, not a cancel.
  if (code == COstrelSyncExec::ErrorLimitExceeded) return -1;
  // A task that ends well although told to stop says so only when its end
  // tells by its items whether the stop came in time to stop any (a tree's
  // does: every item completed).
  if (stopped && !(endDecides && code == 0)) return CQVThread::ResultCanceled;
  return IsStopped(code) ? CQVThread::ResultCanceled : code;
}

// Starts the tree's task, waiting first for one that already runs, and hands the wait for its end
// to WaitTask. Sets endLoop when the schedule should not wait for another start.
int32_t COstrelScheduler::RunTreeTask(int32_t id, tagScheduledInfo& info, int32_t runOid,
                                      CThreadOstrelSchedule* thread, IOstrelSchedCmpTree* tree,
                                      const std::string& name, bool runOnce, bool& endLoop) {
  std::string link;
  if (info.key.node) info.key.node->GetNameAsLink(link, nullptr);
  for (;;) {
    CQVThread* task = nullptr;
    int32_t rc;
    if (info.key.task->Is(TASK_TYPE::Compare)) {
      rc = tree->StartTask(task, runOid, OSTREL_TREE_SCHEDULED);
    } else if (info.key.task->Is(TASK_TYPE::GenerateSyncScript)) {
      // Each side's options follow the product of its data source: a script
      // is written in its target's dialect, not a generic one.
      const DBMSTYPE* dbms[2] = {&DBMSTYPE::GENERIC, &DBMSTYPE::GENERIC};
      COstrelFcd* fcd = info.key.node ? info.key.node->GetFcd() : nullptr;
      // The sides are settled independently: one without a pool, or whose type is NONE, keeps
      // GENERIC while the other uses its own.
      for (int side : {0, 1}) {
        const COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr;
        if (pool && !pool->GetDBMSType().Is(DBMSTYPE::NONE)) dbms[side] = &pool->GetDBMSType();
      }
      tagGenFolderSyncScriptData data(dbms, SAVEAS_ANC::SAAF_DO, runOid);
      data.m_nIndex = info.key.index;
      data.m_bScheduledRun = true;
      data.m_bScheduledRunLog = true;
      rc = tree->GenerateSyncScript(data, task, OSTREL_TREE_SCHEDULED);
    } else if (info.key.task->Is(TASK_TYPE::Synchronize)) {
      tagSyncFolderData data;
      data.m_nRunOid = runOid;
      data.m_nIndex = info.key.index;
      rc = tree->Synchronize(data, task, OSTREL_TREE_SCHEDULED);
    } else {
      LogRunError(QVFormatMessage("Scheduling %1!s! %2!s! is not implemented. Schedule '%3!s!' for %4!s! is canceled",
                                  {LowerText(info.key.task->GetLabel()), LowerText(info.key.syncid->GetLabel()), name,
                                   link}));
      endLoop = true;
      return -1;
    }
    if (rc == OSTREL_TASK_BUSY && task && task->GetHandle()) {
      // Another task of the tree runs: wait for it, then start again.
      plt::EventPtr handle = task->GetHandle();
      uint32_t r = plt::WaitAny({thread->GetSignalStopHandle(), handle.get()});
      // The awaited task is not part of this run, so a stop leaves it alone and only ends the
      // schedule.
      if (r == 0) {
        endLoop = true;
        return CQVThread::ResultCanceled;
      }
      if (r != 1) {
        LogRunError(QVFormatMessage("Wait for schedule '%1!s!' %2!s! compare items thread to finish failed",
                                    {name, link}));
        return -1;
      }
      // The start is tried again rather than assumed, since another task may have got in first;
      // the data for the task is built anew each time.
      continue;
    }
    // A busy tree with a thread was dealt with above, so the task here is taken as this run's own
    // and a stop is passed on to it.
    if (rc >= 0 || rc == OSTREL_TASK_STARTED_ANYWAY)
      return WaitTask(id, runOnce, task, thread, true, rc,
                      QVFormatMessage("Wait for schedule '%1!s!' %2!s! compare items thread failed", {name, link}),
                      true);
    return rc;
  }
}

// Does the same for a single comparison, but handles a busy one differently: it does not start
// again after the wait, and takes the end of the running task as the result of this run.
int32_t COstrelScheduler::RunCmpTask(int32_t id, tagScheduledInfo& info, int32_t runOid,
                                     CThreadOstrelSchedule* thread, IOstrelSchedCmp* cmp, const std::string& name,
                                     bool runOnce, bool& endLoop) {
  tagSchedRetrieveParm parm;
  parm.m_nRunOid = runOid;
  parm.m_nIndex = info.key.index;
  uint32_t flags;
  if (info.key.task->Is(TASK_TYPE::Compare)) {
    flags = OSTREL_RETRIEVE_SCHED_COMPARE;
  } else if (info.key.task->Is(TASK_TYPE::Synchronize)) {
    parm.m_bSync = true;
    flags = OSTREL_RETRIEVE_SCHED_SYNC;
  } else {
    std::string link;
    if (info.key.node) info.key.node->GetNameAsLink(link, nullptr);
    LogRunError(QVFormatMessage("Scheduling %1!s! %2!s! is not implemented. Schedule '%3!s!' for %4!s! is canceled",
                                {LowerText(info.key.task->GetLabel()), LowerText(info.key.syncid->GetLabel()), name,
                                 link}));
    endLoop = true;
    return -1;
  }
  CQVThread* task = nullptr;
  int32_t rc = cmp->Retrieve(info.key.node, task, parm, flags);
  if (rc < 0 && rc != OSTREL_TASK_STARTED_ANYWAY) return rc;
  // With OSTREL_TASK_BUSY the third flag is false, so a stop of this schedule does not stop a
  // retrieve that it did not start.
  int32_t result = WaitTask(id, runOnce, task, thread, rc != OSTREL_TASK_BUSY, rc,
                            QVFormatMessage("Wait for schedule '%1!s!' retrieve thread failed", {name}));
  // Results are logged only for a run that neither failed nor was canceled, as the text says
  // "complete".
  if (result >= 0 && !IsStopped(result)) cmp->LogTaskResults(*info.key.task, "complete", info.key.index);
  return result;
}

// Whatever is neither an error nor canceled reads as completed. A completed task "Nightly" without
// counts gives "Task 'Nightly' completed"; with counts, a colon and the counts follow.
void COstrelScheduler::LogCommandLineTaskEnd(const std::string& name, int32_t result, const std::string& counts) {
  const RUN_STATUS& run = RUN_STATUS::GetFromLRC(result);
  const char* status = run.Is(RUN_STATUS::Error) ? "failed" : run.Is(RUN_STATUS::Canceled) ? "was canceled" : "completed";
  // The terminal's line of the task: results, not a problem.
  CQVMsg::Get().Log(LOGTYPE::ResultSetText,
                    (counts.empty() ? QVFormatMessage("Task '%1!s!' %2!s!", {name, status})
                                    : QVFormatMessage("Task '%1!s!' %2!s!: %3!s!", {name, status, counts}))
                        .c_str());
}

// Logs the end, writes it to the run's row and calls the run end procedure. It returns false only
// when an existing row could not be given its end: a run without a row, or trouble with the
// procedure, still gives true.
bool COstrelScheduler::OnRunEnd(const std::string& scheduleName, const tagScheduledInfo& info, int32_t runOid,
                                int32_t result, CThreadOstrelSchedule* thread) {
  bool recorded = true;
  {
    std::lock_guard open(m_csOpenRuns);
    // Taken out first, so that RecordOpenRunsCanceled no longer finds a run whose end is being
    // written here. For -1 there is nothing to erase.
    m_setOpenRuns.erase(runOid);
  }
  IOstrelSchedClock& clock = IOstrelSchedClock::Get();
  const RUN_STATUS& status = RUN_STATUS::GetFromLRC(result);
  const LOGTYPE& level = LOGTYPE::GetFromLRC(result);
  std::string text = QVFormatMessage("End schedule '%1!s!' - %2!s! %3!s! on %4!s!",
                                     {scheduleName, DescribeTask(info), LowerText(status.GetLabel()),
                                      clock.Format(clock.Now(), "%c")});
  CQVMsg::Get().Log(level, text.c_str());
  CQVMsg::Get().LogBlank(LOGTYPE::STATUS);
  // A stopped run is recorded too: the worker's stop must not cancel the
  // connection that writes its end.
  if (thread) thread->PushStopSignaledCheck(false);
  if (runOid >= 0) {
    // A stopped run is recorded too: the worker's stop must not refuse the connection.
    COstrelSchedRepository rep(DSPOOL::Whole | DSPOOL::IgnoreStop);
    if (rep) {
      CDOstrelRun run(rep.get());
      if (run.LogRunEnd(runOid, result) < 0 || !rep.Commit()) {
        rep.Rollback();
        recorded = false;
        LogRunError(QVFormatMessage("Failed to log schedule run end for schedule %1!s!. Run end info will not be "
                                    "saved to repository",
                                    {scheduleName}));
      }
    } else {
      recorded = false;
      LogRunError(QVFormatMessage("Failed to acquire connection to repository to log run end for schedule '%1!s!'. "
                                  "Run end info will not be saved to repository",
                                  {scheduleName}));
    }
  }
  // The procedure comes after the commit above, so it can see the ended run. It is called for a
  // run without a row too, and then gets -1 as the run id.
  const std::string proc = GetRunEndProcNameFromRowID(info.rowID);
  if (!proc.empty()) {
    COstrelSchedRepository rep(DSPOOL::Whole | DSPOOL::AutoCommit | DSPOOL::IgnoreStop);
    if (rep) {
      CQVMsg::Get().LogStatus(QVFormatMessage("Executing run end procedure '%1!s!'", {proc}).c_str());
      // The table layer checks the name and writes it quoted; the ids are bound.
      CDOstrelRun run(rep.get());
      int16_t rc = run.ExecuteRunEndProc(proc.c_str(), runOid, GetSchedOid(info.rowID));
      if (QVSqlOk(rc))
        CQVMsg::Get().LogStatus(QVFormatMessage("Executing run end procedure '%1!s!' is complete", {proc}).c_str());
    } else {
      LogRunError(QVFormatMessage("Failed to acquire connection to repository to execute run end procedure '%1!s!' "
                                  "for schedule '%2!s!'",
                                  {proc, scheduleName}));
    }
  }
  if (thread) {
    // Undoes the push above, so no return may be added in between. The run id is cleared last,
    // because the messages up to here belong to the run.
    thread->PopStopSignaledCheck();
    thread->RunLog().ClearRunOid();
  }
  return recorded;
}

// Writes a canceled end for the runs still open and returns how many were recorded. The swap
// empties the shared set in one step, so the lock is not held during the database work and a
// second call does not repeat these runs.
int32_t COstrelScheduler::RecordOpenRunsCanceled() {
  std::set<int32_t> runs;
  {
    std::lock_guard open(m_csOpenRuns);
    runs.swap(m_setOpenRuns);
  }
  if (runs.empty()) return 0;
  COstrelSchedRepository rep(DSPOOL::Whole | DSPOOL::IgnoreStop);
  if (!rep) return 0;
  int32_t recorded = 0;
  for (int32_t runOid : runs) {
    CDOstrelRun run(rep.get());
    bool ok = run.LogRunEnd(runOid, CQVThread::ResultCanceled) >= 0;
    // Only comparisons of the run that are still started or pending become canceled; those that
    // have already finished keep their status.
    if (ok) {
      // The ids are the repository's own numbers, never outside text.
      const std::string sql = "update ostrel_comparison_run set run_status_cd = '" +
                              std::string(RUN_STATUS::Canceled.GetCD()) + "' where run_oid = " +
                              std::to_string(runOid) + " and run_status_cd in ('" + RUN_STATUS::Started.GetCD() +
                              "', '" + RUN_STATUS::Pending.GetCD() + "')";
      CQVSQLStmt stmt;
      stmt.SetTransObject(rep.get());
      bool canceled = false;
      ok = QVSqlOk(stmt.SetSQL(sql.c_str(), STMTTYPE::UPDATE)) && QVSqlOk(stmt.InitSQLStmt()) &&
           QVSqlOk(stmt.Execute(canceled));
      stmt.ClearTransObject();
    }
    // Each run is committed by itself, with its end and its comparisons together, so one that
    // fails is rolled back without undoing those before it.
    if (ok && rep.Commit()) {
      ++recorded;
    } else {
      rep.Rollback();
    }
  }
  return recorded;
}
