// The script-as engine on a real side: the foreign keys of a child table
// that points to a synchronized table are dropped before the write and made
// again after it through the templates a new repository ships, a
// restore that cannot run whole fails and names the keys it left dropped,
// and an identity table's counter is moved past the rows written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/facadefixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "testsupport/scripttemplates.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/tree/cmptreeenginescripter.h"
#include "tlymcmp/saveas/iostrelsaveasxml.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"

namespace {

using fcdtest::FacadeTest;
using tlytest::ServerKind;
using namespace tlytest::scripttemplates;
using namespace std::chrono_literals;

std::string Escape(const std::string& s) {
  std::string out;
  IOstrelSaveAsXML::EscapeXMLText(s, out);
  return out;
}

// Hostile names: quotes of both products, a statement separator, blanks,
// a name that looks quoted already, keywords.
struct HostileNames {
  const char* parent;
  const char* child;
  const char* fk;
};
const HostileNames kHostile[] = {
    {"se_p", "se_c", "se_fk"},
    {"se p\"q", "se c`q", "se'fk\""},
    {"se;p", "se;c", "se;fk; drop table se_p"},
    {"\"se_lq\"", "`se_lc`", "\"se_lfk\""},
    {"order", "select", "where"},
};

class ScriptAsEngineTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_fcd = NewFcd();
    m_tr = m_fcd->GetTr(1);
    ASSERT_NE(m_tr, nullptr);
    m_dbms = m_tr->GetDBMSType().GetCD();
  }
  void TearDown() override {
    for (auto it = m_drops.rbegin(); it != m_drops.rend(); ++it) m_db.Exec(*it);
    FacadeTest::TearDown();
  }
  bool IsMaria() const { return RepositoryKind() == ServerKind::MariaDB; }
  void Template(const OBJECTTYPE& kind, const char* sqlType, const std::string& xslt) {
    m_db.Exec("delete from ostrel_dbms_object where dbms_cd = '" + m_dbms + "' and object_type_cd = '" +
              kind.GetCD() + "' and sql_type_cd = '" + sqlType + "'");
    std::string quoted;
    for (char c : xslt) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    ASSERT_TRUE(m_db.Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_script) "
                          "values ('" +
                          m_dbms + "', '" + kind.GetCD() + "', '" + sqlType + "', '" + quoted + "')"));
  }
  // The identifier as the producers write it for the side.
  std::string Id(const std::string& name) const {
    std::string out;
    m_tr->GetIdentifierName(out, name.c_str(), QUOTEIDENTIFIER::IfNecessary, IDENTIFIERCASE::Original);
    return out;
  }
  void Make(const std::string& sql, const std::string& drop = {}) {
    ASSERT_TRUE(m_db.Exec(sql)) << sql;
    if (!drop.empty()) m_drops.push_back(drop);
  }
  // A parent keyed by id and a child whose key `fk` points to it, with one
  // row each; the XML of the child's key as the foreign-key producer writes it.
  std::string ParentAndChild(const std::string& parent, const std::string& child, const std::string& fk) {
    Make("create table " + Id(parent) + " (id int primary key)", "drop table " + Id(parent));
    Make("create table " + Id(child) + " (id int primary key, pid int, constraint " + Id(fk) +
             " foreign key (pid) references " + Id(parent) + " (id))",
         "drop table " + Id(child));
    Make("insert into " + Id(parent) + " values (1)");
    Make("insert into " + Id(child) + " values (10, 1)");
    return ConstraintXML(child, fk, parent);
  }
  static std::string Element(const std::string& tag, const std::string& value) {
    return "<" + tag + ">" + Escape(value) + "</" + tag + ">";
  }
  std::string ConstraintXML(const std::string& child, const std::string& fk, const std::string& parent) const {
    return "<constraint>" + Element("constraint_name", Id(fk)) + Element("table_name", Id(child)) +
           Element("ref_table_name", Id(parent)) + "<column>" + Element("key_seq", "1") +
           Element("col_name", Id("pid")) + Element("ref_col_name", Id("id")) + "</column></constraint>";
  }
  std::unique_ptr<COstrelScriptAsEngine> Engine(const OBJECTTYPE& kind, const std::string& xml) {
    auto engine = std::make_unique<COstrelScriptAsEngine>(m_fcd, kind, SCRIPTAS_TYPE::XML, 1);
    engine->GetXMLStream() << xml;
    engine->SetScriptedXML(true);
    engine->AddLog(&m_log);
    return engine;
  }
  static std::unique_ptr<COstrelScriptAsEngine> FKEngine(ScriptAsEngineTest& t, const std::string& items) {
    return t.Engine(OBJECTTYPE::FK, "<fk_constraints>" + items + "</fk_constraints>");
  }
  bool HasConstraint(const std::string& table, const std::string& name) {
    // The catalogue of a MariaDB server lists every database's keys: only
    // this test's own database counts, whatever other tests run beside it.
    const char* here = IsMaria() ? "database()" : "current_schema()";
    return Scalar("select count(*) from information_schema.table_constraints where constraint_type = 'FOREIGN KEY' "
                  "and constraint_schema = " + std::string(here) + " and table_name = '" + Quote(table) +
                  "' and constraint_name = '" + Quote(name) + "'") == "1";
  }
  static std::string Quote(const std::string& s) {
    std::string out;
    for (char c : s) {
      out += c;
      if (c == '\'') out += '\'';
      if (c == '\\') out += '\\';
    }
    return out;
  }
  SCRIPTAS_OPTION Options() const { return SCRIPTAS_OPTION(m_tr->GetDBMSType(), 0); }
  int32_t Run(COstrelScriptAsEngine& e, const SCRIPTAS_TYPE& kind, int64_t& executed, int64_t& errors) {
    // 2: made before with the same options.
    const int32_t rc = e.ScriptAs(kind, Options(), COstrelScriptAsEngine::SCRIPT_SYNC);
    EXPECT_TRUE(rc == 0 || rc == 2) << rc << m_hub->Dump();
    return e.ExecuteScript(kind, BREAKFKTYPE::SelfReference, nullptr, executed, errors, 0, SYNCDATAOP::None, -1);
  }

  CQVTr* m_tr = nullptr;
  fcdtest::CountingFcd* m_fcd = nullptr;
  std::string m_dbms;
  std::vector<std::string> m_drops;
  tlytest::LogCapture m_log;
  tlytest::HubCapture m_hub;
};

