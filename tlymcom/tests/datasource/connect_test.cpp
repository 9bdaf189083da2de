// Entries connecting to the test servers through the connection objects.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <mutex>

#include "tlymcom/datasource/ostreldslist.h"
#include "tlymcom/datasource/ostreldsregistrar.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/datasource/ostreltr.h"
#include "testsupport/dsfixture.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"

using tlytest::HubCapture;
using dstest::DsTest;
using tlytest::ServerKind;

namespace {

// Each TEST_P of this suite runs once per server kind it is instantiated with. LoginTest derives
// from it for the fixture alone; the tests written for ConnectTest are not repeated there.
class ConnectTest : public DsTest, public ::testing::WithParamInterface<ServerKind> {};

// Stored and read back, so the login goes through its sealed form.
tagDataSourceEntry StoredEntry(COstrelDsSetup& setup, tagDataSourceEntry e) {
  // AddEntry reports failure as -1 in an unsigned number, hence the cast. The checks are EXPECT
  // and not ASSERT because a fatal assertion needs a function returning void; after a failure the
  // caller gets whatever GetEntry left in r.
  uint32_t n = setup.AddEntry(e);
  EXPECT_NE(n, static_cast<uint32_t>(-1));
  tagDataSourceEntry r;
  EXPECT_EQ(setup.GetEntry(n, r), 0);
  return r;
}

// Quotes a value for SQL by doubling each single quote inside it: pad;'q" becomes 'pad;''q"'. The
// test passwords contain such quotes, and one left single would end the literal early.
std::string SqlLiteral(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// A login of its own on the server, removed at the end.
class ServerUser {
 public:
  // A constructor cannot return a failure, so each step is chained onto m_ok: after the first one
  // that fails the rest are skipped, and tests must check Ok() before using the login.
  ServerUser(const tlytest::TestServer& server, const std::string& password) : m_kind(server.Kind()) {
    m_ok = m_admin.Connect(server.ConnString());
    m_name = tlytest::UniqueName("u");
    if (m_kind == ServerKind::PostgreSQL) {
      m_ok = m_ok && m_admin.Exec("create role " + m_name + " login password " + SqlLiteral(password));
    } else {
      // MariaDB accounts are a name together with a host, and a local connection can match a
      // localhost account ahead of one for '%'. Both are created, so the login works whichever way
      // the server sees the client. The grant lets it use the tly database.
      for (const char* host : {"%", "localhost"})
        m_ok = m_ok && m_admin.Exec("create user '" + m_name + "'@'" + host + "' identified by " + SqlLiteral(password)) &&
               m_admin.Exec(std::string("grant select on tly.* to '") + m_name + "'@'" + host + "'");
    }
  }
  // The drops use "if exists" because creation may have stopped halfway, with one MariaDB account
  // made and the other not.
  ~ServerUser() {
    if (m_kind == ServerKind::PostgreSQL) {
      m_admin.Exec("drop role if exists " + m_name);
    } else {
      m_admin.Exec("drop user if exists '" + m_name + "'@'%'");
      m_admin.Exec("drop user if exists '" + m_name + "'@'localhost'");
    }
  }
  bool Ok() const { return m_ok; }
  const std::string& Name() const { return m_name; }

 private:
  ServerKind m_kind;
  tlytest::OdbcConn m_admin;
  std::string m_name;
  bool m_ok = false;
};

TEST_P(ConnectTest, EntryConnectsAndReadsItsFacts) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  auto setup = NewSetup();
  // The entry takes the way through the store, so what connects below is what was read back and
  // not what the test filled in.
  tagDataSourceEntry e = StoredEntry(setup, dstest::ServerEntry(server, "facts"));

  COstrelDsList ds;
  CQVTr::Natives natives;
  HubCapture cap;
  ASSERT_EQ(ds.ConnectEntry(natives, e, nullptr), 0);
  EXPECT_STREQ(ds.GetName(), "facts");
  EXPECT_EQ(cap->Count(LOGTYPE::ERR), 0u);

  // What the driver says, taken as it is (0: no limit).
  SQLUSMALLINT direct = 0xFFFF;
  ASSERT_LE(SQLGetInfo(ds.Gethdbc(), SQL_MAX_CONCURRENT_ACTIVITIES, &direct, sizeof direct, nullptr), 1);
  // At repeatable read or serializable one statement at a time.
  uint32_t isolation = ds.GetSQLAttrTxnIsolation();
  // 0xFFFFFFFF has every bit set and would pass the mask test as a strict level, so it is ruled
  // out first.
  bool strict = isolation != 0xFFFFFFFF && (isolation & (SQL_TXN_REPEATABLE_READ | SQL_TXN_SERIALIZABLE));
  // A driver's answer of 0 has to come through as 0 when the isolation is not strict; turning it
  // into 1 would change "no limit" into one statement.
  EXPECT_EQ(ds.GetMaxConcurrentActivities(), strict ? 1 : direct);
  EXPECT_EQ(ds.GetDsOid(), -1);  // no repository: not registered

  std::vector<TABLE_TYPE_BUF> types;
  ds.GetTableTypes(types);
  ASSERT_FALSE(types.empty());
  // The list must come back sorted by its own operator<, not in whatever order the driver
  // delivers.
  EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
  EXPECT_NE(std::find(types.begin(), types.end(), TABLE_TYPE_BUF("TABLE")), types.end());

  std::vector<tagTableCatBuf> cats;
  ds.GetCatalogs(cats);
  std::vector<tagTableSchemBuf> schemas;
  ds.GetSchemas(schemas);
  // PostgreSQL fills both lists, with postgres among the catalogs and public among the schemas.
  // For MariaDB the databases are the catalogs, so tly is looked for there and the schemas are
  // left unchecked.
  if (GetParam() == ServerKind::PostgreSQL) {
    EXPECT_NE(std::find(schemas.begin(), schemas.end(), tagTableSchemBuf("public")), schemas.end());
    EXPECT_NE(std::find(cats.begin(), cats.end(), tagTableCatBuf("postgres")), cats.end());
  } else if (GetParam() == ServerKind::MariaDB) {
    EXPECT_NE(std::find(cats.begin(), cats.end(), tagTableCatBuf("tly")), cats.end());
  }

  // Read committed on every one of these: inserts are safe, deletes and
  // updates only on Oracle.
  EXPECT_EQ(&ds.GetDefaultInlineUpdatesMask(), &UPDATES_MASK::Insert);
  // The item starts out asking for all kinds of update and the call narrows it in place: deletes
  // are taken away, inserts stay.
  SYNCITEM_DATA item;
  item.SetUpdType(UPDATES_MASK::All);
  ds.GetSafeInlineUpdatesMask(item);
  EXPECT_FALSE(item.IsUpdType(SYNCITEM_UPDTYPE::Del));
  EXPECT_TRUE(item.IsUpdType(SYNCITEM_UPDTYPE::Ins));
  ds.Disconnect();
  // The default depends on a live connection and falls back to None after Disconnect. The masks
  // are shared objects, so they are compared by address.
  EXPECT_EQ(&ds.GetDefaultInlineUpdatesMask(), &UPDATES_MASK::None);
}

// The servers with logins.
class LoginTest : public ConnectTest {};

TEST_P(LoginTest, HostilePasswordsStayOneValue) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  auto setup = NewSetup();
  // Each password would add or change attributes if it were written plainly.
  std::vector<std::string> passwords = {"a;b=c}d{e", "x;Database=template1;Port=1", "}}", "{pw}", "pad;'q\""};
  // MariaDB's driver trims the edges of a braced value: such a password is
  // refused there, never read as anything else.
  if (GetParam() == ServerKind::PostgreSQL) passwords.push_back(" pad ");
  for (const auto& pw : passwords) {
    // One login per password, made and dropped within the pass, so a server keeps none of them
    // after the loop.
    ServerUser user(server, pw);
    ASSERT_TRUE(user.Ok()) << pw;
    tagDataSourceEntry e = dstest::ServerEntry(server, "hostile");
    e.m_strUser = user.Name();
    e.m_strPassword = pw;
    // Storing replaces the plain entry with the one read back, so sealing and unsealing must also
    // keep every character of the password.
    e = StoredEntry(setup, e);

    COstrelTr tr;
    CQVTr::Natives natives;
    ASSERT_EQ(tr.ConnectEntry(natives, e, nullptr), 0) << pw;
    EXPECT_STREQ(tr.GetUserID(), user.Name().c_str());
    // Connecting is not proof enough: with "x;Database=template1;Port=1" a password split at its
    // semicolons could still reach a server, but in another database. The name is therefore
    // compared with the one in the entry's own parameters.
    std::string db;
    qvconnstr::FindAttr(e.m_strParams, "Database", db);
    EXPECT_EQ(tr.GetDatabaseName(), db) << pw;
    tr.Disconnect();

    // The wrong password is refused, not taken apart.
    tagDataSourceEntry wrong = dstest::ServerEntry(server, "wrong");
    wrong.m_strUser = user.Name();
    // One added character makes the password wrong while its special characters stay, so the
    // quoting is exercised on the refused path too.
    wrong.m_strPassword = pw + "x";
    HubCapture cap;
    int16_t rc = tr.ConnectEntry(natives, wrong, nullptr);
    // 0 and 1 are the two success codes, plain and with information; any other value counts as a
    // refusal.
    EXPECT_TRUE(rc != 0 && rc != 1) << pw;
  }
}

