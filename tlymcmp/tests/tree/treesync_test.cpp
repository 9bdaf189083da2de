// The synchronize task of a comparison tree over tables of a PostgreSQL
// target whose foreign keys are enforced: the items' operations run in the
// keys' order, cycles are broken by dropping keys for the run, and failures
// of one item end it (and what waits for it) without hanging the task.
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "qvcom/odbc/qvtr.h"
#include "testsupport/odbcconn.h"
#include "testsupport/servers.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/tests/tree/fksourcefixture.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/cmptreefkinfo.h"
#include "tlymcmp/tree/cmptreescriptlist.h"
#include "tlymcmp/tree/cmptreesyncdata.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/kind/syncid.h"

namespace {

// What every item comparison of one test shares.
struct SyncRun {
  std::string conn;
  std::string src, tgt;  // schemas
  std::mutex lock;
  std::vector<std::string> order;  // "table op" as the operations began
  std::set<std::string> failOpen;  // tables whose comparison cannot be made
  std::string holdTable;           // its operation waits at the gate
  std::unique_ptr<mmntest::Gate> gate;
  std::atomic<int> held{0};
  std::vector<std::string> constraintsAtFirst;  // target keys when the first operation began
  std::vector<std::string> errors;              // what the target refused
};
SyncRun* s_pSync = nullptr;

std::string SyncKeysOf(tlytest::OdbcConn& db, const std::string& schema) {
  tlytest::Result r;
  if (!db.Query("select conname from pg_constraint c join pg_namespace n on n.oid = c.connamespace "
                "where contype = 'f' and nspname = '" + schema + "' order by conname",
                &r))
    return "<error>";
  std::string out;
  for (const tlytest::Row& row : r.rows) out += (out.empty() ? "" : " ") + row[0].value_or("");
  return out;
}

// An item comparison whose operation brings the target table in line with
// the source table by SQL: deletes, then inserts and updates.
class SyncItemCmp : public mmntest::TestItem {
 public:
  explicit SyncItemCmp(const SYNCID& kind) : TestItem(kind) {}
  ~SyncItemCmp() override {
    if (m_thread) m_thread->Join();
  }
  int32_t RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                       uint32_t) override {
    if (m_thread) m_thread->Join();
    m_pNode = node;
    m_pGo = go;
    m_nOp = param.m_pSyncItem ? param.m_pSyncItem->GetOp().GetID() : 0;
    m_thread = std::make_unique<CQVThread>(&SyncItemCmp::Proc, this, nullptr, 0);
    if (!CreateThreadSuspend(m_thread.get(), false)) return -1;
    *thread = m_thread.get();
    return 0;
  }

 private:
  static uint32_t Proc(void* p) {
    auto* self = static_cast<SyncItemCmp*>(p);
    self->m_pGo->Wait();
    const std::string t = self->m_pNode->GetNodeName();
    const SYNCDATAOP& op = SYNCDATAOP::GetFromID(self->m_nOp);
    tlytest::OdbcConn db;
    if (!db.Connect(s_pSync->conn)) return uint32_t(-1);
    {
      std::lock_guard g(s_pSync->lock);
      if (s_pSync->order.empty()) s_pSync->constraintsAtFirst.push_back(SyncKeysOf(db, s_pSync->tgt));
      s_pSync->order.push_back(t + " " + op.GetCD());
    }
    if (s_pSync->gate && t == s_pSync->holdTable) {
      ++s_pSync->held;
      s_pSync->gate->Wait();
    }
    const std::string src = s_pSync->src + "." + t, tgt = s_pSync->tgt + "." + t;
    std::vector<std::string> stmts;
    if (!op.Is(SYNCDATAOP::InsUpd))
      stmts.push_back("delete from " + tgt + " where id not in (select id from " + src + ")");
    if (!op.Is(SYNCDATAOP::Del)) {
      stmts.push_back("update " + tgt + " t set v = s.v, p = s.p from " + src + " s where s.id = t.id");
      stmts.push_back("insert into " + tgt + " select s.* from " + src + " s where not exists (select 1 from " + tgt +
                      " t where t.id = s.id)");
    }
    for (const std::string& s : stmts) {
      ::testing::AssertionResult r = db.Exec(s);
      if (!r) {
        std::lock_guard g(s_pSync->lock);
        s_pSync->errors.push_back(r.message());
        return uint32_t(-1);
      }
    }
    return 0;
  }
  NODE* m_pNode = nullptr;
  plt::Event* m_pGo = nullptr;
  uint32_t m_nOp = 0;
  std::unique_ptr<CQVThread> m_thread;
};

