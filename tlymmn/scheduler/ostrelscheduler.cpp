/*
 * Holds the schedule rows of the repository in memory and turns the schedule links of nodes into
 * entries. AddSchedNode decides whether a link gets a worker thread or is parked, as inactive
 * (suspended or expired) or as shut down. Repository, node and user events then stop, park or
 * re-add entries, while a run is recorded through AddActiveSchedule, SetActiveScheduleTask and
 * RemoveActiveSchedule. Where locks nest, the shutdown lock comes before the map locks and the
 * inactive lock, and a map lock before the rows lock. At the end CloseEntries signals the workers
 * and WaitForThreadsExit waits for them.
 */
#include "tlymmn/scheduler/ostrelscheduler.h"

#include <algorithm>
#include <cctype>

#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpschedactive.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelschedthread.h"
#include "tlymmn/scheduler/ostrelschedtimer.h"
#include "tlymmn/scheduler/schedrepository.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/tables/ostrelnodersschedule.h"
#include "tlymrdo/tables/ostrelnodeschedule.h"
#include "tlymrdo/tables/ostrelrun.h"

namespace {
const char* kSchedCaption = "Schedule";

std::string LowerLabel(const char* text) {
  std::string s = text ? text : "";
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void ReportError(const std::string& text, const char* routine) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), kSchedCaption, 0, routine, -1);
}
}  // namespace

bool COstrelSchedRepository::Commit() {
  if (!m_pTr || QVSqlFailed(m_pTr->Commit())) return false;
  m_nFlags |= DSPOOL::Committed;
  return true;
}

// Mode 1 compares nodes alone, mode 2 node and kind, and mode 0 the whole key, so a lookup key of
// mode 2 equals both the compare and the synchronize task of one node and kind. AddActiveSchedule
// stores mode 0 keys; a partial key stored among them would equal several unequal keys and break
// the ordering.
bool tagActiveTaskKey::operator<(const tagActiveTaskKey& o) const {
  if (key.node != o.key.node) return key.node < o.key.node;
  if (mode == 1 || o.mode == 1) return false;
  if (key.syncid->GetID() != o.key.syncid->GetID()) return key.syncid->GetID() < o.key.syncid->GetID();
  if (mode == 2 || o.mode == 2) return false;
  if (key.task->GetID() != o.key.task->GetID()) return key.task->GetID() < o.key.task->GetID();
  return key.index < o.key.index;
}

// ---- life ----------------------------------------------------------------------------------------

COstrelScheduler* COstrelScheduler::Get() { return CQVSingleton<COstrelScheduler>::Get(); }

void COstrelScheduler::DestroyInstance() { CQVSingleton<COstrelScheduler>::Destroy(); }

bool COstrelScheduler::Exists() { return CQVSingleton<COstrelScheduler>::Exists(); }

COstrelScheduler::COstrelScheduler() {
  m_bShutDown = COstrelDsSetup::Get().GetProfile().GetInt(PROFILE_SECTION, PROFILE_SHUTDOWN, 0) != 0;
  IOstrelSchedule::SetSchedNameSource([](int32_t id) {
    COstrelScheduler* s = COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr;
    return s ? s->GetSchedName(id) : std::string();
  });
  cmpsched::SetActiveSource([](NODE* node, const SYNCID& kind) {
    return COstrelScheduler::Exists() && COstrelScheduler::Get()->IsActive(node, kind);
  });
}

COstrelScheduler::~COstrelScheduler() {
  // The sources go first, so that name and activity queries no longer reach a scheduler being
  // taken apart.
  IOstrelSchedule::SetSchedNameSource(nullptr);
  cmpsched::SetActiveSource(nullptr);
  // Every worker is told to stop and waited for: none may outlive its scheduler.
  CloseEntries([](const tagScheduledInfo&) { return true; });
  WaitForThreadsExit();
}

void COstrelScheduler::StoreShutDown(bool on) {
  m_bShutDown = on;
  COstrelDsSetup::Get().GetProfile().WriteInt(PROFILE_SECTION, PROFILE_SHUTDOWN, on ? 1 : 0);
}

// A command-line run counts as shut down without changing the stored setting, so AddSchedNode
// starts workers for run-once entries only and parks the others.
bool COstrelScheduler::IsShutDown() { return m_bShutDown || (m_pHost && m_pHost->IsCommandLineRun()); }

void COstrelScheduler::PostRefresh(NODE* node) {
  if (!m_pHost) return;
  if (node) m_pHost->AcquireNode(node);
  m_pHost->PostScheduleRefresh(node);
}

// ---- repository events ---------------------------------------------------------------------------

void COstrelScheduler::OnRepositoryConnect() { RepositoryConnect(); }