// A login the product's driver would pass on changed reaches no server:
// psqlODBC keeps the braces of a user name that needs them, and the MariaDB
// driver drops edge blanks. A login of that changed name exists, so the
// refusal is all that keeps the entry from connecting as someone else.
TEST_P(LoginTest, LoginsTheDriverWouldChangeAreRefusedNamingTheProduct) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  const bool pg = GetParam() == ServerKind::PostgreSQL;
  ServerUser plain(server, "pw");
  ASSERT_TRUE(plain.Ok());
  tlytest::OdbcConn admin;
  ASSERT_TRUE(admin.Connect(server.ConnString()));
  // This is the name psqlODBC would send for the user "name;x", braces included. The role is
  // created with just that name and the same password, so a connect with the changed name would
  // succeed and show up as a failed test.
  const std::string braced = "{" + plain.Name() + ";x}";
  if (pg) {
    ASSERT_TRUE(admin.Exec("create role \"" + braced + "\" login password 'pw'")) << admin.LastError();
  }
  struct Case {
    std::string user, password;
  };
  std::vector<Case> cases;
  // The semicolon is what makes the PostgreSQL user name need braces. The MariaDB cases put a
  // blank before and after the name, a blank before the password and a tab after it, so both edges
  // and both kinds of white space are covered.
  if (pg)
    cases = {{plain.Name() + ";x", "pw"}};
  else
    cases = {{" " + plain.Name(), "pw"}, {plain.Name() + " ", "pw"}, {plain.Name(), " pw"}, {plain.Name(), "pw\t"}};
  auto setup = NewSetup();
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.user + "]");
    tagDataSourceEntry e = dstest::ServerEntry(server, "changed");
    e.m_strUser = c.user;
    e.m_strPassword = c.password;
    // The password ending in a tab is used without going through the store, so that case tests the
    // refusal in ConnectEntry alone.
    if (c.password.find('\t') == std::string::npos) e = StoredEntry(setup, e);
    COstrelTr tr;
    CQVTr::Natives natives;
    HubCapture cap;
    EXPECT_EQ(tr.ConnectEntry(natives, e, nullptr), -1);
    EXPECT_FALSE(tr.IsConnected());
    // A server turning the login down would also leave tr unconnected, so the result code is not
    // enough. The text shows that the refusal names the driver in question.
    EXPECT_TRUE(cap->Has(pg ? "to the PostgreSQL driver" : "to the MariaDB driver")) << cap->Dump();
  }
  // The plain login still connects.
  tagDataSourceEntry e = dstest::ServerEntry(server, "plain");
  // Without this a ConnectEntry that refused every login would pass the cases above.
  e.m_strUser = plain.Name();
  e.m_strPassword = "pw";
  COstrelTr tr;
  CQVTr::Natives natives;
  ASSERT_EQ(tr.ConnectEntry(natives, e, nullptr), 0);
  EXPECT_STREQ(tr.GetUserID(), plain.Name().c_str());
  tr.Disconnect();
  // ServerUser drops the name it made itself; the braced role was created by hand and has to be
  // dropped by hand.
  if (pg) admin.Exec("drop role if exists \"" + braced + "\"");
}