// Drops a key and adds it back from its definition in the catalogue.
class SyncPgBreakScript : public IOstrelBreakEdgeScript {
 public:
  SyncPgBreakScript(std::string table, std::string name, std::string def, bool failRestore)
      : m_table(std::move(table)), m_name(std::move(name)), m_def(std::move(def)), m_bFailRestore(failRestore) {}
  int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, uint32_t, int32_t& statements, int32_t& failed) override {
    tlytest::OdbcConn db;
    if (!db.Connect(s_pSync->conn)) return -1;
    const bool drop = kind.Is(FKCONSTRAINT::DropIfNecessary.GetScriptAsType(0));
    const std::string sql = drop ? "alter table " + m_table + " drop constraint " + m_name
                                 : "alter table " + m_table + " add constraint " + m_name + " " +
                                       (m_bFailRestore ? std::string("foreign key (nosuch) references x (y)") : m_def);
    statements = 1;
    failed = db.Exec(sql) ? 0 : 1;
    return 0;
  }
  std::string GetName() const override { return m_name; }

 private:
  std::string m_table, m_name, m_def;
  bool m_bFailRestore;
};

class SyncPgScripter : public IOstrelBreakEdgeScripter {
 public:
  int32_t ScriptBreakEdge(const tagDBObject& referenced, const tagDBObject& referencing, const FKCONSTRAINT&,
                          std::unique_ptr<IOstrelBreakEdgeScript>& out) override {
    tlytest::OdbcConn db;
    if (!db.Connect(s_pSync->conn)) return -1;
    tlytest::Result r;
    const std::string from = referencing.m_strSchema + "." + referencing.m_strName;
    const std::string to = referenced.m_strSchema + "." + referenced.m_strName;
    if (!db.Query("select conname, pg_get_constraintdef(oid) from pg_constraint where contype = 'f' and conrelid = '" +
                      from + "'::regclass and confrelid = '" + to + "'::regclass",
                  &r) ||
        r.rows.empty())
      return -1;
    out = std::make_unique<SyncPgBreakScript>(from, r.rows[0][0].value_or(""), r.rows[0][1].value_or(""),
                                              m_bFailRestore);
    return 0;
  }
  bool m_bFailRestore = false;
};

class SyncAckWindow : public treetest::OwnerWindow {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    OwnerWindow::OnMessage(msg);
    if (msg.message == COstrelCmpTree::WM_SYNC_BEGIN || msg.message == COstrelCmpTree::WM_TASK_BEGIN) Answer(msg);
    return 0;
  }
};

}  // namespace

