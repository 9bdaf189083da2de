// The generate-sync-script task of a comparison tree: each item's comparison
// writes its pending updates into work files on bounded helper threads, then
// the task thread joins them in foreign-key order into one script.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/waitable.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/saveas/iostrelsaveas.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/saveas/ostreltreesyncscript.h"
#include "tlymcmp/tree/cmptreeenginescripter.h"
#include "tlymcmp/tree/cmptreefkinfo.h"
#include "tlymcmp/tree/cmptreescriptlist.h"
#include "tlymcmp/tree/cmptreeitemread.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmp/tree/ostrelsvcgensyncscript.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGssCaption = "Generate Items Sync Script";
// SQLForeignKeys.
constexpr uint16_t kGssForeignKeysFunction = 60;

// A null node gives an empty link, so messages built from it still format.
std::string GssNodeLink(const NODE* node) {
  std::string link;
  if (node) node->GetNameAsLink(link, nullptr);
  return link;
}

// The bound the items' writers of one run share: the tree's main
// comparison's maximum write threads for the target side, as a save-as
// owner answers it to the options that make the bound.
class CGssWriteBound : public IOstrelSaveAs {
 public:
  CGssWriteBound(const COstrelCmpBase* main, int side) : m_pMain(main), m_nSide(side) {}
  CQVLog* GetSaveAsLog() override { return nullptr; }
  int16_t SaveAsGetColDataType(uint32_t, uint32_t) override { return 0; }
  // The side fixed at construction decides, not the argument. Without a main comparison the answer
  // is 0.
  int16_t SaveAsGetMaxWriteThreadCount(uint32_t) override {
    return m_pMain ? m_pMain->GetSaveAsMaxWriteThreadCount(m_nSide) : int16_t{0};
  }

 private:
  const COstrelCmpBase* m_pMain;
  int m_nSide;
};

// The target's keys through the side's connection pool of the workspace.
class CGssPoolFKSource : public IOstrelFKSource {
 public:
  CGssPoolFKSource(COstrelFcd* fcd, int side) : m_pFcd(fcd), m_nSide(side) {}
  // Acquire and release name the same side and the same DSPOOL::Whole mode, so a connection goes
  // back to the pool it came from.
  CQVTr* AcquireConnection() override { return m_pFcd->AcquireConnection(m_nSide, DSPOOL::Whole); }
  void ReleaseConnection(CQVTr*& tr) override { m_pFcd->ReleaseConnection(m_nSide, tr, DSPOOL::Whole); }
  std::string GetDsName() const override {
    COstrelDsPoolList* pool = m_pFcd->GetDsPoolList(m_nSide);
    return pool ? pool->GetName() : std::string();
  }
  bool IsLimitConnections() const override { return m_pFcd->IsLimitConnections(); }
  int32_t GetMaxConnections() const override { return m_pFcd->GetMaxConnections(); }

 private:
  COstrelFcd* m_pFcd;
  int m_nSide;
};

// What an item's work files hold once its comparison has written them.
struct tagGssItemResult {
  tagSyncScriptResult result;
  // Set only for a comparison that ended with 0 and wrote no rows. A failed item keeps it false,
  // so that it still gets its place in the script.
  bool nothing = false;  // nothing of the switched-on kinds to write
};

// The first error an item's threads report, for its placeholder in the
// script. Attached to the helper thread, whose children's lines stop there:
// each line goes on to the next log (the task thread's, whose logs are the
// tree's), so the item's own messages still reach the task's log.
class CGssItemErrorLog : public CQVLog {
 public:
  // The next log may be null: each override then returns 0, while errors are still noted here.
  explicit CGssItemErrorLog(CQVLog* next) : m_pNext(next) {}
  // Levels are shared objects compared by address, so only LOGTYPE::ERR itself counts as an error.
  // The line is passed on whether or not it was noted.
  int32_t Log(const LOGTYPE& level, const char* text) override {
    if (&level == &LOGTYPE::ERR) Note(text);
    return m_pNext ? m_pNext->Log(level, text) : 0;
  }
  int32_t LogBlank(const LOGTYPE& level) override { return m_pNext ? m_pNext->LogBlank(level) : 0; }
  int32_t LogHeader(const char* text) override { return m_pNext ? m_pNext->LogHeader(text) : 0; }
  int32_t LogFooter(const LOGTYPE& level, const char* text) override {
    return m_pNext ? m_pNext->LogFooter(level, text) : 0;
  }
  // A driver's diagnostic: an error one when the call failed.
  int32_t LogMsg(const char* sqlState, int32_t native, const char* text, int16_t rc, const DBMSTYPE* dbms,
                 const char* routine, const char* context) override {
    if (&LOGTYPE::GetFromSQLReturn(rc) == &LOGTYPE::ERR) Note(text);
    return m_pNext ? m_pNext->LogMsg(sqlState, native, text, rc, dbms, routine, context) : 0;
  }
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
                 int32_t rc) override {
    if (&type == &MSGTYPE::ERR) Note(text);
    return m_pNext ? m_pNext->LogMsg(type, text, caption, flags, routine, rc) : 0;
  }
  int32_t ClearLogEntry() override { return m_pNext ? m_pNext->ClearLogEntry() : 0; }
  int32_t ClearLogDisplay() override { return m_pNext ? m_pNext->ClearLogDisplay() : 0; }
  // Returns a copy made under the lock, as the item's threads may still be logging.
  std::string First() {
    std::lock_guard g(m_lock);
    return m_strFirst;
  }

 private:
  // Keeps the first non-empty text and ignores those after it, since later errors are often
  // consequences of the first. A null or empty text leaves the slot open for the next error.
  void Note(const char* text) {
    std::lock_guard g(m_lock);
    if (m_strFirst.empty() && text) m_strFirst = text;
  }
  CQVLog* m_pNext;
  std::mutex m_lock;
  std::string m_strFirst;
};

