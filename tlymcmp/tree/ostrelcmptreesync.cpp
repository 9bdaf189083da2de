// The synchronize task of a comparison tree: the target side of every
// eligible item is brought in line, the items whose tables are linked by
// foreign keys in the keys' order, on a bounded number of helpers.
#include <algorithm>
#include <memory>
#include <set>

#include "platform/waitable.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/cmpresult.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/engine/ostrelsyncexec.h"
#include "tlymcmp/tree/cmptreeenginescripter.h"
#include "tlymcmp/tree/cmptreefkinfo.h"
#include "tlymcmp/tree/cmptreescriptlist.h"
#include "tlymcmp/tree/cmptreesyncdata.h"
#include "tlymcmp/tree/cmptreesyncrun.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Travels as the thread's void* parameter from Synchronize to SynchronizeProc. The uses on nodes
// are given back in one place: by Synchronize when the thread can't be launched, otherwise by
// SynchronizeThread, into which the vector is moved.
struct tagSyncTaskData {
  COstrelCmpTree* tree;
  tagSyncFolderData data;
  std::vector<NODE*> nodes;  // one use each
};

// One side of the folder's workspace as the key reader needs it.
class CSyncFcdFKSource : public IOstrelFKSource {
 public:
  // Bound to one side for its whole life, so the key reader asks for connections without naming a
  // side. The workspace is a plain pointer that this class does not own and that must outlive it.
  CSyncFcdFKSource(COstrelFcd* fcd, int side, std::string name) : m_pFcd(fcd), m_nSide(side), m_name(std::move(name)) {}
  CQVTr* AcquireConnection() override { return m_pFcd->AcquireConnection(m_nSide, 0); }
  void ReleaseConnection(CQVTr*& tr) override { m_pFcd->ReleaseConnection(m_nSide, tr, 0); }
  std::string GetDsName() const override { return m_name; }
  bool IsLimitConnections() const override { return m_pFcd->IsLimitConnections(); }
  int32_t GetMaxConnections() const override { return m_pFcd->GetMaxConnections(); }

 private:
  COstrelFcd* m_pFcd;
  int m_nSide;
  std::string m_name;
};

// Joins the parts that are present with dots and without quoting: an empty catalog, schema dbo and
// name Orders give "dbo.Orders". The result serves messages and the duplicate check on them, not
// SQL.
std::string SyncTableName(const tagDBObject& t) {
  std::string out;
  for (const std::string* part : {&t.m_strCatalog, &t.m_strSchema})
    if (!part->empty()) out += *part + ".";
  return out + t.m_strName;
}

std::string SyncNodeLink(NODE* node) {
  std::string link;
  if (node) node->GetNameAsLink(link, nullptr);
  return link;
}

// Writes to the tree's log, then raises the program's last message unless a thread in the caller's
// parent chain already logs to this tree. Levels other than ERR and WARNING, such as STATUS, go
// out as INFORMATION with code 0; only ERR carries -1.
void SyncTaskLog(COstrelCmpTree& tree, const LOGTYPE& level, const std::string& text) {
  tree.Log(level, text.c_str());
  // On the task's threads the message would reach the tree's log a second
  // time through the threads' chain.
  for (CQVThread* t = CQVThread::GetWorkerThread(); t; t = t->GetParentThread())
    if (t->HasLog(&tree)) return;
  const MSGTYPE& type = level.Is(LOGTYPE::ERR) ? MSGTYPE::ERR : level.Is(LOGTYPE::WARNING) ? MSGTYPE::WARNING
                                                                                             : MSGTYPE::INFORMATION;
  CQVMsg::Get().SetLastMessage(type, text.c_str(), "Synchronize Items", 0, "SynchronizeThread",
                               level.Is(LOGTYPE::ERR) ? -1 : 0);
}

// Whether rows of the item's present results failed to be written to the
// side (the marks of its last save; a new comparison clears them).
bool HasSyncErrors(const COstrelBase* item, int side) {
  // An item that is no comparison counts as having no failed rows. The scan below ends at the
  // first failed mark, so a full pass happens only when there is none.
  const COstrelCmpBase* cmp = cmptreeitem::AsCmp(item);
  if (!cmp) return false;
  for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id) {
    const tagCmpResult* r = cmp->GetCmpResult(id);
    if (r && r->m_cSync[side & 1] == tagCmpResult::SyncFailed) return true;
  }
  return false;
}

// Helper flags: the recompare and resynchronize choices.
constexpr uint32_t SYNC_HELPER_RECOMPARE = 2;
constexpr uint32_t SYNC_HELPER_RESYNC = 4;

}  // namespace

// ---- eligible items ------------------------------------------------------------------------

