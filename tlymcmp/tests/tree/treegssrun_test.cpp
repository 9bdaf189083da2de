// The tree's generate-sync-script task over real table comparisons: three
// tables chained by foreign keys (g <- p <- c) give one script with the
// parents' sections first, which the target's own client runs with
// stop-on-error, after which the tables compare equal.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "testsupport/doubles/testcmp.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/engine/cmpscriptas.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmp/tests/engine/datacmp.h"
#include "tlymcmp/tests/engine/sqlclient.h"
#include "tlymcmp/tests/tree/gssrun.h"
#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"

using namespace datacmp;
using tlytest::ServerKind;

namespace {

// The targets whose scripts differ: the left side is SQLite throughout.
struct TargetCase {
  ServerKind target;
  const DBMSTYPE* dialect;
  const char* schema;  // of the tables on the target
};
const TargetCase kTargets[] = {{ServerKind::PostgreSQL, &DBMSTYPE::Postgres, "public"},
                               {ServerKind::SQLite, &DBMSTYPE::SQLite, ""}};

// A table comparison as the program's own binds to its item: the item's
// result sets are its data objects', and its stored settings are read.
class StoredDataCmp : public DataCmp {
 public:
  int32_t Set(NODE* node, uint32_t flags) override {
    const int32_t rc = DataCmp::Set(node, flags);
    for (int s : {0, 1}) SetDoRsOid(s, node ? node->GetRsOid(s) : -1);
    SetRsOid(node ? node->GetRsOid(0) : -1, node ? node->GetRsOid(1) : -1);
    if (rc >= 0 && node && OnCmprsnChanging() != 0) return -1;
    return rc;
  }
};

// One item's comparison with what it reads, kept for the test's length.
struct GssRunItem {
  std::unique_ptr<DataCmp> cmp;
  std::unique_ptr<FixedResultSet> rs[2];
  std::vector<std::unique_ptr<SettingsRow>> rows[2];
};

}  // namespace

