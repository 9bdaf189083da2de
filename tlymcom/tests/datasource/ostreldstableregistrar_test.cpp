// Data sources and repository users registered in repositories made by the
// schema scripts on each server: the first connect adds one row of each, later
// connects find them, and connections that meet the same new database or
// login at the same moment still leave one row each.
#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "qvcom/dataobject/qvutil.h"
#include "tlymcom/datasource/ostreldslist.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/datasource/ostreldstableregistrar.h"
#include "testsupport/dsfixture.h"
#include "testsupport/testrepository.h"
#include "tlymrdo/tables/ostreldatasource.h"
#include "tlymrdo/tables/ostreluser.h"

using tlytest::HubCapture;
using tlytest::ServerKind;

namespace {

tagDataSourceEntry NamedEntry(const char* name, const std::string& params) {
  tagDataSourceEntry e;
  e.m_strName = name;
  e.m_strParams = params;
  return e;
}

// Lends repository connections as the repository pool does: each to one
// thread at a time, opened on demand and registered (the user of its login
// and its own database) when opened.
class Lender {
 public:
  explicit Lender(tagDataSourceEntry entry) : m_entry(std::move(entry)) {}
  ~Lender() {
    for (auto& r : m_all) r->Disconnect();
  }

  COstrelDsTableRegistrar::tagLender Functions() {
    return {[] { return true; }, [this] { return Acquire(); }, [this](COstrelDsRepository* r) { Release(r); }};
  }
  COstrelDsRepository* Acquire() {
    {
      std::lock_guard g(m_lock);
      if (!m_free.empty()) {
        COstrelDsRepository* r = m_free.back();
        m_free.pop_back();
        return r;
      }
    }
    auto r = std::make_unique<COstrelDsRepository>();
    CQVTr::Natives natives;
    if (r->ConnectEntry(natives, m_entry, nullptr) != 0) return nullptr;
    if (int32_t rc = r->OnRepositoryConnect(); rc != 0) {
      std::lock_guard g(m_lock);
      m_results.push_back(rc);
      r->Disconnect();
      return nullptr;
    }
    std::lock_guard g(m_lock);
    m_all.push_back(std::move(r));
    return m_all.back().get();
  }
  void Release(COstrelDsRepository* r) {
    std::lock_guard g(m_lock);
    m_free.push_back(r);
  }
  // Registration results of connections that could not be lent.
  std::vector<int32_t> Failures() {
    std::lock_guard g(m_lock);
    return m_results;
  }
  std::vector<COstrelDsRepository*> All() {
    std::lock_guard g(m_lock);
    std::vector<COstrelDsRepository*> out;
    for (auto& r : m_all) out.push_back(r.get());
    return out;
  }

 private:
  tagDataSourceEntry m_entry;
  std::mutex m_lock;
  std::vector<std::unique_ptr<COstrelDsRepository>> m_all;
  std::vector<COstrelDsRepository*> m_free;
  std::vector<int32_t> m_results;
};

// A registrar over a lender of its own, installed for the life of the object
// as the repository pool installs its registrar.
struct Installed {
  explicit Installed(tagDataSourceEntry repository) : lender(std::move(repository)), registrar(lender.Functions()) {
    IOstrelDsRegistrar::Set(&registrar);
  }
  ~Installed() { IOstrelDsRegistrar::Set(nullptr); }
  Lender lender;
  COstrelDsTableRegistrar registrar;
};

class RegistrarTest : public dstest::DsTest, public ::testing::WithParamInterface<ServerKind> {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    // The table classes read the new rows' numbers back through the row offset.
    QVUseDataObjectProber();
    m_repo = std::make_unique<tlytest::TestRepository>(GetParam());
    TLY_REQUIRE_REPOSITORY(*m_repo);
    if (GetParam() == ServerKind::SQLite) {
      m_listFile = std::make_unique<tlytest::TempSqlite>();
      m_listParams = m_listFile->ConnString();
    } else {
      // The server's own database: another database than the repository's.
      m_listParams = tlytest::TestServer(GetParam()).ConnString();
    }
  }
  void TearDown() override {
    IOstrelDsRegistrar::Set(nullptr);
    m_repo.reset();
    DsTest::TearDown();
  }