TEST_P(ConnectTest, DamagedLoginAttemptsNoConnect) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  auto setup = NewSetup();
  tagDataSourceEntry e = dstest::ServerEntry(server, "damaged");
  e.m_strUser = "someone";
  e.m_strPassword = "secret";
  e = StoredEntry(setup, e);
  // Flips the lowest bit of the last byte of the sealed login. This has to come after StoredEntry,
  // which is where the sealed form is made; from here on it can no longer be opened as it was
  // written.
  e.m_LogInfo.back() ^= 1;
  COstrelTr tr;
  CQVTr::Natives natives;
  HubCapture cap;
  EXPECT_EQ(tr.ConnectEntry(natives, e, nullptr), -1);
  EXPECT_FALSE(tr.IsConnected());
  EXPECT_EQ(cap->Count(LOGTYPE::ERR), 2u);  // the two login messages, no driver diagnostics
}

// The two suites need separate lists: ConnectTest runs for the kinds ServerKinds() gives,
// LoginTest just for the two servers on which this file can create users.
INSTANTIATE_TEST_SUITE_P(Servers, ConnectTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);
INSTANTIATE_TEST_SUITE_P(Servers, LoginTest, ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB),
                         tlytest::ServerParamName);

// ---- repository level -----------------------------------------------------

