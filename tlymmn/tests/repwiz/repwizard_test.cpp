// The repository wizard's engine on fresh databases of every server: create
// from the program's scripts (summary, level, tables read back), what each
// level allows, the names files are looked for under, a missing file that
// stops everything before it ran, failed and canceled scripts that leave no
// level, updates from step files of a test script folder (resumed after a
// failing step), and drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgqueue.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/dsfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/msgwait.h"
#include "testsupport/tempfiles.h"
#include "testsupport/testrepository.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymcom/repository/ostrelrepscripts.h"
#include "tlympt/qvsqlfile.h"
#include "tlympt/sqlstmt.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymrdo/tables/ostrelrepository.h"

namespace {

namespace fs = std::filesystem;
using tlytest::HubCapture;
using tlytest::ServerKind;

void WriteRepWizFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path);
  out << text;
}

// The owner window: records the task messages and answers a find-file
// request with the path the test sets (none by default).
class RepWizWindow : public plt::Window {
 public:
  struct Got {
    uint32_t message;
    intptr_t wParam;
    intptr_t lParam;
  };
  intptr_t OnMessage(const plt::Message& msg) override {
    const uint32_t message = msg.message;
    m_vGot.push_back({message, static_cast<intptr_t>(msg.wParam), msg.lParam});
    if (message == COstrelRepWizard::WM_REPWIZ_TASK_END) return 0;
    if (const auto* m = plt::ArgsOf<COstrelRepWizard::CRepWizFindFileMsg>(msg)) {
      if (m->ack.IsWithdrawn()) return 0;
      m_vAsked.push_back(m->find->m_strFileName);
      m->find->m_strPath = m_strLocate;
      m->ack.Done();
      return 0;
    }
    if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
    return 0;
  }
  const Got* End() const {
    for (const Got& g : m_vGot)
      if (g.message == COstrelRepWizard::WM_REPWIZ_TASK_END) return &g;
    return nullptr;
  }
  std::vector<Got> m_vGot;
  std::vector<std::string> m_vAsked;
  std::string m_strLocate;
};

class RepWizTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    QVUseDataObjectProber();
    COstrelRepScripts::ClearRememberedFolder();
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    m_conn = m_server->ConnString();
    if (GetParam() != ServerKind::SQLite) {
      ASSERT_TRUE(m_admin.Connect(m_server->ConnString()));
      m_database = tlytest::UniqueName("tlyrw_");
      ASSERT_TRUE(m_admin.Exec("CREATE DATABASE " + m_database +
                               (GetParam() == ServerKind::MariaDB ? " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin" : "")));
      m_conn = tlytest::TestRepository::WithDatabase(m_server->ConnString(), m_database);
    }
    tagDataSourceEntry e;
    e.m_strName = "Wizard";
    e.m_strParams = dstest::ServerParams(m_conn, &e.m_strUser, &e.m_strPassword);
    m_nEntry = COstrelDsSetup::Get().AddEntry(e);
    ASSERT_NE(m_nEntry, static_cast<uint32_t>(-1));
    ASSERT_TRUE(m_db.Connect(m_conn));
  }
  void TearDown() override {
    m_db.Disconnect();
    if (!m_database.empty()) {
      if (GetParam() == ServerKind::PostgreSQL)
        m_admin.Exec("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
      else
        m_admin.Exec("DROP DATABASE IF EXISTS " + m_database);
    }
    COstrelRepScripts::ClearRememberedFolder();
    DsTest::TearDown();
  }

  std::unique_ptr<COstrelRepWizard> NewWizard(const std::string& sqlFolder = tlytest::TestRepository::SqlFolder()) {
    auto w = std::make_unique<COstrelRepWizard>(m_nEntry, &m_window);
    w->SetSqlFolder(sqlFolder);
    EXPECT_EQ(w->Connect(), 0);
    return w;
  }
  // Runs the action and serves the owner window until the task ended.
  int32_t Run(COstrelRepWizard& w, const REPWIZ_ACTION& action) {
    m_window.m_vGot.clear();
    w.SetAction(action);
    EXPECT_EQ(w.CreateRepository(COstrelRepWizard::KEEP_LOG), 0);
    EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return m_window.End() != nullptr; }, std::chrono::minutes(5)));
    w.Join();
    const RepWizWindow::Got* end = m_window.End();
    EXPECT_NE(end, nullptr);
    if (end) {
      EXPECT_EQ(end->wParam, w.GetResult());
      EXPECT_EQ(end->lParam, static_cast<intptr_t>(action.GetID()));
      EXPECT_EQ(m_window.m_vGot.front().message, COstrelRepWizard::WM_REPWIZ_TASK_BEGIN);
    }
    return w.GetResult();
  }
  bool HasTable(const char* table) {
    CQVTr tr;
    if (QVSqlFailed(tr.Connect(m_conn.c_str()))) return false;
    bool has = tr.CheckTableExists(table, true) > 0;
    tr.Disconnect();
    return has;
  }
  int32_t Level() {
    COstrelTr tr;
    if (QVSqlFailed(tr.Connect(m_conn.c_str()))) return -1;
    int32_t level = tr.GetRepositoryLevel();
    tr.Disconnect();
    return level;
  }
  // The database as a repository of the given level and nothing else.
  void MakeLevel(int level) { ASSERT_TRUE(tlytest::TestRepository::MakeLevel(m_conn, level)); }

  // A statement on the engine's own connection.
  static bool ExecOn(CQVTr& tr, const std::string& sql) {
    bool ok = COstrelRepQuery::Exec(tr, sql.c_str(), {}, "test") == 0;
    EXPECT_TRUE(QVSqlOk(tr.Commit()));
    return ok;
  }
  static std::string QueryOn(CQVTr& tr, const std::string& sql) {
    std::vector<COstrelRepQuery::Row> rows;
    COstrelRepQuery::Select(tr, sql.c_str(), {}, rows, "test");
    EXPECT_TRUE(QVSqlOk(tr.Commit()));
    return rows.empty() ? "(no row)" : COstrelRepQuery::Text(rows.front(), 0);
  }
  // What a creation killed right after it made the table leaves behind: the
  // dialect's schema script run up to that table, statement by statement.
  void CreateUpTo(const std::string& table) {
    const fs::path script =
        fs::path(tlytest::TestRepository::SqlFolder()) / DialectDir() / ("crt_schema_" + Suffix() + ".sql");
    CQVTr tr;
    ASSERT_LE(static_cast<uint16_t>(tr.Connect(m_conn.c_str())), 1);
    CQVSQLFile file;
    ASSERT_EQ(file.Open(script.string().c_str()), 1);
    SQLStmtT<char> stmt;
    bool made = false;
    while (!made) {
      long rc = file.GetNextStmt(stmt, &tr, nullptr);
      ASSERT_GE(rc, 0);
      if (!stmt.IsEmpty()) {
        const std::string sql = stmt.GetParsedString();
        ASSERT_TRUE(m_db.Exec(sql));
        made = sql.find("CREATE TABLE " + table + " (") != std::string::npos;
      }
      ASSERT_TRUE(made || rc != 1) << table << " is not made by " << script;
    }
    file.Close();
    tr.Disconnect();
  }
  std::string DialectDir() const {
    return GetParam() == ServerKind::SQLite ? "SQLite" : GetParam() == ServerKind::PostgreSQL ? "pg" : "MySQL";
  }
  std::string Suffix() const {
    return GetParam() == ServerKind::SQLite ? "sqlite" : GetParam() == ServerKind::PostgreSQL ? "pg" : "my";
  }
  std::vector<std::string> Summary(const tlytest::LogCapture& log, const std::string& title) {
    std::vector<std::string> lines;
    bool in = false;
    for (const std::string& t : log.Texts({"log", "blank"})) {
      if (t == title) {
        in = true;
        lines.clear();
        continue;
      }
      if (in && t.empty()) in = false;
      if (in) lines.push_back(t);
    }
    return lines;
  }
  // A script folder of the test: the dialect's creation files (the schema
  // file holding the given text) and every lookup file, each harmless.
  fs::path ScratchCreateFolder(const std::string& schema) {
    fs::path root = m_dir / "Sql";
    fs::path d = root / DialectDir();
    WriteRepWizFile(d / ("crt_schema_" + Suffix() + ".sql"), schema);
    WriteRepWizFile(d / ("crt_trigger_" + Suffix() + ".sql"), "-- none\n");
    WriteRepWizFile(d / ("crt_procedure_" + Suffix() + ".sql"), "-- none\n");
    WriteRepWizFile(d / ("preload_std_data_" + Suffix() + ".sql"), "-- none\n");
    for (const char* f : COstrelRepScripts::LOOKUP_FILES) WriteRepWizFile(root / "Shared" / (std::string(f) + ".sql"), "");
    return root;
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  tlytest::OdbcConn m_admin;
  tlytest::OdbcConn m_db;
  std::string m_database;
  std::string m_conn;
  uint32_t m_nEntry = 0;
  RepWizWindow m_window;
};