  tagDataSourceEntry RepEntry() const { return NamedEntry("repository", m_repo->ConnString()); }
  tagDataSourceEntry ListEntry() const { return NamedEntry("compared", m_listParams); }
  int16_t Connect(COstrelDsList& list) const {
    CQVTr::Natives natives;
    return list.ConnectEntry(natives, ListEntry(), nullptr);
  }

  std::string Scalar(const std::string& sql) const {
    tlytest::OdbcConn db;
    EXPECT_TRUE(db.Connect(m_repo->ConnString()));
    return tlytest::Scalar(db, sql);
  }
  int Count(const std::string& table, const std::string& where = "") const {
    std::string v = Scalar("select count(*) from " + table + where);
    return v.empty() || !isdigit(static_cast<unsigned char>(v[0])) ? -1 : std::stoi(v);
  }
  // The login the repository user is registered under.
  std::string RepositoryLogin() const {
    COstrelDsRepository r;
    CQVTr::Natives natives;
    EXPECT_EQ(r.ConnectEntry(natives, RepEntry(), nullptr), 0);
    std::string login = r.GetSchema();
    if (login.empty()) login = COstrelDsTableRegistrar::GetServerUser(r);
    r.Disconnect();
    return login;
  }
  static std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }

  std::unique_ptr<tlytest::TestRepository> m_repo;
  std::unique_ptr<tlytest::TempSqlite> m_listFile;
  std::string m_listParams;
};

}  // namespace

TEST_P(RegistrarTest, TheFirstConnectAddsOneRowOfEachAndLaterConnectsFindThem) {
  const std::string login = RepositoryLogin();
  ASSERT_FALSE(login.empty());
  int32_t usrOid = -1, repDsOid = -1, listDsOid = -1;
  std::string listDbms, listDatabase;
  // Each round as a new process would: new repository connections, a new list connection.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    HubCapture cap;
    Installed installed(RepEntry());
    COstrelDsList list;
    ASSERT_EQ(Connect(list), 0) << cap->Dump();
    ASSERT_EQ(installed.lender.All().size(), 1u);
    COstrelDsRepository& rep = *installed.lender.All()[0];
    if (round == 0) {
      usrOid = rep.GetUsrOid();
      repDsOid = rep.GetDsOid();
      listDsOid = list.GetDsOid();
      listDbms = list.GetDBMSName();
      listDatabase = list.GetDatabaseName();
      ASSERT_GT(usrOid, 0);
      ASSERT_GT(repDsOid, 0);
      ASSERT_GT(listDsOid, 0);
      EXPECT_NE(repDsOid, listDsOid);
    }
    EXPECT_EQ(rep.GetUsrOid(), usrOid);
    EXPECT_EQ(rep.GetDsOid(), repDsOid);
    EXPECT_EQ(list.GetDsOid(), listDsOid);
    // The root folder is recorded by the workspace later; once set, connects read it.
    EXPECT_EQ(list.GetRootRsOid(), round == 0 ? -1 : 77);
    EXPECT_EQ(cap->Count(LOGTYPE::ERR), 0u) << cap->Dump();
    list.Disconnect();

    EXPECT_EQ(Count("ostrel_user"), 1);
    EXPECT_EQ(Scalar("select usr_oid from ostrel_user where logid = " + Quoted(login)), std::to_string(usrOid));
    EXPECT_EQ(Count("ostrel_data_source"), 2);
    EXPECT_EQ(Count("ostrel_data_source", " where owner_oid = " + std::to_string(usrOid)), 2);
    if (round == 0) {
      std::unique_ptr<CQVTr> tr = m_repo->Connect();
      ASSERT_NE(tr, nullptr);
      CDOstrelDataSource ds(tr.get());
      ASSERT_EQ(ds.UpdateRootRsOid(listDsOid, 77), 0);
      ASSERT_EQ(tr->Commit(), 0);
      ds.ClearTransObject();
      tr->Disconnect();
    }
  }
  // The list's row describes the compared database, the repository's its own.
  std::string where = " where ds_oid = " + std::to_string(listDsOid);
  EXPECT_EQ(Scalar("select readonly_ind from ostrel_data_source" + where), "0");
  EXPECT_EQ(Scalar("select dbms_name from ostrel_data_source" + where), listDbms);
  EXPECT_EQ(Scalar("select database_name from ostrel_data_source" + where),
            listDatabase.empty() ? "<null>" : listDatabase);
}