class RepositoryLevelTest : public DsTest {};

TEST_F(RepositoryLevelTest, LevelFromTablesAndRecord) {
  // An empty recorded list means that ostrel_repository is not created at all, while {0} creates
  // it without a current row. The two differ: no tables at all gives level 0, a level table
  // without its level gives LEVEL_INCOMPLETE.
  struct Case {
    const char* what;
    std::vector<std::string> tables;
    std::vector<int> recorded;  // rows of the current repository in ostrel_repository
    int32_t level;
    bool warns;
  };
  // Without a written level only the tables of a complete older repository
  // (before levels were recorded, with its node tables) give a level: any
  // other set of repository tables is a creation that did not finish.
  constexpr int32_t HALF = COstrelTr::LEVEL_INCOMPLETE;
  const std::vector<std::string> node = {"ostrel_node", "ostrel_node_type"};
  // Takes the list by value and adds both node tables, turning a bare table set into that of a
  // finished older repository: ostrel_where_clause alone is incomplete, with them it is level 108.
  auto with = [&](std::vector<std::string> t) {
    t.insert(t.end(), node.begin(), node.end());
    return t;
  };
  // A single current record decides over the tables in both directions: 144 stands beside a lone
  // ostrel_node, and 130 stands although ostrel_decimals_math points to 142, the one case that
  // warns. Two current records count as none. Without a record, the script table gives 110 even
  // with ostrel_comparison present, provided both node tables exist.
  const Case cases[] = {
      {"no tables", {}, {}, 0, false},
      {"node tables alone", {"ostrel_node_type"}, {}, HALF, false},
      {"node tables alone, both", node, {}, HALF, false},
      {"dbms before node", {"ostrel_node", "ostrel_dbms"}, {}, HALF, false},
      {"oldest without node tables", {"ostrel_where_clause"}, {}, HALF, false},
      {"oldest, complete", with({"ostrel_where_clause"}), {}, 108, false},
      {"script over comparison", with({"ostrel_comparison", "ostrel_script"}), {}, 110, false},
      {"script over comparison, one node table", {"ostrel_comparison", "ostrel_script", "ostrel_node"}, {}, HALF,
       false},
      {"rep type: a level that records itself", with({"ostrel_rep_type", "ostrel_node_column"}), {}, HALF, false},
      {"killed at level 127", {"ostrel_dbms", "ostrel_dbms_include"}, {}, HALF, false},
      {"killed at level 139", {"ostrel_dbms", "ostrel_dbms_include", "ostrel_insert_nulls"}, {}, HALF, false},
      {"newest group", with({"ostrel_virtual_node_toolbar", "ostrel_insert_nulls", "ostrel_dbms"}), {}, HALF, false},
      {"middle group", {"ostrel_run_log_msg", "ostrel_image"}, {}, HALF, false},
      {"recorded level", {"ostrel_node"}, {144}, 144, false},
      {"recorded above tables", {"ostrel_insert_nulls"}, {144}, 144, false},
      // Never replaced by the tables' level: an update resumes from it.
      {"recorded below tables", {"ostrel_decimals_math"}, {130}, 130, true},
      {"two records read none", {"ostrel_settings_rule"}, {144, 144}, HALF, false},
      {"level table without its level", with({"ostrel_decimals_math"}), {0}, HALF, false},
      {"record without tables", {}, {145}, 145, false},
  };
  for (const auto& c : cases) {
    tlytest::TempSqlite file;
    tlytest::OdbcConn db;
    ASSERT_TRUE(db.Connect(file.ConnString()));
    // Just the names of the tables matter for the level, so one dummy column is enough.
    for (const auto& t : c.tables) ASSERT_TRUE(db.Exec("create table " + t + " (x integer)"));
    if (!c.recorded.empty()) {
      ASSERT_TRUE(db.Exec("create table ostrel_repository (rep_type_cd char(8), replevel smallint)"));
      for (int level : c.recorded) {
        if (level) {  // 0: the table alone
          ASSERT_TRUE(db.Exec("insert into ostrel_repository values ('CUR', " + std::to_string(level) + ")"));
        }
      }
      // This row of another type is in every ostrel_repository made here. Reading it as the level
      // would give 1, so the cases also prove that the type is looked at.
      ASSERT_TRUE(db.Exec("insert into ostrel_repository values ('OLD', 1)"));
    }
    db.Disconnect();

    tagDataSourceEntry e;
    e.m_strName = c.what;
    e.m_strParams = file.ConnString();
    COstrelTr tr;
    CQVTr::Natives natives;
    ASSERT_EQ(tr.ConnectEntry(natives, e, nullptr), 0) << c.what;
    // The capture starts after the connect, so the warnings counted below come from reading the
    // level and not from connecting.
    HubCapture cap;
    EXPECT_EQ(tr.GetRepositoryLevel(), c.level) << c.what;
    EXPECT_EQ(cap->Count(LOGTYPE::WARNING), c.warns ? 1u : 0u) << c.what;
    if (c.warns) {
      EXPECT_TRUE(cap->HasLog("Repository level recorded (130) is lower than the level its tables show (142)"))
          << cap->Dump();
    }
    // 145 is the lowest level that makes a repository valid; the recorded 144 is refused, the
    // recorded 145 accepted.
    EXPECT_EQ(tr.IsValidRepository(), c.level >= 145) << c.what;
    tr.Disconnect();
    // The setup object is given the entry and not the connection, after tr has let go of the file,
    // and must arrive at the same level on its own.
    EXPECT_EQ(NewSetup().GetRepositoryLevel(e), c.level) << c.what;
    EXPECT_EQ(NewSetup().CheckRepository(e), c.level >= 145 ? 1 : 0) << c.what;
  }
  // -1 says that there is no connection to ask, which keeps it apart from 0, a database without
  // repository tables.
  COstrelTr unconnected;
  EXPECT_EQ(unconnected.GetRepositoryLevel(), -1);
  EXPECT_FALSE(unconnected.IsValidRepository());
}

