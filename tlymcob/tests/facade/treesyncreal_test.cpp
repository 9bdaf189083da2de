// The synchronize task of a folder's comparison tree over real table
// comparisons: a PostgreSQL target whose foreign keys stay enforced, its
// source on PostgreSQL or MariaDB. The folder is compared by the tree's
// compare task, then the target side is brought in line by the tree's
// synchronize task through the table facades.
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tlymcmp/engine/cmpscriptas.h"
#include "tlymcmp/tree/cmptreescriptlist.h"
#include "tlymcmp/tree/cmptreesyncdata.h"
#include "testsupport/datatreefixture.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"

namespace {

using datatree::CountingTree;
using tlytest::ServerKind;

// The target side's rows of a table as "id v p" lines, NULL as "-".
std::string RowsOf(tlytest::OdbcConn& db, const std::string& table) {
  tlytest::Result r;
  if (!db.Query("select id, v, p from " + table + " order by id", &r)) return "<error> " + db.LastError();
  std::string out;
  for (const tlytest::Row& row : r.rows) {
    out += out.empty() ? "" : ",";
    for (size_t i = 0; i < row.size(); ++i) out += (i ? " " : "") + row[i].value_or("-");
  }
  return out;
}

// The folder's tree, noting from the items' compare events of a synchronize
// run which table each operation worked on and what the target table held
// when the operation ended.
class SyncRecordingTree : public CountingTree {
 public:
  using CountingTree::CountingTree;
  void OnCompareBegin(COstrelBase* item, NODE* node, CQVThread* thread, bool flag) override {
    if (m_bRecord && m_keys) {
      std::lock_guard g(m_lock);
      if (!m_bBegun) m_keysAtFirst = m_keys();
      m_bBegun = true;
    }
    CountingTree::OnCompareBegin(item, node, thread, flag);
  }
  void OnCompareEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    NODE* node = item ? item->GetNode() : nullptr;
    if (m_bRecord && node) {
      std::lock_guard g(m_lock);
      const std::string name = node->GetNodeName();
      m_vOps.push_back(name.substr(m_stem.size()) + ": " + RowsOf(*m_pTarget, m_target(name)));
    }
    CountingTree::OnCompareEnding(item, thread, rc);
  }
  // An item's comparison ends; a tree that does not keep it gives up its own
  // use here. Whether the application still knows the comparison then (the
  // helper that reads it holds a use of its own) is counted.
  void OnRetrieveNodeEnding(COstrelBase* item, CQVThread* thread, int32_t rc) override {
    CountingTree::OnRetrieveNodeEnding(item, thread, rc);
    if (!m_bRecord || !COstrelAppFcd::Exists()) return;
    COstrelAppFcd* app = COstrelAppFcd::Get();
    const bool held = app->IncrementRefCount(item);
    if (held) app->Close(item, nullptr, 0);
    ++(held ? m_nHeld : m_nFreed);
  }
  std::vector<std::string> Ops() {
    std::lock_guard g(m_lock);
    return m_vOps;
  }
  std::atomic<int> m_nHeld{0}, m_nFreed{0};
  std::string KeysAtFirst() {
    std::lock_guard g(m_lock);
    return m_keysAtFirst;
  }
  bool m_bRecord = false;
  std::string m_stem;
  tlytest::OdbcConn* m_pTarget = nullptr;
  std::function<std::string(const std::string&)> m_target;
  // The target's keys as the first operation of a run begins.
  std::function<std::string()> m_keys;

 private:
  bool m_bBegun = false;
  std::string m_keysAtFirst;
  std::mutex m_lock;
  std::vector<std::string> m_vOps;
};
SyncRecordingTree* s_pSyncTree = nullptr;

// Drops a key of the target and adds it back from its catalogue definition.
class PgKeyScript : public IOstrelBreakEdgeScript {
 public:
  PgKeyScript(std::string conn, std::string table, std::string name, std::string def)
      : m_conn(std::move(conn)), m_table(std::move(table)), m_name(std::move(name)), m_def(std::move(def)) {}
  int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, uint32_t, int32_t& statements, int32_t& failed) override {
    tlytest::OdbcConn db;
    if (!db.Connect(m_conn)) return -1;
    const bool drop = kind.Is(FKCONSTRAINT::DropIfNecessary.GetScriptAsType(0));
    statements = 1;
    failed = db.Exec("alter table " + m_table +
                     (drop ? " drop constraint \"" + m_name + "\"" : " add constraint \"" + m_name + "\" " + m_def))
                 ? 0
                 : 1;
    return 0;
  }
  std::string GetName() const override { return m_name; }

 private:
  std::string m_conn, m_table, m_name, m_def;
};