int32_t COstrelCmpTree::GetSynchronizeNodes(const ITEMSTYPE& kind, const std::array<std::vector<int32_t>, 3>& rows,
                                            std::vector<NODE*>& out) {
  // Candidates come from the item map for All, visible or not, and otherwise from view positions
  // that are resolved under the view's lock one by one; a position outside the present view is
  // skipped. The eligible ones are appended to out and a use is taken on them, so a caller must
  // hand out to ReleaseSrcNodes when the count is not 0.
  std::vector<NODE*> all;
  if (kind.Is(ITEMSTYPE::All)) {
    std::lock_guard m(m_csItemMap);
    for (const auto& [node, rowID] : m_mapItems) {
      if (rowID == -1) continue;
      const tagBUF* row = m_do.GetRow(rowID);
      if (row && row->node) all.push_back(row->node);
    }
  } else {
    for (int32_t position : rows[kind.GetID() % 3]) {
      std::lock_guard v(m_csVisible);
      if (position < 0 || size_t(position) >= m_vVisible.size()) continue;
      if (NODE* n = m_do.GetNode(m_vVisible[size_t(position)])) all.push_back(n);
    }
  }
  for (NODE* n : all)
    if (n->IsSynchronizeDataItem()) out.push_back(n);
  AcquireSrcNodes(out);
  return int32_t(out.size());
}

// Counts eligible items over the whole item map, whether the view shows them or not, and takes no
// uses, so nothing has to be released afterwards.
int32_t COstrelCmpTree::GetUpdatableCount() {
  std::lock_guard m(m_csItemMap);
  int32_t count = 0;
  for (const auto& entry : m_mapItems)
    if (entry.first->IsSynchronizeDataItem()) ++count;
  return count;
}

// The same count limited to view positions. Positions beyond the view are ignored, and a position
// given twice is counted twice.
int32_t COstrelCmpTree::GetUpdatableCount(const std::vector<int32_t>& rows) {
  int32_t count = 0;
  for (int32_t position : rows) {
    std::lock_guard v(m_csVisible);
    if (position < 0 || size_t(position) >= m_vVisible.size()) continue;
    NODE* n = m_do.GetNode(m_vVisible[size_t(position)]);
    if (n && n->IsSynchronizeDataItem()) ++count;
  }
  return count;
}

// ---- starting ------------------------------------------------------------------------------

int32_t COstrelCmpTree::Synchronize(const tagSyncFolderData& data, CQVThread** thread, uint32_t flags) {
  // With no positions handed over, items are found only when data.m_pItems is null or All; another
  // kind ends in the "No eligible items" return.
  return Synchronize(data, {}, thread, flags);
}

int32_t COstrelCmpTree::Synchronize(const tagSyncFolderData& data, const std::array<std::vector<int32_t>, 3>& rows,
                                    CQVThread** thread, uint32_t flags) {
  if (thread) *thread = nullptr;
  CQVThread* caller = CQVThread::GetWorkerThread();
  // Once this succeeds the start lock is held for writing, and every failure return below has to
  // release it or no later task could start. When it fails itself, its code is returned and
  // nothing is released here.
  if (const int32_t rc = EnterTaskStart(thread, (flags & OSTREL_SYNC_SCHEDULED) != 0, "Synchronize Items",
                                        "Synchronize");
      rc != 0)
    return rc;
  auto task = std::make_unique<tagSyncTaskData>(tagSyncTaskData{this, data, {}});
  // A scheduled run names its side by index.
  if (task->data.m_nTargetSide < 0) task->data.m_nTargetSide = task->data.m_nIndex;
  // Tested after the index has stood in for a negative side: side -1 with index 1 runs on side 1,
  // while side -1 with index 2 is refused here, before any node use is taken.
  if (task->data.m_nTargetSide != 0 && task->data.m_nTargetSide != 1) {
    m_lockTaskStart.ReleaseWriteLock();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Invalid synchronize target side", "Synchronize Items", 0,
                                 "Synchronize", -1);
    return -1;
  }
  // A scheduled run has no wizard: the folder's stored update properties
  // (foreign-key handling, pre and post scripts) are the run's.
  if (flags & OSTREL_SYNC_SCHEDULED)
    if (COstrelCmpBase* main = GetCmpMain()) main->GetEffectiveUpdateSettings(task->data.GetSid());
  const ITEMSTYPE& kind = task->data.m_pItems ? *task->data.m_pItems : ITEMSTYPE::All;
  if (GetSynchronizeNodes(kind, rows, task->nodes) == 0) {
    m_lockTaskStart.ReleaseWriteLock();
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "No eligible items to synchronize", "Synchronize Items", 0,
                                 "Synchronize", -1);
    return -1;
  }
  // The unique_ptr keeps ownership until the launch has succeeded, because the failure branch
  // still needs the nodes to release them. After a successful launch the thread may already have
  // deleted the data, so neither raw nor task's content may be touched.
  tagSyncTaskData* raw = task.get();
  // Set before the launch, since a short task can end and clear the flag in SynchronizeProc before
  // LaunchTaskThread returns; setting it afterwards could leave it true with no task running.
  m_bSyncActive = true;
  if (!LaunchTaskThread(&COstrelCmpTree::SynchronizeProc, raw, caller, thread)) {
    m_bSyncActive = false;
    ReleaseSrcNodes(task->nodes);
    m_lockTaskStart.ReleaseWriteLock();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create synchronize items thread", "Create Thread", 0,
                                 "Synchronize", -1);
    return -1;
  }
  task.release();  // the thread owns it now
  return 0;
}