class CmpTreeSyncTest : public treetest::TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_pg = std::make_unique<tlytest::TestServer>(tlytest::ServerKind::PostgreSQL);
    TLY_REQUIRE_SERVER(*m_pg);
    ASSERT_TRUE(m_db.Connect(m_pg->ConnString()));
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++s_nSchema);
    m_sync.conn = m_pg->ConnString();
    m_sync.src = "tsync_src_" + tag;
    m_sync.tgt = "tsync_tgt_" + tag;
    for (const std::string* s : {&m_sync.src, &m_sync.tgt}) ASSERT_TRUE(m_db.Exec("create schema " + *s));
    s_pSync = &m_sync;
    m_saved = SYNCID::GetCtors(SYNCID::CMPTABLE_FCD);
    tagCmpCtors ctors;
    ctors.m_fnFcd = [](COstrelAppFcd*, NODE* node, const SYNCID& kind) -> COstrelBase* {
      return s_pSync->failOpen.count(node->GetNodeName()) ? nullptr : new SyncItemCmp(kind);
    };
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, ctors);
    m_tree->SetNotifyWindow(&m_ack);
    m_tree->AddLog(&m_log);
    m_tree->SetBreakEdgeScripter(&m_scripter);
    m_tree->SetSyncScriptRunner([this](int32_t id, int) {
      m_scripts.push_back(id);
      return 0;
    });
    m_tree->SetSyncFKSource([this](int) { return std::make_unique<treetest::ConnFKSource>(m_sync.conn, "target", m_limit); });
    m_items.clear();
  }
  void TearDown() override {
    if (m_sync.gate) m_sync.gate->Open();
    if (m_tree) m_tree->StopThreadsWait();
    if (m_tree) m_tree->WaitTaskThread();
    if (m_tree) m_tree->ReleaseObjects();
    if (m_tree) m_tree->RemoveLog(&m_log);
    SYNCID::SetCtors(SYNCID::CMPTABLE_FCD, m_saved);
    if (m_db.Connected())
      for (const std::string* s : {&m_sync.src, &m_sync.tgt})
        if (!s->empty()) {
          EXPECT_TRUE(m_db.Exec("drop schema " + *s + " cascade"));
        }
    TreeTest::TearDown();
    s_pSync = nullptr;
  }
  // The same table in both schemas (id, v, p with the given reference
  // clause on p), the source holding `srcRows`, the target `tgtRows`.
  void Table(const std::string& name, const std::string& ref, const std::string& srcRows,
             const std::string& tgtRows) {
    for (const std::string* s : {&m_sync.src, &m_sync.tgt}) {
      std::string r = ref;
      for (size_t at = r.find("@"); at != std::string::npos; at = r.find("@")) r.replace(at, 1, *s + ".");
      ASSERT_TRUE(m_db.Exec("create table " + *s + "." + name + " (id int primary key, v text, p int" +
                            (r.empty() ? "" : " " + r) + ")"));
    }
    m_tables.push_back(name);
    m_pending.push_back({m_sync.src + "." + name, srcRows});
    m_pending.push_back({m_sync.tgt + "." + name, tgtRows});
    // As the catalogue names the tables, database included.
    m_items.push_back(Item(name, 100 + int32_t(m_items.size()), tagSchemObject("postgres", m_sync.src, name),
                           tagSchemObject("postgres", m_sync.tgt, name)));
  }
  // Fills the tables (parents first as listed) once all exist.
  void Fill() {
    for (const auto& [table, rows] : m_pending)
      if (!rows.empty()) {
        ASSERT_TRUE(m_db.Exec("insert into " + table + " values " + rows));
      }
    m_pending.clear();
  }
  tagSyncFolderData Data(const FKCONSTRAINT& handling, int32_t pre = -1, int32_t post = -1) {
    tagSyncFolderData d;
    d.m_nTargetSide = 1;
    d.m_sid1.m_pFKConstraint = &handling;
    d.m_sid1.m_aScriptID[SYNCITEM_SCRIPTTYPE::Pre.GetID() & 1] = pre;
    d.m_sid1.m_aScriptID[SYNCITEM_SCRIPTTYPE::Post.GetID() & 1] = post;
    return d;
  }
  // Runs the task from this (the user-interface) thread to its end.
  int32_t Run(const tagSyncFolderData& d) {
    CQVThread* thread = nullptr;
    const int32_t rc = m_tree->Synchronize(d, &thread, 0);
    if (rc != 0 || !thread) return -100 + rc;
    EXPECT_TRUE(PumpUntil([&] { return !thread->IsRunning(); }));
    m_tree->WaitTaskThread();
    plt::ProcessMessageQueue();
    return static_cast<int32_t>(thread->GetExitCode());
  }
  // Every target table equals its source table.
  void ExpectInLine() {
    for (const std::string& t : m_tables)
      EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ((select * from " + m_sync.src + "." + t +
                                          " except select * from " + m_sync.tgt + "." + t + ") union all (select * from " +
                                          m_sync.tgt + "." + t + " except select * from " + m_sync.src + "." + t +
                                          ")) d"),
                "0")
          << t;
  }
  bool Logged(const std::string& text) {
    for (const std::string& t : m_log.Texts())
      if (t.find(text) != std::string::npos) return true;
    return Told(text);
  }
  std::string LogText() {
    std::string out;
    for (const std::string& t : m_log.Texts()) out += t + "\n";
    for (const std::string& e : m_sync.errors) out += "target: " + e + "\n";
    return out + AllMessagesText();
  }
  std::vector<std::string> Order() {
    std::lock_guard g(m_sync.lock);
    return m_sync.order;
  }

  // g <- c, and z on its own.
  void MakeGCZ() {
    Table("g", "", "(1,'g',null)", "");
    Table("c", "references @g (id)", "(1,'c',1)", "");
    Table("z", "", "(1,'z',null)", "");
    Fill();
  }
  void RunCycle(const FKCONSTRAINT& handling, bool failRestore, int32_t want, const std::string& logged) {
    m_scripter.m_bFailRestore = failRestore;
    Table("a", "", "(1,'a',null)", "");
    Table("b", "references @a (id)", "(1,'b',1)", "");
    for (const std::string* s : {&m_sync.src, &m_sync.tgt})
      ASSERT_TRUE(m_db.Exec("alter table " + *s + ".a add constraint a_b foreign key (p) references " + *s + ".b (id)"));
    Fill();
    BindAndAdmit();
    const std::string keys = SyncKeysOf(m_db, m_sync.tgt);
    EXPECT_EQ(Run(Data(handling)), want) << LogText();
    EXPECT_TRUE(Logged(logged)) << LogText();
    if (handling.Is(FKCONSTRAINT::None)) {
      EXPECT_TRUE(Order().empty());
      return;
    }
    ExpectInLine();
    // A key was gone while the items ran.
    ASSERT_EQ(m_sync.constraintsAtFirst.size(), 1u);
    EXPECT_NE(m_sync.constraintsAtFirst[0], keys);
    EXPECT_EQ(SyncKeysOf(m_db, m_sync.tgt) == keys, !failRestore);
  }
  // Starts the task over g <- c and z on one helper; g's first operation
  // is held at the gate.
  void StartHeld(CQVThread*& thread) {
    MakeGCZ();
    BindAndAdmit();
    ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(1), 0);
    m_sync.gate = std::make_unique<mmntest::Gate>();
    m_sync.holdTable = "g";
    ASSERT_EQ(m_tree->Synchronize(Data(FKCONSTRAINT::None), &thread, 0), 0);
    EXPECT_TRUE(m_tree->IsSynchronizeActive());
    EXPECT_FALSE(m_tree->IsCompareActive());
    ASSERT_TRUE(PumpUntil([&] { return m_sync.held.load() > 0; }));
  }
  // g's first operation waits at the gate while item `index` is removed.
  void RunRemoval(size_t index, bool cancels) {
    CQVThread* thread = nullptr;
    StartHeld(thread);
    if (HasFatalFailure()) return;
    NodeList gone{m_items[index]};
    m_tree->OnRemoveNode(gone);
    m_sync.gate->Open();
    ASSERT_TRUE(PumpUntil([&] { return !thread->IsRunning(); }));
    m_tree->WaitTaskThread();
    const int32_t rc = static_cast<int32_t>(thread->GetExitCode());
    EXPECT_EQ(Logged("Synchronize task is being canceled because some of the task deleted/removed items have "
                     "dependencies"),
              cancels)
        << LogText();
    EXPECT_EQ(rc == COstrelCmpTree::RC_STOPPED, cancels) << rc;
  }

  static inline int s_nSchema = 0;
  std::unique_ptr<tlytest::TestServer> m_pg;
  tlytest::OdbcConn m_db;
  SyncRun m_sync;
  tagCmpCtors m_saved;
  SyncAckWindow m_ack;
  tlytest::LogCapture m_log;
  SyncPgScripter m_scripter;
  std::vector<int32_t> m_scripts;
  int32_t m_limit = 0;
  std::vector<std::string> m_tables;
  std::vector<std::pair<std::string, std::string>> m_pending;
};