class PgKeyScripter : public IOstrelBreakEdgeScripter {
 public:
  int32_t ScriptBreakEdge(const tagDBObject& referenced, const tagDBObject& referencing, const FKCONSTRAINT&,
                          std::unique_ptr<IOstrelBreakEdgeScript>& out) override {
    tlytest::OdbcConn db;
    if (!db.Connect(m_conn)) return -1;
    auto regclass = [](const tagDBObject& t) {
      return "'\"" + t.m_strSchema + "\".\"" + t.m_strName + "\"'::regclass";
    };
    tlytest::Result r;
    if (!db.Query("select conname, pg_get_constraintdef(oid) from pg_constraint where contype = 'f' and conrelid = " +
                      regclass(referencing) + " and confrelid = " + regclass(referenced),
                  &r) ||
        r.rows.empty())
      return -1;
    out = std::make_unique<PgKeyScript>(m_conn, "\"" + referencing.m_strSchema + "\".\"" + referencing.m_strName + "\"",
                                        r.rows[0][0].value_or(""), r.rows[0][1].value_or(""));
    ++m_nScripted;
    return 0;
  }
  std::string m_conn;
  int m_nScripted = 0;
};

}  // namespace

// Side 0 is the PostgreSQL target, side 1 the source on the product of the
// test's parameter (a schema of its own on PostgreSQL). The repository is
// on PostgreSQL.
class TreeSyncRealTest : public datatree::DataTreeTest {
 public:
  ServerKind RepositoryKind() const override { return ServerKind::PostgreSQL; }
  int PairCount() const override { return 0; }
  ServerKind SideKind(int side) const override { return side ? GetParam() : ServerKind::PostgreSQL; }