class TreeGssRunTest : public DataCmpTest {
 protected:
  void TearDown() override {
    if (m_tree) {
      m_tree->StopThreadsWait();
      m_tree->WaitNodeThreads();
      m_tree.reset();
    }
    DropItems();
    for (NODE* n : m_nodes) {
      n->ClearFcd();
      n->ExchangeRef(0);
      delete n;
    }
    m_nodes.clear();
    plt::ProcessMessageQueue();
    DataCmpTest::TearDown();
  }
  // The comparisons give back their uses of the nodes first.
  void DropItems() {
    for (auto& [name, item] : m_keep)
      if (item.cmp) item.cmp->Reset();
    m_keep.clear();
  }
  NODE* Own(NODE* n) {
    n->ExchangeRef(1);
    m_nodes.push_back(n);
    return n;
  }
  // A comparison of the table on both sides, keyed by id.
  void Compare(const std::string& table, GssRunItem& item) {
    for (int s : {0, 1}) m_rs[s] = std::make_unique<FixedResultSet>(s);
    UseCmp(m_bStored ? std::make_unique<StoredDataCmp>() : std::make_unique<DataCmp>());
    const std::string select = "select * from " + table;
    ASSERT_TRUE(Describe(0, select, table, {{"id", 1}}));
    ASSERT_TRUE(Describe(1, select, table, {{"id", 1}}));
    item.cmp = std::move(m_cmp);
    for (int s : {0, 1}) {
      item.rs[s] = std::move(m_rs[s]);
      item.rows[s] = std::move(m_rows[s]);
    }
  }
  void ExpectClean(const std::string& table) {
    GssRunItem again;
    Compare(table, again);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(again.cmp->Retrieve(nullptr, 0), 0);
    EXPECT_EQ(again.cmp->GetRowNewCount(0), 0) << table;
    EXPECT_EQ(again.cmp->GetRowNewCount(1), 0) << table;
    EXPECT_EQ(again.cmp->GetRowSameDifCount(0), 0) << table;
    m_cmp.reset();
  }
  // A tree over a folder of the tables, each item on its table's comparison.
  void MakeTree(const std::vector<std::string>& tables, const std::string& catalog, const std::string& schema) {
    m_owner.m_pMain = nullptr;
    NODE* folder = Own(new NODE(NODETYPE::COMPARISON_FOLDER));
    folder->SetNodeNoField(9500);
    folder->SetRsOid(0, 1);
    folder->SetRsOid(1, 2);
    folder->AcquireFcd(&m_fcd);
    folder->SetNodeName("folder");
    m_owner.m_pNode = folder;
    std::vector<NODE*> items;
    for (size_t i = 0; i < tables.size(); ++i) {
      NODE* n = Own(new NODE(NODETYPE::RESULTSET));
      const int32_t rs = 100 + int32_t(i);
      n->SetRsType(0, RSTYPE::TBLVIEW);
      n->SetRsType(1, RSTYPE::TBLVIEW);
      n->SetRsOid(0, rs);
      n->SetRsOid(1, rs + 1000);
      n->SetNodeNoField(rs);
      n->SetNodeName(tables[i]);
      n->SetSchemObject(0, tagSchemObject("", "", tables[i]));
      n->SetSchemObject(1, tagSchemObject(catalog, schema, tables[i]));
      n->SetParentNode(folder);
      n->AcquireFcd(&m_fcd);
      items.push_back(n);
    }
    m_tree = std::make_unique<COstrelCmpTree>(&m_owner, nullptr);
    m_tree->SetNotifyWindow(&m_wnd);
    ASSERT_EQ(m_tree->Set(folder, 0), 0);
    m_tree->Enable(true);
    for (NODE* n : items) n->Acquire();
    ASSERT_EQ(m_tree->AddNodeThread(items), 0u);
    m_tree->WaitNodeThreads();
    // Each item compares through its own comparison, which the test keeps.
    for (size_t i = 0; i < tables.size(); ++i) {
      auto& keep = m_keep[tables[i]];
      Compare(tables[i], keep);
      ASSERT_FALSE(HasFatalFailure());
      const int64_t rowID = m_tree->GetItemRowID(items[i]);
      ASSERT_GE(rowID, 0);
      COstrelCmpTree::tagBUF* row = m_tree->GetRowOf(rowID);
      ASSERT_NE(row, nullptr);
      m_tree->LockRowID(rowID);
      row->cmp = keep.cmp.get();
      row->cmp_use = false;
      m_tree->UnlockRowID(rowID);
    }
  }
  // Each item's comparison stored in the repository as the program stores
  // one, on the item's result sets, and the target side let to be written
  // (inserts, updates and deletes) through the comparison's own properties.
  void AllowUpdates(int side) {
    tlytest::OdbcConn rep;
    ASSERT_TRUE(rep.Connect(m_rep->ConnString())) << rep.LastError();
    for (NODE* n : m_nodes) {
      if (n->GetRsOid(0) < 100) continue;  // the folder
      auto& keep = m_keep[n->GetNodeName()];
      ASSERT_TRUE(keep.cmp);
      const std::string a = std::to_string(n->GetRsOid(0)), b = std::to_string(n->GetRsOid(1));
      for (const std::string& q :
           {"insert into ostrel_comparison (cmprsn_oid) values (" + a + ")",
            "insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" + a + ", " + b + ", " + a +
                ")",
            "insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" + b + ", " + a + ", " + a +
                ")"})
        ASSERT_TRUE(rep.Exec(q)) << q << ": " << rep.LastError();
      keep.cmp->SetRsOid(n->GetRsOid(0), n->GetRsOid(1));
      ASSERT_EQ(keep.cmp->OnCmprsnChanging(), 0);
      ASSERT_EQ(keep.cmp->UpdatePropertyAllowUpdate(side, true, false), 0);
      for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
        ASSERT_EQ(keep.cmp->UpdatePropertySyncItem(*t, side, true, false), 0);
    }
  }
  int32_t Run(const tagGenFolderSyncScriptData& d) { return gsstest::Run(*m_tree, d); }
  // The tree's synchronize task of side 1 ("Right") with the keys' order
  // kept, run to its end: its result, -9999 when it did not start.
  int32_t Synchronize() {
    tagSyncFolderData d;
    d.m_nTargetSide = 1;
    d.m_strDsName[1] = "Right";
    d.m_sid1.m_pFKConstraint = &FKCONSTRAINT::None;
    CQVThread* thread = nullptr;
    if (m_tree->Synchronize(d, &thread, 0) != 0 || !thread) return -9999;
    PumpUntil(thread, [] { return false; });
    m_tree->WaitTaskThread();
    plt::ProcessMessageQueue();
    return int32_t(thread->GetExitCode());
  }
  // The task's data for a script of side 1 into the folder.
  static tagGenFolderSyncScriptData Data(const tlytest::TempDir& dir, const DBMSTYPE& target) {
    const DBMSTYPE* dialects[2] = {&DBMSTYPE::SQLite, &target};
    const uint32_t flags[2] = {0, 0};
    tagGenFolderSyncScriptData d(dialects, flags, -1);
    d.m_nIndex = 1;
    GENSYNCSCRIPT& o = d.GetOptions();
    o.SetOutputFolder(dir.Path());
    o.m_strOutputPath = "folder.sql";
    o.m_pEndl = &ENDL::LF;
    return d;
  }
  // Tables made alike on both sides by the statements, run on each side.
  void Tables(const std::vector<std::string>& drop, const std::vector<std::string>& create) {
    for (int s : {0, 1}) {
      for (const std::string& t : drop) m_db[s].Exec("drop table if exists " + t);
      for (const std::string& c : create) ASSERT_TRUE(m_db[s].Exec(c)) << c;
    }
  }
  std::string LogText() {
    std::string log;
    for (const std::string& t : m_log.Texts()) log += t + "\n";
    return log;
  }
  // Pumps the owner window's messages until the test's condition holds or the thread ends.
  template <class F>
  static bool PumpUntil(CQVThread* thread, F done) {
    for (int i = 0; i < 60000 && thread->IsRunning(); ++i) {
      if (done()) return true;
      plt::ProcessMessageQueue();
      plt::MsgWaitAny({}, 5, 0, 0);
    }
    return done();
  }
  // Ends one server's case: the tree, the comparisons, the tables and the connections.
  void EndCase(const std::vector<std::string>& drop) {
    if (m_tree) {
      m_tree->RemoveLog(&m_log);
      m_tree->StopThreadsWait();
      m_tree.reset();
    }
    DropItems();
    m_log.Clear();
    for (int s : {0, 1}) {
      for (const std::string& t : drop) m_db[s].Exec("drop table if exists " + t);
      if (m_fcd.m_pPool[s]) COstrelComFcd::Get()->ReleaseDsPoolList(m_fcd.m_pPool[s]);
      m_fcd.m_pPool[s] = nullptr;
      m_db[s].Disconnect();
    }
  }