// G <- P <- C: inserts and updates of a referenced table come before the
// tables referencing it, its deletes after them; every key stays enforced.
TEST_P(CmpTreeSyncTest, ChainRunsInKeyOrderAndLeavesTheTargetInLine) {
  Table("g", "", "(1,'g1',null),(2,'g2x',null)", "(2,'g2',null),(3,'g3',null)");
  Table("p", "references @g (id)", "(10,'p',1),(11,'p11',2)", "(11,'old',2),(12,'p12',3)");
  Table("c", "references @p (id)", "(100,'c',10)", "(101,'c101',12)");
  Fill();
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(4), 0);
  ASSERT_EQ(Run(Data(FKCONSTRAINT::None)), 0) << LogText();
  auto op = [](const char* t, const SYNCDATAOP& o) { return std::string(t) + " " + o.GetCD(); };
  EXPECT_EQ(Order(), (std::vector<std::string>{op("g", SYNCDATAOP::InsUpd), op("p", SYNCDATAOP::InsUpd),
                                               op("c", SYNCDATAOP::All), op("p", SYNCDATAOP::Del),
                                               op("g", SYNCDATAOP::Del)}))
      << LogText();
  ExpectInLine();
  EXPECT_EQ(SyncKeysOf(m_db, m_sync.tgt).empty(), false);
  EXPECT_TRUE(m_ack.WaitFor(COstrelCmpTree::WM_SYNC_END, 0));
  EXPECT_EQ(m_tree->GetTaskStatusCount(TASK_STATUS::ERR), 0);
}