// Thread entry: takes the parameter back into a unique_ptr, so the data that SynchronizeThread
// holds by reference lives until that call returns. The active flag falls only after the end
// notice, and a negative result passes through the unsigned exit code.
uint32_t COstrelCmpTree::SynchronizeProc(void* param) {
  std::unique_ptr<tagSyncTaskData> task(static_cast<tagSyncTaskData*>(param));
  COstrelCmpTree* tree = task->tree;
  const int32_t rc = tree->SynchronizeThread(task->data, std::move(task->nodes));
  tree->m_bSyncActive = false;
  return static_cast<uint32_t>(rc);
}

// ---- the task ------------------------------------------------------------------------------

int32_t COstrelCmpTree::SynchronizeThread(const tagSyncFolderData& data, std::vector<NODE*> nodes) {
  // Runs the task in a fixed order: pre-script, reading the keys, breaking cycles, checking
  // self-references, the dependency map, the helpers, restoring the keys, post-script, conclusion.
  // After the begin notice each exit goes through end, and one that follows the pre-script calls
  // runPost first.
  CQVThread* self = CQVThread::GetWorkerThread();
  auto stopped = [self] { return self && self->IsStopSignaled(); };
  auto releaseNodes = [&nodes] {
    ReleaseSrcNodes(nodes);
    nodes.clear();
  };
  // A stop that arrives this early ends the task before the begin notice, so no end notice is sent
  // and no script runs; only the node uses have to be given back.
  if (stopped()) {
    releaseNodes();
    return RC_STOPPED;
  }
  const int side = data.GetID() == 1 ? 1 : 0;
  const SYNCITEM_DATA& sid = data.GetSid();
  // None and Ignore differ. Ignore skips reading the keys, so the items get no order from them;
  // None still reads them and refuses cycles, and refuses self-references unless both scripts are
  // set.
  const FKCONSTRAINT& handling = sid.m_pFKConstraint ? *sid.m_pFKConstraint : FKCONSTRAINT::None;
  const int32_t preID = sid.m_aScriptID[SYNCITEM_SCRIPTTYPE::Pre.GetID() & 1];
  const int32_t postID = sid.m_aScriptID[SYNCITEM_SCRIPTTYPE::Post.GetID() & 1];
  bool postRun = false;
  // Without a script runner this reports an error and returns -1, which ends the task when a
  // pre-script is set. The result of a post-script is not looked at.
  auto runScript = [this, side](int32_t id) -> int32_t {
    if (!m_fnSyncScript) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "No script runner for the synchronize task", "Synchronize Items", 0,
                                   "SynchronizeThread", -1);
      return -1;
    }
    return m_fnSyncScript(id, side);
  };
  // The post-script follows the pre-script only: both are set or neither runs.
  auto runPost = [&] {
    // The flag makes repeated calls harmless, which the failure paths rely on: a cycle error and a
    // self-reference error in one run both call this. With preID -1 and postID 7 nothing runs;
    // with 3 and 7 script 7 runs once.
    if (postRun || preID < 0 || postID < 0) return;
    postRun = true;
    runScript(postID);
  };
  m_nTaskStartTick = int64_t(plt::GetTickCount64());
  m_nTaskStopTick = -1;
  // The one way out after the begin notice: stamps the stop time, tells the window, then releases
  // the nodes. The result is widened through uint32_t, so -1 reaches the window as 4294967295
  // rather than sign-extended to 64 bits.
  auto end = [&](int32_t result) {
    m_nTaskStopTick = int64_t(plt::GetTickCount64());
    NotifyParentWindowOnThreadExit(WM_SYNC_END, uintptr_t(uint32_t(result)), side);
    releaseNodes();
    return result;
  };
  const std::string canceledErr = "Synchronize items task was canceled due to error(s)";

  NotifyParentWindowWait(WM_SYNC_BEGIN, side);
  LogHeader("Synchronize items task is starting");

  if (preID >= 0) {
    // Only a negative result ends the task. The post-script still runs then, since the failed
    // script may have done part of its work.
    const int32_t rc = runScript(preID);
    if (rc < 0) {
      runPost();
      SyncTaskLog(*this, LOGTYPE::WARNING, canceledErr);
      return end(rc);
    }
  }
  int32_t maxActive = GetMaxActiveCount();
  if (maxActive < 1) {
    SyncTaskLog(*this, LOGTYPE::ERR, "Invalid max thread count");
    runPost();
    SyncTaskLog(*this, LOGTYPE::WARNING, canceledErr);
    return end(-1);
  }

  // tables lists what the key reader is asked about; byTable leads from a table back to its items,
  // of which there may be several.
  FKTableItemsMap byTable;
  std::vector<tagDBObject> tables;
  BuildMapDboNode(nodes, side, byTable);
  BuildVectorDbo(nodes, side, tables);

  std::unique_ptr<IOstrelFKSource> source;
  // A source function set on the tree takes precedence over the folder's workspace. With neither,
  // source stays null: no keys are read, the items get no order from them and no connection limit
  // is applied further down.
  if (m_fnSyncFKSource) {
    source = m_fnSyncFKSource(side);
  } else if (COstrelFcd* fcd = GetNode() ? GetNode()->GetFcd() : nullptr) {
    source = std::make_unique<CSyncFcdFKSource>(fcd, side, data.m_strDsName[side]);
  }
  FKRelationMap relations, cycles;
  FKOrderQueue queue;
  FKTableSet selfRef;
  int32_t result = 0;
  if (!tables.empty() && !handling.Is(FKCONSTRAINT::Ignore) && source)
    result = RetrieveDependencyInfo(*source, tables, relations, cycles, queue, selfRef, -1, self);
  if (result < 0 || (result & RC_STOPPED) || stopped()) {
    runPost();
    if (result >= 0)
      SyncTaskLog(*this, LOGTYPE::STATUS, "Synchronize items task was canceled");
    else
      SyncTaskLog(*this, LOGTYPE::WARNING, canceledErr);
    return end(result < 0 ? result : RC_STOPPED);
  }

  ScriptAsVector cycleScripts;
  if (!cycles.empty()) {
    // Failure is assumed until BreakCyclesOnSide proves otherwise. If it tried and returned 0, or
    // a positive code without the stop bit, the result becomes that code and the task goes on. If
    // it tried and failed, both messages below appear; if it never tried, only the one listing the
    // tables does.
    result = -1;
    bool tried = false;
    // Without a scripter of its own the tree breaks keys through the
    // program's script-as engine, when the program gives one.
    COstrelFcd* rootFcd = GetNode() ? GetNode()->GetFcd() : nullptr;
    const int32_t rc =
        BreakCyclesOnSide(m_pBreakScripter, rootFcd, side, relations, cycles, queue, handling, cycleScripts, tried);
    if (tried) {
      if (rc == 0 || (rc > 0 && !(rc & RC_STOPPED))) {
        result = rc;
        tried = false;
      } else {
        result = rc < 0 ? rc : RC_STOPPED;
      }
    }
    if (result < 0 || (result & RC_STOPPED)) {
      if (tried)
        SyncTaskLog(*this, LOGTYPE::ERR,
                    "Unable to break foreign key contraint dependency cycle(s). Use updates properties pre/post "
                    "scripts to break/restore dependency cycle(s) manually");
      runPost();
      // There is no return after this list. The self-reference check still runs, so the user sees
      // both kinds of obstacle in one go, and the result test after it ends the task.
      std::string list;
      for (const auto& [t, rel] : cycles) list += SyncTableName(t) + "\n";
      // The handling is worth naming only where the repository scripts the target's keys.
      const char* form =
          handling.Is(FKCONSTRAINT::None) && HasFKBreakTemplates(rootFcd ? rootFcd->GetTr(side) : nullptr)
              ? "Synchronize data task can not proceed due to dependency cycle(s). To break dependency cycles either "
                "set up updates properties foreign key constraint handling option to disable/drop foreign key "
                "constraints or set up updates pre/post scripts to drop/restore foreign key constraints. List of "
                "%1!d! items in dependency cycle(s):\n%2!s!"
              : "Synchronize data task can not proceed due to dependency cycle(s). To break dependency cycles set up "
                "updates pre/post scripts to drop/restore foreign key constraints. List of %1!d! items in "
                "dependency cycle(s):\n%2!s!";
      SyncTaskLog(*this, LOGTYPE::ERR, QVFormatMessage(form, {int32_t(cycles.size()), list}));
    }
  }

  // A self-referencing table can be written only with its keys handled or
  // with scripts that drop and restore them.
  std::string selfList;
  int32_t selfCount = 0;
  for (const tagDBObject& t : selfRef) {
    auto it = byTable.find(t);
    if (it == byTable.end()) continue;
    for (NODE* n : it->second) {
      // Only items whose target is a table or view count, and the break below lists a table once
      // however many items share it. With handling None, scripts 3 and 5 let the table pass, while
      // 3 and -1 put it on the list.
      if (!n->GetRsType(side).Is(RSTYPE::TBLVIEW)) continue;
      if (handling.Is(FKCONSTRAINT::None) && (preID < 0 || postID < 0)) {
        selfList += SyncTableName(t) + "\n";
        ++selfCount;
        break;
      }
    }
  }
  if (selfCount) {
    runPost();
    result = -1;
    SyncTaskLog(*this, LOGTYPE::ERR,
                QVFormatMessage("Synchronize data task can not proceed due to item(s) having self-reference foreign "
                                "key constraints and no updates properties foreign key constraint handling option "
                                "nor updates pre/post scripts are set up for the items. To break self-reference "
                                "foreign key constraints you can either set up updates properties foreign key "
                                "constraint handling option, if available, to disable/drop foreign key constraints "
                                "or set up updates pre/post scripts to drop/restore the self-reference foreign key "
                                "constraints. List of %1!d! item(s) having self-reference foreign key "
                                "constraints:\n%2!s!",
                                {selfCount, selfList}));
  }
  // Gathers the outcome of the cycle and self-reference checks. A stop outranks an error here: if
  // both happened, RC_STOPPED is returned.
  if (result < 0 || (result & RC_STOPPED) || stopped()) {
    runPost();
    if (stopped()) SyncTaskLog(*this, LOGTYPE::STATUS, "Synchronize items task was canceled");
    return end(stopped() ? RC_STOPPED : result);
  }

  // Turns relations between tables into dependencies between item operations; avail receives those
  // that can start at once. The check that follows must come before any helper starts, because
  // operations in a ring would wait for one another and none would become available.
  SyncDataDepMap deps;
  SyncDataAvailSet avail;
  BuildSyncItemDependencyMap(nodes, byTable, relations, side, deps, avail);
  if (!IsDependencyMapAcyclic(deps)) {
    runPost();
    SyncTaskLog(*this, LOGTYPE::ERR, "Inconsistent dependency info. Please contact support");
    return end(-1);
  }
  if (sid.m_pExistingRows && !sid.m_pExistingRows->Is(EXISTING_ROWS::None)) {
    std::set<std::string> listed;
    std::string list;
    for (const auto& [op, info] : deps) {
      tagDBObject t;
      // GetDBObj fills t inside the condition, so the line that builds the list depends on this
      // call having run first. A table is named once even if several operations write to it. The
      // outcome is just a warning and the run goes on.
      if (op.m_nOp == SYNCDATAOP::InsUpd.GetID() && listed.insert(SyncTableName(op.m_pNode->GetDBObj(t, side))).second)
        list += SyncTableName(t) + "\n";
    }
    if (!list.empty())
      SyncTaskLog(*this, LOGTYPE::WARNING,
                  "Clearing existing rows for an item that has an exported foreign key is currently not supported "
                  "and will be ignored when synchronizing the following items:\n" +
                      list);
  }
  if (stopped()) {
    runPost();
    SyncTaskLog(*this, LOGTYPE::STATUS, "Synchronize items task was canceled");
    return end(RC_STOPPED);
  }

  // Helpers: the max active count, halved to the smaller connection limit of
  // the sides so that every helper's item can hold a connection on each.
  int32_t count = maxActive;
  if (source && source->IsLimitConnections()) {
    const int32_t limit = source->GetMaxConnections();
    // With 8 active items a limit of 10 gives 5, a limit of 3 gives 1, and a limit of 16 leaves 8.
    // A limit of 1 would halve to 0, hence the special case. A limit of 0 or less is ignored.
    if (limit > 0 && limit / 2 < count) {
      count = limit == 1 ? 1 : limit / 2;
      SyncTaskLog(*this, LOGTYPE::WARNING,
                  QVFormatMessage("Using effective max active value of %1!d! instead of %2!d! for %3!s! task due to "
                                  "data source connections limit",
                                  {count, maxActive, ITEMTASK::Synchronize.GetLabel()}));
    }
    if (limit == 1)
      SyncTaskLog(*this, LOGTYPE::WARNING,
                  QVFormatMessage("Data source '%1!s!' limit connections to 1 may cause synchronize task to stall",
                                  {source->GetDsName()}));
  }
  // No more helpers than items: 5 allowed and 3 nodes give 3.
  const int32_t helpers = std::min<int32_t>(count, int32_t(nodes.size()));

  const uint32_t helperFlags = (data.m_bRestartCompared ? SYNC_HELPER_RECOMPARE : 0u) |
                               (data.m_bRestartSynchronized ? SYNC_HELPER_RESYNC : 0u);
  // Earlier results are dropped only for the choices made, restart compared as bit 1 and restart
  // synchronized as bit 2. With neither, finished items keep their state and SynchronizeItemOp can
  // skip them.
  if (helperFlags)
    ClearComparisons(nodes, (data.m_bRestartCompared ? 1u : 0u) | (data.m_bRestartSynchronized ? 2u : 0u));
  else
    ClearTransientStatus();

  if (data.m_nRunOid >= 0) LogRunStartSynchronize(nodes, data.m_nRunOid);
  // The count is raised by SynchronizeItemOp and read again for the conclusion, so it has to start
  // from 0 before a helper runs.
  if (self) self->SetDoneCount(0);
  m_nTaskItemErrors = 0;

  const bool scripted = handling.HasHandling() && !cycleScripts.empty();
  // Runs the breaking half of the scripts that BreakCyclesOnSide gathered. From here to the
  // restoring half below there must be no early return, or the target would be left with its keys
  // broken.
  if (scripted) cycleScripts.Execute(handling.GetScriptAsType(0), 4, nullptr, stopped);

  Log(LOGTYPE::STATUS, "Worker threads are starting");
  COstrelSyncOpRun run(std::move(deps), std::move(avail));
  {
    // run lives on this stack frame. It is published under the lock for CancelSyncOnRemove and
    // withdrawn under the same lock once Run has returned, so that method can't reach it after it
    // is gone. deps and avail have been moved from and must not be used again.
    std::lock_guard g(m_lockSyncRun);
    m_pSyncRun = &run;
  }
  const int32_t runRc = run.Run(helpers, [&](const tagSyncDataAvailItem& op) -> int32_t {
    // The stop is asked before and after the operation, so an operation that failed because the
    // task was being stopped counts as stopped and not as an error.
    if (stopped()) return RC_STOPPED;
    const int32_t rc = SynchronizeItemOp(op.m_pNode, op.m_nOp, data, helperFlags);
    if (stopped()) return RC_STOPPED;
    return rc;
  });
  {
    std::lock_guard g(m_lockSyncRun);
    m_pSyncRun = nullptr;
  }
  Log(LOGTYPE::STATUS, "Waiting for active items to finish");
  for (const tagSyncDataItem& op : run.GetSkipped())
    SyncTaskLog(*this, LOGTYPE::ERR,
                QVFormatMessage("Synchronizing %1!s! (%2!s!) was skipped because an item it depends on failed",
                                {SyncNodeLink(op.m_pNode), SYNCDATAOP::GetFromID(op.m_nOp).GetCD()}));
  // A stop that came after the last item had finished changes nothing: with every item complete
  // the result is not turned into RC_STOPPED.
  if ((stopped() || runRc == RC_STOPPED) && !IsEveryItemComplete())
    result = RC_STOPPED;
  else if (runRc < 0)
    result = -1;

  ConcludeCompareTreeThreads(result);
  if (scripted) {
    const SCRIPTAS_TYPE& breakKind = handling.GetScriptAsType(0);
    const SCRIPTAS_TYPE& restoreKind = handling.GetScriptAsType(1);
    // Restoring ignores the stop, since a canceled task must also put back the keys it broke. It
    // is given the breaking kind as well, which GetNotRestored then pairs with the restoring kind
    // to name the keys still missing.
    cycleScripts.Execute(restoreKind, COstrelCmpTreeScriptList::FLAG_IGNORE_STOP, &breakKind, stopped);
    const std::vector<std::string> failed = cycleScripts.GetNotRestored(breakKind, restoreKind);
    if (!failed.empty()) {
      std::string text = "Failed to restore " + std::to_string(failed.size()) + " FK constraint(s):\n";
      for (const std::string& name : failed) text += name + "\n";
      text += "Review log to resolve failed FK constraint(s).";
      Log(LOGTYPE::ERR, "");
      SyncTaskLog(*this, LOGTYPE::ERR, text);
      // Only a result of 0 is replaced, so an earlier error or a stop keeps its own code.
      if (result == 0) result = -1;
    }
  }
  runPost();
  ConcludeCompareTree(ITEMTASK::Synchronize, self ? int32_t(self->GetDoneCount()) : 0, result, data.m_nRunOid);
  return end(result);
}

