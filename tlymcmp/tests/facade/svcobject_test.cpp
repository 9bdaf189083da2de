// Registering the objects of virtual nodes: batches committed as they go,
// one refused object undone alone, registrations found again, one-sided
// nodes, and names that do not fit their columns, on every product.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "testsupport/backgroundwriter.h"
#include "testsupport/facadefixture.h"
#include "testsupport/failatcommit.h"

namespace {

using fcdtest::CountingFcd;
using fcdtest::FacadeTest;
using tlytest::ServerKind;

class ObjectRegistrationTest : public FacadeTest {
 protected:
  std::vector<NODE*> Nodes(COstrelFcd* fcd, int n, const std::string& prefix) {
    std::vector<NODE*> out;
    for (int i = 0; i < n; ++i) out.push_back(VirtualNode(fcd, prefix + std::to_string(i)));
    return out;
  }
  static std::list<NODE*> Slice(const std::vector<NODE*>& v, size_t from, size_t to) {
    return std::list<NODE*>(v.begin() + from, v.begin() + to);
  }
  // An insert trigger on ostrel_object that refuses the object named "bad".
  void RefuseBadObjects() {
    switch (GetParam()) {
      case ServerKind::SQLite:
        Exec("create trigger refuse_bad before insert on ostrel_object when new.object_name = 'bad' "
             "begin select raise(abort, 'refused'); end");
        break;
      case ServerKind::PostgreSQL:
        Exec("create function refuse_bad() returns trigger as $$ begin if new.object_name = 'bad' then "
             "raise exception 'refused'; end if; return new; end $$ language plpgsql");
        Exec("create trigger refuse_bad before insert on ostrel_object for each row execute function refuse_bad()");
        break;
      case ServerKind::MariaDB:
        Exec("create trigger refuse_bad before insert on ostrel_object for each row begin if new.object_name = "
             "'bad' then signal sqlstate '45000' set message_text = 'refused'; end if; end");
        break;
    }
  }
};

// Batches of 1,000 nodes, shown with batches of 10 so that the run stays
// short: the counting is the same.
TEST_P(ObjectRegistrationTest, ABatchOnAnAutoConnectionCommitsEveryBatchAndAtTheEnd) {
  CountingFcd* fcd = NewFcd();
  std::vector<NODE*> nodes = Nodes(fcd, 25, "t");
  COstrelSvcObject svc(COstrelSvcObject::AUTO_CONNECTION);
  EXPECT_EQ(svc.GetCommitBatch(), 1000u);
  svc.SetCommitBatch(10);
  EXPECT_TRUE(svc.IsAutoAcquireTran());
  auto committed = [&] { return CountCommitted("ostrel_comparison"); };
  // SQLite's dialect has no savepoints: each registration is committed at
  // once, so that a failure can still undo its node alone.
  EXPECT_EQ(svc.InitVirtualNode(Slice(nodes, 0, 9)), 0);
  EXPECT_EQ(svc.IsPendingCommit(), IsServer());
  if (IsServer()) {
    EXPECT_EQ(committed(), 0);
  }
  EXPECT_EQ(svc.InitVirtualNode(nodes[9]), 0);
  EXPECT_FALSE(svc.IsPendingCommit());
  if (IsServer()) {
    EXPECT_EQ(committed(), 10);
  }
  svc.InitVirtualNode(Slice(nodes, 10, 20));
  if (IsServer()) {
    EXPECT_EQ(committed(), 20);
  }
  svc.InitVirtualNode(Slice(nodes, 20, 25));
  if (IsServer()) {
    EXPECT_EQ(committed(), 20);
  }
  svc.ClearTransObject();
  EXPECT_EQ(committed(), 25);
  EXPECT_EQ(CountCommitted("ostrel_object"), 50);
  EXPECT_EQ(CountCommitted("ostrel_resultset_xref"), 50);
  for (NODE* n : nodes) {
    ASSERT_TRUE(n->IsVirtualInitialized()) << n->GetSchemObject(0).m_strName;
    EXPECT_NE(n->GetRsOid(0), n->GetRsOid(1));
  }
  // The two sides are different data sources: each side's object is its own.
  EXPECT_EQ(Count("ostrel_object where ds_oid = " + std::to_string(fcd->GetDsOid(0))), 25);
}

TEST_P(ObjectRegistrationTest, ARefusedObjectUndoesItsNodeAlone) {
  RefuseBadObjects();
  CountingFcd* fcd = NewFcd();
  // One-sided nodes keep the run short; a refusal undoes the same either way.
  std::vector<NODE*> nodes;
  for (int i = 0; i < 25; ++i) nodes.push_back(VirtualNode(fcd, "t" + std::to_string(i), RSTYPE::TBLVIEW, RSTYPE::NONE));
  // The refused node comes after others of its batch are pending, and first of all.
  NODE* bad = VirtualNode(fcd, "bad", RSTYPE::TBLVIEW, RSTYPE::NONE);
  NODE* badFirst = VirtualNode(fcd, "bad");
  nodes.insert(nodes.begin() + 15, bad);
  COstrelSvcObject svc(COstrelSvcObject::AUTO_CONNECTION);
  svc.SetCommitBatch(10);
  tlytest::HubCapture cap;
  EXPECT_EQ(svc.InitVirtualNode(badFirst), -1);
  EXPECT_EQ(svc.InitVirtualNode(std::list<NODE*>(nodes.begin(), nodes.end())), 0);
  svc.ClearTransObject();
  EXPECT_FALSE(bad->IsVirtualInitialized());
  EXPECT_FALSE(badFirst->IsVirtualInitialized());
  EXPECT_EQ(bad->GetRsOid(0), -1);
  EXPECT_EQ(CountCommitted("ostrel_object"), 25);
  EXPECT_EQ(CountCommitted("ostrel_object where object_name = 'bad'"), 0);
  // The result sets made for the refused objects went with them.
  EXPECT_EQ(CountCommitted("ostrel_resultset r where not exists (select 1 from ostrel_object o where o.rs_oid = "
                           "r.rs_oid)"),
            0);
  // Another registration of a refused object on a connection of its own.
  NODE* badAlone = VirtualNode(fcd, "bad");
  EXPECT_EQ(fcd->InitVirtualNode(badAlone), -1);
  EXPECT_EQ(CountCommitted("ostrel_resultset"), 25);
}

TEST_P(ObjectRegistrationTest, ASecondRegistrationFindsWhatIsStored) {
  CountingFcd* fcd = NewFcd();
  NODE* first = VirtualNode(fcd, "again");
  // Through the facade: a connection per call, committed at once.
  EXPECT_EQ(fcd->InitVirtualNode(first), 0);
  EXPECT_TRUE(first->IsVirtualInitialized());
  EXPECT_EQ(CountCommitted("ostrel_comparison"), 1);
  // The same node again needs nothing.
  EXPECT_EQ(fcd->InitVirtualNode(first), 0);
  // Another node of the same objects finds them.
  NODE* second = VirtualNode(fcd, "again");
  EXPECT_EQ(fcd->InitVirtualNode(second), 1);
  EXPECT_EQ(second->GetRsOid(0), first->GetRsOid(0));
  EXPECT_EQ(second->GetRsOid(1), first->GetRsOid(1));
  EXPECT_EQ(Count("ostrel_comparison"), 1);
  EXPECT_EQ(Count("ostrel_object"), 2);
  EXPECT_EQ(Count("ostrel_resultset_xref"), 2);
  // A node without a facade cannot be registered; a stored node needs nothing.
  NODE* orphan = VirtualNode(nullptr, "orphan");
  COstrelSvcObject svc;
  EXPECT_EQ(svc.InitVirtualNode(orphan), -1);
  NODE stored(NODETYPE::RESULTSET);
  EXPECT_EQ(svc.InitVirtualNode(&stored), 0);
}

// On a connection the caller gives, the registrations are the caller's
// transaction where the product has savepoints to undo one node alone:
// nothing is committed while it holds them, a connection given in its place
// has the first one's work committed first, and the caller commits the
// last. Without savepoints (SQLite's dialect) each is committed at once.
TEST_P(ObjectRegistrationTest, OnTheCallersConnectionTheCallerCommits) {
  CountingFcd* fcd = NewFcd();
  COstrelDsRepository* first = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  COstrelDsRepository* second = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  const bool held = first->GetDBMSType().IsSavePointsImplemented();
  EXPECT_EQ(held, GetParam() != ServerKind::SQLite);
  const int pending = held ? 0 : 2;  // both sides' objects once committed
  NODE* a = VirtualNode(fcd, "held_a");
  NODE* b = VirtualNode(fcd, "held_b");
  {
    COstrelSvcObject svc(first);
    EXPECT_FALSE(svc.IsAutoAcquireTran());
    EXPECT_EQ(svc.GetTransObject(), first);
    EXPECT_EQ(svc.InitVirtualNode(a), 0);
    EXPECT_TRUE(a->IsVirtualInitialized());
    EXPECT_EQ(svc.IsPendingCommit(), held);
    EXPECT_EQ(CountCommitted("ostrel_object where object_name = 'held_a'"), pending);
    svc.SetTransObject(second);
    EXPECT_EQ(svc.GetTransObject(), second);
    EXPECT_FALSE(svc.IsPendingCommit());
    EXPECT_EQ(CountCommitted("ostrel_object where object_name = 'held_a'"), 2) << "both sides' objects";
    EXPECT_EQ(svc.InitVirtualNode(b), 0);
    EXPECT_EQ(svc.IsPendingCommit(), held);
  }
  // Let go without a word: the work stays the caller's.
  EXPECT_EQ(CountCommitted("ostrel_object where object_name = 'held_b'"), pending);
  ASSERT_TRUE(QVSqlOk(second->Commit()));
  EXPECT_EQ(CountCommitted("ostrel_object where object_name = 'held_b'"), 2);
  COstrelComFcd::Get()->ReleaseRepository(first, DSPOOL::Whole);
  COstrelComFcd::Get()->ReleaseRepository(second, DSPOOL::Whole);
}

TEST_P(ObjectRegistrationTest, AOneSidedNodeGetsOnlyItsSidesRows) {
  CountingFcd* fcd = NewFcd();
  struct {
    const RSTYPE* types[2];
    int present;
  } cases[] = {{{&RSTYPE::TBLVIEW, &RSTYPE::NONE}, 0}, {{&RSTYPE::NONE, &RSTYPE::PROC}, 1}};
  int n = 0;
  for (auto& c : cases) {
    NODE* node = VirtualNode(fcd, "one" + std::to_string(n++), *c.types[0], *c.types[1]);
    EXPECT_EQ(fcd->InitVirtualNode(node), 0);
    EXPECT_GE(node->GetRsOid(c.present), 0);
    EXPECT_EQ(node->GetRsOid(1 - c.present), -1);
    EXPECT_TRUE(node->IsVirtualInitialized());
    NODE* again = VirtualNode(fcd, node->GetSchemObject(c.present).m_strName, *c.types[0], *c.types[1]);
    EXPECT_EQ(fcd->InitVirtualNode(again), 1);
  }
  EXPECT_EQ(Count("ostrel_object"), 2);
  EXPECT_EQ(Count("ostrel_comparison"), 0);
  EXPECT_EQ(Count("ostrel_resultset_xref"), 0);
}

TEST_P(ObjectRegistrationTest, NamesAreStoredAsGivenOrRefusedWhenTheyDoNotFit) {
  CountingFcd* fcd = NewFcd();
  struct {
    const char* what;
    std::string cat, schema, name, sig, subtype;
    bool stored;
  } cases[] = {
      {"quotes and separators", "", "s'; drop table ostrel_object; --", "a\"b`c'd;e", "", "", true},
      {"looks quoted", "", "[s]", "\"name\"", "", "", true},
      {"UTF-8", "", "sch\xc3\xa9ma", "\xe6\x97\xa5\xe6\x9c\xac", "", "", true},
      {"name at its limit", "", "s", std::string(256, 'n'), "", "", true},
      {"signature at its limit", "", "s", "p", std::string(512, 'g'), std::string(60, 't'), true},
      {"catalog too long", std::string(521, 'c'), "s", "x1", "", "", false},
      {"schema too long", "", std::string(257, 's'), "x2", "", "", false},
      {"name too long", "", "s", std::string(257, 'n'), "", "", false},
      {"name too long in bytes", "", "s", [] {
         std::string s;
         for (int i = 0; i < 129; ++i) s += "\xc3\xa9";
         return s;
       }(), "", "", false},
      {"signature too long", "", "s", "x3", std::string(513, 'g'), "", false},
      {"subtype too long", "", "s", "x4", "", std::string(61, 't'), false},
  };
  for (auto& c : cases) {
    NODE* node = VirtualNode(fcd, c.name, RSTYPE::PROC, RSTYPE::NONE);
    node->SetSchemObject(0, tagSchemObject(c.cat, c.schema, c.name, c.sig));
    node->SetSubtype(0, c.subtype);
    int objects = Count("ostrel_object");
    tlytest::HubCapture cap;
    long rc = fcd->InitVirtualNode(node);
    if (c.stored) {
      EXPECT_EQ(rc, 0) << c.what << cap.Dump();
      EXPECT_EQ(Count("ostrel_object"), objects + 1) << c.what;
      // Found again as the same object, not cut to another.
      NODE* again = VirtualNode(fcd, c.name, RSTYPE::PROC, RSTYPE::NONE);
      again->SetSchemObject(0, tagSchemObject(c.cat, c.schema, c.name, c.sig));
      EXPECT_EQ(fcd->InitVirtualNode(again), 1) << c.what;
      EXPECT_EQ(again->GetRsOid(0), node->GetRsOid(0)) << c.what;
    } else {
      EXPECT_EQ(rc, -1) << c.what;
      EXPECT_FALSE(node->IsVirtualInitialized()) << c.what;
      EXPECT_TRUE(cap.Has("the object is not registered")) << c.what << cap.Dump();
      EXPECT_EQ(Count("ostrel_object"), objects) << c.what;
    }
  }
  EXPECT_EQ(Count("ostrel_object where object_name = 'a\"b`c''d;e'"), 1);
}

// Waiting for a node's lock while holding uncommitted rows could leave the
// lock's holder waiting for those rows: they are committed first.
TEST_P(ObjectRegistrationTest, PendingWorkIsCommittedBeforeWaitingForANodesLock) {
  CountingFcd* fcd = NewFcd();
  std::vector<NODE*> nodes = Nodes(fcd, 3, "w");
  COstrelSvcObject svc(COstrelSvcObject::AUTO_CONNECTION);
  svc.InitVirtualNode(Slice(nodes, 0, 2));
  // SQLite commits every registration at once (no savepoints).
  ASSERT_EQ(svc.IsPendingCommit(), IsServer());
  EXPECT_EQ(CountCommitted("ostrel_comparison"), IsServer() ? 0 : 2);
  std::mutex lock;
  std::condition_variable cv;
  bool locked = false, release = false;
  std::thread holder([&] {
    nodes[2]->Lock();
    {
      std::unique_lock g(lock);
      locked = true;
      cv.notify_all();
      cv.wait(g, [&] { return release; });
    }
    nodes[2]->Unlock();
  });
  {
    std::unique_lock g(lock);
    cv.wait(g, [&] { return locked; });
  }
  std::atomic<long> rc{-2};
  std::thread registrar([&] { rc = svc.InitVirtualNode(nodes[2]); });
  // The registrar commits, then waits for the lock.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       CountCommitted("ostrel_comparison") != 2 && std::chrono::steady_clock::now() < until;)
    std::this_thread::yield();
  EXPECT_EQ(CountCommitted("ostrel_comparison"), 2);
  EXPECT_EQ(rc, -2) << "still waiting for the lock";
  {
    std::lock_guard g(lock);
    release = true;
    cv.notify_all();
  }
  holder.join();
  registrar.join();
  EXPECT_EQ(rc, 0);
  svc.ClearTransObject();
  EXPECT_EQ(CountCommitted("ostrel_comparison"), 3);
}

// A registration whose commit the repository refuses fails and leaves
// nothing stored: committed node by node (a batch of one, the way SQLite
// always commits) the node's registration fails; committed at the end of a
// batch the refusal is told.
TEST_P(ObjectRegistrationTest, ARegistrationWhoseCommitIsRefusedFailsAndStoresNothing) {
  if (GetParam() == ServerKind::MariaDB) TLY_SKIP_NOT_FOR_PRODUCT() << "MariaDB checks no key at commit";
  for (const std::string& sql : tlytest::FailAtCommitTriggers(GetParam(), {"ostrel_object"})) Exec(sql);
  CountingFcd* fcd = NewFcd();
  std::vector<NODE*> nodes = Nodes(fcd, 3, "c");
  {
    COstrelSvcObject svc(COstrelSvcObject::AUTO_CONNECTION);
    svc.SetCommitBatch(1);
    EXPECT_EQ(svc.InitVirtualNode(nodes[0]), -1);
    svc.ClearTransObject();
  }
  EXPECT_EQ(CountCommitted("ostrel_object"), 0);
  EXPECT_EQ(CountCommitted("ostrel_comparison"), 0);
  if (!IsServer()) return;  // SQLite commits every registration at once: seen above
  tlytest::HubCapture cap;
  COstrelSvcObject svc(COstrelSvcObject::AUTO_CONNECTION);
  svc.SetCommitBatch(10);
  EXPECT_EQ(svc.InitVirtualNode(Slice(nodes, 1, 3)), 0);
  EXPECT_TRUE(svc.IsPendingCommit());
  svc.ClearTransObject();
  EXPECT_NE(cap->Dump().find("The comparison's objects could not be registered in the repository"),
            std::string::npos)
      << cap->Dump();
  EXPECT_EQ(CountCommitted("ostrel_object"), 0);
  EXPECT_EQ(CountCommitted("ostrel_comparison"), 0);
}

// The embedded repository is an SQLite file in WAL mode, written by other
// connections at any time (the run-log writer, other items' registrations).
// A registration whose lookup had read the rows before one of them committed
// could never write its own: the driver waited its whole lock time (here 2 s,
// 100 s by default) and the node stayed uninitialized.
class ObjectRegistrationRaceTest : public ObjectRegistrationTest {
 protected:
  std::string SqliteRepositorySwitches() const override { return ";JournalMode=WAL;Timeout=2000"; }
};

TEST_P(ObjectRegistrationRaceTest, RegistrationsGoThroughWhileAnotherConnectionCommits) {
  Exec("create table other_writes (n integer)");
  CountingFcd* fcd = NewFcd();
  std::vector<NODE*> nodes = Nodes(fcd, 60, "race");
  tlytest::BackgroundWriter writer(m_rep->ConnString(), "other_writes");
  // One registration at a time on a connection of its own, as a comparison
  // tree's items are initialized.
  COstrelSvcObject svc(0u);
  int failed = 0;
  for (NODE* n : nodes)
    if (svc.InitVirtualNode(n) != 0 || n->IsVirtualUninitialized()) ++failed;
  EXPECT_GT(writer.Stop(), 0) << "the other connection never wrote";
  EXPECT_EQ(failed, 0) << "registrations that did not go through";
  EXPECT_EQ(CountCommitted("ostrel_comparison"), 60);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ObjectRegistrationRaceTest, ::testing::Values(ServerKind::SQLite),
                         tlytest::ServerParamName);

INSTANTIATE_TEST_SUITE_P(Servers, ObjectRegistrationTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