int32_t COstrelScheduler::RepositoryConnect() {
  COstrelSchedRepository rep(0);
  if (!rep) return -1;
  {
    // The transaction is set on the shared row object only while this lock is held; SuspendResume
    // sets its own on the same object.
    std::lock_guard rows(m_csRows);
    m_doSchedule.SetTransObject(rep.get());
    uint64_t count = 0;
    m_doSchedule.Retrieve(count);
    m_doSchedule.ClearTransObject();
  }
  std::lock_guard g(m_csScheduled);
  // The armed entries are forgotten; their workers are told to stop, so that
  // none lives on without an entry that could stop it.
  for (auto& [id, info] : m_mapScheduled) CloseScheduledInfo(info);
  m_mapScheduled.clear();
  return 0;
}

void COstrelScheduler::OnOpenCmpRoot(NODE* root) {
  if (!m_pHost || !root) return;
  COstrelSchedRepository rep(0);
  if (!rep) return;
  const int32_t cmpOid = m_pHost->GetCmpOid(root);
  std::vector<std::pair<int32_t, tagScheduledAK>> found;
  {
    CDOstrelNodeSchedule links;
    links.SetTransObject(rep.get());
    uint64_t count = 0;
    links.RetrieveByCmpOid(cmpOid, count);
    links.ClearTransObject();
    for (uint64_t i = 0; i < links.RowCount(); ++i) {
      const auto* r = links.GetRow(i);
      if (r->ind_sched_oid == SQL_NULL_DATA) continue;
      NODE* node = m_pHost->GetNodeFromNodeNo(r->node_no);
      found.push_back({r->sched_oid, tagScheduledAK(node, SYNCID::GetFromCD(r->sync_cd),
                                                    TASK_TYPE::GetFromCD(r->task_type_cd), -1)});
    }
  }
  {
    CDOstrelNodeRsSchedule links;
    links.SetTransObject(rep.get());
    uint64_t count = 0;
    links.RetrieveByCmpOid(cmpOid, count);
    links.ClearTransObject();
    for (uint64_t i = 0; i < links.RowCount(); ++i) {
      const auto* r = links.GetRow(i);
      if (r->ind_sched_oid == SQL_NULL_DATA) continue;
      NODE* node = m_pHost->GetNodeFromNodeNo(r->node_no);
      // The order of the two result sets picks the index: for a link of 12 and 7, a node holding
      // 12 then 7 gives 0, one holding 7 then 12 gives 1, and anything else leaves -1.
      int32_t index = -1;
      if (node && node->GetRsOid(0) == r->rs_oid && node->GetRsOid(1) == r->rs_oid_other)
        index = 0;
      else if (node && node->GetRsOid(1) == r->rs_oid && node->GetRsOid(0) == r->rs_oid_other)
        index = 1;
      found.push_back({r->sched_oid, tagScheduledAK(node, SYNCID::GetFromCD(r->sync_cd),
                                                    TASK_TYPE::GetFromCD(r->task_type_cd), index)});
    }
  }
  for (const auto& [id, key] : found) {
    uint64_t rowID = GetRowID(id);
    if (rowID != NO_ROW && key.node) AddSchedNode(id, key, rowID, 0);
  }
}

// Armed and run-once entries are only told to stop and stay in their maps, since their workers may
// still be running; parked entries have no worker and are erased at once. The predicate runs with
// the locks held, so it must not call code that takes them in another order.
void COstrelScheduler::CloseEntries(const std::function<bool(const tagScheduledInfo&)>& match) {
  std::lock_guard sd(m_csShutDown);
  for (bool runOnce : {false, true}) {
    std::lock_guard g(ScheduleLock(runOnce));
    for (auto& [id, info] : ScheduleMap(runOnce))
      if (match(info)) CloseScheduledInfo(info);
  }
  std::erase_if(m_mapShutDown, [&](const auto& e) { return match(e.second); });
  std::lock_guard in(m_csInactive);
  std::erase_if(m_mapInactive, [&](const auto& e) { return match(e.second); });
}

void COstrelScheduler::OnCloseCmpRoot(NODE* root) {
  if (!root) return;
  CloseEntries([&](const tagScheduledInfo& info) {
    return info.key.node == root || (m_pHost && m_pHost->IsNodeOfRoot(info.key.node, root));
  });
}

void COstrelScheduler::OnDeleteNode(NODE* node) {
  CloseEntries([&](const tagScheduledInfo& info) { return info.key.node == node; });
}

void COstrelScheduler::OnDeleteNode(NODE* root, int32_t nodeNo) {
  if (!root || nodeNo < 0) return;
  CloseEntries([&](const tagScheduledInfo& info) {
    NODE* n = info.key.node;
    return n && n->GetNodeNo() == nodeNo && (n == root || (m_pHost && m_pHost->IsNodeOfRoot(n, root)));
  });
}