TEST_P(RepWizTest, CreateRunsEveryFileWritesTheLevelAndLogsTheSummary) {
  auto w = NewWizard();
  EXPECT_EQ(w->GetRepositoryLevel(), 0);
  EXPECT_TRUE(w->AllowCreate());
  EXPECT_FALSE(w->AllowModify());
  EXPECT_FALSE(w->AllowDrop());
  HubCapture hub;
  EXPECT_EQ(Run(*w, REPWIZ_ACTION::CREATE), 0) << hub->Dump();
  std::vector<std::string> lines = Summary(*hub, "Create new repository Summary");
  ASSERT_FALSE(lines.empty()) << hub->Dump();
  EXPECT_EQ(lines.front(), "   1  crt_schema_" + Suffix() + ".sql  OK");
  EXPECT_EQ(lines.back(), QVFormatMessage("%1!4d!  ostrel_right_trim.sql  OK", {static_cast<int32_t>(lines.size())}));
  for (const std::string& l : lines) EXPECT_EQ(l.substr(l.size() - 4), "  OK") << l;
  EXPECT_EQ(Level(), 145);
  w->Disconnect();
  // Read back through the repository's own table classes.
  CQVTr tr;
  ASSERT_LE(static_cast<uint16_t>(tr.Connect(m_conn.c_str())), 1);
  CDOstrelRepository rep(&tr);
  uint64_t count = 0;
  EXPECT_LE(static_cast<uint16_t>(rep.Retrieve("CUR", count)), 1);
  EXPECT_EQ(count, 1u);
  tr.Disconnect();
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ostrel_rs_type where rs_type_cd = 'FOLDER'"), "1");
  // The new repository offers modify and drop, no longer create.
  auto again = NewWizard();
  EXPECT_EQ(again->GetRepositoryLevel(), 145);
  EXPECT_FALSE(again->AllowCreate());
  EXPECT_FALSE(again->AllowUpdate());
  EXPECT_TRUE(again->AllowModify());
  EXPECT_TRUE(again->AllowDrop());
  // ... but not drop when it is the configured repository.
  ASSERT_EQ(COstrelDsSetup::Get().SetRepository(m_nEntry), 0);
  EXPECT_FALSE(again->AllowDrop());

  // Drop with the schema switch finds the dialect's level file.
  COstrelDsSetup::Get().ResetRepository();
  again->SetCreateSchema(true);
  hub->Clear();
  EXPECT_EQ(Run(*again, REPWIZ_ACTION::DROP), 0) << hub->Dump();
  EXPECT_EQ(Summary(*hub, "Drop repository Summary"),
            std::vector<std::string>{"   1  drop_schema_145_" + Suffix() + ".sql  OK"});
  EXPECT_FALSE(HasTable("ostrel_repository"));
  EXPECT_FALSE(HasTable("ostrel_node"));
}

TEST_P(RepWizTest, LevelsAllowTheirActions) {
  MakeLevel(130);
  auto w = NewWizard();
  EXPECT_EQ(w->GetRepositoryLevel(), 130);
  EXPECT_FALSE(w->AllowCreate());
  EXPECT_TRUE(w->AllowUpdate());
  EXPECT_FALSE(w->AllowModify());
  EXPECT_TRUE(w->AllowDrop());
  ASSERT_EQ(COstrelDsSetup::Get().SetRepository(m_nEntry), 0);
  // The entry recorded for the current level is another: level 130 drops.
  EXPECT_EQ(w->AllowDrop(), COstrelDsSetup::Get().GetRepositoryID(145) != static_cast<int32_t>(m_nEntry));
}

TEST_P(RepWizTest, AMissingFileStopsTheListBeforeAnythingRan) {
  fs::path root = ScratchCreateFolder("create table rw_made (x integer);\n");
  fs::remove(root / "Shared" / "ostrel_weekday.sql");
  auto w = NewWizard(root.string());
  HubCapture hub;
  EXPECT_EQ(Run(*w, REPWIZ_ACTION::CREATE), -1);
  EXPECT_TRUE(hub->HasMsg("Failed to Create new repository")) << hub->Dump();
  EXPECT_FALSE(HasTable("rw_made"));
  // Headless the owner was asked and answered none.
  EXPECT_EQ(m_window.m_vAsked, std::vector<std::string>{"ostrel_weekday.sql"});
}

TEST_P(RepWizTest, FailingStatementsGiveWord8AndNoLevel) {
  fs::path root = ScratchCreateFolder(
      "create table ostrel_repository (rep_type_cd char(8) not null primary key, replevel smallint, ctrl_upd_dtm "
      "timestamp null, ctrl_usr_id varchar(256));\ninsert into rw_no_such_table values (1);\n"
      "insert into rw_no_such_table values (2);\ncreate table rw_after (x integer);\n");
  auto w = NewWizard(root.string());
  HubCapture hub;
  EXPECT_EQ(Run(*w, REPWIZ_ACTION::CREATE), COstrelRepWizard::RESULT_STATEMENT_ERRORS) << hub->Dump();
  std::vector<std::string> lines = Summary(*hub, "Create new repository Summary");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "   1  crt_schema_" + Suffix() + ".sql  2 errors");
  EXPECT_TRUE(HasTable("rw_after"));
  EXPECT_EQ(tlytest::Scalar(m_db, "select count(*) from ostrel_repository"), "0");
  EXPECT_TRUE(hub->HasMsg("only partly created")) << hub->Dump();
}

// A creation killed part way, at several moments: repository tables and no
// written level. It is never taken for an older repository: connecting to it
// as the repository is refused, the engine offers neither create nor update,
// only drop; once dropped it may be created again, on the same engine.
TEST_P(RepWizTest, AnUnfinishedCreationIsRefusedAndCanOnlyBeDroppedThenCreated) {
  const char* const killedAfter[] = {"ostrel_repository", "ostrel_dbms_include", "ostrel_insert_nulls",
                                     "ostrel_decimals_math", "ostrel_node_column"};
  for (const char* table : killedAfter) {
    SCOPED_TRACE(std::string("killed after creating ") + table);
    CreateUpTo(table);
    HubCapture hub;
    auto w = NewWizard();
    EXPECT_EQ(w->GetRepositoryLevel(), COstrelTr::LEVEL_INCOMPLETE);
    EXPECT_FALSE(w->AllowCreate());
    EXPECT_FALSE(w->AllowUpdate());
    EXPECT_FALSE(w->AllowModify());
    EXPECT_TRUE(w->AllowDrop());
    EXPECT_TRUE(hub->HasLog("Data source 'Wizard' holds repository tables but no repository level")) << hub->Dump();
    {
      tagDataSourceEntry e;
      ASSERT_EQ(COstrelDsSetup::Get().GetEntry(m_nEntry, e), 0);
      int level = 0;
      EXPECT_EQ(COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level), -1);
      EXPECT_EQ(level, COstrelTr::LEVEL_INCOMPLETE);
      EXPECT_TRUE(hub->HasMsg("its creation did not finish, so it is not used as a repository")) << hub->Dump();
      COstrelComFcd::DestroyInstance();
    }
    w->SetCreateSchema(true);
    EXPECT_EQ(Run(*w, REPWIZ_ACTION::DROP), 0) << hub->Dump();
    EXPECT_EQ(Summary(*hub, "Drop repository Summary"),
              std::vector<std::string>{"   1  drop_schema_145_" + Suffix() + ".sql  OK"});
    EXPECT_FALSE(HasTable(table));
    EXPECT_FALSE(HasTable("ostrel_cmp_type"));
    EXPECT_EQ(w->GetRepositoryLevel(), 0);
    EXPECT_TRUE(w->AllowCreate());
    EXPECT_FALSE(w->AllowDrop());
    if (std::string(table) == "ostrel_decimals_math") {
      EXPECT_EQ(Run(*w, REPWIZ_ACTION::CREATE), 0) << hub->Dump();
      EXPECT_EQ(Level(), 145);
      EXPECT_EQ(w->GetRepositoryLevel(), 145);
      EXPECT_EQ(Run(*w, REPWIZ_ACTION::DROP), 0) << hub->Dump();
      EXPECT_EQ(Level(), 0);
    }
  }
}

