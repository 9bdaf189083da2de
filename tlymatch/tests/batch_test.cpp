// The command-line batch in process, on the profile's own embedded
// repository: a first start creates it and fails, a root of two SQLite data
// sources opens for real, a task it does not have fails the run, and its
// schedule's task succeeds, fails, or is stopped by SIGTERM, each with its
// exit status and event-log lines.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/eventlog.h"
#include "platform/profile.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/dsfixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tempfiles.h"
#include "testsupport/testrepository.h"
#include "tlymatch/batchrun.h"
#include "tlymatch/embeddeddb.h"
#include "tlymcom/app/ostrelthread.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymmn/scheduler/ostrelschedtask.h"
#include "tlymmn/workspace/ostrelworkspace.h"

namespace {

struct BatchEvents {
  std::mutex lock;
  std::vector<std::string> lines;
};

class BatchEventWriter : public plt::EventLogWriter {
 public:
  explicit BatchEventWriter(BatchEvents& e) : m_e(e) {}
  bool Open(const std::string&) override { return true; }
  bool Write(const plt::EventRecord& ev) override {
    std::lock_guard g(m_e.lock);
    m_e.lines.push_back(ev.text);
    return true;
  }
  void Close() override {}

 private:
  BatchEvents& m_e;
};

enum class TaskEnd { Complete, Fail, SignBitOnly, WaitForSignal };

// The task of the comparison tree: ends as told, or raises SIGTERM at the
// process and waits for the stop it brings.
class BatchTaskThread : public COstrelThread {
 public:
  explicit BatchTaskThread(TaskEnd end) : COstrelThread(&Proc, this, nullptr, CQVThread::NoPrompt), m_end(end) {}
  ~BatchTaskThread() override { Join(); }
  static uint32_t Proc(void* p) {
    auto* self = static_cast<BatchTaskThread*>(p);
    switch (self->m_end) {
      case TaskEnd::Fail:
        return static_cast<uint32_t>(-7);
      case TaskEnd::SignBitOnly:
        return 0x80000000u;
      case TaskEnd::WaitForSignal:
        ::kill(::getpid(), SIGTERM);
        self->GetSignalStopHandle()->Wait();
        return CQVThread::ResultCanceled;
      default:
        return 0;
    }
  }

 private:
  TaskEnd m_end;
};

class BatchDetail : public IOstrelSchedDetail, public IOstrelSchedCmpTree {
 public:
  explicit BatchDetail(TaskEnd end) : m_end(end) {}
  int32_t SetThreadWait(NODE*) override { return 0; }
  IOstrelSchedCmpTree* GetCmpTree() override { return this; }
  IOstrelSchedCmp* GetCmpBase(const SYNCID&) override { return nullptr; }
  CQVMultiLog& GetLogChain() override { return m_log; }
  int32_t StartTask(CQVThread*& thread, int32_t, uint32_t) override {
    m_thread = std::make_unique<BatchTaskThread>(m_end);
    if (!CreateThreadSuspend(m_thread.get())) return -1;
    thread = m_thread.get();
    ResumeThread(m_thread.get());
    return 0;
  }
  int32_t GenerateSyncScript(const tagGenFolderSyncScriptData&, CQVThread*&, uint32_t) override { return -1; }
  int32_t Synchronize(const tagSyncFolderData&, CQVThread*&, uint32_t) override { return -1; }