// Schema "sales" and name "Orders" give "sales.Orders"; with an empty schema the result is just
// "Orders".
std::string GssObjectName(const tagDBObject& o) {
  return o.m_strSchema.empty() ? o.m_strName : o.m_strSchema + "." + o.m_strName;
}

// The work folder held for one run: two runs writing into one folder at once
// (the same schedule started by two processes) would share their work files
// and their temporary script. A run waits for the one before it, its stop
// still heard; the lock goes with the process, whatever ends it.
class CGssFolderLock {
 public:
  ~CGssFolderLock() {
    // Closing the descriptor gives up the flock taken on it, so the holder's lifetime is the time
    // the folder is held.
    if (m_fd >= 0) ::close(m_fd);
  }
  // 0 held, RC_STOPPED stopped while waiting, -1 the folder cannot be locked.
  int32_t Acquire(const std::string& folder, CQVThread* self, const std::function<void()>& waiting) {
    // The folder itself is locked, so no lock file is left behind in it. O_CLOEXEC keeps the
    // descriptor, and the lock with it, from passing to a program this process executes.
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return -1;
    // Stands in when the caller is not a worker thread: nothing sets this event, so waiting on it
    // is a plain pause between tries.
    plt::Event never(true, false);
    plt::Event* stop = self ? self->GetSignalStopHandle() : &never;
    for (bool told = false;;) {
      // LOCK_NB makes a busy folder return at once. A blocking flock would leave the run deaf to
      // its stop signal until the other run ended.
      if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return 0;
      // A lock held elsewhere and an interrupted call both lead to another try. Any other errno is
      // a real failure.
      if (errno != EWOULDBLOCK && errno != EINTR) return -1;
      // The callback runs once, on the first unsuccessful try, so a long wait does not fill the
      // log.
      if (!told) waiting();
      told = true;
      // The other run's end is not signalled here: look again now and then.
      if (stop->Wait(200) == 0 || (self && self->IsStopSignaled())) return COstrelCmpTree::RC_STOPPED;
    }
  }

 private:
  int m_fd = -1;
};

std::string GssLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime returns 0 when the text does not fit the buffer, and the buffer is then not usable;
  // the result is an empty string in that case.
  return std::strftime(text, sizeof text, "%c", &local) ? std::string(text) : std::string();
}


}  // namespace

// One run of the task, shared by the task thread and its helpers.
struct COstrelCmpTree::tagGssRun {
  COstrelCmpTree* tree = nullptr;
  tagGenFolderSyncScriptData data;
  std::vector<NODE*> nodes;  // one use each
  uint32_t flags = 0;
  int side = 1;
  // Filled before the helpers start and only read by them, so it needs no lock.
  std::set<NODE*> combined;  // items written as one work file
  // Row id and node, taken from the front by the helpers under m_csScriptSet[0], so that each
  // entry goes to one helper.
  std::deque<std::pair<int64_t, NODE*>> pending;
  std::map<NODE*, tagGssItemResult> results;  // under m_csGenScript
};