// Drop removes the repository's own tables where the creation made them,
// never a table of the same name elsewhere: on PostgreSQL one in the user's
// schema, which comes first in the search path; on SQLite a temporary table
// (on the engine's own connection, the only one that would see it); on
// MariaDB one in another database of the server.
TEST_P(RepWizTest, DropRemovesOnlyTheRepositorysOwnTables) {
  auto w = NewWizard();
  HubCapture hub;
  ASSERT_EQ(Run(*w, REPWIZ_ACTION::CREATE), 0) << hub->Dump();
  w = NewWizard();
  std::string mine;
  std::string otherDb;
  switch (GetParam()) {
    case ServerKind::PostgreSQL: {
      // "$user" comes first in the default search path.
      const std::string user = tlytest::Scalar(m_db, "select current_user");
      ASSERT_TRUE(m_db.Exec("create schema \"" + user + "\""));
      mine = "\"" + user + "\".ostrel_node";
      ASSERT_TRUE(m_db.Exec("create table " + mine + " (keep integer)"));
      ASSERT_TRUE(m_db.Exec("insert into " + mine + " values (7)"));
      w = NewWizard();
      break;
    }
    case ServerKind::SQLite:
      mine = "temp.ostrel_node";
      ASSERT_TRUE(ExecOn(w->GetDs(), "create temporary table ostrel_node (keep integer)"));
      ASSERT_TRUE(ExecOn(w->GetDs(), "insert into temp.ostrel_node values (7)"));
      break;
    default:
      otherDb = m_database + "_user";
      mine = otherDb + ".ostrel_node";
      ASSERT_TRUE(m_admin.Exec("create database " + otherDb));
      ASSERT_TRUE(m_admin.Exec("create table " + mine + " (keep integer)"));
      ASSERT_TRUE(m_admin.Exec("insert into " + mine + " values (7)"));
      break;
  }
  EXPECT_EQ(w->GetRepositoryLevel(), 145);
  w->SetCreateSchema(true);
  hub->Clear();
  EXPECT_EQ(Run(*w, REPWIZ_ACTION::DROP), 0) << hub->Dump();
  EXPECT_EQ(QueryOn(w->GetDs(), "select keep from " + mine), "7");
  const char* repositoryTables =
      GetParam() == ServerKind::SQLite       ? "select count(*) from sqlite_master where name like 'ostrel%'"
      : GetParam() == ServerKind::PostgreSQL ? "select count(*) from pg_tables where schemaname = 'public' and "
                                               "tablename like 'ostrel%'"
                                             : "select count(*) from information_schema.tables where table_schema = "
                                               "database() and table_name like 'ostrel%'";
  EXPECT_EQ(tlytest::Scalar(m_db, repositoryTables), "0");
  // The connection's own search path is as it was.
  if (GetParam() == ServerKind::PostgreSQL) {
    EXPECT_EQ(QueryOn(w->GetDs(), "select current_setting('search_path')"), "\"$user\", public");
  }
  if (!otherDb.empty()) m_admin.Exec("drop database " + otherDb);
}

// Made without an owner window (the embedded repository at start-up), a
// creation has nobody to ask whether to go on after a failed statement: it
// stops at the first, which it reports once, instead of failing every
// statement after it (as a full disk would make them).
TEST_P(RepWizTest, WithNobodyToAskACreationStopsAtItsFirstFailedStatement) {
  auto run = [](COstrelRepWizard& w) {
    w.SetAction(REPWIZ_ACTION::CREATE);
    EXPECT_EQ(w.CreateRepository(COstrelRepWizard::KEEP_LOG), 0);
    w.Join();
    return w.GetResult();
  };
  {
    fs::path root = ScratchCreateFolder(
        "create table rw_first (x integer);\ninsert into rw_no_such_table values (1);\n"
        "insert into rw_no_such_table values (2);\ncreate table rw_after (x integer);\n");
    COstrelRepWizard w(m_nEntry, nullptr);
    w.SetSqlFolder(root.string());
    ASSERT_EQ(w.Connect(), 0);
    HubCapture hub;
    EXPECT_EQ(run(w), -1) << hub->Dump();
    EXPECT_EQ(w.GetTaskList().front().m_nErrors, 1);
    EXPECT_TRUE(HasTable("rw_first"));
    EXPECT_FALSE(HasTable("rw_after"));
    // The statement's error once, then the outcome and what it left.
    EXPECT_EQ(hub->Texts({"diag"}).size(), 1u) << hub->Dump();
    EXPECT_EQ(hub->Count(LOGTYPE::ERR), 3u) << hub->Dump();
    EXPECT_TRUE(hub->HasMsg("Failed to Create new repository")) << hub->Dump();
    EXPECT_TRUE(hub->HasMsg("only partly created")) << hub->Dump();
    EXPECT_EQ(Level(), 0);
    w.Disconnect();
  }
  if (GetParam() != ServerKind::SQLite) return;
  // SQLite: the database may grow by a few pages only, as on a full disk.
  COstrelRepWizard w(m_nEntry, nullptr);
  w.SetSqlFolder(tlytest::TestRepository::SqlFolder());
  w.SetScratch("/where/it/was/meant/to/go.db");
  ASSERT_EQ(w.Connect(), 0);
  ASSERT_TRUE(ExecOn(w.GetDs(), "drop table rw_first"));
  const int pages = std::stoi(QueryOn(w.GetDs(), "PRAGMA page_count"));
  ASSERT_TRUE(ExecOn(w.GetDs(), "PRAGMA max_page_count = " + std::to_string(pages + 3)));
  HubCapture hub;
  EXPECT_EQ(run(w), -1) << hub->Dump();
  size_t failed = 0;
  for (const auto& t : w.GetTaskList()) failed += t.m_nErrors;
  EXPECT_EQ(failed, 1u);
  // The cause once and the outcome: nothing of a database that is thrown away.
  EXPECT_EQ(hub->Count(LOGTYPE::ERR), 2u) << hub->Dump();
  EXPECT_TRUE(hub->Has("database or disk is full")) << hub->Dump();
  EXPECT_TRUE(hub->HasMsg("Failed to Create new repository in /where/it/was/meant/to/go.db: nothing was kept"))
      << hub->Dump();
  EXPECT_FALSE(hub->Has("only partly created")) << hub->Dump();
  w.Disconnect();
}

// Stops its worker when a line with the text is logged on it.
class StopOnLoading : public tlytest::LogCapture {
 public:
  explicit StopOnLoading(std::string text) : m_strText(std::move(text)) {}
  int32_t Log(const LOGTYPE& level, const char* text) override {
    if (text && std::string(text).find(m_strText) != std::string::npos)
      if (CQVThread* w = CQVThread::GetWorkerThread()) w->SignalStop();
    return tlytest::LogCapture::Log(level, text);
  }

 private:
  std::string m_strText;
};

TEST_P(RepWizTest, ACanceledScriptAnsweredNoStopsTheRunAsCanceled) {
  fs::path root = ScratchCreateFolder(
      "create table ostrel_repository (rep_type_cd char(8) not null primary key, replevel smallint, ctrl_upd_dtm "
      "timestamp null, ctrl_usr_id varchar(256));\ncreate table rw_first (x integer);\n"
      "create table rw_second (x integer);\n");
  auto w = NewWizard(root.string());
  StopOnLoading stopper("crt_schema_");
  CQVMsg::Get().AddLog(&stopper);
  HubCapture hub;
  int32_t result = Run(*w, REPWIZ_ACTION::CREATE);
  CQVMsg::Get().RemoveLog(&stopper);
  EXPECT_EQ(result, COstrelRepWizard::RESULT_CANCELED) << hub->Dump();
  EXPECT_TRUE(hub->HasMsg("Create new repository was canceled")) << hub->Dump();
  std::vector<std::string> lines = Summary(*hub, "Create new repository Summary");
  EXPECT_EQ(lines, std::vector<std::string>{"   1  crt_schema_" + Suffix() + ".sql  Canceled"});
  EXPECT_FALSE(HasTable("rw_first"));
  EXPECT_EQ(Level(), 0);
}

