// Scaffolding of the scheduler tests: a repository connected through the
// common facade, a clock that moves only when told in a fixed time zone, the
// application around the scheduler (nodes, open roots, what reaches the
// windows), and detail objects whose tasks complete, fail, wait to be
// stopped or are refused, as the test says.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvutil.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "testsupport/doubles/schedclock.h"
#include "testsupport/dsfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/testrepository.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelschedhost.h"
#include "tlymmn/scheduler/ostrelschedtask.h"
#include "tlymmn/scheduler/ostrelschedtimer.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "tlymrdo/tables/ostrelscheduleweekday.h"

namespace schedtest {

using tlytest::ServerKind;

// The process's time zone for the life of the object: the calendar
// arithmetic under test runs in it, on every thread of the test.
class ScopedZone {
 public:
  // Copies the old value before setenv, because the text getenv points to may not outlive a change
  // to the variable.
  explicit ScopedZone(const char* zone) {
    const char* old = std::getenv("TZ");
    m_bHad = old != nullptr;
    if (old) m_strOld = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Puts the old value back, or removes the variable if there was none, and calls tzset so that
  // later conversions follow it.
  ~ScopedZone() {
    if (m_bHad)
      ::setenv("TZ", m_strOld.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Tells a TZ that was set but empty from one that was not set at all; m_strOld is empty in both
  // cases.
  bool m_bHad = false;
  std::string m_strOld;
};

// Local time of calendar fields in the current zone.
inline int64_t Local(int y, int mo, int d, int h, int mi, int s = 0) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so 2026-01-07 becomes 126, 0, 7.
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // A negative value lets mktime decide whether summer time applies. With 0, a July time in Berlin
  // would be taken as standard time and come out an hour off.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

inline std::string LocalText(int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

using TestClock = tlytest::StandingSchedClock;

// What a task does once started.
enum class Behaviour { Complete, Fail, WaitForStop, Refuse, StartFails };

// A task thread: ends with the code its behaviour gives, or waits to be stopped.
class TaskThread : public COstrelThread {
 public:
  // The base gets `this` before m_behaviour and m_started are set, so the thread must not run
  // until construction is over. TestTree::Start creates and resumes it only after that.
  TaskThread(Behaviour b) : COstrelThread(&Proc, this, nullptr, CQVThread::NoPrompt), m_behaviour(b) {}
  // Joins here rather than leaving it to the base, because Proc reads members that are gone once
  // this destructor ends. Nothing in this class signals the stop, so a thread in WaitForStop must
  // have been stopped by then.
  ~TaskThread() override { Join(); }
  static uint32_t Proc(void* p) {
    auto* self = static_cast<TaskThread*>(p);
    CQVMsg::Get().LogStatus("task is working");
    // Only Complete reaches the default case: for Refuse and StartFails, TestTree::Start returns
    // before it makes a thread.
    switch (self->m_behaviour) {
      case Behaviour::Fail:
        return static_cast<uint32_t>(-1);
      case Behaviour::WaitForStop:
        // Once AnyStarted() sees this flag, the task has logged its line and is on its way to
        // waiting for the stop.
        self->m_started = true;
        COstrelSchedTimer::OnClockChanged();
        self->GetSignalStopHandle()->Wait();
        return CQVThread::ResultCanceled;
      default:
        return 0;
    }
  }
  Behaviour m_behaviour;
  // Atomic because the task's thread writes it without TestTree::m_lock, while AnyStarted() reads
  // it from another thread.
  std::atomic<bool> m_started{false};
};

// The comparison tree and single comparison of a detail object.
class TestTree : public IOstrelSchedCmpTree, public IOstrelSchedCmp {
 public:
  // The common path of all four task entries. The run id is noted before the behaviour is looked
  // at, so refused and failed starts appear in m_vRunOids too. `thread` is set only when a thread
  // was created; on the other exits it keeps what the caller had in it.
  int32_t Start(CQVThread*& thread, int32_t runOid) {
    std::lock_guard g(m_lock);
    m_vRunOids.push_back(runOid);
    if (m_behaviour == Behaviour::Refuse) return OSTREL_TASK_REFUSED;
    if (m_behaviour == Behaviour::StartFails) return -1;
    auto t = std::make_unique<TaskThread>(m_behaviour);
    if (!CreateThreadSuspend(t.get())) return -1;
    // Handed out before the thread is resumed, so the caller's pointer is set even if the task
    // ends at once.
    thread = t.get();
    ResumeThread(t.get());
    // The tree keeps ownership and the caller holds a plain pointer. Moving the unique_ptr does
    // not move the thread object, so that pointer stays valid until the tree is destroyed.
    m_vThreads.push_back(std::move(t));
    return 0;
  }
  int32_t StartTask(CQVThread*& thread, int32_t runOid, uint32_t) override { return Start(thread, runOid); }
  int32_t GenerateSyncScript(const tagGenFolderSyncScriptData& d, CQVThread*& thread, uint32_t) override {
    return Start(thread, d.m_nRunOid);
  }
  int32_t Synchronize(const tagSyncFolderData& d, CQVThread*& thread, uint32_t) override {
    return Start(thread, d.m_nRunOid);
  }
  int32_t Retrieve(NODE*, CQVThread*& thread, const tagSchedRetrieveParm& p, uint32_t flags) override {
    // Kept so that a test can check which flags the scheduler passed; a refused retrieve records
    // them as well.
    m_nRetrieveFlags = flags;
    return Start(thread, p.m_nRunOid);
  }
  CQVMultiLog& GetLogChain() override { return m_log; }
  // Takes the lock because Start may be adding to the vector. Threads are not removed when they
  // end, so the answer stays true after a waiting task has been stopped; with the other behaviours
  // it stays false.
  bool AnyStarted() {
    std::lock_guard g(m_lock);
    for (auto& t : m_vThreads)
      if (t->m_started) return true;
    return false;
  }

  std::mutex m_lock;
  // Each thread copies this when it is created, so a change affects later starts and not the tasks
  // already running.
  Behaviour m_behaviour = Behaviour::Complete;
  std::vector<int32_t> m_vRunOids;
  std::vector<std::unique_ptr<TaskThread>> m_vThreads;
  std::atomic<uint32_t> m_nRetrieveFlags{0};
  CQVMultiLog m_log;
};

// A short-lived shell around the host's one TestTree: AcquireDetail makes it and CloseDetail
// deletes it, while the run ids and threads stay in the tree for the test to look at.
class TestDetail : public IOstrelSchedDetail {
 public:
  explicit TestDetail(TestTree& tree) : m_tree(tree) {}
  int32_t SetThreadWait(NODE*) override { return 0; }
  IOstrelSchedCmpTree* GetCmpTree() override { return &m_tree; }
  // The same object serves as tree and as single comparison, so one m_behaviour and one list of
  // run ids cover both, whatever sync id is asked for.
  IOstrelSchedCmp* GetCmpBase(const SYNCID&) override { return &m_tree; }
  CQVMultiLog& GetLogChain() override { return m_log; }
  TestTree& m_tree;
  CQVMultiLog m_log;
};

// The application around the scheduler.
class TestHost : public IOstrelSchedHost {
 public:
  NODE* GetNodeFromNodeNo(int32_t nodeNo) override {
    std::lock_guard g(m_lock);
    auto it = m_mapNodes.find(nodeNo);
    return it == m_mapNodes.end() ? nullptr : it->second;
  }
  int32_t GetCmpOid(const NODE* root) override {
    std::lock_guard g(m_lock);
    auto it = m_mapCmpOid.find(root);
    return it == m_mapCmpOid.end() ? -1 : it->second;
  }
  // Node() enters a root as its own root, so a root belongs to itself; a node that was never
  // entered belongs to none, not even to a null root.
  bool IsNodeOfRoot(const NODE* node, const NODE* root) override {
    std::lock_guard g(m_lock);
    auto it = m_mapRootOf.find(node);
    return it != m_mapRootOf.end() && it->second == root;
  }
  bool IsCmpRootOpen(const NODE*) override { return true; }
  bool IsFcdClosing(const NODE*) override { return false; }
  // Counts uses over all nodes in one number and leaves the node's own count alone. Zero means
  // that uses taken and given back balance.
  void AcquireNode(NODE* node) override { ++m_nUses; }
  void ReleaseNode(NODE* node) override { --m_nUses; }
  IOstrelSchedDetail* AcquireDetail(NODE*, const SYNCID&) override {
    // With m_bDetail off the scheduler meets a node that has no detail object.
    if (!m_bDetail) return nullptr;
    return new TestDetail(m_tree);
  }
  void CloseDetail(IOstrelSchedDetail* d) override {
    // Deleted before it is counted, so a test that sees the new count knows the object is gone.
    delete d;
    Notify([&] { ++m_nClosedDetails; });
  }
  CQVLog* GetSchedulingLog() override { return &m_pane; }
  void PostScheduleRefresh(NODE* node) override {
    // Gives back the use that came with the post, since no window will handle it here. This comes
    // before the count goes up, so a test that waits for m_nRefresh finds m_nUses already lowered.
    if (node) ReleaseNode(node);
    Notify([&] { ++m_nRefresh; });
  }
  void PostCommandLineResult(int32_t result) override {
    Notify([&] { m_vResults.push_back(result); });
  }
  bool IsCommandLineRun() override { return m_bCommandLine; }
  bool IsClosing() override { return false; }
  bool GetCmpRootRunNames(const NODE*, std::string& first, std::string& second) override {
    first = "Left db";
    // Holds a quote, a semicolon, spaces and a dollar sign, which a shell would act on unless the
    // name is quoted.
    second = "it's; rm -rf $HOME";
    return true;
  }

  // Makes the change under m_lock and wakes the waiters after letting it go. `change` must not
  // call anything that takes m_lock, such as ReleaseNode's neighbour GetCmpOid, because the mutex
  // is not recursive.
  void Notify(const std::function<void()>& change) {
    {
      std::lock_guard g(m_lock);
      change();
    }
    m_cv.notify_all();
  }
  // Waits until the condition holds, looking again at every post; false
  // after a generous time.
  bool WaitFor(const std::function<bool()>& pred) {
    std::unique_lock g(m_lock);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
      // The condition runs without the lock, because ClosedDetails(), Results() and the like take
      // it themselves and would otherwise deadlock.
      g.unlock();
      bool ok = pred();
      g.lock();
      if (ok) return true;
      // A post that arrives while the condition is being checked is missed, and log lines do not
      // signal at all, so each wait is cut to 100 ms and the condition is checked again. It gives
      // up only when a wait times out after the 60 seconds are over.
      if (m_cv.wait_until(g, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(100))) ==
              std::cv_status::timeout &&
          std::chrono::steady_clock::now() >= until)
        return false;
    }
  }
  int ClosedDetails() {
    std::lock_guard g(m_lock);
    return m_nClosedDetails;
  }
  // Returns a copy, so the caller can read it while further results are posted.
  std::vector<int32_t> Results() {
    std::lock_guard g(m_lock);
    return m_vResults;
  }

  // Guards the maps, the plain counters and m_vResults. m_bDetail and m_bCommandLine are read
  // without it, so set them before the scheduler is put to work.
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::map<int32_t, NODE*> m_mapNodes;
  // Keyed by the root only; look up a folder's root first.
  std::map<const NODE*, int32_t> m_mapCmpOid;
  std::map<const NODE*, const NODE*> m_mapRootOf;
  std::atomic<int> m_nUses{0};
  int m_nClosedDetails = 0;
  int m_nRefresh = 0;
  std::vector<int32_t> m_vResults;
  bool m_bDetail = true;
  bool m_bCommandLine = false;
  TestTree m_tree;
  tlytest::LogCapture m_pane;
};

// How a test schedule runs.
struct SchedSpec {
  std::string name = "Nightly";
  const char* type = "DLY";
  // Null means no repeat, and AddSchedule then leaves `value` unread.
  const char* interval = nullptr;
  int16_t value = 0;
  // AddSchedule takes 0 as one hour before the test clock: with the clock at 10:00 the schedule
  // starts at 09:00.
  int64_t start = 0;
  int64_t end = -1;  // none
  bool suspended = false;
  bool trim = true;
  int16_t maxDays = 30;
  std::vector<const WEEKDAY*> weekdays;
  std::string proc;  // run-end procedure, none when empty

  // The setters return the spec itself, so they chain inside a call, as in AddSchedule(Spec("A",
  // t).End(t + 3600).Suspend()). Copy the result to keep it longer, because the reference ends
  // with the temporary.
  SchedSpec& End(int64_t t) {
    end = t;
    return *this;
  }
  SchedSpec& Suspend() {
    suspended = true;
    return *this;
  }
  SchedSpec& MaxDays(int16_t n) {
    maxDays = n;
    return *this;
  }
};

inline SchedSpec Spec(const std::string& name, int64_t start) {
  SchedSpec s;
  s.name = name;
  s.start = start;
  return s;
}

class SchedulerTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    tagDataSourceEntry e;
    e.m_nEntry = 1;
    e.m_strName = "Repo";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
    if (GetParam() == ServerKind::SQLite) e.m_strParams += ";SyncPragma=OFF";
    int level = 0;
    ASSERT_EQ(COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level), 0);
    // A second, direct connection to the same repository, through which tests write and read rows
    // without the facade.
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    m_clock.SetNow(Local(2026, 1, 7, 10, 0));  // a Wednesday
    // Set before the first Scheduler() call below, so that the scheduler does not begin on another
    // clock.
    IOstrelSchedClock::Set(&m_clock);
    CQVMsg::Get().AddLog(&m_log);
    Scheduler();
  }
  void TearDown() override {
    // The scheduler goes first, while the host, the clock, the nodes and the repository it works
    // with still exist. The check allows for a test that has already destroyed it.
    if (COstrelScheduler::Exists()) COstrelScheduler::DestroyInstance();
    CQVMsg::Get().RemoveLog(&m_log);
    // m_clock goes with the fixture, so the global pointer must not keep it.
    IOstrelSchedClock::Set(nullptr);
    for (NODE* n : m_nodes) delete n;
    m_nodes.clear();
    m_db.Disconnect();
    COstrelComFcd::DestroyInstance();
    m_rep.reset();
    DsTest::TearDown();
  }

