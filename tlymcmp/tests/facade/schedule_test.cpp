// Node schedules: linking, relinking and unlinking a schedule for a node or a
// node's result-set pair, each read back, the links that are not applicable
// or ambiguous, and the scheduler's entries following each change, on every
// product.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "tlymcmp/facade/ostrelschedule.h"
#include "testsupport/facadefixture.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/scheduler/ostrelscheduler.h"

namespace {

using fcdtest::CountingFcd;
using fcdtest::FacadeTest;

// Drives the node and pair link objects against a live repository, once for each server kind. A
// test builds a NODE in memory, has a link object read its row with RetrieveSchedule, changes the
// link, then compares the object's answer with what plain SQL finds in the table. Retrieval has to
// come first, since a link object with no row set refuses every write with -1. The later fixture
// adds a running scheduler and calls SetSchedule instead of UpdateSchedOid, so that the same link
// changes are also followed into the armed and parked entries. Those entries change on other
// threads, so the armed ones are polled for and not read once.
class NodeScheduleTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // A fatal failure or a skip in the base only leaves the base's own function, so it is asked
    // for here before any SQL is run.
    if (HasFatalFailure() || IsSkipped()) return;
    Exec("insert into ostrel_node (node_name, node_type_cd) values ('item', 'RS')");
    // The highest number is taken as the row just inserted, which holds as long as nothing else
    // adds nodes in between.
    m_nNodeNo = std::stoi(Scalar("select max(node_no) from ostrel_node"));
    for (const char* name : {"Nightly", "Weekly"}) {
      Exec(std::string("insert into ostrel_schedule (sched_name) values ('") + name + "')");
      m_vSched.push_back(std::stoi(Scalar(std::string("select sched_oid from ostrel_schedule where sched_name = '") +
                                          name + "'")));
    }
    // Names come from this callback and not from the database. It knows the two schedules of this
    // fixture and gives an empty name for any other oid, -1 included. It captures the fixture, so
    // it must not outlive it.
    IOstrelSchedule::SetSchedNameSource([this](int32_t oid) {
      return oid == m_vSched[0] ? std::string("Nightly") : oid == m_vSched[1] ? std::string("Weekly") : "";
    });
  }
  void TearDown() override {
    // Taken away before the fixture goes, because the callback reads m_vSched through the captured
    // pointer.
    IOstrelSchedule::SetSchedNameSource(nullptr);
    FacadeTest::TearDown();
  }
  // A stored node of an open comparison; the fixture frees it.
  NODE* StoredNode(COstrelFcd* fcd, int32_t rs0 = -1, int32_t rs1 = -1) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    // Every node made here carries the same node number, so two NODE objects in one test address
    // the same link rows.
    n->SetNodeNoField(m_nNodeNo);
    n->SetRsType(0, RSTYPE::TBLVIEW);
    n->SetRsType(1, RSTYPE::TBLVIEW);
    // With the default of -1 on both sides the node has no result-set pair; the pair tests pass
    // two real oids.
    n->SetRsOid(0, rs0);
    n->SetRsOid(1, rs1);
    n->AcquireFcd(fcd);
    m_nodes.push_back(n);
    return n;
  }
  // Gives the linked oids joined by commas: no row gives "", one row with oid 7 gives "7", a null
  // column gives "null". The query has no order, so comparing the text is only meaningful for at
  // most one row.
  std::string Linked(const std::string& table) {
    tlytest::Result r;
    EXPECT_TRUE(m_db.Query("select sched_oid from " + table + " where node_no = " + std::to_string(m_nNodeNo), &r));
    std::string out;
    for (auto& row : r.rows) out += (out.empty() ? "" : ",") + (row[0] ? *row[0] : std::string("null"));
    return out;
  }
  // The link table without its key, so that a node can have two rows.
  void DropKey(const std::string& table) {
    // MariaDB gets the statement without the "as"; the other products get it with the word.
    std::string as = GetParam() == tlytest::ServerKind::MariaDB ? "" : " as";
    // Creating a table from a select carries over columns and rows but not the primary key, which
    // is the point. The detour through a second table is needed because the name must be free
    // before it can be created again.
    Exec("create table x_saved_" + table + as + " select * from " + table);
    Exec("drop table " + table);
    Exec("create table " + table + as + " select * from x_saved_" + table);
  }

  int32_t m_nNodeNo = -1;
  std::vector<int32_t> m_vSched;
};