TEST_P(ScriptAsEngineTest, ChildKeysAreDroppedForTheWriteAndRestoredAfterItWhateverTheirNames) {
  for (const HostileNames& c : kHostile) {
    SCOPED_TRACE(c.child);
    const std::string xml = ParentAndChild(c.parent, c.child, c.fk);
    if (HasFatalFailure()) return;
    auto engine = FKEngine(*this, xml);
    int64_t executed = -1, errors = -1;
    ASSERT_EQ(Run(*engine, SCRIPTAS_TYPE::Drop, executed, errors), 0) << m_hub->Dump() << engine->GetScriptText(SCRIPTAS_TYPE::Drop);
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(HasConstraint(c.child, c.fk));
    // The write the key would refuse: the referenced row goes and comes back.
    Make("delete from " + Id(c.parent));
    Make("insert into " + Id(c.parent) + " values (1)");
    ASSERT_EQ(Run(*engine, SCRIPTAS_TYPE::Add, executed, errors), 0) << m_hub->Dump() << engine->GetScriptText(SCRIPTAS_TYPE::Add);
    EXPECT_EQ(executed, 1);
    EXPECT_TRUE(HasConstraint(c.child, c.fk));
    EXPECT_TRUE(engine->GetConstraintsLeftDropped().empty());
    // No other object was touched by a name.
    EXPECT_EQ(Scalar("select count(*) from " + Id(c.parent)), "1");
  }
  EXPECT_TRUE(m_log.Has("Drop self-reference foreign key constraint(s)")) << m_log.Dump();
  EXPECT_TRUE(m_log.Has("Restore self-reference foreign key constraint(s) - 1 command(s) executed, 0 error(s)"))
      << m_log.Dump();
}