// Step files of a test script folder: each step records its level; the step
// to 143 makes a table first, then inserts (and, when asked, fails and goes
// on with one more insert).
class RepWizUpdateTest : public RepWizTest {
 protected:
  fs::path StepFolder(const std::string& step143) {
    fs::path root = m_dir / "Steps";
    fs::remove_all(root);
    fs::path d = root / DialectDir();
    WriteRepWizFile(d / ("preload_std_data_" + Suffix() + ".sql"), "-- nothing to preload\n");
    for (int a = 141; a < 145; ++a) {
      const std::string from = std::to_string(a), to = std::to_string(a + 1);
      if (a < 143)
        WriteRepWizFile(d / ("alter_schema_" + from + "_" + to + "_" + Suffix() + ".sql"),
                        "create table rw_step_" + to + " (x integer);\n");
      std::string upd = "insert into rw_steps (lvl) values (" + to + ");\n";
      if (to == "143") upd += step143;
      WriteRepWizFile(root / "Shared" / to / ("upd_rep_" + from + "_" + to + ".sql"), upd);
    }
    // The lookup files the step to 145 loads after its script.
    for (const char* f : {"ostrel_dbms_object", "ostrel_dbms_sql_key", "ostrel_dbms_column_code", "ostrel_replevel"})
      WriteRepWizFile(root / "Shared" / (std::string(f) + ".sql"), "-- none\n");
    return root;
  }
  std::vector<std::string> Steps() {
    tlytest::Result rows;
    EXPECT_TRUE(m_db.Query("select lvl from rw_steps order by lvl", &rows));
    std::vector<std::string> out;
    for (const auto& r : rows.rows) out.push_back(*r[0]);
    return out;
  }
};

// A step that fails part way is taken up by the next update without anyone
// undoing it by hand: undone as a whole where DDL is transactional, resumed
// at the failed statement elsewhere. Either way every statement of the step
// has run once when the update completes.
TEST_P(RepWizUpdateTest, AFailedStepIsTakenUpByTheNextUpdate) {
  MakeLevel(141);
  ASSERT_TRUE(m_db.Exec("create table rw_steps (lvl integer)"));
  {
    auto w = NewWizard(StepFolder("insert into rw_no_such_table values (1);\ninsert into rw_steps (lvl) values "
                                  "(1431);\n")
                           .string());
    EXPECT_TRUE(w->AllowUpdate());
    HubCapture hub;
    EXPECT_EQ(Run(*w, REPWIZ_ACTION::UPDATE), -1) << hub->Dump();
    std::vector<std::string> lines = Summary(*hub, "Update repository Summary");
    EXPECT_EQ(lines, (std::vector<std::string>{"   1  update from level 141 to 142  OK",
                                               "   2  update from level 142 to 143  1 errors"}))
        << hub->Dump();
    EXPECT_TRUE(hub->HasMsg("Repository level 143 was not written: a statement of the update from level 142 failed"))
        << hub->Dump();
    EXPECT_EQ(Level(), 142);
    EXPECT_EQ(w->GetRepositoryLevel(), 142);
    // Nothing after the failed statement ran.
    for (const std::string& v : Steps()) EXPECT_NE(v, "1431");
  }
  // The failing statement mended where it stood; nothing undone by hand.
  auto w = NewWizard(StepFolder("insert into rw_steps (lvl) values (1430);\ninsert into rw_steps (lvl) values "
                                "(1431);\n")
                         .string());
  EXPECT_EQ(w->GetRepositoryLevel(), 142);
  HubCapture hub;
  EXPECT_EQ(Run(*w, REPWIZ_ACTION::UPDATE), 0) << hub->Dump();
  EXPECT_EQ(Summary(*hub, "Update repository Summary"),
            (std::vector<std::string>{"   1  update from level 142 to 143  OK", "   2  update from level 143 to 144  OK",
                                      "   3  update from level 144 to 145  OK"}));
  EXPECT_EQ(Steps(), (std::vector<std::string>{"142", "143", "144", "145", "1430", "1431"}));
  EXPECT_TRUE(HasTable("rw_step_143"));
  EXPECT_EQ(Level(), 145);
  // No record of a step is left once it completed.
  if (HasTable(COstrelRepWizard::STEP_PROGRESS_TABLE)) {
    EXPECT_EQ(tlytest::Scalar(m_db, std::string("select count(*) from ") + COstrelRepWizard::STEP_PROGRESS_TABLE),
              "0");
  }
}

// A repository an earlier build made at level 144 lacks lookup rows shipped
// since then (the object SQL of schema objects, its key and code columns) or
// holds older ones. The update to the current level brings every lookup
// table to what a new repository holds, keeps the rows the user added, and
// a second update finds nothing to do. A step that failed part way is taken
// up again and still ends with each row once.
class RepWizLookupUpdateTest : public RepWizTest {
 protected:
  // Every lookup table's rows without their audit columns, one line a row
  // led by its table, sorted.
  static std::vector<std::string> LookupRows(tlytest::OdbcConn& db) {
    std::vector<std::string> out;
    for (const char* table : COstrelRepScripts::LOOKUP_FILES) {
      // Not a table: rows of ostrel_dbms_object every product falls back on.
      if (std::string(table) == "ostrel_dbms_object_std") continue;
      tlytest::Result r;
      EXPECT_TRUE(db.Query(std::string("select * from ") + table, &r));
      std::vector<std::string> lines;
      for (const auto& row : r.rows) {
        std::string line = std::string(table) + ":";
        for (size_t i = 0; i < row.size(); ++i)
          if (r.columns[i].rfind("ctrl_", 0) != 0) line += " " + r.columns[i] + "=" + row[i].value_or("<null>");
        lines.push_back(line);
      }
      out.insert(out.end(), lines.begin(), lines.end());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // The rows one side holds and the other lacks, named.
  static ::testing::AssertionResult SameRows(const std::vector<std::string>& actual,
                                             const std::vector<std::string>& expected) {
    std::vector<std::string> extra, missing;
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(missing));
    if (extra.empty() && missing.empty()) return ::testing::AssertionSuccess();
    auto result = ::testing::AssertionFailure();
    for (const std::string& r : extra) result << "\n  not in a new repository: " << r.substr(0, 200);
    for (const std::string& r : missing) result << "\n  missing: " << r.substr(0, 200);
    return result;
  }
  // Rows a user added to the object SQL tables: an object kind the program
  // ships nothing for, and a code of a kind whose codes it does not ship.
  static std::vector<std::string> UserRows() {
    return {"insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql_name_col, object_sql) "
            "values ('PG', 'VIEW', 'RS', 'view_name', 'select viewname as view_name from pg_views')",
            "insert into ostrel_dbms_sql_key (dbms_cd, object_type_cd, sql_type_cd, key_col) values ('PG', 'VIEW', "
            "'RS', 'view_name')",
            "insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, "
            "description) values ('MARIADB', 'TRIGGER', 'RS', 'status', '0', 'Off')"};
  }
  std::vector<std::string> FreshRows() {
    tlytest::TestRepository fresh(GetParam());
    EXPECT_EQ(fresh.Error(), "");
    tlytest::OdbcConn db;
    EXPECT_TRUE(db.Connect(fresh.ConnString()));
    for (const std::string& sql : UserRows()) EXPECT_TRUE(db.Exec(sql));
    return LookupRows(db);
  }
};

TEST_P(RepWizLookupUpdateTest, AnUpdateFrom144BringsTheShippedLookupRowsAndKeepsTheUsers) {
  struct Case {
    const char* what;
    std::vector<std::string> sql;  // what the earlier build left, besides its level
  };
  const Case cases[] = {
      {"made by the first build of level 144",
       {"delete from ostrel_dbms_object", "delete from ostrel_dbms_sql_key", "delete from ostrel_dbms_column_code",
        "delete from ostrel_replevel", "insert into ostrel_replevel (replevel, description) values (144, "
        "'Repository level 144')",
        "insert into ostrel_node_type (node_type_cd, description) values ('DUMMY', '')",
        "insert into ostrel_node_type (node_type_cd, description) values ('BUSY', '')",
        "insert into ostrel_node_type (node_type_cd, description) values ('SENT', 'Sentinel')"}},
      {"made by a later build of level 144",
       {"update ostrel_dbms_object set object_sql = 'select 1' where dbms_cd = 'SQLITE' and object_type_cd = "
        "'TRIGGER'",
        "delete from ostrel_dbms_object where dbms_cd = 'PG' and object_type_cd = 'PROC'",
        "insert into ostrel_dbms_sql_key (dbms_cd, object_type_cd, sql_type_cd, key_col) values ('SQLITE', 'CKT', "
        "'RS', 'table_cat')",
        "update ostrel_dbms_column_code set image_id = 'IDB_PROC' where code = '2'",
        "update ostrel_replevel set replevel = 144, description = 'Repository level 144'"}},
  };
  const std::vector<std::string> fresh = FreshRows();
  ASSERT_FALSE(fresh.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto w = NewWizard();
      HubCapture hub;
      ASSERT_EQ(Run(*w, REPWIZ_ACTION::CREATE), 0) << hub->Dump();
    }
    for (const std::string& sql : c.sql) ASSERT_TRUE(m_db.Exec(sql));
    for (const std::string& sql : UserRows()) ASSERT_TRUE(m_db.Exec(sql));
    ASSERT_TRUE(m_db.Exec("update ostrel_repository set replevel = 144 where rep_type_cd = 'CUR'"));
    ASSERT_FALSE(SameRows(LookupRows(m_db), fresh));

    auto w = NewWizard();
    EXPECT_EQ(w->GetRepositoryLevel(), 144);
    {
      HubCapture hub;
      EXPECT_EQ(COstrelRepScripts::CheckRepository(w->GetDs(), "Repo"), -1);
      EXPECT_TRUE(hub->HasMsg("its repository level is 144, where this program uses level 145")) << hub->Dump();
      EXPECT_TRUE(QVSqlOk(w->GetDs().Commit()));
    }
    EXPECT_TRUE(w->AllowUpdate());
    HubCapture hub;
    EXPECT_EQ(Run(*w, REPWIZ_ACTION::UPDATE), 0) << hub->Dump();
    EXPECT_EQ(Summary(*hub, "Update repository Summary"),
              std::vector<std::string>{"   1  update from level 144 to 145  OK"})
        << hub->Dump();
    EXPECT_EQ(Level(), 145);
    EXPECT_TRUE(SameRows(LookupRows(m_db), fresh));

    // A second update has nothing to do and changes nothing.
    auto again = NewWizard();
    EXPECT_EQ(again->GetRepositoryLevel(), 145);
    EXPECT_FALSE(again->AllowUpdate());
    hub->Clear();
    EXPECT_EQ(Run(*again, REPWIZ_ACTION::UPDATE), 0) << hub->Dump();
    EXPECT_EQ(Summary(*hub, "Update repository Summary"), std::vector<std::string>{});
    EXPECT_TRUE(SameRows(LookupRows(m_db), fresh));

    again->SetCreateSchema(true);
    EXPECT_EQ(Run(*again, REPWIZ_ACTION::DROP), 0) << hub->Dump();
    EXPECT_EQ(Level(), 0);
  }
}