TEST_P(NodeScheduleTest, LinkingInsertsChangingUpdatesUnlinkingDeletes) {
  CountingFcd* fcd = NewFcd();
  NODE* node = StoredNode(fcd);
  COstrelNodeSchedule sched(SYNCID::CMPTREE_DATA);
  // No row is stored yet. Finding none still leaves the object ready to take a link, so applicable
  // and linked are two separate answers.
  sched.RetrieveSchedule(node);
  EXPECT_TRUE(sched.IsScheduleApplicable());
  EXPECT_FALSE(sched.HasSchedOid());
  EXPECT_EQ(sched.GetSchedName(), "");
  struct {
    const char* what;
    int32_t sched;  // index into the schedules, -1 unlink
    int32_t rc;
    const char* stored;  // by schedule index: "0", "1", or "" for no row
  } steps[] = {
      {"link", 0, 0, "0"},
      {"change", 1, 0, "1"},
      {"same again", 1, 0, "1"},
      {"unlink", -1, 0, ""},
      {"unlink nothing", -1, 0, ""},
      {"link again", 0, 0, "0"},
  };
  // The steps build on each other, so their order matters. For "change", index 1 is written as
  // m_vSched[1], and both the table and the object must then give that oid; an empty expectation
  // means no row and an oid of -1.
  for (auto& s : steps) {
    int32_t oid = s.sched < 0 ? -1 : m_vSched[s.sched];
    EXPECT_EQ(sched.UpdateSchedOid(oid), s.rc) << s.what;
    std::string want = *s.stored ? std::to_string(m_vSched[std::stoi(s.stored)]) : "";
    EXPECT_EQ(Linked("ostrel_node_schedule"), want) << s.what;
    EXPECT_EQ(sched.GetSchedOid(), *s.stored ? m_vSched[std::stoi(s.stored)] : -1) << s.what;
    EXPECT_TRUE(sched.IsScheduleApplicable()) << s.what;
  }
  EXPECT_EQ(sched.GetSchedName(), "Nightly");
  // A copy holds its own rows.
  COstrelNodeSchedule copy(sched);
  // Clearing differs from retrieving nothing: afterwards the object has no row set at all and is
  // no longer applicable, while the copy made before still gives the first schedule.
  sched.Clear();
  EXPECT_EQ(copy.GetSchedOid(), m_vSched[0]);
  EXPECT_FALSE(sched.IsScheduleApplicable());
  EXPECT_EQ(sched.UpdateSchedOid(m_vSched[1]), -1) << "no row to write";
}

TEST_P(NodeScheduleTest, AFailedWriteIsRolledBackAndSaysSo) {
  CountingFcd* fcd = NewFcd();
  NODE* node = StoredNode(fcd);
  COstrelNodeSchedule sched(SYNCID::CMPTREE_DATA);
  sched.RetrieveSchedule(node);
  ASSERT_EQ(sched.UpdateSchedOid(m_vSched[0]), 0);
  // A schedule that does not exist breaks the link's foreign key.
  tlytest::HubCapture cap;
  // The oid lies 1000 past the last schedule inserted, so no row has it.
  EXPECT_EQ(sched.UpdateSchedOid(m_vSched[1] + 1000), -1);
  // The object must not keep the refused oid; it has to agree with the table again.
  EXPECT_EQ(sched.GetSchedOid(), m_vSched[0]) << "read back as stored";
  EXPECT_EQ(Linked("ostrel_node_schedule"), std::to_string(m_vSched[0]));
  // The connection's transaction ended: the next write goes through.
  EXPECT_EQ(sched.UpdateSchedOid(m_vSched[1]), 0);
  EXPECT_EQ(Linked("ostrel_node_schedule"), std::to_string(m_vSched[1]));
}