// A folder's synchronize reads the key of a cycle from the catalogue and
// hands it to the engine as XML: the same names come through whole.
TEST_P(ScriptAsEngineTest, ACycleKeyReadFromTheCatalogueIsDroppedAndMadeAgainWhateverItsName) {
  for (const HostileNames& c : kHostile) {
    SCOPED_TRACE(c.child);
    ParentAndChild(std::string("k") + c.parent, std::string("k") + c.child, std::string("k") + c.fk);
    if (HasFatalFailure()) return;
    std::string names;
    bool failed = true;
    // A connection of the side's pool, as the synchronize task takes one.
    COstrelFcd* fcd = m_fcd;
    CQVTr* tr = fcd->AcquireConnection(1, 0);
    ASSERT_NE(tr, nullptr);
    const std::string xml = COstrelEngineBreakEdgeScripter::KeysXML(
        *tr, tagDBObject("", "", std::string("k") + c.parent), tagDBObject("", "", std::string("k") + c.child), names,
        failed);
    fcd->ReleaseConnection(1, tr, 0);
    ASSERT_FALSE(failed) << m_hub->Dump();
    EXPECT_EQ(names, std::string("k") + c.child + ".k" + c.fk);
    auto engine = Engine(OBJECTTYPE::FK, "");
    ASSERT_TRUE(engine->SetXML(xml));
    int64_t executed = 0, errors = 0;
    ASSERT_EQ(Run(*engine, SCRIPTAS_TYPE::Drop, executed, errors), 0) << m_hub->Dump() << xml;
    EXPECT_FALSE(HasConstraint(std::string("k") + c.child, std::string("k") + c.fk));
    ASSERT_EQ(Run(*engine, SCRIPTAS_TYPE::Add, executed, errors), 0) << m_hub->Dump() << xml;
    EXPECT_TRUE(HasConstraint(std::string("k") + c.child, std::string("k") + c.fk));
  }
}

TEST_P(ScriptAsEngineTest, ARestoreThatCannotRunWholeFailsAndNamesEachKeyLeftDropped) {
  std::string xml = ParentAndChild("sf_p", "sf_c1", "sf_fk1");
  Make("create table sf_c2 (id int primary key, pid int, constraint sf_fk2 foreign key (pid) references sf_p (id))",
       "drop table sf_c2");
  xml += ConstraintXML("sf_c2", "sf_fk2", "sf_p");
  auto engine = FKEngine(*this, xml);
  int64_t executed = 0, errors = 0;
  ASSERT_EQ(Run(*engine, SCRIPTAS_TYPE::Drop, executed, errors), 0) << m_hub->Dump();
  EXPECT_EQ(executed, 2);
  // A row the first key refuses: that key cannot come back, the second can.
  Make("insert into sf_c1 values (11, 99)");
  EXPECT_LT(Run(*engine, SCRIPTAS_TYPE::Add, executed, errors), 0);
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(HasConstraint("sf_c1", "sf_fk1"));
  EXPECT_TRUE(HasConstraint("sf_c2", "sf_fk2"));
  EXPECT_EQ(engine->GetConstraintsLeftDropped(), std::vector<std::string>{"sf_c1.sf_fk1"});
  EXPECT_TRUE(m_hub->HasMsg("foreign key constraint(s) left dropped: sf_c1.sf_fk1")) << m_hub->Dump();
}

TEST_P(ScriptAsEngineTest, ARestoreWithNoStatementFailsAndLeavesEveryKeyNamed) {
  // The repository keeps a template once read: this restore writes nothing.
  Template(OBJECTTYPE::FK, "ADD", EmptyTemplate());
  std::string xml = ParentAndChild("se0_p", "se0_c1", "se0_fk1") + ConstraintXML("se0_c2", "se0_fk2", "se0_p");
  Make("create table se0_c2 (id int primary key, pid int, constraint se0_fk2 foreign key (pid) references se0_p (id))",
       "drop table se0_c2");
  auto engine = FKEngine(*this, xml);
  int64_t executed = 0, errors = 0;
  ASSERT_EQ(Run(*engine, SCRIPTAS_TYPE::Drop, executed, errors), 0) << m_hub->Dump();
  EXPECT_EQ(Run(*engine, SCRIPTAS_TYPE::Add, executed, errors), -1);
  EXPECT_EQ(executed, 0);
  EXPECT_TRUE(m_hub->HasMsg("Script must have at least one statement")) << m_hub->Dump();
  EXPECT_EQ(engine->GetConstraintsLeftDropped(), (std::vector<std::string>{"se0_c1.se0_fk1", "se0_c2.se0_fk2"}));
  EXPECT_TRUE(m_hub->HasMsg("left dropped: se0_c1.se0_fk1, se0_c2.se0_fk2")) << m_hub->Dump();
}