TEST_P(RepWizLookupUpdateTest, AStepFrom144ThatFailedPartWayFinishesWhenTakenUpAgain) {
  const std::vector<std::string> fresh = FreshRows();
  {
    auto w = NewWizard();
    HubCapture hub;
    ASSERT_EQ(Run(*w, REPWIZ_ACTION::CREATE), 0) << hub->Dump();
  }
  ASSERT_TRUE(m_db.Exec("delete from ostrel_dbms_object"));
  ASSERT_TRUE(m_db.Exec("delete from ostrel_dbms_sql_key"));
  for (const std::string& sql : UserRows()) ASSERT_TRUE(m_db.Exec(sql));
  ASSERT_TRUE(m_db.Exec("update ostrel_repository set replevel = 144 where rep_type_cd = 'CUR'"));

  // The installed scripts, one of whose lookup files fails at its end: the
  // rows before it have gone in by then.
  const fs::path copy = m_dir / "Sql";
  fs::remove_all(copy);
  fs::copy(tlytest::TestRepository::SqlFolder(), copy, fs::copy_options::recursive);
  const fs::path keys = copy / "Shared" / "ostrel_dbms_sql_key.sql";
  std::ofstream(keys, std::ios::app) << "insert into rw_no_such_table values (1);\n";
  {
    auto w = NewWizard(copy.string());
    HubCapture hub;
    EXPECT_EQ(Run(*w, REPWIZ_ACTION::UPDATE), -1) << hub->Dump();
    EXPECT_TRUE(hub->HasMsg("Repository level 145 was not written")) << hub->Dump();
    EXPECT_EQ(Level(), 144);
  }
  fs::copy_file(fs::path(tlytest::TestRepository::SqlFolder()) / "Shared" / "ostrel_dbms_sql_key.sql", keys,
                fs::copy_options::overwrite_existing);
  auto w = NewWizard(copy.string());
  EXPECT_EQ(w->GetRepositoryLevel(), 144);
  HubCapture hub;
  EXPECT_EQ(Run(*w, REPWIZ_ACTION::UPDATE), 0) << hub->Dump();
  EXPECT_EQ(Level(), 145);
  EXPECT_TRUE(SameRows(LookupRows(m_db), fresh));
  if (HasTable(COstrelRepWizard::STEP_PROGRESS_TABLE)) {
    EXPECT_EQ(tlytest::Scalar(m_db, std::string("select count(*) from ") + COstrelRepWizard::STEP_PROGRESS_TABLE),
              "0");
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, RepWizTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, RepWizUpdateTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, RepWizLookupUpdateTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

// ---- without a database

TEST(RepWizActionTest, CodesAndIds) {
  EXPECT_TRUE(REPWIZ_ACTION::GetFromCD("DROP  ").Is(REPWIZ_ACTION::DROP));
  EXPECT_TRUE(REPWIZ_ACTION::GetFromCD("CRT").Is(REPWIZ_ACTION::CREATE));
  EXPECT_TRUE(REPWIZ_ACTION::GetFromCD("drop").Is(REPWIZ_ACTION::NONE));
  EXPECT_TRUE(REPWIZ_ACTION::GetFromCD(nullptr).Is(REPWIZ_ACTION::NONE));
  EXPECT_TRUE(REPWIZ_ACTION::GetFromID(7).Is(REPWIZ_ACTION::NONE));
  EXPECT_TRUE(REPWIZ_ACTION::GetFromID(4).Is(REPWIZ_ACTION::DROP));
  EXPECT_STREQ(REPWIZ_ACTION::UPDATE.GetVerb(), "Create");
  EXPECT_STREQ(REPWIZ_ACTION::Restore.GetShortDescription(), "Restore Firebird database");
  EXPECT_EQ(REPWIZ_ACTION::Restore.GetID(), 6u);
  ASSERT_EQ(REPWIZ_ACTION::m_vRepWizAction.size(), 7u);
  for (uint32_t id = 0; id < 7; ++id) EXPECT_EQ(REPWIZ_ACTION::m_vRepWizAction[id]->GetID(), id);
}

TEST(RepWizLevelsTest, UpdatableLevels) {
  COstrelRepWizard w(0, nullptr);
  EXPECT_TRUE(w.CanUpdateRepositoryLevel(144, 145));
  EXPECT_TRUE(w.CanUpdateRepositoryLevel(145, 145));
  EXPECT_TRUE(w.CanUpdateRepositoryLevel(111, 145));
  EXPECT_FALSE(w.CanUpdateRepositoryLevel(110, 145));
  EXPECT_FALSE(w.CanUpdateRepositoryLevel(144, 146));
}

class RepFileNameTest : public ::testing::Test {
 protected:
  void SetUp() override { COstrelRepScripts::ClearRememberedFolder(); }
  void TearDown() override { COstrelRepScripts::ClearRememberedFolder(); }
  tlytest::TempDir m_dir;
};

TEST_F(RepFileNameTest, NamesAndFoldersFilesAreLookedFor) {
  fs::path root = fs::path(m_dir.Path()) / "Sql";
  struct Case {
    const char* name;
    const char* base;
    const DBMSTYPE* dbms;
    uint32_t flags;
    int from, to;
    const char* suffix;
    std::vector<std::string> present;  // files made, first wins
    std::string expected;              // relative to Sql; empty: not found
  };
  const uint32_t S = COstrelRepScripts::SEARCH_SHARED, L = COstrelRepScripts::SEARCH_LEVEL_FOLDER,
                 D = COstrelRepScripts::SEARCH_DIALECT_NAMED, N = COstrelRepScripts::SEARCH_NO_ASK;
  const Case cases[] = {
      {"shared lookup of a step, level folder first", "ostrel_dbms", &DBMSTYPE::Postgres, S, 112, 113, nullptr,
       {"Shared/113/ostrel_dbms_113.sql", "Shared/ostrel_dbms.sql"}, "Shared/113/ostrel_dbms_113.sql"},
      {"shared lookup of a step, plain name next", "ostrel_dbms", &DBMSTYPE::Postgres, S, 112, 113, nullptr,
       {"Shared/ostrel_dbms.sql"}, "Shared/ostrel_dbms.sql"},
      {"shared lookup to the current level: plain name only", "ostrel_dbms", &DBMSTYPE::Postgres, S, 144, 145,
       nullptr, {"Shared/145/ostrel_dbms_145.sql"}, ""},
      {"alter_schema with a suffix", "alter_schema", &DBMSTYPE::Postgres, 0, 115, 116, "a",
       {"pg/alter_schema_115_116_a_pg.sql"}, "pg/alter_schema_115_116_a_pg.sql"},
      {"upd_rep of the shared level folder", "upd_rep", &DBMSTYPE::MariaDB, S | L, 130, 131, nullptr,
       {"Shared/131/upd_rep_130_131.sql"}, "Shared/131/upd_rep_130_131.sql"},
      {"upd_rep of the dialect folder", "upd_rep", &DBMSTYPE::SQLite, N, 133, 134, nullptr,
       {"SQLite/upd_rep_133_134_sqlite.sql"}, "SQLite/upd_rep_133_134_sqlite.sql"},
      {"dialect-named lookup", "ostrel_dbms_object", &DBMSTYPE::Postgres, D, 124, 125, nullptr,
       {"pg/ostrel_dbms_object_pg_125.sql"}, "pg/ostrel_dbms_object_pg_125.sql"},
      {"old drop file", "drop_repository_105", &DBMSTYPE::Postgres, N, -1, -1, nullptr,
       {"pg/drop_repository_105_pg.sql"}, "pg/drop_repository_105_pg.sql"},
      {"a name that climbs out", "../../etc/passwd", &DBMSTYPE::Postgres, S, -1, -1, nullptr, {}, ""},
      {"a name with a separator", "a;b", &DBMSTYPE::Postgres, 0, -1, -1, nullptr, {}, ""},
      {"a suffix that climbs out", "alter_schema", &DBMSTYPE::Postgres, 0, 115, 116, "../x", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    for (const std::string& f : c.present) WriteRepWizFile(root / f, "");
    COstrelRepScripts scripts(root.string());
    std::string path, name;
    bool found = scripts.FindSQLFile(path, name, c.base, *c.dbms, c.flags | N, c.from, c.to, c.suffix);
    EXPECT_EQ(found, !c.expected.empty());
    if (found) {
      EXPECT_EQ(fs::path(path), fs::canonical(root) / c.expected);
      EXPECT_EQ(name, fs::path(c.expected).filename().string());
    }
  }
}

TEST_F(RepFileNameTest, AFileTheUserLocatedMakesItsParentTheOnlyFolder) {
  fs::path installed = fs::path(m_dir.Path()) / "Sql";
  fs::path mine = fs::path(m_dir.Path()) / "Mine";
  WriteRepWizFile(installed / "pg" / "crt_schema_pg.sql", "");
  WriteRepWizFile(installed / "pg" / "crt_trigger_pg.sql", "");
  WriteRepWizFile(mine / "pg" / "crt_grantee_pg.sql", "");
  WriteRepWizFile(mine / "pg" / "crt_permission_pg.sql", "");
  COstrelRepScripts scripts(installed.string());
  std::vector<std::string> asked;
  scripts.SetLocateFile([&](const std::string& name) {
    asked.push_back(name);
    return (mine / "pg" / name).string();
  });
  std::string path, name;
  ASSERT_TRUE(scripts.FindSQLFile(path, name, "crt_grantee", DBMSTYPE::Postgres, 0));
  EXPECT_EQ(asked, std::vector<std::string>{"crt_grantee_pg.sql"});
  EXPECT_EQ(fs::path(COstrelRepScripts::GetRememberedFolder()), mine);
  // Later searches look only there, without asking.
  scripts.SetLocateFile(nullptr);
  EXPECT_TRUE(scripts.FindSQLFile(path, name, "crt_permission", DBMSTYPE::Postgres, 0));
  EXPECT_EQ(fs::path(path), mine / "pg" / "crt_permission_pg.sql");
  EXPECT_FALSE(scripts.FindSQLFile(path, name, "crt_trigger", DBMSTYPE::Postgres, 0));
}

// A located file of a shared level folder (<Sql>/Shared/<level>/<name>)
// makes the folder that holds its Shared folder the only script folder: the
// next step's script and the shared lookup files are found there too,
// without asking again.
TEST_F(RepFileNameTest, AFileOfASharedLevelFolderTheUserLocatedMakesItsScriptFolderTheOnlyOne) {
  fs::path installed = fs::path(m_dir.Path()) / "Sql";
  fs::path mine = fs::path(m_dir.Path()) / "Mine";
  WriteRepWizFile(installed / "Shared" / "ostrel_dbms_object.sql", "");
  WriteRepWizFile(mine / "Shared" / "144" / "upd_rep_143_144.sql", "");
  WriteRepWizFile(mine / "Shared" / "145" / "upd_rep_144_145.sql", "");
  WriteRepWizFile(mine / "Shared" / "ostrel_dbms_object.sql", "");
  COstrelRepScripts scripts(installed.string());
  std::vector<std::string> asked;
  scripts.SetLocateFile([&](const std::string& name) {
    asked.push_back(name);
    return (mine / "Shared" / "144" / name).string();
  });
  const uint32_t S = COstrelRepScripts::SEARCH_SHARED, L = COstrelRepScripts::SEARCH_LEVEL_FOLDER;
  std::string path, name;
  ASSERT_TRUE(scripts.FindSQLFile(path, name, "upd_rep", DBMSTYPE::SQLite, S | L, 143, 144));
  EXPECT_EQ(fs::path(COstrelRepScripts::GetRememberedFolder()), mine);
  EXPECT_TRUE(scripts.FindSQLFile(path, name, "upd_rep", DBMSTYPE::SQLite, S | L, 144, 145));
  EXPECT_EQ(fs::path(path), mine / "Shared" / "145" / "upd_rep_144_145.sql");
  EXPECT_TRUE(scripts.FindSQLFile(path, name, "ostrel_dbms_object", DBMSTYPE::SQLite, S, 144, 145));
  EXPECT_EQ(fs::path(path), mine / "Shared" / "ostrel_dbms_object.sql");
  EXPECT_EQ(asked, std::vector<std::string>{"upd_rep_143_144.sql"});
}

}  // namespace

// ---- the comparison roots of a level-124 repository

namespace {

class RootConversionTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    m_rep = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_rep);
    ASSERT_TRUE(m_db.Connect(m_rep->ConnString()));
    tagDataSourceEntry e;
    e.m_strName = "Roots";
    e.m_strParams = dstest::ServerParams(m_rep->ConnString(), &e.m_strUser, &e.m_strPassword);
    m_nEntry = COstrelDsSetup::Get().AddEntry(e);
    ASSERT_NE(m_nEntry, static_cast<uint32_t>(-1));
  }
  void TearDown() override {
    if (m_db.Connected()) {
      m_db.Exec(GetParam() == ServerKind::PostgreSQL ? "drop trigger if exists rw_refuse on ostrel_node_resultset"
                                                    : "drop trigger if exists rw_refuse");
      m_db.Disconnect();
    }
    m_rep.reset();
    DsTest::TearDown();
  }
  std::string Q(const std::string& sql) { return tlytest::Scalar(m_db, sql); }
  int32_t NewResultSet() {
    EXPECT_TRUE(m_db.Exec("insert into ostrel_resultset (rs_type_cd) values ('TABLE')"));
    return std::stoi(Q("select max(rs_oid) from ostrel_resultset"));
  }
  int32_t NewDataSource(const char* name) {
    EXPECT_TRUE(m_db.Exec(std::string("insert into ostrel_data_source (dbms_name, database_name) values ('x', '") +
                          name + "')"));
    return std::stoi(Q(std::string("select ds_oid from ostrel_data_source where database_name = '") + name + "'"));
  }
  void Xref(int32_t a, int32_t b) {
    EXPECT_TRUE(m_db.Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, upd_ind) values (" +
                          std::to_string(a) + ", " + std::to_string(b) + ", 1)"));
  }
  // A root comparing d0 (the lower id) with d1, each side its own result set.
  struct Root {
    int32_t node, rs0, rs1;
  };
  Root NewRoot(const char* name, int32_t d0, int32_t d1) {
    Root r;
    EXPECT_TRUE(m_db.Exec(std::string("insert into ostrel_node (node_name, node_type_cd) values ('") + name +
                          "', 'CMPRSNRT')"));
    r.node = std::stoi(Q(std::string("select node_no from ostrel_node where node_name = '") + name + "'"));
    r.rs0 = NewResultSet();
    r.rs1 = NewResultSet();
    Xref(r.rs0, r.rs1);
    Xref(r.rs1, r.rs0);
    auto row = [&](int32_t a, int32_t b, int32_t ra, int32_t rb) {
      EXPECT_TRUE(m_db.Exec("insert into ostrel_node_resultset (node_no, ds_oid, ds_oid_other, rs_oid, rs_oid_other) "
                            "values (" +
                            std::to_string(r.node) + ", " + std::to_string(a) + ", " + std::to_string(b) + ", " +
                            std::to_string(ra) + ", " + std::to_string(rb) + ")"));
    };
    row(d0, d1, r.rs0, r.rs1);
    if (d0 != d1) row(d1, d0, r.rs1, r.rs0);
    return r;
  }
  std::string NodeSets(int32_t node, int32_t d0, int32_t d1) {
    return Q("select rs_oid from ostrel_node_resultset where node_no = " + std::to_string(node) + " and ds_oid = " +
             std::to_string(d0) + " and ds_oid_other = " + std::to_string(d1)) +
           "," +
           Q("select rs_oid_other from ostrel_node_resultset where node_no = " + std::to_string(node) +
             " and ds_oid = " + std::to_string(d0) + " and ds_oid_other = " + std::to_string(d1));
  }
  std::string RootOf(int32_t ds) {
    return Q("select root_rs_oid from ostrel_data_source where ds_oid = " + std::to_string(ds));
  }
  std::string Exists(int32_t rs) { return Q("select count(*) from ostrel_resultset where rs_oid = " + std::to_string(rs)); }
  std::string RefuseNode(int32_t node) {
    const std::string n = std::to_string(node);
    switch (GetParam()) {
      case ServerKind::SQLite:
        return "create trigger rw_refuse before update on ostrel_node_resultset when old.node_no = " + n +
               " begin select raise(abort, 'refused'); end";
      case ServerKind::PostgreSQL:
        EXPECT_TRUE(m_db.Exec("create or replace function rw_refuse() returns trigger as $$ begin raise exception "
                              "'refused'; end $$ language plpgsql"));
        return "create trigger rw_refuse before update on ostrel_node_resultset for each row when (old.node_no = " + n +
               ") execute function rw_refuse()";
      default:
        return "create trigger rw_refuse before update on ostrel_node_resultset for each row begin if old.node_no = " +
               n + " then signal sqlstate '45000' set message_text = 'refused'; end if; end";
    }
  }
  int32_t Convert(int64_t& errors, HubCapture& hub) {
    COstrelRepWizard w(m_nEntry, nullptr);
    EXPECT_EQ(w.Connect(), 0) << hub->Dump();
    int32_t rc = w.UpdateRootNode_124_125(errors, 0);
    w.Disconnect();
    return rc;
  }
  // The conversion alone: started on the engine's task thread, the owner
  // window served until the task ended, the counter read only then.
  int32_t ConvertOnThread(int64_t& errors, HubCapture& hub) {
    RepWizWindow window;
    COstrelRepWizard w(m_nEntry, &window);
    EXPECT_EQ(w.Connect(), 0) << hub->Dump();
    EXPECT_EQ(w.UpdateRootNode_124_125(errors), 0) << hub->Dump();
    EXPECT_TRUE(tlytest::ServeQueueUntil([&] { return window.End() != nullptr && !w.IsActive(); },
                                         std::chrono::minutes(2)));
    w.Join();
    m_vGot = window.m_vGot;
    EXPECT_FALSE(m_vGot.empty());
    if (!m_vGot.empty()) EXPECT_EQ(m_vGot.front().message, COstrelRepWizard::WM_REPWIZ_TASK_BEGIN);
    const RepWizWindow::Got* end = window.End();
    m_endWParam = end ? end->wParam : -2;
    w.Disconnect();
    return w.GetResult();
  }
  // Two roots between data sources a and b and one on a alone, converted
  // twice, directly or on the task thread: each data source gets one root
  // folder result set, the roots move to them, their old sets and pairs go;
  // the second run finds all done.
  void ExpectRootsConvert(bool onThread) {
    auto convert = [&](int64_t& errors, HubCapture& hub) {
      return onThread ? ConvertOnThread(errors, hub) : Convert(errors, hub);
    };
    HubCapture hub;
    int64_t errors = 0;
    EXPECT_EQ(convert(errors, hub), 1);  // no roots: nothing to do
    const int32_t a = NewDataSource("rw_a"), b = NewDataSource("rw_b");
    const Root r1 = NewRoot("rw_root1", a, b), r2 = NewRoot("rw_root2", a, b), r3 = NewRoot("rw_root3", a, a);
    hub->Clear();
    EXPECT_EQ(convert(errors, hub), 0) << hub->Dump();
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(hub->HasLog("Update comparison root nodes to repository 125 results: 3 nodes, 0 already updated, 3 "
                            "updated, 0 failed"))
        << hub->Dump();
    const std::string ra = RootOf(a), rb = RootOf(b);
    ASSERT_NE(ra, "");
    ASSERT_NE(rb, "");
    EXPECT_NE(ra, rb);
    EXPECT_EQ(Q("select rtrim(rs_type_cd) from ostrel_resultset where rs_oid = " + ra), "FOLDER");
    EXPECT_EQ(Q("select script_upd_ind from ostrel_resultset where rs_oid = " + ra), "1");
    EXPECT_EQ(NodeSets(r1.node, a, b), ra + "," + rb);
    EXPECT_EQ(NodeSets(r1.node, b, a), rb + "," + ra);
    EXPECT_EQ(NodeSets(r2.node, a, b), ra + "," + rb);
    EXPECT_EQ(NodeSets(r3.node, a, a), ra + "," + ra);
    for (int32_t old : {r1.rs0, r1.rs1, r2.rs0, r2.rs1, r3.rs0, r3.rs1}) EXPECT_EQ(Exists(old), "0") << old;
    EXPECT_EQ(Q("select count(*) from ostrel_resultset_xref where rs_oid = " + ra + " and rs_oid_other = " + rb), "1");
    EXPECT_EQ(Q("select count(*) from ostrel_resultset_xref where rs_oid = " + ra + " and rs_oid_other = " + ra), "1");
    // Run again: every root is already converted.
    hub->Clear();
    EXPECT_EQ(convert(errors, hub), 0) << hub->Dump();
    EXPECT_TRUE(hub->HasLog("3 nodes, 3 already updated, 0 updated, 0 failed")) << hub->Dump();
  }

  std::unique_ptr<tlytest::TestRepository> m_rep;
  tlytest::OdbcConn m_db;
  uint32_t m_nEntry = 0;
  // What the owner window heard in the last ConvertOnThread; the end's
  // wParam (-2 when no end came).
  std::vector<RepWizWindow::Got> m_vGot;
  intptr_t m_endWParam = -2;
};