TEST_P(NodeScheduleTest, NodesThatTakeNoScheduleReadNothing) {
  CountingFcd* fcd = NewFcd();
  struct {
    const char* what;
    bool isVirtual;
    bool connected;
    const SYNCID* kind;
  } cases[] = {
      {"virtual node", true, true, &SYNCID::CMPTREE_DATA},
      {"comparison not connected", false, false, &SYNCID::CMPTREE_DATA},
      {"kind without the task", false, true, &SYNCID::SETTINGS},
  };
  // Each case breaks one condition and keeps the other two, so a refusal can be put down to that
  // condition alone.
  for (auto& c : cases) {
    COstrelFcd* owner = c.connected ? static_cast<COstrelFcd*>(fcd) : NewFcd(Entry(0), Entry(1), false, false);
    NODE* node = StoredNode(owner);
    node->SetVirtual(c.isVirtual);
    COstrelNodeSchedule sched(*c.kind);
    sched.RetrieveSchedule(node);
    EXPECT_FALSE(sched.IsScheduleApplicable()) << c.what;
    EXPECT_EQ(sched.GetSchedName(), "") << c.what;
    // The oid is a real one, so the -1 comes from the node or kind and not from the foreign key.
    EXPECT_EQ(sched.UpdateSchedOid(m_vSched[0]), -1) << c.what;
  }
  EXPECT_EQ(Linked("ostrel_node_schedule"), "");
}

TEST_P(NodeScheduleTest, TwoLinkRowsAreReportedAndGiveNoSchedule) {
  // With the key in place the second insert below would be refused.
  DropKey("ostrel_node_schedule");
  for (int32_t s : m_vSched)
    Exec("insert into ostrel_node_schedule (node_no, sync_cd, task_type_cd, sched_oid) values (" +
         std::to_string(m_nNodeNo) + ", '" + SYNCID::CMPTREE_DATA.GetCD() + "', 'CMP', " + std::to_string(s) + ")");
  CountingFcd* fcd = NewFcd();
  COstrelNodeSchedule sched(SYNCID::CMPTREE_DATA);
  tlytest::HubCapture cap;
  sched.RetrieveSchedule(StoredNode(fcd));
  EXPECT_TRUE(cap.Has("More than one row was retrieved for node comparison schedule. Node no " +
                      std::to_string(m_nNodeNo) + ", sync_cd " + SYNCID::CMPTREE_DATA.GetCD()))
      << cap.Dump();
  // Two rows are not treated like none: with no row a link could still be added, here the object
  // turns inapplicable and picks neither schedule.
  EXPECT_FALSE(sched.IsScheduleApplicable());
  EXPECT_EQ(sched.GetSchedOid(), -1);
  EXPECT_EQ(sched.GetSchedName(), "");

  // The same for a result-set pair's link of a task toward a side.
  int32_t rs0 = NewResultSet(), rs1 = NewResultSet();
  NODE* pairNode = StoredNode(fcd, rs0, rs1);
  DropKey("ostrel_node_rs_schedule");
  // The rows hold rs1 first and rs0 as the other, which is the order a link toward side 1 looks
  // for.
  for (int32_t s : m_vSched)
    Exec("insert into ostrel_node_rs_schedule (node_no, rs_oid, rs_oid_other, sync_cd, task_type_cd, sched_oid) "
         "values (" + std::to_string(m_nNodeNo) + ", " + std::to_string(rs1) + ", " + std::to_string(rs0) + ", '" +
         SYNCID::CMPTREE_DATA.GetCD() + "', '" + TASK_TYPE::Synchronize.GetCD() + "', " + std::to_string(s) + ")");
  COstrelNodeRsSchedule toSide1(SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 1);
  toSide1.RetrieveSchedule(pairNode);
  EXPECT_TRUE(cap.Has("More than one row was retrieved for node comparison schedule. Node no " +
                      std::to_string(m_nNodeNo) + ", rs_oid " + std::to_string(rs1) + ", rs_oid_other " +
                      std::to_string(rs0) + ", sync_cd " + SYNCID::CMPTREE_DATA.GetCD() + ", task_type_cd " +
                      TASK_TYPE::Synchronize.GetCD()))
      << cap.Dump();
  EXPECT_EQ(toSide1.GetSchedOid(), -1);
  EXPECT_FALSE(toSide1.HasSchedOid());
  EXPECT_EQ(toSide1.UpdateSchedOid(m_vSched[0]), -1) << "no one row to write";
  EXPECT_EQ(Count("ostrel_node_rs_schedule"), 2) << "the rows stay as they were";
}