  // The items' comparisons are stored ones (AllowUpdates stores them).
  bool m_bStored = false;
  treetest::TestOwner m_owner;
  gsstest::AckWindow m_wnd;
  std::vector<NODE*> m_nodes;
  std::map<std::string, GssRunItem> m_keep;
  std::unique_ptr<COstrelCmpTree> m_tree;
  tlytest::LogCapture m_log;
};

TEST_F(TreeGssRunTest, ChainedTablesGiveOneScriptThatTheTargetsClientRuns) {
  for (const TargetCase& c : kTargets) {
    SCOPED_TRACE(tlytest::ServerName(c.target));
    tlytest::TestServer left(ServerKind::SQLite), right(c.target);
    TLY_REQUIRE_SERVER(right);
    ASSERT_TRUE(Open(left, right));
    const std::string g = tlytest::UniqueName("gg"), p = tlytest::UniqueName("gp"), ch = tlytest::UniqueName("gc");
    for (int s : {0, 1}) {
      for (const std::string& t : {ch, p, g}) m_db[s].Exec("drop table if exists " + t);
      ASSERT_TRUE(m_db[s].Exec("create table " + g + " (id integer primary key, name varchar(20))"));
      ASSERT_TRUE(
          m_db[s].Exec("create table " + p + " (id integer primary key, g_id integer references " + g + "(id))"));
      ASSERT_TRUE(
          m_db[s].Exec("create table " + ch + " (id integer primary key, p_id integer references " + p + "(id))"));
    }
    ASSERT_TRUE(m_db[0].Exec("insert into " + g + " values (1, 'it''s'), (2, 'b')"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + p + " values (10, 1), (20, 2)"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + ch + " values (100, 10), (200, 20), (300, 10)"));
    // The child first, so the order comes from the keys, not from the names.
    // The target's objects as its catalogue names them.
    const std::string catalog =
        c.target == ServerKind::PostgreSQL ? tlytest::Scalar(m_db[1], "select current_database()") : "";
    MakeTree({ch, g, p}, catalog, c.schema);
    ASSERT_FALSE(HasFatalFailure());
    m_tree->AddLog(&m_log);

    tlytest::TempDir dir;
    ASSERT_EQ(Run(Data(dir, *c.dialect)), 0) << LogText();
    const std::string file = dir.File("folder.sql");
    const std::string text = gsstest::ReadFile(file);
    EXPECT_NE(text.find("Generated Sync Script"), std::string::npos) << text;
    EXPECT_NE(text.find("Total 3"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.File("folder.tmp")));
    // Parents' inserts before their children's.
    const size_t at[3] = {text.find("insert into " + g), text.find("insert into " + p), text.find("insert into " + ch)};
    EXPECT_TRUE(at[0] != std::string::npos && at[0] < at[1] && at[1] < at[2]) << text;
    const sqlclient::Result r = sqlclient::RunScript(right, file);
    ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n----\n" << text;
    for (const std::string& t : {g, p, ch}) ExpectClean(t);
    EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + ch), "3");
    EndCase({ch, p, g});
  }
}