// ---- one item operation -----------------------------------------------------------------------

int32_t COstrelCmpTree::SynchronizeItemOp(NODE* node, uint32_t op, const tagSyncFolderData& data,
                                          uint32_t helperFlags) {
  // Carries out one operation for a helper: finds the item's row, takes a use of its comparison,
  // starts the comparison's thread, waits for it and turns its exit code into the result. -1 means
  // the item failed, and operations that depend on it are then skipped.
  const int side = data.GetID() == 1 ? 1 : 0;
  int64_t rowID = -1;
  tagBUF* row = nullptr;
  {
    std::lock_guard m(m_csItemMap);
    auto it = m_mapItems.find(node);
    if (it != m_mapItems.end() && it->second != -1) {
      rowID = it->second;
      row = m_do.GetRow(rowID);
    }
  }
  // An item removed meanwhile is dropped (removal cancels the task when
  // others depend on it).
  if (!row || !row->node) return 0;
  bool done = false;
  {
    LockRowID(rowID);
    // Read under the row lock, as the item's threads may change these fields. An item already in
    // line returns 0 without being counted as done, and operations that wait for it can go ahead.
    done = row->synchronized && row->task_status && row->task_status->Is(TASK_STATUS::Complete) &&
           !(helperFlags & SYNC_HELPER_RESYNC);
    UnlockRowID(rowID);
  }
  if (done) return 0;
  // The use is held until the item's results have been read below.
  CmpUse held = AcquireRowCmp(rowID, row, node);
  COstrelBase* cmp = held.get();
  if (!cmp) {
    if (m_pThreadTask && m_pThreadTask->IsStopSignaled()) return RC_STOPPED;
    SetItemError(rowID, "Failed to open comparison for item " + SyncNodeLink(node));
    return -1;
  }
  // Deletes are left out, so an item with a delete and a separate insert/update operation counts
  // once. This stands before the loop, so a repeated start does not count again.
  if (op != SYNCDATAOP::Del.GetID() && m_pThreadTask) m_pThreadTask->IncrementDoneCount();

  SYNCITEM_DATA item(SYNCDATAOP::GetFromID(op), SYNCITEM_DATA::SIDF_DO[side]);
  tagRetParam param{nullptr, &item, data.m_nRunOid};
  // Translates the helper flags into those of RetrieveSync: 2 becomes 16 and 4 becomes 32, so both
  // choices together give 2 + 16 + 32 = 50.
  const uint32_t flags = 2u | ((helperFlags & SYNC_HELPER_RECOMPARE) ? 16u : 0u) |
                         ((helperFlags & SYNC_HELPER_RESYNC) ? 32u : 0u);
  for (;;) {
    plt::Event go(false, false);
    CQVThread* thread = nullptr;
    const int32_t rc = cmp->RetrieveSync(node, &go, &thread, param, flags);
    if (rc == 1 && thread) {
      // The comparison runs elsewhere: take the item again once it ended,
      // unless the task is stopped first.
      plt::Event* stop = m_pThreadTask ? m_pThreadTask->GetSignalStopHandle() : nullptr;
      if (RetrieveOnThreadExit(node, thread, stop, true) != 0) return RC_STOPPED;
      continue;
    }
    if (rc != 0 || !thread) {
      // The task's stop kept it from starting: not a failure of the item.
      if (m_pThreadTask && m_pThreadTask->IsStopSignaled()) return RC_STOPPED;
      SetItemError(rowID, "Failed to start comparison for item " + SyncNodeLink(node));
      return -1;
    }
    {
      // The thread is entered here before it is resumed, so that StopThreads can find it, and its
      // row, from its first moment.
      std::lock_guard s(m_csSpawned);
      m_mapSpawned[thread] = {rowID, &SYNCDATAOP::GetFromID(op), side};
    }
    LockRowID(rowID);
    row->cmp_thread = thread;
    UnlockRowID(rowID);
    // Closes a gap: StopThreads signals the task first and then walks the spawned map. If it
    // walked before this thread was entered, the task's signal is already visible here and is
    // passed on.
    if (m_pThreadTask && m_pThreadTask->IsStopSignaled()) thread->SignalStop();
    plt::EventPtr ended = thread->GetHandle();
    thread->Resume();
    go.Set();
    if (ended) {
      // A stop of the task reaches the item's comparison, which runs on no
      // thread of the task.
      plt::Event* stop = m_pThreadTask ? m_pThreadTask->GetSignalStopHandle() : nullptr;
      // Index 1 means the stop came first. The thread is then told and still waited for, because
      // the exit code and the item's results are read next.
      if (stop && plt::WaitAny({ended.get(), stop}) == 1) {
        thread->SignalStop();
        ended->Wait();
      } else if (!stop) {
        ended->Wait();
      }
    }
    const int32_t code = static_cast<int32_t>(thread->GetExitCode());
    RemoveFromSpawned(thread);
    // The row is looked up again since it may have been removed during the wait; the older pointer
    // is not used from here on. The thread field is cleared only if it still names this thread.
    if (tagBUF* r = FindRow(rowID)) {
      LockRowID(rowID);
      if (r->cmp_thread == thread) r->cmp_thread = nullptr;
      UnlockRowID(rowID);
    }
    // Past its error limit the item stopped writing: that is its failure,
    // not a stop of the task.
    const bool overLimit = code == COstrelSyncExec::ErrorLimitExceeded;
    if (code < 0 || overLimit) {
      tagBUF* r = FindRow(rowID);
      // A row already in error keeps the message it has, which can be more precise than the
      // general one set here.
      if (r && !(r->task_status && r->task_status->Is(TASK_STATUS::ERR)))
        SetItemError(rowID, overLimit ? "Failed to synchronize item " + SyncNodeLink(node) +
                                            ": more rows failed than its error limit allows"
                                      : "Failed to synchronize item " + SyncNodeLink(node));
      return -1;
    }
    // Rows the target refused (each reported as it failed) leave the item
    // out of line although its comparison ended well below its error limit:
    // the operation failed, and what waits for it must not run.
    if (!(code & RC_STOPPED) && HasSyncErrors(cmp, side)) {
      if (tagBUF* r = FindRow(rowID)) {
        LockRowID(rowID);
        // Without this the check at the top would find the item synchronized in a later run and
        // could skip it although rows are missing.
        r->synchronized = 0;
        UnlockRowID(rowID);
      }
      SetItemError(rowID, "Failed to synchronize item " + SyncNodeLink(node));
      return -1;
    }
    return code;
  }
}