TEST_P(NodeScheduleTest, APairLinkFollowsTheSideWhoseResultSetComesFirst) {
  CountingFcd* fcd = NewFcd();
  int32_t rs0 = NewResultSet(), rs1 = NewResultSet();
  NODE* node = StoredNode(fcd, rs0, rs1);
  COstrelNodeRsSchedule toSide1(SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 1);
  COstrelNodeRsSchedule toSide0(SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 0);
  toSide1.RetrieveSchedule(node);
  toSide0.RetrieveSchedule(node);
  ASSERT_TRUE(toSide1.IsScheduleApplicable());
  EXPECT_EQ(toSide1.UpdateSchedOid(m_vSched[1]), 0);
  EXPECT_EQ(toSide0.UpdateSchedOid(m_vSched[0]), 0);
  // Reads the row for one order of the pair. Side 1 is stored as (rs1, rs0) and side 0 as (rs0,
  // rs1), so both links of the same task can exist side by side.
  auto pair = [&](int32_t a, int32_t b) {
    return Scalar("select sched_oid from ostrel_node_rs_schedule where node_no = " + std::to_string(m_nNodeNo) +
                  " and rs_oid = " + std::to_string(a) + " and rs_oid_other = " + std::to_string(b));
  };
  EXPECT_EQ(pair(rs1, rs0), std::to_string(m_vSched[1]));
  EXPECT_EQ(pair(rs0, rs1), std::to_string(m_vSched[0]));
  EXPECT_EQ(toSide1.GetSchedName(), "Weekly");
  EXPECT_EQ(toSide1.UpdateSchedOid(-1), 0);
  // Unlinking side 1 removes only its own row; the one toward side 0 is left.
  EXPECT_EQ(Count("ostrel_node_rs_schedule"), 1);
  EXPECT_FALSE(toSide1.HasSchedOid());

  // Without a row a comparison-tree pair still takes a schedule; other
  // kinds do not.
  COstrelNodeRsSchedule tree(SYNCID::CMPTREE_DATA, TASK_TYPE::GenerateSyncScript, 0);
  COstrelNodeRsSchedule table(SYNCID::CMPTABLE_DATA, TASK_TYPE::Synchronize, 0);
  // Neither object has retrieved anything, so these two answers rest on the kind given to the
  // constructor.
  EXPECT_TRUE(tree.IsScheduleApplicable());
  EXPECT_FALSE(table.IsScheduleApplicable());
  // A one-sided object has no pair.
  node->SetRsType(1, RSTYPE::QUERY);
  node->SetRsType(0, RSTYPE::PROC);
  node->SetRsType(1, RSTYPE::NONE);
  // The row toward side 0 is still stored. Retrieving again with side 1 set to NONE must drop what
  // the object held from before and not go on using it.
  toSide0.RetrieveSchedule(node);
  EXPECT_FALSE(toSide0.HasSchedOid());
  EXPECT_EQ(toSide0.UpdateSchedOid(m_vSched[1]), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, NodeScheduleTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// The scheduler's view of the application: whether the nodes' root is open,
// and the refreshes it posts.
class LinkSchedHost : public IOstrelSchedHost {
 public:
  NODE* GetNodeFromNodeNo(int32_t) override { return nullptr; }
  int32_t GetCmpOid(const NODE*) override { return -1; }
  bool IsNodeOfRoot(const NODE*, const NODE*) override { return true; }
  // The one answer the tests change; the others are fixed.
  bool IsCmpRootOpen(const NODE*) override { return m_bOpen; }
  bool IsFcdClosing(const NODE*) override { return false; }
  void AcquireNode(NODE*) override {}
  void ReleaseNode(NODE*) override {}
  IOstrelSchedDetail* AcquireDetail(NODE*, const SYNCID&) override { return nullptr; }
  void CloseDetail(IOstrelSchedDetail*) override {}
  CQVLog* GetSchedulingLog() override { return nullptr; }
  void PostScheduleRefresh(NODE*) override { ++m_nRefreshes; }
  void PostCommandLineResult(int32_t) override {}
  bool IsCommandLineRun() override { return false; }
  bool IsClosing() override { return false; }
  // Atomic because the test thread writes it while scheduler threads may be asking.
  std::atomic<bool> m_bOpen{true};
  // Only ever counts up, so a test compares it with an earlier reading and not with a fixed
  // number.
  std::atomic<int> m_nRefreshes{0};
};

class LinkSchedulerTest : public NodeScheduleTest {
 protected:
  void SetUp() override {
    NodeScheduleTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Schedules that can be armed: daily at a fixed time.
    for (const char* name : {"Early", "Late"}) {
      // The schedules of the base fixture have a name and nothing else; these also get a type, a
      // start time and a cleared suspend flag.
      Exec(std::string("insert into ostrel_schedule (sched_name, sched_type_cd, start_dtm, suspend_ind) values ('") +
           name + "', 'DLY', '2026-01-01 02:00:00', 0)");
      m_vArmable.push_back(std::stoi(Scalar(std::string("select sched_oid from ostrel_schedule where sched_name = '") +
                                            name + "'")));
    }
    COstrelScheduler* s = COstrelScheduler::Get();
    // The host is set before scheduling starts, so that the scheduler has someone to ask from its
    // first step.
    s->SetHost(&m_host);
    s->StartScheduling();
    ASSERT_EQ(s->RepositoryConnect(), 0);
    // The link objects are never handed the scheduler themselves; it is made known through the
    // application facade.
    COstrelAppFcd::Get()->SetScheduler(s);
  }
  void TearDown() override {
    // Asked first because SetUp may have returned before a scheduler was made. The order then
    // matters: the nodes are taken out, the workers are waited for, and the instance is destroyed,
    // all before the base frees the nodes and m_host goes with the fixture.
    if (COstrelScheduler::Exists()) {
      for (NODE* n : m_nodes) COstrelScheduler::Get()->OnDeleteNode(n);
      COstrelScheduler::Get()->WaitForThreadsExit();
      COstrelScheduler::DestroyInstance();
    }
    if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->SetScheduler(nullptr);
    NodeScheduleTest::TearDown();
  }
  static bool WaitUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tried before the deadline is looked at, so one that already holds returns
    // at once and one that comes true during the last sleep still counts. After 60 seconds the
    // answer is false and not an endless wait.
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // True once the armed entries are exactly these, each with its worker.
  bool ArmedAre(const std::set<int32_t>& ids) {
    return WaitUntil([&] {
      COstrelScheduler* s = COstrelScheduler::Get();
      // The ids alone are not enough: after a relink from Early to Late, the set may already be
      // {late} while the old worker is still leaving. Asking for one thread as well waits for
      // that, and an empty set asks for no thread at all.
      return s->GetIds(COstrelScheduler::PLACE_ARMED) == ids && s->GetThreadCount() == ids.size();
    });
  }

  LinkSchedHost m_host;
  std::vector<int32_t> m_vArmable;
};

TEST_P(LinkSchedulerTest, AnOpenRootsArmedEntriesFollowEveryLinkChange) {
  CountingFcd* fcd = NewFcd();
  NODE* node = StoredNode(fcd);
  COstrelNodeSchedule sched(SYNCID::CMPTREE_DATA);
  sched.RetrieveSchedule(node);
  const int32_t early = m_vArmable[0], late = m_vArmable[1];
  COstrelScheduler* s = COstrelScheduler::Get();

  // Unlike UpdateSchedOid, this stores the link and also lets the scheduler know of the change.
  ASSERT_EQ(sched.SetSchedule(node, early), 0);
  ASSERT_TRUE(ArmedAre({early}));
  ScheduleInfoList list;
  s->GetNodeSchedules(node, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].key.node, node);
  // A link of the whole node has no side, hence -1; a pair's link carries its side here.
  EXPECT_EQ(list[0].key.index, -1);
  EXPECT_TRUE(list[0].key.task->Is(TASK_TYPE::Compare));

  // Relinked: the old entry's worker ends and the new schedule is armed.
  ASSERT_EQ(sched.SetSchedule(node, late), 0);
  EXPECT_TRUE(ArmedAre({late}));
  // Unlinked and linked again at once: the new worker waits for the old
  // one to leave instead of giving up the id to it.
  ASSERT_EQ(sched.SetSchedule(node, -1), 0);
  ASSERT_EQ(sched.SetSchedule(node, late), 0);
  EXPECT_TRUE(ArmedAre({late})) << "armed: " << s->GetIds(COstrelScheduler::PLACE_ARMED).size();
  EXPECT_STREQ(s->GetStatus(late).GetCD(), "PEND");
  // The same schedule again changes nothing; a write that fails tells the
  // scheduler nothing.
  ASSERT_EQ(sched.SetSchedule(node, late), 0);
  {
    tlytest::HubCapture cap;
    EXPECT_EQ(sched.SetSchedule(node, late + 1000), -1);
  }
  EXPECT_TRUE(ArmedAre({late}));

  // A link stored while the root is closed arms nothing; the old entry goes.
  m_host.m_bOpen = false;
  // Storing does not depend on the root being open: the call succeeds and the row is written, and
  // only the arming is left out.
  ASSERT_EQ(sched.SetSchedule(node, early), 0);
  EXPECT_EQ(Linked("ostrel_node_schedule"), std::to_string(early));
  EXPECT_TRUE(ArmedAre({}));
  EXPECT_STREQ(s->GetStatus(early).GetCD(), "CLSAV");
}

TEST_P(LinkSchedulerTest, APairSideLinkArmsTheTaskTowardItsSideAndAParkedOneIsForgotten) {
  CountingFcd* fcd = NewFcd();
  const int32_t rs0 = NewResultSet(), rs1 = NewResultSet();
  NODE* node = StoredNode(fcd, rs0, rs1);
  COstrelNodeRsSchedule toSide1(SYNCID::CMPTREE_DATA, TASK_TYPE::Synchronize, 1);
  toSide1.RetrieveSchedule(node);
  const int32_t early = m_vArmable[0], suspended = m_vArmable[1];
  // The flag is changed by plain SQL, which the scheduler does not notice by itself, so the
  // repository is connected again before any link is made.
  Exec("update ostrel_schedule set suspend_ind = 1 where sched_oid = " + std::to_string(suspended));
  ASSERT_EQ(COstrelScheduler::Get()->RepositoryConnect(), 0);
  ASSERT_EQ(toSide1.SetSchedule(node, early), 0);
  ASSERT_TRUE(ArmedAre({early}));
  ScheduleInfoList list;
  COstrelScheduler::Get()->GetNodeSchedules(node, list);
  ASSERT_EQ(list.size(), 1u);
  // The index is the side given to the constructor, 1 here.
  EXPECT_EQ(list[0].key.index, 1);
  EXPECT_TRUE(list[0].key.task->Is(TASK_TYPE::Synchronize));

  // A suspended schedule is parked, and unlinking it forgets the entry.
  ASSERT_EQ(toSide1.SetSchedule(node, suspended), 0);
  EXPECT_TRUE(ArmedAre({}));
  EXPECT_TRUE(COstrelScheduler::Get()->IsInactive(suspended));
  // Read after ArmedAre has seen no worker left, so a refresh from Early's ending worker is not
  // mistaken for one caused by the unlink.
  const int refreshes = m_host.m_nRefreshes;
  ASSERT_EQ(toSide1.SetSchedule(node, -1), 0);
  // Checked without polling: a parked entry has no worker to wait for, so it must be gone when
  // SetSchedule returns.
  EXPECT_FALSE(COstrelScheduler::Get()->IsInactive(suspended));
  // Without a worker to do it, the change itself refreshes the tray.
  EXPECT_GT(m_host.m_nRefreshes.load(), refreshes);
}

INSTANTIATE_TEST_SUITE_P(Servers, LinkSchedulerTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