void COstrelScheduler::OnUpdateNodeSchedule(NODE* node, const SYNCID& kind, const TASK_TYPE& task, int32_t index,
                                            int32_t oldID, int32_t newID) {
  // Moving a node from schedule 5 to 8 stops the worker of 5, drops its parked entries and then
  // adds 8. An id of -1 on either side leaves a plain removal or a plain addition.
  if (oldID >= 0) {
    for (bool runOnce : {false, true}) {
      std::lock_guard g(ScheduleLock(runOnce));
      auto it = ScheduleMap(runOnce).find(oldID);
      if (it != ScheduleMap(runOnce).end()) CloseScheduledInfo(it->second);
    }
    {
      std::lock_guard g(m_csShutDown);
      m_mapShutDown.erase(oldID);
    }
    std::lock_guard g(m_csInactive);
    m_mapInactive.erase(oldID);
  }
  if (newID >= 0 && node) {
    // A node's links are acted on only while its root is open: opening the
    // root arms them.
    const NODE* root = node->IsCmpRoot() ? node : node->GetParentCmpRoot();
    if (!m_pHost || m_pHost->IsCmpRootOpen(root ? root : node))
      AddSchedNode(newID, tagScheduledAK(node, kind, task, index), GetRowID(newID), 0);
  }
  // A parked entry has no worker to tell the tray.
  PostRefresh(node);
}

// ---- arming --------------------------------------------------------------------------------------

bool COstrelScheduler::IsRowSuspended(const Row& row) const {
  return row.ind_suspend_ind != SQL_NULL_DATA && row.suspend_ind > 0;
}

// Without an end a schedule never expires, and one whose end equals now has not expired yet. The
// temporary timing object serves only to convert the stored local timestamp.
bool COstrelScheduler::IsRowExpired(const Row& row, int64_t now) {
  if (row.ind_end_dtm == SQL_NULL_DATA) return false;
  COstrelSchedTiming t(IOstrelSchedClock::Get());
  return t.FromTimestamp(row.ind_end_dtm, row.end_dtm) < now;
}

// Returns 0 for a started worker or an entry parked by the shutdown, 1 for one parked as inactive,
// and -1 without a row or thread. Suspension and expiry are tested before the shutdown, so a
// suspended schedule is parked as inactive even while scheduling is down. RUN_ONCE skips these
// tests and gets neither timer nor run event, which lets a parked schedule be run by hand.
int64_t COstrelScheduler::AddSchedNode(int32_t id, const tagScheduledAK& key, uint64_t rowID, uint32_t flags) {
  Row row;
  if (!GetScheduleFromRowID(rowID, row)) return -1;
  tagScheduledInfo info;
  info.key = key;
  info.rowID = rowID;
  if (!(flags & tagScheduleThreadParam::RUN_ONCE)) {
    if (IsRowSuspended(row) || IsRowExpired(row, IOstrelSchedClock::Get().Now())) {
      std::lock_guard g(m_csInactive);
      m_mapInactive.emplace(id, info);
      return 1;
    }
    if (IsShutDown()) {
      std::lock_guard g(m_csShutDown);
      m_mapShutDown.emplace(id, info);
      return 0;
    }
    info.timer = std::make_shared<COstrelSchedTimer>(IOstrelSchedClock::Get());
    info.runEvent = std::make_shared<plt::Event>(false, false);
  }
  auto* param = new tagScheduleThreadParam;
  param->schedOid = id;
  param->scheduler = this;
  param->flags = flags;
  auto thread = std::make_unique<CThreadOstrelSchedule>(&ScheduleThreadProc, param, CQVThread::NoPrompt);
  info.thread = thread.get();
  // The copy is taken after info.thread is set, so the worker's own info also names its thread.
  param->info = info;
  // The thread starts suspended: it has to be in the set, the handle list and the owner list
  // before its procedure runs, or a short run could end before StopAllRuns and WaitForThreadsExit
  // know of it.
  if (!CreateThreadSuspend(thread.get())) {
    CQVMsg::Get().GetLastError("Create Schedule Thread", "AddSchedNode", 0, "AddSchedNode");
    delete param;
    return -1;
  }
  CThreadOstrelSchedule* raw = thread.get();
  {
    std::lock_guard g(m_csThreads);
    // Workers that have ended are let go here, so that their objects do not pile up.
    std::erase_if(m_vOwnedThreads, [](const std::unique_ptr<CThreadOstrelSchedule>& t) {
      auto h = t->GetHandle();
      return !h || h->IsSet();
    });
    m_setThreads.insert(raw);
    m_vHandles.push_back(raw->GetHandle());
    m_vOwnedThreads.push_back(std::move(thread));
  }
  ResumeThread(raw);
  return 0;
}