 protected:
  void SetUp() override {
    DataTreeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_stem = "tsreal_" + std::to_string(getpid()) + "_";
    if (GetParam() == ServerKind::PostgreSQL) {
      m_srcSchema = m_stem + "src";
      ASSERT_TRUE(m_side[1].Exec("create schema " + m_srcSchema));
    }
    ASSERT_TRUE(m_watch.Connect(m_sideConn[0]));
    m_targetDb = tlytest::Scalar(m_watch, "select current_database()");
    m_scripter.m_conn = m_sideConn[0];
    // The folder's tree, made when the folder opens, records the operations.
    COstrelCmpObjAncFcd::SetTreeMaker([](COstrelCmpObjAncFcd* fcd) -> COstrelBase* {
      if (!fcd->GetSyncID().Is(SYNCID::CMPFOLDER_FCD)) return nullptr;
      auto* tree = new SyncRecordingTree(fcd, fcd->GetParent());
      s_pSyncTree = tree;
      datatree::s_pDataTree = tree;
      return tree;
    });
  }
  void TearDown() override {
    if (m_tree) {
      m_tree->StopThreadsWait();
      m_tree->WaitTaskThread();
    }
    // Referencing tables go first; on the target the keys of a cycle go with them.
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
      m_side[0].Exec("drop table if exists " + Target(*it) + " cascade");
      if (GetParam() != ServerKind::PostgreSQL) m_side[1].Exec("drop table if exists " + Source(*it));
    }
    for (const std::string& fn : m_functions) m_side[0].Exec("drop function if exists " + fn + "()");
    if (!m_srcSchema.empty()) m_side[1].Exec("drop schema if exists " + m_srcSchema + " cascade");
    m_tables.clear();
    m_watch.Disconnect();
    DataTreeTest::TearDown();
    s_pSyncTree = nullptr;
  }

  std::string Target(const std::string& name) const { return "public.\"" + name + "\""; }
  std::string Source(const std::string& name) const {
    return GetParam() == ServerKind::PostgreSQL ? m_srcSchema + ".\"" + name + "\"" : "`" + name + "`";
  }
  // The table on both sides (id, v, p with a key on p to `parent` when one
  // is named), the source holding `srcRows`, the target `tgtRows` (rows of
  // parents go in first: tables are made parents first), and its item.
  void Table(const std::string& shortName, const std::string& parent, const std::string& srcRows,
             const std::string& tgtRows) {
    const std::string name = m_stem + shortName;
    m_tables.push_back(name);
    for (int s : {0, 1}) {
      const std::string table = s ? Source(name) : Target(name);
      const std::string ref =
          parent.empty() ? "" : " references " + (s ? Source(m_stem + parent) : Target(m_stem + parent)) + " (id)";
      ASSERT_TRUE(
          m_side[s].Exec("create table " + table + " (id integer primary key, v varchar(10), p integer" + ref + ")"));
      const std::string& rows = s ? srcRows : tgtRows;
      if (!rows.empty()) {
        ASSERT_TRUE(m_side[s].Exec("insert into " + table + " values " + rows));
      }
    }
    // The target named as its catalogue lists it, database included.
    NODE* n = AddItem(name, tagSchemObject(m_targetDb, "public", name), tagSchemObject("", m_srcSchema, name));
    // The item's update settings: deletes, inserts and updates of the target.
    Exec(
        "update ostrel_resultset_xref set sync_item_delete_ind = 1, sync_item_insert_ind = 1, "
        "sync_item_update_ind = 1 where rs_oid = " +
        std::to_string(n->GetRsOid(0)) + " and rs_oid_other = " + std::to_string(n->GetRsOid(1)));
  }
  // The target table refuses every insert (a trigger raises).
  void RefuseInserts(const std::string& shortName) {
    const std::string fn = "public.\"" + m_stem + "refuse_" + shortName + "\"";
    ASSERT_TRUE(m_side[0].Exec("create function " + fn +
                               "() returns trigger language plpgsql as $$ begin raise exception 'refused'; end $$"));
    m_functions.push_back(fn);
    ASSERT_TRUE(m_side[0].Exec("create trigger refuse before insert on " + Target(m_stem + shortName) +
                               " for each row execute function " + fn + "()"));
  }
  // a <-> b: b's key to a, and a's key a_b to b on the target; rows on the
  // source only.
  void CycleOfTwo() {
    Table("a", "", "(1,'a1',1)", "");
    Table("b", "a", "(1,'b1',1)", "");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_side[0].Exec("alter table " + Target(m_stem + "a") + " add constraint \"" + m_stem +
                               "a_b\" foreign key (p) references " + Target(m_stem + "b") + " (id)"));
  }
  // One of the two keys was away while the items ran, both are back, every
  // item ended Complete and the target holds the source's rows.
  void ExpectCycleRestored(const std::string& keys) {
    const std::string during = s_pSyncTree->KeysAtFirst();
    EXPECT_TRUE(during == m_stem + "a_b" || during == m_stem + "b_p_fkey") << during;
    EXPECT_EQ(KeysOf(m_side[0]), keys);
    for (NODE* n : m_items)
      EXPECT_EQ(StatusOf(n), &TASK_STATUS::Complete) << n->GetNodeName() << " " << StatusText(n);
    ExpectInLine("a");
    ExpectInLine("b");
  }
  // Opens the folder with the target's watch for the recording tree.
  void Open() {
    OpenFolder();
    if (HasFatalFailure()) return;
    s_pSyncTree->m_stem = m_stem;
    s_pSyncTree->m_pTarget = &m_watch;
    s_pSyncTree->m_target = [this](const std::string& name) { return Target(name); };
  }
  tagSyncFolderData Data(const FKCONSTRAINT& handling) {
    tagSyncFolderData d;
    d.m_nTargetSide = 0;
    d.m_sid0.m_pFKConstraint = &handling;
    d.m_strDsName[0] = "target";
    d.m_strDsName[1] = "source";
    return d;
  }
  // Runs the synchronize task from this thread to its end: its result.
  int32_t Sync(const tagSyncFolderData& d) {
    CQVThread* thread = nullptr;
    s_pSyncTree->m_bRecord = true;
    const size_t ends = m_wnd.Of({COstrelCmpTree::WM_SYNC_END}).size();
    const int32_t rc = m_tree->Synchronize(d, &thread, 0);
    if (rc != 0 || !thread) return -100 + rc;
    m_wnd.m_pTask = thread;
    EXPECT_TRUE(Pump([&] { return !thread->IsRunning(); }));
    m_tree->WaitTaskThread();
    // The end is posted by a watcher of the task's thread once that thread
    // has gone, so it may come after the thread's own end.
    EXPECT_TRUE(Pump([&] { return m_wnd.Of({COstrelCmpTree::WM_SYNC_END}).size() > ends; }));
    s_pSyncTree->m_bRecord = false;
    return static_cast<int32_t>(thread->GetExitCode());
  }
  const TASK_STATUS* StatusOf(const NODE* n) {
    const auto* row = m_tree->GetDo().GetRow(m_tree->GetItemRowID(n));
    return row ? row->task_status : nullptr;
  }
  std::string StatusText(const NODE* n) {
    const TASK_STATUS* s = StatusOf(n);
    return s ? s->GetDescription() : "<none>";
  }
  // The target table holds the source table's rows.
  void ExpectInLine(const std::string& shortName) {
    const std::string name = m_stem + shortName;
    EXPECT_EQ(RowsOf(m_side[0], Target(name)), RowsOf(m_side[1], Source(name))) << name;
  }
  std::string Told() { return m_log.Dump() + m_hub->Dump(); }
  // The names of the foreign keys of the target tables, in order.
  std::string KeysOf(tlytest::OdbcConn& db) {
    std::string tables;
    for (const std::string& t : m_tables) tables += (tables.empty() ? "'" : ", '") + Target(t) + "'::regclass";
    return tlytest::Scalar(db,
                           "select coalesce(string_agg(conname, ' ' order by conname), '') from pg_constraint "
                           "where contype = 'f' and conrelid in (" +
                               tables + ")");
  }

  std::string m_stem, m_srcSchema, m_targetDb;
  tlytest::OdbcConn m_watch;  // the target as the recording tree reads it
  PgKeyScripter m_scripter;
  std::vector<std::string> m_functions;
};