// Tables whose keys reference each other: a key handling with scripts on
// both sides of the data breaks the cycle, and the script drops a key of
// it before the data and makes it again after, so that the target's own
// client runs it and the keys are back. Otherwise the task refuses, naming
// the tables of the cycle as the target's catalogue has them, telling the
// handling that would help when the repository scripts the target's keys,
// and writes no script.
TEST_F(TreeGssRunTest, KeyCycleIsBrokenByTheHandlingOrRefusedWithItsTablesListed) {
  const std::string plain = "Generate sync script task can not proceed due to dependency cycle. List of 2 items in "
                            "dependency cycle:\n";
  const std::string advice =
      "Generate sync script task can not proceed due to dependency cycle. Please set task foreign key constraint "
      "handling option to disable/drop foreign key constraints to break dependency cycle. List of 2 items in "
      "dependency cycle:\n";
  const std::string unable = "Unable to break foreign key contraint dependency cycle(s)";
  const std::string noConnection = "Failed to get connection to Right for generating list of items in dependency cycle";
  struct Case {
    const char* what;
    ServerKind target;
    const DBMSTYPE* dialect;
    const char* schema;
    const FKCONSTRAINT* handling;
    bool connection;          // the workspace holds a connection to the target
    const std::string* list;  // the refusal's message before its list; none: the script is written
    const std::string* also;  // logged as well
  } cases[] = {
      {"dropped keys", ServerKind::PostgreSQL, &DBMSTYPE::Postgres, "public", &FKCONSTRAINT::DropIfNecessary, true,
       nullptr, nullptr},
      {"dropped keys", ServerKind::MariaDB, &DBMSTYPE::MariaDB, "", &FKCONSTRAINT::DropIfNecessary, true, nullptr,
       nullptr},
      // The repository has the target's drop scripts: the task says which handling breaks the cycle.
      {"no handling", ServerKind::PostgreSQL, &DBMSTYPE::Postgres, "public", &FKCONSTRAINT::None, true, &advice,
       nullptr},
      // It has no script that disables a key of the target.
      {"disabled keys", ServerKind::PostgreSQL, &DBMSTYPE::Postgres, "public", &FKCONSTRAINT::DisableIfNecessary,
       true, &plain, &unable},
      // Nor anything for SQLite, whose keys cannot be dropped.
      {"no handling", ServerKind::SQLite, &DBMSTYPE::SQLite, "", &FKCONSTRAINT::None, true, &plain, nullptr},
      {"no connection", ServerKind::PostgreSQL, &DBMSTYPE::Postgres, "public", &FKCONSTRAINT::None, false,
       &noConnection, nullptr},
  };
  // Keys are broken through the program's script-as engine and the
  // templates the repository ships for the target.
  cmpscriptas::SetFactory(&COstrelScriptAsEngine::Make);
  struct Uninstall {
    ~Uninstall() { cmpscriptas::SetFactory(nullptr); }
  } uninstall;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(tlytest::ServerName(c.target)) + ", " + c.what);
    tlytest::TestServer left(ServerKind::SQLite), right(c.target);
    TLY_REQUIRE_SERVER(right);
    ASSERT_TRUE(Open(left, right));
    const std::string a = tlytest::UniqueName("ya"), b = tlytest::UniqueName("yb"), free = tlytest::UniqueName("yf");
    const bool sqliteTarget = c.target == ServerKind::SQLite;
    // SQLite adds no key to a table: it is made with its keys.
    for (int s : {0, 1}) {
      if (s == 0 || sqliteTarget) {
        ASSERT_TRUE(m_db[s].Exec("create table " + b + " (id integer primary key, a_id integer references " + a +
                                 "(id))"));
        ASSERT_TRUE(m_db[s].Exec("create table " + a + " (id integer primary key, b_id integer references " + b +
                                 "(id))"));
      } else {
        ASSERT_TRUE(m_db[s].Exec("create table " + a + " (id integer primary key, b_id integer)"));
        ASSERT_TRUE(m_db[s].Exec("create table " + b + " (id integer primary key, a_id integer)"));
      }
      ASSERT_TRUE(m_db[s].Exec("create table " + free + " (id integer primary key)"));
    }
    // Rows to insert, to update and to delete on both tables of the cycle.
    ASSERT_TRUE(m_db[0].Exec("insert into " + a + " values (1, 10), (2, 20)"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + b + " values (10, 1), (20, 2)"));
    ASSERT_TRUE(m_db[0].Exec("insert into " + free + " values (1)"));
    ASSERT_TRUE(m_db[1].Exec("insert into " + a + " values (2, null), (3, null)"));
    ASSERT_TRUE(m_db[1].Exec("insert into " + b + " values (30, 3)"));
    ASSERT_TRUE(m_db[1].Exec("update " + a + " set b_id = 30 where id = 3"));
    auto dropKeys = [&] {
      if (sqliteTarget) return;
      const char* drop =
          c.target == ServerKind::MariaDB ? " drop foreign key if exists " : " drop constraint if exists ";
      for (const std::string& t : {a, b}) m_db[1].Exec("alter table " + t + drop + t + "_fk");
    };
    if (!sqliteTarget) {
      ASSERT_TRUE(m_db[1].Exec("alter table " + a + " add constraint " + a + "_fk foreign key (b_id) references " + b +
                               " (id)"));
      ASSERT_TRUE(m_db[1].Exec("alter table " + b + " add constraint " + b + "_fk foreign key (a_id) references " + a +
                               " (id)"));
    }
    const std::string keysOfCycle = "select count(*) from information_schema.table_constraints where constraint_type "
                                    "= 'FOREIGN KEY' and table_name in ('" + a + "', '" + b + "')";
    const std::string catalog =
        c.target == ServerKind::PostgreSQL ? tlytest::Scalar(m_db[1], "select current_database()")
        : c.target == ServerKind::MariaDB  ? tlytest::Scalar(m_db[1], "select database()")
                                           : "";
    MakeTree({b, free, a}, catalog, c.schema);
    ASSERT_FALSE(HasFatalFailure());
    m_tree->AddLog(&m_log);
    CQVTr* tr = c.connection ? m_fcd.AcquireConnection(1, 0) : nullptr;
    ASSERT_EQ(tr != nullptr, c.connection);
    m_fcd.m_pTr[1] = tr;
    tlytest::TempDir dir;
    tagGenFolderSyncScriptData d = Data(dir, *c.dialect);
    d.GetOptions().m_pFK = c.handling;
    const int32_t rc = Run(d);
    m_fcd.m_pTr[1] = nullptr;
    if (tr) m_fcd.ReleaseConnection(1, tr, 0);
    const std::string log = LogText();
    if (!c.list) {
      ASSERT_EQ(rc, 0) << log;
      const std::string file = dir.File("folder.sql");
      const std::string text = gsstest::ReadFile(file);
      // One key dropped before the first data statement, made again after the last.
      const size_t broken = text.find("Break foreign key constraint cycles"), data = text.find("insert into ");
      const size_t restored = text.find("Restore foreign key constraint cycles");
      const size_t summary = text.find("Generated Sync Script Summary");
      size_t last = 0;
      for (const char* verb : {"insert into ", "update ", "delete from "})
        if (const size_t at = text.rfind(verb); at != std::string::npos) last = std::max(last, at);
      ASSERT_NE(broken, std::string::npos) << text;
      ASSERT_NE(restored, std::string::npos) << text;
      EXPECT_LT(broken, data) << text;
      EXPECT_NE(text.find(" drop constraint ", broken), std::string::npos) << text;
      EXPECT_LT(text.find(" drop constraint ", broken), data) << text;
      EXPECT_GT(restored, last) << text;
      EXPECT_LT(restored, summary) << text;
      EXPECT_NE(text.find(" add constraint ", restored), std::string::npos) << text;
      EXPECT_EQ(tlytest::Scalar(m_db[1], keysOfCycle), "2") << "the task itself changes no key";
      const sqlclient::Result r = sqlclient::RunScript(right, file);
      ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n----\n" << text;
      EXPECT_EQ(tlytest::Scalar(m_db[1], keysOfCycle), "2") << text;
      for (const std::string& t : {a, b, free}) ExpectClean(t);
    } else {
      EXPECT_EQ(rc, -1) << log;
      const std::string prefix = *c.schema ? std::string(c.schema) + "." : std::string();
      std::string message;
      for (const std::string& t : m_log.Texts())
        if (t.find(*c.list) != std::string::npos) message = t;
      ASSERT_FALSE(message.empty()) << log;
      if (c.list != &noConnection) {
        EXPECT_EQ(message.find(*c.list), 0u) << message;
        const std::string names = message.substr(c.list->size());
        EXPECT_TRUE(names == prefix + a + "\n" + prefix + b || names == prefix + b + "\n" + prefix + a) << names;
      }
      if (c.also) EXPECT_NE(log.find(*c.also), std::string::npos) << log;
      EXPECT_FALSE(std::filesystem::exists(dir.File("folder.tmp")));
      EXPECT_FALSE(std::filesystem::exists(dir.File("folder.sql")));
      // Nothing was changed on the target.
      EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + free), "0");
      if (!sqliteTarget) EXPECT_EQ(tlytest::Scalar(m_db[1], keysOfCycle), "2");
    }
    dropKeys();
    EndCase({b, a, free});
  }
}