// Signals only and does not wait, so callers may hold a map lock that RemoveActiveSchedule takes
// when a run ends. The timer is cancelled first, so that a due time passing meanwhile does not
// signal.
void COstrelScheduler::CloseScheduledInfo(tagScheduledInfo& info) {
  if (info.timer) info.timer->Cancel();
  if (info.thread) info.thread->SignalStop();
}

// ---- bookkeeping of runs -------------------------------------------------------------------------

void COstrelScheduler::AddActiveSchedule(int32_t id, const tagScheduledInfo& info, bool runOnce) {
  {
    // RemoveActiveSchedule takes these three locks in the same order; a different order in either
    // could deadlock.
    std::lock_guard t(m_csActiveTasks);
    std::lock_guard s(m_csActiveSchedules);
    std::lock_guard m(ScheduleLock(runOnce));
    ++m_mapActiveSchedules[id];
    // Counts, not flags: two schedules can drive the same node, kind, task and index. The second
    // start makes the count 2, and the first end brings it back to 1, so the task still counts as
    // active.
    ++m_mapActiveTasks[tagActiveTaskKey{info.key, 0}];
    auto it = ScheduleMap(runOnce).find(id);
    if (it != ScheduleMap(runOnce).end()) it->second.running = true;
  }
  PostRefresh(info.key.node);
}

void COstrelScheduler::RemoveActiveSchedule(int32_t id, const tagScheduledInfo& info, bool runOnce) {
  {
    std::lock_guard t(m_csActiveTasks);
    std::lock_guard s(m_csActiveSchedules);
    std::lock_guard m(ScheduleLock(runOnce));
    auto s1 = m_mapActiveSchedules.find(id);
    if (s1 != m_mapActiveSchedules.end() && --s1->second <= 0) m_mapActiveSchedules.erase(s1);
    auto t1 = m_mapActiveTasks.find(tagActiveTaskKey{info.key, 0});
    if (t1 != m_mapActiveTasks.end() && --t1->second <= 0) m_mapActiveTasks.erase(t1);
    auto it = ScheduleMap(runOnce).find(id);
    if (it != ScheduleMap(runOnce).end()) {
      it->second.running = false;
      // A stop belongs to the run that ends here; left standing, it would stop the task thread of
      // the next run.
      it->second.stopRequested = false;
    }
  }
  PostRefresh(info.key.node);
}

// Gives StopTask the thread to signal. A stop that came before the thread existed was kept in
// stopRequested and is passed on here. The pointer is read and changed under the map lock, and a
// run has to clear it before its thread goes away.
void COstrelScheduler::SetActiveScheduleTask(int32_t id, CQVThread* thread, bool runOnce) {
  std::lock_guard m(ScheduleLock(runOnce));
  auto it = ScheduleMap(runOnce).find(id);
  if (it == ScheduleMap(runOnce).end()) return;
  it->second.taskThread = thread;
  if (thread && it->second.stopRequested) thread->SignalStop();
}

void COstrelScheduler::ClearActiveScheduleTask(int32_t id, bool runOnce) { SetActiveScheduleTask(id, nullptr, runOnce); }

// ---- user commands -------------------------------------------------------------------------------

void COstrelScheduler::RunTask(int32_t id) {
  {
    std::lock_guard g(m_csScheduled);
    auto it = m_mapScheduled.find(id);
    if (it != m_mapScheduled.end()) {
      // The entry's own worker gets the event; no second thread is started and the timer keeps its
      // due time.
      if (it->second.runEvent) it->second.runEvent->Set();
      return;
    }
  }
  {
    std::lock_guard g(m_csShutDown);
    auto it = m_mapShutDown.find(id);
    if (it != m_mapShutDown.end()) {
      // A parked entry stays parked: a separate run-once worker performs this one run.
      AddSchedNode(id, it->second.key, it->second.rowID, tagScheduleThreadParam::RUN_ONCE);
      return;
    }
  }
  std::lock_guard g(m_csInactive);
  auto it = m_mapInactive.find(id);
  if (it != m_mapInactive.end()) AddSchedNode(id, it->second.key, it->second.rowID, tagScheduleThreadParam::RUN_ONCE);
}

bool COstrelScheduler::AllowRunTask(int32_t id) {
  if (m_pHost && m_pHost->IsCommandLineRun()) return false;
  // A running schedule is refused here, so this check belongs before RunTask, which does not make
  // it itself.
  if (IsActive(id)) return false;
  return IsScheduled(id) || IsInactive(id) || HasShutDownEntry(id);
}

void COstrelScheduler::StopTask(int32_t id) {
  for (bool runOnce : {false, true}) {
    std::lock_guard g(ScheduleLock(runOnce));
    auto it = ScheduleMap(runOnce).find(id);
    // An entry that is not running is passed over, or the request would wait there and stop a
    // later run.
    if (it == ScheduleMap(runOnce).end() || !it->second.running) continue;
    // A run between its start and its task's thread would lose the stop.
    it->second.stopRequested = true;
    if (it->second.taskThread) it->second.taskThread->SignalStop();
  }
}