// The engine whose threads cannot be made.
class NoThreadRepWizard : public COstrelRepWizard {
 public:
  using COstrelRepWizard::COstrelRepWizard;

 protected:
  bool CreateTaskThread(CQVThread*) override { return false; }
};

TEST_P(RootConversionTest, EachDataSourceGetsOneRootFolderAndTheRootsMoveToIt) {
  ExpectRootsConvert(false);
}

// The conversion alone runs on the engine's task thread with the owner window
// told of its begin and end, and leaves the rows the direct call leaves; the
// failures it counts reach the caller's counter once the thread ended.
TEST_P(RootConversionTest, TheConversionAloneRunsOnTheTaskThreadAsTheDirectCallDoes) {
  ExpectRootsConvert(true);
  EXPECT_EQ(m_endWParam, 0);
  const int32_t a = std::stoi(Q("select ds_oid from ostrel_data_source where database_name = 'rw_a'"));
  const int32_t b = std::stoi(Q("select ds_oid from ostrel_data_source where database_name = 'rw_b'"));
  const Root r4 = NewRoot("rw_root4", a, b);
  ASSERT_TRUE(m_db.Exec(RefuseNode(r4.node)));
  HubCapture hub;
  int64_t errors = 5;
  EXPECT_EQ(ConvertOnThread(errors, hub), -1);
  EXPECT_EQ(errors, 6);
  EXPECT_EQ(m_endWParam, 0);
  EXPECT_TRUE(hub->HasLog("4 nodes, 3 already updated, 0 updated, 1 failed")) << hub->Dump();
  EXPECT_EQ(NodeSets(r4.node, a, b), std::to_string(r4.rs0) + "," + std::to_string(r4.rs1));
}