// The work folder is held by one run at a time: another process's run
// holding it makes the task wait, saying so, until the folder is free, after
// which the script is written; a stop while it waits ends it canceled.
TEST_F(TreeGssRunTest, HeldWorkFolderMakesTheTaskWaitThenGoOnOrStop) {
  tlytest::TestServer left(ServerKind::SQLite), right(ServerKind::SQLite);
  ASSERT_TRUE(Open(left, right));
  const std::string t = tlytest::UniqueName("gw");
  Tables({t}, {"create table " + t + " (id integer primary key, name varchar(20))"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_db[0].Exec("insert into " + t + " values (1, 'one'), (2, 'two')"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + t + " values (2, 'old'), (3, 'gone')"));
  MakeTree({t}, "", "");
  ASSERT_FALSE(HasFatalFailure());
  m_tree->AddLog(&m_log);
  tlytest::TempDir dir;
  const std::string waiting = "Waiting for another run that writes into the work folder '" + dir.Path() + "'";
  struct Case {
    bool stop;
    int32_t rc;
  } cases[] = {{true, COstrelCmpTree::RC_STOPPED}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop ? "stopped while waiting" : "folder released");
    m_log.Clear();
    // Another run's hold: a lock of its own on the folder.
    const int held = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    CQVThread* thread = nullptr;
    ASSERT_EQ(m_tree->GenerateSyncScript(Data(dir, DBMSTYPE::SQLite), &thread, 0), 0) << LogText();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(PumpUntil(thread, [&] { return LogText().find(waiting) != std::string::npos; })) << LogText();
    EXPECT_TRUE(thread->IsRunning()) << "the task waits while the folder is held";
    EXPECT_FALSE(std::filesystem::exists(dir.File("folder.sql")));
    if (c.stop)
      thread->SignalStop();
    else
      ::flock(held, LOCK_UN);
    PumpUntil(thread, [] { return false; });
    m_tree->WaitTaskThread();
    plt::ProcessMessageQueue();
    ::close(held);
    EXPECT_EQ(int32_t(thread->GetExitCode()), c.rc) << LogText();
    EXPECT_EQ(std::filesystem::exists(dir.File("folder.sql")), !c.stop) << LogText();
    if (c.stop) {
      EXPECT_NE(LogText().find("Generate sync script task was canceled"), std::string::npos) << LogText();
      EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + t), "2");
    }
  }
  const sqlclient::Result r = sqlclient::RunScript(right, dir.File("folder.sql"));
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput << "\n----\n" << gsstest::ReadFile(dir.File("folder.sql"));
  ExpectClean(t);
  EndCase({t});
}