// Flips the suspend flag in the repository first and changes the entry only after the commit, so a
// failed update leaves both row and worker as they were.
int32_t COstrelScheduler::SuspendResume(int32_t id) {
  bool suspended = false;
  {
    COstrelSchedRepository rep(DSPOOL::Whole);
    if (!rep) return -1;
    std::lock_guard rows(m_csRows);
    uint64_t rowID = GetRowID(id);
    if (rowID == NO_ROW) return -1;
    auto* row = m_doSchedule.GetRowFromID(rowID);
    const bool was = IsRowSuspended(*row);
    const int16_t oldValue = row->suspend_ind;
    const SQLLEN oldInd = row->ind_suspend_ind;
    m_doSchedule.SetCol(row->ind_suspend_ind, row->suspend_ind, static_cast<int16_t>(was ? 0 : 1));
    m_doSchedule.SetRowStatus(row, ROW_STATUS::DataModified);
    m_doSchedule.SetTransObject(rep.get());
    int64_t affected = 0;
    int16_t rc = m_doSchedule.UpdateRow(affected, row, TDOstrelSchedule::UpdateSuspendID, 0);
    m_doSchedule.ClearTransObject();
    if (QVSqlFailed(rc) || affected > 1 || !rep.Commit()) {
      rep.Rollback();
      row = m_doSchedule.GetRowFromID(rowID);
      row->suspend_ind = oldValue;
      row->ind_suspend_ind = oldInd;
      return -1;
    }
    suspended = !was;
  }
  // The rows lock has been released by now. ArmTimer below takes it while m_csScheduled is held,
  // so holding both in the reverse order here could deadlock.
  NODE* node = nullptr;
  bool armed = false;
  {
    std::lock_guard g(m_csScheduled);
    auto it = m_mapScheduled.find(id);
    if (it != m_mapScheduled.end()) {
      armed = true;
      node = it->second.key.node;
      if (it->second.timer) it->second.timer->Cancel();
      if (suspended) {
        // A run in progress may finish; an idle worker is stopped at once.
        if (!it->second.taskThread && it->second.thread) it->second.thread->SignalStop();
      } else if (it->second.thread) {
        // The due time is worked out anew from the row just committed, and the timer cancelled
        // above is set to it.
        it->second.thread->ArmTimer(id, it->second);
      }
    }
  }
  if (!armed) {
    // Without a worker the entry changes maps: from shut down to inactive, or out of inactive
    // through AddSchedNode, which parks it again when it has expired or scheduling is down.
    if (suspended)
      MoveShutDownToInactive(id, node);
    else
      ReAddInactive(id, node);
  }
  PostRefresh(node);
  return 0;
}

bool COstrelScheduler::MoveShutDownToInactive(int32_t id, NODE*& node) {
  std::lock_guard sd(m_csShutDown);
  auto it = m_mapShutDown.find(id);
  if (it == m_mapShutDown.end()) return false;
  node = it->second.key.node;
  std::lock_guard in(m_csInactive);
  m_mapInactive.emplace(id, it->second);
  m_mapShutDown.erase(it);
  return true;
}

bool COstrelScheduler::ReAddInactive(int32_t id, NODE*& node) {
  tagScheduledInfo parked;
  {
    std::lock_guard in(m_csInactive);
    auto it = m_mapInactive.find(id);
    if (it == m_mapInactive.end()) return false;
    parked = it->second;
    // The entry leaves the map before AddSchedNode is called, which may park the same id there
    // again; emplace would not replace an entry still present.
    m_mapInactive.erase(it);
  }
  node = parked.key.node;
  AddSchedNode(id, parked.key, parked.rowID, 0);
  return true;
}

// The pointer leads into m_doSchedule and holds only under m_csRows, so a caller has to copy the
// row before releasing the lock.
COstrelScheduler::Row* COstrelScheduler::HeldRow(uint64_t rowID) {
  if (rowID == NO_ROW || m_doSchedule.GetRowNumberFromID(rowID) == qvdo::None) return nullptr;
  return m_doSchedule.GetRowFromID(rowID);
}

void COstrelScheduler::ShutDown() {
  if (IsShutDown()) return;
  std::lock_guard sd(m_csShutDown);
  {
    std::lock_guard g(m_csScheduled);
    CQVMsg::Get().LogStatus("Shutting down scheduling");
    // Set before the entries are moved, so that AddSchedNode parks new links from here on instead
    // of starting workers. The profile keeps it, so the next start of the program begins shut down
    // as well.
    StoreShutDown(true);
    for (const auto& [id, info] : m_mapScheduled) m_mapShutDown.emplace(id, info);
  }
  // Entries parked earlier are visited too; for one without timer and thread the stop does
  // nothing.
  for (auto& [id, info] : m_mapShutDown) {
    CloseScheduledInfo(info);
    info = info.Parked();
  }
  CQVMsg::Get().LogStatus("Scheduling shutdown is complete");
}