// A MySQL server's catalogue lists every database's keys: a key of the
// same name in another database on it is not the one the restore left out.
TEST_P(ScriptAsEngineTest, AKeyOfTheSameNameInAnotherDatabaseIsNotTakenForTheDroppedOne) {
  if (!IsMaria()) GTEST_SKIP() << "not for this product: its catalogue holds one database";
  const std::string other = tlytest::UniqueName("tly_other_");
  Make("create database " + other, "drop database " + other);
  Make("create table " + other + ".so_p (id int primary key)");
  Make("create table " + other + ".so_c (id int primary key, pid int, constraint so_fk foreign key (pid) references " +
       other + ".so_p (id))");
  Template(OBJECTTYPE::FK, "ADD", EmptyTemplate());
  auto engine = FKEngine(*this, ParentAndChild("so_p", "so_c", "so_fk"));
  int64_t executed = 0, errors = 0;
  ASSERT_EQ(Run(*engine, SCRIPTAS_TYPE::Drop, executed, errors), 0) << m_hub->Dump();
  EXPECT_FALSE(HasConstraint("so_c", "so_fk"));
  EXPECT_EQ(Run(*engine, SCRIPTAS_TYPE::Add, executed, errors), -1);
  EXPECT_EQ(engine->GetConstraintsLeftDropped(), (std::vector<std::string>{"so_c.so_fk"}));
  EXPECT_TRUE(m_hub->HasMsg("left dropped: so_c.so_fk")) << m_hub->Dump();
}

// Templates that write nothing for the product: nothing is dropped, so a
// restore with nothing to run leaves nothing missing and succeeds.
TEST_P(ScriptAsEngineTest, NothingToDropAndNothingToRestoreWarnsAndSucceeds) {
  Template(OBJECTTYPE::FK, "DROP", EmptyTemplate());
  Template(OBJECTTYPE::FK, "ADD", EmptyTemplate());
  auto engine = FKEngine(*this, ParentAndChild("sn_p", "sn_c", "sn_fk"));
  for (const SCRIPTAS_TYPE* kind : {&SCRIPTAS_TYPE::Drop, &SCRIPTAS_TYPE::Add}) {
    SCOPED_TRACE(kind->GetCD());
    int64_t executed = -1, errors = -1;
    EXPECT_EQ(Run(*engine, *kind, executed, errors), 0) << m_hub->Dump();
    EXPECT_EQ(executed, 0);
    EXPECT_TRUE(engine->GetConstraintsLeftDropped().empty());
  }
  EXPECT_TRUE(HasConstraint("sn_c", "sn_fk"));
  EXPECT_TRUE(m_hub->HasMsg("Script must have at least one statement")) << m_hub->Dump();
  EXPECT_FALSE(m_hub->HasMsg("left dropped")) << m_hub->Dump();
}

TEST_P(ScriptAsEngineTest, AfterRowsWrittenWithTheirKeysTheNextPlainInsertGetsTheNextKey) {
  // Names of the table and its identity column: plain, and with blanks,
  // quotes of the literal and of the identifier.
  const std::pair<std::string, std::string> names[] = {{"si_t", "id"}, {"si t'q", "I d\"q'"}};
  for (const auto& [name, col] : names) {
    SCOPED_TRACE(name);
    const std::string key = IsMaria() ? "int auto_increment" : "integer generated by default as identity";
    Make("create table " + Id(name) + " (" + Id(col) + " " + key + " primary key, v varchar(10))",
         "drop table " + Id(name));
    const char* given = IsMaria() ? "" : " overriding system value";
    for (int id = 1; id <= 5; ++id)
      Make("insert into " + Id(name) + " (" + Id(col) + ", v)" + given + " values (" + std::to_string(id) + ", 'r')");
    Make("delete from " + Id(name) + " where " + Id(col) + " > 3");
    auto engine = Engine(OBJECTTYPE::TABLE, "<tables><table>" + Element("table_name", Id(name)) + "<columns><column>" +
                                                Element("col_name", Id(col)) + "<identity>1</identity></column>" +
                                                "</columns></table></tables>");
    const SCRIPTAS_TYPE& kind = IDENTITYCOL::Reseed.GetScriptAsType();
    ASSERT_EQ(engine->ScriptAs(kind, Options(), COstrelScriptAsEngine::SCRIPT_SYNC), 0) << m_hub->Dump();
    EXPECT_GE(engine->ExecuteScript(kind, IDENTITYCOL::Reseed, nullptr, 0, SYNCDATAOP::None, -1), 0)
        << m_hub->Dump() << engine->GetScriptText(kind);
    Make("insert into " + Id(name) + " (v) values ('next')");
    EXPECT_EQ(Scalar("select " + Id(col) + " from " + Id(name) + " where v = 'next'"), "4");
    EXPECT_TRUE(m_log.Has("Reseed Identity - 1 command(s) executed, 0 error(s)")) << m_log.Dump();
  }
}