TEST_P(CmpTreeSyncTest, NothingEligibleStartsNoThread) {
  Table("a", "", "", "");
  Fill();
  BindAndAdmit();
  tagSyncFolderData d = Data(FKCONSTRAINT::None);
  d.m_pItems = &ITEMSTYPE::Selection;  // and no row selected
  CQVThread* thread = nullptr;
  EXPECT_EQ(m_tree->Synchronize(d, &thread, 0), -1);
  EXPECT_EQ(thread, nullptr);
  EXPECT_TRUE(Told("No eligible items to synchronize"));
}

// A cycle a <-> b: with keys dropped for the run both tables take their rows
// and the keys come back; without a handling the task lists the tables.
TEST_P(CmpTreeSyncTest, CycleBrokenByDroppingKeysForTheRun) {
  RunCycle(FKCONSTRAINT::DropIfNecessary, false, 0, "task is complete");
}
TEST_P(CmpTreeSyncTest, CycleWithAFailingRestoreReportsTheKey) {
  RunCycle(FKCONSTRAINT::DropIfNecessary, true, -1, "Failed to restore 1 FK constraint(s):\nb_p_fkey");
}
TEST_P(CmpTreeSyncTest, CycleWithoutHandlingListsItsTables) {
  RunCycle(FKCONSTRAINT::None, false, -1, "List of 2 items in dependency cycle(s):");
}

TEST_P(CmpTreeSyncTest, SelfReferenceNeedsHandlingOrBothScripts) {
  Table("s", "references @s (id)", "(1,'s',null),(2,'s2',1)", "");
  Fill();
  BindAndAdmit();
  EXPECT_EQ(Run(Data(FKCONSTRAINT::None)), -1);
  EXPECT_TRUE(Logged("List of 1 item(s) having self-reference foreign key constraints:"));
  EXPECT_TRUE(Order().empty());
  EXPECT_EQ(Run(Data(FKCONSTRAINT::None, 7, 8)), 0) << LogText();
  EXPECT_EQ(m_scripts, (std::vector<int32_t>{7, 8}));
  ExpectInLine();
}