void COstrelScheduler::StartScheduling() {
  if (!IsShutDown()) return;
  CQVMsg::Get().LogStatus("Starting up scheduling");
  {
    std::lock_guard sd(m_csShutDown);
    // Cleared before the entries are added, or AddSchedNode would park them again.
    StoreShutDown(false);
    EntryMap parked;
    // The map is emptied first because AddSchedNode may put entries back into it while the loop
    // runs, as in a command-line run, where IsShutDown stays true. The lock is recursive, so
    // taking it again there is allowed.
    parked.swap(m_mapShutDown);
    for (const auto& [id, info] : parked) AddSchedNode(id, info.key, info.rowID, 0);
  }
  CQVMsg::Get().LogStatus("Scheduling startup is complete");
}

// ---- schedule rows -------------------------------------------------------------------------------

int32_t COstrelScheduler::TestRunEndProc(const std::string& procedure, const std::string& scheduleName) {
  if (procedure.empty()) return -1;
  COstrelSchedRepository rep(DSPOOL::Whole);
  if (!rep) {
    ReportError(QVFormatMessage("Failed to acquire connection to repository to validate schedule '%1!s!' run end "
                                "procedure '%2!s!'",
                                {scheduleName, procedure}),
                "TestRunEndProc");
    return -1;
  }
  // The procedure is looked up, never run: its effects could outlive a rollback.
  CDOstrelRun run(rep.get());
  int16_t rc = run.TestRunEndProc(procedure.c_str());
  rep.Rollback();
  // Any code but 0 counts as invalid, one that only carries information included.
  if (rc != 0) {
    std::string text =
        QVFormatMessage("Schedule '%1!s!' run end procedure '%2!s!' is invalid", {scheduleName, procedure});
    CQVMsg::Get().LogWarning(text.c_str());
    return -1;
  }
  return 0;
}

// NO_ROW can be passed on without a test: HeldRow finds nothing for it, so AddSchedNode returns
// -1.
uint64_t COstrelScheduler::GetRowID(int32_t id) {
  std::lock_guard rows(m_csRows);
  for (uint64_t i = 0; i < m_doSchedule.RowCount(); ++i) {
    const auto* r = m_doSchedule.GetRow(i);
    if (r->ind_sched_oid != SQL_NULL_DATA && r->sched_oid == id) return m_doSchedule.GetRowID(i);
  }
  return NO_ROW;
}

uint64_t COstrelScheduler::GetRowID(const std::string& name) {
  std::lock_guard rows(m_csRows);
  for (uint64_t i = 0; i < m_doSchedule.RowCount(); ++i) {
    const auto* r = m_doSchedule.GetRow(i);
    if (r->ind_sched_name != SQL_NULL_DATA && name == r->sched_name) return m_doSchedule.GetRowID(i);
  }
  return NO_ROW;
}

// Copies the row under the lock, so the caller can read it without one; out is unchanged when
// nothing is found.
bool COstrelScheduler::GetScheduleFromRowID(uint64_t rowID, Row& out) {
  std::lock_guard rows(m_csRows);
  // Only a row of the primary buffer: a deleted schedule's id finds nothing.
  const Row* r = HeldRow(rowID);
  if (!r) return false;
  out = *r;
  return true;
}

int32_t COstrelScheduler::GetSchedOid(uint64_t rowID) {
  Row r;
  return GetScheduleFromRowID(rowID, r) && r.ind_sched_oid != SQL_NULL_DATA ? r.sched_oid : -1;
}

std::string COstrelScheduler::GetSchedNameFromRowID(uint64_t rowID) {
  Row r;
  return GetScheduleFromRowID(rowID, r) && r.ind_sched_name != SQL_NULL_DATA ? std::string(r.sched_name)
                                                                            : std::string();
}

std::string COstrelScheduler::GetRunEndProcNameFromRowID(uint64_t rowID) {
  Row r;
  return GetScheduleFromRowID(rowID, r) && r.ind_run_end_proc_name != SQL_NULL_DATA ? std::string(r.run_end_proc_name)
                                                                                    : std::string();
}

bool COstrelScheduler::GetRunHistoryTrimIndFromRowID(uint64_t rowID) {
  Row r;
  return GetScheduleFromRowID(rowID, r) && r.ind_run_history_trim_ind != SQL_NULL_DATA && r.run_history_trim_ind;
}