TEST_P(ScriptAsEngineTest, KindsAreOfferedByTemplateAndMadeOncePerOptions) {
  COstrelScriptAsEngine bare(m_fcd, OBJECTTYPE::FK, SCRIPTAS_TYPE::XML, 1, {SCRIPTAS_TYPE::Add.GetID()});
  std::vector<std::string> offered;
  for (const SCRIPTAS_TYPE* t : bare.GetScriptAsTypes()) offered.push_back(t->GetCD());
  // Add is excluded by the creator; kinds without a template are not offered.
  EXPECT_EQ(offered, (std::vector<std::string>{SCRIPTAS_TYPE::Drop.GetCD(), SCRIPTAS_TYPE::XML.GetCD()}));
  // Nothing is scripted before the XML form exists.
  EXPECT_EQ(bare.ScriptAs(SCRIPTAS_TYPE::Drop, Options(), COstrelScriptAsEngine::SCRIPT_SYNC), -1);

  auto engine = FKEngine(*this, ConstraintXML("so_c", "so_fk", "so_p"));
  ASSERT_EQ(engine->ScriptAs(SCRIPTAS_TYPE::Drop, Options(), COstrelScriptAsEngine::SCRIPT_SYNC), 0);
  EXPECT_EQ(engine->ScriptAs(SCRIPTAS_TYPE::Drop, Options(), COstrelScriptAsEngine::SCRIPT_SYNC), 2);
  SCRIPTAS_OPTION other = Options();
  other.m_pStmtSep = &STMTSEP::GO;
  EXPECT_EQ(engine->ScriptAs(SCRIPTAS_TYPE::Drop, other, COstrelScriptAsEngine::SCRIPT_SYNC), 0);
  EXPECT_NE(engine->GetScriptText(SCRIPTAS_TYPE::Drop).find("so_fk"), std::string::npos);
}

// On a worker told to stop: a drop or disable does not run unless told to
// go to its end (flag 4); a restore always runs.
TEST_P(ScriptAsEngineTest, AStoppingWorkerStillRestoresButDropsOnlyWhenToldToGoOn) {
  auto engine = FKEngine(*this, ParentAndChild("ss_p", "ss_c", "ss_fk"));
  for (const SCRIPTAS_TYPE* kind : {&SCRIPTAS_TYPE::Drop, &SCRIPTAS_TYPE::Add})
    ASSERT_EQ(engine->ScriptAs(*kind, Options(), COstrelScriptAsEngine::SCRIPT_SYNC), 0) << m_hub->Dump();
  struct Run {
    COstrelScriptAsEngine* engine;
    const SCRIPTAS_TYPE* kind;
    uint32_t flags;
    int32_t rc = -99;
    int64_t executed = -1;
  };
  auto onStoppedWorker = [&](const SCRIPTAS_TYPE& kind, uint32_t flags) {
    Run run{engine.get(), &kind, flags};
    CQVThread worker(
        [](void* p) -> uint32_t {
          auto* r = static_cast<Run*>(p);
          CQVThread::GetWorkerThread()->SignalStop();
          int64_t errors = 0;
          r->rc = r->engine->ExecuteScript(*r->kind, BREAKFKTYPE::SelfReference, nullptr, r->executed, errors,
                                           r->flags, SYNCDATAOP::None, -1);
          return 0;
        },
        &run, nullptr, 0);
    EXPECT_TRUE(CreateThreadSuspend(&worker));
    worker.Resume();
    worker.Join();
    return run;
  };
  const Run stopped = onStoppedWorker(SCRIPTAS_TYPE::Drop, 0);
  EXPECT_TRUE(stopped.rc < 0 || (stopped.rc & 0x1000)) << stopped.rc;
  EXPECT_EQ(stopped.executed, 0);
  EXPECT_TRUE(HasConstraint("ss_c", "ss_fk"));
  const Run told = onStoppedWorker(SCRIPTAS_TYPE::Drop, COstrelScriptAs::EXECUTE_NO_STOP);
  EXPECT_EQ(told.rc, 0) << m_hub->Dump();
  EXPECT_EQ(told.executed, 1);
  EXPECT_FALSE(HasConstraint("ss_c", "ss_fk"));
  const Run restored = onStoppedWorker(SCRIPTAS_TYPE::Add, 0);
  EXPECT_EQ(restored.rc, 0) << m_hub->Dump();
  EXPECT_EQ(restored.executed, 1);
  EXPECT_TRUE(HasConstraint("ss_c", "ss_fk"));
}