// ---- registration seam ----------------------------------------------------

// Stands where the repository's table classes will: records what it is asked
// and hands out a repository connection to an SQLite file.
class RecordingRegistrar : public IOstrelDsRegistrar {
 public:
  explicit RecordingRegistrar(COstrelDsRepository* rep) : m_pRep(rep) {}
  bool IsRepositoryConnected() override { return m_pRep != nullptr; }
  // Hands out the same connection each time without giving up ownership; the counters let a test
  // check that each acquire is matched by a release.
  COstrelDsRepository* AcquireRepository() override {
    ++acquired;
    return m_pRep;
  }
  void ReleaseRepository(COstrelDsRepository*) override { ++released; }
  int32_t FindOrAddUser(COstrelDsRepository&, const char* logid, int32_t& usrOid) override {
    std::lock_guard g(m_lock);
    logids.push_back(logid);
    usrOid = 7;
    return 0;
  }
  int32_t FindOrAddDataSource(const COstrelDs& ds, COstrelDsRepository& rep, int32_t& dsOid,
                              int32_t& rootRsOid) override {
    std::lock_guard g(m_lock);
    dbms.push_back(ds.GetDBMSName());
    // Records the user number the repository has at this moment, which shows whether its user was
    // registered before the data source.
    owners.push_back(rep.GetUsrOid());
    // The name was added just above, so the first data source gets 41 and the second 42. The
    // number is written even when result reports a failure.
    dsOid = 40 + int32_t(dbms.size());
    rootRsOid = -1;
    return result;
  }
  std::mutex m_lock;
  COstrelDsRepository* m_pRep;
  int acquired = 0, released = 0;
  int32_t result = 0;
  std::vector<std::string> logids, dbms;
  std::vector<int32_t> owners;
};

class RegistrationTest : public DsTest {
 protected:
  void TearDown() override {
    // The registrar lives on the test's stack while the installed pointer is static. Clearing it
    // here also covers a test that an ASSERT ends early.
    IOstrelDsRegistrar::Set(nullptr);
    DsTest::TearDown();
  }
};