// G <- P <- C with rows only on the source, only on the target and
// different: the operations run as G insert/update, P insert/update, C all,
// P delete, G delete with every key of the target enforced; every item ends
// Complete, a new comparison finds no difference and the target holds the
// source's rows.
TEST_P(TreeSyncRealTest, ChainRunsInKeyOrderAndLeavesTheTargetInLine) {
  Table("g", "", "(1,'g1',null),(2,'g2x',null)", "(2,'g2',null),(3,'g3',null)");
  Table("p", "g", "(10,'p10',1),(11,'p11',2)", "(11,'old',2),(12,'p12',3)");
  Table("c", "p", "(100,'c100',10)", "(101,'c101',12)");
  ASSERT_FALSE(HasFatalFailure());
  Open();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(4), 0);
  ASSERT_EQ(RunTask(-1), 0u) << Told();
  // Rows only on the target, only on the source, and different.
  const datatree::PairCounts before[3] = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}};
  for (size_t i = 0; i < 3; ++i) {
    const datatree::PairCounts c = TreeCounts(m_items[i]);
    EXPECT_EQ(c.new0, before[i].new0) << i;
    EXPECT_EQ(c.new1, before[i].new1) << i;
    EXPECT_EQ(c.dif, before[i].dif) << i;
  }

  ASSERT_EQ(Sync(Data(FKCONSTRAINT::None)), 0) << Told();
  // What each operation left in its target table, in the order they ended.
  EXPECT_EQ(s_pSyncTree->Ops(), (std::vector<std::string>{
                                    "g: 1 g1 -,2 g2x -,3 g3 -",       // insert/update
                                    "p: 10 p10 1,11 p11 2,12 p12 3",  // insert/update
                                    "c: 100 c100 10",                 // all
                                    "p: 10 p10 1,11 p11 2",           // delete
                                    "g: 1 g1 -,2 g2x -",              // delete
                                }))
      << Told();
  for (NODE* n : m_items) EXPECT_EQ(StatusOf(n), &TASK_STATUS::Complete) << n->GetNodeName() << " " << StatusText(n);
  EXPECT_EQ(m_tree->GetErrorCount(), 0);
  for (const char* t : {"g", "p", "c"}) ExpectInLine(t);
  // The keys stayed on the target throughout.
  EXPECT_EQ(
      tlytest::Scalar(m_side[0], "select count(*) from pg_constraint where contype = 'f' and conrelid in ('" +
                                     Target(m_stem + "p") + "'::regclass, '" + Target(m_stem + "c") + "'::regclass)"),
      "2");
  const auto end = m_wnd.Of({COstrelCmpTree::WM_SYNC_END});
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].wParam, 0u);

  ASSERT_EQ(RunTask(-1), 0u) << Told();
  for (NODE* n : m_items) {
    const datatree::PairCounts c = TreeCounts(n);
    EXPECT_EQ(c.new0, 0) << n->GetNodeName();
    EXPECT_EQ(c.new1, 0) << n->GetNodeName();
    EXPECT_EQ(c.dif, 0) << n->GetNodeName();
  }
}