// The window an engine tells of its scripting: the messages and their wParam.
class NotifyWindow : public plt::Window {
 public:
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t) override {
    m_got.push_back({message, wParam});
    return 0;
  }
  std::vector<std::pair<uint32_t, uintptr_t>> m_got;
};

// A kind scripted on the engine's worker: a second request while it runs
// is refused with 1; the window hears the start and the end with its
// result; asking again for the same options costs nothing and tells the
// window only when the kind shown changes.
TEST_P(ScriptAsEngineTest, AKindScriptedOnTheWorkerIsShownAgainWithoutScripting) {
  NotifyWindow wnd;
  auto engine = FKEngine(*this, ConstraintXML("sw_c", "sw_fk", "sw_p"));
  engine->SetNotifyWindow(&wnd);
  using E = COstrelScriptAsEngine;
  ASSERT_EQ(engine->ScriptAs(SCRIPTAS_TYPE::Drop, Options(), 0), 0);
  const int32_t again = engine->ScriptAs(SCRIPTAS_TYPE::Add, Options(), 0);
  // 1 while the worker runs; 0 when it had already ended and Add started.
  EXPECT_TRUE(again == 1 || again == 0) << again;
  auto ended = [&](uintptr_t count) {
    uintptr_t n = 0;
    for (const auto& [m, w] : wnd.m_got) n += m == E::WM_SCRIPT_END;
    return n >= count;
  };
  ASSERT_TRUE(tlytest::ServeQueueUntil([&] { return ended(again == 0 ? 2 : 1) && !engine->IsActive(); }, 60s));
  ASSERT_FALSE(wnd.m_got.empty());
  EXPECT_EQ(wnd.m_got.front(), std::make_pair(E::WM_SCRIPT_BEGIN, uintptr_t(0)));
  EXPECT_NE(engine->GetScriptText(SCRIPTAS_TYPE::Drop).find("sw_fk"), std::string::npos);
  if (again == 1) ASSERT_EQ(engine->ScriptAs(SCRIPTAS_TYPE::Add, Options(), E::SCRIPT_SYNC), 0);
  wnd.m_got.clear();
  // Add is current: asking for it again tells nobody.
  EXPECT_EQ(engine->ScriptAs(SCRIPTAS_TYPE::Add, Options(), 0), 2);
  plt::ProcessMessageQueue();
  EXPECT_TRUE(wnd.m_got.empty());
  // Drop was made before with these options: shown again, wParam 2.
  EXPECT_EQ(engine->ScriptAs(SCRIPTAS_TYPE::Drop, Options(), 0), 2);
  plt::ProcessMessageQueue();
  EXPECT_EQ(wnd.m_got, (std::vector<std::pair<uint32_t, uintptr_t>>{{E::WM_SCRIPT_END, 2}}));
  EXPECT_EQ(&engine->GetScriptAsType(), &SCRIPTAS_TYPE::Drop);
  engine->ClearNotifyWindow();
}

INSTANTIATE_TEST_SUITE_P(Servers, ScriptAsEngineTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