// An item whose comparison fails keeps its place in the script as a
// placeholder naming the comparison's own first error, here the driver's;
// the other items' statements are written and the task fails. The item's
// messages reach the task's log as well.
TEST_F(TreeGssRunTest, FailedItemsPlaceholderNamesItsComparisonsError) {
  tlytest::TestServer left(ServerKind::SQLite), right(ServerKind::SQLite);
  ASSERT_TRUE(Open(left, right));
  const std::string good = tlytest::UniqueName("ge"), gone = tlytest::UniqueName("gx");
  Tables({good, gone}, {"create table " + good + " (id integer primary key, name varchar(20))",
                        "create table " + gone + " (id integer primary key, name varchar(20))"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_db[0].Exec("insert into " + good + " values (1, 'one')"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + gone + " values (1, 'one')"));
  MakeTree({good, gone}, "", "");
  ASSERT_FALSE(HasFatalFailure());
  m_tree->AddLog(&m_log);
  // The target's table goes away after its comparison was laid out.
  ASSERT_TRUE(m_db[1].Exec("drop table " + gone));
  tlytest::TempDir dir;
  EXPECT_EQ(Run(Data(dir, DBMSTYPE::SQLite)), -1) << LogText();
  const std::string text = gsstest::ReadFile(dir.File("folder.sql"));
  const size_t holder = text.find("Place Holder for:   " + gone);
  ASSERT_NE(holder, std::string::npos) << text;
  const size_t error = text.find("Error:              ", holder);
  ASSERT_NE(error, std::string::npos) << text;
  const std::string line = text.substr(error, text.find('\n', error) - error);
  EXPECT_NE(line.find("no such table"), std::string::npos) << "the driver's own message: " << line;
  EXPECT_NE(text.find("insert into " + good), std::string::npos) << text;
  EXPECT_NE(text.find("Total 2 (1 failed)"), std::string::npos) << text;
  EXPECT_NE(LogText().find("the output file leaves out the failed items"), std::string::npos) << LogText();
  EXPECT_NE(LogText().find("no such table: " + gone), std::string::npos) << LogText();
  EndCase({good, gone});
}

// Items chosen by their rows in the view: only they are scripted, the task
// started without handing out its thread.
TEST_F(TreeGssRunTest, ChosenRowsAloneAreScripted) {
  tlytest::TestServer left(ServerKind::SQLite), right(ServerKind::SQLite);
  ASSERT_TRUE(Open(left, right));
  const std::string x = tlytest::UniqueName("gs"), y = tlytest::UniqueName("gt");
  Tables({x, y}, {"create table " + x + " (id integer primary key)", "create table " + y + " (id integer primary key)"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_db[0].Exec("insert into " + x + " values (1)"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + y + " values (1), (2)"));
  MakeTree({x, y}, "", "");
  ASSERT_FALSE(HasFatalFailure());
  m_tree->AddLog(&m_log);
  NODE* chosen = nullptr;
  for (NODE* n : m_nodes)
    if (n->GetNodeName() == y) chosen = n;
  ASSERT_NE(chosen, nullptr);
  const std::vector<int64_t> visible = m_tree->GetVisibleList();
  const auto at = std::find(visible.begin(), visible.end(), m_tree->GetItemRowID(chosen));
  ASSERT_NE(at, visible.end());
  tlytest::TempDir dir;
  tagGenFolderSyncScriptData d = Data(dir, DBMSTYPE::SQLite);
  d.Option().m_pItems = &ITEMSTYPE::Selection;
  std::vector<int32_t> positions[3];
  // A position past the rows is passed over.
  positions[ITEMSTYPE::Selection.GetID() % 3] = {int32_t(at - visible.begin()), int32_t(visible.size())};
  ASSERT_EQ(m_tree->GenerateSyncScript(d, positions), 0) << LogText();
  for (int i = 0; i < 60000 && m_tree->IsRunning(); ++i) {
    plt::ProcessMessageQueue();
    plt::MsgWaitAny({}, 5, 0, 0);
  }
  m_tree->WaitTaskThread();
  plt::ProcessMessageQueue();
  const std::string text = gsstest::ReadFile(dir.File("folder.sql"));
  EXPECT_NE(text.find("insert into " + y), std::string::npos) << LogText() << text;
  EXPECT_EQ(text.find(x), std::string::npos) << text;
  EXPECT_NE(text.find("Total 1"), std::string::npos) << text;
  const sqlclient::Result r = sqlclient::RunScript(right, dir.File("folder.sql"));
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput;
  ExpectClean(y);
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + x), "0");
  EndCase({x, y});
}