  COstrelScheduler* Scheduler() {
    COstrelScheduler* s = COstrelScheduler::Get();
    // Set on each call, so a scheduler made anew in the middle of a test gets the host too.
    s->SetHost(&m_host);
    return s;
  }

  // The reverse of Local() for a timestamp column: Local(2026, 1, 7, 10, 0) gives 2026, 1, 7, 10,
  // 0, 0 with no fraction.
  static TIMESTAMP_STRUCT Stamp(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(tm.tm_year + 1900), static_cast<SQLUSMALLINT>(tm.tm_mon + 1),
                            static_cast<SQLUSMALLINT>(tm.tm_mday), static_cast<SQLUSMALLINT>(tm.tm_hour),
                            static_cast<SQLUSMALLINT>(tm.tm_min), static_cast<SQLUSMALLINT>(tm.tm_sec), 0};
  }

  // Stores a schedule and reloads the scheduler's rows; its id.
  int32_t AddSchedule(const SchedSpec& spec) {
    COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
    EXPECT_NE(tr, nullptr);
    // A plain return, because ASSERT macros cannot be used in a function that returns a value.
    if (!tr) return -1;
    CDOstrelSchedule s;
    s.SetTransObject(tr);
    auto* r = s.AddRow();
    s.SetCol(r->ind_sched_name, r->sched_name, spec.name.c_str());
    s.SetCol(r->ind_sched_type_cd, r->sched_type_cd, spec.type);
    if (spec.interval) {
      s.SetCol(r->ind_sched_interval_cd, r->sched_interval_cd, spec.interval);
      s.SetCol(r->ind_interval_val, r->interval_val, spec.value);
    }
    r->start_dtm = Stamp(spec.start ? spec.start : m_clock.Now() - 3600);
    // The indicator holds the length of the value and so marks the column as not null.
    r->ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
    if (spec.end >= 0) {
      r->end_dtm = Stamp(spec.end);
      r->ind_end_dtm = sizeof(TIMESTAMP_STRUCT);
    }
    if (!spec.proc.empty()) s.SetCol(r->ind_run_end_proc_name, r->run_end_proc_name, spec.proc.c_str());
    r->suspend_ind = spec.suspended ? 1 : 0;
    r->run_history_trim_ind = spec.trim ? 1 : 0;
    r->run_history_max_days = spec.maxDays;
    int64_t affected = 0;
    EXPECT_EQ(s.UpdateRow(affected, r, 0), 0) << m_log.Dump();
    // Read only after UpdateRow, since the weekday rows below need the stored id.
    int32_t id = r->sched_oid;
    if (!spec.weekdays.empty()) {
      CDOstrelScheduleWeekday w;
      w.SetTransObject(tr);
      OstrelWeekdaySet days(spec.weekdays.begin(), spec.weekdays.end());
      EXPECT_GE(w.Insert(id, days), 0);
      w.ClearTransObject();
    }
    s.ClearTransObject();
    // Committed before RepositoryConnect, so that the reload finds the new rows.
    EXPECT_TRUE(QVSqlOk(tr->Commit()));
    COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
    Scheduler()->RepositoryConnect();
    return id;
  }

  // A node of the open root `root` with a stored node number.
  NODE* Node(const std::string& name, NODE* root = nullptr, int32_t cmpOid = 7) {
    NODE* n = new NODE(root ? NODETYPE::COMPARISON_FOLDER : NODETYPE::COMPARISON_ROOT);
    n->SetNodeName(name);
    m_nodes.push_back(n);
    EXPECT_TRUE(m_db.Exec("insert into ostrel_node (cmp_oid, node_name, node_type_cd) values (" +
                          std::to_string(cmpOid) + ", '" + name + "', 'FLDR')"));
    // Takes the highest number as the one just inserted, which holds as long as nothing else adds
    // nodes in between.
    int32_t no = std::stoi(tlytest::Scalar(m_db, "select max(node_no) from ostrel_node"));
    n->SetNodeNoField(no);
    if (root) n->SetParentNode(root);
    std::lock_guard g(m_host.m_lock);
    m_host.m_mapNodes[no] = n;
    // A folder writes the id under its root, so a folder made with another cmpOid changes the id
    // of the whole root.
    m_host.m_mapCmpOid[root ? root : n] = cmpOid;
    m_host.m_mapRootOf[n] = root ? root : n;
    return n;
  }
  // Writes the row only; the scheduler is not told and its rows are not reloaded.
  void Link(NODE* node, int32_t schedOid, const char* sync = "CMPTREE", const char* task = "CMP") {
    EXPECT_TRUE(m_db.Exec("insert into ostrel_node_schedule (node_no, sync_cd, task_type_cd, sched_oid) values (" +
                          std::to_string(node->GetNodeNo()) + ", '" + sync + "', '" + task + "', " +
                          std::to_string(schedOid) + ")"))
        << m_db.LastError();
  }

  tagScheduledAK TreeKey(NODE* node) { return tagScheduledAK(node, SYNCID::CMPTREE_DATA, TASK_TYPE::Compare, -1); }
  int64_t Arm(int32_t id, NODE* node, uint32_t flags = 0) {
    // The row id is looked up by schedule id, so the schedule must be loaded already; AddSchedule
    // sees to that.
    return Scheduler()->AddSchedNode(id, TreeKey(node), Scheduler()->GetRowID(id), flags);
  }
  bool WaitArmed(int32_t id) {
    return m_host.WaitFor([&] { return Scheduler()->GetIds(COstrelScheduler::PLACE_ARMED).count(id) != 0; });
  }

  // Waits until the worker of the named schedule has set its timer.
  bool WaitTimerSet(const std::string& name) {
    // The closing quote and dash keep 'Night' from matching 'Nightly'. Lines from an earlier
    // arming count as well, so this suits the first timer of a name.
    return m_host.WaitFor([&] { return Lines(m_host.m_pane, "Schedule '" + name + "' - ") >= 1; });
  }

  std::string Scalar(const std::string& sql) { return tlytest::Scalar(m_db, sql); }
  std::string Trimmed(const std::string& sql) {
    std::string s = Scalar(sql);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Lines of the hub's and the pane's captures whose text contains `part`.
  int Lines(const tlytest::LogCapture& log, const std::string& part) {
    int n = 0;
    for (const auto& r : log.Records())
      if (r.text.find(part) != std::string::npos) ++n;
    return n;
  }

  // Declared first, so the zone is in force before the other members are built and until they are
  // gone.
  ScopedZone m_zone{"Europe/Berlin"};
  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  TestClock m_clock;
  TestHost m_host;
  tlytest::LogCapture m_log;
  // Owned by the fixture: Node() allocates them and TearDown deletes them after the scheduler is
  // gone.
  std::vector<NODE*> m_nodes;
};

}  // namespace schedtest