// A connection limit halves the helpers; a limit of one may stall the task.
TEST_P(CmpTreeSyncTest, ConnectionLimitsWarn) {
  Table("a", "", "(1,'a',null)", "");
  Table("b", "", "(1,'b',null)", "");
  Fill();
  BindAndAdmit();
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(8), 0);
  m_limit = 4;
  EXPECT_EQ(Run(Data(FKCONSTRAINT::None)), 0);
  EXPECT_TRUE(Logged("Using effective max active value of 2 instead of 8 for Synchronize task"));
  m_limit = 1;
  EXPECT_EQ(Run(Data(FKCONSTRAINT::None)), 0);
  EXPECT_TRUE(Logged("Data source 'target' limit connections to 1 may cause synchronize task to stall"));
  ExpectInLine();
}

// An item whose comparison cannot be made ends Error; what waits for it is
// skipped and reported, the rest runs, and the task ends with -1.
TEST_P(CmpTreeSyncTest, ItemWithoutComparisonEndsErrorAndSkipsItsDependants) {
  MakeGCZ();
  m_sync.failOpen.insert("g");
  BindAndAdmit();
  EXPECT_EQ(Run(Data(FKCONSTRAINT::None)), -1) << LogText();
  EXPECT_EQ(m_tree->GetTaskStatusCount(TASK_STATUS::ERR), 1) << LogText();
  EXPECT_TRUE(Logged("was skipped because an item it depends on failed")) << LogText();
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from " + m_sync.tgt + ".z"), "1");
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from " + m_sync.tgt + ".c"), "0");
}

// A target insert refused by a trigger ends that item Error; the run goes on.
TEST_P(CmpTreeSyncTest, TargetInsertFailingInATriggerEndsThatItemError) {
  MakeGCZ();
  ASSERT_TRUE(m_db.Exec("create function " + m_sync.tgt +
                        ".nope() returns trigger language plpgsql as $$ begin raise exception 'refused'; end $$"));
  ASSERT_TRUE(m_db.Exec("create trigger nope before insert on " + m_sync.tgt + ".z for each row execute function " +
                        m_sync.tgt + ".nope()"));
  BindAndAdmit();
  EXPECT_EQ(Run(Data(FKCONSTRAINT::None)), -1) << LogText();
  EXPECT_EQ(m_tree->GetTaskStatusCount(TASK_STATUS::ERR), 1) << LogText();
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from " + m_sync.tgt + ".c"), "1");
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from " + m_sync.tgt + ".z"), "0");
}

// Removing an item the task still depends on cancels it; an unrelated one
// does not.
TEST_P(CmpTreeSyncTest, RemovingADependedOnItemCancels) { RunRemoval(1, true); }
TEST_P(CmpTreeSyncTest, RemovingAnUnrelatedItemDoesNotCancel) { RunRemoval(2, false); }

// A stop ends the task once the running item has ended; nothing after it runs.
TEST_P(CmpTreeSyncTest, StopEndsTheTaskAfterTheRunningItem) {
  CQVThread* thread = nullptr;
  StartHeld(thread);
  ASSERT_FALSE(HasFatalFailure());
  const size_t before = Order().size();
  thread->SignalStop();
  m_sync.gate->Open();
  ASSERT_TRUE(PumpUntil([&] { return !thread->IsRunning(); }));
  m_tree->WaitTaskThread();
  EXPECT_EQ(static_cast<int32_t>(thread->GetExitCode()), COstrelCmpTree::RC_STOPPED);
  EXPECT_EQ(Order().size(), before) << LogText();
  EXPECT_FALSE(m_tree->IsSynchronizeActive());
}

INSTANTIATE_TEST_SUITE_P(Servers, CmpTreeSyncTest, ::testing::Values(tlytest::ServerKind::SQLite),
                         tlytest::ServerParamName);