// Not connected, or no thread to be had: -1 and nothing runs.
TEST_P(RootConversionTest, TheConversionAloneNeedsAConnectionAndAThread) {
  HubCapture hub;
  int64_t errors = 0;
  {
    RepWizWindow window;
    COstrelRepWizard w(m_nEntry, &window);
    EXPECT_EQ(w.UpdateRootNode_124_125(errors), -1);  // never connected
    ASSERT_EQ(w.Connect(), 0) << hub->Dump();
    w.Disconnect();
    EXPECT_EQ(w.UpdateRootNode_124_125(errors), -1);  // no longer connected
    EXPECT_FALSE(w.IsActive());
    plt::ProcessMessageQueue();
    EXPECT_TRUE(window.m_vGot.empty());
  }
  const int32_t a = NewDataSource("rw_a"), b = NewDataSource("rw_b");
  const Root r1 = NewRoot("rw_root1", a, b);
  NoThreadRepWizard w(m_nEntry, nullptr);
  ASSERT_EQ(w.Connect(), 0) << hub->Dump();
  hub->Clear();
  EXPECT_EQ(w.UpdateRootNode_124_125(errors), -1);
  EXPECT_FALSE(w.IsActive());
  bool reported = false;
  for (const tlytest::LogRecord& r : hub->Records())
    reported = reported || (r.kind == "msg" && r.text == "Failed to create repository wizard task thread" &&
                            r.caption == "Create Thread" && r.routine == "UpdateRootNode_124_125");
  EXPECT_TRUE(reported) << hub->Dump();
  w.Disconnect();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(NodeSets(r1.node, a, b), std::to_string(r1.rs0) + "," + std::to_string(r1.rs1));
}