// Both threads connect the same new entry at the same moment, each through a
// repository connection of its own that is itself new: the user, the
// repository's own row and the entry's row are each met twice at once.
TEST_P(RegistrarTest, TwoThreadsConnectingANewEntryAtOnceLeaveOneRowEach) {
  HubCapture cap;
  Installed installed(RepEntry());
  Lender& lender = installed.lender;
  std::barrier<> start(2);
  COstrelDsList lists[2];
  int16_t results[2] = {-2, -2};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      results[i] = Connect(lists[i]);
    });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(lender.Failures().empty());
  for (int i = 0; i < 2; ++i) EXPECT_EQ(results[i], 0) << i << "\n" << cap->Dump();
  EXPECT_GT(lists[0].GetDsOid(), 0);
  EXPECT_EQ(lists[0].GetDsOid(), lists[1].GetDsOid());
  auto reps = lender.All();
  ASSERT_FALSE(reps.empty());
  for (COstrelDsRepository* r : reps) {
    EXPECT_EQ(r->GetUsrOid(), reps[0]->GetUsrOid());
    EXPECT_EQ(r->GetDsOid(), reps[0]->GetDsOid());
  }
  for (auto& l : lists) l.Disconnect();

  EXPECT_EQ(Count("ostrel_user"), 1);
  EXPECT_EQ(Count("ostrel_data_source"), 2);
}