// ---- starting ------------------------------------------------------------------------

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data,
                                           const std::vector<int32_t> positions[3], CQVThread*& thread,
                                           uint32_t flags) {
  // Returns 0 with the started thread in "thread", 1 when another thread is already at work (that
  // one is handed back), RC_STOPPED when another start is under way, and -1 on failure.
  thread = nullptr;
  if (IsInitializeRunning()) {
    std::lock_guard g(m_csInit);
    thread = m_pThreadInit.get();
    return 1;
  }
  // A worker thread can afford to wait for the start lock. Any other caller tries it with a zero
  // timeout and gets a warning instead of being blocked.
  CQVThread* caller = CQVThread::GetWorkerThread();
  if (caller) {
    m_lockTaskStart.AcquireWriteLock();
  } else if (!m_lockTaskStart.AcquireWriteLock(0)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Task is canceled because another task is already starting",
                                 kGssCaption, 0, "GenerateSyncScript", RC_STOPPED);
    return RC_STOPPED;
  }
  // Asked with the start lock held: asked before it, two callers could both find the tree idle and
  // both start a task.
  if (IsRunning()) {
    thread = m_pThreadTask;
    m_lockTaskStart.ReleaseWriteLock();
    return 1;
  }
  // With flag 1 the tree is initialized first. A negative code, or a positive one with the
  // RC_STOPPED bit, ends the start; other positive codes go on.
  if (flags & 1) {
    const int32_t rc = InitForSchedulerTask();
    if (rc < 0 || (rc > 0 && (rc & RC_STOPPED))) {
      m_lockTaskStart.ReleaseWriteLock();
      return -1;
    }
  }
  auto run = std::make_unique<tagGssRun>();
  run->tree = this;
  run->data = data;
  run->flags = flags;
  // A negative side means none was chosen; index 1 is then taken, and run->side is read only after
  // that.
  if (run->data.GetSide() < 0) run->data.m_nIndex = 1;
  run->side = run->data.GetSide();
  // The items of the option's kind: the given positions, or every item.
  const std::vector<int32_t>& chosen = positions[run->data.Option().m_pItems->GetID() % 3];
  {
    CCmpTaskItemRead itemRead(m_lockItem);
    // An empty list means every item only for ITEMSTYPE::All. For the other kinds it selects
    // nothing, and the start ends below with the "No eligible items" warning.
    if (chosen.empty() && run->data.Option().m_pItems->Is(ITEMSTYPE::All)) {
      std::lock_guard m(m_csItemMap);
      for (const auto& entry : m_mapItems) run->nodes.push_back(entry.first);
    } else {
      std::lock_guard v(m_csVisible);
      for (int32_t position : chosen) {
        // Positions refer to the visible list as the caller saw it, which may have shrunk since;
        // those out of range are skipped.
        if (position < 0 || size_t(position) >= m_vVisible.size()) continue;
        if (NODE* n = m_do.GetNode(m_vVisible[size_t(position)])) run->nodes.push_back(n);
      }
    }
    // The uses are taken while the item read lock is still held, so no node can leave the tree
    // between being listed and being held.
    AcquireSrcNodes(run->nodes);
  }
  // For the exits before the thread takes the run over. Clearing the list after the release keeps
  // a second call from releasing the same uses again.
  auto releaseNodes = [&run] {
    ReleaseSrcNodes(run->nodes);
    run->nodes.clear();
  };
  if (run->nodes.empty()) {
    m_lockTaskStart.ReleaseWriteLock();
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "No eligible items for generate sync script task", kGssCaption, 0,
                                 "GenerateSyncScript", -1);
    return -1;
  }
  if (flags & 1) {
    COstrelSvcGenerateSyncScript svc(this, static_cast<uint32_t>(run->side));
    // The two calls report success differently: SetInfo with 0, LoadInfo with 1. The loaded
    // options go straight into the run's own data.
    if (svc.SetInfo() != 0 || svc.LoadInfo(run->data.GetOptions()) != 1) {
      releaseNodes();
      m_lockTaskStart.ReleaseWriteLock();
      LogError("Failed to set/load generate sync script options");
      return -1;
    }
  }
  // The thread object of an earlier task is joined before it is replaced. IsRunning was false
  // above, so that task is at its end.
  if (m_upTaskThread) m_upTaskThread->Join();
  m_pThreadTask = nullptr;
  // Only a plain pointer is passed; the unique_ptr still owns the run, so a failed thread creation
  // frees it on return.
  tagGssRun* param = run.get();
  m_upTaskThread = std::make_unique<CQVThread>(&COstrelCmpTree::GenerateSyncScriptProc, param, caller, 0);
  // Created suspended, so that the thread cannot run before the ownership, the task pointer and
  // the log below are in place.
  if (!CreateThreadSuspend(m_upTaskThread.get(), false)) {
    m_upTaskThread.reset();
    releaseNodes();
    m_lockTaskStart.ReleaseWriteLock();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create generate items sync script thread", "Create Thread",
                                 0, "GenerateSyncScript", -1);
    return -1;
  }
  run.release();  // the thread owns the run now
  m_pThreadTask = m_upTaskThread.get();
  // The log is attached before Resume; otherwise the task's first lines could be written with the
  // tree not yet listening.
  m_pThreadTask->AddLog(this);
  m_pThreadTask->Resume();
  thread = m_pThreadTask;
  // Held until the new thread is published in m_pThreadTask, so that the next caller finds a
  // running task and gets its thread.
  m_lockTaskStart.ReleaseWriteLock();
  return 0;
}

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread*& thread,
                                           uint32_t flags) {
  // With three empty lists the items option alone decides: all items for ITEMSTYPE::All, otherwise
  // none, which fails.
  const std::vector<int32_t> none[3];
  return GenerateSyncScript(data, none, thread, flags);
}

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data, CQVThread** thread,
                                           uint32_t flags) {
  // The overload above needs a reference to write to, while here the caller may pass null if the
  // thread is of no interest.
  CQVThread* started = nullptr;
  const int32_t rc = GenerateSyncScript(data, started, flags);
  if (thread) *thread = started;
  return rc;
}

int32_t COstrelCmpTree::GenerateSyncScript(const tagGenFolderSyncScriptData& data,
                                           const std::vector<int32_t> positions[3]) {
  CQVThread* started = nullptr;
  return GenerateSyncScript(data, positions, started, 0);
}

uint32_t COstrelCmpTree::GenerateSyncScriptProc(void* param) {
  // Takes back the ownership released at the start, so the run is freed when the task returns, on
  // every path.
  std::unique_ptr<tagGssRun> run(static_cast<tagGssRun*>(param));
  // The node uses move on to the task function, which releases them. The run itself stays alive
  // through the call because its data is passed by reference.
  std::vector<NODE*> nodes = std::move(run->nodes);
  return static_cast<uint32_t>(run->tree->GenerateSyncScriptThread(run->data, std::move(nodes), run->flags));
}

uint32_t COstrelCmpTree::GenerateSyncScriptHelperProc(void* param) {
  // The run is only borrowed: it lives on the task thread's stack, and that thread joins its
  // helpers before leaving.
  auto* run = static_cast<tagGssRun*>(param);
  return static_cast<uint32_t>(run->tree->GenerateSyncScriptHelper(*run));
}