TEST_F(RegistrationTest, ConnectionsRegisterThroughTheInstalledRegistrar) {
  tlytest::TempSqlite repFile, listFile;
  tagDataSourceEntry repEntry, listEntry;
  repEntry.m_strName = "repository";
  repEntry.m_strParams = repFile.ConnString();
  listEntry.m_strName = "compared";
  listEntry.m_strParams = listFile.ConnString();

  COstrelDsRepository rep;
  CQVTr::Natives natives;
  ASSERT_EQ(rep.ConnectEntry(natives, repEntry, nullptr), 0);
  // The repository connection takes its user as its schema.
  EXPECT_STREQ(rep.GetSchema(), rep.GetUserID());

  // Without a registrar nothing is registered and nothing fails.
  EXPECT_EQ(rep.OnRepositoryConnect(), 0);
  EXPECT_EQ(rep.GetUsrOid(), -1);
  EXPECT_EQ(rep.GetDsOid(), -1);

  RecordingRegistrar registrar(&rep);
  IOstrelDsRegistrar::Set(&registrar);
  EXPECT_EQ(rep.OnRepositoryConnect(), 0);
  EXPECT_EQ(rep.GetUsrOid(), 7);
  // The first data source registered is the repository itself, hence 40 + 1.
  EXPECT_EQ(rep.GetDsOid(), 41);
  ASSERT_EQ(registrar.logids.size(), 1u);
  EXPECT_EQ(registrar.logids[0], rep.GetUserID());

  COstrelDsList list;
  ASSERT_EQ(list.ConnectEntry(natives, listEntry, nullptr), 0);
  EXPECT_EQ(list.GetDsOid(), 42);
  // Two data sources are registered by now but there was just one acquire: the repository
  // registers through itself, and the list connection is the one that has to borrow it and give it
  // back.
  EXPECT_EQ(registrar.acquired, 1);
  EXPECT_EQ(registrar.released, 1);
  EXPECT_EQ(registrar.owners.back(), 7);
  EXPECT_EQ(registrar.dbms.back(), "SQLite");
  list.Disconnect();

  // A failed registration fails the connect, so the pool drops the connection.
  registrar.result = -1;
  EXPECT_NE(list.ConnectEntry(natives, listEntry, nullptr), 0);
  // The registrar did write 43 for this attempt, so -1 shows that a number delivered with a
  // failure is not kept.
  EXPECT_EQ(list.GetDsOid(), -1);
  // The borrowed repository is given back on the failing path as well.
  EXPECT_EQ(registrar.released, 2);
  list.Disconnect();
  rep.Disconnect();
}

}  // namespace

namespace {

class ObjectSQLTest : public DsTest {
 protected:
  void TearDown() override {
    // The query is static and the test's lambda refers to a local vector, so it must not stay
    // installed once the test is over.
    COstrelTr::SetObjectSQLQuery(nullptr);
    DsTest::TearDown();
  }
};

TEST_F(ObjectSQLTest, ProgramFunctionsAskTheRepositoryOncePerConnection) {
  tlytest::TempSqlite file;
  tagDataSourceEntry e;
  e.m_strName = "objects";
  e.m_strParams = file.ConnString();
  COstrelTr tr;
  CQVTr::Natives natives;
  ASSERT_EQ(tr.ConnectEntry(natives, e, nullptr), 0);
  // Nobody to ask: no scripting of those kinds.
  EXPECT_FALSE(tr.IsFunctionSupported(COstrelTr::FUNC_TRIGGER));

  // A second connection is used because tr has already had its answer about triggers, from a time
  // when no query was installed.
  COstrelTr other;
  ASSERT_EQ(other.ConnectEntry(natives, e, nullptr), 0);
  std::vector<const OBJECTTYPE*> asked;
  // Object kinds are single shared objects, so the address identifies them. The lambda notes each
  // question and says yes to triggers alone.
  COstrelTr::SetObjectSQLQuery([&](const COstrelTr&, const OBJECTTYPE& kind) {
    asked.push_back(&kind);
    return &kind == &OBJECTTYPE::TRIGGER;
  });
  EXPECT_TRUE(other.IsFunctionSupported(COstrelTr::FUNC_TRIGGER));
  EXPECT_TRUE(other.IsFunctionSupported(COstrelTr::FUNC_TRIGGER));
  EXPECT_FALSE(other.IsFunctionSupported(COstrelTr::FUNC_SEQUENCE));
  EXPECT_FALSE(other.IsFunctionSupported(1700));  // no such question
  // Four calls led to two questions: the repeated trigger call was answered from what the
  // connection had kept, and 1700 was turned down without asking.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], &OBJECTTYPE::TRIGGER);
  EXPECT_EQ(asked[1], &OBJECTTYPE::SEQUENCE);
  EXPECT_TRUE(other.IsFunctionSupported(SQL_API_SQLTABLES));  // ODBC's own ids go to the driver
  other.Disconnect();
  tr.Disconnect();
}

}  // namespace