TEST_P(RootConversionTest, ARefusedRootIsRolledBackAndTheOthersConvert) {
  const int32_t a = NewDataSource("rw_a"), b = NewDataSource("rw_b");
  const Root r1 = NewRoot("rw_root1", a, b), r2 = NewRoot("rw_root2", a, b), r3 = NewRoot("rw_root3", a, a);
  ASSERT_TRUE(m_db.Exec(RefuseNode(r2.node)));
  HubCapture hub;
  int64_t errors = 0;
  EXPECT_EQ(Convert(errors, hub), -1);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(hub->HasLog("3 nodes, 0 already updated, 2 updated, 1 failed")) << hub->Dump();
  EXPECT_TRUE(hub->HasMsg(QVFormatMessage("Failed to update comparison root %1!d!, %2!d! to use root resultsets",
                                          {r2.rs0, r2.rs1})))
      << hub->Dump();
  EXPECT_EQ(NodeSets(r2.node, a, b), std::to_string(r2.rs0) + "," + std::to_string(r2.rs1));
  EXPECT_EQ(Exists(r2.rs0), "1");
  EXPECT_EQ(Q("select count(*) from ostrel_resultset_xref where rs_oid = " + std::to_string(r2.rs0)), "1");
  EXPECT_EQ(NodeSets(r1.node, a, b), RootOf(a) + "," + RootOf(b));
  EXPECT_EQ(NodeSets(r3.node, a, a), RootOf(a) + "," + RootOf(a));
}

// A root whose commit the repository refuses (a check made only at commit)
// is rolled back alone and said to have failed; the others convert.
TEST_P(RootConversionTest, ARootWhoseCommitIsRefusedIsRolledBackAndTheOthersConvert) {
  if (GetParam() != ServerKind::PostgreSQL)
    TLY_SKIP_NOT_FOR_PRODUCT() << "only PostgreSQL checks a trigger at commit (SQLite's and MariaDB's run at once)";
  const int32_t a = NewDataSource("rw_a"), b = NewDataSource("rw_b");
  const Root r1 = NewRoot("rw_root1", a, b), r2 = NewRoot("rw_root2", a, b);
  ASSERT_TRUE(m_db.Exec("create or replace function rw_refuse_at_commit() returns trigger as $$ begin raise "
                        "exception 'refused at commit'; end $$ language plpgsql"));
  ASSERT_TRUE(m_db.Exec("create constraint trigger rw_refuse_at_commit after update on ostrel_node_resultset "
                        "deferrable initially deferred for each row when (old.node_no = " +
                        std::to_string(r2.node) + ") execute function rw_refuse_at_commit()"));
  HubCapture hub;
  int64_t errors = 0;
  EXPECT_EQ(Convert(errors, hub), -1);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(hub->HasLog("2 nodes, 0 already updated, 1 updated, 1 failed")) << hub->Dump();
  EXPECT_EQ(NodeSets(r2.node, a, b), std::to_string(r2.rs0) + "," + std::to_string(r2.rs1));
  EXPECT_EQ(Exists(r2.rs0), "1");
  EXPECT_EQ(NodeSets(r1.node, a, b), RootOf(a) + "," + RootOf(b));
}

// The step to level 125 converts the roots before it writes the level: a
// failed conversion leaves level 124, so the next update tries it again, and
// completes without meeting what the step's scripts made the first time.
TEST_P(RootConversionTest, StepTo125WritesItsLevelOnlyAfterTheRootsConverted) {
  const std::string dir = GetParam() == ServerKind::SQLite ? "SQLite" : GetParam() == ServerKind::PostgreSQL ? "pg" : "MySQL";
  const std::string sfx = GetParam() == ServerKind::SQLite ? "sqlite" : GetParam() == ServerKind::PostgreSQL ? "pg" : "my";
  fs::path root = m_dir / "Steps";
  WriteRepWizFile(root / dir / ("alter_schema_124_125_a_" + sfx + ".sql"), "create table rw_made_125 (x integer);\n");
  WriteRepWizFile(root / dir / ("alter_schema_124_125_b_" + sfx + ".sql"), "-- b\n");
  WriteRepWizFile(root / "Shared" / "125" / "upd_rep_124_125.sql", "-- rows\n");
  WriteRepWizFile(root / "Shared" / "ostrel_dbms_object_std.sql", "");
  WriteRepWizFile(root / "Shared" / "ostrel_identity_column.sql", "");
  const int32_t a = NewDataSource("rw_a"), b = NewDataSource("rw_b");
  const Root r1 = NewRoot("rw_root1", a, b);
  ASSERT_TRUE(m_db.Exec(RefuseNode(r1.node)));
  auto level = [&] { return Q("select replevel from ostrel_repository where rep_type_cd = 'CUR'"); };
  ASSERT_TRUE(m_db.Exec("update ostrel_repository set replevel = 124 where rep_type_cd = 'CUR'"));
  HubCapture hub;
  COstrelRepWizard w(m_nEntry, nullptr);
  w.SetSqlFolder(root.string());
  ASSERT_EQ(w.Connect(), 0);
  int64_t errors = 0;
  bool canceled = false;
  EXPECT_EQ(w.UpdateRepository(124, 125, errors, canceled), -1) << hub->Dump();
  EXPECT_EQ(level(), "124");
  ASSERT_TRUE(m_db.Exec(GetParam() == ServerKind::PostgreSQL ? "drop trigger rw_refuse on ostrel_node_resultset"
                                                            : "drop trigger rw_refuse"));
  errors = 0;
  EXPECT_EQ(w.UpdateRepository(124, 125, errors, canceled), 0) << hub->Dump();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(level(), "125");
  EXPECT_EQ(NodeSets(r1.node, a, b), RootOf(a) + "," + RootOf(b));
  EXPECT_EQ(Q("select count(*) from rw_made_125"), "0");
  w.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Servers, RootConversionTest,
                         ::testing::Values(ServerKind::SQLite, ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

}  // namespace