// ---- the task thread ---------------------------------------------------------------------

int32_t COstrelCmpTree::GenerateSyncScriptThread(const tagGenFolderSyncScriptData& data, std::vector<NODE*> nodes,
                                                 uint32_t flags) {
  CQVThread* self = CQVThread::GetWorkerThread();
  // A second run object, local to the task and shared with the helpers by address. Its data is a
  // copy, so option changes made below stay within this run.
  tagGssRun run;
  run.tree = this;
  run.data = data;
  run.flags = flags;
  run.side = data.GetSide() < 0 ? 1 : data.GetSide();
  run.nodes = std::move(nodes);
  auto releaseNodes = [&run] {
    ReleaseSrcNodes(run.nodes);
    run.nodes.clear();
  };
  // Leaves without going through "end": the begin notice has not been sent yet, so no end notice
  // may follow.
  if (self && self->IsStopSignaled()) {
    releaseNodes();
    return RC_STOPPED;
  }
  const int side = run.side;
  GENSYNCSCRIPT& o = run.data.GetOptions();
  m_nTaskStartTick = int64_t(plt::GetTickCount64());
  m_nTaskStopTick = -1;
  COstrelCmpBase* main = GetCmpMain();
  bool logAdded = false;
  // Every return from here on passes through this, which detaches the tree's log, sends the end
  // notice, sets the stop tick and releases the node uses. A return that skipped it would leak
  // those uses and leave the parent window waiting for the end.
  auto end = [&](int32_t r) {
    if (logAdded && main) main->RemoveLog(this);
    NotifyParentWindowOnThreadExit(WM_GENSYNC_END, uintptr_t(uint32_t(r)), side);
    m_nTaskStopTick = int64_t(plt::GetTickCount64());
    releaseNodes();
    return r;
  };
  COstrelFcd* fcd = GetNode() ? GetNode()->GetFcd() : nullptr;

  NotifyParentWindowWait(WM_GENSYNC_BEGIN, side);
  LogHeader("Generate sync script task is starting");
  if (main) {
    // The main comparison's messages go to the tree for the length of the run; logAdded tells
    // "end" that there is something to undo.
    main->AddLog(this);
    logAdded = true;
  }

  // Work folder.
  const std::string folder = o.GetOutputFolder();
  std::error_code ec;
  // The existing folder is tested first because create_directories returns false when it had
  // nothing to create. The error_code forms report failure without throwing.
  if (folder.empty() || (!fs::is_directory(folder, ec) && !fs::create_directories(folder, ec))) {
    LogError(QVFormatMessage("Failed to create work folder '%1!s!'", {folder}).c_str());
    return end(-1);
  }
  // Declared at function level so that the lock covers the work files and the final script alike;
  // it is given up only when the task function returns.
  CGssFolderLock folderLock;
  const int32_t locked = folderLock.Acquire(
      folder, self,
      [&] {
        Log(LOGTYPE::STATUS,
            QVFormatMessage("Waiting for another run that writes into the work folder '%1!s!'", {folder}).c_str());
      });
  if (locked == RC_STOPPED) {
    Log(LOGTYPE::STATUS, "Generate sync script task was canceled");
    return end(RC_STOPPED);
  }
  if (locked != 0) {
    LogError(QVFormatMessage("Failed to lock work folder '%1!s!': %2!s!", {folder, std::strerror(errno)}).c_str());
    return end(-1);
  }
  const int16_t maxActive = GetMaxActiveCount();
  if (maxActive <= 0) {
    LogError("Invalid max thread count");
    Log(LOGTYPE::WARNING, "Generate sync script task was canceled due to error(s)");
    return end(-1);
  }

  // Tables of the items on the target side.
  FKTableItemsMap tableItems;
  std::vector<tagDBObject> tables;
  BuildMapDboNode(run.nodes, side, tableItems);
  BuildVectorDbo(run.nodes, side, tables);

  // Without schema names two tables of one name would be written alike.
  if (!o.IsSchemaPrefix()) {
    std::vector<std::pair<std::string, std::string>> names;
    // Pairs the name as written without a schema with the full one: sales.Orders and hr.Orders
    // both come in under "Orders", and the full names let the message tell them apart.
    for (const tagDBObject& t : tables) names.emplace_back(t.m_strName, GssObjectName(t));
    const std::vector<std::string> ambiguous = COstrelTreeSyncScript::FindAmbiguousTables(names);
    if (!ambiguous.empty()) {
      LogError(COstrelTreeSyncScript::AmbiguousTablesMessage(ambiguous).c_str());
      return end(-1);
    }
  }

  // Foreign keys of the target.
  FKRelationMap relations, cycles;
  FKOrderQueue queue;
  FKTableSet selfRef;
  int32_t r = 0;
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr;
  // Keys only matter for ordering two or more items, so a single item is not looked up and selfRef
  // stays empty for it. With keys ignored, or a driver lacking the function, the relations stay
  // empty too and the run goes on.
  if (run.nodes.size() >= 2 && o.m_pFK != &FKCONSTRAINT::Ignore &&
      (m_fnFKSource || (pool && pool->IsFunctionSupported(kGssForeignKeysFunction)))) {
    // A source factory set on the tree takes precedence over the connection pool. If it returns
    // null, the result is -1 and the task ends.
    std::unique_ptr<IOstrelFKSource> source =
        m_fnFKSource ? m_fnFKSource(side) : std::make_unique<CGssPoolFKSource>(fcd, side);
    r = source ? RetrieveDependencyInfo(*source, tables, relations, cycles, queue, selfRef, 0, self) : -1;
  }
  if (r < 0 && r != INT32_MIN) {
    Log(LOGTYPE::WARNING, "Generate sync script task was canceled due to error(s)");
    return end(r);
  }
  // A stop can show up in the result or only on the thread, so both are asked. When the result is
  // 0 the caller gets RC_STOPPED instead.
  if ((r > 0 && (r & RC_STOPPED)) || (self && self->IsStopSignaled())) {
    Log(LOGTYPE::STATUS, "Generate sync script task was canceled");
    return end(r ? r : RC_STOPPED);
  }
  auto names = [](const auto& objects) {
    std::string list;
    for (const auto& entry : objects) list += (list.empty() ? "" : "\n") + GssObjectName(entry.first);
    return list;
  };
  // Keys whose cycles the script breaks: dropped or disabled before the
  // items' statements and made again after them.
  const FKCONSTRAINT& handling = *o.m_pFK;
  ScriptAsVector cycleScripts;
  tagSyncScriptKeyBreak keyBreak;
  if (!cycles.empty()) {
    // Cycles count as a failure until a break succeeds; without a handling option this value
    // stands and ends the task below.
    r = -1;
    // A break that got part way has already ordered the tables again.
    const FKRelationMap inCycle = cycles;
    if (handling.HasHandling()) {
      bool tried = false;
      r = BreakCyclesOnSide(m_pBreakScripter, fcd, side, relations, cycles, queue, handling, cycleScripts, tried);
      // The script writes the keys' statements: each is scripted now, with
      // the script's own SQL text options.
      if (tried && !CQVThread::IsStopOrFail(r)) {
        const SCRIPTAS_SQL_OPTION sql(static_cast<const SCRIPTAS_SQL_OPTION&>(o));
        // Type 0 is the statement that breaks a key and type 1 the one that restores it, the same
        // pair that keyBreak names below. The texts land in keyBreak.engines, and a scripting
        // failure replaces the result of the break.
        const int32_t scripted = cycleScripts.ScriptText(handling.GetScriptAsType(0), handling.GetScriptAsType(1),
                                                         sql.GetFlags(), keyBreak.engines);
        if (scripted != 0) r = scripted;
      }
      if (CQVThread::IsStopOrFail(r)) LogError("Unable to break foreign key contraint dependency cycle(s)");
    }
    // Reached with no handling option or after a failed break. The result is already a failure
    // here, so this part only explains it by listing the tables in the cycle.
    if (!handling.HasHandling() || CQVThread::IsStopOrFail(r)) {
      CQVTr* tr = fcd ? fcd->GetTr(side) : nullptr;
      if (!tr) {
        COstrelDsPoolList* sidePool = fcd ? fcd->GetDsPoolList(side) : nullptr;
        LogError(QVFormatMessage("Failed to get connection to %1!s! for generating list of items in dependency cycle",
                                 {sidePool ? sidePool->GetName() : std::string()})
                     .c_str());
        return end(r);
      }
      // The handling is worth naming only where the repository scripts the target's keys.
      const char* form =
          handling.Is(FKCONSTRAINT::None) && HasFKBreakTemplates(tr)
              ? "Generate sync script task can not proceed due to dependency cycle. Please set task foreign key "
                "constraint handling option to disable/drop foreign key constraints to break dependency cycle. List "
                "of %1!d! items in dependency cycle:\n%2!s!"
              : "Generate sync script task can not proceed due to dependency cycle. List of %1!d! items in "
                "dependency cycle:\n%2!s!";
      LogError(QVFormatMessage(form, {static_cast<uint64_t>(inCycle.size()), names(inCycle)}).c_str());
    } else {
      // Filled in only after a successful break. The writer gets keyBreak only if its engines are
      // not empty.
      keyBreak.breakKind = &handling.GetScriptAsType(0);
      keyBreak.restoreKind = &handling.GetScriptAsType(1);
      keyBreak.ds = fcd ? fcd->GetTr(side) : nullptr;
    }
  }
  // No ordering helps a table that refers to itself, so such keys need a handling option even when
  // there is no cycle between tables.
  if (!selfRef.empty() && !handling.HasHandling()) {
    std::string list;
    for (const tagDBObject& t : selfRef) list += (list.empty() ? "" : "\n") + GssObjectName(t);
    LogError(QVFormatMessage("Generate sync script task can not proceed due to item(s) having self-reference foreign "
                             "key constraints and no foreign key constraint handling option is set for task. List of "
                             "%1!d! item(s) having self-reference foreign key constraints:\n%2!s!",
                             {static_cast<uint64_t>(selfRef.size()), list})
                 .c_str());
    // Set rather than returned, so that a cycle and self-references are both reported before the
    // common exit below.
    r = -1;
  }
  if (CQVThread::IsStopOrFail(r) || (self && self->IsStopSignaled())) {
    if (self && self->IsStopSignaled()) Log(LOGTYPE::STATUS, "Generate sync script task was canceled");
    // A negative result is kept as the cause; anything else that leads here is reported as a stop.
    return end(r < 0 ? r : RC_STOPPED);
  }
  r = 0;
  SyncDataDepMap deps;
  SyncDataAvailSet avail;
  // Fills "deps" with the operations that depend on others and "avail" with those free to go. The
  // ordering loop further down uses up both.
  BuildSyncItemDependencyMap(run.nodes, tableItems, relations, side, deps, avail);
  // The ordering loop only reaches operations that become available. Those in a remaining cycle
  // never would, and would drop out of the script silently, so the task ends here instead.
  if (!IsDependencyMapAcyclic(deps)) {
    LogError("Inconsistent dependency info. Please contact support");
    return end(-1);
  }
  // An item written whole goes into one work file.
  for (NODE* n : run.nodes) {
    bool split = false;
    for (uint32_t op : {uint32_t(SYNCDATAOP::InsUpd), uint32_t(SYNCDATAOP::Del)})
      split = split || deps.count(tagSyncDataItem{n, op});
    if (!split) run.combined.insert(n);
  }
  if (self && self->IsStopSignaled()) {
    Log(LOGTYPE::STATUS, "Generate sync script task was canceled by user");
    return end(RC_STOPPED);
  }
  // Each item's writer takes its options from these, and with them the one
  // bound on how many of them write at once.
  {
    // The semaphore is made on the run's options before any helper copies them. With one made per
    // item, each writer would have a bound of its own and the total would be unlimited.
    CGssWriteBound bound(main, side);
    if (o.CreateSemaphoreA(bound) == COstrelComFcd::InvalidSemaphore()) return end(-1);
  }

  // The items' work files, written by the helpers.
  int32_t effective = maxActive;
  if (fcd && fcd->IsLimitConnections()) {
    // With 8 active items wanted and a limit of 10 connections, half is 5 and 5 are used. A limit
    // of 3 gives 1, and a limit of 1 gives half 0, which is raised to 1. A limit of 20 gives 10,
    // so the 8 stay and nothing is logged.
    const int32_t half = fcd->GetMaxConnections() / 2;
    if (half < effective) {
      const int32_t use = fcd->GetMaxConnections() == 1 ? 1 : std::max(half, 1);
      Log(LOGTYPE::WARNING,
          QVFormatMessage("Using effective max active value of %1!d! instead of %2!d! for %3!s! task due to data "
                          "source connections limit",
                          {int64_t(use), int64_t(maxActive), std::string(ITEMTASK::GenerateSyncScript.GetLabel())})
              .c_str());
      effective = use;
    }
  }
  {
    // These three locks are taken in the same order as in the helper; a different order in one
    // place could deadlock.
    CCmpTaskItemRead itemRead(m_lockItem);
    std::lock_guard m(m_csItemMap);
    std::lock_guard p(m_csScriptSet[0]);
    run.pending.clear();
    for (NODE* n : run.nodes) {
      // An item no longer in the map is not queued. It gets no result, so its sections in the
      // script carry the index -1.
      auto it = m_mapItems.find(n);
      if (it != m_mapItems.end()) run.pending.emplace_back(it->second, n);
    }
  }
  {
    std::lock_guard g(m_csGenScript);
    run.results.clear();
  }
  // A negative run id means the run is not recorded.
  if (run.data.m_nRunOid >= 0) LogRunStartGenerateSyncScript(run.data, run.nodes, run.data.m_nRunOid);
  // With 100 items and a maximum of 8 there are 8 helpers; with 3 items only 3, as more would find
  // the queue empty. 64 is the upper limit whatever the settings.
  const size_t helperCount = std::min<size_t>({run.pending.size(), size_t(effective), size_t(64)});
  std::vector<std::unique_ptr<COstrelThread>> helpers;
  for (size_t i = 0; i < helperCount; ++i) {
    // The task thread is passed as parent: the helpers reach its done count and its logs through
    // it.
    auto h = std::make_unique<COstrelThread>(&COstrelCmpTree::GenerateSyncScriptHelperProc, &run, self, 1);
    if (!CreateThreadSuspend(h.get(), false)) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create generate sync script helper thread",
                                   "Create Thread", 0, "GenerateSyncScriptThread", -1);
      helpers.clear();
      return end(-1);
    }
    helpers.push_back(std::move(h));
  }
  // Reset before the helpers are resumed, since they raise it as they take up items.
  if (self) self->SetDoneCount(0);
  Log(LOGTYPE::STATUS, "Worker threads are starting");
  for (auto& h : helpers) h->Resume();
  for (auto& h : helpers) h->Join();
  Log(LOGTYPE::STATUS, "Waiting for active items to finish");
  ConcludeCompareTreeThreads(0);
  helpers.clear();
  // The helpers' own exit codes are not read. Failed items are known from their results, so only a
  // stop keeps the script from being written.
  if (self && self->IsStopSignaled()) r = RC_STOPPED;

  if (r == 0) {
    // The sections in dependency order: each operation once it is free to go.
    std::vector<tagSyncScriptResult> results;
    std::map<NODE*, int32_t> index;
    for (auto& [node, item] : run.results) {
      if (item.nothing) continue;
      // Maps a node to its place in "results", because the sections refer to results by index. The
      // helpers have been joined, so the map is read without the lock.
      index[node] = int32_t(results.size());
      results.push_back(item.result);
    }
    std::vector<tagSyncScriptSection> order;
    while (!avail.empty()) {
      // Copied and erased first, because releasing the operation can add newly freed ones to the
      // same set. If a child's delete holds back its parent's delete, the child is taken now and
      // the parent enters the set for a later pass.
      const tagSyncDataAvailItem next = *avail.begin();
      avail.erase(avail.begin());
      ReleaseSyncDataOp(deps, avail, next.Key());
      tagSyncScriptSection s;
      const tagSchemObject& so = next.m_pNode->GetSchemObject(side);
      s.name = GssObjectName(tagDBObject("", so.m_strSchema, so.m_strName));
      s.op = &SYNCDATAOP::GetFromID(next.m_nOp);
      auto found = run.results.find(next.m_pNode);
      // Tells an item that was compared and had no updates from one that has no result at all.
      // Both get the index -1 below, and only this flag separates them.
      s.nothingToGenerate = found != run.results.end() && found->second.nothing;
      auto at = index.find(next.m_pNode);
      s.result = at == index.end() ? -1 : at->second;
      order.push_back(s);
    }
    COstrelTreeSyncScript script(o);
    // The stop signal is polled through the callback while writing. The key statements are passed
    // only if a cycle was actually broken.
    r = script.Write(order, results, GssLocalTime(), [self] { return self && self->IsStopSignaled(); },
                     keyBreak.engines.empty() ? nullptr : &keyBreak);
    if (r == 0) {
      Log(LOGTYPE::STATUS, QVFormatMessage("Output file successfully created %1!s!", {script.GetOutputPath()}).c_str());
    } else if (r == RC_STOPPED) {
      Log(LOGTYPE::WARNING,
          QVFormatMessage("Task was canceled by user. Output temp file: %1!s!", {script.GetTempPath()}).c_str());
    } else if (script.HasErrors()) {
      LogError("Generate sync script task encountered error(s): the output file leaves out the failed items, each "
               "with a place holder section naming its error");
      Log(LOGTYPE::STATUS, QVFormatMessage("Output file: %1!s!", {script.GetOutputPath()}).c_str());
    }
  }
  {
    std::lock_guard g(m_csGenScript);
    run.results.clear();
  }
  // Reached only once the helpers have run; the earlier exits leave through "end" alone.
  ConcludeCompareTree(ITEMTASK::GenerateSyncScript, self ? int32_t(self->GetDoneCount()) : 0, r,
                      run.data.m_nRunOid);
  return end(r);
}