// Returns 0 when the thread has ended and RC_STOPPED when the stop came first. A null thread, or
// one without a handle, counts as ended. The wait parameter only decides whether the log line is
// written; the method waits in either case.
int32_t COstrelCmpTree::RetrieveOnThreadExit(NODE* node, CQVThread* thread, plt::Event* stop, bool wait) {
  if (wait)
    Log(LOGTYPE::STATUS, QVFormatMessage("Waiting on active item %1!s! to finish", {SyncNodeLink(node)}).c_str());
  // The handle outlives the thread object, which its owner may delete.
  plt::EventPtr ended = thread ? thread->GetHandle() : nullptr;
  if (!ended) return 0;
  if (!stop) {
    ended->Wait();
    return 0;
  }
  return plt::WaitAny({ended.get(), stop}) == 0 ? 0 : RC_STOPPED;
}

void COstrelCmpTree::CancelSyncOnRemove(const std::vector<NODE*>& nodes) {
  // Held throughout, which keeps the run alive: SynchronizeThread needs this lock to withdraw it.
  // The item map lock is taken inside it, an order other code must keep.
  std::lock_guard g(m_lockSyncRun);
  if (!m_pSyncRun) return;
  for (NODE* n : nodes) {
    NODE* ours = nullptr;
    {
      std::lock_guard m(m_csItemMap);
      auto it = m_mapItems.find(n);
      if (it != m_mapItems.end()) ours = it->first;
    }
    // Looks the item up by the tree's own node, the key in the map, rather than by the pointer
    // passed in. The first item with dependencies stops the whole task, both its thread and the
    // run that hands out operations.
    if (ours && m_pSyncRun->IsInDependencies(ours)) {
      if (m_pThreadTask) m_pThreadTask->SignalStop();
      m_pSyncRun->Stop();
      SyncTaskLog(*this, LOGTYPE::WARNING,
                  "Synchronize task is being canceled because some of the task deleted/removed items have "
                  "dependencies");
      return;
    }
  }
}