// A trigger of the target refuses the inserts into Z: Z ends Error while
// the run goes on to its end and G <- C are brought in line.
TEST_P(TreeSyncRealTest, TargetInsertRefusedByATriggerEndsThatItemError) {
  Table("g", "", "(1,'g1',null)", "(2,'g2',null)");
  Table("c", "g", "(10,'c10',1)", "(11,'c11',2)");
  Table("z", "", "(1,'z1',null)", "");
  ASSERT_FALSE(HasFatalFailure());
  RefuseInserts("z");
  ASSERT_FALSE(HasFatalFailure());
  Open();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(2), 0);
  ASSERT_EQ(RunTask(-1), 0u) << Told();

  EXPECT_EQ(Sync(Data(FKCONSTRAINT::None)), -1) << Told();
  EXPECT_EQ(StatusOf(m_items[2]), &TASK_STATUS::ERR) << StatusText(m_items[2]) << Told();
  EXPECT_EQ(StatusOf(m_items[0]), &TASK_STATUS::Complete) << StatusText(m_items[0]);
  EXPECT_EQ(StatusOf(m_items[1]), &TASK_STATUS::Complete) << StatusText(m_items[1]);
  EXPECT_EQ(m_tree->GetErrorCount(), 1);
  ExpectInLine("g");
  ExpectInLine("c");
  EXPECT_EQ(RowsOf(m_side[0], Target(m_stem + "z")), "");
  EXPECT_EQ(m_wnd.Of({COstrelCmpTree::WM_SYNC_END}).size(), 1u);

  // Once the source no longer holds the refused row, Z has nothing to write
  // and the next run ends it Complete: the refusal of the run before is no
  // failure of this one.
  ASSERT_TRUE(m_side[1].Exec("delete from " + Source(m_stem + "z")));
  EXPECT_EQ(Sync(Data(FKCONSTRAINT::None)), 0) << Told();
  EXPECT_EQ(StatusOf(m_items[2]), &TASK_STATUS::Complete) << StatusText(m_items[2]);
  EXPECT_EQ(m_tree->GetErrorCount(), 0);
}

// Past its error limit an item stops writing: that fails the item and the
// task. It is no cancel, which a scheduled run would record as the user's
// stop and a batch would end with 16.
TEST_P(TreeSyncRealTest, AnItemPastItsErrorLimitFailsTheTaskInsteadOfCancelingIt) {
  Table("y", "", "(1,'y1',null)", "");
  Table("z", "", "(1,'z1',null),(2,'z2',null)", "");
  ASSERT_FALSE(HasFatalFailure());
  RefuseInserts("z");
  ASSERT_FALSE(HasFatalFailure());
  NODE* z = m_items[1];
  Exec("update ostrel_resultset_xref set error_limit = 0, error_limit_inherit = 0 where rs_oid = " +
       std::to_string(z->GetRsOid(0)) + " and rs_oid_other = " + std::to_string(z->GetRsOid(1)));
  Open();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(RunTask(-1), 0u) << Told();

  EXPECT_EQ(Sync(Data(FKCONSTRAINT::None)), -1) << Told();
  EXPECT_EQ(StatusOf(z), &TASK_STATUS::ERR) << StatusText(z) << Told();
  // Told in the task's own log, where the item's failures go.
  EXPECT_NE(m_log.Dump().find("more rows failed than its error limit allows"), std::string::npos) << Told();
  EXPECT_EQ(StatusOf(m_items[0]), &TASK_STATUS::Complete) << StatusText(m_items[0]);
  ExpectInLine("y");
  EXPECT_EQ(RowsOf(m_side[0], Target(m_stem + "z")), "");
}