 private:
  TaskEnd m_end;
  std::unique_ptr<BatchTaskThread> m_thread;
  CQVMultiLog m_log;
};

class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", m_home.File("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", m_home.File("data").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("TALLYMATCH_SYSLOG_SOCKET");
    plt::SetEventLogWriterFactory([this] { return std::make_unique<BatchEventWriter>(m_events); });
  }
  void TearDown() override {
    plt::SetEventLogWriterFactory({});
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
  }
  int Run(std::vector<std::string> tasks, TaskEnd end = TaskEnd::Complete) {
    {
      std::lock_guard g(m_events.lock);
      m_events.lines.clear();
    }
    std::vector<std::string> args = {"-p", "batch", "-r", "SideA", "sideb"};
    args.insert(args.end(), tasks.begin(), tasks.end());
    return tlyapp::RunBatch(args, [end](NODE*, const SYNCID&) { return new BatchDetail(end); });
  }
  bool Logged(const std::string& text) {
    std::lock_guard g(m_events.lock);
    for (const std::string& l : m_events.lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Events() {
    std::lock_guard g(m_events.lock);
    std::string all;
    for (const std::string& l : m_events.lines) all += l + "\n";
    return all;
  }
  std::string RepositoryConn() {
    return "Driver=SQLite3;Database=" + m_home.File("data") + "/tallymatch/" +
           COstrelDsSetup::GetEmbeddedDBFileName("batch");
  }

  tlytest::TempDir m_home;
  BatchEvents m_events;
};

TEST_F(BatchRunTest, TasksOfARootOfTheRestoredWorkspaceRunWithTheirExitStatuses) {
  // A first start makes the repository, which holds no task yet.
  EXPECT_EQ(Run({"Compare"}), 255);
  EXPECT_TRUE(Logged("Newly created repository (no task is setup up)")) << Events();
  EXPECT_TRUE(Logged("Command line run exited with return code -1 (0xffffffff)")) << Events();

  // Two data sources and their root in the profile's workspace.
  tlytest::TempSqlite a, b;
  int32_t ids[2];
  const tlytest::TempSqlite* files[2] = {&a, &b};
  const char* names[2] = {"SideA", "SideB"};
  for (int side = 0; side < 2; ++side) {
    tagDataSourceEntry e;
    e.m_strName = names[side];
    e.m_strParams = files[side]->ConnString();
    ids[side] = static_cast<int32_t>(COstrelDsSetup::Get().AddEntry(e));
    ASSERT_GE(ids[side], 0);
  }
  tagWorkSpaceEntry root;
  root.m_nDsEntry[0] = ids[0];
  root.m_nDsEntry[1] = ids[1];
  COstrelWorkSpace workspaces;
  ASSERT_EQ(workspaces.Add("Nightly work"), 0);
  ASSERT_TRUE(workspaces.SetCurrentWorkSpace(0));
  ASSERT_EQ(workspaces.AddEntry(0, root), 0);
  // Names that are not the root's are not found.
  EXPECT_EQ(tlyapp::RunBatch({"-p", "batch", "-r", "SideB", "SideA", "Compare"}), 255);
  EXPECT_TRUE(Logged("Comparison root 'SideB/SideA' was not found in workspace 'Nightly work'")) << Events();

  // The root opens; a task it does not have fails the run.
  EXPECT_EQ(Run({"Compare"}), 255);
  EXPECT_TRUE(Logged("Failed to run task 'Compare'")) << Events();
  tlytest::OdbcConn repo;
  ASSERT_TRUE(repo.Connect(RepositoryConn()));
  const std::string rootNo = tlytest::Scalar(repo, "select root_node_no from ostrel_ds_cmp");
  ASSERT_NE(rootNo, "<null>");
  ASSERT_TRUE(repo.Exec("insert into ostrel_schedule (sched_name, sched_type_cd, start_dtm, suspend_ind, "
                        "run_history_trim_ind, run_history_max_days) values ('Compare', 'DLY', "
                        "'2026-01-01 02:00:00', 0, 0, 30)"));
  ASSERT_TRUE(repo.Exec("insert into ostrel_node_schedule (node_no, sync_cd, task_type_cd, sched_oid) values (" +
                        rootNo + ", 'CMPTRD', 'CMP', (select max(sched_oid) from ostrel_schedule))"));
  repo.Disconnect();

  struct Case {
    const char* name;
    std::vector<std::string> tasks;
    TaskEnd end;
    int status;
    const char* event;
  } cases[] = {
      {"complete", {"Compare"}, TaskEnd::Complete, 0, "Command line run exited with return code 0 (0x0)"},
      {"twice on one opening", {"Compare", "Compare"}, TaskEnd::Complete, 0, "return code 0 (0x0)"},
      {"fail", {"Compare"}, TaskEnd::Fail, 255, "Command line task 'Compare' exited with error code"},
      // The sign bit alone is a failure too, and says so.
      {"sign bit", {"Compare"}, TaskEnd::SignBitOnly, 255,
       "Command line task 'Compare' exited with error code -2147483648"},
      {"unknown after good", {"Compare", "Nightly"}, TaskEnd::Complete, 255, "Failed to run task 'Nightly'"},
      {"signal", {"Compare", "Compare"}, TaskEnd::WaitForSignal, 16, "Command line task 'Compare' was canceled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.tasks, c.end), c.status) << Events();
    EXPECT_TRUE(Logged(c.event)) << Events();
    EXPECT_TRUE(Logged("Command line run exited with return code")) << Events();
  }
  EXPECT_TRUE(Logged("return code 4096 (0x1000)")) << Events();
  // Each run is recorded.
  ASSERT_TRUE(repo.Connect(RepositoryConn()));
  EXPECT_EQ(tlytest::Scalar(repo, "select count(*) from ostrel_run"), "7");
}

// A profile whose repository is a data source of an older level: the batch
// refuses it and says to run --update-repository with the profile, and that
// update is made on the profile's repository, not on an embedded file of the
// profile's name.
TEST_F(BatchRunTest, TheUpdateOfAProfilesRepositoryGoesToTheDataSourceItNames) {
  // The batch's profile, as its run sets it.
  plt::SetAppProfileName("batch");
  for (tlytest::ServerKind kind : {tlytest::ServerKind::PostgreSQL, tlytest::ServerKind::SQLite}) {
    SCOPED_TRACE(tlytest::ServerParamName(::testing::TestParamInfo<tlytest::ServerKind>(kind, 0)));
    tlytest::TestRepository rep(kind);
    TLY_REQUIRE_REPOSITORY(rep);
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(rep.ConnString()));
    ASSERT_TRUE(db.Exec("update ostrel_repository set replevel = 143 where rep_type_cd = 'CUR'"));
    tagDataSourceEntry e;
    e.m_strName = "Server repository";
    e.m_strParams = dstest::ServerParams(rep.ConnString(), &e.m_strUser, &e.m_strPassword);
    COstrelDsSetup& setup = COstrelDsSetup::Get();
    // The process's setup keeps the embedded entry's number of an earlier
    // test's profile: a number this profile hands out again is passed over.
    uint32_t entry = 0;
    do {
      entry = setup.AddEntry(e);
      ASSERT_NE(entry, static_cast<uint32_t>(-1));
    } while (setup.IsEmbedded(entry));
    ASSERT_EQ(setup.SetRepository(entry), 0);

    tlytest::HubCapture hub;
    // The update goes to the data source's repository (the installed
    // scripts have no step to 144: it fails naming it), and no embedded file
    // of the profile is made or touched.
    const std::string file = tlyapp::DefaultDatabaseFile();
    const std::string embedded =
        (std::filesystem::path(file).parent_path() / COstrelDsSetup::GetEmbeddedDBFileName("batch")).string();
    EXPECT_EQ(tlyapp::UpdateProfileRepository(embedded, 1), -1);
    EXPECT_TRUE(hub->HasMsg("Repository script upd_rep for level 144 was not found")) << hub->Dump();
    EXPECT_EQ(tlytest::Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "143");

    // Made by an earlier build of level 144: without the object SQL shipped
    // since, and with a row of the user's. The installed step to 145 loads
    // the shipped rows and keeps the user's; a second update does nothing.
    const char* objects = "select count(*) from ostrel_dbms_object";
    const std::string shipped = tlytest::Scalar(db, objects);
    ASSERT_TRUE(db.Exec("delete from ostrel_dbms_object"));
    ASSERT_TRUE(db.Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql) values "
                        "('PG', 'VIEW', 'RS', 'select 1')"));
    ASSERT_TRUE(db.Exec("update ostrel_repository set replevel = 144 where rep_type_cd = 'CUR'"));
    hub->Clear();
    EXPECT_EQ(tlyapp::UpdateProfileRepository(embedded, 1), 0) << hub->Dump();
    EXPECT_EQ(tlytest::Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "145");
    EXPECT_EQ(tlytest::Scalar(db, objects + std::string(" where object_type_cd <> 'VIEW'")), shipped);
    EXPECT_EQ(tlytest::Scalar(db, objects + std::string(" where object_type_cd = 'VIEW'")), "1");
    EXPECT_EQ(tlyapp::UpdateProfileRepository(embedded, 1), 0) << hub->Dump();
    EXPECT_EQ(tlytest::Scalar(db, objects + std::string(" where object_type_cd <> 'VIEW'")), shipped);
    EXPECT_FALSE(std::filesystem::exists(embedded));

    // Recorded by the program of the older level only (under that level's
    // name): the update still goes to that data source, which the profile
    // then names for this level.
    plt::Profile& profile = plt::AppProfile();
    const std::string older = "Repository" + std::to_string(COstrelDsSetup::REPOSITORY_LEVEL - 1);
    const std::string current = "Repository" + std::to_string(COstrelDsSetup::REPOSITORY_LEVEL);
    ASSERT_EQ(setup.ResetRepository(), 0);
    ASSERT_TRUE(profile.WriteInt(COstrelDsSetup::REG_SEC_DATASOURCES, older, static_cast<int32_t>(entry)));
    setup.Reload();
    ASSERT_TRUE(db.Exec("update ostrel_repository set replevel = 144 where rep_type_cd = 'CUR'"));
    hub->Clear();
    EXPECT_EQ(tlyapp::UpdateProfileRepository(embedded, 1), 0) << hub->Dump();
    EXPECT_EQ(tlytest::Scalar(db, "select replevel from ostrel_repository where rep_type_cd = 'CUR'"), "145");
    EXPECT_FALSE(std::filesystem::exists(embedded));
    EXPECT_EQ(setup.GetRepositry(), static_cast<int32_t>(entry));
    EXPECT_EQ(profile.GetInt(COstrelDsSetup::REG_SEC_DATASOURCES, current, -1), static_cast<int32_t>(entry));
    EXPECT_EQ(profile.GetInt(COstrelDsSetup::REG_SEC_DATASOURCES, older, -1), static_cast<int32_t>(entry));
    ASSERT_TRUE(profile.DeleteValue(COstrelDsSetup::REG_SEC_DATASOURCES, older));
    ASSERT_EQ(setup.ResetRepository(), 0);
    ASSERT_EQ(setup.DeleteEntry(entry), 0);
  }
}

}  // namespace