// ---- the helpers ---------------------------------------------------------------------------

int32_t COstrelCmpTree::GenerateSyncScriptHelper(tagGssRun& run) {
  CQVThread* me = CQVThread::GetWorkerThread();
  // Ends with 0 when the queue is empty and with RC_STOPPED when the stop is seen between two
  // items.
  while (!(me && me->IsStopSignaled())) {
    int64_t rowID = -1;
    NODE* node = nullptr;
    {
      CCmpTaskItemRead itemRead(m_lockItem);
      std::lock_guard m(m_csItemMap);
      std::lock_guard p(m_csScriptSet[0]);
      if (run.pending.empty()) return 0;
      std::tie(rowID, node) = run.pending.front();
      run.pending.pop_front();
      // An item removed meanwhile is dropped at its turn.
      if (!m_mapItems.count(node)) continue;
    }
    // Called after the queue's locks are released. Holding them here would make the helpers work
    // one after another.
    GenerateSyncScriptItem(run, rowID, node);
  }
  return RC_STOPPED;
}

void COstrelCmpTree::GenerateSyncScriptItem(tagGssRun& run, int64_t rowID, NODE* node) {
  CQVThread* me = CQVThread::GetWorkerThread();
  const int side = run.side;
  const GENSYNCSCRIPT& o = run.data.GetOptions();
  tagGssItemResult item;
  const tagSchemObject& so = node->GetSchemObject(side);
  item.result.table = GssObjectName(tagDBObject("", so.m_strSchema, so.m_strName));
  item.result.sortName = node->GetNodeName();
  // Failure is the starting value, so each early return records a failed item without having to
  // set it.
  item.result.result = -1;
  // Stores a copy of the item as it stands at the call, so it must come after the last change to
  // the fields.
  auto record = [&] {
    std::lock_guard g(m_csGenScript);
    run.results[node] = item;
  };

  // Keeps the row in place until the item's thread has taken over. The early returns release it
  // before they record.
  CCmpTaskItemRead itemRead(m_lockItem);
  tagBUF* row = FindRow(rowID);
  if (!row) {
    itemRead.Release();
    record();
    return;
  }
  // The use is held until the writer and the item's thread are done with it.
  CmpUse held = AcquireRowCmp(rowID, row, node);
  COstrelBase* cmp = held.get();
  // Counted as soon as the row is in hand, so items that fail to open or start still move the
  // progress on. An item whose row is gone is not counted.
  if (me && me->GetParentThread()) me->GetParentThread()->IncrementDoneCount();
  auto* dyn = dynamic_cast<COstrelCmpDyn*>(cmp);
  // A facade that compares through a main comparison of its own: that one
  // holds the results whose updates are written.
  if (auto* fcd = dynamic_cast<COstrelCmpObjAncFcd*>(cmp))
    if (auto* main = dynamic_cast<COstrelCmpDyn*>(fcd->GetCmpMain())) dyn = main;
  // Also true when no comparison could be acquired, as dynamic_cast of a null pointer gives null.
  if (!dyn) {
    itemRead.Release();
    // The item failed: the run's counts say so.
    if (!(me && me->IsStopSignaled())) {
      item.result.error = "Failed to open comparison for item " + GssNodeLink(node);
      SetItemError(rowID, item.result.error);
    }
    record();
    return;
  }

  // The item's work files: its name, the update type's suffix, ".sql". The
  // row id keeps apart items whose names are alike (one table compared twice,
  // or tables of one name in two schemas), as their helpers write at once.
  SAVEUPDATES_SQL options(UPDATESTYPE::SyncScript, o.GetDBMS(), SAVEAS_SQL_ANC::FLAG_FOLDER_LEVEL);
  // Copies only the shared base part, which brings the SQL options and the common write bound. The
  // item's own settings follow it, so that copied values do not replace them.
  static_cast<SAVEAS_SQL_BASE&>(options) = static_cast<const SAVEAS_SQL_BASE&>(o);
  options.m_bFolderLevel = true;
  options.m_bCombined = run.combined.count(node) != 0;
  // For sales.Orders in row 17 the name is made from "sales.Orders_17", and the insert file is
  // that base plus "_ins.sql".
  const std::string base =
      (fs::path(o.GetOutputFolder()) / GenSyncFolderName(item.result.table + "_" + std::to_string(rowID))).string();
  // The order matters: index t stands for the same update type in the file names, in m_aUpd and in
  // the counts. The last entry, without a suffix, is for the file of an item written whole.
  static const char* const suffix[4] = {"_del", "_ins", "_upd", ""};
  for (int t = 0; t < 4; ++t) options.m_strFile[t] = base + suffix[t] + ".sql";
  COstrelCmpSaveUpdatesAs writer(*dyn, options, this);
  SAVEUPDATES_AS_RUN saveAs;
  saveAs.m_pType = &UPDATESTYPE::SyncScript;
  saveAs.m_nSide = side;
  // The writer, its options and this block all live on this function's stack, so the item's thread
  // must be finished with them before the function returns.
  saveAs.m_pWriter = &writer;
  for (int t = 0; t < 3; ++t) saveAs.m_aUpd[t] = o.IsUpdType(uint32_t(t));
  tagRetParam param;
  param.m_pSaveAs = &saveAs;
  param.m_nRunId = run.data.m_nRunOid;
  const tagGenSyncScriptOption& option = run.data.Option();
  // The value 2 is always included. Restarting compared items gives 18, restarting synchronized
  // ones alone gives 34, and both give 50.
  const uint32_t flags = (option.m_bRestartCompared ? 18u : 2u) | (option.m_bRestartSynchronized ? 32u : 0u);
  plt::Event interlock(false, false);
  CQVThread* thread = nullptr;
  // Started through the item itself, which lays out and starts its main comparison.
  std::unique_ptr<CGssItemErrorLog> errors;
  if (me) {
    errors = std::make_unique<CGssItemErrorLog>(me->GetParentThread());
    // Attached before the start, so that an error from the thread's very first step is already
    // caught.
    me->AddLog(errors.get());
  }
  const int32_t rc = cmp->RetrieveSync(node, &interlock, &thread, param, flags);
  // When no thread came up, the log is detached here, before "errors" is destroyed on return and
  // leaves a dangling pointer in the thread's list.
  if ((!thread || rc != 0) && errors) me->RemoveLog(errors.get());
  if (!thread || rc != 0) {
    itemRead.Release();
    // Code 1 means the comparison is already in use and gets its own text. If the run was stopped,
    // the error stays empty and the item is not marked.
    if (rc == 1)
      item.result.error = QVFormatMessage("Comparison of %1!s! is busy", {GssNodeLink(node)});
    else if (!(me && me->IsStopSignaled()))
      item.result.error = "Failed to start comparison for item " + GssNodeLink(node);
    if (!item.result.error.empty()) SetItemError(rowID, item.result.error);
    record();
    return;
  }
  // The item lock is given up through the callback rather than held for the whole comparison,
  // which would keep changes to the tree waiting.
  RunItemThread(thread, rowID, row, SYNCDATAOP::None, side, interlock, [&itemRead] { itemRead.Release(); });
  // The exit code is unsigned; the cast brings back negative codes, so 0xFFFFFFFF reads as -1 in
  // the test below.
  const int32_t exit = static_cast<int32_t>(thread->GetExitCode());
  item.result.result = exit;
  if (errors) {
    // Errors logged by an item that still ended without failure are not taken over, since only a
    // failed item has a placeholder to fill.
    if (exit < 0) item.result.error = errors->First();
    me->RemoveLog(errors.get());
  }
  item.result.combined = options.m_bCombined;
  for (int t = 0; t < 4; ++t) item.result.file[t] = options.m_strFile[t];
  uint64_t total = 0;
  // What the writer wrote of each type, by its own count.
  const SAVEUPDATES_SQL* last = writer.LastRun();
  for (int t = 0; t < 3; ++t) {
    // A type that was switched off counts as 0, and so does everything when the writer never ran.
    item.result.count[t] = last && last->IsUpdType(uint32_t(t)) ? uint64_t(last->m_info[t].m_nWritten) : 0;
    total += item.result.count[t];
  }
  // Both conditions are needed: a failed comparison may also have written 0 rows, and treating it
  // as empty would hide the failure from the script.
  item.nothing = exit == 0 && total == 0;
  record();
}