void COstrelCmpTree::GetRestartDefault(const ITEMSTYPE& kind, const std::array<std::vector<int32_t>, 3>& rows,
                                       bool& allSame, bool& allSynchronized) {
  allSame = allSynchronized = false;
  std::vector<NODE*> nodes;
  // With nothing eligible both answers stay false, and as no uses were taken there is nothing to
  // release.
  if (GetSynchronizeNodes(kind, rows, nodes) == 0) return;
  allSame = allSynchronized = true;
  {
    std::lock_guard m(m_csItemMap);
    for (NODE* n : nodes) {
      auto it = m_mapItems.find(n);
      // An item without a row, or whose result set differs from the one in the map, counts against
      // neither answer.
      if (it == m_mapItems.end() || it->second == -1 || it->first->ResultSetCmp(*n) != 0) continue;
      const int64_t rowID = it->second;
      const tagBUF* row = m_do.GetRow(rowID);
      if (!row) continue;
      int64_t ind = 0;
      // Any nonzero count makes the item differ: counts of 0, 0 and 3 clear allSame, while 0, 0
      // and 0 leave it true if the item was compared and its second same/different mark is set.
      const bool differs = m_do.GetCompRowCountNew(rowID, 0, ind) != 0 || m_do.GetCompRowCountNew(rowID, 1, ind) != 0 ||
                           m_do.GetCompRowCountSameDif(rowID, 0, ind) != 0;
      if (!row->compared || differs || !row->has_row_same_dif[1]) allSame = false;
      if (!row->synchronized || !row->task_status || !row->task_status->Is(TASK_STATUS::Complete))
        allSynchronized = false;
      if (!allSame && !allSynchronized) break;
    }
  }
  // Gives back the uses taken by GetSynchronizeNodes, after the item map lock has been left.
  ReleaseSrcNodes(nodes);
}