// Another connection adds the row between the lookup and the insert: the
// insert is refused by the unique key, rolled back, and the other
// connection's row found. The registrar says when its lookup has missed the
// row and the insert is due; on the servers the test also waits until the
// insert blocks on the other's uncommitted row (SQLite shows no waiting).
TEST_P(RegistrarTest, AnInsertRefusedAsDuplicateIsRolledBackAndTheRowFoundAgain) {
  const std::string login = RepositoryLogin();
  ASSERT_FALSE(login.empty());

  // The user row, added by another connection that has not committed yet.
  std::unique_ptr<CQVTr> blocker = m_repo->Connect();
  ASSERT_NE(blocker, nullptr);
  CDOstrelUser other;
  other.SetTransObject(blocker.get());
  CDOstrelUser::tagBUF* row = other.AddRow();
  other.SetCol(row->ind_logid, row->logid, login.c_str());
  int64_t affected = 0;
  ASSERT_EQ(other.UpdateRow(affected, row, CDOstrelUser::InsertID, 0), 0);
  const int32_t otherOid = row->usr_oid;

  HubCapture cap;
  COstrelDsTableRegistrar registrar;
  std::promise<void> due;
  std::once_flag once;
  registrar.SetInsertDue([&] { std::call_once(once, [&] { due.set_value(); }); });
  IOstrelDsRegistrar::Set(&registrar);
  COstrelDsRepository rep;
  CQVTr::Natives natives;
  ASSERT_EQ(rep.ConnectEntry(natives, RepEntry(), nullptr), 0);
  int32_t result = -2;
  std::thread t([&] { result = rep.OnRepositoryConnect(); });
  // The lookup has missed the other's row; the insert is due.
  EXPECT_EQ(due.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);

  tlytest::OdbcConn watch;
  ASSERT_TRUE(watch.Connect(m_repo->ConnString()));
  const char* waiting = GetParam() == ServerKind::PostgreSQL
                            ? "select count(*) from pg_stat_activity where wait_event_type = 'Lock' and datname = "
                              "current_database()"
                            // InnoDB does not list the waiting insert's transaction as waiting; the
                            // statement still running is the sign (it cannot end any other way).
                            : "select count(*) from information_schema.processlist where db <=> database() and "
                              "info like 'insert into ostrel_user%'";
  bool blocked = false;
  for (int i = 0; i < 600 && GetParam() != ServerKind::SQLite && !blocked; ++i) {
    blocked = tlytest::Scalar(watch, waiting) != "0";
    if (!blocked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  watch.Disconnect();
  ASSERT_EQ(blocker->Commit(), 0);
  t.join();
  other.ClearTransObject();
  blocker->Disconnect();

  EXPECT_EQ(result, 0) << cap->Dump();
  EXPECT_EQ(rep.GetUsrOid(), otherOid);
  EXPECT_GT(rep.GetDsOid(), 0);
  // The only refusal is the unique key's: a connection that kept its read
  // while writing would have been refused for the lock on SQLite instead.
  for (const auto& r : cap->Records())
    if (r.kind == "diag") {
      EXPECT_TRUE(r.code.rfind("23", 0) == 0 || r.text.find("UNIQUE constraint failed") != std::string::npos)
          << r.code << " " << r.text;
    }
  if (GetParam() != ServerKind::SQLite) {
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(cap->HasLog("was added by another connection at the same time")) << cap->Dump();
  }
  // The refused insert left nothing behind on the registering connection:
  // it goes on to add the data source and commit it.
  EXPECT_EQ(Count("ostrel_user"), 1);
  EXPECT_EQ(Count("ostrel_data_source", " where owner_oid = " + std::to_string(otherOid)), 1);
  rep.Disconnect();
}

// A repository whose tables lack the unique keys (one made before them) may
// hold a row twice: the connect names what it found and fails rather than
// pick one of them.
TEST_P(RegistrarTest, ARowFoundTwiceIsReportedAndFailsTheConnect) {
  HubCapture cap;
  int32_t usrOid = -1, dsOid = -1;
  {
    Installed installed(RepEntry());
    COstrelDsList list;
    ASSERT_EQ(Connect(list), 0) << cap->Dump();
    usrOid = installed.lender.All()[0]->GetUsrOid();
    dsOid = list.GetDsOid();
    list.Disconnect();
  }
  const std::string login = RepositoryLogin();

  struct Case {
    const char* table;
    std::vector<std::string> dropKey;  // per server kind: SQLite, PostgreSQL, MariaDB; empty: not droppable
    std::string copy;
    std::string message;
  };
  const std::string user = std::to_string(usrOid);
  const Case cases[] = {
      {"ostrel_data_source",
       {"drop index ux_ostrel_data_source",
        "do $$ begin execute (select 'alter table ostrel_data_source drop constraint ' || conname from pg_constraint "
        "where conrelid = 'ostrel_data_source'::regclass and contype = 'u'); end $$",
        "alter table ostrel_data_source drop index ident_key"},
       "insert into ostrel_data_source (dbms_name, server_name, cluster_id, database_name, logid, owner_oid, "
       "readonly_ind) select dbms_name, server_name, cluster_id, database_name, logid, owner_oid, readonly_ind from "
       "ostrel_data_source where ds_oid = " +
           std::to_string(dsOid),
       "Table: ostrel_data_source\nExpected one row, 2 rows were retrieved\nDBMS: "},
      // SQLite cannot drop the key written into the table's definition.
      {"ostrel_user",
       {"", "alter table ostrel_user drop constraint ostrel_user_logid_key", "alter table ostrel_user drop index logid"},
       "insert into ostrel_user (logid) select logid from ostrel_user",
       "Expected one row, 2 rows were retrieved\nLogid: " + login},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string& drop = c.dropKey[static_cast<size_t>(GetParam())];
    if (drop.empty()) continue;
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(m_repo->ConnString()));
    ASSERT_TRUE(db.Exec(drop));
    ASSERT_TRUE(db.Exec(c.copy));
    db.Disconnect();

    cap->Clear();
    {
      Installed installed(RepEntry());
      COstrelDsList list;
      EXPECT_NE(Connect(list), 0);
      EXPECT_EQ(list.GetDsOid(), -1);
      list.Disconnect();
    }
    bool found = false;
    for (const auto& r : cap->Items())
      if (r.caption == "Multiple Rows Found") {
        found = true;
        EXPECT_EQ(r.text.rfind(c.message, 0), 0u) << r.text;
        EXPECT_EQ(r.routine, "OnRepositoryConnect");
        if (std::string(c.table) == "ostrel_data_source") {
          EXPECT_NE(r.text.find("\nOwner Oid: " + user), std::string::npos) << r.text;
        }
      }
    EXPECT_TRUE(found) << cap->Dump();
    // Nothing was added while failing.
    EXPECT_EQ(Count(c.table), 2 + (std::string(c.table) == "ostrel_data_source"));
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, RegistrarTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