// Items that the tree does not keep are given up as their comparisons end,
// and the application's idle step destroys them at once, while the helpers
// still read their results: each helper holds a use of its own for as long
// as it reads the item (a use-after-free here crashed a batch now and then).
TEST_P(TreeSyncRealTest, ItemsGivenUpAsTheyEndStayAliveWhileTheirHelpersReadThem) {
  const char* names[] = {"k1", "k2", "k3", "k4"};
  for (const char* n : names) {
    std::string rows;
    for (int id = 1; id <= 200; ++id) rows += (rows.empty() ? "" : ",") + ("(" + std::to_string(id) + ",'v',null)");
    Table(n, "", rows, "");
    ASSERT_FALSE(HasFatalFailure());
  }
  Open();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(m_tree->UpdatePropertiesMaxThreadCount(4), 0);
  ASSERT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd(KEEP_CMP_OBJ::NO.GetCD()), 0);
  ASSERT_EQ(RunTask(-1), 0u) << Told();
  COstrelAppFcd* app = COstrelAppFcd::Get();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // The batch's loop: messages and the idle step, which destroys what the
    // close procedure queued, while the task runs.
    CQVThread* thread = nullptr;
    s_pSyncTree->m_bRecord = true;
    // Each round compares and writes anew: the rows went meanwhile.
    tagSyncFolderData d = Data(FKCONSTRAINT::None);
    d.m_bRestartCompared = d.m_bRestartSynchronized = true;
    ASSERT_EQ(m_tree->Synchronize(d, &thread, 0), 0);
    m_wnd.m_pTask = thread;
    EXPECT_TRUE(Pump([&] {
      app->OnIdle(0);
      return !thread->IsRunning();
    }));
    m_tree->WaitTaskThread();
    s_pSyncTree->m_bRecord = false;
    EXPECT_EQ(thread->GetExitCode(), 0u) << Told();
    for (const char* n : names) ExpectInLine(n);
    EXPECT_EQ(s_pSyncTree->m_nFreed.load(), 0);
    EXPECT_GT(s_pSyncTree->m_nHeld.load(), 0);
    // The next round has rows to write again.
    for (const char* n : names) ASSERT_TRUE(m_side[0].Exec("delete from " + Target(m_stem + n)));
  }
}