// The tree's main comparison lets one writer write at a time on the target
// side: the items' writers take the one place in turn, and the script is
// the one the same run writes without a bound.
TEST_F(TreeGssRunTest, OneWriterAtATimeWritesTheScriptOfTheUnboundRun) {
  tlytest::TestServer left(ServerKind::SQLite), right(ServerKind::SQLite);
  ASSERT_TRUE(Open(left, right));
  std::vector<std::string> tables, create;
  for (const char* t : {"gw", "gx", "gy", "gz"}) {
    tables.push_back(tlytest::UniqueName(t));
    create.push_back("create table " + tables.back() + " (id integer primary key, v varchar(10))");
  }
  Tables(tables, create);
  ASSERT_FALSE(HasFatalFailure());
  for (const std::string& t : tables) {
    ASSERT_TRUE(m_db[0].Exec("insert into " + t + " values (1, 'a'), (2, 'x'), (4, 'y')"));
    ASSERT_TRUE(m_db[1].Exec("insert into " + t + " values (1, 'a'), (2, 'b'), (3, 'c')"));
  }
  MakeTree(tables, "", "");
  ASSERT_FALSE(HasFatalFailure());
  m_tree->AddLog(&m_log);
  auto script = [&](const tlytest::TempDir& dir) {
    EXPECT_EQ(Run(Data(dir, DBMSTYPE::SQLite)), 0) << LogText();
    return std::regex_replace(gsstest::ReadFile(dir.File("folder.sql")), std::regex("Created on: *[^\n]*"), "");
  };
  tlytest::TempDir unboundDir;
  const std::string unbound = script(unboundDir);
  EXPECT_NE(unbound.find("Total 4"), std::string::npos) << unbound;

  // The main comparison's rows: side 1 (result set 2 against 1) states one
  // write thread of its own.
  tlytest::OdbcConn rep;
  ASSERT_TRUE(rep.Connect(m_rep->ConnString())) << rep.LastError();
  for (const std::string& q :
       {std::string("insert into ostrel_comparison (cmprsn_oid) values (77)"),
        std::string("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (1, 2, 77)"),
        std::string("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid, max_write_thread_count, "
                    "max_write_thread_count_inherit) values (2, 1, 77, 1, 0)")})
    ASSERT_TRUE(rep.Exec(q)) << q << ": " << rep.LastError();
  cmptest::TestCmp main;
  main.SetRsOid(1, 2);
  ASSERT_EQ(main.OnCmprsnChanging(), 0);
  ASSERT_EQ(main.GetSaveAsMaxWriteThreadCount(1), 1);
  m_owner.m_pMain = &main;
  tlytest::TempDir boundDir;
  const std::string bound = script(boundDir);
  m_owner.m_pMain = nullptr;
  EXPECT_EQ(bound, unbound);
  const sqlclient::Result r = sqlclient::RunScript(right, boundDir.File("folder.sql"));
  ASSERT_EQ(r.m_nExit, 0) << r.m_strOutput;
  for (const std::string& t : tables) ExpectClean(t);
  EndCase(tables);
}