int64_t COstrelScheduler::GetEndTime(int32_t id) {
  Row r;
  if (!GetScheduleRow(id, r) || r.ind_end_dtm == SQL_NULL_DATA) return 0;
  return COstrelSchedTiming(IOstrelSchedClock::Get()).FromTimestamp(r.ind_end_dtm, r.end_dtm);
}

bool COstrelScheduler::IsSuspended(int32_t id) {
  Row r;
  return GetScheduleRow(id, r) && r.ind_suspend_ind != SQL_NULL_DATA && r.suspend_ind != 0;
}

bool COstrelScheduler::IsExpired(int32_t id) {
  Row r;
  return GetScheduleRow(id, r) && IsRowExpired(r, IOstrelSchedClock::Get().Now());
}

int32_t COstrelScheduler::GetWeekdays(int32_t id, OstrelWeekdaySet& days) {
  days.clear();
  COstrelSchedRepository rep(0);
  if (!rep) return -1;
  CDOstrelScheduleWeekday weekdays;
  weekdays.SetTransObject(rep.get());
  int32_t rc = weekdays.GetWeekdays(id, days);
  weekdays.ClearTransObject();
  return rc;
}

size_t COstrelScheduler::GetScheduleInfo(std::vector<std::pair<std::string, uint64_t>>& out) {
  out.clear();
  std::lock_guard rows(m_csRows);
  for (uint64_t i = 0; i < m_doSchedule.RowCount(); ++i) {
    const auto* r = m_doSchedule.GetRow(i);
    // A row without a name is listed with an empty one, so the count is that of the held rows.
    out.emplace_back(r->ind_sched_name == SQL_NULL_DATA ? std::string() : std::string(r->sched_name),
                     m_doSchedule.GetRowID(i));
  }
  return out.size();
}

// ---- command line --------------------------------------------------------------------------------

int32_t COstrelScheduler::AddCommandLineRun(NODE* root, const std::string& taskName) {
  if (!root || !root->IsCommandLineRun() || !m_pHost) return -1;
  // The name as the messages show it: a line break in it starts no line.
  const std::string shown = COstrelCmdLine::Printable(taskName);
  struct tagLink {
    int32_t schedOid = -1, nodeNo = -1, cmpOid = -1, rsOid = -1, rsOidOther = -1;
    std::string sync, task;
  };
  std::vector<tagLink> links;
  bool rs = false;
  {
    COstrelSchedRepository rep(0);
    if (!rep) return -1;
    CDOstrelNodeSchedule nodeLinks;
    nodeLinks.SetTransObject(rep.get());
    int16_t rc = nodeLinks.RetrieveBySchedName(taskName.c_str());
    nodeLinks.ClearTransObject();
    // Result-set links are looked up only when the name has no node link; rs records which kind
    // was found.
    if (QVSqlOk(rc) && nodeLinks.RowCount() > 0) {
      for (uint64_t i = 0; i < nodeLinks.RowCount(); ++i) {
        const auto* r = nodeLinks.GetRow(i);
        links.push_back({r->sched_oid, r->node_no, r->cmp_oid, -1, -1, r->sync_cd, r->task_type_cd});
      }
    } else {
      CDOstrelNodeRsSchedule rsLinks;
      rsLinks.SetTransObject(rep.get());
      rc = rsLinks.RetrieveBySchedName(taskName.c_str());
      rsLinks.ClearTransObject();
      if (QVSqlFailed(rc) || rsLinks.RowCount() == 0) {
        ReportError(QVFormatMessage("No schedule row was found for task '%1!s!'", {shown}), "AddCommandLineRun");
        return -1;
      }
      rs = true;
      for (uint64_t i = 0; i < rsLinks.RowCount(); ++i) {
        const auto* r = rsLinks.GetRow(i);
        links.push_back({r->sched_oid, r->node_no, r->cmp_oid, r->rs_oid, r->rs_oid_other, r->sync_cd,
                         r->task_type_cd});
      }
    }
  }
  // A schedule linked to two nodes names no single task, so exactly one link is accepted.
  if (links.size() != 1) {
    ReportError(std::string(rs ? "Expected to retrieve one resultset schedule row for task "
                               : "Expected to retrieve one schedule row for task ") +
                    shown + ". Number of rows retrieved is " + std::to_string(links.size()),
                "AddCommandLineRun");
    return -1;
  }
  const tagLink& l = links[0];
  // The link was found by schedule name alone, so it still has to be checked against the
  // comparison of the root that was given.
  if (l.cmpOid != m_pHost->GetCmpOid(root)) {
    std::string link;
    root->GetNameAsLink(link, nullptr);
    ReportError(QVFormatMessage("'%1!s!' is not a task for comparison root '%2!s!'", {shown, link}),
                "AddCommandLineRun");
    return -1;
  }
  NODE* node = m_pHost->GetNodeFromNodeNo(l.nodeNo);
  if (!node) return -1;
  int32_t index = -1;
  if (rs) {
    if (node->GetRsOid(0) == l.rsOid && node->GetRsOid(1) == l.rsOidOther)
      index = 0;
    else if (node->GetRsOid(1) == l.rsOid && node->GetRsOid(0) == l.rsOidOther)
      index = 1;
  }
  tagScheduledAK key(node, SYNCID::GetFromCD(l.sync.c_str()), TASK_TYPE::GetFromCD(l.task.c_str()), index);
  // RUN_ONCE is needed here: IsShutDown is true in a command-line run, so an ordinary entry would
  // be parked and never start. The result is -1 or 0, which fits the narrower type.
  return static_cast<int32_t>(AddSchedNode(l.schedOid, key, GetRowID(l.schedOid),
                                           tagScheduleThreadParam::RUN_ONCE | tagScheduleThreadParam::COMMAND_LINE));
}