// The item rows tell what each item's comparison wrote and failed to write,
// by side and kind of update: read from the live comparison while the tree
// keeps it, and as captured once the tree gave it up; the tree counts the
// items with such rows. G takes a delete, an insert and an update; the
// target refuses Z's insert.
TEST_P(TreeSyncRealTest, ItemRowsCountTheRowsTheirComparisonsWroteAndFailed) {
  const char* kTarget[2] = {"(2,'g2',null),(3,'g3',null)", ""};
  Table("g", "", "(1,'g1',null),(2,'g2x',null)", kTarget[0]);
  Table("z", "", "(1,'z1',null)", kTarget[1]);
  ASSERT_FALSE(HasFatalFailure());
  RefuseInserts("z");
  Open();
  ASSERT_FALSE(HasFatalFailure());
  NODE* g = m_items[0];
  NODE* z = m_items[1];
  const CDOstrelCmpTree& d = m_tree->GetDo();
  auto id = [&](NODE* n) { return m_tree->GetItemRowID(n); };
  ASSERT_EQ(RunTask(-1), 0u) << Told();
  int64_t ind = 0;

  struct Case {
    NODE* item;
    int type;  // SYNCITEM_UPDTYPE id
    int32_t written, failed;
  };
  const Case cases[] = {{g, 0, 1, 0}, {g, 1, 1, 0}, {g, 2, 1, 0}, {z, 0, 0, 0}, {z, 1, 0, 1}, {z, 2, 0, 0}};
  const KEEP_CMP_OBJ* keeps[] = {&KEEP_CMP_OBJ::YES, &KEEP_CMP_OBJ::NO};
  for (const KEEP_CMP_OBJ* keep : keeps) {
    SCOPED_TRACE(keep->GetCD());
    ASSERT_EQ(m_tree->UpdatePropertiesKeepCmpObjCd(keep->GetCD()), 0);
    tagSyncFolderData data = Data(FKCONSTRAINT::None);
    data.m_bRestartCompared = data.m_bRestartSynchronized = true;
    EXPECT_EQ(Sync(data), -1) << Told();
    // Kept, the row has its comparison; given up, what it captured.
    EXPECT_EQ(d.GetRow(id(g))->cmp != nullptr, keep == &KEEP_CMP_OBJ::YES);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.item->GetNodeName() + " type " + std::to_string(c.type));
      EXPECT_EQ(d.GetCompRowUpdCount(id(c.item), 0, c.type, ind), c.written);
      EXPECT_NE(ind, tagTreeCounter::NULL_IND);
      EXPECT_EQ(d.GetCompRowUpdErrorCount(id(c.item), 0, c.type, ind), c.failed);
      EXPECT_NE(ind, tagTreeCounter::NULL_IND);
      // Nothing is written to the source.
      EXPECT_EQ(d.GetCompRowUpdCount(id(c.item), 1, c.type, ind), 0);
      EXPECT_EQ(m_tree->GetHasRowUpdCount(0, c.type), 1);
      EXPECT_EQ(m_tree->GetHasRowUpdErrorCount(0, c.type), c.type == 1 ? 1 : 0);
    }
    EXPECT_EQ(m_tree->GetHasRowUpdatesErrorCount(0), 1);
    EXPECT_EQ(m_tree->GetHasRowUpdatesErrorCount(1), 0);
    ExpectInLine("g");
    // The next round finds the target as it was.
    ASSERT_TRUE(m_side[0].Exec("delete from " + Target(m_stem + "g")));
    ASSERT_TRUE(m_side[0].Exec("insert into " + Target(m_stem + "g") + " values " + kTarget[0]));
  }
}

// A <-> B: with keys dropped for the run the key the break chose is gone
// while the items run and back afterwards; both tables take the source's rows.
TEST_P(TreeSyncRealTest, CycleBrokenByDroppingAKeyForTheRun) {
  CycleOfTwo();
  ASSERT_FALSE(HasFatalFailure());
  Open();
  ASSERT_FALSE(HasFatalFailure());
  m_tree->SetBreakEdgeScripter(&m_scripter);
  s_pSyncTree->m_keys = [this] { return KeysOf(m_watch); };
  const std::string keys = KeysOf(m_side[0]);
  ASSERT_EQ(keys, m_stem + "a_b " + m_stem + "b_p_fkey");
  ASSERT_EQ(RunTask(-1), 0u) << Told();

  EXPECT_EQ(Sync(Data(FKCONSTRAINT::DropIfNecessary)), 0) << Told();
  EXPECT_EQ(m_scripter.m_nScripted, 1);
  ExpectCycleRestored(keys);
}

// The same cycle with no scripter of the tree's own: the tree breaks the
// key through the program's script-as engine and the templates a new
// repository ships for the target, and makes it again at the end.
TEST_P(TreeSyncRealTest, CycleBrokenThroughTheProgramsScriptAsEngine) {
  CycleOfTwo();
  ASSERT_FALSE(HasFatalFailure());
  cmpscriptas::SetFactory(&COstrelScriptAsEngine::Make);
  struct Uninstall {
    ~Uninstall() { cmpscriptas::SetFactory(nullptr); }
  } uninstall;
  Open();
  ASSERT_FALSE(HasFatalFailure());
  s_pSyncTree->m_keys = [this] { return KeysOf(m_watch); };
  const std::string keys = KeysOf(m_side[0]);
  ASSERT_EQ(RunTask(-1), 0u) << Told();

  EXPECT_EQ(Sync(Data(FKCONSTRAINT::DropIfNecessary)), 0) << Told();
  ExpectCycleRestored(keys);
}

INSTANTIATE_TEST_SUITE_P(Sources, TreeSyncRealTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);