// The tree's synchronize task over the same comparisons: the target's keys
// are read through the workspace's own connection to the side, the parent's
// rows go in before the child's, and afterwards the tables compare equal.
TEST_F(TreeGssRunTest, SynchronizeReadsTheTargetsKeysAndLeavesItInLine) {
  tlytest::TestServer left(ServerKind::SQLite), right(ServerKind::SQLite);
  ASSERT_TRUE(Open(left, right));
  const std::string p = tlytest::UniqueName("sp"), ch = tlytest::UniqueName("sc");
  Tables({ch, p}, {"create table " + p + " (id integer primary key, name varchar(20))",
                   "create table " + ch + " (id integer primary key, p_id integer references " + p + "(id))"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_db[0].Exec("insert into " + p + " values (1, 'one'), (2, 'two')"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + ch + " values (10, 1), (20, 2)"));
  ASSERT_TRUE(m_db[1].Exec("insert into " + p + " values (2, 'old'), (3, 'gone')"));
  m_bStored = true;
  MakeTree({ch, p}, "", "");
  ASSERT_FALSE(HasFatalFailure());
  AllowUpdates(1);
  ASSERT_FALSE(HasFatalFailure());
  m_tree->AddLog(&m_log);
  EXPECT_EQ(Synchronize(), 0) << LogText();
  EXPECT_NE(LogText().find("Right"), std::string::npos) << "the keys are read from the side named: " << LogText();
  for (const std::string& t : {p, ch}) ExpectClean(t);
  EXPECT_EQ(tlytest::Scalar(m_db[1], "select group_concat(name, ',') from (select name from " + p + " order by id)"),
            "one,two");
  EndCase({ch, p});
}

// An item whose comparison may not write the target fails, and the reason
// its comparison gives reaches the task's log with the item's failure; what
// waits for it is skipped, each told once, and nothing is written.
TEST_F(TreeGssRunTest, SynchronizeRefusedByTheItemTellsItsReasonInTheTasksLog) {
  tlytest::TestServer left(ServerKind::SQLite), right(ServerKind::SQLite);
  ASSERT_TRUE(Open(left, right));
  const std::string p = tlytest::UniqueName("rp"), ch = tlytest::UniqueName("rc");
  Tables({ch, p}, {"create table " + p + " (id integer primary key, name varchar(20))",
                   "create table " + ch + " (id integer primary key, p_id integer references " + p + "(id))"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(m_db[0].Exec("insert into " + p + " values (1, 'one')"));
  ASSERT_TRUE(m_db[0].Exec("insert into " + ch + " values (10, 1)"));
  // Comparisons of no stored comparison: no update is allowed.
  MakeTree({ch, p}, "", "");
  ASSERT_FALSE(HasFatalFailure());
  m_tree->AddLog(&m_log);
  EXPECT_EQ(Synchronize(), -1) << LogText();
  const std::string log = LogText();
  const size_t reason = log.find(p + " by insert/update is not allowed because allow updates property for item is false");
  const size_t failed = log.find("Failed to synchronize item <link type=nodeno ref=101 ");
  ASSERT_NE(reason, std::string::npos) << log;
  ASSERT_NE(failed, std::string::npos) << log;
  EXPECT_NE(log.substr(failed, log.find('\n', failed) - failed).find(">" + p + "</link>"), std::string::npos) << log;
  EXPECT_LT(reason, failed) << log;
  const std::string skipped = ch + "</link> (SDOPDIU) was skipped because an item it depends on failed";
  const size_t first = log.find(skipped);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(skipped, first + 1), std::string::npos) << "told twice: " << log;
  for (const std::string& t : {p, ch}) EXPECT_EQ(tlytest::Scalar(m_db[1], "select count(*) from " + t), "0");
  EndCase({ch, p});
}