void COstrelScheduler::GetAsRunCommand(std::string& text, int32_t id) {
  text.clear();
  if (id < 0 || !m_pHost) return;
  std::string name = GetSchedName(id);
  if (name.empty()) return;
  NODE* node = nullptr;
  // The id is looked for in one map at a time, each under its own lock, and the first hit is
  // taken; run-once entries are not searched.
  for (auto [map, lock] : {std::pair{&m_mapScheduled, &m_csScheduled}, std::pair{&m_mapShutDown, &m_csShutDown},
                           std::pair{&m_mapInactive, &m_csInactive}}) {
    std::lock_guard g(*lock);
    auto it = map->find(id);
    if (it != map->end()) {
      node = it->second.key.node;
      break;
    }
  }
  if (!node) return;
  // The map lock is gone, so a use of the node is held while its root's names are read.
  m_pHost->AcquireNode(node);
  const NODE* root = node->IsCmpRoot() ? node : node->GetParentCmpRoot();
  std::string names[2];
  const COstrelCmdLine* cmd = COstrelCmdLine::Get();
  // The command line quotes each name, so nothing in a name runs or splits.
  if (cmd && root && m_pHost->GetCmpRootRunNames(root, names[0], names[1])) cmd->GetRunCommand(text, names, name);
  m_pHost->ReleaseNode(node);
}

// ---- end of the process --------------------------------------------------------------------------

void COstrelScheduler::StopAllRuns() {
  // A worker stays in the set until its run has ended, and its object lives
  // until it has ended.
  std::lock_guard g(m_csThreads);
  for (CThreadOstrelSchedule* t : m_setThreads) t->SignalStop();
}

void COstrelScheduler::WaitForThreadsExit() {
  std::unique_lock g(m_csThreads);
  if (!m_setThreads.empty()) CQVMsg::Get().LogInformation("Waiting for scheduled task(s) to exit");
  // Handles can be added while the lock is released for the wait, so the loop goes on until a pass
  // finds none.
  while (!m_vHandles.empty()) {
    std::vector<plt::EventPtr> handles;
    handles.swap(m_vHandles);
    // Waiting under this lock could deadlock with a worker that needs it to leave m_setThreads.
    g.unlock();
    std::vector<plt::Waitable*> waits;
    for (const auto& h : handles)
      if (h) waits.push_back(h.get());
    if (!waits.empty() && plt::WaitAll(waits) == plt::WaitFailed) {
      CQVMsg::Get().GetLastError("Wait for scheduler threads exit failed", "WaitForThreadsExit", 0,
                                 "WaitForThreadsExit");
      return;
    }
    g.lock();
  }
  // Every procedure has returned; the objects are joined and let go.
  m_vOwnedThreads.clear();
}

size_t COstrelScheduler::GetThreadCount() {
  std::lock_guard g(m_csThreads);
  return m_setThreads.size();
}

std::set<int32_t> COstrelScheduler::GetIds(int place) {
  std::set<int32_t> out;
  auto take = [&](EntryMap& m, std::recursive_mutex& l) {
    std::lock_guard g(l);
    for (const auto& e : m) out.insert(e.first);
  };
  switch (place) {
    case PLACE_ARMED: take(m_mapScheduled, m_csScheduled); break;
    case PLACE_RUN_ONCE: take(m_mapRunOnce, m_csRunOnce); break;
    case PLACE_SHUTDOWN: take(m_mapShutDown, m_csShutDown); break;
    default: take(m_mapInactive, m_csInactive); break;
  }
  return out;
}

// A null node leaves the link empty, so the text starts with the space; task and kind must be set.
std::string COstrelScheduler::DescribeTask(const tagScheduledInfo& info) {
  std::string link;
  if (info.key.node) info.key.node->GetNameAsLink(link, nullptr);
  return link + " " + LowerLabel(info.key.task->GetLabel()) + " " + LowerLabel(info.key.syncid->GetLabel());
}
